// Rooftop controllers on the device network: status mirrored from the controller, safeties and
// measured values sent to it as object-control records.
#include "hvac/rooftop.h"

#include <cstring>

#include "Database/board_points.h"
#include "Database/changed_writes.h"
#include "Database/db_access.h"
#include "control/rtc_sensor_types.h"
#include "hvac/hvac_task.h"
#include "hvac/network_units.h"
#include "hvac/unit_steps.h"
#include "network/nodes/octl.h"
#include "kernel/router.h"
#include "kernel/system.h"

namespace {

constexpr int NODE_TYPE_RT = 5;
constexpr int HVAC_TASK_ID = 204;
constexpr uint16_t FC_OBJECT_RECORD = 254;
constexpr uint8_t OPTION_OBJECT_RECORD = 2;
constexpr int NETWORK_UP = 255;
constexpr int RECORD_SIZE = 22;
constexpr int CURRENT_VALUES_SIZE = 22;
constexpr int POINT_OI = 0;
constexpr int POINT_SI = 2;
constexpr int SENSOR_INPUTS = 8;
constexpr int ONOFF_INPUTS = 4;
constexpr int SUPPLIED_HERE = 2;

// Controller statuses for which it reports no temperature.
constexpr int RT_OFFLINE = 12;
constexpr int RT_STATUS_13 = 13;
constexpr int DAMPER_CO2 = 6;

// Objects of the records sent.
constexpr int OBJ_MANAGER_OVERRIDE = 206;
constexpr int OBJ_FIRE = 138;
constexpr int OBJ_SMOKE = 137;
constexpr int OBJ_PHASE_LOSS = 139;
constexpr int OBJ_DEMAND_SHED = 140;
constexpr int OBJ_TARGET_ADJUST = 316;
constexpr int OBJ_ONOFF_BASE = 79;  // + input 1..4
// Object of a sensor input by its type 1..10; types 11 to 14 have none and are not sent.
constexpr int SENSOR_TYPE_OBJECTS[11] = {0, 79, 78, 75, 76, 77, 72, 73, 74, 286, 337};

// The send thresholds: a record is sent once it has grown past them.
constexpr int SENSOR_SEND_AFTER = 17;
constexpr int ONOFF_SEND_AFTER = 20;

// The object-control slot and node address of the unit's controller.
struct rt_node {
    int bpidx;
    int node;
};

rt_node Node_of_unit(int unit)
{
    bp_addr a{};
    if (!Hvac_network_node(rtc_addr, unit, &a)) return {0, 0};
    return {int(a.bpidx), int(a.node)};
}

// The shutdown input sent for a safety: its value when the unit's shutdown is enabled and the
// input configured, else 0.
int Safety_input(uint16_t enable, int unit, uint16_t reference, int input_index)
{
    if (Db_getval(enable, unit) == 0) return 0;
    const int bp = input_index != 0 ? Db_checkbp(reference, input_index) : Db_checkbp(reference);
    return bp != 0 ? Db_getval(digi_current_value, BPINDEX, bp) : 0;
}

// 1 while the unit's demand-limit group sheds it.
int Demand_shed(int unit)
{
    const int g = Db_getval(hvac_demand_limit_unit, unit);
    if (g < 0 || g > 9) return 0;
    int step = Db_getval(dlim_current_step, g + 1);
    int level = Db_getval(hvac_demand_limit_level, unit);
    if (step & 0x80) {
        step &= ~0x80;
        level = Db_getval(hvac_demand_limit_emer_level, unit);
    }
    return step >= level ? 1 : 0;
}

int16_t Word_at(const uint8_t* rec, int at) { return int16_t(uint16_t(rec[at] | (rec[at + 1] << 8))); }

// The unit has a sensor input of the type, and that input is configured.
bool Has_sensor_type(int unit, int type)
{
    const int n = RTC_find_SI_of_type(unit, type);
    return n != 0 && Db_getval(rtc_si_config, unit, n) != 0;
}

// The cooling temperature in tenths from the controller's record by hvac_clht_sensor_use.
int Cooling_tenths(int unit, const uint8_t* rec, int status)
{
    if (status == RT_OFFLINE || status == RT_STATUS_13) return 0;
    const int w1 = Word_at(rec, 14);
    const int w3 = Word_at(rec, 6);
    const int w4 = Word_at(rec, 8);
    const bool t1 = Has_sensor_type(unit, 1);
    const bool t3 = Has_sensor_type(unit, 3);
    const bool t4 = Has_sensor_type(unit, 4);
    switch (Db_getval(hvac_clht_sensor_use, unit)) {
    case 0:
        return t1 ? w1 : 0;
    case 1:
        if (t3 && t4) return (w3 + w4) / 2;
        return t3 ? w3 : t4 ? w4 : 0;
    case 2:
        if (t3 && t4) {
            const bool heating = status == 8 || status == 9 || status == 10;
            return heating ? (w3 < w4 ? w3 : w4) : (w3 > w4 ? w3 : w4);
        }
        return t3 ? w3 : t4 ? w4 : 0;
    case 3:
        return t3 ? w3 : 0;
    case 4:
        return t4 ? w4 : 0;
    default:
        return 0;
    }
}

// A record being filled for one unit, sent whenever it has grown past a threshold.
struct record_builder {
    int unit;
    uint8_t buf[RECORD_SIZE] = {};
    uint8_t at = 0;
    void Send()
    {
        if (at != 0) Rtc_send_record(unit, buf, at);
        std::memset(buf, 0, sizeof buf);
        at = 0;
    }
    void Send_after(int threshold)
    {
        if (at > threshold) Send();
    }
    // A record the object would no longer fit in goes first, so that the value opens the next
    // record instead of being refused.
    void Make_room(int object)
    {
        if (at + Octl_record_size(NODE_TYPE_RT, object) > RECORD_SIZE) Send();
    }
};

void Send_unit_values(int unit)
{
    record_builder r{unit};
    if (const int pot = Db_checkbp(rtc_target_adjust_pot, unit)) {
        const float v = Db_getfval(anlg_current_value, BPINDEX, pot);
        Gl_putfval(v, rtc_target_adjust_value, unit);
        r.at = Append_octl_float(r.buf, r.at, NODE_TYPE_RT, OBJ_TARGET_ADJUST, v);
        r.Send();
    }
    for (int j = 1; j <= SENSOR_INPUTS; ++j) {
        if (Db_getval(rtc_si_config, unit, j) != SUPPLIED_HERE) continue;
        bp_addr a{};
        Bp_from_num(&a, POINT_SI, uint16_t(Db_getval(rtc_si_recv_bdpt_config, unit, j)));
        if (a.type == BP_INVALID || a.bpidx == 0) continue;
        const int type = Db_getval(uint16_t(rtc_si1_type_cfg + j - 1), unit);
        if (type < 1 || type > 10) continue;
        const float v = Db_getfval(anlg_current_value, BPINDEX, int(a.bpidx));
        r.Make_room(SENSOR_TYPE_OBJECTS[type]);
        r.at = Append_octl_float(r.buf, r.at, NODE_TYPE_RT, SENSOR_TYPE_OBJECTS[type], v);
        r.Send_after(SENSOR_SEND_AFTER);
    }
    for (int k = 1; k <= ONOFF_INPUTS; ++k) {
        if (Db_getval(rtc_oi_config, unit, k) != SUPPLIED_HERE) continue;
        bp_addr a{};
        Bp_from_num(&a, POINT_OI, uint16_t(Db_getval(rtc_oi_recv_bdpt_config, unit, k)));
        if (a.type == BP_INVALID || a.bpidx == 0) continue;
        const int32_t v = Db_getval(digi_current_value, BPINDEX, int(a.bpidx));
        r.at = Append_octl_long(r.buf, r.at, NODE_TYPE_RT, OBJ_ONOFF_BASE + k, v);
        r.Send_after(ONOFF_SEND_AFTER);
    }
    r.Send();
}

}  // namespace

void Rtc_send_record(int unit, const uint8_t* record, int length)
{
    if (Db_getval(syst_io_network_status) != NETWORK_UP) return;
    const int node = Node_of_unit(unit).node;
    if (node == 0) return;
    Send_net_request(uint16_t(this_38_addr * 256 + node), record, length,
                     uint16_t(this_unit_addr * 256 + HVAC_TASK_ID), FC_OBJECT_RECORD, 0, OPTION_OBJECT_RECORD);
}

void Rtc_status_update(int unit)
{
    const rt_node n = Node_of_unit(unit);
    uint8_t rec[CURRENT_VALUES_SIZE] = {};
    const bool online = n.node != 0 && Db_getval(dbsy_node_status, NODE_TYPE_RT + 1, n.node) != 0 &&
                        Db_geta(rec, octl_rtc_current_value, BPINDEX, n.bpidx) == AOK;
    int status = RT_OFFLINE;
    int damper = 0;
    if (online) {
        status = rec[20] >> 4;
        damper = rec[18] >> 4;
        if (Db_getval(rtc_dmpr_cool3_is_co2_out, unit) != 0 && (rec[21] & 0x10) != 0) damper = DAMPER_CO2;
    }
    Gl_putval_changed(status, hvac_status, unit);
    Gl_putval_changed(damper, hvac_damper_status, unit);
    const int tenths = online ? Cooling_tenths(unit, rec, status) : 0;
    Gl_putfval_changed(float(tenths) / 10.0f, hvac_calc_cool_temp, unit);
}

void Rtc_send_safeties(int unit)
{
    if (hvac_safety_count < Db_getval(rtc_safeties_update_interval)) return;
    record_builder r{unit};
    r.at = Append_octl_long(r.buf, r.at, NODE_TYPE_RT, OBJ_MANAGER_OVERRIDE, Db_getval(hvac_manager_override, unit));
    r.at = Append_octl_long(r.buf, r.at, NODE_TYPE_RT, OBJ_FIRE,
                            Safety_input(hvfn_shtdwn_on_fire_alarm, unit, hvac_mntr_fire, 0));
    r.at = Append_octl_long(r.buf, r.at, NODE_TYPE_RT, OBJ_SMOKE,
                            Safety_input(hvfn_shtdwn_on_smoke_detect, unit, hvac_mntr_smoke, unit));
    r.at = Append_octl_long(r.buf, r.at, NODE_TYPE_RT, OBJ_PHASE_LOSS,
                            Safety_input(hvac_shtdwn_phloss_enabl, unit, hvac_mntr_phloss, unit));
    r.at = Append_octl_long(r.buf, r.at, NODE_TYPE_RT, OBJ_DEMAND_SHED, Demand_shed(unit));
    Rtc_send_record(unit, r.buf, r.at);
}

void Rtc_send_values()
{
    const auto interval = uint16_t(Db_getval(rtc_global_update_interval));
    if (!Hvac_cd_expired(&hvac_cd.rtc_transfer, interval)) return;
    Hvac_cd_set(&hvac_cd.rtc_transfer, interval);
    int units = Db_getval(hvac_num_of_ahu);
    if (units > HVAC_MAX_UNITS) units = HVAC_MAX_UNITS;
    for (int unit = 1; unit <= units; ++unit) {
        if (Db_getval(hvac_ahu_exists, unit) == 0 || Db_getval(hvac_cntl_mthd, unit) != 2) continue;
        Send_unit_values(unit);
    }
}
