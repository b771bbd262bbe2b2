// The alternate display before the service screens exist; see alt_display.h.
#include "Mmi/least/alt_display.h"

void Alt_refresh() {}
void Alt_key(uint8_t) {}
