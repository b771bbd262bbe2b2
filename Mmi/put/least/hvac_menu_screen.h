// The status screen of the selected air handler, in its least form until the HVAC screen puts
// are built (see hvac_menu_screen.cpp).
#pragma once

#include <cstdint>

// Writes the status screen of the air handler `cur_dim` selects into *out, by its control
// method; a method above 7 leaves *out alone. flag non-zero asks for the overview screens of
// the networked controllers.
void Hvac_menu_screen_for_unit(uint16_t* out, uint8_t flag);
