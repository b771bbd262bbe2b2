// PVAL, PMEM, DBMEM and VARS: the files they write in a scratch data folder, their usage
// errors, and the sums of the memory report.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Database/pdef.h"
#include "network/link_task.h"
#include "diag/dump_commands.h"
#include "diag/tests/console_fixture.h"
#include "kernel/system.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace dump_commands_test_file {

namespace {

namespace fs = std::filesystem;
using console_test::boxes;
using engine_test::log_lines;

// The box text is compared whole, so any change to PVAL's usage wording must be made here as well.
const char* const PVAL_USAGE =
    "Syntax:  PVAL  param_range  [hdr_cols]  [outfile]\n"
    "  param_range:  \"nnnn\" or \"nnnn-nnnn\" or pnumfile\n"
    "  (pnumfile contains parameter numbers, one per row)\n"
    "  hdr_cols:     row 1 cols to show (0-40; default=40)\n"
    "  outfile:      default is \".\\pval.txt\"\n"
    "  (dumped text is appended if outfile already exists)";

// The commands run against an empty "run/38" folder as the current one, on top of the console
// fixture that captures boxes and log lines. Tests read the written files back with Read and cut
// PVAL's output into descriptions with Blocks.
class DumpCommands : public console_test::Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        old_cwd = fs::current_path();
        // The test's own name is part of the folder name, so two tests of this class do not share
        // a folder. Removing it first clears what an aborted run may have left.
        top = fs::temp_directory_path() /
              ("win38_dump_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(top);
        fs::create_directories(top / "run" / "38");
        fs::current_path(top / "run" / "38");
    }
    void TearDown() override
    {
        // The reverse order of SetUp: out of the folder, then delete it, then the base class.
        fs::current_path(old_cwd);
        fs::remove_all(top);
        Console::TearDown();
    }
    static std::string Read(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<std::string> Blocks(const std::string& text)
    {
        // A block ends at an empty line and keeps its own last newline: "a\nb\n\nc\n\n" gives
        // "a\nb\n" and "c\n". Text after the last empty line is dropped, so an unfinished
        // description shows up as a missing block.
        std::vector<std::string> out;
        size_t at = 0;
        for (size_t end = text.find("\n\n", at); end != std::string::npos; end = text.find("\n\n", at)) {
            out.push_back(text.substr(at, end + 1 - at));
            at = end + 2;
        }
        return out;
    }
    static int Defined_between(int lo, int hi)
    {
        int n = 0;
        // Db_pidx is negative for a number without a definition, so this counts the definitions in
        // the range, both ends included.
        for (int p = lo; p <= hi; ++p) n += Db_pidx(p) >= 0;
        return n;
    }
    fs::path old_cwd, top;
};

TEST_F(DumpCommands, PvalAppendsOneDescriptionToTheDefaultFile)
{
    ASSERT_TRUE(Run("pval 4900"));
    EXPECT_EQ(Last_line(), "values for 1 parameter appended to pval.txt\n");
    ASSERT_TRUE(Run("pval 4900"));
    // Two equal blocks prove that the second run appended rather than overwrote.
    const std::vector<std::string> blocks = Blocks(Read("pval.txt"));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], blocks[1]);
    // rfind with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(blocks[0].rfind("Param:", 0), 0u) << blocks[0];
    EXPECT_NE(blocks[0].find("BYTE  4900 (C) "), std::string::npos) << blocks[0];
    EXPECT_NE(blocks[0].find("syst_hierarchical_nav"), std::string::npos) << blocks[0];
}

TEST_F(DumpCommands, PvalRangeCutsTheFirstLineToTheHeaderWidth)
{
    // This run gives no width and serves as the uncut reference for the runs below.
    ASSERT_TRUE(Run("pval 4900-4910 whole.txt"));
    const std::vector<std::string> whole = Blocks(Read("whole.txt"));
    const int n = Defined_between(4900, 4910);
    ASSERT_GT(n, 1);
    ASSERT_EQ(int(whole.size()), n);
    size_t longest = 0;
    for (const std::string& b : whole) longest = std::max(longest, b.find('\n'));
    // Without a first line of at least 40 characters, a width of 39 would cut nothing and the
    // comparison would prove nothing.
    ASSERT_GE(longest, 40u) << "a first line that a width of 39 cuts";
    // Widths below 40 cut the first line to that many characters; 40 (the default) cuts nothing.
    for (const size_t width : {20u, 39u, 40u}) {
        const std::string file = "out" + std::to_string(width) + ".txt";
        ASSERT_TRUE(Run("pval 4900-4910 " + std::to_string(width) + " " + file));
        EXPECT_EQ(Last_line(), "values for " + std::to_string(n) + " parameters appended to " + file + "\n");
        const std::vector<std::string> blocks = Blocks(Read(file));
        ASSERT_EQ(int(blocks.size()), n);
        for (size_t i = 0; i < blocks.size(); ++i) {
            const std::string full_first = whole[i].substr(0, whole[i].find('\n'));
            const std::string first = blocks[i].substr(0, blocks[i].find('\n'));
            // substr stops at the end of a shorter line, so lines already within the width are
            // expected unchanged.
            EXPECT_EQ(first, full_first.substr(0, width)) << width;
            EXPECT_EQ(blocks[i].substr(first.size()), whole[i].substr(full_first.size())) << "the other lines stay whole";
        }
    }
}

TEST_F(DumpCommands, PvalRefusesBadArgumentsWithItsUsage)
{
    // In turn: no argument, a three-digit number, a reversed range, a range starting below 1000, a
    // second number too large for a width, one argument too many, a letter inside a number, and a
    // negative width.
    for (const char* line : {"pval", "pval 999", "pval 4910-4900", "pval 0999-4900", "pval 4900 1234",
                             "pval 4900 out.txt extra", "pval 49x0-4910", "pval 4900 -1 out.txt"}) {
        boxes.clear();
        EXPECT_FALSE(Run(line)) << line;
        ASSERT_EQ(boxes.size(), 1u) << line;
        EXPECT_EQ(boxes[0], PVAL_USAGE) << line;
    }
    // The arguments are checked before the output is opened, so a refused command leaves no file
    // behind.
    EXPECT_FALSE(fs::exists("pval.txt"));
    EXPECT_FALSE(fs::exists("out.txt"));
}

TEST_F(DumpCommands, PvalReadsNumbersFromAPnumFile)
{
    // Comments and blank lines go; a text that is no number reads as 0 and is skipped.
    std::ofstream("nums.txt") << "// the parameters to dump\n\n4900 first\n  4910\nabc\n/* gone */ 1234\n9899\n";
    ASSERT_TRUE(Run("pval nums.txt 40 dump.txt"));
    // 4900 and 4910 always count, and text after a number is ignored. 1234 stands after a closed
    // comment and is still read; it and 9899 count only if they are defined. "abc" adds nothing.
    const int n = 2 + (Db_pidx(1234) >= 0) + (Db_pidx(9899) >= 0);
    EXPECT_EQ(Last_line(), "values for " + std::to_string(n) + " parameters appended to dump.txt\n");
    const std::vector<std::string> blocks = Blocks(Read("dump.txt"));
    ASSERT_EQ(int(blocks.size()), n);
    EXPECT_NE(blocks[0].find("4900"), std::string::npos);
    EXPECT_NE(blocks[1].find("4910"), std::string::npos);

    // A file without numbers is not an error: the command succeeds with a count of zero.
    std::ofstream("empty.txt") << "";
    ASSERT_TRUE(Run("pval empty.txt"));
    EXPECT_EQ(Last_line(), "values for 0 parameters appended to pval.txt\n");
}

TEST_F(DumpCommands, PvalAndPmemReportFilesTheyCannotOpen)
{
    // The box shows the number file's name in upper case, but the output names just as they were
    // typed, backslash included.
    const struct {
        const char* line;
        const char* box;
    } cases[] = {
        {"pval nope.txt", "Cannot open pnumfile: NOPE.TXT"},
        {"pval 4900 nodir\\x.txt", "Cannot open or create outfile: nodir\\x.txt"},
        {"pmem nodir\\p.txt", "Cannot open or create file: nodir\\p.txt"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        EXPECT_FALSE(Run(c.line)) << c.line;
        ASSERT_EQ(boxes.size(), 1u) << c.line;
        EXPECT_EQ(boxes[0], c.box);
    }
}

TEST_F(DumpCommands, PmemWritesOneLinePerDefinition)
{
    // Unlike PVAL, PMEM replaces its file, so this text must be gone from the line count below.
    std::ofstream("pmem.txt") << "old text that is overwritten\n";
    ASSERT_TRUE(Run("pmem"));
    EXPECT_EQ(Last_line(), "param memory info written to pmem.txt\n");
    std::istringstream in(Read("pmem.txt"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(int(lines.size()), PARAM_COUNT);
    EXPECT_EQ(lines[0], " 12400  VL  INT      1000  PARAM  *      *      parm_offset");
    // Lines stand in the order of pdef, so a definition's index is also its line index.
    EXPECT_EQ(lines[Db_pidx(4921)], "     1  C   BYTE     4921  *      *      *      syst_lite_algo_interval");
    ASSERT_TRUE(Run("pmem other.txt"));
    EXPECT_EQ(Read("other.txt"), Read("pmem.txt"));
}

TEST_F(DumpCommands, DbmemSumsAgreeAndListEveryDimension)
{
    ASSERT_TRUE(Run("dbmem"));
    long stat = 0, dyn = 0;
    // The expected sums are worked out here from pdef: bytes are element size times element count,
    // and class "R" goes to the dynamic sum, every other class to the static one. Both sums are
    // long, so the conditional names the variable to add to.
    for (int i = 0; i < PARAM_COUNT; ++i)
        (pdef[i].cls[0] == 'R' ? dyn : stat) += long(pdef[i].esize) * long(Pdef_element_count(i));
    char totals[64];
    // The report has two tables with a total each, told apart only by the blanks after the colon.
    // Both must show the same sums, and each line must appear exactly once.
    std::snprintf(totals, sizeof totals, "TOTAL:    %7ld  %7ld\n", stat, dyn);
    EXPECT_EQ(Lines_with(totals), 1) << totals;
    std::snprintf(totals, sizeof totals, "TOTAL:      %7ld  %7ld\n", stat, dyn);
    EXPECT_EQ(Lines_with(totals), 1) << totals;

    size_t at = 0;
    while (at < log_lines.size() && log_lines[at] != "Memory by dimension:\n") ++at;
    // After the title come two more lines and then one for each dimension from 1 up; entry 0 of
    // the table is not listed. Dimension d is therefore at at + 2 + d, and nothing follows the
    // last one.
    ASSERT_EQ(log_lines.size() - at, 3u + DIM_TABLE_SIZE - 1);
    EXPECT_EQ(log_lines[at + 3].rfind(dim_table[1].name, 0), 0u);
    // A dimension no parameter uses still has its line, with zero counts.
    for (int d = 1; d < DIM_TABLE_SIZE; ++d) {
        bool used = false;
        for (int i = 0; i < PARAM_COUNT && !used; ++i)
            for (int k = 0; k < pdef[i].dim_count; ++k) used |= pdef[i].dim_ids[k] == d;
        if (used) continue;
        const std::string& l = log_lines[at + 2 + size_t(d)];
        // The first 13 characters hold the name, which differs by dimension, so only the four
        // counts are compared.
        EXPECT_EQ(l.substr(13), "      0       0        0       0\n") << l;
        break;
    }
}

TEST_F(DumpCommands, VarsShowsTheUnitAddressing)
{
    // Four different values, so that two swapped variables would be noticed.
    this_uconn = 3;
    this_unit_addr = 12;
    this_38_addr = 7;
    this_38_connport = 2;
    ASSERT_TRUE(Run("vars"));
    const std::vector<std::string> want = {
        "unit_type          = 38\n", "this_uconn         = 3\n", "this_unit_addr     = 12\n",
        "this_38_addr       = 7\n", "this_38_connport   = 2\n"};
    EXPECT_EQ(log_lines, want);
    // These are globals that outlive the fixture, so they go back to zero for later tests.
    this_uconn = 0;
    this_unit_addr = this_38_addr = this_38_connport = 0;
}

}  // namespace

}  // namespace dump_commands_test_file
