// Modulating gas heat: the gas stage's rule and its valve outputs.
#include "hvac/gas_heat.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "hvac/heat_kinds.h"
#include "hvac/heating.h"
#include "hvac/hvac_task.h"
#include "hvac/sensors.h"
#include "hvac/unit_steps.h"

namespace {

constexpr int MINUTE = 60;
constexpr int REVERSE = 1;  // error = setpoint - measurement: more heat when below
constexpr int GAS_FROM_SUPPLY = 0;

void Set_unit_status(int status) { Gl_putval(status, hvac_status, int(hvac_unit)); }

bool Allowed() { return hvac_dehum_active == 0 || Db_getval(hvdh_aux_heat_dur_dehum_enabl, int(hvac_unit)) != 0; }

// One step of the valve's regulator; false when the supply air it regulates cannot be read or
// has no target, which ends the stage.
bool Regulate(float target)
{
    const int unit = hvac_unit;
    trend_reg* reg = &hvac_gas_reg[unit];
    if (Db_getval(hvht_ctrl_gas_from, unit) == GAS_FROM_SUPPLY) {
        float supply = 0;
        if (!Hvac_supply_air(&supply)) return false;
        const float sp = Db_getfval(hvht_gas_supply_target, unit);
        if (sp == 0.0f) return false;
        // The gains are kept in tenths: the stored tenths / 10 is the value the settings show.
        reg->gain = Db_getfval(hvht_gas_pi_kp);
        reg->integral_time = float(Db_getval(hvht_gas_pi_tn));
        reg->measurement = supply;
        reg->setpoint = sp;
    } else {
        reg->gain = Db_getfval(hvht_gas_pi_kp_zone);
        reg->integral_time = float(Db_getval(hvht_gas_pi_tn_zone));
        reg->measurement = hvac_heat_temp;
        reg->setpoint = target - hvac_heat_offset;
    }
    reg->output_min = float(Db_getval(hvht_gas_valve_min_open, unit));
    reg->output_max = float(Db_getval(hvht_gas_valve_max_open, unit));
    Run_trend_regulator(reg, REVERSE);
    Gl_putfval(reg->output, hvht_gas_pi_output, unit);
    reg->last_second = Db_getval(syst_current_on_sec);
    return true;
}

void Heating(uint8_t* st, int s, float target)
{
    if (!Allowed()) {
        *st = HEAT_SWITCHING_OFF;
        return;
    }
    if (!Hvac_fan_running()) {
        *st = HEAT_SWITCHING_OFF;
        Set_unit_status(HVAC_STATUS_HEAT_STOPPING);
        return;
    }
    if (hvac_dehum_active == 0) Set_unit_status(HVAC_STATUS_HEATING);
    if (s == 1 && hvac_fan_type == HVAC_FAN_TWO_SPEED)
        hvac_fan_speed_sel = uint8_t(Db_getval(hvht_fan_speed, int(hvac_unit)));
    if (!Regulate(target)) {
        *st = HEAT_SWITCHING_OFF;
        Set_unit_status(HVAC_STATUS_HEAT_STOPPING);
    }
    if (target - hvac_heat_offset + hvac_zone_db < hvac_heat_temp) {
        *st = HEAT_SWITCHING_OFF;
        Set_unit_status(HVAC_STATUS_HEAT_STOPPING);
    }
}

void Valve(int on, float position)
{
    const int unit = hvac_unit;
    if (const int bp = Db_checkbp(hvht_gas_valve, unit)) Gl_putval(on, digi_current_value, BPINDEX, bp);
    if (const int bp = Db_checkbp(hvht_gas_valve_vo, unit)) Gl_putfval(position, anlg_current_value, BPINDEX, bp);
}

}  // namespace

void Hvac_gas_valve(uint8_t* st, int s)
{
    const int unit = hvac_unit;
    float t = 0;
    float target = 0;
    if (hvac_heat_temp_valid) {
        t = hvac_heat_temp;
        Heat_target(AUX_HEAT, s, &target);
    }
    // A stage without a target is switched off; one already off stays as it is, so that it
    // does not write the unit status every pass.
    if (target == 0.0f && *st != HEAT_OFF) *st = HEAT_SWITCHING_OFF;
    switch (*st) {
    case HEAT_OFF:
        if (Allowed() && target != 0.0f && target - hvac_heat_offset - hvac_zone_db >= t) {
            *st = HEAT_START_REQUESTED;
            Set_unit_status(HVAC_STATUS_HEAT_STARTING);
        }
        break;
    case HEAT_SWITCHING_OFF:
        *st = HEAT_OFF;
        if (s == 1) Set_unit_status(HVAC_STATUS_NORMAL);
        Gl_putfval(0.0f, hvht_gas_pi_output, unit);
        break;
    case HEAT_START_REQUESTED:
        if (!Allowed())
            *st = HEAT_SWITCHING_OFF;
        else if (Hvac_fan_running())
            *st = HEAT_LOW_FIRE;
        break;
    case HEAT_LOW_FIRE: {
        uint16_t* low_fire = Heat_cd(AUX_HEAT.start, s);
        if (!Allowed() || !Hvac_fan_running()) {
            // A later start lights at low fire for the whole time again.
            *st = HEAT_SWITCHING_OFF;
            Hvac_cd_stop(low_fire);
        } else if (Hvac_cd_expired(low_fire, uint16_t(Db_getval(hvht_gas_valve_low_fire_dur, unit) * MINUTE))) {
            *st = HEAT_HEATING;
            Set_unit_status(HVAC_STATUS_HEAT_STARTING);
            Hvac_cd_stop(low_fire);
        }
        break;
    }
    case HEAT_HEATING:
        Heating(st, s, target);
        break;
    default:
        break;
    }
}

void Hvac_gas_outputs()
{
    const int unit = hvac_unit;
    const int st = Db_getval(hvac_aux_heat_status, unit, 1);
    if (Heat_stage_on(st)) {
        Valve(1, Db_getfval(hvht_gas_pi_output, unit));
    } else if (st == HEAT_LOW_FIRE) {
        const auto low_fire = float(Db_getval(hvht_gas_valve_low_fire_pos, unit));
        Gl_putfval(low_fire, hvht_gas_pi_output, unit);
        Valve(1, low_fire);
    } else if (st != HEAT_OVERRIDE_OFF && st != HEAT_OVERRIDE_ON && st != HEAT_START_REQUESTED) {
        Valve(0, 0.0f);
    }
}
