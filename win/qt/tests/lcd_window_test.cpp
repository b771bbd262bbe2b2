// The LCD window as a widget (offscreen): maximising and the caption's double click give the
// Large size and never a maximised window; a close while the networked controllers are being
// initialised asks first and "No" keeps the program; the grid scroll bar moves the grid; the
// private messages 1026 and 1027; and the test-script hooks press the PC keys that give each
// keypad code through the window's own key path.
#include "win/qt/lcd_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWindow>

#include <vector>

#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Database/db_access.h"
#include "network/link_task.h"
#include "Mmi/grid.h"
#include "Mmi/mmi_task.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "text/phrases.h"
#include "Mmi/screen_files.h"
#include "Mmi/screens.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"
#include "platform/loop.h"
#include "win/lcd_commands.h"
#include "win/lcd_geometry.h"
#include "testsupport/lcd_image.h"
#include "win/program.h"
#include "win/settings.h"
#include "testsupport/script.h"
#include "win/shell_services.h"
#include "win/snapshot.h"
#include "win/qt/phrase_menus.h"
#include "win/qt/tests/qt_test_app.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace lcd_window_test_file {

namespace {

std::vector<int> keys;
std::vector<std::string> boxes;
int box_answer = IDNO;

void Capture_mmi(task_msg* msg)
{
    if (Msg_kind(msg) == MSG_KIND_KEY) keys.push_back(Msg_key(msg) & 0xFF);
    Release_buffer(msg, mmiid);
}

int Box(void*, unsigned, const char* caption, const char* body)
{
    boxes.push_back(std::string(caption ? caption : "") + "|" + (body ? body : ""));
    return box_answer;
}

void Serve()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        Run_queued_tasks();
    }
}

class LcdWindowTest : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Qt_test_app();
        Kernel_fixture::SetUp();
        Watch_qt_wakeup();
        ASSERT_TRUE(Set_task_entry(mmiid, Capture_mmi));
        Kernel_start();
        keys.clear();
        boxes.clear();
        box_answer = IDNO;
        lcd_type = LCDTYPE_S4;
        Init_lcd(Program_lcd_device_frame(), nullptr);
        bAmxStyle = 1;
        sram_language = LANG_ENGLISH;
        Shell_desktop desktop{};
        Shell_services extra{};
        window = Create_lcd_window(&desktop);
        desktop.message_box = Box;
        Install_desktop_services(desktop, &extra);
        Install_lcd_window_script_hooks();
        window->show();
        BuildLcdSizeTable();
        SetLcdSize(lcd_size_small);
        Serve();
    }
    void TearDown() override
    {
        Destroy_lcd_window();
        pdef[Db_pidx(octl_init_flag)].value[0] = 0;
        ok_to_access_db = 0;
        bAmxStyle = 0;
        lcd_type = 0;
        current_screen = nullptr;
        Set_current_grid(nullptr);
        Reset_shell_services();
        Kernel_fixture::TearDown();
    }
    LcdWindow* window = nullptr;
};

TEST_F(LcdWindowTest, MaximisingAndTheCaptionDoubleClickGiveTheLargeSize)
{
    ASSERT_NE(lcd_size_small, lcd_size_large);
    window->setWindowState(Qt::WindowMaximized);
    Serve();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(lcd_size_current, lcd_size_large);

    SetLcdSize(lcd_size_small);
    QMouseEvent dbl(QEvent::NonClientAreaMouseButtonDblClick, QPointF(5, -5), QPointF(5, -5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &dbl);
    Serve();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(lcd_size_current, lcd_size_large);
    // The client then shows the device image at twice its size.
    EXPECT_EQ(window->client()->size(), QSize(640, 480));
}

TEST_F(LcdWindowTest, CloseWhileControllersInitialiseAsksAndNoKeepsTheProgram)
{
    ok_to_access_db = 1;
    pdef[Db_pidx(octl_init_flag)].value[0] = 253;
    box_answer = IDNO;
    window->close();
    Serve();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Initialization Warning"), std::string::npos) << boxes[0];
    EXPECT_FALSE(platform::Quit_requested());
    EXPECT_TRUE(window->isVisible());

    // Not initialising: no question (the program's end itself is the exit's own tests').
    pdef[Db_pidx(octl_init_flag)].value[0] = 251;
    boxes.clear();
    EXPECT_FALSE(Lcd_close_request() && !boxes.empty());
    EXPECT_TRUE(boxes.empty());
}

// The bar's actions become scroll codes: the position follows the grid's arithmetic (a page
// is the grid's visible rows, the bottom its total), and each scroll asks for the grid redraw
// (refresh mode 3). Moving the rows themselves is the grid's own tests'.
TEST_F(LcdWindowTest, GridScrollBarMovesTheGrid)
{
    static grid_rec grid{};
    grid = grid_rec{};
    grid.visible_rows = 8;
    grid.total_rows = 30;
    Set_current_grid(&grid);
    QScrollBar* bar = window->gridScrollBar();
    bar->setRange(0, 30);
    bar->setValue(0);
    struct Step {
        QAbstractSlider::SliderAction action;
        int position;
    };
    const Step steps[] = {{QAbstractSlider::SliderSingleStepAdd, 1}, {QAbstractSlider::SliderPageStepAdd, 9},
                          {QAbstractSlider::SliderSingleStepSub, 8}, {QAbstractSlider::SliderToMaximum, 30},
                          {QAbstractSlider::SliderPageStepSub, 22},  {QAbstractSlider::SliderToMinimum, 0}};
    for (const Step& step : steps) {
        refresh_mode = 0;
        bar->triggerAction(step.action);
        Serve();
        EXPECT_EQ(bar->value(), step.position) << step.action;
        EXPECT_EQ(refresh_mode, 3) << step.action;
    }
    // Without a grid the bar has nothing to move.
    Set_current_grid(nullptr);
    refresh_mode = 0;
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    Serve();
    EXPECT_EQ(refresh_mode, 0);
}

TEST_F(LcdWindowTest, PrivateMessagesRedrawAndRefit)
{
    ASSERT_EQ(Register_compiled_screens() >= 0, true);
    current_screen = Get_screen_rec(Find_screen(0));
    if (!current_screen) current_screen = Get_screen_rec(5616);
    ASSERT_NE(current_screen, nullptr);
    mmi_init_counter = 2;
    // 1026 redraws the screen from the clear: a stray mark on the bottom row goes.
    Write_cells(30, 23, "STRAYMARK", 9, 0);
    window->postPrivate(LCD_MSG_REDRAW);
    EXPECT_NE(lcd_image::Text_row(*cur_lcd_frame, 23).find("STRAYMARK"), std::string::npos)
        << "a posted message waits for the loop";
    Serve();
    EXPECT_EQ(lcd_image::Text_row(*cur_lcd_frame, 23).find("STRAYMARK"), std::string::npos);

    // 1027 rebuilds the size table and keeps a fixed style entry.
    SetLcdSize(LCD_SIZE_320);
    lcd_size_count = 0;
    window->postPrivate(LCD_MSG_REFIT);
    Serve();
    EXPECT_GT(lcd_size_count, 0);
    EXPECT_EQ(lcd_size_current, LCD_SIZE_320);
}

// Every key the script hooks know reaches the user-interface task as its code through the
// window's translation (the device-styled filter off, so every code passes).
TEST_F(LcdWindowTest, ScriptKeysTakeTheWindowsKeyPath)
{
    bAmxStyle = 0;
    const int codes[] = {1,  2,  3,  4,  9,  11, 12,  13,  14,  15,  16,  17,  18,  20,  21,  22,  23,
                         24, 25, 26, 129, 130, 131, 132, 143, 150, 152, 161, 162, 163, 176, 177, 'a', 'Z', '5', '.'};
    for (int code : codes) {
        keys.clear();
        std::string text;
        if (code >= 32 && code < 127) text = std::string("text ") + char(code);
        for (const char* name : {"F1", "F2", "F3", "F4", "F9", "F11", "F12", "Prev", "Next", "Home", "Esc", "PgUp",
                                 "PgDn", "+/-", "Enter", "Left", "Up", "Right", "Down", "Backspace", "F5", "F6",
                                 "F7", "F8", "Shift+Home", "Shift+Left", "Shift+Right", "Cut", "Copy", "Paste",
                                 "Delete", "Insert"})
            if (Script_key_code(name) == code) text = std::string("key ") + name;
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_EQ(Run_script_text(text), 0) << text;
        EXPECT_EQ(keys, std::vector<int>{code}) << text;
    }
}

// A menu step triggers the window's action; an id its menus do not carry fails the step.
TEST_F(LcdWindowTest, MenuStepTriggersTheWindowsAction)
{
    SetLcdSize(lcd_size_small);
    EXPECT_EQ(Run_script_text("menu 3456\n"), 0);
    EXPECT_EQ(lcd_size_current, lcd_size_large);
    EXPECT_EQ(Run_script_text("menu 3455\n"), 0);
    EXPECT_EQ(lcd_size_current, lcd_size_small);
    EXPECT_EQ(Run_script_text("menu 3440\n"), 1);
}

// A gateway window offers Load Files and Load Database to a supervisor (level 0) of its own
// connection only: the items are greyed for any other level and come back with the login.
TEST_F(LcdWindowTest, GatewayLoadItemsAreGreyedUnlessThisConnectionIsASupervisor)
{
    Destroy_lcd_window();
    unit_type = UNIT_GATEWAY;
    const uint8_t saved_uconn = this_uconn;
    this_uconn = 2;
    Shell_desktop desktop{};
    Shell_services extra{};
    window = Create_lcd_window(&desktop);
    desktop.message_box = Box;
    Install_desktop_services(desktop, &extra);
    for (int command : {LCMD_LOAD_FILES, LCMD_LOAD_DATABASE}) ASSERT_NE(Find_menu_action(window, command), nullptr);

    ASSERT_EQ(Db_putval(0, syst_auth_level, 1), AOK);  // another connection's supervisor
    ASSERT_EQ(Db_putval(3, syst_auth_level, 2), AOK);
    EnableLoadMenus();
    for (int command : {LCMD_LOAD_FILES, LCMD_LOAD_DATABASE})
        EXPECT_FALSE(Find_menu_action(window, command)->isEnabled()) << command;
    EXPECT_TRUE(Find_menu_action(window, LCMD_SAVE_DATABASE)->isEnabled());

    ASSERT_EQ(Db_putval(0, syst_auth_level, 2), AOK);
    EnableLoadMenus();
    for (int command : {LCMD_LOAD_FILES, LCMD_LOAD_DATABASE})
        EXPECT_TRUE(Find_menu_action(window, command)->isEnabled()) << command;

    this_uconn = saved_uconn;
    unit_type = UNIT_CONTROLLER;
}

// Where the window is on the desktop, its outer rectangle as the window system has it.
QRect Outer(const LcdWindow* w) { return w->frameGeometry(); }

// A drag on the window's own sizing border sizes it by the snapping rule: the size is the table
// entry nearest to where the pointer went, the corner opposite the dragged one stays put and the
// size is limited to the room from it. Device-styled the entries are the client sizes 320 + 32k
// by 240 + 24k; the window adds its frame and menu bar (dx, dy) and 4-pixel sizing borders; the
// script presses 2 pixels inside the border's outer edge.
TEST_F(LcdWindowTest, BorderDragSnapsToAnEntryAndKeepsTheOppositeCorner)
{
    // The window system offers no sizing of its own: the window's size is fixed.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    lcd_window_place.x = 60;
    lcd_window_place.y = 50;
    SetLcdSize(LCD_SIZE_320);
    Serve();
    ASSERT_EQ(window->client()->size(), QSize(320, 240));
    const QRect small = Outer(window);
    ASSERT_EQ(small.topLeft(), QPoint(60, 50));

    // Bottom-right by 330 x 250: the pointer at client 651, 491 wants dx + 651 by dy + 491, the
    // nearest entries k = 10 (dx + 640, 11 short) and k = 10 (dy + 480, 11 short).
    EXPECT_EQ(Run_script_text("drag bottom-right 330 250\nexpect client 640 480\nexpect kept top-left\n"), 0);
    EXPECT_EQ(lcd_size_current, 10);
    const QRect large = Outer(window);
    EXPECT_EQ(large.topLeft(), small.topLeft());
    EXPECT_EQ(large.size() - small.size(), QSize(320, 240));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());

    // Top-left by 330 x 250: W - x = 648 - 328 = 320 wants the first entry.
    EXPECT_EQ(Run_script_text("drag top-left 330 250\nexpect client 320 240\nexpect kept bottom-right\n"), 0);
    EXPECT_EQ(Outer(window).bottomRight(), large.bottomRight());
    EXPECT_EQ(Outer(window).topLeft(), QPoint(60 + 320, 50 + 240));

    // Right by 40 from the small size at 60, 50: x + dx = 361 + 8 = 369 is nearer to 360 (k = 1)
    // than to 328 or 392.
    lcd_window_place.x = 60;
    lcd_window_place.y = 50;
    SetLcdSize(LCD_SIZE_320);
    Serve();
    EXPECT_EQ(Run_script_text("drag right 40 0\nexpect client 352 264\nexpect kept top-left\n"), 0);
    EXPECT_EQ(Outer(window).topLeft(), QPoint(60, 50));

    // Left by 100: W - x = 360 + 102 = 462 wants k = 4 (456), but from the kept top-right corner
    // at 60 + 360 = 420 the widest entry that fits is k = 2 (392).
    EXPECT_EQ(Run_script_text("drag left -100 0\nexpect client 384 288\nexpect kept top-right\n"), 0);
    EXPECT_EQ(Outer(window).topLeft(), QPoint(420 - 392, 50));
}

// The size is limited to the room from the kept corner: a bottom-right drag near the desktop's
// right edge, a top-left drag near its left edge, each stop at the widest entry that fits.
TEST_F(LcdWindowTest, BorderDragIsLimitedToTheRoomFromTheKeptCorner)
{
    SetLcdSize(LCD_SIZE_320);
    Serve();
    const QRect small = Outer(window);
    // 100 pixels of room right of and below the window: dx + 416 (k = 3) is the widest that fits.
    lcd_window_place.x = screen_w - small.width() - 100;
    lcd_window_place.y = screen_h - small.height() - 100;
    SetLcdSize(LCD_SIZE_320);
    Serve();
    const QRect placed = Outer(window);
    ASSERT_EQ(placed.topLeft(), QPoint(screen_w - small.width() - 100, screen_h - small.height() - 100));
    EXPECT_EQ(Run_script_text("drag bottom-right 330 250\nexpect client 416 312\nexpect kept top-left\n"), 0);
    EXPECT_EQ(Outer(window).topLeft(), placed.topLeft());

    // 100 pixels left of and 80 above the window: from the bottom-right corner W + X = 428 wide.
    lcd_window_place.x = 100;
    lcd_window_place.y = 80;
    SetLcdSize(LCD_SIZE_320);
    Serve();
    const QRect corner = Outer(window);
    EXPECT_EQ(Run_script_text("drag top-left -330 -250\nexpect client 416 312\nexpect kept bottom-right\n"), 0);
    EXPECT_EQ(Outer(window).bottomRight(), corner.bottomRight());
    EXPECT_EQ(Outer(window).topLeft(), QPoint(4, 8));
}

// A press inside the client is no drag, and the pointer shows a border's direction over it.
TEST_F(LcdWindowTest, OnlyTheSizingBorderStartsADrag)
{
    SetLcdSize(LCD_SIZE_320);
    Serve();
    const QPoint inside = window->client()->mapTo(window, QPoint(100, 100));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(inside), QPointF(window->mapToGlobal(inside)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &press);
    EXPECT_FALSE(lcd_drag.active);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(inside), QPointF(window->mapToGlobal(inside)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &release);
    const QPoint edge(window->width() - 1, window->height() / 2);
    QMouseEvent over(QEvent::MouseMove, QPointF(edge), QPointF(window->mapToGlobal(edge)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &over);
    EXPECT_EQ(window->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(window->client()->size(), QSize(320, 240));
}

}  // namespace

namespace {

lcd_image::rgb_image Image(uint32_t w, uint32_t h, uint8_t value)
{
    lcd_image::rgb_image i;
    i.width = w;
    i.height = h;
    i.rgb.assign(size_t(w) * h * 3, value);
    return i;
}

// The window comparison: whole scale factors match, a single differing pixel is named with
// its device pixel, and a size that is no whole multiple is refused.
TEST(WindowMatchesDevice, ScaleDifferencesAndSizes)
{
    const lcd_image::rgb_image device = Image(4, 3, 7);
    std::string detail;
    EXPECT_TRUE(Window_matches_device(Image(4, 3, 7), device, &detail));
    EXPECT_TRUE(Window_matches_device(Image(8, 6, 7), device, &detail));
    lcd_image::rgb_image window = Image(8, 6, 7);
    window.rgb[(5 * 8 + 3) * 3 + 1] = 9;
    EXPECT_FALSE(Window_matches_device(window, device, &detail));
    EXPECT_NE(detail.find("window pixel (3, 5)"), std::string::npos) << detail;
    EXPECT_NE(detail.find("device pixel (1, 2)"), std::string::npos) << detail;
    for (const auto& bad : {Image(6, 3, 7), Image(8, 5, 7), Image(2, 1, 7), Image(0, 0, 7)}) {
        EXPECT_FALSE(Window_matches_device(bad, device, &detail));
        EXPECT_NE(detail.find("no whole multiple"), std::string::npos) << detail;
    }
}

// Without a window the window steps fail with an error and parse errors name the line.
TEST(ScriptWindowSteps, ParseAndHeadlessRefusal)
{
    Set_script_window(nullptr);
    std::vector<Script_step> steps;
    std::string error;
    EXPECT_TRUE(Parse_script("menu 3456\ndump window a.png\nexpect window\n", &steps, &error)) << error;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].key, 3456);
    EXPECT_FALSE(Parse_script("menu\nmenu 0\nmenu x\ndump window a.txt\ndump window ../a.png\nexpect window 3\n",
                              &steps, &error));
    for (int line = 1; line <= 6; ++line)
        EXPECT_NE(error.find("script line " + std::to_string(line) + ":"), std::string::npos) << error;
    EXPECT_EQ(Run_script_text("dump window a.png\n"), 1);
    EXPECT_EQ(Run_script_text("expect window\n"), 1);
    EXPECT_EQ(Run_script_text("drag right 10 0\n"), 1);
    EXPECT_EQ(Run_script_text("expect client 320 240\n"), 1);

    EXPECT_TRUE(Parse_script("drag Bottom-Right -20 +30\nexpect client 640 480\nexpect kept top-left\n", &steps,
                             &error))
        << error;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].key, 8);
    EXPECT_EQ(steps[0].row, -20);
    EXPECT_EQ(steps[0].col, 30);
    EXPECT_EQ(steps[1].row, 640);
    EXPECT_EQ(steps[2].key, 4);
    EXPECT_FALSE(Parse_script("drag\ndrag middle 1 1\ndrag left 1\ndrag left 1 5001\nexpect client 0 5\n"
                              "expect kept left\n",
                              &steps, &error));
    for (int line = 1; line <= 6; ++line)
        EXPECT_NE(error.find("script line " + std::to_string(line) + ":"), std::string::npos) << error;
}

}  // namespace

}  // namespace lcd_window_test_file
