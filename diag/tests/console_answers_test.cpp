// What the console answers, line by line: the value lists, usage texts and answers of the
// parameter, timer and clock commands and of the test alarms, as one table of typed lines and
// the whole output each gives (trace lines, the texts of its boxes, the notes after them). The
// table runs twice: each line typed on its own, and each line as a command of a script that
// goes on with the next command whenever the line succeeds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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
    // Everything the trace got since the last call, in order.
    static std::string Output()
    {
        std::string all;
        for (const std::string& l : log_lines) all += l;
        log_lines.clear();
        return all;
    }
    std::filesystem::path old_cwd, top;
};

// "%-32.32s " of a parameter name, as the access lines begin.
std::string N(const char* name)
{
    std::string s(name);
    s.resize(32, ' ');
    return s + " ";
}

struct answer_row {
    const char* line;  // as typed
    bool done;         // the command succeeds, so a script goes on after it
    std::string out;   // the whole output: trace lines, box texts, notes
};

// The rows run in this order on one fresh database: some rely on what the rows before them
// wrote. rfsg_float_on_bdpt (1137): a word per suction group (5); refr_oil_type (1007): a text of
// 16 bytes per rack (5); hist_sram_atomic (9026): 32 bytes; rfsg_max_kelvin_variance (1106): a
// float in tenths per suction group; syst_acct_codes (4827): an access code per user (7) and
// account (66).
std::vector<answer_row> Rows()
{
    const std::string too_long_values = "Input list too long:  extra value(s) ignored.\n";
    const std::string date_1970 = "Seconds since 1970  : 0\nmm/dd/ccyy hh:mm:sec: 01/01/1970 00:00:00\n"
                                  "Day of Week         : Thu (4)\n";
    return {
        // The last value fills the remaining elements; values beyond them are ignored with a
        // warning after a write that succeeded.
        {"PUTW 1137 ALL = 1 2", true, N("rfsg_float_on_bdpt") + "PUTW(1137,ALL) = 1 2 2 2 2\n"},
        {"PUTW 1137 1 = 9 8 7", true, N("rfsg_float_on_bdpt") + "PUTW(1137,1) = 9\n" + too_long_values},
        {"PUTB 9026 RANGE 1 3 = 1 2", true, N("hist_sram_atomic") + "PUTB(9026,RANGE(1,3)) = 1 2 2\n"},
        {"PUTB 9026 5 = 1 2 3", true, N("hist_sram_atomic") + "PUTB(9026,5) = 1\n" + too_long_values},
        {"PUTA 9026 RANGE 6 9 = 7", true, N("hist_sram_atomic") + "PUTA(9026,RANGE(6,9)) = 7 7 7 7\n"},
        {"GETB 9026 ALL", true, N("hist_sram_atomic") + "GETB(9026,ALL) = 1 2 2 0 1 7 7 7 7 0...\n"},
        // 300 keeps its low 8 bits (44) in a byte; the word element then holds 44.
        {"PUTB 1137 1 = 300", true,
         N("rfsg_float_on_bdpt") + "PUTB(1137,1) = 44\n1 value(s) lost precision due to data-type conversion.\n"},
        // 70000 keeps its low 16 bits (4464), counted once for each element it fills.
        {"PUTW 1137 RANGE 2 3 = 70000", true,
         N("rfsg_float_on_bdpt") +
             "PUTW(1137,RANGE(2,3)) = 4464 4464\n2 value(s) lost precision due to data-type conversion.\n"},
        {"GETW 1137 ALL", true, N("rfsg_float_on_bdpt") + "GETW(1137,ALL) = 44 4464 4464 2 2\n"},
        // Plain indexes beyond the parameter's dimensions are not used; a note says so.
        {"GETW 1137 1 2", true,
         N("rfsg_float_on_bdpt") +
             "GETW(1137,1) = 44\n    (parameter 1137 has 1 dimension: the indexes after index 1 are not used)\n"},
        // Floats take fractions and are traced as the tenths stored; an integer command does not
        // take a decimal.
        {"PUTF 1106 1 = 1/4", true, N("rfsg_max_kelvin_variance") + "PUTF(1106,1) = 0.3\n"},
        {"PUT 9026 1 = 2.5", false, "ERROR: Invalid integer value:  2.5 (nothing written).\n"},
        {"PUTB 9026 1 =5", false, "ERROR: No numeric input(s) specified:  nothing written.\n"},
        {"PUTB 9026 1 = 99999999999", false,
         "ERROR: Number out of range (-2147483648 to 2147483647):  99999999999 (nothing done).\n"},
        // A value that is no number is echoed as typed, but never what was typed for an access code.
        {"PUTW 9026 1 = 43x1", false, "ERROR: Invalid integer value:  43x1 (nothing written).\n"},
        {"PUTW 4826 1 = 43x1", false, "ERROR: Invalid integer value:  **** (nothing written).\n"},
        {"PUTW 4826 1 = 99999999999", false,
         "ERROR: Number out of range (-2147483648 to 2147483647):  **** (nothing done).\n"},
        // Texts: cut to the element (a note quotes what was cut), the last one repeated, surplus
        // ones ignored with a warning, taken right after the "=" as typed, quotes included.
        {"PUTS 1007 1 = abcdefghijklmnopqrst", true,
         N("refr_oil_type") + "PUTS(1007,1) = abcdefghijklmno\\0\n"
                              "    (\"abcdefghijklmnopqrst\" has 20 characters: cut to the element's 15)\n"},
        {"PUTS 1007 2 = ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ", true,
         N("refr_oil_type") + "PUTS(1007,2) = ABCDEFGHIJKLMNO\\0\n"
                              "    (\"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN...\" has 52 characters: cut to the "
                              "element's 15)\n"},
        {"PUTS 1007 RANGE 3 5 = abc\\0def", true, N("refr_oil_type") + "PUTS(1007,RANGE(3,5)) = abc\\0 def\\0 def\\0\n"},
        {"PUTS 1007 1 = ab\\0cd", true,
         N("refr_oil_type") + "PUTS(1007,1) = ab\\0\nInput list too long:  extra string(s) ignored.\n"},
        {"PUTS 1007 2 =xyz", true, N("refr_oil_type") + "PUTS(1007,2) = xyz\\0\n"},
        {"PUTS 1007 2 = \\0", true, N("refr_oil_type") + "PUTS(1007,2) = \\0\n"},
        {"PUTS 1007 2 = \"\"", true, N("refr_oil_type") + "PUTS(1007,2) = \"\"\\0\n"},
        {"PUTS 1007 2 =  two  blanks ", true, N("refr_oil_type") + "PUTS(1007,2) =  two  blanks \\0\n"},
        {"GETS 1007 ALL", true, N("refr_oil_type") + "GETS(1007,ALL) = ab\\0  two  blanks \\0 abc\\0 def\\0 def\\0\n"},
        {"PUTS 1007 1 =", false, "ERROR: No string(s) specified:  nothing written.\n"},
        // An access status other than AOK is the access line with its ERROR prefix, a note with
        // the reason, and the command succeeds.
        {"GETVAL 9999", true, "ERROR(BAD_PNUM): GEIV(9999..)\n"},
        {"GETB 4827 1", true,
         "ERROR(DIM): " + N("syst_acct_codes") +
             "GETB(4827,1,0) = ****\n"
             "    (index 2 (ACCTC) is 0 or missing: syst_acct_codes takes AUTHC 1 to 7, ACCTC 1 to 66)\n"},
        {"PUTF 1106 1 = 1e40", true,
         "ERROR(VAL): " + N("rfsg_max_kelvin_variance") +
             "PUTF(1106,1) = inf\n    (the value lies outside the parameter's limits, or a rule of the equipment refuses it; nothing written)\n"},
        // The point listing ends with the count of points found (none before the first rack)
        // and their indexes.
        {"GETBP SI", true, N("dbsy_anlg_si_bdpt_tag") + "GEBP(SI, \"\") = 0\n"},
        // Three groups on rack 1, then three more on rack 2: a site holds five.
        {"GLPUTB 1010 1 = 3", true, N("refr_num_of_sctn_grps_per_rack") + "PGLB(1010,1) = 3\n"},
        {"GLPUTB 1010 2 = 3", true,
         "ERROR(VAL): " + N("refr_num_of_sctn_grps_per_rack") +
             "PGLB(1010,2) = 3\n    (a site holds at most 5 suction groups and 3 of them are on other racks: rack 2 "
             "may have 2 at most; nothing written)\n"},
        {"GET 9026 1 SI", false, "ERROR: Syntax:  GET  param_num  dimension_info..\n"},
        {"PDESC 99999", true, "99999(0,0,0): \n    (no parameter 99999)\n"},
        {"PDESC 1310 1 1", true,
         "1310(1,1,0): rfct_defr_type SG:1 CT:1\n"
         "    limits 0 to 4, default 0; choices: 0 None, 1 Hot Gas, 2 Time off, 3 Air, 4 Electric\n"},
        {"DIMLIST RK 9", false,
         "ERROR: Syntax:  DIMLIST  dimension_name  new_dimension_index\n         or   DIMLIST  PRINT  "
         "[dimension_name]\n    (RK is 1 to 5)\n"},
        {"DIMLIST RK 2", true, "RK = 2 (the menus now show this element)\n"},
        {"DIMLIST PRINT RK", false, "   RK = 2\n"},
        // The clock commands.
        {"GETSECONDS 1 1 1970 0 0 0", true, date_1970},
        {"GETSECONDS 2 30 2026 25 61 61", true,
         "Seconds since 1970  : 0\nmm/dd/ccyy hh:mm:sec: 02/30/2026 25:61:61\nDay of Week         : *** (0)\n"
         "    (02/30/2026 25:61:61 is no date and time of the calendar (01/01/1970 00:00:00 to 12/31/2099 "
         "23:59:59))\n"},
        {"GETSECONDS 1 1 70 0 0 0", false,
         "ERROR: Syntax:  GETSECONDS  month  day  year(CCYY)  hour  minute  second\n"
         "   (if date/time is not specified, uses current time)\n"},
        {"GETTIME 0", true, date_1970 + "Within fallback hour: NO\n"},
        {"GETTIME 5 6", false,
         "ERROR: Syntax:  GETTIME  [seconds-since-1970]\n   (if seconds not requested, uses current time)\n"},
        {"GETTIME abc", false,
         "ERROR: Syntax:  GETTIME  [seconds-since-1970]\n   (if seconds not requested, uses current time)\n"},
        {"GETTIME 4102444800", true,
         "ERROR:\nSeconds since 1970  : 4102444800\nmm/dd/ccyy hh:mm:sec: 00/00/0000 00:00:00\n"
         "Day of Week         : *** (0)\nWithin fallback hour: NO\n"
         "    (4102444800 seconds since 1970 lie after the end of the calendar (4102444799, 12/31/2099 "
         "23:59:59): no date to show)\n"},
        // Test alarms: a refusal is one line naming its reason, and the command succeeds.
        {"ALARMS 120 0 0 0 1", true,
         "ERROR: System alarm event 120 (0,0,0) value 1 not sent: alarm type 120: its setting almb_oil_flow (7254) "
         "has no element 0,0,0 (BPALLO: the board point is not allocated)\n"},
        {"ALARMS 100 0 0 0 1", true,
         "ERROR: System alarm event 100 (0,0,0) value 1 not sent: alarm type 100 has no status (a configurable "
         "type, reported with a value)\n"},
        {"ALARM 196 1 0 0 1", true,
         "ERROR: Alarm type 196 (1,0,0) value 1 not reported: alarm type 196 is not a configurable type (a system "
         "alarm, sent as an event)\n"},
        {"ALARM52 1 1 1", true,
         "ERROR: ALARM52 fcode address status\n    (fcode 1 is no case controller alarm code (100 to 118): "
         "nothing sent)\n"},
        {"ALARM 18 1 0 0 50", true,
         "Alarm type 18 (1,0,0) value 50 not reported: no alarm configuration entry for it\n"},
    };
}

// Typed one by one: each line gives its whole output and succeeds or fails as the row says.
TEST_F(ConsoleAnswers, EachTypedLineAnswersAsItsRowSays)
{
    for (const answer_row& r : Rows()) {
        Output();
        EXPECT_EQ(Run(r.line), r.done) << r.line;
        EXPECT_EQ(Output(), r.out) << r.line;
    }
}

// In a script the next command runs exactly when the line before it succeeded; the answers are
// the same as typed.
TEST_F(ConsoleAnswers, AScriptGoesOnAfterEveryLineThatSucceeds)
{
    for (const answer_row& r : Rows()) {
        Output();
        EXPECT_EQ(Run(std::string(r.line) + "\nPIDX 1002"), r.done) << r.line;
        EXPECT_EQ(Output(), r.out + (r.done ? "Db_pidx(1002) = 2\n" : "")) << r.line;
    }
}

// HELP's notes say how the PUT commands fill elements; each claim holds for every type letter.
TEST_F(ConsoleAnswers, HelpNotesHoldForEveryTypeLetter)
{
    ASSERT_TRUE(Run("HELP"));
    const std::string help = Output();
    const std::string notes =
        "\nNOTES:\nArrays require an input per byte of the array to be PUT.\n"
        "If there are less input values on the command line than there are elements\n"
        "to be filled, the final input value will be replicated the rest of the way.\n"
        "If there are no input values, nothing will be written (error msg pops up).\n";
    ASSERT_NE(help.find(notes), std::string::npos) << help;

    // "the final input value will be replicated the rest of the way": rfsg_max_kelvin_variance
    // (1106) takes every numeric type letter; three elements, two values.
    const struct {
        const char* line;
        const char* traced;
    } fills[] = {
        {"PUTB 1106 RANGE 1 3 = 1 2", "PUTB(1106,RANGE(1,3)) = 1 2 2\n"},
        {"PUTW 1106 RANGE 1 3 = 3 4", "PUTW(1106,RANGE(1,3)) = 3 4 4\n"},
        {"PUTF 1106 RANGE 1 3 = 5 6", "PUTF(1106,RANGE(1,3)) = 5.0 6.0 6.0\n"},
        {"PUTT 1106 RANGE 1 3 = 7 8", "PUTT(1106,RANGE(1,3)) = 7 8 8\n"},
        {"PUTI 1106 RANGE 1 3 = 9 10", "PUTI(1106,RANGE(1,3)) = 9 10 10\n"},
        {"PUT 1106 RANGE 1 3 = 11 12", "PUTI(1106,RANGE(1,3)) = 11 12 12\n"},
        {"GLPUTW 1106 RANGE 1 3 = 13 14", "PGLW(1106,RANGE(1,3)) = 13 14 14\n"},
    };
    for (const auto& f : fills) {
        Output();
        EXPECT_TRUE(Run(f.line)) << f.line;
        EXPECT_EQ(Output(), N("rfsg_max_kelvin_variance") + f.traced) << f.line;
    }
    // Texts fill the same way.
    Output();
    EXPECT_TRUE(Run("PUTS 1007 RANGE 1 3 = one\\0two"));
    EXPECT_EQ(Output(), N("refr_oil_type") + "PUTS(1007,RANGE(1,3)) = one\\0 two\\0 two\\0\n");
    // "Arrays require an input per byte": a raw write of one 2-byte element takes two inputs,
    // and one input fills both bytes.
    Output();
    EXPECT_TRUE(Run("PUTA 1137 1 = 1 2"));
    EXPECT_EQ(Output(), N("rfsg_float_on_bdpt") + "PUTA(1137,1) = 1 2\n");
    EXPECT_TRUE(Run("PUTA 1137 1 = 3"));
    EXPECT_EQ(Output(), N("rfsg_float_on_bdpt") + "PUTA(1137,1) = 3 3\n");
    // "If there are no input values, nothing will be written (error msg pops up)."
    for (const char* line : {"PUTB 1106 1 =", "PUTF 1106 1 =", "PUTA 1137 1 =", "PUTS 1007 1 ="}) {
        boxes.clear();
        EXPECT_FALSE(Run(line)) << line;
        EXPECT_EQ(boxes.size(), 1u) << line;
    }
    Output();
    EXPECT_TRUE(Run("GETW 1106 RANGE 1 3"));
    EXPECT_EQ(Output(), N("rfsg_max_kelvin_variance") + "GETW(1106,RANGE(1,3)) = 13 14 14\n");
}

// With the database trace on at its failure level, a refused test alarm is still its one line:
// the elements the console looked at to say why are not traced before it.
TEST_F(ConsoleAnswers, ARefusedTestAlarmIsOneLineWithTheTraceOn)
{
    SetMonitorLevel(50);
    Output();
    EXPECT_TRUE(Run("ALARMS 120 0 0 0 1"));
    EXPECT_EQ(Output(),
              "ERROR: System alarm event 120 (0,0,0) value 1 not sent: alarm type 120: its setting almb_oil_flow (7254) "
              "has no element 0,0,0 (BPALLO: the board point is not allocated)\n");
    EXPECT_TRUE(Run("ALARM 20 6 0 0 1"));
    EXPECT_EQ(Output(),
              "ERROR: Alarm type 20 (6,0,0) value 1 not reported: alarm type 20: its setting almr_hi_suction_psi (7143) "
              "has no element 6,0,0 (DIM: an index lies outside the parameter's dimensions)\n");
    // The trace is on again after it.
    EXPECT_TRUE(Run("GETB 1004 6"));
    EXPECT_EQ(Output().rfind("ERROR(DIM): ", 0), 0u);
    SetMonitorLevel(0);
}

// A refusal that concerns files is one line; nothing of the refused writes is kept.
TEST_F(ConsoleAnswers, FileNamesOutsideTheDataFolderAreRefused)
{
    const struct {
        const char* line;
        const char* out;
    } rows[] = {
        {"IMPORT ../../../etc/passwd", "ERROR: file name refused: ../../../etc/passwd\n"},
        {"TESTFILE ../../../etc/passwd", "ERROR: file name refused: ../../../etc/passwd\n"},
        {"STRIPCOMMENTS ../../../etc/passwd out.txt", "ERROR: file name refused: ../../../etc/passwd\n"},
        {"IMPORT no_such_file.cmd", "ERROR: Cannot open IMPORT file no_such_file.cmd\n"},
        // PVAL takes its range word, and so a pnumfile's name, in upper case.
        {"PVAL ../../../etc/passwd", "ERROR: file name refused: ../../../ETC/PASSWD\n"},
        {"PVAL 4900 /etc/pval.txt", "ERROR: file name refused: /etc/pval.txt\n"},
        {"PMEM /etc/pmem.txt", "ERROR: file name refused: /etc/pmem.txt\n"},
    };
    for (const auto& r : rows) {
        Output();
        EXPECT_FALSE(Run(r.line)) << r.line;
        EXPECT_EQ(Output(), r.out) << r.line;
    }
}

// A change hook's refusal: the access line, then the hook's reason as its note.
TEST_F(ConsoleAnswers, AHooksRefusalIsNotedAfterTheAccessLine)
{
    Output();
    EXPECT_TRUE(Run("PUTA 5297 = 99 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"));
    EXPECT_EQ(Output(), "ERROR(VAL): " + N("dbsy_global_command") +
                            "PUTA(5297) = 99 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
                            "0( 99 0 0 0 0 0 0 0 )\n    (global command 99 is not known; nothing written)\n");
}

}  // namespace

}  // namespace console_answers_test_file
