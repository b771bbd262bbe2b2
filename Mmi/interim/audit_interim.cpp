// The audit mode of the field being served.
#include "Mmi/interim/audit_interim.h"

uint8_t audit_mode = 0;
