// An interim parameter store behind the database's access calls.
//
// It keeps every parameter of the catalogue with its shape and default, addressed by plain
// 1-based indexes, so that the kernel and its services can read and write their parameters
// before the definition table and the read and write engines exist. Values are held per
// element in their storage width; floats are held in tenths as the database stores them.
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "Database/db_access.h"
#include "Database/interim/param_shapes.h"

// Answers each access call in three steps: the parameter number is resolved to its record, the
// trailing index arguments become one linear element position, and the value is converted between
// caller units and storage units. Numeric calls share Read_number and Write_number, while the two
// text calls use the strings directly. Records are created on first access and live in one shared
// map until Db_interim_reset empties it. Db_getval and Db_getfval leave their status in this
// variable; the other calls return theirs and do not touch it.
int last_get_err = AOK;

namespace {

// Only one of the two vectors is filled, chosen by the shape's storage code. The shape pointer
// refers into the constant table and is not owned.
struct param_values {
    const param_shape* shape;
    std::vector<int32_t> numbers;
    std::vector<std::string> texts;
};

std::unordered_map<uint16_t, param_values>& Store()
{
    static std::unordered_map<uint16_t, param_values> store;
    return store;
}

const param_shape* Find_shape(uint16_t pnum)
{
    // The shape table is sorted by PNUM.
    int lo = 0, hi = param_shape_count - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (param_shapes[mid].pnum == pnum) return &param_shapes[mid];
        if (param_shapes[mid].pnum < pnum) lo = mid + 1;
        else hi = mid - 1;
    }
    return nullptr;
}

size_t Element_count(const param_shape* s)
{
    size_t n = 1;
    for (int d = 0; d < s->dim_count; ++d) n *= s->counts[d];
    return n;
}

// Returns nullptr for a number not in the table. The pointer stays good while other records are
// added, since unordered_map does not move its elements, but not across Db_interim_reset.
param_values* Values(uint16_t pnum)
{
    auto& store = Store();
    auto it = store.find(pnum);
    if (it != store.end()) return &it->second;
    const param_shape* s = Find_shape(pnum);
    if (!s) return nullptr;
    param_values v{s, {}, {}};
    if (s->storage == 5 || s->storage == 6) v.texts.assign(Element_count(s), std::string());
    else v.numbers.assign(Element_count(s), s->default_value);
    return &store.emplace(pnum, std::move(v)).first->second;
}

// Resolves the index arguments to a linear element position; a status on failure.
int Locate(param_values* v, va_list ap, size_t* pos)
{
    size_t linear = 0;
    for (int d = 0; d < v->shape->dim_count; ++d) {
        // The caller must pass at least dim_count indexes, each arriving as an int; a missing one
        // cannot be detected here.
        const int idx = va_arg(ap, int);
        if (idx < 1 || idx > v->shape->counts[d]) return DIM;
        // The last dimension runs fastest: with counts 3 and 4, indexes (2, 3) give 1, then 1 * 4
        // + 2 = 6.
        linear = linear * v->shape->counts[d] + size_t(idx - 1);
    }
    *pos = linear;
    return AOK;
}

// Values are cut to the storage width, not clamped: 300 written to a byte is kept as 44.
int32_t Fit_to_storage(const param_shape* s, int32_t value)
{
    switch (s->storage) {
    case 0: return value & 0xFF;
    case 1: return value & 0xFFFF;
    case 3: return int16_t(value);
    case 2: return s->size == 2 ? int16_t(value) : value;
    default: return value;
    }
}

// A bad index still yields the parameter's default along with DIM. On PNUM or TYPE *stored is left
// alone, so callers preset it to 0.
int Read_number(uint16_t pnum, va_list ap, int32_t* stored, const param_shape** shape)
{
    param_values* v = Values(pnum);
    if (!v) return PNUM;
    *shape = v->shape;
    if (v->shape->storage == 5 || v->shape->storage == 6) return TYPE;
    size_t pos = 0;
    const int st = Locate(v, ap, &pos);
    *stored = st == AOK ? v->numbers[pos] : v->shape->default_value;
    return st;
}

int Write_number(int32_t value_in_storage, uint16_t pnum, va_list ap)
{
    param_values* v = Values(pnum);
    if (!v) return PNUM;
    if (v->shape->storage == 5 || v->shape->storage == 6) return TYPE;
    size_t pos = 0;
    const int st = Locate(v, ap, &pos);
    if (st != AOK) return st;
    v->numbers[pos] = Fit_to_storage(v->shape, value_in_storage);
    return AOK;
}

int32_t To_whole_units(const param_shape* s, int32_t stored)
{
    // lround takes halves away from zero: 125 tenths become 13, -125 become -13. The shape is null
    // when the number was unknown.
    if (s && s->storage == 2) return int32_t(std::lround(stored / 10.0));
    return stored;
}

int32_t To_storage(uint16_t pnum, int32_t value)
{
    const param_shape* s = Find_shape(pnum);
    return s && s->storage == 2 ? value * 10 : value;
}

}  // namespace

void Db_interim_reset() { Store().clear(); }

int32_t Db_getval(uint16_t pnum, ...)
{
    va_list ap;
    va_start(ap, pnum);
    int32_t stored = 0;
    const param_shape* shape = nullptr;
    last_get_err = Read_number(pnum, ap, &stored, &shape);
    va_end(ap);
    return To_whole_units(shape, stored);
}

float Db_getfval(uint16_t pnum, ...)
{
    va_list ap;
    va_start(ap, pnum);
    int32_t stored = 0;
    const param_shape* shape = nullptr;
    last_get_err = Read_number(pnum, ap, &stored, &shape);
    va_end(ap);
    return shape && shape->storage == 2 ? float(stored) / 10.0f : float(stored);
}

// *out is written even on failure: the default for a bad index, 0 for an unknown or non-numeric
// parameter.
int Db_geti(int32_t* out, uint16_t pnum, ...)
{
    va_list ap;
    va_start(ap, pnum);
    int32_t stored = 0;
    const param_shape* shape = nullptr;
    const int st = Read_number(pnum, ap, &stored, &shape);
    va_end(ap);
    *out = To_whole_units(shape, stored);
    return st;
}

int Db_gets(char* out, uint16_t pnum, ...)
{
    param_values* v = Values(pnum);
    // Cleared before the checks, so every failure leaves an empty string.
    out[0] = '\0';
    if (!v) return PNUM;
    if (v->shape->storage != 5) return TYPE;
    va_list ap;
    va_start(ap, pnum);
    size_t pos = 0;
    const int st = Locate(v, ap, &pos);
    va_end(ap);
    if (st != AOK) return st;
    std::memcpy(out, v->texts[pos].c_str(), v->texts[pos].size() + 1);
    return AOK;
}

int Db_putval(int32_t value, uint16_t pnum, ...)
{
    va_list ap;
    va_start(ap, pnum);
    const int st = Write_number(To_storage(pnum, value), pnum, ap);
    va_end(ap);
    return st;
}

int Gl_putval(int32_t value, uint16_t pnum, ...)
{
    va_list ap;
    va_start(ap, pnum);
    const int st = Write_number(To_storage(pnum, value), pnum, ap);
    va_end(ap);
    return st;
}

int Db_puti(const int32_t* in, uint16_t pnum, ...)
{
    va_list ap;
    va_start(ap, pnum);
    const int st = Write_number(To_storage(pnum, *in), pnum, ap);
    va_end(ap);
    return st;
}

// A text element keeps at most its element size less the terminator.
int Db_puts(const char* in, uint16_t pnum, ...)
{
    param_values* v = Values(pnum);
    if (!v) return PNUM;
    if (v->shape->storage != 5) return TYPE;
    va_list ap;
    va_start(ap, pnum);
    size_t pos = 0;
    const int st = Locate(v, ap, &pos);
    va_end(ap);
    if (st != AOK) return st;
    // A size of 8 keeps 7 characters; a size of 0 keeps none instead of wrapping below zero.
    const size_t room = v->shape->size > 0 ? v->shape->size - 1u : 0u;
    v->texts[pos].assign(in, strnlen(in, room));
    return AOK;
}
