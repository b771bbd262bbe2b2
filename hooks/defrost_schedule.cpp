// The defrost schedule of a circuit, by circuit type (see defrost_schedule.h).
#include "hooks/defrost_schedule.h"

#include "Database/db_access.h"

// It carries no detail of what changed, only that something did. Nothing in the schedule lookup
// below reads or sets it.
int32_t bDefrostChanged;

void Defrost_schedule_of(int sg, int ct, int32_t* kind, int32_t* count, int32_t* duration,
                         uint16_t* start_pnum)
{
    *kind = 0;
    *count = 0;
    // Kind and count are already 0 here, so a caller that tests either one never needs the outputs
    // left unset by this return.
    if (sg < 0 || sg >= 5 || ct < 0 || ct >= 40) return;
    const int g = sg + 1;
    const int c = ct + 1;
    const bool include_drip = Db_getval(rfct_defr_auto_include_drip, g) != 0;
    switch (Db_getval(rfct_type, g, c)) {
    case 0:
        *kind = Db_getval(rfct_defr_type, g, c);
        *count = Db_getval(rfct_defr_num_per_day, g, c);
        *duration = Db_getval(rfct_defr_interval, g, c);
        // The division drops the remainder: a drip interval of 150 adds 2 to the duration and one
        // of 59 adds nothing.
        if (include_drip) *duration += Db_getval(rfct_defr_dripdown_interval, g, c) / 60;
        *start_pnum = rfct_defr_start_time;
        break;
    case 2:
        if (Db_getval(rf52_defr_cntl, g, c) == 0) return;
        *kind = Db_getval(rf52_defr_is_electric, g, c) != 0 ? 4 : 2;
        *count = Db_getval(rf52_defr_num_per_day_sp, g, c);
        *duration = Db_getval(rf52_defr_duration_sp, g, c);
        // This circuit type needs both the suction group's drip flag and its own drip control on
        // before the delay counts.
        if (include_drip && Db_getval(rf52_defr_dripdown_cntl, g, c) != 0) {
            *duration += Db_getval(rf52_defr_dripdown_delay_sp, g, c) / 60;
        }
        *start_pnum = rf52_defr_start_time_sp;
        break;
    case 5:
        if (Db_getval(rfdm_num_of_defr, g, c) == 0) return;
        *kind = Db_getval(rf52_defr_is_electric, g, c) != 0 ? 4 : 2;
        *count = Db_getval(rfdm_num_of_defr, g, c);
        *duration = Db_getval(rfdc_max_time, g, c);
        if (include_drip) *duration += Db_getval(rfdc_drip_down_delay, g, c);
        *start_pnum = rfdc_start_time;
        break;
    // The schedule is reached in two hops, from the circuit to its node and from the node to a
    // schedule number. A 0 at either hop means no defrost, and the duration is a fixed 15 without
    // drip time.
    case 6: {
        const int node = Db_getval(rfgn_addr, g, c, 1);
        if (node == 0) return;
        const int sched = Db_getval(octl_gsp_defrost, BPINDEX, node);
        if (sched == 0) return;
        const int usage = Db_getval(gsp_usage, sched);
        // A schedule used for something else must leave kind and count at 0, so the usage is
        // tested before any output is set.
        if (usage != 4 && usage != 5) return;
        *kind = 2;
        *count = Db_getval(gsp_sched_num, sched);
        *duration = 15;
        *start_pnum = gsp_sched_ontime;
        break;
    }
    default:
        break;
    }
}
