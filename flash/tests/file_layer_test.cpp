// The firmware's file layer: extension by seeking, controller-local file times, whole-file
// reads into the shared buffer with and without UTF-8 conversion, creation modes and the
// logging of refused names. Each test works in a fresh data folder <tmp>/run/38.
#include "flash/file_layer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "kernel/shell.h"
#include "kernel/tests/log_capture.h"

namespace fs = std::filesystem;

namespace {

std::string& captured = test_log::Text();

// Zone -5:00 without daylight-saving time: local = UTC - 18000.
constexpr int64_t ZONE_SECONDS = -18000;

class FileLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        Db_fill_defaults();
        Db_putval(-500, syst_utc_time_zone_offset);
        Db_putval(0, syst_dst_enable);
        test_log::Install();

        old_cwd = fs::current_path();
        char tmpl[] = "/tmp/win38_flash_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        top = tmpl;
        fs::create_directories(top / "run" / "38");
        fs::current_path(top / "run" / "38");
        data = fs::current_path();
        std::strcpy(device_file_dir, ".\\");
    }
    void TearDown() override
    {
        File_fail_nth_write(0);
        Reset_shell_services();
        fs::current_path(old_cwd);
        fs::remove_all(top);
    }

    void Write(const fs::path& p, const std::string& bytes)
    {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path old_cwd;
    fs::path top;
    fs::path data;
};

TEST_F(FileLayer, SeekExtendGrowsTheFileWithZeros)
{
    const int fd = File_create("Grow.bin", platform::FILE_RDWR | platform::FILE_BINARY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(File_seek_extend(fd, 1000, platform::FILE_SEEK_SET), 1000);
    EXPECT_EQ(fs::file_size(data / "Grow.bin"), 1000u);
    EXPECT_EQ(File_write(fd, "end", 3), 3);
    EXPECT_EQ(File_seek_extend(fd, 10, platform::FILE_SEEK_SET), 10) << "no shrinking";
    EXPECT_EQ(File_seek_extend(fd, 5, platform::FILE_SEEK_CUR), 15);
    EXPECT_EQ(File_seek_extend(fd, 21, platform::FILE_SEEK_END), 1024);
    EXPECT_EQ(File_seek_extend(fd, -1, platform::FILE_SEEK_SET), -1);
    EXPECT_EQ(File_close(fd), 0);
    EXPECT_EQ(File_close(fd), -1);

    const std::string bytes = Read(data / "Grow.bin");
    ASSERT_EQ(bytes.size(), 1024u);
    EXPECT_EQ(bytes.substr(0, 1000), std::string(1000, '\0'));
    EXPECT_EQ(bytes.substr(1000, 3), "end");
}

TEST_F(FileLayer, FileTimesAreControllerLocal)
{
    EXPECT_EQ(File_mtime("missing.dat"), 0u);
    uint32_t t = 7;
    int32_t size = 7;
    EXPECT_EQ(File_stat("missing.dat", &t, &size), 0u);
    EXPECT_EQ(t, 0u);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(File_set_time("missing.dat", 1700000000), -1);

    Write(data / "Stamp.txt", "12345");
    const uint32_t local = 1700000000;
    ASSERT_EQ(File_set_time("STAMP.TXT", local), 0);
    platform::Fs_status st{};
    ASSERT_EQ(File_status("stamp.txt", &st), 0);
    EXPECT_EQ(st.mtime, int64_t(local) - ZONE_SECONDS);
    EXPECT_EQ(st.atime, int64_t(local) - ZONE_SECONDS);
    EXPECT_EQ(File_mtime("stamp.txt"), local);

    const uint32_t mode = File_stat("stamp.txt", &t, &size);
    EXPECT_EQ(mode & (platform::FILE_MODE_REG | platform::FILE_MODE_DIR), platform::FILE_MODE_REG);
    EXPECT_EQ(t, local);
    EXPECT_EQ(size, 5);
    EXPECT_TRUE(File_stat(".", nullptr, nullptr) & platform::FILE_MODE_DIR);
    EXPECT_TRUE(captured.empty()) << captured;
}

TEST_F(FileLayer, ReadFileToBufferConvertsMarkedUtf8Only)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool with_raw;
        std::string want;
        int want_raw;
    };
    const std::string bom = "\xEF\xBB\xBF";
    const Case cases[] = {
        {"marked UTF-8", bom + "K\xC3\xA4se\r\n\xE4\xB8\xAD\r\n", true, "K\xE4se\n\x08\x2D\n", 15},
        {"mark alone", bom, true, "", 3},
        {"no mark", "K\xC3\xA4se\r\n", true, "K\xC3\xA4se\r\n", 0},
        {"no raw argument: no conversion", bom + "\xC3\xA4", false, bom + "\xC3\xA4", 0},
        {"two bytes", "\xEF\xBB", true, "\xEF\xBB", 0},
        {"empty", "", true, "", 0},
    };
    for (const Case& c : cases) {
        Write(data / "Dev" / "Desc.EMF", c.bytes);
        std::strcpy(device_file_dir, ".\\dev\\");
        std::memset(read_file_buffer, 'X', 64);
        int raw = -1;
        const int n = Read_file_to_buffer("desc.emf", 0, c.with_raw ? &raw : nullptr);
        ASSERT_EQ(n, int(c.want.size())) << c.what;
        EXPECT_EQ(std::string(read_file_buffer, size_t(n)), c.want) << c.what;
        EXPECT_EQ(read_file_buffer[n], 0) << c.what;
        if (c.with_raw) {
            EXPECT_EQ(raw, c.want_raw) << c.what;
        }
    }
}

TEST_F(FileLayer, ReadFileToBufferSkipsMissingAndCuts)
{
    std::memset(read_file_buffer, 'X', 8);
    EXPECT_EQ(Read_file_to_buffer("missing.lst", 1, nullptr), 0);
    EXPECT_EQ(read_file_buffer[0], 'X') << "skip reads nothing";
    int raw = 5;
    EXPECT_EQ(Read_file_to_buffer("missing.lst", 0, &raw), -1);
    EXPECT_EQ(read_file_buffer[0], 0);
    EXPECT_EQ(raw, 0);

    std::string big(READ_FILE_BUFFER_SIZE + 100, 'a');
    big[READ_FILE_BUFFER_SIZE - 1] = 'z';
    Write(data / "big.txt", big);
    EXPECT_EQ(Read_file_to_buffer("big.txt", 0, nullptr), READ_FILE_BUFFER_SIZE);
    EXPECT_EQ(read_file_buffer[READ_FILE_BUFFER_SIZE - 1], 'z');
    EXPECT_EQ(read_file_buffer[READ_FILE_BUFFER_SIZE], 0);
}

TEST_F(FileLayer, CreationAndOpening)
{
    EXPECT_EQ(File_open("absent.bin", platform::FILE_READ), -1);
    EXPECT_EQ(File_open_existing("absent.bin", platform::FILE_READ), -1);

    const int a = File_open_create("Image.ram", platform::FILE_WRITE | platform::FILE_BINARY);
    ASSERT_GE(a, 0);
    EXPECT_EQ(File_write(a, "abcdef", 6), 6);
    EXPECT_EQ(File_close(a), 0);
    EXPECT_EQ(fs::status(data / "Image.ram").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // Opening with create keeps the contents; File_create empties them.
    const int b = File_open_create("image.RAM", platform::FILE_RDWR);
    char buf[8] = {};
    EXPECT_EQ(File_read(b, buf, 8), 6);
    EXPECT_EQ(File_close(b), 0);
    const int c = File_create("IMAGE.ram", platform::FILE_WRITE);
    EXPECT_EQ(File_close(c), 0);
    EXPECT_EQ(fs::file_size(data / "Image.ram"), 0u);

    const int r = File_open_existing("image.ram", platform::FILE_READ);
    EXPECT_EQ(File_read(r, buf, -1), -1);
    EXPECT_EQ(File_read(r, buf, 8), 0);
    EXPECT_EQ(File_close(r), 0);
}

TEST_F(FileLayer, DeleteRenameAndCurrentDir)
{
    Write(data / "Locked.txt", "x");
    fs::permissions(data / "Locked.txt", fs::perms::owner_read);
    EXPECT_EQ(File_delete("locked.txt"), 0);
    EXPECT_FALSE(fs::exists(data / "Locked.txt"));
    EXPECT_EQ(File_delete("locked.txt"), -1);

    Write(data / "a.tmp", "new");
    EXPECT_EQ(File_rename("A.TMP", "b.dat"), 0);
    EXPECT_EQ(Read(data / "b.dat"), "new");
    EXPECT_EQ(File_rename("a.tmp", "c.dat"), -1);

    char dir[4096];
    EXPECT_EQ(File_current_dir(dir, sizeof dir), dir);
    EXPECT_EQ(fs::path(dir), data);
    char tiny[4];
    EXPECT_EQ(File_current_dir(tiny, sizeof tiny), nullptr);
    EXPECT_TRUE(captured.empty()) << captured;
}

TEST_F(FileLayer, RefusedNamesAreLoggedAndFail)
{
    EXPECT_EQ(File_create("..\\..\\escape.txt", platform::FILE_WRITE), -1);
    EXPECT_EQ(captured, "ERROR: file name refused: ..\\..\\escape.txt\n");
    EXPECT_FALSE(fs::exists(top / "escape.txt"));

    captured.clear();
    std::strcpy(device_file_dir, "C:\\etc\\");
    EXPECT_EQ(Read_file_to_buffer("passwd", 0, nullptr), -1);
    EXPECT_EQ(read_file_buffer[0], 0);
    EXPECT_EQ(captured, "ERROR: file name refused: C:\\etc\\passwd\n");

    // Developer folders beside the data folder stay reachable.
    captured.clear();
    fs::create_directories(top / "run" / "Mmi");
    const int fd = File_create("..\\mmi\\phr.txt", platform::FILE_WRITE);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(File_close(fd), 0);
    EXPECT_TRUE(fs::exists(top / "run" / "Mmi" / "phr.txt"));
    EXPECT_TRUE(captured.empty()) << captured;
}

TEST_F(FileLayer, WriteUtf8ConvertsInPlace)
{
    const int fd = File_create("out.txt", platform::FILE_WRITE);
    ASSERT_GE(fd, 0);
    char text[16] = "a\xC4\x08\x2D";
    EXPECT_EQ(File_write_utf8(fd, text, 4, sizeof text), 6);
    EXPECT_EQ(File_close(fd), 0);
    EXPECT_EQ(Read(data / "out.txt"), "a\xC3\x84\xE4\xB8\xAD");
}

TEST_F(FileLayer, InjectedWriteFailureHoldsFromTheNthWriteOn)
{
    const int fd = File_create("torn.bin", platform::FILE_WRITE);
    ASSERT_GE(fd, 0);
    File_fail_nth_write(2);
    EXPECT_EQ(File_write(fd, "ab", 2), 2);
    EXPECT_EQ(File_write(fd, "cd", 2), -1);
    EXPECT_EQ(File_write(fd, "ef", 2), -1);
    File_fail_nth_write(0);
    EXPECT_EQ(File_write(fd, "gh", 2), 2);
    EXPECT_EQ(File_close(fd), 0);
    EXPECT_EQ(Read(data / "torn.bin"), "abgh");
}

}  // namespace
