// The history screens' values: a sample by its point's data type and unit, the codes the
// history side leaves instead of samples, the analog and on/off slots of the statistics
// screen with their formats, and the counts and time codes of the lists and tables.
#include <gtest/gtest.h>

#include <string>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/phrase_lists.h"
#include "text/phrase_lists.h"
#include "Database/formats.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_history_test_file {

namespace {

using cond_test::Conditions_fixture;

class HistoryGets : public Conditions_fixture {
protected:
    // Logs point n of the node type with the sample data type, parameter type and parameter.
    static void Log(int n, int node_type, int data_type = 1, int param_type = 0, uint16_t pnum = 0)
    {
        ASSERT_EQ(Db_putval(1700000000, hist_ldp_create_time, n), AOK);
        ASSERT_EQ(Db_putval(node_type, hist_ldp_node_type, n), AOK);
        ASSERT_EQ(Db_putval(data_type, hist_ldp_data_type, n), AOK);
        ASSERT_EQ(Db_putval(param_type, hist_ldp_param_type, n), AOK);
        ASSERT_EQ(Db_putval(pnum, hist_ldp_param_num, n), AOK);
    }
    static void Show(int slot, int ldp) { ASSERT_EQ(Db_putval(ldp, hist_disp_dp, slot, 1), AOK); }
    std::string Serve(void (*member)(), uint16_t o, uint16_t b = 0)
    {
        At(o);
        line.b = b;
        Reset_line_value();
        member();
        return line_value.text;
    }
};

TEST_F(HistoryGets, SampleTextByDataTypeAndCode)
{
    const struct {
        const char* name;
        int data_type, param_type;
        uint16_t pnum;
        int32_t sample;
        bool deleted;
        const char* text;
    } cases[] = {
        {"deleted point", 1, 0, 0, 5, true, " -----"},
        {"off-line code", 1, 0, 0, -2000000004, false, " OffLn"},
        {"suspended code", 1, 0, 0, -2000000005, false, " Susp"},
        {"masked code", 1, 0, 0, -2000000003, false, " *****"},
        {"blank code", 1, 0, 0, -2000000001, false, ""},
        {"no-data code", 1, 0, 0, -2000000002, false, " -----"},
        {"on/off any non-zero is on", 0, 2, 0, 5, false, "On"},
        {"on/off zero is off", 0, 2, 0, 0, false, "Off"},
        {"whole number", 1, 0, 0, 42, false, "   42"},
        {"generic device temperature in Celsius", 1, 18, octl_generic_value, 77, false, "   25"},
        {"generic device decimal in Celsius", 2, 18, octl_generic_value, 770, false, " 25.0"},
        {"generic device pressure stays psi", 2, 17, octl_generic_value, 1005, false, "100.5"},
    };
    ASSERT_EQ(Db_putval(4, syst_mmiunits_temp), AOK);
    ASSERT_EQ(Db_putval(1, syst_mmiunits_pres), AOK);
    for (const auto& c : cases) {
        Log(1, 255, c.data_type, c.param_type, c.pnum);
        if (c.deleted) { ASSERT_EQ(Db_putval(0, hist_ldp_create_time, 1), AOK); }
        Show(1, 1);
        ASSERT_EQ(Db_putval(c.sample, hist_disp_sample_buf, 1, 3), AOK);
        EXPECT_EQ(Serve(Get_history_data, 1, 3), c.text) << c.name;
    }
    // A slot or sample outside the buffer shows no data.
    EXPECT_EQ(Serve(Get_history_data, 6, 3), " -----");
    EXPECT_EQ(Serve(Get_history_data, 1, 61), " -----");
    Show(1, 0);
    EXPECT_EQ(Serve(Get_hist_display_datapoint_name, 1), "Not configured");
}

// A case controller's or defrost module's state sample reads as the word of its highest state
// bit; a defrost module without state bits reads "OffLn", a case controller keeps the number.
TEST_F(HistoryGets, CaseStatesInWords)
{
    const struct {
        uint16_t pnum;
        int arg2;
        int32_t sample;
        const char* text;
    } cases[] = {
        {octl_52_current_value, 1, 0x01, "Refrg"}, {octl_52_current_value, 1, 0x03, "Dfrst"},
        {octl_52_current_value, 1, 0x04, "DrpDn"}, {octl_52_current_value, 1, 0x0C, "FnDly"},
        {octl_52_current_value, 1, 0x10, "CsCln"}, {octl_52_current_value, 1, 0x3F, "CsOff"},
        {octl_52_current_value, 1, 0x40, "   64"}, {octl_52_current_value, 2, 0x02, "    2"},
        {octl_dm_current_value, 7, 0x02, "Dfrst"}, {octl_dm_current_value, 7, 0x00, "OffLn"},
        {octl_dm_current_value, 6, 0x02, "    2"},
    };
    for (const auto& c : cases) {
        Log(1, 4, 1, 0, c.pnum);
        ASSERT_EQ(Db_putval(c.arg2, hist_ldp_param_args, 1, 2), AOK);
        Show(1, 1);
        ASSERT_EQ(Db_putval(c.sample, hist_disp_sample_buf, 1, 3), AOK);
        EXPECT_EQ(Serve(Get_history_data, 1, 3), c.text) << c.pnum << " " << c.arg2 << " " << c.sample;
    }
}

TEST_F(HistoryGets, StatisticsCountAnalogAndOnOffSlotsApart)
{
    // Analog points in slots 1, 3 and 4; on/off points in slots 2 and 5.
    for (int s = 1; s <= 5; ++s) {
        Log(s, s == 2 || s == 5 ? 0 : 2, s == 2 || s == 5 ? 0 : 1);
        Show(s, s);
    }
    ASSERT_EQ(Db_putval(0, hist_disp_auto_view), AOK);
    ASSERT_EQ(Db_putval(125, hist_disp_sample_buf, 5, 1), AOK);   // on time, minutes
    ASSERT_EQ(Db_putval(999, hist_disp_sample_buf, 5, 2), AOK);   // on percentage, tenths
    ASSERT_EQ(Db_putval(17, hist_disp_sample_buf, 5, 3), AOK);    // cycles
    ASSERT_EQ(Db_putval(1000, hist_disp_sample_buf, 2, 2), AOK);
    ASSERT_EQ(Db_putval(-2000000004, hist_disp_sample_buf, 2, 1), AOK);
    ASSERT_EQ(Db_putval(31, hist_disp_sample_buf, 3, 2), AOK);

    const struct {
        void (*member)();
        uint16_t o;
        const char* text;
    } cases[] = {
        {Get_hist_stats_analog_dpnum, 2, "DP 3"},  {Get_hist_stats_digital_dpnum, 2, "DP 5"},
        {Get_hist_stats_analog_dpnum, 4, "DP 4"},  {Get_hist_stats_min, 4, " -----"},
        {Get_hist_stats_max, 2, " 31.0"},          {Get_hist_stats_on_time, 2, "02:05"},
        {Get_hist_stats_on_percentage, 2, "99.9%"}, {Get_hist_stats_on_percentage, 1, " 100%"},
        {Get_hist_stats_on_cycles, 2, "   17"},    {Get_hist_stats_on_time, 1, " OffLn"},
        {Get_hist_stats_on_cycles, 3, " -----"},
    };
    for (const auto& c : cases) EXPECT_EQ(Serve(c.member, c.o), c.text) << c.text;
}

TEST_F(HistoryGets, CountsAndSelection)
{
    Log(3, 2);
    Log(4, 2);
    Log(9, 16);
    Serve(Get_hist_num_of_total_datapoints, 0);
    EXPECT_EQ(line_value.value, 3);
    Serve(Get_hist_num_of_node_datapoints, 2);
    EXPECT_EQ(line_value.value, 2);

    // List entries 1 and 2 hold points 4 and 9; point 9 is shown in slot 3.
    ASSERT_EQ(Db_putval(2, list_count), AOK);
    ASSERT_EQ(Db_putval(4, list_ldp, 1), AOK);
    ASSERT_EQ(Db_putval(9, list_ldp, 2), AOK);
    ASSERT_EQ(Db_putval(6, hist_ldp_samp_rate, 9), AOK);
    Show(3, 9);
    const struct {
        void (*member)();
        uint16_t o;
        int32_t value;
    } cases[] = {
        {Get_hist_datapoint_num, 2, 9}, {Get_hist_datapoint_num, 3, 0}, {Get_hist_select_status, 2, 1},
        {Get_hist_select_status, 1, 0}, {Get_hist_sample_rate, 2, 6},   {Get_hist_sample_rate, 3, 0},
    };
    for (const auto& c : cases) {
        Serve(c.member, c.o);
        EXPECT_EQ(line_value.value, c.value) << c.o;
    }
    // The kind of a listed point is its node type's abbreviation.
    EXPECT_EQ(Serve(Get_hist_datapoint_type, 1), "SI");
    EXPECT_EQ(Serve(Get_hist_datapoint_type, 2), "GN");
    EXPECT_EQ(Serve(Get_hist_datapoint_type, 3), "");
}

TEST_F(HistoryGets, SampleTimeCodeFollowsTheStep)
{
    const std::pair<int32_t, int> cases[] = {{5, 10}, {30, 10}, {60, 8}, {3600, 8}, {10800, 210}, {86400, 210}};
    for (auto [step, code] : cases) EXPECT_EQ(Sample_time_code(step), code) << step;
}

TEST_F(HistoryGets, CollectionStateNamesTheNextCommand)
{
    const std::pair<int, const char*> cases[] = {
        {4, "Resume History"}, {5, "Suspend History"}, {0, "Start History"}, {1, "Start History"}};
    for (auto [state, text] : cases) {
        ASSERT_EQ(Db_putval(state, hist_state), AOK);
        EXPECT_EQ(Serve(Get_hist_collection_state, 0), text) << state;
    }
}

TEST_F(HistoryGets, UnitLabelsOfSlotsAndListEntries)
{
    const std::string fahrenheit = Get_list_text(LIS_UNITS, Fmt_unit_select(18));
    const std::string kw = Get_list_text(LIS_UNITS, 9);
    const std::string plain_unit_20 = Get_list_text(LIS_UNITS, Fmt_unit_select(20));
    ASSERT_EQ(Db_putval(13, anlg_value_type, BPINDEX, 7), AOK);
    const struct {
        const char* name;
        int node_type, param_type;
        uint16_t pnum;
        int a1;
        int32_t photo_fc, capacity_pct;
        std::string slot_text, list_text;
    } cases[] = {
        {"temperature by format", 255, 18, rfsg_sctn_psi, 1, 0, 0, fahrenheit, fahrenheit},
        {"light level in foot-candles", 2, 20, anlg_current_value, 7, 1, 0, "fc", "fc"},
        {"light level in per cent", 2, 20, anlg_current_value, 7, 0, 0, "%", "%"},
        {"capacity as per cent", 255, 20, rfsg_current_capacity, 1, 0, 1, "%", "%"},
        {"meter power on the slot line only", 6, 20, emon_wnp_total_pwr, 1, 0, 0, kw, plain_unit_20},
        {"generic device without a description", 16, 18, octl_generic_value, 3, 0, 0, " ", " "},
        // Where two rules meet, the first in each line's order wins: a slot asks the device
        // before the capacity, a list entry the capacity first; the light level comes first on both.
        {"generic device logging a capacity", 16, 20, rfsg_current_capacity, 3, 0, 1, " ", "%"},
        {"light level point logging a capacity", 2, 20, rfsg_current_capacity, 7, 1, 1, "fc", "fc"},
    };
    for (const auto& c : cases) {
        Log(1, c.node_type, 2, c.param_type, c.pnum);
        ASSERT_EQ(Db_putval(c.a1, hist_ldp_param_args, 1, 1), AOK);
        ASSERT_EQ(Db_putval(c.photo_fc, lite_photo_display_type), AOK);
        ASSERT_EQ(Db_putval(c.capacity_pct, rfsg_capacity_as_percentage), AOK);
        Show(1, 1);
        ASSERT_EQ(Db_putval(1, list_count), AOK);
        ASSERT_EQ(Db_putval(1, list_ldp, 1), AOK);
        EXPECT_EQ(Serve(Get_hist_display_dp_units_label, 1), c.slot_text) << c.name;
        EXPECT_EQ(Serve(Get_hist_datapoint_units_label, 1), c.list_text) << c.name;
    }
    // An empty slot shows the blank unit; a line past the list shows nothing.
    Show(2, 0);
    EXPECT_EQ(Serve(Get_hist_display_dp_units_label, 2), Get_list_text(LIS_UNITS, 0));
    EXPECT_EQ(Serve(Get_hist_datapoint_units_label, 2), "");
}

TEST_F(HistoryGets, ListEntriesNameTheirPointsAndUnits)
{
    constexpr int NODE = 7;
    ASSERT_EQ(Db_putval(2, list_count), AOK);
    ASSERT_EQ(Db_putval(NODE, list_lkup, 1), AOK);
    ASSERT_EQ(Db_putval(2, hvcr_ah_num, BPINDEX, NODE), AOK);
    ASSERT_EQ(Db_putval(3, octl_rtc_ah_num, BPINDEX, NODE), AOK);
    ASSERT_EQ(Db_putval(0, hvac_ct_ah_num, BPINDEX, NODE), AOK);
    ASSERT_EQ(Db_puts("Bakery RTU", hvac_unit_name, 2), AOK);
    ASSERT_EQ(Db_puts("Sales Floor", hvac_unit_name, 3), AOK);
    const struct {
        void (*member)();
        uint16_t o;
        const char* text;
    } cases[] = {
        {Get_hist_carrier_unit_name, 1, "Bakery RTU"}, {Get_hist_rtc_unit_name, 1, "Sales Floor"},
        {Get_hist_carrier_unit_name, 3, ""},           {Get_hist_carrier_unit_name, 0, ""},
        {Get_hist_qnlar_unit_name, 1, ""},  // the unit serves no air handler
        {Get_hist_datapoint_name, 3, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Serve(c.member, c.o), c.text) << c.text << " at " << c.o;

    // The name of a database point of the list: node type of the list, parameter and indexes.
    ASSERT_EQ(Db_putval(255, list_nodetype, 1), AOK);
    ASSERT_EQ(Db_putval(rfsg_sctn_psi, list_pnum, 2), AOK);
    ASSERT_EQ(Db_putval(1, list_arg1, 2), AOK);
    EXPECT_NE(Serve(Get_hist_datapoint_name, 2), "");
}

// A rooftop unit's value 10 is its CO2 reading while its air handler's damper is enabled under
// CO2 control (method 3) or with the CO2 override: then it reads "ppm", as a whole number, and
// that rule comes before every other, the capacity's included. Node 6 serves air handler 3.
TEST_F(HistoryGets, RooftopCo2ReadingIsInPartsPerMillionBeforeAnyOtherUnit)
{
    constexpr int NODE = 6, UNIT = 3;
    ASSERT_EQ(Db_putval(UNIT, octl_rtc_ah_num, BPINDEX, NODE), AOK);
    ASSERT_EQ(Db_putval(1, rfsg_capacity_as_percentage), AOK);
    const std::string fahrenheit = Get_list_text(LIS_UNITS, Fmt_unit_select(18));
    const struct {
        const char* name;
        int node_type, damper, method, override, a2;
        uint16_t pnum;
        std::string label, sample;
    } cases[] = {
        {"CO2 control", 5, 1, 3, 0, 10, octl_rtc_current_value, "ppm", "  850"},
        {"CO2 override under another method", 5, 1, 2, 1, 10, octl_rtc_current_value, "ppm", "  850"},
        {"a capacity logged as the CO2 reading", 5, 1, 3, 0, 10, rfsg_current_capacity, "ppm", ""},
        {"damper disabled", 5, 0, 3, 1, 10, octl_rtc_current_value, fahrenheit, " 85.0"},
        {"neither CO2 control nor override", 5, 1, 2, 0, 10, octl_rtc_current_value, fahrenheit, " 85.0"},
        {"method 4 without override", 5, 1, 4, 0, 10, octl_rtc_current_value, fahrenheit, " 85.0"},
        {"value 9 of the unit", 5, 1, 3, 1, 9, octl_rtc_current_value, fahrenheit, " 85.0"},
        {"value 11 of the unit", 5, 1, 3, 1, 11, octl_rtc_current_value, fahrenheit, " 85.0"},
        {"value 10 of a case controller", 4, 1, 3, 1, 10, octl_rtc_current_value, fahrenheit, ""},
        {"value 10 of a rooftop logging a capacity, no CO2", 5, 0, 3, 0, 10, rfsg_current_capacity, "%", ""},
    };
    ASSERT_EQ(Db_putval(3, syst_mmiunits_temp), AOK);
    ASSERT_EQ(Db_putval(1, syst_mmiunits_pres), AOK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log(1, c.node_type, 2, 18, c.pnum);
        ASSERT_EQ(Db_putval(NODE, hist_ldp_param_args, 1, 1), AOK);
        ASSERT_EQ(Db_putval(c.a2, hist_ldp_param_args, 1, 2), AOK);
        ASSERT_EQ(Db_putval(c.damper, hvdm_damper_enabled, UNIT), AOK);
        ASSERT_EQ(Db_putval(c.method, hvdm_cntl_mthd, UNIT), AOK);
        ASSERT_EQ(Db_putval(c.override, hvdm_co2_override, UNIT), AOK);
        Show(2, 1);
        ASSERT_EQ(Db_putval(1, list_count), AOK);
        ASSERT_EQ(Db_putval(1, list_ldp, 1), AOK);
        EXPECT_EQ(Serve(Get_hist_display_dp_units_label, 2), c.label) << "slot line";
        EXPECT_EQ(Serve(Get_hist_datapoint_units_label, 1), c.label) << "list line";
        if (c.sample.empty()) continue;
        ASSERT_EQ(Db_putval(850, hist_disp_sample_buf, 2, 4), AOK);
        EXPECT_EQ(Serve(Get_history_data, 2, 4), c.sample);
    }
}

}  // namespace

}  // namespace gets_history_test_file
