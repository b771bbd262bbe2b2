// The node value functions against configured defrost units and node lists: the unit's state
// and values (and "** " without a unit), undecodable list nodes, the modem state and the
// entered codes, which always show as stars.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/index_args.h"
#include "Database/point_tables.h"
#include "Mmi/dispatch.h"
#include "Mmi/mmi_task.h"
#include "network/nodes/generic_writes.h"
#include "network/nodes/init_messages.h"
#include "network/nodes/node_download.h"
#include "network/nodes/node_requests.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/login_puts.h"
#include "Mmi/tests/conditions_fixture.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/screens.h"
#include "network/comm_logs.h"
#include "network/devices/device_slot.h"
#include "ids/phrase_lists.h"
#include "text/phrase_lists.h"
#include "network/devices/device_views.h"
#include "network/devices/duplicate_addresses.h"
#include "text/phrases.h"
#include "kernel/calendar.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_nodes_test_file {

namespace {

using cond_test::Conditions_fixture;

class NodeGets : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
        cur_dim.index[DIM_CA] = 1;
    }
    std::string Text(void (*member)(), uint16_t o)
    {
        At(o);
        Reset_line_value();
        member();
        return line_value.text;
    }
    // A defrost unit on circuit 1 of group 1 with the given status and temperature records.
    int Unit(const uint8_t (&status)[30], const uint8_t (&temps)[24])
    {
        EXPECT_EQ(Db_putval(BP_ALLOCATE, rfdc_addr, 1, 1, 1), AOK);
        const int bp = int(Db_getval(rfdc_addr, 1, 1, 1));
        for (auto& hook : db_change_hook_override) hook = Accept;
        EXPECT_EQ(Db_putval(5, rfct_type, 1, 1), AOK);
        EXPECT_EQ(Db_puta(status, octl_dc_status, BPINDEX, bp), AOK);
        EXPECT_EQ(Db_puta(temps, octl_dc_system_temps, BPINDEX, bp), AOK);
        return bp;
    }
};

TEST_F(NodeGets, WithoutDefrostUnitTheUnitLinesShowStars)
{
    for (auto member : {Get_JQV_status, Get_JQV_stat_str, Get_JQV_input_val1, Get_JQV_input_val2, Get_JQV_outpt_val})
        EXPECT_EQ(Text(member, 1), "** ");
    EXPECT_EQ(Text(Get_JQV_system_temp, 1), "n/a");
    EXPECT_EQ(Text(Get_JQV_temp_symbol, 1), "");
    EXPECT_EQ(Text(Flag_JQV_outpt_ovrd, 1), "");
}

TEST_F(NodeGets, DefrostUnitStateAndTemperatures)
{
    uint8_t st[30] = {};
    uint8_t temps[24];
    std::memset(temps, 0xff, sizeof temps);
    temps[0] = 0xff, temps[1] = 0x7f;  // word 0 without value
    temps[2] = 100, temps[3] = 0;      // word 1: 10.0
    Unit(st, temps);
    struct row {
        const char* name;
        uint8_t flags[3];
        uint8_t out27;
        const char* text;
    } rows[] = {
        {"external shutdown first", {0x01, 0x80, 0x01}, 0, "External Shutdown"},
        {"service shutdown", {0x01, 0, 0x01}, 0, "Service Shutdown"},
        {"running with output on", {0x01, 0, 0}, 0x01, "Cutin"},
        {"running with output off", {0x01, 0, 0}, 0, "Cutout"},
        {"defrosting", {0x02, 0, 0}, 0, "Defrosting"},
        {"after defrost", {0x08, 0, 0}, 0, "Start After Defrost"},
        {"no state", {0, 0, 0}, 0, "** "},
    };
    for (const row& r : rows) {
        std::memcpy(st + 18, r.flags, 3);
        st[27] = r.out27;
        ASSERT_EQ(Db_puta(st, octl_dc_status, BPINDEX, int(Db_getval(rfdc_addr, 1, 1, 1))), AOK);
        EXPECT_EQ(Text(Get_JQV_stat_str, 0), r.text) << r.name;
    }
    EXPECT_EQ(Text(Get_JQV_system_temp, 1), "n/a");
    EXPECT_EQ(Text(Get_JQV_temp_symbol, 1), "") << "no unit text without value";
    EXPECT_EQ(Text(Get_JQV_system_temp, 2), "10.0");
    EXPECT_NE(Text(Get_JQV_temp_symbol, 2), "");
    EXPECT_EQ(Text(Get_JQV_status, 10), "** ") << "an item without a value";
}

TEST_F(NodeGets, UndecodableListNodes)
{
    for (auto& hook : db_change_hook_override) hook = Accept;
    ASSERT_EQ(Db_putval(1, list_mmi_bp, 1), AOK);  // one line, board point 0
    for (auto member : {Get_QRC52x_case_temp, Get_BRVN_case_temp, Get_JQV_case_temp, Get_rtc_temp, Get_VFX_value,
                        Get_bitz_status, Get_emon_value, Get_light_panel_state})
        EXPECT_EQ(Text(member, 1), "*    ");
    EXPECT_EQ(Text(Get_qmc_temp, 1), "err");
}

TEST_F(NodeGets, ModemStateAndMaskedCodes)
{
    struct row {
        int mode;
        const char* text;
    } rows[] = {{0, "Init"}, {1, "No"}, {2, "Yes"}, {11, "Init"}, {12, "Yes"}, {13, "Init"}, {14, "Init"}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.mode, comm_modem_mode), AOK);
        EXPECT_EQ(Text(Modem_detected, 0), r.text) << r.mode;
    }
    view_code_entered = 42;
    for (auto member : {Get_view_code_entered, Get_H6_code_entered}) {
        At(1);
        line.type = FT_IN;
        Reset_line_value();
        member();
        EXPECT_EQ(line.type, FT_MASKED);
    }
    view_code_entered = 0;
    // Both lines of the login dialog, the access code (1) and the account (2), show as stars
    // and offer no minus sign.
    auth_code_entered[0] = 1234;
    auth_code_entered[1] = 22;
    const std::pair<uint16_t, int32_t> login_lines[] = {{1, 1234}, {2, 22}, {3, 0}};
    for (const auto& [o, value] : login_lines) {
        At(o);
        line.type = FT_IN;
        Reset_line_value();
        Get_auth_code_entered();
        EXPECT_EQ(line_value.value, value) << "line " << o;
        EXPECT_EQ(line_value.minimum, 0) << "line " << o;
        EXPECT_EQ(line.type, FT_MASKED) << "line " << o;
    }
    auth_code_entered[0] = auth_code_entered[1] = 0;
}

// The newest entry is list item 1 (the element before the cursor); item 2 of a ring whose newest
// entry is element 1 wraps to element 1000; an event reads as its words, codes beyond the list as
// code 0; lines past the entries stay blank; the serial log is the second ring. Sixteen items a
// page: row 1 of page 2 is item 17.
TEST_F(NodeGets, ModemLogWalksBackThroughTheRing)
{
    ASSERT_EQ(Db_putval(2, comi_cursor, MODEM_LOG), AOK);
    ASSERT_EQ(Db_putval(COMM_LOG_SIZE, comi_count, MODEM_LOG), AOK);
    ASSERT_EQ(Db_putval(25, comi_stat, MODEM_LOG, 1), AOK);
    ASSERT_EQ(Db_putval(3, comi_stat, MODEM_LOG, 1000), AOK);
    ASSERT_EQ(Db_putval(5, comi_stat, MODEM_LOG, 985), AOK);
    ASSERT_EQ(Db_putval(1700000000, comi_secs, MODEM_LOG, 1), AOK);
    ASSERT_EQ(Db_putval(1700000000, comi_secs, MODEM_LOG, 1000), AOK);
    ASSERT_EQ(Db_putval(1700000000, comi_secs, MODEM_LOG, 985), AOK);
    EXPECT_EQ(Text(Get_modem_log_str, 1).substr(18), "Unknown Event") << "code 25 shows as code 0";
    EXPECT_EQ(Text(Get_modem_log_str, 2).substr(18), "Modem Init Failed") << "wraps from element 1 to 1000";
    At(1, 2, 16);
    Reset_line_value();
    Get_modem_log_str();
    const std::string page_2_row_1 = line_value.text;
    EXPECT_EQ(page_2_row_1, Text(Get_modem_log_str, 17)) << "item 17";
    EXPECT_EQ(page_2_row_1.substr(18), "Call Answered");
    EXPECT_NE(Text(Get_modem_log_str, 17), Text(Get_modem_log_str, 16));
    EXPECT_EQ(Text(Get_RS232_log_str, 1), "") << "the serial log is empty";
    ASSERT_EQ(Db_putval(2, comi_count, MODEM_LOG), AOK);
    EXPECT_EQ(Text(Get_modem_log_str, 3), "") << "past the entries";
    ASSERT_EQ(Db_putval(6, comi_stat, SERIAL_LOG, 1), AOK);
    ASSERT_EQ(Db_putval(2, comi_cursor, SERIAL_LOG), AOK);
    ASSERT_EQ(Db_putval(1, comi_count, SERIAL_LOG), AOK);
    EXPECT_EQ(Text(Get_RS232_log_str, 1).substr(18), "Login Failed");
    sram_language = LANG_GERMAN;
    EXPECT_EQ(Text(Get_RS232_log_str, 1).substr(18), "Anmeldung Fehler");
    sram_language = 0;
    ASSERT_EQ(Db_putval(7, comi_stat, SERIAL_LOG, 1), AOK);
    EXPECT_EQ(Text(Get_RS232_log_str, 1).substr(18), "Unknown Event") << "code 7 shows as code 0";
}

// A modem log line is the event's date by the date order, its time by the clock format, then the
// words of its code: 19 is the last code of the list, 20 reads as code 0. A cursor outside the
// ring counts as 1 (the newest event is then element 1000), and a count above the ring's size
// counts as 1000, so the line after the 1000th stays blank.
TEST_F(NodeGets, ModemLogLineDateTimeAndRingLimits)
{
    date_rec when{};
    when.minute = 5;
    when.hour = 13;
    when.day = 14;
    when.month = 12;
    when.year = 26;
    when.century = 20;
    const uint32_t secs = Secs_since_1970(&when);
    ASSERT_EQ(Db_putval(4000, comi_cursor, MODEM_LOG), AOK);
    ASSERT_EQ(Db_putval(1005, comi_count, MODEM_LOG), AOK);
    ASSERT_EQ(Db_putval(19, comi_stat, MODEM_LOG, 1000), AOK);
    ASSERT_EQ(Db_putval(20, comi_stat, MODEM_LOG, 999), AOK);
    ASSERT_EQ(Db_putval(4, comi_stat, MODEM_LOG, 1), AOK);
    for (int e : {1000, 999, 1}) ASSERT_EQ(Db_putval(int32_t(secs), comi_secs, MODEM_LOG, e), AOK);
    const struct {
        int date_order, hour24;
        uint16_t item;
        const char* text;
    } cases[] = {
        {0, 0, 1, "12/14/26 01:05PM  No Modem Found"},
        {2, 1, 1, "14/12/26 13:05    No Modem Found"},
        {0, 0, 2, "12/14/26 01:05PM  Unknown Event"},
        {0, 0, 1000, "12/14/26 01:05PM  Incoming Call"},  // 999 places back: element 1
        {0, 0, 1001, ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.date_order, syst_mmiunits_date), AOK);
        ASSERT_EQ(Db_putval(c.hour24, syst_mmiunits_time), AOK);
        EXPECT_EQ(Text(Get_modem_log_str, c.item), c.text) << "item " << c.item;
    }
    ASSERT_EQ(Db_putval(0, comi_cursor, MODEM_LOG), AOK);
    EXPECT_EQ(Text(Get_modem_log_str, 1), "12/14/26 01:05PM  No Modem Found") << "cursor 0";
    ASSERT_EQ(Db_putval(1001, comi_cursor, MODEM_LOG), AOK);
    EXPECT_EQ(Text(Get_modem_log_str, 1), "12/14/26 01:05PM  No Modem Found") << "cursor 1001";
    ASSERT_EQ(Db_putval(1000, comi_cursor, MODEM_LOG), AOK);
    EXPECT_EQ(Text(Get_modem_log_str, 1), "12/14/26 01:05PM  Unknown Event") << "cursor 1000: element 999";
}

// Each unit kind's status reads in the words of its own list: a local unit's state (a cooling
// state reads "Freeze Stat" while one of its cool stages is held by the freeze stat; heating and
// damper units are not amended), a Quenlar unit's state from its flags with the alarm word after
// it, a Carrier unit's fixed state.
TEST_F(NodeGets, AirHandlerStatusInWords)
{
    EXPECT_EQ(Db_putval(BP_ALLOCATE, hvac_ct_addr, 2), AOK);
    for (auto& hook : db_change_hook_override) hook = Accept;
    ASSERT_EQ(Db_putval(2, hvcl_num_of_cool_stages, 1), AOK);
    const struct {
        int method, status, cool2;  // cool2: the second cool stage's state (4 the freeze stat)
        const char* words;
    } rows[] = {
        {1, 5, 5, "Maint. Capacity-Cool"}, {0, 0, 5, "Down - Fire"}, {1, 11, 5, "Dehumidify"},
        {6, 4, 5, "Unit Controlled"}, {0, 5, 4, "Freeze Stat"}, {1, 4, 4, "Freeze Stat"},
        {1, 8, 4, "Maint. Capacity-Heat"}, {2, 5, 4, "Maint. Capacity-Cool"},
    };
    for (const auto& r : rows) {
        ASSERT_EQ(Db_putval(r.cool2, hvac_cool_status, 1, 2), AOK);
        ASSERT_EQ(Db_puts("Unit", hvac_unit_name, 1), AOK);
        ASSERT_EQ(Db_putval(r.method, hvac_cntl_mthd, 1), AOK);
        ASSERT_EQ(Db_putval(r.status, hvac_status, 1), AOK);
        At(1, 1, 4);
        Reset_line_value();
        Get_HVAC_name_and_status();
        EXPECT_EQ(std::string(line_value.text).substr(12, 20), (r.words + std::string(20, ' ')).substr(0, 20))
            << r.method << " " << r.status;
    }
    // A Quenlar unit whose flags hold "heating" (bit 5) and the fire bit: "Fan" is state 3 of its
    // list; the fire alarm follows it.
    ASSERT_EQ(Db_putval(4, hvac_cntl_mthd, 2), AOK);
    ASSERT_EQ(Db_puts("Roof", hvac_unit_name, 2), AOK);
    const int bp = Db_getval(hvac_ct_addr, 2);
    uint8_t flags[64] = {};
    flags[2] = 0x20;
    ASSERT_EQ(Db_puta(flags, hvac_ct_nvostatus, BPINDEX, bp), AOK);
    At(2, 1, 4);
    Reset_line_value();
    Get_HVAC_name_and_status();
    EXPECT_EQ(std::string(line_value.text).substr(12, 8), "Fan-Fire") << line_value.text;

    // The state from the flag word (bytes 2 to 4, least significant first) by its first
    // deciding bit, and the alarm word by its own order.
    const struct {
        uint8_t b2, b3, b4;
        int state;
        const char* alarm;
    } flag_rows[] = {
        {0x05, 0, 0, 1, "No Airflow"}, {0x01, 0, 0, 0, "High Temp"}, {0x02, 0, 0, 0, "Low Temp"},
        {0x10, 0, 0, 2, "Inv Fault"},  {0x08, 0, 0, 2, "Phase Loss"}, {0, 0x20, 0, 5, nullptr},
        {0, 0, 0x01, 4, nullptr},      {0, 0, 0, 4, nullptr},
    };
    for (const auto& r : flag_rows) {
        flags[2] = r.b2, flags[3] = r.b3, flags[4] = r.b4;
        ASSERT_EQ(Db_puta(flags, hvac_ct_nvostatus, BPINDEX, bp), AOK);
        At(2, 1, 4);
        Reset_line_value();
        Get_HVAC_name_and_status();
        std::string words = Get_list_text(LIS_QNLAR_STATUS, r.state);
        if (r.alarm) words += std::string("-") + r.alarm;
        EXPECT_EQ(std::string(line_value.text).substr(12, 20), (words + std::string(20, ' ')).substr(0, 20))
            << int(r.b2) << "/" << int(r.b3) << "/" << int(r.b4);
    }
}

// A Quenlar unit whose flags hold no alarm still shows "Fire" while the fire input is on and the
// unit shuts down on fire, and "Phase Loss" from its own phase-loss input the same way.
TEST_F(NodeGets, QuenlarAlarmWordFromTheSafetyInputs)
{
    EXPECT_EQ(Db_putval(BP_ALLOCATE, hvac_ct_addr, 1), AOK);
    EXPECT_EQ(Db_putval(BP_ALLOCATE, hvac_mntr_fire), AOK);
    EXPECT_EQ(Db_putval(BP_ALLOCATE, hvac_mntr_phloss, 1), AOK);
    for (auto& hook : db_change_hook_override) hook = Accept;
    ASSERT_EQ(Db_puts("Roof", hvac_unit_name, 1), AOK);
    ASSERT_EQ(Db_putval(5, hvac_cntl_mthd, 1), AOK);
    const int fire = int(Db_getval(hvac_mntr_fire));
    const int phase = int(Db_getval(hvac_mntr_phloss, 1));
    ASSERT_NE(fire, 0);
    ASSERT_NE(phase, 0);
    // The two on/off inputs (point type 0) get their addresses.
    ASSERT_EQ(Db_putval(301, point_type_rec[0].pnum[0], BPINDEX, fire), AOK);
    ASSERT_EQ(Db_putval(302, point_type_rec[0].pnum[0], BPINDEX, phase), AOK);
    const struct {
        int fire_enabled, fire_on, phase_enabled, phase_on;
        const char* words;
    } rows[] = {
        {0, 0, 0, 0, "Off                 "},         // no flags: state 4, no alarm word
        {1, 1, 1, 1, "Off-Fire            "},         // fire first
        {0, 1, 1, 1, "Off-Phase Loss      "},         // the fire input counts only when enabled
        {1, 0, 1, 0, "Off                 "},         // enabled, inputs off
        {0, 0, 1, 1, "Off-Phase Loss      "},
    };
    for (const auto& r : rows) {
        ASSERT_EQ(Db_putval(r.fire_enabled, hvfn_shtdwn_on_fire_alarm, 1), AOK);
        ASSERT_EQ(Db_putval(r.phase_enabled, hvac_shtdwn_phloss_enabl, 1), AOK);
        ASSERT_EQ(Db_putval(r.fire_on, digi_current_value, BPINDEX, fire), AOK);
        ASSERT_EQ(Db_putval(r.phase_on, digi_current_value, BPINDEX, phase), AOK);
        At(1, 1, 4);
        Reset_line_value();
        Get_HVAC_name_and_status();
        EXPECT_EQ(std::string(line_value.text).substr(12, 20), r.words) << line_value.text;
    }
}

// Networked units: a Distech unit's mode in its description's words (a value outside the list
// "erx", a mode without list its number) and its inside temperature from the parameter the
// description names; a Munters unit's alarm summary and its space temperature (parameter 12
// when value 60 selects it); a unit without description "Invalid file".
TEST_F(NodeGets, NetworkedAirHandlerInWords)
{
    Clear_device_slots();
    EXPECT_EQ(Db_putval(BP_ALLOCATE, hvgn_addr, 1), AOK);
    for (auto& hook : db_change_hook_override) hook = Accept;
    const int bp = int(Db_getval(hvgn_addr, 1));
    ASSERT_GT(bp, 0);
    ASSERT_EQ(Db_puts("Deli", hvac_unit_name, 1), AOK);
    ASSERT_EQ(Db_putval(7, hvac_cntl_mthd, 1), AOK);
    auto shown = [this] {
        At(1, 1, 4);
        Reset_line_value();
        Get_HVAC_name_and_status();
        return std::string(line_value.text);
    };
    // No description yet.
    EXPECT_EQ(shown().substr(12, 20), "Invalid file        ");
    EXPECT_EQ(shown().substr(33, 5), "  0.0");

    device_slot& s = device_slots[0];
    s.loaded = 1;
    std::strcpy(s.device_id, "DT000016_003x");
    s.family.hvac.index[0] = 5;  // inside temperature
    s.family.hvac.index[3] = 2;  // mode
    s.par_list[1] = 1;
    dyn_list_rec& l = s.dyn_list[0];
    l.count = 3;
    const char* modes[] = {"Occupied", "Unoccupied", "Standby"};
    for (int k = 0; k < 3; ++k) {
        l.value[k] = k;
        std::strcpy(l.text[k], modes[k]);
    }
    ASSERT_EQ(Db_putval(1, octl_generic_file_idx, BPINDEX, bp), AOK);
    ASSERT_EQ(Db_putval(1, octl_generic_value, bp, 2), AOK);
    ASSERT_EQ(Db_putval(723, octl_generic_value, bp, 5), AOK);
    EXPECT_EQ(shown().substr(12, 20), "Unoccupied          ");
    EXPECT_EQ(shown().substr(33, 5), " 72.3");
    ASSERT_EQ(Db_putval(9, octl_generic_value, bp, 2), AOK);
    EXPECT_EQ(shown().substr(12, 20), "erx                 ");
    s.par_list[1] = 0;
    EXPECT_EQ(shown().substr(12, 20), "9                   ");
    // A description that names no inside temperature has no value.
    s.family.hvac.index[0] = 0;
    EXPECT_EQ(shown().substr(shown().size() - 3), "n/a") << shown();

    std::strcpy(s.device_id, "VKE274_010x");
    s.family.hvac.index[0] = 5;
    EXPECT_EQ(shown().substr(12, 20), "System Satisfied    ");
    EXPECT_EQ(shown().substr(33, 5), " 72.3");
    ASSERT_EQ(Db_putval(1, octl_generic_value, bp, 33), AOK);
    EXPECT_EQ(shown().substr(12, 20), "General Alarm       ");
    ASSERT_EQ(Db_putval(1, octl_generic_value, bp, 60), AOK);
    ASSERT_EQ(Db_putval(655, octl_generic_value, bp, 12), AOK);
    EXPECT_EQ(shown().substr(33, 5), " 65.5");
    Clear_device_slots();
}

TEST_F(NodeGets, QuenlarUnitWithoutTemperatureShowsNa)
{
    EXPECT_EQ(Db_putval(BP_ALLOCATE, hvac_ct_addr, 1), AOK);
    for (auto& hook : db_change_hook_override) hook = Accept;
    ASSERT_EQ(Db_puts("Roof 1", hvac_unit_name, 1), AOK);
    ASSERT_EQ(Db_putval(4, hvac_cntl_mthd, 1), AOK);
    At(1, 1, 4);
    Reset_line_value();
    Get_HVAC_name_and_status();
    const std::string line = line_value.text;
    EXPECT_EQ(line.substr(0, 12), "Roof 1      ");
    EXPECT_EQ(line.substr(line.size() - 3), "n/a") << line;
}

// Device labels by kind code, "----" outside '1' to 'K'; the name or the address; the registered
// mark; a UWJ board's sub-address as its dial setting.
TEST_F(NodeGets, DuplicateAddressLines)
{
    dup_count = 3;
    dup_entries[0] = {2, 17, 0, uint8_t('1'), 1, "Dairy"};
    dup_entries[1] = {3, 9, 0, uint8_t('0'), 0, ""};
    dup_entries[2] = {4, 5, 0, uint8_t('H'), 0, ""};
    struct row {
        uint16_t o;
        const char* label;
        const char* name;
        char mark;
    } rows[] = {{1, "521 ", "Dairy   ", '*'}, {2, "----", "  9", ' '}, {3, "UWJG", "  5", ' '}};
    for (const row& r : rows) {
        const std::string line = Text(Get_duplicate_data, r.o);
        ASSERT_EQ(line.size(), 40u) << r.o;
        EXPECT_EQ(line.substr(0, 4), r.label) << r.o;
        EXPECT_EQ(line.substr(5, std::strlen(r.name)), r.name) << r.o;
        EXPECT_EQ(line[34], r.mark) << r.o;
    }
    const std::string uwjg = Text(Get_duplicate_data, 3);
    EXPECT_EQ(uwjg.substr(15, 3), "104") << "the sub-address of a UWJ board as its dial setting";
    EXPECT_EQ(uwjg.substr(20, 8), "-- -- --") << "never seen";
    EXPECT_EQ(Text(Get_duplicate_data, 4), "") << "past the entries";
    // The last kind code 'K' has its label; the code after it has none.
    dup_count = 2;
    dup_entries[0] = {5, 7, 0, uint8_t('K'), 0, ""};
    dup_entries[1] = {6, 8, 0, uint8_t('L'), 0, ""};
    EXPECT_EQ(Text(Get_duplicate_data, 1).substr(0, 4), "DIST");
    EXPECT_EQ(Text(Get_duplicate_data, 2).substr(0, 4), "----");
    dup_count = 0;
}

// When a duplicate address was seen follows the date-order and clock settings: the time of day
// (format 10) within a day, the date (format 81) when older. Entry 1 was seen just now, entry 2
// two days ago; day-first order and the 24-hour clock, then month-first and the 12-hour clock.
TEST_F(NodeGets, DuplicateAddressTimesFollowTheDateAndClockSettings)
{
    // Two I/O modules (kind 'C'), whose last message times the module table keeps.
    const int32_t now = 1000000;  // running seconds
    ASSERT_EQ(Db_putval(now, syst_current_on_sec), AOK);
    dup_count = 2;
    dup_entries[0] = {2, 17, 0, uint8_t('C'), 0, ""};
    dup_entries[1] = {3, 9, 0, uint8_t('C'), 0, ""};
    ASSERT_EQ(Db_putval(now, dbsy_last_msg_time_xjt, 17, 1), AOK);
    ASSERT_EQ(Db_putval(now - 2 * 86400, dbsy_last_msg_time_xjt, 9, 1), AOK);
    date_rec old{};
    Secs_to_date_time(&old, Secs_since_1970() - 2 * 86400);
    char day_first[16], month_first[16];
    std::snprintf(day_first, sizeof day_first, "%02d/%02d/%02d", old.day, old.month, old.year % 100);
    std::snprintf(month_first, sizeof month_first, "%02d/%02d/%02d", old.month, old.day, old.year % 100);
    struct row {
        int32_t order, h24;
        const char* date;
        bool suffix;   // AM or PM after the seconds
    } rows[] = {{2, 1, day_first, false}, {0, 0, month_first, true}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.order);
        ASSERT_EQ(Db_putval(r.order, syst_mmiunits_date), AOK);
        ASSERT_EQ(Db_putval(r.h24, syst_mmiunits_time), AOK);
        const std::string recent = Text(Get_duplicate_data, 1);
        ASSERT_EQ(recent.size(), 40u);
        EXPECT_EQ(recent[22], ':') << recent;
        EXPECT_EQ(recent[25], ':') << recent;
        const std::string suffix = recent.substr(28, 2);
        EXPECT_EQ(suffix == "AM" || suffix == "PM", r.suffix) << recent;
        EXPECT_EQ(Text(Get_duplicate_data, 2).substr(20, 8), r.date);
    }
    dup_count = 0;
}

// Modem Log walked by its page key: a full ring of 1000 events whose newest is element 1000,
// sixteen a page; page 63 ends with the 1000th line, the oldest event (element 1), and the page
// key stops there.
class Modem_log_screen : public ui_test::Ui_task_fixture {};

TEST_F(Modem_log_screen, PageKeyReachesTheOldestEventAndStops)
{
    ASSERT_EQ(Db_putval(1, comi_cursor, MODEM_LOG), AOK);
    ASSERT_EQ(Db_putval(COMM_LOG_SIZE, comi_count, MODEM_LOG), AOK);
    for (int e = 1; e <= COMM_LOG_SIZE; ++e) {
        ASSERT_EQ(Db_putval(9, comi_stat, MODEM_LOG, e), AOK);
        ASSERT_EQ(Db_putval(1700000000, comi_secs, MODEM_LOG, e), AOK);
    }
    ASSERT_EQ(Db_putval(19, comi_stat, MODEM_LOG, 1000), AOK);  // the newest
    ASSERT_EQ(Db_putval(5, comi_stat, MODEM_LOG, 985), AOK);    // line 16
    ASSERT_EQ(Db_putval(6, comi_stat, MODEM_LOG, 984), AOK);    // line 17
    ASSERT_EQ(Db_putval(4, comi_stat, MODEM_LOG, 1), AOK);      // the oldest, line 1000
    Go_to_screen(SCN_07_0122);
    ASSERT_EQ(Run("advance 1\n"), 0);
    EXPECT_NE(Row(4).find("No Modem Found"), std::string::npos) << Row(4);
    EXPECT_NE(Row(19).find("Call Answered"), std::string::npos) << Row(19);
    ASSERT_EQ(Run("key PgDn\nadvance 1\n"), 0);
    EXPECT_NE(Row(4).find("Connected"), std::string::npos) << "page 2 starts at line 17: " << Row(4);
    for (int page = 3; page <= 63; ++page) ASSERT_EQ(Run("key PgDn\nadvance 1\n"), 0);
    EXPECT_EQ(page_num, 63);
    EXPECT_NE(Row(10).find("Hung Up"), std::string::npos) << Row(10);
    EXPECT_NE(Row(11).find("Incoming Call"), std::string::npos) << "line 1000: " << Row(11);
    EXPECT_EQ(Row(12).find_first_not_of(' '), std::string::npos) << "no line 1001: " << Row(12);
    ASSERT_EQ(Run("key PgDn\nadvance 1\n"), 0);
    EXPECT_EQ(page_num, 63) << "the last page";
    EXPECT_NE(Row(11).find("Incoming Call"), std::string::npos) << Row(11);
}

}  // namespace

}  // namespace gets_nodes_test_file
