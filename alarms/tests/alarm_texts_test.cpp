// The alarm texts, the detail line, the list and log lines and the remote alarm record,
// compared with lines worked by hand from the layouts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Database/db_trace.h"
#include "alarms/alarm_detail.h"
#include "alarms/alarm_lists.h"
#include "alarms/remote_alarm_record.h"
#include "alarms/tests/alarm_text_fixture.h"
#include "alarms/tests/wired_point.h"
#include "kernel/calendar.h"
#include "kernel/shell.h"
#include "text/lcd_charset.h"
#include "network/devices/device_views.h"

using namespace alarm_test;

// The names of this file are its own also where it is compiled in a batch with others.
namespace alarm_texts_test_file {

namespace {

class AlarmTexts : public Alarm_text_fixture {};

uint32_t Secs(int h, int m)
{
    date_rec r{};
    r.second = 0;
    r.minute = uint8_t(m);
    r.hour = uint8_t(h);
    r.day = 14;
    r.month = 12;
    r.year = 26;
    r.century = 20;
    return Secs_since_1970(&r);
}

TEST_F(AlarmTexts, TimeAndDateForms)
{
    struct row {
        int h, m, h24;
        const char* time;
    } rows[] = {
        {13, 5, 0, "01:05PM"}, {13, 5, 1, "13:05  "}, {0, 30, 0, "12:30AM"}, {0, 30, 1, "00:30  "},
    };
    char out[ALARM_TEXT_SIZE];
    for (const row& r : rows) EXPECT_STREQ(Alarm_time_text(out, Secs(r.h, r.m), r.h24), r.time) << r.h;
    EXPECT_STREQ(Alarm_date_text(out, Secs(1, 0), 0), "12/14/26");
    EXPECT_STREQ(Alarm_date_text(out, Secs(1, 0), 2), "14/12/26");
    // 0 is now: the clock's own time.
    char now[ALARM_TEXT_SIZE];
    EXPECT_STREQ(Alarm_time_text(out, 0, 1), Alarm_time_text(now, Secs_since_1970(), 1));
}

TEST_F(AlarmTexts, TypeNamesAndPoints)
{
    char out[ALARM_TEXT_SIZE];
    alm_lang = 3;
    EXPECT_STREQ(Alarm_type_text(out, 206, 100, 0), "type error");
    EXPECT_EQ(alm_lang, 3) << "the language is restored";
    EXPECT_STREQ(Alarm_type_text(out, 0, -1, 0), "Low Case Temp");
    EXPECT_STREQ(Alarm_type_text(out, 20, -1, 0), "Hi Suction Press");
    EXPECT_STREQ(Alarm_type_text(out, 112, -1, 0), "Cool 2 Proof Fail");
    // The third input of a rooftop unit named by its configuration.
    Db_putval(112, list_lkup, 1);
    Db_putval(2, list_arg1, 1);
    Db_putval(1, rtc_oi_3_type_config, 2);
    EXPECT_STREQ(Alarm_type_text(out, 112, -1, 0), "Heat 1 proof fail");
    // Names in another language; a generic device's alarm without a loaded description is empty.
    EXPECT_STREQ(Alarm_type_text(out, 20, -1, 3), "Hoch Saug Druck");
    Put_ring(3, {206, 26, ALOG_NO_CONFIG, 5, 2});
    EXPECT_STREQ(Alarm_type_text(out, 206, 3, 0), "");
    alm_lang = 0;

    EXPECT_STREQ(Alarm_point_name(out, 4, 5, 0), " ");
    EXPECT_STREQ(Alarm_point_name(out, 3, 17, 0), "Error bpidx:3");
    // An alarm of no board point (a suction group's, the system's) names no point and reads
    // none: the trace of failed reads, switched on, stays empty.
    {
        const int32_t monitor = iPcMon;
        iPcMon = 50;
        Shell_services traced = Shell();
        traced.monitor_level_on = [](int) { return true; };
        Install_shell_services(traced);
        Log_clear();
        for (int kind : {0, 1, 2, 3, 4, 16}) EXPECT_STREQ(Alarm_point_name(out, 0, kind, 0), "") << kind;
        // A generic device's alarm whose record names no alarm number (or no node) has no text.
        Put_ring(4, {206, 26, ALOG_NO_CONFIG, 5, 0});
        EXPECT_STREQ(Alarm_type_text(out, 206, 4, 0), "");
        Put_ring(4, {206, 26, ALOG_NO_CONFIG, 0, 3});
        EXPECT_STREQ(Alarm_type_text(out, 206, 4, 0), "");
        EXPECT_EQ(Log_count("ERROR("), 0);
        iPcMon = monitor;
    }
    EXPECT_STREQ(Alarm_value_text(out, 4, 0), "  *");
    EXPECT_STREQ(Alarm_value_text(out, 2, 0), "**-*.*");
    EXPECT_STREQ(Alarm_equipment_text(out, 0, 72, 1), "System Alarms");
    EXPECT_STREQ(Alarm_equipment_text(out, 0, 61, 1), "HVAC: ");
    EXPECT_STREQ(Alarm_equipment_text(out, 7, 0, 1), "***");
}

// A generic device's own alarm is named by its description: node 5 uses slot 2, whose device
// alarm 2 is entry 3 of the slot's alarm texts. The name is the whole text (not cut to the 17
// columns of the other type names); the user's copy when user texts are on. The list line cuts
// it to its name column; the log's name field keeps it whole.
TEST_F(AlarmTexts, GenericDeviceAlarmNamedByItsDescription)
{
    Clear_device_slots();
    device_slot& s = device_slots[1];
    s.loaded = 1;
    s.alarm_loaded = 1;
    s.alarm_count = 3;
    std::snprintf(s.alarm_text[2], sizeof s.alarm_text[2], "%s", "Evaporator fan motor overload");
    ASSERT_EQ(Db_putval(0, dbsy_octl_gn_bdpt_num, BPINDEX, 5), AOK);  // the node's board point
    ASSERT_EQ(Db_putval(2, octl_generic_file_idx, BPINDEX, 5), AOK);
    ASSERT_EQ(Db_putval(3, octl_generic_alarm_list, 5, 2), AOK);
    Put_ring(3, {206, 26, ALOG_NO_CONFIG, 5, 2});
    char out[ALARM_TEXT_SIZE];
    EXPECT_STREQ(Alarm_type_text(out, 206, 3, 0), "Evaporator fan motor overload");
    EXPECT_EQ(std::string(Alarm_list_line(out, 3, 0)).substr(0, 18), "Evaporator fan mo ");
    EXPECT_STREQ(Format_alarm_log_entry(out, 1, 6, 3), "Evaporator fan motor overload");
    // The user's copy starts as the description's own when the node takes the slot.
    std::snprintf(s.user_alarm_text[2], sizeof s.user_alarm_text[2], "%s", "Fan 2 overload (aisle 4)");
    ASSERT_EQ(Db_putval(1, octl_gn_user_enable), AOK);
    EXPECT_STREQ(Alarm_type_text(out, 206, 3, 0), "Fan 2 overload (aisle 4)");
    ASSERT_EQ(Db_putval(0, octl_gn_user_enable), AOK);
    // An entry beyond the description's alarms, texts not loaded, or no slot: no name.
    ASSERT_EQ(Db_putval(4, octl_generic_alarm_list, 5, 2), AOK);
    EXPECT_STREQ(Alarm_type_text(out, 206, 3, 0), "");
    ASSERT_EQ(Db_putval(3, octl_generic_alarm_list, 5, 2), AOK);
    s.alarm_loaded = 0;
    EXPECT_STREQ(Alarm_type_text(out, 206, 3, 0), "");
    s.alarm_loaded = 1;
    Db_putval(0, octl_generic_file_idx, BPINDEX, 5);
    EXPECT_STREQ(Alarm_type_text(out, 206, 3, 0), "");
    Clear_device_slots();
}

TEST_F(AlarmTexts, SetPointConditions)
{
    const std::string deg = Deg();
    struct row {
        Cfg_entry c;
        std::string text;
    } rows[] = {
        {{1, 4, 0, 450, 1, 10}, "Alarm if above 45.0" + deg + " for 10 minutes"},
        {{1, 4, 0, 450, 1, 1}, "Alarm if above 45.0" + deg + " for 1 minute"},
        {{0, 4, 0, 325, 1, 0}, "Alarm if below 32.5" + deg + " "},
        {{25, 1, 0, 0, 0, 30, 5}, "Alarm if above 5 Cycles in 30 seconds"},
        {{25, 1, 0, 0, 0, 1, 5}, "Alarm if above 5 Cycles in 1 second"},
        {{18, 0, 0, 0, 2, 2}, "Alarm if ON for 2 hours"},
        {{139, 1, 0, 0, 1, 0}, "Alarm if tripped "},
        {{178, 255, 0, 0, 1, 0}, "Alarm if OFF "},
        {{180, 2, 0, 3000, 1, 10}, "Alarm if above 3000  for 10 minutes"},  // the unit of no point is a blank
        {{126, 5, 0, 150, 1, 10}, "Alarm if above 150ppm for 10 minutes"},  // a rooftop ppm level: a whole count
        {{18, 0, 0, 0, 7, 5}, "Alarm if ON "},
    };
    char out[ALARM_TEXT_SIZE];
    int k = 0;
    for (const row& r : rows) {
        Put_cfg(k, r.c);
        EXPECT_EQ(std::string(Alarm_setpoint_text(out, k, r.c.type, 0, 0)), r.text) << "type " << r.c.type;
        ++k;
    }
    // A DM case controller's alarm (node 6, of suction group 2 and circuit 3) waits the node's
    // own time, element 8 of its times, whatever the entry says.
    ASSERT_EQ(Db_putval(rfdm_addr, boot_octl_pnum, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(2, boot_octl_dim1, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(3, boot_octl_dim2, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(4, rfdm_ref_misc_time, 2, 3, 8), AOK);
    Put_cfg(k, {141, 4, 6, 450, 1, 10});
    EXPECT_EQ(std::string(Alarm_setpoint_text(out, k, 141, 6, 0)), "Alarm if above 45.0" + deg + " for 4 minutes");
    EXPECT_STREQ(Alarm_setpoint_text(out, 0, 191, 0, 0), "Breaker fault");
    EXPECT_STREQ(Alarm_setpoint_text(out, 0, 2, 0, 0), "Alarm if error");
    EXPECT_STREQ(Alarm_setpoint_text(out, 0, 72, 0, 0), "Alarm if ON");
    // A status type has no configuration entry: the report passes none and still gets its
    // condition; a configured type without an entry is an error.
    EXPECT_STREQ(Alarm_setpoint_text(out, ALOG_NO_CONFIG, 2, 0, 0), "Alarm if error");
    EXPECT_STREQ(Alarm_setpoint_text(out, ALOG_NO_CONFIG, 72, 0, 0), "Alarm if ON");
    EXPECT_STREQ(Alarm_setpoint_text(out, ALOG_NO_CONFIG, 38, 0, 0), "Error");
}

TEST_F(AlarmTexts, AcknowledgementAndUnits)
{
    Put_ring(4, {72, 12, ALOG_NO_CONFIG, 1, 0, 0, 1, 0, 0x0312});
    char out[ALARM_TEXT_SIZE];
    EXPECT_STREQ(Alarm_ack_text(out, 4, 0, 0), "Level 3 Account 18");
    EXPECT_STREQ(Alarm_ack_text(out, 4, 1, 0), "Lvl 3 Acc18");
    EXPECT_STREQ(Alarm_ack_text(out, 4, 2, 0), "3-18");
    // The unit is the type's shown unit: a meter's volts, amps, kW and kWh; a power factor and
    // the other types show none.
    const struct {
        int type;
        const char* unit;
    } units[] = {{207, "V"}, {212, "V"}, {213, "Amp"}, {219, "kW"}, {220, "kW"}, {221, "kWh"},
                 {223, ""},  {20, ""},   {126, ""}};
    for (const auto& u : units) EXPECT_STREQ(Alarm_code_unit_text(out, u.type), u.unit) << u.type;
    EXPECT_STREQ(Alarm_dial_result_text(out, 4, 0), "Not Sent");
    Db_putval(1, alog_dial_status, 5, 1);
    EXPECT_STREQ(Alarm_dial_result_text(out, 4, 0), "Not selected");
}

TEST_F(AlarmTexts, ListLinesByPointTypeAndClass)
{
    Db_puts("A", refr_racks_id, 1);
    Db_puts("RTU-1", hvac_unit_name, 1);
    Put_cfg(5, {20, 2, 0, 500});
    Put_cfg(6, {97, 5, 0, 800});
    Put_cfg(7, {25, 1, 0, 0});
    Db_putval(0xFF, dbsy_cal_node_type, 9);  // calculated point 9 has no point, as the tables build it
    struct row {
        Ring_entry e;
        std::string line;
    } rows[] = {
        {{178, 10, ALOG_NO_CONFIG, 1}, Cols("Alarms Suspended", "Rack A", " 0")},
        {{66, 12, ALOG_NO_CONFIG, 3}, Cols("Host Comm Error", "QR7-MV430 Unit", " 2")},
        {{67, 12, ALOG_NO_CONFIG, 4}, Cols("Modem Fail", "QR7-MV430 Unit", " 4")},
        {{69, 12, ALOG_NO_CONFIG, 2, 5}, Cols("I/O Comm Error", "RO8 Board", "  5")},
        {{166, 12, ALOG_NO_CONFIG, 3, 1}, Cols("CM Comm Error", "QR7-CM Module", " 3-1..")},
        {{72, 12, ALOG_NO_CONFIG, 1}, Cols("Test Alarm", "QR7-MV430 Unit", " 0")},
        {{20, 17, 5, 1}, Cols("Hi Suction Press", "", "**-*.*")},
        {{25, 4, 7, 1, 2}, Cols("Comp Short Cycle", "", "**-*.*")},
        {{3, 2, ALOG_NO_CONFIG, 0}, Cols("Case Temp Fail", "", "  *")},
        {{97, 15, 6, 1}, Cols("Hi Zone 1 Temp", "RTU-1", "  *")},
        {{225, 12, ALOG_NO_CONFIG, 11}, "Unable to load file -  device.lst       "},
        // A calculated point never given a point has no point-type label: the column starts
        // blank instead of with the label list's "?".
        {{184, 12, ALOG_NO_CONFIG, 9}, Cols("Calc Comm Error", "   Calculation", "Ca-09")},
    };
    char out[ALARM_TEXT_SIZE];
    for (const row& r : rows) {
        Put_ring(10, r.e);
        EXPECT_EQ(std::string(Alarm_list_line(out, 10, 0)), r.line) << "type " << r.e.type;
    }
    // Old board numbering: board and point from the point number.
    Db_putval(1, uwjo_legacy_iotype);
    Put_ring(10, {69, 12, ALOG_NO_CONFIG, 1, 20});
    EXPECT_EQ(std::string(Alarm_list_line(out, 10, 0)), Cols("I/O Comm Error", "OI8 Board", "204"));
    EXPECT_STREQ(Alarm_address_text(out, 10, 0), "204");
    // A sensor board of the old numbering is named by its channel type: 8-channel points, 16
    // sensor points (alone or with inputs), 16 input points only.
    const struct {
        int channel_type;
        const char* name;
    } boards[] = {{1, "SI8 Board"}, {2, "SI16 Board"}, {4, "SI16 Board"}, {3, "OI8 Board"}, {0, "SI8 Board"}};
    for (const auto& b : boards) {
        Db_putval(b.channel_type, uwjo_cfg16_chan_typ, 20);
        Put_ring(10, {69, 12, ALOG_NO_CONFIG, 3, 20});
        EXPECT_EQ(std::string(Alarm_list_line(out, 10, 0)), Cols("I/O Comm Error", b.name, "204")) << b.channel_type;
    }
    Db_putval(0, uwjo_cfg16_chan_typ, 20);
    Put_ring(10, {225, 12, ALOG_NO_CONFIG, 11});
    EXPECT_STREQ(Alarm_address_text(out, 10, 0), " 0");
}

// A logged alarm of a type that has configuration entries but whose slot names none (a test
// alarm raised from the console under such a type), and so no point: its list, log and detail
// lines read no configuration field and nothing of a point, so drawing them records no failed
// read.
TEST_F(AlarmTexts, AlarmWithoutConfigurationReadsNoEntry)
{
    Put_ring(6, {38, 2, ALOG_NO_CONFIG, 1, 0, 0, 1});
    const uint16_t fields[] = {acfg_bpindex, acfg_node_type, acfg_lookup, acfg_setpoint, anlg_value_type};
    uint8_t before[5];
    for (int i = 0; i < 5; ++i) before[i] = uint8_t(Db_getval(erro_read_count, Db_pidx(fields[i]) + 1));
    char out[ALARM_TEXT_SIZE];
    Alarm_list_line(out, 6, 0);
    for (int line = 1; line <= 3; ++line) Format_alarm_log_entry(out, 1, line, 6);
    Alarm_detail_text(out, 6, 0, 0);
    Alarm_detail_text(out, 6, 1, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Db_getval(erro_read_count, Db_pidx(fields[i]) + 1), before[i]) << i;
}

TEST_F(AlarmTexts, DetailLinesInTheirThreeForms)
{
    const std::string deg = Deg();
    Put_cfg(1, {1, 4, 0, 450});
    Put_cfg(2, {25, 1, 0, 0});
    Put_cfg(3, {18, 0, 0, 0});
    Put_cfg(4, {139, 1, 0, 0});
    Put_cfg(5, {126, 5, 0, 0});
    Put_cfg(6, {129, 10, 0, 0});
    Put_cfg(7, {61, 7, 0, 0});
    const std::string at45 = "at 45.0" + deg;
    struct row {
        Ring_entry e;
        std::string normal, detail, shortf;
    } rows[] = {
        {{72, 12, ALOG_NO_CONFIG, 1, 0, 0, 1}, std::string(12, ' ') + "Now: Trip",
         std::string(21, ' ') + "Current Value: Trip", "Trip"},
        {{72, 12, ALOG_NO_CONFIG, 1, 0, 0, 0}, std::string(12, ' ') + "Now: OK",
         std::string(21, ' ') + "Current Value: Cleared", "OK"},
        {{1, 0, 1, 1, 0, 0, 1, 450}, Pad(at45, 12) + "Now:0.0", Pad(at45, 21) + "Current Value: 0.0" + deg,
         "0.0 " + deg},
        {{1, 0, 1, 1, 0, 0, 0, 450}, Pad(at45, 12) + "Now:0.0", Pad(at45, 21) + "Current Value: Cleared",
         "0.0 " + deg},
        {{25, 4, 2, 1, 2, 0, 1, 50}, "at 5Cyc     Now:0", Pad("at 5 Cycles", 21) + "Current Value: 0", "0 Cycles"},
        {{18, 3, 3, 1, 0, 0, 1, 10}, "when On     Now: Off", Pad("when On", 21) + "Current Value: Off", "Off"},
        {{139, 4, 4, 1, 1, 0, 1, 10}, "when trip   Now: Off", Pad("when trip", 21) + "Current Value: Off", "Off"},
        {{126, 15, 5, 1, 0, 0, 1, 150}, " at 150ppm  Now: Trip", Pad(" at 150ppm", 21) + "Current Value: Trip", "---"},
        {{129, 19, 6, 1, 0, 0, 1, 0}, " ", " ", " "},
        {{61, 11, 7, 1, 0, 0, 1, 0}, std::string(21, ' ') + "Current Value: Error",
         std::string(21, ' ') + "Current Value: Error", "?"},
    };
    char out[ALARM_TEXT_SIZE];
    for (const row& r : rows) {
        Put_ring(20, r.e);
        EXPECT_EQ(std::string(Alarm_detail_text(out, 20, 0, 0)), r.normal) << "type " << r.e.type;
        EXPECT_EQ(std::string(Alarm_detail_text(out, 20, 1, 0)), r.detail) << "type " << r.e.type;
        EXPECT_EQ(std::string(Alarm_detail_text(out, -21, 0, 0)), r.shortf) << "type " << r.e.type;
    }
    Put_ring(20, {1, 0, 1, 1, 0, 0, 1, 450});
    EXPECT_EQ(std::string(Alarm_detail_text(out, 20, 1, 1)), at45) << "the trip part alone";
    // A trip part wider than the column is followed by blanks, never cut.
    Put_cfg(8, {182, 2, 0, 0, 1, 0, 0, 2, 3});
    Db_putval(1500, glob_leak_zone_ppm, 2, 3);
    Put_ring(20, {182, 23, 8, 2, 3, 0, 1, 1234});
    EXPECT_EQ(std::string(Alarm_detail_text(out, -21, 0, 0)), "1500 ");
    EXPECT_EQ(std::string(Alarm_detail_text(out, 20, 0, 0)).substr(0, 7), "at 1234");
}

// A system alarm's source and an analog alarm's trip word read in the list's language: no
// English "Unit" or "at" left in a line of another language (the texts are the phrases of each
// language, typed here in UTF-8 and turned into the LCD character set of that language).
TEST_F(AlarmTexts, UnitAndTripWordsInEveryLanguage)
{
    Put_cfg(1, {1, 4, 0, 450});
    struct row {
        int language;
        const char* unit;  // the source column of the test alarm
        const char* at;    // the word before an analog trip value
    } rows[] = {
        {0, "QR7-MV430 Unit", "at"},  {1, "QR7-MV430 Unid.", "a"},  {2, "QR7-MV430 Unid.", "as"},
        {3, "QR7-MV430 Ger\u00e4t", "um"}, {4, "Unit\u00e9 QR7-MV430", "\u00e0"}, {5, "QR7-MV430 Unit", "om"},
        {6, "QR7-MV430 \u5355\u5143", "\u4e8e"}, {7, "QR7-MV430 \u88c5\u7f6e", "\u3067"},
    };
    char out[ALARM_TEXT_SIZE];
    for (const row& r : rows) {
        const std::string unit = Utf8_to_lcd(r.unit, r.language);
        const std::string at = Utf8_to_lcd(r.at, r.language);
        Put_ring(10, {72, 12, ALOG_NO_CONFIG, 1});
        EXPECT_EQ(std::string(Alarm_list_line(out, 10, r.language)).substr(18, 15), Pad(unit, 15))
            << "language " << r.language;
        alm_lang = r.language;
        Put_ring(20, {1, 0, 1, 1, 0, 0, 1, 450});
        EXPECT_EQ(std::string(Alarm_detail_text(out, 20, 1, 1)).substr(0, at.size() + 1), at + " ")
            << "language " << r.language;
        alm_lang = 0;
    }
}

// A miscellaneous count alarm shows the count of its own slot of its point: a relay output at
// board point 9, its alarm in slot 2, entry 12 (the counter of slot 1 holds another count).
TEST_F(AlarmTexts, AMiscCountAlarmShowsItsSlotsCount)
{
    Put_cfg(12, {81, 1, 9, 0, 1, 0, 0, 9, 2});
    Db_putval(7, almm_digi_cyc_count, 9, 1);
    Db_putval(4, almm_digi_cyc_count, 9, 2);
    Put_ring(20, {81, 13, 12, 9, 2, 0, 1, 50});
    char out[ALARM_TEXT_SIZE];
    EXPECT_EQ(std::string(Alarm_detail_text(out, 20, 0, 0)), "at 5Cyc     Now:4");
    EXPECT_EQ(std::string(Alarm_detail_text(out, 20, 1, 0)), Pad("at 5 Cycles", 21) + "Current Value: 4");
    EXPECT_EQ(std::string(Alarm_detail_text(out, -21, 0, 0)), "4 Cycles");
}

// A networked controller's alarm shows the reading of its own value record: a Brevane controller's
// case temperature alarms (141, 142) the signed tenths at byte 8 of its record, its product
// alarms (143, 144) those at byte 12; a JQV controller's case alarms (167, 168) the first value of
// its temperatures; a rooftop unit's alarm the value of its value table that the type watches: a
// high zone temperature (97) sensor input 4 (the tenths at byte 6, in degrees), a low zone
// humidity (102) sensor input 1 (byte 0, in percent), a fan and a cool proof (110, 111) on/off
// inputs 1 and 2 (bits 0 and 1 of byte 20).
TEST_F(AlarmTexts, ADeviceAlarmShowsTheValueItsTypeWatches)
{
    const std::string deg = Deg(), pct = Get_list_text(6464, Fmt_unit_select(FMT_F2PCT));
    auto put16 = [](uint8_t* rec, int at, int16_t v) {
        rec[at] = uint8_t(uint16_t(v) & 0xFF);
        rec[at + 1] = uint8_t(uint16_t(v) >> 8);
    };
    uint8_t dm[53] = {}, dc[24] = {}, rt[22] = {};
    put16(dm, 8, 352);   // case: 35.2
    put16(dm, 10, 999);
    put16(dm, 12, -45);  // product: -4.5
    put16(dc, 0, 281);   // case: 28.1
    put16(dc, 2, 555);
    put16(rt, 0, 325);  // zone 1 humidity: 32.5 %
    put16(rt, 2, 611);
    put16(rt, 6, 785);  // zone 1 temperature: 78.5
    rt[20] = 0x41;      // on/off input 1 on, input 2 off (the high four bits mark a controller)
    ASSERT_EQ(Db_puta(dm, octl_dm_current_value, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_puta(dc, octl_dc_system_temps, BPINDEX, 7), AOK);
    ASSERT_EQ(Db_puta(rt, octl_rtc_current_value, BPINDEX, 8), AOK);
    const std::string at36 = "at 36.0" + deg, at80 = "at 80.0" + deg, at35 = "at 35.0" + pct;
    struct row {
        int type, node_type, bp;
        int16_t trip;
        std::string normal, shortf;
    } rows[] = {
        {141, 11, 6, 360, Pad(at36, 12) + "Now:35.2", "35.2 " + deg},
        {142, 11, 6, 360, Pad(at36, 12) + "Now:35.2", "35.2 " + deg},
        {143, 11, 6, 360, Pad(at36, 12) + "Now:-4.5", "-4.5 " + deg},
        {144, 11, 6, 360, Pad(at36, 12) + "Now:-4.5", "-4.5 " + deg},
        {167, 13, 7, 360, Pad(at36, 12) + "Now:28.1", "28.1 " + deg},
        {168, 13, 7, 360, Pad(at36, 12) + "Now:28.1", "28.1 " + deg},
        {169, 13, 7, 10, "when On     Now: On", "On"},  // the evaporator and door states
        {170, 13, 7, 10, "when On     Now: On", "On"},
        {97, 5, 8, 800, Pad(at80, 12) + "Now:78.5", "78.5 " + deg},
        {102, 5, 8, 350, Pad(at35, 12) + "Now:32.5", "32.5 " + pct},
        {110, 5, 8, 10, "when On     Now: On", "On"},
        {111, 5, 8, 10, "when On     Now: Off", "Off"},
    };
    char out[ALARM_TEXT_SIZE];
    for (const row& r : rows) {
        Put_cfg(9, {r.type, r.node_type, r.bp});
        Put_ring(20, {r.type, alarm_types[r.type].alarm_class, 9, r.bp, 0, 0, 1, r.trip});
        EXPECT_EQ(std::string(Alarm_detail_text(out, 20, 0, 0)), r.normal) << "type " << r.type;
        EXPECT_EQ(std::string(Alarm_detail_text(out, -21, 0, 0)), r.shortf) << "type " << r.type;
    }
    // The detail form of the rooftop humidity alarm: the trip and the reading in percent.
    Put_cfg(9, {102, 5, 8});
    Put_ring(20, {102, 15, 9, 8, 0, 0, 1, 350});
    EXPECT_EQ(std::string(Alarm_detail_text(out, 20, 1, 0)), Pad(at35, 21) + "Current Value: 32.5" + pct);
}

// A type that watches something other than its point's value shows that as its present
// reading: a meter's phase voltage and current, its power and power factor, a group's superheat,
// a case controller's last defrost temperature.
TEST_F(AlarmTexts, TypesShowTheirOwnReading)
{
    Db_putfval(231.5f, emon_wnp_phase_voltage, 1, 2);
    Db_putfval(48.5f, emon_wnp_phase_current, 1, 3);
    Db_putfval(12.5f, octl_emon_cur_kw, BPINDEX, 3);
    Db_putfval(0.8f, emon_wnp_pfavg, 1);
    Db_putfval(14.5f, rfsg_superheat, 1);
    Db_putfval(55.5f, octl_hist_defrost_temp, BPINDEX, 4);
    Db_putfval(33.5f, octl_case_temp, BPINDEX, 4);
    struct row {
        Cfg_entry cfg;
        int a1, a2;
        const char* reading;
    } rows[] = {
        {{208, 6, 0}, 1, 2, "231.5"},  // phase B voltage of meter 1
        {{216, 6, 0}, 1, 3, "48.5"},   // phase C current
        {{220, 6, 3}, 0, 0, "12.5"},   // the meter point's power
        {{223, 6, 0}, 1, 0, "0.8"},
        {{188, 2, 0, 0, 1, 0, 0, 1}, 1, 0, "14.5"},
        {{190, 4, 4}, 0, 0, "55.5"},  // the last defrost's end temperature, not the case's
        {{1, 4, 4}, 0, 0, "33.5"},  // a high case temperature shows the case
    };
    char out[ALARM_TEXT_SIZE];
    for (const row& r : rows) {
        Put_cfg(8, r.cfg);
        Put_ring(20, {r.cfg.type, alarm_types[r.cfg.type].alarm_class, 8, r.a1, r.a2, 0, 1, 10});
        EXPECT_NE(std::string(Alarm_detail_text(out, -21, 0, 0)).find(r.reading), std::string::npos)
            << "type " << r.cfg.type << ": " << out;
    }
}

TEST_F(AlarmTexts, LogEntryFields)
{
    const std::string deg = Deg();
    Put_cfg(1, {1, 4, 0, 450, 1, 10});
    Put_ring(0, {72, 12, ALOG_NO_CONFIG, 1, 0, 0, 1, 0, 0});
    Put_ring(1, {1, 0, 1, 0, 0, 0, 1, 450, 0x0101}, 2);
    Db_putval(int32_t(Secs(13, 5)), alog_secs_tripped, 2);
    Db_putval(0, list_dim1);
    char out[ALARM_TEXT_SIZE];
    // nth 1 is the newest active entry, nth 2 the one before it.
    EXPECT_EQ(std::string(Format_alarm_log_entry(out, 1, 1, -1)), Cols("High Case Temp", "", "  *"));
    EXPECT_EQ(std::string(Format_alarm_log_entry(out, 2, 1, -1)), Cols("Test Alarm", "QR7-MV430 Unit", " 0"));
    Db_putval(0, syst_mmiunits_time);
    Db_putval(0, syst_mmiunits_date);
    const std::string normal = Pad("at 45.0" + deg, 12) + "Now:0.0";
    EXPECT_EQ(std::string(Format_alarm_log_entry(out, 0, 2, 1)), "12/14/26 01:05PM " + normal);
    // The condition from its word on, then the acknowledgement at column 29.
    const std::string cond = "above 45.0" + deg + " for 10 minutes";
    EXPECT_EQ(std::string(Format_alarm_log_entry(out, 0, 3, 1)), Pad(cond, 29) + "Ack: Yes");
    EXPECT_EQ(std::string(Format_alarm_log_entry(out, 0, 3, 0)), Pad("Alarm if ON", 29) + "Ack: No");
    EXPECT_EQ(std::string(Format_alarm_log_entry(out, 0, 4, 1)), "0.0 " + deg);
    EXPECT_STREQ(Format_alarm_log_entry(out, 0, 5, 1), " ");
    EXPECT_EQ(std::string(Format_alarm_log_entry(out, 0, 7, 0)), Pad("QR7-MV430 Unit", 15) + "  0    ");
    EXPECT_EQ(std::string(Format_alarm_log_entry(out, 0, 8, 0)), "0    ");
    EXPECT_STREQ(Format_alarm_log_entry(out, 0, 10, 0), " 0");
    EXPECT_STREQ(Format_alarm_log_entry(out, 0, 11, 0), "Error 11");
    // No enabled entry beyond the newest: the walk ends one place beyond the oldest visited.
    Db_putval(0, acfg_enable, 2);
    EXPECT_EQ(std::string(Format_alarm_log_entry(out, 2, 1, -1)), std::string(Alarm_list_line(out + 100 - 100, 98, 0)));
}

TEST_F(AlarmTexts, ConfigurationStateLines)
{
    Put_cfg(0, {1, 4, 0, 450, 1, 5});
    Put_cfg(1, {72, 255, 0, 0});
    Db_putval(0, acfg_enable, 2);
    Db_putval(1, acfg_cursor);
    char out[ALARM_TEXT_SIZE];
    EXPECT_EQ(std::string(Alarm_state_text(out, 0, 1)), Pad("High Case Temp", 17) + " " + std::string(15, ' '));
    EXPECT_STREQ(Alarm_state_text(out, 0, 2), "  OK");
    EXPECT_STREQ(Alarm_state_text(out, 1, 1), "error");
    EXPECT_STREQ(Alarm_state_text(out, 0, 4), "Error 4");
    // A delay of 5 minutes started 100 s ago leaves 200 s.
    Db_putval(int32_t(Secs_since_1970()) - 100, acfg_pend_start, 1);
    EXPECT_STREQ(Alarm_state_text(out, 0, 2), "  200");
    Db_putval(1, acfg_pend_start, 1);
    EXPECT_STREQ(Alarm_state_text(out, 0, 2), " Trip");
    // A start long past is reset to idle.
    Db_putval(int32_t(Secs_since_1970()) - 1000, acfg_pend_start, 1);
    EXPECT_STREQ(Alarm_state_text(out, 0, 2), " Trip");
    EXPECT_EQ(Db_getval(acfg_pend_start, 1), 0);
    // The trip word stands right-aligned in the state's five columns, so a five-letter word
    // stays whole: German "Alarm", where the four-letter cut "Ausl" stood.
    Db_putval(1, acfg_pend_start, 1);
    const uint8_t kept = sram_language;
    sram_language = 3;
    EXPECT_STREQ(Alarm_state_text(out, 0, 2), "Alarm");
    sram_language = kept;
}

// The site these records name: rack 1 "A" holds suction group 2 "Low temp" in its third slot;
// node 9 is the case controller of that group (wired at node address 9, "Case 3"), node 7 a
// compressor module of it (address 7, "Comp 1"); sensor 5 is wired at board 7, channel 2
// (number 407, "Case 1 air"); air handler 1 is "RTU-1", its rooftop unit wired at address 3.
void Put_record_site()
{
    Db_puts("A", refr_racks_id, 1);
    Db_putval(2, refr_sctn_grp_index, 1, 3);
    Db_puts("Low temp", rfsg_name, 2);
    Wire(dbsy_octl_52_bdpt_num, 9, 9);
    Db_puts("Case 3", octl_name, BPINDEX, 9);
    Db_putval(rf52_addr, boot_octl_pnum, BPINDEX, 9);
    Db_putval(2, boot_octl_dim1, BPINDEX, 9);
    Db_putval(1, boot_octl_dim2, BPINDEX, 9);
    Wire(dbsy_octl_cm_bdpt_num, 7, 7);
    Db_puts("Comp 1", octl_name, BPINDEX, 7);
    Db_putval(rfcp_bitz, boot_octl_pnum, BPINDEX, 7);
    Db_putval(2, boot_octl_dim1, BPINDEX, 7);
    Wire(dbsy_anlg_si_bdpt_num, 5, 407);
    Db_putval(1, anlg_value_type, BPINDEX, 5);
    Db_puts("Case 1 air", anlg_name, BPINDEX, 5);
    Db_puts("RTU-1", hvac_unit_name, 1);
    Wire(dbsy_octl_rt_bdpt_num, 3, 3);
}

// A high case temperature of the case controller of node 9 (configuration entry 1: above 45.0
// for 10 minutes), cleared and acknowledged by level 3 account 18, and an older test alarm that
// is still active: each line as the record lays it out.
TEST_F(AlarmTexts, RemoteRecordLineByLine)
{
    const std::string deg = Deg();
    Db_puts("Store 7", syst_store_name);
    Put_record_site();
    Put_cfg(1, {1, 4, 9, 450, 1, 10});
    Put_ring(0, {72, 12, ALOG_NO_CONFIG, 1, 0, 0, 1});
    Put_ring(1, {1, 0, 1, 9, 0, 0, 0, 450, 0x0312}, 2);
    Db_putval(int32_t(Secs(13, 5)), alog_secs_tripped, 2);
    Db_putval(0, comm_phone_date_format, 5);
    Db_putval(0, comm_phone_time_format, 5);
    char rec[RLM_ALARM_RECORD_SIZE];
    const std::string newest = "Store 7 (#1)\n001\n009\n000\n000\n001\n001\nRack A Low temp\nHigh Case Temp\n"
                               "Case 3\n004\nX  9\n12/14/26\n01:05PM\n45.0 " + deg + "\nAlarm if above 45.0" + deg +
                               " for 10 minutes\nLevel 3 Account 18\n0\n";
    EXPECT_EQ(std::string(Build_rlm_alarm_record(rec, 1)), newest);
    const std::string older = Build_rlm_alarm_record(rec, 2);
    const std::string head = "Store 7 (#1)\n072\n001\n000\n000\n002\n000\nSystem Alarms\nTest Alarm\nQRC38\n255\nA01\n";
    EXPECT_EQ(older.substr(0, head.size()), head);
    EXPECT_EQ(older.substr(older.size() - 22), "Trip\nAlarm if ON\nNO\n1\n");
    EXPECT_STREQ(Build_rlm_alarm_record(rec, 0), "");
    EXPECT_STREQ(Build_rlm_alarm_record(rec, 3), "");
    // The first line names the controller by its own name before the store's, "none" without.
    Db_puts("Back office", syst_qrc38_name);
    EXPECT_EQ(std::string(Build_rlm_alarm_record(rec, 1)).substr(0, 17), "Back office (#1)\n");
    Db_puts("", syst_qrc38_name);
    Db_puts("", syst_store_name);
    EXPECT_EQ(std::string(Build_rlm_alarm_record(rec, 1)).substr(0, 10), "none (#1)\n");
    char trip[ALARM_TEXT_SIZE];
    Db_putval(0, alog_status, 1);
    EXPECT_STREQ(Alarm_trip_text(trip, 0), "OK");
}

// Lines 10 to 12 (source, point kind, address) of system alarms: a unit's by its address (one less
// for a unit that is missing), an I/O board's by the kind of its points and its board, in the
// legacy form board group and channel where the site keeps it for the four point kinds, a module's
// by board and module.
TEST_F(AlarmTexts, RemoteRecordAddressesOfSystemAlarms)
{
    const struct {
        int type, a1, a2, legacy;
        const char* lines;
    } rows[] = {{66, 3, 0, 0, "QRC38|255|A02"},  {67, 3, 0, 0, "QRC38|255|A03"},
                {177, 4, 0, 0, "QRC38|255|A04"}, {69, 3, 20, 1, "QRC38|002|B204"},
                {69, 3, 20, 0, "QRC38|002|B20"}, {69, 5, 20, 1, "QRC38|004|B20"},
                {166, 5, 2, 0, "QRC38|020|B 5-2.."}};
    char rec[RLM_ALARM_RECORD_SIZE];
    for (const auto& r : rows) {
        Db_putval(r.legacy, uwjo_legacy_iotype);
        Put_ring(0, {r.type, ALARM_CLASS_SYSTEM, ALOG_NO_CONFIG, r.a1, r.a2});
        std::string record = Build_rlm_alarm_record(rec, 1), lines;
        for (int line = 1, from = 0; line <= 12; ++line) {
            const size_t end = record.find('\n', size_t(from));
            ASSERT_NE(end, std::string::npos) << r.type;
            if (line >= 10) lines += (lines.empty() ? "" : "|") + record.substr(size_t(from), end - size_t(from));
            from = int(end) + 1;
        }
        EXPECT_EQ(lines, r.lines) << "type " << r.type << " legacy " << r.legacy;
    }
}

// Lines 8 to 12 (heading, type name, source, point kind, address) by the kind of alarm, on the
// site above. The heading comes from the node (first index) for the device classes, from the
// configuration entry for the configured classes; the source and address from the node of a
// device alarm, from the configured point otherwise (an air handler's alarm names the unit).
TEST_F(AlarmTexts, RemoteRecordNamesTheEquipmentAndThePoint)
{
    Put_record_site();
    Db_putval(2, rf52_sensor_name_type, 2, 1);
    Db_puts("Cabinet", rf52_ud_case_name, 2, 1);
    Put_cfg(2, {38, 2, 5, 400});
    Db_putval(1, acfg_rack, 3);
    Db_putval(2, acfg_arg1, 3);
    Put_cfg(3, {97, 5, 3, 800});
    Db_putval(1, acfg_arg1, 4);
    struct row {
        const char* what;
        Ring_entry e;
        const char* lines;  // lines 8 to 12
    } rows[] = {
        {"configured sensor (class 9: the entry's group)", {38, 9, 2, 2, 1, 1},
         "Rack A Low temp\nHi Case Temp\nCase 1 air\n002\nP07-2\n"},
        {"air handler (class 15: the entry's unit)", {97, 15, 3, 1},
         "HVAC: RTU-1\nHi Zone 1 Temp\nRTU-1\n005\nX  3\n"},
        {"case controller status (test kind 13)", {3, 0, ALOG_NO_CONFIG, 9},
         "Rack A Low temp\nCabinet Fail\nCase 3\n004\nX  9\n"},
        {"a sensor's failure (system type 71: the sensor)", {71, 12, ALOG_NO_CONFIG, 5},
         "System Alarms\nSensor Fail\nCase 1 air\n002\nP07-2\n"},
        {"compressor module (class 16: the node's group)", {118, 16, ALOG_NO_CONFIG, 7},
         "Rack A Low temp\nDirty Filter\nComp 1\n009\nX  7\n"},
    };
    const auto lines_8_to_12 = [](const Ring_entry& e) {
        Put_ring(4, e);
        char rec[RLM_ALARM_RECORD_SIZE];
        const std::string record = Build_rlm_alarm_record(rec, 1);
        // Seven lines come before the heading.
        size_t at = 0;
        for (int line = 0; line < 7; ++line) at = record.find('\n', at) + 1;
        size_t end = at;
        for (int line = 0; line < 5; ++line) end = record.find('\n', end) + 1;
        return record.substr(at, end - at);
    };
    for (const row& r : rows) EXPECT_EQ(lines_8_to_12(r.e), r.lines) << r.what;
    // A module of a group that no rack holds, and a node that is no module: no heading.
    Db_putval(4, boot_octl_dim1, BPINDEX, 7);
    EXPECT_EQ(lines_8_to_12({118, 16, ALOG_NO_CONFIG, 7}), "***\nDirty Filter\nComp 1\n009\nX  7\n");
    Db_putval(2, boot_octl_dim1, BPINDEX, 7);
    Db_putval(rf52_addr, boot_octl_pnum, BPINDEX, 7);
    EXPECT_EQ(lines_8_to_12({118, 16, ALOG_NO_CONFIG, 7}), "***\nDirty Filter\nComp 1\n009\nX  7\n");
}

}  // namespace

}  // namespace alarm_texts_test_file
