// The conversion after a load: old point numbers re-encoded (each form and its checks), the
// rename list by source version, and whole databases of older versions loaded and converted,
// each case worked by hand from the version rows it passes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "Database/board_points.h"
#include "Database/conversion.h"
#include "hooks/hook_support.h"
#include "Database/tests/engine_fixture.h"
#include "Database/tests/transfer_codec.h"
#include "kernel/bytes.h"

namespace {

using xfer_test::Decode;
using xfer_test::Encode;

class Conversion : public engine_test::Engine {};

TEST_F(Conversion, OldPointNumbersTakeTheCurrentEncoding)
{
    struct Case {
        int type;
        uint16_t in, out;
    } const cases[] = {
        {0, 0, 0},            {2, 65500, 65500},    {1, 10000, 65500},
        // Board 3, channel 5: channel x 100 + board + 200, which decodes back to board 3.
        {0, 305, 703},        {3, 302, 403},        {3, 305, 0},  // a variable output has 2 channels
        {2, 309, 0},          {2, 5, 0},            {2, 300, 0},  // channel 9, board 0, channel 0
        // Module form: node 1, module 1, point 17 (the sensor inputs are points 17-24).
        {2, 27011, 17101},    {0, 11011, 1101},     {0, 27011, 0},  // point of another type
        {2, 39011, 0},        {2, 27001, 0},        {2, 27000, 0},  // point 29, module 0, node 0
        // Controller form: node 5, point 17.
        {2, 40517, 17005 + 32000}, {2, 40529, 0},    {2, 40017, 0},
        {1, 50001, 65001},    {1, 50096, 65096},    {1, 50097, 0},  {1, 50000, 0},
        {2, 60000, 0},
        // Devices: object-control types keep the node, the others lose the number.
        {4, 1234, 12},        {4, 12345, 0},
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

TEST_F(Conversion, OlderDatabasesAreConvertedByTheirVersion)
{
    // Analog point 1 allocated (no address yet), point 2 free.
    auto analog = [](int type1, int type2) {
        Db_putval(0, dbsy_anlg_si_bdpt_num, 1);
        Db_putval(type1, anlg_value_type, BPINDEX, 1);
        Db_putval(type2, anlg_value_type, BPINDEX, 2);
    };
    auto type_of = [](int p) { return Db_getval(anlg_value_type, BPINDEX, p); };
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
         },
         [] {
             const pdef_rec& r = pdef[Db_pidx(rfsg_name)];
             EXPECT_STREQ(reinterpret_cast<const char*>(r.value + r.esize), "");
             EXPECT_STREQ(reinterpret_cast<const char*>(r.value + 2 * r.esize), "Dairy");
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
        {"formulas of 800 closed", 800,
         [] {
             const uint8_t step[8] = {72, 0, 5, 0, 0, 0, 0, 0};
             ASSERT_TRUE(Store_raw_direct(cal_formula_line, step, 8, 3, 1));
         },
         [] {
             uint8_t step[8];
             Db_geta(step, cal_formula_line, 3, 1);
             EXPECT_EQ(std::vector<uint8_t>(step, step + 8), std::vector<uint8_t>(8, 0)) << "no unit";
         }},
        {"formulas of 1001 left", 1001,
         [] {
             const uint8_t step[8] = {72, 0, 5, 0, 0, 0, 0, 0};
             ASSERT_TRUE(Store_raw_direct(cal_formula_line, step, 8, 3, 1));
         },
         [] {
             uint8_t step[8];
             Db_geta(step, cal_formula_line, 3, 1);
             EXPECT_EQ(step[0], 72);
         }},
        {"condenser averages of 1039 cleared", 1039, [] { Db_putval(3, rfcd_avg_cond_num, 2); },
         [] { EXPECT_EQ(Db_getval(rfcd_avg_cond_num, 2), 0); }},
        {"condenser averages of 1040 kept", 1040, [] { Db_putval(3, rfcd_avg_cond_num, 2); },
         [] { EXPECT_EQ(Db_getval(rfcd_avg_cond_num, 2), 3); }},
        {"conversion units 15 of 1999 become 20", 1999,
         [] {
             Db_putval(15, mis_conv_dbunits, 4);
             Db_putval(16, mis_conv_dbunits, 5);
         },
         [] {
             EXPECT_EQ(Db_getval(mis_conv_dbunits, 4), 20);
             EXPECT_EQ(Db_getval(mis_conv_dbunits, 5), 16);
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Db_fill_defaults();
        c.set();
        Load_as_version(c.version);
        c.check();
    }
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

}  // namespace
