// The outside-air damper of a local HVAC unit (relay, opened by the damper schedules, closed
// by the ambient lockout, held by a manual override) and the modulating bypass damper of a
// type-3 unit (hvac_bypass_cmd, percent). Hvac_damper and Hvac_damper_outputs are declared in
// hvac/unit_steps.h.
#pragma once

#include <cstdint>

// hvac_damper_status values.
inline constexpr uint8_t DAMPER_OVERRIDE_CLOSED = 0;
inline constexpr uint8_t DAMPER_OVERRIDE_OPEN = 1;
inline constexpr uint8_t DAMPER_OPEN = 2;
inline constexpr uint8_t DAMPER_CLOSED = 3;
inline constexpr uint8_t DAMPER_AMBIENT_LOCKOUT = 4;

// Trims hvac_bypass_cmd while a type-3 unit dehumidifies, so that the coil does not run colder
// than hvac_smart_coil_constant below the entering-air dew point; a step of hvac_smart_coil_adj
// per pass, within 0..100. Without a running stage's coil temperature the position is kept.
void Hvac_smart_coil();
// The lowest coil temperature of the running main cooling stages (1 and *out written), 0 when
// none has one.
int Hvac_min_coil_temp(float* out);
