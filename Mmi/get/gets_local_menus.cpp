// Value functions of the engine's own lines: the local (function-key) menu, the selection
// pop-up's title and choice, the page bar, the page hints of multi-page screens, the keypad
// test and the settings/measures caption of the device detail grids.
//
// A local-menu line is its number (or the glyph of the previous or next key), the phrase padded
// or cut to 16 characters, and the hint of the key that does the same from any screen, written
// over the end of the padded phrase.
#include <cstdio>
#include <cstring>

#include "Mmi/dispatch.h"
#include "Mmi/grid.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/painter.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "Mmi/status_line.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "text/phrases.h"

namespace {

constexpr char GLYPH_PREVIOUS = char(127);
constexpr char GLYPH_NEXT = char(129);
constexpr int LOCAL_MENU_LINES = 8;
constexpr size_t HINT_AT_SHORT = 16;   // lines 1 and 2
constexpr size_t HINT_AT_LONG = 19;    // lines 3 to 7

void Set_text(const char* s)
{
    std::snprintf(line_value.text, sizeof line_value.text, "%s", s);
}

// True when a field of the screen under the dialog is a menu-bar entry.
bool Screen_has_menu_bar()
{
    const int count = dialog_screen ? dlg_v_fld_offset : int(screen_copy.field_count);
    for (int i = 0; i < count && i < SCREEN_FIELD_MAX; ++i)
        if (v_fld[i].type == FT_ME) return true;
    return false;
}

// The Home line leads to the menu bar when the cursor was on no menu-bar entry of a screen
// that has one; else to the main menu.
const char* Home_destination()
{
    const bool on_menu_bar = dlg_save_location >= 0 && dlg_save_location < SCREEN_FIELD_MAX &&
                             v_fld[dlg_save_location].type == FT_ME;
    return !on_menu_bar && Screen_has_menu_bar() ? Get_phrase(FPH_to_Menu_Bar) : Get_phrase(FPH_to_Main_Menu);
}

void Page_hint(uint16_t phrase)
{
    std::snprintf(line_value.text, sizeof line_value.text, "\"%s\" %s %d/%d", Get_phrase(FPH_PG_DN), Get_phrase(phrase),
                  int(page_num), int(total_pages));
}

}  // namespace

void Get_local_menu_choice()
{
    const int o = global_v_fld->o;
    char* t = line_value.text;
    const size_t size = sizeof line_value.text;
    char key[8] = {};
    size_t hint_at = HINT_AT_LONG;
    switch (o) {
    case 1:
        std::snprintf(t, size, "1  %-16.16s", Get_phrase(FPH_Help));
        hint_at = HINT_AT_SHORT;
        break;
    case 2:
        std::snprintf(t, size, "2  %-16.16s", Get_phrase(FPH_Authorization));
        hint_at = HINT_AT_SHORT;
        break;
    case 3: std::snprintf(t, size, "   3  %-16.16s", Get_phrase(FPH_Search)); break;
    case 4: std::snprintf(t, size, "   4  %-16.16s", Get_phrase(FPH_Information)); break;
    case 5: std::snprintf(t, size, "   5  %-16.16s", Get_phrase(FPH_Select)); break;
    case 6:
        std::snprintf(t, size, "   %c  %-16.16s", GLYPH_PREVIOUS, Get_phrase(FPH_Previous));
        std::snprintf(key, sizeof key, "%-4.4s%c", "Ctrl", GLYPH_PREVIOUS);
        break;
    case 7:
        std::snprintf(t, size, "   %c  %-16.16s", GLYPH_NEXT, Get_phrase(FPH_Next));
        std::snprintf(key, sizeof key, "%-4.4s%c", "Ctrl", GLYPH_NEXT);
        break;
    case LOCAL_MENU_LINES:
        std::snprintf(t, size, "%.4s  %-16.16s", Get_phrase(FPH_Home), Home_destination());
        return;
    default: t[0] = '\0'; return;
    }
    if (key[0] == '\0') std::snprintf(key, sizeof key, "F%d", o);
    // A phrase of multi-byte characters may end before the hint's column.
    if (std::strlen(t) >= hint_at) std::snprintf(t + hint_at, size - hint_at, "  (%.6s)", key);
}

void Get_selpop_title()
{
    std::snprintf(line_value.text, sizeof line_value.text, "%.6s %.8s", Get_phrase(FPH_Select), selpop_title);
}

void Get_selpop_choice() { Set_text(selpop_choice); }

void Get_pagebar() { Attach_pagebar(global_v_fld); }

void Get_value_of_one() { line_value.value = 1; }

void Get_keypad_test()
{
    text_artwork = ARTWORK_KEYPAD_TEST;
    test_process_keys = 1;
}

void Get_measures_or_settings() { Set_text(Get_phrase(view_qr7_rw == 1 ? FPH_Settings : FPH_Measures)); }

void Get_pagedown_indicator() { Page_hint(FPH_for_more); }

void Get_pageup_indicator()
{
    if (total_pages > 1 && page_num == total_pages) {
        std::snprintf(line_value.text, sizeof line_value.text, "\"%s\" %s %d/%d", Get_phrase(FPH_PG_UP),
                      Get_phrase(FPH_for_previous), int(page_num), int(total_pages));
        return;
    }
    global_v_fld->width = 0;
    line_value.text[0] = '\0';
}
