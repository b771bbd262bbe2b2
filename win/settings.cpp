// The settings file "QRA47.INI": the settings table, the table of every other fixed key with
// its default, the mode-suffixed window keys, the start-up reader and the option settings.
//
// Every read and write goes through the profile store to the file afresh, so several running
// instances share one file; the reader's default of a key comes from the tables here, so a
// first start without a file runs on the defaults and creates nothing until something is
// written.
#include "win/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "Database/db_trace.h"
#include "Database/formats.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "diag/service/alt_screens.h"
#include "Mmi/graphs.h"
#include "Mmi/grid.h"
#include "diag/param_listings.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/mmi_task.h"
#include "text/phrases.h"
#include "Mmi/screens.h"
#include "network/link_task.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "win/program.h"
#include "win/shell_services.h"

namespace {

// Holds the program's switches in two tables and turns them into running state at start-up. A
// settings-table record carries its value in memory, while the constant key table supplies nothing
// but defaults for keys fetched on demand. The accessors resolve the file path per call and pass
// section, key and default to the profile functions; a failed write is traced and returns -1.
// ReadShellSettings loads the records, corrects some out-of-range values, copies them into globals
// and other modules, then settles window places and database folder. Operating mode and instance
// number must be set first; key names depend on them.
constexpr const char* SEC_WIN = "Win 38";

std::string path_override;
bool path_overridden = false;
char path_buffer[INI_PATH_MAX];

// The fixed keys besides the settings table. Mode-specific colour keys have one entry per
// mode; the window-position keys are formed by Window_key.
const ini_key_default key_defaults[] = {
    {"Win 38", "SIMRLM", 0, nullptr},
    {"Win 38", "SessionWin", 0, nullptr},
    {"Win 38", "SessionMenu", 0, nullptr},
    {"Win 38", "SimMenu", 0, nullptr},
    {"Win 38", "ShortAltSeq", 0, nullptr},
    {"Win 38", "PresFormat", 1, nullptr},
    {"Win 38", "TempFormat", 3, nullptr},
    {"Win 38", "DateFormat", 0, nullptr},
    {"Win 38", "TimeFormat", 0, nullptr},
    {"Win 38", "SimROBoard", 0, nullptr},
    {"Win 38", "SimSIBoard", 0, nullptr},
    {"Win 38", "SimOIBoard", 0, nullptr},
    {"Win 38", "Sim52Board", 0, nullptr},
    {"Win 38", "SaveRam", 0, nullptr},
    {"Win 38", "SaveWarn", 1, nullptr},
    {"Win 38", "MousePos", 0, nullptr},
    {"Win 38", "DebugRLM", 0, nullptr},
    {"Win 38", "UPTIME", 2000, nullptr},
    // The hidden key sequences of the keypad (hardware reset, clear database, spare), as key
    // codes: shifted Home (143) followed by digits.
    {"Win 38", "HiddenKeys1", 0, "143 51 56 48 49"},
    {"Win 38", "HiddenKeys2", 0, "143 51 56 48 50 53"},
    {"Win 38", "HiddenKeys3", 0, "143 48 48 48"},
    {"QRA 47", "SimDbPath", 0, ".\\"},
    {"QRA 47", "DbPath", 0, ".\\"},
    {"38 Options", "crMmiText38", 0x800000, nullptr},
    {"38 Options", "crMmiText", 0xC00000, nullptr},
    {"38 Options", "crMmiBk38", 0xC0C0C0, nullptr},
    {"38 Options", "crMmiBk", 0xFFFFFF, nullptr},
    {"38 Options", "crAltText38", 0xFF0000, nullptr},
    {"38 Options", "crAltText", 0xFF0000, nullptr},
    {"38 Options", "crAltBk38", 0xFFFF00, nullptr},
    {"38 Options", "crAltBk", 0xC8E0C0, nullptr},
    {"38 Options", "ColorIcons", 1, nullptr},
    {"38 Options", "crGraph", 0, nullptr},
    {"38 Options", "crLine1", 0x0000FF, nullptr},
    {"38 Options", "crLine2", 0x00FFFF, nullptr},
    {"38 Options", "crLine3", 0xFF0000, nullptr},
    {"38 Options", "crLine4", 0x00FF00, nullptr},
    {"38 Options", "crLine5", 0xFFFF00, nullptr},
    {"38 Options", "cr01", 0, nullptr}, {"38 Options", "cr02", 0, nullptr},
    {"38 Options", "cr03", 0, nullptr}, {"38 Options", "cr04", 0, nullptr},
    {"38 Options", "cr05", 0, nullptr}, {"38 Options", "cr06", 0, nullptr},
    {"38 Options", "cr07", 0, nullptr}, {"38 Options", "cr08", 0, nullptr},
    {"38 Options", "cr09", 0, nullptr}, {"38 Options", "cr10", 0, nullptr},
    {"38 Options", "cr11", 0, nullptr}, {"38 Options", "cr12", 0, nullptr},
    {"38 Options", "cr13", 0, nullptr}, {"38 Options", "cr14", 0, nullptr},
    {"38 Options", "cr15", 0, nullptr}, {"38 Options", "cr16", 0, nullptr},
    {"38 Options", "lfFaceName", 0, "Courier"},
    {"38 Options", "lfHeight", 16, nullptr},
    {"38 Options", "lfWidth", 0, nullptr},
    {"38 Options", "lfWeight", 400, nullptr},
    {"OI8 Simulator", "board", 1, nullptr}, {"OI8 Simulator", "module", 0, nullptr},
    {"OI8 Simulator", "bold", 0, nullptr}, {"OI8 Simulator", "x", 100, nullptr},
    {"OI8 Simulator", "y", 100, nullptr}, {"OI8 Simulator", "w", 250, nullptr},
    {"OI8 Simulator", "h", 215, nullptr},
    {"RO8 Simulator", "board", 1, nullptr}, {"RO8 Simulator", "module", 0, nullptr},
    {"RO8 Simulator", "bold", 0, nullptr}, {"RO8 Simulator", "x", 100, nullptr},
    {"RO8 Simulator", "y", 100, nullptr}, {"RO8 Simulator", "w", 250, nullptr},
    {"RO8 Simulator", "h", 215, nullptr},
    {"SI8 Simulator", "board", 1, nullptr}, {"SI8 Simulator", "module", 0, nullptr},
    {"SI8 Simulator", "bold", 0, nullptr}, {"SI8 Simulator", "x", 120, nullptr},
    {"SI8 Simulator", "y", 120, nullptr}, {"SI8 Simulator", "w", 310, nullptr},
    {"SI8 Simulator", "h", 215, nullptr},
    {"52X Simulator", "bold", 0, nullptr}, {"52X Simulator", "x", 120, nullptr},
    {"52X Simulator", "y", 120, nullptr}, {"52X Simulator", "w", 310, nullptr},
    {"52X Simulator", "h", 215, nullptr},
    {"DefMap", "x", 10, nullptr}, {"DefMap", "y", 10, nullptr},
    {"DefMap", "w", 780, nullptr}, {"DefMap", "h", 550, nullptr},
    {"Save and Load", "LastFile", 0, ""},
};

// Folds the ASCII letters A to Z and nothing else, so the result does not depend on the locale.
// The difference test comes before the end test: when the shorter text ends, its zero byte differs
// from the other's character and gives false, so "x" does not match "xLCD1". Neither pointer may
// be null.
bool Same_nocase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const char ca = (*a >= 'A' && *a <= 'Z') ? char(*a - 'A' + 'a') : *a;
        const char cb = (*b >= 'A' && *b <= 'Z') ? char(*b - 'A' + 'a') : *b;
        if (ca != cb) return false;
        if (!ca) return true;
    }
}

// Window position keys: controller names carry the mode code 38.
const char* const window_key_formats[2][8] = {
    {"xLCD38%d", "yLCD38%d", "wLCD38%d", "hLCD38%d", "SessionX38%d", "SessionY38%d", "SessionW38%d",
     "SessionH38%d"},
    {"xLCD%d", "yLCD%d", "wLCD%d", "hLCD%d", "SessionX%d", "SessionY%d", "SessionW%d", "SessionH%d"},
};
char window_key_names[8][WINDOW_KEY_NAME_MAX];

// The setting's value when it is a valid browse or watch parameter: a developer view number or
// an existing parameter.
bool Valid_alt_pnum(int32_t value)
{
    return (value >= 1 && value <= mem_par_len) || Db_pidx(int(value)) >= 0;
}

int Write_failed(const char* section, const char* key)
{
    PcPrintf("ERROR: cannot write the setting \"%s\" of section \"%s\" into \"%s\"\n", key, section,
             Settings_file_path());
    return -1;
}

}  // namespace

// The order must match Ini_setting_id, because the records are found by index: "Language" is the
// eighth entry, so index 7 is INI_LANGUAGE. ReadShellSettings also walks ranges of ids, so a
// record inserted inside a range is read with it, and a record moved out of one is not. The values
// written here count as defaults until a read replaces them.
ini_setting ini_settings[INI_SETTING_COUNT] = {
    {INI_FILE, SEC_WIN, "MonOCTL", 0},       {INI_FILE, SEC_WIN, "MonReads", 1},
    {INI_FILE, SEC_WIN, "MonWrites", 1},     {INI_FILE, SEC_WIN, "Mon47Load", 0},
    {INI_FILE, SEC_WIN, "MonGlPut", 0},      {INI_FILE, SEC_WIN, "PcPrintfScrn", 1},
    {INI_FILE, SEC_WIN, "PcPrintfFile", 0},  {INI_FILE, SEC_WIN, "Language", 0},
    {INI_FILE, SEC_WIN, "ArrowNav", 1},      {INI_FILE, SEC_WIN, "EnterNav", 1},
    {INI_FILE, SEC_WIN, "Misc", 0},          {INI_FILE, SEC_WIN, "MonLcd", 0},
    {INI_FILE, SEC_WIN, "TendRight", 0},     {INI_FILE, SEC_WIN, "TendBottom", 0},
    {INI_FILE, SEC_WIN, "w320", 0},          {INI_FILE, SEC_WIN, "h320", 10},
    {INI_FILE, SEC_WIN, "w640", 0},          {INI_FILE, SEC_WIN, "h640", 20},
    {INI_FILE, SEC_WIN, "LCDstyle", 0},      {INI_FILE, SEC_WIN, "BrowseParam", 0},
    {INI_FILE, SEC_WIN, "WatchParam", 0},    {INI_FILE, SEC_WIN, "BrowseScreen", 0},
    {INI_FILE, SEC_WIN, "WatchOption", -1},
};

// These starting values equal those of Window_key_default, so code that looks before
// ReadShellSettings has run sees the same places as a first start without a file.
window_place lcd_window_place = {-99, -99, -99, -99};
window_place session_window_place = {-99, 99999, -99, -99};
uint8_t bDoSim2RLM = 0;

ini_setting* Ini_record(int id)
{
    return (id >= 0 && id < INI_SETTING_COUNT) ? &ini_settings[id] : nullptr;
}

// An override wins, then the first usable environment variable; an empty WIN38_INI counts as
// unset. Without an override the environment is consulted anew per call. The result points to
// storage that a later call or override may rewrite, so copy it if it must last.
const char* Settings_file_path()
{
    if (path_overridden) return path_override.c_str();
    const char* ini = std::getenv("WIN38_INI");
    int n = -1;
    if (ini && *ini) {
        n = std::snprintf(path_buffer, sizeof path_buffer, "%s", ini);
    } else if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
        n = std::snprintf(path_buffer, sizeof path_buffer, "%s/win38/%s", xdg, INI_FILE);
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        n = std::snprintf(path_buffer, sizeof path_buffer, "%s/.config/win38/%s", home, INI_FILE);
    }
    // n stays -1 when no variable was usable. A path that does not fit is dropped whole, because a
    // cut path would name another file. With HOME, 24 characters are appended: a HOME of 4071
    // characters gives 4095 and fits, one of 4072 gives 4096 and yields an empty text.
    if (n < 0 || size_t(n) >= sizeof path_buffer) path_buffer[0] = '\0';
    return path_buffer;
}

void Set_settings_file_path(const char* path)
{
    path_overridden = path != nullptr;
    path_override = path ? path : "";
}

// The stored value serves as the default, so a key absent from the file keeps what the record last
// held, not its table default. If h640 was read as 30 and the key is then removed, the next read
// still gives 30 rather than 20.
int32_t ReadIniSetting(ini_setting* record)
{
    if (!record) return 0;
    record->value = platform::Profile_get_int(Settings_file_path(), record->section, record->key, record->value);
    return record->value;
}

int WriteIniSetting(const ini_setting* record)
{
    if (!record) return -1;
    if (platform::Profile_write_int(Settings_file_path(), record->section, record->key, record->value) != 0)
        return Write_failed(record->section, record->key);
    return 0;
}

const ini_key_default* Ini_key_default(const char* section, const char* key)
{
    if (!section || !key) return nullptr;
    // Section and key must both match, because short keys recur: "x" defaults to 100 under "OI8
    // Simulator" and to 10 under "DefMap". The scan stops at the first match, so a duplicate entry
    // further down would have no effect.
    for (const ini_key_default& k : key_defaults)
        if (Same_nocase(k.section, section) && Same_nocase(k.key, key)) return &k;
    return nullptr;
}

int32_t Ini_get_int(const char* section, const char* key)
{
    const ini_key_default* k = Ini_key_default(section, key);
    int32_t def = k ? k->value : 0;
    // Position keys are absent from the fixed table, so their names are formed for the current
    // mode and instance and compared. In controller mode as instance 1, "SessionY381" gets 99999
    // and "xLCD381" gets -99; a name with another instance's digit falls to 0. The section plays
    // no part in this comparison.
    for (int id = 0; id < 8 && !k; ++id)
        if (key && Same_nocase(key, Window_key(id))) def = Window_key_default(id);
    return platform::Profile_get_int(Settings_file_path(), section, key, def);
}

int Ini_get_text(const char* section, const char* key, char* out, size_t size)
{
    const ini_key_default* k = Ini_key_default(section, key);
    return platform::Profile_get_string(Settings_file_path(), section, key, k && k->text ? k->text : "", out,
                                        size);
}

int Ini_put_int(const char* section, const char* key, int32_t value)
{
    if (platform::Profile_write_int(Settings_file_path(), section, key, value) != 0)
        return Write_failed(section ? section : "", key ? key : "");
    return 0;
}

int Ini_put_text(const char* section, const char* key, const char* text)
{
    if (platform::Profile_write_string(Settings_file_path(), section, key, text) != 0)
        return Write_failed(section ? section : "", key ? key : "");
    return 0;
}

const char* Window_key(int id)
{
    if (id < 0 || id >= 8) return "";
    const int mode = Is_gateway_mode() ? 1 : 0;
    std::snprintf(window_key_names[id], WINDOW_KEY_NAME_MAX, window_key_formats[mode][id], g_i47iteration);
    return window_key_names[id];
}

int32_t Window_key_default(int id) { return id == KEY_SESSION_Y ? 99999 : -99; }

const char* Lcd_class_name() { return Is_gateway_mode() ? "LCD47" : "LCD38"; }
const char* Session_class_name() { return Is_gateway_mode() ? "SESSION47" : "SESSION38"; }

void Terminate_db_path(char* path, size_t size)
{
    if (!path || size == 0) return;
    // Copes with an array that has no terminator: strnlen then returns size, the last byte becomes
    // the terminator and no backslash is added. Otherwise "C:\DB" becomes "C:\DB\", an empty text
    // becomes a lone backslash if size allows, and a text of size - 1 characters stays unchanged
    // because there is no room for one more.
    const size_t n = strnlen(path, size);
    if (n == size) {
        path[size - 1] = '\0';
        return;
    }
    // A host separator ends the folder as well as the backslash does.
    if (n > 0 && (path[n - 1] == '\\' || path[n - 1] == '/')) return;
    if (n + 1 < size) {
        path[n] = '\\';
        path[n + 1] = '\0';
    }
}

namespace {

// An existing folder of the database files; it becomes a folder the file layer allows.
bool Is_db_directory(const char* path)
{
    char mapped[platform::FS_PATH_MAX];
    if (platform::Map_path(path, mapped, sizeof mapped, platform::PATH_ANYWHERE) != 0) return false;
    std::error_code ec;
    if (!std::filesystem::is_directory(mapped, ec)) return false;
    // Registered only once the folder is known to exist, so a mistyped path does not widen what
    // the file layer accepts.
    platform::Fs_allow_root(path);
    return true;
}

}  // namespace

namespace {

// Key codes (0-255) separated by blanks or commas, at most HIDDEN_SEQ_MAX of them.
bool Parse_key_codes(const char* text, uint8_t* keys, int* count)
{
    *count = 0;
    const char* p = text;
    while (*p) {
        while (*p == ' ' || *p == ',' || *p == '\t') ++p;
        if (!*p) break;
        // A refused text may leave keys and count partly filled, so the caller must look at the
        // result before using them.
        if (*p < '0' || *p > '9' || *count >= HIDDEN_SEQ_MAX) return false;
        int code = 0;
        while (*p >= '0' && *p <= '9') {
            code = code * 10 + (*p++ - '0');
            // Tested after each digit, so code cannot overflow however long the number is: "14351"
            // stops at 1435.
            if (code > 255) return false;
        }
        // A number must end at a separator or at the end of the text, so "14x" is refused instead
        // of being read as 14.
        if (*p && *p != ' ' && *p != ',' && *p != '\t') return false;
        keys[(*count)++] = uint8_t(code);
    }
    // A text without a number, such as an empty setting, counts as an error and not as an empty
    // sequence.
    return *count > 0;
}

void Read_hidden_key_settings()
{
    static const char* const names[HIDDEN_SEQ_COUNT] = {"HiddenKeys1", "HiddenKeys2", "HiddenKeys3"};
    for (int which = 0; which < HIDDEN_SEQ_COUNT; ++which) {
        char text[64];
        Ini_get_text(SEC_WIN, names[which], text, sizeof text);
        uint8_t keys[HIDDEN_SEQ_MAX];
        int count = 0;
        // A bad value keeps the sequence as it was; Set_hidden_key_sequence logs its own refusals.
        if (!Parse_key_codes(text, keys, &count) || !Set_hidden_key_sequence(which, keys, count))
            PcPrintf("ERROR: setting %s \"%s\" is no list of 1 to %d key codes; the sequence is kept\n",
                     names[which], text, HIDDEN_SEQ_MAX);
    }
}

}  // namespace

void ReadShellSettings()
{
    for (int id = 0; id < 8; ++id) Window_key(id);

    bDoSim2RLM = uint8_t(Ini_get_int(SEC_WIN, "SIMRLM") != 0);
    useSession = uint8_t(Ini_get_int(SEC_WIN, "SessionWin") != 0);

    for (int id = INI_MON_OCTL; id <= INI_LANGUAGE; ++id) ReadIniSetting(&ini_settings[id]);
    // The working switches are copies, so a later change of a record does not reach them. The two
    // PcPrintf records have no copy here; Shell_vprintf looks at the records themselves.
    MonReads = ini_settings[INI_MON_READS].value;
    MonWrites = ini_settings[INI_MON_WRITES].value;
    Mon47Load = ini_settings[INI_MON_47LOAD].value;
    MonGlPut = ini_settings[INI_MON_GLPUT].value;
    MonOCTL = ini_settings[INI_MON_OCTL].value;

    // A stored language outside 1 to 7 (or outside a byte) becomes English.
    const int32_t stored = ini_settings[INI_LANGUAGE].value;
    // The range test precedes the cast, because 258 cut to a byte would pass for language 2.
    sram_language = Lang_index_map(stored >= 0 && stored <= 255 ? uint8_t(stored) : 0);
    db_image[IMG_LANG_ID] = Mmi_lang_index_map(sram_language);
    // The record takes the mapped number, so the display language service and a later write use
    // the language in effect, not the raw file value.
    ini_settings[INI_LANGUAGE].value = db_image[IMG_LANG_ID];

    for (int id = INI_MISC; id <= INI_H640; ++id) ReadIniSetting(&ini_settings[id]);
    for (int id : {INI_TEND_RIGHT, INI_TEND_BOTTOM})
        if (ini_settings[id].value != 0) ini_settings[id].value = 1;

    const int32_t style = ReadIniSetting(&ini_settings[INI_LCD_STYLE]);
    // A style outside a byte falls back to 0 instead of wrapping: 257 would otherwise become 1 and
    // switch bAmxStyle on. The record keeps the number from the file.
    lcd_type = (style >= 0 && style <= 255) ? uint8_t(style) : 0;
    bAmxStyle = lcd_type != 0;

    ini_setting& browse = ini_settings[INI_BROWSE_PARAM];
    ReadIniSetting(&browse);
    // Three outcomes, the same for the watch parameter and the browse screen below: 0 means not
    // set, and the record takes the module's current number; a valid number goes to the module; an
    // invalid one stays in the record but is not passed on.
    if (browse.value == 0) browse.value = alt_browse_pnum;
    else if (Valid_alt_pnum(browse.value)) Set_alt_browse_pnum(uint16_t(browse.value));
    ini_setting& watch = ini_settings[INI_WATCH_PARAM];
    ReadIniSetting(&watch);
    if (watch.value == 0) watch.value = alt_watch_pnum;
    else if (Valid_alt_pnum(watch.value)) Set_alt_watch_pnum(uint16_t(watch.value));
    ini_setting& screen = ini_settings[INI_BROWSE_SCREEN];
    ReadIniSetting(&screen);
    if (screen.value == 0) screen.value = alt_browse_snum;
    else if (Find_screen(int(screen.value)) >= 0) Set_alt_browse_snum(screen.value);
    Set_alt_watch_option(ReadIniSetting(&ini_settings[INI_WATCH_OPTION]));

    key_seq_alt_shortcut = uint8_t(Ini_get_int(SEC_WIN, "ShortAltSeq"));
    Read_hidden_key_settings();

    // The order must follow Window_key_id, since the loop uses the same index for the key name and
    // for the field.
    int32_t* places[8] = {&lcd_window_place.x,     &lcd_window_place.y,     &lcd_window_place.w,
                          &lcd_window_place.h,     &session_window_place.x, &session_window_place.y,
                          &session_window_place.w, &session_window_place.h};
    for (int id = 0; id < 8; ++id)
        *places[id] = platform::Profile_get_int(Settings_file_path(), SEC_WIN, Window_key(id), Window_key_default(id));

    ReadOptionSettings();

    const char* db_key = Is_gateway_mode() ? "DbPath" : "SimDbPath";
    char path[DB_PATH_SIZE];
    Ini_get_text("QRA 47", db_key, path, sizeof path);
    if (!Is_db_directory(path)) {
        ShowMessage(nullptr, MB_OK | MB_ICONERROR, "Invalid Database Path: %s", path);
        std::snprintf(path, sizeof path, ".\\");
    }
    // Needed for a folder from the file, which may lack its closing separator; the fallback
    // already has one and passes through unchanged.
    Terminate_db_path(path, sizeof path);
    std::snprintf(szDbPath, sizeof szDbPath, "%s", path);
}
