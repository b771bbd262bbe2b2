// The phrase lists that screens, gets, puts and reports name: each one is present under its
// name with the first value and the entries the status tables give (English texts written out
// here from those tables), and every entry reads as words in all eight languages: no "?" of a
// missing phrase and no "--" placeholder where the list holds states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/param_info.h"
#include "Database/pnum.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace named_lists_test_file {

namespace {

struct named_list {
    const char* name;
    uint16_t id;
    int first;
    int count;
    // English texts by position; an empty entry is checked only for being words.
    std::vector<std::string> english;
};

const std::vector<named_list>& Lists()
{
    static const std::vector<named_list> lists = {
        {"LIS_COMPRESSOR_STATUS", LIS_COMPRESSOR_STATUS, 0, 21,
         {"Shutdown On Error", "Manual On", "Manual Off", "On", "Off", "Turning On:Vfy", "Turning Off:Vfy",
          "Off-Resetting Inv", "Off-Resetting Oil", "On-No Response", "Off-No Response", "Locked On",
          "Locked Off on Oil", "On-Resetting Oil", "Shutdown Lo Suct", "Shutdown Hi Disch", "Shutdown Hi Temp",
          "Shutdown On Phase", "Shutdown by high side", "Shutdown Lo Disch", "Shutdown on OI Calc"}},
        {"LIS_INVERTER_STATUS", LIS_INVERTER_STATUS, 0, 6,
         {"Off", "OK", "Resetting", "Bypass On Fault", "Bpass On No Proof", "Bpass On Pressure"}},
        {"LIS_FAN_STATUS", LIS_FAN_STATUS, 0, 11,
         {"Off", "Turning Off:Vfy", "Off-No Response", "On", "Turning On:Vfy", "On-No Response", "Manual On",
          "Manual Off", "On-Split", "On-Minimum Run", "Off-Split"}},
        {"LIS_WATER_PUMP_STATUS", LIS_WATER_PUMP_STATUS, 0, 13,
         {"Off", "Turning Off:Vfy", "Off-No Response", "On", "Turning On:Vfy", "On-No Response",
          "Forced On-High Press", "Off-Freeze Protect", "Off-Dumping", "Pump On-No Flow", "Off-On Sump Level",
          "Manual On", "Manual Off"}},
        {"LIS_LOUVER_STATUS", LIS_LOUVER_STATUS, 0, 4, {"Off", "On", "Manual Off", "Manual On"}},
        {"LIS_HVAC_STATUS", LIS_HVAC_STATUS, 0, 21,
         {"Down - Fire", "Down - Smoke", "Down - Phase Loss", "Down - Dem Limit", "System Satisfied",
          "Maint. Capacity-Cool", "Incr. Capacity-Cool", "Decr. Capacity-Cool", "Maint. Capacity-Heat",
          "Incr. Capacity-Heat", "Decr. Capacity-Heat", "Dehumidify", "Offline", "No Status Received",
          "Proof failure", "Fan Lockout", "Econ - Dmpr Open", "Econ - Cool On", "Cool - Dmpr LkOut",
          "CO2 Override", "Ambient Lockout"}},
        {"LIS_HVAC_FAN_STATUS", LIS_HVAC_FAN_STATUS, 0, 14, {}},
        {"LIS_COOLING_STATUS", LIS_COOLING_STATUS, 0, 17, {}},
        {"LIS_HEAT_STATUS", LIS_HEAT_STATUS, 0, 17, {}},
        {"LIS_QNLAR_STATUS", LIS_QNLAR_STATUS, 0, 6, {"Cooling", "Dehumid", "Heat", "Fan", "Off", "HR flush"}},
        {"LIS_CARRIER_STATUS", LIS_CARRIER_STATUS, 0, 1, {}},
        {"LIS_LIGHTING_ZONE_STATUS", LIS_LIGHTING_ZONE_STATUS, 0, 14,
         {"On", "Off", "Manual On", "Manual Off", "Override Switch", "Burglar Override", "Fire Override",
          "Manager Override", "Down - Dem Limit", "Timed On", "Off (pre delay)", "Off (min off)",
          "On (post delay)", "On (min on)"}},
        {"LIS_CIRCUIT_CONTROL_STATES", LIS_CIRCUIT_CONTROL_STATES, 0, 8,
         {"Thermostat Cutin", "Thermostat Cutout", "Drip Down", "Defrosting", "Manual Defrost",
          "Temp Control, Man On", "Temp Control, Man Off", "Shutdown"}},
        {"LIS_REGULATOR_STATES", LIS_REGULATOR_STATES, 0, 18, {}},
        {"LIS_REGULATOR525_STATES", LIS_REGULATOR525_STATES, 0, 18, {}},
        {"LIS_MODEM_INFO", LIS_MODEM_INFO, 0, 20, {}},
        {"LIS_RS232_INFO", LIS_RS232_INFO, 0, 7, {}},
        {"LIS_COMM_STATUS", LIS_COMM_STATUS, 0, 4, {"Offline", "Online", "Startup", "Error"}},
        {"LIS_ALARM_INFO", LIS_ALARM_INFO, 0, 19,
         {"Error", "Attempt to connect", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
          "E-Mail sent"}},
        {"LIS_OFF_ON", LIS_OFF_ON, 0, 2, {"Off", "On"}},
        {"LIS_OIL_CAN", LIS_OIL_CAN, 1, 3, {"Oil Pump", "Oil Fan", "Oil Heater"}},
        {"LIS_VFX_STATUS_TRUE", LIS_VFX_STATUS_TRUE, 0, 4, {"Drive Tripped", "Warning", "Running", "Manual"}},
        {"LIS_VFX_STATUS_FALSE", LIS_VFX_STATUS_FALSE, 0, 4, {"No Fault", "No Warning", "Not Running", "Auto"}},
        {"LIS_VFX_WARNING", LIS_VFX_WARNING, 0, 16, {}},
        {"LIS_ALT_DEFROST_NAME", LIS_ALT_DEFROST_NAME, 0, 8, {}},
        {"LIS_JQV_DUAL_OFFSET", LIS_JQV_DUAL_OFFSET, 0, 2, {}},
        {"LIS_CAPACITY_TYPE", LIS_CAPACITY_TYPE, 0, 3, {"hp", "mBtu", "kW"}},
        {"LIS_NODE_TYPE_ABBREV", LIS_NODE_TYPE_ABBREV, 0, 17,
         {"OI", "RO", "SI", "VO", "", "RT", "UM", "", "", "", "", "DM", "", "DC", "", "", "GN"}},
        {"LIS_CASE_TYPE", LIS_CASE_TYPE, 0, 3, {}},
        {"LIS_HVAC_UNIT", LIS_HVAC_UNIT, 0, 8, {}},
        {"LIS_SCROLL_RATE", LIS_SCROLL_RATE, 1, 14, {}},
        {"LIS_REFRIGERANT", LIS_REFRIGERANT, 0, 38, {"R12", "R13", "R13b1", "R22"}},
        {"LIS_FREEZER_FIXTURE_NAMES", LIS_FREEZER_FIXTURE_NAMES, 0, 14, {}},
        {"LIS_MULTI_DECK_NAME", LIS_MULTI_DECK_NAME, 14, 12, {}},
        {"LIS_SINGLE_DECK_NAME", LIS_SINGLE_DECK_NAME, 26, 13, {}},
        {"LIS_REACH_IN_NAME", LIS_REACH_IN_NAME, 39, 6, {}},
        {"LIS_SERVICE_FIXTURE_NAME", LIS_SERVICE_FIXTURE_NAME, 45, 4, {}},
        {"LIS_MISCELLANEOUS_FIXTURE_NAME", LIS_MISCELLANEOUS_FIXTURE_NAME, 49, 6, {}},
        {"LIS_CASE_FIXTURE_NAME", LIS_CASE_FIXTURE_NAME, 0, 55, {}},
        {"LIS_HELP_ANALOG_SENSOR", LIS_HELP_ANALOG_SENSOR, 1, 43, {}},
        {"LIS_CLOSED_OPEN", LIS_CLOSED_OPEN, 0, 2, {"Closed", "Open"}},
        {"LIS_ON_OFF_INPUT", LIS_ON_OFF_INPUT, 11, 5, {"Voltage", "No Voltage", "Latching", "Closed", "Open"}},
        {"LIS_RELAY", LIS_RELAY, 13, 2, {"N-Open", "N-Closed"}},
        {"LIS_ANALOG_OUTPUT", LIS_ANALOG_OUTPUT, 61, 4, {"0-10 Volts", "10-0 Volts", "0-5 Volts", "Max Steps"}},
        {"LIS_SUCTION_ID", LIS_SUCTION_ID, 0, 27, {"A", "B", "C", "D"}},
        {"LIS_LANGUAGE", LIS_LANGUAGE, 0, 8, {"English", "", "", "Deutsch", "", "Nederl.", "Chinese", "Japanese"}},
    };
    return lists;
}

TEST(NamedLists, HoldTheirEntriesInEveryLanguage)
{
    for (const named_list& l : Lists()) {
        SCOPED_TRACE(l.name);
        const phrase_list_rec* rec = Get_list_rec(l.id);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(int(rec->first), l.first);
        EXPECT_EQ(int(rec->count), l.count);
        for (size_t k = 0; k < l.english.size(); ++k) {
            if (!l.english[k].empty()) {
                EXPECT_EQ(Get_list_text_lang(l.id, l.first + int(k), 0), l.english[k]) << "entry " << k;
            }
        }
        for (int k = 0; k < int(rec->count); ++k) {
            for (uint8_t lang = 0; lang < PHRASE_LANGUAGES; ++lang) {
                const std::string text = Get_list_text_lang(l.id, l.first + k, lang);
                EXPECT_FALSE(text.empty() || text == "?" || text == "--")
                    << "entry " << k << " language " << int(lang) << ": \"" << text << "\"";
            }
        }
    }
}

// Where a Part names the value a screen or name function reads, the list answers for it.
TEST(NamedLists, ValuesTheScreensRead)
{
    // The user-defined fixture name closes each of the first four fixture blocks.
    for (int v : {13, 25, 38, 44}) {
        EXPECT_STREQ(Get_list_text(LIS_CASE_FIXTURE_NAME, v), "User Def.") << v;
    }
    // Each fixture type's list shows the same names as the whole list at the same values.
    for (uint16_t list : {LIS_FREEZER_FIXTURE_NAMES, LIS_MULTI_DECK_NAME, LIS_SINGLE_DECK_NAME, LIS_REACH_IN_NAME,
                          LIS_SERVICE_FIXTURE_NAME, LIS_MISCELLANEOUS_FIXTURE_NAME}) {
        const phrase_list_rec* rec = Get_list_rec(list);
        for (int k = 0; k < int(rec->count); ++k) {
            EXPECT_EQ(Get_list_phrase(list, rec->first + k), Get_list_phrase(LIS_CASE_FIXTURE_NAME, rec->first + k))
                << list << " value " << rec->first + k;
        }
    }
    // The sensor names the alarm texts read by the alternate-name choice are the names the case
    // controller's sensor lines offer.
    const phrase_list_rec* alt = Get_list_rec(LIS_ALT_DEFROST_NAME);
    const phrase_list_rec* sensors = Get_list_rec(LIS_LIST_6505);
    ASSERT_EQ(sensors->count, alt->count);
    for (int k = 0; k < int(alt->count); ++k)
        EXPECT_EQ(Get_list_phrase(LIS_LIST_6505, k), Get_list_phrase(LIS_ALT_DEFROST_NAME, k)) << k;
    EXPECT_STREQ(Get_list_text(LIS_REFRIGERANT, 37), "R1270");
    // The scroll rates run past the eleven display rates to the page steps 12 to 14.
    EXPECT_STREQ(Get_list_text(LIS_SCROLL_RATE, 1), "5 sec");
    EXPECT_STREQ(Get_list_text(LIS_SCROLL_RATE, 11), "24 hours");
    EXPECT_STREQ(Get_list_text(LIS_SCROLL_RATE, 14), "Full Page");
    // A help line is a format with one text argument, the sensor's unit.
    EXPECT_STREQ(Get_list_text(LIS_HELP_ANALOG_SENSOR, 1), "Reading in %s");
}

// Enumerated parameters whose status tables give their words read them from their own choice
// list: the value's words as the tables give them; a parameter without list answers 0.
TEST(NamedLists, ParametersReadTheirChoiceLists)
{
    const struct {
        uint16_t pnum;
        uint16_t list;
        int value;
        const char* words;
    } rows[] = {
        {rfcp_status, LIS_COMPRESSOR_STATUS, 3, "On"},
        {rfcp_status, LIS_COMPRESSOR_STATUS, 12, "Locked Off on Oil"},
        {rfcp_algo_inv_status, LIS_INVERTER_STATUS, 3, "Bypass On Fault"},
        {rfcd_inv_status, LIS_INVERTER_STATUS, 1, "OK"},
        {rfcd_fan_status, LIS_FAN_STATUS, 2, "Off-No Response"},
        {rfcd_evap_louver_status, LIS_LOUVER_STATUS, 3, "Manual On"},
        {rfct_algo_status, LIS_CIRCUIT_CONTROL_STATES, 3, "Defrosting"},
        {rfct_defr_type, LIS_LIST_6370, 4, "Electric"},
        {rfcp_type, LIS_LIST_6345, 1, "Screw-nonslide"},
        {hvac_status, LIS_HVAC_STATUS, 4, "System Satisfied"},
        {hvac_fan_status, LIS_HVAC_FAN_STATUS, 6, "Proof failure"},
        {hvac_cool_status, LIS_COOLING_STATUS, 4, "Freeze Stat"},
        {lite_zone_status, LIS_LIGHTING_ZONE_STATUS, 9, "Timed On"},
        {digi_current_value, LIS_OFF_ON, 1, "On"},
        {syst_mmiunits_pres, LIS_UNITS, 2, "Bar"},
        {dbsy_point_status_cal, LIS_COMM_STATUS, 2, "Startup"},
        {refr_refrigerant, LIS_REFRIGERANT, 3, "R22"},
        {rfsg_sctn_grps_id, LIS_SUCTION_ID, 2, "C"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Db_choice_list_id(r.pnum, 1), r.list) << r.pnum;
        EXPECT_STREQ(Get_list_text_lang(Db_choice_list_id(r.pnum, 1), r.value, 0), r.words) << r.pnum;
    }
    EXPECT_EQ(Db_choice_list_id(syst_mmiunits_temp, 1), LIS_UNITS);
    EXPECT_EQ(Get_list_phrase(LIS_UNITS, 4), FPH_C_130);
    EXPECT_EQ(Db_choice_list_id(rfcd_air_split_drop_fans, 1), 0) << "no list the tables name";
    EXPECT_EQ(Db_choice_list_id(rfsg_capacity_type, 1), 0) << "not an enumerated parameter";
}

}  // namespace

}  // namespace named_lists_test_file
