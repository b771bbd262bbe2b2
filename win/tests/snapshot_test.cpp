// Snapshot files: names, the round trip, every error of the writer and the reader, refused
// files leaving the database as it was, a disk that fails the Nth write, the quick-upload
// names and the dialog's file list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Database/image.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Database/point_tables.h"
#include "Database/tests/engine_fixture.h"
#include "Mmi/editor.h"
#include "text/phrases.h"
#include "flash/file_layer.h"
#include "network/nodes/octl.h"
#include "kernel/shell.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "win/lcd_commands.h"
#include "win/settings.h"
#include "win/snapshot.h"
#include "win/snapshot_dialog.h"
#include "testsupport/script.h"
#include "Mmi/msg_line.h"
#include "kernel/system.h"
#include <cstring>
#include "kernel/tests/temp_folder.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace snapshot_test_file {

namespace {

using engine_test::log_lines;

// Texts of the boxes shown since the last clear, in order. Tests clear it before a step, so its
// size counts the boxes of that step alone.
std::vector<std::string> boxes;
int box_answer = IDOK;  // what every box answers

// Takes the place of the shell's message box. It sits before the caption is split off, so the
// stored text still has the form "@caption\nbody", and the expected texts below are written that
// way.
int Capture_box(void*, unsigned, const char* text)
{
    boxes.emplace_back(text);
    return box_answer;
}

// Fixture that gives each test an empty database folder, a virtual clock, and a shell whose log
// lines and boxes are captured instead of shown.
class Snapshot : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        // Virtual time from a fixed start keeps the times that go into files independent of the
        // host's clock.
        platform::Loop_init(platform::Clock_mode::virtual_time, 1765699200);
        Shell_services s{};
        s.vprint = engine_test::Capture;
        s.show_message = Capture_box;
        // The snapshot services are put into the table first and the table is installed after
        // that, so the installed table has them as well as the two captures.
        Install_snapshot_services(&s);
        Install_shell_services(s);
        boxes.clear();
        box_answer = IDOK;
        // Scripted answers and the last snapshot name live outside the fixture. Both are emptied,
        // or a dialog here could take an answer or a default name left by an earlier test.
        Reset_script_state();
        last_snapshot_name[0] = 0;
        dir_ = Test_temp_folder("snapshot_test_");
        // The quick-upload names depend on which files the folder holds, so leftovers have to go
        // before the folder is made again.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The file layer has to accept the folder before a test saves into it. A refusal ends the
        // setup here instead of showing up later as puzzling save errors.
        ASSERT_EQ(platform::Fs_allow_root(dir_.string()), 0) << "the file layer refused the test's folder";
        // The program's database path and the fixture's Path() name the same folder, so Read and
        // Write see the files the program sees.
        std::snprintf(szDbPath, sizeof szDbPath, "%s/", dir_.string().c_str());
        // Settings written by a test, such as SaveRam below, land in the temporary folder and go
        // away with it.
        Set_settings_file_path((dir_ / "QRA47.INI").string().c_str());
    }
    void TearDown() override
    {
        // Zero disarms the injected write failure, which would otherwise stay armed and hit the
        // writes of a later test.
        File_fail_nth_write(0);
        Set_settings_file_path(nullptr);
        platform::Fs_forget_root(dir_.string());
        std::filesystem::remove_all(dir_);
        Engine::TearDown();
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    // Gives the whole file as raw bytes, following a link if the name is one. A file that cannot
    // be opened gives an empty string, so a comparison with expected contents fails rather than
    // crashes.
    std::string Read(const char* name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const char* name, const std::string& bytes) const
    {
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before the caller goes on. An existing file is replaced.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // Byte copy of the database image and the work area together. Comparing two copies finds a
    // change anywhere in either, not just in the parameters a test stored. The sizeof needs both
    // to be arrays, not pointers.
    static std::string Database()
    {
        return std::string(reinterpret_cast<const char*>(db_image), sizeof db_image) +
               std::string(reinterpret_cast<const char*>(db_work_area), sizeof db_work_area);
    }
    // Finds the part in any line captured since log_lines was last cleared. A test that wants to
    // know what one step wrote has to clear the log before it.
    bool Logged(const std::string& part) const
    {
        for (const auto& l : log_lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::filesystem::path dir_;
};

// An empty result means the name is refused. Blanks in front and a backslash path are dropped,
// letters become capitals, and the extension is added or cut as asked. Eight letters pass and nine
// do not; a forward slash is refused, not taken as a path.
TEST(SnapshotName, NormalisesAndRefuses)
{
    struct Case { const char* name; bool add; const char* expected; } cases[] = {
        {"  c:\\db\\plant.s38", true, "PLANT.S38"},
        {"  c:\\db\\plant.s38", false, "PLANT"},
        {"mysite", true, "MYSITE.S38"},
        {"abcdefgh.S38", true, "ABCDEFGH.S38"},
        {"abcdefghi.S38", true, ""},
        {"plant.TXT", true, ""},
        {".S38", true, ""},
        {".S38", false, ""},
        {"plant.S38x", true, ""},
        {"../x.S38", true, ""},
        {"a/b.S38", true, ""},
        {"ab\x01.S38", true, ""},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        char out[SNAPSHOT_NAME_SIZE];
        EXPECT_STREQ(NormalizeSnapshotName(out, c.name, c.add), c.expected) << c.name;
    }
}

TEST_F(Snapshot, RoundTripRestoresValuesAndCutsTheDescription)
{
    engine_test::Store<int32_t>(hist_clear_time, 0, 4242);
    bDbDirty = 1;
    // Forty characters in a writable array, because SaveSnapshot cuts the caller's text in place:
    // 30 characters remain, as the next check shows.
    char desc[] = "0123456789012345678901234567890123456789";
    ASSERT_TRUE(SaveSnapshot("RT.S38", desc, false));
    EXPECT_STREQ(desc, "012345678901234567890123456789");
    EXPECT_EQ(bDbDirty, 0);
    EXPECT_TRUE(Logged(": RT.S38\n"));
    EXPECT_TRUE(Logged("Saved "));
    // No permission bit for group or others may be set on the saved file.
    EXPECT_EQ(std::filesystem::status(Path("RT.S38")).permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    // The temporary name must not stay behind after a successful save.
    EXPECT_FALSE(std::filesystem::exists(Path("RT.S38.tmp")));
    const std::string file = Read("RT.S38");
    // The description is stored with its NUL and without padding, so the header begins right
    // behind it: 30 characters plus the NUL put the header's first byte at offset 31. A shorter
    // description moves it forward.
    EXPECT_EQ(file.substr(0, 31), std::string(desc) + '\0');
    EXPECT_EQ(uint8_t(file[31]), 2);  // stream format
    EXPECT_EQ(uint8_t(file[32]), 2);  // whole database

    // Another value goes into the database first, so the 4242 found after the load can only have
    // come from the file.
    engine_test::Store<int32_t>(hist_clear_time, 0, 1);
    uint8_t header[16] = {};
    ASSERT_TRUE(LoadSnapshot("RT.S38", header, SNAPSHOT_LOAD_USER));
    EXPECT_EQ(engine_test::Stored<int32_t>(hist_clear_time), 4242);
    // The header handed back starts with the stream format, the same byte that was checked at
    // offset 31 of the file.
    EXPECT_EQ(header[0], 2);
    // The name is remembered, and stored in the image, without its extension.
    EXPECT_STREQ(last_snapshot_name, "RT");
    EXPECT_STREQ(reinterpret_cast<const char*>(db_image + IMG_LD_FILENAME), "RT");
    EXPECT_STREQ(reinterpret_cast<const char*>(db_image + IMG_LD_FILEDESC), desc);
    EXPECT_TRUE(Logged("Loaded "));
    EXPECT_TRUE(boxes.empty());
}

// The description a snapshot file holds (its first bytes up to the NUL).
std::string Description_in(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

// The question names the file in capitals and without the extension, even when the script typed it
// in small letters.
const char overwrite_box[] = "@Save Database to Disk File: SITE1\nOK to overwrite existing file: SITE1";

// The Save Database dialog without a window, answered by a script: the answer's fields name the
// file and describe it; a bad name's box leaves the dialog open for the next answer; an existing
// file is overwritten only when its question is answered OK, and a Cancel there leaves the
// dialog open, which then takes Cancel with no answer left.
TEST_F(Snapshot, ScriptedSaveDialogAsksBeforeOverwriting)
{
    // The fields between the bars are the button, the file name and the description.
    ASSERT_EQ(Run_script_text("answer OK | Site1 | first\n"), 0);
    EXPECT_EQ(SaveDatabaseDialog(nullptr), 1);
    EXPECT_EQ(Description_in(Read("SITE1.S38")), "first");
    EXPECT_TRUE(boxes.empty());
    EXPECT_STREQ(last_snapshot_name, "SITE1");

    // The overwrite question goes through Capture_box and so gets box_answer; the script answers
    // only the dialog itself.
    box_answer = IDCANCEL;
    ASSERT_EQ(Run_script_text("answer OK | site1 | second\n"), 0);
    // The dialog returns 1 after a Cancel as well, so the outcome has to be read from the file's
    // description and the log.
    EXPECT_EQ(SaveDatabaseDialog(nullptr), 1);
    EXPECT_EQ(boxes, std::vector<std::string>{overwrite_box});
    EXPECT_EQ(Description_in(Read("SITE1.S38")), "first");
    EXPECT_TRUE(Logged("answered Cancel without a scripted answer"));

    boxes.clear();
    box_answer = IDOK;
    ASSERT_EQ(Run_script_text("answer OK | site1 | second\n"), 0);
    EXPECT_EQ(SaveDatabaseDialog(nullptr), 1);
    EXPECT_EQ(boxes, std::vector<std::string>{overwrite_box});
    EXPECT_EQ(Description_in(Read("SITE1.S38")), "second");

    // A name the dialog refuses is asked again; an empty description likewise.
    boxes.clear();
    // Each refusal uses up one scripted answer: the first fails on the name, the second on the
    // empty description, and the third saves. SITE2 does not exist yet, so no overwrite question
    // joins the two error boxes.
    ASSERT_EQ(Run_script_text("answer OK | bad name | x\nanswer OK | site2 |\nanswer OK | site2 | third\n"), 0);
    EXPECT_EQ(SaveDatabaseDialog(nullptr), 1);
    EXPECT_EQ(boxes, (std::vector<std::string>{"@Input Error\nInvalid File Name", "@Input Error\nInvalid File Description"}));
    EXPECT_EQ(Description_in(Read("SITE2.S38")), "third");
}

// The same dialog asked on a headless console, one line each: the list of snapshots, the file
// name (Enter takes the last snapshot's), the description (Enter takes its), the question
// before overwriting (anything but OK and CANCEL is asked again, CANCEL goes back to the name),
// refusals asked again; Esc cancels.
TEST_F(Snapshot, ConsoleSaveDialogAsksLineByLine)
{
    char desc[] = "first";
    ASSERT_TRUE(SaveSnapshot("SITE1.S38", desc, false));
    // Sets the default that Enter takes for the file name in the dialog opened below.
    RememberLastSnapshot("SITE1.S38");
    log_lines.clear();
    Console_save_open();
    EXPECT_TRUE(Console_save_is_open());
    EXPECT_TRUE(Logged("win38: Save Database to Disk File from QR7-MV430 Unit 0\nExisting Database Files:\n"));
    EXPECT_TRUE(Logged("  site1 "));
    EXPECT_TRUE(Logged("Enter takes site1"));
    // The rows form one conversation, so their order matters. Enter twice takes site1 and "first"
    // and reaches the overwrite question; "maybe" repeats it and "cancel" goes back to the name.
    // The 31 digits are one character too many for a description, and "second" then saves SITE2.
    const struct {
        const char* line;
        Console_save_state state;
        const char* said;  // a part of what it says next, or a box
    } steps[] = {
        {"Bad Name!", Console_save_state::asking, "@Input Error\nInvalid File Name"},
        {"", Console_save_state::asking, "Enter takes \"first\""},
        {"", Console_save_state::asking, "OK to overwrite existing file: SITE1"},
        {"maybe", Console_save_state::asking, "answer OK (overwrite it) or CANCEL (choose again)"},
        {"cancel", Console_save_state::asking, "File Name"},
        {"Site2", Console_save_state::asking, "Description"},
        {"0123456789012345678901234567890", Console_save_state::asking, "@Input Error\nInvalid File Description"},
        {"second", Console_save_state::done, "Saved "},
    };
    for (const auto& st : steps) {
        // Both captures are emptied before each answer, so a match cannot come from an earlier
        // question.
        log_lines.clear();
        boxes.clear();
        EXPECT_EQ(Console_save_answer(st.line), st.state) << st.line;
        // A leading @ marks an expected box, which must then be the only one and match in full.
        // Other texts need only be part of a log line.
        const bool box = st.said[0] == '@';
        EXPECT_TRUE(box ? boxes == std::vector<std::string>{st.said} : Logged(st.said)) << st.line;
    }
    EXPECT_FALSE(Console_save_is_open());
    EXPECT_EQ(Description_in(Read("SITE2.S38")), "second");
    // SITE1 was offered for overwriting and cancelled, so it keeps its first description.
    EXPECT_EQ(Description_in(Read("SITE1.S38")), "first");
    EXPECT_STREQ(last_snapshot_name, "SITE2");

    // Esc cancels at any question; OK overwrites.
    Console_save_open();
    EXPECT_EQ(Console_save_answer("\x1b"), Console_save_state::cancelled);
    EXPECT_FALSE(Console_save_is_open());
    Console_save_open();
    EXPECT_EQ(Console_save_answer("site1"), Console_save_state::asking);
    EXPECT_EQ(Console_save_answer("third"), Console_save_state::asking);
    // The answer is taken in small letters and with blanks around it.
    EXPECT_EQ(Console_save_answer(" ok "), Console_save_state::done);
    EXPECT_EQ(Description_in(Read("SITE1.S38")), "third");
}

TEST_F(Snapshot, ImageRestoreTracesItsCount)
{
    char desc[] = "image";
    ASSERT_TRUE(SaveSnapshot(SNAPSHOT_IMAGE_NAME, desc, false));
    // The save writes log lines of its own; clearing them lets the test demand exactly one line
    // from the restore.
    log_lines.clear();
    // A caller that does not want the header passes null.
    ASSERT_TRUE(LoadSnapshot(SNAPSHOT_IMAGE_NAME, nullptr, SNAPSHOT_LOAD_IMAGE));
    ASSERT_EQ(log_lines.size(), 1u);
    EXPECT_EQ(log_lines[0].rfind("Restored ", 0), 0u);
    EXPECT_NE(log_lines[0].find(" SRAM params from WIN38.RAM\n"), std::string::npos);
}

TEST_F(Snapshot, RefusedFilesShowTheirErrorAndChangeNothing)
{
    // The good file holds 777 while the database is set to 555 before the loads, so a refused file
    // that was applied even in part would show in the comparison.
    engine_test::Store<int32_t>(hist_clear_time, 0, 777);
    char desc[] = "good";
    ASSERT_TRUE(SaveSnapshot("GOOD.S38", desc, false));
    const std::string good = Read("GOOD.S38");
    std::string foreign_header = good;
    foreign_header[5] = char(0xEE);  // stream format byte behind "good\0"
    std::string corrupt = good;
    // Offsets 40 to 79 lie behind the description and the 16 header bytes, which end at offset 20
    // here, so the header still reads well and the error comes from the data.
    for (size_t i = 40; i < 80 && i < corrupt.size(); ++i) corrupt[i] = char(0x7F);
    // The cases go through the load step by step: no file, an unknown mode, nothing to read, no
    // NUL in the description, a description without a header, a foreign format, damaged data, and
    // files cut in half or by a single byte. DESC.S38 gives its length of 5 because the NUL would
    // otherwise end the string early.
    struct Case { const char* name; std::string bytes; int mode; const char* text; } cases[] = {
        {"NONE.S38", "", SNAPSHOT_LOAD_USER, "Cannot open file: NONE.S38"},
        {"MODE.S38", good, 9, "Error in DB Load preparation: "},
        {"EMPTY.S38", "", SNAPSHOT_LOAD_USER, "Invalid file: EMPTY.S38"},
        {"LONG.S38", std::string(40, 'x'), SNAPSHOT_LOAD_USER, "Invalid file: LONG.S38"},
        {"DESC.S38", std::string("only\0", 5), SNAPSHOT_LOAD_USER, "Invalid file: DESC.S38"},
        {"FOREIGN.S38", foreign_header, SNAPSHOT_LOAD_USER, "while reading Header Info of: FOREIGN.S38"},
        {"CORRUPT.S38", corrupt, SNAPSHOT_LOAD_USER, "Error "},
        {"SHORT.S38", good.substr(0, good.size() / 2), SNAPSHOT_LOAD_USER, "Error "},
        {"CUT.S38", good.substr(0, good.size() - 1), SNAPSHOT_LOAD_USER, "Error "},
    };
    engine_test::Store<int32_t>(hist_clear_time, 0, 555);
    // A running controller's derived point tables agree with its board points.
    Db_rebuild_points();
    const std::string before = Database();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // NONE.S38 is left unwritten, since its case is the missing file.
        if (std::string(c.name) != "NONE.S38") Write(c.name, c.bytes);
        boxes.clear();
        EXPECT_FALSE(LoadSnapshot(c.name, nullptr, c.mode));
        // A refusal shows one box, not a second one from a caller further up.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("@Database Load Error\n", 0), 0u) << boxes[0];
        EXPECT_NE(boxes[0].find(c.text), std::string::npos) << boxes[0];
        EXPECT_TRUE(Database() == before) << "the database changed";
    }
}

TEST_F(Snapshot, SaveErrorsAndAFailingDiskKeepThePreviousFile)
{
    char desc[] = "first";
    boxes.clear();
    EXPECT_FALSE(SaveSnapshot("a/b.S38", desc, false));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "@Database Save Error\nCannot create file: a/b.S38");

    engine_test::Store<int32_t>(hist_clear_time, 0, 1111);
    ASSERT_TRUE(SaveSnapshot("KEEP.S38", desc, true));
    const std::string before = Read("KEEP.S38");
    // The database now differs from KEEP.S38, so a save that went through is told apart from the
    // old file.
    engine_test::Store<int32_t>(hist_clear_time, 0, 2222);
    // Fails the first write, then the second, and so on, until n is larger than the number of
    // writes a save makes. If a save made 12 writes, passes 1 to 12 would fail and pass 13 would
    // succeed and end the loop.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        boxes.clear();
        File_fail_nth_write(n);
        // A fresh array for each pass, because SaveSnapshot may shorten the text it is given.
        char again[] = "second";
        const bool ok = SaveSnapshot("KEEP.S38", again, true);
        // Disarmed before the result is looked at, so that only the save itself meets the failure.
        File_fail_nth_write(0);
        if (ok) {
            EXPECT_NE(Read("KEEP.S38"), before);
            break;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("@Database Save Error\n", 0), 0u);
        EXPECT_EQ(Read("KEEP.S38"), before);
        EXPECT_FALSE(std::filesystem::exists(Path("KEEP.S38.tmp")));
        // Stops the loop if saving never succeeds, whatever the number.
        ASSERT_LT(n, 10000);
    }
}

// A snapshot named by a link in the database folder is refused, never loaded from where the
// link points; saving under that name replaces the link, never the file it points to.
TEST_F(Snapshot, ALinkIsNeitherLoadedNorWrittenThrough)
{
    char desc[] = "outside";
    ASSERT_TRUE(SaveSnapshot("OUT.S38", desc, false));
    // The target lies beside the test's folder, not in it, so TearDown does not remove it and the
    // test has to do so at its end.
    const std::filesystem::path outside = dir_.string() + "_outside.S38";
    std::filesystem::rename(Path("OUT.S38"), outside);
    std::filesystem::create_symlink(outside, Path("LINK.S38"));
    // Read follows the link, so this is the content of the outside file, kept for the comparison
    // after the save.
    const std::string kept = Read("LINK.S38");
    // Differs from the value in the linked file, so loading through the link would change the
    // database.
    engine_test::Store<int32_t>(hist_clear_time, 0, 4321);
    const std::string before = Database();
    boxes.clear();
    log_lines.clear();
    EXPECT_FALSE(LoadSnapshot("LINK.S38", nullptr, SNAPSHOT_LOAD_USER));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Cannot open file: LINK.S38"), std::string::npos) << boxes[0];
    bool refused = false;
    for (const std::string& l : log_lines) refused |= l.rfind("ERROR: symbolic link refused: ", 0) == 0;
    EXPECT_TRUE(refused);
    EXPECT_TRUE(Database() == before);

    char again[] = "inside";
    ASSERT_TRUE(SaveSnapshot("LINK.S38", again, false));
    // The name now belongs to a regular file, while the outside file still has its old bytes.
    EXPECT_FALSE(std::filesystem::is_symlink(Path("LINK.S38")));
    std::ifstream in(outside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kept);
    std::filesystem::remove(outside);
}

TEST_F(Snapshot, TrailerCarriesTheReleaseLevelsAndIsNotRead)
{
    // The release values are set before the save, because the trailer is compared with what
    // Pack_release_levels makes of the database afterwards.
    engine_test::Store<uint16_t>(quik_rl_38, 0, 321);
    engine_test::Store<int32_t>(quik_new_db_time, 0, 12345);
    char desc[] = "with trailer";
    ASSERT_TRUE(SaveSnapshot("TRL.S38", desc, true));
    uint8_t expected[16];
    Pack_release_levels(expected);
    const std::string file = Read("TRL.S38");
    ASSERT_GT(file.size(), 16u);
    EXPECT_EQ(file.substr(file.size() - 16), std::string(reinterpret_cast<char*>(expected), 16));
    // The 16 bytes at the end do not make the load fail, although a file that is one byte short is
    // refused.
    EXPECT_TRUE(LoadSnapshot("TRL.S38", nullptr, SNAPSHOT_LOAD_QUICK_BASE));
}

TEST_F(Snapshot, QuickUploadNames)
{
    const uint8_t id[6] = {1, 2, 3, 4, 5, 6};
    // Builds the 16 trailer bytes by hand: the level at offset 0, the database's creation time at
    // 2, the first time at 6 and the unit's id at 10. The numbers are copied in the host's byte
    // order.
    auto trailer = [](uint16_t level, int32_t created, int32_t first, const uint8_t* unit) {
        std::string t(16, '\0');
        std::memcpy(t.data(), &level, 2);
        std::memcpy(t.data() + 2, &created, 4);
        std::memcpy(t.data() + 6, &first, 4);
        std::memcpy(t.data() + 10, unit, 6);
        return t;
    };
    const uint8_t other[6] = {9, 9, 9, 9, 9, 9};
    engine_test::Store<int32_t>(quik_new_db_time, 0, 100);
    engine_test::Store<int32_t>(quik_first_47_time, 0, 200);
    for (int i = 0; i < 6; ++i) engine_test::Store<uint8_t>(quik_38_neuron_id, uint32_t(i), id[i]);
    // One byte in front is enough, because the names are chosen from the last 16 bytes of each
    // file. Both files belong to another unit, so neither is reused and the next free number, 3,
    // is given.
    Write("ZZ-00001.S38", "x" + trailer(5, 1, 2, other));
    Write("ZZ-00002.S38", "y" + trailer(6, 3, 4, other));
    char load[SNAPSHOT_BASE_SIZE], save[SNAPSHOT_BASE_SIZE], del[SNAPSHOT_BASE_SIZE];
    EXPECT_EQ(NextAutoSnapshotName(load, save, del), 0);
    EXPECT_STREQ(load, "");
    EXPECT_STREQ(save, "ZZ-00003");
    EXPECT_STREQ(del, "");

    // Same unit, older database: its file is reused.
    Write("ZZ-00002.S38", "y" + trailer(6, 99, 200, id));
    // The unit's id and the first time 200 match, but the file's creation time is 99 and the
    // database's is 100. It therefore cannot serve as a base, and the result stays 0, but its name
    // is used again.
    EXPECT_EQ(NextAutoSnapshotName(load, save, del), 0);
    EXPECT_STREQ(save, "ZZ-00002");
    EXPECT_STREQ(del, "");

    // The matching file is the base of the upload.
    Write("ZZ-00001.S38", "x" + trailer(17, 100, 200, id));
    // Id, creation time 100 and first time 200 all match now. The result is the level from that
    // trailer, 17, and the same file is both loaded and saved.
    EXPECT_EQ(NextAutoSnapshotName(load, save, del), 17);
    EXPECT_STREQ(load, "ZZ-00001");
    EXPECT_STREQ(save, "ZZ-00001");
}

TEST(SnapshotList, LinesAndTheLoadFilter)
{
    // Builds the head of a snapshot file: "desc" with its NUL, then the header at offset 5. The 47
    // bytes are the longest description with its NUL, 31, plus 16 for the header. The version goes
    // in with its high byte first, so 2077 becomes 0, 0, 8, 29; month, day, year, hour and minute
    // follow.
    auto entry = [](int32_t version, int hour) {
        uint8_t bytes[47] = {};
        std::memcpy(bytes, "desc", 5);
        uint8_t* h = bytes + 5;
        h[0] = 2;
        h[1] = 2;
        h[4] = uint8_t(version >> 24);
        h[5] = uint8_t(version >> 16);
        h[6] = uint8_t(version >> 8);
        h[7] = uint8_t(version);
        h[8] = 12;
        h[9] = 14;
        h[10] = 26;
        h[11] = uint8_t(hour);
        h[12] = 5;
        snapshot_entry e;
        EXPECT_TRUE(Snapshot_read_entry(bytes, 47, "PLANT", &e));
        return e;
    };
    // The edges of the 12-hour clock: hour 0 is 12 AM, hour 12 is 12 PM, and 13 is the first hour
    // that has 12 taken off.
    struct Hour { int hour; const char* text; } hours[] = {{0, "12:05 AM"}, {12, "12:05 PM"}, {13, "01:05 PM"}};
    for (const auto& h : hours) {
        char line[128];
        Snapshot_list_line(entry(2077, h.hour), line, sizeof line);
        EXPECT_EQ(std::string(line), std::string("plant\tR02.077\t12/14/26 ") + h.text + "\tdesc");
    }
    // With level 2070 running, 2079 is listed and 2080 is not, so a difference in the last digit
    // alone is accepted. 502077 is refused for 2077 although its last four digits agree.
    EXPECT_TRUE(Snapshot_listed_for_load(entry(2079, 1), 2070));
    EXPECT_FALSE(Snapshot_listed_for_load(entry(2080, 1), 2070));
    EXPECT_FALSE(Snapshot_listed_for_load(entry(502077, 1), 2077));
    const uint8_t no_nul[31] = {'a', 'b'};
    // Thirty-one bytes without a NUL are no description, as the text may have 30 characters at
    // most.
    uint8_t full[31];
    std::memset(full, 'x', sizeof full);
    snapshot_entry e;
    EXPECT_FALSE(Snapshot_read_entry(full, 31, "X", &e));
    EXPECT_FALSE(Snapshot_read_entry(no_nul, 0, "X", &e));
}

TEST(SnapshotDialog, NameAndDescriptionChecks)
{
    // A refused name leaves the chosen name empty. A hyphen may stand inside a name but not first,
    // and eight characters are the limit. This check takes small letters and refuses "Plant",
    // although the dialog tests above accept "Site1".
    struct Case { const char* typed; bool save; bool ok; const char* chosen; } cases[] = {
        {"  plant", true, true, "PLANT"},  {"pl_a-1", true, true, "PL_A-1"}, {"-abc", true, false, ""},
        {"Plant", true, false, ""},        {"abcdefghi", true, false, ""},   {"", true, false, ""},
        {"abcdefgh", true, true, "ABCDEFGH"}, {"plant", false, true, "PLANT"},
    };
    for (const auto& c : cases) {
        char chosen[SNAPSHOT_BASE_SIZE];
        EXPECT_EQ(Snapshot_name_ok(c.typed, c.save, chosen), c.ok) << c.typed;
        EXPECT_STREQ(chosen, c.chosen) << c.typed;
    }
    // Room for the longest description and its NUL. Blanks in front do not count, so a text of
    // blanks alone is refused as empty, and 31 characters are one too many.
    char desc[SNAPSHOT_DESC_MAX + 1];
    EXPECT_TRUE(Snapshot_description_ok("  my store", desc));
    EXPECT_STREQ(desc, "my store");
    EXPECT_FALSE(Snapshot_description_ok("   ", desc));
    EXPECT_FALSE(Snapshot_description_ok(std::string(31, 'd').c_str(), desc));
}

}  // namespace

namespace {

// Save Database with the setting SaveRam (controller mode) stores the image through the console's
// SAVERAM and says "Saved RAM file" only when the image is on disk: a failed store is told by its
// error box and leaves the message line without the word of success.
TEST_F(Snapshot, SaveRamCommandSaysSavedOnlyWhenTheImageIsStored)
{
    unit_type = UNIT_CONTROLLER;
    // Written to the settings file in the test's folder, which SetUp has chosen.
    ASSERT_EQ(Ini_put_int("Win 38", "SaveRam", 1), 0);
    struct Case {
        int fail_write;
        bool stored;
    };
    // The failing run has to come first: after a good one WIN38.RAM would already exist, and its
    // absence could not be checked.
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.fail_write);
        boxes.clear();
        // Empties the message line, so that a "Saved RAM file" found later was written by this
        // run.
        std::memset(&msg_line, 0, sizeof msg_line);
        File_fail_nth_write(c.fail_write);
        // The command returns true in the failing run too, so its result does not tell whether the
        // image was stored.
        EXPECT_TRUE(Lcd_command(LCMD_SAVE_DATABASE));
        File_fail_nth_write(0);
        EXPECT_EQ(std::filesystem::exists(Path("WIN38.RAM")), c.stored);
        const bool saved_said = std::string(msg_line.text).find("Saved RAM file") != std::string::npos;
        EXPECT_EQ(saved_said, c.stored) << msg_line.text;
        EXPECT_EQ(boxes.size(), c.stored ? 0u : 1u);
        if (!c.stored && !boxes.empty()) {
            EXPECT_NE(boxes[0].find("Database Save Error"), std::string::npos) << boxes[0];
        }
    }
}

}  // namespace

}  // namespace snapshot_test_file
