// The kernel's table of parameter accesses (kernel/params.h): each entry answers with the
// database's own access function of that name, so the kernel's reads and writes give what
// they gave when the kernel called those functions itself, short ways included.
#include "kernel/params.h"

#include <cstring>

#include "Database/db_access.h"
#include "Database/image.h"

namespace {

// Calls f with the count index arguments of a (at most three, as kernel/params.h allows).
template <class F>
int With_indexes(F f, int count, const int32_t* a)
{
    // The access functions are variadic and cannot take an array, so each count needs its own
    // call. Only the entries passed on are read, so a may be null when count is 0.
    switch (count) {
    case 0: return f();
    case 1: return f(a[0]);
    case 2: return f(a[0], a[1]);
    default: return f(a[0], a[1], a[2]);
    }
}

int32_t Getval(uint16_t pnum, int count, const int32_t* idx)
{
    return With_indexes([&](auto... i) { return Db_getval(pnum, i...); }, count, idx);
}

// The type must match what out points to, since the cast is unchecked. Each lambda expands its
// pack into the trailing index arguments of the variadic call, and the status comes back
// unchanged.
int Get(param_type type, void* out, uint16_t pnum, int count, const int32_t* idx)
{
    switch (type) {
    case param_type::byte:
        return With_indexes([&](auto... i) { return Db_getb(static_cast<uint8_t*>(out), pnum, i...); }, count, idx);
    case param_type::word:
        return With_indexes([&](auto... i) { return Db_getw(static_cast<uint16_t*>(out), pnum, i...); }, count, idx);
    case param_type::real:
        return With_indexes([&](auto... i) { return Db_getf(static_cast<float*>(out), pnum, i...); }, count, idx);
    case param_type::sword:
        return With_indexes([&](auto... i) { return Db_gett(static_cast<int16_t*>(out), pnum, i...); }, count, idx);
    case param_type::wide:
        return With_indexes([&](auto... i) { return Db_geti(static_cast<int32_t*>(out), pnum, i...); }, count, idx);
    case param_type::text:
        return With_indexes([&](auto... i) { return Db_gets(static_cast<char*>(out), pnum, i...); }, count, idx);
    }
    // Reached only by a value outside the listed types; out is then untouched.
    return TYPE;
}

int Putval(bool global, int32_t value, uint16_t pnum, int count, const int32_t* idx)
{
    // The flag only selects the function; both take the same value and indexes.
    if (global) return With_indexes([&](auto... i) { return Gl_putval(value, pnum, i...); }, count, idx);
    return With_indexes([&](auto... i) { return Db_putval(value, pnum, i...); }, count, idx);
}

// Mirror of Get: in points to a value of the given type, or to the characters themselves for text.
int Put(param_type type, const void* in, uint16_t pnum, int count, const int32_t* idx)
{
    switch (type) {
    case param_type::byte:
        return With_indexes([&](auto... i) { return Db_putb(static_cast<const uint8_t*>(in), pnum, i...); }, count, idx);
    case param_type::word:
        return With_indexes([&](auto... i) { return Db_putw(static_cast<const uint16_t*>(in), pnum, i...); }, count, idx);
    case param_type::real:
        return With_indexes([&](auto... i) { return Db_putf(static_cast<const float*>(in), pnum, i...); }, count, idx);
    case param_type::sword:
        return With_indexes([&](auto... i) { return Db_putt(static_cast<const int16_t*>(in), pnum, i...); }, count, idx);
    case param_type::wide:
        return With_indexes([&](auto... i) { return Db_puti(static_cast<const int32_t*>(in), pnum, i...); }, count, idx);
    case param_type::text:
        return With_indexes([&](auto... i) { return Db_puts(static_cast<const char*>(in), pnum, i...); }, count, idx);
    }
    return TYPE;
}

// Holds the outcome of the latest read that sets it, so it must be asked before another such read.
// Copy_stored sets it too, on success only.
int Last_read_status() { return last_get_err; }

// Copies a whole parameter in one step in place of element-by-element reads. A false result leaves
// both out and the read status as they were.
bool Copy_stored(void* out, int count, uint16_t pnum, int form, uint8_t storage, int width)
{
    const db_plain_rec* r = db_short::Record(pnum);
    // The bytes are copied without conversion, so storage and element width must match exactly.
    if (!r || r->storage != storage || r->width != width) return false;
    // Stays -1 when form does not agree with the record's dimensions, so the comparison with an
    // element count fails. For form 2 with counts 3 and 4 the caller must ask for exactly 12; a
    // partial copy is refused.
    int stored = -1;
    if (form == 0 && r->dim_count == DB_PLAIN_BY_POINT) stored = r->counts[0];
    if (form == 1 && r->dim_count == 1) stored = r->counts[0];
    if (form == 2 && r->dim_count == 2) stored = r->counts[0] * r->counts[1];
    if (stored != count) return false;
    std::memcpy(out, r->value, size_t(count) * size_t(width));
    // Makes Last_read_status answer as it would after a successful ordinary read.
    last_get_err = AOK;
    return true;
}

}  // namespace

// The entries are matched by position, so their order must follow the fields of
// kernel_params_table.
const kernel_params_table kernel_params = {Getval, Get, Putval, Put, Last_read_status, Copy_stored, Db_init};
