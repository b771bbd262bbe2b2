// Energy-meter puts: moving the day range of the history view (days, four weeks, weeks,
// months with their year ends, and the limits that change nothing), the counter resets of a
// meter this unit keeps and the reset request to a networked meter, the meter chosen for
// demand limiting, the history clear and the settings warning that names the meter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/screens.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/task.h"
#include "network/nodes/node_requests.h"
#include "network/tests/node_answer.h"
#include "site/energy.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_energy_test_file {

namespace {

using ui_test::Param_field;

constexpr uint16_t RESET_KWH_COUNTER = 5241;
constexpr uint16_t PUT_EMON_SELECTED_FOR_DEMAND = 5248;
constexpr uint16_t PUT_AND_WARN = 5252;
constexpr uint16_t PUT_CT_SETS = 5251;

struct sent_msg {
    uint16_t code, src, dst;
    std::vector<uint8_t> payload;
};
std::vector<sent_msg> sent;

void Capture(task_msg* m)
{
    const uint8_t* p = Msg_payload(m);
    const int len = Msg_len(m) <= TASK_MSG_MAX_PAYLOAD ? Msg_len(m) : 0;
    sent.push_back({Msg_code(m), Msg_src(m), Msg_dst(m), {p, p + len}});
    Release_buffer(m, 0);
}

// The meter reset requests among the messages the I/O task got.
int Resets_sent()
{
    int n = 0;
    for (const sent_msg& m : sent) n += m.code == 849;
    return n;
}

uint32_t Day(int y, int mo, int d) { return uint32_t(kernel_test::Local_seconds_of(y, mo, d, 0, 0, 0) / 86400); }

class EnergyPuts : public ui_test::Ui_task_fixture {
protected:
    static constexpr int METER = 3;
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        sent.clear();
        cur_dim.index[DIM_EM] = METER;
        node_request = {};
        ASSERT_EQ(Db_putval(255, syst_io_network_status), AOK);
        ASSERT_TRUE(Set_task_entry(iohanid, Capture));
    }
    static screen_field Line(uint16_t puf, uint16_t pnum)
    {
        screen_field f = Param_field(5, FT_IN, pnum);
        f.puf = puf;
        return f;
    }
    // A meter of the kind with its node at `node` (slot 2), named.
    static void Meter(int kind, int node, const char* name)
    {
        ASSERT_EQ(Db_putval(kind, emon_is_an_emon, METER), AOK);
        ASSERT_EQ(Db_putval(BP_ALLOCATE, emon_addr, METER), AOK);
        ASSERT_EQ(Db_putval(node, dbsy_octl_em_bdpt_num, emon_addr, METER), AOK);
        ASSERT_EQ(Db_puts(name, octl_name, emon_addr, METER), AOK);
    }
    static int32_t Counter(uint16_t p) { return Db_getval(p, emon_addr, METER); }
    static void Run_member(void (*member)(), int32_t v = 0)
    {
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = v;
        member();
    }
};

TEST_F(EnergyPuts, RangeMoves)
{
    struct row {
        const char* name;
        void (*member)();
        uint32_t first, last;          // the range shown before
        uint32_t want_first, want_last;  // after
    } rows[] = {
        {"week back from day 5 changes nothing", DecEmonWeek, 5, 9, 5, 9},
        {"week back from day 6 changes nothing", DecEmonWeek, 6, 9, 6, 9},
        {"week back from day 7 reaches day 0", DecEmonWeek, 7, 9, 0, 6},
        {"week back", DecEmonWeek, 100, 106, 93, 99},
        {"week on", IncEmonWeek, 100, 106, 107, 113},
        {"week on near the end changes nothing", IncEmonWeek, 65520, 65529, 65520, 65529},
        {"week on to the last day", IncEmonWeek, 65520, 65528, 65529, 65535},
        {"day on is the day after the first day", IncEmonDay, 100, 106, 101, 101},
        {"day on at the last day changes nothing", IncEmonDay, 65535, 65535, 65535, 65535},
        {"day back", DecEmonDay, 100, 106, 99, 99},
        {"day back from day 0 changes nothing", DecEmonDay, 0, 3, 0, 3},
        {"four weeks on", IncEmonDayBig, 100, 106, 128, 128},
        {"four weeks back", DecEmonDayBig, 100, 106, 72, 72},
        {"four weeks back from day 27 changes nothing", DecEmonDayBig, 27, 30, 27, 30},
        {"month back from 15 March", DecEmonMonth, Day(2007, 3, 15), Day(2007, 3, 20), Day(2007, 2, 15),
         Day(2007, 3, 14)},
        {"month back over the century", DecEmonMonth, Day(2000, 1, 15), Day(2000, 1, 15), Day(1999, 12, 15),
         Day(2000, 1, 14)},
        {"month on over the year end", IncEmonMonth, Day(2006, 12, 1), Day(2006, 12, 14), Day(2006, 12, 15),
         Day(2007, 1, 14)},
        {"month back to a day February lacks changes nothing", DecEmonMonth, Day(2007, 3, 30), Day(2007, 3, 31),
         Day(2007, 3, 30), Day(2007, 3, 31)},
    };
    for (const row& r : rows) {
        Energy_history_stats(METER, uint16_t(r.first), uint16_t(r.last));
        Run_member(r.member);
        EXPECT_EQ(Energy_stat_value(8), r.want_first) << r.name;
        EXPECT_EQ(Energy_stat_value(9), r.want_last) << r.name;
    }
}

TEST_F(EnergyPuts, CountersOfAMeterKeptHere)
{
    Meter(EMON_PULSE_METER, 4, "Pulse");
    for (uint16_t p : {octl_emon_acc_kwh_daily, octl_emon_acc_kwh_hourly, octl_emon_acc_kwh, octl_emon_lo_kwh})
        ASSERT_EQ(Db_putval(77, p, emon_addr, METER), AOK);
    ASSERT_EQ(Db_putval(500, emon_total_consumption, METER, 1), AOK);
    Open({Line(RESET_KWH_COUNTER, syst_main_screen)});
    ASSERT_EQ(Run("text 1\nkey Enter\n"), 0);
    for (uint16_t p : {octl_emon_acc_kwh_daily, octl_emon_acc_kwh_hourly, octl_emon_acc_kwh, octl_emon_lo_kwh})
        EXPECT_EQ(Counter(p), 0) << p;
    EXPECT_EQ(Db_getval(emon_total_consumption, METER, 1), 0);
    EXPECT_EQ(Counter(octl_emon_last_acc_kwh_reset), int32_t(Secs_since_1970()));
    EXPECT_TRUE(sent.empty()) << "no request to a meter kept here";

    ASSERT_EQ(Db_putval(9, octl_emon_peak_kw, emon_addr, METER), AOK);
    Run_member(Reset_peakKW_value);
    EXPECT_EQ(Counter(octl_emon_peak_kw), 0);
    EXPECT_EQ(Counter(octl_emon_last_peak_kw_reset), int32_t(Secs_since_1970()));
    EXPECT_EQ(line_value.value, int32_t(Secs_since_1970()));
}

TEST_F(EnergyPuts, NetworkedMeterIsAskedToReset)
{
    Meter(3, 9, "Main");
    struct row {
        void (*member)();
        uint8_t object;
    } rows[] = {{Reset_KWH_counter, 3}, {Reset_peakKW_value, 4}};
    for (const row& r : rows) {
        sent.clear();
        node_request = {};
        Run_member(r.member);
        Run_queued_tasks();
        ASSERT_EQ(sent.size(), 1u) << int(r.object);
        EXPECT_EQ(sent[0].code, 849);
        EXPECT_EQ(sent[0].dst, this_38_addr * 256 + METER);
        ASSERT_FALSE(sent[0].payload.empty());
        EXPECT_EQ(node_request.busy, 1);
        EXPECT_NE(std::string(msg_line.text).find("Wait...writing to Utility Meter"), std::string::npos);
    }
}

// A networked meter keeps the reset time only once the meter takes the reset: the time the
// request went out is stored on its positive answer, at the meter that was asked even when the
// screen has moved to another meter meanwhile. A refusal or no answer within the time-out keeps
// nothing, and the message line says so; a second Enter while the meter has not answered sends
// nothing more.
TEST_F(EnergyPuts, NetworkedMeterResetTimeIsKeptOnlyWhenTheMeterTakesIt)
{
    // A meter that takes a configuration download shows the reset lines on the energy menu.
    Meter(1, 9, "Main");
    ASSERT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);
    constexpr int32_t BEFORE = 123456;
    const struct {
        const char* line;  // the reset line on the energy menu
        uint16_t reset_time;
    } lines[] = {{"select row 13 24", octl_emon_last_acc_kwh_reset}, {"select row 14 24", octl_emon_last_peak_kw_reset}};
    const struct {
        const char* name;
        int answer;  // reply status, or -1: none (time-out), -2: Enter again meanwhile
        bool kept;
        const char* message;
    } ends[] = {
        {"taken", 0x20, true, "Operation Successful"},
        {"refused", 0x22, false, "Operation Failed. Input denied."},
        {"no answer", -1, false, "Operation Failed. Time out."},
        {"keys wait for the answer", -2, false, "Wait...writing to Utility Meter"},
    };
    for (const auto& l : lines) {
        for (const auto& e : ends) {
            const std::string name = std::string(e.name) + " / " + l.line;
            sent.clear();
            node_request = {};
            Set_pending_node(0, 1);  // as on entry to the screen
            cur_dim.index[DIM_EM] = METER;
            ASSERT_EQ(Db_putval(BEFORE, l.reset_time, emon_addr, METER), AOK);
            ASSERT_EQ(Run("show 11-0325\n" + std::string(l.line) + "\n"), 0) << name;
            const int32_t asked_at = int32_t(Secs_since_1970());
            ASSERT_EQ(Run("text 1\nkey Enter\nadvance 2\n"), 0);
            ASSERT_EQ(Resets_sent(), 1) << name << ": " << msg_line.text;
            EXPECT_EQ(Counter(l.reset_time), BEFORE) << name << ": nothing is kept before the answer";
            cur_dim.index[DIM_EM] = 1;  // the screen moved on to another meter
            if (e.answer >= 0) {
                task_msg* m = node_test::Node_answer(uint8_t(e.answer), nullptr, 0);
                ASSERT_NE(m, nullptr);
                ajsend(mmiid, 2, &m);
                ASSERT_EQ(Run("advance 1\n"), 0);
            } else if (e.answer == -1) {
                ASSERT_EQ(Run("advance 40\n"), 0);
            } else {
                cur_dim.index[DIM_EM] = METER;
                ASSERT_EQ(Run("text 1\nkey Enter\n"), 0);
                EXPECT_EQ(Resets_sent(), 1) << name << ": no second reset is sent";
            }
            EXPECT_EQ(std::string(msg_line.text).substr(0, std::strlen(e.message)), e.message)
                << name << ": " << msg_line.text;
            EXPECT_EQ(Counter(l.reset_time), e.kept ? asked_at : BEFORE) << name;
            if (e.answer == -2) {
                // The first reset, taken late, is kept.
                task_msg* m = node_test::Node_answer(0x20, nullptr, 0);
                ASSERT_NE(m, nullptr);
                ajsend(mmiid, 2, &m);
                ASSERT_EQ(Run("advance 1\n"), 0);
                EXPECT_EQ(Counter(l.reset_time), asked_at) << name;
            }
        }
    }
}

// The reset of the second of two networked meters, reached as a user does: the meter picked on
// the site selections, then the reset line of the energy menu. The meter's board point, its
// node (7), its number (2) and the line's row (13 or 14) all differ. The request goes to the
// second meter; a refusal or no answer is reported, keeps the last reset time and writes no
// audit entry; the meter's yes keeps the time the reset was asked. The first meter is never
// touched.
TEST_F(EnergyPuts, SecondMetersResetIsKeptOnlyOnItsYesAndNotAuditedWithoutIt)
{
    constexpr int SECOND = 2;
    ASSERT_EQ(Db_putval(2, emon_num_of_meters), AOK);
    // The second meter's point given up and taken again after meter 5 took the one it held, so
    // that its board point is not its number.
    for (int meter : {SECOND, 5}) ASSERT_EQ(Db_putval(BP_FREE, emon_addr, meter), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, emon_addr, 5), AOK);
    for (const auto& [meter, node, name] : {std::tuple{1, 5, "North"}, std::tuple{SECOND, 7, "South"}}) {
        ASSERT_EQ(Db_putval(1, emon_is_an_emon, meter), AOK);
        ASSERT_EQ(Db_putval(BP_ALLOCATE, emon_addr, meter), AOK);
        ASSERT_EQ(Db_putval(node, dbsy_octl_em_bdpt_num, emon_addr, meter), AOK);
        ASSERT_EQ(Db_puts(name, octl_name, emon_addr, meter), AOK);
    }
    const int32_t point = Db_getval(emon_addr, SECOND);
    ASSERT_TRUE(point != SECOND && point != 7 && point != 13 && point != 14) << point;
    ASSERT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);
    constexpr int32_t BEFORE = 123456, FIRST_METERS = 654321;
    const struct {
        const char* line;
        uint16_t reset_time;
        const char* label;
    } lines[] = {{"select row 13 24", octl_emon_last_acc_kwh_reset, "Reset kWh"},
                 {"select row 14 24", octl_emon_last_peak_kw_reset, "Reset peak kW"}};
    const struct {
        const char* name;
        int answer;  // reply status, or -1: none within the time-out
        bool kept;
        const char* message;
    } ends[] = {
        {"refused", 0x22, false, "Operation Failed. Input denied."},
        {"no answer", -1, false, "Operation Failed. Time out."},
        {"taken", 0x20, true, "Operation Successful"},
    };
    for (const auto& l : lines) {
        for (const auto& e : ends) {
            const std::string name = std::string(e.name) + " / " + l.label;
            sent.clear();
            node_request = {};
            ASSERT_EQ(Db_putval(BEFORE, l.reset_time, emon_addr, SECOND), AOK);
            ASSERT_EQ(Db_putval(FIRST_METERS, l.reset_time, emon_addr, 1), AOK);
            ASSERT_EQ(Run("show 09-0010\nselect \"Meter 2\"\nkey Enter\n"), 0) << name;
            ASSERT_EQ(current_screen_id, SCN_11_0325) << name;
            ASSERT_EQ(Run(std::string(l.line) + "\n"), 0) << name;
            const uint16_t entries = Audit_last_entry();
            const int32_t asked_at = int32_t(Secs_since_1970());
            ASSERT_EQ(Run("text 1\nkey Enter\nadvance 2\n"), 0);
            ASSERT_EQ(Resets_sent(), 1) << name << ": " << msg_line.text;
            EXPECT_EQ(sent[0].dst, this_38_addr * 256 + SECOND) << name;
            EXPECT_EQ(Audit_last_entry(), entries) << name << ": nothing is audited before the answer";
            if (e.answer >= 0) {
                task_msg* m = node_test::Node_answer(uint8_t(e.answer), nullptr, 0);
                ASSERT_NE(m, nullptr);
                ajsend(mmiid, 2, &m);
                ASSERT_EQ(Run("advance 1\n"), 0);
            } else {
                ASSERT_EQ(Run("advance 40\n"), 0);
            }
            EXPECT_EQ(std::string(msg_line.text).substr(0, std::strlen(e.message)), e.message)
                << name << ": " << msg_line.text;
            EXPECT_EQ(Db_getval(l.reset_time, emon_addr, SECOND), e.kept ? asked_at : BEFORE) << name;
            EXPECT_EQ(Db_getval(l.reset_time, emon_addr, 1), FIRST_METERS) << name;
            if (!e.kept) {
                EXPECT_EQ(Audit_last_entry(), entries) << name << ": a reset not taken is not audited";
            }
        }
    }
}

// A user below the energy menu's level is refused at the reset line: no request, the reset time
// stays, and the message line says why.
TEST_F(EnergyPuts, ResetLineRefusedBelowTheScreensLevel)
{
    Meter(1, 9, "Main");
    ASSERT_EQ(Db_putval(123456, octl_emon_last_acc_kwh_reset, emon_addr, METER), AOK);
    ASSERT_EQ(Db_putval(7, syst_auth_level, int(this_uconn)), AOK);
    ASSERT_EQ(Run("show 11-0325\nselect row 13 24\ntext 1\nkey Enter\nadvance 2\n"), 0);
    EXPECT_EQ(Resets_sent(), 0);
    EXPECT_EQ(Counter(octl_emon_last_acc_kwh_reset), 123456);
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_STREQ(msg_line.text, "Access Denied! Improper authorization.");
}

// A reset request that could not go out (the field network is not running) resets nothing: the
// meter's last reset times stay as they were and the message line says why.
TEST_F(EnergyPuts, NetworkedMeterResetNotSentKeepsTheResetTimes)
{
    Meter(3, 9, "Main");
    ASSERT_EQ(Db_putval(0, syst_io_network_status), AOK);
    struct row {
        void (*member)();
        uint16_t reset_time;
    } rows[] = {{Reset_KWH_counter, octl_emon_last_acc_kwh_reset}, {Reset_peakKW_value, octl_emon_last_peak_kw_reset}};
    for (const row& r : rows) {
        sent.clear();
        node_request = {};
        ASSERT_EQ(Db_putval(123456, r.reset_time, emon_addr, METER), AOK);
        Run_member(r.member);
        Run_queued_tasks();
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(Counter(r.reset_time), 123456) << r.reset_time;
        EXPECT_EQ(node_request.busy, 0);
        EXPECT_NE(std::string(msg_line.text).find("not running"), std::string::npos) << msg_line.text;
    }
}

// The same by keys on the energy menu's reset lines: a reset that never went out is not written
// to the audit trail as done.
TEST_F(EnergyPuts, NetworkedMeterResetNotSentIsNotAudited)
{
    Meter(1, 9, "Main");
    ASSERT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);
    ASSERT_EQ(Db_putval(0, syst_io_network_status), AOK);
    const struct {
        const char* line;
        uint16_t reset_time;
    } lines[] = {{"select row 13 24", octl_emon_last_acc_kwh_reset}, {"select row 14 24", octl_emon_last_peak_kw_reset}};
    for (const auto& l : lines) {
        sent.clear();
        node_request = {};
        Set_pending_node(0, 1);
        cur_dim.index[DIM_EM] = METER;
        ASSERT_EQ(Db_putval(123456, l.reset_time, emon_addr, METER), AOK);
        ASSERT_EQ(Run("show 11-0325\n" + std::string(l.line) + "\n"), 0) << l.line;
        const uint16_t entries = Audit_last_entry();
        ASSERT_EQ(Run("text 1\nkey Enter\nadvance 2\n"), 0);
        EXPECT_EQ(Resets_sent(), 0) << l.line;
        EXPECT_EQ(Counter(l.reset_time), 123456) << l.line;
        EXPECT_NE(std::string(msg_line.text).find("not running"), std::string::npos) << msg_line.text;
        EXPECT_EQ(Audit_last_entry(), entries) << l.line << ": a reset not sent is not audited";
    }
}

TEST_F(EnergyPuts, MeterForDemandLimitingIsTheSelectedOne)
{
    struct row {
        int entered, stored;
    } rows[] = {{0, 0}, {1, METER}, {7, METER}};
    for (const row& r : rows) {
        Open({Line(PUT_EMON_SELECTED_FOR_DEMAND, dlim_use_emon)});
        ASSERT_EQ(Run("text " + std::to_string(r.entered) + "\nkey Enter\n"), 0);
        EXPECT_EQ(Db_getval(dlim_use_emon), r.stored) << r.entered;
    }
}

TEST_F(EnergyPuts, SettingsWarningNamesTheMeterUntilAKey)
{
    Meter(3, 9, "Main Meter");
    Open({Line(PUT_AND_WARN, emon_ct_current)});
    ASSERT_EQ(Run("text 5\nkey Enter\n"), 0);
    EXPECT_EQ(Db_getval(emon_ct_current, METER), 5);
    ASSERT_TRUE(draw_messagebox);
    EXPECT_NE(std::string(msg_box.text).find("set in Main Meter, the meter will"), std::string::npos) << msg_box.text;
    ASSERT_EQ(Run("key Down\nadvance 1\n"), 0);
    EXPECT_FALSE(draw_messagebox);
    // The CT sets line stores one less than the entered count.
    Open({Line(PUT_CT_SETS, emon_num_of_ct_sets)});
    ASSERT_EQ(Run("text 3\nkey Enter\n"), 0);
    EXPECT_EQ(Db_getval(emon_num_of_ct_sets, METER), 2);
}

// Whether a pulse or kilowatt meter keeps its energy history is set on its own row of the energy
// menu, for the meter selected (the third of four): the other meters keep theirs, the choice
// shows again when the menu is opened anew, and a networked meter has no such row.
TEST_F(EnergyPuts, EnergyHistoryRowKeepsOrStopsTheSelectedMetersHistory)
{
    ASSERT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);
    ASSERT_EQ(Db_putval(4, emon_num_of_meters), AOK);
    const int kinds[] = {0, 2, 4, 4, 2};  // meters 1 to 4: pulse, kilowatt, kilowatt, pulse
    for (int m = 1; m <= 4; ++m) {
        ASSERT_EQ(Db_putval(kinds[m], emon_is_an_emon, m), AOK);
        ASSERT_EQ(Db_putval(1, emon_hist_enable, m), AOK);
    }
    ASSERT_EQ(Run("show 11-0325\nadvance 1\n"), 0);
    EXPECT_EQ(Row(14).substr(2, 14), "Energy History") << Row(14);
    EXPECT_EQ(Row(14).substr(24, 3), "Yes") << Row(14);
    ASSERT_EQ(Run("select row 14 24\nkey +/-\nkey Up\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(emon_hist_enable, METER), 0);
    for (int m : {1, 2, 4}) EXPECT_EQ(Db_getval(emon_hist_enable, m), 1) << "meter " << m;
    EXPECT_EQ(Row(14).substr(24, 3), "No ") << Row(14);
    ASSERT_EQ(Run("key Home\nadvance 1\nshow 11-0325\nadvance 1\n"), 0);
    EXPECT_EQ(Row(14).substr(24, 3), "No ") << Row(14);

    ASSERT_EQ(Db_putval(1, emon_is_an_emon, METER), AOK);  // a networked meter
    ASSERT_EQ(Run("show 11-0325\nadvance 1\n"), 0);
    EXPECT_EQ(Row(14).find("Energy History"), std::string::npos) << Row(14);
}

TEST_F(EnergyPuts, HistoryClearOnlyWithAnAnswer)
{
    Energy_log(METER, EMON_LOG_TOTAL, 100);
    mmi_cells[0] = mmi_cells[1] = 1;
    Run_member(Do_emon_hist_clear, 0);
    EXPECT_NE(Db_getval(emon_emon_index, METER), 255) << "0 keeps the history";
    Run_member(Do_emon_hist_clear, 1);
    EXPECT_EQ(Db_getval(emon_emon_index, METER), 255);
    EXPECT_EQ(mmi_cells[0], 0);
    EXPECT_EQ(mmi_cells[1], 0);
}

}  // namespace

}  // namespace puts_energy_test_file
