// The program's life: the mode from the command line, the start-up order, the headless session
// console, and the orderly end.
//
// The command line (argv[1..] joined with single blanks) is copied into shell_cmdline; the
// gateway form "47.a.b.L[.n]" at its head chooses gateway mode and is blanked out, a snapshot
// named at its head (controller mode) is recorded in load_fname12 and blanked out, and what is
// left runs as console commands once the firmware has started. Without windows the session
// console reads lines from standard input through a descriptor watch of the loop (never a
// blocking read) and traces go to standard output.
#pragma once

#include <cstdint>

struct Run_options;

// Longest command line kept; a longer one is refused at start-up.
inline constexpr int SHELL_CMDLINE_SIZE = 8192;
inline constexpr int SHELL_TITLE_SIZE = 96;

// Copy of the command line; parts consumed at start-up are overwritten with blanks.
extern char shell_cmdline[SHELL_CMDLINE_SIZE];
// Instance digit n of the gateway form (0 when absent).
extern int g_i47iteration;
// Titles of the LCD window and of the session window.
extern char szLcdDesc[SHELL_TITLE_SIZE];
extern char szSesDesc[SHELL_TITLE_SIZE];

// Reads the gateway form at the head of shell_cmdline and sets unit_type, this_unit_addr,
// this_38_addr, this_38_connport, g_i47iteration and both titles; in gateway mode blanks the
// form out of shell_cmdline. Anything else selects controller mode and leaves the line alone.
void ParseCommandLineMode();

// Controller mode: a snapshot named at the head of shell_cmdline ("LOAD name" or a word holding
// ".S38") is normalised into load_fname12 and the words that named it are blanked out. An
// invalid name shows "Sim 38 Startup Error" / "Cannot LOAD file: %s" and loads nothing.
// Returns true when a snapshot was named (valid or not).
bool Take_command_line_snapshot();

// Controller mode, before Kernel_start: restores the image "WIN38.RAM" of the data folder when
// it is there, as every start does. False when the file is there but could not be restored
// (the trace says so, and image_restore_failed makes the database start clear the database).
bool Restore_database_image();

// Where the windows come into the start-up order. Every member may be null (the headless run
// leaves them all null).
struct Program_windows {
    // After the settings are read: installs the desktop table and the shell services in place
    // of the headless ones (the LCD window is created hidden here).
    void (*install_services)();
    // After Init_lcd: the display probe, the size table and the window's first size.
    void (*after_lcd_init)();
    // The step that shows the LCD window without activating it and gives it the focus.
    void (*show_windows)();
    // The message loop until the quit message; returns its exit code.
    int (*run_loop)();
};

// The whole run: start-up in the order of the program entry, the script or the loop, and the
// end. command_line is the firmware's line; windows (may be null: headless) plugs the windows
// in. Returns the process exit code.
int Program_run(const char* command_line, const Run_options& options,
                const Program_windows* windows = nullptr);

// The LCD's device frame (LCD_IMAGE_MAX bytes, alive for the whole run): what the display
// layer renders a device style into, also when the style is chosen again later.
uint8_t* Program_lcd_device_frame();

// The user's end of the program (File Exit, closing the LCD window, a termination signal): the
// database warning when the database changed and "SaveWarn" is on (Yes saves through the save
// dialog, Cancel keeps the program running), then the orderly end. Returns false when the user
// chose to keep the program running.
bool ExitShell();

// The orderly end (the service ShutdownShell): function code 814 to the partners (controller) or the controller
// (gateway), the alternate-screen settings stored, the console closed, and the quit message
// posted with exit code 0. Runs once a run; later calls do nothing.
void Program_shutdown();
// Forgets an earlier orderly end, as the start of a run does.
void Program_shutdown_reset();

// The service SpawnProgram: starts argv[0] with the argument list argv (null-terminated), searching the path, without
// waiting. Returns 0, or the error number after tracing "ERROR attempting \"%s\":\n  " and
// the reason.
int Program_spawn(char* const argv[]);
// The reason line SpawnProgram traces for an error number ("File or Path not found\n", ...);
// for any other number it formats "errno = %d\n" into scratch (at least 32 bytes).
const char* Spawn_error_text(int error, char* scratch);

// Headless session console: watches fd (standard input) and hands each complete line to the
// console interpreter, one at a time in the order typed: lines that come while a command runs
// (and pumps the loop) wait for it. A line over the console's limit is refused with an error;
// end of input runs the lines still waiting, then ends the run.
void Console_input_start(int fd);
void Console_input_stop();
// Feeds bytes as if read from the console's descriptor (also used by tests).
void Console_input_bytes(const char* bytes, int n);
