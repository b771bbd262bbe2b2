// Evaporative and two-speed condensers: the decision half (demands and condenser status) and
// the output half (sump valves, fans, lead pump with proof and water flow, louver).
#include "refrigeration/evap_condenser.h"

#include <algorithm>
#include <cmath>

#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "alarms/alarms.h"
#include "kernel/countdown.h"
#include "refrigeration/alarm_override.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/cond_inverter.h"
#include "refrigeration/cond_targets.h"
#include "refrigeration/condenser.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/refr_walk.h"
#include "control/schedules.h"

using namespace comp_points;

// Demand flags live here between steps, indexed by rack - 1. The decision half sets them and the
// output half reads them; keeping them is what lets a value between cut-out and cut-in leave a
// demand as it was.
uint8_t louver_on[5];
uint8_t pump_on[5];
uint8_t fan_on1[5];
uint8_t fan_on2[5];
// 0-based, whereas DIM_PP and Pump_countdown count pumps from 1, so the lead pump's number is
// lead_pump + 1.
uint8_t lead_pump[5];
uint8_t rotated_pumps[5];
uint8_t pump_switched_on_no_proof[5];
// Counts decision steps, not seconds, since the lead was last switched for a missing proof.
uint16_t time_to_retry[10];
uint8_t freeze_protection[5];
// Remembers that loss of flow has already caused one pump switch, so a lasting loss does not swap
// the pumps again at every check.
uint8_t no_water_flow_alarm[5];

namespace {

constexpr int ALARM_FAN_FAIL = 42;
constexpr int ALARM_WATER_PUMP_FAIL = 46;
constexpr int ALARM_NO_WATER_FLOW = 47;
constexpr int32_t FANS_MULTI = 1;
// Seconds of the day within which the daily pump rotation is done, and after which it is
// armed again for the next day.
constexpr int32_t ROTATION_WINDOW_SECONDS = 10;
// 86350 is 23:59:10, fifty seconds before midnight. At least one step must fall after it to arm
// the next rotation, and one within the first ten seconds of the day to carry it out.
constexpr int32_t ROTATION_REARM_SECOND = 86350;

// R() indexes the rack tables without a check of its own, so each public function tests this
// first.
bool Rack_ok() { return rack >= 1 && rack <= REFR_MAX_RACKS; }
int R() { return rack - 1; }

bool Louver_present() { return Get(rfcd_evap_louver_cntl_enabl) != 0; }
// The clamp keeps pump numbers within the two countdown slots per rack, whatever the database
// holds.
int Pump_count() { return std::clamp<int32_t>(Get(rfcd_evap_num_of_pumps), 0, REFR_MAX_EVAP_PUMPS); }
bool Two_speed() { return Get(rfcd_fan_style) == COND_FANS_TWO_SPEED; }
bool Two_motors() { return Get(rfcd_evap_fan_motor_cnt) == 2; }

uint16_t* Rack_countdown(int slot) { return &refr_cd.rack[R()][slot]; }
uint16_t* Pump_countdown(int p) { return &refr_cd.evap_pump[R()][p - 1]; }

// Reads the output point rather than the demand, so it shows what the last step really left on;
// the speed-change pauses depend on that difference.
bool Fan_relay_on(int f)
{
    const Dim_entry fan(DIM_FN, f);
    return On(rfcd_fan_outp);
}

// Only reports of a failure (value 0) go through here. Reports with value 1 call Report_alarm
// directly, so a suspension does not hold those back.
void Report_unless_suspended(int type, int i1, double value)
{
    if (!Rack_suspension_running(rack)) Report_alarm(type, rack, uint8_t(i1), 0, value);
}

// The high-pressure override of the demands: true while it acts.
bool High_pressure_demands()
{
    float p = 0;
    // Without a reading the override does not act, and a delay already counting is left as it is.
    if (!Sensor(Cond_control_pressure_ref(), &p)) return false;
    const float point = Getf(rfcd_high_pressure_sp);
    uint16_t* delay = Rack_countdown(RACK_CD_HIGH_PRESSURE);
    // At exactly the set point the delay is neither started nor stopped; only a pressure below it
    // cancels the delay, so the next excess has to last the whole time again.
    if (p > point &&
        Timer16_start_expired(delay, uint16_t(std::max<int32_t>(Get(rfcd_high_press_delay), 0)))) {
        pending_cond_status = COND_HIGH_PRESSURE;
        // Stored at once because Evap_outputs and Evap_pump_output choose their high-pressure
        // branch from this point, and the multi-fan path has no later write of the pending status.
        Put(rfcd_algo_status, COND_HIGH_PRESSURE);
        if (Louver_present()) louver_on[R()] = 1;
        if (Pump_count() > 0) pump_on[R()] = 1;
        return true;
    }
    if (p < point) Timer16_stop(delay);
    return false;
}

// The phase-loss input of the rack (or of its first suction group) is on while the shutdown
// on phase loss is enabled.
bool Phase_lost()
{
    if (Get(refr_mntr_phloss_enabl) == 0 || Get(refr_shut_on_phloss_enabl) == 0) return false;
    if (Get(refr_phloss_by_suction) == 0) return On(rfrk_phloss);
    uint8_t groups[5];
    // A rack without suction groups has no input to look at and counts as having no phase loss.
    if (Refr_walk_groups(rack, groups) == 0) return false;
    const Dim_entry group(DIM_SG, groups[0]);
    return On(rfsg_phloss);
}

// The switching rule of one demand: on above the cut-in, off below the cut-out; the condenser
// status tells which way it went.
void Switch_demand(uint8_t* demand, float value, float cut_in, float cut_out)
{
    // With cut-in 200 and cut-out 180, a value of 190 changes nothing. A NAN value fails both
    // comparisons, so the demand also holds when there is no reading.
    if (value > cut_in && *demand == 0) {
        pending_cond_status = COND_INCREASING;
        *demand = 1;
    } else if (value < cut_out && *demand != 0) {
        pending_cond_status = COND_DECREASING;
        *demand = 0;
    }
}

// The fan demands of the Cut In/Out method for a two-speed fan, with the pauses between speeds.
void Two_speed_demands(float v)
{
    const int r = R();
    // Kept so that a pause can take back the increasing or decreasing status set below when the
    // speed change is not carried out yet.
    const int32_t before = pending_cond_status;
    const bool one_motor = !Two_motors();
    // The test against the cut-in matters when the cut-out is set above it. With cut-in 200 and
    // cut-out 210, a value of 205 keeps the fan on; without the test it would go off and on again
    // at alternate steps.
    if (v <= fan_cut_in[1] && v < fan_cut_out[1] && fan_on1[r] != 0) {
        pending_cond_status = COND_DECREASING;
        fan_on1[r] = 0;
    } else if (v > fan_cut_in[1] && fan_on1[r] == 0 && (one_motor || fan_on2[r] == 0)) {
        pending_cond_status = COND_INCREASING;
        fan_on1[r] = 1;
    }
    // With two motors the low speed follows a step later: at this step the test above still saw
    // fan_on2 set, so fan_on1 can come on at the next step at the earliest.
    if (v <= fan_cut_in[2] && v < fan_cut_out[2] && fan_on2[r] != 0) {
        pending_cond_status = COND_DECREASING;
        fan_on2[r] = 0;
    } else if (v > fan_cut_in[2] && fan_on2[r] == 0) {
        pending_cond_status = COND_INCREASING;
        fan_on2[r] = 1;
    }

    const bool high_relay = Fan_relay_on(2);
    uint16_t* to_high = Rack_countdown(RACK_CD_FAN_TO_HIGH);
    uint16_t* to_low = Rack_countdown(RACK_CD_FAN_TO_LOW);
    const int32_t high_pause = Get(rfcd_evap_fan_to_hi_delay);
    const int32_t low_pause = Get(rfcd_evap_fan_to_lo_delay);
    // While the pause runs both demands are cleared, so the low speed rests too. The next step
    // sets fan_on2 again if the value is still above its cut-in, and this test is repeated until
    // the pause has run out.
    if (high_pause != 0 && !high_relay && fan_on2[r] != 0) {
        if (Timer16_start_expired(to_high, uint16_t(high_pause))) {
            Timer16_stop(to_high);
        } else {
            pending_cond_status = before;
            fan_on1[r] = fan_on2[r] = 0;
        }
    }
    if (low_pause != 0) {
        // Applies at the step where the high speed is dropped while its relay is still on from the
        // last step. Clearing both demands releases the relay, and the following steps continue in
        // the branch below.
        if (high_relay && fan_on2[r] == 0) {
            if (Timer16_start_expired(to_low, uint16_t(low_pause))) {
                Timer16_stop(to_low);
            } else {
                pending_cond_status = before;
                fan_on1[r] = fan_on2[r] = 0;
            }
        } else if (!high_relay && *to_low != TIMER16_STOPPED) {
            // Still pausing after the high speed stopped; a pause that has run out ends here.
            if (*to_low == 0) {
                Timer16_stop(to_low);
            } else {
                pending_cond_status = before;
                fan_on1[r] = 0;
            }
        }
    }
    // Separate motors must not run together, so the high-speed demand takes the low-speed one
    // away. A single motor keeps both demands.
    if (!one_motor && fan_on2[r] != 0) fan_on1[r] = 0;
    // Below the low-speed cut-out no speed change is awaited; stopping both countdowns gives the
    // next change its full pause.
    if (v < fan_cut_out[1]) {
        Timer16_stop(to_high);
        Timer16_stop(to_low);
    }
}

void Fan_demands()
{
    const int r = R();
    const float v = cond_control_value;
    if (Get(rfcd_cntl_mthd) == COND_METHOD_TARGET) {
        // With the target method the regulator has already chosen the number of stages; here only
        // whether there is one at all counts.
        fan_on1[r] = rack_regulator[r].stages > 0 ? 1 : 0;
    } else if (Two_speed()) {
        Two_speed_demands(v);
    } else {
        Switch_demand(&fan_on1[r], v, fan_cut_in[1], fan_cut_out[1]);
    }
}

// The proof of a relay with an input: 0 when not configured or off, else 2 ("No Response").
int32_t Off_status_by_proof(uint16_t input_ref)
{
    return Configured(input_ref) && On(input_ref) ? 2 : 0;
}

// The run status is stored even where no run output is configured or that output is overridden.
void Write_inverter_run(uint8_t value)
{
    Put(rfcd_inv_run_stat, value);
    if (Configured(rfcd_inv_run)) Put_value_unless_overridden(rfcd_inv_run, value);
}

// The percentage is recorded for both inverter types, but only INV_VO has an analog output to
// drive.
void Inverter_speed(int32_t type, float pct)
{
    Putf(rfcd_inv_pct, pct);
    if (type == INV_VO) Put_analog_unless_overridden(rfcd_inv, pct);
}

float Sump_level()
{
    // NAN makes every comparison with a set point false: if no level is stored, the fill valve
    // stays closed and the pump is not stopped for an empty sump.
    float level = NAN;
    Sensor(rfcd_anlg_evap_sump_lvl, &level);
    return level;
}

// Step 5 of the pump output with the relay on: the proof, then the water flow. Returns the
// pump's status.
int32_t Running_pump_status(int p, int32_t status)
{
    const int r = R();
    // Any other status passes through PUMP_TURNING_ON_VFY first, so proof and flow are checked one
    // step after the relay came on at the earliest. A pump left at no response or no flow takes
    // the same way round before it is checked again.
    if (status != PUMP_ON && status != PUMP_TURNING_ON_VFY) return PUMP_TURNING_ON_VFY;
    if (!Configured(rfcd_evap_pump_inp)) {
        pump_switched_on_no_proof[r] = 0;
        status = PUMP_ON;
        Report_alarm(ALARM_WATER_PUMP_FAIL, rack, uint8_t(p), 0, 1);
    } else {
        const bool proof = On(rfcd_evap_pump_inp);
        const bool waited = Timer16_start_expired(Pump_countdown(p), EVAP_PUMP_PROOF_SECONDS);
        // A proof that arrives early ends the wait; only a missing one has to sit out the whole
        // proof time.
        if (!waited && !proof) return status;
        if (!proof) {
            Report_unless_suspended(ALARM_WATER_PUMP_FAIL, p, 0);
            // The other pump takes over, and the flag set next makes Evap_louver_pump_decide
            // switch back after a number of steps unless a proof clears it before then.
            Evap_switch_pump();
            pump_switched_on_no_proof[r] = 1;
            time_to_retry[r] = 0;
            return PUMP_ON_NO_RESPONSE;
        }
        pump_switched_on_no_proof[r] = 0;
        status = PUMP_ON;
        Report_alarm(ALARM_WATER_PUMP_FAIL, rack, uint8_t(p), 0, 1);
    }
    if (Get(rfcd_evap_water_flow_mntr) == 0) {
        Report_alarm(ALARM_NO_WATER_FLOW, rack, 0, 0, 1);
        no_water_flow_alarm[r] = 0;
    } else if (!On(rfcd_digi_evap_flow)) {
        status = PUMP_ON_NO_FLOW;
        Report_unless_suspended(ALARM_NO_WATER_FLOW, 0, 0);
        if (no_water_flow_alarm[r] == 0) {
            no_water_flow_alarm[r] = 1;
            Evap_switch_pump();
        }
    } else {
        Report_alarm(ALARM_NO_WATER_FLOW, rack, 0, 0, 1);
        no_water_flow_alarm[r] = 0;
    }
    return status;
}

}  // namespace

// Decisions come before outputs because the outputs read the demand flags and the stored condenser
// status. Multi-fan condensers take a separate path, where CondenserFanControl handles the fans.
void Evap_condenser_step()
{
    if (!Rack_ok()) return;
    if (Get(rfcd_fan_style) == FANS_MULTI) {
        Evap_multi_fan_step();
        return;
    }
    number_of_fan_stages = Cond_fan_stages();
    fan_stage = 1;
    dims.index[DIM_FN] = 1;
    Evap_decide();
    Evap_outputs();
}

void Evap_multi_fan_step()
{
    if (!Rack_ok()) return;
    const int r = R();
    CondenserFanControl();
    Evap_louver_pump_decide();
    // The result is not needed: Evap_outputs leaves out the fan relays for this fan style, so only
    // the louver, the pump and the status are forced. The phase-loss test follows so that it
    // overrides them.
    High_pressure_demands();
    if (Phase_lost()) {
        pending_cond_status = COND_SHUTDOWN_ON_ERROR;
        Put(rfcd_algo_status, COND_SHUTDOWN_ON_ERROR);
        louver_on[r] = 0;
        pump_on[r] = 0;
    }
    Evap_outputs();
}

void Evap_decide()
{
    if (!Rack_ok()) return;
    const int r = R();
    pending_cond_status = COND_MAINTAINING;
    Cond_targets();
    // Runs before the high-pressure check, which may then force louver and pump on over their
    // normal switching.
    Evap_louver_pump_decide();
    if (High_pressure_demands()) {
        fan_on1[r] = fan_on2[r] = 1;
        // With two motors only the high-speed relay may be on.
        if (Two_speed() && Two_motors()) fan_on1[r] = 0;
    } else {
        Fan_demands();
    }
    if (Phase_lost()) {
        pending_cond_status = COND_SHUTDOWN_ON_ERROR;
        Put(rfcd_algo_status, COND_SHUTDOWN_ON_ERROR);
        louver_on[r] = pump_on[r] = fan_on1[r] = fan_on2[r] = 0;
    }
    // During a speed-change pause all demands can be zero although cooling is still wanted, so a
    // running pause keeps the status from becoming satisfied.
    if (pending_cond_status == COND_MAINTAINING && louver_on[r] == 0 && pump_on[r] == 0 &&
        fan_on1[r] == 0 && fan_on2[r] == 0 && !Timer16_running(Rack_countdown(RACK_CD_FAN_TO_LOW)) &&
        !Timer16_running(Rack_countdown(RACK_CD_FAN_TO_HIGH)))
        pending_cond_status = COND_SATISFIED;
    Put(rfcd_algo_status, pending_cond_status);
}

void Evap_louver_pump_decide()
{
    if (!Rack_ok()) return;
    const int r = R();
    const int32_t type = Get(rfcd_cntl_sensor_type);
    const bool pressure = type == COND_SENSOR_DISCH_PRESS || type == COND_SENSOR_DROPLEG_PRESS;
    float value = cond_control_value;
    if (pressure) {
        value = NAN;
        Sensor(type == COND_SENSOR_DISCH_PRESS ? rfcd_dsch_psi : rfcd_dleg_psi, &value);
    }

    if (Get(rfcd_evap_daily_rotation_enabl) != 0) {
        const int32_t second = Db_getval(syst_current_day_sec);
        // The flag limits the rotation to once a day, even when several steps fall within the ten
        // seconds.
        if (rotated_pumps[r] == 0 && second < ROTATION_WINDOW_SECONDS) {
            rotated_pumps[r] = 1;
            Evap_switch_pump();
        } else if (rotated_pumps[r] != 0 && second > ROTATION_REARM_SECOND) {
            rotated_pumps[r] = 0;
        }
    }

    if (pump_switched_on_no_proof[r] != 0) {
        ++time_to_retry[r];
        // With an interval value of 6 the switch back comes at the 601st step. A proof seen
        // earlier clears the flag and leaves the present pump in the lead.
        if (time_to_retry[r] > Db_getval(syst_cond_algo_interval) * 100) {
            time_to_retry[r] = 0;
            Evap_switch_pump();
            pump_switched_on_no_proof[r] = 0;
        }
    }

    if (Louver_present())
        Switch_demand(&louver_on[r], value,
                      Getf(pressure ? rfcd_evap_louver_ci_sp : rfcd_evap_dleg_louver_ci_sp),
                      Getf(pressure ? rfcd_evap_louver_co_sp : rfcd_evap_dleg_louver_co_sp));
    if (Pump_count() > 0)
        Switch_demand(&pump_on[r], value,
                      Getf(pressure ? rfcd_evap_pump_ci_sp : rfcd_evap_dleg_pump_ci_sp),
                      Getf(pressure ? rfcd_evap_pump_co_sp : rfcd_evap_dleg_pump_co_sp));

    float outside = 0;
    if (Get(rfcd_evap_freeze_protect) != 0 && Sensor(glob_outside_air_temp, &outside)) {
        // With cut-in 35 and cut-out 40, an outside temperature of 37 keeps the flag as it is. The
        // cut-in test comes last, so protection wins if the two set points overlap.
        if (freeze_protection[r] != 0 && outside > Getf(rfcd_evap_frzprot_co_sp)) freeze_protection[r] = 0;
        if (outside < Getf(rfcd_evap_frzprot_ci_sp)) freeze_protection[r] = 1;
    }
}

// Evap_pump_output drives the lead pump alone, so the old lead has to be switched off here or its
// relay would stay on. With a single pump nothing happens and it remains the lead.
void Evap_switch_pump()
{
    if (!Rack_ok() || Pump_count() <= 1) return;
    const int r = R();
    const int p = lead_pump[r] + 1;
    {
        const Dim_entry pump(DIM_PP, p);
        Put_value_unless_overridden(rfcd_evap_pump_outp, 0);
        Put(rfcd_evap_pump_status, PUMP_OFF);
    }
    // Stopped so that this pump gets its full proof time when it becomes the lead again.
    Timer16_stop(Pump_countdown(p));
    lead_pump[r] = uint8_t(1 - (lead_pump[r] != 0 ? 1 : 0));
}

void Evap_pumps_all(uint8_t value, int32_t status)
{
    if (!Rack_ok()) return;
    for (int p = 1; p <= Pump_count(); ++p) {
        const Dim_entry pump(DIM_PP, p);
        Put_value_unless_overridden(rfcd_evap_pump_outp, value);
        Put(rfcd_evap_pump_status, status);
    }
}

void Evap_outputs()
{
    if (!Rack_ok()) return;
    const bool dump_present = Get(rfcd_evap_dump_vlv_enabl) != 0;
    const bool fill_present = Get(rfcd_evap_fill_vlv_enabl) != 0;
    bool dump = false;
    if (dump_present) {
        // Freeze protection opens the dump valve ahead of the schedule; where it is not set to do
        // so, the schedule still decides.
        if (freeze_protection[R()] != 0 && Get(rfcd_evap_dump_frzprot_enabl) != 0) {
            dump = true;
        } else if (Get(rfcd_evap_dump_vlv_sched_enabl) != 0) {
            const Dim_entry sched(DIM_SCHED, 0);
            dump = Any_schedule_active(&dims, rfcd_evap_dump_vlv_num_scheds,
                                       rfcd_evap_dump_vlv_sched_start, rfcd_evap_dump_vlv_sched_stop,
                                       rfcd_evap_dump_vlv_sched_days, 0) != 0;
        }
    }
    if (dump) {
        Put_value_unless_overridden(rfcd_evap_dump_vlv, 1);
        // Fill and dump are never commanded open together; the dump valve has precedence.
        if (fill_present) Put_value_unless_overridden(rfcd_evap_fill_vlv, 0);
    } else {
        if (dump_present) Put_value_unless_overridden(rfcd_evap_dump_vlv, 0);
        if (fill_present) {
            // Without a level reading the sump is not filled.
            const float level = Sump_level();
            // The valve's own state provides the hysteresis. With top-off 40 and full 80, filling
            // starts below 40 and goes on at 60, but a closed valve stays closed at 60.
            const bool fill = level < Getf(rfcd_evap_sump_lvl_topoff_sp) ||
                              (On(rfcd_evap_fill_vlv) && level < Getf(rfcd_evap_sump_lvl_full_sp));
            Put_value_unless_overridden(rfcd_evap_fill_vlv, fill ? 1 : 0);
        }
    }

    // Comes before the fan outputs, which may still set the speed back to zero for a bypassed
    // inverter.
    if (Get(rfcd_algo_status) == COND_HIGH_PRESSURE) {
        const int32_t type = Get(rfcd_inv_cntl_type);
        if (type == INV_VO || type == INV_VFX) {
            Inverter_speed(type, Getf(rfcd_max_speed));
            Write_inverter_run(1);
        }
    }
    if (Get(rfcd_fan_style) != FANS_MULTI) Evap_fan_outputs();
    // The valves are settled by now, because the pump must stay off while the dump valve is open.
    Evap_pump_output();
    Evap_louver_output();
}

void Evap_fan_outputs()
{
    if (!Rack_ok()) return;
    const int r = R();
    const int32_t type = Get(rfcd_inv_cntl_type);
    if (type == INV_VO || type == INV_VFX) {
        const Dim_entry fan(DIM_FN, 1);
        if (Override(rfcd_fan_outp) == 0) Put_value(rfcd_fan_outp, fan_on1[r]);
        const int32_t inv_status = Get(rfcd_inv_status);
        const bool bypassed = inv_status >= 3 && inv_status <= 5;
        if (fan_on1[r] == 0) {
            Write_inverter_run(0);
            // Statuses 2 to 5 survive a stop; only the others return to 0. A 1 becomes 0, while a
            // 4 stays 4 and the inverter is still treated as bypassed at the next start.
            if (inv_status < 2 || inv_status > 5) Put(rfcd_inv_status, 0);
            Inverter_speed(type, 0.0f);
            Put(rfcd_fan_status, FAN_OFF);
        } else {
            Write_inverter_run(1);
            if (inv_status != 2) {
                if (bypassed)
                    Inverter_speed(type, 0.0f);
                else
                    Put(rfcd_inv_status, 1);
            }
            Put(rfcd_fan_status, FAN_ON);
        }
        return;
    }
    const int fans = std::clamp<int32_t>(Get(rfcd_num_of_fans), 0, REFR_MAX_FAN_PAIRS);
    for (int f = 1; f <= fans; ++f) {
        const Dim_entry fan(DIM_FN, f);
        if (Override(rfcd_fan_outp) != 0) {
            Put(rfcd_fan_status, On(rfcd_fan_outp) ? FAN_MANUAL_ON : FAN_MANUAL_OFF);
            continue;
        }
        // The first relay follows fan_on1 and every further one fan_on2.
        Put_value(rfcd_fan_outp, f == 1 ? fan_on1[r] : fan_on2[r]);
        const int32_t status = Get(rfcd_fan_status);
        int32_t next = status;
        if (!On(rfcd_fan_outp)) {
            // A change of the relay is stored first as a verify status and the proof is judged at
            // the next step, which gives the contact time to follow.
            next = (status == FAN_OFF || status == FAN_TURNING_OFF_VFY) ? Off_status_by_proof(rfcd_fan_inp)
                                                                      : FAN_TURNING_OFF_VFY;
        } else if (status == FAN_ON || status == FAN_TURNING_ON_VFY) {
            if (!Configured(rfcd_fan_inp)) {
                next = FAN_ON;
            } else if (!On(rfcd_fan_inp)) {
                next = FAN_ON_NO_RESPONSE;
                Report_unless_suspended(ALARM_FAN_FAIL, f, 0);
            } else {
                next = FAN_ON;
                Report_alarm(ALARM_FAN_FAIL, rack, uint8_t(f), 0, 1);
            }
        } else {
            next = FAN_TURNING_ON_VFY;
        }
        Put(rfcd_fan_status, next);
    }
}

void Evap_pump_output()
{
    if (!Rack_ok() || Pump_count() == 0) return;
    const int r = R();
    // Limits the lead to the pumps present: if the count drops from 2 to 1 while the second pump
    // leads, pump 1 is driven.
    const int p = std::min(lead_pump[r] + 1, Pump_count());
    const Dim_entry pump(DIM_PP, p);
    if (Override(rfcd_evap_pump_outp) != 0) {
        Put(rfcd_evap_pump_status, On(rfcd_evap_pump_outp) ? PUMP_MANUAL_ON : PUMP_MANUAL_OFF);
        return;
    }
    // From here the first reason that applies decides: shutdown, high pressure, freeze protection
    // or dumping, an empty sump, and only then the normal demand.
    const int32_t algo = Get(rfcd_algo_status);
    if (algo == COND_SHUTDOWN_ON_ERROR) {
        Put_value_unless_overridden(rfcd_evap_pump_outp, 0);
        Put(rfcd_evap_pump_status, PUMP_OFF);
        Timer16_stop(Pump_countdown(p));
        return;
    }
    if (algo == COND_HIGH_PRESSURE) {
        // Judged by the stored status, as the level is not read in this branch: a pump stopped for
        // a low sump stays off even under high pressure, so it is not run dry.
        if (Get(rfcd_evap_pump_status) == PUMP_OFF_ON_SUMP_LEVEL) {
            Evap_pumps_all(0, PUMP_OFF_ON_SUMP_LEVEL);
        } else if (!(Get(rfcd_evap_ovr_frzprot_hi_enabl) != 0 && freeze_protection[r] != 0)) {
            Put_value_unless_overridden(rfcd_evap_pump_outp, 1);
            Put(rfcd_evap_pump_status, PUMP_FORCED_ON_HIGH_PRESS);
        } else {
            Put_value_unless_overridden(rfcd_evap_pump_outp, 0);
            Put(rfcd_evap_pump_status, PUMP_OFF_FREEZE_PROTECT);
            Timer16_stop(Pump_countdown(p));
        }
        return;
    }
    const bool dumping = Get(rfcd_evap_dump_vlv_enabl) != 0 && On(rfcd_evap_dump_vlv);
    if (freeze_protection[r] != 0 || dumping) {
        Put(rfcd_evap_pump_status, freeze_protection[r] != 0 ? PUMP_OFF_FREEZE_PROTECT : PUMP_OFF_DUMPING);
        Put_value_unless_overridden(rfcd_evap_pump_outp, 0);
        return;
    }
    if (Get(rfcd_evap_fill_vlv_enabl) != 0 && Sump_level() < Getf(rfcd_evap_sump_lvl_empty_sp)) {
        Put_value_unless_overridden(rfcd_evap_pump_outp, 0);
        Put(rfcd_evap_pump_status, PUMP_OFF_ON_SUMP_LEVEL);
        return;
    }
    Put_value_unless_overridden(rfcd_evap_pump_outp, pump_on[r]);
    if (pump_on[r] == 0) Timer16_stop(Pump_countdown(p));
    const int32_t status = Get(rfcd_evap_pump_status);
    int32_t next = status;
    if (!On(rfcd_evap_pump_outp)) {
        // Relies on the numeric order of the pump statuses: those up to PUMP_OFF_NO_RESPONSE count
        // as already off, and higher ones pass through the verify step first.
        next = status <= PUMP_OFF_NO_RESPONSE ? Off_status_by_proof(rfcd_evap_pump_inp) : PUMP_TURNING_OFF_VFY;
    } else {
        next = Running_pump_status(p, status);
    }
    // Running_pump_status may have made the other pump the lead by now. The status still goes to
    // pump p and replaces the PUMP_OFF that the switch stored, so the failure remains visible on
    // the pump that had it.
    Put(rfcd_evap_pump_status, next);
}

// The louver has no proof input, so its status simply repeats the output, with separate values
// while it is overridden.
void Evap_louver_output()
{
    if (!Rack_ok() || !Louver_present()) return;
    if (Override(rfcd_evap_louver) == 0) {
        Put_value(rfcd_evap_louver, louver_on[R()]);
        Put(rfcd_evap_louver_status, On(rfcd_evap_louver) ? LOUVER_ON : LOUVER_OFF);
    } else {
        Put(rfcd_evap_louver_status, On(rfcd_evap_louver) ? LOUVER_MANUAL_ON : LOUVER_MANUAL_OFF);
    }
}
