// Compressor control of a rack: per suction group the safeties, the group status, the capacity
// regulation and the walk over the compressors that applies the chosen capacity pattern to the
// compressor and unloader relays, with start and stop proving.
//
// A capacity pattern is a 16-bit word of the group's capacity points. Walking from the lead
// compressor, the compressor at pattern position k owns bit (k - 1) plus the unloaders of the
// compressors walked before it, and its unloader u the bit u above that, modulo 16.
#pragma once

#include <cstdint>

#include "refrigeration/countdowns.h"

// The flags of the element being controlled, set by the safeties and the supervision:
// the rack is shut down (cleared at the start of each rack), the group (each group), the
// compressor (each compressor), a low-side group by its high side (each rack).
extern uint8_t rack_shutdown;
extern uint8_t suction_shutdown;
extern uint8_t shutdown_low_side;
extern uint8_t cp_shutdown;
// The status the current group gets at the end of its pass (sctn_status_code).
extern uint8_t pending_suct_status;
// Per rack (0-based): the discharge pressure is near its cut-out, the groups unload.
extern uint8_t unload_on_high_discharge_flag[REFR_MAX_RACKS];
// Per suction group (number - 1): the compressor the walk starts with (1-based), reset to 1 by
// the task's set-up and advanced by the rotation of the regulation.
extern uint8_t lead_compressor[REFR_MAX_GROUPS];
// Per suction group (number - 1): 1 while the group runs on its alternate pattern table
// because an inverter compressor is bypassed.
extern uint8_t alternate_pattern[REFR_MAX_GROUPS];
// Per suction group and compressor (0-based): the inverter supervision state.
enum comp_inv_state_code : uint8_t {
    INV_STATE_NORMAL = 0,
    INV_STATE_PROOF_WAIT = 1,
    INV_STATE_RESETTING = 2,
    INV_STATE_BYPASSED = 3,
};
extern uint8_t comp_inv_state[REFR_MAX_GROUPS][REFR_MAX_COMPRESSORS];
// The unloader being walked (0 for the compressor itself); selects a pattern bit.
extern uint8_t unloader;

// Override statuses (digi_override_status) this control writes and honours.
inline constexpr uint8_t OVR_AUTO = 0;
inline constexpr uint8_t OVR_LOCKED = 1;     // locked off by the oil lockout, or held by the control
inline constexpr uint8_t OVR_MANUAL = 2;
inline constexpr uint8_t OVR_FORCED_OFF = 3;

// Slots of the compressor countdowns in refr_cd.compressor[group][compressor].
enum compressor_countdown_slot : int {
    CD_COMP_PROOF = 0,
    CD_OIL_DELAY = 1,
    CD_OIL_RETEST = 2,
    CD_LO_DSCH_DELAY = 3,
    CD_LO_DSCH_LOCKOUT = 4,
    CD_INV_RESET = 5,
    CD_INV_PROOF = 6,
    CD_INV_RESET_COUNT = 7,
};
// Slot of the close-evaporators countdown in refr_cd.group[group].
inline constexpr int CD_GROUP_CLOSE_EVAPS = 4;
// Seconds a compressor has to prove that it runs.
inline constexpr uint16_t COMP_PROOF_SECONDS = 300;

// A countdown of the current compressor, or of the current group.
uint16_t* Comp_countdown(int slot);
uint16_t* Group_countdown(int slot);
// Which parts of the current element a step needs.
inline constexpr int WALK_RACK = 1;
inline constexpr int WALK_GROUP = 2;
inline constexpr int WALK_COMPRESSOR = 4;
// True when the parts of the current element that `need` names (WALK_ flags) lie inside the
// tables; otherwise logs an error naming the caller and returns false.
bool Walk_element_valid(const char* caller, int need);

// The pass of the current rack (`rack`).
void Compressor_control();
// Start or stop the current compressor, with proving.
void Comp_on();
void Comp_off();
// Writes value to the current compressor's relay unless the user holds it (override 2, 4, 5);
// switching a running compressor off counts a short cycle.
void Comp_relay(uint8_t value);
// The number of patterns in the current group's table (the alternate one while in use).
int Pattern_count();
// The current pattern word of the group; 0 when the index is 0 or above 80.
uint16_t Pattern_word();
// The word n patterns above (at most the last) or below (at least the first); 0 outside 1..80.
uint16_t Pattern_word_up(int n);
uint16_t Pattern_word_down(int n);
// The pattern bit of the current compressor or unloader (`unloader`) at the pattern position in
// use; t is the number of unloaders of the compressors walked before it.
uint8_t Pattern_bit(int t);
