// One refrigeration control cycle: the countdown tick, the steps that run every second, and
// the passes thinned by their interval countdowns, in a fixed order.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/stored_row.h"
#include "control/psychrometrics.h"
#include "kernel/refrigerant.h"
#include "kernel/shell.h"
#include "refrigeration/alarm_override.h"
#include "refrigeration/antisweat.h"
#include "refrigeration/case_coordination.h"
#include "refrigeration/circuit_control.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/compressor_control.h"
#include "refrigeration/compressor_switch.h"
#include "refrigeration/condenser.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/heat_reclaim.h"
#include "refrigeration/leak_detectors.h"
#include "refrigeration/mlc_statistics.h"
#include "refrigeration/networked_circuits.h"
#include "refrigeration/rail_heat.h"
#include "refrigeration/refr_task.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/subcooler.h"

namespace {

constexpr int16_t NO_VALUE = 0x7FFF;
constexpr int DEWPT_SLOTS = 6;
constexpr int POINT_TYPE_DC = 13;
constexpr int BROADCAST_REPEAT_SECONDS = 30;
constexpr int FLAG_TWENTY_MINUTES = 0x01;
constexpr int FLAG_CLOSE_EVAPS = 0x02;
constexpr int MARK_MINUTES = 20;
constexpr int GSP_USAGE_COORD_DEFROST = 5;
constexpr int GSP_MAX = 100;  // elements of the global setpoint table

enum circuit_type : int {
    CT_OWN = 0,
    CT_SUBCOOL = 1,
    CT_QRC52X = 2,
    CT_TIMED = 3,
    CT_BREVANE = 4,
    CT_JQV = 5,
    CT_GENERIC = 6,
};

enum pass_id : int {
    PASS_REFR,
    PASS_CIRCUIT,
    PASS_COND,
    PASS_COPELAND,
    PASS_BROADCAST,
    PASS_COUNT,
};

struct pass_def {
    uint16_t refr_countdown_block::*countdown;
    uint16_t interval_pnum;
    const char* name;
};

const pass_def passes[PASS_COUNT] = {
    {&refr_countdown_block::refr_algo, syst_refr_algo_interval, "refrigeration"},
    {&refr_countdown_block::circuit_algo, syst_circ_algo_interval, "circuit"},
    {&refr_countdown_block::cond_algo, syst_cond_algo_interval, "condenser"},
    {&refr_countdown_block::copeland, rfcp_cope_algo_interval, "Copeland oil"},
    {&refr_countdown_block::broadcast, syst_refr_bdcast_interval, "broadcast"},
};

struct cycle_state {
    float dewpoint;                   // degrees F, 0 when none
    int32_t repeat_seconds;           // since the dew-point record last changed
    uint16_t last_mark_minute;        // day minute of the last 20-minute mark
    uint32_t broadcasts;
    bool zero_interval_logged[PASS_COUNT];
};
cycle_state cs;

// The interval of a pass in seconds; 0 (outside the parameter's limits) holds the pass, logged
// once until the interval is valid again.
int Pass_interval(pass_id p)
{
    const int32_t interval = Db_getval(passes[p].interval_pnum);
    if (interval >= 1) {
        cs.zero_interval_logged[p] = false;
        return std::min<int32_t>(interval, 0xFFFE);
    }
    if (!cs.zero_interval_logged[p]) {
        PcPrintf("ERROR: REFR: the %s pass interval is %ld; the pass is held\n", passes[p].name,
                 long(interval));
        cs.zero_interval_logged[p] = true;
    }
    return 0;
}

// True when the pass is due: a stopped countdown is loaded with the interval first; a due
// countdown is reloaded for the next run.
bool Pass_due(pass_id p)
{
    const int interval = Pass_interval(p);
    if (interval == 0) return false;
    uint16_t* t = &(refr_cd.*passes[p].countdown);
    if (*t == 0xFFFF) {
        *t = uint16_t(interval);
        return false;
    }
    if (*t != 0) return false;
    *t = uint16_t(interval);
    return true;
}

// A sensor value read through a point reference; false when the point is not configured or
// its reading is not a finite number (a failed sensor).
template <class... I>
bool Sensor_value(float* out, uint16_t ref_pnum, I... idx)
{
    float v = 0.0f;
    if (Db_cgetf(&v, anlg_current_value, ref_pnum, idx...) == 0) return false;
    if (!std::isfinite(v)) return false;
    *out = v;
    return true;
}

float Site_dewpoint_now()
{
    float dp = 0.0f;
    switch (Db_getval(rfct_dewpoint_method)) {
    case 1: {
        float dry = 0.0f;
        float rh = 0.0f;
        if (Sensor_value(&dry, rfct_dry_bulb_temp) && Site_humidity(&rh) && std::isfinite(rh)) {
            dp = Dew_point_f(dry, rh);
            if (!std::isfinite(dp) || dp < 0.0f) dp = 0.0f;
        }
        break;
    }
    case 2:
        if (!Site_dewpoint(&dp) || !std::isfinite(dp)) dp = 0.0f;
        break;
    default:
        break;
    }
    return dp;
}

// A temperature in degrees F as tenths of the display unit, rounded half away from zero;
// NO_VALUE for 0 (no value).
int16_t Display_tenths(float f)
{
    if (f == 0.0f || !std::isfinite(f)) return NO_VALUE;
    float v = f;
    if (Db_getval(syst_mmiunits_temp) != 3) v = (v - 32.0f) / 1.8f;
    const float tenths = (v + (v < 0.0f ? -0.05f : 0.05f)) * 10.0f;
    return int16_t(std::clamp(tenths, -32767.0f, 32766.0f));
}

// Stores v into the slot and tells whether the change is worth sending.
bool Store_dewpt(int16_t* slot, int16_t v)
{
    const int old = *slot;
    *slot = v;
    if (old == NO_VALUE || v == NO_VALUE) return old != v;
    return v <= old - 10 || v >= old + 10;
}

// The number of case-controller points of the group's circuits.
int Count_group_case_points(uint8_t sg)
{
    int count = 0;
    const int circuits = Refr_circuit_count(sg);
    for (int ct = 1; ct <= circuits; ++ct) {
        uint8_t list[256] = {};
        if (Db_getbp(list, POINT_TYPE_DC, "SG%02dCT%02d", int(sg), ct) == AOK) count += list[0];
    }
    return count;
}

// Whether any case-controller point is configured at all: without one no circuit has any, and
// the listings circuit by circuit are left out for the pass.
bool Any_case_points()
{
    uint8_t list[256] = {};
    return Db_getbp(list, POINT_TYPE_DC, "") == AOK && list[0] != 0;
}

void Broadcast_pass()
{
    int16_t record[DEWPT_SLOTS];
    uint8_t raw[sizeof record] = {};
    Db_geta(raw, refr_suct_dewpt);
    std::memcpy(record, raw, sizeof record);
    bool changed = Store_dewpt(&record[0], Display_tenths(cs.dewpoint));
    int case_points = 0;
    const bool any_case_points = Any_case_points();
    Refr_for_each_rack([&](uint8_t rk) {
        const int refrigerant = Db_getval(refr_refrigerant, int(rk));
        Refr_for_each_group(rk, [&](uint8_t sg) {
            const int n = any_case_points ? Count_group_case_points(sg) : 0;
            if (n == 0) return;
            case_points += n;
            int16_t v = NO_VALUE;
            float psi = 0.0f;
            if (Sensor_value(&psi, rfsg_sctn_psi, int(sg))) {
                v = Display_tenths(Temp_from_psig(refrigerant, psi));
            }
            if (Store_dewpt(&record[sg], v)) changed = true;
        });
    });
    if (changed) {
        cs.repeat_seconds = 0;
        std::memcpy(raw, record, sizeof record);
        Gl_puta(raw, refr_suct_dewpt);
    } else {
        cs.repeat_seconds += Db_getval(syst_refr_bdcast_interval);
        if (cs.repeat_seconds >= BROADCAST_REPEAT_SECONDS) {
            cs.repeat_seconds = 0;
            changed = true;
        }
    }
    if (changed && case_points > 0) {
        ++cs.broadcasts;
        Dewpoint_broadcast();
    }
}

// Bit 1 of the flags: the suction group's entry in the evaporator-close table is set.
// The pass also skips a group whose own entry of its table is unused (0xFFFF).
bool Close_evaps_requested(uint8_t rk, uint8_t sg)
{
    const int32_t a = Db_getval(rfsg_close_evaps_address, int(sg));
    if (a >= 0 && a <= 9 && Db_getval(rfsg_close_evaps_status, int(a + 1), int(sg)) == 0xFFFF) return false;
    return Close_evaporators(rk, sg);
}

void Refrigeration_pass()
{
    uint8_t flags = 0;
    const int32_t now = Db_getval(syst_current_day_min);
    if (std::abs(now - int32_t(cs.last_mark_minute)) >= MARK_MINUTES) {
        cs.last_mark_minute = uint16_t(now);
        flags |= FLAG_TWENTY_MINUTES;
    }
    Refr_for_each_rack([&](uint8_t rk) {
        Compressor_control();
        Refr_for_each_group(rk, [&](uint8_t sg) {
            flags &= uint8_t(~FLAG_CLOSE_EVAPS);
            if (Close_evaps_requested(rk, sg)) flags |= FLAG_CLOSE_EVAPS;
            const db_byte_row type(rfct_type, Refr_circuit_count(sg), sg);
            Refr_for_each_circuit(sg, [&](uint8_t ct) {
                if (type[ct] == CT_JQV) Jqv_step(flags);
            });
        });
        Refr_select_rack(rk);
        Heat_reclaim_control();
        Surge_valve_control();
        Leak_detector_step();
    });
}

void Every_second_circuit_pass()
{
    Refr_for_each_rack([](uint8_t rk) {
        Refr_for_each_group(rk, [](uint8_t sg) {
            const int circuits = Refr_circuit_count(sg);
            const db_byte_row type(rfct_type, circuits, sg);
            const db_byte_row antisweat(rfct_antisweat_enable, circuits, sg);
            const db_byte_row temp_control(rfct_temp_cntl_enabl, circuits, sg);
            const db_byte_row heater_kind(rfct_antisweat_digi_anlg, circuits, sg);
            const db_byte_row status(rfct_algo_status, circuits, sg);
            const db_byte_row during_defrost(rfct_antisw_cntl_during_defr, circuits, sg);
            // The settings the heaters' step reads first, looked at where they are stored: a
            // circuit whose step would only find its phase running is left out. Read otherwise
            // (a traced read), every step runs, so that its reads are seen.
            const bool looked = antisweat.stored && heater_kind.stored && status.stored && during_defrost.stored;
            const comp_points::Group_rows rows(sg, circuits);
            Refr_for_each_circuit(sg, [&](uint8_t ct) {
                if (type[ct] != CT_OWN) return;
                // The heaters of a circuit without them enabled have nothing to do.
                if (antisweat[ct] == 1 &&
                    !(looked && Antisweat_phase_running(sg, ct, heater_kind[ct], status[ct], during_defrost[ct])))
                    Antisweat_control();
                if (temp_control[ct] == 2) Circuit_step();
            });
        });
    });
}

void Circuit_pass()
{
    const int gsps = std::clamp<int32_t>(Db_getval(gsp_count), 0, GSP_MAX);
    for (int i = 0; i < gsps; ++i) {
        if (Db_getval(gsp_usage, i + 1) == GSP_USAGE_COORD_DEFROST) Gsp_coord_defrost(i + 1);
    }
    uint8_t first_qrc = 1;
    uint8_t first_timed = 1;
    uint8_t first_brevane = 1;
    Refr_for_each_rack([&](uint8_t rk) {
        Refr_for_each_group(rk, [&](uint8_t sg) {
            const int circuits = Refr_circuit_count(sg);
            const db_byte_row type(rfct_type, circuits, sg);
            const db_byte_row temp_control(rfct_temp_cntl_enabl, circuits, sg);
            const comp_points::Group_rows rows(sg, circuits);
            Refr_for_each_circuit(sg, [&](uint8_t ct) {
                switch (type[ct]) {
                case CT_OWN:
                    if (temp_control[ct] != 2) Circuit_step();
                    break;
                case CT_SUBCOOL:
                    Subcooler_control();
                    break;
                case CT_QRC52X:
                    Qrc52x_step(first_qrc);
                    first_qrc = 0;
                    break;
                case CT_TIMED:
                    Timed_coord_defrost(first_timed);
                    first_timed = 0;
                    break;
                case CT_BREVANE:
                    Brevane_step(first_brevane);
                    first_brevane = 0;
                    break;
                case CT_GENERIC:
                    Generic_shutdown_step();
                    break;
                default:
                    break;
                }
            });
        });
    });
}

void Condenser_pass()
{
    Refr_for_each_rack([](uint8_t) { Condenser_rack_step(); });
}

void Copeland_pass()
{
    Refr_for_each_rack([](uint8_t rk) {
        Refr_for_each_group(rk, [](uint8_t sg) {
            Refr_for_each_compressor(sg, [](uint8_t) { Copeland_oil_check(); });
        });
    });
}

}  // namespace

void Refr_cycle()
{
    Refr_tick_countdowns();
    Mlc_minute_step();
    Alarm_override_step();
    Case_lights_override();
    Rail_heat_step();
    cs.dewpoint = Site_dewpoint_now();
    Gl_putf(&cs.dewpoint, glob_calculated_dewpoint);
    if (Db_getval(rfcp_cope_oil_enabled) != 0 && Pass_due(PASS_COPELAND)) Copeland_pass();
    if (Pass_due(PASS_BROADCAST)) Broadcast_pass();
    if (Pass_due(PASS_REFR)) Refrigeration_pass();
    Every_second_circuit_pass();
    if (Pass_due(PASS_CIRCUIT)) Circuit_pass();
    if (Pass_due(PASS_COND)) Condenser_pass();
}

float Refr_site_dewpoint() { return cs.dewpoint; }

refr_cycle_view Refr_cycle_state() { return {cs.dewpoint, cs.repeat_seconds, cs.broadcasts}; }

void Refr_load_pass_intervals()
{
    for (pass_id p : {PASS_REFR, PASS_CIRCUIT, PASS_COND}) {
        const int interval = Pass_interval(p);
        if (interval != 0) refr_cd.*passes[p].countdown = uint16_t(interval);
    }
}

void Refr_cycle_reset() { cs = cycle_state{}; }
