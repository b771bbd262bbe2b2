// Logging in on the F2 authorization dialog through the running user interface: the code and
// account typed as keys, the level of the connection, the messages, and the account lists.
#include "Mmi/tests/ui_task_fixture.h"

#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "network/nodes/generic_writes.h"
#include "network/nodes/init_messages.h"
#include "network/nodes/node_download.h"
#include "network/nodes/node_requests.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/puts_audit.h"
#include "diag/service/alt_screens.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "kernel/date_rec.h"
#include "kernel/timer.h"
#include "network/link_task.h"
#include "Mmi/mmi_task.h"
#include "Mmi/put/login_puts.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace login_test_file {

namespace {

using ui_test::Param_field;

constexpr mmi_object_id PUF_PUT_ACCOUNT_CODE = 5131;

class LoginTest : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        // Slots 3 and 5 share a code; slot 3 lists account 11, slot 5 accounts 11 and 22.
        Db_putval(4321, syst_auth_codes, 1);
        Db_putval(1234, syst_auth_codes, 3);
        Db_putval(1234, syst_auth_codes, 5);
        Db_putval(11, syst_acct_codes, 3, 1);
        Db_putval(11, syst_acct_codes, 5, 1);
        Db_putval(22, syst_acct_codes, 5, 2);
        Open({Param_field(3, FT_IN, syst_main_screen)}, 7);
    }
    int Level() { return Db_getval(syst_auth_level, int(this_uconn)); }
    std::string Message() { return Row(LCD_ROWS - 1); }
};

TEST_F(LoginTest, CodeAndAccountLogInByTheFirstSlotHoldingBoth)
{
    struct Case {
        const char* keys;
        int level;         // of the connection afterwards
        int login_word;    // syst_auth_acct_level afterwards
        const char* message;
    } cases[] = {
        {"text 1234\nkey Enter\ntext 11\nkey Enter\n", 2, 3 * 256 + 1, "Access accepted"},
        {"text 1234\nkey Enter\ntext 22\nkey Enter\n", 4, 5 * 256 + 2, "Access accepted"},
        {"text 4321\nkey Enter\ntext 22\nkey Enter\n", 7, 0, "Access Denied! Improper authorization."},
        {"text 999\nkey Enter\ntext 11\nkey Enter\n", 7, 0, "Access Denied! Improper authorization."},
    };
    for (const Case& c : cases) {
        Gl_putval(7, syst_auth_level, int(this_uconn));
        Open({Param_field(3, FT_IN, syst_main_screen)}, 7);
        ASSERT_EQ(Run(std::string("key F2\nadvance 1\n") + c.keys), 0) << c.keys;
        EXPECT_EQ(Level(), c.level) << c.keys;
        EXPECT_EQ(Db_getval(syst_auth_acct_level, int(this_uconn)), c.login_word) << c.keys;
        EXPECT_NE(Message().find(c.message), std::string::npos) << c.keys << ": " << Message();
        ASSERT_EQ(Run("advance 2\n"), 0);
        // An accepted login closes the dialog; a refused one leaves it open for another try.
        EXPECT_EQ(dialog_screen == nullptr, c.level != 7) << c.keys;
    }
}

// The last of a slot's 66 accounts logs in as that account.
TEST_F(LoginTest, TheLastAccountOfASlotLogsIn)
{
    Db_putval(66, syst_acct_codes, 3, 66);
    ASSERT_EQ(Run("key F2\nadvance 1\ntext 1234\nkey Enter\ntext 66\nkey Enter\nadvance 2\n"), 0);
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(Db_getval(syst_auth_acct_level, int(this_uconn)), 3 * 256 + 66);
}

// Logging out where view access is asked for closes the view again: the next user must give
// the view code before any screen shows, and the screens the last user came through are
// forgotten (the history is emptied). Without view access the history stays.
TEST_F(LoginTest, LogoutClosesTheViewAccess)
{
    for (int enabled : {0, 1}) {
        ASSERT_EQ(Db_putval(enabled, syst_auth_view_enable), AOK);
        ASSERT_EQ(Db_putval(1, syst_auth_view_validated), AOK);
        Db_putval(0, syst_auth_level, int(this_uconn));
        ASSERT_EQ(History_push(1), 0);
        const int32_t depth = scr_depth;
        ASSERT_GT(depth, 0);
        screen_field f = Param_field(3, FT_IN, 0);
        Set_global_v_fld(&f);
        Put_auth_level_as_view_only();
        Set_global_v_fld(nullptr);
        EXPECT_EQ(Level(), 7) << enabled;
        EXPECT_EQ(Db_getval(syst_auth_view_validated), enabled ? 0 : 1) << enabled;
        EXPECT_EQ(scr_depth, enabled ? 0 : depth) << enabled;
    }
    ASSERT_EQ(Db_putval(0, syst_auth_view_enable), AOK);
}

TEST_F(LoginTest, ALoginIsRecordedInTheAuditUserTableAndTheRing)
{
    const int next = Db_getval(audt_next_bnum);
    const int entry = Db_getval(audu_final_anum, 1) + 1;
    ASSERT_EQ(Run("key F2\nadvance 1\ntext 1234\nkey Enter\ntext 22\nkey Enter\nadvance 2\n"), 0);
    ASSERT_EQ(Level(), 4);
    EXPECT_EQ(Db_getval(audu_first_anum, 1), entry);
    EXPECT_EQ(Db_getval(audu_level, 1), 5 * 256 + 2);
    EXPECT_EQ(Db_getval(audt_next_bnum), next + 1) << "the ring moved past the entry head";
    uint8_t head[11];
    ASSERT_EQ(Db_geta(head, audt_blocks, next), AOK);
    EXPECT_EQ(head[0], 255);
    EXPECT_EQ(head[1] * 256 + head[2], entry) << "entry number, high byte first";
    EXPECT_EQ(head[8] * 256 + head[9], 5 * 256 + 2) << "login word, high byte first";
}

TEST_F(LoginTest, TheCodeAloneMovesToTheAccountLineAndShowsStars)
{
    ASSERT_EQ(Run("key F2\nadvance 1\ntext 1234\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Level(), 7);
    EXPECT_EQ(auth_code_entered[0], 1234);
    ASSERT_NE(global_v_fld, nullptr);
    EXPECT_EQ(global_v_fld->o, 2) << "the cursor waits on the account line";
    const std::string code_row = Row(v_fld[dlg_v_fld_offset].row);
    EXPECT_EQ(code_row.find("1234"), std::string::npos) << "the code shows as stars: " << code_row;
    EXPECT_NE(code_row.find("****"), std::string::npos) << code_row;
}

TEST_F(LoginTest, AnotherLoggedInConnectionRefusesTheLogin)
{
    Db_putval(3, syst_uconn_info, 2);
    Db_putval(2, syst_auth_level, 2);
    ASSERT_EQ(Run("key F2\nadvance 1\ntext 1234\nkey Enter\ntext 11\nkey Enter\n"), 0);
    EXPECT_EQ(Level(), 7);
    EXPECT_NE(Message().find("Access Denied! Other user authorized."), std::string::npos) << Message();
}

// A gateway decides no login itself: it says that it asks its controller and leaves the
// connection's level and login word to the controller's answer.
TEST_F(LoginTest, AGatewayAsksItsControllerAndSaysSo)
{
    struct Mode_back {
        int saved_type = unit_type, saved_controller = this_38_addr;
        ~Mode_back()
        {
            unit_type = saved_type;
            this_38_addr = saved_controller;
        }
    } back;
    unit_type = UNIT_GATEWAY;
    this_38_addr = this_unit_addr + 1;  // the controller is another unit: no answer comes back here
    ASSERT_EQ(Run("key F2\nadvance 1\ntext 1234\nkey Enter\ntext 11\nkey Enter\n"), 0);
    EXPECT_NE(Message().find("Wait...sending request to QR7-MV430"), std::string::npos) << Message();
    EXPECT_EQ(Db_getval(syst_auth_acct_level, int(this_uconn)), 0);
}

TEST_F(LoginTest, LogoutClearsTheLoginWord)
{
    ASSERT_EQ(Run("key F2\nadvance 1\ntext 1234\nkey Enter\ntext 11\nkey Enter\nadvance 2\n"), 0);
    ASSERT_EQ(Level(), 2);
    Db_putval(0, syst_auth_level, int(this_uconn));
    Gl_putval(7, syst_auth_level, int(this_uconn));
    EXPECT_EQ(Db_getval(syst_auth_acct_level, int(this_uconn)), 0);
}

TEST_F(LoginTest, TheFirstAccountOfUserOneIsNeverCleared)
{
    // A supervisor on a screen he may change.
    Db_putval(0, syst_auth_level, int(this_uconn));
    screen_access_result = 0;
    Db_putval(11, syst_acct_codes, 1, 1);
    Db_putval(12, syst_acct_codes, 1, 2);
    Db_putval(17, syst_acct_codes, 1, 7);
    screen_field f = Param_field(3, FT_IN, 0);
    // Line 11 of the second page (six accounts a page) is the seventh account: it clears.
    struct row {
        int o, page, account;
    } rows[] = {{11, 1, 1}, {12, 1, 2}, {11, 2, 7}};
    flds_per_page = 6;
    page_offset = 0;
    for (const row& r : rows) {
        page_num = r.page;
        f.o = uint16_t(r.o);
        Set_global_v_fld(&f);
        line_value.value = 0;
        Call_puf(PUF_PUT_ACCOUNT_CODE);
    }
    page_num = 1;
    flds_per_page = 0;
    EXPECT_EQ(Db_getval(syst_acct_codes, 1, 1), 11);
    EXPECT_EQ(Db_getval(syst_acct_codes, 1, 2), 0);
    EXPECT_EQ(Db_getval(syst_acct_codes, 1, 7), 0);
}

}  // namespace

TEST_F(LoginTest, ViewCodeOpensOnTheSitePasswordOrTheCodeOfTheDay)
{
    date_rec now{};
    Read_clock(&now);
    const int32_t daily = Daily_alt_code(now.year, now.month, now.day);
    const int32_t wrong = daily == 4242 ? 4243 : 4242 + 1;
    struct Case {
        const char* name;
        int32_t password, typed;
        bool accepted;
    } cases[] = {
        {"the site's password", 4242, 4242, true},
        {"the code of the day", 4242, daily, true},
        {"a wrong code", 4242, wrong, false},
        {"no password set: 0 is no code", 0, 0, daily == 0},
    };
    for (const Case& c : cases) {
        Gl_putval(c.password, syst_auth_view_password);
        Gl_putval(0, syst_auth_view_validated);
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = c.typed;
        Check_view_code_entered();
        ASSERT_EQ(Run("advance 1\n"), 0);
        EXPECT_EQ(Db_getval(syst_auth_view_validated), c.accepted ? 1 : 0) << c.name;
        EXPECT_EQ(view_code_entered, c.accepted ? uint32_t(c.typed) : 0u) << c.name;
        EXPECT_EQ(Audit_last_action(), c.accepted ? FPH_User_viewing_system : MPH_Access_Denied_Improper_auth) << c.name;
        EXPECT_EQ(audit_mode, 0) << c.name;
        if (!c.accepted) {
            EXPECT_NE(Message().find("Access Denied! Improper authorization."), std::string::npos) << c.name;
        }
    }
}

TEST_F(LoginTest, OperationsNeedALoginAndTheRecipientsASupervisor)
{
    screen_field served = screen_field_default;
    struct Case {
        const char* name;
        int level;
        void (*member)();
        bool refused;
    } cases[] = {
        {"not logged in", 7, [] { Deny_if_not_logged_in(); }, true},
        {"logged in", 3, [] { Deny_if_not_logged_in(); }, false},
        {"recipients without supervisor rights", 3, Goto_alarm_email_recips, true},
        {"recipients for a supervisor", 0, Goto_alarm_email_recips, false},
        {"a supervisor's line without supervisor rights", 3, Is_user_supervisor, true},
        {"a supervisor's line for a supervisor", 0, Is_user_supervisor, false},
        {"supervisor line, level 1", 1, Is_user_supervisor, true},
        {"supervisor line, view only", 7, Is_user_supervisor, true},
        {"supervisor line, supervisor", 0, Is_user_supervisor, false},
    };
    for (const Case& c : cases) {
        End_dialog();
        msg_line = {};
        Gl_putval(c.level, syst_auth_level, int(this_uconn));
        served.link = 77;
        Set_global_v_fld(&served);
        c.member();
        Set_global_v_fld(nullptr);
        ASSERT_EQ(Run("advance 1\n"), 0);
        // A refusal leaves the line where it is and asks for a login (the key posted is F2).
        EXPECT_EQ(dialog_screen != nullptr, c.refused) << c.name;
        if (c.refused) {
            EXPECT_EQ(served.link, 0) << c.name;
        } else if (c.member == Is_user_supervisor) {
            EXPECT_EQ(served.link, 77) << c.name;
        }
    }
    End_dialog();
}

// A supervisor-only line (the user accounts): Enter follows its link for a supervisor; any
// other level stays and is asked to log in.
TEST_F(LoginTest, ASupervisorOnlyLineAsksForALogin)
{
    constexpr mmi_object_id PUF_IS_USER_SUPERVISOR = 5189;
    screen_field f = Param_field(3, FT_ST, 0);
    f.e = 0;
    f.gef = 0;
    f.puf = PUF_IS_USER_SUPERVISOR;
    f.link = SCN_02_1143;
    for (int level : {0, 1}) {
        End_dialog();
        Open({f}, level);
        ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0) << level;
        if (level == 0) {
            EXPECT_EQ(current_screen_id, SCN_02_1143);
            EXPECT_EQ(dialog_screen, nullptr);
        } else {
            EXPECT_EQ(current_screen_id, TEST_SCREEN);
            EXPECT_NE(dialog_screen, nullptr) << "the login dialog opens";
        }
    }
    End_dialog();
}

// The refusal says why on the message line (seen here with the posted key held back, since
// the login dialog it opens starts with a clear message line).
TEST_F(LoginTest, ASupervisorOnlyRefusalSaysWhy)
{
    for (int level : {0, 3, 7}) {
        msg_line = {};
        Gl_putval(level, syst_auth_level, int(this_uconn));
        ASSERT_EQ(Run("advance 1\n"), 0);
        screen_field served = screen_field_default;
        served.link = 77;
        Set_global_v_fld(&served);
        Set_buffer_alloc_fail_hook([] { return true; });
        Is_user_supervisor();
        Set_buffer_alloc_fail_hook(nullptr);
        Set_global_v_fld(nullptr);
        EXPECT_EQ(std::string(msg_line.text).find("Access Denied! Improper authorization.") != std::string::npos,
                  level != 0)
            << level << ": " << msg_line.text;
        EXPECT_EQ(served.link, level != 0 ? 0 : 77) << level;
    }
}

}  // namespace login_test_file
