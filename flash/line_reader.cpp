// The line and token reader.
//
// Bytes are taken one at a time from the chunk, which is refilled whenever it is used up, so
// a line, a comment or a continuation may cross any number of chunk boundaries. The line is
// built in the reader's line buffer; tokens are copied out of it into the token buffer, one
// terminated token after the other, so earlier tokens of the line stay valid while later ones
// are read.
#include "flash/line_reader.h"

#include <cstring>

#include "text/output_log.h"
#include "flash/file_layer.h"

const char* tokenchars = "";

namespace {

const char* const default_blanks = " \t\n\r\v\f";
constexpr int MAX_LINE = LINE_READER_LINE - 1;

bool In_set(const char* set, char c) { return c != 0 && set && std::strchr(set, c) != nullptr; }

// The next byte of input, or -1 at the end of the input.
int Take(line_reader* r)
{
    if (r->chunk_pos >= r->chunk_len) {
        Line_reader_fill(r);
        if (r->chunk_len == 0) return -1;
    }
    return uint8_t(r->chunk[r->chunk_pos++]);
}

// The next byte without taking it, or -1 at the end of the input. Refilling here is safe:
// every byte before it has been taken already.
int Peek(line_reader* r)
{
    if (r->chunk_pos >= r->chunk_len) {
        Line_reader_fill(r);
        if (r->chunk_len == 0) return -1;
    }
    return uint8_t(r->chunk[r->chunk_pos]);
}

// Skips a block comment whose "/*" has been taken, up to and including "*/" (or the end of
// the input); returns the line feeds inside it.
int Skip_block_comment(line_reader* r)
{
    int lines = 0;
    int prev = 0;
    for (int c = Take(r); c >= 0; c = Take(r)) {
        if (c == '\n') ++lines;
        if (prev == '*' && c == '/') break;
        prev = c;
    }
    return lines;
}

// Skips a line comment whose "//" has been taken, up to the line feed that ends it (left in
// the input); a line feed after a backslash continues the comment. Returns the line feeds
// passed.
int Skip_line_comment(line_reader* r)
{
    int lines = 0;
    int prev = 0;
    for (int c = Peek(r); c >= 0; c = Peek(r)) {
        if (c == '\n') {
            if (prev != '\\') break;
            ++lines;
        }
        if (c != '\r') prev = c;
        Take(r);
    }
    return lines;
}

// Skips the rest of a logical line after an overflow: up to and including the line feed that
// is not continued; returns the line feeds passed (the final one included).
int Skip_rest_of_line(line_reader* r, int prev)
{
    int lines = 0;
    for (int c = Take(r); c >= 0; c = Take(r)) {
        if (c == '\n') {
            ++lines;
            if (prev != '\\') return lines;
        }
        if (c != '\r') prev = c;
    }
    return lines + 1;  // the unterminated last line
}

void Clear_tokens(line_reader* r)
{
    r->tokens[0] = 0;
    r->token = 0;
    r->token_free = 0;
    r->line_pos = 0;
}

}  // namespace

void Line_reader_init(line_reader* r, int handle, const char* text)
{
    r->handle = handle < 0 ? -1 : handle;
    r->text = (r->handle == -1 && text) ? text : "";
    r->line_count = 0;
    r->line[0] = 0;
    r->line_len = 0;
    Clear_tokens(r);
    r->blanks = default_blanks;
    r->token_chars = tokenchars ? tokenchars : "";
    r->comment_mode = 0;
    Line_reader_fill(r);
}

void Line_reader_fill(line_reader* r)
{
    int n = 0;
    if (r->handle == -1) {
        while (n < LINE_READER_CHUNK && r->text[n]) ++n;
        std::memcpy(r->chunk, r->text, size_t(n));
        r->text += n;
    } else {
        n = File_read(r->handle, r->chunk, LINE_READER_CHUNK);
        if (n < 0) n = 0;
    }
    r->chunk[n] = 0;
    r->chunk[n + 1] = 0;
    r->chunk_len = n;
    r->chunk_pos = 0;
}

int Read_input_line(line_reader* r)
{
    r->line[0] = 0;
    r->line_len = 0;
    Clear_tokens(r);
    if (Peek(r) < 0) return 0;

    int lines = 1;
    bool in_single = false;
    bool in_double = false;
    int len = 0;
    // The last byte put into the line; a backslash here escapes a quote or joins a line.
    auto prev = [&]() { return len > 0 ? r->line[len - 1] : 0; };

    for (;;) {
        const int c = Take(r);
        if (c < 0) break;
        if (c == '\r') continue;
        if (c == '\n') {
            if (prev() == '\\') {
                --len;
                ++lines;
                continue;
            }
            break;
        }
        if (r->comment_mode) {
            if (c == '\'' && !in_double && prev() != '\\') in_single = !in_single;
            if (c == '"' && !in_single && prev() != '\\') in_double = !in_double;
            if (c == '/' && !in_single && !in_double) {
                const int next = Peek(r);
                if (next == '*') {
                    Take(r);
                    lines += Skip_block_comment(r);
                    continue;
                }
                if (next == '/') {
                    Take(r);
                    lines += Skip_line_comment(r);
                    continue;
                }
            }
        }
        if (len >= MAX_LINE) {
            Output_printf("ERROR: Input Line is too long\n");
            // A line feed already skipped above ends nothing here: the byte c belongs to the
            // over-long line, so the skip starts after it.
            lines += Skip_rest_of_line(r, c) - 1;
            r->line[0] = 0;
            r->line_len = 0;
            r->line_count += uint32_t(lines);
            return -1;
        }
        r->line[len++] = char(c);
    }
    r->line[len] = 0;
    r->line_len = len;
    r->line_count += uint32_t(lines);
    return lines;
}

const char* Next_input_token(line_reader* r)
{
    const char* line = r->line;
    int pos = r->line_pos;
    while (pos < r->line_len && In_set(r->blanks, line[pos])) ++pos;

    const int rest = r->line_len - pos;
    const int room = LINE_READER_TOKENS - r->token_free;
    if (room <= 0) {
        // Not even an empty token fits: the last byte is always kept for one.
        r->token = LINE_READER_TOKENS - 1;
        r->tokens[r->token] = 0;
        return r->tokens + r->token;
    }
    r->token = r->token_free;
    if (rest <= 0) {
        r->tokens[r->token] = 0;
        r->line_pos = pos;
        return r->tokens + r->token;
    }
    if (rest + 1 > room - 1) {
        Output_printf("ERROR: Input Line is too long\n");
        r->line[pos] = 0;
        r->line_len = pos;
        r->line_pos = pos;
        r->tokens[r->token] = 0;
        return r->tokens + r->token;
    }

    char* out = r->tokens + r->token;
    int n = 0;
    if (In_set(r->token_chars, line[pos])) {
        out[n++] = line[pos++];
    } else {
        bool in_single = false;
        bool in_double = false;
        const int start = pos;
        while (pos < r->line_len) {
            const char c = line[pos];
            if (!in_single && !in_double && (In_set(r->blanks, c) || In_set(r->token_chars, c)))
                break;
            const bool escaped = pos > start && line[pos - 1] == '\\';
            if (c == '\'' && !in_double && !escaped) in_single = !in_single;
            if (c == '"' && !in_single && !escaped) in_double = !in_double;
            out[n++] = c;
            ++pos;
        }
    }
    out[n] = 0;
    r->token_free = r->token + n + 1;
    r->line_pos = pos;
    return out;
}

int Match_token_words(line_reader* r, const char* words)
{
    const int32_t saved_token = r->token;
    const int32_t saved_free = r->token_free;
    const int32_t saved_pos = r->line_pos;
    const char* w = words ? words : "";
    for (;;) {
        while (*w == ' ' || *w == '\t') ++w;
        if (*w == 0) return 1;
        const char* end = w;
        while (*end && *end != ' ' && *end != '\t') ++end;
        const char* tok = Next_input_token(r);
        const size_t n = size_t(end - w);
        if (std::strlen(tok) != n || std::memcmp(tok, w, n) != 0) {
            r->token = saved_token;
            r->token_free = saved_free;
            r->line_pos = saved_pos;
            return 0;
        }
        w = end;
    }
}

int Skip_to_line_with(line_reader* r, const char* words)
{
    for (;;) {
        const int got = Read_input_line(r);
        if (got == 0) return 0;
        if (got > 0 && Match_token_words(r, words)) return 1;
    }
}
