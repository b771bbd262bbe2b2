// Air-cooled condenser fan control: staging, the high-pressure override, fan proofing, the lead
// fan rotation and the per-stage handling of the fan inverter.
#include "refrigeration/condenser.h"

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
#include "refrigeration/evap_condenser.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/split_condenser.h"
#include "refrigeration/water_cooled_condenser.h"

using namespace comp_points;

// Stages the fans of an air-cooled condenser and hands other condenser styles to their own steps.
// CondenserFanControl walks the stage positions from the lead fan, running Fan_stage_step and then
// Fan_stage_inverter for each, and moves the lead afterwards. Position 1 refreshes the targets
// that the later positions use. The walk shares its position, fan and pending status through
// globals, and the stored rfcd_algo_status carries the state from one position and pass to the
// next.
int32_t number_of_fan_stages;
uint8_t fan_stage;
uint8_t normFanStage;
int32_t pending_cond_status;
uint8_t lead_cond_fan[5];
int32_t midnight_rotation_count[5];
int32_t all_off_rotation_count[5];
regulator rack_regulator[5];

namespace {

constexpr int ALARM_FAN_FAIL = 42;
// An inverter below this percent turns its fan too slowly for the proof input.
constexpr float SLOW_INVERTER_PCT = 25.0f;

int R() { return rack - 1; }

// Makes fan f the fan of the dimension list.
void Select_fan(uint8_t f)
{
    // The two must change together: the staging code takes the fan number from fan_stage, while
    // the point accesses take it from the dimension list. Helpers that look at another fan
    // therefore restore the selection through this function.
    fan_stage = f;
    dims.index[DIM_FN] = f;
}

bool Fan_output_on() { return On(rfcd_fan_outp); }

void Set_fan_status(int32_t status) { Put(rfcd_fan_status, status); }

// The proof of fan f: it passes when its input is not configured or the fan is on a slow
// inverter; otherwise the state of the input. The dimension list is left at the current fan.
enum class proof { passes, on, off };

proof Proof_of(uint8_t f)
{
    const uint8_t current = fan_stage;
    Select_fan(f);
    proof p = proof::passes;
    // The limit itself counts as slow, so an inverter at 25 percent or less passes without its
    // input being read.
    if (Configured(rfcd_fan_inp) &&
        !(Get(rfcd_inv_cntl_type) != INV_NONE && Getf(rfcd_inv_pct) <= SLOW_INVERTER_PCT))
        p = On(rfcd_fan_inp) ? proof::on : proof::off;
    Select_fan(current);
    return p;
}

bool Input_on(uint8_t f)
{
    const uint8_t current = fan_stage;
    Select_fan(f);
    const bool on = On(rfcd_fan_inp);
    Select_fan(current);
    return on;
}

// A value of 0 goes out for a fan without proof, 1 for a fan that is proved or has just been
// switched off.
void Report_fan(uint8_t f, int value) { Report_alarm(ALARM_FAN_FAIL, rack, f, 0, value); }

// Step 3 of the stage step: true when the override holds this pass.
bool High_pressure_override()
{
    float p = 0;
    if (!Sensor(Cond_control_pressure_ref(), &p)) return false;
    const float point = Getf(rfcd_high_pressure_sp);
    uint16_t* cd = &refr_cd.rack[R()][RACK_CD_HIGH_PRESSURE];
    // The stored status is the memory of the override. Once one position has stored it, the
    // following positions and passes join without waiting for the delay again.
    const bool in_override = Get(rfcd_algo_status) == COND_HIGH_PRESSURE;
    if (!in_override &&
        !(p > point && Timer16_start_expired(cd, uint16_t(std::max<int32_t>(Get(rfcd_high_press_delay), 0)))))
        return false;
    // Starting needs a pressure above the point, holding only one at or above it. With a point of
    // 300, 301 can start the override once the delay is over, 300 keeps it, and 299 ends it.
    if (p >= point) {
        pending_cond_status = COND_HIGH_PRESSURE;
        const int32_t inv = Get(rfcd_inv_cntl_type);
        if (inv == INV_VO || inv == INV_VFX) Putf(rfcd_inv_pct, Getf(rfcd_max_speed));
        if (inv == INV_VO) Put_analog_unless_overridden(rfcd_inv, Getf(rfcd_max_speed));
        return true;
    }
    // Returning false lets normal staging resume in this same step, and the stopped countdown
    // makes a new override wait its full delay.
    pending_cond_status = COND_MAINTAINING;
    Timer16_stop(cd);
    return false;
}

void Cut_in_out_staging(int n)
{
    // Position 1 resets the status for the walk; later positions overwrite it only when they
    // really switch a fan.
    if (n == 1) pending_cond_status = COND_MAINTAINING;
    const float v = cond_control_value;
    // No control value (sensor missing or failed): nothing is switched and no delay runs.
    if (!std::isfinite(v)) return;
    // The countdowns belong to the stage position, not to the physical fan, so they don't move
    // when the lead changes.
    uint16_t* pre = &refr_cd.fan_pair[R()][n - 1][FAN_CD_PREDELAY];
    uint16_t* post = &refr_cd.fan_pair[R()][n - 1][FAN_CD_POSTDELAY];
    // With cut-in 220 and cut-out 200, a value from 200 to 220 stops both countdowns and leaves
    // the fan as it is. At 225 the fan starts after its predelay, at 195 it stops after its
    // postdelay.
    if (v <= fan_cut_in[n]) {
        Timer16_stop(pre);
        if (v >= fan_cut_out[n]) {
            Timer16_stop(post);
        } else if (Timer16_start_expired(post, uint16_t(Get(rfcd_air_fan_postdelay_intrval)))) {
            // The status has to be decided before the call, because Fan_stage_off changes the
            // output this test looks at.
            if (Fan_output_on()) pending_cond_status = COND_DECREASING;
            Fan_stage_off();
        }
    } else if (Timer16_start_expired(pre, uint16_t(Get(rfcd_air_fan_predelay_interval)))) {
        if (!Fan_output_on()) pending_cond_status = COND_INCREASING;
        Fan_stage_on();
    }
}

// Step 6 of the stage step: a running fan of the odd or even set is dropped while split.
void Split_drop()
{
    const uint8_t f = fan_stage;
    const int32_t drop = Get(rfcd_air_split_drop_fans);
    if (!Fan_output_on() || Get(rfcd_air_paired_fans) != 0 || Get(rfcd_air_split_valve_enabl) == 0 ||
        (drop != 1 && drop != 2) || Override(rfcd_fan_outp) != 0 || !Split_active())
        return;
    // Setting 1 drops odd fans and setting 2 even ones, by physical number and not by stage
    // position.
    if (!((f % 2 == 1 && drop == 1) || (f % 2 == 0 && drop == 2))) return;
    Set_fan_status(FAN_OFF_SPLIT);
    Put_value_unless_overridden(rfcd_fan_outp, 0);
    if (f == lead_cond_fan[R()]) {
        // A dropped lead hands its place to the next fan, wrapping at the end: with 4 stages, lead
        // 3 becomes 4 and lead 4 becomes 1.
        const int next = lead_cond_fan[R()] + 1;
        lead_cond_fan[R()] = uint8_t(next > number_of_fan_stages ? 1 : next);
    }
}

// Step 6 of the rack step: true when every fan output of the rack is off.
bool All_fans_off()
{
    const uint8_t current = fan_stage;
    // The loop ends at the first running fan. A rack with no stages counts as all off.
    bool off = true;
    for (int f = 1; f <= number_of_fan_stages && off; ++f) {
        Select_fan(uint8_t(f));
        off = !Fan_output_on();
    }
    Select_fan(current);
    return off;
}

}  // namespace

void Condenser_rack_step()
{
    switch (Get(rfcd_cond_style)) {
    case 1:
        CondenserFanControl();
        break;
    case 2:
        Evap_condenser_step();
        break;
    case 3:
        Wcc_step();
        break;
    default:
        break;
    }
}

uint16_t Cond_control_pressure_ref()
{
    return Get(rfcd_cntl_sensor_type) == 4 ? rfcd_dleg_psi : rfcd_dsch_psi;
}

// Integer division leaves an odd fan out of the pairs: 9 paired fans give 4 stages. Limiting the
// pairing flag keeps the divisor at 1 or 2, and the final limit keeps positions inside the
// countdown rows.
int32_t Cond_fan_stages()
{
    const int32_t paired = std::clamp<int32_t>(Db_getval(rfcd_air_paired_fans, DIMLIST, &dims), 0, 1);
    const int32_t fans = Db_getval(rfcd_num_of_fans, DIMLIST, &dims);
    return std::clamp<int32_t>(fans / (paired + 1), 0, REFR_MAX_FAN_PAIRS);
}

void CondenserFanControl()
{
    // The per-rack arrays are indexed with rack - 1, so an out-of-range rack must leave before any
    // of them is touched.
    if (rack < 1 || rack > REFR_MAX_RACKS) return;
    const int r = R();
    number_of_fan_stages = Cond_fan_stages();
    Split_condenser_control();
    if (Get(rfcd_fan_style) == COND_FANS_TWO_SPEED) {
        Evap_condenser_step();
        return;
    }
    const bool rotate = Get(rfcd_auto_rotate) != 0;
    // Counts the passes within the first five seconds of the day. Rotation acts on a count of
    // exactly 1, so passes at seconds 1 and 3 give 1 and 2 and move the lead once.
    if (rotate && Db_getval(syst_current_day_sec) < 5)
        ++midnight_rotation_count[r];
    else
        midnight_rotation_count[r] = 0;

    // A lead left outside the stages by a smaller fan count starts again at fan 1.
    if (lead_cond_fan[r] < 1 || lead_cond_fan[r] > number_of_fan_stages) lead_cond_fan[r] = 1;
    for (int n = 1; n <= number_of_fan_stages; ++n) {
        normFanStage = uint8_t(n);
        // With 4 stages and lead 3, positions 1 to 4 map to fans 3, 4, 1 and 2.
        int f = n + lead_cond_fan[r] - 1;
        if (f > number_of_fan_stages) f -= number_of_fan_stages;
        Select_fan(uint8_t(f));
        Fan_stage_step();
        // Must follow the step, since it acts on the status and the output the step has just
        // written.
        Fan_stage_inverter();
    }

    if (Get(rfcd_algo_status) == COND_MAINTAINING && All_fans_off()) {
        Put(rfcd_algo_status, COND_SATISFIED);
        // Grows on each further satisfied pass, so the lead moves on the first one alone. With a
        // single stage there is nothing to rotate to.
        if (rotate && number_of_fan_stages > 1) ++all_off_rotation_count[r];
    } else {
        all_off_rotation_count[r] = 0;
    }

    if (midnight_rotation_count[r] == 1 || all_off_rotation_count[r] == 1) {
        const uint8_t old = lead_cond_fan[r];
        lead_cond_fan[r] = uint8_t(old < number_of_fan_stages ? old + 1 : 1);
        // At midnight the old lead may still be running and is switched off. After a satisfied
        // pass all outputs are already off, so this isn't needed.
        if (all_off_rotation_count[r] != 1) {
            Select_fan(old);
            Fan_stage_off();
        }
    }
    Subcool_spray_control();
}

void Fan_stage_step()
{
    const int n = normFanStage;
    // Loaded before Cond_targets because the Target method sets the pending status there; loading
    // it afterwards would lose the regulator's result.
    pending_cond_status = Get(rfcd_algo_status);
    // Targets apply to the whole rack, and running the regulator at one position keeps it to a
    // single run per walk.
    if (n == 1) Cond_targets();

    // A fan under this override only has its status reported; neither the staging nor the
    // high-pressure test is run for it.
    if (Override(rfcd_fan_outp) == 2) {
        Set_fan_status(Fan_output_on() ? FAN_MANUAL_ON : FAN_MANUAL_OFF);
    } else if (!High_pressure_override()) {
        if (Get(rfcd_cntl_mthd) == COND_METHOD_CUT_IN_OUT) {
            Cut_in_out_staging(n);
        } else {
            // The regulator gives a count, not a list of fans: with 2 stages, positions 1 and 2
            // run and position 3 is off.
            const int s = rack_regulator[R()].stages;
            if (s == 0 || s < n)
                Fan_stage_off();
            else
                Fan_stage_on();
        }
    }
    Put(rfcd_algo_status, pending_cond_status);
    Split_drop();
}

// Switching on and judging the proof happen in different passes. The pass that turns the output on
// returns early, which gives the fan until the next pass to show its input.
void Fan_stage_on()
{
    const uint8_t f = fan_stage;
    if (!Fan_output_on()) {
        Set_fan_status(FAN_ON);
        Put_value_unless_overridden(rfcd_fan_outp, 1);
        return;
    }
    Put_value_unless_overridden(rfcd_fan_outp, 1);
    const bool split = Split_active();
    const int32_t on_status = split ? FAN_ON_SPLIT : FAN_ON;
    // While split or while the rack's suspension runs, a missing proof raises no alarm. The
    // suspension doesn't hide the no-response status, but a split does.
    const bool may_report = !split && !Rack_suspension_running(rack);
    const bool paired = Get(rfcd_air_paired_fans) != 0;
    const int32_t monitor = Get(rfcd_air_monitor_fans);
    if (!paired || monitor == 1) {
        const proof p = Proof_of(f);
        if (p != proof::off) {
            Set_fan_status(on_status);
            // A proof that passes raises and clears nothing.
            if (p == proof::on) Report_fan(f, 1);
        } else if (!split) {
            Set_fan_status(FAN_ON_NO_RESPONSE);
            if (may_report) Report_fan(f, 0);
        }
        return;
    }
    if (monitor != 0) return;  // paired fans without proof inputs
    // Output f drives two fans with inputs of their own: pair 3 uses inputs 5 and 6.
    const uint8_t first = uint8_t(2 * f - 1);
    const uint8_t second = uint8_t(2 * f);
    const bool ok[2] = {Proof_of(first) != proof::off, Proof_of(second) != proof::off};
    if (!ok[0] && !ok[1]) {
        if (!split) {
            Set_fan_status(FAN_ON_NO_RESPONSE);
            if (may_report) {
                Report_fan(first, 0);
                Report_fan(second, 0);
            }
        }
        return;
    }
    // One proved fan is enough for the pair to count as running; the other is still reported under
    // its own number.
    Set_fan_status(on_status);
    const uint8_t fans[2] = {first, second};
    for (int i = 0; i < 2; ++i)
        if (!ok[i] && may_report) Report_fan(fans[i], 0);
    for (int i = 0; i < 2; ++i)
        if (ok[i]) Report_fan(fans[i], 1);
}

void Fan_stage_off()
{
    const uint8_t f = fan_stage;
    // The switching pass clears the fan's alarm and returns, so an input that is still on is
    // judged from the next pass onwards.
    if (Fan_output_on()) {
        Set_fan_status(FAN_OFF);
        Put_value_unless_overridden(rfcd_fan_outp, 0);
        Report_fan(f, 1);
        return;
    }
    Put_value_unless_overridden(rfcd_fan_outp, 0);
    const bool paired = Get(rfcd_air_paired_fans) != 0;
    const int32_t monitor = Get(rfcd_air_monitor_fans);
    if (!paired || monitor == 1) {
        Set_fan_status(Input_on(f) ? FAN_OFF_NO_RESPONSE : FAN_OFF);
    } else if (monitor == 0) {
        // Either input still on marks the whole pair as not responding to the stop.
        const bool any = Input_on(uint8_t(2 * f - 1)) || Input_on(uint8_t(2 * f));
        Set_fan_status(any ? FAN_OFF_NO_RESPONSE : FAN_OFF);
    }
}

void Fan_stage_inverter()
{
    // This is where the high-pressure override actually starts fans. It comes after Split_drop, so
    // a fan dropped there is switched on again, while a fan under any override is left alone.
    if (Get(rfcd_algo_status) == COND_HIGH_PRESSURE && Override(rfcd_fan_outp) == 0) {
        Set_fan_status(FAN_ON);
        Put_value_unless_overridden(rfcd_fan_outp, 1);
    }
    const int32_t type = Get(rfcd_inv_cntl_type);
    if (type != INV_VO && type != INV_VFX) return;
    const uint8_t current = fan_stage;
    Select_fan(1);
    // The inverter is handled at one position per walk: the first, or the second when fan 1 is
    // dropped by the split.
    const int position = Get(rfcd_fan_status) == FAN_OFF_SPLIT ? 2 : 1;
    Select_fan(current);
    if (normFanStage == position) {
        if (Get(rfcd_inv_bypass_stat) == 0 && Get(rfcd_inv_status) != INV_STATUS_RESETTING) {
            if (!Fan_output_on()) {
                Put(rfcd_inv_run_stat, 0);
                Put(rfcd_inv_status, INV_STATUS_OFF);
                Putf(rfcd_inv_pct, 0.0f);
                if (type == INV_VO) Put_analog_unless_overridden(rfcd_inv, 0.0f);
            } else {
                // The percentage isn't touched here, so the speed set earlier by the regulator run
                // stands.
                Put(rfcd_inv_run_stat, 1);
                Put(rfcd_inv_status, INV_STATUS_OK);
            }
        } else {
            // In bypass or during a reset the run state and top speed are set regardless of the
            // fan output.
            Put(rfcd_inv_run_stat, 1);
            Putf(rfcd_inv_pct, Getf(rfcd_max_speed));
            if (type == INV_VO) Put_analog_unless_overridden(rfcd_inv, Getf(rfcd_max_speed));
        }
    }
    // Runs at each position, so the run output follows the stored run state even where the block
    // above was skipped.
    if (Configured(rfcd_inv_run))
        Put_value_unless_overridden(rfcd_inv_run, uint8_t(Get(rfcd_inv_run_stat) != 0));
}
