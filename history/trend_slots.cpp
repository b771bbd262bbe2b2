// The user-interface side of the trend and statistics requests; see trend_requests.h.
//
// Each of the five slots keeps the last page its point's controller sent (hist_disp_page_buf).
// A retrieval decodes what that page covers of the shown window and asks the controller's
// database interface (task 200 of this_38_addr) for the rest: the slot's last 16 bytes then
// hold the request {newest slot, window start, window end, LDP, rate, state}, state 1 when a
// request is due and 2 once it went out. A reply overwrites the page and its header, so the
// state becomes the reply's (0 nothing found, 3 no older data, 4 older data exists).
#include <algorithm>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/mmi_task.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "history/hist_cursor.h"
#include "history/hist_store.h"
#include "history/trend_requests.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/system.h"
#include "kernel/task.h"

namespace {

constexpr int MMIT_ID = 201;
constexpr int DBIF_ID = 200;
constexpr int REQUEST_LEN = 20;
constexpr int STATS_REPLY_LEN = 28;
constexpr int TEXT_VIEW_SAMPLES = 12;
constexpr int STATS_WINDOW = 86400;
constexpr int STATS_HEADER_ENTRY = 3;  // sample entries 3 to 6 hold the statistics header
constexpr int BUFFER_WAIT_TICKS = 5;

enum : uint8_t { IDLE = 0, DUE = 1, SENT = 2, ANSWERED_OLDEST = 3, ANSWERED = 4 };

// The request counter of each slot, 0 to 9; the sequence byte is slot x 10 + counter.
uint8_t counters[TREND_SLOTS];

uint8_t* Page(int slot) { return Param_values(hist_disp_page_buf) + size_t(slot) * HIST_PAGE_SIZE; }
uint8_t* Header(int slot) { return Page(slot) + HIST_DATA_SIZE; }
uint8_t State(int slot) { return Header(slot)[SREQ_STATE]; }

int Slot_ldp(int slot)
{
    const int view = std::clamp<int32_t>(Db_getval(hist_disp_auto_view), 0, 1);
    return Db_getval(hist_disp_dp, slot + 1, view + 1);
}

bool Valid_ldp(int ldp) { return ldp >= 1 && ldp <= HIST_MAX_LDPS && Db_getval(hist_ldp_create_time, ldp) != 0; }

void Put_sample(int slot, int i, int32_t v) { Db_putval(v, hist_disp_sample_buf, slot + 1, i + 1); }
void Fill(int slot, int from, int to, int32_t v)
{
    for (int i = from; i < to; ++i) Put_sample(slot, i, v);
}

bool Sample_screen() { return current_screen_id == SCN_10_0501 || current_screen_id == SCN_10_0502; }

// The window of the sample screens: samples shown, seconds between them, and the present.
struct window {
    int count;
    int32_t step;
    uint32_t now;
};

window Trend_window()
{
    window w;
    w.count = current_screen_id == SCN_10_0501 ? TEXT_VIEW_SAMPLES
                                                : std::clamp<int32_t>(Db_getval(hist_disp_graph_num_of_samples), 5, TREND_SAMPLES);
    w.step = std::max<int32_t>(1, Hist_sample_interval(Db_getval(hist_disp_display_rate)));
    w.now = Secs_since_1970() - 5;
    return w;
}

// The newest slot on the grid of start that is not in the future.
uint32_t Newest(const window& w, uint32_t start)
{
    const uint32_t step = uint32_t(w.step);
    uint32_t newest = w.now - w.now % step + start % step;
    if (newest > w.now) newest -= step;
    return newest;
}

// Samples shown ten times finer than they are logged: leak detector channels, calculated
// inputs of format 20 and, on the graph, a rooftop unit's CO2 or humidity input.
int32_t Scaled(int ldp, int32_t v, bool rooftop_rule)
{
    if (Is_no_data(v)) return v;
    const int pnum = Db_getval(hist_ldp_param_num, ldp);
    const int arg1 = Db_getval(hist_ldp_param_args, ldp, 1);
    if (pnum == anlg_current_value && Db_getval(boot_anlg_pnum, BPINDEX, arg1) == glob_leak_detect) return v * 10;
    if (!rooftop_rule) return v;
    if (pnum == mis_si && Db_getval(hist_ldp_param_type, ldp) == 20) return v * 10;
    if (pnum == octl_rtc_current_value && current_screen_id == SCN_10_0502 &&
        Db_getval(hist_ldp_param_args, ldp, 2) == 10)
        return v * 10;
    return v;
}

// Decodes the held page of a slot into samples first..: t = start + i x step up to limit.
// Returns the index after the last sample written.
int Decode(int slot, int ldp, int first, uint32_t start, uint32_t limit, const window& w, bool all_rules)
{
    const uint8_t* h = Header(slot);
    sample_cursor c{};
    Hist_cursor_start(&c, h, Page(slot), h[SREQ_RATE], Db_getval(hist_ldp_data_type, ldp));
    int i = first;
    for (; i < w.count; ++i) {
        const uint32_t t = start + uint32_t(i) * uint32_t(w.step);
        if (t > limit) break;
        Hist_cursor_next(t, &c);
        Put_sample(slot, i, Scaled(ldp, c.value, all_rules));
    }
    return i;
}

void Set_request(int slot, uint32_t newest, uint32_t start, uint32_t end, int ldp, int state)
{
    uint8_t* h = Header(slot);
    put_u32le(h + SREQ_TIME, newest);
    put_u32le(h + SREQ_START, start);
    put_u32le(h + SREQ_END, end);
    put_u16le(h + SREQ_LDP, uint16_t(ldp));
    h[SREQ_RATE] = uint8_t(Db_getval(hist_disp_display_rate));
    h[SREQ_STATE] = uint8_t(state);
}

// True when the held page of a slot can serve its point at the shown rate.
bool Usable(int slot, int ldp)
{
    const uint8_t* h = Header(slot);
    const int rate = h[SREQ_RATE];
    return h[SREQ_STATE] != IDLE && get_u16le(h + SREQ_LDP) == ldp &&
           int32_t(get_u32le(h + SREQ_TIME)) >= Db_getval(hist_ldp_create_time, ldp) && rate != 0 &&
           (rate <= Db_getval(hist_disp_display_rate) || rate == Db_getval(hist_ldp_samp_rate, ldp));
}

// Fills one slot from its held page; true when it needs a request.
bool Fill_slot(int slot, const window& w, uint32_t start, uint32_t end, uint32_t newest)
{
    const int ldp = Slot_ldp(slot);
    if (!Valid_ldp(ldp)) {
        Fill(slot, 0, w.count, SAMPLE_INVALID);
        return false;
    }
    bool request = false;
    if (!Usable(slot, ldp)) {
        Fill(slot, 0, w.count, SAMPLE_PENDING);
        request = true;
    } else {
        const uint8_t* h = Header(slot);
        const uint32_t first = get_u32le(h + SREQ_START);
        const uint32_t last = get_u32le(h + SREQ_END);
        const uint32_t asked = get_u32le(h + SREQ_TIME);
        int i = 0;
        for (; i < w.count && start + uint32_t(i) * uint32_t(w.step) < first; ++i) {
            if (h[SREQ_STATE] == ANSWERED_OLDEST) {
                Put_sample(slot, i, SAMPLE_INVALID);
            } else {
                Put_sample(slot, i, SAMPLE_PENDING);
                request = true;
            }
        }
        if (end > last || end > asked) {
            request = true;
            i = Decode(slot, ldp, i, start, std::min(last, asked), w, true);
            Fill(slot, i, w.count, SAMPLE_PENDING);
        } else {
            i = Decode(slot, ldp, i, start, end, w, true);
            Fill(slot, i, w.count, SAMPLE_INVALID);
        }
    }
    if (request) Set_request(slot, newest, start, end, ldp, DUE);
    return request;
}

// Takes a pool-0 buffer, waiting while none is free.
task_msg* Take_buffer()
{
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, BUFFER_WAIT_TICKS, 0);
    return msg;
}

// Sends the slot's request (its 16-byte header and the point's creation time) as code.
void Send_request(int slot, uint16_t code, const uint8_t* header, int ldp)
{
    task_msg* msg = Take_buffer();
    counters[slot] = uint8_t((counters[slot] + 1) % 10);
    std::memset(msg->bytes, 0, TASK_MSG_HEADER);
    Msg_set_kind(msg, 0);
    Msg_set_code(msg, code);
    Msg_set_src(msg, uint16_t(this_unit_addr * 256 + MMIT_ID));
    Msg_set_dst(msg, uint16_t(this_38_addr * 256 + DBIF_ID));
    Msg_set_subaddr(msg, 0);
    Msg_set_seq(msg, uint8_t(slot * 10 + counters[slot]));
    Msg_set_flags(msg, uint8_t(((this_38_connport & 3) << 6) | 3));
    Msg_set_rc(msg, 1);
    Msg_set_len(msg, REQUEST_LEN);
    std::memcpy(Msg_payload(msg), header, HIST_HEADER_SIZE);
    put_u32le(Msg_payload(msg) + HIST_HEADER_SIZE, uint32_t(Db_getval(hist_ldp_create_time, ldp)));
    Route_message(msg);
}

bool Any_waiting()
{
    for (int s = 0; s < TREND_SLOTS; ++s)
        if (State(s) == DUE || State(s) == SENT) return true;
    return false;
}

// ---- Statistics: the header in sample entries 3 to 6, the results in 0 to 2 ----

void Stats_header(int slot, uint8_t* out)
{
    for (int k = 0; k < 4; ++k)
        put_u32le(out + 4 * k, uint32_t(Db_getval(hist_disp_sample_buf, slot + 1, STATS_HEADER_ENTRY + k + 1)));
}

void Set_stats_header(int slot, const uint8_t* in)
{
    for (int k = 0; k < 4; ++k) Put_sample(slot, STATS_HEADER_ENTRY + k, int32_t(get_u32le(in + 4 * k)));
}

}  // namespace

int Retrieve_samples()
{
    if (refresh_mode != REFRESH_REBUILD) Set_msg_timeout(0);
    const window w = Trend_window();
    if (Db_getval(hist_disp_start_time) == 0)
        Gl_putval(int32_t(w.now - uint32_t(w.count - 1) * uint32_t(w.step)), hist_disp_start_time);
    const uint32_t start = uint32_t(Db_getval(hist_disp_start_time));
    const uint32_t newest = Newest(w, start);
    if (start > newest) {
        for (int s = 0; s < TREND_SLOTS; ++s) Fill(s, 0, w.count, SAMPLE_INVALID);
        return 0;
    }
    const bool waiting = Any_waiting();
    Stop_history_timer();
    for (int s = 0; s < TREND_SLOTS; ++s)
        if (State(s) <= SENT) Header(s)[SREQ_STATE] = IDLE;
    const uint32_t end = std::min(start + uint32_t(w.count - 1) * uint32_t(w.step), newest);
    bool request = false;
    for (int s = 0; s < TREND_SLOTS; ++s) request |= Fill_slot(s, w, start, end, newest);
    if (!request) return 0;
    Show_phrase_msg(MPH_Reading_history_data);
    if (waiting) Start_history_timer();
    else Send_sample_requests();
    return 1;
}

void Send_sample_requests()
{
    for (int s = 0; s < TREND_SLOTS; ++s) {
        const int ldp = Slot_ldp(s);
        if (!Valid_ldp(ldp) || State(s) != DUE || get_u16le(Header(s) + SREQ_LDP) != ldp) continue;
        uint8_t request[HIST_HEADER_SIZE];
        std::memcpy(request, Header(s), HIST_HEADER_SIZE);
        Send_request(s, CODE_HIST_SAMPLES, request, ldp);
        Header(s)[SREQ_STATE] = SENT;
    }
}

int Receive_samples(const task_msg* msg)
{
    const int slot = Msg_seq(msg) / 10;
    const int counter = Msg_seq(msg) % 10;
    const window w = Trend_window();
    if (slot >= TREND_SLOTS || Msg_len(msg) != HIST_PAGE_SIZE) {
        bool any = false;
        for (int s = 0; s < TREND_SLOTS; ++s) {
            if (State(s) == IDLE) continue;
            any = true;
            Header(s)[SREQ_STATE] = IDLE;
            Fill(s, 0, TREND_SAMPLES, SAMPLE_GAP);
        }
        if (any && Sample_screen()) Show_phrase_msg(MPH_Operation_Failed);
        return 3;
    }
    const uint8_t* reply = Msg_payload(msg) + HIST_DATA_SIZE;
    const uint8_t* held = Header(slot);
    const int ldp = Slot_ldp(slot);
    if (counter != counters[slot] || get_u32le(reply + SREQ_TIME) != get_u32le(held + SREQ_TIME) ||
        held[SREQ_STATE] != SENT)
        return 0;
    if (reply[SREQ_RATE] < 1 || reply[SREQ_RATE] > 11 || !Valid_ldp(ldp) || get_u16le(reply + SREQ_LDP) != ldp)
        return 0;
    std::memcpy(Page(slot), Msg_payload(msg), HIST_PAGE_SIZE);
    if (!Sample_screen()) return 0;
    if (!Any_waiting()) Set_msg_timeout(0);
    if (reply[SREQ_STATE] != IDLE) {
        const uint32_t start = uint32_t(Db_getval(hist_disp_start_time));
        const uint32_t limit = std::min(start + uint32_t(w.count - 1) * uint32_t(w.step), Newest(w, start));
        const int i = Decode(slot, ldp, 0, start, limit, w, false);
        Fill(slot, i, w.count, SAMPLE_INVALID);
    } else {
        Fill(slot, 0, w.count, SAMPLE_GAP);
    }
    return Any_waiting() ? 0 : 3;
}

void Request_hist_stats()
{
    const uint32_t now = Secs_since_1970();
    const uint32_t start = uint32_t(Db_getval(hist_disp_start_time));
    bool all_digital = true, any = false;
    for (int s = 0; s < TREND_SLOTS; ++s) {
        const int ldp = Slot_ldp(s);
        uint8_t h[HIST_HEADER_SIZE] = {};
        if (Valid_ldp(ldp)) {
            put_u32le(h + SREQ_TIME, now);
            put_u32le(h + SREQ_START, start);
            put_u32le(h + SREQ_END, start + STATS_WINDOW);
            put_u16le(h + SREQ_LDP, uint16_t(ldp));
            h[SREQ_STATE] = SENT;
            Fill(s, 0, 3, SAMPLE_PENDING);
            const int node = Db_getval(hist_ldp_node_type, ldp);
            all_digital &= node == 0 || node == 1;
            any = true;
        } else {
            Fill(s, 0, 3, SAMPLE_INVALID);
        }
        Set_stats_header(s, h);
    }
    // Digital points have no minimum and maximum lines: the rows below move up to close the gap.
    if (any && all_digital)
        for (int f = 0; f < screen_copy.field_count && f < SCREEN_FIELD_MAX; ++f)
            if (v_fld[f].row >= 18 && v_fld[f].row <= 21) v_fld[f].row = uint8_t(v_fld[f].row - 5);
    if (!any) return;
    Show_phrase_msg(MPH_Reading_history_data);
    for (int s = 0; s < TREND_SLOTS; ++s) {
        uint8_t h[HIST_HEADER_SIZE];
        Stats_header(s, h);
        if (h[SREQ_STATE] == SENT) Send_request(s, CODE_HIST_STATS, h, get_u16le(h + SREQ_LDP));
    }
}

void Receive_hist_stats(const task_msg* msg)
{
    if (current_screen_id != SCN_10_0100) return;
    const int slot = Msg_seq(msg) / 10;
    if (slot >= TREND_SLOTS || Msg_len(msg) != STATS_REPLY_LEN) {
        uint8_t h[HIST_HEADER_SIZE];
        for (int s = 0; s < TREND_SLOTS; ++s) {
            Fill(s, 0, 3, SAMPLE_GAP);
            Stats_header(s, h);
            h[SREQ_STATE] = IDLE;
            Set_stats_header(s, h);
        }
        Show_phrase_msg(MPH_Operation_Failed);
        return;
    }
    const uint8_t* p = Msg_payload(msg);
    uint8_t h[HIST_HEADER_SIZE];
    Stats_header(slot, h);
    const int ldp = Slot_ldp(slot);
    if (Msg_seq(msg) % 10 != counters[slot] || std::memcmp(p, h, 12) != 0 ||
        get_u16le(p + SREQ_LDP) != get_u16le(h + SREQ_LDP) || h[SREQ_STATE] != SENT || !Valid_ldp(ldp))
        return;
    h[SREQ_STATE] = IDLE;
    Set_stats_header(slot, h);
    bool waiting = false;
    for (int s = 0; s < TREND_SLOTS; ++s) {
        uint8_t other[HIST_HEADER_SIZE];
        Stats_header(s, other);
        waiting |= other[SREQ_STATE] == SENT;
    }
    if (!waiting) Set_msg_timeout(0);
    for (int k = 0; k < 3; ++k)
        Put_sample(slot, k, p[SREQ_STATE] != IDLE ? int32_t(get_u32le(p + HIST_HEADER_SIZE + 4 * k)) : SAMPLE_GAP);
}

void Trend_check_realtime()
{
    if (!Db_getval(hist_disp_sampling_realtime) || !Sample_screen()) return;
    const window w = Trend_window();
    const uint32_t b = w.now - uint32_t(w.count - 1) * uint32_t(w.step);
    const uint32_t g = uint32_t(std::min<int32_t>(w.step, 3600));
    if (int32_t(b - b % g) != Db_getval(hist_disp_start_time)) {
        Gl_putval(0, hist_disp_start_time);
        Raise_refresh_mode(REFRESH_CLEAR);
    }
}
