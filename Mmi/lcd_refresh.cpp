// The LCD's refresh before each paint of its window; see lcd_refresh.h.
#include "Mmi/lcd_refresh.h"

#include "Mmi/lcd_frame.h"
#include "Mmi/screens.h"

void Refresh_lcd() { Refresh_lcd_frame(Keypad_test_screen_current()); }
