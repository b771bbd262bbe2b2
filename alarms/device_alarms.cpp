// Device alarm events.
//
// Nodes are the object-control slots 1..120 of the device network; their defining parameter,
// dimensions and values are node-object parameters read by board-point index. A node whose
// defining parameter is not the one of the event's family is not that device, and its event
// is dropped. Status types follow one rule: skipped while disabled or when the status already
// shows the state, otherwise entered or cleared in the ring. Configured types pass the entry
// that their setting element holds.
#include "alarms/device_alarms.h"

#include <cmath>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_elements.h"
#include "alarms/alarm_ring.h"
#include "alarms/alarm_types.h"
#include "kernel/bytes.h"
#include "kernel/countdown.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "refrigeration/countdowns.h"

namespace {

constexpr int NODE_COUNT = 120;
constexpr int GENERIC_ALARMS = 150;

// Defining parameters of the node kinds.
constexpr int32_t NODE_52X = 1849;
constexpr int32_t NODE_CM = 1808;
constexpr int32_t NODE_DM = 1853;
constexpr int32_t NODE_DC = 2050;
constexpr int32_t NODE_GENERIC_CIRCUIT = 4280;
constexpr int32_t NODE_GENERIC_GROUP = 4283;

// Point type of a circuit's override input (a digital input).
constexpr uint8_t OVERRIDE_INPUT_TYPE = 0;

// Category bits of a generic device's description slot.
constexpr int32_t CATEGORY_CIRCUIT = 1;
constexpr int32_t CATEGORY_GROUP = 2;

// Alarm types by family.
constexpr int TYPE_52X_LOW_CASE = 0;
constexpr int TYPE_52X_HIGH_CASE = 1;
constexpr int TYPE_CM_FIRST = 118;
constexpr int TYPE_DM_CASE_HIGH = 141;
constexpr int TYPE_DM_STATUS_FIRST = 145;
constexpr int TYPE_DM_SENSOR_FIRST = 148;
constexpr int TYPE_CT_FIRST = 155;
constexpr int TYPE_CT_STATUS_FIRST = 157;
constexpr int TYPE_DC_FIRST = 167;
constexpr int TYPE_LIGHTING_ZONE = 191;
constexpr int TYPE_CR = 193;
constexpr int TYPE_GENERIC = 206;

// The device alarm code of a 52X case controller's high case temperature.
constexpr int CODE_52X_HIGH_CASE = 105;
// Bit 4 of a DM event's alarm bits: its sensor bits are valid.
constexpr uint8_t DM_SENSORS_VALID = 0x10;

bool Node_valid(int node) { return node >= 1 && node <= NODE_COUNT; }

int32_t Node_value(uint16_t pnum, int node) { return Alarm_element(pnum, node); }

int32_t Defining_pnum(int node) { return Node_valid(node) ? Node_value(boot_octl_pnum, node) : 0; }

// The node of an event, refused with an error when it lies outside the node table.
bool Check_node(int node, const char* family)
{
    if (Node_valid(node)) return true;
    PcPrintf("ERROR: %s alarm event for node %d ignored (no such node)\n", family, node);
    return false;
}

// A device reports its alarm as on (1) or off (0); any other state byte is refused.
bool Check_state(uint8_t state, const char* family)
{
    if (state <= 1) return true;
    PcPrintf("ERROR: %s alarm event with state %d ignored\n", family, state);
    return false;
}

uint8_t Bit(uint8_t bits, int n) { return uint8_t((bits >> n) & 1); }

// A signed 16-bit value of a payload, high byte first; 0 beyond the event's length.
int16_t Payload_s16(const task_msg* msg, int offset)
{
    if (offset + 2 > Msg_len(msg)) return 0;
    return int16_t(get_u16be(Msg_payload(msg) + offset));
}

// A signed 16-bit value inside a node's raw record, stored low byte first as the link layer
// stores every node record (the event payloads above come high byte first).
bool Record_s16(uint16_t pnum, int node, int offset, int16_t* out)
{
    uint8_t record[32] = {};
    if (Db_geta(record, pnum, BPINDEX, node) != AOK) return false;
    *out = int16_t(get_u16le(record + offset));
    return true;
}

bool Countdown_runs(int32_t t) { return t != TIMER32_STOPPED; }

// Rack suppression: the rack's alarm override is on and its countdown runs.
bool Rack_suppressed(int rack)
{
    if (rack < 1 || rack > REFR_MAX_RACKS) return false;
    return Db_getval(refr_rack_alarm_override, rack) == 1 &&
           Countdown_runs(refr_cd.rack32[rack - 1]);
}

bool Rack_of_node_suppressed(int node)
{
    return Rack_suppressed(Rack_of_suction_group(Node_value(boot_octl_dim1, node)));
}

// The circuit's override input holds new alarms while it is on or its hold-off runs.
bool Circuit_override_holds(int group, int circuit)
{
    if (!Db_getval(rfct_alarm_override_enabled, group, circuit)) return false;
    const int bp = Configured_point(OVERRIDE_INPUT_TYPE,
                                    Db_getval(rfct_alarm_override_oi_bpidx, group, circuit));
    if (!bp) return false;
    if (Db_getval(digi_current_value, BPINDEX, bp)) return true;
    const int32_t hold_off = Alarm_element(alma_override_timer, bp);
    return last_get_err == AOK && hold_off != ACFG_TIMER_IDLE && hold_off > 0;
}

bool Case_override_holds(int group, int circuit, int case_no)
{
    if (group < 1 || group > REFR_MAX_GROUPS || circuit < 1 || circuit > REFR_MAX_CIRCUITS ||
        case_no < 1 || case_no > REFR_MAX_CASES)
        return false;
    return Db_getval(rfct_soft_alarm_override, group, circuit, case_no) == 1 &&
           Countdown_runs(refr_cd.case32[group - 1][circuit - 1][case_no - 1]);
}

// The holds of a case controller or circuit device on the node's circuit and case.
bool Circuit_device_held(int node)
{
    const int group = Node_value(boot_octl_dim1, node);
    const int circuit = Node_value(boot_octl_dim2, node);
    const int case_no = Node_value(boot_octl_dim3, node);
    return Circuit_override_holds(group, circuit) ||
           Rack_suppressed(Rack_of_suction_group(group)) ||
           Case_override_holds(group, circuit, case_no);
}

// The status-type rule at (i1, i2).
void Log_status_rule(int type, int i1, int i2, uint8_t state)
{
    uint16_t action = 0;
    uint8_t status = 0;
    if (Alarm_setting_get(type, uint8_t(i1), uint8_t(i2), 0, &action) != AOK ||
        action == ALARM_ACTION_DISABLED)
        return;
    if (Alarm_status_get(type, uint8_t(i1), uint8_t(i2), 0, &status) != AOK) return;
    if (state == 1 ? status == ALARM_STATUS_ACTIVE : status != ALARM_STATUS_ACTIVE) return;
    Log_status_alarm(type, uint8_t(i1), uint8_t(i2), 0, state);
}

// A configured type: the entry its setting element at index holds.
void Log_configured(int type, int index, int16_t value, uint8_t alarm_class, uint8_t state)
{
    uint16_t k = ACFG_NO_ENTRY;
    if (Alarm_setting_get(type, uint8_t(index), 0, 0, &k) != AOK) return;
    Log_cfg_alarm(int(k), value, alarm_class, state);
}

// The 52X device alarm code's type; -1 for a code not in the table.
int Type_of_52x_code(int code)
{
    switch (code) {
    case 100: return 4;
    case 101: return 2;
    case 102: return 3;
    case 103: return 5;
    case 104: return 0;
    case 105: return 1;
    default: break;
    }
    if (code >= 106 && code <= 111) return code - 100;
    if (code >= 113 && code <= 118) return code - 101;
    return -1;
}

// The RT unit's alarm code's type; -1 outside 600..635.
int Type_of_rt_code(int code)
{
    if (code >= 600 && code <= 631) return code - 514;
    switch (code) {
    case 632: return 126;
    case 633: return 162;
    case 634: return 163;
    case 635: return 164;
    default: return -1;
    }
}

}  // namespace

void Log_52x_alarm(int node, int code, uint8_t state)
{
    if (Defining_pnum(node) != NODE_52X) return;
    if (state == 1) {
        if (Circuit_device_held(node)) return;
        if (code == CODE_52X_HIGH_CASE) {
            const int32_t regulator = Node_value(octl_regulator_status, node);
            if (regulator == 4 || regulator == 5 || regulator == 6 || regulator == 17) return;
        }
    }
    const int type = Type_of_52x_code(code);
    if (type < 0) return;
    if (type == TYPE_52X_LOW_CASE || type == TYPE_52X_HIGH_CASE) {
        const int32_t k = Node_value(type == TYPE_52X_LOW_CASE ? alma_lo_case_temp
                                                                : alma_hi_case_temp, node);
        if (k == ACFG_NO_ENTRY || !Acfg_index_valid(k)) return;
        const int32_t action = Db_getval(acfg_enable, k + 1);
        if (action == ALARM_ACTION_DISABLED || action == ALARM_ACTION_NONE) return;
        const float temp = Db_getfval(octl_case_temp, BPINDEX, node);
        if (last_get_err != AOK) return;
        Log_cfg_alarm(k, int16_t(std::lround(temp * 10.0f)), 0, state);
        return;
    }
    Log_status_rule(type, node, 0, state);
}

void Log_generic_alarm(int node, int alarm_number, uint8_t state)
{
    if (!Node_valid(node) || alarm_number < 0 || alarm_number >= GENERIC_ALARMS) return;
    const int slot = Node_value(octl_generic_file_idx, node);
    if (slot == 0) return;
    const int32_t category = Db_getval(octl_generic_category, slot, 1);
    if (last_get_err != AOK) return;
    const int32_t defining = Defining_pnum(node);
    bool held = false;
    if (category & CATEGORY_CIRCUIT) {
        if (defining != NODE_GENERIC_CIRCUIT) return;
        held = Circuit_device_held(node);
    } else if (category & CATEGORY_GROUP) {
        if (defining != NODE_GENERIC_GROUP) return;
        held = Rack_suppressed(Node_value(boot_octl_dim1, node));
    } else {
        return;
    }
    if (state == 1 && held) return;
    Log_status_rule(TYPE_GENERIC, node, alarm_number + 1, state);
}

void Device_alarm_event(const task_msg* msg)
{
    switch (Msg_payload(msg)[0]) {
    case DEVICE_FAMILY_52X:
        if (Check_node(Msg_src(msg) & 0xFF, "52X") && Check_state(Msg_payload(msg)[1], "52X"))
            Log_52x_alarm(Msg_src(msg) & 0xFF, Msg_payload(msg)[2], Msg_payload(msg)[1]);
        break;
    case DEVICE_FAMILY_RT: Rt_alarm_event(msg); break;
    case DEVICE_FAMILY_CM: Cm_alarm_event(msg); break;
    case DEVICE_FAMILY_DM: Dm_alarm_event(msg); break;
    case DEVICE_FAMILY_CT: Ct_alarm_event(msg); break;
    case DEVICE_FAMILY_DC: Dc_alarm_event(msg); break;
    case DEVICE_FAMILY_LIGHTING: Lighting_alarm_event(msg); break;
    case DEVICE_FAMILY_CR: Cr_alarm_event(msg); break;
    case DEVICE_FAMILY_GENERIC: Generic_alarm_event(msg); break;
    default: break;
    }
}

void Rt_alarm_event(const task_msg* msg)
{
    const uint8_t* p = Msg_payload(msg);
    const int node = Msg_src(msg) & 0xFF;
    if (!Check_node(node, "RT")) return;
    const int32_t air_handler = Node_value(octl_rtc_ah_num, node);
    if (last_get_err != AOK || air_handler == 0) return;
    const int type = Type_of_rt_code(get_u16be(p + 1));
    if (type < 0 || !Check_state(p[3], "RT")) return;
    Log_configured(type, air_handler, Payload_s16(msg, 4), DEVICE_FAMILY_RT, p[3]);
}

void Cm_alarm_event(const task_msg* msg)
{
    const uint8_t* p = Msg_payload(msg);
    const int node = p[1];
    if (!Check_node(node, "CM") || Defining_pnum(node) != NODE_CM) return;
    const bool suppressed = Rack_of_node_suppressed(node);
    for (int i = 0; i < 8; ++i) {
        const uint8_t state = Bit(p[2], 7 - i);
        if (state && suppressed) continue;
        Log_status_rule(TYPE_CM_FIRST + i, node, 0, state);
    }
}

void Dm_alarm_event(const task_msg* msg)
{
    const uint8_t* p = Msg_payload(msg);
    const int node = p[1];
    if (!Check_node(node, "DM") || Defining_pnum(node) != NODE_DM) return;
    const bool suppressed = Rack_of_node_suppressed(node);
    const bool sensors_valid = (p[2] & DM_SENSORS_VALID) != 0;
    for (int k = 0; k < 6; ++k) {
        const uint8_t state = sensors_valid ? Bit(p[3], k) : 0;
        if (state && suppressed) continue;
        Log_status_rule(TYPE_DM_SENSOR_FIRST + k, node, 0, state);
    }
    for (int k = 0; k < 3; ++k) {
        const uint8_t state = Bit(p[2], 5 + k);
        if (state && suppressed) continue;
        Log_status_rule(TYPE_DM_STATUS_FIRST + k, node, 0, state);
    }
    for (int k = 0; k < 4; ++k) {
        const int16_t value = Payload_s16(msg, k < 2 ? 4 : 6);
        Log_configured(TYPE_DM_CASE_HIGH + k, node, value, DEVICE_FAMILY_DM, Bit(p[2], k));
    }
}

void Ct_alarm_event(const task_msg* msg)
{
    const uint8_t* p = Msg_payload(msg);
    const int node = p[1];
    if (!Check_node(node, "CT")) return;
    const int32_t air_handler = Node_value(hvac_ct_ah_num, node);
    if (last_get_err != AOK || air_handler == 0) return;
    int16_t zone_temp = 0;
    if (Record_s16(hvac_ct_nvotemps, node, 6, &zone_temp)) {
        for (int k = 0; k < 2; ++k)
            Log_configured(TYPE_CT_FIRST + k, air_handler, zone_temp, DEVICE_FAMILY_CT,
                           Bit(p[2], k));
    }
    for (int k = 2; k < 7; ++k)
        Log_status_rule(TYPE_CT_STATUS_FIRST + k - 2, air_handler, 0, Bit(p[2], k));
}

void Dc_alarm_event(const task_msg* msg)
{
    const uint8_t* p = Msg_payload(msg);
    const int node = p[1];
    if (!Check_node(node, "DC") || Defining_pnum(node) != NODE_DC) return;
    const bool suppressed = Rack_of_node_suppressed(node);
    for (int k = 0; k < 4; ++k) {
        const uint8_t state = Bit(p[2], k);
        if (state && suppressed) continue;
        int16_t value = state;
        if (k < 2 && !Record_s16(octl_dc_system_temps, node, k == 0 ? 8 : 12, &value)) continue;
        Log_configured(TYPE_DC_FIRST + k, node, value, DEVICE_FAMILY_DC, state);
    }
}

void Lighting_alarm_event(const task_msg* msg)
{
    const uint8_t* p = Msg_payload(msg);
    const int zones = Db_getval(lite_num_of_zones);
    for (int z = 1; z <= zones; ++z) {
        const int byte = 1 + (z - 1) / 8;
        // Zones beyond the event's bit string are left as they are.
        if (byte >= Msg_len(msg)) break;
        Log_status_rule(TYPE_LIGHTING_ZONE, z, 0, Bit(p[byte], 7 - (z - 1) % 8));
    }
}

void Cr_alarm_event(const task_msg* msg)
{
    const uint8_t* p = Msg_payload(msg);
    const int node = p[1];
    if (!Check_node(node, "CR")) return;
    const int32_t air_handler = Node_value(hvcr_ah_num, node);
    if (last_get_err != AOK || air_handler == 0) return;
    Log_status_rule(TYPE_CR, air_handler, 0, p[2] != 0 ? 1 : 0);
}

void Generic_alarm_event(const task_msg* msg)
{
    const uint8_t* p = Msg_payload(msg);
    const int node = p[2];
    const uint16_t code = get_u16be(p + 3);
    if (!Check_node(node, "generic device") || code == 0 || !Check_state(p[1], "generic device"))
        return;
    for (int j = 0; j < GENERIC_ALARMS; ++j) {
        if (Alarm_element(octl_generic_alarm_list, node, j + 1) == code) {
            Log_generic_alarm(node, j, p[1]);
            return;
        }
    }
}
