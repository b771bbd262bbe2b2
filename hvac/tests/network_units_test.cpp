// CT, CR and generic-device units: the messages 874, 870 and 879 byte for byte as the I/O task
// receives them, the once-a-day schedule transfer, and the values written to a dehumidifier.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "hooks/hook_support.h"
#include "control/psychrometrics.h"
#include "hvac/network_units.h"
#include "hvac/tests/stage_fixture.h"
#include "hvac/unit_steps.h"
#include "kernel/message.h"
#include "network/nodes/octl.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "network/devices/device_views.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace network_units_test_file {

namespace {

using hvac_test::Stage_fixture;

constexpr int NODE_CT = 12;
constexpr int NODE_CR = 15;
constexpr int NODE_GN = 16;
constexpr int THIS_UNIT = 1;

std::vector<std::vector<uint8_t>>& Received()
{
    static std::vector<std::vector<uint8_t>> received;
    return received;
}

void Io_task_capture(task_msg* msg)
{
    if (msg) {
        const int size = MSG_OFS_PAYLOAD + Msg_len(msg);
        Received().emplace_back(msg->bytes, msg->bytes + (size < int(sizeof msg->bytes) ? size : sizeof msg->bytes));
    }
    Release_buffer(msg, 213);
}

class Network_units : public Stage_fixture {
protected:
    void SetUp() override
    {
        Stage_fixture::SetUp();
        this_unit_addr = this_38_addr = THIS_UNIT;
        Received().clear();
        ASSERT_TRUE(Set_task_entry(213, Io_task_capture));
        Kernel_start();
        ASSERT_EQ(Db_putval(255, syst_io_network_status), AOK);
        ASSERT_EQ(Db_putval(1, syst_38_cpu_type), AOK);
        Clear_device_slots();
    }
    void TearDown() override
    {
        this_unit_addr = this_38_addr = 0;
        Clear_device_slots();
        Stage_fixture::TearDown();
    }

    // Gives the node of the type at the address a slot of its own and names it in a network
    // reference of unit 1.
    int Node(int type, uint16_t reference, int address)
    {
        const int slot = 100 + type;
        const uint16_t bp_num = point_type_rec[type].pnum[0];
        EXPECT_EQ(Db_putval(0, bp_num, BPINDEX, slot), AOK);
        EXPECT_EQ(Db_putval(address, bp_num, BPINDEX, slot), AOK);
        EXPECT_EQ(Db_putval(slot, reference, 1), AOK);
        return slot;
    }

    static void Set_date(int year, int month, int day)
    {
        ASSERT_EQ(Db_putval(year, syst_current_year), AOK);
        ASSERT_EQ(Db_putval(month, syst_current_month), AOK);
        ASSERT_EQ(Db_putval(day, syst_current_day), AOK);
    }

    // A sensor or on/off point of its own (through a spare reference element), by its number.
    int Point_number(int type, int bp) { return Db_getval(point_type_rec[type].pnum[0], BPINDEX, bp); }

    // The 16-byte message header as it lies in the buffer.
    static std::vector<uint8_t> Header(uint16_t code, uint16_t src, uint16_t dst, uint8_t seq, uint8_t flags,
                                       uint8_t option, uint16_t len)
    {
        return {0,     0,     0,   0,   uint8_t(code), uint8_t(code >> 8), uint8_t(src), uint8_t(src >> 8),
                uint8_t(dst), uint8_t(dst >> 8), 0, seq, flags, option, uint8_t(len), uint8_t(len >> 8)};
    }
    static std::vector<uint8_t> Bytes(const std::vector<uint8_t>& m, int from, int count)
    {
        return std::vector<uint8_t>(m.begin() + from, m.begin() + from + count);
    }
};

TEST_F(Network_units, GroupTemperaturesMessage)
{
    Units(1, 4);
    const int ct = Node(NODE_CT, hvac_ct_addr, 21);
    ASSERT_EQ(Db_putval(7, ndb_node_to_idx, 13, 21), AOK);
    uint8_t rec[19];
    for (int i = 0; i < 19; ++i) rec[i] = uint8_t(0x10 + i);
    ASSERT_EQ(Db_puta(rec, hvac_ct_nvotemps, BPINDEX, ct), AOK);
    ASSERT_EQ(Db_putval(1, hvac_ct_group_temp_update, 1), AOK);
    ASSERT_EQ(Db_putval(3, syst_current_dow), AOK);  // Wednesday
    Set_clock(3, 1234);
    Ct_send_group_temps(1);
    Run_pending_task();
    ASSERT_EQ(Received().size(), 1u);
    const auto& m = Received()[0];
    ASSERT_EQ(m.size(), size_t(MSG_OFS_PAYLOAD + 34));
    EXPECT_EQ(Bytes(m, 0, 16), Header(874, 0x01CC, 0x01D5, 12, 3, 4, 34));
    const std::vector<uint8_t> payload = {
        7,    0,                                         // node index, 0
        0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,  // record bytes 2 to 9 as stored
        0x1A, 0x1B,                                      // record bytes 10 and 11
        0xF2, 0x02,                                      // 12:34 is minute 754
        3,    0x22,                                      // weekday, record status byte 18
    };
    EXPECT_EQ(Bytes(m, MSG_OFS_PAYLOAD, 16), payload);
    EXPECT_EQ(Bytes(m, MSG_OFS_PAYLOAD + 16, 18), std::vector<uint8_t>(18, 0));
    EXPECT_EQ(Db_getval(hvac_ct_group_temp_update, 1), 0) << "the request is served";

    // Nothing without a request, with a status byte of 0, or on a controller without CPU type.
    Ct_send_group_temps(1);
    rec[18] = 0;
    ASSERT_EQ(Db_puta(rec, hvac_ct_nvotemps, BPINDEX, ct), AOK);
    ASSERT_EQ(Db_putval(1, hvac_ct_group_temp_update, 1), AOK);
    Ct_send_group_temps(1);
    rec[18] = 1;
    ASSERT_EQ(Db_puta(rec, hvac_ct_nvotemps, BPINDEX, ct), AOK);
    ASSERT_EQ(Db_putval(0, syst_38_cpu_type), AOK);
    Ct_send_group_temps(1);
    Run_pending_task();
    EXPECT_EQ(Received().size(), 1u);
    EXPECT_EQ(Db_getval(hvac_ct_group_temp_update, 1), 1) << "kept for a later pass";

    // No free buffer: the request stays for the next pass.
    ASSERT_EQ(Db_putval(1, syst_38_cpu_type), AOK);
    {
        struct buffers_again {
            ~buffers_again() { Set_buffer_alloc_fail_hook(nullptr); }
        } restore;
        Set_buffer_alloc_fail_hook([] { return true; });
        Ct_send_group_temps(1);
    }
    Run_pending_task();
    EXPECT_EQ(Received().size(), 1u);
    EXPECT_EQ(Db_getval(hvac_ct_group_temp_update, 1), 1) << "kept without a buffer";

    // Nor on a gateway, whatever its CPU type.
    {
        struct controller_again {
            ~controller_again() { unit_type = UNIT_CONTROLLER; }
        } restore;
        unit_type = UNIT_GATEWAY;
        Ct_send_group_temps(1);
        EXPECT_EQ(Db_getval(hvac_ct_group_temp_update, 1), 1) << "not served on a gateway";
    }

    // On a Sunday (weekday 7) the controller gets weekday 0.
    ASSERT_EQ(Db_putval(7, syst_current_dow), AOK);
    Ct_send_group_temps(1);
    Run_pending_task();
    ASSERT_EQ(Received().size(), 2u);
    EXPECT_EQ(Received()[1][MSG_OFS_PAYLOAD + 14], 0);
    EXPECT_EQ(Received()[1][MSG_OFS_PAYLOAD + 15], 1);
}

TEST_F(Network_units, SchedulesOnceADay)
{
    Units(1, 4);
    Node(NODE_CT, hvac_ct_addr, 21);
    Set_date(2026, 12, 15);
    for (int j = 1; j <= 7; ++j) {
        ASSERT_EQ(Db_putval(700, hvac_ct_schedule1_on_times, 1, 1, j), AOK);
        ASSERT_EQ(Db_putval(2200, hvac_ct_schedule1_off_times, 1, 1, j), AOK);
        ASSERT_EQ(Db_putval(-30, hvac_ct_schedule2_on_times, 1, 1, j), AOK);
        ASSERT_EQ(Db_putval(15, hvac_ct_schedule2_off_times, 1, 1, j), AOK);
        ASSERT_EQ(Db_putval(700, syst_building_hours_open, j), AOK);
        ASSERT_EQ(Db_putval(2100, syst_building_hours_closed, j), AOK);
    }
    ASSERT_EQ(Db_putval(10, hvac_ct_sched_type, 1, 1, 1), AOK);
    ASSERT_EQ(Db_putval(11, hvac_ct_sched_type, 1, 1, 2), AOK);
    // Weekday 3 of schedule 1 holds a negative absolute time, which is sent as 0.
    ASSERT_EQ(Db_putval(-100, hvac_ct_schedule1_on_times, 1, 1, 3), AOK);
    Ct_send_schedules(1, 21);
    Run_pending_task();
    ASSERT_EQ(Received().size(), 2u);
    const uint16_t src = THIS_UNIT * 256 + 204;
    const uint16_t dst = THIS_UNIT * 256 + 21;
    for (int k = 0; k < 2; ++k) {
        const auto& m = Received()[size_t(k)];
        EXPECT_EQ(Msg_code(reinterpret_cast<const task_msg*>(m.data())), 870);
        EXPECT_EQ(Bytes(m, 6, 4), Bytes(Header(870, src, dst, 0, 0, 0, 30), 6, 4));
        EXPECT_EQ(m[MSG_OFS_SEQ], 0);
        EXPECT_EQ(m[MSG_OFS_RC], 0);
        EXPECT_EQ(Msg_len(reinterpret_cast<const task_msg*>(m.data())), 30);
    }
    // Schedule 1: 07:00 to 22:00 (420 and 1320 minutes), big-endian; weekday 3 on time 0.
    std::vector<uint8_t> first = {2, 188};
    std::vector<uint8_t> second = {2, 198};
    for (int j = 0; j < 7; ++j) {
        const uint16_t on1 = j == 2 ? 0 : 420;
        for (uint16_t v : {on1, uint16_t(1320)}) first.insert(first.end(), {uint8_t(v >> 8), uint8_t(v)});
        // Schedule 2, relative: half an hour before 07:00 and a quarter after 21:00.
        for (uint16_t v : {uint16_t(390), uint16_t(1275)}) second.insert(second.end(), {uint8_t(v >> 8), uint8_t(v)});
    }
    EXPECT_EQ(Bytes(Received()[0], MSG_OFS_PAYLOAD, 30), first);
    EXPECT_EQ(Bytes(Received()[1], MSG_OFS_PAYLOAD, 30), second);
    EXPECT_EQ(Db_getval(hvac_ct_year, 1), 2026);
    EXPECT_EQ(Db_getval(hvac_ct_month, 1), 12);
    EXPECT_EQ(Db_getval(hvac_ct_day, 1), 15);

    // The same day: nothing more. The next day: both again.
    Ct_send_schedules(1, 21);
    Run_pending_task();
    EXPECT_EQ(Received().size(), 2u);
    ASSERT_EQ(Db_putval(16, syst_current_day), AOK);
    Ct_send_schedules(1, 21);
    Run_pending_task();
    EXPECT_EQ(Received().size(), 4u);
}

TEST_F(Network_units, HolidaySchedulesUseTheHolidayDayKind)
{
    Units(1, 4);
    Node(NODE_CT, hvac_ct_addr, 21);
    Set_clock(2, 1200, 1 << 2);  // holiday period 3 alone
    ASSERT_EQ(Db_putval(2026, syst_current_year), AOK);
    ASSERT_EQ(Db_putval(11, hvac_ct_sched_type, 1, 4, 1), AOK);
    ASSERT_EQ(Db_putval(100, hvac_ct_schedule1_on_times, 1, 4, 1), AOK);
    ASSERT_EQ(Db_putval(-100, hvac_ct_schedule1_off_times, 1, 4, 1), AOK);
    ASSERT_EQ(Db_putval(900, syst_hol_open_time, 3), AOK);
    ASSERT_EQ(Db_putval(1700, syst_hol_close_time, 3), AOK);
    Ct_send_schedules(1, 21);
    Run_pending_task();
    ASSERT_EQ(Received().size(), 2u);
    // 09:00 + 1 h = 600 minutes, 17:00 - 1 h = 960 minutes.
    EXPECT_EQ(Bytes(Received()[0], MSG_OFS_PAYLOAD + 2, 4), (std::vector<uint8_t>{0x02, 0x58, 0x03, 0xC0}));
}

// A schedule transfer that the network refuses keeps the stored date, so the next pass sends
// again; any change of the date (the month or the year alone too) sends both schedules. A
// relative time that comes out above 2359 minutes goes as 0: 24:00 after a 21:00 closing.
TEST_F(Network_units, SchedulesAreSentAgainUntilAccepted)
{
    Units(1, 5);
    Node(NODE_CT, hvac_ct_addr, 21);
    Set_date(2026, 11, 15);
    ASSERT_EQ(Db_putval(11, hvac_ct_sched_type, 1, 1, 1), AOK);
    ASSERT_EQ(Db_putval(-100, hvac_ct_schedule1_on_times, 1, 1, 1), AOK);
    ASSERT_EQ(Db_putval(2400, hvac_ct_schedule1_off_times, 1, 1, 1), AOK);
    ASSERT_EQ(Db_putval(600, syst_building_hours_open, 1), AOK);
    ASSERT_EQ(Db_putval(2100, syst_building_hours_closed, 1), AOK);

    ASSERT_EQ(Db_putval(0, syst_io_network_status), AOK);  // the field network is not running
    Ct_send_schedules(1, 21);
    Run_pending_task();
    EXPECT_EQ(Received().size(), 0u);
    EXPECT_EQ(Db_getval(hvac_ct_day, 1), 0) << "refused: no date stored";

    ASSERT_EQ(Db_putval(255, syst_io_network_status), AOK);
    Ct_send_schedules(1, 21);
    Run_pending_task();
    ASSERT_EQ(Received().size(), 2u);
    // Weekday 1 of schedule 1: 06:00 - 1 h = 300 minutes on; 21:00 + 24 h = 2700 minutes off, sent as 0.
    EXPECT_EQ(Bytes(Received()[0], MSG_OFS_PAYLOAD + 2, 4), (std::vector<uint8_t>{0x01, 0x2C, 0x00, 0x00}));
    EXPECT_EQ(Db_getval(hvac_ct_year, 1), 2026);
    EXPECT_EQ(Db_getval(hvac_ct_month, 1), 11);
    EXPECT_EQ(Db_getval(hvac_ct_day, 1), 15);

    const struct {
        int year, month;
    } dates[] = {{2026, 12}, {2027, 12}};
    for (const auto& d : dates) {
        Received().clear();
        Set_date(d.year, d.month, 15);
        Ct_send_schedules(1, 21);
        Run_pending_task();
        EXPECT_EQ(Received().size(), 2u) << d.year << "-" << d.month << "-15";
        EXPECT_EQ(Db_getval(hvac_ct_year, 1), d.year);
        EXPECT_EQ(Db_getval(hvac_ct_month, 1), d.month);
    }
}

TEST_F(Network_units, CrUpdateSelectors)
{
    Units(2, 6);
    Node(NODE_CR, hvcr_addr, 31);
    const int space = Sensor(71.5f, false, glob_inside_humidity, 4);
    const int discrete = Input(true, hvac_nsetbk_override);
    ASSERT_EQ(Db_putval(1, hvcr_si_config, 1, 1), AOK);
    ASSERT_EQ(Db_putval(Point_number(2, space), hvcr_si_recv_bdpt_config, 1, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvcr_si_config, 1, 2), AOK);  // configured, but no point
    ASSERT_EQ(Db_putval(1, hvcr_oi_config, 1, 3), AOK);
    ASSERT_EQ(Db_putval(Point_number(0, discrete), hvcr_oi_recv_bdpt_config, 1, 3), AOK);
    hvac_unit = 1;
    const struct {
        uint32_t count;
        std::vector<uint8_t> selectors;
    } cases[] = {
        {0, {3, 7, 8, 10, 1}},   // unit 1's turn for counts 0 to 29
        {20, {3, 7, 8, 10, 1}},
        {30, {3, 7, 8, 10}},     // unit 2's turn
        {45 * 30, {3, 7, 8, 10, 1}},
    };
    for (const auto& c : cases) {
        Received().clear();
        Cr_update(1, 31, c.count);
        Run_pending_task();
        std::vector<uint8_t> selectors;
        for (const auto& m : Received()) {
            EXPECT_EQ(Msg_code(reinterpret_cast<const task_msg*>(m.data())), 879);
            EXPECT_EQ(Msg_dst(reinterpret_cast<const task_msg*>(m.data())), THIS_UNIT * 256 + 31);
            EXPECT_EQ(Msg_len(reinterpret_cast<const task_msg*>(m.data())), 1);
            const uint8_t seq = m[MSG_OFS_SEQ];
            EXPECT_TRUE(seq >= 1 && seq <= 15);
            selectors.push_back(m[MSG_OFS_PAYLOAD]);
        }
        EXPECT_EQ(selectors, c.selectors) << "count " << c.count;
    }
    EXPECT_NEAR(Db_getfval(hvcr_nvispacetemp, 1), 71.5f, 0.05f);
    EXPECT_EQ(Db_getval(hvcr_nvidiscrete, 1, 2), 0) << "no occupancy schedule";
    EXPECT_EQ(Db_getval(hvcr_nvidiscrete, 1, 3), 1);

    // An occupancy schedule active now: occupied.
    ASSERT_EQ(Db_putval(1, rtc_num_of_scheds, 1), AOK);
    ASSERT_EQ(Db_putval(10, rtc_sched_type, 1, 1), AOK);
    ASSERT_EQ(Db_putval(0, rtc_sched_ontime, 1, 1), AOK);
    ASSERT_EQ(Db_putval(2359, rtc_sched_offtime, 1, 1), AOK);
    ASSERT_EQ(Db_putval(127, rtc_sched_days, 1, 1), AOK);
    Cr_update(1, 31, 30);
    Run_pending_task();
    EXPECT_EQ(Db_getval(hvcr_nvidiscrete, 1, 2), 1);
}

// Each input this controller supplies goes to its own value and selector: space temperature 3,
// outside temperature 4, CO2 5, on/off inputs 6, 7 (occupancy, from on/off input 2 without an
// occupancy schedule) and 8. An input configured 0 or 2 (received from elsewhere) is left out
// and its value left as it was.
TEST_F(Network_units, CrUpdateSendsEachSuppliedInput)
{
    Units(1, 6);
    Node(NODE_CR, hvcr_addr, 31);
    const int space = Sensor(71.5f, false, glob_inside_humidity, 4);
    const int outside = Sensor(38.0f, false, glob_inside_humidity, 5);
    const int co2 = Sensor(850.0f, false, glob_dewpoint_sensor, 3);
    const int fan = Input(true, hvac_mntr_smoke, 2);
    const int occupied = Input(true, hvac_mntr_smoke, 3);
    const int filter = Input(false, hvac_mntr_smoke, 4);
    int k = 1;
    for (int bp : {space, outside, co2}) {
        ASSERT_EQ(Db_putval(1, hvcr_si_config, 1, k), AOK);
        ASSERT_EQ(Db_putval(Point_number(2, bp), hvcr_si_recv_bdpt_config, 1, k++), AOK);
    }
    k = 1;
    for (int bp : {fan, occupied, filter}) {
        ASSERT_EQ(Db_putval(1, hvcr_oi_config, 1, k), AOK);
        ASSERT_EQ(Db_putval(Point_number(0, bp), hvcr_oi_recv_bdpt_config, 1, k++), AOK);
    }
    ASSERT_EQ(Db_putval(1, hvcr_nvidiscrete, 1, 3), AOK);
    hvac_unit = 1;
    const auto selectors = [] {
        Run_pending_task();
        std::vector<uint8_t> sent;
        for (const auto& m : Received()) sent.push_back(m[MSG_OFS_PAYLOAD]);
        Received().clear();
        return sent;
    };
    Cr_update(1, 31, 30);
    EXPECT_EQ(selectors(), (std::vector<uint8_t>{3, 4, 5, 6, 7, 8, 10}));
    EXPECT_NEAR(Db_getfval(hvcr_nvispacetemp, 1), 71.5f, 0.05f);
    EXPECT_NEAR(Db_getfval(hvcr_nvioutsidetemp, 1), 38.0f, 0.05f);
    EXPECT_NEAR(Db_getfval(hvcr_nvico2, 1), 850.0f, 0.05f);
    EXPECT_EQ(Db_getval(hvcr_nvidiscrete, 1, 1), 1);
    EXPECT_EQ(Db_getval(hvcr_nvidiscrete, 1, 2), 1) << "occupied by on/off input 2";
    EXPECT_EQ(Db_getval(hvcr_nvidiscrete, 1, 3), 0);

    // The outside temperature now received from another unit, on/off input 1 not configured,
    // input 2 off: only the space temperature, CO2, occupancy (0) and input 3 go.
    ASSERT_EQ(Db_putval(2, hvcr_si_config, 1, 2), AOK);
    ASSERT_EQ(Db_putval(0, hvcr_oi_config, 1, 1), AOK);
    ASSERT_EQ(Db_putfval(20.0f, anlg_current_value, BPINDEX, outside), AOK);
    ASSERT_EQ(Db_putval(0, digi_current_value, BPINDEX, fan), AOK);
    ASSERT_EQ(Db_putval(0, digi_current_value, BPINDEX, occupied), AOK);
    Cr_update(1, 31, 30);
    EXPECT_EQ(selectors(), (std::vector<uint8_t>{3, 5, 7, 8, 10}));
    EXPECT_NEAR(Db_getfval(hvcr_nvioutsidetemp, 1), 38.0f, 0.05f);
    EXPECT_EQ(Db_getval(hvcr_nvidiscrete, 1, 1), 1) << "left as it was";
    EXPECT_EQ(Db_getval(hvcr_nvidiscrete, 1, 2), 0);
}

TEST_F(Network_units, CrUnitsRunEveryTenthCycle)
{
    Units(1, 6);
    Node(NODE_CR, hvcr_addr, 31);
    Start();
    hvac_cycle_count = 0;
    Seconds(25);
    Run_pending_task();
    // Counts 10 and 20: selectors 7 and 10, and 1 (unit 1's turn) each time.
    EXPECT_EQ(Received().size(), 6u);
}

class Generic_device : public Network_units {
protected:
    void SetUp() override
    {
        Network_units::SetUp();
        Units(1, 7);
        hvac_unit = 1;
        hvac_dims.index[DIM_AH] = 1;
        node_ = Node(NODE_GN, hvgn_addr, 41);
        ASSERT_TRUE(Store_direct(octl_generic_file_idx, 2, node_));  // the slot is filled below
        device_slot* slot = Device_slot(2);
        ASSERT_NE(slot, nullptr);
        std::strcpy(slot->device_id, did_mun168_010x);
        slot->family.hvac.in_hum_snsr = 10;
        slot->family.hvac.out_hum_snsr = 11;
        ASSERT_EQ(Db_putval(1, hvac_num_humi_sensors), AOK);
        ASSERT_EQ(Db_putval(1, hvdh_mntr_outside_humidity, 1), AOK);
        Sensor(48.3f, false, glob_dewpoint_sensor, 1);
        Sensor(85.0f, false, glob_outside_air_temp);
        Sensor(55.0f, false, hvdh_outside_humidity);
        Value(10, 2);  // inside: the first dewpoint sensor (2 - 1 humidity sensor)
        Value(11, 1);  // outside: from the outside temperature and humidity
    }
    void Value(int k, int32_t v) { ASSERT_EQ(Db_putval(v, octl_generic_value, node_, k), AOK); }
    int32_t Value(int k) { return Db_getval(octl_generic_value, node_, k); }
    int node_ = 0;
};

TEST_F(Generic_device, DewPointsAndRunPermission)
{
    Hvac_generic_device();
    EXPECT_EQ(Value(56), 483);
    EXPECT_EQ(Value(57), std::lround(double(Dew_point_f(85.0f, 55.0f)) * 10.0));
    const struct {
        int32_t block, force, permission;
    } cases[] = {{0, 0, 1}, {1, 0, 0}, {1, 1, 1}, {0, 2, 0}};
    for (const auto& c : cases) {
        Value(49, c.block);
        Value(50, c.force);
        Hvac_generic_device();
        EXPECT_EQ(Value(29), c.permission) << c.block << "/" << c.force;
    }
    Value(10, 0);
    Hvac_generic_device();
    EXPECT_EQ(Value(56), 0) << "no inside selection";
}

// The inside dewpoint from the zone temperature and the humidity sensor the selection names (the
// second of two); the outside dewpoint from its own sensor when the selection is past the
// monitored outside humidity (none here); a shutdown withdraws the run permission.
TEST_F(Generic_device, DewPointsFromHumiditySensorsAndShutdown)
{
    ASSERT_EQ(Db_putval(2, hvac_num_humi_sensors), AOK);
    ASSERT_EQ(Db_putval(0, hvdh_mntr_outside_humidity, 1), AOK);
    Sensor(72.0f, false, hvac_zone_temp, 1, 1);
    Sensor(35.0f, false, glob_inside_humidity, 1);
    Sensor(60.0f, false, glob_inside_humidity, 2);
    Sensor(52.26f, false, hvdh_outside_dewpoint);
    Value(10, 2);
    Value(11, 1);
    Hvac_generic_device();
    EXPECT_EQ(Value(56), std::lround(double(Dew_point_f(72.0f, 60.0f)) * 10.0));
    EXPECT_NE(Value(56), std::lround(double(Dew_point_f(72.0f, 35.0f)) * 10.0));
    EXPECT_EQ(Value(57), 523) << "52.26 to the nearest tenth";
    EXPECT_EQ(Value(29), 1);

    Input(true, hvac_mntr_smoke, 1);
    ASSERT_EQ(Db_putval(1, hvfn_shtdwn_on_smoke_detect, 1), AOK);
    Hvac_generic_device();
    EXPECT_EQ(Value(29), 0) << "shut down by the smoke input";
    Value(50, 1);
    Hvac_generic_device();
    EXPECT_EQ(Value(29), 1) << "forced on by the device";
}

TEST_F(Generic_device, AnotherDeviceGetsNothing)
{
    device_slot* slot = Device_slot(2);
    ASSERT_NE(slot, nullptr);
    std::strcpy(slot->device_id, "MUN168_0200");
    Value(29, 7);
    Hvac_generic_device();
    EXPECT_EQ(Value(29), 7);
    EXPECT_EQ(Value(56), 0);
}

}  // namespace

namespace {

constexpr int NODE_RT = 5;

class Rooftop : public Network_units {
protected:
    void SetUp() override
    {
        Network_units::SetUp();
        Units(1, 2);
        hvac_unit = 1;
        slot_ = Node(NODE_RT, rtc_addr, 11);
        ASSERT_EQ(Db_putval(1, dbsy_node_status, NODE_RT + 1, 11), AOK);
        // Sensor inputs 1 and 2 are of types 3 and 4, input 3 of type 1.
        const int types[] = {3, 4, 1};
        for (int n = 1; n <= 3; ++n) {
            ASSERT_EQ(Db_putval(types[n - 1], uint16_t(rtc_si1_type_cfg + n - 1), 1), AOK);
            ASSERT_EQ(Db_putval(1, rtc_si_config, 1, n), AOK);
        }
    }
    // The controller's record: unit status, damper status, CO2 flag and the words of its sensor
    // inputs of types 3, 4 and 1 in tenths.
    void Record(int status, int damper, bool co2, int16_t t3, int16_t t4, int16_t t1)
    {
        uint8_t rec[22] = {};
        rec[20] = uint8_t(status << 4);
        rec[18] = uint8_t(damper << 4);
        rec[21] = co2 ? 0x10 : 0;
        const auto put = [&rec](int at, int16_t v) {
            rec[at] = uint8_t(v);
            rec[at + 1] = uint8_t(uint16_t(v) >> 8);
        };
        put(6, t3);
        put(8, t4);
        put(14, t1);
        ASSERT_EQ(Db_puta(rec, octl_rtc_current_value, BPINDEX, slot_), AOK);
    }
    int slot_ = 0;
};

TEST_F(Rooftop, StatusAndCoolingTemperatureFromTheController)
{
    const struct {
        const char* what;
        bool online;
        int status, sensor_use;
        bool co2_output, co2;
        int unit_status, damper;
        float cool_temp;
    } cases[] = {
        {"offline", false, 5, 1, false, false, 12, 0, 0.0f},
        {"average of types 3 and 4", true, 5, 1, false, false, 5, 2, 71.2f},
        {"higher of the two while cooling", true, 5, 2, false, false, 5, 2, 72.0f},
        {"lower of the two while heating", true, 8, 2, false, false, 8, 2, 70.5f},
        {"type 1 input", true, 4, 0, false, false, 4, 2, -3.5f},
        {"type 4 input", true, 4, 4, false, false, 4, 2, 72.0f},
        {"unknown use", true, 4, 5, false, false, 4, 2, 0.0f},
        {"no temperature in status 13", true, 13, 1, false, false, 13, 2, 0.0f},
        {"CO2 damper", true, 6, 3, true, true, 6, 6, 70.5f},
        {"CO2 flag without the CO2 output", true, 6, 3, false, true, 6, 2, 70.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Db_putval(c.online ? 1 : 0, dbsy_node_status, NODE_RT + 1, 11), AOK);
        ASSERT_EQ(Db_putval(c.sensor_use, hvac_clht_sensor_use, 1), AOK);
        ASSERT_EQ(Db_putval(c.co2_output ? 1 : 0, rtc_dmpr_cool3_is_co2_out, 1), AOK);
        Record(c.status, 2, c.co2, 705, 720, -35);
        Rtc_status_update(1);
        EXPECT_EQ(Db_getval(hvac_status, 1), c.unit_status);
        EXPECT_EQ(Db_getval(hvac_damper_status, 1), c.damper);
        EXPECT_NEAR(Db_getfval(hvac_calc_cool_temp, 1), c.cool_temp, 0.05f);
    }
}

TEST_F(Rooftop, SafetiesEveryTenthPass)
{
    ASSERT_EQ(Db_putval(1, hvac_manager_override, 1), AOK);
    Input(true, hvac_mntr_fire);
    Input(true, hvac_mntr_smoke, 1);
    ASSERT_EQ(Db_putval(0, hvfn_shtdwn_on_smoke_detect, 1), AOK);
    Record(4, 0, false, 0, 0, 0);
    Start();
    hvac_safety_count = 0;
    Seconds(30);
    Run_pending_task();
    ASSERT_EQ(Received().size(), 3u) << "passes 10, 20 and 30";
    uint8_t expected[22] = {};
    uint8_t at = 0;
    at = Append_octl_long(expected, at, NODE_RT, 206, 1);
    at = Append_octl_long(expected, at, NODE_RT, 138, 1);  // fire, shutdown enabled
    at = Append_octl_long(expected, at, NODE_RT, 137, 0);  // smoke on, but no shutdown on smoke
    at = Append_octl_long(expected, at, NODE_RT, 139, 0);  // no phase-loss input
    at = Append_octl_long(expected, at, NODE_RT, 140, 0);  // no demand-limit group
    const auto& m = Received()[0];
    const auto* msg = reinterpret_cast<const task_msg*>(m.data());
    EXPECT_EQ(Msg_code(msg), 254);
    EXPECT_EQ(Msg_src(msg), THIS_UNIT * 256 + 204);
    EXPECT_EQ(Msg_dst(msg), THIS_UNIT * 256 + 11);
    EXPECT_EQ(Msg_seq(msg), 0);
    EXPECT_EQ(Msg_rc(msg), 2);
    ASSERT_EQ(Msg_len(msg), at);
    EXPECT_EQ(Bytes(m, MSG_OFS_PAYLOAD, at), std::vector<uint8_t>(expected, expected + at));

    // Nothing leaves while the device network is not running.
    Received().clear();
    ASSERT_EQ(Db_putval(254, syst_io_network_status), AOK);
    Seconds(10);
    Run_pending_task();
    EXPECT_TRUE(Received().empty());
}

TEST_F(Rooftop, MeasuredValuesSentInRecordsOfAtMostTheLimit)
{
    ASSERT_EQ(Db_putval(5, rtc_global_update_interval), AOK);
    Sensor(2.5f, false, rtc_target_adjust_pot, 1);
    // Ten sensor inputs' worth of this controller's points (eight used), types 1 to 8 and
    // then 10 and 9 on inputs 7 and 8.
    const int types[] = {0, 1, 2, 3, 4, 5, 6, 10, 9};
    const int objects[] = {0, 79, 78, 75, 76, 77, 72, 337, 286};
    for (int j = 1; j <= 8; ++j) {
        const int bp = j <= 5 ? Sensor(60.0f + float(j), false, hvac_supply_air_snsr, 1, j)
                              : Sensor(60.0f + float(j), false, hvac_return_air_snsr, 1, j - 5);
        ASSERT_EQ(Db_putval(types[j], uint16_t(rtc_si1_type_cfg + j - 1), 1), AOK);
        ASSERT_EQ(Db_putval(2, rtc_si_config, 1, j), AOK);
        ASSERT_EQ(Db_putval(Point_number(2, bp), rtc_si_recv_bdpt_config, 1, j), AOK);
    }
    const int discrete = Input(true, hvac_nsetbk_override);
    ASSERT_EQ(Db_putval(2, rtc_oi_config, 1, 2), AOK);
    ASSERT_EQ(Db_putval(Point_number(0, discrete), rtc_oi_recv_bdpt_config, 1, 2), AOK);
    Start();
    // As the task does after every cycle.
    const auto tick = [] {
        Hvac_cycle();
        Rtc_send_values();
        Run_pending_task();
    };
    for (int k = 0; k < 4; ++k) tick();
    EXPECT_TRUE(Received().empty()) << "the transfer interval has not run out";
    tick();
    ASSERT_GE(Received().size(), 2u);
    EXPECT_NEAR(Db_getfval(rtc_target_adjust_value, 1), 2.5f, 0.05f);

    // The expected stream: the target adjustment alone, then the inputs' records in order,
    // a record sent once it has passed 17 bytes (sensors) or 20 bytes (on/off inputs). Objects
    // the node type does not describe are left out, as the record builder refuses them.
    std::vector<std::vector<uint8_t>> expected;
    uint8_t rec[22] = {};
    uint8_t at = Append_octl_float(rec, 0, NODE_RT, 316, 2.5f);
    expected.emplace_back(rec, rec + at);
    std::memset(rec, 0, sizeof rec);
    at = 0;
    for (int j = 1; j <= 8; ++j) {
        at = Append_octl_float(rec, at, NODE_RT, objects[j], 60.0f + float(j));
        if (at > 17) {
            expected.emplace_back(rec, rec + at);
            std::memset(rec, 0, sizeof rec);
            at = 0;
        }
    }
    at = Append_octl_long(rec, at, NODE_RT, 81, 1);
    if (at != 0) expected.emplace_back(rec, rec + at);
    ASSERT_EQ(Received().size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        const auto& m = Received()[k];
        const int len = Msg_len(reinterpret_cast<const task_msg*>(m.data()));
        EXPECT_LE(len, 22);
        EXPECT_EQ(Bytes(m, MSG_OFS_PAYLOAD, len), expected[k]) << "record " << k;
    }
}

// The sensor inputs' record is sent once it has grown past 17 bytes: one that stands at 16 or
// 17 takes the next input first, one at 18 goes at once. Records of types 1 to 8 take 5 bytes,
// type 9 six and type 10 four; an input that would not fit in the 22 bytes of a record any more
// starts the next record instead of being left out. On/off inputs (2 bytes each) follow in the
// same record, which goes once past 20 bytes.
TEST_F(Rooftop, SensorRecordIsSentOncePastSeventeenBytes)
{
    ASSERT_EQ(Db_putval(5, rtc_global_update_interval), AOK);
    ASSERT_EQ(Db_putval(255, rtc_safeties_update_interval), AOK);
    int points[6] = {};
    for (int j = 1; j <= 5; ++j)
        points[j] = Point_number(2, Sensor(60.0f + float(j), false, hvac_supply_air_snsr, 1, j));
    const int onoff[4] = {0, Point_number(0, Input(false, hvdh_inp, 1)),
                          Point_number(0, Input(false, hvht_htrm_inp, 1, 1)),
                          Point_number(0, Input(false, hvac_nsetbk_override))};
    Start();
    const struct {
        const char* what;
        std::vector<int> types;  // of inputs 1, 2, ...
        std::vector<int> lengths;
        int onoff_inputs = 0;
    } cases[] = {
        {"16 bytes wait for the next input", {10, 10, 10, 10, 1}, {21}},
        {"17 bytes wait for the next input", {10, 10, 10, 1, 10}, {21}},
        {"18 bytes are sent at once", {10, 10, 1, 1, 10}, {18, 4}},
        {"a six-byte input after 17 bytes opens the next record", {9, 9, 1, 9}, {17, 6}},
        {"on/off inputs: 20 bytes wait for the next input", {10, 10, 10, 10}, {22}, 3},
        {"on/off inputs: 21 bytes are sent at once", {10, 10, 10, 1}, {21, 2}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int j = 1; j <= 5; ++j) {
            const bool used = j <= int(c.types.size());
            ASSERT_EQ(Db_putval(used ? c.types[size_t(j - 1)] : 1, uint16_t(rtc_si1_type_cfg + j - 1), 1), AOK);
            ASSERT_EQ(Db_putval(used ? 2 : 0, rtc_si_config, 1, j), AOK);
            ASSERT_EQ(Db_putval(points[j], rtc_si_recv_bdpt_config, 1, j), AOK);
        }
        for (int k = 1; k <= 3; ++k) {
            ASSERT_EQ(Db_putval(k <= c.onoff_inputs ? 2 : 0, rtc_oi_config, 1, k), AOK);
            ASSERT_EQ(Db_putval(onoff[k], rtc_oi_recv_bdpt_config, 1, k), AOK);
        }
        Received().clear();
        for (int k = 0; k < 10 && Received().empty(); ++k) {
            Hvac_cycle();
            Rtc_send_values();
            Run_pending_task();
        }
        std::vector<int> lengths;
        for (const auto& m : Received()) lengths.push_back(Msg_len(reinterpret_cast<const task_msg*>(m.data())));
        EXPECT_EQ(lengths, c.lengths);
        // Every input is in the stream, in input order: the last one ends the last record.
        ASSERT_FALSE(Received().empty());
        if (c.onoff_inputs != 0) continue;
        static const int objects[] = {0, 79, 78, 75, 76, 77, 72, 73, 74, 286, 337};
        const size_t n = c.types.size();
        uint8_t last[22] = {};
        const uint8_t size = Append_octl_float(last, 0, NODE_RT, objects[c.types[n - 1]], 60.0f + float(n));
        const auto& m = Received().back();
        const int len = Msg_len(reinterpret_cast<const task_msg*>(m.data()));
        ASSERT_GE(len, int(size));
        EXPECT_EQ(Bytes(m, MSG_OFS_PAYLOAD + len - size, size), std::vector<uint8_t>(last, last + size));
    }
}

}  // namespace

}  // namespace network_units_test_file
