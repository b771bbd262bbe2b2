// The change hooks of circuits run by networked case controllers (see case_controller_hooks.h).
#include "hooks/case_controller_hooks.h"

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "hooks/circuit_hooks.h"
#include "hooks/hook_contract.h"
#include "hooks/hook_indexes.h"

using namespace hook_idx;

namespace {

// Point types of the case controllers.
constexpr int TYPE_52X = 4;
constexpr int TYPE_DM = 11;
constexpr int TYPE_DC = 13;
constexpr int TYPE_GN = 16;
constexpr int MAX_NODES = 15;
constexpr int ALARM_CONFIG_ENTRIES = 500;
constexpr int32_t ALARM_DELAY_UNIT_MINUTES = 1;

int32_t Get(const param_change_ctx* ctx, uint16_t pnum) { return Db_getval(pnum, Sg(ctx), Ct(ctx)); }
void Put(const param_change_ctx* ctx, uint16_t pnum, int32_t v) { Db_putval(v, pnum, Sg(ctx), Ct(ctx)); }
void Put_float(const param_change_ctx* ctx, uint16_t pnum, float v) { Db_putfval(v, pnum, Sg(ctx), Ct(ctx)); }
// Writes one value to elements 1 to `last` of the circuit's node list. A count above 15 is cut to
// 15, and one below 1 writes nothing.
void Nodes(const param_change_ctx* ctx, uint16_t pnum, int32_t last, int32_t v)
{
    if (last > MAX_NODES) last = MAX_NODES;
    if (last < 1) return;
    Db_putval(v, pnum, Sg(ctx), Ct(ctx), RANGE, 1, last);
}

// Re-creates the circuit's node list from node 1: the old nodes freed, the new ones allocated,
// grouped and named. `before_group` runs between allocation and grouping.
void Node_count(param_change_ctx* ctx, uint16_t addr, int type, void (*before_group)(param_change_ctx*) = nullptr)
{
    Dimlist_set_rack(ctx);
    const int32_t oldn = Hook_old(ctx), newn = Hook_new(ctx);
    // The whole old list goes before the new one is made: a change from 3 to 5 frees nodes 1 to 3
    // and then allocates 1 to 5, so nodes that stay within the count are re-created too.
    if (oldn > 0) Nodes(ctx, addr, oldn, HOOK_FREE);
    if (newn > 0) Nodes(ctx, addr, newn, HOOK_ALLOC);
    if (before_group) before_group(ctx);
    // Grouping has to follow the allocation, because it looks up the circuit's nodes as they stand
    // at this moment.
    Update_circuit_node_group(Sg(ctx), Ct(ctx), type);
    Name_circuit_cases(ctx);
}

// Every alarm configuration entry of node type `node_type` that watches one of the circuit's
// nodes takes the delay in minutes.
void Node_alarm_delays(const param_change_ctx* ctx, uint16_t addr, int32_t count, int node_type, int32_t delay)
{
    if (count > MAX_NODES) count = MAX_NODES;
    for (int i = 1; i <= count; ++i) {
        const int32_t node = Db_getval(addr, Sg(ctx), Ct(ctx), i);
        if (node == 0) continue;  // no node: unused entries must not match
        // The table has no index by node, so each node costs a scan of all 500 entries.
        for (int e = 1; e <= ALARM_CONFIG_ENTRIES; ++e) {
            if (Db_getval(acfg_node_type, e) != node_type || Db_getval(acfg_bpindex, e) != node) continue;
            // Delay and unit are written as a pair, so that an entry previously set to another
            // unit does not misread the number.
            Db_putval(delay, acfg_time_count, e);
            Db_putval(ALARM_DELAY_UNIT_MINUTES, acfg_time_unit, e);
        }
    }
}

// A generic node given up: its device file goes with it.
int Release_generic_node(param_change_ctx* ctx)
{
    // Only an element that becomes 0 gives up its node; the old value then still names the node
    // whose file index is cleared.
    if (ctx->flag == 0 || Hook_new(ctx) != 0) return AOK;
    const int32_t node = Hook_old(ctx);
    if (node >= 1 && node <= 255) Db_putval(0, octl_generic_file_idx, BPINDEX, node);
    return AOK;
}

}  // namespace

// Finds the circuit's nodes of one type through the text built from its two numbers, such as
// SG02CT07. The first byte of the list is the count and the indexes follow it. When the lookup
// fails or finds none, nothing is written.
void Update_circuit_node_group(int sg, int ct, int type)
{
    uint8_t list[256] = {};
    if (Db_getbp(list, type, "SG%02dCT%02d", sg, ct) != AOK || list[0] == 0) return;
    // Numbers the circuits in blocks of 50: group 2, circuit 7 gives 100 + 7 - 50 = 57. Ids stay
    // distinct as long as circuit numbers run from 1 to 50.
    const int32_t id = sg * 50 + ct - 50;
    for (int i = 1; i <= list[0]; ++i) {
        const int node = list[i];
        // Every node carries the size of the whole group, so a change in the count has to rewrite
        // all of them, with the init flag raised on each.
        Db_putval(list[0], octl_group_size, BPINDEX, node);
        Db_putval(id, octl_group_id, BPINDEX, node);
        Db_putval(1, octl_init_flag, BPINDEX, node);
    }
}

// A non-zero setting allocates the circuit's valve point and zero frees it.
int Rfdm_ro_for_refrig_valve_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Put(ctx, rfdm_refrig_valve, Hook_new(ctx) != 0 ? HOOK_ALLOC : HOOK_FREE);
    return AOK;
}

// Carries 0 and 1 over to the valve type; other values leave the valve type as it was.
int Rfdm_refr_control_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int32_t v = Hook_new(ctx);
    if (v == 1) Put(ctx, rfdm_refr_valve_type, 1);
    if (v == 0) Put(ctx, rfdm_refr_valve_type, 0);
    return AOK;
}

int Rfdm_defr_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Dimlist_set_rack(ctx);
    Ct_defrost_point(ctx);
    Rack_hot_gas_valve_point(ctx);
    return AOK;
}

int Rfdm_num_of_defr_hook(param_change_ctx* ctx) { return Defrost_count_changed(ctx); }

namespace {
constexpr int TERMINATION_SENSOR = 6;
constexpr int LAST_SENSOR_CHANNEL = 7;
}  // namespace

// Keeps sensor 6 in step with the termination type, while Rfdm_sensor_type_hook does the reverse.
// The two mappings must agree and skip values that already fit, or the hooks could keep setting
// each other off. Type 2 sets sensor 3, and for sensor 3 the other hook accepts type 2 as it is.
int Rfdm_defr_term_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = Sg(ctx), ct = Ct(ctx);
    const int32_t sensor = Db_getval(rfdm_sensor_type, sg, ct, TERMINATION_SENSOR);
    switch (Hook_new(ctx)) {
    case 1:
        // Sensors 1, 2 and 4 all belong to termination type 1, so a choice among them is kept;
        // just 0 and 3 are replaced.
        if (sensor == 0 || sensor == 3) Db_putval(1, rfdm_sensor_type, sg, ct, TERMINATION_SENSOR);
        break;
    case 2:
    case 3:
        if (sensor != 3) Db_putval(3, rfdm_sensor_type, sg, ct, TERMINATION_SENSOR);
        break;
    case 0: Db_putval(0, rfdm_sensor_type, sg, ct, TERMINATION_SENSOR); break;
    default: break;
    }
    return AOK;
}

int Rfdm_coord_defr_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Ct_defrost_point(ctx);
    return AOK;
}

int Rfdm_num_of_dm_in_circ_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Node_count(ctx, rfdm_addr, TYPE_DM, [](param_change_ctx* c) {
        // With fewer than two nodes there is nothing to coordinate, so the setting goes off before
        // the nodes are grouped. The lambda must stay free of captures to convert to the plain
        // function pointer.
        if (Hook_new(c) < 2) Put(c, rfdm_coord_defr, 0);
    });
    return AOK;
}

// Reacts to channel 7 alone: an assigned channel sets that sensor's type to 3, and a cleared one
// sets it to 0. Rfdm_sensor_type_hook ignores element 7, so the termination type is not affected.
int Rfdm_sensor_channel_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0 || Idx(ctx, 2) != LAST_SENSOR_CHANNEL) return AOK;
    Db_putval(Hook_new(ctx) != 0 ? 3 : 0, rfdm_sensor_type, Sg(ctx), Ct(ctx), LAST_SENSOR_CHANNEL);
    return AOK;
}

// The reverse of Rfdm_defr_term_type_hook, for sensor 6: type 3 goes with termination 2 or 3,
// types 1, 2 and 4 with termination 1, and the rest with 0. The termination type is written only
// when it does not already fit, so an existing 2 is not turned into 3.
int Rfdm_sensor_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0 || Idx(ctx, 2) != TERMINATION_SENSOR) return AOK;
    const int32_t term = Get(ctx, rfdm_defr_term_type);
    const int32_t v = Hook_new(ctx);
    if (v == 3) {
        if (term != 2 && term != 3) Put(ctx, rfdm_defr_term_type, 3);
    } else if (v == 1 || v == 2 || v == 4) {
        if (term != 1) Put(ctx, rfdm_defr_term_type, 1);
    } else if (term != 0) {
        Put(ctx, rfdm_defr_term_type, 0);
    }
    return AOK;
}

int Rfdm_ref_misc_time_hook(param_change_ctx* ctx)
{
    constexpr int ALARM_DELAY_ELEMENT = 8;
    // Of this array just element 8 is the alarm delay; the other times have no effect on the alarm
    // configurations.
    if (ctx->flag == 0 || Idx(ctx, 2) != ALARM_DELAY_ELEMENT) return AOK;
    Node_alarm_delays(ctx, rfdm_addr, Get(ctx, rfdm_num_of_dm_in_circ), TYPE_DM, Hook_new(ctx));
    return AOK;
}

// Does the work of Node_count element by element, because each node here also has two monitor
// settings and possibly a door position. Going from 2 to 3 releases nodes 1 and 2, then allocates
// 1 to 3.
int Rf52_num_of_qrc521s_in_circ_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Dimlist_set_rack(ctx);
    const int sg = Sg(ctx), ct = Ct(ctx);
    const int32_t oldn = Hook_old(ctx), newn = Hook_new(ctx);
    if (newn < 2) Put(ctx, rf52_defr_coord_defr_sp, 0);
    // Read once before both loops, so that door positions are released and allocated under the
    // same condition.
    const bool doors = Get(ctx, rfct_monitor_door_position) != 0;
    for (int i = 1; i <= oldn && i <= MAX_NODES; ++i) {
        Db_putdefault(rf52_monitor_disc_b_enable, sg, ct, i);
        Db_putdefault(rf52_monitor_disc_c_enable, sg, ct, i);
        Db_putval(HOOK_FREE, rf52_addr, sg, ct, i);
        if (doors) Db_putval(HOOK_FREE, rfct_door_position, sg, ct, i);
    }
    for (int i = 1; i <= newn && i <= MAX_NODES; ++i) {
        Db_putval(HOOK_ALLOC, rf52_addr, sg, ct, i);
        // Defaulted again here because nodes beyond the old count were not reached by the first
        // loop.
        Db_putdefault(rf52_monitor_disc_b_enable, sg, ct, i);
        Db_putdefault(rf52_monitor_disc_c_enable, sg, ct, i);
        if (doors) Db_putval(HOOK_ALLOC, rfct_door_position, sg, ct, i);
    }
    Update_circuit_node_group(sg, ct, TYPE_52X);
    Name_circuit_cases(ctx);
    return AOK;
}

// Switching defrost control off also clears the termination type, the number per day and the
// coordination. Other values leave those settings alone.
int Rf52_defr_cntl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0 || Hook_new(ctx) != 0) return AOK;
    Put(ctx, rf52_defr_terminate_type, 0);
    Put(ctx, rf52_defr_num_per_day_sp, 0);
    Put(ctx, rf52_defr_coord_defr_sp, 0);
    return AOK;
}

int Rf52_defr_coord_defr_sp_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0 || Hook_new(ctx) != 0) return AOK;
    Put(ctx, rf52_defr_hot_gas, 0);
    return AOK;
}

int Rf52_defr_num_per_day_sp_hook(param_change_ctx* ctx) { return Defrost_setting_changed(ctx); }
int Rf52_defr_duration_sp_hook(param_change_ctx* ctx) { return Defrost_setting_changed(ctx); }
int Rf52_defr_start_time_sp_hook(param_change_ctx* ctx) { return Defrost_start_written(ctx, false); }

// The dripdown control goes off on either value, while the fan delay goes off only when the fans
// are set to run.
int Rf52_defr_fans_on_during_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    if (Hook_new(ctx) == 1) Put(ctx, rf52_defr_fan_delay_cntl, 0);
    Put(ctx, rf52_defr_dripdown_cntl, 0);
    return AOK;
}

int Rf52_defr_dripdown_cntl_hook(param_change_ctx* ctx) { return Defrost_setting_changed(ctx); }
int Rf52_defr_dripdown_delay_sp_hook(param_change_ctx* ctx) { return Defrost_setting_changed(ctx); }

int Rf52_defr_hot_gas_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Dimlist_set_rack(ctx);
    Ct_defrost_point(ctx);
    Rack_hot_gas_valve_point(ctx);
    // Rf52_tzb_open_during_defrost_hook writes this same parameter, so whichever of the two
    // settings was written last decides it.
    Put(ctx, rf52_tzb_during_defrost, Hook_new(ctx));
    return AOK;
}

namespace {

// The termination settings a "QRC 52x" circuit takes for a termination type, by controller and
// valve; -1 leaves a setting as it is.
struct termination_cell {
    int32_t case_stop, temp_stop, sensor, product;  // C, S, T, P
};
constexpr termination_cell NOTHING = {-1, -1, -1, -1};
constexpr int RF52_QRC524 = 1;
constexpr int VALVE_SOLENOID = 0, VALVE_QRV = 1, VALVE_TZB = 2;

// Picks the row to apply. Controller 1 with a TZB valve works with the two stop flags, while
// controllers 0 and 1 with a solenoid or QRV valve choose a sensor instead. For example,
// controller 0, QRV valve and type 3 turn the temperature stop off and select sensor 0, whereas
// the same type with a solenoid changes nothing.
termination_cell Termination_cell(int32_t controller, int32_t valve, int32_t type)
{
    if (controller == RF52_QRC524 && valve == VALVE_TZB) {
        if (type == 0) return {0, 1, -1, -1};
        if (type == 1) return {1, 0, -1, -1};
        return {0, 0, -1, 0};
    }
    // The remaining combinations, such as controller type 2 or controller 0 with a TZB valve, have
    // no row and keep their settings.
    if (controller != 0 && controller != RF52_QRC524) return NOTHING;
    if (valve != VALVE_QRV && valve != VALVE_SOLENOID) return NOTHING;
    switch (type) {
    case 0: return {-1, 1, 0, -1};
    case 1: return {-1, 0, 2, -1};
    case 2: return {-1, 0, 3, 0};
    case 3: return valve == VALVE_QRV ? termination_cell{-1, 0, 0, -1} : NOTHING;
    case 4: return valve == VALVE_QRV ? termination_cell{-1, 0, 1, -1} : NOTHING;
    default: return NOTHING;
    }
}

}  // namespace

int Rf52_defr_terminate_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    // Controller and valve are read at the moment the termination type is written, so they have to
    // be set before it for the matching row to be used.
    const termination_cell c = Termination_cell(Get(ctx, rf52_type), Get(ctx, rf52_valve_type), Hook_new(ctx));
    // Zero is a real setting here, which is why the test is for a negative value and not for zero.
    if (c.case_stop >= 0) Put(ctx, rf52_defr_stop_on_case_temp, c.case_stop);
    if (c.temp_stop >= 0) Put(ctx, rf52_defr_stop_on_temp_cntl, c.temp_stop);
    if (c.sensor >= 0) Put(ctx, rf52_defr_term_sensor, c.sensor);
    if (c.product >= 0) Put(ctx, rf52_show_product_temp, c.product);
    return AOK;
}

int Rf52_defr_is_electric_hook(param_change_ctx* ctx) { return Defrost_setting_changed(ctx); }

// Type 2 takes its own set point and two defrosts per day. Leaving type 2 restores the set point
// of 32 but does not touch the number of defrosts.
int Rf52_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    if (Hook_new(ctx) == 2) {
        Put_float(ctx, rf52_mop_sp, 60.0f);
        Put(ctx, rf52_defr_num_per_day_sp, 2);
    } else {
        Put_float(ctx, rf52_mop_sp, 32.0f);
    }
    return AOK;
}

// Sets the flags that follow from the valve. The solenoid and TZB flags are written together in
// each case so that they are not both on; a QRV valve has both off.
int Rf52_valve_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    switch (Hook_new(ctx)) {
    case VALVE_SOLENOID:
        Put(ctx, rf52_temp_cntl_mthd, 1);
        Put(ctx, rf52_defr_intel_cntl, 0);
        Put(ctx, rf52_solenoid_valve, 1);
        Put(ctx, rf52_tzb_valve, 0);
        Put(ctx, rf52_disch_sensors, 1);
        break;
    case VALVE_TZB:
        Put(ctx, rf52_temp_cntl_mthd, 1);
        Put(ctx, rf52_defr_intel_cntl, 0);
        Put(ctx, rf52_solenoid_valve, 0);
        Put(ctx, rf52_tzb_valve, 1);
        Put(ctx, rf52_disch_sensors, 1);
        Put(ctx, rf52_mop_cntl, 0);
        Put(ctx, rf52_sensor_name_type, 0);
        break;
    // Unlike the other two valves, this one leaves the temperature control method and the
    // intelligent defrost setting as they are.
    case VALVE_QRV:
        Put(ctx, rf52_solenoid_valve, 0);
        Put(ctx, rf52_tzb_valve, 0);
        Put(ctx, rf52_disch_sensors, 1);
        break;
    default: break;
    }
    return AOK;
}

int Rf52_tzb_open_during_defrost_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Put(ctx, rf52_tzb_during_defrost, Hook_new(ctx));
    return AOK;
}

int Rfdc_num_of_dc_in_circ_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Node_count(ctx, rfdc_addr, TYPE_DC);
    return AOK;
}

int Rfdc_start_time_hook(param_change_ctx* ctx) { return Defrost_start_written(ctx, false); }
int Rfdc_max_time_hook(param_change_ctx* ctx) { return Defrost_setting_changed(ctx); }

// Hands the new delay to the alarm entries of the circuit's current nodes. Nodes added later do
// not get it from here.
int Rfdc_alarm_delay_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Node_alarm_delays(ctx, rfdc_addr, Get(ctx, rfdc_num_of_dc_in_circ), TYPE_DC, Hook_new(ctx));
    return AOK;
}

int Hvac_ct_addr_hook(param_change_ctx* ctx)
{
    // A cleared element holds no node, so there is no owner to record.
    if (ctx->flag == 0 || Hook_new(ctx) == 0) return AOK;
    // The node the element now holds (the owner records of a new node are written after this).
    Db_putval(ctx->dims->index[DIM_AH], hvac_ct_ah_num, BPINDEX, Hook_new(ctx));
    return AOK;
}

int Rfgn_addr_hook(param_change_ctx* ctx) { return Release_generic_node(ctx); }

int Rfgn_num_of_gn_in_circ_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Node_count(ctx, rfgn_addr, TYPE_GN);
    return AOK;
}

int Rfgn_is_multi_evap_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    // Going through 0 makes the count change even when it was already 1, so that its hook frees
    // the old nodes and creates a fresh one. From a count of 3, the first write frees nodes 1 to 3
    // and the second allocates node 1. The circuit ends with one node whichever value was set.
    Put(ctx, rfgn_num_of_gn_in_circ, 0);
    Put(ctx, rfgn_num_of_gn_in_circ, 1);
    return AOK;
}

// The pack and HVAC address lists release a node in the same way as the circuit list, so a file
// index does not outlive its node in any of the three.
int Rfgn_pack_hook(param_change_ctx* ctx) { return Release_generic_node(ctx); }
int Hvgn_addr_hook(param_change_ctx* ctx) { return Release_generic_node(ctx); }
