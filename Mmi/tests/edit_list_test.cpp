// The choice-list and dynamic-list editors driven through the running user interface: keys
// open the pop-up, move the selection and commit it; the database and the LCD show the result.
#include "Mmi/tests/ui_task_fixture.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Mmi/editor.h"
#include "text/phrase_lists.h"
#include "Mmi/popup_list.h"
#include "ids/phrase_lists.h"

namespace {

using ui_test::Param_field;


screen_field List_field(uint8_t row, uint16_t list)
{
    screen_field f = Param_field(row, FT_LI, syst_main_screen);
    f.object = list;
    return f;
}

class EditListTest : public ui_test::Ui_task_fixture {};

struct choice_case {
    const char* name;
    int32_t stored;
    const char* keys;
    int32_t committed;
};

const choice_case choice_cases[] = {
    {"down then enter", 1, "key +/-\nkey Down\nkey Enter\n", 2},
    {"up on the first wraps to the last", 0, "key +/-\nkey Up\nkey Enter\n", 4},
    {"down on the last wraps to the first", 4, "key +/-\nkey Down\nkey Enter\n", 0},
    {"page up stops at the first", 1, "key +/-\nkey PgUp\nkey Enter\n", 0},
    {"page down stops at the last", 1, "key +/-\nkey PgDn\nkey Enter\n", 4},
    {"escape keeps the stored value", 1, "key +/-\nkey Down\nkey Esc\n", 1},
    {"a sign key closes and keeps the stored value", 1, "key +/-\nkey Down\nkey +/-\nkey Enter\n", 1},
    {"0 without an open edit stores the none entry", 1, "key 0\n", 4},
    {"Delete without an open edit stores the none entry", 2, "key Delete\n", 4},
    {"1 without an insert entry does nothing", 1, "key 1\n", 1},
    {"a stored value outside the list opens on the first", 9, "key +/-\nkey Enter\n", 0},
    {"arrows without an open edit do not edit", 1, "key Right\nkey Enter\n", 1},
};

TEST_F(EditListTest, ChoiceListKeySequencesCommit)
{
    for (const choice_case& c : choice_cases) {
        SCOPED_TRACE(c.name);
        Db_putval(c.stored, syst_main_screen);
        Open({List_field(3, LIS_LIST_6354)});
        ASSERT_EQ(Run(std::string(c.keys) + "advance 1\n"), 0);
        EXPECT_EQ(Db_getval(syst_main_screen), c.committed);
        EXPECT_EQ(edit_mode, EDIT_NONE);
        EXPECT_EQ(popup_list.state, POPUP_CLOSED);
    }
}

TEST_F(EditListTest, ChoiceListPopupShowsEntriesAroundTheField)
{
    Db_putval(2, syst_main_screen);
    Open({List_field(5, LIS_LIST_6354)});
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    ASSERT_EQ(popup_list.state, POPUP_LIST);
    EXPECT_EQ(popup_list.top, 3) << "the current entry stands on the field's row";
    EXPECT_EQ(popup_list.visible_count, 5);
    for (int v = 0; v < 5; ++v) {
        const std::string want = std::string(Get_list_text(LIS_LIST_6354, v)).substr(0, 8);
        EXPECT_NE(Row(3 + v).find(want), std::string::npos) << "row " << 3 + v << ": " << Row(3 + v);
    }
    ASSERT_EQ(Run("key Down\nadvance 1\n"), 0);
    EXPECT_STREQ(edit_copy.value.text, std::string(Get_list_text(LIS_LIST_6354, 3)).substr(0, 8).c_str());
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(syst_main_screen), 3);
    EXPECT_NE(Cells(5).find(std::string(Get_list_text(LIS_LIST_6354, 3)).substr(0, 4)), std::string::npos)
        << Cells(5);
}

// A dynamic list whose callback picks its entry 2 on the key 0 and asks for the commit.
void Three_entry_callback(int32_t code)
{
    if (code == -2) {
        dynlist_count = 3;
        dynlist_width = 8;
        for (int k = 0; k < 3; ++k) dynlist_items[k] = 10 + k;
        dynlist_selected = 0;
        for (int k = 0; k < 3; ++k)
            if (dynlist_items[k] == edit_copy.value.value) dynlist_selected = k;
    } else if (code == -3) {
        edit_copy.value.value = dynlist_items[dynlist_selected];
        for (int j = 0; j < popup_list.visible_count; ++j)
            std::snprintf(popup_list.entry[j], sizeof popup_list.entry[j], "Item %d",
                          dynlist_items[popup_list.entry_index[j]]);
        std::snprintf(edit_copy.value.text, sizeof edit_copy.value.text, "Item %d", edit_copy.value.value);
    } else if (code == '0') {
        dynlist_selected = 2;
        edit_copy.value.value = 12;
        key_pressed = KEY_ENTER;
    }
}

void Empty_callback(int32_t code)
{
    if (code == -2) dynlist_count = 0;
}

struct dyn_case {
    const char* name;
    dynlist_func callback;
    int32_t stored;
    const char* keys;
    int32_t committed;
};

const dyn_case dyn_cases[] = {
    {"down then enter", Three_entry_callback, 10, "key +/-\nkey Down\nkey Enter\n", 11},
    {"up from the first wraps", Three_entry_callback, 10, "key +/-\nkey Up\nkey Enter\n", 12},
    {"escape keeps the stored value", Three_entry_callback, 11, "key +/-\nkey Down\nkey Esc\n", 11},
    {"the callback commits its pick on 0", Three_entry_callback, 10, "key 0\n", 12},
    {"an empty list closes at once", Empty_callback, 7, "key +/-\nkey Enter\n", 7},
};

// The help line of a sensor-type row says what the sensor reads in: a fixed type its unit (the
// pressure unit chosen for a pressure transducer, "%" for a humidity or photocell type, "fc"
// for the photocells when the lighting shows foot-candles), a user conversion its name and unit.
TEST_F(EditListTest, SensorTypeRowsSayWhatTheyReadIn)
{
    Db_putval(1, mis_conv_count);
    Db_puts("Glycol", mis_conv_name, 1);
    Db_putval(6, mis_conv_dbunits, 1);  // ppm
    Db_putval(2, syst_mmiunits_pres);   // bar
    struct open_case {
        int32_t stored;
        int photo_fc;
        std::vector<std::pair<int, std::string>> help;  // list position, help text
    } cases[] = {
        {6, 1, {{5, "Reading in Bar"}, {9, "Reading in %"}, {12, "Reading in fc"}, {14, "Reading in fc"}}},
        {6, 0, {{12, "Reading in %"}}},
        {44, 0, {{43, "Conversion Factor: Glycol (ppm)"}}},
    };
    for (const open_case& c : cases) {
        Db_putval(c.photo_fc, lite_photo_display_type);
        Db_putval(c.stored, syst_main_screen);
        Open({List_field(5, LIS_ANALOG_SENSOR)});
        ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
        ASSERT_EQ(popup_list.state, POPUP_LIST);
        for (const auto& [position, help] : c.help) {
            int row = -1;
            for (int j = 0; j < popup_list.visible_count; ++j)
                if (popup_list.entry_index[j] == position) row = j;
            ASSERT_GE(row, 0) << "position " << position << " is shown";
            EXPECT_STREQ(popup_list.help[row], help.c_str()) << "position " << position;
        }
        ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
    }
    Db_putval(0, mis_conv_count);
    Db_putval(1, syst_mmiunits_pres);
    Db_putval(0, lite_photo_display_type);
}

TEST_F(EditListTest, DynamicListKeySequencesCommit)
{
    for (const dyn_case& c : dyn_cases) {
        SCOPED_TRACE(c.name);
        Db_putval(c.stored, syst_main_screen);
        Open({Param_field(3, FT_DY, syst_main_screen)});
        dynlist_tkn = 5;
        dynlist_callback = c.callback;  // as the field's action function registers it
        ASSERT_EQ(Run(std::string(c.keys) + "advance 1\n"), 0);
        EXPECT_EQ(Db_getval(syst_main_screen), c.committed);
        EXPECT_EQ(edit_mode, EDIT_NONE);
    }
}

TEST_F(EditListTest, DynamicListShowsTheCallbackRows)
{
    Db_putval(11, syst_main_screen);
    Open({Param_field(6, FT_DY, syst_main_screen)});
    dynlist_tkn = 5;
    dynlist_callback = Three_entry_callback;
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    ASSERT_EQ(popup_list.state, POPUP_LIST);
    EXPECT_EQ(Row(5).substr(10, 7), "Item 10");
    EXPECT_EQ(Row(6).substr(10, 7), "Item 11");
    EXPECT_EQ(Row(7).substr(10, 7), "Item 12");
}

TEST_F(EditListTest, DynamicListTokenChoosesTheIntegerEditor)
{
    Db_putval(5, syst_main_screen);
    Open({Param_field(3, FT_DY, syst_main_screen)});
    dynlist_tkn = FT_IN;
    ASSERT_EQ(Run("text 42\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(syst_main_screen), 42);
}

}  // namespace
