// The firmware's file layer: extension by seeking, controller-local file times, whole-file
// reads into the shared buffer with and without UTF-8 conversion, creation modes and the
// logging of refused names and links, and File_replace on a failing disk. Each test works in a fresh data folder <tmp>/run/38.
#include "flash/file_layer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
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
#include "flash/tests/failing_writes.h"
#include "kernel/tests/log_capture.h"
#include "tools/generated_output.h"

namespace fs = std::filesystem;

// The names of this file are its own also where it is compiled in a batch with others.
namespace file_layer_test_file {

namespace {

// Exercises the file layer against a real temporary folder tree, checking each result both through
// the layer's own calls and through std::filesystem, which sees the true names, sizes and modes.
// The fixture makes the tree, moves into it and points the layer's global settings at it; its
// Write and Read helpers go around the layer. Error lines collect in one shared text, so a test
// clears it before expecting the next message. Write failures are injected through a global
// countdown that has to be switched off again before ordinary writes resume.
std::string& captured = test_log::Text();

// Zone -5:00 without daylight-saving time: local = UTC - 18000.
constexpr int64_t ZONE_SECONDS = -18000;

// Holds the folders and global settings a test depends on. Because the working folder, the log and
// device_file_dir are process-wide, SetUp sets them for each test and TearDown leaves the working
// folder as it was found.
class FileLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The defaults go in first, since filling them afterwards could overwrite the zone and
        // daylight-saving values the time test counts on.
        Db_fill_defaults();
        // The offset is written as hours and minutes, not as minutes: -500 is -5:00, which gives
        // the -18000 seconds of ZONE_SECONDS.
        Db_putval(-500, syst_utc_time_zone_offset);
        Db_putval(0, syst_dst_enable);
        test_log::Install();

        // Saved before the assertion that can leave SetUp early, because TearDown still runs then
        // and returns to this folder.
        old_cwd = fs::current_path();
        char tmpl[] = "/tmp/win38_flash_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        top = tmpl;
        // Two levels below top, so that one step up (run) and two steps up (top) both stay inside
        // the temporary tree. The tests need both distances.
        fs::create_directories(top / "run" / "38");
        fs::current_path(top / "run" / "38");
        // Read back after the change of folder, so it has the form the system reports, which is
        // what File_current_dir is compared with.
        data = fs::current_path();
        std::strcpy(device_file_dir, ".\\");
    }
    void TearDown() override
    {
        // Ends an injection that a test left running, so it can't reach the next test.
        File_fail_nth_write(0);
        Reset_shell_services();
        // Leave the tree before deleting it; otherwise the process would be left in a folder that
        // no longer exists.
        fs::current_path(old_cwd);
        fs::remove_all(top);
    }

    // Creates the file with exactly the given letter case and replaces earlier contents. The
    // temporary stream closes at the end of the statement, so the bytes are in the file when this
    // returns.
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
    // Relative to the position 10 set by the line before: 10 + 5 = 15.
    EXPECT_EQ(File_seek_extend(fd, 5, platform::FILE_SEEK_CUR), 15);
    // Relative to the end: 1000 zeros and the 3 bytes of "end" make 1003, and 1003 + 21 = 1024.
    EXPECT_EQ(File_seek_extend(fd, 21, platform::FILE_SEEK_END), 1024);
    EXPECT_EQ(fs::file_size(data / "Grow.bin"), 1024u);
    EXPECT_EQ(File_seek_extend(fd, 1025, platform::FILE_SEEK_SET), 1025) << "one byte past the end";
    EXPECT_EQ(fs::file_size(data / "Grow.bin"), 1025u);
    EXPECT_EQ(File_seek_extend(fd, -1, platform::FILE_SEEK_SET), -1);
    EXPECT_EQ(File_close(fd), 0);
    // A handle that is already closed gives -1. No file may be opened between the two calls, since
    // the system could hand out the same number again.
    EXPECT_EQ(File_close(fd), -1);

    const std::string bytes = Read(data / "Grow.bin");
    ASSERT_EQ(bytes.size(), 1025u);
    EXPECT_EQ(bytes.substr(0, 1000), std::string(1000, '\0'));
    EXPECT_EQ(bytes.substr(1000, 3), "end");
}

TEST_F(FileLayer, FileTimesAreControllerLocal)
{
    EXPECT_EQ(File_mtime("missing.dat"), 0u);
    // Both outputs start at 7, so the zeros expected below prove that File_stat clears them for a
    // missing file.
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
    // Local time is UTC - 18000, so the time on disk must be 18000 later than the one passed in:
    // 1700000000 becomes 1700018000. File_mtime takes the 18000 off again.
    EXPECT_EQ(st.mtime, int64_t(local) - ZONE_SECONDS);
    EXPECT_EQ(st.atime, int64_t(local) - ZONE_SECONDS);
    EXPECT_EQ(File_mtime("stamp.txt"), local);

    const uint32_t mode = File_stat("stamp.txt", &t, &size);
    EXPECT_EQ(mode & (platform::FILE_MODE_REG | platform::FILE_MODE_DIR), platform::FILE_MODE_REG);
    EXPECT_EQ(t, local);
    EXPECT_EQ(size, 5);
    // Both output pointers may be null when the mode alone is wanted.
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
        // Size of the file as stored, mark included, when a conversion took place, and 0 when none
        // did. The first case has 3 mark bytes, 5 for "Käse", 3 for the Chinese character and two
        // line ends of 2, which makes 15; its converted text is 8 bytes.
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
        // Folder and file differ in letter case from the names used for reading, so each pass also
        // goes through the case-insensitive lookup.
        Write(data / "Dev" / "Desc.EMF", c.bytes);
        std::strcpy(device_file_dir, ".\\dev\\");
        // Stale bytes of a mark: a short file must not be judged by what an earlier read left.
        std::memset(read_file_buffer, 0xBF, 64);
        // Starts at -1 so that an expected 0 shows the call wrote it.
        int raw = -1;
        const int n = Read_file_to_buffer("desc.emf", 0, c.with_raw ? &raw : nullptr);
        ASSERT_EQ(n, int(c.want.size())) << c.what;
        EXPECT_EQ(std::string(read_file_buffer, size_t(n)), c.want) << c.what;
        // The text is terminated after its last byte, also when it is empty, so the buffer can be
        // used as a C string.
        EXPECT_EQ(read_file_buffer[n], 0) << c.what;
        if (c.with_raw) {
            EXPECT_EQ(raw, c.want_raw) << c.what;
        }
    }
}

TEST_F(FileLayer, ReadFileToBufferSkipsMissingAndCuts)
{
    std::memset(read_file_buffer, 'X', 8);
    // With the second argument 1 a missing file counts as nothing to read: the result is 0 and the
    // buffer keeps its old contents. With 0, as below, it is an error that empties the buffer and
    // sets the raw size to 0.
    EXPECT_EQ(Read_file_to_buffer("missing.lst", 1, nullptr), 0);
    EXPECT_EQ(read_file_buffer[0], 'X') << "skip reads nothing";
    int raw = 5;
    EXPECT_EQ(Read_file_to_buffer("missing.lst", 0, &raw), -1);
    EXPECT_EQ(read_file_buffer[0], 0);
    EXPECT_EQ(raw, 0);

    std::string big(READ_FILE_BUFFER_SIZE + 100, 'a');
    // Marks the last byte that still fits. Finding 'z' there and a terminator right after it shows
    // the cut falls exactly at READ_FILE_BUFFER_SIZE, and that the buffer has room for one byte
    // more.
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
    // Eight bytes are asked for and six exist, so a short count is a normal result and not an
    // error.
    EXPECT_EQ(File_read(b, buf, 8), 6);
    EXPECT_EQ(File_close(b), 0);
    const int c = File_create("IMAGE.ram", platform::FILE_WRITE);
    EXPECT_EQ(File_close(c), 0);
    EXPECT_EQ(fs::file_size(data / "Image.ram"), 0u);

    const int r = File_open_existing("image.ram", platform::FILE_READ);
    // A negative length is refused with -1, whereas reading at the end of the file, as in the next
    // line, gives 0.
    EXPECT_EQ(File_read(r, buf, -1), -1);
    EXPECT_EQ(File_read(r, buf, 8), 0);
    EXPECT_EQ(File_close(r), 0);
}

TEST_F(FileLayer, DeleteRenameAndCurrentDir)
{
    Write(data / "Locked.txt", "x");
    // A file without write permission can still be deleted.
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
    // The path doesn't fit in 4 bytes, which gives a null pointer instead of a shortened path.
    EXPECT_EQ(File_current_dir(tiny, sizeof tiny), nullptr);
    EXPECT_TRUE(captured.empty()) << captured;
}

TEST_F(FileLayer, RefusedNamesAreLoggedAndFail)
{
    // From run/38 two steps up is top, which is outside the permitted area; one step up, to a
    // folder beside the data folder, is accepted further down. The message shows the name with its
    // backslashes already turned round.
    EXPECT_EQ(File_create("..\\..\\escape.txt", platform::FILE_WRITE), -1);
    EXPECT_EQ(captured, "ERROR: file name refused: ../../escape.txt\n");
    EXPECT_FALSE(fs::exists(top / "escape.txt"));

    captured.clear();
    std::strcpy(device_file_dir, "C:\\etc\\");
    // The refusal applies to the joined name, so a bad device_file_dir is caught although the file
    // name itself is harmless. The buffer is emptied as for a missing file.
    EXPECT_EQ(Read_file_to_buffer("passwd", 0, nullptr), -1);
    EXPECT_EQ(read_file_buffer[0], 0);
    EXPECT_EQ(captured, "ERROR: file name refused: C:/etc/passwd\n");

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
    // The text grows from 4 to 6 bytes inside the same array: C4 becomes C3 84, and the pair 08 2D
    // becomes E4 B8 AD. The last argument gives the room available, and the result counts the
    // converted bytes.
    EXPECT_EQ(File_write_utf8(fd, text, 4, sizeof text), 6);
    EXPECT_EQ(File_close(fd), 0);
    EXPECT_EQ(Read(data / "out.txt"), "a\xC3\x84\xE4\xB8\xAD");
}

TEST_F(FileLayer, InjectedWriteFailureHoldsFromTheNthWriteOn)
{
    const int fd = File_create("torn.bin", platform::FILE_WRITE);
    ASSERT_GE(fd, 0);
    File_fail_nth_write(2);
    // The count begins at the File_fail_nth_write call, so this is write 1 and succeeds. Writes 2
    // and 3 fail and leave nothing behind, hence "abgh" at the end.
    EXPECT_EQ(File_write(fd, "ab", 2), 2);
    EXPECT_EQ(File_write(fd, "cd", 2), -1);
    EXPECT_EQ(File_write(fd, "ef", 2), -1);
    File_fail_nth_write(0);
    EXPECT_EQ(File_write(fd, "gh", 2), 2);
    EXPECT_EQ(File_close(fd), 0);
    EXPECT_EQ(Read(data / "torn.bin"), "abgh");
}

}  // namespace

// ---- File_replace ----

namespace {

// Writes the text in pieces of 4 bytes, so a failing disk can tear it anywhere.
bool Fill_in_pieces(int handle, void* ctx)
{
    const std::string& text = *static_cast<const std::string*>(ctx);
    for (size_t at = 0; at < text.size(); at += 4) {
        // The last piece may be shorter: "again" goes out as 4 bytes and then 1.
        const int n = int(std::min<size_t>(4, text.size() - at));
        // A short write counts as failure too. Returning false makes File_replace give up and keep
        // the old file.
        if (File_write(handle, text.data() + at, n) != n) return false;
    }
    return true;
}

}  // namespace

TEST_F(FileLayer, ReplaceKeepsTheOldFileAtEveryFailingStep)
{
    Write(data / "Stored.dat", "the old contents");
    // 24 bytes, so Fill_in_pieces needs six writes.
    std::string text = "the new contents, longer";
    const int failed = failing_writes::Expect_old_file_kept_at_every_step(
        data / "Stored.dat", [&] { return File_replace("stored.dat", Fill_in_pieces, &text) == FILE_REPLACED; });
    // Six writes, the flush and the rename fail; a failing folder flush leaves the new file.
    EXPECT_EQ(failed, 8);
    // The helper ends with a replacement that succeeds, so the new text must be in place here.
    EXPECT_EQ(Read(data / "Stored.dat"), text);
    EXPECT_EQ(fs::status(data / "Stored.dat").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    captured.clear();
    text = "again";  // two writes, the flush, the rename, then the folder flush fails
    File_fail_nth_write(5);
    EXPECT_EQ(File_replace("stored.dat", Fill_in_pieces, &text), FILE_REPLACED);
    File_fail_nth_write(0);
    EXPECT_EQ(Read(data / "Stored.dat"), "again");
    EXPECT_EQ(captured, "ERROR: stored.dat was written, but its folder could not be flushed to disk\n");

    // Empty contents are valid and leave an empty file, but a null pointer with a length above 0
    // is rejected.
    EXPECT_EQ(File_replace_bytes("stored.dat", "", 0), FILE_REPLACED);
    EXPECT_EQ(Read(data / "Stored.dat"), "");
    EXPECT_EQ(File_replace_bytes("stored.dat", nullptr, 3), FILE_NOT_CREATED);
}

TEST_F(FileLayer, ReplaceResultsNameTheFailedStep)
{
    std::string text = "x";
    EXPECT_EQ(File_replace("nosuch\\f.dat", Fill_in_pieces, &text), FILE_NOT_CREATED);
    EXPECT_EQ(File_replace("f.dat", [](int, void*) { return false; }, nullptr), FILE_NOT_FILLED);
    // "x" takes one write, so the second counted step is the flush: the contents were complete but
    // could not be stored.
    File_fail_nth_write(2);
    EXPECT_EQ(File_replace("f.dat", Fill_in_pieces, &text), FILE_NOT_STORED);
    File_fail_nth_write(0);
    EXPECT_FALSE(fs::exists(data / "f.dat"));
    EXPECT_TRUE(captured.empty()) << captured;
    // A refused name gives the same result as a missing folder; the log line tells the two apart.
    EXPECT_EQ(File_replace("..\\..\\f.dat", Fill_in_pieces, &text), FILE_NOT_CREATED);
    EXPECT_EQ(captured, "ERROR: file name refused: ../../f.dat\n");
}

// Every file the layer creates is its owner's only: a copy of a file holding access codes
// keeps them private whatever the command that made it.
TEST_F(FileLayer, EveryCreatedFileIsOwnerOnly)
{
    // Compared for equality after masking, so a missing owner bit fails just as an extra group or
    // other bit does.
    const auto owner_only = fs::perms::owner_read | fs::perms::owner_write;
    const int a = File_create("made.txt", platform::FILE_WRITE);
    EXPECT_EQ(File_close(a), 0);
    const int b = File_open_create("opened.txt", platform::FILE_WRITE | platform::FILE_APPEND);
    EXPECT_EQ(File_close(b), 0);
    EXPECT_EQ(File_replace_bytes("replaced.txt", "x", 1), FILE_REPLACED);
    for (const char* name : {"made.txt", "opened.txt", "replaced.txt"})
        EXPECT_EQ(fs::status(data / name).permissions() & fs::perms::all, owner_only) << name;
}

// A link in the data folder or beside it is refused with an error; deleting it removes the
// link and never touches (nor changes the mode of) what it points to.
TEST_F(FileLayer, LinksAreRefusedAndDeletedAsLinks)
{
    fs::create_directories(top / "outside");
    Write(top / "outside" / "target.txt", "target");
    // Read-only on purpose: if deleting the link changed the mode through it, the check at the end
    // would see it.
    fs::permissions(top / "outside" / "target.txt", fs::perms::owner_read);
    fs::create_symlink(top / "outside" / "target.txt", data / "link.txt");
    // Here the link is a folder on the way to the file and not the file itself. Such a path has to
    // be refused as well, or new.txt would appear in top/outside.
    fs::create_symlink(top / "outside", top / "run" / "Mmi");

    EXPECT_EQ(File_open("link.txt", platform::FILE_READ), -1);
    EXPECT_EQ(captured, "ERROR: symbolic link refused: link.txt\n");
    captured.clear();
    EXPECT_EQ(File_create("..\\mmi\\new.txt", platform::FILE_WRITE), -1);
    EXPECT_EQ(captured, "ERROR: symbolic link refused: ../mmi/new.txt\n");
    captured.clear();
    EXPECT_EQ(File_replace_bytes("..\\mmi\\new.txt", "x", 1), FILE_NOT_CREATED);
    EXPECT_EQ(captured, "ERROR: symbolic link refused: ../mmi/new.txt\n");
    EXPECT_FALSE(fs::exists(top / "outside" / "new.txt"));

    captured.clear();
    EXPECT_EQ(File_delete("LINK.TXT"), 0);
    EXPECT_TRUE(captured.empty()) << captured;
    // Asks about the link itself; fs::exists would follow it to the target.
    EXPECT_FALSE(fs::is_symlink(data / "link.txt"));
    EXPECT_EQ(Read(top / "outside" / "target.txt"), "target");
    EXPECT_EQ(fs::status(top / "outside" / "target.txt").permissions() & fs::perms::all, fs::perms::owner_read);
}

// The build tools' generated sources go through the same writer, by their Linux path.
TEST_F(FileLayer, GeneratedSourcesAreReplacedWholeByTheirHostPath)
{
    const fs::path out = top / "generated" / "tables.cpp";
    Write(out, "// old\n");
    // Large enough that the contents are far longer than the old file's, so a partly written
    // result couldn't pass for either version.
    const std::string text(70000, 'x');
    failing_writes::Expect_old_file_kept_at_every_step(
        out, [&] { return Write_generated_file("test_tool", out.c_str(), text) == 0; });
    EXPECT_EQ(Read(out), text);
    // A folder that doesn't exist is not created; the call reports 1.
    EXPECT_EQ(Write_generated_file("test_tool", (top / "nosuch" / "x.cpp").c_str(), text), 1);
}

}  // namespace file_layer_test_file
