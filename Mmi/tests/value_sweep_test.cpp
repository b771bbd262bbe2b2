// Every editable line of every screen and dialog, in a site of several racks, suction groups,
// circuits, air handlers, lighting zones, misc inputs and outputs, meters and leak detectors,
// with the second entry of each list selected (so that a board point, its entry and its list
// row differ): logged in as the supervisor, a valid value other than the present one is typed
// or chosen through the line's own editor and committed. Then
//   - the line shows the new value;
//   - the database changed in one element, outside what only holds a view, unless the line's
//     put or the parameter's change hook writes more (listed per line below);
//   - that element is the one the line shows: the changed element alone, written into the
//     image as it was before, makes the line show the new value;
//   - leaving the screen and opening it again shows it.
// Lines whose Enter runs a command are named with what they run and left out; so are the
// lines the sweep cannot drive, each with its reason.
#include "Mmi/tests/screen_sweep.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Database/engine_types.h"
#include "Mmi/access.h"
#include "Mmi/moi.h"

namespace {

using screen_sweep::place;

// One changed element: parameter number and element index (0 the first).
struct element {
    uint16_t pnum;
    uint32_t index;
    bool operator<(const element& o) const { return pnum != o.pnum ? pnum < o.pnum : index < o.index; }
};

// The audit trail, which takes an entry for every change made at the keypad.
bool Audit_param(const char* name)
{
    return std::strncmp(name, "audt_", 5) == 0 || std::strncmp(name, "audu_", 5) == 0;
}

// What a line's put or its parameter's change hook writes besides the line's own element, by
// line: parameter names, or prefixes ending in "_". A count or a kind of equipment allocates or
// frees its board points (the point tables anlg_value_type, digi_value_type, dbsy_*_bdpt_*,
// boot_*), the output data points (odp_) and alarm entries (alog_, alms_); the rest are the
// records that follow the count or setting (a rooftop unit's initial copies, a circuit's
// defaults).
struct line_writes {
    const char* line;
    const char* also;
};
const line_writes hook_writes[] = {
    {"01-0235 \"JQV Service Screen\" line 77", "rfdc_sensor_channel rfdc_sensor_type"},
    {"01-0235 \"JQV Service Screen\" line 85", "rfdc_sensor_channel rfdc_sensor_type"},
    {"01-1007 \"Config CONDENSERs\" line 3", "rfcd_cntl_sensor_type anlg_value_type dbsy_ boot_"},
    {"01-1007 \"Config CONDENSERs\" line 7", "rfcd_num_of_fans rfcd_air_monitor_fans rfcd_air_paired_fans rfcd_air_split_valve_enabl rfcd_fan_style digi_value_type dbsy_ boot_ alog_ alms_ odp_ web_alog_"},
    {"01-0175 \"SUCT_SRV2_SCRN\" line 13", "rfsg_point_capacity rfsg_total_capacity rfcp_num_of_comp digi_value_type dbsy_ boot_"},
    {"01-0176 \"SUCT_SRV1_SCRN\" line 18", "refr_num_of_sctn_groups refr_num_of_racks refr_num_of_sctn_grps_per_rack refr_sctn_grp_index refr_rack_exists rfsg_mntr_sctn_temp_enabl rfsg_sctn_grps_id rfsg_point_capacity rfsg_total_capacity rfcp_num_of_comp rfcp_oil_mntr_enabl anlg_value_type digi_value_type dbsy_ boot_ odp_"},
    {"02-1044 \"RTC HVAC Schedules\" line 1", "rtc_num_of_scheds rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 4", "rtc_sched_ontime rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 5", "rtc_sched_offtime rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 8", "rtc_sched_ontime rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 9", "rtc_sched_offtime rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 12", "rtc_sched_ontime rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 13", "rtc_sched_offtime rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 16", "rtc_sched_ontime rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 17", "rtc_sched_offtime rtc_init_sched"},
    {"01-1021 \"Avg Cond Sensors\" line 1", "rfcd_avg_cond_num anlg_value_type dbsy_ boot_"},
    {"01-1021 \"Avg Cond Sensors\" line 3", "rfcd_avg_cond_compare anlg_value_type dbsy_ boot_"},
    {"01-1019 \"Config QRC525 \" line 5", "rf52_num_of_qrc521s_in_circ rf52_addr octl_group_size octl_group_id octl_hist_data_received dbsy_ boot_"},
    {"02-1033 \"RTC HVAC Cooling Config\" line 1", "hvcl_num_of_cool_stages anlg_value_type digi_value_type dbsy_ boot_ odp_"},
    {"01-1056 \"Config WC Condenser2\" line 1", "rfcd_wcc_tower_fan_control rfcd_vfx_cond digi_value_type octl_hist_data_received dbsy_ boot_"},
    {"01-1040 \"Config 521 Evaps #1\" line 1", "rf52_valve_type rf52_disch_sensors"},
    {"01-1040 \"Config 521 Evaps #1\" line 5", "rf52_num_of_qrc521s_in_circ rf52_addr octl_group_size octl_group_id octl_hist_data_received dbsy_ boot_"},
    {"02-1034 \"RTC HVAC Heating Config\" line 1", "hvht_num_of_aux_heat_stages digi_value_type dbsy_ boot_ odp_"},
    {"01-1036 \"Config. Split Condensers\" line 3", "rfcd_air_split_drop_fans rfcd_air_split_amb_diffl_sp rfcd_split_method rfcd_multi_split_temp digi_value_type dbsy_ boot_"},
    {"01-1076 \"Evap Generic Device Setup\" line 1", "rfgn_addr rfgn_num_of_gn_in_circ octl_group_size octl_group_id octl_hist_data_received dbsy_ boot_"},
    {"01-0982 \"Zone Dimmer Output\" line 1", "lite_num_of_relays digi_value_type dbsy_ boot_"},
    {"01-0982 \"Zone Dimmer Output\" line 4", "lite_dimmer_enable anlg_value_type dbsy_ boot_"},
    {"02-1104 \"Smart Coil heat config.\" line 3", "hvht_num_of_aux_heat_stages odp_"},
    {"02-1104 \"Smart Coil heat config.\" line 5", "hvht_num_of_htrm_stages digi_value_type dbsy_ boot_ odp_"},
    {"02-0002 \"HVAC Config Summary\" line 11", "rtc_addr rtc_num_of_scheds rtc_ro_config rtc_init_sched hvac_cntl_mthd hvac_num_zone_sensors hvac_num_retn_sensors hvac_num_supp_sensors hvfn_fan_type hvfn_shtdwn_on_smoke_detect octl_rtc_ah_num anlg_value_type digi_value_type octl_hist_data_received dbsy_ boot_"},
    {"02-0002 \"HVAC Config Summary\" line 13", "rtc_addr rtc_num_of_scheds rtc_ro_config rtc_init_sched hvac_cntl_mthd hvac_num_zone_sensors hvac_num_retn_sensors hvac_num_supp_sensors hvfn_fan_type hvfn_shtdwn_on_smoke_detect octl_rtc_ah_num anlg_value_type digi_value_type octl_hist_data_received dbsy_ boot_"},
    {"02-0002 \"HVAC Config Summary\" line 21", "hvac_num_humi_sensors anlg_value_type dbsy_ boot_"},
    {"02-0002 \"HVAC Config Summary\" line 23", "hvac_num_dept_sensors anlg_value_type dbsy_ boot_"},
    {"02-0002 \"HVAC Config Summary\" line 32", "hvac_num_of_ahu hvac_ahu_exists hvac_num_retn_sensors hvac_num_supp_sensors hvac_humi_cntl_method digi_value_type dbsy_ boot_ odp_"},
    {"02-0110 \"Cooling Scheds - Damper\" line 1", "rtc_init_damp_sched hvdm_num_of_scheds"},
    {"02-0132 \"Cooling Settings\" line 22", "hvcl_num_of_cool_stages digi_value_type dbsy_ boot_ odp_"},
    {"02-0132 \"Cooling Settings\" line 34", "rtc_init_cool_nsetbk_offset hvcl_nsetbk_offset"},
    {"02-1014 \"HVAC cooling config.\" line 1", "hvcl_num_of_cool_stages odp_"},
    {"02-0232 \"RTC Heating Settings\" line 17", "rtc_init_heat_nsetbk_offset hvht_nsetbk_offset"},
    {"02-0304 \"RTC Damper Status\" line 28", "rtc_init_si2_type_cfg hvdm_cntl_mthd rtc_si2_type_cfg"},
    {"02-0331 \"RTC Dehumidify Status\" line 23", "hvdh_type digi_value_type dbsy_ boot_"},
    {"02-0332 \"Dehumidify Settings\" line 5", "rtc_addr rtc_num_of_scheds rtc_ro_config rtc_init_sched hvac_cntl_mthd hvac_num_zone_sensors hvac_num_retn_sensors hvac_num_supp_sensors hvfn_fan_type hvfn_shtdwn_on_smoke_detect octl_rtc_ah_num octl_hist_data_received dbsy_ boot_"},
    {"02-0401 \"HVAC sensors\" line 1", "hvac_num_zone_sensors anlg_value_type dbsy_ boot_"},
    {"01-1005 \"Compressor Type\" line 1", "rfsg_point_capacity rfsg_total_capacity rfcp_num_of_comp"},
    {"01-1006 \"Circuits\" line 1", "rfct_num_of_circuits rfct_num_of_sensors_per_circ rfct_defr_num_per_day rfct_edited_name anlg_value_type digi_value_type dbsy_ boot_ odp_"},
    {"02-1038 \"HVAC RTU Config\" line 7", "rtc_init_damp_sched hvdm_num_of_scheds"},
    {"01-1280 \"RTC HVAC Config\" line 5", "rtc_si_config rtc_init_si_config rtc_init_mode_params1"},
    {"01-1280 \"RTC HVAC Config\" line 29", "rtc_target_adjust_input rtc_init_si2_type_cfg rtc_si2_type_cfg"},
    {"01-1300 \"Suction Group Setup\" line 1", "rfsg_point_capacity rfsg_total_capacity rfcp_num_of_comp"},
    {"02-1022 \"RTC HVAC Cooling Config\" line 9", "rtc_init_cool_nsetbk_offset hvcl_nsetbk_offset"},
    {"02-1023 \"RTC HVAC Heating Config\" line 9", "rtc_init_heat_nsetbk_offset hvht_nsetbk_offset"},
    {"02-1004 \"HVAC heating config.\" line 1", "rtc_addr rtc_num_of_scheds rtc_ro_config rtc_init_sched hvac_cntl_mthd hvac_num_zone_sensors hvac_num_retn_sensors hvac_num_supp_sensors hvfn_fan_type hvfn_shtdwn_on_smoke_detect octl_rtc_ah_num octl_hist_data_received dbsy_ boot_"},
    {"02-1004 \"HVAC heating config.\" line 5", "hvht_num_of_aux_heat_stages hvht_aux_type odp_"},
    {"02-1086 \"QNLAR Setpoints\" line 1", "hvac_ct_occupied_setpoint"},
    {"02-1086 \"QNLAR Setpoints\" line 3", "hvac_ct_occupied_setpoint"},
    {"02-1105 \"Smart Coil Dehum cfg.\" line 1", "hvcl_num_of_cool_stages hvdh_num_stages digi_value_type dbsy_ boot_ odp_"},
    {"02-1116 \"LITE_CNFG38_SCRN1\" line 1", "lite_zone_type digi_value_type dbsy_ boot_"},
    {"02-1116 \"LITE_CNFG38_SCRN1\" line 3", "lite_num_of_relays digi_name"},
    {"02-1116 \"LITE_CNFG38_SCRN1\" line 5", "lite_photo_type anlg_value_type dbsy_ boot_"},
    {"02-1116 \"LITE_CNFG38_SCRN1\" line 21", "lite_override_switch_enabl digi_value_type dbsy_ boot_"},
    {"03-0309 \"Lighting Panels\" line 62", "lite_powerlink_type dbsy_"},
    {"04-0301 \"Alarm Routing\" line 3", "syst_comm_timeout_std"},
    {"02-1035 \"HVAC dehumid config.\" line 1", "hvcl_num_of_cool_stages hvdh_num_stages odp_"},
    {"02-1045 \"Damper\" line 1", "rtc_init_damp_sched hvdm_num_of_scheds"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 1", "lite_num_of_panels lite_panel_addr octl_hist_data_received dbsy_ boot_"},
    {"02-1198 \"MGR_OVR_MENU\" line 1", "digi_value_type dbsy_ boot_ movr_number_of_overrides movr_name"},
    {"02-1209 \"LEAK_DETECTORS_MENU\" line 1", "anlg_value_type dbsy_ glob_leak_number_of_detectors glob_leak_name glob_zone_name boot_"},
    {"02-1209 \"LEAK_DETECTORS_MENU\" line 5", "anlg_value_type glob_leak_type glob_leak_scale"},
    {"02-1209 \"LEAK_DETECTORS_MENU\" line 9", "anlg_value_type glob_leak_type glob_leak_scale"},
    {"07-0101 \"QRC 38 Info\" line 0", "syst_qrc38_name syst_qrc38_names alms_"},
    {"06-0603 \"Unit Mode\" line 9", "syst_store_name alms_"},
    {"08-0301 \"Modem Settings\" line 1", "comm_modem_brand comm_uart_baud comi_count comi_cursor comi_stat comi_secs"},
    {"09-0101 \"RACK_CNFG_SCRN\" line 15", "refr_num_of_sctn_groups refr_num_of_racks refr_num_of_sctn_grps_per_rack refr_sctn_grp_index refr_rack_exists rfsg_mntr_sctn_temp_enabl rfsg_sctn_grps_id rfsg_point_capacity rfsg_total_capacity rfcp_num_of_comp rfcp_oil_mntr_enabl odp_"},
    {"07-0154 \"Pack Config\" line 11", "rfcp_num_of_unld rfcp_unld_pct digi_value_type dbsy_ boot_"},
    {"11-0502 \"Calcs (Cnfg & Status) - Detail\" line 7", "cal_formula_line cal_formula_units cal_formula_style"},
    {"11-0325 \"ENERGY_MENU_SCREEN\" line 1", "emon_octl_to_emon emon_is_an_emon emon_num_of_meters octl_hist_data_received dbsy_ boot_"},
    {"11-0325 \"ENERGY_MENU_SCREEN\" line 3", "emon_is_an_emon anlg_value_type dbsy_ boot_"},
    {"11-0325 \"ENERGY_MENU_SCREEN\" line 5", "emon_is_an_emon anlg_value_type dbsy_ boot_"},
    {"11-0325 \"ENERGY_MENU_SCREEN\" line 11", "emon_is_an_emon dbsy_"},
    {"11-0325 \"ENERGY_MENU_SCREEN\" line 29", "dlim_use_emon digi_value_type dbsy_ boot_"},
};

// Lines the sweep finds wanting, each with what it saw. The codes of the authorization lines
// are never shown (masked by design); the others are faults of their screens' areas.
struct known_fault {
    const char* line;
    const char* seen;
};
const known_fault known_faults[] = {
    {"01-0192 \"Unit Stages\" line 20", "still shows: \"0 \" after rtc_filter_cleared[2]"},
    {"01-1019 \"Config QRC525 \" line 1", "left the screen: after rf52_valve_type[42] rf52_disch_sensors[42]"},
    {"01-1040 \"Config 521 Evaps #1\" line 1", "still shows: \"QRC 521       \" after rf52_valve_type[42] rf52_disch_sensors[42]"},
    {"09-0301 \"Authorization Config\" line 1", "still shows: \"*       \" after syst_auth_codes[1]"},
    {"09-0301 \"Authorization Config\" line 3", "still shows: \"*       \" after syst_auth_codes[2]"},
    {"09-0301 \"Authorization Config\" line 5", "still shows: \"*       \" after syst_auth_codes[3]"},
    {"09-0301 \"Authorization Config\" line 7", "still shows: \"*       \" after syst_auth_codes[4]"},
    {"09-0301 \"Authorization Config\" line 9", "still shows: \"*       \" after syst_auth_codes[5]"},
    {"09-0301 \"Authorization Config\" line 11", "still shows: \"*       \" after syst_auth_codes[6]"},
    {"09-0301 \"Authorization Config\" line 13", "still shows: \"*       \" after syst_auth_codes[7]"},
    {"13-0102 \"Single Comp Float\" line 3", "still shows: \"0.0     \" after rfsg_float_on_bdpt[2]"},
    {"02-0132 \"Cooling Settings\" line 3", "shows: \"          \" with rtc_dmpr_night_mode_sched[2] where \"         2\" is due"},
    {"02-0232 \"RTC Heating Settings\" line 19", "still shows: \"         2\" after hvht_nsetbk_override_dur[2]"},
    {"02-0331 \"RTC Dehumidify Status\" line 21", "shows: \"         2\" with hvdh_humid_nsetbk_offset[2] where \"        20\" is due"},
    {"02-0332 \"Dehumidify Settings\" line 5", "shows: \"          \" with rtc_addr[2] rtc_num_of_scheds[2] rtc_ro_config[9] rtc_init_sched[13] hva"},
    {"02-0706 \"Smart Coil Heat Status\" line 10", "still shows: \"*       \" after hvac_h6_auth_ok[1]"},
    {"01-1004 \"Float Suction\" line 3", "still shows: \"0.0     \" after rfsg_float_on_bdpt[2]"},
    {"01-1296 \"Carrier HVAC Config\" line 13", "shows: \"          \" with hvcr_type[2] where \"         2\" is due"},
    {"01-1300 \"Suction Group Setup\" line 27", "still shows: \"00-0.0 \" after dbsy_anlg_si_bdpt_num[17]"},
    {"02-1022 \"RTC HVAC Cooling Config\" line 3", "still shows: \"       2.0\" after hvcl_target[7]"},
    {"02-1022 \"RTC HVAC Cooling Config\" line 5", "still shows: \"       2.0\" after hvcl_target_deadband[1]"},
    {"02-1022 \"RTC HVAC Cooling Config\" line 7", "still shows: \"       2.0\" after hvcl_amb_lockout_sp[2]"},
    {"02-1022 \"RTC HVAC Cooling Config\" line 9", "still shows: \"       2.0\" after rtc_init_cool_nsetbk_offset[2] hvcl_nsetbk_offset[2]"},
    {"02-1023 \"RTC HVAC Heating Config\" line 3", "still shows: \"       2.0\" after hvht_aux_target[6]"},
    {"02-1023 \"RTC HVAC Heating Config\" line 5", "still shows: \"       2.0\" after hvht_target_deadband[1]"},
    {"02-1023 \"RTC HVAC Heating Config\" line 7", "still shows: \"       2.0\" after hvht_aux_amb_lockout_sp[2]"},
    {"02-1023 \"RTC HVAC Heating Config\" line 9", "still shows: \"       2.0\" after rtc_init_heat_nsetbk_offset[2] hvht_nsetbk_offset[2]"},
    {"02-1105 \"Smart Coil Dehum cfg.\" line 7", "still shows: \"*       \" after hvac_h6_auth_ok[1]"},
    {"03-0309 \"Lighting Panels\" line 52", "still shows: \"  0\" after dbsy_octl_lp_bdpt_num[2]"},
    {"05-0101 \"Authorization\" line 1", "still shows: \"*       \" after syst_auth_codes[1]"},
    {"07-0137 \"Network In Use\" line 15", "left the screen: after ethe_using_backup[1]"},
    {"08-0501 \"Network Connection\" line 6", "still shows: \"   0\" after comm_net_port[4]"},
    {"08-0506 \"Internet Config\" line 1", "left the screen: after ethe_master[1]"},
    {"07-0148 \"SI Point Names\" line 3", "shows: \"Inside Temp     \" with anlg_name[7] where \"Anside Temp     \" is due"},
    {"07-0148 \"SI Point Names\" line 9", "shows: \"Return Air 1-1  \" with anlg_name[2] where \"Anside Temp     \" is due"},
    {"07-0148 \"SI Point Names\" line 12", "shows: \"Supply Air 1-1  \" with anlg_name[3] where \"Anside Temp     \" is due"},
    {"07-0148 \"SI Point Names\" line 18", "shows: \"Return Air 2-1  \" with anlg_name[5] where \"Anside Temp     \" is due"},
    {"07-0148 \"SI Point Names\" line 21", "shows: \"Supply Air 2-1  \" with anlg_name[6] where \"Anside Temp     \" is due"},
    {"11-0325 \"ENERGY_MENU_SCREEN\" line 13", "still shows: \"4       \" after dbsy_octl_em_bdpt_num[4]"},
    {"11-0325 \"ENERGY_MENU_SCREEN\" line 17", "left the screen: after emon_voltage[2]"},
};

bool Allowed(const std::string& line, const char* name)
{
    for (const line_writes& w : hook_writes) {
        if (line != w.line) continue;
        std::string also = std::string(" ") + w.also + " ";
        size_t at = 0;
        while ((at = also.find(' ', at)) != std::string::npos && at + 1 < also.size()) {
            const size_t next = also.find(' ', at + 1);
            const std::string word = also.substr(at + 1, next - at - 1);
            if (word == name || (word.back() == '_' && std::strncmp(name, word.c_str(), word.size()) == 0)) return true;
            at = next;
        }
    }
    return false;
}

class ValueSweep : public screen_sweep::Screen_sweep {
protected:
    void SetUp() override
    {
        Screen_sweep::SetUp();
        Build_site();
    }

    // A site of two and more of each kind of equipment; the counts run the hooks that allocate
    // the board points, so that the points of later kinds sit on board points above their
    // entries.
    void Build_site()
    {
        const std::pair<uint16_t, int> counts[] = {
            {miso_num_of_si, 3},          {miso_num_of_oi, 2},       {miso_num_of_vo, 2},
            {refr_num_of_racks, 2},       {refr_num_of_sctn_groups, 3}, {rfct_num_of_circuits, 3},
            {hvac_num_of_ahu, 2},         {lite_num_of_zones, 3},    {lite_num_of_panels, 2},
            {emon_num_of_meters, 2},      {glob_leak_number_of_detectors, 2},
            {movr_number_of_overrides, 2}, {hist_num_of_ldps, 3},
        };
        for (const auto& [pnum, n] : counts) Db_putval(n, pnum);
        ASSERT_EQ(Run("advance 2\n"), 0);
    }
    // The second entry of every list selected, as the menus leave it after choosing it.
    static void Select_second()
    {
        for (int d = 1; d < DIM_TABLE_SIZE; ++d) cur_dim.index[d] = 2;
    }

    // The text of field i on the LCD.
    std::string Cells(int i)
    {
        const screen_field& f = v_fld[i];
        const std::string row = Row(f.row);
        if (f.column >= row.size()) return "";
        return row.substr(f.column, f.width);
    }

    // The elements outside the view whose bytes differ from the image taken.
    std::set<element> Changed_elements(const std::vector<uint8_t>& before)
    {
        std::set<element> out;
        for (size_t b = 0; b < sizeof db_image; ++b) {
            if (db_image[b] == before[b] || view[b] || owner[b] == 0 || owner[b] == quik_prc) continue;
            const int pidx = Db_pidx(owner[b]);
            if (pidx < 0 || Audit_param(Pdef_name(pidx))) continue;
            const pdef_rec& d = pdef[pidx];
            const size_t from = size_t(d.value - db_image);
            out.insert({owner[b], uint32_t((b - from) / std::max<size_t>(1, d.esize))});
        }
        return out;
    }
    // Writes the bytes of element e from image from into the database image.
    static void Copy_element(const element& e, const std::vector<uint8_t>& from)
    {
        const pdef_rec& d = pdef[Db_pidx(e.pnum)];
        const size_t at = size_t(d.value - db_image) + size_t(e.index) * d.esize;
        std::memcpy(db_image + at, from.data() + at, d.esize);
    }
    static std::string Element_name(const element& e)
    {
        return std::string(Pdef_name(Db_pidx(e.pnum))) + "[" + std::to_string(e.index + 1) + "]";
    }

    // Shows place p as the supervisor with the second entries selected, cursor on line i.
    bool Show_at(const place& p, int i)
    {
        Select_second();
        if (!Show(p, 0)) return false;
        Set_cursor_field(uint8_t(i));
        Refresh_screen();
        return Applies(i);
    }
};

// The keys that try a new value on a line of the given type, one attempt a row.
std::vector<std::string> Attempts(const screen_field& f)
{
    switch (f.type) {
    case FT_LI:
    case FT_DY:
    case FT_ON:
        return {"key +/-\nkey Enter\n", "key +/-\nkey +/-\nkey Enter\n"};
    case FT_ST:
        return {"text QX\nkey Enter\n"};
    case FT_TI:
    case FT_DU:
        return {"text 1234\nkey Enter\n", "text 0215\nkey Enter\n"};
    default:
        return {"text 2\nkey Enter\n", "text 3\nkey Enter\n", "text 1\nkey Enter\n", "text 25\nkey Enter\n",
                "text 0\nkey Enter\n"};
    }
}

TEST_F(ValueSweep, EveryEditableLineShowsAndChangesItsOwnElement)
{
    std::vector<std::string> faults, skipped;
    std::map<std::string, int> commands;
    std::set<std::string> swept;
    int checked = 0;
    std::vector<uint8_t> before(sizeof db_image), after(sizeof db_image);
    for (const place& p : Places()) {
        if (!Show(p, 0)) continue;
        const auto [first, end] = Lines(p);
        for (int i = first; i < end; ++i) {
            const screen_field f = v_fld[i];
            if (f.e != 1 || f.puf == 0 || Put_reach(f.puf, f.pnum) != put_reach::changes) continue;
            if (!Show_at(p, i)) continue;
            const std::string where = Name(p) + " line " + std::to_string(i - first);
            char put_name[64] = "";
            Moi_to_name(put_name, f.puf);
            if (f.pnum == 0) {
                ++commands[put_name];
                continue;
            }
            const std::string shown = Cells(i);
            bool done = false;
            for (const std::string& keys : Attempts(f)) {
                if (!Show_at(p, i)) break;
                std::memcpy(before.data(), db_image, sizeof db_image);
                ASSERT_EQ(Run(keys), 0) << where;
                Refresh_screen();
                const std::set<element> changed = Changed_elements(before);
                if (changed.empty()) {
                    std::memcpy(db_image, before.data(), sizeof db_image);
                    continue;
                }
                done = true;
                swept.insert(where);
                std::memcpy(after.data(), db_image, sizeof db_image);
                std::string changed_text;
                for (const element& e : changed) changed_text += " " + Element_name(e);
                if (!Still_on(p)) {
                    faults.push_back(where + ": left the screen after" + changed_text);
                    break;
                }
                const std::string now = Cells(i);
                if (now == shown) faults.push_back(where + ": still shows \"" + shown + "\" after" + changed_text);
                // One element is the line's; more must be the line's own parameter or what its
                // put or hook is listed to write.
                for (const element& e : changed)
                    if (changed.size() > 1 && e.pnum != f.pnum && !Allowed(where, Pdef_name(Db_pidx(e.pnum))))
                        faults.push_back(where + ": also changed " + Element_name(e));
                // Left and opened again, the screen shows it.
                Show_at(p, i);
                if (Cells(i) != now)
                    faults.push_back(where + ": opened again shows \"" + Cells(i) + "\" where \"" + now + "\" is due");
                // The changed elements alone, over the image as it was: the line must show the
                // new value.
                std::memcpy(db_image, before.data(), sizeof db_image);
                for (const element& e : changed) Copy_element(e, after);
                Show_at(p, i);
                const std::string alone = Cells(i);
                if (alone != now)
                    faults.push_back(where + ": shows \"" + alone + "\" with" + changed_text + " where \"" + now +
                                     "\" is due");
                std::memcpy(db_image, before.data(), sizeof db_image);
                ++checked;
                break;
            }
            if (!done) skipped.push_back(where + " (" + put_name + ", type " + std::to_string(f.type) + ")");
            std::memcpy(db_image, before.data(), sizeof db_image);
        }
    }
    std::set<std::string> faulty;
    for (const std::string& fault : faults) {
        const std::string line = fault.substr(0, fault.find(": "));
        faulty.insert(line);
        bool listed = false;
        for (const known_fault& k : known_faults) listed = listed || line == k.line;
        EXPECT_TRUE(listed) << fault;
    }
    for (const known_fault& k : known_faults)
        EXPECT_TRUE(faulty.count(k.line)) << k.line << " is listed as wanting but passes: take it off the list";
    for (const line_writes& w : hook_writes)
        EXPECT_TRUE(swept.count(w.line)) << w.line << " is listed but was not swept";
    // The lines without a parameter of their own run their put on Enter; the lines no attempt
    // changed are named for the record.
    for (const auto& [name, n] : commands) std::printf("command line: %s (%d)\n", name.c_str(), n);
    for (const std::string& line : skipped) std::printf("not changed by the attempts: %s\n", line.c_str());
    std::printf("%d lines checked\n", checked);
}

}  // namespace
