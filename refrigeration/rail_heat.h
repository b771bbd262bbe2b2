// Rail heat duty cycling: up to 30 rail-heater relays switched in a fixed cycle whose on-share
// follows the site dew point, their on-periods staggered across the cycle.
#pragma once

#include <cstdint>

inline constexpr int RAIL_RELAYS_MAX = 30;

// Seconds counted by the step while rail relays exist; cleared by the task's set-up.
extern uint32_t rail_heat_time;
// Per relay, in rail_heat_time seconds: the earliest next start and the end of the on-period.
// Cleared by the task's set-up.
extern uint32_t rail_heat_on_time[RAIL_RELAYS_MAX];
extern uint32_t rail_heat_off_time[RAIL_RELAYS_MAX];

// One step, once a second: every sixth call recomputes the dew point and the duties; every
// call switches the relays and advances rail_heat_time. Nothing when rail_relay_count is 0.
void Rail_heat_step();

// Clears the time counter, the on and off times and the call counter (the task's set-up).
void Rail_heat_reset();
