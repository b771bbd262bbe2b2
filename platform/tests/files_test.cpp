// Host files: the mapping of Windows names (case, separators, confinement, refusals), file
// calls on handles, creation modes and the directory search. Each test runs in a fresh run
// tree <tmp>/run/38 with the data folder 38 as the current directory.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace platform;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_cwd = fs::current_path();
        char tmpl[] = "/tmp/win38_files_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        top = tmpl;
        fs::create_directories(top / "run" / "38");
        fs::current_path(top / "run" / "38");
        data = fs::current_path().string();
        run = fs::path(data).parent_path().string();
        Fs_clear_roots();
    }
    void TearDown() override
    {
        Fs_clear_roots();
        fs::current_path(old_cwd);
        fs::remove_all(top);
    }

    static void Touch(const fs::path& p, const std::string& text = "")
    {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

    static std::string Mapped(std::string_view name, unsigned options = 0)
    {
        char out[FS_PATH_MAX];
        if (Map_path(name, out, sizeof out, options) != 0) return "<refused " + std::to_string(Fs_last_error()) + ">";
        return out;
    }

    fs::path old_cwd;
    fs::path top;
    std::string data;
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

TEST_F(FilesTest, AnExactSpellingWinsOverOtherCases)
{
    Touch(data + "/a.txt", "lower");
    Touch(data + "/A.TXT", "upper");
    EXPECT_EQ(Mapped("a.txt"), data + "/a.txt");
    EXPECT_EQ(Mapped("A.TXT"), data + "/A.TXT");
    EXPECT_EQ(Mapped("A.txt"), data + "/A.TXT");  // first in name order
}

TEST_F(FilesTest, NamesOutsideTheRunTreeOrMalformedAreRefused)
{
    struct Case {
        std::string name;
        int reason;
    };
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
        EXPECT_EQ(Fs_last_error(), c.reason) << c.name;
        EXPECT_EQ(Fs_open(c.name, FILE_WRITE | FILE_CREATE), -1) << c.name;
    }
    EXPECT_FALSE(fs::exists(top / "escape"));

    char tiny[8];
    EXPECT_EQ(Map_path("win38.ram", tiny, sizeof tiny), -1);
    EXPECT_EQ(Fs_last_error(), FS_TOO_LONG);
}

TEST_F(FilesTest, OutsideNamesNeedTheCallersConsentOrARegisteredFolder)
{
    EXPECT_EQ(Mapped("C:\\tmp", PATH_ANYWHERE), "/tmp");
    EXPECT_EQ(Mapped("d:/tmp/", PATH_ANYWHERE), "/tmp");

    Touch(top / "Elsewhere" / "Db.ram");
    const std::string other = (top / "elsewhere").string();
    EXPECT_EQ(Mapped(other + "\\DB.RAM"), "<refused 1>");
    ASSERT_EQ(Fs_allow_root(other), 0);
    EXPECT_EQ(Mapped(other + "\\DB.RAM"), (top / "Elsewhere" / "Db.ram").string());
    EXPECT_EQ(Mapped(other + "\\..\\x"), "<refused 1>") << "a registered folder is no way up";
}

TEST_F(FilesTest, CreationModes)
{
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
    EXPECT_EQ(Fs_seek(fd, -5, FILE_SEEK_END), 6);
    char buf[16] = {};
    EXPECT_EQ(Fs_read(fd, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(Fs_seek(fd, -1, FILE_SEEK_SET), -1);
    EXPECT_EQ(Fs_seek(fd, 0, 7), -1);
    EXPECT_EQ(Fs_truncate(fd, 100), 0);
    EXPECT_EQ(Fs_size(fd), 100);
    EXPECT_EQ(Fs_close(fd), 0);
    EXPECT_EQ(Fs_close(fd), -1);
    EXPECT_EQ(Fs_last_error(), FS_BAD_HANDLE);
}

TEST_F(FilesTest, HandlesNotOpenedHereAreRefused)
{
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    char c;
    EXPECT_EQ(Fs_write(pipe_fds[1], "x", 1), -1);
    EXPECT_EQ(Fs_read(pipe_fds[0], &c, 1), -1);
    EXPECT_EQ(Fs_close(pipe_fds[0]), -1);
    EXPECT_EQ(Fs_last_error(), FS_BAD_HANDLE);
    EXPECT_EQ(write(pipe_fds[1], "y", 1), 1) << "the pipe must still be open";
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    EXPECT_EQ(Fs_read(-1, &c, 1), -1);
}

TEST_F(FilesTest, OpeningAFolderOrAMissingFileFails)
{
    fs::create_directories(data + "/Folder");
    EXPECT_EQ(Fs_open("folder", FILE_READ), -1);
    EXPECT_EQ(Fs_last_error(), FS_IS_DIR);
    EXPECT_EQ(Fs_open("missing", FILE_READ), -1);
    EXPECT_EQ(Fs_last_error(), FS_NOT_FOUND);
}

TEST_F(FilesTest, TimesRenameRemoveAndPermissions)
{
    Touch(data + "/Old.txt", "x");
    ASSERT_EQ(Fs_set_times("old.TXT", 1000000000, 1200000000), 0);
    Fs_status st{};
    ASSERT_EQ(Fs_stat("OLD.txt", &st), 0);
    EXPECT_EQ(st.mtime, 1200000000);
    EXPECT_EQ(st.atime, 1000000000);

    Touch(data + "/New.txt", "old contents");
    ASSERT_EQ(Fs_rename("old.txt", "new.txt"), 0);
    EXPECT_FALSE(fs::exists(data + "/Old.txt"));
    std::ifstream in(data + "/New.txt");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "x") << "the rename replaced the file of the new name";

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

    auto list = [](std::string_view pattern) {
        std::vector<std::string> names;
        Fs_find_data fd{};
        const int h = Fs_find_first(pattern, &fd);
        if (h < 0) return names;
        do names.push_back(fd.name + std::string((fd.mode & FILE_MODE_DIR) ? "/" : ""));
        while (Fs_find_next(h, &fd) == 0);
        EXPECT_EQ(Fs_find_close(h), 0);
        return names;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(list("*.s38"), (V{"B.s38", "Dir.S38/", "a.S38"}));
    EXPECT_EQ(list(".\\SUB\\*.ram"), (V{"x.RAM"}));
    EXPECT_EQ(list("?.TXT"), (V{"c.txt"}));
    EXPECT_EQ(list("*.*"), (V{"./", "../", "B.s38", "Dir.S38/", "Sub/", "a.S38", "c.txt"}));
    EXPECT_EQ(list("..\\*.*"), (V{"./", "../", "38/"}));
    EXPECT_TRUE(list("*.none").empty());
    EXPECT_TRUE(list("..\\..\\*").empty()) << "no search above the run tree";

    Fs_find_data fd{};
    const int h = Fs_find_first("A.s38", &fd);
    ASSERT_GE(h, 0);
    EXPECT_EQ(fd.size, 5);
    EXPECT_EQ(Fs_find_next(h, &fd), -1);
    EXPECT_EQ(Fs_find_close(h), 0);
    EXPECT_EQ(Fs_find_close(h), -1);
}

}  // namespace
