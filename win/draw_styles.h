// The drawing back end's colour table and the arithmetic of its primitives, without a window
// system: the 30 display colour codes with their text, background, pen and print colours, the
// current colour pair, and the shapes (glyph, icon and frame boxes, line extents, text cell
// plans, the mapping of the firmware's 320 x 240 pixel space onto the window's cells) that
// win/qt/lcd_painter.cpp then draws with Qt.
//
// Colours are 24-bit values with red in the low byte (the settings file's form). A style's
// colour references point at the colour variables themselves (settings, the current pair,
// fixed colours), so a change of a setting takes effect at the next drawing call.
#pragma once

#include <cstdint>

inline constexpr int GDI_STYLE_COUNT = 30;

// Print pen styles.
inline constexpr int32_t PEN_SOLID = 0, PEN_DASHED = 1, PEN_DOTTED = 2;

// One record of the colour table; a null reference is absent.
struct gdi_style {
    const uint32_t* text;   // characters and icon foreground on the screen
    const uint32_t* back;   // cell backgrounds and fills on the screen
    const uint32_t* pen;    // lines, frames, axis numbers on the screen
    const uint32_t* print;  // the one colour of the code on the printer
    int32_t print_pen_style;
    int32_t print_pen_width;
};
extern const gdi_style gdi_style_table[GDI_STYLE_COUNT];

// The fixed colours (red in the low byte).
inline constexpr uint32_t CR_BLACK = 0x000000, CR_WHITE = 0xFFFFFF, CR_GREY = 0x808080, CR_SILVER = 0xC0C0C0,
                   CR_RED = 0x0000FF, CR_GREEN = 0x00FF00, CR_YELLOW = 0x00FFFF, CR_CYAN = 0xFFFF00;

// The complement of a colour (all 24 bits inverted).
inline constexpr uint32_t Colour_complement(uint32_t c) { return ~c & 0xFFFFFF; }
// A settings colour (red low) as 0xRRGGBB.
inline constexpr uint32_t Colorref_to_rgb(uint32_t c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Resolution of a colour code (its low 7 bits; a code outside 0-29 resolves as code 0).
// Screen: background; text and pen fall back to the complement of the background.
uint32_t Style_back(int code);
uint32_t Style_text(int code);
uint32_t Style_pen(int code);
// Printer: the print colour and its complement as the printer background.
uint32_t Style_print(int code);
uint32_t Style_print_back(int code);
int32_t Style_print_pen_style(int code);
int32_t Style_print_pen_width(int code);

// While set, the drawing goes to the printer page (set by printing for the run of a printout).
extern bool bPrinting;

// Sets the current pair crFg/crBg from the display mode (the alternate pair while the
// alternate display is on) and carries the background to the session window.
void ApplyScreenColours();

// ---- Geometry of the primitives (window pixels) ----

struct gdi_box {
    int32_t left, top, right, bottom;  // right and bottom exclusive
};

// The firmware draws in a fixed 320 x 240 pixel space of 8 x 10 cells; these map its
// coordinates onto the window's cells (lcd_geom), so that cell edges stay on cell edges.
int32_t Lcd_map_x(int32_t x);
int32_t Lcd_map_y(int32_t y);

// True when the text is the rule line: 40 underscores in 40 cells or 38 in 38.
bool Is_rule_text(const char* text, int n);
// True when every one of the n bytes is a plain one-byte character (class 2).
bool Is_plain_text(const char* text, int n);

// What GdiText draws in one cell.
enum Text_cell_kind : uint8_t {
    CELL_SPACE = 0,  // class 0, or a lead byte cut by the end or followed by 0
    CELL_CHAR,       // a one-byte character
    CELL_WIDE,       // a two-byte character (the next cell is its second half)
    CELL_WIDE_TAIL,  // second cell of a wide character: nothing drawn
    CELL_GLYPH,      // a special glyph 0x7F-0x82, drawn afterwards by GdiGlyph
};
struct text_cell_plan {
    Text_cell_kind kind[40];
    uint32_t code_point[40];  // CELL_CHAR: the byte; CELL_WIDE: the Unicode code point
    int n;
};
// Plans n cells (at most 40; fewer when n is larger) of LCD text.
void Plan_text_cells(const char* text, int n, text_cell_plan& plan);

// The destination of a special glyph at (x, y) for the current cell size: w x h pixels and
// the vertical shift.
gdi_box Glyph_box(int x, int y, int cell_width, int cell_height);

// The destination of an icon w_cells x h_cells at (x, y): compact = full width, a third of a
// cell less height; otherwise full height and 4:5 width.
gdi_box Icon_box(int x, int y, int w_cells, int h_cells, int cell_width, int cell_height, bool compact);

// Corner radius of a frame: type 2 half a cell height, type 3 a cell width, others 0; 0 for a
// frame narrower than 3 cells.
int Frame_radius(int type, int width, int cell_width, int cell_height);
// The style of a frame's colour code: 1 uses 0 and is inverse, 18 uses 10.
int Frame_style(int code, bool* inverse);

// The invalidated box of a line record's points in window pixels (grown by 1 right and down);
// empty (left == right) when nothing is drawn. points: count x/y pairs already mapped.
gdi_box Line_extent(int count, const int32_t* xs, const int32_t* ys);
