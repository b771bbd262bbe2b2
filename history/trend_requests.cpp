// The controller's answers to the trend and statistics requests of the history screens.
#include "history/trend_requests.h"

#include <algorithm>
#include <cstring>

#include "Database/db_access.h"
#include "history/hist_cursor.h"
#include "history/hist_store.h"
#include "kernel/message.h"

namespace {

constexpr int REPLY_SAMPLES = HIST_PAGE_SIZE;
// The 16-byte header and three 4-byte results.
constexpr int REPLY_STATS = 28;
constexpr int MAX_VALUES = HIST_DATA_SIZE;

// A copy of the request, taken out of the message because Serve_sample_request loads history pages
// over the same payload.
struct request {
    uint8_t header[HIST_HEADER_SIZE];
    int32_t create_time;
    uint32_t time() const { return get_u32le(header + SREQ_TIME); }
    uint32_t start() const { return get_u32le(header + SREQ_START); }
    uint32_t end() const { return get_u32le(header + SREQ_END); }
    int ldp() const { return get_u16le(header + SREQ_LDP); }
    int rate() const { return header[SREQ_RATE]; }
};

request Take_request(const task_msg* msg)
{
    request r;
    std::memcpy(r.header, Msg_payload(msg), HIST_HEADER_SIZE);
    r.create_time = int32_t(get_u32le(Msg_payload(msg) + HIST_HEADER_SIZE));
    return r;
}

// The range test comes first, as the number then indexes the database. The creation time ties the
// request to one definition of the point: after the LDP is set up anew, requests for the old one
// fail here. A creation time of 0 is refused even if the database holds 0 too.
bool Valid(const request& r)
{
    return r.ldp() >= 1 && r.ldp() <= HIST_MAX_LDPS && r.create_time != 0 &&
           Db_getval(hist_ldp_create_time, r.ldp()) == r.create_time;
}

int Ldp_rate(int ldp) { return Db_getval(hist_ldp_samp_rate, ldp); }
int Ldp_type(int ldp) { return Db_getval(hist_ldp_data_type, ldp); }

// True when the previous-page number of a header leads to no archive page: 0, or a number past the
// end of the archive.
bool Beyond_archive(int previous) { return previous == 0 || previous >= HIST_ARCHIVE_FIRST + int(max_flash_hist_pages); }

// The first sample time the window needs: one of the LDP's own intervals before its start.
uint32_t Window_from(const request& r)
{
    const uint32_t step0 = uint32_t(std::max(1, Hist_sample_interval(Ldp_rate(r.ldp()))));
    // With a 5 s interval and a start of 1000 this gives 996, so a sample taken at 996 to 1000,
    // still in force at the start, is found. A start smaller than the interval gives 1 instead of
    // wrapping below zero.
    return r.start() < step0 ? 1 : r.start() - step0 + 1;
}

// Finds the page of the window end. 0 with the loaded page of the LDP (or none) in the payload.
int Find(uint8_t* payload, const request& r, bool valid)
{
    if (!valid) return 0;
    return Hist_find_page(payload, HIST_CURRENT_PAGE, r.ldp(), Window_from(r), r.end());
}

void Reply_header(uint8_t* h, const request& r, uint32_t first, uint32_t last, int rate, int state)
{
    put_u32le(h + SREQ_TIME, r.time());
    put_u32le(h + SREQ_START, first);
    put_u32le(h + SREQ_END, last);
    put_u16le(h + SREQ_LDP, uint16_t(r.ldp()));
    h[SREQ_RATE] = uint8_t(rate);
    h[SREQ_STATE] = uint8_t(state);
}

// Writes one value of a re-coded page; false when it does not fit.
bool Put_value(uint8_t* data, int* at, int32_t v, int width, bool first)
{
    if (Is_no_data(v)) {
        if (*at >= HIST_DATA_SIZE) return false;
        data[(*at)++] = v == SAMPLE_SUSPENDED ? HIST_CODE_SUSPENDED : v == SAMPLE_OFFLINE ? HIST_CODE_OFFLINE : HIST_CODE_GAP;
        return true;
    }
    uint8_t bytes[4];
    Hist_put_value(bytes, width, v);
    const bool prefix = !first || (bytes[0] >= HIST_CODE_RUN1 && bytes[0] <= HIST_CODE_SUSPENDED);
    if (*at + width + (prefix ? 1 : 0) > HIST_DATA_SIZE) return false;
    if (prefix) data[(*at)++] = HIST_CODE_ABSOLUTE;
    std::memcpy(data + *at, bytes, size_t(width));
    *at += width;
    return true;
}

// The factor 10 of leak detector channels and of the calculated inputs shown in tenths.
int32_t Scaled(int ldp, int32_t v)
{
    // Multiplying a no-data marker would turn it into an ordinary number.
    if (Is_no_data(v)) return v;
    const int pnum = Db_getval(hist_ldp_param_num, ldp);
    const int arg1 = Db_getval(hist_ldp_param_args, ldp, 1);
    if (pnum == anlg_current_value && Db_getval(boot_anlg_pnum, BPINDEX, arg1) == glob_leak_detect) return v * 10;
    if (pnum == mis_si && Db_getval(hist_ldp_param_type, ldp) == 20) return v * 10;
    return v;
}

}  // namespace

// Answers in one of three ways: the stored page as it is, when it reaches back to the window start
// or has no older page; a page re-coded at the requested rate, when the window spans several; or
// the request header with state 0 when refused.
void Serve_sample_request(task_msg* msg, int max_samples)
{
    const request r = Take_request(msg);
    uint8_t* payload = Msg_payload(msg);
    uint8_t* reply = payload + HIST_DATA_SIZE;
    // Keeps the count within the values array below.
    if (max_samples > MAX_VALUES) max_samples = MAX_VALUES;
    Msg_set_rc(msg, 0);
    Msg_set_len(msg, REPLY_SAMPLES);
    const bool valid = Valid(r);
    int page = Find(payload, r, valid);
    if (page == 0) {
        if (valid && Hdr_ldp(reply) == r.ldp()) {
            const uint32_t last = Hdr_last_time(reply);
            const int state = last == 0 || last >= Window_from(r) ? 3 : 4;
            Reply_header(reply, r, Hdr_first_time(reply), last, Ldp_rate(r.ldp()), state);
        } else {
            // The search may have loaded a page over the request, so its header is put back from
            // the copy.
            std::memcpy(reply, r.header, HIST_HEADER_SIZE);
            reply[SREQ_STATE] = 0;
        }
        return;
    }
    const int own_rate = Ldp_rate(r.ldp());
    int state = Beyond_archive(Hdr_previous(reply)) ? 3 : 4;
    if (state == 3 || Hdr_first_time(reply) <= r.start()) {
        Reply_header(reply, r, Hdr_first_time(reply), Hdr_last_time(reply), own_rate, state);
        return;
    }
    // The window spans pages: one page of absolute values at the requested rate.
    const int type = Ldp_type(r.ldp());
    const int width = Hist_value_width(type);
    // What fits 512 bytes with a prefix on every value: 256 x 2, 170 x 3 or 102 x 5 bytes.
    const int limit = type == 0 ? 256 : type >= 1 && type <= 3 ? 170 : 102;
    const int max = std::min(max_samples, limit);
    const int rate = r.rate();
    const int32_t step = Hist_sample_interval(rate);
    // A window of N steps needs N + 1 values: with max 60 and 30 s, 1770 s gives 59 and is served,
    // 1800 s gives 60 and is refused. The step is tested before it divides.
    if (rate == 0 || rate > 11 || step <= 0 || width == 0 || int64_t(max) <= int64_t(r.end() - r.start()) / step) {
        std::memcpy(reply, r.header, HIST_HEADER_SIZE);
        reply[SREQ_STATE] = 0;
        return;
    }
    int32_t values[MAX_VALUES];
    int remaining = max;
    uint32_t t = r.end();
    state = 3;
    // Fills values from the back, newest page first, while the cursor runs forward inside a page.
    // With t 1000, a page starting at 905 and a 30 s step, n is 4: t drops to 880, and 910, 940,
    // 970 and 1000 go to the last four free places.
    while (page != 0 && remaining > 0) {
        const uint32_t first = Hdr_first_time(reply);
        const int n = std::min<int64_t>(remaining, t >= first ? (t - first) / uint32_t(step) + 1 : 0);
        if (n <= 0) break;
        remaining -= n;
        t -= uint32_t(n) * uint32_t(step);
        sample_cursor c{};
        Hist_cursor_start(&c, reply, payload, own_rate, type);
        for (int i = 0; i < n; ++i) {
            Hist_cursor_next(t + uint32_t(i + 1) * uint32_t(step), &c);
            values[remaining + i] = c.value;
        }
        if (t < r.start()) break;
        page = Hist_find_page(payload, page, r.ldp(), Window_from(r), t);
        state = page != 0 ? 4 : 3;
    }
    const int count = max - remaining;
    uint8_t data[HIST_DATA_SIZE] = {};
    int at = 0;
    for (int i = 0; i < count; ++i)
        if (!Put_value(data, &at, values[remaining + i], width, i == 0)) break;
    if (at < HIST_DATA_SIZE) data[at] = HIST_CODE_ABSOLUTE;
    // Written after the last page is decoded, since the payload held the pages until then.
    std::memcpy(payload, data, HIST_DATA_SIZE);
    // The first time follows from the values found: 60 values at 30 s start 1770 s before the end.
    // With none, it equals the end.
    Reply_header(reply, r, r.end() - uint32_t(std::max(count - 1, 0)) * uint32_t(step), r.end(), rate, state);
}

// Walks the pages from newest to oldest and gathers totals; digital points give minutes on, tenths
// of a percent on and changes to on, others minimum, maximum and average.
void Serve_stats_request(task_msg* msg)
{
    const request r = Take_request(msg);
    uint8_t* payload = Msg_payload(msg);
    Msg_set_rc(msg, 0);
    Msg_set_len(msg, REPLY_STATS);
    const bool valid = Valid(r);
    // Static, so calls must not overlap, and an earlier call's page stays in it; hence valid is
    // tested before its header is believed.
    static uint8_t page[HIST_PAGE_SIZE];
    int number = Find(page, r, valid);
    uint8_t header[HIST_HEADER_SIZE];
    std::memcpy(header, r.header, HIST_HEADER_SIZE);
    // These stay in the reply when no page covers the window.
    int32_t results[3] = {SAMPLE_INVALID, SAMPLE_INVALID, SAMPLE_INVALID};
    if (number == 0) {
        if (!(valid && Hdr_ldp(page + HIST_DATA_SIZE) == r.ldp())) header[SREQ_STATE] = 0;
    } else {
        const int ldp = r.ldp();
        const int rate = Ldp_rate(ldp), type = Ldp_type(ldp);
        const int32_t step = Hist_sample_interval(rate);
        const int node = Db_getval(hist_ldp_node_type, ldp);
        const bool digital = node == 0 || node == 1;
        int64_t sum = 0, count = 0, on = 0, changes = 0;
        int32_t lo = 0, hi = 0;
        bool have_newer = false;
        int32_t newer_first = 0;
        // Pages from the window end back to its start; each decoded oldest first.
        for (int guard = 0; number != 0 && step > 0 && guard <= int(max_flash_hist_pages) + HIST_MAX_LDPS; ++guard) {
            const uint8_t* h = page + HIST_DATA_SIZE;
            const uint32_t from = std::max(Hdr_first_time(h), r.start());
            const uint32_t to = std::min(Hdr_last_time(h), r.end());
            sample_cursor c{};
            Hist_cursor_start(&c, h, page, rate, type);
            bool first_value = true;
            int32_t previous = 0, page_first = 0;
            // Starts at the page's first time to stay on its sample grid, even if the window
            // starts later. The second condition ends the loop if t wraps past 32 bits.
            for (uint32_t t = Hdr_first_time(h); t <= to && t >= Hdr_first_time(h); t += uint32_t(step)) {
                if (t < from) continue;
                Hist_cursor_next(t, &c);
                const int32_t v = c.value;
                // No-data samples count neither as on nor as off, and leave previous alone: 0,
                // gap, 1 is one change.
                if (Is_no_data(v)) continue;
                if (digital) {
                    if (v != 0) ++on;
                    if (!first_value && previous == 0 && v != 0) ++changes;
                } else {
                    const int32_t s = Scaled(ldp, v);
                    if (count == 0 || s < lo) lo = s;
                    if (count == 0 || s > hi) hi = s;
                    sum += s;
                }
                if (first_value) page_first = v;
                first_value = false;
                previous = v;
                ++count;
            }
            // The step from this page's last value to the first of the newer page.
            if (digital && have_newer && !first_value && previous == 0 && newer_first != 0) ++changes;
            // A page without values keeps the newer page's first value, so a change across it
            // still counts.
            if (!first_value) {
                have_newer = true;
                newer_first = page_first;
            }
            if (Hdr_first_time(h) <= r.start()) break;
            // Cannot wrap: the page's first time is above the window start here.
            const uint32_t before = Hdr_first_time(h) - 1;
            number = Hist_find_page(page, number, ldp, Window_from(r), before);
        }
        if (digital) {
            // Three of five samples on at 60 s give 3 minutes and 600 tenths of a percent. Part
            // minutes are dropped.
            results[0] = int32_t(on * step / 60);
            results[1] = count ? int32_t(on * 1000 / count) : 0;
            results[2] = int32_t(changes);
        } else if (count) {
            results[0] = lo;
            results[1] = hi;
            results[2] = int32_t(sum / count);
        } else {
            // Pages were found but held no values in the window.
            results[0] = results[1] = results[2] = 0;
        }
    }
    std::memcpy(payload, header, HIST_HEADER_SIZE);
    for (int i = 0; i < 3; ++i) put_u32le(payload + HIST_HEADER_SIZE + 4 * i, uint32_t(results[i]));
}
