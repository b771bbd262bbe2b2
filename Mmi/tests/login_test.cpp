// Logging in on the F2 authorization dialog through the running user interface: the code and
// account typed as keys, the level of the connection, the messages, and the account lists.
#include "Mmi/tests/ui_task_fixture.h"

#include "Mmi/dispatch.h"
#include "network/least/user_connection.h"
#include "Mmi/mmi_task.h"
#include "Mmi/put/login_puts.h"
#include "Mmi/value_format.h"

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
    Db_putval(11, syst_acct_codes, 1, 1);
    Db_putval(12, syst_acct_codes, 1, 2);
    screen_field f = Param_field(3, FT_IN, 0);
    for (int o : {11, 12}) {
        f.o = uint16_t(o);
        Set_global_v_fld(&f);
        line_value.value = 0;
        Call_puf(PUF_PUT_ACCOUNT_CODE);
    }
    EXPECT_EQ(Db_getval(syst_acct_codes, 1, 1), 11);
    EXPECT_EQ(Db_getval(syst_acct_codes, 1, 2), 0);
}

}  // namespace
