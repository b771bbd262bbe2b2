// Least developer watch options: see the header.
#include "Mmi/interim/widgets_interim.h"

int32_t alt_watch_option = 0;
uint16_t alt_watch_pnum = 0;
