// Host files: the mapping of Windows names (case, separators, confinement, refusals), file
// calls on handles, creation modes and the directory search. Each test runs in a fresh run
// tree <tmp>/run/38 with the data folder 38 as the current directory.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/tests/text_file.h"

namespace fs = std::filesystem;
using namespace platform;

// The names of this file are its own also where it is compiled in a batch with others.
namespace files_test_file {

namespace {

// The current directory and the list of registered folders belong to the whole process, not to one
// test object. Each test therefore sets them up anew and puts them back, and two tests must not
// run at once in one process.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept before the change of directory, because TearDown has to leave the tree before it
        // can remove it.
        old_cwd = fs::current_path();
        // mkdtemp writes the final name over the X characters, so the template must be a writable
        // array and not a string literal.
        char tmpl[] = "/tmp/win38_files_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        top = tmpl;
        fs::create_directories(top / "run" / "38");
        fs::current_path(top / "run" / "38");
        // Read back from the system instead of built from top: the current directory comes without
        // symbolic links in it, even where the temporary folder is reached through one.
        data = fs::current_path().string();
        run = fs::path(data).parent_path().string();
        // A folder registered by an earlier test in the same process would otherwise still be
        // allowed here.
        Fs_clear_roots();
    }
    void TearDown() override
    {
        Fs_clear_roots();
        // Step out of the tree first; otherwise the process would be left with a current directory
        // that no longer exists.
        fs::current_path(old_cwd);
        fs::remove_all(top);
    }

    // Makes the missing parent folders too, and cuts an existing file to the new text. The stream
    // is a temporary, so it is flushed and closed when the statement ends and the file is complete
    // on return.
    static void Touch(const fs::path& p, const std::string& text = "")
    {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

    // Folds both outcomes of Map_path into one string, so that a single comparison covers them:
    // the mapped path, or "<refused N>" with the number from Fs_last_error. That number is read
    // straight after the call, before another file call can change it.
    static std::string Mapped(std::string_view name, unsigned options = 0)
    {
        char out[FS_PATH_MAX];
        if (Map_path(name, out, sizeof out, options) != 0) return "<refused " + std::to_string(Fs_last_error()) + ">";
        return out;
    }

    fs::path old_cwd;
    // The folder made by mkdtemp. What a test puts directly in it lies outside the run tree but is
    // still removed by TearDown.
    fs::path top;
    // Absolute path of the current directory, <tmp>/run/38; relative names start here.
    std::string data;
    // Parent of data, where a name beginning with one "..\" lands. It is still inside the run
    // tree.
    std::string run;
};

TEST_F(FilesTest, NamesFindExistingEntriesWhateverTheirCase)
{
    Touch(data + "/WIN38.RAM");
    Touch(data + "/Sub/Deep/f.Txt");
    Touch(run + "/Mmi/phrases.TBL");
    struct Case {
        const char* name;
        std::string want;
    };
    // Each component is matched against the disk in turn. "SUB\New.File" takes the spelling Sub
    // from the existing folder, while New.File has no match and stays as typed. In "Nosuch\SUB\x"
    // the first component is missing already, so SUB is kept although data has a folder Sub.
    const Case cases[] = {
        {"win38.ram", data + "/WIN38.RAM"},
        {".\\sub\\deep\\F.TXT", data + "/Sub/Deep/f.Txt"},
        {"..\\mmi\\Phrases.tbl", run + "/Mmi/phrases.TBL"},
        {"..\\38\\win38.ram", data + "/WIN38.RAM"},
        {"SUB\\New.File", data + "/Sub/New.File"},        // a new name keeps its spelling
        {"Nosuch\\SUB\\x", data + "/Nosuch/SUB/x"},       // nothing exists below a missing folder
        {"sub/../.\\\\Win38.Ram", data + "/WIN38.RAM"},  // both separators, doubled, . and ..
        {"C:win38.ram", data + "/WIN38.RAM"},             // a drive without separator is relative
    };
    for (const Case& c : cases) EXPECT_EQ(Mapped(c.name), c.want) << c.name;
}

// Needs a file system that tells case apart, since a.txt and A.TXT must be two files.
TEST_F(FilesTest, AnExactSpellingWinsOverOtherCases)
{
    Touch(data + "/a.txt", "lower");
    Touch(data + "/A.TXT", "upper");
    EXPECT_EQ(Mapped("a.txt"), data + "/a.txt");
    EXPECT_EQ(Mapped("A.TXT"), data + "/A.TXT");
    // "A.txt" equals neither file exactly and both without case. Capitals sort before small
    // letters in byte order, so A.TXT is the one taken.
    EXPECT_EQ(Mapped("A.txt"), data + "/A.TXT");  // first in name order
}

// Every name must fail twice: in the mapping, with the stated reason, and in an open that would be
// allowed to create the file.
TEST_F(FilesTest, NamesOutsideTheRunTreeOrMalformedAreRefused)
{
    // The name is a std::string because one case holds a NUL in the middle, which a plain C string
    // would cut to "a".
    struct Case {
        std::string name;
        int reason;
    };
    // From run/38 the first ".." reaches run and the second reaches the folder above it, which is
    // already outside, so "..\..\escape" is refused. The second case shows that coming back into
    // run by name on the way does not help. A single component of 256 bytes is one more than Linux
    // file systems commonly allow.
    const std::vector<Case> cases = {
        {"..\\..\\escape", FS_REFUSED},
        {"..\\..\\run\\..\\..\\etc\\passwd", FS_REFUSED},
        {"C:\\etc\\passwd", FS_REFUSED},
        {"\\etc\\passwd", FS_REFUSED},
        {"/etc/passwd", FS_REFUSED},
        {"\\\\server\\share\\f", FS_REFUSED},
        {"", FS_REFUSED},
        {std::string("a\0b", 3), FS_REFUSED},
        {"a*b", FS_REFUSED},
        {"a?b", FS_REFUSED},
        {"a\nb", FS_REFUSED},
        {"ab:c", FS_REFUSED},  // a stream name, not a drive
        {"x\\<y>", FS_REFUSED},
        {std::string(FS_NAME_MAX + 1, 'a'), FS_TOO_LONG},
        {std::string(256, 'a'), FS_TOO_LONG},
    };
    for (const Case& c : cases) {
        char out[FS_PATH_MAX];
        EXPECT_EQ(Map_path(c.name, out, sizeof out), -1) << c.name;
        // The reason is checked before Fs_open runs, as that call reports a reason of its own.
        EXPECT_EQ(Fs_last_error(), c.reason) << c.name;
        EXPECT_EQ(Fs_open(c.name, FILE_WRITE | FILE_CREATE), -1) << c.name;
    }
    // This is where "..\..\escape" would have been created had the open gone through.
    EXPECT_FALSE(fs::exists(top / "escape"));

    // The name itself is valid, but even its 9 characters and the closing NUL do not fit in 8
    // bytes, much less the absolute path. The refusal is due to the caller's buffer alone.
    char tiny[8];
    EXPECT_EQ(Map_path("win38.ram", tiny, sizeof tiny), -1);
    EXPECT_EQ(Fs_last_error(), FS_TOO_LONG);
}

TEST_F(FilesTest, OutsideNamesNeedTheCallersConsentOrARegisteredFolder)
{
    // With PATH_ANYWHERE the drive letter is dropped, whichever it is, and the rest is taken from
    // the host's root. The second name shows that a closing separator goes as well.
    EXPECT_EQ(Mapped("C:\\tmp", PATH_ANYWHERE), "/tmp");
    EXPECT_EQ(Mapped("d:/tmp/", PATH_ANYWHERE), "/tmp");

    Touch(top / "Elsewhere" / "Db.ram");
    // Spelled in small letters although the folder on disk is Elsewhere: registering and
    // forgetting have to find it without regard to case too.
    const std::string other = (top / "elsewhere").string();
    EXPECT_EQ(Mapped(other + "\\DB.RAM"), "<refused 1>");
    ASSERT_EQ(Fs_allow_root(other), 0);
    EXPECT_EQ(Mapped(other + "\\DB.RAM"), (top / "Elsewhere" / "Db.ram").string());
    // The name starts in the registered folder but leads to its parent, so it is judged by where
    // it ends and not by its beginning.
    EXPECT_EQ(Mapped(other + "\\..\\x"), "<refused 1>") << "a registered folder is no way up";

    // A folder forgotten is refused again; one never registered cannot be forgotten.
    ASSERT_EQ(Fs_forget_root(other), 0);
    EXPECT_EQ(Mapped(other + "\\DB.RAM"), "<refused 1>");
    EXPECT_EQ(Fs_forget_root(other), -1);
    EXPECT_EQ(Fs_last_error(), FS_NOT_FOUND);
}

// The file layer holds at most 16 folders: the 17th is refused until one is forgotten.
TEST_F(FilesTest, SixteenRegisteredFoldersAtMost)
{
    // SetUp has emptied the list, so all 16 places are free and each of these calls must succeed.
    for (int i = 0; i < 16; ++i) {
        fs::create_directories(top / ("r" + std::to_string(i)));
        ASSERT_EQ(Fs_allow_root((top / ("r" + std::to_string(i))).string()), 0) << i;
    }
    fs::create_directories(top / "r16");
    EXPECT_EQ(Fs_allow_root((top / "r16").string()), -1);
    // The list is full at this point, so a folder already in it has to be recognised before the
    // limit is applied.
    EXPECT_EQ(Fs_allow_root((top / "r3").string()), 0) << "a folder registered already is no new one";
    // Forgetting r3 once frees its place although it was registered twice: repeated calls are not
    // counted.
    ASSERT_EQ(Fs_forget_root((top / "r3").string()), 0);
    EXPECT_EQ(Fs_allow_root((top / "r16").string()), 0);
}

TEST_F(FilesTest, CreationModes)
{
    // The mask can only be read by setting it, so it is set to a passing value and put back at
    // once. The files below are then created under the mask the test program was started with.
    const mode_t mask = umask(022);
    umask(mask);
    const int a = Fs_open("owner.bin", FILE_WRITE | FILE_CREATE | FILE_OWNER_ONLY);
    const int b = Fs_open("shared.bin", FILE_WRITE | FILE_CREATE);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(Fs_close(a), 0);
    EXPECT_EQ(Fs_close(b), 0);
    Fs_status st{};
    ASSERT_EQ(Fs_stat("OWNER.BIN", &st), 0);
    // The mask still takes bits away from the requested mode. With 022 the two files come out as
    // 0600 and 0644; with 077 the shared file would be 0600 as well.
    EXPECT_EQ(st.mode, FILE_MODE_REG | (0600 & ~mask));
    ASSERT_EQ(Fs_stat("shared.bin", &st), 0);
    EXPECT_EQ(st.mode, FILE_MODE_REG | (0644 & ~mask));
    ASSERT_EQ(Fs_stat(".", &st), 0);
    EXPECT_TRUE(st.mode & FILE_MODE_DIR);
}

TEST_F(FilesTest, HandlesReadWriteSeekAndTruncate)
{
    const int fd = Fs_open("Data.bin", FILE_RDWR | FILE_CREATE | FILE_BINARY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Fs_write(fd, "hello world", 11), 11);
    // The file has 11 bytes, so 5 back from the end is offset 6, the "w" of "world".
    EXPECT_EQ(Fs_seek(fd, -5, FILE_SEEK_END), 6);
    // Filled with zeros so that the 5 bytes read are followed by a NUL and can be compared as a
    // string.
    char buf[16] = {};
    // 16 bytes are asked for and 5 are left: a short count at the end of the file is no error.
    EXPECT_EQ(Fs_read(fd, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "world");
    // A position before the start and an unknown origin both fail.
    EXPECT_EQ(Fs_seek(fd, -1, FILE_SEEK_SET), -1);
    EXPECT_EQ(Fs_seek(fd, 0, 7), -1);
    // Despite its name the call can also lengthen: the file grows from 11 bytes to 100.
    EXPECT_EQ(Fs_truncate(fd, 100), 0);
    EXPECT_EQ(Fs_size(fd), 100);
    EXPECT_EQ(Fs_close(fd), 0);
    // A closed handle must be refused by the file layer itself. The system may hand the same
    // number out again, and a second close would then hit somebody else's file.
    EXPECT_EQ(Fs_close(fd), -1);
    EXPECT_EQ(Fs_last_error(), FS_BAD_HANDLE);
}

// The pipe ends are valid descriptors for the system, so a refusal can only come from the file
// layer knowing which handles it gave out.
TEST_F(FilesTest, HandlesNotOpenedHereAreRefused)
{
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    char c;
    EXPECT_EQ(Fs_write(pipe_fds[1], "x", 1), -1);
    EXPECT_EQ(Fs_read(pipe_fds[0], &c, 1), -1);
    EXPECT_EQ(Fs_close(pipe_fds[0]), -1);
    EXPECT_EQ(Fs_last_error(), FS_BAD_HANDLE);
    // Written with the system call, past the file layer. Had the refused Fs_close closed the read
    // end after all, this write would fail with a broken pipe.
    EXPECT_EQ(write(pipe_fds[1], "y", 1), 1) << "the pipe must still be open";
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    // -1 is what a failed Fs_open returns, so a caller that forgot to check gets an error here
    // too.
    EXPECT_EQ(Fs_read(-1, &c, 1), -1);
}

TEST_F(FilesTest, OpeningAFolderOrAMissingFileFails)
{
    fs::create_directories(data + "/Folder");
    // The system's own open accepts a folder for reading, so this failure has to be produced by
    // the file layer.
    EXPECT_EQ(Fs_open("folder", FILE_READ), -1);
    EXPECT_EQ(Fs_last_error(), FS_IS_DIR);
    EXPECT_EQ(Fs_open("missing", FILE_READ), -1);
    EXPECT_EQ(Fs_last_error(), FS_NOT_FOUND);
}

TEST_F(FilesTest, TimesRenameRemoveAndPermissions)
{
    Touch(data + "/Old.txt", "x");
    // The access time comes first, then the modification time. The two differ so that a mix-up
    // would show in the checks below.
    ASSERT_EQ(Fs_set_times("old.TXT", 1000000000, 1200000000), 0);
    Fs_status st{};
    ASSERT_EQ(Fs_stat("OLD.txt", &st), 0);
    EXPECT_EQ(st.mtime, 1200000000);
    EXPECT_EQ(st.atime, 1000000000);

    // The target exists under another case, so "new.txt" must resolve to New.txt and replace it,
    // not leave a second file beside it.
    Touch(data + "/New.txt", "old contents");
    ASSERT_EQ(Fs_rename("old.txt", "new.txt"), 0);
    EXPECT_FALSE(fs::exists(data + "/Old.txt"));
    // Only the first word is read, which is enough: the old text would give "old" instead of "x".
    std::ifstream in(data + "/New.txt");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "x") << "the rename replaced the file of the new name";

    // Leaves the file without its write bit, so that Fs_make_writable has something to do.
    fs::permissions(data + "/New.txt", fs::perms::owner_read);
    ASSERT_EQ(Fs_make_writable("NEW.TXT"), 0);
    EXPECT_NE(fs::status(data + "/New.txt").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(Fs_remove("new.txt"), 0);
    EXPECT_EQ(Fs_remove("new.txt"), -1);
    EXPECT_EQ(Fs_last_error(), FS_NOT_FOUND);
}

TEST_F(FilesTest, DirectorySearchMatchesWithoutCaseInNameOrder)
{
    Touch(data + "/B.s38");
    Touch(data + "/a.S38", "12345");
    Touch(data + "/c.txt");
    fs::create_directories(data + "/Dir.S38");
    Touch(data + "/Sub/x.RAM");

    // Collects a whole search in the order it is delivered and marks folders with a closing "/".
    // Fs_find_first already fills in the first entry, hence the loop that stores before it asks
    // for the next one.
    auto list = [](std::string_view pattern) {
        std::vector<std::string> names;
        Fs_find_data fd{};
        const int h = Fs_find_first(pattern, &fd);
        // No match means no search was opened, so there is no handle to close.
        if (h < 0) return names;
        do names.push_back(fd.name + std::string((fd.mode & FILE_MODE_DIR) ? "/" : ""));
        while (Fs_find_next(h, &fd) == 0);
        EXPECT_EQ(Fs_find_close(h), 0);
        return names;
    };
    using V = std::vector<std::string>;
    // Matching ignores case but the order does not: names are sorted by their bytes, so "B" and
    // "Dir" come before "a".
    EXPECT_EQ(list("*.s38"), (V{"B.s38", "Dir.S38/", "a.S38"}));
    EXPECT_EQ(list(".\\SUB\\*.ram"), (V{"x.RAM"}));
    EXPECT_EQ(list("?.TXT"), (V{"c.txt"}));
    // As on Windows, "*.*" also takes names without a dot, such as Sub, and lists the two dot
    // entries.
    EXPECT_EQ(list("*.*"), (V{"./", "../", "B.s38", "Dir.S38/", "Sub/", "a.S38", "c.txt"}));
    EXPECT_EQ(list("..\\*.*"), (V{"./", "../", "38/"}));
    EXPECT_TRUE(list("*.none").empty());
    EXPECT_TRUE(list("..\\..\\*").empty()) << "no search above the run tree";

    Fs_find_data fd{};
    // A pattern without wildcards is a search too and finds one entry, whose size is the 5 bytes
    // written above. Running out of entries does not close the search; that takes one
    // Fs_find_close, and a second one fails.
    const int h = Fs_find_first("A.s38", &fd);
    ASSERT_GE(h, 0);
    EXPECT_EQ(fd.size, 5);
    EXPECT_EQ(Fs_find_next(h, &fd), -1);
    EXPECT_EQ(Fs_find_close(h), 0);
    EXPECT_EQ(Fs_find_close(h), -1);
}

// A symbolic link in the data folder or beside it (in the run tree) is never followed out, and
// no call reads, writes, stats or changes the mode of what it points to.
TEST_F(FilesTest, LinksInTheAllowedFoldersAreRefused)
{
    // Beside run, not in it, so the file layer has no business here.
    const fs::path outside = top / "outside";
    fs::create_directories(outside);
    Touch(outside / "secret.txt", "secret");
    // Read-only, so that a Fs_make_writable going through a link would leave a visible trace in
    // the mode.
    fs::permissions(outside / "secret.txt", fs::perms::owner_read);
    fs::create_symlink(outside / "secret.txt", data + "/Link.txt");
    fs::create_symlink(outside / "secret.txt", run + "/Beside.txt");
    fs::create_symlink(outside, data + "/LinkDir");
    fs::create_symlink(outside, run + "/Mmi");
    // Its target does not exist: an open that creates files and follows the link would make
    // none.txt outside.
    fs::create_symlink(outside / "none.txt", data + "/Dangling.txt");

    struct Case {
        const char* name;
        int flags;
    };
    // The links stand as the last component and as a folder on the way, in data and in run. The
    // flags include truncating, appending and creating, which would each leave a mark outside if
    // the link were followed.
    const Case cases[] = {
        {"link.txt", FILE_READ},
        {"LINK.TXT", FILE_RDWR},
        {"link.txt", FILE_WRITE | FILE_CREATE | FILE_TRUNC},
        {"..\\beside.txt", FILE_READ},
        {"..\\beside.txt", FILE_WRITE | FILE_APPEND | FILE_CREATE},
        {"linkdir\\secret.txt", FILE_READ},
        {"linkdir\\new.txt", FILE_WRITE | FILE_CREATE},
        {"..\\mmi\\secret.txt", FILE_READ},
        {"..\\mmi\\new.txt", FILE_WRITE | FILE_CREATE},
        {"dangling.txt", FILE_WRITE | FILE_CREATE},
    };
    // The reason is compared for the open; for the other calls the failure itself is enough. The
    // rename must fail on its source, so taken.txt may not appear.
    for (const Case& c : cases) {
        EXPECT_EQ(Fs_open(c.name, c.flags), -1) << c.name;
        EXPECT_EQ(Fs_last_error(), FS_LINK) << c.name;
        Fs_status st{};
        EXPECT_EQ(Fs_stat(c.name, &st), -1) << c.name;
        EXPECT_EQ(Fs_set_times(c.name, 1, 1), -1) << c.name;
        EXPECT_EQ(Fs_make_writable(c.name), -1) << c.name;
        EXPECT_EQ(Fs_rename(c.name, "taken.txt"), -1) << c.name;
    }
    EXPECT_FALSE(fs::exists(outside / "new.txt"));
    EXPECT_FALSE(fs::exists(outside / "none.txt"));
    EXPECT_FALSE(fs::exists(data + "/taken.txt"));
    EXPECT_EQ(test_files::Read_text((outside / "secret.txt").string()), "secret");
    EXPECT_EQ(fs::status(outside / "secret.txt").permissions() & fs::perms::all, fs::perms::owner_read);
    struct stat target {};
    ASSERT_EQ(stat((outside / "secret.txt").c_str(), &target), 0);
    // 1 is the time passed to Fs_set_times in the loop, so finding it here would mean that a link
    // was followed.
    EXPECT_NE(target.st_mtime, 1);

    // A search leaves the links out; removing a link removes the link only.
    Fs_find_data fd{};
    // The names ending in .txt in the data folder are both links by now, so the search ends as one
    // without a match.
    const int h = Fs_find_first("*.txt", &fd);
    EXPECT_EQ(h, -1);
    // Removal is the one call that accepts a link as the last component, since it acts on the
    // entry and not on the target.
    EXPECT_EQ(Fs_remove("link.txt"), 0);
    EXPECT_FALSE(fs::is_symlink(data + "/Link.txt"));
    EXPECT_TRUE(fs::exists(outside / "secret.txt"));
}

// The link is accepted as part of the registered folder's own name. Below that folder the usual
// rule holds again.
TEST_F(FilesTest, ARegisteredFolderMayBeNamedThroughALink)
{
    const fs::path real = top / "real_db";
    fs::create_directories(real);
    Touch(real / "WIN38.RAM", "image");
    fs::create_symlink(real, top / "db_link");
    ASSERT_EQ(Fs_allow_root((top / "db_link").string()), 0);
    const int fd = Fs_open((top / "db_link" / "win38.ram").string(), FILE_READ);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Fs_close(fd), 0);
    // This link points back into the data folder, which is allowed by itself. It is refused all
    // the same: being a link counts, not where it leads.
    fs::create_symlink(data + "/x", real / "inner");
    EXPECT_EQ(Fs_open((top / "db_link" / "inner").string(), FILE_READ), -1);
    EXPECT_EQ(Fs_last_error(), FS_LINK);
}

// Two names lie in one folder however the folder is spelled: relative or absolute, with either
// separator, through "..", or through a link to it; a missing file still names its folder, a
// missing folder names none.
TEST_F(FilesTest, SameFolderIsTheFolderItselfHoweverItIsNamed)
{
    Touch(fs::path(data) / "ctl" / "win38.lock");
    fs::create_directories(fs::path(data) / "gw");
    // This link lies outside the run tree and is not registered. The comparison below still
    // succeeds, so Fs_same_folder is not bound by the confinement that applies to opening.
    fs::create_symlink(fs::path(data) / "ctl", top / "ctl_link");
    EXPECT_TRUE(Fs_same_folder(".\\ctl\\win38.lock", "ctl/WIN38.LOCK"));
    EXPECT_TRUE(Fs_same_folder(".\\ctl\\win38.lock", data + "/gw/../ctl/not_there"));
    EXPECT_TRUE(Fs_same_folder((top / "ctl_link" / "x").string(), "ctl\\y"));
    EXPECT_FALSE(Fs_same_folder("ctl/win38.lock", "gw/win38.lock"));
    // A name without a folder part lies in the current directory, which is the parent of ctl.
    EXPECT_FALSE(Fs_same_folder("ctl/win38.lock", "win38.lock"));
    // Even two equal names give false when their folder is missing, so a false result does not
    // prove that the folders differ.
    EXPECT_FALSE(Fs_same_folder("missing/win38.lock", "missing/win38.lock"));
}

// ---- Fs_replace ----

bool Fill_text(int fd, void* ctx)
{
    // ctx is the address of a std::string in the calling test, handed through Fs_replace
    // unchanged. It has to stay valid until that call returns.
    const std::string& text = *static_cast<const std::string*>(ctx);
    // A partial write counts as failure, so that an incomplete file is never put in place.
    return Fs_write(fd, text.data(), text.size()) == int64_t(text.size());
}

// Lists everything in the folder, so a temporary file left behind shows up as an extra name. The
// order of a directory_iterator is unspecified, hence the sort.
std::vector<std::string> Names_in(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int steps_left = 0;  // the step that fails (1 the flush, 2 the rename, 3 the folder flush)
// Counts down before it compares. With steps_left = 2 the first call leaves 1 and succeeds, the
// second leaves 0 and fails. The counter must be set again before each Fs_replace that uses it.
bool Step() { return --steps_left != 0; }

TEST_F(FilesTest, ReplaceWritesWholeOwnerOnlyAndLeavesNothingOnFailure)
{
    const mode_t mask = umask(022);
    Touch(data + "/Stored.dat", "old");
    fs::permissions(data + "/Stored.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                               fs::perms::others_read);
    std::string text = "new";
    // Filling goes through Fill_text; the null third member means that no step is made to fail.
    EXPECT_EQ(Fs_replace("stored.dat", 0, {Fill_text, &text, nullptr}), REPLACED);
    EXPECT_EQ(test_files::Read_text(data + "/Stored.dat"), "new");
    // The old file was 0644 and the new one is 0600: without REPLACE_KEEP_MODE the old mode is not
    // carried over.
    EXPECT_EQ(fs::status(data + "/Stored.dat").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names_in(data), std::vector<std::string>{"Stored.dat"});

    // A fill that fails and each later step that fails leave the old file and no temporary.
    text = "newer";
    EXPECT_EQ(Fs_replace("stored.dat", 0, {[](int, void*) { return false; }, nullptr, nullptr}), REPLACE_NOT_FILLED);
    // Steps 1 and 2 come before the new file has taken the name, so the old contents must survive
    // both.
    for (int step = 1; step <= 2; ++step) {
        steps_left = step;
        EXPECT_EQ(Fs_replace("stored.dat", 0, {Fill_text, &text, Step}), REPLACE_NOT_STORED) << step;
    }
    EXPECT_EQ(test_files::Read_text(data + "/Stored.dat"), "new");
    EXPECT_EQ(Names_in(data), std::vector<std::string>{"Stored.dat"});
    // A folder that cannot be flushed: the new file is in place, the caller is told.
    steps_left = 3;
    // Step 3 comes after the rename, so it is too late to go back. The result differs from
    // REPLACED so that a caller can tell that the change might not outlast a crash.
    EXPECT_EQ(Fs_replace("stored.dat", 0, {Fill_text, &text, Step}), REPLACED_UNSYNCED);
    EXPECT_EQ(test_files::Read_text(data + "/Stored.dat"), "newer");

    // Refused names, a missing folder and a folder of the name create nothing.
    fs::create_directories(data + "/Folder");
    for (const char* name : {"..\\..\\escape", "nosuch\\f.dat", "folder", "a*b"})
        EXPECT_EQ(Fs_replace(name, 0, {Fill_text, &text, nullptr}), REPLACE_NOT_CREATED) << name;
    EXPECT_EQ(Names_in(data), (std::vector<std::string>{"Folder", "Stored.dat"}));
    // The checks above are EXPECT and do not leave the function, so a failed one cannot carry the
    // changed mask into later tests.
    umask(mask);
}

TEST_F(FilesTest, ReplaceNeverWritesThroughALink)
{
    const fs::path outside = top / "outside";
    fs::create_directories(outside);
    Touch(outside / "secret.txt", "secret");
    fs::create_symlink(outside / "secret.txt", data + "/Target.txt");
    fs::create_symlink(outside, data + "/Dir");
    // A link planted at the temporary name of this process is removed, not written through.
    fs::create_symlink(outside / "secret.txt", data + "/Plain.txt.tmp." + std::to_string(getpid()));
    std::string text = "mine";
    // The rename puts the new file in the place of the link itself, so the name ends up as a plain
    // file and the old target keeps its text.
    EXPECT_EQ(Fs_replace("target.txt", 0, {Fill_text, &text, nullptr}), REPLACED);
    EXPECT_FALSE(fs::is_symlink(data + "/Target.txt"));
    EXPECT_EQ(test_files::Read_text(data + "/Target.txt"), "mine");
    EXPECT_EQ(Fs_replace("plain.txt", 0, {Fill_text, &text, nullptr}), REPLACED);
    // A link as a folder on the way is different: the new file would land in its target, so the
    // call is refused before anything is created.
    EXPECT_EQ(Fs_replace("dir\\x.txt", 0, {Fill_text, &text, nullptr}), REPLACE_NOT_CREATED);
    EXPECT_EQ(Fs_last_error(), FS_LINK);
    EXPECT_EQ(test_files::Read_text((outside / "secret.txt").string()), "secret");
    EXPECT_EQ(Names_in(outside), std::vector<std::string>{"secret.txt"});
}

TEST_F(FilesTest, ReplaceTakesAHostPathAndMayKeepTheMode)
{
    const fs::path elsewhere = top / "gen";
    fs::create_directories(elsewhere);
    Touch(elsewhere / "out.cpp", "old");
    // 0740 is neither the owner-only mode of a new file nor a usual default, so finding it again
    // below proves that it was copied.
    fs::permissions(elsewhere / "out.cpp", fs::perms::owner_all | fs::perms::group_read);
    std::string text = "generated";
    const std::string path = (elsewhere / "out.cpp").string();
    EXPECT_EQ(Fs_replace(path, 0, {Fill_text, &text, nullptr}), REPLACE_NOT_CREATED) << "outside the run tree";
    // PATH_HOST admits this absolute path without a registered folder, and REPLACE_KEEP_MODE is
    // passed in the same options word.
    EXPECT_EQ(Fs_replace(path, PATH_HOST | REPLACE_KEEP_MODE, {Fill_text, &text, nullptr}), REPLACED);
    EXPECT_EQ(test_files::Read_text(path), "generated");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_all | fs::perms::group_read);
}

}  // namespace

}  // namespace files_test_file
