// The user-interface task: start phases, keys through Post_to_mmi with the shift state and
// the hidden sequences, the remote message box's source check, and the node-request time-out
// on the one-second tick, all in virtual time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/edit_numeric.h"
#include "Mmi/edit_text.h"
#include "Mmi/menus/key_rings.h"
#include "Mmi/popup_list.h"
#include "Mmi/put/txview_entry.h"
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
#include "text/output_log.h"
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

// The idle timer of a gateway logs its user out (access level 7) once the display has stood
// idle for the set time (seconds); a controller has no idle log-out.
TEST_F(MmiTaskTest, IdleTimeoutLogsTheGatewayUserOut)
{
    for (const int mode : {UNIT_GATEWAY, UNIT_CONTROLLER}) {
        SCOPED_TRACE(mode);
        unit_type = uint8_t(mode);
        Mmi_install();
        Start(2);
        Db_putval(5, syst_display_idle_timeout);  // 5 s
        Db_putval(2, syst_auth_level, int(this_uconn));
        Key('1');
        platform::Advance(4900);
        Run_queued_tasks();
        EXPECT_EQ(Db_getval(syst_auth_level, int(this_uconn)), 2);
        platform::Advance(200);
        Run_queued_tasks();
        EXPECT_EQ(Db_getval(syst_auth_level, int(this_uconn)), mode == UNIT_GATEWAY ? 7 : 2);
    }
    unit_type = UNIT_CONTROLLER;
}

// The results of a console command run on a unit are printed, with the unit named when it is
// not this one, and a result without text says so.
TEST_F(MmiTaskTest, ConsoleResultsNameARemoteUnit)
{
    Start(2);
    struct Case {
        uint16_t code;
        uint8_t unit;
        const char* text;
        std::vector<std::string> printed;
    };
    const Case cases[] = {
        {902, 3, "Saved 12 parameters", {"Saved 12 parameters\n"}},
        {903, 3, "", {"(no result message)\n"}},
        {902, 5, "", {"On remote unit 5:\n", "(no result message)\n"}},
        {903, 4, "Loaded", {"On remote unit 4:\n", "Loaded\n"}},
    };
    for (const Case& c : cases) {
        kernel_test::Log_clear();
        task_msg* m = kernel_test::New_message(c.code);
        Msg_set_src(m, uint16_t(c.unit * 256 + 200));
        Msg_set_rc(m, 2);
        Msg_set_seq(m, 0);
        const size_t n = std::strlen(c.text);
        std::memcpy(Msg_payload(m), c.text, n);
        Msg_set_len(m, uint16_t(n));
        Send(m);
        std::vector<std::string> printed;
        for (const std::string& line : kernel_test::Log_lines())
            if (line.rfind("MMI", 0) != 0) printed.push_back(line);
        EXPECT_EQ(printed, c.printed) << c.code << " from unit " << int(c.unit);
    }
}

// While the Local Menu dialog is open the digit keys name its lines: 1 to 4 are F1 to F4, 5 to
// 8 the shifted F1 to F4, 9 is F9; Left and Right are Previous and Next.
TEST_F(MmiTaskTest, LocalMenuDialogTurnsDigitsIntoFunctionKeys)
{
    Start(2);
    const struct {
        uint8_t key, dispatched;
        bool dialog;
    } cases[] = {
        {KEY_LEFT, KEY_PREV, true}, {KEY_RIGHT, KEY_NEXT, true}, {'4', 4, true},   {'5', 129, true},
        {'6', 130, true},           {'8', 132, true},            {'9', KEY_F9, true}, {'5', '5', false},
    };
    for (const auto& c : cases) {
        End_dialog();
        if (c.dialog) Overlay_dialog(Get_screen_rec(SCN_99_0000), 0);
        Run_queued_tasks();
        Key(c.key);
        EXPECT_EQ(key_pressed, c.dispatched) << int(c.key) << (c.dialog ? " in the dialog" : "");
    }
    End_dialog();
}

// A restart of the user interface inside the process (its first start phase again) leaves
// nothing of the last run open: no text in the viewer, no pop-up list, no character picker,
// an empty output log.
TEST_F(MmiTaskTest, ARestartStartsWithNothingOfTheLastRunOpen)
{
    Start(2);
    std::snprintf(txview.path, sizeof txview.path, "%s", "/User/notes.txt");
    txview.size = 5;
    txview_x = 2;
    txview_y = 3;
    txview_length = 9;
    txview_width = 20;
    popup_list.state = POPUP_LIST;
    popup_list.visible_count = 3;
    popup_list.marks[1] = '>';
    popup_row_args[1] = 7;
    char_picker.mode = PICKER_CODES;
    char_picker.group = 2;
    text_cursor.cursor = 6;
    Output_write_at(0, 0, "written by the last run\n");
    Mmi_install();
    Start(1);
    EXPECT_STREQ(txview.path, "");
    EXPECT_EQ(txview.size, 0);
    EXPECT_EQ(txview_x + txview_y + txview_length + txview_width, 0);
    EXPECT_EQ(popup_list.state, POPUP_CLOSED);
    EXPECT_EQ(popup_list.visible_count, 0);
    EXPECT_EQ(popup_list.marks[1], 0);
    EXPECT_EQ(popup_row_args[1], 0);
    EXPECT_EQ(char_picker.mode, 0);
    EXPECT_EQ(char_picker.group, 0);
    EXPECT_EQ(text_cursor.cursor, 0);
    EXPECT_EQ(alt_view_len, 0);
    EXPECT_STREQ(alt_view_buf, "");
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
