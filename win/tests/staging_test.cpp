// Loading a database and files into a controller from a gateway: the wizard driven headless
// against a controller played by the test (its replies come in over the link as a second
// unit's would), the split of the staging stream into blocks, the replies that end a step,
// the texts of the steps, and Load Files with its queue and the folder its files must be in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Database/image.h"
#include "Database/load.h"
#include "Database/pnum.h"
#include "flash/file_layer.h"
#include "network/tests/link_fixture.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "testsupport/script.h"
#include "text/phrases.h"
#include "win/settings.h"
#include "win/snapshot.h"
#include "win/snapshot_dialog.h"
#include "win/staging.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace staging_test_file {

namespace {

using link_test::partner_msg;
using link_test::sent_msg;

// Filled by the captureless callbacks that the fixtures install, so it has to live outside them.
// It is global to the test program: Staging::SetUp empties it before each test, and tests with
// several cases empty it again per case because they count the entries.
std::vector<std::string> boxes;
std::vector<task_msg> to_own_dbif;

// What the played controller answers: 835 to 834, 837 after the last block, and its end of
// the connection after 838. refuse_with: 839 with this text to 834 instead.
struct controller_play {
    // When false, a message is still recorded as sent but gets no reply, not even to 838.
    bool answer = true;
    std::string refuse_with;
    // A flag of its own, because an empty refuse_with is a valid case: a refusal that carries no
    // text.
    bool refuse = false;
} play;

// Puts the gateway on a temporary data folder and routes what it sends to Controller, which
// records each message and posts the reply. Tests queue the user's answers with Run_script_text
// first and then run the wizard or a single step, which consumes them.
class Staging : public link_test::Link_fixture {
protected:
    void SetUp() override
    {
        Link_fixture::SetUp();
        // A writable array, since mkdtemp replaces the X characters in place.
        char tmpl[] = "/tmp/win38_staging_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ASSERT_EQ(platform::Fs_allow_root(dir_.string()), 0) << "the file layer refused the test's folder";
        // The trailing slash is needed: file names are appended to szDbPath directly, here and in
        // the tests.
        std::snprintf(szDbPath, sizeof szDbPath, "%s/", dir_.c_str());
        Set_settings_file_path((dir_ / "QRA47.INI").string().c_str());
        Start_unit(UNIT_GATEWAY, GATEWAY_A);
        Shell_services s{};
        s.vprint = kernel_test::Capture_vprint;
        s.send_via_dde = Controller;
        s.show_message = [](void*, unsigned, const char* text) {
            boxes.emplace_back(text);
            return IDOK;
        };
        // ShutdownShell ends here as a quit request, which the wizard's test reads back with
        // Quit_requested.
        s.shutdown_shell = [] { platform::Quit(0); };
        Install_staging_services(&s);
        Install_shell_services(s);
        Reset_script_state();
        boxes.clear();
        // A refusal or silence set by one test must not reach the next.
        play = {};
        wizard_dialog = nullptr;
    }
    void TearDown() override
    {
        // The timer, the dialog pointer, the settings path and the allowed root all outlive the
        // fixture object, so each is undone here. The root is withdrawn while the folder still
        // exists, and the base fixture goes down last, the reverse of SetUp.
        platform::Kill_timer(STAGING_TIMER_ID);
        wizard_dialog = nullptr;
        Set_settings_file_path(nullptr);
        platform::Fs_forget_root(dir_.string());
        std::filesystem::remove_all(dir_);
        Link_fixture::TearDown();
    }

    // The controller of this gateway as the link delivers its messages.
    static void Controller(task_msg* msg, int task_id)
    {
        // Recording comes before any decision about replying, so the tests see messages that stay
        // unanswered too. The copy taken from the record holds the code and payload that the
        // replies below are chosen by.
        link_test::Record_send(msg, task_id);
        const sent_msg m = link_test::Sent().back();
        auto reply = [](uint16_t code, std::vector<uint8_t> payload) {
            // Posted instead of received at once, so that the reply arrives from the loop after
            // the sender has returned. Code and payload are captured by value because this call's
            // variables are gone by then.
            platform::Post([code, payload] {
                Receive(partner_msg{code, uint16_t(CONTROLLER * 256 + 200), uint16_t(GATEWAY_A * 256 + 200), 0, payload});
            });
        };
        if (!play.answer) return;
        if (m.code == 834) {
            if (play.refuse) reply(839, std::vector<uint8_t>(play.refuse_with.begin(), play.refuse_with.end()));
            else reply(835, {});
        }
        // A block under 528 bytes marks the end of the stream, so full blocks get no reply. A
        // stream of exactly 1056 bytes is therefore acknowledged only after its third, empty
        // block.
        if (m.code == 836 && m.payload.size() < 528) reply(837, {});
        if (m.code == 838) platform::Post([] { ShutdownShell(); });
    }

    static std::vector<sent_msg> Blocks() { return Sent_with(836); }

    // A snapshot of this database in the data folder; returns the length of its stream.
    int32_t Save_snapshot(const char* name, const char* desc)
    {
        // The description must fit in SNAPSHOT_DESC_MAX characters: a longer one is cut here,
        // while the seek below goes by its full length.
        char d[SNAPSHOT_DESC_MAX + 1];
        std::snprintf(d, sizeof d, "%s", desc);
        EXPECT_TRUE(Snapshot_save(name, d, false));
        const int f = File_open((std::string(szDbPath) + name).c_str(), 0);
        // Skips the description and its terminating zero, which precede the stream: "Store 12"
        // gives offset 9.
        File_seek(f, int32_t(std::strlen(desc) + 1), 0);
        static uint8_t out[STAGING_BUFFER_SIZE];
        // Goes in as the room in the buffer and comes back as the length of the stream.
        int32_t len = STAGING_BUFFER_SIZE;
        EXPECT_EQ(Db_xfer_file(f, out, &len, 1), AOK);
        File_close(f);
        return len;
    }

    std::filesystem::path dir_;
};

// The four queued answers serve the opening, the file choice, the transfer and the reset in that
// order. The name is typed in lower case and expected in upper case, both in the 834 message and
// in the database image.
TEST_F(Staging, WizardLoadsTheChosenFileIntoTheController)
{
    const int32_t length = Save_snapshot("TEST1.S38", "Store 12");
    // Ensures at least two blocks, so that the numbering and the shorter last block are really
    // exercised.
    ASSERT_GT(length, 528);
    ASSERT_EQ(Run_script_text("answer OK\nanswer OK | test1\nanswer OK\nanswer OK\n"), 0);
    EXPECT_EQ(LoadDatabaseWizard(nullptr), 1);

    const auto start = Sent_with(834);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].src, GATEWAY_A * 256 + 201);
    EXPECT_EQ(start[0].dst, CONTROLLER * 256 + 200);
    EXPECT_EQ(start[0].rc, 2);
    ASSERT_EQ(start[0].payload.size(), 40u);
    EXPECT_STREQ(reinterpret_cast<const char*>(start[0].payload.data()), "TEST1");
    // The 40-byte payload holds the file name from byte 0 and the description from byte 9.
    EXPECT_STREQ(reinterpret_cast<const char*>(start[0].payload.data() + 9), "Store 12");
    EXPECT_STREQ(reinterpret_cast<const char*>(db_image + IMG_LD_FILENAME), "TEST1");

    // The stream goes out whole, in numbered blocks of 528, the last one shorter.
    const auto blocks = Blocks();
    // The formula also covers the closing empty block. A length of 1300 gives 1300 / 528 + 1 = 3
    // blocks of 528, 528 and 244 bytes; 1056 gives 3 as well, the last with 1056 % 528 = 0 bytes.
    ASSERT_EQ(blocks.size(), size_t(length / 528 + 1));
    int32_t total = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].seq, i + 1);
        EXPECT_EQ(blocks[i].payload.size(), i + 1 < blocks.size() ? 528u : size_t(length % 528));
        total += int32_t(blocks[i].payload.size());
    }
    EXPECT_EQ(total, length);
    // The reset goes out once the controller has the whole file, and its end closes the gateway.
    const auto reset = Sent_with(838);
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_TRUE(platform::Quit_requested());
    EXPECT_EQ(wizard_dialog, nullptr);
    EXPECT_FALSE(platform::Timer_is_set(STAGING_TIMER_ID));
}

// Drives the timer procedure by hand over a buffer the test fills. An exact multiple of 528 must
// be followed by an empty block, otherwise the receiver would have no short block to recognise the
// end by.
TEST_F(Staging, StreamSplitsIntoBlocks)
{
    const struct {
        int length;
        std::vector<size_t> sizes;
    } cases[] = {{1056, {528, 528, 0}}, {1000, {528, 472}}, {528, {528, 0}}, {1, {1}}};
    // With no replies, neither 835 nor 837 can move the step on while the test calls the timer
    // procedure itself.
    play.answer = false;
    for (const auto& c : cases) {
        link_test::Sent().clear();
        staging_dialog dlg;
        dlg.step = STAGING_TRANSFER;
        StagingTransferDlgProc(&dlg, STAGING_EV_OPEN, nullptr);
        for (int i = 0; i < c.length; ++i) staging_buffer[i] = uint8_t(i);
        // Set after the step is opened, so that these values replace whatever opening left there.
        // The bytes from staging_next up to staging_end are what remains to be sent.
        staging_next = 0;
        staging_end = c.length;
        staging_block = 0;
        // staging_block is 0 both before the first block and after the last, so the first pass is
        // let in by its period number. For 1000 bytes the loop sends 528, then 472, and stops when
        // the number returns to 0. The limit of 10 keeps a stream that never ends from hanging the
        // test.
        for (int period = 0; period < 10 && (period == 0 || staging_block != 0); ++period) {
            StagingTimerProc(nullptr, 0, STAGING_TIMER_ID, 0);
            platform::Advance(STAGING_BLOCK_WAIT_MS);
        }
        const auto blocks = Blocks();
        ASSERT_EQ(blocks.size(), c.sizes.size()) << c.length;
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].payload.size(), c.sizes[i]) << c.length << " block " << i + 1;
            EXPECT_EQ(blocks[i].seq, i + 1) << c.length;
        }
        EXPECT_EQ(staging_block, 0) << c.length;
        StagingTransferDlgProc(&dlg, STAGING_EV_CANCEL, nullptr);
        EXPECT_EQ(dlg.result, 0);
    }
}

TEST_F(Staging, RepliesEndOnlyTheOpenTransferStep)
{
    Save_snapshot("TEST1.S38", "Store 12");
    std::snprintf(chosen_name, sizeof chosen_name, "TEST1");
    const struct {
        const char* what;
        bool refuse;
        std::string text;
        size_t boxes;
    } cases[] = {
        {"refused without a text", true, "", 0},
        {"refused with the controller's text", true, "Backup failed", 1},
    };
    for (const auto& c : cases) {
        boxes.clear();
        play.refuse = c.refuse;
        play.refuse_with = c.text;
        ASSERT_EQ(Run_script_text("answer OK\n"), 0);
        EXPECT_EQ(Run_staging_step_headless(nullptr, STAGING_TRANSFER), 0) << c.what;
        ASSERT_EQ(boxes.size(), c.boxes) << c.what;
        if (c.boxes) {
            // The box is made of "@", the phrase as heading, a line break and the controller's own
            // text.
            EXPECT_EQ(boxes[0], "@" + std::string(Get_phrase(3346)) + "\n" + c.text) << c.what;
        }
        EXPECT_TRUE(Blocks().empty()) << c.what;
    }

    // A reply while no staging step is open changes nothing and is released.
    ASSERT_EQ(Receive(partner_msg{837, uint16_t(CONTROLLER * 256 + 200), uint16_t(GATEWAY_A * 256 + 200), 0, {}}), 0);
    EXPECT_EQ(wizard_dialog, nullptr);
}

TEST_F(Staging, UnreadableFileEndsTheTransferWithAFileError)
{
    const struct {
        const char* what;
        // Empty means that no file is written at all. The zero byte of the last case is appended
        // as a character, since a string literal would be cut off at it.
        std::string bytes;
    } cases[] = {
        {"missing", ""},
        {"description without its end", std::string(40, 'x')},
        {"no stream", std::string("desc") + '\0' + "garbage"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        // Removes the previous case's file, so that a case without bytes really finds none.
        std::filesystem::remove(dir_ / "BAD.S38");
        if (!c.bytes.empty()) {
            FILE* f = std::fopen((dir_ / "BAD.S38").c_str(), "wb");
            std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
            std::fclose(f);
        }
        std::snprintf(chosen_name, sizeof chosen_name, "BAD");
        ASSERT_EQ(Run_script_text("answer OK\n"), 0);
        EXPECT_EQ(Run_staging_step_headless(nullptr, STAGING_TRANSFER), 0) << c.what;
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(boxes[0].rfind("@" + std::string(Get_phrase(3335)) + "\n", 0), 0u) << boxes[0];
        EXPECT_NE(boxes[0].find("BAD.S38"), std::string::npos) << boxes[0];
        EXPECT_TRUE(Blocks().empty()) << c.what;
    }
    // A chosen name that leaves the database folder is never opened.
    boxes.clear();
    std::snprintf(chosen_name, sizeof chosen_name, "../X");
    ASSERT_EQ(Run_script_text("answer OK\n"), 0);
    EXPECT_EQ(Run_staging_step_headless(nullptr, STAGING_TRANSFER), 0);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(Staging, StepTextsCarryTheHistoryWarningAndTheUpgradeNote)
{
    const std::string warning = Get_phrase(3359);
    // The warning belongs to states above 3, so these two values lie on either side of the limit.
    for (int state : {3, 4}) {
        Db_putval(state, hist_state);
        for (int step : {STAGING_OPENING, STAGING_RESET}) {
            staging_dialog dlg;
            dlg.step = step;
            (step == STAGING_OPENING ? OpeningScreenDlgProc : StagingResetDlgProc)(&dlg, STAGING_EV_OPEN, nullptr);
            EXPECT_EQ(dlg.text.find(warning) != std::string::npos, state > 3) << state << " step " << step;
            (step == STAGING_OPENING ? OpeningScreenDlgProc : StagingResetDlgProc)(&dlg, STAGING_EV_CANCEL, nullptr);
        }
    }
    // The note names the running version only when the chosen file's differs.
    version_info running{};
    Db_version_info(&running, IMG_VERSION_CURRENT, -1);
    const std::string note = std::string("(will Upgrade to ") + running.text;
    for (bool same : {true, false}) {
        const std::string version = same ? running.text : "R01.000";
        // At most seven characters of the version are kept, which "R01.000" fills exactly.
        std::snprintf(chosen_version, sizeof chosen_version, "%.7s", version.c_str());
        staging_dialog dlg;
        dlg.step = STAGING_TRANSFER;
        StagingTransferDlgProc(&dlg, STAGING_EV_OPEN, nullptr);
        EXPECT_EQ(dlg.text.find(note) != std::string::npos, !same) << dlg.text;
        StagingTransferDlgProc(&dlg, STAGING_EV_CANCEL, nullptr);
    }
}

// The scripts cancel at the opening, at the file choice and at the transfer before its OK. The
// wizard returns 1 here as it does after a full load, so the absence of 834 and 838 is what shows
// that nothing was started.
TEST_F(Staging, CancelAtAnyStepEndsTheWizard)
{
    Save_snapshot("TEST1.S38", "Store 12");
    const char* scripts[] = {"answer Cancel\n", "answer OK\nanswer Cancel\n", "answer OK\nanswer OK | test1\nanswer Cancel\n"};
    for (const char* s : scripts) {
        link_test::Sent().clear();
        ASSERT_EQ(Run_script_text(s), 0);
        EXPECT_EQ(LoadDatabaseWizard(nullptr), 1);
        EXPECT_TRUE(Sent_with(834).empty()) << s;
        EXPECT_TRUE(Sent_with(838).empty()) << s;
        EXPECT_EQ(wizard_dialog, nullptr) << s;
    }
}

// Load Files with the gateway's database task played by the test: each 863 it takes.
class LoadFiles : public Staging {
protected:
    void SetUp() override
    {
        Staging::SetUp();
        to_own_dbif.clear();
        // Takes the place of task 200, the one the gateway addresses its own 863 messages to, so
        // each file request ends up in the list.
        Set_task_entry(200, [](task_msg* msg) {
            to_own_dbif.push_back(*msg);
            Release_buffer(msg, 200);
        });
    }
    static std::string Path_of(const task_msg& m)
    {
        // The path starts after four leading bytes and ends with a zero. The cast only satisfies
        // Msg_payload's parameter; nothing is written.
        return reinterpret_cast<const char*>(Msg_payload(const_cast<task_msg*>(&m)) + 4);
    }
};

TEST_F(LoadFiles, LastChosenGoesFirstAndTheOthersFollowFromTheQueue)
{
    const std::string folder = szDbPath;
    ASSERT_EQ(Run_script_text("answer OK | a.emf | b.lst | c.txt\n"), 0);
    ChooseLoadFiles(nullptr);
    ASSERT_EQ(to_own_dbif.size(), 1u);
    const task_msg& first = to_own_dbif[0];
    EXPECT_EQ(Msg_code(&first), 863);
    EXPECT_EQ(Msg_src(&first), GATEWAY_A * 256 + 200);
    EXPECT_EQ(Msg_dst(&first), GATEWAY_A * 256 + 200);
    EXPECT_EQ(Msg_payload(const_cast<task_msg*>(&first))[0], 3);
    EXPECT_EQ(Path_of(first), folder + "c.txt");
    EXPECT_EQ(Msg_len(&first), 4 + Path_of(first).size() + 1);
    // The last of the three choices has already been sent, so the queue holds the first two in the
    // order they were chosen.
    EXPECT_EQ(std::string(load_queue[0]), folder + "a.emf");
    EXPECT_EQ(std::string(load_queue[1]), folder + "b.lst");

    // Each further file 5 s after the previous one has finished.
    for (const char* next : {"a.emf", "b.lst"}) {
        const size_t before = to_own_dbif.size();
        // Plays the end of the previous file. The clock then stops 100 ms short of the wait, where
        // nothing may have been sent, and moves 200 ms on to 100 ms past it, where exactly one
        // more file must have gone.
        SendNextLoadFile();
        platform::Advance(LOAD_NEXT_FILE_WAIT_MS - 100);
        EXPECT_EQ(to_own_dbif.size(), before) << next;
        platform::Advance(200);
        ASSERT_EQ(to_own_dbif.size(), before + 1) << next;
        EXPECT_EQ(Path_of(to_own_dbif.back()), folder + next);
    }
    // With the queue used up, a further call must send nothing, even after twice the wait.
    SendNextLoadFile();
    platform::Advance(LOAD_NEXT_FILE_WAIT_MS * 2);
    EXPECT_EQ(to_own_dbif.size(), 3u);

    // One file chosen: sent at once, nothing queued; a new choice discards what was left.
    std::snprintf(load_queue[5], LOAD_PATH_SIZE, "%s", "left over");
    ASSERT_EQ(Run_script_text("answer OK | logo.lgo\n"), 0);
    ChooseLoadFiles(nullptr);
    ASSERT_EQ(to_own_dbif.size(), 4u);
    EXPECT_EQ(Path_of(to_own_dbif.back()), folder + "logo.lgo");
    // A first byte of zero marks a free slot; the path planted in slot 5 shows that the queue is
    // cleared beyond the slots the new choice needs.
    EXPECT_EQ(load_queue[5][0], 0);
}

// One bad name refuses the whole choice: in the second script a.emf is valid, yet it is neither
// sent nor queued. A subfolder of the data folder is refused as well.
TEST_F(LoadFiles, FilesOutsideTheDataFolderAreRefused)
{
    for (const char* script : {"answer OK | ../secret.txt\n", "answer OK | a.emf | ../../etc/passwd\n",
                               "answer OK | sub/x.emf\n", "answer Cancel\n"}) {
        boxes.clear();
        ASSERT_EQ(Run_script_text(script), 0);
        ChooseLoadFiles(nullptr);
        EXPECT_TRUE(to_own_dbif.empty()) << script;
        // Each refusal shows one box, while cancelling shows none.
        EXPECT_EQ(boxes.size(), std::string(script).find("Cancel") == std::string::npos ? 1u : 0u) << script;
        EXPECT_EQ(load_queue[0][0], 0) << script;
    }
}

}  // namespace

}  // namespace staging_test_file
