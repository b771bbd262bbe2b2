// The point-list value functions against configured points: digital modes by override and
// remote status (shutdown lines no longer enterable), analog values with units, ppm as whole
// numbers and light levels as percent, and the node-address members that decide whether a
// line leads on.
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
#include "Mmi/tests/conditions_fixture.h"
#include "ids/field_phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_point_lists_test_file {

namespace {

using cond_test::Conditions_fixture;

// Each test stores its settings in the database, runs one member, and checks what that member
// leaves in the globals line and line_value. The list tests also put their point's number in
// list_bpindex.
class PointListGets : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
    }
    void TearDown() override
    {
        // This global outlives the fixture object, so it is cleared to keep one test's list length
        // out of the next.
        bdpt_list_len = 0;
        Conditions_fixture::TearDown();
    }
    // Writing BP_ALLOCATE to a reference assigns it a point, and reading the same reference back
    // gives the point's number, which the tests then use after BPINDEX.
    template <class... I>
    static int Point(uint16_t ref, I... idx)
    {
        EXPECT_EQ(Db_putval(BP_ALLOCATE, ref, idx...), AOK);
        return int(Db_getval(ref, idx...));
    }
    // Overwrites every entry of the override table, so the tests that need a point allocate it
    // before calling this.
    static void Accept_all()
    {
        for (auto& hook : db_change_hook_override) hook = Accept;
    }
    // Line o of the list, its point from list_bpindex.
    void Serve(void (*member)(), uint16_t o, uint16_t pnum = 0)
    {
        At(o);
        line.b = 1;
        // The line starts enterable, so a 0 found afterwards shows that the member itself closed
        // it.
        line.n = 1;
        line.pnum = pnum;
        Reset_line_value();
        member();
    }
};

TEST_F(PointListGets, DigitalModes)
{
    const int bp = Point(rfct_defr_term, 1, 1, 1);
    Accept_all();
    ASSERT_EQ(Db_putval(bp, list_bpindex, 1), AOK);
    // The two remote rows hold a current value opposite to the remote state: with on 0 and remote
    // 6 the text is still "Remote On", so the remote status decides. Shutdown and remote rows
    // expect n 0, while locked rows stay at 1.
    struct row {
        const char* name;
        int on, override_status, remote;
        int32_t num;
        const char* text;
        uint8_t n;
    } rows[] = {
        {"auto on", 1, 0, 0, 4, "Auto-On", 1},
        {"auto off", 0, 0, 0, 3, "Auto-Off", 1},
        {"locked on", 1, 1, 0, 4, "On (Locked)", 1},
        {"locked off", 0, 1, 0, 3, "Off (Locked)", 1},
        {"shutdown on", 1, 3, 0, 4, "On (Shutdown)", 0},
        {"shutdown off", 0, 3, 0, 3, "Off (Shutdown)", 0},
        {"manual on", 1, 2, 0, 1, "Manual On", 1},
        {"manual off", 0, 2, 0, 2, "Manual Off", 1},
        {"manual, remote on", 0, 2, 6, 4, "Remote On", 0},
        {"manual, remote off", 1, 2, 7, 3, "Remote Off", 0},
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.on, digi_current_value, BPINDEX, bp), AOK);
        ASSERT_EQ(Db_putval(r.override_status, digi_override_status, BPINDEX, bp), AOK);
        ASSERT_EQ(Db_putval(r.remote, digi_xjt_ro_override_status, BPINDEX, bp), AOK);
        Serve(Get_digital_auto_man, 1);
        EXPECT_EQ(line_value.value, r.num) << r.name;
        EXPECT_EQ(std::string(line_value.text), r.text) << r.name;
        EXPECT_EQ(line.n, r.n) << r.name;
    }
}

TEST_F(PointListGets, AnalogValuesWithUnits)
{
    const int bp = Point(rfct_case_temp, 1, 1, 1);
    Accept_all();
    ASSERT_EQ(Db_putval(bp, list_bpindex, 1), AOK);
    // The ppm row expects ten times the stored reading, 41.5 giving 415. The light rows keep 55.0
    // and differ in the unit that follows.
    struct row {
        const char* name;
        int type;
        float value;
        int photo;
        const char* text;
    } rows[] = {
        {"ppm sensor", 17, 41.5f, 0, "415"},
        {"light level in percent", 13, 55.0f, 0, " 55.0%"},
        {"light level in foot-candles", 14, 55.0f, 1, " 55.0fc"},
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.type, anlg_value_type, BPINDEX, bp), AOK);
        ASSERT_EQ(Db_putfval(r.value, anlg_current_value, BPINDEX, bp), AOK);
        ASSERT_EQ(Db_putval(r.photo, lite_photo_display_type), AOK);
        Serve(Get_analog_value, 1);
        // Only the leading characters are compared, so text after the expected part does not fail
        // the row.
        EXPECT_EQ(std::string(line_value.text).substr(0, std::strlen(r.text)), r.text) << r.name;
    }
}

TEST_F(PointListGets, NodeLinesLeadOnOnlyToAPoint)
{
    Accept_all();
    At(0);
    line.pnum = rfdc_addr;
    line.object = FPH_Device;
    // Set to 1 beforehand so that the expected 0 proves a change.
    line.n = 1;
    Set_octl_nav_via_cur_dim();
    EXPECT_EQ(line.n, 0) << "a reference without point: the line is not enterable";
    EXPECT_EQ(std::string(line_value.text), "Device");
    // This test allocates nothing at rfdc_addr, so the address member has no point number to give
    // and leaves 0.
    Serve(Get_octl_addr_via_cur_dim, 0, rfdc_addr);
    EXPECT_EQ(line_value.value, 0);
}

}  // namespace

}  // namespace gets_point_lists_test_file
