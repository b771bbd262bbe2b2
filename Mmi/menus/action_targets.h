// Screen choices of the action functions that the key functions share.
#pragma once

#include <cstdint>

// The settings screen of the current air handler by its control method; 0 when none applies.
uint16_t Select_hvac_settings_screen();
// The schedule screen of the current air handler; 0 when none applies.
uint16_t Select_hvac_schedule_screen();
// The link saved by Set_suction_screen before it led to the suction-group selection.
extern uint16_t saved_suction_link;
