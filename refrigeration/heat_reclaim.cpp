// Heat reclaim stages and the receiver surge valve of a rack.
#include "refrigeration/heat_reclaim.h"

#include <algorithm>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "alarms/alarms.h"
#include "kernel/countdown.h"
#include "refrigeration/alarm_override.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/condenser.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/refr_walk.h"

using namespace comp_points;

namespace {

constexpr int ALARM_LO_LIQUID_LEVEL = 48;
constexpr int ALARM_LO_LIQUID_LEVEL_SWITCH = 49;
constexpr int ALARM_LO_WATER_TEMP = 50;
constexpr int32_t DEMAND_HVAC = 4;
constexpr int32_t DEMAND_INPUT = 6;
constexpr int32_t LEVEL_ANALOG = 0;
constexpr int32_t LEVEL_SWITCH = 1;
constexpr int MINUTES_A_DAY = 1440;

bool Rack_ok() { return rack >= 1 && rack <= REFR_MAX_RACKS; }

// Separates the three protective shutdowns, which obey the minimum off time, from a flush, which
// also holds the stage but with its relay on.
bool Is_shutdown(int32_t status)
{
    return status == HR_SHUT_LOW_DISCH || status == HR_SHUT_LIQ_LEVEL || status == HR_SHUT_HIGH_DISCH;
}

// An HVAC unit's heat-reclaim stage status that calls for heat.
bool Hvac_calls(int32_t status)
{
    switch (status) {
    case 7: case 8: case 9: case 10: case 11: case 15: case 16:
        return true;
    default:
        return false;
    }
}

// Verdict of one pass over a stage: held keeps the relay away from the demand, and release says
// that the cause of the earlier shutdown has cleared.
struct shutdown_test {
    int32_t status = HR_OFF;
    bool held = false;
    bool release = false;
};

// One shutdown condition: a value past its point shuts the stage down; a stage already shut
// down by it stays held until the value is back past its release point. Without a value (the
// sensor not configured or failed) nothing can be tested: a shutdown by it stays in force
// until a later pass can test it.
void Test_shutdown(shutdown_test* t, int32_t prev, int32_t cause, bool known, bool tripped,
                   bool released)
{
    // A trip wins over the previous status. In the other branch status stays as the relay reads,
    // and Stage_step puts the earlier cause back unless release is set.
    if (known && tripped) {
        t->status = cause;
        t->held = true;
    } else if (prev == cause) {
        t->held = true;
        t->release = known && released;
    }
}

// Runs only for a stage that nothing holds. Each early return leaves the relay in its last state.
void Follow_demand(int stage)
{
    const int32_t type = Get(rfhr_type);
    if (type == DEMAND_HVAC) {
        const Dim_entry use(DIM_2, stage);
        if (Get(rfhr_use_htrm_status) == 0) return;
        // The stored address counts from 0 while the status table is indexed from 1, hence the +
        // 1.
        const int32_t status = Db_getval(hvht_htrm_status, Get(rfhr_use_htrm_status_addr) + 1,
                                         Get(rfhr_use_htrm_status_unit), Get(rfhr_use_htrm_status_stge));
        Put_value_unless_overridden(rfhr_outp, Hvac_calls(status) ? 1 : 0);
    } else if (type == DEMAND_INPUT) {
        Put_value_unless_overridden(rfhr_outp, On(rfhr_global_inp) ? 1 : 0);
    } else {
        float water = 0;
        if (!Sensor(rfhr_water_temp, &water)) return;
        if (!Rack_suspension_running(rack)) Report_alarm(ALARM_LO_WATER_TEMP, rack, uint8_t(stage), 0, water);
        // Between the two points nothing is written, so the relay keeps its state: with cut-in 40
        // and cut-out 45, it switches on at 40, stays on at 43 and goes off above 45.
        if (water <= Getf(rfhr_ci_sp))
            Put_value_unless_overridden(rfhr_outp, 1);
        else if (water > Getf(rfhr_co_sp))
            Put_value_unless_overridden(rfhr_outp, 0);
    }
}

void Stage_step(int stage, int flush_start, int flush_end)
{
    const Dim_entry stage_entry(DIM_RKHRS, stage);
    const uint8_t relay = Db_checkbp(rfhr_outp, DIMLIST, &dims);
    const uint8_t held_by_user = Override(rfhr_outp);
    if (held_by_user >= 1 && held_by_user <= 3) {
        Put(rfhr_algo_status, On(rfhr_outp) ? HR_MANUAL_ON : HR_MANUAL_OFF);
        return;
    }
    // The status written by the last pass is the stage's memory: it tells a fresh trip from a
    // shutdown already in force, so it must be read before it is rewritten below.
    const int32_t prev = Get(rfhr_algo_status);
    shutdown_test t;
    t.status = On(rfhr_outp) ? HR_ON : HR_OFF;
    float p = 0;
    const bool have_p = Sensor(Cond_control_pressure_ref(), &p);

    const int32_t switched_today = relay != 0 ? Db_getval(digi_stat_cyc_today, BPINDEX, int(relay)) : 0;
    // The tests run in order and the first to hold the stage skips the rest. A flush needs a stage
    // that was not on and a relay with no cycles counted today.
    if (Get(rfhr_flush_cyc_enabl) != 0 && prev != HR_ON && switched_today == 0 &&
        Time_in_window(flush_start, flush_end) != 0) {
        t.status = HR_FLUSH;
        t.held = true;
    }
    // p stays 0 when the sensor gives nothing, which could look like a low pressure; have_p keeps
    // that from counting as a trip.
    if (!t.held && Get(rfhr_shut_lo_dsch_psi_enabl) != 0)
        Test_shutdown(&t, prev, HR_SHUT_LOW_DISCH, have_p, p < Getf(rfhr_shut_psi_sp),
                      p > Getf(rfhr_shut_psi_sp_cutin));
    if (!t.held && Get(rfhr_shut_hi_dsch_psi_enabl) != 0)
        Test_shutdown(&t, prev, HR_SHUT_HIGH_DISCH, have_p, p > Getf(rfhr_shut_hi_psi_sp_cutout),
                      p < Getf(rfhr_shut_hi_psi_sp_cutin));
    if (!t.held && Get(rfhr_shut_low_liq_lvl_enabl) != 0) {
        const int32_t kind = Get(rfsu_mntr_liq_lvl_type);
        if (kind == LEVEL_ANALOG) {
            float level = 0;
            const bool have_level = Sensor(rfsu_liq_lvl_anlg_inp, &level);
            Test_shutdown(&t, prev, HR_SHUT_LIQ_LEVEL, have_level, level < Getf(rfhr_liq_lvl_sp),
                          level > Getf(rfhr_liq_lvl_sp_cutin));
        } else if (kind == LEVEL_SWITCH) {
            // A switch without an address reads off: that is no reading, so the shutdown holds.
            Test_shutdown(&t, prev, HR_SHUT_LIQ_LEVEL, Configured(rfsu_liq_lvl_digi_inp), On(rfsu_liq_lvl_digi_inp),
                          true);
        }
    }

    // Each stage keeps its own minimum off time, so one stage following its demand never
    // restarts the other's.
    uint16_t* min_off = &refr_cd.heat_reclaim[rack - 1][stage - 1];
    if (t.held) {
        const int32_t m = std::clamp<int32_t>(Get(rfhr_min_off_time), 0, 0xFFFE);
        // The off time is loaded only when the cause is new; reloading it on each pass would keep
        // it from running out while the condition lasts.
        if (Is_shutdown(t.status) && t.status != prev && m != 0) Timer16_set(min_off, uint16_t(m));
        if (Is_shutdown(prev)) {
            // Leaving a shutdown needs both a cleared cause and an expired off time. With m = 300,
            // a pressure back above its cut-in after 100 counts still waits for the other 200. A
            // flush sets no release, so it cannot end a shutdown.
            if (!t.release || (m != 0 && !Timer16_start_expired(min_off, uint16_t(m)))) {
                t.status = prev;
            } else {
                t.status = HR_OFF;
                t.held = false;
            }
        }
        if (t.held && relay != 0) Put_value(rfhr_outp, t.status == HR_FLUSH ? 1 : 0);
    }
    // Written before the demand is followed, so a relay switched below shows in the status on the
    // next pass.
    Put(rfhr_algo_status, t.status);
    if (relay != 0) Gl_putval(t.held ? 1 : 0, digi_ignore_broadcast, BPINDEX, int(relay));
    if (!t.held) {
        Timer16_stop(min_off);
        if (relay != 0) Follow_demand(stage);
    }
}

}  // namespace

int Time_in_window(int start, int end)
{
    const int now = Db_getval(syst_current_day_min);
    if (start < end) return now >= start && now < end ? 1 : 0;
    return now >= start || now < end ? 1 : 0;
}

void Heat_reclaim_control()
{
    if (!Rack_ok() || Get(rfhr_cntl_enabl) == 0) return;
    const int32_t flush_time = Get(rfhr_flush_start_time);
    // The start time is held as hours times 100 plus minutes: 2330 gives 23 * 60 + 30 = 1410. A
    // duration of 60 ends at 1470, wrapped to 30, and Time_in_window reads an end before the start
    // as crossing midnight.
    const int start = (flush_time / 100) * 60 + flush_time % 100;
    int end = start + Get(rfhr_flush_duration);
    if (end > MINUTES_A_DAY - 1) end -= MINUTES_A_DAY;
    // The limit also keeps the stage number inside the countdown table that Stage_step indexes.
    const int stages = std::clamp<int32_t>(Get(rfhr_num_of_stages), 0, REFR_MAX_HEAT_RECLAIM_STAGES);
    for (int s = 1; s <= stages; ++s) Stage_step(s, start, end);
}

void Surge_valve_control()
{
    if (!Rack_ok()) return;
    float dropleg = 0;
    if (Get(rfsu_cntl_enabl) != 0 && Sensor(rfcd_dleg_temp, &dropleg)) {
        if (dropleg <= Getf(rfsu_cntl_ci_sp))
            Put_value_unless_overridden(rfsu_outp, 1);
        else if (dropleg > Getf(rfsu_cntl_co_sp))
            Put_value_unless_overridden(rfsu_outp, 0);
    }
    const bool suspended = Rack_suspension_running(rack);
    float level = 0;
    // A configured analog input takes precedence: when it fails, the level switch is not read in
    // its place.
    if (Configured(rfsu_liq_lvl_anlg_inp)) {
        if (Sensor(rfsu_liq_lvl_anlg_inp, &level) && !suspended)
            Report_alarm(ALARM_LO_LIQUID_LEVEL, rack, 0, 0, level);
    } else if (Configured(rfsu_liq_lvl_digi_inp) && !suspended) {
        Report_alarm(ALARM_LO_LIQUID_LEVEL_SWITCH, rack, 0, 0, On(rfsu_liq_lvl_digi_inp) ? 1 : 0);
    }
}
