// Today's day type and opening hours.
#include "control/day_of_bit_day.h"

#include <cstdlib>

#include "Database/db_access.h"

// Turns the day bits, day of week and hour settings of the database into minutes, with
// Today_open_close falling back to the weekday when Day_of_bit_day gives 0.
uint8_t Day_of_bit_day()
{
    const auto holidays = uint8_t(uint32_t(Db_getval(syst_current_bit_day)) >> 8);
    // The AND clears the lowest set bit, so a rest means several periods: 0x06 & 0x05 = 0x04 gives
    // 0.
    if (holidays == 0 || (holidays & (holidays - 1)) != 0) return 0;
    uint8_t d = 1;
    while ((holidays >> (d - 1)) != 1) ++d;
    return d;
}

int Signed_time_minutes(int32_t t)
{
    const int m = std::abs(int(t));
    // -130 becomes 60 + 30 = 90, then -90.
    const int minutes = m / 100 * 60 + m % 100;
    return t < 0 ? -minutes : minutes;
}

open_close_minutes Today_open_close()
{
    if (const int d = Day_of_bit_day())
        return {Signed_time_minutes(Db_getval(syst_hol_open_time, d)),
                Signed_time_minutes(Db_getval(syst_hol_close_time, d))};
    const int dow = Db_getval(syst_current_dow);
    return {Signed_time_minutes(Db_getval(syst_building_hours_open, dow)),
            Signed_time_minutes(Db_getval(syst_building_hours_closed, dow))};
}

bool In_day_window(int on, int off, int now)
{
    if (on < off) return on <= now && now < off;
    return now >= on || now < off;
}
