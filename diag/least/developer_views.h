// Least form of the developer views until they are built: the view table with the memory view
// (view 1, which the variable table fills) and views 2 to mem_par_len without a function, so
// that their descriptions show the heading lines only.
#pragma once

#include "diag/param_listings.h"
