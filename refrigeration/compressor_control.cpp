// Compressor control of a rack: the rack and group safeties, the group status, the capacity
// regulation, and the walk over each group's compressors from its lead compressor that applies
// the current capacity pattern to the compressor and unloader relays.
//
// Override statuses of a relay decide what the walk does with it: 0 follows the pattern, 1 is
// locked off by the oil lockout, 2 is the user's, 3 is held off by this control (a shutdown)
// and released on the first pass after the shutdown clears.
#include "refrigeration/compressor_control.h"

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "alarms/alarms.h"
#include "refrigeration/alarm_override.h"
#include "kernel/countdown.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/compressor_status.h"
#include "refrigeration/compressor_supervision.h"
#include "refrigeration/compressor_switch.h"
#include "refrigeration/neutral_zone.h"
#include "refrigeration/rack_safeties.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/suction_regulation.h"

using namespace comp_points;
using namespace refr;

// Runs one pass of a rack: the rack-wide safeties first, then the suction groups in the rack's
// list, and within a group its compressors in a ring that starts at the lead. The steps pass their
// results through globals: safeties and supervision raise shutdown flags and pending_suct_status,
// and the walk reads them when it decides a relay. The current element is named twice, by rack,
// suction_group and compressor and by the matching entries of dims, and both must be set before a
// step reads its points. rack_shutdown and shutdown_low_side last for the rack's pass,
// suction_shutdown for one group and cp_shutdown for one compressor.
uint8_t rack_shutdown;
uint8_t suction_shutdown;
uint8_t shutdown_low_side;
uint8_t cp_shutdown;
uint8_t pending_suct_status;
uint8_t unload_on_high_discharge_flag[REFR_MAX_RACKS];
uint8_t lead_compressor[REFR_MAX_GROUPS];
uint8_t alternate_pattern[REFR_MAX_GROUPS];
uint8_t comp_inv_state[REFR_MAX_GROUPS][REFR_MAX_COMPRESSORS];
uint8_t unloader;

namespace {

constexpr int ALARM_COMP_FAIL = 24;
constexpr int PATTERN_ENTRIES = 80;
constexpr int UNLOADERS_MAX = 4;
// Close_evaporators accepts units 0 to 9 and writes at element unit + 1.
constexpr int CLOSE_EVAPS_UNITS = 10;
constexpr uint16_t CLOSE_EVAPS_NONE = 0xFFFF;

// The pattern position of the compressor being walked (1-based), used by Pattern_bit.
int pattern_position = 1;

// Statuses 1 and 3 are left out on purpose of the test: Comp_relay may still write a relay that
// this control itself holds.
bool Is_held_by_user(uint8_t status) { return status == 2 || status == 4 || status == 5; }

// Group_pass asks this of both the stored and the pending status: a stored one is dropped once the
// rack is no longer shut down, a pending one is not overwritten by the stored one.
bool Is_kept_shutdown_status(uint8_t s)
{
    return s == SG_SHUTDOWN_HI_DISCH || s == SG_SHUTDOWN_ON_PHASE || s == SG_SHUTDOWN_ON_OI_CALC;
}

// The count is limited to 0 to 4, so a configured 6 acts as 4. The unloader loops and the pattern
// offsets share this figure, which keeps the bits of later compressors in step.
int Unloader_count()
{
    const int32_t n = Get(rfcp_num_of_unld);
    return n < 0 ? 0 : (n > UNLOADERS_MAX ? UNLOADERS_MAX : int(n));
}

// The number of compressors of the current group, refused (0) beyond the tables.
int Compressor_count()
{
    // A count beyond REFR_MAX_COMPRESSORS would index past comp_inv_state, so it is refused rather
    // than cut down; with 0 Group_pass skips the walk.
    const int32_t n = Get(rfcp_num_of_comp);
    if (n < 0 || n > REFR_MAX_COMPRESSORS) {
        PcPrintf("ERROR: suction group %d has %d compressors, more than %d\n", suction_group,
                 int(n), REFR_MAX_COMPRESSORS);
        return 0;
    }
    return int(n);
}

// The networked drive of the current compressor (its object index), 0 when none.
int32_t Drive_of_compressor() { return Get(rfcp_vfx_comp); }

// Speed output and drive run command of the current compressor's inverter to 0.
void Inverter_outputs_off(int32_t inv_type)
{
    // Kind 1 has an analog speed output, kind 2 a run command on its drive object. Any other kind
    // leaves before the stored percentage is touched.
    if (inv_type == 1) {
        Put_analog_unless_overridden(rfcp_inv_speed, 0.0f);
    } else if (inv_type == 2) {
        const int32_t drive = Drive_of_compressor();
        if (drive > 0) Gl_putval(0, octl_vfx_run, BPINDEX, drive);
    } else {
        return;
    }
    Putf(rfcp_algo_inv_pct, 0.0f);
}

// Marks the unloaders as held by this control and drops their outputs. Follow_pattern passes over
// an unloader whose status is not OVR_AUTO, so it stays off until that status is released.
void Unloaders_forced_off()
{
    for (int u = 1; u <= Unloader_count(); ++u) {
        Put_unloader_override_unless_overridden(u, OVR_FORCED_OFF);
        Put_unloader_unless_overridden(u, 0);
    }
}

// The relay follows the pattern: the compressor's own bit, then each automatic unloader's.
void Follow_pattern(int n, int lead, int* t)
{
    const uint8_t g = suction_group;
    const uint8_t c = compressor;
    unloader = 0;
    // With rotation the position is counted from the lead: with n = 4 and lead = 3, compressor 3
    // gets (3 - 3 + 4) % 4 + 1 = 1 and compressor 1 gets (1 - 3 + 4) % 4 + 1 = 3. Adding n keeps
    // the remainder from going negative. Without rotation the compressor's own number is its
    // position.
    pattern_position = (Get(rfcp_rotate_comp_enabl) != 0 && n > 1) ? (c - lead + n) % n + 1 : c;
    if (Pattern_bit(*t) != 0) {
        Comp_on();
    } else {
        Comp_off();
    }
    const int unloaders = Unloader_count();
    for (int u = 1; u <= unloaders; ++u) {
        // A skipped unloader still owns its bit: the full unloader count is added to t below, so a
        // held unloader does not shift the bits of the compressors after it.
        if (Unloader_override(u) != OVR_AUTO) continue;
        unloader = uint8_t(u);
        Put_unloader_unless_overridden(u, Pattern_bit(*t));
    }
    // The selector goes back to the compressor itself, because Pattern_bit adds whatever is left
    // in it.
    unloader = 0;
    *t += unloaders;

    const int32_t inv_type = Get(rfcp_inv_cntl_type);
    const bool alternate = alternate_pattern[g - 1] != 0;
    const bool running = On(rfcp_outp);
    // While the group is on its alternate table the status is not rewritten here, so a bypass
    // reason set by the supervision stays visible.
    if (inv_type == 2 && !alternate) {
        Put(rfcp_algo_inv_status, running ? INV_OK : INV_OFF);
    } else if (inv_type == 1 && !alternate) {
        // During a bypass or a reset the speed is held at 0 and the status keeps what the bypass
        // or reset stored.
        if (Get(rfcp_inv_bypass_stat) != 0 || On(rfcp_inv_reset)) {
            Put_analog_unless_overridden(rfcp_inv_speed, 0.0f);
        } else {
            Put(rfcp_algo_inv_status, running ? INV_OK : INV_OFF);
        }
    } else if (inv_type == 1 && Get(rfcp_inv_bypass_stat) == 0 &&
               Get(rfcp_status) != CP_TURNING_ON_VFY) {
        // The group runs on its table without the inverter: run this one across the line.
        Put_analog_unless_overridden(rfcp_inv_speed, 0.0f);
        // Setting rfcp_inv_bypass_stat to 1 makes this a one-time step, since the branch requires
        // 0. The stored state sends the supervision to its bypassed case, where it waits for the
        // user's release.
        Put_value(rfcp_inv_bypass, 1);
        Put_override(rfcp_inv_bypass, OVR_LOCKED);
        Put(rfcp_inv_bypass_stat, 1);
        Put(rfcp_algo_inv_status, INV_OFF);
        comp_inv_state[g - 1][c - 1] = INV_STATE_BYPASSED;
    }
    // This must follow the relay step, as it replaces the status that Comp_on or Comp_off has just
    // stored.
    if (Get(rfcp_oil_mntr_enabl) != 0 && Get(rfcp_lockout_on_oil_fail_enabl) != 0 &&
        On(rfcp_oil_reset))
        Put(rfcp_status, CP_ON_RESETTING_OIL);
}

// One compressor of the walk: supervision, shutdowns, then the relay by its override status.
void Compressor_step(int n, int lead, int* t)
{
    const uint8_t g = suction_group;
    // The checks below only raise this flag, so it has to be cleared for each compressor or one
    // failure would stop the rest of the walk.
    cp_shutdown = 0;
    Oil_check();
    Discharge_temp_check();
    // This comes after Sg_regulation has run, so it replaces the regulation's status before
    // Group_pass stores it.
    if (unload_on_high_discharge_flag[rack - 1] != 0) pending_suct_status = SG_UNLOADING_ON_HI_DISCH;

    const int32_t inv_type = Get(rfcp_inv_cntl_type);
    if (rack_shutdown != 0 || cp_shutdown != 0 || suction_shutdown != 0 ||
        Get(rfcp_cope_oil_shutdown) != 0) {
        // A relay in another status is left as it is: the user's hold and the oil lockout both
        // outrank an ordinary shutdown, and one already forced off needs no second switch.
        if (Override(rfcp_outp) == OVR_AUTO) Comp_switch(0, OVR_FORCED_OFF);
    } else {
        // No shutdown cause is left at this point, so the hold ends. The release comes before the
        // switch below, which lets the relay follow the pattern in this same pass.
        if (Override(rfcp_outp) == OVR_FORCED_OFF) {
            Put_override_unless_overridden(rfcp_outp, OVR_AUTO);
            for (int u = 1; u <= Unloader_count(); ++u)
                Put_unloader_override_unless_overridden(u, OVR_AUTO);
        }
        if (inv_type != 0) {
            Inverter_check();
            // An inverter reset raises cp_shutdown on each pass until its delay ends, and the
            // release above has already returned the relay to automatic. It must be held off again
            // before the switch reads its status.
            if (cp_shutdown != 0) {
                Comp_switch(0, OVR_FORCED_OFF);
                Inverter_outputs_off(inv_type);
            }
        }
    }

    // The status is read again because the steps above may have changed it. Values outside the
    // four named ones fall to the default and leave the compressor untouched.
    switch (Override(rfcp_outp)) {
    case OVR_AUTO:
        Follow_pattern(n, lead, t);
        break;
    case OVR_LOCKED:
        Put(rfcp_status, CP_LOCKED_OFF_ON_OIL);
        if (inv_type == 1 || inv_type == 2) {
            Inverter_outputs_off(inv_type);
            // This takes effect at once: compressors walked later in this pass already take their
            // bits from the alternate table, and from the next pass Group_pass treats the group as
            // having no inverter.
            alternate_pattern[g - 1] = 1;
        }
        Unloaders_forced_off();
        break;
    case OVR_MANUAL:
        Put(rfcp_status, On(rfcp_outp) ? CP_MANUAL_ON : CP_MANUAL_OFF);
        break;
    case OVR_FORCED_OFF:
        // A rack or group shutdown sends the group back to its first pattern, so it does not
        // resume at the old capacity. A shutdown of one compressor leaves the index alone.
        if (rack_shutdown != 0 || suction_shutdown != 0) Put(refr_rack_pattern1_index, 1);
        if (shutdown_low_side != 0 && Get(rfsg_low_side) != 0)
            Put(rfcp_status, CP_SHUTDOWN_BY_HIGH_SIDE);
        Inverter_outputs_off(inv_type);
        Unloaders_forced_off();
        break;
    default:
        break;
    }
}

// Close the evaporators fed by the group while its pressure is high or it is shut down: after
// the delay the group's entry of this unit names it (rack letter x 256 + group letter).
void Close_evaporators(uint8_t g)
{
    // Each unit writes its own entry of the group, at unit + 1, so the unit number must be inside
    // the table before anything is written.
    const int unit = this_38_addr;
    if (unit < 0 || unit >= CLOSE_EVAPS_UNITS) {
        PcPrintf("ERROR: unit %d has no close-evaporators entry\n", unit);
        return;
    }
    float p = 0;
    // The limit is setpoint plus reference: with 5 and 22 the pressure counts as high above 27.
    // Without a working sensor it is never high, and then only a shutdown can close the
    // evaporators.
    const bool high = Sensor(rfsg_sctn_psi, &p) &&
                      Getf(rfsg_close_evaps_setpoint) + Getf(rfsg_algo_reference) < p;
    uint16_t* timer = Group_countdown(CD_GROUP_CLOSE_EVAPS);
    const bool shut = rack_shutdown != 0 || suction_shutdown != 0;
    if (high || (Get(rfsg_close_evaps_on_shutdown) != 0 && shut)) {
        if (Timer16_start_expired(timer, uint16_t(Get(rfsg_close_evaps_delay)))) {
            char id[8] = {};
            Db_gets(id, refr_racks_id, rack);
            // With rack id "B" (66) and group id 67 the entry is 66 x 256 + 67 = 16963. The cast
            // to uint8_t keeps a character above 127 from making it negative.
            const int32_t entry = int32_t(uint8_t(id[0])) * 256 + Get(rfsg_sctn_grps_id);
            Gl_putval(entry, rfsg_close_evaps_status, unit + 1, g);
        }
    } else {
        // Stopping the countdown makes the next high pressure or shutdown wait the full delay
        // again.
        Timer16_stop(timer);
        Gl_putval(CLOSE_EVAPS_NONE, rfsg_close_evaps_status, unit + 1, g);
    }
}

// The pass of one suction group at position i of n groups of the rack; d is the oil-pump
// pressure reference and has_screw whether a screw group came before.
void Group_pass(int i, int groups, bool phase_by_suction, bool* has_screw, float* d)
{
    const uint8_t g = suction_group;
    suction_shutdown = 0;
    if (phase_by_suction) Phase_loss_check();

    // Chooses the status the group starts from. A kept shutdown from an earlier pass is dropped
    // when the rack is running again, one just raised by a safety stands, and otherwise the stored
    // status carries on.
    const uint8_t s = uint8_t(Get(rfsg_algo_sctn_status));
    if (rack_shutdown == 0 && Is_kept_shutdown_status(s)) {
        pending_suct_status = SG_MAINTAINING_CAPACITY;
    } else if (!Is_kept_shutdown_status(pending_suct_status)) {
        pending_suct_status = s;
    }
    // The high-side shutdown is decided afresh further down, so the stored one must not carry
    // itself forward.
    if (pending_suct_status == SG_SHUTDOWN_BY_HIGH_SIDE) pending_suct_status = SG_MAINTAINING_CAPACITY;

    const int n = Compressor_count();
    // One inverter compressor is enough to regulate the group as an inverter group, unless it is
    // on the alternate table, which is meant for running without one.
    int has_inverter = 0;
    for (int c = 1; c <= n; ++c)
        if (Db_getval(rfcp_inv_cntl_type, g, c) != 0) has_inverter = 1;
    if (alternate_pattern[g - 1] != 0) has_inverter = 0;
    const bool screw_group = Get(rfcp_type) == 1;
    if (screw_group) *has_screw = true;

    Desuperheat_alarm();
    Suction_temp_and_superheat();
    Suction_cutout();

    if (Db_getval(refr_two_stage_cntl_enabl, rack) != 0) {
        Desuperheat_control();
        if (Get(rfsg_low_side) != 0) {
            Low_side_shutdown_check();
            const uint8_t h = High_side_group();
            // Codes above SG_START_UP, 9 to 13, are shutdowns, so this test depends on the order
            // of sctn_status_code. A result of 0 from High_side_group is not looked up.
            if (h != 0 && Db_getval(rfsg_algo_sctn_status, h) > SG_START_UP) shutdown_low_side = 1;
            if (shutdown_low_side != 0) {
                suction_shutdown = 1;
                pending_suct_status = SG_SHUTDOWN_BY_HIGH_SIDE;
            }
        }
    }

    if (*has_screw) {
        float discharge = 0;
        const bool discharge_ok = Sensor(rfcd_dsch_psi, &discharge);
        float suction = 0;
        // Keeps the smallest discharge-to-suction difference of the screw groups: with discharge
        // 200 and suctions 30 and 60 the differences are 170 and 140, and 140 remains.
        if (screw_group && discharge_ok && Db_getval(rfcp_oil_pump_cntl_enabl, rack) != 0 &&
            Sensor(rfsg_sctn_psi, &suction) && discharge - suction < *d)
            *d = discharge - suction;
        // The oil pump, fan and heater are handled once per rack, at the last position, when the
        // groups before it have had their chance to lower d.
        if (i == groups) {
            if (discharge_ok) Oil_pump_control(*d);
            Oil_fan_control();
            Oil_heater_control();
        }
    }

    // The regulation may write its own status, so a shutdown code from 9 to 13 is saved around the
    // call and put back.
    const uint8_t kept = pending_suct_status;
    const bool keep = kept >= SG_SHUTDOWN_LO_SUCT && kept <= SG_SHUTDOWN_ON_OI_CALC;
    Sg_regulation(has_inverter);
    if (keep) pending_suct_status = kept;
    if (has_inverter == 0 && (rack_shutdown != 0 || suction_shutdown != 0))
        Nz_reset(&nz_records[g - 1]);

    Close_evaporators(g);

    if (n > 0) {
        int lead = lead_compressor[g - 1];
        if (lead < 1 || lead > n) {
            // A lead outside the group would never be met again by the walk.
            lead = 1;
            lead_compressor[g - 1] = 1;
        }
        // The ring visits each compressor once: with n = 4 and lead = 3 the order is 3, 4, 1, 2.
        // With n = 1 the next number is again 1 and the loop ends after one step. t gathers the
        // unloaders passed so far.
        int t = 0;
        int c = lead;
        do {
            compressor = uint8_t(c);
            dims.index[DIM_CP] = c;
            Compressor_step(n, lead, &t);
            c = c % n + 1;
        } while (c != lead);
    }

    // Stored only now because the walk can still change the pending status; the capacity likewise
    // has to be taken after the relays are set.
    Put(rfsg_algo_sctn_status, pending_suct_status);
    Putf(rfsg_current_capacity, Capacity_in_service());
}

int Pattern_word_at(int index)
{
    // Follows alternate_pattern at the moment of the call, so a switch of tables is seen by the
    // next read. An index outside 1 to 80 gives an empty word, which means everything off.
    if (!Walk_element_valid("Pattern_word", WALK_GROUP)) return 0;
    if (index < 1 || index > PATTERN_ENTRIES) return 0;
    const uint16_t table = alternate_pattern[suction_group - 1] != 0 ? refr_rack_alt_pattern1
                                                                      : refr_rack_pattern1;
    return uint16_t(Db_getval(table, suction_group, index));
}

int Pattern_index() { return int(Db_getval(refr_rack_pattern1_index, suction_group)); }

}  // namespace

uint16_t* Comp_countdown(int slot)
{
    // The element numbers start at 1 and are not checked here, so a caller must have a valid group
    // and compressor first.
    return &refr_cd.compressor[suction_group - 1][compressor - 1][slot];
}

uint16_t* Group_countdown(int slot) { return &refr_cd.group[suction_group - 1][slot]; }

bool Walk_element_valid(const char* caller, int need)
{
    // A part that is not asked for passes whatever it holds, so a group step is not refused over a
    // compressor number left from an earlier walk.
    const bool ok = ((need & WALK_RACK) == 0 || (rack >= 1 && rack <= REFR_MAX_RACKS)) &&
                    ((need & WALK_GROUP) == 0 ||
                     (suction_group >= 1 && suction_group <= REFR_MAX_GROUPS)) &&
                    ((need & WALK_COMPRESSOR) == 0 ||
                     (compressor >= 1 && compressor <= REFR_MAX_COMPRESSORS));
    if (!ok)
        PcPrintf("ERROR: %s: no such element (rack %d, suction group %d, compressor %d)\n",
                 caller, rack, suction_group, compressor);
    return ok;
}

void Compressor_control()
{
    if (!Walk_element_valid("Compressor_control", WALK_RACK)) return;
    dims.index[DIM_RK] = rack;
    rack_shutdown = 0;
    shutdown_low_side = 0;
    pending_suct_status = SG_MAINTAINING_CAPACITY;
    bool has_screw = false;

    // Phase loss is checked either once here for the rack or in each group's pass, never both.
    const bool phase_by_suction = Db_getval(refr_phloss_by_suction, rack) != 0;
    if (!phase_by_suction) Phase_loss_check();
    if (Db_getval(refr_shut_on_digital, rack) != 0) Rack_shutdown_input();
    Discharge_pressure_safety();
    Dropleg_alarm();

    float d = 0;
    float discharge = 0;
    // Starts from the full discharge pressure, as if suction were 0, so that a screw group's real
    // difference can replace it.
    if (Db_getval(rfcp_oil_pump_cntl_enabl, rack) != 0 && Sensor(rfcd_dsch_psi, &discharge))
        d = discharge;

    const int groups = int(Db_getval(refr_num_of_sctn_grps_per_rack, rack));
    for (int i = 1; i <= groups && i <= REFR_MAX_GROUPS; ++i) {
        const int32_t g = Db_getval(refr_sctn_grp_index, rack, i);
        if (g < 1 || g > REFR_MAX_GROUPS) {
            PcPrintf("ERROR: rack %d names suction group %d at position %d\n", rack, int(g), i);
            // A bad entry costs only its own position; the remaining groups still get their pass.
            continue;
        }
        suction_group = uint8_t(g);
        dims.index[DIM_SG] = g;
        Group_pass(i, groups, phase_by_suction, &has_screw, &d);
    }
}

void Comp_relay(uint8_t value)
{
    if (Is_held_by_user(Override(rfcp_outp))) return;
    // The cycle is counted before the write, while the relay still shows that the compressor was
    // running.
    if (On(rfcp_outp) && value == 0) Count_comp_cycle();
    Put_value(rfcp_outp, value);
}

void Comp_on()
{
    if (!Walk_element_valid("Comp_on", WALK_RACK | WALK_GROUP | WALK_COMPRESSOR)) return;
    uint16_t* proof_timer = Comp_countdown(CD_COMP_PROOF);
    // The first pass only closes the relay and starts the 300-second proving time; the proof is
    // looked at from the next pass on.
    if (!On(rfcp_outp)) {
        Comp_relay(1);
        Put(rfcp_status, CP_TURNING_ON_VFY);
        Timer16_set(proof_timer, COMP_PROOF_SECONDS);
        return;
    }
    Put_value_unless_overridden(rfcp_outp, 1);

    bool failed = false;
    const int32_t proof = Get(rfcp_proof_type);
    float amps = 0;
    // Kind 1 proves by a status input and kind 2 by motor current. If the kind is neither, or its
    // point is missing or failed, the compressor counts as running without proof.
    if (proof == 1 && Configured(rfcp_inp)) {
        // Nothing here stops the countdown once proof is seen, so a proof lost later is judged
        // against the same countdown and not a new 300 seconds.
        const bool over = Timer16_start_expired(proof_timer, COMP_PROOF_SECONDS);
        if (!On(rfcp_inp)) {
            if (!over) return;
            failed = true;
        }
    } else if (proof == 2 && Sensor(rfcp_ct, &amps)) {
        const float level = float(Db_getval(syst_low_ct_trig_level));
        const bool over = Timer16_start_expired(proof_timer, COMP_PROOF_SECONDS);
        if (amps <= level) {
            if (!over) return;
            failed = true;
        }
    }
    if (failed) {
        Put(rfcp_status, CP_ON_NO_RESPONSE);
        // Here 0 reports the missing proof and 1 a proven run. The failure is kept back during a
        // suspension, while the return to normal is reported regardless.
        if (!Rack_suspension_running(rack)) Report_alarm(ALARM_COMP_FAIL, suction_group, compressor, 0, 0);
    } else {
        Put(rfcp_status, CP_ON);
        Report_alarm(ALARM_COMP_FAIL, suction_group, compressor, 0, 1);
    }
}

void Comp_off()
{
    if (!Walk_element_valid("Comp_off", WALK_GROUP | WALK_COMPRESSOR)) return;
    // The first pass only opens the relay. The next one already checks for a compressor that still
    // runs, without a countdown.
    if (On(rfcp_outp)) {
        Comp_relay(0);
        Put(rfcp_status, CP_TURNING_OFF_VFY);
        return;
    }
    Put_value_unless_overridden(rfcp_outp, 0);
    const int32_t proof = Get(rfcp_proof_type);
    float amps = 0;
    const bool still_running =
        (proof == 1 && On(rfcp_inp)) ||
        (proof == 2 && Sensor(rfcp_ct, &amps) && amps > float(Db_getval(syst_low_ct_trig_level)));
    Put(rfcp_status, still_running ? CP_OFF_NO_RESPONSE : CP_OFF);
}

int Pattern_count()
{
    if (!Walk_element_valid("Pattern_count", WALK_GROUP)) return 0;
    const int32_t n = alternate_pattern[suction_group - 1] != 0
                          ? Db_getval(refr_rack_alt_pattern1_max, suction_group)
                          : Db_getval(rfcp_max_pattern, suction_group);
    // The limit of 80 matches the range that Pattern_word_at accepts.
    return n < 0 ? 0 : (n > PATTERN_ENTRIES ? PATTERN_ENTRIES : int(n));
}

uint16_t Pattern_word() { return uint16_t(Pattern_word_at(Pattern_index())); }

uint16_t Pattern_word_up(int n)
{
    const int index = Pattern_index() + n;
    const int count = Pattern_count();
    // At index 5 of 6 patterns, 3 steps up gives pattern 6. An empty table gives index 0 and so
    // the word 0.
    return uint16_t(Pattern_word_at(index < count ? index : count));
}

uint16_t Pattern_word_down(int n)
{
    const int index = Pattern_index() - n;
    // At index 2, 4 steps down would be -2, so pattern 1 is used.
    return uint16_t(Pattern_word_at(index > 1 ? index : 1));
}

uint8_t Pattern_bit(int t)
{
    // Adding 15 is subtracting 1 modulo 16 without going negative. Position 3 after 2 walked
    // unloaders gives (2 + 0 + 3 + 15) % 16 = 4 for the compressor and 5 for its first unloader.
    const int bit = (t + unloader + pattern_position + 15) % 16;
    return uint8_t((Pattern_word() >> bit) & 1u);
}
