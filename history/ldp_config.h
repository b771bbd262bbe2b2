// The logged data points (LDPs): their table, the commands that create, delete and reset them
// or configure them for all installed equipment, the on-demand points that configuration code
// offers for logging, and the size of the archive.
//
// Requests go out as global commands written into dbsy_global_command, so that every linked
// unit applies the same change; the parameter's change hook runs them here.
#pragma once

#include <cstdint>

// Global command numbers of the history.
inline constexpr int32_t HIST_CMD_AUTOCONFIG = 1;
inline constexpr int32_t HIST_CMD_RESET = 2;
inline constexpr int32_t HIST_CMD_CREATE_LDP = 3;
inline constexpr int32_t HIST_CMD_DELETE_LDP = 4;
// Node type of an on-demand parameter element.
inline constexpr uint8_t HIST_NODE_ODP = 0xFF;
inline constexpr int ODP_MAX = 300;
// Register_odp operations.
inline constexpr uint16_t ODP_REGISTER = 0xFFFF;
inline constexpr uint16_t ODP_UNREGISTER = 65500;

uint8_t Hist_create_ldp(uint16_t pnum, uint8_t node_type, uint8_t rate, uint8_t i1, uint8_t i2, uint8_t i3,
                        uint32_t stamp, uint16_t ldp);
void Hist_delete_ldp(uint16_t ldp);
uint8_t Hist_reset(bool full);
uint8_t Hist_autoconfig(uint8_t rate, uint32_t stamp);
uint8_t Set_archive_size();
uint8_t Update_archive_size();

// Runs a history command of a global command record (32 bytes); true when the record held one.
// The result byte of commands 1 and 2 goes into *result.
bool Hist_global_command(const uint8_t* record, uint8_t* result);

// The command hook hands the result byte of commands 1 and 2 to the requester here.
void Hist_set_command_result(uint8_t result);

// The requests: write the global command; the status of the write, or for the reset and the
// automatic configuration 0 when the write failed, else the command's result.
int Request_create_ldp(uint16_t pnum, uint8_t node_type, uint8_t rate, uint8_t i1, uint8_t i2, uint8_t i3,
                       uint32_t stamp);
int Request_delete_ldp(uint16_t ldp);
uint8_t Request_hist_reset(bool full);
uint8_t Request_hist_autoconfig(uint8_t rate, uint32_t stamp);

// Registers (ODP_REGISTER) or unregisters (ODP_UNREGISTER) the elements the index arguments
// select: 0, 2 (PNUM not defined), 3 (bad indexes), 6 (other operation) or 9 (list full).
int Register_odp(uint16_t op, uint16_t pnum, ...);
int Odp_insert(uint16_t pnum, const int32_t index[3], int position);
void Odp_remove(int position);
