/*
 * Each formula line passes through a byte buffer, from which its fields go to number slots in
 * list_setpoint.
 */
#include "Mmi/least/calpt_cells.h"

#include <cstdint>

#include "Database/db_access.h"
#include "Database/pnum.h"

namespace {

constexpr int CALPT_COUNT = 96;
constexpr int FORMULA_LINES = 13;
constexpr int LINE_BYTES = 8;
constexpr int CELLS_PER_LINE = 16;
constexpr int CELL_OPERATOR = 1, CELL_VALUE = 3, CELL_FIRST_ARG = 4, CELL_LAST_ARG = 7;

void Put_cell(int line, int cell, int32_t v) { Db_putval(v, list_setpoint, CELLS_PER_LINE * line + cell); }

}  // namespace

void Fill_calpt_cells_least(int c)
{
    const bool valid = c >= 1 && c <= CALPT_COUNT;
    for (int l = 1; l <= FORMULA_LINES; ++l) {
        // Zeroed for each line, so an invalid point overwrites old cells with 0.
        uint8_t b[LINE_BYTES] = {};
        if (valid) Db_geta(b, cal_formula_line, c, l);
        Put_cell(l, CELL_OPERATOR, b[0]);
        // Low byte first, signed: 0x9C, 0xFF give -100.
        Put_cell(l, CELL_VALUE, int16_t(b[2] | b[3] << 8));
        for (int k = CELL_FIRST_ARG; k <= CELL_LAST_ARG; ++k) Put_cell(l, k, b[k]);
    }
}
