#include "refrigeration/leak_detectors.h"

void Leak_detector_step() {}
