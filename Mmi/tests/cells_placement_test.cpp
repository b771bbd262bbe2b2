// Lines that read a parameter at the indexes a screen's cell holds (the racks-and-groups
// columns): a filled cell reads its element, an empty cell (0) reads nothing and leaves the
// line blank instead of asking the database for element 0.
#include <gtest/gtest.h>

#include <string>

#include "Database/db_access.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/field_phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace cells_placement_test_file {

namespace {

using cond_test::Conditions_fixture;

class CellLines : public Conditions_fixture {
protected:
    void Serve(void (*member)(), uint16_t pnum, uint16_t o, int32_t cell)
    {
        mmi_cells[o] = cell;
        At(o);
        line.pnum = pnum;
        line.object = FPH_P12;
        Reset_line_value();
        last_get_err = AOK;
        member();
    }
};

TEST_F(CellLines, FilledCellsReadTheirElementEmptyCellsReadNothing)
{
    ASSERT_EQ(Db_puts("Med Temp", rfsg_name, 2), AOK);
    ASSERT_EQ(Db_puts("B", refr_racks_id, 2), AOK);
    struct row {
        const char* name;
        void (*member)();
        uint16_t pnum, o;
        int32_t cell;
        const char* text;
    } rows[] = {
        {"group name", Get_formatted_string_via_cell, rfsg_name, 17, 2, "Med Temp"},
        {"empty group cell", Get_formatted_string_via_cell, rfsg_name, 18, 0, ""},
        {"rack id", Get_mmi_fld_via_cell, refr_racks_id, 2, 2, "B"},
        {"empty rack cell", Get_mmi_fld_via_cell, refr_racks_id, 3, 0, ""},
    };
    for (const row& r : rows) {
        Serve(r.member, r.pnum, r.o, r.cell);
        EXPECT_EQ(std::string(line_value.text), r.text) << r.name;
        EXPECT_EQ(last_get_err, AOK) << r.name;
    }
}

}  // namespace

}  // namespace cells_placement_test_file
