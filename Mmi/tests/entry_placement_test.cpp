// Entry members as their screens use them: the compressor configuration pages lead on to the
// neutral-zone settings only for a suction group without inverter compressors, and a circuit's
// pages lead on to its shutdown schedules only when it has some.
#include <gtest/gtest.h>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace entry_placement_test_file {

namespace {

class EntryPlacement : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        for (int d : {DIM_RK, DIM_SG, DIM_CT, DIM_CP}) cur_dim.index[d] = 1;
    }
};

TEST_F(EntryPlacement, NeutralZonePageOnlyWithoutInverterCompressors)
{
    struct Case {
        const char* what;
        int32_t compressors;
        int32_t inverter_of[3];  // rfcp_inv_cntl_type of compressors 1 to 3
        bool next;
    };
    const Case cases[] = {
        {"three fixed-speed compressors", 3, {0, 0, 0}, true},
        {"the last compressor on a drive", 3, {0, 0, 2}, false},
        {"the first compressor on a variable output", 3, {1, 0, 0}, false},
        {"an inverter beyond the count does not count", 2, {0, 0, 2}, true},
        {"no compressors", 0, {1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        dimension_list sel = cur_dim;
        ASSERT_EQ(Db_putval(c.compressors, rfcp_num_of_comp, DIMLIST, &sel), AOK);
        for (int k = 1; k <= 3; ++k) {
            sel.index[DIM_CP] = k;
            ASSERT_EQ(Db_putval(c.inverter_of[k - 1], rfcp_inv_cntl_type, DIMLIST, &sel), AOK);
        }
        cur_dim.index[DIM_CP] = 2;
        screen_copy.next_page = SCN_01_0114;
        Set_pgdn_to_neutral_zone_cfg();
        EXPECT_EQ(screen_copy.next_page, c.next ? SCN_01_0114 : 0) << c.what;
        EXPECT_EQ(cur_dim.index[DIM_CP], 2) << c.what << ": the menu's compressor stays selected";
    }
}

TEST_F(EntryPlacement, ShutdownSchedulesFollowOnlyWhenTheCircuitHasSome)
{
    struct Case {
        const char* what;
        int32_t schedules;
        uint16_t link_before;
        uint16_t link_after;
    };
    const Case cases[] = {
        {"two schedules", 2, 0, SCN_CONFIG_38EVAP_SHUTDOWN},
        {"one schedule replaces another link", 1, SCN_01_0114, SCN_CONFIG_38EVAP_SHUTDOWN},
        {"no schedules replaces another link", 0, SCN_01_0114, SCN_CONFIG_38EVAP},
        {"no schedules, the leak page", 0, 0, SCN_CONFIG_38EVAP},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Db_putval(c.schedules, rfct_shut_num_of_scheds, DIMLIST, &cur_dim), AOK);
        screen_copy.next_page = c.link_before;
        ChkIfShutdownSchedNext();
        EXPECT_EQ(screen_copy.next_page, c.link_after) << c.what;
    }
}

}  // namespace

namespace {

// The entry member each of these screens runs, by the member's id: the generic HVAC group and
// detail pages prepare their lists like their evaporator twins, and the later network alarm
// log pages ask the controller for the log and list four entries a page like the first.
TEST_F(EntryPlacement, ScreensRunTheEntryMemberMadeForThem)
{
    const struct {
        const char* what;
        uint16_t screen;
        uint16_t enf;
    } cases[] = {
        {"Hvac Generic Group", SCN_HVAC_GENERIC_GROUP, 6981},
        {"Generic HVAC Status - Page 3", SCN_GENERIC_HVAC_STATUS_PAGE_3, 6980},
        {"Network Alarm Log 2", SCN_NETWORK_ALARM_LOG_2, 6910},
        {"Network Alarm Log 3", SCN_NETWORK_ALARM_LOG_3, 6910},
        {"Network Alarm Log 4", SCN_NETWORK_ALARM_LOG_4, 6910},
    };
    for (const auto& c : cases) {
        const screen_rec* s = Get_screen_rec(c.screen);
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(s->enf, c.enf) << c.what;
    }
}

}  // namespace

}  // namespace entry_placement_test_file
