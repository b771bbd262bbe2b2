// The analog inputs of the suction-group regulation.
#include "refrigeration/suction_sensors.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "kernel/shell.h"
#include "refrigeration/countdowns.h"

namespace {

// Reads a group's suction pressure and logs a failed sensor once, using a per-group flag that the
// next good reading clears.
bool failure_logged[REFR_MAX_GROUPS];

}  // namespace

bool Suction_pressure(int group, float* out)
{
    // Groups count from 1, so this also keeps the group - 1 indexing below in bounds.
    if (group < 1 || group > REFR_MAX_GROUPS) return false;
    const uint8_t bpidx = Db_checkbp(rfsg_sctn_psi, group);
    if (bpidx == 0) return false;  // no sensor configured: nothing to report
    if (Analog_input_value(bpidx, out)) {
        failure_logged[group - 1] = false;
        return true;
    }
    if (!failure_logged[group - 1]) {
        failure_logged[group - 1] = true;
        PcPrintf("ERROR: suction group %d: no valid suction pressure, capacity held\n", group);
    }
    return false;
}

void Suction_sensor_log_reset()
{
    // A sensor still failing after this is logged again at its next read.
    for (bool& b : failure_logged) b = false;
}
