// Parameter and identity lines of generic devices against a node, a description slot and
// lists worked out by hand: staleness marks, value lists, unit conversion, the humidity and
// dew-point sensor choice, the device choice, upload times, board points and check marks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

#include "Database/board_points.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/cond_fixture.h"
#include "ids/screens.h"
#include "network/devices/device_slot.h"
#include "network/devices/device_views.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_gn_params_test_file {

namespace {

using namespace cond_test;

constexpr int32_t NODE = 3;
constexpr int32_t ADDRESS = 5;
constexpr int32_t SLOT = 1;
constexpr int32_t NOW = 100000;

device_slot& Slot() { return device_slots[SLOT - 1]; }

// The point that pnum refers to exists at board-point index bpidx with a network address.
void Point_on(uint16_t ref, int32_t bpidx, int32_t address)
{
    const point_type_def& t = point_type_rec[pdef[Db_pidx(ref)].point_type];
    Put_at(t.pnum[0], address, bpidx);
    Put_at(t.pnum[4], bpidx, address);
}

class GnLines : public Cond_fixture {
protected:
    screen_rec shown{};

    void SetUp() override
    {
        Cond_fixture::SetUp();
        Clear_device_slots();
        Point_on(hvgn_addr, NODE, ADDRESS);
        cur_dim.index[DIM_OCTL] = NODE;
        cur_dim.index[DIM_DFILE] = SLOT;
        Slot().loaded = 1;
        Slot().par_count = 20;
        Put_at(octl_generic_file_idx, SLOT, NODE);
        Put(syst_mmiunits_pres, 1);
        Put(syst_mmiunits_temp, 3);
        Put(syst_current_tot_sec, NOW);
    }
    void TearDown() override
    {
        Clear_device_slots();
        Cond_fixture::TearDown();
    }
    // The current screen is group g, number n (no lines).
    void On_screen(int g, int n)
    {
        shown = screen_rec{};
        shown.group = uint8_t(g);
        shown.number = uint16_t(n);
        current_screen = &shown;
    }
    // Line 1 of the list shows description entry e.
    void List_entry(int e)
    {
        Put(octl_generic_num_param_list, 1);
        Put_at(octl_generic_param_list, e, 1);
    }
    void Cache(int e, int32_t v, int32_t age = 0)
    {
        Put_at(octl_generic_value, v, NODE, e);
        Put_at(octl_generic_timestamp, NOW - age, NODE, e);
    }
    std::string Serve(void (*member)(), uint16_t pnum = 0, uint16_t o = 1)
    {
        line.pnum = pnum;
        line.o = o;
        Reset_line_value();
        member();
        return line_value.text;
    }
};

TEST_F(GnLines, ValueLineMarksStaleValuesExceptOnHvacParameterLists)
{
    Put_at(octl_generic_category, 0x08, SLOT, 1);  // an HVAC description: the air handler's node
    Put(hvgn_addr, NODE);
    Slot().par_type[1] = 'I';
    List_entry(2);
    const struct {
        int group, number;
        uint16_t id;
        int age;
        const char* text;
    } cases[] = {
        {2, 1060, SCN_02_1060, 61, "*42"},
        {2, 1060, SCN_02_1060, 60, "42"},
        {2, 1062, SCN_HVAC_GENERIC_PARAMETERS, 61, "      42"},
        {1, 1071, SCN_CASE_DEVICE_PARAMETERS, 61, "      42"},
    };
    for (const auto& c : cases) {
        On_screen(c.group, c.number);
        current_screen_id = c.id;
        Cache(2, 42, c.age);
        EXPECT_EQ(Serve(Get_generic_value), c.text) << c.number << " age " << c.age;
    }
    current_screen_id = 0;
    Put(octl_generic_num_param_list, 0);  // the line lies past the list
    EXPECT_EQ(Serve(Get_generic_value), "");
}

TEST_F(GnLines, ListValueShowsItsTextOrErx)
{
    Slot().par_list[3] = 1;
    dyn_list_rec& l = Slot().dyn_list[0];
    l.count = 2;
    l.value[0] = 0;
    l.value[1] = 7;
    std::strcpy(l.text[0], "Off");
    std::strcpy(l.text[1], "Auto");
    List_entry(4);
    Put_at(octl_generic_drop_list_file, SLOT, 1);
    Put_at(octl_generic_drop_list_idx, 1, 1);
    On_screen(2, 1062);
    const struct {
        int32_t cached;
        const char* text;
        int32_t position;
    } cases[] = {{7, "Auto", 1}, {0, "Off", 0}, {5, "erx", 0x7FFF}};
    for (const auto& c : cases) {
        Cache(4, c.cached);
        EXPECT_EQ(Serve(Get_generic_lvalue), c.text) << c.cached;
        EXPECT_EQ(line_value.value, c.position);
    }
    On_screen(1, 1072);
    Cache(4, 7, 61);
    EXPECT_EQ(Serve(Get_generic_lvalue), "*Auto");
}

TEST_F(GnLines, NumbersFollowTheDisplayUnits)
{
    List_entry(2);
    const struct {
        uint8_t units;
        int32_t pres, temp, cached, whole;
        float tenths;
    } cases[] = {
        {4, 1, 3, 212, 212, 21.2f},  // stored units: no conversion
        {4, 1, 4, 212, 100, -6.0f},  // degrees F to C
        {16, 1, 4, 9, 5, 0.5f},      // a difference
        {2, 2, 3, 29, 2, 0.2f},      // psi to bar, rounded half away from zero
        {0, 2, 4, -7, -7, -0.7f},    // no unit kind
    };
    for (const auto& c : cases) {
        Slot().par_units[1] = c.units;
        Put(syst_mmiunits_pres, c.pres);
        Put(syst_mmiunits_temp, c.temp);
        Cache(2, c.cached);
        Serve(Get_generic_ivalue, octl_generic_value);
        EXPECT_EQ(line_value.value, c.whole) << int(c.units) << " " << c.cached;
        Serve(Get_generic_fvalue, octl_generic_value);
        float f = 0;
        std::memcpy(&f, &line_value.value, sizeof f);
        EXPECT_NEAR(f, c.tenths, 0.01) << int(c.units) << " " << c.cached;
    }
}

TEST_F(GnLines, HumiditySensorChoiceResetsWhenBeyondTheSensors)
{
    Put(hvgn_addr, NODE);
    Slot().family.hvac.in_hum_snsr = 6;
    Put(hvac_num_humi_sensors, 2);
    Put(hvac_num_dept_sensors, 1);
    Put_at(glob_dewpoint_sensor, 11, 1);
    Put_at(glob_inside_humidity, 12, 1);
    ASSERT_EQ(Db_puts("Dew Pt 1", anlg_name, BPINDEX, 11), AOK);
    ASSERT_EQ(Db_puts("Hum 1", anlg_name, BPINDEX, 12), AOK);
    const struct {
        int32_t choice;
        const char* text;
        int32_t kept;
    } cases[] = {{3, "Dew Pt 1", 3}, {1, "Hum 1", 1}, {4, "None", 0}, {0, "None", 0}};
    for (const auto& c : cases) {
        Cache(6, c.choice);
        EXPECT_EQ(Serve(Get_gn_hvac_hum_snsr, 1), c.text) << c.choice;
        EXPECT_EQ(Db_getval(octl_generic_value, NODE, 6), c.kept);
    }
    EXPECT_EQ(Serve(Get_gn_hvac_hum_snsr, 3), "");
}

// The Munters temperature and dew-point lines read the air handler's own device, whichever node
// another screen selected: with node 9 selected, they show the unit's node's values.
TEST_F(GnLines, MuntersTemperatureLinesReadTheUnitsOwnDevice)
{
    Put(hvgn_addr, NODE);
    cur_dim.index[DIM_AH] = 1;
    cur_dim.index[DIM_OCTL] = 9;
    Put_at(hvac_out_temp_enable, 1, 1);
    for (const auto& [e, own, other] : {std::tuple{8, 725, 111}, std::tuple{55, 1, 0}, std::tuple{9, 664, 222}}) {
        Put_at(octl_generic_value, own, NODE, e);
        Put_at(octl_generic_value, other, 9, e);
    }
    EXPECT_EQ(Serve(Munter_temp_and_dew, hvgn_addr, 1), "  72.5");
    EXPECT_EQ(Serve(Munter_temp_and_dew, hvgn_addr, 2), "  66.4");
}

// The Munters unit's temperature lines (the status screen's lines 1, 2, 5 and 6) show the
// device's own readings in tenths of degrees F, converted when degrees C are chosen: the supply
// air (entry 8) while the unit's outside temperature is enabled, the dew point (entry 9) while
// entry 55 is set, entry 12 while entry 60 is, entry 13 while entry 54 is. Otherwise the line
// keeps the generic value of its list entry.
TEST_F(GnLines, MuntersTemperaturesAndDewPoint)
{
    Put(hvgn_addr, NODE);
    List_entry(2);
    Cache(2, 7);
    Cache(8, 725);
    Cache(9, 500);
    Cache(12, 320);
    Cache(13, 1040);
    const struct {
        uint16_t o;
        uint16_t condition;  // the setting or entry that lets the line show its reading
        const char *f, *c;
    } cases[] = {
        {1, hvac_out_temp_enable, "  72.5", "  22.5"},
        {2, 55, "  50.0", "  10.0"},
        {5, 60, "  32.0", "   0.0"},
        {6, 54, " 104.0", "  40.0"},
    };
    for (const auto& c : cases) {
        const auto allow = [&](int32_t v) {
            if (c.condition == hvac_out_temp_enable) Put_at(hvac_out_temp_enable, v, 1);
            else Cache(c.condition, v);
        };
        allow(0);
        const std::string generic = Serve(Munter_temp_and_dew, 4284, c.o);
        EXPECT_NE(generic, c.f) << "line " << c.o << " without its condition";
        EXPECT_EQ(generic, Serve(Get_generic_value, 4284, c.o)) << "line " << c.o;
        allow(1);
        EXPECT_EQ(Serve(Munter_temp_and_dew, 4284, c.o), c.f) << "line " << c.o;
        Put(syst_mmiunits_temp, 4);
        EXPECT_EQ(Serve(Munter_temp_and_dew, 4284, c.o), c.c) << "line " << c.o;
        Put(syst_mmiunits_temp, 3);
        allow(0);
    }
    EXPECT_EQ(Serve(Munter_temp_and_dew, 4284, 3), Serve(Get_generic_value, 4284, 3)) << "line 3 has no reading";
}

// A Munters fault line o shows the description's alarm text o while the device reports that
// fault (entry o + 1 not 0), and nothing otherwise.
TEST_F(GnLines, MuntersFaultsShowWhileActive)
{
    Put(hvgn_addr, NODE);
    std::strcpy(Slot().alarm_text[0], "Filter dirty");
    std::strcpy(Slot().alarm_text[28], "Wheel stopped");
    const struct {
        uint16_t o;
        int32_t state;
        const char* text;
    } cases[] = {{1, 1, "Filter dirty"}, {1, 0, ""}, {29, 2, "Wheel stopped"}, {29, 0, ""}};
    for (const auto& c : cases) {
        Cache(c.o + 1, c.state);
        Cache(c.o, 0);
        EXPECT_EQ(Serve(Munter_fault_active, 0, c.o), c.text) << "line " << c.o << " state " << c.state;
    }
    Put(hvgn_addr, 0);
    Cache(2, 1);
    EXPECT_EQ(Serve(Munter_fault_active, 0, 1), "") << "a unit without a device";
}

TEST_F(GnLines, DeviceChoiceFindsTheDescriptionInTheChoiceList)
{
    Show_bare_screen(SCN_02_1060);
    Put(hvgn_addr, NODE);
    ASSERT_EQ(Db_puts("MV430207", octl_generic_device_id, SLOT), AOK);
    ASSERT_EQ(Db_puts("MV43.GDF", octl_generic_filename, SLOT), AOK);
    ASSERT_EQ(Db_puts("Own name", octl_generic_device_name, SLOT), AOK);
    ASSERT_EQ(Db_puts("MV430207", octl_generic_devlist_id, 9), AOK);
    ASSERT_EQ(Db_puts("MV43.GDF", octl_generic_devlist_filename, 9), AOK);
    ASSERT_EQ(Db_puts("Listed name", octl_generic_devlist_name, 9), AOK);
    Put(octl_generic_list_num, 2);
    // The choice list names device-list entries by their index from 0.
    Put_at(octl_generic_list_idx, 3, 1);
    Put_at(octl_generic_list_idx, 8, 2);
    const struct {
        int32_t list_type, second;
        const char* text;
        int32_t value;
    } cases[] = {{0, 8, "Listed name", 2}, {1, 8, "Listed name", 3}, {0, 3, "Own name", 3}, {1, 3, "Own name", 4}};
    for (const auto& c : cases) {
        Put(octl_generic_list_type, c.list_type);
        Put_at(octl_generic_list_idx, c.second, 2);
        EXPECT_EQ(Serve(Get_generic_device), c.text) << c.list_type << " " << c.second;
        EXPECT_EQ(line_value.value, c.value);
    }
    Put_at(octl_generic_file_idx, 0, NODE);
    EXPECT_EQ(Serve(Get_generic_device), "None");
    EXPECT_EQ(line_value.value, 0);
    EXPECT_EQ(Serve(Get_generic_version, 0, 0), "0207");
    EXPECT_EQ(Serve(Get_generic_id, 0, 0), "MV43");
}

TEST_F(GnLines, UploadAndInitialisationTimes)
{
    Put_at(list_mmi_bp, 1, 1);
    Put_at(list_mmi_bp, NODE, 2);  // line 1: the node
    Put(syst_mmiunits_time, 1);
    const struct {
        void (*member)();
        uint16_t time, status;
    } members[] = {{Get_GN_upload_time, octl_upload_time, octl_upload_status},
                   {Get_GN_init_time, octl_init_time, octl_init_status}};
    for (const auto& m : members) {
        Put_at(m.time, 0, NODE);
        Put_at(m.status, 1, NODE);
        EXPECT_EQ(Serve(m.member), "Unknown");
        Put_at(m.time, 1000000000, NODE);
        Put_at(m.status, 0, NODE);
        EXPECT_EQ(Serve(m.member), "Fail");
        Put_at(m.status, 1, NODE);
        const std::string t = Serve(m.member);
        EXPECT_EQ(t.size(), 15u);
        EXPECT_NE(t.find("09/0"), std::string::npos) << t;  // September 2001
    }
}

TEST_F(GnLines, BoardPointTypesOfTheInputScreens)
{
    Put_at(octl_generic_si_bdpt, 14, NODE, 2);
    Put_at(dbsy_anlg_si_bdpt_num, 517, 14);
    Put_at(octl_generic_oi_bdpt, 15, NODE, 2);
    Put_at(dbsy_digi_oi_bdpt_num, 602, 15);
    Put_at(digi_value_type, 3, 15);
    const struct {
        int group, number;
        int32_t analog_type, type, bp;
    } cases[] = {{11, 802, 1, 1, 517}, {11, 802, 6, 2, 517}, {11, 802, 4, 0, 517}, {11, 803, 6, 3, 602}};
    for (const auto& c : cases) {
        On_screen(c.group, c.number);
        Put_at(anlg_value_type, c.analog_type, 14);
        Serve(Get_gn_bp_type, 0, 2);
        EXPECT_EQ(line_value.value, c.type) << c.number << " " << c.analog_type;
        Serve(Get_gn_bp_fld, 0, 2);
        EXPECT_EQ(line_value.value, c.bp) << c.number;
    }
    // An input that occupies no board point leaves the line as reset (no lookup at point 0).
    Put_at(octl_generic_si_bdpt, 0, NODE, 3);
    On_screen(11, 802);
    Serve(Get_gn_bp_type, 0, 3);
    EXPECT_EQ(line_value.value, 0);
    Serve(Get_gn_bp_fld, 0, 3);
    EXPECT_EQ(line_value.value, 0);
    // Other screens leave the line as reset, also the rack overviews that share the numbers.
    for (int number : {802, 803, 804}) {
        On_screen(1, number);
        Serve(Get_gn_bp_type, 0, 2);
        EXPECT_EQ(line_value.value, 0) << number;
        Serve(Get_gn_bp_fld, 0, 2);
        EXPECT_EQ(line_value.value, 0) << number;
    }
}

TEST_F(GnLines, BoardPointEntryNamesTheDescriptionEntry)
{
    std::strcpy(Slot().par_name[1], "Suction temp");
    On_screen(11, 802);
    Put_at(octl_generic_si_bdpt_alloc, 2, NODE, 1);
    EXPECT_EQ(Serve(Get_generic_bdpt, octl_generic_si_bdpt_alloc, 1), "Suction temp");
    EXPECT_EQ(line_value.value, 2);
    EXPECT_EQ(Serve(Get_generic_bdpt, octl_generic_si_bdpt_alloc, 2), "Not configured");
    On_screen(2, 1207);  // the HVAC schedules share the number: the generic value stays
    EXPECT_NE(Serve(Get_generic_bdpt, octl_status_overview_val, 1), "Default");
    On_screen(1, 1208);
    EXPECT_EQ(Serve(Get_generic_bdpt, octl_status_overview_val, 1), "Default");
    Put_at(octl_status_overview_val, 2, NODE, 1);
    EXPECT_EQ(Serve(Get_generic_bdpt, octl_status_overview_val, 3), "Suction temp");
    // No node selected (a pack without a device): the empty entry, without reading at node 0.
    cur_dim.index[DIM_OCTL] = 0;
    EXPECT_EQ(Serve(Get_generic_bdpt, octl_status_overview_val, 1), "Default");
    On_screen(11, 802);
    EXPECT_EQ(Serve(Get_generic_bdpt, octl_generic_si_bdpt_alloc, 1), "Not configured");
}

// An alarm line names the device alarm its list entry numbers, in the user's words when the
// user texts are on; an entry beyond the list, an alarm number the description cannot hold or
// no node selected shows nothing.
TEST_F(GnLines, AlarmNameLinesNameTheListedAlarm)
{
    std::snprintf(Slot().alarm_text[6], sizeof Slot().alarm_text[6], "%s", "High pressure");
    std::snprintf(Slot().user_alarm_text[6], sizeof Slot().user_alarm_text[6], "%s", "HP switch");
    Put(octl_generic_num_param_list, 2);
    Put_at(octl_generic_param_list, 7, 1);
    Put_at(octl_generic_param_list, 501, 2);
    EXPECT_EQ(Serve(Get_qr7_alarm_name, 0, 1), "High pressure");
    EXPECT_EQ(Serve(Get_qr7_alarm_name, 0, 2), "");
    EXPECT_EQ(Serve(Get_qr7_alarm_name, 0, 3), "");
    Put(octl_gn_user_enable, 1);
    EXPECT_EQ(Serve(Get_qr7_alarm_name, 0, 1), "HP switch");
    cur_dim.index[DIM_OCTL] = 0;
    EXPECT_EQ(Serve(Get_qr7_alarm_name, 0, 1), "");
}

TEST_F(GnLines, CheckMarksAndScheduleLines)
{
    Put_at(list_mmi_bp, 2, 1);
    Put_at(list_mmi_bp, NODE, 2);
    Put_at(list_enable, 1, 2);
    Put(list_dim1, 1);
    cur_dim.index[DIM_GSP] = 4;
    Put_at(gsp_usage, 2, 4);
    Put_at(octl_gsp_nite_setbk, 4, NODE);
    Put_at(octl_upload_list, 1, 1);
    for (void (*m)() : {Get_generic_copy_check, Get_generic_sched_check, Get_generic_upload_check}) {
        EXPECT_EQ(Serve(m, 0, 1), "X");
        EXPECT_EQ(Serve(m, 0, 0), "X");  // line 0: list_dim1
        EXPECT_EQ(Serve(m, 0, 2), " ");
    }
    Put_at(gsp_usage, 7, 4);
    EXPECT_EQ(Serve(Get_generic_sched_check, 0, 0), " ");

    const struct {
        int32_t confirmed, usage, active;
        const char* start;
        const char* text;
    } cases[] = {{0, 1, 1, "", "Disabled"}, {1, 4, 0, "", "Not Sent"}, {1, 5, 0, "06:00", "06:00"},
                 {1, 1, 1, "", "True"},     {1, 2, 0, "", "False"}};
    for (const auto& c : cases) {
        Put_at(gsp_confirmed, c.confirmed, 1);
        Put_at(gsp_usage, c.usage, 1);
        Put_at(gsp_active, c.active, 1, 1);
        ASSERT_EQ(Db_puts(c.start, gsp_def_starttime, 1), AOK);
        EXPECT_EQ(Serve(Get_GSP_status, 0, 1), c.text) << c.usage;
    }
    EXPECT_EQ(Serve(Get_GSP_name, 0, 3), "Schedule 3");
}

}  // namespace

}  // namespace gets_gn_params_test_file
