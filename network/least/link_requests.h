// The link requests whose own services are not built yet, in their least working form: the
// database upload to a gateway, the parameter lists and the parameter file, database clear,
// reset, backup and staged load, remote file operations and the remote data interface.
//
// In this form the upload sends only its first block (the controller's release levels, the
// gateway's slot and the clock) and ends when the gateway acknowledges it, so a gateway is
// connected and changes are forwarded both ways, but it keeps its own database. Every other
// request is answered with an error text (or status 5) and logged; nothing is cleared, reset,
// stored or loaded. The services that replace this file keep these calls.
#pragma once

#include <cstdint>

struct task_msg;

// Controller: builds the first database block (822, block 1) into msg for the gateway `unit`
// on `port` that occupies `slot`.
void Build_first_block(task_msg* msg, int unit, int port, int slot);
// Controller: 823 from the slot of the active upload. True: release the buffer.
bool Upload_block_request(task_msg* msg);
// Gateway: 822. True: release the buffer.
bool Load_database_block(task_msg* msg);
// Gateway: 259 / 260 (the controller was reset or cleared). True: release the buffer.
bool Reupload_after_restart(task_msg* msg);

// Controller: 831, 833; gateway: 831 (leaving), 832. True: release the buffer.
bool List_request(task_msg* msg);
bool List_block_ack(task_msg* msg);
bool Gateway_list_reset(task_msg* msg);
bool Gateway_list_block(task_msg* msg);
// 902 and 903 on either unit: answered in place.
void Save_params_file(task_msg* msg);
void Load_params_file(task_msg* msg);

// Controller: 825, 830, 834, 836, 838, answered in place (+13 the status). Gateway: 835, 837,
// 839 (the staging replies; true: release).
void Database_command(task_msg* msg);
bool Staging_reply(task_msg* msg);

// 862 / 863 steps of a remote file operation on either side, answered in place; true: the
// link task answers as the command asked, false: the buffer was kept.
bool File_operation_step(task_msg* msg);
// Ends the running remote file operation with a status (the watchdog).
void End_file_operation(int status);

// The remote data interface: answers the request in payload (len bytes) in place and returns
// the answer's length.
int Rlm_request(uint16_t requester, uint8_t* payload, int len);

