// The output log: one fixed text buffer written by appends and by positioned writes.
//
// A positioned write works like typing over a page. It first finds the start of the wanted
// line (adding line feeds when the text ends before it), then walks the text to write line by
// line: each text line starts at the wanted column of its buffer line (blanks are inserted when
// the buffer line is shorter), overwrites what is there, and what runs past the buffer line's
// end is inserted before that line's line feed. Insertions move the tail of the buffer; every
// move is bounded by the room left, so a full buffer only loses what does not fit.
#include "text/output_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kernel/shell.h"

char alt_view_buf[OUTPUT_LOG_MAX + 1] = "";
int32_t alt_view_len = 0;

namespace {

// Opens a gap of up to n characters at p (as far as there is room); returns the gap's size.
int Open_gap(int p, int n)
{
    const int room = OUTPUT_LOG_MAX - alt_view_len;
    if (n > room) n = room;
    if (n <= 0) return 0;
    std::memmove(alt_view_buf + p + n, alt_view_buf + p, size_t(alt_view_len - p));
    alt_view_len += n;
    return n;
}

// Moves p along its line by up to count characters; returns how many it moved.
int64_t Advance_in_line(int* p, int64_t count)
{
    int64_t moved = 0;
    while (moved < count && *p < alt_view_len && alt_view_buf[*p] != '\n') {
        ++*p;
        ++moved;
    }
    return moved;
}

// The start of line L (from 1); line feeds are appended when the text ends first.
int Line_start(int64_t line)
{
    int p = 0;
    for (int64_t passed = 0; passed < line - 1;) {
        const void* lf = std::memchr(alt_view_buf + p, '\n', size_t(alt_view_len - p));
        if (lf) {
            p = int(static_cast<const char*>(lf) - alt_view_buf) + 1;
            ++passed;
            continue;
        }
        while (passed < line - 1 && alt_view_len < OUTPUT_LOG_MAX) {
            alt_view_buf[alt_view_len++] = '\n';
            ++passed;
        }
        return alt_view_len;
    }
    return p;
}

void Append(const char* text, int n)
{
    const int room = OUTPUT_LOG_MAX - alt_view_len;
    if (n > room) n = room;
    std::memcpy(alt_view_buf + alt_view_len, text, size_t(n));
    alt_view_len += n;
}

// Types text over the page from p, each text line starting at column (from 1).
void Write_in_place(int p, int64_t column, const char* text, int n)
{
    int i = 0;
    bool column_rule = column > 1;
    for (;;) {
        if (column_rule) {
            column_rule = false;
            const int64_t missing = column - 1 - Advance_in_line(&p, column - 1);
            if (missing > 0) {
                const int want = missing > OUTPUT_LOG_MAX ? OUTPUT_LOG_MAX : int(missing);
                const int got = Open_gap(p, want);
                std::memset(alt_view_buf + p, ' ', size_t(got));
                p += got;
                if (got < want) return;
            }
            if (p >= OUTPUT_LOG_MAX) return;
        }
        if (i >= n) return;
        if (text[i] == '\n') {
            while (p < alt_view_len && alt_view_buf[p] != '\n') ++p;
            if (p == alt_view_len) {
                if (alt_view_len >= OUTPUT_LOG_MAX) return;
                alt_view_buf[alt_view_len++] = '\n';
            }
            ++p;
            ++i;
            column_rule = column > 1;
            continue;
        }
        int seg = i;
        while (seg < n && text[seg] != '\n') ++seg;
        const int want = seg - i;
        if (p == alt_view_len || alt_view_buf[p] == '\n') {
            // Past the buffer line's end the text line is inserted (appended at the very end).
            const int got = Open_gap(p, want);
            std::memcpy(alt_view_buf + p, text + i, size_t(got));
            p += got;
            i += got;
            if (got < want) return;
            continue;
        }
        while (i < seg && p < alt_view_len && alt_view_buf[p] != '\n') alt_view_buf[p++] = text[i++];
    }
}

// The text of a format: a bare "%s" is its argument, a format without '%' is itself, else the
// formatted text in scratch (cut to OUTPUT_TEXT_MAX characters).
const char* Format_text(const char* fmt, va_list ap, char* scratch)
{
    if (!fmt) return "";
    if (std::strcmp(fmt, "%s") == 0) {
        const char* arg = va_arg(ap, const char*);
        return arg ? arg : "";
    }
    if (!std::strchr(fmt, '%')) return fmt;
    if (std::vsnprintf(scratch, OUTPUT_TEXT_MAX + 1, fmt, ap) < 0) scratch[0] = '\0';
    return scratch;
}

}  // namespace

void Output_log_clear()
{
    alt_view_len = 0;
    alt_view_buf[0] = '\0';
}

void Output_write_at(int line, int column, const char* text)
{
    if ((line == 0) != (column == 0)) return;
    if ((line < 0 && column > 0) || (line > 0 && column < 0)) return;
    if (!text) text = "";
    const int n = int(strnlen(text, OUTPUT_TEXT_MAX));
    const int64_t l = line < 0 ? -int64_t(line) : int64_t(line);
    int64_t c = column < 0 ? -int64_t(column) : int64_t(column);

    int p;
    if (line == 0) {
        p = alt_view_len;
        c = 1;
    } else {
        p = Line_start(l);
    }
    if (column < 0) {
        // Everything after column C - 1 of line L goes; the write then lands at the new end.
        const int start = p;
        Advance_in_line(&p, c - 1);
        alt_view_len = p;
        p = start;
    }
    if (p == alt_view_len && c == 1) Append(text, n);
    else Write_in_place(p, c, text, n);
    alt_view_buf[alt_view_len] = '\0';
}

void Output_printf_at(int line, int column, const char* fmt, ...)
{
    char scratch[OUTPUT_TEXT_MAX + 1];
    va_list ap;
    va_start(ap, fmt);
    const char* text = Format_text(fmt, ap, scratch);
    va_end(ap);
    Output_write_at(line, column, text);
}

int Output_printf(const char* fmt, ...)
{
    char scratch[OUTPUT_TEXT_MAX + 1];
    va_list ap;
    va_start(ap, fmt);
    const char* text = Format_text(fmt, ap, scratch);
    va_end(ap);
    const int n = int(strnlen(text, OUTPUT_TEXT_MAX));
    PcPrintf("%.*s", n, text);
    return n;
}
