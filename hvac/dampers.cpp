// The outside-air and bypass dampers of a local HVAC unit.
//
// The outside-air damper opens while one of the unit's damper schedules is active, closes below
// the ambient lockout setpoint (less the outside dead band), and follows a manual override of its
// relay. The bypass damper of a type-3 unit takes the position hvac_bypass_cmd that the control
// sequence, the sequenced stages and the smart-coil trim leave.
#include "hvac/dampers.h"

#include <algorithm>

#include "Database/db_access.h"
#include "hvac/cooling.h"
#include "hvac/hvac_task.h"
#include "hvac/schedules.h"
#include "hvac/unit_points.h"
#include "hvac/unit_steps.h"

using namespace hvac_points;

namespace {

constexpr int TYPE_SEQUENCED = 3;
constexpr int SEQUENCED_COOL_STAGES = 4;
constexpr float NO_COIL_TEMP = 99999.0f;

}  // namespace

void Hvac_damper()
{
    if (Damper_enabled() == 0) return;
    const auto stored = uint8_t(Get(hvac_damper_status));
    uint8_t st = stored;
    float outside = 0;
    if (Get(hvdm_amb_lockout_enable) != 0) {
        float sp = 0;
        if (Outside_temp(&outside) && Get_float(&sp, hvdm_amb_lockout_sp) == AOK) {
            if (sp - hvac_outside_db > outside)
                st = DAMPER_AMBIENT_LOCKOUT;
            else if (st == DAMPER_AMBIENT_LOCKOUT)
                st = DAMPER_CLOSED;
        }
    } else if (st == DAMPER_AMBIENT_LOCKOUT) {
        st = DAMPER_CLOSED;  // the lockout was switched off while it held the damper
    }
    if (uint8_t ov = 0; Override_of(hvdm_outside_damper, &ov)) {
        if (ov != 0)
            st = On_allocated(hvdm_outside_damper) ? DAMPER_OVERRIDE_OPEN : DAMPER_OVERRIDE_CLOSED;
        else if (st == DAMPER_OVERRIDE_CLOSED || st == DAMPER_OVERRIDE_OPEN)
            st = DAMPER_CLOSED;
    }
    if (st != DAMPER_OVERRIDE_CLOSED && st != DAMPER_OVERRIDE_OPEN && st != DAMPER_AMBIENT_LOCKOUT) {
        st = Hvac_sched_active(hvdm_sched_type, hvdm_num_of_scheds, hvdm_sched_on_time, hvdm_sched_off_time,
                               hvdm_sched_days, hvdm_sched_hdays) != 0
                 ? DAMPER_OPEN
                 : DAMPER_CLOSED;
    }
    Put_changed(hvac_damper_status, stored, st);
}

void Hvac_damper_outputs()
{
    if (Control_method() == TYPE_SEQUENCED) {
        Put_analog(hvac_bypass_damper, hvac_bypass_cmd);
        return;
    }
    if (Damper_enabled() == 0) return;
    const int st = Get(hvac_damper_status);
    if (st > DAMPER_OVERRIDE_OPEN) Put_relay(hvdm_outside_damper, st == DAMPER_OPEN ? 1 : 0);
}

void Hvac_smart_coil()
{
    float coil = 0;
    // Without a running stage's coil temperature there is nothing to compare: the position
    // stays.
    if (!Hvac_min_coil_temp(&coil)) return;
    const float limit = Getf(hvac_calc_dewpoint_entering) - Getf(hvac_smart_coil_constant);
    float position = 0;
    Analog_allocated(hvac_bypass_damper, &position);
    if (coil > limit)
        hvac_bypass_cmd = position + Getf(hvac_smart_coil_adj);
    else if (coil < limit)
        hvac_bypass_cmd = position - Getf(hvac_smart_coil_adj);
    hvac_bypass_cmd = std::clamp(hvac_bypass_cmd, 0.0f, 100.0f);
}

int Hvac_min_coil_temp(float* out)
{
    const int stages = Control_method() == TYPE_SEQUENCED
                           ? SEQUENCED_COOL_STAGES
                           : std::min(int(Get(hvcl_num_of_cool_stages)), HVAC_COOL_STAGES) - int(Get(hvcl_num_precond_coils));
    const int saved = hvac_dims.index[DIM_CLS];
    float lowest = NO_COIL_TEMP;
    for (int s = 1; s <= stages; ++s) {
        hvac_dims.index[DIM_CLS] = s;
        float coil = 0;
        if (On_allocated(hvcl_cool_stages_outp) && Analog_allocated(hvcl_coil_temp, &coil) && coil < lowest)
            lowest = coil;
    }
    hvac_dims.index[DIM_CLS] = saved;
    if (lowest >= NO_COIL_TEMP) return 0;
    *out = lowest;
    return 1;
}
