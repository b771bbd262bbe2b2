// The anti-sweat heaters of a circuit.
#pragma once

// The step of the current circuit.
void Antisweat_control();
