// Drawing primitives of the LCD frame: coordinate scaling, lines and polylines, framed boxes
// in four styles (two with rounded corners), icons on the cell grid, and the rendering of a
// whole icon into a flat buffer for the desktop graphics back end.
//
// In the device-styled display (`bAmxStyle` set) lines and boxes are plotted into the 4-bit
// pixel layer of the current frame, coloured by the attribute's row of `attr_pattern`, and
// icons are placed in the cells; in the desktop graphics each primitive hands its record to
// the shell (GdiLine, GdiFrame, GdiIcon) instead. Everything clips at the frame's edges;
// nothing is reported.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Mmi/icons.h"

struct gfx_point {
    int32_t x, y;
};

struct gfx_rect {
    int32_t x, y, width, height;
};

// A line, a polyline or a rectangle to be scaled.
struct gfx_line {
    int32_t x, y;               // start point, or the rectangle's position
    int32_t dx, dy;             // signed length of a single line, or the rectangle's size
    const gfx_rect* viewport;   // clip rectangle; null = lcd_default_viewport
    int32_t attr;               // colour attribute (its attr_pattern row)
    int32_t count;              // points; 1 = a single line from (x, y)
    gfx_point* points;          // count points (polyline)
};

// A scaling range in data units.
struct gfx_range {
    int32_t x0, y0, x_span, y_span;
};

// {0, 0, 320, 240}, set by Init_lcd.
extern gfx_rect lcd_default_viewport;

// The range that means cell units (8 x 10 pixels a cell).
extern const gfx_range scale_cells_range_rec;
inline const gfx_range* const scale_cells_range = &scale_cells_range_rec;

// Scale_to_pixels flags.
inline constexpr int SCALE_X = 0x01;
inline constexpr int SCALE_Y = 0x02;
inline constexpr int SCALE_DX = 0x04;
inline constexpr int SCALE_DY = 0x08;
inline constexpr int SCALE_POINTS_X = 0x10;
inline constexpr int SCALE_POINTS_Y = 0x20;

// Converts in place the selected coordinates of obj from data units (range), cell units
// (scale_cells_range) or viewport-relative pixels (null range) to LCD pixels, rounding to
// nearest. An axis whose span is 0 is left as it is.
void Scale_to_pixels(gfx_line* obj, const gfx_range* range, int flags);

// Draws a single line (count 1) or a polyline (count points) clipped to the viewport.
void Draw_line(const gfx_line* obj);

// Box styles: 0 rectangle, 1 rectangle with an open top, 2 rounded, 3 tab (rounded top and
// bottom corners of their own shape). Styles 2 and 3 are rectangular when 23 pixels wide or
// less. Attributes other than 2 grow the box by one pixel up and left.
void Draw_box_pixels(int x, int y, int width, int height, int thickness, int attr, int style);
// The same in cells: col x 8, row x 10, width x 8, height x 10.
void Draw_box_cells(int col, int row, int width, int height, int thickness, int attr, int style);

// Places frame `frame` (clamped to the last) of an icon with its top-left cell at (col, row),
// shifted by offset pixels (-9..9). Unknown icons and icons that do not fit draw nothing.
void Draw_icon(uint16_t icon, int frame, int col, int row, int offset, int attr, int flag);

// Renders one frame of an icon into buffer (size bytes, stride bytes a line) in format 1 S1,
// 2 S4, 3 L1 or 4 L8 (0 = 4): each line of width x bytes-per-cell bytes. Returns 1 when drawn;
// 0 for an unknown icon, a format above 4, a missing bitmap or a buffer that cannot hold it.
int Render_icon(uint8_t* buffer, size_t size, int stride, int format, uint16_t icon, int frame,
                int attr);
// Bytes a line and lines of a rendered frame of the icon in a format (0 = 4); false when the
// icon or format is unknown.
bool Icon_render_size(uint16_t icon, int format, int* line_bytes, int* lines);

// Plots one logical colour (0-15) into the current frame's pixel layer; off-frame pixels are
// ignored.
void Set_frame_pixel(int x, int y, uint8_t colour);
