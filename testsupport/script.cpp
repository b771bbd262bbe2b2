// The test-script runner: the parser turns lines into steps (every fault named with its line),
// the runner feeds them to the user-interface task as keypad keys and clicks, moves the loop's
// clock and checks the LCD frame. See script.h.
#include "testsupport/script.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>

#include "Database/pdef.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/lcd_refresh.h"
#include "Mmi/painter.h"
#include "Mmi/screen_numbers.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "diag/console.h"
#include "diag/param_commands.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/task.h"
#include "kernel/text_utils.h"
#include "platform/loop.h"
#include "testsupport/lcd_image.h"

namespace {

constexpr int SETTLE_ROUNDS_MAX = 10000;          // a step whose events never stop is cut off
// Counts boxes with the same title that took their default answer one after another; the third one
// fails the run, which breaks a box that keeps coming back after its default answer.
constexpr int UNANSWERED_REPEAT_MAX = 3;
constexpr int SELECT_KEYS_MAX = 64;               // Down or Up presses one select may take
// These repeat the codes of Left, Up, Right and Down in key_names, for the select step, which
// presses keys without going through a name. The two places must agree.
constexpr int KEY_LEFT = 22, KEY_UP = 23, KEY_RIGHT = 24, KEY_DOWN = 25;

// A script's key name, matched without regard to case, and the code Post_key sends for it.
// Post_key casts to one byte when it posts directly, so a code has to stay within 0 to 255.
struct key_name {
    const char* name;
    int code;
};

// A Shift name carries the plain key's code plus 128: F1 is 1 and Shift+F1 is 129, Left is 22 and
// Shift+Left is 150. F5 to F8 are second names for Shift+F1 to Shift+F4. The table leaves out 32
// to 126, because there Script_key_code gives a printable character its own code.
const key_name key_names[] = {
    {"F1", 1},          {"F2", 2},           {"F3", 3},           {"F4", 4},
    {"F9", 9},          {"F11", 11},         {"F12", 12},         {"Prev", 13},
    {"Next", 14},       {"Home", 15},        {"Esc", 16},         {"PgUp", 17},
    {"PgDn", 18},       {"+/-", 20},         {"Enter", 21},       {"Left", 22},
    {"Up", 23},         {"Right", 24},       {"Down", 25},        {"Backspace", 26},
    {"Click", 30},      {"RightClick", 31},  {"Shift", 127},      {"Shift+F1", 129},
    {"Shift+F2", 130},  {"Shift+F3", 131},   {"Shift+F4", 132},   {"F5", 129},
    {"F6", 130},        {"F7", 131},         {"F8", 132},         {"Shift+Home", 143},
    {"Shift+Left", 150}, {"Shift+Right", 152}, {"Shift+Click", 158}, {"Shift+RightClick", 159},
    {"Cut", 161},       {"Copy", 162},       {"Paste", 163},      {"Delete", 176},
    {"Insert", 177},
};

// Run state shared with the dialog answers.
struct script_state {
    // One answer step, already split at its bars: the button to press and what to put in the
    // dialog's fields.
    struct answer_rec {
        std::string button;
        std::vector<std::string> fields;  // texts of the dialog's fields, in order
    };
    std::deque<answer_rec> answers;        // scripted answers not yet taken, oldest first
    // Replaced at each box and empty when that box found no scripted answer, so texts meant for
    // one dialog do not reach the next.
    std::vector<std::string> taken_fields;  // the fields of the answer the last box took
    // Title of the last box that took its default answer. Together with the count it detects the
    // same box returning; a scripted answer clears both.
    std::string unanswered_title;
    int unanswered_count = 0;
    // Set by Script_dialog_answer, which has to return a button index and so cannot report failure
    // itself. Run_script_steps looks at it after each step.
    bool failed = false;
    bool dragged = false;                   // a drag ran; drag_from holds where the window was
    int drag_from[4] = {};                  // x, y, width, height when the last drag began
};
// One instance for the process. Run_script_steps replaces it with a fresh one at its start, so
// answers, drags and failures do not carry over from one run to the next.
script_state state;

// False in a session without a test script: boxes take their default answer and nothing ends
// the run. Kept apart from the run state, which every run resets.
bool script_answers = true;

// The LCD window of the windowed program; all members null headless. Kept apart from the run
// state, which every run resets.
Script_window window_hooks{};
// Commands of the program around the LCD, also kept across runs. Its menu is used when the window
// offers none, and its exit carries out the exit step. Each member may be null and is tested
// before it is called.
Script_shell shell_hooks{};

// A failing step's message: in the trace, and with windows also on the terminal, where the
// trace does not go (it goes to the session window or the trace file, if anywhere).
// A failed step's message. What it quotes (the script's texts, the LCD's rows) is UTF-8, while
// the program's log takes the LCD character set and converts it to UTF-8 on its way out: the
// message is turned into that character set first, so that "Español" reaches the terminal as
// it stands instead of twice converted.
__attribute__((format(printf, 1, 2))) void Script_error(const char* fmt, ...)
{
    // The text is formatted once as UTF-8 and cut at 4095 bytes. The log gets the converted copy,
    // shortened to the length the conversion returns, while stderr gets the UTF-8 bytes unchanged.
    va_list ap;
    va_start(ap, fmt);
    char utf8[4096];
    std::vsnprintf(utf8, sizeof utf8, fmt, ap);
    va_end(ap);
    std::string lcd(utf8);
    lcd.resize(size_t(Utf8_to_lcd_in_place(lcd.data(), int(lcd.size()), int(lcd.size()))));
    PcPrintf("%s", lcd.c_str());
    // Either hook counts as a sign that a window is attached; without both, the message goes to
    // the log alone.
    if (window_hooks.grab_client || window_hooks.menu) {
        std::fputs("win38: ", stderr);
        std::fputs(utf8, stderr);
    }
}

// A border's code is its index here plus one, so left is 1 and bottom-right is 8. The order must
// not change: Corner_point and the parser's check for expect kept use the corner codes 4, 5, 7 and
// 8 as plain numbers.
const char* const border_names[] = {"left", "right", "top", "top-left", "top-right",
                                    "bottom", "bottom-left", "bottom-right"};
constexpr int DRAG_MOVE_MAX = 5000;  // pixels a drag may move the pointer either way

// The name of the grab written when a window comparison fails.
constexpr const char* WINDOW_ACTUAL_FILE = "window_actual.png";

// The cast to unsigned char is needed because std::tolower has undefined behaviour for a negative
// char.
bool Same_text_nocase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool Is_blank(char c) { return c == ' ' || c == '\t'; }

// Returns a view into the caller's characters, not a copy, so it must not outlive them. A text of
// blanks alone becomes empty.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (Is_blank(s.front()) || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (Is_blank(s.back()) || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// Splits off the first word; rest keeps its inner blanks, leading blanks removed.
std::string_view First_word(std::string_view s, std::string_view* rest)
{
    // Leading blanks are not skipped: a text that starts with one yields an empty word, which is
    // why callers trim where that can happen. Trailing blanks stay in rest, and the text and
    // expect lcd steps depend on that.
    size_t i = 0;
    while (i < s.size() && !Is_blank(s[i])) ++i;
    std::string_view word = s.substr(0, i);
    s.remove_prefix(i);
    while (!s.empty() && Is_blank(s.front())) s.remove_prefix(1);
    *rest = s;
    return word;
}

// A decimal integer of up to nine digits, nothing else.
bool Parse_count(std::string_view s, int* out)
{
    // Nine digits give at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow. Signs and blanks are refused, and out is written only on success.
    if (s.empty() || s.size() > 9) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

// A decimal integer with an optional sign, at most limit either way.
bool Parse_signed(std::string_view s, int limit, int* out)
{
    // One sign is taken off and Parse_count must accept the remainder: "-40" gives -40 and "+40"
    // gives 40, but "+-40" fails because Parse_count knows no sign. The limit is compared with the
    // magnitude, so it holds on both sides of zero.
    const bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    int v = 0;
    if (!Parse_count(s, &v) || v > limit) return false;
    *out = negative ? -v : v;
    return true;
}

// Accepts ASCII 32 to 126, so a tab and each byte of a multi-byte UTF-8 character are refused. An
// empty text passes; callers that need content check for that themselves.
bool Printable(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) return false;
    return true;
}

// The result is always false, so that the parser can report a fault and leave in one return
// statement.
bool Fail(std::string* error, int line_no, const std::string& what)
{
    *error = "script line " + std::to_string(line_no) + ": " + what;
    return false;
}

bool Ends_with_nocase(std::string_view s, std::string_view tail)
{
    // The text must be longer than the tail, so a bare ".png" does not count as a file with that
    // extension.
    return s.size() > tail.size() && Same_text_nocase(s.substr(s.size() - tail.size()), tail);
}

// Lets every task and timer that the step made due run before the next step.
void Settle()
{
    // Running a task can make events due and pumping events can queue tasks, so the two alternate
    // until a pump returns 0. A quit request ends the loop too, which lets the run stop in the
    // middle of a step.
    for (int round = 0; round < SETTLE_ROUNDS_MAX && !platform::Quit_requested(); ++round) {
        Run_queued_tasks();
        if (platform::Pump_pending() == 0) break;
    }
}

// Goes through the window's own key handling when that hook accepts the code, and otherwise posts
// straight to the user-interface task. It settles before returning, so callers may read the cursor
// and the LCD right after it.
void Post_key(int key)
{
    // The window's key path when there is a PC key for the code; the click codes have none.
    if (!window_hooks.key || !window_hooks.key(key)) Post_to_mmi(static_cast<uint8_t>(key));
    Settle();
}

void Type_char(char c)
{
    // A character the window's character hook does not take falls back to Post_key, which may
    // still hand it to the window as a key before posting it directly.
    if (window_hooks.type_char && window_hooks.type_char(c)) Settle();
    else Post_key(static_cast<unsigned char>(c));
}

bool Run_menu(const Script_step& s)
{
    // With a window menu present its verdict is final; the shell's menu is not tried after a
    // refusal. Without either hook the result is false and the step fails as an unknown command.
    const bool ok = window_hooks.menu ? window_hooks.menu(s.key) : shell_hooks.menu && shell_hooks.menu(s.key);
    Settle();
    if (!ok) {
        Script_error("ERROR: script line %d: %d is no command of the LCD window%s\n", s.line, s.key,
                     window_hooks.menu ? "'s menus" : "");
        return false;
    }
    // A known command can still turn out to have nothing to work on. This is asked after Settle,
    // when the command's queued work has had its turn.
    if (shell_hooks.command_unavailable && shell_hooks.command_unavailable()) {
        Script_error("ERROR: script line %d: command %d cannot run in this program (%s)\n", s.line, s.key,
                     window_hooks.menu ? "its window is missing" : "headless: it needs the LCD window");
        return false;
    }
    return true;
}

// Separates a run without a window from a window whose grab failed, so that the message tells
// which. The image in grab is for use only when the result is true.
bool Grab_window(const Script_step& s, lcd_image::rgb_image* grab)
{
    if (!window_hooks.grab_client) {
        Script_error("ERROR: script line %d: there is no LCD window to look at (headless run)\n", s.line);
        return false;
    }
    if (!window_hooks.grab_client(grab)) {
        Script_error("ERROR: script line %d: the LCD window's client area cannot be grabbed\n", s.line);
        return false;
    }
    return true;
}

bool Dump_window(const Script_step& s)
{
    lcd_image::rgb_image grab;
    if (!Grab_window(s, &grab)) return false;
    if (!lcd_image::Write_file(s.text, lcd_image::Encode_png(grab))) {
        Script_error("ERROR: script line %d: cannot write \"%s\"\n", s.line, s.text.c_str());
        return false;
    }
    return true;
}

bool Dump_map(const Script_step& s)
{
    lcd_image::rgb_image grab;
    // A missing hook and a failed grab share one message, since either way there is no map picture
    // to write.
    if (!window_hooks.grab_map || !window_hooks.grab_map(&grab)) {
        Script_error("ERROR: script line %d: there is no defrost map window to look at\n", s.line);
        return false;
    }
    if (!lcd_image::Write_file(s.text, lcd_image::Encode_png(grab))) {
        Script_error("ERROR: script line %d: cannot write \"%s\"\n", s.line, s.text.c_str());
        return false;
    }
    return true;
}

// The window's place and client size, or false with the step's error.
bool Window_place(const Script_step& s, int place[6])
{
    // place receives x, y, width and height of the window, then width and height of its client
    // area. Drag_border and Expect_kept use the first four, Expect_client the last two.
    if (!window_hooks.place) {
        Script_error("ERROR: script line %d: there is no LCD window to look at (headless run)\n", s.line);
        return false;
    }
    if (!window_hooks.place(&place[0], &place[1], &place[2], &place[3], &place[4], &place[5])) {
        Script_error("ERROR: script line %d: the LCD window is not shown\n", s.line);
        return false;
    }
    return true;
}

bool Drag_border(const Script_step& s)
{
    // The place is read before the drag but stored only after the drag succeeded, so drag_from
    // always describes where a completed drag began. For this step s.row holds the horizontal move
    // and s.col the vertical one.
    int place[6];
    if (!Window_place(s, place)) return false;
    if (!window_hooks.drag || !window_hooks.drag(s.key, s.row, s.col)) {
        Script_error("ERROR: script line %d: the LCD window's %s border cannot be dragged\n", s.line,
                     border_names[s.key - 1]);
        return false;
    }
    Settle();
    std::copy(place, place + 4, state.drag_from);
    state.dragged = true;
    return true;
}

bool Expect_client(const Script_step& s)
{
    int place[6];
    if (!Window_place(s, place)) return false;
    // The parser put the expected width in s.row and the height in s.col. The match is exact, to
    // the pixel.
    if (place[4] == s.row && place[5] == s.col) return true;
    Script_error("ERROR: script line %d: the LCD window's client area is %d x %d, expected %d x %d\n", s.line,
                 place[4], place[5], s.row, s.col);
    return false;
}

// The corner's point of a rectangle x, y, width, height.
void Corner_point(const int rect[4], int corner, int* x, int* y)
{
    // For the rectangle 100, 50, 640, 480 the top-left corner (4) is 100,50, the top-right (5) is
    // 740,50, the bottom-left (7) is 100,530 and the bottom-right (8) is 740,530.
    const bool right = corner == 5 || corner == 8, bottom = corner == 7 || corner == 8;
    *x = right ? rect[0] + rect[2] : rect[0];
    *y = bottom ? rect[1] + rect[3] : rect[1];
}

bool Expect_kept(const Script_step& s)
{
    if (!state.dragged) {
        Script_error("ERROR: script line %d: expect kept needs a drag before it\n", s.line);
        return false;
    }
    // Compares one corner before the last drag with the same corner now. If a window at 100,50
    // sized 640 x 480 becomes 60,50 sized 680 x 480, its bottom-right corner is 740,530 both times
    // and counts as kept, while its top-left corner has moved.
    int place[6];
    if (!Window_place(s, place)) return false;
    int was_x, was_y, now_x, now_y;
    Corner_point(state.drag_from, s.key, &was_x, &was_y);
    Corner_point(place, s.key, &now_x, &now_y);
    if (was_x == now_x && was_y == now_y) return true;
    Script_error("ERROR: script line %d: the LCD window's %s corner moved from %d,%d to %d,%d\n", s.line,
                 border_names[s.key - 1], was_x, was_y, now_x, now_y);
    return false;
}

bool Expect_window(const Script_step& s)
{
    lcd_image::rgb_image grab;
    if (!Grab_window(s, &grab)) return false;
    Refresh_lcd();
    lcd_image::rgb_image device;
    if (!lcd_image::Device_image_rgb(lcd_output, device)) {
        Script_error("ERROR: script line %d: the LCD has no device image (desktop style)\n", s.line);
        return false;
    }
    std::string detail;
    if (Window_matches_device(grab, device, &detail)) return true;
    // The picture is written only on a mismatch, to help find the cause. Failing to write it
    // merely drops the hint from the message; the step fails either way.
    const bool kept = lcd_image::Write_file(WINDOW_ACTUAL_FILE, lcd_image::Encode_png(grab));
    Script_error("ERROR: script line %d: the LCD window differs from the device image: %s%s\n", s.line,
             detail.c_str(), kept ? " (the window's picture is in \"window_actual.png\")" : "");
    return false;
}

// Opens the screen as a line's link does: the shown one goes on the history.
bool Show_screen(const Script_step& s)
{
    // Checked before anything changes, so a screen without a record leaves the shown screen and
    // the history as they were.
    if (!Get_screen_rec(uint16_t(s.key))) {
        Script_error("ERROR: script line %d: no screen file describes screen %d (%s)\n", s.line, s.key,
                     s.text.c_str());
        return false;
    }
    Go_to_screen(uint16_t(s.key));
    Refresh_screen();
    Settle();
    return true;
}

// The cells of the line under the cursor, or false when the screen has no cursor.
bool Cursor_cells(std::string* cells)
{
    // A location at or past SCREEN_FIELD_MAX means there is no cursor. The test must come before
    // v_fld is indexed with it.
    if (current_location >= SCREEN_FIELD_MAX) return false;
    const screen_field& f = v_fld[current_location];
    const std::string row = lcd_image::Text_row(*cur_lcd_frame, f.row);
    // A field of width 0 stands for its whole row, so the full row is returned for matching.
    if (f.width == 0) {
        *cells = row;
        return true;
    }
    // The row is UTF-8, one character a cell: count cells, not bytes.
    size_t from = row.size(), to = row.size();
    int cell = 0;
    // Continuation bytes (10xxxxxx) are passed over, so cell goes up once a character. In "é12"
    // with column 1 and width 2, "1" starts at byte 2 and the end is found at byte 4, giving "12".
    // The loop runs one past the last byte so that a field ending at the row's edge finds its end.
    for (size_t i = 0; i <= row.size(); ++i) {
        if (i < row.size() && (static_cast<unsigned char>(row[i]) & 0xC0) == 0x80) continue;
        if (cell == f.column) from = i;
        if (cell == f.column + f.width) {
            to = i;
            break;
        }
        ++cell;
    }
    *cells = from < to ? row.substr(from, to - from) : std::string();
    return true;
}

// Where the cursor is: a press that changes none of these moved nothing.
struct cursor_place {
    // The page belongs to the place: scrolling can bring up another line while the location on the
    // screen stays the same.
    uint16_t screen;
    int32_t page;
    uint8_t location;
    bool operator==(const cursor_place&) const = default;
};
cursor_place Cursor_place() { return {current_screen_id, page_num, current_location}; }

bool Covers(const screen_field& f, int row, int col)
{
    // A negative col means that no column was asked for, so the row alone decides. Otherwise the
    // column must lie in the half-open range from f.column to f.column + f.width.
    return f.row == row && (col < 0 || (col >= f.column && col < f.column + f.width));
}

// The cursor stands on the row of `select row ROW COL` but not on the column: the line there
// lies beside it (a menu's second column), where Down and Up do not lead. Right or Left, toward
// the column, reaches it; a press that leaves the row is taken back.
bool Step_across(const Script_step& s)
{
    constexpr int ACROSS_MAX = 4;
    // The direction is worked out again before each press, from the field the cursor is on now.
    // With a field at column 0 of width 20, column 25 is reached by Right; with a field at column
    // 20, column 5 is reached by Left.
    for (int i = 0; i < ACROSS_MAX; ++i) {
        const screen_field& f = v_fld[current_location];
        const int key = s.col >= f.column + f.width ? KEY_RIGHT : KEY_LEFT;
        const cursor_place before = Cursor_place();
        Post_key(key);
        // A press that moved nothing means there is no line further that way, so more presses
        // would not help.
        if (Cursor_place() == before) return false;
        const screen_field& now = v_fld[current_location];
        if (Covers(now, s.row, s.col)) return true;
        // The opposite key is meant to bring the cursor back to the wanted row, and Select_line
        // then goes on with its own Down or Up from there.
        if (now.row != s.row) {
            Post_key(key == KEY_RIGHT ? KEY_LEFT : KEY_RIGHT);
            return false;
        }
    }
    return false;
}

// Presses Down, and where the cursor stops with no match Up, until the cursor's line holds the
// text (or, for `select row`, stands on that row and covers that column, reached by Right or Left
// from the row's first line); every line passed is named in the error when none does.
bool Select_line(const Script_step& s)
{
    std::string cells;
    std::vector<std::string> passed;
    // Places met in the current direction. Coming to one of them again shows that the cursor has
    // stopped or wrapped round.
    std::vector<cursor_place> seen;
    int key = KEY_DOWN;
    for (int presses = 0; presses <= SELECT_KEYS_MAX && !platform::Quit_requested(); ++presses) {
        if (!Cursor_cells(&cells)) {
            Script_error("ERROR: script line %d: select: the screen has no cursor\n", s.line);
            return false;
        }
        const screen_field& f = v_fld[current_location];
        // The parser leaves s.row at -1 for the quoted-text form, so its sign tells the two forms
        // apart. The text may stand anywhere in the line's cells.
        const bool here = s.row >= 0 ? Covers(f, s.row, s.col) : cells.find(s.text) != std::string::npos;
        if (here) return true;
        if (s.row >= 0 && s.col >= 0 && f.row == s.row && Step_across(s)) return true;
        const std::string line(Trim(cells));
        // A line passed on the way down and again on the way up is listed once in the error.
        bool named = false;
        for (const std::string& l : passed) named = named || l == line;
        if (!named) passed.push_back(line);
        seen.push_back(Cursor_place());
        Post_key(key);
        const cursor_place now = Cursor_place();
        // Take lines A, B, C without wrapping and a start on B. Down reaches C, a second Down
        // stays on C, a known place, so the direction turns to Up. Up then passes B and A, stays
        // on A, and the search ends with all three lines checked.
        bool been = false;
        for (const cursor_place& p : seen) been = been || p == now;
        if (!been) continue;
        if (key == KEY_UP) break;
        key = KEY_UP;  // the bottom or a wrap: go back up past the start
        // Without this the first Up would land on a line already passed going down, and the search
        // would end before it got above the start.
        seen.clear();
    }
    std::string lines;
    for (const std::string& l : passed) lines += (lines.empty() ? "\"" : ", \"") + l + "\"";
    Script_error("ERROR: script line %d: select: no line %s \"%s\"; the cursor passed %s\n", s.line,
                 s.row >= 0 ? "stands at" : "holds", s.text.c_str(), lines.c_str());
    return false;
}

// False means that the step failed and ends the run with code 1. stop is set only by exit and
// quit, and ends the run as a success. The fields key, row and col mean different things for each
// op, as Parse_script_line filled them.
bool Run_step(const Script_step& s, bool* stop)
{
    switch (s.op) {
    case Script_op::key:
        Post_key(s.key);
        return true;
    case Script_op::text:
        // A quit request in the middle of the text ends the typing but not as a failure;
        // Run_script_steps notices the request before the next step.
        for (char c : s.text) {
            Type_char(c);
            if (platform::Quit_requested()) break;
        }
        return true;
    case Script_op::click:
        // The cell has to be in place before the click code 30 is posted, because the key itself
        // carries no position and Post_key lets the tasks run before it returns.
        mmi_click_row = s.row;
        mmi_click_col = s.col;
        Post_key(30);
        return true;
    case Script_op::command: {
        const bool ok = Console_run_line(s.text.c_str());
        Settle();
        // The line itself is not repeated: it may carry an access code.
        if (!ok) Script_error("ERROR: script line %d: console command failed\n", s.line);
        return ok;
    }
    case Script_op::advance:
        // Moving the clock makes timers due; Settle then runs them and whatever they queue before
        // the next step looks at the result.
        platform::Advance(s.ms);
        Settle();
        return true;
    case Script_op::answer: {
        // "BUTTON | field | field": the fields fill the text boxes of the dialog that takes it.
        // Answers queue up: each box takes the oldest.
        script_state::answer_rec a;
        // "OK | 12 |" gives the button OK and the fields "12" and "": each bar starts a field,
        // even an empty one, so a field can be left blank while a later one is filled. Without a
        // bar the whole text is the button.
        std::string_view rest = s.text;
        size_t bar = rest.find('|');
        a.button = std::string(Trim(rest.substr(0, bar)));
        while (bar != std::string_view::npos) {
            rest.remove_prefix(bar + 1);
            bar = rest.find('|');
            a.fields.emplace_back(Trim(rest.substr(0, bar)));
        }
        state.answers.push_back(std::move(a));
        return true;
    }
    case Script_op::dump_lcd: {
        // The parser lets only .txt and .png through, so a name that is not a PNG is written as
        // text.
        const bool png = Ends_with_nocase(s.text, ".png");
        const bool ok = png ? lcd_image::Dump_lcd_png(s.text) : lcd_image::Dump_lcd_text(s.text);
        if (!ok) {
            Script_error("ERROR: script line %d: cannot write \"%s\"%s\n", s.line, s.text.c_str(),
                     png ? " (no device image, or the file cannot be written)" : "");
            return false;
        }
        return true;
    }
    case Script_op::expect_lcd: {
        // Reads the current LCD frame as text, so it works without a window. The expected text may
        // stand anywhere in the row; the blanks it includes must match too.
        const std::string row = lcd_image::Text_row(*cur_lcd_frame, s.row);
        if (row.find(s.text) == std::string::npos) {
            Script_error("ERROR: script line %d: LCD row %d holds \"%s\", expected \"%s\"\n", s.line, s.row,
                     row.c_str(), s.text.c_str());
            return false;
        }
        return true;
    }
    case Script_op::exit:
        // The hook's result decides whether the script stops here. When it returns false, the step
        // still succeeds and the next one runs.
        if (!shell_hooks.exit) {
            PcPrintf("ERROR: script line %d: there is no program to end here\n", s.line);
            return false;
        }
        *stop = shell_hooks.exit();
        return true;
    case Script_op::menu: return Run_menu(s);
    case Script_op::dump_window: return Dump_window(s);
    case Script_op::dump_map: return Dump_map(s);
    case Script_op::expect_window: return Expect_window(s);
    case Script_op::set_param: {
        // s.text is no longer what the script said but the console's PUT line that Script_set_line
        // built while parsing.
        const bool ok = Console_run_line(s.text.c_str());
        Settle();
        if (!ok) Script_error("ERROR: script line %d: set: the console refused \"%s\"\n", s.line, s.text.c_str());
        // The PUT ran, but the database (its limits or the parameter's change hook) may have
        // refused the value; its trace line says why.
        else if (Console_last_put_status() != AOK)
            Script_error("ERROR: script line %d: set: the value was refused, nothing written (\"%s\")\n", s.line,
                         s.text.c_str());
        return ok && Console_last_put_status() == AOK;
    }
    case Script_op::show: return Show_screen(s);
    case Script_op::select: return Select_line(s);
    case Script_op::drag: return Drag_border(s);
    case Script_op::expect_client: return Expect_client(s);
    case Script_op::expect_kept: return Expect_kept(s);
    case Script_op::quit:
        *stop = true;
        return true;
    }
    // Each case above returns, so this is reached only for an op without a case, which then counts
    // as a failed step.
    return false;
}

// The text of a double-quoted argument without its quotes, or the argument itself.
std::string_view Unquoted(std::string_view text)
{
    // Two characters are needed so that a single quote mark is not taken as both the opening and
    // the closing one. Quotes inside the text are left alone.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

bool Is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

int Script_screen_id(std::string_view name)
{
    // The SCN_ prefix is optional. 0 means not found, and the parser turns it into an error.
    if (name.size() > 4 && name.substr(0, 4) == "SCN_") name.remove_prefix(4);
    // "GG-NNNN" or "GG_NNNN".
    if (name.size() == 7 && (name[2] == '-' || name[2] == '_')) {
        // Group and number form one key: "03-0012" becomes 3 * 10000 + 12 = 30012. An entry's
        // position gives the screen's ID counted from SCN_FIRST, so the key and name tables have
        // to keep the same order. A text of this shape is not looked up as a name afterwards.
        int group = 0, number = 0;
        if (Parse_count(name.substr(0, 2), &group) && Parse_count(name.substr(3), &number))
            for (int i = 0; i < SCREEN_NUMBER_COUNT; ++i)
                if (screen_number_keys[i] == uint32_t(group * 10000 + number)) return SCN_FIRST + i;
        return 0;
    }
    if (name.empty()) return 0;
    for (int i = 0; i < SCREEN_NUMBER_COUNT; ++i)
        if (name == screen_number_names[i]) return SCN_FIRST + i;
    return 0;
}

// Translates "NAME[2] = 5" into "PUTVAL", the parameter's number, "2 = 5", the form the console
// takes. The error text has no line number, since the parser adds it; line is written only on
// success.
bool Script_set_line(std::string_view text, std::string* line, std::string* error)
{
    text = Trim(text);
    size_t n = 0;
    while (n < text.size() && Is_name_char(text[n])) ++n;
    const std::string name(text.substr(0, n));
    if (name.empty()) {
        *error = "set needs NAME[i] = VALUE";
        return false;
    }
    // Names are compared exactly, case included. pidx is only the position in the table; the
    // console line needs the parameter's pnum, and -1 marks that none was found.
    int pnum = -1;
    for (int pidx = 0; pidx < PARAM_COUNT && pnum < 0; ++pidx)
        if (name == Pdef_name(pidx)) pnum = pdef[pidx].pnum;
    if (pnum < 0) {
        *error = "no parameter is named \"" + name + "\"";
        return false;
    }
    std::string indexes;
    text = Trim(text.substr(n));
    // Each bracket pair adds one word group, so "[1][2]" becomes " 1 2". The characters allowed
    // keep an index from bringing an "=" of its own into the console line.
    while (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        // A missing "]" is turned into an empty index, which the check below refuses, so the code
        // after it can rely on close being a valid position.
        const std::string_view index = close == std::string_view::npos ? std::string_view{} : Trim(text.substr(1, close - 1));
        bool plain = !index.empty();
        for (const char c : index) plain = plain && (Is_name_char(c) || c == ' ' || c == '-');
        if (!plain) {
            *error = "set: an index of " + name + " is a number or a word in brackets";
            return false;
        }
        indexes += " " + std::string(index);
        text = Trim(text.substr(close + 1));
    }
    if (text.empty() || text.front() != '=' || Trim(text.substr(1)).empty()) {
        *error = "set: " + name + " needs \" = VALUE\" after its indexes";
        return false;
    }
    const std::string_view value = Trim(text.substr(1));
    // Quotes are looked at before the decimal point: "1.5" in quotes is sent with PUTS as text, a
    // bare 1.5 with PUTFVAL and a bare 15 with PUTVAL. Whether the value itself is acceptable is
    // found out when the step runs.
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    const char* verb = quoted ? "PUTS" : value.find('.') != std::string_view::npos ? "PUTFVAL" : "PUTVAL";
    *line = std::string(verb) + " " + std::to_string(pnum) + indexes + " = " + std::string(Unquoted(value));
    return true;
}

// Table names come first and ignore case; a single character left over stands for itself and keeps
// its case, so "a" is 97 and "A" is 65. -1 means unknown.
int Script_key_code(std::string_view name)
{
    for (const key_name& k : key_names)
        if (Same_text_nocase(name, k.name)) return k.code;
    if (name.size() == 1 && Printable(name)) return static_cast<unsigned char>(name[0]);
    return -1;
}

int Script_border_code(std::string_view name)
{
    for (size_t i = 0; i < sizeof border_names / sizeof border_names[0]; ++i)
        if (Same_text_nocase(name, border_names[i])) return int(i) + 1;
    return -1;
}

bool Script_dump_path_ok(std::string_view path)
{
    // Keeps script output inside the data folder: the path must be relative, free of colons and
    // end in .txt or .png. Both slash kinds are treated as separators on every platform.
    if (path.empty() || !Printable(path)) return false;
    if (path.front() == '/' || path.front() == '\\') return false;
    if (path.find(':') != std::string_view::npos) return false;  // drive letters and streams
    size_t start = 0;
    // Looks at each part between separators, so "a/../b.png" is refused while "a..b.png" passes.
    // After the last part start becomes size + 1, which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    const char last = path.back();
    if (last == '/' || last == '\\') return false;
    return Ends_with_nocase(path, ".txt") || Ends_with_nocase(path, ".png");
}

// A blank or comment line returns true with is_step false. A faulty line returns false with the
// reason in error, and step is left untouched, since it is assigned only at the very end.
bool Parse_script_line(std::string_view line, int line_no, Script_step* step, bool* is_step,
                       std::string* error)
{
    *is_step = false;
    // Only the line end is cut at the right: a trailing blank of an expected text may matter.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    while (!line.empty() && Is_blank(line.front())) line.remove_prefix(1);
    if (Trim(line).empty() || line.front() == '#') return true;
    *is_step = true;
    // Comment lines have already returned, so they may hold any characters. Leading tabs are gone
    // too, but a tab further inside a step is refused here as a control character.
    if (!Printable(line)) return Fail(error, line_no, "control or non-ASCII character in the line");

    std::string_view rest;
    const std::string_view verb = First_word(line, &rest);
    Script_step s;
    s.line = line_no;
    if (verb == "key") {
        const std::string_view name = Trim(rest);
        if (name.empty()) return Fail(error, line_no, "key needs a key name");
        s.op = Script_op::key;
        s.key = Script_key_code(name);
        if (s.key < 0) return Fail(error, line_no, "unknown key \"" + std::string(name) + "\"");
    } else if (verb == "text") {
        // rest is not trimmed, so blanks at the end of the line are typed as well.
        if (rest.empty()) return Fail(error, line_no, "text needs characters");
        s.op = Script_op::text;
        s.text = std::string(rest);
    } else if (verb == "click") {
        std::string_view tail;
        const std::string_view r = First_word(Trim(rest), &tail);
        // The tail must be a single number: "click 5 7 9" fails, because "7 9" is not a count.
        if (!Parse_count(r, &s.row) || !Parse_count(Trim(tail), &s.col) || s.row >= LCD_ROWS ||
            s.col >= LCD_COLS)
            return Fail(error, line_no, "click needs ROW (0-23) and COL (0-39)");
        s.op = Script_op::click;
    } else if (verb == "command") {
        if (Trim(rest).empty()) return Fail(error, line_no, "command needs a console line");
        s.op = Script_op::command;
        s.text = std::string(Trim(rest));
    } else if (verb == "advance") {
        if (!platform::Parse_advance_seconds(Trim(rest), &s.ms))
            return Fail(error, line_no, "advance needs SECONDS (0 to 3000000, up to three decimals)");
        s.op = Script_op::advance;
    } else if (verb == "answer") {
        const std::string_view button = Trim(rest);
        if (button.empty()) return Fail(error, line_no, "answer needs a button name");
        s.op = Script_op::answer;
        s.text = std::string(button);
    } else if (verb == "dump") {
        std::string_view file;
        const std::string_view what = First_word(rest, &file);
        file = Trim(file);
        if (what == "window") {
            // The window's picture is a PNG only.
            if (!Script_dump_path_ok(file) || !Ends_with_nocase(file, ".png"))
                return Fail(error, line_no,
                            "dump window needs a FILE.png inside the data folder (no absolute path, no \"..\")");
            s.op = Script_op::dump_window;
        } else if (what == "map") {
            if (!Script_dump_path_ok(file) || !Ends_with_nocase(file, ".png"))
                return Fail(error, line_no,
                            "dump map needs a FILE.png inside the data folder (no absolute path, no \"..\")");
            s.op = Script_op::dump_map;
        } else {
            if (what != "lcd") return Fail(error, line_no, "dump knows only \"dump lcd FILE\", \"dump window FILE\" and \"dump map FILE\"");
            if (!Script_dump_path_ok(file))
                return Fail(error, line_no,
                            "dump lcd needs a FILE.txt or FILE.png inside the data folder (no absolute path, no \"..\")");
            s.op = Script_op::dump_lcd;
        }
        s.text = std::string(file);
    } else if (verb == "menu") {
        // The range is that of a 16-bit command ID without 0. Whether the command exists is found
        // out only when the step runs.
        if (!Parse_count(Trim(rest), &s.key) || s.key < 1 || s.key > 65535)
            return Fail(error, line_no, "menu needs a command ID (1-65535)");
        s.op = Script_op::menu;
    } else if (std::string_view after; verb == "expect" && First_word(rest, &after) == "window") {
        if (!Trim(after).empty()) return Fail(error, line_no, "expect window takes nothing");
        s.op = Script_op::expect_window;
    } else if (verb == "drag") {
        std::string_view tail, dy;
        const std::string_view border = First_word(Trim(rest), &tail);
        const std::string_view dx = First_word(tail, &dy);
        // This step stores the border's code in key, DX in row and DY in col; positive values go
        // right and down only as far as the window's drag hook takes them so.
        s.key = Script_border_code(border);
        if (s.key < 0 || !Parse_signed(dx, DRAG_MOVE_MAX, &s.row) || !Parse_signed(Trim(dy), DRAG_MOVE_MAX, &s.col))
            return Fail(error, line_no,
                        "drag needs a BORDER (left, right, top, bottom, top-left, top-right, bottom-left, "
                        "bottom-right) and DX DY (-5000 to 5000)");
        s.op = Script_op::drag;
    } else if (std::string_view after; verb == "expect" && First_word(rest, &after) == "client") {
        std::string_view h;
        const std::string_view w = First_word(Trim(after), &h);
        if (!Parse_count(w, &s.row) || !Parse_count(Trim(h), &s.col) || s.row < 1 || s.col < 1)
            return Fail(error, line_no, "expect client needs W H (pixels)");
        s.op = Script_op::expect_client;
    } else if (std::string_view after; verb == "expect" && First_word(rest, &after) == "kept") {
        s.key = Script_border_code(Trim(after));
        // Only the four corner codes are accepted, since Corner_point would treat a side as though
        // it were some corner.
        if (s.key != 4 && s.key != 5 && s.key != 7 && s.key != 8)
            return Fail(error, line_no, "expect kept needs a CORNER: top-left, top-right, bottom-left or bottom-right");
        s.op = Script_op::expect_kept;
    } else if (verb == "expect") {
        // The window, client and kept forms were tested before this branch and must stay ahead of
        // it, or they would end in the error below.
        std::string_view tail;
        const std::string_view what = First_word(rest, &tail);
        if (what != "lcd")
            return Fail(error, line_no,
                        "expect knows only \"expect lcd ROW TEXT\", \"expect window\", \"expect client W H\" and "
                        "\"expect kept CORNER\"");
        std::string_view text;
        const std::string_view r = First_word(tail, &text);
        if (!Parse_count(r, &s.row) || s.row >= LCD_ROWS)
            return Fail(error, line_no, "expect lcd needs ROW (0-23)");
        if (text.empty()) return Fail(error, line_no, "expect lcd needs TEXT");
        // A text in double quotes keeps its leading and trailing blanks ("" + 40 blanks: an
        // empty row).
        if (text.size() >= 3 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
        s.op = Script_op::expect_lcd;
        s.text = std::string(text);
    } else if (verb == "set") {
        std::string why;
        if (!Script_set_line(rest, &s.text, &why)) return Fail(error, line_no, why);
        s.op = Script_op::set_param;
    } else if (verb == "show") {
        const std::string_view name = Trim(rest);
        s.key = Script_screen_id(name);
        if (s.key == 0)
            return Fail(error, line_no, "show needs a screen: GG-NNNN or a name of Mmi/screen_numbers.tbl, not \"" +
                                            std::string(name) + "\"");
        s.op = Script_op::show;
        s.text = std::string(name);
    } else if (verb == "select") {
        const std::string_view text = Trim(rest);
        s.op = Script_op::select;
        // Select_line reads -1 in row as a search by text, and -1 in col as any column of the row.
        s.row = -1;
        s.col = -1;
        if (text.substr(0, 4) == "row ") {
            // select row ROW [COL]: the line at that cell, for a line whose cells show a value only.
            std::string_view tail;
            const std::string_view r = First_word(Trim(text.substr(4)), &tail);
            tail = Trim(tail);
            // An absent COL leaves s.col at -1, because Parse_count is then not called at all.
            const bool col_ok = tail.empty() || (Parse_count(tail, &s.col) && s.col < LCD_COLS);
            if (!Parse_count(r, &s.row) || s.row >= LCD_ROWS || !col_ok)
                return Fail(error, line_no, "select row needs ROW (0-23) and may take COL (0-39)");
            // Here the text serves only the error message; row and col do the matching.
            s.text = "row " + std::string(Trim(text.substr(4)));
        } else {
            // Three characters are the least that leave something between the quotes. An empty
            // text would be found in every line, so the first one would match.
            if (text.size() < 3 || text.front() != '"' || text.back() != '"')
                return Fail(error, line_no, "select needs the line's text in double quotes, or row ROW [COL]");
            s.text = std::string(Unquoted(text));
        }
    } else if (verb == "exit") {
        if (!Trim(rest).empty()) return Fail(error, line_no, "exit takes nothing");
        s.op = Script_op::exit;
    } else if (verb == "quit") {
        if (!Trim(rest).empty()) return Fail(error, line_no, "quit takes nothing");
        s.op = Script_op::quit;
    } else {
        return Fail(error, line_no, "unknown step \"" + std::string(verb) + "\"");
    }
    *step = s;
    return true;
}

// Goes on after a faulty line, so that one pass reports all faults, each on a line of its own. On
// failure steps still holds the good lines, so callers must look at the result before using it. An
// empty script is valid and has no steps.
bool Parse_script(std::string_view text, std::vector<Script_step>* steps, std::string* error)
{
    steps->clear();
    error->clear();
    int line_no = 0;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        // The last line may lack its newline; then the rest of the text is taken away and the loop
        // ends.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++line_no;
        Script_step s;
        bool is_step = false;
        std::string e;
        if (!Parse_script_line(line, line_no, &s, &is_step, &e))
            *error += e + "\n";
        else if (is_step)
            steps->push_back(s);
    }
    return error->empty();
}

// Returns 0 for success, 1 for a failed step or dialog, and the platform's quit code when
// something else asked the program to end.
int Run_script_steps(const std::vector<Script_step>& steps)
{
    Reset_script_state();
    // Lets work that was pending before the script finish, so the first step meets a quiet
    // program.
    Settle();
    for (const Script_step& s : steps) {
        if (platform::Quit_requested()) break;
        bool stop = false;
        if (!Run_step(s, &stop)) return 1;
        // A dialog answered during the step can fail the run even though Run_step itself returned
        // true.
        if (state.failed) return 1;
        if (stop) return 0;
    }
    // Needed when the loop was left or never entered, for example after a box failed during the
    // first Settle. It has to precede the quit check, because a failing dialog also calls Quit and
    // would otherwise be reported as a termination request.
    if (state.failed) return 1;
    if (platform::Quit_requested()) {
        PcPrintf("script ended by a termination request\n");
        return platform::Quit_code();
    }
    // Unused answers are only reported and do not fail the run. A script that ends through quit or
    // exit has returned before this point and gets no such report.
    for (const script_state::answer_rec& a : state.answers)
        PcPrintf("script: answer \"%s\" was not used by any box\n", a.button.c_str());
    return 0;
}

int Run_script_text(std::string_view text)
{
    std::vector<Script_step> steps;
    std::string error;
    // No step runs unless the whole script parses, so a typing error near the end does not leave a
    // half-finished run behind.
    if (!Parse_script(text, &steps, &error)) {
        std::istringstream lines(error);
        std::string one;
        while (std::getline(lines, one)) Script_error("ERROR: %s\n", one.c_str());
        return 1;
    }
    return Run_script_steps(steps);
}

int Run_script_file(const std::string& path)
{
    // Binary mode leaves line ends as they are in the file; Parse_script_line cuts off a carriage
    // return itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Script_error("ERROR: cannot read the script \"%s\"\n", path.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Run_script_text(text.str());
}

// Returns the index of the button to press. Texts for the dialog's fields are then fetched with
// Script_dialog_field, which must happen before the next box replaces them.
int Script_dialog_answer(const char* title, const char* const* buttons, int count)
{
    // A box without buttons leaves before the queue is touched, so it uses up no scripted answer.
    if (count < 1 || !buttons) return 0;
    const std::string name = title ? title : "";
    state.taken_fields.clear();
    if (!state.answers.empty()) {
        const script_state::answer_rec a = std::move(state.answers.front());
        state.answers.pop_front();
        state.unanswered_count = 0;
        state.unanswered_title.clear();
        state.taken_fields = a.fields;
        for (int i = 0; i < count; ++i)
            if (buttons[i] && Same_text_nocase(buttons[i], a.button)) return i;
        // An answer that fits no button shows the script and the program out of step, so the run
        // is marked failed and a quit is requested. The box still needs an index, and 0 serves for
        // that.
        Script_error("ERROR: the scripted answer \"%s\" is no button of \"%s\"\n", a.button.c_str(), name.c_str());
        state.failed = true;
        platform::Quit(1);
        return 0;
    }
    // The default is the button named Cancel, or else the first: "OK", "Cancel" gives 1 and "Yes",
    // "No" gives 0.
    int choice = 0;
    for (int i = 0; i < count; ++i)
        if (buttons[i] && Same_text_nocase(buttons[i], "Cancel")) choice = i;
    if (!script_answers) {
        // A box with one button leaves nothing to choose, so nothing to report.
        if (count > 1)
            PcPrintf("\"%s\" takes its default answer: %s\n", name.c_str(), buttons[choice] ? buttons[choice] : "");
        return choice;
    }
    PcPrintf("script: \"%s\" answered %s without a scripted answer\n", name.c_str(),
             buttons[choice] ? buttons[choice] : "");
    // Only an unbroken series counts: titles A, A, A end the run at the third box, while A, B, A
    // starts again at one each time.
    if (name == state.unanswered_title) {
        ++state.unanswered_count;
    } else {
        state.unanswered_title = name;
        state.unanswered_count = 1;
    }
    if (state.unanswered_count >= UNANSWERED_REPEAT_MAX) {
        Script_error("ERROR: \"%s\" answered %d times in a row without a script; the run ends\n", name.c_str(),
                 state.unanswered_count);
        state.failed = true;
        platform::Quit(1);
    }
    return choice;
}

bool Script_dialog_field(int index, std::string* out)
{
    // False tells the dialog that the script gave no text for this field; out then keeps what it
    // held.
    if (index < 0 || size_t(index) >= state.taken_fields.size()) return false;
    *out = state.taken_fields[size_t(index)];
    return true;
}

// Drops queued answers, the failure mark and the remembered drag. The hooks and script_answers are
// separate variables and stay as set.
void Reset_script_state() { state = script_state{}; }

void Set_script_answers(bool scripted) { script_answers = scripted; }

// The structure is copied, so the caller's own need not live on. Null takes all hooks away and
// returns to headless behaviour.
void Set_script_window(const Script_window* window) { window_hooks = window ? *window : Script_window{}; }

void Set_script_shell(const Script_shell* shell) { shell_hooks = shell ? *shell : Script_shell{}; }

bool Window_matches_device(const lcd_image::rgb_image& window, const lcd_image::rgb_image& device,
                           std::string* detail)
{
    // The window may show the device enlarged by a whole factor. For a device 320 wide, a window
    // of 640 gives 2; a window of 700 also gives 2, but 2 * 320 is not 700, so it is refused
    // below. A device of width 0 gives 0 instead of a division by zero.
    const uint32_t n = device.width ? window.width / device.width : 0;
    // Both buffers must hold three bytes for each pixel, which keeps the indexing in the loops
    // below within them.
    if (n == 0 || window.width != device.width * n || window.height != device.height * n ||
        window.rgb.size() != size_t(window.width) * window.height * 3 ||
        device.rgb.size() != size_t(device.width) * device.height * 3) {
        *detail = "the window shows " + std::to_string(window.width) + " x " + std::to_string(window.height) +
                  " pixels, no whole multiple of the device's " + std::to_string(device.width) + " x " +
                  std::to_string(device.height);
        return false;
    }
    for (uint32_t y = 0; y < window.height; ++y) {
        for (uint32_t x = 0; x < window.width; ++x) {
            const uint8_t* w = &window.rgb[(size_t(y) * window.width + x) * 3];
            // Dividing by n maps a block of n x n window pixels to one device pixel: with n = 2,
            // window pixel (5, 3) is compared with device pixel (2, 1).
            const uint8_t* d = &device.rgb[(size_t(y / n) * device.width + x / n) * 3];
            if (w[0] == d[0] && w[1] == d[1] && w[2] == d[2]) continue;
            char text[160];
            std::snprintf(text, sizeof text,
                          "first difference at window pixel (%u, %u): #%02X%02X%02X, device pixel (%u, %u): "
                          "#%02X%02X%02X",
                          x, y, w[0], w[1], w[2], x / n, y / n, d[0], d[1], d[2]);
            *detail = text;
            return false;
        }
    }
    return true;
}
