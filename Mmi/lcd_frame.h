// The LCD frame: the single picture of the user interface, and its refresh into a device image.
//
// A frame is a text layer of 40 x 24 cells over a pixel layer of 320 x 240 pixels of 4-bit
// logical colours (1-15, 0 = no pixel). Everything the user interface shows is written into the
// current frame (`cur_lcd_frame`). In the device-styled display (`bAmxStyle` set) the drawing
// calls change only the frame; before each paint of the LCD window the shell calls
// `Refresh_lcd` (lcd_refresh.h), which compares the frame with a shadow of what was last
// rendered and renders only the cells that changed into the device image, in one of three
// formats (S1: 1 bit a pixel, S4: 4 bits, L8: one byte a pixel at double size). In the desktop
// graphics every text and fill also goes at once to the shell's drawing services
// (kernel/shell.h), keeping the cells of the frame up to date; the pixel layer is not used
// there.
//
// Colours: a cell's attribute (0-31, bit 7 = framed icon) chooses its background and
// foreground per format; lines and frames take the logical colours of `attr_pattern`.
#pragma once

#include <cstdint>

inline constexpr int LCD_COLS = 40;
inline constexpr int LCD_ROWS = 24;
inline constexpr int LCD_CELL_COUNT = LCD_COLS * LCD_ROWS;
inline constexpr int LCD_WIDTH = 320;          // frame pixels
inline constexpr int LCD_HEIGHT = 240;
inline constexpr int LCD_CELL_WIDTH = 8;       // frame pixels of one cell
inline constexpr int LCD_CELL_HEIGHT = 10;
inline constexpr int LCD_LINE_BYTES = 160;     // bytes of one pixel-layer line (two pixels a byte)
inline constexpr int LCD_CELL_BYTES = 4;       // bytes of one cell in a pixel-layer line

// Output and icon formats. LCDTYPE_L1 exists for icon bitmaps only.
inline constexpr uint8_t LCDTYPE_S1 = 1;
inline constexpr uint8_t LCDTYPE_S4 = 2;
inline constexpr uint8_t LCDTYPE_L1 = 3;
inline constexpr uint8_t LCDTYPE_L8 = 4;
inline constexpr uint8_t LCDTYPE_UNSET = 255;

inline constexpr uint32_t LCD_IMAGE_MAX = 307200;  // bytes of the largest device image (L8)

inline constexpr uint8_t LCD_ATTR_COLOUR = 0x7F;   // the colour attribute of a cell
inline constexpr uint8_t LCD_ATTR_FRAMED = 0x80;   // icons only: draw a border (or invert)
inline constexpr int LCD_ATTR_COUNT = 32;
inline constexpr int LCD_PATTERN_COUNT = 29;       // attributes with an attr_pattern row
inline constexpr int LCD_PATTERN_LEN = 12;

inline constexpr uint8_t S4_TRANSPARENT = 13;      // nibble value of S4 icon bitmaps
inline constexpr uint8_t L8_TRANSPARENT = 255;     // byte value of L8 icon bitmaps

inline constexpr uint16_t LCD_ICON_CODE_FIRST = 0x2000;
inline constexpr uint16_t LCD_ICON_CODE_LAST = 0x2FFF;

struct lcd_cell {
    uint16_t code;      // 0 blank, 1-255 one-byte char, lead*256+trail two-byte char, 0x2xxx icon
    uint8_t icon_row;   // icon cells: row within the icon; text cells 0
    uint8_t icon_col;   // icon cells: column within the icon; text: 1 on a two-byte char's 2nd cell
    uint8_t attr;       // bits 0-6 colour attribute, bit 7 framed (icons)
};

inline bool Is_icon_code(uint16_t code) { return (code & 0xF000) == LCD_ICON_CODE_FIRST; }
inline bool Is_dbcs_code(uint16_t code) { return code > 255 && !Is_icon_code(code); }

struct lcd_frame {
    uint8_t pixels[LCD_HEIGHT][LCD_LINE_BYTES];  // left pixel in the high nibble
    int8_t row_offset[LCD_ROWS];                 // vertical shift of icons whose top row it is
    lcd_cell cells[LCD_ROWS][LCD_COLS];
};

// The two frames (cleared by Init_lcd) and the one all drawing goes to.
extern lcd_frame lcd_normal_frame;
extern lcd_frame lcd_alt_frame;
extern lcd_frame* cur_lcd_frame;

// The row offsets the screen builder copies into the current frame for every screen.
extern const int8_t lcd_screen_row_offsets[LCD_ROWS];

// Desktop flag: non-zero = device-styled display (frame + Refresh_lcd), 0 = desktop graphics
// (the shell's Gdi* services draw at once). Set by the shell from its settings.
extern int bAmxStyle;

// ---- Colour model ----

inline constexpr int16_t PATTERN_SOLID = -2;
inline constexpr int16_t PATTERN_PATTERNED = -1;

struct attr_pattern_rec {
    uint8_t colour[LCD_PATTERN_LEN];  // logical colours; element 0 frames framed icons
    int16_t mode;                     // PATTERN_SOLID or PATTERN_PATTERNED
};
extern const attr_pattern_rec attr_pattern[LCD_PATTERN_COUNT];

// Per-format background and foreground of the 32 attributes: S1 in bits (1 black), S4 and L8
// in indexes of the 16-colour palette.
extern const uint8_t attr_background_s1[LCD_ATTR_COUNT];
extern const uint8_t attr_foreground_s1[LCD_ATTR_COUNT];
extern const uint8_t attr_background_s4[LCD_ATTR_COUNT];
extern const uint8_t attr_foreground_s4[LCD_ATTR_COUNT];
// Logical colour (index 1-15; 0 is never looked up) to device colour.
extern const uint8_t pixel_colour_map_s1[16];
extern const uint8_t pixel_colour_map_s4[16];

// ---- Output device ----

// What the shell needs to turn the device image into a window picture.
struct lcd_bitmap_desc {
    uint32_t width, height;   // device pixels
    uint16_t bits_per_pixel;  // 1, 4 or 8; lines top first, no padding
    uint16_t colours;         // palette entries
    uint32_t palette[256];    // 0xRRGGBB
};
extern const lcd_bitmap_desc lcd_bitmap_s1;
extern const lcd_bitmap_desc lcd_bitmap_s4;
extern const lcd_bitmap_desc lcd_bitmap_l8;

struct lcd_output_rec;
using lcd_blitter = void (*)(lcd_output_rec& out);

struct lcd_output_rec {
    uint8_t* image;              // device image (the shell's); null = no device output
    uint32_t image_size;
    const uint8_t* background;   // attr_background_* of the format
    const uint8_t* foreground;
    const uint8_t* pixel_map;    // pixel_colour_map_* of the format
    uint32_t width, height;
    uint32_t cell_width, cell_lines;
    uint32_t row_stride, line_stride, column_stride;
    uint8_t type;                // LCDTYPE_S1/S4/L8, LCDTYPE_UNSET when unconfigured
    uint8_t scale;               // device lines per frame pixel line
    lcd_blitter line_blitter, text_blitter, overlay_blitter;
    int32_t lines, skip;         // work: device lines to draw; glyph rows skipped at the top
    uint8_t* out;                // work: device position
    const uint8_t* src;          // work: pixel-layer position
    const lcd_bitmap_desc* bitmap;
};

extern lcd_output_rec lcd_output;
// Set to render every cell at the next Refresh_lcd.
extern bool lcd_full_refresh;

// Clears the output record (every field 0, type LCDTYPE_UNSET); then, for type 1, 2 or 4 and an
// image (which must hold LCD_IMAGE_MAX bytes), fills it for that format and returns true.
// Otherwise the record stays unconfigured and the result is false. Does not touch
// lcd_full_refresh.
bool Setup_lcd_output(uint8_t type, uint8_t* image);

// ---- Cell writers ----

// What the painter draws for the field just served (set by get functions); Write_cells frames
// the text of a round box in the device-styled display.
enum : uint8_t {
    ARTWORK_TEXT = 0,
    ARTWORK_UNDERLINE = 1,
    ARTWORK_LINES = 2,
    ARTWORK_BOX = 3,
    ARTWORK_BOX_ROUND = 4,
    ARTWORK_BAR_GRAPH = 5,
    ARTWORK_SCHED_BAR = 6,
    ARTWORK_GRID = 7,
    ARTWORK_PAGE_BAR = 8,
    ARTWORK_KEYPAD_TEST = 9,
};

extern uint8_t text_artwork;

// Writes count bytes of LCD text (one- and two-byte characters, no terminator needed) into
// row from col on, all in attr; clipped at column 39. A position outside the grid or a count
// of 0 or less does nothing. A two-byte character cut by the range's ends is blanked; a lead
// byte in the last position leaves a blank cell.
void Write_cells(int col, int row, const char* text, int count, int attr);
// Gives count cells of one row a new attribute (a cut two-byte character is taken whole).
// Icon cells in the range become blank cells. Out-of-range positions do nothing.
void Recolour_cells(int col, int row, int count, int attr);
// Blanks a rectangle of cells in attr. The part outside the grid is ignored.
void Fill_cells(int col, int row, int width, int height, int attr);

// ---- Refresh ----

// Renders every cell of the current frame that changed since the last refresh into the
// device image (device-styled display). With swatches the keypad test's colour swatches are
// drawn over the image; the first refresh without them after one with them renders every
// cell. The shell's refresh before painting the LCD window is Refresh_lcd (lcd_refresh.h).
void Refresh_lcd_frame(bool swatches);
// Names the cell that Render_cell draws next (the refresh position). Out-of-grid positions are
// refused (false).
bool Set_refresh_position(int col, int row);
// Renders the cell at the refresh position into the output's image; nothing without an image.
void Render_cell(lcd_output_rec& out);
// Sets the bytes x .. x + width - 1 of the image lines y .. y + height - 1 (stride bytes a line)
// to value; whatever lies outside the output's image is left alone.
void Fill_output_rect(int x, int y, int width, int height, int stride, uint8_t value);
// True while the keypad test's colour swatches are in the device image.
bool Lcd_swatches_shown();

// ---- Icon rendering, shared by the refresh and the drawing layer ----

struct icon_rec;
// Bytes of one icon cell in one line (S1 1, S4 4, L1 2, L8 16) and lines of one cell row
// (10 or 20) of an icon format (1-4).
int Bytes_per_cell(uint8_t format);
int Lines_per_row(uint8_t format);
// One line (0 .. Lines_per_row - 1) of one cell of an icon frame in a format, into dst
// (Bytes_per_cell bytes), transparent values replaced by bg. With widen, a missing S4 (L8)
// bitmap is made from the S1 (L1) one, bits giving fg or bg. False when there is no bitmap.
// The frame, row and column must lie inside the icon.
bool Icon_cell_line(const icon_rec& icon, uint8_t format, int frame, int icon_row, int icon_col,
                    int line, uint8_t fg, uint8_t bg, bool widen, uint8_t* dst);
// Adds a framed icon's border (or, in the 1-bit formats with the invert flag, inverts) to one
// line of one cell made by Icon_cell_line.
void Icon_cell_border(const icon_rec& icon, uint8_t format, int icon_row, int icon_col, int line,
                      uint8_t frame_colour, uint8_t* dst);
// The device colour of a framed icon's border: element 0 of the attribute's pattern through
// the colour map (0 for attributes without a pattern).
uint8_t Icon_frame_colour(const uint8_t* pixel_map, int attr);
