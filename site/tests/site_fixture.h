// A fixture for the site logic: a fresh database with the board-point tables (the control points
// fixture), the change hooks the points rely on, the clock parameters set by the test (Tuesday
// 12:00 unless told otherwise) and helpers that write formula lines and advance the clock.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <initializer_list>

#include "hooks/hook_support.h"
#include "Database/point_tables.h"
#include "kernel/bytes.h"
#include "refrigeration/tests/control_points.h"
#include "site/misc_points.h"
#include "site/site_install.h"

namespace site_test {

using refr_test::POINT_RO;
using refr_test::POINT_SI;
inline constexpr int POINT_OI = 0;
inline constexpr int POINT_VO = 3;

inline constexpr int TUESDAY = 2;
inline constexpr int Weekday_bit(int dow) { return 1 << (dow % 7); }
// Tuesday 14 May 2024 12:00:00 as seconds since 1970 (local): day 19857.
inline constexpr int64_t START = kernel_test::Local_seconds_of(2024, 5, 14, 12, 0, 0);
// Formula tokens both the point and the task tests write: a schedule's start and end, the
// separator, the "on/off" unit of an output, the operand that is always true.
inline constexpr uint8_t SCHED = 114, SCHED_END = 115, SEP = 140, OI_UNITS = 2;
inline constexpr int16_t TRUE_OPERAND = 195;

// One formula line: code, result type, operand, four tokens.
struct line {
    uint8_t code;
    uint8_t type = 0;
    int16_t operand = 0;
    uint8_t t[4] = {0, 0, 0, 0};
};

class Site_fixture : public refr_test::Control_points {
protected:
    void SetUp() override
    {
        Control_points::SetUp();
        test_hooks::Hold_hvac_hooks();
        test_hooks::Hold_config_hooks({"dbsy_"});
        Site_install();
        platform::Loop_init(platform::Clock_mode::virtual_time, START);
        Set_time(START);
    }

    // The clock parameters for local seconds since 1970 (holidays, when given, replace the
    // weekday bit as the clock does).
    void Set_time(int64_t secs, int holidays = 0)
    {
        now_ = secs;
        const int64_t day_sec = ((secs % 86400) + 86400) % 86400;
        const int dow = int(((secs / 86400) + 3) % 7) + 1;  // 1 Monday .. 7 Sunday; day 0 a Thursday
        ASSERT_EQ(Db_putval(int32_t(secs), syst_current_tot_sec), AOK);
        ASSERT_EQ(Db_putval(dow, syst_current_dow), AOK);
        ASSERT_EQ(Db_putval(int32_t(day_sec / 3600 * 100 + day_sec / 60 % 60), syst_current_time), AOK);
        ASSERT_EQ(Db_putval(int32_t(day_sec / 60), syst_current_day_min), AOK);
        ASSERT_EQ(Db_putval(holidays != 0 ? holidays << 8 : Weekday_bit(dow), syst_current_bit_day), AOK);
        if (platform::Local_seconds() != secs) {
            // The firmware's wall clock (seconds since 1970, day numbers) follows the loop's.
            const time_t t = time_t(secs);
            std::tm parts{};
            gmtime_r(&t, &parts);
            platform::Local_time lt{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                                    parts.tm_min, parts.tm_sec, 0, 0};
            ASSERT_TRUE(platform::Set_local_time(lt));
        }
    }
    // Moves the loop's virtual clock and the clock parameters forward.
    void Advance(int64_t seconds, int holidays = 0)
    {
        platform::Advance(uint32_t(seconds * 1000));
        Set_time(now_ + seconds, holidays);
    }

    // Writes the program of calculated point p (lines 1..n, the rest empty) with its units.
    void Program(int p, uint8_t units, std::initializer_list<line> lines, uint8_t style = 0)
    {
        ASSERT_EQ(Db_putval(units, cal_formula_units, p), AOK);
        ASSERT_EQ(Db_putval(style, cal_formula_style, p), AOK);
        int k = 1;
        for (const line& l : lines) Put_line(p, k++, l);
        for (; k <= CAL_LINES; ++k) Put_line(p, k, line{0});
    }
    void Put_line(int p, int k, const line& l)
    {
        uint8_t raw[8] = {l.code, l.type, 0, 0, l.t[0], l.t[1], l.t[2], l.t[3]};
        put_u16le(raw + 2, uint16_t(l.operand));
        // Stored as it stands: these programs test the evaluation, not the formula editor.
        ASSERT_TRUE(Store_raw_direct(cal_formula_line, raw, 8, p, k));
    }
    static int Line_status(int p, int k) { return Db_getval(cal_line_status, p, k); }
    static int Line_value(int p, int k) { return int16_t(Db_getval(cal_line_value, p, k)); }
    static int Value(int p) { return int16_t(Db_getval(cal_point_value, p)); }
    static int Status(int p) { return Db_getval(dbsy_point_status_cal, p); }

    // Allocates a variable output or an on/off input (the type's first device point of XJT
    // module 2 on node 20 + k) in slot 150 + k, stores the slot into the holder element and
    // returns the slot.
    template <class... I>
    int Wire_output(int k, uint16_t holder, I... idx)
    {
        return Wire_device(POINT_VO, k, holder, idx...);
    }
    template <class... I>
    int Wire_device(int type, int k, uint16_t holder, I... idx)
    {
        const int slot = 150 + k;
        const uint16_t bp_num = point_type_rec[type].pnum[0];
        EXPECT_EQ(Db_putval(0, bp_num, BPINDEX, slot), AOK);
        bp_addr a{};
        Bp_from_parts(&a, BP_FORM_XJT, uint8_t(20 + k), 2, uint8_t(min_devpt[type]));
        EXPECT_NE(a.number, 0);
        EXPECT_EQ(Db_putval(a.number, bp_num, BPINDEX, slot), AOK) << a.number;
        EXPECT_EQ(Db_putval(slot, holder, idx...), AOK);
        return slot;
    }

    // Raw tenths of an analog board point.
    static void Put_raw(int bp, int16_t tenths)
    {
        uint8_t raw[2];
        put_u16ne(raw, uint16_t(tenths));
        ASSERT_EQ(Db_puta(raw, anlg_current_value, BPINDEX, bp), AOK);
    }
    static int Raw(int bp)
    {
        uint8_t raw[2] = {};
        Db_geta(raw, anlg_current_value, BPINDEX, bp);
        return int16_t(get_u16ne(raw));
    }

    int64_t now_ = START;
};

}  // namespace site_test
