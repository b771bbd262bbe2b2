// The Watch, Character Set, Clear and View Output service screens (see the header).
#include "diag/service/utility_screens.h"

#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/mmi_task.h"
#include "diag/service/alt_screens.h"
#include "diag/service/alt_text.h"
#include "kernel/shell.h"
#include "network/network.h"
#include "text/lcd_charset.h"
#include "text/output_log.h"

// Implements four service screens: choosing what to watch, showing the character set, clearing
// logs or the database, and scrolling through captured output. Each install function fills a
// screen record with an item table and its draw, key and enter handlers. Key handlers read
// key_pressed and change shared variables such as alt_selected and alt_entry_value, and the draw
// handlers rebuild the picture from these. Clearing is a small state machine, in which the meaning
// of alt_entry_value depends on alt_clear_state.
int32_t alt_charset_code = 0;
// Alt_clear_enter sets this back to CLEAR_CHOOSING, so a question left open does not continue when
// the screen is entered again.
int32_t alt_clear_state = CLEAR_CHOOSING;

namespace {

constexpr uint16_t PHRASE_AUDIT_TRAIL_CLEARED = 304;
// The rule under View Output's title row: forty underscores.
constexpr const char RULE[] = "________________________________________";
// Guards the width of the rule: forty characters, as wide as its item, and the final NUL.
static_assert(sizeof RULE == 41);
constexpr int32_t RESET_CAUSE_DATABASE_CLEAR = 13;
// The largest five-digit number. It limits the row and column of View Output and also the access
// code, for which at most five digits are kept.
constexpr int32_t VIEW_LIMIT = 99999;
// The text starts on row 2, below the title and the rule, and so fills rows 2 to 23.
constexpr int VIEW_ROWS = 22;

bool Is_digit(uint8_t key) { return key >= '0' && key <= '9'; }

// ---- Watch (screen 8) ----

alt_item_rec watch_items[6] = {
    {0, ALT_ITEM_LABEL, 0, 0, 6, Alt_draw_label, "Watch:", nullptr, 0, {ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM}},
    {-1, ALT_ITEM_MENU, 0, 7, 13, Alt_draw_label, "Off", nullptr, 0, {5, 5, 2, 2}},
    {-2, ALT_ITEM_MENU, 1, 7, 13, Alt_draw_label, "Screen Number", nullptr, 0, {1, 1, 3, 3}},
    {-3, ALT_ITEM_MENU, 2, 7, 13, Alt_draw_label, "Screen Info", nullptr, 0, {2, 2, 4, 4}},
    {-4, ALT_ITEM_MENU, 3, 7, 13, Alt_draw_label, "Errors", nullptr, 0, {3, 3, 5, 5}},
    {ALT_SCREEN_WATCH_PARAM, ALT_ITEM_MENU, 4, 7, 13, Alt_draw_label, "Parameter...", nullptr, 0, {4, 4, 1, 1}},
};

// ---- Character Set (screen 9) ----

alt_item_rec charset_items[2] = {
    {0, ALT_ITEM_LABEL, 0, 0, 15, Alt_draw_label, "Character code:", nullptr, 0,
     {ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM}},
    {-1, ALT_ITEM_FIELD, 0, 16, 3, Alt_draw_number, nullptr, &alt_charset_code, 3,
     {ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM}},
};

// The cast keeps the index within 0 to 255 for any code passed in.
bool Shown_in_charset(int code) { return lcd_charset[uint8_t(code)][LCD_CHARSET_KIND] <= LCD_KIND_CHAR; }

// ---- Clear (screen 10) ----

constexpr int CLEAR_ENTRIES = 8;
// The codes tie an entry of clear_items to its action in Run_clear_action; 0 is left for the
// labels.
enum : int8_t {
    CLEAR_OUTPUT = -1, CLEAR_ERROR_LOG = -2, CLEAR_LATEST_ERROR = -3, CLEAR_DATABASE = -4,
    CLEAR_RESET_STATS = -5, CLEAR_BUFFER_STATS = -6, CLEAR_MODEM_LOG = -7, CLEAR_AUDIT_TRAIL = -8,
};
// The entries that can be chosen must come first, because Clear_selected takes any index below
// CLEAR_ENTRIES as one. Their neighbour numbers form a ring from entry 7 back to 0. An entry that
// asks for confirmation must end in three dots, which Alt_clear_draw overwrites.
alt_item_rec clear_items[CLEAR_ENTRIES + 2] = {
    {CLEAR_OUTPUT, ALT_ITEM_MENU, 0, 8, 19, Alt_draw_label, "Output...", nullptr, 0, {7, 7, 1, 1}},
    {CLEAR_ERROR_LOG, ALT_ITEM_MENU, 1, 8, 19, Alt_draw_label, "Error Log...", nullptr, 0, {0, 0, 2, 2}},
    {CLEAR_LATEST_ERROR, ALT_ITEM_MENU, 2, 8, 19, Alt_draw_label, "Latest Error", nullptr, 0, {1, 1, 3, 3}},
    {CLEAR_DATABASE, ALT_ITEM_MENU, 3, 8, 19, Alt_draw_label, "Database...", nullptr, 0, {2, 2, 4, 4}},
    {CLEAR_RESET_STATS, ALT_ITEM_MENU, 4, 8, 19, Alt_draw_label, "<38 Reset> Stats...", nullptr, 0, {3, 3, 5, 5}},
    {CLEAR_BUFFER_STATS, ALT_ITEM_MENU, 5, 8, 19, Alt_draw_label, "Buffer Stats...", nullptr, 0, {4, 4, 6, 6}},
    {CLEAR_MODEM_LOG, ALT_ITEM_MENU, 6, 8, 19, Alt_draw_label, "Modem Log", nullptr, 0, {5, 5, 7, 7}},
    {CLEAR_AUDIT_TRAIL, ALT_ITEM_MENU, 7, 8, 19, Alt_draw_label, "Audit Trail...", nullptr, 0, {6, 6, 0, 0}},
    {0, ALT_ITEM_LABEL, 11, 0, 40, Alt_draw_label, "", nullptr, 0, {ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM}},
    {0, ALT_ITEM_LABEL, 13, 0, 40, Alt_draw_label, "", nullptr, 0, {ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM}},
};
int32_t clear_code_digits = 0;  // digits typed of the access code (the screen shows only stars)

// Gives null for an index that is no entry; the callers test for it before they use the code or
// the text.
const alt_item_rec* Clear_selected() { return alt_selected < CLEAR_ENTRIES ? &clear_items[alt_selected] : nullptr; }

// Writes a command of the database's global command parameter; false when the store was refused.
bool Database_command(const char* command) { return Gl_puts(command, dbsy_simple_global_command) == AOK; }

// Runs an entry's action; false when the database refused it (nothing was cleared, and the
// clear of the audit trail notes no audit entry).
bool Run_clear_action(int8_t code)
{
    switch (code) {
    case CLEAR_OUTPUT: Output_printf_at(-1, -1, "%s", ""); return true;
    case CLEAR_ERROR_LOG: return Database_command("DBINIT erro_");
    case CLEAR_LATEST_ERROR: return Database_command("DBINIT erro_latest_");
    case CLEAR_RESET_STATS: return Database_command("DBINIT rese_");
    case CLEAR_BUFFER_STATS: return Database_command("DBINIT info_");
    case CLEAR_MODEM_LOG: {
        // Both results are taken before they are combined, so the messages are cleared even when
        // the first command was refused.
        const bool current = Database_command("DBINIT comm_modem_cur");
        const bool messages = Database_command("DBINIT comm_modem_msg");
        return current && messages;
    }
    case CLEAR_AUDIT_TRAIL:
        if (!Database_command("CLEARAUDITTRAIL")) return false;
        Audit_action(PHRASE_AUDIT_TRAIL_CLEARED, "", "");
        return true;
    // CLEAR_DATABASE ends here too: it has no action in this function, as Alt_clear_key requests
    // it after the access code.
    default: return false;
    }
}

// The configured access code of the database clear, or -1 when none (or a malformed one) is
// set: then no typed code matches.
int32_t Clear_access_code()
{
    const int32_t code = Shell().read_setting_int(CLEAR_CODE_SECTION, CLEAR_CODE_KEY);
    // Typed codes are 0 or more, so -1 cannot match. A setting of 0 is turned away as well,
    // otherwise Enter without any digit would match it.
    return code >= 1 && code <= VIEW_LIMIT ? code : -1;
}

// True when the user of this connection has the supervisor level (0); an unreadable level
// counts as no right.
bool Supervisor_connection()
{
    // last_get_err belongs to the latest read, so it must be tested before another value is
    // fetched.
    const int32_t level = Db_getval(syst_auth_level, int(this_uconn));
    return last_get_err == AOK && level == 0;
}

bool Is_flip_key(uint8_t key)
{
    // The arrow keys are tested as a range, so this depends on the order of their key codes.
    return key == ALT_KEY_PLUSMINUS || (key >= ALT_KEY_LEFT && key <= ALT_KEY_DOWN) || key == ALT_KEY_PREV ||
           key == ALT_KEY_NEXT || key == '+' || key == '-';
}

// ---- View Output (screen 11) ----

alt_item_rec view_items[6] = {
    {-1, ALT_ITEM_FIELD, 0, 23, 5, Alt_draw_number, nullptr, &alt_view_toprow, 5, {1, ALT_NO_ITEM, 1, ALT_NO_ITEM}},
    {-2, ALT_ITEM_FIELD, 0, 35, 5, Alt_draw_number, nullptr, &alt_view_leftcol, 5, {ALT_NO_ITEM, 0, ALT_NO_ITEM, 0}},
    {0, ALT_ITEM_LABEL, 0, 0, 11, Alt_draw_label, "View Output", nullptr, 0, {ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM}},
    {0, ALT_ITEM_LABEL, 0, 19, 4, Alt_draw_label, "Row:", nullptr, 0, {ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM}},
    {0, ALT_ITEM_LABEL, 0, 31, 4, Alt_draw_label, "Col:", nullptr, 0, {ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM}},
    {0, ALT_ITEM_LABEL, 1, 0, 40, Alt_draw_label, RULE, nullptr, 0,
     {ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM}},
};

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// ---- Watch ----

void Alt_watch_menu_draw() { Alt_draw_items(); }

// Moving the cursor already sets the watch option, without Enter. On item 3 the option becomes -3,
// on item 5 it becomes the number of the Watch param screen. A key that is no move is passed on to
// Alt_menu_enter.
void Alt_watch_menu_key()
{
    if (Alt_menu_move()) {
        if (alt_selected >= 1 && alt_selected <= 5) Set_alt_watch_option(watch_items[alt_selected].code);
        return;
    }
    Alt_menu_enter();
}

// Puts the cursor on the option now in force, the reverse of the codes in watch_items; the two
// must be changed together. An option not listed here selects Off.
void Alt_watch_menu_enter()
{
    uint8_t item = 1;
    switch (alt_watch_option) {
    case 4: item = 5; break;
    case -4: item = 4; break;
    case -3: item = 3; break;
    case -2: item = 2; break;
    default: item = 1; break;
    }
    Alt_select(item);
}

void Alt_install_watch_menu_screen(alt_screen_rec& rec)
{
    // Selection starts at item 1, because item 0 is only the label.
    rec = {6, 1, watch_items, Alt_watch_menu_draw, Alt_watch_menu_key, nullptr, Alt_watch_menu_enter, nullptr};
}

// ---- Character Set ----

void Alt_charset_draw()
{
    Alt_draw_items();
    char cell[16];
    // A grid of 16 rows by 16 codes, two columns per character. Code 65 is in row group 4 at
    // offset 1, so it appears at row 6, column 8.
    for (int r = 0; r < 16; ++r) {
        AltScreenPrintAt(2 + r, 0, "%2d:   ", 16 * r);
        for (int c = 16 * r; c < 16 * r + 16; ++c) {
            if (!Shown_in_charset(c)) continue;
            const char ch = char(c);
            // The character is escaped because the print function acts on control codes in its
            // text; a raw code could change the display and not be shown.
            Escape_lcd_text(cell, sizeof cell, &ch, 1);
            AltScreenPrintAt(2 + r, 6 + 2 * (c - 16 * r), "%s ", cell);
        }
    }
    // Keeps the table index valid whatever the variable holds.
    const int code = int(alt_charset_code) & 0xFF;
    if (!Shown_in_charset(code)) return;
    const char ch = char(code);
    Escape_lcd_text(cell, sizeof cell, &ch, 1);
    // Room for forty escaped cells: one character may need several bytes, so the line can be much
    // longer than the forty columns it fills.
    char line[40 * sizeof cell + 1];
    int n = 0;
    for (int i = 0; i < 40; ++i) {
        const int len = int(std::strlen(cell));
        std::memcpy(line + n, cell, size_t(len));
        n += len;
    }
    line[n] = 0;
    for (int row = 19; row <= 23; ++row) AltScreenPrintAt(row, 0, "%s", line);
}

void Alt_charset_key()
{
    const uint8_t key = key_pressed;
    if (key == ALT_KEY_LEFT || key == ALT_KEY_UP || key == ALT_KEY_PREV) {
        // The code wraps at both ends: below 0 comes 255, and above 255 comes 0.
        alt_charset_code = alt_charset_code <= 0 ? 255 : alt_charset_code - 1;
        Alt_clear_entry();
    } else if (key == ALT_KEY_RIGHT || key == ALT_KEY_DOWN || key == ALT_KEY_NEXT) {
        alt_charset_code = alt_charset_code >= 255 ? 0 : alt_charset_code + 1;
        Alt_clear_entry();
    } else if (Is_digit(key)) {
        // Keeps the last three digits, and only values below 256 take effect. Typing 3, 0, 0 gives
        // code 3, then 30, and 300 is ignored; a further 5 gives code 5.
        alt_entry_value = (alt_entry_value % 100) * 10 + (key - '0');
        ++alt_entry_digits;
        if (alt_entry_value < 256) alt_charset_code = alt_entry_value;
    }
}

void Alt_install_charset_screen(alt_screen_rec& rec)
{
    rec = {2, 1, charset_items, Alt_charset_draw, Alt_charset_key, nullptr, nullptr, nullptr};
}

// ---- Clear ----

void Alt_clear_enter() { alt_clear_state = CLEAR_CHOOSING; }

// Moves through choosing, confirming, the access code and the result. In alt_entry_value,
// confirming holds 0 for No and 1 for Yes, the access code step holds the number typed, and the
// result holds 1 for cleared, 0 for not cleared and -1 for not authorized. The cursor moves only
// while choosing, so the entry stays the same through the later steps.
void Alt_clear_key()
{
    const uint8_t key = key_pressed;
    const alt_item_rec* entry = Clear_selected();
    switch (alt_clear_state) {
    case CLEAR_CHOOSING:
        // Alt_menu_move stands first because it does the moving as well as reporting it.
        if (Alt_menu_move() || key != ALT_KEY_ENTER || entry == nullptr) return;
        if (entry->code == CLEAR_LATEST_ERROR || entry->code == CLEAR_MODEM_LOG) {
            // These act without a question; only a refusal is shown (as a result to confirm).
            if (!Run_clear_action(entry->code)) {
                alt_entry_value = 0;
                alt_clear_state = CLEAR_RESULT;
            }
            return;
        }
        alt_clear_state = CLEAR_CONFIRMING;
        // The question starts at No, so pressing Enter twice clears nothing.
        alt_entry_value = 0;
        return;
    case CLEAR_CONFIRMING:
        if (Is_flip_key(key)) {
            alt_entry_value = alt_entry_value == 0 ? 1 : 0;
            return;
        }
        if (key != ALT_KEY_ENTER) return;
        if (alt_entry_value == 0 || entry == nullptr) {
            alt_clear_state = CLEAR_CHOOSING;
            return;
        }
        // The level is checked only after Yes, and -1 makes the draw function show the reason in
        // place of the question.
        if (entry->code == CLEAR_AUDIT_TRAIL && !Supervisor_connection()) {
            alt_entry_value = -1;
            alt_clear_state = CLEAR_RESULT;
            return;
        }
        // The database needs one more step; the count and the number start at 0 so that no star
        // from an earlier try is shown.
        if (entry->code == CLEAR_DATABASE) {
            alt_entry_value = 0;
            clear_code_digits = 0;
            alt_clear_state = CLEAR_ACCESS_CODE;
            return;
        }
        alt_entry_value = Run_clear_action(entry->code) ? 1 : 0;
        alt_clear_state = CLEAR_RESULT;
        return;
    case CLEAR_ACCESS_CODE:
        if (Is_digit(key)) {
            // Keeps the last five digits: after 12345, a 6 gives 23456 while the number of stars
            // stays at five.
            alt_entry_value = (alt_entry_value % 10000) * 10 + (key - '0');
            if (clear_code_digits < 5) ++clear_code_digits;
            return;
        }
        if (key != ALT_KEY_ENTER) return;
        if (alt_entry_value == Clear_access_code()) {
            // There is no result step on this path: the reset cause is stored, the clear is
            // requested and the screen goes back to choosing.
            alt_clear_state = CLEAR_CHOOSING;
            Gl_putval(RESET_CAUSE_DATABASE_CLEAR, rese_last_reset_cause);
            Request_clear_database();
        } else {
            // A wrong code ends in the plain "NOT Cleared" result; a new try begins again from the
            // menu.
            alt_entry_value = 0;
            alt_clear_state = CLEAR_RESULT;
        }
        clear_code_digits = 0;
        return;
    case CLEAR_RESULT:
        if (key == ALT_KEY_ENTER) alt_clear_state = CLEAR_CHOOSING;
        return;
    // A state value outside the known ones leads back to the menu.
    default: alt_clear_state = CLEAR_CHOOSING; return;
    }
}

void Alt_clear_draw()
{
    Alt_draw_items();
    const alt_item_rec* entry = Clear_selected();
    if (alt_clear_state == CLEAR_CHOOSING || entry == nullptr) return;
    // The arrow takes the two columns left of the entry, so the text itself stays in place.
    AltScreenPrintAt(entry->row, entry->col - 2, "->%s", entry->text);
    const bool refused = alt_clear_state == CLEAR_RESULT && alt_entry_value == -1;
    if (!refused) {
        AltScreenPrintAt(11, 0, "OK to Clear %s", entry->text);
        // In later states alt_entry_value no longer holds the answer, so Yes follows from the
        // state. This needs the access code and result states to come after CLEAR_CONFIRMING in
        // the enum.
        const bool yes = alt_clear_state > CLEAR_CONFIRMING || alt_entry_value != 0;
        // The question mark lands on the three dots of the entry: "Output..." starts at column 12
        // and has 9 characters, so printing at column 18 gives "OK to Clear Output? No".
        AltScreenPrintAt(11, int(std::strlen(entry->text)) + 9, "? %s%s",
                         alt_clear_state == CLEAR_CONFIRMING ? "\aH" : "", yes ? "Yes" : "No ");
    } else {
        AltScreenPrintAt(11, 0, "%s", "Not authorized (must be Supervisor)");
    }
    if (alt_clear_state == CLEAR_ACCESS_CODE) {
        // The typed code is a secret: one star per digit typed.
        const int stars = int(clear_code_digits);
        // The precision cuts the five stars to the digits typed and the width of 5 keeps the field
        // in place: two digits give three spaces and two stars.
        AltScreenPrintAt(13, 0, "Enter authorization code: \aH%*.*s\a", 5, stars, "*****");
    }
    // Printed last because it covers row 0, where the first menu entry was drawn.
    if (alt_clear_state == CLEAR_RESULT)
        AltScreenPrintAt(0, 0, "%s", alt_entry_value > 0 ? "\aHCleared -- hit enter to continue...\a"
                                                         : "\aHNOT Cleared -- hit enter to continue...\a");
}

void Alt_install_clear_screen(alt_screen_rec& rec)
{
    // The two extra items are the empty labels on rows 11 and 13, where the question and the code
    // prompt appear.
    rec = {CLEAR_ENTRIES + 2, 0, clear_items, Alt_clear_draw, Alt_clear_key, nullptr, Alt_clear_enter, nullptr};
}

// ---- View Output ----

void Alt_view_draw()
{
    Alt_draw_items();
    const char* p = alt_view_buf;
    const char* end = alt_view_buf + alt_view_len;
    // Row 1 is the first line, so toprow - 1 line ends are skipped. The buffer is searched by
    // length and not up to a NUL; when the text has fewer lines, p stops at the end and nothing is
    // written.
    for (int32_t skip = alt_view_toprow - 1; skip > 0 && p < end; --skip) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        p = nl ? nl + 1 : end;
    }
    // Only the lines that reach the screen are handed to the writer.
    const char* stop = p;
    for (int rows = 0; rows < VIEW_ROWS && stop < end; ++rows) {
        const char* nl = static_cast<const char*>(std::memchr(stop, '\n', size_t(end - stop)));
        stop = nl ? nl + 1 : end;
    }
    // Column numbers start at 1: a left column of 1 writes from screen column 0, and 11 writes
    // from -10, which puts the first ten characters off the left edge.
    Alt_write_text(2, 1 - int(alt_view_leftcol), p, size_t(stop - p));
}

void Alt_view_key()
{
    const uint8_t key = key_pressed;
    const bool rows = alt_selected == 0;
    // A reference to the number being edited, so the code below serves both fields; only the page
    // size and the arrow keys differ.
    int32_t& v = rows ? alt_view_toprow : alt_view_leftcol;
    const int32_t page = rows ? VIEW_ROWS : 40;
    if (Is_digit(key)) {
        alt_entry_value = (alt_entry_value % 10000) * 10 + (key - '0');
        ++alt_entry_digits;
        // A leading zero is held as typed but not used, because rows and columns start at 1.
        if (alt_entry_value > 0) v = alt_entry_value;
        return;
    }
    if (key == ALT_KEY_GOTO) {
        Alt_menu_move();
        // Returns before the entry is cleared at the end; the selection change is left to the
        // common menu code.
        return;
    }
    const uint8_t back = rows ? ALT_KEY_UP : ALT_KEY_LEFT;
    const uint8_t forward = rows ? ALT_KEY_DOWN : ALT_KEY_RIGHT;
    const bool other_field = rows ? (key == ALT_KEY_LEFT || key == ALT_KEY_RIGHT) : (key == ALT_KEY_UP || key == ALT_KEY_DOWN);
    if (key == ALT_KEY_PGUP) {
        // With rows, page up from 10 would give -12 and is held at 1.
        v = Clamp(v - page, 1, VIEW_LIMIT);
    } else if (key == ALT_KEY_PGDN) {
        v = Clamp(v + page, 1, VIEW_LIMIT);
    } else if (key == back || key == ALT_KEY_PREV) {
        if (v > 1) --v;
    } else if (key == forward || key == ALT_KEY_NEXT) {
        if (v < VIEW_LIMIT) ++v;
    } else if (other_field) {
        // The arrows that do not scroll the current field lead to the other one: Left or Right
        // from the row, Up or Down from the column.
        Alt_select(rows ? 1 : 0);
    } else {
        return;
    }
    // After a scroll or a change of field the next digit starts a new number. A key that is not
    // used returns earlier and leaves the typed digits alone.
    Alt_clear_entry();
}

void Alt_install_view_screen(alt_screen_rec& rec)
{
    rec = {6, 0, view_items, Alt_view_draw, Alt_view_key, nullptr, nullptr, nullptr};
}
