// Switching a compressor, the short-cycle and inverter-reset counts, the Copeland oil check, the
// night set-back offset and the capacity in service of a suction group.
#include "refrigeration/compressor_switch.h"

#include <cmath>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "alarms/alarms.h"
#include "refrigeration/alarm_override.h"
#include "kernel/countdown.h"
#include "kernel/shell.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/compressor_control.h"
#include "refrigeration/compressor_status.h"
#include "refrigeration/refr_walk.h"
#include "control/schedules.h"

using namespace comp_points;

namespace {

// Alarm types of the counts and the oil check.
constexpr int ALARM_COMP_SHORT_CYCLE = 25;
constexpr int ALARM_COMP_HI_RESETS = 26;
constexpr int ALARM_COND_HI_RESETS = 44;
constexpr int ALARM_COPELAND_OIL_FAIL = 139;

constexpr uint16_t NO_ALARM_ENTRY = 0xFFFF;
constexpr int CAPACITY_POINTS = 32;

}  // namespace

void Count_alarm_event(uint16_t entry_pnum, uint16_t count_pnum, uint16_t index_pnum,
                       uint16_t secs_pnum, int alarm_type, uint8_t i1, uint8_t i2)
{
    // The alarm entry is read first because it gates everything: with no entry configured, neither
    // the count nor the ring of event times is touched.
    const int32_t k = Get(entry_pnum);
    if (k == NO_ALARM_ENTRY) return;
    const uint8_t n =
        Count_ring_event(int(k), uint8_t(Get(count_pnum)), index_pnum, secs_pnum, i1, i2);
    Put(count_pnum, n);
    // The count is stored before this test, so events during a rack suspension still accumulate
    // and show in the next report made after it.
    if (!Rack_suspension_running(rack)) Report_alarm(alarm_type, i1, i2, 0, n);
}

void Comp_switch(uint8_t value, uint8_t override)
{
    if (!Walk_element_valid("Comp_switch", WALK_GROUP | WALK_COMPRESSOR)) return;
    // The relay must be read before it is written; afterwards the running state is gone and no
    // cycle would be counted. Switching off a compressor that is already off counts nothing.
    if (On(rfcp_outp) && value == 0) Count_comp_cycle();
    Put_value(rfcp_outp, value);
    Put_override(rfcp_outp, override);
}

void Count_comp_cycle()
{
    if (!Walk_element_valid("Count_comp_cycle", WALK_GROUP | WALK_COMPRESSOR)) return;
    Count_alarm_event(almr_comp_short_cycle, almr_cyc_comp_count, almr_cyc_comp_index,
                almr_cyc_comp_secs, ALARM_COMP_SHORT_CYCLE, suction_group, compressor);
}

void Count_comp_inv_reset()
{
    if (!Walk_element_valid("Count_comp_inv_reset", WALK_GROUP | WALK_COMPRESSOR)) return;
    Count_alarm_event(almr_comp_hi_resets, almr_cyc_inv_count, almr_cyc_inv_index, almr_cyc_inv_secs,
                ALARM_COMP_HI_RESETS, suction_group, compressor);
}

void Count_cond_inv_reset()
{
    if (!Walk_element_valid("Count_cond_inv_reset", WALK_RACK)) return;
    Count_alarm_event(almr_cond_hi_resets, almr_cyc_cond_count, almr_cyc_cond_index,
                almr_cyc_cond_secs, ALARM_COND_HI_RESETS, rack, 0);
}

void Reset_inverter(int kind)
{
    const bool of_compressor = kind == RESET_COMP_INVERTER || kind == RESET_COMP_DRIVE;
    if (kind < RESET_COMP_INVERTER || kind > RESET_COND_DRIVE) return;
    // Condenser kinds require only a valid rack, so they work without a current group or
    // compressor.
    if (!Walk_element_valid("Reset_inverter",
                            of_compressor ? WALK_GROUP | WALK_COMPRESSOR : WALK_RACK))
        return;
    if (of_compressor) {
        Put(rfcp_num_of_inv_resets, Get(rfcp_num_of_inv_resets) + 1);
        if (kind == RESET_COMP_INVERTER) {
            Put_value_unless_overridden(rfcp_inv_reset, 1);
        } else {
            const int32_t drive = Get(rfcp_vfx_comp);
            // A drive number of 0 or less means no drive to signal, yet the reset is still counted
            // and cp_shutdown still set.
            if (drive > 0) Gl_putval(1, octl_vfx_reset, BPINDEX, drive);
        }
        cp_shutdown = 1;
        Count_comp_inv_reset();
    } else {
        // Reset_or_bypass compares this counter with rfcd_max_times_to_reset. With a maximum of 3,
        // resets start at counts 0, 1 and 2; the next failure finds 3 and bypasses the inverter.
        Put(rfcd_num_of_resets, Get(rfcd_num_of_resets) + 1);
        if (kind == RESET_COND_INVERTER) {
            Put_value_unless_overridden(rfcd_inv_reset, 1);
        } else {
            const int32_t drive = Get(rfcd_vfx_cond);
            if (drive > 0) Gl_putval(1, octl_vfx_reset, BPINDEX, drive);
        }
        Count_cond_inv_reset();
    }
}

void Copeland_oil_check()
{
    if (!Walk_element_valid("Copeland_oil_check", WALK_GROUP | WALK_COMPRESSOR)) return;
    if (Get(rfcp_oil_mntr_enabl) == 0 || Get(rfcp_oil_mntr_digi_inp_enabl) != 2) return;
    // A stopped compressor starts again from zero, so oil failure time does not carry over from
    // one run to the next.
    if (!On(rfcp_outp)) {
        Put(rfcp_cope_oil_timeout, 0);
        return;
    }
    int32_t counter = Get(rfcp_cope_oil_timeout);
    // With the input steadily on, 240 is reached in 120 passes. Strict on/off alternation gains 1
    // per pair and trips on pass 477; one pass on in three just balances.
    counter = On(rfcp_oil_mntr) ? counter + 2 : (counter > 0 ? counter - 1 : 0);
    if (counter > 0xFFFF) counter = 0xFFFF;
    Put(rfcp_cope_oil_timeout, counter);
    if (counter >= COPELAND_OIL_TRIP) {
        Put(rfcp_cope_oil_shutdown, 1);
        if (!Rack_suspension_running(rack))
            Report_alarm(ALARM_COPELAND_OIL_FAIL, suction_group, compressor, 0, 1);
        // The relay is still on here, so this also counts a short cycle. The next pass then finds
        // it off and zeroes the counter.
        Comp_switch(0, OVR_FORCED_OFF);
        Put(rfcp_status, CP_LOCKED_OFF_ON_OIL);
    } else {
        // Only raising the alarm waits for the rack suspension; the cleared state is reported on
        // every running pass below the trip level.
        Report_alarm(ALARM_COPELAND_OIL_FAIL, suction_group, compressor, 0, 0);
    }
}

float Night_setback_offset()
{
    if (!Walk_element_valid("Night_setback_offset", WALK_GROUP)) return 0;
    if (Get(rfsg_night_setbk_enabl) == 0) return 0;
    // An active schedule wins over the digital input, whose offset is used only when no schedule
    // is in force.
    if (Any_schedule_active(&dims, rfsg_num_of_setbk_scheds, rfsg_sched_setbk_on_time,
                            rfsg_sched_setbk_off_time, rfsg_sched_setbk_days,
                            rfsg_sched_setbk_hdays) != 0) {
        Put(rfsg_night_setbk_active, 1);
        return Getf(rfsg_sched_setbk_offset_sp);
    }
    if (Get(rfsg_night_setbk_digi_enabl) != 0 && On(rfsg_digi_night_setbk)) {
        Put(rfsg_night_setbk_active, 1);
        return Getf(rfsg_digi_setbk_offset_sp);
    }
    Put(rfsg_night_setbk_active, 0);
    return 0;
}

float Capacity_in_service()
{
    if (!Walk_element_valid("Capacity_in_service", WALK_GROUP)) return 0;
    static bool zero_total_logged[REFR_MAX_GROUPS];
    // The loop moves the walk's own position, so it is saved here and must be restored before any
    // return.
    const uint8_t keep_compressor = compressor;
    const int32_t keep_cp = dims.index[DIM_CP];
    const int32_t count = Get(rfcp_num_of_comp);
    float sum = 0;
    int point = 1;
    // Points beyond the group's table (more compressors and unloaders than it holds) add
    // nothing.
    for (int c = 1; c <= count && c <= REFR_MAX_COMPRESSORS && point <= CAPACITY_POINTS; ++c) {
        compressor = uint8_t(c);
        dims.index[DIM_CP] = c;
        const int32_t unloaders = Get(rfcp_num_of_unld);
        if (On(rfcp_outp)) {
            float base = Db_getfval(rfsg_point_capacity, suction_group, point);
            // The inverter percentage scales only the compressor's own point: 50 at 60% adds 30.
            // Unloader points are added whole.
            if (Get(rfcp_inv_cntl_type) != 0) base = base * Getf(rfcp_algo_inv_pct) / 100.0f;
            sum += base;
            for (int u = 1; u <= unloaders && point + u <= CAPACITY_POINTS; ++u)
                if (Unloader_on(u)) sum += Db_getfval(rfsg_point_capacity, suction_group, point + u);
        }
        // Points are laid out as each compressor followed by its unloaders, so stopped compressors
        // must advance too. With 2 unloaders, compressor 1 takes points 1 to 3 and compressor 2
        // starts at 4.
        point += 1 + int(unloaders);
    }
    compressor = keep_compressor;
    dims.index[DIM_CP] = keep_cp;
    if (Get(rfsg_capacity_as_percentage) == 0) return sum;

    const float total = Db_getfval(rfsg_total_capacity, suction_group);
    const float pct = sum / total * 100.0f;
    // last_get_err still belongs to the read of the total, so no other database read may come
    // between. A zero total gives an infinity or NaN above, which is discarded here.
    if (last_get_err != AOK || total == 0.0f || !std::isfinite(pct)) {
        // No total to divide by: the group keeps showing what it showed.
        if (!zero_total_logged[suction_group - 1]) {
            zero_total_logged[suction_group - 1] = true;
            PcPrintf("ERROR: suction group %d has no total capacity; its capacity in service "
                     "stays as it was\n", suction_group);
        }
        return Db_getfval(rfsg_current_capacity, suction_group);
    }
    // A good total rearms the message, so a later loss is logged again.
    zero_total_logged[suction_group - 1] = false;
    return pct;
}

void Clear_sg_flag()
{
    if (!Walk_element_valid("Clear_sg_flag", WALK_GROUP)) return;
    alternate_pattern[suction_group - 1] = 0;
}
