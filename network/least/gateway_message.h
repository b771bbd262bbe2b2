// The gateway's messages to the controller it stands for, in the least form the start-up task
// needs until the link layer exists: one call that builds the message for a code and routes it.
// The link layer replaces this file and keeps the call.
#pragma once

#include <cstdint>

// Gateway mode only (nothing in controller mode). Builds a kind-0 message from this unit's
// source_task to dest_task of the controller this gateway stands for (this_38_addr), sequence
// 0, link class this_38_connport, command/return code 2, waiting one tick at a time for a
// buffer, and routes it. Payload by code: 790 twelve bytes from data (the clock record); 814,
// 820, 825 and 830 none; 821 the 32-bit version of this unit's database image; 823 three bytes
// from data when data byte 0 is 1, else one byte; any other code one byte from data, or none
// when data is empty. Priority bits 0 for 790, 814, 820, 825 and 830, else 1. A code whose
// payload comes from data is refused with an error line when data is empty.
void Send_gateway_message(uint16_t code, const void* data, int source_task, int dest_task);
