// The evaporator list of the evaporator screens in its least form: the storage the screen
// switches read (`evap_list`, `evap_list_count`), left empty until the list's preparation is
// built; tests and the console fill it.
#pragma once

#include <cstdint>

// One evaporator of the list: its kind (the circuit type: 0 circuit, 1 subcooler, 2 case
// controller of the 52x series, 3 none, 4 Brevane, 5 JQV, 6 networked generic device) and its
// 1-based suction group, circuit and case.
struct evap_entry {
    uint8_t kind;
    uint8_t suction_group;
    uint8_t circuit;
    uint8_t evap_case;
    uint8_t spare;
};
static_assert(sizeof(evap_entry) == 5);

constexpr int EVAP_LIST_SIZE = 600;
extern evap_entry evap_list[EVAP_LIST_SIZE];
extern int32_t evap_list_count;
