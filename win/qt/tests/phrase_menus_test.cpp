// The LCD window's and the session window's menu bars built from phrases: their layout by
// mode, commands reaching the owner's handler, help lines while hovering, the relabel after a
// language change, check marks and dialog controls.
#include "win/qt/phrase_menus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

#include <vector>

#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/msg_line.h"
#include "text/phrases.h"
#include "kernel/system.h"
#include "kernel/tests/kernel_fixture.h"
#include "win/lcd_commands.h"
#include "win/menu_registry.h"
#include "win/shell_services.h"
#include "win/qt/tests/qt_test_app.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace phrase_menus_test_file {

namespace {

// Ids passed to the command handler, in call order. It has static storage, so the handler lambda
// reaches it without a capture, and SetUp empties it before each test.
std::vector<uint32_t> chosen;

// Gives each test two bare main windows registered as the desktop's LCD and session windows, with
// no menus yet. A test builds the menus itself, after choosing unit_type.
class PhraseMenusTest : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        // The application has to exist before the first QMainWindow is constructed.
        Qt_test_app();
        Kernel_fixture::SetUp();
        Build_phrase_table();
        Init_lcd(nullptr, nullptr);
        msg_line = msg_line_rec{};
        Clear_menu_records();
        chosen.clear();
        sram_language = LANG_ENGLISH;
        lcd = new QMainWindow;
        session = new QMainWindow;
        Shell_desktop desk{};
        desk.lcd_window = lcd;
        desk.session_window = session;
        // The services are copied into a local first, so the pointer passed on does not refer to
        // what Shell() returned.
        const Shell_services current = Shell();
        Install_desktop_services(desk, &current);
    }
    void TearDown() override
    {
        const Shell_services current = Shell();
        // An empty desktop goes in before the windows are deleted, so the desktop table never
        // holds pointers to dead windows.
        Install_desktop_services(Shell_desktop{}, &current);
        delete lcd;
        // May be null here: the test that destroys the session window clears the pointer, and
        // deleting null does nothing.
        delete session;
        Clear_menu_records();
        for (auto& [id, text] : german) phrase_table[LANG_GERMAN][id] = text;
        sram_language = LANG_ENGLISH;
        useSession = 0;
        Kernel_fixture::TearDown();
    }
    void German(uint16_t id, const char* text)
    {
        // emplace keeps an existing entry, so a second override of the same id still saves the
        // first text for TearDown to restore. Only pointers are stored, so text must outlive the
        // test, as a string literal does.
        german.emplace(id, phrase_table[LANG_GERMAN][id]);
        phrase_table[LANG_GERMAN][id] = text;
    }
    static QStringList Titles(QMenuBar* bar)
    {
        QStringList out;
        for (QAction* a : bar->actions()) out << a->text();
        return out;
    }
    static QStringList Items(QMenu* menu)
    {
        QStringList out;
        // A separator becomes "-", so the expected lists also check grouping, and separators count
        // towards the list's size.
        for (QAction* a : menu->actions()) out << (a->isSeparator() ? QString("-") : a->text());
        return out;
    }
    QMainWindow* lcd = nullptr;
    QMainWindow* session = nullptr;
    std::map<uint16_t, const char*> german;
};

TEST_F(PhraseMenusTest, LcdMenuBarOfTheController)
{
    unit_type = 38;
    QMenu* system = Build_lcd_menus(lcd, lcd->menuBar(), [](uint32_t id) { chosen.push_back(id); });
    // The system menu is handed back by the builder and is not among the bar's titles.
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(Titles(lcd->menuBar()), (QStringList{"&File", "&Edit", "&View", "&Simulator"}));
    QMenu* file = lcd->menuBar()->actions()[0]->menu();
    EXPECT_EQ(Items(file), (QStringList{"&Save Database...", "-", "&Print Screen...", "&Print Points...", "-", "E&xit"}));
    QMenu* sim = lcd->menuBar()->actions()[3]->menu();
    EXPECT_EQ(Items(sim).size(), 9);
    EXPECT_EQ(Items(system).first(), "&Restore");
    EXPECT_TRUE(Items(system).contains("&Quit\t Alt+F4"));

    Find_menu_action(lcd, 3450)->trigger();
    Find_menu_action(lcd, SC_MAXIMIZE)->trigger();
    EXPECT_EQ(chosen, (std::vector<uint32_t>{3450, SC_MAXIMIZE}));
}

TEST_F(PhraseMenusTest, GatewayFileMenuLoadsAndHasNoSimulator)
{
    unit_type = 47;
    Build_lcd_menus(lcd, lcd->menuBar(), nullptr);
    // The mode matters while the menus are built; putting 38 back at once keeps 47 from reaching
    // later tests.
    unit_type = 38;
    EXPECT_EQ(Titles(lcd->menuBar()), (QStringList{"&File", "&Edit", "&View"}));
    QMenu* file = lcd->menuBar()->actions()[0]->menu();
    EXPECT_EQ(Items(file).mid(0, 3), (QStringList{"&Load Files...", "&Load Database...", "&Save Database..."}));
    EXPECT_EQ(Find_menu_action(lcd, 3459), nullptr);
}

TEST_F(PhraseMenusTest, HoveringShowsHelpAndClosingClearsIt)
{
    unit_type = 38;
    QMenu* system = Build_lcd_menus(lcd, lcd->menuBar(), nullptr);
    QMenuBar* bar = lcd->menuBar();
    // The signals are emitted directly, with no pointer movement, and the help text is expected as
    // soon as the emit returns.
    Q_EMIT bar->hovered(bar->actions()[0]);
    // Only the first 9 characters, the length of "File Menu", are compared, so whatever follows in
    // the message line does not matter.
    EXPECT_EQ(std::string(msg_line.text).substr(0, 9), "File Menu");
    QMenu* view = bar->actions()[2]->menu();
    Q_EMIT view->hovered(Find_menu_action(lcd, 3456));
    EXPECT_EQ(std::string(msg_line.text).substr(0, 23), "Re-size to large window");
    Q_EMIT system->aboutToShow();
    EXPECT_EQ(std::string(msg_line.text).substr(0, 34), "Commands for working with a window");
    Q_EMIT view->aboutToHide();
    EXPECT_STREQ(msg_line.text, "");
}

TEST_F(PhraseMenusTest, LanguageChangeRelabelsBothMenuBarsAndDialogs)
{
    unit_type = 38;
    useSession = 1;
    Build_lcd_menus(lcd, lcd->menuBar(), nullptr);
    Build_session_menus(session, session->menuBar(), nullptr, nullptr);
    auto* dialog = new QWidget(lcd);
    auto* yes = new QPushButton("&Yes", dialog);
    // The property ties the button to phrase 3525, the id overridden below. The dialog is a child
    // of lcd and is deleted with it.
    yes->setProperty(CONTROL_ID_PROPERTY, 3525);
    // The part before the newline is the label: the bar is expected to show "&Datei" without
    // "Datei-Menue".
    German(3441, "&Datei\nDatei-Menue");
    German(3445, "Datenbank &sichern...\nDatenbank in Datei sichern");
    German(3474, "&Alles loeschen");
    German(3525, "&Ja");

    sram_language = LANG_GERMAN;
    Relabel_menus();
    RelabelDialog(dialog);
    EXPECT_EQ(Titles(lcd->menuBar()).first(), "&Datei");
    EXPECT_EQ(Titles(session->menuBar()).first(), "&Datei");
    EXPECT_EQ(Find_menu_action(lcd, 3445)->text(), "Datenbank &sichern...");
    EXPECT_EQ(Find_menu_action(session, 3474)->text(), "&Alles loeschen");
    EXPECT_EQ(yes->text(), "&Ja");

    // With Chinese selected the labels are expected in English, so the German ones must not
    // linger.
    sram_language = LANG_CHINESE;
    Relabel_menus();
    EXPECT_EQ(Titles(lcd->menuBar()).first(), "&File");
    EXPECT_EQ(Find_menu_action(session, 3474)->text(), "&Clear All Text");
}

TEST_F(PhraseMenusTest, SessionMenusAndCheckMarks)
{
    unit_type = 38;
    Build_lcd_menus(lcd, lcd->menuBar(), nullptr);
    Build_session_menus(session, session->menuBar(), nullptr, nullptr);
    EXPECT_EQ(Titles(session->menuBar()), (QStringList{"&File", "&Edit", "&Run", "&Monitor", "&Window"}));
    EXPECT_EQ(Find_menu_action(session, 3470)->text(), "&Load tx02_077.upd");
    EXPECT_TRUE(Find_menu_action(session, 3483)->isChecked());

    // A task toggle's check mark follows the command table's toggle.
    Reset_lcd_task_toggles();
    // Brings the marks in line with the toggles just reset, which leaves 3459 unchecked.
    CheckLcdMenus();
    EXPECT_FALSE(Find_menu_action(lcd, 3459)->isChecked());
    CheckLcdMenuItem(3459, true);
    EXPECT_TRUE(Find_menu_action(lcd, 3459)->isChecked());
    Enable_menu_item(lcd, 3446, false);
    EXPECT_FALSE(Find_menu_action(lcd, 3446)->isEnabled());
}

TEST_F(PhraseMenusTest, DestroyingTheSessionWindowFreesItsRecords)
{
    unit_type = 38;
    Build_session_menus(session, session->menuBar(), nullptr, nullptr);
    int owned = 0;
    for (int i = 0; i < menu_record_count; ++i) owned += menu_records[i].owner == session;
    // Proves that records existed, since the loop after the destruction would also pass on an
    // empty table.
    EXPECT_GT(owned, 20);
    QPointer<QMainWindow> watch(session);
    DestroyWindowAndMenus(session);
    // Without this, TearDown would delete the window a second time.
    session = nullptr;
    for (int i = 0; i < menu_record_count; ++i) EXPECT_EQ(menu_records[i].owner, nullptr);
    // No event loop runs here, so pending deferred deletions are delivered by hand; the QPointer
    // turns null once the window is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

}  // namespace

}  // namespace phrase_menus_test_file
