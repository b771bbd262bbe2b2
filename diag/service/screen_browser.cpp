// Browse screen and Screen list; see screen_browser.h.
#include "diag/service/screen_browser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Mmi/dispatch.h"
#include "Mmi/icons.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/moi.h"
#include "Mmi/screens.h"
#include "Mmi/wexo_link.h"
#include "diag/service/alt_screens.h"
#include "diag/service/alt_text.h"
#include "kernel/shell.h"
#include "kernel/timer.h"
#include "text/phrases.h"

// Draws a user-interface screen with sample values, lets the user step through its parts, and
// lists the screens by number. A screen is addressed by one value, group times 10000 plus number,
// which is looked up again at each use. Item 0 is the number field, items 1 to F are the screen's
// fields and F + 1 to F + T its texts; drawing, keys, clicks and the editor link share this
// numbering. The browsed number lives in alt_browse_snum and the item in alt_selected, which must
// be copied to the screen table before the editor is told.
int32_t alt_browse_snum_row = 0;

namespace {

// Two digits of group and four of number; a typed number counts only once all six are in.
constexpr int SNUM_DIGITS = 6;
constexpr int LIST_TEXT_SIZE = 4026;

// The number item of both screens points here, so each draw copies alt_browse_snum in before the
// items are drawn.
int32_t snum_shown = 0;

alt_item_rec browse_screen_items[1] = {
    {ALT_SCREEN_SCREEN_LIST, ALT_ITEM_FIELD, 0, 0, 7, Alt_draw_snum, nullptr, &snum_shown, 0,
     {ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM}}};
alt_item_rec screen_list_items[1] = {
    {ALT_SCREEN_BROWSE_SCREEN, ALT_ITEM_FIELD, 0, 0, 7, Alt_draw_snum, nullptr, &snum_shown, 0,
     {ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM}}};

char list_buf[LIST_TEXT_SIZE];

// The browsed screen's unpacked texts and fields.
struct unpacked {
    const screen_rec* rec = nullptr;
    uint16_t id = 0;
    // Number of valid entries in fields (F) and texts (T); entries beyond them are left over from
    // earlier screens.
    int F = 0, T = 0;
    screen_text texts[SCREEN_TEXT_MAX];
    screen_field fields[SCREEN_FIELD_MAX];
};
// One buffer for the whole file. Unpack returns a reference to it, so a call with another number
// changes what an earlier reference shows.
unpacked shown;

// Group 5, number 12 gives 50012, which is shown as 05-0012.
int Key_of(const screen_rec* r) { return r ? int(r->group) * 10000 + int(r->number) : 0; }

// The key shown: the typed number while the field is selected and digits were typed.
int32_t Shown_key()
{
    return alt_selected == 0 && alt_entry_digits > 0 ? alt_entry_value : alt_browse_snum;
}

// The id of the screen with key, 0 when none.
uint16_t Id_of_key(int32_t key)
{
    // Find_screen gives a negative value when no screen has the key, so the range is checked
    // before the cast; a negative value cut to 16 bits could look like a real id.
    const int id = Find_screen(int(key));
    return id >= SCN_FIRST && id <= SCN_LAST && Get_screen_rec(uint16_t(id)) ? uint16_t(id) : 0;
}

// Unpacks the screen of key into `shown` (counts 0 when there is none).
const unpacked& Unpack(int32_t key)
{
    shown.id = Id_of_key(key);
    shown.rec = shown.id ? Get_screen_rec(shown.id) : nullptr;
    shown.F = shown.T = 0;
    if (shown.rec) {
        // A negative result counts as 0, because F and T are added up to form item numbers.
        shown.T = std::max(Unpack_screen_texts(shown.texts, SCREEN_TEXT_MAX, shown.rec), 0);
        shown.F = std::max(Unpack_screen_fields(shown.fields, SCREEN_FIELD_MAX, shown.rec), 0);
    }
    return shown;
}

// The screen before / after screen id in key order, wrapping; 0 when the table is empty.
uint16_t Neighbour_id(int id, int dir)
{
    // An id without a record has key 0, so the search then starts from that end of the key order.
    return uint16_t(Screen_by_key(Key_of(Get_screen_rec(uint16_t(id))), dir));
}

uint16_t Screen_before(int32_t key) { return uint16_t(Screen_by_key(int(key), -1)); }

uint16_t Screen_after(int32_t key) { return uint16_t(Screen_by_key(int(key), +1)); }

int Group_of(uint16_t id)
{
    const screen_rec* r = Get_screen_rec(id);
    // The group loops in Alt_snum_key take -1 as "no group" and do not run.
    return r ? r->group : -1;
}

const char* Kind_word(const screen_rec* r)
{
    switch (r->attribute) {
    case SCREEN_GENERAL: return "GEN";
    case SCREEN_SETTINGS: return "SET";
    case SCREEN_CONFIG: return "CFG";
    default: return "???";
    }
}

char Kind_letter(const screen_rec* r)
{
    switch (r->attribute) {
    case SCREEN_GENERAL: return 'G';
    case SCREEN_SETTINGS: return 'S';
    case SCREEN_CONFIG: return 'C';
    default: return '?';
    }
}

// Alt_browse_item reads the table entry and not alt_selected, so this has to run after a change of
// selection and before Alt_browse_to_editor. An index outside the table falls back to slot 0.
void Remember_selection() { AltScreenTable[alt_screen_index < ALT_SCREEN_COUNT ? alt_screen_index : 0].selected = alt_selected; }

// The icon height of an icon field (1 for anything else).
int Field_height(const screen_field& f)
{
    if (f.type != FT_IC && f.type != FT_ME) return 1;
    const icon_rec* r = Get_icon_rec(f.object);
    // A missing record or a height of 0 still counts as one row, so the icon can be clicked.
    return r && r->height ? r->height : 1;
}

const char* Sample_of(uint8_t type)
{
    switch (type) {
    case FT_LI: return "List";
    case FT_DY: return "DynList";
    case FT_IN: return "54321";
    case FT_FL: return "-123.5";
    case FT_BD: return "BD-M.P";
    case FT_TI: return "12:30 AM";
    case FT_DU: return "+01:35";
    case FT_ON: return "ABCDEFG";
    // FT_ST also ends here, but Alt_screen_draw shows that type's phrase and does not ask for a
    // sample.
    default: return "?????";
    }
}

}  // namespace

void Alt_install_screen_browser(alt_screen_rec* table)
{
    // Only the number field is a table item. The higher item numbers depend on the browsed screen
    // and are handled by the functions of this file alone.
    table[ALT_SCREEN_BROWSE_SCREEN] = {1, 0, browse_screen_items, Alt_screen_draw, Alt_screen_key, Alt_screen_click,
                                       Alt_screen_enter, nullptr};
    table[ALT_SCREEN_SCREEN_LIST] = {1, 0, screen_list_items, Alt_screen_list_draw, Alt_screen_list_key, nullptr,
                                     nullptr, nullptr};
    alt_browse_snum_row = 0;
}

void Alt_screen_draw()
{
    snum_shown = alt_browse_snum;
    // The number starts on row 0 and moves to row 23 as soon as a text or field on row 0 is met.
    // It is therefore printed after both loops.
    alt_browse_snum_row = 0;
    if (alt_selected == 0 && Alt_entry_pending(SNUM_DIGITS)) {
        Alt_draw_items();
        return;
    }
    const int32_t key = Shown_key();
    const unpacked& u = Unpack(key);
    if (u.rec) {
        const char* p2 = "\a2";
        const char* p5 = "\a5";
        if (!bAmxStyle) {
            // Trace colours that equal the text or background colour would hide those texts.
            const uint32_t fg = GetLcdColour(LCD_COLOUR_FG), bg = GetLcdColour(LCD_COLOUR_BG);
            const uint32_t line2 = uint32_t(Shell().read_setting_int("38 Options", "crLine2"));
            const uint32_t line5 = uint32_t(Shell().read_setting_int("38 Options", "crLine5"));
            if (line2 == fg || line2 == bg) p2 = "\a3";
            if (line5 == fg || line5 == bg) p5 = "\a1";
        }
        char label[LCD_COLS + 1];
        for (int i = 0; i < u.T; ++i) {
            const screen_text& t = u.texts[i];
            const char* phrase = Get_phrase(t.phrase);
            Justify_text(label, phrase ? phrase : "", t.justification, t.width);
            // The selection mark wins over the g colour, and that over the box colour. Texts are
            // numbered after the fields: with F = 3 the first text is item 4.
            const char* prefix = alt_selected == u.F + 1 + i ? "\aH"
                                 : t.g == 1                 ? p2
                                 : (t.justification == JUST_BOXED || t.justification == JUST_BOXED2) ? p5
                                                                                                    : "";
            AltScreenPrintAt(t.row, t.column, "%s%s%s", prefix, label, prefix[0] ? "\a" : "");
            if (t.row == 0) alt_browse_snum_row = 23;
        }
        for (int i = 0; i < u.F; ++i) {
            const screen_field& f = u.fields[i];
            const bool selected = alt_selected == i + 1;
            if (f.type == FT_IC || f.type == FT_ME) {
                const icon_rec* r = Get_icon_rec(f.object);
                // The icon is passed as its base code in decimal between the control codes; an
                // icon without a record gives 0.
                AltScreenPrintAt(f.row, f.column, "%s%d\a", selected ? "\aI" : "\ai", r ? int(r->base_code) : 0);
            } else {
                const char* sample;
                char phrase_text[MOI_NAME_SIZE];
                if (f.type == FT_ST) {
                    const char* ph = f.object ? Get_phrase(f.object) : nullptr;
                    // A field with no object shows TBD, while an object whose phrase is not found
                    // shows an empty text.
                    std::snprintf(phrase_text, sizeof phrase_text, "%s", f.object ? (ph ? ph : "") : "TBD");
                    sample = phrase_text;
                } else {
                    sample = Sample_of(f.type);
                }
                Justify_text(label, sample, f.justification, f.width);
                const char* prefix = selected    ? "\aH"
                                     : f.g == 1 ? p2
                                     : (f.justification == JUST_BOXED || f.justification == JUST_BOXED2) ? p5
                                                                                                        : "\aB";
                AltScreenPrintAt(f.row, f.column, "%s%s\a", prefix, label);
            }
            if (f.row == 0) alt_browse_snum_row = 23;
        }
        AltScreenPrintAt(alt_browse_snum_row, 7, "%c %s", Kind_letter(u.rec), u.rec->title ? u.rec->title : "");
    }
    // Values outside six digits are shown as 00-0000, so the number keeps its seven columns, 0 to
    // 6, which Alt_screen_click tests.
    const int32_t k = key < 0 || key > 999999 ? 0 : key;
    const bool sel = alt_selected == 0;
    AltScreenPrintAt(alt_browse_snum_row, 0, "%s%02d-%04d%s", sel ? "\aH" : "", int(k / 10000), int(k % 10000),
                     sel ? "\a" : "");
}

void Alt_screen_enter() { Alt_browse_to_editor(); }

void Alt_screen_key()
{
    // Item 0 has its own keys; the rest of this function moves between the fields and texts of the
    // browsed screen.
    if (alt_selected == 0) {
        Alt_snum_key(false);
        return;
    }
    const unpacked& u = Unpack(alt_browse_snum);
    const int F = u.F, T = u.T, last = F + T;
    int sel = alt_selected;
    switch (key_pressed) {
    // PgUp and PgDn stop at the ends of the two blocks. With F = 3 and T = 2, PgUp goes from 5 to
    // 4, 1 and 0, and PgDn from 1 to 3, 5 and 0.
    case ALT_KEY_PGUP: sel = sel == 1 ? 0 : sel > F + 1 ? F + 1 : 1; break;
    case ALT_KEY_PGDN: sel = sel < F ? F : sel < last ? last : 0; break;
    case ALT_KEY_LEFT:
    case ALT_KEY_UP:
    case ALT_KEY_PREV: sel = sel - 1; break;
    case ALT_KEY_RIGHT:
    case ALT_KEY_DOWN:
    case ALT_KEY_NEXT: sel = sel + 1 > last ? 0 : sel + 1; break;
    case ALT_KEY_GOTO: sel = goto_location; break;
    default: return;
    }
    // goto_location may name an item this screen does not have; the number field is selected then.
    if (sel < 0 || sel > last) sel = 0;
    alt_selected = uint8_t(sel);
    Remember_selection();
    Alt_browse_to_editor();
}

void Alt_snum_key(bool list_mode)
{
    uint8_t k = key_pressed;
    // The list has no items to move to, so Up and Down step through the screens there. On Browse
    // screen they enter the items instead.
    if (list_mode && k == ALT_KEY_DOWN) k = ALT_KEY_RIGHT;
    if (list_mode && k == ALT_KEY_UP) k = ALT_KEY_LEFT;
    // Steps start from the typed number only when it is complete; a partly typed one is dropped
    // and the browsed number is used.
    const int32_t v = alt_entry_digits >= SNUM_DIGITS ? alt_entry_value : alt_browse_snum;
    const bool prev = k == ALT_KEY_PGUP || k == ALT_KEY_LEFT || k == ALT_KEY_PREV;
    const bool next = k == ALT_KEY_PGDN || k == ALT_KEY_RIGHT || k == ALT_KEY_NEXT;
    if (prev || next) {
        uint16_t id = prev ? Screen_before(v) : Screen_after(v);
        if (id && k == ALT_KEY_PGUP) {
            // Back over the rest of the current group, to the last screen of the one before.
            const int cur = Id_of_key(v) ? Group_of(Id_of_key(v)) : -1;
            // With screens 01-0001, 01-0002 and 02-0001 to 02-0003, PgUp from 02-0003 passes
            // 02-0002 and 02-0001 and stops at 01-0002. The bound of SCN_COUNT ends the loop when
            // all screens are in one group.
            for (int n = 0; n < SCN_COUNT && cur >= 0 && Group_of(id) == cur; ++n) id = Neighbour_id(id, -1);
            if (list_mode) {
                const int g = Group_of(id);
                // The list goes on to the first screen of that group, 01-0001 in the same example,
                // so that the group is listed from its top.
                for (int n = 0; n < SCN_COUNT; ++n) {
                    const uint16_t before = Neighbour_id(id, -1);
                    // A key that does not get smaller means that the walk has wrapped round to the
                    // end of the table.
                    if (Group_of(before) != g || Key_of(Get_screen_rec(before)) >= Key_of(Get_screen_rec(id))) break;
                    id = before;
                }
            }
        } else if (id && k == ALT_KEY_PGDN) {
            const int cur = Id_of_key(v) ? Group_of(Id_of_key(v)) : -1;
            // The first screen of another group ends the loop, so PgDn lands on the start of the
            // next group in both modes.
            for (int n = 0; n < SCN_COUNT && cur >= 0 && Group_of(id) == cur; ++n) id = Neighbour_id(id, +1);
        }
        if (id) Set_alt_browse_snum(Key_of(Get_screen_rec(id)));
        Alt_clear_entry();
    } else if (k == ALT_KEY_ENTER || k == ALT_KEY_GOTO || (!list_mode && (k == ALT_KEY_UP || k == ALT_KEY_DOWN))) {
        // A number without a screen changes nothing here: the browsed number, the selection and
        // the typed digits all stay.
        if (!Id_of_key(v)) {
            Alt_browse_to_editor();
            return;
        }
        Set_alt_browse_snum(v);
        if (k == ALT_KEY_ENTER) {
            Alt_clear_entry();
            Alt_menu_enter();
        } else {
            const unpacked& u = Unpack(v);
            if (k == ALT_KEY_GOTO) alt_selected = uint8_t(goto_location);
            else if (k == ALT_KEY_UP) alt_selected = uint8_t(u.F + u.T);
            else alt_selected = u.F > 0 || u.T > 0 ? 1 : 0;
            Remember_selection();
            Alt_clear_entry();
        }
    } else if (k >= '0' && k <= '9') {
        // Keeps the last six digits typed: after 123456, a 7 gives 234567.
        alt_entry_value = (alt_entry_value % 100000) * 10 + (k - '0');
        if (alt_entry_digits < SNUM_DIGITS) ++alt_entry_digits;
        // The browsed number follows only when the screen exists; otherwise the typed digits stay
        // on show and the earlier number remains the browsed one.
        if (alt_entry_digits == SNUM_DIGITS && Id_of_key(alt_entry_value)) Set_alt_browse_snum(alt_entry_value);
    } else {
        return;
    }
    Alt_browse_to_editor();
}

// Turns a click into a key: it rewrites alt_click_key and, for a jump, sets goto_location. The
// selection itself changes later, in the key handlers.
void Alt_screen_click()
{
    const int row = mmi_click_row, col = mmi_click_col;
    const uint8_t key = alt_click_key;
    if (row == alt_browse_snum_row && col >= 0 && col <= 6) {
        if (alt_selected != 0) {
            goto_location = 0;
            alt_click_key = ALT_KEY_GOTO;
        } else {
            // With the number already selected, a right click steps forward and any other click
            // steps back.
            alt_click_key = key == ALT_KEY_CLICK_RIGHT || key == ALT_KEY_SHIFT_CLICK_RIGHT ? ALT_KEY_NEXT : ALT_KEY_PREV;
        }
        return;
    }
    const unpacked& u = Unpack(alt_browse_snum);
    // Fields are tested before texts, so a field wins where the two overlap. An icon can be hit on
    // each row of its height.
    for (int i = 0; i < u.F; ++i) {
        const screen_field& f = u.fields[i];
        if (col >= f.column && col < f.column + f.width && row >= f.row && row < f.row + Field_height(f)) {
            goto_location = uint8_t(i + 1);
            alt_click_key = ALT_KEY_GOTO;
            return;
        }
    }
    for (int i = 0; i < u.T; ++i) {
        const screen_text& t = u.texts[i];
        if (row == t.row && col >= t.column && col < t.column + t.width) {
            goto_location = uint8_t(u.F + 1 + i);
            alt_click_key = ALT_KEY_GOTO;
            return;
        }
    }
    // Reached only when no item was hit. Lower on the screen the click key stays as it was.
    if (row >= 0 && row <= 3) alt_click_key = ALT_KEY_ESC;
}

void Alt_screen_list_draw()
{
    snum_shown = alt_browse_snum;
    if (Alt_entry_pending(SNUM_DIGITS)) {
        Alt_draw_items();
        return;
    }
    // The list text begins with the highlighted number itself, so the items are not drawn as well.
    List_screens(list_buf, 0, Shown_key(), 24, sizeof list_buf);
    AltScreenPrintAt(0, 0, "%s", list_buf);
}

void Alt_screen_list_key() { Alt_snum_key(true); }

// ---- The field-reference editor ----

int Alt_browse_item(char* kind_out)
{
    char kind = 0;
    int index = 0;
    const unpacked& u = Unpack(alt_browse_snum);
    if (u.rec) {
        // With F = 3, item 2 is field 'v' with index 1, and item 5 is text 'f' with index 1.
        const int sel = AltScreenTable[ALT_SCREEN_BROWSE_SCREEN].selected;
        if (sel == 0) kind = 's';
        else if (sel <= u.F) kind = 'v', index = sel - 1;
        else kind = 'f', index = sel - u.F - 1;
    }
    if (kind_out) *kind_out = kind;
    return index;
}

void Alt_browse_to_editor()
{
    if (!bLiveTracking || alt_screen_index != ALT_SCREEN_BROWSE_SCREEN) return;
    const unpacked& u = Unpack(alt_browse_snum);
    if (!u.rec) return;
    // Tracking switches itself off when the editor's window is gone, so later changes no longer
    // look for it.
    if (!FindWexoWindow()) {
        bLiveTracking = 0;
        return;
    }
    char kind = 0;
    // This call unpacks into the same buffer, but for the same number, so u still describes the
    // right screen.
    const int index = Alt_browse_item(&kind);
    SendScreenToWexo(u.id, u.rec, u.fields, u.texts, kind, index);
}

int Alt_browse_screen()
{
    // While a number is being typed there is no definite screen, so callers get 0 and not the one
    // browsed before.
    if (!alt_display_mode || alt_screen_index != ALT_SCREEN_BROWSE_SCREEN || (alt_selected == 0 && Alt_entry_pending(SNUM_DIGITS)))
        return 0;
    return Id_of_key(Shown_key());
}

void Alt_show_screen_item(int screen_id, char kind, int n)
{
    if (screen_id < SCN_FIRST || screen_id > SCN_LAST) return;
    const screen_rec* r = Get_screen_rec(uint16_t(screen_id));
    if (!r) return;
    Alt_screens_ready();
    // Must be set before Remember_selection, which stores the selection in the slot of the current
    // screen.
    alt_screen_index = ALT_SCREEN_BROWSE_SCREEN;
    Set_alt_browse_snum(Key_of(r));
    const unpacked& u = Unpack(alt_browse_snum);
    int sel = 0;
    // Here n is the index within its own block, the reverse of Alt_browse_item; an index out of
    // range selects the number field.
    if (kind == 'f') sel = n >= 0 && n < u.T ? u.F + 1 + n : 0;
    else if (kind == 'v') sel = n >= 0 && n < u.F ? n + 1 : 0;
    alt_selected = uint8_t(sel);
    Remember_selection();
    // Digits left from earlier typing would otherwise be shown in place of the new number when
    // item 0 is selected.
    Alt_clear_entry();
    if (!alt_display_mode) Toggle_alt_mode();
    Refresh_screen();
}

void List_screens(char* buf, int mode, int32_t key, int max_rows, size_t size)
{
    if (!buf || size == 0) return;
    buf[0] = 0;
    size_t len = 0;
    auto put = [&](const char* fmt, auto... args) {
        if (len + 1 >= size) return;
        const int n = std::snprintf(buf + len, size - len, fmt, args...);
        // snprintf returns the length the whole text would have had, so len is capped at the last
        // byte. Once the buffer is full, further calls add nothing.
        if (n > 0) len = std::min(len + size_t(n), size - 1);
    };
    const bool dump = mode == -1;
    if (dump) {
        date_rec d{};
        Read_clock(&d);
        put("\nQRC38 Screens - %02d/%02d/%02d %02d:%02d", int(d.month), int(d.day), int(d.year), int(d.hour),
            int(d.minute));
    } else {
        const int32_t k = key < 0 || key > 999999 ? 0 : key;
        put("\aH%02d-%04d\a", int(k / 10000), int(k % 10000));
    }
    int start = Find_screen(int(key));
    if (start < 0) {
        // The listing starts at the screen that would follow the number (the first when none).
        start = dump ? -start - 1 : 0;
        if (dump && start > SCN_LAST) start = Screen_by_key(-1, +1);
    }
    if (start < SCN_FIRST || start > SCN_LAST || !Get_screen_rec(uint16_t(start))) {
        buf[size - 1] = 0;
        return;
    }
    if (!dump) {
        const screen_rec* r = Get_screen_rec(uint16_t(start));
        // Seven dashes take the place of a number when there is no next page, so the columns stay
        // in line.
        char next[16] = "-------";
        if (const screen_rec* np = r->next_page ? Get_screen_rec(r->next_page) : nullptr)
            std::snprintf(next, sizeof next, "%02d-%04d", int(np->group), int(np->number));
        put(" F:%-3d V:%-3d Dn:%s Ref:%1d %s\n", int(r->text_count), int(r->field_count), next, int(r->u_flag ? 1 : 0),
            Kind_word(r));
        char name[MOI_NAME_SIZE];
        // Four characters of label and at most 36 of text fill a line of 40. The name buffer is
        // used again at once, which works because put has already copied it.
        put("En: %0.36s\n", Moi_to_text(name, r->enf));
        put("Ex: %0.36s\n", Moi_to_text(name, r->exf));
        put("%s", "________________________________________");
    }
    put("\n");
    int id = start, rows = 0;
    do {
        if (rows > max_rows || size - len < 41) break;
        const screen_rec* r = Get_screen_rec(uint16_t(id));
        put("%02d-%04d %-25.25s R%1d %s\n", int(r->group), int(r->number), r->title ? r->title : "",
            int(r->u_flag ? 1 : 0), Kind_word(r));
        ++rows;
        // The neighbour search wraps, so coming back to start means that every screen has been
        // listed.
        id = Neighbour_id(id, +1);
    } while (id && id != start);
    buf[size - 1] = 0;
}
