// The dynamic data exchange library of the desktop link, on this host: conversations between
// programs of one user over the link sockets (platform/link_socket.h), served from the one loop.
//
// It keeps the shape the link logic expects of the library: an instance initialised with a
// callback, a service name registered, client conversations opened by service and topic, pokes
// in a clipboard format with a time-out (synchronous) or TIMEOUT_ASYNC, disconnects, the last
// error of the instance. Callbacks (connect requests, pokes, disconnects) run from the loop, so
// they also arrive inside nested pumps (task delays, modal dialogs). A synchronous poke waits
// only for its own acknowledgement and dispatches nothing meanwhile.
//
// Where the services live: a registered service listens on the socket file
// "<service>.<process id>" of the link folder; a client conversation goes to the socket file
// named for the service, else to the one named for the service without its last digit (the
// digit picks one of the channels of the same program, as the hub's "QRA 47" + n).
#pragma once

#include <cstdint>
#include <string>

#include "platform/link_socket.h"

using HCONV = uintptr_t;  // 0: no conversation

// The data of a poke as the callback sees it.
struct Dde_data {
    const uint8_t* bytes;
    uint32_t size;
};
using HDDEDATA = const Dde_data*;

// The callback: transaction type, clipboard format, conversation, string 1 (the topic), string 2
// (the service of a connect request, the item of a poke), data, two data words.
using PFNCALLBACK = uintptr_t (*)(unsigned type, unsigned fmt, HCONV conv, const char* hsz1, const char* hsz2,
                                  HDDEDATA data, uintptr_t data1, uintptr_t data2);

inline constexpr unsigned XTYP_CONNECT = 0x1062;
inline constexpr unsigned XTYP_POKE = 0x4090;
inline constexpr unsigned XTYP_DISCONNECT = 0x80C2;
inline constexpr unsigned CF_TEXT = 1;
inline constexpr uintptr_t DDE_FACK = 0x8000;
inline constexpr uint32_t APPCLASS_STANDARD = 0;
inline constexpr uint32_t TIMEOUT_ASYNC = 0xFFFFFFFF;

enum : unsigned {
    DMLERR_NO_ERROR = 0,
    DMLERR_ADVACKTIMEOUT = 0x4000,
    DMLERR_BUSY,
    DMLERR_DATAACKTIMEOUT,
    DMLERR_DLL_NOT_INITIALIZED,
    DMLERR_DLL_USAGE,
    DMLERR_EXECACKTIMEOUT,
    DMLERR_INVALIDPARAMETER,
    DMLERR_LOW_MEMORY,
    DMLERR_MEMORY_ERROR,
    DMLERR_NOTPROCESSED,
    DMLERR_NO_CONV_ESTABLISHED,
    DMLERR_POKEACKTIMEOUT,
    DMLERR_POSTMSG_FAILED,
    DMLERR_REENTRANCY,
    DMLERR_SERVER_DIED,
    DMLERR_SYS_ERROR,
    DMLERR_UNADVACKTIMEOUT,
    DMLERR_UNFOUND_QUEUE_ID,  // 0x4011
};

// Opens the library for the caller: *inst receives the instance id (set *inst to 0 first).
// DMLERR_NO_ERROR, or DMLERR_SYS_ERROR when the link folder cannot be used (the reason is
// traced through PcPrintf).
unsigned DdeInitialize(uint32_t* inst, PFNCALLBACK callback, uint32_t flags, uint32_t reserved);
// Closes every conversation and the registered service of the instance.
bool DdeUninitialize(uint32_t inst);
// Registers a service: others may now connect to it. False when it cannot listen.
bool DdeNameService(uint32_t inst, const char* service);
// Opens a client conversation; 0 when no server accepted it.
HCONV DdeConnect(uint32_t inst, const char* service, const char* topic);
// Pokes size bytes as item in format fmt (type XTYP_POKE). timeout in ms, or TIMEOUT_ASYNC.
// Synchronous: nonzero when the server acknowledged; *result receives its answer. Asynchronous:
// nonzero when the poke was sent. 0 on failure (DdeGetLastError tells why).
uintptr_t DdeClientTransaction(const uint8_t* data, uint32_t size, HCONV conv, const char* item, unsigned fmt,
                               unsigned type, uint32_t timeout, uint32_t* result);
bool DdeDisconnect(HCONV conv);
// The last error of the instance, cleared by reading it.
unsigned DdeGetLastError(uint32_t inst);

// What the instance tells the programs it connects to about itself (mode, unit, the unit it
// talks to, path, instance digit); the socket name is filled in by the library.
void Dde_set_identity(uint32_t inst, const platform::Link_connect_info& identity);
// The file name of the instance's listening socket ("" before DdeNameService).
std::string Dde_socket_name(uint32_t inst);
