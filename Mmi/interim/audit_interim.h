// The audit mode of the field being served, in the least form its first users need.
//
// 0 no audit, 1 audit changed values, 2 always, 3 an operator action. The audit trail engine
// replaces this file.
#pragma once

#include <cstdint>

extern uint8_t audit_mode;
