// Least form of the lighting logic's day helper: complete as it stands (the holiday period of
// today from the day bits); it moves beside the lighting task when that is built.
#include "lighting/day_of_bit_day.h"

#include "Database/db_access.h"

uint8_t Day_of_bit_day()
{
    const auto holidays = uint8_t(uint32_t(Db_getval(syst_current_bit_day)) >> 8);
    if (holidays == 0 || (holidays & (holidays - 1)) != 0) return 0;
    uint8_t d = 1;
    while ((holidays >> (d - 1)) != 1) ++d;
    return d;
}
