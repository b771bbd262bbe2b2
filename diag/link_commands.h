// Console commands that send requests over the unit link.
#pragma once

struct line_reader;

// RUN38 command [args ...]: sends the rest of the line as a text command (826) to the database
// task of the controller; READHIST first_page count copies history pages from it.
bool Run38_command(const char* word, line_reader* reader);
