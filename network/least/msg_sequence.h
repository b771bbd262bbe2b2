// The message sequence numbers of the device network's node requests, in the form the control
// tasks need before the device-network layer owns them: complete as it stands.
#pragma once

#include <cstdint>

// The next message sequence number, cycling 1..15.
uint8_t Next_msg_seq();
