// The session window's logic without a window system: the command history, the keys of its
// two edits, the command line's run, the command under the caret of the output area, the
// 32767-character limit of the output area and the menu commands that need no window (monitor
// switches, display styles, the trace reports, the close settings). The menus themselves are
// built from phrases by win/qt/phrase_menus.h.
//
// The window (win/qt/session_window.h) holds the texts and the focus; it asks this module what
// a key means, what part of its text a run takes and how much of a trace text still fits, and
// runs the commands through the console interpreter. Texts are bytes, one character each, line
// ends are single line feeds. Access codes and passwords never reach the window in the clear:
// every text the window shows comes through PcPrintf from traces that mask them, and a command
// line that sets one is echoed and kept in the history masked (Session_mask_command).
#pragma once

#include <cstddef>

// Control ids of the two edits.
inline constexpr int SESSION_OUTPUT_ID = 104;
inline constexpr int SESSION_COMMAND_ID = 105;
// The output area's text limit, the run buffer of a command taken from it, the command line's
// first line that runs.
inline constexpr int SESSION_TEXT_LIMIT = 32767;
inline constexpr int SESSION_RUN_BUFFER = 10000;
inline constexpr int SESSION_LINE_MAX = 150;
// Layout: the output area starts below the top strip; the command line sits inside it.
inline constexpr int SESSION_STRIP_HEIGHT = 27;
inline constexpr int SESSION_COMMAND_X = 4, SESSION_COMMAND_Y = 4, SESSION_COMMAND_HEIGHT = 18;

// The command history: 10 entries of at most 150 characters, a write index (the entry the next
// new command replaces) and a browse index (the entry the arrow keys showed last), both cyclic.
inline constexpr int SESSION_HISTORY_COUNT = 10;
inline constexpr int SESSION_HISTORY_SIZE = 151;
struct session_history_rec {
    char entry[SESSION_HISTORY_COUNT][SESSION_HISTORY_SIZE];
    int write_index;
    int browse_index;
};
extern session_history_rec session_history;

// Fills the history with its initial contents ("", "CLS", "VARS", "TEST", "BROWSEPARAM",
// "DBMEM", "CMDBUF", "GETTIME", "GETSECONDS", "HELP"); both indexes 0.
void Session_history_reset();
// Up: the browse index back by one (0 to 9); Down: forward (9 to 0). Returns the entry shown.
const char* Session_history_up();
const char* Session_history_down();
// After a command line succeeded: unless the text is already an entry (letter case ignored)
// it replaces the entry at the write index, which advances. Returns true when it was added.
bool Session_history_remember(const char* command);
// The console command CMDBUF: "Command Buffer\n\n", then per entry 1 to 10 "  %02d:%s\n", the
// entry at the write index as " >%02d:%s\n".
void PrintCommandBuffer();

// Key codes the window hands over (the platform's virtual-key and character codes).
inline constexpr int SESSION_VK_TAB = 9, SESSION_VK_RETURN = 13, SESSION_VK_ESCAPE = 27, SESSION_VK_UP = 38,
              SESSION_VK_DOWN = 40;

// What the window does with a key of one of its edits.
enum class Session_key_action {
    pass,                // the edit's own handling
    drop,                // swallowed
    focus_output,        // focus to the output area
    focus_lcd,           // focus to the LCD window
    run_command_line,    // run the command line's first line (the text stays)
    clear_command_line,  // empty the command line
    show_history,        // show Session_history_current() in the command line
    clear_caret_line,    // delete the text of the caret's line (the line stays)
    run_bottom,          // menu command 3477
    run_here,            // menu command 3478
};
// Each records the key in session_key (the console's Escape poll reads it).
Session_key_action Session_command_key_down(int vk);
Session_key_action Session_command_char(int ch);
Session_key_action Session_output_key_down(int vk);
// line_has_text: the caret's line holds any character; shift: Shift is down.
Session_key_action Session_output_char(int ch, bool shift, bool line_has_text);
// The entry the arrow keys showed last.
const char* Session_history_current();

// Runs the command line's text (its first line, at most 150 characters): writes "\n>%s\n",
// runs it with the command line as the window of the run, remembers it in the history when it
// succeeded and writes "Unknown command\n" when it failed. Returns the run's result.
bool Session_run_command_line(const char* text);

// The command under the caret of the output area (text of length characters, selection
// [sel_start, sel_end)): without a selection the whole line holding sel_start; with one, from
// sel_start to sel_end, lines joined by line feeds. A line feed is appended.
struct session_caret_run {
    char command[SESSION_RUN_BUFFER];
    int command_length;
    int last_line_end;  // where the command's last line ends in text (its line feed or the end)
};
// Returns false when the command with its line feed reaches SESSION_RUN_BUFFER characters (or
// the selection lies outside the text); the caller then shows Session_too_large().
bool Session_caret_command(const char* text, int length, int sel_start, int sel_end, session_caret_run* out);
// The error of a command too large: box "Input Command(s) are Too Large" owned by the session
// window, and the same after "ERROR: " in the trace.
void Session_too_large();
// Whether a line end must follow text (its last line is not empty) before the output starts.
bool Session_needs_line_end(const char* text, int length);
// Runs a command taken from the output area, the output area as the window of the run.
bool Session_run_text(char* command);

// How many of count characters an insert may add to the output area that holds length
// characters, selected of them replaced by the insert. When fewer than count fit, the area
// reports that it is full: session_text_full is set (PcPrintf then skips the window).
int Session_insert_room(int length, int selected, int count);
// Clear All Text / Delete Text Cursor-To-End were done: the area has room again.
void Session_text_cleared();

// Menu commands.
enum : int {
    CMD_SESSION_CLOSE = 3438, CMD_RELOAD_PHRASES = 3469, CMD_LOAD_UPDATES = 3470, CMD_MERGE_PHRASES = 3471,
    CMD_SAVE_UPDATES = 3472, CMD_LOAD_WEXO = 3473, CMD_SESSION_DELETE_TO_END = 3475,
    CMD_RUN_BOTTOM = 3477, CMD_RUN_HERE = 3478, CMD_MON_READS = 3484, CMD_PCPRINTF_FILE = 3491,
    CMD_WIN_STANDARD = 3493, CMD_WIN_640 = 3494, CMD_WIN_320 = 3495, CMD_AMX_640 = 3496,
    CMD_AMX_320_COLOR = 3497, CMD_AMX_320_MONO = 3498, CMD_COLOR_INFO = 3499, CMD_PIXEL_INFO = 3500,
};
// The settings record (Ini_setting_id) a switch item 3484 to 3491 toggles; -1 for others.
int Session_switch_setting(int command);
// The commands that need no window: the switches (toggled, written, true returned), the
// monitor levels (SelectMonitorLevel), the colour and pixel reports (written to the trace).
// Returns false for any other command.
bool Session_menu_command(int command);
// The display style of 3493 to 3498 (0 drawn in the window, 4, 2, 1 device styles), -1 else.
int Session_style_of_command(int command);
// 3493 to 3498: stores the style in "LCDstyle", rebuilds the size table, takes the size entry
// of the command (3493 the one nearest to the wanted size, 3494 the 640 x 480 entry, 3495 the
// 320 x 240 entry, device styles the large entry), updates the Window menu's check marks,
// focuses the LCD window and redraws the screen. False for other commands.
bool Session_style_command(int command);

// "&Close" and the close box: "SessionWin" = 0 and "SessionMenu" = 1 in "Win 38".
void Session_close_settings();
// Stores the window's place in the session position keys of the current mode.
void Session_store_place(int x, int y, int w, int h);
void Session_store_origin(int x, int y);

// A command line shown or kept: a command that sets an access code or password has its value
// words replaced by "****" (out: size bytes). Returns out.
char* Session_mask_command(const char* command, char* out, size_t size);
