// The formula element table (group, the point type a code reads, unit class, flag, display order
// and phrase of every code), the names of the elements the phrase file lacks, and the result
// rule of each code.
#include "site/calc_table.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "text/phrases.h"

namespace {

constexpr uint8_t OI = 0, RO = 1, SI = 2, VO = 3, NONE = 0xFF;
constexpr uint8_t NUMERIC = 100, LOGICAL = 101, ANY = 255;

// Names of the elements that have no phrase of their own yet.
struct element_name {
    uint8_t code;
    const char* text;
};
constexpr element_name element_names[] = {
    {5, "SI psi"}, {6, "SI Bar"}, {7, "SI \xB0" "F"}, {8, "SI \xB0" "C"}, {9, "SI %"}, {10, "SI ppm"},
    {11, "SI V"}, {12, "SI Amp"}, {13, "SI kw"}, {14, "SI kwh"}, {15, "SI Hz"}, {16, "SI gpm"},
    {17, "SI fps"}, {18, "SI pH"}, {24, "SI fc"}, {32, "Cut In/Out"}, {33, "Latch"},
    {34, "Schedule"}, {36, "Clone"}, {42, "Minimum"}, {43, "Maximum"}, {46, "Latch"}, {47, "Clone"},
    {73, "VO"}, {75, "SI psi"}, {76, "SI Bar"}, {77, "SI \xB0" "F"}, {78, "SI \xB0" "C"}, {79, "SI %"},
    {80, "SI ppm"}, {81, "SI V"}, {82, "SI Amp"}, {83, "SI kw"}, {84, "SI kwh"}, {85, "SI Hz"},
    {86, "SI gpm"}, {87, "SI fps"}, {88, "SI pH"}, {94, "SI fc"}, {101, "Number"},
    {102, "Number psi"}, {103, "Number Bar"}, {104, "Number \xB0" "F"}, {105, "Number \xB0" "C"},
    {107, "Number ppm"}, {108, "Delta \xB0" "F"}, {109, "Delta \xB0" "C"}, {114, "Schedule"},
    {123, "Wetbulb"}, {126, "Avg"}, {133, "Logic"},
    {140, "________________________________________"}, {221, "and"}, {222, "or"}, {231, "<"},
    {232, "<="}, {234, "="}, {235, "no="}, {237, ">="}, {238, ">"}, {245, "+"}, {246, "-"},
    {247, "*"}, {248, "/"},
};

constexpr std::array<cal_element, CAL_ELEMENT_CODES> Build_table()
{
    std::array<cal_element, CAL_ELEMENT_CODES> t{};
    for (cal_element& e : t) {
        e.point_type = NONE;
        e.unit_class = ANY;
        e.flag = NONE;
    }
    auto set = [&t](int code, uint8_t group, uint8_t type, uint8_t unit_class, uint8_t flag, uint16_t phrase) {
        cal_element& e = t[size_t(code)];
        e.group = group;
        e.point_type = type;
        e.unit_class = unit_class;
        e.flag = flag;
        e.phrase = phrase;
    };
    auto chain = [&t](std::initializer_list<int> codes) {
        int prev = -1;
        for (int c : codes) {
            if (prev >= 0) t[size_t(prev)].next = uint16_t(c);
            prev = c;
        }
    };
    set(0, 0, NONE, ANY, NONE, 4);
    // Units: "OI", then "SI" and its unit variants (codes 4-24 are unit kinds 0-20).
    set(2, 9, OI, LOGICAL, 1, 2117);
    for (int c = 4; c <= 24; ++c) set(c, 9, SI, uint8_t(c - 4), 0, c == 4 ? 2718 : 0);
    chain({2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 24});
    // Styles: logical ones read like an on/off input, numeric ones like a sensor input.
    const uint16_t digital_styles[] = {1285, 0, 0, 0, 2451, 0};
    for (int c = 31; c <= 36; ++c) set(c, 10, OI, LOGICAL, 1, digital_styles[c - 31]);
    const uint16_t analog_styles[] = {1285, 0, 0, 334, 2451, 0, 0};
    for (int c = 41; c <= 47; ++c) set(c, 10, SI, NUMERIC, 0, analog_styles[c - 41]);
    chain({31, 32, 33, 34, 35, 36, 41, 42, 43, 44, 45, 46, 47});
    // Formula elements.
    set(61, 1, NONE, ANY, NONE, 836);
    set(62, 1, NONE, ANY, NONE, 1482);
    set(63, 1, NONE, ANY, NONE, 4);
    set(71, 1, RO, LOGICAL, 1, 2538);
    set(72, 1, OI, LOGICAL, 1, 2117);
    set(73, 1, VO, NUMERIC, 0, 0);
    for (int c = 74; c <= 96; ++c) set(c, 1, SI, uint8_t(c - 74), 0, c == 74 ? 2718 : 0);
    const uint8_t number_units[] = {0, 1, 2, 3, 4, 0, 6};
    for (int c = 101; c <= 107; ++c) set(c, 1, NONE, number_units[c - 101], 0, 0);
    set(108, 1, NONE, 3, 0, 0);
    set(109, 1, NONE, 4, 0, 0);
    set(114, 1, NONE, LOGICAL, 1, 0);
    set(115, 1, NONE, LOGICAL, 1, 0);
    set(121, 1, NONE, NUMERIC, 0, 2465);
    set(122, 1, NONE, NUMERIC, 0, 876);
    set(123, 1, NONE, NUMERIC, 0, 0);
    set(124, 1, NONE, NUMERIC, 0, 1811);
    set(125, 1, NONE, NUMERIC, 0, 1744);
    set(126, 1, NONE, NUMERIC, 0, 0);
    set(131, 1, NONE, NUMERIC, 0, 405);
    set(133, 1, NONE, LOGICAL, 1, 0);
    set(140, 1, NONE, ANY, NONE, 0);
    set(144, 1, NONE, LOGICAL, 1, 2093);
    set(145, 1, NONE, LOGICAL, 1, 2145);
    chain({61, 62, 63, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 94, 101, 102,
           103, 104, 105, 107, 108, 109, 114, 121, 122, 123, 124, 125, 126, 131, 133, 140, 144, 145});
    // References to lines 1-9: as a condition's result, as an operand, as a token.
    for (int k = 1; k <= 9; ++k) {
        const uint16_t ref = uint16_t(CAL_LINE_REFERENCE_PHRASE + k);
        set(150 + k, 1, NONE, ANY, NONE, ref);
        set(180 + k, 3, NONE, ANY, NONE, ref);
        set(200 + k, 4, NONE, ANY, NONE, ref);
    }
    set(195, 3, NONE, LOGICAL, 1, 157);
    set(215, 4, NONE, LOGICAL, 1, 2093);
    // Tokens: logical operators, comparisons (numeric operands, logical result), arithmetic.
    set(221, 4, NONE, LOGICAL, 1, 0);
    set(222, 4, NONE, LOGICAL, 1, 0);
    for (int c : {231, 232, 234, 235, 237, 238}) set(c, 4, NONE, NUMERIC, 1, 0);
    for (int c = 245; c <= 248; ++c) set(c, 4, NONE, NUMERIC, 0, 0);
    chain({221, 222, 231, 232, 234, 235, 237, 238, 245, 246, 247, 248});
    // The codes whose value reads like a board point of a type (the evaluation's node types).
    for (int c = 101; c <= 109; ++c) t[size_t(c)].point_type = NONE;
    return t;
}


// Result rule of each code: the logic codes give type 2, the codes of a unit give that unit's
// type (rule r: type r + 4), the computed codes derive their type from their operands, and the
// line copies take the type of the line they copy.
constexpr std::array<uint8_t, CAL_ELEMENT_CODES> Build_rules()
{
    std::array<uint8_t, CAL_ELEMENT_CODES> r{};
    for (uint8_t& v : r) v = CAL_RULE_SPECIAL;
    for (int c : {71, 72, 114, 115, 133, 144, 145}) r[size_t(c)] = CAL_RULE_LOGIC;
    r[73] = 5;  // a variable output: percent
    for (int c = 74; c <= 94; ++c) r[size_t(c)] = uint8_t(c - 74);
    const uint8_t number_units[] = {0, 1, 2, 3, 4, 0, 6, 3, 4};
    for (int c = 101; c <= 109; ++c) r[size_t(c)] = number_units[c - 101];
    r[122] = 3;  // dew point and wet bulb: degrees F
    r[123] = 3;
    for (int c : {121, 124, 125, 126, 131}) r[size_t(c)] = CAL_RULE_DERIVED;
    return r;
}
constexpr std::array<uint8_t, CAL_ELEMENT_CODES> cal_result_rules = Build_rules();

}  // namespace

const std::array<cal_element, CAL_ELEMENT_CODES> ca_1st = Build_table();

const char* Cal_element_text(int code)
{
    if (code < 0 || code >= CAL_ELEMENT_CODES) return "";
    const uint16_t phrase = ca_1st[size_t(code)].phrase;
    if (phrase != 0 && phrase <= CAL_LINE_REFERENCE_PHRASE) return Get_phrase(phrase);
    for (const element_name& n : element_names)
        if (n.code == code) return n.text;
    return "";
}

uint8_t Cal_code_node_type(int code)
{
    if (code < 0 || code >= CAL_ELEMENT_CODES) return 0xFF;
    return ca_1st[size_t(code)].point_type;
}

uint8_t Cal_result_rule(int code)
{
    if (code < 0 || code >= CAL_ELEMENT_CODES) return CAL_RULE_SPECIAL;
    return cal_result_rules[size_t(code)];
}
