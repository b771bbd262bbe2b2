// The alarm state of a point read from the active alarm ring: which entries belong to a point by
// their kind (case controller status, generic device, network device, system alarms by type,
// configured alarms), the first entry deciding, acknowledged alarms as 5; and the information
// ring of the notification steps.
#include <gtest/gtest.h>

#include <utility>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "hooks/hook_support.h"
#include "Database/pnum.h"
#include "alarms/point_alarm.h"
#include "kernel/tests/kernel_fixture.h"
#include "network/devices/device_slot.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace point_alarm_test_file {

namespace {

constexpr int CLASS_SYSTEM = 12;

class Point_alarm : public kernel_test::Kernel_fixture {
protected:
    // Ring entry slot (0-based) of type y, active unless told, with its class, indexes and
    // acknowledgement.
    static void Entry(int slot, int y, int cls, int a1, int a2 = 0, int ack = 0, int status = 1)
    {
        const int i = slot + 1;
        ASSERT_EQ(Db_putval(status, alog_status, i), AOK);
        ASSERT_EQ(Db_putval(y, alog_lookup, i), AOK);
        ASSERT_EQ(Db_putval(cls, alog_class, i), AOK);
        ASSERT_EQ(Db_putval(a1, alog_arg1, i), AOK);
        ASSERT_EQ(Db_putval(a2, alog_arg2, i), AOK);
        ASSERT_EQ(Db_putval(ack, alog_acknowledge, i), AOK);
    }
    static void Clear(int slot) { ASSERT_EQ(Db_putval(0, alog_status, slot + 1), AOK); }
    static bp_addr Point(int type, int bpidx, int node = 0, int module = 0, int point = 0)
    {
        bp_addr a{};
        a.type = uint8_t(type);
        a.bpidx = uint8_t(bpidx);
        a.node = uint8_t(node);
        a.module = uint8_t(module);
        a.point = uint8_t(point);
        return a;
    }
    static int State(const bp_addr& p) { return Point_alarm_state(&p); }
};

TEST_F(Point_alarm, EntriesBelongToAPointByTheirKind)
{
    const struct {
        const char* name;
        int type, cls, a1, a2;
        bp_addr yes, no;
    } cases[] = {
        // Rule 1: a status alarm of a case controller (test kind 13) names its board-point index.
        {"case controller status", 2, 0, 7, 0, Point(4, 7), Point(4, 8)},
        // Rule 2: a generic device alarm, without the device lists.
        {"generic device", 206, 26, 5, 3, Point(16, 5), Point(11, 5)},
        // Rule 3: a network device of point types 9, 10, 11 and 13 (no alarm type watches a
        // device of type 7).
        {"network device", 118, 16, 3, 0, Point(9, 3), Point(10, 3)},
        {"QM controller", 129, 19, 4, 0, Point(10, 4), Point(9, 4)},
        {"Brevane controller", 141, 20, 6, 0, Point(11, 6), Point(11, 5)},
        {"JQV controller", 169, 22, 2, 0, Point(13, 2), Point(4, 2)},
        // Rule 4: system alarms, each type with its own form.
        {"71: a sensor by its index", 71, CLASS_SYSTEM, 5, 0, Point(2, 5), Point(0, 5)},
        {"69: type + 1 and point, no sub-board", 69, CLASS_SYSTEM, 3, 6, Point(2, 1, 9, 0, 6), Point(2, 1, 9, 1, 6)},
        {"166: point and sub-board", 166, CLASS_SYSTEM, 4, 2, Point(1, 1, 9, 2, 4), Point(1, 1, 9, 3, 4)},
        {"183: class + 1 and index", 183, CLASS_SYSTEM, 2, 40, Point(1, 40), Point(2, 40)},
        {"184: a whole board", 184, CLASS_SYSTEM, 12, 0, Point(0, 1, 12), Point(0, 1, 12, 0, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Entry(0, c.type, c.cls, c.a1, c.a2);
        EXPECT_EQ(State(c.yes), POINT_ALARM_ACTIVE);
        EXPECT_EQ(State(c.no), POINT_ALARM_NONE);
        ASSERT_EQ(Db_putval(1, alog_acknowledge, 1), AOK);
        EXPECT_EQ(State(c.yes), POINT_ALARM_ACKNOWLEDGED);
        Clear(0);
        EXPECT_EQ(State(c.yes), POINT_ALARM_NONE) << "an inactive entry";
    }
    // Another system type never belongs to a point.
    Entry(0, 66, CLASS_SYSTEM, 5, 0);
    EXPECT_EQ(State(Point(2, 5)), POINT_ALARM_NONE);
}

// Rule 2 with the device lists: node 5 uses description slot 2, whose general list holds the
// device alarms 40 and 600 (above 500: skipped) and whose category lists 1 and 2 hold 43 and
// 42; the node maps device alarm 40 to position 3, 42 to 7, 43 to 9 and 600 to 11. The entry of
// type 206 names the node and the position.
TEST_F(Point_alarm, AGenericDeviceAlarmCountsWhenItIsOnTheChosenList)
{
    device_slot& d = device_slots[1];
    const device_slot saved = d;
    d.loaded = 1;
    d.rlm_alm_count = 2;
    d.rlm_alm_list[0] = 40;
    d.rlm_alm_list[1] = 600;
    d.family.evap.rlm_case_alm_count[0] = 1;
    d.family.evap.rlm_case_alm[0][0] = 43;
    d.family.evap.rlm_case_alm_count[1] = 1;
    d.family.evap.rlm_case_alm[1][0] = 42;
    d.family.evap.rlm_case_alm_count[2] = 0;
    for (const auto& m : {std::pair{3, 40}, {7, 42}, {9, 43}, {11, 600}})
        ASSERT_EQ(Db_putval(m.second, octl_generic_alarm_list, 5, m.first), AOK);
    const struct {
        const char* name;
        int file;        // the node's description slot
        int categories;  // bit 0: the category lists
        int mode, use_lists, position;
        int state;
    } cases[] = {
        {"no lists", 2, 0, -1, 0, 7, POINT_ALARM_ACTIVE},
        {"general list, listed", 2, 0, 0, 1, 3, POINT_ALARM_ACTIVE},
        {"general list, not listed", 2, 0, 0, 1, 7, POINT_ALARM_NONE},
        {"general list, a number above 500", 2, 0, 0, 1, 11, POINT_ALARM_NONE},
        {"category mode 22: list 2", 2, 1, 22, 1, 7, POINT_ALARM_ACTIVE},
        {"category mode 26: list 2", 2, 1, 26, 1, 7, POINT_ALARM_ACTIVE},
        {"category mode 23: list 3, empty", 2, 1, 23, 1, 7, POINT_ALARM_NONE},
        {"category mode 0: list 1", 2, 1, 0, 1, 9, POINT_ALARM_ACTIVE},
        {"mode 22 without the category bit: the general list", 2, 0, 22, 1, 7, POINT_ALARM_NONE},
        {"a node without a description", 0, 0, 0, 0, 7, POINT_ALARM_NONE},
        {"a slot not loaded", 3, 0, 0, 0, 7, POINT_ALARM_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Store_direct(octl_generic_file_idx, c.file, 5));  // no node set-up
        ASSERT_EQ(Db_putval(c.categories, octl_generic_category, 2, 1), AOK);
        Entry(0, 206, 26, 5, c.position);
        const bp_addr p = Point(16, 5);
        EXPECT_EQ(Get_point_alarm_state(&p, c.mode, c.use_lists), c.state);
    }
    // An entry of the node that is not on the list ends the scan: a later listed one is not seen.
    ASSERT_TRUE(Store_direct(octl_generic_file_idx, 2, 5));
    ASSERT_EQ(Db_putval(0, octl_generic_category, 2, 1), AOK);
    Entry(0, 206, 26, 5, 7);
    Entry(1, 206, 26, 5, 3);
    const bp_addr p = Point(16, 5);
    EXPECT_EQ(Get_point_alarm_state(&p, 0, 1), POINT_ALARM_NONE);
    Clear(0);
    EXPECT_EQ(Get_point_alarm_state(&p, 0, 1), POINT_ALARM_ACTIVE);
    d = saved;
}

// Rule 5: a configured alarm names its point in its configuration entry.
TEST_F(Point_alarm, AConfiguredAlarmNamesItsPointInItsEntry)
{
    constexpr int k = 17;
    ASSERT_EQ(Db_putval(2, acfg_node_type, k + 1), AOK);
    ASSERT_EQ(Db_putval(9, acfg_bpindex, k + 1), AOK);
    Entry(3, 1, 0, 1, 1);
    ASSERT_EQ(Db_putval(k, alog_config_index, 4), AOK);
    EXPECT_EQ(State(Point(2, 9)), POINT_ALARM_ACTIVE);
    EXPECT_EQ(State(Point(2, 8)), POINT_ALARM_NONE);
    EXPECT_EQ(State(Point(3, 9)), POINT_ALARM_NONE);
}

// Two active alarms on one point: the entry with the lower ring index decides.
TEST_F(Point_alarm, TheLowerRingEntryDecides)
{
    Entry(4, 2, 0, 7, 0, 1);
    Entry(9, 2, 0, 7, 0, 0);
    EXPECT_EQ(State(Point(4, 7)), POINT_ALARM_ACKNOWLEDGED);
    Clear(4);
    EXPECT_EQ(State(Point(4, 7)), POINT_ALARM_ACTIVE);
}

// The information ring: element 1000 written, then the cursor back to 1; the count stops at 1000.
TEST_F(Point_alarm, InformationRingWrapsAndItsCountStopsAtTheSize)
{
    ASSERT_EQ(Db_putval(1, almi_cursor), AOK);
    ASSERT_EQ(Db_putval(0, almi_count), AOK);
    Almi_log(3);
    EXPECT_EQ(Db_getval(almi_stat, 1), 3);
    EXPECT_EQ(Db_getval(almi_cursor), 2);
    EXPECT_EQ(Db_getval(almi_count), 1);
    ASSERT_EQ(Db_putval(1000, almi_cursor), AOK);
    ASSERT_EQ(Db_putval(999, almi_count), AOK);
    Almi_log(9);
    EXPECT_EQ(Db_getval(almi_stat, 1000), 9);
    EXPECT_EQ(Db_getval(almi_cursor), 1);
    EXPECT_EQ(Db_getval(almi_count), 1000);
    Almi_log(11);
    EXPECT_EQ(Db_getval(almi_stat, 1), 11);
    EXPECT_EQ(Db_getval(almi_cursor), 2);
    EXPECT_EQ(Db_getval(almi_count), 1000);
    // A cursor just outside the ring (a damaged value) starts again at element 1, never writing
    // past either end.
    const struct {
        int cursor, code;
    } damaged[] = {{0, 12}, {1001, 13}};
    for (const auto& d : damaged) {
        ASSERT_EQ(Db_putval(0, almi_stat, 1), AOK);
        ASSERT_EQ(Db_putval(d.cursor, almi_cursor), AOK);
        Almi_log(uint8_t(d.code));
        EXPECT_EQ(Db_getval(almi_stat, 1), d.code) << "cursor " << d.cursor;
        EXPECT_EQ(Db_getval(almi_cursor), 2) << "cursor " << d.cursor;
    }
}

}  // namespace

}  // namespace point_alarm_test_file
