// Phrase-labelled menus: the register of menu items, their texts in the current language, the
// relabel after a language change, the help lines on the LCD's message line and the check
// marks of the LCD and session menu bars.
//
// Every menu command id of the shell is a phrase number (3263 to 3533) whose text is a label,
// a line feed and a help line. Items are appended through AppendPhraseMenuItem, which
// registers them in `menu_records` (200 records; a record is free while its owner is null), so
// that RelabelForLanguage can give every item of every window its text again in the new
// language. The menus themselves belong to the window toolkit: this module asks a small
// backend table (win/qt/phrase_menus.h installs the Qt one) to append, re-text and check
// items. Handles are opaque pointers; texts handed to the backend are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

// Range of the control and command ids that carry phrase texts.
inline constexpr uint16_t PHRASE_ID_FIRST = 3263;
inline constexpr uint16_t PHRASE_ID_LAST = 3533;
inline bool Is_phrase_id(uint32_t id) { return id >= PHRASE_ID_FIRST && id <= PHRASE_ID_LAST; }

// Menu flags as the menu-select message carries them (high half of wparam).
inline constexpr uint32_t MF_BYCOMMAND = 0x0000, MF_POPUP = 0x0010, MF_BYPOSITION = 0x0400,
                   MF_SYSMENU = 0x2000;

struct menu_record {
    void* owner;     // window whose menus hold the item; null: the record is free
    void* menu;      // the menu that holds the item
    uint32_t where;  // popup: its position in menu; item: its command id
    uint32_t flags;  // popup: MF_BYPOSITION | MF_POPUP; item: MF_BYCOMMAND
    uintptr_t item;  // popup: the popup's menu handle; item: the command id
    uint16_t phrase;
};

inline constexpr int MENU_RECORD_MAX = 200;
extern menu_record menu_records[MENU_RECORD_MAX];
// One more than the highest record index ever used; scans stop there.
extern int menu_record_count;

// Empties the register (start-up; tests).
void Clear_menu_records();

// What the register asks of the window toolkit. Every member may be null (the operation then
// fails or does nothing). Texts are UTF-8.
struct Menu_backend {
    // Appends an item with the command id to menu; choosing it sends the command to owner.
    // False when it could not.
    bool (*append_item)(void* owner, void* menu, uint32_t command, const char* text);
    // Appends popup to menu as a sub-menu; false when it could not.
    bool (*append_popup)(void* owner, void* menu, void* popup, const char* text);
    // Sets the text of an item again: by command (flags MF_BYCOMMAND, where = command) or a
    // popup by position (flags MF_BYPOSITION | MF_POPUP); false when there is no such item.
    bool (*modify_item)(void* menu, uint32_t where, uint32_t flags, uintptr_t item,
                        const char* text);
    // True while the menu exists.
    bool (*menu_exists)(void* menu);
    // Destroys a window (after its records are freed).
    void (*destroy_window)(void* window);
    // Sets or clears the check mark of a command in the window's menu bar.
    void (*check_item)(void* window, uint32_t command, bool on);
    // Redraws the window's menu bar.
    void (*redraw_menu_bar)(void* window);
    // The control id of a window (0 for none) and its child windows (at most max, returns the
    // count), for relabelling dialogs.
    int (*control_id)(void* window);
    int (*child_windows)(void* window, void** out, int max);
    // Sets a control's text as its kind shows one (button, label, group caption, window
    // title). When null, RelabelControl uses SetWindowTextF.
    void (*set_control_text)(void* window, const char* text);
};
// Installs the backend (a copy is kept); Reset_menu_backend empties it.
void Install_menu_backend(const Menu_backend& backend);
void Reset_menu_backend();

// The program state the check marks and the relabel read beyond the settings and the LCD
// style. Every member may be null (then: off, none).
struct Menu_state_sources {
    // The Simulator menu's task toggles: command 3459 HVAC, 3460 lighting, 3461 misc, 3462
    // refrigeration.
    bool (*task_toggle)(uint32_t command);
    // Whether the window of a command exists: 3457 defrost map, 3463 relay output board, 3464
    // sensor input board, 3465 on/off input board, 3466 case-controller simulator.
    bool (*window_open)(uint32_t command);
    // The open board, case-controller and defrost map windows, for their dialog relabel (at
    // most max; returns the count).
    int (*open_tool_windows)(void** out, int max);
};
void Install_menu_state_sources(const Menu_state_sources& sources);

// ---- Texts ----

// The phrase in the current language (the English text where the phrase table has none for
// it), Chinese and Japanese included: the menus are drawn in Unicode. LCD character set.
const char* PhraseText(uint16_t phrase);
// PhraseText; for 3263 to 3533 with a line feed after a non-empty label, the label only. 3470
// and 3472 have their "%s" filled with the text-update file name of the program's version.
// The result lives in a buffer of this module until the next call. LCD character set.
const char* MenuText(uint16_t phrase);
// MenuText converted to UTF-8 into out (size bytes, cut at a whole character); returns out.
char* Menu_text_utf8(uint16_t phrase, char* out, size_t size);
// The help line of a phrase id: what follows the first line feed of its text in the current
// language; when that text has no line feed and the language is not English, what follows the
// line feed of the English text; else the empty text. LCD character set, never null.
const char* Phrase_help_text(uint16_t phrase);

// ---- Building ----

// The first free record, raising menu_record_count when needed; -1 when all 200 are used.
int AllocMenuRecord();
// With popup non-null: appends it at the end of menu as a sub-menu (position: the index it
// gets there, kept for relabelling by position); else appends an item whose command id is
// the phrase. The text is MenuText(phrase). On success the item is registered when a record
// is free (an unregistered item keeps its first language). Returns whether the append worked.
bool AppendPhraseMenuItem(void* owner, void* menu, void* popup, int position, uint16_t phrase);
// Gives the command of a system menu (or the menu standing for it) the text MenuText(phrase),
// keeping the command, and registers it as an item. Returns whether the item was re-texted.
bool SetPhraseSysMenuItem(void* owner, void* system_menu, uint32_t command, uint16_t phrase);
// Frees every record owned by the window, then destroys the window (null: nothing).
void DestroyWindowAndMenus(void* window);

// ---- Language ----

// Relabels every registered item whose menu still exists (the records of vanished menus are
// freed), redraws the LCD window's menu bar with its check marks, the session window's when
// it is in use, and relabels the open board, case-controller and defrost map windows. The
// firmware's relabel_for_language service (kernel/shell.h) is this function.
void Shell_relabel_for_language();
// A window whose control id is a phrase number gets PhraseText(id) as its text.
void RelabelControl(void* window);
// RelabelControl on the window and each of its child windows.
void RelabelDialog(void* window);

// ---- Help and check marks ----

// The menu-select handler: wparam holds the item (command id, or a popup's position) in its
// low half and the MF_ flags in its high half; menu is the menu that holds it (the system
// menu: phrase 3431). Shows the help line on the LCD's message line, or clears the line when
// the item has none.
void ShowMenuHelp(uint32_t wparam, void* menu);
// The phrase ShowMenuHelp would take for the item, 0 when none.
uint16_t Menu_help_phrase(uint32_t wparam, void* menu);

void CheckLcdMenuItem(uint32_t command, bool on);
void CheckSessionMenuItem(uint32_t command, bool on);
// Small Window 3455, Large Window 3456 by the current size entry; 3457 and the board items
// 3463 to 3466 by their windows; the task items 3459 to 3462 by their toggles.
void CheckLcdMenus();
// 3483 checked; 3484 to 3491 from "MonReads", "MonWrites", "MonOCTL", "Mon47Load", "MonGlPut",
// "MonLcd", "PcPrintfScrn", "PcPrintfFile"; then CheckWindowStyleMenu.
void CheckSessionMenus();
// 3493 to 3495 by the size entry (measured, 44, 43; win/lcd_geometry.h) when not
// device-styled; 3496 to 3498 for the LCD styles 4, 2, 1.
void CheckWindowStyleMenu();
