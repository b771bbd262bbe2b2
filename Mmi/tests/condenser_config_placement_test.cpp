// The condenser configuration pages: with fans that cut in and out there is no neutral zone, so
// the split condenser goes on to its Zodiriruzoz page and the evaporative condenser to its dump
// valve; a target method keeps each screen's own next page; the neutral zone page of an
// evaporative condenser goes on to the dump valve.
#include <gtest/gtest.h>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace condenser_config_placement_test_file {

namespace {

class CondenserConfigPages : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        cur_dim.index[DIM_RK] = 1;
    }
};

TEST_F(CondenserConfigPages, NextPageByMethodAndStyle)
{
    constexpr uint16_t OWN = SCN_00_0001;
    const struct {
        const char* what;
        void (*member)();
        int method, style;
        uint16_t next;
    } cases[] = {
        {"split, cut in/out", Init_condenser_NZ_screen, 1, 1, SCN_01_1032},
        {"split, target", Init_condenser_NZ_screen, 2, 1, OWN},
        {"evaporative fans, cut in/out", Init_evap_cond_NZ_screen, 1, 2, SCN_01_1020},
        {"evaporative fans, target", Init_evap_cond_NZ_screen, 2, 2, OWN},
        {"neutral zone, evaporative", Init_cond_NZ_screen, 2, 2, SCN_01_1020},
        {"neutral zone, air cooled", Init_cond_NZ_screen, 2, 1, OWN},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.style, rfcd_cond_style, 1), AOK) << c.what;
        ASSERT_EQ(Db_putval(c.method, rfcd_cntl_mthd, 1), AOK) << c.what;
        ASSERT_EQ(Db_getval(rfcd_cntl_mthd, 1), c.method) << c.what;
        screen_copy.next_page = OWN;
        c.member();
        EXPECT_EQ(screen_copy.next_page, c.next) << c.what;
    }
}

}  // namespace

namespace {

// The lighting schedule pages of a BRVN circuit: with two schedules or fewer the page of
// schedules 3 and 4 is skipped.
TEST_F(CondenserConfigPages, BrvnLightSchedulesSkipThePageOfSchedulesThreeAndFour)
{
    constexpr uint16_t OWN = SCN_01_1260;
    cur_dim.index[DIM_SG] = 1;
    cur_dim.index[DIM_CT] = 2;
    const struct {
        int schedules;
        uint16_t next;
    } cases[] = {{0, SCN_01_1085}, {2, SCN_01_1085}, {3, OWN}, {7, OWN}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.schedules, rfdm_lite_num_of_scheds, 1, 2), AOK);
        screen_copy.next_page = OWN;
        BRVN_More_light_sched();
        EXPECT_EQ(screen_copy.next_page, c.next) << c.schedules << " schedules";
    }
}

}  // namespace

}  // namespace condenser_config_placement_test_file
