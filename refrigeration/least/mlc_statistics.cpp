// Least form of the MLC load values and daily statistics: the step does nothing.
#include "refrigeration/mlc_statistics.h"

void Mlc_minute_step() {}
