// The 52x and Brevane circuit steps in the circuit pass: the dew point once a minute, the
// shut-down command in two passes, valves and line-up temperatures of model 524 nodes, defrost
// skip and end of drip, the door alarm, the defrost relays with the rack's master hot-gas
// valve, and the Brevane nodes' update records, refrigeration valve and defrost commands.
#include <gtest/gtest.h>

#include <cstring>

#include "Database/db_access.h"
#include "kernel/bytes.h"
#include "kernel/refrigerant.h"
#include "refrigeration/case_coordination.h"
#include "refrigeration/networked_circuits.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/tests/case_fixture.h"
#include "refrigeration/tests/compressor_fixture.h"

namespace case_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace networked_circuits_test_file {

namespace {

constexpr int TYPE_OI = 0;
constexpr int ALARM_BOX_DOOR_POSITION = 154;

class Qrc52x : public Case_fixture {
protected:
    // A digital input behind a point reference of a circuit; returns its slot.
    static int Input(uint16_t ref, int sg, int ct, int number)
    {
        EXPECT_EQ(Db_putval(BP_ALLOCATE, ref, sg, ct), AOK);
        const int slot = Db_getval(ref, sg, ct);
        EXPECT_EQ(Db_putval(number, point_type_rec[TYPE_OI].pnum[0], BPINDEX, slot), AOK);
        return slot;
    }
    static std::vector<bytes> Objects_to(int node) { return Payloads_to(uint16_t(0x0100 + node)); }
};

TEST_F(Qrc52x, ShutDownGoesToEveryNodeInTwoPassesThenStops)
{
    Node(NODE_TYPE_52X, 1, 11, "SG01CT01");
    Node(NODE_TYPE_52X, 2, 12, "SG01CT01");
    Node(NODE_TYPE_52X, 3, 13, "SG01CT01", 0);  // silent: never sent to
    const int input = Input(rfct_shutdown_circ, 1, 1, 0x0301);
    Plant(1, 2);
    Run_seconds(3);
    EXPECT_TRUE(Sent().empty());
    const struct {
        int input;
        std::vector<bytes> per_pass[3];
    } steps[] = {
        {1, {{{0x6A, 1}}, {{0x6A, 1}}, {}}},
        {0, {{{0x6A, 0}}, {{0x6A, 0}}, {}}},
    };
    for (const auto& s : steps) {
        ASSERT_EQ(Db_putval(s.input, digi_current_value, BPINDEX, input), AOK);
        for (int pass = 0; pass < 3; ++pass) {
            SCOPED_TRACE(pass);
            Sent().clear();
            Run_seconds(1);
            EXPECT_EQ(Objects_to(11), s.per_pass[pass]);
            EXPECT_EQ(Objects_to(12), s.per_pass[pass]);
            EXPECT_TRUE(Objects_to(13).empty());
        }
    }
}

TEST_F(Qrc52x, DewPointGoesToAllObjectsOfNode1OnceAMinute)
{
    Node(NODE_TYPE_52X, 1, 11, "SG01CT01");
    const int bp = Sensor(glob_dewpoint_sensor, 1, 0x0201);
    ASSERT_EQ(Db_putfval(45.7f, anlg_current_value, BPINDEX, bp), AOK);
    ASSERT_EQ(Db_putval(1, hvac_num_dept_sensors), AOK);
    ASSERT_EQ(Db_putval(2, rfct_dewpoint_method), AOK);
    // A second circuit of the type in the same pass does not send it again.
    Node(NODE_TYPE_52X, 2, 12, "SG01CT02");
    Plant(2, 2);
    Run_seconds(119);  // 06:00:01 to 06:01:59
    std::vector<const sent_msg*> sends;
    for (const sent_msg& m : Sent())
        if (m.dst == 0x0101 && m.sub == 255) sends.push_back(&m);
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[0]->payload, (bytes{0x9F, 45, 0}));
    EXPECT_EQ(sends[0]->src, 0x0100 + 205);
    EXPECT_EQ(sends[0]->seq, 23);

    Sent().clear();
    ASSERT_EQ(Db_putval(253, syst_io_network_status), AOK);
    Run_seconds(120);
    for (const sent_msg& m : Sent()) EXPECT_NE(m.payload[0], 0x9F) << "network not idle";
}

// Two circuits of one rack in hot-gas defrost: the master valve opens with the first and closes
// when the second ends.
TEST_F(Qrc52x, MasterHotGasValveFollowsTheCountOfDefrosts)
{
    Node(NODE_TYPE_52X, 1, 11, "SG01CT01");
    Node(NODE_TYPE_52X, 2, 12, "SG01CT02");
    const int r1 = Relay(rfct_defr, 1, 1, 9201, "D1");
    const int r2 = Relay(rfct_defr, 1, 2, 9202, "D2");
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_defr_mast_hot_gas_vlv, 1), AOK);
    const int master = Db_getval(rfct_defr_mast_hot_gas_vlv, 1);
    ASSERT_EQ(Db_putval(9203, point_type_rec[1].pnum[0], BPINDEX, master), AOK);
    for (int ct : {1, 2}) ASSERT_EQ(Db_putval(1, rf52_defr_hot_gas, 1, ct), AOK);
    Plant(2, 2);
    auto relays = [&] {
        std::string s;
        for (int bp : {r1, r2, master}) s += char('0' + Db_getval(digi_current_value, BPINDEX, bp));
        return s + char('0' + number_of_hot_gas_defrosts[0]);
    };
    const struct {
        int state1, state2;
        const char* relays;  // defrost 1, defrost 2, master valve, count
    } steps[] = {
        {2, 2, "0000"}, {4, 2, "1011"}, {4, 17, "1112"},
        {2, 17, "0111"}, {2, 2, "0000"}, {2, 2, "0000"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.relays);
        ASSERT_EQ(Db_putval(s.state1, octl_regulator_status, BPINDEX, 1), AOK);
        ASSERT_EQ(Db_putval(s.state2, octl_regulator_status, BPINDEX, 2), AOK);
        Run_seconds(1);
        EXPECT_EQ(relays(), s.relays);
    }
}

// A circuit of one node: that node ready to skip is all of them, so the skip goes out.
TEST_F(Qrc52x, ASingleReadyNodeSkips)
{
    Node(NODE_TYPE_52X, 3, 13, "SG01CT01");
    ASSERT_EQ(Db_putval(1, octl_an_qrc524, BPINDEX, 3), AOK);
    ASSERT_EQ(Db_putval(7, octl_group_id, BPINDEX, 3), AOK);
    ASSERT_EQ(Db_putval(2, octl_regulator_status, BPINDEX, 3), AOK);
    ASSERT_EQ(Db_putval(1, rf52_defr_coord_defr_sp, 1, 1), AOK);
    Plant(1, 2);
    Run_seconds(1);
    EXPECT_TRUE(Sent().empty()) << "not ready";
    ASSERT_EQ(Db_putval(1, octl_ready_to_skip_defr, BPINDEX, 3), AOK);
    Run_seconds(1);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].dst, 0x010D);
    EXPECT_EQ(Sent()[0].sub, 7);
    EXPECT_EQ(Sent()[0].payload, (bytes{0x69, 0x01}));
}

TEST_F(Qrc52x, SkipAndEndOfDripGoToTheGroupOfTheFirstNode)
{
    Node(NODE_TYPE_52X, 1, 11, "SG01CT01");
    Node(NODE_TYPE_52X, 2, 12, "SG01CT01");
    for (int bp : {1, 2}) {
        ASSERT_EQ(Db_putval(1, octl_an_qrc524, BPINDEX, bp), AOK);
        ASSERT_EQ(Db_putval(bp + 4, octl_group_id, BPINDEX, bp), AOK);
        ASSERT_EQ(Db_putval(2, octl_regulator_status, BPINDEX, bp), AOK);
    }
    ASSERT_EQ(Db_putval(1, rf52_defr_coord_defr_sp, 1, 1), AOK);
    Plant(1, 2);
    ASSERT_EQ(Db_putval(1, octl_ready_to_skip_defr, BPINDEX, 2), AOK);
    Run_seconds(1);
    EXPECT_TRUE(Sent().empty()) << "one node of two ready";
    ASSERT_EQ(Db_putval(1, octl_ready_to_skip_defr, BPINDEX, 1), AOK);
    Run_seconds(1);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].dst, 0x010B);
    EXPECT_EQ(Sent()[0].sub, 5);
    EXPECT_EQ(Sent()[0].seq, 24);
    EXPECT_EQ(Sent()[0].payload, (bytes{0x69, 0x01}));

    for (int bp : {1, 2}) ASSERT_EQ(Db_putval(0, octl_ready_to_skip_defr, BPINDEX, bp), AOK);
    ASSERT_EQ(Db_putval(4, octl_regulator_status, BPINDEX, 1), AOK);
    ASSERT_EQ(Db_putval(5, octl_regulator_status, BPINDEX, 2), AOK);
    Sent().clear();
    Run_seconds(1);
    EXPECT_TRUE(Sent().empty()) << "a node still defrosts";
    ASSERT_EQ(Db_putval(2, octl_regulator_status, BPINDEX, 1), AOK);
    Run_seconds(1);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].dst, 0x010C);
    EXPECT_EQ(Sent()[0].sub, 6);
    EXPECT_EQ(Sent()[0].payload, (bytes{0x68, 0x01}));
}

TEST_F(Qrc52x, Model524NodesGetValvesOnChangeAndLineUpEveryPass)
{
    Node(NODE_TYPE_52X, 1, 11, "SG01CT01");
    ASSERT_EQ(Db_putval(3, octl_qrc524_ver, BPINDEX, 1), AOK);
    ASSERT_EQ(Db_putval(2, rf52_type, 1, 1), AOK);
    const int psi = Sensor(rfsg_sctn_psi, 1, 0x0201);
    ASSERT_EQ(Db_putfval(30.0f, anlg_current_value, BPINDEX, psi), AOK);
    ASSERT_EQ(Db_putval(1, rf52_use_suction_pressure, 1, 1), AOK);
    ASSERT_EQ(Db_putval(0x0201, rf52_suction_bdpt, 1, 1), AOK);
    ASSERT_EQ(Db_puts("A", refr_racks_id, 1), AOK);
    ASSERT_EQ(Db_putval(7, rfsg_sctn_grps_id, 1), AOK);
    ASSERT_EQ(Db_putval(1, rfsg_close_evaps_on_shutdown, 1), AOK);
    Plant(1, 2);
    const float t = Temp_from_psig(Db_getval(refr_refrigerant, 1), 30.0f);
    ASSERT_GT(t, -100.0f);
    ASSERT_LT(t, 100.0f);
    uint32_t bits = 0;
    std::memcpy(&bits, &t, 4);
    const bytes lineup = {0xEE, 1, 0x14, uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16),
                          uint8_t(bits >> 24), 0xF0, 0};
    const bytes close = {0xF6, 1, 0x6E, 0, 0x6F, 0, 0x70, 0, 0x71, 0};
    const bytes open = {0xF6, 0, 0x6E, 0, 0x6F, 0, 0x70, 0, 0x71, 0};

    Run_seconds(1);
    EXPECT_EQ(Objects_to(11), std::vector<bytes>{lineup});
    Sent().clear();
    ASSERT_EQ(Db_putval(('A' << 8) + 7, rfsg_close_evaps_status, 1, 4), AOK);
    Run_seconds(2);
    EXPECT_EQ(Objects_to(11), (std::vector<bytes>{close, lineup, lineup}));
    Sent().clear();
    ASSERT_EQ(Db_putval(0, rfsg_close_evaps_status, 1, 4), AOK);
    ASSERT_EQ(Db_putval(1, anlg_value_error, BPINDEX, psi), AOK);  // no suction temperature
    Run_seconds(1);
    EXPECT_EQ(Objects_to(11), (std::vector<bytes>{open, bytes{0xEE, 0, 0xF0, 0}}));
}

// The line-up temperatures go out only within their limits: suction above -100 F and below
// 100 F, discharge above -100 F and below 200 F. Both read the same pressure here; each row
// takes the pressure of a temperature just inside or outside a limit.
TEST_F(Qrc52x, Model524LineUpTemperaturesWithinTheirLimits)
{
    Node(NODE_TYPE_52X, 1, 11, "SG01CT01");
    ASSERT_EQ(Db_putval(3, octl_qrc524_ver, BPINDEX, 1), AOK);
    ASSERT_EQ(Db_putval(2, rf52_type, 1, 1), AOK);
    const int psi = Sensor(rfsg_sctn_psi, 1, 0x0202);  // any input at board point 0x0202
    ASSERT_EQ(Db_putval(1, rf52_use_suction_pressure, 1, 1), AOK);
    ASSERT_EQ(Db_putval(0x0202, rf52_suction_bdpt, 1, 1), AOK);
    ASSERT_EQ(Db_putval(1, rf52_use_discharge_pressure, 1, 1), AOK);
    ASSERT_EQ(Db_putval(0x0202, rf52_discharge_bdpt, 1, 1), AOK);
    ASSERT_EQ(Db_puts("A", refr_racks_id, 1), AOK);
    Plant(1, 2);
    const int refrigerant = Db_getval(refr_refrigerant, 1);
    // The pressure at a temperature (bisection; the table rises with the pressure).
    auto pressure_at = [&](float f) {
        float lo = -14.5f, hi = 1000;
        for (int i = 0; i < 60; ++i) {
            const float mid = (lo + hi) / 2;
            (Temp_from_psig(refrigerant, mid) < f ? lo : hi) = mid;
        }
        return lo;
    };
    ASSERT_LT(Temp_from_psig(refrigerant, -14.5f), -100.1f);
    ASSERT_GT(Temp_from_psig(refrigerant, 1000), 201.0f);
    // The input keeps its own resolution: the temperature read back must lie in [low, high].
    const struct {
        float f, low, high;
        bool suction, discharge;
    } rows[] = {
        {201.5f, 200.5f, 202.0f, false, false}, {199.9f, 199.5f, 199.99f, false, true},
        {100.1f, 100.01f, 100.5f, false, true}, {99.9f, 99.5f, 99.99f, true, true},
        // Near a vacuum a tenth of a psi is about a degree.
        {-99.5f, -99.99f, -98.5f, true, true},  {-100.5f, -101.5f, -100.01f, false, false},
    };
    for (const auto& r : rows) {
        ASSERT_EQ(Db_putfval(pressure_at(r.f), anlg_current_value, BPINDEX, psi), AOK);
        const float t = Temp_from_psig(refrigerant, Db_getfval(anlg_current_value, BPINDEX, psi));
        ASSERT_GE(t, r.low) << r.f;
        ASSERT_LE(t, r.high) << r.f;
        uint32_t bits = 0;
        std::memcpy(&bits, &t, 4);
        const uint8_t f32[] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
        bytes want{0xEE};
        if (r.suction) {
            want.insert(want.end(), {1, 0x14});
            want.insert(want.end(), f32, f32 + 4);
        } else {
            want.push_back(0);
        }
        want.push_back(0xF0);
        if (r.discharge) {
            want.insert(want.end(), {1, 0x17});
            want.insert(want.end(), f32, f32 + 4);
        } else {
            want.push_back(0);
        }
        Sent().clear();
        Run_seconds(1);
        EXPECT_EQ(Objects_to(11), std::vector<bytes>{want}) << t << " F";
    }
}

TEST_F(Qrc52x, DoorPositionIsReportedOutsideDefrost)
{
    Node(NODE_TYPE_52X, 1, 11, "SG01CT01");
    ASSERT_EQ(Db_putval(1, rfct_monitor_door_position, 1, 1), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_door_position, 1, 1, 1), AOK);
    const int door = Db_getval(rfct_door_position, 1, 1, 1);
    ASSERT_EQ(Db_putval(0x0202, point_type_rec[2].pnum[0], BPINDEX, door), AOK);
    ASSERT_EQ(Db_putfval(1.0f, anlg_current_value, BPINDEX, door), AOK);
    Plant(1, 2);
    auto door_reports = [] {
        int n = 0;
        for (const comp_test::report& r : comp_test::Reports())
            if (r.type == ALARM_BOX_DOOR_POSITION && r.i1 == 1 && r.i2 == 1 && r.value == 1.0) ++n;
        comp_test::Reports().clear();
        return n;
    };
    comp_test::Reports().clear();
    ASSERT_EQ(Db_putval(2, octl_regulator_status, BPINDEX, 1), AOK);
    Run_seconds(2);
    EXPECT_EQ(door_reports(), 2);
    ASSERT_EQ(Db_putval(17, octl_regulator_status, BPINDEX, 1), AOK);
    Run_seconds(2);
    EXPECT_EQ(door_reports(), 0) << "defrosting";
}

class Brevane : public Case_fixture {
protected:
    // Two Brevane nodes on circuit 1 of group 1: temperatures 34.0 F and 36.0 F, idle.
    void SetUp() override
    {
        Case_fixture::SetUp();
        Node(NODE_TYPE_DM, 1, 21, "SG01CT01");
        Node(NODE_TYPE_DM, 2, 22, "SG01CT01");
        Current(1, 1, 0, 0, 340);
        Current(2, 0, 0, 0, 360);
        ASSERT_EQ(Db_putval(1, rfdm_coord_defr, 1, 1), AOK);
        valve_ = Relay(rfdm_refrig_valve, 1, 1, 9205, "V");
        defrost_ = Relay(rfct_defr, 1, 1, 9206, "D");
        const int dp = Sensor(glob_dewpoint_sensor, 1, 0x0201);
        ASSERT_EQ(Db_putfval(50.0f, anlg_current_value, BPINDEX, dp), AOK);
        ASSERT_EQ(Db_putval(1, hvac_num_dept_sensors), AOK);
        ASSERT_EQ(Db_putval(2, rfct_dewpoint_method), AOK);
    }
    static void Current(int bp, uint8_t cooling, uint8_t state, uint8_t request, int16_t temp)
    {
        uint8_t rec[53] = {};
        rec[1] = cooling;
        rec[5] = state;
        rec[6] = request;
        put_u16le(rec + 8, uint16_t(temp));
        ASSERT_EQ(Db_puta(rec, octl_dm_current_value, BPINDEX, bp), AOK);
    }
    static bytes Update(int bp)
    {
        bytes rec(22);
        Db_geta(rec.data(), octl_dm_update_value, BPINDEX, bp);
        return rec;
    }
    int valve_ = 0;
    int defrost_ = 0;
};

TEST_F(Brevane, UpdateRecordsCarryLineUpDewPointSuctionAndTime)
{
    Plant(1, 4);
    Run_seconds(1);  // 06:00:01, Tuesday: the first time-sync mark
    // Line-up: average 350 tenths F, 3500 hundredths F, (3500 - 3200) x 0.5555 = 166; dew point
    // 50 F = 1000 hundredths C; no suction sensor; minute 360 and weekday 2.
    const bytes first = {1, 0, 0xA6, 0, 0xE8, 0x03, 0xFF, 0x7F, 0, 0, 0,
                         0, 0, 0, 0, 2, 0x68, 0x01, 0, 0, 0, 0};
    EXPECT_EQ(Update(1), first);
    EXPECT_EQ(Update(2), first);
    EXPECT_NEAR(Db_getfval(rfdm_cntl_temp, 1, 1), 35.0f, 0.051f);
    Run_seconds(1);  // within 20 s of the mark: no time
    bytes second = first;
    second[16] = 0xFF;
    second[17] = 0x7F;
    EXPECT_EQ(Update(1), second);
    Run_seconds(20);  // more than 20 s after the mark: the time again
    EXPECT_EQ(Update(1)[16], 0x68 + 0);
    EXPECT_EQ(Update(1)[17], 0x01);
    // The 20-second mark last fired at 06:20:22 (21601 + 57 x 21 = 22798 s) and the 1200-second
    // mark at 06:00:01 (21601 s). At 22801 s the 1200-second mark is exactly 1200 s old and the
    // 20-second mark 3 s: no time. At 22802 s only the 1200-second mark is due: minute 380.
    Run_seconds(22800 - 21622);
    EXPECT_EQ(Update(1)[16], 0xFF) << "22800 s";
    Run_seconds(1);
    EXPECT_EQ(Update(1)[16], 0xFF) << "22801 s";
    EXPECT_EQ(Update(1)[17], 0x7F) << "22801 s";
    Run_seconds(1);
    EXPECT_EQ(Update(1)[16], 380 & 0xFF) << "22802 s";
    EXPECT_EQ(Update(1)[17], 380 >> 8) << "22802 s";

}

TEST_F(Brevane, LineUpMethods)
{
    Plant(1, 4);
    // T from tenths F: 340 -> 3400 -> 111; 360 -> 3600 -> 222; none with one node left.
    const struct {
        const char* name;
        int method;
        int answers2;
        uint16_t lineup;
    } cases[] = {
        {"minimum", 1, 1, 111},
        {"maximum", 2, 1, 222},
        {"average", 3, 1, 166},
        {"none", 0, 1, 0x7FFF},
        {"a silent node has no temperature", 2, 0, 111},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Db_putval(c.method, rfdm_lineup_temp_ctrl, 1, 1), AOK);
        ASSERT_EQ(Db_putval(c.answers2, dbsy_node_status, 12, 22), AOK);
        Run_seconds(1);
        EXPECT_EQ(get_u16le(Update(1).data() + 2), c.lineup);
        EXPECT_EQ(get_u16le(Update(2).data() + 2), c.lineup);
    }
}

TEST_F(Brevane, RefrigerationValveOpensOnCoolingOrWhenNoNodeAnswers)
{
    Plant(1, 4);
    const struct {
        const char* name;
        int cooling1, answers1, answers2;
        int valve;
    } cases[] = {
        {"a node asks for cooling", 1, 1, 1, 1},
        {"no node asks", 0, 1, 1, 0},
        {"all nodes silent", 0, 0, 0, 1},
        {"one node answers without cooling", 0, 0, 1, 0},
        {"a silent node's cooling request does not count", 1, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Current(1, uint8_t(c.cooling1), 0, 0, 340);
        ASSERT_EQ(Db_putval(c.answers1, dbsy_node_status, 12, 21), AOK);
        ASSERT_EQ(Db_putval(c.answers2, dbsy_node_status, 12, 22), AOK);
        Run_seconds(1);
        EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, valve_), c.valve);
    }
}

TEST_F(Brevane, CoordinatedDefrostCommandsAndTheDefrostRelay)
{
    Plant(1, 4);
    const struct {
        const char* name;
        uint8_t state1, request1, state2;
        uint8_t command;
        int relay;
    } cases[] = {
        {"idle", 0, 0, 0, 0, 0},
        {"node 1 asks for defrost", 0, 2, 1, 1, 1},
        {"node 2 in drip", 0, 2, 5, 5, 1},
        {"every node in a defrost phase: the request ends", 4, 2, 5, 4, 0},
        {"idle again", 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Current(1, 1, c.state1, c.request1, 340);
        Current(2, 1, c.state2, 0, 360);
        Run_seconds(1);
        EXPECT_EQ(Update(1)[8], c.command);
        EXPECT_EQ(Update(2)[8], c.command);
        EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, defrost_), c.relay);
    }
}

// A water-loop defrost (type 3) drives the rack's master hot-gas valve by the loop temperature w
// (50.0) against the second defrost termination temperature t2: on while t2 < w + 2, off from
// w + 2 up.
TEST_F(Brevane, WaterLoopDefrostSwitchesTheMasterValveByTheLoopTemperature)
{
    Plant(1, 4);
    ASSERT_EQ(Db_putval(3, rfdm_defr_type, 1, 1), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfdm_wl_anlg, 1, 1), AOK);
    const int loop = Db_getval(rfdm_wl_anlg, 1, 1);
    ASSERT_EQ(Db_putval(0x0202, point_type_rec[refr_test::TYPE_SI].pnum[0], BPINDEX, loop), AOK);
    ASSERT_EQ(Db_putfval(50.0f, anlg_current_value, BPINDEX, loop), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_defr_mast_hot_gas_vlv, 1), AOK);
    const int master = Db_getval(rfct_defr_mast_hot_gas_vlv, 1);
    ASSERT_EQ(Db_putval(9207, point_type_rec[refr_test::TYPE_RO].pnum[0], BPINDEX, master), AOK);
    const struct {
        float t2;
        int valve;
    } cases[] = {{51.9f, 1}, {52.0f, 0}, {50.0f, 1}, {55.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t2);
        ASSERT_EQ(Db_putfval(c.t2, rfdm_defrost_term_temp, 1, 1, 2), AOK);
        Current(1, 1, 0, 2, 340);  // node 1 asks for defrost
        Current(2, 1, 1, 0, 360);
        Run_seconds(1);
        ASSERT_EQ(Db_getval(digi_current_value, BPINDEX, defrost_), 1);
        EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, master), c.valve);
    }
}

}  // namespace
}  // namespace case_test

}  // namespace networked_circuits_test_file
