// Heat reclaim and auxiliary heat stages of a local HVAC unit.
//
// Each pass runs, per stage, the protections (outside-temperature lockout, manual override of
// the stage relay, supply fan failure, high-supply limit) and then the stage's rule: the stage
// rule below for units of types 0 and 1, the sequencer for type 3, the gas valve for a gas
// stage. The relays follow the statuses in the output stage.
#include "hvac/heating.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "control/analog_inputs.h"
#include "hvac/gas_heat.h"
#include "hvac/heat_kinds.h"
#include "hvac/hvac_task.h"
#include "hvac/unit_points.h"
#include "hvac/schedules.h"
#include "hvac/sensors.h"
#include "hvac/stage_sequencer.h"
#include "hvac/unit_steps.h"
#include "kernel/system.h"

// Set once per pass by Hvac_heat_control from the setback, and subtracted from the stage targets
// by the stage rules and the gas heat alike.
float hvac_heat_offset;
// Holds 0 when the temperature could not be read, so test hvac_heat_temp_valid before using it; a
// bare 0 would look like a very cold room.
float hvac_heat_temp;
bool hvac_heat_temp_valid;

// The values are matched to heat_kind by position. Many are plain parameter numbers of the same
// type, so two swapped entries would still compile.
const heat_kind HEAT_RECLAIM{true,
                             DIM_AHHRS,
                             HEAT_RECLAIM_STAGES_MAX,
                             hvac_heat_status,
                             hvht_htrm_stages,
                             hvht_htrm_inp,
                             hvht_target,
                             hvht_predelay_interval,
                             hvht_postdelay_interval,
                             hvdh_htrm_dur_dehum_enabl,
                             hvac_cd.htrm_start,
                             hvac_cd.htrm_stop,
                             hvac_cd.htrm_min_run};
const heat_kind AUX_HEAT{false,
                         DIM_AUXHS,
                         AUX_HEAT_STAGES_MAX,
                         hvac_aux_heat_status,
                         hvht_aux_heat_stages,
                         hvht_aux_heat_inp,
                         hvht_aux_target,
                         hvht_aux_predelay_interval,
                         hvht_aux_postdelay_interval,
                         hvdh_aux_heat_dur_dehum_enabl,
                         hvac_cd.aux_start,
                         hvac_cd.aux_stop,
                         hvac_cd.aux_min_run};

// Unit and stage count from 1 and the arrays from 0, so a 0 for either would point outside the
// family. A row holds five stages.
uint16_t* Heat_cd(uint16_t (*family)[5], int s) { return &family[hvac_unit - 1][s - 1]; }

namespace {

// The settings of the heat stages that a pass reads for every unit, each read where it is
// stored in a pass over the units.
hvac_points::units_setting reclaim_status(hvac_heat_status, DIM_AHHRS);
hvac_points::units_setting aux_status(hvac_aux_heat_status, DIM_AUXHS);
hvac_points::units_setting reclaim_relay(hvht_htrm_stages, DIM_AHHRS);
hvac_points::units_setting aux_relay(hvht_aux_heat_stages, DIM_AUXHS);
hvac_points::units_setting reclaim_stage_count(hvht_num_of_htrm_stages);
hvac_points::units_setting aux_stage_count(hvht_num_of_aux_heat_stages);
hvac_points::units_setting aux_type(hvht_aux_type);
hvac_points::units_setting aux_amb_lockout(hvht_aux_amb_lockout);
hvac_points::units_setting first_dehum_status(hvac_dehum_status, DIM_CLS);

}  // namespace

int Heat_status(const heat_kind& k, int s)
{
    // The two kinds' statuses (a caller's own kind is read the usual way).
    if (k.status == hvac_heat_status) return reclaim_status.Getval(int(hvac_unit), s);
    if (k.status == hvac_aux_heat_status) return aux_status.Getval(int(hvac_unit), s);
    return Db_getval(k.status, int(hvac_unit), s);
}

// The stage rules test the result; Hvac_gas_valve ignores it and takes a target of 0 as none.
bool Heat_target(const heat_kind& k, int s, float* target)
{
    return Db_getf(target, k.target, int(hvac_unit), s) == AOK;
}

// Decides whether the output stage switches a relay on. Low fire is not included, because the gas
// outputs handle it separately with its own valve position.
bool Heat_stage_on(int status)
{
    switch (status) {
    case HEAT_HEATING:
    case HEAT_PROVING:
    case HEAT_ON_NO_PROOF:
    case HEAT_REHEAT:
    case HEAT_SEQ_SATISFIED:
    case HEAT_SEQ_MIN_RUN:
        return true;
    default:
        return false;
    }
}

namespace {

constexpr int TYPE_SEQUENCED = 3;
constexpr int MINUTE = 60;

int Stage_count(const heat_kind& k)
{
    // The control step and the outputs ask for each kind in every unit pass.
    static hvac_points::unit_pass_value<int> reclaim_stages;
    // Each kind needs its own cached value; with a shared one the second kind asked for in a pass
    // would get the count of the first.
    static hvac_points::unit_pass_value<int> aux_stages;
    return (k.reclaim ? reclaim_stages : aux_stages).Get([&k] {
        const int unit = hvac_unit;
        int n = (k.reclaim ? reclaim_stage_count : aux_stage_count).Getval(unit);
        // Pure gas heat has just the valve, whatever number of stages is configured.
        if (!k.reclaim && aux_type.Getval(unit) == AUX_TYPE_GAS) n = 1;
        // A negative setting gives no stages and one above the kind's maximum gives the maximum,
        // which bounds the stage loops and their countdown indexes.
        return n < 0 ? 0 : n > k.max_stages ? k.max_stages : n;
    });
}

// Sets the stage for reads that go through hvac_dims, as the status read in Hvac_heat_amb_lockout
// does, so it must run before Protections.
void Select_stage(int s)
{
    hvac_dims.index[DIM_AHHRS] = s;
    hvac_dims.index[DIM_AUXHS] = s;
}

// A point of the stage: configured (allocated with an address) and on.
bool Point_on(uint16_t reference, int s)
{
    const int bp = Db_checkbp(reference, int(hvac_unit), s);
    return bp != 0 && Db_getval(digi_current_value, BPINDEX, bp) != 0;
}

// Lets the rules tell a stage without a proof input from one whose proof is off; Point_on returns
// false for both.
bool Proof_configured(const heat_kind& k, int s) { return Db_checkbp(k.proof, int(hvac_unit), s) != 0; }

uint16_t Minutes_delay(uint16_t pnum, int s)
{
    // Computed in long and capped to fit 16 bits. 1092 minutes give 65520 s; 1093 give 65580,
    // which becomes 65534 here and would otherwise wrap to 44 s.
    const long seconds = long(Db_getval(pnum, int(hvac_unit), s)) * MINUTE;
    return uint16_t(seconds > 65534 ? 65534 : seconds);
}

// The stage may heat: no dehumidification, or heating allowed during it.
bool Allowed(const heat_kind& k)
{
    return hvac_dehum_active == 0 || Db_getval(k.dehum_enable, int(hvac_unit)) != 0;
}

// The stages share this one status, so the last write in a pass stands, except during
// dehumidification, when Run_stages puts the earlier value back.
void Set_unit_status(int status) { Gl_putval(status, hvac_status, int(hvac_unit)); }

// True when no stage of the kind but s runs (7, 8, 9, 10).
bool No_other_stage_running(const heat_kind& k, int s)
{
    const int n = Stage_count(k);
    for (int c = 1; c <= n; ++c) {
        if (c == s) continue;
        // Run_stages stores each stage before the next, so lower stages are seen with this pass's
        // status and higher ones with that of the last pass.
        const int st = Heat_status(k, c);
        if (st == HEAT_HEATING || st == HEAT_PROVING || st == HEAT_ON_NO_PROOF || st == HEAT_REHEAT) return false;
    }
    return true;
}

void Stage_fan_speed(int s)
{
    if (s == 1 && hvac_fan_type == HVAC_FAN_TWO_SPEED)
        hvac_fan_speed_sel = uint8_t(Db_getval(hvht_fan_speed, int(hvac_unit)));
}

// Off (4): start after the start delay once T is at or below target - offset - dead band.
void Rule_off(const heat_kind& k, uint8_t* st, int s)
{
    float target = 0;
    if (!Allowed(k) || !hvac_heat_temp_valid || !Heat_target(k, s, &target)) return;
    uint16_t* start = Heat_cd(k.start, s);
    // With a target of 70, an offset of 5 and a dead band of 1 the stage starts at 64 or below.
    if (hvac_heat_temp <= target - hvac_heat_offset - hvac_zone_db) {
        if (Hvac_cd_expired(start, Minutes_delay(k.predelay, s))) {
            *st = HEAT_START_REQUESTED;
            Set_unit_status(HVAC_STATUS_HEAT_STARTING);
            Hvac_cd_stop(start);
        }
    } else {
        // A single pass above the threshold cancels the delay, so the demand has to last without a
        // break for the whole start delay.
        Hvac_cd_stop(start);
    }
}

// Running (7, 9, 10): stop after the stop delay once T is above target - offset + dead band.
void Rule_running(const heat_kind& k, uint8_t* st, int s)
{
    const bool dh = hvac_dehum_active != 0;
    // Ends the stage without writing the unit status, unlike the loss of the fan below, which also
    // shows the unit as stopping.
    if (!Allowed(k)) {
        *st = HEAT_SWITCHING_OFF;
        return;
    }
    if (!Hvac_fan_running()) {
        *st = HEAT_SWITCHING_OFF;
        Set_unit_status(HVAC_STATUS_HEAT_STOPPING);
        return;
    }
    if (!dh) Set_unit_status(HVAC_STATUS_HEATING);
    float target = 0;
    // Without a temperature or target there is nothing to compare, so the stage keeps its status
    // and its stop countdown is left alone.
    if (!hvac_heat_temp_valid || !Heat_target(k, s, &target)) return;
    uint16_t* stop = Heat_cd(k.stop, s);
    // With a target of 70, an offset of 5 and a dead band of 1 the stage runs on up to 66. As it
    // starts at 64, two degrees keep it from cycling.
    if (hvac_heat_temp <= target - hvac_heat_offset + hvac_zone_db) {
        // Reheat turns into ordinary heating once dehumidification has ended.
        if (*st == HEAT_REHEAT && !dh) *st = HEAT_HEATING;
        Hvac_cd_stop(stop);
    } else if (Hvac_cd_expired(stop, Minutes_delay(k.postdelay, s))) {
        *st = HEAT_SWITCHING_OFF;
        Set_unit_status(HVAC_STATUS_HEAT_STOPPING);
        Hvac_cd_stop(stop);
    }
}

// The stage rule shared by heat reclaim stages and staged auxiliary stages.
void Stage_rule(const heat_kind& k, uint8_t* st, int s)
{
    const bool dh = hvac_dehum_active != 0;
    switch (*st) {
    case HEAT_OFF_PROOF_ON:
        // The proof going off only changes the status to off; Rule_off runs either way, so a stage
        // whose proof is still on can be started again.
        if (Proof_configured(k, s) && !Point_on(k.proof, s)) *st = HEAT_OFF;
        Rule_off(k, st, s);
        break;
    case HEAT_OFF:
        Rule_off(k, st, s);
        break;
    // Lasts one pass. It is not an on status, so the output stage drops the relay, and the proof
    // input then selects which of the two off statuses follows.
    case HEAT_SWITCHING_OFF:
        *st = Point_on(k.proof, s) ? HEAT_OFF_PROOF_ON : HEAT_OFF;
        // The unit returns to normal only when the last running stage of this kind goes off.
        if (No_other_stage_running(k, s)) Set_unit_status(HVAC_STATUS_NORMAL);
        break;
    case HEAT_HEATING:
        Stage_fan_speed(s);
        Rule_running(k, st, s);
        break;
    case HEAT_PROVING:
        Stage_fan_speed(s);
        // Proving also lasts one pass. A stage without a proof input counts as proven; one whose
        // proof is missing heats on as HEAT_ON_NO_PROOF until the proof appears.
        if (!Proof_configured(k, s) || Point_on(k.proof, s)) {
            *st = dh ? HEAT_REHEAT : HEAT_HEATING;
            Set_unit_status(HVAC_STATUS_HEATING);
        } else {
            *st = HEAT_ON_NO_PROOF;
        }
        break;
    case HEAT_ON_NO_PROOF:
        if (Point_on(k.proof, s)) *st = dh ? HEAT_REHEAT : HEAT_HEATING;
        Stage_fan_speed(s);
        Rule_running(k, st, s);
        break;
    case HEAT_REHEAT:
        Rule_running(k, st, s);
        break;
    // The request waits here until the supply fan runs, so that no heat is switched on without air
    // flow.
    case HEAT_START_REQUESTED:
        if (!Allowed(k))
            *st = HEAT_SWITCHING_OFF;
        else if (Hvac_fan_running())
            *st = HEAT_PROVING;
        break;
    // Lockout and override statuses have no rule of their own; Protections sets them and releases
    // them.
    default:
        break;
    }
}

// Stages that are off are not listed, so they stay off without showing a lockout.
// HEAT_AMBIENT_LOCKOUT itself is listed, or a lockout would release itself on the next pass.
bool Lockout_candidate(int st)
{
    switch (st) {
    case HEAT_AMBIENT_LOCKOUT:
    case HEAT_HEATING:
    case HEAT_PROVING:
    case HEAT_ON_NO_PROOF:
    case HEAT_REHEAT:
    case HEAT_START_REQUESTED:
    case HEAT_SEQ_SATISFIED:
    case HEAT_SEQ_MIN_RUN:
        return true;
    default:
        return false;
    }
}

// The protections that run before every stage's rule.
void Protections(const heat_kind& k, uint8_t* st, int s)
{
    // The checks run in rising priority, each able to replace the status left by the one before:
    // ambient lockout, manual override, fan failure and finally high supply.
    const int unit = hvac_unit;
    // One enable setting serves both kinds; the kind only selects the setpoint inside
    // Hvac_heat_amb_lockout.
    const bool lockout = aux_amb_lockout.Getval(unit) != 0 && Lockout_candidate(*st) &&
                         Hvac_heat_amb_lockout(k.reclaim ? 1 : 0) != 0;
    if (lockout) {
        Hvac_cd_stop(Heat_cd(k.start, s));
        float target = 0;
        // A stage whose target is already met is switched off instead of being held in lockout, so
        // the unit shows a lockout only while heat is wanted.
        if (hvac_heat_temp_valid && Heat_target(k, s, &target) && hvac_heat_temp > target - hvac_heat_offset) {
            *st = HEAT_SWITCHING_OFF;
        } else {
            *st = HEAT_AMBIENT_LOCKOUT;
            Set_unit_status(HVAC_STATUS_AMBIENT_LOCKOUT);
        }
    } else if (*st == HEAT_AMBIENT_LOCKOUT) {
        *st = HEAT_SWITCHING_OFF;
    }

    const int relay = k.relay == hvht_htrm_stages       ? reclaim_relay.Getval(unit, s)
                      : k.relay == hvht_aux_heat_stages ? aux_relay.Getval(unit, s)
                                                        : Db_getval(k.relay, unit, s);
    if (const int bp = relay; bp > 0) {
        const int override_status = Db_getval(digi_override_status, BPINDEX, bp);
        // When the override is released the stage goes to off, whatever the relay was, and has to
        // earn a new start through its rule.
        if (override_status == 0) {
            if (*st == HEAT_OVERRIDE_OFF || *st == HEAT_OVERRIDE_ON) *st = HEAT_OFF;
        } else {
            *st = Db_getval(digi_current_value, BPINDEX, bp) != 0 ? HEAT_OVERRIDE_ON : HEAT_OVERRIDE_OFF;
        }
    }

    if (hvac_fan_fail[unit] != 0)
        *st = HEAT_FAN_FAIL_LOCKOUT;
    else if (*st == HEAT_FAN_FAIL_LOCKOUT)
        *st = HEAT_OFF;

    if (hvac_high_supply != 0)
        *st = HEAT_HIGH_SUPPLY_LOCKOUT;
    else if (*st == HEAT_HIGH_SUPPLY_LOCKOUT)
        *st = HEAT_OFF;
}

// The rule of auxiliary stage s by the auxiliary type.
void Aux_rule(uint8_t* st, int s, bool sequenced)
{
    switch (aux_type.Getval(int(hvac_unit))) {
    case AUX_TYPE_STAGED:
        if (sequenced)
            Hvac_aux_stage_seq(st, s);
        else
            Hvac_aux_stage(st, s);
        break;
    case AUX_TYPE_GAS:
        Hvac_gas_valve(st, s);
        break;
    case AUX_TYPE_GAS_STAGED:
        // With the mixed type the valve is stage 1 and the relay stages above it use the plain
        // stage rule, even on a sequenced unit.
        if (s == 1)
            Hvac_gas_valve(st, s);
        else
            Hvac_aux_stage(st, s);
        break;
    default:
        break;
    }
}

void Run_stages(const heat_kind& k)
{
    const int unit = hvac_unit;
    const bool dh = hvac_dehum_active != 0;
    // During dehumidification the rules may still write the unit status; the value saved here is
    // written back after the last stage, so that heating does not disturb it.
    const int kept_status = dh ? Db_getval(hvac_status, unit) : 0;
    const bool sequenced = hvac_points::Control_method_of_unit() == TYPE_SEQUENCED;
    const int n = Stage_count(k);
    for (int s = 1; s <= n; ++s) {
        Select_stage(s);
        auto st = uint8_t(Heat_status(k, s));
        Protections(k, &st, s);
        if (k.reclaim) {
            if (sequenced)
                Hvac_reclaim_stage_seq(&st, s);
            else
                Stage_rule(k, &st, s);
        } else {
            Aux_rule(&st, s, sequenced);
        }
        // Stored inside the loop because the rules of the following stages read the statuses of
        // their neighbours.
        Gl_putval(st, k.status, unit, s);
        if (k.reclaim && s <= 2) Gl_putval(st, hvht_htrm_status, this_unit_addr + 1, unit, s);
    }
    if (dh) Set_unit_status(kept_status);
}

void Set_relay(uint16_t reference, int s, int on)
{
    if (const int bp = Db_checkbp(reference, int(hvac_unit), s)) Gl_putval(on, digi_current_value, BPINDEX, bp);
}

}  // namespace

void Hvac_heat_control()
{
    // Only the value 1 of the first stage counts as dehumidifying. This, the offset and the
    // temperature must be set before the stages run, since the rules read them as globals.
    hvac_dehum_active = first_dehum_status.Getval(int(hvac_unit), 1) == 1 ? 1 : 0;
    hvac_heat_offset = Hvac_heat_setback();
    float t = 0;
    hvac_heat_temp_valid = Hvac_control_temp(&t, 0) != 0;
    hvac_heat_temp = hvac_heat_temp_valid ? t : 0.0f;
    Hvac_reclaim_stages();
    Hvac_aux_heat();
}

void Hvac_reclaim_stages() { Run_stages(HEAT_RECLAIM); }

void Hvac_aux_heat() { Run_stages(AUX_HEAT); }

void Hvac_aux_stage(uint8_t* st, int s) { Stage_rule(AUX_HEAT, st, s); }

int Hvac_heat_amb_lockout(int reclaim)
{
    float outside = 0;
    // An outside temperature that cannot be read causes no lockout.
    if (!Analog_input_value(Db_checkbp(glob_outside_air_temp), &outside)) return 0;
    const int unit = hvac_unit;
    const float sp = Db_getfval(reclaim ? hvht_ht_rec_amb_lockout_sp : hvht_aux_amb_lockout_sp, unit);
    // With a setpoint of 40 and a band of 2, lockout begins at 42 outside. A stage already locked
    // out stays so while it is above 38; between the two, other stages are not affected.
    if (sp + hvac_outside_db <= outside) return 1;
    const heat_kind& k = reclaim ? HEAT_RECLAIM : AUX_HEAT;
    const int st = Db_getval(k.status, DIMLIST, &hvac_dims);
    return st == HEAT_AMBIENT_LOCKOUT && sp - hvac_outside_db < outside ? 1 : 0;
}

void Hvac_reclaim_outputs()
{
    const int n = Stage_count(HEAT_RECLAIM);
    for (int s = 1; s <= n; ++s) {
        const int st = Heat_status(HEAT_RECLAIM, s);
        // An overridden relay is left as the operator set it.
        if (st == HEAT_OVERRIDE_OFF || st == HEAT_OVERRIDE_ON) continue;
        Set_relay(hvht_htrm_stages, s, Heat_stage_on(st) ? 1 : 0);
    }
}

void Hvac_aux_outputs()
{
    const int type = aux_type.Getval(int(hvac_unit));
    if (type == AUX_TYPE_GAS || type == AUX_TYPE_GAS_STAGED) Hvac_gas_outputs();
    if (type != AUX_TYPE_STAGED && type != AUX_TYPE_GAS_STAGED) return;
    const int n = Stage_count(AUX_HEAT);
    // With the mixed type stage 1 is the gas valve, already written by Hvac_gas_outputs, so the
    // relays begin at stage 2.
    for (int s = type == AUX_TYPE_STAGED ? 1 : 2; s <= n; ++s) {
        const int st = Heat_status(AUX_HEAT, s);
        // A requested start leaves the relay untouched until the fan runs and the stage moves on
        // to proving.
        if (st == HEAT_OVERRIDE_OFF || st == HEAT_OVERRIDE_ON || st == HEAT_START_REQUESTED) continue;
        Set_relay(hvht_aux_heat_stages, s, Heat_stage_on(st) ? 1 : 0);
    }
}
