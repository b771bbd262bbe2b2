// The mode line of a point named by a plain point reference (the case-lights switch inputs):
// the mode of the board point the reference holds, the shutdown state closing the line, and
// nothing read for a reference that holds no point.
#include <gtest/gtest.h>

#include <string>

#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "Database/index_args.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace point_lists_placement_test_file {

namespace {

using cond_test::Conditions_fixture;

class ReferencedPointMode : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
    }
    void Serve(uint16_t ref)
    {
        At(0);
        line.pnum = ref;
        line.n = 1;
        Reset_line_value();
        Get_digital_auto_man_no_bdpt();
    }
};

TEST_F(ReferencedPointMode, ShowsTheModeOfThePointTheReferenceHolds)
{
    ASSERT_EQ(Db_putval(BP_ALLOCATE, refr_case_lights_on), AOK);
    const int bp = int(Db_getval(refr_case_lights_on));
    ASSERT_GT(bp, 0);
    for (auto& hook : db_change_hook_override) hook = Accept;
    struct row {
        const char* name;
        int on, override_status;
        int32_t num;
        const char* text;
        uint8_t n;
    } rows[] = {
        {"auto on", 1, 0, 4, "Auto-On", 1},
        {"auto off", 0, 0, 3, "Auto-Off", 1},
        {"locked on", 1, 1, 4, "On (Locked)", 1},
        {"shutdown off", 0, 3, 3, "Off (Shutdown)", 0},
        {"manual on", 1, 2, 1, "Manual On", 1},
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.on, digi_current_value, BPINDEX, bp), AOK);
        ASSERT_EQ(Db_putval(r.override_status, digi_override_status, BPINDEX, bp), AOK);
        Serve(refr_case_lights_on);
        EXPECT_EQ(line_value.value, r.num) << r.name;
        EXPECT_EQ(std::string(line_value.text), r.text) << r.name;
        EXPECT_EQ(line.n, r.n) << r.name;
    }
}

TEST_F(ReferencedPointMode, AReferenceWithoutAPointReadsNoPoint)
{
    // Board point 1 is on and locked: a reference holding no point must not show it.
    for (auto& hook : db_change_hook_override) hook = Accept;
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, 1), AOK);
    ASSERT_EQ(Db_putval(1, digi_override_status, BPINDEX, 1), AOK);
    Serve(refr_case_lights_off);
    EXPECT_EQ(line_value.value, 3);
    EXPECT_EQ(std::string(line_value.text), "Auto-Off");
}

}  // namespace

}  // namespace point_lists_placement_test_file
