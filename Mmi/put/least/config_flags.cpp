/*
 * Holds the storage of two one-byte flags, both clear at start-up.
 */
#include "Mmi/put/least/config_flags.h"

uint8_t enabStepCnfg = 0;
uint8_t ask_upload = 0;
