// The shell services of a run without windows. The terminal stands in for the session window:
// trace lines (when "PcPrintfScrn" is on) go to standard output and the session command line's
// texts are printed there too. Message boxes are shown as trace lines and answered by the test
// script's `answer` step, else by Cancel (or the only button), as win/script.h decides.
#pragma once

#include <cstdint>

struct Headless_settings {
    bool trace_to_file = false;   // "PcPrintfFile": append every trace line to sim38.out / win38.out
    bool trace_to_screen = true;  // the terminal is in use as the session window (useSession)
    int monitor_level = 0;        // a database monitor level to start with (0: leave it as it is)
    bool scripted = false;        // a test script runs (it answers the boxes of the start too)
};

// Installs the headless desktop and the service table with these settings.
void Install_headless_shell(const Headless_settings& settings);

// The answer of a headless message box of the given MB_ type: the buttons of the type are
// offered to the script's answer (Yes/No boxes offer No first, so that an unscripted question
// is declined). Returns the ID_ code.
int Headless_message_box(void* owner, unsigned type, const char* caption, const char* body);

// A box of the database start that waits for a keypad key: nobody can press one, so it is
// answered at once with that key (its only answer). The box's text and the answer are traced;
// a script takes it as any message box (the button "Key N"), else the terminal is told that the
// start goes on with that answer. Always true.
bool Headless_answer_start_box(const char* text, uint8_t key);
