// History display puts shared with the history screens' key functions.
#pragma once

// Moves the start of the shown history window by one scroll step, back (0) or forward (not 0),
// leaving real time first.
void Step_hist_display_time(int forward);
