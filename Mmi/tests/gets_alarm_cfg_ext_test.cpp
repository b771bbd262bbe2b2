// Alarm screen values: countdowns, generic-device alarm lines and their relays, the retired
// communication-alarm action and the relays of the alarm selected in the log.
#include <gtest/gtest.h>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/get/gets_alarm_cfg_ext.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/gets_fixture.h"
#include "Mmi/tests/point_hooks.h"
#include "kernel/system.h"
#include "Mmi/menus/generic_screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_alarm_cfg_ext_test_file {

namespace {

using gets_test::Gets_fixture;

constexpr int NODE = 4;

class AlarmCfgExtGets : public Gets_fixture {
protected:
    void SetUp() override
    {
        Gets_fixture::SetUp();
        cur_dim.index[DIM_OCTL] = NODE;
        // The node's alarm list holds ids 40, 41 and 42 at positions 0 to 2; the screen lists 41
        // and 77 (not in the list).
        for (int i = 0; i < 3; ++i) ASSERT_EQ(Db_putval(40 + i, octl_generic_alarm_list, DIMLIST_OVERRIDE, &cur_dim, i + 1), AOK);
        ASSERT_EQ(Db_putval(2, octl_generic_num_param_list), AOK);
        ASSERT_EQ(Db_putval(41, octl_generic_param_list, 1), AOK);
        ASSERT_EQ(Db_putval(77, octl_generic_param_list, 2), AOK);
    }
    void TearDown() override
    {
        bdpt_list_len = 0;
        Gets_fixture::TearDown();
    }
};

TEST_F(AlarmCfgExtGets, CountdownsShowHoursMinutesSeconds)
{
    unit_type = UNIT_CONTROLLER;
    struct timer_case {
        int unit;
        int32_t seconds;
        const char* suspended;
        const char* test;
    };
    const timer_case cases[] = {
        {UNIT_CONTROLLER, 3725, "Suspended 01:02:05", "Next alarm 01:02:05"},
        {UNIT_CONTROLLER, 0, "Suspended 00:00:00", "Next alarm 00:00:00"},
        {UNIT_CONTROLLER, 999999, "Suspended 277:46:39", "Next alarm 277:46:39"},  // hours run past a day
        {UNIT_CONTROLLER, 1000000, "", ""},  // stopped
        {UNIT_GATEWAY, 3725, "", ""},
    };
    for (const auto& c : cases) {
        unit_type = c.unit;
        ASSERT_EQ(Db_putval(c.seconds, acfg_suspend_timer), AOK);
        ASSERT_EQ(Db_putval(c.seconds, acfg_test_timer), AOK);
        Serve(Get_alarm_suspend_timer);
        EXPECT_EQ(Text(), c.suspended) << c.seconds;
        Serve(Get_alarm_test_timer);
        EXPECT_EQ(Text(), c.test) << c.seconds;
    }
}

TEST_F(AlarmCfgExtGets, GenericAlarmLinesFollowTheNodesAlarmList)
{
    ASSERT_EQ(Db_putval(1, almg_generic_qr7, DIMLIST_OVERRIDE, &cur_dim, 2), AOK);     // log only: no relays
    ASSERT_EQ(Db_putval(6, octl_gn_annun_rlys_sel, DIMLIST_OVERRIDE, &cur_dim, 2), AOK);
    struct line_case {
        uint16_t o;
        int32_t index, action, relays;
        const char* hidden;
    };
    const line_case cases[] = {
        {1, 1, 1, 6, "X"},   // id 41 at position 1
        {2, -1, 0, 0, " "},  // id 77 not in the list
        {0, -1, 0, 0, " "},  // no item
        {3, -1, 0, 0, " "},  // beyond the list
    };
    for (const auto& c : cases) {
        Serve(Get_generic_alarm, 0, c.o);
        EXPECT_EQ(Find_generic_alarm_index(), c.index) << c.o;
        EXPECT_EQ(line_value.value, c.action) << c.o;
        line.n = 1;
        Serve(Get_gn_annun_rlys, 0, c.o);
        EXPECT_EQ(line_value.value, c.relays) << c.o;
        EXPECT_EQ(line.n, 0) << c.o;
        Serve(Get_alarm_hide, 0, c.o);
        EXPECT_EQ(Text(), c.hidden) << c.o;
    }
    // An alarm that raises more than a log entry offers its relays.
    ASSERT_EQ(Db_putval(2, almg_generic_qr7, DIMLIST_OVERRIDE, &cur_dim, 2), AOK);
    Serve(Get_gn_annun_rlys, 0, 1);
    EXPECT_EQ(line.n, 1);
}

TEST_F(AlarmCfgExtGets, RetiredCommunicationActionIsShownAndStoredAsZero)
{
    bdpt_list[0] = {};
    bdpt_list[0].kind = 4;
    bdpt_list[0].index[0] = 3;
    bdpt_list_len = 1;
    struct action_case {
        int32_t stored, shown, kept;
    };
    const action_case cases[] = {{2, 2, 2}, {4, 0, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.stored, alms_io_comm_error, 5, 3), AOK);
        Serve(Get_alarm_io_comm_action, 0, 1);
        EXPECT_EQ(line_value.value, c.shown) << c.stored;
        EXPECT_EQ(Db_getval(alms_io_comm_error, 5, 3), c.kept) << c.stored;
    }
}

TEST_F(AlarmCfgExtGets, LoggedAlarmOfAnotherTypeHasNoRelays)
{
    ASSERT_EQ(Db_putval(0, alog_alarm_detail), AOK);
    ASSERT_EQ(Db_putval(206, alog_lookup, 1), AOK);
    ASSERT_EQ(Db_putval(NODE, alog_arg1, 1), AOK);
    ASSERT_EQ(Db_putval(2, alog_arg2, 1), AOK);
    ASSERT_EQ(Db_putval(5, octl_gn_annun_rlys_sel, DIMLIST_OVERRIDE, &cur_dim, 2), AOK);
    ASSERT_EQ(Db_putval(3, almg_generic_qr7, DIMLIST_OVERRIDE, &cur_dim, 2), AOK);
    Serve(Get_alarm_annun_rlys);
    EXPECT_EQ(line_value.value, 5);
    Serve(Get_alarm_setting);
    EXPECT_EQ(line_value.value, 3);

    ASSERT_EQ(Db_putval(70, alog_lookup, 1), AOK);
    Serve(Get_alarm_annun_rlys);
    EXPECT_EQ(line_value.value, 0);
}

// A logged communication failure (type 69) of a generic node names the node by its point type
// plus 1 and its address (17 and 9): its lines show the relays of that node's point (board
// point 6) and the action stored for that type and address.
TEST_F(AlarmCfgExtGets, LoggedCommunicationFailureShowsItsNodesRelaysAndAction)
{
    Attach_point_hooks();
    ASSERT_EQ(Db_putval(0, dbsy_octl_gn_bdpt_num, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(9, dbsy_octl_gn_bdpt_num, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(3, octl_gn_comm_annun_rlys_sel, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(7, octl_gn_comm_annun_rlys_sel, BPINDEX, 9), AOK);
    ASSERT_EQ(Db_putval(2, alms_io_comm_error, 17, 9), AOK);
    ASSERT_EQ(Db_putval(5, alms_io_comm_error, 17, 6), AOK);
    ASSERT_EQ(Db_putval(1, alog_alarm_detail), AOK);
    ASSERT_EQ(Db_putval(69, alog_lookup, 2), AOK);
    ASSERT_EQ(Db_putval(17, alog_arg1, 2), AOK);
    ASSERT_EQ(Db_putval(9, alog_arg2, 2), AOK);
    Serve(Get_alarm_annun_rlys);
    EXPECT_EQ(line_value.value, 3);
    Serve(Get_alarm_setting);
    EXPECT_EQ(line_value.value, 2);
}

TEST_F(AlarmCfgExtGets, SoftwareSuspensionIsOnForOneAndThree)
{
    for (int v : {0, 1, 2, 3}) {
        ASSERT_EQ(Db_putval(v, acfg_suspend), AOK);
        Serve(Get_software_alarm_suspension, acfg_suspend);
        EXPECT_EQ(line_value.value, v == 1 || v == 3 ? 1 : 0) << v;
    }
}

}  // namespace

}  // namespace gets_alarm_cfg_ext_test_file
