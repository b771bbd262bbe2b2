// What change hooks rely on, seen from a hook: the values, flag and operation of each write,
// refusals that restore the old value while cascaded writes stay, the dimension list shared by
// the elements of one write, and the change notification byte for byte.
#include "hooks/hook_contract.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace hook_contract_test_file {

namespace {

struct seen {
    int op, flag, new_value, old_value, sg, ct;
};
std::vector<seen> calls;
std::vector<std::vector<uint8_t>> sent;  // header and payload of each message the link task got

template <int Id>
void Recording_entry(task_msg* msg)
{
    Mark_task_running(Id);
    if (Id == 219) sent.emplace_back(msg->bytes, msg->bytes + TASK_MSG_HEADER + Msg_len(msg));
    Release_buffer(msg, Id);
}

template <int... I>
void Install_recorders(std::integer_sequence<int, I...>)
{
    (Set_task_entry(200 + I, &Recording_entry<200 + I>), ...);
}

// Records the call; refuses 10.0 and anything for circuit 2; writes circuit 5's target when
// asked (a cascade made before a refusal); notifies every change.
int Recording_hook(param_change_ctx* ctx)
{
    const int sg = ctx->dims->index[DIM_SG], ct = ctx->dims->index[DIM_CT];
    calls.push_back({Hook_op(ctx), ctx->flag, Hook_new(ctx), Hook_old(ctx), sg, ct});
    if (Hook_new(ctx) == 777) Db_putval(1, rfct_mlc_include_circuit, sg, 5);
    if (ctx->flag != 0) Notify_param_change(ctx);
    if (Hook_new(ctx) == 100 || ct == 2 || Hook_new(ctx) == 777) return VAL;
    return AOK;
}

// Leaves a mark in an entry outside the parameter's dimensions and reports what it found there.
int Marking_hook(param_change_ctx* ctx)
{
    calls.push_back({Hook_op(ctx), ctx->flag, ctx->dims->index[DIM_AH], 0, 0, ctx->dims->index[DIM_CT]});
    ctx->dims->index[DIM_AH] = 40 + ctx->dims->index[DIM_CT];
    return AOK;
}

int Notifying_hook(param_change_ctx* ctx)
{
    Notify_param_change(ctx);
    return AOK;
}

class HookContract : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        this_unit_addr = 1;
        rs485_or_eth485 = 0;
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        Install_recorders(std::make_integer_sequence<int, 35>{});
        Kernel_start();
        calls.clear();
        sent.clear();
    }
    void TearDown() override
    {
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        this_unit_addr = 0;
        Kernel_fixture::TearDown();
    }
    static void Attach(uint16_t pnum, param_change_hook h) { db_change_hook_override[Db_pidx(pnum)] = h; }
};

TEST_F(HookContract, EachWriteReachesTheHookWithItsValuesFlagAndOperation)
{
    Attach(rfct_target_temp, Recording_hook);
    const struct {
        const char* what;
        int (*write)();
        int status, op, flag, new_value, old_value, stored;
    } cases[] = {
        {"float in tenths", [] { return Db_putfval(22.5f, rfct_target_temp, 1, 3); }, AOK, 27, 1, 225, 0, 225},
        {"equal value", [] { return Db_putfval(22.5f, rfct_target_temp, 1, 3); }, AOK, 27, 0, 225, 225, 225},
        {"forced equal value", [] { return Db_forceval(22, rfct_target_temp, 1, 3); }, AOK, 28, 2, 220, 225, 220},
        {"forced again", [] { return Db_forceval(22, rfct_target_temp, 1, 3); }, AOK, 28, 2, 220, 220, 220},
        {"refused", [] { return Db_putfval(10.0f, rfct_target_temp, 1, 3); }, VAL, 27, 1, 100, 220, 220},
        {"default write", [] { return Db_putdefault(rfct_target_temp, 1, 3); }, AOK, 29, 1, 0, 220, 0},
        {"global write", [] { return Gl_putval(-4, rfct_target_temp, 1, 3); }, AOK, 39, 1, -40, 0, -40},
    };
    for (const auto& c : cases) {
        calls.clear();
        EXPECT_EQ(c.write(), c.status) << c.what;
        ASSERT_EQ(calls.size(), 1u) << c.what;
        const seen& s = calls[0];
        EXPECT_EQ(s.op, c.op) << c.what;
        EXPECT_EQ(s.flag, c.flag) << c.what;
        EXPECT_EQ(s.new_value, c.new_value) << c.what;
        EXPECT_EQ(s.old_value, c.old_value) << c.what;
        EXPECT_EQ(s.sg * 100 + s.ct, 103) << c.what;
        float f = 0;
        Db_getf(&f, rfct_target_temp, 1, 3);
        EXPECT_FLOAT_EQ(f * 10, float(c.stored)) << c.what;
    }
}

TEST_F(HookContract, ARefusedElementKeepsItsValueTheOthersAndCascadesStay)
{
    Attach(rfct_target_temp, Recording_hook);
    // Circuit 2 refuses; the rest of the group takes the value; the status names the first
    // refusal.
    EXPECT_EQ(Db_putfval(5.0f, rfct_target_temp, 2, RANGE, 1, 4), VAL);
    float f[4];
    for (int ct = 1; ct <= 4; ++ct) Db_getf(&f[ct - 1], rfct_target_temp, 2, ct);
    EXPECT_FLOAT_EQ(f[0], 5.0f);
    EXPECT_FLOAT_EQ(f[1], 0.0f);
    EXPECT_FLOAT_EQ(f[2], 5.0f);
    EXPECT_FLOAT_EQ(f[3], 5.0f);
    EXPECT_EQ(calls.size(), 4u);

    // A hook that writes another parameter and then refuses: the cascade stays.
    Db_putval(0, rfct_mlc_include_circuit, 3, 5);
    EXPECT_EQ(Db_putfval(77.7f, rfct_target_temp, 3, 1), VAL);
    EXPECT_EQ(Db_getval(rfct_target_temp, 3, 1), 0);
    EXPECT_EQ(Db_getval(rfct_mlc_include_circuit, 3, 5), 1);
}

TEST_F(HookContract, TheDimensionListBelongsToTheWholeWrite)
{
    Attach(rfct_target_temp, Marking_hook);
    Db_putfval(1.0f, rfct_target_temp, 1, RANGE, 1, 3);
    ASSERT_EQ(calls.size(), 3u);
    // Element 2 sees the mark element 1 left, element 3 that of element 2.
    EXPECT_EQ(calls[1].new_value, 41);
    EXPECT_EQ(calls[2].new_value, 42);
    // A new write starts with a list of its own.
    calls.clear();
    Db_putfval(2.0f, rfct_target_temp, 1, 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].new_value, 41);
}

std::vector<uint8_t> Le16(uint16_t v) { return {uint8_t(v & 0xFF), uint8_t(v >> 8)}; }

std::vector<uint8_t> Notification(uint8_t type, uint16_t pnum, uint16_t i1, uint16_t i2, uint16_t i3,
                                  const void* value, size_t n)
{
    std::vector<uint8_t> m;
    auto add = [&](std::vector<uint8_t> b) { m.insert(m.end(), b.begin(), b.end()); };
    add({0, 0, 0, 0});                        // kind 0, second word 0
    add(Le16(828));
    add(Le16(1 * 256 + 201));                 // from this unit's user interface
    add(Le16(0xC8C8));
    add({0, 0, 1, 2});                        // sub-address, sequence, flags, option
    add(Le16(uint16_t(12 + (type == 5 || type == 6 ? n : 4))));
    add({type, 0});
    add(Le16(pnum));
    add(Le16(0));
    add(Le16(i1));
    add(Le16(i2));
    add(Le16(i3));
    const auto* v = static_cast<const uint8_t*>(value);
    m.insert(m.end(), v, v + n);
    return m;
}

TEST_F(HookContract, TheNotificationCarriesTheElementByteForByte)
{
    Attach(rfct_target_temp, Notifying_hook);
    Attach(rfsg_edited_name, Notifying_hook);
    Attach(rfct_mlc_include_circuit, Notifying_hook);

    Db_putfval(22.5f, rfct_target_temp, 2, 3);
    const float f = 22.5f;
    uint8_t name[11] = {'D', 'e', 'l', 'i'};
    const int32_t one = 0;
    const struct {
        const char* what;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"float", Notification(2, rfct_target_temp, 2, 3, 0, &f, 4)},
        {"text", Notification(5, rfsg_edited_name, 4, 0, 0, name, 11)},
        {"byte", Notification(4, rfct_mlc_include_circuit, 1, 7, 0, &one, 4)},
    };
    Db_puts("Deli", rfsg_edited_name, 4);
    Db_putval(0, rfct_mlc_include_circuit, 1, 7);
    ASSERT_EQ(sent.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(sent[k], cases[k].expected) << cases[k].what;
    }
}

TEST_F(HookContract, NothingIsNotifiedInGatewayModeOrForHeartbeatWrites)
{
    Attach(rfct_target_temp, Notifying_hook);
    const int32_t five = 5;
    Gl_hbput(DB_LONG, &five, rfct_target_temp, 1, 1);
    EXPECT_TRUE(sent.empty());
    unit_type = UNIT_GATEWAY;
    Db_putval(6, rfct_target_temp, 1, 1);
    unit_type = UNIT_CONTROLLER;
    EXPECT_TRUE(sent.empty());
    Db_putval(7, rfct_target_temp, 1, 1);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(HookContract, CountRangesAndScheduleRecords)
{
    dimension_list list{};
    param_change_ctx ctx{};
    ctx.dims = &list;
    const struct {
        int32_t now, before, op, first, last;
    } counts[] = {{5, 2, HOOK_ALLOC, 3, 5}, {2, 5, HOOK_FREE, 3, 5}, {3, 3, HOOK_ALLOC, 3, 3}, {0, 1, HOOK_FREE, 1, 1}};
    for (const auto& c : counts) {
        ctx.value = c.now;
        std::memcpy(ctx.old, &c.before, 4);
        EXPECT_EQ(Count_change_op(&ctx), c.op);
        EXPECT_EQ(Count_change_first(&ctx), c.first);
        EXPECT_EQ(Count_change_last(&ctx), c.last);
    }

    // Air handler 2: schedule 1 standard 06:30 to 21:15, schedule 2 relative 01:00 to 02:30,
    // schedule 3 standard from 22:00 to midnight (off time 0).
    const struct {
        int sched, type, on, off, days, hdays;
        uint16_t w0, w1;
    } scheds[] = {
        {1, 10, 630, 2115, 0x3E, 1, 390, 1275 - 390},
        {2, 11, 100, 230, 0x41, 0, uint16_t((60 + 1440) | 0x8000), 150 + 1440},
        {3, 10, 2200, 0, 0x7F, 2, 1320, 120},
    };
    for (const auto& s : scheds) {
        Db_putval(s.type, rtc_sched_type, 2, s.sched);
        Db_putval(s.on, rtc_sched_ontime, 2, s.sched);
        Db_putval(s.off, rtc_sched_offtime, 2, s.sched);
        Db_putval(s.days, rtc_sched_days, 2, s.sched);
        Db_putval(s.hdays, rtc_sched_hdays, 2, s.sched);
    }
    list.index[DIM_AH] = 2;
    int32_t before = 0;
    ctx.value = 3;
    std::memcpy(ctx.old, &before, 4);
    EXPECT_EQ(Pack_rtc_schedules(&ctx, rtc_init_sched, rtc_num_of_scheds), AOK);
    for (const auto& s : scheds) {
        uint8_t rec[6] = {};
        Db_geta(rec, rtc_init_sched, 2, s.sched);
        uint16_t w0, w1;
        std::memcpy(&w0, rec, 2);
        std::memcpy(&w1, rec + 2, 2);
        EXPECT_EQ(w0, s.w0) << s.sched;
        EXPECT_EQ(w1, s.w1) << s.sched;
        EXPECT_EQ(rec[4], s.days) << s.sched;
        EXPECT_EQ(rec[5], s.hdays) << s.sched;
    }
    // Shrinking to one clears records 2 and 3.
    ctx.value = 1;
    before = 3;
    std::memcpy(ctx.old, &before, 4);
    EXPECT_EQ(Pack_rtc_schedules(&ctx, rtc_init_sched, rtc_num_of_scheds), AOK);
    const uint8_t zero[6] = {};
    for (int s = 2; s <= 3; ++s) {
        uint8_t rec[6] = {1};
        Db_geta(rec, rtc_init_sched, 2, s);
        EXPECT_EQ(std::memcmp(rec, zero, 6), 0) << s;
    }
    uint8_t rec1[6] = {};
    Db_geta(rec1, rtc_init_sched, 2, 1);
    EXPECT_EQ(rec1[4], 0x3E);
}

}  // namespace

}  // namespace hook_contract_test_file
