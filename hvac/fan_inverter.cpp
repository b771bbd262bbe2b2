// The supply fan inverter of a local HVAC unit: the fault machine (reset a limited number of
// times, then mains bypass) and the speed demand from the supply-air temperature.
//
// Fault machine states (hvac_inv_state): 0 normal, the reset count cleared after 12 hours
// without a reset; 1 run commanded, waiting for proof; 2 the reset output held; 3 bypass, the
// bypass relay on and held until the fan screen writes 2 to hvfn_inv_bypass_stat.
#include "hvac/fan_inverter.h"

#include <algorithm>
#include <initializer_list>

#include "Database/db_access.h"
#include "alarms/alarms.h"
#include "hvac/hvac_task.h"
#include "hvac/sensors.h"
#include "hvac/supply_fan.h"
#include "hvac/unit_points.h"
#include "hvac/unit_steps.h"

using namespace hvac_points;

namespace {

constexpr int ALARM_FAN_HI_RESETS = 64;
constexpr int ALARM_FAN_INV_FAILURE = 65;
// Twelve hours in seconds. The countdown length is 16 bits wide, so a longer period has to stay
// within 65535 s, a little over 18 hours.
constexpr uint16_t RESET_COUNT_CLEAR_SECONDS = 43200;
// This value in almh_fan_hi_resets makes Hvac_fan_reset_alarm return without counting or
// reporting.
constexpr uint16_t NO_ALARM_ENTRY = 0xFFFF;
constexpr int IO_NETWORK_IDLE = 255;
// The drive's node type (index 1-based) and the first drive address of the HVAC units.
constexpr int NODE_TYPE_DRIVE = 9;
// Hvac_drive_online adds the unit number to this, so unit 3 is looked up at 53.
constexpr int DRIVE_NODE_BASE = 50;
constexpr int BYPASS_CLEAR_REQUEST = 2;
// Drive status word bits.
constexpr int DRIVE_FAULT = 0x01;
constexpr int DRIVE_RUNNING = 0x04;

// One pass's view of the inverter in the same form for both fan kinds, so that the fault machine
// does not need to know how the inverter is wired.
struct inverter_inputs {
    bool fault;
    bool proof;
    bool run;
};

bool Network_drive() { return hvac_fan_type == HVAC_FAN_NETWORK_DRIVE; }

// With relays, run is the command remembered in hvac_inv_run; with a network drive, run, fault and
// proof are all read from the drive's own points.
inverter_inputs Inputs()
{
    const uint8_t unit = hvac_unit;
    if (!Network_drive()) return {On_configured(hvfn_inv_fault), On_configured(hvfn_inv_proof), hvac_inv_run[unit] != 0};
    const int32_t status = Drive_value(octl_vfx_drv_status_in);
    inverter_inputs in{(status & DRIVE_FAULT) != 0, (status & DRIVE_RUNNING) != 0, Drive_value(octl_vfx_run) != 0};
    // An unreachable drive counts as faulted only where a bypass is configured to take over, and
    // only in the normal state, the one state in which the fault input is looked at.
    if (hvac_inv_state[unit] == INV_NORMAL && Configured(hvfn_inv_bypass) && !Hvac_drive_online(unit)) in.fault = true;
    return in;
}

// Reset_or_bypass switches this on and the resetting state switches it off once
// hvfn_inv_reset_delay has run out.
void Reset_output(int value)
{
    if (Network_drive())
        Put_drive(octl_vfx_reset, value);
    else
        Put_relay(hvfn_inv_reset, value);
}

void Run_output()
{
    if (Network_drive())
        Put_drive(octl_vfx_run, 1);
    else
        Put_relay(hvfn_inv_run, 1);
    // Inputs reads this flag back as the run command of a relay inverter; without it the normal
    // state would not notice a missing proof after a reset.
    hvac_inv_run[hvac_unit] = 1;
}

// The fan status after a reset or a cleared bypass: off for an idle auto fan, else asked to run.
uint8_t Status_after_recovery(bool fan_auto)
{
    // The && binds before the ?:, so FAN_OFF needs both an idle unit and an auto fan. A fan that
    // is not auto gets FAN_DEMAND even when the unit is idle.
    return Get(hvac_status) < HVAC_STATUS_COOLING && fan_auto ? FAN_OFF : FAN_DEMAND;
}

// Takes the next step after a fault or a missing proof. With a maximum of 3, counts 0, 1 and 2
// each lead to a reset and leave the count at 3, so the next failure goes to bypass; a maximum of
// 0 goes there at once.
void Reset_or_bypass(bool without_proof)
{
    const uint8_t unit = hvac_unit;
    const int resets = Get(hvfn_inv_num_resets);
    if (resets < Get(hvfn_inv_max_resets)) {
        Reset_output(1);
        Put(hvfn_inv_num_resets, resets + 1);
        Put(hvac_fan_status, FAN_INVERTER_RESET);
        Hvac_fan_reset_alarm();
        hvac_inv_state[unit] = INV_RESETTING;
        return;
    }
    Put_relay_override(hvfn_inv_bypass, 1, 1);
    Put(hvfn_inv_bypass_stat, 1);
    Put(hvac_fan_status, without_proof ? FAN_BYPASS_NO_PROOF : FAN_BYPASS);
    // Drops the part of the 12 hours already elapsed, so that it is not carried over to the time
    // after the bypass.
    Hvac_cd_stop(&hvac_cd.inv_resets_clear[unit - 1]);
    hvac_inv_state[unit] = INV_BYPASS;
}

// PI speed control: the demand from the unit's temperature PI object on the supply air.
void Pi_speed(int s, bool have_t, float t)
{
    temp_pi* pi = &hvac_fan_pi[hvac_unit];
    // The three numbers stay 0 unless a mode below chooses its settings; target_pnum 0 later means
    // that this pass has no new target.
    uint16_t max_pnum = 0;
    uint16_t min_pnum = 0;
    uint16_t target_pnum = 0;
    if (s == HVAC_STATUS_NORMAL) {
        pi->off = 1;
        hvac_fan_speed_cmd = float(Tenths(hvfn_inv_speed_min));
    } else if (s >= HVAC_STATUS_COOLING && s <= HVAC_STATUS_COOL_STOPPING) {
        pi->reverse = 0;
        max_pnum = hvcl_fan_speed_max;
        min_pnum = hvcl_fan_speed_min;
        target_pnum = hvfn_cool_rampup_trgt_lat;
    } else if ((s >= HVAC_STATUS_HEATING && s <= HVAC_STATUS_HEAT_STOPPING) || s == HVAC_STATUS_AMBIENT_LOCKOUT) {
        pi->reverse = 1;
        max_pnum = hvht_fan_speed_max;
        min_pnum = hvht_fan_speed_min;
        target_pnum = hvfn_heat_rampup_trgt_lat;
    } else if (s == HVAC_STATUS_DEHUMIDIFYING) {
        pi->reverse = 0;
        const bool heat = Hvac_heat_active();
        max_pnum = heat ? hvdh_fan_speed_max_hr : hvdh_fan_speed_max;
        min_pnum = heat ? hvdh_fan_speed_min_hr : hvdh_fan_speed_min;
        target_pnum = hvfn_dhum_rampup_trgt_lat;
    }
    // In a status that is not listed above, pi->off keeps its last value, so an object that was
    // running goes on with its previous measurement, setpoint and limits.
    if (target_pnum != 0) {
        pi->off = 0;
        if (have_t) {
            pi->measurement = t;
            // The object works in percent and the command in tenths: a setting of 850 tenths
            // becomes a limit of 85.0, and an output of 62.5 becomes a command of 625 at the end.
            pi->output_max = float(Tenths(max_pnum)) / 10.0f;
            pi->output_min = float(Tenths(min_pnum)) / 10.0f;
            pi->setpoint = float(Tenths(target_pnum)) / 10.0f;
        } else {
            // Without a supply temperature the demand is the mode's highest speed (the
            // dehumidifying maximum also while reheating).
            hvac_fan_speed_cmd = float(Tenths(s == HVAC_STATUS_DEHUMIDIFYING ? hvdh_fan_speed_max : max_pnum));
            // Makes the function return below, before the object's output could replace the fixed
            // speed. The next pass with a temperature switches it on again.
            pi->off = 1;
        }
    }
    if (pi->off != 0) return;
    // The object keeps its measurement and setpoint in degrees F between passes and runs in
    // degrees C, so a pass that brings no new values does not convert them twice.
    const auto to_c = [](float f) { return (f - 32.0f) * 5.0f / 9.0f; };
    const float measurement_f = pi->measurement;
    const float setpoint_f = pi->setpoint;
    pi->reference = 100.0f;
    pi->measurement = to_c(measurement_f);
    pi->setpoint = to_c(setpoint_f);
    pi->base_gain = float(Get(hvfn_inv_react_time));
    pi->base_integral_time = 240.0f;
    pi->stage_differential = 10.0f;
    pi->max_stages = 1;
    pi->span = 40.0f;
    pi->continuous_only = 1;
    // The integral action depends on the time between runs, so the sample time follows the
    // interval setting of the control pass.
    pi->sample_time = float(Db_getval(syst_hvac_algo_interval));
    Run_temp_pi(pi);
    // Puts the degrees F back. Left converted, a setpoint of 55 F would be kept as 12.8 and turned
    // into -10.7 by the next pass without new values.
    pi->measurement = measurement_f;
    pi->setpoint = setpoint_f;
    hvac_fan_speed_cmd = pi->output * 10.0f;
}

void Stepped_speed(int s, bool have_t, float t)
{
    float out = 0;
    // Steps start from what the analog output holds, in percent: 45.0 gives 450 tenths. Without an
    // allocated output they go on from the last command.
    if (Analog_allocated(hvfn_inv_speed, &out)) hvac_fan_speed_cmd = out * 10.0f;
    // Cuts off below a tenth of a degree, so 55.37 becomes 553. Without a temperature v is 0, but
    // step does not use it then.
    const int v = int(t * 10.0f);
    const auto step = [&](uint16_t target, uint16_t no_t_speed) {
        if (have_t) {
            const int low = Tenths(target);
            // The half degree above the target is a dead band. For a target of 55.0, 549 speeds
            // up, 550 to 555 leaves the speed alone and 556 slows down.
            Hvac_fan_speed_step(v, low, low + 5);
        } else {
            hvac_fan_speed_cmd = float(Tenths(no_t_speed));
        }
    };
    const auto clamp = [](uint16_t min_pnum, uint16_t max_pnum) {
        // std::clamp is undefined when its upper bound is below the lower one; the inner max
        // raises it, so with a maximum set below the minimum the minimum wins.
        hvac_fan_speed_cmd = std::clamp(hvac_fan_speed_cmd, float(Tenths(min_pnum)),
                                        std::max(float(Tenths(min_pnum)), float(Tenths(max_pnum))));
    };
    if (s == HVAC_STATUS_NORMAL) {
        hvac_fan_speed_cmd = float(Tenths(hvfn_inv_speed_min));
    } else if (s >= HVAC_STATUS_COOLING && s <= HVAC_STATUS_COOL_STOPPING) {
        step(hvfn_cool_rampup_trgt_lat, hvcl_fan_speed_max);
        clamp(hvcl_fan_speed_min, hvcl_fan_speed_max);
    } else if (s == HVAC_STATUS_DEHUMIDIFYING) {
        step(hvfn_dhum_rampup_trgt_lat, hvdh_fan_speed_max);
        if (Hvac_heat_active())
            clamp(hvdh_fan_speed_min_hr, hvdh_fan_speed_max_hr);
        else
            clamp(hvdh_fan_speed_min, hvdh_fan_speed_max);
    } else if (s >= HVAC_STATUS_HEATING && s <= HVAC_STATUS_HEAT_STOPPING) {
        step(hvfn_heat_rampup_trgt_lat, hvht_fan_speed_max);
    }
}

}  // namespace

int Hvac_inverter_faults(int fan_auto)
{
    // The state is indexed by the unit number from 1, the countdowns by unit - 1.
    const uint8_t unit = hvac_unit;
    const int u = unit - 1;
    const inverter_inputs in = Inputs();
    switch (hvac_inv_state[unit]) {
    case INV_NORMAL:
        // A fault is handled before a missing proof and skips the proof delay.
        if (in.fault) {
            Reset_or_bypass(false);
        } else if (in.run && !in.proof) {
            // Only the state changes here; the proof delay is first polled on the next pass.
            hvac_inv_state[unit] = INV_WAIT_PROOF;
        } else if (Hvac_cd_expired(&hvac_cd.inv_resets_clear[u], RESET_COUNT_CLEAR_SECONDS)) {
            Put(hvfn_inv_num_resets, 0);
        }
        break;
    case INV_WAIT_PROOF:
        if (!in.proof && in.run) {
            if (Hvac_cd_expired(&hvac_cd.inv_proof[u], uint16_t(Get(hvfn_inv_proof_delay)))) {
                Hvac_cd_stop(&hvac_cd.inv_proof[u]);
                Reset_or_bypass(true);
            }
        } else {
            // Proof or a withdrawn run command ends the wait; stopping the countdown gives the
            // next wait its full delay.
            Hvac_cd_stop(&hvac_cd.inv_proof[u]);
            hvac_inv_state[unit] = INV_NORMAL;
        }
        break;
    case INV_RESETTING:
        if (Hvac_cd_expired(&hvac_cd.inv_reset[u], uint16_t(Get(hvfn_inv_reset_delay)))) {
            Hvac_cd_stop(&hvac_cd.inv_reset[u]);
            // The 12 hours without a reset are counted from the end of this reset.
            Hvac_cd_stop(&hvac_cd.inv_resets_clear[u]);
            Reset_output(0);
            Run_output();
            Put(hvac_fan_status, Status_after_recovery(fan_auto != 0));
            hvac_inv_state[unit] = INV_NORMAL;
        }
        break;
    case INV_BYPASS:
        if (Get(hvfn_inv_bypass_stat) == BYPASS_CLEAR_REQUEST) {
            // The bypass relay returns to the control: off, and the hold the bypass put on it
            // released.
            Put_relay_override(hvfn_inv_bypass, 0, 0);
            Put(hvfn_inv_bypass_stat, 0);
            Put(hvfn_inv_num_resets, 0);
            // The last argument 0 withdraws both alarms; the failure alarm is reported with 1 on
            // the bypass passes below.
            Report_alarm(ALARM_FAN_INV_FAILURE, unit, 0, 0, 0);
            Report_alarm(ALARM_FAN_HI_RESETS, unit, 0, 0, 0);
            Put(hvac_fan_status, Status_after_recovery(fan_auto != 0));
            hvac_inv_state[unit] = INV_NORMAL;
            return 0;
        }
        Report_alarm(ALARM_FAN_INV_FAILURE, unit, 0, 0, 1);
        break;
    // A state value outside the four known ones falls back to normal instead of leaving the
    // machine stuck.
    default:
        hvac_inv_state[unit] = INV_NORMAL;
        break;
    }
    return 1;
}

void Hvac_fan_speed(int)
{
    const int s = Get(hvac_status);
    float t = 0;
    const bool have_t = Hvac_supply_air(&t) != 0;
    if (Get(hvfn_inv_use_pid) != 0)
        Pi_speed(s, have_t, t);
    else
        Stepped_speed(s, have_t, t);
    const float lo = float(Tenths(hvfn_inv_speed_min));
    const float hi = float(Tenths(hvfn_inv_speed_max));
    // The inverter's own limits are applied last and win over those of the mode: a cooling demand
    // of 900 with an inverter maximum of 800 gives 800. The inner max again keeps the bounds in
    // order.
    hvac_fan_speed_cmd = std::clamp(hvac_fan_speed_cmd, lo, std::max(lo, hi));
}

// The increment and decrement count in whole percent, so a setting of 2 moves the command by 20
// tenths. A value equal to low or high changes nothing.
void Hvac_fan_speed_step(int v, int low, int high)
{
    if (v < low)
        hvac_fan_speed_cmd += 10.0f * float(Get(hvfn_speed_control_increment));
    else if (v > high)
        hvac_fan_speed_cmd -= 10.0f * float(Get(hvfn_speed_control_decrement));
}

void Hvac_fan_reset_alarm()
{
    const int32_t k = Get(almh_fan_hi_resets);
    if (k == NO_ALARM_ENTRY) return;
    const uint8_t n = Count_ring_event(int(k), uint8_t(Get(almh_cyc_fan_count)), almh_cyc_fan_index,
                                       almh_cyc_fan_secs, hvac_unit, 0);
    // The count is stored for the next event and also passed on as the alarm's value.
    Put(almh_cyc_fan_count, n);
    Report_alarm(ALARM_FAN_HI_RESETS, hvac_unit, 0, 0, n);
}

bool Hvac_drive_online(int unit)
{
    // The node status is consulted only while the network status is 255; at other values the drive
    // counts as online, so Inputs does not raise a fault.
    if (Db_getval(syst_io_network_status) != IO_NETWORK_IDLE) return true;
    return Db_getval(dbsy_node_status, NODE_TYPE_DRIVE, DRIVE_NODE_BASE + unit) != 0;
}

// Selects between the _hr and the plain dehumidifying speed limits in both speed controls.
bool Hvac_heat_active()
{
    const int reclaim = Db_getval(hvac_heat_status, hvac_unit, 1);
    const int aux = Db_getval(hvac_aux_heat_status, hvac_unit, 1);
    const auto any = [](int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); };
    return any(reclaim, {7, 8, 9, 10, 15, 16}) || any(aux, {7, 8, 9, 15, 16});
}
