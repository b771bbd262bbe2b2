// The LCD frame, its cell writers and its refresh into the device image.
//
// The refresh keeps a shadow of the pixel layer, the cells and the row offsets as last
// rendered. Each refresh compares the current frame with it cell by cell, marks what changed
// (and the neighbours of icons whose vertical shift changed), brings the shadow up to date and
// renders only the marked cells. Rendering a cell sets up the output record's work fields
// (device position, pixel-layer position, lines, skip) and hands it to the format's blitters:
// the text blitter draws a glyph with the pixel layer on top, the line blitter the pixel layer
// alone, the overlay blitter the pixel layer over what an icon drew.
#include "Mmi/lcd_frame.h"

#include <algorithm>
#include <cstring>

#include "Mmi/fonts.h"
#include "Mmi/icons.h"
#include "text/lcd_charset.h"
#include "kernel/shell.h"

lcd_frame lcd_normal_frame;
lcd_frame lcd_alt_frame;
// The frame that the writers change and the refresh shows. Pointing it at the other frame needs no
// clearing: the next refresh compares the new frame with the shadow and redraws the cells that
// differ.
lcd_frame* cur_lcd_frame = &lcd_normal_frame;

const int8_t lcd_screen_row_offsets[LCD_ROWS] = {0,  1,  0,  -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                 -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// Non-zero: the picture is built from cells and pixel layer and reaches the device image at the
// refresh. Zero: the writers still keep the cells, but draw at once through the Gdi calls and
// leave the pixel layer alone.
int bAmxStyle = 1;

uint8_t text_artwork = 0;

lcd_output_rec lcd_output = {.type = LCDTYPE_UNSET};
// Starts true because the shadow does not match any image until the first refresh has filled it.
bool lcd_full_refresh = true;

namespace {

// Twelve entries let patterns with a period of 2, 3, 4 or 6 pixels repeat without a seam; a solid
// colour is the same value twelve times.
constexpr attr_pattern_rec Solid(uint8_t c)
{
    return {{c, c, c, c, c, c, c, c, c, c, c, c}, PATTERN_SOLID};
}

}  // namespace

// Indexed by the colour part of an attribute. The entries are logical pixel colours and pass
// through a pixel_colour_map before they reach the device.
const attr_pattern_rec attr_pattern[LCD_PATTERN_COUNT] = {
    Solid(8),
    Solid(1),
    Solid(2),
    Solid(3),
    {{4, 12, 4, 12, 4, 12, 4, 12, 4, 12, 4, 12}, PATTERN_PATTERNED},
    {{5, 13, 13, 5, 13, 13, 5, 13, 13, 5, 13, 13}, PATTERN_PATTERNED},
    {{6, 6, 14, 14, 6, 6, 14, 14, 6, 6, 14, 14}, PATTERN_PATTERNED},
    {{7, 7, 7, 15, 15, 15, 7, 7, 7, 15, 15, 15}, PATTERN_PATTERNED},
    Solid(8),
    Solid(9),
    Solid(10),
    Solid(8),
    Solid(8),
    Solid(8),
    Solid(8),
    Solid(10),
    Solid(8),
    Solid(8),
    Solid(1),
    Solid(5),
    {{5, 13, 5, 13, 5, 13, 5, 13, 5, 13, 5, 13}, PATTERN_PATTERNED},
    {{5, 13, 13, 5, 13, 13, 5, 13, 13, 5, 13, 13}, PATTERN_PATTERNED},
    {{5, 5, 13, 13, 5, 5, 13, 13, 5, 5, 13, 13}, PATTERN_PATTERNED},
    {{5, 5, 5, 13, 13, 13, 5, 5, 5, 13, 13, 13}, PATTERN_PATTERNED},
    Solid(10),
    Solid(10),
    Solid(10),
    Solid(10),
    Solid(10),
};

// A 1 bit is black in the S1 palette, so attributes 1, 9 and 18 give white text on black and the
// others black on white. S1_text relies on the two tables being opposites: it inverts the glyph
// and does not read the foreground.
const uint8_t attr_background_s1[LCD_ATTR_COUNT] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
                                                    0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// The 1-bit display has no colours: text is the opposite of its background.
const uint8_t attr_foreground_s1[LCD_ATTR_COUNT] = {1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1,
                                                    1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// Values are palette indexes, shared by S4 and L8 because both palettes begin with the same 16
// colours. Attribute 0 is background 15 and foreground 12, blue on white; attribute 1 is the
// reverse.
const uint8_t attr_background_s4[LCD_ATTR_COUNT] = {15, 12, 0,  15, 15, 15, 15, 15, 15, 0, 15,
                                                    15, 15, 15, 15, 14, 15, 15, 0,  9,  11, 12,
                                                    10, 14, 8,  10, 9,  7,  11, 7,  0,  0};
const uint8_t attr_foreground_s4[LCD_ATTR_COUNT] = {12, 15, 15, 12, 12, 12, 12, 12, 12, 15, 0,
                                                    12, 12, 12, 12, 0,  12, 12, 15, 15, 0,  15,
                                                    0,  0,  0,  0,  0,  0,  0,  12, 0,  0};
// Maps a logical colour of the pixel layer to a device colour. The blitters take pixel 0 as clear
// and show what is beneath, so they do not look up entry 0.
const uint8_t pixel_colour_map_s1[16] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
const uint8_t pixel_colour_map_s4[16] = {0, 15, 15, 9, 11, 12, 10, 14, 12, 0, 0, 12, 11, 12, 10, 14};

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

constexpr uint32_t standard16[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

constexpr lcd_bitmap_desc Make_s1()
{
    lcd_bitmap_desc d{320, 240, 1, 2, {}};
    d.palette[0] = 0xFFFFFF;
    d.palette[1] = 0x000000;
    return d;
}

constexpr lcd_bitmap_desc Make_s4()
{
    lcd_bitmap_desc d{320, 240, 4, 16, {}};
    for (int i = 0; i < 16; ++i) d.palette[i] = standard16[i];
    return d;
}

constexpr lcd_bitmap_desc Make_l8()
{
    lcd_bitmap_desc d{640, 480, 8, 256, {}};
    for (int i = 0; i < 16; ++i) d.palette[i] = standard16[i];
    constexpr uint32_t level[6] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
    // A 6 x 6 x 6 colour cube fills entries 16 to 231, with green changing slowest and blue
    // fastest. Pure red (r = 5, g = b = 0) lands at 16 + 30 = 46. The tail then fills 232 to 255.
    for (int g = 0; g < 6; ++g)
        for (int r = 0; r < 6; ++r)
            for (int b = 0; b < 6; ++b) d.palette[16 + 36 * g + 6 * r + b] = Rgb(level[r], level[g], level[b]);
    constexpr uint32_t tail[24] = {
        0x000000, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0x7F7F7F,
        0x3F3F3F, 0xFF7F7F, 0x7FFF7F, 0xFFFF7F, 0x7F7FFF, 0xFF7FFF, 0x7FFFFF, 0xFFFFFF,
        0x000000, 0x000000, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x0000FF, 0xFFFFFF,
    };
    for (int i = 0; i < 24; ++i) d.palette[232 + i] = tail[i];
    return d;
}

}  // namespace

const lcd_bitmap_desc lcd_bitmap_s1 = Make_s1();
const lcd_bitmap_desc lcd_bitmap_s4 = Make_s4();
const lcd_bitmap_desc lcd_bitmap_l8 = Make_l8();

namespace {

// What was last rendered.
struct shadow_rec {
    uint8_t pixels[LCD_HEIGHT][LCD_LINE_BYTES];
    int8_t row_offset[LCD_ROWS];
    lcd_cell cells[LCD_ROWS][LCD_COLS];
};
// One shadow serves both frames, since it describes what the device image holds and not a
// particular frame.
shadow_rec lcd_shadow;
// Indexed row x LCD_COLS + col. Refresh_lcd_frame sets the marks while comparing and clears each
// one as it reaches that cell for drawing.
bool lcd_dirty[LCD_CELL_COUNT];
bool swatches_shown = false;

// The refresh position: the cell Render_cell draws.
int ref_row = 0;
int ref_col = 0;

// Attributes above 31 name no colour; they draw as attribute 0 rather than reading past the
// tables.
int Colour_index(int attr)
{
    const int a = attr & LCD_ATTR_COLOUR;
    return a < LCD_ATTR_COUNT ? a : 0;
}

bool Is_lead_byte(uint8_t b) { return lcd_charset[b][LCD_CHARSET_KIND] > LCD_KIND_CHAR; }

// Both cells of a two-byte character hold the same full code; icon_col tells the left half (0)
// from the right half (1).
bool Is_dbcs_first(const lcd_cell& c) { return Is_dbcs_code(c.code) && c.icon_col == 0; }
bool Is_dbcs_second(const lcd_cell& c) { return Is_dbcs_code(c.code) && c.icon_col == 1; }

// Row offsets beyond a cell's height would move drawing out of the cell's neighbourhood (and
// out of the image at the edges); the drawing layer never sets them, so they are cut here.
int Icon_offset(const lcd_frame& f, int row, const lcd_cell& c)
{
    // The shift is taken from the row of the icon's top, so all rows of a tall icon move together.
    // A top above the grid has no offset entry and counts as unshifted.
    const int top = row - c.icon_row;
    if (top < 0) return 0;
    return std::clamp<int>(f.row_offset[top], -(LCD_CELL_HEIGHT - 1), LCD_CELL_HEIGHT - 1);
}

void Clear_pixels(lcd_frame& f, int col, int row, int width, int height)
{
    // Whole rows are one piece of the pixel layer.
    static_assert(LCD_COLS * LCD_CELL_BYTES == LCD_LINE_BYTES);
    if (col == 0 && width == LCD_COLS) {
        std::memset(f.pixels[row * LCD_CELL_HEIGHT], 0, size_t(height) * LCD_CELL_HEIGHT * LCD_LINE_BYTES);
        return;
    }
    for (int line = row * LCD_CELL_HEIGHT; line < (row + height) * LCD_CELL_HEIGHT; ++line)
        std::memset(&f.pixels[line][col * LCD_CELL_BYTES], 0, size_t(width) * LCD_CELL_BYTES);
}

// ---- Blitters ----
//
// Each works on out.lines device lines from out.out (line stride apart) and the pixel layer
// from out.src; the cell is the one at the refresh position.

const lcd_cell& Ref_cell() { return cur_lcd_frame->cells[ref_row][ref_col]; }

// Two pixels share a byte, the left one in the high four bits.
uint8_t Pixel(const uint8_t* src, int i) { return (i & 1) ? (src[i >> 1] & 0x0F) : (src[i >> 1] >> 4); }

// Four bytes are the eight pixels of one cell line. Most blitters use this test to pass over a
// line without drawings in one step.
bool Word_is_zero(const uint8_t* src) { return (src[0] | src[1] | src[2] | src[3]) == 0; }

// One row of 8 glyph bits of the 8 x 10 glyph of the cell, for row index r (0-9).
uint8_t Small_glyph_row(const lcd_cell& c, int r)
{
    if (r < 0 || r >= LCD_FONT_SMALL_ROWS) return 0;
    // The small font has no glyphs of its own for two-byte characters; each half shows its side of
    // one common placeholder.
    if (Is_dbcs_code(c.code)) return dbcs_placeholder_glyph[r][c.icon_col ? 1 : 0];
    return Font_small_rows(uint8_t(c.code))[r];
}

// 16 glyph bits of the 16 x 20 glyph of the cell, for row index r (0-19).
uint16_t Large_glyph_row(const lcd_cell& c, int r)
{
    if (r < 0 || r >= LCD_FONT_LARGE_ROWS) return 0;
    if (Is_dbcs_code(c.code)) {
        const uint8_t* row = Font_dbcs_rows(c.code)[r];
        // A glyph row of a two-byte character is four bytes wide: the left cell takes bytes 0 and
        // 1, the right cell bytes 2 and 3.
        const int o = c.icon_col ? 2 : 0;
        return uint16_t((row[o] << 8) | row[o + 1]);
    }
    const uint8_t* row = Font_large_rows(uint8_t(c.code))[r];
    return uint16_t((row[0] << 8) | row[1]);
}

void S1_line(lcd_output_rec& out)
{
    const uint8_t bg = out.background[Colour_index(Ref_cell().attr)];
    for (int l = 0; l < out.lines; ++l) {
        const uint8_t* src = out.src + l * LCD_LINE_BYTES;
        uint8_t byte = 0;
        if (Word_is_zero(src)) {
            byte = bg ? 0xFF : 0x00;
        } else {
            for (int i = 0; i < 8; ++i) {
                const uint8_t p = Pixel(src, i);
                // The background is already a device bit, while a pixel must first pass through
                // the colour map; the leftmost pixel goes into bit 7.
                const uint8_t bit = p ? out.pixel_map[p] : bg;
                byte = uint8_t(byte | (bit << (7 - i)));
            }
        }
        out.out[l * out.line_stride] = byte;
    }
}

void S1_text(lcd_output_rec& out)
{
    const lcd_cell& c = Ref_cell();
    const uint8_t bg = out.background[Colour_index(c.attr)];
    for (int l = 0; l < out.lines; ++l) {
        const uint8_t* src = out.src + l * LCD_LINE_BYTES;
        // When an icon above hangs into this cell, skip is the number of lines it covers. The
        // glyph continues at that row instead of starting again at its top.
        uint8_t byte = Small_glyph_row(c, out.skip + l);
        if (bg) byte = uint8_t(~byte);
        if (!Word_is_zero(src)) {
            for (int i = 0; i < 8; ++i) {
                const uint8_t p = Pixel(src, i);
                if (!p) continue;
                const uint8_t mask = uint8_t(0x80 >> i);
                // A drawn pixel may be white as well as black, so it has to clear the glyph's bit
                // as well as set it.
                byte = out.pixel_map[p] ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
            }
        }
        out.out[l * out.line_stride] = byte;
    }
}

// Leaves the bits under clear pixels untouched, because they hold the icon drawn just before. That
// is why it changes the byte in place where S1_line builds a new one.
void S1_overlay(lcd_output_rec& out)
{
    for (int l = 0; l < out.lines; ++l) {
        const uint8_t* src = out.src + l * LCD_LINE_BYTES;
        if (Word_is_zero(src)) continue;
        uint8_t& byte = out.out[l * out.line_stride];
        for (int i = 0; i < 8; ++i) {
            const uint8_t p = Pixel(src, i);
            if (!p) continue;
            const uint8_t mask = uint8_t(0x80 >> i);
            byte = out.pixel_map[p] ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
        }
    }
}

// Sets pixel i of a line and keeps the other pixel in the same byte. v must be 0 to 15: a larger
// value at an odd i would spill into its neighbour.
void Put_nibble(uint8_t* dst, int i, uint8_t v)
{
    uint8_t& b = dst[i >> 1];
    b = (i & 1) ? uint8_t((b & 0xF0) | v) : uint8_t((b & 0x0F) | (v << 4));
}

void S4_line(lcd_output_rec& out)
{
    const uint8_t bg = out.background[Colour_index(Ref_cell().attr)];
    for (int l = 0; l < out.lines; ++l) {
        const uint8_t* src = out.src + l * LCD_LINE_BYTES;
        uint8_t* dst = out.out + l * out.line_stride;
        if (Word_is_zero(src)) {
            // Multiplying by 0x11 puts the colour in both halves of the byte: 12 becomes 0xCC, and
            // four such bytes are eight pixels.
            std::memset(dst, bg * 0x11, 4);
            continue;
        }
        for (int i = 0; i < 8; ++i) {
            const uint8_t p = Pixel(src, i);
            Put_nibble(dst, i, p ? out.pixel_map[p] : bg);
        }
    }
}

void S4_text(lcd_output_rec& out)
{
    const lcd_cell& c = Ref_cell();
    const uint8_t bg = out.background[Colour_index(c.attr)];
    const uint8_t fg = out.foreground[Colour_index(c.attr)];
    for (int l = 0; l < out.lines; ++l) {
        const uint8_t* src = out.src + l * LCD_LINE_BYTES;
        uint8_t* dst = out.out + l * out.line_stride;
        const uint8_t glyph = Small_glyph_row(c, out.skip + l);
        for (int i = 0; i < 8; ++i) {
            const uint8_t p = Pixel(src, i);
            // The order of precedence is drawn pixel, then glyph bit, then background.
            Put_nibble(dst, i, p ? out.pixel_map[p] : ((glyph & (0x80 >> i)) ? fg : bg));
        }
    }
}

void S4_overlay(lcd_output_rec& out)
{
    for (int l = 0; l < out.lines; ++l) {
        const uint8_t* src = out.src + l * LCD_LINE_BYTES;
        if (Word_is_zero(src)) continue;
        uint8_t* dst = out.out + l * out.line_stride;
        for (int i = 0; i < 8; ++i) {
            const uint8_t p = Pixel(src, i);
            if (p) Put_nibble(dst, i, out.pixel_map[p]);
        }
    }
}

// In L8 every frame pixel line serves two device lines and every frame pixel two bytes.
void L8_line(lcd_output_rec& out)
{
    const uint8_t bg = out.background[Colour_index(Ref_cell().attr)];
    for (int l = 0; l < out.lines; ++l) {
        const uint8_t* src = out.src + (l >> 1) * LCD_LINE_BYTES;
        uint8_t* dst = out.out + l * out.line_stride;
        for (int i = 0; i < 8; ++i) {
            const uint8_t p = Pixel(src, i);
            dst[2 * i] = dst[2 * i + 1] = p ? out.pixel_map[p] : bg;
        }
    }
}

void L8_text(lcd_output_rec& out)
{
    const lcd_cell& c = Ref_cell();
    const uint8_t bg = out.background[Colour_index(c.attr)];
    const uint8_t fg = out.foreground[Colour_index(c.attr)];
    for (int l = 0; l < out.lines; ++l) {
        const uint8_t* src = out.src + (l >> 1) * LCD_LINE_BYTES;
        uint8_t* dst = out.out + l * out.line_stride;
        // The large glyph has a row of its own for each device line and 16 dots across, so unlike
        // the pixel layer it is not doubled.
        const uint16_t glyph = Large_glyph_row(c, out.skip + l);
        for (int i = 0; i < 16; ++i) dst[i] = (glyph & (0x8000 >> i)) ? fg : bg;
        if (Word_is_zero(src)) continue;
        for (int i = 0; i < 8; ++i) {
            const uint8_t p = Pixel(src, i);
            if (p) dst[2 * i] = dst[2 * i + 1] = out.pixel_map[p];
        }
    }
}

void L8_overlay(lcd_output_rec& out)
{
    for (int l = 0; l < out.lines; ++l) {
        const uint8_t* src = out.src + (l >> 1) * LCD_LINE_BYTES;
        if (Word_is_zero(src)) continue;
        uint8_t* dst = out.out + l * out.line_stride;
        for (int i = 0; i < 8; ++i) {
            const uint8_t p = Pixel(src, i);
            if (p) dst[2 * i] = dst[2 * i + 1] = out.pixel_map[p];
        }
    }
}

}  // namespace

// ---- Icon cells ----

int Bytes_per_cell(uint8_t format)
{
    // Bytes of one line of one cell. L1 is the one-bit form at the large size, 16 pixels in 2
    // bytes; the default is L8 with a byte per pixel.
    switch (format) {
    case LCDTYPE_S1: return 1;
    case LCDTYPE_S4: return 4;
    case LCDTYPE_L1: return 2;
    default: return 16;
    }
}
int Lines_per_row(uint8_t format) { return (format == LCDTYPE_S1 || format == LCDTYPE_S4) ? 10 : 20; }

// Fetches one line of one icon cell into dst, which needs Bytes_per_cell(format) bytes. It returns
// false and leaves dst alone when the icon has no bitmap for the format, or when the one-bit
// bitmap could stand in but widen is not set.
bool Icon_cell_line(const icon_rec& icon, uint8_t format, int frame, int icon_row, int icon_col,
                    int line, uint8_t fg, uint8_t bg, bool widen, uint8_t* dst)
{
    const int lpr = Lines_per_row(format);
    const long src_line = (long(frame) * icon.height + icon_row) * lpr + line;
    if (format == LCDTYPE_S1 || format == LCDTYPE_L1) {
        const uint8_t* bmp = format == LCDTYPE_S1 ? icon.s1 : icon.l1;
        if (!bmp) return false;
        const int bpc = Bytes_per_cell(format);
        // One-bit lines are copied as they are; fg and bg play no part here.
        std::memcpy(dst, bmp + src_line * icon.width * bpc + icon_col * bpc, size_t(bpc));
        return true;
    }
    if (format == LCDTYPE_S4) {
        if (icon.s4) {
            const uint8_t* p = icon.s4 + src_line * icon.width * 4 + icon_col * 4;
            for (int i = 0; i < 4; ++i) {
                uint8_t hi = uint8_t(p[i] >> 4), lo = uint8_t(p[i] & 0x0F);
                // Transparent pixels take the cell's background here, so the finished line can be
                // copied over the image without a further test.
                if (hi == S4_TRANSPARENT) hi = bg;
                if (lo == S4_TRANSPARENT) lo = bg;
                dst[i] = uint8_t((hi << 4) | lo);
            }
            return true;
        }
        if (!icon.s1 || !widen) return false;
        const uint8_t bits = icon.s1[src_line * icon.width + icon_col];
        for (int i = 0; i < 4; ++i) {
            // Each source bit becomes one four-bit pixel, so byte i takes bits 2i and 2i + 1
            // counted from the left: byte 0 tests 0x80 and 0x40, byte 3 tests 0x02 and 0x01.
            const uint8_t hi = (bits & (0x80 >> (2 * i))) ? fg : bg;
            const uint8_t lo = (bits & (0x40 >> (2 * i))) ? fg : bg;
            dst[i] = uint8_t((hi << 4) | lo);
        }
        return true;
    }
    if (icon.l8) {
        const uint8_t* p = icon.l8 + src_line * icon.width * 16 + icon_col * 16;
        for (int i = 0; i < 16; ++i) dst[i] = p[i] == L8_TRANSPARENT ? bg : p[i];
        return true;
    }
    if (!icon.l1 || !widen) return false;
    const uint8_t* p = icon.l1 + src_line * icon.width * 2 + icon_col * 2;
    const uint16_t bits = uint16_t((p[0] << 8) | p[1]);
    for (int i = 0; i < 16; ++i) dst[i] = (bits & (0x8000 >> i)) ? fg : bg;
    return true;
}

// Draws the cell's share of a frame around the whole icon over a line that Icon_cell_line has
// already filled. Cells inside the icon come out unchanged, except for one-bit icons marked
// invert.
void Icon_cell_border(const icon_rec& icon, uint8_t format, int icon_row, int icon_col, int line,
                      uint8_t frame_colour, uint8_t* dst)
{
    const int lpr = Lines_per_row(format);
    const int bpc = Bytes_per_cell(format);
    const bool top = icon_row == 0 && line == 0;
    const bool bottom = icon_row == icon.height - 1 && line == lpr - 1;
    const bool left = icon_col == 0;
    const bool right = icon_col == icon.width - 1;
    if (format == LCDTYPE_S1 || format == LCDTYPE_L1) {
        // An icon marked invert shows its frame state by reversing every cell, in place of an
        // outline; this applies to the one-bit formats.
        if (icon.invert) {
            for (int i = 0; i < bpc; ++i) dst[i] = uint8_t(~dst[i]);
            return;
        }
        if (top || bottom) {
            std::memset(dst, 0xFF, size_t(bpc));
            return;
        }
        if (left) dst[0] |= 0x80;
        if (right) dst[bpc - 1] |= 0x01;
        return;
    }
    if (format == LCDTYPE_S4) {
        if (top || bottom) {
            std::memset(dst, frame_colour * 0x11, 4);
            return;
        }
        // Left and right edges are one pixel wide, so half of the byte keeps the icon's own pixel.
        if (left) dst[0] = uint8_t((dst[0] & 0x0F) | (frame_colour << 4));
        if (right) dst[3] = uint8_t((dst[3] & 0xF0) | frame_colour);
        return;
    }
    if (top || bottom) {
        std::memset(dst, frame_colour, 16);
        return;
    }
    if (left) dst[0] = frame_colour;
    if (right) dst[15] = frame_colour;
}

uint8_t Icon_frame_colour(const uint8_t* pixel_map, int attr)
{
    const int a = attr & LCD_ATTR_COLOUR;
    // The first colour of the attribute's pattern stands for the whole pattern. On S4, attribute 1
    // gives logical colour 1 and so device colour 15; an attribute without a pattern gives 0.
    const uint8_t logical = a < LCD_PATTERN_COUNT ? attr_pattern[a].colour[0] : 0;
    return logical ? pixel_map[logical] : 0;
}

namespace {

void Render_icon_cell(lcd_output_rec& out, const lcd_cell& c)
{
    const uint16_t id = Icon_id_of_code(c.code);
    const icon_rec* icon = id ? Get_icon_rec(id) : nullptr;
    if (!icon) return;
    // The frames of an icon have consecutive codes, so the distance from base_code is the frame
    // number. A code or cell position that does not fit the icon's record draws nothing.
    const int frame = c.code - icon->base_code;
    if (frame < 0 || frame >= icon->frames) return;
    if (c.icon_row >= icon->height || c.icon_col >= icon->width) return;
    // The output's own format; an L8 output falls back to the L1 bitmap inside Icon_cell_line.
    const uint8_t format = out.type;
    const int ci = Colour_index(c.attr);
    const uint8_t fg = out.foreground[ci];
    const uint8_t bg = out.background[ci];
    const bool framed = (c.attr & LCD_ATTR_FRAMED) != 0;
    const uint8_t frame_colour = Icon_frame_colour(out.pixel_map, c.attr);
    uint8_t line[16];
    // Draws the full cell height whatever out.lines says, starting at out.out, which Render_cell
    // has already moved by the icon's shift.
    for (int l = 0; l < int(out.cell_lines); ++l) {
        if (!Icon_cell_line(*icon, format, frame, c.icon_row, c.icon_col, l, fg, bg, true, line)) return;
        if (framed) Icon_cell_border(*icon, format, c.icon_row, c.icon_col, l, frame_colour, line);
        // The column stride equals the bytes of one cell line (1, 4 or 16), so the 16-byte buffer
        // fits every format set up here.
        std::memcpy(out.out + l * out.line_stride, line, out.column_stride);
    }
}

}  // namespace

// Chooses tables, strides and blitters for a device format. The image stays the caller's and must
// hold the whole picture for as long as it is set. lcd_full_refresh is not touched here, so cells
// that match the shadow are not drawn into a new image until that flag is raised.
bool Setup_lcd_output(uint8_t type, uint8_t* image)
{
    // Reset first, so that a null image or an unsupported type leaves no image and no blitters,
    // and Render_cell then does nothing.
    lcd_output = lcd_output_rec{};
    lcd_output.type = LCDTYPE_UNSET;
    if (!image) return false;
    lcd_output_rec& o = lcd_output;
    switch (type) {
    case LCDTYPE_S1:
        // The strides follow from the geometry: 320 one-bit pixels are 40 bytes a line, 10 lines
        // make a row stride of 400, and 240 lines make 9600 bytes.
        o = {image, 9600, attr_background_s1, attr_foreground_s1, pixel_colour_map_s1, 320, 240, 8, 10,
             400, 40, 1, LCDTYPE_S1, 1, S1_line, S1_text, S1_overlay, 0, 0, nullptr, nullptr, &lcd_bitmap_s1};
        return true;
    case LCDTYPE_S4:
        o = {image, 38400, attr_background_s4, attr_foreground_s4, pixel_colour_map_s4, 320, 240, 8, 10,
             1600, 160, 4, LCDTYPE_S4, 1, S4_line, S4_text, S4_overlay, 0, 0, nullptr, nullptr, &lcd_bitmap_s4};
        return true;
    case LCDTYPE_L8:
        // L8 is the frame at double size: 640 bytes a line, 20 lines a row (12800), 16 bytes a
        // cell and scale 2. It shares the S4 colour tables.
        o = {image, 307200, attr_background_s4, attr_foreground_s4, pixel_colour_map_s4, 640, 480, 16, 20,
             12800, 640, 16, LCDTYPE_L8, 2, L8_line, L8_text, L8_overlay, 0, 0, nullptr, nullptr, &lcd_bitmap_l8};
        return true;
    default:
        return false;
    }
}

namespace {

// Whether the pixel layer under `count` cells of a row is clear. A whole row is one piece of
// the layer.
bool Pixels_clear(const lcd_frame& f, int col, int row, int count)
{
    static const uint8_t clear_row[LCD_CELL_HEIGHT][LCD_LINE_BYTES] = {};
    const int first_line = row * LCD_CELL_HEIGHT;
    if (col == 0 && count == LCD_COLS) return std::memcmp(f.pixels[first_line], clear_row, sizeof clear_row) == 0;
    for (int line = first_line; line < first_line + LCD_CELL_HEIGHT; ++line)
        if (std::memcmp(&f.pixels[line][col * LCD_CELL_BYTES], clear_row[0], size_t(count) * LCD_CELL_BYTES) != 0)
            return false;
    return true;
}

// Whether the frame already shows what Write_cells would make of the text: every cell holds
// its one-byte character with the attribute and no icon, no two-byte character at either
// edge would be cut, and the pixel layer under the cells is clear. The status lines are
// painted every second, mostly with the text they already show.
bool Cells_show(const lcd_frame& f, int col, int row, const uint8_t* bytes, int count, int attr)
{
    const lcd_cell* cells = f.cells[row];
    if (col + count < LCD_COLS && Is_dbcs_second(cells[col + count])) return false;
    if (col > 0 && Is_dbcs_first(cells[col - 1])) return false;
    // From the end: a clock at the right of a line changes there first.
    for (int i = count - 1; i >= 0; --i) {
        const lcd_cell& c = cells[col + i];
        // A lead byte in the text makes the answer false, so a text with two-byte characters is
        // written again each time even when it is already shown.
        if (c.code != bytes[i] || c.attr != uint8_t(attr) || c.icon_row != 0 || c.icon_col != 0 ||
            Is_lead_byte(bytes[i]))
            return false;
    }
    return Pixels_clear(f, col, row, count);
}

}  // namespace

// Takes count bytes and needs no terminator, so a zero byte among them is written as a cell of
// code 0. A text that passes the right edge is cut and does not run on into the next row.
void Write_cells(int col, int row, const char* text, int count, int attr)
{
    if (col < 0 || col >= LCD_COLS || row < 0 || row >= LCD_ROWS || !text) return;
    count = std::min(count, LCD_COLS - col);
    if (count <= 0) return;
    lcd_frame& f = *cur_lcd_frame;
    lcd_cell* cells = f.cells[row];
    // Must be read before the loop overwrites it; it is needed at the end for the two outer cells
    // of a framed line.
    const uint8_t first_attr_before = cells[col].attr;
    const bool framed = text_artwork == ARTWORK_BOX_ROUND && count > 2 && (attr == 1 || attr == 18) && row <= 22;
    // Nothing would change: the device-styled frame is left as it is. (The desktop graphics
    // draw every write at once, over whatever was drawn there since.)
    if (bAmxStyle && !framed && Cells_show(f, col, row, reinterpret_cast<const uint8_t*>(text), count, attr))
        return;

    // Overwriting one half of a two-byte character would leave the other half alone on the screen,
    // so that half is blanked. With a character in columns 7 and 8, a write that ends at column 7
    // clears column 8.
    if (col + count < LCD_COLS && Is_dbcs_second(cells[col + count])) {
        cells[col + count].code = 0;
        cells[col + count].icon_col = 0;
    }
    if (col > 0 && Is_dbcs_first(cells[col - 1])) cells[col - 1].code = 0;

    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    uint16_t pending = 0;  // the code of a two-byte character whose second cell comes next
    for (int i = 0; i < count; ++i) {
        lcd_cell& c = cells[col + i];
        c.icon_row = 0;
        c.icon_col = 0;
        c.attr = uint8_t(attr);
        if (pending) {
            c.code = pending;
            c.icon_col = 1;
            pending = 0;
        } else if (Is_lead_byte(bytes[i])) {
            if (i + 1 < count) {
                // If the lead byte is 0xB0 and the next 0xA1, both cells get code 0xB0A1, with
                // icon_col 0 and then 1. The second byte is taken as it comes, even if it could be
                // a lead byte itself.
                c.code = uint16_t(bytes[i] * 256 + bytes[i + 1]);
                pending = c.code;
            } else {
                // A lead byte in the last position has no second cell within the write, so it
                // becomes an empty cell and not half a character.
                c.code = 0;
            }
        } else {
            c.code = bytes[i];
        }
    }

    if (!bAmxStyle) {
        GdiText(col * LCD_CELL_WIDTH, row * LCD_CELL_HEIGHT, text, count, attr);
        return;
    }
    // New text replaces any drawing under it; left in place, those pixels would be drawn over the
    // glyphs.
    Clear_pixels(f, col, row, count, 1);
    // The artwork of a menu line frames its highlighted text; its end cells keep the frame's colour.
    if (framed) {
        cells[col].attr = first_attr_before;
        cells[col + count - 1].attr = first_attr_before;
    }
}

void Recolour_cells(int col, int row, int count, int attr)
{
    if (col < 0 || col >= LCD_COLS || row < 0 || row >= LCD_ROWS) return;
    count = std::min(count, LCD_COLS - col);
    if (count <= 0) return;
    lcd_cell* cells = cur_lcd_frame->cells[row];
    // The range is widened to whole two-byte characters, since halves in different colours would
    // split a glyph. The right end is tested first, while col and count still describe the range
    // that was asked for.
    if (col + count < LCD_COLS && Is_dbcs_first(cells[col + count - 1])) ++count;
    if (col > 0 && Is_dbcs_second(cells[col])) {
        --col;
        ++count;
    }
    char text[LCD_COLS];
    bool has_icon = false;
    for (int i = 0; i < count; ++i) {
        lcd_cell& c = cells[col + i];
        c.attr = uint8_t(attr);
        if (Is_icon_code(c.code)) {
            has_icon = true;
            // An icon cell has no text byte, so it goes back as 0 and the recoloured range loses
            // its icons.
            text[i] = 0;
        } else if (Is_dbcs_first(c)) {
            text[i] = char(c.code >> 8);
        } else if (Is_dbcs_second(c)) {
            text[i] = char(c.code & 0xFF);
        } else {
            text[i] = char(c.code);
        }
    }
    // In device style, setting the attributes is enough and the drawings under the text survive.
    // Gdi drawing needs the text written again, and so does removing icons, which in device style
    // also clears the pixel layer there.
    if (!bAmxStyle || has_icon) Write_cells(col, row, text, count, attr);
}

void Fill_cells(int col, int row, int width, int height, int attr)
{
    // A rectangle leaving the grid is cut to it rather than written past the frame.
    const int c0 = std::max(col, 0), r0 = std::max(row, 0);
    // The far edges come from the uncut position, so a cut on the left shortens the rectangle: col
    // -2 with width 5 fills columns 0 to 2.
    const int c1 = std::min(col + width, LCD_COLS), r1 = std::min(row + height, LCD_ROWS);
    if (c1 <= c0 || r1 <= r0) return;
    if (!bAmxStyle) {
        const gdi_rect rect{c0 * LCD_CELL_WIDTH, r0 * LCD_CELL_HEIGHT, (c1 - c0) * LCD_CELL_WIDTH,
                            (r1 - r0) * LCD_CELL_HEIGHT, 0, attr};
        GdiFillRect(&rect);
    }
    lcd_frame& f = *cur_lcd_frame;
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) f.cells[r][c] = lcd_cell{0, 0, 0, uint8_t(attr)};
    if (bAmxStyle) Clear_pixels(f, c0, r0, c1 - c0, r1 - r0);
}

bool Set_refresh_position(int col, int row)
{
    if (col < 0 || col >= LCD_COLS || row < 0 || row >= LCD_ROWS) return false;
    ref_col = col;
    ref_row = row;
    return true;
}

// Draws the cell at the refresh position. Shifted icons reach into the cells above or below, so a
// text cell leaves out the lines a neighbouring icon covers, and an icon cell first repaints the
// strip its own shift uncovers.
void Render_cell(lcd_output_rec& out)
{
    if (!out.image || !out.line_blitter) return;
    const lcd_frame& f = *cur_lcd_frame;
    const int row = ref_row, col = ref_col;
    const lcd_cell& c = f.cells[row][col];
    const int scale = out.scale;
    uint8_t* const base = out.image + row * out.row_stride + col * out.column_stride;
    const uint8_t* const src = &f.pixels[row * LCD_CELL_HEIGHT][col * LCD_CELL_BYTES];
    out.out = base;
    out.src = src;
    out.lines = int32_t(out.cell_lines);
    out.skip = 0;

    if (!Is_icon_code(c.code)) {
        if (row > 0 && Is_icon_code(f.cells[row - 1][col].code)) {
            const int a = Icon_offset(f, row - 1, f.cells[row - 1][col]);
            if (a > 0) {
                // An icon above shifted down by 1 covers the top pixel line here. On L8 that means
                // skip 2, 18 lines left, the source one pixel line on and the output two device
                // lines on.
                out.skip = a * scale;
                out.lines -= a * scale;
                out.src += a * LCD_LINE_BYTES;
                out.out += a * scale * out.line_stride;
            }
        }
        if (row < LCD_ROWS - 1 && Is_icon_code(f.cells[row + 1][col].code)) {
            const int b = Icon_offset(f, row + 1, f.cells[row + 1][col]);
            // An icon below shifted up covers the bottom lines of this cell, so the drawing just
            // ends earlier.
            if (b < 0) out.lines += b * scale;
        }
        // Large shifts from both sides can leave nothing of the cell to draw.
        if (out.lines > 0) out.text_blitter(out);
        return;
    }

    int m = Icon_offset(f, row, c);
    // In the first and last row the shift towards the edge is dropped, because the drawing would
    // leave the image.
    if ((row == 0 && m < 0) || (row == LCD_ROWS - 1 && m > 0)) m = 0;
    if (m < 0) {
        const lcd_cell* below = row < LCD_ROWS - 1 ? &f.cells[row + 1][col] : nullptr;
        // A shift up uncovers lines at the bottom of the cell. If the next row of the same icon
        // lies below, it moves up over them; otherwise they are filled with the background and the
        // pixel layer.
        if (!below || below->code != c.code || below->icon_row != c.icon_row + 1) {
            out.lines = -m * scale;
            out.out = base + (int(out.cell_lines) + m * scale) * out.line_stride;
            out.src = src + (LCD_CELL_HEIGHT + m) * LCD_LINE_BYTES;
            out.line_blitter(out);
        }
        // The source moves with the output, so the overlay takes the pixels that belong to the
        // lines it really draws on and the drawing does not shift with the icon.
        out.src = src + m * LCD_LINE_BYTES;
        // The cast keeps the product signed while m is negative.
        out.out = base + m * scale * int(out.line_stride);
    } else if (m > 0) {
        const lcd_cell* above = row > 0 ? &f.cells[row - 1][col] : nullptr;
        // The mirror case: a shift down uncovers the top lines, unless the previous row of the
        // same icon moves down over them.
        if (!above || above->code != c.code || above->icon_row + 1 != c.icon_row) {
            out.lines = m * scale;
            out.out = base;
            out.src = src;
            out.line_blitter(out);
        }
        out.src = src + m * LCD_LINE_BYTES;
        out.out = base + m * scale * out.line_stride;
    }
    // The strip may have changed lines; the overlay needs the full cell height again.
    out.lines = int32_t(out.cell_lines);
    Render_icon_cell(out, c);
    // Must follow the icon, whose lines replace whatever was in the image, drawn pixels included.
    out.overlay_blitter(out);
}

// Fills a rectangle straight into the device image, past the frame and the shadow. x, width and
// stride are in bytes, so on S4 a width of 10 covers 20 pixels, and value must hold both of them.
void Fill_output_rect(int x, int y, int width, int height, int stride, uint8_t value)
{
    if (!lcd_output.image || stride <= 0 || width <= 0 || height <= 0) return;
    // Cut to the stride so that a rectangle too wide does not wrap into the next line; the long
    // sums avoid overflow.
    const long x0 = std::max(x, 0), x1 = std::min<long>(long(x) + width, stride);
    if (x1 <= x0) return;
    for (long line = std::max(y, 0); line < long(y) + height; ++line) {
        const long start = line * stride + x0, end = line * stride + x1;
        if (end > long(lcd_output.image_size)) break;
        std::memset(lcd_output.image + start, value, size_t(end - start));
    }
}

bool Lcd_swatches_shown() { return swatches_shown; }

namespace {

void Mark(int row, int col) { lcd_dirty[row * LCD_COLS + col] = true; }

// An icon shifted up or down also covers a line of the cell above its top or below the cell;
// when its shift changes (or it is redrawn) those neighbours must be redrawn too.
void Mark_shift_neighbours(int row, int col, const lcd_cell& c, const int8_t* offsets,
                           const int8_t* other_offsets)
{
    const int s = row - c.icon_row;
    if (s < 0 || offsets[s] == 0) return;
    // An icon cell that is not marked and whose shift is the same in both sets of offsets needs
    // nothing; otherwise a shifted icon takes its neighbours with it.
    if (!lcd_dirty[row * LCD_COLS + col] && other_offsets[s] == offsets[s]) return;
    Mark(row, col);
    if (s > 0) Mark(s - 1, col);
    if (row < LCD_ROWS - 1) Mark(row + 1, col);
}

void Draw_swatches()
{
    if (lcd_output.type == LCDTYPE_S4) {
        Fill_output_rect(9, 18, 12, 210, 160, 0);
        // Sixteen bars, 13 lines apart on a field of colour 0; i x 0x11 gives both pixels of a
        // byte the same colour.
        for (int i = 0; i < 16; ++i) Fill_output_rect(10, 20 + 13 * i, 10, 10, 160, uint8_t(i * 0x11));
        swatches_shown = true;
    } else if (lcd_output.type == LCDTYPE_L8) {
        // A 16 x 16 chart of the whole palette, with the high half of the index across and the low
        // half down. Colour 0x3A is in column 3, row 10, at x = 10 + 39 = 49 and y = 240 + 130 =
        // 370.
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) Fill_output_rect(10 + 13 * i, 240 + 13 * j, 10, 10, 640, uint8_t(16 * i + j));
        swatches_shown = true;
    }
}

}  // namespace

void Refresh_lcd_frame(bool swatches)
{
    const lcd_frame& f = *cur_lcd_frame;
    // The swatches lie in the image but not in the shadow, so a comparison would not find the
    // cells they cover; taking them away needs a full redraw.
    if (swatches_shown && !swatches) {
        swatches_shown = false;
        lcd_full_refresh = true;
    }
    if (lcd_full_refresh) {
        std::fill(std::begin(lcd_dirty), std::end(lcd_dirty), true);
        // The full path skips the comparison, which otherwise brings the pixel shadow up to date;
        // the cells and offsets are copied below for both paths.
        std::memcpy(lcd_shadow.pixels, f.pixels, sizeof f.pixels);
        lcd_full_refresh = false;
    } else {
        for (int row = 0; row < LCD_ROWS; ++row) {
            for (int col = 0; col < LCD_COLS; ++col) {
                for (int l = row * LCD_CELL_HEIGHT; l < (row + 1) * LCD_CELL_HEIGHT; ++l) {
                    uint8_t* shadow = &lcd_shadow.pixels[l][col * LCD_CELL_BYTES];
                    const uint8_t* now = &f.pixels[l][col * LCD_CELL_BYTES];
                    if (std::memcmp(shadow, now, LCD_CELL_BYTES) != 0) {
                        std::memcpy(shadow, now, LCD_CELL_BYTES);
                        Mark(row, col);
                    }
                }
                const lcd_cell& now = f.cells[row][col];
                const lcd_cell& was = lcd_shadow.cells[row][col];
                if (now.code != was.code || now.icon_row != was.icon_row || now.icon_col != was.icon_col ||
                    now.attr != was.attr)
                    Mark(row, col);
                // Checked once for the icon that was here with its old shift, to repair the lines
                // it uncovers, and once for the icon that is here now with its new shift, to
                // redraw around it.
                if (Is_icon_code(was.code)) Mark_shift_neighbours(row, col, was, lcd_shadow.row_offset, f.row_offset);
                if (Is_icon_code(now.code)) Mark_shift_neighbours(row, col, now, f.row_offset, lcd_shadow.row_offset);
            }
        }
    }
    // Copied after the loops, not cell by cell: the comparison reads the old offsets of other rows
    // while it runs.
    std::memcpy(lcd_shadow.cells, f.cells, sizeof f.cells);
    std::memcpy(lcd_shadow.row_offset, f.row_offset, sizeof f.row_offset);

    // Drawing waits for a second pass because a shift can mark cells that the comparison has
    // already gone by.
    for (int i = 0; i < LCD_CELL_COUNT; ++i) {
        if (!lcd_dirty[i]) continue;
        // The mark goes even when no image is set, as the shadow has been updated by then too.
        lcd_dirty[i] = false;
        if (lcd_output.image && Set_refresh_position(i % LCD_COLS, i / LCD_COLS)) Render_cell(lcd_output);
    }
    // Drawn last on every refresh that asks for them, since the cells just rendered may have
    // covered part of them.
    if (swatches) Draw_swatches();
}
