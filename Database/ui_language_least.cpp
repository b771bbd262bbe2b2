// The least form of the user interface's language byte: English until the user-interface
// engine, which owns it, takes its place.
#include "Database/index_args.h"

uint8_t sram_language = 0;
