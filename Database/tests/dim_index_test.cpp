// Racks and suction groups by list position, and the writes that respect an operator override.
#include "Database/dim_index.h"

#include <gtest/gtest.h>

#include "Database/param_info.h"
#include "Database/tests/engine_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace dim_index_test_file {

namespace {

using engine_test::Store;
using engine_test::Stored;

class DimIndex : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        // Racks in slots 2 and 5; rack 2 holds groups 4 and 1 at positions 1 and 2, rack 5
        // group 2 at position 3.
        Store<uint8_t>(refr_rack_exists, 1, 1);
        Store<uint8_t>(refr_rack_exists, 4, 1);
        Store<uint8_t>(refr_sctn_grp_index, 1 * 5 + 0, 4);
        Store<uint8_t>(refr_sctn_grp_index, 1 * 5 + 1, 1);
        Store<uint8_t>(refr_sctn_grp_index, 4 * 5 + 2, 2);
    }
};

TEST_F(DimIndex, RackSlotCountsExistingRacks)
{
    const struct {
        int32_t n, slot;
    } cases[] = {{1, 2}, {2, 5}, {3, 0}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(Dim_rack_slot(nullptr, c.n), c.slot) << c.n;
}

TEST_F(DimIndex, SuctionGroupOfARackPosition)
{
    dimension_list list{};
    list.index[DIM_RK] = 2;
    EXPECT_EQ(Dim_sg_slot(&list, 1), 4);
    EXPECT_EQ(Dim_sg_slot(&list, 3), 0);
    EXPECT_EQ(Dim_sg_slot(&list, 6), 0);
    list.index[DIM_RK] = 0;
    EXPECT_EQ(Dim_sg_slot(&list, 1), 0);
    EXPECT_EQ(Dim_translate_index(DIM_RK, 2, &list), 5);
    list.index[DIM_RK] = 5;
    EXPECT_EQ(Dim_translate_index(DIM_SG, 3, &list), 2);
    EXPECT_EQ(Dim_translate_index(DIM_CT, 7, &list), 7);
}

TEST_F(DimIndex, SetRackFindsTheRackOfAGroup)
{
    dimension_list list{};
    param_change_ctx ctx{};
    ctx.dims = &list;
    const struct {
        int32_t group, rack;
    } cases[] = {{1, 2}, {4, 2}, {2, 5}, {3, 0}, {0, 0}};
    for (const auto& c : cases) {
        list.index[DIM_SG] = c.group;
        list.index[DIM_RK] = 9;
        Dimlist_set_rack(&ctx);
        EXPECT_EQ(list.index[DIM_RK], c.rack) << c.group;
    }
}

TEST_F(DimIndex, CircuitLookupTakesTheFirstMatch)
{
    // Circuit 17 at group 2 position 30 and group 4 position 3: group order wins.
    Store<uint8_t>(rfct_subc_index, 1 * 40 + 29, 17);
    Store<uint8_t>(rfct_subc_index, 3 * 40 + 2, 17);
    Store<uint8_t>(rfct_subc_index, 3 * 40 + 5, 18);
    dimension_list list{};
    param_change_ctx ctx{};
    ctx.dims = &list;
    list.index[DIM_SC] = 17;
    Dimlist_set_sg_ct(&ctx);
    EXPECT_EQ(list.index[DIM_CT], 30);
    EXPECT_EQ(list.index[DIM_SG], 2);
    EXPECT_EQ(list.index[DIM_RK], 5);
    list.index[DIM_SC] = 18;
    Dimlist_set_sg_ct(&ctx);
    EXPECT_EQ(list.index[DIM_CT], 6);
    EXPECT_EQ(list.index[DIM_SG], 4);
    EXPECT_EQ(list.index[DIM_RK], 2);
    for (int32_t absent : {19, 0}) {
        list.index[DIM_SC] = absent;
        Dimlist_set_sg_ct(&ctx);
        EXPECT_EQ(list.index[DIM_CT], 0);
        EXPECT_EQ(list.index[DIM_SG], 0);
        EXPECT_EQ(list.index[DIM_RK], 0);
    }
}

TEST_F(DimIndex, ListItemsReachTheirSlotsThroughTheEngines)
{
    dimension_list list{};
    list.index[DIM_RK] = 1;
    // The second existing rack is slot 5.
    ASSERT_EQ(Db_putval(9, refr_refrigerant, DIMLIST_OVERRIDE, &list, 2), AOK);
    EXPECT_EQ(Stored<uint8_t>(refr_refrigerant, 4), 9);
    EXPECT_EQ(Db_getval(refr_refrigerant, DIMLIST_OVERRIDE, &list, 2), 9);
    uint8_t b;
    EXPECT_EQ(Db_getb(&b, refr_refrigerant, DIMLIST_OVERRIDE, &list, 3), DIM);
    // Position 2 of rack 2 holds suction group 1.
    list.index[DIM_RK] = 2;
    const float v = 7.5f;
    ASSERT_EQ(Db_putf(&v, rfsg_temp_range, DIMLIST_OVERRIDE, &list, 2), AOK);
    EXPECT_EQ(Stored<int16_t>(rfsg_temp_range, 0), 75);
    // Item 0 is plain DIMLIST.
    list.index[DIM_SG] = 3;
    EXPECT_EQ(Db_getval(rfsg_temp_range, DIMLIST_OVERRIDE, &list, 0), 2);

    int32_t lo[3], hi[3];
    EXPECT_EQ(Db_index_ranges(lo, hi, rfsg_temp_range, DIMLIST_OVERRIDE, &list, 1), 1);
    EXPECT_EQ(lo[0], 4);
    EXPECT_EQ(Db_request_bytes(DB_FLOAT, rfsg_temp_range, DIMLIST_OVERRIDE, &list, 3), 0u);

    // The trace prints the translated index.
    Shell_services s{};
    s.vprint = engine_test::Capture;
    s.monitor_level_on = [](int level) { return level <= 50; };
    Install_shell_services(s);
    iPcMon = 1;
    Db_getb(&b, refr_refrigerant, DIMLIST_OVERRIDE, &list, 3);
    iPcMon = 0;
    // The access line, then the note of why it failed.
    ASSERT_EQ(engine_test::log_lines.size(), 2u);
    EXPECT_NE(engine_test::log_lines[0].find("GETB(1004,0) = 3"), std::string::npos)
        << engine_test::log_lines[0];
    EXPECT_EQ(engine_test::log_lines[1], "    (an index lies outside the parameter's dimensions)\n");
}

TEST_F(DimIndex, OverriddenPointsKeepTheirValues)
{
    const struct {
        uint8_t state;
        bool analog_written, state_written, digital_written;
    } cases[] = {
        {0, true, true, true},  {2, false, true, false}, {3, true, true, true},
        {4, false, false, false}, {5, false, false, false},
    };
    for (const auto& c : cases) {
        Store<uint8_t>(anlg_override_status, 6, c.state);
        Store<int16_t>(anlg_current_value, 6, 0);
        const int a = Anlg_put_unless_overridden(12.5f, BPINDEX, 7);
        EXPECT_EQ(a, c.analog_written ? int(AOK) : int(c.state)) << int(c.state);
        EXPECT_EQ(Stored<int16_t>(anlg_current_value, 6), c.analog_written ? 125 : 0);

        Store<uint8_t>(digi_override_status, 6, c.state);
        Store<uint8_t>(digi_current_value, 6, 0);
        const int v = Digi_value_put_unless_overridden(uint8_t(1), BPINDEX, 7);
        EXPECT_EQ(v, c.digital_written ? int(AOK) : int(c.state)) << int(c.state);
        EXPECT_EQ(Stored<uint8_t>(digi_current_value, 6), c.digital_written ? 1 : 0);
        // The same with the board point already known: its state read the short way.
        Store<uint8_t>(digi_current_value, 6, 0);
        EXPECT_EQ(Digi_value_put_unless_overridden_at(1, 7, BPINDEX, 7), v) << int(c.state);
        EXPECT_EQ(Stored<uint8_t>(digi_current_value, 6), c.digital_written ? 1 : 0);

        const int d = Digi_put_unless_overridden(uint8_t(1), BPINDEX, 7);
        EXPECT_EQ(d, c.state_written ? int(AOK) : int(c.state)) << int(c.state);
        EXPECT_EQ(Stored<uint8_t>(digi_override_status, 6), c.state_written ? 1 : c.state);
    }
    // A bad index fails the write with the read's status and stores nothing.
    EXPECT_EQ(Anlg_put_unless_overridden(1.0f, BPINDEX, 300), BPALLO);
}

// A write that holds off for an override, through a reference whose element holds no slot,
// fails twice: the override state cannot be read, nor the value written. Both failures are
// recorded against the parameter and the reference at the reference's element, the same when
// the caller already found the point not configured (bp 0) as through the engines alone; with
// the trace on, the failed read is traced.
TEST_F(DimIndex, AWriteThroughAReferenceWithoutSlotFailsTwice)
{
    dimension_list list{};
    list.index[DIM_SG] = 2;
    list.index[DIM_CT] = 3;
    const uint32_t ref = uint32_t(Db_pidx(rfct_antisweat));
    for (bool found : {false, true}) {
        SCOPED_TRACE(found ? "point found not configured" : "through the engines");
        Db_fill_defaults();
        ASSERT_EQ(Db_getval(rfct_antisweat, DIMLIST, &list), 0);
        const int st = found ? Digi_value_put_unless_overridden_at(1, 0, rfct_antisweat, DIMLIST, &list)
                             : Digi_value_put_unless_overridden(1, rfct_antisweat, DIMLIST, &list);
        EXPECT_EQ(st, BPALLO);
        EXPECT_EQ(last_get_err, BPALLO);
        EXPECT_EQ(Stored<uint8_t>(erro_read_count, uint32_t(Db_pidx(digi_override_status))), 1);
        EXPECT_EQ(Stored<uint8_t>(erro_read_count, ref), 1);
        EXPECT_EQ(Stored<uint8_t>(erro_write_count, uint32_t(Db_pidx(digi_current_value))), 1);
        EXPECT_EQ(Stored<uint8_t>(erro_write_count, ref), 1);
        EXPECT_EQ(Stored<int32_t>(erro_total_count, 0), 2);
        EXPECT_EQ(Stored<int32_t>(erro_latest_pnum, 0), rfct_antisweat + 10000 * digi_current_value);
        EXPECT_EQ(Stored<uint8_t>(erro_latest_fnc, 0), OP_GL_PUTB);
        EXPECT_EQ(Stored<uint8_t>(erro_latest_result_code, 0), BPALLO);
        for (uint32_t d = 0; d < 3; ++d)
            EXPECT_EQ(Stored<int32_t>(erro_latest_dimensions, d), d == 0 ? 2 : d == 1 ? 3 : 0) << d;
    }
    Shell_services s{};
    s.vprint = engine_test::Capture;
    s.monitor_level_on = [](int level) { return level <= 50; };
    Install_shell_services(s);
    const int32_t reads = MonReads;
    const int32_t writes = MonWrites;
    const struct {
        int32_t reads, writes;
        const char* line;  // what the failure's trace line holds
    } traces[] = {{1, 0, "GETB(4601,1844,2,3)"}, {0, 1, "PGLB(4607,1844,2,3)"}};
    for (const auto& t : traces) {
        engine_test::log_lines.clear();
        MonReads = t.reads;
        MonWrites = t.writes;
        iPcMon = 1;
        const int st = Digi_value_put_unless_overridden_at(1, 0, rfct_antisweat, DIMLIST, &list);
        iPcMon = 0;
        EXPECT_EQ(st, BPALLO);
        ASSERT_EQ(engine_test::log_lines.empty(), false) << t.line;
        EXPECT_NE(engine_test::log_lines[0].find(t.line), std::string::npos) << engine_test::log_lines[0];
    }
    MonReads = reads;
    MonWrites = writes;
}

}  // namespace

}  // namespace dim_index_test_file
