// The periodic jobs of the I/O task's simulation over the module and point lists as the database
// builds them: the countdowns of the jobs (an interval of 0 stops a job, 5 runs it every round of
// 7 ticks, 20 every third; each job, the broadcast and off-line jobs too, on its own countdown,
// reloaded whole when it passes 0), the input, output and network-node updates, the broadcast job over
// the received points, the start-up stamping of every module and listed point, and the clearing
// of the statuses at start.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "hooks/hook_support.h"
#include "Database/pnum.h"
#include "kernel/message.h"
#include "kernel/text_utils.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"
#include "kernel/timer.h"
#include "network/nodes/io_task.h"
#include "testsupport/io_lists.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace io_simulation_test_file {

namespace {

constexpr int NOW = 5000;  // running seconds
// Module kinds: point types 0-16, 20 an I/O module of a board.
constexpr int OI = 0, RO = 1, SI = 2, CASE = 4, RT = 5, GN = 16, XJT = 20;
constexpr int CAL_FORM = 22;
constexpr int ANALOG = 0, DIGITAL = 1;  // the classes of the point types: received tables [class + 1]

std::vector<std::vector<uint8_t>>& Alarm_events()
{
    static std::vector<std::vector<uint8_t>> events;
    return events;
}

void Record_alarm(task_msg* m)
{
    if (Msg_kind(m) == MSG_KIND_ALARM) Alarm_events().emplace_back(Msg_payload(m), Msg_payload(m) + Msg_len(m));
    Release_buffer(m, 0);
}

class Io_simulation : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        Alarm_events().clear();
        this_unit_addr = 3;
        Init_timer_slots();
        Ioid_install();
        Set_task_entry(sysmnid, [](task_msg* m) { Release_buffer(m, sysmnid); });
        Kernel_start();
        Run_queued_tasks();
        Set_task_entry(alarmid, Record_alarm);
        ASSERT_EQ(Db_putval(NOW, syst_current_on_sec), AOK);
        for (uint16_t p : {syst_input_node_interval, syst_octl_msg_interval, syst_calc_point_interval,
                           syst_output_node_interval, syst_bcast_send_interval, syst_chk_offline_interval,
                           syst_alm_echelon_interval})
            ASSERT_EQ(Db_putfval(0.0f, p), AOK);
        // An input board 3, an output board 4, module 2 of I/O node 34, a generic device on
        // controller 105, a rooftop unit 7 and a case controller 9.
        Modules({{OI, 3, 0}, {RO, 4, 0}, {XJT, 34, 2}, {GN, 105, 10}, {RT, 7, 0}, {CASE, 9, 0}});
        // Entries: type, form, board-point index, source (2 received), node (0 calculated), module,
        // point (the calculated point for node 0), letter.
        Points({
            {OI, OI, 1, 0, 3, 0, 1, 0},              // an input of this unit
            {OI, OI, 5, 2, 3, 0, 2, 0},              // an input received from another unit
            {SI, SI, 2, 2, 3, 0, 3, 0},              // a sensor received from another unit
            {SI, SI, 4, 2, 3, 0, 4, 0},              // listed as received, no longer broadcast
            {OI, CAL_FORM, 0, 2, 0, 0, 7, 7},        // a received logic calculated point
            {SI, CAL_FORM, 6, 2, 0, 0, 8, 8},        // a received analog one that feeds sensor 6
            {SI, CAL_FORM, 0, 0, 0, 0, 9, 9},        // a calculated point of this unit
        });
        ASSERT_EQ(Db_putval(2, digi_bcast, BPINDEX, 5), AOK);
        ASSERT_EQ(Db_putval(2, anlg_bcast, BPINDEX, 2), AOK);
        // The styles as their points were made (receive logic, receive analog, minimum).
        ASSERT_TRUE(Store_direct(cal_formula_style, '#', 7));
        ASSERT_TRUE(Store_direct(cal_formula_style, '-', 8));
        ASSERT_TRUE(Store_direct(cal_formula_style, 42, 9));
    }
    void TearDown() override
    {
        Ioid_install();
        Kernel_fixture::TearDown();
    }

    static void Modules(std::initializer_list<std::array<uint8_t, 3>> e) { io_lists::Modules(e); }
    static void Points(std::initializer_list<std::array<uint8_t, 8>> e) { io_lists::Points(e); }
    static void Message(uint16_t kind)
    {
        task_msg* m = New_message(0, kind);
        ASSERT_NE(m, nullptr);
        Ioid_task(m);
    }
    // Every status back to 0 and every time to 0, with the clock one second on.
    static void Forget()
    {
        for (uint16_t p : {dbsy_node_status, dbsy_node_status_xjt, dbsy_point_status_rcv, dbsy_last_msg_time,
                           dbsy_last_msg_time_xjt, dbsy_last_msg_time_rcv})
            ASSERT_EQ(Db_putval(0, p, ALL, ALL), AOK);
        for (uint16_t p : {dbsy_point_status_cal, dbsy_last_msg_time_cal}) ASSERT_EQ(Db_putval(0, p, ALL), AOK);
        ASSERT_EQ(Db_putval(Db_getval(syst_current_on_sec) + 1, syst_current_on_sec), AOK);
    }
    static int Node(int type, int node) { return Db_getval(dbsy_node_status, type + 1, node); }
    static int Node_time(int type, int node) { return Db_getval(dbsy_last_msg_time, type + 1, node); }
    static int Module(int node, int module) { return Db_getval(dbsy_node_status_xjt, node, module); }
    static int Module_time(int node, int module) { return Db_getval(dbsy_last_msg_time_xjt, node, module); }
    static int Rcv(int cls, int slot) { return Db_getval(dbsy_point_status_rcv, cls + 1, slot); }
    static int Rcv_time(int cls, int slot) { return Db_getval(dbsy_last_msg_time_rcv, cls + 1, slot); }
    static int Calc(int p) { return Db_getval(dbsy_point_status_cal, p); }
    static int Calc_time(int p) { return Db_getval(dbsy_last_msg_time_cal, p); }
    static int On_sec() { return Db_getval(syst_current_on_sec); }
};

TEST_F(Io_simulation, JobsRunWhenTheirCountdownsRunOut)
{
    ASSERT_EQ(Db_putfval(5.0f, syst_input_node_interval), AOK);
    ASSERT_EQ(Db_putfval(20.0f, syst_octl_msg_interval), AOK);
    Message(MSG_KIND_START);
    Message(MSG_KIND_START);
    // Rounds of 7 ticks: the input job (5) every round, the network-node job (20: 13, 6, -1)
    // every third, the output job (0) never.
    const int octl_rounds[] = {0, 0, 1, 0, 0, 1};
    for (int round = 0; round < 6; ++round) {
        Forget();
        Message(MSG_KIND_TIMER);
        EXPECT_EQ(Node(OI, 3), 1) << "round " << round;
        EXPECT_EQ(Node(RT, 7), octl_rounds[round]) << "round " << round;
        EXPECT_EQ(Node(RO, 4), 0) << "round " << round;
    }
}

TEST_F(Io_simulation, EachJobKeepsItsOwnCountdownAlsoOffTheRoundsStep)
{
    // Intervals that are no multiple of the 7 ticks of a round: a countdown that passes 0 runs
    // its job and starts again from the whole interval (10: 3, -4; 15: 8, 1, -6; 22: 15, 8,
    // 1, -6). The broadcast and off-line jobs each follow their own. A countdown that reaches
    // exactly 0 runs its job too (the output job, 14: 7, 0).
    ASSERT_EQ(Db_putfval(10.0f, syst_input_node_interval), AOK);
    ASSERT_EQ(Db_putfval(14.0f, syst_output_node_interval), AOK);
    ASSERT_EQ(Db_putfval(15.0f, syst_bcast_send_interval), AOK);
    ASSERT_EQ(Db_putfval(22.0f, syst_chk_offline_interval), AOK);
    // The off-line job is seen on the rooftop unit, which only the (stopped) network-node job
    // would stamp: heard at time 0, with a time-out of 10 s, it goes off-line when the job runs.
    ASSERT_EQ(Db_putval(10, syst_comm_timeout_std, RT + 1), AOK);
    Message(MSG_KIND_START);
    Message(MSG_KIND_START);
    const int input[] = {0, 1, 0, 1, 0, 1, 0, 1};
    const int broadcast[] = {0, 0, 1, 0, 0, 1, 0, 0};
    const int offline[] = {0, 0, 0, 1, 0, 0, 0, 1};
    const int output[] = {0, 1, 0, 1, 0, 1, 0, 1};
    for (int round = 0; round < 8; ++round) {
        Forget();
        ASSERT_EQ(Db_putval(1, dbsy_node_status, RT + 1, 7), AOK);
        Message(MSG_KIND_TIMER);
        EXPECT_EQ(Node(OI, 3), input[round]) << "round " << round + 1;
        EXPECT_EQ(Node(RO, 4), output[round]) << "round " << round + 1;
        EXPECT_EQ(Rcv(DIGITAL, 5), broadcast[round]) << "round " << round + 1;
        EXPECT_EQ(Node(RT, 7), 1 - offline[round]) << "round " << round + 1;
    }
}

TEST_F(Io_simulation, InputOutputAndNodeJobsStampTheirModules)
{
    Forget();
    Update_input_nodes();
    EXPECT_EQ(Node(OI, 3), 1);
    EXPECT_EQ(Node_time(OI, 3), On_sec());
    EXPECT_EQ(Module(34, 2), 1) << "the I/O modules of a board serve inputs and outputs";
    EXPECT_EQ(Module_time(34, 2), On_sec());
    EXPECT_EQ(Node(GN, 105), 1) << "a device on a controller's own module";
    EXPECT_EQ(Node(RO, 4), 0);
    EXPECT_EQ(Node(RT, 7), 0);

    Forget();
    Update_output_nodes();
    EXPECT_EQ(Node(RO, 4), 1);
    EXPECT_EQ(Node_time(RO, 4), On_sec());
    EXPECT_EQ(Module(34, 2), 1);
    EXPECT_EQ(Node(GN, 105), 1);
    EXPECT_EQ(Node(OI, 3), 0);

    Forget();
    Update_octl_nodes();
    for (int type : {RT, CASE, GN}) EXPECT_EQ(Node(type, type == RT ? 7 : type == CASE ? 9 : 105), 1) << type;
    EXPECT_EQ(Node_time(CASE, 9), On_sec());
    EXPECT_EQ(Node(OI, 3), 0);
    EXPECT_EQ(Module(34, 2), 0);
}

TEST_F(Io_simulation, TheBroadcastJobKeepsTheReceivedPointsAlive)
{
    Forget();
    Update_broadcast_points();
    EXPECT_EQ(Rcv(DIGITAL, 5), 1) << "the received input";
    EXPECT_EQ(Rcv_time(DIGITAL, 5), On_sec());
    EXPECT_EQ(Rcv(ANALOG, 2), 1) << "the received sensor";
    EXPECT_EQ(Rcv(ANALOG, 4), 0) << "no longer broadcast";
    EXPECT_EQ(Rcv(DIGITAL, 1), 0) << "a point of this unit";
    EXPECT_EQ(Calc(7), 1) << "a received logic calculated point";
    EXPECT_EQ(Calc_time(7), On_sec());
    EXPECT_EQ(Calc(8), 1);
    EXPECT_EQ(Rcv(ANALOG, 6), 1) << "and the sensor it feeds";
    EXPECT_EQ(Calc(9), 0) << "a calculated point of this unit";
    // A received calculated point whose style no longer says so is not kept alive.
    ASSERT_TRUE(Store_direct(cal_formula_style, '-', 7));
    Forget();
    Update_broadcast_points();
    EXPECT_EQ(Calc(7), 0);
    EXPECT_EQ(Calc(8), 1);
}

TEST_F(Io_simulation, StartUpStampsEveryModuleAndListedPoint)
{
    ASSERT_EQ(Db_putval(77, dbsy_last_msg_time, OI + 1, 11), AOK);  // a board no longer listed
    ASSERT_EQ(Db_putval(0, syst_comm_timeout_std, OI + 1), AOK);
    ASSERT_EQ(Db_putval(0, syst_comm_timeout_rcv), AOK);
    // The evaluation order of the calculated points: 8 then 3, then the end; 5 is not reached.
    ASSERT_EQ(Db_putval(8, cal_depend_order, 1), AOK);
    ASSERT_EQ(Db_putval(3, cal_depend_order, 2), AOK);
    ASSERT_EQ(Db_putval(0, cal_depend_order, 3), AOK);
    ASSERT_EQ(Db_putval(5, cal_depend_order, 4), AOK);
    Init_io_simulation();
    EXPECT_EQ(Node_time(OI, 11), 0) << "the old times are cleared";
    for (int type : {OI, RO, RT, CASE}) {
        const int node = type == OI ? 3 : type == RO ? 4 : type == RT ? 7 : 9;
        EXPECT_EQ(Node_time(type, node), NOW) << type;
        EXPECT_EQ(Node(type, node), type == OI ? 1 : 0) << "online where the time-out is off: " << type;
    }
    EXPECT_EQ(Node_time(GN, 105), NOW);
    EXPECT_EQ(Module_time(34, 2), NOW);
    EXPECT_EQ(Module(34, 2), 0) << "the module time-out is on";
    for (const auto& [cls, slot] : {std::pair{DIGITAL, 5}, {ANALOG, 2}, {ANALOG, 4}, {ANALOG, 6}}) {
        EXPECT_EQ(Rcv_time(cls, slot), NOW) << "received point " << slot;
        EXPECT_EQ(Rcv(cls, slot), 1) << "received point " << slot;
    }
    EXPECT_EQ(Rcv_time(DIGITAL, 1), 0) << "not a received point";
    for (int p : {7, 8, 9}) {
        EXPECT_EQ(Calc_time(p), NOW) << p;
        EXPECT_EQ(Calc(p), 1) << p;
    }
    // Points 3 and 8 are pending as the job of the calculated points reads the set: bit 7 - 2
    // and bit 7 - 7 of byte 0 (0x21), the other bytes clear; point 5, after the end of the
    // order, is not. (The set was once written as a word from its top bit, which in this
    // unit's order marked points 25 and 30 instead.)
    uint8_t pending[28] = {};
    ASSERT_EQ(Db_geta(pending, dbsy_calc_pt_pending, ALL), AOK);
    EXPECT_EQ(pending[0], 0x21);
    for (int i = 1; i < 28; ++i) EXPECT_EQ(pending[i], 0) << "byte " << i;
    for (int p = 1; p <= 96; ++p) EXPECT_EQ(Bit_test_msb(pending, unsigned(p - 1)) != 0, p == 3 || p == 8) << p;

    // With the time-out of received points on, they are stamped but not marked online.
    Forget();
    ASSERT_EQ(Db_putval(120, syst_comm_timeout_rcv), AOK);
    Init_io_simulation();
    EXPECT_EQ(Rcv_time(DIGITAL, 5), On_sec());
    EXPECT_EQ(Rcv(DIGITAL, 5), 0);
    EXPECT_EQ(Calc_time(8), On_sec());
    EXPECT_EQ(Calc(8), 0);
}

TEST_F(Io_simulation, ClearingTheStatusesAtStartReportsTheCommunicationAlarms)
{
    // The global command goes to the parameter's change hook, which runs it.
    static std::string command;
    command.clear();
    const int pidx = Db_pidx(dbsy_simple_global_command);
    db_change_hook_override[pidx] = [](param_change_ctx* ctx) {
        command = reinterpret_cast<const char*>(ctx->new_bytes);
        return 0;
    };
    Clear_node_statuses();
    db_change_hook_override[pidx] = nullptr;
    EXPECT_EQ(command, "CLEARNODESTATUSES");
    Run_queued_tasks();
    std::vector<int> types;
    for (const auto& e : Alarm_events()) {
        ASSERT_GE(e.size(), 3u);
        EXPECT_EQ(e[1], 255) << "a notice";
        types.push_back(e[2]);
    }
    EXPECT_EQ(types, (std::vector<int>{69, 166, 183, 184}));
}

}  // namespace

}  // namespace io_simulation_test_file
