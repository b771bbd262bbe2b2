// Fuzz target: the formula interpreter of the calculated points. The input is the program of
// calculated point 1 (13 lines of 8 bytes), then optionally the units codes and values of
// calculated points 2..5 (3 bytes each) and a mode byte (bit 0 gateway mode, bit 1 also run the
// step check and evaluate again). Any result is fine; nothing may read or write outside the
// program, the line tables or the database, and every line ends with a status of 0..6.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "hooks/calc_steps.h"
#include "fuzz/harness.h"
#include "kernel/bytes.h"
#include "kernel/system.h"
#include "site/misc_points.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        fuzz::Install_quiet_services();
        Db_fill_defaults();
        ready = true;
    }
    constexpr size_t PROGRAM = CAL_LINES * CAL_LINE_SIZE;
    if (size > PROGRAM + 4 * 3 + 1) return 0;
    uint8_t program[PROGRAM] = {};
    std::memcpy(program, data, size < PROGRAM ? size : PROGRAM);
    Db_putval(4, cal_formula_units, 1);
    Db_putval(0, cal_formula_style, 1);
    for (int k = 0; k < CAL_LINES; ++k) Db_puta(program + k * CAL_LINE_SIZE, cal_formula_line, 1, k + 1);
    size_t at = PROGRAM;
    for (int p = 2; p <= 5; ++p, at += 3) {
        const uint8_t units = at < size ? data[at] : 0;
        const int16_t value = at + 2 < size ? int16_t(data[at + 1] | data[at + 2] << 8) : 0;
        Db_putval(units, cal_formula_units, p);
        Db_putval(value, cal_point_value, p);
        Db_putval(units % 4, dbsy_point_status_cal, p);
    }
    const uint8_t mode = at < size ? data[at] : 0;
    unit_type = (mode & 1) != 0 ? UNIT_GATEWAY : UNIT_CONTROLLER;
    Misc_point_eval(1);
    if (mode & 2) {
        Check_misc_conversion_steps(1);
        Misc_point_eval(1);
    }
    for (int k = 1; k <= CAL_LINES; ++k)
        if (Db_getval(cal_line_status, 1, k) > 6) std::abort();
    if (Db_getval(dbsy_point_status_cal, 1) > 3) std::abort();
    unit_type = UNIT_CONTROLLER;
    return 0;
}
