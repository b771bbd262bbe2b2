// The point, device and miscellaneous I/O hooks: every value-type row gives a freshly assigned
// point its type, the device references take every value, and the counts, detectors, rail
// heaters, conversions, digital point changes, broadcast settings and device files keep their
// points and settings in step.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "Database/board_points.h"
#include "hooks/bp_num_hook.h"
#include "hooks/hook_contract.h"
#include "hooks/hook_support.h"
#include "hooks/io_hooks.h"
#include "hooks/point_ref_hooks.h"
#include "Database/point_tables.h"
#include "Database/tests/engine_fixture.h"
#include "kernel/text_utils.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace io_hooks_test_file {

namespace {

using engine_test::Store;

class Io_hooks : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        engine_test::Wire_points();
        Store<int32_t>(syst_current_tot_sec, 0, NOW);
        Store<uint16_t>(syst_current_time, 0, CLOCK);
    }
    static int Alloc(uint16_t pnum, int i1 = 1, int i2 = 1, int i3 = 1)
    {
        switch (pdef[Db_pidx(pnum)].dim_count) {
        case 0: return Db_putval(HOOK_ALLOC, pnum);
        case 1: return Db_putval(HOOK_ALLOC, pnum, i1);
        case 2: return Db_putval(HOOK_ALLOC, pnum, i1, i2);
        default: return Db_putval(HOOK_ALLOC, pnum, i1, i2, i3);
        }
    }
    static int Ref(uint16_t pnum, int i1 = 1, int i2 = 1, int i3 = 1)
    {
        switch (pdef[Db_pidx(pnum)].dim_count) {
        case 0: return Db_getval(pnum);
        case 1: return Db_getval(pnum, i1);
        case 2: return Db_getval(pnum, i1, i2);
        default: return Db_getval(pnum, i1, i2, i3);
        }
    }
    // The value type of the point a reference element holds.
    static int Value_type(uint16_t pnum, int i1 = 1, int i2 = 1, int i3 = 1)
    {
        const int bp = Ref(pnum, i1, i2, i3);
        const bool digital = pdef[Db_pidx(pnum)].point_class == PCLASS_DIGITAL;
        return Db_getval(digital ? digi_value_type : anlg_value_type, BPINDEX, bp);
    }
    static std::string Text(uint16_t pnum, int i1, int i2 = 0)
    {
        char out[48] = {};
        if (i2 != 0) Db_gets(out, pnum, i1, i2);
        else Db_gets(out, pnum, i1);
        return out;
    }
    static constexpr int32_t NOW = 1700000000;
    static constexpr uint16_t CLOCK = 0x0B05;
    static constexpr uint16_t OWN_INPUT = 301;  // channel 1 of board 1
};

// Every point reference with a value type, the table's 173 and the rows of the I/O settings:
// a point given to its first element takes the type; nothing else does.
TEST_F(Io_hooks, EveryValueTypeRowTypesTheAssignedPoint)
{
    struct row {
        uint16_t pnum;
        int code;
    };
    std::vector<row> rows;
    for (int p = PNUM_FIRST; p <= PNUM_LAST; ++p)
        if (const int code = Point_value_type_of(uint16_t(p))) rows.push_back({uint16_t(p), code});
    EXPECT_EQ(rows.size(), 173u);
    const row io_rows[] = {{mis_oi, 11},          {mis_ro, 14},          {mis_si, 1},
                           {mis_vo, 61},          {movr_oi_index, 13},   {acfg_annun_relay, 13},
                           {rail_heat_relay, 13}, {rail_dewpoint, 9},    {rail_humidity, 11},
                           {rail_temperature, 1}, {octl_generic_si_bdpt, 1}, {octl_generic_oi_bdpt, 11}};
    rows.insert(rows.end(), std::begin(io_rows), std::end(io_rows));
    for (const row& r : rows) {
        SCOPED_TRACE(r.pnum);
        if (r.pnum == glob_leak_detect) continue;  // typed by the detector type, below
        ASSERT_EQ(Alloc(r.pnum), AOK);
        ASSERT_NE(Ref(r.pnum), 0);
        EXPECT_EQ(Value_type(r.pnum), r.code);
    }
    // An unchanged or cleared reference leaves the point's type alone.
    const int bp = Ref(mis_ro);
    ASSERT_EQ(Db_putval(3, digi_value_type, BPINDEX, bp), AOK);
    ASSERT_EQ(Db_putval(bp, mis_ro, 1), AOK);
    EXPECT_EQ(Db_getval(digi_value_type, BPINDEX, bp), 3);
}

TEST_F(Io_hooks, DeviceReferencesTakeEveryValue)
{
    for (uint16_t p : {rfcp_bitz, rfcp_vfx_comp, rf52_addr, rfqm_addr, rfdm_addr, rfcd_vfx_cond, rfdc_addr,
                       hvfn_inv_vfx, lite_panel_addr, lite_ch_addr}) {
        SCOPED_TRACE(p);
        for (int v : {0, 7, 120}) {
            const int dims = pdef[Db_pidx(p)].dim_count;
            const int st = dims == 1 ? Db_putval(v, p, 1) : dims == 2 ? Db_putval(v, p, 1, 1) : Db_putval(v, p, 1, 1, 1);
            EXPECT_EQ(st, AOK);
            EXPECT_EQ(Ref(p), v);
        }
    }
}

TEST_F(Io_hooks, MiscellaneousCountsAllocateAndReset)
{
    ASSERT_EQ(Db_putval(120, mis_ro_predelay, 2), AOK);
    ASSERT_EQ(Db_putval(2, mis_ro_count), AOK);
    const int relay2 = Db_getval(mis_ro, 2);
    ASSERT_NE(relay2, 0);
    EXPECT_EQ(Db_getval(digi_value_type, BPINDEX, relay2), 14);
    EXPECT_EQ(Db_getval(mis_ro_predelay, 2), 0);
    ASSERT_EQ(Db_putval(1, mis_ro_count), AOK);
    EXPECT_EQ(Db_getval(mis_ro, 2), 0);
    EXPECT_EQ(Db_getval(dbsy_digi_ro_bdpt_num, BPINDEX, relay2), 65500);
    EXPECT_EQ(Db_putval(65, mis_ro_count), VAL);  // 64 relays

    ASSERT_EQ(Db_putfval(5.0f, mis_vo_si_lo_limit, 1), AOK);
    ASSERT_EQ(Db_putval(1, mis_vo_count), AOK);
    EXPECT_EQ(Db_getval(anlg_value_type, BPINDEX, Db_getval(mis_vo, 1)), 61);
    EXPECT_EQ(Db_getval(mis_vo_si_lo_limit, 1), pdef[Db_pidx(mis_vo_si_lo_limit)].dflt);

    // The earliest due time of the relays in use.
    ASSERT_EQ(Db_putval(3, mis_ro_count), AOK);
    for (const auto& [relay, due, next] : {std::tuple{2, 500, 500}, {3, 300, 300}, {1, 0, 300}, {3, 0, 500}})
    {
        ASSERT_EQ(Db_putval(due, mis_ro_end_of_delay, relay), AOK);
        EXPECT_EQ(Db_getval(mis_ro_next_end_of_delay), next) << relay;
    }
    // A relay setting marks its relay for recalculation.
    uint8_t pending[28] = {};
    Db_puta(pending, dbsy_calc_pt_pending, ALL);
    ASSERT_EQ(Db_putval(30, mis_ro_min_ontime, 2), AOK);
    Db_geta(pending, dbsy_calc_pt_pending, ALL);
    EXPECT_TRUE(Bit_test_msb(pending, 97));
}

TEST_F(Io_hooks, ConversionUnits)
{
    ASSERT_EQ(Db_putval(1, mis_conv_count), AOK);
    ASSERT_EQ(Db_putval(1, mis_conv_dbunits, 1), AOK);
    ASSERT_EQ(Db_putfval(100.0f, mis_conv_min_value, 1), AOK);
    EXPECT_EQ(Db_putval(2, mis_conv_dbunits, 1), VAL);
    EXPECT_EQ(Db_putval(4, mis_conv_dbunits, 1), VAL);
    ASSERT_EQ(Db_putval(3, mis_conv_dbunits, 1), AOK);  // database units shown: untouched
    EXPECT_FLOAT_EQ(Db_getfval(mis_conv_min_value, 1), 100.0f);
    ASSERT_EQ(Db_putval(1, mis_conv_dbunits, 1), AOK);
    ASSERT_EQ(Db_putval(4, syst_mmiunits_temp), AOK);  // shown in degrees C
    ASSERT_EQ(Db_putval(3, mis_conv_dbunits, 1), AOK);  // 100 psi shown as 100, read as 100 C
    EXPECT_NEAR(Db_getfval(mis_conv_min_value, 1), 212.0f, 0.1f);
}

TEST_F(Io_hooks, RailHeatersAndLeakDetectors)
{
    ASSERT_EQ(Db_putval(3, rail_relay_count), AOK);
    EXPECT_EQ(Db_getval(rail_dewpoint_method), 1);
    EXPECT_NE(Db_getval(rail_humidity), 0);
    EXPECT_NE(Db_getval(rail_temperature), 0);
    EXPECT_EQ(Db_getval(rail_dewpoint), 0);
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_FLOAT_EQ(Db_getfval(rail_dew_spoint, r), 45.0f);
        EXPECT_EQ(Db_getval(rail_duty_cycle, r), 0);
        EXPECT_FLOAT_EQ(Db_getfval(rail_dew_spoint2, r), 25.0f);
        EXPECT_EQ(Db_getval(rail_duty_cycle2, r), 100);
        EXPECT_EQ(Db_getval(digi_value_type, BPINDEX, Db_getval(rail_heat_relay, r)), 13);
    }
    ASSERT_EQ(Db_putval(2, rail_dewpoint_method), AOK);
    EXPECT_NE(Db_getval(rail_dewpoint), 0);
    EXPECT_EQ(Db_getval(rail_humidity), 0);
    ASSERT_EQ(Db_putval(0, rail_relay_count), AOK);
    EXPECT_EQ(Db_getval(rail_dewpoint), 0);
    EXPECT_EQ(Db_getval(rail_heat_relay, 3), 0);

    ASSERT_EQ(Db_putval(2, glob_leak_number_of_detectors), AOK);
    EXPECT_EQ(Text(glob_leak_name, 2), "Leak 2");
    EXPECT_EQ(Text(glob_zone_name, 2, 16), "Zone 16");
    const int detect = Db_getval(glob_leak_detect, 2);
    ASSERT_NE(detect, 0);
    EXPECT_EQ(Db_getval(anlg_value_type, BPINDEX, detect), 25);
    ASSERT_EQ(Db_putval(2, glob_leak_type, 2), AOK);
    EXPECT_EQ(Db_getval(glob_leak_scale, 2), 3000);
    EXPECT_EQ(Db_getval(anlg_value_type, BPINDEX, Db_getval(glob_leak_detect, 2)), 26);
    ASSERT_EQ(Db_putval(1, glob_leak_type, 2), AOK);
    EXPECT_EQ(Db_getval(glob_leak_detect, 2), 0);
    EXPECT_NE(Db_getval(glob_leak_yoko_zone, 2), 0);
    EXPECT_NE(Db_getval(glob_leak_yoko_ppm, 2), 0);
    EXPECT_EQ(Db_putval(4, glob_leak_type, 2), VAL);
    ASSERT_EQ(Db_putval(1, glob_leak_alarm_relay_enable, 1), AOK);
    EXPECT_NE(Db_getval(glob_leak_alarm_relay, 1), 0);
    ASSERT_EQ(Db_putval(2, glob_leak_num_of_shunt_relay, 1), AOK);
    EXPECT_NE(Db_getval(glob_leak_shunt_relay, 1, 2), 0);
    ASSERT_EQ(Db_putval(1, glob_leak_number_of_detectors), AOK);  // detector 2 was type 1
    EXPECT_EQ(Db_getval(glob_leak_type, 2), 0);
    EXPECT_EQ(Db_getval(glob_leak_yoko_zone, 2), 0);
}

TEST_F(Io_hooks, DigitalPointChangeKeepsStatisticsAndMarksDependants)
{
    ASSERT_EQ(Db_putval(0, dbsy_digi_oi_bdpt_num, BPINDEX, 7), AOK);
    uint8_t mask[28] = {};
    Bit_set_msb(mask, 4);
    ASSERT_EQ(Db_puta(mask, cal_recalc_per_bpidx, 2, 7, ALL), AOK);
    for (const int mode : {UNIT_CONTROLLER, UNIT_GATEWAY}) {
        SCOPED_TRACE(mode);
        unit_type = mode;
        uint8_t pending[28] = {};
        Db_puta(pending, dbsy_calc_pt_pending, ALL);
        const int cycles = Db_getval(digi_stat_cyc_today, BPINDEX, 7);
        ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, 7), AOK);
        EXPECT_EQ(Db_getval(digi_stat_last_on_time, BPINDEX, 7), CLOCK);
        EXPECT_EQ(Db_getval(digi_last_change, BPINDEX, 7), NOW);
        ASSERT_EQ(Db_putval(0, digi_current_value, BPINDEX, 7), AOK);
        EXPECT_EQ(Db_getval(digi_stat_last_off_time, BPINDEX, 7), CLOCK);
        EXPECT_EQ(Db_getval(digi_stat_cyc_today, BPINDEX, 7), cycles + 1);
        Db_geta(pending, dbsy_calc_pt_pending, ALL);
        EXPECT_EQ(Bit_test_msb(pending, 4) != 0, mode == UNIT_CONTROLLER);
    }
}

// A change ORs the point's mask into the pending set whatever the set already holds, also while
// reads are traced (then every read is made through the engine).
TEST_F(Io_hooks, DigitalPointChangeAddsItsMaskToWhatIsPending)
{
    unit_type = UNIT_CONTROLLER;
    ASSERT_EQ(Db_putval(0, dbsy_digi_oi_bdpt_num, BPINDEX, 7), AOK);
    uint8_t mask[28] = {};
    Bit_set_msb(mask, 4);
    Bit_set_msb(mask, 200);
    ASSERT_EQ(Db_puta(mask, cal_recalc_per_bpidx, 2, 7, ALL), AOK);
    const struct {
        std::vector<int> pending_before;
        bool traced;
    } cases[] = {
        {{}, false}, {{9}, false}, {{4, 200}, false}, {{4, 9, 200}, false}, {{4}, false},
        {{}, true},  {{9}, true},  {{4, 200}, true},
    };
    for (const auto& c : cases) {
        uint8_t pending[28] = {};
        for (const int b : c.pending_before) Bit_set_msb(pending, unsigned(b));
        ASSERT_EQ(Db_puta(pending, dbsy_calc_pt_pending, ALL), AOK);
        ASSERT_EQ(Db_putval(0, digi_current_value, BPINDEX, 7), AOK);
        MonReads = c.traced ? 1 : 0;
        iPcMon = c.traced ? 1 : 0;
        ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, 7), AOK);
        MonReads = 0;
        iPcMon = 0;
        std::vector<int> expected = c.pending_before;
        expected.insert(expected.end(), {4, 200});
        Db_geta(pending, dbsy_calc_pt_pending, ALL);
        for (int b = 0; b < 208; ++b) {
            const bool want = std::find(expected.begin(), expected.end(), b) != expected.end();
            EXPECT_EQ(Bit_test_msb(pending, unsigned(b)) != 0, want) << "bit " << b << (c.traced ? " traced" : "");
        }
    }
}

// An override input of a circuit of case controllers dropping starts the hold-off at the element
// of the input's board point (7), where the device alarms read it, not at the element of the
// circuit's first controller (node 23); and each count alarm of the point counts the switch-off
// in its own slot.
TEST_F(Io_hooks, AnInputDroppingStartsItsHoldOffAndCountsItsCycles)
{
    unit_type = UNIT_CONTROLLER;
    ASSERT_EQ(Db_putval(0, dbsy_digi_oi_bdpt_num, BPINDEX, 7), AOK);
    ASSERT_TRUE(Store_direct(rfct_type, 2, 2, 3));
    ASSERT_TRUE(Store_direct(rfct_alarm_override_enabled, 1, 2, 3));
    ASSERT_TRUE(Store_direct(rfct_alarm_override_oi_bpidx, 7, 2, 3));
    ASSERT_TRUE(Store_direct(rf52_addr, 23, 2, 3, 1));
    ASSERT_EQ(Db_putval(5, alma_delay_after_override, BPINDEX, 7), AOK);
    ASSERT_EQ(Db_putval(9, alma_delay_after_override, BPINDEX, 23), AOK);
    // Slot 2 of the point: an input count alarm in entry 12, counted over an hour.
    ASSERT_EQ(Db_putval(2, digi_alarm_count, BPINDEX, 7), AOK);
    ASSERT_TRUE(Store_direct(almm_digi_alarm_index, 0xFFFF, 7, 1));
    ASSERT_TRUE(Store_direct(almm_digi_alarm_index, 12, 7, 2));
    ASSERT_TRUE(Store_direct(acfg_node_type, 0, 13));
    ASSERT_TRUE(Store_direct(acfg_level, 11, 13));
    ASSERT_TRUE(Store_direct(acfg_lookup, 84, 13));
    ASSERT_TRUE(Store_direct(acfg_time_unit, 2, 13));
    ASSERT_TRUE(Store_direct(acfg_time_count, 1, 13));
    for (int n = 1; n <= 2; ++n) {
        ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, 7), AOK);
        ASSERT_EQ(Db_putval(0, digi_current_value, BPINDEX, 7), AOK);
        EXPECT_EQ(Db_getval(almm_digi_cyc_count, 7, 2), n);
    }
    EXPECT_EQ(Db_getval(almm_digi_cyc_count, 7, 1), 0);
    EXPECT_EQ(Db_getval(alma_override_timer, BPINDEX, 7), 300);
    EXPECT_EQ(Db_getval(alma_override_timer, BPINDEX, 23), 1000000);
}

// Only the input of an override circuit starts a hold-off, and only its own: a circuit of case
// controllers whose override is off, or whose input is another point, leaves a dropping point
// alone.
TEST_F(Io_hooks, OnlyAnOverrideInputStartsAHoldOff)
{
    unit_type = UNIT_CONTROLLER;
    const struct {
        int sg, ct, type, enabled, input;
    } circuits[] = {
        {1, 1, 2, 0, 11},  // override off
        {1, 5, 2, 1, 9},   // the override input of circuit 1/5
        {2, 3, 1, 1, 11},  // not a circuit of case controllers
        {2, 4, 2, 1, 7},   // the override input of circuit 2/4
    };
    for (const auto& c : circuits) {
        ASSERT_TRUE(Store_direct(rfct_type, c.type, c.sg, c.ct));
        ASSERT_TRUE(Store_direct(rfct_alarm_override_enabled, c.enabled, c.sg, c.ct));
        ASSERT_TRUE(Store_direct(rfct_alarm_override_oi_bpidx, c.input, c.sg, c.ct));
    }
    for (const int p : {7, 9, 11}) {
        ASSERT_EQ(Db_putval(0, dbsy_digi_oi_bdpt_num, BPINDEX, p), AOK);
        ASSERT_EQ(Db_putval(p, alma_delay_after_override, BPINDEX, p), AOK);
    }
    const int untouched = Db_getval(alma_override_timer, BPINDEX, 11);
    for (const int p : {11, 7, 9}) {
        ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, p), AOK);
        ASSERT_EQ(Db_putval(0, digi_current_value, BPINDEX, p), AOK);
    }
    EXPECT_EQ(Db_getval(alma_override_timer, BPINDEX, 11), untouched);
    EXPECT_EQ(Db_getval(alma_override_timer, BPINDEX, 7), 7 * 60);
    EXPECT_EQ(Db_getval(alma_override_timer, BPINDEX, 9), 9 * 60);
}

TEST_F(Io_hooks, BroadcastSettingOfAPoint)
{
    // A received input on the controller's own board: its override and received status are
    // set and its stored number is cleared.
    ASSERT_EQ(Db_putval(0, dbsy_digi_oi_bdpt_num, BPINDEX, 9), AOK);
    ASSERT_EQ(Db_putval(OWN_INPUT, dbsy_digi_oi_bdpt_num, BPINDEX, 9), AOK);
    const uint8_t own_board[8] = {0, 0, 9, 0, 0, 0, 3, 0};
    ASSERT_TRUE(Store_raw_direct(dbsy_point_info, own_board, 8, 2, 9));
    ASSERT_EQ(Db_putval(2, digi_bcast, BPINDEX, 9), AOK);
    EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, 9), 4);
    EXPECT_EQ(Db_getval(dbsy_point_status_rcv, 2, 9), 2);
    EXPECT_EQ(Db_getval(dbsy_digi_oi_bdpt_num, BPINDEX, 9), 0);

    // Leaving reception with 120 boards in use and no points on the node is refused.
    const uint8_t on_node[8] = {0, 0, 9, 0, 12, 0, 3, 0};
    ASSERT_TRUE(Store_raw_direct(dbsy_point_info, on_node, 8, 2, 9));
    ASSERT_TRUE(Store_direct(dbsy_board_count_total, 120));
    EXPECT_EQ(Db_putval(0, digi_bcast, BPINDEX, 9), VAL);
    EXPECT_EQ(Db_getval(digi_bcast, BPINDEX, 9), 2);
    ASSERT_TRUE(Store_direct(dbsy_board_count_total, 3));
    EXPECT_EQ(Db_putval(0, digi_bcast, BPINDEX, 9), AOK);
    EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, 9), 0);
}

TEST_F(Io_hooks, DeviceFilesAndHistoryValues)
{
    EXPECT_EQ(Db_putval(11, octl_generic_file_idx, BPINDEX, 4), VAL);
    ASSERT_EQ(Db_puts("missing.gdf", octl_generic_filename, 3), AOK);
    EXPECT_NE(Db_putval(3, octl_generic_file_idx, BPINDEX, 4), AOK);  // fails with the load's status
    EXPECT_EQ(Db_getval(octl_generic_file_idx, BPINDEX, 4), 0);
    EXPECT_EQ(Text(octl_generic_device_id, 3), "none");
    EXPECT_EQ(Text(octl_generic_filename, 3), "nofile");
    EXPECT_EQ(Text(octl_generic_userfile, 3), "none");

    ASSERT_EQ(Db_puts("Deli case", octl_description, 6, 1), AOK);
    char name[20] = {};
    Db_gets(name, octl_name, BPINDEX, 6);
    EXPECT_STREQ(name, "Deli case");

    ASSERT_EQ(Db_putfval(3.5f, octl_hist_gas_temp, BPINDEX, 8), AOK);
    EXPECT_EQ(Db_getval(octl_hist_data_received, BPINDEX, 8), 1);
    stepParmChngd = 0;
    ASSERT_EQ(Db_putval(200, anlg_step_rate, BPINDEX, 3), AOK);
    EXPECT_EQ(stepParmChngd, 1);
}

}  // namespace

namespace {

// A generic device's input placed on a point: the device at node 4 answers at address 8, so its
// sensor input 2 is device point 17 + 2 - 1 = 18 of that node, number 18 x 1000 + 8 + 32000 =
// 50008, and its on/off input 3 device point 1 + 3 - 1 = 3, number 3 x 1000 + 8 + 32000 = 35008.
// The input takes a free point of its own (sensor slot 1 is another sensor's) and that point is
// numbered so; a point that held the number before (sensor slot 9) loses it. Placing 0 frees the
// point; a node without an address places nothing.
TEST_F(Io_hooks, AGenericInputIsNumberedAsItsDevicesPoint)
{
    ASSERT_EQ(Db_putval(0, dbsy_octl_gn_bdpt_num, BPINDEX, 4), AOK);  // in use
    ASSERT_EQ(Db_putval(8, dbsy_octl_gn_bdpt_num, BPINDEX, 4), AOK);
    ASSERT_EQ(Db_putval(0, dbsy_anlg_si_bdpt_num, BPINDEX, 9), AOK);
    ASSERT_EQ(Db_putval(50008, dbsy_anlg_si_bdpt_num, BPINDEX, 9), AOK);
    ASSERT_EQ(Db_putval(1, octl_generic_si_bdpt_alloc, 4, 2), AOK);
    const int si = Db_getval(octl_generic_si_bdpt, 4, 2);
    ASSERT_GT(si, 0);
    EXPECT_NE(si, 9);
    EXPECT_EQ(Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, si), 50008);
    EXPECT_EQ(Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, 9), 0) << "the number moved to the device's input";
    EXPECT_EQ(Db_getval(octl_generic_si_bdpt, 4, 1), 0) << "input 1 is not placed";

    ASSERT_EQ(Db_putval(1, octl_generic_oi_bdpt_alloc, 4, 3), AOK);
    const int oi = Db_getval(octl_generic_oi_bdpt, 4, 3);
    ASSERT_GT(oi, 0);
    EXPECT_EQ(Db_getval(dbsy_digi_oi_bdpt_num, BPINDEX, oi), 35008);

    ASSERT_EQ(Db_putval(0, octl_generic_si_bdpt_alloc, 4, 2), AOK);
    EXPECT_EQ(Db_getval(octl_generic_si_bdpt, 4, 2), 0);
    EXPECT_EQ(Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, si), 65500) << "the point is free again";

    EXPECT_EQ(Db_putval(1, octl_generic_si_bdpt_alloc, 6, 1), VAL) << "node 6 has no address";
    EXPECT_EQ(Db_getval(octl_generic_si_bdpt, 6, 1), 0);
}

}  // namespace

}  // namespace io_hooks_test_file
