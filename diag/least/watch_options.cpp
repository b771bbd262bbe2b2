// Least developer watch options: see the header.
#include "diag/least/watch_options.h"

int32_t alt_watch_option = 0;
uint16_t alt_watch_pnum = 0;
