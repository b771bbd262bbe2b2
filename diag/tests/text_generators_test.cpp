// DBTXT and PHRTXT over a small source tree built beside the data folder: the exact text of a
// few entries (call prefixes, pending lines, sections, aliases, comments, screen fields, the
// no-reference lines, phrase widths, tags and flags), the files written and kept, and the
// failures that leave the output alone.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Database/pdef.h"
#include "Mmi/moi.h"
#include "text/phrases.h"
#include "diag/tests/console_fixture.h"
#include "flash/tests/failing_writes.h"
#include "diag/text_generators.h"
#include "flash/file_layer.h"
#include "platform/tests/text_file.h"
#include "ids/field_phrases.h"
#include "kernel/tests/temp_folder.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace text_generators_test_file {

using engine_test::log_lines;

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) { return test_files::Read_text(p.string()); }

// Splits an output into its entries (separated by one empty line), each a list of lines.
std::vector<std::vector<std::string>> Entries(const std::string& text)
{
    // Starts with one entry already open, so an empty text still gives one entry without lines. An
    // empty line opens the next entry; a file that ended in an empty line would therefore count
    // one entry too many.
    std::vector<std::vector<std::string>> out(1);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) out.emplace_back();
        else out.back().push_back(line);
    }
    return out;
}

// Pads on the right only, and a text longer than n comes back uncut. The comparison comes first
// because n - s.size() is unsigned and would wrap to a huge count.
std::string Pad(const std::string& s, size_t n) { return s + std::string(n > s.size() ? n - s.size() : 0, ' '); }

// The first 24 columns of a DBTXT source record.
std::string Head(int pnum, const std::string& file, int line, const char* marks)
{
    char text[64];
    // The widths add up to 4 + 1 + 10 + 1 + 5 = 21 columns, and the three characters of marks make
    // 24. A file name is padded or cut to 10 characters.
    std::snprintf(text, sizeof text, "%04d %-10.10s %05d%s", pnum, file.c_str(), line, marks);
    return text;
}

// A call whose arguments are eleven parameter numbers, one a line.
std::string Eleven_pending()
{
    // The call opened on the first line closes only after the eleventh number, so all eleven
    // references are still waiting for its end, one more than the ten that may be pending.
    std::string text = "void f(void) { g(\n";
    for (int k = 0; k < 11; ++k) text += std::to_string(pdef[k].pnum) + ",\n";
    return text + "0); }\n";
}

// Gives each test its own source tree and makes 38 in it the working directory, since the
// generators name their files relative to it, as in ..\Database\db.txt. Tests write sources, run a
// generator and read back one entry of the output.
class TextGen : public console_test::Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        // Tests change phrases in place: start from, and leave behind, the compiled table (the
        // object names are built first, since building them builds the phrase table too).
        Build_moi_names();
        Build_phrase_table();
        // An ESC left in session_key would abort the first run.
        session_key = 0;
        root_ = Test_temp_folder("text_generators_test_");
        // Files left by an earlier run would be scanned as sources or taken for output, so the
        // tree starts empty.
        fs::remove_all(root_);
        for (const char* d : {"38", "Database", "Mmi", "src"}) fs::create_directories(root_ / d);
        old_cwd_ = fs::current_path();
        fs::current_path(root_ / "38");
    }
    void TearDown() override
    {
        Build_phrase_table();
        // The working directory is moved out of the tree before the tree is removed, as Windows
        // does not delete a folder that is a process's current directory.
        fs::current_path(old_cwd_);
        fs::remove_all(root_);
        session_key = 0;
        Build_phrase_table();
        Console::TearDown();
    }
    void Write(const std::string& name, const std::string& text)
    {
        // Binary mode keeps "\n" as one byte on Windows too. The stream is a temporary, so the
        // file is flushed and closed at the end of this statement, before a generator reads it.
        // The folder must exist already.
        std::ofstream(root_ / name, std::ios::binary) << text;
    }
    // Compares whole lines, newline included. Lines of earlier runs count as well, so a test with
    // several runs clears log_lines between them.
    bool Logged(const std::string& line) const
    {
        for (const std::string& l : log_lines)
            if (l == line) return true;
        return false;
    }
    // The entry of PNUM pnum in db.txt.
    std::vector<std::string> Db_entry(int pnum)
    {
        const auto all = Entries(Slurp(root_ / "Database" / "db.txt"));
        // Entries stand in the order of the parameter table, so the table index is also the
        // entry's index. An index outside the file gives an empty entry, which fails the
        // comparison instead of reading past the end.
        const size_t i = size_t(Db_pidx(pnum));
        return i < all.size() ? all[i] : std::vector<std::string>{};
    }
    // The entry of a phrase or list id in phr.txt.
    std::vector<std::string> Phr_entry(int id)
    {
        const auto all = Entries(Slurp(root_ / "Mmi" / "phr.txt"));
        // Phrase ids count from 1, so id 1 is entry 0 and LAST_PHRASE_ID is entry LAST_PHRASE_ID -
        // 1. The lists follow directly: FIRST_LIS is entry LAST_PHRASE_ID.
        const size_t i = size_t(id <= LAST_PHRASE_ID ? id - 1 : LAST_PHRASE_ID + (id - FIRST_LIS));
        return i < all.size() ? all[i] : std::vector<std::string>{};
    }
    // A source record of db.txt as it is laid out, trailing blanks removed.
    static std::string Db_rec(const std::string& head, const std::string& context, const std::string& cand,
                              const std::string& text)
    {
        // After the 24 columns of the head come 27 for the context, a blank, 28 for the candidate
        // and a blank, so the source text starts at offset 81.
        std::string r = head + Pad(context, 27) + " " + Pad(cand, 28) + " " + text;
        while (!r.empty() && r.back() == ' ') r.pop_back();
        return r;
    }
    fs::path root_, old_cwd_;
};

// ---- DBTXT ----

TEST_F(TextGen, DbtxtCallsPrefixesArithmeticAndPendingLines)
{
    Write("src/calls.c",
          "void f(void)\n"
          "{\n"
          "    x = 4554 + 1;\n"
          "    g(4554);\n"
          "    call_it(a,\n"
          "        4554,\n"
          "        b);\n"
          "}\n");
    ASSERT_TRUE(Console_run_line("DBTXT"));
    EXPECT_TRUE(Logged("DBTXT is running.. (press ESC to abort)\n"));
    EXPECT_TRUE(Logged("DBTXT completed successfully (created ..\\Database\\db.txt)\n"));
    // The work file is gone after a successful run; the failing runs tested further down leave it
    // behind.
    EXPECT_FALSE(fs::exists(root_ / "Database" / "db~.txt"));
    const std::vector<std::string> want = {
        Db_rec(Head(4554, "CALLS.C", 4, "   "), "f", "4554", "g(4554);"),
        Db_rec(Head(4554, "CALLS.C", 6, "   "), "f", "4554", "call_it(.. 4554, b);"),
    };
    EXPECT_EQ(Db_entry(4554), want);
}

// A line of 198 characters whose candidate ends at offset 151: the window is the line's last
// 159 characters, its first three shown as ".. ", and the tail carries the last three.
TEST_F(TextGen, DbtxtLongLineShowsItsEndWhenTheCandidateEndsLate)
{
    const std::string line = "int " + std::string(140, 'a') + " = 4554; int " + std::string(40, 'b') + ";";
    ASSERT_EQ(line.size(), 198u);
    ASSERT_EQ(line.find("4554;") + 4, 151u);
    Write("src/wide.c", line + "\n");
    ASSERT_TRUE(Dbtxt_generate());
    // The window starts at offset 198 - 159 = 39. The a's end at offset 144, so 105 of them fall
    // inside it; ".. " takes the place of three, which leaves 102.
    const std::vector<std::string> want = {
        Db_rec(Head(4554, "WIDE.C", 1, "   "), "(global)", "4554",
               ".. " + std::string(102, 'a') + " = 4554; int " + std::string(40, 'b') + ";"),
    };
    EXPECT_EQ(Db_entry(4554), want);
}

TEST_F(TextGen, DbtxtNamesAliasesCommentsAndSections)
{
    // The name is read from the parameter table, so the test holds whatever 1002 is called there.
    const std::string name = Pdef_name(Db_pidx(1002));
    std::string upper = name;
    // The cast is needed because toupper is undefined for negative char values.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    std::string lower_pn = "PN_" + name;
    Write("src/names.h",
          "int table[] = { PN_" + upper + ", " + lower_pn + " };\n"
          "#ifdef WINDOWS_QRC38\n"
          "#if X\n"
          "int a = da_" + name + "; /* " + name + " */ int b = " + name + ";\n"
          "#endif\n"
          "#else\n"
          "int c = " + upper + " + BUFSTATS;\n"
          "#endif\n"
          "int d = ab_c;\n");
    ASSERT_TRUE(Dbtxt_generate());
    const std::vector<std::string> want = {
        Db_rec(Head(1002, "NAMES.H", 1, "   "), "table", "PN_" + upper,
               "int table[] = { PN_" + upper + ", " + lower_pn + " };"),
        Db_rec(Head(1002, "NAMES.H", 4, " W "), "(global)", "da_" + name,
               "int a = da_" + name + "; /* " + name + " */ int b = " + name + ";"),
        Db_rec(Head(1002, "NAMES.H", 4, " W/"), "(global)", name,
               "int a = da_" + name + "; /* " + name + " */ int b = " + name + ";"),
        Db_rec(Head(1002, "NAMES.H", 7, " A "), "(global)", upper, "int c = " + upper + " + BUFSTATS;"),
    };
    EXPECT_EQ(Db_entry(1002), want);
    ASSERT_EQ(Db_entry(4854).size(), 1u);
    EXPECT_EQ(Db_entry(4854)[0].substr(0, 24), Head(4854, "NAMES.H", 7, " A "));
    EXPECT_EQ(Db_entry(4855)[0].substr(0, 21), "4855 (NO FILE)  00000");
}

TEST_F(TextGen, DbtxtNoReferenceLineAndEntriesInTableOrder)
{
    // The folders made by SetUp hold no sources yet, so 1002 has nothing to refer to it and gets
    // the (NO FILE) line.
    ASSERT_TRUE(Dbtxt_generate());
    const auto all = Entries(Slurp(root_ / "Database" / "db.txt"));
    // One entry for each parameter, referenced or not; Db_entry relies on this to find an entry by
    // its index.
    ASSERT_EQ(all.size(), size_t(PARAM_COUNT));
    const std::vector<std::string> want = {"1002 (NO FILE)  00000   " + Pad("(no references)", 27) + " " +
                                           Pdef_name(Db_pidx(1002))};
    EXPECT_EQ(Db_entry(1002), want);
}

TEST_F(TextGen, DbtxtReadsScreenFilesOnlyInTheMmiDirectory)
{
    fs::create_directories(root_ / "Mmi");
    const std::string field =
        "v00-0001.003 r=07 c=02 w=20 j=L g=N t=NU -E +N p=4554 b=4601 o=0000 d=255,255,255,004  FPH_X  GEF_Y";
    Write("Mmi/01-0001.scr", field + "\n");
    // The same field under the same file name, but outside Mmi: were it read too, each entry below
    // would hold two records.
    Write("src/01-0001.scr", field + "\n");
    ASSERT_TRUE(Dbtxt_generate());
    // The record drops the = of r, c and w and leaves out the d= colours. The field names two
    // parameters, p=4554 and b=4601, so the same text appears under both.
    const std::string tail = "r07   c02 w20 j=L g=N t=NU -E +N  p=4554 b=4601 o=0000         FPH_X  GEF_Y";
    EXPECT_EQ(Db_entry(4554), std::vector<std::string>{"4554 v00-0001.003 " + tail});
    EXPECT_EQ(Db_entry(4601), std::vector<std::string>{"4601 v00-0001.003 " + tail});
}

TEST_F(TextGen, DbtxtFailuresLeaveTheOutputAlone)
{
    Write("Database/db.txt", "earlier output\n");
    Write("src/a.c", "int x;\n");
    // The name has 16 characters, four over the limit for a directory.
    fs::create_directories(root_ / "a_directory_name");
    EXPECT_FALSE(Console_run_line("DBTXT"));
    EXPECT_TRUE(Logged("ERROR: Source Directory name (a_directory_name) exceeds 12 characters\n"));
    EXPECT_EQ(Slurp(root_ / "Database" / "db.txt"), "earlier output\n");
    EXPECT_TRUE(fs::exists(root_ / "Database" / "db~.txt"));
    EXPECT_FALSE(fs::exists(root_ / "Database" / "db.txt.new"));
    // Left in place, this folder would stop the runs below with the same error before they reach
    // their own.
    fs::remove_all(root_ / "a_directory_name");

    log_lines.clear();
    session_key = SESSION_KEY_ESCAPE;
    EXPECT_FALSE(Dbtxt_generate());
    EXPECT_TRUE(Logged("Aborted DBTXT (user hit ESC)\n"));
    EXPECT_EQ(Slurp(root_ / "Database" / "db.txt"), "earlier output\n");
    // An ESC still set here would abort the runs that follow, and their messages would not appear.
    session_key = 0;

    struct failure {
        std::string source;
        const char* message;
    } const cases[] = {
        {"void f(void) { g(((((((((((1))))))))))); }\n", "ERROR: Exceeded limit of 10 Levels of Parentheses\n"},
        {Eleven_pending(), "ERROR: Exceeded limit of 10 Pending Out Lines\n"},
    };
    for (const failure& f : cases) {
        log_lines.clear();
        Write("src/a.c", f.source);
        EXPECT_FALSE(Dbtxt_generate()) << f.message;
        EXPECT_TRUE(Logged(f.message)) << f.message;
    }

    log_lines.clear();
    Write("src/a.c", "int x;\n");
    // The directory name has exactly 12 characters and passes the directory check. The path then
    // fails by one: 3 for "..\", 12, 1 for the separator and 15 for the file name make 31.
    fs::create_directories(root_ / "longdir12345");
    Write("longdir12345/long_name_123.c", "int y;\n");
    EXPECT_FALSE(Dbtxt_generate());
    EXPECT_TRUE(Logged("ERROR: Source FilePath (..\\LONGDIR12345\\LONG_NAME_123.C) exceeds 30 characters\n"));
    fs::remove_all(root_ / "longdir12345");

    log_lines.clear();
    // Without its folder the work file cannot be created, so the run ends at its first step.
    fs::remove_all(root_ / "Database");
    EXPECT_FALSE(Dbtxt_generate());
    EXPECT_TRUE(Logged("ERROR: Could not create file ..\\Database\\db~.txt\n"));
}

TEST_F(TextGen, DbtxtTwentyParametersOnALineAreTheLimit)
{
    std::string line = "int a[] = {";
    // Takes the first 21 numbers of the parameter table, one more than a line may hold.
    for (int k = 0; k < 21; ++k) line += " " + std::to_string(pdef[k].pnum) + ",";
    Write("src/a.c", line + " };\n");
    EXPECT_FALSE(Dbtxt_generate());
    EXPECT_TRUE(Logged("ERROR: Exceeded limit of 20 Parameters Per Line\n"));
}

// ---- PHRTXT ----

TEST_F(TextGen, PhrtxtSourceRecordsListsAndNoReferenceLines)
{
    const mmi_object_id menu = Name_to_moi("FPH_Main_Menu");
    ASSERT_NE(menu, 0);
    Write("src/menu.c",
          "void show(void)\n"
          "{\n"
          "    put(FPH_Main_Menu); // FPH_Main_Menu\n"
          "}\n");
    ASSERT_TRUE(Console_run_line("PHRTXT"));
    EXPECT_TRUE(Logged("PHRTXT is running.. (press ESC to abort)\n"));
    EXPECT_TRUE(Logged("PHRTXT completed successfully (created ..\\Mmi\\phr.txt)\n"));
    EXPECT_FALSE(fs::exists(root_ / "Mmi" / "phr~.txt"));
    const auto entry = Phr_entry(menu);
    ASSERT_EQ(entry.size(), 2u);
    // Name, blanks and quoted text fill 51 columns: 13 + 27 + 11. The widths that follow end at
    // column 72, the flags take eight, and the mark and file name start at column 80. The f= value
    // is copied from the entry itself, so this test does not check it.
    const std::string field = "FPH_Main_Menu" + std::string(27, ' ') + "\"Main Menu\"";
    // l= is the longest translation: "Menu Principal" and "Menú Principal" hold 14 characters.
    EXPECT_EQ(entry[0].substr(0, 72), field + " w=.. l=14 e=09 f=" + entry[0].substr(69, 2) + " ");
    EXPECT_EQ(entry[0].substr(80), " MENU.C     00003 show");
    EXPECT_EQ(entry[1].substr(80), "/MENU.C     00003 show");

    char name[MOI_NAME_SIZE];
    Moi_to_name(name, 1);
    const auto unused = Phr_entry(1);
    ASSERT_EQ(unused.size(), 1u);
    EXPECT_EQ(unused[0].substr(0, std::strlen(name)), name);
    EXPECT_EQ(unused[0].substr(80), " (NO FILE)  00000 (no references)");
    const auto all = Entries(Slurp(root_ / "Mmi" / "phr.txt"));
    EXPECT_EQ(all.size(), size_t(LAST_PHRASE_ID + COUNT_LIS));
}

TEST_F(TextGen, PhrtxtWidthsTagsFallbacksAndFlags)
{
    const mmi_object_id id = Name_to_moi("FPH_Main_Menu");
    // Static, because phrase_table keeps pointing at these arrays until TearDown rebuilds it.
    static const char english[] = "Two\nLonger line\0|5";
    static const char spanish[] = "Muy largo texto\0";
    phrase_table[LANG_ENGLISH][id] = english;
    for (int l = 1; l < PHRASE_LANGUAGES; ++l) phrase_table[l][id] = english;
    // Must follow the loop, which would overwrite it. Despite the array's name this is the German
    // text; the other languages repeat the English one.
    phrase_table[LANG_GERMAN][id] = spanish;
    Write("Mmi/01-0002.scr", "f01-0002.000 r=02 c=00 w=13 j=O g=N  FPH_Main_Menu\n"
                             "v01-0002.001 r=03 c=00 w=20 j=L g=N t=NU p=4554 b=0000 o=0000 d=1  FPH_Main_Menu  GEF_Get_It\n");
    Write("src/a.c", "int x = FPH_Main_Menu;\n");
    ASSERT_TRUE(Phrtxt_generate());
    const auto entry = Phr_entry(id);
    ASSERT_EQ(entry.size(), 3u);
    // Of a phrase with several lines the longest is quoted and measured: "Longer line" gives e=11,
    // and "Two" is not shown.
    const std::string field = "FPH_Main_Menu" + std::string(25, ' ') + "\"Longer line\"";
    // Screen records come before source records. The German text has 15 characters: G is set at
    // w=11 and clear at w=20, where the text fits. The source record, which has no width, carries
    // G too.
    EXPECT_EQ(entry[0], field + " w=11 l=16 e=11 f=15 ...G.... f01-0002.000 r02");
    EXPECT_EQ(entry[1], field + " w=20 l=16 e=11 f=15 ........ v01-0002.001 r03 " + Pad("Get_It", 35) + " t=NU " +
                            "p=4554 b=0000 o=0000");
    EXPECT_EQ(entry[2], field + " w=.. l=16 e=11 f=15 ...G.... A.C        00001 (global)");
}

TEST_F(TextGen, PhrtxtListAliasesOutsideListsH)
{
    mmi_object_id list = 0;
    char name[MOI_NAME_SIZE];
    for (mmi_object_id id = FIRST_LIS; id < FIRST_LIS + COUNT_LIS && !list; ++id) {
        Moi_to_name(name, id);
        // At least six characters leave two or more after the four that are skipped to build the
        // alias. Once list is set the loop stops before name is overwritten, so name still belongs
        // to the list found.
        if (std::strlen(name) >= 6) list = id;
    }
    ASSERT_NE(list, 0);
    const std::string alias = std::string(name + 4) + "_LISA";
    Write("src/a.c", "int x = " + alias + ";\n");
    // The same reference in lists.h must add nothing, which is why one record is expected below.
    Write("src/lists.h", "int x = " + alias + ";\n");
    ASSERT_TRUE(Phrtxt_generate());
    const auto entry = Phr_entry(list);
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(entry[0].substr(0, alias.size()), alias);
    EXPECT_EQ(entry[0].substr(80), " A.C        00001 (global)");
}

TEST_F(TextGen, PhrtxtNameAndTextFieldCutsWhenNameAndTextFillIt)
{
    const mmi_object_id id = Name_to_moi("FPH_Main_Menu");
    // Phrase texts are followed by their terminator and a tag position.
    static const char english[] = "A text of exactly thirty-six letters\0";
    static_assert(sizeof english - 2 == 36);
    phrase_table[LANG_ENGLISH][id] = english;
    Write("src/a.c", "int x = FPH_Main_Menu;\n");
    ASSERT_TRUE(Phrtxt_generate());
    // The whole text would need 13 + 36 + 2 quotes = 51 columns, the full field, with no blank
    // after the name. It is cut to 33 letters instead: 13 + 1 + 35 + 2 for ".." is 51 again.
    EXPECT_EQ(Phr_entry(id)[0].substr(0, 52), "FPH_Main_Menu \"A text of exactly thirty-six lett\".. ");
}

TEST_F(TextGen, PhrtxtFailuresAndAbort)
{
    Write("Mmi/phr.txt", "earlier\n");
    session_key = SESSION_KEY_ESCAPE;
    EXPECT_FALSE(Phrtxt_generate());
    EXPECT_TRUE(Logged("Aborted PHRTXT (user hit ESC)\n"));
    EXPECT_EQ(Slurp(root_ / "Mmi" / "phr.txt"), "earlier\n");
    EXPECT_TRUE(fs::exists(root_ / "Mmi" / "phr~.txt"));
    session_key = 0;

    log_lines.clear();
    // Makes the first write fail; it is set back to 0 right after the run so that later writes go
    // through.
    File_fail_nth_write(1);
    EXPECT_FALSE(Phrtxt_generate());
    File_fail_nth_write(0);
    EXPECT_TRUE(Logged("ERROR: Could not write file ..\\Mmi\\phr.txt\n"));
    EXPECT_EQ(Slurp(root_ / "Mmi" / "phr.txt"), "earlier\n");

    log_lines.clear();
    fs::remove_all(root_ / "Mmi");
    EXPECT_FALSE(Console_run_line("PHRTXT"));
    EXPECT_TRUE(Logged("ERROR: Could not create file ..\\Mmi\\phr~.txt\n"));
}

// db.txt is replaced whole: at every failing write step (of the work file or the output) the
// earlier db.txt stays and nothing of the run is left beside it.
TEST_F(TextGen, DbtxtKeepsTheEarlierOutputAtEveryFailingStep)
{
    // One reference, so that the run has a source record to write besides the (NO FILE) lines.
    Write("src/calls.c", "void f(void)\n{\n    g(4554);\n}\n");
    Write("Database/db.txt", "earlier\n");
    failing_writes::Expect_old_file_kept_at_every_step(root_ / "Database" / "db.txt",
                                                       [] { return Dbtxt_generate(); });
}

}  // namespace

}  // namespace text_generators_test_file
