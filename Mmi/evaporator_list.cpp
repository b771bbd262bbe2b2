// The evaporator list's storage (see evaporator_list.h).
#include "Mmi/evaporator_list.h"

#include "Database/catalogue/catalogue.h"
#include "Database/engine_types.h"

int32_t current_evaporator = 1;
sel_list_entry sel_list[SEL_LIST_MAX];

void Evaporator_list_reset()
{
    current_evaporator = 1;
    for (sel_list_entry& e : sel_list) e = {};
}

sel_list_entry* Sel_list_row(int32_t n)
{
    return n >= 0 && n < SEL_LIST_MAX ? &sel_list[n] : nullptr;
}

sel_list_entry Picked_evaporator()
{
    // A cleared row has kind 0, not the end mark 255, so its zero suction group and circuit are
    // what reject it here.
    if (const sel_list_entry* r = Sel_list_row(current_evaporator); r && r->kind != 255 && r->sg != 0 && r->ct != 0)
        return *r;
    // An index that does not fit a byte becomes 0 instead of wrapping onto another number: 257
    // gives 0, not 1.
    auto byte = [](int32_t v) { return uint8_t(v >= 0 && v <= 255 ? v : 0); };
    return {0, byte(cur_dim.index[DIM_SG]), byte(cur_dim.index[DIM_CT]), byte(cur_dim.index[DIM_CA]), 0};
}
