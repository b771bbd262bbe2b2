// Translations between list numbering and slot numbering of racks, suction groups and circuits,
// and the writes of control code that respect an operator override.
//
// Racks and suction groups are configured sparsely: lists count only what exists, while the
// database indexes by slot. The translations read the configuration parameters directly; the
// override-aware writes go through the ordinary read and write engines.
#pragma once

#include <cstdint>
#include <tuple>
#include <type_traits>

#include "Database/db_access.h"
#include "Database/db_trace.h"
#include "Database/engine_types.h"
#include "Database/index_args.h"  // Dim_translate_index

// The slot (1 to 5) of the n-th existing rack, counting slots in order; 0 when n is 0 or below
// or fewer than n racks exist. The list is not read.
int32_t Dim_rack_slot(const dimension_list* list, int32_t n);

// The id of the suction group at position n of the rack the list selects (list[RK]); 0 when the
// rack entry or n lies outside 1 to 5.
int32_t Dim_sg_slot(const dimension_list* list, int32_t n);

// Keeps the list's suction group on the list's rack: when list[SG] is none of the rack's groups,
// the rack's first group becomes list[SG] (a rack without groups leaves it). Screens that show a
// rack with the settings of its current group then never show another rack's group.
void Dim_keep_sg_on_rack(dimension_list* list);

// ctx->dims[RK] := the first rack whose suction-group row holds ctx->dims[SG], or 0.
void Dimlist_set_rack(param_change_ctx* ctx);

// Finds circuit id ctx->dims[SC] in the circuit table (suction groups, then positions, in
// order) and sets CT, SG and RK from the first match; all three 0 without one.
void Dimlist_set_sg_ct(param_change_ctx* ctx);

// Control-code writes of a point that hold off while the operator overrides it. Each reads the
// point's override state with the same index arguments first; in a holding state it returns
// that state and writes nothing, otherwise it returns the status of a global write. The value
// is taken as double or int so that the argument list that follows is well defined; callers
// pass a float or a byte as they have it.
// The analog value (held by states 2, 4, 5) into anlg_current_value.
int Anlg_put_unless_overridden(double value, ...);
// The digital override state itself (held by 4, 5) into digi_override_status (value 0 to 255).
int Digi_put_unless_overridden(int value, ...);
// The digital value (held by 2, 4, 5) into digi_current_value (value 0 to 255).
int Digi_value_put_unless_overridden(int value, ...);

// The short way of an override-aware write through point reference ref, named by DIMLIST and
// list, whose element holds no slot: the read of the override state (state_pnum) and the write of
// the value (value_pnum, operation write_op) both fail (BPALLO) and are recorded as failures, as
// the engines record them, and nothing else happens. True with that status in *status when it
// took the write; false, having done nothing, when the engines must take it: a slot in the
// element, the read or write trace on, a language outside the eight (every read refused), a
// reference that is not one of the parameters' points, or indexes outside the reference.
bool Db_unwired_put_unless(int* status, uint16_t state_pnum, uint16_t value_pnum, int write_op, int32_t ref,
                           const dimension_list* list);

// Digi_value_put_unless_overridden of a point whose board-point index bp the caller has already
// found for the same index arguments (a configured point): its override state is read by that
// index the short way, the write goes with the caller's arguments as before. The same outcome;
// with bp 0 or while reads are traced (the read is then made as it stands, to be seen) it is
// Digi_value_put_unless_overridden itself, after the short way of Db_unwired_put_unless where
// the reference (named by DIMLIST and a list) holds no slot.
template <class... I>
int Digi_value_put_unless_overridden_at(int value, int bp, I... idx)
{
    if constexpr (sizeof...(I) == 3) {
        const auto args = std::make_tuple(idx...);
        using list_type = std::tuple_element_t<2, decltype(args)>;
        if constexpr (std::is_integral_v<std::tuple_element_t<0, decltype(args)>> &&
                      std::is_convertible_v<list_type, const dimension_list*>) {
            int status;
            if (bp <= 0 && int32_t(std::get<1>(args)) == DIMLIST &&
                Db_unwired_put_unless(&status, digi_override_status, digi_current_value, OP_GL_PUTB,
                                      int32_t(std::get<0>(args)), std::get<2>(args)))
                return status;
        }
    }
    if (bp <= 0 || Db_read_trace_on()) return Digi_value_put_unless_overridden(value, idx...);
    const int32_t state = Db_getval(digi_override_status, BPINDEX, bp);
    if (last_get_err == AOK && (state == 2 || state == 4 || state == 5)) return state;
    const uint8_t v = uint8_t(value);
    return Gl_putb(&v, digi_current_value, idx...);
}
