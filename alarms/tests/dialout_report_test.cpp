// The alarm report of a call: whole eight-line blocks for system alarms, a configured sensor
// alarm, a compressor module's alarm and a case controller's status alarm, laid out by hand
// from the report's columns (texts centred on column 40, the address at column 68, the
// acknowledgement at column 54, lines cut at 80), with the phrases and the alarm texts the
// report quotes; then the selection of the next alarm and the bookkeeping after each block.
#include "alarms/dialout_report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Database/image.h"
#include "Database/pdef.h"
#include "Database/point_tables.h"
#include "Database/transfer.h"
#include "alarms/alarm_detail.h"
#include "alarms/alarm_ring.h"
#include "alarms/alarm_texts.h"
#include "alarms/alarm_types.h"
#include "alarms/notification.h"
#include "alarms/tests/alarm_task_fixture.h"
#include "alarms/tests/wired_point.h"
#include "kernel/calendar.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace dialout_report_test_file {

namespace {

using alarm_task_test::Task_fixture;
using alarm_test::Wire;

// Places each text at its column on a line of blanks; pad_to fills the line with blanks up to
// that column, and the line is cut at 80.
std::string At(const std::vector<std::pair<int, std::string>>& parts, size_t pad_to = 0)
{
    std::string line;
    for (const auto& [column, text] : parts) {
        if (line.size() < size_t(column)) line.resize(size_t(column), ' ');
        line.replace(size_t(column), std::string::npos, text);
    }
    if (line.size() < pad_to) line.resize(pad_to, ' ');
    return line.substr(0, 80);
}

int Centred(const std::string& s) { return 40 - int(s.size()) / 2; }

using Text_fn = std::function<char*(char*)>;
std::string T(const Text_fn& f)
{
    char out[ALARM_TEXT_SIZE] = {};
    return f(out);
}

class Dialout_report : public Task_fixture {
protected:
    void SetUp() override
    {
        Task_fixture::SetUp();
        this_unit_addr = this_38_addr = 1;
        Reset_alarm_notification();  // destination 0 is served
        Db_puts("Service", comm_phone_name, 1);
        Db_puts("5550100", comm_phone_number, 1);
        Db_puts("Store 12", syst_store_name);
        Db_puts("Back room", syst_qrc38_name);
        for (uint16_t t : {acfg_route_syst, acfg_route_rack, acfg_route_case, acfg_route_hvac,
                           acfg_route_misc})
            Db_putval(1, t, 1);
    }

    void TearDown() override
    {
        Report_next_line(nullptr, 0);
        Task_fixture::TearDown();
    }

    static std::vector<std::string> Block()
    {
        std::vector<std::string> lines;
        char text[REPORT_TEXT_SIZE];
        for (int i = 0; i < REPORT_BLOCK_LINES; ++i) {
            if (!Report_next_line(text, 1)) break;
            lines.emplace_back(text);
        }
        return lines;
    }

    // The lines every block shares (the clock, the detail text and the version come from the
    // unit), with the heading, the alarm line (80 columns) and the set-point text written out
    // by hand; the acknowledgement starts at column 54.
    static std::vector<std::string> Expected(int slot, const std::string& heading, const std::string& alarm_line,
                                             const std::string& setpoint, const std::string& ack = "No")
    {
        const std::string date = T([](char* o) { return Alarm_date_text(o, 0, 0); });
        const std::string time = T([](char* o) { return Alarm_time_text(o, 0, 0); });
        const uint32_t tripped = uint32_t(Db_getval(alog_secs_tripped, slot + 1));
        const std::string tdate = T([&](char* o) { return Alarm_date_text(o, tripped, 0); });
        const std::string ttime = T([&](char* o) { return Alarm_time_text(o, tripped, 0); });
        const std::string detail = T([&](char* o) { return Alarm_detail_text(o, slot, 1, 0); });
        version_info v{};
        Db_version_info(&v, XFER_SOFTWARE_VERSION, -1);
        const std::string left = "QRC 38 Address #1";
        const std::string middle = "Called: Service";
        const std::string right = std::string("Version ") + v.text;
        return {
            "\r\n" + date + std::string(19, ' ') + "Win 38" + std::string(20, ' ') + time + "\r\n",
            At({{0, "Store 12"}, {71, "Back room"}}) + "\r\n",
            At({{0, left}, {Centred(middle), middle}, {80 - int(right.size()), right}}) +
                "\r\n\r\n",
            heading + "\r\n",
            alarm_line + "\r\n\r\n",
            At({{0, "Alarm Time: " + tdate + " " + ttime + " " + detail}}) + "\r\n",
            At({{0, setpoint}, {54, "Acknowledged: " + ack}}) + "\r\n",
            std::string(80, '-') + "\r\n",
        };
    }

    static void Status_alarm(int slot, int type, int a1 = 0, int a2 = 0)
    {
        Put_ring_entry(slot, type, Status_alarm_ring_class(type), 1, 0, a1, a2);
        Alarm_setting_put(type, uint8_t(a1), uint8_t(a2), 0, ALARM_ACTION_NORMAL);
    }
};

// The alarm line of system alarms: the type's name, "Source: QR7-MV430 Unit" (22 characters,
// from column 29) or "Source: QR7-CM Module" (21, from column 30), and the address from
// column 68: this unit's own ("%2d"), the modem's unit (the first index), the link partner
// (the first index less 1), or the I/O module's node and module ("%2d-%1d..").
TEST_F(Dialout_report, SystemAlarmsNameTheUnit)
{
    const struct {
        int type, a1, a2;
        std::string line;
    } cases[] = {
        {176, 0, 0, "Database Cleared" + std::string(13, ' ') + "Source: QR7-MV430 Unit" + std::string(17, ' ') + "Addr:  1    "},
        {67, 3, 0, "Modem Fail" + std::string(19, ' ') + "Source: QR7-MV430 Unit" + std::string(17, ' ') + "Addr:  3    "},
        {66, 4, 0, "Host Comm Error" + std::string(14, ' ') + "Source: QR7-MV430 Unit" + std::string(17, ' ') + "Addr:  3    "},
        {166, 2, 1, "CM Comm Error" + std::string(17, ' ') + "Source: QR7-CM Module" + std::string(17, ' ') + "Addr:  2-1.."},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.line.size(), 80u) << "type " << c.type;
        Clear_alarm_log(1);
        Status_alarm(0, c.type, c.a1, c.a2);
        EXPECT_EQ(Block(), Expected(0, "System Alarms", c.line, "Alarm if error")) << "type " << c.type;
        EXPECT_EQ(Db_getval(alog_dial_status, 1, 1), 1) << "type " << c.type;
    }
}

// The block of the database-cleared alarm (a status type of the system class) written out line
// by line from the report's layout; only the clock and the version come from the unit.
TEST_F(Dialout_report, ADatabaseClearedBlockAsWrittenByHand)
{
    Status_alarm(0, 176);
    const std::string date = T([](char* o) { return Alarm_date_text(o, 0, 0); });
    const std::string time = T([](char* o) { return Alarm_time_text(o, 0, 0); });
    const uint32_t tripped = uint32_t(Db_getval(alog_secs_tripped, 1));
    const std::string tdate = T([&](char* o) { return Alarm_date_text(o, tripped, 0); });
    const std::string ttime = T([&](char* o) { return Alarm_time_text(o, tripped, 0); });
    const std::string detail = T([&](char* o) { return Alarm_detail_text(o, 0, 1, 0); });
    version_info v{};
    Db_version_info(&v, XFER_SOFTWARE_VERSION, -1);
    const std::string version = std::string("Version ") + v.text;
    const std::vector<std::string> expected = {
        // date, 19 blanks, the title, 20 blanks, time
        "\r\n" + date + "                   Win 38                    " + time + "\r\n",
        // the store at the left, the unit's name ending at column 80
        "Store 12" + std::string(63, ' ') + "Back room\r\n",
        // "Called: Service" (15 characters) from column 33, the version ending at column 80
        "QRC 38 Address #1" + std::string(16, ' ') + "Called: Service" +
            std::string(80 - 48 - version.size(), ' ') + version + "\r\n\r\n",
        "System Alarms\r\n",
        // the type's name, "Source: QR7-MV430 Unit" (22) from column 29, the address from 68
        "Database Cleared" + std::string(13, ' ') + "Source: QR7-MV430 Unit" + std::string(17, ' ') +
            "Addr:  1" + std::string(4, ' ') + "\r\n\r\n",
        "Alarm Time: " + tdate + " " + ttime + " " + detail + "\r\n",
        // the status type's condition, the acknowledgement from column 54
        "Alarm if error" + std::string(40, ' ') + "Acknowledged: No\r\n",
        std::string(80, '-') + "\r\n",
    };
    EXPECT_EQ(Block(), expected);
}

// A high case temperature on sensor 5 (board 7, channel 2: number 407), a temperature sensor,
// configured to alarm above 40.0 for 15 minutes, acknowledged by level 3 account 18.
TEST_F(Dialout_report, AConfiguredSensorAlarmNamesItsPointAndBoardAddress)
{
    const int k = 4;  // configuration entry
    Db_putval(ALARM_ACTION_NORMAL, acfg_enable, k + 1);
    Db_putval(38, acfg_lookup, k + 1);
    Db_putval(5, acfg_bpindex, k + 1);
    Db_putval(2, acfg_node_type, k + 1);
    Db_putval(1, acfg_rack, k + 1);
    Db_putval(2, acfg_arg1, k + 1);
    Db_putval(40, acfg_setpoint, k + 1);
    Db_putval(1, acfg_time_unit, k + 1);
    Db_putval(15, acfg_time_count, k + 1);
    Db_puts("A", refr_racks_id, 1);
    Db_puts("Low temp", rfsg_name, 2);
    Wire(dbsy_anlg_si_bdpt_num, 5, 407);
    Db_putval(1, anlg_value_type, BPINDEX, 5);
    Db_puts("Case 1 air", anlg_name, BPINDEX, 5);
    Put_ring_entry(0, 38, 9, 1, 0x0312, 1, 2, 1, k);
    // "Sensor: Case 1 air" (18 characters) from column 31; the acknowledgement is cut at 80
    const std::string line =
        "Hi Case Temp" + std::string(19, ' ') + "Sensor: Case 1 air" + std::string(19, ' ') + "Bd-Pt:07-2  ";
    ASSERT_EQ(line.size(), 80u);
    EXPECT_EQ(Block(), Expected(0, "Rack A Low temp", line, "Alarm if above 40.0\xB0" "F for 15 minutes",
                                "Level 3 Acco"));
}

// A compressor module's dirty filter (node 7, "Comp 1") and a case controller's case sensor
// failure (node 9, "Case 3"): the failed sensor's name, the node's name after the kind's label,
// its node address.
TEST_F(Dialout_report, NetworkDeviceAlarmsNameTheNodeAndItsNetworkAddress)
{
    Wire(dbsy_octl_cm_bdpt_num, 7, 7);
    Db_puts("Comp 1", octl_name, BPINDEX, 7);
    Wire(dbsy_octl_52_bdpt_num, 9, 9);
    Db_puts("Case 3", octl_name, BPINDEX, 9);
    // node 9 is the case controller of suction group 1, circuit 2, whose case sensor has the
    // user's name "Cabinet"
    ASSERT_EQ(Db_putval(rf52_addr, boot_octl_pnum, BPINDEX, 9), AOK);
    ASSERT_EQ(Db_putval(1, boot_octl_dim1, BPINDEX, 9), AOK);
    ASSERT_EQ(Db_putval(2, boot_octl_dim2, BPINDEX, 9), AOK);
    ASSERT_EQ(Db_putval(2, rf52_sensor_name_type, 1, 2), AOK);
    ASSERT_EQ(Db_puts("Cabinet", rf52_ud_case_name, 1, 2), AOK);

    Status_alarm(0, 118, 7);
    // "Bitzer: Comp 1" (14 characters) from column 33
    const std::string module =
        "Dirty Filter" + std::string(21, ' ') + "Bitzer: Comp 1" + std::string(21, ' ') + "Addr:  7    ";
    ASSERT_EQ(module.size(), 80u);
    EXPECT_EQ(Block(), Expected(0, "***", module, "Alarm if error"));

    Clear_alarm_log(1);
    Status_alarm(0, 3, 9);
    // the failed sensor by its name, "Cabinet Fail"; "Case: Case 3" (12 characters) from column 34
    const std::string case_alarm =
        "Cabinet Fail" + std::string(22, ' ') + "Case: Case 3" + std::string(22, ' ') + "Addr:  9    ";
    ASSERT_EQ(case_alarm.size(), 80u);
    EXPECT_EQ(Block(), Expected(0, "***", case_alarm, "Alarm if error"));
}

// The heading line (line 4) of configured alarms by their class: the leak detectors' class 23
// is headed as a system alarm, the miscellaneous points' class 13 as a point alarm; a rooftop
// unit's alarm (class 15, its types indexed by air handler) names the unit of its configuration
// entry, "HVAC: " and the unit's name, never the unit its node number would give.
TEST_F(Dialout_report, HeadingOfConfiguredAlarmsByTheirClass)
{
    Db_puts("RTU West", hvac_unit_name, 1);
    Db_puts("RTU East", hvac_unit_name, 2);
    Db_puts("RTU North", hvac_unit_name, 3);
    const struct {
        int type, cls, unit, node;
        const char* heading;
    } cases[] = {
        {180, 23, 0, 1, "System Alarms"},
        {73, 13, 0, 1, "Point Alarms"},
        {94, 15, 2, 3, "HVAC: RTU East"},
    };
    for (const auto& c : cases) {
        Clear_alarm_log(1);
        const int k = 6;
        Db_putval(ALARM_ACTION_NORMAL, acfg_enable, k + 1);
        Db_putval(c.type, acfg_lookup, k + 1);
        Db_putval(c.unit, acfg_arg1, k + 1);
        Put_ring_entry(0, c.type, c.cls, 1, 0, c.node, 2, 0, k);
        const std::vector<std::string> lines = Block();
        ASSERT_EQ(lines.size(), 8u) << "type " << c.type;
        EXPECT_EQ(lines[3], std::string(c.heading) + "\r\n") << "type " << c.type;
    }
}

TEST_F(Dialout_report, TwoPendingAlarmsGiveTwoBlocksNewestFirstThenNothing)
{
    Status_alarm(0, 176);
    Status_alarm(1, 68);
    const std::vector<std::string> first = Block();
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first[4].substr(0, 17), "I/O Network Fail ") << "the newer alarm, type 68";
    EXPECT_EQ(Db_getval(alog_dial_status, 2, 1), 1);
    EXPECT_GT(Db_getval(alog_secs_dialed, 2, 1), 0);
    EXPECT_EQ(Db_getval(alog_dial_status, 1, 1), 0) << "the older one waits for the next block";
    EXPECT_EQ(Block().size(), 8u);
    EXPECT_EQ(Db_getval(alog_dial_status, 1, 1), 1);

    bDoCritical = 1;
    char text[REPORT_TEXT_SIZE] = "x";
    EXPECT_EQ(Report_next_line(text, 1), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(bDoCritical, 0) << "nothing more: the critical request is done";
}

TEST_F(Dialout_report, AClearedAlarmIsMarkedAsAReportedClearing)
{
    Status_alarm(0, 176);
    Db_putval(0, alog_status, 1);
    Db_putval(1, alog_dial_flags, 1, 1);
    EXPECT_EQ(Block().size(), 8u);
    EXPECT_EQ(Db_getval(alog_dial_status, 1, 1), 1);
    EXPECT_EQ(Db_getval(alog_dial_status_c, 1, 1), 1);
    EXPECT_GT(Db_getval(alog_secs_dialed_c, 1, 1), 0);
    EXPECT_EQ(Db_getval(alog_dial_flags, 1, 1), 0);
}

TEST_F(Dialout_report, ADestinationWithoutANameShowsItsNumber)
{
    Db_puts("", comm_phone_name, 1);
    Status_alarm(0, 176);
    const std::vector<std::string> lines = Block();
    ASSERT_EQ(lines.size(), 8u);
    const std::string middle = "Called: 5550100";
    EXPECT_EQ(lines[2].substr(size_t(Centred(middle)), middle.size()), middle);
}

TEST_F(Dialout_report, ResetForgetsTheCurrentAlarm)
{
    Status_alarm(0, 176);
    char text[REPORT_TEXT_SIZE];
    ASSERT_EQ(Report_next_line(text, 1), 1);
    ASSERT_EQ(Report_next_line(text, 1), 1);
    EXPECT_EQ(Dialout_report_state().line, 2);
    EXPECT_EQ(Dialout_report_state().slot, 0);
    EXPECT_EQ(Report_next_line(text, 0), 0);
    EXPECT_EQ(Dialout_report_state().line, 0);
    EXPECT_EQ(Dialout_report_state().slot, -1);
    EXPECT_EQ(Db_getval(alog_dial_status, 1, 1), 0) << "a block cut short is reported again";
    EXPECT_EQ(Block().size(), 8u);
}

}  // namespace

}  // namespace dialout_report_test_file
