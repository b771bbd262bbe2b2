// The line and token reader of command scripts, console input and phrase files.
//
// A reader takes its input from an open file (through the file layer, in chunks of 8096
// bytes) or from a NUL-terminated text in memory (handle -1), joins physical lines continued
// with a backslash into one logical line, optionally strips /* */ and // comments (outside
// quotes), and splits the line into tokens at blanks and at single-character tokens, keeping
// quoted strings (with their quotes) together.
#pragma once

#include <cstdint>

inline constexpr int LINE_READER_CHUNK = 8096;
inline constexpr int LINE_READER_LINE = 8096;    // a logical line holds at most 8095 bytes
inline constexpr int LINE_READER_TOKENS = 8096;

// Characters that form tokens of their own; copied into each reader by Line_reader_init.
// Empty unless a caller sets it.
extern const char* tokenchars;

struct line_reader {
    int32_t handle;       // file handle, or -1 for a text in memory
    const char* text;     // the rest of the text in memory (handle -1 only)
    uint32_t line_count;  // physical lines consumed so far, continuation lines included

    char chunk[LINE_READER_CHUNK + 2];  // the current chunk, followed by two NULs
    int32_t chunk_len;                  // bytes of input in chunk
    int32_t chunk_pos;                  // read position in chunk

    char line[LINE_READER_LINE + 1];  // the current logical line, terminated
    int32_t line_len;

    char tokens[LINE_READER_TOKENS];  // the tokens of the line, each terminated
    int32_t token;                    // offset of the current token in tokens
    int32_t token_free;               // next free byte of tokens
    int32_t line_pos;                 // where in line the next token begins

    const char* blanks;       // blank set, " \t\n\r\v\f" unless a caller replaces it
    const char* token_chars;  // single-character token set
    uint8_t comment_mode;     // non-zero: strip comments and track quotes
};

// Sets up the reader on an open file (handle >= 0) or on the NUL-terminated text (handle -1)
// and reads the first chunk. Comment mode starts off. A null text reads as empty.
void Line_reader_init(line_reader* r, int handle, const char* text);

// Reads the next chunk (at most 8096 bytes) and resets the read position; an exhausted input
// or a failing read gives an empty chunk.
void Line_reader_fill(line_reader* r);

// Reads the next logical line into r->line and resets the tokens. Returns the physical lines
// consumed (added to line_count), 0 at the end of the input (the line is empty), or -1 when
// the line was too long: "ERROR: Input Line is too long" is logged, the rest of that logical
// line is skipped (its lines counted) and the line is empty.
int Read_input_line(line_reader* r);

// Makes the next token of the line current and returns it (an empty text at the end of the
// line, or when the tokens no longer fit: then the error is logged and the line cut there).
const char* Next_input_token(line_reader* r);

// The current token.
inline const char* Current_token(const line_reader* r) { return r->tokens + r->token; }

// Compares the following tokens with the blank-separated words of words (exactly, case
// included). On a complete match the tokens are consumed and the result is 1; otherwise the
// reader is left as it was and the result is 0. No words match at once.
int Match_token_words(line_reader* r, const char* words);

// Reads lines until one whose first tokens match words (those tokens consumed) and returns 1,
// or 0 when the input ends first.
int Skip_to_line_with(line_reader* r, const char* words);
