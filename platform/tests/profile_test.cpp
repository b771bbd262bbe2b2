// Profile files: names without case, trimmed values, defaults, integer reading, writes that
// keep every other line, refused names, the mode kept across a write, and two processes
// writing the same file at once.
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/tests/text_file.h"

namespace fs = std::filesystem;
using namespace platform;

// The names of this file are its own also where it is compiled in a batch with others.
namespace profile_test_file {

namespace {

// Each test works on a profile file in a temporary directory of its own, so no test sees another's
// files. Put and Text go to the file through the test helpers, while Get reads through the profile
// functions, which lets a test set what is stored apart from what is parsed. The file does not
// exist until Put or a profile write creates it.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so the template has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/win38_profile_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = (dir / "QRA47.INI").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    void Put(const std::string& text) { test_files::Write_text(file, text); }
    std::string Text() const { return test_files::Read_text(file); }
    // def may be null. The buffer holds 64 bytes, so values compared through this helper must stay
    // shorter than that.
    std::string Get(const char* section, const char* key, const char* def = "dflt")
    {
        char out[64];
        Profile_get_string(file.c_str(), section, key, def, out, sizeof out);
        return out;
    }

    fs::path dir;
    std::string file;
};

TEST_F(ProfileTest, SectionsAndKeysMatchWithoutCaseAndValuesAreTrimmed)
{
    // Blanks stand inside the brackets and around the equals sign, and one line ends in CR LF. "
    // 7  \r" must come back as "7", while the backslash ending the path stays and only the blank
    // after it goes.
    Put("; settings\n[Win 38]\n  MonReads =  7  \r\nLanguage=6\n[  qra 47 ]\nSimDbPath = .\\data\\ \n");
    EXPECT_EQ(Get("WIN 38", "monreads"), "7");
    EXPECT_EQ(Get("win 38", "LANGUAGE"), "6");
    EXPECT_EQ(Get("QRA 47", "SimDbPath"), ".\\data\\");
    EXPECT_EQ(Profile_get_int(file.c_str(), "Win 38", "MonReads", 99), 7);
}

TEST_F(ProfileTest, MissingFileSectionOrKeyGivesTheDefault)
{
    // Nothing has been Put yet, so these two reads meet a missing file.
    EXPECT_EQ(Get("Win 38", "MonReads"), "dflt");
    EXPECT_EQ(Profile_get_int(file.c_str(), "Win 38", "WatchOption", -1), -1);
    Put("[Win 38]\nMonReads=1\n; Language=3\n[Other]\nLanguage=4\n");
    EXPECT_EQ(Get("Win 38", "Language"), "dflt");  // a comment is no key; another section's key is not seen
    EXPECT_EQ(Get("Nowhere", "MonReads"), "dflt");
    EXPECT_EQ(Get("Win 38", "Language", nullptr), "");
}

TEST_F(ProfileTest, IntegerReadingStopsAtTheFirstNonDigit)
{
    // Digits are taken up to the first other character, so "0x10" gives 0 and "3.9" gives 3. A
    // value past the signed range wraps to 32 bits: 4294967295 is 2^32 - 1 and reads as -1.
    const struct {
        const char* value;
        int32_t expect;
    } cases[] = {
        {"42", 42}, {"-99", -99}, {"+5", 5}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-", 0},
        {"  7 ", 7}, {"0x10", 0}, {"3.9", 3}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"4294967295", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(Profile_parse_int(c.value), c.expect) << c.value;
    Put("[S]\nK=notanumber\n");
    EXPECT_EQ(Profile_get_int(file.c_str(), "S", "K", 5), 0);  // present but no number: 0, not the default
}

TEST_F(ProfileTest, WriteKeepsEveryOtherLineAndComment)
{
    const std::string before =
        "; top comment\n[Win 38]\nMonReads=1   ; trailing\n\n# other comment\nLanguage=3\n\n[QRA 47]\nSimDbPath=.\\\n";
    Put(before);
    ASSERT_EQ(Profile_write_string(file.c_str(), "win 38", "LANGUAGE", "6"), 0);
    // The match ignores case, but the line keeps the file's spelling "Language" and not the
    // caller's "LANGUAGE".
    EXPECT_EQ(Text(), "; top comment\n[Win 38]\nMonReads=1   ; trailing\n\n# other comment\nLanguage=6\n\n[QRA 47]\nSimDbPath=.\\\n");
    // A new key lands after the section's last key; a new section at the end.
    ASSERT_EQ(Profile_write_int(file.c_str(), "Win 38", "xLCD381", -99), 0);
    ASSERT_EQ(Profile_write_string(file.c_str(), "Save and Load", "LastFile", "A.S38"), 0);
    // The new key goes before the blank line that ends its section, so the gap before the next
    // header survives.
    EXPECT_EQ(Text(),
              "; top comment\n[Win 38]\nMonReads=1   ; trailing\n\n# other comment\nLanguage=6\nxLCD381=-99\n\n"
              "[QRA 47]\nSimDbPath=.\\\n[Save and Load]\nLastFile=A.S38\n");
    EXPECT_EQ(Get("Win 38", "xlcd381"), "-99");
    // Removing a key and a section.
    ASSERT_EQ(Profile_write_string(file.c_str(), "Win 38", "MonReads", nullptr), 0);
    // A null value removes one key; a null key removes the section with its header.
    ASSERT_EQ(Profile_write_string(file.c_str(), "QRA 47", nullptr, nullptr), 0);
    EXPECT_EQ(Text(), "; top comment\n[Win 38]\n\n# other comment\nLanguage=6\nxLCD381=-99\n\n[Save and Load]\nLastFile=A.S38\n");
}

TEST_F(ProfileTest, WriteCreatesFolderFileAndSectionOwnerOnly)
{
    // Neither cfg nor win38 exists yet, so the write has to make both folders.
    const std::string nested = (dir / "cfg" / "win38" / "QRA47.INI").string();
    ASSERT_EQ(Profile_write_int(nested.c_str(), "Win 38", "SessionWin", 1), 0);
    EXPECT_EQ(Profile_get_int(nested.c_str(), "Win 38", "SessionWin", 0), 1);
    struct stat st {};
    ASSERT_EQ(stat(nested.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ProfileTest, WriteKeepsTheModeOfTheFile)
{
    Put("[A]\nk=1\n");
    // 0640 differs from the 0600 a new file gets, so a write that failed to carry the mode over
    // would show.
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(Profile_write_int(file.c_str(), "A", "k", 2), 0);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Text(), "[A]\nk=2\n");
    // No temporary file is left behind.
    int entries = 0;
    // The lock file may stay; the profile itself is the one entry expected.
    for (const auto& e : fs::directory_iterator(dir)) entries += e.path().filename() != "QRA47.INI.lock";
    EXPECT_EQ(entries, 1);
}

TEST_F(ProfileTest, NamesThatWouldBreakTheFileAreRefused)
{
    Put("[A]\nk=1\n");
    // Each row would change how the file parses or has no usable name: the first value, written as
    // it stands, would add a section B.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } bad[] = {
        {"A", "k", "1\n[B]\nx=2"}, {"A", "k\nj", "1"}, {"A", "k=j", "1"}, {"A]", "k", "1"},
        {"", "k", "1"}, {"A", "  ", "1"}, {"A", ";k", "1"}, {"A", "[k", "1"}, {nullptr, "k", "1"},
    };
    for (const auto& b : bad)
        EXPECT_EQ(Profile_write_string(file.c_str(), b.section, b.key, b.value), -1) << (b.key ? b.key : "");
    EXPECT_EQ(Text(), "[A]\nk=1\n");
}

TEST_F(ProfileTest, AnOversizedFileIsNeitherReadNorReplaced)
{
    std::string big = "[A]\nk=1\n" + std::string(PROFILE_FILE_MAX, ';');
    Put(big);
    // The key sits at the very start, so a reader that merely cut the file short would return 1
    // instead of the default 9.
    EXPECT_EQ(Profile_get_int(file.c_str(), "A", "k", 9), 9);
    EXPECT_EQ(Profile_write_int(file.c_str(), "A", "k", 2), -1);
    EXPECT_EQ(fs::file_size(file), big.size());
}

TEST_F(ProfileTest, TwoProcessesWritingLoseNoKey)
{
    constexpr int KEYS = 60;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    const char* who = child == 0 ? "child" : "parent";
    int failures = 0;
    for (int i = 0; i < KEYS; ++i) {
        const std::string key = std::string(who) + std::to_string(i);
        // Failures are counted, not asserted, because the child can report only through its exit
        // code.
        failures += Profile_write_int(file.c_str(), "Win 38", key.c_str(), i) != 0;
    }
    // _exit keeps the child out of TearDown, which would delete the directory the parent still
    // uses, and out of the remaining tests.
    if (child == 0) _exit(failures == 0 ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(failures, 0);
    for (int i = 0; i < KEYS; ++i) {
        // The default -1 equals no written value, so a key lost to the other process's write shows
        // up.
        EXPECT_EQ(Profile_get_int(file.c_str(), "Win 38", ("child" + std::to_string(i)).c_str(), -1), i);
        EXPECT_EQ(Profile_get_int(file.c_str(), "Win 38", ("parent" + std::to_string(i)).c_str(), -1), i);
    }
}

// The temporary file is created exclusively and never through a link: a link planted at its
// name cannot make the write truncate or fill the file it points to.
TEST_F(ProfileTest, ALinkAtTheTemporaryNameIsNeverWrittenThrough)
{
    Put("[A]\nk=1\n");
    const fs::path victim = dir / "victim.txt";
    test_files::Write_text(victim.string(), "keep me");
    // This name must match the one the writer builds from the process id, or the write never meets
    // the link.
    fs::create_symlink(victim, file + ".tmp." + std::to_string(getpid()));
    ASSERT_EQ(Profile_write_int(file.c_str(), "A", "k", 2), 0);
    EXPECT_EQ(Text(), "[A]\nk=2\n");
    EXPECT_EQ(test_files::Read_text(victim.string()), "keep me");
    // exists follows links and the victim is still there, so false means that the link itself is
    // gone.
    EXPECT_FALSE(fs::exists(file + ".tmp." + std::to_string(getpid())));
}

}  // namespace

}  // namespace profile_test_file
