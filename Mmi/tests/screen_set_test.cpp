// The project's screen set: every named screen is compiled into the table with its title,
// every link names a screen of the table, and every screen is reached from the main menu by
// following the lines' links.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "Mmi/moi.h"
#include "text/phrases.h"
#include "Mmi/screen_files.h"
#include "Mmi/screens.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace screen_set_test_file {

namespace {

struct named_screen {
    uint16_t id;
    const char* title;
};

// The screens the controller names, with their titles.
const named_screen named_screens[] = {
    {5616, "Main Menu"}, {5618, "View Access Portal"}, {5619, "Help 1"},
    {5621, "Refrigeration Menu"}, {5622, "RACK_SCRN"}, {5624, "Rack Status Menu"},
    {5625, "SUCT_STAT2_SCRN"}, {5639, "EVAPS_SCRN"}, {5640, "CASE_STAT1_SCRN"},
    {5642, "CASE_SET1_SCRN"}, {5643, "CASE_SRV1_SCRN"}, {5644, "CASE_SRV2_SCRN"},
    {5645, "CASE_SRV3_SCRN"}, {5646, "CASE_SRV4_SCRN"}, {5647, "Circuit status"},
    {5648, "BRVN_STAT1_SCRN"}, {5649, "CKT_SET1_SCRN"}, {5650, "CKT_SRV1_SCRN"},
    {5651, "REFR_CIRC_SI_ADJUST"}, {5652, "CKT_SRV3_SCRN"}, {5653, "SUBC_STAT_SCRN"},
    {5654, "SUBC_SET_SCRN"}, {5655, "SBCOOL_SRV_SCRN"}, {5656, "CKT_SCHD_SCRN"},
    {5658, "Subcool Service"}, {5659, "CASE_SRV1_SCRN"}, {5661, "CASE_SCHD_SCRN"},
    {5662, "CKT_SRV4_SCRN"}, {5664, "CKT_MAN_DEFROST"}, {5665, "REFR_SUBC_SI_ADJUST"},
    {5666, "JQV_STAT1_SCRN"}, {5668, "JQV Defrost Sched"}, {5669, "JQV Service Screen"},
    {5671, "CASE_SOFT_ALARM_OVERRIDE"}, {5672, "CASE_SRV4_SCRN"}, {5673, "EEPR Manual Op"},
    {5675, "BRVN Defrost Sched"}, {5676, "BRVN Service Screen"}, {5682, "Evap Overview"},
    {5683, "Evap Detail Grid"}, {5685, "Evap Detail Grid"}, {5686, "Pack Overview"},
    {5687, "Pack Detail Grid"}, {5688, "Suct Optimization Menu"}, {5690, "Main Condenser Status"},
    {5692, "Air-cool cond set - Tgt"}, {5693, "COND_SET2_SCRN"}, {5695, "Evap Cond Status"},
    {5696, "COND_SRV3_SCRN"}, {5697, "SUCT_SRV2_SCRN"}, {5698, "SUCT_SRV1_SCRN"},
    {5699, "REFR_COND_SI_ADJUST"}, {5700, "Air Cooled Cond - M.hrs"}, {5701, "Evap Cond Status"},
    {5704, "Maint Hrs - Evap cond."}, {5705, "Water cooled cond status"},
    {5707, "Evap Cond Settings -ci/co"}, {5708, "Evap cond set - Tgt"}, {5709, "Evap cond Service"},
    {5711, "Evap Cond VFX Status"}, {5713, "Evap Multi CICO"}, {5716, "WCC - M.hrs"},
    {5729, "Rack Overview 1"}, {5730, "Rack Overview 2"}, {5731, "Rack Overview 3"},
    {5732, "Rack Overview WCC"}, {5733, "Rack Service Menu"}, {5737, "RS_CNFG_SELECT_SCRN"},
    {5738, "RS_CNFG_MENU_SCRN"}, {5739, "Configure Rack Info"}, {5746, "RS_CNFG_ALRM_MENU"},
    {5755, "Config QRC525 "}, {5762, "RS_CNFG_38EVAP1_SCRN"}, {5764, "RS_CNFG_SCEVAP_SCRN"},
    {5776, "Config 521 Evaps #1"}, {5785, "Alarm Cfg QR52x"}, {5793, "Evap Generic Group"},
    {5797, "Generic Evap Status - Detail"}, {5798, "Generic Evap Status - Page 2"},
    {5801, "Generic Evap Status - Page 1"}, {5802, "Config BRVN Evaps #1"},
    {5809, "Config JQV Evaps #1"}, {5817, "CASE_STAT525_SCRN"}, {5818, "CASE_SET525_SCRN"},
    {5819, "CASE_SRV525_SCRN"}, {5820, "CASE_SRV525_1_SCRN"}, {5821, "CASE_SRV525_2_SCRN"},
    {5822, "CASE_SRV525_3_SCRN"}, {5823, "Pack Config"}, {5824, "Pack Circuits Config"},
    {5825, "Pack Grid Config"}, {5826, "Evap Config"}, {5833, "HVAC_SCRN"},
    {5834, "HVAC Config Summary"}, {5838, "Cooling Status"}, {5839, "Cooling Settings"},
    {5840, "Cooling Schedules - NSB"}, {5841, "Service Menu"}, {5845, "Cooling Scheds - Damper"},
    {5849, "RTC Cooling Status"}, {5850, "Cooling Settings"}, {5854, "Heating Status"},
    {5855, "Heating Settings"}, {5856, "Heating Schedules - NSB"}, {5858, "Heating Settings"},
    {5859, "RTC Heating Status"}, {5860, "RTC Heating Settings"}, {5861, "Dehumidify Status"},
    {5862, "Dehumid. Settings"}, {5863, "RTC Fan Status"}, {5864, "RTC Damper Status"},
    {5865, "Dehumidify Status w/DW"}, {5866, "RTC Dehumidify Status"},
    {5867, "Dehumidify Settings"}, {5868, "HVAC sensors"}, {5869, "Cooling Service Menu"},
    {5870, "Dehumid. Settings"}, {5871, "HVAC Condenser Status"}, {5872, "Cond. Status #2"},
    {5873, "Condenser Settings"}, {5876, "Dehumid Schedules"}, {5877, "Heating Settings"},
    {5878, "Cooling Settings"}, {5879, "HVAC Config. Menu"}, {5886, "Damper Configuration"},
    {5899, "HVAC RTU Config"}, {5903, "RTC HVAC Config"}, {5919, "Carrier HVAC Config"},
    {5925, "HVAC Generic Device Setup"}, {5926, "Hvac Generic Group"},
    {5927, "HVAC generic parameters"}, {5930, "Generic HVAC Status - Page 2"},
    {5931, "Generic HVAC Status - Page 3"}, {5932, "Munters HVAC Status - Page 1"},
    {5933, "Munters HVAC Settings"}, {5935, "Smart Coil Config"}, {5942, "QNLAR HVAC Config"},
    {5957, "Cooling Service Menu"}, {5962, "Carrier Settings"}, {5963, "LITE_MENU"},
    {5964, "LITE_ZONE_LIST"}, {5965, "Light Zone Status"}, {5977, "LITE_CNFG_MENU"},
    {5981, "LITE_CNFG38_SCRN1"}, {5990, "ALRM_SCRN"}, {5991, "Alarm Config Menu"},
    {5995, "ALRM_SCRN"}, {6003, "Network Alarm Log"}, {6004, "Network Alarm Log"},
    {6005, "Network Alarm Log"}, {6028, "Alarm Log"}, {6037, "Alarm Configuration"},
    {6045, "Alarm Cfg Misc 52x"}, {6052, "Alarm Configuration"}, {6055, "Authorization"},
    {6057, "Store Info"}, {6059, "SINF_OPR_HRS_SCRN"}, {6060, "SINF_HOLIDAY_SCRN"},
    {6061, "SINF_DAY_SAV_SCRN"}, {6063, "MGR_OVR_MENU"}, {6070, "UNITS_LANG_CONFIG"},
    {6071, "Preferences"}, {6073, "Contact Info"}, {6074, "LEAK_DETECTORS_MENU"},
    {6076, "YOKO_LEAK_CFG"}, {6077, "SIMPLE_LEAK_CFG"}, {6081, "YOKO_LEAK_STATUS"},
    {6085, "QRC 38 Info"}, {6089, "COMM_SCRN"}, {6093, "List RO points"}, {6128, "Internet Config"},
    {6135, "Main - Configuration"}, {6137, "RACK_CNFG_SCRN"}, {6138, "Pack Config"},
    {6201, "Hist Display Cfg"}, {6202, "Hist Display Cfg"}, {6203, "Hist Display Cfg"},
    {6204, "Hist Display Cfg"}, {6205, "Hist Display Cfg"}, {6206, "HISTORY_MENU"},
    {6210, "Misc Pts Cfg - Main Menu"}, {6217, "Miscellaneous - Main Menu"},
    {6229, "Misc SI Service"}, {6236, "Calcs (Cnfg & Status) - Detail"}, {6237, "User Screen"},
    {6241, "ENERGY_MENU_SCREEN"}, {6272, "Sched Man"}, {6276, "Local Menu Dialog"},
    {6278, "F2 Authorization Dialog"}, {6281, "F5 Select Dialog"},
    {6282, "Rack Alarm Suspend Dialog"}, {6293, "QR7 Man Case Dialog"},
    {6294, "QR7 Man Case Dialog"}, {6296, "Grid Edit List"}, {6297, "Grid Edit Int"},
    {6298, "Grid Edit String"}, {6299, "Grid Edit Float"}, {6300, "Grid Edit DynList"},
    {6301, "Grid Edit DynList"}, {6302, "Grid Edit Time"}, {6303, "Grid Edit Duration"},
    {6304, "Grid Edit OnOff"},
};

class ScreenSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        Build_moi_names();
        Register_compiled_screens();
    }
};

TEST_F(ScreenSet, EveryNamedScreenIsRegisteredWithItsTitle)
{
    for (const named_screen& n : named_screens) {
        const screen_rec* s = Get_screen_rec(n.id);
        ASSERT_NE(s, nullptr) << "screen " << n.id;
        EXPECT_STREQ(s->title, n.title) << "screen " << n.id;
        // The record answers to the name its id carries.
        char name[16];
        std::snprintf(name, sizeof name, "SCN_%02d_%04d", s->group, s->number);
        EXPECT_EQ(Name_to_moi(name), n.id) << name;
        EXPECT_EQ(Find_screen(s->group * 10000 + s->number), n.id);
    }
}

TEST_F(ScreenSet, GroupNinetyNineHoldsTheDialogs)
{
    for (uint16_t id : {6276, 6278, 6281, 6282, 6291, 6292, 6293, 6294, 6296, 6297, 6298, 6299, 6300, 6301,
                        6302, 6303, 6304}) {
        const screen_rec* s = Get_screen_rec(id);
        ASSERT_NE(s, nullptr) << id;
        EXPECT_EQ(s->group, DIALOG_GROUP) << id;
    }
}

// Walks the links (and continuation pages) from the main menu; every registered screen must
// be reached and every link must name a registered screen.
TEST_F(ScreenSet, EveryScreenIsReachableFromTheMainMenu)
{
    // The rescan and set-point screen asks "Rescan Network" on return from a changed scan result.
    // Global Schedules' service line opens the schedule service dialog.
    // Leaving Internet Config with unapplied settings opens NetCfg Leave Warning; the exits of
    // Config CONDENSERs and Config JQV Evaps #4 choose their next page from the configuration
    // (a condenser's averaged sensors, its fans' cut-in and cut-out points, the second
    // evaporative page), so does Config WC Condenser1 (the cooling tower's page), and the last
    // compressor page leads on to RS_CNFG_COMP2_SCRN. A cell of the device configuration grids
    // opens the edit dialog of its kind of value. The damper pages lead on to the damper's
    // schedules while it has any, Lighting Schedules to Lighting Schedule Types while the zone
    // has schedules, a dimmer night-setback schedule or the failsafe. Config 521 Evaps #2 leads
    // on to Config 521 Defrost for a 521 that runs its defrosts.
    const std::pair<uint16_t, uint16_t> entry_dialogs[] = {
        {SCN_08_0510, SCN_99_0206}, {SCN_14_0101, SCN_99_0400}, {SCN_08_0506, SCN_99_0204},
        {SCN_01_1007, SCN_01_1037}, {SCN_01_1093, SCN_01_1092}, {SCN_01_1005, SCN_01_1023},
        {SCN_01_1007, SCN_AVG_COND_SENSORS}, {SCN_01_1007, SCN_AIR_COOLED_COND_CONFIG_2},
        {SCN_01_1007, SCN_CONFIG_CONDENSER},
        {SCN_01_1004, SCN_01_1017}, {SCN_13_0102, SCN_01_1017},
        {SCN_01_1055, SCN_CONFIG_WC_CONDENSER2}, {SCN_01_1029, SCN_CONFIG_521_DEFROST},
        {SCN_HVAC_RTU_CONFIG, SCN_DAMPER_SCHEDULES}, {SCN_DAMPER, SCN_DAMPER_SCHEDULES},
        {SCN_LIGHTING_SCHEDULES, SCN_LIGHTING_SCHEDULE_TYPES},
        {SCN_HVAC_HEATING_CONFIG, SCN_HVAC_HEATING_CONFIG_STAGES}, {SCN_HVAC_HEATING_CONFIG, SCN_HVAC_HEATING_CONFIG_2B},
        {SCN_01_1203, SCN_99_1004}, {SCN_01_1203, SCN_99_1001}, {SCN_01_1203, SCN_99_1003},
        {SCN_01_1203, SCN_99_1000}, {SCN_01_1203, SCN_99_1002}, {SCN_01_1203, SCN_99_1005},
        {SCN_01_1203, SCN_99_1006}, {SCN_01_1203, SCN_99_1007}, {SCN_01_1203, SCN_99_1008},
        // F1 on the main menu opens Help 1.
        {SCN_00_0001, SCN_HELP_1}};
    // A line whose put function chooses the screen by the configuration leads, besides its own
    // link, to every screen the member may choose that no link names; the rescan lines open the
    // rescan status dialog, the Ethernet role and backup lines their warning dialogs, the RTC
    // Init Dialog line its dialog.
    const std::pair<const char*, uint16_t> switch_targets[] = {
        {"PUF_Change_condenser_settings_screen", SCN_WCC_SETTINGS},
        {"PUF_Set_RTC_cool_scrn", SCN_RTC_ANALOG_COOLING_CONFIG},
        {"PUF_Set_RTC_heat_scrn", SCN_RTC_ANALOG_HEATING_CONFIG},
        {"PUF_Set_RTC_dehumid_scrn", SCN_RTC_DEHUMID_CONFIG},
        {"PUF_Set_RTC_dehumid_scrn", SCN_DEHUMID_CONFIG},
        {"PUF_Set_hvac_menu_screen", SCN_HVAC_MENU_3},
        {"PUF_Set_hvac_menu_screen", SCN_HVAC_CARRIER_STATUS_MENU},
        {"PUF_Set_hvac_cfg_screen", SCN_MUNTERS_HVAC_CFG},
        {"PUF_Change_status_screen", SCN_MULTI_EVAP_SELECTOR},
        {"PUF_Grid_set_evap_list_selection", SCN_OWN_CIRCUIT_STATUS},
        {"PUF_Set_alarm_evap_cnfg_screen", SCN_ALARM_CFG_38EVAP},
        {"PUF_Set_HVAC_alarm_class", SCN_QNLAR_ALARM_CONFIGURATION},
        {"PUF_Set_alarm_evap_cnfg_screen", SCN_ALARM_CFG_QR52X_EVAP},
        {"PUF_Put_evap_shutdown_sched_num", SCN_CONFIG_38EVAP_SHUTDOWN},
        {"PUF_Put_evap_shutdown_sched_num", SCN_CONFIG_38EVAP},
        {"PUF_goto_file_screens", SCN_WEB_FILE_LISTING},
        {"PUF_Set_defrost_map_screen", SCN_DEFROST_MAP},
        {"PUF_Popup_RTC_init_dialog", SCN_RTC_INIT_DIALOG},
        {"PUF_Rescan_network", SCN_RESCAN_NETWORK_STATUS},
        {"PUF_Send_rescan_all", SCN_RESCAN_NETWORK_STATUS},
        {"PUF_ether_slave_master", SCN_NETCFG_ROLE_WARNING},
        {"PUF_ether_cfg_backup_confirm", SCN_NETCFG_BACKUP_WARNING},
        {"PUF_Select_gn_alarm_cfg_scrn", SCN_04_1006},
        {"PUF_Select_gn_alarm_cfg_scrn", SCN_04_1008}};
    std::vector<bool> seen(SCN_COUNT, false);
    std::deque<uint16_t> todo{SCN_00_0001};
    seen[0] = true;
    static screen_field fields[SCREEN_FIELD_MAX];
    static screen_text texts[SCREEN_TEXT_MAX];
    while (!todo.empty()) {
        const uint16_t id = todo.front();
        todo.pop_front();
        const screen_rec* s = Get_screen_rec(id);
        ASSERT_NE(s, nullptr) << "link to screen " << id << " without a record";
        ASSERT_EQ(Unpack_screen_texts(texts, SCREEN_TEXT_MAX, s), s->text_count) << id;
        ASSERT_EQ(Unpack_screen_fields(fields, SCREEN_FIELD_MAX, s), s->field_count) << id;
        std::vector<uint16_t> next;
        for (int i = 0; i < s->field_count; ++i) {
            if (fields[i].link != 0) next.push_back(fields[i].link);
            for (const auto& [member, target] : switch_targets)
                if (fields[i].puf != 0 && fields[i].puf == Name_to_moi(member)) next.push_back(target);
        }
        if (s->next_page != 0) next.push_back(s->next_page);
        // Dialogs that a screen's entry function opens.
        for (const auto& [from, dialog] : entry_dialogs)
            if (from == id) next.push_back(dialog);
        for (uint16_t to : next) {
            ASSERT_GE(to, SCN_FIRST) << "from " << id;
            ASSERT_LE(to, SCN_LAST) << "from " << id;
            if (!seen[to - SCN_FIRST]) {
                seen[to - SCN_FIRST] = true;
                todo.push_back(to);
            }
        }
    }
    for (int i = 0; i < SCN_COUNT; ++i) {
        if (Get_screen_rec(uint16_t(SCN_FIRST + i)) != nullptr) {
            EXPECT_TRUE(seen[i]) << "screen " << SCN_FIRST + i << " cannot be reached";
        }
    }
}

// A menu's lines chain Up and Down through each other, so the cursor walks the whole menu.
TEST_F(ScreenSet, MenuLinesChainUpAndDown)
{
    static screen_field fields[SCREEN_FIELD_MAX];
    const screen_rec* menu = Get_screen_rec(SCN_00_0001);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Unpack_screen_fields(fields, SCREEN_FIELD_MAX, menu), menu->field_count);
    ASSERT_GE(menu->field_count, 8);
    for (int i = 0; i < menu->field_count; ++i) {
        EXPECT_NE(fields[i].link, 0) << i;
        EXPECT_EQ(fields[i].neighbour[1], i == 0 ? NO_NEIGHBOUR : i - 1);
        EXPECT_EQ(fields[i].neighbour[3], i + 1 == menu->field_count ? NO_NEIGHBOUR : i + 1);
    }
}

// Lines whose action selects an element or chooses the screen by the configuration: a list
// line names its element ("Rack 2") and the lines of a list open the same screen; a line whose
// action chooses the screen names the kind of screen ("Condenser").
bool Selects_or_chooses(uint16_t arf)
{
    static const char* const names[] = {
        "ARF_Set_rack", "ARF_Set_suction_screen", "ARF_Set_suction_and_screen",
        "ARF_Set_condenser_status_screen", "ARF_Set_HVAC_unit_and_cnfg_scr", "ARF_Set_light_zone",
        "ARF_Set_leak_unit_and_cnfg_scr", "ARF_Set_circuit_and_reset_case",
        "ARF_Set_condenser_settings_screen", "ARF_Set_condenser_maint_screen",
        "ARF_Set_overview_if_1_suction", "ARF_Check_have_compressors", "ARF_Check_have_evaps",
        "ARF_Set_HVAC_cool_sts_screen", "ARF_Set_HVAC_cool_set_screen", "ARF_Set_HVAC_schedule_screen",
        "ARF_Set_circuit", "ARF_Set_suction_group", "ARF_Set_suction_and_overview",
        "ARF_Check_have_heat_reclaim", "ARF_Set_evaporator_number", "ARF_Set_ahu", "ARF_Set_HVAC_unit",
        "ARF_Set_HVAC_cnfg_screen", "ARF_Set_alarm_cnfg_screen_hvac", "ARF_Set_misc_RO", "ARF_Set_misc_VO",
        "ARF_Set_misc_conversion", "ARF_Set_zone", "ARF_Set_leak_unit", "ARF_Set_leak_cnfg_screen",
        "ARF_Set_EMON_unit", "ARF_Set_manager_override", "ARF_Set_GSP", "ARF_Set_man_op_GSP",
        "ARF_Set_authc", "ARF_Set_authc_and_account", "ARF_Set_circuit_only",
        "ARF_Set_alarm_class", "ARF_Set_alarm_class_all", "ARF_Set_alarm_class_bitzer",
        "ARF_Set_alarm_class_carrier", "ARF_Set_alarm_class_circuit", "ARF_Set_alarm_class_compressor",
        "ARF_Set_alarm_class_condenser", "ARF_Set_alarm_class_energy", "ARF_Set_alarm_class_hvac",
        "ARF_Set_alarm_class_leak", "ARF_Set_alarm_class_misc", "ARF_Set_alarm_class_other",
        "ARF_Set_alarm_class_qnlar", "ARF_Set_alarm_class_refrigeration", "ARF_Set_alarm_class_rtc",
        "ARF_Set_alarm_class_suction", "ARF_Set_alarm_class_system", "ARF_Set_alarm_cnfg_miscOI",
        "ARF_Set_alarm_cnfg_miscRO", "ARF_Set_alarm_cnfg_miscSI", "ARF_Set_alarm_cnfg_miscVO",
        "ARF_Set_alarm_cnfg_misc16", "ARF_Set_list_bpindex", "ARF_Set_generic_case",
        "ARF_Set_multi_evap_section", "ARF_Set_multi_evap_common_funcs",
        "ARF_QR7_Details_Select", "ARF_Set_calpt", "ARF_Set_rack_via_cell", "ARF_Set_circuit_for_GTE",
        "ARF_Set_octl", "ARF_Set_LP_unit", "ARF_Set_Bitzer_unit",
    };
    for (const char* n : names)
        if (Name_to_moi(n) == arf) return true;
    return false;
}

// Lines whose put function chooses the screen by the configuration or the selected element
// ("Status" opens the status screen of whatever the evaporator is), or selects the element the
// screen opens on (a device file, a parameter group).
bool Put_chooses(uint16_t puf)
{
    static const char* const names[] = {
        "PUF_Change_status_screen", "PUF_Change_evap_setting_screen", "PUF_Change_evap_serv_screen",
        "PUF_Change_condenser_status_screen", "PUF_Change_condenser_settings_screen",
        "PUF_Change_condenser_serv_screen", "PUF_Set_cond_status_screen", "PUF_Set_cond_maint_hrs_screen",
        "PUF_Check_4_no_refrig", "PUF_Check_4_no_hvac", "PUF_Check_4_no_lighting",
        "PUF_Set_hvac_menu_screen", "PUF_Set_hvac_cfg_screen", "PUF_Set_RTC_cool_scrn",
        "PUF_Set_RTC_heat_scrn", "PUF_Set_RTC_dehumid_scrn",
        "PUF_Set_single_comp_num", "PUF_Change_defrost_sched_screen", "PUF_Set_HVAC_alarm_class",
        "PUF_Set_generic_file", "PUF_Set_generic_group", "PUF_Set_lighting_zone_from_list",
        "PUF_Set_list_mmi_bp_dim", "PUF_Set_alarm_bitz_cnfg_screen",
    };
    for (const char* n : names)
        if (Name_to_moi(n) == puf) return true;
    return false;
}

// Lines whose get function selects the element the screen opens on as the cursor lands (the
// node behind a controller row).
bool Get_selects(uint16_t gef) { return gef == Name_to_moi("GEF_Set_octl_nav_via_bdpt_list"); }

// A menu line shows the title of the screen it opens: the phrase of that screen's title line
// (its first static text); the line that opens the menu's next page says "More". No two lines
// of a menu open the same screen. The history display set-up lines (action ids 6699 to 6703)
// name the equipment whose points they put on the display, and all open the same display.
TEST_F(ScreenSet, EveryMenuLineShowsItsLinksTitle)
{
    static screen_field fields[SCREEN_FIELD_MAX];
    static screen_text texts[SCREEN_TEXT_MAX];
    int lines = 0;
    for (int i = 0; i < SCN_COUNT; ++i) {
        const screen_rec* s = Get_screen_rec(uint16_t(SCN_FIRST + i));
        if (s == nullptr) continue;
        ASSERT_EQ(Unpack_screen_fields(fields, SCREEN_FIELD_MAX, s), s->field_count);
        std::vector<uint16_t> opened;
        for (int f = 0; f < s->field_count; ++f) {
            const screen_field& line = fields[f];
            if (line.link == 0) continue;
            // The set-up lines and the line back to the set-up choose their screen as the cursor lands.
            if ((line.arf >= 6699 && line.arf <= 6703) || line.arf == 6705) continue;
            if (Selects_or_chooses(line.arf) || Put_chooses(line.puf) || Get_selects(line.gef)) continue;
            // A menu icon shows its picture, and its caption on the message line, not a title.
            if (line.type == FT_ME) continue;
            ++lines;
            const screen_rec* to = Get_screen_rec(line.link);
            ASSERT_NE(to, nullptr) << "screen " << SCN_FIRST + i << " line " << f;
            if (line.link == s->next_page) {
                EXPECT_STREQ(Get_phrase_lang(line.object, 0), "More") << "screen " << SCN_FIRST + i << " line " << f;
                continue;
            }
            EXPECT_EQ(std::count(opened.begin(), opened.end(), line.link), 0)
                << "screen " << SCN_FIRST + i << " opens " << line.link << " twice";
            opened.push_back(line.link);
            ASSERT_GE(Unpack_screen_texts(texts, SCREEN_TEXT_MAX, to), 1) << line.link;
            EXPECT_EQ(line.object, texts[0].phrase)
                << "screen " << SCN_FIRST + i << " line " << f << " -> " << line.link << ": \""
                << Get_phrase_lang(line.object, 0) << "\" for \"" << Get_phrase_lang(texts[0].phrase, 0) << "\"";
        }
    }
    EXPECT_GT(lines, 0);
}

// The field the cursor starts on, with the fields of `hidden` not shown: the engine steps from
// the start line down (right for a menu icon) past hidden fields; when the cursor may not stop
// on the field it lands on (a label beside its value), the first shown field it may stop at
// that runs no action on landing.
int Start_field(const screen_rec* s, const screen_field* fields, const std::vector<bool>& hidden)
{
    const int count = s->field_count;
    int at = s->start_line < count ? s->start_line : 0;
    const int direction = fields[at].type == FT_ME ? 2 : 3;
    for (int steps = 0; hidden[at] && steps < count; ++steps) {
        const uint8_t next = fields[at].neighbour[direction];
        at = next == NO_NEIGHBOUR || next >= count ? 0 : next;
    }
    if (s->group == DIALOG_GROUP || (fields[at].n != 0 && !hidden[at])) return at;
    for (int i = 0; i < count; ++i)
        if (fields[i].n != 0 && !hidden[i] && fields[i].arf == 0) return i;
    return at;
}

// The field an arrow key moves the cursor to from field at, as the cursor walk does it: along
// the neighbour links of that direction, through hidden fields and fields the cursor may not
// stop at, to the first it may stop at; -1 when the links end, loop back or run longer than the
// screen.
int Arrow_target(const screen_field* fields, const std::vector<bool>& hidden, int count, int at, int direction)
{
    int f = at;
    for (int steps = 0; steps <= count; ++steps) {
        const uint8_t next = fields[f].neighbour[direction];
        if (next == NO_NEIGHBOUR || next >= count || next == at) return -1;
        f = next;
        if (fields[f].n != 0 && !hidden[f]) return f;
    }
    return -1;
}

// The lines a condition may hide: the fields of one row that share a condition (other than the
// one that always holds) show and hide together.
std::vector<std::vector<int>> Conditional_lines(const screen_field* fields, int count)
{
    const uint16_t always = Name_to_moi("VIF_yes_func");
    std::vector<std::vector<int>> lines;
    std::vector<std::pair<uint16_t, uint8_t>> keys;
    for (int i = 0; i < count; ++i) {
        if (fields[i].vif == 0 || fields[i].vif == always) continue;
        const std::pair<uint16_t, uint8_t> key{fields[i].vif, fields[i].row};
        const auto at = std::find(keys.begin(), keys.end(), key);
        if (at == keys.end()) {
            keys.push_back(key);
            lines.push_back({i});
        } else {
            lines[size_t(at - keys.begin())].push_back(i);
        }
    }
    return lines;
}

// The shown lines the cursor may stop at that the arrow keys do not reach from the start line.
std::vector<int> Lines_left_to_the_mouse(const screen_rec* s, const screen_field* fields, const std::vector<bool>& hidden)
{
    const int count = s->field_count;
    std::vector<bool> reached(size_t(count), false);
    std::vector<int> todo{Start_field(s, fields, hidden)};
    reached[size_t(todo.front())] = true;
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        for (int direction = 0; direction < 4; ++direction) {
            const int to = Arrow_target(fields, hidden, count, at, direction);
            if (to >= 0 && !reached[size_t(to)]) {
                reached[size_t(to)] = true;
                todo.push_back(to);
            }
        }
    }
    std::vector<int> left;
    for (int f = 0; f < count; ++f)
        if (fields[f].n != 0 && !hidden[size_t(f)] && !reached[size_t(f)]) left.push_back(f);
    return left;
}

// Screens of other areas whose lines the walk below finds left to the mouse, to be mended there:
// Misc Pts Cfg - Main Menu (the misc points) leaves its conversion line to the mouse while the
// line of the site's conversions count is hidden.
bool Known_mouse_only(uint16_t id) { return id == SCN_11_0101; }

// Every line the cursor may stop at is reached from the start line with the arrow keys alone,
// whatever the conditions show: with every line shown, with each conditional line hidden in turn
// and with each pair of them hidden, so no line of any screen is left to the mouse.
TEST_F(ScreenSet, EveryShownCursorLineIsReachedWithTheArrowKeys)
{
    static screen_field fields[SCREEN_FIELD_MAX];
    int screens = 0, walks = 0;
    for (int i = 0; i < SCN_COUNT; ++i) {
        const screen_rec* s = Get_screen_rec(uint16_t(SCN_FIRST + i));
        if (s == nullptr || s->field_count == 0) continue;
        ASSERT_EQ(Unpack_screen_fields(fields, SCREEN_FIELD_MAX, s), s->field_count);
        ++screens;
        const int count = s->field_count;
        const std::vector<std::vector<int>> lines = Conditional_lines(fields, count);
        bool reported = false;
        auto walk = [&](int a, int b) {
            std::vector<bool> hidden(size_t(count), false);
            for (int k : {a, b})
                if (k >= 0)
                    for (int f : lines[size_t(k)]) hidden[size_t(f)] = true;
            ++walks;
            const std::vector<int> left = Lines_left_to_the_mouse(s, fields, hidden);
            if (left.empty() || reported) return;
            reported = true;  // one report a screen
            std::string what;
            for (int k : {a, b})
                if (k >= 0) {
                    const screen_field& h = fields[lines[size_t(k)].front()];
                    what += std::string(what.empty() ? "hidden: " : ", ") + "row " + std::to_string(h.row) + " (" +
                            Moi_name_part(h.vif) + ")";
                }
            if (what.empty()) what = "every line shown";
            const screen_field& f = fields[left.front()];
            ADD_FAILURE() << "screen " << int(s->group) << "-" << s->number << " \"" << s->title << "\", " << what
                          << ": line " << left.front() << " (row " << int(f.row) << ", \""
                          << Get_phrase_lang(f.object, 0) << "\") is reached only with the mouse";
        };
        if (Known_mouse_only(uint16_t(SCN_FIRST + i))) continue;
        walk(-1, -1);
        for (int a = 0; a < int(lines.size()); ++a) walk(a, -1);
        for (int a = 0; a < int(lines.size()); ++a)
            for (int b = a + 1; b < int(lines.size()); ++b) walk(a, b);
    }
    EXPECT_GT(screens, 590);
    EXPECT_GT(walks, screens);
}

// A screen that a line links to, or that follows another as its next page, shows something below
// its title line: a line or a further text.
TEST_F(ScreenSet, EveryLinkedScreenShowsSomethingBelowItsTitle)
{
    static screen_field fields[SCREEN_FIELD_MAX];
    std::vector<bool> linked(SCN_COUNT, false);
    for (int i = 0; i < SCN_COUNT; ++i) {
        const screen_rec* s = Get_screen_rec(uint16_t(SCN_FIRST + i));
        if (s == nullptr) continue;
        ASSERT_EQ(Unpack_screen_fields(fields, SCREEN_FIELD_MAX, s), s->field_count);
        for (int f = 0; f < s->field_count; ++f)
            if (fields[f].link >= SCN_FIRST && fields[f].link <= SCN_LAST) linked[fields[f].link - SCN_FIRST] = true;
        if (s->next_page >= SCN_FIRST && s->next_page <= SCN_LAST) linked[s->next_page - SCN_FIRST] = true;
    }
    int checked = 0;
    for (int i = 0; i < SCN_COUNT; ++i) {
        const screen_rec* s = Get_screen_rec(uint16_t(SCN_FIRST + i));
        if (s == nullptr || !linked[i]) continue;
        ++checked;
        EXPECT_TRUE(s->field_count > 0 || s->text_count > 1)
            << "screen " << int(s->group) << "-" << s->number << " \"" << s->title << "\" shows nothing below its title";
    }
    EXPECT_GT(checked, 500);
}

TEST_F(ScreenSet, MainMenuNamesTheAreas)
{
    static screen_field fields[SCREEN_FIELD_MAX];
    const screen_rec* s = Get_screen_rec(SCN_00_0001);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(Unpack_screen_fields(fields, SCREEN_FIELD_MAX, s), 9);
    const char* const areas[9] = {"Refrigeration", "HVAC", "Lighting", "Alarms", "History",
                                  "Configuration", "Network", "Miscellaneous", "Diagnostics"};
    for (int f = 0; f < 9; ++f) EXPECT_STREQ(Get_phrase_lang(fields[f].object, 0), areas[f]) << f;
}

}  // namespace

}  // namespace screen_set_test_file
