// Starting another program without waiting for it, and reading a watched descriptor: the
// stand-ins for the platform's process start and the console's non-blocking input.
#pragma once

#include <cstddef>

namespace platform {

// Starts argv[0] (searched on PATH) with the null-terminated argument list, without a shell
// and without waiting; the child is reaped when it ends. Returns 0, or the error number
// (2 not found, 7 argument list too long, 8 not executable, 12 no memory, else errno).
int Spawn_detached(char* const argv[]);

// Reads what a watched descriptor has ready, at most size bytes: the count, 0 at end of
// input, -2 when nothing is ready after all, -1 on failure.
int Fd_read(int fd, void* buffer, size_t size);

}  // namespace platform
