// The shared helpers of the condition members, and the fixed members `yes_func` and `no_func`.
#include "Mmi/menus/conditions_common.h"

#include "Database/db_access.h"
#include "Database/board_points.h"
#include "Database/dim_index.h"
#include "Database/engine_types.h"
#include "Mmi/dispatch.h"
#include "network/network.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"

int32_t Cond_value(uint16_t pnum)
{
    return Db_getval(pnum, DIMLIST, &cur_dim);
}

int32_t Cond_value_item(uint16_t pnum, int32_t item)
{
    return Db_getval(pnum, DIMLIST_OVERRIDE, &cur_dim, item);
}

uint8_t Cond_set(uint16_t pnum)
{
    return Cond_value(pnum) != 0 ? 1 : 0;
}

uint8_t Cond_is(uint16_t pnum, int32_t k)
{
    return Cond_value(pnum) == k ? 1 : 0;
}

int32_t Cond_offset()
{
    // A served line must be set before this or any helper built on it is called, because the
    // pointer is followed directly.
    return global_v_fld->o;
}

int32_t Cond_paged_item(int32_t page_size)
{
    // The page index counts from 0: with 8 lines a page, index 2 and offset 2 give 2 + 2 x 8 = 18.
    return Cond_offset() + int32_t(Get_page_index()) * page_size;
}

int32_t Cond_page_item(int32_t page_size)
{
    // page_num counts from 1, so 1 is taken off first: page 3 with 8 lines and offset 2 gives 2 x
    // 8 + 2 = 18. Mixing the two page counters without this step would shift the list by a page.
    return (page_num - 1) * page_size + Cond_offset();
}

void Cond_end_of_list()
{
    // A link of 0 stands for no next page. The change is made to the working copy, not to the
    // screen definition.
    screen_copy.next_page = 0;
}

void Cond_set_next_page(uint16_t screen_id)
{
    screen_copy.next_page = screen_id;
}

uint16_t Cond_shown_screen()
{
    // The 0 for no screen lets callers compare the result with a screen id without testing the
    // pointer themselves.
    return current_screen ? Screen_id_of(current_screen) : 0;
}

void Cond_relabel(uint16_t phrase)
{
    // This overwrites the line's own phrase, so a later Cond_phrase returns the new one; a caller
    // that needs the old phrase must read it first.
    global_v_fld->object = phrase;
}

uint16_t Cond_phrase()
{
    return global_v_fld->object;
}

int32_t Cond_rack_group(int32_t n)
{
    return Dim_sg_slot(&cur_dim, n);
}

// ---- the fixed members ----

uint8_t yes_func() { return 1; }
uint8_t no_func() { return 0; }

// ---- predicates that many members and other code call by name ----

uint8_t Defrost_type() { return Cond_value(rfct_defr_type) != 0; }
uint8_t First_page() { return page_num == 1; }
uint8_t Condenser_not_none() { return Cond_value(rfcd_cond_style) != 0; }
uint8_t Condenser_air_cooled() { return Cond_is(rfcd_cond_style, 1); }
uint8_t Condenser_evaporative() { return Cond_is(rfcd_cond_style, 2); }
uint8_t Condenser_water_cooled() { return Cond_is(rfcd_cond_style, 3); }
// Style 0 and style 3 are both excluded. The pair of tests is needed because merely not being
// water cooled would let a circuit without a condenser through.
uint8_t Condenser_but_not_WC() { return Condenser_not_none() && !Condenser_water_cooled(); }
uint8_t Ctrl_method_cutin_cutout() { return Condenser_not_none() && Cond_is(rfcd_cntl_mthd, 1); }
// Target control is narrower than cut-in and cut-out: method 1 applies to any condenser, method 2
// not to a water-cooled one.
uint8_t Ctrl_method_target() { return Condenser_but_not_WC() && Cond_is(rfcd_cntl_mthd, 2); }
uint8_t Cond_ctrl_sens_sat_disch() { return Cond_is(rfcd_cntl_sensor_type, 2); }
uint8_t Cond_ctrl_sens_disch_psi()
{
    const int32_t t = Cond_value(rfcd_cntl_sensor_type);
    // Sensor types 1 and 4 are treated alike; 0 and 2 belong to the neighbouring conditions.
    return t == 4 || t == 1;
}
uint8_t Cond_ctrl_sens_drop_temp() { return Cond_is(rfcd_cntl_sensor_type, 0); }
uint8_t Split_condenser() { return Condenser_not_none() && Cond_set(rfcd_air_split_valve_enabl); }
uint8_t Is_QRV() { return Cond_is(rf52_valve_type, 1); }
uint8_t Case_controller_521() { return Cond_is(rf52_type, 0); }
uint8_t Case_controller_524() { return Cond_is(rf52_type, 1); }
// The cast comes before the comparison, so the low eight bits of the flag decide the answer.
uint8_t Is_back_door_open() { return uint8_t(back_door_open) != 0; }
uint8_t Not_Zodiriruzoz() { return Cond_is(rfcd_enable_zodiriruzoz, 0); }
uint8_t Dimmer_out_enab() { return Cond_set(lite_dimmer_enable); }
uint8_t Lite_zone_has_ctrl_pt() { return Cond_set(lite_num_of_relays); }
uint8_t Defrost_ctrl() { return Cond_set(rf52_defr_cntl); }
// The termination type drives this group of conditions: 0 stands for time, 1 for case temperature
// and 2 for defrost temperature. The negated members accept all other values, so type 2 passes
// both the no-time and the no-case-temperature test.
uint8_t Defrost_ctrl_with_case_temp() { return Cond_is(rf52_defr_terminate_type, 1); }
uint8_t Defrost_ctrl_with_NO_case_temp() { return !Defrost_ctrl_with_case_temp(); }
uint8_t Suction_inverter_ctrl() { return Cond_value(rfcp_inv_cntl_type) != 0; }
uint8_t Night_setback() { return Cond_set(rfsg_night_setbk_enabl); }
uint8_t Low_stage()
{
    // Without two-stage control there are no stages to tell apart, so the line applies to any
    // suction group.
    if (Cond_value(refr_two_stage_cntl_enabl) == 0) return 1;
    const int32_t s1 = Cond_rack_group(1);
    const int32_t s2 = Cond_rack_group(2);
    // The first two groups of the rack are considered. The first is taken when its low-side flag
    // is set; otherwise the second is taken without reading its own flag.
    const int32_t low = Db_getval(rfsg_low_side, s1) != 0 ? s1 : s2;
    return cur_dim.index[DIM_SG] != low;
}

// ---- circuits, cases and defrost (the current circuit) ----

uint8_t Antisweat_control_enabled()
{
    // The circuit type decides where the setting lives: a non-zero type uses the case controller's
    // parameter, type 0 the circuit's own. The analog and digital conditions build on this, so
    // both follow the same choice.
    return Cond_value(rfct_type) != 0 ? Cond_set(rf52_antisw_cntl) : Cond_set(rfct_antisweat_enable);
}

uint8_t Antisweat_analog_control_enabled() { return Antisweat_control_enabled() && Cond_set(rfct_antisweat_digi_anlg); }
// Once antisweat control is enabled, exactly one of this and the analog condition applies; while
// it is disabled neither does.
uint8_t Antisweat_digital_control_enabled() { return Antisweat_control_enabled() && Cond_is(rfct_antisweat_digi_anlg, 0); }
// The temperature control setting has more than two states, so it is compared with 2 and not
// tested as a flag. Value 0 is the no-control case that Defrost_ctrl_but_NO_temp_ctrl looks for.
uint8_t ChkIfEeprCtrl() { return Cond_is(rfct_temp_cntl_enabl, 2); }
uint8_t ChkIfNotEeprCtrl() { return !ChkIfEeprCtrl(); }
uint8_t ChkIfEeprCtrlAndDefr() { return ChkIfEeprCtrl() && Defrost_type(); }
uint8_t EeprCtrlAndBackDoor() { return ChkIfEeprCtrl() && Is_back_door_open(); }
uint8_t Dual_temp_ctrl() { return Cond_set(rfct_dual_temp_enable); }
uint8_t Stop_def_on_time_no() { return Cond_value(rf52_defr_terminate_type) != 0; }
uint8_t Intelligent_def_ctrl() { return Cond_set(rf52_defr_intel_cntl) && Defrost_ctrl(); }
uint8_t Defrost_ctrl_but_NO_temp_ctrl() { return Cond_value(rfct_defr_type) != 0 && Cond_is(rfct_temp_cntl_enabl, 0); }
uint8_t Defrost_ctrl_on_QRC521() { return Cond_set(rf52_defr_cntl) && Case_controller_521(); }
uint8_t Defrost_ctrl_with_time() { return Cond_is(rf52_defr_terminate_type, 0); }
uint8_t Defrost_ctrl_with_NO_time() { return Cond_value(rf52_defr_terminate_type) != 0; }

uint8_t Defrost_none_or_not_term_defr_524()
{
    // The termination type counts only while defrost control is on. A type 524 controller with it
    // off passes at once; with it on, any type but 2 passes.
    return Case_controller_524() && (!Defrost_ctrl() || Cond_value(rf52_defr_terminate_type) != 2);
}

uint8_t Number_of_shutdown_scheds()
{
    return Cond_list_line(Cond_value(rfct_shut_num_of_scheds), Cond_paged_item(flds_per_page));
}

uint8_t Need_intelligent_def() { return Cond_value(rf52_defr_terminate_type) != 0 && Is_QRV(); }
// Showing the product temperature is enough by itself, whatever the termination type.
uint8_t Defrost_ctrl_with_defrost_temp() { return Cond_is(rf52_defr_terminate_type, 2) || Cond_set(rf52_show_product_temp); }

// ---- leak detectors ----

namespace {
constexpr int32_t LEAK_YOKOGAWA = 1;
constexpr int32_t LEAK_IR_F4 = 2;
}  // namespace

uint8_t Number_of_leak_detectors() { return Cond_list_line(Db_getval(glob_leak_number_of_detectors), Cond_offset()); }

uint8_t No_yokos_at_all()
{
    const int32_t n = Db_getval(glob_leak_number_of_detectors);
    // Detectors count from 1, and the first Yokogawa one settles the answer. With no detectors the
    // loop is skipped and the result is 1.
    for (int32_t i = 1; i <= n; ++i)
        if (Db_getval(glob_leak_type, i) == LEAK_YOKOGAWA) return 0;
    return 1;
}

uint8_t Leak_is_IR_F4_R() { return Cond_is(glob_leak_type, LEAK_IR_F4); }
// The index test runs first so that the type is not read while no detector is selected. Yokogawa,
// by contrast, takes its detector from the line's offset.
uint8_t Leak_is_Yokogawa() { return cur_dim.index[DIM_LEAK] != 0 && Cond_is(glob_leak_type, LEAK_YOKOGAWA); }
uint8_t Yokogawa() { return Db_getval(glob_leak_type, Cond_offset()) == LEAK_YOKOGAWA; }
uint8_t Yokogawa_not() { return !Yokogawa(); }
uint8_t Yoko_and_num_leak() { return Number_of_leak_detectors() && Yokogawa(); }
// Both members of this pair need the line to be within the count: with 2 detectors, a line at
// offset 3 hides under either.
uint8_t Not_Yoko_and_num_leak() { return Number_of_leak_detectors() && !Yokogawa(); }
uint8_t Yokogawa_zones() { return Cond_value_item(glob_leak_monitor_zone, Cond_offset()) != 0; }
uint8_t Yokogawa_error() { return Cond_set(glob_leak_system_error); }

// ---- HVAC, miscellaneous points and alarm destinations ----

uint8_t Number_of_misc_conv() { return Cond_list_line(Db_getval(mis_conv_count), Cond_paged_item(flds_per_page)); }
uint8_t Number_of_ahus() { return Cond_list_line(Db_getval(hvac_num_of_ahu), Cond_page_item(flds_per_page)); }
uint8_t Number_of_ahus_and_first_page() { return Number_of_ahus() && First_page(); }
// The number of sensors is read at the selected air handler, while the count and page tests belong
// to the line and the screen.
uint8_t Multiple_humidity_sensors() { return Number_of_ahus() && First_page() && Cond_value(hvac_num_humi_sensors) > 1; }
uint8_t Is_phone_schedule_active() { return Cond_value_item(comm_phone_sched_type, Cond_offset()) == 1; }
uint8_t Is_IP_schedule_active() { return Is_phone_schedule_active(); }

uint8_t Monitor_outside_humidity()
{
    // The setting alone is not enough: the outside air temperature must also pass the board-point
    // check.
    return Cond_set(hvdh_mntr_outside_humidity) && Db_checkbp(glob_outside_air_temp) != 0;
}

uint8_t MonitorRotation() { return Cond_set(hvdh_mntr_wheel_rotation); }
