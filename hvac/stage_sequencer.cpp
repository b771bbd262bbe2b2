// The stage sequencer of type-3 units.
//
// When a kind gets demand, each stage's start delay is its place in a staggered table: the
// first stage able to run waits the fan's motor delay, each further one a stage delay more;
// stages that cannot run (overridden off, locked out) take no place. When a stage starts, the
// stop delays are laid out the other way: the highest running stage stops first, each lower
// one a stage delay later. Every running stage is also held by its minimum run time.
#include "hvac/stage_sequencer.h"

#include <algorithm>
#include <cstring>

#include "Database/db_access.h"
#include "hvac/cooling.h"
#include "hvac/dampers.h"
#include "hvac/dehumidification.h"
#include "hvac/heat_kinds.h"
#include "hvac/heating.h"
#include "hvac/hvac_task.h"
#include "hvac/sensors.h"
#include "hvac/unit_steps.h"

float hvac_cool_offset;

namespace {

constexpr int SEQ_COOL_STAGES = 4;
constexpr int SEQ_SLOTS = 5;
constexpr int MINUTE = 60;
constexpr uint32_t LONGEST_DELAY = 65534;

enum seq_kind { SEQ_COOL = 0, SEQ_RECLAIM = 1, SEQ_AUX = 2, SEQ_KINDS = 3 };

// Per kind, unit (0-based) and stage (0-based): the start and stop delays in seconds that the
// sequencer laid out for the stage.
uint32_t on_delay[SEQ_KINDS][HVAC_MAX_UNITS][SEQ_SLOTS];
uint32_t off_delay[SEQ_KINDS][HVAC_MAX_UNITS][SEQ_SLOTS];

uint32_t& On_delay(seq_kind k, int s) { return on_delay[k][hvac_unit - 1][s - 1]; }
uint32_t& Off_delay(seq_kind k, int s) { return off_delay[k][hvac_unit - 1][s - 1]; }
uint16_t Delay(uint32_t seconds) { return uint16_t(std::min(seconds, LONGEST_DELAY)); }

void Set_unit_status(int status) { Gl_putval(status, hvac_status, int(hvac_unit)); }
void Set_dehum_status(int s, int v) { Gl_putval(v, hvac_dehum_status, int(hvac_unit), s); }

uint32_t Minutes_setting(uint16_t pnum) { return uint32_t(Db_getval(pnum, int(hvac_unit))) * MINUTE; }

// The delay before the first stage: none when the high-speed fan relay is already on.
uint32_t First_delay() { return hvac_fan_hi_on ? 0 : uint32_t(Db_getval(hvfn_motor_delay, int(hvac_unit))); }

// What a kind needs of its stages: how many, each one's status, which statuses take no place
// in the start table, which count as running, and the step between two stages.
struct seq_stages {
    seq_kind kind;
    int count;
    uint16_t status_pnum;
    uint32_t step;
    bool (*idle)(int status);     // gets start delay 0
    bool (*running)(int status);  // counts for the stop table
    int Status(int c) const { return Db_getval(status_pnum, int(hvac_unit), c); }
};

bool Cool_idle(int st) { return st == COOL_OVERRIDE_OFF || st == COOL_AMBIENT_LOCKOUT || st == COOL_FREEZE; }
bool Cool_running(int st)
{
    return st == COOL_COOLING || st == COOL_DEHUMIDIFYING || st == COOL_SEQ_STOP_DELAY || st == COOL_SEQ_MIN_RUN;
}
bool Reclaim_idle(int st) { return st == HEAT_OVERRIDE_OFF; }
bool Aux_idle(int st) { return st == HEAT_OVERRIDE_OFF || st == HEAT_AMBIENT_LOCKOUT; }
bool Heat_running(int st)
{
    return st == HEAT_HEATING || st == HEAT_REHEAT || st == HEAT_SEQ_SATISFIED || st == HEAT_SEQ_MIN_RUN;
}

seq_stages Cool_stages()
{
    return {SEQ_COOL, SEQ_COOL_STAGES, hvac_cool_status, Minutes_setting(hvcl_stage_delay), Cool_idle, Cool_running};
}

seq_stages Heat_stages(const heat_kind& k)
{
    const int unit = hvac_unit;
    int n = Db_getval(k.reclaim ? hvht_num_of_htrm_stages : hvht_num_of_aux_heat_stages, unit);
    n = std::clamp(n, 0, k.max_stages);
    return {k.reclaim ? SEQ_RECLAIM : SEQ_AUX, n,         k.status, Minutes_setting(hvht_stage_delay),
            k.reclaim ? Reclaim_idle : Aux_idle, Heat_running};
}

// Lays out the start delays: stages in order, each able one a step after the previous.
void Lay_out_on_delays(const seq_stages& k)
{
    uint32_t d = First_delay();
    for (int c = 1; c <= k.count; ++c) {
        if (k.idle(k.Status(c))) {
            On_delay(k.kind, c) = 0;
        } else {
            On_delay(k.kind, c) = d;
            d += k.step;
        }
    }
}

// Lays out the stop delays from the highest stage down over stage s and the running stages.
void Lay_out_off_delays(const seq_stages& k, int s)
{
    uint32_t d = 0;
    for (int c = k.count; c >= 1; --c) {
        if (c == s || k.running(k.Status(c))) {
            Off_delay(k.kind, c) = d;
            d += k.step;
        } else {
            Off_delay(k.kind, c) = 0;
        }
    }
}

bool Other_running(const seq_stages& k, int s)
{
    for (int c = 1; c <= k.count; ++c)
        if (c != s && k.running(k.Status(c))) return true;
    return false;
}

// The cooling control temperature; false without one (the stages then see no demand).
bool Control_temp(float* t) { return Hvac_control_temp(t, 1) != 0; }

// The values of the cooling demand tests.
struct cool_inputs {
    bool t_valid;
    float t, tg, off, dho, zdb, rh, ht, hb, lo, dd, ds;
};

cool_inputs Cool_inputs(int s)
{
    const int unit = hvac_unit;
    cool_inputs in{};
    in.t_valid = Control_temp(&in.t);
    in.tg = Db_getfval(hvcl_target, unit, 1);
    in.off = hvac_cool_offset;
    in.dho = hvac_dehum_offset;
    in.zdb = hvac_zone_db;
    in.rh = Db_getfval(hvac_calc_humidity, unit);
    in.ht = float(Db_getval(hvdh_humid_target, unit, s)) + in.dho;
    in.hb = float(Db_getval(hvdh_humid_target_deadband, unit));
    in.lo = Db_getfval(hvdh_cool_lolim_target, unit);
    in.dd = Db_getfval(hvac_calc_dewpoint_discharge, unit);
    in.ds = Db_getfval(hvac_calc_dewpoint_setpoint, unit);
    return in;
}

// Cooling and dehumidification demand; band is -zdb for a running stage (keep) and +zdb for
// an idle one (start), the humidity band likewise.
void Cool_demand(const cool_inputs& in, int sign, bool* cool, bool* dh)
{
    *cool = in.t_valid && in.t >= in.tg + in.off + sign * in.zdb;
    *dh = false;
    if (*cool || !in.t_valid || !(in.t > in.lo)) return;
    *dh = in.rh >= in.ht + sign * in.hb || in.dd > in.ds + in.dho + sign * in.zdb;
}

void Cool_running_stage(uint8_t* st, int s)
{
    const int unit = hvac_unit;
    uint16_t* start = &hvac_cd.cool_start[unit - 1][s - 1];
    uint16_t* stop = &hvac_cd.cool_stop[unit - 1][s - 1];
    uint16_t* min_run = &hvac_cd.cool_seq_min_run[unit - 1][s - 1];
    hvac_fan_speed_sel = 1;
    hvac_bypass_cmd = 0.0f;
    Hvac_cd_stop(start);
    if (!Hvac_fan_running()) {
        *st = COOL_SWITCHING_OFF;
        Set_unit_status(HVAC_STATUS_COOL_STOPPING);
        return;
    }
    if (!Hvac_cd_running(min_run)) Hvac_cd_expired(min_run, Delay(Minutes_setting(hvcl_min_run_time)));
    bool cool = false;
    bool dh = false;
    Cool_demand(Cool_inputs(s), -1, &cool, &dh);
    if (dh) {
        Set_unit_status(HVAC_STATUS_DEHUMIDIFYING);
        Set_dehum_status(s, 1);
        Hvac_smart_coil();
    } else {
        Set_unit_status(HVAC_STATUS_COOLING);
        Set_dehum_status(s, 0);
    }
    if (cool || dh) {
        Hvac_cd_stop(stop);
        *st = dh ? COOL_DEHUMIDIFYING : COOL_COOLING;
    } else if (!Hvac_cd_expired(stop, Delay(Off_delay(SEQ_COOL, s)))) {
        *st = COOL_SEQ_STOP_DELAY;
    } else if (!Hvac_cd_expired(min_run, Delay(Minutes_setting(hvcl_min_run_time)))) {
        *st = COOL_SEQ_MIN_RUN;
    } else {
        *st = COOL_SWITCHING_OFF;
        Set_unit_status(HVAC_STATUS_COOL_STOPPING);
    }
}

void Cool_idle_stage(uint8_t* st, int s)
{
    const int unit = hvac_unit;
    uint16_t* start = &hvac_cd.cool_start[unit - 1][s - 1];
    Hvac_cd_stop(&hvac_cd.cool_stop[unit - 1][s - 1]);
    bool cool = false;
    bool dh = false;
    Cool_demand(Cool_inputs(s), +1, &cool, &dh);
    if (!cool && !dh) {
        Hvac_cd_stop(start);
        *st = COOL_OFF;
        return;
    }
    hvac_fan_speed_sel = 1;
    Lay_out_on_delays(Cool_stages());
    if (!Hvac_cd_expired(start, Delay(On_delay(SEQ_COOL, s)))) {
        *st = COOL_SEQ_WAITING;
    } else {
        *st = COOL_START_REQUESTED;
        Set_unit_status(HVAC_STATUS_COOL_STARTING);
        Hvac_cd_stop(start);
    }
}

void Heat_running_stage(const heat_kind& k, uint8_t* st, int s)
{
    const bool dh = hvac_dehum_active != 0;
    hvac_fan_speed_sel = 1;
    if (!dh) hvac_bypass_cmd = 100.0f;
    Hvac_cd_stop(Heat_cd(k.start, s));
    if (!Hvac_fan_running()) {
        *st = HEAT_SWITCHING_OFF;
        Set_unit_status(HVAC_STATUS_HEAT_STOPPING);
        return;
    }
    if (!dh) Set_unit_status(HVAC_STATUS_HEATING);
    uint16_t* min_run = Heat_cd(k.min_run, s);
    uint16_t* stop = Heat_cd(k.stop, s);
    const uint16_t min_run_time = Delay(Minutes_setting(hvht_min_run_time));
    if (!Hvac_cd_running(min_run)) Hvac_cd_expired(min_run, min_run_time);
    float t = 0;
    float tg = 0;
    Heat_target(k, 1, &tg);
    const seq_kind kind = k.reclaim ? SEQ_RECLAIM : SEQ_AUX;
    if (Control_temp(&t) && t <= tg - hvac_heat_offset + hvac_zone_db) {
        Hvac_cd_stop(stop);
        *st = dh ? HEAT_REHEAT : HEAT_HEATING;
    } else if (!Hvac_cd_expired(stop, Delay(Off_delay(kind, s)))) {
        *st = HEAT_SEQ_SATISFIED;
    } else if (!Hvac_cd_expired(min_run, min_run_time)) {
        *st = HEAT_SEQ_MIN_RUN;
    } else {
        *st = HEAT_SWITCHING_OFF;
        Set_unit_status(HVAC_STATUS_HEAT_STOPPING);
    }
}

void Heat_idle_stage(const heat_kind& k, uint8_t* st, int s)
{
    uint16_t* start = Heat_cd(k.start, s);
    Hvac_cd_stop(Heat_cd(k.stop, s));
    float t = 0;
    float tg = 0;
    Heat_target(k, 1, &tg);
    if (!Control_temp(&t) || t > tg - hvac_heat_offset - hvac_zone_db) {
        Hvac_cd_stop(start);
        *st = HEAT_OFF;
        return;
    }
    hvac_fan_speed_sel = 1;
    const seq_stages stages = Heat_stages(k);
    Lay_out_on_delays(stages);
    if (!Hvac_cd_expired(start, Delay(On_delay(stages.kind, s)))) {
        *st = HEAT_SEQ_WAITING;
    } else {
        *st = HEAT_START_REQUESTED;
        Set_unit_status(HVAC_STATUS_HEAT_STARTING);
        Hvac_cd_stop(start);
    }
}

void Heat_stage_seq(const heat_kind& k, uint8_t* st, int s)
{
    switch (*st) {
    case HEAT_HEATING:
    case HEAT_REHEAT:
    case HEAT_SEQ_SATISFIED:
    case HEAT_SEQ_MIN_RUN:
        Heat_running_stage(k, st, s);
        break;
    case HEAT_OFF:
    case HEAT_SEQ_WAITING:
        Heat_idle_stage(k, st, s);
        break;
    case HEAT_SWITCHING_OFF:
        if (!Other_running(Heat_stages(k), s)) {
            Set_unit_status(HVAC_STATUS_NORMAL);
            hvac_fan_speed_sel = 0;
        }
        *st = HEAT_OFF;
        Hvac_cd_stop(Heat_cd(k.stop, s));
        Hvac_cd_stop(Heat_cd(k.min_run, s));
        break;
    case HEAT_START_REQUESTED:
        hvac_fan_speed_sel = 1;
        if (Hvac_fan_running()) {
            *st = HEAT_HEATING;
            Lay_out_off_delays(Heat_stages(k), s);
        }
        break;
    default:
        break;
    }
}

}  // namespace

void Hvac_sequencer_reset()
{
    std::memset(on_delay, 0, sizeof on_delay);
    std::memset(off_delay, 0, sizeof off_delay);
}

void Hvac_cool_stage_seq(uint8_t* st, int s)
{
    if (s < 1 || s > SEQ_COOL_STAGES) return;
    const int unit = hvac_unit;
    switch (*st) {
    case COOL_AMBIENT_LOCKOUT:
    case COOL_FREEZE:
        Set_dehum_status(s, 0);
        break;
    case COOL_COOLING:
    case COOL_DEHUMIDIFYING:
    case COOL_SEQ_STOP_DELAY:
    case COOL_SEQ_MIN_RUN:
        Cool_running_stage(st, s);
        break;
    case COOL_OFF:
    case COOL_SEQ_WAITING:
        Cool_idle_stage(st, s);
        break;
    case COOL_SWITCHING_OFF:
        if (!Other_running(Cool_stages(), s)) {
            Set_unit_status(HVAC_STATUS_NORMAL);
            Set_dehum_status(s, 0);
            hvac_fan_speed_sel = 0;
        }
        *st = COOL_OFF;
        Hvac_cd_stop(&hvac_cd.cool_stop[unit - 1][s - 1]);
        Hvac_cd_stop(&hvac_cd.cool_seq_min_run[unit - 1][s - 1]);
        break;
    case COOL_START_REQUESTED:
        hvac_fan_speed_sel = 1;
        if (Hvac_fan_running()) {
            *st = COOL_COOLING;
            Lay_out_off_delays(Cool_stages(), s);
        }
        break;
    default:
        break;
    }
}

void Hvac_reclaim_stage_seq(uint8_t* st, int s)
{
    if (s >= 1 && s <= HEAT_RECLAIM_STAGES_MAX) Heat_stage_seq(HEAT_RECLAIM, st, s);
}

void Hvac_aux_stage_seq(uint8_t* st, int s)
{
    if (s >= 1 && s <= AUX_HEAT_STAGES_MAX) Heat_stage_seq(AUX_HEAT, st, s);
}
