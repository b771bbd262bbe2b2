// The session window on Qt (offscreen): Enter in the output area runs the line under the caret
// (output here, or at the bottom with Shift), an empty line only breaks, the command line runs
// and keeps its history, the 32767-character limit stops the trace until Clear All Text, and
// Close writes its settings and takes the window out of the desktop table.
// The database fixture comes before any Qt header: Qt defines "slots" as a word.
#include "Database/tests/engine_fixture.h"
#include "win/qt/session_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <filesystem>
#include <string>

#include "diag/console.h"
#include "kernel/shell.h"
#include "platform/loop.h"
#include "win/qt/event_dispatcher.h"
#include "win/qt/tests/qt_test_app.h"
#include "win/session.h"
#include "win/settings.h"
#include "win/shell_services.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace session_window_test_file {

namespace {

namespace fs = std::filesystem;

class SessionWindowTest : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        Qt_test_app();
        // A fresh loop: no quit left over from an earlier test ends the dialogs' nested loops.
        platform::Loop_init(platform::Clock_mode::virtual_time, 1765699200);
        Watch_qt_wakeup();
        char tmpl[] = "/tmp/win38_sesswin_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        Set_settings_file_path((dir / "QRA47.INI").c_str());
        for (const ini_setting& r : ini_settings) saved.push_back(r.value);
        ini_settings[INI_PCPRINTF_SCRN].value = 1;
        ini_settings[INI_PCPRINTF_FILE].value = 0;
        Shell_desktop d{};
        Session_window_desktop(&d);
        Install_desktop_services(d, nullptr);
        window = CreateSessionWindow();
        ASSERT_NE(window, nullptr);
        window->output()->clear();
        session_text_full = 0;
    }
    void TearDown() override
    {
        Destroy_session_window();
        QApplication::processEvents();
        for (int i = 0; i < INI_SETTING_COUNT; ++i) ini_settings[i].value = saved[size_t(i)];
        Set_settings_file_path(nullptr);
        Reset_shell_services();
        fs::remove_all(dir);
        Engine::TearDown();
    }
    static void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(w, &press);
    }
    std::string Output() const { return window->output()->toPlainText().toStdString(); }
    void Set_output(const QString& text, int caret)
    {
        window->output()->setPlainText(text);
        QTextCursor c = window->output()->textCursor();
        c.setPosition(caret);
        window->output()->setTextCursor(c);
    }
    fs::path dir;
    std::vector<int32_t> saved;
    SessionWindow* window = nullptr;
};

TEST_F(SessionWindowTest, EnterRunsTheCaretLineAndDeletesWhatFollowed)
{
    Set_output("HELP\nold text\nmore\n", 2);
    Key(window->output(), Qt::Key_Return, Qt::NoModifier, "\r");
    const std::string out = Output();
    EXPECT_EQ(out.rfind("HELP\n", 0), 0u) << out;
    EXPECT_EQ(out.find("old text"), std::string::npos) << out;
    EXPECT_NE(out.find("PDESC"), std::string::npos) << out;  // the help text followed the command
}

TEST_F(SessionWindowTest, ShiftEnterAppendsTheOutputAtTheBottom)
{
    Set_output("HELP\nkept line", 1);
    Key(window->output(), Qt::Key_Return, Qt::ShiftModifier, "\r");
    const std::string out = Output();
    EXPECT_EQ(out.rfind("HELP\nkept line\n", 0), 0u) << out.substr(0, 40);
    EXPECT_NE(out.find("PDESC"), std::string::npos);
}

TEST_F(SessionWindowTest, EnterOnAnEmptyLineOnlyBreaksIt)
{
    Set_output("abc\n", 4);
    Key(window->output(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(Output(), "abc\n\n");
    Set_output("abc\ndef", 5);
    Key(window->output(), Qt::Key_Escape);
    EXPECT_EQ(Output(), "abc\n");
}

TEST_F(SessionWindowTest, CommandLineRunsAndWalksTheHistory)
{
    window->commandLine()->setPlainText("pdesc 4826");
    Key(window->commandLine(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_NE(Output().find("\n>pdesc 4826\n"), std::string::npos) << Output();
    EXPECT_EQ(window->commandLine()->toPlainText().toStdString(), "pdesc 4826");
    Key(window->commandLine(), Qt::Key_Down);
    EXPECT_EQ(window->commandLine()->toPlainText().toStdString(), "CLS");
    Key(window->commandLine(), Qt::Key_Up);
    Key(window->commandLine(), Qt::Key_Up);
    EXPECT_EQ(window->commandLine()->toPlainText().toStdString(), "HELP");
    Key(window->commandLine(), Qt::Key_Escape);
    EXPECT_TRUE(window->commandLine()->toPlainText().isEmpty());
    Key(window->commandLine(), Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_TRUE(window->commandLine()->toPlainText().isEmpty());
    EXPECT_EQ(session_key, SESSION_VK_TAB);

    // A password typed on the command line is masked in the echo, the history and the line.
    window->commandLine()->setPlainText("PUTVAL 4826 0 = 4711");
    Key(window->commandLine(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(Output().find("4711"), std::string::npos) << Output();
    EXPECT_EQ(window->commandLine()->toPlainText().toStdString().find("4711"), std::string::npos);
}

TEST_F(SessionWindowTest, TheNextCommandTypedReplacesTheOneThatRan)
{
    window->commandLine()->setFocus();
    window->commandLine()->setPlainText("GETB 4810");
    Key(window->commandLine(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(window->commandLine()->toPlainText().toStdString(), "GETB 4810");
    for (const char c : std::string("HELP")) Key(window->commandLine(), c, Qt::NoModifier, QString(QChar(c)));
    EXPECT_EQ(window->commandLine()->toPlainText().toStdString(), "HELP");
    Key(window->commandLine(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_NE(Output().find("\n>HELP\n"), std::string::npos) << Output().substr(0, 200);
    EXPECT_EQ(Output().find("4810HELP"), std::string::npos);
}

TEST_F(SessionWindowTest, AFullOutputAreaTakesNoTraceUntilClearAll)
{
    const std::string chunk(1000, 'x');
    for (int i = 0; i < 40; ++i) PcPrintf("%s", chunk.c_str());
    EXPECT_EQ(window->output()->document()->characterCount() - 1, SESSION_TEXT_LIMIT);
    EXPECT_EQ(session_text_full, 1);
    PcPrintf("late line\n");
    EXPECT_EQ(Output().find("late line"), std::string::npos);

    ClearSessionText();  // the firmware's Clear All Text
    EXPECT_EQ(session_text_full, 0);
    EXPECT_TRUE(Output().empty());
    PcPrintf("late line\n");
    EXPECT_EQ(Output(), "late line\n");
}

TEST_F(SessionWindowTest, CloseWritesTheSettingsAndLeavesTheDesktop)
{
    EXPECT_EQ(Desktop().session_window, window);
    EXPECT_EQ(useSession, 1);
    window->command(CMD_SESSION_CLOSE);
    EXPECT_EQ(Session_window(), nullptr);
    EXPECT_EQ(useSession, 0);
    EXPECT_EQ(Desktop().session_window, nullptr);
    EXPECT_EQ(Ini_get_int("Win 38", "SessionWin"), 0);
    EXPECT_EQ(Ini_get_int("Win 38", "SessionMenu"), 1);
    PcPrintf("nobody listens\n");  // the trace no longer reaches a window
    Toggle_session_window();
    ASSERT_NE(Session_window(), nullptr);
    EXPECT_EQ(useSession, 1);
    window = Session_window();
}

}  // namespace

}  // namespace session_window_test_file
