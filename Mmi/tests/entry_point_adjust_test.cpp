// The point adjust and service lists: each lists the configured points of the selected object
// in its fixed order, selection entries for the object's own points and entries with their own
// indexes for loops; nothing configured gives an empty list; the condenser style, the air
// handler's condenser-fan code and the compressor options choose what is listed; a list that
// fits its page has no next page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/index_args.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/entry_point_lists.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/conditions_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace entry_point_adjust_test_file {

namespace {

using cond_test::Conditions_fixture;

struct entry {
    int form;
    uint16_t pnum;
    int i1, i2, i3;
    bool operator==(const entry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const entry& e)
{
    return os << "{" << e.form << "," << e.pnum << "," << e.i1 << "," << e.i2 << "," << e.i3 << "}";
}

class PointAdjustLists : public Conditions_fixture {
protected:
    int next_number = 1;

    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
    }

    void TearDown() override
    {
        bdpt_list_len = 0;
        Conditions_fixture::TearDown();
    }

    // Gives the element of ref at the indexes (as many as ref has) a point with an address.
    void Configure(uint16_t ref, int i1 = 1, int i2 = 1, int i3 = 1)
    {
        const int dims = pdef[Db_pidx(ref)].dim_count;
        auto put = [&](int32_t v) {
            switch (dims) {
            case 0: return Db_putval(v, ref);
            case 1: return Db_putval(v, ref, i1);
            case 2: return Db_putval(v, ref, i1, i2);
            default: return Db_putval(v, ref, i1, i2, i3);
            }
        };
        auto get = [&] {
            switch (dims) {
            case 0: return Db_getval(ref);
            case 1: return Db_getval(ref, i1);
            case 2: return Db_getval(ref, i1, i2);
            default: return Db_getval(ref, i1, i2, i3);
            }
        };
        ASSERT_EQ(put(BP_ALLOCATE), AOK) << ref;
        const int slot = int(get());
        ASSERT_GE(slot, 1) << ref;
        const pdef_rec& d = pdef[Db_pidx(ref)];
        const uint8_t type = d.point_type < BP_TYPE_COUNT ? d.point_type : Db_slot_type(d.point_class, slot);
        ASSERT_LT(type, BP_TYPE_COUNT) << ref;
        // Distinct addresses: boards by their node number; sensors on device nodes; inputs at
        // board 10 + n, module 1, point 1; relays at point 9.
        const int number = d.point_class == PCLASS_OBJECT ? next_number
                           : type == 2                    ? 65000 + next_number
                           : type == 1                    ? 9100 + 10 + next_number
                                                          : 1100 + 10 + next_number;
        ++next_number;
        ASSERT_EQ(Db_putval(number, point_type_rec[type].pnum[0], BPINDEX, slot), AOK) << ref << " " << number << " type " << int(type);
    }

    // A configuration value stored as written, without the change hooks that would add or free
    // the points it governs: the lists are tested against the points as configured here.
    template <class... I>
    static int Set(int32_t v, uint16_t pnum, I... idx)
    {
        auto& hook = db_change_hook_override[Db_pidx(pnum)];
        const auto kept = hook;
        hook = Accept;
        const int st = Db_putval(v, pnum, idx...);
        hook = kept;
        return st;
    }

    static std::vector<entry> List()
    {
        std::vector<entry> out;
        for (int k = 0; k < bdpt_list_len; ++k) {
            const bdpt_list_entry& e = bdpt_list[k];
            out.push_back({e.form, uint16_t(e.pnum), e.form ? 0 : e.index[0], e.form ? 0 : e.index[1],
                           e.form ? 0 : e.index[2]});
        }
        return out;
    }
};

TEST_F(PointAdjustLists, NothingConfiguredGivesAnEmptyListAndThePageSize)
{
    struct row {
        const char* name;
        void (*member)();
        int per_page;
    } rows[] = {
        {"refr SI", Init_refr_SI_adj, 10},        {"hvac SI", Init_hvac_SI_adj, 10},
        {"lite SI", Init_lite_SI_adj, 10},        {"suct SI", Init_refr_suct_SI_adj, 10},
        {"cond SI", Init_refr_cond_SI_adj, 10},   {"htrm SI", Init_refr_htrm_SI_adj, 10},
        {"rcvr SI", Init_refr_rcvr_SI_adj, 10},   {"circ SI", Init_refr_circ_SI_adj, 10},
        {"subc SI", Init_refr_subcool_SI_adj, 10}, {"suct RO", Init_refr_suct_RO_adj, 10},
        {"suct OI", Init_refr_suct_OI_adj, 10},   {"cond RO", Init_refr_cond_RO_adj, 10},
        {"cond OI", Init_refr_cond_OI_adj, 10},   {"htrm RO", Init_refr_htrm_RO_adj, 4},
        {"htrm OI", Init_refr_htrm_OI_adj, 4},    {"rcvr RO", Init_refr_rcvr_RO_adj, 4},
        {"rcvr OI", Init_refr_rcvr_OI_adj, 4},    {"evap RO", Init_refr_evap_RO_adj, 8},
        {"evap OI", Init_refr_evap_OI_adj, 8},    {"subc RO", Init_refr_subcool_RO_adj, 10},
        {"hvac RO", Init_hvac_RO_adj, 10},        {"hvac OI", Init_hvac_OI_adj, 10},
        {"lite RO", Init_lite_RO_adj, 10},        {"lite OI", Init_lite_OI_adj, 8},
    };
    for (const row& r : rows) {
        bdpt_list_len = 7;
        flds_per_page = 0;
        screen_copy.next_page = 5700;
        r.member();
        EXPECT_EQ(bdpt_list_len, 0) << r.name;
        EXPECT_EQ(flds_per_page, r.per_page) << r.name;
        EXPECT_EQ(screen_copy.next_page, 0) << r.name << ": an empty list has no next page";
    }
}

TEST_F(PointAdjustLists, WaterCooledCondenserListsOnlyItsOwnSensors)
{
    ASSERT_EQ(Set(1, rfcd_avg_cond_num, 1), AOK);
    for (uint16_t p : {rfcd_dsch_psi, rfcd_cond_temp, rfcd_wcc_tower_sump_temp, rfcd_wcc_water_in_temp,
                       rfcd_wcc_water_out_temp, rfcd_anlg_evap_sump_lvl})
        Configure(p, 1);
    Configure(rfcd_avg_cond_temp, 1, 1);
    Configure(glob_outside_air_temp);
    ASSERT_EQ(Db_getval(rfcd_avg_cond_num, 1), 1);

    ASSERT_EQ(Set(3, rfcd_cond_style, 1), AOK);
    Init_refr_cond_SI_adj();
    EXPECT_EQ(List(), (std::vector<entry>{{1, rfcd_dsch_psi, 0, 0, 0},
                                          {1, rfcd_cond_temp, 0, 0, 0},
                                          {1, rfcd_wcc_tower_sump_temp, 0, 0, 0},
                                          {1, rfcd_wcc_water_in_temp, 0, 0, 0},
                                          {1, rfcd_wcc_water_out_temp, 0, 0, 0}}));

    ASSERT_EQ(Set(1, rfcd_cond_style, 1), AOK);
    Init_refr_cond_SI_adj();
    EXPECT_EQ(List(), (std::vector<entry>{{1, rfcd_dsch_psi, 0, 0, 0},
                                          {1, rfcd_cond_temp, 0, 0, 0},
                                          {1, rfcd_anlg_evap_sump_lvl, 0, 0, 0},
                                          {0, rfcd_avg_cond_temp, 1, 1, 1},
                                          {0, glob_outside_air_temp, 1, 1, 1}}));
}

TEST_F(PointAdjustLists, AirHandlerCondenserFanCodesCountSixAndEight)
{
    for (int f = 1; f <= 8; ++f) Configure(hvac_cond_out, 1, f);
    struct row {
        int code;
        int fans;
    } rows[] = {{0, 0}, {1, 6}, {2, 8}};
    for (const row& r : rows) {
        ASSERT_EQ(Set(r.code, hvac_num_cond_fans, 1), AOK);
        Init_hvac_RO_adj();
        EXPECT_EQ(bdpt_list_len, r.fans) << "code " << r.code;
        for (int k = 0; k < bdpt_list_len; ++k) EXPECT_EQ(bdpt_list[k].index[1], k + 1);
    }
}

TEST_F(PointAdjustLists, CompressorOutputsFollowTheirOptions)
{
    ASSERT_EQ(Set(2, rfcp_num_of_comp, 1), AOK);
    ASSERT_EQ(Set(2, rfcp_num_of_unld, 1, 1), AOK);
    for (int c = 1; c <= 2; ++c)
        for (uint16_t p : {rfcp_outp, rfcp_oil_reset, rfcp_inv_reset, rfcp_inv_bypass}) Configure(p, 1, c);
    Configure(rfcp_unld, 1, 1, 1);
    Configure(rfcp_unld, 1, 1, 2);
    Configure(glob_oab_board, 3);
    Configure(rfsg_despht_relay, 1);
    ASSERT_EQ(Set(1, rfcp_inv_cntl_type, 1, 2), AOK);

    Init_refr_suct_RO_adj();
    EXPECT_EQ(List(), (std::vector<entry>{{0, rfcp_outp, 1, 1, 1},
                                          {0, rfcp_unld, 1, 1, 1},
                                          {0, rfcp_unld, 1, 1, 2},
                                          {0, rfcp_outp, 1, 2, 1},
                                          {0, rfcp_inv_reset, 1, 2, 1},
                                          {0, rfcp_inv_bypass, 1, 2, 1},
                                          {0, glob_oab_board, 3, 0, 0},
                                          {0, rfsg_despht_relay, 1, 0, 0}}));

    ASSERT_EQ(Set(1, rfcp_oil_mntr_enabl, 1), AOK);
    Init_refr_suct_RO_adj();
    ASSERT_EQ(bdpt_list_len, 10) << "an oil reset per compressor once oil monitoring is on";
    EXPECT_EQ(List()[3], (entry{0, rfcp_oil_reset, 1, 1, 1}));
}

// Lists of a rack, suction group, circuit or air handler other than the first: every entry
// names the selected object's element, and an element of another object with the same number
// (configured as a decoy) is never listed.
TEST_F(PointAdjustLists, EntriesNameTheSelectedObject)
{
    cur_dim.index[DIM_RK] = 2;
    cur_dim.index[DIM_SG] = 4;
    cur_dim.index[DIM_CT] = 3;
    cur_dim.index[DIM_AH] = 3;

    ASSERT_EQ(Set(1, rfcp_num_of_comp, 4), AOK);
    Configure(rfcp_outp, 4, 1);
    Configure(rfct_defr_mast_hot_gas_vlv, 2);
    Configure(rfsg_despht_relay, 4);
    Configure(rfsg_despht_relay, 2);  // decoy: the rack's number as a suction group
    Init_refr_suct_RO_adj();
    EXPECT_EQ(List(), (std::vector<entry>{{0, rfcp_outp, 4, 1, 1},
                                          {0, rfct_defr_mast_hot_gas_vlv, 2, 1, 1},
                                          {0, rfsg_despht_relay, 4, 0, 0}}));

    ASSERT_EQ(Set(1, rfct_num_of_sensors_per_circ, 4, 3), AOK);
    Configure(rfsg_hot_gas_return, 4);
    Configure(rfsg_hot_gas_return, 3);  // decoy: the circuit's number as a suction group
    Configure(rfct_case_temp, 4, 3, 1);
    Configure(rfct_case_temp, 3, 4, 1);  // decoy: suction group and circuit swapped
    Init_refr_circ_SI_adj();
    EXPECT_EQ(List(), (std::vector<entry>{{0, rfsg_hot_gas_return, 4, 0, 0}, {0, rfct_case_temp, 4, 3, 1}}));

    ASSERT_EQ(Set(1, rfhr_num_of_stages, 2), AOK);
    Configure(rfhr_outp, 2, 1);
    Configure(rfhr_outp, 4, 1);  // decoy: the suction group's number as a rack
    Init_refr_htrm_RO_adj();
    EXPECT_EQ(List(), (std::vector<entry>{{0, rfhr_outp, 2, 1, 1}}));

    ASSERT_EQ(Set(1, hvcl_num_of_cool_stages, 3), AOK);
    Configure(hvcl_cool_stages_outp, 3, 1);
    Configure(hvcl_cool_stages_outp, 2, 1);  // decoy: the rack's number as an air handler
    Init_hvac_RO_adj();
    EXPECT_EQ(List(), (std::vector<entry>{{0, hvcl_cool_stages_outp, 3, 1, 1}}));
}

TEST_F(PointAdjustLists, ALongListKeepsItsNextPage)
{
    for (int c = 1; c <= 6; ++c) {
        Configure(rfcp_dsch_temp, 1, c);
        Configure(rfcp_oil_psi, 1, c);
    }
    ASSERT_EQ(Set(6, rfcp_num_of_comp, 1), AOK);
    struct row {
        int32_t page;
        uint16_t next;
    } rows[] = {{1, 5700}, {2, 0}};
    for (const row& r : rows) {
        page_num = r.page;
        screen_copy.next_page = 5700;
        Init_refr_suct_SI_adj();
        EXPECT_EQ(bdpt_list_len, 12);
        EXPECT_EQ(screen_copy.next_page, r.next) << "page " << r.page;
    }
}

TEST_F(PointAdjustLists, AFullListTakesNoMoreEntries)
{
    bdpt_list_len = 0;
    for (int k = 0; k < 256; ++k) Bdpt_list_add(rfcp_outp, 1, 1, 1);
    EXPECT_EQ(bdpt_list_len, 255);
    EXPECT_EQ(Bdpt_list_add(rfcp_outp, 1, 1, 1), 255);
}

}  // namespace

}  // namespace entry_point_adjust_test_file
