// The committed history state before the crash-safe heap store exists.
//
// In this form a page start and the next archive page are written straight into their
// committed parameters (hist_sram_info, hist_sram_previous_page, hist_sram_next_pgnum) without
// the one-record journal, the backup of the current pages into heaps does nothing, and no heap
// check is ever due.
#pragma once

#include <cstdint>

struct page_state;

// Commits the start of a page of LDP index 0..599 with its previous page and state.
void Hist_commit_page_start(int ldp, uint16_t previous, const page_state& s);
// Commits the next archive page to write.
void Hist_set_next_archive_page(int page);
// Merges the changed bytes of the current pages into the heaps when the backup interval is out.
void Hist_backup();
// Starts a heap check when the flash heaps pile up.
void Hist_heap_check_due();
