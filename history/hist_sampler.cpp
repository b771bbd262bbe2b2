// The history task, the sampler and the coding of samples into the current pages.
#include "history/hist_sampler.h"

#include <cstdlib>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "history/hist_cursor.h"
#include "history/hist_store.h"
#include "history/heap_store.h"
#include "history/ldp_value.h"
#include "Database/board_points.h"
#include "kernel/router.h"
#include "kernel/system.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/task.h"
#include "kernel/shell.h"
#include "kernel/timer.h"

namespace {

// Samples logged values on a 5-second grid of the wall clock and packs them into one page per LDP
// as repeats, differences, gaps and absolute values. A timer tick reaches Hist_task, which runs
// Hist_sampler; that works out the slots due, and Hist_sample_slot walks the LDP list of each
// matching rate and passes the values to Hist_store_sample. A sample that finds its page full is
// queued, so Hist_start_queued_pages must run before the next slot. The coding functions share the
// page memory and the page states kept in the database.
constexpr int SLOT = 5;
// Up to 6 missed slots, 30 seconds, are sampled late; beyond that only the newest slot is taken
// and the hole is coded as a gap.
constexpr uint32_t MAX_CATCH_UP_SLOTS = 6;
// Hist_count_interval compares this with seconds, Hist_sampler with slots, where 36000 means
// 180000 seconds.
constexpr uint32_t LONG_GAP_LIMIT = 36000;
constexpr int SECOND_TICKS = 10;
constexpr int FIVE_SECOND_TICKS = 50;
// The function code of a case controller's answer.
constexpr uint16_t CODE_CASE_HISTORY_ANSWER = 255;

// A sample that found its page full, kept until it opens the next page. The ldp is an index from
// 0, and previous is the archive page the new page links back to.
struct new_page {
    uint16_t ldp;
    uint16_t previous;
    int32_t value;
    int32_t time;
    uint8_t type;
};

struct sampler_state {
    int second_timer = 0;
    int five_second_timer = 0;
    // 0 until the first slot is sampled, which makes Hist_sampler take the current slot alone.
    int32_t last_slot = 0;
    new_page queue[HIST_MAX_LDPS];
    int queued = 0;
    // The next node to ask; above the highest node, the pass is done and the rest of the scan time
    // is waited out.
    int case_cursor = 1;
    int case_steps = 0;  // five-second steps since the current pass over the nodes began
};

// The point type of the networked case controllers.
constexpr uint8_t CASE_CONTROLLER_TYPE = 4;
sampler_state st;

bool Valid_ldp(int ldp) { return ldp >= 0 && ldp < HIST_MAX_LDPS; }
uint8_t* Page(int ldp) { return Hist_current_page(ldp + 1); }
uint8_t* State_bytes(int ldp) { return Param_values(hist_dram_info) + size_t(ldp) * sizeof(page_state); }

// The room an absolute write needs, by data type (a no-data value is held to the same room).
int Absolute_room(int type) { return type == 0 ? 2 : type >= 1 && type <= 3 ? 3 : 5; }

// While this is false a tick leaves last_slot alone, so the time missed shows up later as one long
// interval.
bool Collecting()
{
    return Db_getval(hist_num_of_ldps) > 0 && Db_getval(hist_state) == 5 && ok_to_access_flash;
}

// Writes value's bytes at the fill position of a page whose state the caller holds.
uint8_t Put(int ldp, page_state& s, int32_t value, int width_code)
{
    const int width = width_code == 0 ? 1 : width_code <= 3 ? 2 : 4;
    uint8_t bytes[4];
    Hist_put_value(bytes, width, value);
    uint8_t* data = Page(ldp);
    // The callers check the room; a page never takes bytes beyond its data area.
    for (int i = 0; i < width && s.fill < HIST_DATA_SIZE; ++i) data[s.fill++] = bytes[i];
    return bytes[0];
}

// A marker takes one byte; a value other than suspended or offline is coded as a gap.
void Put_marker(int ldp, page_state& s, int32_t value)
{
    const uint8_t code = value == SAMPLE_SUSPENDED ? HIST_CODE_SUSPENDED
                         : value == SAMPLE_OFFLINE ? HIST_CODE_OFFLINE
                                                   : HIST_CODE_GAP;
    Put(ldp, s, code, 0);
}

// Keeps state and page header in step: the header is archived with the page, and the state places
// the next sample.
void Set_last_time(int ldp, page_state& s, int32_t t)
{
    s.last_time = t;
    put_u32le(Page(ldp) + HPG_LAST_TIME, uint32_t(t));
}

// Links the LDPs of each rate in rising order. With LDPs 3, 8 and 20 at one rate, the first entry
// is 3, the link of 3 is 8, that of 8 is 20, and that of 20 stays 0, which ends the walk.
void Rebuild_rate_lists()
{
    uint16_t first[7] = {}, last[7] = {};
    for (int i = 1; i <= HIST_MAX_LDPS; ++i) Db_putval(0, hist_samp_rate_next_ldp, i);
    for (int ldp = 1; ldp <= HIST_MAX_LDPS; ++ldp) {
        if (Db_getval(hist_ldp_create_time, ldp) == 0) continue;
        const int rate = Db_getval(hist_ldp_samp_rate, ldp);
        if (rate < 1 || rate > 7) continue;
        if (first[rate - 1] == 0)
            first[rate - 1] = uint16_t(ldp);
        else
            Db_putval(ldp, hist_samp_rate_next_ldp, last[rate - 1]);
        last[rate - 1] = uint16_t(ldp);
    }
    for (int r = 0; r < 7; ++r) Db_putval(first[r], hist_samp_rate_1st_ldp, r + 1);
}

// Cuts the page back to the slot before `time` when the clock went back.
void Cut_back(int ldp, page_state& s, int32_t time, int rate, int type, int32_t step)
{
    uint8_t* page = Page(ldp);
    // With last_time one step before the new sample, Hist_store_sample finds no missed slots and
    // appends the sample directly.
    Set_last_time(ldp, s, time - step);
    sample_cursor c{};
    Hist_cursor_start(&c, page + HIST_DATA_SIZE, page, rate, type);
    Hist_cursor_next(uint32_t(time - step), &c);
    s.last_value = c.value;
    const uint16_t old_fill = s.fill;
    // The cut falls inside a repeat run, so the run is written again with the repeats that stay: a
    // run of 10 with 4 still to come becomes a run of 6.
    if (c.run_remaining > 0) {
        const uint8_t code = page[c.run_code_pos];
        const int n_bytes = code == HIST_CODE_RUN1 ? 1 : code == HIST_CODE_RUN2 ? 2 : 4;
        uint32_t stored = 0;
        for (int i = 0; i < n_bytes && c.run_code_pos + 1 + i < HIST_DATA_SIZE; ++i)
            stored = (stored << 8) | page[c.run_code_pos + 1 + i];
        // A count of 0 or above 65535 does not fit repeat_count and is taken as 1.
        if (stored < 1 || stored > 65535) stored = 1;
        uint32_t n = stored > c.run_remaining ? stored - c.run_remaining : 1;
        s.fill = c.run_code_pos;
        s.repeat_count = uint16_t(n);
        if (n == 1) {
            Put(ldp, s, 0x00, 0);
        } else if (n < 256) {
            Put(ldp, s, HIST_CODE_RUN1, 0);
            Put(ldp, s, int32_t(n), 0);
        } else {
            Put(ldp, s, HIST_CODE_RUN2, 0);
            Put(ldp, s, int32_t(n), 1);
        }
    } else {
        s.fill = c.pos;
        // With 0 the next repeat opens a run of its own instead of overwriting the bytes before
        // fill as if they were a run.
        s.repeat_count = 0;
    }
    // Bytes from fill on will be written anew, so the heaps' copy of them no longer counts.
    if (Hist_dirty_index(ldp) > s.fill) Hist_set_dirty_index(ldp, s.fill);
    if (old_fill > s.fill) std::memset(page + s.fill, 0, size_t(old_fill - s.fill));
}

}  // namespace

// ---- Page state --------------------------------------------------------------------------

page_state Hist_page_state(int ldp)
{
    // The caller gets a copy, and its changes count only after Hist_set_page_state. An index out
    // of range gives a state of zeros.
    page_state s{};
    if (Valid_ldp(ldp)) std::memcpy(&s, State_bytes(ldp), sizeof s);
    return s;
}

void Hist_set_page_state(int ldp, const page_state& s)
{
    if (Valid_ldp(ldp)) std::memcpy(State_bytes(ldp), &s, sizeof s);
}

// The index is not checked here, so callers must pass 0 to 599.
uint16_t Hist_dirty_index(int ldp) { return get_u16ne(Param_values(hist_dram_dirty_idx) + size_t(ldp) * 2); }

void Hist_set_dirty_index(int ldp, uint16_t v) { put_u16ne(Param_values(hist_dram_dirty_idx) + size_t(ldp) * 2, v); }

uint16_t Hist_previous_page(int ldp) { return get_u16ne(Param_values(hist_sram_previous_page) + size_t(ldp) * 2); }

// ---- Coding ------------------------------------------------------------------------------

uint8_t Hist_put_bytes(int ldp, int32_t value, int width_code)
{
    if (!Valid_ldp(ldp)) return 0;
    // Loads and stores the state itself, so a caller holding its own copy must not store that copy
    // afterwards, or fill would go back.
    page_state s = Hist_page_state(ldp);
    const uint8_t first = Put(ldp, s, value, width_code);
    Hist_set_page_state(ldp, s);
    return first;
}

void Hist_put_marker(int ldp, int32_t value)
{
    if (!Valid_ldp(ldp)) return;
    page_state s = Hist_page_state(ldp);
    Put_marker(ldp, s, value);
    Hist_set_page_state(ldp, s);
}

void Hist_start_page(int ldp, int32_t value, int type, int32_t time, uint16_t previous)
{
    if (!Valid_ldp(ldp)) return;
    // The data type travels in repeat_count for Hist_commit_page_start alone; the count is set to
    // 0 right after that call.
    page_state s{value, uint16_t(type), 0, time, time};
    Hist_commit_page_start(ldp, previous, s);
    s.repeat_count = 0;
    uint8_t* page = Page(ldp);
    std::memset(page, 0, HIST_PAGE_SIZE);
    Hdr_set(page + HIST_DATA_SIZE, Db_getval(hist_ldp_create_time, ldp + 1), uint32_t(time), uint32_t(time),
            uint16_t(ldp + 1), previous);
    Hist_set_dirty_index(ldp, 0);
    if (Is_no_data(value)) {
        Put_marker(ldp, s, value);
    } else {
        const uint8_t first = Put(ldp, s, value, type);
        // The first sample normally has no code in front. If its first byte falls in the code
        // range it would read as a code, so fill goes back to 0 and the value is written again
        // behind the absolute code.
        if (first >= HIST_CODE_RUN1 && first <= HIST_CODE_SUSPENDED) {
            s.fill = 0;
            Put(ldp, s, HIST_CODE_ABSOLUTE, 0);
            Put(ldp, s, value, type);
        }
    }
    Hist_set_page_state(ldp, s);
}

void Hist_archive_page(int ldp, int32_t time, int32_t value, int type)
{
    if (!Valid_ldp(ldp)) return;
    const int last_page = HIST_ARCHIVE_FIRST + int(max_flash_hist_pages) - 1;
    int p = Db_getval(hist_sram_next_pgnum);
    // The archive is a ring: a page number outside it, or past its end, starts again at the first
    // page.
    if (p > last_page || p < HIST_ARCHIVE_FIRST) p = HIST_ARCHIVE_FIRST;
    const int start = p;
    // If no page takes the data, the new page keeps this older link, and the chain passes over the
    // page that was not archived.
    uint16_t previous = Hist_previous_page(ldp);
    for (int tries = 0; tries < 50; ++tries) {
        if (Arcpage_put(Page(ldp), p) == HIST_PAGE_SIZE) {
            previous = uint16_t(p);
            Hist_set_next_archive_page(p == last_page ? HIST_ARCHIVE_FIRST : p + 1);
            break;
        }
        // A failed write moves on to the next page, for at most 50 tries or once round the ring.
        p = p == last_page ? HIST_ARCHIVE_FIRST : p + 1;
        if (p == start) break;
    }
    // One entry per LDP and slot: a page is archived at most once in a slot.
    if (st.queued < HIST_MAX_LDPS)
        st.queue[st.queued++] = new_page{uint16_t(ldp), previous, value, time, uint8_t(type)};
}

// Appends the sample as a repeat, a one-byte difference or an absolute value, with a gap in front
// when slots were missed. Room is checked before the page grows; where it is lacking, the page is
// archived and the sample waits in the queue. The paths that keep the page must store the local
// state before they return.
void Hist_store_sample(int ldp, int32_t time, int32_t value, int rate, int type, int deadband)
{
    if (!Valid_ldp(ldp)) return;
    const int32_t step = Hist_sample_interval(rate);
    if (step <= 0) return;
    uint8_t* page = Page(ldp);
    const uint8_t* header = page + HIST_DATA_SIZE;
    // A page of another LDP, or one that begins at or after this sample, offers nothing to append
    // to; it is started anew without being archived.
    if (Hdr_ldp(header) != ldp + 1 || uint32_t(time) <= Hdr_first_time(header)) {
        Hist_start_page(ldp, value, type, time, Hist_previous_page(ldp));
        return;
    }
    page_state s = Hist_page_state(ldp);
    // The archive takes the page as it stands; the sample opens the next page.
    auto archive = [&] {
        Hist_set_page_state(ldp, s);
        Hist_archive_page(ldp, time, value, type);
    };
    if (uint32_t(time) <= uint32_t(s.last_time)) Cut_back(ldp, s, time, rate, type, step);

    // The number of slots missed in between. With a step of 300, last time 3000 and time 4500, k
    // is 4.
    const int32_t k = (time - s.last_time) / step - 1;
    bool absolute = false;
    if (k > 0) {
        if (s.fill > 511) return archive();
        // The first missed slot takes the gap code and the others repeat it: for a k of 4, the
        // code and then a run of 3.
        Put(ldp, s, HIST_CODE_GAP, 0);
        Set_last_time(ldp, s, s.last_time + step);
        for (int32_t m = k - 1; m > 0; m -= 65535) {
            if (m == 1) {
                // Each limit leaves room for the whole form: one byte up to a fill of 511, two up
                // to 510, three up to 509.
                if (s.fill > 511) return archive();
                Put(ldp, s, 0x00, 0);
                Set_last_time(ldp, s, s.last_time + step);
            } else if (m < 256) {
                if (s.fill > 510) return archive();
                Put(ldp, s, HIST_CODE_RUN1, 0);
                Put(ldp, s, m, 0);
                Set_last_time(ldp, s, s.last_time + m * step);
            } else {
                const int32_t n = m < 65535 ? m : 65535;
                if (s.fill > 509) return archive();
                Put(ldp, s, HIST_CODE_RUN2, 0);
                Put(ldp, s, n, 1);
                Set_last_time(ldp, s, s.last_time + n * step);
            }
        }
        absolute = true;
    } else {
        const bool no_data = Is_no_data(value);
        // Taken in 64 bits, because the difference of two 32-bit values can overflow 32 bits.
        const int64_t diff = int64_t(value) - int64_t(s.last_value);
        // A change smaller than the deadband counts as a repeat and leaves last_value alone, so
        // slow drift still adds up: with a deadband of 5 and a reference of 100, 104 is a repeat
        // and 105 is stored.
        if (value == s.last_value || (!no_data && std::llabs(diff) < deadband)) {
            s.repeat_count = uint16_t(s.repeat_count + 1);
            // After 65535 repeats the count wraps to 0, and a new run begins at 1.
            if (s.repeat_count == 0) s.repeat_count = 1;
            const uint16_t n = s.repeat_count;
            // The run at the end of the page grows in place. One repeat is a 0x00 byte, 2 to 255
            // are a code and a one-byte count, and from 256 on a code and a two-byte count.
            if (n == 1) {
                if (s.fill >= HIST_DATA_SIZE) return archive();
                Put(ldp, s, 0x00, 0);
            } else if (n == 2) {
                if (s.fill >= HIST_DATA_SIZE) return archive();
                // Steps back over the 0x00 of the first repeat; code and count need one byte more
                // than it did, hence the room check.
                s.fill = uint16_t(s.fill - 1);
                Put(ldp, s, HIST_CODE_RUN1, 0);
                Put(ldp, s, 2, 0);
            } else if (n < 256) {
                s.fill = uint16_t(s.fill - 1);
                Put(ldp, s, n, 0);
            } else if (n == 256) {
                if (s.fill >= HIST_DATA_SIZE) return archive();
                s.fill = uint16_t(s.fill - 2);
                Put(ldp, s, HIST_CODE_RUN2, 0);
                Put(ldp, s, 256, 1);
            } else {
                s.fill = uint16_t(s.fill - 2);
                Put(ldp, s, n, 1);
            }
            Set_last_time(ldp, s, time);
            Hist_set_page_state(ldp, s);
            return;
        }
        // Differences from -124 to 124 take the byte values 0 to 124 and 132 to 255. A no-data
        // value on either side gives no usable difference.
        if (no_data || Is_no_data(s.last_value) || diff > 124 || diff < -124) {
            absolute = true;
        } else {
            if (s.fill >= HIST_DATA_SIZE) return archive();
            Put(ldp, s, int32_t(diff), 0);
            s.last_value = value;
        }
    }
    if (absolute) {
        // A four-byte value needs 5 bytes with its code, so fill may be at most 507.
        if (HIST_DATA_SIZE - Absolute_room(type) < s.fill) return archive();
        if (Is_no_data(value)) {
            Put_marker(ldp, s, value);
        } else {
            Put(ldp, s, HIST_CODE_ABSOLUTE, 0);
            Put(ldp, s, value, type);
        }
        s.last_value = value;
    }
    s.repeat_count = 0;
    Set_last_time(ldp, s, time);
    Hist_set_page_state(ldp, s);
}

// ---- Slots -------------------------------------------------------------------------------

void Hist_sample_slot(int32_t slot_time)
{
    // A first entry above 600 cannot be an LDP and is the sign that the lists must be built.
    if (Db_getval(hist_samp_rate_1st_ldp, 1) > HIST_MAX_LDPS) Rebuild_rate_lists();
    st.queued = 0;
    for (int rate = 1; rate <= 7; ++rate) {
        const int32_t step = Hist_sample_interval(rate);
        // A rate with a step of 300 seconds is due at slot 1200 but not at 1205.
        if (slot_time % step != 0) continue;
        // A list is at most 600 long; the bound also ends a list that loops on itself.
        int ldp = Db_getval(hist_samp_rate_1st_ldp, rate);
        for (int walked = 0; ldp >= 1 && ldp <= HIST_MAX_LDPS && walked < HIST_MAX_LDPS; ++walked) {
            int32_t value = SAMPLE_GAP;
            uint8_t type = 0;
            uint8_t deadband = 0;
            Hist_read_ldp_value(&value, &type, &deadband, ldp - 1);
            Hist_store_sample(ldp - 1, slot_time, value, rate, type, deadband);
            ldp = Db_getval(hist_samp_rate_next_ldp, ldp);
        }
    }
    Hist_start_queued_pages();
}

void Hist_start_queued_pages()
{
    if (st.queued == 0) return;
    // The archive files are closed before the new pages are committed with their links into them;
    // the next Arcpage_put opens them again.
    Close_handle(&fdw_arcdata);
    Close_handle(&fdw_archead);
    for (int i = 0; i < st.queued; ++i) {
        const new_page& q = st.queue[i];
        Hist_start_page(q.ldp, q.value, q.type, q.time, q.previous);
    }
    st.queued = 0;
}

void Hist_count_interval(uint32_t elapsed, int32_t now)
{
    // A first run with last_slot 0, or a clock that went back, gives a huge value and is not
    // counted.
    if (elapsed > LONG_GAP_LIMIT) return;
    static constexpr uint32_t bounds[15] = {5, 10, 15, 20, 25, 30, 45, 60, 120, 180, 240, 300, 900, 1800, 3600};
    int cls = 15;
    // The first counter is for exactly 5 seconds; otherwise the first bound not exceeded decides.
    // 12 seconds fall under 15, class 2, counter 3, and more than 3600 go to counter 16.
    if (elapsed == 5) {
        cls = 0;
    } else {
        for (int i = 1; i < 15; ++i)
            if (elapsed <= bounds[i]) {
                cls = i;
                break;
            }
    }
    Db_putval(Db_getval(hist_elapsed_times, cls + 1) + 1, hist_elapsed_times, cls + 1);
    Db_putval(now, hist_most_recent_time);
}

void Hist_reset_interval_stats(int32_t now)
{
    for (int i = 1; i <= 16; ++i) Db_putval(0, hist_elapsed_times, i);
    Db_putval(0, hist_long_gaps);
    Db_putval(now, hist_time_cleared);
    Db_putval(now, hist_most_recent_time);
}

void Hist_sampler()
{
    if (!Collecting()) return;
    int32_t now = int32_t(Secs_since_1970());
    // Unsigned, so a clock that went back gives a huge number, passes the next test and sampling
    // goes on at the new time.
    const uint32_t elapsed = uint32_t(now) - uint32_t(st.last_slot);
    if (elapsed < SLOT) return;
    // Rounded down only after elapsed is taken. With last slot 1000 and time 1012, elapsed is 12,
    // now becomes 1010, and slots 1005 and 1010 are sampled.
    now -= now % SLOT;
    if (Db_getval(hist_reset_stats) == 1) {
        Db_putval(0, hist_reset_stats);
        Hist_reset_interval_stats(now);
    }
    Hist_count_interval(elapsed, now);
    uint32_t slots = 1;
    int32_t first = now;
    if (st.last_slot != 0) {
        slots = elapsed / SLOT;
        first = st.last_slot + SLOT;
    }
    if (slots > MAX_CATCH_UP_SLOTS) {
        if (slots < LONG_GAP_LIMIT) Db_putval(Db_getval(hist_long_gaps) + 1, hist_long_gaps);
        slots = 1;
        first = now;
    }
    // Oldest slot first, since a sample no later than the last one would cut the page back.
    for (uint32_t i = 0; i < slots; ++i) Hist_sample_slot(first + int32_t(i) * SLOT);
    st.last_slot = now;
}

int32_t Hist_last_slot_time() { return st.last_slot; }
void Hist_set_last_slot_time(int32_t t) { st.last_slot = t; }

// ---- Case controllers --------------------------------------------------------------------

void Scan_case_history()
{
    if (Db_getval(hist_num_of_ldps) <= 0 || Db_getval(hist_state) != 5 || Db_getval(syst_io_network_status) != 255)
        return;
    // The scan time is turned from minutes into five-second steps: 10 minutes make 120.
    int steps = Db_getval(hist_ovl_scan_time) * 60 / SLOT;
    if (steps < 1) steps = 1;
    const int max = point_type_rec[CASE_CONTROLLER_TYPE].max;
    // A scan time of more steps than nodes visits one node a step and waits out the rest of
    // the scan time once all are done, so that every node is still asked once per scan time.
    const int per_pass = max / steps > 0 ? max / steps : 1;
    int last;
    if (st.case_cursor > max) {
        // With 10 nodes and 120 steps, the first 10 steps ask the nodes and the other 110 only
        // count.
        if (st.case_steps < steps) {
            ++st.case_steps;
            return;
        }
        st.case_cursor = 1;
        st.case_steps = 0;
        last = per_pass;
    } else {
        last = st.case_cursor + per_pass - 1;
        // The last step also takes the remainder: 100 nodes in 12 steps go 8 at a time, and the
        // twelfth step takes 89 to 100.
        if (last > per_pass * (steps - 1)) last = max;
    }
    for (int node = st.case_cursor; node <= last; ++node) {
        if (Db_getval(dbsy_point_count, 1, CASE_CONTROLLER_TYPE + 1, node) == 0) continue;
        bp_addr a{};
        Bp_from_node(&a, CASE_CONTROLLER_TYPE, uint8_t(node));
        if (a.bpidx == 0) continue;
        if (Db_getval(octl_hist_data_request_needed, BPINDEX, int(a.bpidx)) &&
            Db_getval(octl_qrc524_ver, BPINDEX, int(a.bpidx)) == 0)
            Request_case_history(node);
    }
    st.case_cursor = last + 1;
    ++st.case_steps;
}

void Request_case_history(int node)
{
    static constexpr uint8_t request[5] = {20, 21, 24, 22, 140};
    Send_octl_request_long(uint16_t(this_38_addr * 256 + node), request, sizeof request,
                           uint16_t(this_unit_addr * 256 + histid), 0);
}

void Store_case_history(int node, const uint8_t* payload, int length)
{
    static constexpr uint16_t targets[5] = {octl_hist_liq_temp, octl_hist_gas_temp, octl_hist_defrost_temp,
                                            octl_hist_super_heat, octl_hist_super_heat_ref};
    // The answer carries five 4-byte floats, each behind a byte of its own.
    if (length < 25 || node < 1 || node > 255) {
        PcPrintf("ERROR: case history answer of node %d dropped (%d bytes)\n", node, length);
        return;
    }
    // The floats lie at offsets 1, 6, 11, 16 and 21, which are not aligned, so each is copied out
    // bytewise.
    for (int i = 0; i < 5; ++i) {
        float v;
        std::memcpy(&v, payload + 1 + i * 5, 4);
        Db_putf(&v, targets[i], CASE_CONTROLLER_TYPE, node);
    }
}

// ---- Task --------------------------------------------------------------------------------

void Hist_timer_callback(int timer_id) { Send_timer_tick(timer_id, histid); }

void Hist_task(task_msg* msg)
{
    Mark_task_running(histid);
    if (!msg) return;
    switch (Msg_kind(msg)) {
    case MSG_KIND_START:
        // A repeated start message keeps the timers that exist and only starts them again.
        if (st.second_timer == 0) Create_timer(&st.second_timer, 0, Hist_timer_callback);
        if (st.five_second_timer == 0) Create_timer(&st.five_second_timer, 0, Hist_timer_callback);
        Start_timer(st.second_timer, SECOND_TICKS);
        Start_timer(st.five_second_timer, FIVE_SECOND_TICKS);
        break;
    case MSG_KIND_TIMER: {
        const int id = int(Msg_timer_id(msg));
        if (id == st.second_timer) {
            // Restarted before the work, so the period does not grow by the time the work takes.
            Start_timer(st.second_timer, SECOND_TICKS);
            if (ok_to_access_flash) {
                Hist_sampler();
                Hist_save_state();
            }
        } else if (id == st.five_second_timer) {
            Start_timer(st.five_second_timer, FIVE_SECOND_TICKS);
            if (ok_to_access_flash) {
                Scan_case_history();
                Hist_backup();
                Hist_heap_check_due();
                Hist_save_state();
            }
        }
        break;
    }
    case MSG_KIND_DATA:
        // A sender outside this unit's address range gives a node number that Store_case_history
        // drops, and the length is capped at the payload room of a message.
        if (Msg_code(msg) == CODE_CASE_HISTORY_ANSWER)
            Store_case_history(int(Msg_src(msg)) - this_unit_addr * 256, Msg_payload(msg),
                               Msg_len(msg) < TASK_MSG_SIZE - MSG_OFS_PAYLOAD ? Msg_len(msg)
                                                                               : TASK_MSG_SIZE - MSG_OFS_PAYLOAD);
        break;
    default: break;
    }
    // Every message that is not null is released here, so a case must leave by break and not by
    // return.
    Release_buffer(msg, histid);
}

void Hist_install()
{
    // The old timers go before their ids are cleared; the next start message then creates new
    // ones.
    if (st.second_timer) Delete_timer(st.second_timer);
    if (st.five_second_timer) Delete_timer(st.five_second_timer);
    st.second_timer = st.five_second_timer = 0;
    st.last_slot = 0;
    st.queued = 0;
    st.case_cursor = 1;
    st.case_steps = 0;
    Set_task_entry(histid, Hist_task);
}
