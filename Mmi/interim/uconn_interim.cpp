// The user connection of this instance (least form: always the local connection).
#include "Mmi/interim/uconn_interim.h"

uint8_t this_uconn = 1;
