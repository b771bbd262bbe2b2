// The alarm configuration edit list: the rows each class lists, the defaults of rows without an
// entry, and the store of edited rows that creates, updates and deletes entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/catalogue/catalogue.h"
#include "Database/engine_types.h"
#include "hooks/global_command_hook.h"
#include "hooks/hook_support.h"
#include "alarms/alarm_config_list.h"
#include "alarms/tests/alarm_text_fixture.h"

using namespace alarm_test;

// The names of this file are its own also where it is compiled in a batch with others.
namespace alarm_config_list_test_file {

namespace {

class AlarmConfigList : public Alarm_text_fixture {
protected:
    void SetUp() override
    {
        Alarm_text_fixture::SetUp();
        cur_dim.index[DIM_RK] = 1;
        cur_dim.index[DIM_AH] = 1;
        Db_putval(1, refr_sctn_grp_index, 1, 1);
    }
    static int Row(uint16_t pnum, int row) { return int(Db_getval(pnum, row + 1)); }
    static std::vector<int> Types()
    {
        std::vector<int> t;
        for (int r = 0; r < Db_getval(list_count); ++r) t.push_back(Row(list_lkup, r));
        return t;
    }
    static void Build(int cls)
    {
        Db_putval(cls, list_class);
        Build_alarm_cfg_list();
    }
};

TEST_F(AlarmConfigList, EachClassListsItsAlarms)
{
    struct row {
        int cls;
        std::vector<int> types;
    } rows[] = {
        {3, {178, 18, 21, 20}},
        {6, {49}},
        {7, {50, 50}},
        {8, {50, 50, 49}},
        {12, {68, 67, 70, 200, 202, 204, 176, 225}},
        {21, {155, 156, 157, 158, 159, 160, 54, 52}},
        {25, {193}},
        {14, {}}, {16, {}}, {17, {}}, {18, {}}, {24, {}}, {26, {}},
    };
    for (const row& r : rows) {
        Build(r.cls);
        EXPECT_EQ(Types(), r.types) << "class " << r.cls;
    }
    // Monitored suction temperature and superheat add their rows.
    Db_putval(1, rfsg_mntr_sctn_temp_enabl, 1);
    Db_putval(1, rfsg_superheat_display, 1);
    Build(3);
    EXPECT_EQ(Types(), (std::vector<int>{178, 18, 21, 20, 23, 22, 187, 188}));
    // The host alarms are listed on the controller at address 0 only.
    this_unit_addr = 0;
    Build(12);
    EXPECT_EQ(Types().front(), 66);
    EXPECT_EQ(Db_getval(list_count), 10);
    // Energy meter phases.
    Build(27);
    ASSERT_EQ(Db_getval(list_count), 18);
    const int phases[] = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
    for (int r = 0; r < 12; ++r) EXPECT_EQ(Row(list_arg2, r), phases[r]) << "row " << r;
}

// The rows of the device, compressor, condenser and HVAC classes, in the order the lists show
// them (worked from the class table): a 52x node's case alarms, a Brevane's and a JQV's own
// alarms; a rack's compressors with the low-discharge stop and the oil pressure monitor on; a
// condenser's twelve fans and two pumps; an air handler with two zone sensors, a desiccant
// wheel and a fan drive.
TEST_F(AlarmConfigList, DeviceEquipmentAndUnitClassesListTheirRows)
{
    Db_putval(1, rfcp_num_of_comp, 1);
    Db_putval(1, rfcp_stop_on_lo_dsch, 1);
    Db_putval(1, rfcp_oil_mntr_enabl, 1);
    Db_putval(0, rfcp_oil_mntr_digi_inp_enabl, 1);
    Db_putval(0, rfcd_enable_zodiriruzoz, 1);
    Db_putval(2, hvac_num_zone_sensors, 1);
    Db_putval(1, hvac_num_humi_sensors, 1);
    Db_putval(1, hvac_num_supp_sensors, 1);
    Db_putval(2, hvdh_type, 1);
    ASSERT_TRUE(Store_direct(hvfn_fan_type, 2, 1));  // a drive, without the hook's set-up of its points
    std::vector<int> condenser = {192, 37, 43, 47, 44, 45};
    condenser.insert(condenser.end(), 12, 42);
    for (int t : {46, 46, 47, 46, 46, 201, 205}) condenser.push_back(t);
    struct row {
        int cls, kind;
        std::vector<int> types;
    } rows[] = {
        {2, 2, {0, 1, 6, 7, 8, 9, 10, 11, 12, 3}},
        {20, 4, {141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153}},
        {22, 5, {167, 168, 169, 170}},
        {4, 0, {37, 33, 32, 35, 34, 25, 165, 30, 29, 28, 85, 31, 36, 24, 26, 27}},
        {5, 0, condenser},
        {11, 0, {56, 55, 56, 55, 57, 60, 62, 63, 64, 65, 51, 185, 186, 54, 53, 52}},
    };
    for (const row& r : rows) {
        Db_putval(r.kind, list_type, 1);
        Db_putval(9, list_bpindex, 1);
        Build(r.cls);
        EXPECT_EQ(Types(), r.types) << "class " << r.cls;
    }
    // The oil pressure switch on a digital input: the digital oil alarm, no pressure alarm.
    Db_putval(2, rfcp_oil_mntr_digi_inp_enabl, 1);
    Build(4);
    EXPECT_EQ(Types(), (std::vector<int>{37, 33, 32, 35, 34, 25, 165, 30, 29, 139, 31, 36, 24, 26, 27}));
}

// The site's inside humidity sensors raise their high humidity alarm by sensor number alone, so
// the row of each on an air handler's list stands at the sensor's index, whichever unit's list
// it is: on unit 3's list, sensor 2 (on point 14) links the entry its setting names at index 2.
TEST_F(AlarmConfigList, HumidityRowsStandAtTheSensorNotTheUnit)
{
    cur_dim.index[DIM_AH] = 3;
    Db_putval(3, list_dim1);
    Db_putval(2, hvac_num_humi_sensors);
    Db_putval(13, glob_inside_humidity, 1);
    Db_putval(14, glob_inside_humidity, 2);
    Db_putval(11, list_class);
    Build_alarm_cfg_list();
    std::vector<std::string> humidity;
    for (int r = 0; r < Db_getval(list_count); ++r)
        if (Row(list_lkup, r) == 57)
            humidity.push_back(std::to_string(Row(list_bpindex, r)) + " " + std::to_string(Row(list_arg1, r)) + "," +
                               std::to_string(Row(list_arg2, r)) + "," + std::to_string(Row(list_arg3, r)));
    EXPECT_EQ(humidity, (std::vector<std::string>{"13 1,0,0", "14 2,0,0"}));
}

// The rows of a case sensor, a subcooler, a rooftop unit and the leak detectors, each with its
// type, point and indexes, worked from the class table on a site where no two numbers agree:
// - case sensor at point 7 of suction group 2, circuit 3, case 4 (another sensor, point 8, on
//   group 1): the low, high and two dual-temperature alarms on point 7, the box door alarm on the
//   door switch (point 9) and, while the circuit watches door positions, the door position alarm
//   on its input (point 11);
// - subcooler 4 on point 13: its low then its high temperature alarm;
// - rooftop unit 3 at address 41: its sensor inputs set to kinds 9 and 3 (the fifth input to 3
//   again) give kind 3's alarms before kind 9's, each once; on/off inputs 2 and 4 give 111 and
//   113; then the unit's four fixed alarms;
// - leak detector 1 of the zone kind (system error on point 15, ppm reading on point 16) watching
//   zones 2 and 5, detector 2 of another kind detecting on point 18.
TEST_F(AlarmConfigList, SensorRooftopAndLeakClassesListTheirRows)
{
    struct alarm_row {
        int type, point, a, b, c;
    };
    const auto rows_of = [](int cls) {
        Db_putval(cls, list_class);
        Build_alarm_cfg_list();
        std::vector<alarm_row> v;
        for (int r = 0; r < Db_getval(list_count); ++r)
            v.push_back({Row(list_lkup, r), Row(list_bpindex, r), Row(list_arg1, r), Row(list_arg2, r),
                         Row(list_arg3, r)});
        return v;
    };
    const auto text = [](const std::vector<alarm_row>& v) {
        std::string s;
        for (const alarm_row& r : v)
            s += "(" + std::to_string(r.type) + " @" + std::to_string(r.point) + " " + std::to_string(r.a) + "," +
                 std::to_string(r.b) + "," + std::to_string(r.c) + ") ";
        return s;
    };

    Db_putval(8, rfct_case_temp, 1, 1, 1);
    Db_putval(7, rfct_case_temp, 2, 3, 4);
    Db_putval(9, rfct_box_door, 2, 3, 4);
    Db_putval(11, rfct_door_position, 2, 3, 4);
    Db_putval(1, rfct_monitor_door_position, 2, 3);
    Db_putval(0, list_type, 1);
    Db_putval(7, list_bpindex, 1);
    std::vector<alarm_row> sensor = {{39, 7, 2, 3, 4}, {38, 7, 2, 3, 4}, {127, 7, 2, 3, 4},
                                     {128, 7, 2, 3, 4}, {140, 9, 2, 3, 4}, {154, 11, 2, 3, 4}};
    EXPECT_EQ(text(rows_of(0)), text(sensor)) << "case sensor, door positions watched";
    Db_putval(0, rfct_monitor_door_position, 2, 3);
    Db_putval(0, list_type, 1);
    Db_putval(7, list_bpindex, 1);
    sensor.pop_back();
    EXPECT_EQ(text(rows_of(0)), text(sensor)) << "case sensor, door positions not watched";
    Db_putval(0, list_type, 1);
    Db_putval(0, list_bpindex, 1);
    EXPECT_TRUE(rows_of(0).empty()) << "no sensor chosen";

    Db_putval(13, rfsc_temp, 4);
    Db_putval(1, list_type, 1);
    Db_putval(13, list_bpindex, 1);
    EXPECT_EQ(text(rows_of(1)), text({{41, 13, 4, 0, 0}, {40, 13, 4, 0, 0}})) << "subcooler";

    cur_dim.index[DIM_AH] = 3;
    Db_putval(41, rtc_addr, 3);
    Db_putval(9, rtc_si_config, 3, 1);
    Db_putval(3, rtc_si_config, 3, 2);
    Db_putval(3, rtc_si_config, 3, 5);
    Db_putval(1, rtc_oi_config, 3, 2);
    Db_putval(2, rtc_oi_config, 3, 4);
    std::vector<alarm_row> rooftop;
    for (int t : {89, 97, 105, 126, 164, 111, 113, 116, 117, 162, 163}) rooftop.push_back({t, 41, 3, 0, 0});
    EXPECT_EQ(text(rows_of(15)), text(rooftop)) << "rooftop unit";

    Db_putval(2, glob_leak_number_of_detectors);
    Db_putval(1, glob_leak_type, 1);
    Db_putval(15, glob_leak_sys_error, 1);
    Db_putval(16, glob_leak_yoko_ppm, 1);
    Db_putval(1, glob_leak_monitor_zone, 1, 2);
    Db_putval(1, glob_leak_monitor_zone, 1, 5);
    Db_putval(2, glob_leak_type, 2);
    Db_putval(18, glob_leak_detect, 2);
    EXPECT_EQ(text(rows_of(23)),
              text({{181, 15, 1, 0, 0}, {182, 16, 1, 2, 0}, {182, 16, 1, 5, 0}, {179, 18, 2, 0, 0}, {180, 18, 2, 0, 0}}))
        << "leak detectors";
}

// A single point's three slots by the kind the menu chose (list_nodetype of row 1): an on/off
// input 82, a relay output 79, a sensor input 73, a variable output 75; a device node its first
// list 77 and its second list 189; a kind without alarm slots (7) none. Every row carries the
// chosen kind and its type's level.
TEST_F(AlarmConfigList, APointsThreeSlotsFollowTheChosenKind)
{
    struct row {
        int kind;
        std::vector<int> types;
        int level;
    } rows[] = {{0, {82, 82, 82}, 9}, {1, {79, 79, 79}, 6}, {2, {73, 73, 73}, 0}, {3, {75, 75, 75}, 2},
                {4, {77, 77, 77, 189, 189, 189}, 4}, {7, {}, 0}};
    for (const row& r : rows) {
        Db_putval(r.kind, list_nodetype, 1);
        Db_putval(7, list_bpindex, 1);
        Db_putval(13, list_class);
        Build_alarm_cfg_list();
        EXPECT_EQ(Types(), r.types) << "kind " << r.kind;
        for (int i = 0; i < int(r.types.size()); ++i) {
            EXPECT_EQ(Row(list_bpindex, i), 7);
            EXPECT_EQ(Row(list_arg2, i), i % 3 + 1);
            EXPECT_EQ(Row(list_nodetype, i), r.kind) << "kind " << r.kind << " row " << i;
            EXPECT_EQ(Row(list_level, i), i < 3 ? r.level : 0) << "kind " << r.kind << " row " << i;
        }
    }
}

// With no point chosen (board point 0) no kind lists a slot, and a slot row of the class kept
// from another point stores nothing for point 0: no entry is taken or linked.
TEST_F(AlarmConfigList, NoPointListsAndStoresNoSlot)
{
    for (int kind : {0, 1, 2, 3, 4}) {
        Db_putval(kind, list_nodetype, 1);
        Db_putval(0, list_bpindex, 1);
        Db_putval(13, list_class);
        Build_alarm_cfg_list();
        EXPECT_EQ(Db_getval(list_count), 0) << "kind " << kind;
    }
    Db_putval(2, list_nodetype, 1);
    Db_putval(7, list_bpindex, 1);
    Build_alarm_cfg_list();
    ASSERT_EQ(Db_getval(list_count), 3);
    Db_putval(ALARM_ACTION_LOG_ONLY, list_enable, 1);
    Log_clear();
    EXPECT_EQ(Apply_alarm_cfg_entry(0, 0, 0), 0);
    for (int k = 1; k <= ACFG_ENTRY_COUNT; ++k) ASSERT_EQ(Db_getval(acfg_enable, k), ALARM_ACTION_FREE) << k;
    EXPECT_EQ(Row(list_cfgidx, 0), 0xFFFF);
    // The same row for its point is stored and linked from the point's first slot.
    EXPECT_EQ(Apply_alarm_cfg_entry(0, 7, 0), 1);
    uint16_t link = 0;
    Alarm_setting_get(73, 7, 1, 0, &link);
    EXPECT_EQ(link, Row(list_cfgidx, 0));
    EXPECT_EQ(Db_getval(acfg_bpindex, link + 1), 7);
}

TEST_F(AlarmConfigList, NewRowsTakeTheirDefaults)
{
    Build(3);
    struct row {
        int r, setpoint, unit, count;
    } rows[] = {{0, 0, 1, 0}, {1, 500, 1, 15}, {2, 500, 1, 15}};
    for (const row& x : rows) {
        EXPECT_EQ(Row(list_enable, x.r), 0);
        EXPECT_EQ(Row(list_cfgidx, x.r), 0xFFFF);
        EXPECT_EQ(Tenths(list_setpoint, x.r + 1), x.setpoint) << "row " << x.r;
        EXPECT_EQ(Row(list_time_unit, x.r), x.unit);
        EXPECT_EQ(Row(list_time_count, x.r), x.count);
        EXPECT_EQ(Row(list_cycles, x.r), 3);
        EXPECT_EQ(Row(list_sched_days, x.r), 127);
        EXPECT_EQ(Row(list_rack, x.r), 1);
    }
    EXPECT_EQ(Row(list_level, 2), alarm_types[21].test_kind);
    EXPECT_EQ(Row(list_nodetype, 2), alarm_types[21].point_type);
    // Rooftop rows take the rooftop defaults: the CO2 level 1500 ppm within 60 minutes.
    Alarm_list_defaults(126, 5);
    EXPECT_EQ(Tenths(list_setpoint, 6), 1500);
    EXPECT_EQ(Row(list_time_count, 5), 60);
}

// A new row of a type without a unit of its own starts from the type's set point and delay: a
// discharge leg 5.0 within 60 minutes, an oil failure and a low discharge stop 0 and 0, a leak
// warning 100.0 within 15, a leak alarm 300.0 within 10, any other 50.0 within 15.
TEST_F(AlarmConfigList, NewRowDefaultsByType)
{
    struct row {
        int type, setpoint, count;
    } rows[] = {{138, 50, 60}, {139, 0, 0}, {165, 0, 0}, {178, 0, 0},
                {179, 1000, 15}, {180, 3000, 10}, {21, 500, 15}, {73, 500, 15}};
    for (const row& r : rows) {
        Alarm_list_defaults(r.type, 7);
        EXPECT_EQ(Tenths(list_setpoint, 8), r.setpoint) << "type " << r.type;
        EXPECT_EQ(Row(list_time_count, 7), r.count) << "type " << r.type;
        EXPECT_EQ(Row(list_time_unit, 7), 1) << "type " << r.type;
    }
}

// Outside the rooftop units, every new row counts its delay in minutes, whatever unit a row of an
// earlier list left behind (2: hours, as a rooftop run-hours row leaves it).
TEST_F(AlarmConfigList, NewRowsOutsideRooftopsCountTheirDelayInMinutes)
{
    for (int type = 0; type < ALARM_TYPE_COUNT; ++type) {
        if (alarm_types[type].point_type == 5) continue;
        Db_putval(2, list_time_unit, 8);
        Alarm_list_defaults(type, 7);
        EXPECT_EQ(Row(list_time_unit, 7), 1) << "type " << type;
    }
}

// A new rooftop row's set point is a Fahrenheit figure shown in the user's unit: a temperature
// as a temperature, a difference as a difference, a humidity as a dew point when the unit
// dehumidifies by dew point. Worked in Celsius: 80.0 F = 26.7 C, a 15.0 F span = 8.3 C, 35.0 F =
// 1.7 C; the span once came out as -9.4 C.
TEST_F(AlarmConfigList, RooftopDefaultsShowInTheUsersUnit)
{
    ASSERT_EQ(Db_putval(UNIT_DEGC, syst_mmiunits_temp), AOK);
    Db_putval(1, list_arg1, 1);
    Db_putval(0, hvdh_cntl_mthd, 1);
    struct row {
        int type, setpoint, unit, count;
    } rows[] = {
        {97, 267, 1, 15},   // high space temperature 80.0 F
        {114, 83, 1, 15},   // supply-return span 15.0 F
        {102, 350, 1, 15},  // low humidity 35.0 %
        {89, 0, 1, 1},      // a temperature with no limit of its own, alarm after one second
        {117, 0, 1, 0},
        {126, 1500, 1, 60}, // CO2 1500 ppm
        {162, 0, 2, 3000},  // run hours, counted in minutes
    };
    for (const row& x : rows) {
        Alarm_list_defaults(x.type, 0);
        EXPECT_EQ(Tenths(list_setpoint, 1), x.setpoint) << "type " << x.type;
        EXPECT_EQ(Row(list_time_unit, 0), x.unit) << "type " << x.type;
        EXPECT_EQ(Row(list_time_count, 0), x.count) << "type " << x.type;
    }
    Db_putval(1, hvdh_cntl_mthd, 1);  // by dew point: the humidity figure is a temperature
    Alarm_list_defaults(102, 0);
    EXPECT_EQ(Tenths(list_setpoint, 1), 17);
    ASSERT_EQ(Db_putval(UNIT_DEGF, syst_mmiunits_temp), AOK);
}

// A cooling tower's new rows start from the tower's own limits and delay.
TEST_F(AlarmConfigList, CoolingTowerRowsStartFromTheTowersLimits)
{
    Db_putfval(95.5f, hvac_ct_high_alarm, 1);
    Db_putfval(40.0f, hvac_ct_low_alarm, 1);
    Db_putval(7, hvac_ct_alarm_delay, 1);
    Db_putval(2, list_time_unit, 1);  // hours, left by an earlier list
    Build(21);
    ASSERT_EQ(Row(list_lkup, 0), 155);
    EXPECT_EQ(Tenths(list_setpoint, 1), 955);
    EXPECT_EQ(Tenths(list_setpoint, 2), 400);
    EXPECT_EQ(Row(list_time_count, 0), 7);
    EXPECT_EQ(Row(list_time_count, 1), 7);
    EXPECT_EQ(Row(list_time_unit, 0), 1);  // minutes
}

TEST_F(AlarmConfigList, StoreCreatesUpdatesAndDeletes)
{
    Build(3);
    const int row = 2;  // low suction pressure of group 1
    Db_putval(ALARM_ACTION_NORMAL, list_enable, row + 1);
    Alarm_tenths_put(list_setpoint, row + 1, 150);
    Db_putval(5, list_time_count, row + 1);
    ASSERT_EQ(Apply_alarm_cfg_entry(row, 0, 0), 1);
    const int k = Row(list_cfgidx, row);
    ASSERT_TRUE(Acfg_index_valid(k));
    uint16_t link = 0;
    Alarm_setting_get(21, 1, 0, 0, &link);
    EXPECT_EQ(link, k);
    EXPECT_EQ(Db_getval(acfg_enable, k + 1), ALARM_ACTION_NORMAL);
    EXPECT_EQ(Db_getval(acfg_lookup, k + 1), 21);
    EXPECT_EQ(Tenths(acfg_setpoint, k + 1), 150);
    EXPECT_EQ(Db_getval(acfg_time_count, k + 1), 5);
    EXPECT_EQ(Db_getval(acfg_rack, k + 1), 1);
    EXPECT_EQ(Db_getval(acfg_cursor), k + 1);

    // Built again, the row shows the entry; an edit updates the same entry.
    Build(3);
    EXPECT_EQ(Row(list_cfgidx, row), k);
    EXPECT_EQ(Row(list_enable, row), ALARM_ACTION_NORMAL);
    EXPECT_EQ(Tenths(list_setpoint, row + 1), 150);
    Alarm_tenths_put(list_setpoint, row + 1, 120);
    ASSERT_EQ(Apply_alarm_cfg_entry(row, 0, 0), 1);
    EXPECT_EQ(Tenths(acfg_setpoint, k + 1), 120);
    Build(3);
    EXPECT_EQ(Row(list_cfgidx, row), k) << "no second entry";
    EXPECT_EQ(Row(list_cfgidx, row + 1), 0xFFFF) << "the high limit has none";

    // Delete: the entry is freed and unlinked, and the ring is cleared.
    Put_ring(0, {72, 12, ALOG_NO_CONFIG, 1});
    Db_putval(ALARM_ACTION_DELETE, list_enable, row + 1);
    ASSERT_EQ(Apply_alarm_cfg_entry(row, 0, 0), 1);
    EXPECT_EQ(Db_getval(acfg_enable, k + 1), ALARM_ACTION_FREE);
    Alarm_setting_get(21, 1, 0, 0, &link);
    EXPECT_EQ(link, 0xFFFF);
    EXPECT_EQ(Db_getval(alog_count), 0);
}

TEST_F(AlarmConfigList, DeleteWithoutEntryAndFullTable)
{
    Build(3);
    Db_putval(ALARM_ACTION_DELETE, list_enable, 2 + 1);
    EXPECT_EQ(Apply_alarm_cfg_entry(2, 0, 0), 1);
    EXPECT_EQ(Row(list_cfgidx, 2), 0xFFFF) << "nothing stored";
    // All 500 entries in use: a new alarm cannot be stored.
    for (int k = 1; k <= ACFG_ENTRY_COUNT; ++k) {
        Db_putval(2, acfg_enable, k);
        Db_putval(72, acfg_lookup, k);
    }
    Db_putval(ALARM_ACTION_NORMAL, list_enable, 2 + 1);
    Log_clear();
    EXPECT_EQ(Apply_alarm_cfg_entry(2, 0, 0), 0);
    EXPECT_EQ(Apply_alarm_cfg_entry(50, 0, 0), 0) << "a row beyond the list";
}

TEST_F(AlarmConfigList, StatusRowsStoreTheirAction)
{
    Build(12);
    const int row = 1;  // modem failure
    ASSERT_EQ(Row(list_lkup, row), 67);
    Alarm_status_put(67, 1, 1, 1, ALARM_STATUS_ACTIVE);
    Db_putval(ALARM_ACTION_CRITICAL, list_enable, row + 1);
    ASSERT_EQ(Apply_alarm_cfg_entry(row, 0, 0), 1);
    uint16_t action = 0;
    Alarm_setting_get(67, 1, 1, 1, &action);
    EXPECT_EQ(action, ALARM_ACTION_CRITICAL);
    uint8_t status = 9;
    Alarm_status_get(67, 1, 1, 1, &status);
    EXPECT_EQ(status, 0) << "switched on from disabled: the state starts afresh";
    Build(12);
    EXPECT_EQ(Row(list_enable, row), ALARM_ACTION_CRITICAL);
    // The delete action disables a status type.
    Db_putval(ALARM_ACTION_DELETE, list_enable, row + 1);
    ASSERT_EQ(Apply_alarm_cfg_entry(row, 0, 0), 1);
    Alarm_setting_get(67, 1, 1, 1, &action);
    EXPECT_EQ(action, 0);
}

}  // namespace

}  // namespace alarm_config_list_test_file
