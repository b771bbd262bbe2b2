// Single-value lines: timers in minutes rounded up, the power factor, access codes always
// masked, the circuit's leak sensor and the display kind of this edition.
#include <gtest/gtest.h>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/tests/gets_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_single_values_test_file {

namespace {

using gets_test::Gets_fixture;

class SingleValues : public Gets_fixture {};

TEST_F(SingleValues, TimerInMinutesRoundedUpAndStoppedAsZero)
{
    struct timer_case {
        int32_t secs;
        int32_t minutes;
    };
    for (const timer_case c : {timer_case{1, 1}, {60, 1}, {61, 2}, {0, 0}, {0xFFFF, 0}}) {
        ASSERT_EQ(Db_putval(c.secs, acfg_suspend_timer), AOK);
        line.type = FT_IN;
        Serve(Get_timer, acfg_suspend_timer);
        EXPECT_EQ(line_value.value, c.minutes) << c.secs;
    }
}

TEST_F(SingleValues, PowerFactorOfTheMeterInHundredths)
{
    cur_dim.index[DIM_EM] = 1;
    ASSERT_EQ(Db_putfval(98.0f, emon_wnp_pfavg, 1), AOK);
    Serve(Get_WNP_power_factor);
    EXPECT_EQ(Text(), "0.980");
}

TEST_F(SingleValues, AccessCodeIsMasked)
{
    ASSERT_EQ(Db_putval(4321, syst_auth_codes, 2), AOK);
    line.type = FT_IN;
    Serve(Get_auth_code, 0, 2);
    EXPECT_EQ(line_value.value, 4321);
    EXPECT_EQ(line.type, FT_MASKED);
}

TEST_F(SingleValues, CircuitLeakSensorByNameOrNone)
{
    ASSERT_EQ(Db_puts("Machine Room", glob_leak_name, 2), AOK);
    for (const int s : {2, 0}) {
        ASSERT_EQ(Db_putval(s, rfct_leak_monitor, 1, 1), AOK);
        Serve(Get_circuit_leak, rfct_leak_monitor);
        EXPECT_EQ(line_value.value, s);
        EXPECT_EQ(Text(), s != 0 ? "Machine Room" : "None");
    }
}

TEST_F(SingleValues, DisplayIsRealOnlyWithADeviceImage)
{
    const lcd_output_rec saved = lcd_output;
    static uint8_t image[LCD_IMAGE_MAX];
    Setup_lcd_output(0, nullptr);
    Serve(Get_display_status);
    EXPECT_EQ(Text(), "Virtual");
    ASSERT_TRUE(Setup_lcd_output(1, image));
    Serve(Get_display_status);
    EXPECT_EQ(Text(), "Real");
    lcd_output = saved;
}

}  // namespace

}  // namespace gets_single_values_test_file
