// Least form of the HVAC heat reclaim, auxiliary and gas heat stages: no heating stage runs
// and no stage relay or gas valve output is written; the stage statuses stay as the set-up
// wrote them (off). The heating night setback is evaluated each pass, so its active flag
// shows the unit's setback.
#include "hvac/schedules.h"
#include "hvac/unit_steps.h"

void Hvac_heat_control() { Hvac_heat_setback(); }
void Hvac_reclaim_outputs() {}
void Hvac_aux_outputs() {}
