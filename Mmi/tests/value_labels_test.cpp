// Every value a screen shows is named, as a user reads the screen: a field that shows a
// parameter or a get's value needs a word on its row (a text, a phrase field, or a get that
// prints a label: a name, or the text that opens a row of values), or stands in a column under
// a heading (a list's heading row, or a row of column headings such as "Stage 1 2 3"), or is
// the single value of a screen whose title names it. The screens are read as the program loads
// them, with every field whatever its condition: a label under another condition of the same
// row still names the value for the user who sees the row change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Mmi/moi.h"
#include "Mmi/screen_files.h"
#include "Mmi/screens.h"
#include "ids/screens.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace value_labels_test_file {

namespace {

// Gets whose field is no value to be named, with why.
struct get_reason {
    const char* get;
    const char* why;
};
const get_reason not_values[] = {
    {"GEF_Get_pagebar", "the page bar: which page of the list is shown"},
    {"GEF_Get_page_num", "the page number beside its \"Page\" word"},
    {"GEF_Get_page_num_in_string", "\"Page n of m\", its own words"},
    {"GEF_Custom_border", "a drawn border"},
    {"GEF_Underline_string", "a drawn underline"},
    {"GEF_Get_formatted_localtime", "the clock"},
    // Lines that compose their own words: an entry of a log, a list or a menu written whole.
    {"GEF_Get_alarm_log_str", "an alarm log entry: time, source and alarm text"},
    {"GEF_Get_network_alarm_log", "an alarm log entry of a networked unit"},
    {"GEF_Get_alarm_tx_log_str", "an alarm report log entry"},
    {"GEF_Get_modem_log_str", "a modem log entry"},
    {"GEF_Get_RS232_log_str", "a serial-port log entry"},
    {"GEF_Get_alarm_acknowledge", "\"Acknowledged\" with who and when"},
    {"GEF_Get_alarm_state_str", "a configured alarm's status line: its name and state"},
    {"GEF_Get_config_rack_string", "the rack's name and alarm count written whole"},
    {"GEF_Get_rack_string", "the rack's name and alarm count written whole"},
    {"GEF_Get_lighting_zone_list_info", "a zone list line: the zone's name and state"},
    {"GEF_Get_txview_line", "a line of the file being viewed"},
    {"GEF_Get_local_menu_choice", "a menu choice"},
    {"GEF_Get_alarm_hvac_menu_item", "a menu choice"},
    {"GEF_Get_dev_file_dir", "a file of the folder listing"},
    {"GEF_Get_evaporator_data", "a list line: the evaporator's name with its values"},
    {"GEF_Get_multi_evap_info", "a list line: the evaporator's name with its values"},
    {"GEF_Get_node_comm_status", "a node list line: type, address and status, or the list's heading"},
    {"GEF_Get_duplicate_data", "a duplicate-address list line: the address and the nodes on it"},
    {"GEF_QR7_IO_Status", "an I/O module list line: the point's name and state"},
    {"GEF_Generic_IO_info", "a device I/O list line: the point's name and state"},
    {"GEF_Get_view_string", "the view's own caption"},
    {"GEF_Get_damper_status", "\"Damper:\" with the damper's voltage"},
    {"GEF_Munter_fault_active", "a device fault's own text, listed while it is active"},
    {"GEF_Get_auto_defrost_sched_error", "the error message of the defrost schedule"},
    {"GEF_Display_calpt_info", "a calculated point's row: label, description, value, unit and status"},
    {"GEF_Ethnet_cfg_screen2", "draws nothing: marks the second page as shown"},
};

// Gets that print the field's own phrase with a number: a row label ("Stage 2", "Pattern 3").
const char* const label_gets[] = {
    "GEF_Get_override_num", "GEF_Get_override_num_with_page", "GEF_Get_pattern_index_num", "GEF_Get_generic_text",
};

// Values the sweep finds without a name, each with why it stands so: a screen ("gg-nnnn"), or
// a screen and row ("gg-nnnn r"), and the reason.
struct exception {
    const char* where;
    const char* why;
};
const exception exceptions[] = {
    {"01-0211 3", "the selected circuit's name heads the page"},
    {"02-1216 4", "the selected detector's name heads the page"},
    {"06-0504 3", "the selected override's name heads the page"},
    {"06-0505 3", "the selected override's name heads the page"},
    {"05-0201", "audit entries, each a text line of its own (number, time, source, user, text)"},
};

bool Label_get_name(const char* name)
{
    for (const char* g : label_gets)
        if (std::strcmp(name, g) == 0) return true;
    for (const char* word : {"name", "Name", "label", "Label", "title", "Title", "caption", "heading"})
        if (std::strstr(name, word) != nullptr) return true;
    return false;
}

// One thing on a screen's rows.
struct item {
    int row, column, width;
    bool label;  // a word that names what stands beside or below it
    bool value;  // a value that needs a name
    int field;   // the field index, -1 for a static text
};

bool Overlaps(const item& a, const item& b)
{
    return a.column < b.column + b.width && b.column < a.column + a.width;
}

bool Blank_phrase(uint16_t id)
{
    if (id <= 3) return true;  // placeholders, not painted
    for (const char* p = Get_phrase_lang(id, 0); *p; ++p)
        if (*p != ' ') return false;
    return true;
}

bool Not_a_value(uint16_t gef)
{
    char name[MOI_NAME_SIZE];
    Moi_to_name(name, gef);
    for (const get_reason& g : not_values)
        if (std::strcmp(name, g.get) == 0) return true;
    return false;
}

// A word of a phrase, where its English text stands within its place (a heading names the
// column its text stands over, not all the room it is given).
item Word(int row, int column, int width, int justification, uint16_t phrase, int field = -1)
{
    const int length = std::min(width, int(std::strlen(Get_phrase_lang(phrase, 0))));
    int from = column;
    if (justification == JUST_RIGHT) from = column + width - length;
    if (justification == JUST_CENTRE) from = column + (width - length) / 2;
    return {row, from, std::max(1, length), true, false, field};
}

// The items of a screen: its texts and fields.
std::vector<item> Items(const screen_text* texts, int text_count, const screen_field* fields, int field_count)
{
    std::vector<item> items;
    for (int i = 0; i < text_count; ++i)
        if (!Blank_phrase(texts[i].phrase))
            items.push_back(Word(texts[i].row, texts[i].column, texts[i].width, texts[i].justification, texts[i].phrase));
    for (int i = 0; i < field_count; ++i) {
        const screen_field& f = fields[i];
        item it{f.row, f.column, f.width, false, false, i};
        const Moi_kind object = Moi_kind_of(f.object);
        if (f.gef == 0) {
            if ((object == MOI_FPH || object == MOI_MPH) && !Blank_phrase(f.object))
                items.push_back(Word(f.row, f.column, f.width, f.justification, f.object, i));
            continue;
        }
        if (f.type == FT_IC || f.type == FT_ME || object == MOI_ICO || Not_a_value(f.gef)) continue;
        char name[MOI_NAME_SIZE];
        Moi_to_name(name, f.gef);
        it.label = Label_get_name(name);
        it.value = !it.label;
        if (it.label || it.value) items.push_back(it);
    }
    // A field that opens its row, with values after it, reads as the row's label (a point's
    // name, a list entry's number or text before its values).
    std::vector<size_t> openers;
    for (size_t k = 0; k < items.size(); ++k) {
        const item& a = items[k];
        if (!a.value) continue;
        bool first = true, followed = false;
        for (const item& b : items) {
            if (b.row != a.row || &b == &a) continue;
            first = first && b.column >= a.column;
            followed = followed || (b.value && b.column >= a.column + a.width);
        }
        if (first && followed) openers.push_back(k);
    }
    for (size_t k : openers) items[k].label = true, items[k].value = false;
    return items;
}

// Whether value v of the items is named; title_rows are the rows of the screen's title, which
// is no column heading.
bool Named(const std::vector<item>& items, const item& v, int title_rows)
{
    for (const item& l : items)
        if (l.label && l.row == v.row && (l.column < v.column || !Overlaps(l, v))) return true;
    // A heading above, across the rows of the column (values or blank rows) between; a word
    // as wide as the row ("Recipient 2") heads the row below it only.
    for (int row = v.row - 1; row > title_rows; --row)
        for (const item& l : items)
            if (l.label && l.row == row && Overlaps(l, v) && (l.width < 36 || row == v.row - 1)) return true;
    return false;
}

struct unnamed {
    int row, field;
};

std::vector<unnamed> Unnamed(const screen_rec* s)
{
    static screen_text texts[SCREEN_TEXT_MAX];
    static screen_field fields[SCREEN_FIELD_MAX];
    const int nt = Unpack_screen_texts(texts, SCREEN_TEXT_MAX, s);
    const int nf = Unpack_screen_fields(fields, SCREEN_FIELD_MAX, s);
    EXPECT_EQ(nt, s->text_count);
    EXPECT_EQ(nf, s->field_count);
    const std::vector<item> items = Items(texts, nt < 0 ? 0 : nt, fields, nf < 0 ? 0 : nf);
    int values = 0;
    for (const item& it : items) values += it.value ? 1 : 0;
    // The title stands on row 2, above every column: it heads no column, but names the one
    // value of a screen that shows only one.
    const bool titled = s->title != nullptr && *s->title != 0;
    std::vector<unnamed> out;
    for (const item& v : items)
        if (v.value && !Named(items, v, 2) && !(values == 1 && titled)) out.push_back({v.row, v.field});
    return out;
}

std::string Key(const screen_rec* s)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%04d", int(s->group), int(s->number));
    return text;
}

const exception* Excepted(const std::string& screen, int row)
{
    for (const exception& e : exceptions) {
        if (screen == e.where) return &e;
        if (screen + " " + std::to_string(row) == e.where) return &e;
    }
    return nullptr;
}

class ValueLabels : public ::testing::Test {
protected:
    void SetUp() override
    {
        Build_moi_names();
        Register_compiled_screens();
    }
};

TEST_F(ValueLabels, EveryValueFieldIsNamedByItsRowOrItsHeading)
{
    std::vector<std::string> used;
    for (int id = SCN_FIRST; id <= SCN_LAST; ++id) {
        const screen_rec* s = Get_screen_rec(uint16_t(id));
        if (s == nullptr) continue;
        for (const unnamed& u : Unnamed(s)) {
            static screen_field f[SCREEN_FIELD_MAX];
            Unpack_screen_fields(f, SCREEN_FIELD_MAX, s);
            char get[MOI_NAME_SIZE];
            Moi_to_name(get, f[u.field].gef);
            const exception* e = Excepted(Key(s), u.row);
            if (std::getenv("LABELS_ALL")) std::printf("UNNAMED %s row %d field %d %s%s\n", Key(s).c_str(), u.row, u.field, get, e ? " (listed)" : "");
            if (e != nullptr) {
                used.push_back(e->where);
                continue;
            }
            ADD_FAILURE() << Key(s) << " \"" << s->title << "\" row " << u.row << " field " << u.field << " (" << get
                          << ", parameter " << f[u.field].pnum << ") shows a value nothing names";
        }
    }
    for (const exception& e : exceptions)
        if (*e.where && std::find(used.begin(), used.end(), std::string(e.where)) == used.end())
            ADD_FAILURE() << e.where << " is listed but all its values are named: take it off the list";
}

// The rule on small screens: a word on the row names a value, so does a heading above its
// column across value rows, and a field that opens its row; a blank word names nothing, nor a
// heading over another column.
TEST_F(ValueLabels, TheRuleFindsAValueNothingNames)
{
    const uint16_t word = Name_to_moi("FPH_Name"), blank = Name_to_moi("FPH_BLANK");
    const uint16_t get = Name_to_moi("GEF_Get_mmi_fld");
    ASSERT_NE(word, 0);
    ASSERT_NE(get, 0);
    const auto Text = [](int row, int column, int width, uint16_t phrase) {
        screen_text t = screen_text_default;
        t.row = uint8_t(row), t.column = uint8_t(column), t.width = uint8_t(width), t.phrase = phrase;
        return t;
    };
    const auto Value = [get](int row, int column) {
        screen_field f = screen_field_default;
        f.row = uint8_t(row), f.column = uint8_t(column), f.width = 8, f.type = FT_IN, f.gef = get;
        return f;
    };
    struct fixture {
        std::vector<screen_text> texts;
        std::vector<screen_field> fields;
        std::vector<int> unnamed;  // field indexes
    } cases[] = {
        {{Text(4, 2, 20, word)}, {Value(4, 24)}, {}},
        {{Text(4, 2, 20, word)}, {Value(4, 24), Value(5, 24)}, {1}},
        {{Text(4, 2, 20, blank)}, {Value(4, 24), Value(5, 24)}, {0, 1}},
        {{Text(3, 24, 6, word)}, {Value(4, 24), Value(5, 24), Value(6, 2)}, {2}},
        {{Text(3, 2, 6, word)}, {Value(4, 24), Value(5, 2)}, {0}},
        // A value that opens its row names the values after it (a point's name before its value).
        {{}, {Value(4, 2), Value(4, 24), Value(5, 24)}, {2}},
    };
    for (const fixture& c : cases) {
        const std::vector<item> items = Items(c.texts.data(), int(c.texts.size()), c.fields.data(), int(c.fields.size()));
        std::vector<int> found;
        for (const item& it : items)
            if (it.value && !Named(items, it, 2)) found.push_back(it.field);
        EXPECT_EQ(found, c.unnamed) << c.fields.size() << " fields";
    }
}

}  // namespace

}  // namespace value_labels_test_file
