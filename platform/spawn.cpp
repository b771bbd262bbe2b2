// Process start with posix_spawnp and an argument vector (never through a shell). Children
// are not waited for; SIGCHLD is left to reap them automatically.
#include "platform/spawn.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace platform {

int Spawn_detached(char* const argv[])
{
    if (!argv || !argv[0] || !argv[0][0]) return ENOENT;
    size_t total = 0;
    for (int i = 0; argv[i]; ++i) total += std::strlen(argv[i]) + 1;
    if (total > 1024) return E2BIG;
    // Children that end are reaped by the system, so no zombie waits for a caller that never
    // asks for its status.
    struct sigaction sa {};
    sa.sa_handler = SIG_IGN;
    sigaction(SIGCHLD, &sa, nullptr);
    pid_t pid;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ);
    if (rc == EACCES) return ENOEXEC;
    return rc;
}

int Fd_read(int fd, void* buffer, size_t size)
{
    for (;;) {
        const ssize_t n = read(fd, buffer, size);
        if (n >= 0) return int(n);
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? -2 : -1;
    }
}

}  // namespace platform
