// Least form of the HVAC outside-air and bypass dampers: the damper status follows the unit's
// damper schedules (2 open while one is active, 3 closed otherwise); there is no ambient
// lockout, no manual-override status and no damper relay or bypass output is written.
#include "Database/db_access.h"
#include "hvac/hvac_task.h"
#include "hvac/schedules.h"
#include "hvac/unit_steps.h"

void Hvac_damper()
{
    const bool open = Hvac_sched_active(hvdm_sched_type, hvdm_num_of_scheds, hvdm_sched_on_time,
                                        hvdm_sched_off_time, hvdm_sched_days, hvdm_sched_hdays) != 0;
    Gl_putval(open ? 2 : 3, hvac_damper_status, hvac_unit);
}

void Hvac_damper_outputs() {}
