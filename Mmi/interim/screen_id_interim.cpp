// The current screen's id until the screen history exists.
#include "Mmi/interim/screen_id_interim.h"

uint16_t current_screen_id = 5616;
uint16_t keypad_test_screen_id = 0;

bool Keypad_test_screen_current()
{
    return keypad_test_screen_id != 0 && current_screen_id == keypad_test_screen_id;
}
