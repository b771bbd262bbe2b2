// The anti-sweat heaters of a circuit.
#pragma once

#include <cstdint>

// The step of the current circuit.
void Antisweat_control();

// Loads the heater countdown of circuit ct of suction group sg with a phase of the given
// seconds. A phase may be longer than the 16-bit countdown holds (a cycle of up to 1440 minutes
// against 65534 s): the rest is kept and loaded when the countdown runs out, before the next
// decision.
void Antisweat_load_phase(int sg, int ct, uint32_t seconds);
