// Four small alternate service screens: Watch (what the title row of the ordinary screens
// shows), Character Set (the LCD character set as a table of codes), Clear (logs, statistics,
// the audit trail and, behind an access code, the whole database) and View Output (the output
// log with vertical and horizontal scrolling). Each fills its slot of the screen table through
// its install function (diag/service/alt_screens.h); the operations below are the slots'.
#pragma once

#include <cstdint>

// The character Character Set shows (0 to 255).
extern int32_t alt_charset_code;
// The Clear menu's state: -1 choosing, 10 confirming, 12 typing the access code, 13 result.
extern int32_t alt_clear_state;

inline constexpr int32_t CLEAR_CHOOSING = -1;
inline constexpr int32_t CLEAR_CONFIRMING = 10;
inline constexpr int32_t CLEAR_ACCESS_CODE = 12;
inline constexpr int32_t CLEAR_RESULT = 13;

// The settings-file key ("Win 38" section) of the access code that clearing the database
// asks for: five decimal digits, 1 to 99999. Without one set, every code is refused.
inline constexpr const char* CLEAR_CODE_SECTION = "Win 38";
inline constexpr const char* CLEAR_CODE_KEY = "ClearDbCode";

void Alt_watch_menu_draw();
void Alt_watch_menu_key();
void Alt_watch_menu_enter();
void Alt_charset_draw();
void Alt_charset_key();
void Alt_clear_draw();
void Alt_clear_key();
void Alt_clear_enter();
void Alt_view_draw();
void Alt_view_key();
