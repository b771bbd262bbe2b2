// Index arguments: every PNUM resolves, the forms select what they name, and the walk visits
// the selected elements in row-major order.
#include <initializer_list>

#include "Database/tests/engine_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace index_args_test_file {

namespace {

using engine_test::Engine;
using engine_test::Store;

struct resolved {
    int status;
    std::vector<uint32_t> linear;  // owner elements visited
    std::vector<int> bpidx;        // board-point indexes visited (board-point modes)
};

// Resolves from a prepared slot array and walks every selected element.
resolved Walk(int pnum, std::initializer_list<intptr_t> args)
{
    intptr_t slots[DB_ARG_SLOTS] = {};
    int i = 0;
    for (intptr_t v : args) slots[i++] = v;
    db_access a;
    Db_resolve(&a, pnum, nullptr, slots);
    resolved r{a.status, {}, {}};
    if (a.status != AOK || a.selected == 0) return r;
    do {
        r.linear.push_back(a.linear);
        if (a.mode != DBM_ORDINARY) r.bpidx.push_back(Db_current_bpidx(&a));
    } while (Db_next_element(&a));
    return r;
}

// The same through a variable argument list, as the entry points take them.
int Resolve_va(intptr_t* slots, int pnum, ...)
{
    va_list ap;
    va_start(ap, pnum);
    db_access a;
    Db_resolve(&a, pnum, &ap, slots);
    va_end(ap);
    return a.status;
}

using Index_args = Engine;

TEST_F(Index_args, EveryDefinedPnumResolvesToItsRecord)
{
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
        const pdef_rec& r = pdef[pidx];
        intptr_t slots[DB_ARG_SLOTS] = {};
        if (r.obj_class == OBJ_BP_INDEXED) {
            slots[0] = BPINDEX;
            slots[1] = 1;
        } else {
            for (int d = 0; d < r.dim_count; ++d) slots[d] = dim_table[r.dim_ids[d]].count;
        }
        db_access a;
        Db_resolve(&a, r.pnum, nullptr, slots);
        ASSERT_EQ(a.status, AOK) << r.pnum;
        ASSERT_EQ(a.pidx, pidx) << r.pnum;
        ASSERT_EQ(a.selected, 1u) << r.pnum;
        if (r.obj_class != OBJ_BP_INDEXED) {
            ASSERT_EQ(a.linear, Pdef_element_count(pidx) - 1) << r.pnum;
        }
    }
    for (int pnum : {999, 1016, 9900, 65535}) {
        if (Db_pidx(pnum) >= 0) continue;
        EXPECT_EQ(Walk(pnum, {1}).status, PNUM) << pnum;
    }
}

TEST_F(Index_args, FormsSelectTheirElements)
{
    // rfcp_unld_pct: SG 5 x CP 9 x UL 4; refr_two_stage_cntl_enabl: RK 5.
    struct form_case {
        const char* what;
        int pnum;
        std::initializer_list<intptr_t> args;
        int status;
        std::vector<uint32_t> linear;
    };
    const form_case cases[] = {
        {"scalar ignores arguments", refr_num_of_sctn_groups, {7, 7}, AOK, {0}},
        {"plain indexes", rfcp_unld_pct, {2, 3, 4}, AOK, {1 * 36 + 2 * 4 + 3}},
        {"ALL in order", refr_two_stage_cntl_enabl, {ALL}, AOK, {0, 1, 2, 3, 4}},
        {"RANGE 3,3 one element", refr_two_stage_cntl_enabl, {RANGE, 3, 3}, AOK, {2}},
        {"RANGE first 0", refr_two_stage_cntl_enabl, {RANGE, 0, 3}, DIM, {}},
        {"RANGE reversed", refr_two_stage_cntl_enabl, {RANGE, 4, 3}, DIM, {}},
        {"RANGE past count", refr_two_stage_cntl_enabl, {RANGE, 4, 6}, DIM, {}},
        {"index 0", refr_two_stage_cntl_enabl, {0}, DIM, {}},
        {"index past count", refr_two_stage_cntl_enabl, {6}, DIM, {}},
        {"row-major, last fastest", rfcp_unld_pct, {RANGE, 1, 2, 9, RANGE, 3, 4}, AOK,
         {0 * 36 + 8 * 4 + 2, 0 * 36 + 8 * 4 + 3, 1 * 36 + 8 * 4 + 2, 1 * 36 + 8 * 4 + 3}},
        {"violation in an early dimension", rfcp_unld_pct, {9, RANGE, 1, 2, 1}, DIM, {}},
    };
    for (const form_case& c : cases) {
        const resolved r = Walk(c.pnum, c.args);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.linear, c.linear) << c.what;
    }
}

TEST_F(Index_args, DimensionListsTakeEachDimensionsEntry)
{
    dimension_list list{};
    list.index[DIM_SG] = 2;
    list.index[DIM_CP] = 3;
    list.index[DIM_UL] = 4;
    const auto p = reinterpret_cast<intptr_t>(&list);
    const uint32_t expected = 1 * 36 + 2 * 4 + 3;
    EXPECT_EQ(Walk(rfcp_unld_pct, {DIMLIST, p}).linear, std::vector<uint32_t>{expected});
    // Item 0 is exactly DIMLIST; a positive item replaces the last dimension's index.
    EXPECT_EQ(Walk(rfcp_unld_pct, {DIMLIST_OVERRIDE, p, 0}).linear, std::vector<uint32_t>{expected});
    EXPECT_EQ(Walk(rfcp_unld_pct, {DIMLIST_OVERRIDE, p, 1}).linear,
              std::vector<uint32_t>{1 * 36 + 2 * 4 + 0});
    list.index[DIM_CP] = 0;
    EXPECT_EQ(Walk(rfcp_unld_pct, {DIMLIST, p}).status, DIM);
    EXPECT_EQ(Walk(rfcp_unld_pct, {DIMLIST, 0}).status, DIM);
}

TEST_F(Index_args, BoardPointModes)
{
    // The RO index table (QRCND 99 x ROPT 8) holds point 7 at board 3, channel 2.
    Store<uint8_t>(dbsy_digi_ro_bp_index, 2 * 8 + 1, 7);
    Store<uint8_t>(rfsg_despht_relay, 1, 9);  // a digital RO point reference, SG 2
    const uint8_t list[] = {3, 5, 1, 200};
    struct bp_case {
        const char* what;
        std::initializer_list<intptr_t> args;
        int status;
        std::vector<int> bpidx;
    };
    const bp_case cases[] = {
        {"by point type", {1, 3, 2}, AOK, {7}},
        {"by point reference", {rfsg_despht_relay, 2}, AOK, {9}},
        {"BPINDEX one", {BPINDEX, 4}, AOK, {4}},
        {"BPINDEX RANGE", {BPINDEX, RANGE, 253, 255}, AOK, {253, 254, 255}},
        {"BPINDEX RANGE reversed", {BPINDEX, RANGE, 5, 4}, DIM, {}},
        {"BPLIST in list order", {BPLIST, reinterpret_cast<intptr_t>(list)}, AOK, {5, 1, 200}},
        {"BPILIST in slot order", {BPILIST, 2, 30, 10}, AOK, {30, 10}},
        {"BPILIST beyond the slots", {BPILIST, 14}, DIM, {}},
        {"point type 17 has no index table", {17, 1}, BPPNUM, {}},
        {"an ordinary parameter is no reference", {refr_num_of_sctn_groups}, BPPNUM, {}},
        {"analog reference for a digital value", {rfsg_despht_in, 1}, BPPNUM, {}},
        {"DIMLIST cannot stand first", {DIMLIST, 0}, BPPNUM, {}},
    };
    for (const bp_case& c : cases) {
        const resolved r = Walk(digi_current_value, c.args);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.bpidx, c.bpidx) << c.what;
    }
    // After a point type, a dimension list supplies the index table's indexes.
    dimension_list dl{};
    dl.index[DIM_QRCND] = 3;
    dl.index[DIM_ROPT] = 2;
    EXPECT_EQ(Walk(digi_current_value, {1, DIMLIST, reinterpret_cast<intptr_t>(&dl)}).bpidx,
              std::vector<int>{7});
}

TEST_F(Index_args, ACallPassingTooFewIndexesIsRefusedWithoutReadingMore)
{
    using engine_test::log_lines;
    char name[16] = "unchanged";
    // One dimension, no index passed: nothing is read from the missing argument.
    EXPECT_EQ(Db_gets(name, quik_s38_fname8), DIM);
    EXPECT_STREQ(name, "");  // a failed read gives the default
    EXPECT_EQ(Db_puts("ZZ1", quik_s38_fname8), DIM);
    EXPECT_EQ(Db_getval(refr_sctn_grp_index, 1), 0);
    EXPECT_EQ(last_get_err, DIM);
    int errors = 0;
    for (const std::string& line : log_lines)
        if (line.find("ERROR: parameter") != std::string::npos && line.find("needs more") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 3);

    // The same calls with their indexes pass; extra arguments are not read.
    EXPECT_EQ(Db_puts("ZZ1", quik_s38_fname8, 1), AOK);
    EXPECT_EQ(Db_gets(name, quik_s38_fname8, 1), AOK);
    EXPECT_STREQ(name, "ZZ1");
    EXPECT_EQ(Db_putval(3, refr_sctn_grp_index, 2, 1), AOK);
    EXPECT_EQ(Db_getval(refr_sctn_grp_index, 2, 1, 7), 3);
    EXPECT_EQ(last_get_err, AOK);
    // A board-point-indexed parameter takes its form's arguments too.
    EXPECT_EQ(Db_puts("Term A", anlg_name, BPINDEX), DIM);
}

TEST_F(Index_args, GenericPnumsNameTheStandardParameters)
{
    Store<uint8_t>(dbsy_digi_ro_bp_index, 2 * 8 + 1, 7);
    Store<uint8_t>(digi_current_value, 6, 1);
    // 2 (BP_VAL) with RO board 3 channel 2 reads the value of point 7.
    EXPECT_EQ(Db_getval(2, 1, 3, 2), 1);
    EXPECT_EQ(last_get_err, AOK);
    // A point-reference PNUM as selector names its type's parameter (RO: digi_current_value).
    Store<uint8_t>(rfsg_despht_relay, 0, 7);
    EXPECT_EQ(Db_getval(2, rfsg_despht_relay, 1), 1);
    // 4, the index table, takes board and channel after the selector.
    EXPECT_EQ(Db_getval(4, 1, 3, 2), 7);
    EXPECT_EQ(Db_generic_pnum(0, 16), dbsy_octl_gn_bdpt_num);
    EXPECT_EQ(Db_generic_pnum(1, 18), 1);  // no standard parameters: left unchanged
    EXPECT_EQ(Db_getval(1, 18, 1), 0);
    EXPECT_EQ(last_get_err, PNUM);
}

TEST_F(Index_args, ArgumentListsNeverPassTheLastSlot)
{
    intptr_t slots[DB_ARG_SLOTS + 1];
    slots[DB_ARG_SLOTS] = 0x5A5A;
    // BPILIST of 13 fills the 15 slots exactly; 14 would need 16.
    EXPECT_EQ(Resolve_va(slots, digi_current_value, BPILIST, 13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                         11, 12, 13),
              AOK);
    EXPECT_EQ(slots[14], 13);
    EXPECT_EQ(Resolve_va(slots, digi_current_value, BPILIST, 14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                         11, 12, 13, 14),
              DIM);
    EXPECT_EQ(slots[DB_ARG_SLOTS], 0x5A5A);
    // Three RANGE dimensions after a point type need 1 + 9 slots, well inside.
    EXPECT_EQ(Resolve_va(slots, digi_current_value, 20, RANGE, 1, 2, RANGE, 1, 2, RANGE, 1, 2),
              AOK);
}

TEST_F(Index_args, AddressFormsCheckThePointType)
{
    // XJT node 1, module 1: device points 1-8 are on/off inputs, 9-16 relay outputs.
    Store<uint8_t>(dbsy_xjt_bp_index, 0, 5);      // point 1
    Store<uint8_t>(dbsy_xjt_bp_index, 8, 6);      // point 9
    Store<uint8_t>(dbsy_cal_bp_index, 2, 8);      // calculated point 3
    Store<uint8_t>(dbsy_cal_node_type, 2, 2);     // ... is a sensor input
    uint8_t v;
    EXPECT_EQ(Db_getb(&v, digi_current_value, 20, 1, 1, 1), AOK);
    EXPECT_EQ(Db_getb(&v, digi_current_value, 20, 1, 1, 9), AOK);
    EXPECT_EQ(Db_getb(&v, anlg_current_value, 20, 1, 1, 1), BPPNUM);
    // The last relay output and the first sensor input sit either side of a type boundary.
    Store<uint8_t>(dbsy_xjt_bp_index, 15, 7);     // point 16
    Store<uint8_t>(dbsy_xjt_bp_index, 16, 9);     // point 17
    EXPECT_EQ(Db_getb(&v, digi_current_value, 20, 1, 1, 16), AOK);
    EXPECT_EQ(Db_getb(&v, digi_current_value, 20, 1, 1, 17), BPPNUM);
    float g;
    EXPECT_EQ(Db_getf(&g, anlg_current_value, 20, 1, 1, 17), AOK);
    EXPECT_EQ(Db_getb(&v, digi_current_value, 22, 3), BPPNUM);
    float f;
    EXPECT_EQ(Db_getf(&f, anlg_current_value, 22, 3), AOK);
}

}  // namespace

}  // namespace index_args_test_file
