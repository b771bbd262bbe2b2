// Which pages of the process's zero-initialised static storage have never been touched. Such a
// page still holds zeros; writing a zero to it, or reading it to compare, would only make the
// system give the process a page of its own. Large static areas that are mostly zero can skip
// those pages while they are filled.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The size of a memory page.
size_t Page_size();

// Marks in untouched[i] (1 or 0) whether the i-th page from the one holding `start` has never
// been touched (neither resident nor swapped out), for the pages covering len bytes; `pages`
// is the room of untouched. Only for memory the process's zero-initialised static storage
// holds: an untouched page there reads as zeros. Returns the number of pages marked, or 0 when
// the host cannot tell (untouched is then all 0).
size_t Untouched_pages(const void* start, size_t len, uint8_t* untouched, size_t pages);

}  // namespace platform
