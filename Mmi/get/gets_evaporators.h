// The evaporator rows of the configured racks, shared by the evaporator, alarm and grid screens:
// the row table (unsorted, or sorted by the case sensors' and devices' addresses), its row
// accessor, the evaporator count and device address of a circuit, the pack controllers and
// the override flags of a defrost controller unit's outputs.
#pragma once

#include <cstddef>
#include <cstdint>

// One row of the evaporator table: suction group, circuit, evaporator number within the
// circuit (all 1-based), the running position and the multi-evaporator flag.
struct evap_row {
    uint8_t sg;
    uint8_t ct;
    uint8_t evap;
    uint8_t pos;
    uint8_t multi;
};

inline constexpr int EVAP_ROWS_MAX = 120;

// Builds the table (sorted non-zero: by the addresses of the case sensors and generic devices)
// and returns the number of rows.
int Build_evap_list(int sorted);
// Copies row n (0 to 120) into out; false (nothing copied) outside the table.
bool Evap_list_row(int n, evap_row* out);
// The number of evaporator sections of circuit ct of group sg by its kind.
int Evaporator_count(int sg, int ct);
// The point-address text of the device of a section into out (at least 8 bytes); a single
// blank when the circuit's kind has none.
void Evaporator_address_text(char* out, int sg, int ct, int section);
// Pack search: the n-th pack controller (0-based) into *out (a rack slot unsorted, a suction
// group sorted); false when there is none.
bool Find_pack(int n, int* out, int sorted);
// 1 when output n (0 to 5) of the defrost controller unit of the circuit is reported
// overridden; 0 otherwise or when the circuit has no unit.
int JQV_output_is_overridden(int sg, int ct, int unit, int output);
// The display name of circuit `circuit` of group `sg` into out (size bytes): fixture name, the
// current rack's id and the group's letter.
void Format_circuit_name(char* out, int size, int32_t sg, int32_t circuit);

// What a generic case controller's loaded description says of case section `section` (1 to 4)
// of node `node`: the case temperature and set point (degrees, from tenths; 0 when the
// description names none) and the state as the first three characters of its list text ("erx"
// for a value the list lacks) or, without a list, "%-3d" of the value's low byte. False, with
// nothing written, when the node has no loaded description.
struct generic_case_reading {
    double temperature;
    double setpoint;
    char state[8];
};
bool Read_generic_case(int node, int section, generic_case_reading* out);
