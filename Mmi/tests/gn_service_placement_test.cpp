// The humidity-sensor lines of the Generic Node Service screen: the line's selector picks the
// inside or outside sensor entry that the air handler's description names, and the entered
// choice is kept in the node's value cache; an unknown selector, a description without the
// entry or no description at all leave the cache alone.
#include <gtest/gtest.h>

#include "Database/board_points.h"
#include "Mmi/dispatch.h"
#include "Mmi/popup_list.h"
#include "Mmi/tests/cond_fixture.h"
#include "network/devices/device_slot.h"
#include "network/devices/device_views.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gn_service_placement_test_file {

namespace {

using namespace cond_test;

constexpr int32_t NODE = 4;
constexpr int32_t ADDRESS = 9;
constexpr int32_t SLOT = 2;

class HumSensorLines : public Cond_fixture {
protected:
    void SetUp() override
    {
        Cond_fixture::SetUp();
        Clear_device_slots();
        const point_type_def& t = point_type_rec[pdef[Db_pidx(hvgn_addr)].point_type];
        Put_at(t.pnum[0], ADDRESS, NODE);
        Put_at(t.pnum[4], NODE, ADDRESS);
        Put_at(hvgn_addr, NODE, 1);
        cur_dim.index[DIM_AH] = 1;
        cur_dim.index[DIM_DFILE] = SLOT;
        device_slot& s = device_slots[SLOT - 1];
        s.loaded = 1;
        s.par_count = 20;
        s.family.hvac.in_hum_snsr = 6;
        s.family.hvac.out_hum_snsr = 7;
        Put_at(octl_generic_file_idx, SLOT, NODE);
    }
    void TearDown() override
    {
        Clear_device_slots();
        Cond_fixture::TearDown();
    }
    void Enter(int selector, int32_t value)
    {
        line.pnum = uint16_t(selector);
        Set_global_v_fld(&line);
        Reset_line_value();
        line_value.value = value;
        Put_gn_hvac_hum_snsr();
    }
};

TEST_F(HumSensorLines, SelectorWritesTheNamedEntryOfTheNode)
{
    const struct {
        int selector;
        int32_t value;
        int32_t inside, outside;  // cached values of entries 6 and 7 afterwards
    } cases[] = {{1, 3, 3, 0}, {2, 2, 3, 2}, {1, 0, 0, 2}, {3, 5, 0, 2}, {0, 5, 0, 2}};
    for (const auto& c : cases) {
        Enter(c.selector, c.value);
        EXPECT_EQ(Db_getval(octl_generic_value, NODE, 6), c.inside) << c.selector << " " << c.value;
        EXPECT_EQ(Db_getval(octl_generic_value, NODE, 7), c.outside) << c.selector << " " << c.value;
    }
}

TEST_F(HumSensorLines, NoEntryOrNoDescriptionWritesNothing)
{
    device_slots[SLOT - 1].family.hvac.out_hum_snsr = 0;
    Enter(2, 4);
    cur_dim.index[DIM_DFILE] = 0;
    Enter(1, 4);
    for (int e = 1; e <= 20; ++e) EXPECT_EQ(Db_getval(octl_generic_value, NODE, e), 0) << e;
}

// The outside sensor list of the line and the line's read-back agree: the choice stored from
// row k of the list is shown as the sensor of row k, and the line hands back k so that the list
// opens on it again. Both outside sensors are monitored: humidity comes first.
TEST_F(HumSensorLines, OutsideListRowsAreWhatTheLineReadsBack)
{
    Put_at(hvdh_mntr_outside_humidity, 1, 1);
    Put_at(hvdh_mntr_outside_dewpoint, 1, 1);
    Put(hvdh_outside_humidity, 13);
    Put(hvdh_outside_dewpoint, 14);
    ASSERT_EQ(Db_puts("Roof RH", anlg_name, BPINDEX, 13), AOK);
    ASSERT_EQ(Db_puts("Roof DP", anlg_name, BPINDEX, 14), AOK);
    line.pnum = 2;
    line.b = 2;
    line.width = 16;
    Set_global_v_fld(&line);
    hvac_humidity();
    ASSERT_NE(dynlist_callback, nullptr);
    dynlist_callback(-2);
    ASSERT_EQ(dynlist_count, 3);
    EXPECT_EQ(dynlist_items[1], 13);
    EXPECT_EQ(dynlist_items[2], 14);
    for (int32_t choice : {1, 2}) {
        Enter(2, choice);
        Reset_line_value();
        Get_gn_hvac_hum_snsr();
        EXPECT_EQ(line_value.value, choice);
        char name[24] = {};
        ASSERT_EQ(Db_gets(name, anlg_name, BPINDEX, int(dynlist_items[choice])), AOK);
        EXPECT_STREQ(line_value.text, name) << choice;
    }
}

}  // namespace

}  // namespace gn_service_placement_test_file
