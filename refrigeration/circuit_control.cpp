// The state machine of a circuit this unit controls.
//
// Each step reads the alarm-override input, looks for a manual override of the temperature
// output, then (without one) decides shutdown, scheduled or manual defrost, and moves the
// status by the thermostat, the defrost termination and the drip-down time. Defrost windows are
// times of day (hours x 100 + minutes) that may run across midnight; the entry whose window is
// current is latched in defrost_number so that a defrost ended early is not started again
// within the same window. Every status change is written at once, so the later steps of the
// same call see it.
#include "refrigeration/circuit_control.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pdef.h"
#include "alarms/alarms.h"
#include "kernel/countdown.h"
#include "kernel/shell.h"
#include "refrigeration/circuit_common.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/eepr_valve.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/suction_sensors.h"
#include "control/schedules.h"

uint8_t last_key_state[200];
uint8_t defrost_number[5][40];
uint8_t term_relay[3000];

namespace {

using namespace circuit_common;

using comp_points::Configured;
using comp_points::On;

constexpr int MANUAL_IDLE = 0;
constexpr int MANUAL_REQUESTED = 1;
constexpr int MANUAL_END = 2;
constexpr int TERM_DEFROST_SENSOR = 0;
constexpr int TERM_DISCHARGE_AIR = 1;
constexpr int TERM_INPUT = 2;
constexpr int TERM_TIME_ONLY = 3;
constexpr int TERM_HOT_GAS_RETURN = 4;
constexpr int METHOD_ALL = 0;
constexpr int METHOD_ANY = 1;
constexpr int METHOD_AVERAGE = 2;
constexpr int METHOD_EACH_CASE = 3;
constexpr int LEAK_MULTI_ZONE = 1;
constexpr int MAX_DEFROSTS = 12;
constexpr int MAX_ZONES = 16;


int Status() { return Get(rfct_algo_status); }
void Set_status(int s) { comp_points::Ct_put(rfct_algo_status, s); }


void Load_minutes(int slot, int32_t minutes)
{
    *Countdown(slot) = uint16_t(std::clamp<int32_t>(minutes * 60, 0, 0xFFFE));
}

// The time of day (hours x 100 + minutes) that lies `minutes` after s.
int Time_after(int s, int minutes)
{
    const int m = s % 100 + minutes;
    return s - s % 100 + (m < 60 ? m : (m / 60) * 100 + m % 60);
}

// now lies in the window from s to end; an end of 2360 or later runs past midnight.
bool In_window(int now, int s, int end)
{
    if (end < 2360) return s <= now && now < end;
    return now >= s || now < end % 2400;
}

int Now() { return Db_getval(syst_current_time); }

// A signed value as the database stores it, in tenths.
int16_t Stored_tenths(uint16_t pnum, const dimension_list* list)
{
    uint8_t raw[2] = {0, 0};
    if (list != nullptr) Db_geta(raw, pnum, DIMLIST, list);
    else Db_geta(raw, pnum);
    return int16_t(uint16_t(raw[0] | raw[1] << 8));
}

// The level (ppm) of leak detector d as the circuit watches it; 0 without a value.
float Leak_level(int d, bool* known)
{
    *known = false;
    if (Db_getval(glob_leak_type, d) == LEAK_MULTI_ZONE) {
        const int z = Get(rfct_leak_zone_monitor);
        if (z < 1 || z > MAX_ZONES || Db_getval(glob_leak_monitor_zone, d, z) == 0) return 0;
        *known = true;
        return float(Db_getval(glob_leak_zone_ppm, d, z));
    }
    const uint8_t bp = Db_checkbp(glob_leak_detect, d);
    float v = 0;
    if (bp == 0 || !Analog_input_value(bp, &v)) return 0;
    *known = true;
    return v * 10.0f;
}

int Leak_detector()
{
    const int d = Get(rfct_leak_monitor);
    return d >= 1 && d <= REFR_MAX_LEAK_DETECTORS ? d : 0;
}

void Alarm_override_input()
{
    if (Get(rfct_alarm_override_enabled) == 0) return;
    const int bp = Get(rfct_alarm_override_oi_bpidx);
    uint8_t state = 0;
    if (bp < 1 || bp > 255 || Db_cgetb(&state, digi_current_value, BPINDEX, bp) == 0) return;
    uint8_t& last = last_key_state[G() * REFR_MAX_CIRCUITS + C()];
    if (state == last) return;
    if (state != 0) {
        // Closing the key clears the case alarms and holds new ones off briefly.
        for (int ca = 1; ca <= Cases(); ++ca) {
            const uint8_t i3 = uint8_t(ca);
            Report_alarm(ALARM_LO_CASE, suction_group, circuit, i3, 200.0);
            Report_alarm(ALARM_HI_CASE, suction_group, circuit, i3, -200.0);
            Report_alarm(ALARM_LO_CASE_DUAL, suction_group, circuit, i3, 200.0);
            Report_alarm(ALARM_HI_CASE_DUAL, suction_group, circuit, i3, -200.0);
        }
        *Countdown(CIRCUIT_CD_ALARM_OVERRIDE) = 100;
    } else {
        Load_minutes(CIRCUIT_CD_ALARM_OVERRIDE, Get(almr_override_delay));
    }
    last = state;
}

// The override status of the temperature-control output; with status 2 the circuit shows the
// output's state.
int Temperature_output_override(const circuit_settings& s)
{
    if (s.control == CONTROL_EEPR) {
        const uint8_t bp = s.valve_bp;
        if (bp == 0) return 0;
        const int o = Db_getval(anlg_override_status, BPINDEX, int(bp));
        if (o == OVERRIDE_MANUAL)
            Set_status(Db_getfval(anlg_current_value, BPINDEX, int(bp)) > 0 ? CIRCUIT_MAN_ON
                                                                             : CIRCUIT_MAN_OFF);
        return o;
    }
    if (s.relay_bp == 0) return 0;
    const int o = comp_points::Override(rfct_temp_cntl);
    if (o == OVERRIDE_MANUAL) Set_status(On(rfct_temp_cntl) ? CIRCUIT_MAN_ON : CIRCUIT_MAN_OFF);
    return o;
}

void Start_manual_defrost()
{
    if (Configured(rfct_defr)) comp_points::Put_override_unless_overridden(rfct_defr, 0);
    if (Get(rfct_defr_type) == DEFROST_HOT_GAS && Configured(rfct_defr_mast_hot_gas_vlv))
        comp_points::Put_override_unless_overridden(rfct_defr_mast_hot_gas_vlv, 0);
    Set_status(CIRCUIT_MANUAL_DEFROST);
    Load_minutes(CIRCUIT_CD_MANUAL_DEFROST, Get(rfct_manual_defr_interval));
}

// Step 4: shutdown, manual and scheduled defrost. A due shutdown wins over everything: it
// aborts a running defrost or drip down (their countdowns stopped, so that the next drip down
// runs its full time) and drops a pending manual request or end request, so that the circuit
// neither flips between Manual Defrost and Shutdown nor starts a defrost when the shutdown
// clears. A manual request made while a scheduled defrost runs is ignored (reset).
void Shutdown_or_schedule()
{
    int manual = Get(rfct_manual_defr_state);
    const int status = Status();
    if (Circuit_shutdown_due()) {
        if (status != CIRCUIT_SHUTDOWN) {
            Timer16_stop(Countdown(CIRCUIT_CD_DRIP));
            Timer16_stop(Countdown(CIRCUIT_CD_MANUAL_DEFROST));
        }
        if (manual != MANUAL_IDLE) comp_points::Ct_put(rfct_manual_defr_state, MANUAL_IDLE);
        Set_status(CIRCUIT_SHUTDOWN);
        return;
    }
    if (manual == MANUAL_REQUESTED && status == CIRCUIT_DEFROSTING) {
        comp_points::Ct_put(rfct_manual_defr_state, MANUAL_IDLE);
        manual = MANUAL_IDLE;
    }
    if (manual == MANUAL_REQUESTED && status != CIRCUIT_MANUAL_DEFROST) {
        Start_manual_defrost();
        return;
    }
    uint8_t& latched = defrost_number[G()][C()];
    const int k = Defrost_schedule_due();
    if (k == 0) {
        latched = 0;
    } else if (latched == 0 && manual != MANUAL_REQUESTED && manual != MANUAL_END) {
        Set_status(CIRCUIT_DEFROSTING);
        latched = uint8_t(k);
    }
}

void End_of_defrost_delays()
{
    Load_minutes(CIRCUIT_CD_DEFROST_ALARM_DELAY, Get(almr_defrost_delay));
}

// Step 5: the status by the thermostat, the defrost and the drip-down time. Returns the mode
// of the valve regulation.
int State_step(const circuit_settings& s)
{
    const int control = s.control;
    const float t = Circuit_control_temp();
    const float target = Circuit_target_temp();
    const float range = Circuit_temp_range();
    const bool relay = s.relay_bp != 0;
    const bool valve = s.valve_bp != 0;
    int mode = EEPR_CLOSE;
    switch (Status()) {
    case CIRCUIT_CUTIN:
        if (control == CONTROL_SOLENOID && relay) {
            if (target - range > t) Set_status(CIRCUIT_CUTOUT);
        } else if (control == CONTROL_EEPR && valve) {
            mode = EEPR_REGULATE;
        }
        break;
    case CIRCUIT_CUTOUT:
        if (control == CONTROL_NONE || control == CONTROL_EEPR || (relay && t >= target + range))
            Set_status(CIRCUIT_CUTIN);
        break;
    case CIRCUIT_DRIP_DOWN: {
        uint16_t* drip = Countdown(CIRCUIT_CD_DRIP);
        if (!Timer16_start_expired(drip, uint16_t(Get(rfct_defr_dripdown_interval)))) break;
        Timer16_stop(drip);
        const bool cut_in = control == CONTROL_EEPR || (relay && t >= target + range);
        Set_status(cut_in ? CIRCUIT_CUTIN : CIRCUIT_CUTOUT);
        End_of_defrost_delays();
        *Countdown(CIRCUIT_CD_POST_DEFROST) = uint16_t(
            std::clamp<int32_t>(Db_getval(rfsg_post_defrost_delay, int(suction_group)) * 60, 0,
                                0xFFFE));
        if (Get(rfct_defr_skip_enable) != 0)
            comp_points::Ct_put(rfct_defr_time_completed, Db_getval(syst_current_tot_sec));
        comp_points::Ct_put(rfct_manual_defr_state, MANUAL_IDLE);
        break;
    }
    case CIRCUIT_DEFROSTING: {
        if (control == CONTROL_EEPR) mode = EEPR_HOLD;
        const bool ended = (Get(rfct_defr_term_type) != TERM_TIME_ONLY && Defrost_continue() == 0) ||
                           defrost_number[G()][C()] == 0 ||
                           Get(rfct_manual_defr_state) == MANUAL_END;
        if (!ended) break;
        if (Get(rfct_defr_dripdown_interval) == 0) comp_points::Ct_put(rfct_defr_dripdown_interval, 60);
        Set_status(CIRCUIT_DRIP_DOWN);
        End_of_defrost_delays();
        break;
    }
    case CIRCUIT_MANUAL_DEFROST: {
        if (control == CONTROL_EEPR) mode = EEPR_HOLD;
        uint16_t* timer = Countdown(CIRCUIT_CD_MANUAL_DEFROST);
        const uint16_t length =
            uint16_t(std::clamp<int32_t>(Get(rfct_manual_defr_interval) * 60, 0, 0xFFFE));
        const bool ended = (Get(rfct_defr_term_type) != TERM_TIME_ONLY && Defrost_continue() == 0) ||
                           Timer16_start_expired(timer, length) ||
                           Get(rfct_manual_defr_state) != MANUAL_REQUESTED;
        if (!ended) break;
        Timer16_stop(timer);
        Set_status(CIRCUIT_DRIP_DOWN);
        comp_points::Ct_put(rfct_manual_defr_state, MANUAL_IDLE);
        break;
    }
    case CIRCUIT_MAN_ON:
        if (control == CONTROL_EEPR) mode = EEPR_HOLD;
        break;
    case CIRCUIT_SHUTDOWN:
        if (!Circuit_shutdown_due()) {
            Set_status(CIRCUIT_CUTOUT);
            End_of_defrost_delays();
        }
        break;
    default:
        break;
    }
    return mode;
}

// One warning device (horn or strobe): on above its cut-in, off below its cut-out.
void Leak_warning(uint16_t enable, uint16_t cutin, uint16_t cutout, uint16_t relay, float ppm)
{
    if (Get(enable) == 0 || !Configured(relay)) return;
    if (ppm > float(Get(cutin))) comp_points::Put_value(relay, 1);
    else if (ppm < float(Get(cutout))) comp_points::Put_value(relay, 0);
}

void Leak_horn_and_strobe()
{
    const int d = Leak_detector();
    if (d == 0) return;
    bool known = false;
    const float ppm = Leak_level(d, &known);
    Leak_warning(rfct_leak_horn_enable, rfct_leak_horn_cutin, rfct_leak_horn_cutout,
                 rfct_leak_horn_relay, ppm);
    Leak_warning(rfct_leak_strobe_enable, rfct_leak_strobe_cutin, rfct_leak_strobe_cutout,
                 rfct_leak_strobe_relay, ppm);
}

// Termination by case: the sensor or input of case ca shows the coil clear.
bool Warm(int type, int ca, float setpoint)
{
    Select_case(ca);
    float v = 0;
    switch (type) {
    case TERM_DEFROST_SENSOR: return comp_points::Sensor(rfct_anlg_defr_term, &v) && v > setpoint;
    case TERM_DISCHARGE_AIR: return comp_points::Sensor(rfct_case_temp, &v) && v > setpoint;
    case TERM_INPUT: return On(rfct_digi_defr_term);
    default: return false;
    }
}

uint8_t* Term_relay(int ca) { return &term_relay[(G() * REFR_MAX_CIRCUITS + C()) * REFR_MAX_CASES + ca - 1]; }

// Examined cases: for a defrost sensor or input only case 1 unless each case has its own.
int Examined_cases(int type, int n)
{
    if (type == TERM_DISCHARGE_AIR || Get(rfct_term_input_each_case) != 0) return n;
    return 1;
}

int Defrost_term_all(int type, int n, float sp)
{
    for (int ca = 1; ca <= n; ++ca)
        if (!Warm(type, ca, sp)) return 1;
    return 0;
}

int Defrost_term_any(int type, int n, float sp)
{
    for (int ca = 1; ca <= n; ++ca)
        if (Warm(type, ca, sp)) return 0;
    return 1;
}

int Defrost_term_average(int type, int n, float sp)
{
    if (type == TERM_INPUT) {
        int off = 0;
        for (int ca = 1; ca <= n; ++ca)
            if (!Warm(type, ca, sp)) ++off;
        return n < 2 * off ? 1 : 0;
    }
    const uint16_t ref = type == TERM_DEFROST_SENSOR ? rfct_anlg_defr_term : rfct_case_temp;
    double sum = 0;
    int count = 0;
    for (int ca = 1; ca <= n; ++ca) {
        Select_case(ca);
        float v = 0;
        if (!comp_points::Sensor(ref, &v)) continue;
        sum += v;
        ++count;
    }
    // No working sensor gives no average: the defrost ends.
    if (count == 0) return 0;
    return double(sp) >= sum / count ? 1 : 0;
}

int Defrost_term_each_case(int type, int n, float sp)
{
    if (type < TERM_DEFROST_SENSOR || type > TERM_INPUT) return 0;
    int result = 0;
    for (int ca = 1; ca <= n; ++ca) {
        const bool warm = Warm(type, ca, sp);
        *Term_relay(ca) = warm ? 0 : 1;
        if (!warm) result = 1;
    }
    return result;
}

int Defrost_term_one_sensor(int type, int method, float sp)
{
    if (type < TERM_DEFROST_SENSOR || type > TERM_INPUT) return 1;
    const int ca = method - 3;
    if (ca > REFR_MAX_CASES) return 1;
    return Warm(type, ca, sp) ? 0 : 1;
}

}  // namespace

bool Circuit_cleaning(int sg0, int ct0)
{
    if (sg0 < 0 || sg0 >= REFR_MAX_GROUPS || ct0 < 0 || ct0 >= REFR_MAX_CIRCUITS) return false;
    uint8_t v = 0;
    switch (Db_getval(rfct_clean_oi_enable, sg0 + 1, ct0 + 1)) {
    case 1:
        return Db_cgetb(&v, digi_current_value, rfct_clean, sg0 + 1, ct0 + 1) != 0 && v != 0;
    case 2: {
        const int bp = Db_getval(rfct_clean_oi_bpidx, sg0 + 1, ct0 + 1);
        return bp >= 1 && bp <= 255 && Db_cgetb(&v, digi_current_value, BPINDEX, bp) != 0 &&
               v != 0;
    }
    default:
        return false;
    }
}

bool Circuit_shutdown_due()
{
    if (Any_schedule_active(&dims, rfct_shut_num_of_scheds, rfct_shut_on_time, rfct_shut_off_time,
                            rfct_shut_days, rfct_shut_hdays) != 0)
        return true;
    if (Get(rfct_shutdown_oi_type) != 0 && On(rfct_shutdown_circ)) return true;
    if (Get(rfct_box_door_enable) != 0 && Get(rfct_box_door_shutdown) != 0) {
        const int status = Status();
        if (status != CIRCUIT_DRIP_DOWN && status != CIRCUIT_DEFROSTING &&
            status != CIRCUIT_MANUAL_DEFROST) {
            uint8_t doors[REFR_MAX_CASES];
            const int n = Cases();
            comp_points::Case_points(rfct_box_door, n, doors);
            for (int i = 0; i < n; ++i)
                if (comp_points::On_at(doors[i])) return true;
        }
    }
    if (Get(rfct_leak_shutdown) != 0) {
        const int d = Leak_detector();
        bool known = false;
        const float ppm = d != 0 ? Leak_level(d, &known) : 0;
        if (known && ppm > float(Get(rfct_leak_shutd_cutout))) return true;
    }
    return Circuit_cleaning(G(), C());
}

int Defrost_schedule_due()
{
    if (Get(rfct_defr_skip_enable) != 0) {
        const int64_t now = Db_getval(syst_current_tot_sec);
        const int64_t next =
            int64_t(Get(rfct_defr_time_completed)) + int64_t(Get(rfct_defr_min_time_between)) * 3600;
        if (now < next &&
            (Get(rfct_defr_skip_override) == 0 ||
             Stored_tenths(rfct_defr_skip_override_sp, &dims) >=
                 Stored_tenths(glob_calculated_dewpoint, nullptr)))
            return 0;
    }
    int extension = 0;
    const int interval = Get(rfct_defr_interval);
    if (Get(rfct_min_defr_enable) != 0 && Get(rfct_min_defr_time) > interval)
        extension = Get(rfct_min_defr_time) - interval;
    const int now = Now();
    const int count = std::clamp<int32_t>(Get(rfct_defr_num_per_day), 0, MAX_DEFROSTS);
    // The start times lie in a row: looked at where they are stored when that tells what the
    // reads would.
    const uint8_t* stored =
        comp_points::Circuit_run(rfct_defr_start_time, DB_WORD, count, dims.index[DIM_SG], dims.index[DIM_CT]);
    dimension_list list = dims;
    for (int i = count; i >= 1; --i) {
        int s = 0;
        if (stored) {
            uint16_t v;
            std::memcpy(&v, stored + (i - 1) * sizeof v, sizeof v);
            s = v;
            last_get_err = AOK;
        } else {
            list.index[DIM_SCHDD] = i;
            s = Db_getval(rfct_defr_start_time, DIMLIST, &list);
        }
        if (In_window(now, s, Time_after(s, interval + extension))) return i;
    }
    return 0;
}

int Defrost_continue()
{
    const int c = defrost_number[G()][C()];
    if (Get(rfct_min_defr_enable) != 0 && c != 0) {
        dimension_list list = dims;
        list.index[DIM_SCHDD] = c;
        const int s = Db_getval(rfct_defr_start_time, DIMLIST, &list);
        if (In_window(Now(), s, Time_after(s, Get(rfct_min_defr_time)))) return 1;
    }
    if (Status() == CIRCUIT_MANUAL_DEFROST && Get(rfct_defr_man_term_enable) == 0) return 1;
    const int type = Get(rfct_defr_term_type);
    const float sp = Getf(rfct_defr_temp_term_sp);
    if (type == TERM_HOT_GAS_RETURN) {
        // A missing return sensor never reads warm: the defrost runs on its time.
        float v = 0;
        const uint8_t bp = Db_checkbp(rfsg_hot_gas_return, int(suction_group));
        if (bp == 0 || !Analog_input_value(bp, &v)) return 1;
        return sp >= v ? 1 : 0;
    }
    const int n = Cases();
    const int method = Get(rfct_defr_term_method);
    const int examined = Examined_cases(type, n);
    int result = 0;
    switch (method) {
    case METHOD_ALL: result = Defrost_term_all(type, examined, sp); break;
    case METHOD_ANY: result = Defrost_term_any(type, examined, sp); break;
    case METHOD_AVERAGE: result = Defrost_term_average(type, examined, sp); break;
    case METHOD_EACH_CASE: return Defrost_term_each_case(type, n, sp);
    default: result = Defrost_term_one_sensor(type, method, sp); break;
    }
    // Under the average of case 1 alone only case 1 is marked.
    const int marked = method == METHOD_AVERAGE && examined == 1 &&
                               (type == TERM_DEFROST_SENSOR || type == TERM_INPUT)
                           ? 1
                           : n;
    for (int ca = 1; ca <= marked; ++ca) *Term_relay(ca) = uint8_t(result);
    return result;
}

void circuit_common::State_step_with(const circuit_settings& settings)
{
    Alarm_override_input();
    int mode = EEPR_CLOSE;
    if (Temperature_output_override(settings) == 0) {
        const int status = Status();
        if (status == CIRCUIT_MAN_ON || status == CIRCUIT_MAN_OFF) Set_status(CIRCUIT_CUTOUT);
        Shutdown_or_schedule();
        mode = State_step(settings);
    }
    Leak_horn_and_strobe();
    Eepr_valve_control(G(), C(), mode);
}

void Circuit_state_step()
{
    if (!circuit_common::Current_valid())
        return;
    State_step_with(Read_circuit_settings());
}

void Circuit_step()
{
    if (!circuit_common::Current_valid()) {
        PcPrintf("ERROR: Circuit_step(): circuit %d of suction group %d outside the tables\n",
                 int(circuit), int(suction_group));
        return;
    }
    // Neither half changes the settings, which are read once for both.
    const circuit_settings settings = Read_circuit_settings();
    State_step_with(settings);
    Outputs_with(settings);
}
