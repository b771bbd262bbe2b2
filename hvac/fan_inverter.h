// The inverter of a supply fan of kind 2 (relays and an analog speed output) or kind 3 (a drive
// on the device network): a fault machine that resets a faulted inverter a limited number of
// times and then switches the fan to mains bypass, and the speed demand hvac_fan_speed_cmd
// (tenths of a percent) from the supply-air temperature, by the unit's PI object or in steps.
// Both are called from Hvac_fan_control for hvac_unit.
#pragma once

// hvac_inv_state values.
inline constexpr int INV_NORMAL = 0;
inline constexpr int INV_WAIT_PROOF = 1;
inline constexpr int INV_RESETTING = 2;
inline constexpr int INV_BYPASS = 3;

// The fault machine; returns 1, or 0 on the pass that clears a bypass (the screen wrote 2 to
// hvfn_inv_bypass_stat). fan_auto: the fan runs on demand only.
int Hvac_inverter_faults(int fan_auto);
// Sets hvac_fan_speed_cmd by the unit status; the argument is not used.
void Hvac_fan_speed(int fan_auto);
// One step of the stepped control: v below low speeds up by hvfn_speed_control_increment, above
// high slows down by hvfn_speed_control_decrement (all in tenths of a degree).
void Hvac_fan_speed_step(int v, int low, int high);
// Counts one inverter reset for the high-resets alarm of the unit.
void Hvac_fan_reset_alarm();
// The network drive of the unit is reachable.
bool Hvac_drive_online(int unit);
// Stage 1 of heat reclaim or auxiliary heat of hvac_unit is heating.
bool Hvac_heat_active();
