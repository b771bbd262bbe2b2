// Small helpers the configuration hooks share: the allocate-or-free and register-or-unregister
// values of an enable, and direct access to a byte element that a hook changes without a write.
#pragma once

#include <cstdint>

#include "hooks/hook_contract.h"
#include "history/ldp_config.h"

// The point-reference value that allocates (on) or frees (off) an element's board point.
inline int32_t Point_op(bool on) { return on ? HOOK_ALLOC : HOOK_FREE; }
// The Register_odp operation that registers (on) or unregisters (off) an element.
inline uint16_t Odp_op(bool on) { return on ? ODP_REGISTER : ODP_UNREGISTER; }

// The stored byte of element (i1, i2, i3) of a byte parameter (indexes 1-based; unused ones 1),
// for a change made without a write (no hook runs, nothing is forwarded). None for an index
// outside the parameter's dimensions or a parameter that is not a byte.
uint8_t* Stored_byte(uint16_t pnum, int i1, int i2 = 1, int i3 = 1);
