// The recorder of site/tests/alarm_calls.h.
#include "site/tests/alarm_calls.h"

namespace site_test {

// Replacements for the three alarm calls append their arguments to one shared list, in call order,
// for tests to compare; nothing here empties it between tests.
std::vector<alarm_call>& Alarm_calls()
{
    static std::vector<alarm_call> calls;
    return calls;
}

uint8_t alarm_report_result = 0;

}  // namespace site_test

// C linkage keeps the symbol exactly as the linker's wrap option expects it: __wrap_ followed by
// the mangled name.
extern "C" uint8_t __wrap__Z12Report_alarmihhhd(int type, uint8_t i1, uint8_t i2, uint8_t i3, double value)
{
    site_test::Alarm_calls().push_back({'R', type, i1, i2, i3, value});
    return site_test::alarm_report_result;
}

extern "C" uint8_t __wrap__Z19Report_alarm_tenthsihhht(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint16_t value)
{
    site_test::Alarm_calls().push_back({'T', type, i1, i2, i3, double(value)});
    return site_test::alarm_report_result;
}

extern "C" void __wrap__Z16Send_alarm_eventihhhh(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint8_t state)
{
    site_test::Alarm_calls().push_back({'E', type, i1, i2, i3, double(state)});
}
