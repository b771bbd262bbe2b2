// The change hooks of circuits, case controllers and condensers, one table of cases: a plant of
// rack 1 with suction group 1 (three own circuits of one case each) is configured through
// ordinary writes, then one write is made and its status and the writes it cascades are checked.
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "hooks/hook_support.h"
#include "Database/board_points.h"
#include "hooks/bp_num_hook.h"
#include "hooks/case_controller_hooks.h"
#include "hooks/circuit_hooks.h"
#include "hooks/defrost_schedule.h"
#include "Database/point_tables.h"
#include "Database/tests/engine_fixture.h"
#include "Mmi/msg_line.h"
#include "refrigeration/condenser.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace refrigeration_hooks_test_file {

namespace {

// A value that only says "holds a point" (a board-point index above 0).
constexpr int32_t PT = -1000;

// The 1-based indexes of one element, none to three. The case tables below are constants
// (no vector is built at start and their code compiles in a fraction of the time).
struct indexes {
    // Number of entries of at in use. Write and Read pick the call by it, so it must match the
    // number of index arguments the parameter takes: 0 for a plain value such as rfsc_num_of_subc,
    // 3 for a case element such as rfct_case_temp.
    int count = 0;
    // Room for three indexes, the most the tables need. The constructor does not check the limit
    // itself. In the constexpr tables a fourth index is a compile error, because a write past the
    // array cannot be evaluated as a constant; a cell built at run time gets no such check.
    int at[3] = {};
    // Not explicit, so that a table can write an index list in plain braces. Since this
    // constructor exists there is no default constructor, and empty braces also come here with an
    // empty list: {} gives count 0, which stands for a parameter without indexes.
    constexpr indexes(std::initializer_list<int> list)
    {
        // Fills from the front in the order written, so {1, 4, 2} ends as at[0] = 1, at[1] = 4,
        // at[2] = 2 and count = 3.
        for (int i : list) at[count++] = i;
    }
    size_t size() const { return size_t(count); }
    // The position k counts from 0 while the value returned is a 1-based index of the store. There
    // is no range check: a k between size() and 2 gives the zero fill, and the callers here stay
    // below size().
    int operator[](size_t k) const { return at[k]; }
};

// One element write or expectation: parameter, 1-based indexes, value.
struct cell {
    // The parameter number has 16 bits; it is also what a failing row prints to tell which of its
    // cells went wrong.
    uint16_t pnum;
    indexes idx;
    // In a setup or write cell this is the value stored. In an expectation it is the value the
    // element must hold, or PT when a point index above 0 is enough. PT has that meaning only in
    // the check in Run; Write would pass it on as the number -1000.
    int32_t value;
};

// Makes one ordinary write through the engine, so the change hooks and their cascades run, and
// returns its status unchanged. Whether that status is right is left to the caller: Run demands
// AOK from setup cells and the row's own status from the tested write.
int Write(const cell& c)
{
    const auto& i = c.idx;
    // The number of index arguments of a call is fixed when it is compiled, so each count needs a
    // call of its own. Three indexes are the default branch, which also gives the function a
    // return on every path.
    switch (i.size()) {
    case 0: return Db_putval(c.value, c.pnum);
    case 1: return Db_putval(c.value, c.pnum, i[0]);
    case 2: return Db_putval(c.value, c.pnum, i[0], i[1]);
    default: return Db_putval(c.value, c.pnum, i[0], i[1], i[2]);
    }
}

// Reads the element a cell names and ignores the cell's value, so the same cell can first be
// written and then read back. The status of the read is not returned: a failed read gives the
// parameter's default, so a mistyped index in a table may look like a real 0. Check the indexes
// when an expectation of 0 passes unexpectedly.
int32_t Read(const cell& c)
{
    const auto& i = c.idx;
    switch (i.size()) {
    case 0: return Db_getval(c.pnum);
    case 1: return Db_getval(c.pnum, i[0]);
    case 2: return Db_getval(c.pnum, i[0], i[1]);
    default: return Db_getval(c.pnum, i[0], i[1], i[2]);
    }
}

// One row of a case table, used from top to bottom by Run: the setup writes, the write under test
// with its status, then the reads. The two lists only refer to their elements and do not hold
// them. That works for the namespace-scope tables, whose elements live as long as the program; a
// copy kept from a temporary row would refer to elements that are gone.
struct hook_case {
    // Printed with each failure of the row through SCOPED_TRACE. The rows of a table share one
    // test, so this text is what tells them apart in the output.
    const char* what;
    // Writes that bring the plant into the state the row starts from, made in this order. The
    // order matters because they cascade as well: a later cell may rely on a setting that an
    // earlier one allows, or undo one that an earlier one made.
    std::initializer_list<cell> setup;
    // The one write under test. It comes after the setup, so a value the setup gave to the same
    // element is the old value the hook sees.
    cell write;
    // The status the tested write must return: AOK, or VAL where the hook refuses the value.
    int status;
    // Read after the tested write whatever its status was. A refused row can therefore show both
    // that the element kept its old value and what the hook had already changed elsewhere before
    // it refused.
    std::initializer_list<cell> expect;
};

// Fixture of the tests below. SetUp builds the small plant and Run plays one table row on it.
// Tests that go through several rows call SetUp again for each, so it has to rebuild the whole
// starting state and must not count on being called once per test.
class Refrigeration_hooks : public engine_test::Engine {
protected:
    // Everything a row may take for granted is made here: rack 1, suction group 1 and circuits 1
    // to 3 in it. Tables therefore address circuits as {1, 1} to {1, 3}, with the group first, and
    // a row that needs a fourth circuit has to make it.
    void SetUp() override
    {
        Engine::SetUp();
        // The point bookkeeping is brought back to its start before the first configuration write,
        // because the writes below allocate points of their own. Points handed out in an earlier
        // row must not influence which ones this row gets.
        Bdpt_num_hook_reset();
        Db_rebuild_points();
        // Rack 1 with one suction group (the group count creates the rack, its group takes the
        // first group slot), three circuits.
        ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 1), AOK);
        // The tables use 1 as the group index throughout. This checks that the rack's first group
        // really took slot 1; with another slot the rows would address a group that is not part of
        // the rack.
        ASSERT_EQ(Db_getval(refr_sctn_grp_index, 1, 1), 1);
        // Three circuits leave neighbours for the rows that need them, for example a second
        // circuit that still uses a shared valve or sensor. Their own cascade also gives each
        // circuit its first case sensor and its control relay, which some rows expect to
        // disappear.
        ASSERT_EQ(Db_putval(3, rfct_num_of_circuits, 1), AOK);
    }
    // Plays one row on the plant as SetUp left it and does not restore anything afterwards. The
    // caller has to call SetUp before the next row, or the points and settings of this one would
    // leak into it.
    static void Run(const hook_case& c)
    {
        SCOPED_TRACE(c.what);
        // A setup write that fails ends the row at once: the state the row is about was not
        // reached, so the checks after it would only report misleading differences.
        for (const cell& s : c.setup) ASSERT_EQ(Write(s), AOK) << "setup PNUM " << s.pnum;
        // A wrong status does not stop the row. The expectations are still read, and together they
        // show whether the write was refused too early, too late or had the wrong effect.
        EXPECT_EQ(Write(c.write), c.status);
        for (const cell& e : c.expect) {
            const int32_t got = Read(e);
            // Which point a cascade takes depends on what is already allocated, so a row does not
            // pin its number. With PT any index above 0 passes, while an expected 0 goes to the
            // exact comparison and means that the element holds no point.
            if (e.value == PT) {
                EXPECT_GT(got, 0) << "PNUM " << e.pnum << " should hold a point";
            } else {
                EXPECT_EQ(got, e.value) << "PNUM " << e.pnum;
            }
        }
    }
};

// --- circuits, cases and defrosts --------------------------------------------------------------

constexpr hook_case circuit_cases[] = {
    {"a new circuit is an own circuit with one case sensor and a control relay",
     {},
     {rfct_num_of_circuits, {1}, 4},
     AOK,
     {{rfct_type, {1, 4}, 0}, {rfct_num_of_sensors_per_circ, {1, 4}, 1}, {rfct_case_temp, {1, 4, 1}, PT},
      {rfct_temp_cntl_enabl, {1, 4}, 1}, {rfct_temp_cntl, {1, 4}, PT}, {rfct_defr_term_type, {1, 4}, 3}}},
    {"a removed circuit gives back its points",
     {},
     {rfct_num_of_circuits, {1}, 2},
     AOK,
     {{rfct_num_of_sensors_per_circ, {1, 3}, 0}, {rfct_case_temp, {1, 3, 1}, 0}, {rfct_temp_cntl, {1, 3}, 0},
      {rfct_case_temp, {1, 2, 1}, PT}}},
    {"skipping switched off clears the skip override",
     {{rfct_defr_skip_enable, {1, 1}, 1}, {rfct_defr_skip_override, {1, 1}, 1}},
     {rfct_defr_skip_enable, {1, 1}, 0},
     AOK,
     {{rfct_defr_skip_override, {1, 1}, 0}}},
    {"a generated circuit relay stays without temperature control",
     {{rfct_temp_cntl_enabl, {1, 1}, 0}},
     {rfct_generate_circuit_relay, {1, 1}, 1},
     AOK,
     {{rfct_temp_cntl, {1, 1}, PT}}},
    {"without it and without temperature control the relay goes",
     {{rfct_temp_cntl_enabl, {1, 1}, 0}, {rfct_generate_circuit_relay, {1, 1}, 1}},
     {rfct_generate_circuit_relay, {1, 1}, 0},
     AOK,
     {{rfct_temp_cntl, {1, 1}, 0}}},
    {"a subcooled circuit takes the first free subcooler",
     {},
     {rfct_type, {1, 2}, 1},
     AOK,
     {{rfct_subc_index, {1, 2}, 1}, {rfsc_num_of_subc, {}, 1}, {rfsc_subc_nums_used, {1}, 1},
      {rfsc_num_of_valves, {1}, 1}, {rfsc_temp, {1}, PT}, {rfsc_outp, {1, 1}, PT},
      {rfsc_rk_sg_ct, {1, 1}, 1}, {rfsc_rk_sg_ct, {1, 2}, 1}, {rfsc_rk_sg_ct, {1, 3}, 2},
      {rfct_case_temp, {1, 2, 1}, 0}, {rfct_temp_cntl, {1, 2}, 0}}},
    {"a subcooled circuit turned back gives its subcooler back",
     {{rfct_type, {1, 2}, 1}},
     {rfct_type, {1, 2}, 0},
     AOK,
     {{rfct_subc_index, {1, 2}, 0}, {rfsc_num_of_subc, {}, 0}, {rfsc_subc_nums_used, {1}, 0},
      {rfsc_temp, {1}, 0}, {rfsc_outp, {1, 1}, 0}, {rfsc_rk_sg_ct, {1, 3}, 0}, {rfct_case_temp, {1, 2, 1}, PT}}},
    {"a sixth subcooler is refused after the door settings were cleared",
     {{rfsc_num_of_subc, {}, 5}, {rfct_box_door_enable, {1, 3}, 1}, {rfct_monitor_door_position, {1, 3}, 1},
      {rfct_generate_circuit_relay, {1, 3}, 1}},
     {rfct_type, {1, 3}, 1},
     VAL,
     {{rfct_type, {1, 3}, 0}, {rfct_box_door_enable, {1, 3}, 0}, {rfct_monitor_door_position, {1, 3}, 0},
      {rfct_generate_circuit_relay, {1, 3}, 0}, {rfsc_num_of_subc, {}, 5}}},
    {"a case-controller circuit of the first kind gets one controller",
     {},
     {rfct_type, {1, 1}, 2},
     AOK,
     {{rf52_num_of_qrc521s_in_circ, {1, 1}, 1}, {rf52_addr, {1, 1, 1}, PT}, {rfct_case_temp, {1, 1, 1}, 0}}},
    {"a display-case circuit starts from its controller defaults",
     {},
     {rfct_type, {1, 1}, 4},
     AOK,
     {{rfdm_num_of_dm_in_circ, {1, 1}, 1}, {rfdm_addr, {1, 1, 1}, PT}, {rfct_temp_cntl_enabl, {1, 1}, 0},
      {rfct_temp_cntl, {1, 1}, 0}, {rfdm_ref_misc_time, {1, 1, 1}, 5}, {rfdm_ref_misc_time, {1, 1, 2}, 60},
      {rfdm_ref_misc_time, {1, 1, 7}, 0}, {rfdm_ref_misc_time, {1, 1, 8}, 20}, {rfdm_ref_misc_time, {1, 1, 10}, 30},
      {rfdm_ash_tergets, {1, 1, 1}, 40}, {rfdm_ash_tergets, {1, 1, 2}, 30}, {rfdm_ash_duty_cycle, {1, 1, 1}, 30},
      {rfdm_ash_duty_cycle, {1, 1, 6}, 70}}},
    {"the other controller kinds get one node each",
     {{rfct_type, {1, 2}, 5}, {rfct_type, {1, 3}, 6}},
     {rfct_type, {1, 1}, 3},
     AOK,
     {{rfdc_num_of_dc_in_circ, {1, 2}, 1}, {rfdc_addr, {1, 2, 1}, PT}, {rfgn_num_of_gn_in_circ, {1, 3}, 1},
      {rfgn_addr, {1, 3, 1}, PT}, {rf52_defr_cntl, {1, 1}, 1}}},
    {"more cases get their sensors and, where enabled, doors and termination inputs",
     {{rfct_box_door_enable, {1, 1}, 1}, {rfct_defr_term_type, {1, 1}, 0}, {rfct_num_of_sensors_per_circ, {1, 1}, 2},
      {rfct_term_input_each_case, {1, 1}, 1}},
     {rfct_num_of_sensors_per_circ, {1, 1}, 4},
     AOK,
     {{rfct_case_temp, {1, 1, 4}, PT}, {rfct_box_door, {1, 1, 4}, PT}, {rfct_anlg_defr_term, {1, 1, 4}, PT},
      {rfct_case_temp, {1, 1, 5}, 0}}},
    {"fewer cases free theirs; one case ends per-case terminations",
     {{rfct_num_of_sensors_per_circ, {1, 1}, 3}, {rfct_defr_term_type, {1, 1}, 0},
      {rfct_term_input_each_case, {1, 1}, 1}, {rfct_term_output_each_case, {1, 1}, 1}},
     {rfct_num_of_sensors_per_circ, {1, 1}, 1},
     AOK,
     {{rfct_case_temp, {1, 1, 2}, 0}, {rfct_anlg_defr_term, {1, 1, 3}, 0}, {rfct_defr_term, {1, 1, 2}, 0},
      {rfct_term_input_each_case, {1, 1}, 0}, {rfct_term_output_each_case, {1, 1}, 0}, {rfct_case_temp, {1, 1, 1}, PT}}},
    {"a variable output replaces the control relay",
     {},
     {rfct_temp_cntl_enabl, {1, 1}, 2},
     AOK,
     {{rfct_temp_cntl_vo, {1, 1}, PT}, {rfct_temp_cntl, {1, 1}, 0}}},
    {"door positions follow the case count",
     {{rfct_num_of_sensors_per_circ, {1, 1}, 2}},
     {rfct_monitor_door_position, {1, 1}, 1},
     AOK,
     {{rfct_door_position, {1, 1, 1}, PT}, {rfct_door_position, {1, 1, 2}, PT}, {rfct_door_position, {1, 1, 3}, 0}}},
    {"door positions of a circuit without cases: none",
     {{rfct_type, {1, 1}, 3}},
     {rfct_monitor_door_position, {1, 1}, 1},
     AOK,
     {{rfct_door_position, {1, 1, 1}, 0}}},
    {"a hot-gas defrost needs the defrost output and the rack's master valve",
     {{rfct_fan_control_enable, {1, 1}, 1}},
     {rfct_defr_type, {1, 1}, 1},
     AOK,
     {{rfct_defr, {1, 1}, PT}, {rfct_defr_mast_hot_gas_vlv, {1}, PT}, {rfct_fan_cntl, {1, 1}, PT},
      {rfct_defr_num_per_day, {1, 1}, 1}}},
    {"no defrost clears the defrost settings and frees the master valve",
     {{rfcd_enable_hotgas_target, {1}, 1}, {rfct_defr_type, {1, 1}, 1}, {rfct_defr_term_type, {1, 1}, 0},
      {rfct_min_defr_enable, {1, 1}, 1}},
     {rfct_defr_type, {1, 1}, 0},
     AOK,
     {{rfct_defr, {1, 1}, 0}, {rfct_defr_mast_hot_gas_vlv, {1}, 0}, {rfcd_enable_hotgas_target, {1}, 0},
      {rfct_defr_num_per_day, {1, 1}, 0}, {rfct_defr_term_type, {1, 1}, 3}, {rfct_anlg_defr_term, {1, 1, 1}, 0},
      {rfct_min_defr_enable, {1, 1}, 0}}},
    {"time-off defrost has no output",
     {},
     {rfct_defr_type, {1, 1}, 2},
     AOK,
     {{rfct_defr, {1, 1}, 0}, {rfct_defr_num_per_day, {1, 1}, 1}}},
    {"a termination sensor for the first case only",
     {{rfct_num_of_sensors_per_circ, {1, 1}, 2}},
     {rfct_defr_term_type, {1, 1}, 0},
     AOK,
     {{rfct_anlg_defr_term, {1, 1, 1}, PT}, {rfct_anlg_defr_term, {1, 1, 2}, 0}, {rfct_defr_term_method, {1, 1}, 1}}},
    {"hot-gas-return termination takes the group's return sensor",
     {},
     {rfct_defr_term_type, {1, 1}, 4},
     AOK,
     {{rfsg_hot_gas_return, {1}, PT}, {rfct_defr_term_method, {1, 1}, 1}}},
    {"the return sensor stays while another hot-gas circuit terminates on it",
     {{rfct_defr_type, {1, 2}, 1}, {rfct_defr_term_type, {1, 2}, 4}, {rfct_defr_term_type, {1, 1}, 4}},
     {rfct_defr_term_type, {1, 1}, 2},
     AOK,
     {{rfsg_hot_gas_return, {1}, PT}, {rfct_digi_defr_term, {1, 1, 1}, PT}}},
    {"and goes with the last one",
     {{rfct_defr_term_type, {1, 1}, 4}},
     {rfct_defr_term_type, {1, 1}, 3},
     AOK,
     {{rfsg_hot_gas_return, {1}, 0}, {rfct_defr_term_method, {1, 1}, 0}}},
    {"termination method 3 without per-case outputs is refused",
     {},
     {rfct_defr_term_method, {1, 1}, 3},
     VAL,
     {{rfct_defr_term_method, {1, 1}, 0}}},
    {"termination method 3 with per-case outputs on air termination is accepted",
     {{rfct_num_of_sensors_per_circ, {1, 1}, 2}, {rfct_defr_term_type, {1, 1}, 1}, {rfct_term_output_each_case, {1, 1}, 1}},
     {rfct_defr_term_method, {1, 1}, 3},
     AOK,
     {{rfct_defr_term_method, {1, 1}, 3}, {rfct_defr_term, {1, 1, 2}, PT}}},
    {"per-case outputs switched off end method 3",
     {{rfct_num_of_sensors_per_circ, {1, 1}, 2}, {rfct_defr_term_type, {1, 1}, 1}, {rfct_term_output_each_case, {1, 1}, 1},
      {rfct_defr_term_method, {1, 1}, 3}},
     {rfct_term_output_each_case, {1, 1}, 0},
     AOK,
     {{rfct_defr_term_method, {1, 1}, 0}, {rfct_defr_term, {1, 1, 1}, 0}}},
    {"per-case inputs off keep the first case's input",
     {{rfct_num_of_sensors_per_circ, {1, 1}, 3}, {rfct_defr_term_type, {1, 1}, 2}, {rfct_term_input_each_case, {1, 1}, 1}},
     {rfct_term_input_each_case, {1, 1}, 0},
     AOK,
     {{rfct_digi_defr_term, {1, 1, 1}, PT}, {rfct_digi_defr_term, {1, 1, 3}, 0}, {rfct_defr_term_method, {1, 1}, 1}}},
    {"shutdown input per circuit",
     {},
     {rfct_shutdown_oi_type, {1, 1}, 1},
     AOK,
     {{rfct_shutdown_circ, {1, 1}, PT}}},
    {"shutdown by case keeps what there is",
     {{rfct_shutdown_oi_type, {1, 1}, 1}},
     {rfct_shutdown_oi_type, {1, 1}, 2},
     AOK,
     {{rfct_shutdown_circ, {1, 1}, PT}}},
    {"dual-temperature relay on request",
     {},
     {rfct_dual_temp_ro_needed, {1, 1}, 1},
     AOK,
     {{rfct_dual_temp_ro, {1, 1}, PT}}},
    {"a multi-deck fixture moves a box name to its own last name",
     {{rfct_fixture_name_num, {1, 1}, 5}, {rfct_box_door_enable, {1, 1}, 1}},
     {rfct_fixture_type_num, {1, 1}, 1},
     AOK,
     {{rfct_fixture_name_num, {1, 1}, 25}, {rfct_box_door_enable, {1, 1}, 0}}},
    {"the last fixture type's last name is 55",
     {},
     {rfct_fixture_type_num, {1, 1}, 5},
     AOK,
     {{rfct_fixture_name_num, {1, 1}, 55}}},
    {"a fixture name outside the type's block is refused",
     {},
     {rfct_fixture_name_num, {1, 1}, 30},
     VAL,
     {{rfct_fixture_name_num, {1, 1}, 0}}},
    {"anti-sweat by relay",
     {},
     {rfct_antisweat_enable, {1, 1}, 1},
     AOK,
     {{rfct_antisweat, {1, 1}, PT}, {rfct_anlg_antisweat, {1, 1}, 0}}},
    {"anti-sweat by variable output",
     {{rfct_antisweat_enable, {1, 1}, 1}},
     {rfct_antisweat_digi_anlg, {1, 1}, 1},
     AOK,
     {{rfct_antisweat, {1, 1}, 0}, {rfct_anlg_antisweat, {1, 1}, PT}}},
    {"dual temperature off ends the relay request",
     {{rfct_dual_temp_enable, {1, 1}, 1}, {rfct_dual_temp_ro_needed, {1, 1}, 1}},
     {rfct_dual_temp_enable, {1, 1}, 0},
     AOK,
     {{rfct_dual_temp, {1, 1}, 0}, {rfct_dual_temp_ro_needed, {1, 1}, 0}, {rfct_dual_temp_ro, {1, 1}, 0}}},
    {"dual temperature on takes its point",
     {},
     {rfct_dual_temp_enable, {1, 1}, 1},
     AOK,
     {{rfct_dual_temp, {1, 1}, PT}}},
    {"fan control off ends fans during defrost",
     {{rfct_fan_control_enable, {1, 1}, 1}, {rfct_defr_fans_on_during_def, {1, 1}, 1}},
     {rfct_fan_control_enable, {1, 1}, 0},
     AOK,
     {{rfct_defr_fans_on_during_def, {1, 1}, 0}, {rfct_defr_strt_fan_ontime, {1, 1}, 0}}},
    {"fan delay control sets the fan start on time",
     {},
     {rfct_defr_fan_delay_cntl, {1, 1}, 1},
     AOK,
     {{rfct_defr_strt_fan_ontime, {1, 1}, 1}}},
    {"fan start by temperature needs the termination sensor of every case",
     {{rfct_num_of_sensors_per_circ, {1, 1}, 2}, {rfct_defr_term_type, {1, 1}, 1}, {rfct_defr_strt_fan_ontime, {1, 1}, 1}},
     {rfct_defr_strt_fan_ontime, {1, 1}, 0},
     AOK,
     {{rfct_anlg_defr_term, {1, 1, 1}, PT}, {rfct_anlg_defr_term, {1, 1, 2}, PT}}},
    {"fan stop on temperature off: fans start on time",
     {{rfct_defr_stop_fan_ontemp, {1, 1}, 1}},
     {rfct_defr_stop_fan_ontemp, {1, 1}, 0},
     AOK,
     {{rfct_defr_strt_fan_ontime, {1, 1}, 1}}},
    {"relative humidity as the dew-point source",
     {},
     {rfct_dewpoint_method, {}, 1},
     AOK,
     {{hvac_num_humi_sensors, {}, 1}, {hvac_num_dept_sensors, {}, 0}}},
    {"box doors for every case, and off again",
     {{rfct_num_of_sensors_per_circ, {1, 1}, 2}, {rfct_box_door_enable, {1, 1}, 1}, {rfct_box_door_shutdown, {1, 1}, 1}},
     {rfct_box_door_enable, {1, 1}, 0},
     AOK,
     {{rfct_box_door, {1, 1, 1}, 0}, {rfct_box_door, {1, 1, 2}, 0}, {rfct_box_door_shutdown, {1, 1}, 0}}},
    {"door shutdown needs fan and temperature control",
     {{rfct_temp_cntl_enabl, {1, 1}, 0}},
     {rfct_box_door_shutdown, {1, 1}, 1},
     AOK,
     {{rfct_fan_control_enable, {1, 1}, 1}, {rfct_temp_cntl_enabl, {1, 1}, 1}, {rfct_fan_cntl, {1, 1}, PT}}},
    {"a soft-alarm duration overrides the case's soft alarm",
     {},
     {rfct_soft_alarm_duration, {1, 1, 2}, 10},
     AOK,
     {{rfct_soft_alarm_override, {1, 1, 2}, 3}, {rfct_soft_alarm_override, {1, 1, 1}, 0}}},
    {"a new cleaning input",
     {{rfct_clean_oi_bpidx, {1, 1}, 5}},
     {rfct_clean_oi_enable, {1, 1}, 1},
     AOK,
     {{rfct_clean, {1, 1}, PT}, {rfct_clean_oi_bpidx, {1, 1}, 0}}},
    {"an existing cleaning input keeps its choice",
     {{rfct_clean_oi_enable, {1, 1}, 1}, {rfct_clean_oi_bpidx, {1, 1}, 5}},
     {rfct_clean_oi_enable, {1, 1}, 2},
     AOK,
     {{rfct_clean, {1, 1}, 0}, {rfct_clean_oi_bpidx, {1, 1}, 5}}},
    {"leak monitoring off ends its outputs",
     {{rfct_leak_monitor, {1, 1}, 1}, {rfct_leak_horn_enable, {1, 1}, 1}, {rfct_leak_strobe_enable, {1, 1}, 1},
      {rfct_leak_shutdown, {1, 1}, 1}, {rfct_leak_zone_monitor, {1, 1}, 1}},
     {rfct_leak_monitor, {1, 1}, 0},
     AOK,
     {{rfct_leak_horn_enable, {1, 1}, 0}, {rfct_leak_strobe_enable, {1, 1}, 0}, {rfct_leak_shutdown, {1, 1}, 0},
      {rfct_leak_zone_monitor, {1, 1}, 0}, {rfct_leak_horn_relay, {1, 1}, 0}, {rfct_leak_strobe_relay, {1, 1}, 0}}},
    {"leak horn and strobe relays",
     {{rfct_leak_horn_enable, {1, 1}, 1}},
     {rfct_leak_strobe_enable, {1, 1}, 1},
     AOK,
     {{rfct_leak_horn_relay, {1, 1}, PT}, {rfct_leak_strobe_relay, {1, 1}, PT}}},
};

// Runs the circuit table. Refused rows deserve care when a hook is changed: the sixth-subcooler
// row first fills all five, then writes type 1 to circuit 3. The answer is VAL and the type stays
// 0, yet the door and relay settings made in the setup read 0 afterwards. The clearing happens
// before the refusal and is not rolled back, and the row holds the hook to that order.
TEST_F(Refrigeration_hooks, CircuitRows)
{
    for (const hook_case& c : circuit_cases) {
        // A new plant for every row, so rows can be added, removed or moved without touching the
        // others. The first row gets its plant twice, since the test framework has already called
        // SetUp once before the test body; that costs time but changes nothing.
        SetUp();
        Run(c);
        // A fatal assertion inside SetUp or Run returns from that function only, not from this
        // loop. Without this check the remaining rows would run on after a plant or a setup that
        // failed.
        if (HasFatalFailure()) return;
    }
}

// Electric circuits with one defrost per day of `minutes`.
void Electric(int ct, int per_day, int minutes)
{
    // Type 4 is the electric defrost. It is written first, as the circuit has no defrost before it
    // and the length and the count belong to one.
    ASSERT_EQ(Db_putval(4, rfct_defr_type, 1, ct), AOK);
    // The length goes in before the count. Writing the count spreads the starts over the day, and
    // whether they fit depends on the length: 12 defrosts fit with 120 minutes (1440 in all) but
    // not with 121 (1452).
    ASSERT_EQ(Db_putval(minutes, rfct_defr_interval, 1, ct), AOK);
    ASSERT_EQ(Db_putval(per_day, rfct_defr_num_per_day, 1, ct), AOK);
}

// Collects the first n start times of a circuit of group 1 in order of their defrost number. They
// are clock times written as hours times 100 plus minutes, so 1000 is 10:00 and 30 is half past
// midnight. Differences between them are not minutes.
std::vector<int32_t> Starts(int ct, int n)
{
    std::vector<int32_t> v;
    for (int i = 1; i <= n; ++i) v.push_back(Db_getval(rfct_defr_start_time, 1, ct, i));
    return v;
}

// Writing the first start places the others at equal distances. For three defrosts of 40 minutes
// the day of 1440 minutes gives one start every 480, which leaves the gap of 440 between the end
// of one and the start of the next. From 02:00 that makes 10:00 and 18:00, stored as 200, 1000 and
// 1800.
TEST_F(Refrigeration_hooks, DefrostsSpreadEvenlyFromTheFirstStart)
{
    struct row {
        // Defrosts per day, the length of each in minutes, and the first start as a clock time.
        // Length and start have different units: 60 is one hour, while a start of 100 is 01:00.
        int per_day, minutes, first;
        // All starts of the day after the write, as many as per_day says, because the vector
        // compared with it has that size. Entries that were not placed have to be listed as 0.
        std::vector<int32_t> starts;
    } rows[] = {
        {3, 40, 200, {200, 1000, 1800}},                 // gap 440
        {2, 30, 0, {0, 1200}},                           // gap 690
        {12, 121, 100, {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // does not fit: nothing written
        {1, 30, 2350, {2350}},
        {2, 60, 2330, {2330, 1200}},                     // ends after midnight: kept as spread from 0
    };
    for (const row& r : rows) {
        SetUp();
        SCOPED_TRACE(r.first);
        // Begins with a single defrost so that raising the count on the next step is a real change
        // and spreads the starts from the stored first start, which is still 0.
        Electric(1, 1, r.minutes);
        // This first spread explains the row starting at 23:30. Two defrosts from midnight give 0
        // and 1200. The later first start of 2330 with 60 minutes would end at 00:30 the next day,
        // so nothing is spread again: 2330 is stored and the 1200 from here remains.
        ASSERT_EQ(Db_putval(r.per_day, rfct_defr_num_per_day, 1, 1), AOK);
        // Cleared after the preparing writes, which may set it too. What is found below can then
        // come only from the write of the first start.
        bDefrostChanged = 0;
        ASSERT_EQ(Db_putval(r.first, rfct_defr_start_time, 1, 1, 1), AOK);
        EXPECT_EQ(Starts(1, r.per_day), r.starts);
        // The mark is expected in every row, also where the other starts stay as they were: for a
        // single defrost, for a set that does not fit the day, and for one that would run past
        // midnight.
        EXPECT_NE(bDefrostChanged, 0);
    }
}

// The first start is the anchor of the spread and the others may be edited one by one. An edit
// lasts until something makes the hook spread again, such as a new number of defrosts.
TEST_F(Refrigeration_hooks, ASecondStartDoesNotRespread)
{
    Electric(1, 3, 40);
    // Spreads three defrosts eight hours apart: 200, 1000 and 1800. The next write moves the
    // second of them by hand.
    ASSERT_EQ(Db_putval(200, rfct_defr_start_time, 1, 1, 1), AOK);
    ASSERT_EQ(Db_putval(1100, rfct_defr_start_time, 1, 1, 2), AOK);
    // Only the second start moved, from 1000 to 1100. The third is still the 1800 of the first
    // spread and was not shifted along with it.
    EXPECT_EQ(Starts(1, 3), (std::vector<int32_t>{200, 1100, 1800}));
    // More defrosts a day re-spread from the stored first start.
    ASSERT_EQ(Db_putval(4, rfct_defr_num_per_day, 1, 1), AOK);
    // Four defrosts a day are 360 minutes apart, so from 02:00 they start at 08:00, 14:00 and
    // 20:00. The 1100 set by hand is gone, since the new spread takes over nothing but the first
    // start.
    EXPECT_EQ(Starts(1, 4), (std::vector<int32_t>{200, 800, 1400, 2000}));
}

// Each row states a limit and whether a fixed defrost occupies 00:00 to 00:30, then reads where
// circuits 1 and 2 were put. They are placed in circuit order, each at the earliest time that
// keeps the limit, so circuit 2 depends on the place circuit 1 got.
TEST_F(Refrigeration_hooks, AutoSchedulingPlacesElectricDefrostsAroundTheLimit)
{
    // Three electric circuits of one 30-minute defrost; circuits 1 and 2 are auto-scheduled,
    // circuit 3 (when fixed) defrosts at 00:00.
    struct row {
        const char* what;
        // The stored limit is one less than the number of defrosts that may run together: 0 allows
        // one at a time and 1 allows two.
        int limit;
        // Whether circuit 3 keeps its defrost. It is not marked for auto-scheduling, so where it
        // has one the scheduler has to work around it.
        bool fixed;
        std::vector<int32_t> starts;  // first start of circuits 1 and 2
    } rows[] = {
        {"one at a time, nothing fixed: back to back from midnight", 0, false, {0, 30}},
        {"one at a time: around the fixed defrost in 10-minute steps", 0, true, {30, 100}},
        {"two at a time: beside the fixed defrost", 1, true, {0, 30}},
    };
    for (const row& r : rows) {
        SetUp();
        SCOPED_TRACE(r.what);
        // All three circuits get the same defrost first and no start is written, so each begins at
        // 0. For circuit 3 that is the fixed midnight defrost.
        for (int ct = 1; ct <= 3; ++ct) Electric(ct, 1, 30);
        if (!r.fixed) {
            // Type 0 is no defrost at all, which takes circuit 3 out of the count of those running
            // at midnight.
            ASSERT_EQ(Db_putval(0, rfct_defr_type, 1, 3), AOK);
        }
        ASSERT_EQ(Db_putval(r.limit, rfct_defr_auto_sched_max, 1), AOK);
        for (int ct = 1; ct <= 2; ++ct) ASSERT_EQ(Db_putval(1, rfct_defr_auto_sched_on_circ, 1, ct), AOK);
        // Enabled last, when the limit, the lengths and the marked circuits are all in place. Once
        // it is on, later defrost writes schedule again by themselves, and switching it on earlier
        // would make this test depend on the stages in between.
        ASSERT_EQ(Db_putval(1, rfct_defr_auto_sched_enable, 1), AOK);
        // Reads the first start of both scheduled circuits. With one at a time and the fixed
        // defrost until 00:30, circuit 1 gets 30 and runs until 01:00, so circuit 2 gets 100. With
        // two at a time circuit 1 may share midnight with the fixed defrost and circuit 2 follows
        // at 30.
        EXPECT_EQ((std::vector<int32_t>{Db_getval(rfct_defr_start_time, 1, 1, 1), Db_getval(rfct_defr_start_time, 1, 2, 1)}),
                  r.starts);
        // Circuit 3 is not marked, so the scheduler must leave its start alone in every row.
        EXPECT_EQ(Db_getval(rfct_defr_start_time, 1, 3, 1), 0);
        // Error 0: the fixed defrosts keep the limit and a place was found for each marked
        // circuit. The next test produces the other two codes.
        EXPECT_EQ(Db_getval(rfct_defr_auto_error, 1), 0);
    }
}

TEST_F(Refrigeration_hooks, FixedDefrostsOverTheLimitAndCircuitsThatCannotBePlaced)
{
    // Circuits 1 and 2 defrost all day (12 defrosts of 120 minutes from midnight): two at a
    // time where one is allowed, so circuit 3 finds no room either.
    ASSERT_EQ(Db_putval(0, rfct_defr_auto_sched_max, 1), AOK);
    // Twelve defrosts of 120 minutes are exactly 1440 minutes. They fit the day without a gap, so
    // this circuit alone leaves no free minute when one defrost at a time is allowed.
    Electric(1, 12, 120);
    Electric(2, 12, 120);
    Electric(3, 2, 30);
    // Gives circuit 3 a first start of 06:00 and thereby starts other than 0. The zeros expected
    // below then prove that a circuit without a place has its starts cleared, and are not just
    // values nobody wrote.
    ASSERT_EQ(Db_putval(600, rfct_defr_start_time, 1, 3, 1), AOK);
    ASSERT_EQ(Db_putval(1, rfct_defr_auto_sched_on_circ, 1, 3), AOK);
    ASSERT_EQ(Db_putval(1, rfct_defr_auto_sched_enable, 1), AOK);
    // Two problems exist here, the fixed defrosts over the limit and a circuit without a place,
    // but there is one code. The broken limit is the one reported, as 1; code 2 appears only after
    // that has been solved.
    EXPECT_EQ(Db_getval(rfct_defr_auto_error, 1), 1);
    EXPECT_EQ(Starts(3, 2), (std::vector<int32_t>{0, 0}));
    // Searches for the sentence within the message line instead of comparing the whole text, so
    // anything shown around it does not matter to the test.
    EXPECT_NE(std::string(msg_line.text).find("Exceeded concurrent defrost limit!"), std::string::npos);

    // Without circuit 2 the limit holds, but circuit 3 still finds no free minute.
    ASSERT_EQ(Db_putval(0, rfct_defr_type, 1, 2), AOK);
    // Removing the defrost of circuit 2 was enough to schedule again; the enable parameter was not
    // written a second time. Circuit 1 alone keeps the limit but still fills the day, hence code
    // 2.
    EXPECT_EQ(Db_getval(rfct_defr_auto_error, 1), 2);
    EXPECT_NE(std::string(msg_line.text).find("Failed to auto-configure circuit(s)"), std::string::npos);

    // Room again: the circuit is placed and the message line is cleared.
    ASSERT_EQ(Db_putval(6, rfct_defr_num_per_day, 1, 1), AOK);
    // Six defrosts of 120 minutes take 720 of the 1440 minutes. Between them there is now room for
    // the 30-minute defrosts of circuit 3, and the error goes back to 0.
    EXPECT_EQ(Db_getval(rfct_defr_auto_error, 1), 0);
    // Midnight belongs to circuit 1, whose first start is still 0, so a real place for circuit 3
    // must be later than 0. A first start of 0 would mean that it still holds the cleared value.
    EXPECT_GT(Db_getval(rfct_defr_start_time, 1, 3, 1), 0);
}

// A case name is made of the fixture name, a blank, the rack, the group letter and the circuit
// number, and a letter for the case when the circuit has more than one. The writes below change
// one part after another and read the name stored with the sensor's point.
TEST_F(Refrigeration_hooks, CasesAreNamedAfterFixtureRackGroupAndCircuit)
{
    ASSERT_EQ(Db_puts("A", refr_racks_id, 1), AOK);
    // The identifier counts letters from 0, so 1 gives B; 26, one past Z, is the blank item used
    // further down.
    ASSERT_EQ(Db_putval(1, rfsg_sctn_grps_id, 1), AOK);  // group letter B
    ASSERT_EQ(Db_putval(13, rfct_fixture_name_num, 1, 3), AOK);  // "User Def."
    // With a user-defined fixture name the text comes from rfct_edited_name, and writing that text
    // names the cases.
    ASSERT_EQ(Db_puts("Meat Box", rfct_edited_name, 1, 3), AOK);
    char name[32] = {};
    // The name belongs to the point and not to the circuit: anlg_name is reached through the
    // sensor reference, that is, through whichever point rfct_case_temp holds for group 1, circuit
    // 3, case 1.
    ASSERT_EQ(Db_gets(name, anlg_name, rfct_case_temp, 1, 3, 1), AOK);
    EXPECT_STREQ(name, "Meat Box AB3");
    // More than one case makes the case letter necessary. The name of case 1 changes too, from
    // "Meat Box AB3" to "Meat Box AB3a", which is why the loop starts at case 1.
    ASSERT_EQ(Db_putval(3, rfct_num_of_sensors_per_circ, 1, 3), AOK);
    for (int ca = 1; ca <= 3; ++ca) {
        ASSERT_EQ(Db_gets(name, anlg_name, rfct_case_temp, 1, 3, ca), AOK);
        // Builds the letter from the case number: case 1 gives a, case 3 gives c.
        EXPECT_EQ(std::string(name), std::string("Meat Box AB3") + char('a' + ca - 1));
    }
    // A group whose identifier is the blank item (26) shows a blank, as the circuit's own names.
    ASSERT_EQ(Db_putval(26, rfsg_sctn_grps_id, 1), AOK);
    // The name is read after this write and not after the identifier alone. Writing the fixture
    // text is what names the cases again, now with the blank in place of the group letter.
    ASSERT_EQ(Db_puts("Deli", rfct_edited_name, 1, 3), AOK);
    ASSERT_EQ(Db_gets(name, anlg_name, rfct_case_temp, 1, 3, 2), AOK);
    // The blank keeps the group's position: rack A, a blank, circuit 3, case b. The circuit number
    // does not move up against the rack letter.
    EXPECT_STREQ(name, "Deli A 3b");
}

// A store imported with its points named first: the case sensor of circuit 4 is allocated and
// named before the circuit count makes the circuit. The circuit keeps the user's name on its case
// and names only what it adds (the second case, and a case whose name it wrote itself); an
// explicit naming (the fixture name) names them all, as always.
TEST_F(Refrigeration_hooks, ACaseNamedBeforeItsCircuitExistsKeepsItsName)
{
    ASSERT_EQ(Db_puts("A", refr_racks_id, 1), AOK);
    ASSERT_EQ(Db_putval(1, rfsg_sctn_grps_id, 1), AOK);  // group letter B
    // SetUp made three circuits, so circuit 4 does not exist yet. Its sensor element still accepts
    // the allocation and receives a point, and that gives the next line something to name.
    ASSERT_EQ(Db_putval(0xFFFF, rfct_case_temp, 1, 4, 1), AOK);
    ASSERT_EQ(Db_puts("Ice Cream Case", anlg_name, rfct_case_temp, 1, 4, 1), AOK);
    // Raising the count from 3 to 4 creates the circuit around the sensor that is already there.
    // The new circuit has one case, as the next check confirms, and that is the case with the
    // user's name.
    ASSERT_EQ(Db_putval(4, rfct_num_of_circuits, 1), AOK);
    ASSERT_EQ(Db_getval(rfct_num_of_sensors_per_circ, 1, 4), 1);
    char name[32] = {};
    ASSERT_EQ(Db_gets(name, anlg_name, rfct_case_temp, 1, 4, 1), AOK);
    EXPECT_STREQ(name, "Ice Cream Case");
    ASSERT_EQ(Db_putval(2, rfct_num_of_sensors_per_circ, 1, 4), AOK);
    ASSERT_EQ(Db_gets(name, anlg_name, rfct_case_temp, 1, 4, 1), AOK);
    // Adding a second case is where names are given out again. Case 1 must be passed over because
    // its present name is not one the circuit would have written.
    EXPECT_STREQ(name, "Ice Cream Case");
    ASSERT_EQ(Db_gets(name, anlg_name, rfct_case_temp, 1, 4, 2), AOK);
    const std::string second(name);
    // Compares the last five characters only: blank, rack, group, circuit and case letter. The
    // fixture name in front is the circuit's default and is not what this test is about.
    EXPECT_EQ(second.substr(second.size() - 5), " AB4b") << second;
    // The circuit's own names follow its case count; names like "Box 4" or "Aisle 14" are a
    // user's.
    const struct {
        // The name case 1 has before the number of cases changes.
        const char* stored;
        // Whether the circuit takes that name for its own and replaces it. What counts is the
        // ending: "Frozen AA4b" is taken although its group letter is not the present one, and
        // "Meat A 4" although its group is blank, while "Box 4" and "Aisle 14" end in a number
        // without the letters of rack and group.
        bool renamed;
    } cases[] = {{"", true}, {"Frozen AB4", true}, {"Frozen AA4b", true}, {"Meat A 4", true},
                 {"Box 4", false}, {"Aisle 14", false}, {"Ice Cream Case", false}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_puts(c.stored, anlg_name, rfct_case_temp, 1, 4, 1), AOK);
        // Each pass raises the number of cases from 2 to 3, the change that makes the circuit look
        // at its names. The last line of the loop lowers it again, so that the next pass has the
        // same change to make.
        ASSERT_EQ(Db_putval(3, rfct_num_of_sensors_per_circ, 1, 4), AOK);
        ASSERT_EQ(Db_gets(name, anlg_name, rfct_case_temp, 1, 4, 1), AOK);
        const std::string got(name);
        // A name the circuit owns becomes the full form with the case letter a, since there are
        // now three cases; a user's name has to come back character for character.
        if (c.renamed) EXPECT_EQ(got.substr(got.size() - 5), " AB4a") << c.stored << " became " << got;
        else EXPECT_EQ(got, c.stored);
        ASSERT_EQ(Db_putval(2, rfct_num_of_sensors_per_circ, 1, 4), AOK);
    }
    // Puts the user's name back on case 1 to show the other side of the rule: naming the fixture
    // itself is a request for names, and it replaces even a name that a change in the number of
    // cases would have kept.
    ASSERT_EQ(Db_puts("Ice Cream Case", anlg_name, rfct_case_temp, 1, 4, 1), AOK);
    ASSERT_EQ(Db_putval(13, rfct_fixture_name_num, 1, 4), AOK);  // "User Def."
    ASSERT_EQ(Db_puts("Dairy", rfct_edited_name, 1, 4), AOK);
    ASSERT_EQ(Db_gets(name, anlg_name, rfct_case_temp, 1, 4, 1), AOK);
    // The letter a appears because the loop left the circuit with two cases.
    EXPECT_STREQ(name, "Dairy AB4a");
}

// The rack of the fixture is made by writing its group count and has no identifier: the case
// names leave the rack letter out, as the circuit's own names do.
TEST_F(Refrigeration_hooks, CasesOfARackWithoutIdentifierKeepGroupAndCircuit)
{
    char id[4] = {};
    ASSERT_EQ(Db_gets(id, refr_racks_id, 1), AOK);
    // Checks the premise of the test before anything is built on it: if the rack had an
    // identifier, the names below would rightly contain it.
    ASSERT_STREQ(id, "");
    ASSERT_EQ(Db_putval(13, rfct_fixture_name_num, 1, 3), AOK);  // "User Def."
    ASSERT_EQ(Db_puts("Deli", rfct_edited_name, 1, 3), AOK);
    ASSERT_EQ(Db_putval(2, rfct_num_of_sensors_per_circ, 1, 3), AOK);
    char name[32] = {};
    ASSERT_EQ(Db_gets(name, anlg_name, rfct_case_temp, 1, 3, 2), AOK);
    // The A here is the letter of the group, whose identifier this test leaves alone, and not that
    // of the rack. The missing rack letter leaves no blank behind, unlike the blank group
    // identifier in the naming test above.
    EXPECT_STREQ(name, "Deli A3b");
    ASSERT_EQ(Db_gets(name, rfct_name, 1, 3), AOK);
    // The circuit's own name has the same ending without a case letter, even though the circuit
    // has two cases by now.
    EXPECT_STREQ(name, "Deli A3");
}

// --- networked case controllers -------------------------------------------------------------

constexpr hook_case controller_cases[] = {
    {"a refrigeration valve relay on request",
     {{rfct_type, {1, 1}, 4}},
     {rfdm_ro_for_refrig_valve, {1, 1}, 1},
     AOK,
     {{rfdm_refrig_valve, {1, 1}, PT}}},
    {"cycle control uses a solenoid",
     {{rfct_type, {1, 1}, 4}},
     {rfdm_refr_control_type, {1, 1}, 1},
     AOK,
     {{rfdm_refr_valve_type, {1, 1}, 1}}},
    {"other control types leave the valve",
     {{rfct_type, {1, 1}, 4}, {rfdm_refr_valve_type, {1, 1}, 2}},
     {rfdm_refr_control_type, {1, 1}, 2},
     AOK,
     {{rfdm_refr_valve_type, {1, 1}, 2}}},
    {"hot-gas defrost of a display-case controller",
     {{rfct_type, {1, 1}, 4}},
     {rfdm_defr_type, {1, 1}, 2},
     AOK,
     {{rfct_defr, {1, 1}, PT}, {rfct_defr_mast_hot_gas_vlv, {1}, PT}}},
    {"warm-liquid defrost of a JQV controller",
     {{rfct_type, {1, 1}, 5}},
     {rfdm_defr_type, {1, 1}, 3},
     AOK,
     {{rfct_defr, {1, 1}, PT}, {rfct_defr_mast_hot_gas_vlv, {1}, PT}}},
    {"electric defrost gives the defrost output and the rack's hot-gas valve back",
     {{rfct_type, {1, 1}, 4}, {rfdm_defr_type, {1, 1}, 2}},
     {rfdm_defr_type, {1, 1}, 1},
     AOK,
     {{rfct_defr, {1, 1}, 0}, {rfct_defr_mast_hot_gas_vlv, {1}, 0}}},
    {"the hot-gas valve stays while another circuit of the rack defrosts with hot gas",
     {{rfct_type, {1, 1}, 4}, {rfdm_defr_type, {1, 1}, 2}, {rfct_type, {1, 2}, 5}, {rfdm_defr_type, {1, 2}, 3}},
     {rfdm_defr_type, {1, 1}, 0},
     AOK,
     {{rfct_defr, {1, 1}, 0}, {rfct_defr, {1, 2}, PT}, {rfct_defr_mast_hot_gas_vlv, {1}, PT}}},
    {"termination by temperature uses the termination sensor",
     {{rfct_type, {1, 1}, 4}, {rfdm_sensor_type, {1, 1, 6}, 3}},
     {rfdm_defr_term_type, {1, 1}, 1},
     AOK,
     {{rfdm_sensor_type, {1, 1, 6}, 1}}},
    {"termination by input uses the input kind",
     {{rfct_type, {1, 1}, 4}},
     {rfdm_defr_term_type, {1, 1}, 2},
     AOK,
     {{rfdm_sensor_type, {1, 1, 6}, 3}}},
    {"the termination sensor 3 keeps termination type 2",
     {{rfct_type, {1, 1}, 4}, {rfdm_defr_term_type, {1, 1}, 2}},
     {rfdm_sensor_type, {1, 1, 6}, 0},
     AOK,
     {{rfdm_defr_term_type, {1, 1}, 0}}},
    {"other sensors leave the termination type",
     {{rfct_type, {1, 1}, 4}},
     {rfdm_sensor_type, {1, 1, 5}, 1},
     AOK,
     {{rfdm_defr_term_type, {1, 1}, 0}}},
    {"coordinated defrost keeps the defrost output rule",
     {{rfct_type, {1, 1}, 4}, {rfdm_defr_type, {1, 1}, 3}},
     {rfdm_coord_defr, {1, 1}, 1},
     AOK,
     {{rfct_defr, {1, 1}, PT}}},
    {"three display-case controllers form one group",
     {{rfct_type, {1, 2}, 4}, {rfdm_coord_defr, {1, 2}, 1}},
     {rfdm_num_of_dm_in_circ, {1, 2}, 3},
     AOK,
     {{rfdm_addr, {1, 2, 3}, PT}, {rfdm_coord_defr, {1, 2}, 1}}},
    {"one controller cannot coordinate",
     {{rfct_type, {1, 2}, 4}, {rfdm_num_of_dm_in_circ, {1, 2}, 2}, {rfdm_coord_defr, {1, 2}, 1}},
     {rfdm_num_of_dm_in_circ, {1, 2}, 1},
     AOK,
     {{rfdm_addr, {1, 2, 2}, 0}, {rfdm_coord_defr, {1, 2}, 0}}},
    {"the seventh sensor channel in use sets its sensor kind",
     {{rfct_type, {1, 1}, 4}},
     {rfdm_sensor_channel, {1, 1, 7}, 2},
     AOK,
     {{rfdm_sensor_type, {1, 1, 7}, 3}}},
    {"other channels do not",
     {{rfct_type, {1, 1}, 4}},
     {rfdm_sensor_channel, {1, 1, 6}, 2},
     AOK,
     {{rfdm_sensor_type, {1, 1, 6}, 0}}},
    {"a second controller of the first kind; coordination needs two",
     {{rfct_type, {1, 1}, 2}, {rf52_defr_coord_defr_sp, {1, 1}, 1}},
     {rf52_num_of_qrc521s_in_circ, {1, 1}, 2},
     AOK,
     {{rf52_addr, {1, 1, 2}, PT}, {rf52_defr_coord_defr_sp, {1, 1}, 1}}},
    {"door positions follow the controllers",
     {{rfct_type, {1, 1}, 2}, {rfct_monitor_door_position, {1, 1}, 1}},
     {rf52_num_of_qrc521s_in_circ, {1, 1}, 2},
     AOK,
     {{rfct_door_position, {1, 1, 2}, PT}}},
    {"defrost control off clears its settings",
     {{rfct_type, {1, 1}, 2}, {rf52_defr_cntl, {1, 1}, 1}, {rf52_defr_terminate_type, {1, 1}, 2},
      {rf52_defr_num_per_day_sp, {1, 1}, 3}, {rf52_num_of_qrc521s_in_circ, {1, 1}, 2}, {rf52_defr_coord_defr_sp, {1, 1}, 1}},
     {rf52_defr_cntl, {1, 1}, 0},
     AOK,
     {{rf52_defr_terminate_type, {1, 1}, 0}, {rf52_defr_num_per_day_sp, {1, 1}, 0}, {rf52_defr_coord_defr_sp, {1, 1}, 0}}},
    {"no coordination, no hot gas",
     {{rfct_type, {1, 1}, 2}, {rf52_defr_coord_defr_sp, {1, 1}, 1}, {rf52_defr_hot_gas, {1, 1}, 1}},
     {rf52_defr_coord_defr_sp, {1, 1}, 0},
     AOK,
     {{rf52_defr_hot_gas, {1, 1}, 0}, {rfct_defr, {1, 1}, 0}, {rf52_tzb_during_defrost, {1, 1}, 0}}},
    {"hot gas takes the defrost output and sets the valve during defrost",
     {{rfct_type, {1, 1}, 2}},
     {rf52_defr_hot_gas, {1, 1}, 1},
     AOK,
     {{rfct_defr, {1, 1}, PT}, {rfct_defr_mast_hot_gas_vlv, {1}, PT}, {rf52_tzb_during_defrost, {1, 1}, 1}}},
    {"fans on during defrost: no fan delay, no drip-down",
     {{rfct_type, {1, 1}, 2}, {rf52_defr_fan_delay_cntl, {1, 1}, 1}, {rf52_defr_dripdown_cntl, {1, 1}, 1}},
     {rf52_defr_fans_on_during, {1, 1}, 1},
     AOK,
     {{rf52_defr_fan_delay_cntl, {1, 1}, 0}, {rf52_defr_dripdown_cntl, {1, 1}, 0}}},
    {"termination of a TZB controller on case temperature",
     {{rfct_type, {1, 1}, 2}, {rf52_type, {1, 1}, 1}, {rf52_valve_type, {1, 1}, 2}, {rf52_defr_stop_on_temp_cntl, {1, 1}, 1}},
     {rf52_defr_terminate_type, {1, 1}, 1},
     AOK,
     {{rf52_defr_stop_on_case_temp, {1, 1}, 1}, {rf52_defr_stop_on_temp_cntl, {1, 1}, 0}}},
    {"termination of a QRV controller on the gas-out sensor",
     {{rfct_type, {1, 1}, 2}, {rf52_valve_type, {1, 1}, 1}, {rf52_defr_stop_on_temp_cntl, {1, 1}, 1}},
     {rf52_defr_terminate_type, {1, 1}, 4},
     AOK,
     {{rf52_defr_stop_on_temp_cntl, {1, 1}, 0}, {rf52_defr_term_sensor, {1, 1}, 1}}},
    {"termination 2 hides the product temperature",
     {{rfct_type, {1, 1}, 2}, {rf52_show_product_temp, {1, 1}, 1}},
     {rf52_defr_terminate_type, {1, 1}, 2},
     AOK,
     {{rf52_defr_term_sensor, {1, 1}, 3}, {rf52_show_product_temp, {1, 1}, 0}}},
    {"termination 4 with a solenoid changes nothing",
     {{rfct_type, {1, 1}, 2}, {rf52_defr_term_sensor, {1, 1}, 2}},
     {rf52_defr_terminate_type, {1, 1}, 4},
     AOK,
     {{rf52_defr_term_sensor, {1, 1}, 2}}},
    {"the third controller model defrosts twice a day",
     {{rfct_type, {1, 1}, 2}},
     {rf52_type, {1, 1}, 2},
     AOK,
     {{rf52_mop_sp, {1, 1}, 60}, {rf52_defr_num_per_day_sp, {1, 1}, 2}}},
    {"the others have the lower pressure limit",
     {{rfct_type, {1, 1}, 2}, {rf52_type, {1, 1}, 2}},
     {rf52_type, {1, 1}, 0},
     AOK,
     {{rf52_mop_sp, {1, 1}, 32}}},
    {"a TZB valve",
     {{rfct_type, {1, 1}, 2}, {rf52_solenoid_valve, {1, 1}, 1}, {rf52_mop_cntl, {1, 1}, 1}},
     {rf52_valve_type, {1, 1}, 2},
     AOK,
     {{rf52_temp_cntl_mthd, {1, 1}, 1}, {rf52_solenoid_valve, {1, 1}, 0}, {rf52_tzb_valve, {1, 1}, 1},
      {rf52_disch_sensors, {1, 1}, 1}, {rf52_mop_cntl, {1, 1}, 0}}},
    {"a solenoid valve",
     {{rfct_type, {1, 1}, 2}, {rf52_valve_type, {1, 1}, 2}},
     {rf52_valve_type, {1, 1}, 0},
     AOK,
     {{rf52_solenoid_valve, {1, 1}, 1}, {rf52_tzb_valve, {1, 1}, 0}}},
    {"valve open during defrost",
     {{rfct_type, {1, 1}, 2}},
     {rf52_tzb_open_during_defrost, {1, 1}, 1},
     AOK,
     {{rf52_tzb_during_defrost, {1, 1}, 1}}},
    {"two door controllers",
     {{rfct_type, {1, 1}, 5}},
     {rfdc_num_of_dc_in_circ, {1, 1}, 2},
     AOK,
     {{rfdc_addr, {1, 1, 2}, PT}}},
    {"generic controllers",
     {{rfct_type, {1, 1}, 6}},
     {rfgn_num_of_gn_in_circ, {1, 1}, 3},
     AOK,
     {{rfgn_addr, {1, 1, 3}, PT}}},
    {"a multi-evaporator circuit has one generic node",
     {{rfct_type, {1, 1}, 6}, {rfgn_num_of_gn_in_circ, {1, 1}, 3}},
     {rfgn_is_multi_evap, {1, 1}, 1},
     AOK,
     {{rfgn_num_of_gn_in_circ, {1, 1}, 1}, {rfgn_addr, {1, 1, 1}, PT}, {rfgn_addr, {1, 1, 2}, 0}}},
};

// Runs the controller table. SetUp makes ordinary circuits, so every row first writes rfct_type to
// turn one into a controller circuit. An example of a shared output: with circuits 1 and 2 both on
// a defrost that needs the hot-gas valve, switching circuit 1 to type 0 frees its own defrost
// output, but the rack's valve must stay for circuit 2.
TEST_F(Refrigeration_hooks, CaseControllerRows)
{
    for (const hook_case& c : controller_cases) {
        SetUp();
        Run(c);
        if (HasFatalFailure()) return;
    }
}

// Sensor kind and termination type are tied in both directions, so a write to either may change
// the other. This test holds the direction from sensor 6 to the termination type: kind 3 leaves an
// input termination (2) as it is, while kind 4 turns it into termination by temperature (1).
TEST_F(Refrigeration_hooks, TheTerminationSensorKeepsAnInputTermination)
{
    ASSERT_EQ(Db_putval(4, rfct_type, 1, 1), AOK);
    // This write also sets sensor 6 to kind 3 by its cascade. Writing 3 again would then not be a
    // change, which is why the next line alters the sensor first.
    ASSERT_EQ(Db_putval(2, rfdm_defr_term_type, 1, 1), AOK);
    // An ordinary write of 0 would run the sensor's hook and reset the termination type to 0, as a
    // row of the table shows. Storing the byte directly keeps type 2 and makes the following 3 a
    // real change. Element 5 is sensor 6 counted from 0.
    engine_test::Store<uint8_t>(rfdm_sensor_type, 5, 0);  // sensor 6 of [1][1], stored directly
    ASSERT_EQ(Db_putval(3, rfdm_sensor_type, 1, 1, 6), AOK);
    EXPECT_EQ(Db_getval(rfdm_defr_term_type, 1, 1), 2);
    ASSERT_EQ(Db_putval(4, rfdm_sensor_type, 1, 1, 6), AOK);
    EXPECT_EQ(Db_getval(rfdm_defr_term_type, 1, 1), 1);
}

// Uses circuit 3 of a second group so that group and circuit differ from each other and from 1; a
// mix-up of the two indexes could not go unnoticed.
TEST_F(Refrigeration_hooks, ControllerNodesAreGroupedByCircuit)
{
    // Names the slot of the rack's second group before the group count makes use of it. The
    // circuits are then addressed by that slot, 2.
    ASSERT_EQ(Db_putval(2, refr_sctn_grp_index, 1, 2), AOK);
    ASSERT_EQ(Db_putval(2, refr_num_of_sctn_grps_per_rack, 1), AOK);
    ASSERT_EQ(Db_putval(3, rfct_num_of_circuits, 2), AOK);
    ASSERT_EQ(Db_putval(5, rfct_type, 2, 3), AOK);
    ASSERT_EQ(Db_putval(2, rfdc_num_of_dc_in_circ, 2, 3), AOK);
    // The nodes arrive in steps: one with the circuit type, a second and then a third with the
    // counts. The nodes that were there first must be updated as well, since each of them is
    // expected to show the final size of 3.
    ASSERT_EQ(Db_putval(3, rfdc_num_of_dc_in_circ, 2, 3), AOK);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const int node = Db_getval(rfdc_addr, 2, 3, i);
        ASSERT_GT(node, 0);
        EXPECT_EQ(Db_getval(octl_group_size, BPINDEX, node), 3);
        // The three nodes share one group id, which is what marks them as belonging to the same
        // circuit.
        EXPECT_EQ(Db_getval(octl_group_id, BPINDEX, node), 53);
        // The flag is expected on every node of the group, not just on the one added last.
        EXPECT_EQ(Db_getval(octl_init_flag, BPINDEX, node), 1);
    }
}

// A delay set on a circuit has to reach the alarm entries that watch one of its controllers. An
// entry matches when both its node type and its point index do; the three entries prepared below
// match fully, by address only and by type only.
TEST_F(Refrigeration_hooks, ControllerAlarmDelaysReachTheAlarmConfiguration)
{
    struct row {
        int type;
        uint16_t count_pnum, addr, delay_pnum;
        // delay_element is the place of the alarm delay within a parameter that holds several
        // times per circuit, here the eighth of rfdm_ref_misc_time. 0 says that the parameter is
        // the delay itself and takes no third index.
        int delay_element, node_type;
    } rows[] = {
        {4, rfdm_num_of_dm_in_circ, rfdm_addr, rfdm_ref_misc_time, 8, 11},
        {5, rfdc_num_of_dc_in_circ, rfdc_addr, rfdc_alarm_delay, 0, 13},
    };
    for (const row& r : rows) {
        SetUp();
        SCOPED_TRACE(r.type);
        ASSERT_EQ(Db_putval(r.type, rfct_type, 1, 1), AOK);
        ASSERT_EQ(Db_putval(2, r.count_pnum, 1, 1), AOK);
        // Takes the second controller of the circuit, so an update that went no further than the
        // first one would be noticed.
        const int node = Db_getval(r.addr, 1, 1, 2);
        ASSERT_GT(node, 0);
        // Entry 1 watches the node, entry 2 another kind of node at that address, entry 3 an
        // unused entry.
        ASSERT_EQ(Db_putval(r.node_type, acfg_node_type, 1), AOK);
        ASSERT_EQ(Db_putval(node, acfg_bpindex, 1), AOK);
        // Swaps the two node types, 11 and 13, to get an entry of the wrong kind at the same
        // address. Point indexes are counted per kind of node, so the address alone must not be
        // enough for a match.
        ASSERT_EQ(Db_putval(r.node_type == 11 ? 13 : 11, acfg_node_type, 2), AOK);
        ASSERT_EQ(Db_putval(node, acfg_bpindex, 2), AOK);
        ASSERT_EQ(Db_putval(r.node_type, acfg_node_type, 3), AOK);
        // With several times in one parameter, the neighbouring element is written first and must
        // leave the alarm entry at 0. Only then is the delay itself written, so the 15 found below
        // cannot stem from the wrong element.
        if (r.delay_element != 0) {
            ASSERT_EQ(Db_putval(15, r.delay_pnum, 1, 1, r.delay_element - 1), AOK);
            EXPECT_EQ(Db_getval(acfg_time_count, 1), 0) << "another element is no alarm delay";
            ASSERT_EQ(Db_putval(15, r.delay_pnum, 1, 1, r.delay_element), AOK);
        } else {
            ASSERT_EQ(Db_putval(15, r.delay_pnum, 1, 1), AOK);
        }
        EXPECT_EQ(Db_getval(acfg_time_count, 1), 15);
        // The count of 15 means nothing without its unit, so the hook is expected to write both.
        EXPECT_EQ(Db_getval(acfg_time_unit, 1), 1);
        EXPECT_EQ(Db_getval(acfg_time_count, 2), 0);
        EXPECT_EQ(Db_getval(acfg_time_count, 3), 0);
    }
}

// The networked controllers keep their defrost times in parameters of their own, yet they follow
// the same rule as the circuit defrosts: starts are spread from the first one, and a later start
// stays as written.
TEST_F(Refrigeration_hooks, NetworkedCircuitDefrostStarts)
{
    // A door controller circuit: two defrosts of 30 minutes spread from the first start; a
    // second start is kept as written.
    ASSERT_EQ(Db_putval(5, rfct_type, 1, 1), AOK);
    ASSERT_EQ(Db_putval(30, rfdc_max_time, 1, 1), AOK);
    ASSERT_EQ(Db_putval(100, rfdc_start_time, 1, 1, 1), AOK);
    // Two defrosts lie 720 minutes apart, so from 01:00 the second starts at 13:00. Here the first
    // start was stored before the count, and it is the count that spreads.
    ASSERT_EQ(Db_putval(2, rfdm_num_of_defr, 1, 1), AOK);
    EXPECT_EQ(Db_getval(rfdc_start_time, 1, 1, 2), 1300);
    ASSERT_EQ(Db_putval(1500, rfdc_start_time, 1, 1, 2), AOK);
    // Editing the second start must leave the first alone, so both are read again.
    EXPECT_EQ(Db_getval(rfdc_start_time, 1, 1, 1), 100);
    EXPECT_EQ(Db_getval(rfdc_start_time, 1, 1, 2), 1500);

    // A controller of the first kind with defrost control.
    ASSERT_EQ(Db_putval(2, rfct_type, 1, 2), AOK);
    ASSERT_EQ(Db_putval(1, rf52_defr_cntl, 1, 2), AOK);
    ASSERT_EQ(Db_putval(30, rf52_defr_duration_sp, 1, 2), AOK);
    ASSERT_EQ(Db_putval(2, rf52_defr_num_per_day_sp, 1, 2), AOK);
    ASSERT_EQ(Db_putval(600, rf52_defr_start_time_sp, 1, 2, 1), AOK);
    // Here the count was written before the first start, and it is the start that spreads: 06:00
    // plus twelve hours is 18:00. The two halves of the test thus cover both orders of writing.
    EXPECT_EQ(Db_getval(rf52_defr_start_time_sp, 1, 2, 2), 1800);
}

// Three different parameters can refer to a generic node: one of a circuit, one of a pack and one
// of the HVAC part. Whichever gives the node up, the device file chosen for it must go, or the
// next user of that node would start with someone else's description.
TEST_F(Refrigeration_hooks, GenericNodesGivenUpLoseTheirDeviceFile)
{
    struct row {
        uint16_t pnum;
        indexes idx;
    } rows[] = {{rfgn_addr, {1, 1, 1}}, {rfgn_pack, {1}}, {hvgn_addr, {1}}};
    for (const row& r : rows) {
        SetUp();
        SCOPED_TRACE(r.pnum);
        // One cell serves for the allocation, for reading the node back and for the release. Only
        // its value changes, so all three are sure to address the same element.
        cell c{r.pnum, r.idx, BP_ALLOCATE};
        ASSERT_EQ(Write(c), AOK);
        const int node = Read(c);
        ASSERT_GT(node, 0);
        // An ordinary write could be refused for a description that is not loaded, so the file
        // index is stored directly. It has to differ from 0, or the check at the end would pass
        // without any clearing.
        ASSERT_TRUE(Store_direct(octl_generic_file_idx, 4, node));  // no description loaded here
        c.value = BP_FREE;
        ASSERT_EQ(Write(c), AOK);
        // The node index was kept from before the release, because the reference itself no longer
        // holds it. The read goes to the node's own entry by that index.
        EXPECT_EQ(Db_getval(octl_generic_file_idx, BPINDEX, node), 0);
    }
}

// The link is kept on both sides: the air handler names its node, and the node holds the number of
// the air handler. Air handler 2 is used so that the number stored cannot be mistaken for a plain
// yes.
TEST_F(Refrigeration_hooks, ACoolingNodeLearnsItsAirHandler)
{
    ASSERT_EQ(Db_putval(BP_ALLOCATE, hvac_ct_addr, 2), AOK);
    const int node = Db_getval(hvac_ct_addr, 2);
    ASSERT_GT(node, 0);
    EXPECT_EQ(Db_getval(hvac_ct_ah_num, BPINDEX, node), 2);
}

// --- condensers, subcoolers, surge receivers and heat reclaim ----------------------------------

constexpr hook_case condenser_cases[] = {
    {"five fans cannot be paired: one output per fan",
     {},
     {rfcd_num_of_fans, {1}, 5},
     AOK,
     {{rfcd_air_paired_fans, {1}, 0}, {rfcd_fan_outp, {1, 5}, PT}, {rfcd_fan_outp, {1, 6}, 0},
      {rfcd_air_monitor_fans, {1}, 0}, {rfcd_fan_inp, {1, 5}, PT}}},
    {"six paired fans reduced to two: outputs 2 and 3 go, and rotation stops",
     {{rfcd_num_of_fans, {1}, 6}, {rfcd_auto_rotate, {1}, 1}},
     {rfcd_num_of_fans, {1}, 2},
     AOK,
     {{rfcd_fan_outp, {1, 1}, PT}, {rfcd_fan_outp, {1, 2}, 0}, {rfcd_fan_outp, {1, 3}, 0}, {rfcd_auto_rotate, {1}, 0},
      {rfcd_fan_inp, {1, 1}, PT}, {rfcd_fan_inp, {1, 2}, 0}}},
    {"eight paired fans reduced to six keep rotating: six fans reach the pairs' limit of four",
     {{rfcd_num_of_fans, {1}, 8}, {rfcd_auto_rotate, {1}, 1}},
     {rfcd_num_of_fans, {1}, 6},
     AOK,
     {{rfcd_auto_rotate, {1}, 1}, {rfcd_fan_outp, {1, 3}, PT}, {rfcd_fan_outp, {1, 4}, 0}}},
    {"eight paired fans reduced to four keep rotating: four is the pairs' limit itself",
     {{rfcd_num_of_fans, {1}, 8}, {rfcd_auto_rotate, {1}, 1}},
     {rfcd_num_of_fans, {1}, 4},
     AOK,
     {{rfcd_auto_rotate, {1}, 1}, {rfcd_fan_outp, {1, 2}, PT}, {rfcd_fan_outp, {1, 3}, 0}}},
    {"single fans reduced to two keep rotating",
     {{rfcd_air_paired_fans, {1}, 0}, {rfcd_num_of_fans, {1}, 3}, {rfcd_auto_rotate, {1}, 1}},
     {rfcd_num_of_fans, {1}, 2},
     AOK,
     {{rfcd_auto_rotate, {1}, 1}, {rfcd_fan_outp, {1, 2}, PT}, {rfcd_fan_outp, {1, 3}, 0}}},
    {"single fans reduced to one stop rotating",
     {{rfcd_air_paired_fans, {1}, 0}, {rfcd_num_of_fans, {1}, 3}, {rfcd_auto_rotate, {1}, 1}},
     {rfcd_num_of_fans, {1}, 1},
     AOK,
     {{rfcd_auto_rotate, {1}, 0}, {rfcd_fan_outp, {1, 1}, PT}, {rfcd_fan_outp, {1, 2}, 0}}},
    {"pairing three fans stops the rotation: fewer than four",
     {{rfcd_num_of_fans, {1}, 3}, {rfcd_auto_rotate, {1}, 1}},
     {rfcd_air_paired_fans, {1}, 1},
     AOK,
     {{rfcd_auto_rotate, {1}, 0}, {rfcd_fan_outp, {1, 1}, PT}, {rfcd_fan_outp, {1, 2}, 0}}},
    {"air-cooled style: split valve, drive and target control",
     {},
     {rfcd_cond_style, {1}, 1},
     AOK,
     {{rfcd_cntl_mthd, {1}, 2}, {rfcd_inv_cntl_type, {1}, 1}, {rfcd_split_fan, {1}, PT}, {rfcd_split_vlv, {1}, PT},
      {rfcd_inv_run, {1}, PT}, {rfcd_inv, {1}, PT}, {rfcd_vfx_cond, {1}, 0}}},
    {"air-cooled to evaporative frees the split points, sets two pumps and a louver",
     {{rfcd_cond_style, {1}, 1}},
     {rfcd_cond_style, {1}, 2},
     AOK,
     {{rfcd_split_fan, {1}, 0}, {rfcd_split_vlv, {1}, 0}, {rfcd_evap_num_of_pumps, {1}, 2},
      {rfcd_evap_pump_outp, {1, 2}, PT}, {rfcd_evap_pump_inp, {1, 2}, PT}, {rfcd_evap_louver, {1}, PT},
      {rfcd_evap_sump_enable, {1}, 1}, {rfcd_anlg_evap_sump_lvl, {1}, PT}}},
    {"water-cooled to no style restores the water settings",
     {{rfcd_cond_style, {1}, 3}, {rfcd_wcc_ctrl_water_supply, {1}, 1}},
     {rfcd_cond_style, {1}, 0},
     AOK,
     {{rfcd_wcc_temp_valve, {1}, 0}, {rfcd_wcc_ctrl_water_supply, {1}, 0}, {rfcd_wcc_pump_ctrl, {1, 1}, 0},
      {rfcd_cntl_sensor_type, {1}, 1}}},
    {"water-cooled style takes its valve",
     {},
     {rfcd_cond_style, {1}, 3},
     AOK,
     {{rfcd_wcc_temp_valve, {1}, PT}}},
    {"the first three-valve split on the ambient sensor starts from 52, 42 and 32",
     {{rfcd_cond_style, {1}, 1}},
     {rfcd_split_method, {1}, 3},
     AOK,
     {{rfcd_multi_split_temp, {1, 1}, 52}, {rfcd_multi_split_temp, {1, 2}, 42}, {rfcd_multi_split_temp, {1, 3}, 32},
      {rfcd_air_split_amb_diffl_sp, {1}, 4}, {rfcd_split_fan_multi, {1, 3}, PT}, {rfcd_split_vlv_multi, {1, 3}, PT},
      {rfcd_split_fan, {1}, 0}}},
    {"on the discharge sensor from 80, 60 and 40 psi",
     {{rfcd_cond_style, {1}, 1}, {rfcd_split_sensor, {1}, 1}},
     {rfcd_split_method, {1}, 1},
     AOK,
     {{rfcd_multi_split_psi, {1, 1}, 80}, {rfcd_multi_split_psi, {1, 3}, 40}, {rfcd_split_psi_deadband, {1}, 10},
      {rfcd_split_fan_multi, {1, 2}, PT}, {rfcd_split_fan_multi, {1, 3}, 0}}},
    {"two valves for three splits: two multi-stage points each",
     {{rfcd_cond_style, {1}, 1}},
     {rfcd_split_method, {1}, 2},
     AOK,
     {{rfcd_split_fan_multi, {1, 2}, PT}, {rfcd_split_vlv_multi, {1, 2}, PT}, {rfcd_split_fan_multi, {1, 3}, 0},
      {rfcd_split_vlv_multi, {1, 3}, 0}}},
    {"a drive: its run, bypass and drive points only",
     {{rfcd_inv_cntl_type, {1}, 1}},
     {rfcd_inv_cntl_type, {1}, 2},
     AOK,
     {{rfcd_vfx_cond, {1}, PT}, {rfcd_inv_bypass, {1}, PT}, {rfcd_inv_run, {1}, PT}, {rfcd_inv_reset, {1}, 0},
      {rfcd_inv_proof, {1}, 0}, {rfcd_inv_fault, {1}, 0}, {rfcd_inv, {1}, 0}}},
    {"no drive leaves target mode 2",
     {{rfcd_inv_cntl_type, {1}, 1}, {rfcd_cntl_mthd, {1}, 2}, {rfcd_target_mode, {1}, 2}},
     {rfcd_inv_cntl_type, {1}, 0},
     AOK,
     {{rfcd_target_mode, {1}, 3}, {rfcd_inv, {1}, 0}}},
    {"heat reclaim with no stages gets one water-heater stage",
     {},
     {rfhr_cntl_enabl, {1}, 1},
     AOK,
     {{rfhr_num_of_stages, {1}, 1}, {rfhr_type, {1, 1}, 5}, {rfhr_outp, {1, 1}, PT}, {rfhr_water_temp, {1, 1}, PT},
      {rfhr_global_inp, {1, 1}, 0}, {rfhr_outp, {1, 2}, 0}}},
    {"an HVAC stage takes a global input instead of the water sensor",
     {{rfhr_cntl_enabl, {1}, 1}},
     {rfhr_type, {1, 1}, 4},
     AOK,
     {{rfhr_water_temp, {1, 1}, 0}, {rfhr_global_inp, {1, 1}, PT}}},
    {"heat reclaim off frees its stages and its target",
     {{rfhr_cntl_enabl, {1}, 1}, {rfhr_num_of_stages, {1}, 2}, {rfcd_enable_htrclm_target, {1}, 1}},
     {rfhr_cntl_enabl, {1}, 0},
     AOK,
     {{rfhr_outp, {1, 1}, 0}, {rfhr_outp, {1, 2}, 0}, {rfhr_water_temp, {1, 2}, 0}, {rfcd_enable_htrclm_target, {1}, 0}}},
    {"an averaging sensor by temperature",
     {{rfcd_avg_cond_num, {1}, 2}},
     {rfcd_avg_cond_type, {1, 2}, 1},
     AOK,
     {{rfcd_avg_cond_temp, {1, 2}, PT}, {rfcd_avg_cond_pres, {1, 2}, 0}, {rfcd_avg_cond_pres, {1, 1}, PT}}},
    {"averaging sensors count from pressure",
     {},
     {rfcd_avg_cond_num, {1}, 3},
     AOK,
     {{rfcd_avg_cond_pres, {1, 3}, PT}, {rfcd_avg_cond_pres, {1, 4}, 0}, {rfcd_avg_cond_type, {1, 3}, 0}}},
    {"no fan proofs",
     {{rfcd_num_of_fans, {1}, 4}},
     {rfcd_air_monitor_fans, {1}, 2},
     AOK,
     {{rfcd_fan_inp, {1, 1}, 0}}},
    {"one proof per fan",
     {{rfcd_num_of_fans, {1}, 4}},
     {rfcd_air_monitor_fans, {1}, 0},
     AOK,
     {{rfcd_fan_inp, {1, 4}, PT}}},
    {"average control sensor: two pressures, target control",
     {},
     {rfcd_cntl_sensor_type, {1}, 3},
     AOK,
     {{rfcd_avg_cond_num, {1}, 2}, {rfcd_avg_cond_pres, {1, 2}, PT}, {rfcd_dsch_psi, {1}, PT}, {rfcd_cntl_mthd, {1}, 2}}},
    {"drop-leg control sensor needs the drop-leg temperature",
     {{rfcd_cond_style, {1}, 1}},
     {rfcd_cntl_sensor_type, {1}, 0},
     AOK,
     {{rfcd_dleg_temp, {1}, PT}, {rfcd_enable_hotgas_target, {1}, 0}}},
    {"drop-leg temperature monitoring",
     {},
     {rfcd_mntr_dleg_temp_sp, {1}, 1},
     AOK,
     {{rfcd_dleg_temp, {1}, PT}}},
    {"fan control by cut-in and cut-out ends the drive",
     {{rfcd_cntl_mthd, {1}, 2}, {rfcd_inv_cntl_type, {1}, 1}, {rfcd_target_mode, {1}, 1}},
     {rfcd_cntl_mthd, {1}, 1},
     AOK,
     {{rfcd_inv_cntl_type, {1}, 0}, {rfcd_target_mode, {1}, 3}, {rfcd_inv, {1}, 0}}},
    {"split valve off",
     {{rfcd_cond_style, {1}, 1}, {rfcd_split_method, {1}, 2}},
     {rfcd_air_split_valve_enabl, {1}, 0},
     AOK,
     {{rfcd_split_method, {1}, 0}, {rfcd_split_fan, {1}, 0}, {rfcd_split_fan_multi, {1, 1}, 0}}},
    {"a spray sensor needs the drop-leg pressure",
     {},
     {rfcd_spr_sensor_type, {1}, 1},
     AOK,
     {{rfcd_dleg_psi, {1}, PT}}},
    {"wet-bulb comparison needs the outside humidity",
     {},
     {rfcd_avg_cond_compare, {1}, 1},
     AOK,
     {{hvdh_outside_humidity, {}, PT}}},
    {"and frees it when nothing else needs it",
     {{rfcd_avg_cond_compare, {1}, 1}},
     {rfcd_avg_cond_compare, {1}, 0},
     AOK,
     {{hvdh_outside_humidity, {}, 0}}},
    {"inlet temperature monitoring",
     {},
     {rfcd_monitor_inlet_temp_enable, {1}, 1},
     AOK,
     {{rfcd_inlet_temp, {1}, PT}}},
    {"splitting on discharge ends the pressure override",
     {{rfcd_air_split_psi_ovrd_enabl, {1}, 1}},
     {rfcd_split_sensor, {1}, 1},
     AOK,
     {{rfcd_air_split_psi_ovrd_enabl, {1}, 0}}},
    {"clearing the drive bypass",
     {},
     {rfcd_clear_inv_bypass, {1}, 1},
     AOK,
     {{rfcd_inv_bypass_stat, {1}, 2}}},
    {"fan style 2: two fans by cut-in and cut-out",
     {},
     {rfcd_fan_style, {1}, 2},
     AOK,
     {{rfcd_cntl_mthd, {1}, 1}, {rfcd_num_of_fans, {1}, 2}, {rfcd_air_paired_fans, {1}, 0}, {rfcd_fan_outp, {1, 2}, PT}}},
    {"fan style 0: one fan",
     {},
     {rfcd_fan_style, {1}, 0},
     AOK,
     {{rfcd_num_of_fans, {1}, 1}, {rfcd_fan_outp, {1, 1}, PT}}},
    {"target mode 1 has no drive",
     {{rfcd_cntl_mthd, {1}, 2}, {rfcd_inv_cntl_type, {1}, 1}},
     {rfcd_target_mode, {1}, 1},
     AOK,
     {{rfcd_inv_cntl_type, {1}, 0}}},
    {"spray valve control",
     {{rfcd_enable_bleed_split, {1}, 1}},
     {rfcd_enable_zodiriruzoz, {1}, 1},
     AOK,
     {{rfcd_spr_valve, {1}, PT}, {rfcd_enable_bleed_split, {1}, 0}, {rfcd_dsch_psi, {1}, PT}, {rfcd_dleg_temp, {1}, PT}}},
    {"spray valve control off",
     {{rfcd_enable_zodiriruzoz, {1}, 1}, {rfcd_enable_bleed, {1}, 1}, {rfcd_spr_sensor_type, {1}, 1}},
     {rfcd_enable_zodiriruzoz, {1}, 0},
     AOK,
     {{rfcd_spr_valve, {1}, 0}, {rfcd_enable_bleed, {1}, 0}, {rfcd_bleed_valve, {1}, 0}, {rfcd_spr_sensor_type, {1}, 0},
      {rfcd_dleg_psi, {1}, 0}}},
    {"bleed valve",
     {},
     {rfcd_enable_bleed_split, {1}, 1},
     AOK,
     {{rfcd_bleed_valve, {1}, PT}}},
    {"water supply control: the first pump",
     {},
     {rfcd_wcc_ctrl_water_supply, {1}, 1},
     AOK,
     {{rfcd_wcc_pump_ctrl, {1, 1}, PT}, {rfcd_wcc_pump_ctrl_proof, {1, 1}, PT}}},
    {"water supply control off ends the pumps, flow and tower",
     {{rfcd_wcc_ctrl_water_supply, {1}, 1}, {rfcd_wcc_use_alt_pumps, {1}, 1}, {rfcd_wcc_alt_pump_interval, {1}, 20},
      {rfcd_wcc_mntr_water_flow, {1}, 1}, {rfcd_wcc_ctrl_cooling_tower, {1}, 1}},
     {rfcd_wcc_ctrl_water_supply, {1}, 0},
     AOK,
     {{rfcd_wcc_use_alt_pumps, {1}, 0}, {rfcd_wcc_alt_pump_interval, {1}, 12}, {rfcd_wcc_water_flow, {1}, 0},
      {rfcd_wcc_tower_fan, {1}, 0}, {rfcd_wcc_pump_ctrl, {1, 2}, 0}, {rfcd_wcc_pump_ctrl, {1, 1}, 0}}},
    {"water temperatures in and out",
     {{rfcd_wcc_mntr_water_in_temp, {1}, 1}},
     {rfcd_wcc_mntr_water_out_temp, {1}, 1},
     AOK,
     {{rfcd_wcc_water_in_temp, {1}, PT}, {rfcd_wcc_water_out_temp, {1}, PT}}},
    {"alternating pumps",
     {{rfcd_evap_pump_status, {1, 2}, 3}},
     {rfcd_wcc_use_alt_pumps, {1}, 1},
     AOK,
     {{rfcd_wcc_pump_ctrl, {1, 2}, PT}, {rfcd_wcc_pump_ctrl_proof, {1, 2}, PT}, {rfcd_evap_pump_status, {1, 2}, 0}}},
    {"the discharge temperature sensor stays while it controls",
     {{rfcd_wcc_mntr_dsch_temp, {1}, 1}, {rfcd_wcc_ctrl_snsr_type, {1}, 1}},
     {rfcd_wcc_mntr_dsch_temp, {1}, 1},
     AOK,
     {{rfcd_cond_temp, {1}, PT}, {rfcd_wcc_mntr_dsch_temp, {1}, 1}}},
    {"temperature control of a water-cooled condenser",
     {{rfcd_wcc_mntr_dsch_temp, {1}, 1}},
     {rfcd_wcc_ctrl_snsr_type, {1}, 1},
     AOK,
     {{rfcd_cond_temp, {1}, PT}, {rfcd_dsch_psi, {1}, 0}, {rfcd_wcc_mntr_dsch_temp, {1}, 0}}},
    {"louver control",
     {},
     {rfcd_evap_louver_cntl_enabl, {1}, 1},
     AOK,
     {{rfcd_evap_louver, {1}, PT}}},
    {"one pump fewer",
     {{rfcd_evap_num_of_pumps, {1}, 2}},
     {rfcd_evap_num_of_pumps, {1}, 1},
     AOK,
     {{rfcd_evap_pump_outp, {1, 1}, PT}, {rfcd_evap_pump_outp, {1, 2}, 0}, {rfcd_evap_pump_inp, {1, 2}, 0}}},
    {"dump valve off ends its schedule and freeze protection",
     {{rfcd_evap_dump_vlv_enabl, {1}, 1}, {rfcd_evap_dump_vlv_sched_enabl, {1}, 1}, {rfcd_evap_dump_frzprot_enabl, {1}, 1}},
     {rfcd_evap_dump_vlv_enabl, {1}, 0},
     AOK,
     {{rfcd_evap_dump_vlv, {1}, 0}, {rfcd_evap_dump_vlv_sched_enabl, {1}, 0}, {rfcd_evap_dump_frzprot_enabl, {1}, 0}}},
    {"fill valve on an evaporative condenser with a level switch",
     {{rfcd_cond_style, {1}, 2}, {rfcd_evap_sump_lvl_type, {1}, 1}},
     {rfcd_evap_fill_vlv_enabl, {1}, 1},
     AOK,
     {{rfcd_evap_fill_vlv, {1}, PT}, {rfcd_digi_evap_sump_lvl, {1}, PT}}},
    {"a level sensor instead of the switch",
     {{rfcd_cond_style, {1}, 2}, {rfcd_evap_sump_lvl_type, {1}, 1}, {rfcd_evap_fill_vlv_enabl, {1}, 1}},
     {rfcd_evap_sump_lvl_type, {1}, 0},
     AOK,
     {{rfcd_digi_evap_sump_lvl, {1}, 0}, {rfcd_anlg_evap_sump_lvl, {1}, PT}}},
    {"water flow switch",
     {},
     {rfcd_evap_water_flow_mntr, {1}, 2},
     AOK,
     {{rfcd_digi_evap_flow, {1}, PT}}},
    {"sump monitoring off ends the fill valve",
     {{rfcd_cond_style, {1}, 2}, {rfcd_evap_fill_vlv_enabl, {1}, 1}},
     {rfcd_evap_sump_enable, {1}, 0},
     AOK,
     {{rfcd_evap_fill_vlv_enabl, {1}, 0}, {rfcd_evap_fill_vlv, {1}, 0}, {rfcd_anlg_evap_sump_lvl, {1}, 0}}},
    {"freeze protection off ends its overrides",
     {{rfcd_evap_ovr_frzprot_hi_enabl, {1}, 1}, {rfcd_evap_dump_frzprot_enabl, {1}, 1}},
     {rfcd_evap_freeze_protect, {1}, 0},
     AOK,
     {{rfcd_evap_ovr_frzprot_hi_enabl, {1}, 0}, {rfcd_evap_dump_frzprot_enabl, {1}, 0}}},
    {"fan motor count is taken as it is",
     {},
     {rfcd_evap_fan_motor_cnt, {1}, 2},
     AOK,
     {{rfcd_evap_fan_motor_cnt, {1}, 2}}},
    {"cooling tower",
     {},
     {rfcd_wcc_ctrl_cooling_tower, {1}, 1},
     AOK,
     {{rfcd_wcc_tower_sump_temp, {1}, PT}, {rfcd_wcc_tower_fan, {1}, PT}, {rfcd_wcc_tower_fan_proof, {1}, PT}}},
    {"cooling tower off ends spray and fan control",
     {{rfcd_wcc_ctrl_cooling_tower, {1}, 1}, {rfcd_wcc_tower_fan_control, {1}, 1}, {rfcd_wcc_ctrl_tower_spray, {1}, 1}},
     {rfcd_wcc_ctrl_cooling_tower, {1}, 0},
     AOK,
     {{rfcd_wcc_tower_fan_control, {1}, 0}, {rfcd_wcc_ctrl_tower_spray, {1}, 0}, {rfcd_wcc_tower_spray, {1}, 0},
      {rfcd_wcc_tower_fan, {1}, 0}, {rfcd_inv, {1}, 0}}},
    {"tower fan on an inverter",
     {{rfcd_wcc_ctrl_cooling_tower, {1}, 1}},
     {rfcd_wcc_tower_fan_control, {1}, 1},
     AOK,
     {{rfcd_wcc_tower_fan, {1}, 0}, {rfcd_inv, {1}, PT}, {rfcd_inv_fault, {1}, PT}, {rfcd_vfx_cond, {1}, 0}}},
    {"tower fan on a drive",
     {{rfcd_wcc_ctrl_cooling_tower, {1}, 1}, {rfcd_wcc_tower_fan_control, {1}, 1}},
     {rfcd_wcc_tower_fan_control, {1}, 2},
     AOK,
     {{rfcd_vfx_cond, {1}, PT}, {rfcd_inv_run, {1}, PT}, {rfcd_inv_bypass, {1}, PT}, {rfcd_inv, {1}, 0},
      {rfcd_inv_fault, {1}, 0}, {rfcd_wcc_tower_fan, {1}, 0}}},
    {"tower spray",
     {},
     {rfcd_wcc_ctrl_tower_spray, {1}, 1},
     AOK,
     {{rfcd_wcc_tower_spray, {1}, PT}, {rfcd_wcc_tower_spray_proof, {1}, PT}}},
    {"a second subcooler valve",
     {{rfsc_num_of_valves, {2}, 1}},
     {rfsc_num_of_valves, {2}, 2},
     AOK,
     {{rfsc_outp, {2, 1}, PT}, {rfsc_outp, {2, 2}, PT}}},
    {"surge control",
     {},
     {rfsu_cntl_enabl, {1}, 1},
     AOK,
     {{rfsu_outp, {1}, PT}, {rfcd_dleg_temp, {1}, PT}}},
    {"liquid level by switch",
     {{rfsu_mntr_liq_lvl_type, {1}, 0}},
     {rfsu_mntr_liq_lvl_type, {1}, 1},
     AOK,
     {{rfsu_liq_lvl_anlg_inp, {1}, 0}, {rfsu_liq_lvl_digi_inp, {1}, PT}}},
    {"no liquid level",
     {{rfsu_mntr_liq_lvl_type, {1}, 1}},
     {rfsu_mntr_liq_lvl_type, {1}, 2},
     AOK,
     {{rfsu_liq_lvl_anlg_inp, {1}, 0}, {rfsu_liq_lvl_digi_inp, {1}, 0}}},
    {"a second heat-reclaim stage",
     {{rfhr_cntl_enabl, {1}, 1}},
     {rfhr_num_of_stages, {1}, 2},
     AOK,
     {{rfhr_type, {1, 2}, 5}, {rfhr_outp, {1, 2}, PT}, {rfhr_water_temp, {1, 2}, PT}}},
    {"the second heat-reclaim stage removed frees its points",
     {{rfhr_cntl_enabl, {1}, 1}, {rfhr_num_of_stages, {1}, 2}},
     {rfhr_num_of_stages, {1}, 1},
     AOK,
     {{rfhr_outp, {1, 1}, PT}, {rfhr_water_temp, {1, 1}, PT}, {rfhr_outp, {1, 2}, 0}, {rfhr_water_temp, {1, 2}, 0}}},
    {"one proof per pair: three inputs for six paired fans",
     {{rfcd_num_of_fans, {1}, 6}, {rfcd_air_paired_fans, {1}, 1}, {rfcd_air_monitor_fans, {1}, 2}},
     {rfcd_air_monitor_fans, {1}, 1},
     AOK,
     {{rfcd_fan_inp, {1, 3}, PT}, {rfcd_fan_inp, {1, 4}, 0}}},
    {"two fans paired into one pair stop rotating",
     {{rfcd_air_paired_fans, {1}, 0}, {rfcd_num_of_fans, {1}, 2}, {rfcd_auto_rotate, {1}, 1}},
     {rfcd_air_paired_fans, {1}, 1},
     AOK,
     {{rfcd_auto_rotate, {1}, 0}, {rfcd_fan_outp, {1, 1}, PT}, {rfcd_fan_outp, {1, 2}, 0}}},
    {"four fans paired into two pairs keep rotating",
     {{rfcd_air_paired_fans, {1}, 0}, {rfcd_num_of_fans, {1}, 4}, {rfcd_auto_rotate, {1}, 1}},
     {rfcd_air_paired_fans, {1}, 1},
     AOK,
     {{rfcd_auto_rotate, {1}, 1}, {rfcd_fan_outp, {1, 2}, PT}, {rfcd_fan_outp, {1, 3}, 0}}},
    {"a split changed from three valves to two keeps the set points already made",
     {{rfcd_cond_style, {1}, 1}, {rfcd_split_method, {1}, 3}, {rfcd_multi_split_temp, {1, 1}, 60}},
     {rfcd_split_method, {1}, 1},
     AOK,
     {{rfcd_multi_split_temp, {1, 1}, 60}, {rfcd_split_fan_multi, {1, 2}, PT}, {rfcd_split_fan_multi, {1, 3}, 0}}},
    {"fan style 1: six fans",
     {{rfcd_fan_style, {1}, 0}},
     {rfcd_fan_style, {1}, 1},
     AOK,
     {{rfcd_num_of_fans, {1}, 6}}},
    {"a third averaging sensor makes every sensor a pressure again",
     {{rfcd_avg_cond_num, {1}, 2}, {rfcd_avg_cond_type, {1, 2}, 1}},
     {rfcd_avg_cond_num, {1}, 3},
     AOK,
     {{rfcd_avg_cond_type, {1, 2}, 0}, {rfcd_avg_cond_temp, {1, 2}, 0}, {rfcd_avg_cond_pres, {1, 2}, PT}}},
};

// Runs the condenser table. Many rows rest on one relation: paired fans share an output, so six
// fans use three outputs and two fans use one. Rotation needs at least two outputs to change
// between, which means four fans in pairs but only two single fans. Reducing eight paired fans to
// four therefore keeps rotation on, while reducing six to two ends it.
TEST_F(Refrigeration_hooks, CondenserRows)
{
    for (const hook_case& c : condenser_cases) {
        SetUp();
        Run(c);
        if (HasFatalFailure()) return;
    }
}

// Whether the element is on the on-demand history list.
bool Registered(uint16_t pnum, int i1, int i2 = 0)
{
    // The list is used from entry 1 up to this number, so entries behind it are not looked at,
    // whatever they still hold.
    const int n = Db_getval(odp_num_of_allocated_odps);
    for (int k = 1; k <= n; ++k) {
        if (Db_getval(odp_param_num, k) != pnum) continue;
        // Both indexes must agree. For a parameter with one index the second argument is expected
        // to be 0, which is also the default of i2; a caller asking for one fan has to pass the
        // fan number.
        if (Db_getval(odp_param_args, k, 1) == i1 && Db_getval(odp_param_args, k, 2) == i2) return true;
    }
    return false;
}

// The set points kept in the history are those that the control in force uses. Each change of
// method or sensor must both add the new ones and remove the old, so the test checks presence and
// absence after every step.
TEST_F(Refrigeration_hooks, CondenserSetPointsLoggedFollowTheControlMethod)
{
    ASSERT_EQ(Db_putval(1, rfcd_cond_style, 1), AOK);  // target control on discharge pressure
    EXPECT_TRUE(Registered(rfcd_target_dsch_psi_sp, 1));
    // Six fans in pairs give three outputs, which decides how many cut-in and cut-out set points
    // are expected after the next write: numbers 1 to 3 and no fourth.
    ASSERT_EQ(Db_putval(6, rfcd_num_of_fans, 1), AOK);
    ASSERT_EQ(Db_putval(1, rfcd_cntl_mthd, 1), AOK);  // cut-in and cut-out of three fan pairs
    EXPECT_FALSE(Registered(rfcd_target_dsch_psi_sp, 1));
    EXPECT_TRUE(Registered(rfcd_fan_ci_sp, 1, 3));
    EXPECT_TRUE(Registered(rfcd_fan_co_sp, 1, 3));
    EXPECT_FALSE(Registered(rfcd_fan_ci_sp, 1, 4));
    ASSERT_EQ(Db_putval(2, rfcd_cntl_sensor_type, 1), AOK);  // a temperature: back to a target
    EXPECT_TRUE(Registered(rfcd_target_temp, 1));
    EXPECT_TRUE(Registered(rfcd_sat_dsch_temp, 1));
    // Fan 1 stands for the whole cut-in set here. It would be the first to be found if the old
    // entries had been left on the list.
    EXPECT_FALSE(Registered(rfcd_fan_ci_sp, 1, 1));
}

// Uses rack 2, so that the 1-based index of the parameter and the 0-based one of lead_cond_fan
// differ visibly: rack 2 is entry 1 of the array. An update without the conversion would leave the
// 4 in place.
TEST_F(Refrigeration_hooks, RotationOffRestartsFromTheFirstFan)
{
    ASSERT_EQ(Db_putval(1, rfcd_auto_rotate, 2), AOK);
    // Set directly, as if rotation had already moved on to fan 4. Without this the array could
    // hold 1 from the start and the check would prove nothing.
    lead_cond_fan[1] = 4;
    ASSERT_EQ(Db_putval(0, rfcd_auto_rotate, 2), AOK);
    EXPECT_EQ(lead_cond_fan[1], 1);
}

}  // namespace

}  // namespace refrigeration_hooks_test_file
