// The conditions of suction groups, compressors, circuits and their case controllers (52x,
// JQV, Brevane): each against a database with nothing configured and against a configuration
// worked out by hand; then the capacity-step lines and their page link, the alarm suspension
// of the rack screens, the site-wide search for case lights and the expansion-valve search.
#include <gtest/gtest.h>

#include <vector>

#include "Database/board_points.h"
#include "Mmi/tests/cond_fixture.h"
#include "ids/screens.h"
#include "network/devices/device_slot.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace cond_circuit_units_test_file {

namespace {

using namespace cond_test;

#define M(f) #f, f

constexpr int32_t YOKOGAWA = 1;  // glob_leak_type of a Yokogawa detector

void Leak_detector() { cur_dim.index[DIM_LEAK] = 1; }
// Circuit 2 of the current suction group (of two) with the given kind.
void Second_circuit(int32_t type)
{
    Put(rfct_num_of_circuits, 2);
    Put_at(rfct_type, type, 1, 2);
}

const cond_row unit_rows[] = {
    // suction groups and compressors
    {M(Is_Neutral_Zone_Enabled), [] { Put(rfsg_use_neutral_zone, 1); }, 1, 0},
    {M(Is_Neutral_Zone_not_Enabled), [] { Put(rfsg_use_neutral_zone, 1); }, 0, 1},
    // an inverter overrides the neutral zone
    {M(Is_Neutral_Zone_not_Enabled), [] { cur_dim.index[DIM_CP] = 1; Put(rfsg_use_neutral_zone, 1); Put(rfcp_inv_cntl_type, 1); }, 1, 1},
    {M(Is_not_Neutral_Zone_and_unloaders), [] { Put(rfcp_num_of_comp, 1); Put_at(rfcp_num_of_unld, 2, 1, 1); }, 1, 0},
    {M(Is_not_Neutral_Zone_and_unloaders),
     [] { Put(rfsg_use_neutral_zone, 1); Put(rfcp_num_of_comp, 1); Put_at(rfcp_num_of_unld, 2, 1, 1); }, 0, 0},
    {M(Is_not_Neutral_Zone_and_inverter), [] { cur_dim.index[DIM_CP] = 1; Put(rfcp_inv_cntl_type, 1); }, 1, 0},
    {M(Is_Back_Door_and_Neutral_Zone), [] { back_door_open = 1; Put(rfsg_use_neutral_zone, 1); }, 1, 0},
    // a group whose compressor runs on an inverter has no neutral-zone service lines
    {M(Is_Back_Door_and_Neutral_Zone),
     [] {
         back_door_open = 1;
         Put(rfsg_use_neutral_zone, 1);
         Put(rfcp_num_of_comp, 1);
         Put_at(rfcp_inv_cntl_type, 1, 1, 1);
     },
     0, 0},
    {M(Is_Back_Door_not_Neutral_Zone), [] { back_door_open = 1; }, 1, 0},
    {M(Close_EEV_valves), [] { Put(rfsg_close_evaps_on_shutdown, 1); }, 1, 0},
    {M(Comp_oil_failure), [] { cur_dim.index[DIM_CP] = 1; Put(rfcp_status, 12); }, 1, 0},
    {M(Is_Single_Comp), [] {}, 0, 0},
    {M(Isnt_Single_Comp), [] {}, 1, 1},
    {M(Allow_manual_patterns), [] {}, 1, 1},
    {M(Manual_patterns), [] { Put(refr_manual_patterns, 1); }, 1, 0},
    {M(Show_auto_patterns), [] { Put(refr_manual_patterns, 1); }, 0, 1},
    {M(Suction_group_count), [] { Put(refr_num_of_sctn_groups, 2); }, 1, 0},
    {M(Multi_suction_groups), [] { Put(refr_num_of_sctn_grps_per_rack, 2); }, 1, 0},
    {M(Display_superheat), [] { Put(rfsg_superheat_display, 1); }, 1, 0},
    {M(Show_capacity_as_percentage), [] { Put(rfsg_capacity_as_percentage, 1); }, 1, 0},
    {M(Show_capacity_as_percentage_not), [] { Put(rfsg_capacity_as_percentage, 1); }, 0, 1},
    // circuits: defrost, dew point, doors, sensors
    {M(Use_min_defrost_time), [] { Put(rfct_min_defr_enable, 1); Put(rfct_defr_type, 1); }, 1, 0},
    {M(Use_min_defrost_time), [] { Put(rfct_min_defr_enable, 1); Put(rfct_defr_type, 2); }, 0, 0},
    {M(Use_calc_dewpt_in_refrigeration), [] { Put(rfct_dewpoint_method, 1); }, 1, 0},
    {M(Use_dewpt_sensr_in_refrigeration), [] { Put(rfct_dewpoint_method, 2); }, 1, 0},
    {M(Box_circuit), [] { Put(rfct_fixture_type_num, 3); }, 0, 1},
    {M(Monitor_door_position), [] { Put(rfct_monitor_door_position, 1); }, 1, 0},
    {M(QRC38_defrost_skip), [] { Put(rfct_defr_skip_enable, 1); }, 1, 0},
    {M(QRC38_defrost_skip_override), [] { Put(rfct_defr_skip_override, 1); }, 1, 0},
    {M(Have_case_sensors), [] { Put(rfct_num_of_sensors_per_circ, 1); }, 1, 0},
    {M(Injection_and_float), [] { Put(rfct_mlc_include_circuit, 1); }, 1, 0},
    {M(No_temp_cntl_and_float), [] { Put(rfct_mlc_include_circuit, 1); }, 1, 0},
    {M(No_temp_cntl_and_float_multi_sensor),
     [] { Put(rfct_mlc_include_circuit, 1); Put(rfct_num_of_sensors_per_circ, 2); }, 1, 0},
    {M(Auto_scheduling_sg), [] { Put(rfct_defr_auto_sched_enable, 1); }, 1, 0},
    {M(Auto_scheduling), [] { Put(rfct_defr_auto_sched_enable, 1); Put(rfct_defr_type, 1); }, 1, 0},
    {M(Auto_scheduling_QRC52x), [] { Put(rfct_defr_auto_sched_enable, 1); Put(rf52_defr_cntl, 1); }, 1, 0},
    {M(Auto_scheduling_JQV), [] { Put(rfct_defr_auto_sched_enable, 1); Put(rfdm_num_of_defr, 2); }, 1, 0},
    {M(Electric_defrost), [] { Put(rfct_defr_type, 4); }, 1, 0},
    {M(Electric_defrost_and_auto_sched),
     [] {
         Put(rfct_defr_type, 4);
         Put(rfct_defr_auto_sched_enable, 1);
         Put(rfct_defr_auto_sched_on_circ, 1);
     },
     1, 0},
    {M(Clean_oi_enabled), [] { Put(rfct_clean_oi_enable, 2); }, 1, 0},
    {M(Clean_oi_existing), [] { Put(rfct_clean_oi_enable, 2); }, 1, 0},
    {M(Clean_oi_new), [] { Put(rfct_clean_oi_enable, 2); }, 0, 0},
    {M(Clean_oi_and_alarm), [] { Put(rfct_clean_oi_enable, 1); Put(almr_hi_case_temp, 40); }, 1, 0},
    // cleaning without a high case temperature alarm set
    {M(Clean_oi_and_alarm), [] { Put(rfct_clean_oi_enable, 1); }, 0, 0},
    {M(Have_circuit_shutdown_OI), [] { Put(rfct_shutdown_circ, 7); }, 0, 0},
    // alarm overrides and leak detection
    {M(Have_alarm_suspension), [] { Put(rfct_soft_alarm_override, 2); }, 1, 0},
    {M(Have_no_alarm_suspension), [] { Put(rfct_soft_alarm_override, 2); }, 0, 1},
    {M(Circuit_alarm_override), [] { Put(rfct_soft_alarm_override, 3); }, 1, 0},
    {M(Circuit_alarm_override), [] { Put(rfct_soft_alarm_override, 2); }, 0, 0},
    {M(Have_leak_alarm_relay), [] { Leak_detector(); Put(glob_leak_alarm_relay_enable, 1); }, 1, 0},
    {M(Have_leak_alarm_shunt), [] { Leak_detector(); Put(glob_leak_num_of_shunt_relay, 2); }, 1, 0},
    {M(Have_leak_alarm_shunt), [] { Leak_detector(); Put(glob_leak_num_of_shunt_relay, 1); }, 0, 0},
    {M(No_leak_detectors), [] { Put(glob_leak_number_of_detectors, 1); }, 0, 1},
    {M(Circuit_leak_monitor), [] { Put(rfct_leak_monitor, 1); }, 1, 0},
    // a Yokogawa detector needs the circuit's zone
    {M(Circuit_leak_monitor), [] { Leak_detector(); Put(glob_leak_type, YOKOGAWA); Put(rfct_leak_monitor, 1); }, 0, 0},
    {M(Circuit_leak_shutdown), [] { Put(rfct_leak_monitor, 1); Put(rfct_leak_shutdown, 1); }, 1, 0},
    {M(Circuit_leak_horn), [] { Put(rfct_leak_monitor, 1); Put(rfct_leak_horn_enable, 1); }, 1, 0},
    {M(Circuit_leak_strobe), [] { Put(rfct_leak_strobe_enable, 1); }, 0, 0},
    // case controllers of the 52x line
    {M(QRC52X_Mainswitch_Shutdown), [] { Put(wk52_mainswitch_shutdown, 1); }, 1, 0},
    {M(QRC52X_Mainswitch_NOT_Shutdown), [] { Put(wk52_mainswitch_shutdown, 1); }, 0, 1},
    {M(QRC524_with_TZB), [] { Put(rf52_type, 1); Put(rf52_valve_type, 2); }, 1, 0},
    {M(NOT_524_with_TZB), [] { Put(rf52_type, 1); Put(rf52_valve_type, 2); }, 0, 1},
    {M(Is_NOT_TZB), [] { Put(rf52_valve_type, 2); }, 0, 1},
    {M(Antisweat_and_qrc521), [] { Put(rfct_antisweat_enable, 1); }, 1, 0},
    {M(Antisweat_and_qrc524), [] { Put(rfct_antisweat_enable, 1); Put(rf52_type, 1); }, 1, 0},
    {M(A525_suction_bdpt), [] { Put(rf52_use_suction_pressure, 1); }, 1, 0},
    {M(A525_discharge_bdpt), [] { Put(rf52_use_discharge_pressure, 1); }, 1, 0},
    {M(More_52x_alarms), [] { Put(rfct_monitor_door_position, 1); }, 1, 0},
    {M(Show_QRC52x_product_sensor), [] { Put(rf52_show_product_temp, 1); }, 1, 0},
    {M(Override_case_lights), [] { Put(refr_case_lights_ovr_switch, 1); }, 1, 0},
    {M(Override_case_lights_timeout), [] { Put(refr_case_lights_ovr_switch, 1); Put(refr_case_lights_timed, 1); }, 1, 0},
    {M(Override_case_lights_timeout), [] { Put(refr_case_lights_timed, 1); }, 0, 0},
    {M(Is_52x_Or_Jqv_And_Eev), [] { Second_circuit(2); Put_at(rf52_valve_type, 1, 1, 2); }, 1, 0},
    {M(Is_52x_Or_Jqv_And_Eev), [] { Second_circuit(2); Put_at(rf52_valve_type, 2, 1, 2); }, 0, 0},
    {M(Is_52x_Or_Jqv_And_Eev), [] { Second_circuit(5); }, 1, 0},
    // a generic device without a description does not count
    {M(Is_52x_Or_Jqv_And_Eev), [] { Second_circuit(6); }, 0, 0},
    // JQV case controllers
    {M(JqvSnsrHasChan), [] { Put_at(rfdc_sensor_channel, 4, 1, 1, 2); }, 1, 0},
    {M(JqvModeIsDualCase), [] { Put(rfdc_aux_refr_control, 3); }, 1, 0},
    {M(JqvModeIsDualCaseAndSnsrHasChan), [] { Put(rfdc_aux_refr_control, 3); Put_at(rfdc_sensor_channel, 4, 1, 1, 2); }, 1, 0},
    {M(JqvOutptIsNotSoln), [] { Put(rfdc_control_type, 1); }, 0, 1},
    {M(JqvModeIsDualCaseAndNotSoln), [] { Put(rfdc_aux_refr_control, 3); Put(rfdc_control_type, 2); }, 1, 0},
    {M(JqvCtrlIsEepr), [] { Put(rfdc_control_type, 3); }, 1, 0},
    {M(JqvCtrlIsEev), [] { Put(rfdc_control_type, 2); }, 0, 1},
    {M(JqvModeIsDualTemp), [] { Put(rfdc_aux_refr_control, 2); }, 1, 0},
    {M(JqvModeIsDual), [] { Put(rfdc_aux_refr_control, 1); }, 1, 0},
    {M(Alarm_JQV_enabled), [] { Put_at(list_enable, 1, 1); Put_at(list_bpindex, 3, 1); Put_at(almu_case_hi_temp, 40, 3); }, 1, 0},
    {M(Alarm_JQV_enabled), [] { Put_at(list_enable, 1, 1); Put_at(list_bpindex, 3, 1); Put_at(almu_case_hi_temp, 65535, 3); }, 0, 0},
    // no node listed: nothing to read, so no alarm line
    {M(Alarm_JQV_enabled), [] { Put_at(list_enable, 1, 1); }, 0, 0},
    // Brevane defrost controllers
    {M(Brevane_control_enabled), [] { Put(rfdm_refr_control_type, 2); }, 1, 0},
    {M(Brevane_control_cycle), [] { Put(rfdm_refr_control_type, 1); }, 1, 0},
    {M(Brevane_control_not_cycle), [] { Put(rfdm_refr_control_type, 1); }, 0, 0},
    {M(Brevane_control_not_cycle), [] { Put(rfdm_refr_control_type, 2); }, 1, 0},
    {M(Brevane_control_EEV), [] { Put(rfdm_refr_control_type, 3); }, 1, 0},
    {M(Brevane_valve_solenoid), [] { Put(rfdm_refr_valve_type, 1); }, 1, 0},
    {M(Brevane_valve_stepper), [] { Put(rfdm_refr_valve_type, 2); }, 1, 0},
    {M(Brevane_valve_pulse), [] { Put(rfdm_refr_valve_type, 3); }, 1, 0},
    {M(Brevane_fan_control_cycle), [] { Put(rfdm_fan_cycle_control, 1); }, 1, 0},
    {M(Brevane_defrost_enabled), [] { Put(rfdm_defr_type, 2); }, 1, 0},
    {M(Brevane_defrost_by_temp), [] { Put(rfdm_defr_type, 2); Put(rfdm_defr_term_type, 1); }, 1, 0},
    {M(Brevane_defrost_liquid), [] { Put(rfdm_defr_type, 3); }, 1, 0},
    {M(Brevane_door_enabled), [] { Put_at(rfdm_sensor_channel, 5, 1, 1, 7); }, 1, 0},
    {M(Brevane_dual_mode_medium), [] { Put(rfdm_dual_temp_mode, 1); }, 1, 0},
    {M(Multiple_dm_in_circuit), [] { Put(rfdm_num_of_dm_in_circ, 2); }, 1, 0},
    {M(Number_of_dm_defrosts), [] { Put(rfdm_num_of_defr, 1); }, 1, 0},
    {M(BRVN_Num_of_lights), [] { Put(rfdm_lite_num_of_scheds, 1); }, 1, 0},
    {M(BRVN_lineup_control), [] { Put(rfdm_num_of_dm_in_circ, 2); Put(rfdm_lineup_temp_ctrl, 1); }, 1, 0},
    {M(BRVNChannelBeenAssigned), [] { Put_at(rfdm_sensor_channel, 2, 1, 1, 1); }, 1, 0},
};

class CircuitUnitConditions : public Cond_fixture {};

TEST_F(CircuitUnitConditions, EachMemberUnconfiguredAndConfigured)
{
    Run_table(unit_rows, std::size(unit_rows));
}

// Circuit 2 is served by a generic device: the node kept at board-point index 3 answers at
// network address 5 and uses description slot 1, whose "<0169_EVAP_EEV_TYPE>" entry names
// device parameter 40 with the value 2 for an expansion valve. The member reads the node's
// file and value at index 3: reading them at the address (5) finds nothing.
TEST_F(CircuitUnitConditions, GenericDeviceServesAnExpansionValve)
{
    constexpr int32_t NODE = 3, ADDRESS = 5, FILE_SLOT = 1, PARAM = 40, EEV = 2;
    struct eev_case {
        const char* what;
        int32_t file;
        uint8_t loaded;
        uint16_t entry_param;
        int32_t node_value;
        uint8_t expected;
    };
    const eev_case cases[] = {
        {"the node's value is the description's", FILE_SLOT, 1, PARAM, EEV, 1},
        {"the node runs another valve", FILE_SLOT, 1, PARAM, 1, 0},
        {"the node has no description file", 0, 1, PARAM, EEV, 0},
        {"the description names no parameter", FILE_SLOT, 1, 0, EEV, 0},
        {"the slot holds no description", FILE_SLOT, 0, PARAM, EEV, 0},
    };
    device_slot& slot = *Device_slot(FILE_SLOT);
    const uint8_t saved_loaded = slot.loaded;
    const evap_keys saved_keys = slot.family.evap;
    for (const eev_case& c : cases) {
        SCOPED_TRACE(c.what);
        Unconfigure();
        Second_circuit(6);
        const point_type_def& t = point_type_rec[pdef[Db_pidx(rfgn_addr)].point_type];
        Put_at(t.pnum[0], ADDRESS, NODE);
        Put_at(t.pnum[4], NODE, ADDRESS);
        Put_at(rfgn_addr, NODE, 1, 2, 1);
        Put_at(octl_generic_file_idx, c.file, NODE);
        Put_at(octl_generic_value, c.node_value, NODE, PARAM);
        slot.loaded = c.loaded;
        slot.family.evap.eev_type[0] = c.entry_param;
        slot.family.evap.eev_type[1] = EEV;
        EXPECT_EQ(Is_52x_Or_Jqv_And_Eev(), c.expected);
    }
    slot.loaded = saved_loaded;
    slot.family.evap = saved_keys;
}

// The capacity-step lines: t = 7 x (page - compressors - 3) + (row + 1) / 2.
TEST_F(CircuitUnitConditions, StepLinesFollowThePatternCount)
{
    struct step_case {
        int32_t page, comps, row, max_pattern;
        bool manual;
        uint8_t steps, comps_and_steps, comps_and_steps2, more;
        bool link_kept;
    };
    const step_case cases[] = {
        // page 6 of two compressors, row 5: t = 10, so 7 patterns are needed
        {6, 2, 5, 7, false, 1, 0, 1, 0, false},
        {6, 2, 5, 6, false, 0, 0, 0, 0, false},
        // manual patterns read the manual count (1 here), not the automatic one
        {6, 2, 5, 7, true, 0, 0, 0, 0, false},
        // page 4 of no compressors, row 1: t = 8; eight steps leave a further page
        {4, 0, 1, 15, false, 1, 0, 0, 1, true},
    };
    for (const step_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " row " << c.row << " max " << c.max_pattern);
        Unconfigure();
        page_num = c.page;
        line.row = uint8_t(c.row);
        line.o = 2;
        Put(rfcp_num_of_comp, c.comps);
        Put(refr_manual_patterns, c.manual ? 1 : 0);
        Put(rfcp_max_pattern, c.max_pattern);
        Put(rfcp_max_pattern2, 1);
        EXPECT_EQ(Number_of_steps(), c.steps);
        EXPECT_EQ(Number_of_compressors_and_steps(), c.comps_and_steps);
        EXPECT_EQ(Number_of_compressors_and_steps2(), c.comps_and_steps2);
        EXPECT_EQ(More_steps(), c.more);
        EXPECT_EQ(screen_copy.next_page, c.link_kept ? LINK : 0);
    }
}

TEST_F(CircuitUnitConditions, ListsWithoutMoreLinesStopThePageKey)
{
    EXPECT_EQ(More_52x_alarms(), 0);
    EXPECT_EQ(screen_copy.next_page, 0);
    Unconfigure();
    EXPECT_EQ(Show_QRC52x_product_sensor(), 0);
    EXPECT_EQ(screen_copy.next_page, 0);
    Unconfigure();
    Put(rf52_show_product_temp, 1);
    EXPECT_EQ(Show_QRC52x_product_sensor(), 1);
    EXPECT_EQ(screen_copy.next_page, LINK);
}

// The rack screens read the rack's suspension; other screens the circuit's.
TEST_F(CircuitUnitConditions, AlarmSuspensionOfRackScreensAndCircuits)
{
    const struct {
        uint16_t screen;
        uint8_t expected;
    } cases[] = {{SCN_01_0102, 1}, {SCN_01_0801, 1}, {SCN_01_0802, 1}, {SCN_01_0803, 1}, {SCN_01_0901, 1},
                 {SCN_01_0211, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        Unconfigure();
        Put(refr_rack_alarm_override, 5);
        Show_screen(c.screen);
        EXPECT_EQ(Have_alarm_suspension(), c.expected);
        EXPECT_EQ(Have_no_alarm_suspension(), uint8_t(!c.expected));
    }
}

// The search walks existing racks only, up to the rack count; without a case controller with
// lights the override switch is turned off.
TEST_F(CircuitUnitConditions, CaseLightsAnywhereInTheSite)
{
    const auto site = [](int32_t model) {
        Put(refr_num_of_racks, 2);
        Put_at(refr_rack_exists, 1, 1);
        Put_at(refr_rack_exists, 1, 4);
        Put_at(refr_rack_exists, 1, 5);
        Put_at(refr_num_of_sctn_grps_per_rack, 1, 4);
        Put_at(refr_sctn_grp_index, 4, 4, 1);
        Put_at(rfct_num_of_circuits, 3, 4);
        Put_at(rfct_type, 2, 4, 3);
        Put_at(rf52_type, model, 4, 3);
        // a case controller with lights on rack 5, which is past the rack count
        Put_at(refr_num_of_sctn_grps_per_rack, 1, 5);
        Put_at(refr_sctn_grp_index, 5, 5, 1);
        Put_at(rfct_num_of_circuits, 1, 5);
        Put_at(rfct_type, 2, 5, 1);
        Put(refr_case_lights_ovr_switch, 1);
    };
    site(1);
    EXPECT_EQ(Have_52x_case_lights(), 1);
    EXPECT_EQ(Db_getval(refr_case_lights_ovr_switch), 1);
    Unconfigure();
    site(0);  // model 0 has case lights too
    EXPECT_EQ(Have_52x_case_lights(), 1);
    Unconfigure();
    site(2);  // a model 525 has no case lights
    EXPECT_EQ(Have_52x_case_lights(), 0);
    EXPECT_EQ(Db_getval(refr_case_lights_ovr_switch), 0);
}

// The switch turned off for want of case lights is a change of the site: the peer unit gets it
// (one change record: the parameter, a one-byte value without indexes, 0). A switch already off,
// or one left on because case lights exist, sends nothing.
TEST_F(CircuitUnitConditions, CaseLightsSwitchTurnedOffReachesThePeer)
{
    const auto queued = [] {
        int n = 0;
        const uint8_t* block = Pending_param_changes(&n);
        return std::vector<uint8_t>(block, block + n);
    };
    const std::vector<uint8_t> off{uint8_t(refr_case_lights_ovr_switch & 0xFF), uint8_t(refr_case_lights_ovr_switch >> 8),
                                   0x00, 0x00};
    Put(syst_num_of_connected_units, 2);  // the peer link up
    Put(refr_num_of_racks, 1);
    Put_at(refr_rack_exists, 1, 1);
    Put(refr_case_lights_ovr_switch, 3);
    ASSERT_TRUE(queued().empty());
    EXPECT_EQ(Have_52x_case_lights(), 0);
    EXPECT_EQ(Db_getval(refr_case_lights_ovr_switch), 0);
    EXPECT_EQ(queued(), off);
    EXPECT_EQ(Have_52x_case_lights(), 0);
    EXPECT_EQ(queued(), off) << "a switch already off is not sent again";

    Discard_param_changes();
    Put_at(refr_num_of_sctn_grps_per_rack, 1, 1);
    Put_at(refr_sctn_grp_index, 2, 1, 1);
    Put_at(rfct_num_of_circuits, 1, 2);
    Put_at(rfct_type, 2, 2, 1);
    Put_at(rf52_type, 1, 2, 1);
    Put(refr_case_lights_ovr_switch, 3);
    EXPECT_EQ(Have_52x_case_lights(), 1);
    EXPECT_EQ(Db_getval(refr_case_lights_ovr_switch), 3);
    EXPECT_TRUE(queued().empty());
}

// Lineup temperature control needs two case controllers or more in the circuit.
TEST_F(CircuitUnitConditions, LineupControlNeedsTwoCaseControllers)
{
    Put(rfdm_lineup_temp_ctrl, 1);
    Put(rfdm_num_of_dm_in_circ, 1);
    EXPECT_EQ(BRVN_lineup_control(), 0);
    Put(rfdm_num_of_dm_in_circ, 2);
    EXPECT_EQ(BRVN_lineup_control(), 1);
}

TEST_F(CircuitUnitConditions, LinesOfNumberedSensors)
{
    const struct {
        int32_t o;
        uint8_t assigned, has_channel;
    } cases[] = {
        {1, 1, 1},   // sensor 1 has a channel
        {2, 0, 1},   // sensor 2 has none
        {6, 1, 1},   // line 6 stands for sensor 1
        {7, 1, 0},   // line 7 for sensor 2
        {8, 1, 0},   // line 8 for sensor 3, which has none
        {9, 1, 1},   // no sensor
        {10, 1, 1},  // line 10 for sensor 4
        {11, 1, 0},  // line 11 for sensor 5, which has none
        {12, 1, 0},  // sensor 6 has a channel but is of type 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.o);
        Unconfigure();
        line.o = uint16_t(c.o);
        Put_at(rfdm_sensor_channel, 4, 1, 1, 1);
        Put_at(rfdm_sensor_channel, 4, 1, 1, 6);
        Put_at(rfdm_sensor_type, 3, 1, 1, 6);
        Put_at(rfdm_sensor_channel, 0, 1, 1, 2);
        Put_at(rfdm_sensor_channel, 3, 1, 1, 4);
        EXPECT_EQ(BRVNChannelBeenAssigned(), c.assigned);
        EXPECT_EQ(BRVNsensorHasChannel(), c.has_channel);
    }
    // sensor 6 without a channel, of another type: line 6 and line 12 both hide
    Unconfigure();
    Put_at(rfdm_sensor_type, 1, 1, 1, 6);
    line.o = 6;
    EXPECT_EQ(BRVNChannelBeenAssigned(), 0);
    line.o = 12;
    EXPECT_EQ(BRVNsensorHasChannel(), 0);
}

TEST_F(CircuitUnitConditions, JqvAlarmLinesOutsideTheFourAlarmsNeverApply)
{
    for (int32_t o : {0, 5, 9}) {
        SCOPED_TRACE(o);
        Unconfigure();
        line.o = uint16_t(o);
        for (int32_t k = 1; k <= 9; ++k) Put_at(list_enable, 1, k);
        Put_at(list_bpindex, 3, 1);
        EXPECT_EQ(Alarm_JQV_enabled(), 0);
    }
}

}  // namespace

}  // namespace cond_circuit_units_test_file
