// The screen widgets drawn by artwork kinds 5 to 8 and the title line's developer watch, in
// the least form the painter needs: the grid and page bar claim the keys when drawn, the bars
// draw nothing yet, and the watch shows a parameter's value. The graphs, grid and
// diagnostics issues replace this file.
#pragma once

#include <cstdint>

#include "Database/engine_types.h"

extern uint8_t grid_process_keys;
extern uint8_t pbar_process_keys;

void Draw_bar_graph(int col, int row, int width);
void Draw_sched_bar(int col, int row, int width);
void Draw_grid(int col, int row, int width);
void Draw_page_bar(int col, int row, int width);

// Developer options of the alternate display read by the title line.
extern int32_t alt_watch_option;
extern uint16_t alt_watch_pnum;
extern dimension_list alt_watch_dim;

// The watch text of a parameter's value into out (width + 1 bytes).
void Format_watch_value(char* out, uint16_t pnum, int width, const dimension_list* dim);
