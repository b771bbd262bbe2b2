/*
 * Reads the process's own pagemap, at most 512 entries at a time, to mark the pages of a span that
 * have no memory behind them yet; a failed open or a short read gives up the whole answer, with
 * all marks cleared and 0 returned.
 */
#include "platform/untouched_pages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace platform {

size_t Page_size()
{
    static const size_t size = size_t(sysconf(_SC_PAGESIZE));
    return size;
}

size_t Untouched_pages(const void* start, size_t len, uint8_t* untouched, size_t pages)
{
    if (!untouched || pages == 0) return 0;
    // Cleared before the other checks, so the early returns below leave no page marked.
    std::memset(untouched, 0, pages);
    if (!start || len == 0) return 0;
    const size_t page = Page_size();
    const uintptr_t first = uintptr_t(start) / page;
    // Taken from the last byte: 5 bytes into page 2 with a length of two pages ends in page 4, so
    // count is 3.
    const uintptr_t last = (uintptr_t(start) + len - 1) / page;
    const size_t count = size_t(last - first + 1);
    if (count > pages) return 0;
    const int fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    // One 64-bit entry per page: bit 63 resident, bit 62 swapped out.
    constexpr uint64_t RESIDENT = uint64_t(1) << 63;
    constexpr uint64_t SWAPPED = uint64_t(1) << 62;
    constexpr size_t CHUNK = 512;
    uint64_t entries[CHUNK];
    size_t done = 0;
    while (done < count) {
        const size_t want = count - done < CHUNK ? count - done : CHUNK;
        const off_t at = off_t((first + done) * sizeof(uint64_t));
        const ssize_t got = pread(fd, entries, want * sizeof(uint64_t), at);
        if (got != ssize_t(want * sizeof(uint64_t))) {
            close(fd);
            std::memset(untouched, 0, pages);
            return 0;
        }
        for (size_t i = 0; i < want; ++i)
            untouched[done + i] = (entries[i] & (RESIDENT | SWAPPED)) == 0 ? 1 : 0;
        done += want;
    }
    close(fd);
    return count;
}

}  // namespace platform
