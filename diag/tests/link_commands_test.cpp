// The unit-link and device request commands: what each sends (code, addresses, option,
// payload) for its main forms, and the usage and error texts of bad arguments, after which
// nothing is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "diag/console.h"
#include "diag/link_commands.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"
#include "platform/loop.h"
#include "network/link_task.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace link_commands_test_file {

namespace {

// A copy of one delivered message. The fields are copied out so that a test can look at them after
// the buffer has been released.
struct routed {
    int task;  // the task that took it
    uint16_t code, src, dst;
    uint8_t seq, option, flags;
    std::vector<uint8_t> payload;
};

// Record appends to this list in the order of delivery. SetUp empties it for each test, and a test
// that runs several commands clears it between them so that the count belongs to one command.
std::vector<routed> sent;
std::vector<std::string> boxes;

// Stands in for the real task in the task table. An entry receives only the message, so the task
// number is a template argument: each registered number gets a function of its own, which can note
// and release under that number.
template <int Task>
void Record(task_msg* msg)
{
    // Messages of another kind are released but not listed, so the counts of the tests cover data
    // messages only.
    if (Msg_kind(msg) == MSG_KIND_DATA) {
        const uint8_t* p = Msg_payload(msg);
        // The payload is copied into the vector here because p points into the buffer that is
        // given back below.
        sent.push_back({Task, Msg_code(msg), Msg_src(msg), Msg_dst(msg), Msg_seq(msg), Msg_rc(msg),
                        Msg_flags(msg), std::vector<uint8_t>(p, p + Msg_len(msg))});
    }
    // Runs for every message, recorded or not. Nothing may read msg or its payload after this.
    Release_buffer(msg, Task);
}

// Builds the expected payload of a number list, two bytes a word in the byte order of the machine.
// On a little-endian one 4900 (0x1324) becomes the bytes 0x24, 0x13.
std::vector<uint8_t> Words(std::initializer_list<uint16_t> list)
{
    std::vector<uint8_t> out;
    for (uint16_t w : list) {
        uint8_t b[2];
        std::memcpy(b, &w, 2);
        out.insert(out.end(), b, b + 2);
    }
    return out;
}

// Runs the commands on a started kernel whose receiving tasks are replaced by Record and whose
// message boxes are caught. Each test begins in gateway mode with both lists empty.
class LinkCommands : public kernel_test::Kernel_fixture {
protected:
    // Unit numbers. The addresses in the expectations are unit x 256 + task or node, so task 200
    // of the controller is 3 x 256 + 200 = 968.
    static constexpr int GATEWAY = 103, CONTROLLER = 3;

    void SetUp() override
    {
        Kernel_fixture::SetUp();
        sent.clear();
        boxes.clear();
        Start(UNIT_GATEWAY);
    }
    // These are globals of the program, not members of the fixture, so they are set back here lest
    // the next test start with this one's unit or connection.
    void TearDown() override
    {
        this_unit_addr = this_38_addr = 0;
        this_uconn = 0;
        Kernel_fixture::TearDown();
    }
    // Sets the unit up in the given mode and starts it. The controller's address is 3 in both
    // modes; in controller mode it is also the unit's own. The task entries are put in before
    // Kernel_start, and a second call within one test needs Reset_task_table first.
    void Start(int mode)
    {
        unit_type = mode;
        this_unit_addr = mode == UNIT_GATEWAY ? GATEWAY : CONTROLLER;
        this_38_addr = CONTROLLER;
        this_38_connport = 0;
        Set_task_entry(200, Record<200>);
        Set_task_entry(201, Record<201>);
        Set_task_entry(210, Record<210>);
        Set_task_entry(212, Record<212>);
        Set_task_entry(213, Record<213>);
        Set_task_entry(218, Record<218>);
        Kernel_start();
        Shell_services s{};
        s.vprint = kernel_test::Capture_vprint;
        // Answers OK at once, so that no command waits for a user. The lambda captures nothing and
        // can therefore be passed as a plain function; it reaches the list because that is a
        // namespace variable.
        s.show_message = [](void*, unsigned, const char* text) {
            boxes.emplace_back(text);
            return IDOK;
        };
        Install_shell_services(s);
    }
    // Runs one console line and then lets the queued tasks run, so that whatever the line sent has
    // reached Record on return. The result is that of the console line, not of the delivery.
    static bool Run(const char* line)
    {
        const bool ok = Console_run_line(line);
        Run_queued_tasks();
        return ok;
    }
};

TEST_F(LinkCommands, ParameterListsGoToTheChosenUnit)
{
    // In a list THRU travels as the word 99, so 4900 THRU 4999 is sent as 4900, 99, 4999. A single
    // digit before the list picks the unit. A leading THRU takes the unit's place and gives unit
    // 0, hence the destination 0 x 256 + 200 = 200 and a list of 4999 alone. For SAVEPARAMS and
    // LOADPARAMS a leading 430 means the controller, and without it the request goes to the
    // gateway itself.
    const struct {
        const char* line;
        uint16_t code, src, dst;
        uint8_t option;
        std::vector<uint8_t> payload;
    } cases[] = {
        {"READ38 4900 THRU 4999", 831, GATEWAY * 256 + 200, CONTROLLER * 256 + 200, 2, Words({4900, 99, 4999})},
        {"READ38 2 4900", 831, GATEWAY * 256 + 200, 2 * 256 + 200, 2, Words({4900})},
        {"READ38 9 4900", 831, GATEWAY * 256 + 200, 9 * 256 + 200, 2, Words({4900})},
        {"READ38 THRU 4999", 831, GATEWAY * 256 + 200, 200, 2, Words({4999})},
        {"READ38 4900 thru 4910 5000", 831, GATEWAY * 256 + 200, CONTROLLER * 256 + 200, 2,
         Words({4900, 99, 4910, 5000})},
        {"SAVEPARAMS 430 9000 THRU 9156", 902, GATEWAY * 256 + 201, CONTROLLER * 256 + 200, 0,
         Words({9000, 99, 9156})},
        {"SAVEPARAMS 9000", 902, GATEWAY * 256 + 201, GATEWAY * 256 + 200, 0, Words({9000})},
        {"LOADPARAMS 430", 903, GATEWAY * 256 + 201, CONTROLLER * 256 + 200, 0, {}},
        {"LOADPARAMS", 903, GATEWAY * 256 + 201, GATEWAY * 256 + 200, 0, {}},
    };
    for (const auto& c : cases) {
        sent.clear();
        ASSERT_TRUE(Run(c.line)) << c.line;
        // An assertion that ends the test, since the next line reads element 0.
        ASSERT_EQ(sent.size(), 1u) << c.line;
        const routed& m = sent[0];
        EXPECT_EQ(m.code, c.code) << c.line;
        EXPECT_EQ(m.src, c.src) << c.line;
        EXPECT_EQ(m.dst, c.dst) << c.line;
        EXPECT_EQ(m.option, c.option) << c.line;
        // Both low flag bits must be set; the other bits are left open.
        EXPECT_EQ(m.flags & 3, 3) << c.line;
        EXPECT_EQ(m.payload, c.payload) << c.line;
    }
}

TEST_F(LinkCommands, BadArgumentsShowTheUsageAndSendNothing)
{
    // Only the start of the box text is compared, so a usage text may go on after the part given
    // here.
    const struct {
        const char* line;
        const char* box_start;
    } cases[] = {
        {"READ38 4900 THRU", "Syntax:  READ38"},
        {"READ38 4900 THRU THRU 4999", "Syntax:  READ38"},
        {"READ38 999", "Syntax:  READ38"},
        {"READ38 10 4900", "Syntax:  READ38"},  // above 9 a number is a list entry
        {"READ38 10000", "Syntax:  READ38"},
        {"READ38", "Syntax:  READ38"},
        {"READ38 THRU", "Syntax:  READ38"},
        {"READ38 4900 x", "Syntax:  READ38"},
        {"SAVEPARAMS", "Syntax:  SAVEPARAMS"},
        {"SAVEPARAMS 430", "Syntax:  SAVEPARAMS"},
        {"SAVEPARAMS THRU 9000", "Syntax:  SAVEPARAMS"},
        {"LOADPARAMS 430 x", "Syntax:  LOADPARAMS"},
        {"LOADPARAMS 7", "Syntax:  LOADPARAMS"},
        {"READ52X 0 1", "Invalid 52X address:  0"},
        {"READ52X 100 1", "Invalid 52X address:  100"},
        {"READ52X x 1", "Syntax:  READ52X  addr  param1  [ param2 .. param22 ]"},
        {"READ52X 5", "Syntax:  READ52X  addr  param1  [ param2 .. param22 ]"},
        {"READ52X 5 256", "Invalid 52X parameter:  256"},
        {"READ52X 5 9,x", "Invalid 52X parameter:  x"},
        {"READ52X 5 1", "Invalid 52X parameter:  1"},  // 6001 is no parameter
        {"READRTC 5 351", "Invalid RTC parameter:  351"},
        {"READRTC 5 -1", "Invalid RTC parameter:  -1"},
        {"WRITE52X 5 1 5", "Syntax:  WRITE52X  address  param_num  =  value\n"},
        {"WRITE52X 5 1 =", "Syntax:  WRITE52X  address  param_num  =  value\n"},
        {"WRITE52X 0 1 = 5", "Invalid 52X address:  0"},
        {"WRITERTC 5 999 = 5", "Invalid RTC parameter:  999"},
        {"WRITE52X 5 9 = abc", "Invalid value:  abc"},
        {"WRITERTC 5 300 = 1.5", "Invalid value:  1.5"},  // a long object
    };
    for (const auto& c : cases) {
        sent.clear();
        boxes.clear();
        EXPECT_FALSE(Run(c.line)) << c.line;
        EXPECT_TRUE(sent.empty()) << c.line;
        // Exactly one box: a bad argument must not be reported twice, nor pass in silence.
        ASSERT_EQ(boxes.size(), 1u) << c.line;
        // With start position 0 rfind can match only at index 0, which makes this a test for a
        // prefix.
        EXPECT_EQ(boxes[0].rfind(c.box_start, 0), 0u) << c.line << " showed " << boxes[0];
    }
}

TEST_F(LinkCommands, ControllerModeRefusesTheGatewayCommands)
{
    // SetUp has already started the unit as a gateway, so the table is emptied before the tasks
    // are entered again in controller mode.
    Reset_task_table();
    Start(UNIT_CONTROLLER);
    for (const char* line : {"READ38 4900", "FILECMD DIR"}) {
        boxes.clear();
        EXPECT_FALSE(Run(line)) << line;
        ASSERT_EQ(boxes.size(), 1u) << line;
        EXPECT_NE(boxes[0].find("may only be run from the QRA 47"), std::string::npos) << boxes[0];
    }
    // The list is not cleared within the loop, so this one check covers both commands.
    EXPECT_TRUE(sent.empty());
}

TEST_F(LinkCommands, FileCommandsGoToTheOwnDatabaseTask)
{
    // Expected payload of a file command: the head bytes, then each name with its NUL. An empty
    // name still adds its NUL, so a DIR without a pattern is 13, 0, 0, 0, 0.
    auto bytes = [](std::initializer_list<uint8_t> head, std::initializer_list<std::string> names) {
        std::vector<uint8_t> out(head);
        for (const std::string& n : names) {
            out.insert(out.end(), n.begin(), n.end());
            out.push_back(0);
        }
        return out;
    };
    // The first payload byte differs for each command and the three after it are 0. The option is
    // 1 for DIR and READ and 0 for the others. The command word may be typed in either case, while
    // the names keep theirs.
    const struct {
        const char* line;
        uint8_t option;
        std::vector<uint8_t> payload;
    } cases[] = {
        {"FILECMD dir", 1, bytes({13, 0, 0, 0}, {""})},
        {"FILECMD DIR *.emf", 1, bytes({13, 0, 0, 0}, {"*.emf"})},
        {"FILECMD write Logo.lgo", 0, bytes({3, 0, 0, 0}, {"Logo.lgo"})},
        {"FILECMD READ a.txt", 1, bytes({8, 0, 0, 0}, {"a.txt"})},
        {"FILECMD DELETE a.txt", 0, bytes({18, 0, 0, 0}, {"a.txt"})},
        {"FILECMD RENAME a.txt B.TXT", 0, bytes({21, 0, 0, 0}, {"a.txt", "B.TXT"})},
    };
    for (const auto& c : cases) {
        sent.clear();
        ASSERT_TRUE(Run(c.line)) << c.line;
        ASSERT_EQ(sent.size(), 1u) << c.line;
        EXPECT_EQ(sent[0].code, 863) << c.line;
        EXPECT_EQ(sent[0].src, GATEWAY * 256 + 200) << c.line;
        EXPECT_EQ(sent[0].dst, GATEWAY * 256 + 200) << c.line;
        EXPECT_EQ(sent[0].option, c.option) << c.line;
        EXPECT_EQ(sent[0].payload, c.payload) << c.line;
    }
    // The list still holds the last case, RENAME: four head bytes and two names of five
    // characters, each with its NUL, 16 bytes in all.
    EXPECT_EQ(sent[0].payload.size(), 4u + 6 + 6);

    // One character more than the limit of 260 that the message names.
    const std::string long_name(261, 'a');
    // These errors are looked for in the log, not in a box. The last three cases try a parent
    // folder, an absolute path and a drive letter; each is refused before anything is sent.
    const struct {
        std::string line, trace;
    } errors[] = {
        {"FILECMD", "ERRO missing command"},
        {"FILECMD COPY a b", "Invalid command format."},
        {"FILECMD RENAME a.txt", "ERROR filename missing"},
        {"FILECMD READ", "ERROR filename missing"},
        {"FILECMD READ " + long_name, "filepath exceeds limit of 260"},
        {"FILECMD DELETE ..\\WIN38.RAM", "ERROR file name must name a file of the database folder"},
        {"FILECMD WRITE /etc/passwd", "ERROR file name must name a file of the database folder"},
        {"FILECMD RENAME a.txt C:x", "ERROR file name must name a file of the database folder"},
    };
    for (const auto& e : errors) {
        sent.clear();
        // Cleared for each case, because several cases expect the same text and the count must be
        // 1 for each of them.
        kernel_test::Log_clear();
        EXPECT_FALSE(Run(e.line.c_str())) << e.line;
        EXPECT_TRUE(sent.empty()) << e.line;
        EXPECT_EQ(kernel_test::Log_count(e.trace), 1) << e.line;
    }
}

TEST_F(LinkCommands, NodeRequestsCarryTheObjectIndexes)
{
    ASSERT_TRUE(Run("READRTC 7 300, 2"));
    ASSERT_EQ(sent.size(), 1u);
    // The node number takes the place of the task in the address: 3 x 256 + 7 = 775.
    EXPECT_EQ(sent[0].dst, CONTROLLER * 256 + 7);
    EXPECT_EQ(sent[0].src, GATEWAY * 256 + 200);
    EXPECT_EQ(sent[0].code, 254);
    // A read carries sequence number 1, whereas the writes further down carry 0.
    EXPECT_EQ(sent[0].seq, 1);
    // 300 is sent as 254, 46 because 300 - 254 = 46; the 2 fits in one byte. The comma only
    // separates the two.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{254, 46, 2}));

    // From index 254 on an index takes two bytes: 254 and the index less 254.
    sent.clear();
    ASSERT_TRUE(Run("READ52X 12 9 19 20 250 254"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].dst, CONTROLLER * 256 + 12);
    EXPECT_EQ(sent[0].code, 255);
    // 250 is still one byte. 254 is the first index that needs two and is sent as 254, 0.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{9, 19, 20, 250, 254, 0}));

    // At most 22 request bytes: the 23rd index is not sent.
    sent.clear();
    std::string line = "READ52X 12";
    for (int i = 0; i < 23; ++i) line += " 9";
    ASSERT_TRUE(Run(line.c_str()));
    ASSERT_EQ(sent.size(), 1u);
    // Index 9 takes one byte, so 22 bytes are 22 indexes. The command succeeds although the last
    // one is dropped.
    EXPECT_EQ(sent[0].payload.size(), 22u);
}

// RUN38 sends the rest of its line, as typed and with its NUL, to the controller's database
// task; a text of 528 characters with its NUL is the longest one.
TEST_F(LinkCommands, Run38SendsItsTextUpTo528CharactersWithTheNul)
{
    // The word and its blank are 9 characters and the digits 518, together 527; the NUL makes 528.
    // One more character, as in the third case, is refused.
    const std::string longest = "READHIST " + std::string(527 - 9, '1');
    const struct {
        std::string line;
        bool sent;
        std::string text;
    } cases[] = {
        {"RUN38 READHIST 598  12", true, "READHIST 598  12"},
        {"RUN38 " + longest, true, longest},
        {"RUN38 " + longest + "2", false, ""},
        {"RUN38", false, ""},
    };
    for (const auto& c : cases) {
        // Names the case in a failure by its first 20 characters, as some of the lines are over
        // 500 long.
        SCOPED_TRACE(c.line.substr(0, 20));
        sent.clear();
        boxes.clear();
        EXPECT_EQ(Run(c.line.c_str()), c.sent);
        if (!c.sent) {
            EXPECT_TRUE(sent.empty());
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].rfind("Syntax :  RUN38 command [args..]", 0), 0u);
            // A refused line has sent nothing, so there is no message to compare.
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].code, 826);
        EXPECT_EQ(sent[0].src, GATEWAY * 256 + 200);
        EXPECT_EQ(sent[0].dst, CONTROLLER * 256 + 200);
        EXPECT_EQ(sent[0].option, 2);
        // The expected bytes are the typed text unchanged, so the double blank of the first case
        // must arrive as two blanks.
        std::vector<uint8_t> want(c.text.begin(), c.text.end());
        want.push_back(0);
        EXPECT_EQ(sent[0].payload, want);
    }
}

TEST_F(LinkCommands, NodeWritesSendOneObjectRecord)
{
    // An object of a numeric parameter of the case controller: a float value.
    ASSERT_TRUE(Run("WRITE52X 12 20 = 5"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].dst, CONTROLLER * 256 + 12);
    EXPECT_EQ(sent[0].code, 255);
    EXPECT_EQ(sent[0].seq, 0);
    // Only the presence of a record is checked, not its bytes.
    EXPECT_FALSE(sent[0].payload.empty());

    sent.clear();
    ASSERT_TRUE(Run("WRITERTC 12 2 = 5"));
    ASSERT_EQ(sent.size(), 1u);
    // The code tells the two device families apart, for writes as for reads: 254 for the RTC
    // commands, 255 for the 52X ones.
    EXPECT_EQ(sent[0].code, 254);
    EXPECT_EQ(sent[0].seq, 0);

    // A long object takes an integer; a text object the rest of the line.
    sent.clear();
    ASSERT_TRUE(Run("WRITERTC 12 300 = 123456"));
    ASSERT_EQ(sent.size(), 1u);
    sent.clear();
    ASSERT_TRUE(Run("WRITERTC 12 164 = v1 2"));
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t>& p = sent[0].payload;
    EXPECT_NE(std::search(p.begin(), p.end(), std::begin("v1 2"), std::end("v1 2") - 1), p.end());
}

TEST_F(LinkCommands, AccessCommands)
{
    // UNAUTH: every user back to no authorisation; the account level of this connection too.
    Db_putval(0, syst_auth_level, ALL);
    // Makes connection 2 the one that gives the command, so that its slot can be told from the
    // other three.
    this_uconn = 2;
    ASSERT_TRUE(Run("UNAUTH"));
    // This connection's account word 257 (level byte 1) authorises it again through the account
    // level's hook: level 1, stored as 0 ("User Authorized").
    for (int u = 1; u <= 4; ++u) EXPECT_EQ(Db_getval(syst_auth_level, u), u == 2 ? 0 : 7) << u;
    EXPECT_EQ(Db_getval(syst_auth_acct_level, 2), 257);
    EXPECT_EQ(Db_getval(syst_auth_acct_level, 1), 0);

    Db_putval(0, syst_auth_level, ALL);
    // Clears the 257 left by the first run, which would otherwise fail the check on all four slots
    // below.
    Db_putval(0, syst_auth_acct_level, ALL);
    // With connection 0 no slot belongs to the caller, so none may receive the account word 257.
    this_uconn = 0;
    ASSERT_TRUE(Run("UNAUTH"));
    EXPECT_EQ(Db_getval(syst_auth_level, 1), 7);
    for (int u = 1; u <= 4; ++u) EXPECT_NE(Db_getval(syst_auth_acct_level, u), 257) << u;

    // PASS38 prints the service code of the day: on 14 December 2026, n = 372 x 26 + 31 x 12 + 14
    // = 10058 and (7919 n + 38 x 12 + 4711) mod 100000 = 54469; on 5 January 2027 n = 10080 and
    // the code 28269. Nothing of the stored access codes is shown.
    Db_putval(24680, syst_auth_codes, 3);
    const struct {
        int year, month, day;
        const char* code;
    } days[] = {{2026, 12, 14, "54469"}, {2027, 1, 5, "28269"}};
    for (const auto& d : days) {
        // The clock must be set before the command runs, since the code depends on the date. The
        // two dates differ in year, month and day.
        ASSERT_TRUE(platform::Set_local_time({d.year, d.month, d.day, 10, 0, 0, 0, 0}));
        kernel_test::Log_clear();
        ASSERT_TRUE(Run("PASS38"));
        std::string all;
        // The separator keeps digits at the end of one line and the start of the next from joining
        // into a false match.
        for (const std::string& l : kernel_test::Log()) all += l + "|";
        EXPECT_NE(all.find(d.code), std::string::npos) << all;
        EXPECT_EQ(all.find("24680"), std::string::npos) << all;
    }
}

TEST_F(LinkCommands, ResetRecordsTheCauseAndAsksTheController)
{
    ASSERT_TRUE(Run("RESET38"));
    EXPECT_EQ(Db_getval(rese_last_reset_cause), 12);
    bool asked = false;
    // Looks through all messages instead of expecting exactly one, so the reset may send others as
    // well and in any order.
    for (const routed& m : sent) asked = asked || (m.code == 830 && m.dst == CONTROLLER * 256 + 200);
    EXPECT_TRUE(asked);
}

}  // namespace

}  // namespace link_commands_test_file
