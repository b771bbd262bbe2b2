// Air-cooled condenser fan control and the rack's condenser state.
#pragma once

#include <cstdint>

#include "refrigeration/regulators.h"

// The step of the current rack.
void CondenserFanControl();
// Per rack: the physical fan at the first stage position.
extern uint8_t lead_cond_fan[5];
// Per rack: the regulator whose stage count can drive the fan stages.
extern regulator rack_regulator[5];
