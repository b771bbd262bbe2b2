// The logged data point table and the on-demand point list: a new point's data type and display
// format by node type, the points that cannot be logged, deleting a point (and the full reset
// when the last one goes), the on-demand list kept sorted with its errors and its limit, and the
// archive size.
#include <gtest/gtest.h>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "history/hist_store.h"
#include "history/ldp_config.h"
#include "history/tests/history_fixture.h"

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
