// The output log of the developer console, in its least form: every line goes to the
// developer trace (PcPrintf) until the console and its "View Output" screen exist.
#pragma once

// Appends a formatted line to the output log; returns the formatted length.
int Output_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// With line 0 and column 0 appends formatted text to the output log, like Output_printf;
// other positions address the console window, which does not exist yet, and are appended too.
int Output_printf_at(int line, int column, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
