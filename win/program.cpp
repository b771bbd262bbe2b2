// The program's life without windows: the operating mode from the command line, the start-up
// order of the program entry, the session console on standard input, and the orderly end.
//
// The order matters to the firmware: what the last run left in the data folder is tidied and
// reported (run_leftovers.h), then the image "WIN38.RAM" is restored and a snapshot named on
// the command line is recorded before Kernel_start, whose database start then loads it; the
// rest of the command line runs as console commands only after the firmware has started.
// Termination signals and the console's end take the same road as closing the window: the
// exit warning (answered by the script, or Cancel), then the orderly end, which tells the
// partners with function code 814 and posts the quit message.
#include "win/program.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "Database/db_access.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/editor.h"
#include "diag/service/alt_screens.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_frame.h"
#include "Database/formats.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/moi.h"
#include "text/phrases.h"
#include "diag/console.h"
#include "diag/file_commands.h"
#include "flash/file_layer.h"
#include "flash/held_files.h"
#include "history/heap_store.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/net_effects.h"
#include "kernel/router.h"
#include "kernel/text_utils.h"
#include "kernel/shell.h"
#include "kernel/smon.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "network/payload_order.h"
#include "platform/files.h"
#include "platform/data_folder.h"
#include "platform/loop.h"
#include "platform/plugin.h"
#include "platform/signals.h"
#include "platform/spawn.h"
#include "testsupport/script.h"
#include "testsupport/startup.h"
#include "win/dde_link.h"
#include "win/headless_shell.h"
#include "win/lcd_commands.h"
#include "win/run_leftovers.h"
#include "win/run_options.h"
#include "win/settings.h"
#include "win/shell_services.h"
#include "win/snapshot.h"
#include "win/snapshot_dialog.h"
#include "ids/message_phrases.h"

char shell_cmdline[SHELL_CMDLINE_SIZE] = "";
int g_i47iteration = 0;
char szLcdDesc[SHELL_TITLE_SIZE] = "";
char szSesDesc[SHELL_TITLE_SIZE] = "";

namespace {

// The device frame of the LCD: large enough for the 640 x 480 style.
uint8_t lcd_device_frame[LCD_IMAGE_MAX];

bool shut_down = false;
bool script_run = false;
bool headless_run = false;
// From the termination watch until the run proper: the firmware start pumps from inside its
// own waits (task delays, boxes waiting for a key), which cannot return once the loop quits.
bool starting = false;

// Console input: bytes of a line not yet complete, and complete lines that wait while an
// earlier line runs (a command that pumps the loop, as the text generators do, must not see
// the next line run inside it, nor have it glued to its own).
int console_fd = -1;
// Bytes read and not yet taken apart into lines: a line runs as soon as it is complete, and the
// bytes behind it are taken while it runs (from a pump inside it), so an Esc typed after a
// command reaches the command's escape poll.
std::deque<char> console_raw;
bool console_raw_posted = false;
std::string console_pending;
bool console_overlong = false;
struct console_line {
    std::string text;
    bool overlong;
};
std::deque<console_line> console_lines;
bool console_running = false;
bool console_input_ended = false;  // end of input seen: the run ends once the waiting lines ran
constexpr size_t CONSOLE_LINE_MAX = 8095;
// The console asked whether to save before the end; the next line answers.
bool end_question = false;

// A line typed as one word: blanks dropped, letters in upper case.
std::string Typed_word(const std::string& line)
{
    std::string word;
    for (char c : line)
        if (!Is_white_space(c)) word += char(c >= 'a' && c <= 'z' ? c - 32 : c);
    return word;
}

// The words that end a headless session from its console.
bool Is_end_word(const std::string& line)
{
    const std::string word = Typed_word(line);
    return word == "QUIT" || word == "EXIT" || word == "BYE";
}

// Whether the end of this run loses changes the user made since the last save: on a controller
// the image or a snapshot keeps them; on a gateway a snapshot of its own database folder (what
// went to its controller is kept there, but the gateway's local parameters are not).
bool Unsaved_changes() { return bDbDirty != 0; }

// Says, on the way out, that changes are not saved. Also on the terminal that started a
// windowed run, where the session window is gone with the program.
void Tell_unsaved(const char* how, bool terminal)
{
    if (!Unsaved_changes()) return;
    static const char controller_text[] =
        "win38: %s: the database changes made since the last save are lost (SAVERAM saves them to WIN38.RAM, "
        "which the next start restores)\n";
    static const char gateway_text[] =
        "win38: %s: the database changes made on this gateway since the last save are lost (File > Save "
        "Database... saves them to a snapshot)\n";
    const char* text = Is_gateway_mode() ? gateway_text : controller_text;
    PcPrintf(text, how);
    if (terminal) std::fprintf(stderr, text, how);
}

void End_from_console(const char* how)
{
    end_question = false;
    Tell_unsaved(how, false);
    Program_shutdown();
}

// QUIT, EXIT or BYE on the console: as the window's exit, the database warning first when the
// database changed and "SaveWarn" is on; the next line answers it.
void Console_end_request()
{
    if (!Unsaved_changes() || Ini_get_int("Win 38", "SaveWarn") == 0) {
        End_from_console("ended from the console");
        return;
    }
    end_question = true;
    PcPrintf("message box \"%s\": The database has changed.\nDo you want to save it to disk?\n",
             Get_phrase(MPH_Database_Warning));
    PcPrintf(Is_gateway_mode() ? "win38: answer YES (save it to a snapshot and end), NO (end without saving) or CANCEL (go on)\n"
                               : "win38: answer YES (save it to WIN38.RAM and end), NO (end without saving) or CANCEL (go on)\n");
}

// The end of the exit warning's YES: the run ends once the changes are saved.
void End_after_save(bool saved)
{
    if (saved) {
        Program_shutdown();
        return;
    }
    PcPrintf("ERROR: the database was not saved; the run goes on\n");
}

void Answer_end_question(const std::string& line)
{
    end_question = false;
    const std::string word = Typed_word(line);
    if (word == "YES" || word == "Y") {
        // A gateway keeps its changes in a snapshot of its own choosing (the image is a
        // controller's), as the window's exit question does; the console asks for it line by
        // line, a script answers the dialog.
        if (Is_gateway_mode() && !script_run) {
            Console_save_open();
            return;
        }
        if (Is_gateway_mode()) Run_save_database_dialog();
        End_after_save(Is_gateway_mode() ? bDbDirty == 0 : Save_database_image());
        return;
    }
    if (word == "NO" || word == "N") {
        End_from_console("ended without saving");
        return;
    }
    PcPrintf("win38: the run goes on\n");
}

// One digit, or two when the character after the first is no point.
int Read_field(const char*& p)
{
    if (*p < '0' || *p > '9') return -1;
    int v = *p++ - '0';
    if (*p && *p != '.') {
        if (*p < '0' || *p > '9') return -1;
        v = v * 10 + (*p++ - '0');
    }
    return v;
}

void Controller_mode()
{
    unit_type = UNIT_CONTROLLER;
    this_unit_addr = 0;
    this_38_addr = 0;
    g_i47iteration = 0;
    std::snprintf(szLcdDesc, sizeof szLcdDesc, "Sim 430");
    std::snprintf(szSesDesc, sizeof szSesDesc, "Sim 430 (SESSION)");
}

void Run_console_line(std::string line)
{
    if (shut_down) return;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (end_question) {
        Answer_end_question(line);
        return;
    }
    if (Console_save_is_open()) {
        const Console_save_state state = Console_save_answer(line);
        if (state != Console_save_state::asking) End_after_save(state == Console_save_state::done && bDbDirty == 0);
        return;
    }
    // An Esc has reached the escape poll of the command it was typed for; it is no command.
    line.erase(std::remove(line.begin(), line.end(), '\x1b'), line.end());
    if (line.empty()) return;
    if (Is_end_word(line)) {
        Console_end_request();
        return;
    }
    // An Esc typed before this command was for an earlier one.
    session_key = 0;
    Console_run_line(line.c_str());
}

// Runs the complete lines in the order they came, one at a time; a call made while a line
// runs (from a pump inside it) leaves the new lines to the outer call.
void Run_waiting_console_lines()
{
    if (console_running) return;
    console_running = true;
    while (!console_lines.empty()) {
        const console_line line = std::move(console_lines.front());
        console_lines.pop_front();
        if (line.overlong) PcPrintf("ERROR: console line longer than %d characters refused\n", int(CONSOLE_LINE_MAX));
        else Run_console_line(line.text);
    }
    console_running = false;
    if (!console_input_ended) return;
    console_input_ended = false;
    if (shut_down) return;
    PcPrintf("win38: end of input\n");
    End_from_console("end of input");
}

// Takes the bytes read apart into lines and runs each line once it is complete. An Esc also
// goes to the console's escape poll (session_key), so "press ESC to abort" works here as in
// the session window; it stays in its line for a question that takes it as Cancel.
void Take_console_bytes()
{
    while (!console_raw.empty()) {
        const char c = console_raw.front();
        console_raw.pop_front();
        if (c == '\x1b') session_key = SESSION_KEY_ESCAPE;
        if (c == '\n') {
            console_lines.push_back({console_overlong ? std::string() : console_pending, console_overlong});
            console_pending.clear();
            console_overlong = false;
            // The bytes behind this line are taken while it runs.
            if (!console_running && !console_raw.empty() && !console_raw_posted) {
                console_raw_posted = true;
                platform::Post([] {
                    console_raw_posted = false;
                    Take_console_bytes();
                });
            }
            Run_waiting_console_lines();
            continue;
        }
        if (console_overlong) continue;
        if (console_pending.size() >= CONSOLE_LINE_MAX) {
            console_overlong = true;
            console_pending.clear();
            continue;
        }
        console_pending += c == '\0' ? ' ' : c;
    }
}

void Console_readable(int fd, bool, bool)
{
    char bytes[4096];
    const int n = platform::Fd_read(fd, bytes, sizeof bytes);
    if (n == -2) return;
    if (n <= 0) {
        // End of input ends the session: nobody can type another command or answer a question.
        Console_input_stop();
        Take_console_bytes();
        if (!console_pending.empty() && !console_overlong) console_lines.push_back({console_pending, false});
        console_pending.clear();
        console_input_ended = true;
        Run_waiting_console_lines();
        return;
    }
    Console_input_bytes(bytes, n);
}

// A line that starts as the gateway form but does not complete it starts a controller; the
// console then refuses the words as a command. Say why first, so the mistake is plain.
void Note_malformed_gateway_form()
{
    const char* p = shell_cmdline;
    while (Is_white_space(*p)) ++p;
    if (std::strncmp(p, "47.", 3) != 0) return;
    const char* end = p;
    while (*end && !Is_white_space(*end) && *end != ';') ++end;
    PcPrintf("ERROR: \"%.*s\" is no gateway form 47.a.b.L[.n] (a and b 0 to 9, L one of E, F, L, M): a "
             "controller starts and the line runs as console commands\n",
             int(std::min<ptrdiff_t>(end - p, 60)), p);
}

void Terminate(int signal_number)
{
    // During the start the request is met inside one of its waits; the start cannot be
    // unwound, so the process ends from there, as a quit met in a nested pump does. Nothing
    // has been saved yet: the image and the snapshots stay as they were.
    if (starting) {
        PcPrintf("win38: ended by signal %d during the start; nothing was saved\n", signal_number);
        std::fflush(nullptr);
        std::exit(0);
    }
    // Without a script nobody could answer the exit warning: the signal ends the run.
    if (!script_run) {
        char how[48];
        std::snprintf(how, sizeof how, "ended by signal %d", signal_number);
        Tell_unsaved(how, !headless_run);
        Program_shutdown();
        return;
    }
    ExitShell();
}

// The alternate-screen settings that changed while the program ran.
void Store_alternate_settings()
{
    ini_setting* browse = Ini_record(INI_BROWSE_PARAM);
    if (browse && browse->value != 0 && browse->value != int32_t(alt_browse_pnum)) {
        browse->value = alt_browse_pnum;
        WriteIniSetting(browse);
    }
    ini_setting* watch = Ini_record(INI_WATCH_PARAM);
    if (watch && watch->value != 0 && watch->value != int32_t(alt_watch_pnum)) {
        watch->value = alt_watch_pnum;
        WriteIniSetting(watch);
    }
    ini_setting* screen = Ini_record(INI_BROWSE_SCREEN);
    if (screen && screen->value != 0 && screen->value != alt_browse_snum) {
        screen->value = alt_browse_snum;
        WriteIniSetting(screen);
    }
    ini_setting* option = Ini_record(INI_WATCH_OPTION);
    if (option && option->value != alt_watch_option) {
        option->value = alt_watch_option;
        WriteIniSetting(option);
    }
}

void Install_services()
{
    Headless_settings hs;
    hs.trace_to_file = ini_settings[INI_PCPRINTF_FILE].value != 0;
    hs.trace_to_screen = true;
    hs.scripted = script_run;
    Install_headless_shell(hs);
}

// How the virtual clock passes the time in which nothing is due once the run proper begins:
// at the rate the user gave; else, while a person types at the headless console, not at all
// (ADVANCE moves it); else as fast as the program runs. Said on the console, where a person
// reads it.
void Set_virtual_pace(const Run_options& options, bool console)
{
    if (!options.virtual_clock) return;
    if (options.virtual_rate > 0) {
        platform::Set_virtual_rate(options.virtual_rate);
        if (console)
            PcPrintf("win38: the virtual clock runs %g virtual seconds to a real second; ADVANCE SECONDS "
                     "moves it on at once\n", options.virtual_rate);
    } else if (console) {
        platform::Set_virtual_rate(0);
        PcPrintf("win38: the virtual clock stands while the console waits; ADVANCE SECONDS moves it on\n");
    }
}

// Standard input that is /dev/null: a run in the background with no console at all.
bool Input_is_null(int fd)
{
    struct stat in{}, null{};
    return fstat(fd, &in) == 0 && S_ISCHR(in.st_mode) && stat("/dev/null", &null) == 0 && in.st_rdev == null.st_rdev;
}

// The data folder is this program's alone while it runs: a second program started there is
// refused before it reads or writes anything. A folder that cannot be written is noted in
// read_only. Returns false when the start must stop.
bool Claim_data_folder(std::string* folder, bool* read_only, bool* locked)
{
    char path[platform::FS_PATH_MAX];
    if (platform::Map_path(szDbPath, path, sizeof path, platform::PATH_ANYWHERE) != 0) return true;
    *folder = path;
    const platform::Folder_lock_state lock = platform::Lock_data_folder(path);
    switch (lock.result) {
    case platform::Folder_lock_result::locked: *locked = true; break;
    case platform::Folder_lock_result::read_only: *read_only = true; break;
    case platform::Folder_lock_result::held: {
        char holder[32] = "";
        if (lock.holder_pid > 0) std::snprintf(holder, sizeof holder, " (process %d)", lock.holder_pid);
        std::fprintf(stderr,
                     "ERROR: another win38 runs in the data folder %s%s; one program at a time keeps its database "
                     "image and history there: end that one, or start this one in another folder\n",
                     path, holder);
        return false;
    }
    case platform::Folder_lock_result::failed:
        std::fprintf(stderr, "WARNING: the data folder cannot be locked (%s): a second program started there is not refused\n",
                     lock.error.c_str());
        break;
    }
    return true;
}

// The files of the data folder this run holds, which another unit's file operations may read
// but never remove or replace: the folder's lock (while this program holds it), and on a
// controller its database image and the mark of its unsaved changes.
void Hold_run_files(bool locked)
{
    if (locked) Hold_files("folder lock", szDbPath, {platform::FOLDER_LOCK_FILE}, "the lock of this instance's data folder");
    if (Is_gateway_mode()) return;
    Hold_files("database image", szDbPath, {SNAPSHOT_IMAGE_NAME}, "this instance's database image");
    Hold_files("unsaved mark", szDbPath, {UNSAVED_MARK_NAME}, "the mark of this instance's unsaved database changes");
}

// A data folder without the device description library (its index "device.lst") gets the
// library shipped beside the program, so that the first start raises no file alarm. Files the
// folder holds are kept.
void Provide_device_library(const std::string& folder)
{
    char path[DB_PATH_SIZE + 16];
    std::snprintf(path, sizeof path, "%.*s%s", DB_PATH_SIZE, szDbPath, "device.lst");
    if (File_stat(path, nullptr, nullptr) & platform::FILE_MODE_REG) return;
    const std::string shipped = platform::Program_folder() + "devices";
    std::vector<std::string> copied;
    std::string error;
    const bool ok = platform::Copy_missing_files(shipped, folder, &copied, &error);
    if (!copied.empty()) {
        std::string names;
        for (const std::string& n : copied) names += (names.empty() ? "" : ", ") + n;
        PcPrintf("win38: the data folder had no device description library; copied from %s: %s\n", shipped.c_str(),
                 names.c_str());
    }
    if (!ok) PcPrintf("ERROR: the device description library could not be copied into the data folder: %s\n", error.c_str());
}

// Why a snapshot named on the command line cannot be loaded: "" when it can be tried. A file
// that is missing or no snapshot at all loads nothing, and the database restored from the image
// stays (a load that fails half way would have to clear it).
const char* Snapshot_unusable(const char* name)
{
    char path[DB_PATH_SIZE + 16];
    std::snprintf(path, sizeof path, "%.*s%s", DB_PATH_SIZE, szDbPath, name);
    const int f = File_open(path, platform::FILE_READ | platform::FILE_BINARY);
    if (f < 0) return "no such file in the data folder";
    uint8_t head[47];
    const int n = File_read(f, head, sizeof head);
    File_close(f);
    snapshot_entry entry{};
    return Snapshot_read_entry(head, n, name, &entry) ? "" : "not a snapshot file";
}

int32_t Format_setting(const char* key, int32_t low, int32_t high, int32_t fallback)
{
    const int32_t v = Ini_get_int("Win 38", key);
    return v >= low && v <= high ? v : fallback;
}

}  // namespace

void ParseCommandLineMode()
{
    Controller_mode();
    char* start = shell_cmdline;
    while (Is_white_space(*start)) ++start;
    if (std::strncmp(start, "47.", 3) != 0) return;
    const char* p = start + 3;
    const int a = Read_field(p);
    if (a < 0 || a > 9 || *p != '.') return;
    ++p;
    const int b = Read_field(p);
    if (b < 0 || b > 9 || *p != '.') return;
    ++p;
    char letter = 0;
    const char* letter_at = nullptr;
    if (*p && *p != '5') {
        letter = *p;
        letter_at = p;
    }
    int iteration = 0;
    const char* end = nullptr;  // one past the last character of the form
    if (letter_at) {
        if (letter_at[1] == '.' && letter_at[2]) {
            iteration = letter_at[2] >= '0' && letter_at[2] <= '9' ? letter_at[2] - '0' : 0;
            end = letter_at + 3;
        } else {
            end = letter_at[1] ? letter_at + 2 : letter_at + 1;
        }
    }
    int port;
    switch (letter) {
    case 'E': port = 1; break;
    case 'F': port = 2; break;
    case 'L': port = 0; break;
    case 'M': port = 3; break;
    default: return;
    }
    unit_type = UNIT_GATEWAY;
    this_unit_addr = 100 + a;
    this_38_addr = b;
    this_38_connport = port;
    g_i47iteration = iteration;
    std::snprintf(szLcdDesc, sizeof szLcdDesc, "Win 430 - Unit %d", b);
    std::snprintf(szSesDesc, sizeof szSesDesc, "Win 430 - Unit %d (SESSION) Conn:%c", b, letter);
    for (char* q = shell_cmdline; q < end; ++q) *q = ' ';
}

bool Take_command_line_snapshot()
{
    char* line = shell_cmdline;
    char* p = line;
    while (Is_white_space(*p)) ++p;
    bool load = false;
    if (std::strlen(p) >= 5 && (p[0] | 0x20) == 'l' && (p[1] | 0x20) == 'o' && (p[2] | 0x20) == 'a' &&
        (p[3] | 0x20) == 'd' && p[4] == ' ') {
        load = true;
        p += 5;
        while (Is_white_space(*p)) ++p;
    } else if ((p[0] | 0x20) == 'l' && (p[1] | 0x20) == 'o' && (p[2] | 0x20) == 'a' && (p[3] | 0x20) == 'd' &&
               (p[4] == 0 || p[4] == ';')) {
        // LOAD with no name after it asks for a snapshot too; without this it would run as a
        // console command nobody has.
        load = true;
        p += 4;
    }
    char* word = p;
    while (*p && *p != ';' && *p != ' ') ++p;
    const std::string text(word, size_t(p - word));
    if (!load && text.find(".S38") == std::string::npos && text.find(".s38") == std::string::npos) return false;
    char name[SNAPSHOT_NAME_SIZE];
    NormalizeSnapshotName(name, text.c_str(), true);
    const char* unusable = name[0] ? Snapshot_unusable(name) : "";
    const bool usable = name[0] && !*unusable;
    std::snprintf(load_fname12, LOAD_FNAME_SIZE, "%s", usable ? name : "");
    if (!usable) {
        // The name is shown in the box only as far as it is printable.
        std::string shown;
        for (char c : text.substr(0, 60)) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
        ShowMessage(nullptr, MB_OK | MB_ICONERROR | MB_TEXT_TRACED, "@Sim 38 Startup Error\nCannot LOAD file: %s",
                    shown.c_str());
        if (text.empty())
            PcPrintf("ERROR: Cannot LOAD file: LOAD needs the name of a snapshot (win38 LOAD NAME.S38); "
                     "nothing is loaded\n");
        else if (!name[0]) PcPrintf("ERROR: Cannot LOAD file: %s\n", shown.c_str());
        else
            PcPrintf("ERROR: Cannot LOAD file: %s (%s: %s); nothing is loaded, the database stays as it was\n",
                     shown.c_str(), name, unusable);
    }
    char* stop = *p ? p + 1 : p;
    for (char* q = line; q < stop; ++q) *q = ' ';
    return true;
}

bool Restore_database_image()
{
    char path[DB_PATH_SIZE + 16];
    std::snprintf(path, sizeof path, "%.*s%s", DB_PATH_SIZE, szDbPath, SNAPSHOT_IMAGE_NAME);
    const int f = File_open(path, platform::FILE_READ | platform::FILE_BINARY);
    if (f < 0) return true;
    File_close(f);
    if (LoadSnapshot(SNAPSHOT_IMAGE_NAME, nullptr, SNAPSHOT_LOAD_IMAGE)) return true;
    // The database is cleared next and a save writes a new image: what may still be recovered
    // from this one is kept beside it first.
    char kept[128];
    if (Snapshot_keep_damaged_image(kept, sizeof kept))
        PcPrintf("ERROR: could not restore non-Runtime DB from WIN38.RAM (the file is kept as %s; "
                 "SAVERAM writes a new WIN38.RAM)\n", kept);
    else
        PcPrintf("ERROR: could not restore non-Runtime DB from WIN38.RAM (the file could not be kept "
                 "aside: %s; SAVERAM writes over it)\n", kept);
    image_restore_failed = true;
    return false;
}

int Program_run(const char* command_line, const Run_options& options, const Program_windows* windows)
{
    const Program_windows none{};
    const Program_windows& w = windows ? *windows : none;
    Program_shutdown_reset();
    script_run = !options.script.empty();
    static const Script_shell script_shell = {Lcd_command, ExitShell, Lcd_command_unavailable};
    Set_script_shell(&script_shell);
    Set_script_answers(script_run);
    std::memset(db_image, 0, DB_IMAGE_HEADER_SIZE);
    Build_moi_names();
    const size_t len = command_line ? std::strlen(command_line) : 0;
    if (len >= size_t(SHELL_CMDLINE_SIZE)) {
        std::fprintf(stderr, "ERROR: the command line is longer than %d characters\n", SHELL_CMDLINE_SIZE - 1);
        return 2;
    }
    std::memcpy(shell_cmdline, command_line ? command_line : "", len + 1);
    ParseCommandLineMode();
    ReadShellSettings();
    std::string folder;
    bool read_only = false, locked = false;
    if (!Claim_data_folder(&folder, &read_only, &locked)) return 1;
    Hold_run_files(locked);
    headless_run = options.headless;
    if (w.install_services) w.install_services();
    else Install_services();
    platform::Set_after_event([] {
        Run_queued_tasks();
        Note_unsaved_changes();
    });
    starting = true;
    platform::On_termination_request(Terminate);

    date_rec now{};
    Read_clock(&now);
    PcPrintf("win38: %s (mode %d), %s clock, %04d-%02d-%02d %02d:%02d:%02d\n", Is_gateway_mode() ? "gateway" : "controller",
             unit_type, options.virtual_clock ? "virtual" : "real", now.century * 100 + now.year, now.month, now.day,
             now.hour, now.minute, now.second);

    if (read_only) {
        static const char text[] =
            "WARNING: the data folder %s cannot be written: nothing done in this run is kept there (SAVERAM, "
            "snapshots, history); start in a folder you can write to keep your work\n";
        PcPrintf(text, folder.c_str());
        if (!options.headless) std::fprintf(stderr, text, folder.c_str());
    }
    if (!read_only && !folder.empty()) Provide_device_library(folder);
    if (!Is_gateway_mode()) Note_malformed_gateway_form();
    InitDdeLink();

    // Without a window the LCD is seen through its device image only, so a desktop style
    // runs as the 320 x 240 colour display (the setting itself is kept).
    const uint8_t wanted = uint8_t(ini_settings[INI_LCD_STYLE].value);
    const bool device = wanted == 1 || wanted == 2 || wanted == 4;
    const uint8_t style = Prepare_firmware(lcd_device_frame, device || !options.headless ? wanted : 2);
    bAmxStyle = style != 0;
    // The LCD's start turns a style it does not know into 0 (drawn in the window); the setting
    // takes the style the LCD runs, so an invalid one is corrected in the file too.
    const uint8_t kept = device ? style : 0;
    if (kept != wanted) {
        ini_settings[INI_LCD_STYLE].value = kept;
        WriteIniSetting(&ini_settings[INI_LCD_STYLE]);
    }
    LCDstyle = uint8_t(ini_settings[INI_LCD_STYLE].value);
    // A small device style cannot draw a language of two-byte characters: the display starts in
    // English (the stored language is kept for a style that draws it).
    if (!Lcd_draws_language(sram_language)) {
        sram_language = 0;
        db_image[IMG_LANG_ID] = Mmi_lang_index_map(sram_language);
    }
    if (w.after_lcd_init) w.after_lcd_init();
    Init_buffer_statistics();
    load_fname12[0] = 0;

    if (!Is_gateway_mode()) {
        if (!read_only && !folder.empty()) Tidy_data_folder(folder, locked);
        Restore_database_image();
        Take_command_line_snapshot();
    }
    SelectMonitorLevel(CMD_MON_ERRORS);
    Kernel_start();
    // The database is readable now: the title names the store and controller or the unit.
    if (!Is_gateway_mode()) BuildWindowTitle();

    Db_putval(Format_setting("PresFormat", 1, 2, 1), syst_mmiunits_pres);
    Db_putval(Format_setting("TempFormat", 3, 4, 3), syst_mmiunits_temp);
    Db_putval(Format_setting("DateFormat", 0, 3, 0), syst_mmiunits_date);
    Db_putval(Format_setting("TimeFormat", 0, 1, 0), syst_mmiunits_time);
    Gl_putval(ReadIniSetting(Ini_record(INI_ARROW_NAV)), syst_arrow_nav);
    Gl_putval(ReadIniSetting(Ini_record(INI_ENTER_NAV)), syst_enter_nav);

    if (w.show_windows && !Is_gateway_mode()) w.show_windows();
    // The folder as this system names it ("./" for the data folder), not in the firmware's own
    // form (".\\").
    PcPrintf("Database Path: %s\n", Shown_path(szDbPath).c_str());
    Console_run_command_line(nullptr, shell_cmdline);
    EnableLoadMenus();
    starting = false;

    int code;
    if (script_run) {
        PcPrintf("win38: running the script \"%s\"\n", options.script.c_str());
        code = Run_script_file(options.script);
        PcPrintf("win38: script %s (exit code %d)\n", code == 0 ? "passed" : "ended", code);
        if (!shut_down) Program_shutdown();
        // What the end posted (the 814 messages) is served before the process ends.
        platform::Pump_pending();
    } else {
        const bool console = options.headless && !Input_is_null(0);
        if (console) Console_input_start(0);
        PcPrintf(console ? "win38: running; QUIT, EXIT, end of input or Ctrl-C ends the run\n"
                         : "win38: running; Ctrl-C ends the run\n");
        Set_virtual_pace(options, console);
        code = w.run_loop ? w.run_loop() : platform::Run();
    }
    Console_input_stop();
    // A save just before the end (a script's SAVERAM then quit) meets no further event: the
    // unsaved mark follows the database's last state here.
    Note_unsaved_changes();
    PcPrintf("win38: ended\n");
    return code;
}

uint8_t* Program_lcd_device_frame() { return lcd_device_frame; }


bool ExitShell()
{
    if (bDbDirty && Ini_get_int("Win 38", "SaveWarn") != 0) {
        // A modal question over the LCD window (headless: the script's answer); closing it
        // cancels the exit.
        const int answer = ShowMessage(Desktop().lcd_window, MB_YESNOCANCEL | MB_ICONWARNING,
                                       "@%s\nThe database has changed.\nDo you want to save it to disk?",
                                       Get_phrase(MPH_Database_Warning));
        if (answer != IDYES && answer != IDNO) return false;
        if (answer == IDYES) {
            // The controller's next plain start restores the image: with "SaveRam" the save is
            // the image itself, else the named snapshot the user chooses and then the image.
            const bool controller = !Is_gateway_mode();
            if (!controller || Ini_get_int("Win 38", "SaveRam") == 0) Run_save_database_dialog();
            // A save that was cancelled or failed keeps the program running, so the changes
            // are not lost on the way out.
            if (controller && (Ini_get_int("Win 38", "SaveRam") != 0 || !bDbDirty) && !Save_database_image())
                return false;
            if (bDbDirty) return false;
        }
    }
    Program_shutdown();
    return true;
}

void Program_shutdown_reset() { shut_down = false; }

void Program_shutdown()
{
    if (shut_down) return;
    shut_down = true;
    // The samples taken since the last timed backup are kept: an orderly end backs up at once.
    Hist_backup_now();
    // Changes still waiting for the partners (a value typed just before QUIT) go out before the
    // end of the connection, instead of ending with the run.
    net_effects.flush_param_changes();
    if (Is_gateway_mode()) Send_gateway_message(814, nullptr, 201, 200);
    else Send_partner_message(814, nullptr, 0xFFFF, 201, 200);
    Store_alternate_settings();
    CloseDdeLink();
    Console_input_stop();
    PcPrintf("win38: shutting down\n");
    platform::Quit(0);
}

const char* Spawn_error_text(int error, char* scratch)
{
    switch (error) {
    case 2: return "File or Path not found\n";
    case 7: return "Arg list exceeds 1024 bytes\n";
    case 8: return "File is not executable\n";
    case 12: return "Not enough memory\n";
    default: std::snprintf(scratch, 32, "errno = %d\n", error); return scratch;
    }
}

int Program_spawn(char* const argv[])
{
    if (!argv || !argv[0]) return 2;
    const int error = platform::Spawn_detached(argv);
    if (error == 0) return 0;
    char scratch[32];
    PcPrintf("ERROR attempting \"%s\":\n  ", argv[0]);
    PcPrintf("%s", Spawn_error_text(error, scratch));
    return error;
}

void Console_input_start(int fd)
{
    console_fd = fd;
    console_raw.clear();
    console_pending.clear();
    console_overlong = false;
    console_lines.clear();
    console_input_ended = false;
    // Standard input is shared with the program that started this one (the shell's terminal,
    // the other end of a pipe): it is polled at a person's pace, its flags left alone.
    platform::Watch_fd_at_pace(fd, Console_readable);
}

void Console_input_stop()
{
    if (console_fd >= 0) platform::Unwatch_fd(console_fd);
    console_fd = -1;
}

void Console_input_bytes(const char* bytes, int n)
{
    if (n > 0) console_raw.insert(console_raw.end(), bytes, bytes + n);
    Take_console_bytes();
}
