// The equipment and evaporator value functions against configured circuits, condensers and
// gateways: sensor names by control and termination method, gateway unit addresses and their
// offline bit by page, each condenser fan or pair of fans by its own state, and minute counts
// as hours and minutes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/index_args.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/moi.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "kernel/system.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_equipment_test_file {

namespace {

using cond_test::Conditions_fixture;

// First index of the sensor and compressor fields written below; CT is the second index of the
// sensor fields.
constexpr int SG = 1;
constexpr int CT = 1;

// Tests store states in the database and call the value functions directly through Serve. The
// functions leave text, number and kind in line_value, and some also raise extra_refresh. Some
// keep a flag from one call to the next, so in those tests the order of calls is part of what is
// tested.
class EquipmentGets : public Conditions_fixture {
protected:
    // Sets only these three members of line and leaves the rest, so a page set with At before the
    // call still holds. It does not touch cur_dim; a test that needs an index there sets it first.
    void Serve(void (*member)(), uint16_t o = 0, uint16_t pnum = 0, uint16_t b = 0)
    {
        line.o = o;
        line.pnum = pnum;
        line.b = b;
        Reset_line_value();
        member();
    }
    // Allocates the point of reference ref[SG][CT][ca] and names it.
    static void Named_point(uint16_t ref, uint16_t name_pnum, int ca, const char* name)
    {
        // BP_ALLOCATE is a request, not a number: the point given is read back from the reference,
        // and the name is stored under that point. The test attaches the point hooks before it
        // calls this.
        ASSERT_EQ(Db_putval(BP_ALLOCATE, ref, SG, CT, ca), AOK);
        const int bp = Db_getval(ref, SG, CT, ca);
        ASSERT_GT(bp, 0);
        ASSERT_EQ(Db_puts(name, name_pnum, BPINDEX, bp), AOK);
    }
    void Points()
    {
        Attach_point_hooks();
    }
};

TEST_F(EquipmentGets, SensorNamesFollowTheMethod)
{
    Points();
    // Every point has its own name, so the text shows which reference and which element the
    // function followed. Sensor 3 gets no point on purpose.
    Named_point(rfct_case_temp, anlg_name, 1, "Case one");
    Named_point(rfct_case_temp, anlg_name, 2, "Case two");
    Named_point(rfct_anlg_defr_term, anlg_name, 1, "Term one");
    Named_point(rfct_defr_term, digi_name, 2, "Klixon two");
    // Done only after the points exist, since from here on each write is taken as it stands, a
    // BP_ALLOCATE too.
    for (auto& hook : db_change_hook_override) hook = Accept;  // the methods stored as written
    // Control methods from 3 on mean sensor method - 2, so 4 is sensor 2. Termination has one word
    // more, so from 4 on the input is method - 3. The termination type picks the reference: 0 the
    // defrost sensor, 1 the case temperature, 2 the on/off input.
    struct row {
        const char* name;
        void (*member)();
        uint16_t method;
        int method_value;
        int term_type;
        const char* text;
    } rows[] = {
        {"control: min", Get_38case_control_sensor, rfct_temp_cntl_method, 0, 0, "Min Temp"},
        {"control: max", Get_38case_control_sensor, rfct_temp_cntl_method, 1, 0, "Max Temp"},
        {"control: average", Get_38case_control_sensor, rfct_temp_cntl_method, 2, 0, "Average"},
        {"control: sensor 1", Get_38case_control_sensor, rfct_temp_cntl_method, 3, 0, "Case one"},
        {"control: sensor 2", Get_38case_control_sensor, rfct_temp_cntl_method, 4, 0, "Case two"},
        {"control: sensor without point", Get_38case_control_sensor, rfct_temp_cntl_method, 5, 0, ""},
        {"term: all", Get_term_control_sensor, rfct_defr_term_method, 0, 0, "All"},
        {"term: any", Get_term_control_sensor, rfct_defr_term_method, 1, 0, "Any"},
        {"term: average", Get_term_control_sensor, rfct_defr_term_method, 2, 0, "Average"},
        {"term: one to one", Get_term_control_sensor, rfct_defr_term_method, 3, 0, "One to one"},
        {"term: first input, defrost sensor", Get_term_control_sensor, rfct_defr_term_method, 4, 0, "Term one"},
        {"term: second input, on/off", Get_term_control_sensor, rfct_defr_term_method, 5, 2, "Klixon two"},
        {"term: first input, discharge air", Get_term_control_sensor, rfct_defr_term_method, 4, 1, "Case one"},
        {"circuit line: min", Get_HVAC_control_sensor, rfct_temp_cntl_method, 0, 0, "Min Temp"},
        {"circuit line: average", Get_HVAC_control_sensor, rfct_temp_cntl_method, 2, 0, "Average"},
        {"circuit line: sensor 2", Get_HVAC_control_sensor, rfct_temp_cntl_method, 4, 0, "Case two"},
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.method_value, r.method, SG, CT), AOK) << r.name;
        ASSERT_EQ(Db_putval(r.term_type, rfct_defr_term_type, SG, CT), AOK) << r.name;
        Serve(r.member, 0, r.method);
        EXPECT_EQ(std::string(line_value.text), r.text) << r.name;
        // The text is a name, but the value stays the method's number, also for the sensor without
        // a point.
        EXPECT_EQ(line_value.value, r.method_value) << r.name;
        EXPECT_EQ(line_value.kind, LINE_KIND_INT) << r.name;
    }
}

TEST_F(EquipmentGets, GatewayUnitsByPage)
{
    ASSERT_EQ(Db_putval(3, syst_num_of_qrc38s), AOK);
    ASSERT_EQ(Db_putval(5, syst_address_of_qrc38, 1), AOK);
    // The high bit marks the unit as offline and the rest is its address: 0x80 | 9 must show as
    // address 9 and offline 1, not as 137.
    ASSERT_EQ(Db_putval(0x80 | 9, syst_address_of_qrc38, 2), AOK);
    ASSERT_EQ(Db_putval(12, syst_address_of_qrc38, 5), AOK);
    Serve(Get_host_comm_38_count);
    EXPECT_EQ(line_value.value, 3);
    // The element is (page - 1) * fpp + o: page 2 with 4 lines and o 1 gives 5, the unit with
    // address 12. The last three rows are o 0, element 36 of page 9, and page 0, which would give
    // -3; all must read as 0.
    struct row {
        int32_t page, fpp;
        uint16_t o;
        int32_t address, offline;
    } rows[] = {
        {1, 4, 1, 5, 0}, {1, 4, 2, 9, 1}, {2, 4, 1, 12, 0}, {1, 4, 0, 0, 0}, {9, 4, 4, 0, 0}, {0, 4, 1, 0, 0},
    };
    for (const row& r : rows) {
        // Sets the page before Serve, which writes o again but leaves the page alone.
        At(r.o, r.page, r.fpp);
        Serve(Get_host_comm_38_address, r.o);
        EXPECT_EQ(line_value.value, r.address) << "page " << r.page << " o " << r.o;
        Serve(Get_host_comm_38_status, r.o);
        EXPECT_EQ(line_value.value, r.offline) << "page " << r.page << " o " << r.o;
    }
}

// The control runs a pair of fans as one stage and keeps the pair's state in the stage's
// element (pair 2 in element 2, not in fan 3's): the line of pair o reads element o.
TEST_F(EquipmentGets, PairedFansShowThePairsOwnState)
{
    // Each fan holds its number plus 4, so the expected 6 can only be element 2. Taking pair 2 by
    // its first fan, fan 3, would give 7.
    for (int f = 1; f <= 4; ++f) ASSERT_EQ(Db_putval(f + 4, rfcd_fan_status, 1, f), AOK);
    for (int paired : {1, 0}) {
        ASSERT_EQ(Db_putval(paired, rfcd_air_paired_fans, 1), AOK);
        Serve(Get_condenser_fan_stat, 2, rfcd_fan_status);
        EXPECT_EQ(line_value.value, 6) << "paired " << paired;
    }
}

TEST_F(EquipmentGets, MinutesAsHoursAndMinutes)
{
    struct row {
        int32_t minutes;
        // Hours are padded to two places. A negative count puts the minus in front of the padded
        // text of its size: -75 is 1 hour 15, so the minus is followed by a space and 1:15.
        const char* text;
    } rows[] = {{0, " 0:00"}, {59, " 0:59"}, {61, " 1:01"}, {600, "10:00"}, {-75, "- 1:15"}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.minutes, wkrt_filter_timer_runtime), AOK);
        Serve(Get_min_in_h_and_min, 0, wkrt_filter_timer_runtime);
        EXPECT_EQ(std::string(line_value.text), r.text) << r.minutes;
    }
}

TEST_F(EquipmentGets, AddressAndIgnoringTheListPosition)
{
    // A global shared with other tests. The check below is an EXPECT, which does not leave the
    // test, so the old address is put back also when it fails.
    const int saved = this_38_addr;
    this_38_addr = 17;
    Serve(Get_38_address);
    EXPECT_EQ(line_value.value, 17);
    this_38_addr = saved;

    // The two fans differ so that the result tells which index was used: DIM_FN gives fan 1 with
    // 7, the line's offset would give fan 3 with 3.
    ASSERT_EQ(Db_putval(7, rfcd_fan_status, 1, 1), AOK);
    ASSERT_EQ(Db_putval(3, rfcd_fan_status, 1, 3), AOK);
    cur_dim.index[DIM_FN] = 1;
    Serve(Get_mmi_fld_ignoring_override, 3, rfcd_fan_status);
    EXPECT_EQ(line_value.value, 7);
    EXPECT_EQ(line.o, 3) << "the line keeps its offset";
}

// A state that changes the screen's lines rebuilds the screen once after a running state; each
// state reads as its words.
TEST_F(EquipmentGets, StatesRebuildTheScreenOnceAfterARunningState)
{
    // At 50 of a maximum of 60 the fan turns at 1800 * 50 / 60 = 1500 RPM, the figure in the first
    // row.
    ASSERT_EQ(Db_putval(1800, rfcd_rpm_at_max, 1), AOK);
    ASSERT_EQ(Db_putfval(60.0f, rfcd_max_speed, 1), AOK);
    ASSERT_EQ(Db_putfval(50.0f, rfcd_inv_pct, 1), AOK);
    cur_dim.index[DIM_CP] = 2;
    // The rows run in this order and depend on each other. A running state sets a flag, and the
    // next bypass or lockout raises the refresh to 5 and uses the flag up, so a second one gives
    // 0. A row moved or put in between changes what the later ones must give.
    struct row {
        const char* name;
        void (*member)();
        uint16_t status;
        int index2;  // the compressor for a compressor state, else 0
        int32_t s;
        uint8_t refresh;
        const char* text;  // nullptr: not checked
    } rows[] = {
        {"condenser inverter OK", Get_condenser_inverter_status, rfcd_inv_status, 0, 1, 0, " 50.0%  1500 RPM"},
        {"condenser bypass after OK", Get_condenser_inverter_status, rfcd_inv_status, 0, 3, 5, "Bypass On Fault"},
        {"condenser second bypass", Get_condenser_inverter_status, rfcd_inv_status, 0, 4, 0, "Bpass On No Proof"},
        {"condenser resetting", Get_condenser_inverter_status, rfcd_inv_status, 0, 2, 0, "Resetting"},
        {"compressor locked before on", Get_compressor_status, rfcp_status, 2, 12, 0, "Locked Off on Oil"},
        {"compressor on", Get_compressor_status, rfcp_status, 2, 3, 0, "On"},
        {"compressor locked after on", Get_compressor_status, rfcp_status, 2, 12, 5, nullptr},
        {"compressor locked again", Get_compressor_status, rfcp_status, 2, 12, 0, nullptr},
        {"HVAC fan running", Get_HVAC_fan_status, hvac_fan_status, 0, 7, 0, "On"},
        {"HVAC fan bypass after running", Get_HVAC_fan_status, hvac_fan_status, 0, 10, 5, "Bypass On"},
        {"HVAC fan bypass again", Get_HVAC_fan_status, hvac_fan_status, 0, 12, 0, "Bpass On No Proof"},
    };
    for (const row& r : rows) {
        // A compressor's state is stored by group and compressor, where 2 is also the DIM_CP set
        // above; the other states have one index.
        const int status = r.index2 ? Db_putval(r.s, r.status, SG, r.index2) : Db_putval(r.s, r.status, 1);
        ASSERT_EQ(status, AOK) << r.name;
        // Cleared for each row, so that the 5 of an earlier bypass is not taken for this row's
        // result.
        extra_refresh = 0;
        Serve(r.member, 0, r.member == Get_condenser_inverter_status ? rfcd_inv_pct : r.status);
        EXPECT_EQ(extra_refresh, r.refresh) << r.name;
        if (r.text) {
            EXPECT_EQ(std::string(line_value.text), r.text) << r.name;
        }
        // In state 1 the condenser's line shows its percentage and speed, so the value is not
        // compared with the state there.
        if (r.s != 1) {
            EXPECT_EQ(line_value.value, r.s) << r.name;
        }
    }
    extra_refresh = 0;
}

// The compressor inverter and the condenser inverter keep a flag each: a bypass of one after both
// ran rebuilds once for each; resetting is no bypass and keeps the flag for the next bypass.
TEST_F(EquipmentGets, EachInverterRebuildsOnceForItsOwnBypass)
{
    cur_dim.index[DIM_SG] = SG;
    cur_dim.index[DIM_CP] = 3;
    // Stores a state, serves the line and returns the refresh it asked for. The lambda returns a
    // value, and gtest's ASSERT macros need a void function, hence EXPECT.
    auto compressor = [&](int32_t s) {
        EXPECT_EQ(Db_putval(s, rfcp_algo_inv_status, SG, 3), AOK);
        extra_refresh = 0;
        Serve(Get_inverter_status, 0, rfcp_algo_inv_status);
        return extra_refresh;
    };
    // The line's own field is the percentage; the function finds the state by itself in
    // rfcd_inv_status.
    auto condenser = [&](int32_t s) {
        EXPECT_EQ(Db_putval(s, rfcd_inv_status, 1), AOK);
        extra_refresh = 0;
        Serve(Get_condenser_inverter_status, 0, rfcd_inv_pct);
        return extra_refresh;
    };
    compressor(3);  // whatever an earlier screen left: no running state seen
    condenser(3);
    // Both inverters run before either is bypassed. With one shared flag the compressor's bypass
    // would use it up and the condenser's later one would give 0.
    EXPECT_EQ(condenser(1), 0);
    EXPECT_EQ(compressor(1), 0);
    EXPECT_EQ(compressor(2), 0) << "resetting";
    EXPECT_EQ(line_value.value, 2);
    // The flag set by state 1 has survived the resetting in between.
    EXPECT_EQ(compressor(5), 5) << "the last bypass state";
    EXPECT_EQ(std::string(line_value.text), "Bpass On Pressure");
    // Another bypass state without a running state since: the flag is already used up.
    EXPECT_EQ(compressor(4), 0);
    EXPECT_EQ(condenser(5), 5) << "the condenser's own flag";
    extra_refresh = 0;
}

TEST_F(EquipmentGets, FanSpeedInRpm)
{
    // The speed is 1750 * 30 / 60 = 875 RPM.
    ASSERT_EQ(Db_putval(1750, hvfn_rpm_at_max, 1), AOK);
    ASSERT_EQ(Db_putfval(30.0f, hvfn_inv_percentage, 1), AOK);
    // A maximum speed of 0 would be the divisor, so that row must give 0 RPM. The bypass states 10
    // and 12 show a single space instead of a speed, although the percentage is still stored.
    struct row {
        float max_speed;
        int32_t fan_status;
        const char* text;
    } rows[] = {{60.0f, 7, "875 RPM"}, {0.0f, 7, "0 RPM"}, {60.0f, 10, " "}, {60.0f, 12, " "}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putfval(r.max_speed, hvfn_inv_speed_max, 1), AOK);
        ASSERT_EQ(Db_putval(r.fan_status, hvac_fan_status, 1), AOK);
        Serve(Get_HVAC_RPM);
        EXPECT_EQ(std::string(line_value.text), r.text) << r.max_speed << " " << r.fan_status;
    }
}

}  // namespace

}  // namespace gets_equipment_test_file
