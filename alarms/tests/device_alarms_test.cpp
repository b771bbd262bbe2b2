// Device alarm events through the alarm task into the active-alarm ring: each family's payload,
// its mapping to alarm types and indexes, the holds that keep refrigeration devices from
// raising new alarms, and events that are refused.
#include "hooks/hook_support.h"
#include "alarms/alarm_types.h"
#include "alarms/device_alarms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "alarms/alarm_elements.h"
#include "alarms/tests/alarm_task_fixture.h"
#include "refrigeration/countdowns.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace device_alarms_test_file {

namespace {

using alarm_task_test::Task_fixture;

// One ring entry as the tests compare it.
struct entry {
    int type, a1, a2, status, config, value;
    bool operator==(const entry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const entry& e)
{
    return os << "{type " << e.type << " (" << e.a1 << "," << e.a2 << ") status " << e.status
              << " cfg " << e.config << " value " << e.value << "}";
}

class DeviceAlarms : public Task_fixture {
protected:
    void SetUp() override
    {
        Task_fixture::SetUp();
        Start_alarm_task();
        // Rack 1 holds suction group 1.
        Db_putval(1, refr_sctn_grp_index, 1, 1);
        for (int r = 0; r < REFR_MAX_RACKS; ++r) refr_cd.rack32[r] = -1;
        for (auto& g : refr_cd.case32)
            for (auto& c : g)
                for (int32_t& t : c) t = -1;
    }
    void TearDown() override
    {
        refr_cd = refr_countdown_block{};
        Task_fixture::TearDown();
    }

    static void Node(int node, int defining, int sg = 1, int ct = 2, int case_no = 1)
    {
        Put_alarm_element(defining, boot_octl_pnum, node);
        Put_alarm_element(sg, boot_octl_dim1, node);
        Put_alarm_element(ct, boot_octl_dim2, node);
        Put_alarm_element(case_no, boot_octl_dim3, node);
    }
    // Configuration entry k of alarm type `type` with an action.
    static void Config(int k, int type, int action = 2)
    {
        Db_putval(action, acfg_enable, k + 1);
        Db_putval(type, acfg_lookup, k + 1);
    }
    static void Event(int src_node, std::initializer_list<uint8_t> payload, int len = 6)
    {
        Send_to_alarm_task(MSG_KIND_ALARM, 0, uint16_t(src_node), 2, payload, len);
    }
    // The ring's entries, oldest first.
    static std::vector<entry> Ring()
    {
        std::vector<entry> out;
        const int count = Db_getval(alog_count);
        for (int s = 0; s < count; ++s)
            out.push_back({int(Db_getval(alog_lookup, s + 1)), int(Db_getval(alog_arg1, s + 1)),
                           int(Db_getval(alog_arg2, s + 1)), int(Db_getval(alog_status, s + 1)),
                           int(Db_getval(alog_config_index, s + 1)),
                           int(std::lround(Db_getfval(alog_trip_value, s + 1) * 10.0f))});
        return out;
    }
    static std::vector<int> Active_types()
    {
        std::vector<int> out;
        for (const entry& e : Ring())
            if (e.status == 1) out.push_back(e.type);
        return out;
    }
};

TEST_F(DeviceAlarms, CaseControllerHighTemperatureIsHeldInDefrostStates)
{
    Node(5, 1849);
    Put_alarm_element(3, alma_hi_case_temp, 5);
    Config(3, 1);
    Db_putfval(45.5f, octl_case_temp, BPINDEX, 5);
    const struct {
        int regulator;
        bool entered;
    } cases[] = {{0, true}, {4, false}, {5, false}, {6, false}, {17, false}, {7, true}};
    for (const auto& c : cases) {
        Put_alarm_element(c.regulator, octl_regulator_status, 5);
        Event(5, {2, 1, 105, 0, 0, 0});
        EXPECT_EQ(Active_types().size(), c.entered ? 1u : 0u) << "regulator " << c.regulator;
        Event(5, {2, 0, 105, 0, 0, 0});
        EXPECT_TRUE(Active_types().empty());
    }
    ASSERT_FALSE(Ring().empty());
    EXPECT_EQ(Ring().front(), (entry{1, 0, 0, 0, 3, 455}));
}

TEST_F(DeviceAlarms, RefrigerationHoldsKeepNewCaseAlarmsOutButLetClearsThrough)
{
    Node(5, 1849, 1, 2, 3);
    Put_alarm_element(4, alma_lo_case_temp, 5);
    Config(4, 0);
    Db_putfval(-12.0f, octl_case_temp, BPINDEX, 5);
    const struct {
        const char* hold;
        void (*set)();
        void (*reset)();
    } holds[] = {
        {"rack suspension", [] { Db_putval(1, refr_rack_alarm_override, 1); refr_cd.rack32[0] = 60; },
         [] { Db_putval(0, refr_rack_alarm_override, 1); refr_cd.rack32[0] = -1; }},
        {"case soft override", [] { Db_putval(1, rfct_soft_alarm_override, 1, 2, 3); refr_cd.case32[0][1][2] = 60; },
         [] { Db_putval(0, rfct_soft_alarm_override, 1, 2, 3); refr_cd.case32[0][1][2] = -1; }},
        {"override input on", [] {
             Db_putval(1, rfct_alarm_override_enabled, 1, 2);
             Make_point(33);
             Db_putval(33, rfct_alarm_override_oi_bpidx, 1, 2);
             Db_putval(1, digi_current_value, BPINDEX, 33);
         },
         [] { Db_putval(0, rfct_alarm_override_enabled, 1, 2); }},
        {"override hold-off", [] {
             Db_putval(1, rfct_alarm_override_enabled, 1, 2);
             Make_point(33);
             Db_putval(33, rfct_alarm_override_oi_bpidx, 1, 2);
             Put_alarm_element(30, alma_override_timer, 33);
         },
         [] { Db_putval(0, rfct_alarm_override_enabled, 1, 2); }},
    };
    for (const auto& h : holds) {
        Event(5, {2, 1, 104, 0, 0, 0});
        ASSERT_EQ(Active_types(), std::vector<int>({0})) << h.hold;
        h.set();
        Event(5, {2, 0, 104, 0, 0, 0});
        EXPECT_TRUE(Active_types().empty()) << h.hold << ": a clear passes";
        Event(5, {2, 1, 104, 0, 0, 0});
        EXPECT_TRUE(Active_types().empty()) << h.hold << ": a new alarm is held";
        h.reset();
    }
}

TEST_F(DeviceAlarms, RooftopCodesMapToTheirTypesAtTheAirHandler)
{
    Put_alarm_element(2, octl_rtc_ah_num, 7);
    Db_putval(10, almh_rtc_hi_zone1_temp, 2);  // type 97, code 611
    Config(10, 97);
    Db_putval(11, almh_rtc_co2_failure, 2);    // type 164, code 635
    Config(11, 164);
    Event(7, {15, 0x02, 0x63, 1, 0x03, 0x20});  // 611, value 800
    Event(7, {15, 0x02, 0x7B, 1, 0xFF, 0xF6});  // 635, value -10
    Event(7, {15, 0x02, 0x57, 1, 0, 0});        // 599: not a rooftop code
    Event(8, {15, 0x02, 0x63, 1, 0, 0});        // a node serving no air handler
    EXPECT_EQ(Ring(), (std::vector<entry>{{97, 0, 0, 1, 10, 800}, {164, 0, 0, 1, 11, -10}}));
    Event(7, {15, 0x02, 0x63, 0, 0, 0});
    EXPECT_EQ(Active_types(), std::vector<int>({164}));
}

// The device alarm codes of a case controller and of a rooftop unit, each to its own type (a
// controller's power and hardware failures are logged and cleared at once); the code between the
// controller's ranges raises nothing.
TEST_F(DeviceAlarms, DeviceCodesMapToTheirTypes)
{
    Node(5, 1849);
    const struct {
        int code, type;
    } controller[] = {{100, 4}, {101, 2}, {102, 3}, {103, 5}, {106, 6}, {111, 11}, {113, 12}, {118, 17}, {112, -1}};
    for (const auto& c : controller) {
        if (c.type >= 0) Put_alarm_element(1, alarm_types[c.type].setting_pnum, 5);
        const size_t before = Ring().size();
        Event(5, {2, 1, uint8_t(c.code), 0, 0, 0});
        const std::vector<entry> ring = Ring();
        ASSERT_EQ(ring.size(), before + (c.type < 0 ? 0 : 1)) << "code " << c.code;
        if (c.type >= 0) {
            EXPECT_EQ(ring.back().type, c.type) << "code " << c.code;
        }
        Event(5, {2, 0, uint8_t(c.code), 0, 0, 0});
        EXPECT_TRUE(Active_types().empty()) << "code " << c.code;
    }
    Put_alarm_element(2, octl_rtc_ah_num, 7);
    const struct {
        int code, type;
    } rooftop[] = {{600, 86}, {631, 117}, {632, 126}, {633, 162}, {634, 163}, {635, 164}};
    int k = 20;
    for (const auto& c : rooftop) {
        Db_putval(k, alarm_types[c.type].setting_pnum, 2);
        Config(k++, c.type);
        Event(7, {15, uint8_t(c.code >> 8), uint8_t(c.code & 0xFF), 1, 0, 0});
        EXPECT_EQ(Active_types(), std::vector<int>{c.type}) << "code " << c.code;
        Event(7, {15, uint8_t(c.code >> 8), uint8_t(c.code & 0xFF), 0, 0, 0});
        EXPECT_TRUE(Active_types().empty()) << "code " << c.code;
    }
}

TEST_F(DeviceAlarms, CtUnitBitsRaiseZoneAlarmsWithTheZoneTemperatureAndStatusAlarms)
{
    Put_alarm_element(3, hvac_ct_ah_num, 12);
    uint8_t record[19] = {};
    record[6] = 0xBC;  // 70.0, stored low byte first as every node record
    record[7] = 0x02;
    Db_puta(record, hvac_ct_nvotemps, BPINDEX, 12);
    Db_putval(20, almc_hi_zone_temp, 3);
    Config(20, 155);
    Db_putval(2, almc_no_airflow, 3);
    Event(0, {21, 12, 0x05, 0, 0, 0});  // 155 and 157
    EXPECT_EQ(Ring(), (std::vector<entry>{{155, 0, 0, 1, 20, 700}, {157, 3, 0, 1, 0xFFFF, 1}}));
    EXPECT_EQ(Db_getval(almc_no_airflow_stat, 3), 1);
    Event(0, {21, 12, 0x00, 0, 0, 0});
    EXPECT_TRUE(Active_types().empty());
    EXPECT_EQ(Db_getval(almc_no_airflow_stat, 3), 2);
}

TEST_F(DeviceAlarms, DcUnitUnderRackSuspensionStillClearsItsAlarms)
{
    Node(20, 2050);
    for (int i = 0; i < 4; ++i) {
        Put_alarm_element(30 + i, uint16_t(almu_case_hi_temp + i), 20);
        Config(30 + i, 167 + i);
    }
    uint8_t temps[24] = {};
    temps[8] = 0x2C;  // 30.0 (300 = 0x012C, low byte first)
    temps[9] = 0x01;
    temps[12] = 0x9C;  // -10.0
    temps[13] = 0xFF;
    Db_puta(temps, octl_dc_system_temps, BPINDEX, 20);
    Event(0, {22, 20, 0x0F, 0, 0, 0});
    EXPECT_EQ(Ring(), (std::vector<entry>{{167, 0, 0, 1, 30, 300}, {168, 0, 0, 1, 31, -100},
                                          {169, 0, 0, 1, 32, 1}, {170, 0, 0, 1, 33, 1}}));
    Db_putval(1, refr_rack_alarm_override, 1);
    refr_cd.rack32[0] = 120;
    Event(0, {22, 20, 0x0C, 0, 0, 0});  // 167 and 168 clear; 169 and 170 stay
    EXPECT_EQ(Active_types(), std::vector<int>({169, 170}));
}

TEST_F(DeviceAlarms, LightingZonesAreReadMostSignificantBitFirst)
{
    Db_putval(10, lite_num_of_zones);
    for (int z = 1; z <= 10; ++z) Db_putval(2, alml_zone, z);
    Db_putval(0, alml_zone, 3);  // disabled
    Event(0, {24, 0xA0, 0xC0, 0, 0, 0});  // zones 1, 3, 9, 10
    std::vector<int> zones;
    for (const entry& e : Ring())
        if (e.status == 1) zones.push_back(e.a1);
    EXPECT_EQ(zones, std::vector<int>({1, 9, 10}));
}

TEST_F(DeviceAlarms, CrUnitAndGenericDevicesUseTheirOwnIndexes)
{
    Put_alarm_element(4, hvcr_ah_num, 14);
    Db_putval(3, almh_carrier, 4);
    Event(0, {25, 14, 7, 0, 0, 0});
    // A generic circuit device: node 40 in slot 2, whose device alarm 0x0123 is its 6th.
    Node(40, 4280);
    Store_direct(octl_generic_file_idx, 2, 40);  // slot 2, not loaded here
    Db_putval(1, octl_generic_category, 2, 1);
    Db_putval(0x0123, octl_generic_alarm_list, 40, 6);
    Db_putval(2, almg_generic_qr7, 40, 6);
    Event(0, {26, 1, 40, 0x01, 0x23, 0});
    Event(0, {26, 1, 40, 0x01, 0x24, 0});  // not in the node's list
    EXPECT_EQ(Ring(), (std::vector<entry>{{193, 4, 0, 1, 0xFFFF, 1}, {206, 40, 6, 1, 0xFFFF, 1}}));
    // The same device as a suction-group device is not that kind of node.
    Event(0, {26, 0, 40, 0x01, 0x23, 0});
    Db_putval(2, octl_generic_category, 2, 1);
    Event(0, {26, 1, 40, 0x01, 0x23, 0});
    EXPECT_EQ(Active_types(), std::vector<int>({193}));
}

TEST_F(DeviceAlarms, MalformedDeviceEventsAreRefusedWithoutTouchingTheRing)
{
    Node(5, 1849);
    const struct {
        int src;
        std::vector<uint8_t> payload;
        const char* error;
    } cases[] = {
        {0, {2, 1, 105, 0, 0, 0}, "ERROR: 52X alarm event for node 0"},
        {121, {2, 1, 105, 0, 0, 0}, "ERROR: 52X alarm event for node 121"},
        {5, {2, 7, 105, 0, 0, 0}, "ERROR: 52X alarm event with state 7"},
        {0, {16, 200, 0xFF, 0, 0, 0}, "ERROR: CM alarm event for node 200"},
        {0, {26, 3, 40, 0x01, 0x23, 0}, "ERROR: generic device alarm event with state 3"},
        {0, {21, 0, 1, 0, 0, 0}, "ERROR: CT alarm event for node 0"},
    };
    for (const auto& c : cases) {
        kernel_test::Log_clear();
        task_msg* m = New_message(0, MSG_KIND_ALARM);
        ASSERT_NE(m, nullptr);
        Msg_set_src(m, uint16_t(c.src));
        Msg_set_rc(m, 2);
        Msg_set_len(m, 6);
        for (size_t i = 0; i < c.payload.size(); ++i) Msg_payload(m)[i] = c.payload[i];
        ajsend(alarmid, 3, &m);
        EXPECT_EQ(Log_count(c.error), 1) << c.error;
    }
    EXPECT_TRUE(Ring().empty());
}

}  // namespace

namespace {

std::vector<int> Sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// A compressor module's eight alarm bits, type 118 on bit 7 to 125 on bit 0, each a status
// alarm of the node; a disabled type and a node of another kind raise nothing; the rack's
// suspension keeps new alarms out but lets clears through.
TEST_F(DeviceAlarms, CompressorModuleBitsAreStatusAlarmsOfTheNode)
{
    Node(30, 1808);
    Node(31, 1853);
    Put_alarm_element(2, almb_dirty_filter, 30);   // 118, bit 7
    Put_alarm_element(2, almb_motor_overload, 30); // 119, bit 6
    Put_alarm_element(0, almb_oil_flow, 30);       // 120, bit 5: disabled
    Put_alarm_element(2, almb_run_proof, 30);      // 125, bit 0
    Event(0, {16, 30, 0xA1, 0, 0, 0});
    EXPECT_EQ(Sorted(Active_types()), (std::vector<int>{118, 125}));
    for (const entry& e : Ring()) EXPECT_EQ(e, (entry{e.type, 30, 0, 1, 0xFFFF, 1}));
    EXPECT_EQ(Alarm_element(almb_dirty_filter_stat, 30), 1);
    Event(0, {16, 31, 0xFF, 0, 0, 0});  // a DM node is no compressor module
    EXPECT_EQ(Sorted(Active_types()), (std::vector<int>{118, 125}));

    Db_putval(1, refr_rack_alarm_override, 1);
    refr_cd.rack32[0] = 120;
    Event(0, {16, 30, 0x41, 0, 0, 0});  // 119 new: held; 118 clears; 125 stays
    EXPECT_EQ(Active_types(), std::vector<int>({125}));
    EXPECT_EQ(Alarm_element(almb_dirty_filter_stat, 30), 2);
}

// A Brevane case controller: the sensor alarms 148..153 only while bit 4 says byte 3 is valid,
// the cleaning, door and drain alarms on bits 5..7, and the configured temperatures on bits
// 0..3 with their value from the event (bytes 4..5 for 141 and 142, high byte first), raised
// even while the rack's alarms are suspended.
TEST_F(DeviceAlarms, BrevaneStatusSensorAndTemperatureAlarms)
{
    Node(40, 1853);
    Put_alarm_element(2, almd_case_clean, 40);  // 145, bit 5 of byte 2
    Put_alarm_element(2, almd_prod_sensr, 40);  // 148, bit 0 of byte 3
    Put_alarm_element(50, almd_case_hi_temp, 40);
    Config(50, 141);
    Event(0, {20, 40, 0x31, 0x01, 0x01, 0x2C, 0, 0}, 8);
    EXPECT_EQ(Sorted(Active_types()), (std::vector<int>{141, 145, 148}));
    for (const entry& e : Ring()) {
        if (e.type == 141) {
            EXPECT_EQ(e, (entry{141, 0, 0, 1, 50, 300}));  // 30.0
        }
    }
    // Bit 4 clear: byte 3 is not read and the sensor alarms clear.
    Event(0, {20, 40, 0x21, 0xFF, 0x01, 0x2C, 0, 0}, 8);
    EXPECT_EQ(Sorted(Active_types()), (std::vector<int>{141, 145}));
    EXPECT_EQ(Alarm_element(almd_prod_sensr_stat, 40), 2);
    Event(0, {20, 40, 0x00, 0, 0, 0, 0, 0}, 8);
    EXPECT_TRUE(Active_types().empty());

    Db_putval(1, refr_rack_alarm_override, 1);
    refr_cd.rack32[0] = 120;
    Event(0, {20, 40, 0x31, 0x01, 0x01, 0x2C, 0, 0}, 8);
    EXPECT_EQ(Active_types(), std::vector<int>({141}));
}

}  // namespace

}  // namespace device_alarms_test_file
