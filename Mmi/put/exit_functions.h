// The flags and helpers of the screen-exit functions (EXF_ members, Mmi/menus/callbacks.h).
// Every flag is one byte; the entry, key and value functions of the screens that name these
// exit functions read them.
#pragma once

#include <cstdint>

inline constexpr int SNMP_SELECT_SLOTS = 120;
inline constexpr uint8_t SNMP_SELECT_FREE = 255;

extern uint8_t jqv_first;               // cleared when the JQV service screen is left
extern uint8_t exited_generic_config;   // set when a generic configuration grid is left
extern uint8_t send_rescan_msg;         // set when the SNMP node selection changed
extern uint8_t cfg_snmps[SNMP_SELECT_SLOTS];  // the selection of the rescan screen (255 free)
// The history view (HIST_RETRIEVE_2 or GRAPH HISTORY) the statistics view was opened from.
extern uint16_t hist_view_origin;

// -1 at the first Ethernet setting that differs from the value the network stack uses, else 0.
int Ether_cfg_differs();
// The sample interval in seconds of display rate 1 to 11; 0 for any other rate.
int32_t Hist_rate_seconds(int rate);
