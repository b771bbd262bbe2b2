// Paging of the parameter grids of a generic networked device: one page per group of the
// device's description that applies to the view, page 0 showing every parameter. The grid
// entry functions build the grid and its page bar with these and with the page count
// (Mmi/menus/generic_screens.h).
#pragma once

#include <cstdint>

// Rows of the grid for the current group_selection and view, for the device whose address
// parameter is addr_pnum (at the selection); 0 without a description.
int Generic_grid_row_count(uint16_t addr_pnum);
// Sets group_selection for page `page` (0: all parameters).
void Generic_grid_select_page(int page);
// Page-bar callback: selects the page and rebuilds the screen; 0.
int Generic_grid_page_picked(int page);
// Writes the section type of group `group` (0-based; bits 8 to 10 of its code) into
// cur_dim[SECT] and returns it.
int Generic_group_section(int slot, int group);
// The size value the grids pass to Init_pagebar for `pages` pages.
int Pagebar_size_for(int pages);
