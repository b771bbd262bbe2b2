// Small services the change hooks of the lighting, schedule, point, formula and alarm settings
// share: the indexes of the element being written, stores that bypass the write engine (no
// hook runs, nothing is forwarded; the change is counted), the time-unit factor and the redraw
// of the screens that show a value.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Database/engine_types.h"
#include "hooks/hook_contract.h"

// Seconds per unit of a time count: 1 for unit 0, 60 for unit 1, 3600 for any other unit.
int32_t Time_unit_factor(int32_t unit);

// Stores value into element (i1, i2, i3) (1-based; 0 for a dimension the parameter lacks) of a
// numeric parameter without a write, and counts the change when the value differs. Floats take
// tenths. Returns false (and logs an error) for a non-numeric parameter or an index outside it.
bool Store_direct(uint16_t pnum, int32_t value, int i1 = 0, int i2 = 0, int i3 = 0);

// True when the screen shown is screen (an SCN_ id).
bool Screen_shown(uint16_t screen);
// Raises the redraw level to level when one of the screens (SCN_ ids) is shown.
void Refresh_if_shown(uint8_t level, std::initializer_list<uint16_t> screens);

// The recalculation set of the calculated and miscellaneous points (dbsy_calc_pt_pending, 208
// bits from the most significant bit of its first word): sets bit n (0..207), or ORs a point's
// recalculation mask (seven words) into it.
void Mark_recalc_bit(int n);
void Mark_recalc_mask(const uint8_t* mask);

// The stored bytes of element (i1, i2, i3) (1-based; 0 for a dimension the parameter lacks);
// none (and an error logged) for an undefined PNUM or an index outside the parameter.
uint8_t* Element_bytes(uint16_t pnum, int i1 = 0, int i2 = 0, int i3 = 0);
// Copies size bytes into element (i1, i2) of a raw parameter without a write and counts the
// change when the bytes differ. False when the element does not exist or size is not its size.
bool Store_raw_direct(uint16_t pnum, const uint8_t* in, int size, int i1, int i2 = 0);
// A forced raw write (operation 28) of element (i1, i2): the hook sees the forced flag.
int Force_raw_element(const uint8_t* in, uint16_t pnum, int i1, int i2);
