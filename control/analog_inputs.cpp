// The analog inputs as the control code reads them.
#include "control/analog_inputs.h"

#include <cmath>

#include "Database/board_points.h"
#include "Database/db_access.h"

bool Analog_input_value(uint8_t bpidx, float* out)
{
    if (bpidx == 0) return false;
    if (Db_getval(anlg_value_error, BPINDEX, int(bpidx)) != 0) return false;
    const float v = Db_getfval(anlg_current_value, BPINDEX, int(bpidx));
    if (last_get_err != AOK || !std::isfinite(v)) return false;
    *out = v;
    return true;
}
