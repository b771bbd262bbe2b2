// What the remote data interface answers for each write and command, by how it ends: carried
// out, refused (no login that covers it), or failed (the database did not take the value: a
// change hook refused it, or the value cannot be). Only a carried-out one answers as done, is
// audited, and leaves the value changed; the others answer with the request's own refusal.
// (The device writes of generic nodes, whose "busy" rows are a node request that waits for its
// answer, have their tables in rlm_generic_test.cpp.)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Database/pdef.h"
#include "Mmi/audit.h"
#include "Mmi/put/puts_clock.h"
#include "kernel/rtim.h"
#include "network/rlm_access.h"
#include "network/rlm_params.h"
#include "network/tests/rlm_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace rlm_outcomes_test_file {

namespace {

using namespace rlm_test;
using bytes = std::vector<uint8_t>;

constexpr int SUPERVISOR = 1;
constexpr int VALUE_REFUSED = 6;  // the status a refusing change hook answers (VAL)

enum class ends { done, refused, failed };

// One way a request kind ends: the request, the parameter whose store fails (0: none; the
// request itself cannot be carried out), and what the reply holds.
struct outcome {
    ends how;
    bytes request;
    uint16_t refusing = 0;   // the parameter whose change hook refuses the store
    size_t length = 0;       // of the reply data
    int at = -1;             // a reply byte checked, -1 none
    uint8_t byte = 0;
};

struct kind {
    const char* name;
    uint16_t sub;
    std::function<void()> prepare;
    std::function<int64_t()> value;  // what the request changes
    int64_t before, after;           // that value before, and once carried out
    std::vector<outcome> outcomes;
};

class Rlm_outcomes : public Rlm_fixture {
protected:
    void SetUp() override
    {
        Rlm_fixture::SetUp();
        Add_user(SUPERVISOR);
        Rtim_install();
    }
};

TEST_F(Rlm_outcomes, OnlyACarriedOutWriteAnswersDoneIsAuditedAndChangesTheValue)
{
    int relay = 0;
    const bytes r = Wire(&relay, 1, 9201, rfct_defr, 1, 2);
    const uint8_t s = SUPERVISOR, a = USER_ACCOUNT;
    const uint16_t target = rfct_target_temp;
    const bytes set_point = {UNIT, 0, 0, s, a, uint8_t(target >> 8), uint8_t(target), 1, 2, 1, 0x01, 0x63, 0};
    const std::vector<kind> kinds = {
        {"alarm acknowledge (5)", RLM_ALARM_ACK,
         [] {
             Db_putval(1, alog_count);
             Db_putval(10, alog_cursor);
             Db_putval(0, alog_acknowledge, 10);
         },
         [] { return int64_t(Db_getval(alog_acknowledge, 10)); }, 0, 0x0102,
         {{ends::done, {0x01, 0x02, 9}},
          {ends::refused, {0x01, 0x02, 9}},
          {ends::failed, {0x01, 0x02, 9}, alog_acknowledge}}},
        {"alarm-log clear (7)", RLM_ALARM_CLEAR,
         [] {
             // Cleared by hand: the command's own hook runs only the commands it knows.
             const int p = Db_pidx(dbsy_global_command);
             const param_change_hook kept = db_change_hook_override[p];
             db_change_hook_override[p] = test_hooks::Accept_every_value;
             uint8_t none[32] = {};
             Db_puta(none, dbsy_global_command);
             db_change_hook_override[p] = kept;
         },
         [] {
             uint8_t command[32] = {};
             Db_geta(command, dbsy_global_command);
             return int64_t(int32_t(get_u32le(command)));
         },
         0, -11,
         {{ends::done, {254}}, {ends::refused, {254}}, {ends::failed, {254}, dbsy_global_command}}},
        {"set-point write (26)", RLM_PARAM_WRITE, [] { Db_putfval(30.0f, rfct_target_temp, 1, 2); },
         [] { return int64_t(Db_getfval(rfct_target_temp, 1, 2) * 10.0f + 0.5f); }, 300, 355,
         {{ends::done, set_point, 0, 13, 12, 0},
          {ends::refused, set_point, 0, 13, 12, RLM_NOT_WRITTEN},
          {ends::failed, set_point, rfct_target_temp, 13, 12, VALUE_REFUSED}}},
        {"circuit defrost (31)", RLM_CIRCUIT_CMD,
         [] {
             Db_putval(0, rfct_type, 1, 2);
             Db_putval(0, rfct_manual_defr_state, 1, 2);
         },
         [] { return int64_t(Db_getval(rfct_manual_defr_state, 1, 2)); }, 0, 1,
         {{ends::done, {UNIT, 0, 0, 1, 1, 2, 1, s, a}, 0, 9},
          {ends::refused, {UNIT, 0, 0, 1, 1, 2, 1, s, a}, 0, 1},
          {ends::failed, {UNIT, 0, 0, 1, 1, 2, 1, s, a}, rfct_manual_defr_state, 1}}},
        {"lighting zone (32)", RLM_ZONE_CMD, [] { Db_putval(0, lite_zone_status, 4); },
         [] { return int64_t(Db_getval(lite_zone_status, 4)); }, 0, 2,
         {{ends::done, {UNIT, 0, 0, 4, 1, s, a}, 0, 6},
          {ends::refused, {UNIT, 0, 0, 4, 1, s, a}, 0, 1},
          {ends::failed, {UNIT, 0, 0, 4, 1, s, a}, lite_zone_status, 1}}},
        {"output override (38)", RLM_OUTPUT_CMD,
         [relay] {
             Db_putval(0, digi_override_status, BPINDEX, relay);
             Db_putval(0, digi_current_value, BPINDEX, relay);
         },
         [relay] { return int64_t(Db_getval(digi_override_status, BPINDEX, relay) * 10 + Db_getval(digi_current_value, BPINDEX, relay)); },
         0, 21,
         {{ends::done, {0, 0, UNIT, r[0], r[1], r[2], r[3], 2}, 0, 0},
          {ends::refused, {0, 0, UNIT, r[0], r[1], r[2], r[3], 2}, 0, 1, 0, 4},
          {ends::failed, {0, 0, UNIT, r[0], r[1], r[2], r[3], 2}, digi_override_status, 1, 0, 5},
          {ends::failed, {0, 0, UNIT, r[0], r[1], r[2], r[3], 2}, digi_current_value, 1, 0, 5}}},
        {"clock setting (40)", RLM_SET_TIME, [] { kernel_test::Log_clear(); },
         [] { return int64_t(kernel_test::Log_count("RLM clock set to")); }, 0, 1,
         {{ends::done, {1, 2, 30, 10, 20, 30}, 0, 6, 0, 1},
          {ends::refused, {1, 2, 30, 10, 20, 30}, 0, 0},
          {ends::failed, {31, 2, 30, 10, 20, 30}, 0, 0}}},  // 31 February
    };
    for (const kind& k : kinds) {
        for (const outcome& o : k.outcomes) {
            SCOPED_TRACE(std::string(k.name) + (o.how == ends::done ? ": done" : o.how == ends::refused ? ": refused" : ": failed"));
            Rlm_access_reset();
            if (o.how != ends::refused) {
                EXPECT_EQ(Log_in_as(SUPERVISOR), "auth:0102");
            }
            k.prepare();
            ASSERT_EQ(k.value(), k.before);
            const int pidx = o.refusing ? Db_pidx(o.refusing) : -1;
            const param_change_hook kept = pidx >= 0 ? db_change_hook_override[pidx] : nullptr;
            if (pidx >= 0) db_change_hook_override[pidx] = [](param_change_ctx*) { return VALUE_REFUSED; };
            const uint16_t entry = Audit_last_entry();
            const reply answer = Ask(k.sub, o.request);
            if (pidx >= 0) db_change_hook_override[pidx] = kept;
            EXPECT_EQ(answer.data.size(), o.length);
            if (o.at >= 0) {
                EXPECT_EQ(answer[size_t(o.at)], o.byte);
            }
            const bool done = o.how == ends::done;
            // An output command makes no audit entry; the others only when carried out.
            EXPECT_EQ(Audit_last_entry() != entry, done && k.sub != RLM_OUTPUT_CMD) << "audited only when carried out";
            EXPECT_EQ(k.value(), done ? k.after : k.before) << "changed only when carried out";
        }
    }
}

}  // namespace

}  // namespace rlm_outcomes_test_file
