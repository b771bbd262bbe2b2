// The heap store: a restart-proof copy of the current pages.
//
// Every backup interval the history task copies the bytes of each current page that changed
// since the last backup into the RAM heap (heap 1, a ring of 16896 bytes); when the RAM heap
// would overflow it is flushed into a free flash heap (2 to 50, in current.hst); from time to
// time the chain of flash heaps is compacted and merged. At start-up the same walk rebuilds the
// current pages. Every change of the committed state goes through the one-record journal
// hist_sram_atomic.
//
// The committed state is also kept beside the history files in "histstate.hst", replaced
// whole after every change that reaches the files, so that the files and the state that
// describes them always come back together after a restart, whether or not the database was
// saved.
#pragma once

#include <cstdint>

struct page_state;

// Journal operations.
enum : uint8_t {
    JOURNAL_CLEAR_LDP = 1,
    JOURNAL_START_PAGE = 2,
    JOURNAL_BACKUP_RECORD = 3,
    JOURNAL_FREE_HEAP = 4,
    JOURNAL_FLUSH = 5,
    JOURNAL_REPLACE_RUN = 6,
};

// One heap's extent (start x 65536 + end), change counter and link to the next older heap.
struct heap_info {
    uint32_t extent;
    uint16_t changes;
    uint16_t link;
};
static_assert(sizeof(heap_info) == 8);

heap_info Heap_info(int heap);
// The count of flash heaps in use, the count at the last check, the highest count.
uint8_t Heap_count(int which);

// Applies the pending journal record and clears it.
void Hist_atomic_replay();
// Writes a journal record (arguments, then the operation byte) and applies it.
void Hist_journal(uint8_t op, const uint8_t* args, int length);
// Commits the start of a page of LDP index 0..599 (journal operation 2).
void Hist_commit_page_start(int ldp, uint16_t previous, const page_state& s);
// Commits the next archive page to write.
void Hist_set_next_archive_page(int page);

// The 5-second backup check.
void Hist_backup();
// The backup at once, whatever the interval says, and the committed state file written: the
// orderly end of the program keeps every sample taken. Nothing when file access is disabled.
void Hist_backup_now();
// Moves the RAM heap into the lowest free flash heap; true when the RAM heap is empty or was
// moved, false when no flash heap is free.
bool Hist_flush_ram_heap(int cut);
// Checks (and with rebuild also rebuilds the current pages from) the chain of heaps: 0, or -1
// broken chain, -2 flash heap not starting at 0, -3 record inconsistent with the committed
// state, -4 to -6 merge errors.
int Hist_check_heaps(bool rebuild);
// Merges two work buffers (newer p, older s) into the third; its index, or -4 to -6.
int Hist_merge_heaps(int p, int s, const int* starts, const int* ends);
// Writes a work buffer to a free flash heap and replaces the run first..last with it; 1, or 0
// when no flash heap is free (a length of 0 returns 1 at once).
int Hist_write_merged_heap(int buffer, int first, int last, int length);
// Runs a check when more than 4 flash heaps were added since the last one.
void Hist_heap_check_due();

// The index the diagnostic heap view shows: record offsets by LDP, then start, end, record
// count, first and last LDP.
struct heap_dump_index {
    uint16_t record[600];
    uint16_t start;
    uint16_t end;
    uint16_t count;
    uint16_t first_ldp;
    uint16_t last_ldp;
};
void Hist_heap_dump(heap_dump_index* index, int heap, const uint8_t* bytes, char* message, int message_size);

// The committed state file: written when anything changed since it was last written; loaded at
// start-up (true when a whole, valid file was taken).
void Hist_save_state();
bool Hist_load_state();
// Something committed changed: the state file is written at the next Hist_save_state.
void Hist_mark_state_changed();
// The start of a new run: no backup yet.
void Hist_heap_store_reset();
