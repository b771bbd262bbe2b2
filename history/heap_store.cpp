// The heap store of the current pages, its journal and the committed state file.
#include "history/heap_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "flash/file_layer.h"
#include "history/hist_sampler.h"
#include "history/hist_store.h"
#include "history/state_crc.h"
#include "text/output_log.h"

namespace {

// Positions in the RAM heap and in the work buffers wrap at this size. Code may let a position run
// past it while walking, so each access to the bytes has to reduce it modulo RING.
constexpr int RING = HIST_RAM_HEAP_SIZE;
constexpr int MERGE_LIMIT = 16380;
constexpr int HEADER = 6;
// Larger than any LDP index, so in the merges an exhausted side loses each "which LDP is lower"
// comparison and the other side is drained.
constexpr int NONE = 0x7FFFFFFF;
constexpr const char* STATE_FILE = "histstate.hst";
constexpr char STATE_MAGIC[8] = {'W', '3', '8', 'H', 'S', 'T', 'A', '1'};

// Working state that is not part of the state file. During a check, expected[] holds for each LDP
// the page index from which newer heaps already supply the bytes. start and end are the extents of
// the three work buffers, and state_changed says that the state file is behind the parameters.
struct heap_store_state {
    int32_t last_backup = 0;
    uint16_t expected[HIST_MAX_LDPS] = {};
    int start[3] = {}, end[3] = {};
    bool state_changed = false;
};
heap_store_state hs;

uint8_t* Atomic() { return Param_values(hist_sram_atomic); }
uint8_t* Ram_heap() { return Param_values(hist_sram_heap); }
uint8_t* Work(int b) { return Param_values(hist_dram_heap) + size_t(b) * RING; }
uint8_t* Counts() { return Param_values(hist_sram_heap_count); }
uint8_t* Sram_info(int ldp) { return Param_values(hist_sram_info) + size_t(ldp) * 16; }
uint8_t* Dram_info(int ldp) { return Param_values(hist_dram_info) + size_t(ldp) * 16; }

void Set_info(int heap, const heap_info& h) { std::memcpy(Param_values(hist_sram_heap_info) + size_t(heap - 1) * 8, &h, 8); }
int Start_of(const heap_info& h) { return int(h.extent >> 16); }
int End_of(const heap_info& h) { return int(h.extent & 0xFFFF); }
// Equal positions mean empty, so a completely full ring cannot be expressed. With the end below
// the start the content wraps: it runs to the end of the ring and goes on from 0.
int Used(int start, int end) { return end >= start ? end - start : end + RING - start; }
// Accepts positions that have run past the ring and packs start into the high half, end into the
// low half. A flash heap starts at 0, so its extent is simply its length, and extent 0 marks it as
// free.
uint32_t Extent(int start, int end) { return uint32_t(start % RING) << 16 | uint32_t(end % RING); }

page_state Committed(int ldp)
{
    page_state s;
    std::memcpy(&s, Sram_info(ldp), sizeof s);
    return s;
}
bool Exists(int ldp) { return Db_getval(hist_ldp_create_time, ldp + 1) != 0; }

// A record header in a ring buffer, gathered byte by byte across the wrap.
struct record_header {
    int ldp, idx, count;
};
// The header is not checked here. The ldp it returns is 1-based, and a caller must test it against
// 1 to HIST_MAX_LDPS before using it as an index or trusting the count.
record_header Read_header(const uint8_t* ring, int pos)
{
    uint8_t b[HEADER];
    for (int i = 0; i < HEADER; ++i) b[i] = ring[(pos + i) % RING];
    return {get_u16le(b), get_u16le(b + 2), get_u16le(b + 4)};
}
void Put_ring(uint8_t* ring, int pos, const uint8_t* bytes, int n)
{
    for (int i = 0; i < n; ++i) ring[(pos + i) % RING] = bytes[i];
}
void Put_header(uint8_t* ring, int pos, int ldp, int idx, int count)
{
    uint8_t b[HEADER];
    put_u16le(b, uint16_t(ldp));
    put_u16le(b + 2, uint16_t(idx));
    put_u16le(b + 4, uint16_t(count));
    Put_ring(ring, pos, b, HEADER);
}

// Returns 0 when no flash heap is free. A flush or a merge then has to give up without changing
// anything.
int Lowest_free_flash_heap()
{
    for (int h = HIST_FIRST_FLASH_HEAP; h <= HIST_LAST_FLASH_HEAP; ++h)
        if (Heap_info(h).extent == 0) return h;
    return 0;
}

int Recount_flash_heaps(int except)
{
    int n = 0;
    for (int h = HIST_FIRST_FLASH_HEAP; h <= HIST_LAST_FLASH_HEAP; ++h)
        if (h != except && Heap_info(h).extent != 0) ++n;
    return n;
}

void Journal_heap_info(uint8_t* at, const heap_info& h) { std::memcpy(at, &h, 8); }

// Journal operation 3 for LDP index ldp with heap 1's new extent.
void Commit_backup_record(int ldp, int read, int write)
{
    heap_info h1 = Heap_info(1);
    h1.extent = Extent(read, write);
    h1.changes = uint16_t(h1.changes + 1);
    uint8_t args[10];
    put_u16le(args, uint16_t(ldp + 1));
    Journal_heap_info(args + 2, h1);
    Hist_journal(JOURNAL_BACKUP_RECORD, args, sizeof args);
}

// The committed parameters, in the order the state file holds them.
struct state_block {
    uint16_t pnum;
    int size;
};
constexpr state_block state_blocks[] = {
    {hist_sram_atomic, 32},        {hist_sram_info, HIST_MAX_LDPS * 16}, {hist_sram_previous_page, HIST_MAX_LDPS * 2},
    {hist_sram_heap, RING},        {hist_sram_heap_info, 50 * 8},        {hist_sram_heap_count, 3},
    {hist_sram_next_pgnum, 2},
};
// Eight bytes of magic, the blocks, then a four-byte CRC. A block of another size changes the
// total, and Hist_load_state then refuses older files by their length; swapping two blocks keeps
// the total and would go unnoticed there.
constexpr int State_size()
{
    int n = int(sizeof STATE_MAGIC) + 4;
    for (const state_block& b : state_blocks) n += b.size;
    return n;
}

}  // namespace

// ---- Committed state ---------------------------------------------------------------------

heap_info Heap_info(int heap)
{
    heap_info h{};
    if (heap >= 1 && heap <= HIST_LAST_FLASH_HEAP) std::memcpy(&h, Param_values(hist_sram_heap_info) + size_t(heap - 1) * 8, 8);
    return h;
}

uint8_t Heap_count(int which) { return which >= 0 && which < 3 ? Counts()[which] : 0; }

// Carries out the operation held in the journal area. Hist_journal calls it right after filling
// the area, and calling it again finishes an operation that was interrupted. An argument out of
// range skips the work, but the operation is still cleared at the end.
void Hist_atomic_replay()
{
    uint8_t* a = Atomic();
    const uint8_t op = a[0];
    const uint8_t* args = a + 1;
    const auto valid_heap = [](int h) { return h >= HIST_FIRST_FLASH_HEAP && h <= HIST_LAST_FLASH_HEAP; };
    switch (op) {
    case JOURNAL_CLEAR_LDP:
    case JOURNAL_START_PAGE:
    case JOURNAL_BACKUP_RECORD: {
        const int ldp = get_u16le(args);
        if (ldp < 1 || ldp > HIST_MAX_LDPS) break;
        uint8_t* previous = Param_values(hist_sram_previous_page) + size_t(ldp - 1) * 2;
        if (op == JOURNAL_CLEAR_LDP) {
            std::memset(Sram_info(ldp - 1), 0, 16);
            put_u16ne(previous, 0);
        } else if (op == JOURNAL_START_PAGE) {
            put_u16ne(previous, get_u16le(args + 2));
            std::memcpy(Sram_info(ldp - 1), args + 4, 16);
        } else {
            std::memcpy(Sram_info(ldp - 1), Dram_info(ldp - 1), 16);
            std::memcpy(Param_values(hist_sram_heap_info), args + 2, 8);
        }
        break;
    }
    case JOURNAL_FREE_HEAP: {
        const int heap = args[0];
        if (!valid_heap(heap)) break;
        heap_info freed = Heap_info(heap);
        // Every heap that pointed at the freed one takes over its link before the entry is
        // cleared. If the operation is interrupted in between, the link can still be read when it
        // starts over.
        for (int h = 1; h <= HIST_LAST_FLASH_HEAP; ++h) {
            heap_info other = Heap_info(h);
            if (h != heap && other.link == heap) {
                other.link = freed.link;
                Set_info(h, other);
            }
        }
        freed = {0, uint16_t(freed.changes + 1), 0};
        Set_info(heap, freed);
        Counts()[0] = uint8_t(Recount_flash_heaps(heap));
        break;
    }
    case JOURNAL_FLUSH: {
        const int heap = args[0];
        if (!valid_heap(heap)) break;
        heap_info h;
        std::memcpy(&h, args + 1, 8);
        Set_info(heap, h);
        // The flushed heap becomes the newest flash heap: heap 1 is emptied and links to it, while
        // the entry from the arguments carries heap 1's former link. The chain thus keeps running
        // from the newest bytes to the oldest.
        heap_info h1 = Heap_info(1);
        Set_info(1, {0, uint16_t(h1.changes + 1), uint16_t(heap)});
        std::memset(Ram_heap(), 0, RING);
        Counts()[0] = uint8_t(Counts()[0] + 1);
        // Count 2 is the highest value that count 0 has reached through flushes.
        Counts()[2] = std::max(Counts()[2], Counts()[0]);
        break;
    }
    case JOURNAL_REPLACE_RUN: {
        const int a_heap = args[0], b_heap = args[1];
        if (!valid_heap(a_heap) || !valid_heap(b_heap)) break;
        heap_info h;
        std::memcpy(&h, args + 2, 8);
        int walked[50];
        int n = 0;
        // Collects the run to be replaced, from its first heap up to the one that the new heap
        // links to. The limit of 50 steps ends the walk even if the links form a loop.
        for (int at = b_heap; n < 50 && at != 1 && at != h.link && valid_heap(at); at = Heap_info(at).link)
            walked[n++] = at;
        // Freed from the far end back to the first. If this is interrupted, the heaps nearer the
        // start still have their links, so a second walk from b_heap reaches all that is left;
        // freeing the first one first would cut off the rest.
        for (int i = n - 1; i >= 0; --i) {
            const heap_info w = Heap_info(walked[i]);
            Set_info(walked[i], {0, uint16_t(w.changes + 1), 0});
        }
        Set_info(a_heap, h);
        for (int x = 1; x <= HIST_LAST_FLASH_HEAP; ++x) {
            heap_info other = Heap_info(x);
            if (x != a_heap && other.link == b_heap) {
                other.link = uint16_t(a_heap);
                Set_info(x, other);
            }
        }
        Counts()[0] = uint8_t(Recount_flash_heaps(0));
        break;
    }
    default: break;
    }
    // Cleared only after the work is done, because a non-zero operation byte is what marks the
    // journal as pending.
    a[0] = 0;
    hs.state_changed = true;
    // What the files now hold is described at once, before anything reuses a freed heap.
    if (op == JOURNAL_FREE_HEAP || op == JOURNAL_FLUSH || op == JOURNAL_REPLACE_RUN) Hist_save_state();
}

// The arguments go in before the operation byte, so an interruption while they are copied does not
// leave a new operation with half its arguments. Longer arguments are cut to 31 bytes, which with
// the operation byte fill the 32-byte area.
void Hist_journal(uint8_t op, const uint8_t* args, int length)
{
    uint8_t* a = Atomic();
    if (length > 31) length = 31;
    std::memcpy(a + 1, args, size_t(length));
    a[0] = op;
    Hist_atomic_replay();
}

void Hist_commit_page_start(int ldp, uint16_t previous, const page_state& s)
{
    if (ldp < 0 || ldp >= HIST_MAX_LDPS) return;
    uint8_t args[20];
    put_u16le(args, uint16_t(ldp + 1));
    put_u16le(args + 2, previous);
    std::memcpy(args + 4, &s, 16);
    Hist_journal(JOURNAL_START_PAGE, args, sizeof args);
}

void Hist_set_next_archive_page(int page)
{
    // Only marks the state as changed; the page number reaches the file with the next
    // Hist_save_state.
    Db_putval(page, hist_sram_next_pgnum);
    hs.state_changed = true;
}

void Hist_mark_state_changed() { hs.state_changed = true; }

// Forgets the working state only, not the committed parameters. With last_backup at 0, the next
// Hist_backup is due once the clock has reached one interval.
void Hist_heap_store_reset()
{
    hs = heap_store_state{};
}

// ---- Backup ------------------------------------------------------------------------------

bool Hist_flush_ram_heap(int cut)
{
    const heap_info h1 = Heap_info(1);
    const int start = Start_of(h1), end = End_of(h1);
    if (start == end) return true;
    const int heap = Lowest_free_flash_heap();
    if (heap == 0) return false;
    // The merged records (from the cut on) go first, the records not merged yet after them.
    uint8_t* out = Work(0);
    const uint8_t* ram = Ram_heap();
    int n = 0;
    // Keeps the flash heap in ascending LDP order. If the ring held LDPs 2, 5 and 9 and the pass
    // has rewritten 2 and 5, the ring now reads 9, 2, 5 with the cut after 9, and the output
    // becomes 2, 5, 9.
    for (int p = cut; p != end; p = (p + 1) % RING) out[n++] = ram[p];
    for (int p = start; p != cut; p = (p + 1) % RING) out[n++] = ram[p];
    // A heap that did not reach the file is not committed: the RAM heap keeps its records.
    const bool written = n <= HIST_FLASH_HEAP_SIZE && Curhist_put(out, heap, 0, n) == n;
    Close_handle(&fdw_curhist);
    if (!written) return false;
    uint8_t args[9];
    args[0] = uint8_t(heap);
    Journal_heap_info(args + 1, {uint32_t(n), uint16_t(Heap_info(heap).changes + 1), h1.link});
    Hist_journal(JOURNAL_FLUSH, args, sizeof args);
    return true;
}

namespace {

// Walks the existing LDPs and the RAM heap's records side by side, both in ascending order, and
// appends one up-to-date record per LDP behind the old ones while the old ones are released from
// the front. It stops early on a bad record or a failed flush; bytes not yet backed up stay above
// their dirty index for a later pass.
void Backup_pass()
{
    heap_info h1 = Heap_info(1);
    const int start = Start_of(h1), end = End_of(h1);
    int read = start, write = end, cut = end;
    // The old end, unwrapped so that it compares with read. Records appended during this pass lie
    // beyond it and are not read again.
    int limit = end + (end < start ? RING : 0);
    int free = HIST_RAM_HEAP_LIMIT - Used(start, end);
    uint8_t* ram = Ram_heap();
    int k = 0;
    const auto next_ldp = [](int from) {
        for (int i = from; i < HIST_MAX_LDPS; ++i)
            if (Exists(i)) return i;
        return NONE;
    };
    const auto append = [&](int ldp, int idx, int len) {
        Put_header(ram, write, ldp + 1, idx, len);
        Put_ring(ram, write + HEADER, Hist_current_page(ldp + 1) + idx, len);
        write = (write + HEADER + len) % RING;
    };
    // A successful flush has emptied the RAM heap, old unread records included, so the pass goes
    // on with no records to read and appends from position 0.
    const auto after_flush = [&] {
        read = write = cut = limit = 0;
        free = HIST_RAM_HEAP_LIMIT;
    };
    k = next_ldp(0);
    for (;;) {
        const bool have_record = read < limit;
        record_header r{NONE, 0, 0};
        if (have_record) {
            r = Read_header(ram, read);
            if (r.ldp == 0 || r.ldp > HIST_MAX_LDPS) {
                Output_printf("Bad hist backup hldp_i=%d\n", r.ldp - 1);
                return;
            }
            r.ldp -= 1;
        }
        if (k == NONE && !have_record) return;
        // With no LDP left, page 0 only stands in: the branch that is then taken does not use s.
        const page_state s = Hist_page_state(k == NONE ? 0 : k);
        // This LDP has no record in the RAM heap, so only its bytes from the dirty index to the
        // fill are appended.
        if (k < r.ldp) {
            const int len = int(s.fill) - int(Hist_dirty_index(k));
            if (len >= 1) {
                if (len + HEADER > free) {
                    if (!Hist_flush_ram_heap(cut)) return;
                    after_flush();
                }
                free -= HEADER + len;
                // The bytes are in the ring before the extent that covers them is committed, and
                // the dirty index moves last. An interruption before the commit leaves the old
                // extent, which still describes whole records.
                append(k, Hist_dirty_index(k), len);
                Commit_backup_record(k, read, write);
                Hist_set_dirty_index(k, s.fill);
            }
            // Nothing was read from the heap here, so the record at read is compared with the next
            // LDP.
            k = next_ldp(k + 1);
        } else if (r.ldp < k) {
            // The record's LDP no longer exists, so its space is released without a copy.
            read += HEADER + r.count;
            free += HEADER + r.count;
            h1 = Heap_info(1);
            h1.extent = Extent(read, write);
            h1.changes = uint16_t(h1.changes + 1);
            Set_info(1, h1);
            hs.state_changed = true;
        } else {
            uint16_t dirty = Hist_dirty_index(k);
            if (s.fill < dirty) {
                Output_printf("Bad hist backup dirty=%d DP%d; chg=%d\n", dirty, k + 1, s.fill);
                dirty = s.fill;
                Hist_set_dirty_index(k, dirty);
            }
            // Old record and new bytes become one record, taken afresh from the page. With a
            // record at index 40 of 20 bytes, dirty index 60 and fill 75, the new one has index 40
            // and 35 bytes and costs 15 bytes more. After a new page has begun, dirty is low and
            // the stale record is simply replaced.
            int idx = std::min<int>(r.idx, dirty);
            int len = s.fill - idx;
            bool passed = false;
            if (len - r.count > free) {
                if (!Hist_flush_ram_heap(cut)) return;
                after_flush();
                // The flush took the old record along to flash, so only the bytes from the dirty
                // index on are still to be stored. The read position was reset too and must not be
                // advanced past that record.
                idx = dirty;
                len = s.fill - dirty;
                free = HIST_RAM_HEAP_LIMIT - HEADER - len;
                passed = true;
            } else {
                free -= len - r.count;
            }
            if (!passed) read += HEADER + r.count;
            if (len != 0) append(k, idx, len);
            Commit_backup_record(k, read, write);
            Hist_set_dirty_index(k, s.fill);
            k = next_ldp(k + 1);
        }
    }
}

}  // namespace

void Hist_backup()
{
    const int32_t now = Db_getval(syst_current_on_sec);
    int interval = Db_getval(hist_backup_interval);
    // An interval below one minute would make a backup due on every call.
    if (interval < 1) interval = 1;
    if (now < hs.last_backup + interval * 60) return;
    Hist_backup_now();
}

void Hist_backup_now()
{
    if (!ok_to_access_flash) return;
    Backup_pass();
    hs.last_backup = Db_getval(syst_current_on_sec);
    Hist_save_state();
}

// ---- Check and merge ---------------------------------------------------------------------

int Hist_merge_heaps(int p, int s, const int* starts, const int* ends)
{
    if (p == s || p < 0 || p > 2 || s < 0 || s > 2) {
        Output_printf("Bad merge heap pbuf_i=%d, sbuf_i=%d\n", p, s);
        return -4;
    }
    const int o = 3 - p - s;
    uint8_t* out = Work(o);
    const uint8_t* in[2] = {Work(p), Work(s)};
    int pos[2] = {starts[p], starts[s]};
    const int limit[2] = {starts[p] + Used(starts[p], ends[p]), starts[s] + Used(starts[s], ends[s])};
    record_header h[2] = {};
    bool loaded[2] = {false, false};
    int n = 0;
    const auto room = [&](int bytes) { return n + bytes <= RING; };
    for (;;) {
        for (int i = 0; i < 2; ++i) {
            if (loaded[i] || pos[i] >= limit[i]) continue;
            h[i] = Read_header(in[i], pos[i]);
            if (h[i].ldp < 1 || h[i].ldp > HIST_MAX_LDPS) {
                Output_printf("Bad merge heap ldp_i[%d]=%d\n", i, h[i].ldp - 1);
                return -5;
            }
            loaded[i] = true;
        }
        if (!loaded[0] && !loaded[1]) break;
        const int l0 = loaded[0] ? h[0].ldp : NONE, l1 = loaded[1] ? h[1].ldp : NONE;
        if (l0 != l1) {
            const int i = l0 < l1 ? 0 : 1;
            if (!room(HEADER + h[i].count)) {
                Output_printf("Bad merge heap append 1 to mbuf_i=%d\n", o);
                return -6;
            }
            for (int b = 0; b < HEADER + h[i].count; ++b) out[n++] = in[i][(pos[i] + b) % RING];
            pos[i] += HEADER + h[i].count;
            loaded[i] = false;
            continue;
        }
        // One LDP in both: the newer bytes win where the two overlap.
        const int lo = std::min(h[0].idx, h[1].idx);
        // The merged record spans both. A newer one at index 60 with 40 bytes and an older one at
        // 50 with 10 give index 50 and 50 bytes: 50 to 59 from the older, 60 to 99 from the newer.
        // A gap between the two would be filled with zeros.
        const int hi = std::max(h[0].idx + h[0].count, h[1].idx + h[1].count);
        if (!room(HEADER)) {
            Output_printf("Bad merge heap append 2 to mbuf_i=%d\n", o);
            return -6;
        }
        if (!room(HEADER + hi - lo)) {
            Output_printf("Bad mearge heap append 3 to m_buf_i=%d\n", o);
            return -6;
        }
        uint8_t head[HEADER];
        put_u16le(head, uint16_t(l0));
        put_u16le(head + 2, uint16_t(lo));
        put_u16le(head + 4, uint16_t(hi - lo));
        std::memcpy(out + n, head, HEADER);
        n += HEADER;
        for (int at = lo; at < hi; ++at) {
            const bool newer = at >= h[0].idx && at < h[0].idx + h[0].count;
            const int i = newer ? 0 : 1;
            const bool inside = at >= h[i].idx && at < h[i].idx + h[i].count;
            out[n++] = inside ? in[i][(pos[i] + HEADER + at - h[i].idx) % RING] : 0;
        }
        pos[0] += HEADER + h[0].count;
        pos[1] += HEADER + h[1].count;
        loaded[0] = loaded[1] = false;
    }
    hs.start[o] = 0;
    hs.end[o] = n;
    return o;
}

// Writes the merged run into a free heap first and only then lets the journal swap it for the
// heaps first to last. One free heap is therefore needed while the old ones still exist. Returns 0
// when the run stays as it was.
int Hist_write_merged_heap(int buffer, int first, int last, int length)
{
    if (length == 0) return 1;
    const int heap = Lowest_free_flash_heap();
    if (heap == 0 || buffer < 0 || buffer > 2 || length > HIST_FLASH_HEAP_SIZE) return 0;
    const bool written = Curhist_put(Work(buffer), heap, 0, length) == length;
    Close_handle(&fdw_curhist);
    // A merged heap that did not reach the file leaves the run as it was.
    if (!written) return 0;
    uint8_t args[10];
    args[0] = uint8_t(heap);
    args[1] = uint8_t(first);
    Journal_heap_info(args + 2, {uint32_t(length), uint16_t(Heap_info(heap).changes + 1), Heap_info(last).link});
    Hist_journal(JOURNAL_REPLACE_RUN, args, sizeof args);
    return 1;
}

namespace {

// Prepares the current pages for a rebuild: data cleared, header rewritten from the committed
// state. Compact then copies the bytes in from the heaps. The dirty index is set to the fill
// because the heaps already hold those bytes.
void Rebuild_page_headers()
{
    for (int ldp = 0; ldp < HIST_MAX_LDPS; ++ldp) {
        if (!Exists(ldp)) continue;
        const page_state s = Committed(ldp);
        const uint16_t previous = Hist_previous_page(ldp);
        if (s.fill == 0) {
            Hist_start_page(ldp, s.last_value, s.repeat_count, s.start_time, previous);
            continue;
        }
        uint8_t* page = Hist_current_page(ldp + 1);
        std::memset(page, 0, HIST_DATA_SIZE);
        Hdr_set(page + HIST_DATA_SIZE, Db_getval(hist_ldp_create_time, ldp + 1), uint32_t(s.start_time),
                uint32_t(s.last_time), uint16_t(ldp + 1), previous);
        Hist_set_dirty_index(ldp, s.fill);
    }
}

// Compacts one heap in its ring buffer: what remains of each record is appended at the end.
// Returns 0 or -3; start and end become the compacted extent.
int Compact(int heap, uint8_t* ring, int buffer, int* start, int* end, bool rebuild)
{
    int read = *start;
    int limit = *start + Used(*start, *end);
    // Unwrapped like the read position, so that the two compare.
    int write = limit;
    int previous_ldp = 0;
    bool check_order = heap == 1 && rebuild;
    while (read < limit) {
        const record_header r = Read_header(ring, read % RING);
        const int expected = r.ldp >= 1 && r.ldp <= HIST_MAX_LDPS ? hs.expected[r.ldp - 1] : 0;
        // How many of the record's bytes newer heaps do not supply. With expected at 80, a record
        // at index 50 with 40 bytes keeps 30, and expected drops to 50. Zero or less means it is
        // fully covered and dropped; a count below the need would leave a hole in the page and is
        // an error.
        const int need = expected - r.idx;
        if (r.ldp < 1 || r.ldp > HIST_MAX_LDPS || r.count < need || r.idx + std::max(need, 0) > HIST_DATA_SIZE) {
            Output_printf("Bad data, heap %d: DP%d f%d i%d l%d b%d\n", heap, r.ldp, expected, r.idx, r.count, buffer);
            return -3;
        }
        if (check_order && r.ldp <= previous_ldp) {
            // Out of order: what was appended so far is read again, and dropped as covered.
            limit = write;
            check_order = false;
        }
        previous_ldp = r.ldp;
        if (need > 0) {
            uint8_t head[HEADER];
            put_u16le(head, uint16_t(r.ldp));
            put_u16le(head + 2, uint16_t(r.idx));
            put_u16le(head + 4, uint16_t(need));
            // The appended bytes never reach unread ones: the write position trails the read
            // position by the size of the heap, and records only shrink.
            uint8_t bytes[HIST_DATA_SIZE];
            for (int i = 0; i < need; ++i) bytes[i] = ring[(read + HEADER + i) % RING];
            Put_ring(ring, write, head, HEADER);
            Put_ring(ring, write + HEADER, bytes, need);
            write += HEADER + need;
            if (rebuild) std::memcpy(Hist_current_page(r.ldp) + r.idx, bytes, size_t(need));
            hs.expected[r.ldp - 1] = uint16_t(r.idx);
        }
        read += HEADER + r.count;
        // Heap 1 is compacted in place, so its extent follows every record. A flash heap is
        // compacted only in its work buffer; its file copy changes when a merged run replaces it.
        if (heap == 1) {
            heap_info h1 = Heap_info(1);
            h1.extent = Extent(read, write);
            h1.changes = uint16_t(h1.changes + 1);
            Set_info(1, h1);
        }
    }
    *start = read % RING;
    *end = write % RING;
    return 0;
}

}  // namespace

// Follows the chain from the RAM heap to the oldest flash heap, frees flash heaps whose bytes are
// all covered by newer ones and merges neighbours that fit together. With rebuild set it also
// restores the current pages from the heaps. Returns 0, or a negative code that ends the check
// where it stood.
int Hist_check_heaps(bool rebuild)
{
    if (!ok_to_access_flash) return 0;
    if (rebuild) std::memcpy(Param_values(hist_dram_info), Param_values(hist_sram_info), size_t(HIST_MAX_LDPS) * 16);
    bool visited[HIST_LAST_FLASH_HEAP + 1] = {};
    for (int ldp = 0; ldp < HIST_MAX_LDPS; ++ldp) {
        const uint16_t fill = Exists(ldp) ? Committed(ldp).fill : 0;
        // A missing LDP or an impossible fill expects nothing, so all its records count as covered
        // and fall away.
        hs.expected[ldp] = fill <= HIST_DATA_SIZE ? fill : 0;
    }
    if (rebuild) Rebuild_page_headers();

    // The chain first: every link names a flash heap not met before.
    for (int heap = 1, n = 0; heap != 0 && n <= HIST_LAST_FLASH_HEAP; ++n) {
        visited[heap] = true;
        const int next = Heap_info(heap).link;
        if (next > HIST_LAST_FLASH_HEAP || next == 1 || (next != 0 && visited[next])) {
            Output_printf("Bad back-link, heap %d: %d%s\n", heap, next,
                          next <= HIST_LAST_FLASH_HEAP && visited[next] ? " (multi-linked)" : "");
            return -1;
        }
        heap = next;
    }
    int kept = -1, run_first = 0, run_heaps = 0, before = 0;
    const auto close_run = [&](int last) {
        // A run of one heap is already in flash as it is. In a longer run kept is the output of a
        // merge, which starts at 0, so its end is also its length.
        if (run_heaps > 1) Hist_write_merged_heap(kept, run_first, last, hs.end[kept]);
        run_heaps = 0;
    };
    for (int heap = 1; heap != 0;) {
        const heap_info info = Heap_info(heap);
        int next = info.link;
        if (heap == 1) {
            int start = Start_of(info), end = End_of(info);
            const int st = Compact(1, Ram_heap(), 3, &start, &end, rebuild);
            if (st) return st;
        } else {
            // Any buffer but the kept one, leaving the third free for the merge. With kept 0 the
            // heap goes to 1 and the merge to 2; the next heap then goes to 0.
            const int b = (kept + 1) % 3;
            if (Start_of(info) != 0) {
                Output_printf("Bad dataloc %d in heap %d\n", Start_of(info), heap);
                return -2;
            }
            const int length = std::min(End_of(info), HIST_FLASH_HEAP_SIZE);
            Curhist_get(Work(b), heap, 0, length);
            int start = 0, end = length;
            const int st = Compact(heap, Work(b), b, &start, &end, rebuild);
            if (st) return st;
            const int remaining = Used(start, end);
            if (remaining == 0) {
                uint8_t arg = uint8_t(heap);
                // The journal relinks the neighbours, so before stays on the last heap that still
                // holds data and an open run continues across the gap.
                Hist_journal(JOURNAL_FREE_HEAP, &arg, 1);
                heap = next;
                continue;
            }
            hs.start[b] = start;
            hs.end[b] = end;
            if (run_heaps == 0) {
                kept = b;
                run_first = heap;
                run_heaps = 1;
            } else if (Used(hs.start[kept], hs.end[kept]) + remaining < MERGE_LIMIT) {
                const int o = Hist_merge_heaps(kept, b, hs.start, hs.end);
                if (o < 0) return o;
                kept = o;
                ++run_heaps;
            } else {
                close_run(before);
                kept = b;
                run_first = heap;
                run_heaps = 1;
            }
        }
        before = heap;
        heap = next;
    }
    close_run(before);
    const uint8_t n = uint8_t(Recount_flash_heaps(0));
    // Count 1 remembers the number of heaps after this check; Hist_heap_check_due measures growth
    // from it.
    Counts()[0] = Counts()[1] = n;
    hs.state_changed = true;
    return 0;
}

void Hist_heap_check_due()
{
    // With 3 heaps left by the last check, the next one is due at 8.
    if (Counts()[0] > Counts()[1] + 4) {
        Hist_check_heaps(false);
        Hist_save_state();
    }
}

// Indexes the records of one heap by LDP for display; bytes must be laid out like the ring, with a
// flash heap at offset 0. If an LDP occurs twice the later position stays, though both are
// counted. On a bad record the index keeps what was found before it and message says where it
// stopped.
void Hist_heap_dump(heap_dump_index* index, int heap, const uint8_t* bytes, char* message, int message_size)
{
    std::memset(index, 0, sizeof *index);
    if (heap < 1 || heap > HIST_LAST_FLASH_HEAP || !bytes) {
        std::snprintf(message, size_t(message_size), "Bad heap (%d)", heap);
        return;
    }
    const heap_info info = Heap_info(heap);
    const int start = Start_of(info);
    const int limit = start + Used(start, End_of(info));
    index->start = uint16_t(start);
    index->end = uint16_t(End_of(info));
    for (int pos = start; pos < limit;) {
        const record_header r = Read_header(bytes, pos % RING);
        if (r.ldp < 1 || r.ldp > HIST_MAX_LDPS) {
            std::snprintf(message, size_t(message_size), "Bad LDP %d at loc %d\n(idx=%d len=%d)", r.ldp, pos % RING,
                          r.idx, r.count);
            return;
        }
        index->record[r.ldp - 1] = uint16_t(pos % RING);
        if (index->count == 0) index->first_ldp = uint16_t(r.ldp);
        index->last_ldp = uint16_t(r.ldp);
        ++index->count;
        pos += HEADER + r.count;
    }
    if (message_size > 0) message[0] = 0;
}

// ---- State file --------------------------------------------------------------------------

void Hist_save_state()
{
    if (!ok_to_access_flash || !hs.state_changed) return;
    static uint8_t buffer[State_size()];
    uint8_t* p = buffer;
    std::memcpy(p, STATE_MAGIC, sizeof STATE_MAGIC);
    p += sizeof STATE_MAGIC;
    for (const state_block& b : state_blocks) {
        std::memcpy(p, Param_values(b.pnum), size_t(b.size));
        p += b.size;
    }
    put_u32le(p, Crc32(buffer, size_t(p - buffer)));
    // The flag falls only when the file was really replaced, so a failed write is tried again at
    // the next save.
    if (File_replace_bytes(ffpath_histstate, buffer, State_size()) == FILE_REPLACED) hs.state_changed = false;
}

bool Hist_load_state()
{
    // One byte more than a valid file, so that a file that is too long shows up as a wrong length.
    static uint8_t buffer[State_size() + 1];
    const int fd = File_open(ffpath_histstate, platform::FILE_READ | platform::FILE_BINARY);
    if (fd < 0) return false;
    const int got = File_read(fd, buffer, int(sizeof buffer));
    File_close(fd);
    // Length, magic and CRC are all checked before the first parameter is overwritten, so a
    // refused file leaves the parameters untouched.
    if (got != State_size() || std::memcmp(buffer, STATE_MAGIC, sizeof STATE_MAGIC) != 0 ||
        get_u32le(buffer + State_size() - 4) != Crc32(buffer, size_t(State_size() - 4))) {
        Output_printf("History state file %s is damaged (%d bytes); the database's copy is used\n", STATE_FILE, got);
        return false;
    }
    const uint8_t* p = buffer + sizeof STATE_MAGIC;
    for (const state_block& b : state_blocks) {
        std::memcpy(Param_values(b.pnum), p, size_t(b.size));
        p += b.size;
    }
    hs.state_changed = false;
    return true;
}
