// Condenser inverter supervision.
//
// The drive of a condenser's lead fan (or of a cooling-tower fan) is proved while commanded,
// reset a limited number of times on a fault or a missing proof, and otherwise bypassed by a
// contactor that runs the fan at full speed; a high control pressure bypasses it as well. The
// bypass holds until the user asks to clear it (rfcd_clear_inv_bypass) and the pressure allows.
// A drive on relays and an analog output, and a networked drive, share one state machine.
//
// Works on the walk's current rack (`rack` and `dims`).
#pragma once

#include <cstdint>

// Rack countdown slots (refr_cd.rack).
inline constexpr int RACK_CD_INV_PROOF = 4;
inline constexpr int RACK_CD_INV_RESET = 5;
inline constexpr int RACK_CD_INV_RESET_COUNT = 6;
// Seconds of watching without trouble after which the resets are forgotten.
inline constexpr uint16_t COND_INV_FORGET_SECONDS = 43200;

// rfcd_inv_cntl_type: no inverter, a drive on relays and an analog output, a networked drive.
inline constexpr int32_t INV_NONE = 0;
inline constexpr int32_t INV_VO = 1;
inline constexpr int32_t INV_VFX = 2;

// cond_inv_state.
inline constexpr uint8_t COND_INV_WATCHING = 0;
inline constexpr uint8_t COND_INV_PROVING = 1;
inline constexpr uint8_t COND_INV_RESETTING = 2;
inline constexpr uint8_t COND_INV_BYPASSED = 3;

// rfcd_inv_status.
inline constexpr int32_t INV_STATUS_OFF = 0;
inline constexpr int32_t INV_STATUS_OK = 1;
inline constexpr int32_t INV_STATUS_RESETTING = 2;
inline constexpr int32_t INV_STATUS_BYPASS_FAULT = 3;
inline constexpr int32_t INV_STATUS_BYPASS_NO_PROOF = 4;
inline constexpr int32_t INV_STATUS_BYPASS_PRESSURE = 5;

// Per rack: 0 watching, 1 proving the run, 2 resetting, 3 bypassed.
extern uint8_t cond_inv_state[5];

// The supervision of the current rack's condenser fan inverter; hands a networked drive to
// Cond_vfx_supervision.
void Cond_inverter_supervision();
void Cond_vfx_supervision();
// False only while the watched field network reports rack rk's condenser drive (node 45 + rk)
// as not answering.
bool Cond_vfx_online(uint8_t rk);
