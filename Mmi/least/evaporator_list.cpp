// Least form of the evaporator list's storage (see evaporator_list.h).
#include "Mmi/least/evaporator_list.h"

int32_t current_evaporator = 1;
sel_list_entry sel_list[SEL_LIST_MAX];

sel_list_entry* Sel_list_row(int32_t n)
{
    return n >= 0 && n < SEL_LIST_MAX ? &sel_list[n] : nullptr;
}
