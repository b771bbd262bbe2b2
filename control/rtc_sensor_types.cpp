// The rooftop controllers' sensor inputs by type.
#include "control/rtc_sensor_types.h"

#include "Database/db_access.h"

namespace {
constexpr int SENSOR_INPUTS = 8;
}

// Relies on the eight type settings being numbered consecutively: n = 3 gives 3730 + 2 = 3732.
uint16_t RTC_SI_type_pnum(int n) { return n >= 1 && n <= SENSOR_INPUTS ? uint16_t(rtc_si1_type_cfg + n - 1) : 0; }

int RTC_find_SI_of_type(int unit, int type)
{
    // Counting upwards makes the lowest input win when several share the type.
    for (int n = 1; n <= SENSOR_INPUTS; ++n)
        if (Db_getval(RTC_SI_type_pnum(n), unit) == type) return n;
    return 0;
}

