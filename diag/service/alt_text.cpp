// The text writer of the alternate service screens; see alt_text.h.
#include "diag/service/alt_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "Mmi/draw.h"
#include "Mmi/icons.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/moi.h"

namespace {

// Turns a byte string with BEL sections into cells, boxes, lines and icons on the LCD frame.
// AltScreenPrintAt formats its arguments and hands the result to Alt_write_text, which walks the
// bytes once, keeps the row, column and open section in locals, and sends runs to Put_run and
// icons to Put_icon. Escape_lcd_text prepares raw bytes for that walk, so that a NUL, BEL or line
// feed shows as a boxed letter instead of steering the parser.
constexpr int ALT_TEXT_MAX = 2000;
constexpr int ATTR_NORMAL = 0;
constexpr int ATTR_UNDERLINE = 10;
constexpr int ATTR_HIGHLIGHT = 18;
constexpr int ATTR_FRAMED_FIRST = 19;

// Writes n bytes at (row, col) in attr, skipping the cells left of column 0; underlines the
// written cells when asked.
void Put_run(int row, int col, const char* s, int n, int attr, bool underline)
{
    if (row < 0 || row >= LCD_ROWS || n <= 0) return;
    // With col -3 and n 5, three bytes are skipped and the last two land in columns 0 and 1.
    int skip = col < 0 ? -col : 0;
    if (skip >= n) return;
    const int start = col + skip;
    if (start >= LCD_COLS) return;
    int count = n - skip;
    if (count > LCD_COLS - start) count = LCD_COLS - start;
    Write_cells(start, row, s + skip, count, attr);
    if (underline) {
        gfx_line line{start * LCD_CELL_WIDTH, row * LCD_CELL_HEIGHT + LCD_CELL_HEIGHT - 1,
                      count * LCD_CELL_WIDTH - 1, 0, nullptr, ATTR_UNDERLINE, 1, nullptr};
        Draw_line(&line);
    }
}

// Draws the icon of an "I"/"i" section whose number starts at s (len bytes); returns the bytes
// consumed up to and including the closing BEL (or the end).
size_t Put_icon(int row, int col, char letter, const char* s, size_t len)
{
    size_t i = 0;
    long n = 0;
    bool any = false;
    while (i < len && s[i] >= '0' && s[i] <= '9') {
        // The value stops growing once it reaches a million, which rules out overflow; further
        // digits are still consumed.
        if (n < 1000000) n = n * 10 + (s[i] - '0');
        any = true;
        ++i;
    }
    while (i < len && s[i] != '\a') ++i;
    if (i < len) ++i;  // the closing BEL
    const icon_rec* rec = nullptr;
    uint16_t icon = 0;
    // Without the any flag, a section with no digits would pass as number 0.
    if (any && n >= 0 && n < MMICODE_MAP_SIZE) {
        icon = mmicode_map[n];
        rec = Get_icon_rec(icon);
    }
    if (rec) {
        const int frame = n >= rec->base_code ? int(n - rec->base_code) : 0;
        Draw_icon(icon, frame, col, row, 0, letter == 'I' ? LCD_ATTR_FRAMED : ATTR_NORMAL, 0);
    } else if (row >= 0 && row < LCD_ROWS && col >= 0 && col < LCD_COLS) {
        Write_cells(col, row, &letter, 1, ATTR_NORMAL);
        Draw_box_cells(col, row, 1, 1, 1, ATTR_NORMAL, 0);
    }
    return i;
}

}  // namespace

// A negative starting row is accepted: its lines are parsed but Put_run drops them, so later lines
// still land on their proper rows. A section left open at the end of the text gets no frame,
// because the closing BEL draws the box.
void Alt_write_text(int row, int col, const char* text, size_t len)
{
    if (!text || row > LCD_ROWS - 1) return;
    int r = row, c = col;
    int attr = ATTR_NORMAL;
    bool in_section = false, framed = false, underline = false;
    int width = -1;                // the section's width, measured at its first text
    int sec_row = 0, sec_col = 0;  // where the section started
    bool line_written = false;     // the section's current line has its cells
    std::string cell;

    // A section line without text still takes its width in blanks.
    auto finish_section_line = [&]() {
        if (in_section && width > 0 && !line_written) {
            cell.assign(size_t(width), ' ');
            Put_run(r, c, cell.data(), width, attr, underline);
        }
        line_written = false;
    };

    size_t i = 0;
    while (i < len && r <= LCD_ROWS - 1) {
        const char ch = text[i];
        if (ch == '\n') {
            finish_section_line();
            ++r;
            c = col;
            ++i;
            continue;
        }
        if (ch == '\a') {
            if (in_section) {
                finish_section_line();
                // The height is known only now: a section opened on row 2 and closed on row 4 gets
                // a box of three rows.
                if (framed && width > 0)
                    Draw_box_cells(sec_col, sec_row, width, r - sec_row + 1, 1, attr, 0);
                in_section = framed = underline = false;
                attr = ATTR_NORMAL;
                c = width > 0 ? c + width : c;
                ++i;
                continue;
            }
            if (i + 1 >= len) break;
            const char code = text[i + 1];
            i += 2;
            if (code == 'I' || code == 'i') {
                // c does not move, so text after the icon starts in the icon's own column.
                i += Put_icon(r, c, code, text + i, len - i);
                continue;
            }
            in_section = true;
            framed = underline = false;
            width = -1;
            sec_row = r;
            sec_col = c;
            line_written = false;
            if (code >= '1' && code <= '5') {
                attr = ATTR_FRAMED_FIRST + (code - '1');
                framed = true;
            } else if (code == 'B') {
                attr = ATTR_NORMAL;
                framed = true;
            } else if (code == 'H') {
                attr = ATTR_HIGHLIGHT;
            } else if (code == 'U') {
                attr = ATTR_UNDERLINE;
                underline = true;
            } else {
                attr = ATTR_NORMAL;
            }
            continue;
        }
        size_t j = i;
        while (j < len && text[j] != '\n' && text[j] != '\a') ++j;
        const int run = int(j - i);
        if (in_section) {
            // A first line of five characters at column 38 gives width 2, and later lines are cut
            // to two as well.
            if (width < 0) width = std::min(run, std::max(0, LCD_COLS - c));
            // Each line of the section is padded or cut to the section's width; the column
            // stays at the section's start until it closes.
            cell.assign(size_t(width), ' ');
            std::memcpy(cell.data(), text + i, size_t(std::min(run, width)));
            if (!line_written) Put_run(r, c, cell.data(), width, attr, underline);
            line_written = true;
        } else {
            const int n = std::min(run, std::max(0, LCD_COLS - c));
            Put_run(r, c, text + i, n, attr, underline);
            // c grows by the full run even when the run was cut, so whatever follows on this line
            // keeps its true column.
            c += run;
        }
        i = j;
    }
}

void AltScreenPrintAt(int row, int col, const char* format, ...)
{
    if (!format || row > LCD_ROWS - 1) return;
    va_list ap;
    va_start(ap, format);
    // This path bypasses buf, so a ready-made text may be longer than ALT_TEXT_MAX.
    if (std::strcmp(format, "%s") == 0) {
        const char* s = va_arg(ap, const char*);
        va_end(ap);
        if (s) Alt_write_text(row, col, s, std::strlen(s));
        return;
    }
    char buf[ALT_TEXT_MAX + 1];
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n < 0) return;
    // n is the length the full text would need, so a cut text has to be measured in buf itself.
    Alt_write_text(row, col, buf, std::strlen(buf));
}

int Escape_lcd_text(char* dst, int size, const char* src, int n)
{
    if (!dst || size <= 0) return 0;
    int out = 0;
    for (int k = 0; src && k < n; ++k) {
        // Four places are demanded even for a plain byte, so an escape is never split. With size 8
        // and plain input, copying stops after four bytes, because only three places are then left
        // before the terminator.
        if (size - 1 - out < 4) break;
        const char ch = src[k];
        const char letter = ch == '\0' ? '0' : ch == '\a' ? 'a' : ch == '\n' ? 'n' : 0;
        if (letter) {
            dst[out++] = '\a';
            dst[out++] = 'B';
            dst[out++] = letter;
            dst[out++] = '\a';
        } else {
            dst[out++] = ch;
        }
    }
    dst[out] = '\0';
    return out;
}
