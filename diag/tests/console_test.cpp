// The interpreter: splitting texts into commands, command words, mode gating, HELP, failures
// that stop a run, and the strict number parsers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "diag/console.h"
#include "diag/tests/console_fixture.h"
#include "hvac/hvac_task.h"
#include "kernel/message.h"
#include "kernel/smon.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "platform/loop.h"

using console_test::boxes;
using console_test::Console;
using engine_test::log_lines;

// Zero is the delicate case for this parser: "0" and "007" are whole decimals, but a signed zero
// such as "-0" is refused. A leading blank passes, a trailing one does not. A number too large for
// a long saturates at LONG_MAX and is still not marked bad.
TEST(Strict_parsers, IntegersAreDecimalAndWhole)
{
    struct row {
        const char* text;
        long value;
        int bad;
    };
    const row rows[] = {{"0", 0, 0},       {"007", 7, 0},     {"-12", -12, 0}, {" 5", 5, 0},
                        {"", 0, 1},        {"-0", 0, 1},      {"+0", 0, 1},    {"12a", 0, 1},
                        {"1.0", 0, 1},     {"0x1F", 0, 1},    {"5 ", 0, 1},
                        {"99999999999999999999", LONG_MAX, 0}};
    for (const row& r : rows) {
        // The flag starts at -1, which is neither outcome, so a parser that left it unwritten
        // would fail the row.
        int bad = -1;
        EXPECT_EQ(Parse_strict_int(r.text, &bad), r.value) << r.text;
        EXPECT_EQ(bad, r.bad) << r.text;
    }
    // A null text behaves like an empty one: value 0 and the bad flag set. The flag starts at 0 so
    // that the change is visible.
    int bad = 0;
    EXPECT_EQ(Parse_strict_int(nullptr, &bad), 0);
    EXPECT_EQ(bad, 1);
}

TEST(Strict_parsers, UnsignedWrapsAMinusAsTheStandardConversion)
{
    // The flag starts at 1, so the first call has to clear it. "-1" is accepted and wraps to the
    // largest unsigned long, while "000" shows that a zero result alone does not mean bad.
    int bad = 1;
    EXPECT_EQ(Parse_strict_unsigned("-1", &bad), ULONG_MAX);
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(Parse_strict_unsigned("000", &bad), 0u);
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(Parse_strict_unsigned("", &bad), 0u);
    EXPECT_EQ(bad, 1);
}

TEST(Strict_parsers, RealsTakeDecimalsAndFractions)
{
    struct row {
        const char* text;
        double value;
        int bad;
    };
    // Zero may be written with a decimal point (".0", "00."), yet "0e3" and "-0" are refused. One
    // division is allowed, so "-3/2" gives -1.5, but a zero divisor or a second slash is bad.
    // Unlike the integer parser, an overflow such as "1e999" is bad and gives 0.
    const row rows[] = {{"2.5", 2.5, 0},  {"0.0", 0, 0},   {".0", 0, 0},    {"00.", 0, 0},
                        {"1/4", 0.25, 0}, {"-3/2", -1.5, 0}, {"1e2", 100, 0}, {"+7", 7, 0},
                        {"1/0", 0, 1},    {"1/2/3", 0, 1}, {".", 0, 1},     {"0e3", 0, 1},
                        {"-0", 0, 1},     {"x/2", 0, 1},   {"", 0, 1},      {"nan", 0, 1},
                        {"inf", 0, 1},    {"0x10", 0, 1},  {"+-1", 0, 1},   {"1e999", 0, 1}};
    for (const row& r : rows) {
        int bad = -1;
        EXPECT_DOUBLE_EQ(Parse_strict_real(r.text, &bad), r.value) << r.text;
        EXPECT_EQ(bad, r.bad) << r.text;
    }
}

// 255 is the answer for everything that has no list: the "--" entry, an unknown name and a null
// pointer.
TEST(Point_type_names, CaseIsIgnoredAndTypesWithoutAListGive255)
{
    EXPECT_EQ(Point_type_by_name("si"), 2);
    EXPECT_EQ(Point_type_by_name("SI"), 2);
    EXPECT_EQ(Point_type_by_name("xjt"), 20);
    EXPECT_EQ(Point_type_by_name("--"), 255);
    EXPECT_EQ(Point_type_by_name("NOSUCH"), 255);
    EXPECT_EQ(Point_type_by_name(nullptr), 255);
}

TEST(Strip_chars_test, RemovesEveryCharacterOfTheSet)
{
    // The text has to be a writable array because the characters are removed in place. A null text
    // or a null set must leave things as they are, which the last comparison confirms.
    char text[] = "a,b;c,,d";
    Strip_chars(text, ",;");
    EXPECT_STREQ(text, "abcd");
    Strip_chars(nullptr, ",");
    Strip_chars(text, nullptr);
    EXPECT_STREQ(text, "abcd");
}

TEST_F(Console, CommandWordsAreMatchedInAnyCase)
{
    EXPECT_TRUE(Run("pidx 1002"));
    EXPECT_TRUE(Run("Pidx 1002"));
    EXPECT_TRUE(Run("PIDX 1002"));
    // The log is not cleared between the runs, so the three spellings add up to three lines.
    EXPECT_EQ(Lines_with("Db_pidx(1002) = 2"), 3);
}

TEST_F(Console, TextsSplitIntoCommandsAtLineEndsAndSemicolons)
{
    // Each text holds exactly two real commands. Empty pieces between separators, the "\r\n" pair
    // and a ">" prompt, alone or before a word, must neither count as a command nor raise a box.
    const char* texts[] = {"pidx 1002;pidx 1002", "pidx 1002\r\npidx 1002", "pidx 1002;;pidx 1002",
                           ">pidx 1002\n> pidx 1002", ">\npidx 1002;pidx 1002;>"};
    for (const char* t : texts) {
        log_lines.clear();
        EXPECT_TRUE(Run(t)) << t;
        EXPECT_EQ(Lines_with("Db_pidx(1002) = 2"), 2) << t;
        EXPECT_TRUE(boxes.empty()) << t;
    }
}

TEST_F(Console, AnUnknownWordFailsAndStopsTheRun)
{
    // The good command stands after the bad word, so the absence of a Db_pidx line proves that the
    // run stopped there. The failure is told twice, in a box and as a log line, with the word in
    // capitals.
    EXPECT_FALSE(Run("nosuch;pidx 1002"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Unknown command: NOSUCH");
    EXPECT_EQ(Lines_with("ERROR: Unknown command: NOSUCH"), 1);
    EXPECT_EQ(Lines_with("Db_pidx"), 0);
}

TEST_F(Console, ALongWordIsMatchedByItsFirstFiftyCharacters)
{
    // Sixty letters go in and fifty come back in the message, so the word is cut before it is
    // looked up and reported.
    EXPECT_FALSE(Run(std::string(60, 'q')));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Unknown command: " + std::string(50, 'Q'));
}

TEST_F(Console, ModeGatesCommandsOfTheOtherMode)
{
    struct row {
        int mode;
        const char* line;
        const char* box;
    };
    // There are two kinds of refusal. Some words are simply unknown in the other mode, while
    // READ38 and FILECMD are recognised and answer with a message of their own. Both fail the run.
    const row rows[] = {
        {UNIT_GATEWAY, "stopr", "Unknown command: STOPR"},
        {UNIT_CONTROLLER, "read52x 1 2", "Unknown command: READ52X"},
        {UNIT_CONTROLLER, "read38 4900", "READ38 may only be run from the QRA 47\n"},
        {UNIT_CONTROLLER, "filecmd dir x", "FILECMD may only be run from the QRA 47\n"},
    };
    for (const row& r : rows) {
        unit_type = r.mode;
        boxes.clear();
        EXPECT_FALSE(Run(r.line)) << r.line;
        ASSERT_EQ(boxes.size(), 1u) << r.line;
        EXPECT_EQ(boxes[0], r.box);
    }
}

// STARTH brings the HVAC task to running from any start state, STOPH to stopped, each with only
// the start messages its state needs; both succeed and say in one line what they did.
TEST_F(Console, HvacStartAndStopReachTheirStateFromAnyState)
{
    struct row {
        const char* command;
        int state_before, state_after;
        const char* line;
    };
    // The states are values of HVAC_init_message_count: 2 is running and 3 is stopped. STOPH from
    // 0 leaves 0, as nothing was started, while from 1 it still ends at 3.
    const row rows[] = {
        {"starth", 0, 2, "HVAC task started"},
        {"starth", 1, 2, "HVAC task started"},
        {"starth", 2, 2, "HVAC task already running"},
        {"starth", 3, 2, "HVAC task started"},
        {"stoph", 0, 0, "HVAC task not running:  nothing to stop"},
        {"stoph", 1, 3, "HVAC task stopped"},
        {"stoph", 2, 3, "HVAC task stopped"},
        {"stoph", 3, 3, "HVAC task not running:  nothing to stop"},
    };
    platform::Loop_init(platform::Clock_mode::virtual_time, 1700000000);
    Reset_task_table();
    // The handler for sysmnid does nothing but release the buffer, so messages sent to that task
    // are consumed and their buffers handed back.
    Set_task_entry(sysmnid, [](task_msg* m) { Release_buffer(m, sysmnid); });
    Kernel_start();
    for (const row& r : rows) {
        // Installing again puts the count back to 0, so a row does not inherit the state the
        // previous one ended in.
        Hvac_install();
        // Each start message moves the count up by one, so state_before messages bring the task to
        // that state once the queue has been drained.
        for (int i = 0; i < r.state_before; ++i) Start_task(hvacid, 204);
        while (Run_pending_task() != 0) {
        }
        ASSERT_EQ(HVAC_init_message_count, r.state_before);
        engine_test::log_lines.clear();
        EXPECT_TRUE(Run(r.command)) << r.command << " from " << r.state_before;
        // The command may only have queued messages; they must be handled before the state is
        // read.
        while (Run_pending_task() != 0) {
        }
        EXPECT_EQ(HVAC_init_message_count, r.state_after) << r.command << " from " << r.state_before;
        EXPECT_EQ(Lines_with(r.line), 1) << r.command << " from " << r.state_before;
    }
    // The installed task and the table are put back to their initial condition, so later tests do
    // not meet this one's state.
    Hvac_install();
    Reset_task_table();
}

// The commands that act without a listing of their own say in one line what they did.
TEST_F(Console, CommandsWithoutAListingSayWhatTheyDid)
{
    struct row {
        const char* command;
        const char* line;
    };
    // MON takes several forms: a negative number suppresses that many checks, and a list sets the
    // level per parameter. Of the four words after "MON 5" only two are counted; the others are
    // passed over without failing the command.
    const row rows[] = {
        {"DIMLIST SG 2", "SG = 2 (the menus now show this element)"},
        {"MON 100", "Monitor level 100"},
        {"MON -3", "Database trace checks suppressed:  the next 3"},
        {"MON 5 1104 9999 x 1105", "Monitor level 5 for 2 parameter(s)"},
        {"MON 7 all", "Monitor level 7 for every parameter"},
        {"UNAUTH", "Every user of this unit logged out"},
        {"CANCELALTMODE", "Alternate service screens left"},
        {"VIEWSTR 2 3 %s x", "Written to the output log at row 2, column 3 (VIEW shows it)"},
    };
    for (const row& r : rows) {
        engine_test::log_lines.clear();
        EXPECT_TRUE(Run(r.command)) << r.command;
        EXPECT_EQ(Lines_with(r.line), 1) << r.command;
    }
    EXPECT_TRUE(boxes.empty());
}

// Every command of the console is built: the ones that came last answer in both modes they
// exist in, and none says it is not available.
TEST_F(Console, NoCommandIsLeftUnavailable)
{
    platform::Loop_init(platform::Clock_mode::virtual_time, 1700000000);
    Reset_task_table();
    Set_task_entry(sysmnid, [](task_msg* m) { Release_buffer(m, sysmnid); });
    Kernel_start();
    Hvac_install();
    for (const char* word : {"starth", "stoph", "listscreen", "cancelaltmode"}) {
        EXPECT_TRUE(Run(word)) << word;
        // Messages from one command are handled before the next word runs, so STOPH meets the
        // state STARTH really reached.
        while (Run_pending_task() != 0) {
        }
    }
    EXPECT_EQ(Lines_with("not available"), 0);
    Hvac_install();
    Reset_task_table();
}

TEST_F(Console, HelpWritesTheTextsOfTheModeAndSucceeds)
{
    // HELP is followed by a second command, whose line further down shows that the run goes on
    // after the help text.
    EXPECT_TRUE(Run("help;pidx 1002"));
    // The captured pieces are joined, so that a search can match text running over several of
    // them.
    std::string all;
    for (const std::string& l : log_lines) all += l;
    EXPECT_EQ(all.rfind("SESSION COMMANDS -----", 0), 0u);
    EXPECT_NE(all.find("ALARM       alm_index dim1 dim2 dim3 val (send test alarm)\n"), std::string::npos);
    EXPECT_EQ(all.find("READ52X"), std::string::npos);
    EXPECT_NE(all.find("HELP or ?  (this help screen)\n"), std::string::npos);
    EXPECT_NE(all.find("\nNOTES:\nArrays require an input per byte of the array to be PUT.\n"), std::string::npos);
    EXPECT_NE(all.find("\n" + std::string(77, '-') + "\n\n"), std::string::npos);
    EXPECT_EQ(Lines_with("Db_pidx(1002)"), 1);

    // The log is emptied so that the gateway's text is judged alone. READ52X now appears, and
    // STOPR and the ALARM entry are gone, in step with the words each mode accepts.
    log_lines.clear();
    unit_type = UNIT_GATEWAY;
    EXPECT_TRUE(Run("?"));
    all.clear();
    for (const std::string& l : log_lines) all += l;
    EXPECT_NE(all.find("READ52X     address  param1  [ param2 .. param22 ]\n"), std::string::npos);
    EXPECT_NE(all.find("READRTC     address  param1  [ param2 .. param22 ]\n"), std::string::npos);
    EXPECT_EQ(all.find("(send test alarm)"), std::string::npos);
    EXPECT_EQ(all.find("STOPR"), std::string::npos);
}

TEST_F(Console, AWordGivenByTheMenuRunsWithoutAReader)
{
    // With no reader there are no arguments, so pidx works on parameter 0 and reports -1.
    EXPECT_TRUE(Session_command("pidx", nullptr));
    EXPECT_EQ(Lines_with("Db_pidx(0) = -1"), 1);
    EXPECT_TRUE(Session_command("stoph", nullptr));
}

TEST_F(Console, ALineTooLongForTheReaderFailsTheRun)
{
    // The line is 9005 characters long. It must be refused as a whole, not cut short and run,
    // hence no Db_pidx line.
    EXPECT_FALSE(Run("pidx " + std::string(9000, '1')));
    EXPECT_EQ(Lines_with("Db_pidx"), 0);
}

TEST_F(Console, EscapeOnTheSessionWindowAbortsALongCommand)
{
    session_key = 'a';
    EXPECT_FALSE(Session_abort_requested("DBTXT"));
    session_key = SESSION_KEY_ESCAPE;
    EXPECT_TRUE(Session_abort_requested("DBTXT"));
    EXPECT_EQ(Lines_with("Aborted DBTXT (user hit ESC)"), 1);
    // The check does not consume the key, so a later check would abort too; the key is therefore
    // cleared by hand at the end.
    EXPECT_EQ(session_key, SESSION_KEY_ESCAPE);
    session_key = 0;
}

TEST_F(Console, TheRunSetsTheOwnerOfItsBoxes)
{
    int window = 0;
    char text[] = "pidx 1002";
    EXPECT_TRUE(Run_session_commands(&window, text));
    EXPECT_EQ(session_owner_window, &window);
    // A null text is an empty run that succeeds, but it still sets the owner. Here that also drops
    // the pointer to the local variable window before the test returns.
    EXPECT_TRUE(Run_session_commands(nullptr, nullptr));
    EXPECT_EQ(session_owner_window, nullptr);
}
