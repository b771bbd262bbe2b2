// Conditions of the circuit (case and cold-room) screens: defrost type and termination, the
// circuit's temperature control and its fans in defrost, the lines of networked case
// controllers (models 521, 524 and 525, their valves, sensors and inputs) and the
// floating-suction lines of a suction group.
//
// Circuit settings (rfct_, rf52_) are read for the current circuit of the current suction
// group; the wk52_ working values are those of the case controller being shown. Racks hold
// their suction groups by slot. Only Number_of_circuits changes anything: it
// may stop the next-page key.
#include <cstdint>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/conditions_common.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "ids/screens.h"
#include "text/phrase_lists.h"

namespace {

// Caps the walk in Any_group_of_rack: a stored count above 5 still ends at position 5.
constexpr int SG_POSITIONS = 5;              // suction-group positions of a rack

// The conditions below read defrost type 0 as no defrost, 1 as hot gas and 2 as time off; larger
// values are further kinds of defrost.
int32_t Defr_type() { return Cond_value(rfct_defr_type); }
int32_t Term_type() { return Cond_value(rfct_defr_term_type); }
int32_t Temp_mthd() { return Cond_value(rf52_temp_cntl_mthd); }

// Whether any suction group of the current rack satisfies test.
template <typename Test>
bool Any_group_of_rack(Test test)
{
    // The current rack gives the count, and a count of 0 gives false without calling test.
    const int32_t count = Cond_value(refr_num_of_sctn_grps_per_rack);
    for (int32_t k = 1; k <= count && k <= SG_POSITIONS; ++k) {
        // A position may hold 0, meaning no group, and is skipped because test uses g as an index.
        // With a count of 3 and slots 2, 0, 4, groups 2 and 4 are tested.
        const int32_t g = Cond_rack_group(k);
        if (g != 0 && test(g)) return true;
    }
    return false;
}

// The manual flag of the sensor the line's item offset names (0: the first sensor, 1 the
// second, 2 the fourth, 3 the fifth): 1 automatic, 0 manual; -1 for an offset that names none.
int32_t Sensor_manual_flag()
{
    // The position in this table is the line's offset, so the order must match the screen lines;
    // sensor 3 has no entry.
    static constexpr uint16_t flags[] = {wk52_s1_in_manual, wk52_s2_in_manual, wk52_s4_in_manual,
                                         wk52_s5_in_manual};
    const int32_t o = Cond_offset();
    // Keeps the index inside the table. The -1 equals neither 1 nor 0, so such a line is neither
    // automatic nor manual.
    if (o < 0 || o > 3) return -1;
    return Cond_value(flags[o]);
}

// rf52_type of the circuit that the networked node cur_dim[OCTL] stands for.
int32_t Hist_node_type()
{
    const int32_t node = cur_dim.index[DIM_OCTL];
    // The node's two stored dimensions serve as suction group and circuit, in that order, so the
    // answer does not depend on the circuit selected in cur_dim.
    return Db_getval(rf52_type, Db_getval(boot_octl_dim1, BPINDEX, node), Db_getval(boot_octl_dim2, BPINDEX, node));
}

// Circuits of the current suction group; none while no group is selected (a rack without
// suction groups), which no element of the count stands for.
int32_t Circuit_count() { return cur_dim.index[DIM_SG] == 0 ? 0 : Cond_value(rfct_num_of_circuits); }

}  // namespace

// ---- defrost type and termination ----

uint8_t Defrost_air_elec_gas_or_time_off()
{
    const int32_t t = Defr_type();
    return uint8_t(t == 1 || t > 2);
}
uint8_t Defrost_type_or_Box_door() { return uint8_t(Defrost_type() || Box_door_alarm_allowed()); }
uint8_t Hot_gas_defrost() { return uint8_t(Defr_type() == 1); }
uint8_t Type_of_defrost_not_time_off() { return uint8_t(Defrost_type() && Defr_type() != 2); }
uint8_t Termination_type_not_on_off_input()
{
    // Defrost is asked first, so that a termination type still stored for a circuit without
    // defrost has no effect. The conditions below that start the same way rely on this too.
    if (!Defrost_type()) return 0;
    const int32_t t = Term_type();
    return uint8_t(t != 2 && t != 3);
}
uint8_t Defrost_not_SI_term() { return uint8_t(Defrost_type() && Term_type() == 0); }
uint8_t Defrost_not_OI_term() { return uint8_t(Defrost_type() && Term_type() == 2); }
uint8_t Defrost_not_SI_or_OI_term()
{
    // Only defrost type 2 is ruled out here; Defrost_type is not asked, so with type 0 the
    // termination type alone decides.
    if (Defr_type() == 2) return 0;
    const int32_t t = Term_type();
    return uint8_t(t == 0 || t == 2);
}
uint8_t Defrost_not_SI_or_gas_term()
{
    if (!Defrost_type()) return 0;
    const int32_t t = Term_type();
    return uint8_t(t == 0 || t == 4);
}
uint8_t Term_on_defrost_sensor_or_OI()
{
    if (!Defrost_type()) return 0;
    const int32_t t = Term_type();
    return uint8_t(t == 0 || t == 2 || t == 4);
}
uint8_t Term_on_defrost_or_OI_multi()
{
    if (!Defrost_type()) return 0;
    const int32_t t = Term_type();
    // Termination type 0 or 2 is not enough: the circuit also needs at least two sensors, since
    // the line is about several cases.
    return uint8_t((t == 0 || t == 2) && Cond_value(rfct_num_of_sensors_per_circ) > 1);
}
uint8_t Term_on_hot_gas_return() { return uint8_t(Defrost_type() && Term_type() == 4); }
uint8_t Term_any_but_hot_gas()
{
    if (!Defrost_type()) return 0;
    const int32_t t = Term_type();
    // Besides ruling out types 3 and 4, this needs more than one sensor, which the name does not
    // tell.
    return uint8_t(t != 3 && t != 4 && Cond_value(rfct_num_of_sensors_per_circ) > 1);
}
uint8_t Term_any_but_hot_gas_need_multi()
{
    // The first test has already ruled out types 3 and 4 and single-sensor circuits. Type 1 then
    // passes by itself, while type 0 or 2 also needs the per-case input setting.
    return uint8_t(Term_any_but_hot_gas() && (Term_type() == 1 || Cond_set(rfct_term_input_each_case)));
}
uint8_t Term_defrost_on_38case() { return uint8_t(Defrost_type() && Term_type() != 3); }

// True unless the circuit terminates each case by an output, is in defrost and the case's
// termination input is off.
uint8_t Defrost_Terminated()
{
    // Without per-case termination there is nothing to wait for, so the circuit counts as
    // terminated.
    if (Cond_value(rfct_term_output_each_case) == 0) return 1;
    const int32_t status = Cond_value(rfct_algo_status);
    // Statuses 3 and 4 are the ones taken as being in defrost; in other statuses the input is not
    // read.
    if (status != 3 && status != 4) return 1;
    return uint8_t(Db_getval(digi_current_value, rfct_defr_term, DIMLIST, &cur_dim) != 0);
}
uint8_t Defrost_Terminated_Not() { return uint8_t(!Defrost_Terminated()); }
// Offsets up to the daily count show: with 4 defrosts a day, offset 4 shows and offset 5 does not.
uint8_t Number_of_defrosts() { return uint8_t(Defr_type() != 0 && Cond_value(rfct_defr_num_per_day) >= Cond_offset()); }

// ---- circuits, temperature control and circuit fans ----

uint8_t Need_temp_control_range()
{
    // The value 2 of rfct_temp_cntl_enabl counts as control being set, yet has no range line. The
    // check applies to circuits on case controllers as well.
    return uint8_t(Temp_control_method_not_none() && Cond_value(rfct_temp_cntl_enabl) != 2);
}

// Circuit lines of a list of the current suction group's circuits; stops the next-page key
// when no circuit is left for the next page (except on the pack configuration).
uint8_t Number_of_circuits()
{
    const int32_t n = Circuit_count();
    // Compares the last item of this page with the count. With 10 lines a page, 20 circuits stop
    // the key on page 2 (20 > 19), while 21 leave it working there (20 > 20 is false). With no
    // circuits it stops on page 1.
    if (!(Cond_shown_screen() == SCN_PACK_CONFIG) && page_num * flds_per_page > n - 1) Cond_end_of_list();
    return uint8_t(Cond_page_item(flds_per_page) <= n);
}
uint8_t Circuits_in_suction_group() { return uint8_t(Circuit_count() >= Cond_offset()); }
uint8_t Temperature_control() { return uint8_t(Cond_set(rfct_temp_cntl_enabl)); }
uint8_t Temperature_control_multi_sensor()
{
    return uint8_t(Cond_set(rfct_temp_cntl_enabl) && Cond_value(rfct_num_of_sensors_per_circ) > 1);
}
uint8_t Temp_control_method_not_none()
{
    // A circuit of type 0 is judged by its own enable setting; the others are judged by the valve
    // and method of their case controller.
    if (Cond_value(rfct_type) == 0) return uint8_t(Cond_set(rfct_temp_cntl_enabl));
    // A TZB valve passes through the 524 test, because the cico test rejects it. A solenoid passes
    // with whatever method is set, but a valve that is neither gives 0 with method 0.
    return uint8_t((Case_controller_524() && Is_TZB()) || Temp_control_method_target() ||
               Temp_control_method_cico());
}
// Together with the next condition this splits the circuits that have a method: one of the two
// holds for them, and neither when there is no method.
uint8_t Temp_control_method_not_EEPR() { return uint8_t(Temp_control_method_not_none() && !ChkIfEeprCtrl()); }
uint8_t Temp_control_method_EEPR() { return uint8_t(Temp_control_method_not_none() && ChkIfEeprCtrl()); }
uint8_t Fixture_name_is_user_defined()
{
    // The setting is a position in the fixture list, so it is turned into its phrase and compared
    // by phrase; the entry may move within the list without a change here.
    return uint8_t(Get_list_phrase(LIS_CASE_FIXTURE_NAME, Cond_value(rfct_fixture_name_num)) == FPH_User_Def);
}
uint8_t List_count_day_type() { return uint8_t(Db_getval(rfct_mlc_time_length) == 2); }
uint8_t List_count_30day_type() { return uint8_t(Db_getval(rfct_mlc_time_length) == 3); }
// Serves as the fallback: a time length other than 2 or 3 counts as hours, so one of the three
// units applies whatever is stored.
uint8_t List_count_hour_type() { return uint8_t(!List_count_day_type() && !List_count_30day_type()); }
uint8_t Circuit_fan_control() { return uint8_t(Cond_set(rfct_fan_control_enable) && Defrost_type()); }
uint8_t Circuit_fans_on_during_defrost()
{
    return uint8_t(Circuit_fan_control() && Cond_set(rfct_defr_fans_on_during_def));
}
uint8_t Circuit_fans_off_during_defrost()
{
    // Not the plain opposite of the condition above: without fan control or defrost both give 0.
    return uint8_t(Circuit_fan_control() && Cond_value(rfct_defr_fans_on_during_def) == 0);
}
uint8_t Circuit_stop_fan_on_hi_temp()
{
    return uint8_t(Circuit_fans_on_during_defrost() && Cond_set(rfct_defr_stop_fan_ontemp));
}
uint8_t Circuit_fan_ask_delay_control()
{
    // A delay makes sense only if the fans can stop in defrost, either from its start or on high
    // temperature. Fans that run throughout, with the temperature stop off, give 0.
    return uint8_t(Circuit_fans_off_during_defrost() ||
               (Circuit_fans_on_during_defrost() && Circuit_stop_fan_on_hi_temp()));
}
uint8_t Circuit_fan_delay_control()
{
    return uint8_t(Circuit_fan_ask_delay_control() && Cond_set(rfct_defr_fan_delay_cntl));
}
uint8_t Circuit_start_fan_on_time()
{
    // Start on time and start on temperature come from one setting, so they exclude each other;
    // both are 0 while the delay control is off.
    return uint8_t(Circuit_fan_delay_control() && Cond_set(rfct_defr_strt_fan_ontime));
}
uint8_t Circuit_start_fan_on_temp()
{
    return uint8_t(Circuit_fan_delay_control() && Cond_value(rfct_defr_strt_fan_ontime) == 0);
}
uint8_t Have_evaps() { return uint8_t(Circuit_count() > 0); }
uint8_t Have_evaps_on_rack()
{
    // Each group's count is read by its own index, so the result covers the whole rack and not
    // just the selected group.
    return uint8_t(Any_group_of_rack([](int32_t g) { return Db_getval(rfct_num_of_circuits, g) != 0; }));
}

// ---- case controllers ----

uint8_t Multiple_evaps_and_defrost() { return uint8_t(Cond_value(rf52_num_of_qrc521s_in_circ) > 1 && Defrost_ctrl()); }
// The count is cut to eight bits before the comparison, so a reading of -1 would count as 255 and
// one of 260 as 4.
uint8_t Number_of_521_defrosts() { return uint8_t(uint8_t(Db_getval(wk52_def_sched)) >= Cond_offset()); }
uint8_t Temp_control_method_target() { return uint8_t(Temp_mthd() == 2 && Is_QRV()); }
// Wider than the condition above: a TZB valve passes with whatever method is set, and method 2
// passes with whatever valve.
uint8_t Temp_control_method_target_or_TZB() { return uint8_t(Is_TZB() || Temp_mthd() == 2); }
// A solenoid counts as cico even when another method is stored; a TZB valve does not, even with
// method 1.
uint8_t Temp_control_method_cico() { return uint8_t(!Is_TZB() && (Temp_mthd() == 1 || Is_Solenoid())); }
// This and the next condition read the method number without checking the model. Method 1
// satisfies the cico condition as well, so they fit only lines meant for a 525.
uint8_t Temp_control_method_525_delta() { return uint8_t(Temp_mthd() == 0); }
uint8_t Temp_control_method_525_out_temp() { return uint8_t(Temp_mthd() == 1); }
uint8_t Mop_control() { return uint8_t(Cond_set(rf52_mop_cntl)); }
uint8_t Coordinated_def_and_def_ctrl() { return uint8_t(Cond_set(rf52_defr_coord_defr_sp) && Defrost_ctrl()); }
uint8_t Number_of_defrosts_and_def_ctrl()
{
    return uint8_t(Defrost_ctrl() && Cond_value(rf52_defr_num_per_day_sp) >= Cond_offset());
}
uint8_t Dont_stop_def_on_time_and_def_ctrl()
{
    return uint8_t(Defrost_ctrl() && Cond_value(rf52_defr_stop_on_temp_cntl) == 0);
}
uint8_t Fans_off_during_def_and_def_ctrl()
{
    return uint8_t(Defrost_ctrl_with_NO_case_temp() && Defrost_ctrl() && Cond_value(rf52_defr_fans_on_during) == 0);
}
uint8_t Fan_delay_control()
{
    return uint8_t(Defrost_ctrl_with_NO_case_temp() && Defrost_ctrl() && Cond_set(rf52_defr_fan_delay_cntl));
}
uint8_t Drip_down_control()
{
    return uint8_t(Defrost_ctrl_with_NO_case_temp() && Fans_off_during_def_and_def_ctrl());
}
uint8_t Drip_down_delay()
{
    // Unlike Drip_down_control, this does not ask whether the fans are off during defrost.
    return uint8_t(Defrost_ctrl_with_NO_case_temp() && Defrost_ctrl() && Cond_set(rf52_defr_dripdown_cntl));
}
// Lighting-schedule lines of a model 521: at most five pages; the third line shows on each.
uint8_t Num_521_lite_scheds()
{
    // Tested before the offset, so the third line disappears too once the page index passes 4.
    if (Get_page_index() > 4) return 0;
    return uint8_t(Cond_offset() == 3 || uint8_t(Cond_value(rf52_lite_num_of_scheds)) >= Cond_paged_item(flds_per_page));
}
uint8_t Is_Solenoid() { return uint8_t(Cond_value(rf52_valve_type) == 0); }
// Valve type 0 is a solenoid, 2 a TZB and, as Is_52x_Or_Jqv_And_Eev reads it, 1 a QRV.
uint8_t Is_TZB() { return uint8_t(Cond_value(rf52_valve_type) == 2); }
uint8_t Use_defrost_termination1() { return QRC524_with_QRV_or_Sole(); }
uint8_t Use_defrost_termination2()
{
    // Complements Use_defrost_termination1 on a 524: a solenoid or QRV valve takes that one, a TZB
    // valve this one. On a 521 the solenoid and QRV valves come here.
    return uint8_t((Case_controller_524() && Is_TZB()) || (Case_controller_521() && (Is_QRV() || Is_Solenoid())));
}
uint8_t At_least_two_disch_sensors() { return uint8_t(Case_controller_524() && Cond_value(rf52_disch_sensors) > 1); }
uint8_t Use_QRC_cico() { return uint8_t((Temp_control_method_cico() && Is_QRV()) || Is_Solenoid()); }
uint8_t Number_of_disch_sensors() { return uint8_t(Is_TZB() && Cond_value(rf52_disch_sensors) >= Cond_offset()); }
uint8_t Start_fan_on_time() { return uint8_t(Fan_delay_control() && Cond_set(rf52_defr_strt_fan_ontime)); }
uint8_t Start_fan_on_temp()
{
    // Not the plain opposite of Start_fan_on_time, which does not ask for the fans to be off
    // during defrost. With fans running and a delay set, this is 0 whatever the start setting.
    return uint8_t(Defrost_ctrl_with_NO_case_temp() && Fans_off_during_def_and_def_ctrl() && Fan_delay_control() &&
               !Start_fan_on_time());
}
// Model 521 is stored as type 0, so a nonzero type means another model.
uint8_t Case_controller_not_521() { return uint8_t(Cond_value(rf52_type) != 0); }
// Each input pin has a single mode, 2 for box door and 1 for dual temperature, so one pin cannot
// satisfy both kinds of condition.
uint8_t Digital_input_1_box_door() { return uint8_t(Db_getval(wk52_input_pin_1_mode) == 2); }
uint8_t Digital_input_2_box_door() { return uint8_t(Db_getval(wk52_input_pin_2_mode) == 2); }
uint8_t Digital_input_1_dual_temp() { return uint8_t(Db_getval(wk52_input_pin_1_mode) == 1); }
uint8_t Digital_input_2_dual_temp() { return uint8_t(Db_getval(wk52_input_pin_2_mode) == 1); }
uint8_t Monitor_discharge_B() { return uint8_t(Cond_set(rf52_monitor_disc_b_enable)); }
uint8_t Monitor_discharge_C() { return uint8_t(Cond_set(rf52_monitor_disc_c_enable)); }
uint8_t Terminate_on_case_temp()
{
    return uint8_t(Defrost_ctrl() && Stop_def_on_time_no() && Cond_set(rf52_defr_stop_on_case_temp));
}
uint8_t Termination_options_524() { return uint8_t(Terminate_on_case_temp() && At_least_two_disch_sensors()); }
uint8_t TZB_and_hot_gas() { return uint8_t(Is_TZB() && Cond_set(rf52_defr_hot_gas)); }
uint8_t Defrost_and_TZB() { return uint8_t(Defrost_ctrl() && Is_TZB()); }
uint8_t Display_second_sensor_data()
{
    // Only a TZB valve limits the line. With two discharge sensors the second sensor shows, while
    // the third still needs discharge C to be monitored.
    return uint8_t(!Is_TZB() || Cond_value(rf52_disch_sensors) > 1 || Monitor_discharge_B());
}
uint8_t Display_third_sensor_data()
{
    return uint8_t(!Is_TZB() || Cond_value(rf52_disch_sensors) == 3 || Monitor_discharge_C());
}
uint8_t Show_reaction() { return uint8_t(Temp_mthd() == 2); }
uint8_t Show_range_pm() { return uint8_t(!Case_controller_524() && (Temp_mthd() == 1 || Is_Solenoid())); }
// The target line: a 524 shows it for every method but injection; other models also show it
// for injection through a solenoid.
uint8_t Show_target()
{
    const int32_t m = Temp_mthd();
    // Method 0 is injection. With a solenoid and method 0, a 524 gives 0 here, whereas a 521 goes
    // on to the next line and gives 1.
    if (Case_controller_524()) return uint8_t(m != 0);
    return uint8_t(m != 0 || Is_Solenoid());
}
uint8_t Show_targets_partner() { return uint8_t(Show_reaction() || Show_range_pm()); }
// Covers every node type but 1, so a model that is neither 521 nor 524 counts here as well.
uint8_t Have_hist_qrc521() { return uint8_t(Hist_node_type() != 1); }
uint8_t Have_hist_qrc524() { return uint8_t(Hist_node_type() == 1); }
uint8_t Term_sensor_is_defrost() { return uint8_t(Cond_value(rf52_defr_term_sensor) == 3); }
uint8_t Term_sensor_is_NOT_defrost() { return uint8_t(Cond_value(rf52_defr_term_sensor) != 3); }
// Includes the alternative names: type 1 satisfies this and the next condition, type 2 only this
// one.
uint8_t Non_std_sensor_names() { return uint8_t(Cond_value(rf52_sensor_name_type) > 0); }
uint8_t Alt_sensor_names() { return uint8_t(Cond_value(rf52_sensor_name_type) == 1); }
uint8_t Is_sensor_in_auto() { return uint8_t(Sensor_manual_flag() == 1); }
uint8_t Is_sensor_in_manual() { return uint8_t(Sensor_manual_flag() == 0); }
// The flag still comes from the line's offset, not from the termination sensor, so the line must
// carry the offset of the sensor it shows.
uint8_t Is_defrost_sensor_in_auto() { return uint8_t(Term_sensor_is_defrost() && Sensor_manual_flag() == 1); }
uint8_t Is_defrost_sensor_in_manual() { return uint8_t(Term_sensor_is_defrost() && Sensor_manual_flag() == 0); }
uint8_t Is_Term_sensor()
{
    // The offset is compared for equality, not as a count: termination type 2 shows the line with
    // offset 2 and no other.
    return uint8_t(Case_controller_524() && !Is_TZB() && Cond_value(rf52_defr_terminate_type) == Cond_offset());
}
uint8_t QRC524_with_QRV_or_Sole() { return uint8_t(Case_controller_524() && (Is_QRV() || Is_Solenoid())); }
uint8_t Valve_QRV_or_Solenoid() { return uint8_t(Is_QRV() || Is_Solenoid()); }
uint8_t Termination_based() { return uint8_t(Defrost_ctrl_with_case_temp() && At_least_two_disch_sensors()); }

// ---- floating suction ----

uint8_t Float_suction_on_38()
{
    // Types 1 and 3 count as floating on the 38, 2 on a 52x, 4 on all cases and 0 as no floating.
    // Type 4 thus fails this and the 52x condition, though it passes Floating_suction.
    const int32_t t = Cond_value(rfsg_float_on_type);
    return uint8_t(t == 1 || t == 3);
}
uint8_t Float_suction_on_52x() { return uint8_t(Cond_value(rfsg_float_on_type) == 2); }
uint8_t Floating_suction() { return uint8_t(Cond_value(rfsg_float_on_type) != 0); }
uint8_t Floating_suction_and_YXO() { return 0; }
// With its partner fixed at 0, this one follows Floating_suction alone.
uint8_t Floating_suction_and_not_YXO() { return Floating_suction(); }
uint8_t Floating_suction_on_all_cases() { return uint8_t(Cond_value(rfsg_float_on_type) == 4); }
uint8_t Floating_suction_on_all_cases_any()
{
    return uint8_t(Any_group_of_rack([](int32_t g) { return Db_getval(rfsg_float_on_type, g) == 4; }));
}
uint8_t Floating_suction_but_not_all_cases()
{
    const int32_t t = Cond_value(rfsg_float_on_type);
    return uint8_t(t != 0 && t != 4);
}
uint8_t Floating_suction_with_case()
{
    const int32_t t = Cond_value(rfsg_float_on_type);
    // Type 3 is left out: it floats, but not with a case.
    return uint8_t(t == 1 || t == 2 || t == 4);
}

// ---- further members ----

uint8_t Number_of_scn_grps_in_rack_n_cases()
{
    // The order matters because Number_of_circuits may stop the next-page key: a line whose
    // suction group does not exist ends here without touching the key.
    return uint8_t(Number_of_suction_groups_in_rack() && Number_of_circuits());
}
uint8_t Box_door_alarm_allowed()
{
    // The enable must be exactly 1; another nonzero value does not allow the alarm. Fixture type 0
    // is the one Box_circuit takes as a box.
    return uint8_t(Cond_value(rfct_fixture_type_num) == 0 && Cond_value(rfct_box_door_enable) == 1);
}
