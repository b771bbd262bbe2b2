// Graphs and bars of the LCD: the history trend graph (analog traces and digital bands of up
// to five logged points), the neutral-zone graph of a suction group, the percentage bar and
// the 24-hour schedule bar.
//
// Everything is drawn in pixel coordinates through Scale_to_pixels, Draw_line and
// Draw_box_pixels, so the same code serves the device-styled display and the desktop
// graphics; axis numbers are the one place where the two differ (glyphs into the pixel layer,
// or GdiAxisLabel). The get functions of the bar fields fill the bar_* values below and set
// the artwork kind; the painter then calls the three-argument forms.
#pragma once

#include <cstdint>

inline constexpr int GRAPH_STEP_COUNT = 11;
extern const int32_t graph_step_thresholds[GRAPH_STEP_COUNT];
extern const int32_t graph_step_sizes[GRAPH_STEP_COUNT];

inline constexpr int BAR_SCHED_MAX = 24;   // periods of a schedule bar

// Percentage bar inputs (artwork 5).
extern int32_t bar_graph_rows;
extern int32_t bar_graph_start;    // percent
extern int32_t bar_graph_end;      // percent
extern int32_t bar_graph_border;
// Schedule bar inputs (artwork 6).
extern int32_t bar_sched_rows;
extern int32_t bar_sched_count;
extern int32_t bar_sched_begin;    // minutes of the day shown
extern int32_t bar_sched_end;
extern int32_t bar_sched_start[BAR_SCHED_MAX];
extern int32_t bar_sched_stop[BAR_SCHED_MAX];   // after 1440: past midnight

// analog 1: the analog traces of the shown view; 0: the digital bands. Draws nothing when the
// view holds no point of that kind.
void Draw_history_graph(int analog);
// The neutral-zone graph of suction group `group` (1-based); other numbers draw nothing.
void Draw_neutral_zone_graph(int group);
// Percentage bar of rows x width cells, filled from `from` to `to` percent (clamped 0-100).
void Draw_bar_graph(int col, int row, int width, int rows, int from, int to, int border, int attr);
// The painter's form: the bar from bar_graph_* in attribute 0.
void Draw_bar_graph(int col, int row, int width);
// Schedule bar mapping begin..end minutes onto the width; count periods (at most
// BAR_SCHED_MAX are drawn) of starts[k]..stops[k].
void Draw_schedule_bar(int col, int row, int width, int rows, int count, int begin, int end,
                       const int32_t* starts, const int32_t* stops, int attr);
// The painter's form: the bar from bar_sched_* in attribute 0.
void Draw_sched_bar(int col, int row, int width);
// An axis number: "%4d" (wide) or its first character (narrow) from column col, centred on
// pixel line y.
void Draw_axis_label(int32_t value, int col, int y, int wide);
