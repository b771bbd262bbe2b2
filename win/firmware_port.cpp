// The windows' port into the firmware: each call reads or drives the firmware and hands back
// plain values (see win/firmware_port.h).
#include "win/firmware_port.h"

#include <algorithm>
#include <cstring>

#include "Mmi/draw.h"
#include "Mmi/fonts.h"
#include "Mmi/icons.h"
#include "Mmi/dispatch.h"
#include "Mmi/lcd_setup.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/lcd_refresh.h"
#include "Mmi/painter.h"
#include "text/phrases.h"
#include "Mmi/screens.h"
#include "kernel/system.h"
#include "kernel/text_utils.h"
#include "kernel/timer.h"

// Wraps firmware state, text, icons and line records in calls that use plain types, so the windows
// need none of the firmware's own definitions. Most calls simply forward; the longer ones decode
// LCD text, render an icon cell by cell into a bitmap, or copy a line record. Calls that fill a
// caller's structure return false when there is nothing to deliver, and the result must be checked
// before that structure is used. The assertions tie the port's own sizes to the firmware's.
static_assert(PORT_LCD_COLS == LCD_COLS);
// Port_large_glyph copies the firmware's row count into a buffer sized by the port's constant, so
// a difference would overrun it or leave rows unfilled.
static_assert(PORT_GLYPH_ROWS == LCD_FONT_LARGE_ROWS);

// The extern declarations in the header give these constants external linkage; a plain
// namespace-scope const would be private to one source file.
const uint16_t PORT_ICON_LOGO = ICO_TALVORN_BIG;
const uint16_t PORT_ICON_MENU = ICO_MENU;
const uint16_t PORT_ICON_RACK = ICO_RACK;
const uint16_t PORT_ICON_AIR_HANDLING_UNIT = ICO_AIR_HANDLING_UNIT;
const uint16_t PORT_ICON_LIGHTING = ICO_LIGHTING;

bool Port_device_styled() { return bAmxStyle != 0; }
bool Port_lcd_alternate() { return lcd_display.alternate != 0; }
void Port_refresh_lcd() { Refresh_lcd(); }
bool Port_device_picture(lcd_image::rgb_image* out) { return out && lcd_image::Device_image_rgb(lcd_output, *out); }
void Port_reinit_lcd_device(uint8_t* device_frame) { Init_lcd_device(device_frame, nullptr); }
int Port_text_artwork() { return text_artwork; }

std::u32string Port_lcd_text_code_points(const char* text)
{
    std::u32string out;
    if (!text) return out;
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = uint8_t(text[i]);
        const uint8_t kind = lcd_charset[b][LCD_CHARSET_KIND];
        if (kind == LCD_KIND_GLYPH) {
            out += U'.';
        } else if (kind == LCD_KIND_CHAR) {
            out += char32_t(b);
        } else if (kind > LCD_KIND_CHAR && i + 1 < n) {
            // A pair adds one element for two bytes, so an index into the result is a character
            // number and not an LCD column. A lead byte at the very end becomes a space.
            out += char32_t(Lcd_pair_code_point(b, uint8_t(text[i + 1])));
            ++i;
        } else {
            out += U' ';
        }
    }
    return out;
}

int Port_lcd_text_to_utf8(char* text, int length, int room) { return Lcd_to_utf8_in_place(text, length, room); }

bool Port_large_glyph(uint8_t code, uint8_t (*rows)[2])
{
    const uint8_t(*glyph)[2] = Font_large_rows(code);
    if (!glyph || !rows) return false;
    std::memcpy(rows, glyph, sizeof(uint8_t[2]) * LCD_FONT_LARGE_ROWS);
    return true;
}

// A failure while rendering returns false with out already partly filled, so its contents count
// only after true.
bool Port_icon_bitmap(uint16_t icon, int frame, bool colour, bool framed, int attr, port_icon_bitmap* out)
{
    const icon_rec* rec = Get_icon_rec(icon);
    if (!out || !rec || rec->frames == 0 || rec->width == 0 || rec->height == 0) return false;
    // The test above has ruled out 0 frames, so the upper bound is at least 0, as std::clamp
    // requires.
    frame = std::clamp(frame, 0, rec->frames - 1);
    // Falls back to one bit a pixel when the icon has no colour form; out->colour tells the caller
    // which form was made.
    colour = colour && rec->l8;
    const uint8_t format = colour ? LCDTYPE_L8 : LCDTYPE_S1;
    const int bpc = Bytes_per_cell(format), lpr = Lines_per_row(format);
    out->cells_wide = rec->width;
    out->cells_high = rec->height;
    out->width = rec->width * (colour ? 16 : 8);
    out->height = rec->height * lpr;
    out->colour = colour;
    out->bytes_per_line = rec->width * bpc;
    // A 2 x 2 cell icon needs 32 bytes x 40 lines = 1280 bytes in colour, and 2 bytes x 20 lines =
    // 40 in one bit.
    out->bits.assign(size_t(out->bytes_per_line) * size_t(out->height), 0);
    const uint8_t frame_colour = Icon_frame_colour(pixel_colour_map_s4, attr);
    uint8_t cell[16];
    for (int r = 0; r < rec->height; ++r)
        for (int c = 0; c < rec->width; ++c)
            for (int l = 0; l < lpr; ++l) {
                // Transparent pixels take the last palette entry, ink of one-bit bitmaps the one before.
                if (!Icon_cell_line(*rec, format, frame, r, c, l, 254, 255, false, cell)) return false;
                // The border is drawn into the cell buffer, so it has to come after the icon's
                // line is rendered and before the copy.
                if (framed) Icon_cell_border(*rec, format, r, c, l, frame_colour, cell);
                std::memcpy(&out->bits[size_t(r * lpr + l) * size_t(out->bytes_per_line) + size_t(c * bpc)], cell,
                            size_t(bpc));
            }
    return true;
}

const uint32_t* Port_colour_palette() { return lcd_bitmap_l8.palette; }

bool Port_icon_framed(int attr) { return (attr & LCD_ATTR_FRAMED) != 0; }

bool Port_read_line(const gfx_line* line, port_line* out)
{
    // A count of 1 means a single line described by dx and dy, so the points pointer is required
    // only for larger counts.
    if (!line || !out || line->count < 1 || (line->count > 1 && !line->points)) return false;
    out->x = line->x;
    out->y = line->y;
    out->dx = line->dx;
    out->dy = line->dy;
    out->attr = line->attr;
    out->clipped = line->viewport != nullptr;
    if (line->viewport) {
        out->clip_x = line->viewport->x;
        out->clip_y = line->viewport->y;
        out->clip_w = line->viewport->width;
        out->clip_h = line->viewport->height;
    } else {
        out->clip_x = out->clip_y = out->clip_w = out->clip_h = 0;
    }
    // Emptied even for a single line, because out may be reused and an empty list is what marks a
    // single line.
    out->points.clear();
    if (line->count > 1)
        for (int i = 0; i < line->count; ++i) out->points.push_back({line->points[i].x, line->points[i].y});
    return true;
}

bool Port_gateway_mode() { return Is_gateway_mode(); }

const char* Port_phrase(uint16_t id) { return Get_phrase(id); }

void Port_init_timer_slots() { Init_timer_slots(); }

int Port_screen_ident_lines(char (*lines)[PRINT_TEXT_MAX], bool session)
{
    return alt_display_mode ? 0 : Screen_ident_lines(lines, current_screen, session);
}

// Returns the icon record's own bytes, not a copy, and leaves both sizes unwritten when the result
// is null.
const uint8_t* Port_icon_one_bit(uint16_t icon, int* cells_wide, int* cells_high)
{
    const icon_rec* rec = Get_icon_rec(icon);
    if (!rec || !rec->s1) return nullptr;
    if (cells_wide) *cells_wide = rec->width;
    if (cells_high) *cells_high = rec->height;
    return rec->s1;
}
