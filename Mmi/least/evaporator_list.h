// The evaporator list of the selected rack as the list screen's entry function leaves it, in its
// least form until that entry function is built: the storage of the rows (`sel_list`, `evap_num`
// rows in use) and the row chosen on the list. The entry function fills the rows of every
// configured rack, unsorted, through Fill_sel_list.
#pragma once

#include <cstdint>

// One row of the evaporator list: the circuit's kind (`rfct_type`), its suction group, circuit
// and section (1-based) and the second-evaporator flag of a two-evaporator defrost unit.
struct sel_list_row {
    uint8_t kind;
    uint8_t sg;
    uint8_t ct;
    uint8_t section;
    uint8_t second;
};

constexpr int SEL_LIST_MAX = 121;
extern sel_list_row sel_list[SEL_LIST_MAX];

// The 1-based row of the evaporator list that the detail and schedule screens show.
extern int32_t current_evaporator;

// Fills sel_list and evap_num from the evaporator rows of the configured racks (unsorted).
void Fill_sel_list();
