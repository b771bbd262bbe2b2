// The alternate service screens: the mode, the screen table, key and click handling, the item
// draw family and the main menu. See alt_screens.h.
#include "diag/service/alt_screens.h"

#include <cstdio>
#include <cstring>

#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/grid.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/mmi_task.h"
#include "Mmi/painter.h"
#include "Mmi/screens.h"
#include "diag/service/alt_text.h"
#include "diag/service/param_screens.h"
#include "diag/service/screen_browser.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/timer.h"
#include "text/phrases.h"

// Zero-initialised, so every operation pointer is null and every item count 0 until
// Alt_screens_ready fills the slots. Code that reads a slot directly must make sure that call has
// happened first.
alt_screen_rec AltScreenTable[ALT_SCREEN_COUNT];

uint8_t alt_screen_index = ALT_SCREEN_MAIN;
uint8_t alt_prev_screen = ALT_SCREEN_MAIN;
// A working copy of the current screen's selected field. Alt_select writes both together; changing
// one alone lets Set_alt_screen bring back a stale selection on the next visit.
uint8_t alt_selected = 0;
int32_t alt_entry_value = 0;
int32_t alt_entry_digits = 0;
uint8_t alt_click_key = 0;
uint8_t alt_hex_editing = 0;
uint8_t alt_hex_cursor = 0;
int32_t alt_view_toprow = 1;
int32_t alt_view_leftcol = 1;

uint16_t alt_browse_pnum = 4941;
uint16_t alt_watch_pnum = 4941;
int32_t alt_browse_snum = 1;
int32_t alt_watch_option = -1;
uint8_t key_seq_alt_shortcut = 0;
// The extern declaration in the header gives this const external linkage; without it, a
// namespace-scope const would be private to this .cpp.
const int mem_par_len = 17;


namespace {

// The stored service code comes from the settings ("Win 38", "AltServiceCode", 1 to 99999): no
// code is built in, and without one only the daily code opens the mode.
constexpr int32_t SERVICE_CODE_MAX = 99999;

// Cleared again by Alt_screens_reset to force a fresh installation of all slots.
bool screens_installed = false;
// Set once the full sequence was entered: from then on shifted Home alone toggles the mode.
bool sequence_shortened = false;

// ---- Main menu ----

alt_item_rec main_items[6] = {
    {ALT_SCREEN_BROWSE_PARAM, ALT_ITEM_MENU, 0, 0, 16, Alt_draw_label, "Browse param...", nullptr, 0, {5, 5, 1, 1}},
    {ALT_SCREEN_BROWSE_SCREEN, ALT_ITEM_MENU, 1, 0, 16, Alt_draw_label, "Browse screen...", nullptr, 0, {0, 0, 2, 2}},
    {ALT_SCREEN_WATCH_MENU, ALT_ITEM_MENU, 2, 0, 16, Alt_draw_label, "Watch...", nullptr, 0, {1, 1, 3, 3}},
    {ALT_SCREEN_CHARSET, ALT_ITEM_MENU, 3, 0, 16, Alt_draw_label, "Character Set...", nullptr, 0, {2, 2, 4, 4}},
    {ALT_SCREEN_CLEAR, ALT_ITEM_MENU, 4, 0, 16, Alt_draw_label, "Clear...", nullptr, 0, {3, 3, 5, 5}},
    {ALT_SCREEN_VIEW_OUTPUT, ALT_ITEM_MENU, 5, 0, 16, Alt_draw_label, "View Output", nullptr, 0, {4, 4, 0, 0}},
};

// An out-of-range index falls back to the empty slot 0, whose null operations and zero item count
// make drawing and navigation do nothing.
alt_screen_rec& Current() { return AltScreenTable[alt_screen_index < ALT_SCREEN_COUNT ? alt_screen_index : 0]; }

// The item of a screen, or null for indexes outside the table or its items.
alt_item_rec* Item_of(int screen, int item)
{
    if (screen < 0 || screen >= ALT_SCREEN_COUNT) return nullptr;
    alt_screen_rec& s = AltScreenTable[screen];
    if (!s.items || item < 0 || item >= s.item_count) return nullptr;
    return &s.items[item];
}

// An item of a screen that is not current counts as unselected even if its index equals
// alt_selected.
bool Is_selected(int screen, int item) { return screen == alt_screen_index && item == alt_selected; }

// Stores element (1-based) of the kept settings' database copy, past the write engine.
void Store_backdoor_setting(int element, int32_t value)
{
    // Each failed check returns silently. The setters have already stored the global by then, so a
    // missing or differently shaped parameter costs just the database copy.
    if (!ok_to_access_db) return;
    const int pidx = Db_pidx(syst_backdoor_settings);
    if (pidx < 0) return;
    const pdef_rec& r = pdef[pidx];
    if (r.esize != sizeof(int32_t) || int(Pdef_element_count(pidx)) < element) return;
    uint8_t* values = Param_values(syst_backdoor_settings);
    // Elements count from 1: element 3 is written at byte offset 8. The element count check above
    // covers the upper end; element must be at least 1, and the setters pass 1 to 4.
    if (values) std::memcpy(values + (element - 1) * sizeof(int32_t), &value, sizeof value);
}

}  // namespace

// ---- Table ----

void Alt_screens_ready()
{
    if (screens_installed) return;
    // Set before the install functions run, so that one of them calling back into
    // Alt_screens_ready returns at once instead of recursing.
    screens_installed = true;
    AltScreenTable[0] = alt_screen_rec{};
    AltScreenTable[ALT_SCREEN_MAIN] = {6, 0, main_items, Alt_main_draw, Alt_main_key, nullptr, nullptr, nullptr};
    Alt_install_param_screens(AltScreenTable);
    Alt_install_screen_browser(AltScreenTable);
    Alt_install_watch_menu_screen(AltScreenTable[ALT_SCREEN_WATCH_MENU]);
    Alt_install_charset_screen(AltScreenTable[ALT_SCREEN_CHARSET]);
    Alt_install_clear_screen(AltScreenTable[ALT_SCREEN_CLEAR]);
    Alt_install_view_screen(AltScreenTable[ALT_SCREEN_VIEW_OUTPUT]);
}

void Alt_screens_reset()
{
    // Clearing the flag makes the next call rebuild every record, which also drops the selection
    // each screen remembered.
    screens_installed = false;
    Alt_screens_ready();
    alt_screen_index = alt_prev_screen = ALT_SCREEN_MAIN;
    alt_selected = 0;
    Alt_clear_entry();
    alt_hex_cursor = 0;
    alt_click_key = 0;
    alt_view_toprow = alt_view_leftcol = 1;
    // These values repeat the initialisers at the top and must stay equal to them. They are
    // assigned directly, without the setters, so the database copy is left as it is.
    alt_browse_pnum = alt_watch_pnum = 4941;
    alt_browse_snum = 1;
    alt_watch_option = -1;
    back_door_open = 0;
    key_idx_alt = 0;
    sequence_shortened = false;
    // The mode is switched off by hand rather than through Toggle_alt_mode, so no colours are
    // changed and no redraw is requested here.
    if (alt_display_mode) {
        alt_display_mode = 0;
        lcd_display.alternate = 0;
        cur_lcd_frame = &lcd_normal_frame;
    }
    // Must come after sequence_shortened is cleared, otherwise the first row would again end right
    // after shifted Home.
    Make_alt_key_sequence();
}

// ---- Settings ----

bool Alt_pnum_valid(int32_t pnum)
{
    // Views take 1 to 17; 18 to 999 name nothing, and from 1000 on the database decides. Zero and
    // negative numbers fail both tests.
    if (pnum >= 1 && pnum <= mem_par_len) return true;
    return pnum >= 1000 && Db_pidx(pnum) >= 0;
}

void Set_alt_browse_pnum(uint16_t pnum)
{
    alt_browse_pnum = pnum;
    Store_backdoor_setting(1, pnum);
}

void Set_alt_browse_snum(int32_t snum)
{
    alt_browse_snum = snum;
    Store_backdoor_setting(2, snum);
}

void Set_alt_watch_option(int32_t option)
{
    alt_watch_option = option;
    Store_backdoor_setting(3, option);
}

void Set_alt_watch_pnum(uint16_t pnum)
{
    alt_watch_pnum = pnum;
    Store_backdoor_setting(4, pnum);
}

// ---- The mode ----

int16_t* Key_seq_alt_fixed() { return key_seq_alt + KEY_SEQ_ALT_ROW; }

// With at most 31 days a month and 372 (12 x 31) per year, d differs for every date within a
// century: the last day of a year gives 403 and the first day of the next 372 + 32 = 404. The
// largest product is about 295 million, so the unsigned arithmetic does not wrap.
int32_t Daily_alt_code(int year, int month, int day)
{
    // A fixed mix of the date; both the console and the key sequence take the code from here.
    const uint32_t d = uint32_t(year % 100) * 372u + uint32_t(month) * 31u + uint32_t(day);
    return int32_t((d * 7919u + 38u * uint32_t(month) + 4711u) % 100000u);
}

// Returns -1 for anything outside 1 to 99999, so a stored 0 counts as no code. The setting is read
// afresh on each call.
int32_t Service_alt_code()
{
    const int32_t code = Shell().read_setting_int("Win 38", "AltServiceCode");
    return code >= 1 && code <= SERVICE_CODE_MAX ? code : -1;
}

void Make_alt_key_sequence()
{
    key_seq_alt[0] = ALT_KEY_SHIFT_HOME;
    // The second row is left untouched here, because the end mark in the first row completes the
    // match on the first key.
    if (key_seq_alt_shortcut || sequence_shortened) {
        key_seq_alt[1] = KEY_SEQ_END;
        return;
    }
    date_rec now{};
    Read_clock(&now);
    int32_t code = Daily_alt_code(now.year, now.month, now.day);
    // Digits are taken from the right, so short codes get leading zeros: 42 becomes the keys 0, 0,
    // 0, 4, 2.
    for (int i = 5; i >= 1; --i) {
        key_seq_alt[i] = int16_t('0' + code % 10);
        code /= 10;
    }
    key_seq_alt[6] = KEY_SEQ_END;
    int16_t* fixed = Key_seq_alt_fixed();
    fixed[0] = ALT_KEY_SHIFT_HOME;
    fixed[6] = KEY_SEQ_END;
    int32_t service = Service_alt_code();
    for (int i = 5; i >= 1; --i) {
        // Without a stored code the row is blocked after shifted Home.
        fixed[i] = service < 0 ? int16_t(-1) : int16_t('0' + service % 10);
        if (service >= 0) service /= 10;
    }
}

// Follows the daily and the stored code side by side with one shared position. A key that fits
// neither row starts over; a key that fits one row keeps that row alive and blocks the other.
// Returns true just for the key that completes a sequence, after the mode has been toggled.
bool Match_alt_key_sequence(uint8_t key)
{
    // The upper bound leaves room for the increment below, so the position stays inside its row.
    if (key_idx_alt < 0 || key_idx_alt >= KEY_SEQ_ALT_ROW - 1) key_idx_alt = 0;
    int16_t* daily = key_seq_alt;
    int16_t* fixed = Key_seq_alt_fixed();
    const bool hit_daily = daily[key_idx_alt] == key, hit_fixed = fixed[key_idx_alt] == key;
    if (!hit_daily && !hit_fixed) {
        key_idx_alt = 0;
        return false;
    }
    ++key_idx_alt;
    // Both rows end at the same place, so the first row's end marks completion for either code.
    if (daily[key_idx_alt] == KEY_SEQ_END) {
        // A position above 1 means a whole code was typed. The end mark shortens the live row at
        // once, and the flag makes later calls of Make_alt_key_sequence keep it short.
        if (key_idx_alt > 1) {
            daily[1] = KEY_SEQ_END;
            sequence_shortened = true;
        }
        key_idx_alt = 0;
        Toggle_alt_mode();
        back_door_open = 1;
        return true;
    }
    // The row that missed this key can no longer complete in this attempt.
    if (!hit_daily) daily[key_idx_alt] = -1;
    // Blocking the next position is enough: a uint8_t key cannot equal -1, so the row misses again
    // and is blocked one place further on each following key. This prevents a code mixed from
    // digits of both rows.
    if (!hit_fixed) fixed[key_idx_alt] = -1;
    // Shifted Home has just been accepted. Rebuilding now, after the blocking, restores places
    // blocked by an earlier attempt and picks up the current date and setting before the first
    // digit is compared.
    if (key_idx_alt == 1) Make_alt_key_sequence();
    return false;
}

// Flips the display flag, the LCD's own flag and the frame pointer together; the three must agree.
// The colours are then chosen from the new state, so they have to follow the flip.
void Toggle_alt_mode()
{
    Alt_screens_ready();
    grid_loc = -1;
    grid_top = 0;
    Update_grid_scroll_bar();
    if (!alt_display_mode) {
        alt_display_mode = 1;
        lcd_display.alternate = 1;
        cur_lcd_frame = &lcd_alt_frame;
        Reset_title_blink();
        Alt_browse_to_editor();
    } else {
        alt_display_mode = 0;
        lcd_display.alternate = 0;
        cur_lcd_frame = &lcd_normal_frame;
    }
    const bool alt = alt_display_mode != 0;
    SetLcdColour(LCD_COLOUR_FG, GetLcdColour(alt ? LCD_COLOUR_FG_ALT : LCD_COLOUR_FG_MMI));
    SetLcdColour(LCD_COLOUR_BG, GetLcdColour(alt ? LCD_COLOUR_BG_ALT : LCD_COLOUR_BG_MMI));
    ApplyBackgroundColour();
    // A redraw is requested only at this counter value; otherwise the new frame and colours are
    // set without one.
    if (mmi_init_counter == 2) {
        refresh_mode = 4;
        Refresh_screen();
    }
}

void Cancel_alt_mode()
{
    Alt_screens_ready();
    // Set_alt_screen loads the remembered selection, so both the record and alt_selected are
    // zeroed after it, not before.
    Set_alt_screen(ALT_SCREEN_MAIN);
    AltScreenTable[ALT_SCREEN_MAIN].selected = 0;
    alt_selected = 0;
    Set_alt_watch_option(-1);
    AltScreenTable[ALT_SCREEN_WATCH_MENU].selected = 0;
    back_door_open = 0;
    // Toggling while the display is already off would open the mode, hence the test.
    if (alt_display_mode) Toggle_alt_mode();
    Reset_to_home_screen();
}

// ---- Screens, keys and clicks ----

void Alt_clear_entry()
{
    alt_entry_value = 0;
    alt_entry_digits = 0;
    alt_hex_editing = 0;
}

// The exit operation still sees the old index and selection; the enter operation sees the new ones
// with an empty entry, and may change them. Choosing the screen that is already current runs both
// and makes it its own previous screen.
void Set_alt_screen(int index)
{
    Alt_screens_ready();
    if (index < 1 || index >= ALT_SCREEN_COUNT) {
        PcPrintf("ERROR: no alternate screen %d\n", index);
        return;
    }
    alt_prev_screen = alt_screen_index;
    if (alt_screen_rec& old = Current(); old.exit) old.exit();
    alt_screen_index = uint8_t(index);
    alt_selected = Current().selected;
    Alt_clear_entry();
    if (alt_screen_rec& now = Current(); now.enter) now.enter();
}

void Alt_select(uint8_t item)
{
    alt_selected = item;
    Current().selected = item;
}

// Tells the draw functions to show the typed digits instead of the stored number. With n = 4,
// typing 12 is pending, 1234 is not, and 0000 still is, because a value of 0 does not complete an
// entry.
bool Alt_entry_pending(int n)
{
    return (alt_entry_digits > 0 && alt_entry_digits < n) || (alt_entry_digits >= n && alt_entry_value == 0);
}

void Alt_key(uint8_t key)
{
    Alt_screens_ready();
    key_pressed = key;
    if (key == 0) return;
    if (key == ALT_KEY_HOME || key == ALT_KEY_ESC) {
        // Saved before the switch changes the index. Esc from another screen returns to the main
        // menu's remembered entry, while Home, or Esc on the main menu itself, goes to its first
        // entry.
        const uint8_t left = alt_screen_index;
        Set_alt_screen(ALT_SCREEN_MAIN);
        if (key == ALT_KEY_HOME || left == ALT_SCREEN_MAIN) {
            Alt_select(0);
            Alt_clear_entry();
        }
    } else if (Current().key) {
        Current().key();
    }
    // Tested after the key operation, which may itself have switched the display off.
    if (alt_display_mode) Alt_refresh();
}

void Alt_refresh()
{
    Alt_screens_ready();
    Clear_lcd_screen();
    if (Current().draw) Current().draw();
    Update_lcd_window();
}

void Alt_draw_items()
{
    alt_screen_rec& s = Current();
    for (int i = 0; s.items && i < s.item_count; ++i)
        if (s.items[i].draw) s.items[i].draw(alt_screen_index, i);
}

bool Alt_menu_move()
{
    alt_screen_rec& s = Current();
    if (!s.items || s.item_count == 0) return false;
    int target;
    if (key_pressed == ALT_KEY_GOTO) {
        target = goto_location;
        if (target >= s.item_count) return false;
    } else if (key_pressed >= ALT_KEY_LEFT && key_pressed <= ALT_KEY_DOWN) {
        // Left, Up, Right and Down have consecutive codes 22 to 25, giving 0 to 3, the order of
        // the next array. On the main menu, Up from item 0 reads next[1] = 5 and wraps to the last
        // entry.
        const int dir = key_pressed - ALT_KEY_LEFT;
        if (alt_selected >= s.item_count) return false;
        target = s.items[alt_selected].next[dir];
        // Labels cannot be selected, so the same direction is followed past them. The step limit
        // ends the walk if labels link to each other in a circle.
        for (int steps = 0; target != ALT_NO_ITEM && target < s.item_count && s.items[target].kind == ALT_ITEM_LABEL &&
                            target != alt_selected && steps < s.item_count;
             ++steps)
            target = s.items[target].next[dir];
        if (target == ALT_NO_ITEM || target >= s.item_count || s.items[target].kind == ALT_ITEM_LABEL) return false;
    } else {
        return false;
    }
    // Selecting an item drops any half-typed number, so digits do not carry over to another field.
    Alt_select(uint8_t(target));
    Alt_clear_entry();
    return true;
}

// Reports Enter as handled even when the item opens nothing, as with the negative codes of fields.
bool Alt_menu_enter()
{
    if (key_pressed != ALT_KEY_ENTER) return false;
    if (const alt_item_rec* it = Item_of(alt_screen_index, alt_selected); it && it->code > 0) Set_alt_screen(it->code);
    return true;
}

uint8_t Alt_translate_click(uint8_t key)
{
    if (key != ALT_KEY_CLICK_LEFT && key != ALT_KEY_CLICK_RIGHT && key != ALT_KEY_SHIFT_CLICK_LEFT &&
        key != ALT_KEY_SHIFT_CLICK_RIGHT)
        return key;
    Alt_screens_ready();
    alt_screen_rec& s = Current();
    if (s.click) {
        // The click operation finds the mouse code here and replaces it with a screen key. If it
        // leaves the code unchanged, the click is dropped as 0.
        alt_click_key = key;
        s.click();
        if (alt_click_key == key) alt_click_key = 0;
        return alt_click_key;
    }
    const int row = mmi_click_row, col = mmi_click_col;
    uint8_t out = key;
    const alt_item_rec* sel = Item_of(alt_screen_index, alt_selected);
    // A click on the selected item acts on it: a left click steps a field back or enters a menu
    // entry, and a right click steps forward. With Shift, the right click steps back instead.
    // Clicks elsewhere go to the other branch and select first.
    if (sel && sel->row == row && col >= sel->col && col < sel->col + sel->width) {
        if (key == ALT_KEY_CLICK_LEFT || key == ALT_KEY_SHIFT_CLICK_LEFT)
            out = sel->kind == ALT_ITEM_FIELD ? ALT_KEY_PREV : ALT_KEY_ENTER;
        else if (key == ALT_KEY_CLICK_RIGHT)
            out = ALT_KEY_NEXT;
        else
            out = ALT_KEY_PREV;
    } else {
        bool on_label = false, hit = false;
        for (int i = 0; s.items && i < s.item_count; ++i) {
            const alt_item_rec& it = s.items[i];
            if (it.row != row || col < it.col || col >= it.col + it.width) continue;
            if (it.kind == ALT_ITEM_LABEL) {
                on_label = true;
                continue;
            }
            // Must be set before the returned code 27 is handled, since Alt_menu_move reads the
            // target item from it. The search goes on past labels, so a selectable item under the
            // same spot still wins.
            goto_location = uint8_t(i);
            out = ALT_KEY_GOTO;
            hit = true;
            break;
        }
        // Empty space in the top four rows works as Esc; a label there blocks that, and the click
        // is dropped.
        if (!hit && !on_label && row >= 0 && row <= 3) out = ALT_KEY_ESC;
    }
    return out == key ? 0 : out;
}

// ---- Item draw family ----

void Alt_draw_label(int screen, int item)
{
    const alt_item_rec* it = Item_of(screen, item);
    if (!it || !it->text) return;
    AltScreenPrintAt(it->row, it->col, Is_selected(screen, item) ? "\aH%s\a" : "%s", it->text);
}

void Alt_draw_number(int screen, int item)
{
    const alt_item_rec* it = Item_of(screen, item);
    if (!it || !it->number) return;
    // Clamped because printf takes a negative width as left alignment, and to keep a wild value
    // from producing a very long line.
    const int w = it->extra < 0 ? 0 : (it->extra > 40 ? 40 : int(it->extra));
    AltScreenPrintAt(it->row, it->col, Is_selected(screen, item) ? "\aH%*d\a" : "%*d", w, int(*it->number));
}

void Alt_draw_pnum(int screen, int item)
{
    const alt_item_rec* it = Item_of(screen, item);
    if (!it || !it->number) return;
    if (!Is_selected(screen, item)) {
        AltScreenPrintAt(it->row, it->col, "%04d", int(*it->number));
    } else if (Alt_entry_pending(4)) {
        const int d = alt_entry_digits < 4 ? int(alt_entry_digits) : 4;
        // Typed digits are right-aligned in four places with their leading zeros kept: after 0 and
        // 5, d is 2 and the field shows two blanks and 05.
        AltScreenPrintAt(it->row, it->col, "\aH%*s%0*d\a", 4 - d, "", d, int(alt_entry_value));
    } else {
        AltScreenPrintAt(it->row, it->col, "\aH%04d\a", int(*it->number));
    }
}

// Shows six digits as two, a dash and four: 10042 becomes 01-0042. A stored value outside 0 to
// 999999 is shown as 00-0000.
void Alt_draw_snum(int screen, int item)
{
    const alt_item_rec* it = Item_of(screen, item);
    if (!it || !it->number) return;
    char digits[16];
    const bool selected = Is_selected(screen, item);
    if (selected && Alt_entry_pending(6)) {
        const int d = alt_entry_digits < 6 ? int(alt_entry_digits) : 6;
        std::snprintf(digits, sizeof digits, "%0*d ", d, int(alt_entry_value % 1000000));
        // The typed digits fill the mask from the left; the rest stays blank.
        std::memset(digits + d, ' ', size_t(6 - d));
        // The blanks have overwritten the terminator snprintf placed, so it is set again. Typing
        // 123 gives 123 and three blanks, shown as 12-3.
        digits[6] = 0;
    } else {
        int32_t v = *it->number;
        if (v < 0 || v > 999999) v = 0;
        std::snprintf(digits, sizeof digits, "%06d", int(v));
    }
    AltScreenPrintAt(it->row, it->col, selected ? "\aH%c%c-%-4.4s\a" : "%c%c-%-4.4s", digits[0], digits[1], digits + 2);
}

// ---- Main menu ----

void Alt_main_draw() { Alt_draw_items(); }

void Alt_main_key()
{
    // Enter is tried only when the key did not move the selection; a key that is neither is
    // ignored.
    if (!Alt_menu_move()) Alt_menu_enter();
}
