// Generic schedules and check lists: the spreading of a schedule's defrost starts, ticking
// nodes into a schedule and into the initialise, upload and copy lists (one line or the "all"
// line), the configuration copy behind its confirmation, and the pack removal and case count
// questions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/puts_gn_schedules.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_gn_schedules_test_file {

namespace {

// Drives the screen callbacks directly, with no screen behind them: a test seeds the database,
// selects a list line with At() or a dimension with cur_dim, calls the callback, then reads the
// database and the message back. The fixture gives each test schedule 2 as the selected one and a
// list of nodes 11 to 13. Where a callback asks first, it only opens the message box, and the
// change happens when Msgbox_filter_key passes it key 1. Most tests call the same callback
// repeatedly, so the order of the calls matters: a second tick undoes the first.
constexpr int GSP = 2;

class GnSchedules : public cond_test::Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        // The message box and message line are globals, so they are cleared here; otherwise a box
        // or text left by an earlier test could satisfy a check.
        msg_box = {};
        draw_messagebox = 0;
        erase_messagebox = 0;
        msg_line = {};
        cur_dim.index[DIM_GSP] = GSP;
        // A list of three nodes: 11, 12 and 13 on lines 1-3.
        ASSERT_EQ(Db_putval(3, list_count), AOK);
        for (int k = 1; k <= 3; ++k) ASSERT_EQ(Db_putval(10 + k, list_mmi_bp, k + 1), AOK);
    }
    static std::string Msg() { return msg_line.text; }
    static void Starts(std::initializer_list<int32_t> times)
    {
        ASSERT_EQ(Db_putval(int32_t(times.size()), gsp_sched_num, GSP), AOK);
        int i = 1;
        for (int32_t t : times) ASSERT_EQ(Db_putval(t, gsp_sched_ontime, GSP, i++), AOK);
    }
    // Reads back the first n starts of the selected schedule; starts are numbered from 1.
    static std::vector<int32_t> Times(int n)
    {
        std::vector<int32_t> v;
        for (int i = 1; i <= n; ++i) v.push_back(Db_getval(gsp_sched_ontime, GSP, i));
        return v;
    }
};

TEST_F(GnSchedules, DefrostStartsSpreadBetweenFirstAndLast)
{
    // Times are hours and minutes written as one number, so steps are worked out in minutes. From
    // 600 to 1500 is 9 hours, three steps of 3 hours; from 0 to 130 is 90 minutes, so the middle
    // start is 45 and not 65. With first and last both 600, the steps are 6 hours and the last
    // start itself moves to 2400. A last start before the first leaves all the times as they were.
    const struct {
        const char* name;
        std::vector<int32_t> before, after;
        const char* message;
    } cases[] = {
        {"first and last equal: the whole day", {600, 0, 0, 600}, {600, 1200, 1800, 2400}, "Change accepted"},
        {"first and last apart", {600, 0, 0, 1500}, {600, 900, 1200, 1500}, "Change accepted"},
        {"uneven step in minutes", {0, 0, 130}, {0, 45, 130}, "Change accepted"},
        {"last before first", {1500, 700, 0, 600}, {1500, 700, 0, 600}, "Enter first and last then press Calc"},
        {"one start a day", {800}, {800}, ""},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that the message checked comes from this calculation and not
        // from the row before.
        msg_line = {};
        ASSERT_EQ(Db_putval(int32_t(c.before.size()), gsp_sched_num, GSP), AOK);
        for (size_t i = 0; i < c.before.size(); ++i) ASSERT_EQ(Db_putval(c.before[i], gsp_sched_ontime, GSP, int(i + 1)), AOK);
        GSP_calc_defrost();
        EXPECT_EQ(Times(int(c.after.size())), c.after) << c.name;
        EXPECT_NE(Msg().find(c.message), std::string::npos) << c.name << ": " << Msg();
    }
}

TEST_F(GnSchedules, TickingNodesIntoTheSelectedSchedule)
{
    // The usage of the schedule decides which field of the node takes the schedule number: 4
    // writes octl_gsp_defrost, 1 writes octl_gsp_case_lites. Zero in the field means the node
    // follows no such schedule.
    ASSERT_EQ(Db_putval(4, gsp_usage, GSP), AOK);
    At(2);
    Set_generic_sched_check();
    EXPECT_EQ(Db_getval(octl_gsp_defrost, BPINDEX, 12), GSP);
    Set_generic_sched_check();
    EXPECT_EQ(Db_getval(octl_gsp_defrost, BPINDEX, 12), 0) << "a node of the schedule leaves it";
    At(0);
    Set_generic_sched_check();
    for (int node : {11, 12, 13}) EXPECT_EQ(Db_getval(octl_gsp_defrost, BPINDEX, node), GSP) << node;
    Set_generic_sched_check();
    for (int node : {11, 12, 13}) EXPECT_EQ(Db_getval(octl_gsp_defrost, BPINDEX, node), 0) << node;

    ASSERT_EQ(Db_putval(1, gsp_usage, GSP), AOK);
    At(1);
    Set_generic_sched_check();
    EXPECT_EQ(Db_getval(octl_gsp_case_lites, BPINDEX, 11), GSP);
    EXPECT_EQ(Db_getval(octl_gsp_defrost, BPINDEX, 11), 0);

    // With usage 0 there is no field to write: the line shows a blank and node 13 stays out.
    ASSERT_EQ(Db_putval(0, gsp_usage, GSP), AOK);
    At(3);
    Set_generic_sched_check();
    EXPECT_EQ(std::string(line_value.text), " ");
    EXPECT_EQ(Db_getval(octl_gsp_case_lites, BPINDEX, 13), 0);
}

TEST_F(GnSchedules, CheckListsByLineAndAll)
{
    At(2);
    Set_generic_copy_check();
    EXPECT_EQ(Db_getval(list_enable, 3), 1);
    Set_generic_copy_check();
    EXPECT_EQ(Db_getval(list_enable, 3), 0);
    At(0);
    Set_generic_copy_check();
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Db_getval(list_enable, k + 1), 1) << k;
    Set_generic_copy_check();
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Db_getval(list_enable, k + 1), 0) << k;

    const struct {
        void (*member)();
        uint16_t list;
    } lists[] = {{Set_generic_init_check, octl_init_list}, {Set_generic_upload_check, octl_upload_list}};
    for (const auto& l : lists) {
        ASSERT_EQ(Db_putval(0, list_dim1), AOK);
        At(3);
        l.member();
        EXPECT_EQ(Db_getval(l.list, BPINDEX, 3), 13);
        l.member();
        EXPECT_EQ(Db_getval(l.list, BPINDEX, 3), 0);
        At(0);
        l.member();
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(Db_getval(l.list, BPINDEX, k), 10 + k) << k;
        l.member();
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(Db_getval(l.list, BPINDEX, k), 0) << k;
    }
    init_check_flag = upload_check_flag = 0;
    Set_init_check_flag();
    Set_upload_check_flag();
    EXPECT_EQ(init_check_flag, 1);
    EXPECT_EQ(upload_check_flag, 1);
}

TEST_F(GnSchedules, CopyGoesOnlyToTickedNodesAfterKeyOne)
{
    // The source lies outside the list of nodes 11 to 13, so it can't be one of its own targets.
    constexpr int SOURCE = 20;
    cur_dim.index[DIM_OCTL] = SOURCE;
    ASSERT_EQ(Db_putval(3, octl_generic_file_idx, BPINDEX, SOURCE), AOK);
    ASSERT_EQ(Db_putval(1234, octl_generic_value, SOURCE, 300), AOK);
    ASSERT_EQ(Db_putval(2, almg_generic_qr7, SOURCE, 150), AOK);
    ASSERT_EQ(Db_putval(1, list_enable, 3), AOK);  // line 2: node 12

    // The first round is cancelled and must leave node 12 untouched; only then does the second
    // round show that key 1 does the copying.
    Copy_yxo_qr7();
    ASSERT_TRUE(draw_messagebox);
    EXPECT_EQ(std::string(msg_box.title), "Confirm Operation");
    EXPECT_NE(std::string(msg_box.text).find("This will copy configuration to\neach selected controller only in"),
              std::string::npos);
    EXPECT_EQ(Msgbox_filter_key('7'), 0);
    EXPECT_EQ(erase_messagebox, 0) << "other keys leave the box open";
    Msgbox_filter_key('2');
    EXPECT_EQ(erase_messagebox, 1);
    EXPECT_EQ(Msg(), "Operation Cancelled");
    EXPECT_EQ(Db_getval(octl_generic_file_idx, BPINDEX, 12), 0);

    erase_messagebox = 0;
    Copy_yxo_qr7();
    Msgbox_filter_key('1');
    EXPECT_EQ(Db_getval(octl_generic_file_idx, BPINDEX, 12), 3);
    EXPECT_EQ(Db_getval(octl_generic_value, 12, 300), 1234);
    EXPECT_EQ(Db_getval(almg_generic_qr7, 12, 150), 2);
    EXPECT_EQ(Db_getval(octl_generic_file_idx, BPINDEX, 11), 0) << "unticked";
    EXPECT_EQ(Db_getval(octl_generic_file_idx, BPINDEX, 13), 0) << "unticked";
}

TEST_F(GnSchedules, PackCaseCountAsksBeforeDeletingCaseControllers)
{
    cur_dim.index[DIM_SG] = 1;
    ASSERT_EQ(Db_putval(4, rfct_num_of_circuits, 1), AOK);
    line.pnum = rfct_num_of_circuits;
    // The rows build on each other, starting from a count of 4. Raising it to 6 is stored at once
    // (key 0 means no key is pressed). Lowering it to 2 asks first: key 2 keeps the 6, key 1
    // stores the 2.
    const struct {
        int32_t entered;
        uint8_t key;
        int32_t stored;
    } cases[] = {{6, 0, 6}, {2, '2', 6}, {2, '1', 2}};
    for (const auto& c : cases) {
        erase_messagebox = 0;
        draw_messagebox = 0;
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = c.entered;
        Put_pack_case_controller_count();
        if (c.key != 0) {
            ASSERT_TRUE(draw_messagebox) << c.entered;
            EXPECT_EQ(std::string(msg_box.title), "Warning");
            EXPECT_NE(std::string(msg_box.text).find("delete case controller"), std::string::npos);
            // The count stored by key 1 must therefore be the one remembered when the question was
            // asked, not whatever the line holds when the key arrives.
            Reset_line_value();  // the screen's refresh reads the old value back meanwhile
            Msgbox_filter_key(c.key);
        }
        EXPECT_EQ(Db_getval(rfct_num_of_circuits, 1), c.stored) << c.entered << " key " << c.key;
    }
}

TEST_F(GnSchedules, PackNameGoesToTheControllerOrTheRackLabel)
{
    // Rack 1 is not enabled as a pack here, so the name goes to the rack's own label.
    cur_dim.index[DIM_RK] = 1;
    Reset_line_value();
    std::strcpy(line_value.text, "Dairy pack");
    Put_pack_name_rk();
    char text[20] = {};
    Db_gets(text, refr_oil_type, 1);
    EXPECT_EQ(std::string(text), "Dairy pack");

    // A pack: the name goes to the description of its pack controller (board point 9 on
    // rack 2), and the label stays.
    ASSERT_EQ(Db_putval(1, refr_pack_enable, 2), AOK);
    ASSERT_EQ(Db_putval(9, rfgn_pack, 2), AOK);
    ASSERT_EQ(Db_putval(12, dbsy_octl_gn_bdpt_num, BPINDEX, 9), AOK);
    // A label different from the new name, so that a write to the wrong place would show.
    ASSERT_EQ(Db_puts("Rack label", refr_oil_type, 2), AOK);
    cur_dim.index[DIM_RK] = 2;
    Reset_line_value();
    std::strcpy(line_value.text, "Freezer pack");
    Put_pack_name_rk();
    Db_gets(text, octl_description, 9, 1);
    EXPECT_EQ(std::string(text), "Freezer pack");
    Db_gets(text, refr_oil_type, 2);
    EXPECT_EQ(std::string(text), "Rack label");
}

TEST_F(GnSchedules, RemovePackOnlyOnKeyOne)
{
    cur_dim.index[DIM_RK] = 1;
    ASSERT_EQ(Db_putval(2, refr_num_of_sctn_grps_per_rack, 1), AOK);
    Remove_pack();
    ASSERT_TRUE(draw_messagebox);
    // Asking the question already switches the audit mode to the operator, before any key;
    // cancelling has to switch it back.
    EXPECT_EQ(audit_mode, AUDIT_OPERATOR);
    EXPECT_NE(std::string(msg_box.text).find("configured for this Pack"), std::string::npos);
    Msgbox_filter_key('2');
    EXPECT_EQ(audit_mode, AUDIT_NONE);
    EXPECT_EQ(Db_getval(refr_num_of_sctn_grps_per_rack, 1), 2);
    Remove_pack();
    Msgbox_filter_key('1');
    EXPECT_EQ(Db_getval(refr_num_of_sctn_grps_per_rack, 1), 0);
}

TEST_F(GnSchedules, EnableOrDisableEverySchedule)
{
    ASSERT_EQ(Db_putval(3, gsp_count), AOK);
    for (uint16_t o : {1, 0}) {
        At(o);
        Enable_disable_all_GSP();
        for (int s = 1; s <= 3; ++s) EXPECT_EQ(Db_getval(gsp_confirmed, s), o) << s;
    }
}

}  // namespace

namespace {

// The pack removal question: a blank line, the four lines of the request, an empty line and
// the two keys, one phrase a line.
TEST_F(GnSchedules, RemovePackAsksWithTheWholeRequest)
{
    Remove_pack();
    ASSERT_TRUE(draw_messagebox);
    // Compared as a whole, so the order of the phrases and each line break count. The wording
    // comes from the phrase table and can change without touching this test.
    EXPECT_EQ(std::string(msg_box.text), std::string(" \n") + Get_phrase(FPH_Confirm_request_to) + "\n" +
                                             Get_phrase(FPH_Delete_all_information) + "\n" +
                                             Get_phrase(FPH_Configured_for_this_pack) + "\n" +
                                             Get_phrase(FPH_Controller_and_its_cases) + "\n\n" +
                                             Get_phrase(FPH_Press_key_1_to_confirm) + "\n" +
                                             Get_phrase(FPH_Press_key_2_to_cancel));
    // Answers the question so that it does not stay open; cancelling also returns the audit mode
    // to AUDIT_NONE.
    Msgbox_filter_key('2');
}

}  // namespace

}  // namespace puts_gn_schedules_test_file
