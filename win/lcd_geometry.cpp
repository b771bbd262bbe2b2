// LCD window sizes and cell geometry: the size table, its nearest-entry searches, applying an
// entry, the cell geometry rules and the snapping border drag.
//
// Everything the window system knows (font metrics, the screen, the frame, moving the window)
// comes through the installed Lcd_geometry_host; without a hook the corresponding step is
// skipped, so the arithmetic runs in tests with plain numbers.
#include "win/lcd_geometry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/mmi_task.h"
#include "Mmi/screens.h"
#include "kernel/shell.h"
#include "win/options.h"
#include "win/settings.h"
#include "win/shell_services.h"

// Keeps the LCD window on one of a fixed list of outer sizes and derives the character cell from
// the chosen one. BuildLcdSizeTable fills the list from font, frame and screen sizes and has to
// run before the nearest-entry searches can find anything. SetLcdSize applies an entry: it records
// the font, calls ComputeLcdGeometry, then places and stores the window. A border drag previews
// entries through Lcd_drag_outline and ends in SetLcdSize too, handing its size over in lcd_want_w
// and lcd_want_h. The steps share these globals, and Publish_geometry copies the results to
// shell_geo, so a change made here without that call leaves the copy stale.
lcd_size_entry lcd_sizes[LCD_SIZE_SLOTS];
int lcd_size_count = 0;
int lcd_size_small = 0, lcd_size_large = 0, lcd_size_current = 0;
int lcd_frame_dx = 0, lcd_frame_dy = 0;
int screen_w = 1920, screen_h = 1080;
int lcd_want_w = 0, lcd_want_h = 0;
bool lcd_sizing = false;
lcd_text_metric lcd_textmetric = {};
int bColorIconsOK = 1, bNoBold = 0;
lcd_display_probe lcd_probed_display = {};
lcd_cell_geometry lcd_geom = {LCD_WIDTH, LCD_HEIGHT, LCD_CELL_WIDTH, LCD_CELL_HEIGHT, LCD_CELL_WIDTH,
                              LCD_CELL_HEIGHT, 0, 0, LCD_CELL_WIDTH / 4, LCD_CELL_HEIGHT / 4};
lcd_drag_state lcd_drag = {};

namespace {

Lcd_geometry_host host = {};

// The fixed corner of a drag.
enum Corner { TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT };

// A snapped entry can change both width and height even when a single edge is dragged, so each
// edge also needs a corner that stays put. Dragging the left edge holds the top right corner, and
// a change of height then shows at the bottom.
Corner Fixed_corner(Lcd_border border)
{
    switch (border) {
    case BORDER_LEFT:
    case BORDER_BOTTOM_LEFT: return TOP_RIGHT;
    case BORDER_TOP:
    case BORDER_TOP_RIGHT: return BOTTOM_LEFT;
    case BORDER_TOP_LEFT: return BOTTOM_RIGHT;
    default: return TOP_LEFT;
    }
}

int Setting(int id) { return ini_settings[id].value; }

// Entries at or past lcd_size_count may be left over from an earlier, longer table, so they are
// refused. The two fixed slots lie outside the count and are accepted by name.
bool Valid_entry(int index)
{
    return (index >= 0 && index < lcd_size_count) || index == LCD_SIZE_320 || index == LCD_SIZE_640;
}

// The nearest measured entry by one of the window sizes.
int Nearest_by(int wanted, int32_t lcd_size_entry::*field)
{
    // With an empty table the answer is 0, which Valid_entry then refuses.
    if (lcd_size_count <= 0) return 0;
    // Starting from the last entry makes a wish larger than every entry end at the last one. The
    // loop stops at the first entry that reaches the wish, so it depends on sizes rising with the
    // index.
    int found = lcd_size_count - 1;
    for (int i = 0; i < lcd_size_count; ++i)
        if (lcd_sizes[i].*field >= wanted) {
            found = i;
            break;
        }
    // With heights 300 and 340, a wish of 319 is 19 above the one and 21 below the other and gives
    // 300; a wish of 320 is a tie and gives 340.
    if (found > 0) {
        const int below = wanted - lcd_sizes[found - 1].*field;
        const int above = lcd_sizes[found].*field - wanted;
        // Only a strictly closer smaller entry wins: a tie keeps the larger one.
        if (std::abs(below) < std::abs(above)) --found;
    }
    return found;
}

// The setting ids from KEY_LCD_X to KEY_LCD_H must stay consecutive and in the order x, y, w, h,
// because the id's distance from the first one indexes the array. The first failure ends the loop,
// so one message appears and values already written remain.
void Store_window_place()
{
    const int32_t values[4] = {lcd_window_place.x, lcd_window_place.y, lcd_window_place.w, lcd_window_place.h};
    for (int id = KEY_LCD_X; id <= KEY_LCD_H; ++id)
        if (Ini_put_int("Win 38", Window_key(id), values[id - KEY_LCD_X]) != 0) {
            PcPrintf("ERROR: the LCD window position cannot be stored in %s\n", INI_FILE);
            return;
        }
}

void Publish_geometry()
{
    shell_geometry& g = shell_geo;
    g.screen_w = screen_w;
    g.screen_h = screen_h;
    g.window_x = lcd_window_place.x;
    g.window_y = lcd_window_place.y;
    g.window_w = lcd_window_place.w;
    g.window_h = lcd_window_place.h;
    g.client_w = lcd_window_place.w - lcd_frame_dx;
    g.client_h = lcd_window_place.h - lcd_frame_dy;
    g.cell_w = lcd_geom.cell_width;
    g.cell_h = lcd_geom.cell_height;
    g.font_w = lcd_geom.font_width;
    g.font_h = lcd_geom.font_height;
    g.scoff_x = lcd_geom.text_off_x;
    g.scoff_y = lcd_geom.text_off_y;
    g.font_weight = lcd_logfont.weight;
    std::memcpy(g.face_name, lcd_logfont.face_name, sizeof g.face_name);
    // The copy takes a fixed number of bytes and may cut a long name before its terminator, so the
    // last byte is forced to zero.
    g.face_name[sizeof g.face_name - 1] = '\0';
    g.tm_ave_width = lcd_textmetric.ave_char_width;
    g.tm_max_width = lcd_textmetric.max_char_width;
    g.tm_height = lcd_textmetric.height;
    g.tm_external_leading = lcd_textmetric.external_leading;
    g.tm_internal_leading = lcd_textmetric.internal_leading;
    g.tm_descent = lcd_textmetric.descent;
    g.lcd_size_count = lcd_size_count;
    g.lcd_size_small = lcd_size_small;
    g.lcd_size_large = lcd_size_large;
    g.lcd_size_current = lcd_size_current;
}

}  // namespace

void Install_lcd_geometry_host(const Lcd_geometry_host& h) { host = h; }
void Reset_lcd_geometry_host() { host = Lcd_geometry_host{}; }

void ProbeDisplayDepth()
{
    if (host.screen_size) host.screen_size(&lcd_probed_display.width, &lcd_probed_display.height);
    // Without a hook the depth counts as 32, so a run without a window keeps colour icons and bold
    // available.
    lcd_probed_display.bits_per_pixel = host.screen_bits_per_pixel ? host.screen_bits_per_pixel() : 32;
    if (lcd_probed_display.bits_per_pixel < 8) {
        clrIcons = 0;
        bColorIconsOK = 0;
        bNoBold = 1;
        lcd_logfont.weight = 400;
        WriteFontWeight();
    } else {
        // Only the two capability flags come back at a sufficient depth; clrIcons and the font
        // weight keep their present values.
        bColorIconsOK = 1;
        bNoBold = 0;
    }
}

bool Display_changed()
{
    // Starting from the last probe means a value without a hook compares equal and reports no
    // change. The probe itself is not updated here, so the answer stays true until
    // ProbeDisplayDepth runs again.
    lcd_display_probe now = lcd_probed_display;
    if (host.screen_size) host.screen_size(&now.width, &now.height);
    if (host.screen_bits_per_pixel) now.bits_per_pixel = host.screen_bits_per_pixel();
    return now.width != lcd_probed_display.width || now.height != lcd_probed_display.height ||
           now.bits_per_pixel != lcd_probed_display.bits_per_pixel;
}

void BuildLcdSizeTable()
{
    // The style comes first because bAmxStyle selects the branch below and also switches off the
    // extra cell pixels.
    if (host.reapply_lcd_style) {
        host.reapply_lcd_style();
        bAmxStyle = lcd_type != 0;
    }
    if (host.screen_size) host.screen_size(&screen_w, &screen_h);
    if (host.frame_size) host.frame_size(&lcd_frame_dx, &lcd_frame_dy);
    const int dx = lcd_frame_dx, dy = lcd_frame_dy;

    lcd_size_count = 0;
    // The frame is part of the outer size, so these two entries are rebuilt whenever the table is.
    // They are not counted in lcd_size_count, so the nearest-entry searches do not return them.
    lcd_sizes[LCD_SIZE_320] = {Setting(INI_W320), Setting(INI_H320), dx + 320, dy + 240};
    lcd_sizes[LCD_SIZE_640] = {Setting(INI_W640), Setting(INI_H640), dx + 640, dy + 480};

    if (bAmxStyle) {
        // Steps of 32 x 24 keep the client at 4:3: k = 10 gives 640 x 480 with font height 20.
        // Step 0 is kept even on a smaller screen, so the table is not left empty.
        for (int k = 0; lcd_size_count < LCD_SIZE_MEASURED_MAX; ++k) {
            const int w = dx + 320 + 32 * k, h = dy + 240 + 24 * k;
            if (k > 0 && (w > screen_w || h > screen_h)) break;
            lcd_sizes[lcd_size_count++] = {0, 10 + k, w, h};
        }
        lcd_size_small = NearestLcdSize(dx + 320, dy + 240);
        lcd_size_large = NearestLcdSize(dx + 640, dy + 480);
        Publish_geometry();
        return;
    }

    int min_chr_w = 0;
    int last_diff = 0;
    for (int i = LCD_FONT_HEIGHT_MIN; i <= LCD_FONT_HEIGHT_MAX && lcd_size_count < LCD_SIZE_MEASURED_MAX; ++i) {
        lcd_text_metric tm = {};
        if (!host.font_metrics || !host.font_metrics(lcd_logfont, i, 0, &tm)) continue;
        const int cell_w = tm.ave_char_width + ExtraCellWidth(tm);
        const int cell_h = tm.height + ExtraCellHeight(tm);
        const int win_w = 40 * cell_w + dx, win_h = 24 * cell_h + dy;
        // The distance between the real cell height and the requested font height decides which of
        // two requests with the same window size is kept.
        const int diff = std::abs(cell_h - i);
        // The first measured size is taken even if it exceeds the screen; after that, the first
        // size that does not fit ends the table.
        if ((win_w > screen_w || win_h > screen_h) && lcd_size_count > 0) break;
        const lcd_size_entry entry = {0, i, win_w, win_h};
        if (lcd_size_count == 0) {
            lcd_sizes[lcd_size_count++] = entry;
            min_chr_w = cell_w;
            last_diff = diff;
        } else if (min_chr_w < 5) {
            // While the kept first entry has cells narrower than 5 pixels, the next size replaces
            // it instead of following it. Cell widths 3, 4, 5 leave just the entry of width 5, and
            // later sizes are then appended.
            lcd_sizes[lcd_size_count - 1] = entry;
            min_chr_w = cell_w;
            last_diff = diff;
        } else if (win_w == lcd_sizes[lcd_size_count - 1].window_width &&
                   win_h == lcd_sizes[lcd_size_count - 1].window_height) {
            // If requests 15 and 16 both yield cells 17 high and the same window, their distances
            // are 2 and 1, so 16 replaces 15. An equal distance keeps the earlier request.
            if (diff < last_diff) {
                lcd_sizes[lcd_size_count - 1] = entry;
                last_diff = diff;
            }
        } else {
            lcd_sizes[lcd_size_count++] = entry;
            last_diff = diff;
        }
    }
    if (lcd_size_count == 0) {
        // No font could be measured: one entry of the 320 x 240 size keeps the window usable.
        PcPrintf("ERROR: no size of the LCD font \"%s\" can be measured\n", lcd_logfont.face_name);
        lcd_sizes[lcd_size_count++] = {0, LCD_CELL_HEIGHT, dx + 320, dy + 240};
    }
    // Small aims at half the screen in each direction, for example 960 x 540 on 1920 x 1080, and
    // Large at the whole screen. Both go by height first, and they can be the same entry on a
    // small screen.
    lcd_size_small = NearestLcdSize(screen_w / 2, screen_h / 2);
    lcd_size_large = NearestLcdSize(screen_w, screen_h);
    Publish_geometry();
}

int NearestLcdSizeByHeight(int h) { return Nearest_by(h, &lcd_size_entry::window_height); }
int NearestLcdSizeByWidth(int w) { return Nearest_by(w, &lcd_size_entry::window_width); }

int NearestLcdSize(int w, int h)
{
    // Height decides; width only chooses among entries of exactly that height. Moving found inside
    // the loop is harmless because the height compared against stays the same.
    int found = NearestLcdSizeByHeight(h);
    if (lcd_size_count <= 0) return found;
    for (int i = 0; i < lcd_size_count; ++i)
        if (lcd_sizes[i].window_height == lcd_sizes[found].window_height &&
            std::abs(lcd_sizes[i].window_width - w) < std::abs(lcd_sizes[found].window_width - w))
            found = i;
    return found;
}

void SetLcdSize(int index)
{
    if (host.is_minimised && host.is_minimised()) return;
    lcd_sizing = true;
    // The index -1 has to be resolved before the validity check, which would refuse it.
    if (index == -1) index = NearestLcdSize(lcd_want_w, lcd_want_h);
    if (!Valid_entry(index)) {
        lcd_sizing = false;
        return;
    }
    // This must be set before ComputeLcdGeometry, which reads it to choose between a fixed cell
    // and one measured from the font.
    lcd_size_current = index;
    if (host.check_menu) {
        host.check_menu(CMD_SMALL_WINDOW, index == lcd_size_small);
        host.check_menu(CMD_LARGE_WINDOW, index == lcd_size_large);
    }
    const lcd_size_entry& entry = lcd_sizes[index];
    if (bAmxStyle) {
        ComputeLcdGeometry();
    } else {
        lcd_logfont.height = entry.font_height;
        lcd_logfont.width = entry.font_width;
        // The metrics go into a local first, so a failed measurement leaves the previous
        // lcd_textmetric in force.
        lcd_text_metric tm = {};
        if (host.font_metrics && host.font_metrics(lcd_logfont, entry.font_height, entry.font_width, &tm))
            lcd_textmetric = tm;
        ComputeLcdGeometry();
        WriteFontSettings();
    }

    window_place& place = lcd_window_place;
    place.w = entry.window_width;
    place.h = entry.window_height;
    // The window is pulled in from the right and bottom first, then held at 0, so the top left
    // corner wins when it is larger than the screen. On a width of 1920, x = 1500 with w = 680
    // becomes 1240; with w = 2000 it becomes -80 and then 0.
    if (place.x + place.w > screen_w) place.x = screen_w - place.w;
    if (place.y + place.h > screen_h) place.y = screen_h - place.h;
    if (place.x < 0) place.x = 0;
    if (place.y < 0) place.y = 0;
    if (host.move_window) host.move_window(place.x, place.y, place.w, place.h);
    Store_window_place();
    // ComputeLcdGeometry published before the place was changed, so the new rectangle needs a
    // second call.
    Publish_geometry();
    lcd_sizing = false;
}

int ExtraCellWidth(const lcd_text_metric& tm)
{
    if (bAmxStyle) return 0;
    // Applies to fonts whose average and widest characters differ: 8 and 10 add up to 18 and get
    // the pixel, 10 and 12 reach 22 and do not.
    if (tm.ave_char_width < tm.max_char_width && tm.ave_char_width + tm.max_char_width < 22) return 1;
    if (std::strcmp(lcd_logfont.face_name, "Lucida Console") == 0 && tm.ave_char_width < 12) return 1;
    return 0;
}

int ExtraCellHeight(const lcd_text_metric& tm)
{
    if (bAmxStyle) return 0;
    if (tm.external_leading != 0) return 1;
    if (tm.descent < 5) {
        // height / descent grows without bound as the descent shrinks to 0.
        if (tm.descent <= 0) return 1;
        // This is whole-number division: height 20 with descent 4 gives 5 and adds a row, while 19
        // with 4 gives 4 and does not.
        if (tm.height / tm.descent > 4) return 1;
    }
    return 0;
}

void ComputeLcdGeometry(const lcd_text_metric* tm)
{
    lcd_cell_geometry& g = lcd_geom;
    char note[64] = "";
    // Device style outranks tm, and tm outranks the current entry. A call with tm overwrites
    // lcd_geom and the published copy but not lcd_textmetric, so a later call without tm restores
    // the window's own geometry.
    const int tend_right = Setting(INI_TEND_RIGHT), tend_bottom = Setting(INI_TEND_BOTTOM);

    // From a font's metrics: the cell is the character plus the extra pixels.
    auto from_metrics = [&](const lcd_text_metric& m) {
        const int ew = ExtraCellWidth(m), eh = ExtraCellHeight(m);
        g.font_width = m.ave_char_width;
        g.font_height = m.height;
        // Halving rounds down, so a single extra pixel lies to the right of the glyph; a
        // tend_right of 1 makes the sum 2 and moves the glyph one pixel right.
        g.text_off_x = (ew + tend_right) / 2;
        g.text_off_y = (eh + tend_bottom) / 2;
        g.cell_width = g.font_width + ew;
        g.cell_height = g.font_height + eh;
    };
    // The fixed cells of the two device-sized entries with the font centred in them.
    auto fixed_cell = [&](int cw, int ch) {
        g.cell_width = cw;
        g.cell_height = ch;
        g.font_width = lcd_textmetric.ave_char_width;
        g.font_height = lcd_textmetric.height;
        // A font 6 wide in a cell of 8 starts at offset 1 when tend_right is 0. A font wider than
        // the cell can give a negative offset.
        g.text_off_x = (cw - g.font_width + tend_right) / 2;
        g.text_off_y = (ch - g.font_height + tend_bottom) / 2;
    };

    if (bAmxStyle) {
        g.font_width = LCD_CELL_WIDTH;
        g.font_height = LCD_CELL_HEIGHT;
        g.text_off_x = g.text_off_y = 0;
        g.cell_width = LCD_CELL_WIDTH;
        g.cell_height = LCD_CELL_HEIGHT;
    } else if (tm) {
        from_metrics(*tm);
        std::strcpy(note, "  (Other hdc)");
    } else if (lcd_size_current == LCD_SIZE_320) {
        // Forty columns of 8 and 24 rows of 10 fill 320 x 240 exactly, whatever the font measures.
        fixed_cell(8, 10);
        std::snprintf(note, sizeof note, "  INI w320=%d; INI h320=%d", Setting(INI_W320), Setting(INI_H320));
    } else if (lcd_size_current == LCD_SIZE_640) {
        fixed_cell(16, 20);
        std::snprintf(note, sizeof note, "  INI w640=%d; INI h640=%d", Setting(INI_W640), Setting(INI_H640));
    } else {
        from_metrics(lcd_textmetric);
        if (lcd_size_current == lcd_size_small) std::strcpy(note, "  (Small Window)");
        else if (lcd_size_current == lcd_size_large) std::strcpy(note, "  (Large Window)");
    }
    // A cell is never narrower or lower than one pixel, whatever a font reports.
    if (g.cell_width < 1) g.cell_width = 1;
    if (g.cell_height < 1) g.cell_height = 1;
    g.screen_width = LCD_COLS * g.cell_width;
    g.screen_height = LCD_ROWS * g.cell_height;
    g.print_off_x = g.cell_width / 4;
    g.print_off_y = g.cell_height / 4;
    if (host.check_window_style_menu) host.check_window_style_menu();
    Publish_geometry();

    // The note stays empty in device style and for measured entries that are neither Small nor
    // Large, so those are not traced.
    if (note[0] != '\0' && Setting(INI_MON_LCD) != 0)
        PcPrintf("scr%03dx%03d  chr%02dx%02d  fnt%02dx%02d  off%dx%d  %s%s\n", g.screen_width, g.screen_height,
                 g.cell_width, g.cell_height, g.font_width, g.font_height, g.text_off_x, g.text_off_y,
                 lcd_logfont.face_name, note);
}

void RedrawLcdScreen()
{
    if (mmi_init_counter != 2) return;
    refresh_mode = 4;
    Refresh_screen();
}

// ---- Border drag ----

Lcd_border Lcd_sizing_border_at(int x, int y, int width, int height)
{
    if (x < 0 || y < 0 || x >= width || y >= height) return BORDER_NONE;
    const bool left = x < LCD_SIZING_BORDER, right = x >= width - LCD_SIZING_BORDER;
    const bool top = y < LCD_SIZING_BORDER, bottom = y >= height - LCD_SIZING_BORDER;
    // The point must lie on the thin border before the corner reach counts: (10, 10) is inside the
    // window, while (10, 2) is on the top edge and becomes the top left corner.
    if (!left && !right && !top && !bottom) return BORDER_NONE;
    // Near a corner along either of its edges the corner's grip takes the point.
    const bool near_left = x < LCD_SIZING_CORNER, near_right = x >= width - LCD_SIZING_CORNER;
    const bool near_top = y < LCD_SIZING_CORNER, near_bottom = y >= height - LCD_SIZING_CORNER;
    const bool at_left = left || ((top || bottom) && near_left);
    // Left wins over right, and top over bottom, so a window too small to keep its borders apart
    // still gets a single answer.
    const bool at_right = !at_left && (right || ((top || bottom) && near_right));
    const bool at_top = top || ((left || right) && near_top);
    const bool at_bottom = !at_top && (bottom || ((left || right) && near_bottom));
    if (at_top) return at_left ? BORDER_TOP_LEFT : at_right ? BORDER_TOP_RIGHT : BORDER_TOP;
    if (at_bottom) return at_left ? BORDER_BOTTOM_LEFT : at_right ? BORDER_BOTTOM_RIGHT : BORDER_BOTTOM;
    return at_left ? BORDER_LEFT : BORDER_RIGHT;
}

lcd_window_rect Lcd_drag_outline(Lcd_border border, int x, int y)
{
    const int W = lcd_window_place.w, H = lcd_window_place.h, X = lcd_window_place.x, Y = lcd_window_place.y;
    const int dx = lcd_frame_dx, dy = lcd_frame_dy;
    // Zero marks a direction that the border does not control. The pointer is in client
    // coordinates but the wish is an outer size, so right and bottom add the frame; for the left,
    // W = 680 and x = -40 ask for 720.
    int want_w = 0, want_h = 0;
    switch (border) {
    case BORDER_LEFT: want_w = W - x; break;
    case BORDER_RIGHT: want_w = x + dx; break;
    case BORDER_TOP: want_h = H - y; break;
    case BORDER_TOP_LEFT: want_w = W - x; want_h = H - y; break;
    case BORDER_TOP_RIGHT: want_w = x + dx; want_h = H - y; break;
    case BORDER_BOTTOM: want_h = y + dy; break;
    case BORDER_BOTTOM_LEFT: want_w = W - x; want_h = y + dy; break;
    case BORDER_BOTTOM_RIGHT: want_w = x + dx; want_h = y + dy; break;
    default: return {X, Y, W, H};
    }

    int entry;
    if (want_w > 0) {
        entry = NearestLcdSizeByWidth(want_w);
        if (want_h > 0) {
            // At a corner the smaller of the two entries wins: if the width suggests entry 6 and
            // the height entry 4, the outline takes 4.
            const int by_height = NearestLcdSizeByHeight(want_h);
            if (by_height < entry) entry = by_height;
        }
    } else {
        entry = NearestLcdSizeByHeight(want_h);
    }

    const Corner corner = Fixed_corner(border);
    // The room runs from the fixed corner to the screen edge the window grows towards. With the
    // right side fixed, X = 100 and W = 600 leave 700. The loops below step down to an entry that
    // fits but stop at entry 0 even if it does not.
    int room_w, room_h;
    switch (corner) {
    case TOP_LEFT: room_w = screen_w - X; room_h = screen_h - Y; break;
    case TOP_RIGHT: room_w = W + X; room_h = screen_h - Y; break;
    case BOTTOM_LEFT: room_w = screen_w - X; room_h = H + Y; break;
    default: room_w = W + X; room_h = H + Y; break;
    }
    while (entry > 0 && lcd_sizes[entry].window_width > room_w) --entry;
    while (entry > 0 && lcd_sizes[entry].window_height > room_h) --entry;

    const int w = lcd_sizes[entry].window_width, h = lcd_sizes[entry].window_height;
    const bool fixed_right = corner == TOP_RIGHT || corner == BOTTOM_RIGHT;
    const bool fixed_bottom = corner == BOTTOM_LEFT || corner == BOTTOM_RIGHT;
    // Moving the origin by the size difference keeps the fixed side in place: X = 100, W = 600 and
    // w = 500 give x = 200, and the right side stays at 700.
    return {fixed_right ? X + W - w : X, fixed_bottom ? Y + H - h : Y, w, h};
}

void Lcd_drag_start(Lcd_border border)
{
    if (border == BORDER_NONE || lcd_drag.active) return;
    if (host.capture_mouse) host.capture_mouse(true);
    lcd_drag.active = true;
    lcd_drag.border = border;
    // Starting from the present rectangle gives a release without any movement a valid size to
    // apply.
    lcd_drag.outline = {lcd_window_place.x, lcd_window_place.y, lcd_window_place.w, lcd_window_place.h};
}

void Lcd_drag_move(int x, int y)
{
    if (!lcd_drag.active) return;
    // The window's place is not changed during the drag, so each outline is worked out from the
    // same starting rectangle and errors do not add up.
    lcd_drag.outline = Lcd_drag_outline(lcd_drag.border, x, y);
    if (host.show_outline)
        host.show_outline(lcd_drag.outline.x, lcd_drag.outline.y, lcd_drag.outline.width, lcd_drag.outline.height);
}

void Lcd_drag_end()
{
    if (!lcd_drag.active) return;
    // Cleared before the hooks run, so a hook that leads back here finds no drag and returns.
    lcd_drag.active = false;
    if (host.capture_mouse) host.capture_mouse(false);
    if (host.show_outline) host.show_outline(0, 0, 0, 0);
    const Corner corner = Fixed_corner(lcd_drag.border);
    const int W = lcd_window_place.w, H = lcd_window_place.h;
    lcd_want_w = lcd_drag.outline.width;
    lcd_want_h = lcd_drag.outline.height;
    // SetLcdSize replaces the width and height but moves the origin only to fit the screen, so the
    // shift that holds the fixed corner has to be made first, from the old size.
    if (corner == TOP_RIGHT || corner == BOTTOM_RIGHT) lcd_window_place.x += W - lcd_want_w;
    if (corner == BOTTOM_LEFT || corner == BOTTOM_RIGHT) lcd_window_place.y += H - lcd_want_h;
    SetLcdSize(-1);
    if (host.redraw_frame) host.redraw_frame();
}
