// The cooling stages of a local HVAC unit.
//
// Normal cycle of a main stage: off (8); demand (T at or above target + offset + dead band) for
// the start delay gives start requested (12); with the supply fan running, proving (6); with the
// proof (or without a proof input) cooling (5). Satisfied (T below target + offset - dead band)
// for the stop delay: switching off (9), then off (8), or off with the proof still on (10) until
// it drops. Dehumidification runs a stage as 11 behind its own delays. The protections (freeze,
// outside-temperature lockout, suction limit, fan failure, manual override) run first in every
// pass; a type-3 unit then hands each stage to the stage sequencer.
#include "hvac/cooling.h"

#include <algorithm>

#include "Database/db_access.h"
#include "Database/db_trace.h"
#include "control/analog_inputs.h"
#include "control/psychrometrics.h"
#include "hvac/hvac_task.h"
#include "hvac/schedules.h"
#include "hvac/sensors.h"
#include "hvac/unit_points.h"
#include "hvac/unit_steps.h"

using namespace hvac_points;

namespace {

constexpr int TYPE_SEQUENCED = 3;
constexpr int SEQUENCED_COOL_STAGES = 4;
constexpr int STAND_ALONE_DEHUMIDIFIER = 2;
constexpr int FREEZE_BY_COIL_SENSOR = 1;
constexpr int FREEZE_BY_STAT = 2;
constexpr float FREEZE_BAND = 0.2f;
constexpr uint16_t FREEZE_RELEASE_SEQUENCED = 900;
constexpr uint16_t LONGEST_DELAY = 65534;

// What one pass of Hvac_cool_control knows of the unit and of the stage being worked on.
struct cool_pass {
    int stages;         // n
    int precond;        // pre-conditioning coils among them
    bool have_t;        // the cooling control temperature is valid
    float t;
    bool have_target;   // the stage's target could be read
    float target;
    int dh;             // dehumidification demand
    // Unit settings read once a pass.
    bool sequenced;
    bool have_freeze_type;
    uint8_t freeze_type;
    bool amb_lockout;
    int suction_index;
    // The unit's outside-temperature lockout set point, read at the first stage that asks.
    bool amb_sp_read;
    int amb_sp_status;
    int amb_sp_error;
    float amb_sp;
};
cool_pass pass;

// The stages whose relay reference names no point, as the protections of a unit pass found them:
// the output stage of the pass has nothing to switch there.
unwired_relays relay_pass;
// The stages whose coil temperature sensor reference names no point, read once a unit pass.
unwired_relays coil_pass;

int Stage() { return hvac_dims.index[DIM_CLS]; }

uint16_t* Countdown(uint16_t (&family)[HVAC_MAX_UNITS][HVAC_COOL_STAGES])
{
    return &family[hvac_unit - 1][Stage() - 1];
}

uint16_t Minutes_setting(uint16_t pnum)
{
    return uint16_t(std::clamp(long(Get(pnum)) * 60, 0L, long(LONGEST_DELAY)));
}

bool Sequenced() { return Control_method() == TYPE_SEQUENCED; }

// The cooling control temperature of the pass: the unit pass computed it (Hvac_control_temp)
// before the control sequence, into hvac_calc_cool_cntl and hvac_calc_cool_temp.
bool Cooling_control_temp(float* t)
{
    if (Get(hvac_calc_cool_cntl) == 0) return false;
    *t = Getf(hvac_calc_cool_temp);
    return true;
}

bool Main_stage(int s) { return pass.precond == 0 || s <= pass.stages - pass.precond; }

bool Two_speed_stage_one(int s) { return s == 1 && hvac_fan_type == HVAC_FAN_TWO_SPEED; }

// The stage's proof input: configured and its value.
bool Proof_configured() { return Configured(hvcl_cool_stages_inp); }
bool Proof_on() { return On_configured(hvcl_cool_stages_inp); }

void Stop_stop_delays()
{
    Hvac_cd_stop(Countdown(hvac_cd.cool_stop));
    Hvac_cd_stop(Countdown(hvac_cd.dehum_stop));
}

void Stop_start_delays()
{
    Hvac_cd_stop(Countdown(hvac_cd.cool_start));
    Hvac_cd_stop(Countdown(hvac_cd.dehum_start));
}

bool Have_t_and_target() { return pass.have_t && pass.have_target; }

bool Start_demand() { return pass.t >= pass.target + hvac_cool_offset + hvac_zone_db; }

bool Keep_cooling() { return pass.t >= pass.target + hvac_cool_offset - hvac_zone_db; }


void Set_unit_status(int status) { Put(hvac_status, status); }

// 5, cooling (also the rest of 7 without proof).
void Cooling(uint8_t* st, int s)
{
    Stop_start_delays();
    if (!Hvac_fan_running()) {
        *st = COOL_SWITCHING_OFF;
        Set_unit_status(HVAC_STATUS_COOL_STOPPING);
        return;
    }
    if (Main_stage(s)) Set_unit_status(HVAC_STATUS_COOLING);
    if (Two_speed_stage_one(s)) hvac_fan_speed_sel = uint8_t(Get(hvcl_fan_speed));
    if (!Main_stage(s)) {
        Hvac_precond_coils(st, s);
        return;
    }
    if (!Have_t_and_target()) return;
    if (Keep_cooling()) {
        Stop_stop_delays();
    } else if (Hvac_cd_expired(Countdown(hvac_cd.cool_stop), Minutes_setting(hvcl_postdelay_interval))) {
        *st = COOL_SWITCHING_OFF;
        Set_unit_status(HVAC_STATUS_COOL_STOPPING);
        Stop_stop_delays();
    }
}

// 8, off.
void Off(uint8_t* st, int s)
{
    Stop_stop_delays();
    Put(hvac_dehum_status, 0);
    if (!Main_stage(s)) {
        Hvac_precond_coils(st, s);
        return;
    }
    if (!Have_t_and_target()) return;
    uint16_t* start = Countdown(hvac_cd.cool_start);
    if (Start_demand()) {
        if (Hvac_cd_expired(start, Minutes_setting(hvcl_predelay_interval))) {
            *st = COOL_START_REQUESTED;
            Set_unit_status(HVAC_STATUS_COOL_STARTING);
            Hvac_cd_stop(start);
        }
    } else {
        Hvac_cd_stop(start);
    }
    uint16_t* dehum_start = Countdown(hvac_cd.dehum_start);
    if (*st == COOL_START_REQUESTED || pass.dh == 0) {
        Hvac_cd_stop(dehum_start);
    } else if (Hvac_cd_expired(dehum_start, Minutes_setting(hvdh_predelay_interval))) {
        Put(hvac_dehum_status, 1);
        *st = COOL_START_REQUESTED;
        Hvac_cd_stop(dehum_start);
    }
}

// 11, dehumidifying.
void Dehumidifying(uint8_t* st, int s)
{
    Stop_start_delays();
    if (!Hvac_fan_running()) {
        *st = COOL_SWITCHING_OFF;
        Set_unit_status(HVAC_STATUS_COOL_STOPPING);
        return;
    }
    if (!Main_stage(s)) {
        Hvac_precond_coils(st, s);
        return;
    }
    Set_unit_status(HVAC_STATUS_COOLING);
    if (pass.dh != 0) {
        Put(hvac_dehum_status, 1);
        *st = COOL_DEHUMIDIFYING;
        Stop_stop_delays();
        return;
    }
    if (!Hvac_cd_expired(Countdown(hvac_cd.dehum_stop), Minutes_setting(hvdh_postdelay_interval))) return;
    *st = COOL_SWITCHING_OFF;
    Set_unit_status(HVAC_STATUS_COOL_STOPPING);
    if (s == 1) Put(hvac_dehum_status, 0);
    Stop_stop_delays();
    // Still warm: the stage restarts for cooling.
    if (Have_t_and_target() && Start_demand()) {
        *st = COOL_START_REQUESTED;
        Set_unit_status(HVAC_STATUS_COOL_STARTING);
    }
}

bool Other_stage_running(int self)
{
    for (int c = 1; c <= pass.stages; ++c) {
        if (c == self) continue;
        const int st = Db_getval(hvac_cool_status, hvac_unit, c);
        if (st == COOL_COOLING || st == COOL_PROVING || st == COOL_ON_NO_PROOF || st == COOL_DEHUMIDIFYING) return true;
    }
    return false;
}

// The stage rule of units other than type 3.
void Stage_rule(uint8_t* st, int s)
{
    switch (*st) {
    case COOL_FAN_FAILED:
    case COOL_AMBIENT_LOCKOUT:
    case COOL_FREEZE:
        Put(hvac_dehum_status, 0);
        break;
    case COOL_COOLING:
        Cooling(st, s);
        break;
    case COOL_PROVING:
        if (!Proof_configured() || Proof_on())
            *st = pass.dh != 0 ? COOL_DEHUMIDIFYING : COOL_COOLING;
        else
            *st = COOL_ON_NO_PROOF;
        if (Two_speed_stage_one(s)) hvac_fan_speed_sel = uint8_t(Get(hvcl_fan_speed));
        break;
    case COOL_ON_NO_PROOF:
        if (pass.dh != 0) {
            *st = COOL_DEHUMIDIFYING;
            break;
        }
        if (Proof_configured() && Proof_on()) *st = COOL_COOLING;
        Cooling(st, s);
        break;
    case COOL_OFF:
        Off(st, s);
        break;
    case COOL_SWITCHING_OFF:
        *st = Proof_configured() && Proof_on() ? COOL_OFF_PROOF_ON : COOL_OFF;
        if (!Other_stage_running(s)) Set_unit_status(HVAC_STATUS_NORMAL);
        break;
    case COOL_OFF_PROOF_ON:
        if (Proof_configured() && !Proof_on()) *st = COOL_OFF;
        Off(st, s);
        break;
    case COOL_DEHUMIDIFYING:
        Dehumidifying(st, s);
        break;
    case COOL_START_REQUESTED:
        if (Hvac_fan_running()) *st = COOL_PROVING;
        break;
    default:
        break;
    }
}

// The suction-pressure limit of the unit's cooling.
bool Suction_limit()
{
    const int index = pass.suction_index;
    if (index <= 0 || index > 0xFF) return false;
    float value = 0;
    float limit = 0;
    if (!Analog_input_value(uint8_t(index), &value)) return false;
    if (Get_float(&limit, hvcl_max_suction_setpoint) != AOK) return false;
    return value > limit;
}

bool Ambient_lockout_state(uint8_t st)
{
    switch (st) {
    case COOL_AMBIENT_LOCKOUT:
    case COOL_COOLING:
    case COOL_PROVING:
    case COOL_ON_NO_PROOF:
    case COOL_DEHUMIDIFYING:
    case COOL_START_REQUESTED:
    case COOL_SEQ_STOP_DELAY:
    case COOL_SEQ_MIN_RUN:
        return true;
    default:
        return false;
    }
}

// The protections of a stage, in order; each may overwrite what an earlier one set.
uint8_t Protections(uint8_t st)
{
    if (Hvac_freeze_protect(st))
        st = COOL_FREEZE;
    else if (st == COOL_FREEZE)
        st = COOL_OFF;

    if (pass.amb_lockout && Ambient_lockout_state(st) && Hvac_cool_amb_lockout()) {
        Hvac_cd_stop(Countdown(hvac_cd.cool_start));
        if (Have_t_and_target() && pass.t < pass.target + hvac_cool_offset) {
            st = COOL_SWITCHING_OFF;
        } else {
            st = COOL_AMBIENT_LOCKOUT;
            Set_unit_status(HVAC_STATUS_AMBIENT_LOCKOUT);
        }
    } else if (st == COOL_AMBIENT_LOCKOUT) {
        st = COOL_SWITCHING_OFF;
    }

    if (Suction_limit())
        st = COOL_SUCTION_LIMIT;
    else if (st == COOL_SUCTION_LIMIT)
        st = COOL_OFF;

    if (hvac_fan_fail[hvac_unit] != 0)
        st = COOL_FAN_FAILED;
    else if (st == COOL_FAN_FAILED)
        st = COOL_OFF;

    const bool unwired = relay_pass.Known(Stage()) || Unwired_point(hvcl_cool_stages_outp);
    if (unwired) {
        last_get_err = BPALLO;
        relay_pass.Note(Stage());
    }
    if (uint8_t ov = 0; !unwired && Override_of(hvcl_cool_stages_outp, &ov)) {
        if (ov != 0)
            st = On_allocated(hvcl_cool_stages_outp) ? COOL_OVERRIDE_ON : COOL_OVERRIDE_OFF;
        else if (st == COOL_OVERRIDE_OFF || st == COOL_OVERRIDE_ON)
            st = COOL_OFF;
    }
    return st;
}

bool Coil_temp(float* coil)
{
    if (coil_pass.Known(Stage())) {
        // As the read of the slot number leaves it.
        last_get_err = AOK;
        return false;
    }
    return Sensor(hvcl_coil_temp, coil);
}

}  // namespace

int Hvac_cool_stages()
{
    // The control step, the all-off test and the outputs ask in every unit pass.
    static unit_pass_value<int> stages;
    return stages.Get([] {
        if (Sequenced()) return SEQUENCED_COOL_STAGES;
        return std::clamp(int(Get(hvcl_num_of_cool_stages)), 0, HVAC_COOL_STAGES);
    });
}

void Hvac_cool_control()
{
    hvac_dehum_offset = Hvac_dehum_setback();
    const bool sequenced = Sequenced();
    pass = cool_pass{};
    pass.sequenced = sequenced;
    // The inline read of a plain element, else the full read.
    if (int32_t type = 0; db_short::Read_long(&type, hvcl_frzprot_cntl_type, DIMLIST, &hvac_dims)) {
        pass.freeze_type = uint8_t(type);
        pass.have_freeze_type = true;
    } else {
        pass.have_freeze_type = Db_getb(&pass.freeze_type, hvcl_frzprot_cntl_type, DIMLIST, &hvac_dims) == AOK;
    }
    pass.amb_lockout = Get(hvcl_amb_lockout_enable) != 0;
    pass.suction_index = Get(hvcl_max_suction_index);
    pass.stages = Hvac_cool_stages();
    pass.precond = std::clamp(int(Get(hvcl_num_precond_coils)), 0, pass.stages);
    bool dh_per_stage = false;
    if (!sequenced) {
        if (Get(hvdh_type) == STAND_ALONE_DEHUMIDIFIER) {
            hvac_dims.index[DIM_CLS] = 1;
            pass.dh = Hvac_dehum_demand();
        } else {
            dh_per_stage = true;
        }
    }
    pass.have_t = Cooling_control_temp(&pass.t);
    // The setback is the unit's: evaluated once a pass, it holds for every stage.
    hvac_cool_offset = Hvac_cool_setback();
    relay_pass.Read(hvcl_cool_stages_outp, DIM_CLS);
    coil_pass.Read(hvcl_coil_temp, DIM_CLS);
    // The stages' statuses and targets as rows: a stage's status is written at the end of its own
    // turn only, so the row read before the loop holds what each turn would read at its start.
    int32_t statuses[HVAC_COOL_STAGES];
    float targets[HVAC_COOL_STAGES];
    const bool have_statuses = Get_row(hvac_cool_status, DIM_CLS, pass.stages, statuses);
    const bool have_targets = Getf_row(hvcl_target, DIM_CLS, pass.stages, targets);
    for (int s = 1; s <= pass.stages; ++s) {
        hvac_dims.index[DIM_CLS] = s;
        if (dh_per_stage) pass.dh = Hvac_dehum_demand();
        const auto stored = uint8_t(have_statuses ? statuses[s - 1] : Get(hvac_cool_status));
        uint8_t st = stored;
        if (have_targets) {
            pass.target = targets[s - 1];
            pass.have_target = true;
            last_get_err = AOK;  // as the read leaves it
        } else {
            pass.have_target = Get_float(&pass.target, hvcl_target) == AOK;
        }
        st = Protections(st);
        if (sequenced)
            Hvac_cool_stage_seq(&st, s);
        else
            Stage_rule(&st, s);
        Put_changed(hvac_cool_status, stored, st);
    }
    if (Hvac_cool_all_off()) Set_unit_status(HVAC_STATUS_NORMAL);
}

int Hvac_freeze_protect(int status)
{
    if (!pass.have_freeze_type) return 0;
    const uint8_t type = pass.freeze_type;
    uint16_t* start = Countdown(hvac_cd.cool_start);
    if (type == FREEZE_BY_COIL_SENSOR) {
        float coil = 0;
        if (!Coil_temp(&coil)) return 0;
        const float sp = Getf(hvcl_frzprot_sp);
        uint16_t* release = Countdown(hvac_cd.freeze_release);
        if (coil < sp - FREEZE_BAND) {
            Hvac_cd_stop(start);
            Hvac_cd_stop(release);
            return 1;
        }
        if (status != COOL_FREEZE) return 0;
        if (coil > sp + FREEZE_BAND) {
            if (!Hvac_cd_expired(release, pass.sequenced ? FREEZE_RELEASE_SEQUENCED : 0)) return 1;
            Hvac_cd_stop(release);
            return 0;
        }
        // Back inside the band: the release waits for the coil to warm up again.
        Hvac_cd_stop(release);
        return 1;
    }
    if (type == FREEZE_BY_STAT) {
        uint8_t stat = 0;
        if (!Digital_configured(hvcl_frzprot_stat, &stat) || stat == 0) return 0;
        Hvac_cd_stop(start);
        return 1;
    }
    return 0;
}

namespace {

// The lockout set point of the unit, as the pass first read it (each time while the read trace
// is on, to be seen): the status of the read, last_get_err as the read left it.
int Amb_lockout_sp(float* sp)
{
    if (!pass.amb_sp_read || Db_read_trace_on()) {
        pass.amb_sp_status = Get_float(&pass.amb_sp, hvcl_amb_lockout_sp);
        pass.amb_sp_error = last_get_err;
        pass.amb_sp_read = true;
    }
    last_get_err = pass.amb_sp_error;
    if (pass.amb_sp_status == AOK) *sp = pass.amb_sp;
    return pass.amb_sp_status;
}

}  // namespace

int Hvac_cool_amb_lockout()
{
    float outside = 0;
    float sp = 0;
    if (!Outside_temp(&outside) || Amb_lockout_sp(&sp) != AOK) return 0;
    if (sp - hvac_outside_db > outside) {
        Hvac_cd_stop(Countdown(hvac_cd.cool_start));
        return 1;
    }
    return Get(hvac_cool_status) == COOL_AMBIENT_LOCKOUT && sp + hvac_outside_db > outside ? 1 : 0;
}

void Hvac_precond_coils(uint8_t* status, int stage)
{
    uint8_t st = *status;
    bool damper_open = false;
    if (Damper_enabled() != 0) {
        uint8_t v = 0;
        if (Configured(hvdm_outside_damper_proof))
            damper_open = Digital_configured(hvdm_outside_damper_proof, &v) && v == 1;
        else
            damper_open = Digital_allocated(hvdm_outside_damper, &v) && v == 1;
    }
    const int freeze_type = pass.have_freeze_type ? pass.freeze_type : 0;
    float coil = 0;
    const bool have_coil = Coil_temp(&coil);
    bool freeze_ok = true;
    if (freeze_type == FREEZE_BY_COIL_SENSOR)
        freeze_ok = !Configured(hvcl_coil_temp) || (have_coil && float(Tenths(hvcl_precond_lat_lolimit)) < coil * 10.0f);
    else if (freeze_type == FREEZE_BY_STAT)
        freeze_ok = !Configured(hvcl_frzprot_stat) || !On_configured(hvcl_frzprot_stat);

    const bool first = stage == pass.stages - pass.precond + 1;
    float enable = 0;
    const bool have_enable =
        Get_float(&enable, first ? hvcl_precond1_enable_tmp : hvcl_precond2_enable_tmp) == AOK;
    float outside = 0;
    float retn = 0;
    const bool warm_outside = Outside_temp(&outside) && have_enable && enable < outside &&
                              Hvac_return_air(&retn) && retn < outside && pass.have_t && pass.t < outside;

    uint16_t* start = Countdown(hvac_cd.cool_start);
    const bool running = st == COOL_COOLING || st == COOL_ON_NO_PROOF || st == COOL_DEHUMIDIFYING;
    if (warm_outside && freeze_ok) {
        bool main_on = false;
        const int saved = Stage();
        for (int c = 1; c <= pass.stages - pass.precond; ++c) {
            hvac_dims.index[DIM_CLS] = c;
            if (On_allocated(hvcl_cool_stages_outp)) main_on = true;
        }
        hvac_dims.index[DIM_CLS] = saved;
        bool dew_ok = true;
        float rh = 0;
        // The dew point test needs the stage's coil temperature; without one it passes.
        if (Get(hvcl_precond_use_dewpt) != 0 && Sensor(hvdh_outside_humidity, &rh) && have_coil &&
            Dew_point_f(outside, rh) > coil)
            dew_ok = false;
        const bool go = main_on && dew_ok && damper_open;
        if (st == COOL_OFF) {
            if (!go) {
                Hvac_cd_stop(start);
            } else if (Hvac_cd_expired(start, Minutes_setting(hvcl_predelay_interval))) {
                st = COOL_START_REQUESTED;
                Set_unit_status(HVAC_STATUS_COOL_STARTING);
                Hvac_cd_stop(start);
            }
        } else if (running && !go) {
            st = COOL_SWITCHING_OFF;
            Hvac_cd_stop(start);
        }
    } else if (running) {
        if (Hvac_cd_expired(Countdown(hvac_cd.cool_stop), Minutes_setting(hvcl_postdelay_interval))) {
            st = COOL_SWITCHING_OFF;
            Stop_stop_delays();
        }
    } else if (st == COOL_OFF) {
        Hvac_cd_stop(start);
    }
    *status = st;
}

int Hvac_cool_all_off()
{
    const int stages = Hvac_cool_stages();
    int32_t statuses[HVAC_COOL_STAGES];
    const bool have_statuses =
        hvac_dims.index[DIM_AH] == hvac_unit && Get_row(hvac_cool_status, DIM_CLS, stages, statuses);
    for (int s = 1; s <= stages; ++s) {
        const int st = have_statuses ? statuses[s - 1] : Db_getval(hvac_cool_status, hvac_unit, s);
        if (st != COOL_OFF && st != COOL_SWITCHING_OFF && st != COOL_OFF_PROOF_ON) return 0;
    }
    return 1;
}

void Hvac_cool_outputs()
{
    const int stages = Hvac_cool_stages();
    for (int s = 1; s <= stages; ++s) {
        hvac_dims.index[DIM_CLS] = s;
        if (relay_pass.Known(s)) {
            last_get_err = BPALLO;
            continue;
        }
        switch (Get(hvac_cool_status)) {
        case COOL_OVERRIDE_OFF:
        case COOL_OVERRIDE_ON:
            break;
        case COOL_COOLING:
        case COOL_PROVING:
        case COOL_ON_NO_PROOF:
        case COOL_DEHUMIDIFYING:
        case COOL_SEQ_STOP_DELAY:
        case COOL_SEQ_MIN_RUN:
            Put_relay(hvcl_cool_stages_outp, 1);
            break;
        default:
            Put_relay(hvcl_cool_stages_outp, 0);
            break;
        }
    }
}
