// Water-cooled condensers: water pumps with proof, alternation and switch-over on a lost flow,
// the mixing valve on its trend regulator with the full-open override, and the cooling tower's
// fan and spray.
#include "refrigeration/water_cooled_condenser.h"

#include <algorithm>
#include <cmath>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "alarms/alarms.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/cond_inverter.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/refr_walk.h"

using namespace comp_points;

// Runs the water side of a rack's condenser pass by pass: Wcc_step handles the tower fan and
// spray, then the pumps, then the mixing valve, and last copies the valve's raw value to its
// current value. Wcc_pumps decides whether the valve may regulate and writes rfcd_algo_status,
// which the valve code then refines, so that order matters. What must last between passes sits in
// wcc_state, indexed rk - 1, and in points such as rfcd_wcc_pump_switch_state and the relays.
// Points are reached through the current dimension entries, so the rack, and the pump where
// needed, must be set first.
wcc_rack_state wcc_state[5];

namespace {

constexpr int ALARM_WATER_PUMP_FAIL = 46;
constexpr int ALARM_NO_WATER_FLOW = 47;
constexpr int ALARM_TOWER_FAN_FAIL = 201;
constexpr int ALARM_TOWER_SPRAY_FAIL = 205;
constexpr int32_t TOWER_FIXED_SPEED = 0;
// Values of rfcd_wcc_pump_switch_state; 0 means the chosen pump runs normally. In state 1 the
// other pump is on trial, in state 2 it brought the flow back, and in state 3 it did not. States 2
// and 3 last until Wcc_pump_reset, or until only one pump is left.
constexpr uint8_t SWITCHED_FOR_NO_FLOW = 1;
constexpr uint8_t FIRST_PUMP_FAILED = 2;
constexpr uint8_t NO_FLOW_ON_EITHER = 3;
// The valve regulator's error beyond which the valve counts as opening or closing.
constexpr float MOVING_ERROR = 0.2f;

// Guards the rk - 1 index into wcc_state, which has 5 entries, so REFR_MAX_RACKS must not grow
// beyond that array.
bool Rack_ok(uint8_t rk) { return rk >= 1 && rk <= REFR_MAX_RACKS; }

// The analog point behind a reference of the current element, 0 when not present.
uint8_t Analog_point(uint16_t ref) { return Db_checkbp(ref, DIMLIST, &dims); }

float Sensor_or_nan(uint16_t ref)
{
    // Starts as NaN, so a reading that Sensor does not fill in makes the limit comparisons of
    // Wcc_valve_regulate false and leaves the override latch as it was.
    float v = NAN;
    Sensor(ref, &v);
    return v;
}

// Uses the plain Put_value rather than the variant that respects an override, because
// Wcc_pump_output also writes a held pump's own value back through it.
void Write_forced(uint16_t ref, uint8_t value)
{
    if (Configured(ref)) Put_value(ref, value);
}

// Reduces the relay to exactly 0 or 1, so that it can be compared directly with a demand, a
// request or a proof.
uint8_t Relay_state(uint16_t ref) { return On(ref) ? 1 : 0; }

// Verification of a relay against its proof after a change of command (tower fan and spray):
// the status, with the alarm once the proof is judged.
int32_t Verify_relay(uint16_t proof_ref, uint8_t demand, uint8_t* last, uint8_t* count, int alarm)
{
    const int32_t on_status = demand != 0 ? WCC_ON : WCC_OFF;
    if (!Configured(proof_ref)) {
        *count = 0;
        return on_status;
    }
    // The proof must equal the command in both directions: a relay commanded off whose proof still
    // reads 1 is unproved too.
    const bool proved = Relay_state(proof_ref) == demand;
    if (demand != *last) {
        *last = demand;
        *count = WCC_VERIFY_PASSES;
        return demand != 0 ? WCC_ON_VERIFYING : WCC_OFF_VERIFYING;
    }
    // Reached once the wait has run out or the proof has come. From then on the proof is judged on
    // each pass with an unchanged demand, so a proof lost later is reported without a new wait,
    // and one that returns reports the alarm with 1. The alarm goes to the global rack, which must
    // be the caller's rack.
    if (*count == 0) {
        Report_alarm(alarm, rack, 0, 0, proved ? 1 : 0);
        if (proved) return on_status;
        return demand != 0 ? WCC_ON_NO_RESPONSE : WCC_OFF_NO_RESPONSE;
    }
    if (proved) {
        *count = 0;
        return on_status;
    }
    --*count;
    return demand != 0 ? WCC_ON_VERIFYING : WCC_OFF_VERIFYING;
}

void Put_drive_speed(float pct)
{
    Putf(rfcd_inv_pct, pct);
    if (Configured(rfcd_inv)) Put_analog_unless_overridden(rfcd_inv, pct);
}

// Makes rk the current rack of the walk when it is not.
void Select(uint8_t rk)
{
    // Both are checked because point access follows the dimension entry while Verify_relay reports
    // its alarms on the global rack.
    if (rack != rk || dims.index[DIM_RK] != rk) Refr_select_rack(rk);
}

}  // namespace

void Wcc_setup(uint8_t rk)
{
    Wcc_tower_setup(rk);
    Wcc_pump_reset(rk);
    Wcc_valve_reset(rk);
}

void Wcc_tower_setup(uint8_t rk)
{
    if (!Rack_ok(rk)) return;
    const Dim_entry rack_entry(DIM_RK, rk);
    // A fixed speed fan has only its relay to switch off; the regulator and drive points below
    // matter only for a variable speed fan.
    if (Get(rfcd_wcc_tower_fan_control) == TOWER_FIXED_SPEED) {
        if (Configured(rfcd_wcc_tower_fan)) Put_value_unless_overridden(rfcd_wcc_tower_fan, 0);
        return;
    }
    Init_trend_regulator(&wcc_state[rk - 1].tower, Getf(rfcd_min_speed));
    Put(rfcd_inv_status, INV_STATUS_OFF);
    Putf(rfcd_inv_pct, 0.0f);
    if (Configured(rfcd_inv)) Put_analog_unless_overridden(rfcd_inv, 0.0f);
}

void Wcc_pump_reset(uint8_t rk)
{
    if (!Rack_ok(rk)) return;
    const Dim_entry rack_entry(DIM_RK, rk);
    wcc_rack_state& w = wcc_state[rk - 1];
    // The counter is one byte, so the configured delay is clamped first: 300 gives 255 passes
    // instead of wrapping to 44.
    w.flow_wait = uint8_t(std::clamp<int32_t>(Get(rfcd_wcc_pump_flow_chk_dly), 0, 255));
    Put(rfcd_wcc_pump_switch_state, 0);
    for (int p = 1; p <= 2; ++p) {
        const Dim_entry pump(DIM_PP, p);
        if (Configured(rfcd_wcc_pump_ctrl)) Put_value_unless_overridden(rfcd_wcc_pump_ctrl, 0);
        Put(rfcd_wcc_pump_status, WCC_OFF);
        w.pump[p - 1] = wcc_pump_rec{};
    }
    // A valid choice survives the reset, so the alternation carries on with the pump whose turn it
    // is; only an unset or bad value falls back to pump 1.
    if (w.current_pump != 1 && w.current_pump != 2) w.current_pump = 1;
}

void Wcc_valve_reset(uint8_t rk)
{
    if (!Rack_ok(rk)) return;
    Init_trend_regulator(&wcc_state[rk - 1].valve, 0.0f);
}

void Wcc_step()
{
    const int32_t rk32 = dims.index[DIM_RK];
    if (rk32 < 1 || rk32 > REFR_MAX_RACKS) return;
    const uint8_t rk = uint8_t(rk32);
    Select(rk);
    Wcc_tower_fan(rk);
    Wcc_tower_spray(rk);
    // Without running water control the regulator is started afresh on each pass, so it builds up
    // no history to act on when the water returns.
    if (Wcc_pumps(rk) == 0) {
        Wcc_valve_reset(rk);
    } else {
        const uint8_t valve = Analog_point(rfcd_wcc_temp_valve);
        if (valve == 0) {
            Wcc_valve_reset(rk);
            Put(rfcd_algo_status, WCC_NOT_CONFIGURED);
        } else if (Db_getval(anlg_override_status, BPINDEX, int(valve)) != 0) {
            Wcc_valve_reset(rk);
            Put(rfcd_algo_status, WCC_VALVE_IN_OVERRIDE);
        } else {
            Wcc_valve_regulate(rk);
            const int32_t old = Get(rfcd_algo_status);
            int32_t s = old;
            // Statuses from WCC_FLOW_CHECK_DELAY to WCC_HIGH_TEMP, 6 to 10, come from the pumps or
            // the full-open override and take precedence. Only outside that range is the status
            // derived from the valve's position and error.
            if (old < WCC_FLOW_CHECK_DELAY || old > WCC_HIGH_TEMP) {
                if (old == WCC_NOT_CONFIGURED || old == WCC_PUMP_OVERRIDE || old == WCC_VALVE_IN_OVERRIDE) {
                    s = WCC_MAINTAINING;
                } else {
                    const float out = Db_getfval(anlg_raw_value, BPINDEX, int(valve));
                    const float error = wcc_state[rk - 1].valve.error;
                    // The end positions are tested before the error, so a valve already at 100
                    // shows WCC_AT_MAX even with an error of 0.5. Between the ends, 0.5 shows
                    // WCC_INCREASING and 0.1 shows WCC_MAINTAINING.
                    if (out == 0.0f)
                        s = WCC_AT_MIN;
                    else if (out == 100.0f)
                        s = WCC_AT_MAX;
                    else if (error > MOVING_ERROR)
                        s = WCC_INCREASING;
                    else if (error < -MOVING_ERROR)
                        s = WCC_DECREASING;
                    else
                        s = WCC_MAINTAINING;
                }
            }
            if (s != old) Put(rfcd_algo_status, s);
        }
    }
    Wcc_valve_value(rk);
}

void Wcc_valve_regulate(uint8_t rk)
{
    if (!Rack_ok(rk)) return;
    const Dim_entry rack_entry(DIM_RK, rk);
    wcc_rack_state& w = wcc_state[rk - 1];
    trend_reg& g = w.valve;
    float limit = 0;
    float band = 0;
    int32_t override_status = 0;
    if (Get(rfcd_wcc_ctrl_snsr_type) == 0) {
        g.setpoint = Getf(rfcd_target_dsch_psi_sp);
        // Pressure is rounded to a tenth before it is regulated and compared with the limit:
        // 187.26 becomes 187.3.
        g.measurement = std::round(Sensor_or_nan(rfcd_dsch_psi) * 10.0f) / 10.0f;
        limit = Getf(rfcd_high_pressure_sp);
        band = Getf(rfcd_high_pressure_deadb);
        override_status = WCC_HIGH_PRESSURE;
    } else {
        g.setpoint = Getf(rfcd_target_temp);
        g.measurement = Sensor_or_nan(rfcd_cond_temp);
        limit = Getf(rfcd_wcc_ovrd_temp);
        band = Getf(rfcd_wcc_ovrd_temp_deadb);
        override_status = WCC_HIGH_TEMP;
    }
    // The last index picks the tuning set: 1 is the valve, and Wcc_tower_fan uses 2 for the drive.
    g.gain = Db_getfval(rfcd_wcc_p_gain, int(rk), 1);
    g.integral_time = Db_getfval(rfcd_wcc_i_period, int(rk), 1);
    g.trend_gain = Db_getfval(rfcd_wcc_d_gain, int(rk), 1);
    g.trend_decay = Db_getfval(rfcd_wcc_d_persist_adj, int(rk), 1);
    g.output_min = 0.0f;
    g.output_max = 100.0f;
    Run_trend_regulator(&g, 0);
    g.last_second = Db_getval(syst_current_on_sec);

    // The latch has hysteresis. With a limit of 250 and a band of 10 it sets at 250, holds at 245
    // and clears at 240, so the valve does not swing between full open and regulation around the
    // limit.
    if (g.measurement >= limit)
        w.override_latch = 1;
    else if (g.measurement <= limit - band)
        w.override_latch = 0;

    const uint8_t valve = Analog_point(rfcd_wcc_temp_valve);
    if (valve == 0) return;
    const int32_t status = Get(rfcd_algo_status);
    // The regulator has run even while latched, but its output reaches the valve only with the
    // latch clear. Within Wcc_step, Wcc_pumps has already replaced last pass's status, so a
    // latched valve gets 100 and the override status again on each pass.
    if (w.override_latch == 0) {
        if (status == override_status)
            Put(rfcd_algo_status, WCC_MAINTAINING);
        else
            Gl_putfval(g.output, anlg_raw_value, BPINDEX, int(valve));
    } else if (status != override_status) {
        Gl_putfval(100.0f, anlg_raw_value, BPINDEX, int(valve));
        Put(rfcd_algo_status, override_status);
    }
}

void Wcc_valve_value(uint8_t rk)
{
    if (!Rack_ok(rk)) return;
    const Dim_entry rack_entry(DIM_RK, rk);
    const uint8_t valve = Analog_point(rfcd_wcc_temp_valve);
    if (valve == 0) return;
    // Override status 2 supplies a value of its own, which replaces the raw value before the copy
    // below, so that raw and current agree.
    if (Db_getval(anlg_override_status, BPINDEX, int(valve)) == 2) {
        Gl_putfval(float(Db_getval(anlg_override_value, BPINDEX, int(valve))), anlg_raw_value, BPINDEX,
                   int(valve));
        Put(rfcd_algo_status, WCC_VALVE_IN_OVERRIDE);
    }
    Gl_putfval(Db_getfval(anlg_raw_value, BPINDEX, int(valve)), anlg_current_value, BPINDEX, int(valve));
}

// Works in a fixed order: find the usable pumps, judge the flow, alternate or advance the switch
// state, then drive the relays. A return of 0 comes before any relay is written and tells Wcc_step
// to reset the valve regulator; 1 means that the pumps were driven and the status was written.
int Wcc_pumps(uint8_t rk)
{
    if (!Rack_ok(rk)) return 0;
    const Dim_entry rack_entry(DIM_RK, rk);
    if (Get(rfcd_wcc_ctrl_water_supply) == 0) return 0;
    wcc_rack_state& w = wcc_state[rk - 1];
    if (w.current_pump != 1 && w.current_pump != 2) w.current_pump = 1;
    // Pump 2 takes part only while rfcd_wcc_use_alt_pumps is set; otherwise it counts as not
    // present.
    const int pumps = Get(rfcd_wcc_use_alt_pumps) != 0 ? 2 : 1;
    bool present[2] = {false, false};
    bool held[2] = {false, false};
    uint8_t held_value[2] = {0, 0};
    for (int p = 1; p <= pumps; ++p) {
        const Dim_entry pump(DIM_PP, p);
        present[p - 1] = Configured(rfcd_wcc_pump_ctrl);
        if (!present[p - 1]) {
            Put(rfcd_wcc_pump_status, WCC_OFF);
        } else if (Override(rfcd_wcc_pump_ctrl) != 0) {
            held[p - 1] = true;
            held_value[p - 1] = Relay_state(rfcd_wcc_pump_ctrl);
            Put(rfcd_wcc_pump_status, held_value[p - 1] != 0 ? WCC_MANUAL_ON : WCC_MANUAL_OFF);
        }
    }
    const int count = int(present[0]) + int(present[1]);
    if (count == 0) {
        Put(rfcd_algo_status, WCC_NOT_CONFIGURED);
        return 0;
    }
    // Stays true only when each present pump is held off by an override; one that is free or held
    // on is enough to go on.
    bool all_held_off = true;
    for (int i = 0; i < 2; ++i)
        if (present[i] && !(held[i] && held_value[i] == 0)) all_held_off = false;
    if (all_held_off) {
        Put(rfcd_algo_status, WCC_PUMP_OVERRIDE);
        return 0;
    }

    uint8_t state = uint8_t(std::clamp<int32_t>(Get(rfcd_wcc_pump_switch_state), 0, NO_FLOW_ON_EITHER));
    // With one pump there is nothing to switch to. The state must go back to 0, or the choice of
    // the running pump below would pick the missing one. The failed pump's alarm is reported with
    // 1 at the same time.
    if (count == 1) {
        w.current_pump = present[0] ? 1 : 2;
        if (state != 0) {
            state = 0;
            Put(rfcd_wcc_pump_switch_state, 0);
            if (w.failed_pump != 0) {
                Report_alarm(ALARM_WATER_PUMP_FAIL, rk, w.failed_pump, 0, 1);
                w.failed_pump = 0;
            }
        }
    }

    bool flow = true;
    if (Configured(rfcd_wcc_water_flow)) {
        flow = On(rfcd_wcc_water_flow);
    } else {
        // Without a flow input the flow is taken as present and there is nothing to wait for, so
        // the pumps are not switched for lost flow.
        w.flow_wait = 0;
    }
    int32_t status = WCC_MAINTAINING;
    if (w.flow_wait == 0) {
        Report_alarm(ALARM_NO_WATER_FLOW, rk, 0, 0, flow ? 1 : 0);
        if (!flow) status = state == NO_FLOW_ON_EITHER ? WCC_PUMP_SWITCH_NO_FLOW : WCC_PUMP_ON_NO_FLOW;
    } else {
        // With 2 passes left, this pass leaves 1 and the next leaves 0. That next pass still shows
        // WCC_FLOW_CHECK_DELAY, but the switch logic below already judges the flow in it.
        --w.flow_wait;
        status = WCC_FLOW_CHECK_DELAY;
    }

    const bool both = count == 2;
    bool alternated = false;
    if (both && Get(rfcd_wcc_use_alt_pumps) != 0 && state == 0) {
        const int32_t day_sec = Db_getval(syst_current_day_sec);
        // At least 1, so that the modulo below cannot divide by zero.
        const int32_t interval = std::max<int32_t>(Get(rfcd_wcc_alt_pump_interval), 1);
        const uint32_t hours = uint32_t(Db_getval(syst_current_tot_sec)) / 3600u;
        // Swaps on a whole hour of the day when the total hours divide by the interval: with an
        // interval of 6, hour 480 swaps and hour 481 does not. A rack that has switched for lost
        // flow does not alternate.
        if (day_sec % 3600 == 0 && hours % uint32_t(interval) == 0) {
            w.current_pump = uint8_t(3 - w.current_pump);
            alternated = true;
        }
    }
    // A pump in override cannot be switched, and just after an alternation the flow reading still
    // belongs to the previous pump, so the state stands still in both cases.
    if (both && !held[0] && !held[1] && !alternated && w.flow_wait == 0) {
        if (!flow) {
            if (state == 0)
                state = SWITCHED_FOR_NO_FLOW;
            else if (state == SWITCHED_FOR_NO_FLOW)
                state = NO_FLOW_ON_EITHER;
        } else if (state == SWITCHED_FOR_NO_FLOW) {
            state = FIRST_PUMP_FAILED;
            // current_pump still names the pump that lost the flow, because states 1 to 3 run the
            // other one without changing it.
            w.failed_pump = w.current_pump;
            Report_alarm(ALARM_WATER_PUMP_FAIL, rk, w.current_pump, 0, 0);
        }
        // Stored before the outputs are written, as Wcc_pump_output reads this point to show the
        // locked statuses.
        if (state != Get(rfcd_wcc_pump_switch_state)) Put(rfcd_wcc_pump_switch_state, state);
    }

    // 3 minus the number gives the other pump: 1 becomes 2 and 2 becomes 1.
    const uint8_t running = state == 0 ? w.current_pump : uint8_t(3 - w.current_pump);
    bool changed = false;
    for (int p = 1; p <= 2; ++p) {
        if (!present[p - 1]) continue;
        wcc_pump_rec& rec = w.pump[p - 1];
        rec.request = held[p - 1] ? held_value[p - 1] : uint8_t(p == running ? 1 : 0);
        Wcc_pump_output(rk, uint8_t(p), &rec);
        changed = changed || rec.changed != 0;
    }
    // A changed relay restarts the wait, so a pump that has just started gets the full delay
    // before its flow is judged.
    if (changed) w.flow_wait = uint8_t(std::clamp<int32_t>(Get(rfcd_wcc_pump_flow_chk_dly), 0, 255));
    if (Get(rfcd_algo_status) != status) Put(rfcd_algo_status, status);
    return 1;
}

// Writes one pump's request to its relay and follows the proof with a countdown in rec, which must
// therefore be the same record on each pass. An override skips the proof check and shows a manual
// status.
void Wcc_pump_output(uint8_t rk, uint8_t pump, wcc_pump_rec* rec)
{
    if (!Rack_ok(rk) || pump < 1 || pump > 2 || rec == nullptr) return;
    const Dim_entry rack_entry(DIM_RK, rk);
    const Dim_entry pump_entry(DIM_PP, pump);
    const bool on = rec->request != 0;
    int32_t status = WCC_OFF;
    if (Override(rfcd_wcc_pump_ctrl) != 0) {
        Write_forced(rfcd_wcc_pump_ctrl, rec->request);
        status = on ? WCC_MANUAL_ON : WCC_MANUAL_OFF;
    } else {
        // Must be read before the relay is written, since afterwards relay and request would agree
        // and no change would be seen.
        rec->changed = Relay_state(rfcd_wcc_pump_ctrl) != rec->request ? 1 : 0;
        Write_forced(rfcd_wcc_pump_ctrl, rec->request);
        const int32_t settled = on ? WCC_ON : WCC_OFF;
        const int32_t verifying = on ? WCC_ON_VERIFYING : WCC_OFF_VERIFYING;
        if (!Configured(rfcd_wcc_pump_ctrl_proof)) {
            status = settled;
            rec->verify = 0;
        } else {
            rec->proof = Relay_state(rfcd_wcc_pump_ctrl_proof);
            const bool proved = rec->proof == rec->request;
            if (rec->changed != 0) {
                // With 20 passes set here, the next 20 without proof count down to 0, and the 21st
                // reports no response with the alarm. A proof that arrives earlier ends the wait
                // at once.
                rec->verify = WCC_VERIFY_PASSES;
                status = verifying;
            } else if (rec->verify == 0) {
                status = proved ? settled : (on ? WCC_ON_NO_RESPONSE : WCC_OFF_NO_RESPONSE);
                Report_alarm(ALARM_WATER_PUMP_FAIL, rk, pump, 0, proved ? 1 : 0);
            } else if (proved) {
                status = settled;
                rec->verify = 0;
            } else {
                --rec->verify;
                status = verifying;
            }
        }
    }
    // Once the switch has settled on the second pump, both pumps show a locked status in place of
    // the one worked out above, manual ones included.
    if (Get(rfcd_wcc_pump_switch_state) == FIRST_PUMP_FAILED) status = on ? WCC_LOCKED_ON : WCC_LOCKED_OFF;
    rec->status = uint8_t(status);
    Put(rfcd_wcc_pump_status, status);
}

void Wcc_tower_fan(uint8_t rk)
{
    if (!Rack_ok(rk)) return;
    Select(rk);
    if (Get(rfcd_wcc_ctrl_cooling_tower) == 0 || !Configured(rfcd_wcc_tower_fan)) return;
    float sump = 0;
    // Without a sump reading the fan relay, drive and status stay as they are.
    if (!Sensor(rfcd_wcc_tower_sump_temp, &sump)) return;
    wcc_rack_state& w = wcc_state[rk - 1];
    // The relay itself remembers the demand. With cut-in at 80 and cut-out at 75, a sump at 78
    // keeps a running fan on and a stopped one off.
    uint8_t demand = Relay_state(rfcd_wcc_tower_fan);
    if (sump > Getf(rfcd_wcc_tower_fan_ci_sp))
        demand = 1;
    else if (sump < Getf(rfcd_wcc_tower_fan_co_sp))
        demand = 0;

    const int32_t control = Get(rfcd_wcc_tower_fan_control);
    if (control == TOWER_FIXED_SPEED) {
        int32_t status = 0;
        if (Override(rfcd_wcc_tower_fan) == 2) {
            status = demand != 0 ? WCC_MANUAL_ON : WCC_MANUAL_OFF;
        } else {
            Put_value(rfcd_wcc_tower_fan, demand);
            status = Verify_relay(rfcd_wcc_tower_fan_proof, demand, &w.fan_last, &w.fan_verify,
                                  ALARM_TOWER_FAN_FAIL);
        }
        Put(rfcd_wcc_tower_fan_status, status);
        return;
    }

    // The relay follows the demand as well, so that the demand keeps its hysteresis.
    Put_value_unless_overridden(rfcd_wcc_tower_fan, demand);
    Put(rfcd_inv_run_stat, demand);
    if (Configured(rfcd_inv_run)) Put_value_unless_overridden(rfcd_inv_run, demand);
    Cond_inverter_supervision();
    trend_reg& t = w.tower;
    // While the fan is off the regulator is not run; its output and trend are cleared so that no
    // old speed or trend carries over to the next start.
    if (demand == 0) {
        t.output = 0.0f;
        t.trend = 0.0f;
    } else {
        t.measurement = sump;
        t.setpoint = Getf(rfcd_wcc_tower_fan_ci_sp);
        t.gain = Db_getfval(rfcd_wcc_p_gain, int(rk), 2);
        t.integral_time = Db_getfval(rfcd_wcc_i_period, int(rk), 2);
        t.trend_gain = Db_getfval(rfcd_wcc_d_gain, int(rk), 2);
        t.trend_decay = Db_getfval(rfcd_wcc_d_persist_adj, int(rk), 2);
        t.output_min = Getf(rfcd_min_speed);
        t.output_max = Getf(rfcd_max_speed);
        Run_trend_regulator(&t, 0);
    }
    t.last_second = Db_getval(syst_current_on_sec);
    // Read after Cond_inverter_supervision, so that a status put there in this pass decides the
    // speed. While resetting, the speed is only taken to 0 when there is no demand; the bypass
    // range forces 0; otherwise the demand becomes the status and the regulator sets the speed.
    const int32_t inv_status = Get(rfcd_inv_status);
    if (inv_status == INV_STATUS_RESETTING) {
        if (demand == 0) Put_drive_speed(0.0f);
    } else if (inv_status >= INV_STATUS_BYPASS_FAULT && inv_status <= INV_STATUS_BYPASS_PRESSURE) {
        Put_drive_speed(0.0f);
    } else {
        Put(rfcd_inv_status, demand);
        Put_drive_speed(t.output);
    }
    Put(rfcd_wcc_tower_fan_status, demand != 0 ? WCC_ON : WCC_OFF);
}

void Wcc_tower_spray(uint8_t rk)
{
    if (!Rack_ok(rk)) return;
    const Dim_entry rack_entry(DIM_RK, rk);
    if (Get(rfcd_wcc_ctrl_tower_spray) == 0 || !Configured(rfcd_wcc_tower_spray)) return;
    float outside = 0;
    if (!Sensor(glob_outside_air_temp, &outside)) return;
    wcc_rack_state& w = wcc_state[rk - 1];
    int32_t status = 0;
    if (Override(rfcd_wcc_tower_spray) == 2) {
        status = On(rfcd_wcc_tower_spray) ? WCC_MANUAL_ON : WCC_MANUAL_OFF;
    } else {
        // Same hysteresis as the tower fan, on the outside temperature: between cut-out and cut-in
        // the spray keeps its relay state.
        uint8_t demand = Relay_state(rfcd_wcc_tower_spray);
        if (outside > Getf(rfcd_wcc_tower_spray_ci_sp))
            demand = 1;
        else if (outside < Getf(rfcd_wcc_tower_spray_co_sp))
            demand = 0;
        Put_value(rfcd_wcc_tower_spray, demand);
        status = Verify_relay(rfcd_wcc_tower_spray_proof, demand, &w.spray_last, &w.spray_verify,
                              ALARM_TOWER_SPRAY_FAIL);
    }
    Put(rfcd_wcc_tower_spray_status, status);
}
