// The two grid records of the device screens and the state their entry functions keep between
// builds: the overview grids (one row per evaporator or pack device) use `overview_grid`, the
// detail and configuration grids of one device (one row per description parameter, one page of
// the page bar per parameter group) use `detail_grid`.
#pragma once

#include <cstdint>

#include "Mmi/dispatch.h"
#include "Mmi/grid.h"

extern grid_rec* const overview_grid;
extern grid_rec* const detail_grid;

// The page of the page bar the detail grids show (0 every group); group_selection follows it.
extern uint8_t grid_page;
// Whether the evaporator detail grid was last set up for the supervisor: 0 no, 1 yes, 2 to be
// decided at the next entry.
extern uint8_t supervisor_view;

// Rows of a device grid that fit below its field, at most `wanted` (the message line stays
// free); the screen's grid field is the one drawn by `rows_getter`: its index becomes grid_loc and
// its row grid_top.
int Device_grid_fitting_rows(gef_func rows_getter, int wanted);
// The page bar of a device's parameter grid: one page per group of its description.
void Device_grid_pagebar(int pages);
