// Calculated and miscellaneous points; see misc_points.h.
#include "site/misc_points.h"

#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "site/calc_table.h"

uint8_t Cal_status_combine(uint8_t a, uint8_t b)
{
    return a > b ? a : b;
}

void Misc_io_update() {}

void Misc_point_eval(int) {}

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
        std::snprintf(out + len, SIZE - len, " (%s)", Cal_code_node_type(units) == 0 ? "OI" : "SI");
    }
    return out;
}
