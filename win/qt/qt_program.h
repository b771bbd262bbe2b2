// The program with windows: the Qt application on the loop's dispatcher, the LCD window made
// hidden before the start order runs, shown by the firmware start (MoveMouseToLcd), and the
// loop run until the orderly end posts the quit message.
#pragma once

struct Run_options;

// The whole windowed run. argv0 is the only argument the Qt application gets; command_line is
// the firmware's line. Returns the process exit code.
int Qt_program_run(const char* argv0, const char* command_line, const Run_options& options);
