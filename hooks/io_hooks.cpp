// The point, device and miscellaneous input and output hooks; see io_hooks.h.
//
// p is the board point of a point parameter (its ANLG or DIGI index). A point's 8-byte record
// in dbsy_point_info (group 1 analog, 2 digital) gives: byte 0 the point type, 1 its kind, 4 its
// node (0 on the controller's own boards), 5 its sub-module, 6 its received-point index and
// 7 the calculated point it carries. Statuses of cascaded writes are ignored unless a hook says
// otherwise.
#include "hooks/io_hooks.h"


#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/db_trace.h"
#include "Database/formats.h"
#include "hooks/bp_num_hook.h"
#include "hooks/hook_contract.h"
#include "ids/screens.h"
#include "hooks/hook_support.h"
#include "hooks/point_ref_hooks.h"
#include "Database/pdef.h"
#include "Database/stored_row.h"
#include "Database/point_tables.h"
#include "alarms/alarms.h"
#include "history/ldp_config.h"
#include "ids/field_phrases.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/text_utils.h"
#include "kernel/ui_effects.h"
#include "network/network.h"
#include "text/phrases.h"

// Carries out the side effects of writes to points, generic devices, miscellaneous inputs and
// outputs, rail heat and leak detectors. The public hooks at the end are mostly thin: they bind a
// parameter, dimension or table set to a shared helper in the unnamed namespace. A typical hook
// leaves at once if the value did not change, refuses a bad value with VAL, then allocates or
// frees points, resets dependent settings, or marks nodes to be sent and calculations to be
// redone. Recalculation bits are marked only when the unit is a controller. This flag is raised by
// the step settings and is not lowered here.
uint8_t stepParmChngd = 0;

namespace {

constexpr int GROUP_ANALOG = 1, GROUP_DIGITAL = 2;
// TYPE_OI to TYPE_VO are compared with byte 0 of a point record, and the two input types also
// index min_devpt. TYPE_GENERIC is used to look up the address of a generic device.
constexpr uint8_t TYPE_OI = 0, TYPE_RO = 1, TYPE_SI = 2, TYPE_VO = 3, TYPE_GENERIC = 16;
constexpr int RECEIVED = 2;
constexpr int BOARD_LIMIT = 120;
// The size of a recalculation mask: 28 bytes is 7 longs, or 224 bits. Mark_dependants reads it as
// longs in place or as bytes through a copy.
constexpr int PENDING_BYTES = 28;
// Bases for one-based element numbers in the recalculation set: relay 1 is bit 95 + 1 = 96 and
// voltage output 1 is bit 159 + 1 = 160. Calculated points use bits from 0, point c being bit c -
// 1, so the three ranges must not be moved into each other.
constexpr int BIT_MIS_RO = 95, BIT_MIS_VO = 159;
constexpr int DEVICE_FILES = 10;
constexpr int GENERIC_POINTS = 5;
constexpr uint8_t CTL_MODULE = 10;
constexpr int DEVICE_ALARMS = 150;
constexpr int DEVICE_VALUES = 300;
// The number of event times stored for a count alarm, and the size of the local array that
// Cycle_alarms hands to the window count.
constexpr int CYCLE_RING = 10;
constexpr uint8_t LEVEL_RELAY_COUNT = 8, LEVEL_INPUT_COUNT = 11;
constexpr int SUCTION_GROUPS = 5, CIRCUITS = 40, GENERIC_DEVICES = 15;
constexpr int LEAK_YOKO = 1, LEAK_IR = 2;
constexpr int LEAK_IR_SCALE = 3000;

int Dim_count(int dim) { return dim_table[dim].count; }
bool Controller() { return unit_type == UNIT_CONTROLLER; }

// The point-information record of point p of a group; all 0xFF when it cannot be read.
struct point_record {
    uint8_t b[8];
};
// The 0xFF fill matters to callers: an unread record has type 0xFF, which matches no TYPE_
// constant, and node 0xFF, which Mark_node_pending rejects. Callers can therefore pass an index
// below 1 without testing it first.
point_record Point_record(int group, int p)
{
    point_record r;
    std::memset(r.b, 0xFF, sizeof r.b);
    if (p >= 1) Db_geta(r.b, dbsy_point_info, group, p);
    return r;
}

// ORs point p's recalculation mask into the pending set. The mask is looked at where it is
// stored while no read is traced (a traced read is made, to be seen).
void Mark_dependants(int group, int p)
{
    const uint8_t* stored = Db_read_trace_on()
                                ? nullptr
                                : Db_untraced_elements(cal_recalc_per_bpidx, DB_LONG, PENDING_BYTES / 4, group, p, 1);
    if (stored) {
        // Looking at the stored bytes makes no read call, so the error status is set here as a
        // successful read would leave it.
        last_get_err = AOK;
        Mark_recalc_mask(stored);
        return;
    }
    uint8_t mask[PENDING_BYTES] = {};
    // The mask is used only after a successful read; on failure nothing is marked.
    if (Db_geta(mask, cal_recalc_per_bpidx, group, p, ALL) == AOK) Mark_recalc_mask(mask);
}

// An output on a network node: its node or its module must be sent again.
void Mark_node_pending(const point_record& r, uint16_t node_pending)
{
    const int node = r.b[4], module = r.b[5];
    // Node 0 is the controller's own boards, with nothing to send, and 0xFF marks a record that
    // could not be read. Otherwise node 3 with module 0 sets element 3 of the given node flags,
    // while node 3 with module 2 sets dbsy_dev_mod_pending for 3, 2.
    if (node == 0 || node == 0xFF) return;
    if (module == 0) Store_direct(node_pending, 1, node);
    else Store_direct(dbsy_dev_mod_pending, 1, node, module);
}

int Override_status(param_change_ctx* ctx, int group)
{
    if (!Hook_changed(ctx) || !Controller()) return 0;
    // Byte 7 names the calculated point that the board point carries. The range test drops 0,
    // meaning none, and anything past CAL_POINTS, before c - 1 is used as a bit number.
    const int c = Point_record(group, Hook_element_index(ctx)).b[7];
    if (c >= 1 && c <= CAL_POINTS) Mark_recalc_bit(c - 1);
    return 0;
}

// What differs between the analog and digital broadcast hooks. A record whose type equals
// input_type uses the input slot table, and any other type uses the output one.
struct broadcast_tables {
    int group;
    uint16_t override_status;
    uint8_t input_type;
    uint16_t input_slots;
    uint16_t output_slots;
};

// Moves a point into or out of the received state. It is gated by ctx->flag instead of the usual
// change test. The one refusal comes before the first write, so a refused change leaves the tables
// as they were.
int Broadcast(param_change_ctx* ctx, const broadcast_tables& t)
{
    if (ctx->flag != 1) return 0;
    const int p = Hook_element_index(ctx);
    if (p < 1) return 0;
    const point_record r = Point_record(t.group, p);
    const int32_t now = Hook_new(ctx), old = Hook_old(ctx);
    const bool input = r.b[0] == t.input_type;
    if (old == RECEIVED) {
        // An input that stops being received goes back to its own node. If the board total is
        // already 120 or more and the count for that node and kind is 0, the change is refused. An
        // input of kind 2 on node 5, for example, looks at dbsy_point_count for 2, 3, 5.
        if (input && r.b[4] != 0 && Db_getval(dbsy_board_count_total) >= BOARD_LIMIT &&
            Db_getval(dbsy_point_count, 2, r.b[1] + 1, r.b[4]) == 0)
            return VAL;
        Db_putdefault(dbsy_point_status_rcv, t.group, p);
    }
    if (now == RECEIVED) {
        // A received point gets override status 4 and its received status set; in any other mode
        // the override status goes back to 0.
        Db_putval(4, t.override_status, BPINDEX, p);
        Db_putval(RECEIVED, dbsy_point_status_rcv, t.group, p);
    } else {
        Db_putval(0, t.override_status, BPINDEX, p);
    }
    // The record was read before the writes above, so this tests the received-point index as it
    // stood on entry. A point on the controller's own boards that enters or leaves the received
    // state just has its slot cleared; the remaining cases rebuild the board point lists.
    if (r.b[6] != 0) {
        if (r.b[4] == 0 && (old == RECEIVED || now == RECEIVED))
            Db_putval(0, input ? t.input_slots : t.output_slots, BPINDEX, p);
        else
            Db_rebuild_bp_lists();
    }
    return 0;
}

int Step_setting(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) stepParmChngd = 1;
    return 0;
}

// There is no change test here on purpose of the flag: a node that reports the same value again
// has still delivered data, so the flag is set on each write that names a node.
int Hist_value(param_change_ctx* ctx)
{
    const int node = Hook_dim_index(ctx, DIM_OCTL);
    if (node >= 1) Store_direct(octl_hist_data_received, 1, node);
    return 0;
}

// The alarm-override hold-off of the first override circuit whose input is p. The delay and
// the timer are the elements numbered by the input's board point, where the device alarms look
// for the hold-off of the circuit's input; a board point beyond those elements holds nothing.
void Start_override_delay(int p)
{
    for (int g = 1; g <= SUCTION_GROUPS; ++g) {
        // Every switch-off of a digital point asks this of every circuit: the group's rows are
        // looked at where they are stored.
        const db_byte_row type(rfct_type, CIRCUITS, g);
        const db_byte_row enabled(rfct_alarm_override_enabled, CIRCUITS, g);
        const db_byte_row input(rfct_alarm_override_oi_bpidx, CIRCUITS, g);
        for (int c = 1; c <= CIRCUITS; ++c) {
            // Only a circuit of type 2 with the override enabled and with p as its input counts.
            if (type[c] != 2 || enabled[c] == 0 || input[c] != p) continue;
            // The stored delay is multiplied by 60 for the timer, so a delay of 5 starts the timer
            // at 300.
            if (p >= 1 && p <= Dim_count(DIM_OCTL))
                Db_putval(Db_getval(alma_delay_after_override, BPINDEX, p) * 60, alma_override_timer, BPINDEX, p);
            // The search ends at the first matching circuit, even when p is too large to have a
            // timer element.
            return;
        }
    }
}

// Counts the switch-off in each count alarm of point p and reports the count.
void Cycle_alarms(int p)
{
    int count = Db_getval(digi_alarm_count, BPINDEX, p);
    if (count > Dim_count(DIM_DIGIA)) count = Dim_count(DIM_DIGIA);
    for (int k = 0; k < count; ++k) {
        const int e = Db_getval(almm_digi_alarm_index, p, k + 1);
        // The stored alarm index counts from 0, with 0xFFFF for an empty entry, while database
        // elements count from 1. That is why acfg fields are read at e + 1 but the window
        // functions get e itself.
        if (e == 0xFFFF || e < 0 || e >= dim_table[DIM_ACIDX].count) continue;
        const int node_type = Db_getval(acfg_node_type, e + 1), level = Db_getval(acfg_level, e + 1);
        // Just two pairings of node type and level are cycle counts: relays at level 8 and inputs
        // at level 11. Other alarms of the point are passed over.
        if (!((node_type == 1 && level == LEVEL_RELAY_COUNT) || (node_type == 0 && level == LEVEL_INPUT_COUNT)))
            continue;
        // The window count works on an array of ten times, so an entry set up for a larger ring is
        // reported and skipped before it can index past the end.
        if (Count_window_ring_size(e) > CYCLE_RING) {
            PcPrintf("ERROR: cycle alarm of point %d: entry %d keeps more events than the point holds\n", p, e);
            continue;
        }
        int32_t times[CYCLE_RING];
        // The ring and its position are copied out, updated by Count_events_in_window, and then
        // stored back whole, so the position and the times must be kept together.
        for (int i = 0; i < CYCLE_RING; ++i) times[i] = Db_getval(almm_digi_cyc_secs, p, k + 1, i + 1);
        uint8_t pos = uint8_t(Db_getval(almm_digi_cyc_index, p, k + 1));
        const uint8_t n = Count_events_in_window(e, uint8_t(Db_getval(almm_digi_cyc_count, p, k + 1)), &pos, times);
        for (int i = 0; i < CYCLE_RING; ++i) Store_direct(almm_digi_cyc_secs, times[i], p, k + 1, i + 1);
        Store_direct(almm_digi_cyc_index, pos, p, k + 1);
        Gl_putval(n, almm_digi_cyc_count, p, k + 1);
        // The count is reported after each switch-off, whatever its size; no limit is compared
        // here.
        Report_alarm(Db_getval(acfg_lookup, e + 1), uint8_t(p), uint8_t(k + 1), 0, n);
    }
}

struct generic_tables {
    uint16_t points;       // octl_generic_si_bdpt or octl_generic_oi_bdpt
    uint16_t slots;        // the slot table of the point type
    uint8_t type;
};

// Places input i of generic device o on the device's own node. A new value of 0 frees the point;
// any other value works out the input's address, clears another point from that address, allocates
// a point if there is none yet, and writes the address into the slot table.
int Place_generic_input(param_change_ctx* ctx, const generic_tables& t)
{
    if (!Hook_changed(ctx)) return 0;
    const int o = Hook_element_index(ctx, 0), i = Hook_element_index(ctx, 1);
    if (o < 1 || i < 1 || i > GENERIC_POINTS) return 0;
    if (Hook_new(ctx) == 0) {
        Db_putval(HOOK_FREE, t.points, o, i);
        return 0;
    }
    bp_addr device{};
    Bp_from_bpidx(&device, TYPE_GENERIC, uint8_t(o));
    // A device without a valid address cannot place inputs, so the write is refused before
    // anything is changed.
    if (device.type == 0xFF || device.form == 0xFF) return VAL;
    bool built = false;
    bp_addr input{};
    // Device number 0 means there is no address to derive from. The point is still allocated
    // below, but its slot is left alone.
    if (device.number != 0) {
        // The input sits on the device's node in module 10, numbered from the lowest number of its
        // type. If that lowest number is 1, input 3 gets 1 + 3 - 1 = 3.
        Bp_from_parts(&input, t.type, device.node, CTL_MODULE, uint8_t(min_devpt[t.type] + i - 1));
        built = input.type != 0xFF;
        const int e = input.bpidx;
        // Another board point already at this address loses its slot first, so that two points do
        // not claim the same input. The device's own point is left in place.
        if (built && e != 0 && e != Db_getval(t.points, o, i)) Db_putval(0, t.slots, BPINDEX, e);
    }
    if (Db_getval(t.points, o, i) == 0) {
        // The element is read back as well as the status, because a point number of 0 cannot be
        // used as a slot index.
        if (Db_putval(HOOK_ALLOC, t.points, o, i) != AOK || Db_getval(t.points, o, i) == 0) return VAL;
    }
    if (built) Db_putval(input.number, t.slots, BPINDEX, Db_getval(t.points, o, i));
    return 0;
}

// The first circuit that names generic device o leaves load control.
void Leave_load_control(int o)
{
    // A device named by no circuit costs the full search of 5 x 40 x 15 = 3000 reads, so this
    // belongs in a configuration change and not in a periodic path.
    for (int g = 1; g <= SUCTION_GROUPS; ++g)
        for (int c = 1; c <= CIRCUITS; ++c)
            for (int k = 1; k <= GENERIC_DEVICES; ++k)
                if (Db_getval(rfgn_addr, g, c, k) == o) {
                    Db_putval(0, rfct_mlc_include_circuit, g, c);
                    return;
                }
}

// Allocates (count grew) or frees (count shrank) the elements between the old and new count.
void Count_points(const param_change_ctx* ctx, uint16_t ref, int dim)
{
    const int first = Count_change_first(ctx);
    int last = Count_change_last(ctx);
    if (last > Dim_count(dim)) last = Dim_count(dim);
    if (first >= 1 && first <= last) Db_putval(Count_change_op(ctx), ref, RANGE, first, last);
}

// The points of the outputs between the old and new count, and their settings first .. last
// (consecutive PNUMs) reset to 0 or to their defaults.
void Count_outputs(const param_change_ctx* ctx, uint16_t ref, int dim, uint16_t first_pnum, uint16_t last_pnum,
                   bool defaults)
{
    Count_points(ctx, ref, dim);
    const int first = Count_change_first(ctx);
    int last = Count_change_last(ctx);
    if (last > Dim_count(dim)) last = Dim_count(dim);
    if (first < 1 || first > last) return;
    // This walks parameter numbers, not a list of names, so any parameter numbered between the two
    // ends is reset as well. Keep unrelated parameters out of that range. The reset is the same
    // whether the count grew or shrank.
    for (uint16_t pnum = first_pnum; pnum <= last_pnum; ++pnum) {
        if (defaults) Db_putdefault(pnum, RANGE, first, last);
        else Db_putval(0, pnum, RANGE, first, last);
    }
}

int Rebuild_points(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Db_rebuild_points();
    return 0;
}

int Relay_recalc(param_change_ctx* ctx)
{
    const int r = Hook_element_index(ctx);
    // Relay 3 marks bit 95 + 3 = 98. An index below 1 is dropped, since it would land on a bit
    // outside the relay range.
    if (Hook_changed(ctx) && Controller() && r >= 1) Mark_recalc_bit(BIT_MIS_RO + r);
    return 0;
}

int Output_recalc(param_change_ctx* ctx)
{
    const int v = Hook_element_index(ctx);
    // Same scheme as the relays with its own base: output 3 marks bit 159 + 3 = 162.
    if (Hook_changed(ctx) && Controller() && v >= 1) Mark_recalc_bit(BIT_MIS_VO + v);
    return 0;
}

// Converts a limit from one unit to another through the display units.
float Convert_limit(float value, int from, int to)
{
    // Unit 1 maps to format 17 and unit 3 to format 18; other units give 0 and skip that step.
    // From 1 to 3 the value goes out to display units by format 17 and back by format 18, and from
    // 0 to 0 it is returned unchanged.
    auto format = [](int unit) { return unit == 1 ? 17 : unit == 3 ? 18 : 0; };
    if (format(from) != 0) value = Fmt_to_display(value, format(from));
    if (format(to) != 0) value = Fmt_from_display(value, format(to));
    return value;
}

// Ties one point to an enabling setting: a non-zero new value allocates element d of ref, and zero
// frees it.
int Alloc_free(param_change_ctx* ctx, uint16_t ref)
{
    const int d = Hook_element_index(ctx);
    if (Hook_changed(ctx) && d >= 1) Db_putval(Hook_new(ctx) != 0 ? HOOK_ALLOC : HOOK_FREE, ref, d);
    return 0;
}

}  // namespace

int Anlg_override_status_hook(param_change_ctx* ctx) { return Override_status(ctx, GROUP_ANALOG); }
int Digi_override_status_hook(param_change_ctx* ctx) { return Override_status(ctx, GROUP_DIGITAL); }

// A changed voltage output is flagged for sending to its node on any kind of unit, while the
// calculations that depend on the point are marked only on a controller.
int Anlg_current_value_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int p = Hook_element_index(ctx);
    const point_record r = Point_record(GROUP_ANALOG, p);
    if (r.b[0] == TYPE_VO) Mark_node_pending(r, dbsy_vo_node_pending);
    if (Controller() && p >= 1) Mark_dependants(GROUP_ANALOG, p);
    return 0;
}

int Anlg_calibration_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx) || !Controller()) return 0;
    const int p = Hook_element_index(ctx);
    const int c = Point_record(GROUP_ANALOG, p).b[7];
    if (c < 1 || c > CAL_POINTS) return 0;
    const int status = Db_getval(anlg_override_status, BPINDEX, p);
    // Points with override status 2 or 5 keep their present value; the new calibration is not
    // applied to them here.
    if (status == 2 || status == 5) return 0;
    // Raw tenths: the calculated value plus the new calibration.
    const int16_t tenths = int16_t(Db_getval(cal_point_value, c) + Hook_new(ctx));
    uint8_t raw[2];
    std::memcpy(raw, &tenths, sizeof raw);
    Gl_puta(raw, anlg_current_value, BPINDEX, p);
    return 0;
}

int Anlg_value_type_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx) || !Controller() || Db_getval(uwjo_legacy_iotype) != 1) return 0;
    const point_record r = Point_record(GROUP_ANALOG, Hook_element_index(ctx));
    // Kinds 4 and up, and points on the controller's own boards, are left out before the node
    // number is used to look up the channel type.
    if (r.b[1] >= 4 || r.b[4] == 0) return 0;
    const int type = Db_getval(uwjo_cfg16_chan_typ, r.b[4]);
    if (type == 2 || type == 4) Count_uwj16_change(r.b[4]);
    return 0;
}

int Anlg_bcast_hook(param_change_ctx* ctx)
{
    return Broadcast(ctx, {GROUP_ANALOG, anlg_override_status, TYPE_SI, dbsy_anlg_si_bdpt_num, dbsy_anlg_vo_bdpt_num});
}

int Digi_bcast_hook(param_change_ctx* ctx)
{
    return Broadcast(ctx, {GROUP_DIGITAL, digi_override_status, TYPE_OI, dbsy_digi_oi_bdpt_num, dbsy_digi_ro_bdpt_num});
}

int Anlg_max_steps_hook(param_change_ctx* ctx) { return Step_setting(ctx); }
int Anlg_step_rate_hook(param_change_ctx* ctx) { return Step_setting(ctx); }
int Anlg_step_hysteresis_hook(param_change_ctx* ctx) { return Step_setting(ctx); }
int Anlg_step_overdrive_hook(param_change_ctx* ctx) { return Step_setting(ctx); }
int Anlg_step_soft_land_hook(param_change_ctx* ctx) { return Step_setting(ctx); }
int Anlg_step_man_failsafe_hook(param_change_ctx* ctx) { return Step_setting(ctx); }
int Anlg_step_phase_current_hook(param_change_ctx* ctx) { return Step_setting(ctx); }
int Anlg_step_hold_current_hook(param_change_ctx* ctx) { return Step_setting(ctx); }

// Keeps the switching history of a digital point and starts what depends on it. Both edges record
// the time of change; the remaining statistics, the override delay and the cycle alarms depend on
// the direction.
int Digi_current_value_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int p = Hook_element_index(ctx);
    if (p < 1) return 0;
    const point_record r = Point_record(GROUP_DIGITAL, p);
    if (r.b[0] == TYPE_RO) Mark_node_pending(r, dbsy_ro_node_pending);
    Store_direct(digi_last_change, Db_getval(syst_current_tot_sec), p);
    const int32_t time = Db_getval(syst_current_time);
    if (Hook_new(ctx) != 0) {
        Store_direct(digi_stat_last_on_time, time, p);
    } else {
        Store_direct(digi_stat_last_off_time, time, p);
        // A cycle is counted when the point goes off, so on, off, on, off makes two cycles and a
        // point that is still on has not yet been counted.
        Store_direct(digi_stat_cyc_today, Db_getval(digi_stat_cyc_today, BPINDEX, p) + 1, p);
        if (Controller()) {
            Start_override_delay(p);
            Cycle_alarms(p);
        }
    }
    if (Controller()) Mark_dependants(GROUP_DIGITAL, p);
    return 0;
}

int Octl_hist_liq_temp_hook(param_change_ctx* ctx) { return Hist_value(ctx); }
int Octl_hist_gas_temp_hook(param_change_ctx* ctx) { return Hist_value(ctx); }
int Octl_hist_defrost_temp_hook(param_change_ctx* ctx) { return Hist_value(ctx); }
int Octl_hist_super_heat_hook(param_change_ctx* ctx) { return Hist_value(ctx); }
int Octl_hist_super_heat_ref_hook(param_change_ctx* ctx) { return Hist_value(ctx); }

// Assigns a device description file to a generic device. 0 releases the device's points; 1 to 10
// selects a file slot, clears the old alarm setup, loads the description and applies its defaults.
// A failed load returns the loader's status.
int Octl_generic_file_idx_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int o = Hook_element_index(ctx);
    const int32_t file = Hook_new(ctx);
    if (file > DEVICE_FILES) return VAL;
    if (o < 1) return 0;
    // Unassigning the file frees all five points of both input types and clears the flags that
    // asked for them.
    if (file == 0) {
        Db_putval(HOOK_FREE, octl_generic_si_bdpt, o, RANGE, 1, GENERIC_POINTS);
        Db_putval(HOOK_FREE, octl_generic_oi_bdpt, o, RANGE, 1, GENERIC_POINTS);
        Db_putval(0, octl_generic_si_bdpt_alloc, o, RANGE, 1, GENERIC_POINTS);
        Db_putval(0, octl_generic_oi_bdpt_alloc, o, RANGE, 1, GENERIC_POINTS);
        return 0;
    }
    // Slots count from 0 and database elements from 1, so file 4 is slot 3 and its parameters are
    // at element 4.
    const uint8_t s = uint8_t(file - 1);
    Db_puts("none", octl_generic_userfile, s + 1);
    // The alarm list and annunciator choices are zeroed across all 150 entries before the load, so
    // a file with fewer alarms leaves no entries behind from the previous one.
    Db_putval(0, octl_generic_alarm_list, o, RANGE, 1, DEVICE_ALARMS);
    Db_putval(0, almg_generic_qr7, o, RANGE, 1, DEVICE_ALARMS);
    Db_putval(0, octl_gn_annun_rlys_sel, o, RANGE, 1, DEVICE_ALARMS);
    Db_putval(0, octl_gn_comm_annun_rlys_sel, BPINDEX, o);
    const uint8_t e = Load_device_description(s);
    if (e == DEVLOAD_OK) {
        const device_slot& d = device_slots[s];
        // A description with no such status entries cannot take part in load control, so the
        // circuit that uses the device is taken out of it.
        if (d.family.evap.status_mlc_count == 0) Leave_load_control(o);
        for (int v = 1; v <= DEVICE_VALUES; ++v) Db_putval(d.par_default[v - 1], octl_generic_value, o, v);
        const bool annunciate = Db_getval(acfg_annunciator_enable) != 0;
        const int alarms = d.alarm_count < DEVICE_ALARMS ? d.alarm_count : DEVICE_ALARMS;
        for (int a = 1; a <= alarms; ++a) {
            // Entry a simply holds a. A file with 12 alarms fills entries 1 to 12, and entries 13
            // to 150 keep the 0 written above.
            Db_putval(a, octl_generic_alarm_list, o, a);
            if (annunciate) {
                Db_putval(2, almg_generic_qr7, o, a);
                Db_putval(1, octl_gn_annun_rlys_sel, o, a);
            }
        }
        if (annunciate) Db_putval(1, octl_gn_comm_annun_rlys_sel, BPINDEX, o);
        return 0;
    }
    // On failure the slot is cleared and saved in that state, and its texts are set to
    // placeholders, so that a half-loaded description does not stay in use.
    Clear_device_slot(s);
    Save_device_slot_base(s);
    Db_puts("none", octl_generic_device_id, s + 1);
    Db_puts("none", octl_generic_device_name, s + 1);
    Db_puts("nofile", octl_generic_filename, s + 1);
    return e;
}

int Octl_generic_userfile_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int s = Hook_element_index(ctx);
    if (s < 1 || s > DEVICE_FILES) return VAL;
    char name[24] = {};
    std::snprintf(name, sizeof name, "%s", reinterpret_cast<const char*>(Hook_new_bytes(ctx)));
    // The comparison comes first, so "None" in any letter case never reaches Load_udf. For it, and
    // for a load that does not finish, the slot base is saved here.
    if (Compare_nocase(name, "None") == 0 || Load_udf(uint8_t(s - 1), name) != UDF_DONE)
        Save_device_slot_base(uint8_t(s - 1));
    return 0;
}

int Octl_description_hook(param_change_ctx* ctx)
{
    // Only the first description element becomes the device name. The copy is cut to 23 characters
    // and a terminator.
    if (!Hook_changed(ctx) || Hook_element_index(ctx, 1) != 1) return 0;
    char text[24] = {};
    std::snprintf(text, sizeof text, "%s", reinterpret_cast<const char*>(Hook_new_bytes(ctx)));
    Db_puts(text, octl_name, BPINDEX, Hook_element_index(ctx));
    return 0;
}

int Octl_generic_si_bdpt_hook(param_change_ctx* ctx) { return Point_value_type_set(ctx, 1); }
int Octl_generic_oi_bdpt_hook(param_change_ctx* ctx) { return Point_value_type_set(ctx, 11); }

int Octl_generic_si_bdpt_alloc_hook(param_change_ctx* ctx)
{
    return Place_generic_input(ctx, {octl_generic_si_bdpt, dbsy_anlg_si_bdpt_num, TYPE_SI});
}

int Octl_generic_oi_bdpt_alloc_hook(param_change_ctx* ctx)
{
    return Place_generic_input(ctx, {octl_generic_oi_bdpt, dbsy_digi_oi_bdpt_num, TYPE_OI});
}

int Octl_rtc_current_value3_hook(param_change_ctx* ctx)
{
    // Only byte 8 of the value decides, so writes that change other bytes do not rebuild the
    // status screens.
    if (Hook_new_bytes(ctx)[8] != Hook_old_bytes(ctx)[8])
        Refresh_if_shown(REFRESH_REBUILD, {SCN_RTC_COOLING_STATUS, SCN_RTC_HEATING_STATUS, SCN_RTC_FAN_STATUS,
                                           SCN_RTC_DAMPER_STATUS, SCN_RTC_DEHUMIDIFY_STATUS});
    return 0;
}

int Mis_oi_count_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Count_points(ctx, mis_oi, DIM_MISOI);
    return 0;
}
int Mis_oi_hook(param_change_ctx* ctx) { return Point_value_type_set(ctx, 11); }

int Mis_ro_count_hook(param_change_ctx* ctx)
{
    // The relays' control settings start at 0.
    if (Hook_changed(ctx)) Count_outputs(ctx, mis_ro, DIM_MISRO, mis_ro_oi_control_point, mis_ro_end_of_delay, false);
    return 0;
}
int Mis_ro_hook(param_change_ctx* ctx) { return Point_value_type_set(ctx, 14); }
int Mis_ro_oi_control_point_hook(param_change_ctx* ctx) { return Rebuild_points(ctx); }
int Mis_ro_predelay_hook(param_change_ctx* ctx) { return Relay_recalc(ctx); }
int Mis_ro_postdelay_hook(param_change_ctx* ctx) { return Relay_recalc(ctx); }
int Mis_ro_min_offtime_hook(param_change_ctx* ctx) { return Relay_recalc(ctx); }
int Mis_ro_min_ontime_hook(param_change_ctx* ctx) { return Relay_recalc(ctx); }

// Keeps the earliest pending delay end, so that one value tells when a relay next needs attention.
// Zero means no delay and is skipped: ends of 0, 500 and 320 give 320, and all zeros give 0. The
// compare is unsigned.
int Mis_ro_end_of_delay_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx) || !Controller()) return 0;
    int count = Db_getval(mis_ro_count);
    if (count > Dim_count(DIM_MISRO)) count = Dim_count(DIM_MISRO);
    uint32_t earliest = 0;
    for (int r = 1; r <= count; ++r) {
        const uint32_t due = uint32_t(Db_getval(mis_ro_end_of_delay, r));
        if (due != 0 && (earliest == 0 || due < earliest)) earliest = due;
    }
    Store_direct(mis_ro_next_end_of_delay, int32_t(earliest));
    return 0;
}

int Mis_si_count_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Count_points(ctx, mis_si, DIM_MISSI);
    return 0;
}
int Mis_si_hook(param_change_ctx* ctx) { return Point_value_type_set(ctx, 1); }

int Mis_vo_count_hook(param_change_ctx* ctx)
{
    // The outputs' control settings start from their defaults.
    if (Hook_changed(ctx))
        Count_outputs(ctx, mis_vo, DIM_MISVO, mis_vo_si_control_point, mis_vo_digi_override_state, true);
    return 0;
}
int Mis_vo_hook(param_change_ctx* ctx) { return Point_value_type_set(ctx, 61); }
int Mis_vo_si_control_point_hook(param_change_ctx* ctx) { return Rebuild_points(ctx); }
int Mis_vo_si_lo_limit_hook(param_change_ctx* ctx) { return Output_recalc(ctx); }
int Mis_vo_si_hi_limit_hook(param_change_ctx* ctx) { return Output_recalc(ctx); }
int Mis_vo_digi_override_state_hook(param_change_ctx* ctx) { return Output_recalc(ctx); }
int Mis_vo_digi_override_vdc_hook(param_change_ctx* ctx) { return Output_recalc(ctx); }
int Mis_vo_digi_override_point_hook(param_change_ctx* ctx) { return Rebuild_points(ctx); }

// The old point was chosen for the previous type, so it is cleared at the same element, addressed
// by the dimensions of this write.
int Mis_vo_digi_override_ntype_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Db_putval(0, mis_vo_digi_override_point, DIMLIST, ctx->dims);
    return 0;
}

int Mis_conv_count_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int32_t now = Hook_new(ctx), old = Hook_old(ctx);
    if (now <= old) return 0;
    if (old == 0) Db_putdefault(mis_conv_name, ALL);
    else Db_putdefault(mis_conv_name, RANGE, old + 1, now > Dim_count(DIM_SICNV) ? Dim_count(DIM_SICNV) : now);
    return 0;
}

int Mis_conv_dbunits_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int32_t now = Hook_new(ctx), old = Hook_old(ctx);
    // Units 2 and 4 are refused before either limit is touched.
    if (now == 2 || now == 4) return VAL;
    // With these two display settings no conversion is made, and the limits keep their numbers.
    if (Db_getval(syst_mmiunits_pres) == 1 && Db_getval(syst_mmiunits_temp) == 3) return 0;
    // Both limits are converted from the old unit to the new one, so the range they describe stays
    // the same while its numbers change.
    for (uint16_t limit : {mis_conv_min_value, mis_conv_max_value}) {
        const float value = Db_getfval(limit, DIMLIST, ctx->dims);
        Db_putfval(Convert_limit(value, old, now), limit, DIMLIST, ctx->dims);
    }
    return 0;
}

int Mis_ucs_point_type_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Db_putval(0, mis_ucs_bp_index, DIMLIST, ctx->dims);
    return 0;
}

int Rail_relay_count_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int32_t now = Hook_new(ctx), old = Hook_old(ctx);
    if (now == 0) {
        Db_putval(HOOK_FREE, rail_dewpoint);
        Db_putval(HOOK_FREE, rail_humidity);
        Db_putval(HOOK_FREE, rail_temperature);
    } else if (old == 0) {
        // The first relay sets the method to 1. Rail_dewpoint_method_hook is where that method
        // turns into a humidity and a temperature point in place of a dew point.
        Db_forceval(1, rail_dewpoint_method);
    }
    const int last = now > Dim_count(DIM_RAIL) ? Dim_count(DIM_RAIL) : now;
    // New relays are filled in rising order because each copies the one before it. From 0 to 3,
    // relay 1 gets 45 at 0 and 25 at 100, relay 2 copies it, and relay 3 copies relay 2. When the
    // count shrinks the loop does not run.
    for (int i = old + 1; i <= last; ++i) {
        if (i == 1) {
            Db_putfval(45.0f, rail_dew_spoint, 1);
            Db_putval(0, rail_duty_cycle, 1);
            Db_putfval(25.0f, rail_dew_spoint2, 1);
            Db_putval(100, rail_duty_cycle2, 1);
        } else {
            Db_putval(Db_getval(rail_dew_spoint, i - 1), rail_dew_spoint, i);
            Db_putval(Db_getval(rail_duty_cycle, i - 1), rail_duty_cycle, i);
            Db_putval(Db_getval(rail_dew_spoint2, i - 1), rail_dew_spoint2, i);
            Db_putval(Db_getval(rail_duty_cycle2, i - 1), rail_duty_cycle2, i);
        }
    }
    Count_points(ctx, rail_heat_relay, DIM_RAIL);
    return 0;
}

int Rail_heat_relay_hook(param_change_ctx* ctx) { return Point_value_type_set(ctx, 13); }

int Rail_dewpoint_method_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int32_t method = Hook_new(ctx);
    // Method 1 works from humidity and temperature, method 2 from a dew point input, and the
    // points of the method not in use are freed. Other values leave the points alone.
    if (method == 1) {
        Db_putval(HOOK_FREE, rail_dewpoint);
        Db_putval(HOOK_ALLOC, rail_humidity);
        Db_putval(HOOK_ALLOC, rail_temperature);
    } else if (method == 2) {
        Db_putval(HOOK_ALLOC, rail_dewpoint);
        Db_putval(HOOK_FREE, rail_humidity);
        Db_putval(HOOK_FREE, rail_temperature);
    }
    return 0;
}

int Rail_dewpoint_hook(param_change_ctx* ctx) { return Point_value_type_set(ctx, 9); }
int Rail_humidity_hook(param_change_ctx* ctx) { return Point_value_type_set(ctx, 11); }
int Rail_temperature_hook(param_change_ctx* ctx) { return Point_value_type_set(ctx, 1); }

int Glob_leak_number_of_detectors_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int32_t now = Hook_new(ctx), old = Hook_old(ctx);
    const int detectors = Dim_count(DIM_LEAK), zones = Dim_count(DIM_ZONE);
    // Added detectors get default names and a detection point. The phrase is cut to 13 characters
    // before the number, so a long translation still leaves room for it.
    for (int i = old + 1; i <= now && i <= detectors; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%.13s %d", Get_phrase(FPH_Leak), i);
        Db_puts(name, glob_leak_name, i);
        for (int z = 1; z <= zones; ++z) {
            std::snprintf(name, sizeof name, "%.13s %d", Get_phrase(FPH_Zone), z);
            Db_puts(name, glob_zone_name, i, z);
        }
        Db_putval(HOOK_ALLOC, glob_leak_detect, i);
    }
    for (int i = now + 1; i <= old && i <= detectors; ++i) {
        Db_putdefault(glob_leak_refrig_type, i);
        // The type is read before it is reset, since it decides what a removed detector has to
        // give up: the zone type returns its settings to defaults, the others free their detection
        // point.
        if (Db_getval(glob_leak_type, i) == LEAK_YOKO) {
            Db_putdefault(glob_leak_type, i);
            Db_putdefault(glob_leak_scale, i);
            Db_putdefault(glob_leak_system_error, i);
            Db_putdefault(glob_leak_monitor_zone, i, RANGE, 1, zones);
        } else {
            Db_putval(HOOK_FREE, glob_leak_detect, i);
        }
    }
    return 0;
}

int Glob_leak_type_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int d = Hook_element_index(ctx);
    if (d < 1) return 0;
    // The points of the old type are released before those of the new type are allocated. A
    // LEAK_YOKO detector holds a zone and a ppm point, the other types one detection point.
    if (Hook_old(ctx) == LEAK_YOKO) {
        Db_putval(HOOK_FREE, glob_leak_yoko_zone, d);
        Db_putval(HOOK_FREE, glob_leak_yoko_ppm, d);
    } else {
        Db_putval(HOOK_FREE, glob_leak_detect, d);
    }
    // A detector above the current count may release points but gets no new ones, so resetting the
    // type of a removed detector does not allocate for it again.
    if (d > Db_getval(glob_leak_number_of_detectors)) return 0;
    switch (Hook_new(ctx)) {
    case LEAK_YOKO:
        // This type starts with its alarm relay disabled and no shunt relays.
        Db_putval(0, glob_leak_alarm_relay_enable, d);
        Db_putval(0, glob_leak_num_of_shunt_relay, d);
        Db_putval(HOOK_ALLOC, glob_leak_yoko_zone, d);
        Db_putval(HOOK_ALLOC, glob_leak_yoko_ppm, d);
        break;
    case LEAK_IR:
        Db_putval(LEAK_IR_SCALE, glob_leak_scale, d);
        Db_putval(HOOK_ALLOC, glob_leak_detect, d);
        break;
    default:
        Db_putval(HOOK_ALLOC, glob_leak_detect, d);
        break;
    }
    return 0;
}

int Glob_leak_system_error_hook(param_change_ctx* ctx) { return Alloc_free(ctx, glob_leak_sys_error); }

int Glob_leak_monitor_zone_hook(param_change_ctx* ctx)
{
    const int d = Hook_element_index(ctx, 0), z = Hook_element_index(ctx, 1);
    // This runs on any write, changed or not, so repeating the same value registers the zone's ppm
    // point again with the same operation.
    if (d >= 1 && z >= 1) Register_odp(Hook_new(ctx) != 0 ? HOOK_ALLOC : HOOK_FREE, glob_leak_zone_ppm, d, z);
    return 0;
}

int Glob_leak_alarm_relay_enable_hook(param_change_ctx* ctx) { return Alloc_free(ctx, glob_leak_alarm_relay); }

int Glob_leak_num_of_shunt_relay_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int d = Hook_element_index(ctx);
    const int first = Count_change_first(ctx);
    int last = Count_change_last(ctx);
    if (last > Dim_count(DIM_SHNT)) last = Dim_count(DIM_SHNT);
    // The range lies within detector d: going from 2 to 4 allocates its shunt relays 3 and 4 and
    // touches no other detector.
    if (d >= 1 && first >= 1 && first <= last)
        Db_putval(Count_change_op(ctx), glob_leak_shunt_relay, d, RANGE, first, last);
    return 0;
}

int Glob_oab_enable_oi_needed_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Refresh_oab_boards();
    return 0;
}
