// The step check of calculated-point formulas; see calc_steps.h.
#include "Database/hooks/calc_steps.h"

void Check_misc_conversion_steps(int) {}
