// The remote data interface in its least working form: a request is logged and answered with
// nothing. The service that replaces this file keeps this call.
#pragma once

#include <cstdint>

// Answers the request in payload (len bytes) in place and returns the answer's length.
int Rlm_request(uint16_t requester, uint8_t* payload, int len);
