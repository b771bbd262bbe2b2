// The refrigeration task in virtual time: its start states, the switching off of the
// refrigeration relays, the walk over the plant, the countdown tick, the passes and their
// intervals, and the suction dew-point record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Database/db_access.h"
#include "Database/tests/engine_fixture.h"
#include "kernel/refrigerant.h"
#include "kernel/timer.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/eepr_valve.h"
#include "refrigeration/refr_task.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/tests/refr_fixture.h"

using refr_test::Refr_fixture;

// The names of this file are its own also where it is compiled in a batch with others.
namespace refr_task_test_file {

namespace {

bool Timer_running()
{
    const timer_slot* t = Get_timer_slot(refrigeration_timer);
    return t && (t->state == TIMER_RUNNING_ONCE || t->state == TIMER_RUNNING);
}

int16_t Dewpt_slot(int slot)
{
    int16_t record[6];
    uint8_t raw[sizeof record];
    Db_geta(raw, refr_suct_dewpt);
    std::memcpy(record, raw, sizeof record);
    return record[slot];
}

void Set_dewpt_record(int16_t value)
{
    int16_t record[6];
    for (int16_t& v : record) v = value;
    uint8_t raw[sizeof record];
    std::memcpy(raw, record, sizeof record);
    ASSERT_EQ(Db_puta(raw, refr_suct_dewpt), AOK);
}

}  // namespace

// Each start message moves the state on; the set-up (marked by the compressor status it
// writes) runs on 1 to 2 and 3 to 2 only, and a stop keeps every output as it is.
TEST_F(Refr_fixture, StartMessagesWalkTheStates)
{
    Rack(1, {1});
    Group(1, 1, 0);
    const int relay = Relay(rfcp_outp, 1, 1, 503, "RK01SG01CP01");
    struct row {
        int state_after;
        bool timer_running;
        bool setup_ran;
        bool relay_switched_off;
    };
    const row rows[] = {
        {1, false, false, true},   // created, outputs off, timer not started
        {2, true, true, false},    // set-up, timer started
        {3, false, false, false},  // stopped: outputs kept
        {2, true, true, true},     // restart: outputs off and set-up
        {3, false, false, false},
    };
    int step = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(step++);
        ASSERT_EQ(Db_putval(0, rfcp_status, 1, 1), AOK);
        ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, relay), AOK);
        Start_message();
        EXPECT_EQ(init_message_count, r.state_after);
        EXPECT_EQ(Timer_running(), r.timer_running);
        EXPECT_EQ(Db_getval(rfcp_status, 1, 1), r.setup_ran ? 4 : 0);
        EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, relay), r.relay_switched_off ? 0 : 1);
    }
}

TEST_F(Refr_fixture, FirstStartRebuildsPatternsOnlyWhenAsked)
{
    for (int asked : {100, 7}) {
        SCOPED_TRACE(asked);
        Refr_install();
        Init_timer_slots();
        ASSERT_EQ(Db_putval(asked, refr_rebuild_patterns), AOK);
        Start_message();
        EXPECT_EQ(Db_getval(refr_rebuild_patterns), asked == 100 ? 255 : asked);
    }
}

// Relays of the racks are switched off by their override status; operator holds stay, and
// points that are not on a board or not refrigeration relays are left alone.
TEST_F(Refr_fixture, OutputsOffHonoursTheOverrideStatus)
{
    struct row {
        uint8_t status;
        uint8_t value_after;
        uint8_t status_after;
    };
    const row rows[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 2}, {3, 0, 0}, {4, 1, 4}, {5, 0, 0}};
    int cp = 1;
    int slots[6];
    for (const row& r : rows) {
        char tag[20];
        std::snprintf(tag, sizeof tag, "RK01SG01CP%02d", cp);
        slots[cp - 1] = Relay(rfcp_outp, 1, cp, 503 + cp, tag);
        ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, slots[cp - 1]), AOK);
        // The operator's and the control's statuses, some beyond what a user may enter.
        engine_test::Store<uint8_t>(digi_override_status, uint32_t(slots[cp - 1] - 1), r.status);
        ASSERT_EQ(Db_getval(digi_override_status, BPINDEX, slots[cp - 1]), r.status);
        ++cp;
    }
    const int other = Relay(rfcp_outp, 2, 1, 520, "LIGHTS");
    const int unwired = Relay(rfcp_outp, 2, 2, 0, "RK02SG02CP02");
    for (int s : {other, unwired}) ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, s), AOK);

    Refr_outputs_off();

    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(int(rows[i].status));
        EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, slots[i]), rows[i].value_after);
        EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, slots[i]), rows[i].status_after);
    }
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, other), 1);
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, unwired), 1);
}

TEST_F(Refr_fixture, WithoutRacksTicksReArmTheTimerButNoCycleRuns)
{
    ASSERT_EQ(Db_putval(0, refr_num_of_racks), AOK);
    Start_running();
    const uint16_t refr_before = refr_cd.refr_algo;
    Run_cycles(30);
    EXPECT_TRUE(Timer_running());
    EXPECT_EQ(refr_cd.refr_algo, refr_before);
    EXPECT_EQ(refr_cd.broadcast, 0xFFFF);
}

TEST_F(Refr_fixture, TheWalkVisitsExistingRacksUpToTheirCount)
{
    struct row {
        const char* what;
        int racks;
        uint8_t exists[5];
        std::vector<int> walked;
    };
    const std::vector<row> rows = {
        {"all present", 3, {1, 1, 1, 0, 0}, {1, 2, 3}},
        {"gaps are skipped and not counted", 2, {0, 1, 0, 1, 1}, {2, 4}},
        {"count below the existing racks", 1, {1, 1, 1, 1, 1}, {1}},
        {"count above the existing racks", 5, {0, 0, 1, 0, 0}, {3}},
        {"no racks", 0, {1, 1, 1, 1, 1}, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(Db_putval(r.racks, refr_num_of_racks), AOK);
        for (int rk = 1; rk <= 5; ++rk) ASSERT_EQ(Db_putval(r.exists[rk - 1], refr_rack_exists, rk), AOK);
        uint8_t out[5];
        const int n = Refr_walk_racks(out);
        EXPECT_EQ(std::vector<int>(out, out + n), r.walked);
    }
}

TEST_F(Refr_fixture, SuctionGroupNumbersOutsideOneToFiveAreSkippedAndLoggedOnce)
{
    Rack(1, {2, 0, 4, 6});
    for (int pass = 0; pass < 3; ++pass) {
        uint8_t out[5];
        const int n = Refr_walk_groups(1, out);
        EXPECT_EQ(std::vector<int>(out, out + n), (std::vector<int>{2, 4}));
    }
    EXPECT_EQ(Log_count("ERROR: rack 1 position 2 names suction group 0"), 1);
    EXPECT_EQ(Log_count("ERROR: rack 1 position 4 names suction group 6"), 1);
    // Corrected, then broken again: reported again.
    ASSERT_EQ(Db_putval(3, refr_sctn_grp_index, 1, 2), AOK);
    uint8_t out[5];
    Refr_walk_groups(1, out);
    ASSERT_EQ(Db_putval(0, refr_sctn_grp_index, 1, 2), AOK);
    Refr_walk_groups(1, out);
    EXPECT_EQ(Log_count("ERROR: rack 1 position 2 names suction group 0"), 2);
}

TEST(Refr_countdowns, ElementTicksStopAtZeroAndKeepStopped)
{
    const std::pair<uint16_t, uint16_t> c16[] = {{0xFFFF, 0xFFFF}, {0, 0}, {1, 0}, {60, 59}, {0xFFFE, 0xFFFD}};
    for (auto [in, out] : c16) {
        uint16_t t = in;
        Countdown16_tick(&t);
        EXPECT_EQ(t, out) << in;
    }
    const std::pair<int32_t, int32_t> c32[] = {{-1, -1}, {0, 0}, {1, 0}, {-7, -7}, {3600, 3599}};
    for (auto [in, out] : c32) {
        int32_t t = in;
        Countdown32_tick(&t);
        EXPECT_EQ(t, out) << in;
    }
}

// The tick reaches the countdowns of configured elements once per cycle and no others.
TEST_F(Refr_fixture, TheTickReachesConfiguredElementsOnce)
{
    Rack(2, {3, 3}, 1);  // group 3 named twice: still ticked once
    Group(3, 2, 1);
    ASSERT_EQ(Db_putval(1, rfsc_num_of_subc), AOK);
    ASSERT_EQ(Db_putval(1, rfsc_num_of_valves, 1), AOK);
    ASSERT_EQ(Db_putval(2, glob_leak_number_of_detectors), AOK);
    ASSERT_EQ(Db_putval(4, rfcd_num_of_fans, 2), AOK);
    ASSERT_EQ(Db_putval(1, rfcd_air_paired_fans, 2), AOK);
    Refr_stop_countdowns();
    struct probe {
        const char* what;
        uint16_t* t;
        uint16_t after;
    };
    const probe probes[] = {
        {"rack 2", &refr_cd.rack[1][7], 9},
        {"rack 1 (not in use)", &refr_cd.rack[0][0], 10},
        {"fan pair 2 of rack 2", &refr_cd.fan_pair[1][1][1], 9},
        {"fan pair 3 of rack 2 (2 pairs of 4 fans)", &refr_cd.fan_pair[1][2][0], 10},
        {"group 3", &refr_cd.group[2][4], 9},
        {"group 1 (in no rack)", &refr_cd.group[0][0], 10},
        {"compressor 2 of group 3", &refr_cd.compressor[2][1][9], 9},
        {"compressor 3 of group 3 (2 configured)", &refr_cd.compressor[2][2][0], 10},
        {"circuit 1 of group 3", &refr_cd.circuit[2][0][8], 9},
        {"circuit 2 of group 3 (1 configured)", &refr_cd.circuit[2][1][0], 10},
        {"subcooler 1", &refr_cd.subcooler[0], 9},
        {"subcooler 1 valve 1", &refr_cd.subcooler_valve[0][0][1], 9},
        {"subcooler 1 valve 2 (1 configured)", &refr_cd.subcooler_valve[0][1][0], 10},
        {"subcooler 1 stage 2 (default 2 stages)", &refr_cd.subcooler_stage[0][1], 9},
        {"subcooler 2 (1 configured)", &refr_cd.subcooler[1], 10},
        {"leak detector 2", &refr_cd.leak[1][3], 9},
        {"leak detector 3 (2 configured)", &refr_cd.leak[2][0], 10},
    };
    for (const probe& p : probes) *p.t = 10;
    refr_cd.case32[2][0][14] = 10;
    refr_cd.rack32[1] = 10;
    Refr_tick_countdowns();
    for (const probe& p : probes) EXPECT_EQ(*p.t, p.after) << p.what;
    EXPECT_EQ(refr_cd.case32[2][0][14], 9);
    EXPECT_EQ(refr_cd.rack32[1], 9);

    // Inside a configured element's countdowns a stopped one stays stopped, an expired one
    // stays at 0 and one at 1 expires.
    const struct {
        uint16_t before16, after16;
        int32_t before32, after32;
    } states[] = {{0xFFFF, 0xFFFF, -1, -1}, {0, 0, 0, 0}, {1, 0, 1, 0}, {0xFFFE, 0xFFFD, 100000, 99999}};
    for (const auto& st : states) {
        refr_cd.compressor[2][1][4] = st.before16;
        refr_cd.circuit[2][0][3] = st.before16;
        refr_cd.case32[2][0][7] = st.before32;
        Refr_tick_countdowns();
        EXPECT_EQ(refr_cd.compressor[2][1][4], st.after16) << st.before16;
        EXPECT_EQ(refr_cd.circuit[2][0][3], st.after16) << st.before16;
        EXPECT_EQ(refr_cd.case32[2][0][7], st.after32) << st.before32;
    }
}

// The set-up stops every countdown, loads the pass intervals, spreads the anti-sweat heaters
// over one cycle and loads the floating-suction countdowns of each group.
TEST_F(Refr_fixture, SetupStopsCountdownsAndStaggersTheHeaters)
{
    Rack(1, {2});
    Group(2, 1, 4);
    for (int ct : {1, 2, 4}) ASSERT_EQ(Db_putval(1, rfct_antisweat_enable, 2, ct), AOK);
    ASSERT_EQ(Db_putval(20, rfct_antisweat_cycle, 2), AOK);
    ASSERT_EQ(Db_putval(7, syst_refr_algo_interval), AOK);
    refr_cd.leak[5][0] = 3;
    Start_running();
    EXPECT_EQ(refr_cd.leak[5][0], 0xFFFF);
    EXPECT_EQ(refr_cd.copeland, 0xFFFF);
    EXPECT_EQ(refr_cd.broadcast, 0xFFFF);
    EXPECT_EQ(refr_cd.refr_algo, 7);
    EXPECT_EQ(refr_cd.circuit_algo, 15);
    EXPECT_EQ(refr_cd.cond_algo, 1);
    // 20 minutes over 3 heaters: 400 s apart.
    EXPECT_EQ(refr_cd.circuit[1][0][CIRCUIT_CD_ANTISWEAT], 400);
    EXPECT_EQ(refr_cd.circuit[1][1][CIRCUIT_CD_ANTISWEAT], 800);
    EXPECT_EQ(refr_cd.circuit[1][2][CIRCUIT_CD_ANTISWEAT], 0xFFFF);
    EXPECT_EQ(refr_cd.circuit[1][3][CIRCUIT_CD_ANTISWEAT], 1200);
    EXPECT_EQ(refr_cd.group[1][0], 60);  // temperature modulation, its default interval
    EXPECT_EQ(refr_cd.group[1][1], 60);
    EXPECT_EQ(Db_getval(rfsg_algo_sctn_status, 2), 8);
    EXPECT_EQ(Db_getval(rfct_algo_status, 2, 3), 1);
}

// The heaters of circuit 1 of suction group 2, enabled, with a cycle of 20 minutes: a relay
// heater (9101) or an analog one (301) with a floor of 25.5 %, the circuit never defrosting by
// schedule. The cycle's dew point is 0 (no method), below every band. Started: the set-up loads
// the heater's countdown with one cycle.
class Refr_heaters : public Refr_fixture {
protected:
    static void Heater(int digital_analog)
    {
        Rack(1, {2});
        Group(2, 1, 1);
        ASSERT_EQ(Db_putval(1, rfct_antisweat_enable, 2, 1), AOK);
        ASSERT_EQ(Db_putval(digital_analog, rfct_antisweat_digi_anlg, 2, 1), AOK);
        ASSERT_EQ(Db_putval(20, rfct_antisweat_cycle, 2), AOK);
        ASSERT_EQ(Db_putval(0, rfct_defr_num_per_day, 2, 1), AOK);
        if (digital_analog == 0) {
            ASSERT_GT(Relay(rfct_antisweat, 2, 1, 9101, "AS 2-1"), 0);
        } else {
            ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_anlg_antisweat, 2, 1), AOK);
            const int slot = Db_getval(rfct_anlg_antisweat, 2, 1);
            // A reference of any analog type: its slot is taken in the sensor inputs' tables.
            ASSERT_EQ(Db_putval(301, point_type_rec[refr_test::TYPE_SI].pnum[0], BPINDEX, slot), AOK);
            ASSERT_EQ(Db_putfval(25.5f, rfct_min_antisweat_percent, 2, 1), AOK);
        }
        Start_running();
        ASSERT_EQ(Countdown(), 1200);
    }
    static uint16_t Countdown() { return refr_cd.circuit[1][0][CIRCUIT_CD_ANTISWEAT]; }
};

// A relay heater within its phase waits for its countdown, then decides (below the band: off
// for a whole cycle) and waits again.
TEST_F(Refr_heaters, ARelayHeaterDecidesWhenItsPhaseRunsOut)
{
    Heater(0);
    Run_cycles(600);
    EXPECT_EQ(Countdown(), 600);
    EXPECT_EQ(Db_getval(rfct_antisweat_cycle_counter, 2, 1), 0) << "no decision yet";
    Run_cycles(601);
    EXPECT_EQ(Countdown(), 1199);
    EXPECT_EQ(Db_getval(rfct_antisweat_cycle_counter, 2, 1), 1200);
    EXPECT_EQ(Db_getval(rfct_antisweat_state, 2, 1), 0);
}

// A relay heater whose circuit starts to defrost is switched off at once and its phase ends,
// unless it is controlled during defrost: its phase then goes on.
TEST_F(Refr_heaters, ADefrostEndsARelayHeatersPhaseUnlessControlledThrough)
{
    for (int during : {0, 1}) {
        SCOPED_TRACE(during);
        if (during == 1) {
            TearDown();
            SetUp();
        }
        Heater(0);
        ASSERT_EQ(Db_putval(during, rfct_antisw_cntl_during_defr, 2, 1), AOK);
        Run_cycles(5);
        ASSERT_EQ(Countdown(), 1195);
        ASSERT_EQ(Db_putval(3, rfct_algo_status, 2, 1), AOK);  // defrosting
        Run_cycles(1);
        EXPECT_EQ(Countdown(), during == 1 ? 1194 : 0);
    }
}

// An analog heater follows the dew point every second, its countdown running or not: below the
// band its output holds the floor.
TEST_F(Refr_heaters, AnAnalogHeaterIsSteppedEverySecond)
{
    Heater(1);
    Run_cycles(2);
    EXPECT_GT(Countdown(), 1) << "the countdown runs";
    EXPECT_FLOAT_EQ(Db_getfval(anlg_current_value, rfct_anlg_antisweat, 2, 1), 25.5f);
}

// With the reads of the enable flag traced every enabled heater is stepped, so that each of
// its reads is seen: the pass's own read and the step's, each second.
TEST_F(Refr_heaters, ATracedHeaterWithinItsPhaseIsStillStepped)
{
    Heater(0);
    Run_cycles(5);
    int lines = 0;
    {
        const refr_test::Traced_reads trace(rfct_antisweat_enable);
        Run_cycles(1);
        lines = trace.Lines();
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(Countdown(), 1194);
}

// A pass whose countdown was stopped by the set-up first runs one interval after the cycle
// that loads it; the broadcast writes the site slot (no dew point: no value) on its first run.
TEST_F(Refr_fixture, TheBroadcastFirstRunsOneIntervalAfterStart)
{
    Rack(1, {1});
    Group(1, 1, 1);
    Set_dewpt_record(0);
    Start_running();
    Run_cycles(10);
    EXPECT_EQ(Dewpt_slot(0), 0);
    Run_cycles(1);
    EXPECT_EQ(Dewpt_slot(0), 0x7FFF);
    EXPECT_FLOAT_EQ(Db_getfval(glob_calculated_dewpoint), 0.0f);
}

TEST_F(Refr_fixture, StoppedTaskRunsNoCyclesFromATickStillQueued)
{
    Rack(1, {1});
    Start_running();
    Run_cycles(2);
    Start_message();  // stop
    const uint16_t cond = refr_cd.cond_algo;
    Refr_timer_callback(refrigeration_timer);  // a late tick
    Run_cycles(5);
    EXPECT_EQ(refr_cd.cond_algo, cond);
    EXPECT_FALSE(Timer_running());
}

// The suction group's slot follows its saturated suction temperature in tenths of the display
// unit, and is rewritten only when it moves by a whole degree or gains or loses its value.
TEST_F(Refr_fixture, SuctionDewPointSlotChangesByAWholeDegreeOnly)
{
    Rack(1, {2});
    Group(2, 1, 2);
    Wire(refr_test::TYPE_DC, 1, 7, "SG02CT02 DC");
    const int psi = Sensor(rfsg_sctn_psi, 2, 501);
    const int refrigerant = Db_getval(refr_refrigerant, 1);
    auto tenths = [&](float p, bool celsius) {
        float t = Temp_from_psig(refrigerant, p);
        if (celsius) t = (t - 32.0f) / 1.8f;
        return int16_t((t + (t < 0 ? -0.05f : 0.05f)) * 10.0f);
    };
    Set_dewpt_record(0);
    ASSERT_EQ(Db_putval(1, syst_refr_bdcast_interval), AOK);
    Start_running();
    struct row {
        const char* what;
        float psig;
        bool wired;
        int unit;
        bool expect_new;  // the slot takes the new value; otherwise it keeps the previous one
    };
    const row rows[] = {
        {"first value", 40.0f, true, 3, true},
        {"a fraction of a degree", 40.3f, true, 3, false},
        {"a whole degree", 43.0f, true, 3, true},
        {"sensor without an address: no value", 43.0f, false, 3, true},
        {"back", 43.0f, true, 3, true},
        {"display in degrees C", 43.0f, true, 4, true},
    };
    const uint16_t si_num = point_type_rec[refr_test::TYPE_SI].pnum[0];
    int16_t previous = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(Db_putval(r.unit, syst_mmiunits_temp), AOK);
        ASSERT_EQ(Db_putval(r.wired ? 501 : 0, si_num, BPINDEX, psi), AOK);
        ASSERT_EQ(Db_putfval(r.psig, anlg_current_value, BPINDEX, psi), AOK);
        Run_cycles(2);
        const int16_t expected = r.wired ? tenths(r.psig, r.unit == 4) : int16_t(0x7FFF);
        EXPECT_EQ(Dewpt_slot(2), r.expect_new ? expected : previous);
        previous = Dewpt_slot(2);
    }
    EXPECT_EQ(Dewpt_slot(1), 0);  // a group without case controllers is left alone
}

// The site slot follows the measured site dew point in tenths of a degree F and is rewritten
// only when it moves a whole degree or more from the value last written: 50.0 F is 500, 50.9
// (509) is nine tenths and leaves it, 51.0 (510) is written, 50.1 (501) leaves it, 50.0 from
// 510 is written again.
TEST_F(Refr_fixture, SiteDewPointSlotMovesByAWholeDegree)
{
    Rack(1, {1});
    Group(1, 0, 1);
    const int sensor = Sensor(glob_dewpoint_sensor, 1, 0x0203);
    ASSERT_EQ(Db_putval(1, hvac_num_dept_sensors), AOK);
    ASSERT_EQ(Db_putval(2, rfct_dewpoint_method), AOK);
    ASSERT_EQ(Db_putval(3, syst_mmiunits_temp), AOK);
    ASSERT_EQ(Db_putval(1, syst_refr_bdcast_interval), AOK);
    Set_dewpt_record(0);
    Start_running();
    const struct {
        float dew_point;
        int16_t slot;
    } rows[] = {{50.0f, 500}, {50.9f, 500}, {51.0f, 510}, {50.1f, 510}, {50.0f, 500}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.dew_point);
        ASSERT_EQ(Db_putfval(r.dew_point, anlg_current_value, BPINDEX, sensor), AOK);
        Run_cycles(2);
        EXPECT_EQ(Dewpt_slot(0), r.slot);
    }
}

// Dew point from the dry bulb and the site humidity, worked by the Magnus formula: 70 F at 50 %
// is 50.52 F (stored as 50.5); 10 F at 10 % is -35.5 F, which counts as no dew point (0); without either sensor
// there is none either.
TEST_F(Refr_fixture, SiteDewPointFromDryBulbAndHumidity)
{
    struct row {
        const char* what;
        bool dry_bulb_wired;
        bool humidity_wired;
        float dry_bulb;
        float humidity;
        float dew_point;
    };
    const row rows[] = {
        {"mild and humid", true, true, 70.0f, 50.0f, 50.52f},
        {"below zero is none", true, true, 10.0f, 10.0f, 0.0f},
        {"no humidity sensor", true, false, 70.0f, 50.0f, 0.0f},
        {"no dry-bulb sensor", false, true, 70.0f, 50.0f, 0.0f},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        Refr_install();
        Init_timer_slots();
        Rack(1, {1});
        Group(1, 0, 1);
        ASSERT_EQ(Db_putval(1, rfct_dewpoint_method), AOK);
        ASSERT_EQ(Db_putval(1, hvac_num_humi_sensors), AOK);
        if (r.dry_bulb_wired) {
            ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_dry_bulb_temp), AOK);
            const int slot = Db_getval(rfct_dry_bulb_temp);
            ASSERT_EQ(Db_putval(0x0206, point_type_rec[refr_test::TYPE_SI].pnum[0], BPINDEX, slot), AOK);
            ASSERT_EQ(Db_putfval(r.dry_bulb, anlg_current_value, BPINDEX, slot), AOK);
        } else if (Db_getval(rfct_dry_bulb_temp) != 0) {
            ASSERT_EQ(Db_putval(BP_FREE, rfct_dry_bulb_temp), AOK);
        }
        if (r.humidity_wired) {
            const int slot = Sensor(glob_inside_humidity, 1, 0x0207);
            ASSERT_EQ(Db_putfval(r.humidity, anlg_current_value, BPINDEX, slot), AOK);
        } else if (Db_getval(glob_inside_humidity, 1) != 0) {
            ASSERT_EQ(Db_putval(BP_FREE, glob_inside_humidity, 1), AOK);
        }
        ASSERT_EQ(Db_putfval(99.0f, glob_calculated_dewpoint), AOK);
        Start_running();
        Run_cycles(1);
        EXPECT_NEAR(Refr_site_dewpoint(), r.dew_point, 0.01f);
        // The stored value is held in tenths.
        EXPECT_NEAR(Db_getfval(glob_calculated_dewpoint), r.dew_point, 0.051f);
    }
}

// A circuit whose evaporator-pressure valve regulates steps every second, and only once a second
// also in the seconds when the circuit pass runs (every 15 s). With Kp 1.0 and an integration
// period of 60 s an error of 0.5 adds 0.5 / 60 to the valve's integral at each step, so thirty
// seconds that hold two circuit passes add 30 x 0.5 / 60 = 0.25.
TEST_F(Refr_fixture, ValveRegulatedCircuitStepsOnceEverySecond)
{
    Rack(1, {1});
    Group(1, 0, 1);
    ASSERT_EQ(Db_putval(0, rfct_type, 1, 1), AOK);
    ASSERT_EQ(Db_putval(2, rfct_temp_cntl_enabl, 1, 1), AOK);
    ASSERT_EQ(Db_putval(1, rfct_num_of_sensors_per_circ, 1, 1), AOK);
    ASSERT_EQ(Db_putval(0, rfct_defr_num_per_day, 1, 1), AOK);
    ASSERT_EQ(Db_putfval(35.0f, rfct_target_temp, 1, 1), AOK);
    ASSERT_EQ(Db_putfval(1.0f, rfct_eepr_p_gain), AOK);
    ASSERT_EQ(Db_putfval(0.0f, rfct_eepr_d_gain), AOK);
    ASSERT_EQ(Db_putval(60, rfct_eepr_intgr_period), AOK);
    ASSERT_EQ(Db_putval(15, syst_circ_algo_interval), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_case_temp, 1, 1, 1), AOK);
    const int sensor = Db_getval(rfct_case_temp, 1, 1, 1);
    ASSERT_EQ(Db_putval(0x0208, point_type_rec[refr_test::TYPE_SI].pnum[0], BPINDEX, sensor), AOK);
    ASSERT_EQ(Db_putfval(35.5f, anlg_current_value, BPINDEX, sensor), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_temp_cntl_vo, 1, 1), AOK);
    const int valve = Db_getval(rfct_temp_cntl_vo, 1, 1);
    ASSERT_EQ(Db_putval(0x0305, point_type_rec[refr_test::TYPE_SI].pnum[0], BPINDEX, valve), AOK);
    Start_running();
    Run_cycles(5);
    ASSERT_EQ(Db_getval(rfct_algo_status, 1, 1), 0);
    const float before = eepr_state[0][0].integral;
    Run_cycles(30);
    EXPECT_NEAR(eepr_state[0][0].integral - before, 30 * 0.5f / 60.0f, 1e-3f);
}

// Rail heat runs in the cycle before the site dew point is taken: its own dew point (60 F from
// its sensor, first computed at its sixth call, that is the sixth cycle; above the upper dew
// point of 50 F the duty is the full 100 %) goes to the rail's status and duty, while the site's dew point (none: 0) is what every cycle
// leaves in the site value.
TEST_F(Refr_fixture, RailHeatRunsBeforeTheSiteDewPoint)
{
    Rack(1, {1});
    Group(1, 0, 1);
    ASSERT_EQ(Db_putval(0, rfct_dewpoint_method), AOK);
    ASSERT_EQ(Db_putval(1, rail_relay_count), AOK);
    ASSERT_EQ(Db_putval(10, rail_cycle_time), AOK);
    ASSERT_EQ(Db_putval(2, rail_dewpoint_method), AOK);
    ASSERT_EQ(Db_putfval(50.0f, rail_dew_spoint, 1), AOK);
    ASSERT_EQ(Db_putfval(40.0f, rail_dew_spoint2, 1), AOK);
    ASSERT_EQ(Db_putval(20, rail_duty_cycle, 1), AOK);
    ASSERT_EQ(Db_putval(100, rail_duty_cycle2, 1), AOK);
    const int dew = Sensor(rail_dewpoint, 1, 0x0204);
    ASSERT_EQ(Db_putfval(60.0f, anlg_current_value, BPINDEX, dew), AOK);
    Start_running();
    for (int cycle = 1; cycle <= 12; ++cycle) {
        SCOPED_TRACE(cycle);
        Run_cycles(1);
        EXPECT_FLOAT_EQ(Db_getfval(glob_calculated_dewpoint), 0.0f);
        EXPECT_FLOAT_EQ(Db_getfval(rail_current_dewpoint), cycle < 6 ? 0.0f : 60.0f);
        EXPECT_EQ(Db_getval(rail_current_duty, 1), cycle < 6 ? 0 : 100);
    }
}

TEST_F(Refr_fixture, AZeroPassIntervalHoldsThePassAndIsLoggedOnce)
{
    Rack(1, {1});
    Set_dewpt_record(0);
    Start_running();
    engine_test::Store<uint8_t>(syst_refr_bdcast_interval, 0, 0);  // below its limits
    Run_cycles(40);
    EXPECT_EQ(Dewpt_slot(0), 0);
    EXPECT_EQ(Log_count("ERROR: REFR: the broadcast pass interval is 0"), 1);
}

// With case controllers on the group, an unchanged record is still sent once 30 s of broadcast
// intervals have passed; without them nothing is sent.
TEST_F(Refr_fixture, AnUnchangedRecordIsBroadcastAgainAfterThirtySeconds)
{
    struct row {
        int interval;
        bool case_controllers;
        std::vector<int> sent_at;  // cycle numbers of the broadcasts within the first 75
    };
    const std::vector<row> rows = {
        {10, true, {11, 41, 71}},
        {7, true, {8, 43}},
        {30, true, {31, 61}},
        {10, false, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.interval);
        Refr_install();
        Init_timer_slots();
        Rack(1, {1});
        Group(1, 0, 1);
        if (r.case_controllers) Wire(refr_test::TYPE_DC, 1, 7, "SG01CT01");
        else Wire(refr_test::TYPE_DC, 1, 7, "SG02CT01");
        Set_dewpt_record(0);
        ASSERT_EQ(Db_putval(r.interval, syst_refr_bdcast_interval), AOK);
        Start_running();
        std::vector<int> sent;
        uint32_t before = Refr_cycle_state().broadcasts;
        for (int cycle = 1; cycle <= 75; ++cycle) {
            Run_cycles(1);
            if (Refr_cycle_state().broadcasts != before) sent.push_back(cycle);
            before = Refr_cycle_state().broadcasts;
        }
        EXPECT_EQ(sent, r.sent_at);
    }
}

// STARTR brings the task to running from any state, STOPR to stopped; each sends only the
// start messages that its state needs.
TEST_F(Refr_fixture, ConsoleStartAndStopReachTheirStateFromAnyState)
{
    struct row {
        int messages_first;  // start messages to reach the state tested
        bool start;
        int state_after;
    };
    const row rows[] = {
        {0, true, 2}, {1, true, 2}, {2, true, 2}, {3, true, 2},
        {0, false, 0}, {1, false, 3}, {2, false, 3}, {3, false, 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.messages_first * 2 + (r.start ? 1 : 0));
        Refr_install();
        Init_timer_slots();
        for (int i = 0; i < r.messages_first; ++i) Start_message();
        EXPECT_TRUE(r.start ? Refr_console_start() : Refr_console_stop());
        EXPECT_EQ(init_message_count, r.state_after);
    }
}

TEST_F(Refr_fixture, WithoutAFreeTimerSlotTheTaskStaysUnstarted)
{
    int id = 0;
    while (Create_timer(&id, 0, nullptr) == 0) {
    }
    Start_message();
    EXPECT_EQ(init_message_count, 0);
    EXPECT_EQ(Log_count("ERROR: REFR: no timer slot is free"), 1);
    Init_timer_slots();
    Start_message();
    EXPECT_EQ(init_message_count, 1);
}

}  // namespace refr_task_test_file
