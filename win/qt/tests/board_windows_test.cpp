// The board simulator windows off screen: the toggle opens and closes each window once, the
// open key follows how it was closed, a click switches a relay and the board field's Enter
// moves the window to another board.
// The database headers come before Qt's, whose "slots" macro they would meet otherwise.
#include "Database/tests/engine_fixture.h"

#include "win/qt/board_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>

#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>

#include "Database/board_points.h"
#include "hooks/bp_num_hook.h"
#include "Database/point_tables.h"
#include "platform/profile.h"
#include "win/board_sim.h"
#include "win/menu_registry.h"
#include "win/qt/tests/qt_test_app.h"
#include "win/settings.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace board_windows_test_file {

namespace {

using engine_test::Store;

void Click(QWidget* w)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

void Key(QWidget* w, int key)
{
    QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &k);
}

class BoardWindows : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Qt_test_app();
        Engine::SetUp();
        Store<uint8_t>(uwjo_legacy_iotype, 0, 0);
        Db_rebuild_points();
        char tmpl[] = "/tmp/win38_board_win_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = (dir / "QRA47.INI").string();
        Set_settings_file_path(file.c_str());
        Reset_board_states();
    }
    void TearDown() override
    {
        Close_board_windows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Set_settings_file_path(nullptr);
        std::filesystem::remove_all(dir);
        Engine::TearDown();
    }
    std::string Ini(const char* section, const char* key)
    {
        char out[64] = {};
        platform::Profile_get_string(file.c_str(), section, key, "<none>", out, sizeof out);
        return out;
    }
    std::filesystem::path dir;
    std::string file;
};

TEST_F(BoardWindows, TheToggleOpensOnceAndClosesWithoutForgettingTheOpenKey)
{
    QWidget* w = ToggleRoBoardWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Board_window(BOARD_RO), w);
    EXPECT_TRUE(Board_window_open(3463));
    EXPECT_FALSE(Board_window_open(3464));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("RO - Board #1"));
    EXPECT_EQ(Ini("Win 38", "SimROBoard"), "1");
    // Closed by the toggle: the key stays, so the window opens again at the next start.
    EXPECT_EQ(ToggleRoBoardWindow(), nullptr);
    EXPECT_EQ(Board_window(BOARD_RO), nullptr);
    EXPECT_EQ(Ini("Win 38", "SimROBoard"), "1");
    // Closed by the user: the key becomes 0.
    w = ToggleRoBoardWindow();
    ASSERT_NE(w, nullptr);
    w->close();
    EXPECT_EQ(Board_window(BOARD_RO), nullptr);
    EXPECT_EQ(Ini("Win 38", "SimROBoard"), "0");
    // The command toggle answers whether the window exists.
    EXPECT_TRUE(Board_toggle_command(3464));
    EXPECT_FALSE(Board_toggle_command(3464));
    EXPECT_FALSE(Board_toggle_command(3466));
}

TEST_F(BoardWindows, AClickSwitchesARelayAndEnterChangesTheBoard)
{
    const uint16_t bp_num = point_type_rec[BOARD_RO].pnum[0];
    ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, 1), AOK);
    ASSERT_EQ(Db_putval(2 * 100 + 5 + 200, bp_num, BPINDEX, 1), AOK);  // board 5 channel 2: row 1
    platform::Profile_write_int(file.c_str(), "RO8 Simulator", "board", 5);
    QWidget* w = ToggleRoBoardWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("RO - Board #5"));
    const auto fields = w->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 10);  // eight state fields, board and module
    QLineEdit* row1 = fields[1];
    EXPECT_EQ(row1->text(), QStringLiteral("Off"));
    Click(row1);
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, 1), 1);
    EXPECT_EQ(row1->text(), QStringLiteral("On"));
    // A firmware change shows at the next refresh (Enter on the board field refreshes at once).
    Store<uint8_t>(digi_current_value, 0, 0);
    Key(fields[8], Qt::Key_Return);
    EXPECT_EQ(row1->text(), QStringLiteral("Off"));
    // Board 7 holds nothing: rows are empty; an out-of-range board is refused.
    QLineEdit* board = fields[8];
    board->setText(QStringLiteral("7"));
    Key(board, Qt::Key_Return);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("RO - Board #7"));
    EXPECT_EQ(Ini("RO8 Simulator", "board"), "7");
    board->setText(QStringLiteral("0"));
    Key(board, Qt::Key_Return);
    EXPECT_EQ(board->text(), QStringLiteral("7"));
    Key(board, Qt::Key_Up);
    EXPECT_EQ(board->text(), QStringLiteral("6"));
    Click(fields[1]);
    EXPECT_EQ(fields[1]->text(), QStringLiteral("Off"));
}

}  // namespace

TEST_F(BoardWindows, EveryRowFitsTheWindowAtItsFirstSize)
{
    // The rows are laid out by the font's text height: the name labels of all eight rows, the
    // last one included, lie inside the window, each below the one before, and so does every
    // control of a row.
    for (QWidget* (*toggle)() : {ToggleOiBoardWindow, ToggleRoBoardWindow, ToggleSiBoardWindow}) {
        QWidget* w = toggle();
        ASSERT_NE(w, nullptr);
        w->show();
        QApplication::processEvents();
        const std::string title = w->windowTitle().toStdString();
        std::set<int> row_tops;
        for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect g = child->geometry();
            if (g.height() <= 0) continue;
            EXPECT_LE(g.bottom(), w->height() - 1) << title << ": a control at y " << g.top() << " is cut";
            if (qobject_cast<QLabel*>(child) && g.left() < 30) row_tops.insert(g.top());
        }
        EXPECT_EQ(row_tops.size(), 8u) << title;
        int previous_bottom = -1;
        for (int top : row_tops) {
            EXPECT_GT(top, previous_bottom) << title;
            previous_bottom = top;
        }
        toggle();
    }
}

}  // namespace board_windows_test_file
