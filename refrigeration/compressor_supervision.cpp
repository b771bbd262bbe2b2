// Oil-pressure supervision with resets and lockout, discharge-temperature shutdowns and the
// inverter supervision of one compressor of the walk.
//
// Oil: a failure of a running compressor waits its delay, then the compressor is held off with
// the reset relay pulsed, restarted after the retest interval and checked again; once the
// allowed resets are used up it is locked off (override status 1).
//
// Inverter: a fault, or a run without proof past its delay, resets the inverter up to the
// allowed number of times (the count is forgotten after 12 fault-free hours); then the inverter
// is bypassed and the group runs on its alternate pattern table until the user releases the
// bypass (rfcp_inv_bypass_stat 2).
#include "refrigeration/compressor_supervision.h"

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "alarms/alarms.h"
#include "refrigeration/alarm_override.h"
#include "kernel/countdown.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/compressor_control.h"
#include "refrigeration/compressor_status.h"
#include "refrigeration/compressor_switch.h"
#include "refrigeration/refr_walk.h"

using namespace comp_points;

namespace {

// Watches the oil pressure, discharge temperature and inverter of the current compressor, one look
// per pass. A check that wants the compressor off raises cp_shutdown and usually sets its status;
// none of them clears the flag, so the walk must do that first. Waits that span passes live in the
// compressor's countdowns and in comp_inv_state, and a call looks where its wait stands and
// returns. Both inverter kinds gather their signals into inverter_signals and share one state
// machine, which also moves the group between its pattern tables.
constexpr int ALARM_COMP_HI_RESETS = 26;
constexpr int ALARM_COMP_INV_FAIL = 27;
constexpr int ALARM_OIL_DIFF_FAIL = 28;
constexpr int ALARM_HI_OIL_PSI = 29;
constexpr int ALARM_LO_OIL_PSI = 30;
constexpr int ALARM_HI_OIL_RESETS = 31;
constexpr int ALARM_HI_DSCH_TEMP = 36;
constexpr int ALARM_OIL_INPUT_FAIL = 85;
constexpr int ALARM_LOW_DISCH_FAIL = 165;

constexpr int NODE_TYPE_DRIVE = 9;
constexpr uint16_t NETWORK_WATCHED = 255;

// Oil monitoring kinds of rfcp_oil_mntr_digi_inp_enabl.
constexpr int OIL_ANALOG = 0;
constexpr int OIL_INPUT = 1;

// Holds alarms back while the rack's suspension runs. Clears that must get through even then call
// Report_alarm directly.
void Report(int type, double value)
{
    if (!Rack_suspension_running(rack)) Report_alarm(type, suction_group, compressor, 0, value);
}

bool Element_ok(const char* caller)
{
    return Walk_element_valid(caller, WALK_RACK | WALK_GROUP | WALK_COMPRESSOR);
}

// Inverter kinds: the relay-and-analog inverter and the networked drive.
constexpr int INV_RELAY = 1;
constexpr int INV_DRIVE = 2;

// The inverter supervision's state machine, shared by both kinds; only the signals, the reset
// kind and the reset's end differ.
struct inverter_signals {
    int kind;
    bool fault;
    bool proof;
    // The relay is on and the inverter not bypassed; proof is expected only then.
    bool run;
    int32_t drive;  // networked drive object, kind 2
};

// Call this after changing alternate_pattern, because Pattern_count reads it. The two tables can
// differ in length: at index 12, a switch to a table of 8 patterns brings the index to 8.
void Pattern_index_within_count()
{
    const int count = Pattern_count();
    if (Get(refr_rack_pattern1_index) > count) Put(refr_rack_pattern1_index, count);
    Put(rfsg_actual_sensitivity, Get(rfcp_max_sensitivity_cntr));
}

// The returned state makes the following passes hold the compressor off until the reset delay has
// run out.
uint8_t Start_reset(const inverter_signals& s)
{
    Put(rfcp_status, CP_OFF_RESETTING_INV);
    Put(rfcp_algo_inv_status, INV_RESETTING);
    Reset_inverter(s.kind == INV_DRIVE ? RESET_COMP_DRIVE : RESET_COMP_INVERTER);
    return INV_STATE_RESETTING;
}

uint8_t Bypass(uint8_t code)
{
    Put_override(rfcp_inv_bypass, OVR_LOCKED);
    Put_value(rfcp_inv_bypass, 1);
    Put(rfcp_inv_bypass_stat, 1);
    Put(rfcp_algo_inv_status, code);
    // The table must be switched before the index is fitted to it on the next line.
    alternate_pattern[suction_group - 1] = 1;
    Pattern_index_within_count();
    Timer16_stop(Comp_countdown(CD_INV_RESET_COUNT));
    return INV_STATE_BYPASSED;
}

uint8_t Reset_or_bypass(const inverter_signals& s, uint8_t bypass_code)
{
    // With 3 resets allowed, counts 0, 1 and 2 give another reset and a count of 3 gives the
    // bypass.
    if (Get(rfcp_num_of_inv_resets) < Get(rfcp_max_times_to_reset_inv)) return Start_reset(s);
    return Bypass(bypass_code);
}

void Run_inverter_states(const inverter_signals& s)
{
    uint8_t& stored = comp_inv_state[suction_group - 1][compressor - 1];
    uint8_t state = stored;
    // The user's release is honoured whatever state is stored, for example when the table starts
    // again at zero while the bypass status still stands.
    if (Get(rfcp_inv_bypass_stat) == 2) state = INV_STATE_BYPASSED;

    switch (state) {
    case INV_STATE_NORMAL:
        // A fault acts at once, while a missing proof first goes through the waiting state.
        if (s.fault) {
            state = Reset_or_bypass(s, INV_BYPASS_ON_FAULT);
        } else if (!s.run || s.proof) {
            // The forgetting time runs while the inverter is stopped or proven. When it ends the
            // reset count is cleared and the countdown starts over.
            uint16_t* forget = Comp_countdown(CD_INV_RESET_COUNT);
            if (Timer16_start_expired(forget, INV_RESET_FORGET_SECONDS)) {
                Put(rfcp_num_of_inv_resets, 0);
                Timer16_set(forget, INV_RESET_FORGET_SECONDS);
            }
        } else {
            state = INV_STATE_PROOF_WAIT;
        }
        break;
    case INV_STATE_PROOF_WAIT: {
        uint16_t* wait = Comp_countdown(CD_INV_PROOF);
        if (s.run && !s.proof) {
            // The proof delay starts on the first pass in this state. Proof arriving or the
            // compressor stopping ends the wait, and the next one gets the full delay.
            if (Timer16_start_expired(wait, uint16_t(Get(rfcp_inv_proof_delay)))) {
                Timer16_stop(wait);
                state = Reset_or_bypass(s, INV_BYPASS_ON_NO_PROOF);
            }
        } else {
            Timer16_stop(wait);
            state = INV_STATE_NORMAL;
        }
        break;
    }
    case INV_STATE_RESETTING: {
        uint16_t* reset = Comp_countdown(CD_INV_RESET);
        // Until the delay ends each pass raises cp_shutdown. On the pass where it ends the flag is
        // left alone, so the walk can release the compressor straight away.
        if (Timer16_start_expired(reset, uint16_t(Get(rfcp_inv_reset_delay)))) {
            Timer16_stop(reset);
            Timer16_stop(Comp_countdown(CD_INV_RESET_COUNT));
            // Only the ending differs by kind: a drive gets its reset command written to 0 through
            // its object, the other kind has its reset relay dropped.
            if (s.kind == INV_DRIVE) {
                if (s.drive > 0) Gl_putval(0, octl_vfx_reset, BPINDEX, s.drive);
            } else {
                Put_value_unless_overridden(rfcp_inv_reset, 0);
            }
            state = INV_STATE_NORMAL;
        } else {
            cp_shutdown = 1;
        }
        break;
    }
    case INV_STATE_BYPASSED:
        // The release returns the group to its normal table, fits the index to it and clears the
        // reset counts, so the inverter starts with its full allowance of resets.
        if (Get(rfcp_inv_bypass_stat) == 2) {
            Put_value_unless_overridden(rfcp_inv_bypass, 0);
            Put(rfcp_inv_bypass_stat, 0);
            alternate_pattern[suction_group - 1] = 0;
            Pattern_index_within_count();
            Report_alarm(ALARM_COMP_HI_RESETS, suction_group, compressor, 0, 0);
            Put(almr_cyc_inv_count, 0);
            Put(rfcp_num_of_inv_resets, 0);
            Report_alarm(ALARM_COMP_INV_FAIL, suction_group, compressor, 0, 0);
            state = INV_STATE_NORMAL;
        } else {
            Report(ALARM_COMP_INV_FAIL, 1);
        }
        break;
    default:
        state = INV_STATE_NORMAL;
        break;
    }
    if (state != stored) stored = state;
}

}  // namespace

void Oil_check()
{
    if (!Element_ok("Oil_check")) return;
    if (Get(rfcp_oil_mntr_enabl) == 0) return;
    const int32_t kind = Get(rfcp_oil_mntr_digi_inp_enabl);
    bool failure = false;
    if (kind == OIL_INPUT) {
        // An input without an address reads off, which would pass for good oil and clear the reset
        // count, so the check stops here instead.
        if (!Configured(rfcp_oil_mntr)) return;
        failure = On(rfcp_oil_mntr);
        Report(ALARM_OIL_INPUT_FAIL, failure ? 1 : 0);
    } else if (kind == OIL_ANALOG) {
        float oil = 0;
        float suction = 0;
        // Without both pressures there is no difference to judge, and the countdowns and reset
        // count stay as they were.
        if (!Sensor(rfcp_oil_psi, &oil) || !Sensor(rfsg_sctn_psi, &suction)) return;
        const float diff = oil - suction;
        Report(ALARM_LO_OIL_PSI, oil);
        Report(ALARM_HI_OIL_PSI, oil);
        Report(ALARM_OIL_DIFF_FAIL, diff);
        // With a setpoint of 15, oil at 60 and suction at 50, the difference of 10 is a failure.
        failure = Getf(rfcp_oil_diffl_sp) > diff;
    } else {
        return;  // the Copeland check, run by its own pass
    }

    // The alarms above work without the lockout option; resets and shutdowns need it.
    if (Get(rfcp_lockout_on_oil_fail_enabl) == 0) return;
    const int32_t resets = Get(rfcp_num_of_oil_resets);
    const bool running = On(rfcp_outp);
    uint16_t* delay = Comp_countdown(CD_OIL_DELAY);
    uint16_t* retest = Comp_countdown(CD_OIL_RETEST);
    // A stopped compressor builds no oil pressure, so that alone is no failure. With resets
    // already counted, though, it may be stopped by this very sequence, which then has to go on.
    if (!failure || (resets == 0 && !running)) {
        Put(rfcp_num_of_oil_resets, 0);
        Put_value_unless_overridden(rfcp_oil_reset, 0);
        Timer16_stop(delay);
        Timer16_stop(retest);
        Report_alarm(ALARM_HI_OIL_RESETS, suction_group, compressor, 0, 0);
        return;
    }

    // Dropping the relay on each pass turns the reset set by an earlier pass into a pulse.
    Put_value_unless_overridden(rfcp_oil_reset, 0);
    const uint16_t delay_seconds = uint16_t(Get(rfcp_oil_psi_delay_interval));
    if (!Timer16_start_expired(delay, delay_seconds)) return;

    if (*retest != TIMER16_STOPPED) {
        // The retest time is over: the compressor is started and the failure delay begins anew,
        // giving the oil time to build up. cp_shutdown stays clear so that the walk lifts its hold
        // in this pass.
        if (*retest == 0) {
            Put(rfcp_status, CP_ON);
            Comp_relay(1);
            Put_value_unless_overridden(rfcp_oil_reset, 1);
            Timer16_set(delay, delay_seconds);
            Timer16_stop(retest);
        } else {
            cp_shutdown = 1;
        }
        return;
    }
    // With 2 resets allowed, counts 0 and 1 lead to a reset and a count of 2 to the lockout.
    if (resets < Get(rfcp_max_times_to_reset_oil)) {
        if (!running) return;
        Oil_reset();
        // The interval is in minutes: 5 becomes 300 seconds.
        Timer16_set(retest, uint16_t(Get(rfcp_oil_retest_interval) * 60));
        return;
    }
    // The walk releases only OVR_FORCED_OFF by itself, so this lock outlasts the failure.
    Comp_switch(0, OVR_LOCKED);
    cp_shutdown = 1;
}

void Oil_reset()
{
    if (!Element_ok("Oil_reset")) return;
    // Oil_check runs ahead of the walk's shutdown test, so the relay goes off in the same pass.
    cp_shutdown = 1;
    Put(rfcp_status, CP_OFF_RESETTING_OIL);
    Put_value_unless_overridden(rfcp_oil_reset, 1);
    Put(rfcp_num_of_oil_resets, Get(rfcp_num_of_oil_resets) + 1);
    Count_oil_reset();
}

void Count_oil_reset()
{
    if (!Element_ok("Count_oil_reset")) return;
    Count_alarm_event(almr_hi_oil_resets, almr_cyc_oil_count, almr_cyc_oil_index,
                      almr_cyc_oil_secs, ALARM_HI_OIL_RESETS, suction_group, compressor);
}

void Discharge_temp_check()
{
    if (!Element_ok("Discharge_temp_check")) return;
    float t = 0;
    if (!Sensor(rfcp_dsch_temp, &t)) return;
    Report(ALARM_HI_DSCH_TEMP, t);

    if (Get(rfcp_stop_on_hi_dsch_tmp_enabl) != 0) {
        // The stored flag gives hysteresis: with cut-out 230 and cut-in 200 it is set above 230,
        // cleared below 200 and kept in between.
        if (Getf(rfcp_dsch_temp_co_sp) < t) {
            Put(rfcp_high_dsch_shutdown, 1);
        } else if (Getf(rfcp_dsch_temp_ci_sp) > t) {
            Put(rfcp_high_dsch_shutdown, 0);
        }
        if (Get(rfcp_high_dsch_shutdown) != 0) {
            cp_shutdown = 1;
            Put(rfcp_status, CP_SHUTDOWN_HI_TEMP);
        }
    }

    if (Get(rfcp_stop_on_lo_dsch) == 0) return;
    uint16_t* delay = Comp_countdown(CD_LO_DSCH_DELAY);
    uint16_t* lockout = Comp_countdown(CD_LO_DSCH_LOCKOUT);
    // During the lockout the temperature is not judged, since a stopped compressor cools anyway.
    // When the countdown reaches 0 the shutdown flag is cleared.
    if (*lockout != TIMER16_STOPPED) {
        Timer16_stop(delay);
        if (*lockout == 0) {
            Put(rfcp_lo_dsch_shutdown, 0);
            Timer16_stop(lockout);
        }
    } else if (On(rfcp_outp)) {
        if (Getf(rfcp_stop_on_lo_dsch_sp) > t) {
            // The delay and the lockout time are both in minutes. The temperature must stay low
            // for the whole delay, because a single reading at or above the setpoint stops the
            // countdown.
            if (Timer16_start_expired(delay, uint16_t(Get(rfcp_stop_on_lo_dsch_delay) * 60))) {
                Put(rfcp_lo_dsch_shutdown, 1);
                Timer16_set(lockout, uint16_t(Get(rfcp_stop_on_lo_dsch_time) * 60));
                Report(ALARM_LOW_DISCH_FAIL, 1);
            } else {
                Put(rfcp_lo_dsch_shutdown, 0);
            }
        } else {
            Put(rfcp_lo_dsch_shutdown, 0);
            Timer16_stop(delay);
            Report_alarm(ALARM_LOW_DISCH_FAIL, suction_group, compressor, 0, 0);
        }
    } else {
        // Time spent stopped does not count towards the delay.
        Timer16_stop(delay);
    }
    if (Get(rfcp_lo_dsch_shutdown) != 0) {
        cp_shutdown = 1;
        Put(rfcp_status, CP_SHUTDOWN_LO_DISCH);
    }
}

void Inverter_check()
{
    if (!Element_ok("Inverter_check")) return;
    const int32_t kind = Get(rfcp_inv_cntl_type);
    if (kind == INV_DRIVE) {
        Vfx_inverter_check();
        return;
    }
    if (kind != INV_RELAY) return;
    inverter_signals s{};
    s.kind = INV_RELAY;
    s.fault = On(rfcp_inv_fault);
    s.proof = On(rfcp_inv_proof);
    s.run = On(rfcp_outp) && Get(rfcp_inv_bypass_stat) == 0;
    Run_inverter_states(s);
}

void Vfx_inverter_check()
{
    if (!Element_ok("Vfx_inverter_check")) return;
    inverter_signals s{};
    s.kind = INV_DRIVE;
    s.drive = Get(rfcp_vfx_comp);
    // Bit 0 is the fault and bit 2 the proof, so a status of 4 is a proven run and 5 is a fault as
    // well. Without a drive object both read as absent.
    const uint16_t status = s.drive > 0 ? uint16_t(Db_getval(octl_vfx_drv_status_in, BPINDEX, s.drive))
                                        : 0;
    s.fault = (status & 1u) != 0;
    s.proof = (status & 4u) != 0;
    s.run = On(rfcp_outp) && Get(rfcp_inv_bypass_stat) == 0;
    // The run command follows the relay on each pass and is withdrawn as soon as the inverter is
    // bypassed.
    if (s.drive > 0) Gl_putval(s.run ? 1 : 0, octl_vfx_run, BPINDEX, s.drive);
    const uint8_t state = comp_inv_state[suction_group - 1][compressor - 1];
    // A silent drive counts as a fault only where a bypass point exists to fall back on, and not
    // while a wait, reset or bypass is already under way.
    if (state == INV_STATE_NORMAL && !Drive_online(suction_group, compressor) &&
        Configured(rfcp_inv_bypass))
        s.fault = true;
    Run_inverter_states(s);
}

bool Drive_online(uint8_t g, uint8_t c)
{
    // With any other network status the node table is not consulted and the drive counts as
    // online. Otherwise group 2, compressor 3 is looked up at node 9 x 1 + 3 = 12.
    if (Db_getval(syst_io_network_status) != NETWORK_WATCHED) return true;
    // Compressor drives sit on the nodes allocated to them: 9 x (group - 1) + compressor.
    return Db_getval(dbsy_node_status, NODE_TYPE_DRIVE, 9 * (g - 1) + c) != 0;
}
