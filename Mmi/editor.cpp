// The field editor core: the dispatch of a key to the typed editor of the cursor field, the
// commit through the field's put function and the end of an edit.
//
// The integer and decimal editors keep the digits typed so far in a private buffer, rebuilt
// on the first key of every edit; the first digit replaces the old value. The entry is kept
// inside the limits carried by `edit_copy` (decimals in tenths): a digit that would leave
// them is refused, and a committed value is held to them.
#include "Mmi/editor.h"

#include <cstdio>
#include <cstring>

#include "Mmi/msg_line.h"
#include "Mmi/screens.h"

int32_t edit_mode = EDIT_NONE;
int32_t arrow_keys = 1;
edit_copy_rec edit_copy{};
uint16_t edit_key_result = 0;
uint16_t mmicode_key = 0;
uint8_t bDbDirty = 0;
int32_t edit_cursor_pos = 0;
int32_t edit_cursor_width = 1;

namespace {

constexpr int ENTRY_DIGITS = 10;  // enough for any 32-bit limit

struct number_entry {
    char digits[ENTRY_DIGITS + 1];  // typed digits, no sign, no point
    int count;
    int fraction;                   // digits after the point; -1 while no point typed
    bool negative;
};

number_entry entry{};

uint32_t Value_kind() { return (edit_copy.value.kind & 0xFFFF) & 0xFF00; }

int64_t Entry_magnitude(const number_entry& e)
{
    int64_t v = 0;
    for (int i = 0; i < e.count; ++i)
        v = v * 10 + (e.digits[i] - '0');
    return v;
}

// The entry in the unit of the limits: whole numbers, or tenths for a decimal.
int64_t Entry_in_limit_units(const number_entry& e, bool decimal)
{
    int64_t v = Entry_magnitude(e);
    if (decimal) {
        const int frac = e.fraction < 0 ? 0 : e.fraction;
        if (frac == 0) v *= 10;
        // frac is at most 1: the decimal editor takes one digit after the point.
    }
    return e.negative ? -v : v;
}

// The text shown while editing: the typed entry, or stars for a masked field.
void Show_entry(const number_entry& e, bool masked)
{
    char text[LINE_VALUE_TEXT_SIZE];
    int n = 0;
    if (e.negative) text[n++] = '-';
    for (int i = 0; i < e.count; ++i) {
        if (e.fraction >= 0 && i == e.count - e.fraction) text[n++] = '.';
        text[n++] = e.digits[i];
    }
    if (e.fraction == 0) text[n++] = '.';
    if (e.count == 0 && n == 0) text[n++] = '0';
    text[n] = 0;
    if (masked)
        std::memset(text, '*', size_t(n));
    std::memcpy(edit_copy.value.text, text, size_t(n) + 1);
    edit_cursor_pos = n > 0 ? n - 1 : 0;
    edit_cursor_width = 1;
}

// Limits widened to include zero in magnitude: an entry is refused only when no further
// digit could bring it back inside.
bool Entry_fits(const number_entry& e, bool decimal)
{
    const int64_t v = Entry_in_limit_units(e, decimal);
    const int64_t lo = edit_copy.value.minimum;
    const int64_t hi = edit_copy.value.maximum;
    if (v >= 0)
        return v <= (hi > 0 ? hi : 0) || v <= lo;
    return v >= (lo < 0 ? lo : 0);
}

void Store_entry(bool decimal)
{
    int64_t v = Entry_in_limit_units(entry, decimal);
    if (v < edit_copy.value.minimum) v = edit_copy.value.minimum;
    if (v > edit_copy.value.maximum) v = edit_copy.value.maximum;
    if (decimal) {
        const float f = float(v) / 10.0f;
        std::memcpy(&edit_copy.value.value, &f, sizeof f);
    } else {
        edit_copy.value.value = int32_t(v);
    }
}

// Digits, a decimal point (decimals only) and the sign keys. Returns true when taken.
bool Edit_number(uint16_t key, bool decimal, bool masked)
{
    number_entry next = edit_mode == EDIT_OPEN ? entry : number_entry{{}, 0, -1, false};
    if (key >= '0' && key <= '9') {
        if (next.count >= ENTRY_DIGITS || next.fraction >= 1)
            return false;
        next.digits[next.count++] = char(key);
        if (next.fraction >= 0) ++next.fraction;
    } else if (key == '.' && decimal) {
        if (next.fraction >= 0)
            return false;
        next.fraction = 0;
    } else if (key == '-' || key == KEY_PLUSMINUS) {
        if (edit_copy.value.minimum >= 0)
            return false;
        if (edit_mode != EDIT_OPEN) {
            // The sign key on a shown value changes the sign of that value.
            int64_t shown = edit_copy.value.value;
            if (decimal) {
                float f;
                std::memcpy(&f, &edit_copy.value.value, sizeof f);
                shown = int64_t(f * 10.0f + (f < 0 ? -0.5f : 0.5f));
            }
            next.negative = shown > 0;
            int64_t mag = shown < 0 ? -shown : shown;
            char buf[24];
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(mag));
            next.count = int(std::strlen(buf));
            if (next.count > ENTRY_DIGITS) return false;
            std::memcpy(next.digits, buf, size_t(next.count));
            if (decimal) {
                if (next.count == 1) {  // keep one whole digit before the point
                    next.digits[1] = next.digits[0];
                    next.digits[0] = '0';
                    next.count = 2;
                }
                next.fraction = 1;
            }
        } else {
            next.negative = !next.negative;
        }
    } else {
        return false;
    }
    if (!Entry_fits(next, decimal))
        return false;
    entry = next;
    edit_mode = EDIT_OPEN;
    Show_entry(entry, masked);
    Store_entry(decimal);
    return true;
}

void Edit_by_kind(uint16_t key, bool masked)
{
    switch (Value_kind()) {
    case LINE_KIND_INT:
        Edit_number(key, false, masked);
        break;
    case LINE_KIND_FLOAT:
        Edit_number(key, true, masked);
        break;
    default:
        // The text editor takes no key yet.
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
            break;
        case FT_DY:  // dynamic list
            break;
        case FT_BD:  // board point
            break;
        case FT_TI:  // date and time
            break;
        case FT_DU:  // duration
            break;
        case FT_ON:  // bit mask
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

void Commit_edit_field()
{
    if (edit_copy.value.auxiliary != 0)
        reinterpret_cast<dynlist_func>(edit_copy.value.auxiliary)(1);
    line_value = edit_copy.value;
    line_value.text[LINE_VALUE_TEXT_SIZE - 1] = 0;
    if (global_v_fld->type == FT_ST)
        Trim_trailing_blanks(line_value.text);
    const uint16_t puf = global_v_fld->puf;
    End_edit_field();
    edit_mode = EDIT_COMMITTING;
    Call_puf(puf);
    edit_mode = EDIT_NONE;
    if (puf != PUF_SET_SYSTEM_TIME)
        bDbDirty = 1;
}

void End_edit_field()
{
    edit_mode = EDIT_NONE;
    arrow_keys = 1;
    Msg_line_edit_ended();
    Reset_msg_highlight();
}
