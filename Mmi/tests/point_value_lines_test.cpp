// Values of the point lists' value lines: a sensor's value with its unit, and a leak detector's
// reading in tenths as a whole number (the point's owner decides, read at its board point).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/index_args.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace point_value_lines_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr int TYPE_SI = 2;

class PointValueLines : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
    }
    // Line 1 of a sensor list that lists board point bp.
    std::string Analog_line(int bp)
    {
        EXPECT_EQ(Db_putval(1, list_mmi_bp, 1), AOK);
        EXPECT_EQ(Db_putval(bp, list_mmi_bp, 2), AOK);
        At(1);
        global_v_fld->b = TYPE_SI;
        Reset_line_value();
        Get_M_analog_value();
        return line_value.text;
    }
};

TEST_F(PointValueLines, LeakDetectorReadsInTenthsOthersWithOneDecimal)
{
    ASSERT_EQ(Db_putval(BP_ALLOCATE, glob_leak_detect, 1), AOK);
    const int leak = int(Db_getval(glob_leak_detect, 1));
    ASSERT_GT(leak, 0);
    ASSERT_EQ(Db_getval(boot_anlg_pnum, BPINDEX, leak), glob_leak_detect);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfsg_sctn_psi, 1), AOK);
    const int psi = int(Db_getval(rfsg_sctn_psi, 1));
    ASSERT_GT(psi, 0);
    ASSERT_EQ(Db_putfval(41.5f, anlg_current_value, BPINDEX, leak), AOK);
    ASSERT_EQ(Db_putfval(41.5f, anlg_current_value, BPINDEX, psi), AOK);

    const std::string leak_text = Analog_line(leak);
    EXPECT_EQ(leak_text.substr(0, 5), "  415") << leak_text;
    const std::string psi_text = Analog_line(psi);
    EXPECT_EQ(psi_text.substr(0, 4), "41.5") << psi_text;
}

}  // namespace

}  // namespace point_value_lines_test_file
