// Reading and writing parameters by number and 1-based indexes.
//
// Every subsystem names a parameter by its PNUM (Database/pnum.h) followed by one index per
// dimension. Reads return the value (status in last_get_err) or a status; writes return a
// status and leave the stored value unchanged on failure.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "Database/pnum.h"
#include "kernel/param_forms.h"

// Most argument slots an access may use; callers that prepare their own slot array give this
// many entries.
inline constexpr int DB_ARG_SLOTS = 15;

// Values of point-reference elements that allocate and free a board-point slot.
inline constexpr int32_t BP_ALLOCATE = 0xFFFF;
inline constexpr int32_t BP_FREE = 65500;

// Status of the most recent read.
extern int last_get_err;

// The engines. op is an operation code (db_op_code of Database/pdef.h); ap the caller's index
// arguments, or none to take them from `slots` in place; with ap the arguments are collected
// into `slots` (DB_ARG_SLOTS entries). The buffer holds every selected element in the request
// type's width (text: element size bytes each; raw: the stored width each).
//
// Db_read returns the status, or for the allocated-flag operations (Db_aget*, Db_cget*) the
// board-point index (0 on failure). A failed element reads as the parameter's default.
// request: type 0 to 6 in the low four bits, 0 or the language + 1 in the high four.
int Db_read(int op, int request, void* out, int pnum, va_list* ap, intptr_t* slots);
// Db_write returns the status; a failed element keeps its stored value.
int Db_write(int op, int request, const void* in, int pnum, va_list* ap, intptr_t* slots);

// The engines' entry points with C variable argument lists. Callers use the wrappers of the same
// names below, which tell the engine how many index arguments they passed (see Db_resolve).
namespace db_entry {

// Reads. Each returns the status (the a/c forms the board-point index or 0).
int Db_get(int request, void* out, uint16_t pnum, ...);
int Db_getb(uint8_t* out, uint16_t pnum, ...);
int Db_getw(uint16_t* out, uint16_t pnum, ...);
int Db_getf(float* out, uint16_t pnum, ...);
int Db_gett(int16_t* out, uint16_t pnum, ...);
int Db_geti(int32_t* out, uint16_t pnum, ...);
int Db_gets(char* out, uint16_t pnum, ...);
int Db_geta(uint8_t* out, uint16_t pnum, ...);
// Text in a given language 0 to 7; TYPE (nothing written) for any other.
int Db_gets_in_lang(char* out, int language, uint16_t pnum, ...);
int Db_agetb(uint8_t* out, uint16_t pnum, ...);
int Db_agetf(float* out, uint16_t pnum, ...);
int Db_ageti(int32_t* out, uint16_t pnum, ...);
int Db_cgetb(uint8_t* out, uint16_t pnum, ...);
int Db_cgetf(float* out, uint16_t pnum, ...);
int Db_cgeti(int32_t* out, uint16_t pnum, ...);
// The first selected element as a long (floats rounded half away from zero) or a float; the
// status is left in last_get_err. A failed element gives the default; a refused request (the
// current language outside 0 to 7) gives 0.
int32_t Db_getval(uint16_t pnum, ...);
float Db_getfval(uint16_t pnum, ...);

// Local writes: stored, counted, never forwarded to the peer unit.
int Db_put(int request, const void* in, uint16_t pnum, ...);
int Db_putb(const uint8_t* in, uint16_t pnum, ...);
int Db_putw(const uint16_t* in, uint16_t pnum, ...);
int Db_putf(const float* in, uint16_t pnum, ...);
int Db_putt(const int16_t* in, uint16_t pnum, ...);
int Db_puti(const int32_t* in, uint16_t pnum, ...);
int Db_puts(const char* in, uint16_t pnum, ...);
int Db_puta(const uint8_t* in, uint16_t pnum, ...);
// One value into every selected element.
int Db_putval(int32_t value, uint16_t pnum, ...);
int Db_putfval(float value, uint16_t pnum, ...);
// As Db_putval, the change hook seeing the forced flag (2).
int Db_forceval(int32_t value, uint16_t pnum, ...);
// The parameter's default into every selected element; Db_vputdefault takes the index
// arguments as a list.
int Db_putdefault(uint16_t pnum, ...);

// Global writes: changes of parameters whose scope is not L are forwarded to the peer unit.
// Gl_hbput tells the change hooks (operation 30) not to notify other units.
int Gl_hbput(int request, const void* in, uint16_t pnum, ...);
int Gl_put(int request, const void* in, uint16_t pnum, ...);
int Gl_putb(const uint8_t* in, uint16_t pnum, ...);
int Gl_putw(const uint16_t* in, uint16_t pnum, ...);
int Gl_putf(const float* in, uint16_t pnum, ...);
int Gl_putt(const int16_t* in, uint16_t pnum, ...);
int Gl_puti(const int32_t* in, uint16_t pnum, ...);
int Gl_puts(const char* in, uint16_t pnum, ...);
int Gl_puta(const uint8_t* in, uint16_t pnum, ...);
int Gl_putval(int32_t value, uint16_t pnum, ...);
int Gl_putfval(float value, uint16_t pnum, ...);
// Remote write: every successfully written element is forwarded, changed or not.
int R38_puta(const uint8_t* in, uint16_t pnum, ...);

}  // namespace db_entry

// As Db_putdefault, with the index arguments as a list (the count is not known to the engine).
int Db_vputdefault(uint16_t pnum, va_list ap);

// Tells the next resolution from an argument list how many index arguments its caller passed
// (-1: not known).
extern int index_args_passed;
inline void Db_pass_index_count(int count) { index_args_passed = count; }

// Runs an entry point with its index count told to the engine; the count is cleared after
// the call, also when the entry point refused the access before resolving it.
template <class Call>
inline auto Db_counted_call(size_t count, Call call)
{
    Db_pass_index_count(int(count));
    const auto result = call();
    Db_pass_index_count(-1);
    return result;
}

// The short ways, inline in the caller: one element named by plain 1-based indexes, DIMLIST and
// a dimension list, or (for a parameter of board points) BPINDEX and one board-point index, of
// a numeric parameter. A read of one without read hook or watched trace goes straight to the
// stored value, as a long (integers, floats rounded as the engine rounds them) or a float; a
// write of a number into one without change hook, point allocation or watched trace goes
// through the write engine's own short way (Db_write_plain). Anything else goes to the
// engines, which do the same for these and everything else for the rest.
struct dimension_list;
struct param_change_ctx;

// What the short ways need of a definition record, in one record per record index.
struct db_plain_rec {
    uint8_t* value;       // first element
    uint8_t storage;      // numeric storage type
    uint8_t width;        // bytes per stored element
    uint8_t dim_count;    // 0 to 3; DB_PLAIN_BY_POINT; DB_PLAIN_NONE
    uint8_t writable;     // a number may be stored the short way: no point reference, no
                          // change hook in the definition
    uint8_t dim_ids[3];
    uint16_t counts[3];   // elements of each dimension; 0xFFFF beyond the dimensions
    uint32_t strides[3];  // bytes from one index of a dimension to the next; 0 beyond them
};
inline constexpr uint8_t DB_PLAIN_BY_POINT = 0xFE;  // one element per board point
inline constexpr uint8_t DB_PLAIN_NONE = 0xFF;      // never the short way
inline constexpr uint16_t DB_PLAIN_FIRST = 1000;
inline constexpr uint16_t DB_PLAIN_LAST = 9899;

// Built at the first access that asks for it; none before.
extern const db_plain_rec* db_plain_table;
[[gnu::cold]] const db_plain_rec* Db_build_plain_table();
extern const int16_t pnum_index_table[];
extern int (*db_read_hook_override[])(param_change_ctx*);
extern int (*db_change_hook_override[])(param_change_ctx*);
extern uint8_t sram_language;
extern int32_t iPcMon;
extern int32_t MonReads;
extern int32_t MonWrites;
extern const uint8_t* const db_watch_levels;
extern const uint32_t db_watch_count;

// The value writes that take the short way: Db_putval, Db_putfval, Gl_putval, Gl_putfval.
enum class db_plain_write : uint8_t { local_long, local_float, global_long, global_float };

// The write engine's short way for one element the inline writes found (pidx its record,
// offset the element's first byte from the record's first element): the number in `in` (an
// int32_t for the long writes, a float for the others) converted, checked against the limits and stored, and every
// consequence of the write the engine has for an element without change hook: the change
// count, and for a global operation the forwarding of a change. Returns the status (AOK), or
// -1 having changed nothing when the full write must take the access (a value the limits
// refuse, one that does not convert).
int Db_write_plain(db_plain_write kind, const void* in, int pidx, uint32_t offset);

// The read engine's short way of an allocated-flag read (Db_aget*, Db_cget*) of a board point
// whose point reference the inline read found (ref_pidx its record, bpidx the slot its element
// holds): the result the read returns (the slot, or 0 for a point missing or, with configured,
// unwired), or -1 having changed nothing when the full read must take the access.
int Db_read_point_plain(bool configured, int request, void* out, uint16_t pnum, int ref_pidx, int bpidx);

namespace db_short {

// Request types of the allocated-flag reads (db_type_code of Database/pdef.h).
inline constexpr int BYTE_REQUEST = 0;
inline constexpr int FLOAT_REQUEST = 2;
inline constexpr int LONG_REQUEST = 4;

template <class T>
inline constexpr bool is_index = std::is_integral_v<T> || std::is_enum_v<T>;

// The record index of a PNUM the short ways may take, or -1.
inline int Plain_pidx(uint16_t pnum)
{
    if (uint16_t(pnum - DB_PLAIN_FIRST) > DB_PLAIN_LAST - DB_PLAIN_FIRST) return -1;
    if (!db_plain_table) [[unlikely]] Db_build_plain_table();
    return pnum_index_table[pnum - DB_PLAIN_FIRST];
}

// A watched parameter's accesses are traced while the trace of their kind is on.
inline bool Watched(int32_t kind_on, int pidx)
{
    return kind_on != 0 && iPcMon != 0 &&
           (!db_watch_levels || (uint32_t(pidx) < db_watch_count && db_watch_levels[pidx] != 0));
}

// The record of a parameter the short way may read, or none.
inline const db_plain_rec* Record(uint16_t pnum)
{
    const int pidx = Plain_pidx(pnum);
    if (pidx < 0 || sram_language >= 8) return nullptr;
    const db_plain_rec* r = db_plain_table + pidx;
    if (r->dim_count == DB_PLAIN_NONE || db_read_hook_override[pidx] || Watched(MonReads, pidx)) return nullptr;
    return r;
}

// The byte offset from the first element of the element the index arguments name, or -1 for
// any other form (the engines then take the access).
template <class... I>
inline int32_t Offset(const db_plain_rec& r, I... idx)
{
    constexpr size_t n = sizeof...(I);
    if constexpr (n > 3) {
        return -1;
    } else if constexpr (n == 2 && (std::is_pointer_v<I> || ...)) {
        if (r.dim_count == 0) return 0;
        const auto args = std::make_tuple(idx...);
        if constexpr (!is_index<std::tuple_element_t<0, std::tuple<I...>>> ||
                      !std::is_convertible_v<std::tuple_element_t<1, std::tuple<I...>>, const dimension_list*>) {
            return -1;
        } else {
            const dimension_list* list = std::get<1>(args);
            if (int32_t(std::get<0>(args)) != DIMLIST || !list || r.dim_count > 3) return -1;
            const int32_t* index = reinterpret_cast<const int32_t*>(list);
            uint32_t offset = 0;
            for (int d = 0; d < r.dim_count; ++d) {
                const uint32_t i = uint32_t(index[r.dim_ids[d]]) - 1;
                if (i >= r.counts[d]) return -1;
                offset += i * r.strides[d];
            }
            return int32_t(offset);
        }
    } else if constexpr ((is_index<I> && ...)) {
        const uint32_t a[n + 1] = {uint32_t(int32_t(idx))..., 0};
        if (r.dim_count > n) {
            // Too few indexes, a parameter of board points, or none for the short way.
            if constexpr (n == 2) {
                if (r.dim_count == DB_PLAIN_BY_POINT && a[0] == uint32_t(BPINDEX) && a[1] - 1 < r.counts[0])
                    return int32_t((a[1] - 1) * r.width);
            }
            return -1;
        }
        // Every index is checked against its dimension. One beyond the dimensions, which the
        // engine ignores, passes unless it is 0 or above 0xFFFF (the engine takes those).
        uint32_t offset = 0;
        bool ok = true;
        for (size_t d = 0; d < n; ++d) {
            ok &= a[d] - 1 < r.counts[d];
            offset += (a[d] - 1) * r.strides[d];
        }
        return ok ? int32_t(offset) : -1;
    } else {
        return -1;
    }
}

// The stored number of an element of integer storage, or of tenths for a float (`width` bytes
// an element: a float is stored in two bytes or four).
inline int32_t Load(uint8_t storage, uint8_t width, const uint8_t* at)
{
    switch (storage) {
    case 0: return *at;
    case 1: { uint16_t v; std::memcpy(&v, at, 2); return v; }
    case 3: { int16_t v; std::memcpy(&v, at, 2); return v; }
    case 2:
        if (width == 2) {
            int16_t v;
            std::memcpy(&v, at, 2);
            return v;
        }
        [[fallthrough]];
    default: { int32_t v; std::memcpy(&v, at, 4); return v; }
    }
}

inline int32_t Load(const db_plain_rec& r, const uint8_t* at) { return Load(r.storage, r.width, at); }

template <class... I>
[[gnu::always_inline]] inline bool Read_long(int32_t* out, uint16_t pnum, I... idx)
{
    const db_plain_rec* r = Record(pnum);
    if (!r) return false;
    const int32_t at = Offset(*r, idx...);
    if (at < 0) return false;
    const int32_t v = Load(*r, r->value + at);
    // Tenths rounded half away from zero, as the engine reads a float as a long.
    if (r->storage == 2) *out = int32_t((int64_t(v) + (v >= 0 ? 5 : -5)) / 10);
    else *out = v;
    last_get_err = AOK;
    return true;
}

template <class... I>
[[gnu::always_inline]] inline bool Read_float(float* out, uint16_t pnum, I... idx)
{
    const db_plain_rec* r = Record(pnum);
    if (!r) return false;
    const int32_t at = Offset(*r, idx...);
    if (at < 0) return false;
    const int32_t v = Load(*r, r->value + at);
    *out = r->storage == 2 ? float(double(v) / 10.0) : float(v);
    last_get_err = AOK;
    return true;
}

// The short way of a read of every element (ALL for each dimension) of a parameter stored in
// the request type itself (byte, word, signed word or long: storage 0, 1, 3, 4): the stored
// elements are the buffer's bytes, in the order of the engine's walk.
template <class... I>
[[gnu::always_inline]] inline bool Read_all(void* out, uint8_t storage, uint16_t pnum, I... idx)
{
    constexpr size_t n = sizeof...(I);
    if constexpr (n == 0 || n > 3 || !(is_index<I> && ...)) {
        return false;
    } else {
        if (((int32_t(idx) != ALL) || ...)) return false;
        const db_plain_rec* r = Record(pnum);
        if (!r || r->dim_count != n || r->storage != storage) return false;
        uint32_t count = 1;
        for (size_t d = 0; d < n; ++d) count *= r->counts[d];
        if (count == 0) return false;
        std::memcpy(out, r->value, size_t(count) * r->width);
        last_get_err = AOK;
        return true;
    }
}

// The short way of a value write; true with the status in
// *status when it took the write.
template <class... I>
[[gnu::always_inline]] inline bool Write_number(int* status, db_plain_write kind, const void* in, uint16_t pnum,
                                                I... idx)
{
    const int pidx = Plain_pidx(pnum);
    if (pidx < 0) return false;
    const db_plain_rec& r = db_plain_table[pidx];
    if (!r.writable || db_change_hook_override[pidx] || Watched(MonWrites, pidx)) return false;
    const int32_t at = Offset(r, idx...);
    if (at < 0) return false;
    const int st = Db_write_plain(kind, in, pidx, uint32_t(at));
    if (st < 0) return false;
    *status = st;
    return true;
}

// The short way of an allocated-flag read of a point named by a point reference and its
// indexes; true with the read's result in *result when it took the read.
template <class R, class... I>
[[gnu::always_inline]] inline bool Read_point(int* result, bool configured, int request, void* out, uint16_t pnum,
                                              R ref, I... idx)
{
    if constexpr (!is_index<R>) {
        return false;
    } else {
        const int32_t ref_pnum = int32_t(ref);
        if (uint32_t(ref_pnum - DB_PLAIN_FIRST) > uint32_t(DB_PLAIN_LAST - DB_PLAIN_FIRST)) return false;
        const int ref_pidx = Plain_pidx(uint16_t(ref_pnum));
        if (ref_pidx < 0) return false;
        const db_plain_rec& r = db_plain_table[ref_pidx];
        if (r.storage != BYTE_REQUEST || r.dim_count > 3) return false;
        const int32_t at = Offset(r, idx...);
        if (at < 0) return false;
        const int answer = Db_read_point_plain(configured, request, out, pnum, ref_pidx, r.value[at]);
        if (answer < 0) return false;
        *result = answer;
        return true;
    }
}

inline bool Read_point(int*, bool, int, void*, uint16_t) { return false; }

// The engine's way of a read into the caller's buffer.
template <class T, class... I>
[[gnu::noinline]] int Full_point_read(int (*entry)(T*, uint16_t, ...), T* out, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return entry(out, pnum, idx...); });
}

}  // namespace db_short

// The entry points for callers: a parameter's PNUM, then one index argument per dimension
// (or the special forms above).
template <class... I>
inline int Db_get(int request, void* out, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_get(request, out, pnum, idx...); });
}

template <class... I>
inline int Db_getb(uint8_t* out, uint16_t pnum, I... idx)
{
    int32_t v;
    if (db_short::Read_long(&v, pnum, idx...) && v >= 0 && v <= 255) {
        *out = uint8_t(v);
        return AOK;
    }
    if (db_short::Read_all(out, 0, pnum, idx...)) return AOK;
    return db_short::Full_point_read(&db_entry::Db_getb, out, pnum, idx...);
}

template <class... I>
inline int Db_getw(uint16_t* out, uint16_t pnum, I... idx)
{
    if (db_short::Read_all(out, 1, pnum, idx...)) return AOK;
    return db_short::Full_point_read(&db_entry::Db_getw, out, pnum, idx...);
}

template <class... I>
inline int Db_getf(float* out, uint16_t pnum, I... idx)
{
    if (db_short::Read_float(out, pnum, idx...)) return AOK;
    return db_short::Full_point_read(&db_entry::Db_getf, out, pnum, idx...);
}

template <class... I>
inline int Db_gett(int16_t* out, uint16_t pnum, I... idx)
{
    if (db_short::Read_all(out, 3, pnum, idx...)) return AOK;
    return db_short::Full_point_read(&db_entry::Db_gett, out, pnum, idx...);
}

template <class... I>
inline int Db_geti(int32_t* out, uint16_t pnum, I... idx)
{
    if (db_short::Read_long(out, pnum, idx...)) return AOK;
    if (db_short::Read_all(out, 4, pnum, idx...)) return AOK;
    return db_short::Full_point_read(&db_entry::Db_geti, out, pnum, idx...);
}

template <class... I>
inline int Db_gets(char* out, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_gets(out, pnum, idx...); });
}

template <class... I>
inline int Db_geta(uint8_t* out, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_geta(out, pnum, idx...); });
}

template <class... I>
inline int Db_gets_in_lang(char* out, int language, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_gets_in_lang(out, language, pnum, idx...); });
}

template <class... I>
inline int Db_agetb(uint8_t* out, uint16_t pnum, I... idx)
{
    int result;
    if (db_short::Read_point(&result, false, db_short::BYTE_REQUEST, out, pnum, idx...)) return result;
    return db_short::Full_point_read(&db_entry::Db_agetb, out, pnum, idx...);
}

template <class... I>
inline int Db_agetf(float* out, uint16_t pnum, I... idx)
{
    int result;
    if (db_short::Read_point(&result, false, db_short::FLOAT_REQUEST, out, pnum, idx...)) return result;
    return db_short::Full_point_read(&db_entry::Db_agetf, out, pnum, idx...);
}

template <class... I>
inline int Db_ageti(int32_t* out, uint16_t pnum, I... idx)
{
    int result;
    if (db_short::Read_point(&result, false, db_short::LONG_REQUEST, out, pnum, idx...)) return result;
    return db_short::Full_point_read(&db_entry::Db_ageti, out, pnum, idx...);
}

template <class... I>
inline int Db_cgetb(uint8_t* out, uint16_t pnum, I... idx)
{
    int result;
    if (db_short::Read_point(&result, true, db_short::BYTE_REQUEST, out, pnum, idx...)) return result;
    return db_short::Full_point_read(&db_entry::Db_cgetb, out, pnum, idx...);
}

template <class... I>
inline int Db_cgetf(float* out, uint16_t pnum, I... idx)
{
    int result;
    if (db_short::Read_point(&result, true, db_short::FLOAT_REQUEST, out, pnum, idx...)) return result;
    return db_short::Full_point_read(&db_entry::Db_cgetf, out, pnum, idx...);
}

template <class... I>
inline int Db_cgeti(int32_t* out, uint16_t pnum, I... idx)
{
    int result;
    if (db_short::Read_point(&result, true, db_short::LONG_REQUEST, out, pnum, idx...)) return result;
    return db_short::Full_point_read(&db_entry::Db_cgeti, out, pnum, idx...);
}

// The engine's way of the value reads and writes, kept out of the callers: what is inline in
// them is the short way alone.
namespace db_short {

template <class... I>
[[gnu::noinline]] int32_t Full_getval(uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_getval(pnum, idx...); });
}

template <class... I>
[[gnu::noinline]] float Full_getfval(uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_getfval(pnum, idx...); });
}

}  // namespace db_short

template <class... I>
inline int32_t Db_getval(uint16_t pnum, I... idx)
{
    int32_t v;
    if (db_short::Read_long(&v, pnum, idx...)) return v;
    return db_short::Full_getval(pnum, idx...);
}

template <class... I>
inline float Db_getfval(uint16_t pnum, I... idx)
{
    float v;
    if (db_short::Read_float(&v, pnum, idx...)) return v;
    return db_short::Full_getfval(pnum, idx...);
}

template <class... I>
inline int Db_put(int request, const void* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_put(request, in, pnum, idx...); });
}

template <class... I>
inline int Db_putb(const uint8_t* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_putb(in, pnum, idx...); });
}

template <class... I>
inline int Db_putw(const uint16_t* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_putw(in, pnum, idx...); });
}

template <class... I>
inline int Db_putf(const float* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_putf(in, pnum, idx...); });
}

template <class... I>
inline int Db_putt(const int16_t* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_putt(in, pnum, idx...); });
}

template <class... I>
inline int Db_puti(const int32_t* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_puti(in, pnum, idx...); });
}

template <class... I>
inline int Db_puts(const char* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_puts(in, pnum, idx...); });
}

template <class... I>
inline int Db_puta(const uint8_t* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_puta(in, pnum, idx...); });
}

template <class... I>
[[gnu::noinline]] int db_short_full_Db_putval(int32_t value, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_putval(value, pnum, idx...); });
}

template <class... I>
inline int Db_putval(int32_t value, uint16_t pnum, I... idx)
{
    int status;
    if (db_short::Write_number(&status, db_plain_write::local_long, &value, pnum, idx...)) return status;
    return db_short_full_Db_putval(value, pnum, idx...);
}

template <class... I>
[[gnu::noinline]] int db_short_full_Db_putfval(float value, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_putfval(value, pnum, idx...); });
}

template <class... I>
inline int Db_putfval(float value, uint16_t pnum, I... idx)
{
    int status;
    if (db_short::Write_number(&status, db_plain_write::local_float, &value, pnum, idx...)) return status;
    return db_short_full_Db_putfval(value, pnum, idx...);
}

template <class... I>
inline int Db_forceval(int32_t value, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_forceval(value, pnum, idx...); });
}

template <class... I>
inline int Db_putdefault(uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_putdefault(pnum, idx...); });
}

template <class... I>
inline int Gl_hbput(int request, const void* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Gl_hbput(request, in, pnum, idx...); });
}

template <class... I>
inline int Gl_put(int request, const void* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Gl_put(request, in, pnum, idx...); });
}

template <class... I>
inline int Gl_putb(const uint8_t* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Gl_putb(in, pnum, idx...); });
}

template <class... I>
inline int Gl_putw(const uint16_t* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Gl_putw(in, pnum, idx...); });
}

template <class... I>
inline int Gl_putf(const float* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Gl_putf(in, pnum, idx...); });
}

template <class... I>
inline int Gl_putt(const int16_t* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Gl_putt(in, pnum, idx...); });
}

template <class... I>
inline int Gl_puti(const int32_t* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Gl_puti(in, pnum, idx...); });
}

template <class... I>
inline int Gl_puts(const char* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Gl_puts(in, pnum, idx...); });
}

template <class... I>
inline int Gl_puta(const uint8_t* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Gl_puta(in, pnum, idx...); });
}

template <class... I>
[[gnu::noinline]] int db_short_full_Gl_putval(int32_t value, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Gl_putval(value, pnum, idx...); });
}

template <class... I>
inline int Gl_putval(int32_t value, uint16_t pnum, I... idx)
{
    int status;
    if (db_short::Write_number(&status, db_plain_write::global_long, &value, pnum, idx...)) return status;
    return db_short_full_Gl_putval(value, pnum, idx...);
}

template <class... I>
[[gnu::noinline]] int db_short_full_Gl_putfval(float value, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Gl_putfval(value, pnum, idx...); });
}

template <class... I>
inline int Gl_putfval(float value, uint16_t pnum, I... idx)
{
    int status;
    if (db_short::Write_number(&status, db_plain_write::global_float, &value, pnum, idx...)) return status;
    return db_short_full_Gl_putfval(value, pnum, idx...);
}

// The stored bytes of `count` consecutive elements of a numeric parameter, from the element
// that the indexes name (1-based, one per dimension, the rest ignored), for a pass over plain
// memory where a read of each element would cost the whole engine: null unless the parameter is
// stored as `storage`, has no read hook (of its definition or attached since) and the run stays
// within the last dimension of that element. Every writer stores into these same bytes, so a
// value written by any means is seen at once. The read trace is the caller's to keep: a watched
// parameter whose reads are traced must be read through the read functions.
const uint8_t* Db_stored_elements(uint16_t pnum, uint8_t storage, uint32_t count, int i1 = 1, int i2 = 1,
                                  int i3 = 1);
// As Db_stored_elements, for a look that must tell exactly what reading each element would: null
// also for no element (count 0 or less), while the parameter's reads are traced (watched with the read trace on)
// and in a language outside the eight (every read is then refused). The caller reads the
// elements one by one when it gets null.
const uint8_t* Db_untraced_elements(uint16_t pnum, uint8_t storage, int count, int i1 = 1, int i2 = 1, int i3 = 1);

// A global write of a control cycle's working value, left out when the element already holds
// that value: such a write would store nothing, run the change hook with nothing changed and
// forward nothing, so hooks, forwarding, the trace and the screens still see every change.
// For parameters of integer storage whose change hook does nothing for an unchanged value.
// Returns AOK when nothing needed writing.
template <class... I>
inline int Gl_putval_changed(int32_t value, uint16_t pnum, I... idx)
{
    if (Db_getval(pnum, idx...) == value && last_get_err == AOK) return AOK;
    return Gl_putval(value, pnum, idx...);
}

template <class... I>
inline int R38_puta(const uint8_t* in, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::R38_puta(in, pnum, idx...); });
}

// Counts one change of a parameter changed outside the write engine (controller only, when the
// parameter is tracked by quik_prl; saturates at 0xFFFF).
void Db_count_change(uint16_t pnum);
