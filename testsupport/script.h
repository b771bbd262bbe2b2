// Test scripts: a text file of steps, one a line, run in order against the running system.
//
// Steps: `key NAME` (a keypad key by name, or a single printable character), `text CHARS`
// (each character as its key), `click ROW COL` (a left click on that LCD cell), `command LINE`
// (a console line), `advance SECONDS` (of the loop's clock, up to three decimals), `answer
// BUTTON [| FIELD ...]` (the answer the next message box or dialog of the shell takes, with the
// texts of its fields), `dump lcd FILE`
// (.txt: the text grid, .png: the device image, written inside the data folder), `expect lcd
// ROW TEXT` (row ROW of the LCD must contain TEXT; a TEXT in double quotes keeps its blanks),
// `exit` (the user ends the program as with File > Exit: the exit warning and the save it offers take
// the scripted answers; the script stops when the program ends and goes on when it was cancelled),
// `quit` (the run ends without asking), `menu ID` (the LCD window's command ID, a phrase number
// such as 3456 Large Window, as choosing its menu item does), `dump window FILE.png` (the LCD
// window's client area as the display shows it), `expect window` (that client area equals the
// firmware's device image pixel for pixel), `dump map FILE.png` (the defrost map window's client
// area; the map must be open), `drag BORDER DX DY` (the left button down on the LCD window's
// sizing border BORDER: left, right, top, bottom, top-left, top-right, bottom-left or
// bottom-right; the pointer moved by DX, DY pixels, -5000 to 5000; the button up), `expect client
// W H` (the LCD window's client area is W x H pixels), `expect kept CORNER` (the window's outer
// corner CORNER, such as bottom-right, is where it was when the last drag began).
//
// Steps by name, so that a walk does not count keys or parameter numbers:
// `set NAME[i][j] = VALUE` (the catalogue parameter NAME at those indexes, through the console's
// PUTVAL, or PUTFVAL for a value with a decimal point, or PUTS for a value in double quotes; an
// index may be a number or a word the console takes, such as "BPINDEX 200"), `show SCREEN` (the
// screen by "GG-NNNN", by its name in the screen number table "PACK_GRID_CONFIG", or by
// "SCN_PACK_GRID_CONFIG": opened as a line's link opens it, the shown screen pushed on the
// history), `select "TEXT"` (moves the cursor with the Down key, and when it stops there with
// the Up key, until the cells of the cursor's line hold TEXT; the keys are those a user would
// press), `select row ROW [COL]` (the same, until the cursor's line stands on that row and, when
// given, covers that column: for a line whose cells hold only a value). Blank lines and lines starting
// with '#' are skipped. A script is parsed whole before it runs: any bad line refuses it with
// an error naming the line. After each step the loop serves whatever became due, so the tasks
// have answered the step before the next one starts.
//
// With windows (Set_script_window) `key` and `text` press the PC keys that give those codes in
// the LCD window, so they take the window's own key path and its translation; a code no PC key
// gives (the click codes) is posted as headless. `menu` triggers the window's menu action and
// fails when its menus do not carry the id. Headless, `key`, `text` and `click` post the codes
// to the user-interface task, `menu` runs the shell's command table (Set_script_shell), and
// the window steps fail with an error.
//
// The runner knows the firmware and the loop only: what it needs of the shell (the command
// table, the user's end of the program) and of the windows it asks of hook tables the program
// plugs in, so that firmware fixtures run the same steps without linking the shell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testsupport/lcd_image.h"

enum class Script_op { key, text, click, command, advance, answer, dump_lcd, expect_lcd, exit, quit,
                       menu, dump_window, expect_window, dump_map, set_param, show, select, drag,
                       expect_client, expect_kept };

struct Script_step {
    Script_op op = Script_op::quit;
    int line = 0;           // line number in the script, from 1
    int key = 0;            // key: the keypad code; menu: the command id; show: the screen id;
                            // drag: the border, expect kept: the corner (Script_border_code)
    int row = 0, col = 0;   // click: the cell; expect lcd: row; select row: the cell (-1 none);
                            // drag: the pointer's move DX, DY; expect client: the size W, H
    uint32_t ms = 0;        // advance: milliseconds
    std::string text;       // text, command, answer, dump lcd (the file), expect lcd and select (the
                            // text); set: the console line it runs
};

// The keypad code of a key name (case ignored: "Enter", "F1", "Shift+Home", "PgDn", ...) or of
// a single printable character ("5", "a"); -1 for anything else.
int Script_key_code(std::string_view name);

// The code of a sizing border's name (case ignored), as the window hooks take it: 1 left, 2
// right, 3 top, 4 top-left, 5 top-right, 6 bottom, 7 bottom-left, 8 bottom-right; -1 for
// anything else.
int Script_border_code(std::string_view name);

// Parses one line. Returns false with a message for a bad step; *is_step is false for a blank
// or comment line (and the step is then left alone).
bool Parse_script_line(std::string_view line, int line_no, Script_step* step, bool* is_step,
                       std::string* error);

// Parses a whole script; false with every bad line's message (one a line) in error.
bool Parse_script(std::string_view text, std::vector<Script_step>* steps, std::string* error);

// The screen id of "GG-NNNN", of a name of the screen number table ("PACK_GRID_CONFIG") or of
// "SCN_" and either; 0 for anything else.
int Script_screen_id(std::string_view name);

// The console line that sets a parameter by name: "NAME[i][j] = VALUE" becomes "PUTVAL PNUM i j
// = VALUE" (PUTFVAL for a value with a decimal point, PUTS for one in double quotes, without
// them). False with the reason for an unknown name, a malformed index or a missing value.
bool Script_set_line(std::string_view text, std::string* line, std::string* error);

// True for a dump file name that stays inside the data folder: relative, no ".." component,
// no drive, no control character, and ending in .txt or .png.
bool Script_dump_path_ok(std::string_view path);

// Runs the steps against the running system. Returns 0 when every step passed, 1 when an
// expect failed, a step could not be carried out or a dialog loop ended the run (each logged
// with "ERROR: "), or the loop's quit code when a termination request ended the run first.
int Run_script_steps(const std::vector<Script_step>& steps);

// Parses and runs script text (fixtures); 1 with the parse errors logged when it is bad.
int Run_script_text(std::string_view text);

// Reads, parses and runs a script file; 1 when it cannot be read or is bad.
int Run_script_file(const std::string& path);

// For the shell's message boxes and dialogs: the index of the button that answers the box
// named title among count buttons. The oldest answer scripted by `answer` steps and not yet
// taken is used up; without one Cancel (or the only button, else the first) is taken and logged. A
// scripted answer that names none of the buttons, or the same box answered three times in a
// row without a script, ends the run with an error. Returns 0 for count < 1.
// Outside a test script's run (Set_script_answers(false)) the box takes that same default
// answer, says so on the terminal, and the session goes on: nothing counts repeats.
int Script_dialog_answer(const char* title, const char* const* buttons, int count);

// Whether a test script answers the shell's boxes (true by default, as in test fixtures); the
// program clears it for a session without a script.
void Set_script_answers(bool scripted);

// Text field index (from 0) of the answer the last box took, given in the `answer` step as
// "BUTTON | field | field ..."; false when the answer gave no such field.
bool Script_dialog_field(int index, std::string* out);

// What the steps need of the LCD window in the windowed program. Every member may be null.
struct Script_window {
    // Presses, through the window's key path, the PC key that gives keypad code `code`; false
    // when no PC key gives it.
    bool (*key)(int code);
    // Types one printable character through the window's key path.
    bool (*type_char)(char ch);
    // Triggers the window's menu action of a command id; false when its menus carry none.
    bool (*menu)(int command);
    // The client area as the display shows it now; false when it cannot be grabbed.
    bool (*grab_client)(lcd_image::rgb_image* out);
    // The defrost map window's client area; false when the map is not open.
    bool (*grab_map)(lcd_image::rgb_image* out);
    // Drags the window's sizing border (a Script_border_code) with the left button: down on
    // it, the pointer moved by dx, dy, up. False when the window is not shown.
    bool (*drag)(int border, int dx, int dy);
    // The window's outer rectangle and its client area's size as the window system has them
    // once it has carried out what was asked of it. False when the window is not shown.
    bool (*place)(int* x, int* y, int* width, int* height, int* client_width, int* client_height);
};
// Plugs the window in (a copy is kept); null unplugs it (headless).
void Set_script_window(const Script_window* window);

// What the steps need of the shell (headless and windowed alike). Every member may be null.
struct Script_shell {
    // Runs the LCD window's command of that id without a window (the `menu` step headless);
    // false when the id is no command.
    bool (*menu)(int command);
    // The user's end of the program (the `exit` step): true when the program ends, false when
    // the user chose to keep it running.
    bool (*exit)();
    // True when the last `menu` command was known but could not run in this program (its
    // window, dialog or size is missing); may be null.
    bool (*command_unavailable)();
};
// Plugs the shell in (a copy is kept); null unplugs it: `menu` and `exit` then fail with an error.
void Set_script_shell(const Script_shell* shell);

// Compares a grab of the client area with the device image: each device pixel must be shown
// as an n x n square of equal window pixels, n the whole factor of the two widths (the heights
// must agree with it). True when they match; otherwise false with what differs in detail
// (the sizes, or the first differing window pixel with both colours).
bool Window_matches_device(const lcd_image::rgb_image& window, const lcd_image::rgb_image& device,
                           std::string* detail);

// Clears the pending answer, the unanswered-box streak and the failure mark (a fresh run).
void Reset_script_state();
