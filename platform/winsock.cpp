// The socket layer's start-up call and the host's name resolution; see winsock.h.
#include "platform/winsock.h"

#include <cstring>
#include <netdb.h>
#include <sys/socket.h>

namespace platform {

namespace {

int calls = 0;
uint16_t version = 0;
int failure = 0;

}  // namespace

int WSAStartup(uint16_t version_requested)
{
    // Counted and recorded before the result is known, so a call set to fail still shows up in
    // both getters.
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

bool Host_name_known(const char* name)
{
    constexpr size_t HOST_NAME_MAX_LEN = 253;
    if (!name || !name[0] || std::strlen(name) > HOST_NAME_MAX_LEN) return false;
    // Plain ASCII ranges keep the check independent of the locale; a byte outside them, such as
    // one of a UTF-8 sequence, refuses the name.
    for (const char* c = name; *c; ++c) {
        const bool ok = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                        *c == '-' || *c == '.' || *c == '_';
        if (!ok) return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type stops the resolver from listing each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // A failed lookup returns no list, so only the success path frees one.
    if (getaddrinfo(name, nullptr, &hints, &found) != 0) return false;
    const bool any = found != nullptr;
    freeaddrinfo(found);
    return any;
}

}  // namespace platform
