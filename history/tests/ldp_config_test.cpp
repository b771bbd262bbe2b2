// The logged data point table and the on-demand point list: a new point's data type and display
// format by node type, the points that cannot be logged, deleting a point (and the full reset
// when the last one goes), the on-demand list kept sorted with its errors and its limit, and the
// archive size.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Database/repair.h"
#include "Database/board_points.h"
#include "history/hist_store.h"
#include "history/ldp_config.h"
#include "history/tests/history_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace ldp_config_test_file {

namespace {

using history_test::History;

constexpr uint32_t STAMP = 1765000000;

// Device points with value records, by value index (i2): the display format and data type the
// table gives, or a point that cannot be logged.
TEST_F(History, NewDevicePointsTakeTheFormatOfTheirValueIndex)
{
    const struct {
        uint8_t node_type;
        uint16_t pnum;
        uint8_t i2;
        bool created;
        int format, type;
    } cases[] = {
        {5, octl_rtc_current_value, 3, true, 2, 0},    // rooftop 1..8: f 2, t 0
        {5, octl_rtc_current_value, 12, true, 18, 2},  // 12..16: f 18, t 2
        {5, octl_rtc_current_value, 21, true, 10, 1},  // 21, 22: f 10, t 1
        {5, octl_rtc_current_value, 30, false, 0, 0},  // above 29
        {11, octl_dm_current_value, 4, true, 1, 0},    // demand 4, 5: f 1, t 0
        {11, octl_dm_current_value, 8, true, 18, 2},   // 8..16: f 18, t 2
        {11, octl_dm_current_value, 7, true, 10, 1},   // 7: f 10, t 1
        {11, octl_dm_current_value, 29, false, 0, 0},  // above 28
        {13, octl_dc_status, 9, true, 1, 0},           // JQV 9, 21, 22: f 1, t 0
        {13, octl_dc_status, 3, true, 2, 0},           // 3..8: f 2, t 0
        {13, octl_dc_system_temps, 12, true, 18, 2},   // 10..20: f 18, t 2
        {13, octl_dc_status, 33, false, 0, 0},         // above 32
    };
    int used = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.node_type) + " value " + std::to_string(c.i2));
        EXPECT_EQ(Hist_create_ldp(c.pnum, c.node_type, 1, 4, c.i2, 7, STAMP, 0), c.created ? 1 : 0);
        EXPECT_EQ(Db_getval(hist_num_of_ldps), used + (c.created ? 1 : 0));
        if (!c.created) continue;
        ++used;
        EXPECT_EQ(Db_getval(hist_ldp_create_time, used), int32_t(STAMP));
        EXPECT_EQ(Db_getval(hist_ldp_node_type, used), c.node_type);
        EXPECT_EQ(Db_getval(hist_ldp_param_type, used), c.format);
        EXPECT_EQ(Db_getval(hist_ldp_data_type, used), c.type);
        EXPECT_EQ(Db_getval(hist_ldp_param_num, used), c.pnum);
        EXPECT_EQ(Db_getval(hist_ldp_param_args, used, 1), 4);
        EXPECT_EQ(Db_getval(hist_ldp_param_args, used, 2), c.i2);
        EXPECT_EQ(Db_getval(hist_ldp_param_args, used, 3), 0) << "the third index is not kept";
    }
}

// Deleting a point frees its slot and the displays that showed it; deleting the last one resets
// the history in full.
TEST_F(History, DeletingPointsFreesTheirSlotsAndTheLastResets)
{
    ASSERT_EQ(Hist_create_ldp(octl_dm_current_value, 11, 1, 4, 8, 0, STAMP, 0), 1);
    ASSERT_EQ(Hist_create_ldp(octl_dm_current_value, 11, 1, 4, 9, 0, STAMP, 0), 1);
    ASSERT_EQ(Db_putval(2, hist_disp_dp, 3, 2), AOK);
    ASSERT_EQ(Db_putval(1, hist_disp_dp, 1, 1), AOK);
    ASSERT_EQ(Db_putval(5, hist_state), AOK);
    Hist_delete_ldp(2);
    EXPECT_EQ(Db_getval(hist_num_of_ldps), 1);
    EXPECT_EQ(Db_getval(hist_ldp_create_time, 2), 0);
    EXPECT_EQ(Db_getval(hist_ldp_node_type, 2), 255);
    EXPECT_EQ(Db_getval(hist_ldp_data_type, 2), 255);
    EXPECT_EQ(Db_getval(hist_ldp_param_num, 2), 0);
    EXPECT_EQ(Db_getval(hist_disp_dp, 3, 2), 0);
    EXPECT_EQ(Db_getval(hist_disp_dp, 1, 1), 1) << "another point's display stays";
    EXPECT_EQ(Db_getval(hist_samp_rate_1st_ldp, 1), 0xFFFF);
    EXPECT_EQ(Db_getval(hist_ldp_create_time, 1), int32_t(STAMP));
    Hist_delete_ldp(0);
    Hist_delete_ldp(601);
    EXPECT_EQ(Db_getval(hist_num_of_ldps), 1) << "numbers outside 1..600 do nothing";
    Hist_delete_ldp(1);
    EXPECT_EQ(Db_getval(hist_num_of_ldps), 0);
    EXPECT_EQ(Db_getval(hist_ldp_create_time, 1), 0);
    EXPECT_LE(Db_getval(hist_state), 1) << "the full reset ran";
}

// The on-demand list stays sorted by PNUM, then index; unregistering removes the range; bad
// requests are refused with their status.
TEST_F(History, OnDemandPointsStaySortedWithinTheirLimit)
{
    ASSERT_EQ(Db_putval(0, odp_num_of_allocated_odps), AOK);
    EXPECT_EQ(Register_odp(0xFFFF, rfct_mlc_circuit, 2), 0);
    EXPECT_EQ(Register_odp(0xFFFF, rfsg_target_psi, 3), 0);
    EXPECT_EQ(Register_odp(0xFFFF, rfsg_target_psi, 1), 0);
    EXPECT_EQ(Register_odp(0xFFFF, rfsg_algo_reference, 1), 0);
    const struct {
        uint16_t pnum;
        int index;
    } sorted[] = {{rfsg_target_psi, 1}, {rfsg_target_psi, 3}, {rfsg_algo_reference, 1}, {rfct_mlc_circuit, 2}};
    ASSERT_EQ(Db_getval(odp_num_of_allocated_odps), 4);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(Db_getval(odp_param_num, k), sorted[k - 1].pnum) << k;
        EXPECT_EQ(Db_getval(odp_param_args, k, 1), sorted[k - 1].index) << k;
    }
    EXPECT_EQ(Register_odp(65500, rfsg_target_psi, ALL), 0);
    ASSERT_EQ(Db_getval(odp_num_of_allocated_odps), 2);
    EXPECT_EQ(Db_getval(odp_param_num, 1), rfsg_algo_reference);
    EXPECT_EQ(Db_getval(odp_param_num, 2), rfct_mlc_circuit);

    EXPECT_EQ(Register_odp(5, rfsg_target_psi, 1), 6) << "another operation";
    EXPECT_EQ(Register_odp(0xFFFF, 9999, 1), 2) << "an undefined PNUM";
    EXPECT_EQ(Register_odp(0xFFFF, rfsg_target_psi, 9), 3) << "a group beyond 5";
    EXPECT_EQ(Db_getval(odp_num_of_allocated_odps), 2);

    // 5 x 40 circuit targets and 5 x 40 ranges: the list holds 300.
    EXPECT_EQ(Register_odp(0xFFFF, rfct_target_temp, ALL, ALL), 0);
    EXPECT_EQ(Register_odp(0xFFFF, rfct_temp_range, ALL, ALL), 9);
    EXPECT_LE(Db_getval(odp_num_of_allocated_odps), 300);
}

// The node types' board points: the node number at the point, as the configuration gives it.
void Node_at(int type, int bp, int node)
{
    ASSERT_EQ(Db_putval(node, point_type_rec[type].pnum[0], BPINDEX, bp), AOK);
}

// The values the automatic configuration logged for the node at board point bp: (PNUM, value
// index) pairs.
std::set<std::pair<int, int>> Logged_at(int type, int bp)
{
    std::set<std::pair<int, int>> out;
    for (int n = 1; n <= HIST_MAX_LDPS; ++n)
        if (Db_getval(hist_ldp_create_time, n) != 0 && Db_getval(hist_ldp_node_type, n) == type &&
            Db_getval(hist_ldp_param_args, n, 1) == bp)
            out.insert({Db_getval(hist_ldp_param_num, n), Db_getval(hist_ldp_param_args, n, 2)});
    return out;
}

// The LDP logging PNUM at value index i2 of board point bp, or 0.
int Ldp_of(int type, int bp, int pnum, int i2)
{
    for (int n = 1; n <= HIST_MAX_LDPS; ++n)
        if (Db_getval(hist_ldp_create_time, n) != 0 && Db_getval(hist_ldp_node_type, n) == type &&
            Db_getval(hist_ldp_param_args, n, 1) == bp && Db_getval(hist_ldp_param_num, n) == pnum &&
            Db_getval(hist_ldp_param_args, n, 2) == i2)
            return n;
    return 0;
}

// Registering an element that is listed keeps one entry; a range around a listed element
// inserts the others before and after it; unregistering an element that is not listed changes
// nothing.
TEST_F(History, RegisteringAListedElementKeepsOneEntry)
{
    ASSERT_EQ(Db_putval(0, odp_num_of_allocated_odps), AOK);
    EXPECT_EQ(Register_odp(0xFFFF, rfsg_target_psi, 2), 0);
    EXPECT_EQ(Register_odp(0xFFFF, rfsg_target_psi, 2), 0);
    EXPECT_EQ(Db_getval(odp_num_of_allocated_odps), 1) << "the same element twice";
    EXPECT_EQ(Register_odp(0xFFFF, rfsg_target_psi, RANGE, 1, 3), 0);
    ASSERT_EQ(Db_getval(odp_num_of_allocated_odps), 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(Db_getval(odp_param_num, k), rfsg_target_psi) << k;
        EXPECT_EQ(Db_getval(odp_param_args, k, 1), k) << "entry " << k;
    }
    EXPECT_EQ(Register_odp(65500, rfsg_target_psi, 5), 0);
    EXPECT_EQ(Db_getval(odp_num_of_allocated_odps), 3) << "an element that is not listed";
    EXPECT_EQ(Register_odp(65500, rfsg_target_psi, 2), 0);
    ASSERT_EQ(Db_getval(odp_num_of_allocated_odps), 2);
    EXPECT_EQ(Db_getval(odp_param_args, 1, 1), 1);
    EXPECT_EQ(Db_getval(odp_param_args, 2, 1), 3);
    EXPECT_EQ(Db_getval(odp_param_num, 3), 0) << "the entry after the last is cleared";
    EXPECT_EQ(Db_getval(odp_param_args, 3, 1), 0);
}

// Unregistering an on-demand element deletes the points of node type 0xFF that log it, and only
// those; when it was the last point the history is reset in full.
TEST_F(History, UnregisteringAnOnDemandElementDeletesItsLoggedPoints)
{
    ASSERT_EQ(Db_putval(0, odp_num_of_allocated_odps), AOK);
    ASSERT_EQ(Register_odp(0xFFFF, rfsg_target_psi, 1), 0);
    ASSERT_EQ(Register_odp(0xFFFF, rfsg_target_psi, 3), 0);
    // On-demand numbers 1 and 2: the entries' elements.
    ASSERT_EQ(Hist_create_ldp(1, HIST_NODE_ODP, 1, 0, 0, 0, STAMP, 0), 1);
    ASSERT_EQ(Hist_create_ldp(2, HIST_NODE_ODP, 1, 0, 0, 0, STAMP, 0), 1);
    ASSERT_EQ(Db_getval(hist_ldp_param_num, 1), rfsg_target_psi);
    ASSERT_EQ(Db_getval(hist_ldp_param_args, 1, 1), 1);
    ASSERT_EQ(Db_getval(hist_ldp_param_args, 2, 1), 3);
    ASSERT_EQ(Db_putval(5, hist_state), AOK);

    EXPECT_EQ(Register_odp(65500, rfsg_target_psi, 1), 0);
    EXPECT_EQ(Db_getval(odp_num_of_allocated_odps), 1);
    EXPECT_EQ(Db_getval(hist_num_of_ldps), 1);
    EXPECT_EQ(Db_getval(hist_ldp_create_time, 1), 0);
    EXPECT_EQ(Db_getval(hist_ldp_node_type, 1), 0xFF);
    EXPECT_EQ(Db_getval(hist_ldp_param_num, 1), 0);
    EXPECT_EQ(Db_getval(hist_ldp_create_time, 2), int32_t(STAMP)) << "the other element's point stays";
    EXPECT_EQ(Db_getval(hist_state), 5);

    EXPECT_EQ(Register_odp(65500, rfsg_target_psi, 3), 0);
    EXPECT_EQ(Db_getval(hist_num_of_ldps), 0);
    EXPECT_EQ(Db_getval(hist_ldp_create_time, 2), 0);
    EXPECT_EQ(Db_getval(hist_state), 1) << "the last point's deletion is a full reset";
}

// A room controller's humidity values (33, 34, 43, 44) show as a humidity when the HVAC unit of
// the node has a humidity sensor type, else as a temperature; other values keep their format.
// The node's unit (3) differs from its board point (4) and from unit 1, whose setting is the
// opposite.
TEST_F(History, AControllersHumidityFormatFollowsItsUnitsSensor)
{
    ASSERT_EQ(Db_putval(3, hvac_ct_ah_num, BPINDEX, 4), AOK);
    ASSERT_EQ(Db_putval(1, hvac_ct_humidity_snsr_type, 3), AOK);
    ASSERT_EQ(Db_putval(0, hvac_ct_humidity_snsr_type, 1), AOK);
    ASSERT_EQ(Db_putval(0, hvac_ct_humidity_snsr_type, 4), AOK);
    const struct {
        int i2, with_sensor, without_sensor, type;
    } cases[] = {{33, 16, 18, 2}, {34, 16, 18, 2}, {43, 16, 18, 2}, {44, 16, 18, 2},
                 {40, 18, 18, 2}, {35, 0, 0, 0},   {25, 0, 0, 0},   {26, 18, 18, 2}};
    for (int sensor : {1, 0}) {
        ASSERT_EQ(Db_putval(sensor, hvac_ct_humidity_snsr_type, 3), AOK);
        for (const auto& c : cases) {
            SCOPED_TRACE("value " + std::to_string(c.i2) + " sensor " + std::to_string(sensor));
            ASSERT_EQ(Hist_create_ldp(hvac_ct_nvotemps, 12, 1, 4, c.i2, 0, STAMP, 0), 1);
            const int n = Ldp_of(12, 4, hvac_ct_nvotemps, c.i2);
            ASSERT_NE(n, 0);
            EXPECT_EQ(Db_getval(hist_ldp_param_type, n), sensor ? c.with_sensor : c.without_sensor);
            EXPECT_EQ(Db_getval(hist_ldp_data_type, n), c.type);
            Hist_delete_ldp(uint16_t(n));
        }
    }
}

// At start every point is refreshed: a point whose element still matches gets the data type and
// format its rule now gives; one whose element no longer matches is refused and deleted.
TEST_F(History, TheStartRefreshesMatchingPointsAndDeletesTheOthers)
{
    ASSERT_EQ(Db_putval(3, hvac_ct_ah_num, BPINDEX, 4), AOK);
    ASSERT_EQ(Db_putval(1, hvac_ct_humidity_snsr_type, 3), AOK);
    ASSERT_EQ(Hist_create_ldp(hvac_ct_nvotemps, 12, 1, 4, 33, 0, STAMP, 0), 1);
    ASSERT_EQ(Hist_create_ldp(octl_dm_current_value, 11, 1, 6, 8, 0, STAMP, 0), 1);
    ASSERT_EQ(Db_getval(hist_ldp_param_type, 1), 16);
    ASSERT_EQ(Db_putval(0, hvac_ct_humidity_snsr_type, 3), AOK);

    // By hand: another element, another PNUM, a free slot are refused and nothing changes.
    EXPECT_EQ(Hist_create_ldp(hvac_ct_nvotemps, 12, 0, 4, 34, 0, 0, 1), 0);
    EXPECT_EQ(Hist_create_ldp(hvac_ct_nvotemps, 12, 0, 5, 33, 0, 0, 1), 0);
    EXPECT_EQ(Hist_create_ldp(octl_dm_current_value, 12, 0, 4, 33, 0, 0, 1), 0);
    EXPECT_EQ(Hist_create_ldp(hvac_ct_nvotemps, 12, 0, 4, 33, 0, 0, 3), 0);
    EXPECT_EQ(Db_getval(hist_ldp_param_type, 1), 16);
    // The matching element: its format is rewritten, its identity kept.
    EXPECT_EQ(Hist_create_ldp(hvac_ct_nvotemps, 12, 0, 4, 33, 0, 0, 1), 1);
    EXPECT_EQ(Db_getval(hist_ldp_param_type, 1), 18);
    EXPECT_EQ(Db_getval(hist_ldp_data_type, 1), 2);
    EXPECT_EQ(Db_getval(hist_ldp_create_time, 1), int32_t(STAMP));
    EXPECT_EQ(Db_getval(hist_ldp_samp_rate, 1), 1);

    // The start's pass: the demand point's value index is now outside its table, so it goes;
    // the room controller's point comes back to a humidity once the sensor is set again.
    ASSERT_EQ(Db_putval(29, hist_ldp_param_args, 2, 2), AOK);
    ASSERT_EQ(Db_putval(1, hvac_ct_humidity_snsr_type, 3), AOK);
    ASSERT_EQ(Db_putval(0, hist_ldp_data_type, 1), AOK);
    Hist_check_ldps();
    EXPECT_EQ(Db_getval(hist_ldp_param_type, 1), 16);
    EXPECT_EQ(Db_getval(hist_ldp_data_type, 1), 2);
    EXPECT_EQ(Db_getval(hist_ldp_create_time, 2), 0);
    EXPECT_EQ(Db_getval(hist_num_of_ldps), 1);
}

// A case controller of the 52X line logs its case temperature, regulator and valve always, its
// target unless the circuit's control method is 0, its superheat on a type-1 circuit and its
// defrost temperature there when the circuit shows the product temperature. The node serves
// group 2 circuit 3; circuit 1 1 holds the opposite settings.
TEST_F(History, ACaseControllerIsConfiguredByItsCircuit)
{
    constexpr int BP = 7;
    Node_at(4, BP, 11);
    ASSERT_EQ(Db_putval(2, boot_octl_dim1, BPINDEX, BP), AOK);
    ASSERT_EQ(Db_putval(3, boot_octl_dim2, BPINDEX, BP), AOK);
    const std::set<std::pair<int, int>> always = {
        {octl_case_temp, 0}, {octl_regulator_status, 0}, {octl_valve_od, 0}};
    const struct {
        int type, show_product, method;
        std::set<std::pair<int, int>> more;
    } cases[] = {
        {1, 1, 1, {{octl_target_temp, 0}, {octl_hist_defrost_temp, 0}, {octl_hist_super_heat, 0}}},
        {1, 0, 0, {{octl_hist_super_heat, 0}}},
        {2, 1, 2, {{octl_target_temp, 0}}},
        {0, 1, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " product " + std::to_string(c.show_product) + " method " +
                     std::to_string(c.method));
        ASSERT_EQ(Db_putval(c.type, rf52_type, 2, 3), AOK);
        ASSERT_EQ(Db_putval(c.show_product, rf52_show_product_temp, 2, 3), AOK);
        ASSERT_EQ(Db_putval(c.method, rf52_temp_cntl_mthd, 2, 3), AOK);
        ASSERT_EQ(Db_putval(c.type == 1 ? 2 : 1, rf52_type, 1, 1), AOK);
        ASSERT_EQ(Db_putval(!c.show_product, rf52_show_product_temp, 1, 1), AOK);
        ASSERT_EQ(Db_putval(c.method ? 0 : 1, rf52_temp_cntl_mthd, 1, 1), AOK);
        ASSERT_EQ(Hist_autoconfig(1, STAMP), 1);
        std::set<std::pair<int, int>> expected = always;
        expected.insert(c.more.begin(), c.more.end());
        EXPECT_EQ(Logged_at(4, BP), expected);
    }
}

// A JQV controller logs its discharge value 10, its status 5 and: with control type 1 the
// status 3, with another control type the value 21; with auxiliary control 3 also 11 and then 4
// (type 1) or 22 (another type). 21 and 22 show as counts (format 1, byte).
TEST_F(History, AJqvControllersValuesFollowItsControlType)
{
    constexpr int BP = 9;
    Node_at(13, BP, 14);
    ASSERT_EQ(Db_putval(4, boot_octl_dim1, BPINDEX, BP), AOK);
    ASSERT_EQ(Db_putval(6, boot_octl_dim2, BPINDEX, BP), AOK);
    const int S = octl_dc_status, T = octl_dc_system_temps;
    const struct {
        int control, aux;
        std::set<std::pair<int, int>> values;
    } cases[] = {
        {1, 3, {{T, 10}, {S, 3}, {S, 5}, {T, 11}, {S, 4}}},
        {1, 0, {{T, 10}, {S, 3}, {S, 5}}},
        {2, 3, {{T, 10}, {T, 21}, {S, 5}, {T, 11}, {T, 22}}},
        {0, 0, {{T, 10}, {T, 21}, {S, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.control) + " aux " + std::to_string(c.aux));
        ASSERT_EQ(Db_putval(c.control, rfdc_control_type, 4, 6), AOK);
        ASSERT_EQ(Db_putval(c.aux, rfdc_aux_refr_control, 4, 6), AOK);
        ASSERT_EQ(Db_putval(c.control == 1 ? 2 : 1, rfdc_control_type, 1, 1), AOK);
        ASSERT_EQ(Db_putval(c.aux == 3 ? 0 : 3, rfdc_aux_refr_control, 1, 1), AOK);
        ASSERT_EQ(Hist_autoconfig(1, STAMP), 1);
        EXPECT_EQ(Logged_at(13, BP), c.values);
        for (int v : {21, 22}) {
            const int n = Ldp_of(13, BP, T, v);
            if (n == 0) continue;
            EXPECT_EQ(Db_getval(hist_ldp_param_type, n), 1) << v;
            EXPECT_EQ(Db_getval(hist_ldp_data_type, n), 0) << v;
        }
    }
}

// A rooftop controller logs the values 9, 11, 12, 14 and 15 whose sensor inputs 1, 3, 4, 6 and 7
// are enabled on the node's HVAC unit (2 here, unit 1 has every input enabled); formats 15, 15,
// 18, 18, 18, all in tenths. A node without a unit logs nothing.
TEST_F(History, ARooftopControllerLogsTheValuesOfItsEnabledInputs)
{
    constexpr int BP = 6;
    Node_at(5, BP, 21);
    ASSERT_EQ(Db_putval(2, octl_rtc_ah_num, BPINDEX, BP), AOK);
    for (int s = 1; s <= 8; ++s) {
        ASSERT_EQ(Db_putval(1, rtc_si_config, 1, s), AOK);
        ASSERT_EQ(Db_putval(s == 3 || s == 7 ? 1 : 0, rtc_si_config, 2, s), AOK);
    }
    ASSERT_EQ(Hist_autoconfig(1, STAMP), 1);
    const int R = octl_rtc_current_value;
    EXPECT_EQ(Logged_at(5, BP), (std::set<std::pair<int, int>>{{R, 11}, {R, 15}}));
    EXPECT_EQ(Db_getval(hist_ldp_param_type, Ldp_of(5, BP, R, 11)), 15);
    EXPECT_EQ(Db_getval(hist_ldp_param_type, Ldp_of(5, BP, R, 15)), 18);
    EXPECT_EQ(Db_getval(hist_ldp_data_type, Ldp_of(5, BP, R, 15)), 2);

    ASSERT_EQ(Db_putval(1, rtc_si_config, 2, 1), AOK);
    ASSERT_EQ(Db_putval(0, rtc_si_config, 2, 7), AOK);
    ASSERT_EQ(Db_putval(1, rtc_si_config, 2, 6), AOK);
    ASSERT_EQ(Hist_autoconfig(1, STAMP), 1);
    EXPECT_EQ(Logged_at(5, BP), (std::set<std::pair<int, int>>{{R, 9}, {R, 11}, {R, 14}}));

    ASSERT_EQ(Db_putval(0, octl_rtc_ah_num, BPINDEX, BP), AOK);
    ASSERT_EQ(Hist_autoconfig(1, STAMP), 1);
    EXPECT_TRUE(Logged_at(5, BP).empty());
}

// The archive holds 16000 pages: a next page of 18000 is kept, 18001 starts again at 2001.
TEST_F(History, ArchiveSizeKeepsTheNextPageWithinIt)
{
    const struct {
        int next, kept;
    } cases[] = {{18000, 18000}, {18001, 2001}, {2001, 2001}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.next, hist_sram_next_pgnum), AOK);
        EXPECT_EQ(Set_archive_size(), 1);
        EXPECT_EQ(max_flash_hist_pages, 16000);
        EXPECT_EQ(Db_getval(hist_sram_next_pgnum), c.kept) << c.next;
    }
}

}  // namespace

}  // namespace ldp_config_test_file
