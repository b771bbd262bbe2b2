// The page count of the current screen, in its least form (see page_count.h).
#include "Mmi/least/page_count.h"

int32_t total_pages = 0;
