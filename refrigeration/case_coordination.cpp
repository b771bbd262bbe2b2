// Coordination of the networked case controllers: the object writes and node requests sent to
// them, the site humidity and dew point, the case-lights override, the dew-point broadcast
// (message 874) and the circuit steps of timed coordinated, JQV, generic-node and
// global-setpoint coordinated circuits.
#include "refrigeration/case_coordination.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "network/devices/device_views.h"
#include "network/devices/device_views.h"
#include "network/nodes/generic_writes.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/refr_walk.h"

uint8_t shutdown_circuit[5][40];
// Set to 1 while the node at that place in the circuit's list was last told to run, 0 while told
// to shut. All start at 0, so a circuit that is not shut gets its command on the first pass.
uint8_t open_valve[5][40][15];

namespace {

constexpr int REFR_TASK = 205;
constexpr int IOID_TASK = 213;
constexpr uint8_t SEQ_NODE = 23;
constexpr uint8_t SEQ_NODE_SUB = 24;
constexpr uint16_t CODE_DEWPOINT_BROADCAST = 874;
constexpr uint8_t SEQ_DEWPOINT_BROADCAST = 13;
constexpr uint8_t FLAGS_DEWPOINT_BROADCAST = 0x03;  // connection port 0, class 3
constexpr uint8_t OPTION_DEWPOINT_BROADCAST = 4;
constexpr int DEWPT_RECORD = 12;
constexpr int DEWPT_SUBNET = 13;
constexpr int MAX_NODE = 120;
constexpr int GSP_COUNT = 100;
constexpr int MAX_STARTS = 12;
constexpr uint16_t NO_MINUTE = 0x7FFF;
// A day has minutes 0 to 1439, so neither 1500 nor 0x7FFF can be mistaken for a real one.
constexpr uint16_t MINUTE_NEVER_SET = 1500;

// Object bytes of the case-lights override.
constexpr uint8_t OBJ_CASE_LIGHTS = 0x63;
constexpr uint8_t LIGHTS_NONE = 0;
constexpr uint8_t LIGHTS_ON = 1;
constexpr uint8_t LIGHTS_OFF = 2;
// An input state that no input reads: the next reading is always a change.
constexpr uint8_t INPUT_FORGOTTEN = 0xFF;

// Record offsets of a JQV node's status going out.
constexpr int DCO_PENDING = 0;
constexpr int DCO_MINUTE = 4;
constexpr int DCO_WEEKDAY = 6;
constexpr int DCO_FLAGS = 7;
constexpr int DCO_SIZE = 14;
constexpr uint8_t DCO_SHUT = 0x40;
constexpr uint8_t DCO_SHUT_ENDED = 0x01;

// What the steps remember from one pass to the next, mostly to act on changes only. The initial
// values make the first pass look like a change.
struct coordination_state {
    bool lights_active;
    uint8_t last_on = INPUT_FORGOTTEN;
    uint8_t last_off = INPUT_FORGOTTEN;
    uint32_t lights_rest;        // seconds of a timed override beyond what the countdown holds
    int32_t timed_minute = -1;   // hhmm of the last handled minute of the timed defrost
    bool timed_skip_pass;        // the minute was handled: no timed circuit acts this pass
    bool gsp_defrosting[GSP_COUNT];
};
coordination_state st;

// The high byte is this_38_addr and the low byte the node or task number; the task numbers used
// here lie above MAX_NODE, so they never name a node.
uint16_t Node_addr(int node) { return uint16_t(this_38_addr * 256 + node); }
uint16_t Refr_addr() { return Node_addr(REFR_TASK); }

// A digital input behind a point reference (no index): off when not configured.
uint8_t Input_state(uint16_t ref)
{
    uint8_t v = 0;
    if (Db_checkbp(ref) == 0) return 0;
    if (Db_cgetb(&v, digi_current_value, ref) == 0) return 0;
    // Reduced to 0 or 1, so a reading never equals INPUT_FORGOTTEN and two different non-zero
    // values do not count as a change.
    return v != 0 ? 1 : 0;
}

void Send_case_lights(uint8_t state)
{
    const uint8_t payload[] = {OBJ_CASE_LIGHTS, 0x00, state};
    Node_command(2, 1, 0, int(sizeof payload), payload);
}

// The parameters of one of the two site measurements.
struct site_sensor_set {
    uint16_t method;  // how several sensors combine
    uint16_t points;  // the point references of the sensors, [1..count]
    uint16_t count;   // the number of sensors
    uint16_t result;  // where the result is kept
};
constexpr site_sensor_set HUMIDITY = {rfct_humi_calc_method, glob_inside_humidity,
                                      hvac_num_humi_sensors, rfct_inside_humidity};
constexpr site_sensor_set DEWPOINT = {rfct_dept_sensor_to_use, glob_dewpoint_sensor,
                                      hvac_num_dept_sensors, rfct_inside_dewpoint};
constexpr int SITE_SENSORS = 10;  // elements of the sensor tables

// The value of site sensor i (1-based) when its point is configured and reports no error.
bool Site_sensor(const site_sensor_set& s, int i, float* value)
{
    const uint8_t bp = Db_checkbp(s.points, i);
    if (bp == 0) return false;
    if (Db_getval(anlg_value_error, BPINDEX, int(bp)) != 0) return false;
    float v = 0.0f;
    // A NaN or infinite reading is dropped here because it would spoil the sum or the comparison
    // over all sensors.
    if (Db_cgetf(&v, anlg_current_value, BPINDEX, int(bp)) == 0 || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

// Method 0 takes the lowest reading, 1 the highest, 2 the average, and 3 upwards picks one sensor:
// 3 is sensor 1, 5 is sensor 3. Failed sensors are left out of the average too, so 40, 50 and a
// failed one give 45. Returns 1 and stores the result, or 0 with *value untouched.
int Site_measurement(const site_sensor_set& s, float* value)
{
    const int n = std::clamp<int32_t>(Db_getval(s.count), 0, SITE_SENSORS);
    int method = Db_getval(s.method);
    if (n == 1) method = 3;
    float result = 0.0f;
    int counted = 0;
    if (method >= 3) {
        if (method - 2 <= SITE_SENSORS && Site_sensor(s, method - 2, &result)) counted = 1;
    } else {
        float sum = 0.0f;
        // The start values lie far outside usual readings so that the first counted sensor
        // replaces them.
        if (method == 0) result = 800.0f;
        if (method == 1) result = -800.0f;
        for (int i = 1; i <= n; ++i) {
            float v = 0.0f;
            if (!Site_sensor(s, i, &v)) continue;
            ++counted;
            if (method == 0) result = std::min(result, v);
            if (method == 1) result = std::max(result, v);
            sum += v;
        }
        if (method == 2 && counted > 0) result = sum / float(counted);
    }
    // Without a counted sensor there is no value: the last stored one is kept.
    if (counted == 0) return 0;
    Gl_putf(&result, s.result);
    *value = result;
    return 1;
}

// The JQV node's record going out, brought up to date with the flags of the pass.
bool Update_dc_out(uint8_t* rec, uint8_t flags)
{
    bool pending = false;
    const uint16_t minute = get_u16le(rec + DCO_MINUTE);
    // Bit 0 of the flags stamps the present minute on every pass it is set. A record still at 1500
    // is stamped once even without it: the next pass with the bit clear turns the minute into
    // NO_MINUTE, and later ones leave it alone.
    if ((flags & 0x01) != 0 || minute == MINUTE_NEVER_SET) {
        put_u16le(rec + DCO_MINUTE, uint16_t(Db_getval(syst_current_day_min)));
        rec[DCO_WEEKDAY] = uint8_t(Db_getval(syst_current_dow) % 7);
        pending = true;
    } else if (minute != NO_MINUTE) {
        put_u16le(rec + DCO_MINUTE, NO_MINUTE);
        rec[DCO_WEEKDAY] = 0;
        pending = true;
    }
    const bool shut = (flags & 0x02) != 0;
    if (shut && (rec[DCO_FLAGS] & DCO_SHUT) == 0) {
        rec[DCO_FLAGS] |= DCO_SHUT;
        pending = true;
    } else if (!shut && (rec[DCO_FLAGS] & DCO_SHUT) != 0) {
        // The end of a shutdown leaves its own mark: flags 0x40 become 0x01. Nothing here clears
        // that mark, so a following shutdown gives 0x41.
        rec[DCO_FLAGS] = uint8_t((rec[DCO_FLAGS] & ~DCO_SHUT) | DCO_SHUT_ENDED);
        pending = true;
    }
    // The pending word is only ever set here, and only when the record changed; the return value
    // tells the caller whether to store it.
    if (pending) put_u16le(rec + DCO_PENDING, 1);
    return pending;
}

}  // namespace

int Node_command(int kind, int node, int sub_address, int length, const uint8_t* payload)
{
    // The kind selects the addressing: 0 a node, 1 a sub-address of a node, 2 the request to all,
    // for which node and sub_address are ignored. Other kinds send nothing and return 0.
    switch (kind) {
    case 0:
        return Send_octl_request(Node_addr(node), payload, length, Refr_addr(), SEQ_NODE);
    case 1:
        return Send_octl_request_sub(Node_addr(node), uint8_t(sub_address), payload, length,
                                     Refr_addr(), SEQ_NODE_SUB);
    case 2:
        return Send_octl_request_all(Node_addr(1), payload, length, Refr_addr());
    default:
        return 0;
    }
}

int Node_request(int kind, int node, int sub_address, int length, const uint8_t* payload)
{
    if (kind != 1) return 0;
    return Send_node_request(Node_addr(node), uint8_t(sub_address), payload, length, Refr_addr(),
                             SEQ_NODE_SUB);
}

int Node_of_point(int type, int bpidx)
{
    // Checked before the narrowing to 8 bits, where 257 would turn into point 1. A result of 0
    // means no node.
    if (bpidx <= 0 || bpidx > 255) return 0;
    bp_addr a{};
    Bp_from_bpidx(&a, uint8_t(type), uint8_t(bpidx));
    if (a.type == BP_INVALID) return 0;
    return a.node;
}

bool Node_answers(int type, int node)
{
    if (node < 1 || node > MAX_NODE) return false;
    // The database index is 1-based, hence type + 1. Any non-zero status counts as answering,
    // while Gsp_coord_defrost accepts only 1.
    return Db_getval(dbsy_node_status, type + 1, node) != 0;
}

void Circuit_nodes(uint8_t* list, int type, int sg, int ct, bool addressed_only)
{
    // list[0] is the count and the points follow from list[1], so callers provide 256 bytes. Group
    // 2, circuit 5 is looked up as SG02CT05, or #SG02CT05 for addressed nodes only. A failed
    // lookup reads as an empty list.
    list[0] = 0;
    const char* pattern = addressed_only ? "#SG%02dCT%02d" : "SG%02dCT%02d";
    if (Db_getbp(list, type, pattern, sg, ct) != AOK) list[0] = 0;
}

bool Close_evaporators(uint8_t rk, uint8_t sg)
{
    if (Db_getval(rfsg_close_evaps_on_shutdown, int(sg)) == 0) return false;
    const int32_t a = Db_getval(rfsg_close_evaps_address, int(sg));
    if (a < 0 || a > 9) return false;
    char rack_id[8] = {};
    Db_gets(rack_id, refr_racks_id, int(rk));
    const int32_t group_id = Db_getval(rfsg_sctn_grps_id, int(sg));
    for (int e = 1; e <= REFR_MAX_GROUPS; ++e) {
        // Each status word holds the first character of a rack id in its high byte and a group id
        // in its low byte: rack "B" (0x42) with group 3 is 0x4203. One match among the entries of
        // the chosen row shuts the evaporators.
        const int32_t w = Db_getval(rfsg_close_evaps_status, int(a + 1), e);
        if (((w >> 8) & 0xFF) == uint8_t(rack_id[0]) && (w & 0xFF) == group_id) return true;
    }
    return false;
}

int Site_humidity(float* value) { return Site_measurement(HUMIDITY, value); }
int Site_dewpoint(float* value) { return Site_measurement(DEWPOINT, value); }

void Dewpoint_broadcast()
{
    task_msg* msg = nullptr;
    // Without a free buffer this broadcast is simply skipped.
    if (!Get_buffer(0, &msg)) return;
    // Clears the header and the 14 payload bytes, so nothing from the buffer's earlier use goes
    // out in a field that is not set below.
    std::memset(msg->bytes, 0, TASK_MSG_HEADER + 2 + DEWPT_RECORD);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_key(msg, 0);
    Msg_set_code(msg, CODE_DEWPOINT_BROADCAST);
    Msg_set_src(msg, Refr_addr());
    Msg_set_dst(msg, Node_addr(IOID_TASK));
    Msg_set_subaddr(msg, 0);
    Msg_set_seq(msg, SEQ_DEWPOINT_BROADCAST);
    Msg_set_flags(msg, FLAGS_DEWPOINT_BROADCAST);
    Msg_set_rc(msg, OPTION_DEWPOINT_BROADCAST);
    Msg_set_len(msg, 2 + DEWPT_RECORD);
    uint8_t* p = Msg_payload(msg);
    // Element [13][0] of the node index table (database indexes are 1-based).
    p[0] = uint8_t(Db_getval(ndb_node_to_idx, DEWPT_SUBNET + 1, 1));
    p[1] = 7;
    Db_geta(p + 2, refr_suct_dewpt);
    Route_message(msg);
}

void Case_lights_override()
{
    const int32_t sw = Db_getval(refr_case_lights_ovr_switch);
    if (sw == 0) {
        // The release is sent once, when the switch goes to 0. Forgetting the inputs makes the
        // next switch-on send a state at once, even if they read the same as before.
        if (st.lights_active) {
            st.lights_active = false;
            st.last_on = st.last_off = INPUT_FORGOTTEN;
            Send_case_lights(LIGHTS_NONE);
            refr_cd.case_lights = 0xFFFF;
        }
        return;
    }
    st.lights_active = true;
    const uint8_t on = Input_state(refr_case_lights_on);
    const uint8_t off = Input_state(refr_case_lights_off);
    if (on != st.last_on || off != st.last_off) {
        if (Db_getval(refr_case_lights_timed) != 0 && (on || off)) {
            // A timeout over 1092 minutes is longer than the countdown holds: the rest is
            // loaded when the countdown runs out.
            const uint32_t seconds = uint32_t(std::max<int32_t>(Db_getval(refr_case_lights_timeout), 0)) * 60;
            st.lights_rest = Countdown16_load_long(&refr_cd.case_lights, seconds);
        }
        uint8_t state = LIGHTS_NONE;
        // The on input wins over off. With switch 1 the lack of on already means off; with 3 or 4
        // off needs its own input, and otherwise the lights are released. So with both inputs at
        // 0, switch 1 sends LIGHTS_OFF and switch 3 sends LIGHTS_NONE.
        if (on) {
            state = LIGHTS_ON;
        } else if (sw == 1) {
            state = LIGHTS_OFF;
        } else if ((sw == 3 || sw == 4) && off) {
            state = LIGHTS_OFF;
        }
        Send_case_lights(state);
    }
    // The remainder has to be loaded before the test for 0 below; the other way round a long
    // override would end after its first part.
    if (refr_cd.case_lights == 0 && st.lights_rest > 0)
        st.lights_rest = Countdown16_load_long(&refr_cd.case_lights, st.lights_rest);
    if (refr_cd.case_lights == 0) {
        Send_case_lights(LIGHTS_NONE);
        // Parks the countdown at a value other than 0, so the release is not sent again every
        // pass. The remembered inputs stay as read, so an input still held does not restart the
        // override until one of them changes.
        refr_cd.case_lights = 0xFFFF;
    }
    st.last_on = on;
    st.last_off = off;
}

void Timed_coord_defrost(uint8_t first)
{
    // The first circuit of a pass decides for all that follow, so the caller must set first on it.
    // Each minute is acted on in one pass only: with start time 1430, the first pass that reads
    // 1430 sends the requests and later passes in that minute do nothing.
    if (first) {
        const int32_t now = Db_getval(syst_current_time);
        st.timed_skip_pass = now == st.timed_minute;
        st.timed_minute = now;
    }
    if (st.timed_skip_pass) return;
    if (Db_getval(rf52_defr_cntl, DIMLIST, &dims) == 0) return;
    const int starts = std::clamp<int32_t>(Db_getval(rf52_defr_num_per_day_sp, DIMLIST, &dims), 0,
                                           MAX_STARTS);
    bool due = false;
    // Stops at the first match, so two equal start times still give one request.
    for (int i = 1; i <= starts && !due; ++i) {
        due = Db_getval(rf52_defr_start_time_sp, int(suction_group), int(circuit), i) ==
              st.timed_minute;
    }
    if (!due) return;
    uint8_t list[256];
    Circuit_nodes(list, NODE_TYPE_QM, suction_group, circuit, true);
    if (list[0] == 0) return;
    // Only the first addressed node of the circuit gets the request.
    const int bp = list[1];
    const uint8_t payload[] = {0xF5, 0x03, 0x01, 0x00};
    Node_request(1, Node_of_point(NODE_TYPE_QM, bp),
                 Db_getval(octl_group_id, BPINDEX, bp), int(sizeof payload), payload);
}

void Jqv_step(uint8_t flags)
{
    uint8_t list[256];
    Circuit_nodes(list, NODE_TYPE_DC, suction_group, circuit);
    for (int k = 1; k <= list[0]; ++k) {
        const int bp = list[k];
        uint8_t rec[DCO_SIZE] = {};
        // A failed read must be skipped: the zeroed record would count as changed and be written
        // over the stored one.
        if (Db_geta(rec, octl_dc_status_out, BPINDEX, bp) != AOK) continue;
        if (Update_dc_out(rec, flags)) Gl_puta(rec, octl_dc_status_out, BPINDEX, bp);
    }
}

void Generic_shutdown_step()
{
    uint8_t list[256];
    Circuit_nodes(list, NODE_TYPE_GN, suction_group, circuit);
    const int g = suction_group - 1;
    const int c = circuit - 1;
    // The list can name up to 255 nodes, but open_valve has room for REFR_MAX_CASES per circuit.
    const int n = std::min<int>(list[0], REFR_MAX_CASES);
    for (int k = 1; k <= n; ++k) {
        const int bp = list[k];
        const int node = Node_of_point(NODE_TYPE_GN, bp);
        // A silent node keeps its open_valve entry, so a change it missed is sent once it answers
        // again.
        if (node == 0 || !Node_answers(NODE_TYPE_GN, node)) continue;
        const bool shut = Close_evaporators(rack, suction_group);
        uint8_t& open = open_valve[g][c][k - 1];
        if (shut && open) {
            open = 0;
            // Sent only when the wanted state differs from the remembered one; the generic-node
            // calls take a 0-based index, hence bp - 1.
            Gn_shutdown(bp - 1, 1);
        } else if (!shut && !open) {
            open = 1;
            Gn_shutdown(bp - 1, 0);
        }
    }
}

void Gsp_coord_defrost(int gsp)
{
    if (gsp < 1 || gsp > GSP_COUNT) {
        PcPrintf("ERROR: REFR: coordinated defrost of global setpoint %d, outside 1 to %d\n", gsp,
                 GSP_COUNT);
        return;
    }
    // Indexed by the 1-based point number. The first loop gathers the members' state and the
    // second sends, because the command depends on all members together.
    uint8_t usable[MAX_NODE + 1] = {};
    bool any_member = false;
    bool defrosting = false;
    for (int i = 1; i <= MAX_NODE; ++i) {
        if (Db_getval(octl_gsp_defrost, BPINDEX, i) != gsp) continue;
        any_member = true;
        const int slot = Db_getval(octl_generic_file_idx, BPINDEX, i);
        const int node = Node_of_point(NODE_TYPE_GN, i);
        if (slot == 0 || node == 0 || Db_getval(dbsy_node_status, NODE_TYPE_GN + 1, node) != 1) {
            continue;
        }
        usable[i] = 1;
        const device_desc* d = Device_desc_of_slot(slot);
        // A member whose device names no defrost state parameter cannot start a defrost, but it
        // stays usable and follows the others.
        if (d != nullptr && d->defrost_state_param != 0 &&
            Db_getval(octl_generic_value, i, int(d->defrost_state_param)) != 0) {
            defrosting = true;
        }
    }
    if (!any_member) return;
    bool& flag = st.gsp_defrosting[gsp - 1];
    // One defrosting member is enough to start all, and the end comes when none reports it any
    // more. If points 4 and 9 are usable and 9 starts, both are sent 1 once; when both read 0
    // again, both are sent 0.
    if (defrosting == flag) return;
    flag = defrosting;
    for (int i = 1; i <= MAX_NODE; ++i) {
        if (usable[i]) Gn_coordinated_defrost(i - 1, defrosting ? 1 : 0);
    }
}

// After this the current minute counts as not yet handled, the light inputs as unread and every
// global setpoint as not defrosting, so conditions that still hold are acted on again. The
// open_valve table is outside this state and keeps its contents.
void Case_coordination_reset() { st = coordination_state{}; }
