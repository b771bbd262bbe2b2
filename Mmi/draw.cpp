// Drawing primitives of the LCD frame: scaling, lines, boxes and icons.
//
// Lines and boxes go through a small pen that colours each plotted pixel from the attribute's
// row of attr_pattern: solid patterns use element 0, patterned ones step through the twelve
// elements, the count running on across the segments of a polyline and the edges and passes
// of a box. Pixels outside the clip rectangle are not plotted and do not advance the pattern.
// Rounded corners are painted from level maps: a level up to the thickness is frame, above
// it fill.
#include "Mmi/draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Mmi/lcd_frame.h"
#include "kernel/shell.h"

// Stands in for a missing viewport in both Scale_to_pixels and Draw_line. It is not const, so a
// change here moves or clips every object that brings no viewport of its own.
gfx_rect lcd_default_viewport = {0, 0, LCD_WIDTH, LCD_HEIGHT};
const gfx_range scale_cells_range_rec = {0, 0, LCD_COLS, LCD_ROWS};

// Two pixels share a byte, the even x in the high nibble: x = 5 is the low nibble of byte 2, and
// its neighbour x = 4 is kept. Coordinates off the frame are dropped, which the corner painting
// relies on because it does no clipping of its own.
void Set_frame_pixel(int x, int y, uint8_t colour)
{
    if (x < 0 || x >= LCD_WIDTH || y < 0 || y >= LCD_HEIGHT) return;
    uint8_t& b = cur_lcd_frame->pixels[y][x >> 1];
    colour &= 0x0F;
    b = (x & 1) ? uint8_t((b & 0xF0) | colour) : uint8_t((b & 0x0F) | (colour << 4));
}

namespace {

// ---- Scaling ----

// p / span rounded to nearest (halves away from zero).
int32_t Div_round(int64_t p, int64_t span)
{
    // The half is added away from zero because integer division truncates: -5 / 2 becomes (-5 - 1)
    // / 2 = -3, and 5 / 2 gives 3. The span must not be 0; the callers test that first.
    const int64_t half = std::llabs(span) / 2;
    return int32_t((p >= 0 ? p + half : p - half) / span);
}

// Carries the pattern position and the clip from pixel to pixel. One pen has to serve a whole
// figure, since a new one starts the pattern again at element 0.
struct Pen {
    const attr_pattern_rec* pattern;  // null: the attribute has no pattern, nothing is drawn
    int next;
    int clip_x0, clip_y0, clip_x1, clip_y1;  // half-open

    // Takes 64-bit coordinates so that positions far outside the frame compare correctly; the
    // narrowing to int happens only after the clip test has passed.
    void Plot(int64_t x, int64_t y)
    {
        if (!pattern || x < clip_x0 || x >= clip_x1 || y < clip_y0 || y >= clip_y1) return;
        const uint8_t c = pattern->mode == PATTERN_SOLID ? pattern->colour[0] : pattern->colour[next];
        next = (next + 1) % LCD_PATTERN_LEN;
        Set_frame_pixel(int(x), int(y), c);
    }
};

// The clip is cut down to the frame here, so a viewport reaching past the display needs no further
// care. Colour numbers beyond the pattern table give a null pattern, which makes every Plot do
// nothing.
Pen Make_pen(int attr, int x0, int y0, int x1, int y1)
{
    const int a = attr & LCD_ATTR_COLOUR;
    Pen pen{a < LCD_PATTERN_COUNT ? &attr_pattern[a] : nullptr, 0, std::max(x0, 0), std::max(y0, 0),
            std::min(x1, LCD_WIDTH), std::min(y1, LCD_HEIGHT)};
    return pen;
}

// Steps along one axis from the start, plotting n pixels; only those inside the clip can
// change anything, so the loop runs over that part alone.
void Plot_run(Pen& pen, int64_t x, int64_t y, int sx, int sy, int64_t n)
{
    // Counting from 1 leaves out the start pixel, which Draw_line has already plotted; plotting it
    // twice would also advance the pattern twice.
    for (int64_t i = 1; i <= n; ++i) {
        const int64_t px = x + sx * i, py = y + sy * i;
        // Once the run has left through the edge it is heading for, it cannot come back, so a huge
        // length ends here. Positions before the near edge are still stepped through, and Plot
        // rejects them.
        if ((sx > 0 && px >= pen.clip_x1) || (sx < 0 && px < pen.clip_x0) || (sy > 0 && py >= pen.clip_y1) ||
            (sy < 0 && py < pen.clip_y0))
            break;
        pen.Plot(px, py);
    }
}

// ---- Rounded corners ----

constexpr int MAP_COLS = 19;

// The letters are depths counted from the outline inward, A = 1, B = 2 and so on; a dot leaves the
// pixel as it is. The style 2 maps hold the upper and lower corners together, so one painting from
// the top line does both.
const char* const style2_even[10] = {
    "....AAAAAAAAAAA....", "...AABBBBBBBBBAA...", "..ABBCCCCCCCCCBBA..", ".AABCDDDDDDDDDCBAA.",
    ".ABCDEEEEEEEEEDCBA.", ".ABCDEEEEEEEEEDCBA.", ".AABCDDDDDDDDDCBAA.", "..ABBCCCCCCCCCBBA..",
    "...AABBBBBBBBBAA...", "....AAAAAAAAAAA....",
};
const char* const style2_odd[11] = {
    "....AAAAAAAAAAA....", "...AABBBBBBBBBAA...", "..ABBCCCCCCCCCBBA..", ".AABCDDDDDDDDDCBAA.",
    ".ABCDEEEEEEEEEDCBA.", ".ABCDEEEEEEEEEDCBA.", ".ABCDEEEEEEEEEDCBA.", ".AABCDDDDDDDDDCBAA.",
    "..ABBCCCCCCCCCBBA..", "...AABBBBBBBBBAA...", "....AAAAAAAAAAA....",
};
// For style 3 the upper and lower corners are separate maps, placed from the top and the bottom of
// the box. The eleventh row of the upper map is used only when the box starts on an odd line.
const char* const style3_top[11] = {
    ".......AAAAA.......", ".....AABBBBBAA.....", "....ABBCCCCCBBA....", "...ABCCDDDDDCCBA...",
    "..ABCDDEEEEEDDCBA..", "..ABCDEFFFFFEDCBA..", ".ABCDEFGGGGGFEDCBA.", ".ABCDEFGHHHGFEDCBA.",
    ".ABCDEFGHIHGFEDCBA.", ".ABCDEFGHIHGFEDCBA.", ".ABCDEFGHIHGFEDCBA.",
};
const char* const style3_bottom[10] = {
    ".ABCDEFGHIHGFEDCBA.", ".ABCDEFGHIHGFEDCBA.", ".ABCDEFGHHHGFEDCBA.", ".ABCDEFGGGGGFEDCBA.",
    "..ABCDEFFFFFEDCBA..", "..ABCDDEEEEEDDCBA..", "...ABCCDDDDDCCBA...", "....ABBCCCCCBBA....",
    ".....AABBBBBAA.....", ".......AAAAA.......",
};

// Paints the left and right corners of one map onto lines top .. top + rows - 1.
void Paint_corners(const char* const* map, int rows, int top, int x, int width, int thickness,
                   uint8_t frame, uint8_t fill)
{
    // The column ranges are chosen so that each corner covers whole bytes. With x even, columns
    // 1-8 land on x to x + 7; with x odd, columns 0-9 land on x - 1 to x + 8. The right side does
    // the same with the parity of x + width. The outermost columns are dots, so nothing is painted
    // outside the box.
    const int left_first = (x & 1) ? 0 : 1, left_last = (x & 1) ? 9 : 8;
    const int right_first = ((x + width) & 1) ? 9 : 10, right_last = ((x + width) & 1) ? 18 : 17;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < MAP_COLS; ++c) {
            const bool in_left = c >= left_first && c <= left_last;
            const bool in_right = c >= right_first && c <= right_last;
            if (!in_left && !in_right) continue;
            const int v = map[r][c] == '.' ? 0 : map[r][c] - 'A' + 1;
            if (v == 0) continue;
            // With thickness 2, levels A and B take the frame colour and C onward the fill; with
            // thickness 0 everything is fill.
            const uint8_t colour = v <= thickness ? frame : fill;
            if (in_left) Set_frame_pixel(x - 1 + c, top + r, colour);
            if (in_right) Set_frame_pixel(x + width - 18 + c, top + r, colour);
        }
    }
}

}  // namespace

// Converts in place, so a second call would scale the already scaled values again. Either point
// flag switches the call to the point list alone: x, y, dx and dy then stay untouched, even if the
// list is null or empty.
void Scale_to_pixels(gfx_line* obj, const gfx_range* range, int flags)
{
    if (!obj) return;
    const bool points = (flags & (SCALE_POINTS_X | SCALE_POINTS_Y)) != 0;
    const bool sel_x = points ? (flags & SCALE_POINTS_X) : (flags & SCALE_X);
    const bool sel_y = points ? (flags & SCALE_POINTS_Y) : (flags & SCALE_Y);
    const bool sel_dx = !points && (flags & SCALE_DX);
    const bool sel_dy = !points && (flags & SCALE_DY);
    const int n = points && obj->points ? std::max(obj->count, 0) : 0;

    const gfx_rect* vp = obj->viewport;
    // With a viewport of its own, the end of the range falls on the last pixel inside: x = 10,
    // width 101 and a span of 50 map 50 to 10 + 50 * 100 / 50 = 110. Without one, k becomes 0 and
    // the span covers the full width.
    int k = 1;
    if (!vp) {
        // The test compares addresses, so a different range record holding the same numbers takes
        // the general path below.
        if (range == scale_cells_range) {
            for (int i = 0; i < n; ++i) {
                if (sel_x) obj->points[i].x *= LCD_CELL_WIDTH;
                if (sel_y) obj->points[i].y *= LCD_CELL_HEIGHT;
            }
            if (!points) {
                if (sel_x) obj->x *= LCD_CELL_WIDTH;
                if (sel_y) obj->y *= LCD_CELL_HEIGHT;
                if (sel_dx) obj->dx *= LCD_CELL_WIDTH;
                if (sel_dy) obj->dy *= LCD_CELL_HEIGHT;
            }
            return;
        }
        vp = &lcd_default_viewport;
        k = 0;
    }
    // Without a range the value is only shifted by the viewport origin. A zero span returns it
    // wholly unchanged, without the shift, which also keeps the divisor from being 0.
    auto to_x = [&](int32_t v) -> int32_t {
        if (!range) return vp->x + v;
        if (range->x_span == 0) return v;
        return vp->x + Div_round((int64_t(v) - range->x0) * (vp->width - k), range->x_span);
    };
    auto to_y = [&](int32_t v) -> int32_t {
        if (!range) return vp->y + v;
        if (range->y_span == 0) return v;
        return vp->y + Div_round((int64_t(v) - range->y0) * (vp->height - k), range->y_span);
    };
    for (int i = 0; i < n; ++i) {
        if (sel_x) obj->points[i].x = to_x(obj->points[i].x);
        if (sel_y) obj->points[i].y = to_y(obj->points[i].y);
    }
    if (points) return;
    if (sel_x) obj->x = to_x(obj->x);
    if (sel_y) obj->y = to_y(obj->y);
    // Lengths are scaled but never shifted, so without a range they stay as they are.
    if (range && sel_dx && range->x_span != 0) obj->dx = Div_round(int64_t(obj->dx) * (vp->width - k), range->x_span);
    if (range && sel_dy && range->y_span != 0) obj->dy = Div_round(int64_t(obj->dy) * (vp->height - k), range->y_span);
}

void Draw_line(const gfx_line* obj)
{
    if (!obj) return;
    if (!bAmxStyle) {
        GdiLine(obj);
        return;
    }
    // A count of 1 uses x, y, dx and dy and needs no point list; a larger count reads the list, so
    // it must exist.
    if (obj->count < 1 || (obj->count > 1 && !obj->points)) return;
    const gfx_rect& vp = obj->viewport ? *obj->viewport : lcd_default_viewport;
    // The sums are made in 64 bits because x + width of an extreme viewport could overflow an int.
    Pen pen = Make_pen(obj->attr, vp.x, vp.y, int(std::min<int64_t>(int64_t(vp.x) + vp.width, LCD_WIDTH)),
                       int(std::min<int64_t>(int64_t(vp.y) + vp.height, LCD_HEIGHT)));

    if (obj->count == 1) {
        const int64_t x = obj->x, y = obj->y, dx = obj->dx, dy = obj->dy;
        pen.Plot(x, y);
        // The length includes the start pixel: dx = 5 plots x and four more. A dx of 2 or more in
        // size wins over dy; with dx at -1, 0 or 1 the line goes by dy.
        if (dx >= 2) Plot_run(pen, x, y, 1, 0, dx - 1);
        else if (dx <= -2) Plot_run(pen, x, y, -1, 0, -dx - 1);
        else if (dy >= 2) Plot_run(pen, x, y, 0, 1, dy - 1);
        else if (dy <= -2) Plot_run(pen, x, y, 0, -1, -dy - 1);
        return;
    }

    int64_t x = obj->points[0].x, y = obj->points[0].y;
    // Only the very first point is plotted on its own. Each segment then leaves out its start and
    // includes its end, so a joint is plotted once, and a repeated point adds nothing.
    pen.Plot(x, y);
    for (int p = 1; p < obj->count; ++p) {
        const int64_t x1 = obj->points[p].x, y1 = obj->points[p].y;
        const int64_t adx = std::llabs(x1 - x), ady = std::llabs(y1 - y);
        const int sx = x1 > x ? 1 : -1, sy = y1 > y ? 1 : -1;
        // Steps along the longer axis and moves the other when the error runs out. From (0,0) to
        // (4,2) the error starts at 2 and the pixels are (1,1), (2,1), (3,2), (4,2).
        if (adx >= ady) {
            int64_t error = adx / 2;
            for (int64_t i = 0; i < adx; ++i) {
                error -= ady;
                x += sx;
                // The second test matters for a step one pixel long: with adx = 1 and ady = 0 the
                // error starts at 0, and a level line would otherwise move off its row.
                if (error < 1 && y != y1) {
                    y += sy;
                    error += adx;
                }
                pen.Plot(x, y);
            }
        } else {
            int64_t error = ady / 2;
            for (int64_t i = 0; i < ady; ++i) {
                error -= adx;
                y += sy;
                if (error < 1 && x != x1) {
                    x += sx;
                    error += ady;
                }
                pen.Plot(x, y);
            }
        }
        x = x1;
        y = y1;
    }
}

void Draw_box_pixels(int x, int y, int width, int height, int thickness, int attr, int style)
{
    // Grows the box by one pixel to the left and top while the right and bottom edges stay put: x
    // = 10, width 20 becomes 9 to 29. A box that starts at 30 then begins at 29 too, so neighbours
    // share one frame line.
    if ((attr & LCD_ATTR_COLOUR) != 2) {
        --x;
        --y;
        ++width;
        ++height;
    }
    // The size shrinks by the part cut off, so the far edge stays in place and the frame is drawn
    // along the display's edge instead of vanishing: x = -3, width 10 becomes 0, width 7.
    if (x < 0) {
        width += x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        y = 0;
    }
    width = std::min(width, LCD_WIDTH - x);
    height = std::min(height, LCD_HEIGHT - y);
    if (width <= 0 || height <= 0) return;

    // Placed after the growth and the cutting, so both ways of drawing get the same rectangle.
    if (!bAmxStyle) {
        const gdi_rect rect{x, y, width, height, thickness, attr};
        GdiFrame(&rect, style);
        return;
    }

    const int a = attr & LCD_ATTR_COLOUR;
    // Only the pattern is remapped; the fill choices for the corners below still test the original
    // number in a.
    const int pattern_attr = a == 1 ? 0 : a == 18 ? 10 : a;
    Pen pen = Make_pen(pattern_attr, 0, 0, LCD_WIDTH, LCD_HEIGHT);
    if (!pen.pattern) return;
    const uint8_t frame = pen.pattern->colour[0];

    // Narrower boxes fall through to the square outline below, as the two corner pieces need room
    // side by side.
    if ((style == 2 || style == 3) && width > 23) {
        // The straight edges leave 8 pixels at each side and 10 lines at top and bottom for the
        // corners; at width 24 the top edge is x + 8 to x + 15. Below 20 lines the vertical loops
        // do not run. The corners come afterwards because they may overpaint the ends of the
        // edges.
        for (int i = 0; i < thickness; ++i) {
            for (int p = 0; p < width - 16; ++p) pen.Plot(x + 8 + p, y + i);
            for (int l = 0; l < height - 20; ++l) pen.Plot(x + width - 1 - i, y + 10 + l);
            for (int p = 0; p < width - 16; ++p) pen.Plot(x + 8 + p, y + height - 1 - i);
            for (int l = 0; l < height - 20; ++l) pen.Plot(x + i, y + 10 + l);
        }
        const bool odd = (y & 1) != 0;
        if (style == 2) {
            const uint8_t fill = a == 18 ? frame : 0;
            if (odd) Paint_corners(style2_odd, 11, y, x, width, thickness, frame, fill);
            else Paint_corners(style2_even, 10, y, x, width, thickness, frame, fill);
        } else {
            const uint8_t fill = a == 1 ? frame : 15;
            Paint_corners(style3_top, odd ? 11 : 10, y, x, width, thickness, frame, fill);
            Paint_corners(style3_bottom, 10, y + height - 10, x, width, thickness, frame, 15);
        }
        return;
    }

    // Here w and h count steps, not pixels. A ring of 5 by 4 pixels has w = 4 and h = 3 and plots
    // 4 + 3 + 4 + 3 = 14 pixels, each corner once; the top left one comes last, at the end of the
    // left edge.
    int px = x, py = y, w = width - 1, h = height - 1;
    for (int pass = 0; pass < thickness && w >= 0 && h >= 0; ++pass) {
        int cx = px, cy = py;
        for (int i = 1; i <= w; ++i) {
            ++cx;
            // Style 1 leaves the top open: only the right corner is plotted here, while cx still
            // advances so that the right edge starts in its place.
            if (style != 1 || i == w) pen.Plot(cx, cy);
        }
        for (int i = 0; i < h; ++i) pen.Plot(cx, ++cy);
        for (int i = 0; i < w; ++i) pen.Plot(--cx, cy);
        for (int i = 0; i < h; ++i) pen.Plot(cx, --cy);
        ++px;
        ++py;
        // Each further pass lies one pixel inside the last on all four sides, hence two steps
        // less; the loop ends early when no room is left.
        w -= 2;
        h -= 2;
    }
}

void Draw_box_cells(int col, int row, int width, int height, int thickness, int attr, int style)
{
    Draw_box_pixels(col * LCD_CELL_WIDTH, row * LCD_CELL_HEIGHT, width * LCD_CELL_WIDTH,
                    height * LCD_CELL_HEIGHT, thickness, attr, style);
}

// Draws all of the icon or nothing. The offset shifts it by less than one cell in pixels, and a
// shifted icon needs one more free row on the side it moves to.
void Draw_icon(uint16_t icon, int frame, int col, int row, int offset, int attr, int flag)
{
    const icon_rec* rec = Get_icon_rec(icon);
    // A record without frames must leave here, since the clamp below would get an upper limit of
    // -1.
    if (!rec || rec->frames == 0) return;
    frame = std::clamp(frame, 0, rec->frames - 1);
    if (offset <= -LCD_CELL_HEIGHT || offset >= LCD_CELL_HEIGHT) return;
    if (col < 0 || col + rec->width > LCD_COLS) return;
    if (row + rec->height + (offset > 0 ? 1 : 0) > LCD_ROWS || row - (offset < 0 ? 1 : 0) < 0) return;

    if (!bAmxStyle) {
        GdiIcon(icon, frame, col * LCD_CELL_WIDTH, row * LCD_CELL_HEIGHT + offset, attr, flag);
        return;
    }
    lcd_frame& f = *cur_lcd_frame;
    // Each cell stores the code of the chosen frame and its own place within the icon.
    // Icon_id_of_code leads back from such a code to the icon.
    for (int i = 0; i < rec->height; ++i)
        for (int j = 0; j < rec->width; ++j)
            f.cells[row + i][col + j] = lcd_cell{uint16_t(rec->base_code + frame), uint8_t(i), uint8_t(j), uint8_t(attr)};
    // The pixel lines follow the offset, whereas the cells above are written at the unshifted row.
    const int first = row * LCD_CELL_HEIGHT + offset;
    for (int line = std::max(first, 0); line < first + rec->height * LCD_CELL_HEIGHT && line < LCD_HEIGHT; ++line)
        std::memset(&f.pixels[line][col * LCD_CELL_BYTES], 0, size_t(rec->width) * LCD_CELL_BYTES);
}

// Format 0 means LCDTYPE_L8. Either output pointer may be null, and on failure neither is written.
bool Icon_render_size(uint16_t icon, int format, int* line_bytes, int* lines)
{
    const icon_rec* rec = Get_icon_rec(icon);
    if (format == 0) format = LCDTYPE_L8;
    if (!rec || format < LCDTYPE_S1 || format > LCDTYPE_L8) return false;
    if (line_bytes) *line_bytes = rec->width * Bytes_per_cell(uint8_t(format));
    if (lines) *lines = rec->height * Lines_per_row(uint8_t(format));
    return true;
}

// Returns 0 before writing anything if an argument does not fit, else 1. Bytes between the end of
// a line and the next stride are left as they were.
int Render_icon(uint8_t* buffer, size_t size, int stride, int format, uint16_t icon, int frame, int attr)
{
    if (format == 0) format = LCDTYPE_L8;
    int line_bytes = 0, lines = 0;
    if (!buffer || !Icon_render_size(icon, format, &line_bytes, &lines)) return 0;
    // No null test is needed, because Icon_render_size succeeds only when the record exists.
    const icon_rec& rec = *Get_icon_rec(icon);
    const uint8_t fmt = uint8_t(format);
    const uint8_t* bitmap = fmt == LCDTYPE_S1 ? rec.s1 : fmt == LCDTYPE_S4 ? rec.s4 : fmt == LCDTYPE_L1 ? rec.l1 : rec.l8;
    if (!bitmap || rec.frames == 0 || lines == 0) return 0;
    // The last line needs only its own bytes, not a full stride: 20 lines of 12 bytes at stride 16
    // need 19 * 16 + 12 = 316. Testing the stride first also keeps a negative one from reaching
    // the unsigned product.
    if (stride < line_bytes || size_t(lines - 1) * size_t(stride) + size_t(line_bytes) > size) return 0;
    frame = std::clamp(frame, 0, rec.frames - 1);

    const int ci = (attr & LCD_ATTR_COLOUR) < LCD_ATTR_COUNT ? (attr & LCD_ATTR_COLOUR) : 0;
    const uint8_t bg = attr_background_s4[ci], fg = attr_foreground_s4[ci];
    const bool framed = (attr & LCD_ATTR_FRAMED) != 0;
    const uint8_t frame_colour = Icon_frame_colour(pixel_colour_map_s4, attr);
    const int bpc = Bytes_per_cell(fmt), lpr = Lines_per_row(fmt);
    // Holds one line of one cell; a format with more than 16 bytes per cell would need a larger
    // array.
    uint8_t cell[16];
    for (int r = 0; r < rec.height; ++r)
        for (int c = 0; c < rec.width; ++c)
            for (int l = 0; l < lpr; ++l) {
                Icon_cell_line(rec, fmt, frame, r, c, l, fg, bg, false, cell);
                // The border goes over the finished cell line, so it must follow Icon_cell_line
                // and come before the copy.
                if (framed) Icon_cell_border(rec, fmt, r, c, l, frame_colour, cell);
                std::memcpy(buffer + size_t(r * lpr + l) * size_t(stride) + size_t(c * bpc), cell, size_t(bpc));
            }
    return 1;
}

// The table has to stay in id order without gaps, as the record is found by id minus ICO_FIRST.
const icon_rec* Get_icon_rec(uint16_t icon)
{
    if (icon < ICO_FIRST || icon > ICO_LAST) return nullptr;
    return &icon_table[icon - ICO_FIRST];
}

// Searches for the icon whose frames contain the code: base 100 with 3 frames owns 100 to 102. An
// icon with no frames never matches, and 0 means that none was found.
uint16_t Icon_id_of_code(uint16_t code)
{
    if (!Is_icon_code(code)) return 0;
    for (int i = 0; i < ICO_COUNT; ++i) {
        const icon_rec& r = icon_table[i];
        if (code >= r.base_code && code < r.base_code + r.frames) return uint16_t(ICO_FIRST + i);
    }
    return 0;
}
