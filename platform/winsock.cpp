// The socket layer's start-up call; see winsock.h.
#include "platform/winsock.h"

namespace platform {

namespace {

int calls = 0;
uint16_t version = 0;
int failure = 0;

}  // namespace

int WSAStartup(uint16_t version_requested)
{
    ++calls;
    version = version_requested;
    return failure;
}

int Socket_startup_calls() { return calls; }
uint16_t Socket_startup_version() { return version; }

void Set_socket_startup_failure(int code) { failure = code; }

void Reset_socket_startup()
{
    calls = 0;
    version = 0;
    failure = 0;
}

}  // namespace platform
