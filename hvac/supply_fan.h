// The supply fan of a local HVAC unit (hvac_unit): its status (hvac_fan_status), the proof of
// its running by the proof inputs, the fan alarms, the post delay of an idle fan that runs on
// demand, and its relays. The step functions are declared in hvac/unit_steps.h:
// Hvac_fan_proof first in the control sequence, Hvac_fan_control last, Hvac_fan_running for the
// stages, Hvac_fan_outputs in the output stage.
#pragma once

#include <cstdint>

// hvac_fan_status values.
inline constexpr uint8_t FAN_OVERRIDE_OFF = 0;
inline constexpr uint8_t FAN_OVERRIDE_ON = 1;
inline constexpr uint8_t FAN_OFF = 2;
inline constexpr uint8_t FAN_POST_DELAY_OVER = 3;
inline constexpr uint8_t FAN_IDLE_PROOF_ON = 4;
inline constexpr uint8_t FAN_DEMAND = 5;
inline constexpr uint8_t FAN_PROOF_FAILURE = 6;
inline constexpr uint8_t FAN_RUNNING = 7;
inline constexpr uint8_t FAN_RUNNING_LOW = 8;
inline constexpr uint8_t FAN_RUNNING_HIGH = 9;
inline constexpr uint8_t FAN_BYPASS = 10;
inline constexpr uint8_t FAN_INVERTER_RESET = 11;
inline constexpr uint8_t FAN_BYPASS_NO_PROOF = 12;
inline constexpr uint8_t FAN_LOCKED_OUT = 13;
