// The lighting value functions that read through point references: the zone's control sensor,
// dimmer limits in volts by output kind, the override dimmer, the zone's control points and
// relays, and the time left of a timed-on zone.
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
#include "lighting/lite_task.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_point_refs_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr int ZONE = 1;

// Selects ZONE in cur_dim, so members that take no arguments know which zone to read. Tests set
// that zone's values and read the result from Serve's return value and from line_value.
class PointRefGets : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
        cur_dim.index[DIM_LZ] = ZONE;
    }
    void TearDown() override
    {
        // The timers are global and counted from 0, so zone 1 uses element 0. Clearing it keeps a
        // countdown from reaching the next test.
        lite_zone_timers[ZONE - 1] = {};
        Conditions_fixture::TearDown();
    }
    template <class... I>
    static int Allocate(uint16_t ref, I... idx)
    {
        EXPECT_EQ(Db_putval(BP_ALLOCATE, ref, idx...), AOK);
        return Db_getval(ref, idx...);
    }
    std::string Serve(void (*member)(), uint16_t o = 0, uint16_t pnum = 0)
    {
        // Starting from the default line on each call keeps settings made by an earlier member
        // from affecting this one.
        line = screen_field_default;
        line.o = o;
        line.pnum = pnum;
        Reset_line_value();
        member();
        // The return type makes a string copy, so the text stays valid after the next call resets
        // line_value.
        return line_value.text;
    }
};

TEST_F(PointRefGets, ControlSensorNamesTheModeOrTheSharedPhotocell)
{
    const int photo = Allocate(lite_shared_photo, 1);
    ASSERT_EQ(Db_puts("Roof Photo", anlg_name, BPINDEX, photo), AOK);
    struct row {
        int value;
        const char* text;
    } rows[] = {{0, "Min"}, {1, "Max"}, {2, "Average"}, {3, "Roof Photo"}};
    // Values 0 to 2 give fixed words, while 3 takes the name stored for the point at
    // lite_shared_photo.
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.value, lite_photo_range, ZONE), AOK);
        EXPECT_EQ(Serve(Get_zone_control_sensor, 0, lite_photo_range), r.text);
        EXPECT_EQ(line_value.value, r.value);
        EXPECT_EQ(line_value.kind, LINE_KIND_INT);
    }
}

TEST_F(PointRefGets, DimmerLimitsInVoltsByOutputKind)
{
    const int dimmer = Allocate(lite_dimmer, ZONE);
    ASSERT_GT(dimmer, 0);
    ASSERT_EQ(Db_putval(40, lite_dimmer_min_output, ZONE), AOK);
    ASSERT_EQ(Db_putval(80, lite_dimmer_max_output, ZONE), AOK);
    struct row {
        int type;
        uint16_t o;
        const char* text;
    } rows[] = {{62, 0, "6.0"}, {63, 0, "2.0"}, {0, 0, "4.0"}, {62, 1, "2.0"}, {0, 1, "8.0"}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.type, anlg_value_type, BPINDEX, dimmer), AOK);
        EXPECT_EQ(Serve(Get_dimmer_limit, r.o), r.text) << r.type << " line " << r.o;
    }
}

TEST_F(PointRefGets, OverrideDimmerNamesTheZonesDimmer)
{
    // The dimmer belongs to zone 2 while zone 1 is selected, so its name can only appear if the
    // parameter's value picks the zone.
    const int dimmer = Allocate(lite_dimmer, 2);
    ASSERT_EQ(Db_puts("Sales Dim", anlg_name, BPINDEX, dimmer), AOK);
    // The line's parameter holds a zone number.
    ASSERT_EQ(Db_putval(0, lite_photo_range, ZONE), AOK);
    EXPECT_EQ(Serve(Get_override_dimmer, 0, lite_photo_range), "None");
    ASSERT_EQ(Db_putval(2, lite_photo_range, ZONE), AOK);
    EXPECT_EQ(Serve(Get_override_dimmer, 0, lite_photo_range), "Sales Dim");
    EXPECT_EQ(line_value.value, 2);
}

TEST_F(PointRefGets, ControlStatusFromOwnPointsOrRelays)
{
    // The first check relies on the zone type starting at 0, which makes the member read
    // lite_control_point.
    ASSERT_EQ(Db_getval(lite_zone_type, ZONE), 0);
    ASSERT_EQ(Db_putval(1, lite_control_point, ZONE, 2), AOK);
    Serve(Get_light_control_status, 2);
    EXPECT_EQ(line_value.value, 1) << "own control point";
    ASSERT_EQ(Db_putval(1, lite_zone_type, ZONE), AOK);
    // The relay may already exist once the zone type is set, so one is allocated only when the
    // reference reads 0.
    const int relay = Db_getval(lite_zone_relays, ZONE, 2) ? Db_getval(lite_zone_relays, ZONE, 2)
                                                            : Allocate(lite_zone_relays, ZONE, 2);
    // The control point still holds 1, so a relay value of 0 tells the two sources apart.
    ASSERT_EQ(Db_putval(0, digi_current_value, BPINDEX, relay), AOK);
    Serve(Get_light_control_status, 2);
    EXPECT_EQ(line_value.value, 0) << "relay zone: the relay, not the control point";
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, relay), AOK);
    Serve(Get_light_control_status, 2);
    EXPECT_EQ(line_value.value, 1);
}

TEST_F(PointRefGets, TimeLeftOfATimedOnZone)
{
    ASSERT_EQ(Db_putval(1000, syst_current_tot_sec), AOK);
    ASSERT_EQ(Db_putval(9, lite_zone_status, ZONE), AOK);
    // 3723 seconds are 3600 + 120 + 3, shown as 01:02:03.
    ASSERT_EQ(Db_putval(1000 + 3723, lite_timed_on_stop, ZONE), AOK);
    EXPECT_EQ(Serve(Get_lighting_timeout), "01:02:03");
    // A stop time before the current 1000 must show zero, not a negative or wrapped time.
    ASSERT_EQ(Db_putval(900, lite_timed_on_stop, ZONE), AOK);
    EXPECT_EQ(Serve(Get_lighting_timeout), "00:00:00") << "stop passed";
    // With status 0 the time comes from the zone's timers, not from lite_timed_on_stop: a
    // switch_hold of 90 seconds reads 00:01:30, and 0xFFFF marks a countdown that is not running,
    // so it shows as zero.
    ASSERT_EQ(Db_putval(0, lite_zone_status, ZONE), AOK);
    lite_zone_timers[ZONE - 1].switch_hold = 90;
    EXPECT_EQ(Serve(Get_lighting_timeout), "00:01:30") << "the zone's first countdown";
    lite_zone_timers[ZONE - 1].switch_hold = 0xFFFF;
    EXPECT_EQ(Serve(Get_lighting_timeout), "00:00:00") << "stopped";
}

}  // namespace

namespace {

TEST_F(PointRefGets, PanelNameOfTheListsNodeOnOtherScreens)
{
    EXPECT_EQ(Serve(Get_light_panel_name), "") << "no node in the list";
    const int node = Allocate(lite_panel_addr, 1);
    ASSERT_GT(node, 0);
    ASSERT_EQ(Db_puts("Panel East", octl_name, BPINDEX, node), AOK);
    // The name is found in two steps: list element 1 gives the node's point number, and that
    // number selects octl_name. Before this write the same call returned empty text.
    ASSERT_EQ(Db_putval(node, list_mmi_bp, 1), AOK);
    EXPECT_EQ(Serve(Get_light_panel_name), "Panel East");
}

}  // namespace

}  // namespace gets_point_refs_test_file
