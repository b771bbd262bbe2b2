// The desktop program's own settings: the settings file "QRA47.INI", shared by both operating
// modes, kept apart from the controller's parameter database.
//
// Most shell switches are records of the settings table `ini_settings`, whose value field is
// the default for reading and the current value at once. The other keys of the file are read
// and written through the getters below, which take their defaults from one table of every
// fixed key; the window-position keys carry the mode code (38 in controller mode) and the
// instance digit. The file lives in $WIN38_INI, else $XDG_CONFIG_HOME/win38/QRA47.INI, else
// $HOME/.config/win38/QRA47.INI; every read and write goes to the file afresh (platform/profile.h).
#pragma once

#include <cstddef>
#include <cstdint>

// The colours, icon style and LCD font of section "38 Options" (ReadOptionSettings) are the
// options module's; its header comes with the settings for their readers.
#include "win/options.h"

// One record of the settings table.
struct ini_setting {
    const char* file;     // "QRA47.INI"
    const char* section;  // "Win 38"
    const char* key;
    int32_t value;        // default and current value
};

inline constexpr int INI_SETTING_COUNT = 23;
extern ini_setting ini_settings[INI_SETTING_COUNT];

// Record numbers of the table.
enum Ini_setting_id : int {
    INI_MON_OCTL = 0, INI_MON_READS, INI_MON_WRITES, INI_MON_47LOAD, INI_MON_GLPUT,
    INI_PCPRINTF_SCRN, INI_PCPRINTF_FILE, INI_LANGUAGE, INI_ARROW_NAV, INI_ENTER_NAV, INI_MISC,
    INI_MON_LCD, INI_TEND_RIGHT, INI_TEND_BOTTOM, INI_W320, INI_H320, INI_W640, INI_H640,
    INI_LCD_STYLE, INI_BROWSE_PARAM, INI_WATCH_PARAM, INI_BROWSE_SCREEN, INI_WATCH_OPTION,
};

// The record of a table number, or null outside 0 to 22.
ini_setting* Ini_record(int id);

// Reads the record's key with its current value as default, stores the result in the value
// field and returns it (null record: 0).
int32_t ReadIniSetting(ini_setting* record);
// Writes the record's value as decimal text. Returns 0, or -1 when it cannot be written.
int WriteIniSetting(const ini_setting* record);

// The start-up reader; call once after the operating mode and g_i47iteration are known.
void ReadShellSettings();

// ---- The file ----

inline constexpr const char* INI_FILE = "QRA47.INI";
inline constexpr size_t INI_PATH_MAX = 4096;

// The host path of the settings file (see above); an empty text when no folder is known.
const char* Settings_file_path();
// Tests and tools point the settings at another file (null: back to the environment's choice).
void Set_settings_file_path(const char* path);

// ---- Every other key ----

// The integer of section/key with the default of the table of keys (0 for a key not in it).
int32_t Ini_get_int(const char* section, const char* key);
// The text of section/key into out (size bytes) with its default ("" for a key not in it);
// returns its length.
int Ini_get_text(const char* section, const char* key, char* out, size_t size);
// Writes an integer as decimal text, or a text. 0, or -1 when it cannot be written.
int Ini_put_int(const char* section, const char* key, int32_t value);
int Ini_put_text(const char* section, const char* key, const char* text);

// The table of fixed keys (the mode-suffixed position keys are formed by Window_key).
struct ini_key_default {
    const char* section;
    const char* key;
    int32_t value;     // integer default
    const char* text;  // text default (null for an integer key)
};
// The entry of section/key (case ignored), or null.
const ini_key_default* Ini_key_default(const char* section, const char* key);

// Position keys of the two windows, in the order left, top, width, height.
enum Window_key_id : int {
    KEY_LCD_X = 0, KEY_LCD_Y, KEY_LCD_W, KEY_LCD_H,
    KEY_SESSION_X, KEY_SESSION_Y, KEY_SESSION_W, KEY_SESSION_H,
};
inline constexpr int WINDOW_KEY_NAME_MAX = 24;
// The key name of a window position in the current mode with the instance digit
// ("xLCD381" in controller mode, "xLCD1" in gateway mode, for instance 1). Empty for a bad id.
const char* Window_key(int id);
// Its default (-99, and 99999 for the session top).
int32_t Window_key_default(int id);

// Window class names of the current mode ("LCD38"/"LCD47", "SESSION38"/"SESSION47").
const char* Lcd_class_name();
const char* Session_class_name();

// ---- What the start-up reader fills ----

struct window_place {
    int32_t x, y, w, h;
};
extern window_place lcd_window_place;      // from the LCD position keys
extern window_place session_window_place;  // from the session position keys
extern uint8_t bDoSim2RLM;                 // "SIMRLM"

// Ensures a database folder text ends in a backslash (when it fits in size bytes).
void Terminate_db_path(char* path, size_t size);
