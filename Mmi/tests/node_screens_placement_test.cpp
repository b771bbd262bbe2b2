// Exit functions and service lines on the screens that carry them: leaving a screen by Esc
// runs its exit function (the RTC status screens' read alternation, the JQV service and leak
// sensor flags, the device grids' data update, a rack left without suction groups), and the
// schedule service line of Global Schedules opens its dialog, whose lines confirm or
// unconfirm every schedule.
#include <gtest/gtest.h>

#include <string>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/grid.h"
#include "Mmi/mmi_task.h"
#include "Mmi/put/entry_bp_lists.h"
#include "Mmi/put/exit_functions.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace node_screens_placement_test_file {

namespace {

class NodeScreensPlacement : public ui_test::Ui_task_fixture {
protected:
    // Shows screen id on top of the main menu, then leaves it by Esc.
    void Visit_and_leave(uint16_t id)
    {
        Go_to_screen(SCN_00_0001);
        Refresh_screen();
        Go_to_screen(id);
        Refresh_screen();
        ASSERT_EQ(current_screen_id, id);
        ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
    }
};

TEST_F(NodeScreensPlacement, LeavingAScreenClearsOrSetsItsFlag)
{
    struct Case {
        uint16_t screen;
        uint8_t* flag;
        uint8_t before, after;
    } cases[] = {
        {SCN_02_0131, &comm_toggle, 1, 0},    {SCN_02_0231, &comm_toggle, 1, 0},
        {SCN_02_0303, &comm_toggle, 1, 0},    {SCN_02_0304, &comm_toggle, 1, 0},
        {SCN_02_0331, &comm_toggle, 1, 0},    {SCN_01_0235, &jqv_first, 1, 0},
        {SCN_06_0806, &yoko_msg, 1, 0},       {SCN_01_0281, &update_qr7_now, 0, 1},
        {SCN_01_0283, &update_qr7_now, 0, 1}, {SCN_01_0285, &update_qr7_now, 0, 1},
    };
    for (const Case& c : cases) {
        *c.flag = c.before;
        Visit_and_leave(c.screen);
        // The grids' entry functions ask for an update as well: clear it before leaving.
        EXPECT_EQ(*c.flag, c.after) << "screen " << c.screen;
        *c.flag = 0;
    }
}

TEST_F(NodeScreensPlacement, RackInfoLeftWithoutSuctionGroupsLosesItsName)
{
    struct Case {
        int32_t groups;
        const char* name_after;
        uint16_t screen_after;
    } cases[] = {{1, "N", SCN_00_0001}, {0, "", SCN_00_0001}};
    for (const Case& c : cases) {
        Db_puts("N", refr_racks_id, 1);
        Db_putval(c.groups, refr_num_of_sctn_grps_per_rack, 1);
        cur_dim.index[DIM_RK] = 1;
        Visit_and_leave(SCN_01_1003);
        char name[32] = {};
        Db_gets(name, refr_racks_id, 1);
        EXPECT_STREQ(name, c.name_after) << c.groups;
        EXPECT_EQ(current_screen_id, c.screen_after) << c.groups;
        EXPECT_EQ(cur_dim.index[DIM_RK], c.groups ? 1 : 0) << c.groups;
    }
}

TEST_F(NodeScreensPlacement, ScheduleServiceDialogConfirmsOrUnconfirmsEverySchedule)
{
    Db_putval(3, gsp_count);
    for (int s = 1; s <= 3; ++s) Db_putval(1, gsp_confirmed, s);
    Db_putval(3, syst_auth_level, int(this_uconn));  // a settings user
    Go_to_screen(SCN_14_0101);
    Refresh_screen();
    // The cursor starts on the service line, the only line that stops it.
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    ASSERT_TRUE(Is_dialog(SCN_99_0400));
    // Disable All, then the dialog has closed; Enable All from a second opening.
    ASSERT_EQ(Run("key Down\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(dialog_screen, nullptr);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(Db_getval(gsp_confirmed, s), 0) << s;
    EXPECT_EQ(Db_getval(gsp_confirmed, 4), 0);
    ASSERT_EQ(Run("key Enter\nadvance 1\nkey Enter\nadvance 1\n"), 0);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(Db_getval(gsp_confirmed, s), 1) << s;
    EXPECT_EQ(Db_getval(gsp_confirmed, 4), 0) << "beyond the schedule count";
}

// Node Subnets: each row names its subnet and counts that subnet's nodes; the row of subnet 9
// also counts the spare subnet 15. Subnets 1 to 9 hold 0, 2, 1, 0, 0, 0, 0, 0, 1 nodes, and
// one node sits on 15, so that no two neighbouring rows could stand in for each other.
TEST_F(NodeScreensPlacement, NodeSubnetsNamesTheSubnetOfEachRow)
{
    const int subnets[] = {2, 3, 9, 15, 2};
    ASSERT_EQ(Db_putval(5, ndb_no_nodes), AOK);
    for (int n = 0; n < 5; ++n) ASSERT_EQ(Db_putval(subnets[n], ndb_subnet, n + 1), AOK);
    Go_to_screen(SCN_11_0352);
    Refresh_screen();
    ASSERT_EQ(current_screen_id, SCN_11_0352);
    const int counts[] = {0, 2, 1, 0, 0, 0, 0, 0, 2};
    for (int s = 1; s <= 9; ++s) {
        const std::string row = Row(3 + s);
        EXPECT_EQ(row.substr(2, 17), "Subnet " + std::to_string(s) + ":       " + std::to_string(counts[s - 1]))
            << "row of subnet " << s << ": " << row;
    }
}

}  // namespace

}  // namespace node_screens_placement_test_file
