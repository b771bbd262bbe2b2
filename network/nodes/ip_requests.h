// Requests to the IP service tasks: the list of object types an Ethernet QMC controller is to
// upload (message 890, sub-code 7) and the host name the SNMP/mail task (SMGH, 231) of the
// controller unit is to resolve (sub-code 9). In this edition SMGH releases what it receives.
#pragma once

#include <cstdint>

inline constexpr int SNMP_OBJECT_TYPES = 16;

// Fills the 16 object-type codes and sets *count to 16.
void Snmp_object_types(uint32_t out[SNMP_OBJECT_TYPES], int* count);
// Sends the list to destination (a node address of the controller unit); 0 sent, -1 no buffer
// or a count outside 0-16.
int Send_object_list(const uint32_t* codes, int count, uint16_t source_task, uint16_t destination);
// The host's name resolution: true when the name resolves. This firmware may not reach the
// host's resolver itself; the shell installs one (none installed: no name resolves here, so
// every name goes to SMGH).
extern bool (*Host_name_resolves)(const char* name);

inline constexpr uint16_t SMGH_TASK_ID = 231;
inline constexpr int HOST_NAME_BUF = 50;

// Asks SMGH to resolve name (kind 1 carries it) for `address`; 0 sent, or why nothing is sent:
// the name resolves here (another host has it), it does not fit with its domain, or no message
// buffer is free.
inline constexpr int HOST_IN_USE = -1, HOST_TOO_LONG = -2, HOST_NOT_SENT = -3;
int Resolve_snmp_host(int unused, const char* name, uint8_t kind, uint16_t source_task,
                      uint32_t address);
