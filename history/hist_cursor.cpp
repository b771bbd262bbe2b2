// Sample cursors and the page search of a logged data point's chain of pages.
#include "history/hist_cursor.h"

#include <algorithm>
#include <cstring>

#include "Database/db_access.h"
#include "history/hist_store.h"

namespace {

// Seconds per slot by rate code. Code 0 gives -1, as do codes outside the table, and
// Hist_cursor_next does not step with such an interval.
constexpr int32_t sample_rates[12] = {-1, 5, 30, 60, 120, 600, 1800, 3600, 10800, 21600, 43200, 86400};

int32_t Create_time(int ldp) { return Db_getval(hist_ldp_create_time, ldp); }

bool Header_belongs(const uint8_t* h, int ldp, int32_t create_time)
{
    return Hdr_ldp(h) == ldp && Hdr_create_time(h) == create_time;
}

// Reads an absolute value at pos; SAMPLE_INVALID when it would run past the data or the type
// has no coding.
int32_t Read_value(const sample_cursor* c, uint16_t* pos)
{
    const int width = Hist_value_width(c->data_type);
    // A refusal leaves pos where it was. With a width of 2, pos 510 still fits in the 512 data
    // bytes and pos 511 does not.
    if (width == 0 || *pos + width > HIST_DATA_SIZE) return SAMPLE_INVALID;
    const int32_t v = Hist_get_value(c->data + *pos, width, c->data_type);
    *pos = uint16_t(*pos + width);
    return v;
}

}  // namespace

int32_t Hist_sample_interval(int rate_code)
{
    return rate_code >= 0 && rate_code < 12 ? sample_rates[rate_code] : -1;
}

void Hist_cursor_start(sample_cursor* c, const uint8_t* header, const uint8_t* data, int rate_code, int data_type)
{
    c->header = header;
    c->data = data;
    c->time = Hdr_first_time(header);
    c->run_remaining = 0;
    c->run_code_pos = 0;
    // Hist_cursor_next rewinds with 255 for both codes, so the interval and type of the first
    // start must survive here.
    if (rate_code != 255) c->interval = Hist_sample_interval(rate_code);
    if (data_type != 255) c->data_type = uint8_t(data_type);
    c->pos = 0;
    // The first sample is a one-byte no-data code, an absolute value behind its code byte, or an
    // absolute value with no code byte, which then begins at offset 0.
    switch (data[0]) {
    case HIST_CODE_GAP: c->value = SAMPLE_GAP; c->pos = 1; return;
    case HIST_CODE_OFFLINE: c->value = SAMPLE_OFFLINE; c->pos = 1; return;
    case HIST_CODE_SUSPENDED: c->value = SAMPLE_SUSPENDED; c->pos = 1; return;
    case HIST_CODE_ABSOLUTE: c->pos = 1; break;
    default: break;
    }
    const uint16_t at = c->pos;
    c->value = Read_value(c, &c->pos);
    if (c->value == SAMPLE_INVALID) c->pos = at;
}

void Hist_cursor_next(uint32_t t, sample_cursor* c)
{
    const uint32_t first = Hdr_first_time(c->header);
    const uint32_t last = Hdr_last_time(c->header);
    if (last == 0 || t < first) {
        c->value = SAMPLE_INVALID;
        return;
    }
    // Codes can only be decoded forwards, so an earlier t starts again from the first sample. So
    // does an invalid value, which gives no base for further steps.
    if (t < c->time || c->value == SAMPLE_INVALID) Hist_cursor_start(c, c->header, c->data, 255, 255);
    // A page without a usable interval has only its first sample.
    if (c->interval <= 0) {
        if (t > last) c->value = SAMPLE_GAP;
        return;
    }
    const uint32_t step = uint32_t(c->interval);
    // Testing t >= step first keeps the unsigned t - step from wrapping. The loop ends on the last
    // slot not after t: with time 1000, step 60 and t 1130 it goes to 1060, then 1120, and stops.
    while (t >= step && c->time <= t - step) {
        if (c->run_remaining > 0) {
            // A run is crossed in one move. With step 5, time 100, t 123 and 10 slots left, 18 / 5
            // + 1 gives 4 slots, so time becomes 120 and 6 stay for a later call.
            const uint32_t k = std::min(c->run_remaining, (t - step - c->time) / step + 1);
            c->time += k * step;
            c->run_remaining -= k;
            continue;
        }
        c->time += step;
        // No code is read for a slot after the page's last sample, so pos is left alone and the
        // value is a gap.
        if (last < t && last < c->time) {
            c->value = SAMPLE_GAP;
            return;
        }
        if (c->pos > HIST_DATA_SIZE - 1) {
            c->value = SAMPLE_INVALID;
            return;
        }
        const uint16_t code_pos = c->pos;
        const uint8_t code = c->data[c->pos++];
        switch (code) {
        case HIST_CODE_GAP: c->value = SAMPLE_GAP; break;
        case HIST_CODE_OFFLINE: c->value = SAMPLE_OFFLINE; break;
        case HIST_CODE_SUSPENDED: c->value = SAMPLE_SUSPENDED; break;
        case HIST_CODE_ABSOLUTE:
            c->value = Read_value(c, &c->pos);
            if (c->value == SAMPLE_INVALID) return;
            break;
        case HIST_CODE_RUN1:
        case HIST_CODE_RUN2:
        case HIST_CODE_RUN4: {
            const int n = code == HIST_CODE_RUN1 ? 1 : code == HIST_CODE_RUN2 ? 2 : 4;
            if (c->pos + n > HIST_DATA_SIZE) {
                c->value = SAMPLE_INVALID;
                return;
            }
            uint32_t length = 0;
            // The length is stored high byte first: bytes 1 and 44 make 300.
            for (int i = 0; i < n; ++i) length = (length << 8) | c->data[c->pos + i];
            c->pos = uint16_t(c->pos + n);
            c->run_code_pos = code_pos;
            // The slot just stepped onto is the run's first, so a length of 300 leaves 299; a
            // length of 0 counts as 1. The value is not touched, which is what repeats it.
            c->run_remaining = length > 0 ? length - 1 : 0;
            break;
        }
        default:
            // A difference on a no-data value has nothing to add to.
            if (!Is_no_data(c->value)) c->value += int8_t(code);
            break;
        }
    }
}

bool Hist_load_header(uint8_t* header, int page, int ldp)
{
    bool loaded = false;
    if (page == ldp && ldp >= 1 && ldp <= HIST_MAX_LDPS) {
        std::memcpy(header, Hist_current_page(ldp) + HIST_DATA_SIZE, HIST_HEADER_SIZE);
        loaded = true;
    } else if (page >= HIST_ARCHIVE_FIRST && Archead_get(header, page) == HIST_HEADER_SIZE) {
        loaded = true;
    }
    if (loaded && ldp >= 1 && ldp <= HIST_MAX_LDPS && Header_belongs(header, ldp, Create_time(ldp))) return true;
    // A header that was read but belongs to another LDP is wiped as well. Its zero last time makes
    // Hist_cursor_next answer SAMPLE_INVALID.
    std::memset(header, 0, HIST_HEADER_SIZE);
    return false;
}

int Hist_load_page(uint8_t* page_buffer, int page, int ldp)
{
    const bool known = ldp >= 1 && ldp <= HIST_MAX_LDPS;
    const int32_t create = known ? Create_time(ldp) : 0;
    if (known && page == ldp) {
        std::memcpy(page_buffer, Hist_current_page(ldp), HIST_PAGE_SIZE);
        return 1;
    }
    uint8_t header[HIST_HEADER_SIZE];
    if (known && Is_archive_page(page) && Archead_get(header, page) == HIST_HEADER_SIZE &&
        Header_belongs(header, ldp, create) && Arcpage_get(page_buffer, page) == HIST_PAGE_SIZE)
        return 1;
    Hdr_set(page_buffer + HIST_DATA_SIZE, create, 0, 0, uint16_t(known ? ldp : 0), 0);
    return 0;
}

int Hist_find_page(uint8_t* page_buffer, int page, int ldp, uint32_t from, uint32_t to)
{
    uint8_t* h = page_buffer + HIST_DATA_SIZE;
    const int32_t create = ldp >= 1 && ldp <= HIST_MAX_LDPS ? Create_time(ldp) : 0;
    const bool page_ok = page == HIST_CURRENT_PAGE || page == ldp || Is_archive_page(page);
    if (create == 0 || !page_ok) {
        put_u16le(h + 12, 0);
        return 0;
    }
    uint8_t header[HIST_HEADER_SIZE];
    if (page == HIST_CURRENT_PAGE) {
        std::memcpy(header, Hist_current_page(ldp) + HIST_DATA_SIZE, HIST_HEADER_SIZE);
        if (!Header_belongs(header, ldp, create)) {
            Hdr_set(h, create, 0, 0, uint16_t(ldp), 0);
            return 0;
        }
        page = ldp;
    } else if (Header_belongs(h, ldp, create)) {
        // A buffer that already holds a page of this LDP supplies the starting header without a
        // read. The caller must pass the page number that goes with that buffer.
        std::memcpy(header, h, HIST_HEADER_SIZE);
    } else if (!Hist_load_header(header, page, ldp)) {
        put_u16le(h + 12, 0);
        return 0;
    }
    // The walk only goes back in time, so when the starting page already ends before the window
    // there is nothing to find.
    if (Hdr_last_time(header) < from) {
        Hist_load_page(page_buffer, page, ldp);
        return 0;
    }
    // Every step goes to a strictly earlier page, so the walk ends within the archive's size.
    for (;;) {
        // The first page met that starts at or before `to` is the answer: with pages starting at
        // 1000, 2000 and 3000, a `to` of 2500 passes over 3000 and stops at 2000.
        if (Hdr_first_time(header) <= to) return Hist_load_page(page_buffer, page, ldp) ? page : 0;
        const int previous = Hdr_previous(header);
        uint8_t before[HIST_HEADER_SIZE];
        bool linked = false;
        if (previous >= 1 && previous <= HIST_MAX_LDPS) {
            std::memcpy(before, Hist_current_page(previous) + HIST_DATA_SIZE, HIST_HEADER_SIZE);
            linked = true;
        } else if (Is_archive_page(previous)) {
            linked = Hist_load_header(before, previous, ldp);
        }
        if (!linked || !Header_belongs(before, ldp, create) || Hdr_first_time(before) >= Hdr_first_time(header)) {
            Hist_load_page(page_buffer, page, ldp);
            return 0;
        }
        page = previous;
        std::memcpy(header, before, HIST_HEADER_SIZE);
    }
}

uint32_t Hist_oldest_time(int ldp)
{
    if (ldp < 1 || ldp > HIST_MAX_LDPS) return 0;
    const int32_t create = Create_time(ldp);
    if (create == 0) return 0;
    uint8_t header[HIST_HEADER_SIZE];
    std::memcpy(header, Hist_current_page(ldp) + HIST_DATA_SIZE, HIST_HEADER_SIZE);
    if (!Header_belongs(header, ldp, create)) return 0;
    uint32_t first = Hdr_first_time(header), last = Hdr_last_time(header);
    for (int previous = Hdr_previous(header); Is_archive_page(previous); previous = Hdr_previous(header)) {
        // Reading overwrites header, so first and last keep the times of the last accepted page; a
        // link that fails a test leaves the result unchanged.
        if (Archead_get(header, previous) != HIST_HEADER_SIZE || !Header_belongs(header, ldp, create)) break;
        if (Hdr_first_time(header) >= first || Hdr_last_time(header) >= last) break;
        first = Hdr_first_time(header);
        last = Hdr_last_time(header);
    }
    return first;
}
