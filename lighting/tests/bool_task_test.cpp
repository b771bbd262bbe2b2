// The schedule and override task: its start and second counter, the global schedules'
// evaluation and their distribution to generic nodes in rounds of 40 with send limits, manual
// overrides with latch and interrupt, and the mirroring of node values into board points.
#include "hooks/hook_support.h"
#include "lighting/tests/lite_fixture.h"

namespace lite_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace bool_task_test_file {

namespace {

class Bool_task_test : public Lite_fixture {
protected:
    // Set g with one schedule that is active all day (or never), confirmed.
    static void Set(int g, int usage, bool active = true, int ctrl = 0)
    {
        if (Db_getval(gsp_count) < g) {
            ASSERT_EQ(Db_putval(g, gsp_count), AOK);
        }
        ASSERT_EQ(Db_putval(usage, gsp_usage, g), AOK);
        ASSERT_EQ(Db_putval(ctrl, gsp_sched_ctrl, g), AOK);
        ASSERT_EQ(Db_putval(1, gsp_confirmed, g), AOK);
        ASSERT_EQ(Db_putval(1, gsp_sched_num, g), AOK);
        ASSERT_EQ(Db_putval(10, gsp_sched_type, g, 1), AOK);
        ASSERT_EQ(Db_putval(0, gsp_sched_ontime, g, 1), AOK);
        ASSERT_EQ(Db_putval(0, gsp_sched_offtime, g, 1), AOK);
        ASSERT_EQ(Db_putval(active ? ALL_DAYS : 0, gsp_sched_days, g, 1), AOK);
    }
    // Generic node (1-based) with a device in description slot `slot`, assigned to set g for
    // the usage's node parameter.
    static void Node(int node, int slot, uint16_t assigned, int g)
    {
        // Stored as it stands: the node's description is not loaded here.
        ASSERT_TRUE(Store_direct(octl_generic_file_idx, slot, node));
        ASSERT_EQ(Db_putval(g, assigned, BPINDEX, node), AOK);
    }
    static int Writes_to(int node)
    {
        int n = 0;
        for (const node_write& w : Node_writes()) n += w.node == node ? 1 : 0;
        return n;
    }
};

TEST_F(Bool_task_test, ScheduleJobsStartAfterAMinuteAndEvaluateEveryFourthCall)
{
    Begin(TUESDAY_1000);
    Set(1, GSP_USAGE_CASE_LIGHTS);
    Node(1, 1, octl_gsp_case_lites, 1);
    Start(boolid);
    EXPECT_EQ(bool_init_message_count, 2);
    Advance_s(74.5);
    EXPECT_TRUE(Node_writes().empty());
    Advance_s(1);  // second 75: the stored state 0 goes out
    ASSERT_EQ(Node_writes(), (std::vector<node_write>{{'L', 0, 0}}));
    EXPECT_EQ(Db_getval(gsp_active, 1, GSP_RESULT), 0);
    Advance_s(30);  // second 105, the third call: not evaluated yet
    EXPECT_EQ(Db_getval(gsp_active, 1, GSP_RESULT), 0);
    Advance_s(15);  // second 120: evaluated, but round 4 serves nodes 121.. of the set
    EXPECT_EQ(Db_getval(gsp_active, 1, GSP_RESULT), 1);
    EXPECT_EQ(Db_getval(gsp_active, 1, GSP_SCHEDULE), 1);
    EXPECT_EQ(Node_writes().size(), 1u);
    Advance_s(15);  // second 135, round 1: the new state
    Advance_s(60);  // second 195, round 1: sent a second time
    Advance_s(60);  // second 255: the limit of 2 is reached
    EXPECT_EQ(Node_writes(), (std::vector<node_write>{{'L', 0, 0}, {'L', 0, 1}, {'L', 0, 1}}));
    EXPECT_EQ(Db_getval(octl_gsp_case_lites_state, BPINDEX, 1), 1);
    EXPECT_EQ(Db_getval(octl_gsp_case_lites_sent, BPINDEX, 1), 2);

    // Stop, then restart: the second counter starts again, so the jobs wait another minute.
    Start(boolid);
    EXPECT_EQ(bool_init_message_count, 3);
    Set(1, GSP_USAGE_CASE_LIGHTS, false);
    Advance_s(100);
    Start(boolid);
    EXPECT_EQ(bool_second_count, 0u);
    Advance_s(60.5);
    EXPECT_EQ(Db_getval(gsp_active, 1, GSP_RESULT), 1);
}

TEST_F(Bool_task_test, EachRoundServesTheNextFortyAssignedNodes)
{
    Set(1, GSP_USAGE_CASE_LIGHTS);
    ASSERT_EQ(Db_putval(1, gsp_active, 1, GSP_RESULT), AOK);
    // Nodes 1..100 with a device; 101..110 assigned but without one.
    for (int node = 1; node <= 110; ++node) Node(node, node <= 100 ? 1 : 0, octl_gsp_case_lites, 1);
    const std::pair<int, int> served[] = {{0, 39}, {40, 79}, {80, 99}, {-1, -1},
                                          {0, 39}, {40, 79}, {80, 99}, {-1, -1}, {-1, -1}};
    for (const auto& [first, last] : served) {
        Node_writes().clear();
        Gsp_send();
        const int n = first < 0 ? 0 : last - first + 1;
        ASSERT_EQ(int(Node_writes().size()), n) << "round " << int(bool_gsp_round);
        for (int k = 0; k < n; ++k) EXPECT_EQ(Node_writes()[size_t(k)], (node_write{'L', first + k, 1}));
    }
    // An unconfirmed set has no schedule state and is not distributed.
    ASSERT_EQ(Db_putval(GSP_NO_SCHEDULE, gsp_active, 1, GSP_RESULT), AOK);
    Node_writes().clear();
    for (int c = 0; c < 4; ++c) Gsp_send();
    EXPECT_TRUE(Node_writes().empty());
}

// What a send does by usage and device category, and how often an unchanged state goes out.
TEST_F(Bool_task_test, SendsByUsageAndCategoryWithTheirLimits)
{
    ASSERT_EQ(Db_putval(1, octl_generic_category, 1, 1), AOK);
    ASSERT_EQ(Db_putval(8, octl_generic_category, 2, 1), AOK);
    ASSERT_EQ(Db_putval(5, octl_generic_category, 3, 1), AOK);
    ASSERT_EQ(Db_putval(0, octl_generic_category, 4, 1), AOK);
    ASSERT_EQ(Db_puts("MUN168_010x", octl_generic_device_id, 2), AOK);
    Set(1, GSP_USAGE_NIGHT_SETBACK);
    Set(2, GSP_USAGE_START_STOP);
    Set(3, GSP_USAGE_DEFROST);
    Set(4, GSP_USAGE_CASE_LIGHTS);
    Node(1, 1, octl_gsp_nite_setbk, 1);   // category 1: case controller
    Node(2, 2, octl_gsp_nite_setbk, 1);   // category 8: HVAC device
    Node(3, 3, octl_gsp_nite_setbk, 1);   // another category
    Node(4, 11, octl_gsp_nite_setbk, 1);  // no description slot: never served
    Node(5, 2, octl_gsp_start_stop, 2);   // flagged, the dehumidifier: value 49
    Node(6, 3, octl_gsp_start_stop, 2);   // category 5 has bit 3 clear
    Node(7, 4, octl_gsp_start_stop, 2);   // category 0
    Node(8, 1, octl_gsp_defrost, 3);
    Node(9, 1, octl_gsp_case_lites, 4);
    ASSERT_EQ(Db_putval(1, octl_gsp_case_lites_ctrl, BPINDEX, 9), AOK);  // lights not sent to node 9
    for (int g = 1; g <= 4; ++g) ASSERT_EQ(Db_putval(1, gsp_active, g, GSP_RESULT), AOK);
    ASSERT_EQ(Db_putval(2024, syst_current_year), AOK);
    ASSERT_EQ(Db_putval(5, syst_current_month), AOK);
    ASSERT_EQ(Db_putval(14, syst_current_day), AOK);
    ASSERT_EQ(Db_putval(930, syst_current_time), AOK);
    Gsp_send();
    EXPECT_EQ(Node_writes(), (std::vector<node_write>{{'N', 0, 1}, {'H', 1, 1}, {'O', 2, 1},
                                                      {'S', 5, 1}, {'S', 6, 1}, {'D', 7, 1}}));
    EXPECT_EQ(Db_getval(octl_generic_value, 5, 49), 1);
    EXPECT_EQ(Db_getval(octl_generic_value, 6, 49), 0);
    char text[32] = {};
    ASSERT_EQ(Db_gets(text, gsp_def_starttime, 3), AOK);
    EXPECT_EQ(std::string(text).substr(0, 14), "05/14/24 09:30") << "the date and time of the send";
    EXPECT_EQ(Db_getval(octl_gsp_case_lites_sent, BPINDEX, 9), 1) << "counted though not sent";

    // Forty calls: every node is served in every fourth; night setback and defrost go out ten
    // times, start/stop twice.
    Node_writes().clear();
    for (int c = 0; c < 39; ++c) Gsp_send();
    EXPECT_EQ(Writes_to(0), 9);
    EXPECT_EQ(Writes_to(7), 9);
    EXPECT_EQ(Writes_to(5), 1);
    EXPECT_EQ(Writes_to(3), 0);
    // Defrost state 0 is counted but sends nothing.
    ASSERT_EQ(Db_putval(0, gsp_active, 3, GSP_RESULT), AOK);
    Node_writes().clear();
    for (int c = 0; c < 4; ++c) Gsp_send();
    EXPECT_EQ(Writes_to(7), 0);
    EXPECT_EQ(Db_getval(octl_gsp_defrost_state, BPINDEX, 8), 0);
    EXPECT_EQ(Db_getval(octl_gsp_defrost_sent, BPINDEX, 8), 1);
}

TEST_F(Bool_task_test, ResultOfScheduleAndInput)
{
    ASSERT_EQ(Db_putval(1 << 2, syst_current_bit_day), AOK);  // a Tuesday
    Set(1, GSP_USAGE_CASE_LIGHTS);
    const int input = Slot(POINT_DI);
    ASSERT_EQ(Db_putval(input, gsp_oi_bpidx, 1), AOK);
    struct row {
        int ctrl, confirmed, sched, in, result;
    };
    const row rows[] = {
        {0, 1, 1, 0, 1}, {0, 1, 0, 1, 0}, {0, 0, 1, 1, 2},  // schedule only
        {1, 1, 0, 1, 1}, {1, 0, 1, 0, 0},                   // input only
        {2, 1, 1, 0, 0}, {2, 1, 1, 1, 1}, {2, 0, 1, 1, 2},  // schedule and input
        {3, 1, 0, 1, 1}, {3, 1, 0, 0, 0}, {3, 0, 0, 1, 1},  // schedule or input
        {3, 0, 1, 0, 0},
    };
    for (const row& r : rows) {
        Set(1, GSP_USAGE_CASE_LIGHTS, r.sched != 0, r.ctrl);
        ASSERT_EQ(Db_putval(r.confirmed, gsp_confirmed, 1), AOK);
        Set_input(input, r.in);
        for (int c = 0; c < 4; ++c) Gsp_evaluate();  // acts on every fourth call
        EXPECT_EQ(Db_getval(gsp_active, 1, GSP_RESULT), r.result)
            << r.ctrl << " " << r.confirmed << " " << r.sched << " " << r.in;
    }
    // A set without an input point reads its input as off.
    ASSERT_EQ(Db_putval(0, gsp_oi_bpidx, 1), AOK);
    EXPECT_EQ(Gsp_input_state(1), 0);
}

// Manual overrides: an input sets the manager override of its zones and units; a timed one
// without interrupt latches its input until its time has run out, one with interrupt ends
// when the input is released.
TEST_F(Bool_task_test, ManualOverridesWithLatchAndInterrupt)
{
    Begin(TUESDAY_1000);
    Zones(2, LITE_ZONE_RELAYS, 1, 3);
    ASSERT_EQ(Db_putval(1, hvac_num_of_ahu), AOK);
    ASSERT_EQ(Db_putval(1, movr_number_of_overrides), AOK);
    ASSERT_EQ(Db_putval(2, movr_type, 1), AOK);
    ASSERT_EQ(Db_putval(1, movr_zones_selected, 1, 1), AOK);
    ASSERT_EQ(Db_putval(1, movr_units_selected, 1, 1), AOK);
    const int input = Slot(POINT_DI);
    ASSERT_EQ(Db_putval(input, movr_oi_index, 1), AOK);
    Start_lite();
    Start(boolid);
    Advance_s(61);
    Set_input(input, 1);
    Advance_s(5);
    EXPECT_EQ(Db_getval(lite_manager_override, 1), 1);
    EXPECT_EQ(Db_getval(lite_manager_override, 2), 0);
    EXPECT_EQ(Db_getval(hvac_manager_override, 1), 1);
    EXPECT_EQ(Db_getval(digi_led_status, BPINDEX, input), 1);
    Advance_s(3);
    EXPECT_EQ(Status(1), LITE_MANAGER);
    EXPECT_EQ(Relay(1), 1);
    Set_input(input, 0);
    Advance_s(5);
    EXPECT_EQ(Db_getval(lite_manager_override, 1), 0);
    EXPECT_EQ(Db_getval(hvac_manager_override, 1), 0);
    EXPECT_EQ(Db_getval(digi_led_status, BPINDEX, input), 0);

    // Timed, one hour, no interrupt: the input is held on by its override state.
    ASSERT_EQ(Db_putval(1, movr_timed_override_enable, 1), AOK);
    ASSERT_EQ(Db_putval(1, movr_duration_hours, 1), AOK);
    Set_input(input, 1);
    Advance_s(5);
    EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, input), 2);
    const int remaining = Db_getval(movr_timer_remaining, 1);
    EXPECT_GE(remaining, 3595);
    EXPECT_LE(remaining, 3600);
    Advance_s(3590 - 5);
    EXPECT_EQ(Db_getval(lite_manager_override, 1), 1);
    Advance_s(20);
    EXPECT_EQ(Db_getval(lite_manager_override, 1), 0);
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, input), 0) << "released by the task";
    EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, input), 0);
    EXPECT_EQ(Db_getval(movr_timer_remaining, 1), 0);

    // Timed with interrupt: released by hand, it ends at once.
    ASSERT_EQ(Db_putval(1, movr_interrupt_enable, 1), AOK);
    Advance_s(5);
    Set_input(input, 1);
    Advance_s(5);
    EXPECT_EQ(Db_getval(lite_manager_override, 1), 1);
    EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, input), 0);
    Set_input(input, 0);
    Advance_s(5);
    EXPECT_EQ(Db_getval(lite_manager_override, 1), 0);
    EXPECT_EQ(Db_getval(movr_timer_remaining, 1), 0);
}

TEST_F(Bool_task_test, OverridesWaitAMinuteAfterPowerUp)
{
    Begin(TUESDAY_1000);
    ASSERT_EQ(Db_putval(1, lite_num_of_zones), AOK);
    ASSERT_EQ(Db_putval(1, movr_number_of_overrides), AOK);
    ASSERT_EQ(Db_putval(1, movr_zones_selected, 1, 1), AOK);
    const int input = Slot(POINT_DI);
    ASSERT_EQ(Db_putval(input, movr_oi_index, 1), AOK);
    Set_input(input, 1);
    Start(boolid);
    Advance_s(55.5);
    EXPECT_EQ(Db_getval(lite_manager_override, 1), 0);
    Advance_s(10);
    EXPECT_EQ(Db_getval(lite_manager_override, 1), 1);
}

// Node values mirrored into sensor and on/off input points, tenths to units, inverted for the
// inverted value types.
TEST_F(Bool_task_test, NodeValuesMirroredIntoBoardPoints)
{
    const int si = Slot(POINT_SI);
    const int oi = Slot(POINT_DI);
    const int oi_inverted = Slot(POINT_DI);
    // The value positions are stored as they stand: node 3 and 120 have no device here, so
    // the placing hooks would refuse them.
    ASSERT_EQ(Db_putval(si, octl_generic_si_bdpt, 3, 1), AOK);
    ASSERT_TRUE(Store_direct(octl_generic_si_bdpt_alloc, 5, 3, 1));
    ASSERT_EQ(Db_putval(725, octl_generic_value, 3, 5), AOK);
    ASSERT_EQ(Db_putval(oi, octl_generic_oi_bdpt, 3, 2), AOK);
    ASSERT_TRUE(Store_direct(octl_generic_oi_bdpt_alloc, 6, 3, 2));
    ASSERT_EQ(Db_putval(7, octl_generic_value, 3, 6), AOK);
    ASSERT_EQ(Db_putval(oi_inverted, octl_generic_oi_bdpt, 120, 5), AOK);
    ASSERT_TRUE(Store_direct(octl_generic_oi_bdpt_alloc, 6, 120, 5));
    ASSERT_EQ(Db_putval(12, digi_value_type, BPINDEX, oi_inverted), AOK);
    Gn_points_update();
    EXPECT_FLOAT_EQ(Db_getfval(anlg_current_value, BPINDEX, si), 72.5f);
    EXPECT_FLOAT_EQ(Db_getfval(anlg_raw_value, BPINDEX, si), 72.5f);
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, oi), 1);
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, oi_inverted), 1) << "value 0, inverted";
    // Value type 14 inverts as well.
    ASSERT_EQ(Db_putval(14, digi_value_type, BPINDEX, oi_inverted), AOK);
    ASSERT_EQ(Db_putval(3, octl_generic_value, 120, 6), AOK);
    Gn_points_update();
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, oi_inverted), 0) << "value 3, type 14";
    // A value position outside the node's value list is not read.
    ASSERT_EQ(Db_putval(0, octl_generic_si_bdpt_alloc, 3, 1), AOK);
    ASSERT_EQ(Db_putfval(1.0f, anlg_current_value, BPINDEX, si), AOK);
    Gn_points_update();
    EXPECT_FLOAT_EQ(Db_getfval(anlg_current_value, BPINDEX, si), 1.0f);
}

}  // namespace
}  // namespace lite_test

namespace lite_test {
namespace {

// The console's start and stop commands bring each task to running or stopped from any state.
TEST_F(Lite_fixture, ConsoleStartsAndStopsTheTasks)
{
    Begin(TUESDAY_1000);
    struct step {
        bool (*command)();
        uint8_t* state;
        int expected;
    };
    const step steps[] = {
        {Lite_console_stop, &light_init_message_count, 0},  {Lite_console_start, &light_init_message_count, 2},
        {Lite_console_start, &light_init_message_count, 2}, {Lite_console_stop, &light_init_message_count, 3},
        {Lite_console_stop, &light_init_message_count, 3},  {Lite_console_start, &light_init_message_count, 2},
        {Bool_console_stop, &bool_init_message_count, 0},   {Bool_console_start, &bool_init_message_count, 2},
        {Bool_console_start, &bool_init_message_count, 2},  {Bool_console_stop, &bool_init_message_count, 3},
        {Bool_console_start, &bool_init_message_count, 2},
    };
    int k = 0;
    for (const step& s : steps) {
        EXPECT_TRUE(s.command()) << k;
        EXPECT_EQ(*s.state, s.expected) << k;
        ++k;
    }
    EXPECT_GT(lite_timer_id, 0);
    EXPECT_GT(bool_timer_id, 0);
}

}  // namespace
}  // namespace lite_test

}  // namespace bool_task_test_file
