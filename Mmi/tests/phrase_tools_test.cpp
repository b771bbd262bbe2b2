// The phrase file tools: phrases.new and text-update files written and read back, their
// line layout, refused and failing files, and the reload's choice of file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "text/lcd_charset.h"
#include "Mmi/mmi_task.h"
#include "Mmi/moi.h"
#include "Mmi/phrase_tools.h"
#include "text/phrases.h"
#include "Mmi/phrase_files.h"
#include "diag/console.h"
#include "flash/file_layer.h"
#include "kernel/tests/log_capture.h"
#include "flash/tests/failing_writes.h"
#include "platform/files.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "kernel/tests/temp_folder.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace phrase_tools_test_file {

namespace {

namespace fs = std::filesystem;

// Texts of the message boxes shown since the last clear, in the order shown. Tests assert the size
// before they index it, since a box that never came would otherwise be read past the end.
std::vector<std::string> boxes;

// Keeps the text and answers IDOK at once, so code that shows a box goes on without a user. The
// other two arguments are ignored.
int Capture_box(void*, unsigned, const char* text)
{
    boxes.emplace_back(text);
    return IDOK;
}

// A run tree top/run/38 (the data folder, current directory) with top/run/mmi beside it.
class PhraseTools : public ::testing::Test {
protected:
    // The order matters: the buffer is reset before the table is built, the old directory is read
    // before it is changed, and the folders exist before one of them becomes current. The log
    // capture and the box capture are installed together as shell services; members of s not set
    // here are zero.
    void SetUp() override
    {
        Reset_mo_buffer();
        Build_moi_names();
        Build_phrase_table();
        sram_language = LANG_ENGLISH;
        // ReloadPhrases refuses to work at 1 and goes on at 2.
        mmi_init_counter = 2;
        // WritePhrasesNew and the text-update functions put this path before their file names.
        // With ".\\" they work in the current directory, and the expected messages show names such
        // as .\phrases.new.
        std::snprintf(szDbPath, sizeof szDbPath, ".\\");
        old_cwd_ = fs::current_path();
        top_ = Test_temp_folder("phrase_tools_");
        fs::remove_all(top_);
        fs::create_directories(top_ / "run" / "38");
        fs::create_directories(top_ / "run" / "mmi");
        fs::current_path(top_ / "run" / "38");
        test_log::Install();
        Shell_services s{};
        s.vprint = test_log::Capture;
        s.show_message = Capture_box;
        Install_shell_services(s);
        boxes.clear();
    }
    // The failing write is disarmed first, so that a test which stopped at an ASSERT cannot make a
    // later one fail. The current directory is left before its tree is deleted, as Windows refuses
    // to delete a current directory. The table is rebuilt after the buffer reset because reloaded
    // texts live in that buffer.
    void TearDown() override
    {
        File_fail_nth_write(0);
        Reset_shell_services();
        fs::current_path(old_cwd_);
        fs::remove_all(top_);
        mmi_init_counter = 0;
        std::snprintf(szDbPath, sizeof szDbPath, ".\\");
        Reset_mo_buffer();
        Build_phrase_table();
    }
    static std::string Read(const fs::path& path)
    {
        // Binary mode keeps CR LF pairs visible to the tests. A file that cannot be opened gives
        // an empty string.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const fs::path& path, const std::string& body)
    {
        // Puts the UTF-8 signature in front, without which a phrase file is refused. The temporary
        // stream closes at the end of the statement, so the file is complete when the caller goes
        // on.
        std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << body;
    }
    static std::string Log() { return test_log::Text(); }
    fs::path Data() const { return top_ / "run" / "38"; }
    // Every entry's text, and whether it falls back to English, and the English width tags.
    static std::vector<std::string> Snapshot()
    {
        // Languages run in the outer loop and ids in the inner one, from 1, so entry i is language
        // i / LAST_PHRASE_ID and id i % LAST_PHRASE_ID + 1. The fallback mark tells a translation
        // that merely equals the English text from one that shares its entry.
        std::vector<std::string> all;
        for (int lang = 0; lang < PHRASE_LANGUAGES; ++lang)
            for (int id = 1; id <= LAST_PHRASE_ID; ++id)
                all.push_back(std::string(Get_phrase_lang(uint16_t(id), uint8_t(lang))) +
                              (Phrase_is_fallback(uint16_t(id), uint8_t(lang)) ? "<fallback>" : "") +
                              (lang == 0 ? "|" + std::to_string(Phrase_width_tag(uint16_t(id))) : ""));
        return all;
    }
    // Text_update_filename makes tx12_345.upd from 12345, so this is the name for 2077.
    // LoadTextUpdates and SaveTextUpdates are expected to use it.
    static constexpr const char* UPDATE_NAME = "tx02_077.upd";

    fs::path old_cwd_;
    fs::path top_;
};

// Fills a name up to the 40 columns it takes in a written line: "FPH_CARET" has 9 characters and
// gets 31 blanks. The name must not exceed 40 characters, since the subtraction is unsigned and
// would wrap.
std::string Pad(const std::string& name) { return name + std::string(40 - name.size(), ' '); }

// Makes text the English entry of id, its fallbacks following it.
void Set_english(uint16_t id, const char* text)
{
    // A fallback is an entry that holds the same pointer as English, not an equal text. The old
    // pointer is saved first because the loop replaces the English entry too, and a comparison
    // with the new one would miss the fallbacks. The table keeps the pointer, so text must stay
    // valid while the table is in use.
    const char* old = phrase_table[LANG_ENGLISH][id];
    for (int lang = 0; lang < PHRASE_LANGUAGES; ++lang)
        if (phrase_table[lang][id] == old) phrase_table[lang][id] = text;
}

// ---- Writing and reading back ------------------------------------------------------------

TEST_F(PhraseTools, PhrasesNewReloadsToTheSameTable)
{
    // Texts that exercise the literal: two-byte characters, escapes, split and unsplit line
    // feeds, a width tag, an own translation and a fallback.
    Write(Data() / "setup.upd",
          "Eng FPH_Operation_Successful \"Done \\\"ok\\\" \\\\ end\"   |\n"
          "Spa FPH_Operation_Successful \"Hecho \xC3\xB1\"\n"
          "Chi FPH_Operation_Successful \"\xE6\x93\x8D\xE4\xBD\x9C\"\n"
          "Eng MPH_Operation_Failed \"Line\\tone\\n\"\n... \"line two\"\n"
          "Ger MPH_Operation_Failed \"\"\n");
    // The second argument 0 applies the file as an update; 1, used further down, is a full reload.
    // The empty German literal makes that entry a fallback.
    ASSERT_EQ(Reload_phrases("setup.upd", 0), 0) << Log();
    const std::vector<std::string> before = Snapshot();

    // The reload has logged its own report, which must go before the log is compared exactly.
    test_log::Text().clear();
    const int traced = WritePhrasesNew();
    // 8 languages times 3533 phrases make 28264, so the count is of table entries. It is not the
    // number of lines, as continuations add some and ids below 32 get an English line alone.
    EXPECT_EQ(Log(), "28264 phrase defs written to .\\phrases.new\n");
    // The result is the length of the printed report, 43 here, and not the phrase count. A failure
    // gives -1, so other tests take a result above 0 as success.
    EXPECT_EQ(traced, int(std::strlen("28264 phrase defs written to .\\phrases.new\n")));
    const std::string file = Read(Data() / "phrases.new");
    // A search from position 0 with rfind can match only at the start, so this checks how the file
    // begins.
    EXPECT_EQ(file.rfind("\xEF\xBB\xBF// (this file must begin with 3 UTF-8 indicator bytes: 0xEF 0xBB 0xBF)\r\n"
                         "Eng FPH_CARET",
                         0),
              0u)
        << file.substr(0, 200);
    EXPECT_EQ(file.find("\n\n"), std::string::npos) << "every line end is CR LF";
    EXPECT_NE(file.find("\r\nEng " + Pad("FPH_Operation_Successful") + "\"Done \\\"ok\\\" \\\\ end\"   |\r\n"),
              std::string::npos);

    // Without a fresh table, an entry that the full reload failed to set would still hold its
    // earlier text and the comparison would pass.
    Reset_mo_buffer();
    Build_phrase_table();
    test_log::Text().clear();
    ASSERT_EQ(Reload_phrases("phrases.new", 1), 0) << Log();
    const std::vector<std::string> after = Snapshot();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "language " << i / LAST_PHRASE_ID << ", id " << i % LAST_PHRASE_ID + 1;
}

TEST_F(PhraseTools, PhrasesNewLineLayout)
{
    const uint16_t menu_item = Name_to_moi("MPH_ID_Restore_Restore_the_window_to");
    // An unknown name gives 0, and the texts below would then go to phrase 0.
    ASSERT_NE(menu_item, 0);
    // English texts end with a second NUL: no width tag follows them.
    static char long_text[602];
    // The array is static, so it starts as zeros and outlives the table's pointer to it. Filling
    // 600 of its 602 bytes leaves the terminator and the second NUL.
    std::memset(long_text, 'x', 600);
    Set_english(3284, "A\nB\0");  // MPH_Operation_Failed
    phrase_table[LANG_SPANISH][3284] = "C";
    // Sharing the pointer makes German a fallback whatever it was before, and Portuguese likewise
    // on the next line. This must follow Set_english, or they would keep the former English
    // pointer and be written as translations.
    phrase_table[LANG_GERMAN][3284] = phrase_table[LANG_ENGLISH][3284];
    phrase_table[LANG_PORTUGUESE][3284] = phrase_table[LANG_ENGLISH][3284];
    Set_english(menu_item, "A\nB\0");
    // Gives the phrase a translation of its own, so that the missing Spanish line is due to the id
    // and not to a fallback.
    phrase_table[LANG_SPANISH][1] = "x";  // FPH_CARET: below id 32
    // The opening quote and 495 characters fill the 496 bytes of the first literal; the other 105
    // of the 600 go on the continuation line.
    Set_english(2186, long_text);      // FPH_Operation_Successful
    ASSERT_GT(WritePhrasesNew(), 0);
    const std::string file = Read(Data() / "phrases.new");
    // The dots with their blank are as wide as a language tag with its own, so both literals start
    // after 44 columns.
    const std::string cont = "\r\n... " + std::string(40, ' ');

    struct Case { const char* what; std::string text; bool present; };
    const Case cases[] = {
        {"a message phrase splits after its line feed, each block then ends with an empty line",
         "\r\nEng " + Pad("MPH_Operation_Failed") + "\"A\\n\"" + cont + "\"B\"\r\n"
         "\r\nSpa " + Pad("MPH_Operation_Failed") + "\"C\"\r\n"
         "\r\nPor " + Pad("MPH_Operation_Failed") + "\"\"\r\n",
         true},
        {"a fallback is an empty literal", "\r\nGer " + Pad("MPH_Operation_Failed") + "\"\"\r\n", true},
        {"an ID_ phrase keeps its line feed in one literal",
         "\r\nEng " + Pad("MPH_ID_Restore_Restore_the_window_to") + "\"A\\nB\"\r\n", true},
        {"below id 32 only English is written", "\r\nEng " + Pad("FPH_CARET") + "\"^\"\r\n\r\nEng FPH_LEFTBRACE", true},
        {"below id 32 no translation", "Spa FPH_CARET", false},
        {"a long text is cut at 496 bytes of literal",
         "\r\nEng " + Pad("FPH_Operation_Successful") + "\"" + std::string(495, 'x') + "\"" + cont + "\"" +
             std::string(105, 'x') + "\"\r\n\r\nSpa ",
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file.find(c.text) != std::string::npos, c.present) << c.what;
}

TEST_F(PhraseTools, TextUpdatesSavedAndLoaded)
{
    Write(Data() / UPDATE_NAME, "Spa MPH_Access_accepted \"Acceso concedido \xC3\xA1\"\n");
    LoadTextUpdates();
    // The accented letter is the two bytes C3 A1 in the file and the single byte E1 in the table.
    ASSERT_STREQ(Get_phrase_lang(3263, LANG_SPANISH), "Acceso concedido \xE1") << Log();

    test_log::Text().clear();
    // Unlike WritePhrasesNew, this returns the number of updates saved, or -1 on failure.
    EXPECT_EQ(SaveTextUpdates(), 1);
    EXPECT_EQ(Log(), "1 text update written to .\\tx02_077.upd\n");
    const std::string stars(79, '*');
    const std::string expected =
        "\xEF\xBB\xBF// (this file must begin with 3 UTF-8 indicator bytes: 0xEF 0xBB 0xBF)\r\n"
        "/" + stars + "\r\n\r\nProject:        QR430\r\n\r\nModulename:     tx02_077.upd\r\n\r\n"
        "$Logfile:  $\r\n\r\n$Revision: $\r\n\r\n$Date:     $\r\n\r\n$Author:   $\r\n\r\n"
        "$Workfile: $\r\n\r\n" + stars + "/\r\n"
        "Spa " + Pad("MPH_Access_accepted") + "\"Acceso concedido \xC3\xA1\"";
    // The whole file is compared: line ends stand between entries, and the last entry has none
    // after it.
    EXPECT_EQ(Read(Data() / UPDATE_NAME), expected);

    // A fresh table takes the saved update back.
    Reset_mo_buffer();
    Build_phrase_table();
    ASSERT_STRNE(Get_phrase_lang(3263, LANG_SPANISH), "Acceso concedido \xE1");
    LoadTextUpdates();
    EXPECT_STREQ(Get_phrase_lang(3263, LANG_SPANISH), "Acceso concedido \xE1") << Log();

    // An English change carries its fallbacks, which are saved as empty literals.
    Reset_mo_buffer();
    Build_phrase_table();
    // The Dutch line comes first, so Dutch is already a fallback when the English text changes and
    // has to follow it. A full reload refuses this order, because there a translation needs its
    // English line before it.
    Write(Data() / "eng.upd", "Dut MPH_Operation_Failed \"\"\nEng MPH_Operation_Failed \"Failed\"\n");
    ASSERT_EQ(Reload_phrases("eng.upd", 0), 0);
    ASSERT_TRUE(Phrase_is_fallback(3284, LANG_DUTCH));
    test_log::Text().clear();
    const int count = SaveTextUpdates();
    // English and Dutch make two. Other languages that fall back for this phrase count as well, so
    // the exact number depends on the built table.
    EXPECT_GT(count, 1);
    EXPECT_NE(Log().find(" text updates written to "), std::string::npos);
    EXPECT_NE(Read(Data() / UPDATE_NAME).find("\r\nDut " + Pad("MPH_Operation_Failed") + "\"\""), std::string::npos);
}

// ---- Refusals and failures ---------------------------------------------------------------

TEST_F(PhraseTools, CorruptOrOversizedFilesLeaveThePhrasesAsTheyWere)
{
    // A size of 0 leaves the file as written; another value is the length it is stretched to.
    struct Case { const char* what; std::string body; long long size; const char* error; };
    const Case cases[] = {
        {"an error part-way undoes the lines before it",
         "Eng MPH_Access_accepted \"Changed\"\nSpa MPH_Access_accepted \"Cambiado\"\nEng MPH_Nope x\n", 0,
         "ERROR: nothing of .\\tx02_077.upd was kept; the phrases are as they were\n"},
        {"a continuation that never ends",
         "Eng MPH_Access_accepted \"Changed\"\nEng MPH_Operation_Failed \"x\\n\"\n", 0,
         "ERROR: nothing of .\\tx02_077.upd was kept"},
        {"larger than any phrase file", "Eng MPH_Access_accepted \"Changed\"\n", PHRASE_FILE_MAX + 1,
         "ERROR: .\\tx02_077.upd is too large for a phrase file (16777217 bytes, at most 16777216)\n"
         "*** Reload aborted, with no changes made ***\n"},
    };
    const std::vector<std::string> before = Snapshot();
    for (const Case& c : cases) {
        test_log::Text().clear();
        Write(Data() / UPDATE_NAME, c.body);
        if (c.size) fs::resize_file(Data() / UPDATE_NAME, uintmax_t(c.size));
        // A failure part-way is undone here, whereas Reload_phrases called directly keeps the
        // lines before the error.
        LoadTextUpdates();
        EXPECT_NE(Log().find(c.error), std::string::npos) << c.what << "\n" << Log();
        // Comparing inside EXPECT_TRUE keeps a failure from printing two lists of 28264 strings.
        EXPECT_TRUE(Snapshot() == before) << c.what;
        EXPECT_STREQ(Get_phrase(3263), "Access accepted") << c.what;
    }

    test_log::Text().clear();
    fs::remove(Data() / UPDATE_NAME);
    LoadTextUpdates();
    EXPECT_EQ(Log(), "ERROR: Cannot open text update file .\\tx02_077.upd\n");
}

TEST_F(PhraseTools, ReloadTakesTheLocalFileThenTheMmiFolder)
{
    mmi_init_counter = 1;
    // Neither phrase file exists yet, but the box speaks of the initialization: that check comes
    // before the search for a file.
    ReloadPhrases();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Cannot Reload Phrases until MMI Initialization is completed");

    mmi_init_counter = 2;
    ReloadPhrases();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "ERROR: Could not open phrases.tbl or ..\\mmi\\phrases.tbl");

    // The name is in capitals and is still found as ..\mmi\phrases.tbl.
    Write(top_ / "run" / "mmi" / "PHRASES.TBL", "Eng FPH_CARET \"from mmi\"\n");
    ReloadPhrases();
    EXPECT_STREQ(Get_phrase(1), "from mmi") << Log();
    EXPECT_NE(Log().find("Phrases reloaded.\n"), std::string::npos);

    Write(Data() / "phrases.tbl", "Eng FPH_CARET \"local\"\n");
    ReloadPhrases();
    EXPECT_STREQ(Get_phrase(1), "local");
    EXPECT_EQ(boxes.size(), 2u);

    // A full reload that fails keeps the table that was loaded.
    Write(Data() / "phrases.tbl", "Eng FPH_CARET \"other\"\nEng FPH_BLANK \"\"\n");
    // The first line is valid and the second is not, as an English text may not be empty. That
    // "local" stays shows that the valid line was undone too.
    ReloadPhrases();
    EXPECT_STREQ(Get_phrase(1), "local");
    EXPECT_NE(Log().find("ERROR: nothing of phrases.tbl was kept"), std::string::npos) << Log();
}

TEST_F(PhraseTools, FailedWritesKeepTheOldFile)
{
    Write(Data() / "phrases.new", "old\n");
    Write(Data() / UPDATE_NAME, "old\n");
    // n chooses which write of phrases.new fails, so a failure after some data has gone out is
    // covered as well as one at the start.
    for (int n = 1; n <= 3; ++n) {
        boxes.clear();
        test_log::Text().clear();
        File_fail_nth_write(n);
        EXPECT_EQ(WritePhrasesNew(), -1) << n;
        // The text-update file is written in one piece.
        File_fail_nth_write(1);
        EXPECT_EQ(SaveTextUpdates(), -1) << n;
        File_fail_nth_write(0);
        ASSERT_EQ(boxes.size(), 2u) << n;
        EXPECT_EQ(boxes[0], "Cannot (re)create file .\\phrases.new - maybe it is write-protected");
        EXPECT_EQ(boxes[1], "Cannot (re)create file .\\tx02_077.upd - maybe it is write-protected");
        EXPECT_EQ(Log().find("written to"), std::string::npos) << Log();
        EXPECT_EQ(Read(Data() / "phrases.new"), "\xEF\xBB\xBFold\n");
        EXPECT_EQ(Read(Data() / UPDATE_NAME), "\xEF\xBB\xBFold\n");
        // No partial file may stay behind under the name with "~".
        EXPECT_FALSE(fs::exists(Data() / "phrases.new~"));
    }

    // A database folder that does not exist: the open fails, nothing is written.
    boxes.clear();
    std::snprintf(szDbPath, sizeof szDbPath, ".\\missing\\");
    EXPECT_EQ(WritePhrasesNew(), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Cannot (re)create file .\\missing\\phrases.new - maybe it is write-protected");
    // The console's line says it too, marked as an error.
    EXPECT_NE(Log().find("ERROR: Cannot (re)create file .\\missing\\phrases.new - maybe it is write-protected\n"),
              std::string::npos)
        << Log();
}

TEST_F(PhraseTools, ConsoleCommandWritesPhrasesNewAndFailsWhenItCannot)
{
    EXPECT_TRUE(Console_run_line("REWRITEPHRASESNEW"));
    EXPECT_TRUE(fs::exists(Data() / "phrases.new"));
    EXPECT_NE(Log().find("28264 phrase defs written to .\\phrases.new\n"), std::string::npos);

    std::snprintf(szDbPath, sizeof szDbPath, ".\\missing\\");
    EXPECT_FALSE(Console_run_line("REWRITEPHRASESNEW"));
    // The one box belongs to the failed command; the successful one before it shows none.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(PhraseTools, MergeAndDirectoryTest)
{
    MergePhrasesNew();
    EXPECT_EQ(Log(), "not implemented yet\n");
    Write(Data() / "file.txt", "");
    // Backslash paths are accepted, and "..\\MMI" finds the folder created as mmi. A regular file,
    // an absent name and an empty one give false.
    EXPECT_TRUE(IsDirectory(".\\"));
    EXPECT_TRUE(IsDirectory("..\\MMI"));
    EXPECT_FALSE(IsDirectory("file.txt"));
    EXPECT_FALSE(IsDirectory("absent"));
    EXPECT_FALSE(IsDirectory(""));
}

// "phrases.new" is written whole at every failing step of a failing disk, and like every file
// of the program it is its owner's only.
TEST_F(PhraseTools, PhrasesNewSurvivesEveryFailingStepAndIsOwnerOnly)
{
    Write(Data() / "phrases.new", "old\n");
    // The lambda turns the result into success or failure for the helper, which needs a yes or no
    // for each attempt.
    failing_writes::Expect_old_file_kept_at_every_step(Data() / "phrases.new", [] { return WritePhrasesNew() > 0; });
    // The mask keeps the nine permission bits, so group and others must have none.
    EXPECT_EQ(fs::status(Data() / "phrases.new").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace

}  // namespace phrase_tools_test_file
