// The least form of the calculated-point services the database needs before the site logic is
// built: the element table of formula codes and the label of a calculated point.
#pragma once

#include <array>
#include <cstdint>

// One record of the formula element table, indexed by element code 0 to 248.
struct cal_element {
    uint8_t group;       // 1 line element, 3 operand code, 4 token code, 9 unit, 10 style; 0 none
    uint8_t point_type;  // point type a value of this code reads: 0 OI, 1 RO, 2 SI, 3 VO, 0xFF none
    uint8_t unit_class;  // unit kind 0-20, 100 numeric, 101 on/off and logic values, 255 any
    uint8_t flag;        // 1 logical, 0 numeric, 255 none
    uint16_t next;       // successor in the display order, 0 ends the chain
    uint16_t phrase;     // phrase of the code's name; 3534-3542 a reference to line 1-9; 0 none
};

// Heads of the element chains: the formula elements, the units, the tokens, the styles.
constexpr int CAL_FIRST_FORMULA_ELEMENT = 61;
constexpr int CAL_FIRST_UNIT_ELEMENT = 2;
constexpr int CAL_FIRST_TOKEN_ELEMENT = 221;
constexpr int CAL_FIRST_STYLE_ELEMENT = 31;
constexpr uint16_t CAL_LINE_REFERENCE_PHRASE = 3533;  // phrase 3533 + k: a reference to line k

// The name of element code `code` in the current language: its phrase, or for the elements
// whose phrase the phrase file does not hold yet, their English name; "" for none. Never null.
const char* Cal_element_text(int code);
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
