// The user connection this instance serves, in the least form until the connection slots of
// the unit links exist: the local keypad and LCD, connection 1.
#pragma once

#include <cstdint>

extern uint8_t this_uconn;
