// The program with windows: the Qt application on the loop's dispatcher, the LCD window made
// hidden before the start order runs, shown by the firmware start (MoveMouseToLcd), and the
// loop run until the orderly end posts the quit message.
//
// The windows are a plugin (the shared object QT_PROGRAM_PLUGIN beside the executable, which
// resolves the shell and the firmware against the executable); the program finds the run by
// the C name QT_PROGRAM_ENTRY.
#pragma once

struct Run_options;

inline constexpr const char* QT_PROGRAM_PLUGIN = "win38_windows.so";
inline constexpr const char* QT_PROGRAM_ENTRY = "win38_windows_run";
// The type of the plugin's entry: Qt_program_run.
using Qt_program_entry = int(const char* argv0, const char* command_line, const Run_options* options);

// The whole windowed run. argv0 is the only argument the Qt application gets; command_line is
// the firmware's line. Returns the process exit code.
int Qt_program_run(const char* argv0, const char* command_line, const Run_options& options);

// The plugin's entry (QT_PROGRAM_ENTRY): Qt_program_run.
extern "C" int win38_windows_run(const char* argv0, const char* command_line, const Run_options* options);
