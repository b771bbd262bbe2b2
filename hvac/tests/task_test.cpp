// The HVAC task: its start states, the release of the HVAC relays, the set-up of the unit
// statuses, the control pass interval and the unit values carried from unit to unit.
#include <gtest/gtest.h>

#include <algorithm>

#include "Database/db_trace.h"
#include "Database/pdef.h"
#include "hvac/tests/air_fixture.h"
#include "hvac/tests/hvac_fixture.h"
#include "kernel/tests/log_capture.h"
#include "kernel/timer.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace task_test_file {

namespace {

using hvac_test::Hvac_fixture;
using hvac_test::POINT_RO;

class Hvac_task_states : public Hvac_fixture {
protected:
    // A relay of the given tag whose value is 1 under the given override status.
    int Relay(const char* tag, int override_status)
    {
        const int bp = next_slot[POINT_RO]++;
        EXPECT_EQ(Db_putval(0, dbsy_digi_ro_bdpt_num, BPINDEX, bp), AOK);
        EXPECT_EQ(Db_putval(9200 + next_relay++, dbsy_digi_ro_bdpt_num, BPINDEX, bp), AOK);
        EXPECT_EQ(Db_puts(tag, dbsy_digi_ro_bdpt_tag, BPINDEX, bp), AOK);
        EXPECT_EQ(Db_putval(1, digi_current_value, BPINDEX, bp), AOK);
        EXPECT_EQ(Db_putval(override_status, digi_override_status, BPINDEX, bp), AOK);
        return bp;
    }
    static int Value(int bp) { return Db_getval(digi_current_value, BPINDEX, bp); }
    static int Override(int bp) { return Db_getval(digi_override_status, BPINDEX, bp); }

    // The reads of pnum in the trace of two control cycles with pnum watched, the read trace on
    // or off.
    int Reads_in_two_cycles(uint16_t pnum, bool trace)
    {
        test_log::Install();
        Shell_services services = Shell();
        services.monitor_level_on = [](int level) { return level <= 10; };
        Install_shell_services(services);
        uint8_t& watch = pdef[Db_pidx(syst_param_monitor_level)].value[Db_pidx(pnum)];
        const uint8_t watch_before = watch;
        watch = 10;
        MonReads = 1;
        iPcMon = trace ? 1 : 0;
        Hvac_cycle();
        Hvac_cycle();
        iPcMon = 0;
        watch = watch_before;
        Reset_shell_services();
        const std::string text = test_log::Text();
        const std::string name = std::string(Pdef_name(Db_pidx(pnum))) + " ";
        int n = 0;
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) ++n;
        return n;
    }
};

TEST_F(Hvac_task_states, StartMessagesWalkTheStates)
{
    const int held = Relay("AH01 FAN", 1);
    const int forced_off = Relay("AH02 COOL 1", 3);
    const int operator_on = Relay("AH02 HEAT 1", 2);
    const int compressor = Relay("RK01 COMP 1", 1);
    Units(2, 1);
    ASSERT_EQ(Db_putval(0, hvac_ahu_exists, 2), AOK);
    ASSERT_EQ(Db_putval(7, hvac_status, 2), AOK);

    // State 0: the HVAC relays go off; the control's own holds are released, an operator's kept.
    EXPECT_EQ(Hvac_start_messages_to_start(), 2);
    EXPECT_EQ(Hvac_start_messages_to_stop(), 0);
    Start_message();
    EXPECT_EQ(HVAC_init_message_count, 1);
    EXPECT_EQ(HVAC_timer, 0) << "no timer before the set-up";
    const struct {
        int bp, value, override_status;
    } released[] = {{held, 0, 0}, {forced_off, 0, 0}, {operator_on, 0, 2}, {compressor, 1, 1}};
    for (const auto& r : released) {
        EXPECT_EQ(Value(r.bp), r.value) << r.bp;
        EXPECT_EQ(Override(r.bp), r.override_status) << r.bp;
    }

    // State 1: set-up of the existing units, timer created and started for one second.
    EXPECT_EQ(Hvac_start_messages_to_start(), 1);
    EXPECT_EQ(Hvac_start_messages_to_stop(), 2);
    ASSERT_EQ(Db_putval(9, hvac_status, 1), AOK);
    Start_message();
    EXPECT_EQ(HVAC_init_message_count, 2);
    ASSERT_GT(HVAC_timer, 0);
    EXPECT_EQ(Timer_remaining(HVAC_timer), 10);
    EXPECT_EQ(Db_getval(hvac_status, 1), 4);
    EXPECT_EQ(Db_getval(hvac_fan_status, 1), 2);
    EXPECT_EQ(Db_getval(hvac_damper_status, 1), 3);
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(Db_getval(hvac_cool_status, 1, s), 8);
        EXPECT_EQ(Db_getval(hvac_dehum_status, 1, s), 0);
    }
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(Db_getval(hvac_heat_status, 1, s), 4);
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(Db_getval(hvac_aux_heat_status, 1, s), 4);
    EXPECT_EQ(Db_getval(hvac_status, 2), 7) << "a unit not in use keeps its status";

    // State 2: stopped, everything kept.
    EXPECT_EQ(Hvac_start_messages_to_start(), 0);
    EXPECT_EQ(Hvac_start_messages_to_stop(), 1);
    ASSERT_EQ(Db_putval(5, hvac_status, 1), AOK);
    Start_message();
    EXPECT_EQ(HVAC_init_message_count, 3);
    EXPECT_EQ(Timer_remaining(HVAC_timer), 0);
    EXPECT_EQ(Db_getval(hvac_status, 1), 5);

    // State 3: restarted without a set-up.
    EXPECT_EQ(Hvac_start_messages_to_start(), 1);
    EXPECT_EQ(Hvac_start_messages_to_stop(), 0);
    const int32_t timer = HVAC_timer;
    Start_message();
    EXPECT_EQ(HVAC_init_message_count, 2);
    EXPECT_EQ(HVAC_timer, timer);
    EXPECT_EQ(Timer_remaining(HVAC_timer), 10);
    EXPECT_EQ(Db_getval(hvac_status, 1), 5);
}

TEST_F(Hvac_task_states, TickRunsOneCycleAndRearmsTheTimer)
{
    Units(1, 1);
    Start();
    const uint32_t cycles = hvac_cycle_count;
    Start_timer(HVAC_timer, 0);
    task_msg* tick = New_message(0, MSG_KIND_TIMER);
    ASSERT_NE(tick, nullptr);
    Hvac_task(tick);
    EXPECT_EQ(hvac_cycle_count, cycles + 1);
    EXPECT_EQ(Timer_remaining(HVAC_timer), 10);
    // Any other kind is ignored.
    Hvac_task(New_message(5, MSG_KIND_DATA));
    EXPECT_EQ(hvac_cycle_count, cycles + 1);
}

TEST_F(Hvac_task_states, UnitsRunEveryControlInterval)
{
    // The damper step writes the damper status (3, no schedule) on every pass of a unit with
    // a damper, so a marker in it shows which cycles ran a control pass.
    Units(2, 1);
    ASSERT_EQ(Db_putval(1, hvdm_damper_enabled, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvdm_damper_enabled, 2), AOK);
    ASSERT_EQ(Db_putval(3, syst_hvac_algo_interval), AOK);
    Start();
    ASSERT_EQ(Db_putval(0, hvac_ahu_exists, 2), AOK);
    ASSERT_EQ(Db_putval(0, hvac_damper_status, 2), AOK);
    ASSERT_EQ(Db_putval(7, hvac_status, 2), AOK);
    ASSERT_EQ(Db_putval(2, hvac_fan_status, 2), AOK);
    const int passes[] = {0, 0, 1, 0, 0, 1};
    for (int k = 0; k < 6; ++k) {
        ASSERT_EQ(Db_putval(2, hvac_damper_status, 1), AOK);
        Hvac_cycle();
        EXPECT_EQ(Db_getval(hvac_damper_status, 1), passes[k] ? 3 : 2) << "cycle " << k + 1;
        EXPECT_EQ(Db_getval(hvac_damper_status, 2), 0) << "unit 2 is not in use";
        EXPECT_EQ(Db_getval(hvac_status, 2), 7) << "unit 2 keeps its status";
        EXPECT_EQ(Db_getval(hvac_fan_status, 2), 2) << "unit 2 keeps its fan status";
    }
}

TEST_F(Hvac_task_states, UnitValuesCarryOverFromUnitToUnit)
{
    // Unit 1 has a two-speed fan that defaults to high in store hours; unit 2 a single-speed
    // fan, which does not set the speed: the value unit 1 left is what its pass sees.
    Units(2, 1);
    ASSERT_EQ(Db_putval(0, syst_building_hours_open, hvac_test::TUESDAY), AOK);
    ASSERT_EQ(Db_putval(0, syst_building_hours_closed, hvac_test::TUESDAY), AOK);
    ASSERT_EQ(Db_putval(1, hvfn_fan_type, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvfn_def_speed_dur_store_hrs, 1), AOK);
    ASSERT_EQ(Db_putval(0, hvfn_fan_type, 2), AOK);
    Start();
    hvac_fan_speed_sel = 0;
    Hvac_cycle();
    EXPECT_EQ(hvac_unit, 2);
    EXPECT_EQ(hvac_fan_speed_sel, 1);
    EXPECT_EQ(hvac_dims.index[DIM_AH], 2);
}

TEST_F(Hvac_task_states, DehumidifyingStatusFollowsTheFirstStage)
{
    Units(1, 1);
    ASSERT_EQ(Db_putval(1, hvcl_num_of_cool_stages, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvfn_fan_type, 1), AOK);
    ASSERT_EQ(Db_putval(0, hvdh_fan_speed, 1), AOK);
    // The stage's relay is held on by the operator, so the cooling step leaves the stage's
    // dehumidification flag to the test.
    const int stage = Wire(POINT_RO, true, hvcl_cool_stages_outp, 1, 1);
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, stage), AOK);
    ASSERT_EQ(Db_putval(2, digi_override_status, BPINDEX, stage), AOK);
    Start();
    ASSERT_EQ(Db_putval(1, hvac_dehum_status, 1, 1), AOK);
    Hvac_cycle();
    EXPECT_EQ(Db_getval(hvac_status, 1), 11);
    EXPECT_EQ(hvac_fan_speed_sel, 0) << "the dehumidifying fan speed";
    ASSERT_EQ(Db_putval(0, hvac_dehum_status, 1, 1), AOK);
    Hvac_cycle();
    EXPECT_EQ(Db_getval(hvac_status, 1), 4);
    // Without cooling stages a type-1 unit of dehumidifier type 0 is no candidate.
    ASSERT_EQ(Db_putval(0, hvcl_num_of_cool_stages, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvac_dehum_status, 1, 1), AOK);
    Hvac_cycle();
    EXPECT_EQ(Db_getval(hvac_status, 1), 4);
    // A stand-alone dehumidifier (type 2) is a candidate without cooling stages.
    ASSERT_EQ(Db_putval(2, hvdh_type, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvac_dehum_status, 1, 1), AOK);
    Hvac_cycle();
    EXPECT_EQ(Db_getval(hvac_status, 1), 11);
}

TEST_F(Hvac_task_states, CountdownsRunWithoutUnits)
{
    Units(0, 1);
    Start();
    uint16_t* override_left = &hvac_cd.nsetbk_override[0][NSETBK_COOL];
    Hvac_cd_set(override_left, 2);
    const int expected[] = {1, 0, 0};
    for (int left : expected) {
        Hvac_cycle();
        EXPECT_EQ(*override_left, left);
    }
    EXPECT_TRUE(Hvac_cd_running(override_left)) << "run out, not stopped";
    EXPECT_EQ(hvac_cd.nsetbk_override[1][NSETBK_COOL], 0xFFFF) << "the set-up stopped the others";
}

// The inside humidity sensors raise their alarm on every control pass, with or without units;
// a sensor with a value error, or one not configured, reports nothing.
TEST_F(Hvac_task_states, InsideHumidityAlarmsEveryControlPass)
{
    constexpr int ALARM_HI_HUMIDITY = 57;
    Units(0, 1);
    ASSERT_EQ(Db_putval(2, syst_hvac_algo_interval), AOK);
    Sensor(62.5f, false, glob_inside_humidity, 2);
    Sensor(80.0f, true, glob_inside_humidity, 4);
    Sensor(41.0f, false, glob_inside_humidity, 5);
    Start();
    hvac_test::Reports().clear();
    for (int k = 0; k < 4; ++k) Hvac_cycle();
    EXPECT_EQ(hvac_test::Report_count(ALARM_HI_HUMIDITY, 2), 2) << "one report a pass, a pass every 2 s";
    EXPECT_DOUBLE_EQ(hvac_test::Last_report(ALARM_HI_HUMIDITY, 2), 62.5);
    EXPECT_DOUBLE_EQ(hvac_test::Last_report(ALARM_HI_HUMIDITY, 5), 41.0);
    EXPECT_EQ(hvac_test::Report_count(ALARM_HI_HUMIDITY, 4), 0) << "value error";
    EXPECT_EQ(hvac_test::Report_count(ALARM_HI_HUMIDITY, 1), 0) << "not configured";
}

// Every started counter of every unit and family loses one second per cycle down to 0; one
// started again after its unit's counters had all run out counts down again.
TEST_F(Hvac_task_states, CountdownsOfEveryUnitAndFamily)
{
    Units(0, 1);
    Start();
    const struct {
        const char* what;
        uint16_t* counter;
        int start;
    } cases[] = {
        {"first unit's cooling setback override", &hvac_cd.nsetbk_override[0][NSETBK_COOL], 3},
        {"unit 22's fan post delay", &hvac_cd.fan_post[21], 1},
        {"unit 2's last condenser fan", &hvac_cd.cond_fan_run[1][HVAC_COND_FANS - 1], 2},
        {"last unit's last sequenced stage", &hvac_cd.cool_seq_min_run[HVAC_MAX_UNITS - 1][3], 4},
    };
    for (const auto& c : cases) Hvac_cd_set(c.counter, uint16_t(c.start));
    for (int cycle = 1; cycle <= 5; ++cycle) {
        Hvac_cycle();
        for (const auto& c : cases) EXPECT_EQ(*c.counter, std::max(c.start - cycle, 0)) << c.what << ", cycle " << cycle;
    }
    uint16_t* post = cases[1].counter;
    Hvac_cd_stop(post);
    EXPECT_FALSE(Hvac_cd_expired(post, 2)) << "started";
    Hvac_cycle();
    EXPECT_EQ(*post, 1);
    Hvac_cycle();
    EXPECT_TRUE(Hvac_cd_expired(post, 2)) << "run out";
    uint16_t* fan = cases[2].counter;
    Hvac_cd_set(fan, 1);
    Hvac_cycle();
    EXPECT_EQ(*fan, 0);
    EXPECT_EQ(*cases[0].counter, 0) << "a run-out counter stays at 0";
}

TEST_F(Hvac_task_states, OverriddenSpeedRelayDoesNotStayOnBesideTheOther)
{
    Units(1, 1);
    ASSERT_EQ(Db_putval(1, hvfn_fan_type, 1), AOK);
    const int low = Wire(POINT_RO, true, hvfn_lo_speed, 1);
    const int high = Wire(POINT_RO, true, hvfn_hi_speed, 1);
    Start();
    const struct {
        int low_override, high_override, hi_on, lo_on, speed;
        int low_after, high_after;
    } cases[] = {
        {2, 0, 1, 0, 1, 0, 1},  // low forced on while high runs: low goes off
        {0, 0, 1, 0, 1, 0, 1},  // not overridden: the fan step runs the selected speed
        {2, 0, 0, 0, 1, 1, 1},  // high not running
        {0, 2, 0, 1, 0, 1, 0},  // high forced on while low runs: high goes off
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, low), AOK);
        ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, high), AOK);
        ASSERT_EQ(Db_putval(c.low_override, digi_override_status, BPINDEX, low), AOK);
        ASSERT_EQ(Db_putval(c.high_override, digi_override_status, BPINDEX, high), AOK);
        ASSERT_EQ(Db_putval(c.speed, hvfn_def_speed_dur_store_hrs, 1), AOK);
        ASSERT_EQ(Db_putval(c.speed, hvfn_def_speed_dur_off_hrs, 1), AOK);
        hvac_fan_hi_on = uint8_t(c.hi_on);
        hvac_fan_lo_on = uint8_t(c.lo_on);
        Hvac_cycle();
        EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, low), c.low_after);
        EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, high), c.high_after);
    }
}

// With the read trace on, each step of a unit pass reads a setting where it uses it, so the
// trace shows every read: each of the 4 cooling stages reads its target once a pass, 8 reads in
// two passes. Without the trace the stages' targets are read as one row; either way the stages,
// with no control temperature, stay off (8).
TEST_F(Hvac_task_states, ReadTraceSeesEveryStageReadItsTarget)
{
    constexpr int STAGES = 4;
    constexpr int COOL_OFF = 8;
    Units(1, 1);
    ASSERT_EQ(Db_putval(STAGES, hvcl_num_of_cool_stages, 1), AOK);
    Start();
    const struct {
        const char* what;
        bool trace;
        int reads;
    } cases[] = {{"read trace on", true, 2 * STAGES}, {"read trace off", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Reads_in_two_cycles(hvcl_target, c.trace), c.reads);
        for (int s = 1; s <= STAGES; ++s) EXPECT_EQ(Db_getval(hvac_cool_status, 1, s), COOL_OFF) << "stage " << s;
    }
}

// A pass over the units reads a unit's schedule settings where they are stored, with each
// setting's record looked up once a pass: a pass with the read trace on must read them the
// database's way again, to be seen, also after untraced passes. Unit 2's cooling setback has
// one schedule (every day, so its fields are all read) whose days are watched.
TEST_F(Hvac_task_states, ReadTraceSeesScheduleReadsAfterUntracedPasses)
{
    Units(2, 1);
    ASSERT_EQ(Db_putval(1, hvcl_nsetbk_num_of_scheds, 2), AOK);
    ASSERT_EQ(Db_putval(127, hvcl_nsetbk_days, 2, 1), AOK);
    Start();
    const struct {
        const char* what;
        bool trace;
        int reads;
    } cases[] = {{"read trace off", false, 0}, {"read trace on", true, 2}, {"off again", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Reads_in_two_cycles(hvcl_nsetbk_days, c.trace), c.reads) << "one read of schedule 1's days a pass";
        EXPECT_EQ(Db_getval(hvcl_nsetbk_active, 2), 1) << "the schedule (0:00 to 0:00, every day) holds all day";
    }
}

// A schedule count beyond the schedules a unit has: each schedule inside is looked at where it is
// stored, the one beyond is read the database's way, which refuses it (the failure recorded) and
// reads 0 (no day: not active). Unit 2 of 3, so that the element after its last schedule is unit
// 3's first, which is active every day.
TEST_F(Hvac_task_states, ScheduleCountBeyondTheSchedulesReadsTheDatabaseWay)
{
    constexpr int SCHEDULES = 12;
    Units(3, 1);
    ASSERT_EQ(Db_putval(127, hvcl_nsetbk_days, 3, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvcl_nsetbk_num_of_scheds, 3), AOK);
    Start();
    const struct {
        int count;
        int failures;  // failed reads a pass: the days and holidays of the missing schedule
    } cases[] = {{SCHEDULES, 0}, {SCHEDULES + 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ASSERT_EQ(Db_putval(c.count, hvcl_nsetbk_num_of_scheds, 2), AOK);
        const int32_t before = Db_getval(erro_total_count);
        Hvac_cycle();
        EXPECT_EQ(Db_getval(erro_total_count) - before, c.failures);
        EXPECT_EQ(Db_getval(hvcl_nsetbk_active, 2), 0) << "no schedule of unit 2 has a day";
        EXPECT_EQ(Db_getval(hvcl_nsetbk_active, 3), 1);
    }
}

}  // namespace

}  // namespace task_test_file
