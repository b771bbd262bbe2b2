// What the list puts of generic controllers leave for the screens that follow them.
#pragma once

#include <cstdint>

// Set when the user ticked the list of nodes to initialise (resp. to upload); the
// initialise and upload screens read and clear them.
extern uint8_t init_check_flag;
extern uint8_t upload_check_flag;
