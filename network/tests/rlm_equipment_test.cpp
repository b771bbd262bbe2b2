// Equipment records of the remote data interface: a configured rack with its suction group and
// compressors, circuits of the kinds the status view shows, air handlers and lighting zones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "kernel/bytes.h"
#include "network/tests/rlm_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace rlm_equipment_test_file {

namespace {

using namespace rlm_test;

class Rlm_equipment : public Rlm_fixture {
protected:
    static std::string Text(const reply& r, size_t from)
    {
        return r.data.size() > from ? std::string(r.data.begin() + long(from), r.data.end()) : std::string();
    }
    static std::string Pad(std::string s, size_t n) { return s.append(n > s.size() ? n - s.size() : 0, ' '); }
};

TEST_F(Rlm_equipment, RackConfigurationAndLiveValues)
{
    Db_putval(1, refr_num_of_racks);
    Db_putval(1, refr_rack_exists, 2);
    Db_puts("B", refr_racks_id, 2);
    Db_putval(1, refr_num_of_sctn_grps_per_rack, 2);
    Db_putval(3, refr_sctn_grp_index, 2, 1);
    Db_putfval(-20.0f, rfsg_temp_target, 3);
    Db_putfval(15.0f, rfsg_target_psi, 3);
    Db_puts("Low Temp", rfsg_name, 3);
    Db_putval(2, rfcp_num_of_comp, 3);
    Db_putval(1, rfcp_type, 3);
    const reply config = Ask(RLM_RACKS, {UNIT, 0, 0, 0, 0});
    std::vector<uint8_t> want = {UNIT, 0, 0, 0, 0, 1, 1, 'B', 1, 2, 0xFF, 0x38, 0x00, 0x96};
    for (char ch : std::string("Low Temp")) want.push_back(uint8_t(ch));
    want.push_back(0);
    want.push_back(2);
    for (char ch : std::string("Screw-nonslide")) want.push_back(uint8_t(ch));
    want.push_back(0);
    EXPECT_EQ(config.data, want);

    int psi = 0;
    Wire(&psi, 2, 301, rfsg_sctn_psi, 3);
    Db_putfval(25.0f, anlg_current_value, BPINDEX, psi);
    Db_putfval(12.5f, rfcp_btus, 3, 1);
    Db_putfval(-1.0f, rfcp_btus, 3, 2);
    const reply live = Ask(RLM_RACKS, {UNIT, 0, 1, 1, 2});
    EXPECT_EQ(live.data, (std::vector<uint8_t>{UNIT, 0, 1, 1, 2, 0x00, 0xFA, 0, 0,  // suction 25.0, no discharge
                                                 0x00, 0x7D, 0, 0, 0, 0,              // compressor 1: 12.5
                                                 0xFF, 0xF6, 0, 0, 0, 0}));           // compressor 2: -1.0
    for (const auto& bad : {std::vector<uint8_t>{UNIT, 0, 2, 0, 0}, std::vector<uint8_t>{UNIT + 1, 0, 0, 0, 0},
                            std::vector<uint8_t>{UNIT, 0, 0, 0}, std::vector<uint8_t>{UNIT, 0, 1, 5, 0}})
        EXPECT_TRUE(Ask(RLM_RACKS, bad).data.empty());
}

TEST_F(Rlm_equipment, CircuitRecords)
{
    // Circuit 1-2 without sensors and with its control off; circuit 1-3 with a sensor.
    Db_putval(0, rfct_num_of_sensors_per_circ, 1, 2);
    Db_putval(0, rfct_algo_status, 1, 2);
    Db_putval(0, rfct_temp_cntl_enabl, 1, 2);
    char name[40];
    Evap_point_name(name, sizeof name, 1, 2);
    reply r = Ask(RLM_CIRCUIT, {0, 1, 0, UNIT});
    ASSERT_GE(r.data.size(), 14u);
    EXPECT_EQ(Text(r, 14), Pad(name, 25) + "I" + "      " + "   0.0" + "0000" "00" "00000000" "0000" "$");

    int sensor = 0;
    const std::vector<uint8_t> item = Wire(&sensor, 2, 301, rfct_case_temp, 1, 3, 1);
    Db_putval(1, rfct_num_of_sensors_per_circ, 1, 3);
    // Named after the count: setting the count names the circuit's sensors after their circuit.
    Db_puts("Dairy 1", anlg_name, BPINDEX, sensor);
    Db_putfval(35.5f, anlg_current_value, BPINDEX, sensor);
    Db_putfval(34.0f, rfct_target_temp, 1, 3);
    Db_putval(1, rfct_temp_cntl_enabl, 1, 3);
    Db_putval(3, rfct_algo_status, 1, 3);
    Db_putval(2, rfct_manual_defr_state, 1, 3);
    char tail[32];
    std::snprintf(tail, sizeof tail, "001000%02d%02d%02d%02d0201$", item[0], item[1], item[2], item[3]);
    r = Ask(RLM_CIRCUIT, {0, 2, 0, UNIT});
    EXPECT_EQ(Text(r, 14), Pad("Dairy 1", 25) + "D" + "  35.5" + "  34.0" + tail);

    Db_putval(3, rfct_type, 1, 4);
    EXPECT_EQ(Text(Ask(RLM_CIRCUIT, {0, 3, 0, UNIT}), 14), "err");
    EXPECT_EQ(Text(Ask(RLM_CIRCUIT, {5, 3, 0, UNIT}), 14), "g error");
    EXPECT_TRUE(Ask(RLM_CIRCUIT, {0, 3, 0, UNIT + 1}).data.empty());

    // A Brevane and a JQV case controller report their temperatures in their stored node records,
    // low byte first: Brevane temperature -10.0 (0xFF9C) at byte 8, target -1.0 at 10, state 2
    // (running) at 6; JQV temperature 30.0 (0x012C) at byte 0 of its temperatures, target 1.0 at byte
    // 0 of its status, which says running (1) at byte 18.
    struct node_row {
        int circuit, circuit_type, point_type;
        uint16_t reference, record, second;
        std::vector<uint8_t> bytes, second_bytes;
        std::string shown;
    } nodes[] = {
        {5, 4, 11, rfdm_addr, octl_dm_current_value, 0, {0, 0, 0, 0, 0, 0, 0x02, 0x00, 0x9C, 0xFF, 0xF6, 0xFF}, {},
         "R -10.0  -1.0"},
        {6, 5, 13, rfdc_addr, octl_dc_system_temps, octl_dc_status, {0x2C, 0x01}, {0x0A, 0x00, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                                    0, 0, 0, 0, 0, 0, 0, 0, 1},
         "R  30.0   1.0"},
    };
    Db_putval(8, rfct_num_of_circuits, 1);
    int address = 60;
    for (const node_row& n : nodes) {
        Db_putval(n.circuit_type, rfct_type, 1, n.circuit);
        int node = 0;
        Wire(&node, n.point_type, ++address, n.reference, 1, n.circuit, 1);
        ASSERT_NE(node, 0);
        std::vector<uint8_t> rec(64, 0);
        std::copy(n.bytes.begin(), n.bytes.end(), rec.begin());
        ASSERT_EQ(Db_puta(rec.data(), n.record, BPINDEX, node), AOK);
        if (n.second != 0) {
            std::vector<uint8_t> second(64, 0);
            std::copy(n.second_bytes.begin(), n.second_bytes.end(), second.begin());
            ASSERT_EQ(Db_puta(second.data(), n.second, BPINDEX, node), AOK);
        }
        r = Ask(RLM_CIRCUIT, {0, uint8_t(n.circuit - 1), 0, UNIT});
        EXPECT_EQ(Text(r, 14).substr(25, 13), n.shown) << "circuit type " << n.circuit_type;
    }

    // Eight circuits: from the sixth two records; from the eighth one byte.
    Db_putval(8, rfct_num_of_circuits, 1);
    r = Ask(RLM_CIRCUITS, {0, 6, 0, UNIT});
    ASSERT_GE(r.data.size(), 15u);
    EXPECT_EQ(r[14], 2);
    const std::string both = Text(r, 15);
    EXPECT_EQ(std::count(both.begin(), both.end(), '$'), 2);
    EXPECT_EQ(both.back(), '$') << "no NUL after the last record";
    EXPECT_EQ(Ask(RLM_CIRCUITS, {0, 8, 0, UNIT}).data.size(), 1u);
}

// The state letter of a case controller's circuit record (after its 25-character name): a 52x
// controller by its regulator status; a Brevane controller by the state word at byte 6 of its
// record (state 5 by its output bit, bit 0 of byte 1); a JQV controller by the state byte 18
// of its status record, or 'O' while byte 20 says its output is off.
TEST_F(Rlm_equipment, CaseControllerStateLetters)
{
    Db_putval(3, rfct_num_of_circuits, 1);
    Db_putval(2, rfct_type, 1, 1);
    Db_putval(4, rfct_type, 1, 2);
    Db_putval(5, rfct_type, 1, 3);
    int qrc = 0, dm = 0, dc = 0;
    Wire(&qrc, 4, 71, rf52_addr, 1, 1, 1);
    Wire(&dm, 11, 72, rfdm_addr, 1, 2, 1);
    Wire(&dc, 13, 73, rfdc_addr, 1, 3, 1);
    const auto letter = [](int circuit) {
        const std::string t = Text(Ask(RLM_CIRCUIT, {0, uint8_t(circuit - 1), 0, UNIT}), 14);
        return t.size() > 25 ? t[25] : '?';
    };
    const std::string by_status = "OIIIDTIAAMSSSI   D ";  // regulator statuses 0 to 18
    for (size_t status = 0; status < by_status.size(); ++status) {
        Db_putval(int(status), octl_regulator_status, BPINDEX, qrc);
        EXPECT_EQ(letter(1), by_status[status]) << "regulator status " << status;
    }
    const struct { uint8_t state, output; char shown; } brevane[] = {
        {0, 0, ' '}, {1, 0, 'D'}, {2, 0, 'R'}, {3, 0, 'T'}, {4, 0, 'F'}, {5, 1, 'I'}, {5, 2, 'O'}, {6, 1, ' '},
    };
    for (const auto& b : brevane) {
        std::vector<uint8_t> rec(64, 0);
        rec[1] = b.output;
        rec[6] = b.state;
        ASSERT_EQ(Db_puta(rec.data(), octl_dm_current_value, BPINDEX, dm), AOK);
        EXPECT_EQ(letter(2), b.shown) << "Brevane state " << int(b.state) << " output " << int(b.output);
    }
    const struct { uint8_t state, output_off; char shown; } jqv[] = {
        {0, 0, ' '}, {1, 0, 'R'}, {2, 0, 'D'}, {4, 0, 'P'}, {8, 0, 'F'}, {3, 0, ' '}, {1, 1, 'O'}, {0, 2, ' '},
    };
    for (const auto& j : jqv) {
        std::vector<uint8_t> status(64, 0);
        status[18] = j.state;
        status[20] = j.output_off;
        ASSERT_EQ(Db_puta(status.data(), octl_dc_status, BPINDEX, dc), AOK);
        EXPECT_EQ(letter(3), j.shown) << "JQV state " << int(j.state) << " byte 20 " << int(j.output_off);
    }
}

// A unit run by a networked controller shows the controller's live temperature: the unit's
// address parameter names the controller's board point (slot 1 here), whose node address (9)
// is another number.
TEST_F(Rlm_equipment, AirHandlerOfANetworkedControllerReadsItsBoardPoint)
{
    Db_putval(5, hvac_num_of_ahu);
    Db_puts("Sales Floor", hvac_unit_name, 5);
    Db_putval(5, hvac_cntl_mthd, 5);  // a Quenlar controller
    int slot = 0;
    Wire(&slot, 12, 9, hvac_ct_addr, 5);
    ASSERT_NE(slot, 9);
    uint8_t temps[19] = {};
    put_u16le(temps + 6, 712);  // 71.2, stored low byte first
    ASSERT_EQ(Db_puta(temps, hvac_ct_nvotemps, BPINDEX, slot), AOK);
    const reply r = Ask(RLM_AHUS, {4, UNIT});
    ASSERT_GE(r.data.size(), 13u);
    EXPECT_EQ(Text(r, 13).substr(53, 6), "  71.2");
}

TEST_F(Rlm_equipment, AirHandlerAndZoneRecords)
{
    Db_putval(5, hvac_num_of_ahu);
    Db_puts("Sales Floor", hvac_unit_name, 5);
    Db_putval(0, hvac_cntl_mthd, 5);
    Db_putval(4, hvac_status, 5);
    Db_putval(2, hvcl_num_of_cool_stages, 5);
    Db_putfval(71.2f, hvac_calc_cool_temp, 5);
    Db_putfval(68.0f, hvht_aux_target, 5, 1);
    Db_putfval(74.0f, hvcl_target, 5, 1);
    reply r = Ask(RLM_AHUS, {4, UNIT});
    ASSERT_GE(r.data.size(), 13u);
    EXPECT_EQ(r[12], 1);
    const std::string rec = Text(r, 13);
    EXPECT_EQ(rec.substr(0, 53), Pad("Sales Floor", 31) + " " + Pad("System Satisfied", 20) + " ");
    EXPECT_EQ(rec.substr(53, 6), "  71.2");
    EXPECT_EQ(rec.substr(rec.size() - 15), "04" "0712" "0068" "0074" "$");
    EXPECT_EQ(Ask(RLM_AHUS, {5, UNIT}).data.size(), 1u);
    r = Ask(RLM_AHU, {4, UNIT + 2});
    EXPECT_TRUE(r.data.empty());
    EXPECT_EQ(r.unit, UNIT + 2);
    EXPECT_EQ(Text(Ask(RLM_AHU, {4, UNIT}), 12), rec);

    // A zone under a manager's timed override with 3725 seconds left.
    Db_putval(7, lite_zone_status, 2);
    Db_putval(1, movr_timed_override_enable, 3);
    Db_putval(1, movr_units_selected, 3, 2);
    Db_putval(3725, movr_timer_remaining, 3);
    Db_putval(2, lite_num_of_zones);
    r = Ask(RLM_LIGHT_ZONE, {1, UNIT});
    const std::string zone = Text(r, 12);
    ASSERT_EQ(zone.size(), 39u + 12 * 16);
    EXPECT_EQ(zone.substr(12, 27), Pad("Mgr Override 01:02:05", 21) + "07" "000$");
    r = Ask(RLM_LIGHT_ZONES, {0, UNIT});
    EXPECT_EQ(r[12], 2);
    EXPECT_EQ(Text(r, 13).substr(zone.size()), zone);
    Db_putval(0, movr_timed_override_enable, 3);
    EXPECT_EQ(Text(Ask(RLM_LIGHT_ZONE, {1, UNIT}), 12).substr(12, 21), Pad("Manager's Override", 21));
}

}  // namespace

}  // namespace rlm_equipment_test_file
