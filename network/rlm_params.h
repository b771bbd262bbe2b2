// Numbers shared by the parameter requests of the remote data interface and the descriptions
// that hand out parameter references.
#pragma once

#include <cstdint>

// Pseudo parameter numbers of generic-device set points.
constexpr uint16_t RLM_GN_CASE_SP = 20000;
constexpr uint16_t RLM_GN_CASE_DIFF = 20001;
constexpr uint16_t RLM_GN_PACK_COMP_SP = 20002;
constexpr uint16_t RLM_GN_PACK_COND_SP = 20003;

// Status byte of a write that was not made.
constexpr uint8_t RLM_NOT_WRITTEN = 0xFF;

// The element of a parameter at up to three indexes (as many as it has) as its stored bytes:
// one byte, two bytes, or the low 16 bits of four; false when the read fails.
bool Rlm_read_raw16(int pnum, const uint8_t idx[3], uint16_t* out);
