// The output log: a text of at most 20,000 characters in which the firmware collects readable
// output for developers (database start-up and transfers, the device library, the remote data
// interface, the console's VIEWSTR and VIEWNUM), shown by the View Output screen and the
// console command VIEW.
//
// Most writers append. A writer may also treat the text as a page of numbered lines (from 1)
// and columns (from 1) and type over it at a position: characters on existing text replace
// it, a text line longer than the page's line is inserted before that line's end, missing
// lines and columns are added; or cut the text at a position first and then write there.
// What does not fit is dropped silently. Output_printf, beside it, is the formatted trace line
// that goes to PcPrintf, not into this text.
#pragma once

#include <cstdint>

// Characters the log holds, and the longest formatted text of one call.
inline constexpr int OUTPUT_LOG_MAX = 20000;
inline constexpr int OUTPUT_TEXT_MAX = 2000;

// The log's text, always NUL-terminated at alt_view_len (0 to OUTPUT_LOG_MAX).
extern char alt_view_buf[OUTPUT_LOG_MAX + 1];
extern int32_t alt_view_len;

// Formats (at most OUTPUT_TEXT_MAX characters; a bare "%s" takes its argument as it is) and
// writes into the log: (0, 0) appends; line and column both positive type over the page at
// that place; both negative cut the text at (|line|, |column|) and write there. Any other pair
// (one of them 0, or opposite signs) writes nothing.
void Output_printf_at(int line, int column, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// The same with a finished text (no formatting); text is cut to OUTPUT_TEXT_MAX characters.
void Output_write_at(int line, int column, const char* text);

// Empties the log (a restart of the user interface begins with an empty one).
void Output_log_clear();

// Formats a text (a bare "%s" takes its argument, a format without '%' passes unchanged; at
// most OUTPUT_TEXT_MAX characters) and hands it to PcPrintf as one finished text, so a '%' in
// the result is never read as a conversion. Returns the length handed on.
int Output_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
