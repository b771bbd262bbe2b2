// Least form of the HVAC cooling stages: no cooling stage runs and no stage relay is written;
// the stage statuses stay as the set-up wrote them (off). The cooling and dehumidification
// night setbacks are evaluated each pass, so their active flags show the unit's setback.
#include "hvac/schedules.h"
#include "hvac/unit_steps.h"

void Hvac_cool_control()
{
    Hvac_cool_setback();
    Hvac_dehum_setback();
}

void Hvac_cool_outputs() {}
