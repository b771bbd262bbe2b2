// Case and pack descriptions of the remote data interface: everything about one refrigerated
// case with the parameter references the front end may then read and write, and the summary of
// a pack run by a generic device. Each handler takes the whole request record and returns the
// data length of its reply.
#pragma once

#include <cstdint>

int Rlm_case(uint8_t* rec);
int Rlm_gn_info(uint8_t* rec);
