// The cooling stages of a local HVAC unit (hvac_unit): each stage a state machine with its
// status (hvac_cool_status), start and stop delays, an optional proof input, protections (coil
// freeze, outside-temperature lockout, suction limit, fan failure), a manual override of its
// relay, and its dehumidification state. The last hvcl_num_precond_coils stages are
// pre-conditioning coils. A type-3 unit runs its four stages through the stage sequencer after
// the protections. Hvac_cool_control and Hvac_cool_outputs are declared in hvac/unit_steps.h.
#pragma once

#include <cstdint>

// The pass's target offsets: hvac_cool_offset (hvac/stage_sequencer.h), the cooling setback
// of the stage being worked on, and hvac_dehum_offset (hvac/dehumidification.h), the unit's
// dehumidification setback, are set by Hvac_cool_control.
#include "hvac/dehumidification.h"
#include "hvac/stage_sequencer.h"

// hvac_cool_status values.
inline constexpr uint8_t COOL_OVERRIDE_OFF = 0;
inline constexpr uint8_t COOL_OVERRIDE_ON = 1;
inline constexpr uint8_t COOL_FAN_FAILED = 2;
inline constexpr uint8_t COOL_AMBIENT_LOCKOUT = 3;
inline constexpr uint8_t COOL_FREEZE = 4;
inline constexpr uint8_t COOL_COOLING = 5;
inline constexpr uint8_t COOL_PROVING = 6;
inline constexpr uint8_t COOL_ON_NO_PROOF = 7;
inline constexpr uint8_t COOL_OFF = 8;
inline constexpr uint8_t COOL_SWITCHING_OFF = 9;
inline constexpr uint8_t COOL_OFF_PROOF_ON = 10;
inline constexpr uint8_t COOL_DEHUMIDIFYING = 11;
inline constexpr uint8_t COOL_START_REQUESTED = 12;
inline constexpr uint8_t COOL_SUCTION_LIMIT = 13;
inline constexpr uint8_t COOL_SEQ_WAITING = 14;
inline constexpr uint8_t COOL_SEQ_STOP_DELAY = 15;
inline constexpr uint8_t COOL_SEQ_MIN_RUN = 16;

// The number of cooling stages of hvac_unit: 4 for a type-3 unit, else hvcl_num_of_cool_stages
// (at most 6).
int Hvac_cool_stages();
// The stage functions below work inside the pass of Hvac_cool_control (its unit settings and
// control temperature).
// 1 when the stage in hvac_dims must be held in freeze protection; status is its current one.
int Hvac_freeze_protect(int status);
// 1 when the outside temperature locks cooling of the stage in hvac_dims out.
int Hvac_cool_amb_lockout();
// The rule of a pre-conditioning stage; *status is updated.
void Hvac_precond_coils(uint8_t* status, int stage);
// 1 when every stage of hvac_unit is off (8, 9 or 10).
int Hvac_cool_all_off();
