// The refrigeration task: its entry, the start states, the timer, the switching off of the
// refrigeration outputs and the set-up of the control state.
#include "refrigeration/refr_task.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "control/regulators.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "refrigeration/antisweat.h"
#include "refrigeration/case_coordination.h"
#include "refrigeration/circuit_control.h"
#include "refrigeration/compressor_control.h"
#include "refrigeration/cond_inverter.h"
#include "refrigeration/condenser.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/eepr_valve.h"
#include "refrigeration/evap_condenser.h"
#include "refrigeration/floating_suction.h"
#include "refrigeration/mlc_statistics.h"
#include "refrigeration/networked_circuits.h"
#include "refrigeration/neutral_zone.h"
#include "refrigeration/patterns.h"
#include "refrigeration/rail_heat.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/split_condenser.h"
#include "refrigeration/suction_regulation.h"
#include "refrigeration/water_cooled_condenser.h"

// Holds a start_state, not a running count. Start messages move it on, and Refr_task runs cycles
// only while it is RUNNING.
uint8_t init_message_count;
// Id of the cycle timer, 0 until the first start message has created it.
int32_t refrigeration_timer;

namespace {

constexpr int CYCLE_TICKS = 10;           // one second
constexpr int POINT_TYPE_RO = 1;          // relay outputs
constexpr int REBUILD_PATTERNS_ASKED = 100;
constexpr int REBUILD_PATTERNS_DONE = 255;
constexpr int SG_STATUS_START_UP = 8;
constexpr int COMP_STATUS_OFF = 4;
constexpr int CIRCUIT_STATUS_THERMOSTAT_CUTOUT = 1;
constexpr int START_SENSITIVITY = 8;
constexpr uint16_t FLOAT_SAMPLE_SECONDS = 60;

// Each start message moves one step: NEVER_STARTED, INITIALISED, RUNNING, STOPPED, then back and
// forth between the last two. The same message therefore starts or stops the task depending on the
// state, and the console functions count their messages by this order.
enum start_state : uint8_t {
    NEVER_STARTED = 0,
    INITIALISED = 1,
    RUNNING = 2,
    STOPPED = 3,
};

void Handle_start()
{
    switch (init_message_count) {
    case NEVER_STARTED: {
        int id = 0;
        // On failure the state stays NEVER_STARTED, so a later start message tries again.
        if (Create_timer(&id, 0, Refr_timer_callback) != 0) {
            PcPrintf("ERROR: REFR: no timer slot is free; refrigeration not started\n");
            return;
        }
        refrigeration_timer = id;
        Refr_outputs_off();
        init_message_count = INITIALISED;
        if (Db_getval(refr_rebuild_patterns) == REBUILD_PATTERNS_ASKED) {
            Rebuild_all_patterns();
            // Overwrites the request, so that the rebuild is done once and not at every process
            // start.
            Gl_putval(REBUILD_PATTERNS_DONE, refr_rebuild_patterns);
        }
        break;
    }
    case INITIALISED:
        Refr_setup();
        init_message_count = RUNNING;
        break;
    case RUNNING:
        // Leaving RUNNING changes no outputs; they are switched off at the next start, from
        // STOPPED.
        Start_timer(refrigeration_timer, 0);
        init_message_count = STOPPED;
        break;
    case STOPPED:
        Refr_outputs_off();
        Refr_setup();
        init_message_count = RUNNING;
        break;
    default:
        PcPrintf("ERROR: REFR: start state %d unknown, start message ignored\n",
                 int(init_message_count));
        break;
    }
}

// Brings the condenser outputs and statuses of one rack to zero. The condenser style decides which
// of them exist; the inverter and fan statuses are handled for every style.
void Setup_rack_outputs(uint8_t rk)
{
    switch (Db_getval(rfcd_cond_style, int(rk))) {
    case 3:
        Wcc_setup(rk);
        break;
    case 2: {
        const int pumps = std::clamp<int32_t>(Db_getval(rfcd_evap_num_of_pumps, int(rk)), 0,
                                              REFR_MAX_EVAP_PUMPS);
        for (int pp = 1; pp <= pumps; ++pp) {
            // A result of 0 means there is no point to write. The pump status is cleared either
            // way.
            const uint8_t bp = Db_checkbp(rfcd_evap_pump_outp, int(rk), pp);
            if (bp != 0) Digi_value_put_unless_overridden(0, BPINDEX, int(bp));
            Gl_putval(0, rfcd_evap_pump_status, int(rk), pp);
        }
        Gl_putval(0, rfcd_evap_louver_status, int(rk));
        break;
    }
    default:
        break;
    }
    Gl_putval(0, rfcd_algo_status, int(rk));
    if (Db_getval(rfcd_inv_cntl_type, int(rk)) != 0) {
        Gl_putval(0, rfcd_inv_status, int(rk));
        Gl_putfval(0.0f, rfcd_inv_pct, int(rk));
        const uint8_t bp = Db_checkbp(rfcd_inv, int(rk));
        // Goes through the override-respecting write, so a speed held by override is kept.
        if (bp != 0) Anlg_put_unless_overridden(0.0, BPINDEX, int(bp));
    }
    Gl_putval(0, rfcd_fan_status, int(rk), ALL);
}

void Setup_rack(uint8_t rk)
{
    // The state arrays count racks from 0, while the database calls take the rack number from 1.
    const int r = rk - 1;
    Init_regulator(&rack_regulator[r]);
    lead_pump[r] = 0;
    freeze_protection[r] = 0;
    split_override_flag[r] = 0;
    number_of_hot_gas_defrosts[r] = 0;
    // The inverter supervision state is kept per rack; it is cleared with its rack.
    cond_inv_state[r] = 0;
    Setup_rack_outputs(rk);
}

void Setup_compressor(uint8_t sg, uint8_t cp)
{
    const int g = sg - 1;
    Gl_putval(0, rfcp_num_of_inv_resets, int(sg), int(cp));
    Gl_putval(COMP_STATUS_OFF, rfcp_status, int(sg), int(cp));
    Gl_putval(0, rfcp_num_of_oil_resets, int(sg), int(cp));
    const int32_t inverter = Db_getval(rfcp_inv_cntl_type, int(sg), int(cp));
    if (inverter != 0) {
        comp_inv_state[g][cp - 1] = 0;
        // A compressor whose inverter is bypassed puts its whole group on the alternate pattern
        // and keeps its stored inverter status; otherwise that status is cleared.
        if (Db_getval(rfcp_inv_bypass_stat, int(sg), int(cp)) != 0) {
            alternate_pattern[g] = 1;
        } else {
            Gl_putval(0, rfcp_algo_inv_status, int(sg), int(cp));
        }
        // Only type 1 has its speed output driven to zero here; other non-zero types get just the
        // state reset.
        if (inverter == 1) {
            const uint8_t bp = Db_checkbp(rfcp_inv_speed, int(sg), int(cp));
            if (bp != 0) Anlg_put_unless_overridden(0.0, BPINDEX, int(bp));
        }
    }
    Gl_putfval(0.0f, rfcp_algo_inv_pct, int(sg), int(cp));
}

// Returns 1 when the circuit has anti-sweat heaters.
int Setup_circuit(uint8_t sg, uint8_t ct)
{
    const int g = sg - 1;
    const int c = ct - 1;
    const int antisweat = Db_getval(rfct_antisweat_enable, int(sg), int(ct)) != 0 ? 1 : 0;
    Gl_putval(CIRCUIT_STATUS_THERMOSTAT_CUTOUT, rfct_algo_status, int(sg), int(ct));
    defrost_number[g][c] = 0;
    shutdown_circuit[g][c] = 0;
    // The valves start marked open, unlike the other circuit state, which starts at 0.
    for (uint8_t& v : open_valve[g][c]) v = 1;
    Gl_putfval(0.0f, rfct_mlc_loadfactor, int(sg), int(ct), ALL);
    Gl_putval(0, rfct_mlc_status, int(sg), int(ct), ALL);
    // Takes the zero-based indices, not the numbers used for the database.
    Eepr_valve_control(g, c, EEPR_SETUP);
    return antisweat;
}

// Spreads the first expiries of the group's anti-sweat heaters evenly over one heater cycle.
void Stagger_antisweat(uint8_t sg)
{
    const int circuits = Refr_circuit_count(sg);
    int n = 0;
    for (int ct = 1; ct <= circuits; ++ct) {
        if (Db_getval(rfct_antisweat_enable, int(sg), ct) != 0) ++n;
    }
    // Also keeps the division below from dividing by zero.
    if (n == 0) return;
    // With a cycle of 10 and three heaters the step is 600 / 3 = 200, so the phases are loaded
    // with 200, 400 and 600.
    const int32_t step = Db_getval(rfct_antisweat_cycle, int(sg)) * 60 / n;
    int k = 0;
    for (int ct = 1; ct <= circuits; ++ct) {
        if (Db_getval(rfct_antisweat_enable, int(sg), ct) == 0) continue;
        // Counts heated circuits only, so circuits without heaters leave no gaps in the spread.
        ++k;
        Antisweat_load_phase(int(sg), ct, uint32_t(std::max<int32_t>(step * k, 0)));
    }
}

void Setup_group(uint8_t sg)
{
    const int g = sg - 1;
    Nz_reset(&nz_records[g]);
    Init_adaptive_pi(&sg_float_pi[g], 1, 100.0f, -100.0f);
    Gl_putval(0, rfct_mlc_circuit, int(sg));
    Gl_putval(0, rfct_mlc_case, int(sg));
    Gl_putval(1, refr_rack_pattern1_index, int(sg));
    // The upper limit is 0xFFFE because 0xFFFF marks a stopped countdown.
    const int32_t temp_mod = std::clamp<int32_t>(Db_getval(rfsg_temp_mod_interval, int(sg)), 0,
                                                 0xFFFE);
    refr_cd.group[g][SG_CD_TEMP_MOD] = uint16_t(temp_mod);
    refr_cd.group[g][SG_CD_FLOAT_SAMPLE] = FLOAT_SAMPLE_SECONDS;
    Gl_putval(START_SENSITIVITY, rfsg_actual_sensitivity, int(sg));
    Gl_putval(0, rfsg_adjusted_accum, int(sg));
    Gl_putval(SG_STATUS_START_UP, rfsg_algo_sctn_status, int(sg));
    // Has to come before the compressor walk, because Setup_compressor sets it to 1 for a bypassed
    // inverter.
    alternate_pattern[g] = 0;
    Refr_for_each_compressor(sg, [&](uint8_t cp) { Setup_compressor(sg, cp); });
    Refr_for_each_circuit(sg, [&](uint8_t ct) { Setup_circuit(sg, ct); });
    Stagger_antisweat(sg);
}

// Returns false at the first failure. Messages already sent stay sent, so the task may have moved
// on by fewer states than asked. With n 0 it sends nothing and returns true.
bool Send_start_messages(int n)
{
    for (int i = 0; i < n; ++i) {
        task_msg* msg = nullptr;
        if (!Get_buffer(0, &msg)) {
            PcPrintf("ERROR: REFR: no message buffer for the start message\n");
            return false;
        }
        Msg_set_kind(msg, MSG_KIND_START);
        Msg_set_len(msg, 0);
        if (ajsend(refriid, 0, &msg) != 0) return false;
    }
    return true;
}

}  // namespace

// Prepares the process state without touching outputs or creating the timer; that waits for the
// first start message. The task entry is registered last, after the state has been reset.
void Refr_install()
{
    init_message_count = NEVER_STARTED;
    refrigeration_timer = 0;
    Refr_walk_reset();
    // Countdowns as a fresh process holds them; the task's start stops them.
    refr_cd = refr_countdown_block{};
    Refr_cycle_reset();
    Case_coordination_reset();
    Mlc_reset();
    Networked_circuits_reset();
    Set_task_entry(refriid, Refr_task);
}

void Refr_task(task_msg* msg)
{
    Mark_task_running(refriid);
    switch (Msg_kind(msg)) {
    case MSG_KIND_TIMER:
        // A tick still queued when the task was stopped must not run a cycle or re-arm the
        // timer: only a running task cycles.
        if (init_message_count == RUNNING) {
            // The rack count is read at every tick, and the timer is re-armed even without racks,
            // so cycles begin once a rack is configured.
            if (Db_getval(refr_num_of_racks) > 0) Refr_cycle();
            // The timer is re-armed after the cycle, so a long cycle delays the next tick instead
            // of letting ticks pile up.
            Start_timer(refrigeration_timer, CYCLE_TICKS);
        }
        break;
    case MSG_KIND_START:
        Handle_start();
        break;
    default:
        break;
    }
    // Every message kind ends here, unknown ones included. A return from inside the switch would
    // keep the buffer.
    Release_buffer(msg, refriid);
}

// Only posts a message; the cycle itself runs in Refr_task.
void Refr_timer_callback(int timer_id) { Send_timer_tick(timer_id, refriid, 3); }

// Switches off the relay points listed under RK, except those held by override. Runs at the first
// start and again when a stopped task is restarted, before Refr_setup.
void Refr_outputs_off()
{
    // Byte 0 is the number of points and the indices follow from byte 1, so 256 bytes hold the
    // largest count of 255. The statuses have no count byte: status[i] belongs to list[1 + i].
    uint8_t list[256] = {};
    if (Db_getbp(list, POINT_TYPE_RO, nullptr, "RK") == AOK && list[0] != 0) {
        uint8_t status[256] = {};
        const int st = Db_getb(status, digi_override_status, BPLIST, list);
        // Without the override statuses an operator's hold cannot be told apart: leave them all.
        const int count = st == AOK ? list[0] : 0;
        if (st != AOK) {
            PcPrintf("ERROR: REFR: override statuses of the rack relays unreadable (%d); relays "
                     "left as they are\n", st);
        }
        for (int i = 0; i < count; ++i) {
            const uint8_t bp = list[1 + i];
            bp_addr a{};
            Bp_from_bpidx(&a, POINT_TYPE_RO, bp);
            // Such an entry is passed over before its override status is considered, so neither
            // its value nor its status is written.
            if (a.type == 0xFF || a.node == 0) continue;
            switch (status[i]) {
            case 0:
                Gl_putval(0, digi_current_value, BPINDEX, int(bp));
                break;
            case 1:
            case 3:
            case 5:
                // For these statuses the override is removed along with the value, so the relay is
                // back under normal control after the start.
                Gl_putval(0, digi_current_value, BPINDEX, int(bp));
                Gl_putval(0, digi_override_status, BPINDEX, int(bp));
                break;
            default:
                break;  // held by the operator
            }
        }
    }
    // Cleared even when the relays could not be listed or their statuses read.
    std::memset(last_key_state, 0, sizeof last_key_state);
}

// Resets the control state of all racks and starts the cycle timer. The timer must already exist,
// which the first start message sees to.
void Refr_setup()
{
    Rail_heat_reset();
    // Lead numbers count from 1, so they are filled with 1 and not zeroed.
    std::fill(std::begin(lead_compressor), std::end(lead_compressor), uint8_t(1));
    std::fill(std::begin(lead_cond_fan), std::end(lead_cond_fan), uint8_t(1));
    // Comes before the group set-up and the interval loading below, which put new values into
    // countdowns that this would stop again.
    Refr_stop_countdowns();
    std::memset(take_care_of_fans, 0, sizeof take_care_of_fans);
    std::memset(term_relay, 0, sizeof term_relay);
    std::memset(state_2valve_3split, 0, sizeof state_2valve_3split);
    for (uint8_t* table : {fan_on1, fan_on2, louver_on, pump_on, rotated_pumps,
                           pump_switched_on_no_proof}) {
        // The loop variable is a pointer, so sizeof would give the pointer's size; the length is
        // one byte per rack.
        std::memset(table, 0, REFR_MAX_RACKS);
    }
    std::memset(time_to_retry, 0, sizeof time_to_retry);
    Sg_regulation_reset();
    Refr_for_each_rack([](uint8_t rk) {
        Setup_rack(rk);
        Refr_for_each_group(rk, [](uint8_t sg) { Setup_group(sg); });
    });
    // Loads the refrigeration, circuit and condenser passes. The Copeland and broadcast countdowns
    // are loaded when their pass is first checked.
    Refr_load_pass_intervals();
    Start_timer(refrigeration_timer, CYCLE_TICKS);
}

// Sends as many start messages as it takes to reach RUNNING: two from NEVER_STARTED, one from
// INITIALISED or STOPPED. A running task gets none, since one more would stop it.
bool Refr_console_start()
{
    int n = 0;
    switch (init_message_count) {
    case NEVER_STARTED: n = 2; break;
    case INITIALISED:
    case STOPPED: n = 1; break;
    default: break;
    }
    return Send_start_messages(n);
}

// Sends as many as it takes to reach STOPPED. From INITIALISED that is two, so the task passes
// through RUNNING and its set-up first. A task never started or already stopped gets none.
bool Refr_console_stop()
{
    int n = 0;
    switch (init_message_count) {
    case INITIALISED: n = 2; break;
    case RUNNING: n = 1; break;
    default: break;
    }
    return Send_start_messages(n);
}
