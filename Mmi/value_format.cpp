// Value formatting of screen lines by field type, and the page index of list screens.
//
// Lists show the phrase of their value (sensor and input types mark calculated points and
// name user conversions); numbers, board points, times, durations, bit masks and masked
// numbers have their fixed forms. Every result is justified into the field's width.
#include "Mmi/value_format.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Database/db_access.h"
#include "Database/board_points.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/param_info.h"
#include "Mmi/dispatch.h"
#include "Mmi/edit_numeric.h"
#include "Mmi/painter.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"
#include "Mmi/screens.h"
#include "kernel/calendar.h"
#include "kernel/text_utils.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"

// Turns the value in line_value into the text of a screen line. Format_line_value chooses the form
// by the type of the field in global_v_fld, so both must be set beforehand; it writes
// line_value.text and justifies that into field_text. List fields go through Format_list, which
// tries calculated points, then user conversions, then phrase lists. The page variables are shared
// state: List_item_of uses them to map a row to its list element, both for the cursor and for
// finding a row's board point.
char field_text[FIELD_TEXT_SIZE] = "";
int32_t page_num = 1;
int32_t page_offset = 0;
int32_t flds_per_page = 0;
int32_t total_pages = 0;

namespace {

constexpr int USER_CONVERSION_BASE = 43;
constexpr int POINT_CLASS_ANALOG = 1;   // 1-based class index of dbsy_point_info
constexpr int POINT_CLASS_DIGITAL = 2;

void Set_text(const char* text)
{
    std::snprintf(line_value.text, sizeof line_value.text, "%s", text);
}

// The board-point index the line's list item names, by the field's index parameter b.
int Point_of_item(const screen_field& f)
{
    // Field index b picks the source: 0 reads list_mmi_bp one element further on, 1 reads
    // list_bpindex at the item itself, and another value is itself the parameter number to read.
    const int item = List_item_of(f.o);
    if (f.b == 0) return Db_getval(list_mmi_bp, item + 1);
    if (f.b == 1) return Db_getval(list_bpindex, item);
    return Db_getval(f.b, DIMLIST_OVERRIDE, &cur_dim, item);
}

bool Is_calculated_point(int point_class, int p)
{
    // Indexes outside 1 to 255 are turned away before the database is asked; a failed read
    // likewise counts as not calculated.
    if (p < 1 || p > 255) return false;
    uint8_t info[8] = {};
    if (Db_geta(info, dbsy_point_info, point_class, p) != AOK) return false;
    return info[4] == 0 && info[6] != 0;
}

// Sensor and input type lists: a calculated point shows "Calc" (with its unit for sensors)
// and is not editable; true when that text was made.
bool Format_point_type(screen_field& f, int point_class)
{
    const int p = Point_of_item(f);
    if (Is_calculated_point(point_class, p)) {
        // f is the live screen field, not a copy, so this change outlasts the call. That is why
        // the path for ordinary points below turns 2 back into 1; other values of e are left
        // alone.
        if (f.e == 1) f.e = 2;
        if (point_class == POINT_CLASS_ANALOG) {
            const uint8_t code = Db_units_get(nullptr, anlg_current_value, BPINDEX, p);
            std::snprintf(line_value.text, sizeof line_value.text, "%s (%s)",
                          Get_phrase(FPH_Calc), Get_list_text(LIS_UNITS, code));
        } else {
            Set_text(Get_phrase(FPH_Calc));
        }
        return true;
    }
    if (f.e == 2) f.e = 1;
    return false;
}

void Format_list(screen_field& f)
{
    // Tested before the conversion and phrase lookups, because a calculated point shows its own
    // text whatever the value is. On false the value falls through to them.
    if (f.object == LIS_ANALOG_SENSOR && f.pnum == anlg_value_type &&
        Format_point_type(f, POINT_CLASS_ANALOG))
        return;
    if (f.object == LIS_ANALOG_SENSOR && line_value.value > USER_CONVERSION_BASE) {
        char name[LINE_VALUE_TEXT_SIZE] = "";
        // Conversion names count from 1: value 44 reads name 1, while 43 still takes its text from
        // the phrase list.
        Db_gets(name, mis_conv_name, int(line_value.value - USER_CONVERSION_BASE));
        Set_text(name);
        return;
    }
    if (f.object == LIS_ON_OFF_INPUT && f.pnum == digi_value_type &&
        Format_point_type(f, POINT_CLASS_DIGITAL))
        return;
    // The field's own list wins; an FT_LI field without one uses its parameter's choice list. If
    // neither applies, or the value lies outside the list, the text already in line_value stays.
    if (f.object != 0) {
        Put_list_text_value(f.object);
    } else if (f.type == FT_LI) {
        const uint16_t list = Db_choice_list_id(f.pnum, 1);
        if (list != 0) Put_list_text_value(list);
    }
}

void Format_time(const screen_field& f)
{
    date_rec r{};
    // Wide fields hold seconds since 1970, with 0 replaced by the current time in line_value
    // itself. Narrower ones hold hours times 100 plus minutes, so 1345 becomes 13 and 45.
    if (f.width > 8) {
        if (line_value.value == 0) line_value.value = int32_t(Secs_since_1970(nullptr));
        Secs_to_date_time(&r, uint32_t(line_value.value));
    } else {
        r.hour = uint8_t(line_value.value / 100);
        r.minute = uint8_t(line_value.value % 100);
    }
    char text[DATE_TEXT_SIZE] = "";
    Format_date_time(text, &r, f.width, Db_getval(syst_mmiunits_date),
                     Db_getval(syst_mmiunits_time));
    Set_text(text);
}

}  // namespace

int List_item_of(uint16_t o)
{
    // With 10 rows per page and page index 2, offset 3 gives element 23. Offset 0 is not a row and
    // passes through unchanged.
    if (flds_per_page != 0 && o != 0) return o + Get_page_index() * flds_per_page;
    return o;
}

int Cursor_list_item()
{
    // Both limits matter: field_count bounds the fields in use, SCREEN_FIELD_MAX the array v_fld.
    if (current_location >= screen_copy.field_count || current_location >= SCREEN_FIELD_MAX) return 0;
    const uint16_t o = v_fld[current_location].o;
    if (o < 1 || (flds_per_page > 0 && int(o) > flds_per_page)) return 0;
    return List_item_of(o);
}

void Cut_next_page_at_end(int per_page, int n)
{
    // With 10 per page, the third page of a list of 30 drops the link, while 31 elements keep it.
    // The product is taken in 64 bits so that it cannot overflow.
    if (int64_t(page_num - page_offset) * per_page >= n) screen_copy.next_page = 0;
}

uint8_t Get_page_index()
{
    // A list starting after page 3 has index 1 on page 5.
    const int32_t index = page_num - page_offset - 1;
    if (index < 0) {
        page_offset = 0;
        return 0;
    }
    return uint8_t(index);
}

void Format_line_value()
{
    screen_field& f = *global_v_fld;
    switch (f.type) {
    case FT_LI:
    case FT_DY:
        Format_list(f);
        break;
    case FT_IN:
        std::snprintf(line_value.text, sizeof line_value.text, "%d", int(line_value.value));
        break;
    case FT_FL:
        std::snprintf(line_value.text, sizeof line_value.text, "%-1.1f",
                      double(Line_value_float()));
        break;
    case FT_BD: {
        bp_addr a{};
        // Just the low 16 bits of the value form the point number.
        Bp_from_num(&a, 0xFF, uint16_t(line_value.value & 0xFFFF));
        Set_text(Bp_addr_text(&a));
        break;
    }
    case FT_TI:
        Format_time(f);
        break;
    case FT_DU: {
        const int32_t v = line_value.value;
        // The sign is printed separately because dividing would lose it for small values: -30 /
        // 100 is 0, yet the text must be -00:30.
        const long magnitude = std::labs(long(v));
        std::snprintf(line_value.text, sizeof line_value.text, "%c%02ld:%02ld", v >= 0 ? '+' : '-',
                      magnitude / 100, magnitude % 100);
        break;
    }
    case FT_ON:
        if (f.object != 0)
            Format_bitmask_text(&line_value, f.width, Get_phrase(f.object));
        break;
    case FT_MASKED: {
        char digits[16];
        // n counts the minus sign too, so -123 is masked by four stars. The longest 32-bit value
        // takes 11 characters and fits digits.
        const int n = std::snprintf(digits, sizeof digits, "%d", int(line_value.value));
        std::memset(line_value.text, '*', size_t(n));
        line_value.text[n] = '\0';
        break;
    }
    default:
        break;
    }
    // Runs for every type; a type without a case above has the text its get function left
    // justified as it is.
    Justify_text(field_text, line_value.text, f.justification, f.width);
}

uint8_t Put_list_text_value(uint16_t list)
{
    const phrase_list_rec* rec = Get_list_rec(list);
    if (!rec) return 0;
    // k is the position within the list: with first 5 and count 3, values 5 to 7 are accepted and
    // 7 takes phrases[2].
    const long k = long(line_value.value) - long(rec->first);
    if (k < 0 || k >= long(rec->count)) return 0;
    Copy_text(line_value.text, Get_phrase(rec->phrases[k]), LINE_VALUE_TEXT_SIZE - 1);
    return 1;
}
