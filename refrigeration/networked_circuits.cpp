// The circuit steps of 52x-series and Brevane case controllers. The unit does not control
// these circuits' cases; it keeps their controllers informed (dew point, saturated suction,
// time, shut-down and line-up temperatures), coordinates their defrosts, and drives the
// circuit's defrost relay and the rack's master hot-gas valve from what they report.
#include "refrigeration/networked_circuits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "alarms/alarms.h"
#include "kernel/bytes.h"
#include "kernel/refrigerant.h"
#include "refrigeration/alarm_override.h"
#include "refrigeration/case_coordination.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/refr_walk.h"

// Handles one circuit per call, in two ways. Qrc52x_step sends commands straight to the nodes,
// while Brevane_step edits one update record per node and writes them all back at its end. A
// non-zero first argument does the work needed once per pass; for Brevane it fills st with the dew
// point and time-sync flag that the following circuits reuse, so that call must come first. Both
// end in Defrost_relay, which shares this count per rack of circuits holding the master hot-gas
// valve open.
uint8_t number_of_hot_gas_defrosts[5];

namespace {

constexpr int ALARM_BOX_DOOR_POSITION = 154;
constexpr int TYPE_SI = 2;
// Lies outside both ranges tested in Send_lineup (below 100 for suction, below 200 for discharge),
// so it is sent as "no value".
constexpr float NO_LINEUP = 200.0f;
// Marks a missing 16-bit value in the Brevane records; the conversions clamp to 32766 at most, so
// a real reading cannot equal it.
constexpr int16_t NO_VALUE = 0x7FFF;
// The node count comes from one byte, list[0], so 255 records cover the largest list.
constexpr int MAX_POINTS = 255;

// Regulator states a 52x node reports.
constexpr int QRC_DEFROST = 4;
constexpr int QRC_DEFROST_2 = 17;
constexpr int QRC_DRIP = 5;

// Offsets of the Brevane records.
constexpr int DMC_SIZE = 53;
constexpr int DMC_COOLING = 1;
constexpr int DMC_STATE = 5;
constexpr int DMC_REQUEST = 6;
constexpr int DMC_TEMP = 8;
constexpr int DMU_SIZE = 22;
constexpr int DMU_PENDING = 0;
constexpr int DMU_LINEUP = 2;
constexpr int DMU_DEWPOINT = 4;
constexpr int DMU_SUCTION = 6;
constexpr int DMU_DEFROST = 8;
constexpr int DMU_WEEKDAY = 15;
constexpr int DMU_MINUTE = 16;
// Command values for byte DMU_DEFROST: 1 or 5 while a defrost is requested, 5 if a node reports
// state 5, and 4 once every node has reached states 3 to 5.
constexpr uint8_t DM_DEFROST = 1;
constexpr uint8_t DM_END = 4;
constexpr uint8_t DM_DEFROST_DRIP = 5;
constexpr int DM_DEFR_TYPE_WATER_LOOP = 3;

struct networked_state {
    // -1 equals no time of day, so the first pass after a reset is not held back.
    int32_t last_dewpoint_time = -1;  // hhmm of the last dew-point send
    int32_t mark_1200 = 0;            // day seconds of the last time-sync marks
    int32_t mark_20 = 0;
    bool time_sync;                   // this pass sends the Brevane nodes the time
    int16_t dm_dewpoint = NO_VALUE;   // this pass's dew point, hundredths of degrees C
};
networked_state st;

// Degrees F as hundredths of degrees C, to the nearest hundredth.
int16_t Hundredths_c(float f)
{
    // 50 degrees F gives 10 degrees C, thus 1000. The upper clamp stops one short of NO_VALUE.
    const float c = (f - 32.0f) / 1.8f * 100.0f;
    return int16_t(std::clamp(std::lround(c), -32767L, 32766L));
}

void Put_float_le(uint8_t* p, float v)
{
    // Copies the bit pattern instead of converting the number; the byte order is then fixed by
    // put_u32le, so 1.0 becomes 00 00 80 3F.
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    put_u32le(p, bits);
}

// A sensor behind a stored point number (0 none) of the current circuit's parameter.
bool Point_number_value(uint16_t pnum, float* value)
{
    const int32_t number = Db_getval(pnum, DIMLIST, &dims);
    if (number == 0 || number == BP_FREE) return false;
    bp_addr a{};
    Bp_from_num(&a, uint8_t(TYPE_SI), uint16_t(number));
    if (a.type == BP_INVALID || a.bpidx == 0) return false;
    if (Db_getval(anlg_value_error, BPINDEX, int(a.bpidx)) != 0) return false;
    float v = 0.0f;
    if (Db_cgetf(&v, anlg_current_value, BPINDEX, int(a.bpidx)) == 0 || !std::isfinite(v)) {
        return false;
    }
    *value = v;
    return true;
}

// Turns the pressure into a temperature by the rack's refrigerant. A switched-off option and a
// failed sensor both give NO_LINEUP.
float Lineup_temp(uint16_t use_pnum, uint16_t point_pnum)
{
    float psi = 0.0f;
    if (Db_getval(use_pnum, DIMLIST, &dims) == 0 || !Point_number_value(point_pnum, &psi)) {
        return NO_LINEUP;
    }
    return Temp_from_psig(Db_getval(refr_refrigerant, int(rack)), psi);
}

// The circuit's defrost relay and the rack's master hot-gas valve follow the nodes' defrost.
void Defrost_relay(bool defrosting, bool hot_gas)
{
    // Counts circuits, not passes: it moves only when a relay changes state. With two circuits in
    // hot-gas defrost it goes 1, 2, and the valve closes only when the second one ends.
    uint8_t& count = number_of_hot_gas_defrosts[rack - 1];
    // Without a configured defrost relay there is no state to detect a change by, so the master
    // valve is left alone too.
    if (!comp_points::Configured(rfct_defr)) return;
    const bool on = comp_points::On(rfct_defr);
    if (defrosting && !on) {
        comp_points::Put_value_unless_overridden(rfct_defr, 1);
        if (hot_gas) {
            // Tested before the increment: only the first circuit of the rack opens the valve.
            if (count == 0) comp_points::Put_value_unless_overridden(rfct_defr_mast_hot_gas_vlv, 1);
            if (count < 255) ++count;
        }
    } else if (!defrosting && on) {
        comp_points::Put_value_unless_overridden(rfct_defr, 0);
        // The test for a positive count keeps the byte from wrapping to 255 when the table was
        // cleared while a relay was still on.
        if (hot_gas && count > 0) {
            --count;
            if (count == 0) comp_points::Put_value_unless_overridden(rfct_defr_mast_hot_gas_vlv, 0);
        }
    }
}

void Qrc52x_send_dewpoint()
{
    if (Db_getval(syst_io_network_status) != 255) return;
    const int32_t now = Db_getval(syst_current_time);
    if (now == st.last_dewpoint_time) return;
    // Recorded before the value is checked, so an unusable dew point is not tried again until the
    // time changes.
    st.last_dewpoint_time = now;
    const float dp = Db_getfval(glob_calculated_dewpoint);
    if (!std::isfinite(dp)) return;
    // Drops the fraction towards zero, so anything between -1 and 1 becomes 0 and is not sent.
    const int32_t whole = int32_t(std::clamp(dp, -32768.0f, 32767.0f));
    if (whole == 0) return;
    // The value goes low byte first in two's complement: 45 is 2D 00 and -5 is FB FF.
    const uint8_t payload[] = {0x9F, uint8_t(whole & 0xFF), uint8_t((whole >> 8) & 0xFF)};
    Node_command(2, 1, 0, int(sizeof payload), payload);
}

// Keeps the input state and the number of sends in one byte. Input on sets 2; each pass that sends
// adds 2, giving 4 and then 6, where sending stops. Input off restarts at 1, then 3 and 5. So a
// change is sent in two passes, and an input that was never on sends nothing.
void Qrc52x_shutdown_input()
{
    uint8_t& sc = shutdown_circuit[suction_group - 1][circuit - 1];
    int s = sc;
    if (s > 4) s -= 4;
    if (s > 2) s -= 2;
    // s is now the bare state, 1 for off and 2 for on, or 0 after clearing; equal to i + 1 means
    // no change.
    const int i = comp_points::On(rfct_shutdown_circ) ? 1 : 0;
    if ((s == 0 && i == 0) || s == i + 1) return;
    sc = uint8_t(i + 1);
}

void Send_lineup(int node, float suction, float discharge)
{
    // Exactly enough for both values: twice an object byte, a count byte, a type byte and four
    // bytes of float. Another field needs a larger buffer.
    uint8_t p[14];
    int n = 0;
    p[n++] = 0xEE;
    if (suction > -100.0f && suction < 100.0f) {
        p[n++] = 1;
        p[n++] = 0x14;
        Put_float_le(p + n, suction);
        n += 4;
    } else {
        p[n++] = 0;
    }
    p[n++] = 0xF0;
    // The limit of 200 is exclusive, which is what shuts out NO_LINEUP.
    if (discharge > -100.0f && discharge < 200.0f) {
        p[n++] = 1;
        p[n++] = 0x17;
        Put_float_le(p + n, discharge);
        n += 4;
    } else {
        p[n++] = 0;
    }
    Node_command(0, node, 0, n, p);
}

void Qrc52x_circuit()
{
    uint8_t list[256];
    Circuit_nodes(list, NODE_TYPE_52X, suction_group, circuit);
    // list[0] holds the count and the points follow from index 1, hence the loops from 1 to n.
    const int n = list[0];
    if (n == 0) return;
    const int g = suction_group - 1;
    const int c = circuit - 1;
    // Must run before send_shutdown is worked out below, so that a change of the input is sent in
    // this same pass.
    Qrc52x_shutdown_input();
    const float suction = Lineup_temp(rf52_use_suction_pressure, rf52_suction_bdpt);
    const float discharge = Lineup_temp(rf52_use_discharge_pressure, rf52_discharge_bdpt);
    const bool monitor_door = Db_getval(rfct_monitor_door_position, DIMLIST, &dims) != 0;
    const bool lineup = Db_getval(rf52_type, DIMLIST, &dims) == 2;
    uint8_t& sc = shutdown_circuit[g][c];
    const bool send_shutdown = sc >= 1 && sc <= 4;

    for (int k = 1; k <= n; ++k) {
        const int bp = list[k];
        const int node = Node_of_point(NODE_TYPE_52X, bp);
        if (!Node_answers(NODE_TYPE_52X, node)) continue;
        const int state = Db_getval(octl_regulator_status, BPINDEX, bp);
        // The door is not checked during either defrost state, a rack suspension or a case
        // override. No limit is applied here: a position that could be read is handed to
        // Report_alarm as it is.
        if (monitor_door && state != QRC_DEFROST && state != QRC_DEFROST_2 && k <= REFR_MAX_CASES &&
            !Rack_suspension_running(rack) && !Case_override_running(suction_group, circuit, k)) {
            float door = 0.0f;
            if (Db_cgetf(&door, anlg_current_value, rfct_door_position, int(suction_group),
                         int(circuit), k) != 0) {
                Report_alarm(ALARM_BOX_DOOR_POSITION, suction_group, circuit, uint8_t(k), door);
            }
        }
        if (send_shutdown) {
            // Reduces the send state to the input: 1 and 3 give 0, 2 and 4 give 1.
            const uint8_t payload[] = {0x6A, uint8_t((sc - 1) % 2)};
            Node_command(0, node, 0, int(sizeof payload), payload);
        }
        if (Db_getval(octl_qrc524_ver, BPINDEX, bp) != 0) {
            const bool shut = Close_evaporators(rack, suction_group);
            uint8_t* open = k <= REFR_MAX_CASES ? &open_valve[g][c][k - 1] : nullptr;
            // Sends only on a change against the stored flag. A cleared table reads as closed, so
            // the first pass without a shut-down sends the opening command. Nodes beyond the case
            // limit have no flag and get no command.
            if (open != nullptr && ((shut && *open) || (!shut && !*open))) {
                *open = shut ? 0 : 1;
                const uint8_t payload[] = {0xF6, uint8_t(shut ? 1 : 0), 0x6E, 0, 0x6F, 0, 0x70, 0,
                                           0x71, 0};
                Node_command(0, node, 0, int(sizeof payload), payload);
            }
            if (lineup) Send_lineup(node, suction, discharge);
        }
    }
    // Advanced once after the loop, so all nodes of the circuit receive the same value in a pass.
    if (send_shutdown) sc = uint8_t(sc + 2);

    const bool coordinate = Db_getval(rf52_defr_coord_defr_sp, DIMLIST, &dims) != 0;
    const bool hot_gas = Db_getval(rf52_defr_hot_gas, DIMLIST, &dims) != 0;
    // With neither option set, the relay and the master valve are not touched from here.
    if (!coordinate && !hot_gas) return;
    int ready = 0;
    int first_ready = 0;
    int first_drip = 0;
    bool defrosting = false;
    for (int k = 1; k <= n; ++k) {
        const int bp = list[k];
        if (!Node_answers(NODE_TYPE_52X, Node_of_point(NODE_TYPE_52X, bp))) continue;
        const bool an524 = Db_getval(octl_an_qrc524, BPINDEX, bp) != 0;
        // Only nodes marked as an524 can be ready, while the total compared later is the full node
        // count.
        if (an524 && Db_getval(octl_ready_to_skip_defr, BPINDEX, bp) != 0) {
            if (first_ready == 0) first_ready = bp;
            ++ready;
        }
        const int state = Db_getval(octl_regulator_status, BPINDEX, bp);
        if (state == QRC_DEFROST || state == QRC_DEFROST_2) defrosting = true;
        if (state == QRC_DRIP && an524 && first_drip == 0) first_drip = bp;
    }
    auto send_group = [](int bp, uint8_t object) {
        const uint8_t payload[] = {object, 0x01};
        Node_command(1, Node_of_point(NODE_TYPE_52X, bp), Db_getval(octl_group_id, BPINDEX, bp),
                     int(sizeof payload), payload);
    };
    // One command to the group of the first ready node stands for all. With three nodes all three
    // must be ready; a single silent one keeps the count at 2 and nothing is sent. As n is above 0
    // here, first_ready is set.
    if (ready == n) send_group(first_ready, 0x69);
    // Waits until no answering node is still in defrost, so the first one to drip does not release
    // the group early.
    if (!defrosting && first_drip != 0) send_group(first_drip, 0x68);
    Defrost_relay(defrosting, hot_gas);
}

// Folds the valid control temperatures of the nodes by the line-up method.
struct lineup_fold {
    // 1 keeps the lowest, 2 the highest, 3 the average: 350, 370 and 360 give 350, 370 or 360. The
    // caller skips the result for 0.
    int method;
    int count = 0;
    float value = 0.0f;
    void Add(int16_t t)
    {
        // Missing readings do not enter the count, so they neither shift the average nor act as a
        // very high temperature.
        if (t == NO_VALUE) return;
        const float v = float(t);
        if (count == 0) {
            value = v;
        } else if (method == 1) {
            value = std::min(value, v);
        } else if (method == 2) {
            value = std::max(value, v);
        } else {
            value += v;
        }
        ++count;
    }
    // The folded value in tenths of degrees F; false when no node gave one.
    bool Result(float* out) const
    {
        if (count == 0) return false;
        *out = method == 3 ? value / float(count) : value;
        return true;
    }
};

// The line-up value for the nodes: hundredths of degrees C from tenths of degrees F.
int16_t Lineup_hundredths(float tenths_f)
{
    // 350 tenths (35.0 F) becomes 3500 hundredths; less 3200 and times 5/9 this is 166.67, cut to
    // 166. Hundredths_c would round the same temperature to 167.
    const float t = std::trunc((tenths_f + (tenths_f < 0.0f ? -0.05f : 0.05f)) * 10.0f);
    return int16_t(std::clamp(std::trunc((t - 3200.0f) * 0.55555555555f), -32767.0f, 32766.0f));
}

void Brevane_first_call()
{
    const float dp = Db_getfval(glob_calculated_dewpoint);
    // A dew point of exactly 0 counts as missing, as does one that is not finite.
    st.dm_dewpoint = dp == 0.0f || !std::isfinite(dp) ? NO_VALUE : Hundredths_c(dp);
    const int32_t now = Db_getval(syst_current_day_sec);
    st.time_sync = false;
    if (std::abs(now - st.mark_1200) > 1200) {
        st.mark_1200 = now;
        st.time_sync = true;
    }
    // The absolute difference also covers midnight, when the day seconds fall back: from 86390 to
    // 5 differs by 86385 and triggers a sync at once.
    if (std::abs(now - st.mark_20) > 20) {
        st.mark_20 = now;
        st.time_sync = true;
    }
}

}  // namespace

void Qrc52x_step(uint8_t first)
{
    if (first) Qrc52x_send_dewpoint();
    Qrc52x_circuit();
}

void Brevane_step(uint8_t first)
{
    if (first) Brevane_first_call();
    float psi = 0.0f;
    int16_t suction = NO_VALUE;
    if (comp_points::Sensor(rfsg_sctn_psi, &psi)) {
        suction = Hundredths_c(Temp_from_psig(Db_getval(refr_refrigerant, int(rack)), psi));
    }
    // Static storage keeps 5610 bytes off the stack, but makes the step unfit for being entered
    // twice at the same time.
    static uint8_t updates[MAX_POINTS][DMU_SIZE];
    uint8_t list[256];
    Circuit_nodes(list, NODE_TYPE_DM, suction_group, circuit);
    const int n = list[0];
    const int method = Db_getval(rfdm_lineup_temp_ctrl, DIMLIST, &dims);
    const bool coordinated = Db_getval(rfdm_coord_defr, DIMLIST, &dims) != 0;
    lineup_fold fold{method};
    bool cooling = false;
    bool request = false;
    bool drip = false;
    bool any_answers = false;
    int q = 0;
    for (int k = 1; k <= n; ++k) {
        const int bp = list[k];
        uint8_t cur[DMC_SIZE] = {};
        uint8_t* upd = updates[k - 1];
        Db_geta(cur, octl_dm_current_value, BPINDEX, bp);
        Db_geta(upd, octl_dm_update_value, BPINDEX, bp);
        if (!Node_answers(NODE_TYPE_DM, Node_of_point(NODE_TYPE_DM, bp))) {
            // A silent node's last record is neutralised: no temperature for the line-up, no
            // cooling, and state 0, which clears its defrost command further down.
            put_u16le(cur + DMC_TEMP, uint16_t(NO_VALUE));
            cur[DMC_COOLING] = 0;
            cur[DMC_STATE] = 0;
        } else {
            any_answers = true;
        }
        put_u16le(upd + DMU_DEWPOINT, uint16_t(st.dm_dewpoint));
        put_u16le(upd + DMU_SUCTION, uint16_t(suction));
        fold.Add(int16_t(get_u16le(cur + DMC_TEMP)));
        if (cur[DMC_COOLING] & 0x01) cooling = true;
        if (cur[DMC_REQUEST] & 0x02) request = true;
        // Without coordination the stored command is wiped in each pass, so an old one cannot
        // linger in the record.
        if (!coordinated) upd[DMU_DEFROST] = 0;
        const uint8_t state = cur[DMC_STATE];
        if (state == 5) drip = true;
        // Stays 0 without coordination, so the test for "all nodes done" can then not succeed.
        if (coordinated && state >= 3 && state <= 5) ++q;
        if (state == 0) upd[DMU_DEFROST] = 0;
        if (st.time_sync) {
            put_u16le(upd + DMU_MINUTE, uint16_t(Db_getval(syst_current_day_min)));
            upd[DMU_WEEKDAY] = uint8_t(Db_getval(syst_current_dow) % 7);
            // Flags the fresh time in the record; in passes without a sync the minute is
            // overwritten with NO_VALUE instead.
            put_u16le(upd + DMU_PENDING, 1);
        } else {
            put_u16le(upd + DMU_MINUTE, uint16_t(NO_VALUE));
        }
    }
    // The line-up value goes to every node; none with one node, no method or no valid reading.
    int16_t lineup = NO_VALUE;
    float folded = 0.0f;
    // Needs the complete fold, which is why the line-up value is written in a second loop.
    if (n > 1 && method != 0 && fold.Result(&folded)) {
        lineup = Lineup_hundredths(folded);
        Gl_putfval(folded / 10.0f, rfdm_cntl_temp, DIMLIST, &dims);
    }
    for (int k = 1; k <= n; ++k) put_u16le(updates[k - 1] + DMU_LINEUP, uint16_t(lineup));

    // Once every node is in states 3 to 5 the request is dropped, which leads to the ending branch
    // below: of three nodes, two are not enough. The test for n keeps an empty circuit from
    // counting as finished.
    if (n > 0 && q >= n) request = false;
    if (comp_points::Configured(rfdm_refrig_valve)) {
        // Opens while any node cools, and also when no node answers, so that lost communication
        // does not cut off the refrigerant.
        comp_points::Put_value_unless_overridden(rfdm_refrig_valve, cooling || !any_answers ? 1 : 0);
    }
    if (request) {
        if (coordinated) {
            // Overrides the clearing done in the node loop, so nodes in state 0 receive the
            // command as well.
            for (int k = 1; k <= n; ++k) updates[k - 1][DMU_DEFROST] = drip ? DM_DEFROST_DRIP : DM_DEFROST;
        }
        // Called before the water-loop test, which therefore has the last word on the master valve
        // in this pass.
        Defrost_relay(true, true);
        float w = 0.0f;
        if (Db_getval(rfdm_defr_type, DIMLIST, &dims) == DM_DEFR_TYPE_WATER_LOOP &&
            comp_points::Sensor(rfdm_wl_anlg, &w)) {
            const float t2 = Db_getfval(rfdm_defrost_term_temp, int(suction_group), int(circuit), 2);
            if (t2 < w + 2.0f) {
                comp_points::Put_value_unless_overridden(rfct_defr_mast_hot_gas_vlv, 1);
            } else if (t2 > w - 2.0f) {
                comp_points::Put_value_unless_overridden(rfct_defr_mast_hot_gas_vlv, 0);
            }
        }
    } else {
        if (n > 0 && q >= n) {
            for (int k = 1; k <= n; ++k) updates[k - 1][DMU_DEFROST] = DM_END;
        }
        // Harmless to repeat in each pass: the relay and the count change only if the relay was
        // still on.
        Defrost_relay(false, true);
    }
    // Written once after all edits, so each record carries line-up, time and defrost command of
    // the same pass.
    for (int k = 1; k <= n; ++k) Gl_puta(updates[k - 1], octl_dm_update_value, BPINDEX, int(list[k]));
}

// Brings back the -1, the zero marks and the missing dew point. The hot-gas counts are not part of
// this state and keep their values.
void Networked_circuits_reset() { st = networked_state{}; }
