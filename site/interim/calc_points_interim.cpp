// The least form of the calculated-point services: the element table holds the point type each
// formula and unit code reads (the rest of each record - group, kind, display order, phrase -
// stays 0 until the site logic fills it), and the label of a calculated point is its address
// text followed by its source point's name, its description or its kind.
#include "site/interim/calc_points_interim.h"

#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"

namespace {

constexpr uint8_t OI = 0, RO = 1, SI = 2, VO = 3, NONE = 0xFF;

constexpr std::array<cal_element, CAL_ELEMENT_CODES> Build_table()
{
    std::array<cal_element, CAL_ELEMENT_CODES> t{};
    for (cal_element& e : t) e.point_type = NONE;
    auto set = [&t](int first, int last, uint8_t type, uint8_t kind) {
        for (int c = first; c <= last; ++c) {
            t[size_t(c)].point_type = type;
            t[size_t(c)].kind = kind;
        }
    };
    set(2, 2, OI, 'e');      // logical point
    set(4, 18, SI, 'd');     // numeric points by unit
    set(24, 24, SI, 'd');
    set(31, 36, OI, 'e');    // logical styles read like an on/off input
    set(41, 47, SI, 'd');    // numeric styles read like a sensor input
    set(71, 71, RO, 'e');
    set(72, 72, OI, 'e');
    set(73, 73, VO, 'd');
    set(74, 88, SI, 'd');
    set(94, 94, SI, 'd');
    return t;
}

}  // namespace

const std::array<cal_element, CAL_ELEMENT_CODES> ca_1st = Build_table();

uint8_t Cal_code_node_type(int code)
{
    if (code < 0 || code >= CAL_ELEMENT_CODES) return 0xFF;
    return ca_1st[size_t(code)].point_type;
}

char* Point_label(char* out, int p, uint8_t with_source)
{
    constexpr size_t SIZE = 41;
    bp_addr a{};
    a.type = BP_FORM_CAL;
    a.form = BP_FORM_CAL;
    a.point = uint8_t(p >= 1 && p <= 96 ? p : 0);
    std::snprintf(out, SIZE, "%s", Bp_addr_text(&a));
    if (p < 1 || p > 96) return out;
    const uint8_t units = uint8_t(Db_getval(cal_formula_units, p));
    if (units == 0) return out;
    const size_t len = std::strlen(out);
    char text[41] = "";
    uint8_t bpidx = 0;
    if (with_source && Db_getb(&bpidx, dbsy_cal_bp_index, p) == AOK && bpidx != 0) {
        const uint8_t type = uint8_t(Db_getval(dbsy_cal_node_type, p));
        Bp_name_text(text, type, bpidx);
        std::snprintf(out + len, SIZE - len, "  %s", text);
    } else if (Db_gets(text, cal_formula_desc, p) == AOK && text[0] != '\0') {
        std::snprintf(out + len, SIZE - len, "  %s", text);
    } else {
        std::snprintf(out + len, SIZE - len, " (%s)", Cal_code_node_type(units) == OI ? "OI" : "SI");
    }
    return out;
}
