// The link tasks of the desktop edition and the address helpers of the network screens.
//
// R232, ETHR and (in gateway mode, or on a controller for a gateway connected on the modem) MODM
// convert an outgoing message's payload to link order and hand it to the shell's link
// (SendViaDDE); the shell hands an incoming link record to Link_receive, which checks it,
// rebuilds the message, converts its payload to this unit's order and routes it. MODM simulates
// the modem on a controller for everything else; R485 re-addresses messages
// for unit 200 to this unit; the other link-side tasks have empty entries that release what
// they get. MODM notes a call (connected at once), a hang-up and a change of the modem settings
// in the modem log, R232 the start of printer output in the serial log (comm_logs.h).
#pragma once

#include <cstddef>
#include <cstdint>

struct task_msg;

// A link record: the message without its kind word (key, code, source, destination,
// sub-address, sequence, flags, command/return byte, length: 14 bytes), then the payload.
inline constexpr int LINK_RECORD_HEADER = 14;
inline constexpr int LINK_RECORD_MAX = LINK_RECORD_HEADER + 528;

void R232_task(task_msg* msg);
void ETHR_task(task_msg* msg);
void MODM_task(task_msg* msg);
void R485_task(task_msg* msg);
void SMGH_task(task_msg* msg);
void Empty_link_task(task_msg* msg);
// Installs the entries above (and the empty ones) into the task table.
void Link_tasks_install();

// Writes the link record of msg into out (LINK_RECORD_MAX bytes); a payload length above 528
// is cut to 528 and logged. Returns the record's length.
int Link_record_from_message(task_msg* msg, uint8_t* out);

// The receiving side of the shell's link: size bytes of a link record. A record shorter than
// its header or than the length it states, or longer than LINK_RECORD_MAX, or whose payload does
// not fit its code's form, is dropped, counted and logged (the first ten). Returns 0 when the
// message was routed, -1 when it was dropped.
int Link_receive(const uint8_t* record, size_t size);
// Records dropped by Link_receive.
extern uint32_t link_bad_records;

// -1 unless text holds exactly three '.' and is a valid dotted address; else stores the
// address in network byte order into *out and returns 0.
int Parse_ip_address(const char* text, uint32_t* out);
// The dotted text of a host-order address into buf (16 bytes); 0, -1 when buf is empty.
int Format_ip_address(uint32_t address, char* buf);
bool Using_dns();
// Clears size bytes of out, then writes name "." domain (cut to size - 1 characters).
void Join_host_name(const char* name, const char* domain, char* out, size_t size);
