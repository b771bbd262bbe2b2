// Numbers shared by the parameter requests of the remote data interface and the descriptions
// that hand out parameter references.
#pragma once

#include <cstdint>

// Pseudo parameter numbers of generic-device set points.
inline constexpr uint16_t RLM_GN_CASE_SP = 20000;
inline constexpr uint16_t RLM_GN_CASE_DIFF = 20001;
inline constexpr uint16_t RLM_GN_PACK_COMP_SP = 20002;
inline constexpr uint16_t RLM_GN_PACK_COND_SP = 20003;

// Status byte of a write that was not made.
inline constexpr uint8_t RLM_NOT_WRITTEN = 0xFF;

// The element of a parameter at up to three indexes (as many as it has) as its stored bytes:
// one byte, two bytes, or the low 16 bits of four; false when the read fails.
bool Rlm_read_raw16(int pnum, const uint8_t idx[3], uint16_t* out);
// The same, 0 when the read fails.
uint16_t Rlm_raw16(int pnum, int i1, int i2 = 0, int i3 = 0);
// The stored bytes of a two-byte element of a board-point-indexed parameter at bpidx; 0 for bpidx
// 0 or a failed read.
uint16_t Rlm_raw16_at_point(uint16_t pnum, uint8_t bpidx);

struct bp_addr;
// The networked device (node 1-120) that a device reference (rf52_addr, rfdm_addr, rfdc_addr,
// rfgn_addr, rfgn_pack, ...) holds at the indexes (as many as the parameter has), decoded as a
// point of the type into *out; its bpidx, 0 when the element holds no node with an address.
uint8_t Rlm_node_point(bp_addr* out, uint8_t type, uint16_t pnum, int i1, int i2 = 0, int i3 = 0);

// Generic nodes are point indexes 1-120 of point type 16.
inline constexpr int RLM_GN_NODES = 120;
// Rlm_node_point for the generic devices (point type 16).
uint8_t Rlm_generic_point(bp_addr* out, uint16_t pnum, int i1, int i2 = 0, int i3 = 0);
// The case number (1-4) of a request's case selector byte: 0x1A, 0x1B, 0x1C give 2, 3, 4, other 1.
int Rlm_case_of_selector(int selector);
