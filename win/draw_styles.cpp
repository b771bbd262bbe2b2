// The colour table of the LCD drawing back end, the current colour pair, and the shape
// arithmetic of its primitives. The table holds references to the colour variables, so it is
// constant while the colours it points at follow the settings and the display mode.
#include "win/draw_styles.h"

#include <cstring>

#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "kernel/shell.h"
#include "win/lcd_geometry.h"
#include "win/settings.h"

// Resolves display colour codes into screen and print colours, and works out boxes and cell plans
// for the drawing primitives without drawing anything itself. The colour queries find a table row
// through Style and then read the colour its pointer refers to, so they return the value held at
// the moment of the call. ApplyScreenColours fills the current pair that many rows point at, so it
// must run before those rows can show the chosen display mode. The coordinate mappings read the
// shared cell size in lcd_geom, while the box functions take theirs as arguments.
bool bPrinting = false;

namespace {

// The table stores addresses, so the fixed colours must be objects that live as long as the table
// does.
const uint32_t black = CR_BLACK, white = CR_WHITE, grey = CR_GREY, silver = CR_SILVER, red = CR_RED,
               green = CR_GREEN, yellow = CR_YELLOW, cyan = CR_CYAN;

const gdi_style* Style(int code)
{
    // Bit 7 is dropped before the range test: 0x81 gives row 1, while 30 to 127 fall back to row
    // 0. The mask also turns a negative code into 0 to 127, so the index stays inside the table.
    code &= 0x7F;
    return &gdi_style_table[code < GDI_STYLE_COUNT ? code : 0];
}

}  // namespace

// clang-format off
const gdi_style gdi_style_table[GDI_STYLE_COUNT] = {
    /*  0 normal  */ {&crFg,   &crBg,      &crFg,      &black, PEN_SOLID,  1},
    /*  1 inverse */ {&crBg,   &crFg,      &crBg,      &white, PEN_SOLID,  1},
    /*  2 graph   */ {nullptr, &crGraph,   nullptr,    &black, PEN_SOLID,  1},
    /*  3 trace 1 */ {nullptr, &crBg,      &crLine[0], &black, PEN_SOLID,  1},
    /*  4 trace 2 */ {nullptr, &crBg,      &crLine[1], &black, PEN_DOTTED, 1},
    /*  5 trace 3 */ {nullptr, &crBg,      &crLine[2], &black, PEN_DOTTED, 2},
    /*  6 trace 4 */ {nullptr, &crBg,      &crLine[3], &black, PEN_DASHED, 1},
    /*  7 trace 5 */ {nullptr, &crBg,      &crLine[4], &black, PEN_DASHED, 4},
    /*  8 */         {&crFg,   &crBg,      &crFg,      &black, PEN_SOLID,  1},
    /*  9 */         {&white,  &black,     &black,     &black, PEN_SOLID,  1},
    /* 10 */         {&black,  &white,     &black,     &black, PEN_SOLID,  1},
    /* 11 */         {nullptr, &crBg,      nullptr,    &black, PEN_SOLID,  1},
    /* 12 */         {nullptr, &crBg,      nullptr,    &white, PEN_SOLID,  1},
    /* 13 */         {nullptr, &crBg,      nullptr,    &white, PEN_SOLID,  1},
    /* 14 */         {nullptr, &crBg,      nullptr,    &white, PEN_SOLID,  1},
    /* 15 */         {&black,  &cyan,      &black,     &black, PEN_SOLID,  1},
    /* 16 */         {nullptr, &crBg,      nullptr,    &black, PEN_SOLID,  1},
    /* 17 */         {nullptr, &crBg,      nullptr,    &black, PEN_SOLID,  1},
    /* 18 */         {&white,  &black,     &white,     &white, PEN_SOLID,  1},
    /* 19 */         {&white,  &crLine[0], &crLine[2], &black, PEN_SOLID,  1},
    /* 20 */         {&black,  &crLine[1], &crLine[2], &black, PEN_SOLID,  1},
    /* 21 */         {&white,  &crLine[2], &crLine[2], &black, PEN_SOLID,  1},
    /* 22 */         {&black,  &crLine[3], &crLine[2], &black, PEN_SOLID,  1},
    /* 23 */         {&black,  &crLine[4], &crLine[2], &black, PEN_SOLID,  1},
    /* 24 */         {&black,  &grey,      &black,     &black, PEN_SOLID,  1},
    /* 25 */         {&black,  &green,     &black,     &black, PEN_SOLID,  1},
    /* 26 */         {&black,  &red,       &black,     &black, PEN_SOLID,  1},
    /* 27 */         {&black,  &silver,    &black,     &black, PEN_SOLID,  1},
    /* 28 */         {&black,  &yellow,    &black,     &black, PEN_SOLID,  1},
    /* 29 */         {&crFg,   &silver,    &crFg,      &black, PEN_SOLID,  1},
};
// clang-format on

uint32_t Style_back(int code) { return *Style(code)->back; }
uint32_t Style_text(int code)
{
    const gdi_style* s = Style(code);
    return s->text ? *s->text : Colour_complement(*s->back);
}
uint32_t Style_pen(int code)
{
    // Text and pen fall back separately: row 3 has a pen but no text colour, so its pen is
    // crLine[0] while its text is the complement of crBg.
    const gdi_style* s = Style(code);
    return s->pen ? *s->pen : Colour_complement(*s->back);
}
// Read without a null test, so each table row must name a print colour; the same holds for the
// back colour.
uint32_t Style_print(int code) { return *Style(code)->print; }
uint32_t Style_print_back(int code) { return Colour_complement(Style_print(code)); }
int32_t Style_print_pen_style(int code) { return Style(code)->print_pen_style; }
int32_t Style_print_pen_width(int code) { return Style(code)->print_pen_width; }

// Copies the chosen pair, so a change to one of the four source colours shows in the table's rows
// only after another call. The background is passed on last, once crBg holds its new value.
void ApplyScreenColours()
{
    if (lcd_display.alternate) {
        crFg = crFgAlt;
        crBg = crBgAlt;
    } else {
        crFg = crFgMmi;
        crBg = crBgMmi;
    }
    // The shared background brush is made from crBg at each use, so nothing is rebuilt here.
    ApplyBackgroundColour();
}

// ---- Geometry ----

int32_t Lcd_map_x(int32_t x)
{
    // Multiplies in 64 bits before dividing, which keeps the fraction until the end. With cells 15
    // pixels wide, x = 16 gives exactly 30, a cell edge, and x = 12 gives 22 (22.5 cut).
    return int32_t(int64_t(x) * lcd_geom.cell_width / LCD_CELL_WIDTH);
}
int32_t Lcd_map_y(int32_t y)
{
    return int32_t(int64_t(y) * lcd_geom.cell_height / LCD_CELL_HEIGHT);
}

bool Is_rule_text(const char* text, int n)
{
    if (!text || (n != 40 && n != 38)) return false;
    // A terminator before n is not an underscore, so it ends the loop and a shorter string is not
    // read past its end.
    for (int i = 0; i < n; ++i)
        if (text[i] != '_') return false;
    return true;
}

bool Is_plain_text(const char* text, int n)
{
    // The cast keeps bytes above 0x7F from becoming negative indexes where char is signed. With n
    // of 0 the loop does not run and the result is true.
    for (int i = 0; i < n; ++i)
        if (lcd_charset[uint8_t(text[i])][LCD_CHARSET_KIND] != LCD_KIND_CHAR) return false;
    return true;
}

void Plan_text_cells(const char* text, int n, text_cell_plan& plan)
{
    // The limit comes first because the plan's arrays hold 40 cells. A two-byte character that
    // starts in the last cell kept has lost its second half and becomes a space. Entries from n on
    // are left unset.
    if (n > LCD_COLS) n = LCD_COLS;
    if (n < 0 || !text) n = 0;
    plan.n = n;
    for (int i = 0; i < n; ++i) {
        const uint8_t b = uint8_t(text[i]);
        const uint8_t kind = lcd_charset[b][LCD_CHARSET_KIND];
        plan.code_point[i] = 0;
        if (kind == LCD_KIND_GLYPH) {
            plan.kind[i] = CELL_GLYPH;
            plan.code_point[i] = b;
        } else if (kind == LCD_KIND_CHAR) {
            plan.kind[i] = CELL_CHAR;
            plan.code_point[i] = b;
        } else if (kind > LCD_KIND_CHAR && i < n - 1 && text[i + 1] != 0) {
            // Takes two cells at once; the extra step of i keeps the second byte from being
            // classified as a character of its own. A one-byte character followed by a pair gives
            // CHAR, WIDE, WIDE_TAIL for n = 3, but CHAR, SPACE for n = 2.
            plan.kind[i] = CELL_WIDE;
            plan.code_point[i] = Lcd_pair_code_point(b, uint8_t(text[i + 1]));
            ++i;
            plan.kind[i] = CELL_WIDE_TAIL;
            plan.code_point[i] = 0;
        } else {
            plan.kind[i] = CELL_SPACE;
        }
    }
}

gdi_box Glyph_box(int x, int y, int cell_width, int cell_height)
{
    int w = cell_width, h = cell_height;
    // The height that gives the glyph its 8:10 shape at the full cell width, rounded to nearest. A
    // 12 x 20 cell gives 124 / 8 = 15, so the glyph is 12 x 15 and moves down by (20 - 15 + 1) / 2
    // = 3.
    const int t = (10 * cell_width + 4) / 8;
    // Below 8 x 10 the glyph is not shrunk further, so in a smaller cell it sticks out of the
    // cell.
    if (cell_width < 8 || t < 10) {
        w = 8;
        h = 10;
        y += (cell_height - 10) / 2;
    } else if (t < cell_height) {
        h = t;
        y += (cell_height - t + 1) / 2;
    }
    return {x, y, x + w, y + h};
}

// With 12 x 20 cells, a 4 x 4 icon is 48 x 74 when compact and 64 x 80 otherwise. A height of 0
// cells skips the division and keeps the cell-based width.
gdi_box Icon_box(int x, int y, int w_cells, int h_cells, int cell_width, int cell_height, bool compact)
{
    int w = w_cells * cell_width, h = h_cells * cell_height;
    // Not compact: the icon keeps the 4:5 shape of its device cells at the full height (for an
    // icon as wide as it is high that is h x 0.8).
    if (compact) h -= cell_height / 3;
    else if (h_cells > 0) w = int(int64_t(h) * 4 * w_cells / (5 * h_cells));
    return {x, y, x + w, y + h};
}

int Frame_radius(int type, int width, int cell_width, int cell_height)
{
    int r = type == 2 ? cell_height / 2 : type == 3 ? cell_width : 0;
    if (width < 3 * cell_width) r = 0;
    return r;
}

int Frame_style(int code, bool* inverse)
{
    // Masked first, so 0x81 also counts as inverse. The flag is written for every code, which
    // clears a value left from an earlier call.
    code &= 0x7F;
    if (inverse) *inverse = code == 1;
    if (code == 1) return 0;
    if (code == 18) return 10;
    return code < GDI_STYLE_COUNT ? code : 0;
}

gdi_box Line_extent(int count, const int32_t* xs, const int32_t* ys)
{
    if (count < 1) return {0, 0, 0, 0};
    gdi_box b = {xs[0], ys[0], xs[0], ys[0]};
    for (int i = 1; i < count; ++i) {
        if (xs[i] < b.left) b.left = xs[i];
        if (xs[i] > b.right) b.right = xs[i];
        if (ys[i] < b.top) b.top = ys[i];
        if (ys[i] > b.bottom) b.bottom = ys[i];
    }
    // Right and bottom are exclusive, so a single point yields a 1 x 1 box, and points (5, 7) and
    // (2, 9) yield 2, 7, 6, 10.
    ++b.right;
    ++b.bottom;
    return b;
}
