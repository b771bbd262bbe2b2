// The puts of the networked controllers' screens against configured database states: the sensor
// count rule of HVAC units, the channel sharing of Brevane and JQV sensors, the service records
// written for a case controller's node, the ordering of the Quenlar mode set points, the output
// overrides, the anti-sweat duty-cycle pairs, the rooftop set-point input checks, the
// initialisation range and damper codes, and the alarm class of an HVAC unit.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Mmi/dispatch.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/screen_lists.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_controllers_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr int UNIT = 1;

struct byte_at {
    int offset;
    uint8_t value;
};

class ControllerPuts : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
        cur_dim.index[DIM_AH] = UNIT;
        msg_line = {};
        for (int32_t& v : jqv_ovrds) v = 0;
    }
    void TearDown() override
    {
        current_evaporator = 1;
        Conditions_fixture::TearDown();
    }
    template <class... I>
    static void Set(uint16_t pnum, int32_t v, I... idx)
    {
        ASSERT_EQ(Db_putval(v, pnum, idx...), AOK) << pnum;
    }
    template <class... I>
    static void Setf(uint16_t pnum, float v, I... idx)
    {
        ASSERT_EQ(Db_putf(&v, pnum, idx...), AOK) << pnum;
    }
    // The served line: parameter pnum, item offset o.
    void Line(uint16_t pnum, uint16_t o)
    {
        At(o);
        line.pnum = pnum;
    }
    static void Enter(int32_t v)
    {
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = v;
    }
    static void Enter_float(float v)
    {
        Reset_line_value();
        line_value.kind = LINE_KIND_FLOAT;
        Set_line_value_float(v);
    }
    // A circuit of `kind` (4 Brevane, 5 JQV) with one case controller; its node.
    static int Case_controller(int kind, uint16_t count_pnum, uint16_t addr_pnum)
    {
        EXPECT_EQ(Db_putval(1, rfct_num_of_circuits, 1), AOK);
        EXPECT_EQ(Db_putval(kind, rfct_type, 1, 1), AOK);
        EXPECT_EQ(Db_putval(1, count_pnum, 1, 1), AOK);
        current_evaporator = 1;
        // The evaporator list shows that controller on its first row.
        *Sel_list_row(1) = sel_list_entry{uint8_t(kind), 1, 1, 1, 0};
        bp_addr a{};
        EXPECT_EQ(Bp_addr_get(&a, addr_pnum, 1, 1, 1), 0);
        return a.bpidx;
    }
    static std::string Message() { return msg_line.text; }
    // Values are entered in the units they are stored in.
    static void Stored_units()
    {
        Set(syst_mmiunits_pres, 1);
        Set(syst_mmiunits_temp, 3);
    }
};

TEST_F(ControllerPuts, HumidityAndDewpointSensorsNeverExceedFive)
{
    struct row {
        void (*member)();
        uint16_t pnum, other;
        int32_t other_count, entered, stored;
    } rows[] = {
        {Put_num_of_humidity_sensors, hvac_num_humi_sensors, hvac_num_dept_sensors, 1, 4, 4},
        {Put_num_of_humidity_sensors, hvac_num_humi_sensors, hvac_num_dept_sensors, 1, 5, 0},
        {Put_num_of_dewpoint_sensors, hvac_num_dept_sensors, hvac_num_humi_sensors, 5, 1, 0},
        {Put_num_of_dewpoint_sensors, hvac_num_dept_sensors, hvac_num_humi_sensors, 0, 5, 5},
    };
    for (const row& r : rows) {
        Set(r.pnum, 0);
        Set(r.other, r.other_count);
        Line(r.pnum, 0);
        Enter(r.entered);
        msg_line = {};
        r.member();
        EXPECT_EQ(Db_getval(r.pnum), r.stored) << r.entered << " beside " << r.other_count;
        EXPECT_LE(Db_getval(r.pnum) + Db_getval(r.other), 5);
        // A refused count is said on the message line.
        EXPECT_EQ(Message().find("Invalid: Greater than max.") != std::string::npos, r.stored != r.entered)
            << r.entered << " beside " << r.other_count << ": " << Message();
    }
}

TEST_F(ControllerPuts, BrevaneSensorsShareTheTypeOfTheirChannel)
{
    // Sensor 2 sits on channel 4 as type 1; sensor 3 on channel 5 as type 2.
    Set(rfdm_sensor_channel, 4, 1, 1, 2);
    Set(rfdm_sensor_type, 1, 1, 1, 2);
    Set(rfdm_sensor_channel, 5, 1, 1, 3);
    Set(rfdm_sensor_type, 2, 1, 1, 3);
    Line(rfdm_sensor_channel, 1);
    Enter(4);
    Put_BRVN_Channel_Num();
    EXPECT_EQ(Db_getval(rfdm_sensor_channel, 1, 1, 1), 4);
    EXPECT_EQ(Db_getval(rfdm_sensor_type, 1, 1, 1), 1) << "sensor 1 takes the type of channel 4";
    Line(rfdm_sensor_channel, 7);
    Enter(5);
    Put_BRVN_Channel_Num();
    EXPECT_EQ(Db_getval(rfdm_sensor_type, 1, 1, 3), 3) << "the lights' channel makes its sensors type 3";
    Line(rfdm_sensor_type, 2);
    Enter(2);
    Put_BRVN_Channel_Type();
    EXPECT_EQ(Db_getval(rfdm_sensor_type, 1, 1, 1), 2);
    EXPECT_EQ(Db_getval(rfdm_sensor_type, 1, 1, 2), 2);
    EXPECT_EQ(Db_getval(rfdm_sensor_type, 1, 1, 3), 3) << "another channel is left alone";
    // A sensor without a channel shares nothing: sensors 4 to 6 keep their types.
    Set(rfdm_sensor_type, 1, 1, 1, 5);
    Line(rfdm_sensor_type, 4);
    Enter(2);
    Put_BRVN_Channel_Type();
    EXPECT_EQ(Db_getval(rfdm_sensor_type, 1, 1, 4), 2);
    EXPECT_EQ(Db_getval(rfdm_sensor_type, 1, 1, 5), 1);
}

TEST_F(ControllerPuts, JqvChannelsOfTheAloneSensorsAreNotShared)
{
    struct step {
        const char* name;
        int sensor;
        int32_t channel;
        int32_t stored_channel;
        int freed;  // a channel whose type must be 0 afterwards (0: none checked)
    } steps[] = {
        {"case sensor 1 takes channel 3", 1, 3, 3, 0},
        {"case sensor 2 shares channel 3", 2, 3, 3, 0},
        {"sensor 17 may not take a used channel", 17, 3, 0, 0},
        {"sensor 17 takes a free channel", 17, 6, 6, 0},
        {"a case sensor may not join sensor 17", 4, 6, 0, 0},
        {"sensor 1 moves on: channel 3 is still used by sensor 2", 1, 4, 4, 0},
        {"sensor 2 leaves channel 3: its type is cleared", 2, 0, 0, 3},
        {"a channel past the controller's is refused", 5, 12, 0, 0},
    };
    Set(rfdc_sensor_type, 1, 1, 1, 3);
    for (const step& s : steps) {
        Line(rfdc_sensor_channel, uint16_t(s.sensor));
        Enter(s.channel);
        Put_JQV_Channel_Num();
        EXPECT_EQ(Db_getval(rfdc_sensor_channel, 1, 1, s.sensor), s.stored_channel) << s.name;
        if (s.freed) { EXPECT_EQ(Db_getval(rfdc_sensor_type, 1, 1, s.freed), 0) << s.name; }
    }
    EXPECT_EQ(Db_getval(rfdc_sensor_type, 1, 1, 6), 2) << "the alone sensors' channel is type 2";
    // Type and offset follow the line's sensor to its channel.
    Line(rfdc_sensor_type, 1);
    Enter(5);
    Put_JQV_Channel_Type();
    EXPECT_EQ(Db_getval(rfdc_sensor_type, 1, 1, 4), 5);
    Line(rfdc_sensor_type, 17);
    Enter(5);
    Put_JQV_Channel_Type();
    EXPECT_EQ(Db_getval(rfdc_sensor_type, 1, 1, 6), 2) << "sensors 17 and 18 keep type 2";
    Line(rfdc_sensor_type, 2);
    Enter(5);
    Put_JQV_Channel_Type();
    EXPECT_EQ(line_value.value, 0) << "a sensor without channel shows 0";
}

TEST_F(ControllerPuts, BrevaneServiceSettingsGoIntoTheNodesUpdateRecord)
{
    const int node = Case_controller(4, rfdm_num_of_dm_in_circ, rfdm_addr);
    ASSERT_GT(node, 0);
    struct row {
        uint16_t o;
        int32_t value;
        std::initializer_list<byte_at> bytes;
        uint8_t request;
    } rows[] = {
        {2, 1, {{11, 0xE4}}, 1},  {3, 2, {{12, 0x80}}, 1}, {4, 1, {{20, 0xE4}}, 1},
        {5, 0, {{13, 0x00}}, 1},  {7, 2, {{14, 0x80}}, 1}, {8, 300, {{18, 44}, {19, 0}}, 1},
        {9, 42, {{9, 42}}, 1},    {10, 7, {{21, 7}}, 1},   {6, 1, {}, 0},
        {2, 5, {{11, 0x55}}, 1},  // not a mode: the byte is left as it was
    };
    for (const row& r : rows) {
        uint8_t before[22] = {};
        before[11] = 0x55;
        ASSERT_EQ(Db_puta(before, octl_dm_update_value, BPINDEX, node), AOK);
        Line(0, r.o);
        Enter(r.value);
        Put_BRVN_service();
        uint8_t rec[22] = {};
        ASSERT_EQ(Db_geta(rec, octl_dm_update_value, BPINDEX, node), AOK);
        EXPECT_EQ(rec[0], r.request) << r.o;
        for (const byte_at& b : r.bytes) EXPECT_EQ(rec[b.offset], b.value) << r.o << " byte " << b.offset;
    }
}

TEST_F(ControllerPuts, JqvServiceRecordIsWrittenOncePerNewValue)
{
    const int node = Case_controller(5, rfdc_num_of_dc_in_circ, rfdc_addr);
    ASSERT_GT(node, 0);
    struct row {
        uint16_t o;
        int32_t value;
        std::initializer_list<byte_at> bytes;
        bool written;
    } rows[] = {
        {0, 50, {{8, 50 | 0x80}}, true}, {1, 0, {{9, 0}}, false},  // 0 is the cached value already
        {5, 100, {{12, 100 | 0x80}}, true}, {2, 1, {{13, 0xE4}}, true}, {3, 2, {{10, 0x80}}, true},
        {4, 1, {{11, 0xE4}}, true},     {6, 999, {{2, 0xE7}, {3, 0x03}}, true}, {7, 3, {{7, 0x08}}, true},
        {0, 101, {}, false},            {6, 1000, {}, false},
    };
    for (const row& r : rows) {
        uint8_t zero[14] = {};
        ASSERT_EQ(Db_puta(zero, octl_dc_status_out, BPINDEX, node), AOK);
        Line(0, r.o);
        Enter(r.value);
        Put_JQV_service();
        uint8_t rec[14] = {};
        ASSERT_EQ(Db_geta(rec, octl_dc_status_out, BPINDEX, node), AOK);
        EXPECT_EQ(rec[0], r.written ? 1 : 0) << r.o << " = " << r.value;
        for (const byte_at& b : r.bytes) EXPECT_EQ(rec[b.offset], b.value) << r.o << " byte " << b.offset;
    }
    // The same value again sends nothing.
    uint8_t zero[14] = {};
    ASSERT_EQ(Db_puta(zero, octl_dc_status_out, BPINDEX, node), AOK);
    Line(0, 7);
    Enter(3);
    Put_JQV_service();
    uint8_t rec[14] = {};
    ASSERT_EQ(Db_geta(rec, octl_dc_status_out, BPINDEX, node), AOK);
    EXPECT_EQ(rec[0], 0);
}

TEST_F(ControllerPuts, QuenlarModeSetPointsStayOrdered)
{
    struct row {
        const char* name;
        int cool, reclaim, heat;  // stage counts
        int element;
        float entered;
        float s2, s4, s5;  // afterwards, from 75, 70, 65
    } rows[] = {
        {"no stages: element 5 pushes both up", 0, 0, 0, 5, 80, 82, 81, 80},
        {"no stages: element 2 pushes both down", 0, 0, 0, 2, 60, 60, 59, 58},
        {"cooling below -38 is ignored", 0, 0, 0, 2, -39, 75, 70, 65},
        {"heat reclaim limits cooling", 0, 1, 0, 2, 70.5f, 75, 70, 65},
        {"heat stages limit cooling; reclaim point pushed", 0, 0, 1, 2, 68, 68, 67, 65},
        {"heat stages refuse cooling below heating + 2", 0, 0, 1, 2, 66, 75, 70, 65},
        {"cooling and heating bound reclaim", 1, 0, 1, 4, 74.5f, 75, 70, 65},
        {"cooling bound: reclaim pushes heating", 1, 0, 0, 4, 60, 75, 60, 59},
        {"reclaim above 149 is ignored", 0, 0, 0, 4, 150, 75, 70, 65},
        {"heating: reclaim pushes cooling", 0, 0, 1, 4, 80, 81, 80, 65},
        {"cooling and reclaim bound heating", 1, 1, 0, 5, 69.5f, 75, 70, 65},
        {"heating above 148 is ignored", 0, 0, 0, 5, 149, 75, 70, 65},
        {"element 1 is not ordered", 0, 0, 0, 1, 10, 75, 70, 65},
    };
    Stored_units();
    for (const row& r : rows) {
        for (int e = 1; e <= 5; ++e) Setf(hvac_ct_occupied_setpoint, 0.0f, UNIT, e);
        Setf(hvac_ct_occupied_setpoint, 75.0f, UNIT, 2);
        Setf(hvac_ct_occupied_setpoint, 70.0f, UNIT, 4);
        Setf(hvac_ct_occupied_setpoint, 65.0f, UNIT, 5);
        Set(hvcl_num_of_cool_stages, r.cool, UNIT);
        Set(hvht_num_of_htrm_stages, r.reclaim, UNIT);
        Set(hvht_num_of_aux_heat_stages, r.heat, UNIT);
        Line(hvac_ct_occupied_setpoint, uint16_t(r.element));
        Enter_float(r.entered);
        Qnlar_setpoint_limiting();
        EXPECT_FLOAT_EQ(Db_getfval(hvac_ct_occupied_setpoint, UNIT, 2), r.s2) << r.name;
        EXPECT_FLOAT_EQ(Db_getfval(hvac_ct_occupied_setpoint, UNIT, 4), r.s4) << r.name;
        EXPECT_FLOAT_EQ(Db_getfval(hvac_ct_occupied_setpoint, UNIT, 5), r.s5) << r.name;
        if (r.element == 1) { EXPECT_FLOAT_EQ(Db_getfval(hvac_ct_occupied_setpoint, UNIT, 1), 0.0f) << r.name; }
    }
}

TEST_F(ControllerPuts, QuenlarOutputOverridesSparesTheMarkedOutputs)
{
    Set(hvac_cntl_mthd, 4, UNIT);
    bp_addr a{};
    Set(hvac_ct_addr, BP_ALLOCATE, UNIT);
    ASSERT_EQ(Bp_addr_get(&a, hvac_ct_addr, UNIT), 0);
    const int node = a.bpidx;
    ASSERT_GT(node, 0);
    struct row {
        uint16_t o;
        int32_t value;
        uint8_t set9, state12;  // bytes 9 and 12 afterwards
    } rows[] = {
        {1, 1, 0x01, 0x01},  // on: both bits
        {2, 2, 0x03, 0x01},  // off: overridden, state clear
        {1, 0, 0x02, 0x00},  // automatic: both clear
        {3, 1, 0x02, 0x00},  // output 3 takes no override (byte 15 bit 2)
        {2, 3, 0x02, 0x00},  // value 3 changes nothing
    };
    uint8_t rec[24] = {};
    rec[15] = 0x04;
    ASSERT_EQ(Db_puta(rec, hvac_ct_nvostatus, BPINDEX, node), AOK);
    for (const row& r : rows) {
        Line(0, r.o);
        Enter(r.value);
        Put_QNLAR_output_override();
        EXPECT_STREQ(line_value.text, "*");
        ASSERT_EQ(Db_geta(rec, hvac_ct_nvostatus, BPINDEX, node), AOK);
        EXPECT_EQ(rec[9], r.set9) << r.o << " = " << r.value;
        EXPECT_EQ(rec[12], r.state12) << r.o << " = " << r.value;
    }
}

TEST_F(ControllerPuts, QuenlarChannelTypesAndOffsetsFollowTheInputsChannel)
{
    Set(hvac_ct_chan_for_cfg_type, 3, UNIT, 1);
    Set(hvac_ct_chan_for_cfg_type, 4, UNIT, 16);
    struct row {
        uint16_t o;
        int32_t value;
        int channel;
        int32_t stored;
    } rows[] = {{1, 2, 3, 2}, {16, 2, 4, 0}, {16, 3, 4, 3}, {2, 5, 0, 0}};
    for (const row& r : rows) {
        Line(hvac_ct_channel_type, r.o);
        Enter(r.value);
        Put_QNLAR_channel_type();
        if (r.channel) { EXPECT_EQ(Db_getval(hvac_ct_channel_type, UNIT, r.channel), r.stored) << r.o; }
    }
    Stored_units();
    Line(hvac_ct_chan_offsets, 1);
    Enter_float(1.5f);
    Put_QNLAR_channel_offset();
    EXPECT_FLOAT_EQ(Db_getfval(hvac_ct_chan_offsets, UNIT, 3), 1.5f);
}

// The switch inputs, items 15 to 19 (the last item), take only the switch type (3); item 14
// before them takes any type. Each item has its own channel here.
TEST_F(ControllerPuts, QuenlarSwitchItemsTakeOnlyTheSwitchType)
{
    struct row {
        uint16_t o;
        int channel;
        int32_t value, stored;
    } rows[] = {
        {14, 5, 2, 2}, {15, 6, 2, 0}, {15, 6, 3, 3}, {19, 7, 2, 0}, {19, 7, 3, 3},
    };
    for (const row& r : rows) Set(hvac_ct_chan_for_cfg_type, r.channel, UNIT, r.o);
    for (const row& r : rows) {
        Line(hvac_ct_channel_type, r.o);
        Enter(r.value);
        Put_QNLAR_channel_type();
        EXPECT_EQ(Db_getval(hvac_ct_channel_type, UNIT, r.channel), r.stored) << r.o << " = " << r.value;
    }
}

// The Quenlar lines that a setting of the unit limits: channel inputs up to 5 and sensor inputs
// up to 6 (any for control method 5), the gas heat delay only without a gas valve, the
// high-speed fan stage only without variable air flow. A refused value leaves the stored one.
TEST_F(ControllerPuts, QuenlarLinesLimitedByTheUnitsSettings)
{
    struct row {
        const char* name;
        void (*member)();
        uint16_t pnum, o;
        uint16_t setting;
        int32_t setting_value, entered;
        bool stored;
    } rows[] = {
        {"channel input 5", Qnlar_channel_assign_limit, hvac_ct_chan_for_cfg_type, 1, hvac_cntl_mthd, 4, 5, true},
        {"channel input 6", Qnlar_channel_assign_limit, hvac_ct_chan_for_cfg_type, 1, hvac_cntl_mthd, 4, 6, false},
        {"channel input 6, method 5", Qnlar_channel_assign_limit, hvac_ct_chan_for_cfg_type, 1, hvac_cntl_mthd, 5, 6, true},
        {"sensor input 6", Qnlar_input_assign_limit, hvac_ct_chan_for_cfg_type, 1, hvac_cntl_mthd, 4, 6, true},
        {"sensor input 7", Qnlar_input_assign_limit, hvac_ct_chan_for_cfg_type, 1, hvac_cntl_mthd, 4, 7, false},
        {"fan stage, fixed speed", Qnlar_no_var_fan, hvac_ct_high_speed_fan_stage, 1, hvac_ct_air_flow_control, 0, 2, true},
        {"fan stage, variable air flow", Qnlar_no_var_fan, hvac_ct_high_speed_fan_stage, 1, hvac_ct_air_flow_control, 1, 2,
         false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Set(r.setting, r.setting_value, UNIT);
        Line(r.pnum, r.o);
        Enter(0);
        Put_mmi_fld();
        Enter(r.entered);
        msg_line = {};
        r.member();
        Reset_line_value();
        Get_mmi_fld();
        EXPECT_EQ(line_value.value, r.stored ? r.entered : 0);
        if (r.member != Qnlar_no_var_fan) {  // the fan stage line is not shown with variable air flow
            EXPECT_EQ(Message().find("Invalid: Greater than max.") != std::string::npos, !r.stored) << Message();
        }
    }
    // The gas heat delay, a float of the unit.
    for (int32_t valve : {1, 0}) {
        Set(hvac_ct_gas_valve_enable, valve, UNIT);
        Setf(hvac_ct_time_dly_gas_aux_heat, 0.0f, UNIT);
        Line(hvac_ct_time_dly_gas_aux_heat, 0);
        Enter_float(5.0f);
        Qnlar_no_gas_valve();
        EXPECT_FLOAT_EQ(Db_getfval(hvac_ct_time_dly_gas_aux_heat, UNIT), valve ? 0.0f : 5.0f) << valve;
    }
}

TEST_F(ControllerPuts, DutyCyclePairsRefuseCrossedLimits)
{
    const uint16_t pnum = rfdm_ash_duty_cycle;
    struct row {
        uint16_t o;
        int32_t value;
        bool stored;
        uint16_t message;
    } rows[] = {
        {1, 40, true, 0}, {1, 61, false, FPH_Invalid_Greater_than_max}, {2, 29, false, FPH_Invalid_Less_than_min},
        {2, 70, true, 0}, {5, 10, true, 0},
    };
    for (const row& r : rows) {
        Set(pnum, 30, 1, 1, 1);
        Set(pnum, 60, 1, 1, 2);
        Set(pnum, 10, 1, 1, 5);
        Set(pnum, 20, 1, 1, 6);
        msg_line = {};
        Line(pnum, r.o);
        Enter(r.value);
        Set_brvn_ash_duty_cycle();
        EXPECT_EQ(Db_getval(pnum, 1, 1, int(r.o)) == r.value, r.stored) << r.o << " = " << r.value;
        const std::string shown = Message();
        if (r.message)
            EXPECT_NE(shown.find(Get_phrase(r.message)), std::string::npos) << shown;
        else
            EXPECT_EQ(shown.find_first_not_of(' '), std::string::npos) << shown;
    }
}

TEST_F(ControllerPuts, RemoteSetPointInputThatASensorUsesIsRefused)
{
    struct row {
        const char* name;
        int32_t value;
        std::vector<cond_test::setting> settings;
        bool stored;
    } rows[] = {
        {"free input 2", 2, {}, true},
        {"dehumidification uses input 2", 2, {{hvdh_type, 1}, {hvdh_cntl_mthd, 0}, {hvdh_sensor_use, 1}}, false},
        {"dehumidification on its own sensor", 2, {{hvdh_type, 1}, {hvdh_cntl_mthd, 0}, {hvdh_sensor_use, 2}}, true},
        {"CO2 control uses input 2", 2, {{hvdm_damper_enabled, 1}, {hvdm_cntl_mthd, 3}}, false},
        {"free input 1", 1, {{hvac_clht_sensor_use, 3}}, true},
        {"heating uses input 1", 1, {{hvac_clht_sensor_use, 4}}, false},
    };
    for (const row& r : rows) {
        Fresh_database();
        Apply(r.settings);
        Set(rtc_target_adjust_input, 0, UNIT);
        msg_line = {};
        Line(rtc_target_adjust_input, 0);
        Enter(r.value);
        Save_RTC_remote_setpoint_adj();
        EXPECT_EQ(Db_getval(rtc_target_adjust_input, UNIT), r.stored ? r.value : 0) << r.name;
        EXPECT_EQ(std::string(Message()).find(Get_phrase(FPH_Sensor_in_use)) != std::string::npos, !r.stored) << r.name;
    }
}

TEST_F(ControllerPuts, InitialisationRangeStaysOrderedWithinTheUnits)
{
    Set(hvac_num_of_ahu, 6);
    struct row {
        void (*member)();
        int32_t value, start, stop;
    } rows[] = {
        {Set_RTC_init_start, 4, 4, 6}, {Set_RTC_init_stop, 2, 2, 2}, {Set_RTC_init_start, 5, 5, 5},
        {Set_RTC_init_stop, 9, 5, 6}, {Set_RTC_init_start, 8, 6, 6},
    };
    Set(octl_init_start, 1);
    Set(octl_init_stop, 6);
    for (const row& r : rows) {
        Enter(r.value);
        r.member();
        EXPECT_EQ(Db_getval(octl_init_start), r.start) << r.value;
        EXPECT_EQ(Db_getval(octl_init_stop), r.stop) << r.value;
    }
}

TEST_F(ControllerPuts, DamperCodesOfTheInitialisationDialog)
{
    struct row {
        int32_t method, econ, co2;
        int32_t code;
    } rows[] = {{0, 0, 0, 0}, {1, 0, 1, 5}, {2, 1, 0, 3}, {2, 2, 0, 2}, {3, 0, 1, 4}, {5, 0, 0, 66}};
    Set(hvac_num_of_ahu, 1);
    Set(hvac_ahu_exists, 1, UNIT);
    for (const row& r : rows) {
        Set(hvdm_cntl_mthd, r.method, UNIT);
        Set(hvdm_econ_cntl_mthd, r.econ, UNIT);
        Set(hvdm_co2_override, r.co2, UNIT);
        Popup_RTC_init_dialog();
        EXPECT_EQ(Db_getval(rtc_init_damp_cntl_mthd, UNIT), r.code) << r.method << "/" << r.econ << "/" << r.co2;
        End_dialog();
    }
}

// The unit's control method chooses the alarm list and the screen that opens: the alarm
// configuration list, a Quenlar unit's own alarm configuration or, for a Carrier unit, the
// HVAC alarm menu; a method past the known ones leaves the list as it was.
TEST_F(ControllerPuts, AlarmClassOfAnHvacUnitByItsControlMethod)
{
    struct row {
        int32_t method, list_class;
        uint16_t link;
    } rows[] = {{0, 11, SCN_04_1100}, {1, 11, SCN_04_1100}, {2, 15, SCN_04_1100}, {3, 11, SCN_04_1100},
                {4, 21, SCN_04_1115}, {5, 21, SCN_04_1115}, {6, 25, SCN_04_1102}, {7, 27, SCN_04_1100}};
    for (const row& r : rows) {
        Set(list_class, 27);
        Set(hvac_cntl_mthd, r.method, UNIT);
        Line(0, 0);
        line.link = 0;
        Set_HVAC_alarm_class();
        EXPECT_EQ(Db_getval(list_class), r.list_class) << r.method;
        EXPECT_EQ(line.link, r.link) << r.method;
    }
}

TEST_F(ControllerPuts, HeatLockoutTakesOnlyAPercentage)
{
    Stored_units();
    const struct {
        float v;
        const char* told;  // a refusal says why; empty: stored
    } rows[] = {{50.0f, ""}, {0.0f, "Invalid: Less than min."}, {100.5f, "Invalid: Greater than max."}, {100.0f, ""}};
    for (const auto& r : rows) {
        const float v = r.v;
        Setf(wkrt_heat_lockout_sp, 10.0f);
        Line(wkrt_heat_lockout_sp, 0);
        Enter_float(v);
        msg_line = {};
        Put_RTC_heat_lockout();
        EXPECT_FLOAT_EQ(Db_getfval(wkrt_heat_lockout_sp), v > 0 && v <= 100 ? v : 10.0f) << v;
        if (r.told[0]) {
            EXPECT_NE(Message().find(r.told), std::string::npos) << v << ": " << Message();
        } else {
            EXPECT_EQ(Message().find("Invalid"), std::string::npos) << v << ": " << Message();
        }
    }
}

// A panel list of 14 nodes, twelve rows a page; a stale node stays behind the count from a
// longer list built before. Each typed name renames the node of its own row only.
// A panel's override line writes the breaker of the line's element: a Powerlink panel (the list
// of panel kind 7) in its panel's overrides, any other in the Cutler panel's; Clear Fan Lockout
// sets the unit's fan status to 2.
TEST_F(ControllerPuts, PanelOverridesByPanelKindAndFanLockoutClear)
{
    cur_dim.index[DIM_LP] = 2;
    cur_dim.index[DIM_CH] = 3;
    const struct {
        int32_t kind;
        bool powerlink;
    } rows[] = {{7, true}, {6, false}, {0, false}};
    for (const auto& r : rows) {
        Set(lite_powerlink_ovr, 0, 2, 5);
        Set(lite_cutler_ovr, 0, 3, 5);
        Set(list_arg2, r.kind, 1);
        At(5);
        Enter(2);
        Set_light_panel_override();
        EXPECT_EQ(Db_getval(lite_powerlink_ovr, 2, 5), r.powerlink ? 2 : 0) << r.kind;
        EXPECT_EQ(Db_getval(lite_cutler_ovr, 3, 5), r.powerlink ? 0 : 2) << r.kind;
    }
    cur_dim.index[DIM_AH] = 2;
    Set(hvac_fan_status, 1, 2);
    Set(hvac_fan_status, 1, 1);
    Clear_fan_lockout();
    EXPECT_EQ(Db_getval(hvac_fan_status, 2), 2);
    EXPECT_EQ(Db_getval(hvac_fan_status, 1), 1) << "the other unit keeps its status";
}

TEST_F(ControllerPuts, PanelNameRenamesTheNodeOfItsRow)
{
    constexpr int COUNT = 14, STALE = 40;
    Set(list_mmi_bp, COUNT, 1);
    for (int k = 1; k <= COUNT; ++k) Set(list_mmi_bp, k + 2, k + 1);  // row k: node k + 2
    Set(list_mmi_bp, STALE, COUNT + 2);
    struct row {
        uint16_t o;
        int32_t page;
        int node;  // 0: no node is renamed
    } rows[] = {
        {1, 1, 3},   // first row of the first page
        {12, 1, 14},
        {2, 2, 16},  // row 14, on the second page
        {3, 2, 0},   // row 15 is past the list: the stale node keeps its name
        {0, 1, 0},
    };
    for (const row& r : rows) {
        for (int n = 1; n <= STALE; ++n) ASSERT_EQ(Db_puts("Old", octl_name, BPINDEX, n), AOK);
        At(r.o, r.page, 12);
        Reset_line_value();
        line_value.kind = LINE_KIND_TEXT;
        std::strcpy(line_value.text, "Panel East");
        Set_light_panel_name();
        for (int n = 1; n <= STALE; ++n) {
            char name[24] = {};
            Db_gets(name, octl_name, BPINDEX, n);
            EXPECT_STREQ(name, n == r.node ? "Panel East" : "Old") << "row " << r.o << " page " << r.page << " node " << n;
        }
    }
}

}  // namespace

}  // namespace puts_controllers_test_file
