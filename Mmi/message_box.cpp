// The message box and the pop-up list drawing.
//
// The box keeps its text and title in `msg_box`; its size follows from the text (the longest
// line plus the frame, the line count plus the frame) and it stands centred on the 40 x 24
// grid. Lines are cut to 38 cells and the text to 22 lines, so the box always fits the grid.
// Each draw blanks the inside (leaving the rounded corners to the frame), draws the frame and
// writes the lines and the centred title. The pop-up drawing reads the `popup_list` record and,
// for the text editor's pickers, the picker state; every write is cut to the grid.
#include "Mmi/message_box.h"

#include <cstdio>
#include <cstring>

#include "Mmi/draw.h"
#include "Mmi/audit.h"
#include "Mmi/msg_line.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "Mmi/edit_text.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_frame.h"
#include "text/phrases.h"

msg_box_rec msg_box{};
uint8_t draw_messagebox = 0;
uint8_t erase_messagebox = 0;

namespace {

constexpr int ATTR_BOX_TEXT = 15;
constexpr int ATTR_TITLE = 1;
constexpr int ATTR_SELECTED = 18;
constexpr int ATTR_PLAIN = 0;
constexpr int BOX_STYLE_TAB = 3;
constexpr uint8_t KEY_DIGIT_0 = 48;
constexpr uint8_t KEY_DIGIT_9 = 57;

// Bytes of text that fit in `cells` cells without splitting a two-byte character.
int Fit_cells(const char* text, int len, int cells)
{
    if (cells <= 0) return 0;
    if (len <= cells) return len;
    int n = 0;
    while (n < cells) {
        const int step = Is_lcd_lead(static_cast<uint8_t>(text[n])) ? 2 : 1;
        if (n + step > cells) break;
        n += step;
    }
    return n;
}

// Blanks a box area in attribute 15; the corner cells of a box 3 or more wide are left to
// its rounded frame.
void Blank_box(int left, int top, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    if (width < 3) {
        Fill_cells(left, top, width, height, ATTR_BOX_TEXT);
        return;
    }
    Fill_cells(left + 1, top, width - 2, 1, ATTR_BOX_TEXT);
    if (height > 2) Fill_cells(left, top + 1, width, height - 2, ATTR_BOX_TEXT);
    if (height > 1) Fill_cells(left + 1, top + height - 1, width - 2, 1, ATTR_BOX_TEXT);
}

// Writes at most `cells` cells of text at (col, row); never past the grid, never half a
// two-byte character.
void Write_cut(int col, int row, const char* text, int len, int cells, int attr)
{
    if (row < 0 || row >= LCD_ROWS || col >= LCD_COLS) return;
    if (col < 0) return;
    if (cells > LCD_COLS - col) cells = LCD_COLS - col;
    const int n = Fit_cells(text, len, cells);
    if (n > 0) Write_cells(col, row, text, n, attr);
}

void Write_text(int col, int row, const char* text, int attr)
{
    Write_cut(col, row, text, int(std::strlen(text)), LCD_COLS, attr);
}

// The line feed that ends the line starting at `line`, or null on the last line; the second
// byte of a two-byte character never ends a line.
const char* Line_end(const char* line)
{
    for (const char* p = line; *p != '\0'; ++p) {
        if (*p == '\n') return p;
        if (Is_lcd_lead(uint8_t(*p)) && p[1] != '\0') ++p;
    }
    return nullptr;
}

// Measures the stored text: line count (cut to 22) and the widest line (cut to 38).
void Measure_text(const char* text, int& lines, int& widest)
{
    lines = 1;
    widest = 0;
    int len = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') {
            ++lines;
            len = 0;
            continue;
        }
        // The second byte of a two-byte character may be any byte, a line feed too.
        if (Is_lcd_lead(uint8_t(*p)) && p[1] != '\0') {
            ++p;
            ++len;
        }
        if (++len > widest) widest = len;
    }
    if (lines > MSGBOX_LINES_MAX) lines = MSGBOX_LINES_MAX;
    if (widest > MSGBOX_LINE_MAX) widest = MSGBOX_LINE_MAX;
}

void Close_box_now()
{
    draw_messagebox = 0;
    erase_messagebox = 1;
    audit_mode = 0;
}

// ---- Pop-up list ----

void Draw_more_marks(const popup_list_rec& list)
{
    const int above_row = list.top - 1;
    const int below_row = list.top + list.visible_count;
    int above_col, below_col, count;
    char dots[LCD_COLS + 1];
    if (list.width > 4) {
        count = 3;
        above_col = list.left + (list.width - 3) / 2;
        below_col = list.left + list.width / 2 - 1;
    } else if (list.style == 3 && list.width >= 3) {
        count = list.width - 2;
        above_col = below_col = list.left + 1;
    } else {
        count = list.width;
        above_col = below_col = list.left;
    }
    // A narrow list shows as many dots as it has room for, the rest blank.
    std::memset(dots, ' ', sizeof dots);
    std::memset(dots, '.', 3);
    if (count <= 0) return;
    if (list.more_above) Write_cut(above_col, above_row, dots, count, count, ATTR_BOX_TEXT);
    if (list.more_below) Write_cut(below_col, below_row, dots, count, count, ATTR_BOX_TEXT);
}

void Draw_list_entries(const popup_list_rec& list, int visible)
{
    for (int k = 0; k < visible; ++k) {
        const int row = list.top + k;
        const char* entry = list.entry[k];
        const int len = int(strnlen(entry, POPUP_TEXT_MAX));
        if (k == list.selected_row) {
            char padded[LCD_COLS + 1];
            const int n = Fit_cells(entry, len, list.width);
            std::memset(padded, ' ', sizeof padded);
            std::memcpy(padded, entry, size_t(n));
            Write_cut(list.left, row, padded, list.width, list.width, ATTR_SELECTED);
        } else {
            Write_cut(list.left, row, entry, len, list.width, ATTR_BOX_TEXT);
        }
        if (list.marks[k] != '\0') {
            const int col = list.left + list.width - 1;
            Write_cut(col, row, &list.marks[k], 1, 1, ATTR_BOX_TEXT);
            if (col >= 0 && col < LCD_COLS && row >= 0 && row < LCD_ROWS)
                Draw_box_cells(col, row, 1, 1, 1, ATTR_BOX_TEXT, 0);
        }
    }
}

// The character a code shows as: one byte, or a lead byte and a low byte.
int Code_text(uint16_t code, char* out)
{
    if (code == 0) {
        out[0] = ' ';
        return 1;
    }
    if (code < 256) {
        // A lone lead byte would swallow the cell after it.
        out[0] = Is_lcd_lead(static_cast<uint8_t>(code)) ? ' ' : static_cast<char>(code);
        return 1;
    }
    out[0] = static_cast<char>(code >> 8);
    out[1] = static_cast<char>(code & 0xFF);
    return 2;
}

// Codes shown as numbers: a lead byte stands for its page's high byte; the lead 255 for the
// page named by the byte after it.
unsigned Display_code(uint16_t code)
{
    if (code < 256) return code;
    const uint8_t lead = static_cast<uint8_t>(code >> 8);
    const uint8_t low = static_cast<uint8_t>(code & 0xFF);
    if (lead == 255) return unsigned(low) * 256;
    return unsigned(lcd_charset[lead][LCD_CHARSET_KIND]) * 256 + low;
}

uint16_t Picker_code(int group, int row, int col)
{
    const long index = long(group) * PICKER_GROUP_CODES + long(row) * PICKER_CODE_COLS + col;
    if (group < 0 || row < 0 || row >= PICKER_CODE_ROWS || col < 0 || col >= PICKER_CODE_COLS)
        return 0;
    if (index >= char_picker.code_count || index >= PICKER_CODES_MAX) return 0;
    return char_picker.codes[index];
}

const char* const picker_key_labels[PICKER_CODE_ROWS] = {
    "0 ", "1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 ", "F1", "F2", "F3", "F4",
};

void Draw_letter_picker(const popup_list_rec& list)
{
    const char_picker_rec& p = char_picker;
    for (int k = 0; k < PICKER_LETTER_ROWS; ++k) {
        char line[64];
        std::snprintf(line, sizeof line, "%d %.36s", k,
                      Picker_letter_row(sram_language, p.group, k));
        const int row = p.first_row + k;
        Write_text(list.left + 1, row, line, ATTR_BOX_TEXT);
        if (k != p.selected_row) continue;
        if (p.selected_col < 0) {
            Write_cut(list.left + 1, row, line, 1, 1, ATTR_SELECTED);
        } else if (p.selected_col + 2 < int(std::strlen(line))) {
            const int at = p.selected_col + 2;
            Write_cut(list.left + 1 + at, row, line + at, 1, 1, ATTR_SELECTED);
        }
    }
}

void Draw_code_picker()
{
    const char_picker_rec& p = char_picker;
    constexpr int CODE_COL = 2;
    constexpr int CODE_ROW = 6;
    constexpr int KEYS_COL = 10;
    constexpr int LABEL_COL = 7;
    char line[64];

    const uint16_t selected =
        p.selected_col >= 0 ? Picker_code(p.group, p.selected_row, p.selected_col) : 0;
    int n;
    if (selected == 0) {
        n = std::snprintf(line, sizeof line, "----   ");
    } else {
        n = std::snprintf(line, sizeof line, "%04X   ", Display_code(selected));
        n += Code_text(selected, line + n);
    }
    Write_cut(CODE_COL, CODE_ROW, line, n, n, ATTR_BOX_TEXT);
    Draw_box_cells(CODE_COL, CODE_ROW, 4, 1, 1, ATTR_BOX_TEXT, 0);

    Write_text(KEYS_COL, CODE_ROW, "0 1 2 3 4 5 6 7 8 9 F1F2F3F4", ATTR_BOX_TEXT);
    for (int x = KEYS_COL; x <= 36; x += 2) Draw_box_cells(x, CODE_ROW, 2, 1, 1, 0, 0);

    for (int r = 0; r < PICKER_CODE_ROWS; ++r) {
        const int row = p.first_row + r;
        if (row < 0 || row >= LCD_ROWS) continue;
        n = std::snprintf(line, sizeof line, "%04X %c%c ", Display_code(Picker_code(p.group, r, 0)),
                          picker_key_labels[r][0], picker_key_labels[r][1]);
        for (int c = 0; c < PICKER_CODE_COLS; ++c) {
            char ch[2];
            const int w = Code_text(Picker_code(p.group, r, c), ch);
            line[n++] = ch[0];
            line[n++] = w == 2 ? ch[1] : ' ';
        }
        Write_cut(CODE_COL, row, line, n, n, ATTR_BOX_TEXT);
        Draw_box_cells(LABEL_COL, row, 2, 1, 1, 0, 0);
        if (r != p.selected_row) continue;
        if (p.selected_col < 0) {
            Write_cut(LABEL_COL, row, picker_key_labels[r], 2, 2, ATTR_SELECTED);
        } else if (p.selected_col < PICKER_CODE_COLS) {
            const int at = KEYS_COL - CODE_COL + 2 * p.selected_col;
            char ch[2];
            const int w = Code_text(Picker_code(p.group, r, p.selected_col), ch);
            Write_cut(CODE_COL + at, row, line + at, w, w, ATTR_SELECTED);
        }
    }
}

}  // namespace

void Message_box(int32_t count, msgbox_key_func callback, const char* text, const char* title)
{
    msg_box.key_callback = callback;
    if (count == 0) {
        erase_messagebox = 1;
        audit_mode = 0;
        return;
    }
    if (draw_messagebox) Blank_box(msg_box.left, msg_box.top, msg_box.width, msg_box.height);
    draw_messagebox = 1;
    msg_box.remaining = count;
    if (text == nullptr) text = "";
    if (title == nullptr) title = "";
    const size_t text_len = strnlen(text, MSGBOX_TEXT_MAX);
    std::memcpy(msg_box.text, text, text_len);
    msg_box.text[text_len] = '\0';
    const size_t title_len = strnlen(title, MSGBOX_TITLE_MAX);
    std::memcpy(msg_box.title, title, title_len);
    msg_box.title[title_len] = '\0';

    int lines, widest;
    Measure_text(msg_box.text, lines, widest);
    msg_box.width = widest + 2;
    msg_box.height = lines + 2;
    msg_box.left = (LCD_COLS - msg_box.width) / 2;
    msg_box.top = (LCD_ROWS - msg_box.height) / 2;
    if (msg_box.left < 0) msg_box.left = 0;
    if (msg_box.top < 0) msg_box.top = 0;
    Draw_message_box();
}

void Draw_message_box()
{
    if (!draw_messagebox) return;
    // A box that waits for its callback keeps a negative count; it never wraps.
    if (msg_box.remaining > 0) --msg_box.remaining;
    const int left = msg_box.left, top = msg_box.top;
    const int width = msg_box.width, height = msg_box.height;
    const bool titled = msg_box.title[0] != '\0';
    Blank_box(left, top, width, height);
    Draw_box_cells(left, top, width, height, 2, titled ? ATTR_TITLE : ATTR_PLAIN, BOX_STYLE_TAB);

    const char* line = msg_box.text;
    for (int i = 0; i < height - 2; ++i) {
        const char* end = Line_end(line);
        const int len = end ? int(end - line) : int(std::strlen(line));
        Write_cut(left + 1, top + 1 + i, line, len, width - 2, ATTR_BOX_TEXT);
        if (end == nullptr) break;
        line = end + 1;
    }

    if (titled && width > 2) {
        const int inside = width - 2;
        const int len = Fit_cells(msg_box.title, int(std::strlen(msg_box.title)), inside);
        char row[LCD_COLS + 1];
        std::memset(row, ' ', sizeof row);
        std::memcpy(row + (inside - len) / 2, msg_box.title, size_t(len));
        Write_cut(left + 1, top, row, inside, inside, ATTR_TITLE);
    }

    if (msg_box.remaining == 0) Close_box_now();
}

uint8_t Msgbox_filter_key(uint8_t key)
{
    if (!draw_messagebox || msg_box.key_callback == nullptr) return key;
    return msg_box.key_callback(key);
}

uint8_t Msgbox_close_any_key(uint8_t key)
{
    if (key != 0) {
        erase_messagebox = 1;
        Refresh_screen();
    }
    return 0;
}

uint8_t Msgbox_close_digit_key(uint8_t key)
{
    if (key >= KEY_DIGIT_0 && key <= KEY_DIGIT_9) {
        erase_messagebox = 1;
        Refresh_screen();
    }
    return 0;
}

void Draw_popup_list(const popup_list_rec* list)
{
    if (list == nullptr || list->state == POPUP_CLOSED) return;
    const popup_list_rec& l = *list;
    int visible = l.visible_count;
    if (visible < 0) visible = 0;
    if (visible > POPUP_ROWS) visible = POPUP_ROWS;

    const int top = l.top - 1;
    const int height = visible + 2;
    Blank_box(l.left, top, l.width, height);

    if (l.state == POPUP_LIST || l.state == POPUP_IN_DIALOG) {
        Draw_list_entries(l, visible);
        Draw_more_marks(l);
    } else if (l.state == POPUP_CHAR_PICKER) {
        if (char_picker.mode == 1) Draw_letter_picker(l);
        else if (char_picker.mode == 2) Draw_code_picker();
    }

    if (l.state == POPUP_IN_DIALOG) {
        Draw_box_pixels(dlg_x * LCD_CELL_WIDTH, dlg_y * LCD_CELL_HEIGHT, dlg_w * LCD_CELL_WIDTH,
                        dlg_h * LCD_CELL_HEIGHT + 2, 2, ATTR_TITLE, l.style);
    } else {
        Draw_box_cells(l.left, top, l.width, height, 1, ATTR_PLAIN, l.style);
    }

    if (l.callback != nullptr && l.selected_row >= 0 && l.selected_row < visible &&
        l.help[l.selected_row][0] != '\0') {
        char help[POPUP_TEXT_MAX + 1];
        const size_t n = strnlen(l.help[l.selected_row], POPUP_TEXT_MAX);
        std::memcpy(help, l.help[l.selected_row], n);
        help[n] = '\0';
        Show_msg_line(help);
        Set_msg_timeout(-2);
    }
}
