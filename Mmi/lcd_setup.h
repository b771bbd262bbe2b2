// The LCD set-up: the display state records the LCD geometry and which of the two LCD frames
// is current; `Init_lcd` sets it up once and `Init_lcd_device` (again whenever the display
// settings change) configures the output device record of the frame module.
#pragma once

#include <cstdint>

inline constexpr uint8_t LCDTYPE_DESKTOP = 0;
inline constexpr int LCD_SECOND_OUTPUT_ABSENT = 255;

struct lcd_display_state {
    int32_t alternate;           // 0 normal, 1 the alternate (service) display is shown
    uint8_t lcd_type;            // 0 desktop graphics, 1 S1, 2 S4, 4 L8
    uint8_t second_type[3];      // the optional second output's type bytes, 255 = absent
    uint16_t reserved[2];        // 0
    uint16_t width, height;      // 320 x 240 pixels
    uint16_t cell_width, cell_height;  // 8 x 10 pixels
};

extern lcd_display_state lcd_display;

// The display type chosen by the desktop settings (0, 1, 2 or 4); read by Init_lcd_device.
// Kept as a separate global so the shell can set it before the set-up runs.
extern uint8_t& lcd_type;

// Sets up the display state: normal display, second output absent, 320 x 240 pixels in 8 x 10
// cells, both LCD frames cleared and the normal one current; then Init_lcd_device with the same
// arguments. image is the shell's device image buffer (at least 307200 bytes) or null.
void Init_lcd(uint8_t* image, uint8_t* second_image);

// Forces a full refresh and configures the output device record for lcd_type 1, 2 or 4 with
// the given image; with no image or any other type, lcd_type becomes 0 (desktop graphics) and
// no image is kept. The second image is never configured.
void Init_lcd_device(uint8_t* image, uint8_t* second_image);

// True when the display draws the texts of language 0-7: the 320 x 240 device styles (S1, S4)
// chosen as the LCD style (`LCDstyle`) have only the 8 x 10 one-byte glyphs, so a language whose
// texts use two-byte characters (Chinese, Japanese) would show "??" there. Desktop graphics and
// L8 draw every language.
bool Lcd_draws_language(int language);

// The number of leading entries of the language list (English first) that the display draws:
// 8, or 6 in the small device styles. The languages it cannot draw are the last of the list.
int Lcd_drawn_language_count();
