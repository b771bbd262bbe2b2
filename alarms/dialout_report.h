// The alarm report of a call or print-out: eight lines of 80 columns per alarm, each ending
// with "\r\n", produced one line per call for the alarms pending for the destination being
// served (notification.h), in the destination's alarm language and date and time formats.
#pragma once

// Room the caller gives Report_next_line: 80 columns, the blank lines some lines add and the
// terminator.
inline constexpr int REPORT_TEXT_SIZE = 96;
inline constexpr int REPORT_COLUMNS = 80;
inline constexpr int REPORT_BLOCK_LINES = 8;

// next = 1: writes the next line of the report into text (REPORT_TEXT_SIZE bytes) and returns
// 1, or returns 0 (text empty) when nothing more is to be reported to the destination.
// next = 0: resets the report (no current alarm, line counter 0, critical re-dial request and
// output-busy flag cleared) and returns 0.
int Report_next_line(char* text, int next);

// The line counter (0..8) and the slot being reported (-1 none), for listings and tests.
struct dialout_report_view {
    int line;
    int slot;
};
dialout_report_view Dialout_report_state();
