// The one port through which the shell's windows (win/qt/) reach the firmware.
//
// The windows are a sink for the firmware's frame and a source of keypad codes; what else they
// need of the firmware is here, in plain values: the display's state and device picture, text
// in the LCD character set turned into code points, icons and glyphs rendered into bitmaps,
// phrases, the mode, the timer slots, the lines that name the current screen. The firmware's
// table of shell services (kernel/shell.h: traces, message boxes, the records the drawing
// services pass) and the test-script hooks (testsupport/script.h) are the rest of the seam and
// come with this header. Nothing in win/qt/ includes a firmware header itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/shell.h"
#include "testsupport/lcd_image.h"
#include "testsupport/script.h"
#include "win/printing.h"

// ---- The display ----

// Cells of one LCD row.
inline constexpr int PORT_LCD_COLS = 40;

// True while the display is device-styled (the firmware renders the device image itself).
bool Port_device_styled();
// True while the alternate display is on.
bool Port_lcd_alternate();
// Renders what changed in the frame into the device image.
void Port_refresh_lcd();
// The device image of the configured output as RGB (Port_refresh_lcd first); false (out
// emptied) when the display has none (desktop style).
bool Port_device_picture(lcd_image::rgb_image* out);
// Sets the display up again in the style the settings now choose, into the device frame.
void Port_reinit_lcd_device(uint8_t* device_frame);
// The desktop style's text artwork setting (4: fields drawn as bars).
int Port_text_artwork();

// The code points of a text in the LCD character set, one per character: the special glyphs
// as '.', two-byte characters as their Unicode character, anything unprintable as a space.
std::u32string Port_lcd_text_code_points(const char* text);
// Converts length bytes of LCD text in place to UTF-8 (room bytes of buffer); the new length.
int Port_lcd_text_to_utf8(char* text, int length, int room);

// ---- Glyphs and icons rendered for the windows ----

// Rows of a special glyph of the large LCD font (0x7F-0x82), two bytes each, most significant
// bit leftmost.
inline constexpr int PORT_GLYPH_ROWS = 20;
// The glyph's rows into rows; false for a code without a glyph.
bool Port_large_glyph(uint8_t code, uint8_t (*rows)[2]);

// An icon frame as a bitmap: colour (8 bits a pixel, 16 x 20 pixels a cell, palette indexes
// of the 8-bit display, 254 the ink and 255 the transparent background) or one bit a pixel
// (8 x 10 a cell, 1 the ink), lines top first, bytes_per_line bytes each.
struct port_icon_bitmap {
    int cells_wide = 0, cells_high = 0;
    int width = 0, height = 0;  // pixels
    bool colour = false;
    int bytes_per_line = 0;
    std::vector<uint8_t> bits;
};
// Renders frame (clamped to the icon's frames) of an icon; colour only where the icon has a
// colour form. With framed, the border of a framed icon of attribute attr is added. False for
// an unknown or empty icon.
bool Port_icon_bitmap(uint16_t icon, int frame, bool colour, bool framed, int attr, port_icon_bitmap* out);
// The palette (0xRRGGBB, 256 entries) of the 8-bit display.
const uint32_t* Port_colour_palette();
// True for an attribute that draws its icon framed.
bool Port_icon_framed(int attr);
// The icons the windows draw themselves: the logo of printed pages and the Options previews.
extern const uint16_t PORT_ICON_LOGO, PORT_ICON_MENU, PORT_ICON_RACK, PORT_ICON_AIR_HANDLING_UNIT, PORT_ICON_LIGHTING;

// ---- The drawing services' records ----

struct port_point {
    int32_t x, y;
};
// A line record of the gdi_line service in plain values (LCD pixels).
struct port_line {
    int32_t x, y, dx, dy;          // start point and signed length of a single line
    bool clipped;                  // a viewport clips it
    int32_t clip_x, clip_y, clip_w, clip_h;
    int32_t attr;
    std::vector<port_point> points;  // a polyline of two or more points; empty for a single line
};
// The line record's values; false for a record without a line.
bool Port_read_line(const gfx_line* line, port_line* out);

// ---- Firmware state the windows show ----

// The controller runs as a gateway.
bool Port_gateway_mode();
// The phrase of an id in the current language ("" for an unknown id).
const char* Port_phrase(uint16_t id);
// Frees the 60 timer slots (a new LCD window starts with all of them free).
void Port_init_timer_slots();
// The lines that name the current screen on a printed page (none in the alternate display).
int Port_screen_ident_lines(char (*lines)[PRINT_TEXT_MAX], bool session);
// The one-bit form (8 x 10 pixels a cell, lines top first, one byte a cell) of an icon's
// first frame with its size in cells; null when the icon has none.
const uint8_t* Port_icon_one_bit(uint16_t icon, int* cells_wide, int* cells_high);
