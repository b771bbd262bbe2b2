// Parameter reads and writes and the operator commands of the remote data interface: writes go
// through the database's limits and hooks, are made only for a configured user whose level
// covers the equipment, and are audited under that user.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "Mmi/audit.h"
#include "ids/field_phrases.h"
#include "kernel/message.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "network/nodes/octl.h"
#include "network/rlm_params.h"
#include "network/tests/rlm_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace rlm_params_test_file {

namespace {

using namespace rlm_test;

constexpr int SUPERVISOR = 1;  // user slot 1: level 0
constexpr int REFRIG = 3;      // user slot 3: level 2, refrigeration
constexpr int HVAC = 5;        // user slot 5: level 4, HVAC
constexpr int NOBODY = 6;      // a slot without a code
constexpr int ACCOUNT = 2;

class Rlm_params : public Rlm_fixture {
protected:
    void SetUp() override
    {
        Rlm_fixture::SetUp();
        for (const int slot : {SUPERVISOR, REFRIG, HVAC}) {
            Db_putval(11111 * slot, syst_auth_codes, slot);
            Db_putval(40 + slot, syst_acct_codes, slot, ACCOUNT);
        }
        Db_putval(0, syst_auth_codes, NOBODY);
    }
    // The front end logs in as the user of the slot (NOBODY: a code no slot has, so it is out).
    static void As(int slot)
    {
        const int code = slot == NOBODY ? 99999 : 11111 * slot;
        Log_in(code, 40 + slot);
    }
    static std::vector<uint8_t> Write(int slot, uint16_t p1, std::vector<uint8_t> idx1, int16_t v1, uint16_t p2 = 0,
                                      std::vector<uint8_t> idx2 = {0, 0, 0}, int16_t v2 = 0)
    {
        std::vector<uint8_t> d = {UNIT, 0, 0, uint8_t(slot), ACCOUNT, uint8_t(p1 >> 8), uint8_t(p1), idx1[0], idx1[1],
                                  idx1[2], uint8_t(uint16_t(v1) >> 8), uint8_t(v1), 0};
        if (p2 != 0) {
            const std::vector<uint8_t> more = {uint8_t(p2 >> 8), uint8_t(p2), idx2[0], idx2[1], idx2[2],
                                               uint8_t(uint16_t(v2) >> 8), uint8_t(v2)};
            d.insert(d.end(), more.begin(), more.end());
        }
        As(slot);
        return Ask(RLM_PARAM_WRITE, d).data;
    }
};

TEST_F(Rlm_params, CircuitSetPointWrites)
{
    Db_putfval(30.0f, rfct_target_temp, 1, 2);
    Db_putfval(4.0f, rfct_temp_range, 1, 2);
    struct { int slot; int16_t target; float stored; uint8_t status; bool audited; } cases[] = {
        {SUPERVISOR, 355, 35.5f, AOK, true},             // done
        {SUPERVISOR, 355, 35.5f, RLM_NOT_WRITTEN, false}, // the same value again
        {REFRIG, -125, -12.5f, AOK, true},                // a refrigeration user, a negative value
        {SUPERVISOR, 3000, -12.5f, VAL, false},           // beyond the limits: refused, not audited
        {HVAC, 200, -12.5f, RLM_NOT_WRITTEN, false},      // an HVAC user
        {NOBODY, 200, -12.5f, RLM_NOT_WRITTEN, false},    // no such user
    };
    for (const auto& c : cases) {
        const uint16_t before = Audit_last_entry();
        const std::vector<uint8_t> r = Write(c.slot, rfct_target_temp, {1, 2, 1}, c.target);
        ASSERT_EQ(r.size(), 13u);
        EXPECT_EQ(r[12], c.status) << "value " << c.target << " by user " << c.slot;
        EXPECT_NEAR(Db_getfval(rfct_target_temp, 1, 2), c.stored, 0.051);
        EXPECT_EQ(Audit_last_entry() != before, c.audited) << "value " << c.target << " by user " << c.slot;
        if (c.audited) {
            EXPECT_EQ(Audit_user(), std::make_pair(c.slot, ACCOUNT));
        }
    }
    EXPECT_EQ(Log_count("ERROR: RLM set-point write refused for unit 100 (unit link): the user's level does not cover it"), 1);
    EXPECT_EQ(Log_count("ERROR: RLM set-point write refused for unit 100 (unit link): not logged in"), 1);

    // Target and range in one request; then an unknown first reference.
    std::vector<uint8_t> r = Write(SUPERVISOR, rfct_target_temp, {1, 2, 1}, 300, rfct_temp_range, {1, 2, 1}, 55);
    ASSERT_EQ(r.size(), 21u);
    EXPECT_EQ(r[12], AOK);
    EXPECT_EQ(r[20], AOK);
    EXPECT_NEAR(Db_getfval(rfct_temp_range, 1, 2), 5.5f, 0.051);
    r = Write(SUPERVISOR, syst_auth_codes, {1, 0, 0}, 1, rfct_target_temp, {1, 2, 1}, 10);
    EXPECT_EQ(r[12], RLM_NOT_WRITTEN);
    EXPECT_EQ(r[20], RLM_NOT_WRITTEN) << "the second reference must be the range";
    EXPECT_EQ(Db_getval(syst_auth_codes, 1), 11111);
    EXPECT_TRUE(Ask(RLM_PARAM_WRITE, std::vector<uint8_t>(14, 0)).data.empty());
}

TEST_F(Rlm_params, CoolingTargetKeepsTheStageSpacing)
{
    for (int k = 1; k <= 6; ++k) Db_putfval(70.0f + 2 * (k - 1), hvcl_target, 1, k);
    EXPECT_EQ(Write(REFRIG, hvcl_target, {1, 1, 0}, 650)[12], RLM_NOT_WRITTEN) << "a refrigeration user";
    const std::vector<uint8_t> r = Write(HVAC, hvcl_target, {1, 1, 0}, 650, rfct_temp_range, {1, 2, 1}, 10);
    ASSERT_EQ(r.size(), 13u) << "no second reference after a cooling target";
    EXPECT_EQ(r[12], AOK);
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(Db_getfval(hvcl_target, 1, k), 65.0f + 2 * (k - 1), 0.051) << k;
    // A middle stage keeps the value written; only the stages above it follow.
    EXPECT_EQ(Write(HVAC, hvcl_target, {1, 3, 0}, 700)[12], AOK);
    const float want[6] = {65, 67, 70, 72, 74, 76};
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(Db_getfval(hvcl_target, 1, k), want[k - 1], 0.051) << k;
}

TEST_F(Rlm_params, ReadsGiveValueAndLimitsButNoSecret)
{
    Db_putfval(35.5f, rfct_target_temp, 1, 2);
    Db_putval(12345, syst_auth_codes, 2);
    std::vector<uint8_t> d = {UNIT, 0, 0, uint8_t(rfct_target_temp >> 8), uint8_t(rfct_target_temp), 1, 2, 0};
    d.resize(14, 0xAA);
    const std::vector<uint8_t> secret = {uint8_t(syst_auth_codes >> 8), uint8_t(syst_auth_codes), 2, 0, 0};
    d.insert(d.end(), secret.begin(), secret.end());
    const reply r = Ask(RLM_PARAM_READ, d);
    ASSERT_EQ(r.data.size(), 25u);
    EXPECT_EQ((std::vector<uint8_t>(r.data.begin() + 8, r.data.begin() + 14)),
              (std::vector<uint8_t>{0x01, 0x63, 0xFE, 0x0C, 0x09, 0xC4}))
        << "355, -500 and 2500";
    EXPECT_EQ((std::vector<uint8_t>(r.data.begin() + 19, r.data.end())), std::vector<uint8_t>(6, 0));
    EXPECT_EQ(Log_count("ERROR: RLM read of protected parameter"), 1);
    EXPECT_TRUE(Ask(RLM_PARAM_READ, std::vector<uint8_t>(19, 0), UNIT).data.empty()) << "unit byte 0";
}

TEST_F(Rlm_params, ConventionalCircuitDefrostCommands)
{
    auto command = [](int slot, int sg, int ct, int cmd, int interval) {
        As(slot);
        return Ask(RLM_CIRCUIT_CMD, {UNIT, 0, 0, 1, uint8_t(sg), uint8_t(ct), uint8_t(cmd), uint8_t(slot), ACCOUNT, 1,
                                     uint8_t(interval)});
    };
    reply r = command(REFRIG, 1, 2, 1, 45);
    EXPECT_EQ(r.data.size(), 11u) << "the request bytes come back";
    EXPECT_EQ(Db_getval(rfct_manual_defr_state, 1, 2), 1);
    EXPECT_EQ(Db_getval(rfct_manual_defr_interval, 1, 2), 45);
    EXPECT_EQ(Audit_last_action(), FPH_Rlm_defrost);
    const uint16_t entry = Audit_last_entry();
    r = command(REFRIG, 1, 2, 1, 30);
    EXPECT_EQ(r.data.size(), 11u);
    EXPECT_EQ(Audit_last_entry(), entry) << "already in that state: nothing written or audited";
    EXPECT_EQ(Db_getval(rfct_manual_defr_interval, 1, 2), 45);
    struct { int slot, sg, ct, cmd; } refused[] = {{REFRIG, 6, 2, 2}, {REFRIG, 1, 41, 2}, {REFRIG, 1, 2, 3}, {HVAC, 1, 2, 2},
                                                   {NOBODY, 1, 2, 2}};
    for (const auto& c : refused) {
        EXPECT_EQ(command(c.slot, c.sg, c.ct, c.cmd, 0).data.size(), 1u) << c.slot << " " << c.sg << " " << c.ct;
        EXPECT_EQ(Db_getval(rfct_manual_defr_state, 1, 2), 1);
    }
    Db_putval(3, rfct_type, 1, 2);
    EXPECT_EQ(command(SUPERVISOR, 1, 2, 2, 0).data.size(), 1u);
    Db_putval(1, rfct_type, 1, 2);
    EXPECT_EQ(command(SUPERVISOR, 1, 2, 2, 0).data.size(), 2u);
}

TEST_F(Rlm_params, LightingZoneCommands)
{
    struct { int status, command, next, hist; } cases[] = {
        {1, 0, 1, -1}, {2, 0, 0, 1}, {3, 0, 1, 0}, {0, 1, 2, 1}, {2, 1, 2, -1},
        {0, 2, 3, 0},  {3, 2, 3, -1}, {0, 7, 9, 1}, {9, 5, 9, -1},
    };
    for (const auto& c : cases) {
        Db_putval(c.status, lite_zone_status, 4);
        Db_putval(7, lite_zone_status_hist, 4);
        const uint16_t entry = Audit_last_entry();
        As(SUPERVISOR);
        const reply r = Ask(RLM_ZONE_CMD, {UNIT, 0, 0, 4, uint8_t(c.command), SUPERVISOR, ACCOUNT});
        EXPECT_EQ(r.data.size(), 6u);
        EXPECT_EQ(Db_getval(lite_zone_status, 4), c.next) << c.status << " " << c.command;
        EXPECT_EQ(Db_getval(lite_zone_status_hist, 4), c.hist < 0 ? 7 : c.hist) << c.status << " " << c.command;
        EXPECT_EQ(Audit_last_entry() != entry, c.hist >= 0);
    }
    Db_putval(0, lite_zone_status, 4);
    EXPECT_EQ(Ask(RLM_ZONE_CMD, {UNIT, 0, 0, 31, 1, SUPERVISOR, ACCOUNT}).data.size(), 1u);
    EXPECT_EQ(Ask(RLM_ZONE_CMD, {UNIT, 0, 0, 4, 1, REFRIG, ACCOUNT}).data.size(), 1u) << "another user than logged in";
    EXPECT_EQ(Db_getval(lite_zone_status, 4), 0);
}

TEST_F(Rlm_params, OutputOverrides)
{
    int relay = 0, sensor = 0;
    const std::vector<uint8_t> relay_item = Wire(&relay, 1, 9201, rfct_defr, 1, 2);
    const std::vector<uint8_t> sensor_item = Wire(&sensor, 2, 301, rfct_case_temp, 1, 2, 1);
    auto command = [](const std::vector<uint8_t>& item, int cmd, int unit = UNIT) {
        return Ask(RLM_OUTPUT_CMD, {0, 0, uint8_t(unit), item[0], item[1], item[2], item[3], uint8_t(cmd)});
    };
    As(SUPERVISOR);
    struct { int cmd, override_status, value; } cases[] = {{2, 2, 1}, {3, 2, 0}, {1, 0, 0}, {0, 0, 1}};
    for (const auto& c : cases) {
        const uint16_t entry = Audit_last_entry();
        EXPECT_TRUE(command(relay_item, c.cmd).data.empty());
        EXPECT_EQ(Audit_last_entry(), entry) << "an output command makes no audit entry";
        EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, relay), c.override_status) << c.cmd;
        EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, relay), c.value) << c.cmd;
    }
    EXPECT_EQ(command(sensor_item, 2).data, std::vector<uint8_t>{3});
    EXPECT_EQ(command(relay_item, 4).data, std::vector<uint8_t>{2});
    EXPECT_EQ(command(relay_item, 2, UNIT + 1).data, std::vector<uint8_t>{1});
    EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, relay), 0);
}

}  // namespace

namespace {

// A defrost command to a circuit of networked case controllers: a case controller (type 2) is
// sent object 100, a Brevane (4) and a JQV (5) controller get their update record rewritten with
// the request word 1 and the mode byte (0xE4 defrost, 0x80 end, 0 automatic). Each is audited
// once carried out; a device that is not assigned, or a user whose level does not cover it,
// answers data length 1, changes nothing and audits nothing.
std::vector<task_msg> node_messages;
void Capture_node_message(task_msg* m)
{
    node_messages.push_back(*m);
    Release_buffer(m, 0);
}

TEST_F(Rlm_params, NetworkedCircuitDefrostCommands)
{
    int qrc = 0, brevane = 0, jqv = 0;
    Wire(&qrc, 4, 21, rf52_addr, 1, 2, 1);
    Wire(&brevane, 11, 22, rfdm_addr, 1, 3, 1);
    Wire(&jqv, 13, 23, rfdc_addr, 1, 4, 1);
    Db_putval(5, octl_group_id, BPINDEX, qrc);
    Db_putval(2, rfct_type, 1, 2);
    Db_putval(4, rfct_type, 1, 3);
    Db_putval(5, rfct_type, 1, 4);
    // The kernel runs, so the command to the case controller reaches the field network's task.
    Init_timer_slots();
    Kernel_start();
    ASSERT_TRUE(Set_task_entry(iohanid, Capture_node_message));
    Db_putval(255, syst_io_network_status);  // the field network runs
    struct row {
        const char* name;
        int slot, ct, device, command;
        int length;            // of the reply data: the 10 request bytes, or 1
        uint16_t said;         // the audit's command text, 0: no audit
        int at;                // the mode byte of the record (Brevane 20, JQV 13), 0: no record
        uint8_t mode;
        uint16_t refusing = 0; // the record whose change hook refuses the store
    } rows[] = {
        {"case controller: defrost", SUPERVISOR, 2, 1, 1, 10, FPH_Manual_On, 0, 0},
        {"case controller: back to automatic", REFRIG, 2, 1, 0, 10, FPH_Rlm_auto, 0, 0},
        {"case controller not assigned", SUPERVISOR, 2, 2, 1, 1, 0, 0, 0},
        {"Brevane: defrost", SUPERVISOR, 3, 1, 1, 10, FPH_Manual_On, 20, 0xE4},
        {"Brevane: end the defrost", SUPERVISOR, 3, 1, 2, 10, FPH_Manual_Off, 20, 0x80},
        {"Brevane: an HVAC user", HVAC, 3, 1, 1, 1, 0, 20, 0x55},
        {"JQV: defrost", SUPERVISOR, 4, 1, 1, 10, FPH_Manual_On, 13, 0xE4},
        {"JQV: back to automatic", SUPERVISOR, 4, 1, 0, 10, FPH_Rlm_auto, 13, 0},
        {"JQV not assigned", SUPERVISOR, 4, 3, 2, 1, 0, 0, 0},
        {"Brevane: the record is not stored", SUPERVISOR, 3, 1, 1, 1, 0, 20, 0x55, octl_dm_update_value},
        {"JQV: the record is not stored", SUPERVISOR, 4, 1, 2, 1, 0, 13, 0x55, octl_dc_status_out},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        node_messages.clear();
        uint8_t untouched[32];
        std::memset(untouched, 0x55, sizeof untouched);
        ASSERT_EQ(Db_puta(untouched, octl_dm_update_value, BPINDEX, brevane), AOK);
        ASSERT_EQ(Db_puta(untouched, octl_dc_status_out, BPINDEX, jqv), AOK);
        const uint16_t entry = Audit_last_entry();
        As(r.slot);
        std::vector<uint8_t> request = {UNIT, 0, 0, 1, 1, uint8_t(r.ct), uint8_t(r.command), uint8_t(r.slot), ACCOUNT,
                                        uint8_t(r.device)};
        Run_queued_tasks();
        const int refused = r.refusing ? Db_pidx(r.refusing) : -1;
        const param_change_hook kept = refused >= 0 ? db_change_hook_override[refused] : nullptr;
        if (refused >= 0) db_change_hook_override[refused] = [](param_change_ctx*) { return int(VAL); };
        const reply a = Ask(RLM_CIRCUIT_CMD, request);
        if (refused >= 0) db_change_hook_override[refused] = kept;
        Run_queued_tasks();
        ASSERT_EQ(int(a.data.size()), r.length);
        EXPECT_EQ(Audit_last_entry() != entry, r.said != 0);
        if (r.said != 0) {
            EXPECT_EQ(Audit_last_action(), FPH_Rlm_defrost);
        }
        // The case controller is sent the command as its object 100.
        const bool to_qrc = r.ct == 2 && r.length == 10;
        ASSERT_EQ(node_messages.size(), to_qrc ? 1u : 0u);
        if (to_qrc) {
            const task_msg& m = node_messages[0];
            EXPECT_EQ(Msg_code(&m), 255);
            EXPECT_EQ(Msg_dst(&m), UNIT * 256 + 21) << "the node's address";
            EXPECT_EQ(Msg_subaddr(&m), 5) << "its group";
            const uint8_t* p = Msg_payload(&m);
            EXPECT_EQ(p[0], 100);
            const int size = Octl_object_size(4, 100);
            ASSERT_EQ(Msg_len(&m), 1 + size);
            const int32_t v = size == 4 ? [&] { int32_t x; std::memcpy(&x, p + 1, 4); return x; }() : size == 2 ? int32_t(get_u16ne(p + 1)) : p[1];
            EXPECT_EQ(v, r.command);
        }
        // The controller records: request word 1 in this unit's order, the mode byte; the rest kept.
        for (const auto& [bp, pnum, at] : {std::tuple{brevane, octl_dm_update_value, 20}, {jqv, octl_dc_status_out, 13}}) {
            uint8_t rec[32] = {};
            ASSERT_EQ(Db_geta(rec, pnum, BPINDEX, bp), AOK);
            const bool written = r.at == at && r.length == 10;
            EXPECT_EQ(get_u16ne(rec), written ? 1 : 0x5555) << pnum;
            EXPECT_EQ(rec[at], written ? r.mode : 0x55) << pnum;
            EXPECT_EQ(rec[2], 0x55) << pnum;
        }
    }
}

}  // namespace

}  // namespace rlm_params_test_file
