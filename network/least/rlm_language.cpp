/*
 * Defines the served request's language byte, which is zero at start-up.
 */
#include "network/least/rlm_language.h"

uint8_t rlm_lang = 0;
