// The change hook of the seventeen board-point slot tables (dbsy_*_bdpt_num, point types 0 to 16)
// and the helpers that keep the UWJ boards' channel types and the generic points of an object
// controller in step with the slots.
//
// A slot holds 65500 when free, 0 when allocated without an address, otherwise the point's
// stored number. The write engine allocates a slot by writing 0 into it and frees it by writing
// 65500; the configuration screens and the console write addresses.
#pragma once

#include "Database/engine_types.h"

// Runs after an element of a slot table was written; a value equal to the old one, forced or
// not, does nothing. Refuses, before changing anything (forced writes included):
//   BPALLO  a non-zero value written into a free slot;
//   VAL     an address that does not decode for the type, that another slot of the type holds,
//           whose XJT channel the other input type (OI/SI) uses, that opens a new board while
//           120 boards are in use, or whose channel form the UWJ board's channel type excludes.
// Otherwise rebuilds the point tables; on an address change refreshes the calibration point,
// broadcast status and generic points; on allocation and freeing resets the point's per-point
// parameters; on freeing also deletes its logged points, resets its alarm configurations and
// device alarms, and clears the active alarms at most once per clock second.
int Bdpt_num_hook(param_change_ctx* ctx);

// Recomputes the channel type (uwjo_cfg16_chan_typ) of UWJ board 1..95 from its addressed OI and
// SI points: 1 any eight-channel point (mixed forms are logged), 2 sixteen-channel SI only,
// 3 sixteen-channel OI only, 4 both, 0 none. Nothing unless uwjo_legacy_iotype is 1.
void Check_uwj16_board(int board);
// Counts one sixteen-channel configuration change of UWJ board 1..95 (controller mode only).
void Count_uwj16_change(int board);
// Re-runs the allocation of each generic sensor and on/off point of object controller 1..120
// that has a board point, so that they follow the controller's new address.
void Refresh_generic_points(int octl);

// Clears the stamp that limits the clearing of the active alarms by freed slots to once per
// clock second, as at start-up.
void Bdpt_num_hook_reset();
