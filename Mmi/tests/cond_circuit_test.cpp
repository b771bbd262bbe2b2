// The circuit, defrost, case-controller and floating-suction conditions: each against a
// database with nothing configured and against a configuration worked out by hand; then the
// list lines, the termination input and the page link.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Mmi/moi.h"
#include "Mmi/tests/cond_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace cond_circuit_test_file {

namespace {

using namespace cond_test;

#define M(f) #f, f

// A hot-gas defrost with the given termination type.
void Defrost_term(int32_t term)
{
    Put(rfct_defr_type, 1);
    Put(rfct_defr_term_type, term);
}
// A model 524 (type 1) or 521 (type 0) with the given valve (0 solenoid, 1 QRV, 2 TZB).
void Model(int32_t type, int32_t valve)
{
    Put(rf52_type, type);
    Put(rf52_valve_type, valve);
}
// Rack 1 with suction groups 2 and 3 at its two positions.
void Rack_of_two()
{
    Put_at(refr_num_of_sctn_grps_per_rack, 2, 1);
    Put_at(refr_sctn_grp_index, 2, 1, 1);
    Put_at(refr_sctn_grp_index, 3, 1, 2);
}

const cond_row circuit_rows[] = {
    // defrost type and termination
    {M(Defrost_air_elec_gas_or_time_off), [] { Put(rfct_defr_type, 3); }, 1, 0},
    {M(Defrost_type_or_Box_door), [] { Put(rfct_box_door_enable, 1); }, 1, 0},
    {M(Hot_gas_defrost), [] { Put(rfct_defr_type, 1); }, 1, 0},
    {M(Type_of_defrost_not_time_off), [] { Put(rfct_defr_type, 2); }, 0, 0},
    {M(Type_of_defrost_not_time_off), [] { Put(rfct_defr_type, 1); }, 1, 0},
    {M(Type_of_defrost_not_time_off), [] { Put(rfct_defr_type, 3); }, 1, 0},
    {M(Termination_type_not_on_off_input), [] { Defrost_term(1); }, 1, 0},
    {M(Defrost_not_SI_term), [] { Defrost_term(0); }, 1, 0},
    {M(Defrost_not_OI_term), [] { Defrost_term(2); }, 1, 0},
    // no defrost test: shows without defrost, hides for a time-off defrost
    {M(Defrost_not_SI_or_OI_term), [] { Put(rfct_defr_type, 2); }, 0, 1},
    {M(Defrost_not_SI_or_gas_term), [] { Defrost_term(4); }, 1, 0},
    {M(Term_on_defrost_sensor_or_OI), [] { Defrost_term(2); }, 1, 0},
    {M(Term_on_defrost_or_OI_multi), [] { Defrost_term(0); Put(rfct_num_of_sensors_per_circ, 2); }, 1, 0},
    {M(Term_on_hot_gas_return), [] { Defrost_term(4); }, 1, 0},
    {M(Term_any_but_hot_gas), [] { Defrost_term(1); Put(rfct_num_of_sensors_per_circ, 2); }, 1, 0},
    {M(Term_any_but_hot_gas_need_multi),
     [] { Defrost_term(0); Put(rfct_num_of_sensors_per_circ, 2); Put(rfct_term_input_each_case, 1); }, 1, 0},
    {M(Term_defrost_on_38case), [] { Defrost_term(3); }, 0, 0},
    {M(Term_defrost_on_38case), [] { Defrost_term(1); }, 1, 0},
    {M(Term_defrost_on_38case), [] { Defrost_term(2); }, 1, 0},
    {M(Term_defrost_on_38case), [] { Defrost_term(4); }, 1, 0},
    // a termination type without any defrost shows nothing
    {M(Term_defrost_on_38case), [] { Put(rfct_defr_term_type, 1); }, 0, 0},
    {M(Defrost_Terminated), [] { Put(rfct_term_output_each_case, 1); Put(rfct_algo_status, 3); }, 0, 1},
    {M(Defrost_Terminated_Not), [] { Put(rfct_term_output_each_case, 1); Put(rfct_algo_status, 4); }, 1, 0},
    {M(Number_of_defrosts), [] { Put(rfct_defr_type, 4); Put(rfct_defr_num_per_day, 1); }, 1, 0},
    // circuits, temperature control and circuit fans
    {M(Need_temp_control_range), [] { Put(rfct_temp_cntl_enabl, 1); }, 1, 0},
    {M(Circuits_in_suction_group), [] { Put(rfct_num_of_circuits, 1); }, 1, 0},
    {M(Temperature_control), [] { Put(rfct_temp_cntl_enabl, 1); }, 1, 0},
    {M(Temperature_control_multi_sensor), [] { Put(rfct_temp_cntl_enabl, 1); Put(rfct_num_of_sensors_per_circ, 2); }, 1, 0},
    // a networked circuit: the case controller's method decides, not the circuit's enable
    {M(Temp_control_method_not_none), [] { Put(rfct_type, 1); Model(1, 2); }, 1, 0},
    {M(Temp_control_method_not_EEPR), [] { Put(rfct_temp_cntl_enabl, 1); }, 1, 0},
    {M(Temp_control_method_EEPR), [] { Put(rfct_temp_cntl_enabl, 2); }, 1, 0},
    {M(Fixture_name_is_user_defined), [] { Put(rfct_fixture_name_num, 13); }, 1, 0},
    {M(List_count_day_type), [] { Put(rfct_mlc_time_length, 2); }, 1, 0},
    {M(List_count_30day_type), [] { Put(rfct_mlc_time_length, 3); }, 1, 0},
    {M(List_count_hour_type), [] { Put(rfct_mlc_time_length, 3); }, 0, 1},
    {M(Circuit_fan_control), [] { Put(rfct_fan_control_enable, 1); Put(rfct_defr_type, 1); }, 1, 0},
    {M(Circuit_fans_on_during_defrost),
     [] { Put(rfct_fan_control_enable, 1); Put(rfct_defr_type, 1); Put(rfct_defr_fans_on_during_def, 1); }, 1, 0},
    {M(Circuit_fans_off_during_defrost), [] { Put(rfct_fan_control_enable, 1); Put(rfct_defr_type, 1); }, 1, 0},
    {M(Circuit_stop_fan_on_hi_temp),
     [] {
         Put(rfct_fan_control_enable, 1);
         Put(rfct_defr_type, 1);
         Put(rfct_defr_fans_on_during_def, 1);
         Put(rfct_defr_stop_fan_ontemp, 1);
     },
     1, 0},
    // fans on in defrost without the high-temperature stop: no delay question
    {M(Circuit_fan_ask_delay_control),
     [] { Put(rfct_fan_control_enable, 1); Put(rfct_defr_type, 1); Put(rfct_defr_fans_on_during_def, 1); }, 0, 0},
    {M(Circuit_fan_delay_control),
     [] { Put(rfct_fan_control_enable, 1); Put(rfct_defr_type, 1); Put(rfct_defr_fan_delay_cntl, 1); }, 1, 0},
    {M(Circuit_start_fan_on_time),
     [] {
         Put(rfct_fan_control_enable, 1);
         Put(rfct_defr_type, 1);
         Put(rfct_defr_fan_delay_cntl, 1);
         Put(rfct_defr_strt_fan_ontime, 1);
     },
     1, 0},
    {M(Circuit_start_fan_on_temp),
     [] { Put(rfct_fan_control_enable, 1); Put(rfct_defr_type, 1); Put(rfct_defr_fan_delay_cntl, 1); }, 1, 0},
    {M(Have_evaps), [] { Put(rfct_num_of_circuits, 3); }, 1, 0},
    // circuits on the rack's second group only, while the selected group has none
    {M(Have_evaps_on_rack), [] { Rack_of_two(); Put_at(rfct_num_of_circuits, 2, 3); }, 1, 0},
    // case controllers
    {M(Multiple_evaps_and_defrost), [] { Put(rf52_num_of_qrc521s_in_circ, 2); Put(rf52_defr_cntl, 1); }, 1, 0},
    {M(Number_of_521_defrosts), [] { Put(wk52_def_sched, 2); }, 1, 0},
    {M(Temp_control_method_target), [] { Put(rf52_temp_cntl_mthd, 2); Model(0, 1); }, 1, 0},
    {M(Temp_control_method_target_or_TZB), [] { Model(0, 2); }, 1, 0},
    // a solenoid (valve 0) is on/off control by nature; a TZB valve never is
    {M(Temp_control_method_cico), [] { Model(0, 2); Put(rf52_temp_cntl_mthd, 1); }, 0, 1},
    {M(Temp_control_method_525_delta), [] { Put(rf52_temp_cntl_mthd, 1); }, 0, 1},
    {M(Temp_control_method_525_out_temp), [] { Put(rf52_temp_cntl_mthd, 1); }, 1, 0},
    {M(Mop_control), [] { Put(rf52_mop_cntl, 1); }, 1, 0},
    {M(Coordinated_def_and_def_ctrl), [] { Put(rf52_defr_coord_defr_sp, 1); Put(rf52_defr_cntl, 1); }, 1, 0},
    {M(Number_of_defrosts_and_def_ctrl), [] { Put(rf52_defr_cntl, 1); Put(rf52_defr_num_per_day_sp, 1); }, 1, 0},
    {M(Dont_stop_def_on_time_and_def_ctrl), [] { Put(rf52_defr_cntl, 1); }, 1, 0},
    {M(Fans_off_during_def_and_def_ctrl), [] { Put(rf52_defr_cntl, 1); }, 1, 0},
    // terminating on case temperature hides the fan delay
    {M(Fan_delay_control), [] { Put(rf52_defr_cntl, 1); Put(rf52_defr_fan_delay_cntl, 1); Put(rf52_defr_terminate_type, 1); }, 0, 0},
    {M(Drip_down_control), [] { Put(rf52_defr_cntl, 1); }, 1, 0},
    {M(Drip_down_delay), [] { Put(rf52_defr_cntl, 1); Put(rf52_defr_dripdown_cntl, 1); }, 1, 0},
    {M(Num_521_lite_scheds), [] { Put(rf52_lite_num_of_scheds, 1); }, 1, 0},
    {M(Is_Solenoid), [] { Model(0, 1); }, 0, 1},
    {M(Is_TZB), [] { Model(0, 2); }, 1, 0},
    {M(Use_defrost_termination1), [] { Model(1, 0); }, 1, 0},
    {M(Use_defrost_termination2), [] { Model(1, 0); }, 0, 1},
    {M(At_least_two_disch_sensors), [] { Model(1, 2); Put(rf52_disch_sensors, 2); }, 1, 0},
    {M(Use_QRC_cico), [] { Model(0, 2); }, 0, 1},
    {M(Number_of_disch_sensors), [] { Model(1, 2); Put(rf52_disch_sensors, 1); }, 1, 0},
    {M(Start_fan_on_time),
     [] { Put(rf52_defr_cntl, 1); Put(rf52_defr_fan_delay_cntl, 1); Put(rf52_defr_strt_fan_ontime, 1); }, 1, 0},
    {M(Start_fan_on_temp), [] { Put(rf52_defr_cntl, 1); Put(rf52_defr_fan_delay_cntl, 1); }, 1, 0},
    {M(Case_controller_not_521), [] { Model(2, 0); }, 1, 0},
    {M(Digital_input_1_box_door), [] { Put(wk52_input_pin_1_mode, 2); }, 1, 0},
    {M(Digital_input_2_box_door), [] { Put(wk52_input_pin_2_mode, 1); }, 0, 0},
    {M(Digital_input_2_box_door), [] { Put(wk52_input_pin_2_mode, 2); }, 1, 0},
    // the first input's box door says nothing of the second
    {M(Digital_input_2_box_door), [] { Put(wk52_input_pin_1_mode, 2); }, 0, 0},
    {M(Digital_input_1_dual_temp), [] { Put(wk52_input_pin_1_mode, 1); }, 1, 0},
    {M(Digital_input_2_dual_temp), [] { Put(wk52_input_pin_2_mode, 1); }, 1, 0},
    {M(Monitor_discharge_B), [] { Put(rf52_monitor_disc_b_enable, 1); }, 1, 0},
    {M(Monitor_discharge_C), [] { Put(rf52_monitor_disc_c_enable, 1); }, 1, 0},
    {M(Terminate_on_case_temp),
     [] { Put(rf52_defr_cntl, 1); Put(rf52_defr_terminate_type, 1); Put(rf52_defr_stop_on_case_temp, 1); }, 1, 0},
    {M(Termination_options_524),
     [] {
         Put(rf52_defr_cntl, 1);
         Put(rf52_defr_terminate_type, 1);
         Put(rf52_defr_stop_on_case_temp, 1);
         Model(1, 0);
         Put(rf52_disch_sensors, 2);
     },
     1, 0},
    {M(TZB_and_hot_gas), [] { Model(1, 2); Put(rf52_defr_hot_gas, 1); }, 1, 0},
    {M(Defrost_and_TZB), [] { Put(rf52_defr_cntl, 1); Model(1, 2); }, 1, 0},
    {M(Display_second_sensor_data), [] { Model(1, 2); Put(rf52_disch_sensors, 1); }, 0, 1},
    {M(Display_third_sensor_data), [] { Model(1, 2); Put(rf52_disch_sensors, 2); }, 0, 1},
    {M(Show_reaction), [] { Put(rf52_temp_cntl_mthd, 2); }, 1, 0},
    {M(Show_range_pm), [] { Model(1, 0); }, 0, 1},
    {M(Show_target), [] { Model(1, 0); }, 0, 1},
    {M(Show_targets_partner), [] { Model(1, 1); }, 0, 1},
    {M(Term_sensor_is_defrost), [] { Put(rf52_defr_term_sensor, 3); }, 1, 0},
    {M(Term_sensor_is_NOT_defrost), [] { Put(rf52_defr_term_sensor, 3); }, 0, 1},
    {M(Non_std_sensor_names), [] { Put(rf52_sensor_name_type, 2); }, 1, 0},
    {M(Alt_sensor_names), [] { Put(rf52_sensor_name_type, 2); }, 0, 0},
    {M(Alt_sensor_names), [] { Put(rf52_sensor_name_type, 1); }, 1, 0},
    // the line with item offset 1 shows the second sensor
    {M(Is_sensor_in_auto), [] { Put(wk52_s2_in_manual, 1); }, 1, 0},
    {M(Is_sensor_in_manual), [] { Put(wk52_s2_in_manual, 1); }, 0, 1},
    {M(Is_defrost_sensor_in_auto), [] { Put(rf52_defr_term_sensor, 3); Put(wk52_s2_in_manual, 1); }, 1, 0},
    {M(Is_defrost_sensor_in_manual), [] { Put(rf52_defr_term_sensor, 3); }, 1, 0},
    {M(Is_Term_sensor), [] { Model(1, 0); Put(rf52_defr_terminate_type, 1); }, 1, 0},
    {M(QRC524_with_QRV_or_Sole), [] { Model(1, 1); }, 1, 0},
    {M(Valve_QRV_or_Solenoid), [] { Model(1, 2); }, 0, 1},
    {M(Termination_based), [] { Put(rf52_defr_terminate_type, 1); Model(1, 0); Put(rf52_disch_sensors, 2); }, 1, 0},
    // floating suction
    {M(Float_suction_on_38), [] { Put(rfsg_float_on_type, 3); }, 1, 0},
    {M(Float_suction_on_52x), [] { Put(rfsg_float_on_type, 2); }, 1, 0},
    {M(Floating_suction), [] { Put(rfsg_float_on_type, 1); }, 1, 0},
    {M(Floating_suction_and_YXO), [] { Put(rfsg_float_on_type, 1); }, 0, 0},
    {M(Floating_suction_and_not_YXO), [] { Put(rfsg_float_on_type, 4); }, 1, 0},
    {M(Floating_suction_on_all_cases), [] { Put(rfsg_float_on_type, 4); }, 1, 0},
    {M(Floating_suction_on_all_cases_any), [] { Rack_of_two(); Put_at(rfsg_float_on_type, 4, 3); }, 1, 0},
    {M(Floating_suction_but_not_all_cases), [] { Put(rfsg_float_on_type, 4); }, 0, 0},
    {M(Floating_suction_but_not_all_cases), [] { Put(rfsg_float_on_type, 2); }, 1, 0},
    {M(Floating_suction_but_not_all_cases), [] { Put(rfsg_float_on_type, 1); }, 1, 0},
    {M(Floating_suction_but_not_all_cases), [] { Put(rfsg_float_on_type, 3); }, 1, 0},
    {M(Floating_suction_with_case), [] { Put(rfsg_float_on_type, 2); }, 1, 0},
    // further members
    {M(Number_of_scn_grps_in_rack_n_cases), [] { Put(refr_num_of_sctn_grps_per_rack, 1); Put(rfct_num_of_circuits, 1); }, 1, 0},
    {M(Box_door_alarm_allowed), [] { Put(rfct_box_door_enable, 1); Put(rfct_fixture_type_num, 1); }, 0, 0},
};

class CircuitConditions : public Cond_fixture {};

TEST_F(CircuitConditions, EachMemberUnconfiguredAndConfigured)
{
    Run_table(circuit_rows, std::size(circuit_rows));
}

TEST_F(CircuitConditions, HistoryScreenReadsTheModelOfTheShownNode)
{
    cur_dim.index[DIM_OCTL] = 3;
    Put_at(boot_octl_dim1, 2, 3);
    Put_at(boot_octl_dim2, 4, 3);
    Put_at(rf52_type, 1, 2, 4);
    EXPECT_EQ(Have_hist_qrc524(), 1);
    EXPECT_EQ(Have_hist_qrc521(), 0);
    Put_at(rf52_type, 2, 2, 4);
    EXPECT_EQ(Have_hist_qrc524(), 0);
    EXPECT_EQ(Have_hist_qrc521(), 1);
}

// A circuit in defrost that terminates each case by output shows as terminated once the
// case's termination input is on.
TEST_F(CircuitConditions, TerminatedFollowsTheCaseTerminationInput)
{
    Put(rfct_term_output_each_case, 1);
    Put(rfct_algo_status, 3);
    Put(rfct_defr_term, 5);
    EXPECT_EQ(Defrost_Terminated(), 0);
    Put_at(digi_current_value, 1, 5);
    EXPECT_EQ(Defrost_Terminated(), 1);
    Put(rfct_algo_status, 1);  // out of defrost
    Put_at(digi_current_value, 0, 5);
    EXPECT_EQ(Defrost_Terminated(), 1);
}

// Circuit lines of a list of ten lines a page: which lines show and when the page key stops.
TEST_F(CircuitConditions, CircuitListLinesAndPageLink)
{
    struct row {
        int32_t circuits, page, o;
        bool pack_config;
        uint8_t shown;
        bool link_kept;
    };
    const row rows[] = {
        {10, 1, 10, false, 1, false},  // 10 > 9: nothing left for page 2
        {11, 1, 10, false, 1, true},
        {11, 2, 1, false, 1, false},
        {11, 2, 2, false, 0, false},
        {10, 1, 10, true, 1, true},    // the pack configuration keeps its link
        {0, 1, 1, false, 0, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.circuits << " circuits, page " << r.page << ", o " << r.o);
        Unconfigure();
        Put(rfct_num_of_circuits, r.circuits);
        page_num = r.page;
        flds_per_page = 10;
        line.o = uint16_t(r.o);
        if (r.pack_config) Show_screen(5823);
        EXPECT_EQ(Number_of_circuits(), r.shown);
        EXPECT_EQ(screen_copy.next_page == LINK, r.link_kept);
    }
}

// The third line of the lighting-schedule list shows on every page up to the fifth, schedules
// or not; no line shows beyond.
TEST_F(CircuitConditions, LightScheduleLinesOfAModel521)
{
    flds_per_page = 4;
    line.o = 3;
    for (int32_t page = 1; page <= 5; ++page) {
        page_num = page;
        EXPECT_EQ(Num_521_lite_scheds(), 1) << page;
    }
    page_num = 6;
    EXPECT_EQ(Num_521_lite_scheds(), 0);
    Put(rf52_lite_num_of_scheds, 6);
    page_num = 2;
    line.o = 2;
    EXPECT_EQ(Num_521_lite_scheds(), 1);  // 4 + 2
    line.o = 4;
    EXPECT_EQ(Num_521_lite_scheds(), 0);  // 8
}

// The sensor lines name their sensor by item offset; an offset beyond the four sensors names
// none and shows neither state.
TEST_F(CircuitConditions, SensorManualFlagsByLine)
{
    Put(wk52_s1_in_manual, 1);
    Put(wk52_s5_in_manual, 2);
    const struct {
        uint16_t o;
        uint8_t in_auto, in_manual;
    } rows[] = {{0, 1, 0}, {1, 0, 1}, {2, 0, 1}, {3, 0, 0}, {4, 0, 0}};
    for (const auto& r : rows) {
        line.o = r.o;
        EXPECT_EQ(Is_sensor_in_auto(), r.in_auto) << r.o;
        EXPECT_EQ(Is_sensor_in_manual(), r.in_manual) << r.o;
    }
}

}  // namespace

namespace {

// The case-controller service pages: every conditioned line is run over the settings its
// conditions read, for the models the page is shown for; a line that no combination shows can
// never be seen there.
class ServicePageLines : public Cond_fixture {
protected:
    void SetUp() override
    {
        Cond_fixture::SetUp();
        Build_moi_names();
        Register_compiled_screens();
    }

    std::vector<std::string> Lines_never_shown(uint16_t screen, std::initializer_list<int32_t> models)
    {
        static screen_field fields[SCREEN_FIELD_MAX];
        const screen_rec* s = Get_screen_rec(screen);
        if (s == nullptr) return {"no screen"};
        const int n = Unpack_screen_fields(fields, SCREEN_FIELD_MAX, s);
        std::vector<bool> shown(size_t(n), false);
        for (int32_t model : models)
            for (int32_t valve = 0; valve <= 2; ++valve)
                for (int32_t term = 0; term <= 2; ++term)
                    for (int32_t sensors = 1; sensors <= 3; ++sensors)
                        for (int32_t flags = 0; flags < 8; ++flags) {
                            Unconfigure();
                            Put(rf52_type, model);
                            Put(rf52_valve_type, valve);
                            Put(rf52_defr_terminate_type, term);
                            Put(rf52_disch_sensors, sensors);
                            Put(rf52_defr_cntl, flags & 1);
                            Put(rf52_defr_hot_gas, (flags >> 1) & 1);
                            Put(rf52_defr_stop_on_case_temp, (flags >> 2) & 1);
                            for (int i = 0; i < n; ++i) {
                                screen_field f = fields[i];
                                Set_global_v_fld(&f);
                                if (f.vif == 0 || f.vif == FIRST_VIF || Call_vif(f.vif) != 0) shown[size_t(i)] = true;
                            }
                        }
        Set_global_v_fld(&line);
        std::vector<std::string> never;
        for (int i = 0; i < n; ++i)
            if (!shown[size_t(i)])
                never.push_back("row " + std::to_string(fields[i].row) + " col " + std::to_string(fields[i].column) + " " +
                                Moi_name_part(fields[i].vif));
        return never;
    }
};

// The 524's termination-sensor lines (Time, Case Temp, Defrost sensor with their values) show on
// the 521/524 service page; the 525's page holds no line that only a 521 or 524 shows.
TEST_F(ServicePageLines, EachLineShowsForAModelOfItsPage)
{
    EXPECT_EQ(Lines_never_shown(SCN_CASE_SRV3_SCRN, {0, 1}), std::vector<std::string>{});
    EXPECT_EQ(Lines_never_shown(SCN_CASE_SRV525_1_SCRN, {2}), std::vector<std::string>{});
}

}  // namespace

}  // namespace cond_circuit_test_file
