// The socket layer's start-up call and the host's name resolution. The controller start-up asks
// the Windows socket library for a version before any network use; on this host the sockets
// need no start-up, so the call only records the version asked for and succeeds. Tests can make
// it fail to exercise the caller's error path.
#pragma once

#include <cstdint>

namespace platform {

// Records the requested version (major in the low byte, minor in the high byte, as the
// Windows call takes it). Returns 0, or the failure code set with Set_socket_startup_failure.
int WSAStartup(uint16_t version_requested);

// Calls of WSAStartup since the last reset, and the version the last one asked for (0: none).
int Socket_startup_calls();
uint16_t Socket_startup_version();

// Test hook: a non-zero code makes the following calls fail with it; 0 restores success.
// Resetting also clears the record of calls.
void Set_socket_startup_failure(int code);
void Reset_socket_startup();

// Whether the host's resolver knows a host name (the hosts file, DNS): true when it gives at
// least one address. An empty name, one longer than a host name may be (253 characters) or one
// with a character no host name has is refused without asking. It asks the resolver and waits
// for its answer, as gethostbyname does.
bool Host_name_known(const char* name);

}  // namespace platform
