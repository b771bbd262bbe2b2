// The session command interpreter of the developer console.
//
// A text of commands is split into logical lines (";" ends a command exactly like a line end,
// carriage returns are dropped); the first token of each line, without the ">" of the session
// window's echo and upper-cased to at most 50 characters, names the command and the following
// tokens of the same line are its arguments. Commands are looked up in one table that also
// holds their help texts and the mode (controller 38, gateway 47) they exist in. Output goes
// through PcPrintf; errors are shown as error message boxes owned by the window of the run.
// A failing command stops the rest of its run.
#pragma once

#include <string>

#include <cstdint>

struct line_reader;

// Longest command word that is matched; longer words are cut to this many characters.
inline constexpr int SESSION_WORD_MAX = 50;
// The last key code seen by the session window's command line that aborts a long command.
inline constexpr int SESSION_KEY_ESCAPE = 27;

// session_owner_window (the window that owns the run's error boxes) is the shell's: kernel/shell.h.
// The last key pressed in the session window's edits; the session window records it.
extern int session_key;

// Runs a text of one or more commands (changed in place: carriage returns removed, ";" made a
// line end). Returns true when every command succeeded; stops at the first failing command
// (a line too long for the reader counts as failed). A null text runs nothing and succeeds.
bool Run_session_commands(void* owner_window, char* text);

// Runs one command. With a word, that word names the command and reader (may be null) holds
// its arguments; without a word, the reader's current token names it. Returns the command
// result: false when it failed (an unknown word, a usage error of a failing command, ...).
bool Session_command(const char* word, line_reader* reader);

// Runs one console line as typed (a copy is taken; ";" separates commands). The owner of error
// boxes is none. Returns the run's result; a line longer than the reader takes (8095
// characters) is refused with an error and fails.
bool Console_run_line(const char* line);

// Runs the rest of the program's command line at start-up as console commands (";" separates
// them); the owner is the window given (may be null). Returns the run's result.
bool Console_run_command_line(void* owner_window, const char* command_line);

// Strict decimal parsers of console arguments. Each returns 0 and sets *bad_out to 1 for an
// invalid text (an empty text, trailing characters, "-0", "0x1F", ...), else sets it to 0.
// Parse_strict_int saturates at the limits of long; Parse_strict_unsigned takes a leading
// minus and wraps as the standard unsigned conversion does; Parse_strict_real also takes a
// fraction "a/b" of a valid number and a non-zero one (1/4 is 0.25).
long Parse_strict_int(const char* text, int* bad_out);
// Parse_strict_int32 takes the same texts but refuses a number outside int32_t: *bad_out is
// 1 for an invalid text, 2 for a valid number out of that range (the result is then 0).
int32_t Parse_strict_int32(const char* text, int* bad_out);
unsigned long Parse_strict_unsigned(const char* text, int* bad_out);
double Parse_strict_real(const char* text, int* bad_out);

// The index (0 to 22) of the first point type whose code equals name (case ignored) when that
// type has a board-point list; 255 otherwise (also for a null name).
int Point_type_by_name(const char* name);

// Lets pending window messages run, then answers whether Escape was the last key of the
// session window; when so writes "Aborted <what> (user hit ESC)". The key is left as it is.
bool Session_abort_requested(const char* what);

// A file or folder name of the firmware's (".\\pval.txt") as the user finds it on this system:
// relative to the data folder when it lies inside it ("pval.txt"), else its absolute path; the
// name as given when it maps to no path.
std::string Shown_path(const char* name);

// Removes from text, in place, every character that occurs in set; nothing when either is null.
void Strip_chars(char* text, const char* set);

// Shows an error message box (formatted, at most 2000 characters) owned by the run's window,
// and writes it to the trace with "ERROR: " in front. Used by every console command.
void Console_error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Shows a warning message box owned by the run's window and writes it to the trace as it is.
void Console_warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Writes a note to the trace on a line of its own, indented and in parentheses: what a
// command's own answer leaves unsaid (an index not used, a text cut, why a date gives 0). Notes
// follow the answer they explain and never begin with "ERROR".
void Console_note(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
