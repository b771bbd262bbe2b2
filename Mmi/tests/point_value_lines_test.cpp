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
#include "Mmi/screen_lists.h"
#include "Mmi/tests/gets_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace point_value_lines_test_file {

namespace {

using gets_test::Gets_fixture;

constexpr int TYPE_SI = 2;

class PointValueLines : public Gets_fixture {
protected:
    void SetUp() override
    {
        Gets_fixture::SetUp();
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

// An analog point overridden by hand (override status 2) is marked "M" beside its value on the
// point lists, and its manual line on the point adjust screen reads 1; automatic (0) and the
// other states leave the mark off, and the manual line shows the state as it is.
TEST_F(PointValueLines, AHandOverrideReadsManual)
{
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfsg_sctn_psi, 1), AOK);
    const int psi = int(Db_getval(rfsg_sctn_psi, 1));
    ASSERT_GT(psi, 0);
    ASSERT_EQ(Db_putval(305, dbsy_anlg_si_bdpt_num, BPINDEX, psi), AOK);
    bdpt_list[0] = {};
    bdpt_list[0].pnum = rfsg_sctn_psi;
    bdpt_list[0].index[0] = 1;
    bdpt_list_len = 1;
    const struct { int32_t status; bool marked; int32_t manual; } cases[] = {
        {0, false, 0}, {1, false, 1}, {2, true, 1}, {3, false, 3},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.status, anlg_override_status, BPINDEX, psi), AOK);
        const std::string text = Analog_line(psi);
        EXPECT_EQ(text.find('M') != std::string::npos, c.marked) << c.status << ": " << text;
        ASSERT_TRUE(Serve_line(SCN_01_0924, "GEF_Get_analog_man", 1));
        EXPECT_EQ(line_value.value, c.manual) << c.status;
    }
    bdpt_list_len = 0;
}

}  // namespace

}  // namespace point_value_lines_test_file
