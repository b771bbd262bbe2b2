// The read and write matrices of the access engines and the callback contract they carry out.
//
// Every cell is an instance of one of two templates, Read_cell<storage, request> and
// Write_cell<request, storage>, which pick at compile time the arithmetic the pair needs:
// tenths of float storage against whole units of the other types, half-away-from-zero rounding,
// the fit check of a read (a value that does not fit the request type reads as the default),
// the limit check of a write (the default always passes), truncation to the stored width, and
// the text and raw copies. Around the store a write saves the old value, tells whether the
// element changed, runs the change hook and puts the old value back when the hook refuses.
// Stored numbers are in the host's byte order, so they are moved with memcpy.
#include "Database/converters.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Database/formats.h"
#include "Database/value_refusal.h"
#include "kernel/shell.h"

param_name_func db_name_func_override[PARAM_COUNT];
param_default_func db_default_func_override[PARAM_COUNT];
value_refusal last_value_refusal = {};
hook_refusal last_hook_refusal = {-1, ""};
uint32_t hook_refusal_count = 0;

namespace {
int32_t hook_running_pidx = -1;  // the parameter whose change hook runs now, or -1
}  // namespace

void Note_hook_refusal(const char* fmt, ...)
{
    char text[sizeof last_hook_refusal.text];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    if (hook_running_pidx < 0) {
        PcPrintf("ERROR: %s\n", text);
        return;
    }
    last_hook_refusal.pidx = hook_running_pidx;
    std::memcpy(last_hook_refusal.text, text, sizeof text);
}

void Note_engine_refusal(int32_t pidx, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(last_hook_refusal.text, sizeof last_hook_refusal.text, fmt, ap);
    va_end(ap);
    last_hook_refusal.pidx = pidx;
    if (hook_running_pidx < 0) ++hook_refusal_count;
}

namespace {

// Room for the longest text or raw element (the callback record's byte fields).
constexpr size_t MAX_ELEMENT = sizeof(param_change_ctx::new_bytes);
// Characters a name function may write for a text element.
constexpr int NAME_SIZE = 15;

constexpr bool Is_numeric(uint8_t t) { return t <= DB_LONG; }

bool Args_usable(const db_conv_args* a)
{
    if (!a || !a->base || !a->buffer || a->pidx < 0 || a->pidx >= PARAM_COUNT) return false;
    const uint8_t esize = pdef[a->pidx].esize;
    return esize > 0 && esize <= MAX_ELEMENT;
}

// Bytes one stored element of a numeric storage type takes.
size_t Stored_width(uint8_t storage, uint8_t esize)
{
    switch (storage) {
    case DB_BYTE: return 1;
    case DB_WORD:
    case DB_SWORD: return 2;
    case DB_LONG: return 4;
    default: return esize;  // float (2 or 4), text and raw
    }
}

int64_t Load_number(uint8_t storage, uint8_t esize, const uint8_t* p)
{
    switch (storage) {
    case DB_BYTE: return p[0];
    case DB_WORD: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case DB_SWORD: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case DB_FLOAT:
        if (esize == 2) {
            int16_t v;
            std::memcpy(&v, p, 2);
            return v;
        } else {
            int32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
    default: {
        int32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

// Stores v truncated to the stored width.
void Store_number(uint8_t storage, uint8_t esize, uint8_t* p, int64_t v)
{
    const uint32_t bits = uint32_t(uint64_t(v));
    if (Stored_width(storage, esize) == 1) {
        p[0] = uint8_t(bits);
    } else if (Stored_width(storage, esize) == 2) {
        const uint16_t w = uint16_t(bits);
        std::memcpy(p, &w, 2);
    } else {
        std::memcpy(p, &bits, 4);
    }
}

bool Fits(uint8_t request, int64_t v)
{
    switch (request) {
    case DB_BYTE: return v >= 0 && v <= 255;
    case DB_WORD: return v >= 0 && v <= 65535;
    case DB_SWORD: return v >= -32768 && v <= 32767;
    case DB_LONG: return v >= INT32_MIN && v <= INT32_MAX;
    default: return true;
    }
}

// Writes an integer into the buffer element of a byte, word, signed-word or long request.
void Put_integer(db_conv_args* a, uint8_t request, int64_t v)
{
    uint8_t* out = a->buffer + size_t(a->position) * db_request_width[request];
    switch (request) {
    case DB_BYTE: out[0] = uint8_t(v); break;
    case DB_WORD: {
        const uint16_t w = uint16_t(v);
        std::memcpy(out, &w, 2);
        break;
    }
    case DB_SWORD: {
        const int16_t w = int16_t(v);
        std::memcpy(out, &w, 2);
        break;
    }
    default: {
        const int32_t w = int32_t(v);
        std::memcpy(out, &w, 4);
        break;
    }
    }
}

void Put_float(db_conv_args* a, float f)
{
    std::memcpy(a->buffer + size_t(a->position) * 4, &f, 4);
}

// The numeric value v (storage units of `storage`) into a numeric or raw request. Returns AOK,
// or TYPE when it does not fit an integer request (the buffer then holds 0).
int Put_converted(db_conv_args* a, uint8_t storage, uint8_t request, uint8_t esize, int64_t v)
{
    switch (request) {
    case DB_RAW: {
        const size_t width = Stored_width(storage, esize);
        Store_number(storage, esize, a->buffer + size_t(a->position) * width, v);
        return AOK;
    }
    case DB_FLOAT:
        Put_float(a, storage == DB_FLOAT ? float(double(v) / 10.0) : float(v));
        return AOK;
    default: {
        const int64_t x = storage == DB_FLOAT ? Db_round_tenths(v) : v;
        if (Fits(request, x)) {
            Put_integer(a, request, x);
            return AOK;
        }
        Put_integer(a, request, 0);
        return TYPE;
    }
    }
}

// The default of a numeric parameter in place of a value that could not be read.
void Put_numeric_default(db_conv_args* a, uint8_t storage, uint8_t request, uint8_t esize)
{
    Put_converted(a, storage, request, esize, a->dflt);
}

// The default that a text or raw parameter gives a numeric request: taken as the request type
// holds it, without scaling.
void Put_bytes_row_default(db_conv_args* a, uint8_t request)
{
    if (request == DB_FLOAT) Put_float(a, float(a->dflt));
    else Put_integer(a, request, a->dflt);
}

// Fills a local dimension list with the element's 1-based indexes, entry 0 the operation.
void Element_dimension_list(const db_conv_args* a, dimension_list* list)
{
    std::memset(list, 0, sizeof *list);
    list->index[0] = a->op;
    const pdef_rec& r = pdef[a->pidx];
    int32_t idx[3];
    Db_element_indexes(a->pidx, a->element, idx);
    for (int d = 0; d < r.dim_count && d < 3; ++d)
        if (r.dim_ids[d] != DIM_NONE && r.dim_ids[d] < DIM_TABLE_SIZE)
            list->index[r.dim_ids[d]] = idx[d];
}

// The read hook of the record, when the engine asks for it and gave a record.
param_read_hook Read_hook_of(const db_conv_args* a)
{
    if (!a->read_hook || !a->ctx) return nullptr;
    return Db_read_hook(a->pidx);
}

param_change_hook Change_hook_of(const db_conv_args* a)
{
    if (!a->change_hook) return nullptr;
    return Db_change_hook(a->pidx);
}

// The default function applies only to a same-type write of the default-writing operation.
param_default_func Default_func_of(const db_conv_args* a, uint8_t request, uint8_t storage)
{
    if (request != storage || a->op != OP_DB_PUTDEFAULT) return nullptr;
    return Db_default_func(a->pidx);
}

// ---- reads ------------------------------------------------------------------------------

int Read_numeric(db_conv_args* a, uint8_t storage, uint8_t request)
{
    const uint8_t esize = pdef[a->pidx].esize;
    const uint8_t* p = a->base + size_t(a->element) * Stored_width(storage, esize);
    int64_t v = Load_number(storage, esize, p);
    if (param_read_hook hook = Read_hook_of(a)) {
        a->ctx->value = intptr_t(v);
        const int status = hook(a->ctx);
        if (status != 0) {
            Put_numeric_default(a, storage, request, esize);
            return status;
        }
        v = int64_t(a->ctx->value);
        // What the hook leaves must still be a value of the stored type.
        const bool fits = storage == DB_BYTE || storage == DB_WORD || storage == DB_SWORD
                              ? Fits(storage, v)
                              : Fits(DB_LONG, v);
        if (!fits) {
            Put_numeric_default(a, storage, request, esize);
            return TYPE;
        }
    }
    if (Put_converted(a, storage, request, esize, v) == AOK) return AOK;
    Put_numeric_default(a, storage, request, esize);
    return TYPE;
}

// Copies at most size - 1 bytes up to a NUL and pads the element with NULs.
void Copy_as_text(uint8_t* out, const uint8_t* in, size_t size)
{
    const size_t n = strnlen(reinterpret_cast<const char*>(in), size - 1);
    std::memmove(out, in, n);
    std::memset(out + n, 0, size - n);
}

// Runs the read hook on a text or raw buffer element; a refusal fills the element.
int Read_bytes_hook(db_conv_args* a, uint8_t* out, size_t size, uint8_t fill)
{
    param_read_hook hook = Read_hook_of(a);
    if (!hook) return AOK;
    a->ctx->value = reinterpret_cast<intptr_t>(out);
    const int status = hook(a->ctx);
    if (status != 0) std::memset(out, fill, size);
    return status;
}

int Read_text(db_conv_args* a)
{
    const pdef_rec& r = pdef[a->pidx];
    const size_t e = r.esize;
    uint8_t* out = a->buffer + size_t(a->position) * e;
    Copy_as_text(out, a->base + size_t(a->element) * e, e);
    if (out[0] == 0 && r.format == DB_FORMAT_NAME) {
        Db_default_display_name(a->pidx, a->element, a->language, a->op,
                                reinterpret_cast<char*>(out), e);
        const size_t n = strnlen(reinterpret_cast<const char*>(out), e);
        std::memset(out + n, 0, e - n);
    }
    return Read_bytes_hook(a, out, e, 0);
}

int Read_text_copy(db_conv_args* a)
{
    const size_t e = pdef[a->pidx].esize;
    uint8_t* out = a->buffer + size_t(a->position) * e;
    Copy_as_text(out, a->base + size_t(a->element) * e, e);
    return Read_bytes_hook(a, out, e, 0);
}

int Read_raw(db_conv_args* a)
{
    const size_t e = pdef[a->pidx].esize;
    uint8_t* out = a->buffer + size_t(a->position) * e;
    std::memmove(out, a->base + size_t(a->element) * e, e);
    return Read_bytes_hook(a, out, e, uint8_t(a->dflt));
}

template <uint8_t S, uint8_t R>
int Read_cell(db_conv_args* a)
{
    if (!Args_usable(a)) return TYPE;
    if constexpr (Is_numeric(S)) {
        if constexpr (R == DB_TEXT) {
            a->buffer[a->position] = 0;
            return TYPE;
        } else {
            return Read_numeric(a, S, R);
        }
    } else if constexpr (Is_numeric(R)) {
        Put_bytes_row_default(a, R);
        return TYPE;
    } else if constexpr (S == DB_TEXT && R == DB_TEXT) {
        return Read_text(a);
    } else if constexpr (S == DB_RAW && R == DB_RAW) {
        return Read_raw(a);
    } else {
        return Read_text_copy(a);
    }
}

// ---- writes -----------------------------------------------------------------------------

// The caller's value in storage units. False when it has none (a float that is not a number or
// lies far outside every limit).
bool Input_value(const db_conv_args* a, uint8_t request, uint8_t storage, int64_t* v)
{
    const uint8_t esize = pdef[a->pidx].esize;
    const int64_t scale = storage == DB_FLOAT ? 10 : 1;
    if (request == DB_RAW) {
        const size_t width = Stored_width(storage, esize);
        *v = Load_number(storage, esize, a->buffer + size_t(a->position) * width);
        return true;
    }
    const uint8_t* in = a->buffer + size_t(a->position) * db_request_width[request];
    switch (request) {
    case DB_BYTE: *v = in[0] * scale; return true;
    case DB_WORD:
    case DB_SWORD:
    case DB_LONG: *v = Load_number(request, 0, in) * scale; return true;
    default: break;
    }
    float x;
    std::memcpy(&x, in, 4);
    return Db_float_to_stored(x, storage, v);
}

}  // namespace

bool Db_float_to_stored(float x, uint8_t storage, int64_t* v)
{
    if (!std::isfinite(x)) return false;
    const double d = double(x);
    const double t = storage == DB_FLOAT ? (d < 0 ? d - 0.05 : d + 0.05) * 10.0 : (d < 0 ? d - 0.5 : d + 0.5);
    // Far beyond any 32-bit limit: refuse rather than convert out of range.
    if (t <= -1e15 || t >= 1e15) return false;
    *v = int64_t(t);
    return true;
}

namespace {

bool Within_limits(const db_conv_args* a, int64_t v)
{
    return v == a->dflt || (v >= a->min && v <= a->max);
}

}  // namespace

bool Db_numeric_input(const db_conv_args* a, uint8_t request, uint8_t storage, int64_t* v)
{
    if (!Args_usable(a) || !Is_numeric(storage) || !(Is_numeric(request) || request == DB_RAW)) return false;
    return Input_value(a, request, storage, v) && Within_limits(a, *v) && Fmt_value_fits(pdef[a->pidx].format, *v);
}

namespace {

// Change detection, flag and change hook after a store; a refusal puts `old` back.
int Finish_store(db_conv_args* a, param_change_ctx* ctx, bool changed, uint8_t* element,
                 const uint8_t* old, size_t size)
{
    if (ctx->flag != 2) ctx->flag = changed ? 1 : 0;
    a->changed = changed ? 1 : 0;
    param_change_hook hook = Change_hook_of(a);
    if (!hook) return AOK;
    const int32_t outer = hook_running_pidx;
    hook_running_pidx = a->pidx;
    const int status = hook(ctx);
    hook_running_pidx = outer;
    if (status == 0 && last_hook_refusal.pidx == a->pidx) last_hook_refusal.text[0] = 0;
    if (status != 0) {
        std::memcpy(element, old, size);
        a->changed = 0;
        if (outer < 0) ++hook_refusal_count;
    }
    return status;
}

int Write_numeric(db_conv_args* a, uint8_t request, uint8_t storage)
{
    int64_t v;
    if (!Input_value(a, request, storage, &v)) return VAL;
    const bool limits = Within_limits(a, v);
    if (!limits || !Fmt_value_fits(pdef[a->pidx].format, v)) {
        value_refusal& r = last_value_refusal;
        r = {r.count + 1, a->pidx, v, a->min, a->max, storage == DB_FLOAT, limits};
        return VAL;
    }
    const uint8_t esize = pdef[a->pidx].esize;
    if (param_default_func fn = Default_func_of(a, request, storage)) {
        dimension_list list;
        Element_dimension_list(a, &list);
        param_change_ctx dc{};
        dc.pnum = pdef[a->pidx].pnum;
        dc.pidx = a->pidx;
        dc.dims = &list;
        dc.language = a->language;
        dc.value = intptr_t(v);
        fn(&dc);
        v = int64_t(dc.value);
    }
    const size_t width = Stored_width(storage, esize);
    uint8_t* p = a->base + size_t(a->element) * width;
    uint8_t old_bytes[4];
    std::memcpy(old_bytes, p, width);
    const int64_t old = Load_number(storage, esize, p);
    Store_number(storage, esize, p, v);
    if (!a->collect) {
        a->changed = 0;
        return AOK;
    }
    param_change_ctx local{};
    param_change_ctx* ctx = a->ctx ? a->ctx : &local;
    const int32_t old32 = int32_t(old);
    std::memcpy(ctx->old, &old32, 4);
    // What the element now holds, so that a value wider than the element is judged as stored.
    const int64_t now = Load_number(storage, esize, p);
    ctx->value = intptr_t(now);
    return Finish_store(a, ctx, now != old, p, old_bytes, width);
}

// Byte check of text and raw writes: bytes other than the fill byte must lie within the limits.
bool Bytes_within_limits(const db_conv_args* a, const uint8_t* in, size_t n)
{
    const uint8_t fill = uint8_t(a->dflt);
    for (size_t i = 0; i < n; ++i)
        if (in[i] != fill && (in[i] < a->min || in[i] > a->max)) return false;
    return true;
}

bool Byte_limits_apply(const db_conv_args* a) { return a->min > 0 || a->max < 255; }

// Stores the prepared element bytes, then detects the change and runs the hook.
int Store_bytes(db_conv_args* a, const uint8_t* new_bytes, bool as_text)
{
    const size_t e = pdef[a->pidx].esize;
    uint8_t* p = a->base + size_t(a->element) * e;
    uint8_t old[MAX_ELEMENT];
    std::memcpy(old, p, e);
    param_change_ctx local{};
    param_change_ctx* ctx = a->ctx ? a->ctx : &local;
    if (a->collect) std::memcpy(ctx->old, old, e);
    std::memset(ctx->new_bytes, 0, sizeof ctx->new_bytes);
    std::memcpy(ctx->new_bytes, new_bytes, e);
    ctx->value = reinterpret_cast<intptr_t>(ctx->new_bytes);
    std::memcpy(p, new_bytes, e);
    if (!a->collect) {
        a->changed = 0;
        return AOK;
    }
    const bool changed = as_text ? std::strncmp(reinterpret_cast<const char*>(old),
                                                reinterpret_cast<const char*>(p), e) != 0
                                 : std::memcmp(old, p, e) != 0;
    return Finish_store(a, ctx, changed, p, old, e);
}

// Calls the default function of a same-type text or raw write on the prepared bytes.
void Default_bytes(db_conv_args* a, uint8_t type, uint8_t* bytes)
{
    param_default_func fn = Default_func_of(a, type, type);
    if (!fn) return;
    dimension_list list;
    Element_dimension_list(a, &list);
    param_change_ctx dc{};
    dc.pnum = pdef[a->pidx].pnum;
    dc.pidx = a->pidx;
    dc.dims = &list;
    dc.language = a->language;
    dc.value = reinterpret_cast<intptr_t>(bytes);
    fn(&dc);
}

int Write_text(db_conv_args* a)
{
    const pdef_rec& r = pdef[a->pidx];
    const size_t e = r.esize;
    const uint8_t* in = a->buffer + size_t(a->position) * e;
    size_t n = strnlen(reinterpret_cast<const char*>(in), e - 1);
    if (!Bytes_within_limits(a, in, n)) return VAL;
    uint8_t text[MAX_ELEMENT] = {};
    std::memcpy(text, in, n);
    Default_bytes(a, DB_TEXT, text);
    text[e - 1] = 0;
    n = strnlen(reinterpret_cast<const char*>(text), e - 1);
    std::memset(text + n, 0, sizeof text - n);
    if (n > 0 && r.format == DB_FORMAT_NAME) {
        char name[MAX_ELEMENT] = {};
        Db_default_display_name(a->pidx, a->element, a->language, a->op, name, e);
        // The default name is kept as the empty text, so the element keeps following it.
        if (std::strcmp(name, reinterpret_cast<const char*>(text)) == 0)
            std::memset(text, 0, sizeof text);
    }
    return Store_bytes(a, text, true);
}

int Write_text_into_raw(db_conv_args* a)
{
    const size_t e = pdef[a->pidx].esize;
    const uint8_t* in = a->buffer + size_t(a->position) * e;
    const size_t n = strnlen(reinterpret_cast<const char*>(in), e - 1);
    if (Byte_limits_apply(a) && !Bytes_within_limits(a, in, n)) return VAL;
    uint8_t bytes[MAX_ELEMENT] = {};
    std::memcpy(bytes, in, n);
    return Store_bytes(a, bytes, false);
}

int Write_raw(db_conv_args* a)
{
    const size_t e = pdef[a->pidx].esize;
    const uint8_t* in = a->buffer + size_t(a->position) * e;
    if (Byte_limits_apply(a) && !Bytes_within_limits(a, in, e - 1)) return VAL;
    uint8_t bytes[MAX_ELEMENT] = {};
    std::memcpy(bytes, in, e);
    Default_bytes(a, DB_RAW, bytes);
    return Store_bytes(a, bytes, false);
}

template <uint8_t R, uint8_t S>
int Write_cell(db_conv_args* a)
{
    if (!Args_usable(a)) return TYPE;
    if constexpr (Is_numeric(S) && (Is_numeric(R) || R == DB_RAW)) {
        return Write_numeric(a, R, S);
    } else if constexpr (R == DB_TEXT && S == DB_TEXT) {
        return Write_text(a);
    } else if constexpr (R == DB_RAW && S == DB_RAW) {
        return Write_raw(a);
    } else if constexpr ((R == DB_TEXT && S == DB_RAW) || (R == DB_RAW && S == DB_TEXT)) {
        return Write_text_into_raw(a);
    } else {
        return TYPE;
    }
}

}  // namespace

#define DB_ROW(cell, first)                                                                     \
    {                                                                                           \
        cell<first, DB_BYTE>, cell<first, DB_WORD>, cell<first, DB_FLOAT>, cell<first, DB_SWORD>, \
            cell<first, DB_LONG>, cell<first, DB_TEXT>, cell<first, DB_RAW>                     \
    }

const db_converter db_read_matrix[DB_TYPE_COUNT][DB_TYPE_COUNT] = {
    DB_ROW(Read_cell, DB_BYTE),  DB_ROW(Read_cell, DB_WORD), DB_ROW(Read_cell, DB_FLOAT),
    DB_ROW(Read_cell, DB_SWORD), DB_ROW(Read_cell, DB_LONG), DB_ROW(Read_cell, DB_TEXT),
    DB_ROW(Read_cell, DB_RAW),
};

const db_converter db_write_matrix[DB_TYPE_COUNT][DB_TYPE_COUNT] = {
    DB_ROW(Write_cell, DB_BYTE),  DB_ROW(Write_cell, DB_WORD), DB_ROW(Write_cell, DB_FLOAT),
    DB_ROW(Write_cell, DB_SWORD), DB_ROW(Write_cell, DB_LONG), DB_ROW(Write_cell, DB_TEXT),
    DB_ROW(Write_cell, DB_RAW),
};

#undef DB_ROW

param_name_func Db_name_func(int pidx)
{
    if (pidx < 0 || pidx >= PARAM_COUNT) return nullptr;
    return db_name_func_override[pidx] ? db_name_func_override[pidx] : pdef[pidx].name_func;
}

param_default_func Db_default_func(int pidx)
{
    if (pidx < 0 || pidx >= PARAM_COUNT) return nullptr;
    return db_default_func_override[pidx] ? db_default_func_override[pidx]
                                          : pdef[pidx].default_func;
}

bool Db_read_stored_number(uint8_t storage, uint8_t esize, const uint8_t* element, uint8_t request,
                           void* out)
{
    const int64_t v = Load_number(storage, esize, element);
    // The two requests of nearly every control read: a whole number of an integer parameter
    // always fits a long, and a float takes any stored value.
    if (request == DB_LONG && storage != DB_FLOAT) {
        const int32_t w = int32_t(v);
        std::memcpy(out, &w, 4);
        return true;
    }
    if (request == DB_FLOAT) {
        const float f = storage == DB_FLOAT ? float(double(v) / 10.0) : float(v);
        std::memcpy(out, &f, 4);
        return true;
    }
    db_conv_args a{};
    a.buffer = static_cast<uint8_t*>(out);
    return Put_converted(&a, storage, request, esize, v) == AOK;
}

int64_t Db_round_tenths(int64_t tenths)
{
    return (tenths >= 0 ? tenths + 5 : tenths - 5) / 10;
}

void Db_element_indexes(int pidx, uint32_t element, int32_t idx[3])
{
    idx[0] = idx[1] = idx[2] = 0;
    if (pidx < 0 || pidx >= PARAM_COUNT) return;
    const pdef_rec& r = pdef[pidx];
    uint32_t rest = element;
    for (int d = (r.dim_count < 3 ? r.dim_count : 3) - 1; d >= 0; --d) {
        const uint32_t count = r.dim_ids[d] < DIM_TABLE_SIZE ? dim_table[r.dim_ids[d]].count : 1;
        if (count == 0) continue;
        idx[d] = int32_t(rest % count) + 1;
        rest /= count;
    }
}

int64_t Db_element_at(const pdef_rec& r, const int32_t idx[3])
{
    int64_t linear = 0;
    for (int d = 0; d < r.dim_count && d < 3; ++d) {
        const int count = dim_table[r.dim_ids[d]].count;
        const int i = idx[d] == 0 ? 1 : idx[d];
        if (i < 1 || i > count) return -1;
        linear = linear * count + (i - 1);
    }
    return linear;
}

const uint16_t db_boot_records[3][4] = {
    {boot_anlg_pnum, boot_anlg_dim1, boot_anlg_dim2, boot_anlg_dim3},
    {boot_digi_pnum, boot_digi_dim1, boot_digi_dim2, boot_digi_dim3},
    {boot_octl_pnum, boot_octl_dim1, boot_octl_dim2, boot_octl_dim3},
};

int Db_slot_owner(int point_class, int slot, int32_t idx[3])
{
    idx[0] = idx[1] = idx[2] = 0;
    if (point_class < 0 || point_class > 2 || slot < 1) return 0;
    int32_t values[4];
    for (int i = 0; i < 4; ++i) {
        const int pidx = Db_pidx(db_boot_records[point_class][i]);
        if (pidx < 0 || uint32_t(slot) > Pdef_element_count(pidx)) return 0;
        const pdef_rec& r = pdef[pidx];
        if (!Is_numeric(r.storage)) return 0;
        const uint8_t* p = r.value + size_t(slot - 1) * Stored_width(r.storage, r.esize);
        values[i] = int32_t(Load_number(r.storage, r.esize, p));
    }
    if (values[0] == 0) return 0;
    for (int d = 0; d < 3; ++d) idx[d] = values[d + 1];
    return values[0];
}

void Db_default_display_name(int pidx, uint32_t element, uint8_t language, uint8_t op, char* out,
                             size_t out_size)
{
    if (!out || out_size == 0) return;
    out[0] = 0;
    int owner = 0;
    int32_t idx[3] = {0, 0, 0};
    if (pidx >= 0 && pidx < PARAM_COUNT) {
        const pdef_rec& r = pdef[pidx];
        owner = r.pnum;
        Db_element_indexes(pidx, element, idx);
        for (int d = 0; d < r.dim_count && d < 3; ++d) {
            const uint8_t id = r.dim_ids[d];
            const int point_class = id == DIM_ANLG   ? 0
                                    : id == DIM_DIGI ? 1
                                    : id == DIM_OCTL ? 2
                                                     : -1;
            if (point_class >= 0) {
                const int slot = idx[d];
                owner = Db_slot_owner(point_class, slot, idx);
                break;
            }
        }
    }
    const int owner_pidx = owner > 0 ? Db_pidx(owner) : -1;
    if (!Db_run_name_func(owner_pidx, idx, op, NAME_SIZE, language, out, out_size) && out_size >= 2)
        std::memcpy(out, "?", 2);
}

bool Db_run_name_func(int pidx, const int32_t idx[3], uint8_t op, int size, uint8_t language, char* out,
                      size_t out_size)
{
    const param_name_func fn = Db_name_func(pidx);
    if (!fn || out_size == 0) return false;
    const pdef_rec& o = pdef[pidx];
    dimension_list list{};
    list.index[0] = op;
    for (int d = 0; d < o.dim_count && d < 3; ++d)
        if (o.dim_ids[d] != DIM_NONE && o.dim_ids[d] < DIM_TABLE_SIZE)
            list.index[o.dim_ids[d]] = idx[d];
    char name[MAX_ELEMENT] = {};
    const int room = size < int(MAX_ELEMENT) - 1 ? size : int(MAX_ELEMENT) - 1;
    param_change_ctx ctx{};
    ctx.pnum = o.pnum;
    ctx.pidx = pidx;
    ctx.dims = &list;
    ctx.size = room;
    ctx.language = language;
    ctx.value = reinterpret_cast<intptr_t>(name);
    fn(&ctx);
    name[room] = 0;
    const size_t n = strnlen(name, out_size - 1);
    std::memcpy(out, name, n);
    out[n] = 0;
    return true;
}
