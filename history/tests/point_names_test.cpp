// Display names of logged points and the display value of their samples.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "history/hist_store.h"
#include "history/point_names.h"
#include "history/tests/history_fixture.h"
#include "network/devices/device_slot.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace point_names_test_file {

namespace {

using history_test::History;

constexpr int NODE = 3;    // board-point index of the network node
constexpr int UNIT = 2;    // the HVAC unit it serves
constexpr int GROUP = 1;   // the node's circuit
// The group and circuit are the address under which the tests store circuit parameters.
// Configure_node also writes them to the node, which is how a name lookup can get from the node to
// its circuit.
constexpr int CIRCUIT = 2;

// Each test starts with a named node on a circuit and a named HVAC unit. The node is not yet
// linked to the unit: a test that needs the link writes the unit number itself.
class Point_names : public History {
protected:
    void SetUp() override
    {
        History::SetUp();
        // The expected labels are spelled out as English text, so the language is fixed before any
        // name is built.
        sram_language = 0;
        Configure_node();
    }
    // Kept apart from SetUp because the table test calls it again for each case after resetting
    // the database.
    static void Configure_node()
    {
        Db_puts("Dairy Case", octl_name, BPINDEX, NODE);
        Db_putval(GROUP, boot_octl_dim1, BPINDEX, NODE);
        Db_putval(CIRCUIT, boot_octl_dim2, BPINDEX, NODE);
        Db_puts("Rooftop West", hvac_unit_name, UNIT);
    }
    // Builds a name from up to three indexes, which are narrowed to bytes, so an index above 255
    // would wrap. The result is returned as a std::string because the buffer ends with this call.
    static std::string Name(int type, uint16_t pnum, int i1, int i2 = 0, int i3 = 0)
    {
        const uint8_t ix[3] = {uint8_t(i1), uint8_t(i2), uint8_t(i3)};
        char out[HIST_NAME_SIZE];
        // With the buffer full of x, a name that lacks its terminator or skips a column shows up
        // as stray x characters in the comparison.
        std::memset(out, 'x', sizeof out);
        return Hist_point_name(out, type, pnum, ix);
    }
    // Sets one parameter of the node's circuit. The value comes second here but first in
    // Db_putval.
    static void Circuit(uint16_t pnum, int32_t v) { Db_putval(v, pnum, GROUP, CIRCUIT); }
};

// The node's name in a column of 11 or 15, as every node form starts.
const std::string N11 = "Dairy Case ";
// "Dairy Case" has 10 characters, so it gets 5 blanks here and 1 in the column of 11. "Rooftop
// West" has 12 and loses its last letter in U11.
const std::string N15 = "Dairy Case     ";
const std::string U11 = "Rooftop Wes";

struct name_case {
    const char* what;
    int type;
    uint16_t pnum;
    // The second index; the first is NODE in each case and the third stays 0.
    int i2;
    // Runs after the defaults and Configure_node, so it can replace anything they wrote, such as
    // the node's name.
    std::function<void()> setup;
    // An empty text means that no name is built at all, while N11 or N15 alone means the padded
    // node name without a label.
    std::string expected;
};

TEST_F(Point_names, NetworkNodesAreNamedByTheirTables)
{
    const auto none = [] {};
    const name_case cases[] = {
        // Case controllers: the case sensor by the circuit's naming.
        {"52x case, standard name on a 2-type circuit", 4, octl_case_temp, 0,
         [] { Circuit(rf52_type, 2); }, N15 + "SysLiqIn"},
        {"52x case, standard name", 4, octl_case_temp, 0, none, N15 + "Case Temp"},
        {"52x case, user's name", 4, octl_case_temp, 0,
         [] {
             // Type 2 switches from the standard name to the user's text, which is stored under
             // the circuit and not under the node.
             Circuit(rf52_sensor_name_type, 2);
             Db_puts("Milk left", rf52_ud_case_name, GROUP, CIRCUIT);
         },
         N15 + "Milk left"},
        {"52x defrost shows product", 4, octl_hist_defrost_temp, 0, [] { Circuit(rf52_show_product_temp, 1); },
         N15 + "Product"},
        {"52x liquid of a valve type 2", 4, octl_hist_liq_temp, 0, [] { Circuit(rf52_valve_type, 2); },
         N15 + "Disch B"},
        {"52x superheat", 4, octl_hist_super_heat, 0, none, N15 + "Superheat"},
        {"52x without a label", 4, octl_name, 0, none, N15},
        // Rooftop units by value index.
        {"RT zone 2 temperature", 5, octl_rtc_current_value, 13, [] { Db_putval(UNIT, octl_rtc_ah_num, BPINDEX, NODE); },
         U11 + " SI5 Zo2 Temp"},
        {"RT set-point adjust", 5, octl_rtc_current_value, 13,
         [] {
             Db_putval(UNIT, octl_rtc_ah_num, BPINDEX, NODE);
             // This input setting alone turns value 13 from "Zo2 Temp" of the case above into
             // "Setp Adj".
             Db_putval(1, rtc_target_adjust_input, UNIT);
         },
         U11 + " SI5 Setp Adj"},
        {"RT third cooling relay", 5, octl_rtc_current_value, 5, [] { Db_putval(UNIT, octl_rtc_ah_num, BPINDEX, NODE); },
         U11 + " RO5 Cool 3"},
        {"RT enthalpy in 13 columns", 5, octl_rtc_current_value, 21,
         [] { Db_putval(UNIT, octl_rtc_ah_num, BPINDEX, NODE); }, U11 + " In. Enthalpy "},
        {"RT without a unit", 5, octl_rtc_current_value, 9, none, ""},
        // Energy meters, drives and compressor modules.
        {"EM phase B volts", 6, emon_wnp_phase_voltage, 2, none, N11 + "Phase B Volts"},
        {"EM phase 4 has no label", 6, emon_wnp_phase_voltage, 4, none, N11},
        {"LP sub-index", 7, octl_name, 3, none, "Dairy Case-3"},
        {"VF reference", 8, octl_vfx_output_pct_in, 0, none, N11 + "Ref. Pct"},
        {"CM loader", 9, octl_bitz_loader_2, 0, none, N11 + "Loader 2"},
        {"QM", 10, octl_name, 0, none, "err"},
        // Controllers on circuits of their own type.
        {"DM on another circuit type", 11, octl_dm_current_value, 13, none, ""},
        {"DM superheat", 11, octl_dm_current_value, 13, [] { Circuit(rfct_type, 4); }, N15 + "Superheat"},
        {"DM 6 has no label", 11, octl_dm_current_value, 6, [] { Circuit(rfct_type, 4); }, N15},
        {"DC second target", 13, octl_dc_status, 2, [] { Circuit(rfct_type, 5); }, N15 + "Target 2"},
        {"DC second case temperature", 13, octl_dc_system_temps, 11, [] { Circuit(rfct_type, 5); }, N15 + "Case tmp2"},
        {"DC fourth case", 13, octl_dc_input_val1, 30, [] { Circuit(rfct_type, 5); }, N15 + "Case4"},
        // HVAC controllers.
        {"CT second cooling stage", 12, hvac_ct_nvostatus, 3, [] { Db_putval(UNIT, hvac_ct_ah_num, BPINDEX, NODE); },
         U11 + " Cooling 2"},
        {"CT zone humidity", 12, hvac_ct_nvochanvals, 33,
         [] {
             Db_putval(UNIT, hvac_ct_ah_num, BPINDEX, NODE);
             Db_putval(1, hvac_ct_humidity_snsr_type, UNIT);
         },
         U11 + " RH Zone"},
        {"CT zone dew point", 12, hvac_ct_nvochanvals, 43, [] { Db_putval(UNIT, hvac_ct_ah_num, BPINDEX, NODE); },
         U11 + " DP Zone"},
        {"CT outside the table", 12, hvac_ct_nvostatus, 50, [] { Db_putval(UNIT, hvac_ct_ah_num, BPINDEX, NODE); },
         U11 + " 50"},
        {"CR discrete of a type-1 unit", 15, hvcr_nvodiscrete, 2,
         [] {
             Db_putval(UNIT, hvcr_ah_num, BPINDEX, NODE);
             Db_putval(1, hvcr_type, UNIT);
         },
         U11 + " Rem Occupancy"},
        {"CR space", 15, hvcr_nvospacetemp, 0, [] { Db_putval(UNIT, hvcr_ah_num, BPINDEX, NODE); }, U11 + " Space Temp"},
        // Generic devices: the name's tail in five columns (no descriptions loaded here).
        {"GN name ending in a word of three", 16, octl_generic_value, 0,
         [] { Db_puts("Rack A fan", octl_name, BPINDEX, NODE); }, "fan  "},
        {"GN name ending otherwise", 16, octl_generic_value, 0, none, "Case "},
        {"GN name of three", 16, octl_generic_value, 0, [] { Db_puts("P12", octl_name, BPINDEX, NODE); }, "P12  "},
    };
    for (const name_case& c : cases) {
        // Without the reset a setting would leak into the next case: the first one sets rf52_type
        // to 2, and the second expects the standard name "Case Temp" on the same circuit. The
        // reset comes before Configure_node so that the node's own settings survive it.
        Db_fill_defaults();
        Configure_node();
        c.setup();
        EXPECT_EQ(Name(c.type, c.pnum, NODE, c.i2), c.expected) << c.what;
    }
}

// A generic device's record r = i2 x 256 + i3 (1-based) of its description slot names the
// point after the node name's tail, cut at 20 characters: the base records, or the user's file
// when the user's copy is enabled.
TEST_F(Point_names, GenericDeviceRecordsNameTheirPoints)
{
    // The element is counted from 0, and the node refers to it below by file index 2, counted from
    // 1.
    device_slot& slot = device_slots[1];
    // The slot table is global, so the whole slot is saved here and put back at the end to keep
    // these records out of other tests.
    const device_slot saved = slot;
    slot.loaded = 1;
    // The count has to cover record 258, the highest one read below.
    slot.par_count = 260;
    std::snprintf(slot.par_name[4], sizeof slot.par_name[4], "%s", "Suction pressure");
    // Element 257 is record 258, reached by the indexes 1 and 2: 1 x 256 + 2. The text is exactly
    // 20 characters long, the most that is kept, and with the five columns of "Case " it makes 25.
    std::snprintf(slot.par_name[257], sizeof slot.par_name[257], "%s", "Discharge temperatur");
    Configure_node();
    Db_putval(2, octl_generic_file_idx, BPINDEX, NODE);
    EXPECT_EQ(Name(16, octl_generic_value, NODE, 0, 5), "Case Suction pressure");
    EXPECT_EQ(Name(16, octl_generic_value, NODE, 1, 2), "Case Discharge temperatur") << "record 258";
    // The user's copy names record 5 otherwise.
    ASSERT_EQ(Db_putval(1, octl_gn_user_enable), AOK);
    std::snprintf(slot.user_par_name[4], sizeof slot.user_par_name[4], "%s", "My suction");
    EXPECT_EQ(Name(16, octl_generic_value, NODE, 0, 5), "Case My suction");
    Db_putval(0, octl_gn_user_enable);
    slot = saved;
}

TEST_F(Point_names, LongNamesAreCutByTheLabelAndAt25)
{
    Db_puts("Frozen Food 12A", octl_name, BPINDEX, NODE);
    // The name has 15 characters. This node type gives it 11 columns, so " 12A" is lost and the
    // label follows without a blank; the next type has 15 columns and keeps it whole.
    EXPECT_EQ(Name(8, octl_vfx_output_hz_in, NODE), "Frozen Food" "Ref. Hz");
    EXPECT_EQ(Name(4, octl_hist_super_heat_ref, NODE), "Frozen Food 12ASuper Ref");
    Db_putval(UNIT, octl_rtc_ah_num, BPINDEX, NODE);
    // 11 characters of the unit name, a blank and a label of 13 make 25.
    const std::string rt = Name(5, octl_rtc_current_value, NODE, 22);
    EXPECT_EQ(rt, U11 + " Out. Enthalpy") << "the widest label fills the 25 characters exactly";
}

TEST_F(Point_names, PointsAndParameterElements)
{
    Db_puts("Walk-in 3", anlg_name, BPINDEX, 7);
    Db_puts("Door 2", digi_name, BPINDEX, 4);
    EXPECT_EQ(Name(2, anlg_current_value, 7), "Walk-in 3");
    EXPECT_EQ(Name(1, digi_current_value, 4), "Door 2");
    // A parameter element: the name cut in front of the index suffix.
    EXPECT_EQ(Name(0xFF, rfct_mlc_loadfactor, 120, 15, 3), "rfct_mlc_loadfac 120 15 3");
    // With all indexes 0 no suffix is added. In the line above, the suffix " 120 15 3" takes 9 of
    // the 25 characters and leaves 16 for the parameter's name.
    EXPECT_EQ(Name(0xFF, parm_count, 0), "parm_count");
    EXPECT_EQ(Name(0xFF, 1016, 1), "???1016???") << "an undefined parameter";
    EXPECT_EQ(Name(40, 1016, 1), "???1016???") << "types above 16 are parameter elements";
}

TEST_F(Point_names, LabelsFollowTheLanguage)
{
    sram_language = 3;  // German
    const std::string german = Name(4, octl_hist_super_heat, NODE);
    // Set back before the comparison below, which builds the same name again in the first
    // language.
    sram_language = 0;
    EXPECT_EQ(german.substr(0, 15), N15);
    EXPECT_NE(german, Name(4, octl_hist_super_heat, NODE)) << "the label is a phrase of the language";
}

TEST_F(Point_names, SamplesAreShownInTheUsersUnits)
{
    Db_putval(4, syst_mmiunits_temp);
    // The integer form takes and returns tenths: 500 stands for 50.0.
    const int32_t converted = Fmt_int_to_display(500, 18);
    // If the format left 500 as it is, the checks below could not tell a converted sample from a
    // raw one.
    ASSERT_NE(converted, 500) << "the format converts in degrees C";
    // Tenths (type 2) and four-byte floats (15) are converted; the whole-number types are not.
    const struct {
        int type;
        bool tenths;
    } types[] = {{2, true}, {15, true}, {0, false}, {1, false}, {3, false}, {4, false}};
    for (const auto& t : types) {
        Make_ldp(1, 1, t.type);
        Db_putval(18, hist_ldp_param_type, 1);  // a temperature format
        EXPECT_EQ(Hist_sample_to_display_int(500, 1), t.tenths ? converted : 500) << "type " << t.type;
        // The float form also scales: a sample in tenths is divided by 10 before conversion, so
        // 500 is shown as 50.0 in the user's unit, while a whole-number type gives 500.0
        // unchanged.
        EXPECT_FLOAT_EQ(Hist_sample_to_display(500, 1), t.tenths ? Fmt_to_display(50.0f, 18) : 500.0f)
            << "type " << t.type;
    }
    Make_ldp(2, 1, 1);
    // The word point gets the temperature format too, so only its data type can be what keeps the
    // value raw.
    Db_putval(18, hist_ldp_param_type, 2);
    struct {
        int ldp;
        const char* why;
    } raw[] = {{2, "a word point"}, {3, "a free point"}, {0, "no point"}, {601, "beyond the table"}};
    // Point numbers count from 1. For a number without a usable point, both functions hand the
    // sample back unchanged.
    for (auto r : raw) {
        EXPECT_EQ(Hist_sample_to_display_int(500, r.ldp), 500) << r.why;
        EXPECT_FLOAT_EQ(Hist_sample_to_display(500, r.ldp), 500.0f) << r.why;
    }
}

TEST_F(Point_names, AnLdpIsNamedFromItsConfiguration)
{
    Make_ldp(4, 1, 2);
    Db_putval(2, hist_ldp_node_type, 4);
    Db_putval(anlg_current_value, hist_ldp_param_num, 4);
    // Element 1 of the arguments is the first index, here analog point 7. Node type, parameter and
    // index together give the same name as Name(2, anlg_current_value, 7) in the test above.
    Db_putval(7, hist_ldp_param_args, 4, 1);
    Db_puts("Walk-in 3", anlg_name, BPINDEX, 7);
    char out[HIST_NAME_SIZE];
    EXPECT_STREQ(Hist_ldp_name(out, 4), "Walk-in 3");
    // Point 5 is not set up here, so its name is empty.
    EXPECT_STREQ(Hist_ldp_name(out, 5), "");
}

}  // namespace

}  // namespace point_names_test_file
