// Water-cooled condensers.
#pragma once

#include <cstdint>

// The set-up of rack rk (1-5).
void Wcc_setup(uint8_t rk);
// The step of the current rack.
void Wcc_step();
