// The schedule test. It reads an object's schedules through the caller's own dimension list,
// so a control task walking its schedules never disturbs the selection of the user interface.
#include "control/schedules.h"

#include "Database/db_access.h"
#include "Database/engine_types.h"

int Any_schedule_active(dimension_list* dims, uint16_t count_pnum, uint16_t start_pnum,
                        uint16_t stop_pnum, uint16_t days_pnum, uint16_t holidays_pnum)
{
    if (!dims) return 0;
    int32_t n = Db_getval(count_pnum, DIMLIST, dims);
    if (last_get_err != AOK) return 0;
    // A count beyond the schedule dimension would only read failed elements, whose defaults
    // could pass for a schedule that runs all day.
    if (n > int32_t(dim_table[DIM_SCHED].count)) n = dim_table[DIM_SCHED].count;

    const int32_t day = Db_getval(syst_current_bit_day);
    const int32_t now = Db_getval(syst_current_time);
    const uint32_t weekday_bits = uint32_t(day) & 0xFF;
    const uint32_t holiday_bits = (uint32_t(day) >> 8) & 0xFF;

    for (int32_t i = 1; i <= n; ++i) {
        dims->index[DIM_SCHED] = i;
        const uint32_t days = uint32_t(Db_getval(days_pnum, DIMLIST, dims));
        if (last_get_err != AOK) continue;
        bool applies = (weekday_bits & days) != 0;
        if (!applies && holidays_pnum != 0) {
            const uint32_t holidays = uint32_t(Db_getval(holidays_pnum, DIMLIST, dims));
            applies = last_get_err == AOK && (holiday_bits & holidays) != 0;
        }
        if (!applies) continue;

        int16_t start = 0;
        int16_t stop = 0;
        if (Db_gett(&start, start_pnum, DIMLIST, dims) != AOK) continue;
        if (Db_gett(&stop, stop_pnum, DIMLIST, dims) != AOK) continue;
        const bool active = start < stop ? start <= now && now < stop : now >= start || now < stop;
        if (active) return i;
    }
    return 0;
}
