// The energy-history screens: the period each one opens on (by weekday and month), the screen
// that keeps a moved period when it is rebuilt from itself, the statistics lines of a period
// without stored days, and the total screen that ends the sequence for a meter with no stored day.
#include <gtest/gtest.h>

#include <string>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/tests/gets_fixture.h"
#include "ids/screens.h"
#include "kernel/calendar.h"
#include "kernel/tests/kernel_fixture.h"
#include "platform/loop.h"
#include "site/energy.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace energy_history_screens_test_file {

namespace {

using kernel_test::Local_seconds_of;

constexpr int METER = 1;

uint32_t Day(int y, int mo, int d) { return uint32_t(Local_seconds_of(y, mo, d, 0, 0, 0) / 86400); }

class EnergyHistoryScreens : public gets_test::Gets_fixture {
protected:
    void SetUp() override
    {
        Gets_fixture::SetUp();
        cur_dim.index[DIM_EM] = METER;
        Emon_reset();
    }
    static void Clock_at(int y, int mo, int d)
    {
        platform::Loop_init(platform::Clock_mode::virtual_time, Local_seconds_of(y, mo, d, 15, 45, 10));
    }
    // A stored day of the meter in history record r (1-based): kWh used and peak in tenths.
    static void Stored_day(int r, uint32_t day, int used, int peak, int peak_minute)
    {
        const int32_t fields[11] = {int32_t(day), 0, 1439, 96, peak_minute, peak, 0, 0, 0, used, METER};
        for (int f = 0; f < 11; ++f) ASSERT_EQ(Db_putval(fields[f], emon_hist, r, f + 1), AOK);
    }
};

struct period_case {
    const char* name;
    void (*entry)();
    int y, mo, d;           // today
    uint32_t first, last;   // the period the screen opens on
};

TEST_F(EnergyHistoryScreens, EachPeriodScreenOpensOnItsPeriodOfToday)
{
    const period_case cases[] = {
        {"week from a Monday starts the day before", WeeklyEmonHist, 2026, 12, 14, Day(2026, 12, 13), Day(2026, 12, 19)},
        {"week from a Sunday starts today", WeeklyEmonHist, 2026, 12, 13, Day(2026, 12, 13), Day(2026, 12, 19)},
        {"week from a Saturday", WeeklyEmonHist, 2026, 12, 19, Day(2026, 12, 13), Day(2026, 12, 19)},
        {"December ends on the 31st", MonthlyEmonHist, 2026, 12, 14, Day(2026, 12, 1), Day(2026, 12, 31)},
        {"February of a leap year", MonthlyEmonHist, 2028, 2, 10, Day(2028, 2, 1), Day(2028, 2, 29)},
        {"today alone", DailyEmonHist, 2026, 12, 14, Day(2026, 12, 14), Day(2026, 12, 14)},
    };
    for (const period_case& c : cases) {
        SCOPED_TRACE(c.name);
        Clock_at(c.y, c.mo, c.d);
        previous_screen = nullptr;
        c.entry();
        EXPECT_EQ(Energy_stat_value(8), c.first);
        EXPECT_EQ(Energy_stat_value(9), c.last);
    }
}

TEST_F(EnergyHistoryScreens, AMovedPeriodStaysWhenTheScreenIsRebuiltFromItself)
{
    Clock_at(2026, 12, 14);
    Stored_day(1, Day(2026, 11, 16), 800, 500, 480);
    Energy_history_stats(METER, uint16_t(Day(2026, 11, 16)), uint16_t(Day(2026, 11, 16)));
    const screen_rec* daily = compiled_screen_table[SCN_12_0604 - SCN_FIRST];
    ASSERT_NE(daily, nullptr);
    current_screen = daily;
    previous_screen = daily;
    DailyEmonHist();
    EXPECT_EQ(Energy_stat_value(8), Day(2026, 11, 16));
    EXPECT_EQ(Energy_stat_value(0), 1u);
    previous_screen = nullptr;  // entered afresh
    DailyEmonHist();
    EXPECT_EQ(Energy_stat_value(8), Day(2026, 12, 14));
    EXPECT_EQ(Energy_stat_value(0), 0u);
}

TEST_F(EnergyHistoryScreens, TotalEndsTheSequenceOnlyForAMeterWithoutStoredDays)
{
    Clock_at(2026, 12, 14);
    screen_copy.next_page = SCN_12_0602;
    TotalEmonHist();
    EXPECT_EQ(screen_copy.next_page, 0);

    Stored_day(1, Day(2026, 12, 13), 1000, 300, 720);
    screen_copy.next_page = SCN_12_0602;
    TotalEmonHist();
    EXPECT_EQ(screen_copy.next_page, SCN_12_0602);
    EXPECT_EQ(Energy_stat_value(0), 1u);
}

TEST_F(EnergyHistoryScreens, StatisticsLinesOfAPeriodWithoutDaysShowNoPeakDayOrTime)
{
    Clock_at(2026, 12, 14);
    Stored_day(1, Day(2026, 12, 14), 1234, 456, 600);
    Energy_history_stats(METER, uint16_t(Day(2026, 12, 14)), uint16_t(Day(2026, 12, 14)));
    struct line_case {
        uint16_t o;
        const char* with_day;
    } lines[] = {{1, "12/14/26"}, {2, "12/14/26"}, {3, "123.4"}, {4, "45.6"}, {5, "12/14/26"}, {6, "10:00 AM"}};
    for (const line_case& l : lines) {
        SCOPED_TRACE(l.o);
        Serve(Get_Emon_stats, 0, l.o);
        EXPECT_EQ(Text(), l.with_day);
    }
    // Dates and the peak time follow the display settings: day first, 24-hour clock.
    ASSERT_EQ(Db_putval(2, syst_mmiunits_date), AOK);
    ASSERT_EQ(Db_putval(1, syst_mmiunits_time), AOK);
    Serve(Get_Emon_stats, 0, 1);
    EXPECT_EQ(Text(), "14/12/26");
    Serve(Get_Emon_stats, 0, 6);
    EXPECT_EQ(Text(), "10:00");
    ASSERT_EQ(Db_putval(0, syst_mmiunits_date), AOK);
    ASSERT_EQ(Db_putval(0, syst_mmiunits_time), AOK);
    Serve(Get_Emon_stats, 0, 11);
    EXPECT_EQ(line_value.value, 2026) << "century and year of the period's first day";

    Energy_history_stats(METER, uint16_t(Day(2026, 12, 15)), uint16_t(Day(2026, 12, 15)));
    for (uint16_t o : {1, 2, 5, 6}) {
        SCOPED_TRACE(o);
        Serve(Get_Emon_stats, 0, o);
        EXPECT_EQ(Text(), "");
    }
    Serve(Get_Emon_stats, 0, 8);
    EXPECT_EQ(Text(), "12/15/26") << "the period itself is still shown";
}

}  // namespace

}  // namespace energy_history_screens_test_file
