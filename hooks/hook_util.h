// Small readers of a change hook's context shared by the system, HVAC, panel and meter hooks.
#pragma once

#include <cstdint>

#include "Database/catalogue/catalogue.h"
#include "hooks/hook_contract.h"

// The air handler of the written element.
inline int Hook_ah(const param_change_ctx* ctx) { return Hook_dim_index(ctx, DIM_AH); }

// A schedule's type changed: its on and off times (addressed by the context's dimension list)
// return to their defaults for type 10 "Standard" and are cleared for any other type.
void Reset_sched_times(param_change_ctx* ctx, uint16_t on, uint16_t off);

// Byte `at` (4 days, 5 holiday days) of the 6-byte schedule init record init_pnum addressed by
// the context's dimension list := the new value. Returns the status of the write (0 when the
// element kept its value).
int Patch_rtc_sched_byte(param_change_ctx* ctx, uint16_t init_pnum, int at);

// The bit of a room controller's mode word that a sensor-input type sets: 1 bit 7, 2 bit 6,
// 3 bit 3, 4 bit 4, 5 bit 5, 7 bit 1, 8 bit 2, 9 bit 10 (second mode word), 10 bit 12, 11 bit
// 13, any other type bit 0.
uint32_t Rtc_si_mode_mask(int type);
