// The alarm configuration and history display hooks: rooftop alarm bits, set points and delays
// follow their configuration entries, alarm timers restart, circuit settings reach the per-point
// tables, and the history graph's window, scroll rate and case-controller requests stay
// consistent.
#include "hooks/alarm_config_hooks.h"
#include "hooks/hook_support.h"
#include "Database/tests/engine_fixture.h"
#include "kernel/bytes.h"
#include "kernel/ui_effects.h"
#include "Mmi/screens.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace alarm_config_hooks_test_file {

namespace {

class Alarm_config_hooks : public engine_test::Engine {
protected:
    static constexpr int UNIT = 2;
    // Entry e of the shown rooftop list holds alarm type `type`.
    static void Rooftop_entry(int e, int type)
    {
        ASSERT_TRUE(Store_direct(list_class, 15));
        ASSERT_TRUE(Store_direct(list_dim1, UNIT));
        ASSERT_TRUE(Store_direct(acfg_lookup, type, e));
    }
};

TEST_F(Alarm_config_hooks, RooftopAlarmBitsAndSlots)
{
    struct place_case {
        int type;
        uint16_t mask;
        int bit, slot;
    };
    const place_case places[] = {
        {86, rtc_init_alrm_enab_failure, 0, 1},  {88, rtc_init_alrm_enab_failure, 2, 3},
        {93, rtc_init_alrm_enab_failure, 7, 8},  {94, rtc_init_alrm_enab_hi_lo, 0, 9},
        {109, rtc_init_alrm_enab_hi_lo, 15, 24}, {110, rtc_init_alrm_enab_failure, 8, 25},
        {111, rtc_init_alrm_enab_failure, 9, 26}, {113, rtc_init_alrm_enab_failure, 11, 28},
        {114, rtc_init_alrm_enab_misc, 0, 29},   {117, rtc_init_alrm_enab_misc, 3, 32},
        {126, rtc_init_alrm_enab_misc, 5, 33},   {164, rtc_init_alrm_enab_misc, 6, 0},
        {118, 0, 0, 0},                          {162, 0, 0, 0},
    };
    for (const place_case& c : places) {
        SCOPED_TRACE(c.type);
        const rtc_alarm_place p = Rtc_alarm_place(c.type);
        EXPECT_EQ(p.mask, c.mask);
        if (c.mask != 0) {
            EXPECT_EQ(p.bit, c.bit);
        }
        EXPECT_EQ(p.slot, c.slot);
    }

    ASSERT_EQ(Db_putval(0xFFFF, rtc_init_alrm_enab_failure, UNIT), AOK);
    Rooftop_entry(5, 88);
    ASSERT_EQ(Db_putval(1, acfg_enable, 5), AOK);
    ASSERT_EQ(Db_putval(0, acfg_enable, 5), AOK);
    EXPECT_EQ(Db_getval(rtc_init_alrm_enab_failure, UNIT), 0xFFFB);
    ASSERT_EQ(Db_putval(0, rtc_init_alrm_enab_failure, UNIT), AOK);
    Rooftop_entry(6, 111);
    ASSERT_EQ(Db_putval(1, acfg_enable, 6), AOK);
    EXPECT_EQ(Db_getval(rtc_init_alrm_enab_failure, UNIT), 0x200);
    // 4 both disables and asks for the alarm log to be cleared: global command 11, which the
    // command's hook carries out and marks done (the code negated).
    ASSERT_EQ(Db_putval(4, acfg_enable, 6), AOK);
    EXPECT_EQ(Db_getval(rtc_init_alrm_enab_failure, UNIT), 0);
    uint8_t cmd[32] = {};
    Db_geta(cmd, dbsy_global_command);
    EXPECT_EQ(get_u32le(cmd), uint32_t(-11));
    EXPECT_EQ(get_u32le(cmd + 4), 1u);

    // Set points (tenths) and delays go to the type's slot; the trip timer restarts.
    Rooftop_entry(7, 90);
    ASSERT_EQ(Db_putval(3, acfg_trip_timer, 7), AOK);
    ASSERT_EQ(Db_putfval(45.5f, acfg_setpoint, 7), AOK);  // stored as 455 tenths
    EXPECT_FLOAT_EQ(Db_getfval(rtc_init_alrm_setpoint, UNIT, 5), 45.5f);
    EXPECT_EQ(Db_getval(acfg_trip_timer, 7), 1000000);
    ASSERT_EQ(Db_putval(90, acfg_time_count, 7), AOK);
    EXPECT_EQ(Db_getval(rtc_init_alrm_time, UNIT, 5), 90);
    Rooftop_entry(8, 162);
    ASSERT_EQ(Db_putval(500, acfg_time_count, 8), AOK);
    EXPECT_EQ(Db_getval(rtc_filter_almstpt_total, UNIT), 500);
    // Enabled, the filter limit is the time count of the entry being enabled: the store writes
    // the action before it links the entry from the unit's setting, which still names no entry.
    ASSERT_TRUE(Store_direct(almh_rtc_filter_elapse, 0xFFFF, UNIT));
    ASSERT_EQ(Db_putval(0, acfg_enable, 8), AOK);
    EXPECT_EQ(Db_getval(rtc_filter_almstpt_total, UNIT), 0);
    ASSERT_EQ(Db_putval(1, acfg_enable, 8), AOK);
    EXPECT_EQ(Db_getval(rtc_filter_almstpt_total, UNIT), 500);
    Rooftop_entry(9, 163);
    ASSERT_TRUE(Store_direct(acfg_time_count, 3000, 9));
    ASSERT_EQ(Db_putval(2, acfg_enable, 9), AOK);
    EXPECT_EQ(Db_getval(rtc_filter_almstpt_runtime, UNIT), 3000);

    // Outside the rooftop list only the trip timer restarts.
    ASSERT_TRUE(Store_direct(list_class, 3));
    ASSERT_EQ(Db_putfval(30.0f, acfg_setpoint, 7), AOK);
    EXPECT_FLOAT_EQ(Db_getfval(rtc_init_alrm_setpoint, UNIT, 5), 45.5f);
}

TEST_F(Alarm_config_hooks, TestAndSuspendTimers)
{
    struct timer_case {
        int count, unit;
        int32_t seconds;
    };
    for (const timer_case& c : {timer_case{3, 1, 180}, {3, 2, 10800}, {3, 0, 3}}) {
        ASSERT_EQ(Db_putval(c.unit, acfg_test_time_unit), AOK);
        ASSERT_EQ(Db_putval(c.count, acfg_test_time_count), AOK);
        EXPECT_EQ(Db_getval(acfg_test_timer), c.seconds) << c.unit;
    }
    ASSERT_EQ(Db_putval(1, acfg_test_select_days), AOK);
    EXPECT_EQ(Db_getval(acfg_test_timer), 1000000);
    ASSERT_EQ(Db_putval(0, alms_test_alarm), AOK);
    ASSERT_EQ(Db_putval(1, alms_test_alarm), AOK);
    ASSERT_EQ(Db_putval(0, acfg_test_select_days), AOK);
    ASSERT_EQ(Db_putval(0, alms_test_alarm), AOK);
    EXPECT_EQ(Db_getval(acfg_test_select_days), 1);

    ASSERT_EQ(Db_putval(5, acfg_suspend_timer), AOK);
    ASSERT_EQ(Db_putval(2, acfg_suspend_time_count), AOK);  // not suspended: untouched
    EXPECT_EQ(Db_getval(acfg_suspend_timer), 5);
    ASSERT_EQ(Db_putval(1, acfg_suspend_time_unit), AOK);
    ASSERT_EQ(Db_putval(1, acfg_suspend), AOK);
    EXPECT_EQ(Db_getval(acfg_suspend_timer), 120);
    ASSERT_EQ(Db_putval(2, acfg_suspend_time_unit), AOK);
    EXPECT_EQ(Db_getval(acfg_suspend_timer), 7200);
    ASSERT_EQ(Db_putval(0, acfg_suspend), AOK);
    EXPECT_EQ(Db_getval(acfg_suspend_timer), 1000000);
}

// Ending the test or the suspension restarts a countdown that the Alarm Timers screen shows: that
// screen, and only that one, is painted afresh.
TEST_F(Alarm_config_hooks, TimerChangesRefreshTheAlarmTimersScreen)
{
    for (const uint16_t shown : {SCN_ALARM_TIMERS, SCN_ALARM_MENU}) {
        SCOPED_TRACE(shown);
        const uint8_t want = shown == SCN_ALARM_TIMERS ? REFRESH_CLEAR : 0;
        current_screen_id = shown;
        ASSERT_EQ(Db_putval(0, acfg_test_select_days), AOK);
        refresh_mode = 0;
        ASSERT_EQ(Db_putval(1, acfg_test_select_days), AOK);
        EXPECT_EQ(refresh_mode, want) << "test on selected days";
        ASSERT_EQ(Db_putval(1, acfg_suspend), AOK);
        refresh_mode = 0;
        ASSERT_EQ(Db_putval(0, acfg_suspend), AOK);
        EXPECT_EQ(refresh_mode, want) << "suspension ended";
    }
    current_screen_id = 0;
    refresh_mode = 0;
}

TEST_F(Alarm_config_hooks, CircuitSettingsReachTheirPoints)
{
    ASSERT_EQ(Db_putval(17, rfct_case_temp, 1, 2, 3), AOK);
    ASSERT_EQ(Db_putval(42, almr_hi_case_temp, 1, 2, 3), AOK);
    EXPECT_EQ(Db_getval(boot_data_7161, BPINDEX, 17), 42);
    ASSERT_EQ(Db_putval(43, almr_hi_case_temp, 1, 2, 4), AOK);  // a case without a sensor
    EXPECT_EQ(Db_getval(boot_data_7161, BPINDEX, 17), 42);
    ASSERT_EQ(Db_putval(9, rf52_addr, 2, 1, 1), AOK);
    ASSERT_EQ(Db_putval(1, rf52_monitor_disc_c_enable, 2, 1, 1), AOK);
    EXPECT_EQ(Db_getval(boot_data_1456, BPINDEX, 9), 1);

    // A device alarm no longer annunciated releases its relay selection.
    ASSERT_EQ(Db_putval(2, almg_generic_qr7, 5, 3), AOK);
    ASSERT_EQ(Db_putval(1, octl_gn_annun_rlys_sel, 5, 3), AOK);
    ASSERT_EQ(Db_putval(3, almg_generic_qr7, 5, 3), AOK);
    EXPECT_EQ(Db_getval(octl_gn_annun_rlys_sel, 5, 3), 1);
    ASSERT_EQ(Db_putval(1, almg_generic_qr7, 5, 3), AOK);
    EXPECT_EQ(Db_getval(octl_gn_annun_rlys_sel, 5, 3), 0);
}

TEST_F(Alarm_config_hooks, HistoryGraphWindow)
{
    struct axis_case {
        uint16_t pnum;
        int32_t written, min, max;
    };
    ASSERT_EQ(Db_putval(100, hist_disp_graph_max), AOK);
    for (const axis_case& c : {axis_case{hist_disp_graph_min, 25, 20, 100}, {hist_disp_graph_min, -25, -20, 100},
                               {hist_disp_graph_min, 20, 20, 100}, {hist_disp_graph_max, 27, 10, 20},
                               {hist_disp_graph_min, 95, 90, 100}}) {
        ASSERT_EQ(Db_putval(c.written, c.pnum), AOK);
        EXPECT_EQ(Db_getval(hist_disp_graph_min), c.min) << c.written;
        EXPECT_EQ(Db_getval(hist_disp_graph_max), c.max) << c.written;
    }

    // From 60-second to 600-second samples with 30 shown: back by 29 x 540, then aligned.
    ASSERT_EQ(Db_putval(30, hist_disp_graph_num_of_samples), AOK);
    ASSERT_EQ(Db_putval(3, hist_disp_display_rate), AOK);
    ASSERT_EQ(Db_putval(9, hist_disp_scroll_rate), AOK);
    const int32_t start = 1700000400;
    ASSERT_EQ(Db_putval(start, hist_disp_start_time), AOK);
    ASSERT_EQ(Db_getval(hist_disp_start_time), start);
    ASSERT_EQ(Db_putval(5, hist_disp_display_rate), AOK);
    const int32_t moved = start - 29 * 540;
    EXPECT_EQ(Db_getval(hist_disp_start_time), moved - moved % 600);
    EXPECT_EQ(Db_getval(hist_disp_scroll_rate), 9);
    EXPECT_EQ(Db_putval(5, hist_disp_scroll_rate), VAL);
    ASSERT_EQ(Db_putval(10, hist_disp_display_rate), AOK);  // at the scroll rate: scrolling stops
    EXPECT_EQ(Db_getval(hist_disp_scroll_rate), 14);

    // More samples: the window starts earlier by the added samples.
    ASSERT_EQ(Db_putval(3, hist_disp_display_rate), AOK);
    const int32_t before = Db_getval(hist_disp_start_time);
    ASSERT_EQ(Db_putval(40, hist_disp_graph_num_of_samples), AOK);
    EXPECT_EQ(Db_getval(hist_disp_start_time), before - 10 * 60);

    // A window that follows the present (start 0) keeps following it.
    ASSERT_EQ(Db_putval(0, hist_disp_start_time), AOK);
    ASSERT_EQ(Db_putval(5, hist_disp_display_rate), AOK);
    ASSERT_EQ(Db_putval(30, hist_disp_graph_num_of_samples), AOK);
    EXPECT_EQ(Db_getval(hist_disp_start_time), 0);
}

TEST_F(Alarm_config_hooks, CaseControllerHistoryRequests)
{
    ASSERT_EQ(Db_putval(6, hist_ldp_param_args, 1, 1), AOK);
    ASSERT_EQ(Db_putval(6, hist_ldp_param_args, 2, 1), AOK);
    ASSERT_EQ(Db_putval(octl_hist_gas_temp, hist_ldp_param_num, 1), AOK);
    ASSERT_EQ(Db_putval(octl_hist_liq_temp, hist_ldp_param_num, 2), AOK);
    EXPECT_EQ(Db_getval(octl_hist_data_request_needed, BPINDEX, 6), 1);
    ASSERT_EQ(Db_putval(0, hist_ldp_param_num, 1), AOK);
    EXPECT_EQ(Db_getval(octl_hist_data_request_needed, BPINDEX, 6), 1);  // point 2 still asks
    ASSERT_EQ(Db_putval(0, hist_ldp_param_num, 2), AOK);
    EXPECT_EQ(Db_getval(octl_hist_data_request_needed, BPINDEX, 6), 0);

    ASSERT_EQ(Db_putval(1, octl_hist_data_received, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(4, hist_state), AOK);
    EXPECT_EQ(Db_getval(octl_hist_data_received, BPINDEX, 6), 0);
}

}  // namespace

}  // namespace alarm_config_hooks_test_file
