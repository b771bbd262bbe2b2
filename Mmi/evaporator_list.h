// The evaporator list of the selected rack (`sel_list`) and the row of it that the evaporator
// screens show: filled by the list's preparation (`Prepare_evaporator_list`,
// Mmi/put/entry_point_lists.cpp) and read by the action and key functions.
#pragma once

#include <cstdint>

// The 1-based row of the evaporator list that the evaporator screens show.
extern int32_t current_evaporator;

// One row of the evaporator or Bitzer list: {kind (the circuit's `rfct_type`), suction group,
// circuit, case or compressor, second-evaporator flag}. A kind of 255 ends the list.
struct sel_list_entry {
    uint8_t kind, sg, ct, ca, second;
};
static_assert(sizeof(sel_list_entry) == 5);

// Rows 1 to SEL_LIST_MAX - 1 are list rows; row 0 serves the single-evaporator screens.
inline constexpr int SEL_LIST_MAX = 600;
extern sel_list_entry sel_list[SEL_LIST_MAX];

// Row n of the list, or null when n lies outside it.
sel_list_entry* Sel_list_row(int32_t n);
// The evaporator the screens show: row current_evaporator when it names a case, else the
// menu's selection (cur_dim: suction group, circuit, case) for screens reached from the circuit
// menus, where no list was built.
sel_list_entry Picked_evaporator();
// Empties the list and shows its first row, as at the program start.
void Evaporator_list_reset();
