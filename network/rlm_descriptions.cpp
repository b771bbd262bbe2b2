// Case descriptions of the remote data interface: for the point that measures or controls a
// refrigerated case (a case or subcooler sensor, a case controller, a Brevane or JQV
// controller, a generic device), its values, defrost settings, state and alarm settings as texts, and the two
// parameter references (set points, alarm limits) the front end then reads and writes. The
// case is found by searching the circuit tables for the point. A pack run by a generic device
// has a summary record of its own.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "alarms/alarms.h"
#include "history/ldp_value.h"
#include "ids/field_phrases.h"
#include "kernel/bytes.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "network/rlm.h"
#include "network/devices/device_slot.h"
#include "network/devices/generic_values.h"
#include "network/rlm_params.h"

namespace {

constexpr int SUCTION_GROUPS = 5;
constexpr int CIRCUITS = 40;
constexpr int CASES = 15;
constexpr int SUBCOOLERS = 5;
constexpr int DEFROSTS = 12;      // defrost start times per circuit
constexpr int JQV_DEFROSTS = 6;
constexpr int SENSOR_CHANNELS = 6;
// An alarm parameter holding this value has no configuration. Alarm_text prints a blank for it,
// and a dual limit holding it leaves the standard limit in force.
constexpr uint16_t NO_ALARM = 0xFFFF;
// With its NUL each text takes at most 101 bytes, so the four together stay within 404.
constexpr int BREVANE_ALARM_TEXT = 100;  // four alarm texts must share the record

constexpr uint16_t LIST_DEFROST_TYPES = 6370;
constexpr uint16_t LIST_TERMINATIONS = 6390;
constexpr uint16_t LIST_CIRCUIT_STATES = 6353;
constexpr uint16_t LIST_REGULATOR_STATES = 6313;

constexpr uint8_t TYPE_SI = 2, TYPE_52X = 4, TYPE_DM = 11, TYPE_DC = 13, TYPE_GN = 16;

constexpr int GN_ALARMS = 150;       // alarm entries of a generic node
constexpr int GN_DEFROSTS = 12;      // start times of a global schedule
constexpr int GSP_DEFROST_USE = 4;   // gsp_usage of a defrost schedule
constexpr int PACKS = 5;
constexpr uint8_t GN_DEFROST_OFF = 8;  // status bit: the description can stop a defrost
constexpr int GN_TEXT = 64;

struct position {
    // Table indices count from 1, so the zeros mean that no element has been set. In a header the
    // three numbers are whatever indices the set-point parameters take; a subcooler puts its own
    // number, 1 and 0 there.
    int i1 = 0, i2 = 0, i3 = 0;
};

// The first circuit-table element (suction group, circuit, case) naming the point: a sensor by
// its board-point reference, a networked device by its node address.
bool Find_in_circuits(uint16_t pnum, const bp_addr& point, position* at)
{
    // Up to 5 x 40 x 15 = 3000 lookups, ending at the first match, so a point entered twice is
    // described by its lowest group, then circuit, then case. The point's bpidx must not be 0,
    // because an element without a point also reads 0 and would match; Rlm_case turns such points
    // away before it searches.
    for (int sg = 1; sg <= SUCTION_GROUPS; ++sg)
        for (int ct = 1; ct <= CIRCUITS; ++ct)
            for (int ca = 1; ca <= CASES; ++ca)
                if (Db_checkbp(pnum, sg, ct, ca) == point.bpidx) {
                    *at = {sg, ct, ca};
                    return true;
                }
    // The caller's position is unchanged here, so it must not be used after a false result.
    return false;
}

// The text of the alarm configuration an alarm parameter holds, " " when it holds none; at most
// max characters.
void Alarm_text(rlm_reply& reply, uint16_t cfg, int type, uint8_t bpidx, int max = ALARM_TEXT_SIZE)
{
    char text[ALARM_TEXT_SIZE] = " ";
    if (cfg != NO_ALARM) Alarm_setpoint_text(text, cfg, type, bpidx, rlm_lang);
    // An empty text becomes one blank, so the field still has a character before its NUL.
    if (text[0] == 0) std::strcpy(text, " ");
    // The default max equals the buffer size, and the lower bound then puts the NUL on the last
    // byte instead of one past it. With max 100 the NUL goes to text[100], which leaves 100
    // characters.
    text[std::min(max, ALARM_TEXT_SIZE - 1)] = 0;
    reply.text("%s", text);
    reply.nul();
}

// Each text field is its characters and a NUL, with a single blank for an empty one. The first
// character is read unconditionally, so text must not be null.
void Text(rlm_reply& reply, const char* text)
{
    reply.text("%s", text[0] ? text : " ");
    reply.nul();
}

// The fixed part of the record: bpidx, status, the two references and the manual defrost state.
struct header {
    // These are parameter numbers, not values; the indices that go with them are in sp_at. The
    // current values follow the header in the reply.
    uint16_t sp1, sp2;
    uint8_t kind;
    position sp_at;
    uint16_t alarm_lo, alarm_hi;
    // The indices for alarm_lo and alarm_hi, kept apart from sp_at because the two pairs can be
    // indexed differently: a case controller's set points go by circuit position, its alarm limits
    // by bpidx.
    uint8_t alarm_idx[3];
    uint8_t defrost_state;
    uint8_t status_bits = 0;  // ORed into the status byte besides the alarm state
};

// Puts out 18 bytes: bpidx, status, two set-point references (4), kind, three indices, two alarm
// references (4), three alarm indices and the defrost state. Each record builder calls this first
// and then adds its own fields, so a change of size here moves everything behind it in all the
// records.
void Write_header(rlm_reply& reply, const bp_addr& point, const header& h)
{
    reply.byte(point.bpidx);
    reply.byte(Point_alarm_state(&point) | Rlm_defrost_flag(point) | h.status_bits);
    reply.word(h.sp1);
    reply.word(h.sp2);
    reply.byte(h.kind);
    reply.byte(h.sp_at.i1);
    reply.byte(h.sp_at.i2);
    reply.byte(h.sp_at.i3);
    reply.word(h.alarm_lo);
    reply.word(h.alarm_hi);
    reply.bytes(h.alarm_idx, 3);
    reply.byte(h.defrost_state);
}

void Case_sensor(rlm_reply& reply, const bp_addr& point, const position& p)
{
    const uint8_t dual_input = Db_checkbp(rfct_dual_temp, p.i1, p.i2);
    // The dual limits apply only when the function is enabled, an input is assigned and that input
    // is on. The assignment is tested before the read, so index 0 is not looked up.
    const bool dual = Db_getval(rfct_dual_temp_enable, p.i1, p.i2) != 0 && dual_input != 0 &&
                      Db_getval(digi_current_value, BPINDEX, dual_input) != 0;
    uint16_t lo = uint16_t(Db_getval(almr_lo_case_temp, p.i1, p.i2, p.i3));
    uint16_t hi = uint16_t(Db_getval(almr_hi_case_temp, p.i1, p.i2, p.i3));
    // The alarm type goes with the limit it belongs to, since Alarm_setpoint_text is given both;
    // wherever a dual limit replaces lo or hi, its type has to change in the same step.
    int lo_type = 39, hi_type = 38;
    if (dual) {
        const uint16_t dlo = uint16_t(Db_getval(almr_lo_case_dual, p.i1, p.i2, p.i3));
        const uint16_t dhi = uint16_t(Db_getval(almr_hi_case_dual, p.i1, p.i2, p.i3));
        // Each side switches on its own. With a dual low limit set and the dual high one at
        // NO_ALARM, the texts show the dual low limit as type 127 and the standard high limit as
        // type 38.
        if (dlo != NO_ALARM) lo = dlo, lo_type = 127;
        if (dhi != NO_ALARM) hi = dhi, hi_type = 128;
    }
    // The references name the standard limits in either mode; dual mode changes only the texts
    // further down.
    Write_header(reply, point,
                 {rfct_target_temp, rfct_temp_range, 1, p, almr_lo_case_temp, almr_hi_case_temp,
                  {uint8_t(p.i1), uint8_t(p.i2), uint8_t(p.i3)}, uint8_t(Db_getval(rfct_manual_defr_state, p.i1, p.i2))});
    reply.word(Rlm_raw16_at_point(anlg_current_value, point.bpidx));
    reply.word(Rlm_raw16(rfct_target_temp, p.i1, p.i2));
    reply.byte(Db_getval(rfct_defr_interval, p.i1, p.i2));
    // The clamped count is both sent and used for the loop, so the number of start times that
    // follow matches the byte before them, even when the stored count is out of range. A stored 15
    // gives 12 times, and a negative count gives none.
    const int n = std::clamp<int>(Db_getval(rfct_defr_num_per_day, p.i1, p.i2), 0, DEFROSTS);
    reply.byte(n);
    for (int j = 1; j <= n; ++j) reply.word(Db_getval(rfct_defr_start_time, p.i1, p.i2, j));
    Text(reply, Rlm_list_text(LIST_DEFROST_TYPES, Db_getval(rfct_defr_type, p.i1, p.i2)));
    Text(reply, Rlm_list_text(LIST_TERMINATIONS, Db_getval(rfct_defr_term_type, p.i1, p.i2)));
    Alarm_text(reply, lo, lo_type, point.bpidx);
    Alarm_text(reply, hi, hi_type, point.bpidx);
    Text(reply, Rlm_list_text(LIST_CIRCUIT_STATES, Db_getval(rfct_algo_status, p.i1, p.i2)));
}

// Follows the field order of Case_sensor, with fillers where a subcooler has no defrost settings,
// so both sensor records can be read the same way.
void Subcooler_sensor(rlm_reply& reply, const bp_addr& point, int s)
{
    Write_header(reply, point,
                 {rfsc_cutin_sp, rfsc_cutout_sp, 2, {s, 1, 0}, almr_lo_subcool_temp, almr_hi_subcool_temp,
                  {uint8_t(s), 0, 0}, 0});
    reply.word(Rlm_raw16_at_point(anlg_current_value, point.bpidx));
    reply.word(Rlm_raw16(rfsc_cutin_sp, s, 1));
    // Stands for the defrost interval and a count of 0, so no start times follow. The two blank
    // texts after it take the places of defrost type and termination.
    reply.zeros(2);
    Text(reply, " ");
    Text(reply, " ");
    Alarm_text(reply, uint16_t(Db_getval(almr_lo_subcool_temp, s)), 41, point.bpidx);
    Alarm_text(reply, uint16_t(Db_getval(almr_hi_subcool_temp, s)), 40, point.bpidx);
    const uint8_t out = Db_checkbp(rfsc_outp, s, 1);
    const bool overridden = out != 0 && Db_getval(digi_override_status, BPINDEX, out) != 0;
    const bool on = out != 0 && Db_getval(digi_current_value, BPINDEX, out) != 0;
    // Builds the list index from two states: on is 0 and off is 1, with 5 added under override. An
    // overridden output that is off gives 5 + 1 = 6. Without an assigned output the index is 1.
    Text(reply, Rlm_list_text(LIST_CIRCUIT_STATES, (overridden ? 5 : 0) + (on ? 0 : 1)));
}

void Case_controller(rlm_reply& reply, const bp_addr& point, const position& p)
{
    const uint8_t b = point.bpidx;
    // The kind is 0 for a controller of type 2 and 1 for the others. The alarm limits are indexed
    // by bpidx alone, hence b with two zeros, while the set points use the position in the
    // circuit.
    Write_header(reply, point,
                 {rf52_temp_target_sp, rf52_temp_target_range_sp, uint8_t(Db_getval(rf52_type, p.i1, p.i2) == 2 ? 0 : 1), p,
                  alma_lo_case_temp, alma_hi_case_temp, {b, 0, 0}, 0});
    reply.word(Rlm_raw16_at_point(octl_case_temp, b));
    reply.word(Rlm_raw16_at_point(octl_target_temp, b));
    reply.byte(Db_getval(rf52_defr_duration_sp, p.i1, p.i2));
    const int n = std::clamp<int>(Db_getval(rf52_defr_num_per_day_sp, p.i1, p.i2), 0, DEFROSTS);
    reply.byte(n);
    for (int j = 1; j <= n; ++j) reply.word(Db_getval(rf52_defr_start_time_sp, p.i1, p.i2, j));
    reply.zeros(2);
    for (const uint16_t flag : {octl_valve_od, octl_init_flag, octl_shut_flag, octl_an_qrc524})
        reply.byte(Db_getval(flag, BPINDEX, b));
    Text(reply, Rlm_list_text(LIST_REGULATOR_STATES, Db_getval(octl_regulator_status, BPINDEX, b)));
    Text(reply, "0");
    Text(reply, "0");
    Alarm_text(reply, uint16_t(Db_getval(alma_lo_case_temp, BPINDEX, b)), 0, b);
    Alarm_text(reply, uint16_t(Db_getval(alma_hi_case_temp, BPINDEX, b)), 1, b);
}

void Brevane(rlm_reply& reply, const bp_addr& point, const position& p)
{
    const uint8_t b = point.bpidx;
    Write_header(reply, point,
                 {rf52_temp_target_sp, rf52_temp_target_range_sp, 1, p, almd_case_lo_temp, almd_case_hi_temp, {b, 0, 0}, 0});
    // Cleared first, so bytes that the read does not fill go out as 0 and set no state bit.
    uint8_t rec[64] = {};
    Db_geta(rec, octl_dm_current_value, BPINDEX, b);
    // The record holds its words in this unit's order; the reply's numbers go high byte first.
    for (const int at : {8, 10, 12, 14, 16, 20, 22, 24, 18}) reply.word(get_u16ne(rec + at));
    for (int ch = 1; ch <= SENSOR_CHANNELS; ++ch) reply.byte(Db_getval(rfdm_sensor_channel, p.i1, p.i2, ch));
    reply.byte(Db_getval(rf52_defr_min_duration, p.i1, p.i2) & 0xFF);
    reply.byte(Db_getval(rf52_defr_duration_sp, p.i1, p.i2));
    reply.byte(Db_getval(rfdm_num_of_defr, p.i1, p.i2));
    reply.word(Db_getval(rfct_defr_start_time, p.i1, p.i2, 1));
    static const char* const states[6] = {"Refrigeration", "Defrosting", "Drip Down", "Fan Delay", "Case Cleaning", "Case Off"};
    const char* state = " ";
    // Scans from bit 5 down, so the highest set bit names the state: 0x05 has bits 2 and 0 set and
    // gives "Drip Down". With none of the six bits set the text stays blank.
    for (int bit = 5; bit >= 0; --bit)
        if (rec[6] & (1 << bit)) {
            state = states[bit];
            break;
        }
    Text(reply, state);
    // Low comes before high for the case and then for the product, although the type numbers run
    // the other way; each number has to stay beside its own parameter.
    const struct { uint16_t pnum; int type; } alarms[4] = {
        {almd_case_lo_temp, 142}, {almd_case_hi_temp, 141}, {almd_prod_lo_temp, 144}, {almd_prod_hi_temp, 143}};
    for (const auto& a : alarms) Alarm_text(reply, uint16_t(Db_getval(a.pnum, BPINDEX, b)), a.type, b, BREVANE_ALARM_TEXT);
}

void Jqv(rlm_reply& reply, const bp_addr& point, const position& p)
{
    const uint8_t b = point.bpidx;
    Write_header(reply, point, {rfdc_cutin, rfdc_cutout, 2, p, almu_case_lo_temp, almu_case_hi_temp, {b, 0, 0}, 0});
    uint8_t temps[32] = {}, status[32] = {};
    Db_geta(temps, octl_dc_system_temps, BPINDEX, b);
    Db_geta(status, octl_dc_status, BPINDEX, b);
    // The case temperature counts once the JQV records have come; high byte first, as every
    // number of the record.
    reply.word(have_jqv_sys_temps ? get_u16ne(temps) : 0);
    reply.word(Rlm_raw16(rfdc_cutin, p.i1, p.i2));
    reply.word(Rlm_raw16(rfdc_cutout, p.i1, p.i2));
    reply.byte(Db_getval(rfdc_min_time, p.i1, p.i2));
    reply.byte(Db_getval(rfdc_max_time, p.i1, p.i2));
    const int n = std::clamp<int>(Db_getval(rfdm_num_of_defr, p.i1, p.i2), 0, JQV_DEFROSTS);
    reply.byte(n);
    for (int j = 1; j <= n; ++j) reply.word(Db_getval(rfdc_start_time, p.i1, p.i2, j));
    // Compares the whole byte, so just the exact values 1, 2, 4 and 8 have a name; a combination
    // such as 3 gives a blank.
    const char* state = status[18] == 1 ? "Refrigeration" : status[18] == 2 ? "Defrosting"
                        : status[18] == 4 ? "Drip Down" : status[18] == 8 ? "Fan Delay" : " ";
    Text(reply, state);
    // Each limit reads under the alarm type whose setting it is: 168 the low, 167 the high.
    Alarm_text(reply, uint16_t(Db_getval(almu_case_lo_temp, BPINDEX, b)), 168, b);
    Alarm_text(reply, uint16_t(Db_getval(almu_case_hi_temp, BPINDEX, b)), 167, b);
}

// Turns a slot that exists but has no description loaded into null, so callers need one test
// before they use the family data.
const device_slot* Loaded(const device_slot* d) { return d && d->loaded ? d : nullptr; }

// Callers test the bit of value 2: when it is set they take the pack part of the description,
// otherwise the case part.
int Category(int slot) { return int(Db_getval(octl_generic_category, slot, 1)); }

// Does not check its arguments; callers first make sure that param lies in 1 to DEV_MAX_PARAMS,
// because descriptions can name parameters outside it.
int32_t Gn_cached(int bpidx, int param) { return Db_getval(octl_generic_value, bpidx, param); }


// An alarm text of case n from a description's RLM alarm list ({alarm number, -, limit
// parameter, -, delay parameter}); " " when it cannot be built.
void Gn_alarm_text(rlm_reply& reply, const device_slot& d, int slot, int bpidx, int n, bool low, bool celsius)
{
    // The per-case arrays count from 0 and n from 1. Rlm_case has limited n to 1 to DEV_EVAP_CASES
    // before this point.
    const evap_keys& e = d.family.evap;
    const int count = low ? e.rlm_temp_alm_lo_count[n - 1] : e.rlm_temp_alm_hi_count[n - 1];
    const uint16_t* list = low ? e.rlm_temp_alm_lo[n - 1] : e.rlm_temp_alm_hi[n - 1];
    char text[GN_TEXT] = " ";
    bool listed = false;
    // The limit parameter is the third list element, so a shorter list gives a blank. The alarm
    // must also appear among the node's entries with a nonzero almg_generic_qr7; the search ends
    // at the first entry that meets both conditions.
    if (count >= 3)
        for (int k = 1; k <= GN_ALARMS && !listed; ++k)
            listed = Db_getval(octl_generic_alarm_list, bpidx, k) == list[0] &&
                     Db_getval(almg_generic_qr7, bpidx, k) != 0;
    if (listed) {
        const float limit = Rlm_gn_temp(slot, bpidx, n, list[2], e.case_setpoint[n - 1], celsius);
        int len = std::snprintf(text, sizeof text, "%s %5.1f%c%c", Rlm_phrase(low ? FPH_Alarm_if_below : FPH_Alarm_if_above),
                                double(limit), '\xB0', celsius ? 'C' : 'F');
        // The delay is the fifth element and exists only in lists of five or more. A missing,
        // out-of-range or zero delay leaves the text at the limit alone.
        const int delay_param = count >= 5 ? list[4] : 0;
        const int32_t delay = delay_param >= 1 && delay_param <= DEV_MAX_PARAMS ? Gn_cached(bpidx, delay_param) : 0;
        // snprintf returns the length the full text would have had, so len can exceed the buffer.
        // The test keeps text + len inside it and the remaining size positive.
        if (delay != 0 && len > 0 && len < int(sizeof text))
            std::snprintf(text + len, sizeof text - size_t(len), " %s %d %s", Rlm_phrase(FPH_for), int(delay),
                          Rlm_phrase(delay == 1 ? FPH_minute : FPH_minutes));
    }
    Text(reply, text);
}

// The case record of a generic device, case n (1-4), slot 1-10.
void Generic_case(rlm_reply& reply, const bp_addr& point, const position& p, int slot, int n, bool celsius)
{
    const uint8_t b = point.bpidx;
    const device_slot* d = Loaded(Device_slot(slot));
    header h{RLM_GN_CASE_SP, RLM_GN_CASE_DIFF, 0, p, 0, 0, {0, 0, 0}, 0};
    h.status_bits = Rlm_gn_status(point, 20 + n);
    // d can be null here, since Rlm_case checks that the slot exists but not that its description
    // is loaded. The record is then still sent, with kind 0 and blank alarm texts.
    if (d) {
        h.kind = d->family.evap.wr_target_type;
        if (d->family.evap.case_defrost_off != 0) h.status_bits |= GN_DEFROST_OFF;
    }
    Write_header(reply, point, h);
    // The selectors come in blocks with one entry per case: case 2 reads 26, 41 and 53.
    for (const int selector : {24 + n, 39 + n, 51 + n}) reply.word(Rlm_gn_value(b, selector));
    reply.byte(n);
    const int g = int(Db_getval(octl_gsp_defrost, BPINDEX, b));
    // The schedule counts only if one is assigned and its usage is defrost; g is tested first so
    // that schedule 0 is not looked up. In any other case two zero bytes replace the duration byte
    // and the count.
    if (g != 0 && Db_getval(gsp_usage, g) == GSP_DEFROST_USE) {
        const int max_param = d ? d->family.evap.max_defrost[n - 1] : 0;
        // Without a usable parameter number the byte is 1, which keeps it apart from the 0 sent
        // when there is no schedule.
        reply.byte(max_param >= 1 && max_param <= DEV_MAX_PARAMS ? Gn_cached(b, max_param) & 0xFF : 1);
        const int m = std::clamp<int>(Db_getval(gsp_sched_num, g), 0, GN_DEFROSTS);
        reply.byte(m);
        for (int j = 1; j <= m; ++j) reply.word(Db_getval(gsp_sched_ontime, g, j));
    } else {
        reply.zeros(2);
    }
    char name[GN_TEXT];
    Text(reply, Rlm_gn_point_name(name, sizeof name, b, 20 + n));
    // The alarm lists belong to the case part of a description, so without a loaded one, or with
    // the pack bit set, two blanks keep both fields in place.
    if (d == nullptr || (Category(slot) & 2) != 0) {
        Text(reply, " ");
        Text(reply, " ");
        return;
    }
    Gn_alarm_text(reply, *d, slot, b, n, true, celsius);
    Gn_alarm_text(reply, *d, slot, b, n, false, celsius);
}

// The board-point parameter of kind 0-6 of the 15-byte request form.
bool Point_of_kind(int kind, const position& p, bp_addr* point)
{
    // Indexed by kind. The zeros for kinds 0 and 1 are not read, because those two are sensors and
    // are resolved by Bp_addr_get below.
    static constexpr uint16_t nodes[7] = {0, 0, rf52_addr, rfqm_addr, rfdm_addr, rfdc_addr, rfgn_addr};
    static constexpr uint8_t node_types[7] = {0, 0, TYPE_52X, 10, TYPE_DM, TYPE_DC, TYPE_GN};
    // The bounds come first because the position arrives straight from the request and is used as
    // database indices by each branch below.
    if (kind < 0 || kind > 6 || p.i1 < 1 || p.i1 > SUCTION_GROUPS || p.i2 < 1 || p.i2 > CIRCUITS || p.i3 < 1 || p.i3 > CASES)
        return false;
    if (kind == 6) return Rlm_generic_point(point, rfgn_addr, p.i1, p.i2, p.i3) != 0;
    if (kind >= 2) return Rlm_node_point(point, node_types[kind], nodes[kind], p.i1, p.i2, p.i3) != 0;
    const int st = kind == 1 ? Bp_addr_get(point, rfsc_temp, Db_getval(rfct_subc_index, p.i1, p.i2))
                             : Bp_addr_get(point, rfct_case_temp, p.i1, p.i2, p.i3);
    // A lookup can succeed on an element with no point assigned, so the index must be nonzero as
    // well.
    return st == AOK && point->bpidx != 0;
}

}  // namespace

int Rlm_case(rlm_request& req)
{
    const int n = req.data_len;
    if (n != 7 && n != 8 && n != 15) {
        PcPrintf("RLM_CASE length wrong: %d\n", n);
        return 0;
    }
    req.reply_unit = req.at(2);
    uint8_t* data = req.data();
    const bool celsius = req.at(1) != 0;
    // Has to be taken now: the 15-byte form overwrites data[6] with the point number below, and
    // the reply overwrites data[7]. The 7-byte form names no case and means case 1.
    const int case_no = n == 15 ? req.at(6) : n == 8 ? Rlm_case_of_selector(req.at(7)) : 1;
    if (n == 15) {
        bp_addr named;
        if (!Point_of_kind(req.at(3), {req.at(4), req.at(5), req.at(6)}, &named)) return 0;
        // Rewrites the request into the form the shorter requests already have, so one path serves
        // all three lengths, and the reply's leading bytes name the point that was found.
        data[3] = named.type;
        data[4] = named.node;
        data[5] = named.module;
        data[6] = named.point;
    }
    bp_addr point;
    Rlm_item_point(&point, data + 3);
    if (req.at(2) != this_unit_addr || point.bpidx == 0) return 0;
    rlm_reply reply(req, 7);
    position p;
    switch (point.type) {
    case TYPE_SI:
        if (Find_in_circuits(rfct_case_temp, point, &p)) {
            Case_sensor(reply, point, p);
            break;
        }
        // A sensor that belongs to no case may still be a subcooler's, so this search runs only
        // after the circuit tables have failed.
        for (int s = 1; s <= SUBCOOLERS; ++s)
            if (Db_checkbp(rfsc_temp, s) == point.bpidx) {
                Subcooler_sensor(reply, point, s);
                return reply.ok() ? reply.length() : 0;
            }
        return 0;
    case TYPE_52X:
        if (!Find_in_circuits(rf52_addr, point, &p)) return 0;
        Case_controller(reply, point, p);
        break;
    case TYPE_DM:
        if (!Find_in_circuits(rfdm_addr, point, &p)) return 0;
        Brevane(reply, point, p);
        break;
    case TYPE_DC:
        if (!Find_in_circuits(rfdc_addr, point, &p)) return 0;
        Jqv(reply, point, p);
        break;
    case TYPE_GN: {
        const int slot = int(Db_getval(octl_generic_file_idx, BPINDEX, point.bpidx));
        // case_no is checked here and not earlier because only generic devices use it; in the
        // 15-byte form it may be as high as 15 for the other types.
        if (Device_slot(slot) == nullptr || case_no < 1 || case_no > DEV_EVAP_CASES) return 0;
        if (!Find_in_circuits(rfgn_addr, point, &p)) return 0;
        Generic_case(reply, point, p, slot, case_no, celsius);
        break;
    }
    default:
        return 0;
    }
    // The builders write without checking for room, so this one test decides whether the whole
    // record goes out; a cut one is dropped.
    if (!reply.ok()) {
        PcPrintf("ERROR: RLM case description does not fit the record\n");
        return 0;
    }
    return reply.length();
}

int Rlm_gn_info(rlm_request& req)
{
    if (req.data_len != 7) return 0;
    req.reply_unit = req.at(2);
    uint8_t* data = req.data();
    bp_addr point;
    Rlm_item_point(&point, data + 3);
    if (req.at(2) != this_unit_addr || point.type != TYPE_GN || point.bpidx == 0) return 0;
    int pack = 0;
    // Stops at the first pack naming the point. A generic device that runs no pack gets no reply.
    for (int k = 1; k <= PACKS && pack == 0; ++k)
        if (Db_checkbp(rfgn_pack, k) == point.bpidx) pack = k;
    if (pack == 0) return 0;
    const int slot = int(Db_getval(octl_generic_file_idx, BPINDEX, point.bpidx));
    const device_slot* d = Loaded(Device_slot(slot));
    // Reuses a request byte ahead of the record for the set-point type; it is 0 unless a loaded
    // description has the pack bit set.
    data[1] = d && (Category(slot) & 2) != 0 ? d->family.pack.setpoint_type : 0;
    rlm_reply reply(req, 7);
    const uint8_t b = point.bpidx;
    reply.byte(b);
    reply.byte(Get_point_alarm_state(&point, 5, 1));
    reply.byte(pack);
    for (const int selector : {0, 1, 2, 7}) reply.word(Rlm_gn_value(b, selector));
    for (const int selector : {3, 4}) reply.byte(Rlm_gn_value(b, selector) & 0xFF);
    reply.word(RLM_GN_PACK_COMP_SP);
    reply.word(RLM_GN_PACK_COND_SP);
    char name[GN_TEXT];
    Text(reply, Rlm_gn_point_name(name, sizeof name, b, 5));
    return reply.ok() ? reply.length() : 0;
}

// Gives the limit in degrees. A stored 50 is 5.0, or 50.0 when its parameter type is 'W'. If the
// description marks limits as relative, the case's set point is added: 340 as tenths makes 5.0 +
// 34.0 = 39.0, or about 3.9 in Celsius. An unknown slot, node or parameter returns 0.
float Rlm_gn_temp(int slot, int bpidx, int case_no, int index, int alarm_pos, bool celsius)
{
    const device_slot* d = Device_slot(slot);
    if (d == nullptr || bpidx < 1 || bpidx > RLM_GN_NODES || index < 1 || index > DEV_MAX_PARAMS) return 0;
    float v = float(Gn_cached(bpidx, index)) / (d->par_type[index - 1] == 'W' ? 1.0f : 10.0f);
    if (d->family.evap.alm_set_type != 0) {
        // alarm_pos is the set point's own parameter and decides only how the added value is
        // scaled, since it may be stored in whole degrees while the limit is in tenths.
        const bool whole = alarm_pos >= 1 && alarm_pos <= DEV_MAX_PARAMS && d->par_type[alarm_pos - 1] == 'W';
        v += float(Rlm_gn_value(bpidx, 39 + case_no)) / (whole ? 1.0f : 10.0f);
    }
    // Converted after the addition; converting both parts separately would take off the 32 twice.
    return celsius ? (v - 32.0f) * 5.0f / 9.0f : v;
}

char* Rlm_gn_point_name(char* out, size_t size, int bpidx, int kind)
{
    if (size == 0) return out;
    if (bpidx < 1 || bpidx > RLM_GN_NODES) {
        std::snprintf(out, size, "?");
        return out;
    }
    const int slot = int(Db_getval(octl_generic_file_idx, BPINDEX, bpidx));
    const device_slot* d = Loaded(Device_slot(slot));
    if (d == nullptr) {
        std::snprintf(out, size, "??");
        return out;
    }
    int param = -1;
    if (Category(slot) & 2) {
        if (kind == 5) param = d->family.pack.index[4];
    } else if (kind >= 21 && kind <= 24) {
        param = d->family.evap.case_status[kind - 21];
    }
    if (param < 0) {
        std::snprintf(out, size, "err");
        return out;
    }
    return Format_generic_list_value(out, size, bpidx, param - 1);
}
