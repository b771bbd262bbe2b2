// The coordination of the networked case controllers: the object writes and node requests as
// they leave for the nodes (header fields and bytes), the dew-point message to the I/O task,
// the site humidity and dew point, the case-lights override over time, the timed coordinated
// defrost, the JQV time and shut-down record, the generic nodes' shut-down and the
// global-setpoint coordinated defrost.
#include <gtest/gtest.h>

#include <cstring>

#include "hooks/hook_support.h"
#include "Database/db_access.h"
#include "refrigeration/case_coordination.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/refr_walk.h"
#include "network/devices/device_slot.h"
#include "refrigeration/tests/case_fixture.h"

namespace case_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace case_coordination_test_file {

namespace {

class Coordination : public Case_fixture {};

constexpr uint16_t REFR_SRC = 0x0100 + 205;

TEST_F(Coordination, NodeCommandsAndRequestsCarryTheirAddressesAndSequences)
{
    const bytes payload = {0x6A, 0x01};
    const struct {
        const char* name;
        bool request;
        int kind, node, sub;
        int routed;
        uint16_t dst, code;
        uint8_t sub_sent, seq;
    } cases[] = {
        {"object write to the node", false, 0, 7, 9, 1, 0x0107, 255, 0, 23},
        {"object write to the node's group", false, 1, 7, 9, 1, 0x0107, 255, 9, 24},
        {"object write to every object of node 1", false, 2, 7, 9, 1, 0x0101, 255, 255, 23},
        {"no such command kind", false, 3, 7, 9, 0, 0, 0, 0, 0},
        {"node request to the node's group", true, 1, 12, 4, 1, 0x010C, 848, 4, 24},
        {"no such request kind", true, 0, 12, 4, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sent().clear();
        const int r = c.request ? Node_request(c.kind, c.node, c.sub, 2, payload.data())
                                : Node_command(c.kind, c.node, c.sub, 2, payload.data());
        Run_pending_task();
        EXPECT_EQ(r, c.routed);
        if (!c.routed) {
            EXPECT_TRUE(Sent().empty());
            continue;
        }
        ASSERT_EQ(Sent().size(), 1u);
        const sent_msg& m = Sent()[0];
        EXPECT_EQ(m.dst, c.dst);
        EXPECT_EQ(m.src, REFR_SRC);
        EXPECT_EQ(m.code, c.code);
        EXPECT_EQ(m.sub, c.sub_sent);
        EXPECT_EQ(m.seq, c.seq);
        EXPECT_EQ(m.payload, payload);
    }
}

TEST_F(Coordination, DewPointMessageHasItsExactHeaderAndTheStoredRecord)
{
    ASSERT_EQ(Db_putval(0x2A, ndb_node_to_idx, 14, 1), AOK);
    const uint8_t record[12] = {0x9A, 0x01, 0xFF, 0x7F, 0x38, 0xFF, 0xFF, 0x7F,
                                0xFF, 0x7F, 0x10, 0x00};
    ASSERT_EQ(Db_puta(record, refr_suct_dewpt), AOK);
    Dewpoint_broadcast();
    Run_pending_task();
    ASSERT_EQ(Sent().size(), 1u);
    const sent_msg& m = Sent()[0];
    EXPECT_EQ(m.kind, 0);
    EXPECT_EQ(m.key, 0);
    EXPECT_EQ(m.code, 874);
    EXPECT_EQ(m.sub, 0);
    EXPECT_EQ(m.seq, 13);
    EXPECT_EQ(m.flags, 0x03);
    EXPECT_EQ(m.rc, 4);
    EXPECT_EQ(m.src, 0x0100 + 205);
    EXPECT_EQ(m.dst, 0x0100 + 213);
    bytes expected = {0x2A, 7};
    expected.insert(expected.end(), record, record + 12);
    EXPECT_EQ(m.payload, expected);
}

TEST_F(Coordination, DewPointMessageIsSkippedWithoutABuffer)
{
    Set_buffer_alloc_fail_hook([] { return true; });
    Dewpoint_broadcast();
    Set_buffer_alloc_fail_hook(nullptr);
    Run_pending_task();
    EXPECT_TRUE(Sent().empty());
}

// Site humidity sensors 1-3 with values 40, 60 and 50; sensor 2 reports a value error in some
// cases.
TEST_F(Coordination, SiteHumidityCombinesTheWorkingSensorsByMethod)
{
    const float values[] = {40.0f, 60.0f, 50.0f};
    int bp[3];
    for (int i = 0; i < 3; ++i) {
        bp[i] = Sensor(glob_inside_humidity, i + 1, 0x0200 + i + 1);
        ASSERT_EQ(Db_putfval(values[i], anlg_current_value, BPINDEX, bp[i]), AOK);
    }
    const struct {
        const char* name;
        int sensors, method;
        bool error2;
        int ok;
        float value;
    } cases[] = {
        {"minimum", 3, 0, false, 1, 40.0f},
        {"maximum", 3, 1, false, 1, 60.0f},
        {"average", 3, 2, false, 1, 50.0f},
        {"average without the failed sensor", 3, 2, true, 1, 45.0f},
        {"maximum without the failed sensor", 3, 1, true, 1, 50.0f},
        {"sensor 3 alone", 3, 5, false, 1, 50.0f},
        {"the failed sensor alone", 3, 4, true, 0, 0.0f},
        {"one sensor is always that sensor", 1, 5, false, 1, 40.0f},  // not sensor 3
        {"no sensors", 0, 2, false, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Db_putval(c.sensors, hvac_num_humi_sensors), AOK);
        ASSERT_EQ(Db_putval(c.method, rfct_humi_calc_method), AOK);
        ASSERT_EQ(Db_putval(c.error2 ? 1 : 0, anlg_value_error, BPINDEX, bp[1]), AOK);
        ASSERT_EQ(Db_putfval(7.5f, rfct_inside_humidity), AOK);
        float v = -7.0f;
        EXPECT_EQ(Site_humidity(&v), c.ok);
        if (c.ok) {
            EXPECT_NEAR(v, c.value, 0.05f);
            EXPECT_NEAR(Db_getfval(rfct_inside_humidity), c.value, 0.05f);
        } else {
            EXPECT_EQ(v, -7.0f);
            EXPECT_NEAR(Db_getfval(rfct_inside_humidity), 7.5f, 0.05f) << "no value is stored";
        }
    }
}

// The minimum starts from 800.0 and the maximum from -800.0, so readings beyond them give the
// start value.
TEST_F(Coordination, MinimumAndMaximumStartFromEightHundred)
{
    const int a = Sensor(glob_inside_humidity, 1, 0x0201);
    const int b = Sensor(glob_inside_humidity, 2, 0x0202);
    ASSERT_EQ(Db_putval(2, hvac_num_humi_sensors), AOK);
    const struct {
        int method;
        float a, b, value;
    } cases[] = {
        {0, 850.0f, 900.0f, 800.0f},
        {0, 850.0f, 799.5f, 799.5f},
        {1, -850.0f, -900.0f, -800.0f},
        {1, -850.0f, -799.5f, -799.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        ASSERT_EQ(Db_putval(c.method, rfct_humi_calc_method), AOK);
        ASSERT_EQ(Db_putfval(c.a, anlg_current_value, BPINDEX, a), AOK);
        ASSERT_EQ(Db_putfval(c.b, anlg_current_value, BPINDEX, b), AOK);
        float v = 0.0f;
        ASSERT_EQ(Site_humidity(&v), 1);
        EXPECT_NEAR(v, c.value, 0.05f);
    }
}

TEST_F(Coordination, SiteDewPointUsesItsOwnSensorsAndMethod)
{
    const int a = Sensor(glob_dewpoint_sensor, 1, 0x0201);
    const int b = Sensor(glob_dewpoint_sensor, 2, 0x0202);
    ASSERT_EQ(Db_putfval(48.0f, anlg_current_value, BPINDEX, a), AOK);
    ASSERT_EQ(Db_putfval(52.0f, anlg_current_value, BPINDEX, b), AOK);
    ASSERT_EQ(Db_putval(2, hvac_num_dept_sensors), AOK);
    ASSERT_EQ(Db_putval(1, rfct_dept_sensor_to_use), AOK);
    ASSERT_EQ(Db_putval(0, rfct_humi_calc_method), AOK);
    float v = 0.0f;
    ASSERT_EQ(Site_dewpoint(&v), 1);
    EXPECT_NEAR(v, 52.0f, 0.05f);
    EXPECT_NEAR(Db_getfval(rfct_inside_dewpoint), 52.0f, 0.05f);
}

class Case_lights : public Case_fixture {
protected:
    void SetUp() override
    {
        Case_fixture::SetUp();
        Plant(0, 0);
        on_ = Input(refr_case_lights_on, 0x0301);
        off_ = Input(refr_case_lights_off, 0x0302);
    }
    static int Input(uint16_t ref, int number)
    {
        EXPECT_EQ(Db_putval(BP_ALLOCATE, ref), AOK);
        const int slot = Db_getval(ref);
        EXPECT_EQ(Db_putval(number, point_type_rec[0].pnum[0], BPINDEX, slot), AOK);
        return slot;
    }
    void Set(int bp, int v) { ASSERT_EQ(Db_putval(v, digi_current_value, BPINDEX, bp), AOK); }
    // The case-lights states sent to node 1 since the last call.
    std::vector<int> States()
    {
        std::vector<int> out;
        for (const bytes& p : Payloads_to(0x0101)) {
            EXPECT_EQ(p.size(), 3u);
            if (p.size() == 3 && p[0] == 0x63 && p[1] == 0) out.push_back(p[2]);
        }
        Sent().clear();
        return out;
    }
    int on_ = 0;
    int off_ = 0;
};

TEST_F(Case_lights, StatesFollowTheSwitchAndTheInputs)
{
    const struct {
        int sw, on, off;
        std::vector<int> sent;
    } steps[] = {
        {0, 0, 0, {}},      // no override: nothing
        {3, 0, 0, {0}},     // override starts: the inputs are news
        {3, 0, 1, {2}},     // off input
        {3, 1, 1, {1}},     // on wins over off
        {3, 1, 1, {}},      // no change: nothing
        {4, 0, 0, {0}},     // switch 4 without an input: none
        {4, 0, 1, {2}},     // switch 4 with off: off
        {1, 0, 0, {2}},     // switch 1 without on: off
        {2, 0, 1, {0}},     // switch 2 has no off state
        {2, 0, 1, {}},      // no change: nothing
        {2, 1, 1, {1}},
        {2, 0, 1, {0}},
        {0, 0, 1, {0}},     // override ends: state 0 once
        {0, 1, 0, {}},
    };
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(n++);
        ASSERT_EQ(Db_putval(s.sw, refr_case_lights_ovr_switch), AOK);
        Set(on_, s.on);
        Set(off_, s.off);
        Run_seconds(1);
        EXPECT_EQ(States(), s.sent);
    }
}

TEST_F(Case_lights, TimedOverrideEndsAfterItsTimeout)
{
    ASSERT_EQ(Db_putval(4, refr_case_lights_ovr_switch), AOK);
    ASSERT_EQ(Db_putval(1, refr_case_lights_timed), AOK);
    ASSERT_EQ(Db_putval(60, refr_case_lights_timeout), AOK);
    Run_seconds(1);
    EXPECT_EQ(States(), std::vector<int>{0});
    Set(on_, 1);
    Run_seconds(1);
    EXPECT_EQ(States(), std::vector<int>{1});
    Run_seconds(3599);
    EXPECT_TRUE(States().empty());
    Run_seconds(1);
    EXPECT_EQ(States(), std::vector<int>{0}) << "3600 s after the input change";
    EXPECT_EQ(refr_cd.case_lights, 0xFFFF);
    Run_seconds(120);
    EXPECT_TRUE(States().empty());
}

// The timeout runs from the input change that loaded it: an on input released after 60 s
// (switch 1: off without an on input) does not restart it, so state 0 follows 120 s after the
// on input.
TEST_F(Case_lights, TheTimeoutRunsFromTheInputThatSetIt)
{
    ASSERT_EQ(Db_putval(1, refr_case_lights_timed), AOK);
    ASSERT_EQ(Db_putval(2, refr_case_lights_timeout), AOK);
    ASSERT_EQ(Db_putval(1, refr_case_lights_ovr_switch), AOK);
    Set(on_, 1);
    Run_seconds(1);
    EXPECT_EQ(States(), std::vector<int>{1});
    Run_seconds(59);
    Set(on_, 0);
    Run_seconds(1);
    EXPECT_EQ(States(), std::vector<int>{2});
    Run_seconds(59);
    EXPECT_TRUE(States().empty());
    Run_seconds(1);
    EXPECT_EQ(States(), std::vector<int>{0}) << "120 s after the on input";
}

// Switch 0 ends the override and its countdown: a timed override (2 minutes) cut short by
// switch 0 leaves nothing behind, so a new override without inputs (switch 1: off) is not
// ended by the old countdown. A new override takes its inputs as news, also when they read
// as before.
TEST_F(Case_lights, SwitchZeroEndsTheOverrideAndItsCountdown)
{
    ASSERT_EQ(Db_putval(1, refr_case_lights_timed), AOK);
    ASSERT_EQ(Db_putval(2, refr_case_lights_timeout), AOK);
    ASSERT_EQ(Db_putval(1, refr_case_lights_ovr_switch), AOK);
    Set(on_, 1);
    Run_seconds(1);
    EXPECT_EQ(States(), std::vector<int>{1});
    Run_seconds(30);
    ASSERT_EQ(Db_putval(0, refr_case_lights_ovr_switch), AOK);
    Set(on_, 0);
    Run_seconds(10);
    EXPECT_EQ(States(), std::vector<int>{0});
    ASSERT_EQ(Db_putval(1, refr_case_lights_ovr_switch), AOK);
    Run_seconds(1);
    EXPECT_EQ(States(), std::vector<int>{2});
    Run_seconds(150);
    EXPECT_TRUE(States().empty()) << "no countdown was left running";

    ASSERT_EQ(Db_putval(0, refr_case_lights_ovr_switch), AOK);
    Run_seconds(1);
    EXPECT_EQ(States(), std::vector<int>{0});
    ASSERT_EQ(Db_putval(1, refr_case_lights_ovr_switch), AOK);
    Run_seconds(1);
    EXPECT_EQ(States(), std::vector<int>{2}) << "the same inputs, news to the new override";
}

// A timeout longer than the 16-bit countdown holds (over 1092 minutes) lasts its full time: a
// 24-hour override ends 86400 s after the input change, not at 65534 s (18 h 12 min).
TEST_F(Case_lights, ADayLongOverrideLastsTheWholeDay)
{
    ASSERT_EQ(Db_putval(3, refr_case_lights_ovr_switch), AOK);
    ASSERT_EQ(Db_putval(1, refr_case_lights_timed), AOK);
    ASSERT_EQ(Db_putval(1440, refr_case_lights_timeout), AOK);
    Run_seconds(1);
    EXPECT_EQ(States(), std::vector<int>{0});
    Set(off_, 1);
    Run_seconds(1);
    EXPECT_EQ(States(), std::vector<int>{2});
    Run_seconds(65534);
    EXPECT_TRUE(States().empty()) << "18 h 12 min 14 s in";
    Run_seconds(86399 - 65534);
    EXPECT_TRUE(States().empty()) << "a second before the day is over";
    Run_seconds(1);
    EXPECT_EQ(States(), std::vector<int>{0}) << "86400 s after the input change";
    EXPECT_EQ(refr_cd.case_lights, 0xFFFF);
}

class Timed_defrost : public Case_fixture {};

TEST_F(Timed_defrost, StartTimeSendsTheRequestOnceInItsMinute)
{
    Node(NODE_TYPE_QM, 1, 21, "SG01CT01");
    ASSERT_EQ(Db_putval(6, octl_group_id, BPINDEX, 1), AOK);
    ASSERT_EQ(Db_putval(1, rf52_defr_cntl, 1, 1), AOK);
    ASSERT_EQ(Db_putval(2, rf52_defr_num_per_day_sp, 1, 1), AOK);
    ASSERT_EQ(Db_putval(400, rf52_defr_start_time_sp, 1, 1, 1), AOK);
    ASSERT_EQ(Db_putval(630, rf52_defr_start_time_sp, 1, 1, 2), AOK);
    // A second circuit of the type runs the same pass (not the first call).
    ASSERT_EQ(Db_putval(1, rf52_defr_cntl, 1, 2), AOK);
    Clock(6 * 3600 + 29 * 60);
    Plant(2, 3);
    Run_seconds(59);
    EXPECT_TRUE(Sent().empty());
    Run_seconds(60);  // 06:30:00 to 06:30:59
    const auto requests = Payloads_to(0x0115, 848);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], (bytes{0xF5, 0x03, 0x01, 0x00}));
    EXPECT_EQ(Sent()[0].sub, 6);
    EXPECT_EQ(Sent()[0].seq, 24);
    Run_seconds(120);
    EXPECT_EQ(Sent().size(), 1u);
}

// Every circuit of the type whose start time is due gets its request, not only the first one
// of the pass: two circuits starting at 05:15 each send once to their own node.
TEST_F(Timed_defrost, EveryDueCircuitOfThePassSendsItsRequest)
{
    Node(NODE_TYPE_QM, 1, 21, "SG01CT01");
    Node(NODE_TYPE_QM, 2, 22, "SG01CT02");
    for (int ct = 1; ct <= 2; ++ct) {
        ASSERT_EQ(Db_putval(1, rf52_defr_cntl, 1, ct), AOK);
        ASSERT_EQ(Db_putval(1, rf52_defr_num_per_day_sp, 1, ct), AOK);
        ASSERT_EQ(Db_putval(515, rf52_defr_start_time_sp, 1, ct, 1), AOK);
    }
    Clock(5 * 3600 + 14 * 60 + 50);
    Plant(2, 3);
    Run_seconds(80);
    EXPECT_EQ(Payloads_to(0x0115, 848).size(), 1u);
    EXPECT_EQ(Payloads_to(0x0116, 848).size(), 1u);
}

TEST_F(Timed_defrost, PointsWithoutAnAddressAreNotSentTo)
{
    Wire(NODE_TYPE_QM, 1, 0, "SG01CT01");
    ASSERT_EQ(Db_putval(1, rf52_defr_cntl, 1, 1), AOK);
    ASSERT_EQ(Db_putval(1, rf52_defr_num_per_day_sp, 1, 1), AOK);
    ASSERT_EQ(Db_putval(601, rf52_defr_start_time_sp, 1, 1, 1), AOK);
    Plant(1, 3);
    Run_seconds(120);
    EXPECT_TRUE(Sent().empty());
}

class Jqv : public Case_fixture {};

// The record going out to a JQV node: pending flag, day minute, weekday and the shut-down bits,
// by the flags of the refrigeration pass.
TEST_F(Jqv, StatusRecordCarriesTimeAndShutDown)
{
    Node(NODE_TYPE_DC, 1, 30, "SG01CT01");
    Plant(1, 5);
    Refr_select_rack(1);
    Refr_select_group(1);
    Refr_select_circuit(1);
    Clock(8 * 3600 + 15 * 60);  // minute 495, Tuesday (2)
    const struct {
        const char* name;
        bytes before;
        uint8_t flags;
        bytes after;
    } cases[] = {
        {"never set: time sent", {0, 0, 0, 0, 0xDC, 0x05, 0, 0, 0, 0, 0, 0, 0, 0}, 0,
         {1, 0, 0, 0, 0xEF, 0x01, 2, 0, 0, 0, 0, 0, 0, 0}},
        {"20-minute mark: time sent", {0, 0, 0, 0, 0x10, 0x00, 5, 0, 0, 0, 0, 0, 0, 0}, 1,
         {1, 0, 0, 0, 0xEF, 0x01, 2, 0, 0, 0, 0, 0, 0, 0}},
        {"between marks: no time", {0, 0, 0, 0, 0x10, 0x00, 5, 0, 0, 0, 0, 0, 0, 0}, 0,
         {1, 0, 0, 0, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"nothing to change: not written", {0, 0, 0, 0, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0}, 0,
         {0, 0, 0, 0, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"group shut down", {0, 0, 0, 0, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0}, 2,
         {1, 0, 0, 0, 0xFF, 0x7F, 0, 0x40, 0, 0, 0, 0, 0, 0}},
        {"shut-down ends", {0, 0, 0, 0, 0xFF, 0x7F, 0, 0x40, 0, 0, 0, 0, 0, 0}, 0,
         {1, 0, 0, 0, 0xFF, 0x7F, 0, 0x01, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Db_puta(c.before.data(), octl_dc_status_out, BPINDEX, 1), AOK);
        Jqv_step(c.flags);
        bytes rec(14);
        Db_geta(rec.data(), octl_dc_status_out, BPINDEX, 1);
        EXPECT_EQ(rec, c.after);
    }
}

// In the running cycle the day minute goes out to a JQV node at the first refrigeration pass and
// then every 20 minutes of the clock (08:00, 08:20, 08:40); between marks the minute is taken
// back (0x7FFF).
TEST_F(Jqv, TheDayMinuteGoesOutEveryTwentyMinutes)
{
    Node(NODE_TYPE_DC, 1, 30, "SG01CT01");
    Plant(1, 5);
    Clock(8 * 3600);
    std::vector<int> sent;
    for (int s = 0; s < 45 * 60; ++s) {
        Run_seconds(1);
        bytes rec(14);
        Db_geta(rec.data(), octl_dc_status_out, BPINDEX, 1);
        const int minute = rec[4] | rec[5] << 8;
        if (minute != 0x7FFF && (sent.empty() || sent.back() != minute)) sent.push_back(minute);
    }
    EXPECT_EQ(sent, (std::vector<int>{480, 500, 520}));
}

// In the running cycle the shut-down bit goes to a JQV node when the group closes its
// evaporators on a shut-down, the group's entry of its evaporator-close table is in use and one
// of the table's five entries names the rack's letter and the group's id; an unused entry of the
// group (0xFFFF) leaves the group running even when another entry names it.
TEST_F(Jqv, ShutDownFollowsTheCloseTableOnlyWhenTheGroupsEntryIsInUse)
{
    const struct {
        const char* what;
        int own_entry;  // entry [2][0], the group's own (group 1)
        int named_at;   // entry [2][3] of the table
        bool shut;
        bool enabled = true;  // the group closes its evaporators on a shut-down
    } rows[] = {
        {"own entry names the group", ('A' << 8) + 7, 0, true},
        {"another entry names the group", 0, ('A' << 8) + 7, true},
        {"own entry unused", 0xFFFF, ('A' << 8) + 7, false},
        {"no entry names the group", 0, ('B' << 8) + 7, false},
        {"an entry names another group of the rack", 0, ('A' << 8) + 8, false},
        {"the group does not close its evaporators", ('A' << 8) + 7, 0, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Refr_install();
        Init_timer_slots();
        Node(NODE_TYPE_DC, 1, 30, "SG01CT01");
        ASSERT_EQ(Db_puts("A", refr_racks_id, 1), AOK);
        ASSERT_EQ(Db_putval(7, rfsg_sctn_grps_id, 1), AOK);
        ASSERT_EQ(Db_putval(r.enabled ? 1 : 0, rfsg_close_evaps_on_shutdown, 1), AOK);
        ASSERT_EQ(Db_putval(2, rfsg_close_evaps_address, 1), AOK);
        ASSERT_EQ(Db_putval(r.own_entry, rfsg_close_evaps_status, 3, 1), AOK);
        ASSERT_EQ(Db_putval(r.named_at, rfsg_close_evaps_status, 3, 4), AOK);
        const bytes cleared(14, 0);
        ASSERT_EQ(Db_puta(cleared.data(), octl_dc_status_out, BPINDEX, 1), AOK);
        Plant(1, 5);
        Run_seconds(3);
        bytes rec(14);
        Db_geta(rec.data(), octl_dc_status_out, BPINDEX, 1);
        EXPECT_EQ((rec[7] & 0x40) != 0, r.shut);
    }
}

class Generic_nodes : public Case_fixture {
protected:
    static constexpr uint8_t INJECT = 201, HOLD = 202;
    void SetUp() override
    {
        Case_fixture::SetUp();
        std::memset(device_slots, 0, sizeof device_slots);
    }
    void TearDown() override
    {
        std::memset(device_slots, 0, sizeof device_slots);
        Case_fixture::TearDown();
    }
    // Description slot `slot` (1-10) for the generic node of board point bpidx: parameter 1 is
    // the injection (shut-down) key, parameter 2 the defrost-hold key.
    static void Describe(int bpidx, int slot)
    {
        ASSERT_TRUE(Store_direct(octl_generic_file_idx, slot, bpidx));  // the slot is filled below
        device_slot& d = device_slots[slot - 1];
        d.par_count = 2;
        d.par_number[0] = INJECT;
        d.par_number[1] = HOLD;
        d.par_subnumber[0] = d.par_subnumber[1] = 1;
        d.par_type[0] = d.par_type[1] = 'I';
        d.family.evap.case_inject_on = 1;
        d.family.evap.defrost_hold = 2;
    }
    // The single-parameter writes (890) that reached a node.
    static std::vector<bytes> Writes(int node) { return Payloads_to(uint16_t(256 + node), 890); }
    // Suction group 1 of rack A closes its evaporators through entry 3 of table 2.
    void Close_table(bool shut)
    {
        ASSERT_EQ(Db_puts("A", refr_racks_id, 1), AOK);
        ASSERT_EQ(Db_putval(7, rfsg_sctn_grps_id, 1), AOK);
        ASSERT_EQ(Db_putval(1, rfsg_close_evaps_on_shutdown, 1), AOK);
        ASSERT_EQ(Db_putval(2, rfsg_close_evaps_address, 1), AOK);
        ASSERT_EQ(Db_putval(shut ? ('A' << 8) + 7 : 0, rfsg_close_evaps_status, 3, 3), AOK);
    }
};

TEST_F(Generic_nodes, ShutDownFollowsTheCloseEvaporatorTableOncePerChange)
{
    Node(NODE_TYPE_GN, 4, 44, "SG01CT01");
    Node(NODE_TYPE_GN, 5, 45, "SG01CT01", 0);  // silent
    Describe(4, 1);
    Describe(5, 1);
    Close_table(false);
    Plant(1, 6);
    Run_seconds(3);
    EXPECT_TRUE(Writes(44).empty());
    Close_table(true);
    Run_seconds(3);
    ASSERT_EQ(Writes(44).size(), 1u);
    EXPECT_EQ(Writes(44)[0], (bytes{6, 1, 0, INJECT, 0, 1, 0, 'I', 0, 0, 0, 0, 1})) << "injection key, 1";
    Close_table(false);
    Run_seconds(3);
    ASSERT_EQ(Writes(44).size(), 2u);
    EXPECT_EQ(Writes(44)[1].back(), 0);
    EXPECT_TRUE(Writes(45).empty());
}

TEST_F(Generic_nodes, GlobalSetpointDefrostStartsAndEndsTheGroup)
{
    device_desc* d = Device_desc_of_slot(2);
    ASSERT_NE(d, nullptr);
    d->defrost_state_param = 17;
    // Nodes 1-4 on setpoint 4: 1 and 2 usable, 3 without a description, 4 with a node status
    // of 2 (only 1 counts); node 5 on setpoint 9.
    for (int i : {1, 2, 3, 5}) Node(NODE_TYPE_GN, i, i, "GN");
    Node(NODE_TYPE_GN, 4, 4, "GN", 2);
    for (int i : {1, 2, 3, 4}) ASSERT_EQ(Db_putval(4, octl_gsp_defrost, BPINDEX, i), AOK);
    ASSERT_EQ(Db_putval(9, octl_gsp_defrost, BPINDEX, 5), AOK);
    for (int i : {1, 2, 4, 5}) ASSERT_TRUE(Store_direct(octl_generic_file_idx, 2, i));

    Describe(1, 2);
    Run_queued_tasks();
    Gsp_coord_defrost(4);
    Run_queued_tasks();
    EXPECT_TRUE(Writes(1).empty());
    ASSERT_EQ(Db_putval(1, octl_generic_value, 2, 17), AOK);
    Gsp_coord_defrost(4);
    Run_queued_tasks();
    ASSERT_EQ(Writes(1).size(), 1u);
    ASSERT_EQ(Writes(2).size(), 1u);
    EXPECT_EQ(Writes(1)[0], (bytes{6, 1, 0, HOLD, 0, 1, 0, 'I', 0, 0, 0, 0, 1})) << "defrost-hold key, 1";
    EXPECT_TRUE(Writes(3).empty()) << "no description";
    EXPECT_TRUE(Writes(4).empty()) << "node status 2";
    EXPECT_TRUE(Writes(5).empty()) << "another setpoint";
    Gsp_coord_defrost(4);
    Run_queued_tasks();
    EXPECT_EQ(Writes(1).size(), 1u) << "no repeat while the group defrosts";
    ASSERT_EQ(Db_putval(0, octl_generic_value, 2, 17), AOK);
    Gsp_coord_defrost(4);
    Run_queued_tasks();
    ASSERT_EQ(Writes(1).size(), 2u);
    ASSERT_EQ(Writes(2).size(), 2u);
    EXPECT_EQ(Writes(1)[1].back(), 0);
    EXPECT_EQ(Writes(2)[1].back(), 0);

    kernel_test::Log_clear();
    Gsp_coord_defrost(0);
    Gsp_coord_defrost(101);
    EXPECT_EQ(kernel_test::Log_count("ERROR: REFR: coordinated defrost of global setpoint"), 2);
}

}  // namespace
}  // namespace case_test

}  // namespace case_coordination_test_file
