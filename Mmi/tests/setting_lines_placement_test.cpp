// Setting lines whose put guards or redirects the stored value: the Ethernet alarm type sets the
// destination's port, the circuit type refuses the retired model choice, and a breaker override
// goes to the panel kind the panel list names.
#include <gtest/gtest.h>

#include "Mmi/tests/cond_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace setting_lines_placement_test_file {

namespace {

using namespace cond_test;

class SettingLines : public Cond_fixture {
protected:
    void Enter(uint16_t pnum, uint16_t o, int32_t value)
    {
        line.pnum = pnum;
        line.o = o;
        Set_global_v_fld(&line);
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = value;
    }
};

TEST_F(SettingLines, EthernetAlarmTypeChoosesThePort)
{
    cur_dim.index[DIM_PN] = 5;
    const struct {
        int32_t value, port, stored;
    } cases[] = {{1, 3001, 1}, {0, 25, 0}, {2, 3001, 2}};
    for (const auto& c : cases) {
        Enter(comm_ethernet_type, 0, c.value);
        Save_alarm_ether_type();
        EXPECT_EQ(Db_getval(comm_net_port, 5), c.port) << c.value;
        EXPECT_EQ(Db_getval(comm_ethernet_type, 5), c.stored) << c.value;
        EXPECT_EQ(Db_getval(comm_net_port, 4), 0) << "other destinations keep their port";
    }
}

TEST_F(SettingLines, CircuitTypeRefusesTheRetiredModel)
{
    cur_dim.index[DIM_SG] = 1;
    cur_dim.index[DIM_CT] = 2;
    Put_at(rfct_type, 1, 1, 2);
    const struct {
        int32_t value, kept;
    } cases[] = {{3, 1}, {0, 0}, {3, 0}, {1, 1}};
    for (const auto& c : cases) {
        Enter(rfct_type, 0, c.value);
        Disallow_QMC604();
        EXPECT_EQ(Db_getval(rfct_type, 1, 2), c.kept) << c.value;
    }
}

TEST_F(SettingLines, BreakerOverrideGoesToThePanelKindOfTheList)
{
    cur_dim.index[DIM_LP] = 2;
    cur_dim.index[DIM_CH] = 1;
    const struct {
        int32_t kind;  // first entry of list_arg2
        int32_t powerlink, cutler;
    } cases[] = {{7, 2, 0}, {14, 0, 2}, {0, 0, 2}};
    for (const auto& c : cases) {
        Put_at(lite_powerlink_ovr, 0, 2, 3);
        Put_at(lite_cutler_ovr, 0, 1, 3);
        Put_at(list_arg2, c.kind, 1);
        Enter(0, 3, 2);
        Set_light_panel_override();
        EXPECT_EQ(Db_getval(lite_powerlink_ovr, 2, 3), c.powerlink) << c.kind;
        EXPECT_EQ(Db_getval(lite_cutler_ovr, 1, 3), c.cutler) << c.kind;
    }
}

}  // namespace

}  // namespace setting_lines_placement_test_file
