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
