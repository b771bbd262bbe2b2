// The outputs of a circuit this unit controls, driven from its status: the temperature-control
// relay, the defrost relay with the rack's master hot-gas valve, the per-case termination
// outputs, the EEPR valve during defrost, the evaporator fans with their delay after defrost and
// the dual-temperature relay; and the case temperature and door alarms.
//
// An EEPR valve must close before its defrost heat comes on. Valves that share one driver (the
// same point and sub-board) close one after another, so a defrosting circuit waits for the
// longest close delay among them times their number before its defrost relay switches on.
#include <algorithm>
#include <cstdint>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "alarms/alarms.h"
#include "kernel/countdown.h"
#include "refrigeration/alarm_override.h"
#include "refrigeration/circuit_control.h"
#include "refrigeration/circuit_common.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/eepr_valve.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/suction_sensors.h"

uint8_t take_care_of_fans[200];
uint16_t eepr_close_dly[5][40];
uint8_t eepr_dlys_added[5][40];

namespace {

using namespace circuit_common;

using comp_points::Configured;
using comp_points::On;

constexpr int ALARM_BOX_DOOR_OPEN = 140;
constexpr int ALARM_BOX_DOOR_POSITION = 154;


// A relay write that leaves a point the user holds alone; nothing for a point not configured.
void Relay(uint16_t ref, uint8_t value) { comp_points::Put_configured_value_unless_overridden(ref, value); }

// A direct relay write.
void Relay_direct(uint16_t ref, uint8_t value) { comp_points::Put_configured_value(ref, value); }

bool Fan_override() { return comp_points::Override(rfct_fan_cntl) != 0; }

uint16_t Fan_delay_seconds()
{
    return uint16_t(std::clamp<int32_t>(Get(rfct_defr_fan_delay_time_sp) * 60, 0, 0xFFFE));
}

void Arm_fan_delay()
{
    *Countdown(CIRCUIT_CD_FAN_DELAY) = Fan_delay_seconds();
    take_care_of_fans[Slot()] = 1;
}


// The configured set point of the alarm type's entry for the current case, in tenths.
bool Entry_setpoint(uint16_t index_pnum, int16_t* tenths)
{
    const int32_t k = comp_points::Get(index_pnum);
    if (k == ACFG_NO_ENTRY || k < 0 || k >= ACFG_ENTRY_COUNT) return false;
    *tenths = Alarm_tenths_get(acfg_setpoint, k + 1);
    return true;
}

void Report(int type, double value)
{
    Report_alarm(type, suction_group, circuit, uint8_t(dims.index[DIM_CA]), value);
}

// The case-temperature reports of the current case, whose sensor is at board-point index bp.
// While suppressed only values on the normal side of a set point are reported, so active
// alarms can clear but none is raised.
void Case_temp_alarms(bool suppressed, uint8_t bp)
{
    float v = 0;
    if (!Analog_input_value(bp, &v)) return;
    int hi = ALARM_HI_CASE;
    int lo = ALARM_LO_CASE;
    uint16_t hi_index = almr_hi_case_temp;
    uint16_t lo_index = almr_lo_case_temp;
    if (Dual_temperature_active()) {
        Report(ALARM_LO_CASE, 200.0);
        Report(ALARM_HI_CASE, -200.0);
        hi = ALARM_HI_CASE_DUAL;
        lo = ALARM_LO_CASE_DUAL;
        hi_index = almr_hi_case_dual;
        lo_index = almr_lo_case_dual;
    } else {
        Report(ALARM_LO_CASE_DUAL, 200.0);
        Report(ALARM_HI_CASE_DUAL, -200.0);
    }
    if (!suppressed) {
        Report(lo, v);
        Report(hi, v);
        return;
    }
    int16_t sp = 0;
    if (Entry_setpoint(hi_index, &sp) && double(sp) / 10.0 > double(v)) Report(hi, v);
    if (Entry_setpoint(lo_index, &sp) && double(sp) / 10.0 < double(v)) Report(lo, v);
}

bool Case_alarms_held(bool rack_held, int ca)
{
    return rack_held || Case_override_running(suction_group, circuit, uint8_t(ca));
}

void Case_alarms(int status, int n)
{
    const bool suppressed = Timer16_running(Countdown(CIRCUIT_CD_DEFROST_ALARM_DELAY)) ||
                            Timer16_running(Countdown(CIRCUIT_CD_ALARM_OVERRIDE)) ||
                            status == CIRCUIT_DRIP_DOWN || Defrosting(status) ||
                            status == CIRCUIT_SHUTDOWN;
    const bool rack_held = Rack_suspension_running(rack);
    uint8_t points[REFR_MAX_CASES];
    comp_points::Case_points(rfct_case_temp, n, points);
    for (int ca = 1; ca <= n; ++ca) {
        if (points[ca - 1] == 0) continue;
        Select_case(ca);
        if (suppressed) Case_temp_alarms(true, points[ca - 1]);
        else if (!Case_alarms_held(rack_held, ca)) Case_temp_alarms(false, points[ca - 1]);
    }
    // Door inputs without a point report nothing: a missing input is never open.
    if (Get(rfct_box_door_enable) != 0) {
        comp_points::Case_points(rfct_box_door, n, points);
        for (int ca = 1; ca <= n; ++ca) {
            if (points[ca - 1] == 0 || Case_alarms_held(rack_held, ca)) continue;
            Select_case(ca);
            Report(ALARM_BOX_DOOR_OPEN, comp_points::On_at(points[ca - 1]) ? 1 : 0);
        }
    }
    if (Get(rfct_monitor_door_position) != 0) {
        comp_points::Case_points(rfct_door_position, n, points);
        for (int ca = 1; ca <= n; ++ca) {
            float v = 0;
            if (Case_alarms_held(rack_held, ca) || !Analog_input_value(points[ca - 1], &v)) continue;
            Select_case(ca);
            Report(ALARM_BOX_DOOR_POSITION, v);
        }
    }
}

// Switches the rack's master hot-gas valve off once no hot-gas circuit of the rack defrosts.
void Hot_gas_master_release()
{
    if (Get(rfct_defr_type) != DEFROST_HOT_GAS) return;
    uint8_t groups[REFR_MAX_GROUPS];
    const int count = Refr_walk_groups(rack, groups);
    for (int i = 0; i < count; ++i) {
        const int sg = groups[i];
        const int circuits = Refr_circuit_count(groups[i]);
        for (int ct = 1; ct <= circuits; ++ct) {
            if (Db_getval(rfct_defr_type, sg, ct) == DEFROST_HOT_GAS &&
                Defrosting(Db_getval(rfct_algo_status, sg, ct)))
                return;
        }
    }
    Relay(rfct_defr_mast_hot_gas_vlv, 0);
}

void Defrost_switch_off(int cases)
{
    Relay(rfct_defr, 0);
    if (Get(rfct_term_output_each_case) != 0) {
        for (int ca = 1; ca <= cases; ++ca) {
            term_relay[(Slot()) * REFR_MAX_CASES + ca - 1] = 0;
            Select_case(ca);
            Relay(rfct_defr_term, 0);
        }
    }
    Hot_gas_master_release();
}

// Two valves share a driver when they sit on the same point of the same sub-board.
bool Same_driver(const bp_addr& a, int sg, int ct)
{
    bp_addr b{};
    if (Bp_addr_get(&b, rfct_temp_cntl_vo, sg, ct) != AOK) return false;
    return b.point == a.point && b.module == a.module;
}

// The close delay of this valve's driver: the longest delay of the defrosting EEPR circuits
// that share it, once for each of them.
void Collect_close_delays()
{
    bp_addr own{};
    if (Bp_addr_get(&own, rfct_temp_cntl_vo, DIMLIST, &dims) != AOK) return;
    uint32_t longest = eepr_close_dly[G()][C()];
    uint32_t sharing = 1;
    for (int sg = 1; sg <= REFR_MAX_GROUPS; ++sg) {
        for (int ct = 1; ct <= REFR_MAX_CIRCUITS; ++ct) {
            if (sg == suction_group && ct == circuit) continue;
            if (!Defrosting(Db_getval(rfct_algo_status, sg, ct)) ||
                Db_getval(rfct_temp_cntl_enabl, sg, ct) != CONTROL_EEPR ||
                Db_checkbp(rfct_temp_cntl_vo, sg, ct) == 0 || !Same_driver(own, sg, ct))
                continue;
            ++sharing;
            longest = std::max<uint32_t>(longest, eepr_close_dly[sg - 1][ct - 1]);
        }
    }
    uint16_t* timer = Countdown(CIRCUIT_CD_EEPR_CLOSE);
    if (longest != 0) *timer = uint16_t(std::min<uint32_t>(longest * sharing, 0xFFFE));
    else Timer16_stop(timer);
}

// The valve of an EEPR circuit through its first defrost steps: step initialisation, then
// the defrost opening and the collected close delay.
void Eepr_defrost_valve(uint8_t bp, int defrost_type)
{
    eepr_ctl& r = eepr_state[G()][C()];
    uint8_t& added = eepr_dlys_added[G()][C()];
    if (r.defrost_entry != 0) {
        Gl_putval(1, anlg_need_step_init, BPINDEX, int(bp));
        r.defrost_entry = 0;
        added = 0;
        uint8_t raw[2] = {0, 0};
        Db_geta(raw, anlg_current_value, BPINDEX, int(bp));
        const uint32_t opening = uint32_t(raw[0] | raw[1] << 8);
        const uint32_t steps = uint32_t(Db_getval(anlg_max_steps, BPINDEX, int(bp)));
        const uint32_t rate = uint32_t(Db_getval(anlg_step_rate, BPINDEX, int(bp)));
        // A valve without a step rate gives no delay rather than a division by zero.
        uint32_t delay = 0;
        if (defrost_type != DEFROST_TIME_OFF && opening != 0 && rate != 0)
            delay = opening * steps / rate / 1000;
        eepr_close_dly[G()][C()] = uint16_t(std::min<uint32_t>(delay, 0xFFFF));
        return;
    }
    if (Db_getval(anlg_need_step_init, BPINDEX, int(bp)) == 1) {
        Gl_putval(0, anlg_need_step_init, BPINDEX, int(bp));
        return;
    }
    Anlg_put_unless_overridden(Get(rfct_eepr_in_defrost) != 0 ? 100.0 : 0.0, BPINDEX, int(bp));
    if (defrost_type != DEFROST_TIME_OFF && added == 0) {
        Collect_close_delays();
        added = 1;
    }
}

void Defrost_outputs(const circuit_settings& s)
{
    const int defrost_type = Get(rfct_defr_type);
    const uint8_t bp = s.control == CONTROL_EEPR ? s.valve_bp : 0;
    if (bp != 0) Eepr_defrost_valve(bp, defrost_type);
    else Relay(rfct_temp_cntl, 0);
    const bool valve_closed = bp == 0 || (eepr_dlys_added[G()][C()] != 0 &&
                                          !Timer16_running(Countdown(CIRCUIT_CD_EEPR_CLOSE)));
    if (defrost_type != DEFROST_TIME_OFF && valve_closed) {
        Relay(rfct_defr, 1);
        if (defrost_type == DEFROST_HOT_GAS) Relay(rfct_defr_mast_hot_gas_vlv, 1);
    }
    if (Get(rfct_term_output_each_case) != 0) {
        for (int ca = 1; ca <= s.cases; ++ca) {
            const uint8_t need = term_relay[Slot() * REFR_MAX_CASES + ca - 1];
            Select_case(ca);
            Relay(rfct_defr_term, need);
        }
    }
}

// The fan rules of drip down (status 2) and defrost (3, 4).
void Defrost_fans(int status)
{
    if (Get(rfct_fan_control_enable) == 0 || Fan_override()) return;
    const bool on_during = Get(rfct_defr_fans_on_during_def) != 0;
    const bool on_time = Get(rfct_defr_strt_fan_ontime) != 0;
    const bool stop_on_temp = Get(rfct_defr_stop_fan_ontemp) != 0;
    const bool hot = Getf(rfct_temp_cntl_value) >= Getf(rfct_defr_fan_stop_temp_sp);
    const bool no_drip = Get(rfct_defr_dripdown_interval) == 0;
    if (status == CIRCUIT_DRIP_DOWN) {
        if (!on_during) {
            if (on_time) *Countdown(CIRCUIT_CD_FAN_DELAY) = Fan_delay_seconds();
            take_care_of_fans[Slot()] = 1;
        } else if (On(rfct_fan_cntl)) {
            if (stop_on_temp && hot) Relay_direct(rfct_fan_cntl, 0);
        } else if (stop_on_temp && on_time) {
            Arm_fan_delay();
        }
        return;
    }
    if (!on_during) {
        if (no_drip && on_time) Arm_fan_delay();
        else Relay_direct(rfct_fan_cntl, 0);
    } else if (stop_on_temp && hot) {
        Relay_direct(rfct_fan_cntl, 0);
    } else if (no_drip && stop_on_temp && on_time) {
        Arm_fan_delay();
    }
}

// The pending fan start after defrost: after the delay time, or once the coil is cold enough.
void Fan_delay_after_defrost()
{
    bool over = false;
    if (Get(rfct_defr_fan_delay_cntl) == 0) {
        over = true;
    } else if (Get(rfct_defr_strt_fan_ontime) != 0) {
        uint16_t* timer = Countdown(CIRCUIT_CD_FAN_DELAY);
        over = Timer16_start_expired(timer, Fan_delay_seconds());
        if (over) Timer16_stop(timer);
    } else {
        // The coil of case 1 decides; without its sensor the control temperature does.
        Select_case(1);
        float v = 0;
        if (!comp_points::Sensor(rfct_anlg_defr_term, &v)) v = Getf(rfct_temp_cntl_value);
        over = Getf(rfct_defr_fan_start_temp_sp) >= v;
    }
    if (!over) return;
    take_care_of_fans[Slot()] = 0;
    if (!Fan_override()) Relay_direct(rfct_fan_cntl, 1);
}

}  // namespace

void Circuit_outputs()
{
    if (!circuit_common::Current_valid())
        return;
    Outputs_with(Read_circuit_settings());
}

void circuit_common::Outputs_with(const circuit_settings& settings)
{
    for (int slot : {CIRCUIT_CD_DEFROST_ALARM_DELAY, CIRCUIT_CD_ALARM_OVERRIDE,
                     CIRCUIT_CD_POST_DEFROST, CIRCUIT_CD_EEPR_CLOSE}) {
        if (*Countdown(slot) == 0) Timer16_stop(Countdown(slot));
    }
    const int status = Get(rfct_algo_status);
    Case_alarms(status, settings.cases);

    const int control = settings.control;
    switch (status) {
    case CIRCUIT_CUTIN:
        if (control == CONTROL_EEPR) {
            eepr_state[G()][C()].defrost_entry = 1;
        } else if (settings.relay_bp != 0 && !On(rfct_temp_cntl)) {
            Relay(rfct_temp_cntl, 1);
        }
        Relay(rfct_defr, 0);
        break;
    case CIRCUIT_CUTOUT:
        if (control == CONTROL_SOLENOID && On(rfct_temp_cntl)) Relay(rfct_temp_cntl, 0);
        Relay(rfct_defr, 0);
        break;
    case CIRCUIT_DRIP_DOWN:
        if (On(rfct_defr)) {
            Defrost_switch_off(settings.cases);
            *Countdown(CIRCUIT_CD_DRIP) = uint16_t(Get(rfct_defr_dripdown_interval));
        }
        Defrost_fans(status);
        break;
    case CIRCUIT_DEFROSTING:
    case CIRCUIT_MANUAL_DEFROST:
        Defrost_outputs(settings);
        Defrost_fans(status);
        break;
    case CIRCUIT_MAN_ON:
        if (control == CONTROL_SOLENOID) Relay_direct(rfct_temp_cntl, 1);
        break;
    case CIRCUIT_MAN_OFF:
        if (control == CONTROL_SOLENOID) Relay_direct(rfct_temp_cntl, 0);
        break;
    case CIRCUIT_SHUTDOWN:
        if (control == CONTROL_SOLENOID) Relay(rfct_temp_cntl, 0);
        if (On(rfct_defr)) Defrost_switch_off(settings.cases);
        if (Configured(rfct_fan_cntl) && comp_points::Override(rfct_fan_cntl) == 0)
            comp_points::Put_value(rfct_fan_cntl, 0);
        return;
    default:
        break;
    }

    if (Configured(rfct_dual_temp_ro))
        Relay(rfct_dual_temp_ro, Dual_temperature_active() ? 1 : 0);

    if (take_care_of_fans[Slot()] != 0) {
        Fan_delay_after_defrost();
    } else if (Get(rfct_fan_control_enable) != 0 && !Defrosting(Get(rfct_algo_status)) &&
               !Fan_override()) {
        Relay_direct(rfct_fan_cntl, 1);
    }
}
