// The user-interface task: start phases, keys through Post_to_mmi with the shift state and
// the hidden sequences, the remote message box's source check, and the node-request time-out
// on the one-second tick, all in virtual time.
#include <gtest/gtest.h>

#include <cstring>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "network/nodes/generic_writes.h"
#include "network/nodes/init_messages.h"
#include "network/nodes/node_download.h"
#include "network/nodes/node_requests.h"
#include "network/nodes/node_requests.h"
#include "Mmi/message_box.h"
#include "Mmi/mmi_task.h"
#include "Mmi/msg_line.h"
#include "Mmi/screen_files.h"
#include "Mmi/screens.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"
#include "kernel/timer.h"
#include "platform/loop.h"
#include "ids/screens.h"
#include "network/link_task.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace mmi_task_test_file {

namespace {

class MmiTaskTest : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        Init_timer_slots();
        Register_compiled_screens();
        this_unit_addr = 3;
        node_request = {};
        draw_messagebox = erase_messagebox = 0;
        Mmi_install();
        // Kernel_start runs SMON's start-up; a stand-in keeps it from starting MMIT itself.
        Set_task_entry(sysmnid, [](task_msg* m) { Release_buffer(m, sysmnid); });
        Kernel_start();
        Run_queued_tasks();
        Mmi_install();
    }
    void TearDown() override
    {
        this_unit_addr = 0;
        Kernel_fixture::TearDown();
    }
    void Start(int phases)
    {
        for (int i = 0; i < phases; ++i) Send(kernel_test::New_message(0, MSG_KIND_START));
    }
    static void Send(task_msg* m)
    {
        ajsend(mmiid, 2, &m);
        Run_queued_tasks();
    }
    static void Key(uint8_t k)
    {
        Post_to_mmi(k);
        Run_queued_tasks();
    }
};

TEST_F(MmiTaskTest, StartPhasesCreateTheTimersInTwoSteps)
{
    Start(1);
    EXPECT_EQ(mmi_init_counter, 1);
    EXPECT_NE(mmi_shift_timer, 0);
    EXPECT_EQ(mmi_timer_normal_id, 0) << "only the shift timer exists between the phases";
    Key('1');
    EXPECT_EQ(mmi_awake, 1) << "a key before phase 2 only wakes the display";
    Start(2);
    EXPECT_EQ(mmi_init_counter, 2) << "a later start message does nothing";
    EXPECT_NE(mmi_timer_key_enable_id, 0);
    EXPECT_GT(Timer_remaining(mmi_timer_normal_id), 0);
}

TEST_F(MmiTaskTest, ShiftMakesTheNextKeyShiftedOrTimesOutAs128)
{
    Start(2);
    Key(KEY_SHIFT);
    EXPECT_EQ(amxshift_pressed, 1);
    Key(KEY_HOME);
    EXPECT_EQ(amxshift_pressed, 0);
    EXPECT_EQ(Hidden_key_position(0), 1) << "Shift + Home arrives as 143";
    Key(KEY_SHIFT);
    EXPECT_EQ(Hidden_key_position(0), 1) << "Shift inside the first sequence keeps its place";
    EXPECT_EQ(Hidden_key_position(2), 0) << "the third sequence breaks on Shift";
    platform::Advance(2100);
    Run_queued_tasks();
    EXPECT_EQ(amxshift_pressed, 0) << "the shift timer posts key 128";
    EXPECT_EQ(Hidden_key_position(0), 0);
}

TEST_F(MmiTaskTest, HiddenSequenceIsASettingAndRejectsBadInput)
{
    const uint8_t keys[] = {'7', '7'};
    EXPECT_FALSE(Set_hidden_key_sequence(3, keys, 2));
    EXPECT_FALSE(Set_hidden_key_sequence(2, keys, 0));
    EXPECT_EQ(kernel_test::Log_count("ERROR: hidden key sequence"), 2);
    ASSERT_TRUE(Set_hidden_key_sequence(2, keys, 2));
    Mmi_install();  // a restart of the task keeps the configured keys
    Start(2);
    Key('7');
    EXPECT_EQ(Hidden_key_position(2), 1);
    Key('7');
    EXPECT_EQ(Hidden_key_position(2), 0) << "completed and consumed";
    Reset_hidden_key_sequences();
}

// The clear-database question opens only on the unit information screen for a user at level 0;
// only "1" asks for the clear and only "1" or "2" closes the box.
TEST_F(MmiTaskTest, ClearDatabaseQuestionNeedsTheInfoScreenAndLevelZero)
{
    struct Case {
        const char* what;
        uint16_t screen;
        int level;
        uint8_t answer;
        bool asked, closed;
        int cause;
    };
    const Case cases[] = {
        {"level 0 on the info screen, YES", SCN_07_0101, 0, '1', true, true, 14},
        {"level 0 on the info screen, NO", SCN_07_0101, 0, '2', true, true, 3},
        {"level 0 on the info screen, other key", SCN_07_0101, 0, '3', true, false, 3},
        {"level 1 on the info screen", SCN_07_0101, 1, '1', false, false, 3},
        {"level 0 on another screen", SCN_00_0003, 0, '1', false, false, 3},
    };
    Start(2);
    for (const Case& c : cases) {
        Db_putval(3, rese_last_reset_cause);
        Db_putval(c.level, syst_auth_level, int(this_uconn));
        current_screen_id = c.screen;
        current_screen = Get_screen_rec(c.screen);
        draw_messagebox = erase_messagebox = 0;
        Key(KEY_SHIFT);
        for (uint8_t k : {uint8_t(KEY_HOME), uint8_t('3'), uint8_t('8'), uint8_t('0'), uint8_t('2'), uint8_t('5')})
            Key(k);
        EXPECT_EQ(draw_messagebox != 0, c.asked) << c.what;
        if (c.asked) {
            EXPECT_NE(std::strstr(msg_box.text, "clear the database"), nullptr) << c.what;
            Key(c.answer);
            EXPECT_EQ(draw_messagebox == 0, c.closed) << c.what;
        }
        EXPECT_EQ(Db_getval(rese_last_reset_cause), c.cause) << c.what;
        erase_messagebox = 1;
        Run_queued_tasks();
    }
}

TEST_F(MmiTaskTest, RemoteMessageBoxOnlyFromOwnDbif)
{
    Start(2);
    const char text[] = "Hello";
    for (uint16_t src : {uint16_t(4 * 256 + 200), uint16_t(3 * 256 + 201), uint16_t(3 * 256 + 200)}) {
        task_msg* m = kernel_test::New_message(256);
        Msg_set_src(m, src);
        put_u32le(Msg_payload(m) + 4, 1);
        std::memcpy(Msg_payload(m) + 8, text, 5);   // no terminator: bounded by the length
        Msg_set_len(m, 8 + 5);
        Send(m);
    }
    EXPECT_EQ(kernel_test::Log_count("ERROR: MMIT: message box from"), 2);
    EXPECT_EQ(keyboard_disabled, 1);
    EXPECT_STREQ(msg_box.text, "Hello");
    Key('1');
    EXPECT_EQ(keyboard_disabled, 1) << "keys are swallowed under a remote box";
}

TEST_F(MmiTaskTest, ExtraRefreshRunsOneTenthOfASecondLater)
{
    Start(2);
    refresh_mode = REFRESH_REBUILD;
    extra_refresh = REFRESH_ALL;
    Refresh_screen();
    ASSERT_EQ(refresh_mode, REFRESH_ALL) << "the extra level waits for the next tick";
    EXPECT_EQ(Timer_remaining(mmi_timer_normal_id), 1) << "the tick is brought forward to 0.1 s";
    platform::Advance(150);
    Run_queued_tasks();
    EXPECT_EQ(refresh_mode, REFRESH_NONE) << "the early tick performed the refresh";
    EXPECT_GE(Timer_remaining(mmi_timer_normal_id), 9) << "and the tick runs each second again";
}

TEST_F(MmiTaskTest, NodeRequestTimesOutOnTheTick)
{
    Start(2);
    node_request.busy = 1;
    node_request.kind = 1;
    node_request.countdown = 2;
    node_request.timeout_phrase = 3285;
    mmi_comm_fld_char = 0;
    platform::Advance(1050);
    Run_queued_tasks();
    EXPECT_EQ(node_request.busy, 1);
    platform::Advance(1000);
    Run_queued_tasks();
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_EQ(mmi_comm_fld_char, '*') << "the fields wait for the node";
    EXPECT_NE(std::strstr(msg_line.text, "not found"), nullptr) << msg_line.text;
}

TEST_F(MmiTaskTest, UnrelatedDataIsLoggedAsIgnored)
{
    Start(2);
    node_request.busy = 1;
    node_request.msg_code = 848;
    node_request.sequence = 5;
    task_msg* m = kernel_test::New_message(848);
    Msg_set_seq(m, 6);
    Send(m);
    EXPECT_EQ(kernel_test::Log_count("MMI ignore: fc=848 #=6"), 1);
    EXPECT_EQ(node_request.busy, 1);
}

}  // namespace

// A run over all nodes keeps its state in the first element of the per-node flag; a timed-out
// initialisation then goes on with the next node instead of ending the run.
TEST_F(MmiTaskTest, TimedOutInitialisationGoesOnWhileTheRunOverAllNodesLasts)
{
    struct Case {
        uint8_t node_type, flag;
        uint8_t run_enter;  // 1: the run ended (Set_pending_node(0, 1)); 7: untouched
    };
    const Case cases[] = {{5, 253, 7}, {16, 253, 7}, {5, 251, 1}, {16, 0, 1}, {7, 253, 1}};
    uint8_t* flag = pdef[Db_pidx(octl_init_flag)].value;
    Start(2);
    for (const Case& c : cases) {
        flag[0] = c.flag;
        node_request.busy = 1;
        node_request.kind = 2;
        node_request.node_type = c.node_type;
        node_request.countdown = 1;
        mmi_comm_fld_char = 0;
        mmi_comm_run_enter = 7;
        platform::Advance(1000);
        Run_queued_tasks();
        EXPECT_EQ(mmi_comm_run_enter, c.run_enter) << int(c.node_type) << " " << int(c.flag);
        EXPECT_EQ(node_request.busy, 0);
    }
    flag[0] = 0;
}

}  // namespace mmi_task_test_file
