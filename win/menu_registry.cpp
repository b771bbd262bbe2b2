// The register of phrase-labelled menu items and what is done with it: item texts from the
// phrase table, the relabel after a language change, help lines while a menu is open and the
// check marks of the LCD and session menu bars.
//
// The register is a fixed table of 200 records scanned up to `menu_record_count`. The window
// toolkit is reached only through the installed Menu_backend, so this file stays free of any
// GUI header and its behaviour is tested with a recording backend.
#include "win/menu_registry.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Database/transfer.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/msg_line.h"
#include "text/phrases.h"
#include "kernel/shell.h"
#include "kernel/text_utils.h"
#include "win/lcd_geometry.h"
#include "win/settings.h"
#include "win/shell_services.h"
#include "ids/message_phrases.h"

menu_record menu_records[MENU_RECORD_MAX];
int menu_record_count = 0;

namespace {

Menu_backend backend{};
Menu_state_sources sources{};

// Longest menu text kept (a label is a few words; a reloaded phrase file may hold anything).
constexpr size_t MENU_TEXT_MAX = 256;
char menu_text_buf[MENU_TEXT_MAX + 1];

// The session window's text-update items: their labels carry the update file's name.

// Copies at most n bytes of text into out (size bytes) without splitting a two-byte character.
void Copy_lcd(char* out, size_t size, const char* text, size_t n)
{
    size_t i = 0;
    while (i < n && text[i] && i + 1 < size) {
        const auto b = static_cast<uint8_t>(text[i]);
        if (Is_lcd_lead(b)) {
            if (i + 2 >= size || i + 1 >= n || !text[i + 1]) break;
            out[i] = text[i];
            out[i + 1] = text[i + 1];
            i += 2;
            continue;
        }
        out[i] = text[i];
        ++i;
    }
    out[i] = '\0';
}

// The LCD text as UTF-8, cut at a whole character to fit size bytes.
void Lcd_to_utf8(const char* text, char* out, size_t size)
{
    if (size == 0) return;
    std::string work(text);
    const int len = int(work.size());
    work.resize(work.size() * 3 + 1);
    const int n = Lcd_to_utf8_in_place(work.data(), len, int(work.size()));
    size_t keep = std::min(size_t(n), size - 1);
    // Step back over UTF-8 continuation bytes so the cut falls between characters.
    if (keep < size_t(n))
        while (keep > 0 && (static_cast<uint8_t>(work[keep]) & 0xC0) == 0x80) --keep;
    std::memcpy(out, work.data(), keep);
    out[keep] = '\0';
}

void Free_record(menu_record& r) { r = menu_record{}; }

void Register(void* owner, void* menu, uint32_t where, uint32_t flags, uintptr_t item,
              uint16_t phrase)
{
    if (!owner) return;
    const int i = AllocMenuRecord();
    if (i < 0) return;  // the item stays, in its first language
    menu_records[i] = menu_record{owner, menu, where, flags, item, phrase};
}

// The setting behind each monitor switch of the session menu, 3484 to 3491.
constexpr int session_switch_settings[] = {
    INI_MON_READS, INI_MON_WRITES, INI_MON_OCTL, INI_MON_47LOAD,
    INI_MON_GLPUT, INI_MON_LCD,    INI_PCPRINTF_SCRN, INI_PCPRINTF_FILE,
};

bool Task_toggle(uint32_t command) { return sources.task_toggle && sources.task_toggle(command); }
bool Window_open(uint32_t command) { return sources.window_open && sources.window_open(command); }

}  // namespace

void Clear_menu_records()
{
    for (menu_record& r : menu_records) Free_record(r);
    menu_record_count = 0;
}

void Install_menu_backend(const Menu_backend& b) { backend = b; }
void Reset_menu_backend() { backend = Menu_backend{}; }
void Install_menu_state_sources(const Menu_state_sources& s) { sources = s; }

const char* PhraseText(uint16_t phrase) { return Get_phrase(phrase); }

const char* MenuText(uint16_t phrase)
{
    const char* text = PhraseText(phrase);
    size_t n = std::strlen(text);
    if (Is_phrase_id(phrase)) {
        const char* nl = std::strchr(text, '\n');
        if (nl && nl > text) n = size_t(nl - text);
    }
    Copy_lcd(menu_text_buf, sizeof menu_text_buf, text, n);
    if (phrase == MPH_Load || phrase == MPH_Save) {
        // The label is filled by hand, not through printf: a reloaded phrase file could carry
        // any conversion, and only the first "%s" has an argument.
        char* at = std::strstr(menu_text_buf, "%s");
        if (at) {
            char name[16];
            Text_update_filename(name, XFER_SOFTWARE_VERSION);
            std::string filled(menu_text_buf, size_t(at - menu_text_buf));
            filled += name;
            filled += at + 2;
            Copy_lcd(menu_text_buf, sizeof menu_text_buf, filled.c_str(), filled.size());
        }
    }
    return menu_text_buf;
}

char* Menu_text_utf8(uint16_t phrase, char* out, size_t size)
{
    Lcd_to_utf8(MenuText(phrase), out, size);
    return out;
}

const char* Phrase_help_text(uint16_t phrase)
{
    const char* nl = std::strchr(Get_phrase(phrase), '\n');
    if (nl) return nl + 1;
    if (sram_language != LANG_ENGLISH) {
        nl = std::strchr(Get_phrase_lang(phrase, LANG_ENGLISH), '\n');
        if (nl) return nl + 1;
    }
    return "";
}

int AllocMenuRecord()
{
    for (int i = 0; i < MENU_RECORD_MAX; ++i) {
        if (menu_records[i].owner) continue;
        if (i >= menu_record_count) menu_record_count = i + 1;
        return i;
    }
    return -1;
}

bool AppendPhraseMenuItem(void* owner, void* menu, void* popup, int position, uint16_t phrase)
{
    char text[MENU_TEXT_MAX * 3 + 1];
    Menu_text_utf8(phrase, text, sizeof text);
    if (popup) {
        if (!backend.append_popup || !backend.append_popup(owner, menu, popup, text)) return false;
        Register(owner, menu, uint32_t(position), MF_BYPOSITION | MF_POPUP,
                 reinterpret_cast<uintptr_t>(popup), phrase);
        return true;
    }
    if (!backend.append_item || !backend.append_item(owner, menu, phrase, text)) return false;
    Register(owner, menu, phrase, MF_BYCOMMAND, phrase, phrase);
    return true;
}

bool SetPhraseSysMenuItem(void* owner, void* system_menu, uint32_t command, uint16_t phrase)
{
    char text[MENU_TEXT_MAX * 3 + 1];
    Menu_text_utf8(phrase, text, sizeof text);
    if (!backend.modify_item || !backend.modify_item(system_menu, command, MF_BYCOMMAND, command, text))
        return false;
    Register(owner, system_menu, command, MF_BYCOMMAND, command, phrase);
    return true;
}

void DestroyWindowAndMenus(void* window)
{
    if (!window) return;
    for (int i = 0; i < menu_record_count; ++i)
        if (menu_records[i].owner == window) Free_record(menu_records[i]);
    if (backend.destroy_window) backend.destroy_window(window);
}

void Shell_relabel_for_language()
{
    char text[MENU_TEXT_MAX * 3 + 1];
    for (int i = 0; i < menu_record_count; ++i) {
        menu_record& r = menu_records[i];
        if (!r.owner) continue;
        if (!backend.menu_exists || !backend.menu_exists(r.menu)) {
            Free_record(r);
            continue;
        }
        Menu_text_utf8(r.phrase, text, sizeof text);
        if (backend.modify_item) backend.modify_item(r.menu, r.where, r.flags, r.item, text);
    }
    const Shell_desktop& desk = Desktop();
    if (backend.redraw_menu_bar && desk.lcd_window) backend.redraw_menu_bar(desk.lcd_window);
    CheckLcdMenus();
    if (useSession) {
        if (backend.redraw_menu_bar && desk.session_window) backend.redraw_menu_bar(desk.session_window);
        CheckSessionMenus();
    }
    if (sources.open_tool_windows) {
        void* windows[16] = {};
        const int n = std::clamp(sources.open_tool_windows(windows, 16), 0, 16);
        for (int i = 0; i < n; ++i) RelabelDialog(windows[i]);
    }
}

void RelabelControl(void* window)
{
    if (!window || !backend.control_id) return;
    const int id = backend.control_id(window);
    if (!Is_phrase_id(uint32_t(id))) return;
    const char* text = PhraseText(uint16_t(id));
    // SetWindowTextF converts only the LCD window's text from the LCD character set.
    if (window == Desktop().lcd_window) {
        SetWindowTextF(window, "%s", text);
        return;
    }
    char utf8[SHELL_TEXT_MAX + 1];
    Lcd_to_utf8(text, utf8, sizeof utf8);
    if (backend.set_control_text)
        backend.set_control_text(window, utf8);
    else
        SetWindowTextF(window, "%s", utf8);
}

void RelabelDialog(void* window)
{
    if (!window) return;
    RelabelControl(window);
    if (!backend.child_windows) return;
    constexpr int CHILD_MAX = 256;
    void* children[CHILD_MAX] = {};
    const int n = std::clamp(backend.child_windows(window, children, CHILD_MAX), 0, CHILD_MAX);
    for (int i = 0; i < n; ++i) RelabelControl(children[i]);
}

uint16_t Menu_help_phrase(uint32_t wparam, void* menu)
{
    const uint32_t item = wparam & 0xFFFF;
    const uint32_t flags = wparam >> 16;
    uint32_t id = item;
    if (!Is_phrase_id(item) && menu) {
        if ((flags & MF_SYSMENU) && (flags & MF_POPUP)) {
            id = MPH_ID_Commands_for_working_with_a_wi;
        } else {
            for (int i = 0; i < menu_record_count; ++i) {
                const menu_record& r = menu_records[i];
                if (r.owner && r.menu == menu && r.where == item && (r.flags & MF_POPUP)) {
                    id = r.phrase;
                    break;
                }
            }
        }
    }
    return Is_phrase_id(id) ? uint16_t(id) : 0;
}

void ShowMenuHelp(uint32_t wparam, void* menu)
{
    const uint16_t id = Menu_help_phrase(wparam, menu);
    char line[MSG_LINE_WIDTH * 2 + 1] = "";
    if (id) {
        // One line only: the message line is a single row.
        const char* help = Phrase_help_text(id);
        const char* end = std::strchr(help, '\n');
        Copy_lcd(line, sizeof line, help, end ? size_t(end - help) : std::strlen(help));
    }
    Show_msg_line(line);
}

void CheckLcdMenuItem(uint32_t command, bool on)
{
    if (backend.check_item && Desktop().lcd_window) backend.check_item(Desktop().lcd_window, command, on);
}

void CheckSessionMenuItem(uint32_t command, bool on)
{
    if (backend.check_item && Desktop().session_window)
        backend.check_item(Desktop().session_window, command, on);
}

void CheckLcdMenus()
{
    CheckLcdMenuItem(MPH_ID_Small_Window_Re_size_to_small, lcd_size_current == lcd_size_small);
    CheckLcdMenuItem(MPH_ID_Large_Window_Re_size_to_large, lcd_size_current == lcd_size_large);
    CheckLcdMenuItem(MPH_ID_Defrost_Map_Display_defrost_ma, Window_open(MPH_ID_Defrost_Map_Display_defrost_ma));
    for (uint32_t command = 3459; command <= 3462; ++command)
        CheckLcdMenuItem(command, Task_toggle(command));
    for (uint32_t command : {3465u, 3463u, 3464u, 3466u}) CheckLcdMenuItem(command, Window_open(command));
}

void CheckSessionMenus()
{
    CheckSessionMenuItem(CMD_MON_OFF, true);
    uint32_t command = 3484;
    for (int setting : session_switch_settings)
        CheckSessionMenuItem(command++, ini_settings[setting].value != 0);
    CheckWindowStyleMenu();
}

void CheckWindowStyleMenu()
{
    const bool desktop = bAmxStyle == 0;
    const int current = lcd_size_current;
    CheckSessionMenuItem(MPH_Win_Standard, desktop && current >= 0 && current < LCD_SIZE_320);
    CheckSessionMenuItem(MPH_Win_640x480, desktop && current == LCD_SIZE_640);
    CheckSessionMenuItem(MPH_Win_320x240, desktop && current == LCD_SIZE_320);
    CheckSessionMenuItem(MPH_AMX_640x480_Color, lcd_type == 4);
    CheckSessionMenuItem(MPH_AMX_320x240_Color, lcd_type == 2);
    CheckSessionMenuItem(MPH_AMX_320x240_Monochrome, lcd_type == 1);
}
