// The condenser fan and split-valve icons against configured condensers with their fan relays,
// proofs and split valve; the circuit line under the cursor by circuit kind; a compressor's
// oil-failure state with its time-out count.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/index_args.h"
#include "Database/point_tables.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_rack.h"
#include "Mmi/icons.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/painter.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/screens.h"
#include "kernel/system.h"
#include "Mmi/tests/generic_case_slot.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_condenser_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr int RK = 1;
constexpr int POINT_OI = 0;
constexpr int POINT_RO = 1;

class CondenserGets : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
        ASSERT_EQ(Db_putval(1, syst_current_min_sec), AOK);  // a running two-frame icon shows frame 1
    }

    // Allocates the point the reference element names and gives it an address.
    template <class... I>
    void Wire(int type, uint16_t ref, I... idx)
    {
        ASSERT_EQ(Db_putval(BP_ALLOCATE, ref, idx...), AOK);
        const int slot = Db_getval(ref, idx...);
        ASSERT_GE(slot, 1);
        const int number = type == POINT_RO ? 9200 + next_relay++ : 300 + next_input++;
        ASSERT_EQ(Db_putval(number, point_type_rec[type].pnum[0], BPINDEX, slot), AOK);
    }
    // Once the points are wired, settings are stored as written (the hooks' cascades are tested
    // with the hooks).
    static void Settings_as_written()
    {
        for (auto& hook : db_change_hook_override) hook = Accept;
    }
    template <class... I>
    static void Point(uint16_t ref, int v, I... idx)
    {
        ASSERT_EQ(Db_putval(v, digi_current_value, ref, idx...), AOK);
    }
    void Icon_line(uint16_t o, uint16_t b = rfcd_fan_outp)
    {
        At(o);
        line.type = FT_IC;
        line.pnum = digi_current_value;
        line.b = b;
        line.object = ICO_CONDENSER_FAN;
        Reset_line_value();
    }
    // The circuit line of circuit 1 of group 1, of circuit type circuit_type, whose first node
    // (reference ref, point type node_type) is at network address `number` and named `name`:
    // its point index, its address in *a; the cursor stands on the circuit icon.
    int Networked_circuit(int circuit_type, uint16_t ref, int node_type, int number, const char* name, bp_addr* a)
    {
        v_fld[0] = screen_field_default;
        v_fld[0].object = ICO_CIRCUIT;
        current_location = 0;
        EXPECT_EQ(Db_putval(1, rfct_num_of_circuits, 1), AOK);
        EXPECT_EQ(Db_putval(circuit_type, rfct_type, 1, 1), AOK);
        const int node = Db_getval(ref, 1, 1, 1);
        EXPECT_GT(node, 0);
        EXPECT_EQ(Db_putval(number, point_type_rec[node_type].pnum[0], BPINDEX, node), AOK);
        Settings_as_written();
        EXPECT_EQ(Bp_addr_get(a, ref, 1, 1, 1), AOK);
        EXPECT_NE(a->node, 0);
        EXPECT_EQ(Db_puts(name, octl_name, BPINDEX, node), AOK);
        return node;
    }
    // The name line starts with the name, ": " at column 15 and the temperature; the status line.
    void Expect_circuit_lines(const char* name, const char* temperature, const char* status, const char* why)
    {
        At(0);
        Reset_line_value();
        Get_device_name();
        std::string expected = name;
        expected.resize(15, ' ');
        expected += std::string(": ") + temperature;
        EXPECT_EQ(std::string(line_value.text).substr(0, expected.size()), expected) << why;
        Reset_line_value();
        Get_device_status();
        EXPECT_EQ(std::string(line_value.text), status) << why;
    }
    int next_relay = 1;
    int next_input = 1;
};

// Two pairs of fans (four relays, four proofs) and a split valve.
TEST_F(CondenserGets, PairedFanIconsShowWhichFanRuns)
{
    for (int f = 1; f <= 4; ++f) {
        Wire(POINT_RO, rfcd_fan_outp, RK, f);
        Wire(POINT_OI, rfcd_fan_inp, RK, f);
    }
    Wire(POINT_RO, rfcd_split_vlv, RK);
    Settings_as_written();
    ASSERT_EQ(Db_putval(1, rfcd_air_paired_fans, RK), AOK);
    ASSERT_EQ(Db_putval(1, rfcd_air_split_valve_enabl, RK), AOK);
    struct row {
        const char* name;
        int monitor, split, drop;
        int in1, in2;         // the proofs of the pair's fans (monitor 0), of the pair (monitor 1)
        int out1;             // the pair's relay (monitor 2)
        bool vertical;
        uint16_t icon;
        bool animated;
    } rows[] = {
        {"pair proof, split drops odd, proof off", 1, 1, 1, 0, 0, 0, false, ICO_PAIRED_COND_FAN_R, false},
        {"pair proof, split drops odd, proof on", 1, 1, 1, 1, 0, 0, false, ICO_PAIRED_COND_FAN_R, true},
        {"pair proof, split drops even", 1, 1, 2, 1, 0, 0, false, ICO_PAIRED_COND_FAN_L, true},
        {"pair proof, split valve off", 1, 0, 1, 1, 0, 0, false, ICO_PAIRED_COND_FAN, true},
        {"no proof, by the relay", 2, 0, 1, 0, 0, 1, false, ICO_PAIRED_COND_FAN, true},
        {"no proof, relay off", 2, 0, 1, 1, 1, 0, false, ICO_PAIRED_COND_FAN, false},
        {"fan proofs, second fan only", 0, 0, 1, 0, 1, 0, false, ICO_PAIRED_COND_FAN_R, true},
        {"fan proofs, first fan only", 0, 0, 1, 1, 0, 0, false, ICO_PAIRED_COND_FAN_L, true},
        {"fan proofs, both", 0, 0, 1, 1, 1, 0, false, ICO_PAIRED_COND_FAN, true},
        {"fan proofs, neither", 0, 0, 1, 0, 0, 0, false, ICO_PAIRED_COND_FAN, false},
        {"vertical, second fan only", 0, 0, 1, 0, 1, 0, true, ICO_PAIRED_COND_FANV_R, true},
        {"vertical, split drops odd", 1, 1, 1, 0, 0, 0, true, ICO_PAIRED_COND_FANV_R, false},
        {"vertical, first fan only", 0, 0, 1, 1, 0, 0, true, ICO_PAIRED_COND_FANV_L, true},
        {"vertical, both", 0, 0, 1, 1, 1, 0, true, ICO_PAIRED_COND_FANV, true},
        {"vertical, split drops even", 1, 1, 2, 1, 0, 0, true, ICO_PAIRED_COND_FANV_L, true},
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.monitor, rfcd_air_monitor_fans, RK), AOK) << r.name;
        ASSERT_EQ(Db_putval(r.drop, rfcd_air_split_drop_fans, RK), AOK) << r.name;
        Point(rfcd_split_vlv, r.split, RK);
        // Pair 2 is served: its fans' proofs are elements 3 and 4, its pair proof and relay
        // element 2.
        Point(rfcd_fan_inp, r.monitor == 1 ? r.in1 : 0, RK, 2);
        Point(rfcd_fan_inp, r.monitor == 0 ? r.in1 : 0, RK, 3);
        Point(rfcd_fan_inp, r.monitor == 0 ? r.in2 : 0, RK, 4);
        Point(rfcd_fan_outp, r.out1, RK, 2);
        Icon_line(2);
        r.vertical ? Set_vertical_condenser() : Set_condenser();
        EXPECT_EQ(line.object, r.icon) << r.name;
        EXPECT_EQ(line_value.value, r.animated ? Animated_frame(r.icon) : 0) << r.name;
        EXPECT_EQ(line.width, r.vertical ? 2 : 5) << r.name;
    }
    EXPECT_NE(Animated_frame(ICO_PAIRED_COND_FAN), 0) << "a running pair shows another frame than a standing one";
}

TEST_F(CondenserGets, SingleFansByTheirProofOrRelay)
{
    Wire(POINT_RO, rfcd_fan_outp, RK, 1);
    Wire(POINT_OI, rfcd_fan_inp, RK, 1);
    Settings_as_written();
    ASSERT_EQ(Db_putval(0, rfcd_air_paired_fans, RK), AOK);
    struct row {
        const char* name;
        int monitor, relay, proof;
        bool animated;
    } rows[] = {
        {"proof per fan: the proof counts", 0, 1, 0, false},
        {"proof per fan, proven", 0, 0, 1, true},
        {"no proofs: the relay counts", 2, 1, 0, true},
        {"no proofs, relay off", 2, 0, 1, false},
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.monitor, rfcd_air_monitor_fans, RK), AOK) << r.name;
        Point(rfcd_fan_outp, r.relay, RK, 1);
        Point(rfcd_fan_inp, r.proof, RK, 1);
        Icon_line(1);
        Set_condenser();
        EXPECT_EQ(line_value.value, r.animated ? Animated_frame(ICO_CONDENSER_FAN) : 0) << r.name;
        EXPECT_EQ(line.b, rfcd_fan_outp) << r.name << ": the line keeps its reference";
    }
}

// On the HVAC condenser pages a fan icon is the air handler's condenser output of the icon's
// position (hvac_cond_out[AH][o]): drawn running while that output is on. Elsewhere the same icon
// line is a rack fan. Air handler 2's fan 3 is wired.
TEST_F(CondenserGets, HvacCondenserFansOnTheirPages)
{
    constexpr int AH = 2, FAN = 3;
    Wire(POINT_RO, hvac_cond_out, AH, FAN);
    Settings_as_written();
    cur_dim.index[DIM_AH] = AH;
    struct row {
        const char* name;
        uint16_t screen;
        int relay;
        uint16_t o;
        bool animated;
    } rows[] = {
        {"condenser status, fan on", SCN_HVAC_CONDENSER_STATUS, 1, FAN, true},
        {"condenser status, fan off", SCN_HVAC_CONDENSER_STATUS, 0, FAN, false},
        {"second page, fan on", SCN_COND_STATUS_2, 1, FAN, true},
        {"another fan of the unit", SCN_HVAC_CONDENSER_STATUS, 1, FAN - 1, false},
        {"a rack screen: the rack's fan", 0, 1, FAN, false},
    };
    const uint16_t shown = current_screen_id;
    for (const row& r : rows) {
        current_screen_id = r.screen;
        Point(hvac_cond_out, r.relay, AH, FAN);
        Icon_line(r.o, digi_current_value);
        Set_condenser();
        EXPECT_EQ(line_value.value, r.animated ? Animated_frame(ICO_CONDENSER_FAN) : 0) << r.name;
        EXPECT_EQ(line.b, digi_current_value) << r.name << ": the line keeps its reference";
    }
    current_screen_id = shown;
}

TEST_F(CondenserGets, SplitValveIcon)
{
    Wire(POINT_RO, rfcd_split_vlv, RK);
    Settings_as_written();
    struct row {
        const char* name;
        int paired, enabled, valve, drop;
        uint16_t icon;
    } rows[] = {
        {"split off", 1, 1, 0, 1, ICO_SPLIT_OFF},        {"odd fans dropped", 1, 1, 1, 1, ICO_SPLIT_ON_ODD},
        {"even fans dropped", 1, 1, 1, 2, ICO_SPLIT_ON_EVEN}, {"not paired", 0, 1, 1, 2, ICO_SPLIT_OFF},
        {"split not enabled", 1, 0, 1, 2, ICO_SPLIT_OFF},
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.paired, rfcd_air_paired_fans, RK), AOK);
        ASSERT_EQ(Db_putval(r.enabled, rfcd_air_split_valve_enabl, RK), AOK);
        ASSERT_EQ(Db_putval(r.drop, rfcd_air_split_drop_fans, RK), AOK);
        Point(rfcd_split_vlv, r.valve, RK);
        Icon_line(1);
        Set_split_valve_icon();
        EXPECT_EQ(line.object, r.icon) << r.name;
        EXPECT_EQ(line_value.value, 0) << r.name;
    }
}

// The status lines under the cursor: a circuit's name and temperature line, and its status.
TEST_F(CondenserGets, CircuitLinesByCircuitKind)
{
    v_fld[0] = screen_field_default;
    v_fld[0].object = ICO_CIRCUIT;
    current_location = 0;
    Wire(2, rfct_case_temp, 1, 1, 1);
    Wire(2, rfct_case_temp, 1, 1, 2);
    Settings_as_written();
    ASSERT_EQ(Db_puts("Dairy A", anlg_name, rfct_case_temp, 1, 1, 1), AOK);
    ASSERT_EQ(Db_putfval(35.0f, rfct_temp_cntl_value, 1, 1), AOK);
    ASSERT_EQ(Db_putval(2, rfct_num_of_sensors_per_circ, 1, 1), AOK);
    ASSERT_EQ(Db_putval(3, rfct_algo_status, 1, 1), AOK);
    struct row {
        const char* name;
        int type;
        const char* name_part;    // the name, then ": " at column 15 and the temperature
        const char* temperature;  // nullptr: the line is the name alone
        const char* status;
    } rows[] = {
        {"no kind", 3, "err", nullptr, "err"},
        {"own sensors: the name loses its designator, the control value shows", 0, "Dairy ", "35.0", "Defrosting"},
        {"Brevane node offline", 4, "", "0.0", "*"},
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.type, rfct_type, 1, 1), AOK) << r.name;
        At(0);
        Reset_line_value();
        Get_device_name();
        const std::string text = line_value.text;
        EXPECT_EQ(line.width, 40) << r.name;
        Reset_line_value();
        Get_device_status();
        EXPECT_EQ(line.row, 22) << r.name;
        if (r.status) {
            EXPECT_EQ(std::string(line_value.text), r.status) << r.name;
        }
        if (!r.temperature) {
            EXPECT_EQ(text, r.name_part) << r.name;
            continue;
        }
        // The unit text follows the value; compare up to it.
        std::string expected = r.name_part;
        expected.resize(15, ' ');
        expected += std::string(": ") + r.temperature;
        EXPECT_EQ(text.substr(0, expected.size()), expected) << r.name;
    }
}

// A Brevane circuit: its node's name, and its temperature and state only while the node's own
// entry of the node status table (row node type + 1) says it answers.
TEST_F(CondenserGets, BrevaneLineFollowsItsNodeStatus)
{
    constexpr int TYPE_DM = 11;
    bp_addr a{};
    const int node = Networked_circuit(4, rfdm_addr, TYPE_DM, 7, "Bakery", &a);
    uint8_t record[64] = {};
    record[8] = 385 & 0xFF;
    record[9] = 385 >> 8;
    record[6] = 1 << 1;
    ASSERT_EQ(Db_puta(record, octl_dm_current_value, BPINDEX, node), AOK);
    struct row {
        const char* name;
        int status_row;
        const char* temperature;
        const char* status;
    } rows[] = {{"answering", TYPE_DM + 1, "38.5", "Defrosting"}, {"silent", TYPE_DM, "0.0", "*"}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(0, dbsy_node_status, ALL, ALL), AOK);
        ASSERT_EQ(Db_putval(1, dbsy_node_status, r.status_row, int(a.node)), AOK);
        Expect_circuit_lines("Bakery", r.temperature, r.status, r.name);
    }
}

// A generic case controller: temperature and state from the description loaded for its node
// (the state's list text cut to three characters, "erx" for a value the list lacks).
TEST_F(CondenserGets, GenericCaseControllerLineReadsItsDescription)
{
    constexpr int TYPE_GN = 16, TEMP_ENTRY = 3, STATE_ENTRY = 4, STATE_LIST = 2;
    bp_addr a{};
    const int node = Networked_circuit(6, rfgn_addr, TYPE_GN, 9, "Deli", &a);
    ASSERT_EQ(Db_putval(1, dbsy_node_status, TYPE_GN + 1, int(a.node)), AOK);
    ASSERT_EQ(Db_putval(1, octl_generic_file_idx, BPINDEX, node), AOK);
    device_slot& slot = gets_test::Describe_generic_case(1, TEMP_ENTRY, 0, STATE_ENTRY, STATE_LIST, {"Refrigerating", "Defrost"});
    ASSERT_EQ(Db_putval(385, octl_generic_value, node, TEMP_ENTRY), AOK);
    struct row {
        int32_t state;
        const char* status;
    } rows[] = {{1, "Def"}, {0, "Ref"}, {7, "erx"}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.state, octl_generic_value, node, STATE_ENTRY), AOK);
        Expect_circuit_lines("Deli", "38.5", r.status, std::to_string(r.state).c_str());
    }
    std::memset(&slot, 0, sizeof slot);
}

TEST_F(CondenserGets, OilFailureStateWithTheTimeOutCount)
{
    const int saved = unit_type;
    unit_type = UNIT_CONTROLLER;
    cur_dim.index[DIM_CP] = 1;
    Wire(POINT_OI, rfcp_oil_mntr, 1, 1);
    Wire(POINT_RO, rfcp_outp, 1, 1);
    Settings_as_written();
    ASSERT_EQ(Db_putval(2, rfcp_oil_mntr_digi_inp_enabl, 1, 1), AOK);
    struct row {
        const char* name;
        int failed, running, timeout;
        const char* text;
    } rows[] = {
        {"OK, counting", 0, 1, 40, "OK   T:0100"},
        {"failed, counting", 1, 1, 40, "FAIL T:0100"},
        {"OK, compressor off", 0, 0, 40, "OK"},
        {"OK, no count", 0, 1, 0, "OK"},
    };
    for (const row& r : rows) {
        Point(rfcp_oil_mntr, r.failed, 1, 1);
        Point(rfcp_outp, r.running, 1, 1);
        ASSERT_EQ(Db_putval(r.timeout, rfcp_cope_oil_timeout, 1, 1), AOK);
        At(0);
        Reset_line_value();
        Get_oil_pressure();
        EXPECT_EQ(std::string(line_value.text), r.text) << r.name;
    }
    unit_type = saved;
}

}  // namespace

}  // namespace gets_condenser_test_file
