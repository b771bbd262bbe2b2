// The firmware start that every run of the program makes, shared by the program entry and the
// benchmarks: timer slots, buffer statistics, the LCD in its device image, the screen table, the
// task entries, then the kernel (SMON runs the whole firmware start nested in it).
#pragma once

#include <cstdint>

// image must hold LCD_IMAGE_MAX bytes and outlive the run; lcd_style is the display type
// (1, 2 or 4 device-styled; 0 desktop graphics). Call after the loop and the shell services
// are set up.
void Start_firmware(uint8_t* image, uint8_t lcd_style);
