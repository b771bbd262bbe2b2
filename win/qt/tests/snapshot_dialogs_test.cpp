// The save and load dialog on Qt (offscreen): what it lists and preselects, the checks of OK
// with their boxes, the question before overwriting, load mode's read-only edits and its
// version filter, and the windowed Save Database that writes the chosen file.
// The database fixture comes before any Qt header: Qt defines "slots" as a word.
#include "Database/tests/engine_fixture.h"
#include "win/qt/snapshot_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QEventLoop>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "text/phrases.h"
#include "kernel/shell.h"
#include "platform/loop.h"
#include "platform/files.h"
#include "win/qt/event_dispatcher.h"
#include "win/qt/tests/qt_test_app.h"
#include "win/settings.h"
#include "win/shell_services.h"
#include "win/snapshot.h"
#include "win/snapshot_dialog.h"
#include "kernel/tests/temp_folder.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace snapshot_dialogs_test_file {

namespace {

namespace fs = std::filesystem;

// Drives the save and load dialog without a user, against a temporary data folder that SetUp fills
// with two snapshots. Capture_box takes the place of the shell's message box: it records each box
// in boxes and answers with box_answer, so a test can refuse or accept a question. Tests fill the
// edits, call ok() and then compare the dialog's result, the recorded boxes and the chosen_
// globals. Where the dialog runs its own nested loop, a timer finds it among the top-level widgets
// and acts on it.
std::vector<std::string> boxes;
int box_answer = IDOK;

int Capture_box(void*, unsigned, const char* caption, const char* body)
{
    // Caption and body are joined as "caption|body", so one compare covers both and a prefix up to
    // the bar checks the caption alone.
    boxes.push_back(std::string(caption) + "|" + body);
    return box_answer;
}

class SnapshotDialogTest : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        Qt_test_app();
        // A fresh loop: no quit left over from an earlier test ends the dialogs' nested loops.
        platform::Loop_init(platform::Clock_mode::virtual_time, 1765699200);
        Watch_qt_wakeup();
        dir = Test_temp_folder("snapdlg_");
        // Files left by an earlier run would change the count of two snapshots that the tests
        // expect.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The file layer must accept the folder before the first Snapshot_save below writes into
        // it.
        ASSERT_EQ(platform::Fs_allow_root(dir.string()), 0) << "the file layer refused the test's folder";
        std::snprintf(szDbPath, sizeof szDbPath, "%s/", dir.string().c_str());
        Set_settings_file_path((dir / "QRA47.INI").string().c_str());
        Shell_desktop d{};
        d.message_box = Capture_box;
        Install_desktop_services(d, nullptr);
        boxes.clear();
        box_answer = IDOK;
        last_snapshot_name[0] = 0;
        char desc[] = "plant one";
        // PLANT is saved before ALPHA, so a list in order of saving would fail the sorting checks.
        ASSERT_TRUE(Snapshot_save("PLANT.S38", desc, false));
        char desc2[] = "second";
        ASSERT_TRUE(Snapshot_save("ALPHA.S38", desc2, false));
        // Boxes raised by these two saves must not count in the tests, which expect exact numbers.
        boxes.clear();
    }
    // Undoes the process-wide settings path, services and allowed root before the base class ends,
    // since they would outlive the fixture and point the next test at a deleted folder.
    void TearDown() override
    {
        Set_settings_file_path(nullptr);
        Reset_shell_services();
        platform::Fs_forget_root(dir.string());
        fs::remove_all(dir);
        Engine::TearDown();
    }
    fs::path dir;
};

TEST_F(SnapshotDialogTest, SaveModeListsSortedAndPreselectsTheLastSnapshot)
{
    std::snprintf(last_snapshot_name, sizeof last_snapshot_name, "PLANT");
    SaveLoadDialog dialog(nullptr, SNAPSHOT_DIALOG_SAVE);
    ASSERT_EQ(dialog.list()->count(), 2);
    EXPECT_TRUE(dialog.list()->item(0)->text().startsWith("alpha"));
    EXPECT_TRUE(dialog.list()->item(1)->text().startsWith("plant"));
    EXPECT_EQ(dialog.list()->currentRow(), 1);
    EXPECT_EQ(dialog.nameEdit()->text(), "plant");
    EXPECT_EQ(dialog.descriptionEdit()->text(), "plant one");
    EXPECT_EQ(dialog.nameEdit()->maxLength(), 8);
    EXPECT_EQ(dialog.descriptionEdit()->maxLength(), 30);
    EXPECT_EQ(dialog.pathLine()->text().toStdString(), std::string(szDbPath));
    EXPECT_EQ(dialog.windowTitle().toStdString(), Save_load_title(SNAPSHOT_DIALOG_SAVE));

    // Choosing a line fills the edits; a description that differs selects nothing.
    dialog.list()->setCurrentRow(0);
    EXPECT_EQ(dialog.nameEdit()->text(), "alpha");
    EXPECT_STREQ(chosen_name, "ALPHA");
    dialog.descriptionEdit()->setText("other");
    // QLineEdit emits textEdited only for typing, not for setText, so the signal is sent by hand
    // to imitate the user.
    Q_EMIT dialog.descriptionEdit()->textEdited("other");
    EXPECT_EQ(dialog.list()->currentRow(), -1);
}

TEST_F(SnapshotDialogTest, OkChecksTheNameAndTheDescription)
{
    SaveLoadDialog dialog(nullptr, SNAPSHOT_DIALOG_SAVE);
    struct row {
        const char* name;
        const char* desc;
        const char* box;
    };
    // One dialog serves all rows, so each refusal must also leave it usable for the next. The
    // names fail as empty, with a leading hyphen and with a dot; a description of blanks alone
    // counts as empty.
    const row rows[] = {
        {"", "x", "Invalid File Name"},
        {"-lead", "x", "Invalid File Name"},
        {"bad.nam", "x", "Invalid File Name"},
        {"fine", "", "Invalid File Description"},
        {"fine", "   ", "Invalid File Description"},
    };
    for (const row& r : rows) {
        boxes.clear();
        dialog.nameEdit()->setText(r.name);
        dialog.descriptionEdit()->setText(r.desc);
        dialog.descriptionEdit()->setFocus();
        dialog.ok();
        EXPECT_EQ(dialog.result(), 0) << r.name;
        ASSERT_EQ(boxes.size(), 1u) << r.name;
        EXPECT_NE(boxes[0].find(r.box), std::string::npos) << boxes[0];
        // rfind with position 0 can match only at the start, so this checks that the caption is
        // phrase 3336.
        EXPECT_EQ(boxes[0].rfind(std::string(Get_phrase(3336)) + "|", 0), 0u) << boxes[0];
    }
    boxes.clear();
    dialog.nameEdit()->setText("new_1");
    dialog.descriptionEdit()->setText("  a new file");
    dialog.descriptionEdit()->setFocus();
    dialog.ok();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dialog.result(), 1);
    // The name is turned to upper case and the description loses its leading blanks on the way to
    // the globals.
    EXPECT_STREQ(chosen_name, "NEW_1");
    EXPECT_STREQ(chosen_desc, "a new file");
}

TEST_F(SnapshotDialogTest, OverwritingAsksAndCancelKeepsTheDialogOpen)
{
    SaveLoadDialog dialog(nullptr, SNAPSHOT_DIALOG_SAVE);
    dialog.nameEdit()->setText("plant");
    dialog.descriptionEdit()->setText("replaced");
    dialog.descriptionEdit()->setFocus();
    box_answer = IDCANCEL;
    dialog.ok();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::string(Get_phrase(3347)) + ": PLANT|" + Get_phrase(3344) + ": PLANT");
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(dialog.nameEdit()->text(), "plant");
    box_answer = IDOK;
    dialog.ok();
    EXPECT_EQ(dialog.result(), 1);
}

TEST_F(SnapshotDialogTest, LoadModeShowsTheChoiceReadOnly)
{
    SaveLoadDialog dialog(nullptr, SNAPSHOT_DIALOG_LOAD);
    EXPECT_TRUE(dialog.nameEdit()->isReadOnly());
    EXPECT_TRUE(dialog.descriptionEdit()->isReadOnly());
    ASSERT_EQ(dialog.list()->count(), 2);
    EXPECT_EQ(dialog.list()->currentRow(), -1);
    dialog.list()->setCurrentRow(1);
    EXPECT_STREQ(chosen_name, "PLANT");
    EXPECT_EQ(std::string(chosen_version).size(), 7u);
    EXPECT_EQ(std::string(chosen_date).size(), 17u);
    dialog.list()->setFocus();
    dialog.ok();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_STREQ(chosen_desc, "plant one");
}

// Runs the windowed Save Database while a timer acts on its dialog once it shows.
int Save_with(const std::function<void(SaveLoadDialog*)>& act)
{
    QTimer timer;
    // An interval of 0 fires on each pass of the event loop, so the handler keeps looking until
    // the dialog is visible.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<SaveLoadDialog*>(w); d && d->isVisible()) {
                // Stopped before acting: a nested loop inside act would otherwise fire the timer
                // again and act twice.
                timer.stop();
                act(d);
                return;
            }
    });
    timer.start();
    const int result = Qt_save_database_dialog(nullptr);
    timer.stop();
    return result;
}

// Once the application was told to quit, every nested loop returns at once.
bool Application_quitting()
{
    // The zero timer ends the probe with 0. After a quit request exec() returns -1 without serving
    // the timer, which is the answer looked for.
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&] { probe.exit(0); });
    return probe.exec() != 0;
}

TEST_F(SnapshotDialogTest, WindowedSaveDatabaseWritesTheChoiceAndCancelWritesNothing)
{
    if (Application_quitting()) GTEST_SKIP() << "an earlier test made the application quit";
    // The result is 1 for a cancelled dialog as well as for a saved one, so only the file shows
    // whether anything was written.
    EXPECT_EQ(Save_with([](SaveLoadDialog* d) {
                  d->nameEdit()->setText("fresh");
                  d->reject();
              }),
              1);
    EXPECT_FALSE(fs::exists(dir / "FRESH.S38"));
    EXPECT_EQ(wizard_dialog, nullptr);

    EXPECT_EQ(Save_with([](SaveLoadDialog* d) {
                  d->nameEdit()->setText("fresh");
                  d->descriptionEdit()->setText("made by the dialog");
                  d->descriptionEdit()->setFocus();
                  d->ok();
              }),
              1);
    EXPECT_TRUE(fs::exists(dir / "FRESH.S38"));
    EXPECT_STREQ(last_snapshot_name, "FRESH");
}

TEST_F(SnapshotDialogTest, SaveFlowSavesTheChoiceOfTheDialog)
{
    // The callback takes the place of the dialog's display: it gets the mode and returns the
    // result, where 1 means save and 0, as in the last check, means cancelled.
    const int result = Save_database_with_dialog(nullptr, [](void*, int mode) {
        SaveLoadDialog d(nullptr, mode);
        d.nameEdit()->setText("flow");
        d.descriptionEdit()->setText("saved by the flow");
        d.descriptionEdit()->setFocus();
        d.ok();
        return d.result();
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(fs::exists(dir / "FLOW.S38"));
    EXPECT_STREQ(last_snapshot_name, "FLOW");
    EXPECT_EQ(Save_database_with_dialog(nullptr, [](void*, int) { return 0; }), 1);
}

}  // namespace

}  // namespace snapshot_dialogs_test_file
