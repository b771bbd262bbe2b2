// System-wide state of this unit: operating mode, link addresses and start-up flags.
#pragma once

#include <cstdint>

// Operating-mode word: 38 controller, 47 gateway.
inline constexpr int UNIT_CONTROLLER = 38;
inline constexpr int UNIT_GATEWAY = 47;

extern int unit_type;
inline bool Is_gateway_mode() { return unit_type == UNIT_GATEWAY; }

extern int this_unit_addr;     // this unit's number on the link
extern int this_38_addr;       // the controller this instance is or stands for
extern int this_38_connport;   // link class written into the messages this unit sends
extern int rs485_or_eth485;    // host-link task: 0 ETHL, otherwise R485
extern bool ok_to_access_db;   // set once the database start-up has finished
