// The supply fan of a local HVAC unit: proof and fan alarms, the fan status machine, the
// running test of the stages and the fan relays and inverter outputs.
//
// An auto fan (one that runs on demand in the current store or off hours) follows the unit: 2
// or 4 while idle, 5 when the unit status rises above normal, 7, 8 or 9 once proven, and 3 for
// one pass when its post delay ends after the unit has returned to normal with no heat stage 1
// on. A continuous fan is set to 7 every pass unless failed or overridden. A proof failure (6)
// leads to the lockout (13) when lockout is enabled.
#include "hvac/supply_fan.h"

#include <algorithm>

#include "Database/db_access.h"
#include "alarms/alarms.h"
#include "hvac/fan_inverter.h"
#include "hvac/hvac_task.h"
#include "hvac/unit_points.h"
#include "hvac/unit_steps.h"

using namespace hvac_points;

namespace {

constexpr int ALARM_FAN_DOWN = 51;
constexpr int ALARM_LOFAN_DOWN = 185;
constexpr int ALARM_HIFAN_DOWN = 186;
constexpr uint16_t PROOF_DELAY_SECONDS = 15;
constexpr int TYPE_SEQUENCED = 3;
constexpr int HEAT_STAGE_HEATING = 7;

bool High_selected() { return hvac_fan_speed_sel != 0; }

bool Is_inverter(uint8_t kind) { return kind == HVAC_FAN_INVERTER || kind == HVAC_FAN_NETWORK_DRIVE; }

// The proof of one running fan relay: the proof input on clears the fan failure at once; off
// for the proof delay sets it. Nothing is reported before the delay has run.
void Proof(uint16_t input, uint16_t relay, uint16_t* countdown, int alarm_type)
{
    const uint8_t unit = hvac_unit;
    if (!Configured(input) || !On_allocated(relay)) {
        Hvac_cd_stop(countdown);
        return;
    }
    if (On_configured(input)) {
        hvac_fan_fail[unit] = 0;
        Hvac_cd_stop(countdown);
        Report_alarm(alarm_type, unit, 0, 0, 1);
    } else if (Hvac_cd_expired(countdown, PROOF_DELAY_SECONDS)) {
        hvac_fan_fail[unit] = 1;
        Report_alarm(alarm_type, unit, 0, 0, 0);
    }
}

// The proof input of the fan as it runs now: the selected speed's of a two-speed fan.
uint16_t Proof_input()
{
    if (hvac_fan_type != HVAC_FAN_TWO_SPEED) return hvfn_inp;
    return High_selected() ? hvfn_hi_speed_inp : hvfn_lo_speed_inp;
}

// The status a manual override of the fan relays gives; st unchanged without an override.
uint8_t Overrides(uint8_t st)
{
    if (hvac_fan_type == HVAC_FAN_TWO_SPEED) {
        uint8_t ov = 0;
        if (!Override_of(hvfn_lo_speed, &ov)) return st;
        if (ov != 0) {
            if (!On_allocated(hvfn_lo_speed) || hvac_fan_hi_on) {
                hvac_fan_lo_on = 0;
                return FAN_OVERRIDE_OFF;
            }
            hvac_fan_lo_on = 1;
            return FAN_OVERRIDE_ON;
        }
        if (!Override_of(hvfn_hi_speed, &ov)) return st;
        if (ov == 0) {
            hvac_fan_lo_on = 0;
            hvac_fan_hi_on = 0;
            return st <= FAN_OVERRIDE_ON ? FAN_RUNNING : st;
        }
        if (!On_allocated(hvfn_hi_speed) || hvac_fan_lo_on) {
            hvac_fan_hi_on = 0;
            return hvac_fan_lo_on == 0 ? FAN_OVERRIDE_OFF : st;
        }
        hvac_fan_hi_on = 1;
        return FAN_OVERRIDE_ON;
    }
    uint8_t ov = 0;
    if (!Override_of(hvfn_outp, &ov)) return st;
    if (ov != 0) return On_allocated(hvfn_outp) ? FAN_OVERRIDE_ON : FAN_OVERRIDE_OFF;
    return st <= FAN_OVERRIDE_ON ? FAN_RUNNING : st;
}

// The proof check of a fan asked to run: proven (or without a proof input) gives the running
// status of its speed; a missing proof for the lockout delay gives the proof failure.
uint8_t Running_check(uint8_t st)
{
    uint16_t* failure = &hvac_cd.fan_failure[hvac_unit - 1];
    uint8_t running = FAN_RUNNING;
    if (hvac_fan_type == HVAC_FAN_TWO_SPEED) running = High_selected() ? FAN_RUNNING_HIGH : FAN_RUNNING_LOW;
    const uint16_t input = Proof_input();
    if (!Configured(input)) return running;
    if (On_configured(input)) {
        Hvac_cd_stop(failure);
        return running;
    }
    const long delay = std::clamp(long(Get(hvfn_lockout_delay)) * 60, 0L, 65534L);
    return Hvac_cd_expired(failure, uint16_t(delay)) ? FAN_PROOF_FAILURE : st;
}

bool Heat_stage_one_on()
{
    return Db_getval(hvac_heat_status, hvac_unit, 1) == HEAT_STAGE_HEATING ||
           Db_getval(hvac_aux_heat_status, hvac_unit, 1) == HEAT_STAGE_HEATING;
}

void Inverter_off(bool run_relay_too)
{
    const uint8_t unit = hvac_unit;
    if (hvac_fan_type == HVAC_FAN_INVERTER) {
        Put_analog(hvfn_inv_speed, 0.0f);
        if (run_relay_too) Put_relay(hvfn_inv_run, 0);
        hvac_inv_run[unit] = 0;
    } else if (hvac_fan_type == HVAC_FAN_NETWORK_DRIVE) {
        Put_drive(octl_vfx_run, 0);
    }
    Putf(hvfn_inv_percentage, 0.0f);
}

void Run_inverter()
{
    const uint8_t unit = hvac_unit;
    if (!On_allocated(hvfn_outp)) Hvac_cd_expired(&hvac_cd.inv_proof[unit - 1], uint16_t(Get(hvfn_inv_proof_delay)));
    Put_relay(hvfn_outp, 1);
    const bool bypass = Get(hvfn_inv_bypass_stat) != 0;
    if (hvac_fan_type == HVAC_FAN_INVERTER) {
        if (!bypass) {
            Put_relay(hvfn_inv_run, 1);
            hvac_inv_run[unit] = 1;
        }
        float max = 0;
        if (Get_float(&max, hvfn_inv_speed_max) == AOK) {
            const float v = std::min(hvac_fan_speed_cmd / 10.0f, max);
            Putf(hvfn_inv_percentage, v);
            Put_analog(hvfn_inv_speed, v);
        }
    } else {
        if (!bypass) Put_drive(octl_vfx_run, 1);
        Putf(hvfn_inv_percentage, hvac_fan_speed_cmd / 10.0f);
    }
}

}  // namespace

void Hvac_fan_proof()
{
    const int u = hvac_unit - 1;
    if (hvac_fan_type == HVAC_FAN_TWO_SPEED) {
        if (High_selected()) {
            Proof(hvfn_hi_speed_inp, hvfn_hi_speed, &hvac_cd.fan_hi_proof[u], ALARM_HIFAN_DOWN);
            Hvac_cd_stop(&hvac_cd.fan_proof[u]);
            Report_alarm(ALARM_LOFAN_DOWN, hvac_unit, 0, 0, 1);
        } else {
            Proof(hvfn_lo_speed_inp, hvfn_lo_speed, &hvac_cd.fan_proof[u], ALARM_LOFAN_DOWN);
            Hvac_cd_stop(&hvac_cd.fan_hi_proof[u]);
            Report_alarm(ALARM_HIFAN_DOWN, hvac_unit, 0, 0, 1);
        }
        return;
    }
    Proof(hvfn_inp, hvfn_outp, &hvac_cd.fan_proof[u], ALARM_FAN_DOWN);
}

void Hvac_fan_control()
{
    const int u = hvac_unit - 1;
    auto st = uint8_t(Get(hvac_fan_status));
    const bool fan_auto = hvac_store_open ? Get(hvfn_cntl_during_store_hrs) == 1 : Get(hvfn_cntl_during_off_hrs) == 1;
    if (!fan_auto && st < FAN_BYPASS && st != FAN_PROOF_FAILURE) st = FAN_RUNNING;

    st = Overrides(st);
    if (Is_inverter(hvac_fan_type)) {
        Put(hvac_fan_status, st);
        if (Hvac_inverter_faults(fan_auto) == 1) Hvac_fan_speed(fan_auto);
        if (st != FAN_OVERRIDE_OFF && st != FAN_OVERRIDE_ON) st = uint8_t(Get(hvac_fan_status));
    }

    const bool sequenced = Control_method() == TYPE_SEQUENCED;
    if (sequenced) {
        // A type-3 unit's fan stands still for the motor delay before it runs at a new speed.
        if (st != FAN_OVERRIDE_OFF && st != FAN_OVERRIDE_ON && hvac_last_speed != hvac_fan_speed_sel) {
            Put(hvac_fan_status, FAN_OFF);
            if (!Hvac_cd_expired(&hvac_cd.fan_post[u], uint16_t(Get(hvfn_motor_delay)))) return;
            hvac_last_speed = hvac_fan_speed_sel;
            st = FAN_RUNNING;
        }
        Hvac_cd_stop(&hvac_cd.fan_post[u]);
    }

    switch (st) {
    case FAN_OFF:
    case FAN_POST_DELAY_OVER:
    case FAN_IDLE_PROOF_ON:
        st = Configured(Proof_input()) && On_configured(Proof_input()) ? FAN_IDLE_PROOF_ON : FAN_OFF;
        if (Get(hvac_status) > HVAC_STATUS_NORMAL) st = FAN_DEMAND;
        break;
    case FAN_PROOF_FAILURE:
        if (Get(hvfn_lockout_enable) != 0) {
            st = FAN_LOCKED_OUT;
            Hvac_cd_stop(&hvac_cd.fan_failure[u]);
            break;
        }
        [[fallthrough]];
    case FAN_DEMAND:
    case FAN_RUNNING:
    case FAN_RUNNING_LOW:
    case FAN_RUNNING_HIGH:
        st = Running_check(st);
        if (fan_auto && !sequenced) {
            uint16_t* post = &hvac_cd.fan_post[u];
            if (Get(hvac_status) == HVAC_STATUS_NORMAL && !Heat_stage_one_on()) {
                const long delay = std::clamp(long(Get(hvfn_post_delay_interval)) * 60, 0L, 65534L);
                if (Hvac_cd_expired(post, uint16_t(delay))) {
                    st = FAN_POST_DELAY_OVER;
                    Hvac_cd_stop(post);
                }
            } else {
                Hvac_cd_stop(post);
            }
        }
        break;
    default:
        break;
    }
    Put(hvac_fan_status, st);
}

bool Hvac_fan_running()
{
    if (hvac_fan_type == HVAC_FAN_TWO_SPEED) {
        const bool low = Control_method() != TYPE_SEQUENCED && On_configured(hvfn_lo_speed) && hvac_fan_lo_on;
        return low || (On_configured(hvfn_hi_speed) && hvac_fan_hi_on);
    }
    if (Configured(hvfn_inp)) return On_configured(hvfn_inp);
    return On_configured(hvfn_outp);
}

void Hvac_fan_outputs()
{
    const auto st = uint8_t(Get(hvac_fan_status));
    if (st == FAN_OVERRIDE_OFF || st == FAN_OVERRIDE_ON) return;
    const bool run = st >= FAN_DEMAND && st <= FAN_RUNNING_HIGH;
    const bool bypass = st >= FAN_BYPASS && st <= FAN_BYPASS_NO_PROOF;
    switch (hvac_fan_type) {
    case HVAC_FAN_TWO_SPEED: {
        if (bypass) break;
        const bool high = run && High_selected();
        const bool low = run && !High_selected();
        if (run) {
            hvac_fan_hi_on = high ? 1 : 0;
            hvac_fan_lo_on = low ? 1 : 0;
        }
        Put_relay(hvfn_lo_speed, low ? 1 : 0);
        Put_relay(hvfn_hi_speed, high ? 1 : 0);
        break;
    }
    case HVAC_FAN_SINGLE:
        if (!bypass) Put_relay(hvfn_outp, run ? 1 : 0);
        break;
    default:
        if (run) {
            Run_inverter();
        } else if (bypass) {
            Inverter_off(true);
        } else {
            Put_relay(hvfn_outp, 0);
            Inverter_off(true);
        }
        break;
    }
}
