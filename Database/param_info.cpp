// Parameter information and the database access trace.
//
// The queries answer from the definition table alone; requests with index arguments are
// resolved with Db_resolve, the same step the engines take, so a size or a range reported here
// is exactly what a read would cover. The trace turns one access into one developer-trace line:
// parameter name, trace tag, PNUM, the index arguments as the caller gave them and the values
// in the caller's buffer. It is written only for failures worth reporting (at monitor level
// 50) and for parameters watched through syst_param_monitor_level; the console asks for the
// same line with echo set, so that it prints only what the engine did not already print.
// Access codes and passwords are never shown: their values print as "****".
#include "Database/param_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/converters.h"
#include "Database/engine_fast.h"
#include "Database/formats.h"
#include "Database/index_args.h"
#include "Database/pdef.h"
#include "Database/value_refusal.h"
#include "text/phrase_lists.h"
#include "kernel/date_rec.h"
#include "kernel/shell.h"
#include "kernel/timer.h"

int32_t iPcMon = 0;
int32_t MonReads = 1;
int32_t MonWrites = 1;

namespace {

constexpr int FIRST_LIST_ID = 6305;
constexpr int LAST_LIST_ID = 6596;
constexpr int MAX_TRACE_VALUES = 10;
constexpr int DESC_LENGTH = DB_PDESC_SIZE - 1;
// Index tables of point types 0 to 22 follow one another from this PNUM.
constexpr int FIRST_INDEX_TABLE = 4741;
constexpr int BP_NUM_FIRST = 4701;
constexpr int BP_NUM_LAST = 4717;
constexpr int FAILURE_LEVEL = 50;

void Copy_text(char* out, const char* text)
{
    std::snprintf(out, DB_PINFO_TEXT_SIZE, "%s", text);
}

int32_t Pinfo_text(va_list ap, const char* text, int32_t answer)
{
    char* out = va_arg(ap, char*);
    if (!out) return -1;
    Copy_text(out, text);
    return answer;
}

}  // namespace

bool Db_value_is_secret(int pnum)
{
    return pnum == syst_auth_codes || pnum == syst_acct_codes || pnum == syst_auth_view_password ||
           pnum == hvac_h6_auth;
}

int32_t Db_pinfo(int q, int p, ...)
{
    va_list ap;
    va_start(ap, p);
    int32_t answer = -1;
    const int pidx = q >= 1 && q <= 17 ? Db_pidx(p) : -1;
    const pdef_rec* r = pidx >= 0 ? &pdef[pidx] : nullptr;
    switch (q) {
    case 1: answer = r ? r->min : -1; break;
    case 2: answer = r ? r->max : -1; break;
    case 3: answer = r ? r->dflt : -1; break;
    case 4: answer = r ? uint8_t(r->cls[0]) : -1; break;
    case 5: answer = r ? uint8_t(r->cls[1]) : -1; break;
    case 6: answer = r ? r->format : -1; break;
    case 7: answer = r ? r->storage : -1; break;
    case 8: answer = r ? r->obj_class : -1; break;
    case 9: answer = r ? r->point_type : -1; break;
    case 10: answer = r ? r->esize : -1; break;
    case 11: answer = r ? r->dim_count : -1; break;
    case 12: answer = r ? int32_t(r->esize * Pdef_element_count(pidx)) : 0; break;
    case 13:
    case 14: {
        const int n = va_arg(ap, int);
        if (r && n >= 1 && n <= r->dim_count) {
            const uint8_t id = r->dim_ids[n - 1];
            answer = q == 13 ? dim_table[id].count : id;
        }
        break;
    }
    case 15: answer = Pinfo_text(ap, r ? Pdef_name(pidx) : "?????", r ? 0 : -1); break;
    case 16: {
        void** out = va_arg(ap, void**);
        if (r && out) {
            *out = r->value;
            answer = 0;
        }
        break;
    }
    case 17: {
        const int n = va_arg(ap, int);
        const bool ok = r && n >= 1 && n <= r->dim_count;
        answer = Pinfo_text(ap, ok ? dim_table[r->dim_ids[n - 1]].name : "?????", ok ? 0 : -1);
        break;
    }
    case 18:
    case 19: {
        const bool ok = p >= 0 && p < DB_OP_COUNT;
        const char* text = q == 18 ? (ok ? db_op_table[p].name : "Db_????")
                                   : (ok ? db_op_table[p].tag : "????");
        answer = Pinfo_text(ap, text, ok ? 0 : -1);
        break;
    }
    case 20: {
        const bool ok = p >= 0 && p <= CRITER;
        answer = Pinfo_text(ap, Db_status_name(p), ok ? 0 : -1);
        break;
    }
    default: break;
    }
    va_end(ap);
    return answer;
}

uint16_t Db_choice_list_id(int pnum, int n)
{
    const int pidx = Db_pidx(pnum);
    if (pidx < 0 || !pdef[pidx].choice_list) return 0;
    const pdef_rec& r = pdef[pidx];
    if (r.format == FMT_BLIST) {
        for (int id = FIRST_LIST_ID; id <= LAST_LIST_ID; ++id) {
            if (Get_list_rec(uint16_t(id)) == r.choice_list) return uint16_t(id);
        }
        return 0;
    }
    if (r.format == FMT_BLISTS) {
        const auto* ids = static_cast<const uint16_t*>(r.choice_list);
        int i = 0;
        while (i + 1 < n && ids[i] != 0 && ids[i + 1] != 0) ++i;
        return ids[i];
    }
    return 0;
}

uint32_t Db_vrequest_bytes(int request, int pnum, va_list* ap, intptr_t* slots)
{
    intptr_t own[DB_ARG_SLOTS] = {};
    if (!slots) {
        if (!ap) return 0;
        slots = own;
    }
    const int req = request & 0x0F;
    if (request < 0 || request > 0xFF || req >= DB_TYPE_COUNT || (request >> 4) > 8) return 0;
    db_access a;
    Db_resolve(&a, pnum, ap, slots);
    if (a.status != AOK) return 0;
    const pdef_rec& r = *a.rec;
    uint32_t width;
    if (req == DB_TEXT) {
        if (r.storage != DB_TEXT) return 0;
        width = r.esize;
    } else if (r.storage == DB_TEXT || (r.storage == DB_RAW && req != DB_RAW)) {
        return 0;
    } else {
        width = req == DB_RAW ? r.esize : db_request_width[req];
    }
    return a.selected * width;
}

uint32_t Db_request_bytes(int request, int pnum, ...)
{
    va_list ap;
    va_start(ap, pnum);
    intptr_t slots[DB_ARG_SLOTS] = {};
    const uint32_t n = Db_vrequest_bytes(request, pnum, &ap, slots);
    va_end(ap);
    return n;
}

int32_t Db_vindex_ranges(int32_t lo[3], int32_t hi[3], int pnum, va_list* ap, intptr_t* slots)
{
    for (int d = 0; d < 3; ++d) lo[d] = hi[d] = 0;
    intptr_t own[DB_ARG_SLOTS] = {};
    if (!slots) {
        if (!ap) return 0;
        slots = own;
    }
    const int pidx = Db_pidx(pnum);
    if (pidx < 0 || pdef[pidx].obj_class == OBJ_BP_INDEXED) return 0;
    db_access a;
    Db_resolve(&a, pnum, ap, slots);
    if (a.status != AOK) return 0;
    int32_t n = 1;
    for (int d = 0; d < a.dims; ++d) {
        lo[d] = a.first[d];
        hi[d] = a.last[d];
        n *= hi[d] - lo[d] + 1;
    }
    return n;
}

int32_t Db_index_ranges(int32_t lo[3], int32_t hi[3], int pnum, ...)
{
    va_list ap;
    va_start(ap, pnum);
    intptr_t slots[DB_ARG_SLOTS] = {};
    const int32_t n = Db_vindex_ranges(lo, hi, pnum, &ap, slots);
    va_end(ap);
    return n;
}

int Idx_compare(const int32_t index[3], const uint8_t stored[3])
{
    for (int d = 0; d < 3; ++d) {
        if (index[d] < stored[d]) return -1;
        if (index[d] > stored[d]) return 1;
    }
    return 0;
}

int Idx_step(int32_t current[3], const int32_t lo[3], const int32_t hi[3])
{
    for (int d = 2; d >= 0; --d) {
        if (lo[d] == 0 || current[d] >= hi[d]) continue;
        ++current[d];
        for (int e = d + 1; e < 3; ++e) current[e] = lo[e];
        return 1;
    }
    for (int d = 0; d < 3; ++d) current[d] = lo[d];
    return 0;
}

uint8_t* Db_elem_addr(int pidx)
{
    if (pidx < 0 || pidx >= PARAM_COUNT) return nullptr;
    return pdef[pidx].value + size_t(pdef[pidx].esize) * (Pdef_element_count(pidx) - 1);
}

namespace {

void Remove_char(char* text, char c)
{
    char* w = text;
    for (const char* r = text; *r; ++r) {
        if (*r != c) *w++ = *r;
    }
    *w = 0;
}

// Texts that are too long lose their underscores, then their colons, then their beginning.
void Shorten(char* text, char* out)
{
    if (std::strlen(text) > size_t(DESC_LENGTH)) Remove_char(text, '_');
    if (std::strlen(text) > size_t(DESC_LENGTH)) Remove_char(text, ':');
    const size_t n = std::strlen(text);
    const char* start = n > size_t(DESC_LENGTH) ? text + (n - DESC_LENGTH) : text;
    std::snprintf(out, DB_PDESC_SIZE, "%s", start);
}

}  // namespace

void Db_pdesc(char* out, int pnum, int i1, int i2, int i3)
{
    if (!out) return;
    out[0] = 0;
    const int pidx = Db_pidx(pnum);
    if (pidx < 0) return;
    const pdef_rec& r = pdef[pidx];
    const int32_t idx[3] = {i1, i2, i3};
    for (int d = 0; d < r.dim_count; ++d) {
        if (idx[d] < 1 || idx[d] > dim_table[r.dim_ids[d]].count) return;
    }
    char text[128] = "";
    if (r.obj_class == OBJ_BP_INDEXED) {
        static const uint16_t point_names[3] = {anlg_name, digi_name, octl_name};
        if (r.point_class <= PCLASS_OBJECT) {
            char name[64] = "";
            Db_gets(name, point_names[r.point_class], BPINDEX, i1);
            std::snprintf(text, sizeof text, "%.*s", DESC_LENGTH, name);
        }
    } else {
        Db_run_name_func(pidx, idx, 0, DESC_LENGTH, sram_language, text, sizeof text);
    }
    if (text[0] == 0) {
        int n = std::snprintf(text, sizeof text, "%s", Pdef_name(pidx));
        for (int d = 0; d < r.dim_count && n < int(sizeof text); ++d) {
            n += std::snprintf(text + n, sizeof text - size_t(n), " %s:%d",
                               dim_table[r.dim_ids[d]].name, idx[d]);
        }
    }
    Shorten(text, out);
}

int32_t Today_mmddyy()
{
    date_rec now{};
    Read_clock(&now);
    return int32_t(now.month) * 10000 + int32_t(now.day) * 100 + now.year % 100;
}

// ---- the access trace -------------------------------------------------------------------

namespace {

// A trace line under construction; output beyond its capacity is dropped, never overrun.
struct line_buf {
    char text[4096];
    size_t len = 0;

    line_buf() { text[0] = 0; }

    void Add(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        if (len + 1 >= sizeof text) return;
        va_list ap;
        va_start(ap, fmt);
        const int n = std::vsnprintf(text + len, sizeof text - len, fmt, ap);
        va_end(ap);
        if (n > 0) len = std::min(sizeof text - 1, len + size_t(n));
    }
};

// Reads the caller's argument slots in order, never past the last one.
struct slot_cursor {
    const intptr_t* slots;
    int next = 0;

    intptr_t Take()
    {
        if (!slots || next >= DB_ARG_SLOTS) return 0;
        return slots[next++];
    }
};

const char* Type_code(int type)
{
    return type >= 0 && type < BP_TYPE_COUNT ? point_type_rec[type].code : "??";
}

// The index arguments of `owner`'s dimensions, as the caller gave them. Returns the number of
// elements they select.
uint32_t Trace_indexes(line_buf& line, slot_cursor& args, const pdef_rec& owner)
{
    const int dims = owner.dim_count;
    if (dims == 0) return 1;
    const int32_t head = int32_t(args.Take());
    if (head == DIMLIST || head == DIMLIST_OVERRIDE) {
        const auto* list = reinterpret_cast<const dimension_list*>(args.Take());
        const int32_t item = head == DIMLIST_OVERRIDE ? int32_t(args.Take()) : 0;
        for (int d = 0; d < dims; ++d) {
            const uint8_t id = owner.dim_ids[d];
            int32_t idx = list ? list->index[id] : 0;
            if (item > 0 && d == dims - 1) idx = Dim_translate_index(id, item, list);
            line.Add(",%d", idx);
        }
        return 1;
    }
    uint64_t selected = 1;
    bool comma_written = false;
    for (int d = 0; d < dims; ++d) {
        const int32_t arg = d == 0 ? head : int32_t(args.Take());
        const int32_t count = dim_table[owner.dim_ids[d]].count;
        if (!comma_written) line.Add(",");
        comma_written = false;
        if (arg == RANGE) {
            const int32_t first = int32_t(args.Take());
            const int32_t last = int32_t(args.Take());
            line.Add("RANGE(%d,%d", first, last);
            if (d < dims - 1) {
                line.Add("),");
                comma_written = true;
            } else {
                line.Add(")");
            }
            // Any two numbers may come here: the span is taken in 64 bits (at most 2^32).
            selected *= last >= first ? uint64_t(int64_t(last) - int64_t(first) + 1) : 0;
        } else if (arg == ALL) {
            line.Add("ALL");
            selected *= uint64_t(count < 0 ? 0 : count);
        } else {
            line.Add("%d", arg);
        }
        // Saturated after each dimension, so the next product still fits in 64 bits.
        selected = std::min<uint64_t>(selected, 0xFFFFFFFFu);
    }
    return uint32_t(selected);
}

// "{count,i1,...,i10...}" of the list modes.
void Trace_list(line_buf& line, uint32_t count, const uint8_t* bytes, slot_cursor* args)
{
    line.Add("{%u", count);
    for (uint32_t i = 0; i < count && i < MAX_TRACE_VALUES; ++i) {
        line.Add(",%d", bytes ? int(bytes[i]) : int(args->Take()));
    }
    if (count > MAX_TRACE_VALUES) line.Add("...");
    line.Add("}");
}

// The mode of a board-point-indexed access and the indexes behind it.
uint32_t Trace_bp_arguments(line_buf& line, slot_cursor& args, const pdef_rec& rec)
{
    const int32_t mode = int32_t(args.Take());
    if (mode >= 0 && mode <= 22) {
        line.Add(",%s", Type_code(mode));
        const int owner = Db_pidx(FIRST_INDEX_TABLE + mode);
        return owner >= 0 ? Trace_indexes(line, args, pdef[owner]) : 1;
    }
    if (mode == BPLIST) {
        const auto* list = reinterpret_cast<const uint8_t*>(args.Take());
        line.Add(",BPLIST,");
        Trace_list(line, list ? list[0] : 0, list ? list + 1 : nullptr, nullptr);
        return list ? list[0] : 0;
    }
    if (mode == BPILIST) {
        const int32_t n = int32_t(args.Take());
        // Only as many indexes as the slots can hold were ever given.
        const int32_t room = DB_ARG_SLOTS - args.next;
        const uint32_t count = uint32_t(n < 0 ? 0 : n > room ? room : n);
        line.Add(",BPILIST,");
        Trace_list(line, count, nullptr, &args);
        return count;
    }
    if (mode == BPINDEX) {
        line.Add(",BPINDEX");
        return Trace_indexes(line, args, rec);
    }
    line.Add(",%d", mode);
    const int ref = Db_pidx(mode);
    if (ref < 0 || pdef[ref].obj_class != OBJ_POINT_REF) return 1;
    return Trace_indexes(line, args, pdef[ref]);
}

void Trace_text(line_buf& line, const uint8_t* p, size_t width)
{
    const size_t n = width > 0 ? strnlen(reinterpret_cast<const char*>(p), width - 1) : 0;
    line.Add(" %.*s\\0", int(n), reinterpret_cast<const char*>(p));
}

// The fields of one raw element by its layout.
void Trace_fields(line_buf& line, const uint8_t* element, size_t width, const raw_layout* layout)
{
    line.Add("(");
    for (uint32_t f = 0; f < layout->count; ++f) {
        const field_desc& d = layout->fields[f];
        if (size_t(d.offset) + d.size > width) continue;
        switch (d.type) {
        case FV_TENTHS: line.Add(" %0.1f", double(Field_get_float(element, &d))); break;
        case FV_TEXT: Trace_text(line, element + d.offset, d.size); break;
        case FV_BYTES:
            line.Add("(");
            for (int b = 0; b < d.size; ++b) line.Add(" %d", element[d.offset + b]);
            line.Add(" )");
            break;
        default: line.Add(" %d", int(Field_get_long(element, &d))); break;
        }
    }
    line.Add(" )");
}

int32_t Load_int(const uint8_t* p, size_t size, bool is_signed)
{
    if (size == 1) return p[0];
    if (size == 2) {
        uint16_t u;
        std::memcpy(&u, p, 2);
        return is_signed ? int16_t(u) : u;
    }
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// One value of the caller's buffer, in the form of the request type.
void Trace_value(line_buf& line, const pdef_rec& rec, int req, const uint8_t* data, uint32_t i,
                 uint16_t list_id)
{
    bool numeric = true;
    double number = 0;
    switch (req) {
    case DB_BYTE: number = data[i]; line.Add(" %d", data[i]); break;
    case DB_WORD:
    case DB_SWORD: {
        const int32_t v = Load_int(data + i * 2, 2, req == DB_SWORD);
        number = v;
        line.Add(" %d", v);
        break;
    }
    case DB_LONG: {
        const int32_t v = Load_int(data + i * 4, 4, true);
        number = v;
        line.Add(" %d", v);
        break;
    }
    case DB_FLOAT: {
        // The value as the element holds it: a written float is rounded to the storage's
        // tenths or units half away from zero, so 0.25 is traced as the 0.3 it became.
        float f;
        std::memcpy(&f, data + i * 4, 4);
        int64_t stored = 0;
        const bool numeric_storage = rec.storage != DB_TEXT && rec.storage != DB_RAW;
        number = numeric_storage && Db_float_to_stored(f, rec.storage, &stored)
                     ? double(stored) / (rec.storage == DB_FLOAT ? 10.0 : 1.0)
                     : double(f);
        line.Add(" %0.1f", number);
        break;
    }
    case DB_TEXT: {
        const size_t width = rec.storage == DB_TEXT || rec.storage == DB_RAW ? rec.esize : 1;
        Trace_text(line, data + i * width, width);
        numeric = false;
        break;
    }
    default: {
        const size_t width = rec.esize;
        const uint8_t* element = data + i * width;
        numeric = false;
        if (rec.storage == DB_FLOAT) {
            number = Load_int(element, width, true) / 10.0;
            numeric = true;
            line.Add(" %0.1f", number);
            break;
        }
        for (size_t b = 0; b < width; ++b) line.Add(" %d", element[b]);
        const raw_layout* layout = rec.storage == DB_RAW ? Db_raw_layout(rec.pnum) : nullptr;
        if (layout && layout->fields) Trace_fields(line, element, width, layout);
        break;
    }
    }
    if (numeric && list_id != 0) {
        // A float beyond any choice (an infinity among them) names none.
        const double rounded = number < 0 ? number - 0.5 : number + 0.5;
        const bool fits = rounded > -1e9 && rounded < 1e9;
        line.Add("(%s)", Get_list_text(list_id, fits ? int(rounded) : -1));
    }
}

void Trace_values(line_buf& line, const pdef_rec& rec, int request, const void* data,
                  uint32_t count)
{
    const int req = request & 0x0F;
    if (!data || request < 0 || req >= DB_TYPE_COUNT) return;
    const uint32_t shown = count < MAX_TRACE_VALUES ? count : MAX_TRACE_VALUES;
    const bool secret = Db_value_is_secret(rec.pnum);
    const uint16_t list_id =
        rec.format == FMT_BLIST || rec.format == FMT_BLISTS ? Db_choice_list_id(rec.pnum, 1) : 0;
    for (uint32_t i = 0; i < shown; ++i) {
        if (secret) line.Add(" ****");
        else Trace_value(line, rec, req, static_cast<const uint8_t*>(data), i, list_id);
    }
    if (count > MAX_TRACE_VALUES) line.Add("...");
}

// The line of the point listing: the type's tag parameter, the type and the pattern, then the
// listed board-point indexes.
void Trace_point_listing(line_buf& line, int pidx, const char* tag, const void* data,
                         const intptr_t* slots, const char* pattern)
{
    slot_cursor args{slots};
    const int32_t type = int32_t(args.Take());
    line.Add("%-32.32s %s(", Pdef_name(pidx), tag);
    if (type >= 0 && type <= 16) line.Add("%s", Type_code(type));
    else line.Add("%d", type);
    line.Add(", \"%.100s\") =", pattern ? pattern : "");
    if (!data) return;
    // The count of points found, then their board-point indexes.
    const auto* list = static_cast<const uint8_t*>(data);
    line.Add(" %d", list[0]);
    for (int i = 0; i < list[0] && i < MAX_TRACE_VALUES; ++i) line.Add(" %d", list[1 + i]);
    if (list[0] > MAX_TRACE_VALUES) line.Add("...");
}

}  // namespace

const uint8_t* const db_watch_levels = Param_values(syst_param_monitor_level);
const uint32_t db_watch_count = Pdef_element_count(Db_pidx(syst_param_monitor_level));

// Which index of an ordinary parameter's access lies outside its dimension, and what the
// dimensions are ("index 2 (ACCTC) is 0 or missing: syst_acct_codes takes AUTHC 1 to 7, ACCTC 1
// to 66"). False when the arguments are not plain indexes, ALL and ranges.
static bool Add_dimension_reason(line_buf& note, int pidx, const intptr_t* slots)
{
    const pdef_rec& rec = pdef[pidx];
    if (rec.obj_class != OBJ_NONE || !slots || rec.dim_count == 0) return false;
    slot_cursor args{slots};
    for (int d = 0; d < rec.dim_count; ++d) {
        const int32_t arg = int32_t(args.Take());
        const int32_t count = dim_table[rec.dim_ids[d]].count;
        const char* name = dim_table[rec.dim_ids[d]].name;
        if (arg == ALL) continue;
        if (arg == RANGE) {
            const int32_t first = int32_t(args.Take());
            const int32_t last = int32_t(args.Take());
            if (first >= 1 && last <= count && first <= last) continue;
            note.Add("index %d (%s) is RANGE(%d,%d)", d + 1, name, first, last);
        } else if (arg >= DIMLIST_OVERRIDE && arg <= BPINDEX) {
            return false;  // DIMLIST, the list forms and BPINDEX name their elements otherwise
        } else if (arg >= 1 && arg <= count) {
            continue;
        } else {
            note.Add(arg == 0 ? "index %d (%s) is 0 or missing" : "index %d (%s) is %d", d + 1, name, int(arg));
        }
        note.Add(": %s takes", Pdef_name(pidx));
        for (int e = 0; e < rec.dim_count; ++e) {
            note.Add("%s %s 1 to %d", e == 0 ? "" : ",", dim_table[rec.dim_ids[e]].name,
                     int(dim_table[rec.dim_ids[e]].count));
        }
        return true;
    }
    return false;
}

// Why an access was refused, and for a write what of it is kept: the limit a value crossed (in
// storage units), the change hook's reason, or what the status means. One element refused
// writes nothing; in a write of several the others are written. Empty when there is nothing to
// add to the access line.
static void Add_refusal_reason(line_buf& note, int pidx, int status, bool write, uint32_t elements,
                               const intptr_t* slots)
{
    const char* kept = !write ? nullptr : elements > 1 ? "the other elements are written" : "nothing written";
    if (status == DIM && Add_dimension_reason(note, pidx, slots)) {
        if (kept) note.Add("; %s", kept);
        return;
    }
    if (!write) {
        if (const char* meaning = Db_status_meaning(status)) note.Add("%s", meaning);
        return;
    }
    hook_refusal& h = last_hook_refusal;
    if (h.pidx == pidx && h.text[0]) {
        note.Add("%s; %s", h.text, kept);
        h.text[0] = 0;
        return;
    }
    const value_refusal& r = last_value_refusal;
    if (status == VAL && r.count != 0 && r.pidx == pidx) {
        if (r.time_of_day) {
            note.Add("no time of day: hours x 100 + minutes, 0000 to 2359; %s", kept);
            return;
        }
        const bool low = r.value < r.min;
        const int32_t limit = low ? r.min : r.max;
        if (r.tenths) note.Add("%s its %s %.1f; %s", low ? "below" : "above", low ? "minimum" : "maximum",
                               double(limit) / 10.0, kept);
        else note.Add("%s its %s %d; %s", low ? "below" : "above", low ? "minimum" : "maximum", int(limit), kept);
        return;
    }
    const char* meaning = Db_status_meaning(status);
    note.Add("%s; nothing written", meaning ? meaning : "refused");
}

void Db_trace(int echo, int request, int pidx, int status, int op, const void* data, int pnum,
              const intptr_t* slots, const char* suffix)
{
    const bool echoed = echo != 0;
    const bool known_op = op >= 0 && op < DB_OP_COUNT;
    const char* tag = known_op ? db_op_table[op].tag : "????";
    if (pidx < 0 || pidx >= PARAM_COUNT || status == PNUM) {
        if (MonitorLevelOn(FAILURE_LEVEL) != echoed) {
            PcPrintf("ERROR(BAD_PNUM): %s(%d..)\n", tag, pnum);
        }
        return;
    }
    const pdef_rec& rec = pdef[pidx];

    // A missing or unwired point is an expected answer to the forms that ask about it.
    const bool point_answer = status == BPCNFG || status == BPALLO;
    const bool asks_point = known_op && (db_op_table[op].allocated || db_op_table[op].configured);
    const bool expected = known_op && db_op_table[op].read && point_answer &&
                          (asks_point || (pnum >= BP_NUM_FIRST && pnum <= BP_NUM_LAST));
    const bool reportable = status != AOK && !expected;

    const int levels_pidx = Db_pidx(syst_param_monitor_level);
    const uint8_t watch = levels_pidx >= 0 && uint32_t(pidx) < Pdef_element_count(levels_pidx)
                              ? pdef[levels_pidx].value[pidx]
                              : 0;
    const bool due = (reportable && MonitorLevelOn(FAILURE_LEVEL)) ||
                     (watch != 0 && MonitorLevelOn(watch));
    if (due == echoed) return;

    line_buf line;
    line_buf note;
    if (reportable) line.Add("ERROR(%s): ", Db_status_name(status));
    if (op == OP_DB_GETBP) {
        // The listing hands its pattern over as the suffix; the line ends after the values.
        Trace_point_listing(line, pidx, tag, data, slots, suffix);
        suffix = nullptr;
    } else {
        line.Add("%-32.32s %s(%d", Pdef_name(pidx), tag, pnum);
        slot_cursor args{slots};
        uint32_t count = rec.obj_class == OBJ_BP_INDEXED ? Trace_bp_arguments(line, args, rec)
                                                         : Trace_indexes(line, args, rec);
        line.Add(") =");
        if (!reportable && status == BPALLO) {
            line.Add(" NOT ALLOCATED");
        } else if (!reportable && status == BPCNFG) {
            line.Add(" NOT CONFIGURED");
        } else {
            if ((known_op && db_op_table[op].single) || status == DIM) count = 1;
            Trace_values(line, rec, request, data, count);
        }
        // A refusal's reason follows its line as a note of its own.
        const bool write = known_op && !db_op_table[op].read;
        if (reportable && (write || status == DIM) && (!suffix || !*suffix))
            Add_refusal_reason(note, pidx, status, write, count, slots);
    }
    line.Add("%s\n", suffix ? suffix : "");
    PcPrintf("%s", line.text);
    if (note.len > 0) PcPrintf("    (%s)\n", note.text);
}
