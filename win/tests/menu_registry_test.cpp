// The register of phrase-labelled menu items: texts from phrases, registration and its limit,
// relabel after a language change (vanished menus freed), windows destroyed with their
// records, help lines on the message line, dialog relabel and the check marks.
#include "win/menu_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/msg_line.h"
#include "text/phrases.h"
#include "kernel/tests/kernel_fixture.h"
#include "win/lcd_geometry.h"
#include "win/settings.h"
#include "win/shell_services.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace menu_registry_test_file {

namespace {

// A recording backend: menus are addresses of ints, items are kept by (menu, command) and
// popups by (menu, popup).
struct fake_menus {
    // Appending and menu_exists look a menu up here; erasing an address makes the menu count as
    // destroyed while its recorded texts stay readable.
    std::set<void*> alive;
    // The second half of the key is the command number for an item and the popup's address for a
    // popup, so both kinds share one map.
    std::map<std::pair<void*, uintptr_t>, std::string> texts;
    std::vector<void*> destroyed;
    std::map<std::pair<void*, uint32_t>, bool> checks;
    std::map<void*, int> control_ids;
    std::map<void*, std::vector<void*>> children;
    std::map<void*, std::string> control_texts;
    int appends = 0;
};
// The backend's lambdas capture nothing and reach their state through this one object, which SetUp
// replaces so that no test sees the records of another.
fake_menus fake;

Menu_backend Fake_backend()
{
    Menu_backend b{};
    // A menu that is not in the alive set refuses the item, which is how a test makes an append
    // fail.
    b.append_item = [](void*, void* menu, uint32_t command, const char* text) {
        if (!fake.alive.count(menu)) return false;
        ++fake.appends;
        fake.texts[{menu, command}] = text;
        return true;
    };
    b.append_popup = [](void*, void* menu, void* popup, const char* text) {
        if (!fake.alive.count(menu)) return false;
        ++fake.appends;
        fake.texts[{menu, reinterpret_cast<uintptr_t>(popup)}] = text;
        return true;
    };
    // A popup is found by its handle in item, whatever position where holds; a plain item is found
    // by where. Only a text already recorded can be changed, so an unknown command gives false, as
    // for a command the menu does not have.
    b.modify_item = [](void* menu, uint32_t where, uint32_t flags, uintptr_t item, const char* text) {
        const uintptr_t key = (flags & MF_POPUP) ? item : where;
        auto it = fake.texts.find({menu, key});
        if (it == fake.texts.end()) return false;
        it->second = text;
        return true;
    };
    b.menu_exists = [](void* menu) { return fake.alive.count(menu) > 0; };
    b.destroy_window = [](void* w) { fake.destroyed.push_back(w); };
    b.check_item = [](void* w, uint32_t command, bool on) { fake.checks[{w, command}] = on; };
    // A window with no entry answers 0, because the map's operator[] inserts a zero value.
    b.control_id = [](void* w) { return fake.control_ids[w]; };
    // Writes at most max handles and returns the number written, not the number of children.
    b.child_windows = [](void* w, void** out, int max) {
        int n = 0;
        for (void* c : fake.children[w])
            if (n < max) out[n++] = c;
        return n;
    };
    b.set_control_text = [](void* w, const char* text) { fake.control_texts[w] = text; };
    return b;
}

// Only the addresses of these ints matter: each serves as a distinct window, menu or control
// handle, and the values are not read.
int lcd_window, session_window, bar, file_popup, session_bar, other_window, dialog, button, label;

class MenuRegistryTest : public kernel_test::Kernel_fixture {
protected:
    // The phrase table is built before a test replaces entries in it, and the register is emptied
    // so that the first record a test adds has index 0. The language and session are saved before
    // English is set as the starting language.
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        Build_phrase_table();
        Init_lcd(nullptr, nullptr);
        msg_line = msg_line_rec{};
        fake = fake_menus{};
        fake.alive = {&bar, &file_popup, &session_bar};
        Clear_menu_records();
        Install_menu_backend(Fake_backend());
        saved_language = sram_language;
        saved_session = useSession;
        sram_language = LANG_ENGLISH;
        Shell_desktop desk{};
        desk.lcd_window = &lcd_window;
        desk.session_window = &session_window;
        // The services in force are copied and handed back in, so that the call supplies the two
        // window handles together with the services already there.
        const Shell_services current = Shell();
        Install_desktop_services(desk, &current);
    }
    void TearDown() override
    {
        const Shell_services current = Shell();
        Install_desktop_services(Shell_desktop{}, &current);
        Install_menu_state_sources(Menu_state_sources{});
        Reset_menu_backend();
        Clear_menu_records();
        sram_language = saved_language;
        useSession = saved_session;
        // The phrase table is global and outlives the test, so each pointer replaced through
        // German is put back.
        for (auto& [id, text] : german) phrase_table[LANG_GERMAN][id] = text;
        german.clear();
        Kernel_fixture::TearDown();
    }
    // Gives phrase id a German text for this test.
    void German(uint16_t id, const char* text)
    {
        // emplace keeps the first pointer saved for an id, so a second German call for the same id
        // in one test still restores the original text. The table stores the pointer alone, so
        // text must outlive the test's use of it; the callers pass string literals.
        german.emplace(id, phrase_table[LANG_GERMAN][id]);
        phrase_table[LANG_GERMAN][id] = text;
    }
    // A pair that was never recorded reads as an empty string.
    std::string Text(void* menu, uintptr_t key) { return fake.texts[{menu, key}]; }
    // Counts the records that have an owner. This can be less than menu_record_count, which is the
    // scan limit and does not drop when a record in the middle or at the end is freed.
    int Registered() const
    {
        int n = 0;
        for (int i = 0; i < menu_record_count; ++i) n += menu_records[i].owner != nullptr;
        return n;
    }
    std::string Message_line() const { return msg_line.text; }
    // Looking up a missing mark inserts it as false, so a test that must tell "set to off" from
    // "not set" has to ask Has_check first.
    static bool Checked(void* window, uint32_t command) { return fake.checks[std::make_pair(window, command)]; }
    static bool Has_check(void* window, uint32_t command) { return fake.checks.count(std::make_pair(window, command)) > 0; }

    uint8_t saved_language = 0;
    uint8_t saved_session = 0;
    std::map<uint16_t, const char*> german;
};

TEST_F(MenuRegistryTest, MenuTextIsTheLabelBeforeTheLineFeed)
{
    EXPECT_STREQ(MenuText(3441), "&File");
    // The tab and the shortcut after it belong to the label; the line feed alone ends it.
    EXPECT_STREQ(MenuText(3437), "&Quit\t Alt+F4");
    // A phrase without a line feed is the label whole.
    EXPECT_STREQ(MenuText(3469), "&Reload phrases.tbl");
    EXPECT_STREQ(Phrase_help_text(3469), "");
    // The text-update items name the update file of the program's version.
    EXPECT_STREQ(MenuText(3470), "&Load tx02_077.upd");
    EXPECT_STREQ(MenuText(3472), "&Save tx02_077.upd");
}

TEST_F(MenuRegistryTest, TextUpdateLabelsAreNeverUsedAsFormats)
{
    // The first %s takes the update file's name and the rest stays as plain characters. Were the
    // phrase passed to a printf-style call, the %n and the second %s would read arguments that
    // were not given.
    German(3470, "&Laden %s %n %s");
    sram_language = LANG_GERMAN;
    EXPECT_STREQ(MenuText(3470), "&Laden tx02_077.upd %n %s");
}

TEST_F(MenuRegistryTest, MenusFollowEveryLanguageWhereThePhraseTableHasTheText)
{
    German(3441, "&Datei\nDatei-Menue");
    sram_language = LANG_GERMAN;
    EXPECT_STREQ(MenuText(3441), "&Datei");
    // Chinese and Japanese as any language: their own text where the table has one, else the
    // English one.
    const char* const saved = phrase_table[LANG_JAPANESE][3441];
    // German saves and restores German entries only, so this Japanese entry is set and put back by
    // hand within the test.
    phrase_table[LANG_JAPANESE][3441] = "&Fairu\nFairu menyu";
    sram_language = LANG_JAPANESE;
    EXPECT_STREQ(MenuText(3441), "&Fairu");
    phrase_table[LANG_JAPANESE][3441] = saved;
    for (uint8_t lang : {LANG_CHINESE, LANG_JAPANESE}) {
        sram_language = lang;
        EXPECT_STREQ(MenuText(3441), "&File") << "no text of its own";
    }
}

TEST_F(MenuRegistryTest, AppendRegistersItemsAndPopups)
{
    // A null popup makes this a command item, and the phrase number doubles as its command: 3450
    // is both the text and the value stored in where.
    ASSERT_TRUE(AppendPhraseMenuItem(&lcd_window, &file_popup, nullptr, 0, 3450));
    ASSERT_TRUE(AppendPhraseMenuItem(&lcd_window, &bar, &file_popup, 0, 3441));
    EXPECT_EQ(Text(&file_popup, 3450), "E&xit");
    EXPECT_EQ(Text(&bar, reinterpret_cast<uintptr_t>(&file_popup)), "&File");
    ASSERT_EQ(menu_record_count, 2);
    const menu_record& item = menu_records[0];
    EXPECT_EQ(item.owner, &lcd_window);
    EXPECT_EQ(item.where, 3450u);
    EXPECT_EQ(item.flags, MF_BYCOMMAND);
    EXPECT_EQ(item.phrase, 3450);
    const menu_record& popup = menu_records[1];
    EXPECT_EQ(popup.where, 0u);
    EXPECT_EQ(popup.flags, MF_BYPOSITION | MF_POPUP);
    // The popup's handle is kept in the record because a popup has no command number; relabelling
    // passes it back to name the item.
    EXPECT_EQ(popup.item, reinterpret_cast<uintptr_t>(&file_popup));
    // A failed append registers nothing.
    EXPECT_FALSE(AppendPhraseMenuItem(&lcd_window, &other_window, nullptr, 0, 3445));
    // other_window is not among the alive menus, so the backend refused the item and the count
    // stays at the two earlier records.
    EXPECT_EQ(Registered(), 2);
}

TEST_F(MenuRegistryTest, RelabelGivesEveryRegisteredItemItsNewTextAndFreesVanishedMenus)
{
    AppendPhraseMenuItem(&lcd_window, &file_popup, nullptr, 0, 3450);
    AppendPhraseMenuItem(&lcd_window, &bar, &file_popup, 0, 3441);
    AppendPhraseMenuItem(&session_window, &session_bar, nullptr, 0, 3474);
    German(3441, "&Datei\nDatei-Menue");
    German(3450, "&Beenden\nProgramm beenden");
    German(3474, "&Alles loeschen");
    // The text of item 3474 stays in the fake, whose modify_item does not check alive. An attempt
    // to relabel the vanished menu would therefore show up as the German text below.
    fake.alive.erase(&session_bar);  // destroyed behind the register's back

    sram_language = LANG_GERMAN;
    Shell_relabel_for_language();
    EXPECT_EQ(Text(&file_popup, 3450), "&Beenden");
    EXPECT_EQ(Text(&bar, reinterpret_cast<uintptr_t>(&file_popup)), "&Datei");
    EXPECT_EQ(Text(&session_bar, 3474), "&Clear All Text");
    // Three items were registered; the one in the vanished menu lost its record during the
    // relabel.
    EXPECT_EQ(Registered(), 2);

    // A second change shows that the text comes from the phrase number each time and not from the
    // label now on the menu. Japanese has no text for these phrases, so English returns.
    sram_language = LANG_JAPANESE;
    Shell_relabel_for_language();
    EXPECT_EQ(Text(&bar, reinterpret_cast<uintptr_t>(&file_popup)), "&File");
    EXPECT_EQ(Text(&file_popup, 3450), "E&xit");
}

TEST_F(MenuRegistryTest, WithAllRecordsInUseItemsAreAppendedButKeepTheirFirstLanguage)
{
    // Each pass uses another phrase number, from 3263 up, so the register fills with
    // MENU_RECORD_MAX separate items of one window.
    for (int i = 0; i < MENU_RECORD_MAX; ++i)
        ASSERT_TRUE(AppendPhraseMenuItem(&lcd_window, &bar, nullptr, 0, uint16_t(3263 + i)));
    EXPECT_EQ(AllocMenuRecord(), -1);
    ASSERT_TRUE(AppendPhraseMenuItem(&lcd_window, &file_popup, nullptr, 0, 3450));
    EXPECT_EQ(menu_record_count, MENU_RECORD_MAX);
    German(3450, "&Beenden\nProgramm beenden");
    sram_language = LANG_GERMAN;
    Shell_relabel_for_language();
    // The append succeeded without a record, so the relabel has nothing that leads to this item
    // and its English text remains.
    EXPECT_EQ(Text(&file_popup, 3450), "E&xit");
}

TEST_F(MenuRegistryTest, DestroyingAWindowFreesItsRecordsForReuse)
{
    AppendPhraseMenuItem(&lcd_window, &bar, nullptr, 0, 3445);
    AppendPhraseMenuItem(&session_window, &session_bar, nullptr, 0, 3474);
    AppendPhraseMenuItem(&session_window, &session_bar, nullptr, 0, 3475);
    // The records are 0 for the LCD window and 1 and 2 for the session window. Freeing by owner
    // leaves record 0, so one is registered while the scan limit stays 3.
    DestroyWindowAndMenus(&session_window);
    EXPECT_EQ(fake.destroyed, std::vector<void*>{&session_window});
    EXPECT_EQ(Registered(), 1);
    EXPECT_EQ(menu_record_count, 3);
    // The first free record is taken again; the scan limit does not grow.
    EXPECT_EQ(AllocMenuRecord(), 1);
    EXPECT_EQ(menu_record_count, 3);
    DestroyWindowAndMenus(nullptr);
    // A null window does not reach the backend: the list still holds just the session window.
    EXPECT_EQ(fake.destroyed.size(), 1u);
}

TEST_F(MenuRegistryTest, SystemMenuItemsAreRetextedAndRegistered)
{
    // The item must exist beforehand, because this call changes the text of an item and does not
    // append one.
    fake.texts[{&bar, 0xF120}] = "Restore";
    EXPECT_TRUE(SetPhraseSysMenuItem(&lcd_window, &bar, 0xF120, 3432));
    EXPECT_EQ(Text(&bar, 0xF120), "&Restore");
    EXPECT_EQ(menu_records[0].where, 0xF120u);
    EXPECT_EQ(menu_records[0].phrase, 3432);
    EXPECT_FALSE(SetPhraseSysMenuItem(&lcd_window, &bar, 0xF010, 3433));  // no such command
    // 0xF010 has no text in the fake, so the change failed and no record was made for it.
    EXPECT_EQ(Registered(), 1);
}

TEST_F(MenuRegistryTest, HelpLinesOnTheMessageLine)
{
    AppendPhraseMenuItem(&lcd_window, &bar, &file_popup, 0, 3441);
    // The low 16 bits hold the command, or the position for a popup, and the high 16 bits hold the
    // flags. Here it is the popup at position 0 of the bar, matched to the record of phrase 3441.
    ShowMenuHelp(0 | (MF_POPUP << 16), &bar);
    EXPECT_EQ(Message_line().substr(0, 9), "File Menu");
    ShowMenuHelp(3450, &file_popup);
    EXPECT_EQ(Message_line().substr(0, 20), "Quit the application");
    // The system menu has no record here; the two flags together identify it.
    ShowMenuHelp((MF_SYSMENU | MF_POPUP) << 16, &bar);
    EXPECT_EQ(Message_line().substr(0, 34), "Commands for working with a window");
    // An item without a help line, and the menu closing, clear the line.
    ShowMenuHelp(3469, &session_bar);
    EXPECT_EQ(Message_line(), "");
    // A help line is shown first, so that the empty line after the next call proves the clearing.
    ShowMenuHelp(3450, &file_popup);
    // Flags of 0xFFFF with a null menu are how Windows reports that the menu has closed.
    ShowMenuHelp(0xFFFFu << 16, nullptr);
    EXPECT_EQ(Message_line(), "");
    // A position no popup was registered at has no help.
    EXPECT_EQ(Menu_help_phrase(3 | (MF_POPUP << 16), &bar), 0);
    // A plain command of the system menu is not the system menu itself: no help.
    EXPECT_EQ(Menu_help_phrase(0xF060 | (MF_SYSMENU << 16), &bar), 0);
}

TEST_F(MenuRegistryTest, AForeignTextWithoutHelpBorrowsTheEnglishHelp)
{
    // Phrase 3445 gets a German text without a line feed and so without help, while 3450 brings
    // its own; only the first falls back to English.
    German(3445, "&Datenbank sichern...");
    German(3450, "&Beenden\nProgramm beenden");
    sram_language = LANG_GERMAN;
    EXPECT_STREQ(Phrase_help_text(3445), "Save database to disk file");
    EXPECT_STREQ(Phrase_help_text(3450), "Programm beenden");
}

TEST_F(MenuRegistryTest, DialogsRelabelTheirPhraseControls)
{
    // A control's id is used as its phrase number: 3522 has a phrase and is relabelled, while 109
    // and the dialog's own 0 must be left alone.
    fake.control_ids = {{&dialog, 0}, {&button, 3522}, {&label, 109}};
    fake.children[&dialog] = {&button, &label};
    German(3522, "OK-Deutsch");
    sram_language = LANG_GERMAN;
    RelabelDialog(&dialog);
    EXPECT_EQ(fake.control_texts[&button], "OK-Deutsch");
    EXPECT_FALSE(fake.control_texts.count(&label));
    EXPECT_FALSE(fake.control_texts.count(&dialog));

    // Open tool windows are relabelled with the menus.
    fake.control_texts.clear();
    Menu_state_sources s{};
    // The source writes the window handles into out and returns how many it wrote.
    s.open_tool_windows = [](void** out, int max) {
        out[0] = &dialog;
        return 1;
    };
    Install_menu_state_sources(s);
    Shell_relabel_for_language();
    EXPECT_EQ(fake.control_texts[&button], "OK-Deutsch");
}

TEST_F(MenuRegistryTest, LcdCheckMarks)
{
    lcd_size_small = 3;
    lcd_size_large = 9;
    // The current entry equals the large one, so 3456 is checked and 3455, for the small one, is
    // not.
    lcd_size_current = 9;
    Menu_state_sources s{};
    // Each source answers yes to a single command, so a mark taken from the wrong source or
    // command shows up in the table below.
    s.task_toggle = [](uint32_t command) { return command == 3460; };
    s.window_open = [](uint32_t command) { return command == 3464; };
    Install_menu_state_sources(s);
    CheckLcdMenus();
    const std::map<uint32_t, bool> want = {
        {3455, false}, {3456, true},  {3457, false}, {3459, false}, {3460, true},  {3461, false},
        {3462, false}, {3463, false}, {3464, true},  {3465, false}, {3466, false},
    };
    for (const auto& [command, on] : want) {
        ASSERT_TRUE(Has_check(&lcd_window, command)) << command;
        EXPECT_EQ(Checked(&lcd_window, command), on) << command;
    }
}

TEST_F(MenuRegistryTest, SessionCheckMarksFollowTheSettingsAndTheDisplayStyle)
{
    // The fixture does not restore the settings, the style or the display type, so this test saves
    // them here and puts them back at its end.
    std::vector<int32_t> saved;
    for (const ini_setting& r : ini_settings) saved.push_back(r.value);
    const int saved_style = bAmxStyle;
    const uint8_t saved_type = lcd_type;
    for (ini_setting& r : ini_settings) r.value = 0;
    // With all other settings at 0, these two account for the two marks expected between 3484 and
    // 3491: 3485 and 3491.
    ini_settings[INI_MON_WRITES].value = 1;
    ini_settings[INI_PCPRINTF_FILE].value = 1;

    // With amx 0 the size entry decides: 5 gives 3493, LCD_SIZE_640 gives 3494 and LCD_SIZE_320
    // gives 3495. With amx 1 the size stays 5 and the type decides: 4, 2 and 1 give 3496, 3497 and
    // 3498.
    struct style_case {
        int amx;
        uint8_t type;
        int size;
        uint32_t checked;  // the one of 3493-3498 checked
    } cases[] = {
        {0, 0, 5, 3493}, {0, 0, LCD_SIZE_640, 3494}, {0, 0, LCD_SIZE_320, 3495},
        {1, 4, 5, 3496}, {1, 2, 5, 3497},            {1, 1, 5, 3498},
    };
    for (const style_case& c : cases) {
        bAmxStyle = c.amx;
        lcd_type = c.type;
        lcd_size_current = c.size;
        // Marks left from the previous case would otherwise be read as results of this one.
        fake.checks.clear();
        CheckSessionMenus();
        EXPECT_TRUE(Checked(&session_window, 3483));
        for (uint32_t command = 3484; command <= 3491; ++command)
            EXPECT_EQ(Checked(&session_window, command), command == 3485 || command == 3491) << command;
        // The six commands act as one choice: the expected one is on and the other five are off.
        for (uint32_t command = 3493; command <= 3498; ++command)
            EXPECT_EQ(Checked(&session_window, command), command == c.checked) << command;
    }
    bAmxStyle = saved_style;
    lcd_type = saved_type;
    for (size_t i = 0; i < saved.size(); ++i) ini_settings[i].value = saved[i];
}

}  // namespace

}  // namespace menu_registry_test_file
