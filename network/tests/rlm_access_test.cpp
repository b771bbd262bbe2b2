// The writes and commands of the remote data interface are carried out only for a requester
// that logged in with a valid access code, as long as the login lasts and as far as its level
// covers them; each carried-out one is audited under that user, each refusal logged, and no
// access code ever appears in a line.
#include <gtest/gtest.h>

#include <functional>

#include "Mmi/audit.h"
#include "Mmi/put/puts_clock.h"
#include "ids/field_phrases.h"
#include "network/rlm_access.h"
#include "network/rlm_params.h"
#include "network/tests/rlm_fixture.h"
#include "platform/loop.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace rlm_access_test_file {

namespace {

using namespace rlm_test;

constexpr int SUPERVISOR = 1;  // level 0
constexpr int REFRIG = 3;      // level 2: refrigeration and lighting, not HVAC, clock or outputs
constexpr int ALARMS = 7;      // level 6: alarm acknowledge only

class Rlm_access : public Rlm_fixture {
protected:
    void SetUp() override
    {
        Rlm_fixture::SetUp();
        for (const int slot : {SUPERVISOR, REFRIG, ALARMS}) Add_user(slot);
    }
};

// One write or command: how to make it possible, the request, and whether it was carried out.
struct action {
    const char* name;
    uint16_t sub;
    std::vector<uint8_t> request;  // names user SUPERVISOR where the request names a user
    int lowest_refused;            // a slot whose level does not cover it (0: every level does)
    std::function<void()> prepare;
    std::function<bool()> done;
};

std::vector<action> Actions(int relay_bpidx, const std::vector<uint8_t>& relay)
{
    const uint8_t s = SUPERVISOR, a = USER_ACCOUNT;
    const uint16_t target = rfct_target_temp;
    return {
        {"alarm acknowledge", RLM_ALARM_ACK, {0x01, 0x02, 9}, 0,
         [] {
             Db_putval(1, alog_count);
             Db_putval(10, alog_cursor);
             Db_putval(0, alog_acknowledge, 10);
         },
         [] { return Db_getval(alog_acknowledge, 10) == 0x0102; }},
        {"alarm-log clear", RLM_ALARM_CLEAR, {254}, REFRIG,
         [] {
             uint8_t none[32] = {};
             Db_puta(none, dbsy_global_command);
         },
         [] {
             uint8_t command[32] = {};
             Db_geta(command, dbsy_global_command);
             // The global command's hook carries command 11 out and marks it done (negated).
             return get_u32le(command) == uint32_t(-11);
         }},
        {"set-point write", RLM_PARAM_WRITE,
         {UNIT, 0, 0, s, a, uint8_t(target >> 8), uint8_t(target), 1, 2, 1, 0x01, 0x63, 0}, ALARMS,
         [] { Db_putfval(30.0f, rfct_target_temp, 1, 2); },
         [] { return Db_getfval(rfct_target_temp, 1, 2) > 35.0f; }},
        {"circuit command", RLM_CIRCUIT_CMD, {UNIT, 0, 0, 1, 1, 2, 1, s, a}, ALARMS,
         [] {
             Db_putval(0, rfct_type, 1, 2);
             Db_putval(0, rfct_manual_defr_state, 1, 2);
         },
         [] { return Db_getval(rfct_manual_defr_state, 1, 2) == 1; }},
        {"lighting command", RLM_ZONE_CMD, {UNIT, 0, 0, 4, 1, s, a}, ALARMS,
         [] { Db_putval(0, lite_zone_status, 4); },
         [] { return Db_getval(lite_zone_status, 4) == 2; }},
        {"output override", RLM_OUTPUT_CMD, {0, 0, UNIT, relay[0], relay[1], relay[2], relay[3], 2}, REFRIG,
         [relay_bpidx] { Db_putval(0, digi_override_status, BPINDEX, relay_bpidx); },
         [relay_bpidx] { return Db_getval(digi_override_status, BPINDEX, relay_bpidx) == 2; }},
        {"clock setting", RLM_SET_TIME, {0x3B, 0x9A, 0xCA, 0x00}, REFRIG, [] { pending_system_time = 0; },
         [] { return kernel_test::Log_count("RLM clock set to 1000000000") > 0; }},
    };
}

TEST_F(Rlm_access, EveryWriteAndCommandNeedsALoginThatCoversIt)
{
    int relay = 0;
    const std::vector<uint8_t> relay_item = Wire(&relay, 1, 9201, rfct_defr, 1, 2);
    for (const action& act : Actions(relay, relay_item)) {
        SCOPED_TRACE(act.name);
        auto attempt = [&](const char* why) {
            act.prepare();
            kernel_test::Log_clear();
            const uint16_t entry = Audit_last_entry();
            Ask(act.sub, act.request);
            EXPECT_FALSE(act.done()) << why;
            EXPECT_EQ(Audit_last_entry(), entry) << why;
            EXPECT_EQ(kernel_test::Log_count(std::string("ERROR: RLM ") + act.name + " refused for unit 100"), 1) << why;
        };
        Rlm_access_reset();
        attempt("without a login");
        EXPECT_EQ(Log_in(11112, 41), "auth:0000");
        attempt("after a login with a wrong code");
        if (act.lowest_refused != 0) {
            Log_in_as(act.lowest_refused);
            attempt("with a level too low");
        }
        if (act.request.size() > 5 && act.sub != RLM_OUTPUT_CMD) {
            Log_in_as(REFRIG);
            attempt("naming another user than the one logged in");
        }
        Log_in_as(SUPERVISOR);
        EXPECT_EQ(Log_in(0, 0), "auth:0000");
        attempt("after the logout");
        Log_in_as(SUPERVISOR);
        platform::Advance((RLM_LOGIN_IDLE_SECONDS + 1) * 1000);
        attempt("after the time-out");

        // Logged in as the supervisor: carried out and audited under that user; an output
        // command makes no audit entry.
        EXPECT_EQ(Log_in_as(SUPERVISOR), "auth:0102");
        act.prepare();
        const uint16_t entry = Audit_last_entry();
        Ask(act.sub, act.request);
        EXPECT_TRUE(act.done());
        if (act.sub == RLM_OUTPUT_CMD) {
            EXPECT_EQ(Audit_last_entry(), entry);
            continue;
        }
        EXPECT_NE(Audit_last_entry(), entry);
        EXPECT_EQ(Audit_user(), std::make_pair(SUPERVISOR, USER_ACCOUNT));
    }
}

TEST_F(Rlm_access, ALoginLastsWhileItsRequesterAsksAndOnlyForIt)
{
    Db_putfval(30.0f, rfct_target_temp, 1, 2);
    const uint16_t target = rfct_target_temp;
    auto write = [&](int16_t tenths) {
        return Ask(RLM_PARAM_WRITE, {UNIT, 0, 0, SUPERVISOR, USER_ACCOUNT, uint8_t(target >> 8), uint8_t(target), 1, 2,
                                     1, uint8_t(uint16_t(tenths) >> 8), uint8_t(tenths), 0})[12];
    };
    EXPECT_EQ(Log_in_as(SUPERVISOR), "auth:0102");
    // Reads keep the login alive: idle time is counted from the latest request.
    for (int i = 0; i < 3; ++i) {
        platform::Advance((RLM_LOGIN_IDLE_SECONDS - 10) * 1000);
        Ask(RLM_TIME, {});
    }
    EXPECT_EQ(write(310), AOK);

    // Another requester, or the same unit on another road, has no login of its own.
    uint8_t rec[RLM_RECORD_SIZE] = {};
    auto other_road = [&](uint16_t requester, uint32_t link) {
        std::memset(rec, 0, sizeof rec);
        rec[0] = UNIT;
        put_u16le(rec + 4, RLM_PARAM_WRITE);
        put_u16le(rec + 6, 13);
        const uint8_t d[13] = {UNIT, 0, 0, SUPERVISOR, USER_ACCOUNT, uint8_t(target >> 8), uint8_t(target), 1, 2, 1,
                               0x01, 0x2C, 0};
        std::memcpy(rec + RLM_HEADER_SIZE, d, sizeof d);
        Rlm_request(requester, rec, RLM_HEADER_SIZE + 13, link);
        return rec[RLM_HEADER_SIZE + 12];
    };
    EXPECT_EQ(other_road(101 * 256 + 200, RLM_ROAD_UNIT), RLM_NOT_WRITTEN);
    EXPECT_EQ(other_road(REQUESTER, RLM_ROAD_UNIT + 1), RLM_NOT_WRITTEN);
    EXPECT_EQ(other_road(REQUESTER, RLM_ROAD_DESKTOP + 5), RLM_NOT_WRITTEN);
    EXPECT_NEAR(Db_getfval(rfct_target_temp, 1, 2), 31.0f, 0.051);

    // The road's end ends the login.
    Rlm_access_end_unit(RLM_ROAD_UNIT, REQUESTER >> 8);
    EXPECT_EQ(write(320), RLM_NOT_WRITTEN);
    EXPECT_EQ(kernel_test::Log_count("ended with its link"), 1);
}

TEST_F(Rlm_access, NoLineShowsAnAccessCode)
{
    kernel_test::Log_clear();
    Log_in_as(REFRIG);  // code 33333
    Log_in(33333, 99);  // the right code, an account it does not list
    Log_in(0, 0);
    for (const std::string& line : kernel_test::Log()) EXPECT_EQ(line.find("33333"), std::string::npos) << line;
    EXPECT_EQ(kernel_test::Log_count("RLM login of user 3 account 2 from unit 100 (unit link)"), 1);
}

}  // namespace

}  // namespace rlm_access_test_file
