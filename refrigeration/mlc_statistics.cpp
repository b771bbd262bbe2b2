// MLC load values and daily statistics. Once a minute, for every suction group that floats on
// its cases' load, every case of the included circuits gets a load value (where its
// temperature lies in its control band: 0 at the bottom, 25 at the target in its middle, 50 at
// the top, smoothed over the minutes; the circuits of this unit use the same scale), the case with the highest load becomes the group's MLC case, and
// the minutes each case (or no case) was the MLC case are counted per day, with weekly and
// monthly running averages renewed at midnight.
#include "refrigeration/mlc_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "ids/screens.h"
#include "kernel/bytes.h"
#include "kernel/ui_effects.h"
#include "network/devices/device_views.h"
#include "network/nodes/generic_writes.h"
#include "refrigeration/case_coordination.h"
#include "refrigeration/circuit_control.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/eepr_valve.h"
#include "refrigeration/floating_suction.h"
#include "refrigeration/refr_walk.h"

namespace {

// Once a minute Mlc_minute_step walks the groups that float on their cases' load. For each,
// Group_minute has Load_circuit call the loader for the circuit's type, and the loaders in this
// file turn node data into a case_reading for Apply_case_load, which stores load and status in the
// database. The choice and the day counts then work from those stored values, so loading must come
// first. The loaders take their circuit from the walk's suction_group, circuit and dims, which
// must be set before a call.
constexpr int FLOAT_ON_MLC = 4;
constexpr int SCREEN_UNIT = 4;
// Lies above the last minute of a day (1439), so it equals no real minute and the next comparison
// with last_minute fails.
constexpr uint16_t NO_DAY_MINUTE = 0xFFFF;
constexpr uint8_t PI_RESTART = 3;
constexpr int GENERIC_MULTI_CHANNEL = 0x0001;

// Values of rfct_type that have a loader; a circuit of another type passes through Load_circuit
// with its stored loads untouched.
enum circuit_type : int { CT_OWN = 0, CT_QRC52X = 2, CT_BREVANE = 4, CT_JQV = 5, CT_GENERIC = 6 };

// Day minute of the last completed start of a pass; keeps the later calls within the same minute
// from smoothing and counting again.
uint16_t last_minute = NO_DAY_MINUTE;

// What a case controller reports about one case.
struct case_reading {
    // Both flags may be false, as for a generic status of kind 1: the case is then invalid, but
    // the post-defrost delay is not started again.
    bool running;
    bool defrost;
    float temp;    // t
    float lower;   // the band's bottom: position 0
    float width;   // the band's width: position 25 in its middle, 50 at its top
    float target;  // written as the case's target
};

// One countdown serves the whole circuit, so a defrost in one case also holds back the others.
// 0xFFFF means idle; nothing here ticks it down. The walk's numbers start at 1, hence the
// subtraction.
uint16_t& Post_defrost_countdown()
{
    return refr_cd.circuit[suction_group - 1][circuit - 1][CIRCUIT_CD_POST_DEFROST];
}

// Zeroing the load value also restarts the smoothing: the next valid minute averages against 0.
// Target and current temperature keep their last values.
void Invalid_case(int ca)
{
    Gl_putfval(0.0f, rfct_mlc_loadvalue, int(suction_group), int(circuit), ca);
    Gl_putfval(0.0f, rfct_mlc_loadfactor, int(suction_group), int(circuit), ca);
    Gl_putval(0, rfct_mlc_status, int(suction_group), int(circuit), ca);
}

// The common rules of every kind of case controller, for case ca (1-15) of the current
// circuit.
void Apply_case_load(int ca, const case_reading& r)
{
    // Loaders may pass a channel number above the case limit; it is dropped here before any
    // database write.
    if (ca < 1 || ca > REFR_MAX_CASES) return;
    uint16_t& countdown = Post_defrost_countdown();
    if (r.defrost) {
        // Set again at each pass that sees a defrost, so the delay runs from the last one seen. 30
        // minutes give 1800; the cap of 0xFFFE keeps a long delay from reading as idle.
        const int32_t seconds = Db_getval(rfsg_post_defrost_delay, int(suction_group)) * 60;
        countdown = uint16_t(std::clamp<int32_t>(seconds, 0, 0xFFFE));
    }
    // An expired countdown, or a delay set to 0, becomes idle at once. Defrost blocks a load only
    // through this countdown, so with no delay the running flag alone decides.
    if (countdown == 0) countdown = 0xFFFF;
    // A band without width gives no position: the case has no valid load.
    const bool valid = r.running && countdown == 0xFFFF && r.temp > -100.0f && r.temp < 100.0f &&
                       r.width != 0.0f && std::isfinite(r.temp) && std::isfinite(r.width);
    // Must leave before the division below, since a zero width arrives here as invalid.
    if (!valid) {
        Invalid_case(ca);
        return;
    }
    // With a band from 30 to 40, a temperature of 36 gives x = 6 x 50 / 10 = 30. x itself may lie
    // outside 0 to 50; the clamp comes after the smoothing.
    const float x = (r.temp - r.lower) * 50.0f / r.width;
    const float previous = Db_getfval(rfct_mlc_loadvalue, int(suction_group), int(circuit), ca);
    // The old value weighs ten parts in eleven: previous 25 and x = 30 give 280 / 11 = 25.45. A
    // steady x is approached over many minutes, and a case starting from 0 with x = 25 shows only
    // 2.27 at first.
    const float v = std::clamp((10.0f * previous + x) / 11.0f, 0.0f, 50.0f);
    const int sg = suction_group;
    const int ct = circuit;
    Gl_putfval(v, rfct_mlc_loadvalue, sg, ct, ca);
    // Scales the target position to 1, so the factor runs from 0 to 2; the choice of the MLC case
    // compares this factor.
    Gl_putfval(v / 25.0f, rfct_mlc_loadfactor, sg, ct, ca);
    Gl_putfval(r.target, rfct_mlc_target, sg, ct, ca);
    Gl_putfval(r.temp, rfct_mlc_current, sg, ct, ca);
    Gl_putval(1, rfct_mlc_status, sg, ct, ca);
}

// The case controller point of case ca: the slot its point reference holds, when the point has
// an address and its node answers; 0 otherwise.
int Answering_case_point(uint16_t addr_pnum, int type, int ca)
{
    const int bp = Db_checkbp(addr_pnum, int(suction_group), int(circuit), ca);
    const int node = Node_of_point(type, bp);
    if (node == 0 || !Node_answers(type, node)) return 0;
    return bp;
}

int Case_count(uint16_t count_pnum)
{
    // The limit keeps a wrong stored count from running the loaders past the case numbers; a
    // negative count gives no cases.
    return std::clamp<int32_t>(Db_getval(count_pnum, DIMLIST, &dims), 0, REFR_MAX_CASES);
}

// The cast restores the sign: bytes F6 FF read as -10, which the callers turn into -1.0.
int16_t Record_s16(const uint8_t* rec, int offset) { return int16_t(get_u16le(rec + offset)); }

// Chooses the included case with the strictly highest stored load factor among the valid ones.
void Select_mlc_case(int sg, int* c, int* k)
{
    *c = 0;
    *k = 0;
    // Not a threshold: the first valid case is taken whatever its factor, because *c is still 0
    // then.
    float best = 0.0f;
    const int circuits = Refr_circuit_count(uint8_t(sg));
    for (int ct = 1; ct <= circuits; ++ct) {
        if (Db_getval(rfct_mlc_include_circuit, sg, ct) == 0) continue;
        for (int ca = 1; ca <= REFR_MAX_CASES; ++ca) {
            if (Db_getval(rfct_mlc_status, sg, ct, ca) == 0) continue;
            const float f = Db_getfval(rfct_mlc_loadfactor, sg, ct, ca);
            // The strict comparison leaves ties with the lowest circuit, then the lowest case. If
            // all valid cases stand at 0, the first of them is still chosen; 0/0 comes back only
            // when none is valid.
            if (*c == 0 || f > best) {
                best = f;
                *c = ct;
                *k = ca;
            }
        }
    }
}

// The first included case with a valid, non-zero load.
bool Any_loaded_case(int sg)
{
    const int circuits = Refr_circuit_count(uint8_t(sg));
    for (int ct = 1; ct <= circuits; ++ct) {
        if (Db_getval(rfct_mlc_include_circuit, sg, ct) == 0) continue;
        for (int ca = 1; ca <= REFR_MAX_CASES; ++ca) {
            if (Db_getval(rfct_mlc_status, sg, ct, ca) != 0 &&
                Db_getfval(rfct_mlc_loadfactor, sg, ct, ca) != 0.0f) {
                return true;
            }
        }
    }
    return false;
}

// Blends one day into a stored average without a history: 100 with 170 today over 7 days gives
// (600 + 170) / 7 = 110. The integer division drops the fraction.
uint16_t Running_average(int32_t avg, int32_t today, int days)
{
    return uint16_t(((days - 1) * avg + today) / days);
}

// The new day: today's minutes go into the weekly and monthly averages and restart at 0.
void Roll_day(int sg)
{
    // Covers the full table rather than the configured circuits, so averages of circuits no longer
    // in use keep falling towards 0.
    for (int ct = 1; ct <= REFR_MAX_CIRCUITS; ++ct) {
        for (int ca = 1; ca <= REFR_MAX_CASES; ++ca) {
            const int32_t today = Db_getval(rfct_mlc_today_min, sg, ct, ca);
            const int32_t week = Db_getval(rfct_mlc_week_avg, sg, ct, ca);
            const int32_t month = Db_getval(rfct_mlc_month_avg, sg, ct, ca);
            Gl_putval(Running_average(week, today, 7), rfct_mlc_week_avg, sg, ct, ca);
            Gl_putval(Running_average(month, today, 30), rfct_mlc_month_avg, sg, ct, ca);
            Gl_putval(0, rfct_mlc_today_min, sg, ct, ca);
        }
    }
    const int32_t today = Db_getval(rfct_mlc_today_min_all_ok, sg);
    const int32_t week = Db_getval(rfct_mlc_week_avg_all_ok, sg);
    const int32_t month = Db_getval(rfct_mlc_month_avg_all_ok, sg);
    Gl_putval(Running_average(week, today, 7), rfct_mlc_week_avg_all_ok, sg);
    Gl_putval(Running_average(month, today, 30), rfct_mlc_month_avg_all_ok, sg);
    Gl_putval(0, rfct_mlc_today_min_all_ok, sg);
}

// Dispatches on the type of the walk's current circuit, and the loader it calls reads the same
// walk state.
void Load_circuit()
{
    switch (Db_getval(rfct_type, int(suction_group), int(circuit))) {
    case CT_OWN:
        Circuit_mlc_load();
        break;
    case CT_QRC52X:
        Mlc_load_52x();
        break;
    case CT_BREVANE:
        Mlc_load_dm();
        break;
    case CT_JQV:
        Mlc_load_dc();
        break;
    case CT_GENERIC:
        Mlc_load_generic();
        break;
    default:
        break;
    }
}

void Group_minute(int sg, int32_t day_minute)
{
    // Refreshes all included circuits before the choice below, which would otherwise compare loads
    // of different minutes.
    Refr_for_each_circuit(uint8_t(sg), [](uint8_t ct) {
        if (Db_getval(rfct_mlc_include_circuit, int(suction_group), int(ct)) != 0) Load_circuit();
    });
    int c = Db_getval(rfct_mlc_circuit, sg);
    int k = Db_getval(rfct_mlc_case, sg);
    // Without a chosen case, a first non-zero load brings the choice forward. Cases that are valid
    // but at 0 wait for the quarter hour.
    const bool found = c == 0 && k == 0 && Any_loaded_case(sg);
    // The chosen case has become invalid, or its stored numbers are out of range; the range tests
    // come first so that bad numbers never index the status.
    const bool lost = (c != 0 || k != 0) && (c < 1 || c > REFR_MAX_CIRCUITS || k < 1 ||
                                             k > REFR_MAX_CASES ||
                                             Db_getval(rfct_mlc_status, sg, c, k) == 0);
    // Otherwise the choice stands for a quarter hour, which keeps the group from hopping between
    // cases of nearly equal load.
    if (day_minute % 15 == 0 || lost || found) {
        int nc = 0;
        int nk = 0;
        Select_mlc_case(sg, &nc, &nk);
        if (nc != c || nk != k) {
            c = nc;
            k = nk;
            Gl_putval(c, rfct_mlc_circuit, sg);
            Gl_putval(k, rfct_mlc_case, sg);
            // The regulator restarts only when the case really changes; choosing the same case
            // again leaves it undisturbed.
            sg_float_pi[sg - 1].state = PI_RESTART;
        }
    }
    // The minute is credited after the choice, so a newly chosen case gets it at once; with no
    // case it goes to the group's all-ok count.
    if (c >= 1 && c <= REFR_MAX_CIRCUITS && k >= 1 && k <= REFR_MAX_CASES) {
        Gl_putval(uint16_t(Db_getval(rfct_mlc_today_min, sg, c, k) + 1), rfct_mlc_today_min, sg, c,
                  k);
    } else {
        Gl_putval(uint16_t(Db_getval(rfct_mlc_today_min_all_ok, sg) + 1),
                  rfct_mlc_today_min_all_ok, sg);
    }
    // Comes after the counting, so the minute counted in the midnight pass still belongs to the
    // day being closed.
    if (day_minute == 0) Roll_day(sg);
}

}  // namespace

void Mlc_minute_step()
{
    const int32_t minute = Db_getval(syst_current_day_min);
    // A call in the first 5 seconds returns without recording the minute, so a later call in that
    // minute still does the work.
    if (minute == last_minute || Db_getval(syst_current_min_sec) < 5) return;
    last_minute = uint16_t(minute);
    Refr_for_each_rack([&](uint8_t rk) {
        Refr_for_each_group(rk, [&](uint8_t sg) {
            if (Db_getval(rfsg_float_on_type, int(sg)) == FLOAT_ON_MLC) Group_minute(sg, minute);
        });
    });
    ui_effects.post_refresh(SCN_MLC_STATISTICS, SCREEN_UNIT);
}

void Mlc_load_52x()
{
    if (Db_getval(rf52_type, DIMLIST, &dims) == 2) return;
    const float target = Db_getfval(rf52_temp_target_sp, DIMLIST, &dims);
    const float range = Db_getfval(rf52_temp_target_range_sp, DIMLIST, &dims);
    const int n = Case_count(rf52_num_of_qrc521s_in_circ);
    for (int ca = 1; ca <= n; ++ca) {
        const int bp = Answering_case_point(rf52_addr, NODE_TYPE_52X, ca);
        if (bp == 0) continue;
        const int state = Db_getval(octl_regulator_status, BPINDEX, bp);
        case_reading r{};
        r.defrost = state == 4 || state == 17 || state == 5;
        r.running = state == 0 || state == 1 || state == 2 || state == 3 || state == 6 ||
                    state == 13;
        r.temp = Db_getfval(octl_case_temp, BPINDEX, bp);
        // Target 36 with range 2 gives a band from 34 to 38, the target at position 25. A range of
        // 0 gives no width and so no valid load.
        r.lower = target - range;
        r.width = 2.0f * range;
        r.target = target;
        Apply_case_load(ca, r);
    }
}

void Mlc_load_dm()
{
    const int n = Case_count(rfdm_num_of_dm_in_circ);
    for (int ca = 1; ca <= n; ++ca) {
        const int bp = Answering_case_point(rfdm_addr, NODE_TYPE_DM, ca);
        if (bp == 0) continue;
        uint8_t rec[53] = {};
        Db_geta(rec, octl_dm_current_value, BPINDEX, bp);
        const uint16_t flags = get_u16le(rec + 6);
        const float s = float(Record_s16(rec, 10)) / 10.0f;
        case_reading r{};
        r.defrost = (flags & 0x0006) != 0;
        // Needs both the run bit of the flags and the cooling bit of byte 1; either one missing
        // makes the case invalid.
        r.running = (flags & 0x0001) != 0 && (rec[1] & 0x01) != 0;
        r.temp = float(Record_s16(rec, 8)) / 10.0f;
        // This record brings no band width, so one degree on either side of its set point is used:
        // with s = 35.0, a reading of 35.5 is position 37.5.
        r.lower = s - 1.0f;
        r.width = 2.0f;
        r.target = s;
        Apply_case_load(ca, r);
    }
}

void Mlc_load_dc()
{
    const float cutin = Db_getfval(rfdc_cutin, DIMLIST, &dims);
    const float cutout = Db_getfval(rfdc_cutout, DIMLIST, &dims);
    const int n = Case_count(rfdc_num_of_dc_in_circ);
    for (int ca = 1; ca <= n; ++ca) {
        const int bp = Answering_case_point(rfdc_addr, NODE_TYPE_DC, ca);
        if (bp == 0) continue;
        uint8_t status[30] = {};
        uint8_t temps[24] = {};
        Db_geta(status, octl_dc_status, BPINDEX, bp);
        Db_geta(temps, octl_dc_system_temps, BPINDEX, bp);
        const uint8_t flags = status[18];
        case_reading r{};
        r.defrost = (flags & 0x62) != 0;
        r.running = (flags & 0x01) != 0;
        r.temp = float(Record_s16(temps, 0)) / 10.0f;
        // Cut-out is the bottom and cut-in the top: 33 and 37 put 35 at position 25. The target
        // written comes from the status record and need not be that middle.
        r.lower = cutout;
        r.width = cutin - cutout;
        r.target = float(Record_s16(status, 0)) / 10.0f;
        Apply_case_load(ca, r);
    }
}

void Mlc_load_generic()
{
    const int n = Case_count(rfgn_num_of_gn_in_circ);
    for (int k = 1; k <= n; ++k) {
        const int bp = Answering_case_point(rfgn_addr, NODE_TYPE_GN, k);
        if (bp == 0) continue;
        const int slot = Db_getval(octl_generic_file_idx, BPINDEX, bp);
        const device_desc* d = Device_desc_of_slot(slot);
        if (d == nullptr) continue;
        const bool multi = (Db_getval(octl_generic_category, slot, 2) & GENERIC_MULTI_CHANNEL) != 0;
        int channels = 1;
        if (multi) {
            // A multi-channel device without a count parameter yields no channels, so none of its
            // cases is updated.
            channels = d->channel_count_param == 0
                           ? 0
                           : std::clamp<int32_t>(
                                 Db_getval(octl_generic_value, bp, int(d->channel_count_param)), 0,
                                 DEVICE_CHANNELS);
        }
        // Parameter 0 means the device has none; other values are taken as tenths.
        auto value = [&](uint16_t param) -> float {
            if (param == 0) return 0.0f;
            return float(Db_getval(octl_generic_value, bp, int(param))) / 10.0f;
        };
        for (int i = 0; i < channels; ++i) {
            const device_channel_desc& ch = d->channel[i];
            // Without a status parameter the kind is 1, neither running nor defrosting, so the
            // channel ends as an invalid case.
            const int kind = ch.status_param == 0
                                 ? 1
                                 : Device_status_kind(
                                       ch, Db_getval(octl_generic_value, bp, int(ch.status_param)));
            case_reading r{};
            r.defrost = kind == 2;
            r.running = kind == 0;
            r.temp = ch.temp_param == 0 ? 444.4f : value(ch.temp_param);
            const float first = value(ch.band1_param);
            const float second = value(ch.band2_param);
            float upper = first;
            r.lower = second;
            // In style 1 the parameters are middle and half width: 36 and 2 give 34 to 38.
            // Otherwise they are top and bottom directly, 38 and 34.
            if (d->mlc_style == 1) {
                r.lower = first - second;
                upper = first + second;
            }
            r.width = upper - r.lower;
            r.target = (r.lower + upper) / 2.0f;
            // Channels of a multi-channel node are numbered as cases from 1; a single-channel node
            // uses its own place in the circuit.
            Apply_case_load(multi ? i + 1 : k, r);
        }
    }
}

void Mlc_reset() { last_minute = NO_DAY_MINUTE; }
