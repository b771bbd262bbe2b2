// The alarm reports of the control, seen by the HVAC tests.
#include "hvac/tests/air_fixture.h"

#include <cstdint>

// The test executable links with Report_alarm wrapped (by its linkage name): every report of
// the control passes through here on its way to the alarm module.
extern "C" uint8_t __real__Z12Report_alarmihhhd(int type, uint8_t i1, uint8_t i2, uint8_t i3, double value);
extern "C" uint8_t __wrap__Z12Report_alarmihhhd(int type, uint8_t i1, uint8_t i2, uint8_t i3, double value);
extern "C" uint8_t __wrap__Z12Report_alarmihhhd(int type, uint8_t i1, uint8_t i2, uint8_t i3, double value)
{
    hvac_test::Reports().push_back({type, i1, i2, value});
    return __real__Z12Report_alarmihhhd(type, i1, i2, i3, value);
}

namespace hvac_test {

std::vector<report>& Reports()
{
    static std::vector<report> reports;
    return reports;
}

double Last_report(int type, int i1, int i2)
{
    double v = -1000;
    for (const report& r : Reports())
        if (r.type == type && r.i1 == i1 && r.i2 == i2) v = r.value;
    return v;
}

int Report_count(int type, int i1, int i2)
{
    int n = 0;
    for (const report& r : Reports())
        if (r.type == type && r.i1 == i1 && r.i2 == i2) ++n;
    return n;
}

}  // namespace hvac_test
