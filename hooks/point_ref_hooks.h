// The change hooks of the point-reference parameters: when an element is given a point, the
// point's value type (input polarity, relay contact, sensor type or output signal) is set to what
// that use needs; a few references also set up the device or meter they name. And the alarm
// boxes' relay and input allocations, which follow the alarm routing.
#pragma once

#include <cstdint>

#include "Database/engine_types.h"

// The value type a point-reference parameter gives its point, or 0 when the parameter has no
// value-type hook. Digital references set digi_value_type, analog ones anlg_value_type.
int Point_value_type_of(uint16_t pnum);

// The value-type hook of every parameter Point_value_type_of knows: when changed is not 0 and the
// element now names a point, writes the code into the value type of that point. Returns 0.
int Point_value_type_hook(param_change_ctx* ctx);
// The value-type hook of a reference with its code given: when changed is not 0 and the element
// now names a point, writes code into that point's value type. Returns 0.
int Point_value_type_set(param_change_ctx* ctx, int code);
// emon_uwj_kw_input and emon_pulse_input: the value type (43 or 24), then the meter's samples,
// last sample and the peak of its meter node are reset. Returns 0.
int Emon_input_hook(param_change_ctx* ctx);
// glob_leak_detect: the value type by glob_leak_type (2: 26, 3: 42, else 25). Returns 0.
int Glob_leak_detect_hook(param_change_ctx* ctx);
// hvcr_addr: the node's hvcr_ah_num := the air handler. Returns 0.
int Hvcr_addr_hook(param_change_ctx* ctx);
// emon_addr: the node's emon_octl_to_emon := the meter. Returns 0.
int Emon_addr_hook(param_change_ctx* ctx);
// The device references that take every value as it is. Returns 0.
int Accept_point_hook(param_change_ctx* ctx);

// For each alarm box 1..8: its relay (glob_oab_board) is allocated when the box is addressed to
// this controller and a routing names it, freed otherwise; its enable input (glob_oab_enable_oi)
// is allocated when the relay is and the box asks for the input, freed otherwise.
void Refresh_oab_boards();
