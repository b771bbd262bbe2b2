// Coordination of the case controllers on the device network: the case-lights override, the
// site humidity and dew point, the dew-point broadcast, and the circuit steps of JQV, timed
// coordinated, global-setpoint coordinated and generic-node circuits.
#pragma once

#include <cstdint>

// Step 4 of the control cycle.
void Case_lights_override();
// The site humidity (percent) or dew point (degrees F): 1 with the value, 0 when no sensor
// gives one.
int Site_humidity(float* value);
int Site_dewpoint(float* value);
// Sends the case controllers the dew-point record (message 874).
void Dewpoint_broadcast();
// Circuit steps for the current circuit. flags: bit 0 the 20-minute mark, bit 1 the group's
// evaporators are to close; first: 1 for the first circuit of its type in the pass.
void Jqv_step(uint8_t flags);
void Timed_coord_defrost(uint8_t first);
void Generic_shutdown_step();
// The coordinated defrost of global setpoint gsp (1-based).
void Gsp_coord_defrost(int gsp);
// Per suction group and circuit: the circuit's defrost is under way, and it is shut down; per
// case: its valve is to stay open.
extern uint8_t shutdown_circuit[5][40];
extern uint8_t open_valve[5][40][15];
