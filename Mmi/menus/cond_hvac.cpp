// Conditions of the air-handler screens: cooling stages and pre-conditioning coils, heat
// reclaim and auxiliary heating, dehumidification by cooling or desiccant wheel, night setback
// with its schedules and overrides, ambient lockouts, dampers, economiser methods and CO2,
// fans, freeze protection, zone sensors, and the lines of room-controller units.
//
// Settings are read for the current air handler (cur_dim[AH]). Whenever dehumidification turns
// out to be off, Use_dehumidification stops the next-page key (the dehumidification pages
// follow), also when another member reaches it; members evaluate their parts left to right and
// stop at the first that decides, so the link changes exactly as that order says.
#include <cstdint>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/conditions_common.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"


namespace {

// Caps the scan in Have_any_rtcs, so a unit count above 45 does not lead to reads for higher unit
// numbers.
constexpr int32_t AIR_HANDLERS = 45;

constexpr int32_t UNIT_RTC = 2;        // hvac_cntl_mthd: a room-controller unit
constexpr int32_t UNIT_SEQUENCED = 3;  // hvac_cntl_mthd: local unit with sequenced stages

int32_t Unit_kind() { return Cond_value(hvac_cntl_mthd); }
int32_t Cool_stages() { return Cond_value(hvcl_num_of_cool_stages); }
int32_t Aux_stages() { return Cond_value(hvht_num_of_aux_heat_stages); }
// Values tested below: 1 staging, 2 analog, 3 gas staging; Have_aux_heating takes 0 as no
// auxiliary heat on unit kinds 0 and 1.
int32_t Aux_type() { return Cond_value(hvht_aux_type); }
int32_t Dehum_mthd() { return Cond_value(hvdh_cntl_mthd); }
int32_t Fan_type() { return Cond_value(hvfn_fan_type); }
int32_t Econ_mthd() { return Cond_value(hvdm_econ_cntl_mthd); }

// A sequenced unit whose coil-temperature point of the current stage has no board address.
bool Sequenced_without_coil_sensor()
{
    // The unit kind is tested first, so other units never look up the point. A result of 0 from
    // Db_checkbp is taken as no address.
    return Unit_kind() == UNIT_SEQUENCED && Db_checkbp(hvcl_coil_temp, DIMLIST, &cur_dim) == 0;
}

// Not (a room-controller unit on a line beyond the first): such units have one dehumidification
// stage setting.
bool Not_rtc_beyond_first_line() { return !(Unit_kind() == UNIT_RTC && Cond_offset() > 1); }

// hvdm_amb_lockout_enable while the damper is in use, else 0.
int32_t Damper_lockout() { return Use_damper() ? Cond_value(hvdm_amb_lockout_enable) : 0; }

// A list-line count test that also stops the next-page key when the count is 0.
uint8_t Schedules_or_stop(uint16_t count_pnum)
{
    // This looks at the count alone, not at the served line: one schedule is enough to keep the
    // page and the next-page key.
    if (Cond_value(count_pnum) > 0) return 1;
    Cond_end_of_list();
    return 0;
}

}  // namespace

// ---- cooling, heating stages and room controllers ----

uint8_t Hvac_control_by_return() { return 0; }
uint8_t Number_of_precond_coils() { return uint8_t(Cond_value(hvcl_num_precond_coils) >= Cond_offset()); }
uint8_t Have_an_HVAC() { return uint8_t(Db_getval(hvac_num_of_ahu) >= Cond_page_item(10)); }
// Only units of kind 0 show these lines; a sequenced or room-controller unit gets 0 however many
// stages it has.
uint8_t Have_cool_stages_on_AHU() { return uint8_t(Cond_offset() <= Cool_stages() && Unit_kind() == 0); }
// Cooling-stage lines: a sequenced unit with any stage configured shows four.
uint8_t Number_of_cooling_stages()
{
    int32_t n = Cool_stages();
    if (Unit_kind() == UNIT_SEQUENCED && n != 0) n = 4;
    return uint8_t(n != 0 && Cond_offset() <= n);
}
// Sequenced units are ruled out first, so the widening to four lines never applies here and the
// lines match the configured stage count.
uint8_t Number_of_cooling_stages_not_HV6() { return uint8_t(Unit_kind() != UNIT_SEQUENCED && Number_of_cooling_stages()); }
uint8_t Number_of_cool_stages_less_OA() { return uint8_t(Cool_stages() - Cond_value(hvcl_num_precond_coils) >= Cond_offset()); }
uint8_t Number_of_cooling_stages_not_zero()
{
    // Only on the cooling status screen does a missing coil sensor hide the stages of a sequenced
    // unit; on other screens the stage count alone decides. RTC_has_DH_stage inherits this
    // dependence on the screen.
    if ((Cond_shown_screen() == SCN_COOLING_STATUS) && Sequenced_without_coil_sensor()) return 0;
    return uint8_t(Cool_stages() > 0);
}
// With analog temperature control the line shows whatever its number, because the second test does
// not look at the line.
uint8_t Cooling_stage_or_RTC_anlg_cntl() { return uint8_t(Number_of_cooling_stages() || RTC_uses_anlg_temp_cntl()); }
uint8_t Number_of_heat_reclaim_stages()
{
    const int32_t n = Cond_value(hvht_num_of_htrm_stages);
    // The test for 0 matters for an offset of 0, which would otherwise satisfy 0 >= 0 and show a
    // line without any stage.
    return uint8_t(n != 0 && n >= Cond_offset());
}
uint8_t Number_of_aux_heat_stages()
{
    const int32_t n = Aux_stages();
    return uint8_t(n != 0 && n >= Cond_offset());
}
uint8_t Aux_heat_stage_or_RTC_anlg_cntl() { return uint8_t(Number_of_aux_heat_stages() || RTC_uses_anlg_temp_cntl()); }
uint8_t Num_zone_sensors() { return uint8_t(Cond_value(hvac_num_zone_sensors) >= Cond_offset()); }
uint8_t Use_hvac_max_suction() { return uint8_t(Cond_set(hvcl_max_suction_index)); }
uint8_t HVAC_cool_stages_and_ambient_lock() { return uint8_t(Number_of_cooling_stages() && Ambient_lockout_4_cooling()); }
uint8_t HVAC_heat_stages_and_ambient_lock() { return uint8_t(Number_of_aux_heat_stages() && Ambient_lockout_4_heating()); }
uint8_t HVAC_multi_sensor_zone() { return uint8_t(Cond_value(hvac_num_zone_sensors) > 1); }
uint8_t HVAC_multi_sensor_retn() { return uint8_t(Cond_value(hvac_num_retn_sensors) > 1); }
uint8_t HVAC_multi_sensor_supp() { return uint8_t(Cond_value(hvac_num_supp_sensors) > 1); }
uint8_t HVAC_multi_sensor_humi() { return uint8_t(Db_getval(hvac_num_humi_sensors) > 1); }
uint8_t Have_any_rtcs()
{
    const int32_t units = Db_getval(hvac_num_of_ahu);
    for (int32_t a = 1; a <= units && a <= AIR_HANDLERS; ++a) {
        // The unit number is passed explicitly, so the scan covers units from 1 up without moving
        // cur_dim, and it ends at the first room controller found.
        if (Db_getval(hvac_cntl_mthd, a) == UNIT_RTC) return 1;
    }
    return 0;
}
// Reads hvdh_type directly instead of calling Use_dehumidification, so a unit without
// dehumidification gets 0 here and the next-page key stays as it was.
uint8_t RTC_anlg_temp_cntl_does_DH() { return uint8_t(RTC_uses_anlg_temp_cntl() && Cond_value(hvdh_type) == 1); }
uint8_t RTC_config() { return uint8_t(Unit_kind() == UNIT_RTC); }
// RTC_config must stay first: for other unit kinds the test ends there, and Use_dehumidification
// gets no chance to stop the next-page key.
uint8_t RTC_config_and_use_dehum() { return uint8_t(RTC_config() && Use_dehumidification()); }
uint8_t RTC_config_and_use_damper() { return uint8_t(RTC_config() && Use_damper()); }
uint8_t RTC_cool_stage_used()
{
    return uint8_t(Cond_offset() <= Cool_stages() || (Cond_offset() == 3 && Cond_set(rtc_dmpr_cool3_is_co2_out)));
}
uint8_t RTC_has_DH_stage() { return uint8_t(Number_of_cooling_stages_not_zero() || RTC_anlg_temp_cntl_does_DH()); }
uint8_t RTC_heat_stage_used()
{
    return uint8_t(Cond_offset() <= Aux_stages() || (Cond_offset() == 3 && Cond_set(rtc_dmpr_use_night_mode)));
}
uint8_t RTC_uses_anlg_temp_cntl() { return uint8_t(Db_getval(rtc_temp_cntl) == 1); }
uint8_t RTC_uses_gas_heat() { return uint8_t(Cond_set(hvht_use_gas)); }

// ---- auxiliary heating and heat reclaim ----

uint8_t Use_analog_heat_type() { return uint8_t(Aux_type() == 2); }
uint8_t Use_staging_heat_type() { return uint8_t(Aux_type() == 1); }
uint8_t Use_gas_staging_heat_type() { return uint8_t(Aux_type() == 3); }
uint8_t Use_staging_or_gas_staging_aux_heat() { return uint8_t(Use_staging_heat_type() || Use_gas_staging_heat_type()); }
uint8_t Use_analog_or_gas_staging_aux_heat() { return uint8_t(Use_analog_heat_type() || Use_gas_staging_heat_type()); }
uint8_t Aux_heat_ctrl_gas_from_supply() { return uint8_t(Cond_value(hvht_ctrl_gas_from) == 0); }
uint8_t Aux_heat_ctrl_gas_from_zone() { return uint8_t(Cond_value(hvht_ctrl_gas_from) == 1); }
uint8_t Aux_heat_show_range()
{
    // Plain staging needs one stage, gas staging at least two: with 1 stage, type 1 gives 1 and
    // type 3 gives 0. Analog heat gives 0.
    return uint8_t((Use_staging_heat_type() && Aux_stages() != 0) || (Use_gas_staging_heat_type() && Aux_stages() > 1));
}
uint8_t Have_staging_heat_type_stage() { return uint8_t(Use_staging_heat_type() && Number_of_aux_heat_stages()); }
uint8_t Use_heat()
{
    return uint8_t(Use_staging_heat_type() || Use_gas_staging_heat_type() || Use_analog_heat_type());
}
uint8_t Config_heating_specifics()
{
    // Gas staging does not count here, unlike in Use_heat: type 3 without heat reclaim gives 0.
    // The heating conditions of the two-speed and variable-speed fans build on this result.
    return uint8_t(Use_analog_heat_type() || Use_staging_heat_type() || Cond_set(hvht_num_of_htrm_stages));
}
uint8_t Have_aux_heating()
{
    // Which setting decides depends on the unit kind. With type 2 and 0 stages, kind 1 has
    // auxiliary heating and kind 2 has none; kind 7 has none whatever is stored.
    switch (Unit_kind()) {
    case 0:
    case 1: return uint8_t(Aux_type() != 0);
    case 7: return 0;
    default: return uint8_t(Aux_stages() != 0);
    }
}
uint8_t Have_any_heating()
{
    const int32_t kind = Unit_kind();
    // Kinds 4 and 5 count as unheated even if heating settings are stored, which also turns off
    // the heating night-setback conditions that call this.
    if (kind == 4 || kind == 5) return 0;
    // A sequenced unit ignores the auxiliary type, so it needs an auxiliary stage or a
    // heat-reclaim stage to count as heated.
    return uint8_t((kind != UNIT_SEQUENCED && Aux_type() != 0) || Aux_stages() != 0 ||
               Cond_value(hvht_num_of_htrm_stages) != 0);
}
uint8_t Have_heat_night_setbk() { return uint8_t(Cond_set(hvht_nsetbk_enable)); }
uint8_t Use_heat_reclaim_4_dehumid()
{
    return uint8_t(Number_of_heat_reclaim_stages() && Cond_set(hvdh_htrm_dur_dehum_enabl));
}
// Dehumidification is tested first, so a unit without it stops the next-page key even on a line
// that has no heat-reclaim stage.
uint8_t Heat_reclaim_4_dehumid() { return uint8_t(Use_dehumidification() && Number_of_heat_reclaim_stages()); }
uint8_t Aux_Heat_reclaim_4_dehumid()
{
    // Analog heat (type 2) shows on every line, since it is accepted without comparing a stage
    // count with the line.
    return uint8_t(Use_dehumidification() && (Number_of_aux_heat_stages() || Aux_type() == 2));
}

// ---- dehumidification ----

uint8_t Control_humidity() { return uint8_t(Dehum_mthd() == 0 && Use_dehumidification()); }
// Method 0 controls by humidity, any other by dewpoint, so one of the pair holds while the unit
// dehumidifies. The method is compared first: with dehumidification off, only the member whose
// method matches goes on to stop the next-page key.
uint8_t Control_dewpoint() { return uint8_t(Dehum_mthd() != 0 && Use_dehumidification()); }
uint8_t Control_calc_dewpoint()
{
    const int32_t m = Dehum_mthd();
    // Methods 1 and 3 are the calculated dewpoint. Method 2, for example, gives 0 here and 1 in
    // Control_dewpoint_only.
    return uint8_t((m == 1 || m == 3) && Use_dehumidification());
}
uint8_t Control_dewpoint_only()
{
    const int32_t m = Dehum_mthd();
    return uint8_t(m != 0 && m != 1 && m != 3 && Use_dehumidification());
}
uint8_t Control_calc_dewpoint_not()
{
    const int32_t m = Dehum_mthd();
    // Unlike Control_dewpoint_only this also accepts method 0, so while the unit dehumidifies it
    // is the exact opposite of Control_calc_dewpoint.
    return uint8_t(m != 1 && m != 3 && Use_dehumidification());
}
uint8_t Number_of_dehum_stages() { return uint8_t(Cond_value(hvdh_num_stages) >= Cond_offset()); }
// Whether the unit dehumidifies; stops the next-page key when it does not.
uint8_t Use_dehumidification()
{
    // A sequenced unit with dehumidification stages counts whatever hvdh_type holds, and returns
    // before the key can be stopped. With 0 stages it falls through to the type test like other
    // units.
    if (Unit_kind() == UNIT_SEQUENCED && Cond_value(hvdh_num_stages) != 0) return 1;
    const bool r = Use_cooling_dehumid() || Use_desiccant_wheel();
    if (!r) Cond_end_of_list();
    return uint8_t(r);
}
uint8_t Use_cooling_dehumid() { return uint8_t(Cond_value(hvdh_type) == 1); }
uint8_t Use_desiccant_wheel() { return uint8_t(Cond_value(hvdh_type) == 2); }
// The wheel test comes first, and type 2 also satisfies Use_dehumidification, so asking this for a
// unit without a wheel leaves the next-page key alone.
uint8_t Use_desiccant_and_dewpt() { return uint8_t(Use_desiccant_wheel() && Control_dewpoint()); }
uint8_t Use_desiccant_and_humid() { return uint8_t(Use_desiccant_wheel() && Control_humidity()); }
uint8_t Show_dehumid_stages()
{
    return uint8_t(!Use_desiccant_wheel() && Cond_value(hvdh_type) != 0 && Cool_stages() >= Cond_offset());
}
uint8_t Show_dehumid_setpt_stages()
{
    return uint8_t(!Use_desiccant_wheel() && Cond_value(hvdh_type) != 0 && Not_rtc_beyond_first_line() &&
               Cool_stages() >= Cond_offset());
}
uint8_t Show_dehumid_stages_with_humid()
{
    // Control_humidity stays last, so lines past the cooling stages, and units with type 0, end
    // before Use_dehumidification and do not stop the next-page key.
    return uint8_t(Not_rtc_beyond_first_line() && Show_dehumid_stages() && Control_humidity());
}
uint8_t Show_dehumid_stages_with_dewpt()
{
    return uint8_t(Not_rtc_beyond_first_line() && Show_dehumid_stages() && Control_dewpoint());
}

// ---- night setback ----

uint8_t Night_setback_4_Cooling() { return uint8_t(Cond_value(hvcl_nsetbk_enable) > 0); }
uint8_t Night_setback_4_HV6_Dehum() { return uint8_t(Cond_value(hvdh_nsetbk_enable) > 0); }
uint8_t NightSB_4_Cool_and_override()
{
    return uint8_t(Cond_set(hvcl_nsetbk_enable) && Cond_set(hvcl_nsetbk_override_enable));
}
uint8_t NightSB_4_HV6_Dehum_and_override()
{
    return uint8_t(Cond_set(hvdh_nsetbk_enable) && Cond_set(hvdh_nsetbk_override_enable));
}
// The heating test comes first, so an enable flag left set on a unit without heating has no
// effect.
uint8_t Night_setback_4_Heating() { return uint8_t(Have_any_heating() && Cond_value(hvht_nsetbk_enable) > 0); }
uint8_t NightSB_4_Heat_and_override()
{
    return uint8_t(Have_any_heating() && Cond_set(hvht_nsetbk_enable) && Cond_set(hvht_nsetbk_override_enable));
}
uint8_t Have_cooling_night_sb_scheds() { return Schedules_or_stop(hvcl_nsetbk_num_of_scheds); }
uint8_t Have_heating_night_sb_scheds() { return Schedules_or_stop(hvht_nsetbk_num_of_scheds); }
uint8_t Number_of_cooling_night_sb_scheds() { return uint8_t(Cond_value(hvcl_nsetbk_num_of_scheds) >= Cond_offset()); }
uint8_t Number_of_heating_night_sb_scheds() { return uint8_t(Cond_value(hvht_nsetbk_num_of_scheds) >= Cond_offset()); }
uint8_t Number_of_dehum_night_sb_scheds() { return uint8_t(Cond_value(hvdh_nsetbk_num_of_scheds) >= Cond_offset()); }
// With the setback disabled the next-page key is not touched; with it enabled on a unit that does
// not dehumidify, Use_dehumidification stops the key.
uint8_t Night_setback_4_dehum() { return uint8_t(Cond_set(hvdh_nsetbk_enable) && Use_dehumidification()); }
uint8_t Night_setback_4_dehum_not_RTC() { return uint8_t(!RTC_config() && Night_setback_4_dehum()); }
uint8_t Night_stbk_4_dehum_and_ctrl_hum() { return uint8_t(Night_setback_4_dehum() && Control_humidity()); }
uint8_t Night_stbk_4_dehum_and_ctrl_dpt() { return uint8_t(Night_setback_4_dehum() && Control_dewpoint()); }
uint8_t NightSB_4_dehum_and_override()
{
    // Tests the settings alone, without Use_dehumidification, so the next-page key is unaffected
    // and the result can be 1 while dehumidification is off.
    return uint8_t(!RTC_config() && Cond_set(hvdh_nsetbk_enable) && Cond_set(hvdh_nsetbk_override_enable));
}
uint8_t Have_dehum_night_sb_scheds()
{
    // A room-controller unit takes the stopping path even when it has schedules stored, so
    // Schedules_or_stop would not do here.
    if (!RTC_config() && Cond_value(hvdh_nsetbk_num_of_scheds) > 0) return 1;
    Cond_end_of_list();
    return 0;
}
uint8_t HVAC_cool_nsetbk_and_override()
{
    return uint8_t(Night_setback_4_Cooling() && Cond_set(hvcl_nsetbk_override_enable));
}
uint8_t HVAC_heat_nsetbk_and_override()
{
    return uint8_t(Night_setback_4_Heating() && Cond_set(hvht_nsetbk_override_enable));
}

// ---- ambient lockouts, dampers, CO2 and economiser ----

uint8_t Use_damper() { return uint8_t(Cond_set(hvdm_damper_enabled)); }
uint8_t Number_of_damper_schedules()
{
    const int32_t n = Cond_value(hvdm_num_of_scheds);
    // Only the damper configuration screen ends its pages on an empty schedule list; other screens
    // using this condition keep their next-page key.
    if ((Cond_shown_screen() == SCN_DAMPER_CONFIGURATION) && n < 1) Cond_end_of_list();
    return uint8_t(n >= Cond_offset());
}
uint8_t Anymore_damper_scheds()
{
    // Page indexes above 3 show no schedule however many are configured. The count is compared
    // with the position in the whole list, not with the line on the page.
    return uint8_t(Get_page_index() <= 3 && Cond_value(hvdm_num_of_scheds) >= Cond_paged_item(flds_per_page));
}
uint8_t Ambient_lockout_4_cooling() { return uint8_t(Cond_set(hvcl_amb_lockout_enable)); }
uint8_t Ambient_lockout_4_heating() { return uint8_t(Cond_set(hvht_aux_amb_lockout)); }
uint8_t Ambient_lockout_and_heat_rclm() { return uint8_t(Ambient_lockout_4_heating() && Cond_set(hvht_num_of_htrm_stages)); }
uint8_t Ambient_lockout_and_aux_heat() { return uint8_t(Ambient_lockout_4_heating() && Aux_type() != 0); }
uint8_t Ambient_lockout_4_dehum() { return uint8_t(Cond_set(hvdh_amb_lockout_enable)); }
uint8_t Ambient_lockout_4_cool_or_damper()
{
    if (Cond_set(hvcl_amb_lockout_enable)) return 1;
    // Reached only when the cooling lockout is off. The damper must be enabled as well as its
    // lockout, and a sequenced unit does not count its damper.
    return uint8_t(Unit_kind() != UNIT_SEQUENCED && Cond_set(hvdm_damper_enabled) && Cond_set(hvdm_amb_lockout_enable));
}
uint8_t Show_damper_sched_in_config() { return uint8_t(Use_damper() && Anymore_damper_scheds()); }
uint8_t Lockout_damper_enabled() { return uint8_t(Cond_set(hvdm_amb_lockout_enable) && Use_damper()); }
uint8_t Use_damper_NOT() { return uint8_t(!Use_damper()); }
// Values of hvdm_cntl_mthd tested in this group: 1 schedule, 2 economiser, 3 CO2.
uint8_t RTC_damper_cntl_mthd_sched() { return uint8_t(Use_damper() && Cond_value(hvdm_cntl_mthd) == 1); }
// A plain negation, so it is also 1 when the damper is disabled, not just when another method is
// chosen.
uint8_t RTC_damper_cntl_not_sched() { return uint8_t(!RTC_damper_cntl_mthd_sched()); }
uint8_t RTC_econ_cntl_mthd_humidity() { return uint8_t(RTC_econ_config() && Econ_mthd() == 0); }
uint8_t RTC_econ_cntl_mthd_dewpoint() { return uint8_t(RTC_econ_config() && Econ_mthd() == 2); }
// Economiser methods are 0 humidity, 1 enthalpy and 2 dewpoint. As 0 is a real method, the
// economiser itself must be checked first, or a unit without one would pass as humidity.
uint8_t RTC_econ_cntl_mthd_hum_dew()
{
    if (!RTC_econ_config()) return 0;
    const int32_t m = Econ_mthd();
    return uint8_t(m == 0 || m == 2);
}
uint8_t RTC_econ_cntl_mthd_enthalpy() { return uint8_t(RTC_econ_config() && Econ_mthd() == 1); }
uint8_t RTC_CO2_config() { return uint8_t(Use_damper() && (Cond_value(hvdm_cntl_mthd) == 3 || Cond_set(hvdm_co2_override))); }
// The override counts here even with the damper disabled, where RTC_CO2_config gives 0.
uint8_t RTC_CO2_needed() { return uint8_t(RTC_CO2_config() || Cond_set(hvdm_co2_override)); }
uint8_t RTC_CO2_not_needed() { return uint8_t(!RTC_CO2_config() && Cond_value(hvdm_co2_override) == 0); }
// Looks at the method only and ignores the override: method 1 with the override set gives 1 both
// here and in RTC_CO2_config.
uint8_t RTC_Damper_CO2_not_config() { return uint8_t(Use_damper() && Cond_value(hvdm_cntl_mthd) != 3); }
// Each of these four conditions tests one bit of the lockout setting. A value of 5 (4 + 1) enables
// dewpoint and temperature but neither humidity nor CO2; a disabled damper reads as 0 and clears
// all four.
uint8_t Rtc_damper_dewpt_lockout_enab() { return uint8_t((Damper_lockout() & 0x04) != 0); }
uint8_t Rtc_damper_humid_lockout_enab() { return uint8_t((Damper_lockout() & 0x02) != 0); }
uint8_t Rtc_damper_temp_lockout_enab() { return uint8_t((Damper_lockout() & 0x01) != 0); }
uint8_t Rtc_damper_co2_temp_lockout_enab() { return uint8_t((Damper_lockout() & 0x08) != 0); }
uint8_t RTC_econ_config() { return uint8_t(Use_damper() && Cond_value(hvdm_cntl_mthd) == 2); }

// ---- fans, condenser of a sequenced unit, freeze protection and phase loss ----

uint8_t Have_HV6_condenser() { return uint8_t(Unit_kind() == UNIT_SEQUENCED && Cond_value(hvac_num_cond_fans) > 0); }
uint8_t Have_HV6_condenser_8fan() { return uint8_t(Unit_kind() == UNIT_SEQUENCED && Cond_value(hvac_num_cond_fans) > 1); }
uint8_t Freeze_prot_is_sensor()
{
    if (!Number_of_cooling_stages()) return 0;
    // A sequenced unit without a coil-temperature address cannot show sensor protection, even if
    // type 1 is configured. Freeze_prot_is_on_off has no such test, as type 2 does not depend on
    // that point here.
    if (Sequenced_without_coil_sensor()) return 0;
    return uint8_t(Cond_value(hvcl_frzprot_cntl_type) == 1);
}
uint8_t Freeze_prot_is_on_off() { return uint8_t(Number_of_cooling_stages() && Cond_value(hvcl_frzprot_cntl_type) == 2); }
uint8_t Monitor_HVAC_phase_loss() { return uint8_t(Cond_set(hvac_mntr_phloss_enabl)); }
uint8_t Two_speed_fan() { return uint8_t(Fan_type() == 1); }
uint8_t Variable_speed_fan() { return uint8_t(Fan_type() > 1); }
// The exact opposite of Variable_speed_fan: types 0 and 1 pass, so a two-speed fan counts as not
// variable.
uint8_t Fan_not_variable_speed() { return uint8_t(Fan_type() < 2); }
// Tests the cooling type directly, so a desiccant wheel does not count and the next-page key is
// untouched, unlike in Var_speed_fan_dehum_config.
uint8_t Two_speed_fan_and_dehumid() { return uint8_t(Use_cooling_dehumid() && Fan_type() == 1); }
uint8_t Continuous_run_open_hours() { return uint8_t(Two_speed_fan() && Cond_value(hvfn_cntl_during_store_hrs) == 0); }
uint8_t Continuous_run_closed_hours() { return uint8_t(Two_speed_fan() && Cond_value(hvfn_cntl_during_off_hrs) == 0); }
uint8_t Two_speed_fan_heating_config() { return uint8_t(Config_heating_specifics() && Two_speed_fan()); }
uint8_t Var_speed_fan_heating_config() { return uint8_t(Config_heating_specifics() && Variable_speed_fan()); }
// Dehumidification is tested before the fan, so a unit without it stops the next-page key whatever
// its fan type.
uint8_t Var_speed_fan_dehum_config() { return uint8_t(Use_dehumidification() && Variable_speed_fan()); }
