// Least form of subcooler control: the step does nothing, the valves stay as they are.
#include "refrigeration/subcooler.h"

void Subcooler_control() {}
