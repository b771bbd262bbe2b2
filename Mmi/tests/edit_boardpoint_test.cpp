// The board-point editor through the running user interface: the digits of an address typed
// in each form give the point number and the growing address text; the form keys switch the
// form; the calculated points whose units fit are offered in a pop-up.
#include "Mmi/tests/ui_task_fixture.h"

#include <cstring>

#include "Database/catalogue/catalogue.h"
#include "Database/engine_types.h"
#include "Mmi/edit_boardpoint.h"
#include "Mmi/editor.h"
#include "Mmi/msg_line.h"
#include "text/phrases.h"
#include "Mmi/popup_list.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace edit_boardpoint_test_file {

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
    // The rows of the pop-up of calculated points after the keys ("" no pop-up); Esc after.
    std::string Offered(const char* keys)
    {
        EXPECT_EQ(Run(std::string(keys) + "advance 1\n"), 0);
        std::string rows;
        if (popup_list.state != POPUP_CLOSED)
            for (int r = 0; r < popup_list.visible_count; ++r)
                rows += std::string(rows.empty() ? "" : " ") + popup_list.entry[r];
        Run("key Esc\nadvance 1\n");
        return rows;
    }
};

struct bp_case {
    const char* name;
    uint16_t pnum;  // an on/off-input field, or a variable-output one
    int form;       // dbsy_bp_iotyp before the edit
    const char* keys;
    const char* during;
    int32_t value;  // edit_copy value before Enter
    int legacy = 0; // uwjo_legacy_iotype: 1 types in the UWJ form while the form is not 20 or 21
};

const bp_case bp_cases[] = {
    {"xjt_node_module_point", rtc_oi_recv_bdpt_config, 20, "text 342\n", "03-4.2", 2403},
    {"xjt_two_digits_incomplete", rtc_oi_recv_bdpt_config, 20, "text 34\n", "03-4.", 0},
    {"xjt_second_zero_tens", rtc_oi_recv_bdpt_config, 20, "text 30\n", "30- .", 0},
    {"xjt_onoff", rtc_oi_recv_bdpt_config, 20, "text 3421\n", "34-2.1", 1234},
    {"xjt_sensor_class", rf52_suction_bdpt, 20, "text 3421\n", "34-2.1", 17234},
    // The last point typed, 8, is the sensor inputs' device point 24: 24 x 1000 + 2 x 100 + 34.
    {"xjt_sensor_point_8", rf52_suction_bdpt, 20, "text 3428\n", "34-2.8", 24234},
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
    {"f3_to_ctl_form", rtc_oi_recv_bdpt_config, 20, "text 12\nkey F3\n", "001(2)", 34001},
    // A full buffer drops its oldest digit and the zeros that then lead: 1 0 3 then 4 leaves 3 4,
    // and Backspace leaves board 3 (3 4 would leave 0 3, no board).
    {"board_full_drops_oldest", rtc_oi_recv_bdpt_config, 0, "text 1234\n", "23-4", 623},
    {"board_drop_takes_leading_zeros", rtc_oi_recv_bdpt_config, 0, "text 1034\nkey Backspace\n", "03-", 0},
    {"xjt_zero_second_of_three", rtc_oi_recv_bdpt_config, 20, "text 305\n", "30-5.", 0},
    {"ctl_three_digits", rtc_oi_recv_bdpt_config, 21, "text 213\n", "021(3)", 35021},
    // The '0' key.
    {"zero_on_an_empty_buffer_ignored", rtc_oi_recv_bdpt_config, 20, "text 3\nkey Delete\ntext 05\n",
     "05- .", 0},
    {"xjt_single_zero_ignored", rtc_oi_recv_bdpt_config, 20, "text 3405\n", "03-4.5", 5403},
    {"xjt_double_zero_clears", rtc_oi_recv_bdpt_config, 20, "text 3400\n", "00-0.0", 0},
    {"board_zero_on_full_clears", rtc_oi_recv_bdpt_config, 0, "text 1230\n", "00-0", 0},
    {"ctl_zero_after_zero_clears", rtc_oi_recv_bdpt_config, 21, "text 1200\n", "000(0)", 0},
    {"ctl_zero_switches_to_xjt", rtc_oi_recv_bdpt_config, 21, "text 1230\n", "01-2.3", 3201},
    // The '.' key: a '0' only outside form 20 after 2 or 3 digits not ending in 0, never in the
    // UWJ form; in any case the next key takes it as a '0' before it.
    {"xjt_dots_do_nothing", rtc_oi_recv_bdpt_config, 20, "text 34..\n", "03-4.", 0},
    {"xjt_dot_then_zero_clears", rtc_oi_recv_bdpt_config, 20, "text 34.0\n", "00-0.0", 0},
    {"board_dot_after_one_digit", rtc_oi_recv_bdpt_config, 0, "text 1.\n", "01-", 0},
    {"ctl_dot_as_zero", rtc_oi_recv_bdpt_config, 21, "text 12.\n", "120( )", 0},
    {"ctl_dot_after_zero_nothing", rtc_oi_recv_bdpt_config, 21, "text 10.\n", "010( )", 0},
    // The UWJ form: module, two address digits, the point (two digits: 16-channel form); node
    // (module - 1) x 16 + address. An incomplete address shows the module, the address and the
    // point typed.
    {"uwj_two_digits_address", rtc_oi_recv_bdpt_config, 0, "text 23\n", "023-", 0, 1},
    {"uwj_module_address_point", rtc_oi_recv_bdpt_config, 0, "text 2034\n", "203-4", 29419, 1},
    {"uwj_five_digits_wide", rtc_oi_recv_bdpt_config, 0, "text 20305\n", "203-05", 30519, 1},
    {"uwj_address_above_the_class", rtc_oi_recv_bdpt_config, 0, "text 2094\n", "209-4", 0, 1},
    {"uwj_double_zero_clears", rtc_oi_recv_bdpt_config, 0, "text 2003\n", "003-", 0, 1},
    {"uwj_zero_after_zero_at_3_digits", rtc_oi_recv_bdpt_config, 0, "text 21005\n", "210-05", 0, 1},
    {"uwj_dot_nothing", rtc_oi_recv_bdpt_config, 0, "text 21.\n", "021-", 0, 1},
    {"xjt_with_uwj_numbering", rtc_oi_recv_bdpt_config, 20, "text 3421\n", "34-2.1", 1234, 1},
};

class BoardPointEntry : public EditBoardPointTest, public testing::WithParamInterface<bp_case> {};

TEST_P(BoardPointEntry, DigitsGiveAddressAndNumber)
{
    const bp_case& c = GetParam();
    Db_putval(c.legacy, uwjo_legacy_iotype);
    Db_putval(c.form, dbsy_bp_iotyp);
    Db_putval(0, c.pnum, DIMLIST, &cur_dim);
    Open({Param_field(3, FT_BD, c.pnum)});
    ASSERT_EQ(Run(std::string(c.keys) + "advance 1\n"), 0);
    EXPECT_EQ(edit_mode, EDIT_OPEN);
    EXPECT_EQ(Shown(), c.during);
    EXPECT_EQ(edit_copy.value.value, c.value);
    Db_putval(0, uwjo_legacy_iotype);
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

// An edit opened on a stored address starts from the digits that would type it, in the form of
// the address, which is written to the form setting; the sign key changes no digit, so the value
// is the stored number again. Worked from the number forms: XJT point x 1000 + module x 100 +
// node; Ctl point x 1000 + node + 32000; board-channel channel x 100 + board + 200; UWJ point x
// 100 + node + 29000 (30000 for 16 channels) with node (module - 1) x 16 + address.
struct reopen_case {
    const char* name;
    uint16_t pnum;  // an on/off-input field, or the relay slot table (through compressor 1's relay)
    int legacy;     // uwjo_legacy_iotype
    int form;       // dbsy_bp_iotyp before the edit
    int32_t stored;
    const char* shown;
    int form_after;
};

const reopen_case reopen_cases[] = {
    // 34-2.1 on a relay output is device point 9: typed as its first point, 3 4 2 1.
    {"relay_device_point_9", dbsy_digi_ro_bdpt_num, 0, 20, 9234, "34-2.1", 20},
    {"xjt_from_the_ctl_form", rtc_oi_recv_bdpt_config, 0, 21, 1234, "34-2.1", 20},
    // node 5, point 3 of a controller: 5 3, the module 10 not typed
    {"ctl_node_5", rtc_oi_recv_bdpt_config, 0, 20, 35005, "005(3)", 21},
    {"ctl_node_120", rtc_oi_recv_bdpt_config, 0, 20, 33120, "120(1)", 21},
    // board 12, channel 3 in the board form, whatever form was set
    {"board_from_form_20", rtc_oi_recv_bdpt_config, 0, 20, 512, "12-3", 0},
    // UWJ module 2, address 3 (node 19), point 4: 2 03 4
    {"uwj_module_address_point", rtc_oi_recv_bdpt_config, 1, 20, 29419, "203-4", 0},
    // the same node's 16-channel point 5: 2 03 05
    {"uwj_wide_point", rtc_oi_recv_bdpt_config, 1, 0, 30519, "203-05", 0},
};

class BoardPointReopen : public EditBoardPointTest, public testing::WithParamInterface<reopen_case> {};

TEST_P(BoardPointReopen, TheSignKeyKeepsTheStoredAddress)
{
    const reopen_case& c = GetParam();
    Db_putval(c.legacy, uwjo_legacy_iotype);
    Db_putval(c.form, dbsy_bp_iotyp);
    screen_field f = Param_field(3, FT_BD, c.pnum);
    if (c.pnum == dbsy_digi_ro_bdpt_num) {
        cur_dim.index[DIM_CP] = 1;
        f.b = rfcp_outp;
        ASSERT_EQ(Db_putval(BP_ALLOCATE, rfcp_outp, 1, 1), AOK);
        ASSERT_EQ(Db_putval(c.stored, c.pnum, BPINDEX, Db_getval(rfcp_outp, 1, 1)), AOK);
    } else {
        ASSERT_EQ(Db_putval(c.stored, c.pnum, DIMLIST, &cur_dim), AOK);
    }
    Open({f});
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    EXPECT_EQ(edit_mode, EDIT_OPEN);
    EXPECT_EQ(edit_copy.value.value, c.stored);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Db_getval(dbsy_bp_iotyp), c.form_after);
    Db_putval(0, uwjo_legacy_iotype);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardPointReopen, testing::ValuesIn(reopen_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Which calculated points a field offers, by its parameter: calculated points 1 to 5 have the
// units codes 2, 5, 7, 9 and 10; a second sign key shows the pop-up of those that fit, or
// nothing when the field offers none.
struct choice_case {
    const char* name;
    uint16_t pnum;
    uint16_t o;          // the field's item offset
    int float_on_type;   // rfsg_float_on_type of suction group 1
    const char* rows;    // the pop-up rows, "" no pop-up
};

const choice_case choice_cases[] = {
    {"hvcr_sensor_item_3_wants_10", hvcr_si_recv_bdpt_config, 3, 0, "Ca-05"},
    {"hvcr_sensor_item_2_wants_7", hvcr_si_recv_bdpt_config, 2, 0, "Ca-03"},
    {"hvcr_input_wants_2", hvcr_oi_recv_bdpt_config, 0, 0, "Ca-01"},
    {"rtc_sensor_item_3_wants_9", rtc_si_recv_bdpt_config, 3, 0, "Ca-04"},
    {"rtc_sensor_item_4_wants_7", rtc_si_recv_bdpt_config, 4, 0, "Ca-03"},
    {"rtc_input_wants_2", rtc_oi_recv_bdpt_config, 0, 0, "Ca-01"},
    {"float_on_sensor_wants_7", rfsg_float_on_bdpt, 0, 3, "Ca-03"},
    {"float_on_by_controller_offers_none", rfsg_float_on_bdpt, 0, 2, ""},
    {"case_discharge_wants_5", rf52_discharge_bdpt, 0, 0, "Ca-02"},
};

class BoardPointChoice : public EditBoardPointTest, public testing::WithParamInterface<choice_case> {};

TEST_P(BoardPointChoice, TheUnitsOfTheFieldChooseTheCalculatedPoints)
{
    const choice_case& c = GetParam();
    cur_dim.index[DIM_RTCSI] = 1;
    cur_dim.index[DIM_CARSI] = 1;
    cur_dim.index[DIM_ANLG] = 1;
    const int units[] = {2, 5, 7, 9, 10};
    for (int i = 0; i < 5; ++i) Db_putval(units[i], cal_formula_units, i + 1);
    Db_putval(c.float_on_type, rfsg_float_on_type, 1);
    Db_putval(20, dbsy_bp_iotyp);
    screen_field f = Param_field(3, FT_BD, c.pnum);
    f.o = c.o;
    Open({f});
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    ASSERT_EQ(edit_mode, EDIT_OPEN);
    EXPECT_EQ(popup_list.state, POPUP_CLOSED);
    EXPECT_EQ(Offered("key +/-\n"), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardPointChoice, testing::ValuesIn(choice_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A line of a point list (the input slot table's field read through the list's first point,
// on/off input 5) names that point: the calculated points already given to another point
// and those that depend on this point are not offered, and a point received from another unit
// takes only the calculated points of the received style ('#' for on/off points), a local one
// only the others. Calculated points 1 to 5 have units code 2: 1 plain, 2 of style '#', 3 given
// to another point, 4 depending on the point (bit 3, counted from the most significant bit, of
// its dependencies), 5 plain.
TEST_F(EditBoardPointTest, ThePointOfTheFieldNarrowsTheCalculatedPoints)
{
    Db_putval(20, dbsy_bp_iotyp);
    const int point = 5;  // an on/off input without an address
    ASSERT_EQ(Db_putval(0, dbsy_digi_oi_bdpt_num, BPINDEX, point), AOK);
    Db_putval(1, list_mmi_bp, 1);  // the list: one point
    Db_putval(point, list_mmi_bp, 2);
    for (int i = 1; i <= 5; ++i) Db_putval(2, cal_formula_units, i);
    Db_putval('#', cal_formula_style, 2);
    for (int i : {1, 3, 4, 5}) Db_putval(0, cal_formula_style, i);
    Db_putval(point + 1, dbsy_cal_bp_index, 3);
    Db_putval(0x10, cal_depend_per_bpidx, 2, point, 1);  // digital points are class 1: row 2
    screen_field f = Param_field(3, FT_BD, dbsy_digi_oi_bdpt_num);
    f.o = 1;
    f.gef = FIRST_GEF + 2;  // the value of the list's point
    const auto offered = [&]() {
        Open({f});
        return Offered("key +/-\nkey +/-\n");
    };
    EXPECT_EQ(offered(), "Ca-01 Ca-05");
    Db_putval(2, digi_bcast, BPINDEX, point);
    EXPECT_EQ(offered(), "Ca-02");
    Db_putval(0, digi_bcast, BPINDEX, point);
    // The calculated point the field holds is offered although it is given to the point.
    Db_putval(0, dbsy_cal_bp_index, 3);
    ASSERT_EQ(Db_putval(65003, dbsy_digi_oi_bdpt_num, BPINDEX, point), AOK);
    ASSERT_EQ(Db_getval(dbsy_cal_bp_index, 3), point);
    Open({f});
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    ASSERT_NE(popup_list.state, POPUP_CLOSED) << "a stored calculated point shows the pop-up at once";
    EXPECT_STREQ(popup_list.entry[0], "Ca-01");
    EXPECT_STREQ(popup_list.entry[1], "Ca-03");
    EXPECT_EQ(edit_copy.value.value, 65003) << "the held point is selected";
}

// A sensor line of a point list wants the calculated points of its point's display unit + 4,
// pressures (psi 1, bar 2) giving 5 and temperatures (F 3, C 4) giving 7. Calculated points 1 to
// 4 have the units codes 5, 7, 9 and 10; sensor 5's type: 1 a temperature, 4 a pressure, 10 a
// percentage (unit 5), 17 parts per million (unit 6).
TEST_F(EditBoardPointTest, ASensorLineWantsTheUnitOfItsPoint)
{
    Db_putval(20, dbsy_bp_iotyp);
    const int units[] = {5, 7, 9, 10};
    for (int i = 0; i < 4; ++i) Db_putval(units[i], cal_formula_units, i + 1);
    ASSERT_EQ(Db_putval(0, dbsy_anlg_si_bdpt_num, BPINDEX, 5), AOK);
    Db_putval(1, list_mmi_bp, 1);
    Db_putval(5, list_mmi_bp, 2);
    screen_field f = Param_field(3, FT_BD, dbsy_anlg_si_bdpt_num);
    f.o = 1;
    f.gef = FIRST_GEF + 2;  // the value of the list's point
    struct row {
        int sensor_type, pressure_unit, temperature_unit;
        const char* rows;
    } rows[] = {
        {1, 1, 3, "Ca-02"}, {1, 1, 4, "Ca-02"}, {4, 1, 3, "Ca-01"},
        {4, 2, 3, "Ca-01"}, {10, 1, 3, "Ca-03"}, {17, 1, 3, "Ca-04"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.sensor_type * 100 + r.pressure_unit * 10 + r.temperature_unit);
        Db_putval(r.sensor_type, anlg_value_type, BPINDEX, 5);
        Db_putval(r.pressure_unit, syst_mmiunits_pres);
        Db_putval(r.temperature_unit, syst_mmiunits_temp);
        Open({f});
        EXPECT_EQ(Offered("key +/-\nkey +/-\n"), r.rows);
    }
    Db_putval(1, syst_mmiunits_pres);
    Db_putval(3, syst_mmiunits_temp);
}

// The keys of an open pop-up of 50 calculated points: Page Down and Page Up by the pop-up's
// capacity, stopping at the last and the first; Up from the first to the last, Down from the last
// to the first; every row marked, with the point's label as help; the sign key closes the pop-up
// and gives the arrow keys back to the field.
TEST_F(EditBoardPointTest, PopUpKeysMoveAndWrapTheSelection)
{
    Db_putval(20, dbsy_bp_iotyp);
    Db_putval(0, rf52_suction_bdpt, DIMLIST, &cur_dim);
    constexpr int N = 50;
    for (int i = 1; i <= N; ++i) Db_putval(5, cal_formula_units, i);
    Open({Param_field(3, FT_BD, rf52_suction_bdpt)});
    ASSERT_EQ(Run("key +/-\nkey +/-\nadvance 1\n"), 0);
    ASSERT_NE(popup_list.state, POPUP_CLOSED);
    EXPECT_EQ(arrow_keys, 0);
    EXPECT_EQ(popup_list.marks[0], '>');
    EXPECT_EQ(std::string(popup_list.help[0]).substr(0, 6), "Ca-01 ");
    const int capacity = popup_list.capacity;
    ASSERT_GT(capacity, 1);
    ASSERT_LT(capacity, (N - 1) / 2);
    const struct {
        const char* key;
        int point;
    } steps[] = {
        {"PgDn", 1 + capacity}, {"PgDn", 1 + 2 * capacity}, {"PgDn", N}, {"PgDn", N},
        {"Down", 1}, {"Up", N}, {"PgUp", N - capacity}, {"PgUp", N - 2 * capacity},
        {"PgUp", 1}, {"PgUp", 1}, {"Up", N},
    };
    for (const auto& s : steps) {
        ASSERT_EQ(Run(std::string("key ") + s.key + "\nadvance 1\n"), 0);
        EXPECT_EQ(edit_copy.value.value, 65000 + s.point) << s.key;
        char row_text[8];
        std::snprintf(row_text, sizeof row_text, "Ca-%02d", s.point);
        EXPECT_STREQ(edit_copy.value.text, row_text) << "the selected row's text";
    }
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    EXPECT_EQ(popup_list.state, POPUP_CLOSED);
    EXPECT_EQ(arrow_keys, 1);
    EXPECT_EQ(edit_mode, EDIT_OPEN);
    EXPECT_EQ(msg_line.highlight_count, 8) << "the form prompt again, F2=QR7CM highlighted";
    // Entering the pop-up again takes the highlight off the prompt.
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    ASSERT_NE(popup_list.state, POPUP_CLOSED);
    EXPECT_EQ(msg_line.highlight_colour, 0);
    EXPECT_EQ(msg_line.highlight_col, MSG_LINE_WIDTH - 1) << "the highlight's rest place";
}

// A click on a row of the pop-up selects its calculated point; a click on the row's last column
// runs its action, the calculated point's detail screen.
TEST_F(EditBoardPointTest, AClickOnAPopUpRowSelectsItsPoint)
{
    Db_putval(20, dbsy_bp_iotyp);
    Db_putval(0, rf52_suction_bdpt, DIMLIST, &cur_dim);
    for (int i : {3, 4, 7}) Db_putval(5, cal_formula_units, i);
    Open({Param_field(3, FT_BD, rf52_suction_bdpt)});
    ASSERT_EQ(Run("key +/-\nkey +/-\nadvance 1\n"), 0);
    ASSERT_EQ(popup_list.visible_count, 3);
    mmi_click_row = popup_list.top + 1;
    mmi_click_col = popup_list.left;
    ASSERT_EQ(Run("key Click\nadvance 1\n"), 0);
    EXPECT_EQ(edit_copy.value.value, 65004);
    EXPECT_NE(current_screen_id, 6236);
    mmi_click_row = popup_list.top + 2;
    mmi_click_col = popup_list.left + popup_list.width - 1;
    ASSERT_EQ(Run("key Click\nadvance 1\n"), 0);
    EXPECT_EQ(current_screen_id, 6236);
    EXPECT_EQ(cur_dim.index[DIM_CALPT], 7);
}

// The sign key may come as '+', '-' or a right click on the field: on a stored calculated point
// each shows the pop-up at once. Any other first key types an address from nothing.
TEST_F(EditBoardPointTest, SignKeysOpenThePopUpOfAStoredCalculatedPoint)
{
    Db_putval(20, dbsy_bp_iotyp);
    Db_putval(5, cal_formula_units, 3);
    Db_putval(5, cal_formula_units, 7);
    for (const char* keys : {"key +\n", "key -\n", "key RightClick\n"}) {
        SCOPED_TRACE(keys);
        Db_putval(65007, rf52_suction_bdpt, DIMLIST, &cur_dim);
        Open({Param_field(3, FT_BD, rf52_suction_bdpt)});
        mmi_click_row = 3;
        mmi_click_col = 12;
        ASSERT_EQ(Run(std::string(keys) + "advance 1\n"), 0);
        EXPECT_NE(popup_list.state, POPUP_CLOSED);
        EXPECT_EQ(edit_copy.value.value, 65007);
        Run("key Esc\nadvance 1\n");
    }
    Db_putval(65007, rf52_suction_bdpt, DIMLIST, &cur_dim);
    Open({Param_field(3, FT_BD, rf52_suction_bdpt)});
    ASSERT_EQ(Run("text 3\nadvance 1\n"), 0);
    EXPECT_EQ(popup_list.state, POPUP_CLOSED);
    EXPECT_EQ(edit_copy.value.value, 0);
    EXPECT_EQ(Shown(), "03- .");
}

// With the UWJ numbering the prompt names UWJ for F4; a form setting of no form is taken as the
// board form.
TEST_F(EditBoardPointTest, FormPromptOfTheUwjNumberingAndOfAnUnknownForm)
{
    Db_putval(1, uwjo_legacy_iotype);
    Db_putval(5, dbsy_bp_iotyp);
    Db_putval(0, rtc_oi_recv_bdpt_config, DIMLIST, &cur_dim);
    Open({Param_field(3, FT_BD, rtc_oi_recv_bdpt_config)});
    ASSERT_EQ(Run("text 2\nadvance 1\n"), 0);
    EXPECT_STREQ(msg_line.text, Get_phrase(3282));
    EXPECT_EQ(Db_getval(dbsy_bp_iotyp), 0);
    EXPECT_EQ(std::string(msg_line.text).substr(size_t(msg_line.highlight_col), size_t(msg_line.highlight_count)),
              "F4=UWJ");
    Db_putval(0, uwjo_legacy_iotype);
}

}  // namespace

}  // namespace edit_boardpoint_test_file
