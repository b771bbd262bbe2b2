// The condenser fans of a local HVAC unit: up to eight fans on relays in two refrigerant
// circuits (the first half of the fans circuit A, the second half circuit B). Each fan is a
// stage with its own liquid-temperature setpoint: on when either liquid temperature of its
// circuit reaches the setpoint plus the dead band, off once both are at or below the setpoint
// minus the dead band and the fan has run its minimum run time. The condenser status records
// what happened in the pass.
#include "Database/db_access.h"
#include "hvac/hvac_task.h"
#include "hvac/unit_points.h"
#include "hvac/unit_steps.h"

using namespace hvac_points;

namespace {

// hvcd_fan_status values.
constexpr uint8_t COND_FAN_OFF = 0;
constexpr uint8_t COND_FAN_SWITCHING_OFF = 1;
constexpr uint8_t COND_FAN_ON = 3;
constexpr uint8_t COND_FAN_OVERRIDE_ON = 6;
constexpr uint8_t COND_FAN_OVERRIDE_OFF = 7;
constexpr uint8_t COND_FAN_MIN_RUN = 9;
// hvcd_status values.
constexpr uint8_t COND_ALL_OFF = 1;
constexpr uint8_t COND_RUNNING = 2;
constexpr uint8_t COND_FAN_SWITCHED_ON = 3;
constexpr uint8_t COND_FAN_SWITCHED_OFF = 4;

constexpr int SIX_FANS_SETTING = 1;

// The fans whose relay reference names no point, as the control step of a unit pass found them:
// the output stage of the pass has nothing to switch there.
unwired_relays relay_pass;

// The number of fans of the unit: 0 none, 6 or 8.
int Fans()
{
    const int setting = Get(hvac_num_cond_fans);
    if (setting == 0) return 0;
    return setting == SIX_FANS_SETTING ? 6 : HVAC_COND_FANS;
}

// The two liquid temperatures of a circuit (0 A, 1 B); a sensor that is not allocated reads 0.
// `unwired` the sensors' row as Unwired_row gave it.
void Liquid_temps(int circuit, uint64_t unwired, float t[2])
{
    const int saved = hvac_dims.index[DIM_CLS];
    for (int k = 0; k < 2; ++k) {
        const int sensor = 2 * circuit + k + 1;
        hvac_dims.index[DIM_CLS] = sensor;
        t[k] = 0.0f;
        if (Row_unwired(unwired, sensor))
            last_get_err = BPALLO;
        else
            Analog_allocated(hvcl_liq_temp, &t[k]);
    }
    hvac_dims.index[DIM_CLS] = saved;
}

bool Other_fan_running(int fans, int self)
{
    for (int f = 1; f <= fans; ++f) {
        if (f == self) continue;
        const int st = Db_getval(hvcd_fan_status, hvac_unit, f);
        if (st == COND_FAN_ON || st == COND_FAN_MIN_RUN) return true;
    }
    return false;
}

}  // namespace

void Hvac_condenser_fans()
{
    const int fans = Fans();
    if (fans == 0) return;
    const int half = fans / 2;
    float liquid[2][2];
    const uint64_t liquid_unwired = Unwired_row(hvcl_liq_temp, DIM_CLS);
    Liquid_temps(0, liquid_unwired, liquid[0]);
    Liquid_temps(1, liquid_unwired, liquid[1]);
    const float db = Getf(hvcd_stage_deadband);
    const long min_run = long(Get(hvcd_min_run_time)) * 60;
    float stage_sp[HVAC_COND_FANS / 2];
    if (Getf_row(hvcd_stage_sp, DIM_CNDT, half, stage_sp)) {
        hvac_dims.index[DIM_CNDT] = half;  // where the loop below leaves it
    } else {
        for (int m = 1; m <= half; ++m) {
            hvac_dims.index[DIM_CNDT] = m;
            stage_sp[m - 1] = Getf(hvcd_stage_sp);
        }
    }
    // Each fan's status is written at the end of its own turn only: the row read before the
    // loop holds what each turn would read at its start.
    int32_t fan_status[HVAC_COND_FANS];
    const bool have_statuses = Get_row(hvcd_fan_status, DIM_SCCF, fans, fan_status);
    bool switched = false;
    relay_pass.Read(hvac_cond_out, DIM_SCCF);
    for (int f = 1; f <= fans; ++f) {
        hvac_dims.index[DIM_SCCF] = f;
        const auto stored = uint8_t(have_statuses ? fan_status[f - 1] : Get(hvcd_fan_status));
        uint8_t st = stored;
        const bool unwired = relay_pass.Known(f) || Unwired_point(hvac_cond_out);
        if (unwired) {
            last_get_err = BPALLO;
            relay_pass.Note(f);
        }
        if (uint8_t ov = 0; !unwired && Override_of(hvac_cond_out, &ov)) {
            if (ov != 0)
                st = On_allocated(hvac_cond_out) ? COND_FAN_OVERRIDE_ON : COND_FAN_OVERRIDE_OFF;
            else if (st == COND_FAN_OVERRIDE_ON)
                st = COND_FAN_ON;
            else if (st == COND_FAN_OVERRIDE_OFF)
                st = COND_FAN_OFF;
        }
        const float* t = liquid[f <= half ? 0 : 1];
        const float sp = stage_sp[(f - 1) % half];
        uint16_t* run = &hvac_cd.cond_fan_run[hvac_unit - 1][f - 1];
        switch (st) {
        case COND_FAN_OFF:
            Hvac_cd_stop(run);
            if (t[0] >= sp + db || t[1] >= sp + db) {
                switched = true;
                st = COND_FAN_ON;
                Put(hvcd_status, COND_FAN_SWITCHED_ON);
            }
            break;
        case COND_FAN_SWITCHING_OFF:
            if (!Other_fan_running(fans, f)) Put(hvcd_status, COND_ALL_OFF);
            st = COND_FAN_OFF;
            break;
        case COND_FAN_ON:
        case COND_FAN_MIN_RUN: {
            if (!switched) Put(hvcd_status, COND_RUNNING);
            const bool run_over = Hvac_cd_expired(run, uint16_t(min_run > 65534 ? 65534 : min_run));
            if (t[0] <= sp - db && t[1] <= sp - db) {
                if (run_over) {
                    switched = true;
                    st = COND_FAN_SWITCHING_OFF;
                    Put(hvcd_status, COND_FAN_SWITCHED_OFF);
                } else {
                    st = COND_FAN_MIN_RUN;
                }
            } else {
                st = COND_FAN_ON;
            }
            break;
        }
        default:
            break;
        }
        Put_changed(hvcd_fan_status, stored, st);
    }
}

void Hvac_condenser_outputs()
{
    const int fans = Fans();
    for (int f = 1; f <= fans; ++f) {
        hvac_dims.index[DIM_SCCF] = f;
        if (relay_pass.Known(f)) {
            last_get_err = BPALLO;
            continue;
        }
        const int st = Get(hvcd_fan_status);
        if (st == COND_FAN_OVERRIDE_ON || st == COND_FAN_OVERRIDE_OFF) continue;
        Put_relay(hvac_cond_out, st == COND_FAN_ON || st == COND_FAN_MIN_RUN ? 1 : 0);
    }
}
