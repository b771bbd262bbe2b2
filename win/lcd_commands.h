// The LCD window's logic without Qt: the command table of its menu bar and system menu, the
// Simulator task toggles, "Make it so!", the window title, and the arithmetic of the grid
// scroll bar.
//
// The window turns a chosen menu item into Lcd_command; what needs a window (sizes, dialogs,
// other windows) is asked of the Lcd_command_host table that the window installs, and a
// member left null means that window does not exist yet (the command then does nothing but
// trace why). Console commands run through Session_command exactly as if typed.
#pragma once

#include <cstdint>

// Command ids (phrase numbers) of the LCD window's menus.
enum : int {
    LCMD_SESSION = 3439,
    LCMD_LOAD_DATABASE = 3443,
    LCMD_LOAD_FILES = 3444,
    LCMD_SAVE_DATABASE = 3445,
    LCMD_PRINT_SCREEN = 3446,
    LCMD_PRINT_POINTS = 3447,
    LCMD_PRINT_SETUP = 3448,
    LCMD_PAGE_SETUP = 3449,
    LCMD_EXIT = 3450,
    LCMD_FONT = 3452,
    LCMD_OPTIONS = 3453,
    LCMD_SMALL_WINDOW = 3455,
    LCMD_LARGE_WINDOW = 3456,
    LCMD_DEFROST_MAP = 3457,
    LCMD_HVAC_TASK = 3459,
    LCMD_LIGHTING_TASK = 3460,
    LCMD_MISC_TASK = 3461,
    LCMD_REFRIG_TASK = 3462,
    LCMD_RO_BOARD = 3463,
    LCMD_SI_BOARD = 3464,
    LCMD_OI_BOARD = 3465,
    LCMD_CASE_SIM = 3466,
    LCMD_MAKE_IT_SO = 3468,
    LCMD_SYS_MAXIMIZE = 61488,
};

// The grid scroll bar's control id.
inline constexpr int GRID_SCROLL_BAR_ID = 77;

// What the commands ask of the windows. Every member may be null.
struct Lcd_command_host {
    // Sizes the LCD window to a size-table entry (-2 small, -3 large) and redraws it.
    void (*set_size)(int which);
    // Redraws the LCD screen (RedrawLcdScreen).
    void (*redraw)();
    // Sets an item's check mark in the LCD window's menus.
    void (*check_item)(int command, bool checked);
    // Opens or closes the session window.
    void (*toggle_session)();
    // Save Database dialog over the LCD window.
    void (*save_database_dialog)();
    // Gateway load commands.
    void (*load_database_wizard)();
    void (*choose_load_files)();
    // Printing: what 0 the screen, 1 the points.
    void (*print_with_dialog)(int what);
    void (*print_setup)();
    void (*page_setup)();
    void (*choose_font)();
    void (*options_dialog)();
    // Toggles a simulator or map window by its command id; answers whether it exists now.
    bool (*toggle_window)(int command);
    // Enables or greys an item of the LCD window's menus.
    void (*enable_item)(int command, bool enabled);
};
void Set_lcd_command_host(const Lcd_command_host& host);
const Lcd_command_host& Lcd_host();
// The save dialog of the database: the window's own when it installed one, else the headless one
// (answered by the test script).
void Run_save_database_dialog();

// Size-table choices of Lcd_command_host::set_size.
inline constexpr int LCD_SIZE_SMALL = -2, LCD_SIZE_LARGE = -3;

// Runs one command of the LCD window. Returns true when the id is one of the table (handled),
// false for ids that get default processing (popups, 3440, other system commands, and the
// controller-only ids in gateway mode).
bool Lcd_command(int id);
// True when the last Lcd_command asked for a window, dialog or size that this program does not
// have (headless); the command traced why and did nothing else.
bool Lcd_command_unavailable();

// The four Simulator task toggles (HVAC, lighting, misc, refrigeration), off at start.
bool Lcd_task_toggle(int command);
void Reset_lcd_task_toggles();

// Sets szLcdDesc and the LCD window's title from the store and controller names when the
// database may be read (BuildWindowTitle).
void Build_lcd_window_title();

// Grid scroll bar codes (the platform's SB_ numbers).
enum : int {
    SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8,
};
// The scroll of one scroll-bar message: direction (1 up, 3 down, 0 none), rows and the bar's
// new position.
struct grid_scroll_step {
    int direction;
    int rows;
    int position;
};
// The arithmetic alone: from the bar's position, the code, the thumb's new position (thumb
// codes), the grid's visible and total rows. Returns false for codes that end the message.
bool Grid_scroll_arith(int position, int code, int thumb, int visible, int total,
                       grid_scroll_step* out);
// The whole scroll message: closes an open dialog screen (keypad code 16 to the user
// interface), scrolls the current grid, sets refresh mode 3 and redraws. Returns the bar's new
// position, or -1 when the message ended without a scroll (no grid, end of scroll).
int Lcd_grid_scroll(int position, int code, int thumb);

// Answers the close request of the LCD window: while networked controllers are being
// initialised (octl_init_flag 253) the "Initialization Warning" question first (No keeps the
// program running), then ExitShell. Returns true when the program is ending.
bool Lcd_close_request();
