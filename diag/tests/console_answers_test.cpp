// What the console answers to a command it cannot carry out, one row per command: the answer
// is one message box, or one log line, that names the reason, and nothing is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Database/pnum.h"
#include "diag/tests/console_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace console_answers_test_file {

namespace {

using console_test::boxes;
using engine_test::log_lines;

// Runs in a data folder of its own two levels below a fresh temporary folder, as a unit's data
// folder sits in its run tree, so the names that lead out of the tree are refused wherever the
// test program was started.
class ConsoleAnswers : public console_test::Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        old_cwd = std::filesystem::current_path();
        char tmpl[] = "/tmp/win38_console_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        top = tmpl;
        std::filesystem::create_directories(top / "run" / "38");
        std::filesystem::current_path(top / "run" / "38");
    }
    void TearDown() override
    {
        if (!old_cwd.empty()) std::filesystem::current_path(old_cwd);
        if (!top.empty()) std::filesystem::remove_all(top);
        Console::TearDown();
    }
    std::filesystem::path old_cwd, top;
};

std::string Store_name()
{
    const pdef_rec& r = pdef[Db_pidx(syst_store_name)];
    return reinterpret_cast<const char*>(r.value);
}

TEST_F(ConsoleAnswers, EachRefusalIsOneLineThatSaysWhy)
{
    ASSERT_TRUE(Run("PUTS 4829 = Corner Store"));
    ASSERT_TRUE(Run("PUTF 1104 1 = 30.0"));
    const struct {
        const char* line;
        bool done;
        const char* box;  // the one line in a box, or
        const char* log;  // the one line of the log
    } rows[] = {
        {"GETSECONDS 2 30 2026 25 61 61", false,
         "GETSECONDS:  02/30/2026 25:61:61 is no date and time of the calendar (01/01/1970 00:00:00 to "
         "12/31/2099 23:59:59)",
         nullptr},
        {"GETSECONDS 2 29 2027 0 0 0", false,
         "GETSECONDS:  02/29/2027 00:00:00 is no date and time of the calendar (01/01/1970 00:00:00 to "
         "12/31/2099 23:59:59)",
         nullptr},
        {"PDESC 99999", false, "PDESC:  no parameter 99999", nullptr},
        {"DIMLIST RK 9", false, "DIMLIST:  no RK 9 (RK is 1 to 5)", nullptr},
        {"GETW 4826 1 2", false, "GETW:  parameter 4826 has 1 dimension(s), 2 index(es) given (nothing read).",
         nullptr},
        {"PUTF 1104 1 2 = 25.0", false,
         "PUTF:  parameter 1104 has 1 dimension(s), 2 index(es) given (nothing written).", nullptr},
        {"PUTS 4829 = ABCDEFGHIJKLMNOPQRSTUVWXYZ", false,
         "String too long:  \"ABCDEFGHIJKLMNOPQRSTUVWXYZ\" has 26 characters, an element holds 15 (nothing written).",
         nullptr},
        // rfsg_target_psi has one element per suction group (five).
        {"PUTF 1104 ALL = 25.0 26.0 27.0", false,
         "Input list too short:  3 value(s) for 5 element(s) (one value fills them all; nothing written).", nullptr},
        {"GETTIME abc", false,
         "GETTIME:  \"abc\" is no number of seconds since 1970 (GETTIME  [seconds-since-1970])", nullptr},
        // rfsg_target_psi holds 0.0 to 500.0 psi.
        {"PUTF 1104 1 = 2575", true, nullptr,
         "ERROR(VAL): rfsg_target_psi                  PUTF(1104,1) = 2575.0  (above its maximum 500.0; nothing "
         "written)\n"},
        {"ALARMS 1 1 1 1 1", true, nullptr, "ERROR: Send_alarm_event: alarm type 1 has no status\n"},
        {"ALARM 18 1 0 0 50", true, nullptr,
         "Alarm type 18 (1,0,0) value 50 not reported: no alarm configuration entry for it\n"},
        // A name that leads out of the data folder is refused by the file layer, which says so once.
        {"IMPORT ../../../etc/passwd", false, nullptr, "ERROR: file name refused: ../../../etc/passwd\n"},
        {"TESTFILE ../../../etc/passwd", false, nullptr, "ERROR: file name refused: ../../../etc/passwd\n"},
        {"STRIPCOMMENTS ../../../etc/passwd out.txt", false, nullptr,
         "ERROR: file name refused: ../../../etc/passwd\n"},
        {"IMPORT no_such_file.cmd", false, "Cannot open IMPORT file no_such_file.cmd", nullptr},
        // PVAL takes its range word, and so a pnumfile's name, in upper case.
        {"PVAL ../../../etc/passwd", false, nullptr, "ERROR: file name refused: ../../../ETC/PASSWD\n"},
        {"PVAL 4900 /etc/pval.txt", false, nullptr, "ERROR: file name refused: /etc/pval.txt\n"},
        {"PMEM /etc/pmem.txt", false, nullptr, "ERROR: file name refused: /etc/pmem.txt\n"},
        // The global-command record's hook refuses a command it does not know: the refusal's
        // trace line carries the hook's reason.
        {"PUTA 5297 = 99 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", true, nullptr,
         "ERROR(VAL): dbsy_global_command              PUTA(5297) = 99 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
         "0 0 0 0 0 0 0 0( 99 0 0 0 0 0 0 0 )  (global command 99 is not known; nothing written)\n"},
    };
    for (const auto& r : rows) {
        boxes.clear();
        log_lines.clear();
        EXPECT_EQ(Run(r.line), r.done) << r.line;
        if (r.box) {
            ASSERT_EQ(boxes.size(), 1u) << r.line;
            EXPECT_EQ(boxes[0], r.box);
        } else {
            EXPECT_TRUE(boxes.empty()) << r.line;
            ASSERT_EQ(log_lines.size(), 1u) << r.line;
            EXPECT_EQ(log_lines[0], r.log);
        }
    }
    // Nothing of the refused writes was kept.
    EXPECT_EQ(Store_name(), "Corner Store");
    log_lines.clear();
    ASSERT_TRUE(Run("GETF 1104 1"));
    ASSERT_EQ(log_lines.size(), 1u);
    EXPECT_NE(log_lines[0].find("= 30.0"), std::string::npos) << log_lines[0];
}

}  // namespace

}  // namespace console_answers_test_file
