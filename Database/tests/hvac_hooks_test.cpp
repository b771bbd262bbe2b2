// The HVAC, room-controller, lighting-panel, energy-meter and demand-limit hooks: the room
// controller's init bit maps and schedule records, the relay slots the stage counts set and
// clear, and a table of every hook's accepted and refused values with the writes it cascades.
#include <cstring>
#include <functional>
#include <string>

#include "Database/board_points.h"
#include "hooks/bp_num_hook.h"
#include "hooks/hvac_hooks.h"
#include "hooks/panel_meter_hooks.h"
#include "hooks/point_ref_hooks.h"
#include "Database/point_tables.h"
#include "Database/tests/engine_fixture.h"
#include "network/link_task.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace hvac_hooks_test_file {

namespace {

// This is both the unit under test and the number of units: Unit stores it as the count and then
// sets the method of unit 3, the last one. Units 1 and 2 exist beside it, and the rows that use
// unit 1 as a contrast need this value to stay above 1.
constexpr int AH = 3;

// Effects of the hooks are read back through the ordinary parameter calls. Has_point reduces a
// point number to present or absent, and Relays joins a run of relay settings into text, so a
// failed comparison prints the whole pattern and not a single relay.
class HvacHooks : public engine_test::Engine {
protected:
    // Besides the call the test framework makes before a test, the table test calls this again
    // before each of its rows. Whatever is added here therefore has to work when repeated without
    // a TearDown in between.
    void SetUp() override
    {
        Engine::SetUp();
        Bdpt_num_hook_reset();
        Db_rebuild_points();
        // The current dimension list outlives a single write, and the sensor input test sets its
        // air handler index. Zeroing it gives each test and each table row the same start.
        cur_dim = {};
    }
    // A rooftop (2), CT (4) or other unit as air handler AH of AH units.
    static void Unit(int method)
    {
        // The count is written before the method because a method written for a unit above the
        // count is accepted but leaves that unit without its points, as a row of the table below
        // shows. A failed ASSERT here leaves this helper only; the calling test goes on.
        ASSERT_EQ(Db_putval(AH, hvac_num_of_ahu), AOK);
        ASSERT_EQ(Db_putval(method, hvac_cntl_mthd, AH), AOK);
    }
    // A point counts as present when its stored number is not zero, so absent and zero are the
    // same here. The result says nothing about which number was assigned.
    static bool Has_point(uint16_t pnum, int i1 = 0, int i2 = 0)
    {
        // The number of indexes passed on comes from the parameter's definition, not from the
        // caller's arguments: surplus arguments are ignored and omitted ones are read as index 0.
        // Parameters of up to two dimensions are covered.
        const int d = pdef[Db_pidx(pnum)].dim_count;
        return (d == 0 ? Db_getval(pnum) : d == 1 ? Db_getval(pnum, i1) : Db_getval(pnum, i1, i2)) != 0;
    }
    // The leftmost character is relay 1. With relays 1, 3 and 4 on, a count of 8 gives "10110000".
    static std::string Relays(uint16_t pnum, int count)
    {
        std::string s;
        // One character per relay is produced by adding the value to '0', which holds for values 0
        // to 9; a larger value would print some other character.
        for (int k = 1; k <= count; ++k) s += char('0' + Db_getval(pnum, AH, k));
        return s;
    }
};

// Sensor input n configured with type t: bit n-1 of the init configuration, the init type, and
// the mode-word bit of the type for a value of 2.
TEST_F(HvacHooks, SensorInputTypesMapToTheirModeWordBits)
{
    // Eleven types are spread over eight inputs, so inputs 1 to 3 are used twice. The bit does not
    // follow from the type number: type 1 has bit 7, type 6 bit 0 and type 10 bit 12, while type 9
    // is the one case here whose bit lies in the second mode word.
    const struct {
        int input, type;
        uint16_t word;
        uint32_t bit;
    } cases[] = {
        {1, 1, rtc_init_mode_params1, 1u << 7},  {2, 2, rtc_init_mode_params1, 1u << 6},
        {3, 3, rtc_init_mode_params1, 1u << 3},  {4, 4, rtc_init_mode_params1, 1u << 4},
        {5, 5, rtc_init_mode_params1, 1u << 5},  {6, 7, rtc_init_mode_params1, 1u << 1},
        {7, 8, rtc_init_mode_params1, 1u << 2},  {8, 9, rtc_init_mode_params2, 1u << 10},
        {1, 10, rtc_init_mode_params1, 1u << 12}, {2, 11, rtc_init_mode_params1, 1u << 13},
        {3, 6, rtc_init_mode_params1, 1u},
    };
    // Here the current air handler is made to agree with the index given in the writes below.
    cur_dim.index[DIM_AH] = AH;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "input " << c.input << " type " << c.type);
        // The type parameters of the inputs are numbered consecutively, so input 8 is the first
        // one plus 7. The same step is used for the init types below, and inserting a parameter
        // into either run would break this addressing.
        ASSERT_EQ(Db_putval(c.type, uint16_t(rtc_si1_type_cfg + c.input - 1), AH), AOK);
        // The init type is checked before the input itself is configured: writing the type alone
        // is enough to copy it. This also shows that a reused input takes its new type after the
        // earlier case set its init type to 0.
        EXPECT_EQ(Db_getval(uint16_t(rtc_init_si1_type_cfg + c.input - 1), AH), c.type);
        // Value 2 sets two bits in different places: one chosen by the type in the mode word, and
        // one chosen by the input number in the init configuration. For input 3 with type 3 these
        // are 1 << 3 and 1 << 2.
        ASSERT_EQ(Db_putval(2, rtc_si_config, AH, c.input), AOK);
        EXPECT_EQ(uint32_t(Db_getval(c.word, AH)) & c.bit, c.bit);
        EXPECT_EQ(uint32_t(Db_getval(rtc_init_si_config, AH)) & (1u << (c.input - 1)), 1u << (c.input - 1));
        // Going from 2 to 1 takes the type's bit out of the mode word again, so that bit depends
        // on the value as well as on the type.
        ASSERT_EQ(Db_putval(1, rtc_si_config, AH, c.input), AOK);
        EXPECT_EQ(uint32_t(Db_getval(c.word, AH)) & c.bit, 0u);
        // Value 0 drops the input from the init configuration and sets its init type to 0. It also
        // leaves the input cleared for a later case that uses it with another type.
        ASSERT_EQ(Db_putval(0, rtc_si_config, AH, c.input), AOK);
        EXPECT_EQ(uint32_t(Db_getval(rtc_init_si_config, AH)) & (1u << (c.input - 1)), 0u);
        EXPECT_EQ(Db_getval(uint16_t(rtc_init_si1_type_cfg + c.input - 1), AH), 0);
    }
}

TEST_F(HvacHooks, OnOffInputsSetTheirInitValuesAndModeMasks)
{
    // Inputs 1 and 2 have one init value each, while inputs 3 and 4 have two, chosen by the type
    // setting: 3 or 4, and 5 or 6. Value 2 adds a mask bit and value 1 does not. The last row
    // shows that value 0 gives init value 0 even with type setting 1. The type setting is not
    // written for inputs 1 and 2.
    const struct {
        int input, type_setting, value;
        uint16_t init;
        int init_value;
        uint32_t mask;
    } cases[] = {
        {1, 0, 2, rtc_init_oi_1_config, 1, 256},  {2, 0, 1, rtc_init_oi_2_config, 2, 0},
        {3, 0, 2, rtc_init_oi_3_config, 3, 1024}, {3, 1, 2, rtc_init_oi_3_config, 4, 1024},
        {4, 0, 1, rtc_init_oi_4_config, 5, 0},    {4, 1, 2, rtc_init_oi_4_config, 6, 2048},
        {4, 1, 0, rtc_init_oi_4_config, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "input " << c.input << " value " << c.value);
        // All inputs go back to 0 first and the mode word is zeroed after them, so nothing those
        // writes do to the word remains. The mask check below compares the whole word and would
        // otherwise see bits of an earlier row.
        Db_putval(0, rtc_oi_config, AH, ALL);
        Db_putval(0, rtc_init_mode_params1, AH);
        // The type setting is stored while the input is still 0, so the configuration write that
        // follows is the step that derives the init value from it.
        if (c.input == 3) Db_putval(c.type_setting, rtc_oi_3_type_config, AH);
        if (c.input == 4) Db_putval(c.type_setting, rtc_oi_4_type_config, AH);
        ASSERT_EQ(Db_putval(c.value, rtc_oi_config, AH, c.input), AOK);
        EXPECT_EQ(Db_getval(c.init, AH), c.init_value);
        EXPECT_EQ(uint32_t(Db_getval(rtc_init_mode_params1, AH)), c.mask);
    }
    // The type setting of input 4 re-derives the init value while the input is configured.
    Db_putval(1, rtc_oi_config, AH, 4);
    // The last row left type setting 1 in place, so configuring the input with value 1 gives init
    // value 6. Writing type setting 0 now has to turn that into 5 without another write to the
    // input.
    Db_putval(0, rtc_oi_4_type_config, AH);
    EXPECT_EQ(Db_getval(rtc_init_oi_4_config, AH), 5);
}

TEST_F(HvacHooks, ValueTypesSetOneBitPerPoint)
{
    // For the relay outputs type 14 sets bit n-1 for point n: point 3 gives 0x04 and point 8 gives
    // 0x80, together 0x84.
    Db_putval(14, rtc_ro_value_type, AH, 3);
    Db_putval(14, rtc_ro_value_type, AH, 8);
    EXPECT_EQ(Db_getval(rtc_init_ro_value_type, AH), 0x84);
    // Type 11 clears the bit of point 8 and must leave that of point 3, so 0x84 becomes 0x04.
    Db_putval(11, rtc_ro_value_type, AH, 8);
    EXPECT_EQ(Db_getval(rtc_init_ro_value_type, AH), 0x04);
    // The inputs have a map of their own, and there it is type 12 that sets the bit: input 2 gives
    // 1 << 1, which is 0x02.
    Db_putval(12, rtc_oi_value_type, AH, 2);
    EXPECT_EQ(Db_getval(rtc_init_oi_value_type, AH), 0x02);
}

TEST_F(HvacHooks, SchedulesPackIntoTheirInitRecords)
{
    // A record is six bytes: two 16-bit words for the times, then the days and the holidays.
    // Copying the words out avoids reading them through a misaligned pointer, and the text form
    // shows all four fields in one failure message.
    auto record = [](uint16_t init, int s) {
        uint8_t r[6] = {};
        Db_geta(r, init, AH, s);
        uint16_t a, b;
        std::memcpy(&a, r, 2);
        std::memcpy(&b, r + 2, 2);
        return std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(r[4]) + " " + std::to_string(r[5]);
    };
    // The record is already filled by writes to the single fields; this test has not written a
    // schedule count yet. For type 10 the first word is the start in minutes, 6 * 60 + 30 = 390,
    // and the second is the length, 1320 - 390 = 930.
    Db_putval(10, rtc_sched_type, AH, 1);
    Db_putval(630, rtc_sched_ontime, AH, 1);
    Db_putval(2200, rtc_sched_offtime, AH, 1);
    EXPECT_EQ(record(rtc_init_sched, 1), "390 930 0 0");
    // An off time of 0 means midnight at the end of the day: the length becomes 1440 - 390 = 1050,
    // not a negative number.
    Db_putval(0, rtc_sched_offtime, AH, 1);
    EXPECT_EQ(record(rtc_init_sched, 1), "390 1050 0 0");
    // The days byte is taken as written, 0x3E printing as 62, and the two time words stay as they
    // were.
    Db_putval(0x3E, rtc_sched_days, AH, 1);
    EXPECT_EQ(record(rtc_init_sched, 1), "390 1050 62 0");
    // Type 11 is packed differently. The start is 60 + 1440 = 1500 with the top bit set, 32768 +
    // 1500 = 34268. The second word is not a length but the off time with the same 1440 added, 120
    // + 1440 = 1560.
    Db_putval(11, rtc_sched_type, AH, 2);
    Db_putval(100, rtc_sched_ontime, AH, 2);
    Db_putval(200, rtc_sched_offtime, AH, 2);
    EXPECT_EQ(record(rtc_init_sched, 2), "34268 1560 0 0");
    // The count packs the schedules it adds and clears those it drops.
    Db_putval(2, rtc_num_of_scheds, AH);
    // The count had to be raised first, so that this write is a real drop and takes schedule 1
    // with it.
    Db_putval(0, rtc_num_of_scheds, AH);
    EXPECT_EQ(record(rtc_init_sched, 1), "0 0 0 0");
    // The damper schedules use their own record.
    Db_putval(10, hvdm_sched_type, AH, 1);
    // The packing is the same as for type 10 above: 7:00 is 420 and 19:00 is 1140, which leaves a
    // length of 720. The holidays value 5 goes into the last byte.
    Db_putval(700, hvdm_sched_on_time, AH, 1);
    Db_putval(1900, hvdm_sched_off_time, AH, 1);
    Db_putval(5, hvdm_sched_hdays, AH, 1);
    EXPECT_EQ(record(rtc_init_damp_sched, 1), "420 720 0 5");
}

// Stage counts set and clear the relay slots of the rooftop and CT controllers.
TEST_F(HvacHooks, StageCountsMapToRelaySlots)
{
    // The rooftop method itself turns on relay 1, which is why the patterns below start with 1
    // before any stage is set.
    Unit(2);
    // Cooling stages take relays from 3 upwards, so three stages turn on 3, 4 and 5.
    Db_putval(3, hvcl_num_of_cool_stages, AH);
    EXPECT_EQ(Relays(rtc_ro_config, 8), "10111000");
    // Lowering the count to 1 turns off relays 4 and 5 and keeps 3.
    Db_putval(1, hvcl_num_of_cool_stages, AH);
    EXPECT_EQ(Relays(rtc_ro_config, 8), "10100000");
    // Auxiliary stages start at relay 6, so two of them turn on 6 and 7. Cooling relay 3 is not
    // touched.
    Db_putval(2, hvht_num_of_aux_heat_stages, AH);
    EXPECT_EQ(Relays(rtc_ro_config, 8), "10100110");
    // Together these three settings add relays 2, 5 and 8. Relay 5 is free to be taken because
    // cooling is down to one stage; relay 4 stays off.
    Db_putval(1, hvdm_damper_enabled, AH);
    Db_putval(1, rtc_dmpr_use_night_mode, AH);
    Db_putval(1, rtc_dmpr_cool3_is_co2_out, AH);
    EXPECT_EQ(Relays(rtc_ro_config, 8), "11101111");

    Unit(4);
    // All relays are turned on by hand, so that the zeros in the final pattern come from the
    // writes below and not from relays that were never on.
    Db_putval(1, hvac_ct_stage_rly, AH, ALL);
    // Each count is raised and then lowered because the drop is what clears relays. Six cooling
    // stages occupy relays 2 to 7; going back to two keeps 2 and 3.
    Db_putval(6, hvcl_num_of_cool_stages, AH);
    Db_putval(2, hvcl_num_of_cool_stages, AH);
    // Dehumidification occupies relays 8 to 13 in the same way, and three stages keep 8 to 10.
    Db_putval(6, hvdh_num_stages, AH);
    Db_putval(3, hvdh_num_stages, AH);
    // The four heating relays are 14 to 17, of which one stage keeps 14.
    Db_putval(4, hvht_num_of_htrm_stages, AH);
    Db_putval(1, hvht_num_of_htrm_stages, AH);
    // A drop to 0 leaves no auxiliary relay on, unlike the three groups above, which keep their
    // first relays.
    Db_putval(4, hvht_num_of_aux_heat_stages, AH);
    Db_putval(0, hvht_num_of_aux_heat_stages, AH);
    // The damper is enabled first so that turning it off is a change; this clears relay 1. Relay
    // 22 belongs to none of the groups written here and stays on.
    Db_putval(1, hvdm_damper_enabled, AH);
    Db_putval(0, hvdm_damper_enabled, AH);
    Db_putval(1, hvac_ct_air_flow_control, AH);
    // Damper 1, cooling 4-7, dehumidification 11-13, heating 15-17, auxiliary 18-21 and the
    // air-flow relay 23 cleared.
    EXPECT_EQ(Relays(hvac_ct_stage_rly, 23), "0110000" "111000" "1000" "0000" "10");
}

// One row per hook: the setup, the write and its status, and what the write leaves.
TEST_F(HvacHooks, EveryHookAcceptsRefusesAndCascades)
{
    // The functions delay the work: building the table touches no parameter, and the loop at the
    // end runs setup, write and after in that order for one row at a time.
    struct row {
        const char* what;
        std::function<void()> setup;
        std::function<int()> write;
        int status;
        std::function<bool()> after;
    };
    // This returns a write to be made later and does not make it. The value, parameter and indexes
    // are captured by copy, since they have to outlive the call that builds the row.
    auto put = [](int v, uint16_t p, auto... i) { return [=] { return Db_putval(v, p, i...); }; };
    // In contrast to put, this reads at once, so it belongs inside an after function, where the
    // write has already been made.
    auto get = [](uint16_t p, auto... i) { return Db_getval(p, i...); };
    const row rows[] = {
        {"energy meter pulse input", [] {}, put(2, emon_is_an_emon, 4), AOK,
         [] { return Has_point(emon_pulse_input, 4) && !Has_point(emon_uwj_kw_input, 4); }},
        {"energy meter kW input", [] { Db_putval(2, emon_is_an_emon, 4); }, put(4, emon_is_an_emon, 4), AOK,
         [] { return !Has_point(emon_pulse_input, 4) && Has_point(emon_uwj_kw_input, 4); }},
        {"energy meters 3 to 1", [] { Db_putval(3, emon_num_of_meters); }, put(1, emon_num_of_meters), AOK,
         [=] { return Has_point(emon_addr, 1) && !Has_point(emon_addr, 2) && !Has_point(emon_addr, 3) &&
                      get(emon_is_an_emon, 3) == 1; }},
        {"demand limit by meter", [] {}, put(1, dlim_use_emon), AOK, [] { return Has_point(dlim_emergency_switch); }},
        {"demand limit off", [] { Db_putval(1, dlim_use_emon); Db_putval(1, dlim_coupling_switch_enable); },
         put(0, dlim_use_emon), AOK,
         [=] { return get(dlim_coupling_switch_enable) == 0 && !Has_point(dlim_emergency_switch) && !Has_point(dlim_coupling_switch); }},
        {"soft start above normal steps", [] { Db_putval(3, dlim_normal_num_of_steps); }, put(4, dlim_soft_start_step, 1), VAL, [] { return true; }},
        {"soft start at the normal steps", [] { Db_putval(3, dlim_normal_num_of_steps); }, put(3, dlim_soft_start_step, 1), AOK, [] { return true; }},
        {"soft start within emergency steps", [] { Db_putval(3, dlim_normal_num_of_steps); Db_putval(5, dlim_emergency_num_of_steps); },
         put(5, dlim_soft_start_step, 2), AOK, [] { return true; }},
        {"soft start above emergency steps", [] { Db_putval(5, dlim_emergency_num_of_steps); }, put(6, dlim_soft_start_step, 3), VAL, [] { return true; }},
        {"target adjust by sensor input 5", [] { Db_putval(11, rtc_si2_type_cfg, AH); }, put(1, rtc_target_adjust_input, AH), AOK,
         [=] { return get(rtc_si5_type_cfg, AH) == 11 && get(rtc_si2_type_cfg, AH) == 0; }},
        {"target adjust disabled", [] { Db_putval(1, rtc_target_adjust_enable, AH); Db_putval(2, rtc_target_adjust_input, AH); },
         put(0, rtc_target_adjust_enable, AH), AOK, [=] { return get(rtc_target_adjust_input, AH) == 0; }},
        // the node learns which air handler it serves
        {"room controller address", [] { Unit(2); }, [] { return Db_putval(7, 0, rtc_addr, AH); }, AOK,
         [=] { return get(0, rtc_addr, AH) == 7 && Db_getval(octl_rtc_ah_num, rtc_addr, AH) == AH; }},
        {"ct schedules beyond the count", [] { Unit(4); Db_putval(1, hvac_ct_holiday_enable, AH, ALL); },
         put(3, rtc_num_of_scheds, AH), AOK,
         [=] { return get(hvac_ct_holiday_enable, AH, 4) == 1 && get(hvac_ct_holiday_enable, AH, 5) == 0 && get(hvac_ct_holiday_enable, AH, 9) == 0; }},
        {"zone sensors", [] {}, put(3, hvac_num_zone_sensors, AH), AOK,
         [] { return Has_point(hvac_zone_temp, AH, 2) && Has_point(hvac_zone_temp, AH, 3) && !Has_point(hvac_zone_temp, AH, 4); }},
        {"humidity sensors", [] {}, put(2, hvac_num_humi_sensors), AOK,
         [] { return Has_point(glob_inside_humidity, 2) && !Has_point(glob_inside_humidity, 3); }},
        {"lighting panels", [] { Db_putval(1, lite_powerlink_type); }, put(2, lite_num_of_panels), AOK,
         [=] { return Has_point(lite_panel_addr, 2) && get(0, lite_panel_addr, 2) == 2; }},
        {"relays kept on above the zone's relays", [] { Db_putval(4, lite_num_of_relays, 2); }, put(5, lite_keep_on_num, 2), VAL,
         [=] { return get(lite_keep_on_num, 2) == 1; }},
        {"the zone's last relay kept on", [] { Db_putval(4, lite_num_of_relays, 2); }, put(4, lite_keep_on_num, 2), AOK,
         [=] { return get(lite_keep_on_num, 2) == 4; }},
        // Temperature control by the rooftop controllers: a rooftop unit gives up its cooling and
        // auxiliary stages with their relays 3 to 8, its lockouts, damper and dehumidification;
        // a unit of another method keeps all of it.
        {"rooftop temperature control",
         [] {
             // This gives the rooftop method to unit 3 only. Unit 1 keeps another method and
             // serves as the contrast.
             Unit(2);
             Db_putval(1, hvcl_num_of_cool_stages, 1);
             // Both units get the same settings, so a difference found afterwards comes from the
             // method alone.
             for (int ah : {1, AH}) {
                 Db_putval(1, hvdh_type, ah);
                 Db_putval(1, hvcl_amb_lockout_enable, ah);
                 Db_putval(1, hvht_aux_amb_lockout, ah);
                 Db_putval(1, rtc_damper_ctrl_by, ah);
             }
             Db_putval(2, hvcl_num_of_cool_stages, AH);
             Db_putval(2, hvht_num_of_aux_heat_stages, AH);
             // The relays are turned on after the stage counts, because writing a count changes
             // relays itself. With all eight on, the pattern can show that 1 and 2 survive while 3
             // to 8 are cleared.
             for (int k = 1; k <= 8; ++k) Db_putval(1, rtc_ro_config, AH, k);
         },
         put(1, rtc_temp_cntl), AOK,
         [=] {
             // The first half checks that unit 3 has lost its settings, the second that unit 1
             // still has the same ones. Without the second half a hook that cleared all units
             // would pass.
             return get(hvcl_num_of_cool_stages, AH) == 0 && get(hvht_num_of_aux_heat_stages, AH) == 0 &&
                    Relays(rtc_ro_config, 8) == "11000000" && get(hvcl_amb_lockout_enable, AH) == 0 &&
                    get(hvht_aux_amb_lockout, AH) == 0 && get(rtc_damper_ctrl_by, AH) == 0 && get(hvdh_type, AH) == 0 &&
                    get(hvcl_num_of_cool_stages, 1) == 1 && get(hvdh_type, 1) == 1 && get(hvcl_amb_lockout_enable, 1) == 1 &&
                    get(hvht_aux_amb_lockout, 1) == 1 && get(rtc_damper_ctrl_by, 1) == 1;
         }},
        {"rooftop temperature control off",
         [] {
             Unit(2);
             // Control is turned on before the settings are made, since turning it on would clear
             // them. The later write of 0 then finds all three in place and may remove the
             // dehumidification type alone.
             Db_putval(1, rtc_temp_cntl);
             Db_putval(2, hvcl_num_of_cool_stages, AH);
             Db_putval(1, hvdh_type, AH);
             Db_putval(1, hvcl_amb_lockout_enable, AH);
         },
         put(0, rtc_temp_cntl), AOK,
         [=] { return get(hvdh_type, AH) == 0 && get(hvcl_num_of_cool_stages, AH) == 2 && get(hvcl_amb_lockout_enable, AH) == 1; }},
        {"humidity adjustment off clears its offset",
         [] {
             Unit(2);
             // The adjustment is switched on first so that the write of 0 is a change from 1.
             Db_putval(1, rtc_adjust_on_humidity, AH);
             Db_putfval(2.5f, rtc_dyn_setpoint_offset, AH);
             // Unit 1 gets an offset of its own to show that the clearing stays with the unit
             // written: 2.5 becomes 0 while 1.5 remains.
             Db_putfval(1.5f, rtc_dyn_setpoint_offset, 1);
         },
         put(0, rtc_adjust_on_humidity, AH), AOK,
         [] { return Db_getfval(rtc_dyn_setpoint_offset, AH) == 0.0f && Db_getfval(rtc_dyn_setpoint_offset, 1) == 1.5f; }},
        {"humidity adjustment on keeps its offset", [] { Unit(2); Db_putfval(2.5f, rtc_dyn_setpoint_offset, AH); },
         put(1, rtc_adjust_on_humidity, AH), AOK, [] { return Db_getfval(rtc_dyn_setpoint_offset, AH) == 2.5f; }},
        {"password entry wrong", [] { int32_t pw = 4321; Db_puti(&pw, hvac_h6_auth, 2); }, put(1234, hvac_h6_auth, 1), VAL,
         [=] { return get(hvac_h6_auth_ok, this_uconn) == 0; }},
        {"password entry right", [] { int32_t pw = 4321; Db_puti(&pw, hvac_h6_auth, 2); }, put(4321, hvac_h6_auth, 1), AOK,
         [=] { return get(hvac_h6_auth_ok, this_uconn) == 1; }},
        {"two air handlers", [] {}, put(2, hvac_num_of_ahu), AOK,
         [=] { return get(hvac_ahu_exists, 1) == 1 && get(hvac_ahu_exists, 2) == 1 && get(hvac_cntl_mthd, 2) == 1 &&
                      Has_point(glob_outside_air_temp) && get(hvac_num_humi_sensors) == 1 && Has_point(hvac_mntr_fire); }},
        {"no air handlers while racks run", [] { Db_putval(2, hvac_num_of_ahu); Db_putval(1, refr_num_of_racks); },
         put(0, hvac_num_of_ahu), AOK, [=] { return Has_point(glob_outside_air_temp) && get(hvac_ahu_exists, 1) == 0; }},
        {"method beyond the units only undoes", [] { Db_putval(1, hvac_num_of_ahu); }, put(2, hvac_cntl_mthd, AH), AOK,
         [] { return !Has_point(rtc_addr, AH); }},
        {"rooftop method", [] { Db_putval(AH, hvac_num_of_ahu); }, put(2, hvac_cntl_mthd, AH), AOK,
         [=] { return Has_point(rtc_addr, AH) && get(rtc_ro_config, AH, 1) == 1 && get(rtc_num_of_scheds, AH) == 1; }},
        {"inverter fan on method 1", [] { Unit(1); }, put(2, hvfn_fan_type, AH), VAL, [=] { return get(hvfn_fan_type, AH) == 0; }},
        {"drive fan on method 1", [] { Unit(1); }, put(3, hvfn_fan_type, AH), VAL,
         [=] { return get(hvfn_fan_type, AH) == 0 && !Has_point(hvfn_inv_vfx, AH); }},
        {"drive fan on method 0", [] { Unit(0); }, put(3, hvfn_fan_type, AH), AOK,
         [] { return Has_point(hvfn_inv_vfx, AH) && Has_point(hvfn_inv_bypass, AH) && Has_point(hvfn_outp, AH) && !Has_point(hvfn_inv_run, AH); }},
        {"two-speed fan", [] { Unit(0); }, put(1, hvfn_fan_type, AH), AOK,
         [] { return Has_point(hvfn_lo_speed, AH) && Has_point(hvfn_hi_speed_inp, AH) && !Has_point(hvfn_outp, AH); }},
        {"rooftop delay above 15", [] { Unit(2); }, put(16, hvcl_predelay_interval, AH, 1), VAL, [] { return true; }},
        {"other delay above 15", [] { Unit(1); }, put(16, hvht_postdelay_interval, AH, 1), AOK, [] { return true; }},
        {"precooling coils above stages", [] { Unit(1); Db_putval(2, hvcl_num_of_cool_stages, AH); },
         put(3, hvcl_num_precond_coils, AH), VAL, [] { return true; }},
        {"cooling stages with proofs", [] { Unit(1); Db_putval(1, hvac_use_cool_proofs, AH); }, put(2, hvcl_num_of_cool_stages, AH), AOK,
         [] { return Has_point(hvcl_cool_stages_outp, AH, 2) && Has_point(hvcl_cool_stages_inp, AH, 2) && !Has_point(hvcl_cool_stages_outp, AH, 3); }},
        {"five aux stages on a packaged unit", [] { Unit(3); }, put(5, hvht_num_of_aux_heat_stages, AH), VAL, [] { return true; }},
        {"five aux stages on methods 4 and 5 keep the count", [] { Unit(4); Db_putval(2, hvht_num_of_aux_heat_stages, AH); },
         put(5, hvht_num_of_aux_heat_stages, AH), VAL, [=] { return get(hvht_num_of_aux_heat_stages, AH) == 2; }},
        {"five aux stages on method 5", [] { Unit(5); }, put(5, hvht_num_of_aux_heat_stages, AH), VAL,
         [=] { return get(hvht_num_of_aux_heat_stages, AH) == 0; }},
        {"five aux stages on method 1", [] { Unit(1); }, put(5, hvht_num_of_aux_heat_stages, AH), AOK,
         [] { return Has_point(hvht_aux_heat_stages, AH, 5); }},
        {"aux type 3 spaces the targets", [] { Unit(1); Db_putval(3, hvht_aux_type, AH); Db_putfval(70.0f, hvht_aux_target, AH, 1); },
         put(3, hvht_num_of_aux_heat_stages, AH), AOK,
         [] { return Db_getfval(hvht_aux_target, AH, 3) == 66.0f && Db_getfval(hvht_aux_target, AH, 5) == 62.0f; }},
        {"aux type 2 with no stages", [] { Unit(1); Db_putval(2, hvht_num_of_aux_heat_stages, AH); }, put(2, hvht_aux_type, AH), AOK,
         [=] { return get(hvht_num_of_aux_heat_stages, AH) == 0 && Has_point(hvht_gas_valve, AH); }},
        {"aux type 1 needs a stage", [] { Unit(1); }, put(1, hvht_aux_type, AH), AOK,
         [=] { return get(hvht_num_of_aux_heat_stages, AH) == 1 && !Has_point(hvht_gas_valve, AH); }},
        {"heating target at cooling target is stored", [] { Unit(1); Db_putval(1, hvcl_num_of_cool_stages, AH); Db_putval(1, hvht_num_of_htrm_stages, AH); },
         [] { return Db_putfval(74.0f, hvht_target, AH, 1); }, AOK, [] { return Db_getfval(hvht_target, AH, 1) == 74.0f; }},
        {"carrier setpoint off", [] { Unit(6); Db_putval(1, hvcr_setpoint_enable, AH); }, put(0, hvcr_setpoint_enable, AH), AOK,
         [] { return Db_getfval(hvcr_nvisetpoint, AH) > 3276.6f; }},
        {"setback enabled", [] { Db_putfval(4.5f, hvcl_nsetbk_offset, AH); }, put(1, hvcl_nsetbk_enable, AH), AOK,
         [=] { return get(hvcl_nsetbk_num_of_scheds, AH) == 1 && Db_getfval(rtc_init_cool_nsetbk_offset, AH) == 4.5f; }},
        {"dehumidification method 3", [] { Unit(1); }, put(3, hvdh_cntl_mthd, AH), AOK,
         [=] { return get(hvdh_mntr_outside_humidity, AH) == 1 && get(hvac_humi_cntl_method, AH) == 3 && Has_point(hvdh_outside_humidity); }},
        {"rooftop dehumidification type", [] { Unit(2); Db_putval(2, hvdh_sensor_use, AH); }, put(1, hvdh_cntl_mthd, AH), AOK,
         [=] { return get(rtc_init_dehum_ctrl_type, AH) == 6; }},
        {"dehumidification stages raise cooling", [] { Unit(1); }, put(3, hvdh_num_stages, AH), AOK,
         [=] { return get(hvcl_num_of_cool_stages, AH) == 3; }},
        {"damper on CO2 claims input 2", [] { Unit(2); }, put(3, hvdm_cntl_mthd, AH), AOK,
         [=] { return get(rtc_si2_type_cfg, AH) == 9 && get(rtc_init_si2_type_cfg, AH) == 9; }},
        {"CO2 override off releases input 2",
         [] { Unit(2); Db_putval(1, hvdm_co2_override, AH); Db_putval(8 | 1, hvdm_amb_lockout_enable, AH); },
         put(0, hvdm_co2_override, AH), AOK,
         [=] { return get(rtc_si2_type_cfg, AH) == 0 && get(hvdm_amb_lockout_enable, AH) == 1; }},
        {"condenser fans", [] { Unit(3); }, put(2, hvac_num_cond_fans, AH), AOK,
         [] { return Has_point(hvac_cond_out, AH, 8) && Has_point(hvcl_liq_temp, AH, 4) && !Has_point(hvcl_liq_temp, AH, 5); }},
        {"economiser deadband", [] {}, [] { return Db_putfval(2.5f, hvdm_econ_hum_deadband, AH); }, AOK,
         [] { return Db_getfval(rtc_init_econ_deadband, AH) == 2.5f; }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Rows must not depend on each other: many of them change the unit count, the methods or
        // points that a later row assumes to be at their starting values.
        SetUp();
        r.setup();
        // A wrong status does not end the loop, so the effects are still checked and the remaining
        // rows still run.
        EXPECT_EQ(r.write(), r.status);
        // The effects are checked after refused writes too, where several rows prove that the old
        // value was kept. Rows whose function just returns true test the status alone.
        EXPECT_TRUE(r.after());
    }
}

}  // namespace

}  // namespace hvac_hooks_test_file
