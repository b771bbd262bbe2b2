// The change hooks of the history display settings: the shown window starts on the grid of its
// display interval, and the graph's value axis spans whole tens.
#pragma once

#include "Database/engine_types.h"

// hist_disp_start_time: moved back to a whole multiple of the display interval (at most an
// hour). Returns 0.
int Hist_disp_start_time_hook(param_change_ctx* ctx);
// hist_disp_graph_min and hist_disp_graph_max: cut to whole tens (toward zero); the other end
// moves when the axis would span less than 10. Return 0.
int Hist_disp_graph_min_hook(param_change_ctx* ctx);
int Hist_disp_graph_max_hook(param_change_ctx* ctx);
// Attaches the hooks unless hooks are already bound to the records.
void Attach_hist_display_hooks();
