// The session window's logic: history, keys, runs, the text limit and the window-free menu
// commands.
//
// The history is a ring of ten entries: new commands replace the entry at the write index,
// the arrow keys walk a separate browse index. A command line runs through the console
// interpreter with the command line as the window of the run; a command taken from the output
// area runs with the output area as that window, so error boxes carry the session caption.
// The text limit is enforced here as the edit control of the platform enforced it: an insert
// keeps what fits and, when it was cut, the area reports itself full until it is cleared.
#include "win/session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "Database/param_info.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/dispatch.h"
#include "Mmi/lcd_frame.h"
#include "diag/console.h"
#include "diag/param_commands.h"
#include "kernel/shell.h"
#include "win/lcd_geometry.h"
#include "win/menu_registry.h"
#include "win/settings.h"
#include "win/shell_services.h"

// Turns session-window events into actions on plain data, so the window only passes in keys, texts
// and command ids and carries out the answer. A typed line is cut to its first line, masked for
// display, echoed, run from a separate copy and, on success, remembered in masked form. Text from
// the output area is first extracted by Session_caret_command and then run with that area as its
// window. History, last key, full flag, window place and settings are shared globals that these
// functions change directly. Menu commands try the monitor levels first, then the switches, the
// reports and the display styles.
session_history_rec session_history = {};

namespace {

// Session_history_reset copies each entry by index, so the list must hold SESSION_HISTORY_COUNT
// strings; a missing one would be null and strlen would fail on it.
const char* const initial_history[SESSION_HISTORY_COUNT] = {
    "", "CLS", "VARS", "TEST", "BROWSEPARAM", "DBMEM", "CMDBUF", "GETTIME", "GETSECONDS", "HELP",
};

// Settings toggled by the switch items 3484 to 3491, in command order.
const int switch_settings[] = {
    INI_MON_READS, INI_MON_WRITES, INI_MON_OCTL, INI_MON_47LOAD, INI_MON_GLPUT, INI_MON_LCD,
    INI_PCPRINTF_SCRN, INI_PCPRINTF_FILE,
};

// Copies at most size - 1 characters and adds the terminator, cutting longer text silently. size
// must be at least 1, since size - 1 would wrap at 0, and the two ranges must not overlap because
// of memcpy.
void Copy_text(char* out, size_t size, const char* text, size_t len)
{
    if (len >= size) len = size - 1;
    std::memcpy(out, text, len);
    out[len] = '\0';
}

// Changes ASCII letters only, independent of the locale; other bytes pass through.
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

}  // namespace

void Session_history_reset()
{
    for (int i = 0; i < SESSION_HISTORY_COUNT; ++i)
        Copy_text(session_history.entry[i], SESSION_HISTORY_SIZE, initial_history[i], std::strlen(initial_history[i]));
    session_history.write_index = 0;
    session_history.browse_index = 0;
}

const char* Session_history_up()
{
    // Adding the count before subtracting keeps the remainder from going negative: from 0, (0 + 10
    // - 1) % 10 gives 9.
    session_history.browse_index = (session_history.browse_index + SESSION_HISTORY_COUNT - 1) % SESSION_HISTORY_COUNT;
    return Session_history_current();
}

const char* Session_history_down()
{
    session_history.browse_index = (session_history.browse_index + 1) % SESSION_HISTORY_COUNT;
    return Session_history_current();
}

const char* Session_history_current()
{
    // The clamp keeps the read inside the array whatever value the shared index holds.
    const int i = std::clamp(session_history.browse_index, 0, SESSION_HISTORY_COUNT - 1);
    return session_history.entry[i];
}

// A repeated command neither moves its entry nor advances the write index. The browse index stays
// where it is even when an entry is added.
bool Session_history_remember(const char* command)
{
    if (!command) return false;
    char text[SESSION_HISTORY_SIZE];
    // Cut to the stored length before comparing, so a long command matches the shortened entry it
    // left earlier.
    Copy_text(text, sizeof text, command, std::strlen(command));
    for (const auto& entry : session_history.entry)
        if (strcasecmp(entry, text) == 0) return false;
    const int i = std::clamp(session_history.write_index, 0, SESSION_HISTORY_COUNT - 1);
    Copy_text(session_history.entry[i], SESSION_HISTORY_SIZE, text, std::strlen(text));
    session_history.write_index = (i + 1) % SESSION_HISTORY_COUNT;
    return true;
}

void PrintCommandBuffer()
{
    PcPrintf("Command Buffer\n\n");
    for (int i = 0; i < SESSION_HISTORY_COUNT; ++i)
        PcPrintf(i == session_history.write_index ? " >%02d:%s\n" : "  %02d:%s\n", i + 1, session_history.entry[i]);
}

// The arrow keys move the browse index here; the window then only has to show
// Session_history_current().
Session_key_action Session_command_key_down(int vk)
{
    session_key = vk;
    switch (vk) {
    case SESSION_VK_TAB: return Session_key_action::focus_output;
    case SESSION_VK_RETURN: return Session_key_action::run_command_line;
    case SESSION_VK_ESCAPE: return Session_key_action::clear_command_line;
    case SESSION_VK_UP: Session_history_up(); return Session_key_action::show_history;
    case SESSION_VK_DOWN: Session_history_down(); return Session_key_action::show_history;
    default: return Session_key_action::pass;
    }
}

Session_key_action Session_command_char(int ch)
{
    session_key = ch;
    // The key-down handler has already turned Tab into a focus change, so its character must not
    // land in the text as well.
    return ch == '\t' ? Session_key_action::drop : Session_key_action::pass;
}

Session_key_action Session_output_key_down(int vk)
{
    session_key = vk;
    switch (vk) {
    case SESSION_VK_TAB: return Session_key_action::focus_lcd;
    case SESSION_VK_ESCAPE: return Session_key_action::clear_caret_line;
    default: return Session_key_action::pass;
    }
}

Session_key_action Session_output_char(int ch, bool shift, bool line_has_text)
{
    session_key = ch;
    if (ch == '\t') return Session_key_action::drop;
    // Enter on a line with text runs it, and Shift picks the bottom variant. On an empty line it
    // falls through to the edit's own handling.
    if (ch == '\r' && line_has_text) return shift ? Session_key_action::run_bottom : Session_key_action::run_here;
    return Session_key_action::pass;
}

// Works on a copy in out, command by command. If W is an access word and 5 a secret parameter, "W
// 5=1234;CLS" becomes "W 5= ****;CLS". Everything after the first "=" of that command is replaced,
// so the mask does not show the length of the value. A null command gives an empty string.
char* Session_mask_command(const char* command, char* out, size_t size)
{
    if (!out || size == 0) return out;
    Copy_text(out, size, command ? command : "", command ? std::strlen(command) : 0);
    // Each command of the line (";" or a line end ends one): a write of an access code or
    // password keeps its command word, number and indexes; its values become "****".
    for (char* cmd = out; *cmd;) {
        char* end = cmd + std::strcspn(cmd, ";\n");
        // The separator is overwritten with a terminator for a while, so the search for "=" cannot
        // run on into the next command. It has to be put back on every path that goes on scanning.
        const char saved = *end;
        *end = '\0';
        char* p = cmd + std::strspn(cmd, " \t>");
        char word[SESSION_WORD_MAX + 1];
        size_t n = 0;
        // Words are compared in upper case and cut at SESSION_WORD_MAX. n also marks where the
        // parameter number is read from.
        for (; p[n] && p[n] != ' ' && p[n] != '\t' && n < SESSION_WORD_MAX; ++n) word[n] = Upper(p[n]);
        word[n] = '\0';
        const char* eq = std::strchr(p, '=');
        if (eq && Is_param_access_word(word)) {
            const long pnum = std::strtol(p + n, nullptr, 10);
            if (Db_value_is_secret(int(pnum))) {
                char* values = const_cast<char*>(eq) + 1;
                // The terminator still stands at end, so the count starts one past it and adds the
                // separator back: for ";CLS" that is 3 + 1 = 4. At the end of the line it is 0.
                const size_t tail_len = std::strlen(end + (saved ? 1 : 0)) + (saved ? 1 : 0);
                const char* mask = " ****";
                const size_t mask_len = std::strlen(mask);
                // The mask replaces the values; what follows the command moves behind it.
                char tail[SESSION_RUN_BUFFER];
                *end = saved;
                Copy_text(tail, sizeof tail, end, tail_len);
                const size_t head = size_t(values - out);
                // Without room for the mask and a terminator, the text ends right after "=",
                // dropping the values and all that follows.
                if (head + mask_len + 1 > size) {
                    out[head] = '\0';
                    return out;
                }
                std::memcpy(values, mask, mask_len);
                // The mask may be longer than the values it replaces, so the tail moves and is cut
                // to the space left in out.
                Copy_text(values + mask_len, size - head - mask_len, tail, std::strlen(tail));
                // end now points at the moved separator or the terminator, so scanning goes on
                // with the next command and secrets later in the line are masked too.
                end = values + mask_len;
                if (!*end) break;
                cmd = end + 1;
                continue;
            }
        }
        *end = saved;
        if (!saved) break;
        cmd = end + 1;
    }
    return out;
}

bool Session_run_command_line(const char* text)
{
    char line[SESSION_LINE_MAX + 1];
    const char* src = text ? text : "";
    Copy_text(line, sizeof line, src, std::strcspn(src, "\r\n"));
    char shown[SESSION_HISTORY_SIZE + 8];
    Session_mask_command(line, shown, sizeof shown);
    // Echoed before the run, so the command's own output appears below it.
    PcPrintf("\n>%s\n", shown);
    // The interpreter changes its text in place.
    char run[SESSION_LINE_MAX + 1];
    std::memcpy(run, line, sizeof run);
    const bool ok = Run_session_commands(Desktop().session_command, run);
    // The masked text is remembered, so recalling such an entry brings back "****" instead of the
    // value.
    if (ok) Session_history_remember(shown);
    else PcPrintf("Unknown command\n");
    return ok;
}

// last_line_end may already be set when the size check fails. An empty line yields just a line
// feed and still returns true.
bool Session_caret_command(const char* text, int length, int sel_start, int sel_end, session_caret_run* out)
{
    if (!text || !out || length < 0 || sel_start < 0 || sel_end < sel_start || sel_end > length) return false;
    int first = sel_start;
    int last = sel_end;
    if (sel_start == sel_end) {
        while (first > 0 && text[first - 1] != '\n') --first;
        while (last < length && text[last] != '\n') ++last;
        out->last_line_end = last;
    } else {
        // Starts at the last selected character, so a selection ending just after a line feed does
        // not reach into the next line: with "AB\nCD" and selection 0 to 3, last_line_end is 2.
        int e = sel_end - 1;
        while (e < length && text[e] != '\n') ++e;
        out->last_line_end = e;
    }
    // The largest n accepted is 9998: the line feed then goes to index 9998 and the terminator to
    // 9999, the last byte of the buffer.
    const int n = last - first;
    // The command with its line feed must stay below the run buffer's size.
    if (n + 1 >= SESSION_RUN_BUFFER) return false;
    std::memcpy(out->command, text + first, size_t(n));
    out->command[n] = '\n';
    out->command[n + 1] = '\0';
    out->command_length = n + 1;
    return true;
}

void Session_too_large()
{
    PcPrintf("ERROR: Input Command(s) are Too Large\n");
    ShowMessage(Desktop().session_window, MB_OK | MB_ICONERROR, "Input Command(s) are Too Large");
}

// Null or empty text needs no line end, as output then already starts on a fresh line.
bool Session_needs_line_end(const char* text, int length) { return text && length > 0 && text[length - 1] != '\n'; }

// command must be writable, because the interpreter changes it in place.
bool Session_run_text(char* command) { return Run_session_commands(Desktop().session_output, command); }

int Session_insert_room(int length, int selected, int count)
{
    if (count <= 0) return 0;
    // Selected characters are about to be replaced, so they count as free. With length 32760,
    // nothing selected and count 10, room is 7: 7 is returned and the full flag set. An insert
    // that fits leaves the flag as it was.
    const int room = std::max(0, SESSION_TEXT_LIMIT - (length - std::clamp(selected, 0, std::max(length, 0))));
    if (count <= room) return count;
    session_text_full = 1;
    return room;
}

void Session_text_cleared() { session_text_full = 0; }

int Session_switch_setting(int command)
{
    // The table index is the distance from the first switch item, 3484 giving 0 and 3491 giving 7,
    // so the table order must follow the command ids.
    const int i = command - CMD_MON_READS;
    if (i < 0 || i >= int(std::size(switch_settings))) return -1;
    return switch_settings[i];
}

bool Session_menu_command(int command)
{
    if (command >= CMD_MON_ERRORS && command <= CMD_MON_OFF) {
        SelectMonitorLevel(command);
        return true;
    }
    const int setting = Session_switch_setting(command);
    if (setting >= 0) {
        ini_setting& r = ini_settings[setting];
        // Any nonzero value turns to 0. The new value is set first because the check mark and the
        // written setting both take it from the record.
        r.value = r.value ? 0 : 1;
        CheckSessionMenuItem(uint32_t(command), r.value != 0);
        WriteIniSetting(&r);
        return true;
    }
    if (command == CMD_COLOR_INFO) {
        PcPrintf("%s", ColorInfo(""));
        return true;
    }
    if (command == CMD_PIXEL_INFO) {
        PcPrintf("%s", PixelInfo(""));
        return true;
    }
    return Session_style_command(command);
}

int Session_style_of_command(int command)
{
    switch (command) {
    case CMD_WIN_STANDARD: case CMD_WIN_640: case CMD_WIN_320: return 0;
    case CMD_AMX_640: return 4;
    case CMD_AMX_320_COLOR: return 2;
    case CMD_AMX_320_MONO: return 1;
    default: return -1;
    }
}

bool Session_style_command(int command)
{
    const int style = Session_style_of_command(command);
    if (style < 0) return false;
    // The style goes into both globals and the stored setting before the size table is rebuilt.
    // The size is chosen after that, since lcd_size_large and the entries are meant to be read
    // from the new table.
    lcd_type = uint8_t(style);
    LCDstyle = uint8_t(style);
    ini_settings[INI_LCD_STYLE].value = style;
    WriteIniSetting(&ini_settings[INI_LCD_STYLE]);
    BuildLcdSizeTable();
    switch (command) {
    case CMD_WIN_STANDARD: SetLcdSize(-1); break;
    case CMD_WIN_640: SetLcdSize(LCD_SIZE_640); break;
    case CMD_WIN_320: SetLcdSize(LCD_SIZE_320); break;
    default: SetLcdSize(lcd_size_large); break;
    }
    CheckWindowStyleMenu();
    Fit_language_to_display();
    // The window hook is optional; without one the style still changes and the screen is redrawn.
    if (Desktop().show_lcd_window) Desktop().show_lcd_window(false);
    RedrawLcdScreen();
    return true;
}

void Session_close_settings()
{
    Ini_put_int("Win 38", "SessionWin", 0);
    Ini_put_int("Win 38", "SessionMenu", 1);
}

void Session_store_place(int x, int y, int w, int h)
{
    // The place in memory and the stored keys are updated together; Window_key selects the key
    // names for the current mode.
    session_window_place = {x, y, w, h};
    Ini_put_int("Win 38", Window_key(KEY_SESSION_X), x);
    Ini_put_int("Win 38", Window_key(KEY_SESSION_Y), y);
    Ini_put_int("Win 38", Window_key(KEY_SESSION_W), w);
    Ini_put_int("Win 38", Window_key(KEY_SESSION_H), h);
}

// For a move without a resize: the width and height keep their earlier values in memory and in the
// settings.
void Session_store_origin(int x, int y)
{
    session_window_place.x = x;
    session_window_place.y = y;
    Ini_put_int("Win 38", Window_key(KEY_SESSION_X), x);
    Ini_put_int("Win 38", Window_key(KEY_SESSION_Y), y);
}
