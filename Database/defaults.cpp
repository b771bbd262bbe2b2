// Default values of the parameter records, and the default functions of the records whose
// defaults are computed.
//
// A record is set to its default element by element in storage order (last dimension fastest).
// Without a default function every element gets the same image, built once from the record's
// default value; when that image is one repeated byte and no change has to be counted, the
// whole record is filled in one step, which keeps a full clear of 3011 records to one memory
// fill for most of them. With a default function each element's value slot is prepared (the
// default value, or a buffer pre-filled with the default byte), the function adjusts it from
// the element's indexes (its dimension list) or from the state of the unit, and the slot is
// stored in the record's storage type. Defaulting never runs a change hook and forwards
// nothing; it only counts a change for records tracked by quik_prl when asked to.
#include "Database/defaults.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "Database/converters.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "kernel/calendar.h"
#include "kernel/system.h"
#include "kernel/text_utils.h"
#include "platform/untouched_pages.h"
#include "text/phrases.h"
#include "ids/field_phrases.h"

namespace {

// Element sizes are bytes, so one element always fits.
constexpr size_t ELEMENT_BUFFER = 256;

bool Is_numeric(uint8_t storage) { return storage <= DB_LONG; }

bool Is_tracked(int pidx)
{
    const int prl = Db_pidx(quik_prl);
    if (prl < 0 || uint32_t(pidx) >= Pdef_element_count(prl)) return false;
    const uint8_t* p = pdef[prl].value + size_t(pidx) * 2;
    return p[0] != 0 || p[1] != 0;
}

// A pass that defaults every record (Db_begin_default_pass .. Db_end_default_pass) knows which
// pages of the value areas the process has never touched: they still hold zeros, so a zero
// default is not written there, and the page is neither read nor written. Untouched pages stay
// off the process's resident memory; a fresh database has only its pages of non-zero defaults
// resident. Outside such a pass every page counts as touched and values are stored as usual.
struct fresh_area {
    const uint8_t* begin;
    const uint8_t* end;
    uintptr_t first_page;
    uint8_t* untouched;
    size_t pages;
};

uint8_t image_untouched[(sizeof db_image + 4095) / 4096 + 1];
uint8_t work_untouched[(sizeof db_work_area + 4095) / 4096 + 1];
fresh_area fresh_areas[2];
bool default_pass;

fresh_area* Fresh_area(const uint8_t* at)
{
    if (!default_pass) return nullptr;
    for (fresh_area& a : fresh_areas)
        if (at >= a.begin && at < a.end && a.pages != 0) return &a;
    return nullptr;
}

// True when every page of [at, at + n) is untouched.
bool Untouched(const uint8_t* at, size_t n)
{
    const fresh_area* a = Fresh_area(at);
    if (!a || n == 0 || at + n > a->end) return false;
    const size_t page = platform::Page_size();
    const size_t first = uintptr_t(at) / page - a->first_page;
    const size_t last = (uintptr_t(at) + n - 1) / page - a->first_page;
    for (size_t i = first; i <= last; ++i)
        if (!a->untouched[i]) return false;
    return true;
}

// Notes that [at, at + n) has been written.
void Touched(const uint8_t* at, size_t n)
{
    fresh_area* a = Fresh_area(at);
    if (!a || n == 0) return;
    const size_t page = platform::Page_size();
    const size_t first = uintptr_t(at) / page - a->first_page;
    size_t last = (uintptr_t(at) + n - 1) / page - a->first_page;
    if (last >= a->pages) last = a->pages - 1;
    for (size_t i = first; i <= last; ++i) a->untouched[i] = 0;
}

bool All_zero(const uint8_t* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i] != 0) return false;
    return true;
}

// Stores n bytes of image at `at`.
void Store(uint8_t* at, const uint8_t* image, size_t n)
{
    if (default_pass && All_zero(image, n) && Untouched(at, n)) return;
    std::memcpy(at, image, n);
    Touched(at, n);
}

// Stores n bytes of the value b from `at` on, a page at a time.
void Store_fill(uint8_t* at, uint8_t b, size_t n)
{
    if (b != 0 || !Fresh_area(at)) {
        std::memset(at, b, n);
        Touched(at, n);
        return;
    }
    const size_t page = platform::Page_size();
    while (n > 0) {
        const size_t to_page_end = page - uintptr_t(at) % page;
        const size_t k = n < to_page_end ? n : to_page_end;
        if (!Untouched(at, k)) std::memset(at, 0, k);
        at += k;
        n -= k;
    }
}

// The element image of a numeric value in the record's storage type, little-endian.
void Numeric_image(const pdef_rec& r, int64_t value, uint8_t* image)
{
    uint32_t width = 4;
    if (r.storage == DB_BYTE) width = 1;
    else if (r.storage == DB_WORD || r.storage == DB_SWORD) width = 2;
    else if (r.storage == DB_FLOAT && r.esize != 4) width = 2;
    const uint32_t v = uint32_t(value);
    std::memset(image, 0, r.esize);
    for (uint32_t i = 0; i < width && i < r.esize; ++i) image[i] = uint8_t(v >> (8 * i));
}

// The image of an element without a default function.
void Plain_image(const pdef_rec& r, uint8_t* image)
{
    const uint8_t fill = uint8_t(r.dflt & 0xFF);
    if (Is_numeric(r.storage)) {
        Numeric_image(r, r.dflt, image);
    } else if (r.storage == DB_TEXT) {
        // A text default of 0 is the empty text, stored as an all-zero element.
        std::memset(image, fill, r.esize);
        image[r.esize - 1] = 0;
    } else {
        std::memset(image, fill, r.esize);
    }
}

// Stores image into every element, noting a difference while counting. Returns true when a
// stored byte changed.
bool Copy_elements(const pdef_rec& r, uint32_t n, const uint8_t* image, bool counting)
{
    bool changed = false;
    for (uint32_t k = 0; k < n; ++k) {
        uint8_t* at = r.value + size_t(k) * r.esize;
        if (counting && !changed && std::memcmp(at, image, r.esize) != 0) changed = true;
        Store(at, image, r.esize);
    }
    return changed;
}

// The default image of one element through the default function, its indexes in list.
void Function_image(int pidx, param_default_func func, dimension_list* list, uint8_t* image)
{
    const pdef_rec& r = pdef[pidx];
    uint8_t bytes[ELEMENT_BUFFER];
    std::memset(bytes, uint8_t(r.dflt & 0xFF), r.esize);
    if (r.storage == DB_TEXT) bytes[r.esize - 1] = 0;
    param_change_ctx ctx{};
    ctx.pnum = r.pnum;
    ctx.pidx = pidx;
    ctx.dims = list;
    ctx.language = sram_language;
    ctx.value = Is_numeric(r.storage) ? intptr_t(r.dflt) : reinterpret_cast<intptr_t>(bytes);
    func(&ctx);
    if (Is_numeric(r.storage)) {
        Numeric_image(r, int64_t(ctx.value), image);
    } else {
        std::memcpy(image, bytes, r.esize);
        if (r.storage == DB_TEXT) image[r.esize - 1] = 0;
    }
}

bool Default_by_function(int pidx, param_default_func func, bool counting)
{
    const pdef_rec& r = pdef[pidx];
    const uint32_t n = Pdef_element_count(pidx);
    dimension_list list;
    std::memset(&list, 0, sizeof list);
    int32_t idx[3] = {1, 1, 1};
    bool changed = false;
    for (uint32_t k = 0; k < n; ++k) {
        for (int d = 0; d < r.dim_count; ++d) list.index[r.dim_ids[d]] = idx[d];
        uint8_t image[ELEMENT_BUFFER];
        Function_image(pidx, func, &list, image);
        uint8_t* at = r.value + size_t(k) * r.esize;
        if (counting && !changed && std::memcmp(at, image, r.esize) != 0) changed = true;
        Store(at, image, r.esize);
        // Odometer over the dimensions, last one fastest; not advanced past the last element.
        if (k + 1 == n) break;
        for (int d = r.dim_count - 1; d >= 0; --d) {
            if (idx[d] < dim_table[r.dim_ids[d]].count) {
                ++idx[d];
                break;
            }
            idx[d] = 1;
        }
    }
    return changed;
}

bool Counts_on_this_unit() { return unit_type == UNIT_CONTROLLER; }

}  // namespace

void Db_default_pidx(int pidx, int count)
{
    if (pidx < 0 || pidx >= PARAM_COUNT) return;
    const pdef_rec& r = pdef[pidx];
    if (r.esize == 0) return;
    const bool counting = count != 0 && Is_tracked(pidx);
    bool changed;
    if (const param_default_func func = Db_default_func(pidx)) {
        changed = Default_by_function(pidx, func, counting);
    } else {
        uint8_t image[ELEMENT_BUFFER];
        Plain_image(r, image);
        bool one_byte = true;
        for (uint32_t i = 1; i < r.esize && one_byte; ++i) one_byte = image[i] == image[0];
        const uint32_t n = Pdef_element_count(pidx);
        if (!counting && one_byte) {
            Store_fill(r.value, image[0], size_t(n) * r.esize);
            changed = false;
        } else {
            changed = Copy_elements(r, n, image, counting);
        }
    }
    if (counting && changed) Db_count_change(r.pnum);
}

uint32_t Db_default_image(int pidx, uint32_t element, uint8_t* out, size_t size)
{
    if (pidx < 0 || pidx >= PARAM_COUNT || !out) return 0;
    const pdef_rec& r = pdef[pidx];
    if (r.esize == 0 || size < r.esize || element >= Pdef_element_count(pidx)) return 0;
    if (const param_default_func func = Db_default_func(pidx)) {
        int32_t idx[3];
        Db_element_indexes(pidx, element, idx);
        dimension_list list;
        std::memset(&list, 0, sizeof list);
        for (int d = 0; d < r.dim_count; ++d) list.index[r.dim_ids[d]] = idx[d];
        Function_image(pidx, func, &list, out);
    } else {
        Plain_image(r, out);
    }
    return r.esize;
}

int Db_default_element(int pidx, uint32_t element)
{
    uint8_t image[ELEMENT_BUFFER];
    if (Db_default_image(pidx, element, image, sizeof image) == 0) return 0;
    const pdef_rec& r = pdef[pidx];
    uint8_t* at = r.value + size_t(element) * r.esize;
    const bool changed = std::memcmp(at, image, r.esize) != 0;
    if (changed) std::memcpy(at, image, r.esize);
    return changed ? 1 : 0;
}

void Db_default_pnum(int pnum)
{
    const int pidx = Db_pidx(pnum);
    if (pidx >= 0) Db_default_pidx(pidx, Counts_on_this_unit());
}

void Db_default_prefix(const char* prefix)
{
    if (!prefix) return;
    const size_t len = std::strlen(prefix);
    const int count = Counts_on_this_unit();
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
        if (pdef[pidx].cls[0] == 'H') continue;
        if (std::strncmp(Pdef_name(pidx), prefix, len) == 0) Db_default_pidx(pidx, count);
    }
}

void Db_begin_default_pass()
{
    const auto map = [](fresh_area& a, uint8_t* area, size_t size, uint8_t* untouched, size_t room) {
        a.begin = area;
        a.end = area + size;
        a.first_page = uintptr_t(area) / platform::Page_size();
        a.untouched = untouched;
        a.pages = platform::Untouched_pages(area, size, untouched, room);
    };
    map(fresh_areas[0], db_image, sizeof db_image, image_untouched, sizeof image_untouched);
    map(fresh_areas[1], db_work_area, sizeof db_work_area, work_untouched, sizeof work_untouched);
    default_pass = true;
}

void Db_end_default_pass()
{
    default_pass = false;
    for (fresh_area& a : fresh_areas) a.pages = 0;
}

void Db_fill_defaults()
{
    Db_begin_default_pass();
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) Db_default_pidx(pidx, 0);
    Db_end_default_pass();
}

// ---- The default functions -------------------------------------------------------------
//
// Each takes the context of one element. Numeric records adjust ctx->value (storage units,
// floats in tenths); text and raw records adjust the element buffer ctx->value points to, of
// the record's element size. An index outside a table leaves the prepared default alone.

namespace {

// The element's 1-based index in dimension dim, 0 when the context carries none.
int Index_in(const param_change_ctx* ctx, int dim)
{
    if (!ctx->dims || dim < 0 || dim >= DIM_TABLE_SIZE) return 0;
    return ctx->dims->index[dim];
}

// The element buffer of a text or raw record and its size; none for anything else.
uint8_t* Element(const param_change_ctx* ctx, size_t* size)
{
    *size = 0;
    if (ctx->pidx < 0 || ctx->pidx >= PARAM_COUNT || ctx->value == 0) return nullptr;
    const pdef_rec& r = pdef[ctx->pidx];
    if (Is_numeric(r.storage)) return nullptr;
    *size = r.esize;
    return reinterpret_cast<uint8_t*>(ctx->value);
}

template <size_t N, typename T>
void From_table(param_change_ctx* ctx, int dim, const T (&table)[N])
{
    const int k = Index_in(ctx, dim);
    if (k >= 1 && size_t(k) <= N) ctx->value = intptr_t(table[k - 1]);
}

// Bytes first..first+count-1 of the element set to b, within the element.
void Fill(param_change_ctx* ctx, size_t first, size_t count, uint8_t b)
{
    size_t size;
    uint8_t* p = Element(ctx, &size);
    if (!p || first >= size) return;
    std::memset(p + first, b, count < size - first ? count : size - first);
}

// count little-endian words w from byte first on, within the element.
void Words(param_change_ctx* ctx, size_t first, size_t count, uint16_t w)
{
    size_t size;
    uint8_t* p = Element(ctx, &size);
    if (!p) return;
    for (size_t i = 0; i < count && first + 2 * i + 1 < size; ++i) {
        p[first + 2 * i] = uint8_t(w & 0xFF);
        p[first + 2 * i + 1] = uint8_t(w >> 8);
    }
}

constexpr uint16_t NO_VALUE = 0x7FFF;

// The text as the element's value: cut to the element, the rest of it zero.
void Put_text(param_change_ctx* ctx, const char* text)
{
    size_t size;
    uint8_t* p = Element(ctx, &size);
    if (!p || size == 0) return;
    std::memset(p, 0, size);
    Copy_text(reinterpret_cast<char*>(p), text, int(size - 1));
}

// A phrase cut to at most `most` bytes (never inside a two-byte character), a blank and the
// index: the index is kept whole when the element is short, the phrase gives way.
void Put_phrase_and_index(param_change_ctx* ctx, uint16_t phrase, int most, int index)
{
    size_t size;
    uint8_t* p = Element(ctx, &size);
    if (!p || size == 0) return;
    char suffix[16];
    const int n = std::snprintf(suffix, sizeof suffix, " %d", index);
    const int room = int(size) - 1 - n;
    std::memset(p, 0, size);
    if (room < 0) {
        Copy_text(reinterpret_cast<char*>(p), suffix, int(size - 1));
        return;
    }
    char* out = reinterpret_cast<char*>(p);
    const int kept = Copy_text(out, Get_phrase_lang(phrase, ctx->language),
                               most < room ? most : room);
    std::memcpy(out + kept, suffix, size_t(n));
}

// Today as month x 10000 + day x 100 + two-digit year.
int32_t Date_number()
{
    date_rec d{};
    Get_date_time(&d);
    return int32_t(d.month) * 10000 + int32_t(d.day) * 100 + int32_t(d.year % 100);
}

int32_t Time_number()
{
    date_rec d{};
    Get_date_time(&d);
    return int32_t(d.hour) * 10000 + int32_t(d.minute) * 100 + int32_t(d.second);
}

// The record whose per-record layout entry element k (1-based, over PARAM) describes: k - 1,
// or -1 beyond the table.
int Described_record(const param_change_ctx* ctx)
{
    const int k = Index_in(ctx, DIM_PARAM);
    return k >= 1 && k <= PARAM_COUNT ? k - 1 : -1;
}

const uint8_t* Value_area() { return db_image + DB_IMAGE_HEADER_SIZE; }

int32_t Stored_offset(int pidx)
{
    return int32_t(pdef[pidx].value - Value_area());
}

// The end of the value area: the offset plus size of the last stored record.
int32_t Value_area_end()
{
    for (int pidx = PARAM_COUNT - 1; pidx >= 0; --pidx) {
        if (pdef[pidx].cls[0] == 'R') continue;
        return Stored_offset(pidx) + int32_t(Pdef_element_count(pidx) * pdef[pidx].esize);
    }
    return 0;
}

int Dimension_count(int pidx, int d)
{
    const pdef_rec& r = pdef[pidx];
    return d < r.dim_count ? dim_table[r.dim_ids[d]].count : 1;
}

// Revision texts of the source units, as their version control wrote them.
constexpr const char* source_revisions[18] = {
    "$Revision:   1.99.1.2  $",      "$Revision:   1.149.1.8  $",
    "$Revision:   1.10  $",          "$Revision:   1.273.1.14  $",
    "$Revision:   1.116.1.7.1.0  $", "$Revision:   1.32  $",
    "$Revision:   1.54  $",          "$Revision:   1.73  $",
    "$Revision:   1.254.1.8  $",     "$Revision:   1.213.1.1  $",
    "$Revision:   1.53  $",          "$Revision:   1.97.1.0  $",
    "$Revision:   1.53  $",          "$Revision:   1.302.1.6  $",
    "$Revision:   1.47  $",          "$Revision:   1.238.1.9  $",
    "$Revision:   1.171.1.4  $",     "$Revision:   1.11  $",
};

bool Is_white(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The revision number of a revision text: after the colon and white space, up to 15
// characters, stopping at '$' or white space. out holds 16 bytes.
void Revision_number(const char* text, char* out)
{
    const char* p = std::strchr(text, ':');
    p = p ? p + 1 : text;
    while (Is_white(*p)) ++p;
    int n = 0;
    while (n < 15 && p[n] != 0 && p[n] != '$' && !Is_white(p[n])) {
        out[n] = p[n];
        ++n;
    }
    out[n] = 0;
}

constexpr const char* modem_init_strings[12] = {
    "AT&FEQV1X4&C1&D2S0=1\\Q0\\J0\\N7%B16",
    "AT&FEQV1X4&C1&D2S0=1&K0&Q0",
    "AT&FEQV1X4&C1&D2S0=1&K0&Q0",
    "AT",
    "AT",
    "AT",
    "AT&FEQV1X4&C1&D2S0=1&K0W0&W0&W1",
    "AT",
    "AT&FEQV1X4&M4&K0&A0&B1&W0&W1",
    "AT&FEQV1X4&C1&D2S0=1&K0W0\\N3",
    "ATE0Q0V1S0=001",
    "AT&FEQV1X4&C1&D2S0=1&K0W0\\N3",
};

}  // namespace

// Names are fixed by the catalogue, which binds each function to its record.

void Parm_offset_default(param_change_ctx* ctx)
{
    const int k = Index_in(ctx, DIM_PARAM);
    if (k >= 1 && k <= PARAM_COUNT)
        ctx->value = pdef[k - 1].cls[0] == 'R' ? -1 : Stored_offset(k - 1);
    else if (k == PARAM_COUNT + 1)
        ctx->value = Value_area_end();
}

void Parm_count_default(param_change_ctx* ctx) { ctx->value = PARAM_COUNT; }

void Refr_accum_small_diff_default(param_change_ctx* ctx)
{
    static constexpr uint8_t t[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    From_table(ctx, DIM_SENS, t);
}

void Refr_accum_small_adj_default(param_change_ctx* ctx)
{
    static constexpr uint8_t t[] = {1, 1, 1, 1, 1, 1, 2, 3, 4, 6};
    From_table(ctx, DIM_SENS, t);
}

void Refr_accum_medium_diff_default(param_change_ctx* ctx)
{
    static constexpr uint8_t t[] = {7, 6, 5, 5, 5, 4, 4, 3, 2, 2};
    From_table(ctx, DIM_SENS, t);
}

void Refr_accum_medium_adj_default(param_change_ctx* ctx)
{
    static constexpr uint8_t t[] = {2, 2, 2, 2, 3, 3, 4, 4, 6, 9};
    From_table(ctx, DIM_SENS, t);
}

void Refr_accum_large_diff_default(param_change_ctx* ctx)
{
    static constexpr uint8_t t[] = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3};
    From_table(ctx, DIM_SENS, t);
}

void Refr_accum_large_adj_default(param_change_ctx* ctx)
{
    static constexpr uint8_t t[] = {3, 3, 3, 4, 4, 6, 6, 6, 9, 12};
    From_table(ctx, DIM_SENS, t);
}

void Refr_suct_dewpt_default(param_change_ctx* ctx) { Words(ctx, 0, 6, NO_VALUE); }

void Rfsg_edited_name_default(param_change_ctx* ctx)
{
    // "Suction"; a longer translation is cut to the element.
    Put_text(ctx, Get_phrase_lang(FPH_Suction, ctx->language));
}

void Rfcd_split_name_default(param_change_ctx* ctx)
{
    // "Level n"
    Put_phrase_and_index(ctx, 1600, 255, Index_in(ctx, DIM_SPLIT));
}

void Hvcd_stage_sp_default(param_change_ctx* ctx)
{
    static constexpr int16_t t[] = {600, 750, 900, 940};
    From_table(ctx, DIM_CNDT, t);
}

void Hvac_ct_nvostatus_default(param_change_ctx* ctx) { Fill(ctx, 0, 24, 0); }

void Hvac_ct_nvotemps_default(param_change_ctx* ctx)
{
    Words(ctx, 0, 5, NO_VALUE);
    Fill(ctx, 10, 2, 0);
    Words(ctx, 12, 3, NO_VALUE);
    Fill(ctx, 18, 1, 0);
}

void Hvac_ct_nvochanvals_default(param_change_ctx* ctx)
{
    Words(ctx, 0, 15, NO_VALUE);
    Fill(ctx, 30, 1, 0);
}

void Hvac_ct_nvocfgresp_default(param_change_ctx* ctx) { Fill(ctx, 0, 31, 0xFF); }

void Hvac_ct_occupied_setpoint_default(param_change_ctx* ctx)
{
    static constexpr int16_t t[] = {700, 770, 580, 740, 700};
    From_table(ctx, DIM_CTSYS, t);
}

void Hvac_ct_unoccupied_setpoint_default(param_change_ctx* ctx)
{
    static constexpr int16_t t[] = {680, 800, 600, 710, 680};
    From_table(ctx, DIM_CTSYS, t);
}

void Hvac_ct_lockout_setpoint_default(param_change_ctx* ctx)
{
    static constexpr int16_t t[] = {800, 700, 970, 900, 800};
    From_table(ctx, DIM_CTSYS, t);
}

void Lite_cutler_breaker_timing_default(param_change_ctx* ctx)
{
    static constexpr uint8_t t[] = {0x00, 0x03, 0xE8, 0x19, 0x19, 0x3C};
    size_t size;
    uint8_t* p = Element(ctx, &size);
    if (p) std::memcpy(p, t, size < sizeof t ? size : sizeof t);
}

void Octl_rtc_current_value3_default(param_change_ctx* ctx) { Fill(ctx, 0, 9, 0); }

void Octl_rtc_current_value2_default(param_change_ctx* ctx) { Fill(ctx, 0, 22, 0); }

void Octl_rtc_current_value_default(param_change_ctx* ctx)
{
    size_t size;
    uint8_t* p = Element(ctx, &size);
    if (!p || size <= 20) return;
    const uint8_t high = unit_type == UNIT_CONTROLLER ? 0x40 : 0xD0;
    p[20] = uint8_t((p[20] & 0x0F) | high);
}

void Octl_dc_status_default(param_change_ctx* ctx)
{
    Words(ctx, 0, 6, NO_VALUE);
    Fill(ctx, 12, 15, 0);
    Fill(ctx, 27, 3, 0x7F);
}

void Octl_dc_system_temps_default(param_change_ctx* ctx)
{
    Words(ctx, 0, 11, NO_VALUE);
    Fill(ctx, 22, 2, 0x7F);
}

void Octl_dc_input_val1_default(param_change_ctx* ctx)
{
    Words(ctx, 0, 6, NO_VALUE);
    Fill(ctx, 12, 12, 0);
}

void Octl_dc_input_val2_default(param_change_ctx* ctx)
{
    Words(ctx, 0, 8, NO_VALUE);
    Fill(ctx, 16, 6, 2);
}

void Octl_dc_status_out_default(param_change_ctx* ctx)
{
    Words(ctx, 0, 1, 0);
    Words(ctx, 2, 2, NO_VALUE);
    Fill(ctx, 6, 1, 0);
    Fill(ctx, 7, 1, 1);
    Fill(ctx, 8, 6, 0);
}

void Octl_dm_update_value_default(param_change_ctx* ctx)
{
    Words(ctx, 0, 1, 0x00FF);
    Words(ctx, 2, 3, NO_VALUE);
    Fill(ctx, 8, 14, 0);
}

void Octl_dm_current_value_default(param_change_ctx* ctx)
{
    // The unused bytes are 0xFF whatever the record's fill byte.
    Fill(ctx, 0, 31, 0);
    Fill(ctx, 31, 1, 0xFF);
    Fill(ctx, 32, 13, 0);
    Fill(ctx, 45, 8, 0xFF);
}

void Parm_number_default(param_change_ctx* ctx)
{
    const int r = Described_record(ctx);
    if (r >= 0) ctx->value = pdef[r].pnum;
}

void Parm_dim1_default(param_change_ctx* ctx)
{
    const int r = Described_record(ctx);
    if (r >= 0) ctx->value = Dimension_count(r, 0);
}

void Parm_dim2_default(param_change_ctx* ctx)
{
    const int r = Described_record(ctx);
    if (r >= 0) ctx->value = Dimension_count(r, 1);
}

void Parm_dim3_default(param_change_ctx* ctx)
{
    const int r = Described_record(ctx);
    if (r >= 0) ctx->value = Dimension_count(r, 2);
}

void Parm_dtype_default(param_change_ctx* ctx)
{
    const int r = Described_record(ctx);
    if (r >= 0) ctx->value = pdef[r].storage;
}

void Parm_esize_default(param_change_ctx* ctx)
{
    const int r = Described_record(ctx);
    if (r >= 0) ctx->value = pdef[r].esize;
}

void Quik_prl_default(param_change_ctx* ctx)
{
    const int r = Described_record(ctx);
    if (r >= 0 && unit_type == UNIT_CONTROLLER && pdef[r].cls[1] == 'G') ctx->value = 1;
}

void Quik_new_db_time_default(param_change_ctx* ctx) { ctx->value = intptr_t(Secs_since_1970()); }

void Quik_38_neuron_id_default(param_change_ctx* ctx)
{
    if (unit_type == UNIT_CONTROLLER) ctx->value = UNIT_CONTROLLER;
}

void Quik_s38_fname8_default(param_change_ctx* ctx)
{
    if (Index_in(ctx, DIM_S38) != 1) {
        Put_text(ctx, "");
        return;
    }
    static constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const uint8_t b = unit_type == UNIT_CONTROLLER ? uint8_t(unit_type) : 0;
    char name[9] = "ZZ";
    for (int i = 2; i < 8; ++i) name[i] = digits[b % 36];
    Put_text(ctx, name);
}

void Syst_pvcs_revision_default(param_change_ctx* ctx)
{
    const int k = Index_in(ctx, DIM_PVCS);
    if (k < 1 || k > 18) return;
    char number[16];
    Revision_number(source_revisions[k - 1], number);
    const char* mark = unit_type == UNIT_CONTROLLER ? "" : "?               ";
    char text[48];
    std::snprintf(text, sizeof text, " %s%s", mark, number);
    Put_text(ctx, text);
}

// The display units keep their record defaults.
void Syst_mmiunits_pres_default(param_change_ctx*) {}
void Syst_mmiunits_temp_default(param_change_ctx*) {}
void Syst_mmiunits_time_default(param_change_ctx*) {}
void Syst_mmiunits_date_default(param_change_ctx*) {}

void Syst_38_cpu_type_default(param_change_ctx* ctx) { ctx->value = 0; }

void Syst_uconn_info_default(param_change_ctx* ctx)
{
    // Entries other than this controller's are free slots.
    ctx->value = Index_in(ctx, DIM_UCONN) == 1 ? (this_38_addr & 0xFF) : 0xFF;
}

void Syst_num_of_qrc38s_default(param_change_ctx* ctx)
{
    if (this_38_addr == 0) ctx->value = 1;
}

void Syst_address_of_qrc38_default(param_change_ctx* ctx)
{
    if (Index_in(ctx, DIM_QR38) == 1 && this_38_addr == 0) ctx->value = 0x80;
}

void Syst_database_clear_date_default(param_change_ctx* ctx) { ctx->value = Date_number(); }

void Syst_acct_codes_default(param_change_ctx* ctx)
{
    if (Index_in(ctx, DIM_ACCTC) == 1) ctx->value = 50;
}

void Syst_connect_origin_default(param_change_ctx* ctx)
{
    if (unit_type == UNIT_CONTROLLER) ctx->value = 1;
}

void Syst_si_current_value_deadband_default(param_change_ctx* ctx)
{
    const int k = Index_in(ctx, DIM_SITYP);
    const bool wide = k == 1 || k == 2 || k == 3 || k == 9 || (k >= 30 && k <= 37);
    ctx->value = wide ? 5 : 2;
}

void Syst_io_network_status_default(param_change_ctx* ctx)
{
    if (unit_type == UNIT_CONTROLLER) ctx->value = 0xFF;
}

void Syst_comm_timeout_std_default(param_change_ctx* ctx)
{
    if (Index_in(ctx, DIM_NTYPE) == 10) ctx->value = 0;
}

void Rese_reset_count_default(param_change_ctx* ctx)
{
    const int k = Index_in(ctx, DIM_3);
    if (k == 2) ctx->value = Date_number();
    else if (k == 3) ctx->value = Time_number();
}

void Erro_clear_date_default(param_change_ctx* ctx) { ctx->value = Date_number(); }

void Comm_init_string_default(param_change_ctx* ctx)
{
    const int k = Index_in(ctx, DIM_MB);
    if (k >= 1 && k <= 12) Put_text(ctx, modem_init_strings[k - 1]);
}

void Comm_phone_dial_command_default(param_change_ctx* ctx) { Put_text(ctx, "AT"); }

void Audt_is_here_default(param_change_ctx* ctx)
{
    ctx->value = unit_type == UNIT_CONTROLLER ? 1 : 0;
}

void Audt_lang_enabl_default(param_change_ctx* ctx)
{
    const int k = Index_in(ctx, DIM_WLANG);
    if (k != 1 && k != int(sram_language) + 1) ctx->value = 0;
}

void Cal_formula_line_default(param_change_ctx* ctx)
{
    const int step = Index_in(ctx, DIM_FORML);
    Fill(ctx, 0, ELEMENT_BUFFER, 0);
    if (step == 1 || step == 3) Fill(ctx, 0, 1, '?');
    else if (step == 2) Fill(ctx, 0, 1, 0x8C);
}

void Mis_conv_name_default(param_change_ctx* ctx)
{
    // "Conv n", the phrase cut to seven bytes.
    Put_phrase_and_index(ctx, 626, 7, Index_in(ctx, DIM_SICNV));
}

void Acfg_relay_delay_default(param_change_ctx* ctx)
{
    const int k = Index_in(ctx, DIM_2);
    if (k == 1) ctx->value = 0;
    else if (k == 2) ctx->value = 1;
}
