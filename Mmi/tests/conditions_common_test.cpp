// The contract of the screen-line conditions (ids outside the family apply, the fixed
// members) and the members of the circuit, rack, condenser, leak-detector, HVAC and lighting
// tables, each against the default database and a configured one; then the list lines, the
// two-stage rack and the fan lines worked by hand.
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/index_args.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/conditions_common.h"
#include "network/nodes/generic_writes.h"
#include "network/nodes/init_messages.h"
#include "network/nodes/node_download.h"
#include "network/nodes/node_requests.h"
#include "diag/service/alt_screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace conditions_common_test_file {

namespace {

using cond_test::condition_case;
using cond_test::setting;

// Expands to the member's name as text and the function itself, the first two fields of a
// condition_case, so a failed row is reported by the name of the condition it calls. What follows
// it in a row is the line's item offset, the settings, then the answer with the settings and last
// the answer without them.
#define C(name) #name, name

// Adds nothing to the fixture but the suite's name. SetUp runs before each test, so each one
// starts from the default database with index 1 selected in the listed dimensions, no current
// screen and a line of item offset 0 on page 1.
class ConditionContract : public cond_test::Conditions_fixture {};

TEST_F(ConditionContract, IdsOutsideTheFamilyApplyAndNoFuncHides)
{
    // An id that no condition answers to must yield 1, so that its line is shown. 3533 is the id
    // just below 3534 and 65535 is the largest value a 16-bit id can hold.
    for (mmi_object_id id : {0, 1, 3533, 4581, 6000, 65535}) EXPECT_EQ(Call_vif(id), 1) << id;
    EXPECT_EQ(Call_vif(3534), 1);
    // The 0 here can't come from the answer given to ids outside the family, which is 1, so it
    // shows that this id is handled by a member of its own.
    EXPECT_EQ(Call_vif(3535), 0);
    // Through the table: a configured member answers by its id.
    EXPECT_EQ(Call_vif(3633), 0);  // Condenser_air_cooled on the default database
    // The setting has no index, so Put writes it at the selection in cur_dim. The same id then
    // turns from 0 to 1, which shows that Call_vif works from the database as it stands at the
    // call.
    Apply({{rfcd_cond_style, 1}});
    EXPECT_EQ(Call_vif(3633), 1);
}

// Check_table calls each member twice, first on a fresh default database and then with the row's
// settings written in their order. A row ending in "true, false" is a line that the settings bring
// up. One ending in "false, true" is a line they take away: Defrost_ctrl_with_time shows by
// default and hides once rf52_defr_terminate_type is 1, while Defrost_ctrl_with_NO_time does the
// reverse on the same setting.
const condition_case circuit_cases[] = {
    {C(Antisweat_control_enabled), 0, {{rfct_antisweat_enable, 1}}, true, false},
    {C(Antisweat_analog_control_enabled), 0, {{rfct_antisweat_enable, 1}, {rfct_antisweat_digi_anlg, 1}}, true, false},
    {C(Antisweat_digital_control_enabled), 0, {{rfct_type, 1}, {rf52_antisw_cntl, 1}}, true, false},
    {C(ChkIfEeprCtrl), 0, {{rfct_temp_cntl_enabl, 2}}, true, false},
    {C(ChkIfNotEeprCtrl), 0, {{rfct_temp_cntl_enabl, 2}}, false, true},
    {C(ChkIfEeprCtrlAndDefr), 0, {{rfct_temp_cntl_enabl, 2}, {rfct_defr_type, 1}}, true, false},
    {C(Dual_temp_ctrl), 0, {{rfct_dual_temp_enable, 1}}, true, false},
    {C(Stop_def_on_time_no), 0, {{rf52_defr_terminate_type, 2}}, true, false},
    {C(Intelligent_def_ctrl), 0, {{rf52_defr_intel_cntl, 1}, {rf52_defr_cntl, 1}}, true, false},
    {C(Defrost_ctrl), 0, {{rf52_defr_cntl, 1}}, true, false},
    {C(Defrost_ctrl_but_NO_temp_ctrl), 0, {{rfct_defr_type, 1}, {rfct_temp_cntl_enabl, 0}}, true, false},
    {C(Defrost_ctrl_on_QRC521), 0, {{rf52_defr_cntl, 1}}, true, false},
    {C(Defrost_ctrl_with_case_temp), 0, {{rf52_defr_terminate_type, 1}}, true, false},
    {C(Defrost_ctrl_with_NO_case_temp), 0, {{rf52_defr_terminate_type, 1}}, false, true},
    {C(Defrost_ctrl_with_time), 0, {{rf52_defr_terminate_type, 1}}, false, true},
    {C(Defrost_ctrl_with_NO_time), 0, {{rf52_defr_terminate_type, 1}}, true, false},
    {C(Defrost_none_or_not_term_defr_524), 0, {{rf52_type, 1}}, true, false},
    {C(Number_of_shutdown_scheds), 1, {{rfct_shut_num_of_scheds, 1}}, true, false},
    {C(Need_intelligent_def), 0, {{rf52_defr_terminate_type, 1}, {rf52_valve_type, 1}}, true, false},
    {C(Defrost_ctrl_with_defrost_temp), 0, {{rf52_show_product_temp, 1}}, true, false},
    {C(Defrost_type), 0, {{rfct_defr_type, 4}}, true, false},
    {C(Is_QRV), 0, {{rf52_valve_type, 1}}, true, false},
    {C(Case_controller_521), 0, {{rf52_type, 1}}, false, true},
    {C(Case_controller_524), 0, {{rf52_type, 1}}, true, false},
};

const condition_case rack_cases[] = {
    {C(Suction_inverter_ctrl), 0, {{rfcp_inv_cntl_type, 1}}, true, false},
    {C(Suction_inverter_ctrl_fault), 0, {{rfcp_inv_cntl_type, 1}, {rfcp_inv_bypass_stat, 1}}, true, false},
    {C(Suction_inverter_ctrl_this_SG), 0, {{rfcp_num_of_comp, 2}, {rfcp_inv_cntl_type, 1, 1, 2}}, true, false},
    {C(Suction_inverter_ctrl_not_this_SG), 0, {{rfcp_num_of_comp, 2}, {rfcp_inv_cntl_type, 1, 1, 2}}, false, true},
    {C(Suction_analog_oil_mon), 0, {{rfcp_oil_mntr_enabl, 1}}, true, false},
    {C(Suction_digital_oil_mon), 0, {{rfcp_oil_mntr_enabl, 1}, {rfcp_oil_mntr_digi_inp_enabl, 1}}, true, false},
    {C(Suction_oil_mon), 0, {{rfcp_oil_mntr_enabl, 1}}, true, false},
    {C(Monitor_discharge_temp), 0, {{rfcp_mntr_indv_dsch_temp, 1}}, true, false},
    {C(Monitor_suction_temp), 0, {{rfsg_mntr_sctn_temp_enabl, 1}}, true, false},
    {C(Night_setback), 0, {{rfsg_night_setbk_enabl, 1}}, true, false},
    {C(Reciprocating_compressor), 0, {{rfcp_type, 1}}, false, true},
    {C(Screw_compressor), 0, {{rfcp_type, 1}}, true, false},
    {C(Screw_compressor_on_rack), 0, {{refr_num_of_sctn_grps_per_rack, 1}, {refr_sctn_grp_index, 1}, {rfcp_type, 1}}, true, false},
    {C(Screw_oil_control), 0, {{rfcp_oil_htr_cntl_enabl, 1}}, true, false},
    {C(Inverter_control), 0, {{rfcp_inv_cntl_type, 2}}, true, false},
    {C(Oil_control), 0, {{rfcp_oil_mntr_enabl, 1}}, true, false},
    {C(Oil_Copeland), 0, {{rfcp_oil_mntr_enabl, 1}, {rfcp_oil_mntr_digi_inp_enabl, 2}}, true, false},
    {C(Oil_but_not_Copeland), 0, {{rfcp_oil_mntr_enabl, 1}}, true, false},
    {C(Oil_fan_control), 0, {{rfcp_oil_fan_cntl_enabl, 1}}, true, false},
    {C(Oil_pump_control), 0, {{rfcp_oil_pump_cntl_enabl, 1}}, true, false},
    {C(Oil_separator_heater_ctrl), 0, {{rfcp_oil_htr_cntl_enabl, 1}}, true, false},
    {C(Adaptive_suction_control), 0, {{rfsg_night_setbk_enabl, 1}}, false, false},
    {C(Discharge_pressure_safety), 0, {{rfcp_dsch_psi_sfty_enabl, 1}}, true, false},
    {C(Disch_press_safety_not_low_stage), 0, {{rfcp_dsch_psi_sfty_enabl, 1}}, true, false},
    {C(Number_of_unloaders), 2, {{rfcp_num_of_unld, 2}}, true, false},
    {C(Have_compressors), 0, {{rfcp_num_of_comp, 1}}, true, false},
    {C(Number_of_compressors), 3, {{rfcp_num_of_comp, 3}}, true, false},
    {C(Number_of_racks), 1, {{refr_num_of_racks, 1}}, true, false},
    {C(Less_than_max_racks), 0, {{refr_num_of_racks, 5}}, false, true},
    {C(Number_of_suction_groups_in_rack), 1, {{refr_num_of_sctn_grps_per_rack, 1}}, true, false},
    {C(Lockout_comp_on_oil_fail), 0, {{rfcp_lockout_on_oil_fail_enabl, 0}}, false, true},
    {C(Number_of_bitzers), 2, {{rfcp_proof_type, 3}, {rfcp_num_of_comp, 2}}, true, false},
    {C(Number_of_single_comps), 1, {{refr_num_of_racks, 1}}, true, false},
    {C(Digi_Night_setback), 0, {{rfsg_night_setbk_enabl, 1}, {rfsg_night_setbk_digi_enabl, 1}}, true, false},
    {C(Two_stage_control_disabled), 0, {{refr_two_stage_cntl_enabl, 1}}, false, true},
    {C(Two_stage_control), 0, {{refr_two_stage_cntl_enabl, 1}}, true, false},
    {C(Low_stage), 0, {{refr_two_stage_cntl_enabl, 1}, {refr_sctn_grp_index, 1}, {rfsg_low_side, 1}}, false, true},
    {C(Monitor_desuperheat_temp), 0, {{rfsg_monitor_despht_temp, 1}}, true, false},
    {C(Desuperheat_control), 0, {{rfsg_control_despht, 1}}, true, false},
    {C(Desuperheat_control_disabled), 0, {{rfsg_control_despht, 1}}, false, true},
    {C(Desuperheat_control_or_monitor), 0, {{rfsg_monitor_despht_temp, 1}}, true, false},
    {C(Is_this_low_side), 0, {{rfsg_low_side, 1}}, true, false},
    {C(Is_this_low_side_and_suct_temp), 0, {{rfsg_low_side, 1}, {rfsg_mntr_sctn_temp_enabl, 1}}, true, false},
};

// Several rows share one set of settings and expect opposite answers, as Cond_show_fan_CI_CO and
// Cond_show_fan_sngl_target do, so a change to one of such a pair usually concerns the other.
// Fan_status_OK and Fan_status_not_OK are not opposites in that way: they differ in
// rfcd_inv_status, 1 against 2, and both are false on the default database. The rows for
// air-cooled, evaporative and water-cooled condensers set rfcd_cond_style to 1, 2 and 3.
const condition_case condenser_cases[] = {
    {C(Condenser_inverter_ctrl), 0, {{rfcd_inv_cntl_type, 1}}, true, false},
    {C(Condenser_inverter_ctrl_fault), 0, {{rfcd_inv_cntl_type, 1}, {rfcd_inv_bypass_stat, 1}}, true, false},
    {C(Cond_ctrl_psi_or_dropleg), 0, {{rfcd_cntl_sensor_type, 2}}, false, true},
    {C(Cond_ctrl_sens_sat_disch), 0, {{rfcd_cntl_sensor_type, 2}}, true, false},
    {C(Cond_ctrl_sens_disch_psi), 0, {{rfcd_cntl_sensor_type, 0}}, false, true},
    {C(Cond_ctrl_sens_drop_temp), 0, {{rfcd_cntl_sensor_type, 0}}, true, false},
    {C(Cond_ctrl_sens_sat_disch_or_avg), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_sensor_type, 3}}, true, false},
    {C(Cond_show_fan_CI_CO), 0, {{rfcd_fan_style, 2}, {rfcd_cntl_sensor_type, 1}}, true, false},
    {C(Cond_show_fan_sngl_target), 0, {{rfcd_fan_style, 2}, {rfcd_cntl_sensor_type, 1}}, false, true},
    {C(Split_condenser), 0, {{rfcd_cond_style, 1}, {rfcd_air_split_valve_enabl, 1}}, true, false},
    {C(Split_and_not_Zodiriruzoz), 0, {{rfcd_cond_style, 1}, {rfcd_air_split_valve_enabl, 1}}, true, false},
    {C(Split_condenser_1_valve), 0, {{rfcd_cond_style, 1}, {rfcd_air_split_valve_enabl, 1}}, true, false},
    {C(Split_condenser_multivalve), 0, {{rfcd_cond_style, 1}, {rfcd_air_split_valve_enabl, 1}, {rfcd_split_method, 1}}, true, false},
    {C(Split_valve_via_override), 2, {{rfcd_cond_style, 1}, {rfcd_air_split_valve_enabl, 1}, {rfcd_split_method, 1}}, true, false},
    {C(Number_of_condensers), 2, {{rfcd_num_of_fans, 4}}, true, false},
    {C(Number_of_cond_fans), 2, {{rfcd_num_of_fans, 2}}, true, false},
    {C(Auto_rotate_fans_ok), 0, {{rfcd_num_of_fans, 2}, {rfcd_air_paired_fans, 0}}, true, false},
    {C(Monitor_dropleg_temp), 0, {{rfsu_cntl_enabl, 1}}, true, false},
    {C(Fan_inverter_ctrl), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_mthd, 2}, {rfcd_inv_cntl_type, 1}}, true, false},
    {C(Fan_not_inverter_ctrl), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_mthd, 2}, {rfcd_inv_cntl_type, 1}}, false, true},
    {C(Fan_target_ctrl_not_inv), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_mthd, 2}}, true, false},
    {C(Ctrl_method_cutin_cutout), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_mthd, 1}}, true, false},
    {C(Ctrl_method_target), 0, {{rfcd_cond_style, 2}, {rfcd_cntl_mthd, 2}}, true, false},
    {C(Ctrl_method_target_and_inverter), 0, {{rfcd_cond_style, 3}, {rfcd_cntl_mthd, 2}, {rfcd_inv_cntl_type, 1}}, true, false},
    {C(Louvre_control_enabled), 0, {{rfcd_evap_louver_cntl_enabl, 1}}, true, false},
    {C(Dump_valve), 0, {{rfcd_evap_dump_vlv_enabl, 1}}, true, false},
    {C(Dump_on_schedule), 0, {{rfcd_evap_dump_vlv_sched_enabl, 1}}, true, false},
    {C(Fill_valve), 0, {{rfcd_evap_fill_vlv_enabl, 1}}, true, false},
    {C(Sump_level_on_off_input), 0, {{rfcd_evap_sump_lvl_type, 1}}, true, false},
    {C(Condenser_air_cooled), 0, {{rfcd_cond_style, 1}}, true, false},
    {C(Condenser_evaporative), 0, {{rfcd_cond_style, 2}}, true, false},
    {C(Evaporative_dump_and_dump_on_sched), 0, {{rfcd_cond_style, 2}, {rfcd_evap_dump_vlv_enabl, 1}, {rfcd_evap_dump_vlv_sched_enabl, 1}}, true, false},
    {C(Surge_control), 0, {{rfsu_cntl_enabl, 1}}, true, false},
    {C(Drop_leg_involved), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_sensor_type, 0}}, true, false},
    {C(Condenser_not_none), 0, {{rfcd_cond_style, 3}}, true, false},
    {C(Fan_status_OK), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_mthd, 2}, {rfcd_inv_cntl_type, 1}, {rfcd_inv_status, 1}}, true, false},
    {C(Fan_status_not_OK), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_mthd, 2}, {rfcd_inv_cntl_type, 1}, {rfcd_inv_status, 2}}, true, false},
    {C(Evap_fan_2_speed), 0, {{rfcd_cond_style, 2}, {rfcd_cntl_mthd, 1}, {rfcd_fan_style, 2}}, true, false},
    {C(Cond_show_2_speed_CICO), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_mthd, 1}, {rfcd_fan_style, 2}, {rfcd_cntl_sensor_type, 1}}, true, false},
    {C(Cond_show_2_speed_diff), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_mthd, 1}, {rfcd_fan_style, 2}, {rfcd_cntl_sensor_type, 2}}, true, false},
    {C(Cond_show_CICO), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_mthd, 1}, {rfcd_cntl_sensor_type, 1}}, true, false},
    {C(Cond_show_CICO_not_2_speed), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_mthd, 1}, {rfcd_cntl_sensor_type, 1}}, true, false},
    {C(Condenser_but_not_WC), 0, {{rfcd_cond_style, 2}}, true, false},
    {C(Condenser_water_cooled), 0, {{rfcd_cond_style, 3}}, true, false},
    {C(Not_Zodiriruzoz), 0, {{rfcd_enable_zodiriruzoz, 1}}, false, true},
};

const condition_case site_cases[] = {
    {C(Number_of_leak_detectors), 2, {{glob_leak_number_of_detectors, 2}}, true, false},
    {C(No_yokos_at_all), 0, {{glob_leak_number_of_detectors, 2}, {glob_leak_type, 1, 2}}, false, true},
    {C(Leak_is_IR_F4_R), 0, {{glob_leak_type, 2}}, true, false},
    {C(Leak_is_Yokogawa), 0, {{glob_leak_type, 1}}, true, false},
    {C(Yokogawa), 3, {{glob_leak_type, 1, 3}}, true, false},
    {C(Yokogawa_not), 3, {{glob_leak_type, 1, 3}}, false, true},
    {C(Yoko_and_num_leak), 1, {{glob_leak_number_of_detectors, 1}, {glob_leak_type, 1, 1}}, true, false},
    {C(Not_Yoko_and_num_leak), 1, {{glob_leak_number_of_detectors, 1}}, true, false},
    {C(Yokogawa_zones), 2, {{glob_leak_monitor_zone, 1, 1, 2}}, true, false},
    {C(Yokogawa_error), 0, {{glob_leak_system_error, 1}}, true, false},
    {C(Number_of_overrides), 1, {{movr_number_of_overrides, 1}}, true, false},
    {C(Number_of_misc_conv), 1, {{mis_conv_count, 1}}, true, false},
    {C(Number_of_ahus), 1, {{hvac_num_of_ahu, 1}}, true, false},
    {C(Number_of_ahus_and_first_page), 1, {{hvac_num_of_ahu, 1}}, true, false},
    {C(Multiple_humidity_sensors), 1, {{hvac_num_of_ahu, 1}, {hvac_num_humi_sensors, 2}}, true, false},
    {C(Is_phone_schedule_active), 2, {{comm_phone_sched_type, 1, 1, 2}}, true, false},
    {C(Is_IP_schedule_active), 2, {{comm_phone_sched_type, 1, 1, 2}}, true, false},
    {C(MonitorRotation), 0, {{hvdh_mntr_wheel_rotation, 1}}, true, false},
    {C(Timed_override), 0, {{movr_number_of_overrides, 1}, {movr_timed_override_enable, 1}}, true, false},
    {C(Number_of_lighting_zones), 1, {{lite_num_of_zones, 1}}, true, false},
    {C(Lite_zone_type), 0, {{lite_zone_type, 0}}, true, true},
    {C(Lite_zone_is_38), 0, {{lite_zone_type, 1}}, true, false},
    {C(Lite_zone_is_38_and_no_dimr), 0, {{lite_zone_type, 1}}, true, false},
    {C(Lite_zone_not_38_and_cfgd), 0, {{lite_num_of_relays, 2}}, true, false},
    {C(First_page), 0, {}, true, true},
    {C(Dimmer_out_enab), 0, {{lite_dimmer_enable, 1}}, true, false},
    {C(Lite_zone_has_ctrl_pt), 0, {{lite_num_of_relays, 1}}, true, false},
};

// Rows don't build on each other: Check_table renews the database, screen_copy and the line for
// each of them. The selection in cur_dim is not renewed and stays as SetUp left it. A wrong answer
// is reported by name and the rows after it still run.
TEST_F(ConditionContract, CircuitMembers) { Check_table(circuit_cases); }
TEST_F(ConditionContract, RackMembers) { Check_table(rack_cases); }

// The Bitzer lines are those of the current suction group: modules proving the compressors of
// another group (another rack's) show none.
TEST_F(ConditionContract, BitzerLinesAreTheCurrentGroups)
{
    Fresh_database();
    // The value comes first and the index last, so this writes 3 for suction group 2. The next two
    // lines give group 2 four compressors and group 1 just one.
    ASSERT_EQ(Db_putval(3, rfcp_proof_type, 2), AOK);
    ASSERT_EQ(Db_putval(4, rfcp_num_of_comp, 2), AOK);
    ASSERT_EQ(Db_putval(2, rfcp_num_of_comp, 1), AOK);
    cur_dim.index[DIM_SG] = 1;
    At(1);
    EXPECT_FALSE(Number_of_bitzers());
    cur_dim.index[DIM_SG] = 2;
    At(4);
    EXPECT_TRUE(Number_of_bitzers());
    At(5);
    EXPECT_FALSE(Number_of_bitzers());
}
TEST_F(ConditionContract, CondenserMembers) { Check_table(condenser_cases); }
TEST_F(ConditionContract, LeakHvacAndLightingMembers) { Check_table(site_cases); }

TEST_F(ConditionContract, BackDoorFollowsTheServiceFlag)
{
    // This half of EeprCtrlAndBackDoor stays true throughout the test, so the change in its answer
    // can come only from back_door_open.
    Apply({{rfct_temp_cntl_enabl, 2}});
    back_door_open = 0;
    EXPECT_FALSE(EeprCtrlAndBackDoor());
    back_door_open = 1;
    EXPECT_TRUE(Is_back_door_open());
    EXPECT_TRUE(EeprCtrlAndBackDoor());
    // The flag is a global that neither SetUp nor TearDown resets, so it is closed again here for
    // the tests that run later in the same process.
    back_door_open = 0;
}

// Three racks on a list of five a page: lines 1 to 3 show, the fourth hides and ends the
// paging; on the second page nothing shows.
TEST_F(ConditionContract, RackListEndsThePaging)
{
    Apply({{refr_num_of_racks, 3}});
    const struct {
        uint16_t o;
        int32_t page;
        bool shown;
    } cases[] = {{1, 1, true}, {3, 1, true}, {4, 1, false}, {5, 1, false}, {1, 2, false}};
    for (const auto& c : cases) {
        // Set again for each case, because a call that hides its line clears next_page. Without
        // this, a shown line after a hidden one would find 0 instead of the value it must leave
        // alone.
        screen_copy.next_page = 5700;
        At(c.o, c.page, 5);
        EXPECT_EQ(Number_of_racks() != 0, c.shown) << c.o << " page " << c.page;
        EXPECT_EQ(screen_copy.next_page, c.shown ? 5700 : 0) << c.o << " page " << c.page;
    }
    screen_copy.next_page = 5700;
    // No At call comes between, so the line is still that of the last case, item 1 on page 2.
    // Screw_compressor_on_rack must clear next_page when it hides its line, just as
    // Number_of_racks does.
    Apply({{refr_num_of_sctn_grps_per_rack, 1}, {refr_sctn_grp_index, 1}});
    EXPECT_FALSE(Screw_compressor_on_rack());
    EXPECT_EQ(screen_copy.next_page, 0);
}

// A two-stage rack whose first group is the low side: Low_stage is false for that group only.
TEST_F(ConditionContract, LowStageOfATwoStageRack)
{
    // The value stands before the indexes: rack 1 gets group 3 in its first place and group 4 in
    // its second, and the low-side flag is written for group 3.
    Apply({{refr_num_of_sctn_grps_per_rack, 2}, {refr_sctn_grp_index, 3, 1, 1}, {refr_sctn_grp_index, 4, 1, 2},
           {rfsg_low_side, 1, 3}});
    // With two-stage control off the low-side flag has no effect and both groups answer true. With
    // it on, group 3 answers false and group 4 still true.
    const struct {
        int two_stage, group;
        bool low_stage;
    } cases[] = {{0, 3, true}, {0, 4, true}, {1, 3, false}, {1, 4, true}};
    for (const auto& c : cases) {
        Apply({{refr_two_stage_cntl_enabl, c.two_stage}});
        // Only the group is moved. Rack 1 stays selected from SetUp, and it is the rack whose
        // group list was filled above.
        cur_dim.index[DIM_SG] = c.group;
        EXPECT_EQ(Low_stage() != 0, c.low_stage) << c.two_stage << " group " << c.group;
    }
    // Without a low-side flag on the first group the second is the low side.
    Apply({{refr_two_stage_cntl_enabl, 1}, {rfsg_low_side, 0, 3}});
    // Two-stage control is on and the flag of group 3 is now 0, so group 4, which answered true in
    // the loop, must answer false.
    cur_dim.index[DIM_SG] = 4;
    EXPECT_FALSE(Low_stage());
}

// Fan lines: six paired fans are three lines; an air handler's condenser on the HVAC
// condenser status pages has six or eight.
TEST_F(ConditionContract, FanLinesOfCondenserStatusScreens)
{
    // The paired setting is written once and holds for the whole test, since Apply changes only
    // the settings it is given and the database is not renewed in between.
    Apply({{rfcd_num_of_fans, 6}, {rfcd_air_paired_fans, 1}});
    // The column ah_fans is the stored value of hvac_num_cond_fans and not a number of fans: 1
    // gives six lines, 2 gives eight and 0 gives none. On those two screens the six paired fans of
    // the condenser settings don't count; without a screen they give 6 / 2 = 3 lines.
    const struct {
        uint16_t screen;
        int ah_fans;
        uint16_t last_line;
    } cases[] = {{0, 0, 3}, {SCN_02_0703, 1, 6}, {SCN_02_0704, 2, 8}, {SCN_02_0703, 0, 0}};
    // An odd count of paired fans rounds down: seven fans are three pairs.
    Apply({{rfcd_num_of_fans, 7}});
    current_screen = nullptr;
    for (uint16_t o = 1; o <= 4; ++o) {
        At(o);
        EXPECT_EQ(Number_of_condensers() != 0, o <= 3) << "seven paired fans, line " << o;
    }
    // Back to an even count before the screen cases, whose first row expects three lines. Seven
    // paired fans would give three as well, so this keeps the row a plain test of six.
    Apply({{rfcd_num_of_fans, 6}});
    for (const auto& c : cases) {
        // Screen 0 in the table stands for no current screen, which makes Number_of_condensers
        // count the condenser's own fans.
        current_screen = c.screen ? Get_screen_rec(c.screen) : nullptr;
        Apply({{hvac_num_cond_fans, c.ah_fans}});
        // Runs to 9, one past the longest list of eight, so that every case also meets at least
        // one line that must hide.
        for (uint16_t o = 1; o <= 9; ++o) {
            At(o);
            EXPECT_EQ(Number_of_condensers() != 0, o <= c.last_line) << c.screen << " line " << o;
        }
    }
}

// Lighting zones: ten a page, four pages at most.
TEST_F(ConditionContract, LightingZoneListStopsAfterFourPages)
{
    Apply({{lite_num_of_zones, 30}});
    const struct {
        uint16_t o;
        int32_t page;
        bool shown;
    } cases[] = {{1, 1, true}, {10, 3, true}, {1, 4, false}, {1, 5, false}};
    for (const auto& c : cases) {
        At(c.o, c.page, 10);
        EXPECT_EQ(Number_of_lighting_zones() != 0, c.shown) << c.o << " page " << c.page;
    }
}

// A Yokogawa type on detector 1 does not count while no detector is selected.
TEST_F(ConditionContract, NoSelectedDetectorIsNotYokogawa)
{
    // Written at detector 1 by its index and not through the selection, so the type stays where it
    // is when the selection changes below.
    Apply({{glob_leak_type, 1, 1}});
    cur_dim.index[DIM_LEAK] = 1;
    EXPECT_TRUE(Leak_is_Yokogawa());
    // Index 0 means that no detector is selected. Indexes of detectors start at 1, and the member
    // must not fall back on the first one, whose type would make it true.
    cur_dim.index[DIM_LEAK] = 0;
    EXPECT_FALSE(Leak_is_Yokogawa());
}

// Lite_zone_type never hides its line; on two screens it names control points for zones
// that are not this controller's.
TEST_F(ConditionContract, ZoneTypeRelabelsItsLine)
{
    // The phrase 100 is the one the test itself puts on the line, so a row that expects 100 says
    // the label is left alone. SCN_03_0102 changes it for zone type 2 but not for type 1, which
    // shows that the screen alone does not decide.
    const struct {
        uint16_t screen;
        int zone_type;
        uint16_t phrase;
    } cases[] = {{SCN_02_1116, 0, 2043}, {SCN_03_0102, 2, 614}, {SCN_03_0102, 1, 100}, {SCN_01_0307, 0, 100}};
    for (const auto& c : cases) {
        Show(c.screen);
        Apply({{lite_zone_type, c.zone_type}});
        // At resets the whole line to the default field, so the object has to be set after it. The
        // member changes this same line, because SetUp handed its address to Set_global_v_fld.
        At(0);
        line.object = 100;
        EXPECT_TRUE(Lite_zone_type());
        EXPECT_EQ(line.object, c.phrase) << c.screen << " type " << c.zone_type;
    }
}

TEST_F(ConditionContract, DropLegPressureAndOutsideHumidityNeedAddressedPoints)
{
    // The point hooks give an allocated slot its type and take its address.
    Attach_point_hooks();
    // The setting is on from the start, so while Monitor_outside_humidity is false below, it is
    // the points that are lacking and not the setting.
    Apply({{hvdh_mntr_outside_humidity, 1}});
    EXPECT_FALSE(Drop_leg_pressure());
    EXPECT_FALSE(Monitor_outside_humidity());
    // Writing BP_ALLOCATE asks for a free board-point slot, and the parameter then holds the index
    // of that slot. The slot has no address yet, and both lines must still hide.
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfcd_dleg_psi, 1), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, glob_outside_air_temp), AOK);
    EXPECT_FALSE(Drop_leg_pressure()) << "allocated without an address";
    EXPECT_FALSE(Monitor_outside_humidity()) << "allocated without an address";
    // The address is written to the point and not to the parameter: Db_getval reads the slot index
    // stored by the allocation, and BPINDEX says that the write goes to that slot. The two points
    // get different addresses, 301 and 302.
    ASSERT_EQ(Db_putval(301, Db_point_type_pnum(2, 0), BPINDEX, Db_getval(rfcd_dleg_psi, 1)), AOK);
    ASSERT_EQ(Db_putval(302, Db_point_type_pnum(2, 0), BPINDEX, Db_getval(glob_outside_air_temp)), AOK);
    EXPECT_TRUE(Drop_leg_pressure());
    EXPECT_TRUE(Monitor_outside_humidity());
    // Both points keep their addresses here, so the line now hides through the setting alone.
    // Monitor_outside_humidity therefore needs the setting as well as an addressed point.
    Apply({{hvdh_mntr_outside_humidity, 0}});
    EXPECT_FALSE(Monitor_outside_humidity());
}

}  // namespace

}  // namespace conditions_common_test_file
