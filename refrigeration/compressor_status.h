// The status codes of compressors, suction groups and compressor inverters, with their texts.
//
// The codes are stored in rfcp_status, rfsg_algo_sctn_status and rfcp_algo_inv_status; the
// texts are what the screens and listings show for each code.
#pragma once

#include <cstdint>

// rfcp_status.
enum comp_status_code : uint8_t {
    CP_SHUTDOWN_ON_ERROR = 0,
    CP_MANUAL_ON = 1,
    CP_MANUAL_OFF = 2,
    CP_ON = 3,
    CP_OFF = 4,
    CP_TURNING_ON_VFY = 5,
    CP_TURNING_OFF_VFY = 6,
    CP_OFF_RESETTING_INV = 7,
    CP_OFF_RESETTING_OIL = 8,
    CP_ON_NO_RESPONSE = 9,
    CP_OFF_NO_RESPONSE = 10,
    CP_LOCKED_ON = 11,
    CP_LOCKED_OFF_ON_OIL = 12,
    CP_ON_RESETTING_OIL = 13,
    CP_SHUTDOWN_LO_SUCT = 14,
    CP_SHUTDOWN_HI_DISCH = 15,
    CP_SHUTDOWN_HI_TEMP = 16,
    CP_SHUTDOWN_ON_PHASE = 17,
    CP_SHUTDOWN_BY_HIGH_SIDE = 18,
    CP_SHUTDOWN_LO_DISCH = 19,
    CP_SHUTDOWN_ON_OI_CALC = 20,
};
inline constexpr int COMP_STATUS_COUNT = 21;

// rfsg_algo_sctn_status.
enum sctn_status_code : uint8_t {
    SG_MAINTAINING_CAPACITY = 0,
    SG_INCREASING_CAPACITY = 1,
    SG_DECREASING_CAPACITY = 2,
    SG_UNLOADING_ON_HI_DISCH = 3,
    SG_SHUTDOWN_ON_ERROR = 4,
    SG_SYSTEM_PUMPDOWN = 5,
    SG_CHARGING_SYSTEM = 6,
    SG_SYSTEM_SATISFIED = 7,
    SG_START_UP = 8,
    SG_SHUTDOWN_LO_SUCT = 9,
    SG_SHUTDOWN_HI_DISCH = 10,
    SG_SHUTDOWN_ON_PHASE = 11,
    SG_SHUTDOWN_BY_HIGH_SIDE = 12,
    SG_SHUTDOWN_ON_OI_CALC = 13,
};
inline constexpr int SCTN_STATUS_COUNT = 14;

// rfcp_algo_inv_status.
enum inv_status_code : uint8_t {
    INV_OFF = 0,
    INV_OK = 1,
    INV_RESETTING = 2,
    INV_BYPASS_ON_FAULT = 3,
    INV_BYPASS_ON_NO_PROOF = 4,
    INV_BYPASS_ON_PRESSURE = 5,
};
inline constexpr int INV_STATUS_COUNT = 6;

// The text of a code; "" for a code outside its list.
const char* Comp_status_text(int code);
const char* Sctn_status_text(int code);
const char* Inv_status_text(int code);
