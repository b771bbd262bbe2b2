// The least form of the calculated-point services the database needs before the site logic is
// built: the element table of formula codes and the label of a calculated point.
#pragma once

#include <array>
#include <cstdint>

// One record of the formula element table, indexed by element code 0 to 248.
struct cal_element {
    uint8_t group;       // element group
    uint8_t point_type;  // point type a value of this code reads: 0 OI, 1 RO, 2 SI, 3 VO, 0xFF none
    uint8_t kind;        // 'e' logical, 'd' numeric, 0 none
    uint8_t op_class;
    uint16_t next;       // successor in the display order, 0 none
    uint16_t phrase;     // phrase of the code's name, 0 none
};
static_assert(sizeof(cal_element) == 8);

constexpr int CAL_ELEMENT_CODES = 249;

// The calculation table: the node type of a unit or formula code is ca_1st[code].point_type.
extern const std::array<cal_element, CAL_ELEMENT_CODES> ca_1st;
// The same table in its role as the editor's list of formula elements.
inline const std::array<cal_element, CAL_ELEMENT_CODES>& cal_element_table = ca_1st;

// The node type (0 to 3) that a unit or formula code reads, 0xFF for none or a code outside the
// table.
uint8_t Cal_code_node_type(int code);

// The label of calculated point p (1 to 96) into out (at least 41 bytes): its address text and,
// when the point is defined, a blank and its source point's name (with_source and a board point
// allocated to it), its description, or its type in parentheses. Returns out.
char* Point_label(char* out, int p, uint8_t with_source);
