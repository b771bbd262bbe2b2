// Shell services without windows.
//
// The terminal is the session window's stand-in: it is in use for the whole run, traces reach
// it as the session window's output area would show them (without the carriage returns the
// window needs), and texts for the command line appear as lines of their own. A message box is
// written to the trace and answered by the script (Script_dialog_answer): its scripted answer,
// else Cancel or the only button; in a session without a script that default answer is taken
// and the session goes on.
#include "win/headless_shell.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "diag/monitor_level.h"
#include "kernel/shell.h"
#include "kernel/text_utils.h"
#include "platform/loop.h"
#include "testsupport/script.h"
#include "win/settings.h"
#include "win/shell_services.h"

namespace {

bool scripted = false;

// The terminal is a UTF-8 one; the firmware's texts are in the LCD character set (the degree
// sign one byte, Japanese two), so each is converted on its way out.
std::string Terminal_text(const char* text)
{
    const size_t length = std::strlen(text);
    std::string utf8(text, length);
    utf8.resize(length * 3 + 1);  // a character grows to three bytes at most
    utf8.resize(size_t(Lcd_to_utf8_in_place(utf8.data(), int(length), int(utf8.size()))));
    return utf8;
}

// The terminal shows line feeds; the carriage returns added for the window go.
void Terminal_insert(const char* text)
{
    const std::string utf8 = Terminal_text(text);
    for (size_t i = 0; i < utf8.size(); ++i)
        if (utf8[i] != '\r' || i + 1 >= utf8.size() || utf8[i + 1] != '\n') std::fputc(utf8[i], stdout);
    std::fflush(stdout);
}

void Terminal_command_line(const char* text)
{
    std::printf("> %s\n", Terminal_text(text).c_str());
    std::fflush(stdout);
}

void Headless_pump_messages() { platform::Pump_pending(); }

struct Box_buttons {
    const char* names[3];
    int ids[3];
    int count;
};

Box_buttons Buttons_of(unsigned type)
{
    switch (type & 0x0F) {
    case MB_OKCANCEL: return {{"OK", "Cancel"}, {IDOK, IDCANCEL}, 2};
    case MB_ABORTRETRYIGNORE: return {{"Abort", "Retry", "Ignore"}, {IDABORT, IDRETRY, IDIGNORE}, 3};
    case MB_YESNOCANCEL: return {{"Yes", "No", "Cancel"}, {IDYES, IDNO, IDCANCEL}, 3};
    case MB_YESNO: return {{"No", "Yes"}, {IDNO, IDYES}, 2};
    case MB_RETRYCANCEL: return {{"Retry", "Cancel"}, {IDRETRY, IDCANCEL}, 2};
    default: return {{"OK"}, {IDOK}, 1};
    }
}

}  // namespace

int Headless_message_box(void*, unsigned type, const char* caption, const char* body)
{
    if (!(type & MB_TEXT_TRACED)) PcPrintf("message box \"%s\": %s\n", caption ? caption : "", body ? body : "");
    const Box_buttons b = Buttons_of(type);
    const int choice = Script_dialog_answer(caption, b.names, b.count);
    return b.ids[(choice >= 0 && choice < b.count) ? choice : 0];
}

bool Headless_answer_start_box(const char* text, uint8_t key)
{
    const char shown = key >= 0x20 && key < 0x7F ? char(key) : '?';
    PcPrintf("message box \"Database start\": %s\n", text ? text : "");
    if (scripted) {
        char button[8];
        std::snprintf(button, sizeof button, "Key %c", shown);
        const char* const buttons[1] = {button};
        Script_dialog_answer("Database start", buttons, 1);
    } else {
        PcPrintf("win38: no display and no script to press a key: the start takes key %c and goes on\n", shown);
    }
    return true;
}

void Install_headless_shell(const Headless_settings& settings)
{
    scripted = settings.scripted;
    ini_settings[INI_PCPRINTF_FILE].value = settings.trace_to_file ? 1 : 0;
    // The terminal is open for the whole run, whatever "SessionWin" says of the window.
    useSession = settings.trace_to_screen ? 1 : 0;
    if (settings.monitor_level > 0) SetMonitorLevel(settings.monitor_level);

    Shell_desktop desktop{};
    desktop.session_insert = Terminal_insert;
    desktop.session_command_replace = Terminal_command_line;
    desktop.message_box = Headless_message_box;
    desktop.pump_messages = Headless_pump_messages;
    desktop.answer_start_box = Headless_answer_start_box;
    Install_desktop_services(desktop, nullptr);
}
