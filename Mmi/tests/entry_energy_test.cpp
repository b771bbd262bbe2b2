// Entry functions of the energy-meter and modem screens: the continuation pages the meter
// set-up and status sequences keep, the meter lists' page bar, the modem-brand selection, and
// the monthly period that crosses the turn of the century.
#include <gtest/gtest.h>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/tests/gets_fixture.h"
#include "Mmi/value_format.h"
#include "kernel/tests/kernel_fixture.h"
#include "platform/loop.h"
#include "site/energy.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace entry_energy_test_file {

namespace {

using kernel_test::Local_seconds_of;

// The selected meter is 2, so a demand-limit value of 0 (no meter) or 1 (another meter) cannot
// match it by chance. NEXT is not 0, the value that stands for a cleared page below.
constexpr int METER = 2;
constexpr uint16_t NEXT = 1234;

class EnergyEntry : public gets_test::Gets_fixture {
protected:
    // current_screen is left pointing at this member, so the record has to outlive the entry call;
    // a local inside On_screen would not.
    screen_rec screen{};
    void SetUp() override
    {
        Gets_fixture::SetUp();
        cur_dim.index[DIM_EM] = METER;
        Emon_reset();
    }
    void On_screen(int group, int number)
    {
        screen.group = uint8_t(group);
        screen.number = uint16_t(number);
        current_screen = &screen;
    }
};

// One run of an entry function: the two database values it may look at, and whether
// screen_copy.next_page survives the call or is set to 0.
struct page_case {
    const char* name;
    void (*entry)();
    int kind;        // emon_is_an_emon of the selected meter
    int dlim_meter;  // dlim_use_emon
    bool keeps;      // the continuation page stays
};

TEST_F(EnergyEntry, MeterSequencesKeepTheNextPageOnlyWhenTheMeterHasItsFeature)
{
    // The rows cross the two conditions, so that a function testing the wrong one fails. Kind 3
    // alone does not keep the page for Set_if_dem_lim, and being the demand-limiting meter does
    // not keep it for Set_if_not_wnp. Set_if_dem_lim_or_wnp accepts either one.
    const page_case cases[] = {
        {"setup 2: meter limits demand", Set_if_dem_lim, 1, METER, true},
        {"setup 2: another meter limits demand", Set_if_dem_lim, 3, 1, false},
        {"setup 2: no meter limits demand", Set_if_dem_lim, 1, 0, false},
        {"setup: WattNode Plus without demand limiting", Set_if_dem_lim_or_wnp, 3, 0, true},
        {"setup: demand limiting meter of another kind", Set_if_dem_lim_or_wnp, 1, METER, true},
        {"setup: neither", Set_if_dem_lim_or_wnp, 1, 1, false},
        {"status: WattNode Plus", Set_if_not_wnp, 3, 0, true},
        {"status: pulse meter", Set_if_not_wnp, 2, METER, false},
    };
    for (const page_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind is stored per meter, under the same number SetUp put in DIM_EM, while
        // dlim_use_emon is a single value that names a meter.
        ASSERT_EQ(Db_putval(c.kind, emon_is_an_emon, METER), AOK);
        ASSERT_EQ(Db_putval(c.dlim_meter, dlim_use_emon), AOK);
        // An earlier row may have cleared the page, so it is set again before each call.
        screen_copy.next_page = NEXT;
        c.entry();
        EXPECT_EQ(screen_copy.next_page, c.keeps ? NEXT : 0);
    }
}

struct list_case {
    const char* name;
    int group, number;
    int meters;
    int per_page, pages;
};

TEST_F(EnergyEntry, MeterListsSizeTheirPageBarFromTheMeterCount)
{
    // Screen 501 shows 15 meters a page and the other screens here 16. Pages round up: 16 meters
    // at 15 a page give 2, 17 at 16 give 2, 16 at 16 give 1, and no meters give 0.
    const list_case cases[] = {
        {"five meters on the configuration list", 12, 501, 5, 15, 1},
        {"sixteen meters on the configuration list", 12, 501, 16, 15, 2},
        {"sixteen meters on a screen that is not the configuration list", 12, 503, 16, 16, 1},
        {"sixteen meters on the status menu", 12, 505, 16, 16, 1},
        {"seventeen meters on the history selection", 12, 600, 17, 16, 2},
        {"no meter", 12, 505, 0, 16, 0},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.name);
        On_screen(c.group, c.number);
        ASSERT_EQ(Db_putval(c.meters, emon_num_of_meters), AOK);
        // No row expects -1, so a call that leaves total_pages alone fails, also in the row that
        // expects 0.
        total_pages = -1;
        Init_energy_config();
        EXPECT_EQ(flds_per_page, c.per_page);
        EXPECT_EQ(total_pages, c.pages);
    }
}

TEST_F(EnergyEntry, ModemScreenSelectsTheBrandOfTheModem)
{
    // The stored brand counts from 0 and the menu index from 1, so brand 6 selects 7.
    const struct {
        int brand, selected;
    } cases[] = {{0, 1}, {6, 7}, {11, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brand);
        // Index 0 is the answer to no row, so a selection left from the row before cannot pass.
        cur_dim.index[DIM_MB] = 0;
        ASSERT_EQ(Db_putval(c.brand, comm_modem_brand), AOK);
        Set_modem_brand();
        EXPECT_EQ(cur_dim.index[DIM_MB], c.selected);
    }
}

TEST_F(EnergyEntry, DecemberOfTheCenturysLastYearEndsOnThe31st)
{
    // The virtual clock starts in mid-December, so the month after the current one already belongs
    // to the year 2000.
    platform::Loop_init(platform::Clock_mode::virtual_time, Local_seconds_of(1999, 12, 20, 9, 0, 0));
    previous_screen = nullptr;
    MonthlyEmonHist();
    // Values 8 and 9 are day numbers, seconds divided by 86400, not times. The first and last day
    // of December lie 30 apart.
    EXPECT_EQ(Energy_stat_value(8), uint32_t(Local_seconds_of(1999, 12, 1, 0, 0, 0) / 86400));
    EXPECT_EQ(Energy_stat_value(9), uint32_t(Local_seconds_of(1999, 12, 31, 0, 0, 0) / 86400));
}

}  // namespace

}  // namespace entry_energy_test_file
