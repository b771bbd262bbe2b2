// Least form of the case-controller coordination: no case-lights override runs, no site
// humidity or dew-point sensor gives a value, the dew-point record is not sent to the case
// controllers, and the JQV, timed, global-setpoint and generic-node circuit steps do nothing.
// The shutdown and open-valve tables are kept (the set-up clears them) but nothing reads them.
#include "refrigeration/case_coordination.h"

uint8_t shutdown_circuit[5][40];
uint8_t open_valve[5][40][15];

void Case_lights_override() {}
int Site_humidity(float*) { return 0; }
int Site_dewpoint(float*) { return 0; }
void Dewpoint_broadcast() {}
void Jqv_step(uint8_t) {}
void Timed_coord_defrost(uint8_t) {}
void Generic_shutdown_step() {}
void Gsp_coord_defrost(int) {}
