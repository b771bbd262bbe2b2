// The firmware start that every run of the program makes, shared by the program entry and the
// benchmarks: timer slots, buffer statistics, the LCD in its device image, the screen table, the
// task entries, then the kernel (SMON runs the whole firmware start nested in it). The program
// entry runs the two halves apart, since the image restore and the snapshot named on the
// command line come between them.
#pragma once

#include <cstdint>

// Timer slots, buffer statistics, the LCD (image must hold LCD_IMAGE_MAX bytes and outlive the
// run; lcd_style 1, 2 or 4 device-styled, anything else desktop graphics), the screen table
// and the task entries. Returns the style the LCD layer took.
uint8_t Prepare_firmware(uint8_t* image, uint8_t lcd_style);

// Both halves: Prepare_firmware, then Kernel_start. Call after the loop and the shell services
// are set up.
void Start_firmware(uint8_t* image, uint8_t lcd_style);
