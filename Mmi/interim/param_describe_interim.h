// The developer description of one parameter, in the least form the console's PVAL needs until
// the parameter listings of the diagnostics are built: the heading lines of the description
// (type, number, class, dimensions with their current indexes and counts, limits, name, hooks,
// object class and point type) and a plain table of the element values, rows labelled with
// their index numbers. Developer views (numbers below 1000) and the release-level tail of the
// first line are left to the issue that replaces this file.
#pragma once

#include "Database/engine_types.h"

// Writes the description of pnum into buf (at most size bytes, always terminated) with title
// in front of the number; selected is the item to highlight (0 the number, 1 to 3 the indexes,
// 4 to 6 the counts, 8 the type name; -1 none). The table starts at the indexes of dims, holds
// at most max_rows lines and cuts each line at max_width characters. A number that names no
// parameter gives the one-line form. Returns the page step of the index fields (1 here).
int Describe_param(char* buf, int selected, const char* title, int pnum, int max_rows,
                   int max_width, int size, const dimension_list* dims);
