// The field editor core: typing into a field of a screen built from a record, the commit
// through the field's put function into the database, cancelling, Enter without an edit, the
// blanks of a committed text and the message kept while editing.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/catalogue/catalogue.h"
#include "Database/defaults.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/history.h"
#include "Mmi/mmi_task.h"
#include "Mmi/popup_list.h"
#include "text/lcd_charset.h"
#include "text/phrases.h"
#include "ids/field_phrases.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/message_box.h"
#include "Mmi/moi.h"
#include "Mmi/msg_line.h"
#include "Mmi/painter.h"
#include "Mmi/screens.h"
#include "network/network.h"
#include "kernel/shell.h"
#include "testsupport/lcd_image.h"
#include "Mmi/tests/screen_packing.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace editor_test_file {

namespace {

using screen_packing::Pack_fields;

// An editable field of parameter pnum served by the generic get and put functions.
screen_field Param_field(uint8_t row, uint8_t type, uint16_t pnum, uint16_t puf = FIRST_PUF)
{
    screen_field f = screen_field_default;
    f.row = row;
    f.column = 10;
    f.width = 8;
    f.g = 0;
    f.type = type;
    f.e = 1;
    f.n = 1;
    f.pnum = pnum;
    f.gef = FIRST_GEF;
    f.puf = puf;
    return f;
}

std::vector<std::string> log_lines;

int Capture(const char* fmt, va_list ap)
{
    char line[512];
    const int n = std::vsnprintf(line, sizeof line, fmt, ap);
    log_lines.emplace_back(line);
    return n;
}

class EditorTest : public ::testing::Test {
protected:
    std::vector<uint8_t> packed;
    screen_rec rec{};
    std::vector<const screen_rec*> table;

    void SetUp() override
    {
        Db_fill_defaults();
        Shell_services s{};
        s.vprint = Capture;
        s.update_lcd_window = [] {};
        s.repaint_lcd = [] {};
        Install_shell_services(s);
        log_lines.clear();
        bAmxStyle = 1;
        Init_lcd(nullptr, nullptr);
        mmi_init_counter = 2;
        msg_line = {};
        msg_box = {};
        popup_list = {};
        dialog_screen = prev_dialog_screen = nullptr;
        End_edit_field();
        bDbDirty = 0;
        // A logged-in user: what the editor stores is the subject here, not who may store it.
        Db_putval(0, syst_auth_level, int(this_uconn));
    }
    void TearDown() override
    {
        Register_screen_table(nullptr, 0);
        current_screen = nullptr;
        Set_global_v_fld(nullptr);
        Reset_shell_services();
    }
    // Shows a screen of the given fields as the home screen, cursor on field 0.
    void Show(const std::vector<screen_field>& fields)
    {
        packed = Pack_fields(fields);
        rec = {};
        rec.fields = packed.data();
        rec.fields_size = static_cast<uint16_t>(packed.size());
        rec.field_count = static_cast<uint8_t>(fields.size());
        rec.group = 1;
        rec.title = "Test";
        table.assign(SCN_COUNT, nullptr);
        table[0] = &rec;
        Register_screen_table(table.data(), SCN_COUNT);
        History_reset();
        Refresh_screen();
    }
    void Key(uint16_t key)
    {
        Set_global_v_fld(&v_fld[current_location]);
        Edit_field_key(key);
        Refresh_screen();
    }
    std::string Cells(int row) { return lcd_image::Text_row(*cur_lcd_frame, row).substr(10, 8); }
};

TEST_F(EditorTest, TypedDigitsAreShownAndEnterStoresThemThroughThePutFunction)
{
    Db_putval(7, syst_main_screen);
    Show({Param_field(3, FT_IN, syst_main_screen)});
    EXPECT_NE(Cells(3).find('7'), std::string::npos);
    Key('4');
    EXPECT_EQ(edit_mode, EDIT_OPEN);
    Key('2');
    EXPECT_EQ(Cells(3), "42      ") << "the first digit replaces the value";
    EXPECT_EQ(Db_getval(syst_main_screen), 7) << "nothing is stored before Enter";
    Key(KEY_ENTER);
    EXPECT_EQ(edit_mode, EDIT_NONE);
    EXPECT_EQ(Db_getval(syst_main_screen), 42);
    EXPECT_EQ(bDbDirty, 1);
    EXPECT_NE(Cells(3).find("42"), std::string::npos);
}

TEST_F(EditorTest, EndingTheEditLeavesTheStoredValueAndShowsItAgain)
{
    Db_putval(7, syst_main_screen);
    Show({Param_field(3, FT_IN, syst_main_screen)});
    Key('9');
    Key('9');
    End_edit_field();
    Raise_refresh_mode(REFRESH_EDIT);
    Refresh_screen();
    EXPECT_EQ(Db_getval(syst_main_screen), 7);
    EXPECT_EQ(bDbDirty, 0);
    EXPECT_EQ(Cells(3).find("99"), std::string::npos);
    EXPECT_NE(Cells(3).find('7'), std::string::npos);
}

TEST_F(EditorTest, DigitsBeyondTheLimitsShiftTheOldestOut)
{
    Show({Param_field(3, FT_IN, syst_main_screen)});
    edit_copy.value.minimum = 0;
    edit_copy.value.maximum = 255;
    for (uint16_t k : {'2', '5', '5', '9'})
        Key(k);
    Key(KEY_ENTER);
    EXPECT_EQ(Db_getval(syst_main_screen), 59) << "2559 and 559 exceed 255: two oldest digits go";
}

TEST_F(EditorTest, EnterWithoutAnEditStoresNothingButACommitAlwaysMarksTheDatabase)
{
    Db_putval(7, syst_main_screen);
    Show({Param_field(3, FT_IN, syst_main_screen)});
    edit_copy.value.value = 99;
    Key(KEY_ENTER);
    EXPECT_EQ(Db_getval(syst_main_screen), 7);
    EXPECT_EQ(bDbDirty, 0);
    // A value the database refuses still marks it changed; the old value stays.
    edit_mode = EDIT_OPEN;
    edit_copy.value.value = 100000;
    Key(KEY_ENTER);
    EXPECT_EQ(Db_getval(syst_main_screen), 7);
    EXPECT_EQ(bDbDirty, 1);
}

TEST_F(EditorTest, AValueTheDatabaseRefusesSaysWhyOnTheMessageLineInTheDisplayLanguage)
{
    // syst_low_ct_trig_level takes 0 to 20; the field's own limits let 25 and -3 through.
    Db_putval(5, syst_low_ct_trig_level);
    Show({Param_field(3, FT_IN, syst_low_ct_trig_level)});
    auto type = [&](std::initializer_list<uint16_t> keys) {
        edit_copy.value.minimum = -100;
        edit_copy.value.maximum = 100;
        for (uint16_t k : keys) Key(k);
        Key(KEY_ENTER);
    };
    type({'2', '5'});
    EXPECT_EQ(Db_getval(syst_low_ct_trig_level), 5);
    EXPECT_EQ(std::string(msg_line.text), "Invalid: Greater than max. 20");
    type({'-', '3'});
    EXPECT_EQ(std::string(msg_line.text), "Invalid: Less than min. 0");
    // Spanish, and a value the database takes: the line says nothing more.
    sram_language = 1;
    msg_line = {};
    type({'3', '0'});
    EXPECT_EQ(std::string(msg_line.text), std::string(Get_phrase(FPH_Invalid_Greater_than_max)) + " 20");
    EXPECT_NE(std::string(msg_line.text).find("Mayor que m"), std::string::npos);
    msg_line = {};
    type({'1', '2'});
    EXPECT_EQ(Db_getval(syst_low_ct_trig_level), 12);
    EXPECT_EQ(std::string(msg_line.text), "");
    sram_language = 0;
}

// A time of day is 00:00 to 23:59. On "08:30 PM" (2030, 12-hour clock) a 1 typed over the hour
// gives "18:30 PM", which no clock shows: Enter is refused with the editor's message and the
// line shows 08:30 PM again; 07:45 PM typed then is stored as 1945.
TEST_F(EditorTest, AnImpossibleTimeOfDayIsRefusedAndTheTimeKept)
{
    // rfdc_on_time: a time of day by suction group, circuit and weekday, limited only by its word.
    Db_putval(0, syst_mmiunits_time);
    cur_dim.index[DIM_SG] = cur_dim.index[DIM_CT] = cur_dim.index[DIM_DOW] = 1;
    Db_putval(2030, rfdc_on_time, 1, 1, 1);
    Show({Param_field(3, FT_TI, rfdc_on_time)});
    EXPECT_EQ(Cells(3), "08:30 PM");
    Key('1');
    EXPECT_EQ(Cells(3), "18:30 PM");
    Key(KEY_ENTER);
    EXPECT_EQ(Db_getval(rfdc_on_time, 1, 1, 1), 2030);
    EXPECT_EQ(std::string(msg_line.text), "Invalid: not a time of day");
    EXPECT_EQ(Cells(3), "08:30 PM");
    for (uint16_t k : {'0', '7', '4', '5'}) Key(k);
    Key(KEY_ENTER);
    EXPECT_EQ(Db_getval(rfdc_on_time, 1, 1, 1), 1945);
    EXPECT_EQ(Cells(3), "07:45 PM");
    cur_dim.index[DIM_SG] = cur_dim.index[DIM_CT] = cur_dim.index[DIM_DOW] = 0;
}

TEST_F(EditorTest, ARefusedTemperatureShowsItsLimitInTheDisplayUnit)
{
    // wk52_reg_target_temp is stored in tenths of a degree F, -50.0 to 250.0 F; shown in
    // degrees C the maximum is 121.1.
    Db_putval(4, syst_mmiunits_temp);
    Show({Param_field(3, FT_IN, wk52_reg_target_temp)});
    edit_mode = EDIT_OPEN;
    edit_copy.value.kind = LINE_KIND_FLOAT;
    const float c = 130.0f;
    std::memcpy(&edit_copy.value.value, &c, sizeof c);
    Key(KEY_ENTER);
    EXPECT_EQ(std::string(msg_line.text), "Invalid: Greater than max. 121.1");
    Db_putval(3, syst_mmiunits_temp);
}

TEST_F(EditorTest, ACommittedStaticTextLosesOnlyItsTrailingBlanks)
{
    Show({Param_field(3, FT_ST, syst_store_name)});
    edit_mode = EDIT_OPEN;
    edit_copy.value.kind = LINE_KIND_TEXT;
    std::strcpy(edit_copy.value.text, " abc   ");
    Key(KEY_ENTER);
    char stored[64] = {};
    Db_gets(stored, syst_store_name);
    EXPECT_STREQ(stored, " abc");
}

TEST_F(EditorTest, TheEditHookIsToldJustBeforeTheCommit)
{
    static std::vector<int32_t> calls;
    calls.clear();
    Show({Param_field(3, FT_IN, syst_main_screen)});
    edit_copy.value.auxiliary = reinterpret_cast<uintptr_t>(+[](int32_t code) {
        calls.push_back(code * 1000 + Db_getval(syst_main_screen));
    });
    Key('5');
    Key(KEY_ENTER);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), 1000 + 0) << "told 1 while the old value is still stored";
    EXPECT_EQ(Db_getval(syst_main_screen), 5);
}

TEST_F(EditorTest, EndingAnEditClearsOnlyAMessageKeptForIt)
{
    struct { int32_t timeout; bool cleared; } cases[] = {{-1, true}, {5, false}};
    for (auto c : cases) {
        Show_msg_line("Range 0 - 255");
        Set_msg_timeout(c.timeout);
        End_edit_field();
        EXPECT_EQ(msg_line.text[0] == '\0', c.cleared) << c.timeout;
    }
}

TEST_F(EditorTest, KeyOfDoubleByteCodeReachesTheEditorAsThatCode)
{
    Show({Param_field(3, FT_IN, syst_main_screen)});
    mmicode_key = '3';
    Key(KEY_MMICODE);
    EXPECT_EQ(edit_mode, EDIT_OPEN);
    EXPECT_EQ(edit_copy.value.value, 3);
}

}  // namespace

}  // namespace editor_test_file
