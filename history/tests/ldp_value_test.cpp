// The value a logged data point samples: a sensor in tenths, the communication status of the
// point's node deciding between a value, a gap and off line, the device records by argument,
// the database reads by each node type's index form.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "Database/board_points.h"
#include "Database/pnum.h"
#include "history/hist_store.h"
#include "history/ldp_config.h"
#include "history/ldp_value.h"
#include "kernel/bytes.h"
#include "network/devices/description_parsers.h"
#include "network/devices/device_slot.h"
#include "history/tests/history_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace ldp_value_test_file {

namespace {

using history_test::History;

TEST_F(History, ASensorPointIsSampledInTenths)
{
    Db_putval(0, point_type_rec[2].pnum[0], BPINDEX, 7);
    Db_putval(5312, point_type_rec[2].pnum[0], BPINDEX, 7);  // board 12, sub-board 3, point 5
    Db_putval(1, dbsy_node_status_xjt, 5, 3);
    Make_ldp(1, 1, 2);
    Db_putval(2, hist_ldp_node_type, 1);
    Db_putval(anlg_current_value, hist_ldp_param_num, 1);
    Db_putval(7, hist_ldp_param_args, 1, 1);
    for (float v : {-12.3f, 0.4f, 71.6f}) {
        Db_putfval(v, anlg_current_value, BPINDEX, 7);
        int32_t value = 0;
        uint8_t type = 0, deadband = 0;
        Hist_read_ldp_value(&value, &type, &deadband, 0);
        EXPECT_EQ(value, int32_t(v * 10 + (v < 0 ? -0.5f : 0.5f))) << v;
        EXPECT_EQ(deadband, 5);
    }
}

// A device point's status is that of its node: a meter in slot 3 on node 12 reads
// dbsy_node_status[7][12] (1 value, 2 gap, anything else off line), and sampling prints no error.
TEST_F(History, ADevicePointReadsTheStatusOfItsNode)
{
    Db_putval(0, point_type_rec[6].pnum[0], BPINDEX, 3);
    Db_putval(12, point_type_rec[6].pnum[0], BPINDEX, 3);
    Make_ldp(1, 1, 2);
    Db_putval(6, hist_ldp_node_type, 1);
    Db_putval(octl_emon_cur_kw, hist_ldp_param_num, 1);
    Db_putval(3, hist_ldp_param_args, 1, 1);
    Db_putfval(42.5f, octl_emon_cur_kw, BPINDEX, 3);
    Db_putfval(7.25f, octl_emon_cur_kw, BPINDEX, 12);
    kernel_test::Log_clear();
    // A four-byte value in tenths is logged raw: 42.5 kW is 425.
    Db_putval(15, hist_ldp_data_type, 1);
    const struct {
        int status;
        int32_t value;
    } rows[] = {{1, 425}, {2, SAMPLE_GAP}, {0, SAMPLE_OFFLINE}, {3, SAMPLE_OFFLINE}};
    for (const auto& r : rows) {
        Db_putval(r.status, dbsy_node_status, 7, 12);
        int32_t value = 0;
        uint8_t type = 0, deadband = 0;
        Hist_read_ldp_value(&value, &type, &deadband, 0);
        EXPECT_EQ(value, r.value) << "status " << r.status;
        EXPECT_EQ(type, 15);
        EXPECT_EQ(deadband, 5);
    }
    for (const std::string& l : kernel_test::Log()) EXPECT_EQ(l.find("ERROR"), std::string::npos) << l;
}

// The automatic configuration of a full controller: a sensor in slot 200 is logged, and nothing
// of the object-control tables (120 slots) is read for it, so no error is printed.
TEST_F(History, AutoconfigurationOfAHighSlotPrintsNoError)
{
    Db_putval(0, point_type_rec[2].pnum[0], BPINDEX, 200);
    Db_putval(5312, point_type_rec[2].pnum[0], BPINDEX, 200);
    kernel_test::Log_clear();
    Hist_autoconfig(1, 1000000);
    EXPECT_GE(Db_getval(hist_num_of_ldps), 1);
    bool logged = false;
    for (int n = 1; n <= HIST_MAX_LDPS; ++n)
        logged = logged || (Db_getval(hist_ldp_node_type, n) == 2 && Db_getval(hist_ldp_param_args, n, 1) == 200);
    EXPECT_TRUE(logged);
    for (const std::string& l : kernel_test::Log()) EXPECT_EQ(l.find("ERROR"), std::string::npos) << l;
}

// A received broadcast sensor (anlg_bcast 2) is read by its received-point status, not by its node.
TEST_F(History, ABroadcastSensorReadsItsReceivedStatus)
{
    Db_putval(0, point_type_rec[2].pnum[0], BPINDEX, 9);
    Db_putval(5312, point_type_rec[2].pnum[0], BPINDEX, 9);
    Db_putval(1, dbsy_node_status_xjt, 5, 3);
    Db_putval(2, anlg_bcast, BPINDEX, 9);
    Make_ldp(1, 1, 2);
    Db_putval(2, hist_ldp_node_type, 1);
    Db_putval(anlg_current_value, hist_ldp_param_num, 1);
    Db_putval(9, hist_ldp_param_args, 1, 1);
    Db_putfval(3.5f, anlg_current_value, BPINDEX, 9);
    const struct {
        int received;
        int32_t value;
    } rows[] = {{1, 35}, {2, SAMPLE_GAP}, {0, SAMPLE_OFFLINE}};
    for (const auto& r : rows) {
        Db_putval(r.received, dbsy_point_status_rcv, 1, 9);
        int32_t value = 0;
        uint8_t type = 0, deadband = 0;
        Hist_read_ldp_value(&value, &type, &deadband, 0);
        EXPECT_EQ(value, r.value) << "received status " << r.received;
    }
}

// A sensor wired to calculated point 6 (stored number 65006) in slot 11 reads the status of that
// calculated point (1 value, 2 gap, anything else off line), whatever the status of point 1.
TEST_F(History, ACalculatedSensorReadsItsCalculatedPointStatus)
{
    Db_putval(0, point_type_rec[2].pnum[0], BPINDEX, 11);
    Db_putval(65006, point_type_rec[2].pnum[0], BPINDEX, 11);
    Db_putval(1, dbsy_point_status_cal, 1);
    Make_ldp(1, 1, 2);
    Db_putval(2, hist_ldp_node_type, 1);
    Db_putval(anlg_current_value, hist_ldp_param_num, 1);
    Db_putval(11, hist_ldp_param_args, 1, 1);
    Db_putfval(-4.2f, anlg_current_value, BPINDEX, 11);
    const struct {
        int status;
        int32_t value;
    } rows[] = {{1, -42}, {2, SAMPLE_GAP}, {0, SAMPLE_OFFLINE}, {3, SAMPLE_OFFLINE}};
    for (const auto& r : rows) {
        Db_putval(r.status, dbsy_point_status_cal, 6);
        int32_t value = 0;
        uint8_t type = 0, deadband = 0;
        Hist_read_ldp_value(&value, &type, &deadband, 0);
        EXPECT_EQ(value, r.value) << "calculated point status " << r.status;
    }
}

// The demand controller record (node type 11) by argument: 4 the byte at 3, 5 the byte at 4, 6
// a gap, 7 the unsigned word at 6, 8 to 16 the signed words at 8 to 24, others a gap.
TEST_F(History, DemandControllerRecordByArgument)
{
    Db_putval(0, point_type_rec[11].pnum[0], BPINDEX, 4);
    Db_putval(21, point_type_rec[11].pnum[0], BPINDEX, 4);
    Db_putval(1, dbsy_node_status, 12, 21);
    uint8_t rec[53] = {};
    rec[3] = 7;
    rec[4] = 200;
    put_u16le(rec + 6, 40000);
    put_u16le(rec + 8, uint16_t(int16_t(-345)));
    put_u16le(rec + 24, 1234);
    ASSERT_EQ(Db_puta(rec, octl_dm_current_value, BPINDEX, 4), AOK);
    Make_ldp(1, 1, 2);
    Db_putval(11, hist_ldp_node_type, 1);
    Db_putval(octl_dm_current_value, hist_ldp_param_num, 1);
    Db_putval(4, hist_ldp_param_args, 1, 1);
    const struct {
        int arg;
        int32_t value;
    } rows[] = {{4, 7}, {5, 200}, {6, SAMPLE_GAP}, {7, 40000}, {8, -345}, {16, 1234}, {3, SAMPLE_GAP}, {17, SAMPLE_GAP}};
    for (const auto& r : rows) {
        Db_putval(r.arg, hist_ldp_param_args, 1, 2);
        int32_t value = 0;
        uint8_t type = 0, deadband = 0;
        Hist_read_ldp_value(&value, &type, &deadband, 0);
        EXPECT_EQ(value, r.value) << "argument " << r.arg;
    }
}

// Rooftop (5), CT (12) and JQV (13) records by argument, with the record flags that gate the CT
// and JQV reads, a rooftop state of 13 and a CT value of 32767 as gaps. Each record is on node 30
// in slot 6.
TEST_F(History, DeviceRecordsByArgumentWithTheirGaps)
{
    for (int type : {5, 12, 13}) {
        Db_putval(0, point_type_rec[type].pnum[0], BPINDEX, 6);
        Db_putval(30, point_type_rec[type].pnum[0], BPINDEX, 6);
        Db_putval(1, dbsy_node_status, type + 1, 30);
    }
    uint8_t a[22] = {};
    put_u16le(a + 0, uint16_t(int16_t(-72)));
    put_u16le(a + 4, 655);
    a[21] = 0x04;  // argument 3: bit 2
    uint8_t c[31] = {};
    put_u16le(c + 0, 812);
    put_u16le(c + 2, 32767);
    uint8_t st[30] = {};
    put_u16le(st + 2, uint16_t(int16_t(-15)));
    st[25] = 0x40;  // argument 8: bit 6
    st[29] = 77;
    uint8_t y[24] = {};
    put_u16le(y + 4, 333);
    y[23] = 9;
    ASSERT_EQ(Db_puta(a, octl_rtc_current_value, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_puta(c, hvac_ct_nvochanvals, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_puta(st, octl_dc_status, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_puta(y, octl_dc_system_temps, BPINDEX, 6), AOK);
    have_ct_channels = 1;
    have_jqv_status = 1;
    have_jqv_sys_temps = 1;
    Make_ldp(1, 1, 2);
    Db_putval(6, hist_ldp_param_args, 1, 1);
    auto read = [](int type, uint16_t pnum, int arg) {
        Db_putval(type, hist_ldp_node_type, 1);
        Db_putval(pnum, hist_ldp_param_num, 1);
        Db_putval(arg, hist_ldp_param_args, 1, 2);
        int32_t value = 0;
        uint8_t t = 0, deadband = 0;
        Hist_read_ldp_value(&value, &t, &deadband, 0);
        return value;
    };
    const struct {
        int type;
        uint16_t pnum;
        int arg;
        int32_t value;
    } rows[] = {
        {5, octl_rtc_current_value, 9, -72},   {5, octl_rtc_current_value, 11, 655},
        {5, octl_rtc_current_value, 3, 1},     {5, octl_rtc_current_value, 4, 0},
        {5, octl_rtc_current_value, 30, 0},    {12, hvac_ct_nvochanvals, 26, 812},
        {12, hvac_ct_nvochanvals, 27, SAMPLE_GAP}, {13, octl_dc_status, 2, -15},
        {13, octl_dc_status, 8, 1},            {13, octl_dc_status, 9, 77},
        {13, octl_dc_system_temps, 12, 333},   {13, octl_dc_system_temps, 22, 9},
        {13, octl_dc_status, 33, SAMPLE_GAP},
    };
    for (const auto& r : rows) EXPECT_EQ(read(r.type, r.pnum, r.arg), r.value) << r.type << " argument " << r.arg;
    // A record that has not been supplied is a gap.
    have_ct_channels = 0;
    EXPECT_EQ(read(12, hvac_ct_nvochanvals, 26), SAMPLE_GAP);
    have_jqv_sys_temps = 0;
    EXPECT_EQ(read(13, octl_dc_system_temps, 12), SAMPLE_GAP);
    EXPECT_EQ(read(13, octl_dc_status, 9), 77);
    have_jqv_status = 0;
    // A rooftop whose state (high four bits of byte 20) is 13 gives a gap.
    a[20] = 0xD0;
    ASSERT_EQ(Db_puta(a, octl_rtc_current_value, BPINDEX, 6), AOK);
    EXPECT_EQ(read(5, octl_rtc_current_value, 9), SAMPLE_GAP);
}

// Reads LDP 1 configured as given.
int32_t Read_ldp(int node_type, int data_type, uint16_t pnum, int a1, int a2 = 0, int a3 = 0, uint8_t* deadband = nullptr)
{
    Db_putval(int32_t(1000000), hist_ldp_create_time, 1);
    Db_putval(node_type, hist_ldp_node_type, 1);
    Db_putval(data_type, hist_ldp_data_type, 1);
    Db_putval(pnum, hist_ldp_param_num, 1);
    Db_putval(a1, hist_ldp_param_args, 1, 1);
    Db_putval(a2, hist_ldp_param_args, 1, 2);
    Db_putval(a3, hist_ldp_param_args, 1, 3);
    int32_t value = 0;
    uint8_t type = 0, band = 0;
    Hist_read_ldp_value(&value, &type, &band, 0);
    if (deadband) *deadband = band;
    return value;
}

// A networked device of node type t at board point bp on node `node`, on line.
void Online_node(int t, int bp, int node)
{
    Db_putval(0, point_type_rec[t].pnum[0], BPINDEX, bp);
    ASSERT_EQ(Db_putval(node, point_type_rec[t].pnum[0], BPINDEX, bp), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_node_status, t + 1, node), AOK);
}

// The database reads by node type, each with its index form, in a site where the board point,
// the node, the meter and the circuit numbers all differ: case controllers, drives and
// compressors by board point; meters by board point for their four energy values, else by
// meter and second index; lighting panels by the node's panel and the circuit; a generic device
// by its record number, high byte first.
TEST_F(History, ADevicePointReadsTheDatabaseByItsIndexForm)
{
    Online_node(4, 5, 17);
    Online_node(8, 6, 18);
    Online_node(9, 7, 19);
    Online_node(6, 3, 20);
    Online_node(7, 4, 21);
    Online_node(14, 2, 22);
    Online_node(16, 8, 23);
    // Case controller at 5: its case temperature 12.3 (tenths); 17, the node, holds another.
    ASSERT_EQ(Db_putfval(12.3f, octl_case_temp, BPINDEX, 5), AOK);
    ASSERT_EQ(Db_putfval(-4.0f, octl_case_temp, BPINDEX, 17), AOK);
    uint8_t band = 0;
    EXPECT_EQ(Read_ldp(4, 2, octl_case_temp, 5, 0, 0, &band), 123);
    EXPECT_EQ(band, 5);
    // The drive at 6 and the compressor at 7.
    ASSERT_EQ(Db_putfval(55.5f, octl_vfx_output_pct_in, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putfval(11.0f, octl_vfx_output_pct_in, BPINDEX, 18), AOK);
    EXPECT_EQ(Read_ldp(8, 2, octl_vfx_output_pct_in, 6), 555);
    ASSERT_EQ(Db_putval(3, octl_bitz_comp_status, BPINDEX, 7), AOK);
    ASSERT_EQ(Db_putval(9, octl_bitz_comp_status, BPINDEX, 19), AOK);
    EXPECT_EQ(Read_ldp(9, 0, octl_bitz_comp_status, 7, 0, 0, &band), 3);
    EXPECT_EQ(band, 0);
    // The meter at 3: its current kW by board point; its total consumption by meter 3 and index 2.
    ASSERT_EQ(Db_putfval(42.5f, octl_emon_cur_kw, BPINDEX, 3), AOK);
    EXPECT_EQ(Read_ldp(6, 15, octl_emon_cur_kw, 3), 425);
    ASSERT_EQ(Db_putval(70000, emon_total_consumption, 3, 2), AOK);
    ASSERT_EQ(Db_putval(1, emon_total_consumption, 3, 1), AOK);
    ASSERT_EQ(Db_putval(2, emon_total_consumption, 20, 2), AOK);
    EXPECT_EQ(Read_ldp(6, 4, emon_total_consumption, 3, 2), 70000);
    // The lighting panel at 4 is panel 2 (its node's first dimension), circuit 7; the panel
    // controller at 2 is panel 3, circuit 5.
    ASSERT_EQ(Db_putval(2, boot_octl_dim1, BPINDEX, 4), AOK);
    ASSERT_EQ(Db_putval(321, lite_pstat_runtime_today, 2, 7), AOK);
    ASSERT_EQ(Db_putval(999, lite_pstat_runtime_today, 4, 7), AOK);
    EXPECT_EQ(Read_ldp(7, 1, lite_pstat_runtime_today, 4, 7), 321);
    ASSERT_EQ(Db_putval(3, boot_octl_dim1, BPINDEX, 2), AOK);
    ASSERT_EQ(Db_putval(44, lite_cstat_cyc_today, 3, 5), AOK);
    ASSERT_EQ(Db_putval(66, lite_cstat_cyc_today, 2, 5), AOK);
    EXPECT_EQ(Read_ldp(14, 1, lite_cstat_cyc_today, 2, 5), 44);
    // The generic device at 8 (no description loaded): record 261 is high byte 1, low byte 5.
    ASSERT_EQ(Db_putval(-7654, octl_generic_value, 8, 261), AOK);
    ASSERT_EQ(Db_putval(5, octl_generic_value, 8, 6), AOK);
    ASSERT_EQ(Db_putval(6, octl_generic_value, 8, 5), AOK);
    EXPECT_EQ(Read_ldp(16, 4, octl_generic_value, 8, 1, 5), -7654);
    // A plain parameter by its three indexes; a data type the reader does not know is a gap.
    ASSERT_EQ(Db_putfval(-12.3f, rfct_target_temp, 2, 5), AOK);
    ASSERT_EQ(Db_putfval(8.0f, rfct_target_temp, 5, 2), AOK);
    EXPECT_EQ(Read_ldp(255, 2, rfct_target_temp, 2, 5), -123);
    EXPECT_EQ(Read_ldp(255, 7, rfct_target_temp, 2, 5), SAMPLE_GAP);
}

// A case controller's history values (liquid temperature to superheat reference) are gaps until
// the controller has answered for them; its other values are read at once.
TEST_F(History, ACaseControllersHistoryValuesWaitForItsAnswer)
{
    Online_node(4, 5, 17);
    ASSERT_EQ(Db_putfval(20.1f, octl_hist_liq_temp, BPINDEX, 5), AOK);
    ASSERT_EQ(Db_putfval(6.5f, octl_hist_super_heat_ref, BPINDEX, 5), AOK);
    ASSERT_EQ(Db_putfval(-2.5f, octl_case_temp, BPINDEX, 5), AOK);
    ASSERT_EQ(Db_putval(0, octl_hist_data_received, BPINDEX, 5), AOK);
    ASSERT_EQ(Db_putval(1, octl_hist_data_received, BPINDEX, 17), AOK);
    EXPECT_EQ(Read_ldp(4, 2, octl_hist_liq_temp, 5), SAMPLE_GAP);
    EXPECT_EQ(Read_ldp(4, 2, octl_hist_super_heat_ref, 5), SAMPLE_GAP);
    EXPECT_EQ(Read_ldp(4, 2, octl_case_temp, 5), -25);
    ASSERT_EQ(Db_putval(1, octl_hist_data_received, BPINDEX, 5), AOK);
    EXPECT_EQ(Read_ldp(4, 2, octl_hist_liq_temp, 5), 201);
    EXPECT_EQ(Read_ldp(4, 2, octl_hist_super_heat_ref, 5), 65);
}

// A meter without a node address (one the controller reads itself) is read when its meter kind
// is 2 or 4, else it is off line.
TEST_F(History, AMeterWithoutAnAddressIsReadByItsKind)
{
    Db_putval(0, point_type_rec[6].pnum[0], BPINDEX, 3);
    ASSERT_EQ(Db_putval(5, emon_octl_to_emon, BPINDEX, 3), AOK);
    ASSERT_EQ(Db_putval(4, emon_is_an_emon, 3), AOK);
    ASSERT_EQ(Db_putfval(42.5f, octl_emon_cur_kw, BPINDEX, 3), AOK);
    const struct {
        int kind;
        int32_t value;
    } rows[] = {{2, 425}, {4, 425}, {1, SAMPLE_OFFLINE}, {3, SAMPLE_OFFLINE}, {0, SAMPLE_OFFLINE}};
    for (const auto& r : rows) {
        ASSERT_EQ(Db_putval(r.kind, emon_is_an_emon, 5), AOK);
        ASSERT_EQ(Db_putval(r.kind == 2 || r.kind == 4 ? 0 : 2, emon_is_an_emon, 3), AOK);
        EXPECT_EQ(Read_ldp(6, 15, octl_emon_cur_kw, 3), r.value) << "meter kind " << r.kind;
    }
}

// A rooftop's value 10 is the outside-air reading (A 2) unless its unit's damper is enabled and
// either controlled by method 3 or overridden by CO2: then the damper's reading (B 4). The node's
// unit is 2; unit 1 holds the opposite settings.
TEST_F(History, ARooftopsValueTenFollowsItsUnitsDamper)
{
    Online_node(5, 6, 30);
    ASSERT_EQ(Db_putval(2, octl_rtc_ah_num, BPINDEX, 6), AOK);
    uint8_t a[22] = {}, b[22] = {};
    put_u16le(a + 2, 612);
    put_u16le(b + 4, uint16_t(int16_t(-48)));
    ASSERT_EQ(Db_puta(a, octl_rtc_current_value, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_puta(b, octl_rtc_current_value2, BPINDEX, 6), AOK);
    const struct {
        int enabled, method, co2;
        int32_t value;
    } rows[] = {{0, 3, 1, 612}, {1, 2, 0, 612}, {1, 3, 0, -48}, {1, 2, 1, -48}};
    for (const auto& r : rows) {
        ASSERT_EQ(Db_putval(r.enabled, hvdm_damper_enabled, 2), AOK);
        ASSERT_EQ(Db_putval(r.method, hvdm_cntl_mthd, 2), AOK);
        ASSERT_EQ(Db_putval(r.co2, hvdm_co2_override, 2), AOK);
        ASSERT_EQ(Db_putval(!r.enabled, hvdm_damper_enabled, 1), AOK);
        ASSERT_EQ(Db_putval(r.method == 3 ? 2 : 3, hvdm_cntl_mthd, 1), AOK);
        ASSERT_EQ(Db_putval(!r.co2, hvdm_co2_override, 1), AOK);
        EXPECT_EQ(Read_ldp(5, 2, octl_rtc_current_value, 6, 10), r.value)
            << r.enabled << " " << r.method << " " << r.co2;
    }
}

}  // namespace

// A generic device with a loaded description: the automatic configuration logs the records its
// description marks for the history (mark 2), each in the format of its type and unit, and the
// reader takes each sample from the device's value record.
TEST_F(History, AGenericDeviceIsLoggedByItsDescription)
{
    // Records: 1 a temperature to 1 decimal (unit 4, marked), 2 a pressure to 2 decimals (unit 2,
    // marked), 3 an on/off state (marked; an on/off record keeps its own format), 4 a counter
    // not marked, 5 a signed percentage (unit 5, marked).
    static const char edf[] = "<EDF_FILE_VERSION> Revision: 1.4\n"
                              "<EDF_FILE_LAYOUT_TYPE> 1\n"
                              "<BASE_DESCRIPTION_START>\n"
                              "<BASICINFO_SECTION_START>\n"
                              "<MODEL> GENHIST <CATEGORY> 9 <SUBCATEGORY> 0 <VERSION> 0100\n"
                              "<BASICINFO_SECTION_END>\n"
                              "<GROUPTEXT_SECTION_START>\n"
                              "1,\n"
                              "1, 1, Values, , , , , , ,\n"
                              "<GROUPTEXT_SECTION_END>\n"
                              "<PARAMETER_SECTION_START>\n"
                              "5,\n"
                              "1, 4, 4, 0, 0, 100, 1, A, F, 10.0, -40.0, 50.0, 0, 1, R, Return temp, , , , , , ,\n"
                              "2, 2, 4, 0, 0, 101, 1, A, F, 1.25, 0, 9.99, 0, 2, R, Suction, , , , , , ,\n"
                              "3, 4, 4, 0, 0, 102, 1, B, B, 0, 0, 1, 0, -1, R, Defrost, , , , , , ,\n"
                              "4, 0, 0, 0, 0, 103, 1, C, W, 0, 0, 9999, 0, -1, R, Starts, , , , , , ,\n"
                              "5, 5, 4, 0, 0, 104, 1, D, I, 0, -100, 100, 0, -1, R, Valve, , , , , , ,\n"
                              "<PARAMETER_SECTION_END>\n"
                              "<ALARM_SECTION_START>\n"
                              "1,\n"
                              "1, 0, Module failure, , , , , , ,\n"
                              "<ALARM_SECTION_END>\n"
                              "<DYN_LIST_START>\n"
                              "1,\n"
                              "1, 0, On/Off, 2, Off, 0, On, 1,\n"
                              "<DYN_LIST_END>\n"
                              "<DEVICE_SPECIFIC_START>\n"
                              "<DEVICE_SPECIFIC_END>\n"
                              "<BASE_DESCRIPTION_END>\n"
                              "<EDF_EOF>\n";
    device_slot& slot = device_slots[2];
    slot = device_slot{};
    std::string text = edf;
    ASSERT_EQ(Install_edf(slot, text.data(), int(text.size())), DEVPARSE_OK);
    slot.loaded = 1;
    ASSERT_EQ(slot.par_count, 5);

    constexpr int BP = 4, NODE = 9;
    Db_putval(0, point_type_rec[16].pnum[0], BPINDEX, BP);
    Db_putval(NODE, point_type_rec[16].pnum[0], BPINDEX, BP);
    ASSERT_EQ(Db_putval(3, octl_generic_file_idx, BPINDEX, BP), AOK);  // the description's slot
    Db_putval(1, dbsy_node_status, 17, NODE);
    kernel_test::Log_clear();
    ASSERT_EQ(Hist_autoconfig(1, 1000000), 1);

    // record, display format, data type, unit selection
    const struct {
        int record, format, type, unit;
    } logged[] = {{1, 18, 15, 4}, {2, 17, 15, 2}, {3, 2, 0, 4}, {5, 1, 3, 5}};
    int ldps[std::size(logged)] = {};
    for (int n = 1; n <= HIST_MAX_LDPS; ++n) {
        if (Db_getval(hist_ldp_create_time, n) == 0 || Db_getval(hist_ldp_node_type, n) != 16) continue;
        EXPECT_EQ(Db_getval(hist_ldp_param_num, n), octl_generic_value);
        EXPECT_EQ(Db_getval(hist_ldp_param_args, n, 1), BP);
        const int record = Db_getval(hist_ldp_param_args, n, 2) * 256 + Db_getval(hist_ldp_param_args, n, 3);
        bool expected = false;
        for (size_t k = 0; k < std::size(logged); ++k) {
            if (logged[k].record != record) continue;
            expected = true;
            ldps[k] = n;
            EXPECT_EQ(Db_getval(hist_ldp_param_type, n), logged[k].format) << "record " << record;
            EXPECT_EQ(Db_getval(hist_ldp_data_type, n), logged[k].type) << "record " << record;
        }
        EXPECT_TRUE(expected) << "record " << record << " is not marked for the history";
    }
    for (size_t k = 0; k < std::size(logged); ++k) EXPECT_NE(ldps[k], 0) << "record " << logged[k].record;

    // Samples as the device's value record holds them: the temperature 21.7 to one decimal is
    // 217, logged as 217 tenths; the pressure 1.25 to two decimals is 125, logged in tenths as
    // 12.5 rounded, 13; the valve -35.
    const struct {
        size_t logged;
        int32_t stored, sampled;
        uint8_t deadband;
    } samples[] = {{0, 217, 217, 5}, {1, 125, 13, 5}, {2, 1, 1, 0}, {3, -35, -35, 0}};
    for (const auto& s : samples) {
        if (ldps[s.logged] == 0) continue;
        ASSERT_EQ(Db_putval(s.stored, octl_generic_value, BP, logged[s.logged].record), AOK);
        int32_t value = 0;
        uint8_t type = 0, deadband = 0;
        Hist_read_ldp_value(&value, &type, &deadband, uint16_t(ldps[s.logged] - 1));
        EXPECT_EQ(value, s.sampled) << "record " << logged[s.logged].record;
        EXPECT_EQ(type, logged[s.logged].type);
        EXPECT_EQ(deadband, s.deadband);
    }
    // Without its description the node offers nothing; the LDPs it has keep their format.
    slot.loaded = 0;
    EXPECT_EQ(Hist_create_ldp(octl_generic_value, 16, 1, BP, 0, 1, 1000000, 0), 0);
    ASSERT_NE(ldps[0], 0);
    EXPECT_EQ(Hist_create_ldp(octl_generic_value, 16, 1, BP, 0, 1, 0, uint16_t(ldps[0])), 1);
    EXPECT_EQ(Db_getval(hist_ldp_param_type, ldps[0]), 18);
    slot = device_slot{};
    for (const std::string& l : kernel_test::Log()) EXPECT_EQ(l.find("ERROR"), std::string::npos) << l;
}

}  // namespace ldp_value_test_file
