// The refresh of the LCD that the shell asks for before each paint of the LCD window: the
// current frame's changes into the device image (lcd_frame.h), with the colour swatches of the
// keypad test over it while the keypad test screen is shown.
#pragma once

// Renders every cell of the current frame that changed since the last refresh into the device
// image (device-styled display), and the keypad test's swatches while its screen is shown.
void Refresh_lcd();
