// The shell services: the trace, message boxes, the session window's command line, window
// texts, the monitor level menu, colours and repaints, the mouse placement and the reports.
//
// The trace opens, appends and closes the log file for every call, so each line is on disk at
// once even when the program stops abruptly, and never reports a failure: an unopenable file
// or a full session window only loses the line. Message boxes split an "@caption\n" head off
// their text; a box without one takes the caption of its owner's kind.
#include "win/staging.h"
#include "win/shell_services.h"
#include "win/lcd_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Database/db_trace.h"
#include "Mmi/lcd_frame.h"
#include "text/phrases.h"
#include "diag/monitor_level.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/text_utils.h"
#include "network/network.h"
#include "platform/files.h"
#include "platform/winsock.h"
#include "win/dde_link.h"
#include "win/program.h"
#include "win/session.h"
#include "win/settings.h"
#include "win/snapshot.h"

// Supplies the default functions behind the service table through which the program reaches its
// desktop. Install_desktop_services stores the desktop's callbacks, fills the slots that the
// overrides leave empty and installs the table. The default functions look up the stored callbacks
// when they are called, and without the needed one they do nothing or fall back to the trace.
// Trace text runs through Shell_vprintf, which formats it separately for the log file and the
// session window as the settings table allows. Before the installation no callback is set, so
// nothing here reaches a window.
uint8_t useSession = 0;
// While set, Shell_vprintf stops inserting into the session window; the log file goes on.
uint8_t session_text_full = 0;
char session_command_line[SESSION_COMMAND_LINE_MAX + 1] = {};
shell_geometry shell_geo = {};

namespace {

constexpr int COMPANY_NAME_PHRASE = 751;
constexpr int LCD_TITLE_CHARS = 40;

// Replaced as a whole by Install_desktop_services and read-only to others through Desktop(). A
// callback may be null, which is why uses here test it first.
Shell_desktop desktop = {};

int Setting(int id) { return ini_settings[id].value; }

int Service_show_message(void* owner, unsigned type, const char* text)
{
    return Show_message_text(owner, type, text);
}

void Service_session_print(const char* text) { Session_print_text(text); }

void Service_clear_session_text()
{
    if (useSession && desktop.session_window_command) desktop.session_window_command(CMD_SESSION_CLEAR_ALL);
}

void Service_apply_background_colour()
{
    if (useSession && desktop.repaint_session_edits) desktop.repaint_session_edits();
}

void Service_repaint_lcd()
{
    if (desktop.repaint_lcd) desktop.repaint_lcd();
}

void Service_update_lcd_window()
{
    if (!bAmxStyle && desktop.update_lcd_window) desktop.update_lcd_window();
}

void Service_move_mouse_to_lcd()
{
    if (!desktop.show_lcd_window) return;
    // MousePos is read from the file on the spot, so an edited value works without a restart. The
    // test above skips that read when there is no window callback.
    desktop.show_lcd_window(Ini_get_int("Win 38", "MousePos") != 0);
}

bool Service_use_session() { return useSession != 0; }

void Service_print_command_buffer() { PrintCommandBuffer(); }

// The window-geometry records of the settings table, the only ones the console may change.
ini_setting* Window_setting(const char* key)
{
    // A key missing from this list is refused by the window-setting services even if it has a
    // record; a new one needs its id here.
    static const int ids[] = {INI_TEND_RIGHT, INI_TEND_BOTTOM, INI_W320, INI_H320, INI_W640, INI_H640, INI_LANGUAGE};
    if (!key) return nullptr;
    for (const int id : ids) {
        ini_setting* r = Ini_record(id);
        if (r && Compare_nocase(r->key, key) == 0) return r;
    }
    return nullptr;
}

bool Service_read_window_setting(const char* key, int32_t* value)
{
    const ini_setting* r = Window_setting(key);
    if (!r || !value) return false;
    *value = r->value;
    return true;
}

// The display formats (pressure, temperature, date, time) that the format lines keep in the
// settings file; the program reads them back at start.
bool Display_format_key(const char* key)
{
    for (const char* k : {"PresFormat", "TempFormat", "DateFormat", "TimeFormat"})
        if (key && Compare_nocase(k, key) == 0) return true;
    return false;
}

int Service_write_window_setting(const char* key, int32_t value)
{
    ini_setting* r = Window_setting(key);
    // Display formats have no record and go to the file alone; other unknown keys return -1 with
    // nothing written.
    if (!r) return Display_format_key(key) ? Ini_put_int("Win 38", key, value) : -1;
    // Set before the write, so the new value holds for this run even if the file cannot be written
    // and -1 comes back.
    r->value = value;
    return WriteIniSetting(r);
}

// Reader and writer of the colours share this mapping, so a new colour needs one case here. An
// unknown number gives null: the getter then returns 0, which is also black, and the setter does
// nothing.
uint32_t* Lcd_colour(int which)
{
    switch (which) {
    case LCD_COLOUR_BG_MMI: return &crBgMmi;
    case LCD_COLOUR_FG_MMI: return &crFgMmi;
    case LCD_COLOUR_BG_ALT: return &crBgAlt;
    case LCD_COLOUR_FG_ALT: return &crFgAlt;
    case LCD_COLOUR_FG: return &crFg;
    case LCD_COLOUR_BG: return &crBg;
    default: return nullptr;
    }
}

uint32_t Service_get_lcd_colour(int which)
{
    const uint32_t* c = Lcd_colour(which);
    return c ? *c : 0;
}

void Service_set_lcd_colour(int which, uint32_t colour)
{
    if (uint32_t* c = Lcd_colour(which)) *c = colour;
}

int Service_display_language_setting() { return Setting(INI_LANGUAGE); }

// Appends to a bounded report text; whatever does not fit is cut.
struct Report {
    char* text;
    size_t size;
    size_t len = 0;
    void add(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        // Covers size 0 as well and keeps size - len at two or more, so the call below has room
        // for at least one character.
        if (len + 1 >= size) return;
        va_list ap;
        va_start(ap, fmt);
        const int n = std::vsnprintf(text + len, size - len, fmt, ap);
        va_end(ap);
        // vsnprintf returns the length the whole text would need, so the sum is capped. With size
        // 10 and len 6, a text of 8 writes 3 characters and len becomes 9; later calls then return
        // at once.
        if (n > 0) len = std::min(size - 1, len + size_t(n));
    }
};

// Colours hold red in the low byte, as a Win32 COLORREF does: 0xC8E0C0 gives red 192, green 224
// and blue 200.
unsigned Red(uint32_t c) { return c & 0xFF; }
unsigned Green(uint32_t c) { return (c >> 8) & 0xFF; }
unsigned Blue(uint32_t c) { return (c >> 16) & 0xFF; }

}  // namespace

const char* Log_file_name() { return Is_gateway_mode() ? "win38.out" : "sim38.out"; }

namespace {

// Appends to the log file through the host side of the file layer (which refuses a link and
// creates the file owner-only, as every file of the program), not through the firmware's
// File_write, whose failures tests inject. A refusal is reported once until a write succeeds
// again; the report itself, coming back here, finds the refusal already shown.
void Append_log(const char* text, size_t size)
{
    static bool refusal_shown = false;
    const int fd = platform::Fs_open(Log_file_name(), platform::FILE_WRITE | platform::FILE_APPEND |
                                                          platform::FILE_CREATE | platform::FILE_OWNER_ONLY);
    if (fd < 0) {
        const int reason = platform::Fs_last_error();
        if (refusal_shown || (reason != platform::FS_LINK && reason != platform::FS_REFUSED)) return;
        refusal_shown = true;
        PcPrintf("ERROR: log file %s not written: %s\n", Log_file_name(),
                 reason == platform::FS_LINK ? "it is a symbolic link" : "its name is refused");
        return;
    }
    refusal_shown = false;
    platform::Fs_write(fd, text, size);
    platform::Fs_close(fd);
}

}  // namespace

const Shell_desktop& Desktop() { return desktop; }

namespace {
void Service_send_via_dde(task_msg* msg, int task_id) { Link_send_via_dde(msg, task_id); }
}  // namespace

// An override wins, then the function of this or another module, then for the last group the
// desktop's own callback. The overrides are copied, so the caller's table stays unchanged.
void Install_desktop_services(const Shell_desktop& d, const Shell_services* overrides)
{
    desktop = d;
    Shell_services services = overrides ? *overrides : Shell_services{};
    if (!services.vprint) services.vprint = Shell_vprintf;
    if (!services.monitor_level_on) services.monitor_level_on = Monitor_level_on;
    if (!services.show_message) services.show_message = Service_show_message;
    if (!services.session_print) services.session_print = Service_session_print;
    if (!services.clear_session_text) services.clear_session_text = Service_clear_session_text;
    if (!services.apply_background_colour) services.apply_background_colour = Service_apply_background_colour;
    if (!services.repaint_lcd) services.repaint_lcd = Service_repaint_lcd;
    if (!services.update_lcd_window) services.update_lcd_window = Service_update_lcd_window;
    if (!services.move_mouse_to_lcd) services.move_mouse_to_lcd = Service_move_mouse_to_lcd;
    if (!services.use_session) services.use_session = Service_use_session;
    if (!services.display_language_setting) services.display_language_setting = Service_display_language_setting;
    if (!services.print_command_buffer) services.print_command_buffer = Service_print_command_buffer;
    if (!services.read_window_setting) services.read_window_setting = Service_read_window_setting;
    if (!services.write_window_setting) services.write_window_setting = Service_write_window_setting;
    if (!services.get_lcd_colour) services.get_lcd_colour = Service_get_lcd_colour;
    if (!services.set_lcd_colour) services.set_lcd_colour = Service_set_lcd_colour;
    if (!services.read_setting_int) services.read_setting_int = Ini_get_int;
    if (!services.build_window_title) services.build_window_title = Build_lcd_window_title;
    // The snapshot module fills a scratch table, from which just the empty slots are taken;
    // installing it straight into services could replace an override. The staging functions below
    // are merged in the same way.
    Shell_services snapshots{};
    Install_snapshot_services(&snapshots);
    if (!services.load_snapshot) services.load_snapshot = snapshots.load_snapshot;
    if (!services.save_snapshot) services.save_snapshot = snapshots.save_snapshot;
    if (!services.next_auto_snapshot_name) services.next_auto_snapshot_name = snapshots.next_auto_snapshot_name;
    if (!services.enable_load_menus) services.enable_load_menus = snapshots.enable_load_menus;
    if (!services.shutdown_shell) services.shutdown_shell = Program_shutdown;
    if (!services.spawn_program) services.spawn_program = Program_spawn;
    if (!services.send_via_dde) services.send_via_dde = Service_send_via_dde;
    if (!services.send_dde_pct) services.send_dde_pct = Link_send_dde_pct;
    Shell_services staging{};
    Install_staging_services(&staging);
    if (!services.forward_staging_reply) services.forward_staging_reply = staging.forward_staging_reply;
    if (!services.send_next_load_file) services.send_next_load_file = staging.send_next_load_file;
    // From here on the desktop is the last source, so a callback it lacks leaves the slot null.
    if (!services.pump_messages) services.pump_messages = d.pump_messages;
    if (!services.gdi_text) services.gdi_text = d.gdi_text;
    if (!services.gdi_fill_rect) services.gdi_fill_rect = d.gdi_fill_rect;
    if (!services.gdi_line) services.gdi_line = d.gdi_line;
    if (!services.gdi_frame) services.gdi_frame = d.gdi_frame;
    if (!services.gdi_icon) services.gdi_icon = d.gdi_icon;
    if (!services.gdi_axis_label) services.gdi_axis_label = d.gdi_axis_label;
    if (!services.grid_scroll_bar) services.grid_scroll_bar = d.grid_scroll_bar;
    if (!services.grid_scroll_pos) services.grid_scroll_pos = d.grid_scroll_pos;
    if (!services.relabel_for_language) services.relabel_for_language = d.relabel_for_language;
    if (!services.answer_start_box) services.answer_start_box = d.answer_start_box;
    Install_shell_services(services);
    // The firmware asks whether a host name resolves here before it hands the name to the
    // SNMP task of its controller.
    Host_name_resolves = platform::Host_name_known;
}

size_t Crlf_text(const char* text, char* out, size_t size)
{
    if (!out || size == 0) return 0;
    size_t n = 0;
    char prev = '\0';
    for (const char* p = text ? text : ""; *p; prev = *p++) {
        // prev follows the source text, so an existing CR LF pair is not given a second CR: "a\nb"
        // turns into a, CR, LF, b and returns 4.
        const bool add_cr = *p == '\n' && prev != '\r';
        const size_t need = add_cr ? 2 : 1;
        // Keeps one byte for the terminator and does not split an added CR from its LF: with size
        // 4, "ab\n" gives "ab".
        if (n + need >= size) break;
        if (add_cr) out[n++] = '\r';
        out[n++] = *p;
    }
    out[n] = '\0';
    return n;
}

int Shell_vprintf(const char* fmt, va_list ap)
{
    if (!fmt) return 0;
    va_list copy;
    va_copy(copy, ap);
    // A measuring pass without a buffer gives the full length, which is also the result whether or
    // not a sink takes the text. Each pass consumes its va_list, hence a fresh copy per pass.
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return 0;
    if (Setting(INI_PCPRINTF_FILE) != 0) {
        std::string text(size_t(n) + 1, '\0');
        va_copy(copy, ap);
        std::vsnprintf(text.data(), text.size(), fmt, copy);
        va_end(copy);
        Append_log(text.data(), size_t(n));
    }
    if (useSession && Setting(INI_PCPRINTF_SCRN) != 0 && !session_text_full && desktop.session_insert) {
        // The text with its added carriage returns must fit the one insert of this call.
        char text[SESSION_INSERT_MAX + 1];
        // The session window gets a cut text if need be: formatting stops at SESSION_INSERT_MAX
        // characters, and added carriage returns then push characters off the end of a full text.
        // The log file above receives the whole text.
        char formatted[SESSION_INSERT_MAX + 1];
        va_copy(copy, ap);
        std::vsnprintf(formatted, sizeof formatted, fmt, copy);
        va_end(copy);
        Crlf_text(formatted, text, sizeof text);
        desktop.session_insert(text);
    }
    return n;
}

// Splits "@Save\nFile exists" into caption "Save" and body "File exists"; "@Save" without a line
// feed gives that caption and an empty body. A null text counts as empty, and either output may be
// null or of size 0.
void Message_caption(void* owner, const char* text, char* caption, size_t caption_size, char* body,
                     size_t body_size)
{
    if (!text) text = "";
    auto copy = [](char* out, size_t size, const char* from, size_t len) {
        if (!out || size == 0) return;
        if (len >= size) len = size - 1;
        std::memcpy(out, from, len);
        out[len] = '\0';
    };
    if (text[0] == '@') {
        const char* lf = std::strchr(text + 1, '\n');
        if (!lf) {
            copy(caption, caption_size, text + 1, std::strlen(text + 1));
            copy(body, body_size, "", 0);
        } else {
            copy(caption, caption_size, text + 1, size_t(lf - (text + 1)));
            copy(body, body_size, lf + 1, std::strlen(lf + 1));
        }
        return;
    }
    copy(body, body_size, text, std::strlen(text));
    const char* title;
    // Tested first, because an absent window handle in desktop is null too and would match a null
    // owner.
    if (!owner) title = Get_phrase(COMPANY_NAME_PHRASE);
    else if (owner == desktop.session_window || owner == desktop.session_output || owner == desktop.session_command)
        title = szSesDesc;
    else
        title = szLcdDesc;
    copy(caption, caption_size, title, std::strlen(title));
}

int Show_message_text(void* owner, unsigned type, const char* text)
{
    char caption[SHELL_TEXT_MAX + 1];
    char body[SHELL_TEXT_MAX + 1];
    Message_caption(owner, text, caption, sizeof caption, body, sizeof body);
    // In the Win32 layout, 0xF0 selects the icon bits and 0x0F further down the button set; a box
    // with MB_OK | MB_ICONERROR beeps with the icon part alone.
    if (desktop.beep) desktop.beep(type & 0xF0);
    if (desktop.message_box) return desktop.message_box(owner, type, caption, body);
    // Without a desktop the box only shows on the trace; the conservative answer stands.
    if (!(type & MB_TEXT_TRACED)) PcPrintf("%s: %s\n", caption, body);
    // MB_YESNO has no cancel button, so it answers no. MB_OK and unlisted button sets end in IDOK,
    // so a question of a new kind needs its own case.
    switch (type & 0x0F) {
    case MB_OKCANCEL: case MB_YESNOCANCEL: case MB_RETRYCANCEL: return IDCANCEL;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNO: return IDNO;
    default: return IDOK;
    }
}

void Session_print_text(const char* text)
{
    if (!desktop.session_command_replace) return;
    // At most the formatted text limit reaches the window, as SessionPrintf formats it.
    char copy[SHELL_TEXT_MAX + 1];
    std::snprintf(copy, sizeof copy, "%s", text ? text : "");
    desktop.session_command_replace(copy);
}

const char* GetSessionCommandLine()
{
    // Cleared first, so without a callback the result is empty and not the previous line. The
    // buffer is shared by successive calls.
    session_command_line[0] = '\0';
    if (desktop.session_command_read) {
        desktop.session_command_read(session_command_line, sizeof session_command_line);
        session_command_line[SESSION_COMMAND_LINE_MAX] = '\0';
        // Only the first line counts.
        session_command_line[std::strcspn(session_command_line, "\r\n")] = '\0';
    }
    return session_command_line;
}

void SetWindowTextF(void* window, const char* fmt, ...)
{
    char text[SHELL_TEXT_MAX + 1];
    va_list ap;
    va_start(ap, fmt);
    Vformat_shell_text(text, fmt, ap);
    va_end(ap);
    if (!desktop.set_window_text) return;
    // The LCD title is in the controller's character set and is converted to UTF-8; other windows
    // get the bytes unchanged. The null test keeps a null window from matching an absent
    // lcd_window.
    if (window && window == desktop.lcd_window) {
        uint16_t codes[SHELL_TEXT_MAX];
        const int count = std::min(Lcd_to_ucs2(text, int(std::strlen(text)), codes), LCD_TITLE_CHARS);
        // A UCS-2 code needs up to 3 bytes in UTF-8, so 40 characters plus the terminator take 121
        // bytes. Counting characters before encoding avoids cutting a sequence in half.
        char utf8[LCD_TITLE_CHARS * 3 + 1];
        int len = 0;
        for (int i = 0; i < count; ++i) len += Encode_utf8(utf8 + len, codes[i]);
        utf8[len] = '\0';
        desktop.set_window_text(window, utf8);
        return;
    }
    desktop.set_window_text(window, text);
}

// An unknown command returns before anything changes, so level and check mark stay in step.
// Without a session window in use the menu has no effect.
void SelectMonitorLevel(int command)
{
    if (!useSession) return;
    int level;
    switch (command) {
    case CMD_MON_ERRORS: level = 50; break;
    case CMD_MON_MOST: level = 100; break;
    case CMD_MON_ALL: level = 500; break;
    case CMD_MON_OFF: level = 0; break;
    default: return;
    }
    SetMonitorLevel(level);
    if (desktop.check_monitor_item) desktop.check_monitor_item(command);
}

const char* PixelInfo(const char* prefix)
{
    // Shared by successive calls, so a report must be used or copied before the next one is made.
    static char text[2048];
    const char* p = prefix ? prefix : "";
    const shell_geometry& g = shell_geo;
    Report r{text, sizeof text};
    text[0] = '\0';
    r.add("%s            W    H\n", p);
    r.add("%siScreen   %4d %4d\n", p, g.screen_w, g.screen_h);
    r.add("%siLcd      %4d %4d (x=%d, y=%d)\n", p, g.window_w, g.window_h, g.window_x, g.window_y);
    r.add("%sClient    %4d %4d\n", p, g.client_w, g.client_h);
    r.add("%slcd.chr   %4d %4d\n", p, g.cell_w, g.cell_h);
    r.add("%slcd.fnt   %4d %4d\n", p, g.font_w, g.font_h);
    r.add("%slcd.scoff %4d %4d\n", p, g.scoff_x, g.scoff_y);
    if (bAmxStyle) {
        r.add("%sAMX-Style screen and keypad\n", p);
    } else {
        r.add("%slf: Weight=%d Name=%.39s\n", p, g.font_weight, g.face_name);
        r.add("%stm: AvW=%d MxW=%d Ht=%d ExL=%d InL=%d Des=%d\n", p, g.tm_ave_width, g.tm_max_width, g.tm_height,
              g.tm_external_leading, g.tm_internal_leading, g.tm_descent);
        r.add("%sINI w640=%d; INI h640=%d; INI w320=%d; INI h320=%d\n", p, Setting(INI_W640), Setting(INI_H640),
              Setting(INI_W320), Setting(INI_H320));
        r.add("%sINI TendRight=%d; INI TendBottom=%d\n", p, Setting(INI_TEND_RIGHT), Setting(INI_TEND_BOTTOM));
    }
    r.add("%slcd_sizes(0-%d): Sm=%d Lg=%d 320=%d 640=%d Cur=%d\n", p, g.lcd_size_count - 1, g.lcd_size_small,
          g.lcd_size_large, 43, 44, g.lcd_size_current);
    return text;
}

const char* ColorInfo(const char* prefix)
{
    static char text[1024];
    const char* p = prefix ? prefix : "";
    Report r{text, sizeof text};
    text[0] = '\0';
    r.add("%s          R   G   B            R   G   B\n", p);
    // Names are padded to seven characters so that the columns line up under the header.
    const struct {
        const char* a;
        uint32_t ca;
        const char* b;
        uint32_t cb;
    } pairs[] = {
        {"crFgMmi", crFgMmi, "crBgMmi", crBgMmi},
        {"crFgAlt", crFgAlt, "crBgAlt", crBgAlt},
        {"crFg   ", crFg, "crBg   ", crBg},
    };
    for (const auto& pr : pairs) {
        r.add("%s%s %3u %3u %3u  ", p, pr.a, Red(pr.ca), Green(pr.ca), Blue(pr.ca));
        r.add("%s%s %3u %3u %3u\n", p, pr.b, Red(pr.cb), Green(pr.cb), Blue(pr.cb));
    }
    return text;
}

// Overwrites the six drawing slots without looking at what they hold, unlike
// Install_desktop_services; a null callback clears its slot. The parameter hides the stored
// desktop of the same name, so the stored one is not touched. services must not be null.
void Use_desktop_drawing(const Shell_desktop& desktop, Shell_services* services)
{
    services->gdi_text = desktop.gdi_text;
    services->gdi_fill_rect = desktop.gdi_fill_rect;
    services->gdi_line = desktop.gdi_line;
    services->gdi_frame = desktop.gdi_frame;
    services->gdi_icon = desktop.gdi_icon;
    services->gdi_axis_label = desktop.gdi_axis_label;
}
