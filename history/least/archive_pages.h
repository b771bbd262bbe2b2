// The archive pages of the history store, in their least working form until the history
// subsystem keeps them in its archive files: the pages live in memory for the run, every page
// reads as missing until it is written, and the archive holds max_flash_hist_pages pages,
// numbered 2001 on.
#pragma once

#include <cstdint>

constexpr int HIST_PAGE_SIZE = 528;
constexpr int HIST_ARCHIVE_FIRST = 2001;

// Pages of the archive (numbered HIST_ARCHIVE_FIRST on).
extern int32_t max_flash_hist_pages;

// Reads archive page `page` into out (HIST_PAGE_SIZE bytes): 0, or -1 for a page outside the
// archive or never written.
int Arcpage_get(int page, uint8_t* out);
// Writes archive page `page`: 0, or -1 for a page outside the archive.
int Arcpage_put(int page, const uint8_t* data);
// Forgets every archive page (tests and a cleared database).
void Arcpage_clear();
