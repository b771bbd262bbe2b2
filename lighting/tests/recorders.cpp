// The alarm events and node writes of the tasks under test, recorded instead of sent.
#include "lighting/tests/lite_fixture.h"

namespace lite_test {

// Replaces the alarm sender and six node-write functions with ones that append the call to one of
// two shared lists, so a test can look at what a task tried to send and in which order. Nothing
// here empties the lists.
std::vector<alarm_event>& Alarm_events()
{
    static std::vector<alarm_event> events;
    return events;
}

std::vector<node_write>& Node_writes()
{
    static std::vector<node_write> writes;
    return writes;
}

}  // namespace lite_test

using lite_test::Node_writes;

extern "C" {
// The GNU linker's wrap prefix precedes the mangled name, so extern "C" must keep it unchanged.
void __wrap__Z16Send_alarm_eventihhhh(int type, uint8_t i1, uint8_t, uint8_t, uint8_t state)
{
    lite_test::Alarm_events().push_back({type, i1, state});
}
void __wrap__Z8Gn_lightih(int node, uint8_t s) { Node_writes().push_back({'L', node, s}); }
void __wrap__Z16Gn_night_setbackih(int node, uint8_t s) { Node_writes().push_back({'N', node, s}); }
void __wrap__Z21Gn_hvac_night_setbackih(int node, uint8_t s) { Node_writes().push_back({'H', node, s}); }
void __wrap__Z11Gn_shutdownih(int node, uint8_t s) { Node_writes().push_back({'S', node, s}); }
void __wrap__Z26Gn_gsp_night_setback_otherih(int node, uint8_t s) { Node_writes().push_back({'O', node, s}); }
void __wrap__Z14Gn_gsp_defrostih(int node, uint8_t s) { Node_writes().push_back({'D', node, s}); }
}
