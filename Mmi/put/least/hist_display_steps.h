// The history display's time step, in its least form until the history display puts are built
// (see hist_display_steps.cpp).
#pragma once

// Moves the start of the shown history window by one scroll step, back (0) or forward (1),
// leaving real time first.
void Step_hist_display_time(int forward);
