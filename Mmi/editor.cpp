// The field editor core: the dispatch of a key to the typed editor of the cursor field, the
// commit through the field's put function and the end of an edit.
//
// The typed editors live beside it (Mmi/edit_numeric.h, Mmi/edit_boardpoint.h,
// Mmi/edit_text.h and the list editors); fields that are not edited by their type go to the
// integer, decimal or text editor by the value kind of `edit_copy`.
#include "Mmi/editor.h"

#include <cstdio>
#include <cstring>

#include "Database/formats.h"
#include "Database/pdef.h"
#include "Database/value_refusal.h"
#include "Mmi/edit_boardpoint.h"
#include "Mmi/edit_choice.h"
#include "Mmi/edit_dynlist.h"
#include "Mmi/edit_numeric.h"
#include "Mmi/edit_text.h"
#include "Mmi/msg_line.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "network/network.h"
#include "text/phrases.h"

int32_t edit_mode = EDIT_NONE;
int32_t arrow_keys = 1;
edit_copy_rec edit_copy{};
uint16_t edit_key_result = 0;
uint16_t mmicode_key = 0;
uint8_t bDbDirty = 0;
int32_t edit_cursor_pos = 0;
int32_t edit_cursor_width = 1;

namespace {

constexpr int REFUSAL_SECONDS = 10;

// The message line as the last refused entry left it; an accepted entry clears the line while it
// still shows that refusal.
char refusal_on_line[sizeof msg_line.text] = "";

// Shows on the message line, for 10 seconds and in the display language, that the value lay
// below the minimum or above the maximum, with that limit in display units, or that it is no
// time of day.
void Explain_value_refusal(const value_refusal& r)
{
    if (r.pidx < 0 || r.pidx >= PARAM_COUNT) return;
    if (r.time_of_day) {
        Show_phrase_msg(FPH_Invalid_time_of_day);
        Set_msg_timeout(REFUSAL_SECONDS);
        Note_refusal_on_line();
        return;
    }
    const bool low = r.value < r.min;
    const int32_t limit = low ? r.min : r.max;
    uint8_t format = 0;
    Db_units_get(&format, pdef[r.pidx].pnum);
    const float shown = Fmt_to_display(r.tenths ? float(limit) / 10.0f : float(limit), format);
    char text[MSG_FORMAT_BUFFER];
    std::snprintf(text, sizeof text, r.tenths ? "%s %.1f" : "%s %.0f",
                  Get_phrase(low ? FPH_Invalid_Less_than_min : FPH_Invalid_Greater_than_max), double(shown));
    Show_msg_line(text);
    Set_msg_timeout(REFUSAL_SECONDS);
    Note_refusal_on_line();
}

uint32_t Value_kind() { return (edit_copy.value.kind & 0xFFFF) & 0xFF00; }

void Edit_by_kind(uint16_t key, bool masked)
{
    switch (Value_kind()) {
    case LINE_KIND_INT:
        Edit_integer(key);
        break;
    case LINE_KIND_FLOAT:
        Edit_decimal(key);
        break;
    default:  // text editor
        Edit_text_key(key, masked);
        break;
    }
}

void Trim_trailing_blanks(char* text)
{
    size_t n = strnlen(text, LINE_VALUE_TEXT_SIZE - 1);
    text[n] = 0;
    while (n > 0 && text[n - 1] == ' ')
        text[--n] = 0;
}

}  // namespace

uint16_t Edit_field_key(uint16_t key)
{
    edit_key_result = 0;
    Raise_refresh_mode(REFRESH_EDIT);
    const screen_field& f = *global_v_fld;
    if (key == KEY_ENTER) {
        if (edit_mode != EDIT_NONE)
            Commit_edit_field();
        else if (f.puf > PUF_RUN_ALWAYS_AAA && f.puf < PUF_RUN_ALWAYS_ZZZ)
            Call_puf(f.puf);
    } else {
        if (key == KEY_MMICODE)
            key = mmicode_key;
        switch (f.type) {
        case FT_LI:  // choice list
            Edit_choice_list(key);
            break;
        case FT_DY:  // dynamic list
            Edit_dynlist(key);
            break;
        case FT_BD:  // board point
            Edit_board_point(key);
            break;
        case FT_TI:  // date and time
            Edit_date_time(key);
            break;
        case FT_DU:  // duration
            Edit_time(key);
            break;
        case FT_ON:  // bit mask
            Edit_bitmask(key);
            break;
        case FT_MASKED:
            Edit_by_kind(key, true);
            break;
        default:
            Edit_by_kind(key, false);
            break;
        }
    }
    if (edit_mode == EDIT_NONE)
        End_edit_field();
    return edit_key_result;
}

namespace {

// An address typed on an address line: four parts, none above 255, and not all ones.
bool Typed_address_is_valid(const char* text)
{
    uint32_t address = 0;
    return Parse_ip_address(text, &address) == 0 && address != 0xFFFFFFFFu;
}

}  // namespace

void Note_refusal_on_line() { std::memcpy(refusal_on_line, msg_line.text, sizeof refusal_on_line); }

bool Refuse_outside_limits(uint16_t pnum, int32_t value)
{
    const int pidx = Db_pidx(pnum);
    if (pidx < 0) return false;
    const pdef_rec& d = pdef[pidx];
    if (value >= d.min && value <= d.max) return false;
    value_refusal r{};
    r.pidx = pidx;
    r.value = value;
    r.min = d.min;
    r.max = d.max;
    r.tenths = d.storage == DB_FLOAT;
    Explain_value_refusal(r);
    Raise_refresh_mode(REFRESH_CLEAR);
    return true;
}

void Commit_edit_field()
{
    if (edit_copy.value.auxiliary != 0)
        reinterpret_cast<dynlist_func>(edit_copy.value.auxiliary)(1);
    // A typed address that is no address is refused before anything is stored: the line keeps
    // the address it had and the message line says why. A board-point address typed only in
    // part names no point: storing it would free the line's point.
    const bool bad_ip = edit_copy.value.auxiliary == reinterpret_cast<uintptr_t>(&Ip_address_edit_hook) &&
                        !Typed_address_is_valid(edit_copy.value.text);
    const bool bad_point = !bad_ip && Board_point_entry_incomplete();
    const uint16_t bad_time = bad_ip || bad_point ? 0 : Date_time_entry_refusal();
    if (bad_ip || bad_point || bad_time != 0) {
        End_edit_field();
        Show_phrase_msg(bad_ip ? FPH_Invalid_IP_address : bad_point ? FPH_Invalid_incomplete_address : bad_time);
        if (bad_time != 0) Set_msg_timeout(REFUSAL_SECONDS);
        Note_refusal_on_line();
        Raise_refresh_mode(REFRESH_CLEAR);
        return;
    }
    line_value = edit_copy.value;
    line_value.text[LINE_VALUE_TEXT_SIZE - 1] = 0;
    if (global_v_fld->type == FT_ST)
        Trim_trailing_blanks(line_value.text);
    const uint16_t puf = global_v_fld->puf;
    End_edit_field();
    edit_mode = EDIT_COMMITTING;
    const uint32_t refusals = last_value_refusal.count;
    const uint32_t hook_refusals = hook_refusal_count;
    char shown[sizeof msg_line.text];
    std::memcpy(shown, msg_line.text, sizeof shown);
    const bool ran = Call_puf(puf) != 0;
    edit_mode = EDIT_NONE;
    // A value the database refused for its limits or its change hook snaps back; say why,
    // unless the put function said something of its own.
    const bool said_nothing = std::memcmp(shown, msg_line.text, sizeof shown) == 0;
    if (last_value_refusal.count != refusals && said_nothing)
        Explain_value_refusal(last_value_refusal);
    else if (hook_refusal_count != hook_refusals && said_nothing)
        Refuse_entry();  // the configuration refused it (a name in use, a count the site cannot hold)
    else if (ran && said_nothing && refusal_on_line[0] != 0 &&
             std::memcmp(refusal_on_line, msg_line.text, sizeof refusal_on_line) == 0)
        Set_msg_timeout(0);  // the value was taken: the earlier refusal no longer holds
    // A refused put wrote nothing: the database has no change to save.
    if (ran && puf != PUF_SET_SYSTEM_TIME)
        bDbDirty = 1;
}

void Refuse_entry()
{
    Show_phrase_msg(FPH_Invalid_not_accepted);
    Set_msg_timeout(REFUSAL_SECONDS);
    Note_refusal_on_line();
}

void End_edit_field()
{
    edit_mode = EDIT_NONE;
    arrow_keys = 1;
    Msg_line_edit_ended();
    Reset_msg_highlight();
}
