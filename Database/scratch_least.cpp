// The least form of the desktop shell's shared scratch area, used by the file conversion and
// the image restore of the parameter transfer while they run.
#include "Database/load.h"

alignas(4) uint8_t temp_buf[TEMP_BUF_SIZE];
