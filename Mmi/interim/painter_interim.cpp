// The painter's artwork kind of the field being served.
#include "Mmi/interim/painter_interim.h"

uint8_t text_artwork = 0;
