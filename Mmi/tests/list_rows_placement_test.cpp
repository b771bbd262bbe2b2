// List rows that select their element: the row numbers of the lists that the screens' entry
// functions build are the ones that the rows' action functions read back, so that the cursor on
// a row selects what the row shows.
#include <gtest/gtest.h>

#include "Mmi/tests/cond_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace list_rows_placement_test_file {

namespace {

using cond_test::Put_at;

class List_rows : public cond_test::Cond_fixture {};

// Calculations lists the points in use from row 1; a row past the list selects point 1.
TEST_F(List_rows, CalculationRowsSelectTheListedPoint)
{
    Put_at(cal_formula_units, 7, 3);
    Put_at(cal_formula_units, 5, 5);
    Put_at(cal_formula_units, 1, 40);
    page_num = 1;
    page_offset = 0;
    Init_calpt_main();
    struct row { uint16_t o; int32_t point; } rows[] = {{1, 3}, {2, 5}, {3, 40}, {4, 1}};
    for (const row& r : rows) {
        line.o = r.o;
        Set_calpt();
        EXPECT_EQ(cur_dim.index[DIM_CALPT], r.point) << r.o;
    }
}

// Dynamic Suction Float: row 1 is the suction group's own line (no circuit), the circuits' cases
// follow in the order of the list.
TEST_F(List_rows, FloatRowsSelectCircuitAndCase)
{
    Put_at(rfct_num_of_circuits, 2, 1);
    Put_at(rfct_type, 0, 1, 1);
    Put_at(rfct_type, 0, 1, 2);
    Put_at(rfct_mlc_today_min, 45, 1, 2, 1);
    cur_dim.index[DIM_SG] = 1;
    page_num = 1;
    Init_MLC_screen();
    struct row { uint16_t o; int32_t ct, ca; } rows[] = {{1, 0, 0}, {2, 2, 1}, {3, 1, 1}};
    for (const row& r : rows) {
        line.o = r.o;
        Set_circuit_for_GTE();
        EXPECT_EQ(cur_dim.index[DIM_CT], r.ct) << r.o;
        EXPECT_EQ(cur_dim.index[DIM_CA], r.ca) << r.o;
    }
}

}  // namespace

}  // namespace list_rows_placement_test_file
