// The shell services of a run without windows: traces go to the terminal (the session
// window's stand-in) and, when asked, to the log file of the instance in the current folder.
#pragma once

struct Headless_settings {
    bool trace_to_file = false;   // "PcPrintfFile": append every trace line to sim38.out / win38.out
    bool trace_to_screen = true;  // "PcPrintfScrn": echo trace lines on standard output
    int monitor_level = 0;        // the developer trace level (0 = off)
};

// Installs the headless service table with these settings.
void Install_headless_shell(const Headless_settings& settings);

// The log file name of this instance's mode: "sim38.out" (controller) or "win38.out" (gateway).
const char* Log_file_name();
