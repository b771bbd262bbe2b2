// The Watch, Character Set, Clear and View Output service screens, driven through keys and read
// back from the LCD's text grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/msg_line.h"
#include "diag/service/alt_screens.h"
#include "diag/service/utility_screens.h"
#include "diag/tests/console_fixture.h"
#include "kernel/message.h"
#include "kernel/task.h"
#include "network/link_task.h"
#include "platform/loop.h"
#include "testsupport/held_hooks.h"
#include "testsupport/lcd_image.h"
#include "text/output_log.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace utility_screens_test_file {

namespace {

// Codes of the messages that reached the dbintid stub installed in SetUp, in order of delivery.
// The database-clear test compares the whole vector, so it empties it before each row.
std::vector<int> dbif_codes;
// The access code that the stubbed settings reader returns. It stands at file scope because that
// lambda captures nothing, and it is read at call time, so a test may change it after SetUp.
int32_t clear_code_setting = 0;

// Fixture that owns the global state the screens work on: the shell services, the task table, the
// LCD frame and the user connection. A test changes a screen only through Keys and reads it back
// through Row, Command and the alt_ variables.
class Screens : public console_test::Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        Shell_services s{};
        s.vprint = engine_test::Capture;
        // Only the clear-code setting has a value here; every other section or key reads as 0.
        s.read_setting_int = [](const char* section, const char* key) -> int32_t {
            return std::string(section) == CLEAR_CODE_SECTION && std::string(key) == CLEAR_CODE_KEY ? clear_code_setting
                                                                                                     : 0;
        };
        Install_shell_services(s);
        clear_code_setting = 0;
        dbif_codes.clear();
        // Virtual time from a fixed start keeps the tests independent of the real clock.
        platform::Loop_init(platform::Clock_mode::virtual_time, 1700000000);
        Reset_task_table();
        Set_task_entry(sysmnid, [](task_msg* m) { Release_buffer(m, sysmnid); });
        // The code is read before Release_buffer gives the message back, since the message must
        // not be touched after that.
        Set_task_entry(dbintid, [](task_msg* m) {
            dbif_codes.push_back(Msg_code(m));
            Release_buffer(m, dbintid);
        });
        Kernel_start();
        // Row reads through cur_lcd_frame, so it has to point at the frame the service screens
        // draw into.
        cur_lcd_frame = &lcd_alt_frame;
        Fill_cells(0, 0, LCD_COLS, LCD_ROWS, 0);  // nothing an earlier test drew is left on the display
        msg_line = {};                            // nor a message it showed on the last row
        alt_display_mode = 0;
        Alt_screens_ready();
        saved_uconn_ = this_uconn;
        this_uconn = 1;
        Output_printf_at(-1, -1, "%s", "");
    }
    // Undoes SetUp from the inside out. The base fixture goes last because the steps before it
    // still use what it set up.
    void TearDown() override
    {
        Reset_task_table();
        Set_alt_screen(ALT_SCREEN_MAIN);
        this_uconn = saved_uconn_;
        Console::TearDown();
    }
    uint8_t saved_uconn_ = 0;
    // Presses the keys (text characters stand for their own codes), then draws the screen.
    static void Keys(std::initializer_list<int> keys)
    {
        // All keys of one call are handled before the tasks run and the screen is drawn, so only
        // the state after the last key can be seen. Keys({}) just runs the tasks and redraws.
        for (int k : keys) Alt_key(uint8_t(k));
        // Runs until no task has work left, so messages posted by the keys have been delivered
        // before a test looks at their effects.
        while (Run_pending_task() != 0) {
        }
        Alt_refresh();
    }
    static std::string Row(int r) { return lcd_image::Text_row(*cur_lcd_frame, r); }
    static std::string Command()
    {
        char text[128] = {};
        Db_gets(text, dbsy_simple_global_command);
        return text;
    }
};

TEST_F(Screens, WatchTakesTheOptionAsTheCursorMoves)
{
    Set_alt_watch_option(-1);
    Set_alt_screen(ALT_SCREEN_WATCH_MENU);
    Keys({});
    EXPECT_EQ(Row(0).substr(0, 10), "Watch: Off");
    EXPECT_EQ(Row(4).substr(7, 12), "Parameter...");
    // In menu order the options are -1, -2, -3, -4 and 4. Down and Right go to the next, Up and
    // Left to the previous, and both ends wrap: Up from -1 gives 4 and Down from there gives -1
    // again. Enter on -1 stays in the menu.
    const struct {
        int key;
        int option;
    } steps[] = {{ALT_KEY_DOWN, -2}, {ALT_KEY_RIGHT, -3}, {ALT_KEY_UP, -2}, {ALT_KEY_LEFT, -1},
                 {ALT_KEY_UP, 4},    {ALT_KEY_DOWN, -1}, {ALT_KEY_ENTER, -1}};
    for (const auto& s : steps) {
        Keys({s.key});
        EXPECT_EQ(alt_watch_option, s.option) << "key " << s.key;
        EXPECT_EQ(alt_screen_index, ALT_SCREEN_WATCH_MENU);
    }
    // Up wraps from -1 to 4, the one entry here whose Enter leads on to the parameter screen.
    Keys({ALT_KEY_UP, ALT_KEY_ENTER});
    EXPECT_EQ(alt_watch_option, 4);
    EXPECT_EQ(alt_screen_index, ALT_SCREEN_WATCH_PARAM);

    // Entering the menu selects the entry of the current option.
    const struct {
        int option;
        uint8_t item;
    } entries[] = {{4, 5}, {-4, 4}, {-3, 3}, {-2, 2}, {-1, 1}, {7, 1}};
    // The last row holds 7, which is no option of the menu, so the first entry is selected.
    for (const auto& e : entries) {
        Set_alt_watch_option(e.option);
        Set_alt_screen(ALT_SCREEN_WATCH_MENU);
        EXPECT_EQ(alt_selected, e.item) << e.option;
    }
}

TEST_F(Screens, CharacterSetStepsWrapsAndTakesTypedCodes)
{
    alt_charset_code = 0;
    Set_alt_screen(ALT_SCREEN_CHARSET);
    // The steps wrap in both directions between 0 and 255. Typed digits build a number: 2, then
    // 25, while a further 6 would make 256 and leaves 25 standing. A step key ends the entry, so
    // after Up to 24 the next 6 starts afresh and 5 makes it 65.
    const struct {
        int key;
        int code;
    } steps[] = {{ALT_KEY_LEFT, 255}, {ALT_KEY_NEXT, 0}, {ALT_KEY_PREV, 255}, {ALT_KEY_DOWN, 0},
                 {'2', 2},           {'5', 25},         {'6', 25},           {ALT_KEY_UP, 24},
                 {'6', 6},           {'5', 65}};
    for (const auto& s : steps) {
        Keys({s.key});
        EXPECT_EQ(alt_charset_code, s.code) << "key " << s.key;
    }
    EXPECT_EQ(Row(0), "Character code:  65" + std::string(21, ' '));
    // This row of the table begins at code 64, which is '@' in ASCII, so the selected 65 is the
    // 'A' after it.
    EXPECT_EQ(Row(6).substr(0, 16), "64:   @ A B C D ");
    EXPECT_EQ(Row(18), std::string(40, ' '));
    // The five rows at the bottom are filled with the selected character.
    for (int r = 19; r <= 23; ++r) EXPECT_EQ(Row(r), std::string(40, 'A')) << r;
    // A line feed is made visible as its letter.
    Keys({ALT_KEY_RIGHT, ALT_KEY_LEFT, '1', '0'});
    // Right and Left cancel out but end the earlier entry of 65. Without them the 1 would be
    // appended to it instead of starting 10.
    EXPECT_EQ(alt_charset_code, 10);
    EXPECT_EQ(Row(19), std::string(40, 'n'));
    // The entry keeps the last two digits before the next: 1, 12, 123, then 234; 342 and 425
    // are beyond the set, 255 is its last code.
    const struct {
        int key;
        int code;
    } typed[] = {{ALT_KEY_RIGHT, 11}, {'1', 1}, {'2', 12},  {'3', 123},
                 {'4', 234},          {'2', 234}, {'5', 234}, {'5', 255}};
    // A rejected digit still moves the entry on: 342 and 425 leave the code at 234, yet the 5
    // after them completes 255 from the kept digits 2 and 5.
    for (const auto& t : typed) {
        Keys({t.key});
        EXPECT_EQ(alt_charset_code, t.code) << "key " << t.key;
    }
}

// Keys of the Clear menu from its first entry: Down to reach the entry, then the rest.
struct clear_case {
    const char* name;
    // Number of Down presses from entry 0.
    int entry;
    // Sent one per Keys call, so the screen is redrawn after each.
    std::vector<int> keys;
    int state;
    const char* command;  // the last database command written, "" none
    const char* row0;     // start of row 0 afterwards
};

TEST_F(Screens, ClearRunsItsActionsOnlyWhenConfirmed)
{
    // The question starts at No, and '+', '-' or an arrow key flips it. Enter on No goes back to
    // choosing without a command, Enter on Yes runs the action and shows the result. Entries 2 and
    // 6 skip the question. On the result a digit changes nothing and Enter returns to choosing.
    const clear_case cases[] = {
        {"latest error acts at once", 2, {ALT_KEY_ENTER}, CLEAR_CHOOSING, "DBINIT erro_latest_", "        Output"},
        {"modem log acts at once", 6, {ALT_KEY_ENTER}, CLEAR_CHOOSING, "DBINIT comm_modem_msg", "        Output"},
        {"asks first", 1, {ALT_KEY_ENTER}, CLEAR_CONFIRMING, "", "        Output"},
        {"no returns", 1, {ALT_KEY_ENTER, ALT_KEY_ENTER}, CLEAR_CHOOSING, "", "        Output"},
        {"yes runs", 1, {ALT_KEY_ENTER, '+', ALT_KEY_ENTER}, CLEAR_RESULT, "DBINIT erro_", "Cleared -- hit enter"},
        {"flip twice is no", 4, {ALT_KEY_ENTER, ALT_KEY_UP, ALT_KEY_NEXT, ALT_KEY_ENTER}, CLEAR_CHOOSING, "",
         "        Output"},
        {"reset stats", 4, {ALT_KEY_ENTER, ALT_KEY_LEFT, ALT_KEY_ENTER}, CLEAR_RESULT, "DBINIT rese_", "Cleared"},
        {"buffer stats", 5, {ALT_KEY_ENTER, '-', ALT_KEY_ENTER}, CLEAR_RESULT, "DBINIT info_", "Cleared"},
        {"result back to choosing", 5, {ALT_KEY_ENTER, '-', ALT_KEY_ENTER, '1', ALT_KEY_ENTER}, CLEAR_CHOOSING,
         "DBINIT info_", "        Output"},
        {"audit trail as supervisor", 7, {ALT_KEY_ENTER, '+', ALT_KEY_ENTER}, CLEAR_RESULT, "CLEARAUDITTRAIL",
         "Cleared"},
    };
    // Level 0 for this connection counts as supervisor, which the audit trail case needs.
    ASSERT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);
    // The command is read back as the screen wrote it: its hook, which would carry it out and
    // empty it, is held.
    test_hooks::Hold_config_hooks({"dbsy_simple_global_command"});
    for (const clear_case& c : cases) {
        // Emptied for each case, so that an expected "" proves nothing was written and is not
        // confused with the command of the case before.
        ASSERT_EQ(Db_puts("", dbsy_simple_global_command), AOK);
        Set_alt_screen(ALT_SCREEN_CLEAR);
        Alt_select(0);
        for (int i = 0; i < c.entry; ++i) Keys({ALT_KEY_DOWN});
        Keys({});
        for (int k : c.keys) Keys({k});
        EXPECT_EQ(alt_clear_state, c.state) << c.name;
        EXPECT_EQ(Command(), c.command) << c.name;
        // rfind with position 0 tests for a prefix, so "Cleared" also matches the longer "Cleared
        // -- hit enter".
        EXPECT_EQ(Row(0).rfind(c.row0, 0), 0u) << c.name << ": " << Row(0);
    }
}

TEST_F(Screens, ClearShowsTheQuestionAndRefusesTheAuditTrailBelowSupervisor)
{
    Set_alt_screen(ALT_SCREEN_CLEAR);
    Alt_select(0);
    Keys({ALT_KEY_DOWN, ALT_KEY_ENTER});
    EXPECT_EQ(Row(1).substr(6, 14), "->Error Log...");
    EXPECT_EQ(Row(11).substr(0, 26), "OK to Clear Error Log? No ");
    Keys({'+'});
    // The question takes 23 columns, so 25 columns end in the first two letters of Yes.
    EXPECT_EQ(Row(11).substr(0, 25), "OK to Clear Error Log? Ye");

    // Below supervisor, and with a level that cannot be read, nothing is cleared.
    for (const uint8_t uconn : {uint8_t(1), uint8_t(0)}) {
        // Connection 1 gets level 2, which is too low. In the second round index 1 holds the
        // supervisor's 0 while the screen runs as connection 0, so the refusal must come from the
        // connection's own level and not from the one stored at index 1.
        ASSERT_EQ(Db_putval(uconn == 1 ? 2 : 0, syst_auth_level, 1), AOK);
        this_uconn = uconn;
        ASSERT_EQ(Db_puts("", dbsy_simple_global_command), AOK);
        Set_alt_screen(ALT_SCREEN_CLEAR);
        Alt_select(7);
        Keys({ALT_KEY_ENTER, '+', ALT_KEY_ENTER});
        EXPECT_EQ(alt_clear_state, CLEAR_RESULT);
        EXPECT_EQ(alt_entry_value, -1);
        EXPECT_EQ(Command(), "");
        EXPECT_EQ(Row(11).substr(0, 35), "Not authorized (must be Supervisor)");
        EXPECT_EQ(Row(0).substr(0, 12), "NOT Cleared ");
    }
    this_uconn = 1;
}

// A clear whose command the database refuses is reported as not cleared, and the refused clear
// of the audit trail notes no audit entry.
TEST_F(Screens, ARefusedClearIsReportedNotCleared)
{
    struct row {
        const char* name;
        int entry;
        std::vector<int> keys;
    };
    const row rows[] = {
        {"error log", 1, {ALT_KEY_ENTER, '+', ALT_KEY_ENTER}},
        {"latest error", 2, {ALT_KEY_ENTER}},
        {"modem log", 6, {ALT_KEY_ENTER}},
        {"audit trail", 7, {ALT_KEY_ENTER, '+', ALT_KEY_ENTER}},
    };
    // With supervisor level the refusal can only come from the database.
    ASSERT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);
    const int pidx = Db_pidx(dbsy_simple_global_command);
    // A change hook that returns nonzero makes the database refuse the write of the command.
    db_change_hook_override[pidx] = [](param_change_ctx*) { return 6; };
    for (const row& r : rows) {
        const uint16_t last_audit = Audit_last_entry();
        Set_alt_screen(ALT_SCREEN_CLEAR);
        Alt_select(uint8_t(r.entry));
        for (int k : r.keys) Keys({k});
        // Also holds for the latest error and the modem log, which stay in choosing when they
        // succeed: a failure has to be shown.
        EXPECT_EQ(alt_clear_state, CLEAR_RESULT) << r.name;
        EXPECT_EQ(Row(0).substr(0, 12), "NOT Cleared ") << r.name;
        EXPECT_EQ(Audit_last_entry(), last_audit) << r.name;
        Keys({ALT_KEY_ENTER});
        EXPECT_EQ(alt_clear_state, CLEAR_CHOOSING) << r.name;
    }
    // The override is global and would refuse the command in later tests. Only EXPECTs stand
    // between setting and removing it, so a failed check cannot skip this line.
    db_change_hook_override[pidx] = nullptr;
}

TEST_F(Screens, ClearingTheDatabaseNeedsTheConfiguredCode)
{
    struct row {
        int32_t setting;
        const char* typed;
        bool sent;
    };
    // Only the last five typed digits are compared: 948213 counts as 48213. The setting is not
    // shortened in that way, so 123456 does not accept 23456.
    const row rows[] = {
        {48213, "48213", true},
        {48213, "948213", true},  // the last five digits count
        {48213, "48212", false},
        {0, "00000", false},      // no code configured: nothing matches
        {0, "0", false},
        {123456, "23456", false}, // a malformed setting is no code
    };
    for (const row& r : rows) {
        clear_code_setting = r.setting;
        dbif_codes.clear();
        // Starts at 0, so a 13 found afterwards was written by this row.
        ASSERT_EQ(Db_putval(0, rese_last_reset_cause), AOK);
        Set_alt_screen(ALT_SCREEN_CLEAR);
        Alt_select(3);
        Keys({ALT_KEY_ENTER, '+', ALT_KEY_ENTER});
        ASSERT_EQ(alt_clear_state, CLEAR_ACCESS_CODE);
        for (const char* d = r.typed; *d; ++d) Keys({*d});
        // The typed code never shows, only a star per digit.
        EXPECT_EQ(Row(13).find(r.typed), std::string::npos);
        EXPECT_NE(Row(13).find("Enter authorization code: "), std::string::npos);
        Keys({ALT_KEY_ENTER});
        // Keys has already run the tasks, so a request sent by Enter is in the vector by now. A
        // wrong code must leave it empty.
        EXPECT_EQ(dbif_codes, r.sent ? std::vector<int>{825} : std::vector<int>{}) << r.typed;
        EXPECT_EQ(Db_getval(rese_last_reset_cause), r.sent ? 13 : 0) << r.typed;
        EXPECT_EQ(alt_clear_state, r.sent ? CLEAR_CHOOSING : CLEAR_RESULT) << r.typed;
    }
}

TEST_F(Screens, ClearingTheOutputLogEmptiesViewOutput)
{
    Output_printf_at(-1, -1, "%s", "first line\nsecond line\n");
    Set_alt_screen(ALT_SCREEN_CLEAR);
    Alt_select(0);
    Keys({ALT_KEY_ENTER, '+', ALT_KEY_ENTER});
    EXPECT_EQ(alt_view_len, 0);
    Set_alt_screen(ALT_SCREEN_VIEW_OUTPUT);
    Keys({});
    for (int r = 2; r <= 23; ++r) EXPECT_EQ(Row(r), std::string(40, ' ')) << r;
}

TEST_F(Screens, ViewOutputScrollsByRowsAndColumns)
{
    std::string log;
    for (int i = 1; i <= 40; ++i) log += "line " + std::to_string(i) + "\n";
    Output_printf_at(-1, -1, "%s", log.c_str());
    alt_view_toprow = alt_view_leftcol = 1;
    Set_alt_screen(ALT_SCREEN_VIEW_OUTPUT);
    Alt_select(0);
    Keys({});
    EXPECT_EQ(Row(0), "View Output        Row:    1   Col:    1");
    EXPECT_EQ(Row(1), std::string(40, '_'));
    EXPECT_EQ(Row(2).substr(0, 7), "line 1 ");
    EXPECT_EQ(Row(23).substr(0, 8), "line 22 ");

    // The keys act on the selected field. Right first moves the selection to Col and only then
    // scrolls; a page there is 40 columns, 2 to 42. Nothing goes below 1. Digits build a row
    // number, 1 then 12, and 99 lies behind the 40 lines, so the row is blank.
    const struct {
        int key;
        int top, left;
        const char* row2;
    } steps[] = {
        {ALT_KEY_PGDN, 23, 1, "line 23"}, {ALT_KEY_UP, 22, 1, "line 22"}, {ALT_KEY_NEXT, 23, 1, "line 23"},
        {ALT_KEY_PGUP, 1, 1, "line 1 "},  {ALT_KEY_PREV, 1, 1, "line 1 "}, {'1', 1, 1, "line 1 "},
        {'2', 12, 1, "line 12"},          {ALT_KEY_RIGHT, 12, 1, "line 12"}, // selects Col
        {ALT_KEY_RIGHT, 12, 2, "ine 12 "}, {ALT_KEY_PGDN, 12, 42, "       "}, {ALT_KEY_PGUP, 12, 2, "ine 12 "},
        {ALT_KEY_LEFT, 12, 1, "line 12"}, {ALT_KEY_LEFT, 12, 1, "line 12"}, {ALT_KEY_DOWN, 12, 1, "line 12"}, // Row
        {'9', 9, 1, "line 9 "},           {'9', 99, 1, "       "},
    };
    for (const auto& s : steps) {
        Keys({s.key});
        EXPECT_EQ(alt_view_toprow, s.top) << "key " << s.key;
        EXPECT_EQ(alt_view_leftcol, s.left) << "key " << s.key;
        EXPECT_EQ(Row(2).substr(0, 7), s.row2) << "key " << s.key;
    }
    // 99999 is the largest row, and Next stays there.
    alt_view_toprow = 99999;
    Keys({ALT_KEY_NEXT});
    EXPECT_EQ(alt_view_toprow, 99999);
    // The view position is global and outlives the test.
    alt_view_toprow = alt_view_leftcol = 1;
}

}  // namespace

}  // namespace utility_screens_test_file
