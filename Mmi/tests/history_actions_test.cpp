// The history set-up lines fill the five display slots from the logged points of the selected
// equipment (main list first, then the secondary list, in point order, never past the number of
// points), and the explanatory lines, alarm class lines, audit lines and value sub-lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/popup_list.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/phrase_lists.h"
#include "network/devices/device_slot.h"
#include "network/devices/device_views.h"
#include "text/phrase_lists.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace history_actions_test_file {

namespace {

using cond_test::Conditions_fixture;

// A logged point: number, node type, parameter and three indexes (node type 255), or the
// board point or device number in a.
struct ldp_def {
    // Number of the logged point. It indexes the hist_ldp tables, and it is the value that a
    // display slot holds once the point is taken.
    int n;
    int node_type;
    // Log stores this only for node type 255. For other types it stores 0, so such a point can
    // only be matched through the owner of its board point or device.
    uint16_t pnum;
    // The defaults let a table row leave out indexes its parameter does not have. Log writes them
    // as 0.
    int a, b = 0, c = 0;
};

// One run of a history set-up member: the selection and logged points that go in, and the five
// slots that must come out.
struct setup_case {
    const char* name;
    void (*member)();
    uint16_t level;
    std::vector<ldp_def> points;
    // Goes to hist_num_of_ldps on its own, not derived from points.size(), so a case can state a
    // count below or above the number of points it writes.
    int num_of_ldps;
    // Becomes the selected suction group. The other selected indexes are set by the test loop.
    int suction_group;
    int32_t slots[5];  // expected hist_disp_dp[s][1]; -1: left as it was (7)
};

class HistoryActions : public Conditions_fixture {
protected:
    // The clock is fixed at 1000 seconds so that message time-outs, which are absolute times, can
    // be checked as 1000 plus a duration. msg_line is shared between tests and is emptied here so
    // that no old text remains.
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Db_putval(1000, syst_current_on_sec);
        msg_line = {};
    }

    // Writes one point into the logged point tables. The function returns void because the ASSERT
    // macros return from the function they stand in; a failure here ends Log but not the test that
    // called it.
    static void Log(const ldp_def& p)
    {
        ASSERT_EQ(Db_putval(1700000000, hist_ldp_create_time, p.n), AOK);
        ASSERT_EQ(Db_putval(p.node_type, hist_ldp_node_type, p.n), AOK);
        // The parameter number counts only for node type 255. A test that needs another value for
        // a device point has to write it after calling Log.
        ASSERT_EQ(Db_putval(p.node_type == 255 ? p.pnum : 0, hist_ldp_param_num, p.n), AOK);
        // The indexes are stored as arguments 1 to 3. For board points and devices, argument 1 is
        // the number under which the owner is looked up.
        ASSERT_EQ(Db_putval(p.a, hist_ldp_param_args, p.n, 1), AOK);
        ASSERT_EQ(Db_putval(p.b, hist_ldp_param_args, p.n, 2), AOK);
        ASSERT_EQ(Db_putval(p.c, hist_ldp_param_args, p.n, 3), AOK);
    }
};

// In the first slot of a case it marks the whole case as unchanged, so the slots after it are not
// looked at separately.
constexpr int K = -1;  // slot left as it was

// Each case starts from marked slots, calls the member, then checks the slots together with the
// view settings, the push flag and the stored level.
TEST_F(HistoryActions, SetupFillsTheSlotsOfTheSelectedEquipment)
{
    // In the first case, with group 2 selected, point 2 drops out because it belongs to group 1.
    // Points 1 and 4 are in the main list and point 3 is in the secondary one, giving 1, 4, 3 and
    // two cleared slots. In the case with seven points, main list points 2 to 6 use up the five
    // slots, so point 1 is left out despite its lower number.
    const setup_case cases[] = {
        {"suction group 2: main list in point order, then the secondary list",
         Setup_rack_history, 30,
         {{1, 255, rfsg_sctn_psi, 2}, {2, 255, rfsg_sctn_psi, 1}, {3, 255, rfcp_outp, 2, 1}, {4, 255, rfcp_oil_psi, 2, 1}},
         10, 2, {1, 4, 3, 0, 0}},
        {"a level outside the family changes nothing", Setup_rack_history, 35,
         {{1, 255, rfsg_sctn_psi, 1}}, 10, 1, {K, K, K, K, K}},
        {"more than five matches: the first five, main list first", Setup_rack_history, 32,
         {{1, 255, rfcd_fan_ci_sp_dleg, 1}, {2, 255, rfcd_dsch_psi, 1}, {3, 255, rfcd_fan_outp, 1},
          {4, 255, rfcd_fan_inp, 1}, {5, 255, rfcd_target_temp, 1}, {6, 255, rfcd_fan_ci_sp, 1},
          {7, 255, rfcd_fan_co_sp, 1}},
         10, 1, {2, 3, 4, 5, 6}},
        {"never more slots than logged points", Setup_rack_history, 32,
         {{1, 255, rfcd_dsch_psi, 1}, {2, 255, rfcd_fan_outp, 1}, {3, 255, rfcd_fan_inp, 1}, {4, 255, rfcd_target_temp, 1}},
         3, 1, {1, 2, 3, 0, 0}},
        {"compressor level: compressor element must be the selected compressor", Setup_rack_history, 31,
         {{1, 255, rfcp_outp, 1, 2}, {2, 255, rfcp_outp, 1, 1}, {3, 255, rfcp_inv_fault, 1, 1}},
         10, 1, {2, 3, 0, 0, 0}},
        {"case levels without lists clear every slot", Setup_case_history, 10,
         {{1, 255, rfct_case_temp, 1, 1, 1}}, 10, 1, {0, 0, 0, 0, 0}},
        {"circuit level matches suction group, circuit and case", Setup_case_history, 1,
         {{1, 255, rfct_case_temp, 1, 1, 2}, {2, 255, rfct_case_temp, 1, 1, 1}, {3, 255, rfct_box_door, 1, 1, 1},
          {4, 255, rfct_case_temp, 1, 2, 1}},
         10, 1, {2, 3, 0, 0, 0}},
        {"air handler 2 cooling", Setup_hvac_history, 41,
         {{1, 255, hvac_zone_temp, 1}, {2, 255, hvcl_coil_temp, 2}, {3, 255, hvac_zone_temp, 2}},
         10, 1, {3, 2, 0, 0, 0}},
        {"a level without a secondary list stops after the first", Setup_hvac_history, 51,
         {{1, 255, rtc_addr, 2}, {2, 255, hvac_zone_temp, 2}}, 10, 1, {1, 0, 0, 0, 0}},
        {"lighting zone: overrides count in the secondary list only", Setup_lite_history, 61,
         {{1, 255, lite_burglar_override, 3}, {2, 255, lite_dimmer, 1}, {3, 255, lite_dimmer, 2}},
         10, 1, {2, 1, 0, 0, 0}},
        {"generic devices of the rack's pack address", Setup_generic_history, 72,
         {{1, 16, 0, 4}, {2, 16, 0, 5}, {3, 255, rfgn_pack, 4}}, 10, 1, {1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Points from the case before could match this selection too, so every case starts with a
        // new database.
        Fresh_database();
        cur_dim.index[DIM_SG] = c.suction_group;
        cur_dim.index[DIM_CA] = 1;
        // Only the HVAC cases select air handler 2, so their points with index 1 must be passed
        // over.
        cur_dim.index[DIM_AH] = c.member == Setup_hvac_history ? 2 : 1;
        // Level 72 compares device numbers with the pack address of the rack. With address 4, the
        // device point for 4 is taken and the one for 5 is not. Point 3 is not taken either,
        // though its argument is 4, because its node type is 255.
        if (c.level == 72) { ASSERT_EQ(Db_putval(4, rfgn_pack, 1), AOK); }
        for (const auto& p : c.points) Log(p);
        ASSERT_EQ(Db_putval(c.num_of_ldps, hist_num_of_ldps), AOK);
        // No case expects 7 in a slot, so a slot that still holds 7 was not written, while a
        // cleared one holds 0.
        for (int s = 1; s <= 5; ++s) ASSERT_EQ(Db_putval(7, hist_disp_dp, s, 1), AOK);
        // The view flag and start time begin as non-zero values because a successful set-up resets
        // both to 0; that makes the reset visible.
        ASSERT_EQ(Db_putval(1, hist_disp_auto_view), AOK);
        ASSERT_EQ(Db_putval(12345, hist_disp_start_time), AOK);
        special_push_stack = 0;
        // The member takes no arguments, so the level has to be in place through At before the
        // call.
        At(c.level);
        c.member();
        const bool unchanged = c.slots[0] == K;
        for (int s = 1; s <= 5; ++s)
            EXPECT_EQ(Db_getval(hist_disp_dp, s, 1), unchanged ? 7 : c.slots[s - 1]) << c.name << " slot " << s;
        EXPECT_EQ(Db_getval(hist_disp_auto_view), unchanged ? 1 : 0) << c.name;
        EXPECT_EQ(Db_getval(hist_disp_start_time), unchanged ? 12345 : 0) << c.name;
        // A set-up that took effect leaves this flag at 1. A level outside the member's family
        // leaves it at 0.
        EXPECT_EQ(special_push_stack, unchanged ? 0 : 1) << c.name;
        // The level is kept in list_level, which is where Set_history_select_screen later finds
        // it.
        if (!unchanged) { EXPECT_EQ(Db_getval(list_level, 1), c.level) << c.name; }
    }
}

// The logged parameter number is 0 here, so a match can only come from the analog table entry for
// the point.
TEST_F(HistoryActions, BoardPointsAreMatchedThroughTheirOwner)
{
    // Analog point 9 belongs to the suction pressure of suction group 1.
    ASSERT_EQ(Db_putval(rfsg_sctn_psi, boot_anlg_pnum, BPINDEX, 9), AOK);
    // The first owner index is the suction group, which has to agree with the selected group for
    // the point to be taken.
    ASSERT_EQ(Db_putval(1, boot_anlg_dim1, BPINDEX, 9), AOK);
    Log({1, 2, 0, 9});
    Log({2, 2, 0, 10});  // a point without an owner matches nothing
    // The count of 5 also covers numbers 3 to 5, which this test does not log. Slot 2 must still
    // come out as 0.
    ASSERT_EQ(Db_putval(5, hist_num_of_ldps), AOK);
    At(30);
    Setup_rack_history();
    EXPECT_EQ(Db_getval(hist_disp_dp, 1, 1), 1);
    EXPECT_EQ(Db_getval(hist_disp_dp, 2, 1), 0);
}

// Each level takes logged points of its own kinds of node only: a point whose owner and indexes
// match the selection is taken or passed over by its node type alone. Board points (0 to 3) are
// named through the analog tables, device points through the device tables of node 6.
TEST_F(HistoryActions, EachLevelTakesOnlyItsOwnNodeTypes)
{
    // One number serves as the index in both the analog and the device tables. Only the node type
    // decides which of the two is filled.
    constexpr int NODE = 6;
    const struct {
        void (*member)();
        int level;
        int node_type;
        uint16_t owner;
        // The owner's indexes, chosen to equal the selection made in the loop, so that a refusal
        // can only be due to the node type.
        int a, b, c;
        uint16_t logged;  // the parameter a device point was logged as (0: none)
        bool taken;
    } cases[] = {
        {Setup_case_history, 1, 2, rfct_case_temp, 2, 3, 4, 0, true},
        {Setup_case_history, 1, 4, rfct_case_temp, 2, 3, 4, 0, false},
        {Setup_case_history, 1, 253, rfct_case_temp, 2, 3, 4, 0, false},
        {Setup_case_history, 4, 4, rf52_addr, 2, 3, 4, octl_case_temp, true},
        {Setup_case_history, 4, 2, rf52_addr, 2, 3, 4, octl_case_temp, false},
        {Setup_case_history, 4, 13, rf52_addr, 2, 3, 4, octl_case_temp, false},
        {Setup_case_history, 11, 11, rf52_addr, 2, 3, 4, octl_dm_current_value, true},
        {Setup_case_history, 11, 4, rf52_addr, 2, 3, 4, octl_dm_current_value, false},
        {Setup_case_history, 11, 2, rf52_addr, 2, 3, 4, octl_dm_current_value, false},
        {Setup_case_history, 13, 13, rf52_addr, 2, 3, 4, octl_dc_system_temps, true},
        {Setup_case_history, 13, 11, rf52_addr, 2, 3, 4, octl_dc_system_temps, false},
        {Setup_rack_history, 30, 253, rfsg_sctn_psi, 2, 0, 0, 0, true},
        {Setup_rack_history, 30, 9, rfsg_sctn_psi, 2, 0, 0, 0, false},
        {Setup_rack_history, 31, 9, rfsg_sctn_psi, 2, 0, 0, 0, true},
        {Setup_rack_history, 31, 253, rfsg_sctn_psi, 2, 0, 0, 0, false},
        {Setup_rack_history, 31, 2, rfsg_sctn_psi, 2, 0, 0, 0, true},
        {Setup_rack_history, 32, 253, rfcd_dsch_psi, 2, 0, 0, 0, true},
        {Setup_rack_history, 32, 9, rfcd_dsch_psi, 2, 0, 0, 0, false},
        {Setup_hvac_history, 41, 253, hvac_zone_temp, 2, 1, 0, 0, true},
        {Setup_hvac_history, 41, 5, hvac_zone_temp, 2, 1, 0, 0, false},
        {Setup_hvac_history, 51, 5, rtc_addr, 2, 0, 0, 0, true},
        {Setup_hvac_history, 51, 12, rtc_addr, 2, 0, 0, 0, false},
        {Setup_hvac_history, 51, 253, rtc_addr, 2, 0, 0, 0, false},
        {Setup_hvac_history, 52, 12, hvac_ct_addr, 2, 0, 0, 0, true},
        {Setup_hvac_history, 52, 5, hvac_ct_addr, 2, 0, 0, 0, false},
        {Setup_hvac_history, 54, 16, hvgn_addr, 2, 0, 0, 0, true},
        {Setup_hvac_history, 54, 12, hvgn_addr, 2, 0, 0, 0, false},
        {Setup_lite_history, 61, 7, lite_burglar_override, 0, 0, 0, 0, true},
        {Setup_lite_history, 61, 14, lite_burglar_override, 0, 0, 0, 0, true},
        {Setup_lite_history, 61, 253, lite_burglar_override, 0, 0, 0, 0, false},
        {Setup_lite_history, 61, 16, lite_burglar_override, 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        Fresh_database();
        // These values agree with the owner indexes in the table: 2, 3, 4 for suction group,
        // circuit and case, and 2 for rack and air handler. A changed number here needs the same
        // change in the rows.
        cur_dim.index[DIM_SG] = 2;
        cur_dim.index[DIM_CT] = 3;
        cur_dim.index[DIM_CA] = 4;
        cur_dim.index[DIM_RK] = 2;
        cur_dim.index[DIM_AH] = 2;
        cur_dim.index[DIM_LZ] = 1;
        // Both rows list parameter, then indexes 1 to 3, so the code below can fill either set of
        // tables through the same four positions.
        static const uint16_t owners[2][4] = {{boot_anlg_pnum, boot_anlg_dim1, boot_anlg_dim2, boot_anlg_dim3},
                                              {boot_octl_pnum, boot_octl_dim1, boot_octl_dim2, boot_octl_dim3}};
        // Node types 0 to 3 use the analog row and higher ones the device row: type 2 picks
        // owners[0], types 4 and 253 pick owners[1].
        const uint16_t* tables = owners[c.node_type <= 3 ? 0 : 1];
        ASSERT_EQ(Db_putval(c.owner, tables[0], BPINDEX, NODE), AOK);
        ASSERT_EQ(Db_putval(c.a, tables[1], BPINDEX, NODE), AOK);
        ASSERT_EQ(Db_putval(c.b, tables[2], BPINDEX, NODE), AOK);
        ASSERT_EQ(Db_putval(c.c, tables[3], BPINDEX, NODE), AOK);
        Log({1, c.node_type, 0, NODE});
        // Has to follow Log, which stored 0 here because the node type is not 255.
        ASSERT_EQ(Db_putval(c.logged, hist_ldp_param_num, 1), AOK);
        ASSERT_EQ(Db_putval(10, hist_num_of_ldps), AOK);
        At(uint16_t(c.level));
        c.member();
        // Only one point is logged, so slot 1 tells the result. For example, at level 11 the same
        // owner is taken with node type 11 but refused with types 4 and 2.
        EXPECT_EQ(Db_getval(hist_disp_dp, 1, 1), c.taken ? 1 : 0)
            << "level " << c.level << ", node type " << c.node_type;
    }
}

// The link is chosen by ranges of levels: 1 and 29 share a screen, 30 starts the next one, and 41
// and 59 share a third.
TEST_F(HistoryActions, SelectScreenFollowsTheLevel)
{
    const std::pair<int, uint16_t> cases[] = {{1, 6201}, {29, 6201}, {30, 6202}, {41, 6203}, {59, 6203},
                                              {61, 6204}, {71, 6205}};
    for (auto [level, screen] : cases) {
        // This is the element that the set-up members fill, so the test stands in for a set-up
        // that ran earlier.
        ASSERT_EQ(Db_putval(level, list_level, 1), AOK);
        // The current item is 0, which is none of the tested levels, so the screen can only follow
        // from list_level.
        At(0);
        Set_history_select_screen();
        EXPECT_EQ(line.link, screen) << level;
    }
}

TEST_F(HistoryActions, MessageLinesAndTimeOuts)
{
    const struct {
        void (*member)();
        const char* text;
        // Seconds from now. The line itself stores the end time, so 3 is expected as 1003.
        int32_t timeout;
    } cases[] = {
        {set_download_msg, "Download settings from 430 to Device", 3},
        {set_upload_msg, "Upload settings from Device to 430", 3},
        {set_copy_msg, "Copy settings into 430 database", 3},
        {set_import_msg, "Import parameter data to 430", 3},
        {set_alarm_msg, "Configure alarms", 3},
        {set_load_default_msg, "Load factory settings", 3},
        {set_ext_cfg_msg, "Extended Configuration", 3},
        {set_rw_cfg_msg, "Read cfg from or write cfg to a file", 3},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so a member that wrote nothing would not pass on the text or time
        // of the row before.
        msg_line = {};
        At(1);
        c.member();
        EXPECT_STREQ(msg_line.text, c.text);
        EXPECT_EQ(msg_line.timeout, 1000 + c.timeout) << c.text;
    }
}

// The text is built from the capacity, then the unloader part, whose wording turns on the count:
// nothing for 0, singular for 1, plural for 2. Each part ends in a space, which belongs to the
// expected text.
TEST_F(HistoryActions, CompressorDetailsShowCapacityAndUnloaders)
{
    const struct {
        int unloaders;
        const char* text;
    } cases[] = {
        {0, "Comp:2 (12.5) "},
        {1, "Comp:2 (12.5) Unloader 50% "},
        {2, "Comp:2 (12.5) Unloaders 50% 75% "},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putfval(12.5f, rfcp_btus, 1, 2), AOK);
        ASSERT_EQ(Db_putval(c.unloaders, rfcp_num_of_unld, 1, 2), AOK);
        // Both percentages are stored in every case. With a count of 1 only 50% may appear, which
        // shows that the count, not the stored values, limits the list.
        ASSERT_EQ(Db_putval(50, rfcp_unld_pct, 1, 2, 1), AOK);
        ASSERT_EQ(Db_putval(75, rfcp_unld_pct, 1, 2, 2), AOK);
        msg_line = {};
        At(2);
        Show_comp_details();
        EXPECT_STREQ(msg_line.text, c.text);
        // This line stays for 5 seconds, so with the clock at 1000 it ends at 1005.
        EXPECT_EQ(msg_line.timeout, 1005);
    }
}

// Each line stores its class, and some also store the selected equipment in list_dim1, while the
// others must leave that field alone.
TEST_F(HistoryActions, AlarmClassLines)
{
    const struct {
        void (*member)();
        int32_t cls;
        int32_t dim1;  // -1: unchanged
    } cases[] = {
        {Set_alarm_class_hvac, 11, 3},    {Set_alarm_class_refrigeration, 10, 2}, {Set_alarm_class_suction, 3, 2},
        {Set_alarm_class_bitzer, 16, 2},  {Set_alarm_class_compressor, 4, 2},     {Set_alarm_class_condenser, 5, 2},
        {Set_alarm_class_other, 8, 2},    {Set_alarm_class_system, 12, -1},       {Set_alarm_class_misc, 13, -1},
        {Set_alarm_class_energy, 27, -1}, {Set_alarm_class_all, 14, -1},          {Set_alarm_class_rtc, 15, 3},
        {Set_alarm_class_qnlar, 21, 3},   {Set_alarm_class_carrier, 25, 3},       {Set_alarm_class_leak, 23, -1},
        {Set_alarm_class_circuit, 20, -1},
    };
    for (const auto& c : cases) {
        // Rack and air handler get different numbers so that list_dim1 shows which was used: 2
        // comes from the rack, 3 from the air handler.
        cur_dim.index[DIM_RK] = 2;
        cur_dim.index[DIM_AH] = 3;
        ASSERT_EQ(Db_putval(20, list_class), AOK);
        // 20 is neither the rack nor the air handler number, so finding it afterwards means the
        // field was not written.
        ASSERT_EQ(Db_putval(20, list_dim1), AOK);
        At(1);
        c.member();
        EXPECT_EQ(Db_getval(list_class), c.cls);
        EXPECT_EQ(Db_getval(list_dim1), c.dim1 < 0 ? 20 : c.dim1) << c.cls;
    }
    // A class line of a paged list: the line's parameter field is the class, the item the element.
    At(2, 2, 4);
    line.pnum = 6;
    Set_alarm_class();
    EXPECT_EQ(Db_getval(list_class), 6);
    EXPECT_EQ(Db_getval(list_dim1), 6);
}

// The HVAC alarm configuration line takes the class of air handler 1's kind of control; a
// site of one unit goes straight to that unit's configuration, except a Carrier unit.
TEST_F(HistoryActions, HvacAlarmConfigurationFollowsTheFirstUnitsControl)
{
    // Methods 0 and 3 give class 11, 2 gives 15, 4 and 5 give 21, and 6 gives 25. Class and link
    // are decided separately: method 7 keeps class 8 but still jumps to the unit's screen, while
    // method 6 sets its class and keeps the link.
    struct row { int32_t units, method, cls; uint16_t link; } rows[] = {
        {1, 0, 11, 6037}, {1, 3, 11, 6037}, {1, 2, 15, 6037}, {1, 5, 21, 6052},
        {1, 6, 25, 1234}, {2, 4, 21, 1234}, {1, 7, 8, 6037},  // a generic device keeps the class
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.units, hvac_num_of_ahu), AOK);
        // The method is stored for air handler 1 although 3 is selected below, so the class must
        // come from the first unit and not from the selected one.
        ASSERT_EQ(Db_putval(r.method, hvac_cntl_mthd, 1), AOK);
        ASSERT_EQ(Db_putval(8, list_class), AOK);
        ASSERT_EQ(Db_putval(4, list_dim1), AOK);
        cur_dim.index[DIM_AH] = 3;
        At(1);
        // A marker for the link the line already had. It remains where no direct jump is made, as
        // with two units.
        line.link = 1234;
        Set_alarm_cnfg_screen_hvac();
        EXPECT_EQ(Db_getval(list_class), r.cls) << r.method;
        EXPECT_EQ(line.link, r.link) << r.units << " units, method " << r.method;
        // A replaced link means that unit 1 was chosen, and then both the selection and list_dim1
        // become 1. Otherwise they keep 3 and 4.
        const bool chosen = r.link != 1234;
        EXPECT_EQ(cur_dim.index[DIM_AH], chosen ? 1 : 3) << r.method;
        EXPECT_EQ(Db_getval(list_dim1), chosen ? 1 : 4) << r.method;
    }
}

// A single rack need not be rack 1. It is found as the one that has suction groups, and then
// becomes the selection and the alarm list's equipment.
TEST_F(HistoryActions, RefrigerationAlarmConfigurationOfASingleRack)
{
    ASSERT_EQ(Db_putval(1, refr_num_of_racks), AOK);
    // Only rack 3 gets suction groups, so taking the rack count of 1 as the rack number would give
    // the wrong result.
    for (int rk = 1; rk <= 5; ++rk) ASSERT_EQ(Db_putval(rk == 3 ? 2 : 0, refr_num_of_sctn_grps_per_rack, rk), AOK);
    At(1);
    Set_alarm_cnfg_screen_refrig();
    EXPECT_EQ(cur_dim.index[DIM_RK], 3);
    EXPECT_EQ(Db_getval(list_dim1), 3);
    EXPECT_EQ(Db_getval(list_class), 10);
    EXPECT_EQ(line.link, 5746);
}

TEST_F(HistoryActions, ValueSublists)
{
    const phrase_list_rec* rates = Get_list_rec(LIS_SCROLL_RATE);
    // Must stop the test on null, since the loop below reads the list's count and first phrase.
    ASSERT_NE(rates, nullptr);
    // The rates from the current one on; none once the rate reaches the list's count.
    for (int32_t rate : {1, int32_t(rates->count)}) {
        // The database may refuse a rate, the list's count in particular; such a value cannot
        // become the current rate and is skipped.
        if (Db_putval(rate, hist_disp_display_rate) != AOK) continue;
        // A length of 0 is a valid result, so -1 is used to show that the member has set the
        // length at all.
        sublist_len = -1;
        Limit_hist_scroll_rates();
        // With a count of 6, for example, rate 1 would leave 5 entries and rate 6 none.
        ASSERT_EQ(sublist_len, std::max<int32_t>(rates->count - rate, 0)) << rate;
        // An empty list has no first entry to compare. Otherwise it starts at the current rate's
        // place: rate 1 gives the phrase after the first.
        if (sublist_len > 0) { EXPECT_EQ(sublist_val[0], rates->first + rate); }
        EXPECT_EQ(dynlist_callback, Sublist_callback);
    }
}

TEST_F(HistoryActions, AuditLinesChooseTheMode)
{
    // The line that turns the mode to 0 comes last, so it has to change a mode of 3, and the
    // shared audit_mode is left at 0 for later tests.
    const std::pair<void (*)(), uint8_t> cases[] = {{Audit_changes, 1}, {Audit_messagebox, 3}, {Audit_nothing, 0}};
    for (auto [member, mode] : cases) {
        member();
        EXPECT_EQ(audit_mode, mode);
    }
}

TEST_F(HistoryActions, DeviceLinesNameTheirParameterOrListEntry)
{
    // Node 3 uses description slot 2, whose parameter 2 is named; its drop-down list's first
    // line stands for parameter 2.
    constexpr int NODE = 3;
    // The slots are shared by the whole program, so the test begins with empty ones whatever ran
    // before.
    Clear_device_slots();
    // Database numbers start at 1 and the arrays at 0, so slot 2 is element 1; the same holds for
    // parameter 2 in the names below.
    device_slot& d = device_slots[1];
    d.loaded = 1;
    d.par_count = 3;
    std::strcpy(d.par_name[1], "Defrost Temp");
    // Differs from the standard name so that the text shows which one octl_gn_user_enable
    // selected.
    std::strcpy(d.user_par_name[1], "Dfr Probe");
    ASSERT_EQ(Db_putval(2, octl_generic_file_idx, BPINDEX, NODE), AOK);
    ASSERT_EQ(Db_putval(2, octl_generic_param_list, 1), AOK);
    // Read by set_devfile_info with the item number as index, and only on a line whose parameter
    // is rscn_channel_select.
    ASSERT_EQ(Db_puts("MLC 2.1 case controller", octl_generic_devlist_info, 2), AOK);

    const struct {
        const char* name;
        void (*member)();
        int node, user_names;
        // The item number given to At and the parameter of the line. Item 0 has no entry in either
        // list and must give an empty text.
        uint16_t o, pnum;
        const char* text;
    } cases[] = {
        {"standard name", Show_qr7_alarm_name, NODE, 0, 1, 0, " Defrost Temp"},
        {"user name", Show_qr7_alarm_name, NODE, 1, 1, 0, " Dfr Probe"},
        {"no node selected", Show_qr7_alarm_name, 0, 0, 1, 0, ""},
        {"node without a description", Show_qr7_alarm_name, 4, 0, 1, 0, ""},
        {"line before the list", Show_qr7_alarm_name, NODE, 0, 0, 0, ""},
        {"device list entry", set_devfile_info, NODE, 0, 2, rscn_channel_select, "MLC 2.1 case controller"},
        {"other parameter", set_devfile_info, NODE, 0, 2, rfsg_sctn_psi, ""},
        {"no entry 0", set_devfile_info, NODE, 0, 0, rscn_channel_select, ""},
    };
    for (const auto& c : cases) {
        msg_line = {};
        ASSERT_EQ(Db_putval(c.user_names, octl_gn_user_enable), AOK);
        cur_dim.index[DIM_OCTL] = c.node;
        At(c.o);
        line.pnum = c.pnum;
        c.member();
        EXPECT_STREQ(msg_line.text, c.text) << c.name;
        // Unlike the timed messages, these texts set no end time, so the cleared 0 has to remain.
        EXPECT_EQ(msg_line.timeout, 0) << c.name;
    }
    // Removes the made-up device description so that later tests do not find a loaded slot.
    Clear_device_slots();
}

}  // namespace

}  // namespace history_actions_test_file
