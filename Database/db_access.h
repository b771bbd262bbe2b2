// Reading and writing parameters by number and 1-based indexes.
//
// Every subsystem names a parameter by its PNUM (Database/pnum.h) followed by one index per
// dimension. Reads return the value (status in last_get_err) or a status; writes return a
// status and leave the stored value unchanged on failure.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "Database/pnum.h"

// Access statuses (db_status): 0 success, otherwise the reason an access failed. A change hook
// may return any other non-zero code, which then becomes the status of the write.
//
// The statuses live in namespace db because one of them, FILE, is also the C library's stream
// type; every other name is brought into the global namespace as well, so code writes AOK or
// VAL but db::FILE.
namespace db {
enum db_status_code : int {
    AOK = 0,      // success
    AOKDON = 1,
    PNUM = 2,     // the PNUM has no definition record
    DIM = 3,      // an index lies outside its dimension, or a range is empty or reversed
    OFFS = 4,
    TYPE = 5,     // request type or language out of range, or a type pair that converts nothing
    VAL = 6,      // a written value lies outside the limits and is not the default
    BYTES = 7,
    BPCNFG = 8,   // the board point is allocated but has no board address
    BPALLO = 9,   // the board point is not allocated, or no free slot is left
    BPPNUM = 10,  // a board-point-indexed access names a point type or reference that does not fit
    GLPUT = 11,   // a global operation tried to allocate or free a board-point slot
    BUFLEN = 12,
    LSTLEN = 13,
    LSTORD = 14,
    FILE = 15,    // a file step of the start-up check failed
    LDFMT = 16,
    CRITER = 17,
};
}  // namespace db

using db::db_status_code;
using db::AOK;
using db::AOKDON;
using db::PNUM;
using db::DIM;
using db::OFFS;
using db::TYPE;
using db::VAL;
using db::BYTES;
using db::BPCNFG;
using db::BPALLO;
using db::BPPNUM;
using db::GLPUT;
using db::BUFLEN;
using db::LSTLEN;
using db::LSTORD;
using db::LDFMT;
using db::CRITER;

// Index argument forms. An index argument is a 1-based index or one of these; DIMLIST,
// DIMLIST_OVERRIDE and BPLIST are followed by a pointer. Board-point-indexed parameters take a
// first argument that is a point type (0 to 22), a point-reference PNUM, BPINDEX, BPLIST or
// BPILIST.
inline constexpr int ALL = 0xFFFF;              // every element of the dimension
inline constexpr int RANGE = 0xFFFE;            // first, last (1-based, inclusive)
inline constexpr int BPINDEX = 0xFFFC;          // one board-point index, ALL, or RANGE first, last
inline constexpr int BPLIST = 0xFFFB;           // pointer to a count byte and that many index bytes
inline constexpr int BPILIST = 0xFFFA;          // a count n, then n board-point indexes
inline constexpr int DIMLIST = 0xFFF9;          // pointer to a dimension_list: all indexes from it
inline constexpr int DIMLIST_OVERRIDE = 0xFFF8; // as DIMLIST, then an item number for the last one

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

// Tells the next resolution from an argument list how many index arguments its caller passed.
void Db_pass_index_count(int count);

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
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_getb(out, pnum, idx...); });
}

template <class... I>
inline int Db_getw(uint16_t* out, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_getw(out, pnum, idx...); });
}

template <class... I>
inline int Db_getf(float* out, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_getf(out, pnum, idx...); });
}

template <class... I>
inline int Db_gett(int16_t* out, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_gett(out, pnum, idx...); });
}

template <class... I>
inline int Db_geti(int32_t* out, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_geti(out, pnum, idx...); });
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
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_agetb(out, pnum, idx...); });
}

template <class... I>
inline int Db_agetf(float* out, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_agetf(out, pnum, idx...); });
}

template <class... I>
inline int Db_ageti(int32_t* out, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_ageti(out, pnum, idx...); });
}

template <class... I>
inline int Db_cgetb(uint8_t* out, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_cgetb(out, pnum, idx...); });
}

template <class... I>
inline int Db_cgetf(float* out, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_cgetf(out, pnum, idx...); });
}

template <class... I>
inline int Db_cgeti(int32_t* out, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_cgeti(out, pnum, idx...); });
}

template <class... I>
inline int32_t Db_getval(uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_getval(pnum, idx...); });
}

template <class... I>
inline float Db_getfval(uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_getfval(pnum, idx...); });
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
inline int Db_putval(int32_t value, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_putval(value, pnum, idx...); });
}

template <class... I>
inline int Db_putfval(float value, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Db_putfval(value, pnum, idx...); });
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
inline int Gl_putval(int32_t value, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Gl_putval(value, pnum, idx...); });
}

template <class... I>
inline int Gl_putfval(float value, uint16_t pnum, I... idx)
{
    return Db_counted_call(sizeof...(I), [&] { return db_entry::Gl_putfval(value, pnum, idx...); });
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
