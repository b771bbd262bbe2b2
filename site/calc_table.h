// The element table of the calculated points: one 8-byte record per formula code 0 to 248 (its
// class, the point type it reads, the kind of value it gives, its place in the editor's lists and
// its name), shared by the formula interpreter, the formula hooks, the editor and the point
// tables.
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
inline constexpr int CAL_FIRST_FORMULA_ELEMENT = 61;
inline constexpr int CAL_FIRST_UNIT_ELEMENT = 2;
inline constexpr int CAL_FIRST_TOKEN_ELEMENT = 221;
inline constexpr int CAL_FIRST_STYLE_ELEMENT = 31;
inline constexpr uint16_t CAL_LINE_REFERENCE_PHRASE = 3533;  // phrase 3533 + k: a reference to line k

// The name of element code `code` in the current language: its phrase, or for the elements
// whose phrase the phrase file does not hold yet, their English name; "" for none. Never null.
const char* Cal_element_text(int code);
static_assert(sizeof(cal_element) == 8);

inline constexpr int CAL_ELEMENT_CODES = 249;

// The calculation table: the node type of a unit or formula code is ca_1st[code].point_type.
extern const std::array<cal_element, CAL_ELEMENT_CODES> ca_1st;
// The same table in its role as the editor's list of formula elements.
inline const std::array<cal_element, CAL_ELEMENT_CODES>& cal_element_table = ca_1st;

// The node type (0 to 3) that a unit or formula code reads, 0xFF for none or a code outside the
// table.
uint8_t Cal_code_node_type(int code);

// The same table under the name the formula hooks use.
inline const std::array<cal_element, CAL_ELEMENT_CODES>& calc_token_table = ca_1st;

// Result rules of a code (Cal_result_rule): a number 0 to 22 gives result type number + 4.
inline constexpr uint8_t CAL_RULE_DERIVED = 'd';  // computed from the operands' result types
inline constexpr uint8_t CAL_RULE_LOGIC = 'e';    // a logic result (type 2)
inline constexpr uint8_t CAL_RULE_SPECIAL = 255;  // copies of a line and codes without a result
// The result rule of code `code`; CAL_RULE_SPECIAL outside the table.
uint8_t Cal_result_rule(int code);
