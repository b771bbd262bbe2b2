// The table of shell services and the calls the firmware makes through it.
#include "kernel/shell.h"

#include <cstdio>

#include "kernel/message.h"
#include "kernel/task.h"
#include "kernel/text_utils.h"
#include "platform/loop.h"

// The name held here can be at most LOAD_FNAME_SIZE - 1 characters, since the array also holds the
// terminator. It starts empty.
char load_fname12[LOAD_FNAME_SIZE] = "";
uint8_t LCDstyle = 0;

namespace {

// Output goes to stderr, and the result is that of vfprintf: the number of characters written, or
// a negative value on an output error. VPcPrintf and PcPrintf hand this value straight back.
int Default_vprint(const char* fmt, va_list ap)
{
    return std::vfprintf(stderr, fmt, ap);
}

// Unlike the empty defaults around it, this one does real work: code that calls PumpMessages still
// gets the platform loop's pending work served when no shell is installed.
void Default_pump_messages()
{
    platform::Pump_pending();
}

void Default_move_mouse_to_lcd() {}

// Without a link the message has nowhere to go; the buffer is still the callee's to free.
void Default_send_via_dde(task_msg* msg, int task_id)
{
    // The release is made under the task_id the caller passed to SendViaDDE, so the caller must
    // not touch msg after the call.
    Release_buffer(msg, task_id);
}

// Answers false for every level, so code that asks before tracing stays quiet.
bool Default_monitor_level_on(int) { return false; }

// Without a window there is nothing to draw on.
void Default_gdi_text(int, int, const char*, int, int) {}
void Default_gdi_fill_rect(const gdi_rect*) {}
void Default_gdi_line(const gfx_line*) {}
void Default_gdi_frame(const gdi_rect*, int) {}
void Default_gdi_icon(uint16_t, int, int, int, int, int) {}
void Default_gdi_axis_label(int32_t, int, int) {}
void Default_repaint_lcd() {}
void Default_update_lcd_window() {}
void Default_grid_scroll_bar(const grid_scroll_bar_rec*) {}
void Default_grid_scroll_pos(int32_t) {}
// Without a desktop there are no menus to re-text, no editor to tell and no session window.
void Default_relabel_for_language() {}
// A notification goes to the editor through the editor service when one is connected.
void Default_send_to_wexo(int code, int kind, int size, const void* data)
{
    // The question goes through the installed table, not to Default_wexo_present, so a shell that
    // supplies only the wexo_present and wexo_record services gets its notifications through this
    // default. With the full default table the answer is false and the notification is dropped.
    if (size < 0 || !Shell().wexo_present()) return;
    // Kind fills the upper 16 bits and code the lower 16: kind 2 with code 790 (0x316) gives
    // 0x00020316. The mask keeps a negative code from spilling into the kind, as -1 becomes
    // 0xFFFF, and the cast before the shift keeps the shift unsigned.
    Shell().wexo_record(uint32_t(kind) << 16 | uint32_t(code & 0xFFFF), data, uint32_t(size));
}
bool Default_use_session() { return false; }
int Default_display_language_setting() { return 0; }

// Without a desktop a box is only a trace line; it takes Cancel, else its first button.
int Default_show_message(void*, unsigned type, const char* text)
{
    std::fprintf(stderr, "%s\n", text);
    // The low four bits of type select the button set; icon and default-button flags lie above
    // them and must be masked off, or a box with an icon would match no case. A yes/no box is
    // answered No and an abort/retry/ignore box Abort, so with nobody at the screen a question is
    // never answered with consent. Other sets, the plain OK box among them, return IDOK.
    switch (type & 0x0F) {
    case MB_OKCANCEL: case MB_YESNOCANCEL: case MB_RETRYCANCEL: return IDCANCEL;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNO: return IDNO;
    default: return IDOK;
    }
}
void Default_session_print(const char*) {}
void Default_clear_session_text() {}
void Default_apply_background_colour() {}

// Without the shell's snapshot module no file is read or written; the callers see a failure.
bool Default_load_snapshot(const char* name, uint8_t*, int)
{
    // The precision limits the traced name to 40 characters, and a null name prints as empty,
    // because passing null to %s is undefined.
    std::fprintf(stderr, "ERROR: no snapshot loader in this program: %.40s\n", name ? name : "");
    return false;
}
bool Default_save_snapshot(const char* name, char*, bool)
{
    std::fprintf(stderr, "ERROR: no snapshot writer in this program: %.40s\n", name ? name : "");
    return false;
}
// Each of the three buffers may be null. Those given are set to empty strings, so a caller that
// ignores the 0 result does not read leftover text as a file name.
uint16_t Default_next_auto_snapshot_name(char* load, char* save, char* del)
{
    if (load) load[0] = 0;
    if (save) save[0] = 0;
    if (del) del[0] = 0;
    return 0;
}
void Default_enable_load_menus() {}
void Default_shutdown_shell() { platform::Quit(0); }
// Returns 2 without looking at the argument list; SpawnProgram passes this on as its result.
int Default_spawn_program(char* const*)
{
    std::fprintf(stderr, "ERROR: this program starts no other programs\n");
    return 2;
}

// Without a session window there is no command history to list.
void Default_print_command_buffer() {}

// Without the shell's settings module the window-geometry settings live in memory only, with
// the settings file's defaults; a write has no file to go to and says so.
struct window_setting_rec {
    const char* key;
    int32_t value;
};
// The table is writable and lasts as long as the process. Values changed through
// Default_write_window_setting therefore survive Reset_shell_services, which restores only the
// function pointers.
window_setting_rec default_window_settings[] = {
    {"TendRight", 0}, {"TendBottom", 0}, {"w320", 0}, {"h320", 10}, {"w640", 0}, {"h640", 20},
};
// Finds a key by a comparison that ignores case, so "TENDRIGHT" finds "TendRight". The pointer
// leads into the table itself, which lets the writer change the value in place; a null or unknown
// key gives null.
window_setting_rec* Default_window_setting(const char* key)
{
    if (!key) return nullptr;
    for (window_setting_rec& s : default_window_settings)
        if (Compare_nocase(s.key, key) == 0) return &s;
    return nullptr;
}
// On false, *value is left as it was, so a caller can preset its own fallback before asking. An
// unknown key and a null value pointer both give false.
bool Default_read_window_setting(const char* key, int32_t* value)
{
    const window_setting_rec* s = Default_window_setting(key);
    if (!s || !value) return false;
    *value = s->value;
    return true;
}
// Returns -1 in both cases, yet a known key does take the new value and later reads return it; -1
// means only that nothing reached a file. An unknown key changes nothing and is not traced.
int Default_write_window_setting(const char* key, int32_t value)
{
    window_setting_rec* s = Default_window_setting(key);
    if (!s) return -1;
    s->value = value;
    // Prints the table's spelling of the key, which can differ in case from the one the caller
    // passed.
    std::fprintf(stderr, "ERROR: no settings file in this program: %s not written\n", s->key);
    return -1;
}

// Without the shell's colours the LCD keeps its default pairs in memory.
uint32_t default_lcd_colours[LCD_COLOUR_COUNT] = {0xC0C0C0, 0x800000, 0xFFFF00, 0xFF0000, 0x800000, 0xC0C0C0};
uint32_t Default_get_lcd_colour(int which)
{
    // An index outside 0 to LCD_COLOUR_COUNT - 1 gives 0, which is also a possible colour value,
    // so the result alone does not reveal a bad index.
    return (which >= 0 && which < LCD_COLOUR_COUNT) ? default_lcd_colours[which] : 0;
}
// A colour for an index out of range is dropped without a trace. Like the window settings, stored
// colours outlive Reset_shell_services.
void Default_set_lcd_colour(int which, uint32_t colour)
{
    if (which >= 0 && which < LCD_COLOUR_COUNT) default_lcd_colours[which] = colour;
}
bool Default_answer_start_box(const char*, uint8_t) { return false; }
// Without a link the progress has nobody to go to.
void Default_send_dde_pct(uint8_t) {}
// Without a staging window a staging reply is only traced.
void Default_forward_staging_reply(task_msg* msg)
{
    // The code is read from msg before the release on the next line; swapping the two would read a
    // buffer already given back. The trace itself goes through the installed vprint, so a shell
    // that replaces only that service still sees it.
    PcPrintf("Staging reply %d: no staging window in this program\n", Msg_code(msg));
    Release_buffer(msg, dbintid);
}
void Default_send_next_load_file() {}
// Returns 0 for every name, which a caller cannot tell from a stored 0.
int32_t Default_read_setting_int(const char*, const char*) { return 0; }
bool Default_put_clipboard_text(const uint16_t*, int) { return false; }
// The result is -1 rather than 0, and the buffer is left untouched, so a caller must check the
// result before reading the text.
int Default_get_clipboard_text(uint16_t*, int) { return -1; }
bool Default_wexo_present() { return false; }
// Reached through Default_send_to_wexo only when a shell supplies wexo_present but no wexo_record;
// the record is then dropped.
uint32_t Default_wexo_record(uint32_t, const void*, uint32_t) { return 0; }
void Default_build_window_title() {}

// The entries are positional and must follow the field order of Shell_services. Neighbours of the
// same signature, such as Default_repaint_lcd and Default_update_lcd_window, would compile when
// swapped and then answer each other's calls. The table is const because Install_shell_services
// and Reset_shell_services both copy from it.
const Shell_services default_services = {
    Default_vprint, Default_pump_messages, Default_move_mouse_to_lcd, Default_send_via_dde,
    Default_monitor_level_on,
    Default_gdi_text, Default_gdi_fill_rect, Default_gdi_line, Default_gdi_frame, Default_gdi_icon,
    Default_gdi_axis_label, Default_repaint_lcd, Default_update_lcd_window,
    Default_grid_scroll_bar, Default_grid_scroll_pos,
    Default_relabel_for_language, Default_send_to_wexo, Default_use_session,
    Default_display_language_setting,
    Default_show_message, Default_session_print, Default_clear_session_text,
    Default_apply_background_colour,
    Default_load_snapshot, Default_save_snapshot, Default_next_auto_snapshot_name,
    Default_enable_load_menus, Default_shutdown_shell, Default_spawn_program,
    Default_print_command_buffer, Default_read_window_setting, Default_write_window_setting,
    Default_get_lcd_colour, Default_set_lcd_colour,
    Default_answer_start_box, Default_send_dde_pct,
    Default_forward_staging_reply, Default_send_next_load_file,
    Default_read_setting_int,
    Default_put_clipboard_text, Default_get_clipboard_text,
    Default_wexo_present, Default_wexo_record,
    Default_build_window_title,
};

// The one table all the wrappers below call through. It starts as a full copy of the defaults and
// no entry is ever left null, which is why the wrappers call without checking. It must stay
// defined after default_services, whose contents it copies.
Shell_services installed = default_services;

}  // namespace

// Replaces the whole table and then fills each null entry from the defaults. Nothing is merged
// with the table installed before: if a first call supplies vprint and a second leaves it null,
// output goes back to stderr.
void Install_shell_services(const Shell_services& services)
{
    // The table is copied, so the caller's struct need not outlive the call; whatever its
    // functions point to or use must.
    installed = services;
    // Every field of Shell_services needs such a line. A field added without one stays null when a
    // shell does not supply it, and its wrapper then calls through a null pointer.
    if (!installed.vprint) installed.vprint = default_services.vprint;
    if (!installed.pump_messages) installed.pump_messages = default_services.pump_messages;
    if (!installed.move_mouse_to_lcd) installed.move_mouse_to_lcd = default_services.move_mouse_to_lcd;
    if (!installed.send_via_dde) installed.send_via_dde = default_services.send_via_dde;
    if (!installed.monitor_level_on) installed.monitor_level_on = default_services.monitor_level_on;
    if (!installed.gdi_text) installed.gdi_text = default_services.gdi_text;
    if (!installed.gdi_fill_rect) installed.gdi_fill_rect = default_services.gdi_fill_rect;
    if (!installed.gdi_line) installed.gdi_line = default_services.gdi_line;
    if (!installed.gdi_frame) installed.gdi_frame = default_services.gdi_frame;
    if (!installed.gdi_icon) installed.gdi_icon = default_services.gdi_icon;
    if (!installed.gdi_axis_label) installed.gdi_axis_label = default_services.gdi_axis_label;
    if (!installed.repaint_lcd) installed.repaint_lcd = default_services.repaint_lcd;
    if (!installed.update_lcd_window) installed.update_lcd_window = default_services.update_lcd_window;
    if (!installed.grid_scroll_bar) installed.grid_scroll_bar = default_services.grid_scroll_bar;
    if (!installed.grid_scroll_pos) installed.grid_scroll_pos = default_services.grid_scroll_pos;
    if (!installed.relabel_for_language) installed.relabel_for_language = default_services.relabel_for_language;
    if (!installed.send_to_wexo) installed.send_to_wexo = default_services.send_to_wexo;
    if (!installed.use_session) installed.use_session = default_services.use_session;
    if (!installed.display_language_setting)
        installed.display_language_setting = default_services.display_language_setting;
    if (!installed.show_message) installed.show_message = default_services.show_message;
    if (!installed.session_print) installed.session_print = default_services.session_print;
    if (!installed.clear_session_text) installed.clear_session_text = default_services.clear_session_text;
    if (!installed.apply_background_colour)
        installed.apply_background_colour = default_services.apply_background_colour;
    if (!installed.load_snapshot) installed.load_snapshot = default_services.load_snapshot;
    if (!installed.save_snapshot) installed.save_snapshot = default_services.save_snapshot;
    if (!installed.next_auto_snapshot_name)
        installed.next_auto_snapshot_name = default_services.next_auto_snapshot_name;
    if (!installed.enable_load_menus) installed.enable_load_menus = default_services.enable_load_menus;
    if (!installed.shutdown_shell) installed.shutdown_shell = default_services.shutdown_shell;
    if (!installed.spawn_program) installed.spawn_program = default_services.spawn_program;
    if (!installed.print_command_buffer) installed.print_command_buffer = default_services.print_command_buffer;
    if (!installed.read_window_setting) installed.read_window_setting = default_services.read_window_setting;
    if (!installed.write_window_setting) installed.write_window_setting = default_services.write_window_setting;
    if (!installed.get_lcd_colour) installed.get_lcd_colour = default_services.get_lcd_colour;
    if (!installed.set_lcd_colour) installed.set_lcd_colour = default_services.set_lcd_colour;
    if (!installed.answer_start_box) installed.answer_start_box = default_services.answer_start_box;
    if (!installed.send_dde_pct) installed.send_dde_pct = default_services.send_dde_pct;
    if (!installed.forward_staging_reply)
        installed.forward_staging_reply = default_services.forward_staging_reply;
    if (!installed.send_next_load_file) installed.send_next_load_file = default_services.send_next_load_file;
    if (!installed.read_setting_int) installed.read_setting_int = default_services.read_setting_int;
    if (!installed.put_clipboard_text) installed.put_clipboard_text = default_services.put_clipboard_text;
    if (!installed.get_clipboard_text) installed.get_clipboard_text = default_services.get_clipboard_text;
    if (!installed.wexo_present) installed.wexo_present = default_services.wexo_present;
    if (!installed.wexo_record) installed.wexo_record = default_services.wexo_record;
    if (!installed.build_window_title) installed.build_window_title = default_services.build_window_title;
}

// Restores the functions only; window settings and LCD colours changed through the defaults keep
// their values.
void Reset_shell_services() { installed = default_services; }

// The reference is to the live table, so a caller that keeps it sees the services of any later
// install or reset.
const Shell_services& Shell() { return installed; }

// The service consumes ap; the caller still owes its va_end and must not read further arguments
// from it.
int VPcPrintf(const char* fmt, va_list ap) { return installed.vprint(fmt, ap); }

int PcPrintf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int n = installed.vprint(fmt, ap);
    va_end(ap);
    return n;
}

void PumpMessages() { installed.pump_messages(); }
void MoveMouseToLcd() { installed.move_mouse_to_lcd(); }
void BuildWindowTitle() { installed.build_window_title(); }
void SendViaDDE(task_msg* msg, int task_id) { installed.send_via_dde(msg, task_id); }
void SendDdePct(uint8_t percent) { installed.send_dde_pct(percent); }
void ForwardStagingReply(task_msg* msg) { installed.forward_staging_reply(msg); }
void SendNextLoadFile() { installed.send_next_load_file(); }
bool MonitorLevelOn(int level) { return installed.monitor_level_on(level); }
void GdiText(int x, int y, const char* text, int count, int attr)
{
    installed.gdi_text(x, y, text, count, attr);
}
void GdiFillRect(const gdi_rect* rect) { installed.gdi_fill_rect(rect); }
void GdiLine(const gfx_line* line) { installed.gdi_line(line); }
void GdiFrame(const gdi_rect* rect, int style) { installed.gdi_frame(rect, style); }
void GdiIcon(uint16_t icon, int frame, int x, int y, int attr, int flag)
{
    installed.gdi_icon(icon, frame, x, y, attr, flag);
}
void GdiAxisLabel(int32_t value, int column, int y) { installed.gdi_axis_label(value, column, y); }
void RepaintLcd() { installed.repaint_lcd(); }
void UpdateLcdWindow() { installed.update_lcd_window(); }
// A null bar is dropped here, so an installed service may read the record without its own check.
// The drawing wrappers above pass their pointers on as they come.
void GridScrollBar(const grid_scroll_bar_rec* bar)
{
    if (bar) installed.grid_scroll_bar(bar);
}
void GridScrollPos(int32_t position) { installed.grid_scroll_pos(position); }
void RelabelForLanguage() { installed.relabel_for_language(); }
// Size 0 with null data passes, which allows a notification made of code and kind alone. Positive
// sizes need a buffer, and negative sizes are dropped.
void SendToWexo(int code, int kind, int size, const void* data)
{
    // A negative size or a missing buffer would hand the receiver an unbounded read.
    if (size < 0 || (size > 0 && !data)) return;
    installed.send_to_wexo(code, kind, size, data);
}
bool UseSession() { return installed.use_session(); }
int DisplayLanguageSetting() { return installed.display_language_setting(); }
bool AnswerStartBox(const char* text, uint8_t key) { return installed.answer_start_box(text, key); }

// The buffer must hold SHELL_TEXT_MAX + 1 bytes; longer output is cut and still terminated. The
// result is the length the full text would have had, so it can exceed SHELL_TEXT_MAX and must not
// be used as an index into text without a clamp. A null fmt formats as empty.
int Vformat_shell_text(char* text, const char* fmt, va_list ap)
{
    const int n = std::vsnprintf(text, SHELL_TEXT_MAX + 1, fmt ? fmt : "", ap);
    if (n >= 0) return n;
    // After a formatting error the buffer's content cannot be relied on, so it is made an empty
    // string and the error is reported as length 0.
    text[0] = '\0';
    return 0;
}

void* session_owner_window = nullptr;

// Formats first, so services receive finished text and never a format string. The text lives on
// this stack frame: a service that shows it after returning must copy it. An empty text still
// brings up the box, because the caller needs a button as its answer.
int ShowMessage(void* owner, unsigned type, const char* fmt, ...)
{
    char text[SHELL_TEXT_MAX + 1];
    va_list ap;
    va_start(ap, fmt);
    Vformat_shell_text(text, fmt, ap);
    va_end(ap);
    return installed.show_message(owner, type, text);
}

int SessionPrintf(const char* fmt, ...)
{
    char text[SHELL_TEXT_MAX + 1];
    va_list ap;
    va_start(ap, fmt);
    const int n = Vformat_shell_text(text, fmt, ap);
    va_end(ap);
    // Empty output, a null fmt and a formatting error all end here, without a call to the service.
    if (n == 0 && text[0] == '\0') return 0;
    installed.session_print(text);
    // Vformat_shell_text reports the uncut length, so the result is clamped to what was really
    // passed on: a text 50 characters too long returns SHELL_TEXT_MAX, not SHELL_TEXT_MAX + 50.
    return n < SHELL_TEXT_MAX ? n : SHELL_TEXT_MAX;
}

void ClearSessionText() { installed.clear_session_text(); }
void ApplyBackgroundColour() { installed.apply_background_colour(); }

bool LoadSnapshot(const char* name, uint8_t* header, int mode)
{
    return installed.load_snapshot(name, header, mode);
}
bool SaveSnapshot(const char* name, char* description, bool with_trailer)
{
    return installed.save_snapshot(name, description, with_trailer);
}
uint16_t NextAutoSnapshotName(char* load, char* save, char* del)
{
    return installed.next_auto_snapshot_name(load, save, del);
}
void EnableLoadMenus() { installed.enable_load_menus(); }
void ShutdownShell() { installed.shutdown_shell(); }
int SpawnProgram(char* const argv[]) { return installed.spawn_program(argv); }
void ListCommandBuffer() { installed.print_command_buffer(); }
bool ReadWindowSetting(const char* key, int32_t* value) { return installed.read_window_setting(key, value); }
// With the default service the result is -1 even when the value was taken into memory, so a caller
// should not treat -1 as proof that the old value still applies.
int WriteWindowSetting(const char* key, int32_t value) { return installed.write_window_setting(key, value); }
uint32_t GetLcdColour(int which) { return installed.get_lcd_colour(which); }
void SetLcdColour(int which, uint32_t colour) { installed.set_lcd_colour(which, colour); }
