// No-update time-outs: modules, nodes, received points and calculated points go offline exactly
// one second after their time-out, and the calculated points' communication alarm follows their
// status.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

#include "Database/db_access.h"
#include "site/io_timeouts.h"
#include "site/tests/alarm_calls.h"
#include "site/tests/site_fixture.h"
#include "testsupport/io_lists.h"

namespace site_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace io_timeouts_test_file {

namespace {

class Io_timeouts : public Site_fixture {
protected:
    void SetUp() override
    {
        Site_fixture::SetUp();
        Alarm_calls().clear();
    }
    static void Modules(std::initializer_list<std::array<uint8_t, 3>> e) { io_lists::Modules(e); }
    static void Points(std::initializer_list<std::array<uint8_t, 8>> e) { io_lists::Points(e); }
    static void Now(int32_t on_sec) { ASSERT_EQ(Db_putval(on_sec, syst_current_on_sec), AOK); }
};

TEST_F(Io_timeouts, ModulesAndNodesGoOfflineOneSecondAfterTheirTimeout)
{
    Modules({{20, 3, 2}, {0, 9, 0}, {4, 7, 0}, {6, 8, 0}, {25, 9, 0}, {0, 0, 0}, {0, 10, 0}});
    ASSERT_EQ(Db_putval(120, syst_comm_timeout_xjt), AOK);
    ASSERT_EQ(Db_putval(0, syst_comm_timeout_std, 1), AOK);   // node type 1: never
    ASSERT_EQ(Db_putval(120, syst_comm_timeout_std, 5), AOK);
    ASSERT_EQ(Db_putval(30, syst_comm_timeout_std, 7), AOK);
    struct status {
        uint16_t pnum;
        int a, b;
    };
    const status statuses[] = {{dbsy_node_status_xjt, 3, 2}, {dbsy_node_status, 1, 9}, {dbsy_node_status, 5, 7},
                               {dbsy_node_status, 7, 8}, {dbsy_node_status, 1, 10}};
    for (const status& s : statuses) ASSERT_EQ(Db_putval(1, s.pnum, s.a, s.b), AOK);
    ASSERT_EQ(Db_putval(880, dbsy_last_msg_time_xjt, 3, 2), AOK);
    ASSERT_EQ(Db_putval(0, dbsy_last_msg_time, 1, 9), AOK);
    ASSERT_EQ(Db_putval(880, dbsy_last_msg_time, 5, 7), AOK);
    ASSERT_EQ(Db_putval(970, dbsy_last_msg_time, 7, 8), AOK);

    // Heard from exactly t seconds ago: still online.
    Now(1000);
    Io_update_timeouts();
    for (const status& s : statuses) EXPECT_EQ(Db_getval(s.pnum, s.a, s.b), 1) << s.pnum << " " << s.a;
    // While a case-controller download runs, node type 5 keeps its status.
    ASSERT_EQ(Db_putval(1, syst_qrc52x_flash_in_progress), AOK);
    Now(1001);
    Io_update_timeouts();
    EXPECT_EQ(Db_getval(dbsy_node_status_xjt, 3, 2), 0);
    EXPECT_EQ(Db_getval(dbsy_node_status, 1, 9), 1);  // a time-out of 0 never marks offline
    EXPECT_EQ(Db_getval(dbsy_node_status, 5, 7), 1);
    EXPECT_EQ(Db_getval(dbsy_node_status, 7, 8), 0);
    EXPECT_EQ(Db_getval(dbsy_node_status, 1, 10), 1);  // after the end of the list
    ASSERT_EQ(Db_putval(0, syst_qrc52x_flash_in_progress), AOK);
    Io_update_timeouts();
    EXPECT_EQ(Db_getval(dbsy_node_status, 5, 7), 0);
}

TEST_F(Io_timeouts, ReceivedPointsGoOfflineWithTheirCalculatedPoint)
{
    // {type, form, bpidx, received, node, module, calculated point, letter}
    Points({{2, 2, 7, 2, 0, 0, 4, 4},     // received analog point 7 standing for calculated point 4
            {0, 22, 0, 2, 0, 0, 6, 6},    // received calculated point 6 without a board point
            {1, 1, 9, 2, 3, 0, 1, 0},     // received relay 9 on node 3
            {0, 0, 0, 0, 0, 0, 0, 0},
            {0, 22, 0, 2, 0, 0, 8, 8}});  // after the end
    ASSERT_EQ(Db_putval(60, syst_comm_timeout_rcv), AOK);
    for (int p : {4, 6, 8}) ASSERT_EQ(Db_putval(1, dbsy_point_status_cal, p), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_point_status_rcv, 1, 7), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_point_status_rcv, 2, 9), AOK);
    ASSERT_EQ(Db_putval(500, dbsy_last_msg_time_rcv, 1, 7), AOK);
    ASSERT_EQ(Db_putval(500, dbsy_last_msg_time_rcv, 2, 9), AOK);
    ASSERT_EQ(Db_putval(520, dbsy_last_msg_time_cal, 6), AOK);
    Now(560);
    Io_update_timeouts();
    EXPECT_EQ(Db_getval(dbsy_point_status_rcv, 1, 7), 1);
    Now(561);
    Io_update_timeouts();
    EXPECT_EQ(Db_getval(dbsy_point_status_rcv, 1, 7), 0);
    EXPECT_EQ(Db_getval(dbsy_point_status_cal, 4), 0);
    EXPECT_EQ(Db_getval(dbsy_point_status_rcv, 2, 9), 0);
    EXPECT_EQ(Db_getval(dbsy_point_status_cal, 1), 0);  // never set; node 3 does not stand for it
    EXPECT_EQ(Db_getval(dbsy_point_status_cal, 6), 1);
    Now(581);
    Io_update_timeouts();
    EXPECT_EQ(Db_getval(dbsy_point_status_cal, 6), 0);
    EXPECT_EQ(Db_getval(dbsy_point_status_cal, 8), 1);
    EXPECT_TRUE(Alarm_calls().empty());
    // A received time-out of 0 checks nothing.
    ASSERT_EQ(Db_putval(1, dbsy_point_status_rcv, 1, 7), AOK);
    ASSERT_EQ(Db_putval(0, syst_comm_timeout_rcv), AOK);
    Io_update_timeouts();
    EXPECT_EQ(Db_getval(dbsy_point_status_rcv, 1, 7), 1);
}

// A device node is listed with point 0: the list goes on after it.
TEST_F(Io_timeouts, PointsListedAfterADeviceNodeAreChecked)
{
    Points({{4, 4, 1, 0, 7, 0, 0, 0},     // case controller at node 7 (slot 1): no point
            {0, 22, 0, 2, 0, 0, 6, 6}});  // received calculated point 6 without a board point
    ASSERT_EQ(Db_putval(60, syst_comm_timeout_rcv), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_point_status_cal, 6), AOK);
    ASSERT_EQ(Db_putval(500, dbsy_last_msg_time_cal, 6), AOK);
    Now(560);
    Io_update_timeouts();
    EXPECT_EQ(Db_getval(dbsy_point_status_cal, 6), 1);
    Now(561);
    Io_update_timeouts();
    EXPECT_EQ(Db_getval(dbsy_point_status_cal, 6), 0);
}

TEST_F(Io_timeouts, CalculatedPointAlarmFollowsItsStatus)
{
    Points({{2, 22, 0, 0, 0, 0, 5, 5}, {0, 22, 0, 0, 0, 0, 9, 9}});
    ASSERT_EQ(Db_putval(120, syst_comm_timeout_cal), AOK);
    ASSERT_EQ(Db_putval(0, alms_cal_comm_error, 9), AOK);  // point 9's alarm is disabled
    struct alarm_case {
        int status, alarm_state;
        int sent;  // -1 none, else the state sent
    };
    const alarm_case cases[] = {{0, 0, 1}, {3, 0, 1}, {2, 0, 1}, {0, 1, -1}, {1, 1, 0}, {1, 0, -1}};
    Now(1000);
    for (const alarm_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << "/" << c.alarm_state);
        Alarm_calls().clear();
        ASSERT_EQ(Db_putval(c.status, dbsy_point_status_cal, 5), AOK);
        ASSERT_EQ(Db_putval(c.alarm_state, alms_cal_comm_error_stat, 5), AOK);
        ASSERT_EQ(Db_putval(c.status, dbsy_point_status_cal, 9), AOK);
        ASSERT_EQ(Db_putval(880, dbsy_last_msg_time_cal, 5), AOK);
        Io_update_timeouts();
        EXPECT_TRUE(Alarm_calls().empty());  // within the time-out
        ASSERT_EQ(Db_putval(879, dbsy_last_msg_time_cal, 5), AOK);
        ASSERT_EQ(Db_putval(0, dbsy_last_msg_time_cal, 9), AOK);
        Io_update_timeouts();
        if (c.sent < 0) {
            EXPECT_TRUE(Alarm_calls().empty());
        } else {
            ASSERT_EQ(Alarm_calls().size(), 1u);
            EXPECT_EQ(Alarm_calls()[0], (alarm_call{'E', ALARM_CAL_COMM_ERROR, 5, 0, 0, double(c.sent)}));
        }
        EXPECT_EQ(Db_getval(dbsy_point_status_cal, 5), c.status);  // the status itself stays
    }
}

}  // namespace
}  // namespace site_test

}  // namespace io_timeouts_test_file
