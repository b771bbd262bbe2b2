// The text editor of the LCD user interface.
//
// The edit works in place on the text of `edit_copy`, which is kept exactly field-width cells
// long while the edit is open; `text_cursor` records the cursor and the cell width of every
// position (a two-byte character: 2 for its lead byte, 0 for its trail byte). Every change is
// followed by a normalisation that turns anything the LCD cannot show into blanks, so the
// text handed to the put function is always well formed.
//
// Free text keeps a selection in the character tables (the character under the cursor, or a
// blank): the letter table of the six Latin languages, or the code table of the font's
// glyphs for Chinese and Japanese. The digit keys, Up, Down and the page keys step through
// those tables in place, the way a telephone keypad types letters; the picker pop-up shows
// them. Digit and hex masks edit only the positions that hold a character of their set.
#include "Mmi/edit_text.h"

#include <array>
#include <cstring>

#include "Mmi/dispatch.h"
#include "Mmi/edit_numeric.h"
#include "Mmi/editor.h"
#include "Mmi/fonts.h"
#include "Mmi/clipboard.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_frame.h"
#include "text/phrases.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "kernel/shell.h"

char_picker_rec char_picker{};

namespace {

// ---- letter tables ----

constexpr int LETTER_LANGUAGES = 6;
constexpr int ROW_MAX = 12;

const char* const upper_rows[LETTER_LANGUAGES][PICKER_LETTER_ROWS] = {
    // English
    {" ,.:/\"'\\?", "@#%&*-+=_", "ABC", "DEF", "GHI", "JKL", "MNO", "PQRS", "TUV", "WXYZ"},
    // Spanish
    {" ,.:/\"'\\?", "@#%&*-+=_", "A\xC1" "BC", "DE\xC9" "F", "GHI\xCD", "JKL", "MN\xD1O\xD3",
     "PQRS", "TU\xDAV", "WXYZ"},
    // Portuguese
    {" ,.:/\"'\\?", "@#%&*-+=_", "A\xC1\xC2\xC3" "BC\xC7", "DE\xC9\xCA" "F", "GHI\xCD", "JKL",
     "MNO\xD3\xD5", "PQRS", "TU\xDAV", "WXYZ"},
    // German
    {" ,.:/\"'\\?", "@#%&*-+=_", "A\xC4" "BC", "DEF", "GHI", "JKL", "MNO\xD6", "PQRS\xDF",
     "TU\xDCV", "WXYZ"},
    // French
    {" ,.:/\"'\\?", "@#%&*-+=_", "A\xC0\xC2" "BC\xC7", "DE\xC8\xC9\xCA\xCB" "F", "GHI\xCE\xCF",
     "JKL", "MNO\xD4", "PQRS", "TU\xD9\xDBV", "WXYZ"},
    // Dutch
    {" ,.:/\"'\\?", "@#%&*-+=_", "ABC", "DEF", "GHI", "JKL", "MNO", "PQRS", "TUV", "WXYZ"},
};

using Lower_rows = std::array<std::array<std::array<char, ROW_MAX>, PICKER_LETTER_ROWS>,
                              LETTER_LANGUAGES>;

// The lower-case group, derived once: the LCD character set agrees with ISO 8859-1 for these
// letters, and sharp s has no upper case to move from.
const Lower_rows& Lower()
{
    static const Lower_rows rows = [] {
        Lower_rows out{};
        for (int l = 0; l < LETTER_LANGUAGES; ++l) {
            for (int r = 0; r < PICKER_LETTER_ROWS; ++r) {
                const char* src = upper_rows[l][r];
                for (size_t i = 0; src[i] != '\0' && i + 1 < ROW_MAX; ++i) {
                    const unsigned char c = static_cast<unsigned char>(src[i]);
                    const bool latin_upper = (c >= 'A' && c <= 'Z') ||
                                             (c >= 0xC0 && c <= 0xDE && c != 0xD7);
                    out[l][r][i] = static_cast<char>(latin_upper ? c + 0x20 : c);
                }
            }
        }
        return out;
    }();
    return rows;
}

// ---- the character set ----

constexpr int MAX_CELLS = LINE_VALUE_TEXT_SIZE - 1;
constexpr int PASTE_MAX = 40;  // characters one paste takes
constexpr uint16_t KEY_INSERT = 177;
constexpr uint16_t KEY_SHIFT_TWICE = 255;
constexpr uint16_t KEY_SHIFT_F1 = 129;
constexpr uint16_t KEY_SHIFT_F2 = 130;

int Language() { return sram_language < LCD_LANGUAGES ? sram_language : 0; }

bool Printable(unsigned c) { return c < 256 && lcd_charset[c][LCD_CHARSET_KIND] == LCD_KIND_CHAR; }

bool Allowed(unsigned c)
{
    return c < 256 && (lcd_charset[c][LCD_CHARSET_MASK] & (1u << Language())) != 0;
}

// A lead byte with a trail the character set can show (for the escape lead 255, the trail is
// the high byte of a code point and must name a page the set holds).
bool Valid_pair(uint8_t lead, uint8_t trail)
{
    if (!Is_lcd_lead(lead) || trail == 0) return false;
    if (lead == LCD_LEAD_ZERO_LOW) return lcd_charset[trail][LCD_CHARSET_PAGE_LEAD] != 0;
    return true;
}

bool Valid_pair_code(uint16_t code) { return Valid_pair(uint8_t(code >> 8), uint8_t(code & 0xFF)); }

// ---- the positional state ----

char* Text() { return edit_copy.value.text; }
uint8_t& Cell(int i) { return text_cursor.cell_width[i]; }
int Width_at(int i) { return Cell(i) == 2 ? 2 : 1; }

void Publish_cursor()
{
    edit_cursor_pos = text_cursor.cursor;
    edit_cursor_width = Width_at(text_cursor.cursor);
}

// Makes the text exactly last + 1 well-formed cells and records the cell widths.
void Normalise_text()
{
    char* t = Text();
    const int last = text_cursor.last;
    text_cursor.last_nonblank = -1;
    int i = 0;
    bool ended = false;
    while (i <= last) {
        const uint8_t c = ended ? 0 : static_cast<uint8_t>(t[i]);
        if (c == 0) ended = true;
        if (!ended && Printable(c)) {
            Cell(i) = 1;
            if (c != ' ') text_cursor.last_nonblank = i;
            ++i;
        } else if (!ended && i + 1 <= last && Valid_pair(c, static_cast<uint8_t>(t[i + 1]))) {
            Cell(i) = 2;
            Cell(i + 1) = 0;
            text_cursor.last_nonblank = i;
            i += 2;
        } else {
            t[i] = ' ';
            Cell(i) = 1;
            ++i;
        }
    }
    t[last + 1] = 0;
    if (text_cursor.cursor > last) text_cursor.cursor = last;
    if (text_cursor.cursor < 0) text_cursor.cursor = 0;
    if (Cell(text_cursor.cursor) == 0) --text_cursor.cursor;
}

// The code under the cursor: a one-byte code, lead x 256 + trail, or a blank.
uint16_t Char_at_cursor()
{
    const int c = text_cursor.cursor;
    const uint8_t b = static_cast<uint8_t>(Text()[c]);
    if (Cell(c) == 2) return uint16_t(b << 8 | static_cast<uint8_t>(Text()[c + 1]));
    return Printable(b) ? b : uint16_t(' ');
}

// Moves the cells from..last left by n cells and fills the end with blanks.
void Shift_left(int from, int n)
{
    char* t = Text();
    const int last = text_cursor.last;
    for (int i = from; i <= last; ++i) t[i] = i + n <= last ? t[i + n] : ' ';
}

// Moves the cells from..last - 1 right by one cell; the last cell is lost.
void Shift_right(int from)
{
    char* t = Text();
    for (int i = text_cursor.last; i > from; --i) t[i] = t[i - 1];
}

void Put_char(uint16_t code)
{
    char* t = Text();
    const int c = text_cursor.cursor;
    const bool wide = code > 255 && c < text_cursor.last && Valid_pair_code(code);
    if (wide) {
        if (Cell(c) != 2 && t[c + 1] != ' ') Shift_right(c + 1);
        t[c] = static_cast<char>(code >> 8);
        t[c + 1] = static_cast<char>(code & 0xFF);
    } else {
        if (code > 255 || !Printable(code)) code = ' ';
        if (Cell(c) == 2) Shift_left(c + 1, 1);
        t[c] = static_cast<char>(code);
    }
    Normalise_text();
}

// ---- the character tables ----

uint16_t Code_at(int group, int row, int col)
{
    const int i = group * PICKER_GROUP_CODES + row * PICKER_CODE_COLS + col;
    if (row < 0 || col < 0 || i < 0 || i >= char_picker.code_count) return 0;
    return char_picker.codes[i];
}

const char* Letter_row(int group, int row) { return Picker_letter_row(Language(), group, row); }

bool Find_in_charset(uint16_t code)
{
    char_picker_rec& p = char_picker;
    if (p.mode == PICKER_LETTERS) {
        if (code >= '0' && code <= '9') {
            p.selected_row = code - '0';
            p.selected_col = -1;
            return true;
        }
        if (code > 255 || code == 0) return false;
        for (int pass = 0; pass < 2; ++pass) {
            const int g = pass == 0 ? p.group : 1 - p.group;
            for (int r = 0; r < PICKER_LETTER_ROWS; ++r) {
                const char* row = Letter_row(g, r);
                const char* hit = std::strchr(row, static_cast<char>(code));
                if (hit == nullptr) continue;
                p.group = g;
                p.selected_row = r;
                p.selected_col = int(hit - row);
                return true;
            }
        }
        return false;
    }
    if (code == 0) return false;
    for (int e = 0; e < p.code_count && e < PICKER_CODES_MAX; ++e) {
        if (p.codes[e] != code) continue;
        p.group = e / PICKER_GROUP_CODES;
        p.selected_row = (e % PICKER_GROUP_CODES) / PICKER_CODE_COLS;
        p.selected_col = e % PICKER_CODE_COLS;
        return true;
    }
    return false;
}

// The selection follows the character under the cursor, or a blank when the tables lack it.
void Sync()
{
    if (!Find_in_charset(Char_at_cursor())) Find_in_charset(' ');
}

// Every glyph of the font the language may use, one-byte glyphs first, padded to whole groups.
void Build_code_table()
{
    char_picker_rec& p = char_picker;
    int n = 0;
    for (int i = 0; i < LCD_FONT_GLYPHS && n < PICKER_CODES_MAX; ++i) {
        const uint8_t c = lcd_font_small[i].code;
        if (Printable(c) && Allowed(c)) p.codes[n++] = c;
    }
    // Record 0 of the two-byte font is its "no glyph" record.
    for (int i = 1; i < LCD_FONT_DBCS_GLYPHS && n < PICKER_CODES_MAX; ++i) {
        const lcd_dbcs_glyph& g = lcd_font_large_dbcs[i];
        if (Allowed(g.lead)) p.codes[n++] = uint16_t(g.lead << 8 | g.trail);
    }
    const int groups = n == 0 ? 1 : (n + PICKER_GROUP_CODES - 1) / PICKER_GROUP_CODES;
    for (int i = n; i < groups * PICKER_GROUP_CODES; ++i) p.codes[i] = 0;
    p.code_count = groups * PICKER_GROUP_CODES;
    p.last_group = groups - 1;
}

void Close_char_picker() { popup_list = popup_list_rec{}; }

void Open_char_picker()
{
    const screen_field& f = *global_v_fld;
    popup_list_rec& l = popup_list;
    l = popup_list_rec{};
    if (char_picker.mode == PICKER_CODES) {
        l.top = 4;
        l.visible_count = 17;
        l.left = f.width > 38 ? 0 : 1;
        l.width = f.width > 38 ? 40 : 38;
        l.style = 3;
        char_picker.first_row = 7;
    } else {
        const int row = f.row;
        const int col = f.column;
        l.visible_count = (row == 1 || row == 11 || row == 12 || row == 22) ? 11 : 12;
        if (row <= 11) l.top = row == 1 ? 2 : row;
        else l.top = row == 12 ? 2 : row - 11;
        // The table's ten rows stay inside the frame for the fields on rows 11 and 12, where
        // the plain rule would put its first or last row on the frame.
        int first = row <= 11 ? row + 2 : row - 11;
        if (first > l.top + l.visible_count - PICKER_LETTER_ROWS)
            first = l.top + l.visible_count - PICKER_LETTER_ROWS;
        if (first < l.top) first = l.top;
        char_picker.first_row = first;
        int longest = 0;
        for (int r = 0; r < PICKER_LETTER_ROWS; ++r) {
            const int n = int(std::strlen(Letter_row(0, r)));
            if (n > longest) longest = n;
        }
        int width = f.width + 2;
        if (width < longest + 4) width = longest + 4;
        if (width > LCD_COLS) width = LCD_COLS;
        l.width = width;
        l.left = col == 0 ? 0 : col - 1;
        if (l.left + width > LCD_COLS) l.left = LCD_COLS - width;
        l.style = ((row == 1 || row == 22) && (col == 0 || col + f.width == LCD_COLS)) ? 0 : 3;
    }
    l.selected_row = 0;
    l.callback = nullptr;
    l.state = POPUP_CHAR_PICKER;
}

bool Picker_open() { return popup_list.state == POPUP_CHAR_PICKER; }

void Init_charset()
{
    char_picker.group = 0;
    char_picker.mode = Language() > 5 ? PICKER_CODES : PICKER_LETTERS;
    if (char_picker.mode == PICKER_CODES) Build_code_table();
    Sync();
    // The device keypad has no letter keys: its picker is always at hand.
    if (bAmxStyle) Open_char_picker();
}

// ---- opening and moving ----

// The cells of the cursor field, or 0 when it has none to edit.
int Field_cells()
{
    int w = global_v_fld->width;
    return w > MAX_CELLS ? MAX_CELLS : w;
}

void Open_text_edit()
{
    edit_mode = EDIT_OPEN;
    arrow_keys = 0;
    text_cursor.text = Text();
    text_cursor.cursor = 0;
    text_cursor.last = Field_cells() - 1;
    Normalise_text();
}

void Move_left()
{
    int& c = text_cursor.cursor;
    if (c > 0) {
        --c;
        if (Cell(c) == 0) --c;
        return;
    }
    const int lnb = text_cursor.last_nonblank;
    if (lnb < 0) return;
    const int after = lnb + Width_at(lnb);
    c = after > text_cursor.last ? lnb : after;
}

void Move_right()
{
    int& c = text_cursor.cursor;
    c += Width_at(c);
    if (c > text_cursor.last) c = 0;
}

void Delete_at_cursor()
{
    Shift_left(text_cursor.cursor, Width_at(text_cursor.cursor));
    Normalise_text();
}

void Insert_blank()
{
    char* t = Text();
    const int last = text_cursor.last;
    if (last > 0 && Cell(last) == 0) t[last - 1] = t[last] = ' ';
    Shift_right(text_cursor.cursor);
    t[text_cursor.cursor] = ' ';
    Normalise_text();
}

// The column of the field's first cell on the LCD (the code viewer shows the field centred).
int Field_column()
{
    if (Picker_open() && char_picker.mode == PICKER_CODES)
        return (LCD_COLS - global_v_fld->width) / 2;
    return global_v_fld->column;
}

// A right click: the cursor goes to the clicked cell of the field (onto a lead byte).
void Click_to_cursor()
{
    const int at = mmi_click_col - Field_column();
    if (at < 0 || at > text_cursor.last || at == text_cursor.cursor) return;
    text_cursor.cursor = Cell(at) == 0 ? at - 1 : at;
}

// ---- clipboard ----

void Copy_at_cursor()
{
    char one[3] = {};
    const int c = text_cursor.cursor;
    one[0] = Text()[c];
    if (Cell(c) == 2) one[1] = Text()[c + 1];
    CopyTextToClipboard(one);
}

// Pastes at the cursor; characters the language or the tables lack are skipped with a beep.
void Paste()
{
    char clip[2 * PASTE_MAX + 2] = {};
    const int n = PasteClipboardText(clip, PASTE_MAX);
    bool skipped = false;
    for (int i = 0; i < n && clip[i] != 0;) {
        const uint8_t b = static_cast<uint8_t>(clip[i]);
        uint16_t code = b;
        if (Is_lcd_lead(b)) {
            if (clip[i + 1] == 0) break;
            code = uint16_t(b << 8 | static_cast<uint8_t>(clip[i + 1]));
            i += 2;
        } else {
            ++i;
        }
        const bool ok = code > 255 ? Allowed(code >> 8) && Valid_pair_code(code)
                                   : Printable(code) && Allowed(code);
        if (!ok || !Find_in_charset(code)) {
            skipped = true;
            continue;
        }
        Put_char(code);
        const int w = Width_at(text_cursor.cursor);
        // A full field takes nothing more: the rest would only overwrite its last character.
        if (text_cursor.cursor + w > text_cursor.last) break;
        text_cursor.cursor += w;
    }
    Sync();
    if (skipped) MessageBeep(MB_ICONERROR);
}

// ---- character entry ----

void Write_letter(int row, int col)
{
    char_picker.selected_row = row;
    char_picker.selected_col = col;
    const char* r = Letter_row(char_picker.group, row);
    Put_char(col < 0 ? uint16_t('0' + row) : static_cast<uint8_t>(r[col]));
}

void Write_code(int row, int col)
{
    char_picker.selected_row = row;
    char_picker.selected_col = col;
    Put_char(Code_at(char_picker.group, row, col));
}

// Down (+1) or Up (-1) through the letter table or the current code-table group.
void Step_table(int dir)
{
    char_picker_rec& p = char_picker;
    if (p.mode == PICKER_CODES) {
        int i = p.selected_row * PICKER_CODE_COLS + (p.selected_col < 0 ? -1 : p.selected_col);
        if (i < 0 && dir < 0) i = 0;
        i = (i + dir + PICKER_GROUP_CODES) % PICKER_GROUP_CODES;
        Write_code(i / PICKER_CODE_COLS, i % PICKER_CODE_COLS);
        return;
    }
    int row = p.selected_row;
    int col = p.selected_col;
    if (dir > 0) {
        const int len = int(std::strlen(Letter_row(p.group, row)));
        if (col + 1 < len) {
            ++col;
        } else {
            row = (row + 1) % PICKER_LETTER_ROWS;
            col = std::strlen(Letter_row(p.group, row)) > 0 ? 0 : -1;
        }
    } else if (col > 0) {
        --col;
    } else {
        row = (row + PICKER_LETTER_ROWS - 1) % PICKER_LETTER_ROWS;
        col = int(std::strlen(Letter_row(p.group, row))) - 1;
    }
    Write_letter(row, col);
}

// Page keys and Shift twice: the other letter case, or another code-table group.
void Change_group(uint16_t key)
{
    char_picker_rec& p = char_picker;
    if (p.mode == PICKER_LETTERS) {
        p.group = 1 - p.group;
        if (p.selected_col < 0) return;
        const int len = int(std::strlen(Letter_row(p.group, p.selected_row)));
        if (len == 0) Write_letter(p.selected_row, -1);
        else if (p.selected_col < len) Write_letter(p.selected_row, p.selected_col);
        else p.selected_col = len - 1;
        return;
    }
    if (key == KEY_SHIFT_TWICE) {
        const uint16_t c = Char_at_cursor();
        uint16_t other = c;
        if (c >= 'A' && c <= 'Z') other = uint16_t(c + 32);
        else if (c >= 'a' && c <= 'z') other = uint16_t(c - 32);
        if (other != c && Find_in_charset(other)) Put_char(other);
        return;
    }
    const int groups = p.last_group + 1;
    p.group = (p.group + (key == KEY_PGUP ? groups - 1 : 1)) % groups;
    if (p.selected_col >= 0) Write_code(p.selected_row, p.selected_col);
}

// A digit (or, in the code viewer, F1-F4 as rows 10-13) while the picker is open.
bool Picker_key(uint16_t key)
{
    char_picker_rec& p = char_picker;
    int k = -1;
    if (key >= '0' && key <= '9') k = key - '0';
    else if (p.mode == PICKER_CODES && key >= 1 && key <= 4) k = 9 + key;
    if (k < 0) return false;
    if (p.mode == PICKER_CODES) {
        if (p.selected_col < 0) {
            Write_code(p.selected_row, k);
        } else {
            p.selected_row = k;
            p.selected_col = -1;
            // The row's digit holds the cell until the column key arrives.
            if (k <= 9) Put_char(uint16_t('0' + k));
        }
        return true;
    }
    const int len = int(std::strlen(Letter_row(p.group, k)));
    int col;
    if (k != p.selected_row) col = len > 0 ? 0 : -1;
    else if (p.selected_col < 0) col = len > 0 ? 0 : -1;
    else col = p.selected_col + 1 < len ? p.selected_col + 1 : -1;
    Write_letter(k, col);
    return true;
}

bool Key_char_entry(uint16_t key)
{
    if (key == KEY_PGUP || key == KEY_PGDN || key == KEY_SHIFT_TWICE) {
        Change_group(key);
        return true;
    }
    if (key == KEY_DOWN || key == KEY_UP) {
        Step_table(key == KEY_DOWN ? 1 : -1);
        return true;
    }
    const bool open = Picker_open();
    if (open && Picker_key(key)) return true;
    if (key <= 255 && !(Printable(key) && Allowed(key))) return false;
    if (!Find_in_charset(key)) return false;
    Put_char(key);
    if (!open) {
        const int w = Width_at(text_cursor.cursor);
        if (text_cursor.cursor + w <= text_cursor.last) text_cursor.cursor += w;
    }
    Sync();
    return true;
}

// ---- free text ----

bool Opens_free_text(uint16_t key)
{
    switch (key) {
    case KEY_BACKSPACE: case KEY_DELETE: case KEY_RCLICK_SHIFT: case KEY_RCLICK_FIELD:
    case KEY_INSERT: case KEY_SHIFT_TWICE:
        return true;
    default:
        return key <= 255 && Printable(key) && Allowed(key);
    }
}

void Start_free_text()
{
    Open_text_edit();
    Init_charset();
}

bool Free_text_open_key(uint16_t key, bool masked)
{
    switch (key) {
    case KEY_HOME:
        if (bAmxStyle) return false;
        if (popup_list.state == POPUP_CLOSED) Open_char_picker();
        else Close_char_picker();
        Raise_refresh_mode(REFRESH_CLEAR);
        return true;
    case KEY_PLUSMINUS:
        End_edit_field();
        return true;
    case KEY_LEFT:
        Move_left();
        break;
    case KEY_RIGHT:
        Move_right();
        break;
    case KEY_BACKSPACE:
        if (text_cursor.cursor == 0) return true;
        Move_left();
        Delete_at_cursor();
        break;
    case KEY_DELETE:
        Delete_at_cursor();
        break;
    case KEY_INSERT:
        Insert_blank();
        break;
    case KEY_RCLICK_SHIFT: case KEY_RCLICK_FIELD:
        Click_to_cursor();
        return true;
    case KEY_CLIP_CUT: case KEY_CLIP_COPY:
        if (masked) return false;
        Copy_at_cursor();
        if (key == KEY_CLIP_CUT) Delete_at_cursor();
        break;
    case KEY_CLIP_PASTE:
        Paste();
        return true;
    default:
        return Key_char_entry(key);
    }
    Sync();
    return true;
}

bool Free_text_closed_key(uint16_t key, bool masked)
{
    if (key == KEY_PLUSMINUS || key == '+' || key == '-') {
        Start_free_text();
        return true;
    }
    if (key == KEY_CLIP_CUT || key == KEY_CLIP_COPY) {
        // The value of a "**" field stays off the clipboard.
        if (masked) return false;
        CopyTextToClipboard(Text());
        if (key == KEY_CLIP_COPY) return true;
        Text()[0] = 0;
        Start_free_text();
        return true;
    }
    if (key == KEY_CLIP_PASTE) {
        Text()[0] = 0;
        Start_free_text();
        Paste();
        return true;
    }
    if (!Opens_free_text(key)) return false;
    Start_free_text();
    if (key == KEY_BACKSPACE) {
        // Backspace on a closed field deletes its last character.
        Move_left();
        if (Char_at_cursor() != ' ') key = KEY_DELETE;
    }
    Free_text_open_key(key, masked);
    return true;
}

// ---- masked texts ----

bool In_set(uint16_t c, bool hex)
{
    if (c == ' ' || (c >= '0' && c <= '9')) return true;
    return hex && ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'));
}

bool Editable_at_cursor(bool hex)
{
    const int c = text_cursor.cursor;
    return Cell(c) == 1 && In_set(static_cast<uint8_t>(Text()[c]), hex);
}

void Step_back()
{
    int& c = text_cursor.cursor;
    if (c == 0) {
        c = text_cursor.last;
        if (Cell(c) == 0) --c;
    } else {
        --c;
        if (Cell(c) == 0) --c;
    }
}

// Moves to the nearest editable position (the cursor's own first); returns false and leaves
// the cursor where it was when the field has none.
bool Skip_fixed(int dir, bool hex)
{
    const int start = text_cursor.cursor;
    for (int steps = 0; steps <= text_cursor.last + 1; ++steps) {
        if (Editable_at_cursor(hex)) return true;
        if (dir > 0) Move_right();
        else Step_back();
    }
    text_cursor.cursor = start;
    return false;
}

// The next cell right of the cursor that holds code as a fixed character; -1 when none does.
int Find_separator(uint16_t code)
{
    for (int i = text_cursor.cursor + 1; i <= text_cursor.last; ++i)
        if (Cell(i) == 1 && static_cast<uint8_t>(Text()[i]) == code) return i;
    return -1;
}

uint16_t Hex_key(uint16_t key)
{
    switch (key) {
    case 1: case 'a': return 'A';
    case 2: case 'b': return 'B';
    case 3: case 'c': return 'C';
    case 4: case 'd': return 'D';
    case 'e': case KEY_SHIFT_F1: return 'E';
    case 'f': case KEY_SHIFT_F2: return 'F';
    default: return key;
    }
}

bool Edit_masked(uint16_t key, bool hex)
{
    if (edit_mode != EDIT_OPEN) {
        if (key == KEY_PLUSMINUS || key == '+' || key == '-') {
            Open_text_edit();
            Skip_fixed(1, hex);
            return true;
        }
        if (key == KEY_RCLICK_SHIFT || key == KEY_RCLICK_FIELD) {
            Open_text_edit();
            const int at = mmi_click_col - global_v_fld->column;
            if (at > 0 && at <= text_cursor.last) text_cursor.cursor = Cell(at) == 0 ? at - 1 : at;
            Skip_fixed(1, hex);
            return true;
        }
        if (key != KEY_BACKSPACE && key != KEY_DELETE && !In_set(key, hex)) return false;
        Open_text_edit();
        Skip_fixed(1, hex);
        if (key == KEY_BACKSPACE) {
            Step_back();
            Skip_fixed(-1, hex);
            key = KEY_DELETE;
        }
    }
    switch (key) {
    case KEY_PLUSMINUS:
        End_edit_field();
        return true;
    case KEY_LEFT:
        Step_back();
        Skip_fixed(-1, hex);
        return true;
    case KEY_RIGHT:
        Move_right();
        Skip_fixed(1, hex);
        return true;
    case KEY_BACKSPACE:
        if (text_cursor.cursor == 0) return true;
        Step_back();
        Skip_fixed(-1, hex);
        [[fallthrough]];
    case KEY_DELETE:
        if (Editable_at_cursor(hex)) Put_char(' ');
        return true;
    case KEY_RCLICK_SHIFT: case KEY_RCLICK_FIELD:
        Click_to_cursor();
        Skip_fixed(1, hex);
        return true;
    default:
        break;
    }
    if (key > 255 || !Editable_at_cursor(hex)) return false;
    if (hex) key = Hex_key(key);
    if (In_set(key, hex)) {
        const int was = text_cursor.cursor;
        Put_char(key);
        Move_right();
        Skip_fixed(1, hex);
        // Typing stops at the end of the field rather than wrapping to its start.
        if (text_cursor.cursor <= was) text_cursor.cursor = was;
        return true;
    }
    const int sep = Find_separator(key);
    if (sep < 0) return false;
    text_cursor.cursor = sep;
    Move_right();
    Skip_fixed(1, hex);
    return true;
}

}  // namespace

const char* Picker_letter_row(int language, int group, int row)
{
    if (language < 0 || language >= LETTER_LANGUAGES || row < 0 || row >= PICKER_LETTER_ROWS)
        return "";
    if (group == 0) return upper_rows[language][row];
    if (group == 1) return Lower()[language][row].data();
    return "";
}

bool Edit_text_key(uint16_t key, bool masked)
{
    if (Field_cells() < 1) return false;
    const uint32_t kind = edit_copy.value.kind & 0xFFFF;
    if (edit_mode != EDIT_OPEN && masked) {
        // A "**" field never shows its stored text: the edit starts from an empty one.
        Text()[0] = 0;
    }
    bool taken;
    if (kind == TEXT_KIND_DIGITS || kind == TEXT_KIND_HEX)
        taken = Edit_masked(key, kind == TEXT_KIND_HEX);
    else if (edit_mode == EDIT_OPEN)
        taken = Free_text_open_key(key, masked);
    else
        taken = Free_text_closed_key(key, masked);
    if (edit_mode == EDIT_OPEN) Publish_cursor();
    return taken;
}

void Edit_text(uint16_t key) { Edit_text_key(key, false); }

void Reset_text_editor()
{
    char_picker = char_picker_rec{};
    // The text stays the one of edit_copy; an edit sets the rest again when it opens.
    text_cursor.cursor = 0;
    text_cursor.last_nonblank = -1;
    text_cursor.last = 0;
    std::memset(text_cursor.cell_width, 0, sizeof text_cursor.cell_width);
}
