// Test scripts: a text file of steps, one a line, run in order against the running system.
//
// Steps: `key NAME` (a keypad key by name, or a single printable character), `text CHARS`
// (each character as its key), `click ROW COL` (a left click on that LCD cell), `command LINE`
// (a console line), `advance SECONDS` (of the loop's clock, up to three decimals), `answer
// BUTTON` (the answer the next message box or dialog of the shell takes), `dump lcd FILE`
// (.txt: the text grid, .png: the device image, written inside the data folder), `expect lcd
// ROW TEXT` (row ROW of the LCD must contain TEXT; a TEXT in double quotes keeps its blanks), `quit`. Blank lines and lines starting
// with '#' are skipped. A script is parsed whole before it runs: any bad line refuses it with
// an error naming the line. After each step the loop serves whatever became due, so the tasks
// have answered the step before the next one starts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class Script_op { key, text, click, command, advance, answer, dump_lcd, expect_lcd, quit };

struct Script_step {
    Script_op op = Script_op::quit;
    int line = 0;           // line number in the script, from 1
    int key = 0;            // key: the keypad code
    int row = 0, col = 0;   // click: the cell; expect lcd: row
    uint32_t ms = 0;        // advance: milliseconds
    std::string text;       // text, command, answer, dump lcd (the file), expect lcd (the text)
};

// The keypad code of a key name (case ignored: "Enter", "F1", "Shift+Home", "PgDn", ...) or of
// a single printable character ("5", "a"); -1 for anything else.
int Script_key_code(std::string_view name);

// Parses one line. Returns false with a message for a bad step; *is_step is false for a blank
// or comment line (and the step is then left alone).
bool Parse_script_line(std::string_view line, int line_no, Script_step* step, bool* is_step,
                       std::string* error);

// Parses a whole script; false with every bad line's message (one a line) in error.
bool Parse_script(std::string_view text, std::vector<Script_step>* steps, std::string* error);

// True for a dump file name that stays inside the data folder: relative, no ".." component,
// no drive, no control character, and ending in .txt or .png.
bool Script_dump_path_ok(std::string_view path);

// Runs the steps against the running system. Returns 0 when every step passed, 1 when an
// expect failed, a step could not be carried out or a dialog loop ended the run (each logged
// with "ERROR: "), or the loop's quit code when a termination request ended the run first.
int Run_script_steps(const std::vector<Script_step>& steps);

// Parses and runs script text (fixtures); 1 with the parse errors logged when it is bad.
int Run_script_text(std::string_view text);

// Reads, parses and runs a script file; 1 when it cannot be read or is bad.
int Run_script_file(const std::string& path);

// For the shell's message boxes and dialogs: the index of the button that answers the box
// named title among count buttons. The answer scripted by the last `answer` step is taken (and
// used up); without one Cancel (or the only button, else the first) is taken and logged. A
// scripted answer that names none of the buttons, or the same box answered three times in a
// row without a script, ends the run with an error. Returns 0 for count < 1.
int Script_dialog_answer(const char* title, const char* const* buttons, int count);

// Clears the pending answer, the unanswered-box streak and the failure mark (a fresh run).
void Reset_script_state();
