// The services the firmware asks of the desktop shell.
//
// The firmware never includes a GUI toolkit or operating-system header; whatever it needs of
// the host it gets from this table, which the shell installs at start-up. Test fixtures and
// the headless shell install their own. Until something is installed, a default table stands:
// traces go to standard error and pumping serves the platform loop.
#pragma once

#include <cstdarg>
#include <cstdint>

struct task_msg;
struct gfx_line;

// The rectangle of GdiFillRect ({x, y, width, height, spare, attribute}) and of GdiFrame
// ({x, y, width, height, thickness, attribute}), in LCD pixels.
struct gdi_rect {
    int32_t x, y, width, height;
    int32_t extra;  // GdiFillRect: spare; GdiFrame: thickness
    int32_t attr;
};

// The desktop scroll bar beside a grid: enabled or not, its range, page and position, and its
// place in LCD pixels (a zero size hides it).
struct grid_scroll_bar_rec {
    int32_t enabled;
    int32_t minimum, maximum, page, position;
    int32_t x, y, width, height;
};

struct Shell_services {
    // Formats and appends a developer trace text (log file and session window); returns the
    // formatted length.
    int (*vprint)(const char* fmt, va_list ap);
    // Dispatches every pending window message and returns when none is left.
    void (*pump_messages)();
    // Puts the pointer over the LCD window when the settings ask for it.
    void (*move_mouse_to_lcd)();
    // Sends a message to the peer instance over the link and releases the buffer.
    void (*send_via_dde)(task_msg* msg, int task_id);
    // Answers whether the developer trace is on at this level.
    bool (*monitor_level_on)(int level);

    // Desktop graphics of the LCD window (called only while bAmxStyle is 0). Each draws into
    // the window's bitmap and invalidates what it drew; none has a result.
    // count cells of LCD text at pixel (x, y), one 8 x 10 cell each, in attr's colours.
    void (*gdi_text)(int x, int y, const char* text, int count, int attr);
    // Fills the rectangle with attr's background.
    void (*gdi_fill_rect)(const gdi_rect* rect);
    // The single line or polyline of the record, clipped to its viewport.
    void (*gdi_line)(const gfx_line* line);
    // A box outline of rect.extra pixels in attr's colour; styles 2 and 3 rounded.
    void (*gdi_frame)(const gdi_rect* rect, int style);
    // One frame of an icon at pixel (x, y) (Render_icon; unknown icons draw nothing).
    void (*gdi_icon)(uint16_t icon, int frame, int x, int y, int attr, int flag);
    // A graph axis number at cell column `column`, centred on pixel line y.
    void (*gdi_axis_label)(int32_t value, int column, int y);
    // Repaints the LCD window from the device image (device-styled display).
    void (*repaint_lcd)();
    // Lets the LCD window paint what is pending (desktop graphics).
    void (*update_lcd_window)();
    // Enables or disables, sizes, places and sets the range of the grid scroll bar.
    void (*grid_scroll_bar)(const grid_scroll_bar_rec* bar);
    // Moves the grid scroll bar's thumb to position.
    void (*grid_scroll_pos)(int32_t position);

    // Re-texts the desktop menus and dialogs after a change of the display language.
    void (*relabel_for_language)();
    // Sends a notification (code, kind, size bytes of data) to the field-reference editor.
    void (*send_to_wexo)(int code, int kind, int size, const void* data);
    // Answers whether the desktop session (console) window is in use.
    bool (*use_session)();
    // The display-language setting of the desktop, numbered as the settings file numbers
    // languages (0 when none is set).
    int (*display_language_setting)();
};

// Installs a table; members left empty fall back to the defaults.
void Install_shell_services(const Shell_services& services);
// Restores the default table.
void Reset_shell_services();
const Shell_services& Shell();

int PcPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int VPcPrintf(const char* fmt, va_list ap);
void PumpMessages();
void MoveMouseToLcd();
void SendViaDDE(task_msg* msg, int task_id);
bool MonitorLevelOn(int level);
void GdiText(int x, int y, const char* text, int count, int attr);
void GdiFillRect(const gdi_rect* rect);
void GdiLine(const gfx_line* line);
void GdiFrame(const gdi_rect* rect, int style);
void GdiIcon(uint16_t icon, int frame, int x, int y, int attr, int flag);
void GdiAxisLabel(int32_t value, int column, int y);
void RepaintLcd();
void UpdateLcdWindow();
void GridScrollBar(const grid_scroll_bar_rec* bar);
void GridScrollPos(int32_t position);
void RelabelForLanguage();
void SendToWexo(int code, int kind, int size, const void* data);
bool UseSession();
int DisplayLanguageSetting();
