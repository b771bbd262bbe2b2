// The change hooks of the history settings and the history display: the shown window starts on
// the grid of its display interval and keeps its newest sample when the interval changes, the
// graph's value axis spans whole tens, and case controllers are asked for the history values
// that logged points name.
#pragma once

#include "Database/engine_types.h"

// hist_disp_start_time: moved back to a whole multiple of the display interval (at most an
// hour). Returns 0.
int Hist_disp_start_time_hook(param_change_ctx* ctx);
// hist_disp_graph_min and hist_disp_graph_max: cut to whole tens (toward zero); the other end
// moves when the axis would span less than 10. Return 0.
int Hist_disp_graph_min_hook(param_change_ctx* ctx);
int Hist_disp_graph_max_hook(param_change_ctx* ctx);
// hist_state: state 4 forgets which case controllers have sent their history. Returns 0.
int Hist_state_hook(param_change_ctx* ctx);
// hist_ldp_param_num: keeps the history requests to case controllers in step with the logged
// points that name one of their history values. Returns 0.
int Hist_ldp_param_num_hook(param_change_ctx* ctx);
// hist_disp_scroll_rate: refused (6) unless above the display rate.
int Hist_disp_scroll_rate_hook(param_change_ctx* ctx);
// hist_disp_display_rate: the newest sample of the shown window stays where it was. Returns 0.
int Hist_disp_display_rate_hook(param_change_ctx* ctx);
// hist_disp_graph_num_of_samples: the window grows or shrinks at its start. Returns 0.
int Hist_disp_graph_num_of_samples_hook(param_change_ctx* ctx);
