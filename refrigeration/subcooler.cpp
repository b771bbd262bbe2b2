// Liquid subcoolers: one or two solenoid valves open the subcooler's evaporator in stages by
// the subcooled liquid temperature, only while a compressor of the suction group runs, and
// within their minimum on and off times.
//
// With two valves and three stages, stage 1 is valve 1, stage 2 valve 2 alone and stage 3 both.
// Valve 2 stages plainly; valve 1 follows the direction of the temperature: rising it opens in
// stage 1 and again in stage 3 and gives way when valve 2 takes stage 2; falling it closes at
// its cut-out or, with valve 2 open, at the stage-3 cut-out, and takes over from valve 2 when
// valve 2 drops out, as long as the temperature is above its own cut-out.
#include "refrigeration/subcooler.h"

#include <algorithm>
#include <cstdint>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "alarms/alarms.h"
#include "kernel/countdown.h"
#include "kernel/shell.h"
#include "refrigeration/alarm_override.h"
#include "refrigeration/circuit_common.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/suction_sensors.h"

namespace {

constexpr int PROOF_BY_INPUT = 1;
constexpr int PROOF_BY_CURRENT = 2;
constexpr int ALARM_HI_SUBCOOL_TEMP = 40;

float subcooler_prev_temp[REFR_MAX_SUBCOOLERS];
// A circuit naming no subcooler has been logged.
bool bad_index_logged[REFR_MAX_GROUPS][REFR_MAX_CIRCUITS];

bool Compressor_running(int sg)
{
    const int proof = Db_getval(rfcp_proof_type, sg);
    const int count = Refr_compressor_count(uint8_t(sg));
    for (int cp = 1; cp <= count; ++cp) {
        uint8_t v = 0;
        float amps = 0;
        switch (proof) {
        case PROOF_BY_INPUT:
            if (Db_cgetb(&v, digi_current_value, rfcp_inp, sg, cp) != 0 && v != 0) return true;
            break;
        case PROOF_BY_CURRENT: {
            const uint8_t bp = Db_checkbp(rfcp_ct, sg, cp);
            if (bp != 0 && Analog_input_value(bp, &amps) &&
                amps > float(Db_getval(syst_low_ct_trig_level)))
                return true;
            break;
        }
        default:
            if (Db_cgetb(&v, digi_current_value, rfcp_outp, sg, cp) != 0 && v != 0) return true;
            break;
        }
    }
    return false;
}

bool Valve_open(int s, int v)
{
    uint8_t x = 0;
    return Db_cgetb(&x, digi_current_value, rfsc_outp, s, v) != 0 && x != 0;
}

float Cutin(int s, int stage) { return Db_getfval(rfsc_cutin_sp, s, stage); }
float Cutout(int s, int stage) { return Db_getfval(rfsc_cutout_sp, s, stage); }

// The wanted state of valve v of subcooler s at temperature t (previous p).
int Wanted(int s, int v, bool staged_by_direction, bool cur, float t, float p)
{
    if (!staged_by_direction) {
        if (cur && Cutout(s, v) >= t) return 0;
        if (!cur && Cutin(s, v) <= t) return 1;
        return cur ? 1 : 0;
    }
    const bool second_open = Valve_open(s, 2);
    if (cur) {
        if (t > p && second_open && Cutin(s, 3) >= t) return 0;
        if (t < p && (Cutout(s, 1) >= t || (second_open && Cutout(s, 3) >= t))) return 0;
        return 1;
    }
    if (t > p && ((Cutin(s, 1) <= t && t <= Cutin(s, 2)) || Cutin(s, 3) <= t)) return 1;
    if (t < p && !second_open && Cutout(s, 1) < t) return 1;
    return 0;
}

void Drive_valve(int s, int v, int wanted, bool running)
{
    const uint8_t bp = Db_checkbp(rfsc_outp, s, v);
    if (bp == 0 || Db_getval(digi_override_status, BPINDEX, int(bp)) != 0) return;
    uint16_t* min_on = &refr_cd.subcooler_valve[s - 1][v - 1][SUBCOOLER_CD_MIN_ON];
    uint16_t* min_off = &refr_cd.subcooler_valve[s - 1][v - 1][SUBCOOLER_CD_MIN_OFF];
    uint16_t* proof = &refr_cd.subcooler[s - 1];
    if (!running) {
        if (Timer16_start_expired(proof, uint16_t(Db_getval(rfsc_comp_proof_delay))))
            Gl_putval(0, digi_current_value, BPINDEX, int(bp));
        return;
    }
    if (wanted != 0 && !Timer16_running(min_off)) {
        Gl_putval(1, digi_current_value, BPINDEX, int(bp));
        Timer16_stop(min_off);
        if (!Timer16_running(min_on)) *min_on = uint16_t(Db_getval(rfsc_min_on, s) * 60);
    } else if (wanted == 0 && !Timer16_running(min_on)) {
        Gl_putval(0, digi_current_value, BPINDEX, int(bp));
        Timer16_stop(min_on);
        if (!Timer16_running(min_off)) *min_off = uint16_t(Db_getval(rfsc_min_off, s) * 60);
    }
    Timer16_stop(proof);
}

}  // namespace

void Subcooler_control()
{
    if (!circuit_common::Current_valid())
        return;
    const int s = Db_getval(rfct_subc_index, DIMLIST, &dims);
    bool& logged = bad_index_logged[suction_group - 1][circuit - 1];
    if (s < 1 || s > REFR_MAX_SUBCOOLERS) {
        if (!logged)
            PcPrintf("ERROR: Subcooler_control(): circuit %d of suction group %d names subcooler %d\n",
                     int(circuit), int(suction_group), s);
        logged = true;
        return;
    }
    logged = false;
    dims.index[DIM_SC] = s;
    const int valves = std::clamp<int32_t>(Db_getval(rfsc_num_of_valves, s), 0,
                                           REFR_MAX_SUBCOOLER_VALVES);
    const int stages = Db_getval(rfsc_num_of_stages, s);
    const uint8_t sensor = Db_checkbp(rfsc_temp, s);
    const float t = sensor != 0 ? Db_getfval(anlg_current_value, BPINDEX, int(sensor)) : 0.0f;
    const float p = subcooler_prev_temp[s - 1];
    const bool running = Compressor_running(suction_group);
    for (int v = valves; v >= 1; --v) {
        dims.index[DIM_SCV] = v;
        const bool by_direction = v == 1 && valves == 2 && stages == 3;
        Drive_valve(s, v, Wanted(s, v, by_direction, Valve_open(s, v), t, p), running);
    }
    if (sensor != 0 && !Rack_suspension_running(rack))
        Report_alarm(ALARM_HI_SUBCOOL_TEMP, uint8_t(s), 0, 0, t);
    subcooler_prev_temp[s - 1] = t;
}
