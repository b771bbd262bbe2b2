// The conversion after a load: old point numbers re-encoded (each form and its checks), the
// rename list by source version, and whole databases of older versions loaded and converted,
// each case worked by hand from the version rows it passes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/conversion.h"
#include "Database/image.h"
#include "history/ldp_config.h"
#include "hooks/hook_support.h"
#include "Database/tests/engine_fixture.h"
#include "Database/tests/transfer_codec.h"
#include "kernel/bytes.h"
#include "kernel/calendar.h"
#include "text/phrases.h"
#include "Database/formats.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace conversion_test_file {

namespace {

using xfer_test::Decode;
using xfer_test::Encode;
using engine_test::Store;

class Conversion : public engine_test::Engine {};

TEST_F(Conversion, OldPointNumbersTakeTheCurrentEncoding)
{
    struct Case {
        int type;
        uint16_t in, out;
    } const cases[] = {
        {0, 0, 0},            {2, 65500, 65500},    {1, 10000, 65500},
        // Board 3, channel 5: channel x 100 + board + 200, which decodes back to board 3.
        {0, 305, 703},        {3, 302, 403},        {3, 303, 0},  // a variable output has 2 channels
        {1, 308, 1003},       {3, 305, 0},
        {2, 309, 0},          {2, 5, 0},            {2, 300, 0},  // channel 9, board 0, channel 0
        // Module form: node 1, module 1, point 17 (the sensor inputs are points 17-24).
        {2, 27011, 17101},    {0, 11011, 1101},     {0, 27011, 0},  // point of another type
        {2, 39011, 0},        {2, 27001, 0},        {2, 27000, 0},  // point 29, module 0, node 0
        // The variable outputs are points 25 to 28: 28 is the last of the module form.
        {3, 38011, 28101},    {3, 39011, 0},
        // Controller form: node 5, point 17.
        {2, 40517, 17005 + 32000}, {2, 40529, 0},    {2, 40017, 0},
        {1, 50001, 65001},    {1, 50096, 65096},    {1, 50097, 0},  {1, 50000, 0},
        {2, 60000, 0},
        // Devices: object-control types keep the node, the others lose the number.
        {4, 1234, 12},        {4, 12345, 0},        {20, 1234, 0},  // a type of no device class
    };
    for (const Case& c : cases) {
        uint16_t n = c.in;
        Bp_convert_old_number(c.type, &n);
        EXPECT_EQ(n, c.out) << "type " << c.type << " number " << c.in;
    }
    uint16_t n = 305;
    Bp_convert_old_number(-1, &n);
    EXPECT_EQ(n, 0);
    Bp_convert_old_number(0, nullptr);

    bp_addr a{};
    Bp_from_num(&a, 2, 703);
    EXPECT_EQ(a.node, 3);
    EXPECT_EQ(a.point, 5);
}

TEST_F(Conversion, OnlyTheOldSixteenThousandRangeIsShifted)
{
    const int pidx = Db_pidx(rf52_suction_bdpt);
    engine_test::Store<uint16_t>(quik_prl, uint32_t(pidx), 1);
    engine_test::Store<uint16_t>(quik_prc, uint32_t(pidx), 0);
    const struct {
        uint16_t in, out;
        int counted;
    } cases[] = {{11010, 11010, 0}, {11011, 27011, 1}, {18999, 34999, 1}, {19000, 19000, 0}};
    int counted = 0;
    for (const auto& c : cases) {
        uint16_t n = c.in;
        Bp_shift_old_number(rf52_suction_bdpt, &n);
        EXPECT_EQ(n, c.out) << c.in;
        counted += c.counted;
        EXPECT_EQ(engine_test::Stored<uint16_t>(quik_prc, uint32_t(pidx)), counted) << c.in;
    }
}

TEST_F(Conversion, RenamesFollowTheSourceVersion)
{
    using pairs = std::vector<std::pair<int, int>>;
    const struct {
        int32_t version;
        pairs renames;
        bool point_refs_marked;
    } cases[] = {
        {540, {{1908, 5054}, {4762, 4700}, {4880, 0}, {5002, 0}, {5003, 0}, {5010, 0},
               {6545, 5561}, {6546, 5564}, {6547, 5565}, {6548, 5566}, {6549, 5567},
               {6550, 5562}, {6553, 5563}, {6580, 5581}, {6581, 5582}}, true},
        {743, {{4880, 0}, {6545, 5561}, {6546, 5564}, {6547, 5565}, {6548, 5566}, {6549, 5567},
               {6550, 5562}, {6553, 5563}, {6580, 5581}, {6581, 5582}}, true},
        {779, {{4880, 0}}, true},
        {1010, {}, true},
        {1011, {}, false},
    };
    static xfer_ctx ctx;
    for (const auto& c : cases) {
        std::memset(&ctx, 0, sizeof ctx);
        ctx.version = c.version;
        Db_xfer_old_renames(&ctx);
        pairs got;
        for (int i = 0; i < ctx.rename_count; ++i) got.push_back({ctx.renames[i][0], ctx.renames[i][1]});
        EXPECT_EQ(got, c.renames) << c.version;
        EXPECT_EQ(ctx.selection[Db_pidx(3500)] == 1, c.point_refs_marked) << c.version;
        EXPECT_EQ(ctx.selection[Db_pidx(7177)] == 1, c.point_refs_marked) << c.version;
    }
    // A gateway renames only for a file conversion.
    unit_type = UNIT_GATEWAY;
    std::memset(&ctx, 0, sizeof ctx);
    ctx.version = 540;
    Db_xfer_old_renames(&ctx);
    EXPECT_EQ(ctx.rename_count, 0);
}

// A whole database saved here, loaded back as if an older version had written it.
void Load_as_version(int32_t version)
{
    std::vector<uint8_t> s = Encode(XFER_KIND_ALL, nullptr);
    ASSERT_GT(s.size(), 8u);
    put_u32be(&s[4], uint32_t(version));
    ASSERT_EQ(Decode(s, 0), XFER_FINISHED) << version;
}

// Circuit (2, 1) a case controller (type 1) with a termination of its own, (2, 2) one without,
// (2, 3) another kind; the stop flags the other way round from the conversion's.
void Defrost_stop_circuits()
{
    Db_putval(1, rf52_type, 2, 1);
    Db_putval(2, rf52_defr_terminate_type, 2, 1);
    Db_putval(1, rf52_type, 2, 2);
    Db_putval(0, rf52_defr_terminate_type, 2, 2);
    Db_putval(2, rf52_type, 2, 3);
    Db_putval(2, rf52_defr_terminate_type, 2, 3);
    Db_putval(1, rf52_defr_stop_on_temp_cntl, 2, 1);
    Db_putval(0, rf52_defr_stop_on_temp_cntl, 2, 2);
    Db_putval(0, rf52_defr_stop_on_temp_cntl, 2, 3);
}

// Unit 3's controller is object-control point 5; point 9 still names unit 4.
void Air_handler_points()
{
    Store<uint8_t>(hvac_ct_addr, 2, 5);
    Store<uint8_t>(hvac_ct_ah_num, 8, 4);
}

// Conversion units 2, 4 and 5; display units 2 (pressure) and 4 (temperature).
void Conversion_units()
{
    Store<uint8_t>(mis_conv_dbunits, 0, 2);
    Store<uint8_t>(mis_conv_dbunits, 1, 4);
    Store<uint8_t>(mis_conv_dbunits, 2, 5);
    Db_putval(2, syst_mmiunits_pres);
    Db_putval(4, syst_mmiunits_temp);
}

void Modem_strings()
{
    for (int i : {1, 2, 9}) Db_puts("ATZ9", comm_init_string, i);
}

void Refrigerants_and_targets()
{
    Store<uint8_t>(refr_refrigerant, 0, 1);
    Store<uint8_t>(refr_refrigerant, 1, 14);
    Db_putval(55, hvdh_humid_target, 3, 1);
    Db_putfval(45.0f, hvdh_dewpt_target, 3, 1);
}

// Settings of before 2010: the integration period 250, a modulation interval and gain of
// their own, circuit (1, 2) on leak monitor 20 and zone 3, circuit (1, 3) on monitor 4 and
// zone 2, which monitor 4 has.
void Settings_before_2010()
{
    Db_putval(250, rfct_eepr_intgr_period);
    Db_putval(90, rfsg_temp_mod_interval, 3);
    Db_putfval(2.5f, rfct_mlc_kp);
    Store<uint8_t>(rfct_leak_monitor, 0 * 40 + 1, 20);
    Store<uint8_t>(rfct_leak_zone_monitor, 0 * 40 + 1, 3);
    Store<uint8_t>(rfct_leak_monitor, 0 * 40 + 2, 4);
    Store<uint8_t>(rfct_leak_zone_monitor, 0 * 40 + 2, 2);
    Db_putval(1, glob_leak_monitor_zone, 4, 2);
}

TEST_F(Conversion, OlderDatabasesAreConvertedByTheirVersion)
{
    static const uint8_t breaker_timing[6] = {1, 2, 3, 4, 5, 6};
    // Analog point 1 allocated (no address yet), point 2 free.
    auto analog = [](int type1, int type2) {
        ASSERT_EQ(Db_putval(0, dbsy_anlg_si_bdpt_num, BPINDEX, 1), AOK);
        Db_putval(type1, anlg_value_type, BPINDEX, 1);
        Db_putval(type2, anlg_value_type, BPINDEX, 2);
    };
    auto type_of = [](int p) { return Db_getval(anlg_value_type, BPINDEX, p); };
    // Step 1 of calculated point 3 holds an on/off input element; the point has no unit.
    const auto formula_without_unit = [] {
        const uint8_t step[8] = {72, 0, 5, 0, 0, 0, 0, 0};
        ASSERT_TRUE(Store_raw_direct(cal_formula_line, step, 8, 3, 1));
    };
    const auto step_one = [] {
        std::vector<uint8_t> step(8);
        Db_geta(step.data(), cal_formula_line, 3, 1);
        return step;
    };
    struct Case {
        const char* what;
        int32_t version;
        std::function<void()> set;
        std::function<void()> check;
    } const cases[] = {
        {"condenser style 3 of 2041 becomes 0", 2041, [] { Db_putval(3, rfcd_cond_style, 2); },
         [] { EXPECT_EQ(Db_getval(rfcd_cond_style, 2), 0); }},
        {"condenser style 3 of 2042 stays", 2042, [] { Db_putval(3, rfcd_cond_style, 2); },
         [] { EXPECT_EQ(Db_getval(rfcd_cond_style, 2), 3); }},
        {"value types of 2020 through the table", 2020, [&] { analog(6, 36); },
         [&] {
             EXPECT_EQ(type_of(1), 1);
             EXPECT_EQ(type_of(2), 15);
         }},
        // 36: +1 below 2020 (37), the table (43), +1 below 2040 (44).
        {"value type 36 of 2019", 2019, [&] { analog(36, 6); },
         [&] { EXPECT_EQ(type_of(1), 44); }},
        {"value types of 2040 stay", 2040, [&] { analog(6, 36); },
         [&] {
             EXPECT_EQ(type_of(1), 6);
             EXPECT_EQ(type_of(2), 36);
         }},
        {"point numbers of 2020 re-encoded", 2020,
         [] {
             Db_putval(305, rf52_suction_bdpt, 1, 1);
             Db_putval(10000, rtc_oi_recv_bdpt_config, 1, 1);
             Db_putval(0, dbsy_upgrade_counter);
         },
         [] {
             EXPECT_EQ(Db_getval(rf52_suction_bdpt, 1, 1), 703);
             EXPECT_EQ(Db_getval(rtc_oi_recv_bdpt_config, 1, 1), 65500);
         }},
        // The float input of a suction group whose float is a device (type 2) is a device
        // number: node 12 of the old 1234; of another group the board point 305 (703).
        {"float inputs of 2020 by their kind", 2020,
         [] {
             Store<uint8_t>(rfsg_float_on_type, 1, 2);
             Store<uint16_t>(rfsg_float_on_bdpt, 1, 1234);
             Store<uint8_t>(rfsg_float_on_type, 2, 1);
             Store<uint16_t>(rfsg_float_on_bdpt, 2, 305);
             Db_putval(0, dbsy_upgrade_counter);
         },
         [] {
             EXPECT_EQ(Db_getval(rfsg_float_on_bdpt, 2), 12);
             EXPECT_EQ(Db_getval(rfsg_float_on_bdpt, 3), 703);
         }},
        {"point numbers of 2021 kept", 2021, [] { Db_putval(305, rf52_suction_bdpt, 1, 1); },
         [] { EXPECT_EQ(Db_getval(rf52_suction_bdpt, 1, 1), 305); }},
        {"point numbers after an upgrade kept", 2020,
         [] {
             Db_putval(305, rf52_suction_bdpt, 1, 1);
             Db_putval(1, dbsy_upgrade_counter);
         },
         [] { EXPECT_EQ(Db_getval(rf52_suction_bdpt, 1, 1), 305); }},
        // Shifted below 1030 (27011), then re-encoded as module point 17 of node 1.
        {"point numbers of 1020 shifted, then re-encoded", 1020,
         [] {
             Db_putval(11011, rf52_suction_bdpt, 2, 3);
             Db_putval(0, dbsy_upgrade_counter);
         },
         [] { EXPECT_EQ(Db_getval(rf52_suction_bdpt, 2, 3), 17101); }},
        {"deadband of 1059 divided by ten for every unit", 1059,
         [] {
             Db_putfval(40.0f, hvac_zone_deadband, 1);
             Db_putfval(7.0f, hvac_zone_deadband, 9);
         },
         [] {
             EXPECT_FLOAT_EQ(Db_getfval(hvac_zone_deadband, 1), 4.0f);
             EXPECT_FLOAT_EQ(Db_getfval(hvac_zone_deadband, 45), 4.0f);
         }},
        {"access levels of 1049 move up, level 6 to 2", 1049,
         [] {
             for (int l = 2; l <= 6; ++l) Db_putval(1000 + l, syst_auth_codes, l + 1);
             Db_putval(66, syst_acct_codes, 7, 4);
         },
         [] {
             EXPECT_EQ(Db_getval(syst_auth_codes, 3), 1006);  // level 2: the old level 6
             for (int l = 3; l <= 6; ++l) EXPECT_EQ(Db_getval(syst_auth_codes, l + 1), 1000 + l - 1) << l;
             EXPECT_EQ(Db_getval(syst_acct_codes, 3, 4), 66);
             EXPECT_EQ(Db_getval(syst_allow_unauth_man_defr), 1);
         }},
        {"marked names of 1050 emptied", 1050,
         [] {
             Db_puts("@old", rfsg_name, 2);
             Db_puts("Dairy", rfsg_name, 3);
             ASSERT_EQ(Db_puts("@case", rfct_name, 5, 40), AOK);
             ASSERT_EQ(Db_puts("@unit", hvac_unit_name, 45), AOK);
             ASSERT_EQ(Db_puts("@temp", anlg_name, BPINDEX, 255), AOK);
             ASSERT_EQ(Db_puts("@door", digi_name, BPINDEX, 255), AOK);
             ASSERT_EQ(Db_puts("@ctl", octl_name, BPINDEX, 120), AOK);
         },
         [] {
             const pdef_rec& r = pdef[Db_pidx(rfsg_name)];
             EXPECT_STREQ(reinterpret_cast<const char*>(r.value + r.esize), "");
             EXPECT_STREQ(reinterpret_cast<const char*>(r.value + 2 * r.esize), "Dairy");
             // The last element of each: the stored text no longer begins with the mark.
             const struct { uint16_t pnum; uint32_t element; } last[] = {
                 {rfct_name, 5 * 40 - 1}, {hvac_unit_name, 44}, {anlg_name, 254}, {digi_name, 254},
                 {octl_name, 119}};
             for (const auto& l : last) {
                 const pdef_rec& t = pdef[Db_pidx(l.pnum)];
                 EXPECT_NE(t.value[size_t(l.element) * t.esize], '@') << l.pnum;
             }
         }},
        {"marked names of 1051 kept", 1051, [] { Db_puts("@old", rfsg_name, 2); },
         [] {
             const pdef_rec& r = pdef[Db_pidx(rfsg_name)];
             EXPECT_STREQ(reinterpret_cast<const char*>(r.value + r.esize), "@old");
         }},
        // The old miscellaneous I/O of 743: the input count, an output group of one member
        // following its calculated point.
        {"old miscellaneous inputs and outputs of 743", 743,
         [] {
             Db_putval(2, miso_num_of_oi);
             Db_putval(1, miso_ro);
             Db_putval(7, miso_indices_ro_in_group, 1, 1);
             Db_putval(1, miso_ro_in_group, 1);
             Db_putval(30, miso_ro_pre_delay, 1);
         },
         [] {
             EXPECT_EQ(Db_getval(mis_oi_count), 2);
             // The old index (a run-time record) is not loaded: the input is a fresh point
             // without an address, allocated by the count.
             EXPECT_EQ(Db_getval(dbsy_digi_oi_bdpt_num, BPINDEX, Db_getval(mis_oi, 2)), 0);
             EXPECT_EQ(Db_getval(mis_ro_count), 1);
             EXPECT_EQ(Db_getval(mis_ro, 1), 7);
             EXPECT_EQ(Db_getval(mis_ro_predelay, 1), 30);
             EXPECT_EQ(Db_getval(mis_ro_oi_control_point, 1), -1);
             EXPECT_EQ(Db_getval(cal_formula_units, 1), 2);
             uint8_t step[8];
             Db_geta(step, cal_formula_line, 5, 1);
             EXPECT_EQ(step[0], '?') << "formulas of 743 are not closed";
         }},
        {"lighting schedules of 12 on a case controller of 489 become 11", 489,
         [] {
             Db_putval(12, rf52_lite_num_of_scheds, 2, 3);
             Db_putval(10, rf52_lite_num_of_scheds, 2, 4);
         },
         [] {
             EXPECT_EQ(Db_getval(rf52_lite_num_of_scheds, 2, 3), 11);
             EXPECT_EQ(Db_getval(rf52_lite_num_of_scheds, 2, 4), 10);
         }},
        // Formulas of 744 to 1000 are closed: without a unit step 1 is emptied.
        {"formulas of 744 closed", 744, formula_without_unit,
         [&] { EXPECT_EQ(step_one(), std::vector<uint8_t>(8, 0)); }},
        {"formulas of 1000 closed", 1000, formula_without_unit,
         [&] { EXPECT_EQ(step_one(), std::vector<uint8_t>(8, 0)); }},
        {"formulas of 1001 left", 1001, formula_without_unit, [&] { EXPECT_EQ(step_one()[0], 72); }},
        {"condenser averages of 1039 cleared", 1039, [] { Db_putval(3, rfcd_avg_cond_num, 2); },
         [] { EXPECT_EQ(Db_getval(rfcd_avg_cond_num, 2), 0); }},
        {"condenser averages of 1040 kept", 1040, [] { Db_putval(3, rfcd_avg_cond_num, 2); },
         [] { EXPECT_EQ(Db_getval(rfcd_avg_cond_num, 2), 3); }},
        {"conversion units 15 of 1999 become 20, the breaker timing its default", 1999,
         [] {
             Db_putval(15, mis_conv_dbunits, 4);
             Db_putval(16, mis_conv_dbunits, 5);
             ASSERT_EQ(Db_puta(breaker_timing, lite_cutler_breaker_timing), AOK);
         },
         [] {
             EXPECT_EQ(Db_getval(mis_conv_dbunits, 4), 20);
             EXPECT_EQ(Db_getval(mis_conv_dbunits, 5), 16);
             uint8_t t[6];
             Db_geta(t, lite_cutler_breaker_timing);
             EXPECT_EQ(std::vector<uint8_t>(t, t + 6), std::vector<uint8_t>({0x00, 0x03, 0xE8, 0x19, 0x19, 0x3C}));
         }},
        {"conversion units and breaker timing of 2000 kept", 2000,
         [] {
             Db_putval(15, mis_conv_dbunits, 4);
             ASSERT_EQ(Db_puta(breaker_timing, lite_cutler_breaker_timing), AOK);
         },
         [] {
             EXPECT_EQ(Db_getval(mis_conv_dbunits, 4), 15);
             uint8_t t[6];
             Db_geta(t, lite_cutler_breaker_timing);
             EXPECT_EQ(std::vector<uint8_t>(t, t + 6), std::vector<uint8_t>(breaker_timing, breaker_timing + 6));
         }},
        // 24: +4 below 1030 for an allocated point only (28), then the table (23; a free point's
        // 24 gives 19).
        {"value types of 1029 by allocation", 1029, [&] { analog(24, 24); },
         [&] {
             EXPECT_EQ(type_of(1), 23);
             EXPECT_EQ(type_of(2), 19);
         }},
        {"lighting methods of 2009: 1 by photocell, else less 3", 2009,
         [] {
             // The photocell type first: its own hook may set the method.
             Db_putval(2, lite_photo_type, 1);
             Db_putval(0, lite_photo_type, 2);
             Db_putval(2, lite_photo_type, 3);
             Db_putval(5, lite_cntl_mthd, 1);
             Db_putval(5, lite_cntl_mthd, 2);
             Db_putval(2, lite_cntl_mthd, 3);
             ASSERT_EQ(Db_getval(lite_cntl_mthd, 1), 5);
             ASSERT_EQ(Db_getval(lite_cntl_mthd, 3), 2);
         },
         [] {
             EXPECT_EQ(Db_getval(lite_cntl_mthd, 1), 1);
             EXPECT_EQ(Db_getval(lite_cntl_mthd, 2), 2);
             EXPECT_EQ(Db_getval(lite_cntl_mthd, 3), 2);
         }},
        {"lighting methods of 2010 kept", 2010, [] { Db_putval(5, lite_cntl_mthd, 2); },
         [] { EXPECT_EQ(Db_getval(lite_cntl_mthd, 2), 5); }},
        {"rooftop start-up sensor types copied for every older version", 2076,
         [] { Db_putval(9, rtc_si1_type_cfg + 2, 5); },
         [] { EXPECT_EQ(Db_getval(rtc_init_si1_type_cfg + 2, 5), 9); }},
        {"rooftop start-up sensor types copied for the running version too", IMG_VERSION_CURRENT,
         [] {
             Db_putval(9, rtc_si1_type_cfg + 2, 5);
             Db_putval(4, rtc_init_si1_type_cfg + 2, 5);
         },
         [] { EXPECT_EQ(Db_getval(rtc_init_si1_type_cfg + 2, 5), 9); }},
        // The value-type rows, each by the pair on its boundary: the older one passes the row
        // and every later one, the other only the later ones, then the table of 2030.
        // 2: +1 below 520 (3), +1 below 744 (4), table 13; at 520 only the table: 5.
        {"value type 2 of 519", 519, [&] { analog(2, 0); }, [&] { EXPECT_EQ(type_of(1), 13); }},
        {"value type 2 of 520", 520, [&] { analog(2, 0); }, [&] { EXPECT_EQ(type_of(1), 5); }},
        // 20: 21 below 640, +2 below 743 (23), +1 below 744 (24), +4 below 1030 (28), table 23;
        // at 640: 22, 23, table 18.
        {"value type 20 of 639", 639, [&] { analog(20, 0); }, [&] { EXPECT_EQ(type_of(1), 23); }},
        {"value type 20 of 640", 640, [&] { analog(20, 0); }, [&] { EXPECT_EQ(type_of(1), 18); }},
        // 32: +1 below 740 (33), +2 (35), +1 (36), +1 below 1010 (37), +4 (41), +1 below 2020
        // (42), table 48, +1 below 2040: 49; at 740 one less before the table: 41, table 47, 48.
        {"value type 32 of 739", 739, [&] { analog(32, 0); }, [&] { EXPECT_EQ(type_of(1), 49); }},
        {"value type 32 of 740", 740, [&] { analog(32, 0); }, [&] { EXPECT_EQ(type_of(1), 48); }},
        // 16: +2 below 743 (18), +1 below 744 (19), table 31; at 743: 17, table 28.
        {"value type 16 of 742", 742, [&] { analog(16, 0); }, [&] { EXPECT_EQ(type_of(1), 31); }},
        {"value type 16 of 743", 743, [&] { analog(16, 0); }, [&] { EXPECT_EQ(type_of(1), 28); }},
        // 3: +1 below 744 (4), table 13; at 744 the table alone: 6.
        {"value type 3 and empty conversion names of 743", 743,
         [&] {
             analog(3, 0);
             Db_puts("", mis_conv_name, 2);
         },
         [&] {
             EXPECT_EQ(type_of(1), 13);
             char name[32] = "", want[32] = "";
             Db_gets(name, mis_conv_name, 2);
             Db_putdefault(mis_conv_name, 2);
             Db_gets(want, mis_conv_name, 2);
             EXPECT_STREQ(name, want);
             EXPECT_NE(name[0], 0);
         }},
        {"value type 3 and empty conversion names of 744", 744,
         [&] {
             analog(3, 0);
             Db_puts("", mis_conv_name, 2);
         },
         [&] {
             EXPECT_EQ(type_of(1), 6);
             char name[32] = "x";
             Db_gets(name, mis_conv_name, 2);
             EXPECT_STREQ(name, "");
         }},
        // 26: +1 below 1010 (27), +4 below 1030 (31), table 26; at 1010: 30, table 25.
        {"value type 26 and message retries of 1009", 1009,
         [&] {
             analog(26, 0);
             Db_putval(7, syst_nv_msg_retry);
         },
         [&] {
             EXPECT_EQ(type_of(1), 26);
             EXPECT_EQ(Db_getval(syst_nv_msg_retry), 3);
         }},
        {"value type 26 and message retries of 1010", 1010,
         [&] {
             analog(26, 0);
             Db_putval(7, syst_nv_msg_retry);
         },
         [&] {
             EXPECT_EQ(type_of(1), 25);
             EXPECT_EQ(Db_getval(syst_nv_msg_retry), 7);
         }},
        // Old group ids below 542: 70 is group 2 (70 / 32), member 6 (70 mod 32): 56.
        {"group ids of 541", 541, [] { Db_putval(70, octl_group_id, BPINDEX, 4); },
         [] { EXPECT_EQ(Db_getval(octl_group_id, BPINDEX, 4), 56); }},
        {"group ids of 542", 542, [] { Db_putval(70, octl_group_id, BPINDEX, 4); },
         [] { EXPECT_EQ(Db_getval(octl_group_id, BPINDEX, 4), 70); }},
        // Below 620 every circuit stops its defrost on the temperature control, except a case
        // controller (type 1) with a termination of its own.
        {"defrost stop on temperature of 619", 619, [] { Defrost_stop_circuits(); },
         [] {
             EXPECT_EQ(Db_getval(rf52_defr_stop_on_temp_cntl, 2, 1), 0);
             EXPECT_EQ(Db_getval(rf52_defr_stop_on_temp_cntl, 2, 2), 1);
             EXPECT_EQ(Db_getval(rf52_defr_stop_on_temp_cntl, 2, 3), 1);
         }},
        {"defrost stop on temperature of 620", 620, [] { Defrost_stop_circuits(); },
         [] {
             EXPECT_EQ(Db_getval(rf52_defr_stop_on_temp_cntl, 2, 1), 1);
             EXPECT_EQ(Db_getval(rf52_defr_stop_on_temp_cntl, 2, 2), 0);
             EXPECT_EQ(Db_getval(rf52_defr_stop_on_temp_cntl, 2, 3), 0);
         }},
        // Below 700 each object-control point names the air handler whose controller it is:
        // unit 3's controller is point 5; point 9's stale unit 4 is cleared.
        {"air handlers of the controllers of 699", 699, [] { Air_handler_points(); },
         [] {
             EXPECT_EQ(Db_getval(hvac_ct_ah_num, BPINDEX, 5), 3);
             EXPECT_EQ(Db_getval(hvac_ct_ah_num, BPINDEX, 9), 0);
         }},
        {"air handlers of the controllers of 700", 700, [] { Air_handler_points(); },
         [] {
             EXPECT_EQ(Db_getval(hvac_ct_ah_num, BPINDEX, 5), 0);
             EXPECT_EQ(Db_getval(hvac_ct_ah_num, BPINDEX, 9), 4);
         }},
        // Below 701 the conversion units 2 and 4 become 1 and 3; the display units stay.
        {"conversion units of 700", 700, [] { Conversion_units(); },
         [] {
             EXPECT_EQ(Db_getval(mis_conv_dbunits, 1), 1);
             EXPECT_EQ(Db_getval(mis_conv_dbunits, 2), 3);
             EXPECT_EQ(Db_getval(mis_conv_dbunits, 3), 5);
             EXPECT_EQ(Db_getval(syst_mmiunits_pres), 2);
             EXPECT_EQ(Db_getval(syst_mmiunits_temp), 4);
         }},
        {"conversion units of 701", 701, [] { Conversion_units(); },
         [] {
             EXPECT_EQ(Db_getval(mis_conv_dbunits, 1), 2);
             EXPECT_EQ(Db_getval(mis_conv_dbunits, 2), 4);
         }},
        {"modem strings 1 and 9 of 1010 to their defaults", 1010, [] { Modem_strings(); },
         [] {
             char s1[48] = "", s9[48] = "", s2[48] = "";
             Db_gets(s1, comm_init_string, 1);
             Db_gets(s9, comm_init_string, 9);
             Db_gets(s2, comm_init_string, 2);
             EXPECT_STRNE(s1, "ATZ9");
             EXPECT_STRNE(s9, "ATZ9");
             EXPECT_STREQ(s2, "ATZ9");
         }},
        {"modem strings of 1011 kept", 1011, [] { Modem_strings(); },
         [] {
             char s1[48] = "";
             Db_gets(s1, comm_init_string, 1);
             EXPECT_STREQ(s1, "ATZ9");
         }},
        {"message transmit timer of 1019", 1019, [] { Db_putval(9, syst_nv_msg_tx_timer); },
         [] { EXPECT_EQ(Db_getval(syst_nv_msg_tx_timer), 4); }},
        // A working value: a load of 1020 leaves it at its default.
        {"message transmit timer of 1020", 1020, [] { Db_putval(9, syst_nv_msg_tx_timer); },
         [] { EXPECT_EQ(Db_getval(syst_nv_msg_tx_timer), 0); }},
        {"buffer statistics of 1029 off, the database sent whole", 1029,
         [] { Db_putval(1, syst_bufstats_enable_real_38); },
         [] {
             EXPECT_EQ(Db_getval(syst_bufstats_enable_real_38), 0);
             EXPECT_EQ(force_update_db, 1);
         }},
        {"buffer statistics of 1030 kept", 1030, [] { Db_putval(1, syst_bufstats_enable_real_38); },
         [] {
             EXPECT_EQ(Db_getval(syst_bufstats_enable_real_38), 1);
             EXPECT_EQ(force_update_db, 0);
         }},
        {"logger 5 of 1049 becomes 10", 1049, [] { Db_putval(5, acfg_logger); },
         [] { EXPECT_EQ(Db_getval(acfg_logger), 10); }},
        {"logger and access levels of 1050 kept", 1050,
         [] {
             Db_putval(5, acfg_logger);
             Db_putval(1002, syst_auth_codes, 3);
             Db_putval(0, syst_allow_unauth_man_defr);
         },
         [] {
             EXPECT_EQ(Db_getval(acfg_logger), 5);
             EXPECT_EQ(Db_getval(syst_auth_codes, 3), 1002);
             EXPECT_EQ(Db_getval(syst_allow_unauth_man_defr), 0);
         }},
        // Old refrigerant codes 1 and 14 are 3 and 1 now; the first humidity and dew-point
        // targets of a unit hold for all its six classes.
        {"refrigerants and humidity targets of 1059", 1059, [] { Refrigerants_and_targets(); },
         [] {
             EXPECT_EQ(Db_getval(refr_refrigerant, 1), 3);
             EXPECT_EQ(Db_getval(refr_refrigerant, 2), 1);
             EXPECT_EQ(Db_getval(hvdh_humid_target, 3, 6), 55);
             EXPECT_FLOAT_EQ(Db_getfval(hvdh_dewpt_target, 3, 4), 45.0f);
         }},
        {"refrigerants and humidity targets of 1060 kept", 1060, [] { Refrigerants_and_targets(); },
         [] {
             EXPECT_EQ(Db_getval(refr_refrigerant, 1), 1);
             EXPECT_EQ(Db_getval(refr_refrigerant, 2), 14);
             EXPECT_EQ(Db_getval(hvdh_humid_target, 3, 6), 50);
             EXPECT_FLOAT_EQ(Db_getfval(hvdh_dewpt_target, 3, 4), 50.0f);
         }},
        {"settings of 2009 to their defaults and limits", 2009, [] { Settings_before_2010(); },
         [] {
             EXPECT_EQ(Db_getval(rfct_eepr_intgr_period), 0);
             EXPECT_EQ(Db_getval(rfsg_temp_mod_interval, 3), 60);
             EXPECT_FLOAT_EQ(Db_getfval(rfct_mlc_kp), 0.0f);
             EXPECT_EQ(Db_getval(rfct_leak_monitor, 1, 2), 16);
             EXPECT_EQ(Db_getval(rfct_leak_zone_monitor, 1, 2), 0);  // no zone 3 of monitor 16
             EXPECT_EQ(Db_getval(rfct_leak_zone_monitor, 1, 3), 2);  // zone 2 of monitor 4 exists
         }},
        {"settings of 2010 kept", 2010, [] { Settings_before_2010(); },
         [] {
             EXPECT_EQ(Db_getval(rfct_eepr_intgr_period), 250);
             EXPECT_EQ(Db_getval(rfsg_temp_mod_interval, 3), 90);
             EXPECT_FLOAT_EQ(Db_getfval(rfct_mlc_kp), 2.5f);
             EXPECT_EQ(Db_getval(rfct_leak_monitor, 1, 2), 20);
             EXPECT_EQ(Db_getval(rfct_leak_zone_monitor, 1, 2), 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Db_fill_defaults();
        force_update_db = 0;
        c.set();
        Load_as_version(c.version);
        c.check();
    }
}

// Below 2040 the value types 43 to 52, 62 and 63 of every analog point move up by one; then the
// bypass-damper step of an HVAC unit and the override voltage of a variable output are scaled by
// the kind of the analog output that carries them (63, "0-0.5 Volts" since the step before:
// x 20; 61, 0-10 Volts: x 10), and the gas heating settings go to their defaults.
TEST_F(Conversion, ValuesCarriedByAnOutputAreScaledByItsKindBelow2040)
{
    engine_test::Wire_points();
    auto output = [](uint16_t pnum, int index, int type) {
        EXPECT_EQ(Db_putval(BP_ALLOCATE, pnum, index), AOK);
        const int b = Db_getval(pnum, index);
        EXPECT_NE(b, 0);
        EXPECT_EQ(Db_putval(type, anlg_value_type, BPINDEX, b), AOK);
        return b;
    };
    const struct {
        int32_t version;
        float coil[4], vdc[2];
        int types[4];
        float gas_target;
        int gas_from;
        float kp, kp_zone;
        int tn, tn_zone;
    } cases[] = {
        // Damper outputs of type 62 (63 once moved up), 61 and 63 (64), unit 4 without one.
        {2030, {50.0f, 30.0f, 1.5f, 2.0f}, {5.0f, 8.0f}, {44, 53, 42, 53}, 120.0f, 0, 10.0f, 50.0f, 30, 300},
        {2040, {2.5f, 3.0f, 1.5f, 2.0f}, {0.5f, 0.4f}, {43, 52, 42, 53}, 100.0f, 1, 20.0f, 70.0f, 60, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Db_fill_defaults();
        engine_test::Wire_points();
        const float coil[4] = {2.5f, 3.0f, 1.5f, 2.0f};
        const int damper_types[3] = {62, 61, 63};
        for (int u = 1; u <= 4; ++u) {
            if (u <= 3) output(hvac_bypass_damper, u, damper_types[u - 1]);
            ASSERT_EQ(Db_putfval(coil[u - 1], hvac_smart_coil_adj, u), AOK);
        }
        output(mis_vo, 1, 61);
        output(mis_vo, 2, 62);
        ASSERT_EQ(Db_putfval(0.5f, mis_vo_digi_override_vdc, 1), AOK);
        ASSERT_EQ(Db_putfval(0.4f, mis_vo_digi_override_vdc, 2), AOK);
        // Free points: only the types 43 to 52, 62 and 63 move.
        const int types[4] = {43, 52, 42, 53};
        for (int i = 0; i < 4; ++i) ASSERT_EQ(Db_putval(types[i], anlg_value_type, BPINDEX, 200 + i), AOK);
        for (int u : {1, 45}) ASSERT_EQ(Db_putfval(100.0f, hvht_gas_supply_target, u), AOK);
        ASSERT_EQ(Db_putval(1, hvht_ctrl_gas_from, 45), AOK);
        ASSERT_EQ(Db_putfval(20.0f, hvht_gas_pi_kp), AOK);
        ASSERT_EQ(Db_putval(60, hvht_gas_pi_tn), AOK);
        ASSERT_EQ(Db_putfval(70.0f, hvht_gas_pi_kp_zone), AOK);
        ASSERT_EQ(Db_putval(500, hvht_gas_pi_tn_zone), AOK);

        Load_as_version(c.version);

        for (int u = 1; u <= 4; ++u) EXPECT_FLOAT_EQ(Db_getfval(hvac_smart_coil_adj, u), c.coil[u - 1]) << "unit " << u;
        for (int i = 1; i <= 2; ++i) EXPECT_FLOAT_EQ(Db_getfval(mis_vo_digi_override_vdc, i), c.vdc[i - 1]) << "output " << i;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Db_getval(anlg_value_type, BPINDEX, 200 + i), c.types[i]) << "point " << 200 + i;
        for (int u : {1, 45}) EXPECT_FLOAT_EQ(Db_getfval(hvht_gas_supply_target, u), c.gas_target) << "unit " << u;
        EXPECT_EQ(Db_getval(hvht_ctrl_gas_from, 45), c.gas_from);
        EXPECT_FLOAT_EQ(Db_getfval(hvht_gas_pi_kp), c.kp);
        EXPECT_EQ(Db_getval(hvht_gas_pi_tn), c.tn);
        EXPECT_FLOAT_EQ(Db_getfval(hvht_gas_pi_kp_zone), c.kp_zone);
        EXPECT_EQ(Db_getval(hvht_gas_pi_tn_zone), c.tn_zone);
    }
}

// Up to 2040 every generic device in use lists its alarms 1 to 150 in order.
TEST_F(Conversion, GenericDevicesListEveryAlarmUpTo2040)
{
    for (int32_t version : {2040, 2041}) {
        SCOPED_TRACE(version);
        Db_fill_defaults();
        ASSERT_EQ(Db_putval(0, dbsy_octl_gn_bdpt_num, BPINDEX, 5), AOK);  // in use, no address yet
        for (int j : {1, 77, 150}) {
            ASSERT_EQ(Db_putval(0, octl_generic_alarm_list, 5, j), AOK);
            ASSERT_EQ(Db_putval(0, octl_generic_alarm_list, 6, j), AOK);
        }
        Load_as_version(version);
        for (int j : {1, 77, 150}) {
            EXPECT_EQ(Db_getval(octl_generic_alarm_list, 5, j), version == 2040 ? j : 0) << j;
            EXPECT_EQ(Db_getval(octl_generic_alarm_list, 6, j), 0) << "a free slot keeps its list";
        }
    }
}

// The closing of formulas of 744 to 1000 that have a unit: walked from step 13 down, a step
// without operand and data gets operand 195 ("True"), and the last real step (or an end code
// met before any) gets the placeholder '?' in the step after it. Steps as {code, operand,
// bytes 4 to 7}; the expected formulas are worked by hand.
TEST_F(Conversion, FormulasWithAUnitAreClosedAfterTheirLastStep)
{
    struct step {
        uint8_t code;
        uint16_t operand;
        uint8_t data[4];
    };
    using steps = std::vector<std::pair<int, step>>;  // step number (1-13), step; others 0
    constexpr uint8_t END = 0x8C;
    const struct {
        const char* what;
        steps in, out;
    } cases[] = {
        {"an empty step gets 195, the step after the last one '?'",
         {{1, {'r', 0, {0, 0x7F, 0, 0}}}, {2, {'r', 0, {}}}, {3, {'s', 900, {0, 3, 0, 0}}}},
         {{1, {'r', 0, {0, 0x7F, 0, 0}}}, {2, {'r', 195, {}}}, {3, {'s', 900, {0, 3, 0, 0}}}, {4, {'?', 0, {}}}}},
        {"any data byte makes a step without operand no empty step",
         {{1, {'r', 0, {1, 0, 0, 0}}}, {2, {'r', 0, {0, 0, 1, 0}}}, {3, {'r', 0, {0, 0, 0, 1}}}, {4, {'s', 4, {}}}},
         {{1, {'r', 0, {1, 0, 0, 0}}}, {2, {'r', 0, {0, 0, 1, 0}}}, {3, {'r', 0, {0, 0, 0, 1}}}, {4, {'s', 4, {}}},
          {5, {'?', 0, {}}}}},
        {"a formula of one step", {{1, {'s', 7, {}}}}, {{1, {'s', 7, {}}}, {2, {'?', 0, {}}}}},
        {"a last step of operand 195 is not followed by '?'",
         {{1, {'r', 5, {}}}, {2, {'s', 195, {}}}},
         {{1, {'r', 5, {}}}, {2, {'s', 195, {}}}}},
        {"an end code met first is followed by '?' and ends the walk",
         {{1, {'r', 0, {}}}, {2, {END, 0, {}}}},
         {{1, {'r', 0, {}}}, {2, {END, 0, {}}}, {3, {'?', 0, {}}}}},
        {"an end code after the last real step ends the walk",
         {{1, {'r', 0, {}}}, {2, {'s', 7, {}}}, {3, {'?', 0, {}}}, {4, {END, 0, {}}}, {5, {'s', 8, {}}}},
         {{1, {'r', 0, {}}}, {2, {'s', 7, {}}}, {3, {'?', 0, {}}}, {4, {END, 0, {}}}, {5, {'s', 8, {}}},
          {6, {'?', 0, {}}}}},
        {"an end code in step 13 has no step after it",
         {{12, {'s', 0, {}}}, {13, {END, 0, {}}}},
         {{12, {'s', 0, {}}}, {13, {END, 0, {}}}}},
        {"a real step 13 has no step after it; placeholders are passed over",
         {{11, {'r', 0, {}}}, {12, {'?', 0, {}}}, {13, {'s', 7, {}}}},
         {{11, {'r', 195, {}}}, {12, {'?', 0, {}}}, {13, {'s', 7, {}}}}},
    };
    auto formula = [](const steps& list) {
        std::vector<uint8_t> f(13 * 8, 0);
        for (const auto& [n, s] : list) {
            uint8_t* at = &f[size_t(n - 1) * 8];
            at[0] = s.code;
            put_u16le(at + 2, s.operand);
            std::memcpy(at + 4, s.data, 4);
        }
        return f;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Db_fill_defaults();
        Db_putval(4, cal_formula_version);  // formulas of the current language: no step check
        const std::vector<uint8_t> in = formula(c.in);
        for (int point : {1, 96}) {  // the first and the last calculated point
            Db_putval(2, cal_formula_units, point);
            for (int s = 1; s <= 13; ++s) {
                ASSERT_TRUE(Store_raw_direct(cal_formula_line, &in[size_t(s - 1) * 8], 8, point, s));
            }
        }
        Load_as_version(800);
        for (int point : {1, 96}) {
            std::vector<uint8_t> got(13 * 8, 0);
            for (int s = 1; s <= 13; ++s) Db_geta(&got[size_t(s - 1) * 8], cal_formula_line, point, s);
            EXPECT_EQ(got, formula(c.out)) << "point " << point;
        }
    }
}

// Old leak detectors (below 743) become analog points of the current detector records, in the
// order found, each with the address, broadcast flag, name and logged sample rate of the old one.
TEST_F(Conversion, OldLeakDetectorsBecomeTheCurrentDetectorPoints)
{
    constexpr int32_t CREATED = 1700000000;  // the old logged points' creation
    constexpr uint8_t RATE = 5, OTHER_RATE = 7;
    auto ldp_of = [](int point) {
        for (int l = 1; l <= 600; ++l) {
            if (Db_getval(hist_ldp_create_time, l) != 0 && Db_getval(hist_ldp_param_num, l) == anlg_current_value &&
                Db_getval(hist_ldp_node_type, l) == 2 && Db_getval(hist_ldp_param_args, l, 1) == point &&
                Db_getval(hist_ldp_param_args, l, 2) == 0)
                return l;
        }
        return 0;
    };
    auto name_of = [](int point) {
        char text[32] = "";
        Db_gets(text, anlg_name, BPINDEX, point);
        return std::string(text);
    };
    const int32_t default_rate = pdef[Db_pidx(hist_ldp_samp_rate)].dflt;
    ASSERT_NE(default_rate, RATE);
    ASSERT_NE(default_rate, OTHER_RATE);
    const struct {
        const char* what;
        int32_t version;
        int32_t count_before;  // the detector count the old database carries
    } cases[] = {{"no count", 742, 0}, {"a count of its own", 742, 5}, {"743 has no old detectors", 743, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Db_fill_defaults();
        engine_test::Wire_points();
        Db_putval(c.count_before, glob_leak_number_of_detectors);
        // Old detectors 2 and 5; without a count, 5 takes the lower analog point.
        for (int j : {5, 2}) {
            if (Db_getval(glob_leak_detect, j) == 0) {
                ASSERT_EQ(Db_putval(BP_ALLOCATE, glob_leak_detect, j), AOK);
            }
        }
        for (int j : {1, 3, 4}) {
            if (Db_getval(glob_leak_detect, j) != 0) {
                ASSERT_EQ(Db_putval(BP_NUM_FREE, glob_leak_detect, j), AOK);
            }
        }
        const int south = Db_getval(glob_leak_detect, 5), north = Db_getval(glob_leak_detect, 2);
        ASSERT_NE(south, 0);
        ASSERT_NE(north, 0);
        ASSERT_EQ(Db_putval(703, dbsy_anlg_si_bdpt_num, BPINDEX, north), AOK);
        ASSERT_EQ(Db_putval(804, dbsy_anlg_si_bdpt_num, BPINDEX, south), AOK);
        ASSERT_EQ(Db_putval(1, anlg_bcast, BPINDEX, north), AOK);
        ASSERT_EQ(Db_puts("North", anlg_name, BPINDEX, north), AOK);
        ASSERT_EQ(Db_puts("South", anlg_name, BPINDEX, south), AOK);
        // South's value is logged (north, found first, must not take its rate); north has logged
        // points that do not log its value: another parameter, another node type, another
        // second argument.
        ASSERT_EQ(Hist_create_ldp(anlg_current_value, 2, RATE, uint8_t(south), 0, 0, CREATED, 0), 1);
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(Hist_create_ldp(anlg_current_value, 2, OTHER_RATE, uint8_t(north), 0, 0, CREATED, 0), 1);
            const int l = ldp_of(north);
            if (k == 0) Db_putval(digi_current_value, hist_ldp_param_num, l);
            if (k == 1) Db_putval(3, hist_ldp_node_type, l);
            if (k == 2) Db_putval(1, hist_ldp_param_args, l, 2);
        }
        ASSERT_EQ(ldp_of(north), 0);

        // The database as unpacked (the logged points are the unit's own and stay).
        static xfer_ctx ctx;
        std::memset(&ctx, 0, sizeof ctx);
        ctx.version = c.version;
        const int32_t before = int32_t(Secs_since_1970());
        Db_convert_after_load(&ctx);
        const int32_t after = int32_t(Secs_since_1970());

        if (c.version == 743) {
            EXPECT_EQ(Db_getval(glob_leak_number_of_detectors), 0);
            EXPECT_EQ(Db_getval(glob_leak_detect, 2), north);
            EXPECT_EQ(Db_getval(glob_leak_detect, 5), south);
            EXPECT_EQ(name_of(north), "North");
            EXPECT_EQ(ldp_of(north), 0) << "no logged point created";
            continue;
        }
        EXPECT_EQ(Db_getval(glob_leak_number_of_detectors), 2);
        const int first = Db_getval(glob_leak_detect, 1), second = Db_getval(glob_leak_detect, 2);
        ASSERT_NE(first, 0);
        ASSERT_NE(second, 0);
        // Detector 1 is the old detector 2 (found first), detector 2 the old detector 5; their
        // numbers take the current encoding (board 7 channel 3: 3 x 100 + 7 + 200).
        EXPECT_EQ(Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, first), 507);
        EXPECT_EQ(Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, second), 608);
        EXPECT_EQ(Db_getval(anlg_bcast, BPINDEX, first), 1);
        EXPECT_EQ(Db_getval(anlg_bcast, BPINDEX, second), 0);
        EXPECT_EQ(name_of(first), "North");
        EXPECT_EQ(name_of(second), "South");
        EXPECT_EQ(Db_getval(glob_leak_detect, 5), 0) << "the old point is freed";
        const int l1 = ldp_of(first), l2 = ldp_of(second);
        ASSERT_NE(l1, 0);
        ASSERT_NE(l2, 0);
        EXPECT_EQ(Db_getval(hist_ldp_samp_rate, l1), default_rate) << "no logged value: the default rate";
        EXPECT_EQ(Db_getval(hist_ldp_samp_rate, l2), RATE);
        for (int l : {l1, l2}) {
            EXPECT_GE(Db_getval(hist_ldp_create_time, l), before) << "created now";
            EXPECT_LE(Db_getval(hist_ldp_create_time, l), after) << "created now";
        }
    }
}

// The old miscellaneous output groups of a database of 743: each group's first member takes
// the output of the group's number and follows its calculated point; the further members take
// the outputs after the groups, in group order, with the group's delays and control point. A
// member keeps the group's old name with a letter when the group has several members; a single
// member keeps an old name of its own, and a standard old name leaves it without a name.
TEST_F(Conversion, OldOutputGroupsGiveOneOutputPerMember)
{
    auto name_of = [](int point) {
        char text[32] = "";
        Db_gets(text, digi_name, BPINDEX, point);
        return std::string(text);
    };
    char standard[32];
    std::snprintf(standard, sizeof standard, "%s %d", Get_phrase(1852), 2);
    Db_putval(3, miso_ro);
    Db_putval(2, miso_ro_in_group, 1);
    Db_putval(7, miso_indices_ro_in_group, 1, 1);
    Db_putval(8, miso_indices_ro_in_group, 1, 2);
    Db_puts("Fans", miso_ro_name, 1);
    Db_putval(30, miso_ro_pre_delay, 1);
    Db_putval(40, miso_ro_post_delay, 1);
    Db_putval(1, miso_ro_in_group, 2);
    Db_putval(9, miso_indices_ro_in_group, 2, 1);
    Db_puts(standard, miso_ro_name, 2);
    Db_puts("Old9", digi_name, BPINDEX, 9);
    Db_putval(1, miso_ro_in_group, 3);
    Db_putval(10, miso_indices_ro_in_group, 3, 1);
    Db_puts("Pump", miso_ro_name, 3);
    Load_as_version(743);
    EXPECT_EQ(Db_getval(mis_ro_count), 4);
    const int outputs[] = {7, 9, 10, 8};
    const int controls[] = {-1, -2, -3, -1};
    for (int o = 1; o <= 4; ++o) {
        EXPECT_EQ(Db_getval(mis_ro, o), outputs[o - 1]) << o;
        EXPECT_EQ(Db_getval(mis_ro_oi_control_point, o), controls[o - 1]) << o;
    }
    EXPECT_EQ(Db_getval(mis_ro_predelay, 4), 30);
    EXPECT_EQ(Db_getval(mis_ro_postdelay, 4), 40);
    EXPECT_EQ(Db_getval(mis_ro_postdelay, 1), 40);
    EXPECT_EQ(Db_getval(mis_ro_postdelay, 2), 0);
    EXPECT_EQ(name_of(7), "Fansa");
    EXPECT_EQ(name_of(8), "Fansb");
    // Its old name is gone; the output's own standard name stands in for it.
    EXPECT_EQ(name_of(9), standard);
    EXPECT_EQ(name_of(10), "Pump");
}

// Outputs are counted up to 64: the further members of 40 groups of two take outputs 41 to 64
// (groups 1 to 24), and the members of groups 25 to 40 are counted as upgrade errors.
TEST_F(Conversion, OldOutputMembersBeyondTheLastOutputAreCounted)
{
    Db_putval(40, miso_ro);
    for (int g = 1; g <= 40; ++g) {
        Db_putval(2, miso_ro_in_group, g);
        Db_putval(g, miso_indices_ro_in_group, g, 1);
        Db_putval(100 + g, miso_indices_ro_in_group, g, 2);
    }
    miso_ro_upgrade_errors = 0;
    Load_as_version(743);
    EXPECT_EQ(Db_getval(mis_ro_count), 64);
    EXPECT_EQ(Db_getval(mis_ro, 41), 101);
    EXPECT_EQ(Db_getval(mis_ro, 64), 124);
    EXPECT_EQ(Db_getval(mis_ro_oi_control_point, 64), -24);
    EXPECT_EQ(miso_ro_upgrade_errors, 16);
}

// An old variable output following a sensor input takes the pair of limits of the input's
// display unit when the conversion reaches it: pressure (1, 2), temperature (3, 4), or the
// third pair. The old indexes are working values of the old layout, set here as the unpacked
// database holds them; inputs 1 to 40 carry the old value types 1 to 40, so all three kinds of
// unit occur.
TEST_F(Conversion, OldVariableOutputsTakeTheLimitsOfTheirInputsUnit)
{
    constexpr int OUTPUTS = 40;
    // Both display units of pressure (1, 2) and of temperature (3, 4).
    const int settings[][2] = {{1, 3}, {2, 4}};
    for (const auto& units : settings) {
        SCOPED_TRACE(units[0]);
        Db_fill_defaults();
        ASSERT_EQ(Db_putval(units[0], syst_mmiunits_pres), AOK);
        ASSERT_EQ(Db_putval(units[1], syst_mmiunits_temp), AOK);
        Db_putval(OUTPUTS, miso_num_of_vo);
        for (int i = 1; i <= OUTPUTS; ++i) {
            ASSERT_EQ(Db_putval(0, dbsy_anlg_si_bdpt_num, BPINDEX, i), AOK);
            Db_putval(i, anlg_value_type, BPINDEX, i);
            Db_putval(100 + i, miso_vo_index, i);
            Db_putval(i, miso_vo_si_index, i);
            Db_putfval(1.0f, miso_vo_si_p_low_set, i);
            Db_putfval(10.0f, miso_vo_si_p_high_set, i);
            Db_putfval(2.0f, miso_vo_si_t_low_set, i);
            Db_putfval(20.0f, miso_vo_si_t_high_set, i);
            Db_putfval(3.0f, miso_vo_si_f_low_set, i);
            Db_putfval(30.0f, miso_vo_si_f_high_set, i);
        }
        Db_putval(0, miso_vo_si_index, 7);  // without an input: no limits
        static xfer_ctx ctx;
        std::memset(&ctx, 0, sizeof ctx);
        ctx.version = 743;
        ctx.criteria = 4;
        Db_convert_after_load(&ctx);
        EXPECT_EQ(Db_getval(mis_vo_count), OUTPUTS);
        const float lo_default = Db_getfval(mis_vo_si_lo_limit, OUTPUTS + 1);
        bool seen[5] = {};  // the units 1 to 4, and any other
        for (int i = 1; i <= OUTPUTS; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Db_getval(mis_vo, i), 100 + i);
            if (i == 7) {
                EXPECT_EQ(Db_getval(mis_vo_si_control_point, i), 0);
                EXPECT_FLOAT_EQ(Db_getfval(mis_vo_si_lo_limit, i), lo_default);
                continue;
            }
            EXPECT_EQ(Db_getval(mis_vo_si_control_point, i), i);
            uint8_t format = 0;
            const int u = Db_units_get(&format, anlg_current_value, BPINDEX, i);
            const int kind = (u == 1 || u == 2) ? 1 : (u == 3 || u == 4) ? 2 : 3;
            seen[u >= 1 && u <= 4 ? u - 1 : 4] = true;
            EXPECT_FLOAT_EQ(Db_getfval(mis_vo_si_lo_limit, i), float(kind)) << "unit " << u;
            EXPECT_FLOAT_EQ(Db_getfval(mis_vo_si_hi_limit, i), float(10 * kind)) << "unit " << u;
        }
        EXPECT_TRUE(seen[units[0] - 1] && seen[units[1] - 1] && seen[4]);
    }
}

// A database of 742 without old detectors leaves the detectors as they are.
TEST_F(Conversion, NoOldLeakDetectorsNoNewOnes)
{
    engine_test::Wire_points();
    Load_as_version(742);
    EXPECT_EQ(Db_getval(glob_leak_number_of_detectors), 0);
    EXPECT_EQ(Db_getval(glob_leak_detect, 1), 0);
}

TEST_F(Conversion, FileConversionAndGatewayLeaveTheValues)
{
    Db_fill_defaults();
    Db_putval(3, rfcd_cond_style, 2);
    static xfer_ctx ctx;
    std::memset(&ctx, 0, sizeof ctx);
    ctx.version = 2041;
    static xfer_record record;
    ctx.forward = &record;
    Db_convert_after_load(&ctx);
    EXPECT_EQ(Db_getval(rfcd_cond_style, 2), 3);
    unit_type = UNIT_GATEWAY;
    ctx.forward = nullptr;
    Db_convert_after_load(&ctx);
    EXPECT_EQ(Db_getval(rfcd_cond_style, 2), 3);
}

// The history's clear time is the unit's own (a whole load defaults it anyway); a parameter file
// of 2030 or older clears it unless the image has been upgraded three times since.
TEST_F(Conversion, HistoryClearTimeOfOlderFilesBeforeTheThirdUpgrade)
{
    const struct {
        int32_t version;
        int upgrades;
        int32_t want;
    } cases[] = {{2030, 2, 0}, {2030, 3, 123456}, {2031, 0, 123456}};
    for (const auto& c : cases) {
        Db_fill_defaults();
        Db_putval(c.upgrades, dbsy_upgrade_counter);
        const std::vector<uint16_t> list{1, dbsy_upgrade_counter};
        std::vector<uint8_t> file = Encode(XFER_KIND_LIST, list.data());
        ASSERT_GT(file.size(), 8u);
        put_u32be(&file[4], uint32_t(c.version));
        Db_putval(123456, hist_clear_time);
        ASSERT_EQ(Decode(file, 4), XFER_FINISHED);
        EXPECT_EQ(Db_getval(hist_clear_time), c.want) << c.version << " " << c.upgrades;
    }
}

// A parameter file of the running version that moves a sensor (analog point 1) from board 2
// channel 2 (number 402: 2 x 100 + 2 + 200) to board 3 channel 3 (503): once loaded, the
// index table finds the point at its new address and nothing at the old one.
TEST_F(Conversion, ALoadOfTheRunningVersionRebuildsThePointTables)
{
    engine_test::Wire_points();
    auto at = [](int board, int channel) {
        bp_addr a;
        Bp_from_parts(&a, 2, uint8_t(board), 0, uint8_t(channel));
        return int(a.bpidx);
    };
    ASSERT_EQ(Db_putval(0, dbsy_anlg_si_bdpt_num, BPINDEX, 1), AOK);
    ASSERT_EQ(Db_putval(503, dbsy_anlg_si_bdpt_num, BPINDEX, 1), AOK);
    ASSERT_EQ(at(3, 3), 1);
    const std::vector<uint16_t> list{1, dbsy_anlg_si_bdpt_num};
    const std::vector<uint8_t> file = Encode(XFER_KIND_LIST, list.data());
    ASSERT_GT(file.size(), 8u);

    ASSERT_EQ(Db_putval(402, dbsy_anlg_si_bdpt_num, BPINDEX, 1), AOK);
    ASSERT_EQ(at(2, 2), 1);
    ASSERT_EQ(at(3, 3), 0);
    ASSERT_EQ(Decode(file, 4), XFER_FINISHED);
    EXPECT_EQ(Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, 1), 503);
    EXPECT_EQ(at(3, 3), 1);
    EXPECT_EQ(at(2, 2), 0);
}

}  // namespace

}  // namespace conversion_test_file
