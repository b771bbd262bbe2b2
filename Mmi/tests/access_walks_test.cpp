// Walks by keys alone of the actions that once ran for a user not logged in: with users defined
// and nobody logged in each is refused ("Access Denied! Improper authorization." and the login
// dialog) and changes, sends and resets nothing; logged in through that dialog, the same keys
// do it. The access codes and accounts refuse a number outside their ranges as every value out
// of range is refused.
#include "Mmi/tests/ui_task_fixture.h"

#include <ostream>
#include <string>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/access.h"
#include "Mmi/dispatch.h"
#include "Mmi/msg_line.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "kernel/shell.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace access_walks_test_file {

namespace {

constexpr int LOGGED_OUT = 7;
constexpr int DBIF_STATS_ROW = 1;  // the link task (id 200) in the message statistics

int settings_writes = 0;

class AccessWalks : public ui_test::Ui_task_fixture {
protected:
    Shell_services saved{};

    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Reject_trace_errors();
        saved = Shell();
        Shell_services s = saved;
        s.write_window_setting = [](const char*, int32_t) { ++settings_writes; return 1; };
        Install_shell_services(s);
        settings_writes = 0;
        Db_putval(1, syst_bufstats_enable_pc);
        // A user of slot 1 (the supervisor) with code 2468 and account 11; nobody logged in.
        ASSERT_EQ(Run("set syst_auth_codes[1] = 2468\nset syst_acct_codes[1][1] = 11\n"), 0);
        Db_putval(LOGGED_OUT, syst_auth_level, int(this_uconn));
    }
    void TearDown() override
    {
        Install_shell_services(saved);
        Ui_task_fixture::TearDown();
    }

    static int Level() { return int(Db_getval(syst_auth_level, int(this_uconn))); }
    static std::string Message() { return Row(LCD_ROWS - 1); }
    static bool Refused() { return Message().find(Get_phrase_lang(MPH_Access_Denied_Improper_auth, 0)) != std::string::npos; }
    static int32_t Link_messages() { return Db_getval(info_task_task_buffers, DBIF_STATS_ROW, 1); }

    // In the login dialog that a refusal opened: the code, the account, and the second in which
    // the keys rest after an accepted login.
    void Log_in_here()
    {
        ASSERT_TRUE(Is_dialog(SCN_F2_AUTHORIZATION_DIALOG));
        ASSERT_EQ(Run("text 2468\nkey Enter\ntext 11\nkey Enter\nadvance 2\n"), 0);
        ASSERT_EQ(Level(), 0);
        ASSERT_FALSE(Is_dialog(SCN_F2_AUTHORIZATION_DIALOG));
    }
};

// "No" leads back for every user: the question cannot hold a user who may not answer Yes.
TEST_F(AccessWalks, ResetUnitsNoLeadsBackForAUserNotLoggedIn)
{
    ASSERT_EQ(Run("show 08-0507\nselect \"Reset Unit\"\nkey Enter\nselect \"No\"\nkey Enter\n"), 0);
    EXPECT_EQ(current_screen_id, SCN_08_0507);
    EXPECT_FALSE(Is_dialog(SCN_F2_AUTHORIZATION_DIALOG));
}

// A fault walked by keys: what it sets up, the keys from the screen it starts on to the action,
// and the value the action changes (with the value before and after it).
struct fault_walk {
    const char* name;
    const char* setup;
    const char* keys;
    int32_t (*value)();
    int32_t before, after;
};
void PrintTo(const fault_walk& w, std::ostream* os) { *os << w.name; }

const fault_walk fault_walks[] = {
    // Internet Config 2 > Reset Unit > Yes: the unit resets (and starts again) only after the login.
    {"ResetUnit", "", "show 08-0507\nselect \"Reset Unit\"\nkey Enter\nselect \"Yes\"\nkey Enter\n",
     [] { return int32_t(kernel_test::Log_count("Hardware reset requested by unit 0")); }, 0, 1},
    // Sched Man > Schedule Service > Disable All: the dialog opens for everybody (it only
    // shows); its buttons change the schedules only after the login.
    {"ScheduleServiceDisableAll", "set gsp_count = 2\nset gsp_confirmed[1] = 1\nset gsp_confirmed[2] = 1\n",
     "show 14-0101\nselect \"Schedule Service\"\nkey Enter\nselect \"Disable All\"\nkey Enter\n",
     [] { return Db_getval(gsp_confirmed, 1) + Db_getval(gsp_confirmed, 2); }, 2, 0},
    // Network Alarm Log, Enter on Ack: the entry stays active, and no acknowledgement leaves the
    // unit, until the login.
    {"NetworkAlarmAck", "set alog_network_count = 1\nset alog_network_index = 1\nset alog_network_data[1][4] = 1\n",
     "show 04-0402\nselect \"Ack\"\nkey Enter\n", [] { return Db_getval(alog_network_data, 1, 4); }, 1, 3},
    // Device.lst Management, "Show In Use": the device list keeps what it shows.
    {"DeviceListShowInUse", "set octl_generic_devlist_show[1] = 1\n", "show 09-0354\nselect \"Show In Use\"\nkey Enter\n",
     [] { return Db_getval(octl_generic_devlist_show, 1); }, 1, 0},
    // Generic HVAC Status - Page 3 of an air handler with a fan inverter: the bypass is not
    // cleared.
    {"InverterBypass", "set hvac_cntl_mthd[1] = 0\nset hvfn_fan_type[1] = 2\n", "show 02-1066\nselect row 21 24\nkey Enter\n",
     [] { return Db_getval(hvfn_clear_inv_bypass, 1); }, 0, 1},
    // Rack Service, Clear Pump Switch: a water-cooled rack's pumps stay switched (first pump
    // failed) until the login.
    {"ClearPumpSwitch", "set rfcd_wcc_pump_switch_state[1] = 2\n",
     "show 01-1214\nselect \"Clear Pump Switch\"\nkey Enter\n",
     [] { return Db_getval(rfcd_wcc_pump_switch_state, 1); }, 2, 0},
    // Generic HVAC Status - Page 2 of an air handler whose fan is locked out: the lockout stays
    // (status 13) until the login clears it (2).
    {"ClearFanLockout", "set hvfn_lockout_enable[1] = 1\nset hvac_fan_status[1] = 13\n",
     "show 02-1065\nselect \"Clear Fan Lockout\"\nkey Enter\n", [] { return Db_getval(hvac_fan_status, 1); }, 13, 2},
};

class FaultWalk : public AccessWalks, public ::testing::WithParamInterface<fault_walk> {};

TEST_P(FaultWalk, RefusedLoggedOutAndDoneAfterTheLogin)
{
    const fault_walk& w = GetParam();
    ASSERT_EQ(Run(w.setup), 0);
    cur_dim.index[DIM_AH] = 1;
    const int32_t sent = Link_messages();
    ASSERT_EQ(Run(w.keys), 0);
    EXPECT_TRUE(Refused()) << Message();
    EXPECT_EQ(w.value(), w.before);
    EXPECT_EQ(Link_messages(), sent) << "nothing went to the link task";
    Log_in_here();
    ASSERT_EQ(Run(w.keys), 0);
    EXPECT_EQ(w.value(), w.after);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultWalk, ::testing::ValuesIn(fault_walks),
                         [](const ::testing::TestParamInfo<fault_walk>& i) { return std::string(i.param.name); });

// Units and Language: the language is every user's, the unit-wide date format and pressure
// unit (and the settings file that keeps them) only a logged-in user's.
TEST_F(AccessWalks, UnitsWaitForTheLoginTheLanguageDoesNot)
{
    ASSERT_EQ(Run("show 02-1205\n"), 0);
    const int32_t date = Db_getval(syst_mmiunits_date);
    ASSERT_EQ(Run("select row 9 24\nkey Enter\n"), 0);
    EXPECT_TRUE(Refused()) << Message();
    ASSERT_EQ(Run("key Esc\n"), 0);
    ASSERT_EQ(Run("select row 9 24\ntext 1\n"), 0);
    EXPECT_TRUE(Is_dialog(SCN_F2_AUTHORIZATION_DIALOG));
    EXPECT_EQ(Db_getval(syst_mmiunits_date), date);
    EXPECT_EQ(settings_writes, 0);
    ASSERT_EQ(Run("key Esc\n"), 0);

    // The language line edits for anybody.
    ASSERT_EQ(Run("select row 7 24\nkey +/-\nkey Down\nkey Enter\n"), 0);
    EXPECT_EQ(sram_language, 1);
    EXPECT_FALSE(Refused()) << Message();
    ASSERT_EQ(Run("select row 7 24\nkey +/-\nkey Up\nkey Enter\n"), 0);
    EXPECT_EQ(sram_language, 0);

    ASSERT_EQ(Run("key F2\n"), 0);
    Log_in_here();
    const int writes = settings_writes;
    ASSERT_EQ(Run("select row 9 24\nkey +/-\nkey Down\nkey Enter\n"), 0);
    EXPECT_NE(Db_getval(syst_mmiunits_date), date);
    EXPECT_GT(settings_writes, writes);
}

// The access codes of the levels take 1 to 99999, the accounts 1 to 99: a six-digit code, a
// code 0 and account 200 are refused with the limit they pass, and the old code and account
// stay; 0 clears an account.
TEST_F(AccessWalks, CodesAndAccountsOutOfTheirRangesAreRefused)
{
    // The refusals the walk types on purpose.
    Allow_trace_error("ERROR(VAL): syst_auth_codes");
    Allow_trace_error("ERROR(VAL): syst_acct_codes");
    ASSERT_EQ(Run("key F2\n"), 0);
    Log_in_here();
    ASSERT_EQ(Run("show 09-0301\nselect row 4 16\ntext 123456\nkey Enter\n"), 0);
    EXPECT_EQ(Db_getval(syst_auth_codes, 1), 2468);
    EXPECT_NE(Message().find(Get_phrase_lang(FPH_Invalid_Greater_than_max, 0)), std::string::npos) << Message();
    EXPECT_NE(Message().find("99999"), std::string::npos) << Message();
    ASSERT_EQ(Run("select row 5 16\ntext 97531\nkey Enter\n"), 0);
    EXPECT_EQ(Db_getval(syst_auth_codes, 2), 97531);

    const int32_t account = Db_getval(syst_acct_codes, 1, 2);
    ASSERT_EQ(Run("show 02-1143\nselect row 5 14\nkey Right\ntext 200\nkey Enter\n"), 0);
    EXPECT_EQ(Db_getval(syst_acct_codes, 1, 2), account);
    EXPECT_NE(Message().find("99"), std::string::npos) << Message();
    ASSERT_EQ(Run("text 45\nkey Enter\n"), 0);
    EXPECT_EQ(Db_getval(syst_acct_codes, 1, 2), 45);
    EXPECT_EQ(Db_getval(syst_acct_codes, 1, 1), 11);
    // Zero clears an account; a code 0 is no code.
    ASSERT_EQ(Run("text 0\nkey Enter\n"), 0);
    EXPECT_EQ(Db_getval(syst_acct_codes, 1, 2), 0);
    ASSERT_EQ(Run("show 09-0301\nselect row 5 16\ntext 0\nkey Enter\n"), 0);
    EXPECT_EQ(Db_getval(syst_auth_codes, 2), 97531);
    EXPECT_NE(Message().find(Get_phrase_lang(FPH_Invalid_Less_than_min, 0)), std::string::npos) << Message();
    EXPECT_NE(Message().find(" 1"), std::string::npos) << Message();
}

}  // namespace

}  // namespace access_walks_test_file
