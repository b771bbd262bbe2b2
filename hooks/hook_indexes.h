// The indexes of the element a change hook was called for, read from the write's dimension
// list: by dimension (group, circuit, case, rack) or by position among the parameter's own
// dimensions.
#pragma once

#include <cstdint>

#include "Database/catalogue/catalogue.h"
#include "Database/engine_types.h"
#include "hooks/hook_contract.h"

namespace hook_idx {

inline int Sg(const param_change_ctx* ctx) { return Hook_dim_index(ctx, DIM_SG); }
inline int Ct(const param_change_ctx* ctx) { return Hook_dim_index(ctx, DIM_CT); }
// The rack entry: set by Dimlist_set_rack for group parameters, the element's own for racks.
inline int Rk(const param_change_ctx* ctx) { return Hook_dim_index(ctx, DIM_RK); }
// The 1-based index of the parameter's n-th dimension (n from 0); 0 beyond its dimensions.
inline int Idx(const param_change_ctx* ctx, int n) { return Hook_element_index(ctx, n); }

}  // namespace hook_idx
