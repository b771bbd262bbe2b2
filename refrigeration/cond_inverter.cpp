// Condenser inverter supervision: one state machine for the drive on relays and an analog
// output and for the networked drive; only the signals, the reset and the bypass relays differ.
#include "refrigeration/cond_inverter.h"

#include <algorithm>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "alarms/alarms.h"
#include "kernel/countdown.h"
#include "refrigeration/alarm_override.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/compressor_control.h"
#include "refrigeration/compressor_switch.h"
#include "refrigeration/condenser.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/refr_walk.h"

using namespace comp_points;

uint8_t cond_inv_state[5];

namespace {

constexpr int ALARM_COND_INV_FAIL = 45;
constexpr int32_t STYLE_WATER_COOLED = 3;
constexpr int32_t TOWER_FAN_DRIVE = 2;
// The drive point type in the node status table, and the network state in which nodes are
// watched.
constexpr int NODE_TYPE_DRIVE = 9;
constexpr int32_t NETWORK_WATCHED = 255;
// The condenser drive of rack r is field-network node 45 + r.
constexpr int COND_DRIVE_NODE_BASE = 45;

struct drive_signals {
    bool networked;
    bool commanded;
    bool fault;
    bool proof;
};

int R() { return rack - 1; }
uint16_t* Countdown(int slot) { return &refr_cd.rack[R()][slot]; }

// Sets the user's hold of a relay to 1 unless the point is held in a way the control must not
// take over (4, 5), and forces its value.
void Force_relay(uint16_t ref, uint8_t value)
{
    if (!Configured(ref)) return;
    const uint8_t held = Override(ref);
    if (held != 4 && held != 5) Put_override(ref, 1);
    Put_value(ref, value);
}

// Releases a relay the bypass forced: value and override status back to 0.
void Release_relay(uint16_t ref)
{
    if (!Configured(ref)) return;
    Put_value(ref, 0);
    Put_override(ref, 0);
}

void Force_bypass_relays(const drive_signals& s)
{
    if (!s.networked) Force_relay(rfcd_inv_reset, 0);
    Force_relay(rfcd_inv_bypass, 1);
}

uint8_t Bypass(const drive_signals& s, int32_t status)
{
    Force_bypass_relays(s);
    Put(rfcd_inv_bypass_stat, 1);
    Put(rfcd_inv_status, status);
    Timer16_stop(Countdown(RACK_CD_INV_RESET_COUNT));
    return COND_INV_BYPASSED;
}

uint8_t Reset(const drive_signals& s)
{
    Put_value_unless_overridden(rfcd_inv_bypass, 1);
    Put(rfcd_inv_status, INV_STATUS_RESETTING);
    Reset_inverter(s.networked ? RESET_COND_DRIVE : RESET_COND_INVERTER);
    return COND_INV_RESETTING;
}

uint8_t Reset_or_bypass(const drive_signals& s, int32_t status)
{
    if (Get(rfcd_num_of_resets) < Get(rfcd_max_times_to_reset)) return Reset(s);
    return Bypass(s, status);
}

// The control pressure above its point (air and evaporative condensers only); *above_point
// tells whether it is above the point now, whatever the delay.
bool High_pressure(bool* above_point)
{
    *above_point = false;
    if (Get(rfcd_cond_style) == STYLE_WATER_COOLED) return false;
    float p = 0;
    if (!Sensor(Cond_control_pressure_ref(), &p)) return false;
    const float point = Getf(rfcd_high_pressure_sp);
    uint16_t* delay = &refr_cd.rack[R()][RACK_CD_HIGH_PRESSURE];
    *above_point = p > point;
    if (p < point) Timer16_stop(delay);
    return p > point &&
           Timer16_start_expired(delay, uint16_t(std::max<int32_t>(Get(rfcd_high_press_delay), 0)));
}

void Run_states(drive_signals s)
{
    uint8_t& state = cond_inv_state[R()];
    bool above_point = false;
    switch (state) {
    case COND_INV_WATCHING:
        if (s.networked && Configured(rfcd_inv_bypass) && !Cond_vfx_online(rack)) s.fault = true;
        if (High_pressure(&above_point)) {
            state = Bypass(s, INV_STATUS_BYPASS_PRESSURE);
        } else if (s.fault) {
            state = Reset_or_bypass(s, INV_STATUS_BYPASS_FAULT);
        } else if (s.commanded && !s.proof) {
            state = COND_INV_PROVING;
        } else {
            uint16_t* forget = Countdown(RACK_CD_INV_RESET_COUNT);
            if (Timer16_start_expired(forget, COND_INV_FORGET_SECONDS)) {
                Timer16_stop(forget);
                Put(rfcd_num_of_resets, 0);
            }
        }
        break;
    case COND_INV_PROVING: {
        uint16_t* wait = Countdown(RACK_CD_INV_PROOF);
        if (s.commanded && !s.proof) {
            const int32_t delay = std::clamp<int32_t>(Get(rfcd_inv_proof_delay), 0, 0xFFFE);
            if (Timer16_start_expired(wait, uint16_t(delay))) {
                Timer16_stop(wait);
                state = Reset_or_bypass(s, INV_STATUS_BYPASS_NO_PROOF);
            }
        } else {
            Timer16_stop(wait);
            state = COND_INV_WATCHING;
        }
        break;
    }
    case COND_INV_RESETTING: {
        uint16_t* reset = Countdown(RACK_CD_INV_RESET);
        const int32_t delay = std::clamp<int32_t>(Get(rfcd_inv_reset_delay), 0, 0xFFFE);
        if (!Timer16_start_expired(reset, uint16_t(delay))) break;
        Timer16_stop(reset);
        Put_value_unless_overridden(rfcd_inv_bypass, 0);
        Put(rfcd_inv_bypass_stat, 0);
        if (s.networked) {
            Timer16_stop(Countdown(RACK_CD_INV_RESET_COUNT));
            const int32_t drive = Get(rfcd_vfx_cond);
            if (drive > 0) Gl_putval(0, octl_vfx_reset, BPINDEX, drive);
        } else {
            Put_value_unless_overridden(rfcd_inv_reset, 0);
        }
        Put(rfcd_inv_status, INV_STATUS_OK);
        state = COND_INV_WATCHING;
        break;
    }
    case COND_INV_BYPASSED:
        if (Get(rfcd_inv_bypass_stat) == 2) {
            High_pressure(&above_point);
            if (above_point) {
                // Refused: the fan stays on the bypass while the pressure is high.
                Put(rfcd_inv_bypass_stat, 1);
                Force_bypass_relays(s);
                break;
            }
            if (!s.networked) Release_relay(rfcd_inv_reset);
            if (s.networked)
                Put_value_unless_overridden(rfcd_inv_bypass, 0);
            else
                Release_relay(rfcd_inv_bypass);
            Put(rfcd_inv_bypass_stat, 0);
            Put(rfcd_num_of_resets, 0);
            Put(rfcd_inv_status, INV_STATUS_OK);
            Put(rfcd_algo_status, COND_MAINTAINING);
            Report_alarm(ALARM_COND_INV_FAIL, rack, 0, 0, 0);
            state = COND_INV_WATCHING;
        } else if (!Rack_suspension_running(rack)) {
            Report_alarm(ALARM_COND_INV_FAIL, rack, 0, 0, 1);
        }
        break;
    default:
        state = COND_INV_WATCHING;
        break;
    }
}

bool Commanded() { return Get(rfcd_inv_bypass_stat) == 0 && Get(rfcd_inv_run_stat) != 0; }

}  // namespace

bool Cond_vfx_online(uint8_t rk)
{
    if (Db_getval(syst_io_network_status) != NETWORK_WATCHED) return true;
    return Db_getval(dbsy_node_status, NODE_TYPE_DRIVE, COND_DRIVE_NODE_BASE + int(rk)) != 0;
}

void Cond_inverter_supervision()
{
    if (!Walk_element_valid("Cond_inverter_supervision", WALK_RACK)) return;
    const bool water_cooled = Get(rfcd_cond_style) == STYLE_WATER_COOLED;
    if ((water_cooled && Get(rfcd_wcc_tower_fan_control) == TOWER_FAN_DRIVE) ||
        (!water_cooled && Get(rfcd_inv_cntl_type) == INV_VFX)) {
        Cond_vfx_supervision();
        return;
    }
    drive_signals s{};
    s.networked = false;
    s.commanded = Commanded();
    // A drive without a fault input has no fault; one without a proof input is proved.
    s.fault = Configured(rfcd_inv_fault) && On(rfcd_inv_fault);
    s.proof = !Configured(rfcd_inv_proof) || On(rfcd_inv_proof);
    Run_states(s);
}

void Cond_vfx_supervision()
{
    if (!Walk_element_valid("Cond_vfx_supervision", WALK_RACK)) return;
    drive_signals s{};
    s.networked = true;
    s.commanded = Commanded();
    const int32_t drive = Get(rfcd_vfx_cond);
    if (drive > 0) {
        const uint32_t status = uint32_t(Db_getval(octl_vfx_drv_status_in, BPINDEX, drive));
        s.fault = (status & 1u) != 0;
        s.proof = (status & 4u) != 0;
        Gl_putval(s.commanded ? 1 : 0, octl_vfx_run, BPINDEX, drive);
    } else {
        // No drive named: nothing to prove or reset.
        s.proof = true;
    }
    Run_states(s);
}
