// The board-point editor through the running user interface: the digits of an address typed
// in each form give the point number and the growing address text; the form keys switch the
// form; the calculated points whose units fit are offered in a pop-up.
#include "Mmi/tests/ui_task_fixture.h"

#include <cstring>

#include "Database/engine_types.h"
#include "Mmi/edit_boardpoint.h"
#include "Mmi/editor.h"
#include "Mmi/msg_line.h"
#include "text/phrases.h"
#include "Mmi/popup_list.h"

namespace {

using ui_test::Param_field;

class EditBoardPointTest : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        cur_dim.index[DIM_AH] = 1;
        cur_dim.index[DIM_RTCOI] = 1;
        cur_dim.index[DIM_SG] = 1;
        cur_dim.index[DIM_CT] = 1;
    }
    static std::string Shown()
    {
        std::string s = Cells(3, 8);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        while (!s.empty() && s.front() == ' ') s.erase(s.begin());
        return s;
    }
};

struct bp_case {
    const char* name;
    uint16_t pnum;  // an on/off-input field, or a variable-output one
    int form;       // dbsy_bp_iotyp before the edit
    const char* keys;
    const char* during;
    int32_t value;  // edit_copy value before Enter
};

const bp_case bp_cases[] = {
    {"xjt_node_module_point", rtc_oi_recv_bdpt_config, 20, "text 342\n", "03-4.2", 2403},
    {"xjt_two_digits_incomplete", rtc_oi_recv_bdpt_config, 20, "text 34\n", "03-4.", 0},
    {"xjt_second_zero_tens", rtc_oi_recv_bdpt_config, 20, "text 30\n", "30- .", 0},
    {"xjt_onoff", rtc_oi_recv_bdpt_config, 20, "text 3421\n", "34-2.1", 1234},
    {"xjt_sensor_class", rf52_suction_bdpt, 20, "text 3421\n", "34-2.1", 17234},
    {"xjt_point_9_never_valid", rtc_oi_recv_bdpt_config, 20, "text 3429\n", "34-2.9", 0},
    {"ctl_node_120", rtc_oi_recv_bdpt_config, 21, "text 120\n", "120( )", 0},
    {"ctl_point", rtc_oi_recv_bdpt_config, 21, "text 1201\n", "120(1)", 33120},
    {"ctl_fourth_digit_drops_high_lead", rtc_oi_recv_bdpt_config, 21, "text 5213\n", "021(3)",
     35021},
    {"board_ten", rtc_oi_recv_bdpt_config, 0, "text 10\n", "10-", 0},
    {"board_channel", rtc_oi_recv_bdpt_config, 0, "text 12\n", "01-2", 401},
    {"board_twelve_channel_3", rtc_oi_recv_bdpt_config, 0, "text 123\n", "12-3", 512},
    {"first_zero_ignored", rtc_oi_recv_bdpt_config, 20, "text 0\n", "00-0.0", 0},
    {"backspace", rtc_oi_recv_bdpt_config, 20, "text 3421\nkey Backspace\n", "03-4.2", 2403},
    {"f2_from_board_form", rtc_oi_recv_bdpt_config, 0, "text 123\nkey F2\n", "01-2.3", 3201},
    {"f4_in_board_form_does_nothing", rtc_oi_recv_bdpt_config, 0, "text 12\nkey F4\n", "01-2",
     401},
};

class BoardPointEntry : public EditBoardPointTest, public testing::WithParamInterface<bp_case> {};

TEST_P(BoardPointEntry, DigitsGiveAddressAndNumber)
{
    const bp_case& c = GetParam();
    Db_putval(0, uwjo_legacy_iotype);
    Db_putval(c.form, dbsy_bp_iotyp);
    Db_putval(0, c.pnum, DIMLIST, &cur_dim);
    Open({Param_field(3, FT_BD, c.pnum)});
    ASSERT_EQ(Run(std::string(c.keys) + "advance 1\n"), 0);
    EXPECT_EQ(edit_mode, EDIT_OPEN);
    EXPECT_EQ(Shown(), c.during);
    EXPECT_EQ(edit_copy.value.value, c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardPointEntry, testing::ValuesIn(bp_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditBoardPointTest, CommittedAddressIsStoredAndShown)
{
    Db_putval(0, uwjo_legacy_iotype);
    Db_putval(20, dbsy_bp_iotyp);
    Db_putval(0, rtc_oi_recv_bdpt_config, DIMLIST, &cur_dim);
    Open({Param_field(3, FT_BD, rtc_oi_recv_bdpt_config)});
    ASSERT_EQ(Run("text 3421\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(rtc_oi_recv_bdpt_config, DIMLIST, &cur_dim), 1234);
    EXPECT_EQ(Shown(), "34-2.1");
    // The next edit starts from the digits of the stored address.
    ASSERT_EQ(Run("key Backspace\nadvance 1\n"), 0);
    EXPECT_EQ(Shown(), "03-4.2");
}

// An address typed only in part names no point: Enter is refused with a message and the stored
// address stays (34-2.1, then 5 alone, and 34 in the I/O module form); an invalid one likewise
// (point 9). Delete and Enter is no typed address: it clears the line's point.
TEST_F(EditBoardPointTest, AnAddressTypedInPartIsRefusedAndTheAddressKept)
{
    Db_putval(0, uwjo_legacy_iotype);
    struct row {
        const char* keys;
        int form;
        int32_t stored;
        bool refused;
    };
    const row rows[] = {
        {"text 5\n", 20, 1234, true},
        {"text 34\n", 20, 1234, true},
        {"text 3429\n", 20, 1234, true},
        {"text 1\n", 0, 1234, true},
        {"text 3421\n", 20, 1234, false},
        {"key Delete\n", 20, 0, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.keys);
        Db_putval(r.form, dbsy_bp_iotyp);
        Db_putval(1234, rtc_oi_recv_bdpt_config, DIMLIST, &cur_dim);
        Open({Param_field(3, FT_BD, rtc_oi_recv_bdpt_config)});
        msg_line = {};
        ASSERT_EQ(Run(std::string(r.keys) + "key Enter\nadvance 1\n"), 0);
        EXPECT_EQ(Db_getval(rtc_oi_recv_bdpt_config, DIMLIST, &cur_dim), r.stored);
        EXPECT_EQ(std::string(msg_line.text) == "Invalid: incomplete address", r.refused) << msg_line.text;
        if (r.refused) {
            EXPECT_EQ(Shown(), "34-2.1");
        }
    }
}

TEST_F(EditBoardPointTest, FormPromptHighlightsTheCurrentForm)
{
    Db_putval(0, uwjo_legacy_iotype);
    Db_putval(21, dbsy_bp_iotyp);
    Db_putval(0, rtc_oi_recv_bdpt_config, DIMLIST, &cur_dim);
    Open({Param_field(3, FT_BD, rtc_oi_recv_bdpt_config)});
    ASSERT_EQ(Run("text 1\nadvance 1\n"), 0);
    EXPECT_EQ(Row(23).substr(0, 40), std::string(Get_phrase(3281)).substr(0, 40) +
                                         std::string(40 - std::min<size_t>(40, std::strlen(Get_phrase(3281))), ' '));
    EXPECT_EQ(msg_line.timeout, MSG_KEEP_WHILE_EDITING);
    EXPECT_EQ(msg_line.highlight_colour, 15);
    EXPECT_EQ(std::string(msg_line.text).substr(size_t(msg_line.highlight_col),
                                                 size_t(msg_line.highlight_count)),
              "F3=Controller");
    ASSERT_EQ(Run("key F2\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(dbsy_bp_iotyp), 20);
    EXPECT_EQ(std::string(msg_line.text).substr(size_t(msg_line.highlight_col),
                                                 size_t(msg_line.highlight_count)),
              "F2=QR7CM");
}

TEST_F(EditBoardPointTest, FreeSlotTakesNoKey)
{
    Db_putval(65500, rtc_oi_recv_bdpt_config, DIMLIST, &cur_dim);
    Open({Param_field(3, FT_BD, rtc_oi_recv_bdpt_config)});
    ASSERT_EQ(Run("text 12\nkey +/-\nkey Delete\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(edit_mode, EDIT_NONE);
    EXPECT_EQ(Db_getval(rtc_oi_recv_bdpt_config, DIMLIST, &cur_dim), 65500);
}

TEST_F(EditBoardPointTest, CalculatedPointsOfFittingUnitsArePopUpRows)
{
    Db_putval(20, dbsy_bp_iotyp);
    Db_putval(0, rf52_suction_bdpt, DIMLIST, &cur_dim);
    Db_putval(5, cal_formula_units, 3);
    Db_putval(5, cal_formula_units, 7);
    Db_putval(9, cal_formula_units, 8);
    Open({Param_field(3, FT_BD, rf52_suction_bdpt)});
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    EXPECT_EQ(edit_mode, EDIT_OPEN);
    EXPECT_EQ(popup_list.state, POPUP_CLOSED) << "the first sign key opens the edit for typing";
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    ASSERT_NE(popup_list.state, POPUP_CLOSED);
    EXPECT_EQ(popup_list.visible_count, 2);
    EXPECT_STREQ(popup_list.entry[0], "Ca-03");
    EXPECT_STREQ(popup_list.entry[1], "Ca-07");
    EXPECT_EQ(edit_copy.value.value, 65003);
    ASSERT_EQ(Run("key Down\nadvance 1\n"), 0);
    EXPECT_EQ(edit_copy.value.value, 65007);
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(rf52_suction_bdpt, DIMLIST, &cur_dim), 65007);

    // A stored calculated point shows the pop-up on the first sign key; Right opens its screen.
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    ASSERT_NE(popup_list.state, POPUP_CLOSED);
    EXPECT_EQ(edit_copy.value.value, 65007);
    ASSERT_EQ(Run("key Right\nadvance 1\n"), 0);
    EXPECT_EQ(current_screen_id, 6236);
    EXPECT_EQ(cur_dim.index[DIM_CALPT], 7);
}

}  // namespace
