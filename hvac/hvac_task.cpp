// The HVAC task and its unit cycle.
#include "hvac/hvac_task.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "alarms/alarms.h"
#include "hvac/network_units.h"
#include "hvac/schedules.h"
#include "hvac/sensors.h"
#include "hvac/stage_sequencer.h"
#include "hvac/unit_points.h"
#include "hvac/unit_steps.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/task.h"
#include "kernel/timer.h"

// Stepped only by Start_message, one state for each start message, and cleared by Hvac_install.
// The two counting functions at the end of the file mirror its transitions, so a change to the
// states must be made in both places.
uint8_t HVAC_init_message_count;
// Zero or less means that no timer exists: Hvac_setup then creates one, and Hvac_install deletes
// only an id above zero.
int32_t HVAC_timer;
uint32_t hvac_cycle_count;
uint8_t hvac_unit;
dimension_list hvac_dims;
float hvac_outside_db;
float hvac_zone_db;
bool hvac_store_open;
// Counts control passes, not seconds. Hvac_cycle raises it before the units run and clears it
// after the last one, so every unit of a pass sees the same count.
uint8_t hvac_safety_count;
uint8_t hvac_fan_type;

uint8_t hvac_fan_speed_sel;
uint8_t hvac_fan_hi_on;
uint8_t hvac_fan_lo_on;
uint8_t hvac_last_speed;
float hvac_fan_speed_cmd;
float hvac_bypass_cmd;
uint8_t hvac_dehum_active;
uint8_t hvac_high_supply;

uint8_t hvac_fan_fail[HVAC_MAX_UNITS + 1];
uint8_t hvac_inv_state[HVAC_MAX_UNITS + 1];
uint8_t hvac_inv_run[HVAC_MAX_UNITS + 1];
temp_pi hvac_fan_pi[HVAC_MAX_UNITS + 1];
trend_reg hvac_gas_reg[HVAC_MAX_UNITS + 1];

namespace {

constexpr int HVAC_TASK_ID = 204;
constexpr int ONE_SECOND_TICKS = 10;
constexpr int POINT_RO = 1;
constexpr int INSIDE_HUMIDITY_SENSORS = 5;
constexpr int ALARM_HI_HUMIDITY = 57;
constexpr int COOL_STAGES = 6;
constexpr int HEAT_RECLAIM_STAGES = 4;
constexpr int AUX_HEAT_STAGES = 5;
// Cooling stage status "off", heat stage status "off", damper status "closed, no schedule".
constexpr int COOL_STAGE_OFF = 8;
constexpr int HEAT_STAGE_OFF = 4;
constexpr int DAMPER_CLOSED = 3;
constexpr int FAN_OFF = 2;
// The override statuses of a relay that the control itself holds (1 held, 3 forced off, 5).
bool Held_by_control(int status) { return status == 1 || status == 3 || status == 5; }

enum unit_type : uint8_t {
    UNIT_LOCAL_0 = 0,
    UNIT_LOCAL_1 = 1,
    UNIT_ROOFTOP = 2,
    UNIT_SEQUENCED = 3,
    UNIT_CT_4 = 4,
    UNIT_CT_5 = 5,
    UNIT_CR = 6,
    UNIT_GENERIC = 7,
};

// The settings of the units that every control pass reads for each unit, each read where it is
// stored in a pass over the units.
hvac_points::units_setting unit_exists(hvac_ahu_exists);
hvac_points::units_setting zone_deadband(hvac_zone_deadband);
hvac_points::units_setting control_method(hvac_cntl_mthd);
hvac_points::units_setting fan_type(hvfn_fan_type);
hvac_points::units_setting unit_status(hvac_status);
// Has the cooling stage as a second index, hence the extra dimension; Dehumidification_status
// looks at stage 1 only.
hvac_points::units_setting dehum_status(hvac_dehum_status, DIM_CLS);
hvac_points::units_setting dehum_type(hvdh_type);
hvac_points::units_setting cool_stages(hvcl_num_of_cool_stages);
hvac_points::units_setting speed_store_hours(hvfn_def_speed_dur_store_hrs);
hvac_points::units_setting speed_off_hours(hvfn_def_speed_dur_off_hrs);

// The clamp keeps a unit number inside the per-unit arrays, whose last index is HVAC_MAX_UNITS. A
// stored -3 gives 0, and 60 gives 45.
int Num_of_units()
{
    const int n = Db_getval(hvac_num_of_ahu);
    return n < 0 ? 0 : n > HVAC_MAX_UNITS ? HVAC_MAX_UNITS : n;
}

// Keeps the unit number and the dimension list in step. It must run before any step of a unit,
// since the steps take their unit from these two and not from an argument.
void Select_unit(int unit)
{
    hvac_unit = uint8_t(unit);
    hvac_dims.index[DIM_AH] = unit;
}

// The node address of the point a network reference of the unit names; 0 when the reference
// is not assigned.
int Node_of(uint16_t reference, int unit)
{
    bp_addr a{};
    return Hvac_network_node(reference, unit, &a) ? a.node : 0;
}

// No limit is compared here: the value of each sensor that reads without error goes to
// Report_alarm.
void Inside_humidity_alarms()
{
    for (int s = 1; s <= INSIDE_HUMIDITY_SENSORS; ++s) {
        // Starts as an error, so only a successful read that returns 0 lets the sensor through.
        uint8_t error = 1;
        if (Db_cgetb(&error, anlg_value_error, glob_inside_humidity, s) == 0 || error != 0) continue;
        float value = 0;
        if (Db_cgetf(&value, anlg_current_value, glob_inside_humidity, s) == 0) continue;
        Report_alarm(ALARM_HI_HUMIDITY, uint8_t(s), 0, 0, value);
    }
}

// The working state is cleared even for a unit that is not configured; the database statuses and
// the two regulators are set only for one that exists.
void Setup_unit(int unit)
{
    hvac_inv_state[unit] = 0;
    hvac_inv_run[unit] = 0;
    hvac_fan_fail[unit] = 0;
    if (Db_getval(hvac_ahu_exists, unit) == 0) return;
    Gl_putval(HVAC_STATUS_NORMAL, hvac_status, unit);
    Gl_putval(FAN_OFF, hvac_fan_status, unit);
    Gl_putval(DAMPER_CLOSED, hvac_damper_status, unit);
    for (int s = 1; s <= COOL_STAGES; ++s) {
        Gl_putval(0, hvac_dehum_status, unit, s);
        Gl_putval(COOL_STAGE_OFF, hvac_cool_status, unit, s);
    }
    for (int s = 1; s <= HEAT_RECLAIM_STAGES; ++s) Gl_putval(HEAT_STAGE_OFF, hvac_heat_status, unit, s);
    for (int s = 1; s <= AUX_HEAT_STAGES; ++s) Gl_putval(HEAT_STAGE_OFF, hvac_aux_heat_status, unit, s);
    Init_temp_pi(&hvac_fan_pi[unit]);
    // The gas valve regulator starts from the low fire position, not from zero.
    Init_trend_regulator(&hvac_gas_reg[unit], float(Db_getval(hvht_gas_valve_low_fire_pos, unit)));
}

// The readings come first, then the control decisions, then the outputs that act on them, all
// inside one unit pass and one sensor pass. The variable value only receives results; nothing here
// reads it.
void Local_unit(uint8_t type)
{
    hvac_points::Unit_pass_open();
    Hvac_sensor_pass_open();
    float value = 0;
    Hvac_humidity(&value);
    Hvac_control_temp(&value, 1);
    Hvac_control_temp(&value, 0);
    Hvac_return_air(&value);
    Hvac_supply_air(&value);
    if (type == UNIT_SEQUENCED) Hvac_dewpoints();
    // Must be set before Hvac_unit_control, which uses it to choose between the store-hours and
    // the off-hours fan speed.
    hvac_store_open = Hvac_store_hours();
    Hvac_unit_control();
    Hvac_outputs();
    Hvac_sensor_pass_close();
    hvac_points::Unit_pass_close();
}

void Control_unit(int unit)
{
    Select_unit(unit);
    hvac_zone_db = zone_deadband.Getfval(unit);
    const auto type = uint8_t(control_method.Getval(unit));
    switch (type) {
    case UNIT_ROOFTOP:
        Hvac_safeties();
        Rtc_status_update(unit);
        Rtc_send_safeties(unit);
        break;
    case UNIT_CT_4:
    case UNIT_CT_5:
        // Without an assigned node both transfers are skipped, but the safeties below still run.
        if (const int node = Node_of(hvac_ct_addr, unit)) {
            Ct_send_group_temps(unit);
            Ct_send_schedules(unit, node);
        }
        Hvac_safeties();
        break;
    case UNIT_CR:
        // This test is reached only in a control pass, so both rhythms must meet: with a pass on
        // every third cycle, an update comes once in 30 cycles, not once in 10.
        if (hvac_cycle_count % 10 == 0) {
            if (const int node = Node_of(hvcr_addr, unit)) Cr_update(unit, node, hvac_cycle_count);
        }
        break;
    case UNIT_LOCAL_0:
    case UNIT_LOCAL_1:
    case UNIT_SEQUENCED:
        Local_unit(type);
        break;
    case UNIT_GENERIC:
        Hvac_generic_device();
        break;
    default:
        break;
    }
}

// A sequenced unit qualifies at once and dehumidifier type 2 needs no cooling stage; any other
// unit needs at least one.
bool Is_dehumidifier_candidate(uint8_t type)
{
    if (type == UNIT_SEQUENCED) return true;
    if (dehum_type.Getval(hvac_unit) == 2) return true;
    return cool_stages.Getval(hvac_unit) != 0;
}

// Runs after the cooling and heating control, so the dehumidifying status replaces what they
// wrote, and before Hvac_fan_control, so that the speed chosen here is in place by then.
void Dehumidification_status(uint8_t type)
{
    const int unit = hvac_unit;
    if (Is_dehumidifier_candidate(type) && dehum_status.Getval(unit, 1) != 0) {
        Gl_putval(HVAC_STATUS_DEHUMIDIFYING, hvac_status, unit);
        // Replaces the speed that Hvac_unit_control selected earlier in the same pass. Units with
        // other fan types keep the selection as it stands.
        if (type == UNIT_SEQUENCED)
            hvac_fan_speed_sel = 1;
        else if (hvac_fan_type == HVAC_FAN_TWO_SPEED)
            hvac_fan_speed_sel = uint8_t(Db_getval(hvdh_fan_speed, unit));
    } else if (unit_status.Getval(unit) == HVAC_STATUS_DEHUMIDIFYING) {
        // Only a status that still says dehumidifying is taken back to normal; a cooling, heating
        // or shutdown status is left alone.
        Gl_putval(HVAC_STATUS_NORMAL, hvac_status, unit);
    }
}

// An overridden speed relay that is on does not stay on beside the other speed.
void Two_speed_override_guard()
{
    const int unit = hvac_unit;
    const auto guard = [unit](uint16_t relay, uint8_t other_on) {
        const int bp = Db_checkbp(relay, unit);
        // Nothing to do when the relay has no point or the other speed is not on.
        if (bp == 0 || other_on != 1) return;
        if (Db_getval(digi_override_status, BPINDEX, bp) == 0) return;
        if (Db_getval(digi_current_value, BPINDEX, bp) == 0) return;
        // Only the value is cleared. The override status stays, so the guard acts again in a later
        // pass if the relay is found on.
        Gl_putval(0, digi_current_value, BPINDEX, bp);
    };
    guard(hvfn_lo_speed, hvac_fan_hi_on);
    guard(hvfn_hi_speed, hvac_fan_lo_on);
}

void Start_message()
{
    switch (HVAC_init_message_count) {
    case 0:
        Hvac_outputs_off();
        HVAC_init_message_count = 1;
        break;
    case 1:
        Hvac_setup();
        HVAC_init_message_count = 2;
        break;
    case 2:
        // A time of 0 stops the timer without deleting it, so state 3 can start the same timer
        // again.
        Start_timer(HVAC_timer, 0);
        HVAC_init_message_count = 3;
        break;
    case 3:
        // Goes back to state 2 without Hvac_setup, so the countdowns and stage statuses continue
        // from where they stood.
        Start_timer(HVAC_timer, ONE_SECOND_TICKS);
        HVAC_init_message_count = 2;
        break;
    default:
        // The cases above lead only to states 1 to 3, so this branch catches a value outside the
        // sequence and returns it to state 0. The outputs are released if the timer cannot be
        // started.
        if (Start_timer(HVAC_timer, ONE_SECOND_TICKS) != 0) Hvac_outputs_off();
        HVAC_init_message_count = 0;
        break;
    }
}

}  // namespace

void Hvac_install()
{
    // The timer has to be deleted before its id is cleared, as the id is the only handle to it
    // kept here.
    if (HVAC_timer > 0) Delete_timer(HVAC_timer);
    HVAC_timer = 0;
    HVAC_init_message_count = 0;
    hvac_cycle_count = 0;
    hvac_unit = 0;
    hvac_dims = dimension_list{};
    hvac_outside_db = hvac_zone_db = 0.0f;
    hvac_store_open = false;
    hvac_safety_count = hvac_fan_type = 0;
    hvac_fan_speed_sel = hvac_fan_hi_on = hvac_fan_lo_on = hvac_last_speed = 0;
    hvac_fan_speed_cmd = hvac_bypass_cmd = 0.0f;
    hvac_dehum_active = hvac_high_supply = 0;
    for (int u = 0; u <= HVAC_MAX_UNITS; ++u) {
        hvac_fan_fail[u] = hvac_inv_state[u] = hvac_inv_run[u] = 0;
        hvac_fan_pi[u] = temp_pi{};
        hvac_gas_reg[u] = trend_reg{};
    }
    Hvac_sequencer_reset();
    Set_task_entry(hvacid, Hvac_task);
}

void Hvac_task(task_msg* msg)
{
    Mark_task_running(HVAC_TASK_ID);
    if (msg) {
        switch (Msg_kind(msg)) {
        case MSG_KIND_TIMER:
            Hvac_cycle();
            Rtc_send_values();
            // Re-armed after the cycle's work, so the second is counted from the end of that work.
            Start_timer(HVAC_timer, ONE_SECOND_TICKS);
            break;
        case MSG_KIND_START:
            Start_message();
            break;
        default:
            break;
        }
    }
    Release_buffer(msg, HVAC_TASK_ID);
}

// Only posts a message; the cycle itself runs in Hvac_task when that message is received.
void Hvac_timer_callback(int timer_id) { Send_timer_tick(timer_id, hvacid, 3); }

void Hvac_outputs_off()
{
    // Element 0 is the count and the point indexes follow from element 1, so 256 bytes hold the
    // longest list a one-byte count can describe.
    uint8_t list[256] = {};
    if (Db_getbp(list, POINT_RO, nullptr, "AH") != AOK || list[0] == 0) return;
    for (int k = 1; k <= list[0]; ++k) {
        const uint8_t bp = list[k];
        bp_addr a{};
        Bp_from_bpidx(&a, POINT_RO, bp);
        // A point without a node address is passed over, and its override status is left as well.
        if (a.node == 0) continue;
        Gl_putval(0, digi_current_value, BPINDEX, int(bp));
        // Statuses 1, 3 and 5 go back to 0; any other, such as 2, is not the control's own hold
        // and survives.
        if (Held_by_control(Db_getval(digi_override_status, BPINDEX, int(bp))))
            Gl_putval(0, digi_override_status, BPINDEX, int(bp));
    }
}

void Hvac_setup()
{
    Hvac_stop_countdowns();
    const int units = Num_of_units();
    for (int unit = 1; unit <= units; ++unit) Setup_unit(unit);
    // The countdowns are loaded after Hvac_stop_countdowns, which would otherwise stop them again.
    Hvac_cd_set(&hvac_cd.control_pass, uint16_t(Db_getval(syst_hvac_algo_interval)));
    Hvac_cd_set(&hvac_cd.rtc_transfer, uint16_t(Db_getval(rtc_global_update_interval)));
    // A restart after a failed start keeps the timer it already has.
    if (HVAC_timer <= 0 && Create_timer(&HVAC_timer, 0, Hvac_timer_callback) != 0) {
        PcPrintf("ERROR: HVAC task: no timer slot free, control not started\n");
        // Leaves the id at "no timer", so that a later set-up tries to create one again.
        HVAC_timer = 0;
        return;
    }
    Start_timer(HVAC_timer, ONE_SECOND_TICKS);
}

void Hvac_cycle()
{
    ++hvac_cycle_count;
    // Ticks on every cycle, including those that return below without a control pass, because the
    // countdowns are in seconds.
    Hvac_tick_countdowns();
    const auto interval = uint16_t(Db_getval(syst_hvac_algo_interval));
    if (!Hvac_cd_expired(&hvac_cd.control_pass, interval)) return;
    Hvac_cd_set(&hvac_cd.control_pass, interval);

    // Comes before the unit count is checked, so humidity is reported even with no unit
    // configured.
    Inside_humidity_alarms();
    const int units = Num_of_units();
    // Returns before the passes are opened, which keeps every open below matched by its close.
    if (units == 0) return;
    hvac_outside_db = Db_getfval(hvac_outside_deadband);
    ++hvac_safety_count;
    Hvac_clock_pass_open();
    hvac_points::Units_pass_open();
    for (int unit = 1; unit <= units; ++unit) {
        if (unit_exists.Getval(unit) != 0) Control_unit(unit);
    }
    hvac_points::Units_pass_close();
    Hvac_clock_pass_close();
    // With an interval of 3 the units see counts 1, 2 and 3 in successive passes, then 1 again.
    // Clearing it before the loop would hide the full count from them.
    if (hvac_safety_count >= Db_getval(rtc_safeties_update_interval)) hvac_safety_count = 0;
}

void Hvac_unit_control()
{
    const int unit = hvac_unit;
    const auto type = uint8_t(hvac_points::Control_method_of_unit());
    hvac_fan_type = uint8_t(fan_type.Getval(unit));
    // Runs ahead of the safeties, so the fan proof is handled even in a pass that ends in a
    // shutdown.
    Hvac_fan_proof();
    // A shutdown skips cooling, heating, dampers and fan control for this pass. Hvac_outputs still
    // follows and chooses its branch by the unit status.
    if (Hvac_safeties() == 1) {
        Hvac_shutdown_action();
        return;
    }
    if (hvac_fan_type == HVAC_FAN_TWO_SPEED) {
        if (type == UNIT_SEQUENCED) {
            // A sequenced unit starts each pass from speed 0 and, if it has a bypass damper, a
            // full bypass command; the later steps of the pass work from these values.
            hvac_fan_speed_sel = 0;
            if (Db_checkbp(hvac_bypass_damper, unit) != 0) hvac_bypass_cmd = 100.0f;
        } else {
            hvac_fan_speed_sel =
                uint8_t((hvac_store_open ? speed_store_hours : speed_off_hours).Getval(unit));
        }
    }
    Hvac_cool_control();
    Hvac_heat_control();
    Dehumidification_status(type);
    Hvac_condenser_fans();
    Hvac_damper();
    Hvac_fan_control();
}

void Hvac_outputs()
{
    // Statuses 0 to 3 are fire, smoke, phase loss and demand limit. A new shutdown status must be
    // numbered below HVAC_STATUS_NORMAL to take this branch.
    if (unit_status.Getval(hvac_unit) < HVAC_STATUS_NORMAL) {
        Hvac_shutdown_outputs();
    } else {
        Hvac_fan_outputs();
        Hvac_cool_outputs();
        Hvac_reclaim_outputs();
        Hvac_aux_outputs();
        Hvac_damper_outputs();
        Hvac_condenser_outputs();
    }
    // Must come last, since the output steps above could write the speed relays again after the
    // guard.
    if (hvac_fan_type == HVAC_FAN_TWO_SPEED) Two_speed_override_guard();
}

// From state 0 the path is 0, 1, 2, hence two messages; states 1 and 3 are one step from running,
// and state 2 is already there.
int Hvac_start_messages_to_start()
{
    switch (HVAC_init_message_count) {
    case 0: return 2;
    case 1:
    case 3: return 1;
    default: return 0;
    }
}

// From state 1 the only way to state 3 leads through 2, so a stop there first runs the set-up and
// starts the timer. States 0 and 3 need no message.
int Hvac_start_messages_to_stop()
{
    switch (HVAC_init_message_count) {
    case 1: return 2;
    case 2: return 1;
    default: return 0;
    }
}
