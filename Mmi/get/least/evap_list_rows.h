// The rows of the evaporator list in their least form, until the list is built with its
// sorting by node address: the cases of every circuit of suction groups 1 to 5 in configuration
// order, one row per case (a circuit of this unit and a subcooler count one; networked
// controllers by their count in the circuit; a generic device by its evaporators).
#pragma once

#include <cstdint>

// The fields of row `row` (0 to 120): suction group, circuit, case, the circuit's case count and
// whether the circuit is one multi-evaporator device. False past the last row (outputs 0).
bool Get_evap_list_row(int row, int32_t* sg, int32_t* circuit, int32_t* cs, int32_t* count, uint8_t* multi);
