// The choice-list editor of LI fields.
//
// The list is loaded on the first key of every edit: the phrase list named by the field's
// object id, else the parameter's own choice list. The selection is the `edit_copy` value
// (first value + position); after every key the pop-up is placed around it and its visible
// rows get the entries' phrases (a user-defined conversion shows its own name).
#include "Mmi/edit_choice.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/param_info.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/painter.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "ids/phrase_lists.h"
#include "ids/field_phrases.h"
#include "kernel/phrase_text.h"

namespace {

// Positions 0 to 42 are fixed types with phrases of their own; position 43 is conversion 1,
// position 44 conversion 2, and so on.
constexpr int FIXED_SENSOR_TYPES = 43;
constexpr int MAX_CONVERSIONS = 10;
// The three photocell types among the fixed sensor types (positions in the sensor-type list).
constexpr int FIRST_PHOTOCELL_POSITION = 12;
constexpr int LAST_PHOTOCELL_POSITION = 14;
constexpr int UNIT_PRESSURE = 1;
constexpr int UNIT_TEMPERATURE = 3;

// What one edit keeps between keys. A null list means nothing is loaded; the valid values run from
// first to first + count - 1, and count can differ from list->count.
struct choice_state {
    const phrase_list_rec* list;
    uint16_t list_id;
    int count;
    int first;
};

choice_state choice{};

// At least 1, so that a page key still moves the selection when the pop-up has no capacity yet.
int Capacity() { return popup_list.capacity > 0 ? popup_list.capacity : 1; }

bool Load_list()
{
    const screen_field& f = *global_v_fld;
    const uint16_t id = f.object != 0 ? f.object : Db_choice_list_id(f.pnum, 0);
    const phrase_list_rec* list = Get_list_rec(id);
    // Cleared before the checks, so a failed load leaves the list null and no remains of the
    // previous field's list.
    choice = {};
    if (list == nullptr || list->count < 1)
        return false;
    choice.list = list;
    choice.list_id = id;
    choice.count = list->count;
    choice.first = list->first;
    if (id == LIS_ANALOG_SENSOR) {
        int conv = Db_getval(mis_conv_count);
        if (conv < 0) conv = 0;
        // With 3 conversions defined and all fixed types present, the list gets 43 + 3 = 46
        // entries.
        if (conv > MAX_CONVERSIONS) conv = MAX_CONVERSIONS;
        // Only the fixed types have phrases; the conversions follow them.
        choice.count = (list->count < FIXED_SENSOR_TYPES ? list->count : FIXED_SENSOR_TYPES) + conv;
    }
    // The language list offers only the languages the display draws.
    if (id == LIS_LANGUAGE) {
        const int drawn = Lcd_drawn_language_count();
        if (drawn < choice.count) choice.count = drawn;
    }
    return true;
}

// The phrase id of position k, 0 past the list's own phrases.
uint16_t Phrase_at(int k) { return k >= 0 && k < choice.list->count ? choice.list->phrases[k] : 0; }

// Writes the text of position k, cut to width; out must have room for POPUP_TEXT_MAX characters
// and the terminator.
void Entry_text(int k, char* out, int width)
{
    char text[LINE_VALUE_TEXT_SIZE] = {};
    if (choice.list_id == LIS_ANALOG_SENSOR && k >= FIXED_SENSOR_TYPES)
        Db_gets(text, mis_conv_name, k - FIXED_SENSOR_TYPES + 1);
    else
        std::snprintf(text, sizeof text, "%s", Get_phrase(Phrase_at(k)));
    // A negative precision counts as none in "%.*s", so the text would not be cut to the width at
    // all.
    if (width < 0) width = 0;
    if (width > POPUP_TEXT_MAX) width = POPUP_TEXT_MAX;
    std::snprintf(out, size_t(POPUP_TEXT_MAX) + 1, "%.*s", width, text);
}

// Rebuilds the pop-up around the current value. The row texts must be filled before the selected
// one is copied into the edit's text; a pop-up that stays closed leaves that text unchanged.
void Show_popup()
{
    const screen_field& f = *global_v_fld;
    int32_t& v = edit_copy.value.value;
    void (*help)() = choice.list_id == LIS_ANALOG_SENSOR && f.row < 22 ? Analog_sensor_help : nullptr;
    Build_popup_list(popup_list, f.column, f.row, f.width, choice.count, v - choice.first, help);
    if (popup_list.state == POPUP_CLOSED)
        return;
    // Rows show a window of the list: entry_index turns a row into its list position.
    for (int j = 0; j < popup_list.visible_count && j < POPUP_ROWS; ++j)
        Entry_text(popup_list.entry_index[j], popup_list.entry[j], popup_list.width);
    if (popup_list.callback)
        popup_list.callback();
    const int sel = popup_list.selected_row;
    if (sel >= 0 && sel < POPUP_ROWS)
        std::snprintf(edit_copy.value.text, sizeof edit_copy.value.text, "%s", popup_list.entry[sel]);
}

}  // namespace

void Edit_choice_list(int32_t key)
{
    // Read before the key is translated, because the steps below need the mode in which the key
    // arrived.
    const bool was_open = edit_mode == EDIT_OPEN;
    key = List_editor_open_key(key, true);
    if (key < 0)
        return;

    // An open edit whose list was cleared by a quick key loads it again here.
    if (!was_open || choice.list == nullptr) {
        Clear_popup_row_actions();
        if (!Load_list()) {
            edit_mode = EDIT_NONE;
            return;
        }
        const int32_t v = edit_copy.value.value;
        // A stored value outside the list starts at the first entry: with first 1 and 5 entries,
        // both 0 and 9 become 1.
        if (v < choice.first || v > choice.first + choice.count - 1)
            edit_copy.value.value = choice.first;
    }

    int32_t& v = edit_copy.value.value;
    const int last = choice.first + choice.count - 1;
    switch (key) {
    case KEY_PGUP:
        // Paging stops at the ends, while the arrow keys wrap round. With values 1 to 12 and a
        // capacity of 5, page up from 4 gives 1 and page down from 10 gives 12.
        v = v - Capacity() < choice.first ? choice.first : v - Capacity();
        break;
    case KEY_PGDN:
        v = v + Capacity() > last ? last : v + Capacity();
        break;
    case KEY_LEFT:
    case KEY_UP:
        v = v <= choice.first ? last : v - 1;
        break;
    case KEY_RIGHT:
        // Right steps down like KEY_DOWN only when the selected row's action did not take the key.
        if (Run_selected_row_action())
            break;
        v = v >= last ? choice.first : v + 1;
        break;
    case KEY_DOWN:
        v = v >= last ? choice.first : v + 1;
        break;
    case KEY_GOTO: {
        const int row = Clicked_popup_row(false);
        if (row < 0)
            break;
        // The clicked entry becomes the value before its row action runs.
        v = choice.first + popup_list.entry_index[row];
        Run_clicked_row_action(row);
        break;
    }
    default:
        if (Is_quick_none_key(key) || Is_quick_insert_key(key)) {
            const uint16_t* table = Is_quick_none_key(key) ? quick_none_phrases : quick_insert_phrases;
            // The search covers the list's own phrases, which can be more than the entries
            // offered, so k is also checked against choice.count.
            const int k = Find_quick_entry(choice.list->phrases, choice.list->count, table);
            if (k >= 0 && k < choice.count)
                v = choice.first + k;
            // As the first key of an edit, a quick key commits its entry at once without showing
            // the pop-up; in an open edit it only moves the selection.
            if (!was_open) {
                if (k >= 0 && k < choice.count) {
                    Entry_text(k, edit_copy.value.text, global_v_fld->width);
                    key_pressed = KEY_ENTER;
                    Commit_edit_field();
                }
                choice = {};
                return;
            }
        }
        break;
    }
    Show_popup();
}

// Fills the help text of each visible row; it needs the entry_index values of a pop-up already
// built.
void Analog_sensor_help()
{
    if (popup_list.state == POPUP_CLOSED)
        return;
    for (int j = 0; j < popup_list.visible_count && j < POPUP_ROWS; ++j) {
        const int i = popup_list.entry_index[j];
        popup_list.help[j][0] = 0;
        if (i < FIXED_SENSOR_TYPES) {
            // A fixed sensor type reads in the unit of its type; a photocell in foot-candles
            // when the lighting shows them so.
            char unit[UNITS_TEXT_SIZE] = {};
            if (i >= FIRST_PHOTOCELL_POSITION && i <= LAST_PHOTOCELL_POSITION && Db_getval(lite_photo_display_type) != 0)
                std::snprintf(unit, sizeof unit, "%s", Get_phrase(FPH_fc));
            else
                Get_units_text(unit, dbunits_per_sityp[i + 1]);
            Phrase_text_with(popup_list.help[j], sizeof popup_list.help[j],
                             Get_list_text(LIS_HELP_ANALOG_SENSOR, i + 1), unit);
            continue;
        }
        const int k = i - FIXED_SENSOR_TYPES + 1;
        char name[LINE_VALUE_TEXT_SIZE] = {};
        Db_gets(name, mis_conv_name, k);
        int unit = Db_getval(mis_conv_dbunits, k);
        // Pressure and temperature conversions show the unit chosen for the display instead of
        // their stored one.
        if (unit == UNIT_PRESSURE)
            unit = Db_getval(syst_mmiunits_pres);
        else if (unit == UNIT_TEMPERATURE)
            unit = Db_getval(syst_mmiunits_temp);
        char help[3 * LINE_VALUE_TEXT_SIZE + 8];
        std::snprintf(help, sizeof help, "%s: %s (%s)", Get_phrase(FPH_Conversion_Factor), name,
                      Get_list_text(LIS_UNITS, unit));
        std::snprintf(popup_list.help[j], sizeof popup_list.help[j], "%.*s", POPUP_TEXT_MAX, help);
    }
}
