// Parameter access and operator commands of the remote data interface: set points read with
// their limits and written through the database's global writes, defrost, lighting, output and
// generic-device commands. Every effective write is recorded in the audit trail under the
// requesting user. Each handler takes the whole request record and returns the data length of
// its reply.
#pragma once

#include <cstdint>

// Pseudo parameter numbers of generic-device set points.
constexpr uint16_t RLM_GN_CASE_SP = 20000;
constexpr uint16_t RLM_GN_CASE_DIFF = 20001;
constexpr uint16_t RLM_GN_PACK_COMP_SP = 20002;
constexpr uint16_t RLM_GN_PACK_COND_SP = 20003;

// Status byte of a write that was not made.
constexpr uint8_t RLM_NOT_WRITTEN = 0xFF;

int Rlm_param_read(uint8_t* rec);
int Rlm_param_write(uint8_t* rec);
int Rlm_circuit_cmd(uint8_t* rec);
int Rlm_zone_cmd(uint8_t* rec);
int Rlm_output_cmd(uint8_t* rec);
int Rlm_gn_write(uint8_t* rec);
