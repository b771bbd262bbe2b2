// The schedule lines of a lighting zone, shared by the lighting value functions.
#pragma once

// Writes into line_value's text the schedule line of the current lighting zone: mode 1 the
// schedule running now (else the last one that ended today, else a "no schedule" line), mode
// 3 the next one to start today (else nothing).
void Find_light_schedule(int mode);

// Writes one schedule line: kind 0 previous, 2 current, 3 next; start and end in minutes since
// midnight (below 0: yesterday, 1440 or more: tomorrow). Nothing when schedule <= 0.
void Format_schedule_line(int kind, int schedule, int start, int end);
