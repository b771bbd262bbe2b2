// Least form of the load values of the circuits this unit controls: until the circuit
// temperature regulation computes them, their cases give no load (they are never valid MLC
// cases).
#include "Database/db_access.h"
#include "refrigeration/refr_walk.h"

void Circuit_mlc_load()
{
    Gl_putval(0, rfct_mlc_status, int(suction_group), int(circuit), ALL);
    Gl_putfval(0.0f, rfct_mlc_loadvalue, int(suction_group), int(circuit), ALL);
    Gl_putfval(0.0f, rfct_mlc_loadfactor, int(suction_group), int(circuit), ALL);
}
