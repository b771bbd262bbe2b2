// Least form of the history archive pages; see archive_pages.h.
#include "history/least/archive_pages.h"

#include <array>
#include <cstring>
#include <map>

// Keeps copies of archive pages in a map keyed by page number; reads and writes both check the
// page range, which follows max_flash_hist_pages at each call.
int32_t max_flash_hist_pages = 100;

namespace {

std::map<int, std::array<uint8_t, HIST_PAGE_SIZE>> pages;

bool In_archive(int page)
{
    // With 100 pages the range is 2001 to 2100.
    return page >= HIST_ARCHIVE_FIRST && page < HIST_ARCHIVE_FIRST + max_flash_hist_pages;
}

}  // namespace

int Arcpage_get(int page, uint8_t* out)
{
    const auto it = pages.find(page);
    if (!In_archive(page) || !out || it == pages.end()) return -1;
    std::memcpy(out, it->second.data(), HIST_PAGE_SIZE);
    return 0;
}

int Arcpage_put(int page, const uint8_t* data)
{
    if (!In_archive(page) || !data) return -1;
    // The first write creates the map entry, later ones overwrite it.
    std::memcpy(pages[page].data(), data, HIST_PAGE_SIZE);
    return 0;
}

void Arcpage_clear() { pages.clear(); }
