// What the board-point list screens keep beyond their lists: the flag of the leak-detection
// note and the owners of listed drive and compressor-module points.
#pragma once

#include <cstdint>

// Set once the note on the pairing of HGM leak sensors has been shown; its screen's exit
// clears it.
extern uint8_t yoko_msg;

// Owner codes of a listed drive point, kept in the evaporator-list row of its list position
// (suction-group byte): a rack's condenser drive is rack + 45, an air handler's fan drive is
// air handler + 50; a compressor drive or module keeps its rack there and its compressor in
// the case byte.
inline constexpr int OWNER_CONDENSER_BASE = 45;
inline constexpr int OWNER_AIR_HANDLER_BASE = 50;
