// The store of alarm configuration rows, class by class: every configured row stored, the list
// built again, stored again, and (for the miscellaneous points) its level and so its type
// changed. After each step every entry in use is linked from its own setting element, and
// there is one entry per configured row. The sites keep board points, nodes and entries apart:
// three entries of other alarms come first, the points and nodes are numbers no index shares.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Database/catalogue/catalogue.h"
#include "Database/engine_types.h"
#include "alarms/alarm_config_list.h"
#include "alarms/tests/alarm_text_fixture.h"

using namespace alarm_test;

// The names of this file are its own also where it is compiled in a batch with others.
namespace alarm_config_store_test_file {

namespace {

constexpr int FOREIGN_ENTRIES = 3;

class AlarmConfigStore : public Alarm_text_fixture {
protected:
    void SetUp() override
    {
        Alarm_text_fixture::SetUp();
        // Entries 0..2: high zone temperature alarms of air handlers 5..7, linked.
        for (int k = 0; k < FOREIGN_ENTRIES; ++k) {
            Configure_entry(k, Entry_setup{56, 700, 0, 1, 15}, uint8_t(5 + k), 1);
            Db_putval(alarm_types[56].point_type, acfg_node_type, k + 1);
            Alarm_setting_put(56, uint8_t(5 + k), 1, 0, uint16_t(k));
        }
    }

    static int Row(uint16_t pnum, int row) { return int(Db_getval(pnum, row + 1)); }

    static bool Configured_row(int row)
    {
        const int type = Row(list_lkup, row);
        return Db_getval(list_class) != 12 && alarm_types[type].status_pnum == 0 && alarm_types[type].test_kind != 13;
    }

    static void Build(int cls)
    {
        Db_putval(cls, list_class);
        Build_alarm_cfg_list();
    }

    // The alarm a row stands for: its setting element. A list may show one alarm twice (the
    // rack list shows the discharge pressure alarm with the compressors and the condenser).
    static std::string Alarm_of_row(int r)
    {
        const int type = Row(list_lkup, r);
        const bool point_first = type == 0 || type == 1 || (type >= 141 && type <= 144) || (type >= 167 && type <= 170);
        return std::to_string(alarm_types[type].setting_pnum) + "/" +
               std::to_string(point_first ? Row(list_bpindex, r) : Row(list_arg1, r)) + "/" +
               std::to_string(Row(list_arg2, r)) + "/" + std::to_string(Row(list_arg3, r));
    }

    // Stores every configured row with the action given (and a delay of its own); the number of
    // alarms stored.
    static int Store_all(int action, int delay)
    {
        std::set<std::string> alarms;
        for (int r = 0; r < Db_getval(list_count); ++r) {
            if (!Configured_row(r)) continue;
            Db_putval(action, list_enable, r + 1);
            Db_putval(delay + r, list_time_count, r + 1);
            EXPECT_EQ(Apply_alarm_cfg_entry(r, Row(list_bpindex, r), 0), 1) << "row " << r;
            alarms.insert(Alarm_of_row(r));
        }
        return int(alarms.size());
    }

    // Entries in use; each must be linked from its own type's setting at its own indexes.
    static int Linked_entries(const std::string& what)
    {
        int n = 0;
        for (int k = 0; k < ACFG_ENTRY_COUNT; ++k) {
            const int enable = Db_getval(acfg_enable, k + 1), type = Db_getval(acfg_lookup, k + 1);
            if (enable == ALARM_ACTION_FREE) continue;
            if (enable == 0 && type == 0 && Db_getval(acfg_node_type, k + 1) == 0) continue;  // never written
            ++n;
            uint16_t link = 0;
            Alarm_setting_get(type, uint8_t(Db_getval(acfg_arg1, k + 1)), uint8_t(Db_getval(acfg_arg2, k + 1)),
                              uint8_t(Db_getval(acfg_arg3, k + 1)), &link);
            EXPECT_EQ(link, k) << what << ": entry " << k << " (type " << type << ") is linked from nowhere";
        }
        return n;
    }

    // Every configured row of the list shows an entry of its own with the action given.
    static void Rows_show_entries(const std::string& what, int action)
    {
        std::map<int, std::string> seen;
        for (int r = 0; r < Db_getval(list_count); ++r) {
            if (!Configured_row(r)) continue;
            const int k = Row(list_cfgidx, r);
            EXPECT_TRUE(Acfg_index_valid(k)) << what << ": row " << r << " shows no entry";
            EXPECT_EQ(Row(list_enable, r), action) << what << ": row " << r;
            const auto [at, added] = seen.emplace(k, Alarm_of_row(r));
            EXPECT_EQ(at->second, Alarm_of_row(r)) << what << ": two alarms share entry " << k;
        }
    }
};

struct store_case {
    const char* name;
    int cls;
    std::function<void()> site;
};

// Node n is a device of the kind whose address parameter is pnum, on suction group 2, circuit 3.
void Node(int n, uint16_t pnum)
{
    Db_putval(pnum, boot_octl_pnum, BPINDEX, n);
    Db_putval(2, boot_octl_dim1, BPINDEX, n);
    Db_putval(3, boot_octl_dim2, BPINDEX, n);
}

void One_device(int kind, int point)
{
    Db_putval(kind, list_type, 1);
    Db_putval(point, list_bpindex, 1);
}

void One_point(int kind, int point)
{
    Db_putval(kind, list_nodetype, 1);
    Db_putval(point, list_bpindex, 1);
}

const store_case store_cases[] = {
    {"case sensor", 0, [] {
         Db_putval(7, rfct_case_temp, 2, 3, 4);
         Db_putval(9, rfct_box_door, 2, 3, 4);
         Db_putval(1, rfct_monitor_door_position, 2, 3);
         Db_putval(11, rfct_door_position, 2, 3, 4);
         One_device(0, 7);
     }},
    {"subcooler", 1, [] {
         Db_putval(13, rfsc_temp, 4);
         One_device(1, 13);
     }},
    {"case sensor from an evaporator screen", 9, [] {
         Db_putval(7, rfct_case_temp, 2, 3, 4);
         Db_putval(9, rfct_box_door, 2, 3, 4);
         One_device(0, 7);
     }},
    {"subcooler from an evaporator screen", 9, [] {
         Db_putval(13, rfsc_temp, 4);
         One_device(1, 13);
     }},
    {"52x node", 2, [] {
         Node(23, rf52_addr);
         Db_putval(1, rfct_monitor_door_position, 2, 3);
         One_device(2, 23);
     }},
    {"DM node", 20, [] { Node(31, rfdm_addr); One_device(4, 31); }},
    {"DC node", 22, [] { Node(37, rfdc_addr); One_device(5, 37); }},
    {"rack equipment", 10, [] {
         cur_dim.index[DIM_RK] = 2;
         Db_putval(4, refr_sctn_grp_index, 2, 1);
         Db_putval(2, rfcp_num_of_comp, 4);
         Db_putval(1, rfsg_mntr_sctn_temp_enabl, 4);
         Db_putval(1, rfsg_superheat_display, 4);
         Db_putval(1, rfcp_stop_on_lo_dsch, 4);
     }},
    {"receiver and reclaim", 8, [] { cur_dim.index[DIM_RK] = 2; }},
    {"air handler", 11, [] {
         cur_dim.index[DIM_AH] = 2;
         Db_putval(2, hvac_num_zone_sensors, 2);
         Db_putval(1, hvac_num_supp_sensors, 2);
     }},
    {"rooftop unit", 15, [] {
         cur_dim.index[DIM_AH] = 3;
         Db_putval(3, list_dim1);
         Db_putval(41, rtc_addr, 3);
         Db_putval(3, rtc_si_config, 3, 1);
         Db_putval(9, rtc_si_config, 3, 2);
         Db_putval(1, rtc_oi_config, 3, 2);
     }},
    {"cooling tower", 21, [] {
         cur_dim.index[DIM_AH] = 2;
         Db_putval(43, hvac_ct_addr, 2);
     }},
    {"leak detectors", 23, [] {
         Db_putval(2, glob_leak_number_of_detectors);
         Db_putval(1, glob_leak_type, 1);
         Db_putval(1, glob_leak_monitor_zone, 1, 2);
         Db_putval(1, glob_leak_monitor_zone, 1, 5);
         Db_putval(2, glob_leak_type, 2);
     }},
    {"energy meter", 27, [] {
         cur_dim.index[DIM_EM] = 2;
         Db_putval(47, emon_addr, 2);
     }},
    {"misc on/off input", 13, [] { One_point(0, 17); }},
    {"misc relay output", 13, [] { One_point(1, 19); }},
    {"misc sensor input", 13, [] { One_point(2, 21); }},
    {"misc variable output", 13, [] { One_point(3, 27); }},
    {"misc case controller", 13, [] { One_point(4, 29); }},
};

TEST_F(AlarmConfigStore, EveryClassKeepsOneLinkedEntryPerAlarm)
{
    for (const store_case& c : store_cases) {
        SCOPED_TRACE(c.name);
        c.site();
        Build(c.cls);
        const int rows = Store_all(ALARM_ACTION_NORMAL, 20);
        ASSERT_GT(rows, 0);
        EXPECT_EQ(Linked_entries("stored"), FOREIGN_ENTRIES + rows);

        Build(c.cls);
        Rows_show_entries("rebuilt", ALARM_ACTION_NORMAL);
        EXPECT_EQ(Store_all(ALARM_ACTION_LOG_ONLY, 40), rows);
        EXPECT_EQ(Linked_entries("stored again"), FOREIGN_ENTRIES + rows);
        Build(c.cls);
        Rows_show_entries("rebuilt again", ALARM_ACTION_LOG_ONLY);

        // Deleted, every entry of the class is free again and the other alarms keep theirs.
        Store_all(ALARM_ACTION_DELETE, 0);
        EXPECT_EQ(Linked_entries("deleted"), FOREIGN_ENTRIES);
        Build(c.cls);
        for (int r = 0; r < Db_getval(list_count); ++r) {
            if (!Configured_row(r)) continue;
            EXPECT_EQ(Row(list_cfgidx, r), 0xFFFF) << "row " << r;
        }
    }
}

// A miscellaneous point's alarm changes its level, and so its type, on its slot: the slot's entry
// takes the new type and level, no second entry is taken. Levels by kind: an on/off input On (82),
// Off (83), count (84); a relay output 79, 80, 81; a sensor input 73..76; a variable output 75,
// 76; a case controller 77, 78 on its first list and 189, 190 on its second.
TEST_F(AlarmConfigStore, AMiscAlarmsLevelChangeKeepsItsEntry)
{
    struct level_case {
        int kind, point;
        std::vector<int> types;  // by level, the first list
    } cases[] = {{0, 17, {82, 83, 84}}, {1, 19, {79, 80, 81}}, {2, 21, {73, 74, 75, 76}}, {3, 27, {75, 76}},
                 {4, 29, {77, 78}}};
    for (const level_case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        One_point(c.kind, c.point);
        Build(13);
        const int rows = Store_all(ALARM_ACTION_NORMAL, 10);
        for (size_t level = 1; level < c.types.size(); ++level) {
            for (int r = 0; r < Db_getval(list_count); ++r) {
                const bool second = r >= 3;
                const int type = second ? 189 + int(level % 2) : c.types[level];
                Db_putval(type, list_lkup, r + 1);
                Db_putval(second ? int(level % 2) : type - 73, list_level, r + 1);
                ASSERT_EQ(Apply_alarm_cfg_entry(r, c.point, 0), 1);
            }
            EXPECT_EQ(Linked_entries("level " + std::to_string(level)), FOREIGN_ENTRIES + rows);
            Build(13);
            Rows_show_entries("rebuilt", ALARM_ACTION_NORMAL);
            for (int r = 0; r < Db_getval(list_count); ++r) {
                const int k = Row(list_cfgidx, r);
                const int type = r >= 3 ? 189 + int(level % 2) : c.types[level];
                EXPECT_EQ(Row(list_lkup, r), type) << "row " << r;
                EXPECT_EQ(Db_getval(acfg_lookup, k + 1), type) << "row " << r;
                EXPECT_EQ(Db_getval(acfg_level, k + 1), r >= 3 ? type - 189 : type - 73) << "row " << r;
                EXPECT_EQ(Db_getval(acfg_node_type, k + 1), c.kind) << "row " << r;
                EXPECT_EQ(Db_getval(acfg_bpindex, k + 1), c.point) << "row " << r;
            }
        }
        Store_all(ALARM_ACTION_DELETE, 0);
        ASSERT_EQ(Linked_entries("deleted"), FOREIGN_ENTRIES);
    }
}

// A row whose new type is linked from another setting element frees its former entry before
// the new one is linked: a subcooler's low temperature row made the high one.
TEST_F(AlarmConfigStore, ATypeOfAnotherSettingFreesTheFormerEntry)
{
    Db_putval(13, rfsc_temp, 4);
    One_device(1, 13);
    Build(1);
    ASSERT_EQ(Row(list_lkup, 0), 41);
    Db_putval(ALARM_ACTION_NORMAL, list_enable, 1);
    ASSERT_EQ(Apply_alarm_cfg_entry(0, 13, 0), 1);
    const int former = Row(list_cfgidx, 0);
    uint16_t link = 0;
    Alarm_setting_get(41, 4, 0, 0, &link);
    ASSERT_EQ(link, former);
    Alarm_setting_get(40, 4, 0, 0, &link);
    ASSERT_NE(link, former);
    ASSERT_EQ(Row(list_arg1, 0), 4);
    Db_putval(40, list_lkup, 1);
    ASSERT_EQ(Apply_alarm_cfg_entry(0, 13, 0), 1);
    Alarm_setting_get(41, 4, 0, 0, &link);
    EXPECT_EQ(link, 0xFFFF) << "the low temperature alarm no longer links an entry";
    Alarm_setting_get(40, 4, 0, 0, &link);
    EXPECT_EQ(link, Row(list_cfgidx, 0));
    EXPECT_EQ(Linked_entries("changed"), FOREIGN_ENTRIES + 1) << "the freed entry is taken again";
}

}  // namespace

namespace {

// A miscellaneous point's alarm count follows its highest configured slot, so that the site check
// evaluates each one: a sensor input at board point 21 with its second slot stored counts 2, a
// case controller's defrost list counts apart from its case list.
TEST_F(AlarmConfigStore, APointsAlarmCountFollowsItsConfiguredSlots)
{
    One_point(2, 21);
    Build(13);
    Db_putval(ALARM_ACTION_NORMAL, list_enable, 2);
    ASSERT_EQ(Apply_alarm_cfg_entry(1, 21, 0), 1);
    EXPECT_EQ(Db_getval(anlg_alarm_count, BPINDEX, 21), 2);
    Db_putval(ALARM_ACTION_NORMAL, list_enable, 1);
    ASSERT_EQ(Apply_alarm_cfg_entry(0, 21, 0), 1);
    EXPECT_EQ(Db_getval(anlg_alarm_count, BPINDEX, 21), 2);
    Db_putval(ALARM_ACTION_DELETE, list_enable, 2);
    ASSERT_EQ(Apply_alarm_cfg_entry(1, 21, 0), 1);
    EXPECT_EQ(Db_getval(anlg_alarm_count, BPINDEX, 21), 1);

    One_point(4, 29);
    Build(13);
    Db_putval(ALARM_ACTION_NORMAL, list_enable, 6);
    ASSERT_EQ(Apply_alarm_cfg_entry(5, 29, 0), 1);
    EXPECT_EQ(Db_getval(octl_alarm_count2, BPINDEX, 29), 3);
    EXPECT_EQ(Db_getval(octl_alarm_count, BPINDEX, 29), 0);
}

}  // namespace

}  // namespace alarm_config_store_test_file
