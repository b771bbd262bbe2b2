// Tests of the test-script runner: the parser's refusals, keys and clicks reaching the
// user-interface task, expects against the LCD frame, the loop's clock and the dialog answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Mmi/dispatch.h"
#include "Mmi/lcd_frame.h"
#include "kernel/tests/kernel_fixture.h"
#include "platform/loop.h"
#include "testsupport/script.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace script_test_file {

namespace {

using kernel_test::Kernel_fixture;
using kernel_test::Log_count;

// Each row feeds one line to Parse_script_line on its own, without a kernel or a running task. The
// rows pair the last accepted value with the first refused one where a range ends: click takes 23
// 39 and refuses 24 0, select row takes column 31 and refuses 40.
TEST(ScriptParse, LinesGiveStepsOrNameTheirFault)
{
    struct Case {
        const char* line;
        bool ok;
        // Compared only when ok is true. In a refused row it is filler, as in "press Enter", which
        // carries Script_op::quit though no step results.
        Script_op op;
        const char* fault;  // part of the message of a bad line
    };
    const Case cases[] = {
        {"key Enter", true, Script_op::key, ""},
        {"key shift+home", true, Script_op::key, ""},
        {"key 5", true, Script_op::key, ""},
        {"key Enterr", false, Script_op::key, "unknown key \"Enterr\""},
        {"key", false, Script_op::key, "key needs a key name"},
        {"text ab c", true, Script_op::text, ""},
        {"text", false, Script_op::text, "text needs characters"},
        {"click 23 39", true, Script_op::click, ""},
        {"click 24 0", false, Script_op::click, "ROW (0-23)"},
        {"click 3", false, Script_op::click, "ROW (0-23)"},
        {"click -1 4", false, Script_op::click, "ROW (0-23)"},
        {"command show tasks", true, Script_op::command, ""},
        {"advance 2.5", true, Script_op::advance, ""},
        {"advance 1e3", false, Script_op::advance, "SECONDS"},
        {"advance 3000001", false, Script_op::advance, "SECONDS"},
        {"advance 1.", false, Script_op::advance, "SECONDS"},
        {"answer Yes", true, Script_op::answer, ""},
        {"dump lcd shots/a.png", true, Script_op::dump_lcd, ""},
        {"dump lcd ../a.txt", false, Script_op::dump_lcd, "inside the data folder"},
        {"dump lcd /tmp/a.txt", false, Script_op::dump_lcd, "inside the data folder"},
        {"dump lcd a.bmp", false, Script_op::dump_lcd, "FILE.txt or FILE.png"},
        {"dump screen a.txt", false, Script_op::dump_lcd, "dump knows only"},
        {"expect lcd 0 Main Menu", true, Script_op::expect_lcd, ""},
        {"expect lcd 24 x", false, Script_op::expect_lcd, "ROW (0-23)"},
        {"expect lcd 2", false, Script_op::expect_lcd, "needs TEXT"},
        {"exit", true, Script_op::exit, ""},
        {"exit now", false, Script_op::exit, "exit takes nothing"},
        {"quit", true, Script_op::quit, ""},
        {"quit now", false, Script_op::quit, "quit takes nothing"},
        {"press Enter", false, Script_op::quit, "unknown step \"press\""},
        {"text a\x01", false, Script_op::text, "control or non-ASCII"},
        {"set rfct_type[1][2] = 6", true, Script_op::set_param, ""},
        {"set no_such_param = 1", false, Script_op::set_param, "no parameter is named \"no_such_param\""},
        {"set rfct_type[1][2]", false, Script_op::set_param, "needs \" = VALUE\""},
        {"set rfct_type[1;2] = 6", false, Script_op::set_param, "a number or a word in brackets"},
        {"show 01-1202", true, Script_op::show, ""},
        {"show PACK_GRID_CONFIG", true, Script_op::show, ""},
        {"show 01-9999", false, Script_op::show, "show needs a screen"},
        {"select \"Rack 1\"", true, Script_op::select, ""},
        {"select Rack 1", false, Script_op::select, "in double quotes"},
        {"select row 19", true, Script_op::select, ""},
        {"select row 22 31", true, Script_op::select, ""},
        {"select row 24", false, Script_op::select, "ROW (0-23)"},
        {"select row 3 40", false, Script_op::select, "COL (0-39)"},
        {"select row", false, Script_op::select, "in double quotes, or row ROW"},
    };
    for (const Case& c : cases) {
        Script_step s;
        // Starts false so that the check below proves the parser set it. Refused lines must set it
        // too: a faulty step still counts as a step, unlike a comment or a blank line.
        bool is_step = false;
        std::string error;
        EXPECT_EQ(Parse_script_line(c.line, 7, &s, &is_step, &error), c.ok) << c.line;
        EXPECT_TRUE(is_step) << c.line;
        if (c.ok) {
            EXPECT_EQ(s.op, c.op) << c.line;
            EXPECT_EQ(s.line, 7) << c.line;
        } else {
            EXPECT_NE(error.find("script line 7: "), std::string::npos) << error;
            EXPECT_NE(error.find(c.fault), std::string::npos) << c.line << " -> " << error;
        }
    }
}

TEST(ScriptParse, SelectNamesALineByItsTextOrItsCell)
{
    std::vector<Script_step> steps;
    std::string error;
    // ASSERT rather than EXPECT, here and on the size, because the checks that follow index into
    // steps and would read past its end after a failed parse.
    ASSERT_TRUE(Parse_script("select \"Alarm Log\"\nselect row 19\nselect row 22 31\n", &steps, &error)) << error;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].text, "Alarm Log");
    // A row of -1 marks a selection by text, so row 0 stays usable as a real row.
    EXPECT_EQ(steps[0].row, -1);
    EXPECT_EQ(steps[1].row, 19);
    // Without a column in the script col is -1, which keeps "no column given" apart from column 0.
    EXPECT_EQ(steps[1].col, -1);
    EXPECT_EQ(steps[2].row, 22);
    EXPECT_EQ(steps[2].col, 31);
}

TEST(ScriptParse, ValuesOfTheSteps)
{
    std::vector<Script_step> steps;
    std::string error;
    ASSERT_TRUE(Parse_script("# start\n\nkey PgDn\r\nclick 3 17\nadvance 0.25\nexpect lcd 5   a  b \n"
                             "text  x y\nexpect lcd 23 \"   \"\nexpect lcd 1 \"q\n",
                             &steps, &error))
        << error;
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].key, 18);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].row, 3);
    EXPECT_EQ(steps[1].col, 17);
    // Seconds in the script become whole milliseconds in the step: 0.25 gives 250.
    EXPECT_EQ(steps[2].ms, 250u);
    EXPECT_EQ(steps[3].row, 5);
    EXPECT_EQ(steps[3].text, "a  b ");  // inner and trailing blanks are part of the text
    // The blanks between the step word and its text are dropped, however many there are; the one
    // inside "x y" stays.
    EXPECT_EQ(steps[4].text, "x y");
    EXPECT_EQ(steps[5].text, "   ") << "quotes keep the blanks they hold";
    EXPECT_EQ(steps[6].text, "\"q") << "a lone quote is text";
}

// Screens by their group and number, by name and by the code's SCN_ name; the ids are the
// lines of Mmi/screen_numbers.tbl counted from 5616 (01-1202 is the 210th, 00-0001 the first).
TEST(ScriptParse, ScreensByNumberOrName)
{
    // An id of 0 means no such screen. The zero rows show how strict the match is: the lower-case
    // name fails, the bare prefix "SCN_" is no name, and the group needs both its digits, so
    // "1-1202" is refused.
    const struct {
        const char* name;
        int id;
    } cases[] = {
        {"01-1202", 5825}, {"PACK_GRID_CONFIG", 5825}, {"SCN_PACK_GRID_CONFIG", 5825}, {"SCN_01_1202", 5825},
        {"00-0001", 5616}, {"MAIN_MENU", 5616},        {"01-9999", 0},  {"pack_grid_config", 0},
        {"SCN_", 0},       {"", 0},                    {"1-1202", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Script_screen_id(c.name), c.id) << c.name;
}

// A parameter by name becomes the console line that writes it: PUTVAL, PUTFVAL for a value
// with a decimal point, PUTS for a quoted text; index words pass as the console takes them.
TEST(ScriptParse, ParametersByName)
{
    // The blanks around brackets and the equals sign vanish, each index becomes a separate word of
    // the console line, and a quoted text loses its quotes. So "rfct_type [ 1 ] [2]=6" gives the
    // same line as the tightly written form.
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"rfct_type[1][2] = 6", "PUTVAL 1302 1 2 = 6"},
        {"rfct_type [ 1 ] [2]=6", "PUTVAL 1302 1 2 = 6"},
        {"hvac_num_of_ahu = 2", "PUTVAL 3004 = 2"},
        {"anlg_name[BPINDEX 200] = \"Outdoor Air\"", "PUTS 4553 BPINDEX 200 = Outdoor Air"},
        {"anlg_calibration[BPINDEX 200] = -1.5", "PUTFVAL 4555 BPINDEX 200 = -1.5"},
    };
    for (const auto& c : cases) {
        std::string line, error;
        EXPECT_TRUE(Script_set_line(c.text, &line, &error)) << c.text << ": " << error;
        EXPECT_EQ(line, c.line) << c.text;
    }
}

TEST(ScriptParse, EveryBadLineIsNamed)
{
    std::vector<Script_step> steps;
    std::string error;
    EXPECT_FALSE(Parse_script("key Up\nkey Nope\nquit\nexpect lcd x y\n", &steps, &error));
    EXPECT_NE(error.find("script line 2: "), std::string::npos) << error;
    EXPECT_NE(error.find("script line 4: "), std::string::npos) << error;
    EXPECT_EQ(error.find("script line 1: "), std::string::npos) << error;
}

// Names match in any letter case, as "esc" here and "shift+home" in the parser's table show. A
// digit key has its character's code, and -1 stands for an unknown or empty name.
TEST(ScriptParse, KeyNames)
{
    EXPECT_EQ(Script_key_code("F1"), 1);
    EXPECT_EQ(Script_key_code("esc"), 16);
    EXPECT_EQ(Script_key_code("+/-"), 20);
    EXPECT_EQ(Script_key_code("Shift"), 127);
    EXPECT_EQ(Script_key_code("F8"), 132);
    EXPECT_EQ(Script_key_code("Delete"), 176);
    EXPECT_EQ(Script_key_code("0"), '0');
    EXPECT_EQ(Script_key_code("F10"), -1);
    EXPECT_EQ(Script_key_code(""), -1);
}

// Two dots are refused only as a whole folder name, so "a..b.txt" passes while "a/../../b.txt"
// does not. Both kinds of slash count as separators, and the file ending may be in either letter
// case.
TEST(ScriptParse, DumpPathsStayInTheDataFolder)
{
    EXPECT_TRUE(Script_dump_path_ok("lcd.txt"));
    EXPECT_TRUE(Script_dump_path_ok("sub/LCD.PNG"));
    EXPECT_TRUE(Script_dump_path_ok("a..b.txt"));
    for (const char* bad : {"", "/abs.txt", "\\abs.txt", "C:x.txt", "a/../../b.txt", "..\\b.png", "dir/",
                            "a.txt/", "noext"})
        EXPECT_FALSE(Script_dump_path_ok(bad)) << bad;
}

// A user-interface task that records its keys and writes the last one onto row 2 of the LCD.
std::vector<int> keys_seen;
void Recording_mmi(task_msg* msg)
{
    Mark_task_running(mmiid);
    if (Msg_kind(msg) == MSG_KIND_KEY) {
        const int key = Msg_key(msg) & 0xFF;
        keys_seen.push_back(key);
        const std::string text = "key " + std::to_string(key);
        // Blanks the whole row first, because a shorter text would leave the end of a longer one:
        // "key 21" written over "key 143" would read "key 213".
        Fill_cells(0, 2, LCD_COLS, 1, 0);
        Write_cells(0, 2, text.c_str(), int(text.size()), 0);
    }
    // Done for each message, not just for keys, so that a message of another kind does not keep
    // its buffer.
    Release_buffer(msg, mmiid);
}

// Runs scripts against a kernel whose user-interface task is Recording_mmi. The key record, the
// LCD cells and the script state are global and outlive a test, so they are cleared on the way in.
class Script_run : public Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        keys_seen.clear();
        // A text left on the LCD by an earlier test could otherwise satisfy an expect that should
        // fail.
        Fill_cells(0, 0, LCD_COLS, LCD_ROWS, 0);
        // Installed before Kernel_start, so that the recorder is in place when the kernel starts.
        ASSERT_TRUE(Set_task_entry(mmiid, Recording_mmi));
        Kernel_start();
        Reset_script_state();
    }
    void TearDown() override
    {
        Reset_script_state();
        Fill_cells(0, 0, LCD_COLS, LCD_ROWS, 0);
        Kernel_fixture::TearDown();
    }
};

TEST_F(Script_run, KeysTextAndClicksReachTheTaskBeforeTheNextStep)
{
    // The expects between the steps prove the order: each passes only if the task has already
    // handled the key before it. "text a1" sends two keys, and row 2 then shows the second, '1',
    // whose code is 49.
    EXPECT_EQ(Run_script_text("key Enter\nexpect lcd 2 key 21\ntext a1\nexpect lcd 2 key 49\n"
                              "click 4 9\nkey Shift+Home\nexpect lcd 2 key 143\n"),
              0);
    // The click shows up as key 30 in the record; its row and column travel separately in
    // mmi_click_row and mmi_click_col.
    EXPECT_EQ(keys_seen, (std::vector<int>{21, 'a', '1', 30, 143}));
    EXPECT_EQ(mmi_click_row, 4);
    EXPECT_EQ(mmi_click_col, 9);
}

TEST_F(Script_run, FailedExpectEndsTheRunNamingTheLine)
{
    EXPECT_EQ(Run_script_text("key Up\nexpect lcd 2 key 25\nkey Down\n"), 1);
    EXPECT_EQ(keys_seen, (std::vector<int>{23}));  // nothing after the failure runs
    // The wanted text leaves out the closing quote, so the match does not depend on what the row
    // holds after the number.
    EXPECT_EQ(Log_count("ERROR: script line 2: LCD row 2 holds \"key 23"), 1);
}

TEST_F(Script_run, BadScriptRunsNothing)
{
    EXPECT_EQ(Run_script_text("key Up\nkey Sideways\n"), 1);
    EXPECT_TRUE(keys_seen.empty());
    EXPECT_EQ(Log_count("ERROR: script line 2: unknown key \"Sideways\""), 1);
}

TEST_F(Script_run, QuitEndsThePassingRunAfterAConsoleCommand)
{
    EXPECT_EQ(Run_script_text("command pidx 1002\nquit\nkey Up\n"), 0);
    EXPECT_TRUE(keys_seen.empty());
    EXPECT_EQ(Log_count("Db_pidx(1002) = "), 1);
}

TEST_F(Script_run, AFailingConsoleCommandFailsTheRun)
{
    EXPECT_EQ(Run_script_text("command nosuch\nkey Up\n"), 1);
    EXPECT_TRUE(keys_seen.empty());
    // Two log lines belong to one failure: the console's own, with the command in capitals, and
    // the script's, which adds the line number.
    EXPECT_EQ(Log_count("ERROR: Unknown command: NOSUCH"), 1);
    EXPECT_EQ(Log_count("ERROR: script line 1: console command failed"), 1);
}

// A set whose value the database refuses (its limits, or the parameter's change hook) fails the
// run at that line; a stored one goes on.
TEST_F(Script_run, ASetTheDatabaseRefusesFailsTheRun)
{
    // The "key Up" after each set is the witness: it reaches the task only if the run went on past
    // the set.
    const struct {
        const char* script;
        int result;
        const char* error;  // the script's error line, or null
    } cases[] = {
        {"set rfsg_target_psi[1] = 25.0\nkey Up\n", 0, nullptr},
        // The suction target holds 0.0 to 500.0 psi.
        {"set rfsg_target_psi[1] = 2575.0\nkey Up\n", 1,
         "ERROR: script line 1: set: the value was refused, nothing written (\"PUTFVAL 1104 1 = 2575.0\")"},
        // The global-command record's hook refuses a command it does not know.
        {"set dbsy_global_command = 99\nkey Up\n", 1,
         "ERROR: script line 1: set: the value was refused, nothing written (\"PUTVAL 5297 = 99\")"},
    };
    for (const auto& c : cases) {
        // All rows share one fixture, so the script state and the key record of the previous row
        // must go first. The log is not cleared; the error lines differ in the command they quote,
        // so each still counts once.
        Reset_script_state();
        keys_seen.clear();
        EXPECT_EQ(Run_script_text(c.script), c.result) << c.script;
        EXPECT_EQ(keys_seen.size(), c.error ? 0u : 1u) << c.script;
        if (c.error) {
            EXPECT_EQ(Log_count(c.error), 1) << c.script;
        }
    }
}

TEST_F(Script_run, AdvanceMovesTheVirtualClockAndServesTimers)
{
    const uint32_t before = platform::Tick_count();
    int fired = 0;
    platform::Set_timer(77, 2000, [&fired](unsigned) {
        ++fired;
        Write_cells(0, 5, "tick", 4, 0);
    });
    // The clock stands at 1500 ms of the timer's 2000, so the expect fails and the run returns 1.
    // The time already advanced is kept for the next run.
    EXPECT_EQ(Run_script_text("advance 1.5\nexpect lcd 5 tick\n"), 1);  // not yet due
    EXPECT_EQ(Run_script_text("advance 1\nexpect lcd 5 tick\n"), 0);
    // The second run takes the clock from 1500 to 2500 ms, past the due time of 2000 but short of
    // a second period at 4000.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(platform::Tick_count() - before, 2500u);
    // The callback holds a reference to the local variable fired, so the timer must not outlive
    // this function.
    platform::Kill_timer(77);
}

TEST_F(Script_run, DialogAnswers)
{
    const char* const yes_no_cancel[] = {"Yes", "No", "Cancel"};
    const char* const ok_only[] = {"OK"};
    // A scripted answer is used once, by the next box.
    EXPECT_EQ(Run_script_text("answer no\n"), 0);
    // The result is the index of the button, and the answer matches in any letter case: "no" picks
    // "No", which is 1. The answer was queued by a run that had already ended.
    EXPECT_EQ(Script_dialog_answer("Save?", yes_no_cancel, 3), 1);
    EXPECT_EQ(Script_dialog_answer("Save?", yes_no_cancel, 3), 2);  // then Cancel, logged
    EXPECT_EQ(Log_count("script: \"Save?\" answered Cancel without a scripted answer"), 1);
    EXPECT_EQ(Script_dialog_answer("Note", ok_only, 1), 0);
    EXPECT_FALSE(platform::Quit_requested());

    // Answers queue up in order; the fields of an answer go to the dialog that took it.
    Reset_script_state();
    // Bars separate the button from the fields that follow it, and blanks around each field are
    // trimmed.
    EXPECT_EQ(Run_script_text("answer Cancel\nanswer OK | site1 |  Store one \n"), 0);
    std::string field;
    EXPECT_EQ(Script_dialog_answer("Save?", yes_no_cancel, 3), 2);
    // The box took "Cancel", which has no fields. Those of the "OK" answer still waiting in the
    // queue must not show through.
    EXPECT_FALSE(Script_dialog_field(0, &field));
    EXPECT_EQ(Script_dialog_answer("Name", ok_only, 1), 0);
    ASSERT_TRUE(Script_dialog_field(0, &field));
    EXPECT_EQ(field, "site1");
    ASSERT_TRUE(Script_dialog_field(1, &field));
    EXPECT_EQ(field, "Store one");
    EXPECT_FALSE(Script_dialog_field(2, &field));

    // The same box three times in a row without an answer ends the run.
    Reset_script_state();
    Script_dialog_answer("Again", ok_only, 1);
    Script_dialog_answer("Again", ok_only, 1);
    EXPECT_FALSE(platform::Quit_requested());
    Script_dialog_answer("Again", ok_only, 1);
    EXPECT_TRUE(platform::Quit_requested());
    EXPECT_EQ(Log_count("ERROR: \"Again\" answered 3 times in a row without a script"), 1);
}

TEST_F(Script_run, WithoutAScriptBoxesTakeTheirDefaultAndTheSessionGoesOn)
{
    const char* const ok_only[] = {"OK"};
    const char* const yes_no_cancel[] = {"Yes", "No", "Cancel"};
    Set_script_answers(false);
    // Four times in a row is more than the three that end a scripted session, so this shows that
    // the limit does not apply here.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Script_dialog_answer("?", ok_only, 1), 0);
    EXPECT_EQ(Script_dialog_answer("Save?", yes_no_cancel, 3), 2);
    // The switch is global and the other tests rely on scripted answers, so it is put back before
    // the checks.
    Set_script_answers(true);
    EXPECT_FALSE(platform::Quit_requested());
    // A box with one button has nothing to choose: no line says what it took.
    EXPECT_EQ(Log_count("\"?\" takes its default answer"), 0);
    EXPECT_EQ(Log_count("\"Save?\" takes its default answer: Cancel"), 1);
    EXPECT_EQ(Log_count("script:"), 0);
    EXPECT_EQ(Log_count("ERROR:"), 0);
}

// A shell without windows: the window sizes and dialogs are commands it knows but cannot run.
bool Headless_menu(int command) { return command != 9999; }
bool Headless_exit() { return true; }
// Headless_menu accepts the command and this reports it as unavailable; together they make a known
// command fail its step.
bool Headless_unavailable() { return true; }

TEST_F(Script_run, AMenuCommandThatNeedsTheWindowFailsHeadless)
{
    // Static because Set_script_shell is given its address, which has to stay valid until the
    // shell is taken away again.
    static const Script_shell headless = {Headless_menu, Headless_exit, Headless_unavailable};
    Set_script_shell(&headless);
    for (const char* line : {"menu 3456\n", "menu 3452\n", "menu 3446\n"}) {
        EXPECT_EQ(Run_script_text(line), 1) << line;
        EXPECT_EQ(Log_count("ERROR: script line 1: command"), 1) << line;
        // Each pass looks for the same text, so without clearing the log the second pass would
        // count 2.
        kernel_test::Log_clear();
    }
    // An unknown number gets a different message from a known command that cannot run, so a
    // script's author can tell a typing mistake from a missing window.
    EXPECT_EQ(Run_script_text("menu 9999\n"), 1);
    EXPECT_EQ(Log_count("ERROR: script line 1: 9999 is no command of the LCD window"), 1);
    // Takes the shell away again, so that later tests do not run against this one.
    Set_script_shell(nullptr);
}

TEST_F(Script_run, AnswerNamingNoButtonFailsTheRun)
{
    const char* const ok_only[] = {"OK"};
    // The run itself passes, since an answer is only queued here; that no button has this name
    // shows when a box takes it. The box then still gets a valid index, 0, and the fault ends the
    // session through the quit request.
    EXPECT_EQ(Run_script_text("answer Retry\n"), 0);
    EXPECT_EQ(Script_dialog_answer("Note", ok_only, 1), 0);
    EXPECT_TRUE(platform::Quit_requested());
    EXPECT_EQ(Log_count("ERROR: the scripted answer \"Retry\" is no button of \"Note\""), 1);
}

}  // namespace

}  // namespace script_test_file
