// Alarm reports: every test kind trips after its delay and clears, the rounding to tenths, the
// count types that are never delayed, lost events sent again, the system events with their
// owner tasks, the event window of the count alarms, and refused reports.
#include <gtest/gtest.h>

#include "alarms/tests/alarm_fixture.h"

using namespace alarm_test;

// The names of this file are its own also where it is compiled in a batch with others.
namespace alarm_report_test_file {

namespace {

// One row of the table behind TripsAfterTheDelayAndClears. The three indexes serve twice: they
// place the link to the entry in the type's setting element, and they are passed to Report_alarm,
// which must find the entry through the same element.
struct Kind_case {
    const char* name;
    Entry_setup entry;
    uint8_t i1, i2, i3;
    double in_alarm;     // a value in alarm
    double normal;       // a value out of alarm
    // On/off values and counts are scaled like measurements: a value of 1 is expected as 10, a
    // count of 4 as 40.
    int16_t trip;        // trip value of the event, tenths
    // Must agree with the entry's unit and count: unit 1 with count 2 gives 120 s, unit 2 with
    // count 1 gives 3600 s. The count kinds expect 0 although their entries carry a delay.
    int delay_seconds;   // seconds from the first report in alarm to the event
    uint8_t owner;       // task id in the event's source address
};

// One case per test kind, each with its own delay unit.
const Kind_case kind_cases[] = {
    {"high kind 0 analog", {20, 1000, 0, 0, 30}, 2, 0, 0, 100.06, 100.0, 1001, 30, 205},
    {"low kind 1", {21, 200, 0, 1, 2}, 3, 0, 0, 19.94, 20.0, 199, 120, 205},
    {"high kind 2 point slot", {73, 505, 0, 0, 5}, 7, 2, 0, 50.56, 50.5, 506, 5, 215},
    {"low kind 3 point slot", {76, -100, 0, 0, 3}, 8, 1, 0, -10.06, -9.0, -101, 3, 215},
    {"high kind 4 case controller", {1, 400, 0, 0, 0}, 4, 1, 0, 40.1, 39.9, 401, 0, 208},
    {"low kind 5 case controller", {0, 0, 0, 0, 10}, 4, 1, 0, -0.05, -0.04, -1, 10, 208},
    {"on kind 6 relay output", {27, 0, 0, 0, 1}, 1, 2, 0, 1, 0, 10, 1, 205},
    {"off kind 7 relay output", {80, 0, 0, 1, 1}, 9, 3, 0, 0, 1, 0, 60, 215},
    {"count kind 8 never delayed", {25, 0, 3, 1, 5}, 1, 1, 0, 4, 3, 40, 0, 205},
    {"on kind 9 input", {18, 0, 0, 0, 15}, 5, 0, 0, 1, 0, 10, 15, 205},
    {"off kind 10 input, delay in hours", {24, 0, 0, 2, 1}, 2, 9, 0, 0, 1, 0, 3600, 205},
    {"count kind 11 never delayed", {84, 0, 2, 2, 1}, 10, 1, 0, 3, 2, 30, 0, 215},
    {"on kind 12 meter", {224, 0, 0, 0, 2}, 80, 0, 0, 1, 0, 10, 2, 208},
    {"kind 14 tests high", {61, 40, 0, 0, 4}, 45, 0, 0, 4.06, 4.0, 41, 4, 204},
};

// Each row runs as a test of its own with a new SetUp, so its event can be expected in slot 0 of
// the ring.
class Report_kinds : public Alarm_fixture, public ::testing::WithParamInterface<Kind_case> {};

TEST_P(Report_kinds, TripsAfterTheDelayAndClears)
{
    const Kind_case& c = GetParam();
    // A number other than 0, so that an entry index left unset in the event or in the ring would
    // show.
    const int k = 7;
    Configure(k, c.entry, c.i1, c.i2, c.i3);
    const alarm_type_rec& rec = alarm_types[c.entry.type];

    // Before the delay runs out every report says "in alarm" and nothing is sent.
    EXPECT_EQ(Report_alarm(c.entry.type, c.i1, c.i2, c.i3, c.in_alarm), 1);
    // Run_seconds only counts the delay down and marks its end; the report that follows sends the
    // event. With a delay of 30, the reports after seconds 1 to 29 must leave the list empty and
    // the one after second 30 fills it. With a delay of 0 the loop is skipped, as the first report
    // has already sent the event.
    for (int s = 0; s < c.delay_seconds; ++s) {
        EXPECT_TRUE(Events().empty()) << "event " << s << " s into a delay of " << c.delay_seconds;
        Run_seconds(1);
        Report_alarm(c.entry.type, c.i1, c.i2, c.i3, c.in_alarm);
    }
    // Asserted rather than expected, since the next line reads element 0.
    ASSERT_EQ(Events().size(), 1u);
    const Event& e = Events()[0];
    EXPECT_EQ(e.code, rec.code);
    EXPECT_EQ(e.seq, 'L');
    // The address holds the unit in its upper byte and the task in its lower one; SetUp makes this
    // unit number 1, hence 256.
    EXPECT_EQ(e.src, 256 + c.owner);
    EXPECT_EQ(e.dst, 256 + 209);
    EXPECT_EQ(e.option, 2);
    EXPECT_EQ(e.flags, 3);
    EXPECT_EQ(e.len, 6);
    EXPECT_EQ(e.cls(), rec.alarm_class);
    EXPECT_EQ(e.state(), 1);
    EXPECT_EQ(e.cfg_index(), k);
    EXPECT_EQ(e.trip(), c.trip);
    // This field goes from 0 to 1 when the alarm is raised and to 2 when it is cleared, so it
    // differs from an entry that never tripped.
    EXPECT_EQ(In_log(k), 1);
    EXPECT_EQ(Slot(alog_config_index, 0), k);
    EXPECT_EQ(Slot(alog_status, 0), 1);
    // Tenths takes the element number as it is, while Slot adds one: index 1 here and slot 0 above
    // are the same ring line.
    EXPECT_EQ(Tenths(alog_trip_value, 1), c.trip);

    // Still in alarm: nothing more.
    Run_seconds(5);
    Report_alarm(c.entry.type, c.i1, c.i2, c.i3, c.in_alarm);
    EXPECT_EQ(Events().size(), 1u);

    // The clear has no delay: the first report out of alarm sends it.
    EXPECT_EQ(Report_alarm(c.entry.type, c.i1, c.i2, c.i3, c.normal), 0);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[1].state(), 0);
    EXPECT_EQ(Events()[1].cfg_index(), k);
    EXPECT_EQ(Slot(alog_status, 0), 0);
    EXPECT_EQ(In_log(k), 2);
    // The clear also resets the delay, so that a later excursion waits its full time again.
    EXPECT_EQ(Db_getval(acfg_trip_timer, k + 1), ACFG_TIMER_IDLE);
    EXPECT_EQ(Db_getval(acfg_pend_start, k + 1), 0);
    Report_alarm(c.entry.type, c.i1, c.i2, c.i3, c.normal);
    EXPECT_EQ(Events().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Report_kinds, ::testing::ValuesIn(kind_cases),
                         [](const ::testing::TestParamInfo<Kind_case>& info) {
                             // The test framework accepts only letters, digits and underscores in
                             // these names, so "high kind 0 analog" becomes "high_kind_0_analog".
                             // Two names that differ only in punctuation would collide.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// The value is rounded to tenths first, halves away from zero, and then compared strictly with the
// setpoint. So 12.349 becomes 123 and equals the setpoint, while 12.35 becomes 124 and trips the
// high alarm.
TEST_F(Alarm_fixture, ValuesRoundToWholeTenthsAndEqualityNeverTrips)
{
    struct Case {
        int type;          // 20 high, 21 low
        int16_t setpoint;
        double value;
        uint8_t in_alarm;
    };
    const Case cases[] = {
        {21, 0, -0.04, 0},    // 0 tenths: not below 0
        {21, 0, -0.05, 1},    // -1 tenth
        {20, 123, 12.349, 0}, // 123: equal
        {20, 123, 12.35, 1},  // 124
        {21, 123, 12.25, 0},  // 123: equal
        {21, 123, 12.24, 1},  // 122
        {20, -50, -4.96, 0},  // -50: equal
        {20, -50, -4.94, 1},  // -49
    };
    for (const Case& c : cases) {
        // Entry 3 is set up anew for each case, which resets its delay and its log state, so an
        // alarm raised by one case does not carry over into the next. No delay is given, and the
        // return value alone is checked.
        Configure(3, Entry_setup{c.type, c.setpoint}, 1);
        EXPECT_EQ(Report_alarm(c.type, 1, 0, 0, c.value), c.in_alarm)
            << "type " << c.type << " value " << c.value;
    }
}

TEST_F(Alarm_fixture, ValueBackToNormalBeforeTheDelaySendsNothing)
{
    // Unit 1 with count 10 is ten minutes, the 600 seconds expected in the timer below.
    Configure(12, Entry_setup{22, 500, 0, 1, 10}, 1);
    Report_alarm(22, 1, 0, 0, 55.0);
    EXPECT_EQ(Db_getval(acfg_trip_timer, 13), 600);
    // While the delay runs this element holds the time it began; Run_seconds replaces that with 1
    // when the timer reaches 0.
    EXPECT_EQ(Db_getval(acfg_pend_start, 13), int32_t(Secs_since_1970()));
    // One second short of the delay, so that the normal value arrives at the last moment at which
    // it can still cancel the alarm.
    Run_seconds(599);
    Report_alarm(22, 1, 0, 0, 49.0);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(In_log(12), 0);
    EXPECT_EQ(Db_getval(acfg_trip_timer, 13), ACFG_TIMER_IDLE);
    // A new excursion starts a whole new delay.
    Report_alarm(22, 1, 0, 0, 55.0);
    // If the first 599 seconds had been kept, this stretch would already trip the alarm; it takes
    // the 600th second below.
    Run_seconds(599);
    Report_alarm(22, 1, 0, 0, 55.0);
    EXPECT_TRUE(Events().empty());
    Run_seconds(1);
    Report_alarm(22, 1, 0, 0, 55.0);
    EXPECT_EQ(Events().size(), 1u);
}

// Allocation hook: while it is installed, its true result makes the request for a message buffer
// fail.
bool No_buffer() { return true; }

TEST_F(Alarm_fixture, EventLostForWantOfABufferIsSentByTheNextReport)
{
    Configure(0, Entry_setup{18}, 1);
    Set_buffer_alloc_fail_hook(No_buffer);
    // The return value tells whether the value is in alarm, not whether the event got through.
    // In_log stays 0 as well, so the next report in alarm sends the event.
    EXPECT_EQ(Report_alarm(18, 1, 0, 0, 1), 1);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(In_log(0), 0);
    Set_buffer_alloc_fail_hook(nullptr);
    Report_alarm(18, 1, 0, 0, 1);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(In_log(0), 1);

    // The clear is lost too, and sent again because the ring still holds the alarm.
    Set_buffer_alloc_fail_hook(No_buffer);
    Report_alarm(18, 1, 0, 0, 0);
    Set_buffer_alloc_fail_hook(nullptr);
    EXPECT_EQ(Slot(alog_status, 0), 1);
    Report_alarm(18, 1, 0, 0, 0);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Slot(alog_status, 0), 0);
    EXPECT_EQ(In_log(0), 2);
}

TEST_F(Alarm_fixture, DisabledMissingAndGatewayReportsDoNothing)
{
    // Four racks, four situations: rack 1 links a disabled entry, rack 2 an entry with no action,
    // rack 3 no entry at all, and rack 4 a working entry without delay, which would send at once
    // on a controller.
    Configure(4, Entry_setup{18, 0, 0, 0, 0, ALARM_ACTION_DISABLED}, 1);
    Configure(5, Entry_setup{18, 0, 0, 0, 0, ALARM_ACTION_NONE}, 2);
    Db_putval(ACFG_NO_ENTRY, almr_phase_loss, 3);
    Configure(6, Entry_setup{18}, 4);
    for (uint8_t rack = 1; rack <= 3; ++rack)
        EXPECT_EQ(Report_alarm(18, rack, 0, 0, 1), 0) << "rack " << int(rack);
    unit_type = UNIT_GATEWAY;
    EXPECT_EQ(Report_alarm(18, 4, 0, 0, 1), 0);
    Send_alarm_event(67, 0, 0, 0, 1);
    // The unit type is a global, so it is put back before the test ends.
    unit_type = UNIT_CONTROLLER;
    EXPECT_TRUE(Events().empty());
    // These refusals are silent, unlike those of bad types and indexes.
    EXPECT_EQ(Log_count("ERROR"), 0);
}

TEST_F(Alarm_fixture, AFreshDatabaseLinksNoAlarm)
{
    // A fresh database: every configuration entry free (255) with its delay idle (1000000), and
    // every setting of a configurable type linked to no entry (0xFFFF), so a report in alarm
    // of any such type raises nothing, and logs nothing.
    for (int k = 1; k <= ACFG_ENTRY_COUNT; ++k) {
        ASSERT_EQ(Db_getval(acfg_enable, k), 255) << "entry " << k;
        ASSERT_EQ(Db_getval(acfg_trip_timer, k), 1000000) << "entry " << k;
    }
    int checked = 0;
    for (int type = 0; type < ALARM_TYPE_COUNT; ++type) {
        const alarm_type_rec& t = alarm_types[type];
        // Left out are types without a setting element and those with a status element, which
        // Report_alarm refuses as not configurable.
        if (t.setting_pnum == 0 || t.status_pnum != 0) continue;
        uint8_t i[3] = {};
        // Database indexes start at 1, so a dimension the type uses gets 1; an unused one gets 0.
        for (int d = 0; d < 3; ++d) i[d] = t.index_dims[d] == ALARM_DIM_NONE ? 0 : 1;
        uint16_t link = 0;
        ASSERT_EQ(Alarm_setting_get(type, i[0], i[1], i[2], &link), AOK) << "type " << type;
        EXPECT_EQ(link, 0xFFFF) << "type " << type;
        EXPECT_EQ(Report_alarm(type, i[0], i[1], i[2], 1000.0), 0) << "type " << type;
        ++checked;
    }
    // Keeps the test from passing with nothing checked, should the filter above skip nearly every
    // type.
    EXPECT_GT(checked, 100) << "the configurable types were walked";
    Run_seconds(2);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(Db_getval(alog_count), 0);
    EXPECT_EQ(Log_count("ERROR"), 0);
}

TEST_F(Alarm_fixture, ReportsWithBadTypesOrIndexesAreRefusedAndLogged)
{
    Configure(0, Entry_setup{20, 100}, 1);
    struct Case {
        int type;
        uint8_t i1, i2;
        const char* log;
    };
    const Case cases[] = {
        {-1, 1, 0, "unknown alarm type -1"},
        {226, 1, 0, "unknown alarm type 226"},
        {196, 1, 0, "alarm type 196 is not a configurable type"},
        {131, 1, 0, "alarm type 131 is not a configurable type"},
        {67, 1, 0, "alarm type 67 is not a configurable type"},
        {20, 6, 0, "alarm type 20: its setting almr_hi_suction_psi (7143) has no element 6,0,0 (DIM: "},
        {20, 0, 0, "alarm type 20: its setting almr_hi_suction_psi (7143) has no element 0,0,0 (DIM: "},
        {73, 200, 4, "alarm type 73: its setting almm_anlg_alarm_index (7500) has no element 200,4,0 (DIM: "},
    };
    // Both report functions must refuse the case with the same text, each under its own name. The
    // log is emptied per case so that a count of 1 belongs to this case.
    for (const Case& c : cases) {
        Log_clear();
        EXPECT_EQ(Report_alarm(c.type, c.i1, c.i2, 0, 500.0), 0) << c.log;
        EXPECT_EQ(Report_alarm_tenths(c.type, c.i1, c.i2, 0, 5000), 0) << c.log;
        EXPECT_EQ(Log_count(std::string("ERROR: Report_alarm: ") + c.log), 1) << c.log;
        EXPECT_EQ(Log_count(std::string("ERROR: Report_alarm_tenths: ") + c.log), 1) << c.log;
    }
    // A setting that names an entry beyond the 500.
    Db_putval(612, almr_hi_suction_psi, 2);
    Log_clear();
    EXPECT_EQ(Report_alarm(20, 2, 0, 0, 500.0), 0);
    EXPECT_EQ(Log_count("configuration entry 612 outside 0..499"), 1);
    Log_clear();
    // Three indexes outside 0..499: the first one past the end, a negative one, and the value that
    // stands for no entry. Together the calls must log three errors.
    Trip_alarm_cfg(500, 1);
    Clear_alarm_cfg(-1);
    Set_alarm_cfg_state(0xFFFF, 1, 0);
    EXPECT_EQ(Log_count("ERROR: "), 3);
    EXPECT_TRUE(Events().empty());
}

TEST_F(Alarm_fixture, TenthsReportComparesTheValueUnscaled)
{
    // The setpoint is 300.0 in tenths. A report of 3000 equals it and stays normal; 3001 trips and
    // reaches the event unchanged.
    Configure(9, Entry_setup{180, 3000}, 2);
    EXPECT_EQ(Report_alarm_tenths(180, 2, 0, 0, 3000), 0);
    EXPECT_EQ(Report_alarm_tenths(180, 2, 0, 0, 3001), 1);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].trip(), 3001);
    EXPECT_EQ(Events()[0].src, 256 + 205);
    // For a count type the limit is the cycles field, here 5, and the reported 6 is taken as a
    // plain count. The event still carries it in tenths, as 60.
    Configure(10, Entry_setup{81, 0, 5}, 3, 1);
    EXPECT_EQ(Report_alarm_tenths(81, 3, 1, 0, 6), 1);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[1].trip(), 60);
}

// System events: what is sent, by which task, and what is suppressed.
TEST_F(Alarm_fixture, SystemEventsFollowActionStatusAndOwner)
{
    struct Case {
        const char* what;
        int type;
        uint8_t i1;
        uint8_t setting;    // action element
        uint8_t status;     // status element before
        uint8_t state;
        bool sent;
        uint8_t owner;
    };
    // A raise needs an action other than 0 and a status other than 1; a clear needs status 1.
    // State 255 passes both checks, and the test alarm is sent even with setting 0.
    const Case cases[] = {
        {"raise", 67, 0, 2, 0, 1, true, 209},
        {"raise while active", 67, 0, 2, 1, 1, false, 0},
        {"raise a disabled type", 67, 0, 0, 0, 1, false, 0},
        {"clear an active alarm", 67, 0, 2, 1, 0, true, 209},
        {"clear what is not active", 67, 0, 2, 2, 0, false, 0},
        {"255 whatever the setting and status", 67, 0, 0, 2, 255, true, 209},
        {"test alarm with setting 0", 72, 0, 0, 0, 1, true, 208},
        {"host link over Ethernet", 66, 1, 1, 0, 1, true, 219},
        {"I/O comm error", 69, 1, 1, 0, 1, true, 213},
        {"battery", 200, 0, 3, 0, 1, true, 208},
        {"case controller sensor", 2, 5, 2, 0, 1, true, 208},
    };
    for (const Case& c : cases) {
        Events().clear();
        const alarm_type_rec& rec = alarm_types[c.type];
        ASSERT_EQ(Alarm_setting_put(c.type, c.i1, 1, 0, c.setting), AOK) << c.what;
        // Setting and status are written before every case, so that the outcome does not depend on
        // the event of the case before.
        ASSERT_EQ(Alarm_status_put(c.type, c.i1, 1, 0, c.status), AOK) << c.what;
        Send_alarm_event(c.type, c.i1, 1, 0, c.state);
        ASSERT_EQ(Events().size(), c.sent ? 1u : 0u) << c.what;
        if (!c.sent)
            continue;
        const Event& e = Events()[0];
        EXPECT_EQ(e.seq, 'M') << c.what;
        EXPECT_EQ(e.code, rec.code) << c.what;
        EXPECT_EQ(e.src, 256 + c.owner) << c.what;
        EXPECT_EQ(e.cls(), 12) << c.what;
        EXPECT_EQ(e.state(), c.state) << c.what;
        // System events use the payload differently: byte 2 is the type and the indexes follow,
        // where a configured alarm has its entry number and trip value. Hence the raw bytes here
        // instead of cfg_index() and trip().
        EXPECT_EQ(e.payload[2], c.type) << c.what;
        EXPECT_EQ(e.payload[3], c.i1) << c.what;
        EXPECT_EQ(e.payload[4], 1) << c.what;
    }
}

TEST_F(Alarm_fixture, DeviceNetworkEventsWaitWhileTheNetworkIsDown)
{
    Db_putval(1, alms_io_comm_error, 1, 1);
    // With the network itself marked as failed, the error of a single board on it is not sent,
    // although its action is set.
    Db_putval(1, alms_io_network_fail_stat);
    Send_alarm_event(69, 1, 1, 0, 1);
    EXPECT_TRUE(Events().empty());
    // The link kind selects the sending task for type 66: 211 here, 219 in the table above, where
    // this is 0. SetUp resets it for the next test.
    rs485_or_eth485 = 1;
    Db_putval(1, alms_host_comm_error);
    Send_alarm_event(66, 1, 0, 0, 1);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].src, 256 + 211);
}

// The event window of the count alarms: times are seconds of the day.
TEST_F(Alarm_fixture, CountInWindowDropsOldEventsAcrossMidnight)
{
    struct Case {
        const char* what;
        int type;                 // 81: 9 slots, 25: 99 slots
        uint8_t unit, count;      // window
        std::vector<int32_t> at;  // event times, seconds of the day, in order
        std::vector<uint8_t> n;   // count after each event (fed back as the previous count)
    };
    // In the second case the window is 100 s: at 201 the event of 100 is 101 s old and drops out,
    // leaving 2. Across midnight the window is 300 s: at 260 the event of 86300 is 360 s old and
    // drops out, while that of 86390 is 270 s old and stays, giving 3.
    const Case cases[] = {
        {"all inside 10 minutes", 81, 1, 10, {100, 200, 300, 400}, {1, 2, 3, 4}},
        {"the oldest falls out", 81, 0, 100, {100, 150, 201, 260}, {1, 2, 2, 2}},
        {"across midnight", 25, 1, 5, {86300, 86390, 50, 260}, {1, 2, 3, 3}},
        {"ring of 9 is full", 84, 2, 1,
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        // For a count type the time unit and count give the length of the window, not a delay.
        Configure(30, Entry_setup{c.type, 0, 0, c.unit, c.count}, 1, 1);
        int32_t times[COUNT_RING_LONG] = {};
        uint8_t pos = 0;
        uint8_t n = 0;
        for (size_t j = 0; j < c.at.size(); ++j) {
            Db_putval(c.at[j], syst_current_day_sec);
            // The caller keeps the state between calls: the previous count is passed back in, and
            // the position and times are updated in place.
            n = Count_events_in_window(30, n, &pos, times);
            EXPECT_EQ(n, c.n[j]) << c.what << ", event " << j;
        }
        const int size = Count_window_ring_size(30);
        EXPECT_EQ(size, c.type == 25 ? 99 : 9) << c.what;
        // The position wraps at the ring size: 11 events in a ring of 9 end at position 2.
        EXPECT_EQ(pos, c.at.size() % size) << c.what;
    }
}

TEST_F(Alarm_fixture, CountWindowAtPositionZeroLooksBackFromTheLastSlot)
{
    // Position 0 is the next slot to fill, so the newest stored event is in the last slot. With a
    // window of 60 s, at 1050 the events of 1030 and 1000 are 20 and 50 s old and count with the
    // new one, giving 3.
    Configure(31, Entry_setup{81, 0, 0, 0, 60}, 1, 1);
    int32_t times[COUNT_RING_SHORT] = {0, 0, 0, 0, 0, 0, 0, 1000, 1030};
    uint8_t pos = 0;
    Db_putval(1050, syst_current_day_sec);
    EXPECT_EQ(Count_events_in_window(31, 3, &pos, times), 3);
    EXPECT_EQ(pos, 1);
    pos = 0;
    Db_putval(1070, syst_current_day_sec);
    EXPECT_EQ(Count_events_in_window(31, 3, &pos, times), 2);  // 1000 is 70 s back
    // A position beyond the 9 slots is logged and the ring is started again from slot 0: the new
    // event counts alone and the position moves to 1.
    uint8_t bad = 40;
    Log_clear();
    EXPECT_EQ(Count_events_in_window(31, 0, &bad, times), 1);
    EXPECT_EQ(Log_count("ERROR: Count_events_in_window: ring position 40"), 1);
    EXPECT_EQ(bad, 1);
}

}  // namespace

}  // namespace alarm_report_test_file
