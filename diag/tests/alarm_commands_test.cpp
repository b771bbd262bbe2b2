// The console's test alarm commands: the device alarm messages byte for byte as the alarm
// task receives them, usage texts that send nothing, the alarm commands' absence in gateway
// mode, and the sample interval HISTAUTOCONFIG chooses.
#include "diag/alarm_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "diag/console.h"
#include "history/tests/test_db_folder.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace alarm_commands_test_file {

namespace {

struct received {
    uint16_t kind, code, src, dst;
    uint8_t subaddr, tag, flags, option;
    std::vector<uint8_t> payload;
    bool operator==(const received&) const = default;
};
std::vector<received> to_alarm_task;

void Alarm_task_recorder(task_msg* m)
{
    to_alarm_task.push_back({Msg_kind(m), Msg_code(m), Msg_src(m), Msg_dst(m), Msg_subaddr(m),
                             Msg_seq(m), Msg_flags(m), Msg_rc(m),
                             std::vector<uint8_t>(Msg_payload(m), Msg_payload(m) + Msg_len(m))});
    Release_buffer(m, alarmid);
}

std::vector<std::string> boxes;
int Capture_box(void*, unsigned, const char* text)
{
    boxes.emplace_back(text);
    return 1;
}

class AlarmCommands : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        Shell_services s{};
        s.vprint = kernel_test::Capture_vprint;
        s.show_message = Capture_box;
        Install_shell_services(s);
        boxes.clear();
        to_alarm_task.clear();
        this_unit_addr = 2;
        Kernel_start();
        Set_task_entry(alarmid, Alarm_task_recorder);
    }
    void TearDown() override
    {
        folder.Leave();
        this_unit_addr = 0;
        Kernel_fixture::TearDown();
    }
    // The database folder of a test that writes history files.
    test_db::Folder folder;
};

TEST_F(AlarmCommands, DeviceAlarmMessagesAreBuiltByteForByte)
{
    const struct {
        const char* line;
        uint16_t code, src;
        std::vector<uint8_t> payload;
    } cases[] = {
        {"ALARM52 100 5 1", 100, 0x0205, {2, 1, 100, 0, 0, 0}},
        {"ALARM52 118 5 1", 118, 0x0205, {2, 1, 118, 0, 0, 0}},  // the highest code
        {"ALARMQMC 4 7 1", 4, 0x02D5, {19, 4, 7, 1, 0, 0}},
        {"ALARMQR7 3 300 1", 0, 0x02D5, {26, 1, 3, 1, 44, 0}},
        {"ALARMB 9 129", 9, 0x02D5, {16, 9, 129, 0, 0, 0}},
        {"ALARMDM 6 16 3 1 2 3 4", 6, 0x02D5, {20, 6, 16, 3, 1, 2, 3, 4}},
        {"ALARMDC 8 15", 8, 0x02D5, {22, 8, 15, 0, 0, 0}},
        {"ALARMRTC 7 513 1 -1", 100, 0x0207, {15, 2, 1, 1, 255, 255}},
        {"ALARMCT 12 5", 12, 0x02D5, {21, 12, 5, 0, 0, 0}},
        {"ALARMCR 14 1", 14, 0x02D5, {25, 14, 1, 0, 0, 0}},
        {"alarmb 260 3", 4, 0x02D5, {16, 4, 3, 0, 0, 0}},  // arguments keep their low byte
    };
    for (const auto& c : cases) {
        to_alarm_task.clear();
        ASSERT_TRUE(Console_run_line(c.line)) << c.line;
        ASSERT_EQ(to_alarm_task.size(), 1u) << c.line;
        const received expected{1, c.code, c.src, 0x02D1, 0, 'B', 3, 2, c.payload};
        EXPECT_EQ(to_alarm_task[0], expected) << c.line;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AlarmCommands, BadArgumentsShowTheUsageAndTheRunGoesOn)
{
    const struct {
        const char* line;
        const char* usage;
    } cases[] = {
        {"ALARM52 99 1 1", "ALARM52 fcode address status"},
        {"ALARM52 119 1 1", "ALARM52 fcode address status"},
        {"ALARMDM 1 2 3 4 5 6", "ALARMDM bpidx flags snsr casehi/lo producthi/lo "},
        {"ALARMRTC 7 x 1 1", "ALARMRTC address alarmcode status val"},
        {"ALARMCR 1", "ALARMCR bpidx flags "},
        {"ALARMQR7 1 2", "ALARMQR7 bpidx num status"},
        {"ALARM 1 2 3", "ALARM alm_index dim1 dim2 dim3 val"},
        {"ALARMS 72 0 0 0 0x1", "ALARMS alm_index dim1 dim2 dim3 val"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        EXPECT_TRUE(Console_run_line(c.line)) << c.line;
        ASSERT_EQ(boxes.size(), 1u) << c.line;
        EXPECT_EQ(boxes[0], c.usage);
    }
    EXPECT_TRUE(to_alarm_task.empty());
    EXPECT_TRUE(Console_run_line("ALARMCR 1; ALARMCR 14 1"));
    EXPECT_EQ(to_alarm_task.size(), 1u);
}

bool No_buffer() { return true; }

TEST_F(AlarmCommands, NoFreeBufferSendsNothingAndStillSucceeds)
{
    Set_buffer_alloc_fail_hook(No_buffer);
    EXPECT_TRUE(Console_run_line("ALARMCT 12 5"));
    Set_buffer_alloc_fail_hook(nullptr);
    EXPECT_TRUE(to_alarm_task.empty());
    EXPECT_TRUE(boxes.empty());
    // A busy pool is said, never a "sent".
    EXPECT_EQ(kernel_test::Log_count("ALARMCT:  no free alarm message buffer, nothing sent"), 1);
    EXPECT_EQ(kernel_test::Log_count("sent to the alarm task"), 0);
}

TEST_F(AlarmCommands, AlarmCommandsDoNotExistInGatewayMode)
{
    unit_type = UNIT_GATEWAY;
    for (const char* line : {"ALARM 1 1 1 1 1", "ALARMS 72 0 0 0 1", "ALARM52 100 5 1", "ALARMCR 1 1"}) {
        boxes.clear();
        EXPECT_FALSE(Console_run_line(line));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("Unknown command: ", 0), 0u) << boxes[0];
    }
    EXPECT_TRUE(to_alarm_task.empty());
    unit_type = UNIT_CONTROLLER;
}

// The history's automatic configuration starts over: its files are written in a database
// folder of the test's own.
TEST_F(AlarmCommands, HistautoconfigTakesTheLargestIntervalNotAboveTheRequest)
{
    ASSERT_TRUE(folder.Enter("win38_histauto"));
    const struct {
        const char* line;
        int interval;
    } cases[] = {
        {"HISTAUTOCONFIG 45", 30}, {"HISTAUTOCONFIG 3", 5},         {"HISTAUTOCONFIG", 5},
        {"HISTAUTOCONFIG 100000", 86400}, {"HISTAUTOCONFIG -1", 86400}, {"HISTAUTOCONFIG 600", 600},
        {"HISTAUTOCONFIG abc", 5},
    };
    for (const auto& c : cases) {
        kernel_test::Log_clear();
        EXPECT_TRUE(Console_run_line(c.line));
        EXPECT_EQ(kernel_test::Log_count("History Auto Configured for samples every " +
                                         std::to_string(c.interval) + " seconds\n"),
                  1)
            << c.line;
    }
    unit_type = UNIT_GATEWAY;
    EXPECT_TRUE(Console_run_line("HISTAUTOCONFIG 60"));
    unit_type = UNIT_CONTROLLER;
}

// HISTAUTOCONFIG asks the history to log every point it logs by itself at the chosen rate: an
// on-demand point becomes a logged point of rate 2 (30 s) made now.
TEST_F(AlarmCommands, HistautoconfigAsksForTheChosenRate)
{
    ASSERT_TRUE(folder.Enter("win38_histauto"));
    ASSERT_EQ(Db_putval(1, odp_num_of_allocated_odps), AOK);
    ASSERT_EQ(Db_putval(refr_case_lights_timeout, odp_param_num, 1), AOK);
    const uint32_t now = Secs_since_1970(nullptr);
    EXPECT_TRUE(Console_run_line("HISTAUTOCONFIG 45"));
    EXPECT_EQ(Db_getval(hist_num_of_ldps), 1);
    EXPECT_EQ(Db_getval(hist_ldp_param_num, 1), refr_case_lights_timeout);
    EXPECT_EQ(Db_getval(hist_ldp_samp_rate, 1), 2);
    EXPECT_GE(uint32_t(Db_getval(hist_ldp_create_time, 1)), now);
    EXPECT_LE(uint32_t(Db_getval(hist_ldp_create_time, 1)), now + 1);
}

// ALARMS sends the system alarm event with the state given last: 255 is sent whatever the
// alarm's state.
TEST_F(AlarmCommands, AlarmsSendsTheGivenState)
{
    EXPECT_TRUE(Console_run_line("ALARMS 72 4 5 6 255"));
    ASSERT_EQ(to_alarm_task.size(), 1u);
    const std::vector<uint8_t>& p = to_alarm_task[0].payload;
    ASSERT_GE(p.size(), 6u);
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[2], 72);
    EXPECT_EQ(p[3], 4);
    EXPECT_EQ(p[4], 5);
    EXPECT_EQ(p[5], 6);
}

}  // namespace

}  // namespace alarm_commands_test_file
