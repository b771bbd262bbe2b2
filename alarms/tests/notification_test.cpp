// Alarm notification and dial-out in virtual time: the rotation over the eight destinations,
// readiness by number, route, dial delay and schedules, what is reported and what is given up,
// the critical re-dial, reports of clearings, the modem's answers and the printer's output.
// The modem is the desktop modem task (a loopback that logs each line) unless a case makes it
// answer a call with a result letter; the printer is a recorder that answers like a serial
// printer when asked to, and stays silent like the desktop serial task otherwise.
#include "alarms/notification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alarms/alarm_report.h"
#include "alarms/alarm_ring.h"
#include "alarms/point_alarm.h"
#include "alarms/dialout_report.h"
#include "alarms/tests/alarm_task_fixture.h"
#include "kernel/router.h"
#include "kernel/smon.h"
#include "network/link_entries.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace notification_test_file {

namespace {

using alarm_task_test::Task_fixture;

// One message as it reached the modem or printer. The task number is given by the recording stub;
// the other fields are read from the message. dst is kept raw, unit x 256 + task, so 4 x 256 + 212
// is the modem task of unit 4. The payload is a copy, because the buffer is released or sent on
// right after recording.
struct output {
    int task;
    uint16_t code;
    uint16_t dst;
    uint8_t option;
    std::vector<uint8_t> payload;
};
// Global, so it outlives a test and a pass of a case table: SetUp and Begin_case empty it, and
// without that the counts of calls and lines would add up.
std::vector<output> outputs;
// 0: the desktop modem task answers; else the result letter that answers a call.
int modem_letter = 0;
bool printer_answers = false;

// Must run before the message is answered, released or handed to the desktop task, since Answer
// overwrites the code, the destination and the result byte in place.
void Record_output(int task, task_msg* m)
{
    outputs.push_back({task, Msg_code(m), Msg_dst(m), Msg_rc(m),
                       std::vector<uint8_t>(Msg_payload(m), Msg_payload(m) + Msg_len(m))});
}

// Turns the received buffer round and sends it back, so the stub neither allocates nor releases
// one. The payload and its length stay those of the request; only the addresses, the code and the
// result byte change.
void Answer(task_msg* m, uint16_t code, uint8_t letter)
{
    // Kept aside because the next line overwrites the source, which is needed as the new
    // destination.
    const uint16_t src = Msg_src(m);
    Msg_set_src(m, Msg_dst(m));
    Msg_set_dst(m, src);
    Msg_set_code(m, code);
    Msg_set_rc(m, letter);
    Route_message(m);
}

void Modem(task_msg* m)
{
    Record_output(212, m);
    // Only the call itself gets the chosen letter. Lines and hang-ups still go to the desktop
    // task, which takes over the buffer.
    if (modem_letter == 0 || Msg_code(m) != MODEM_CALL_CODE) {
        MODM_task(m);
        return;
    }
    // Chooses the code under which the letter returns. 'B' (0x42) is at or above 'A' and answers
    // as a call; '4' (0x34) is below it and, like 'P', answers as a report line. These answers are
    // not recorded, so Outputs(REPORT_LINE_CODE) holds only what the alarm task sent.
    const bool call_answer = modem_letter == 0x40 || (modem_letter >= 'A' && modem_letter != 'P');
    Answer(m, call_answer ? MODEM_CALL_CODE : REPORT_LINE_CODE, uint8_t(modem_letter));
}

void Printer(task_msg* m)
{
    Record_output(210, m);
    // The silent printer still has to give the buffer back; the sender sees no answer and can only
    // end by its own time limit.
    if (!printer_answers) {
        Release_buffer(m, 210);
        return;
    }
    // A start request is answered with 'R' and whatever else arrives with 'S', both under the code
    // of the request.
    Answer(m, Msg_code(m), Msg_code(m) == PRINTER_START_CODE ? 'R' : 'S');
}

constexpr int NOON = 12 * 60;
constexpr int MONDAY = 0x01;

// Replaces the modem and printer tasks by the recording stubs and gives the tests a known clock:
// Monday, noon. Destinations are 0-based in the tests and in the alarm functions, while database
// elements start at 1, hence the many d + 1 and slot + 1.
class Notification : public Task_fixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first so that the task entries and settings below are put over its
        // own.
        Task_fixture::SetUp();
        outputs.clear();
        modem_letter = 0;
        printer_answers = false;
        Set_task_entry(modemid, Modem);
        Set_task_entry(pchanid, Printer);
        Db_putval(1, ethe_rs485_or_eth485);
        Db_putval(MONDAY, syst_current_bit_day);
        Db_putval(NOON, syst_current_day_min);
        // The modem and the printer are on this unit; destinations 5..7 call through unit 4.
        Db_putval(0, comm_modem_unit_addr);
        Db_putval(4, comm_netmo_unit_addr);
        Db_putval(0, acfg_printer_addr);
    }

    // Destination d with a number, routes for system, case and misc alarms and schedule 1 of
    // every weekday from start to stop (hours x 256 + minutes).
    static void Make_destination(int d, int start = 0, int stop = 23 * 256 + 59)
    {
        // The tests depend on the number only being non-empty; clearing it again makes a dialling
        // destination not ready.
        Db_puts("5550100", comm_phone_number, d + 1);
        for (uint16_t table : {acfg_route_syst, acfg_route_case, acfg_route_misc})
            Db_putval(1, table, d + 1);
        Db_putval(1, comm_phone_sched_type, d + 1, 1);
        // Start and stop are packed while the clock counts minutes: 08:30 is stored as 8 x 256 +
        // 30 = 2078 but compares as minute 510. The stop minute itself is outside the schedule, so
        // the default stop of 23:59 covers up to 23:58.
        Db_putval(start, comm_phone_sched_start, d + 1, 1);
        Db_putval(stop, comm_phone_sched_stop, d + 1, 1);
        // Seven bits, one for each weekday; MONDAY is bit 0.
        Db_putval(0x7F, comm_phone_sched_days, d + 1, 1);
    }

    // Starts a case of a table afresh: an empty log, an idle alarm task and destination d made
    // with its dial delay idle.
    static void Begin_case(int d)
    {
        // Only the log, the recorded outputs, the alarm task and destination d are renewed. Other
        // settings, such as dial delay setpoints, alarm actions and modem_letter, carry over from
        // the previous case, so each table must write the ones it depends on.
        Clear_alarm_log(1);
        outputs.clear();
        Alrm_install();
        Make_destination(d);
        // 0xFFFF means no delay is running. The call of the previous case leaves a delay counting,
        // which would hold back the call of the next one.
        Db_putval(0xFFFF, comm_phone_dial_delay, d + 1);
    }

    // Raises system alarm `type` (a status type without indexes) with the given action.
    static void Raise(int type, uint16_t action = ALARM_ACTION_NORMAL)
    {
        // The action is stored before the event is sent, so it is in place when the alarm task
        // handles the event.
        Alarm_setting_put(type, 0, 0, 0, action);
        Send_alarm_event(type, 0, 0, 0, 1);
        // Lets the alarm task take the event and log it before the test reads the ring. Each Raise
        // therefore adds 0.1 s to the times in a test.
        Advance_s(0.1);
    }

    // Gives the lowest 0-based slot holding the type, or -1. Callers add 1 for the database, so a
    // missing alarm would turn into element 0, which is no ring entry: use it only once the alarm
    // is logged.
    static int Slot_of(int type)
    {
        for (int s = 0; s < Db_getval(alog_count); ++s)
            if (Db_getval(alog_lookup, s + 1) == type) return s;
        return -1;
    }

    // 1 means finished for the destination, whether sent or given up; 0 means still pending.
    // alog_secs_dialed tells the two kinds of finished apart, since it stays 0 without a call.
    static int Reported(int type, int d) { return Db_getval(alog_dial_status, Slot_of(type) + 1, d + 1); }

    static std::vector<output> Outputs(uint16_t code)
    {
        std::vector<output> out;
        for (const output& o : outputs)
            if (o.code == code) out.push_back(o);
        return out;
    }

    // Reads up to the first zero byte, so the payload must carry its terminator.
    static std::string Line(const output& o)
    {
        return std::string(reinterpret_cast<const char*>(o.payload.data()));
    }

    // The newest event of the alarm information ring.
    static int Last_event()
    {
        // The cursor names the element to be written next, so the newest event lies just before
        // it: cursor 2 gives element 1, and cursor 1 wraps to the last element.
        const int cursor = Db_getval(almi_cursor);
        return Db_getval(almi_stat, cursor == 1 ? ALMI_RING_SIZE : cursor - 1);
    }
};

TEST_F(Notification, OneCallReportsEveryPendingAlarmBlockAfterBlock)
{
    Make_destination(0);
    Start_alarm_task();
    Raise(176);
    Raise(68);
    Raise(MODEM_FAILURE_ALARM);  // an earlier failure, cleared by the first line sent
    Advance_s(30);

    const std::vector<output> calls = Outputs(MODEM_CALL_CODE);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].dst, 212) << "destinations 0..4 call through the modem unit";
    EXPECT_EQ(calls[0].option, 0);
    EXPECT_EQ(calls[0].payload, std::vector<uint8_t>{1}) << "destination + 1";

    const std::vector<output> lines = Outputs(REPORT_LINE_CODE);
    ASSERT_EQ(lines.size(), 3u * REPORT_BLOCK_LINES) << "three alarms, eight lines each";
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string text = Line(lines[i]);
        EXPECT_EQ(lines[i].payload.size(), text.size() + 1) << "the terminator travels too";
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "line " << i;
        // The eighth line of each block, indexes 7, 15 and 23 here, is the rule that closes it.
        if (i % REPORT_BLOCK_LINES == 7) {
            EXPECT_EQ(text, std::string(80, '-') + "\r\n");
        }
    }
    EXPECT_EQ(Log_count(std::string(80, '-')), 3) << "the desktop modem logs each line";

    const std::vector<output> hangups = Outputs(MODEM_HANGUP_CODE);
    ASSERT_EQ(hangups.size(), 1u) << "the call ends five seconds after the last line";
    EXPECT_EQ(hangups[0].option, 2);
    EXPECT_EQ(hangups[0].dst, 212);

    for (int type : {176, 68, MODEM_FAILURE_ALARM}) {
        EXPECT_EQ(Reported(type, 0), 1) << type;
        EXPECT_GT(Db_getval(alog_secs_dialed, Slot_of(type) + 1, 1), 0) << type;
        for (int d = 1; d < ALARM_DESTINATION_COUNT; ++d) {
            EXPECT_EQ(Reported(type, d), 1) << "destination " << d << " is not ready: done";
            EXPECT_EQ(Db_getval(alog_secs_dialed, Slot_of(type) + 1, d + 1), 0);
        }
    }
    EXPECT_EQ(Db_getval(alms_modem_fail_stat), ALARM_STATUS_CLEARED);
    // The call starts at about 22 s and has ended by 30 s, so only a few of the 300 seconds can
    // have run off; 280 leaves room for that.
    const int32_t delay = Db_getval(comm_phone_dial_delay, 1);
    EXPECT_GT(delay, 280);
    EXPECT_LE(delay, 300) << "five minutes of dial delay from the hang-up";
    EXPECT_FALSE(Alarm_output_busy());
    EXPECT_EQ(Dialout_report_state().slot, -1);

    Advance_s(120);
    EXPECT_EQ(Outputs(MODEM_CALL_CODE).size(), 1u) << "nothing is reported twice";
}

TEST_F(Notification, ReadinessNeedsNumberRouteIdleDelayAndASchedule)
{
    // Worked through in minutes: 22:00 to 06:00 is 1320 to 360, so the start lies after the stop
    // and a time counts when it is at least 1320 or below 360; 1380 and 300 are inside, 720 is
    // not. On a holiday the bit lies in the upper byte, so 0x0400 matches hdays 0x04 but not 0x01,
    // and the weekday mask 0x7F does not help.
    struct {
        const char* what;
        int start, stop, now_min, days, hdays, bit_day;
        bool number, route, delay_idle;
        int ready;
    } cases[] = {
        {"inside", 8 * 256, 17 * 256, 12 * 60, 0x01, 0, 0x01, true, true, true, 1},
        {"at the start", 8 * 256, 17 * 256, 8 * 60, 0x01, 0, 0x01, true, true, true, 1},
        {"at the stop", 8 * 256, 17 * 256, 17 * 60, 0x01, 0, 0x01, true, true, true, 0},
        {"before", 8 * 256 + 30, 17 * 256, 8 * 60 + 29, 0x01, 0, 0x01, true, true, true, 0},
        {"across midnight, late", 22 * 256, 6 * 256, 23 * 60, 0x01, 0, 0x01, true, true, true, 1},
        {"across midnight, early", 22 * 256, 6 * 256, 5 * 60, 0x01, 0, 0x01, true, true, true, 1},
        {"across midnight, day", 22 * 256, 6 * 256, 12 * 60, 0x01, 0, 0x01, true, true, true, 0},
        {"other weekday", 0, 23 * 256, 12 * 60, 0x02, 0, 0x01, true, true, true, 0},
        {"holiday", 0, 23 * 256, 12 * 60, 0x01, 0x04, 0x0400, true, true, true, 1},
        {"holiday not listed", 0, 23 * 256, 12 * 60, 0x7F, 0x01, 0x0400, true, true, true, 0},
        {"no number", 0, 23 * 256, 12 * 60, 0x01, 0, 0x01, false, true, true, 0},
        {"no route", 0, 23 * 256, 12 * 60, 0x01, 0, 0x01, true, false, true, 0},
        {"delay running", 0, 23 * 256, 12 * 60, 0x01, 0, 0x01, true, true, false, 0},
    };
    for (const auto& c : cases) {
        Db_puts(c.number ? "5550100" : "", comm_phone_number, 1);
        Db_putval(c.route ? 1 : 0, acfg_route_rpsi, 1);
        Db_putval(c.delay_idle ? 0xFFFF : 30, comm_phone_dial_delay, 1);
        // Schedule 3 is used instead of 1, so readiness must look beyond the first schedule. Each
        // row writes all the inputs, so no row leans on the one before.
        Db_putval(1, comm_phone_sched_type, 1, 3);
        Db_putval(c.start, comm_phone_sched_start, 1, 3);
        Db_putval(c.stop, comm_phone_sched_stop, 1, 3);
        Db_putval(c.days, comm_phone_sched_days, 1, 3);
        Db_putval(c.hdays, comm_phone_sched_hdays, 1, 3);
        Db_putval(c.now_min, syst_current_day_min);
        Db_putval(c.bit_day, syst_current_bit_day);
        EXPECT_EQ(Alarm_destination_ready(0), c.ready) << c.what;
    }
    Db_putval(0, comm_phone_sched_type, 1, 3);
    EXPECT_EQ(Alarm_destination_ready(0), 0) << "a schedule not in use covers nothing";
    Make_destination(PRINTER_DESTINATION);
    // Takes away the number that Make_destination has just stored.
    Db_puts("", comm_phone_number, 8);
    EXPECT_EQ(Alarm_destination_ready(PRINTER_DESTINATION), 1) << "the printer needs no number";
    EXPECT_EQ(Alarm_destination_ready(-1), 0);
    EXPECT_EQ(Alarm_destination_ready(8), 0);
}

// Destinations 0 to 2 always dial, whatever their Ethernet type says; 3 to 6 dial unless they
// are e-mail destinations (type 0). A destination that dials needs a number.
TEST_F(Notification, DestinationsThreeToSixNeedANumberOnlyWhenTheyDial)
{
    for (int d = 2; d <= 6; ++d) {
        Make_destination(d);
        Db_puts("", comm_phone_number, d + 1);
        Db_putval(0, comm_ethernet_type, d + 1);
        EXPECT_EQ(Alarm_destination_ready(d), d == 2 ? 0 : 1) << "Ethernet type 0, destination " << d;
        Db_putval(1, comm_ethernet_type, d + 1);
        EXPECT_EQ(Alarm_destination_ready(d), 0) << "modem destination " << d;
    }
}

TEST_F(Notification, AlarmsRaisedOutsideTheScheduleAreNeverSentLater)
{
    // 08:00 to 10:00 is minute 480 to 600. The clock stands at 720, outside, when the first alarm
    // comes, and is moved to 540, inside, before the second.
    Make_destination(0, 8 * 256, 10 * 256);
    Start_alarm_task();
    Raise(176);
    Advance_s(30);
    EXPECT_TRUE(Outputs(MODEM_CALL_CODE).empty());
    EXPECT_EQ(Reported(176, 0), 1) << "marked done for the destination";
    EXPECT_EQ(Db_getval(alog_secs_dialed, Slot_of(176) + 1, 1), 0) << "without a call";

    Db_putval(9 * 60, syst_current_day_min);
    Advance_s(30);
    EXPECT_TRUE(Outputs(MODEM_CALL_CODE).empty()) << "back in schedule, the alarm stays given up";
    Raise(68);
    Advance_s(30);
    EXPECT_EQ(Outputs(MODEM_CALL_CODE).size(), 1u);
    EXPECT_EQ(Outputs(REPORT_LINE_CODE).size(), size_t(REPORT_BLOCK_LINES)) << "only the new one";
}

TEST_F(Notification, ADestinationWaitingOutItsDelayKeepsItsAlarms)
{
    Make_destination(0);
    // A running delay differs from a closed schedule: the alarm is held at 0 for later instead of
    // being marked done.
    Db_putval(100, comm_phone_dial_delay, 1);
    Start_alarm_task();
    Raise(176);
    Advance_s(30);
    EXPECT_TRUE(Outputs(MODEM_CALL_CODE).empty());
    EXPECT_EQ(Reported(176, 0), 0);
    // 130 s have passed by now. The delay ends at about 100 s, which leaves some 30 s for the
    // rotation to come round to destination 0 again.
    Advance_s(100);
    EXPECT_EQ(Outputs(MODEM_CALL_CODE).size(), 1u) << "called once the delay has run out";
}

TEST_F(Notification, ActionsDecideWhatIsReported)
{
    const struct {
        uint16_t action;
        size_t calls;
        int reported;
    } cases[] = {
        {ALARM_ACTION_LOG_ONLY, 0, 1},  // marked done for the ready destination, never sent
        {ALARM_ACTION_NORMAL, 1, 1},
        {ALARM_ACTION_CRITICAL, 1, 1},
        {ALARM_ACTION_DISABLED, 0, 0},  // nothing to do, stays as it is
    };
    for (const auto& c : cases) {
        Begin_case(0);
        Start_alarm_task();
        Alarm_setting_put(176, 0, 0, 0, c.action);
        Log_status_alarm(176, 0, 0, 0, 1);
        Advance_s(30);
        EXPECT_EQ(Outputs(MODEM_CALL_CODE).size(), c.calls) << "action " << c.action;
        EXPECT_EQ(Reported(176, 0), c.reported) << "action " << c.action;
    }
}

TEST_F(Notification, AlarmsNotRoutedToADestinationAreDoneForIt)
{
    Make_destination(0);
    // The routes for case and misc alarms stay on, so the destination is still ready; type 176 is
    // kept from it only because its own group is off.
    Db_putval(0, acfg_route_syst, 1);
    Db_putval(1, acfg_route_hvac, 1);
    Start_alarm_task();
    Raise(176);
    Advance_s(30);
    EXPECT_TRUE(Outputs(MODEM_CALL_CODE).empty());
    EXPECT_EQ(Reported(176, 0), 1);

    const struct {
        int type;
        uint16_t table;  // the group that routes it
    } cases[] = {{176, acfg_route_syst}, {38, acfg_route_case}, {73, acfg_route_misc},
                 {21, acfg_route_rpsi}, {51, acfg_route_hvac}, {19, acfg_route_rack}};
    for (const auto& c : cases) {
        // Slot 0 is overwritten for each type. With just one group on for destination 2, a result
        // of 1 shows that the type belongs to exactly that group, and switching it off must bring
        // the result to 0.
        Put_ring_entry(0, c.type, 0, 1);
        for (uint16_t t : {acfg_route_syst, acfg_route_rack, acfg_route_case, acfg_route_hvac,
                           acfg_route_misc, acfg_route_rpsi})
            Db_putval(t == c.table ? 1 : 0, t, 3);
        EXPECT_EQ(Alarm_route_test(0, 2), 1) << "type " << c.type;
        EXPECT_EQ(Alarm_route_test(0, 1), 0) << "type " << c.type;
        Db_putval(0, c.table, 3);
        EXPECT_EQ(Alarm_route_test(0, 2), 0) << "type " << c.type;
    }
    EXPECT_EQ(Alarm_route_test(100, 0), 0);
    EXPECT_EQ(Alarm_route_test(0, 8), 0);
}

TEST_F(Notification, CriticalAlarmsAreCalledAgainUntilAcknowledged)
{
    const struct {
        uint16_t action;
        bool acknowledge;
        size_t calls;
    } cases[] = {
        {ALARM_ACTION_CRITICAL, false, 3},  // at once, then every two minutes
        {ALARM_ACTION_CRITICAL, true, 1},
        {ALARM_ACTION_NORMAL, false, 1},
    };
    for (const auto& c : cases) {
        Begin_case(0);
        // The destination's own delay must be shorter than the two minutes between critical calls.
        // The usual five minutes would hold back the second and third call past the end of the
        // test.
        Db_putval(1, comm_phone_dial_delay_sp, 1);
        Db_putval(2, acfg_critical_dial_mins);
        Start_alarm_task();
        Raise(176, c.action);
        Advance_s(30);
        // Acknowledged after the first call, at about 22 s, but before the two minutes are up, so
        // no second call follows.
        if (c.acknowledge) Db_putval(0x0312, alog_acknowledge, Slot_of(176) + 1);
        // About 310 s in all. Calls fall near 22 s, 142 s and 262 s, give or take a turn of the
        // rotation; a fourth would come after 380 s.
        Advance_s(280);
        EXPECT_EQ(Outputs(MODEM_CALL_CODE).size(), c.calls)
            << "action " << c.action << (c.acknowledge ? " acknowledged" : "");
        if (!c.acknowledge) {
            EXPECT_EQ(Db_getval(alog_dial_flags, Slot_of(176) + 1, 1), 0) << "cleared by the call";
        }
    }
}

TEST_F(Notification, ClearingsAreReportedOnceWhenAsked)
{
    const struct {
        int type;
        int dial_cleared;
        size_t calls;
    } cases[] = {
        {176, 1, 2},
        {176, 0, 1},
        {TEST_ALARM_TYPE, 1, 1},  // the test alarm's clearing is never reported
    };
    for (const auto& c : cases) {
        Begin_case(0);
        // With one minute of delay after the first call, the report of the clearing fits into the
        // 200 s below; five minutes would not.
        Db_putval(1, comm_phone_dial_delay_sp, 1);
        Db_putval(c.dial_cleared, comm_phone_dial_cleared, 1);
        Start_alarm_task();
        Alarm_setting_put(c.type, 0, 0, 0, ALARM_ACTION_NORMAL);
        Log_status_alarm(c.type, 0, 0, 0, 1);
        Advance_s(30);
        // The last argument 0 logs the clearing of the alarm raised above. Its report has its own
        // mark, alog_dial_status_c, apart from that of the raising.
        Log_status_alarm(c.type, 0, 0, 0, 0);
        Advance_s(200);
        EXPECT_EQ(Outputs(MODEM_CALL_CODE).size(), c.calls) << "type " << c.type;
        EXPECT_EQ(Db_getval(alog_dial_status_c, Slot_of(c.type) + 1, 1), c.calls == 2 ? 1 : 0)
            << "type " << c.type;
    }
}

TEST_F(Notification, DestinationsThatDoNotDialKeepTheirAlarmsPending)
{
    const struct {
        const char* what;
        int d;
        int phone_type;
        int ethernet_type;
    } cases[] = {
        {"phone type 1", 0, 1, 0},
        {"e-mail", 3, 0, 0},
    };
    for (const auto& c : cases) {
        Begin_case(c.d);
        Db_putval(c.phone_type, comm_phone_type, c.d + 1);
        Db_putval(c.ethernet_type, comm_ethernet_type, c.d + 1);
        Start_alarm_task();
        Raise(176);
        Advance_s(60);
        EXPECT_TRUE(outputs.empty()) << c.what;
        EXPECT_EQ(Reported(176, c.d), 0) << c.what;
        // Begin_case does not undo an earlier destination. Here destination 0 would become an
        // ordinary dialling one once its phone type is 0 again, so its number is removed too;
        // otherwise it would call during the e-mail case and outputs would not be empty.
        Db_putval(0, comm_phone_type, c.d + 1);
        Db_puts("", comm_phone_number, c.d + 1);
    }
}

TEST_F(Notification, DestinationsFiveAndSixCallThroughTheSecondModemUnit)
{
    Make_destination(5);
    // Type 1 makes destination 5 dial; with type 0 it would be an e-mail destination and no call
    // would leave.
    Db_putval(1, comm_ethernet_type, 6);
    // The destination's settings went to the other units (parameter changes, code 828).
    alarm_task_test::sent.clear();
    Start_alarm_task();
    Raise(176);
    Advance_s(30);
    ASSERT_EQ(alarm_task_test::sent.size(), 1u) << "only the call leaves; no one answers it";
    const alarm_task_test::sent_msg& call = alarm_task_test::sent[0];
    EXPECT_EQ(call.task, 211) << "over the host link";
    EXPECT_EQ(call.code, MODEM_CALL_CODE);
    EXPECT_EQ(call.dst, 4 * 256 + 212);
    EXPECT_EQ(call.payload, std::vector<uint8_t>{6});
    EXPECT_TRUE(Alarm_output_busy());
}

TEST_F(Notification, ModemAnswersEndTheCallWithTheirFault)
{
    // The letters C, D, G and E share fault 4, so only the event in the information ring tells
    // them apart.
    const struct {
        int letter;
        int fault;
        int event;
        bool dial_delay;  // the destination waits its dial delay
        uint16_t alarm_stat;  // the dial-out's own alarm raised, 0 none
    } cases[] = {
        {'B', 6, 8, false, alms_no_dialtone_stat},
        {'A', 5, 6, true, alms_modem_fail_stat},
        {'C', 4, 11, true, 0},
        {'D', 4, 12, true, 0},
        {'G', 4, 13, true, 0},
        {'E', 4, 14, true, 0},
        {'4', 7, 7, true, alms_modem_fail_stat},  // hangs up 5 s later, then the delay
    };
    for (const auto& c : cases) {
        Begin_case(0);
        // Cleared so that a fault left by the previous row cannot pass for this one.
        Db_putval(0, erro_alarm_fault);
        // The dial-out raises these alarms itself on some letters. Log only keeps them from being
        // sent, so they cannot add calls of their own to the count.
        Alarm_setting_put(MODEM_FAILURE_ALARM, 0, 0, 0, ALARM_ACTION_LOG_ONLY);
        Alarm_setting_put(NO_DIAL_TONE_ALARM, 0, 0, 0, ALARM_ACTION_LOG_ONLY);
        modem_letter = c.letter;
        Start_alarm_task();
        Raise(176);
        Advance_s(22.05);  // destination 0 is served on the eighth step, at 22 s
        ASSERT_EQ(Outputs(MODEM_CALL_CODE).size(), 1u) << char(c.letter);
        EXPECT_EQ(Db_getval(erro_alarm_fault), c.fault) << char(c.letter);
        EXPECT_EQ(Last_event(), c.event) << char(c.letter);
        if (c.alarm_stat) {
            EXPECT_EQ(Db_getval(c.alarm_stat), 1) << char(c.letter);
        }
        // Takes the clock to about 28 s, past the hang-up that '4' brings five seconds after the
        // call at 22 s.
        Advance_s(6);
        EXPECT_FALSE(Alarm_output_busy()) << char(c.letter);
        EXPECT_EQ(Db_getval(comm_phone_dial_delay, 1) != 0xFFFF, c.dial_delay) << char(c.letter);
        EXPECT_EQ(Outputs(MODEM_HANGUP_CODE).size(), c.letter == '4' ? 1u : 0u) << char(c.letter);
        EXPECT_TRUE(Outputs(REPORT_LINE_CODE).empty()) << char(c.letter);
        EXPECT_EQ(Reported(176, 0), 0) << "still pending after " << char(c.letter);
    }
}

TEST_F(Notification, ACallThatIsNeverAnsweredEndsAfterFourMinutes)
{
    Make_destination(0);
    Start_alarm_task();
    Set_task_entry(modemid, [](task_msg* m) {
        Record_output(212, m);
        Release_buffer(m, 212);
    });
    Raise(176);
    Advance_s(30);
    EXPECT_TRUE(Alarm_output_busy());
    // The four minutes end at 22 + 240 = 262 s. This step stops at about 255 s, before the
    // hang-up, and the next at about 265 s, after it.
    Advance_s(225);  // called at 22 s
    EXPECT_TRUE(Outputs(MODEM_HANGUP_CODE).empty());
    Advance_s(10);
    EXPECT_EQ(Outputs(MODEM_HANGUP_CODE).size(), 1u);
    EXPECT_FALSE(Alarm_output_busy());
    EXPECT_EQ(Reported(176, 0), 0);
    EXPECT_EQ(Outputs(MODEM_CALL_CODE).size(), 1u) << "the rotation waited while the call ran";
}

TEST_F(Notification, ThePrinterPrintsEveryLineOfEveryPendingAlarm)
{
    Make_destination(PRINTER_DESTINATION);
    Db_putval(6, comm_phone_baud, 8);
    Db_putval(1, comm_start_printing);
    printer_answers = true;
    Start_alarm_task();
    Raise(176);
    Raise(68);
    Advance_s(25);

    const std::vector<output> starts = Outputs(PRINTER_START_CODE);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].dst, 210) << "the serial task of the printer unit";
    // The printer gets the destination as it is, 7, whereas the modem call carries destination +
    // 1.
    EXPECT_EQ(starts[0].payload, (std::vector<uint8_t>{6, 7})) << "baud code, destination";
    const std::vector<output> lines = Outputs(REPORT_LINE_CODE);
    ASSERT_EQ(lines.size(), 2u * REPORT_BLOCK_LINES);
    for (const output& l : lines) EXPECT_EQ(l.dst, 210);
    EXPECT_EQ(Line(lines[7]), std::string(80, '-') + "\r\n");
    const std::string printer = "Called: Printer";
    // The text has 15 characters, so it starts at 40 - 15 / 2 = 33 and its middle character falls
    // on index 40.
    EXPECT_EQ(Line(lines[2]).substr(size_t(40 - int(printer.size()) / 2), printer.size()), printer)
        << "the printer is named, centred on column 40";
    EXPECT_EQ(Db_getval(comm_start_printing), 0);
    EXPECT_EQ(Reported(176, 7), 1);
    EXPECT_EQ(Reported(68, 7), 1);
    EXPECT_TRUE(Outputs(MODEM_CALL_CODE).empty());
    EXPECT_NE(Db_getval(comm_phone_dial_delay, 8), 0xFFFF) << "the printer waits its dial delay";
}

TEST_F(Notification, ASilentSerialTaskEndsThePrintOutOnItsGuard)
{
    Make_destination(PRINTER_DESTINATION);
    Start_alarm_task();
    Raise(176);
    Advance_s(25);
    ASSERT_EQ(Outputs(PRINTER_START_CODE).size(), 1u);
    EXPECT_TRUE(Alarm_output_busy());
    Advance_s(60);
    EXPECT_FALSE(Alarm_output_busy());
    EXPECT_TRUE(Outputs(REPORT_LINE_CODE).empty());
    EXPECT_EQ(Reported(176, 7), 0) << "nothing printed, still pending";
    const int32_t delay = Db_getval(comm_phone_dial_delay, 8);
    // The print-out had started by 25 s, so a delay counted from its start would have lost at
    // least 60 of its 300 seconds. A value above 250 shows that it counts from the end of the
    // guard time.
    EXPECT_GT(delay, 250);
    EXPECT_LE(delay, 300);
}

TEST_F(Notification, NothingIsServedWithoutAnEthernetHostLinkOrAnAlarm)
{
    Make_destination(0);
    Start_alarm_task();
    Advance_s(30);
    EXPECT_EQ(Current_alarm_destination(), 0) << "an empty ring does not turn the rotation";
    // The alarm raised next is neither sent nor given up: without this setting it stays pending at
    // 0.
    Db_putval(0, ethe_rs485_or_eth485);
    Raise(176);
    Advance_s(30);
    EXPECT_TRUE(outputs.empty());
    EXPECT_EQ(Reported(176, 0), 0);
}

}  // namespace

}  // namespace notification_test_file
