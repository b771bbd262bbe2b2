// The shell's side of the services the firmware and the shell's own parts use: the developer
// trace PcPrintf (log file "sim38.out" / "win38.out" and the session window), the desktop
// message box with its caption convention, the session window's command line, window texts,
// the monitor level menu, the LCD colours and repaints, the mouse placement and the pixel and
// colour reports.
//
// The logic here knows no window system. What it needs of the windows it asks of a desktop
// table (`Shell_desktop`) that the windowed program or the headless shell installs; a member
// left null means "no such window": nothing is shown. Install_desktop_services puts every
// service of the shell, its own and the desktop's, into the firmware's service table
// (kernel/shell.h) in one place.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

struct gdi_rect;
struct gfx_line;
struct grid_scroll_bar_rec;

// The session window is in use (from "SessionWin"; cleared when the window is destroyed).
extern uint8_t useSession;
// Set when the session window's output area has no room left; PcPrintf then skips it.
extern uint8_t session_text_full;
// The window titles szLcdDesc and szSesDesc (captions of their boxes) are in win/program.h.

// The session command-line copy filled by GetSessionCommandLine.
inline constexpr int SESSION_COMMAND_LINE_MAX = 150;
extern char session_command_line[SESSION_COMMAND_LINE_MAX + 1];

// Longest text one PcPrintf call inserts into the session window (added carriage returns
// included).
inline constexpr int SESSION_INSERT_MAX = 4000;

// Geometry the pixel report shows; the LCD window fills it as it sizes itself.
struct shell_geometry {
    int32_t screen_w, screen_h;
    int32_t window_x, window_y, window_w, window_h;
    int32_t client_w, client_h;
    int32_t cell_w, cell_h, font_w, font_h, scoff_x, scoff_y;
    int32_t font_weight;
    char face_name[40];
    int32_t tm_ave_width, tm_max_width, tm_height, tm_external_leading, tm_internal_leading,
        tm_descent;
    int32_t lcd_size_count, lcd_size_small, lcd_size_large, lcd_size_current;
};
extern shell_geometry shell_geo;

// What the shell's logic asks of the windows. Every member may be null.
struct Shell_desktop {
    // Window handles, compared with the owner of a message box.
    void* lcd_window;
    void* session_window;
    void* session_output;   // the session window's output area (first edit)
    void* session_command;  // its command line (second edit)
    // Inserts text at the caret of the session output area (replacing the selection).
    void (*session_insert)(const char* text);
    // Replaces characters 0 to 150 of the session command line by text.
    void (*session_command_replace)(const char* text);
    // Copies the session command line's first line (at most size - 1 characters) into out.
    void (*session_command_read)(char* out, size_t size);
    // Shows a message box; returns the ID_ answer.
    int (*message_box)(void* owner, unsigned type, const char* caption, const char* body);
    // Sounds the beep of an icon class (type & 0xF0).
    void (*beep)(unsigned icon_class);
    // Sets a window's text; wide is true for the LCD window, whose text was converted from the
    // LCD character set (UTF-8 here).
    void (*set_window_text)(void* window, const char* text);
    // Checks one of the four monitor level items of the session menu and unchecks the others.
    void (*check_monitor_item)(int command);
    // Replaces the background brush by one of crBg and repaints the LCD window at once.
    void (*repaint_lcd)();
    // Paints what is pending in the LCD window now.
    void (*update_lcd_window)();
    // Replaces the background brush and repaints both edits of the session window.
    void (*repaint_session_edits)();
    // Sends the session window one of its commands (3474: Clear All Text).
    void (*session_window_command)(int command);
    // Restores the LCD window; with put_mouse moves the pointer over its client area; focuses it.
    void (*show_lcd_window)(bool put_mouse);
    // Serves every pending window message (PumpMessages).
    void (*pump_messages)();
    // The LCD window's drawing back end for desktop graphics: the firmware's Gdi* services.
    void (*gdi_text)(int x, int y, const char* text, int count, int attr);
    void (*gdi_fill_rect)(const gdi_rect* rect);
    void (*gdi_line)(const gfx_line* line);
    void (*gdi_frame)(const gdi_rect* rect, int style);
    void (*gdi_icon)(uint16_t icon, int frame, int x, int y, int attr, int flag);
    void (*gdi_axis_label)(int32_t value, int column, int y);
    // Sets up the grid's scroll bar beside the LCD, and moves its thumb.
    void (*grid_scroll_bar)(const grid_scroll_bar_rec* bar);
    void (*grid_scroll_pos)(int32_t position);
    // Re-texts the windows' menus and dialogs after a change of the display language.
    void (*relabel_for_language)();
    // Answers a box of the database start at once with its key when nobody could press one
    // (no display); false to wait for the keypad.
    bool (*answer_start_box)(const char* text, uint8_t key);
};

// Installs the desktop table and, once, every shell service into the firmware's table: the
// trace, boxes, session, settings, colours, snapshots, the program's end and spawning of the
// shell, and pumping, drawing, the grid's scroll bar, relabelling and the start boxes' answers
// of the desktop (a null
// member of the desktop leaves the firmware's default). The members of overrides that are set
// win over all of them (fixtures keep their own trace; a re-install keeps what is installed).
void Install_desktop_services(const Shell_desktop& desktop, const struct Shell_services* overrides);
// Puts the desktop table's six drawing calls (gdi_*) into a service table, replacing what it held;
// fixtures and benchmarks that draw through the windows' back end install the result.
void Use_desktop_drawing(const Shell_desktop& desktop, struct Shell_services* services);
const Shell_desktop& Desktop();

// The trace: the file (when "PcPrintfFile" is on) and the session window (when it is in use,
// "PcPrintfScrn" is on and it is not full). Returns the formatted length.
int Shell_vprintf(const char* fmt, va_list ap);
// The log file of the current mode: "sim38.out" (controller) or "win38.out" (gateway).
const char* Log_file_name();

// Copies text into out (size bytes) turning every line feed that does not follow a carriage
// return into carriage return plus line feed; cut at a whole character when it does not fit.
// Returns the length written.
size_t Crlf_text(const char* text, char* out, size_t size);

// The caption and body of a box: "@caption\nbody", else the caption of the owner's kind
// (phrase 751 without owner, szSesDesc for the session window or its edits, szLcdDesc else).
// Both outputs are cut to their sizes.
void Message_caption(void* owner, const char* text, char* caption, size_t caption_size,
                     char* body, size_t body_size);
// The box of a formatted text (what ShowMessage reaches).
int Show_message_text(void* owner, unsigned type, const char* text);

// The session window's command line.
void Session_print_text(const char* text);
// Copies the command line's first line (at most 150 characters) into session_command_line.
const char* GetSessionCommandLine();

// Formats at most 2000 characters and sets them as the window's text; the LCD window's text is
// converted from the LCD character set (at most 40 characters).
void SetWindowTextF(void* window, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Monitor level menu commands of the session window: 3480 level 50, 3481 100, 3482 500,
// 3483 0; only while the session window is in use; other commands do nothing.
inline constexpr int CMD_MON_ERRORS = 3480, CMD_MON_MOST = 3481, CMD_MON_ALL = 3482, CMD_MON_OFF = 3483;
void SelectMonitorLevel(int command);

// Session window command "Clear All Text".
inline constexpr int CMD_SESSION_CLEAR_ALL = 3474;

// The texts of the Pixel Info and Color Info commands, each line led by prefix. The text
// stays valid until the next call of the same function.
const char* PixelInfo(const char* prefix);
const char* ColorInfo(const char* prefix);
