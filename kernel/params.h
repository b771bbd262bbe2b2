// The parameters as the kernel reads and writes them.
//
// The kernel lies below the database, so it never includes the database's access functions: it
// reaches the parameters through this table, which the database supplies
// (Database/kernel_params.cpp), as the user interface supplies the start's (kernel/start_ui.h).
// A kernel source names a parameter by its PNUM (Database/pnum.h, the catalogue's numbers,
// which every part may name) followed by at most three index arguments: 1-based indexes or the
// forms ALL and BPINDEX of kernel/param_forms.h. The wrappers below take them as the database's
// Db_get*/Db_put* functions do and give the same results; the database answers each with its
// own function of that name, short ways included.
#pragma once

#include <cstdint>

#include "Database/pnum.h"
#include "kernel/param_forms.h"

// The request types of get and put: the database's Db_getb, Db_getw, Db_getf, Db_gett,
// Db_geti, Db_gets (and the puts of the same letters).
enum class param_type : uint8_t { byte, word, real, sword, wide, text };

struct kernel_params_table {
    // Db_getval: one element as a long (the status in last_read_status).
    int32_t (*getval)(uint16_t pnum, int count, const int32_t* idx);
    // Db_get<type>: the selected elements into out; returns the status.
    int (*get)(param_type type, void* out, uint16_t pnum, int count, const int32_t* idx);
    // Db_putval, or Gl_putval when global (the change also goes to the peer unit).
    int (*putval)(bool global, int32_t value, uint16_t pnum, int count, const int32_t* idx);
    // Db_put<type>: the elements of in; returns the status.
    int (*put)(param_type type, const void* in, uint16_t pnum, int count, const int32_t* idx);
    // The status of the most recent read (last_get_err).
    int (*last_read_status)();
    // All count elements of a numeric parameter stored as storage (0 byte, 1 word, 4 long),
    // width bytes each, copied in one piece while its reads are neither hooked nor traced:
    // form 0 one per board point, 1 one dimension, 2 two dimensions. False, having copied
    // nothing, when the reads must go through the engine.
    bool (*copy_stored)(void* out, int count, uint16_t pnum, int form, uint8_t storage, int width);
    // Starts the database (Db_init): checks and loads the stored image, or builds a new one.
    int (*start)();
};

extern const kernel_params_table kernel_params;

namespace kernel_param_detail {
template <class... I>
struct index_args {
    static_assert(sizeof...(I) <= 3, "the kernel's accesses take at most three index arguments");
    int32_t at[sizeof...(I) + 1];
    explicit index_args(I... idx) : at{int32_t(idx)..., 0} {}
    static constexpr int count = int(sizeof...(I));
};
}  // namespace kernel_param_detail

template <class... I>
inline int32_t Param_getval(uint16_t pnum, I... idx)
{
    const kernel_param_detail::index_args<I...> a(idx...);
    return kernel_params.getval(pnum, a.count, a.at);
}

template <class... I>
inline int Param_get(param_type type, void* out, uint16_t pnum, I... idx)
{
    const kernel_param_detail::index_args<I...> a(idx...);
    return kernel_params.get(type, out, pnum, a.count, a.at);
}

template <class... I>
inline int Param_put(param_type type, const void* in, uint16_t pnum, I... idx)
{
    const kernel_param_detail::index_args<I...> a(idx...);
    return kernel_params.put(type, in, pnum, a.count, a.at);
}

template <class... I>
inline int Param_putval(int32_t value, uint16_t pnum, I... idx)
{
    const kernel_param_detail::index_args<I...> a(idx...);
    return kernel_params.putval(false, value, pnum, a.count, a.at);
}

template <class... I>
inline int Param_gl_putval(int32_t value, uint16_t pnum, I... idx)
{
    const kernel_param_detail::index_args<I...> a(idx...);
    return kernel_params.putval(true, value, pnum, a.count, a.at);
}

template <class... I>
inline int Param_getb(uint8_t* out, uint16_t pnum, I... idx) { return Param_get(param_type::byte, out, pnum, idx...); }
template <class... I>
inline int Param_getw(uint16_t* out, uint16_t pnum, I... idx) { return Param_get(param_type::word, out, pnum, idx...); }
template <class... I>
inline int Param_getf(float* out, uint16_t pnum, I... idx) { return Param_get(param_type::real, out, pnum, idx...); }
template <class... I>
inline int Param_gett(int16_t* out, uint16_t pnum, I... idx) { return Param_get(param_type::sword, out, pnum, idx...); }
template <class... I>
inline int Param_geti(int32_t* out, uint16_t pnum, I... idx) { return Param_get(param_type::wide, out, pnum, idx...); }
template <class... I>
inline int Param_putw(const uint16_t* in, uint16_t pnum, I... idx) { return Param_put(param_type::word, in, pnum, idx...); }
template <class... I>
inline int Param_putf(const float* in, uint16_t pnum, I... idx) { return Param_put(param_type::real, in, pnum, idx...); }
template <class... I>
inline int Param_puti(const int32_t* in, uint16_t pnum, I... idx) { return Param_put(param_type::wide, in, pnum, idx...); }
template <class... I>
inline int Param_puts(const char* in, uint16_t pnum, I... idx) { return Param_put(param_type::text, in, pnum, idx...); }
