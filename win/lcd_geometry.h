// The LCD window's sizes, its font and the character-cell geometry the drawing back end uses.
//
// The LCD window has no free size: its client area always holds the 40 x 24 cells exactly, so
// the window takes one of the entries of `lcd_sizes`, each belonging to one font height (or,
// device-styled, to one scale step). BuildLcdSizeTable measures the fonts through the host's
// hooks (Lcd_geometry_host: font metrics as plain numbers, the screen and frame sizes, moving
// the window), so everything here is arithmetic that runs and is tested without a window
// system. SetLcdSize applies an entry, ComputeLcdGeometry derives the cell geometry
// (`lcd_geom`), and the border-drag functions turn a drag on the window border into a resize
// that snaps to the table's entries.
#pragma once

#include <cstdint>

struct lcd_font_rec;

// One size of the LCD window: font width (0 = the font's own) and height, window outer size.
struct lcd_size_entry {
    int32_t font_width, font_height, window_width, window_height;
};
static_assert(sizeof(lcd_size_entry) == 16);

inline constexpr int LCD_SIZE_MEASURED_MAX = 43;  // entries 0 to 42: measured sizes
inline constexpr int LCD_SIZE_320 = 43;           // the 320 x 240 style
inline constexpr int LCD_SIZE_640 = 44;           // the 640 x 480 style
inline constexpr int LCD_SIZE_SLOTS = 45;
inline constexpr int LCD_FONT_HEIGHT_MIN = 8;     // font heights probed by the size table
inline constexpr int LCD_FONT_HEIGHT_MAX = 50;

// Menu ids of the Small Window and Large Window commands (checked by SetLcdSize).
inline constexpr int CMD_SMALL_WINDOW = 3455;
inline constexpr int CMD_LARGE_WINDOW = 3456;

extern lcd_size_entry lcd_sizes[LCD_SIZE_SLOTS];
extern int lcd_size_count;    // measured entries, at most 43
extern int lcd_size_small, lcd_size_large, lcd_size_current;
extern int lcd_frame_dx, lcd_frame_dy;  // what frame, caption and menu bar add to the client
extern int screen_w, screen_h;          // the desktop's full-screen client size
extern int lcd_want_w, lcd_want_h;      // wanted outer size for fitting (SetLcdSize(-1))
extern bool lcd_sizing;                 // set while SetLcdSize moves the window

// The LCD window's rectangle (outer, screen coordinates) is `lcd_window_place` of
// win/settings.h, kept in the position settings.
struct lcd_window_rect {
    int32_t x, y, width, height;
};

// Metrics of a host font, in pixels (the Windows text-metric fields the rules use).
struct lcd_text_metric {
    int32_t height;            // ascent + descent
    int32_t ascent, descent;
    int32_t internal_leading, external_leading;
    int32_t ave_char_width, max_char_width;
};
extern lcd_text_metric lcd_textmetric;  // metrics of the current LCD font

// Display capability flags of the probe (clrIcons itself lives with the settings).
extern int bColorIconsOK, bNoBold;

// The probed display: screen size and bits per pixel at the last probe.
struct lcd_display_probe {
    int32_t width, height, bits_per_pixel;
};
extern lcd_display_probe lcd_probed_display;

// The character-cell geometry of the LCD picture in window pixels.
struct lcd_cell_geometry {
    int32_t screen_width, screen_height;  // 40 x cell_width by 24 x cell_height
    int32_t cell_width, cell_height;
    int32_t font_width, font_height;
    int32_t text_off_x, text_off_y;       // glyph position inside its cell
    int32_t print_off_x, print_off_y;     // a quarter of the cell width and height
};
extern lcd_cell_geometry lcd_geom;

// What the geometry needs of the window system. Every member may be null (then: no such
// window, nothing happens, metrics unknown).
struct Lcd_geometry_host {
    // Re-applies the LCD style to the device frame (Init_lcd_device with the program's frame).
    void (*reapply_lcd_style)();
    // Metrics of the font made from face, weight and so on of font with the given height and
    // width (0 = the font's own); false when no font can be made.
    bool (*font_metrics)(const lcd_font_rec& font, int height, int width, lcd_text_metric* out);
    // The full-screen client size of the desktop.
    void (*screen_size)(int* width, int* height);
    // Bits per pixel of a small bitmap compatible with the screen filled with crBg.
    int (*screen_bits_per_pixel)();
    // What the window frame, caption and menu bar add to a client area.
    void (*frame_size)(int* dx, int* dy);
    // True while the LCD window is minimised.
    bool (*is_minimised)();
    // Moves the LCD window (outer rectangle) and repaints it.
    void (*move_window)(int x, int y, int width, int height);
    // Checks or unchecks a menu item of the LCD window (Small Window, Large Window).
    void (*check_menu)(int command, bool checked);
    // Updates the check marks of the session window's Window menu.
    void (*check_window_style_menu)();
    // Border drag: capture or release the mouse; show the outline (screen coordinates; a zero
    // size hides it); redraw the window frame.
    void (*capture_mouse)(bool on);
    void (*show_outline)(int x, int y, int width, int height);
    void (*redraw_frame)();
};
// Installs the hooks (a copy is kept); Reset_lcd_geometry_host removes them.
void Install_lcd_geometry_host(const Lcd_geometry_host& host);
void Reset_lcd_geometry_host();

// ---- Probe, table, entries ----

// Keeps the screen's size and depth; below 8 bits a pixel turns colour icons and bold off and
// stores the font weight 400.
void ProbeDisplayDepth();
// True when the display differs from the last probe (the window's non-client paint asks).
bool Display_changed();
// Rebuilds lcd_sizes from the fonts (or scale steps, device-styled) that fit the screen and
// picks the Small and Large entries.
void BuildLcdSizeTable();
// Entry indexes among the measured entries (0 when there are none).
int NearestLcdSizeByHeight(int h);
int NearestLcdSizeByWidth(int w);
int NearestLcdSize(int w, int h);
// Applies an entry (-1: the one nearest to lcd_want_w x lcd_want_h): font, geometry, window
// place, position settings. Nothing while the window is minimised or for an index outside
// the valid entries.
void SetLcdSize(int index);

// ---- Cell geometry ----

// 0 or 1 extra pixel a cell beyond the font's character (always 0 device-styled). A font whose
// descent is 0 (ink down to the cell's bottom) gets the extra row, as the smallest descents do;
// nothing divides by it.
int ExtraCellWidth(const lcd_text_metric& tm);
int ExtraCellHeight(const lcd_text_metric& tm);
// Derives lcd_geom: from tm when given (another context, e.g. the printer), else from the
// current entry and lcd_textmetric. Traces the geometry when "MonLcd" is on.
void ComputeLcdGeometry(const lcd_text_metric* tm = nullptr);
// Redraws the current screen once the user interface has finished its start.
void RedrawLcdScreen();

// ---- Border drag ----

// The eight sizing borders.
enum Lcd_border : int {
    BORDER_NONE = 0, BORDER_LEFT, BORDER_RIGHT, BORDER_TOP, BORDER_TOP_LEFT, BORDER_TOP_RIGHT,
    BORDER_BOTTOM, BORDER_BOTTOM_LEFT, BORDER_BOTTOM_RIGHT,
};
// The sizing border the window keeps around its menu bar and client, in pixels, and how far a
// corner's grip reaches along each of its two edges.
inline constexpr int LCD_SIZING_BORDER = 4;
inline constexpr int LCD_SIZING_CORNER = 16;
// The border under a point (x, y) of a window of width x height pixels whose outer
// LCD_SIZING_BORDER pixels are the sizing borders: a corner within LCD_SIZING_CORNER of it
// along either edge, else the edge; BORDER_NONE inside.
Lcd_border Lcd_sizing_border_at(int x, int y, int width, int height);
// The drag state (the outline in screen coordinates).
struct lcd_drag_state {
    bool active;
    Lcd_border border;
    lcd_window_rect outline;
};
extern lcd_drag_state lcd_drag;

// Left button down on a border: starts the drag (captures the mouse). BORDER_NONE does nothing.
void Lcd_drag_start(Lcd_border border);
// Pointer at client (x, y) while dragging: moves the outline to the snapped size.
void Lcd_drag_move(int x, int y);
// Left button up: ends the drag and applies the outline's size. Nothing when no drag runs.
void Lcd_drag_end();
// The snapped outline for a pointer at client (x, y) dragging border, from the window's current
// rectangle (used by Lcd_drag_move; exposed for tests).
lcd_window_rect Lcd_drag_outline(Lcd_border border, int x, int y);
