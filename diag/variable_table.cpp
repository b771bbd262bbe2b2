// The variable table: the program's module-level variables that the memory view can show, with
// their two orders (by address and by name, each a ring of record indexes) built once.
//
// The memory view reads only inside the variables listed here: a read that does not lie wholly
// within one of them is refused, so no address a user pages to can leave the program's data.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/load.h"
#include "Mmi/history.h"
#include "diag/service/alt_screens.h"
#include "network/network.h"
#include "Mmi/graphs.h"
#include "Mmi/grid.h"
#include "diag/param_listings.h"
#include "Mmi/mmi_task.h"
#include "text/output_log.h"
#include "diag/param_listings.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/timer.h"

namespace {

constexpr int VAR_COUNT = 44;
constexpr uint16_t DIM_LEN_MAX = 9999;

}  // namespace

// Each of the two orders is a closed ring of record indexes, where the next of the final record is
// the first one again. VAR_COUNT, one past the last index, means "no record": it fills the four
// first and final marks until the rings are built, and stays in the links of a record left out as
// a duplicate.
const uint16_t sim_var_count = VAR_COUNT;
const uint16_t bo_len = VAR_COUNT;
uint16_t bo_nextaddr[VAR_COUNT], bo_prevaddr[VAR_COUNT], bo_nextname[VAR_COUNT], bo_prevname[VAR_COUNT];
uint16_t bo_firstaddr = VAR_COUNT, bo_finaladdr = VAR_COUNT, bo_firstname = VAR_COUNT,
         bo_finalname = VAR_COUNT;
uint16_t bo_dimstart[VAR_COUNT][3];
// The record now shown, and also the mark that the rings are built: it stays -1 until
// Show_memory_variable succeeds once.
int32_t bo_index = -1;
uint8_t memory_view_type = 0xFF;
uintptr_t peek_seg = 0;

// The name comes from #v, so it is the spelling in the table, not a macro's expansion. Unused
// dimensions are 1, which lets Extent multiply all three.
#define VAR0(v, t) {&(v), #v, {1, 1, 1}, t, 0}
// The cut to 9999 comes before the cast, since a count of 70000 would otherwise wrap to 4464 in 16
// bits.
#define VAR1(v, n, t) {&(v), #v, {uint16_t(std::min<size_t>(size_t(n), DIM_LEN_MAX)), 1, 1}, t, 1}
#define VAR2(v, n, m, t) {&(v), #v, {uint16_t(n), uint16_t(m), 1}, t, 2}

// VAR_COUNT must equal the number of entries: one entry too many does not compile, while one too
// few leaves a record with a null name, which the strcmp calls of Build_variable_order would read.
const sim_var_rec sim_var_table[VAR_COUNT] = {
    VAR1(alt_view_buf, sizeof alt_view_buf, PEEK_CHAR),
    VAR0(alt_view_len, PEEK_INT),
    VAR1(alt_browse_dim, ALT_DIM_SLOTS, PEEK_INT),
    VAR1(alt_watch_dim, ALT_DIM_SLOTS, PEEK_INT),
    VAR0(alt_browse_pnum, PEEK_WORD),
    VAR0(alt_watch_pnum, PEEK_WORD),
    VAR0(alt_watch_option, PEEK_INT),
    VAR0(alt_browse_snum, PEEK_INT),
    VAR0(key_seq_alt_shortcut, PEEK_BYTE),
    VAR1(key_seq_alt, 2 * KEY_SEQ_ALT_ROW, PEEK_SWORD),
    VAR0(key_idx_alt, PEEK_INT),
    VAR1(view_text_buf, VIEW_TEXT_SIZE, PEEK_CHAR),
    VAR1(bo_nextaddr, VAR_COUNT, PEEK_WORD),
    VAR1(bo_prevaddr, VAR_COUNT, PEEK_WORD),
    VAR1(bo_nextname, VAR_COUNT, PEEK_WORD),
    VAR1(bo_prevname, VAR_COUNT, PEEK_WORD),
    VAR2(bo_dimstart, VAR_COUNT, 3, PEEK_WORD),
    VAR0(bo_firstaddr, PEEK_WORD),
    VAR0(bo_finaladdr, PEEK_WORD),
    VAR0(bo_firstname, PEEK_WORD),
    VAR0(bo_finalname, PEEK_WORD),
    VAR0(bo_index, PEEK_INT),
    VAR0(task_queue_len, PEEK_INT),
    VAR0(task_stack_len, PEEK_INT),
    VAR0(next_queue_id, PEEK_DWORD),
    VAR0(dbintid, PEEK_INT),
    VAR0(mmiid, PEEK_INT),
    VAR0(keypid, PEEK_INT),
    VAR0(refriid, PEEK_INT),
    VAR0(alarmid, PEEK_INT),
    VAR0(histid, PEEK_INT),
    VAR0(rtcid, PEEK_INT),
    VAR1(cur_dim, DIM_TABLE_SIZE, PEEK_INT),
    VAR0(last_get_err, PEEK_INT),
    VAR0(unit_type, PEEK_INT),
    VAR0(this_unit_addr, PEEK_INT),
    VAR0(this_38_addr, PEEK_INT),
    VAR0(this_38_connport, PEEK_INT),
    VAR0(this_uconn, PEEK_BYTE),
    VAR0(clock_offset_secs, PEEK_INT),
    VAR0(keyboard_disabled, PEEK_BYTE),
    VAR0(mmi_awake, PEEK_BYTE),
    VAR0(scr_depth, PEEK_INT),
    VAR1(temp_buf, sizeof temp_buf, PEEK_BYTE),
};

#undef VAR0
#undef VAR1
#undef VAR2

namespace {

uintptr_t Addr(int rec) { return reinterpret_cast<uintptr_t>(sim_var_table[rec].address); }

// Bytes of a record as the memory view may read them (each length cut to 9999).
uintptr_t Extent(int rec)
{
    // The product is built in uintptr_t from the element size on, so the 16-bit lengths do not
    // limit it. For bo_dimstart it is the element size times 44 * 3 * 1 = 132 elements.
    const sim_var_rec& r = sim_var_table[rec];
    uintptr_t n = peek_type_table[r.type].size;
    for (int i = 0; i < 3; ++i) n *= std::min<uint16_t>(std::max<uint16_t>(r.dim_len[i], 1), DIM_LEN_MAX);
    return n;
}

// Puts rec directly behind after. The old successor is reached through next[after], so that link
// must be overwritten last. In a ring 0, 2, linking 1 behind 0 sets next[1]=2, prev[1]=0,
// prev[2]=1 and then next[0]=1.
void Link(uint16_t* next, uint16_t* prev, uint16_t after, uint16_t rec)
{
    next[rec] = next[after];
    prev[rec] = after;
    prev[next[after]] = rec;
    next[after] = rec;
}

}  // namespace

bool Peek_readable(const void* p, uint32_t len)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    for (int rec = 0; rec < VAR_COUNT; ++rec) {
        const uintptr_t lo = Addr(rec), hi = lo + Extent(rec);
        // Comparing len with the bytes left, instead of computing a + len, cannot overflow. In a
        // 4-byte variable at 1000, 2 bytes from 1002 pass and 3 are refused. A read running on
        // into a neighbouring variable is refused too, as one record must hold it all.
        if (a >= lo && a <= hi && len <= hi - a) return true;
    }
    return false;
}

bool Show_memory_variable(int rec)
{
    view_rec* v = View_of(MEMORY_VIEW);
    // The checks come before any store, so a refused call leaves the view, the dimensions and
    // bo_index as they were.
    if (rec < 0 || rec >= VAR_COUNT || !v) return false;
    const sim_var_rec& r = sim_var_table[rec];
    const peek_type_rec& t = peek_type_table[r.type < PEEK_TYPE_COUNT ? int(r.type) : int(PEEK_BYTE)];
    v->data = static_cast<const uint8_t*>(r.address);
    v->type = t.storage;
    v->esize = t.size;
    v->column_width = t.width;
    std::snprintf(v->title, sizeof v->title, "%s", r.name);
    // One dimension shows as rows, two as rows and columns, three as all three.
    uint16_t len[3] = {1, 1, 1};
    // The lengths are set flush right, and a single one is then swapped into the row place:
    // bo_dimstart gives {1, 44, 3}, bo_nextaddr first {1, 1, 44} and then {1, 44, 1}, a plain
    // variable {1, 1, 1}.
    const int n = std::min<int>(r.dim_count, 3);
    for (int i = 0; i < n; ++i) len[3 - n + i] = std::min<uint16_t>(std::max<uint16_t>(r.dim_len[i], 1), DIM_LEN_MAX);
    if (n == 1) std::swap(len[1], len[2]);
    for (int i = 0; i < 3; ++i) special_dim_table[i].count = len[i];
    for (int i = 0; i < 3; ++i) {
        // Positions count from 1. The start kept for this variable is capped at the length, and
        // browse and watch begin at the same element.
        alt_browse_dim.index[ALT_DIM_FIRST_SPECIAL + i] = std::min<int32_t>(bo_dimstart[rec][i], len[i]);
        alt_watch_dim.index[ALT_DIM_FIRST_SPECIAL + i] = alt_browse_dim.index[ALT_DIM_FIRST_SPECIAL + i];
    }
    bo_index = rec;
    memory_view_type = 0xFF;
    return true;
}

// Builds both rings by insertion, seeded with two records. If the closing Show_memory_variable
// fails, bo_index is still -1 and the next call builds everything afresh.
void Build_variable_order()
{
    if (bo_index != -1) return;
    for (int i = 0; i < ALT_DIM_SLOTS; ++i) alt_browse_dim.index[i] = alt_watch_dim.index[i] = 1;
    for (int rec = 0; rec < VAR_COUNT; ++rec) {
        bo_dimstart[rec][0] = bo_dimstart[rec][1] = bo_dimstart[rec][2] = 1;
        bo_nextaddr[rec] = bo_prevaddr[rec] = bo_nextname[rec] = bo_prevname[rec] = bo_len;
    }
    // The seed pair needs two different addresses. Records passed over here share the address of
    // record 0 and drop out as duplicates in the loop below.
    int second = 1;
    while (second < VAR_COUNT && Addr(second) == Addr(0)) ++second;
    if (second == VAR_COUNT) second = 1;
    const bool a_first = Addr(0) < Addr(second);
    const bool n_first = std::strcmp(sim_var_table[0].name, sim_var_table[second].name) < 0;
    // In a ring of two, each record is both the next and the previous of the other, so this holds
    // whichever one sorts first.
    bo_nextaddr[0] = bo_prevaddr[0] = uint16_t(second);
    bo_nextaddr[second] = bo_prevaddr[second] = 0;
    bo_nextname[0] = bo_prevname[0] = uint16_t(second);
    bo_nextname[second] = bo_prevname[second] = 0;
    bo_firstaddr = a_first ? 0 : uint16_t(second);
    bo_finaladdr = a_first ? uint16_t(second) : 0;
    bo_firstname = n_first ? 0 : uint16_t(second);
    bo_finalname = n_first ? uint16_t(second) : 0;

    // The walks start here, so last must always be a record that is linked into both rings.
    uint16_t last = uint16_t(second);
    for (int rec = 1; rec < VAR_COUNT; ++rec) {
        if (rec == second) continue;
        const uintptr_t a = Addr(rec);
        // Walk the address ring from the record inserted last to the new record's place.
        uint16_t at = last;
        bool dup = false;
        // Walks down to the lowest record whose address is not below a. With 100, 200, 300 in the
        // ring and a start at 300, a = 150 stops at 200 and goes in behind 100.
        if (a < Addr(at)) {
            while (at != bo_firstaddr && Addr(bo_prevaddr[at]) >= a) at = bo_prevaddr[at];
            dup = Addr(at) == a;
            if (!dup) {
                // A new lowest address goes between the final and the first record, the same link
                // as elsewhere; only bo_firstaddr has to move.
                if (at == bo_firstaddr && a < Addr(at)) {
                    Link(bo_nextaddr, bo_prevaddr, bo_prevaddr[at], uint16_t(rec));
                    bo_firstaddr = uint16_t(rec);
                } else {
                    Link(bo_nextaddr, bo_prevaddr, bo_prevaddr[at], uint16_t(rec));
                }
            }
        } else {
            while (at != bo_finaladdr && Addr(bo_nextaddr[at]) <= a) at = bo_nextaddr[at];
            dup = Addr(at) == a;
            if (!dup) {
                Link(bo_nextaddr, bo_prevaddr, at, uint16_t(rec));
                if (at == bo_finaladdr) bo_finaladdr = uint16_t(rec);
            }
        }
        // A second record of one address joins neither ring and does not become last.
        // Peek_readable still covers it, as it goes through the table itself.
        if (dup) continue;
        // The same walk in the name ring.
        const char* name = sim_var_table[rec].name;
        at = last;
        // Names compare by strcmp, so by byte value and case. An equal name would go in behind the
        // one already there, not be dropped.
        if (std::strcmp(name, sim_var_table[at].name) < 0) {
            while (at != bo_firstname && std::strcmp(sim_var_table[bo_prevname[at]].name, name) > 0)
                at = bo_prevname[at];
            Link(bo_nextname, bo_prevname, bo_prevname[at], uint16_t(rec));
            if (at == bo_firstname && std::strcmp(name, sim_var_table[at].name) < 0) bo_firstname = uint16_t(rec);
        } else {
            while (at != bo_finalname && std::strcmp(sim_var_table[bo_nextname[at]].name, name) <= 0)
                at = bo_nextname[at];
            Link(bo_nextname, bo_prevname, at, uint16_t(rec));
            if (at == bo_finalname) bo_finalname = uint16_t(rec);
        }
        last = uint16_t(rec);
    }
    // The lowest listed address. The first variable by name is then shown, which sets bo_index and
    // so ends further builds.
    peek_seg = Addr(bo_firstaddr);
    Show_memory_variable(bo_firstname);
}
