// The console's commands on the desktop around the firmware: TEST, EXEC (outside programs),
// INI (window-geometry settings), RGB (LCD colours), VIEW, VIEWNUM and VIEWSTR (the output
// log), CLS and CMDBUF (the session window).
#pragma once

struct line_reader;

// The reader's next token, or an empty text when there is no reader.
const char* Console_token(line_reader* reader);

// TEST [integer]: reads one integer and does nothing else. Always succeeds.
bool Test_command(const char* word, line_reader* reader);
// EXEC filepath [arg ...]: starts the program with up to 50 arguments (an argument vector,
// never a shell; one pair of enclosing double quotes is taken off each). Fails on a missing
// path, on a 51st argument and when the program cannot be started.
bool Exec_command(const char* word, line_reader* reader);
// INI key [=] [value]: with a value stores and writes one of the six window-geometry settings,
// without one shows the pair the key belongs to. "=" counts as a blank for INI's own
// arguments only. Fails on a bad key or value and when the settings file cannot be written.
bool Ini_command(const char* word, line_reader* reader);
// RGB red green blue attribute: sets one of the four stored LCD colours, takes the pair of the
// display now shown as the colours in use and repaints. Always succeeds (bad input: usage box).
bool Rgb_command(const char* word, line_reader* reader);
// VIEW [offset]: writes the output log from the offset between dash lines. Always succeeds.
bool View_command(const char* word, line_reader* reader);
// VIEWNUM row col format [integer] / VIEWSTR row col format [text]: writes the value into the
// output log at the row and column ('_' becomes a blank, '|' a line feed). The format may hold
// at most one conversion, of the value's kind. Fails on a bad row, column or format.
bool Viewnum_command(const char* word, line_reader* reader);
bool Viewstr_command(const char* word, line_reader* reader);
// CLS: clears the session window's text. CMDBUF: lists its command history. Always succeed.
bool Cls_command(const char* word, line_reader* reader);
bool Cmdbuf_command(const char* word, line_reader* reader);
