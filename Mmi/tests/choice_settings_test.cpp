// Settings whose values have names are shown and chosen by those names: each enumerated setting
// carries the phrase list of its words, value for value, and no screen line shows such a
// setting as a bare number.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Database/param_info.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/moi.h"
#include "Mmi/screen_files.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "ids/screens.h"
#include "text/phrase_lists.h"
#include "text/lcd_charset.h"
#include "text/phrases.h"
#include "ids/field_phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace choice_settings_test_file {

namespace {

struct named_value {
    uint16_t pnum;
    int value;
    const char* words;
};

void Expect_words(const std::vector<named_value>& rows)
{
    for (const named_value& r : rows) {
        const uint16_t list = Db_choice_list_id(r.pnum, 0);
        ASSERT_NE(list, 0) << r.pnum << " has no choice list";
        EXPECT_STREQ(Get_list_text_lang(list, r.value, 0), r.words) << r.pnum << " = " << r.value;
    }
}

// The list of each setting spans exactly the values the setting takes: the first row of a
// setting in the table is its lowest value, its last row the highest.
void Expect_span(const std::vector<named_value>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool first = i == 0 || rows[i - 1].pnum != rows[i].pnum;
        const bool last = i + 1 == rows.size() || rows[i + 1].pnum != rows[i].pnum;
        const phrase_list_rec* rec = Get_list_rec(Db_choice_list_id(rows[i].pnum, 0));
        ASSERT_NE(rec, nullptr) << rows[i].pnum;
        if (first) {
            EXPECT_EQ(rec->first, rows[i].value) << rows[i].pnum;
        }
        if (last) {
            EXPECT_EQ(rec->first + rec->count - 1, rows[i].value) << rows[i].pnum;
        }
    }
}

// Calls visit(line name "g-n.i", field) for every field of every compiled screen.
template <typename Visit>
void For_each_screen_line(Visit visit)
{
    Build_moi_names();
    Register_compiled_screens();
    static screen_field fields[SCREEN_FIELD_MAX];
    for (uint16_t id = SCN_00_0001; id < SCN_00_0001 + SCN_COUNT; ++id) {
        const screen_rec* s = Get_screen_rec(id);
        if (s == nullptr)
            continue;
        const int n = Unpack_screen_fields(fields, SCREEN_FIELD_MAX, s);
        for (int i = 0; i < n; ++i)
            visit(std::to_string(s->group) + "-" + std::to_string(s->number) + "." + std::to_string(i), fields[i]);
    }
}

bool Served_by(const screen_field& f, void (*gef)())
{
    return f.gef >= FIRST_GEF && f.gef < FIRST_GEF + COUNT_GEF && gef_table[f.gef - FIRST_GEF] == gef;
}

void Expect_no_lines(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    EXPECT_TRUE(lines.empty()) << lines.size() << " lines:\n" << all;
}

}  // namespace

TEST(ChoiceSettings, CircuitSettingsByName)
{
    const std::vector<named_value> rows = {
        {rfct_defr_type, 0, "None"},           {rfct_defr_type, 1, "Hot Gas"},
        {rfct_defr_type, 2, "Time off"},       {rfct_defr_type, 3, "Air"},
        {rfct_defr_type, 4, "Electric"},       {rfct_defr_term_type, 0, "Defrost sensor"},
        {rfct_defr_term_type, 1, "Disch air snsr"}, {rfct_defr_term_type, 2, "On/Off Input"},
        {rfct_defr_term_type, 3, "None"},      {rfct_defr_term_type, 4, "Hot gas return"},
        {rfct_temp_cntl_enabl, 0, "None"},     {rfct_temp_cntl_enabl, 1, "Solenoid"},
        {rfct_temp_cntl_enabl, 2, "EEPR"},
    };
    Expect_words(rows);
    Expect_span(rows);
}

TEST(ChoiceSettings, SuctionGroupSettingsByName)
{
    const std::vector<named_value> rows = {
        {rfsg_cntl_sensor_type, 0, "Pressure"}, {rfsg_cntl_sensor_type, 1, "Temperature"},
        {rfsg_use_neutral_zone, 0, "No"},       {rfsg_use_neutral_zone, 1, "Yes"},
        {rfcp_type, 0, "Reciprocating"},        {rfcp_type, 1, "Screw-nonslide"},
    };
    Expect_words(rows);
    Expect_span(rows);
}

TEST(ChoiceSettings, CondenserSettingsByName)
{
    const std::vector<named_value> rows = {
        {rfcd_cntl_sensor_type, 0, "Dropleg Temp"}, {rfcd_cntl_sensor_type, 1, "Disch Press"},
        {rfcd_cntl_sensor_type, 2, "Sat Cond Temp"}, {rfcd_cntl_sensor_type, 3, "Avg Cond Temp"},
        {rfcd_cntl_sensor_type, 4, "Dropleg Press"}, {rfcd_target_mode, 1, "Neutral Zone"},
        {rfcd_target_mode, 2, "Ramp together"},      {rfcd_target_mode, 3, "Ramp stages"},
    };
    Expect_words(rows);
    Expect_span(rows);
}

TEST(ChoiceSettings, CondenserSetUpByName)
{
    const std::vector<named_value> rows = {
        {rfcd_avg_cond_type, 0, "Pressure"},     {rfcd_avg_cond_type, 1, "Temperature"},
        {rfcd_cond_style, 0, "None"},            {rfcd_cond_style, 1, "Air cooled"},
        {rfcd_cond_style, 2, "Evaporative"},     {rfcd_cond_style, 3, "Water Cooled"},
        {rfcd_air_monitor_fans, 0, "Individual"}, {rfcd_air_monitor_fans, 1, "Paired"},
        {rfcd_air_monitor_fans, 2, "None"},      {rfcd_air_paired_fans, 0, "Individual"},
        {rfcd_air_paired_fans, 1, "Paired"},     {rfcd_cntl_mthd, 1, "Cut In/Out"},
        {rfcd_cntl_mthd, 2, "Target"},           {rfcd_inv_cntl_type, 0, "None"},
        {rfcd_inv_cntl_type, 1, "VO"},           {rfcd_inv_cntl_type, 2, "VFX"},
        {rfcd_fan_style, 0, "Single Fan"},       {rfcd_fan_style, 1, "Multi. Fan"},
        {rfcd_fan_style, 2, "2-Speed"},          {rfcd_split_method, 0, "1valve/1split"},
        {rfcd_split_method, 1, "2valve/2split"}, {rfcd_split_method, 2, "2valve/3split"},
        {rfcd_split_method, 3, "3valve/3split"}, {rfhr_type, 4, "HVAC"},
        {rfhr_type, 5, "Water Htr"},             {rfhr_type, 6, "On/Off Input"},
    };
    Expect_words(rows);
    Expect_span(rows);
}

TEST(ChoiceSettings, GroupCircuitAndCaseControllerByName)
{
    const std::vector<named_value> rows = {
        {rfsg_float_on_type, 0, "None"},      {rfsg_float_on_type, 1, "QR7-MV430"},
        {rfsg_float_on_type, 2, "QRC 52x"},   {rfsg_float_on_type, 3, "Sensor"},
        {rfsg_float_on_type, 4, "Dynamic"},   {rfcp_inv_cntl_type, 0, "None"},
        {rfcp_inv_cntl_type, 1, "VO"},        {rfcp_inv_cntl_type, 2, "VFX"},
        {rfct_type, 0, "QR7-MV430"},          {rfct_type, 1, "430/Subcool"},
        {rfct_type, 2, "QRC 52x"},            {rfct_type, 3, "NA"},
        {rfct_type, 4, "Brevane"},            {rfct_type, 5, "JQV"},
        {rfct_type, 6, "Generic"},            {rfct_fixture_type_num, 0, "Box"},
        {rfct_fixture_type_num, 1, "Multi deck"}, {rfct_fixture_type_num, 2, "Single deck"},
        {rfct_fixture_type_num, 3, "Reach-In"}, {rfct_fixture_type_num, 4, "Service"},
        {rfct_fixture_type_num, 5, "Miscellaneous"}, {rf52_type, 0, "QRC 521"},
        {rf52_type, 1, "QRC 524"},            {rf52_type, 2, "QRC 525"},
        {rf52_valve_type, 0, "Solenoid"},     {rf52_valve_type, 1, "QRV"},
        {rf52_valve_type, 2, "TZB"},          {refr_case_lights_ovr_switch, 0, "Disabled"},
        {refr_case_lights_ovr_switch, 1, "On/Off"}, {refr_case_lights_ovr_switch, 2, "On/Auto"},
        {refr_case_lights_ovr_switch, 3, "Off/Auto"}, {refr_case_lights_ovr_switch, 4, "On/Auto/Off"},
    };
    Expect_words(rows);
    Expect_span(rows);
}

TEST(ChoiceSettings, DisplayFormatsAndStatusViewByName)
{
    const std::vector<named_value> rows = {
        {syst_mmiunits_time, 0, "12 Hour"},     {syst_mmiunits_time, 1, "24 Hour"},
        {syst_mmiunits_date, 0, "MM/DD/YY"},    {syst_mmiunits_date, 1, "MM/DD/YYYY"},
        {syst_mmiunits_date, 2, "DD/MM/YY"},    {syst_mmiunits_date, 3, "DD/MM/YYYY"},
        {syst_init_stat_display, 0, "Comm Status"}, {syst_init_stat_display, 1, "Download(Init)"},
        {syst_init_stat_display, 2, "Version"}, {syst_init_stat_display, 3, "Upload"},
    };
    Expect_words(rows);
    Expect_span(rows);
}

TEST(ChoiceSettings, NodeFilterAndFanTypeByName)
{
    const std::vector<named_value> rows = {
        {syst_node_stat_display, 0, "All"},          {syst_node_stat_display, 1, "Online"},
        {syst_node_stat_display, 2, "Offline"},      {syst_node_stat_display, 3, "QR7-CM"},
        {syst_node_stat_display, 4, "Controller"},   {syst_node_stat_display, 5, "Calculations"},
        {syst_node_stat_display, 6, "OI8 Boards"},   {syst_node_stat_display, 9, "VO2 Boards"},
        {syst_node_stat_display, 10, "QRC 52x"},     {syst_node_stat_display, 14, "VFX"},
        {syst_node_stat_display, 16, "NA"},          {syst_node_stat_display, 19, "JQV"},
        {syst_node_stat_display, 21, "Carrier"},     {syst_node_stat_display, 22, "Generic"},
        {hvfn_fan_type, 0, "Single Speed"},          {hvfn_fan_type, 1, "2-Speed"},
        {hvfn_fan_type, 2, "Variable Speed"},        {hvfn_fan_type, 3, "VFX Drive"},
    };
    Expect_words(rows);
    Expect_span(rows);
}

// Every on/off setting reads No and Yes, from its lowest value to its highest.
TEST(ChoiceSettings, SwitchesReadNoAndYes)
{
    const std::vector<named_value> rows = {
        {refr_pack_enable, 0, "No"},               {refr_pack_enable, 1, "Yes"},
        {rfct_defr_auto_sched_enable, 0, "No"},    {rfct_defr_auto_sched_enable, 1, "Yes"},
        {rfct_box_door_enable, 0, "No"},           {rfct_box_door_enable, 1, "Yes"},
        {rfcp_oil_mntr_enabl, 0, "No"},            {rfcp_oil_mntr_enabl, 1, "Yes"},
        {hvfn_lockout_enable, 0, "No"},            {hvfn_lockout_enable, 1, "Yes"},
        {lite_dimmer_enable, 0, "No"},             {lite_dimmer_enable, 1, "Yes"},
        {acfg_annunciator_enable, 0, "No"},        {acfg_annunciator_enable, 1, "Yes"},
        {movr_all_zones_enable, 0, "No"},          {movr_all_zones_enable, 1, "Yes"},
        {rfcd_auto_rotate, 0, "No"},               {rfcd_auto_rotate, 1, "Yes"},
        {rfcd_wcc_ctrl_cooling_tower, 0, "No"},    {rfcd_wcc_ctrl_cooling_tower, 1, "Yes"},
        {rfcd_evap_freeze_protect, 0, "No"},       {rfcd_evap_freeze_protect, 1, "Yes"},
        {rfct_term_input_each_case, 0, "No"},      {rfct_term_input_each_case, 1, "Yes"},
        {rfct_term_output_each_case, 0, "No"},     {rfct_term_output_each_case, 1, "Yes"},
        {rfct_defr_auto_sched_on_circ, 0, "No"},   {rfct_defr_auto_sched_on_circ, 1, "Yes"},
        {lite_dimmer_use_nsb, 0, "No"},            {lite_dimmer_use_nsb, 1, "Yes"},
        {lite_auto_rotate, 0, "No"},               {lite_auto_rotate, 1, "Yes"},
        {wk52_mainswitch_shutdown, 0, "No"},       {wk52_mainswitch_shutdown, 1, "Yes"},
        {wk52_mainswitch_lite, 0, "No"},           {wk52_mainswitch_lite, 1, "Yes"},
        {wk52_mainswitch_fan, 0, "No"},            {wk52_mainswitch_fan, 1, "Yes"},
        {wk52_mainswitch_antisw, 0, "No"},         {wk52_mainswitch_antisw, 1, "Yes"},
        {rfct_defr_auto_include_drip, 0, "No"},    {rfct_defr_auto_include_drip, 1, "Yes"},
        {rfct_defr_fans_on_during_def, 0, "No"},   {rfct_defr_fans_on_during_def, 1, "Yes"},
        {rfct_defr_fan_delay_cntl, 0, "No"},       {rfct_defr_fan_delay_cntl, 1, "Yes"},
        {rfct_box_door_shutdown, 0, "No"},         {rfct_box_door_shutdown, 1, "Yes"},
        {rfct_eepr_in_defrost, 0, "No"},           {rfct_eepr_in_defrost, 1, "Yes"},
        {rfsg_allow_negative_float, 0, "No"},      {rfsg_allow_negative_float, 1, "Yes"},
        {rfsg_close_evaps_on_shutdown, 0, "No"},   {rfsg_close_evaps_on_shutdown, 1, "Yes"},
        {rf52_defr_cntl, 0, "No"},                 {rf52_defr_cntl, 1, "Yes"},
        {rf52_defr_hot_gas, 0, "No"},              {rf52_defr_hot_gas, 1, "Yes"},
        {lite_keep_a_relay_on, 0, "No"},           {lite_keep_a_relay_on, 1, "Yes"},
        {lite_share_photocells, 0, "No"},          {lite_share_photocells, 1, "Yes"},
        {rtc_dmpr_use_night_mode, 0, "No"},        {rtc_dmpr_use_night_mode, 1, "Yes"},
        {hvht_aux_amb_lockout, 0, "No"},           {hvht_aux_amb_lockout, 1, "Yes"},
        {syst_use_yxo_screens, 0, "No"},           {syst_use_yxo_screens, 1, "Yes"},
        {refr_manual_patterns, 0, "No"},           {refr_manual_patterns, 1, "Yes"},
        {rfcd_mntr_dleg_temp_sp, 0, "No"},         {rfcd_mntr_dleg_temp_sp, 1, "Yes"},
    };
    Expect_words(rows);
    Expect_span(rows);
}

// A case controller's sensor is in automatic when its flag is 1 and in manual when it is 0.
TEST(ChoiceSettings, CaseControllerSensorsReadManualOrAuto)
{
    const std::vector<named_value> rows = {
        {wk52_s1_in_manual, 0, "Manual"}, {wk52_s1_in_manual, 1, "Auto"},
        {wk52_s2_in_manual, 0, "Manual"}, {wk52_s2_in_manual, 1, "Auto"},
        {wk52_s4_in_manual, 0, "Manual"}, {wk52_s4_in_manual, 1, "Auto"},
        {wk52_s5_in_manual, 0, "Manual"}, {wk52_s5_in_manual, 1, "Auto"},
    };
    Expect_words(rows);
    Expect_span(rows);
}

// Settings whose stored form stays a plain number carry their list on the line instead: the
// defrost termination sensor of a case controller, the clean input of a circuit and the access
// level of a connection.
TEST(ChoiceSettings, LineListsOfPlainSettings)
{
    const struct {
        uint16_t list;
        int value;
        const char* words;
    } rows[] = {
        {LIS_52X_TERM_SENSOR, 0, "Liquid in"}, {LIS_52X_TERM_SENSOR, 1, "Gas out"},
        {LIS_52X_TERM_SENSOR, 2, "Case"},      {LIS_52X_TERM_SENSOR, 3, "Defrost"},
        {LIS_NO_YES_EXISTING, 0, "No"},        {LIS_NO_YES_EXISTING, 1, "Yes"},
        {LIS_NO_YES_EXISTING, 2, "Existing"},
        {LIS_AUTH_LEVEL, 0, "Supervisor"},     {LIS_AUTH_LEVEL, 1, "Complete Sys."},
        {LIS_AUTH_LEVEL, 2, "Refrig All"},     {LIS_AUTH_LEVEL, 5, "HVAC Set"},
        {LIS_AUTH_LEVEL, 6, "Alarms"},         {LIS_AUTH_LEVEL, 7, "View Only"},
    };
    for (const auto& r : rows)
        EXPECT_STREQ(Get_list_text_lang(r.list, r.value, 0), r.words) << r.list << " = " << r.value;
    EXPECT_EQ(Get_list_rec(LIS_52X_TERM_SENSOR)->count, 4);
    EXPECT_EQ(Get_list_rec(LIS_NO_YES_EXISTING)->count, 3);
    EXPECT_EQ(Get_list_rec(LIS_AUTH_LEVEL)->count, 8);
}

// The English words of a list, value for value: the rows run from the list's first value to its
// last, one row a value.
namespace {

struct list_word {
    int value;
    const char* words;
};
void Expect_whole_list(uint16_t list, const std::vector<list_word>& rows)
{
    for (const list_word& r : rows)
        EXPECT_STREQ(Get_list_text_lang(list, r.value, 0), r.words) << list << " = " << r.value;
    const phrase_list_rec* rec = Get_list_rec(list);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->first, rows.front().value);
    EXPECT_EQ(rec->count, int(rows.size()));
}

}  // namespace

// The action of an alarm-configuration row: 0 disabled, 1 log only, 2 normal, 3 critical,
// 4 delete, each by a word short enough for the six columns of its line.
TEST(ChoiceSettings, AlarmActionsByName)
{
    Expect_whole_list(LIS_ALARM_ACTION, {{0, "Off"}, {1, "Log"}, {2, "Normal"}, {3, "Crit."}, {4, "Delete"}});
}

// The words of an alarm entry's level (the type's test) by its number: 1 and 5 "below", 6 and
// 9 "On", 7 and 10 "Off", every other test "above"; the list spans the tests 0 to 14 the alarm
// types use.
TEST(ChoiceSettings, AlarmLevelsByName)
{
    Expect_whole_list(LIS_ALARM_LEVEL, {{0, "above"},  {1, "below"},  {2, "above"},  {3, "above"}, {4, "above"},
                                        {5, "below"},  {6, "On"},     {7, "Off"},    {8, "above"}, {9, "On"},
                                        {10, "Off"},   {11, "above"}, {12, "above"}, {13, "above"}, {14, "above"}});
}

// The level of a miscellaneous digital point's alarm, counted from its point kind's first test:
// the on test, the off test, then the count of switchings, whose test reads "above".
TEST(ChoiceSettings, MiscDigitalLevelsByName)
{
    Expect_whole_list(LIS_MISC_DIGITAL_LEVEL, {{0, "On"}, {1, "Off"}, {2, "above"}});
}

namespace {

// Screens that configure alarm entries: those with an action line of an alarm-configuration
// row, or a line of a configuration entry's level.
std::set<std::string> Alarm_config_screens()
{
    std::set<std::string> screens;
    For_each_screen_line([&](const std::string& line, const screen_field& f) {
        if (Served_by(f, Get_alarm_cfg_enable) || f.pnum == acfg_level)
            screens.insert(line.substr(0, line.find('.')));
    });
    return screens;
}

// The faults of a list line of `list` that should show words: not a list line of that list
// (named on the line, or the list of the line's setting), or a word cut by the line's width in
// some language (a two-byte character takes two columns).
void Check_list_line(const std::string& line, const screen_field& f, uint16_t list, std::vector<std::string>& faults)
{
    const uint16_t shown = f.object != 0 ? f.object : Db_choice_list_id(f.pnum, 0);
    if (f.type != FT_LI || shown != list) {
        faults.push_back(line + " is no list line of its words");
        return;
    }
    const phrase_list_rec* rec = Get_list_rec(list);
    for (uint8_t lang = 0; lang < PHRASE_LANGUAGES; ++lang)
        for (int v = rec->first; v < rec->first + rec->count; ++v) {
            const char* word = Get_list_text_lang(list, v, lang);
            if (std::strlen(word) > f.width)
                faults.push_back(line + " cuts \"" + word + "\" (language " + std::to_string(lang) + ")");
        }
}

std::string Lines(const std::vector<std::string>& faults)
{
    std::string all;
    for (const std::string& l : faults) all += l + "\n";
    return all;
}

}  // namespace

// Every line that shows the action of an alarm is a list line of the action words, each word
// fitting the line in every language: the action of an alarm-configuration row, the action
// column of the alarm points, a generic device's alarm actions and the settings of a Bitzer
// module's status alarms, which hold the same action numbers.
TEST(ChoiceSettings, AlarmActionLinesShowWordsThatFit)
{
    const std::set<uint16_t> action_settings = {almg_generic_qr7,     almb_dirty_filter, almb_motor_overload,
                                                almb_oil_flow,        almb_oil_level,    almb_discharge_temp,
                                                almb_phase_fail,      almb_rotation_fail, almb_run_proof};
    const std::set<std::string> alarm_screens = Alarm_config_screens();
    int lines = 0, settings = 0;
    std::vector<std::string> faults;
    For_each_screen_line([&](const std::string& line, const screen_field& f) {
        const bool cfg_row = Served_by(f, Get_alarm_cfg_enable) ||
                             (f.pnum == list_enable && alarm_screens.count(line.substr(0, line.find('.'))) != 0);
        const bool setting = action_settings.count(f.pnum) != 0;
        if (!cfg_row && !setting)
            return;
        ++(cfg_row ? lines : settings);
        Check_list_line(line, f, LIS_ALARM_ACTION, faults);
    });
    EXPECT_GE(lines, 60);
    EXPECT_GE(settings, 30);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// On a screen that configures alarm entries, the alarm of a row or of a configured entry reads
// its name (never the type's number) and its level reads a word (above, below, On, Off), each
// fitting its line.
// Left out: the level of a miscellaneous point's alarm (below).
TEST(ChoiceSettings, AlarmTypeAndLevelLinesShowWords)
{
    const std::set<std::string> alarm_screens = Alarm_config_screens();
    int names = 0, levels = 0, digital_levels = 0, analog_levels = 0;
    std::vector<std::string> faults;
    For_each_screen_line([&](const std::string& line, const screen_field& f) {
        if (alarm_screens.count(line.substr(0, line.find('.'))) == 0)
            return;
        if (Served_by(f, Get_alarm_cfg_type_str))
            ++names;
        if ((f.pnum == list_lkup || f.pnum == acfg_lookup) && f.type != FT_LI)
            faults.push_back(line + " shows the alarm type as a number");
        // A miscellaneous digital point's level counts from its point kind's first test (0 on,
        // 1 off, 2 a count of switchings, whose test reads "above"): words of their own, not the
        // entry's test.
        // A row's level follows from its alarm's test, which the list is rebuilt from: it is shown
        // in words, never keyed (a keyed level would be lost at the next rebuild).
        if (Served_by(f, Get_alarm_cfg_level_str))
            ++levels;
        // An analog point's or case controller's level is above or below its value.
        if (Served_by(f, Get_alarm_misc_level) && f.pnum == list_level) {
            const bool digital = line.rfind("4-1109.", 0) == 0;  // Alarm Cfg Misc Digi
            ++(digital ? digital_levels : analog_levels);
            Check_list_line(line, f, digital ? LIS_MISC_DIGITAL_LEVEL : LIS_MISC_ANALOG_LEVEL, faults);
        }
        if (f.pnum == list_level && !Served_by(f, Get_alarm_misc_level))
            faults.push_back(line + " takes a row's level, which its alarm's test decides");
        if (f.pnum == acfg_level) {
            ++levels;
            Check_list_line(line, f, LIS_ALARM_LEVEL, faults);
        }
    });
    EXPECT_GE(names, 40);
    EXPECT_GE(levels, 40);
    EXPECT_EQ(digital_levels, 3);
    EXPECT_EQ(analog_levels, 6);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// The level of an alarm entry (its test: above, below, on, off, a count) has a word of its own;
// the general "Level" heads a light level or a current level, never a liquid's. Each line of
// the table is worked from what the word must mean in its language.
TEST(ChoiceSettings, AlarmLevelIsNoLiquidLevel)
{
    const struct {
        uint16_t phrase;
        uint8_t language;
        const char* words;
    } rows[] = {
        {FPH_Alarm_Level, LANG_ENGLISH, "Level"}, {FPH_Alarm_Level, LANG_GERMAN, "Stufe"},
        {FPH_Alarm_Level, LANG_FRENCH, "Niv."},    {FPH_Alarm_Level, LANG_CHINESE, "等级"},
        {FPH_Alarm_Level, LANG_JAPANESE, "水準"},  {FPH_Level, LANG_GERMAN, "Pegel"},
        {FPH_Level, LANG_FRENCH, "Niveau"},        {FPH_Level, LANG_CHINESE, "水平"},
        {FPH_Level, LANG_JAPANESE, "レベル"},
    };
    for (const auto& r : rows)
        EXPECT_STREQ(Get_phrase_lang(r.phrase, r.language), Utf8_to_lcd(r.words, r.language))
            << r.phrase << " in language " << int(r.language);
    // A screen that configures alarm entries heads its level with the alarm's word.
    std::set<std::string> alarm_screens, general_level;
    For_each_screen_line([&](const std::string& line, const screen_field& f) {
        const std::string screen = line.substr(0, line.find('.'));
        if (Served_by(f, Get_alarm_cfg_enable))
            alarm_screens.insert(screen);
        if (f.type == FT_ST && f.object == FPH_Level)
            general_level.insert(screen);
    });
    EXPECT_GE(alarm_screens.size(), 10u);
    for (const std::string& screen : general_level)
        EXPECT_EQ(alarm_screens.count(screen), 0u) << screen << " heads an alarm level with the general word";
}

// A line that shows a setting as a number (whole number or fraction) while the setting has
// words for its values would show the user a bare code: every such line is a list line. The
// settings named by a member or a list on their line count too: the temperature control and
// defrost termination methods (their sensor lists), the access level and whether the test alarm
// runs by weekday (No or Yes). Left
// out: the compressor lines of Rack Status, whose member adds 2 to an overridden input's state
// (a value the off/on list does not hold), and the status of Light Zone Override, whose member
// is being reworked with its screen.
TEST(ChoiceSettings, NoScreenLineShowsANamedSettingAsANumber)
{
    // The digital-state lines show a relay's state plus 2 while it is overridden, a number of
    // their own that the relay's words do not name.
    const std::set<std::string> left_out = {"2-1101.2"};
    const std::set<uint16_t> named_on_line = {rfct_temp_cntl_method, rfct_defr_term_method, syst_auth_level,
                                              acfg_test_select_days};
    std::vector<std::string> numbers;
    For_each_screen_line([&](const std::string& line, const screen_field& f) {
        const bool named = Db_choice_list_id(f.pnum, 0) != 0 || named_on_line.count(f.pnum) != 0;
        if ((f.type == FT_IN || f.type == FT_FL) && f.pnum != 0 && named && left_out.count(line) == 0 &&
            !Served_by(f, Get_digital_state))
            numbers.push_back(line + " p=" + std::to_string(f.pnum));
    });
    Expect_no_lines(numbers);
}

// The days of a schedule are weekday bits (Sunday bit 0 to Saturday bit 6) and its holidays the
// bits of holiday types 1 to 8: every line that shows one shows it as a bit mask, a day letter or
// a holiday digit per bit over exactly the width of its labels, never as the number the bits make.
TEST(ChoiceSettings, ScheduleDaysAndHolidaysShowAsLettersNotNumbers)
{
    const std::set<uint16_t> days = {
        rfsg_sched_setbk_days, rfct_shut_days,       hvcl_nsetbk_days,  hvht_nsetbk_days,
        hvdh_nsetbk_days,      hvdm_sched_days,      rtc_sched_days,    lite_sched_days,
        lite_nsb_sched_days,   comm_phone_sched_days, gsp_sched_days,   acfg_sched_days,
        acfg_test_sched_days,
    };
    const std::set<uint16_t> holidays = {
        rfsg_sched_setbk_hdays, rfct_shut_hdays,     hvcl_nsetbk_hdays,      hvht_nsetbk_hdays,
        hvdh_nsetbk_hdays,      hvdm_sched_hdays,    rtc_sched_hdays,        lite_sched_hdays,
        lite_nsb_sched_hdays,   comm_phone_sched_hdays, gsp_sched_hdays,
    };
    std::vector<std::string> wrong;
    int masks = 0;
    For_each_screen_line([&](const std::string& line, const screen_field& f) {
        const bool day = days.count(f.pnum) != 0;
        if (!day && holidays.count(f.pnum) == 0)
            return;
        ++masks;
        const uint16_t labels = day ? FPH_Day_letters : FPH_Holiday_digits;
        const int width = day ? 7 : 8;
        if (f.type != FT_ON || f.object != labels || f.width != width)
            wrong.push_back(line + " p=" + std::to_string(f.pnum) + " type " + std::to_string(f.type) + " width " +
                            std::to_string(f.width));
    });
    EXPECT_GT(masks, 0);
    Expect_no_lines(wrong);
}

// A schedule's type is 10, a schedule of its own times, or 11, times relative to the store
// hours: every family of schedules names the two kinds alike, and every line that shows a
// schedule's type is a list line of those words, each fitting its line in every language.
TEST(ChoiceSettings, ScheduleTypesReadStandardOrRelative)
{
    const std::vector<uint16_t> types = {hvcl_nsetbk_sched_type, hvht_nsetbk_sched_type, hvdh_nsetbk_sched_type,
                                         hvdm_sched_type,        rtc_sched_type,         hvac_ct_sched_type,
                                         lite_sched_type,        lite_nsb_sched_type,    gsp_sched_type};
    std::vector<named_value> rows;
    for (uint16_t p : types) {
        rows.push_back({p, 10, "Standard"});
        rows.push_back({p, 11, "Relative"});
    }
    Expect_words(rows);
    Expect_span(rows);
    const std::set<uint16_t> type_set(types.begin(), types.end());
    std::set<uint16_t> shown;
    std::vector<std::string> faults;
    For_each_screen_line([&](const std::string& line, const screen_field& f) {
        if (type_set.count(f.pnum) == 0)
            return;
        shown.insert(f.pnum);
        Check_list_line(line, f, LIS_SCHEDULE_TYPE, faults);
    });
    EXPECT_EQ(shown, type_set);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// A screen that heads its schedule columns (the on time under "On") heads the day letters too:
// a row of letters with no heading reads as a word.
TEST(ChoiceSettings, ScheduleDayLettersHaveTheirHeading)
{
    std::set<std::string> on_heading, day_letters, days_heading;
    For_each_screen_line([&](const std::string& line, const screen_field& f) {
        const std::string screen = line.substr(0, line.find('.'));
        if (f.object == FPH_On && f.pnum == 0)
            on_heading.insert(screen);
        if (f.type == FT_ON && f.object == FPH_Day_letters)
            day_letters.insert(screen);
        if ((f.object == FPH_Days || f.object == FPH_Sched_Days) && f.pnum == 0)
            days_heading.insert(screen);
    });
    EXPECT_GT(on_heading.size(), 3u);
    std::vector<std::string> faults;
    for (const std::string& screen : day_letters)
        if (on_heading.count(screen) != 0 && days_heading.count(screen) == 0)
            faults.push_back(screen);
    Expect_no_lines(faults);
    EXPECT_EQ(days_heading.count("11-356"), 1u);
}

}  // namespace choice_settings_test_file
