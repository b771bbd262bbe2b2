// The write engine: entry points and request types, limits, change hooks, change counting,
// forwarding to the peer unit, board-point slot allocation and freeing.
#include <cmath>

#include "Database/changed_writes.h"
#include "Database/value_refusal.h"
#include "Database/tests/engine_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace write_engine_test_file {

namespace {

using engine_test::Engine;
using engine_test::Queued_bytes;
using engine_test::Store;
using engine_test::Stored;

class Write_engine : public Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        hook_calls.clear();
        refuse_with = AOK;
    }
    static void Track(uint16_t pnum) { Store<uint16_t>(quik_prl, uint32_t(Db_pidx(pnum)), 1); }
    static uint16_t Changes(uint16_t pnum) { return Stored<uint16_t>(quik_prc, uint32_t(Db_pidx(pnum))); }

public:
    struct hook_call {
        int32_t flag;
        int32_t value;
        int32_t old;
        int32_t op;
        int32_t sg;
    };
    static inline std::vector<hook_call> hook_calls;
    static inline int refuse_with = AOK;

    static int Recording_hook(param_change_ctx* ctx)
    {
        int32_t old;
        std::memcpy(&old, ctx->old, 4);
        hook_calls.push_back({ctx->flag, int32_t(ctx->value), old, ctx->dims->index[0],
                              ctx->dims->index[DIM_SG]});
        return refuse_with;
    }
};

TEST_F(Write_engine, EveryRequestTypeThroughItsEntryPoint)
{
    const uint8_t b = 4;
    const uint16_t w = 700;
    const float f = 12.34f;
    const int16_t t = -5;
    const int32_t l = 70000;
    const uint8_t raw[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(Db_putb(&b, refr_num_of_sctn_groups), AOK);
    EXPECT_EQ(Stored<uint8_t>(refr_num_of_sctn_groups), 4);
    EXPECT_EQ(Db_putw(&w, refr_rack_alarm_duration, 2), AOK);
    EXPECT_EQ(Stored<uint16_t>(refr_rack_alarm_duration, 1), 700);
    EXPECT_EQ(Db_putf(&f, rfsg_temp_target, 3), AOK);
    EXPECT_EQ(Stored<int16_t>(rfsg_temp_target, 2), 123);
    EXPECT_EQ(Db_putt(&t, rfsg_roc_accum_limit, 1), AOK);
    EXPECT_EQ(Stored<int16_t>(rfsg_roc_accum_limit, 0), -5);
    EXPECT_EQ(Db_puti(&l, refr_rack_alarm_time_remaining, 5), AOK);
    EXPECT_EQ(Stored<int32_t>(refr_rack_alarm_time_remaining, 4), 70000);
    EXPECT_EQ(Db_puts("Mineral", refr_oil_type, 1), AOK);
    EXPECT_STREQ(reinterpret_cast<const char*>(pdef[Db_pidx(refr_oil_type)].value), "Mineral");
    EXPECT_EQ(Db_puta(raw, refr_suct_dewpt), AOK);
    EXPECT_EQ(std::memcmp(pdef[Db_pidx(refr_suct_dewpt)].value, raw, 12), 0);
    EXPECT_EQ(Db_putfval(-0.26f, rfsg_temp_target, 1), AOK);
    EXPECT_EQ(Stored<int16_t>(rfsg_temp_target, 0), -3);
    EXPECT_EQ(Db_put(DB_LONG, &l, refr_rack_alarm_time_remaining, 1), AOK);
    EXPECT_EQ(Gl_putb(&b, rfcp_unld_pct, 1, 1, 1), AOK);
    EXPECT_EQ(Gl_putw(&w, refr_rack_alarm_duration, 1), AOK);
    EXPECT_EQ(Gl_putf(&f, rfsg_temp_target, 1), AOK);
    EXPECT_EQ(Gl_putt(&t, rfsg_roc_accum_limit, 2), AOK);
    EXPECT_EQ(Gl_puti(&l, refr_rack_alarm_time_remaining, 2), AOK);
    EXPECT_EQ(Gl_puts("Synthetic", refr_oil_type, 2), AOK);
    EXPECT_EQ(Gl_puta(raw, refr_suct_dewpt), AOK);
    EXPECT_EQ(Gl_putfval(1.5f, rfsg_temp_target, 2), AOK);
    EXPECT_EQ(Gl_put(DB_BYTE, &b, rfcp_unld_pct, 1, 1, 2), AOK);
    EXPECT_EQ(Gl_hbput(DB_BYTE, &b, rfcp_unld_pct, 1, 1, 3), AOK);
    EXPECT_EQ(Db_getval(rfcp_unld_pct, 1, 1, 3), 4);
}

TEST_F(Write_engine, RefusedWritesLeaveTheStoredValue)
{
    struct refusal {
        const char* what;
        int status;
        int (*write)();
    };
    const refusal cases[] = {
        {"above max", VAL, [] { return Db_putval(6, refr_num_of_sctn_groups); }},
        {"index out of range", DIM, [] { return Db_putval(1, refr_num_of_sctn_groups + 1, 6); }},
        {"no such parameter", PNUM, [] { return Db_putval(1, 1016); }},
        {"request type 7", TYPE, [] { const int32_t v = 1; return Db_put(7, &v, refr_num_of_sctn_groups); }},
        {"language nibble", TYPE, [] { const int32_t v = 1; return Db_put(0x14, &v, refr_num_of_sctn_groups); }},
        {"text into a number", TYPE, [] { return Db_puts("3", refr_num_of_sctn_groups); }},
    };
    Store<uint8_t>(refr_num_of_sctn_groups, 0, 2);
    Store<uint8_t>(refr_two_stage_cntl_enabl, 0, 2);
    for (const refusal& c : cases) {
        EXPECT_EQ(c.write(), c.status) << c.what;
        EXPECT_EQ(Stored<uint8_t>(refr_num_of_sctn_groups), 2) << c.what;
        EXPECT_EQ(Stored<uint8_t>(refr_two_stage_cntl_enabl), 2) << c.what;
    }
    EXPECT_EQ(Stored<uint8_t>(erro_write_count, uint32_t(Db_pidx(refr_num_of_sctn_groups))), 4);
    EXPECT_EQ(Stored<uint8_t>(erro_latest_fnc), OP_DB_PUTS);
    // The default passes the limits even outside them: parm_offset has min -1, default -2.
    EXPECT_EQ(Db_putval(-2, parm_offset, 1), AOK);
    EXPECT_EQ(Db_putval(-3, parm_offset, 1), VAL);
    EXPECT_EQ(Stored<int32_t>(parm_offset), -2);
}

TEST_F(Write_engine, ValueFormsFillEverySelectedElementAndCountOneChange)
{
    Track(refr_two_stage_cntl_enabl);
    EXPECT_EQ(Db_putval(1, refr_two_stage_cntl_enabl, ALL), AOK);
    for (uint32_t e = 0; e < 5; ++e) EXPECT_EQ(Stored<uint8_t>(refr_two_stage_cntl_enabl, e), 1);
    EXPECT_EQ(Changes(refr_two_stage_cntl_enabl), 1);
    EXPECT_EQ(Db_putval(1, refr_two_stage_cntl_enabl, ALL), AOK);  // nothing changed
    EXPECT_EQ(Changes(refr_two_stage_cntl_enabl), 1);
    // One value per element for the array forms, in element order.
    const uint8_t values[3] = {1, 0, 0};
    EXPECT_EQ(Db_putb(values, refr_two_stage_cntl_enabl, RANGE, 2, 4), AOK);
    const uint8_t after[5] = {1, 1, 0, 0, 1};  // elements count from 1
    for (uint32_t e = 0; e < 5; ++e)
        EXPECT_EQ(Stored<uint8_t>(refr_two_stage_cntl_enabl, e), after[e]) << e;
    EXPECT_EQ(Changes(refr_two_stage_cntl_enabl), 2);
    // Counting belongs to the controller, saturates, and needs the parameter tracked.
    unit_type = UNIT_GATEWAY;
    EXPECT_EQ(Db_putval(0, refr_two_stage_cntl_enabl, 1), AOK);
    EXPECT_EQ(Changes(refr_two_stage_cntl_enabl), 2);
    unit_type = UNIT_CONTROLLER;
    Store<uint16_t>(quik_prc, uint32_t(Db_pidx(refr_two_stage_cntl_enabl)), 0xFFFF);
    Db_count_change(refr_two_stage_cntl_enabl);
    EXPECT_EQ(Changes(refr_two_stage_cntl_enabl), 0xFFFF);
    // An untracked parameter is not counted.
    Store<uint16_t>(quik_prl, uint32_t(Db_pidx(refr_num_of_sctn_groups)), 0);
    Store<uint16_t>(quik_prc, uint32_t(Db_pidx(refr_num_of_sctn_groups)), 0);  // the racks above added groups
    EXPECT_EQ(Db_putval(4, refr_num_of_sctn_groups), AOK);
    EXPECT_EQ(Changes(refr_num_of_sctn_groups), 0);
}

TEST_F(Write_engine, GlobalChangesReachThePeerUnitUnlessLocal)
{
    struct forward_case {
        const char* what;
        int (*write)();
        bool queued;
    };
    Store<uint8_t>(syst_mmiunits_pres, 0, 1);
    Store<uint8_t>(refr_num_of_sctn_groups, 0, 2);
    const forward_case cases[] = {
        {"local write", [] { return Db_putval(3, refr_num_of_sctn_groups); }, false},
        {"global change", [] { return Gl_putval(4, refr_num_of_sctn_groups); }, true},
        {"global, unchanged", [] { return Gl_putval(4, refr_num_of_sctn_groups); }, false},
        {"global change of a local parameter", [] { return Gl_putval(2, syst_mmiunits_pres); }, false},
        {"remote, unchanged", [] { const uint8_t v = 4; return R38_puta(&v, refr_num_of_sctn_groups); }, true},
        {"global refused by the limits", [] { return Gl_putval(9, refr_num_of_sctn_groups); }, false},
    };
    for (const forward_case& c : cases) {
        const int before = Queued_bytes();
        c.write();
        EXPECT_EQ(Queued_bytes() > before, c.queued) << c.what;
    }
    EXPECT_EQ(Stored<uint8_t>(syst_mmiunits_pres), 2);
}

TEST_F(Write_engine, ForwardedElementsCarryTheirAddress)
{
    Gl_putval(1, digi_current_value, BPINDEX, 9);
    int n = 0;
    const uint8_t* block = Pending_param_changes(&n);
    ASSERT_GE(n, 7);
    uint16_t pnum, i1, i2;
    std::memcpy(&pnum, block, 2);
    std::memcpy(&i1, block + 3, 2);
    std::memcpy(&i2, block + 5, 2);
    EXPECT_EQ(pnum, digi_current_value);
    EXPECT_EQ(block[2] & 0x0F, 2);
    EXPECT_EQ(i1, BPINDEX);
    EXPECT_EQ(i2, 9);
}

TEST_F(Write_engine, ChangeHooksSeeEveryStoreAndMayRefuse)
{
    Attach_change_hook(rfsg_roc_accum_limit, Recording_hook);
    Track(rfsg_roc_accum_limit);
    EXPECT_EQ(Db_putval(9, rfsg_roc_accum_limit, 3), AOK);
    EXPECT_EQ(Db_putval(9, rfsg_roc_accum_limit, 3), AOK);
    EXPECT_EQ(Db_forceval(9, rfsg_roc_accum_limit, 3), AOK);
    ASSERT_EQ(hook_calls.size(), 3u);
    EXPECT_EQ(hook_calls[0].flag, 1);
    EXPECT_EQ(hook_calls[0].value, 9);
    EXPECT_EQ(hook_calls[0].old, 2);
    EXPECT_EQ(hook_calls[0].op, OP_DB_PUTVAL);
    EXPECT_EQ(hook_calls[0].sg, 3);
    EXPECT_EQ(hook_calls[1].flag, 0);
    EXPECT_EQ(hook_calls[2].flag, 2);
    EXPECT_EQ(hook_calls[2].op, OP_DB_FORCEVAL);

    refuse_with = 42;
    const int before = Queued_bytes();
    EXPECT_EQ(Gl_putval(11, rfsg_roc_accum_limit, 3), 42);
    EXPECT_EQ(Db_getval(rfsg_roc_accum_limit, 3), 9);
    EXPECT_EQ(Queued_bytes(), before);
    EXPECT_EQ(Changes(rfsg_roc_accum_limit), 1);
    EXPECT_EQ(Stored<uint8_t>(erro_latest_result_code), 42);
}

// A control cycle's float working value is written only when it changes: the value the
// element already holds (its stored tenths read back) runs no hook and forwards nothing; any
// other value is written as Gl_putfval writes it.
TEST_F(Write_engine, FloatWorkingValueIsWrittenOnlyWhenItChanges)
{
    Attach_change_hook(rfct_mlc_target, Recording_hook);
    ASSERT_EQ(Gl_putfval(12.5f, rfct_mlc_target, 2, 40, 15), AOK);
    hook_calls.clear();
    const int before = Queued_bytes();
    EXPECT_EQ(Gl_putfval_changed(12.5f, rfct_mlc_target, 2, 40, 15), AOK);
    EXPECT_TRUE(hook_calls.empty());
    EXPECT_EQ(Queued_bytes(), before);
    EXPECT_EQ(Gl_putfval_changed(13.0f, rfct_mlc_target, 2, 40, 15), AOK);
    ASSERT_EQ(hook_calls.size(), 1u);
    EXPECT_EQ(hook_calls[0].flag, 1);
    EXPECT_EQ(hook_calls[0].value, 130);
    EXPECT_EQ(hook_calls[0].old, 125);
}

int Nested_hook(param_change_ctx* ctx)
{
    // A hook writes another parameter through the engine, inside the write that called it.
    return Db_putval(int32_t(ctx->value) % 2, refr_two_stage_cntl_enabl, 1);
}

TEST_F(Write_engine, HooksMayWriteThroughTheEngine)
{
    Attach_change_hook(refr_num_of_sctn_groups, Nested_hook);
    EXPECT_EQ(Db_putval(3, refr_num_of_sctn_groups), AOK);
    EXPECT_EQ(Db_getval(refr_two_stage_cntl_enabl, 1), 1);
    EXPECT_EQ(Db_putval(4, refr_num_of_sctn_groups), AOK);
    EXPECT_EQ(Db_getval(refr_two_stage_cntl_enabl, 1), 0);
    // The nested write's refusal refuses the outer one.
    Attach_change_hook(refr_two_stage_cntl_enabl, [](param_change_ctx*) { return int(VAL); });
    EXPECT_EQ(Db_putval(5, refr_num_of_sctn_groups), VAL);
    EXPECT_EQ(Db_getval(refr_num_of_sctn_groups), 4);
}

TEST_F(Write_engine, BoardPointElementsFailAlone)
{
    const uint8_t list[] = {3, 4, 0, 6};
    EXPECT_EQ(Db_putval(1, digi_current_value, BPLIST, list), BPALLO);
    EXPECT_EQ(Stored<uint8_t>(digi_current_value, 3), 1);
    EXPECT_EQ(Stored<uint8_t>(digi_current_value, 5), 1);
    Store<uint8_t>(dbsy_digi_oi_bp_index, 0, 12);  // OI board 1 channel 1
    const uint8_t on[2] = {1, 1};
    EXPECT_EQ(Db_putb(on, digi_current_value, 0, 1, RANGE, 1, 2), BPCNFG);
    EXPECT_EQ(Stored<uint8_t>(digi_current_value, 11), 1);
}

// Stands for the board-point number hook of the hooks subsystem: keeps the allocation map.
int Map_keeping_hook(param_change_ctx* ctx)
{
    const int type = pdef[ctx->pidx].point_type;
    const int cls = Db_point_type_class(type);
    const int slot = ctx->dims->index[pdef[ctx->pidx].dim_ids[0]];
    const uint8_t mark = ctx->value == BP_FREE ? 0xFF : uint8_t(type);
    Store<uint8_t>(dbsy_nclass_ntype, uint32_t(cls * 255 + slot - 1), mark);
    return AOK;
}

class Allocation : public Write_engine {
protected:
    void SetUp() override
    {
        Write_engine::SetUp();
        for (uint16_t p = dbsy_digi_oi_bdpt_num; p <= dbsy_octl_gn_bdpt_num; ++p)
            Attach_change_hook(p, Map_keeping_hook);
    }
};

TEST_F(Allocation, AllocatingTakesTheFirstFreeSlotOfTheClass)
{
    Store<uint8_t>(dbsy_nclass_ntype, 255 + 0, 1);  // digital slot 1 is taken
    EXPECT_EQ(Db_putval(BP_ALLOCATE, rfct_clean, 2, 7), AOK);
    const uint32_t element = 1 * 40 + 6;
    EXPECT_EQ(Stored<uint8_t>(rfct_clean, element), 2);
    EXPECT_EQ(Stored<uint16_t>(dbsy_digi_oi_bdpt_num, 1), 0);
    EXPECT_EQ(Stored<uint8_t>(dbsy_nclass_ntype, 255 + 1), 0);
    EXPECT_EQ(Stored<uint16_t>(boot_digi_pnum, 1), rfct_clean);
    EXPECT_EQ(Stored<uint8_t>(boot_digi_dim1, 1), 2);
    EXPECT_EQ(Stored<uint8_t>(boot_digi_dim2, 1), 7);
    EXPECT_EQ(Stored<uint8_t>(boot_digi_dim3, 1), 0);
    char tag[17];
    EXPECT_EQ(Db_gets(tag, dbsy_digi_oi_bdpt_tag, BPINDEX, 2), AOK);
    EXPECT_STRNE(tag, "");
    // Once more: the element already holds a point.
    EXPECT_EQ(Db_putval(BP_ALLOCATE, rfct_clean, 2, 7), AOK);
    EXPECT_EQ(Stored<uint8_t>(rfct_clean, element), 2);
    EXPECT_EQ(Stored<uint8_t>(dbsy_nclass_ntype, 255 + 2), 0xFF);
    // An analog reference of any type takes a sensor-input slot.
    EXPECT_EQ(Db_putval(BP_ALLOCATE, rfsg_despht_in, 1), AOK);
    EXPECT_EQ(Stored<uint8_t>(rfsg_despht_in), 1);
    EXPECT_EQ(Stored<uint16_t>(dbsy_anlg_si_bdpt_num), 0);
}

TEST_F(Allocation, FreeingReleasesTheSlot)
{
    EXPECT_EQ(Db_putval(BP_FREE, rfct_clean, 1, 1), AOK);  // holds no point: nothing
    EXPECT_EQ(Stored<uint8_t>(dbsy_nclass_ntype, 255), 0xFF);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_clean, 1, 1), AOK);
    Store<uint16_t>(dbsy_digi_oi_bdpt_num, 0, 503);
    EXPECT_EQ(Db_putval(BP_FREE, rfct_clean, 1, 1), AOK);
    EXPECT_EQ(Stored<uint8_t>(rfct_clean), 0);
    EXPECT_EQ(Stored<uint16_t>(dbsy_digi_oi_bdpt_num), BP_FREE);
    EXPECT_EQ(Stored<uint8_t>(dbsy_nclass_ntype, 255), 0xFF);
    EXPECT_EQ(Stored<uint16_t>(boot_digi_pnum), 0);
    EXPECT_EQ(Stored<uint8_t>(boot_digi_dim1), 0);
}

TEST_F(Allocation, GlobalWritesMayNotAllocateOrFree)
{
    EXPECT_EQ(Gl_putval(BP_ALLOCATE, rfct_clean, 1, 1), GLPUT);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_clean, 1, 1), AOK);
    EXPECT_EQ(Gl_putval(BP_FREE, rfct_clean, 1, 1), GLPUT);
    EXPECT_EQ(Stored<uint8_t>(rfct_clean), 1);
    const uint16_t word = 0xFFFF;
    EXPECT_EQ(Gl_putw(&word, rfct_clean, 1, 2), GLPUT);
}

TEST_F(Allocation, AFullClassCountsTheFailures)
{
    std::memset(pdef[Db_pidx(dbsy_nclass_ntype)].value + 255, 0, 255);  // digital all taken
    EXPECT_EQ(Db_putval(BP_ALLOCATE, rfct_clean, 1, 1), BPALLO);
    EXPECT_EQ(Stored<uint16_t>(erro_bp_alloc), 10001);
    EXPECT_EQ(Db_putval(BP_ALLOCATE, rfct_clean, 1, 2), BPALLO);
    EXPECT_EQ(Stored<uint16_t>(erro_bp_alloc), 10002);
    std::memset(pdef[Db_pidx(dbsy_nclass_ntype)].value, 0, 255);  // analog too
    EXPECT_EQ(Db_putval(BP_ALLOCATE, rfsg_despht_in, 1), BPALLO);
    EXPECT_EQ(Stored<uint16_t>(erro_bp_alloc), 1);
    EXPECT_EQ(Stored<uint8_t>(rfct_clean), 0);
}

TEST_F(Allocation, AnAllocationTheElementRefusesGivesTheSlotBack)
{
    Attach_change_hook(rfct_clean, [](param_change_ctx*) { return 42; });
    EXPECT_EQ(Db_putval(BP_ALLOCATE, rfct_clean, 1, 1), 42);
    EXPECT_EQ(Stored<uint8_t>(rfct_clean), 0);
    EXPECT_EQ(Stored<uint16_t>(dbsy_digi_oi_bdpt_num), BP_FREE);
    EXPECT_EQ(Stored<uint8_t>(dbsy_nclass_ntype, 255), 0xFF);
    EXPECT_EQ(Stored<uint16_t>(boot_digi_pnum), 0);
}

TEST_F(Allocation, AFreeingTheElementRefusesKeepsThePointItNames)
{
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_clean, 1, 1), AOK);
    Store<uint16_t>(dbsy_digi_oi_bdpt_num, 0, 503);
    Attach_change_hook(rfct_clean, [](param_change_ctx*) { return 42; });
    EXPECT_EQ(Db_putval(BP_FREE, rfct_clean, 1, 1), 42);
    EXPECT_EQ(Stored<uint8_t>(rfct_clean), 1);
    EXPECT_EQ(Stored<uint16_t>(dbsy_digi_oi_bdpt_num), 503);
    EXPECT_EQ(Stored<uint8_t>(dbsy_nclass_ntype, 255), 0);
    EXPECT_EQ(Stored<uint16_t>(boot_digi_pnum), rfct_clean);
}

// What a start does to the point references: a working (class R) reference starts from its
// default, then every reference is set from the owner records and ownerless points without an
// address are freed.
void Restart_references(std::initializer_list<uint16_t> pnums)
{
    for (uint16_t pnum : pnums) {
        const pdef_rec& r = pdef[Db_pidx(pnum)];
        if (r.cls[0] == 'R') std::memset(r.value, 0, Pdef_element_count(Db_pidx(pnum)));
    }
    Db_build_point_names(1);
}

TEST_F(Allocation, ANumberWrittenIntoAReferenceKeepsOverARestart)
{
    // One reference kept in the image (a CT unit's node), one working value (a group's suction
    // sensor, any analog type: its slots are sensor inputs).
    const struct {
        uint16_t pnum, bp_num, boot_pnum, boot_dim1;
    } cases[] = {{hvac_ct_addr, dbsy_octl_ct_bdpt_num, boot_octl_pnum, boot_octl_dim1},
                 {rfsg_sctn_psi, dbsy_anlg_si_bdpt_num, boot_anlg_pnum, boot_anlg_dim1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Pdef_name(Db_pidx(c.pnum)));
        SetUp();
        ASSERT_EQ(Db_putval(BP_ALLOCATE, c.pnum, 1), AOK);
        ASSERT_EQ(Db_putval(BP_ALLOCATE, c.pnum, 2), AOK);
        ASSERT_EQ(Stored<uint8_t>(c.pnum, 1), 2);
        EXPECT_EQ(Db_putval(5, c.pnum, 2), AOK);  // slot 5 is free
        EXPECT_EQ(Stored<uint16_t>(c.boot_pnum, 4), c.pnum);
        EXPECT_EQ(Stored<uint8_t>(c.boot_dim1, 4), 2);
        EXPECT_EQ(Stored<uint16_t>(c.boot_pnum, 1), 0) << "the slot it left has no owner";
        EXPECT_EQ(Db_putval(0, c.pnum, 1), AOK);
        Restart_references({c.pnum});
        EXPECT_EQ(Stored<uint8_t>(c.pnum, 0), 0);
        EXPECT_EQ(Stored<uint8_t>(c.pnum, 1), 5);
        // The two points left without owner or address are freed by the start.
        EXPECT_EQ(Stored<uint16_t>(c.bp_num, 0), BP_FREE);
        EXPECT_EQ(Stored<uint16_t>(c.bp_num, 1), BP_FREE);
    }
}

TEST_F(Allocation, AWorkingReferenceRefusesAPointItCouldNotKeep)
{
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfsg_sctn_psi, 1), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfsg_sctn_psi, 2), AOK);
    EXPECT_EQ(Db_putval(2, rfsg_sctn_psi, 1), VAL);
    EXPECT_STREQ(last_hook_refusal.text, "board point 2 belongs to rfsg_sctn_psi(2)");
    const int queued = Queued_bytes();
    EXPECT_EQ(Gl_putval(2, rfsg_sctn_psi, 1), VAL);
    EXPECT_EQ(Queued_bytes(), queued) << "a refused global write reaches no peer";
    EXPECT_EQ(Stored<uint8_t>(rfsg_sctn_psi, 0), 1);
    EXPECT_EQ(Stored<uint16_t>(boot_anlg_pnum, 0), rfsg_sctn_psi);
    EXPECT_EQ(Stored<uint8_t>(boot_anlg_dim1, 0), 1);
    EXPECT_EQ(Stored<uint8_t>(boot_anlg_dim1, 1), 2);
    // An owner record whose reference names another point no longer holds the slot.
    Store<uint8_t>(rfsg_sctn_psi, 1, 0);
    EXPECT_EQ(Db_putval(2, rfsg_sctn_psi, 1), AOK);
    EXPECT_EQ(Stored<uint8_t>(boot_anlg_dim1, 1), 1);
    // A network node beyond the 120 of its class has no owner record to keep it.
    EXPECT_EQ(Db_putval(121, emon_addr, 1), VAL);
    EXPECT_STREQ(last_hook_refusal.text, "there is no board point 121: its points are 1 to 120");
    EXPECT_EQ(Stored<uint8_t>(emon_addr), 0);
    EXPECT_EQ(Db_putval(120, emon_addr, 1), AOK);
    // A reference kept in the image may name a point another one owns; the owner stays.
    ASSERT_EQ(Db_putval(BP_ALLOCATE, hvac_ct_addr, 1), AOK);
    const int node = Stored<uint8_t>(hvac_ct_addr);
    EXPECT_EQ(Db_putval(node, hvac_ct_addr, 2), AOK);
    Restart_references({hvac_ct_addr});
    EXPECT_EQ(Stored<uint8_t>(hvac_ct_addr, 0), node);
    EXPECT_EQ(Stored<uint8_t>(hvac_ct_addr, 1), node);
    EXPECT_EQ(Stored<uint8_t>(boot_octl_dim1, uint32_t(node - 1)), 1);
}

TEST_F(Allocation, AllocationPassesOverAFreeSlotAReferenceNames)
{
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_clean, 1, 1), AOK);  // digital slot 1
    ASSERT_EQ(Db_putval(2, rfct_clean, 1, 2), AOK);            // free slot 2, by number
    EXPECT_EQ(Db_putval(BP_ALLOCATE, rfct_clean, 1, 3), AOK);
    EXPECT_EQ(Stored<uint8_t>(rfct_clean, 2), 3);
    EXPECT_EQ(Stored<uint8_t>(boot_digi_dim2, 1), 2);
}

TEST_F(Allocation, ANumberAfterAnAllocationOrFreeingIsCheckedLikeAnyOther)
{
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_clean, 1, 1), AOK);  // digital slot 1
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_clean, 2, 3), AOK);  // slot 2
    const uint32_t element = 1 * 40 + 2;
    // The element just given its point is no longer the engine's own store.
    EXPECT_EQ(Db_putval(1, rfct_clean, 2, 3), VAL);
    EXPECT_STREQ(last_hook_refusal.text, "board point 1 belongs to rfct_clean(1,1)");
    EXPECT_EQ(Stored<uint8_t>(rfct_clean, element), 2);
    ASSERT_EQ(Db_putval(BP_FREE, rfct_clean, 2, 3), AOK);
    EXPECT_EQ(Db_putval(1, rfct_clean, 2, 3), VAL);
    EXPECT_EQ(Stored<uint8_t>(rfct_clean, element), 0);
    EXPECT_EQ(Stored<uint16_t>(boot_digi_pnum, 0), rfct_clean);
    EXPECT_EQ(Stored<uint8_t>(boot_digi_dim2, 0), 1);
}

TEST_F(Allocation, APointLeftByItsReferenceFollowsTheNextOneGivenItByNumber)
{
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_clean, 1, 1), AOK);  // digital slot 1
    ASSERT_EQ(Db_putval(0, rfct_clean, 1, 1), AOK);            // slot 1 stays taken, without owner
    EXPECT_EQ(Stored<uint16_t>(boot_digi_pnum, 0), 0);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_clean, 2, 3), AOK);  // slot 2
    EXPECT_EQ(Db_putval(1, rfct_clean, 2, 3), AOK);
    EXPECT_EQ(Stored<uint16_t>(boot_digi_pnum, 0), rfct_clean);
    EXPECT_EQ(Stored<uint8_t>(boot_digi_dim1, 0), 2);
    EXPECT_EQ(Stored<uint8_t>(boot_digi_dim2, 0), 3);
    EXPECT_EQ(Stored<uint16_t>(boot_digi_pnum, 1), 0);
    char tag[17];
    EXPECT_EQ(Db_gets(tag, dbsy_digi_oi_bdpt_tag, BPINDEX, 1), AOK);
    EXPECT_STREQ(tag, "RK00SG02CT03");  // group 2 of no rack, circuit 3
}

TEST_F(Write_engine, PutdefaultWritesTheDefaultInTheStorageForm)
{
    Store<int16_t>(rfsg_temp_range, 1, 99);
    Store<uint8_t>(rfcp_unld_pct, 5, 1);
    std::memcpy(pdef[Db_pidx(refr_oil_type)].value, "Old", 4);
    EXPECT_EQ(Db_putdefault(rfsg_temp_range, 2), AOK);
    EXPECT_EQ(Stored<int16_t>(rfsg_temp_range, 1), 20);
    EXPECT_EQ(Db_putdefault(rfcp_unld_pct, 1, 2, 2), AOK);
    EXPECT_EQ(Stored<uint8_t>(rfcp_unld_pct, 5), 50);
    EXPECT_EQ(Db_putdefault(refr_oil_type, 1), AOK);
    EXPECT_EQ(pdef[Db_pidx(refr_oil_type)].value[0], 0);
    EXPECT_EQ(Db_putdefault(1016), PNUM);
}

TEST_F(Write_engine, SlotArrayFormWritesThePreparedArguments)
{
    intptr_t slots[DB_ARG_SLOTS] = {2, 3, 4};
    const int32_t v = 77;
    EXPECT_EQ(Db_write(OP_DB_PUTI, DB_LONG, &v, rfcp_unld_pct, nullptr, slots), AOK);
    EXPECT_EQ(Stored<uint8_t>(rfcp_unld_pct, 1 * 36 + 2 * 4 + 3), 77);
    EXPECT_EQ(Db_write(OP_DB_GETI, DB_LONG, &v, rfcp_unld_pct, nullptr, slots), TYPE);
}

// The value writes of a number into a parameter without change hook take the short way of the
// inline entry points; written through the engine itself instead, each gives the same status,
// stored element, forwarded change, change count and failure record.
enum class put_kind { local_long, local_float, global_long, global_float };

template <class... I>
int Put(bool short_way, put_kind kind, double value, uint16_t pnum, I... idx)
{
    const int32_t whole = int32_t(value);
    const float f = float(value);
    if (short_way) {
        switch (kind) {
        case put_kind::local_long: return Db_putval(whole, pnum, idx...);
        case put_kind::local_float: return Db_putfval(f, pnum, idx...);
        case put_kind::global_long: return Gl_putval(whole, pnum, idx...);
        case put_kind::global_float: return Gl_putfval(f, pnum, idx...);
        }
    }
    return Db_counted_call(sizeof...(I), [&] {
        switch (kind) {
        case put_kind::local_long: return db_entry::Db_putval(whole, pnum, idx...);
        case put_kind::local_float: return db_entry::Db_putfval(f, pnum, idx...);
        case put_kind::global_long: return db_entry::Gl_putval(whole, pnum, idx...);
        default: return db_entry::Gl_putfval(f, pnum, idx...);
        }
    });
}

// The stored number of an element (floats in tenths).
int32_t Stored_number(uint16_t pnum, uint32_t element)
{
    const pdef_rec& r = pdef[Db_pidx(pnum)];
    switch (r.storage) {
    case DB_BYTE: return Stored<uint8_t>(pnum, element);
    case DB_WORD: return Stored<uint16_t>(pnum, element);
    case DB_LONG: return Stored<int32_t>(pnum, element);
    case DB_FLOAT:
        if (r.esize == 4) return Stored<int32_t>(pnum, element);
        [[fallthrough]];
    default: return Stored<int16_t>(pnum, element);
    }
}

void Put_number(uint16_t pnum, uint32_t element, int32_t v)
{
    const pdef_rec& r = pdef[Db_pidx(pnum)];
    std::memcpy(r.value + element * r.esize, &v, r.esize);  // little-endian host
}

TEST_F(Write_engine, ValueWritesWithoutHookDoWhatTheEngineDoes)
{
    dimension_list sg2_ct5{};
    sg2_ct5.index[DIM_SG] = 2;
    sg2_ct5.index[DIM_CT] = 5;
    static const dimension_list* list = nullptr;
    list = &sg2_ct5;
    constexpr int NOT_QUEUED = -1;
    struct write_case {
        const char* what;
        int (*write)(bool short_way);
        uint16_t pnum;
        uint32_t element;     // linear element written
        int32_t before;       // stored number before the write
        int status;
        int32_t after;        // stored number after it (floats in tenths)
        int indexes[3];       // forwarded address (0 after the last), or NOT_QUEUED
        uint16_t counted;     // changes counted (the parameter is tracked)
        uint32_t refusals;    // values the limits refused
    };
    // rfsg_roc_accum_limit: signed word by suction group (5), limits the whole range.
    // rfct_mlc_target: 2-byte float by SG x CT (40) x CA (15); element (s-1)*600 + (c-1)*15 + (a-1).
    // refr_slope_samples: byte by SG, scope L, limits 3 to 15, default 5.
    // rfcp_status: byte by SG x CP (9), limits 0 to 20.
    // rfct_defr_man_term_enable: byte by SG x CT, limits 0 to 1.
    // rfct_lt_mon_annun_rlys_sel: byte per analog board point.
    // emon_wnp_pfavg: 4-byte float by energy meter.
    // parm_offset: long, scope L, limits -1 to 1048575, default -2.
    const write_case cases[] = {
        {"global change", [](bool s) { return Put(s, put_kind::global_long, 7, rfsg_roc_accum_limit, 3); },
         rfsg_roc_accum_limit, 2, 2, AOK, 7, {3}, 1, 0},
        {"global, unchanged", [](bool s) { return Put(s, put_kind::global_long, 7, rfsg_roc_accum_limit, 3); },
         rfsg_roc_accum_limit, 2, 7, AOK, 7, {NOT_QUEUED}, 0, 0},
        {"local change", [](bool s) { return Put(s, put_kind::local_long, -5, rfsg_roc_accum_limit, 4); },
         rfsg_roc_accum_limit, 3, 2, AOK, -5, {NOT_QUEUED}, 1, 0},
        {"float rounded to tenths",
         [](bool s) { return Put(s, put_kind::global_float, 12.34, rfct_mlc_target, 2, 40, 15); },
         rfct_mlc_target, 1 * 600 + 39 * 15 + 14, 0, AOK, 123, {2, 40, 15}, 1, 0},
        {"negative half tenth away from zero",
         [](bool s) { return Put(s, put_kind::local_float, -0.25, rfct_mlc_target, 1, 1, 2); },
         rfct_mlc_target, 1, 0, AOK, -3, {NOT_QUEUED}, 1, 0},
        {"whole number into tenths", [](bool s) { return Put(s, put_kind::global_long, -3, rfct_mlc_target, 1, 1, 1); },
         rfct_mlc_target, 0, 0, AOK, -30, {1, 1, 1}, 1, 0},
        {"not a number", [](bool s) { return Put(s, put_kind::global_float, NAN, rfct_mlc_target, 1, 1, 1); },
         rfct_mlc_target, 0, 4, VAL, 4, {NOT_QUEUED}, 0, 0},
        {"above the limit", [](bool s) { return Put(s, put_kind::global_long, 21, rfcp_status, 1, 2); },
         rfcp_status, 1, 3, VAL, 3, {NOT_QUEUED}, 0, 1},
        {"at the limit", [](bool s) { return Put(s, put_kind::global_long, 20, rfcp_status, 1, 2); },
         rfcp_status, 1, 3, AOK, 20, {1, 2}, 1, 0},
        {"local scope is not forwarded", [](bool s) { return Put(s, put_kind::global_long, 4, refr_slope_samples, 2); },
         refr_slope_samples, 1, 5, AOK, 4, {NOT_QUEUED}, 1, 0},
        {"below the minimum", [](bool s) { return Put(s, put_kind::global_long, 2, refr_slope_samples, 2); },
         refr_slope_samples, 1, 4, VAL, 4, {NOT_QUEUED}, 0, 1},
        {"the default passes outside the limits",
         [](bool s) { return Put(s, put_kind::global_long, -2, parm_offset, 1); },
         parm_offset, 0, 0, AOK, -2, {NOT_QUEUED}, 1, 0},
        {"outside the limits", [](bool s) { return Put(s, put_kind::global_long, -3, parm_offset, 1); },
         parm_offset, 0, 0, VAL, 0, {NOT_QUEUED}, 0, 1},
        {"dimension list",
         [](bool s) { return Put(s, put_kind::global_long, 1, rfct_defr_man_term_enable, DIMLIST, list); },
         rfct_defr_man_term_enable, 1 * 40 + 4, 0, AOK, 1, {2, 5}, 1, 0},
        {"board point", [](bool s) { return Put(s, put_kind::global_long, 9, rfct_lt_mon_annun_rlys_sel, BPINDEX, 7); },
         rfct_lt_mon_annun_rlys_sel, 6, 0, AOK, 9, {BPINDEX, 7}, 1, 0},
        {"four-byte float", [](bool s) { return Put(s, put_kind::global_float, -1.25, emon_wnp_pfavg, 1); },
         emon_wnp_pfavg, 0, 0, AOK, -13, {1}, 1, 0},
    };
    for (const write_case& c : cases) {
        Track(c.pnum);
        const int pidx = Db_pidx(c.pnum);
        struct outcome {
            int status;
            int32_t after;
            std::vector<uint8_t> queued;
            uint16_t counted;
            uint8_t failures;
            uint32_t refusals;
        };
        outcome ways[2];
        for (int way = 0; way < 2; ++way) {
            Put_number(c.pnum, c.element, c.before);
            Store<uint16_t>(quik_prc, uint32_t(pidx), 0);
            Store<uint8_t>(erro_write_count, uint32_t(pidx), 0);
            Store<uint8_t>(syst_num_of_connected_units, 0, 0);
            Flush_param_changes();
            Store<uint8_t>(syst_num_of_connected_units, 0, 2);
            const uint32_t refusals = last_value_refusal.count;
            outcome& o = ways[way];
            o.status = c.write(way == 0);
            o.after = Stored_number(c.pnum, c.element);
            int n = 0;
            const uint8_t* block = Pending_param_changes(&n);
            o.queued.assign(block, block + n);
            o.counted = Changes(c.pnum);
            o.failures = Stored<uint8_t>(erro_write_count, uint32_t(pidx));
            o.refusals = last_value_refusal.count - refusals;
        }
        const outcome& o = ways[0];
        EXPECT_EQ(o.status, c.status) << c.what;
        EXPECT_EQ(o.after, c.after) << c.what;
        EXPECT_EQ(o.counted, c.counted) << c.what;
        EXPECT_EQ(o.failures, c.status == AOK ? 0 : 1) << c.what;
        EXPECT_EQ(o.refusals, c.refusals) << c.what;
        if (c.indexes[0] == NOT_QUEUED) {
            EXPECT_TRUE(o.queued.empty()) << c.what;
        } else {
            ASSERT_GE(o.queued.size(), 3u) << c.what;
            uint16_t pnum;
            std::memcpy(&pnum, o.queued.data(), 2);
            EXPECT_EQ(pnum, c.pnum) << c.what;
            const int n = o.queued[2] & 0x0F;
            std::vector<int> got;
            for (int i = 0; i < n; ++i) {
                uint16_t x;
                std::memcpy(&x, o.queued.data() + 3 + 2 * i, 2);
                got.push_back(x);
            }
            std::vector<int> want;
            for (int i = 0; i < 3 && c.indexes[i] != 0; ++i) want.push_back(c.indexes[i]);
            EXPECT_EQ(got, want) << c.what;
        }
        EXPECT_EQ(ways[1].status, o.status) << c.what;
        EXPECT_EQ(ways[1].after, o.after) << c.what;
        EXPECT_EQ(ways[1].queued, o.queued) << c.what;
        EXPECT_EQ(ways[1].counted, o.counted) << c.what;
        EXPECT_EQ(ways[1].failures, o.failures) << c.what;
        EXPECT_EQ(ways[1].refusals, o.refusals) << c.what;
    }
}

// A time of day is hours x 100 + minutes, 00:00 to 23:59: any other number is refused (VAL,
// recorded as a refusal that is no limit) and the element keeps what it held, by both ways of a
// write. A signed time is an offset of up to a day either side of the store hours.
// rfhr_flush_start_time: word time of day by rack (limits 0 to 2359);
// rfdc_on_time: word time of day by SG x CT x DOW (limits of the whole word);
// hvac_ct_schedule1_on_times: signed time by AH x CTSCH x DOW.
TEST_F(Write_engine, TimesOfDayTakeOnlyHoursAndMinutes)
{
    // Element 1 of each parameter (the first element of its first index or indexes).
    static const auto rack_time = [](bool w, int32_t v) { return Put(w, put_kind::local_long, v, rfhr_flush_start_time, 1); };
    static const auto jqv_time = [](bool w, int32_t v) { return Put(w, put_kind::local_long, v, rfdc_on_time, 1, 1, 1); };
    static const auto offset = [](bool w, int32_t v) {
        return Put(w, put_kind::local_long, v, hvac_ct_schedule1_on_times, 1, 1, 1);
    };
    struct time_case {
        uint16_t pnum;
        int (*write)(bool short_way, int32_t v);
        int32_t value;
        bool stored;
        bool beyond_limits;   // refused by the limits rather than as no time of day
    };
    const time_case cases[] = {
        {rfdc_on_time, jqv_time, 0, true, false},     {rfdc_on_time, jqv_time, 2359, true, false},
        {rfdc_on_time, jqv_time, 1259, true, false},  {rfdc_on_time, jqv_time, 1260, false, false},
        {rfdc_on_time, jqv_time, 2360, false, false}, {rfdc_on_time, jqv_time, 2400, false, false},
        {rfdc_on_time, jqv_time, 2599, false, false}, {rfdc_on_time, jqv_time, 9999, false, false},
        {rfdc_on_time, jqv_time, 3030, false, false}, {rfhr_flush_start_time, rack_time, 2359, true, false},
        {rfhr_flush_start_time, rack_time, 2260, false, false},
        {rfhr_flush_start_time, rack_time, 2400, false, true},
        {hvac_ct_schedule1_on_times, offset, -130, true, false},
        {hvac_ct_schedule1_on_times, offset, 2400, true, false},
        {hvac_ct_schedule1_on_times, offset, -2400, true, false},
        {hvac_ct_schedule1_on_times, offset, -1260, false, false},
        {hvac_ct_schedule1_on_times, offset, 2401, false, false},
        {hvac_ct_schedule1_on_times, offset, -2460, false, false},
    };
    constexpr int32_t BEFORE = 815;
    for (const time_case& c : cases) {
        for (int way = 0; way < 2; ++way) {
            SCOPED_TRACE(testing::Message() << pdef_names + pdef[Db_pidx(c.pnum)].name << " " << c.value
                                            << (way == 0 ? " short way" : " engine"));
            Put_number(c.pnum, 0, BEFORE);
            const uint32_t refusals = last_value_refusal.count;
            EXPECT_EQ(c.write(way == 0, c.value), c.stored ? AOK : VAL);
            EXPECT_EQ(Stored_number(c.pnum, 0), c.stored ? c.value : BEFORE);
            EXPECT_EQ(last_value_refusal.count - refusals, c.stored ? 0u : 1u);
            if (!c.stored) {
                EXPECT_EQ(last_value_refusal.time_of_day, !c.beyond_limits);
            }
        }
    }
}

}  // namespace

}  // namespace write_engine_test_file
