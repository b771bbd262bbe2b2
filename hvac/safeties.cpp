// The safety shutdowns of an HVAC unit: the site fire input, the unit's smoke detector and
// phase-loss monitor and the demand-limit step of its demand-limit group. A tripped safety whose
// shutdown is enabled sets the unit status to a shutdown value below 4; the status returns to
// normal (4) on the first pass after the cause clears. The dehumidifier fault inputs only
// raise their alarms. The reports are made every pass with the current input; their delays
// belong to the alarm types.
#include <algorithm>

#include "Database/db_access.h"
#include "alarms/alarms.h"
#include "hvac/cooling.h"
#include "hvac/hvac_task.h"
#include "hvac/supply_fan.h"
#include "hvac/unit_points.h"
#include "hvac/unit_steps.h"

using namespace hvac_points;

namespace {

constexpr int ALARM_FIRE = 52;
constexpr int ALARM_SMOKE = 53;
constexpr int ALARM_PHASE_LOSS = 54;
constexpr int ALARM_DESICCANT_FAULT = 62;
constexpr int ALARM_COMPRESSOR_FAULT = 63;

constexpr int NO_DEMAND_LIMIT_UNIT = 10;
constexpr int EMERGENCY_STEP = 0x80;
constexpr int TYPE_SEQUENCED = 3;
constexpr int SEQUENCED_COOL_STAGES = 4;
constexpr int HEAT_STAGE_OFF = 4;
constexpr int GAS_HEAT_MODULATING = 2;
constexpr int GAS_HEAT_STAGED = 3;
constexpr int HEAT_RECLAIM_STAGES = 4;
constexpr int AUX_HEAT_STAGES = 5;

// One tripped-input check: a tripped input with its shutdown enabled sets the shutdown status;
// an input that is no longer tripped returns that status (only that one) to normal.
void Check(bool tripped, bool shutdown_enabled, uint8_t shutdown_status, int* status, bool* shutdown)
{
    if (!shutdown_enabled) return;
    if (tripped) {
        *status = shutdown_status;
        *shutdown = true;
    } else if (*status == shutdown_status) {
        *status = HVAC_STATUS_NORMAL;
    }
}

void Report_fault_input(uint16_t ref, int alarm_type)
{
    uint8_t in = 0;
    if (Digital_allocated(ref, &in)) Report_alarm(alarm_type, hvac_unit, 0, 0, in);
}

// Relays of the stages a shutdown switches off, with the status each stage is left in.
void Stages_off(uint16_t relay, uint16_t status_pnum, int dim, int stages, int off_status)
{
    for (int s = 1; s <= stages; ++s) {
        hvac_dims.index[dim] = s;
        Put_relay(relay, 0);
        Put(status_pnum, off_status);
    }
}

}  // namespace

int Hvac_safeties()
{
    const uint8_t unit = hvac_unit;
    const int stored = Get(hvac_status);
    const bool stored_read = last_get_err == AOK;
    int status = stored;
    bool shutdown = false;
    uint8_t in = 0;

    if (Fire_input(&in)) {
        if (unit == 1) Report_alarm(ALARM_FIRE, 1, 0, 0, in);
        Check(in != 0, Get(hvfn_shtdwn_on_fire_alarm) != 0, HVAC_STATUS_FIRE, &status, &shutdown);
    }
    if (Digital_allocated(hvac_mntr_smoke, &in)) {
        Report_alarm(ALARM_SMOKE, unit, 0, 0, in);
        Check(in != 0, Get(hvfn_shtdwn_on_smoke_detect) != 0, HVAC_STATUS_SMOKE, &status, &shutdown);
    }
    if (Digital_allocated(hvac_mntr_phloss, &in)) {
        Report_alarm(ALARM_PHASE_LOSS, unit, 0, 0, in);
        Check(in != 0, Get(hvac_shtdwn_phloss_enabl) != 0, HVAC_STATUS_PHASE_LOSS, &status, &shutdown);
    }
    const int group = Get(hvac_demand_limit_unit);
    if (group >= 0 && group < NO_DEMAND_LIMIT_UNIT) {
        int step = Db_getval(dlim_current_step, group + 1);
        int level = Get(hvac_demand_limit_level);
        if (step & EMERGENCY_STEP) {
            step &= ~EMERGENCY_STEP;
            level = Get(hvac_demand_limit_emer_level);
        }
        Check(step >= level, true, HVAC_STATUS_DEMAND_LIMIT, &status, &shutdown);
    }
    Report_fault_input(hvdh_desiccant_fault, ALARM_DESICCANT_FAULT);
    Report_fault_input(hvdh_compressor_fault, ALARM_COMPRESSOR_FAULT);

    // The status read above is still the stored one: nothing in between writes it.
    if (stored_read)
        Put_changed(hvac_status, stored, status);
    else
        Put(hvac_status, status);
    return shutdown ? 1 : 0;
}

void Hvac_shutdown_action()
{
    const int aux = Get(hvht_aux_type);
    if (aux != GAS_HEAT_MODULATING && aux != GAS_HEAT_STAGED) return;
    Put_relay(hvht_gas_valve, 0);
    Put_analog(hvht_gas_valve_vo, 0.0f);
    // The auxiliary heat stage the index list holds; a list not yet set names stage 1.
    if (hvac_dims.index[DIM_AUXHS] == 0) hvac_dims.index[DIM_AUXHS] = 1;
    Put(hvac_aux_heat_status, HEAT_STAGE_OFF);
}

void Hvac_shutdown_outputs()
{
    switch (hvac_fan_type) {
    case HVAC_FAN_TWO_SPEED:
        Put_relay(hvfn_hi_speed, 0);
        Put_relay(hvfn_lo_speed, 0);
        break;
    case HVAC_FAN_INVERTER:
        Put_relay(hvfn_outp, 0);
        Put_analog(hvfn_inv_speed, 0.0f);
        Putf(hvfn_inv_percentage, 0.0f);
        break;
    case HVAC_FAN_NETWORK_DRIVE:
        Put_relay(hvfn_outp, 0);
        Putf(hvfn_inv_percentage, 0.0f);
        break;
    default:
        Put_relay(hvfn_outp, 0);
        break;
    }
    Put(hvac_fan_status, FAN_OFF);

    // Condenser fans of any unit that has them: every output of a shut-down unit goes off.
    const int fan_setting = Get(hvac_num_cond_fans);
    const int fans = fan_setting == 0 ? 0 : fan_setting == 1 ? 6 : HVAC_COND_FANS;
    const bool sequenced = Control_method() == TYPE_SEQUENCED;
    for (int f = 1; f <= (sequenced && fans == 0 ? HVAC_COND_FANS : fans); ++f) {
        hvac_dims.index[DIM_SCCF] = f;
        Put_relay(hvac_cond_out, 0);
    }
    int cool_stages = Get(hvcl_num_of_cool_stages);
    if (sequenced) {
        Put_analog(hvac_bypass_damper, 0.0f);
        cool_stages = SEQUENCED_COOL_STAGES;
    }
    Stages_off(hvcl_cool_stages_outp, hvac_cool_status, DIM_CLS, std::min(cool_stages, HVAC_COOL_STAGES), COOL_OFF);
    Stages_off(hvht_htrm_stages, hvac_heat_status, DIM_AHHRS,
               std::min(int(Get(hvht_num_of_htrm_stages)), HEAT_RECLAIM_STAGES), HEAT_STAGE_OFF);
    Stages_off(hvht_aux_heat_stages, hvac_aux_heat_status, DIM_AUXHS,
               std::min(int(Get(hvht_num_of_aux_heat_stages)), AUX_HEAT_STAGES), HEAT_STAGE_OFF);
    if (Damper_enabled() != 0) Put_relay(hvdm_outside_damper, 0);
}
