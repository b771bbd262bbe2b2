// Equipment records of the remote data interface: the rack and suction-group configuration and
// live values, and the fixed-width text records of circuits, air handlers and lighting zones
// that the front end's status views show. Numbers of parameters are read in stored form where
// the reply carries them raw; texts of parameters in the LCD language unless a record names the
// request's language.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "ids/field_phrases.h"
#include "kernel/bytes.h"
#include "kernel/system.h"
#include "network/nodes/node_requests.h"
#include "network/rlm.h"
#include "network/rlm_params.h"

namespace {

constexpr int RACKS = 5;
constexpr int SUCTION_GROUPS = 5;
constexpr int CIRCUITS = 40;
constexpr int CASES = 15;
constexpr int AIR_HANDLERS = 45;
constexpr int ZONES = 30;
constexpr int ZONE_SCHEDULES = 12;
constexpr int TIMED_OVERRIDES = 16;
constexpr int MAX_COMPRESSORS = 9;

constexpr uint16_t LIST_COMPRESSOR_TYPES = 6345;
constexpr uint16_t LIST_ZONE_STATES = 6335;
constexpr uint16_t LIST_HVAC_STATES = 6426;
constexpr uint16_t LIST_QUENLAR_STATES = 6541;
constexpr uint16_t LIST_FAN_STATES = 6343;

constexpr uint8_t TYPE_SI = 2, TYPE_52X = 4, TYPE_RT = 5, TYPE_DM = 11, TYPE_CT = 12, TYPE_DC = 13;

constexpr int AHU_RECORD = 503;  // an air-handler record is built in a cleared buffer this long

// Room for the records of a multi-record reply.
constexpr int CIRCUIT_AREA = 496;
// Both areas end at the same offset. Circuit records start at 15 and 15 + 496 = 511; the others
// start at 13 and 13 + 498 = 511. Moving a count byte means changing its area too.
constexpr int RECORD_AREA = 498;

// ---- small readers ----

float Clamp_temp(float t) { return std::clamp(t, -99.0f, 999.0f); }

// A signed 16-bit field of a node record, in the byte order the records are stored in.
int16_t Record_word(const uint8_t* p) { return int16_t(get_u16le(p)); }

// The record bytes of a node's raw parameter (size bytes at most).
void Node_record(uint8_t* out, int size, uint16_t pnum, uint8_t bpidx)
{
    // A node that is not assigned (bpidx 0) leaves all zeros, which callers decode without a
    // separate test. The size governs the clearing only, so out must have room for the whole
    // parameter.
    std::memset(out, 0, size_t(size));
    if (bpidx != 0) Db_geta(out, pnum, BPINDEX, bpidx);
}

// Replaces the last non-blank character by a blank.
void Blank_last(char* s)
{
    // The length stays the same and trailing blanks are passed over: "SUBC 1A " becomes "SUBC 1
    // ". An empty or blank string is not changed.
    for (int i = int(std::strlen(s)) - 1; i >= 0; --i)
        if (s[i] != ' ') {
            s[i] = ' ';
            return;
        }
}

// ---- circuit record ----

struct circuit_view {
    // The defaults are what the record shows when a circuit has no point assigned: an empty name,
    // a blank state and temperature 0.
    char name[40] = "";
    char state = ' ';
    // When false, the temperature column holds six blanks instead of a number, so the columns
    // behind it do not move.
    bool has_temp = true;
    float temp = 0;
    float target = 0;
    // Circuit_view sets flag_b for subcoolers and for controllers of type 2, and flag_a only for
    // such a controller with control method 0. count is the number of sensors or controllers in
    // the circuit.
    int flag_a = 0, count = 0, flag_b = 0;
    bp_addr point{};
    int defrost_state = 0;
    // Zero makes the record show 0.0 instead of the target. The value itself is also printed, as
    // the last two digits.
    int control_on = 0;
};

// Gives one letter for the circuit's status, except during defrost, where case k can differ from
// its circuit.
char Conventional_state(int sg, int ct, int k)
{
    switch (Db_getval(rfct_algo_status, sg, ct)) {
    case 0: return 'I';
    case 1: return 'O';
    case 2: return 'T';
    case 3: case 4: {
        // With a termination output for each case, a case whose termination input is assigned and
        // reads 0 shows 'R' while the circuit is still in defrost. Without that setting or that
        // input it shows 'D' like the rest.
        if (Db_getval(rfct_term_output_each_case, sg, ct) != 0) {
            const uint8_t term = Db_checkbp(rfct_defr_term, sg, ct, k);
            if (term != 0 && Db_getval(digi_current_value, BPINDEX, term) == 0) return 'R';
        }
        return 'D';
    }
    case 5: case 6: return 'M';
    case 7: return 'S';
    default: return ' ';
    }
}

// Folds the regulator's status numbers into the letters of the circuit record. Several numbers
// share a letter, and one not listed, such as 14, shows a blank.
char Regulator_state(int status)
{
    switch (status) {
    case 0: return 'O';
    case 1: case 2: case 3: case 6: case 13: return 'I';
    case 4: case 17: return 'D';
    case 5: return 'T';
    case 7: case 8: return 'A';
    case 9: return 'M';
    case 10: case 11: case 12: return 'S';
    default: return ' ';
    }
}

// Fills the view of circuit (sg, ct) for case k (all 1-based); false for a circuit type with
// no record ("err").
bool Circuit_view(circuit_view& v, int sg, int ct, int k)
{
    // The type selects which tables describe the circuit; each branch fills the same view, so
    // Circuit_record needs no knowledge of the equipment.
    const int type = Db_getval(rfct_type, sg, ct);
    switch (type) {
    case 0: {
        v.count = Db_getval(rfct_num_of_sensors_per_circ, sg, ct);
        const uint8_t sensor = Db_checkbp(rfct_case_temp, sg, ct, k);
        Bp_addr_get(&v.point, rfct_case_temp, sg, ct, k);
        // With no sensors in the circuit, or none for this case, the name comes from the circuit
        // itself and the temperature column stays blank. State and target are still filled in
        // below.
        if (v.count == 0 || sensor == 0) {
            Evap_point_name(v.name, sizeof v.name, sg, ct);
            v.has_temp = false;
        } else {
            Db_gets_in_lang(v.name, rlm_lang, anlg_name, BPINDEX, sensor);
            v.temp = Db_getfval(anlg_current_value, BPINDEX, sensor);
        }
        const uint8_t dual = Db_checkbp(rfct_dual_temp, sg, ct);
        // The alternative target applies only while the enabled dual-temperature input is assigned
        // and on, the same condition that Case_sensor uses for its dual limits.
        const bool alt = Db_getval(rfct_dual_temp_enable, sg, ct) != 0 && dual != 0 &&
                         Db_getval(digi_current_value, BPINDEX, dual) != 0;
        v.target = Db_getfval(alt ? rfct_alt_target_temp : rfct_target_temp, sg, ct);
        v.state = Conventional_state(sg, ct, k);
        v.defrost_state = Db_getval(rfct_manual_defr_state, sg, ct);
        v.control_on = Db_getval(rfct_temp_cntl_enabl, sg, ct);
        return true;
    }
    case 1: {
        const int sc = Db_getval(rfct_subc_index, sg, ct);
        const uint8_t out = Db_checkbp(rfsc_outp, sc, 1);
        const uint8_t sensor = Db_checkbp(rfsc_temp, sc);
        if (out != 0) Db_gets_in_lang(v.name, rlm_lang, digi_name, BPINDEX, out);
        // The name is that of the first stage's output. With several stages its last character is
        // blanked, so the name no longer points to one stage.
        if (Db_getval(rfsc_num_of_stages, sc) > 1) Blank_last(v.name);
        v.temp = sensor != 0 ? Db_getfval(anlg_current_value, BPINDEX, sensor) : 0;
        // A subcooler has a cut-in and a cut-out instead of one target, so the middle is shown: 40
        // and 36 give 38.
        v.target = (Db_getfval(rfsc_cutin_sp, sc, 1) + Db_getfval(rfsc_cutout_sp, sc, 1)) / 2;
        // Override is tested first, so an overridden output shows 'M' whether it is on or off.
        // Without an assigned output the state is 'O'.
        v.state = out != 0 && Db_getval(digi_override_status, BPINDEX, out) != 0 ? 'M'
                  : out != 0 && Db_getval(digi_current_value, BPINDEX, out) != 0 ? 'I'
                                                                                  : 'O';
        Bp_addr_get(&v.point, rfsc_temp, sc);
        v.count = 1;
        v.flag_b = 1;
        v.control_on = 1;
        return true;
    }
    case 2: {
        Rlm_node_point(&v.point, TYPE_52X, rf52_addr, sg, ct, k);
        const uint8_t node = v.point.bpidx;
        const bool type2 = Db_getval(rf52_type, sg, ct) == 2;
        const int method = Db_getval(rf52_temp_cntl_mthd, sg, ct);
        if (node != 0) {
            Db_gets_in_lang(v.name, rlm_lang, octl_name, BPINDEX, node);
            // A type 2 controller shows a different reading depending on its control method:
            // octl_delta_case_temp for method 0, octl_hist_defrost_temp for the others. All other
            // controllers show the case temperature.
            v.temp = Db_getfval(!type2 ? octl_case_temp : method == 0 ? octl_delta_case_temp : octl_hist_defrost_temp,
                                BPINDEX, node);
            v.target = Db_getfval(octl_target_temp, BPINDEX, node);
            v.state = Regulator_state(Db_getval(octl_regulator_status, BPINDEX, node));
        }
        v.count = Db_getval(rf52_num_of_qrc521s_in_circ, sg, ct);
        if (type2) {
            v.flag_b = 1;
            v.flag_a = method == 0 ? 1 : 0;
        }
        // Type 2 always shows its target. Otherwise the method number doubles as the switch, so
        // method 0 shows 0.0 as target.
        v.control_on = type2 ? 1 : method;
        return true;
    }
    case 4: {
        Rlm_node_point(&v.point, TYPE_DM, rfdm_addr, sg, ct, k);
        uint8_t rec[64];
        Node_record(rec, sizeof rec, octl_dm_current_value, v.point.bpidx);
        if (v.point.bpidx != 0) Db_gets_in_lang(v.name, rlm_lang, octl_name, BPINDEX, v.point.bpidx);
        // Record temperatures are signed tenths: 345 is 34.5 and -5 is -0.5. Record_word makes the
        // value signed before the division; an unsigned one would turn -5 into 6553.1.
        v.temp = Record_word(rec + 8) / 10.0f;
        v.target = Record_word(rec + 10) / 10.0f;
        switch (get_u16le(rec + 6)) {
        case 1: v.state = 'D'; break;
        case 2: v.state = 'R'; break;
        case 3: v.state = 'T'; break;
        case 4: v.state = 'F'; break;
        // In this mode the state does not settle the letter; the lowest bit of byte 1 chooses
        // between 'I' and 'O'.
        case 5: v.state = (rec[1] & 1) ? 'I' : 'O'; break;
        default: v.state = ' '; break;
        }
        v.count = Db_getval(rfdm_num_of_dm_in_circ, sg, ct);
        v.control_on = 1;
        return true;
    }
    case 5: {
        Rlm_node_point(&v.point, TYPE_DC, rfdc_addr, sg, ct, k);
        // With auxiliary control the record shows the second value of both node records, two bytes
        // further on, and "-2" after the name tells it from the first.
        const bool aux = Db_getval(rfdc_aux_refr_control, sg, ct) != 0;
        uint8_t temps[32], status[32];
        Node_record(temps, sizeof temps, octl_dc_system_temps, v.point.bpidx);
        Node_record(status, sizeof status, octl_dc_status, v.point.bpidx);
        if (v.point.bpidx != 0) Db_gets_in_lang(v.name, rlm_lang, octl_name, BPINDEX, v.point.bpidx);
        // The bound is the free space less one for the NUL, so a name that nearly fills the buffer
        // gets a shortened suffix and no overrun.
        if (aux) std::strncat(v.name, "-2", sizeof v.name - std::strlen(v.name) - 1);
        v.temp = Record_word(temps + (aux ? 2 : 0)) / 10.0f;
        v.target = Record_word(status + (aux ? 2 : 0)) / 10.0f;
        switch (status[18]) {
        case 1: v.state = 'R'; break;
        case 2: v.state = 'D'; break;
        case 4: v.state = 'P'; break;
        case 8: v.state = 'F'; break;
        default: v.state = ' '; break;
        }
        // Comes after the switch on purpose, as it replaces whatever letter byte 18 gave.
        if (status[20] == 1) v.state = 'O';
        v.count = Db_getval(rfdc_num_of_dc_in_circ, sg, ct);
        v.control_on = 1;
        return true;
    }
    default:
        return false;
    }
}

// One circuit record into out (size bytes with its NUL); its length. s, c, k are 0-based.
int Circuit_record(char* out, int size, int s, int c, int k)
{
    // The indices come unchecked from the request. A bad one yields a short text instead of a
    // record, so the front end still receives an answer.
    if (s < 0 || s >= SUCTION_GROUPS || c < 0 || c >= CIRCUITS || k < 0 || k >= CASES)
        return std::snprintf(out, size_t(size), "g error");
    circuit_view v;
    if (!Circuit_view(v, s + 1, c + 1, k + 1)) return std::snprintf(out, size_t(size), "err");
    // The name is padded or cut to exactly 25 characters, so the state is at offset 25 and the
    // temperature takes the next six. Clamp_temp keeps the number within those six.
    int n = v.has_temp ? std::snprintf(out, size_t(size), "%-25.25s%c%6.1f", v.name, v.state, double(Clamp_temp(v.temp)))
                       : std::snprintf(out, size_t(size), "%-25.25s%c      ", v.name, v.state);
    const float target = v.control_on != 0 ? std::min(v.target, 999.0f) : 0.0f;
    n += std::snprintf(out + n, size_t(size - n), "%6.1f", double(target));
    // The remainders keep each number to its column, so a value too large loses its upper digits
    // and the fields after it do not shift. With 25 + 1 + 6 + 6 characters before, 18 digits and
    // the closing $, a record is 57 characters long. An invalid point type is sent as 0.
    n += std::snprintf(out + n, size_t(size - n), "%01d%02d%01d%02d%02d%02d%02d%02d%02d%02d$", v.flag_a % 10,
                       v.count % 100, v.flag_b % 10, Db_getval(rfct_type, s + 1, c + 1) % 100,
                       v.point.type == BP_INVALID ? 0 : v.point.type, v.point.node % 100, v.point.module % 100,
                       v.point.point % 100, v.defrost_state % 100, v.control_on % 100);
    // snprintf reports the length before cutting, so the result is limited to what the buffer
    // really holds.
    return std::min(n, size - 1);
}

// ---- zone record ----

int Zone_record(char* out, int size, int index)
{
    const int z = index + 1;
    char name[40];
    Rlm_zone_name(name, sizeof name, z);
    const int status = Db_getval(lite_zone_status, z);
    char state[48];
    std::snprintf(state, sizeof state, "%s", Rlm_list_text(LIST_ZONE_STATES, status));
    // For status 7 the list text is replaced by an override text, with the time left added when a
    // timed override covers this zone.
    if (status == 7) {
        std::snprintf(state, sizeof state, "%s", Rlm_phrase(FPH_Rlm_manager_override));
        // The first override that is enabled and includes the zone supplies the time. 3725 seconds
        // left shows as 01:02:05.
        for (int o = 1; o <= TIMED_OVERRIDES; ++o) {
            if (Db_getval(movr_timed_override_enable, o) == 0 || Db_getval(movr_units_selected, o, z) == 0) continue;
            const int left = Db_getval(movr_timer_remaining, o);
            std::snprintf(state, sizeof state, "%s %02d:%02d:%02d", Rlm_phrase(FPH_Rlm_mgr_override), left / 3600,
                          left / 60 % 60, left % 60);
            break;
        }
    }
    // The name is cut to 12 characters and the state to 21, so a long phrase can lose the end of
    // its time. This part is 39 characters with the $.
    int n = std::snprintf(out, size_t(size), "%-12.12s%-21.21s%02d%01d%01d%01d$", name, state, status % 100,
                          Db_getval(lite_zone_type, z) % 10, Db_getval(lite_num_of_relays, z) % 10,
                          Db_getval(lite_num_of_scheds, z) % 10);
    // All twelve schedules are written whatever the zone's count says, 16 digits each, which makes
    // a record 39 + 192 = 231 characters. The test on n keeps the remaining size positive.
    for (int j = 1; j <= ZONE_SCHEDULES && n < size; ++j)
        n += std::snprintf(out + n, size_t(size - n), "%02d%04d%04d%03d%03d", Db_getval(lite_sched_type, z, j) % 100,
                           Db_getval(lite_sched_ontime, z, j) % 10000, Db_getval(lite_sched_offtime, z, j) % 10000,
                           Db_getval(lite_sched_days, z, j) % 1000, Db_getval(lite_sched_hdays, z, j) % 1000);
    return std::min(n, size - 1);
}

// ---- air-handler record ----

// Quenlar state from the status flags (bytes 4, 3, 2 of the status record, byte 4 highest).
int Quenlar_state(const uint8_t* status)
{
    const uint32_t flags = uint32_t(status[4]) << 16 | uint32_t(status[3]) << 8 | status[2];
    // The order of the tests is the priority, since several flags can be set at once. Byte 3 at
    // 0x20 alone gives flag 0x2000 and state 5, but with 0x04 in byte 2 as well the result is 1.
    // No known flag gives 4.
    if (flags & 4) return 1;
    if (flags & 3) return 0;
    if (flags & 0x18) return 2;
    if (flags & 0x20) return 3;
    if (flags & 0x2000) return 5;
    return 4;
}

// Returns the single most urgent alarm in the order of the tests, or null for none. Fire and phase
// loss can come from the controller's own record or from an input of this unit; the input counts
// only if the air handler is set to shut down on it.
const char* Quenlar_alarm(int u, const uint8_t* status)
{
    const uint8_t b = status[20];
    const uint8_t fire = Db_checkbp(hvac_mntr_fire);
    const uint8_t phase = uint8_t(Db_getval(hvac_mntr_phloss, u));
    if ((b & 0x20) || (Db_getval(hvfn_shtdwn_on_fire_alarm, u) != 0 && fire != 0 &&
                       Db_getval(digi_current_value, BPINDEX, fire) != 0))
        return "Fire";
    if ((b & 0x08) ||
        (Db_getval(hvac_shtdwn_phloss_enabl, u) != 0 && phase != 0 && Db_getval(digi_current_value, BPINDEX, phase) != 0))
        return "Phase Loss";
    if (b & 0x04) return "No Airflow";
    if (b & 0x01) return "High Temp";
    if (b & 0x02) return "Low Temp";
    if (b & 0x10) return "Inv Fault";
    return nullptr;
}

int Ahu_record(char* out, int size, int index)
{
    const int u = index + 1;
    char name[40] = "";
    Db_gets(name, hvac_unit_name, u);
    const int method = Db_getval(hvac_cntl_mthd, u);
    const int cool_stages = Db_getval(hvcl_num_of_cool_stages, u);
    char state[64] = "";
    char fan[48] = "";
    bp_addr point{};
    int state_number = 0;
    float temp = 0;
    // These targets hold for all control methods except 4 and 5, which replace both with the
    // controller's occupied set points below.
    float heat_target = Db_getfval(hvht_aux_target, u, 1);
    float cool_target = Db_getfval(hvcl_target, u, 1);
    bool invalid = false;
    if (method == 4 || method == 5) {
        Ref_node(TYPE_CT, point, hvac_ct_addr, u);  // the unit's controller by its board-point slot
        uint8_t temps[32], status[32];
        Node_record(temps, sizeof temps, hvac_ct_nvotemps, point.bpidx);
        Node_record(status, sizeof status, hvac_ct_nvostatus, point.bpidx);
        // 0x7FFF stands for no valid reading. It is compared before the conversion to tenths, and
        // the text column then shows "n/a" with the fan column left blank.
        const uint16_t raw = get_u16le(temps + 6);
        invalid = raw == 0x7FFF;
        temp = int16_t(raw) / 10.0f;
        state_number = Quenlar_state(status);
        std::snprintf(state, sizeof state, "%s", Rlm_list_text(LIST_QUENLAR_STATES, state_number));
        // The alarm is appended to the state after a hyphen, so both share one column; the size
        // passed is what is left of the buffer.
        if (const char* alarm = Quenlar_alarm(u, status))
            std::snprintf(state + std::strlen(state), sizeof state - std::strlen(state), "-%s", alarm);
        heat_target = Db_getfval(hvac_ct_occupied_setpoint, u, 3);
        cool_target = Db_getfval(hvac_ct_occupied_setpoint, u, 1);
        std::snprintf(fan, sizeof fan, "fan stat error");
    } else {
        state_number = Db_getval(hvac_status, u);
        std::snprintf(state, sizeof state, "%s", Rlm_list_text(LIST_HVAC_STATES, state_number));
        if (method == 2) {
            Ref_node(TYPE_RT, point, rtc_addr, u);
            temp = Db_getfval(hvac_calc_cool_temp, u);
            uint8_t rec[32];
            Node_record(rec, sizeof rec, octl_rtc_current_value, point.bpidx);
            // The fan state is the upper half of the byte: 0x30 / 16 = 3.
            std::snprintf(fan, sizeof fan, "%s", Rlm_list_text(LIST_FAN_STATES, rec[16] / 16));
        } else {
            Bp_addr_get(&point, hvac_zone_temp, u, 1);
            // A unit with cooling stages shows its cooling temperature, and one without shows its
            // heating temperature.
            temp = Db_getfval(cool_stages > 0 ? hvac_calc_cool_temp : hvac_calc_heat_temp, u);
            std::snprintf(fan, sizeof fan, "%s", Rlm_list_text(LIST_FAN_STATES, Db_getval(hvac_fan_status, u)));
        }
    }
    // The widths are minimums and nothing is cut, so a long state with an alarm pushes the later
    // columns to the right. The first $ marks where the fixed digits begin.
    int n = invalid ? std::snprintf(out, size_t(size), "%-31s %-20s %6s %-30s", name, state, "n/a", "")
                    : std::snprintf(out, size_t(size), "%-31s %-20s %6.1f %-30s", name, state, double(Clamp_temp(temp)), fan);
    // Limiting n here keeps size - n at 1 or more for the next call, even if the text part filled
    // the buffer.
    n = std::min(n, size - 1);
    // Eight two-digit and three four-digit fields between $ signs, 30 characters in all. The
    // temperature is sent in tenths, so 38.5 gives 0385, while both targets lose their fraction:
    // 68.7 gives 0068.
    n += std::snprintf(out + n, size_t(size - n), "$%02d%02d%02d%02d%02d%02d%02d%02d%04d%04d%04d$", 0, cool_stages % 100,
                       Db_getval(hvht_num_of_aux_heat_stages, u) % 100, point.type == BP_INVALID ? 0 : point.type,
                       point.node % 100, point.module % 100, point.point % 100, state_number % 100,
                       int(temp * 10) % 10000, int(heat_target) % 10000, int(cool_target) % 10000);
    return std::min(n, size - 1);
}

// ---- request frames ----

using record_builder = int (*)(char* out, int size, int index);

// A one-record request: data[index_at] the index, data[unit_at] the unit, the record from
// data[at].
int One_record(rlm_request& req, int want_len, int index_at, int unit_at, int at, int limit, record_builder build)
{
    // The length is checked before the request bytes are used. A wrong length, another unit's
    // address or an index at or beyond limit returns 0.
    if (req.data_len != want_len) return 0;
    req.reply_unit = req.at(unit_at);
    if (req.at(unit_at) != this_unit_addr || req.at(index_at) >= limit) return 0;
    // The buffer is shared by all requests of this kind and cleared each time, so two calls must
    // not run at once.
    static char text[AHU_RECORD + 1];
    std::memset(text, 0, sizeof text);
    const int n = build(text, sizeof text, req.at(index_at));
    rlm_reply reply(req, at);
    reply.bytes(text, n);
    return reply.ok() ? reply.length() : 0;
}

// A multi-record request: n records from index first, n at data[count_at], records after it.
int Records(rlm_request& req, int want_len, int first_at, int unit_at, int count_at, int area, int per_reply, int count,
            const std::function<int(char*, int, int)>& build)
{
    if (req.data_len != want_len) return 0;
    req.reply_unit = req.at(unit_at);
    if (req.at(unit_at) != this_unit_addr) return 0;
    const int first = req.at(first_at);
    // Asking past the last record returns a length of 1, not 0, which separates the end of the
    // list from a refused request.
    if (first >= count) return 1;
    // With 8 circuits, 6 per reply and a first index of 6, two records are wanted.
    const int wanted = std::min(per_reply, count - first);
    uint8_t* data = req.data();
    // Clears the space behind the count, so no old bytes remain after the last record. The
    // request's index must be read before this, and the lower bound keeps the clearing inside the
    // data area.
    std::memset(data + count_at + 1, 0, size_t(std::min(area, RLM_MAX_DATA - count_at - 1)));
    rlm_reply reply(req, count_at + 1);
    static char text[AHU_RECORD + 1];
    int placed = 0;
    for (; placed < wanted; ++placed) {
        std::memset(text, 0, sizeof text);
        const int n = build(text, sizeof text, first + placed);
        // Only whole records are sent. Zone records of 231 characters from offset 13 reach 475
        // after two, and a third would end at 706, past 511, so two go out although three are
        // allowed.
        if (reply.length() + n > count_at + 1 + area) break;  // the next record does not fit
        reply.bytes(text, n);
    }
    // Written last because the number is known only now. The front end continues from its first
    // index plus this count.
    data[count_at] = uint8_t(placed);
    return reply.length();
}

}  // namespace

int Rlm_racks(rlm_request& req)
{
    if (req.data_len != 5) return 0;
    req.reply_unit = req.at(0);
    // The request counts from 0 and the database from 1. Being a byte plus one, neither number can
    // be less than 1, so kind 1 tests only the upper limits.
    const int kind = req.at(2), r = req.at(3) + 1, g = req.at(4) + 1;
    if (req.at(0) != this_unit_addr) return 0;
    rlm_reply reply(req, 5);
    if (kind == 0) {
        reply.byte(Db_getval(refr_num_of_racks));
        for (int rack = 1; rack <= RACKS; ++rack) {
            // Racks that do not exist are left out entirely, so each entry carries its own number,
            // again counted from 0.
            if (Db_getval(refr_rack_exists, rack) == 0) continue;
            char id[8] = "";
            Db_gets(id, refr_racks_id, rack);
            // The database index has just 5 places per rack, so a larger stored count is cut
            // before it is sent and used.
            const int groups = std::clamp<int>(Db_getval(refr_num_of_sctn_grps_per_rack, rack), 0, SUCTION_GROUPS);
            reply.byte(rack - 1);
            reply.byte(id[0]);
            reply.byte(groups);
            for (int j = 1; j <= groups; ++j) {
                const int sg = Db_getval(refr_sctn_grp_index, rack, j);
                if (sg < 1 || sg > SUCTION_GROUPS) continue;
                char name[24] = "";
                Db_gets(name, rfsg_name, sg);
                reply.byte(sg - 1);
                reply.word(Rlm_raw16(rfsg_temp_target, sg));
                reply.word(Rlm_raw16(rfsg_target_psi, sg));
                reply.text("%s", name);
                reply.nul();
                reply.byte(Db_getval(rfcp_num_of_comp, sg));
                reply.text("%s", Rlm_list_text(LIST_COMPRESSOR_TYPES, Db_getval(rfcp_type, sg)));
                reply.nul();
            }
        }
    } else if (kind == 1) {
        if (r > RACKS || g > SUCTION_GROUPS) return 0;
        // Suction pressure belongs to the group and discharge pressure to the rack, which is why
        // this request needs both numbers.
        reply.word(Rlm_raw16_at_point(anlg_current_value, Db_checkbp(rfsg_sctn_psi, g)));
        reply.word(Rlm_raw16_at_point(anlg_current_value, Db_checkbp(rfcd_dsch_psi, r)));
        // The count is not part of this reply; the front end has it from the kind 0 record. Each
        // compressor adds three words, so nine of them make 4 + 54 = 58 bytes.
        const int compressors = std::clamp<int>(Db_getval(rfcp_num_of_comp, g), 0, MAX_COMPRESSORS);
        for (int c = 1; c <= compressors; ++c) {
            reply.word(Rlm_raw16(rfcp_btus, g, c));
            reply.word(Rlm_raw16_at_point(anlg_current_value, Db_checkbp(rfcp_dsch_temp, g, c)));
            reply.word(Rlm_raw16_at_point(anlg_current_value, Db_checkbp(rfcp_oil_psi, g, c)));
        }
    } else {
        return 0;
    }
    return reply.ok() ? reply.length() : 0;
}

int Rlm_circuit(rlm_request& req)
{
    if (req.data_len != 4) return 0;
    req.reply_unit = req.at(3);
    if (req.at(3) != this_unit_addr) return 0;
    char text[96];
    // The buffer of 96 is ample for the 57-character record. The short error texts go out the same
    // way, so a bad index is answered and not ignored.
    const int n = Circuit_record(text, sizeof text, req.at(0), req.at(1), req.at(2));
    rlm_reply reply(req, 14);
    reply.bytes(text, n);
    return reply.length();
}

int Rlm_circuits(rlm_request& req)
{
    const int s = req.at(0), k = req.at(2);
    // The group is checked before it is used as a database index, because this runs ahead of the
    // length and unit tests in Records. A group out of range gives a count of 0, which Records
    // answers as the end of the list.
    const int count = s < SUCTION_GROUPS ? std::clamp<int>(Db_getval(rfct_num_of_circuits, s + 1), 0, CIRCUITS) : 0;
    // The group and case stay fixed for the whole reply, and only the circuit advances. They are
    // copied into the function because the reply is written over the request's data.
    return Records(req, 4, 1, 3, 14, CIRCUIT_AREA, 6, count,
                   [s, k](char* out, int size, int c) { return Circuit_record(out, size, s, c, k); });
}

// The limit is the table size, not the number configured, so a single request can reach units that
// Rlm_ahus leaves out.
int Rlm_ahu(rlm_request& req) { return One_record(req, 2, 0, 1, 12, AIR_HANDLERS, Ahu_record); }

int Rlm_ahus(rlm_request& req)
{
    const int count = std::clamp<int>(Db_getval(hvac_num_of_ahu), 0, AIR_HANDLERS);
    return Records(req, 2, 0, 1, 12, RECORD_AREA, 3, count, Ahu_record);
}

int Rlm_light_zone(rlm_request& req) { return One_record(req, 2, 0, 1, 12, ZONES, Zone_record); }

int Rlm_light_zones(rlm_request& req)
{
    // The stored number sets where the list ends, and the clamp keeps it within the zone table if
    // it is out of range.
    const int count = std::clamp<int>(Db_getval(lite_num_of_zones), 0, ZONES);
    return Records(req, 2, 0, 1, 12, RECORD_AREA, 3, count, Zone_record);
}
