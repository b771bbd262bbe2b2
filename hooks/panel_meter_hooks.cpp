// Change hooks of lighting panels, energy meters, demand limit, room controllers and the air
// handlers' sensor counts; see panel_meter_hooks.h.
//
// A node's stored address is the first standard parameter of its point type, reached through
// the generic PNUM 0 followed by the node-reference parameter and its index.
#include "hooks/panel_meter_hooks.h"

#include "Database/db_access.h"
#include "hooks/hook_contract.h"
#include "hooks/hook_util.h"
#include "Database/pnum.h"
#include "network/network.h"
#include "kernel/router.h"
#include "kernel/system.h"

namespace {

// Keeps dependent database elements in step when a setting of a panel, meter, demand limiter or
// room controller changes. A hook usually returns at once when the value is unchanged, and
// otherwise writes allocations, defaults or mirrored values with Db_putval, whose status is
// dropped throughout. The room controller hooks maintain a second set of init parameters: single
// bits go through Put_mask_bit, single schedule bytes through Patch_sched_byte, and whole
// schedules through the Pack functions. Bits and bytes are changed by read, modify and write, so
// neighbours in the same word or record survive. Two hooks can refuse a value with VAL.
constexpr int METER_PULSE = 2;
constexpr int METER_KW = 4;
constexpr int METER_NONE = 1;
constexpr int SOFT_START_NORMAL = 1;
constexpr int SENSOR_INPUTS = 8;
constexpr int TARGET_BY_POT = 0, TARGET_BY_SI5 = 1, TARGET_BY_SI2 = 2;
constexpr int32_t SI_TARGET_ADJUST = 11;
constexpr int SCHED_STANDARD = 10;
constexpr int RELAY_VALUE_TYPE = 14;
constexpr int ONOFF_VALUE_TYPE = 12;
constexpr int METHOD_ROOFTOP = 2;
constexpr int METHOD_CT_FIRST = 4, METHOD_CT_LAST = 5;
constexpr int CT_SCHEDULES = 9;
constexpr int LITE_ZONES_WITH_TYPE = 29;
constexpr int ZONE_ON_PANEL = 0, ZONE_ON_CHANNEL = 2;
constexpr int NODE_TYPE_ROOFTOP = 5;
constexpr int OBJ_INIT_DATA_UPDATE = 238;
constexpr int MMIT_TASK = 201;
constexpr uint16_t CODE_NODE_REQUEST = 254;
constexpr uint8_t OPTION_NODE_REQUEST = 2;

// The init type setting of sensor input n (1..8) of the room controller, and the input's own.
constexpr uint16_t Si_type_cfg(int n) { return uint16_t(rtc_si1_type_cfg + n - 1); }
// Relies on the eight init type PNUMs being consecutive, as Si_type_cfg does for the inputs' own
// types; n = 5 gives the first PNUM plus 4.
constexpr uint16_t Init_si_type_cfg(int n) { return uint16_t(rtc_init_si1_type_cfg + n - 1); }

// Sets or clears one bit of a 16-bit (or byte) mask element of the air handler.
void Put_mask_bit(uint16_t pnum, int ah, uint32_t mask, bool set)
{
    // The whole word is read and written back, so the other bits keep their state: with mask 4,
    // 0x09 becomes 0x0D when set, and 0x0D becomes 0x09 when cleared.
    const uint32_t v = uint32_t(Db_getval(pnum, ah));
    Db_putval(int32_t(set ? v | mask : v & ~mask), pnum, ah);
}

// The count parameters: the elements between the old and the new count take the count's op.
void Count_range(param_change_ctx* ctx, uint16_t target, int ah)
{
    // An empty range, or one starting below element 1, writes nothing. With ah above 0 the target
    // is indexed by air handler first; 0 selects the form for site-wide lists, which have no such
    // dimension.
    const int32_t first = Count_change_first(ctx), last = Count_change_last(ctx);
    if (first < 1 || last < first) return;
    if (ah > 0)
        Db_putval(Count_change_op(ctx), target, ah, RANGE, first, last);
    else
        Db_putval(Count_change_op(ctx), target, RANGE, first, last);
}

// Zones 1..29 of the given type return to their default zone type.
void Default_zones_of_type(int type)
{
    // Zones of other types are left alone, so removing the last panel or channel touches just the
    // zones that depended on it.
    for (int z = 1; z <= LITE_ZONES_WITH_TYPE; ++z)
        if (Db_getval(lite_zone_type, z) == type) Db_putdefault(lite_zone_type, z);
}

// Node i of the lighting panels gets address i.
void Address_panels(int count)
{
    // The write goes through the reference lite_panel_addr[i], so the references have to be
    // allocated before this is called. A count of 0 writes nothing.
    for (int i = 1; i <= count; ++i) Db_putval(i, 0, lite_panel_addr, i);
}

// Byte `at` of a 6-byte schedule init record := value.
int Patch_sched_byte(param_change_ctx* ctx, uint16_t init_pnum, int at)
{
    // The record is read in full first because Db_puta writes all six bytes back; without the read
    // the other five would become 0. The caller must keep at within 0..5, and the new value is cut
    // to its low 8 bits.
    uint8_t rec[6] = {};
    Db_geta(rec, init_pnum, DIMLIST, ctx->dims);
    rec[at] = uint8_t(Hook_new(ctx));
    return Db_puta(rec, init_pnum, DIMLIST, ctx->dims);
}

}  // namespace

void Reset_sched_times(param_change_ctx* ctx, uint16_t on, uint16_t off)
{
    // Type 10 gets the parameters' default times; every other type starts with both times at 0.
    // The change test is left to the caller.
    if (Hook_new(ctx) == SCHED_STANDARD) {
        Db_putdefault(on, DIMLIST, ctx->dims);
        Db_putdefault(off, DIMLIST, ctx->dims);
    } else {
        Db_putval(0, on, DIMLIST, ctx->dims);
        Db_putval(0, off, DIMLIST, ctx->dims);
    }
}

int Patch_rtc_sched_byte(param_change_ctx* ctx, uint16_t init_pnum, int at)
{
    // An unchanged value is accepted without rewriting the record; otherwise the caller gets the
    // status of the record write.
    if (!Hook_changed(ctx)) return AOK;
    return Patch_sched_byte(ctx, init_pnum, at);
}

int Emon_is_an_emon_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int m = Hook_dim_index(ctx, DIM_EM);
    const int32_t kind = Hook_new(ctx);
    // A meter has at most one kind of input, so choosing one kind allocates its point and frees
    // the other's. Any other kind frees both and leaves the node address as it was.
    if (kind == METER_PULSE || kind == METER_KW) {
        Db_putval(kind == METER_PULSE ? HOOK_ALLOC : HOOK_FREE, emon_pulse_input, m);
        Db_putval(kind == METER_KW ? HOOK_ALLOC : HOOK_FREE, emon_uwj_kw_input, m);
        Db_putval(m, 0, emon_addr, m);
    } else {
        Db_putval(HOOK_FREE, emon_pulse_input, m);
        Db_putval(HOOK_FREE, emon_uwj_kw_input, m);
    }
    return AOK;
}

int Emon_num_of_meters_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int32_t op = Count_change_op(ctx);
    // Walks the meters that enter or leave the count. The kind is read before it is overwritten,
    // because it decides which input reference takes the operation; afterwards the meter's kind is
    // METER_NONE whether the count grew or shrank.
    for (int32_t m = Count_change_first(ctx); m <= Count_change_last(ctx); ++m) {
        if (m < 1) continue;
        Db_putval(op, emon_addr, m);
        const int32_t kind = Db_getval(emon_is_an_emon, m);
        if (kind == METER_PULSE) Db_putval(op, emon_pulse_input, m);
        if (kind == METER_KW) Db_putval(op, emon_uwj_kw_input, m);
        Db_putval(METER_NONE, emon_is_an_emon, m);
    }
    return AOK;
}

int Dlim_use_emon_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    if (Hook_new(ctx) != 0) {
        Db_putval(HOOK_ALLOC, dlim_emergency_switch);
    } else {
        // Turning the use off also withdraws the coupling switch enable, whereas turning it on
        // leaves that enable for the user to set.
        Db_putval(0, dlim_coupling_switch_enable);
        Db_putval(HOOK_FREE, dlim_emergency_switch);
    }
    return AOK;
}

int Dlim_coupling_switch_enable_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    Db_putval(Hook_new(ctx) != 0 ? HOOK_ALLOC : HOOK_FREE, dlim_coupling_switch);
    return AOK;
}

int Dlim_current_step_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Notify_param_change(ctx);
    return AOK;
}

// Element 1 is the normal soft-start step, 2 and 3 the emergency ones; element 4 has no step
// count of its own and takes the larger of the two as its limit.
int Dlim_soft_start_step_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int e = Hook_element_index(ctx, 0);
    const int32_t normal = Db_getval(dlim_normal_num_of_steps);
    const int32_t emergency = Db_getval(dlim_emergency_num_of_steps);
    // A step equal to the limit is accepted. With 6 normal and 4 emergency steps, element 1 may go
    // up to 6, elements 2 and 3 up to 4, and element 4 up to 6.
    const int32_t limit = e == SOFT_START_NORMAL ? normal : e <= 3 ? emergency : (normal > emergency ? normal : emergency);
    return Hook_new(ctx) > limit ? VAL : AOK;
}

int Rtc_target_adjust_input_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    const int32_t input = Hook_new(ctx);
    // Resets a sensor input to its default type only if it is still typed as target adjustment, so
    // an input that has since been given another use keeps it.
    auto release = [ah](int n) {
        if (Db_getval(Si_type_cfg(n), ah) == SI_TARGET_ADJUST) Db_putdefault(Si_type_cfg(n), ah);
    };
    // The adjustment has one source at a time: the pot, sensor input 5 or sensor input 2. Each
    // branch sets up its own source and releases the other two; a value outside 0..2 changes
    // nothing.
    if (input == TARGET_BY_POT) {
        Db_putval(HOOK_ALLOC, rtc_target_adjust_pot, ah);
        release(2);
        release(5);
    } else if (input == TARGET_BY_SI5) {
        Db_putval(HOOK_FREE, rtc_target_adjust_pot, ah);
        Db_putval(SI_TARGET_ADJUST, rtc_si5_type_cfg, ah);
        release(2);
    } else if (input == TARGET_BY_SI2) {
        Db_putval(HOOK_FREE, rtc_target_adjust_pot, ah);
        Db_putval(SI_TARGET_ADJUST, rtc_si2_type_cfg, ah);
        release(5);
    }
    return AOK;
}

int Rtc_target_adjust_enable_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    if (Hook_new(ctx) != 0) {
        // The pot point is needed only when the pot is the chosen source; with a sensor input as
        // source, enabling allocates nothing.
        if (Db_getval(rtc_target_adjust_input, ah) == TARGET_BY_POT) Db_putval(HOOK_ALLOC, rtc_target_adjust_pot, ah);
    } else {
        // Source 0 is the one for which Rtc_target_adjust_input_hook allocates the pot, so the
        // free stands last and the pot ends up unallocated even if that hook runs on this write.
        Db_putval(0, rtc_target_adjust_input, ah);
        Db_putval(0, rtc_target_adjust_value, ah);
        Db_putval(HOOK_FREE, rtc_target_adjust_pot, ah);
    }
    return AOK;
}

int Rtc_temp_cntl_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int units = Db_getval(hvac_num_of_ahu);
    for (int ah = 1; ah <= units; ++ah) {
        // Only rooftop units are affected. Switching the control on clears their stage counts,
        // relay configurations 3 to 8, ambient lockouts and damper control; hvdh_type is cleared
        // on either change, on or off.
        if (Db_getval(hvac_cntl_mthd, ah) != METHOD_ROOFTOP) continue;
        if (Hook_new(ctx) != 0) {
            Db_putval(0, hvcl_num_of_cool_stages, ah);
            Db_putval(0, rtc_ro_config, ah, RANGE, 3, 5);
            Db_putval(0, hvht_num_of_aux_heat_stages, ah);
            Db_putval(0, rtc_ro_config, ah, RANGE, 6, 8);
            Db_putval(0, hvcl_amb_lockout_enable, ah);
            Db_putval(0, hvht_aux_amb_lockout, ah);
            Db_putval(0, rtc_damper_ctrl_by, ah);
        }
        Db_putval(0, hvdh_type, ah);
    }
    return AOK;
}

uint32_t Rtc_si_mode_mask(int type)
{
    // Maps a sensor type to one bit of a mode word. The mapping is not in type order, and type 6,
    // like any type not listed, shares bit 0.
    switch (type) {
    case 1: return 1u << 7;
    case 2: return 1u << 6;
    case 3: return 1u << 3;
    case 4: return 1u << 4;
    case 5: return 1u << 5;
    case 7: return 1u << 1;
    case 8: return 1u << 2;
    case 9: return 1u << 10;
    case 10: return 1u << 12;
    case 11: return 1u << 13;
    default: return 1u;
    }
}

int Rtc_si_config_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    const int n = Hook_dim_index(ctx, DIM_RTCSI);
    // Keeps the shift below and the PNUM arithmetic of Si_type_cfg within the eight inputs;
    // another index is accepted without any mirroring.
    if (n < 1 || n > SENSOR_INPUTS) return AOK;
    const int32_t v = Hook_new(ctx);
    // Input n owns bit n - 1, so input 3 sets or clears mask 4. The init type beside it holds the
    // input's type while the input is configured and 0 when it is not.
    Put_mask_bit(rtc_init_si_config, ah, 1u << (n - 1), v != 0);
    Db_putval(v != 0 ? Db_getval(Si_type_cfg(n), ah) : 0, Init_si_type_cfg(n), ah);
    // The type is that of the air handler shown in the menus, the mode word the written one's.
    const int shown = int(cur_dim.index[DIM_AH]) > 0 ? int(cur_dim.index[DIM_AH]) : ah;
    const uint32_t m = Rtc_si_mode_mask(Db_getval(Si_type_cfg(n), shown));
    // Only configuration value 2 sets the mode bit; any other value clears it. Type 9 uses bit 10
    // of the second word, because bit 10 of the first (1024) belongs to on/off input 3.
    Put_mask_bit(m == (1u << 10) ? rtc_init_mode_params2 : rtc_init_mode_params1, ah, m, v == 2);
    return AOK;
}

int Rtc_oi_config_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    const int n = Hook_dim_index(ctx, DIM_RTCOI);
    const int b = Hook_new(ctx) != 0 ? 1 : 0;
    uint32_t mask = 0;
    switch (n) {
    // The on/off inputs use bits 8 to 11 of the first mode word, which no sensor type uses there.
    // Their init codes run on across the inputs: 1, 2, then 3 or 4 for input 3 and 5 or 6 for
    // input 4, with 0 for an unconfigured input.
    case 1: Db_putval(b, rtc_init_oi_1_config, ah); mask = 256; break;
    case 2: Db_putval(2 * b, rtc_init_oi_2_config, ah); mask = 512; break;
    case 3: {
        const int32_t t = Db_getval(rtc_oi_3_type_config, ah);
        // A type other than 0 or 1 leaves the init code as it is, but the mode bit is still
        // updated below.
        if (t == 0 || t == 1) Db_putval((t == 0 ? 3 : 4) * b, rtc_init_oi_3_config, ah);
        mask = 1024;
        break;
    }
    case 4: {
        const int32_t t = Db_getval(rtc_oi_4_type_config, ah);
        if (t == 0 || t == 1) Db_putval((t == 0 ? 5 : 6) * b, rtc_init_oi_4_config, ah);
        mask = 2048;
        break;
    }
    default: return AOK;
    }
    Put_mask_bit(rtc_init_mode_params1, ah, mask, Hook_new(ctx) == 2);
    return AOK;
}

int Rtc_oi_3_type_config_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    // Must give the same codes as case 3 of Rtc_oi_config_hook, since either hook may be the last
    // to write. An unconfigured input stays at 0 whatever its type.
    const int32_t v = Db_getval(rtc_oi_config, ah, 3) == 0 ? 0 : Hook_new(ctx) == 1 ? 4 : 3;
    Db_putval(v, rtc_init_oi_3_config, ah);
    return AOK;
}

int Rtc_oi_4_type_config_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    // The counterpart for input 4 must match case 4 of Rtc_oi_config_hook: type 0 gives 5 and type
    // 1 gives 6 while the input is configured.
    const int32_t v = Db_getval(rtc_oi_config, ah, 4) == 0 ? 0 : Hook_new(ctx) != 0 ? 6 : 5;
    Db_putval(v, rtc_init_oi_4_config, ah);
    return AOK;
}

int Rtc_ro_value_type_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int n = Hook_dim_index(ctx, DIM_RTCRO);
    // One bit per relay, set for value type 14 and cleared for any other; relay 5 has mask 16. An
    // index outside 1..8 is ignored.
    if (n >= 1 && n <= 8) Put_mask_bit(rtc_init_ro_value_type, Hook_ah(ctx), 1u << (n - 1), Hook_new(ctx) == RELAY_VALUE_TYPE);
    return AOK;
}

int Rtc_oi_value_type_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int n = Hook_dim_index(ctx, DIM_RTCOI);
    if (n >= 1 && n <= 8) Put_mask_bit(rtc_init_oi_value_type, Hook_ah(ctx), 1u << (n - 1), Hook_new(ctx) == ONOFF_VALUE_TYPE);
    return AOK;
}

int Rtc_addr_hook(param_change_ctx* ctx)
{
    // A new value of 0 names no node, so there is nothing to write the air-handler number into.
    if (!Hook_changed(ctx) || Hook_new(ctx) == 0) return AOK;
    Db_putval(Hook_ah(ctx), octl_rtc_ah_num, rtc_addr, DIMLIST, ctx->dims);
    return AOK;
}

int Rtc_num_of_scheds_hook(param_change_ctx* ctx)
{
    const int ah = Hook_ah(ctx);
    const int32_t method = Db_getval(hvac_cntl_mthd, ah);
    if (method >= METHOD_CT_FIRST && method <= METHOD_CT_LAST) {
        // This branch comes before the change test, so it also runs when the count was rewritten
        // with the same value. With 3 schedules, holiday enables 5 to 9 are cleared; with 8, first
        // is 10 and nothing is.
        const int32_t first = Hook_new(ctx) + 2;
        if (first <= CT_SCHEDULES) Db_putval(0, hvac_ct_holiday_enable, ah, RANGE, first, CT_SCHEDULES);
        return AOK;
    }
    if (!Hook_changed(ctx)) return AOK;
    return Pack_rtc_schedules(ctx, rtc_init_sched, rtc_num_of_scheds);
}

int Rtc_sched_type_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    // The times are settled before packing, so that the record is built after they have taken the
    // values that go with the new type.
    Reset_sched_times(ctx, rtc_sched_ontime, rtc_sched_offtime);
    return Pack_rtc_schedule(ctx, rtc_init_sched, rtc_num_of_scheds);
}

int Rtc_sched_ontime_hook(param_change_ctx* ctx)
{
    return Hook_changed(ctx) ? Pack_rtc_schedule(ctx, rtc_init_sched, rtc_num_of_scheds) : AOK;
}

int Rtc_sched_offtime_hook(param_change_ctx* ctx)
{
    return Hook_changed(ctx) ? Pack_rtc_schedule(ctx, rtc_init_sched, rtc_num_of_scheds) : AOK;
}

// Days are byte 4 and holiday days byte 5 of the record; patching one byte leaves the rest of the
// schedule as it was packed.
int Rtc_sched_days_hook(param_change_ctx* ctx) { return Patch_rtc_sched_byte(ctx, rtc_init_sched, 4); }
int Rtc_sched_hdays_hook(param_change_ctx* ctx) { return Patch_rtc_sched_byte(ctx, rtc_init_sched, 5); }

int Rtc_init_data_update_time_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    // Two checks precede the send: the air handler must have a node reference, and the address
    // read through it must lie above 0 and below BP_FREE.
    if (Db_getval(rtc_addr, ah) == 0) return AOK;
    const int32_t node = Db_getval(0, rtc_addr, ah);
    if (node <= 0 || node >= BP_FREE) return AOK;
    uint8_t buf[OCTL_PAYLOAD_LIMIT] = {};
    const uint8_t len = Append_octl_long(buf, 0, NODE_TYPE_ROOFTOP, OBJ_INIT_DATA_UPDATE, Hook_new(ctx));
    if (len == 0) return AOK;
    // Addresses carry the high part times 256 plus the low part: controller 2 and node 5 give 517.
    // The source is this unit with task 201. Nothing is sent if the payload came out empty, and
    // the result of the send does not affect acceptance.
    Send_net_request(uint16_t(this_38_addr * 256 + node), buf, len, uint16_t(this_unit_addr * 256 + MMIT_TASK),
                     CODE_NODE_REQUEST, 0, OPTION_NODE_REQUEST);
    return AOK;
}

int Rtc_adjust_on_humidity_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx) && Hook_new(ctx) == 0) Db_putval(0, rtc_dyn_setpoint_offset, Hook_ah(ctx));
    return AOK;
}

int Hvac_num_zone_sensors_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Count_range(ctx, hvac_zone_temp, Hook_ah(ctx));
    return AOK;
}

int Hvac_num_retn_sensors_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Count_range(ctx, hvac_return_air_snsr, Hook_ah(ctx));
    return AOK;
}

int Hvac_num_supp_sensors_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Count_range(ctx, hvac_supply_air_snsr, Hook_ah(ctx));
    return AOK;
}

int Hvac_num_humi_sensors_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Count_range(ctx, glob_inside_humidity, 0);
    return AOK;
}

int Hvac_num_dept_sensors_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Count_range(ctx, glob_dewpoint_sensor, 0);
    return AOK;
}

int Lite_num_of_panels_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    // The references are allocated or freed first, because Address_panels writes through them.
    // With powerlink in use all panels are numbered again, not just the new ones.
    Count_range(ctx, lite_panel_addr, 0);
    if (Hook_new(ctx) == 0) Default_zones_of_type(ZONE_ON_PANEL);
    if (Db_getval(lite_powerlink_type) != 0) Address_panels(Hook_new(ctx));
    return AOK;
}

int Lite_keep_on_num_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    // The limit is the relay count of the zone being changed; keeping on exactly that many is
    // accepted.
    return Hook_new(ctx) > Db_getval(lite_num_of_relays, Hook_dim_index(ctx, DIM_LZ)) ? VAL : AOK;
}

int Lite_powerlink_type_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx) && Hook_new(ctx) != 0) Address_panels(Db_getval(lite_num_of_panels));
    return AOK;
}

int Lite_num_of_cutlers_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    Count_range(ctx, lite_ch_addr, 0);
    // Channel i always gets address i, without the powerlink condition that applies to panels. At
    // count 0 the loop does nothing and the zones on channels return to their default type.
    for (int i = 1; i <= Hook_new(ctx); ++i) Db_putval(i, 0, lite_ch_addr, i);
    if (Hook_new(ctx) == 0) Default_zones_of_type(ZONE_ON_CHANNEL);
    return AOK;
}
