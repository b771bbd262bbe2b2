// The Brevane, JQV and rooftop initialisation messages (see init_messages.h). Most fields are
// rows of a table {offset, size, parameter, index, conversion}; the few fields built from
// several parameters have their own code.
#include "network/nodes/init_messages.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "kernel/bytes.h"
#include "kernel/shell.h"
#include "kernel/ui_effects.h"
#include "network/link_task.h"
#include "network/nodes/node_download.h"
#include "network/nodes/node_requests.h"
#include "network/payload_order.h"
#include "text/phrases.h"

namespace {

// Layouts: a count, then the size of each field (1 byte, 2 or 4 swapped).
constexpr uint8_t DM_100_LAYOUT[] = {8, 2, 2, 2, 2, 2, 2, 2, 1};
constexpr uint8_t DM_200_LAYOUT[] = {6, 2, 1, 1, 1, 1, 1};
constexpr uint8_t DM_300_LAYOUT[] = {6, 2, 2, 2, 2, 2, 2};
// The entries add up to field offsets: nine words cover bytes 0 to 17, message number included,
// and seven single bytes cover 18 to 24. The table dm_400 writes at exactly these offsets, so a
// field moved or resized there needs the same change here, or the byte swap hits the wrong pair.
constexpr uint8_t DM_400_LAYOUT[] = {16, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1};
constexpr uint8_t DM_500_LAYOUT[] = {9, 2, 2, 2, 1, 1, 1, 1, 1, 1};
constexpr uint8_t DM_600_LAYOUT[] = {10, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1};
constexpr uint8_t DM_700_LAYOUT[] = {15, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
constexpr uint8_t DM_800_LAYOUT[] = {14, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr uint8_t DM_820_LAYOUT[] = {6, 2, 2, 2, 2, 2, 2};
// After the number come eight single bytes, 2 to 9, which no code fills; they go out as zero. The
// words start at 10, where dm_900 starts.
constexpr uint8_t DM_900_LAYOUT[] = {15, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1};

constexpr uint8_t DC_100_LAYOUT[] = {8, 2, 2, 2, 2, 2, 2, 2, 1};
constexpr uint8_t DC_200_LAYOUT[] = {12, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// The number and 21 single bytes. Text made of single bytes is left alone by the swap, so the name
// that message 300 carries keeps its character order.
constexpr uint8_t DC_300_LAYOUT[] = {22, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr uint8_t DC_400_LAYOUT[] = {18, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr uint8_t DC_500_LAYOUT[] = {4, 2, 2, 2, 1};
constexpr uint8_t DC_600_LAYOUT[] = {7, 2, 2, 2, 1, 1, 1, 1};
constexpr uint8_t DC_700_LAYOUT[] = {15, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
// Nineteen single bytes follow the number: 18 sensor channels at 2 to 19 and the control sensor
// bits at 20.
constexpr uint8_t DC_800_LAYOUT[] = {20, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr uint8_t DC_900_LAYOUT[] = {12, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr uint8_t DC_1000_LAYOUT[] = {12, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
constexpr uint8_t DC_1100_LAYOUT[] = {5, 2, 2, 2, 2, 1};

// The rooftop layouts leave out the message number, so their first entry describes byte 2 of the
// buffer. Whoever applies one must pass buf + 2, not buf.
constexpr uint8_t CT_100_LAYOUT[] = {7, 1, 1, 1, 1, 1, 1, 1};
constexpr uint8_t CT_200_LAYOUT[] = {23, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr uint8_t CT_300_LAYOUT[] = {10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr uint8_t CT_400_LAYOUT[] = {23, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr uint8_t CT_500_LAYOUT[] = {10, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
// Five stages of word, byte, byte, then a sixth group of the same shape that holds three single
// parameters: 6 * 4 = 24 bytes, at offsets 2 to 25.
constexpr uint8_t CT_510_LAYOUT[] = {18, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1};
constexpr uint8_t CT_600_LAYOUT[] = {8, 2, 2, 2, 2, 2, 2, 1, 1};
// Fourteen words, an on and an off time for each of seven days, alternating. The Brevane and JQV
// schedules differ: there seven on times come first, then seven off times.
constexpr uint8_t CT_700_LAYOUT[] = {14, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
constexpr uint8_t CT_710_LAYOUT[] = {14, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
constexpr uint8_t CT_800_LAYOUT[] = {2, 2, 1};
constexpr uint8_t CT_900_LAYOUT[] = {3, 2, 2, 1};
constexpr uint8_t CT_1000_LAYOUT[] = {10, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
constexpr uint8_t CT_1200_LAYOUT[] = {15, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1};

constexpr int DM_MESSAGES = 10, DC_MESSAGES = 11, CT_MESSAGES = 13;
// The tables of numbers, lengths and layouts of one family run in parallel and share an index.
// Step 9 of the Brevane run, for example, takes element 8 of each: number 820, length 12,
// DM_820_LAYOUT. A message added or moved in one must be added or moved in the others.
const uint16_t dm_numbers[DM_MESSAGES] = {100, 200, 300, 400, 500, 600, 700, 800, 820, 900};
const uint8_t dm_lengths[DM_MESSAGES] = {16, 12, 12, 26, 12, 18, 30, 14, 12, 20};
// JQV messages need no number table, since the number is the step times 100. The lengths are the
// layout totals rounded up to an even count: DC_100_LAYOUT adds up to 15 and 16 bytes go out, the
// last one zero.
const uint8_t dc_lengths[DC_MESSAGES] = {16, 14, 24, 28, 8, 10, 30, 22, 14, 24, 10};
const uint16_t ct_numbers[CT_MESSAGES] = {100, 200, 300, 400, 500, 510, 600, 700, 710, 800, 900, 1000, 1200};
// These lengths count the two bytes of the number, which the layouts omit: 510 has 24 bytes of
// fields and is 26 long. Messages 800, 900 and 1200 carry one more zero byte at the end.
// Ct_take_answer demands the same lengths of the answers.
const uint8_t ct_lengths[CT_MESSAGES] = {9, 25, 12, 25, 22, 26, 16, 30, 30, 6, 8, 22, 22};

enum conv : uint8_t {
    RAW,        // the value as it is (an integer)
    DM_ABS,     // Fahrenheit temperature -> Celsius hundredths
    DM_DIFF,    // Fahrenheit difference -> Celsius hundredths
    DC_ABS,     // tenths of F -> C (unless the display is in C)
    DC_DIFF,
    TENTHS,     // a float sent in the tenths it is stored in
    MINUTES,    // hh * 100 + mm -> minutes of the day
    LOW8,       // the low 8 bits
    // Must pass through Resolved before Convert or Stored_value sees it; Convert itself would
    // treat it as RAW.
    STORED,     // TENTHS for a float parameter, else RAW
};

struct field {
    uint8_t offset;
    uint8_t size;  // 1 or 2
    uint16_t pnum;
    // Stored in one byte, and 0 is taken as no index, so a table can name elements 1 to 255 only.
    uint8_t index;  // a last index of the parameter (0: none)
    uint8_t conv;
};

// Selects how Read addresses a parameter: by the current dimensions in cur_dim, or by the HVAC
// unit in ct_unit.
enum class scope { circuit, unit };
// Works as a hidden argument of the rooftop helpers: Read, Ct_relative_base, Ct_schedule and
// Put_ct_value all use it, so it has to be set before any of them runs.
int ct_unit = 0;      // the HVAC unit of the rooftop messages
int ct_run_unit = 0;  // the unit a rooftop run began with, kept to its end

// Gives integer and float parameters alike as a double, which holds any 32-bit integer exactly, so
// Convert needs only one input type. A parameter that Db_pidx does not find is read as an integer.
double Read(scope s, uint16_t pnum, int index)
{
    const int pidx = Db_pidx(pnum);
    const bool is_float = pidx >= 0 && pdef[pidx].storage == 2;
    if (s == scope::circuit) {
        // Storage kind 2 is a float and has its own getter. With DIMLIST_OVERRIDE the extra index
        // is passed after the dimension list; index 0 means the list alone selects the element.
        if (is_float)
            return index ? Db_getfval(pnum, DIMLIST_OVERRIDE, &cur_dim, index) : Db_getfval(pnum, DIMLIST, &cur_dim);
        return index ? Db_getval(pnum, DIMLIST_OVERRIDE, &cur_dim, index) : Db_getval(pnum, DIMLIST, &cur_dim);
    }
    if (is_float) return index ? Db_getfval(pnum, ct_unit, index) : Db_getfval(pnum, ct_unit);
    return index ? Db_getval(pnum, ct_unit, index) : Db_getval(pnum, ct_unit);
}

// The display in degrees F (3): JQV temperatures go as the parameters hold them.
bool Display_in_fahrenheit() { return Db_getval(syst_mmiunits_temp) == 3; }

int32_t Convert(double v, uint8_t c)
{
    switch (c) {
    // Truncates toward zero, so 33 F gives 55 and 31 F gives -55; 41 F gives 500. The result has
    // to fit a signed word, which limits it to about 327 degrees C either way.
    case DM_ABS: return int32_t(int16_t(std::trunc((v - 32.0) * 5.0 / 9.0 * 100.0)));
    // A difference has no 32 degree offset: 9 F becomes 500, that is 5.00 C.
    case DM_DIFF: return int32_t(int16_t(std::trunc(v * 5.0 / 9.0 * 100.0)));
    case DC_ABS: {
        // Rounding to whole tenths first removes float noise, such as 49.99999 for 50, before the
        // truncation below could turn it into a lower tenth. With a Celsius display 50 F goes 500,
        // 500 - 320 = 180, 180 / 1.8 = 100, meaning 10.0 C.
        const double t = std::round(v * 10.0);
        return int32_t(std::trunc(Display_in_fahrenheit() ? t : (t - 320.0) / 1.8));
    }
    case DC_DIFF: {
        const double t = std::round(v * 10.0);
        return int32_t(std::trunc(Display_in_fahrenheit() ? t : t / 1.8));
    }
    case TENTHS: return int32_t(std::lround(v * 10.0));
    case MINUTES: {
        const int32_t hhmm = int32_t(std::lround(v));
        // Division and remainder both keep the sign, so relative times work too: 630 gives 6 * 60
        // + 30 = 390 and -130 gives -60 - 30 = -90. Hhmm is the inverse.
        return hhmm / 100 * 60 + hhmm % 100;
    }
    // Cuts the value to 0 to 255 although the field may be a word, whose high byte is then zero:
    // 300 goes out as 44.
    case LOW8: return int32_t(std::lround(v)) & 0xFF;
    default: return int32_t(std::lround(v));
    }
}

// What each field of the message being built holds, for the node trace: the parameter (and its
// index) that gave it, or a description of a value worked out of several.
struct field_label {
    uint16_t pnum;        // 0: `text` names the field
    uint8_t index;
    // Only the pointer is kept, so the text must still exist when the trace runs; the callers here
    // pass literals.
    const char* text;
};
// Indexed by the offset of a field's first byte. Byte swapping does not move a field, so the
// entries still match once the buffer is in wire order.
field_label labels[INIT_MSG_BUF];
// Stays in force until the next Label or Clear_labels. A Put without its own Label therefore
// inherits the name of the field before it.
field_label next_label{};

// Names the fields the following Put calls write.
void Label(uint16_t pnum, int index = 0) { next_label = {pnum, uint8_t(index), nullptr}; }
void Label(const char* text) { next_label = {0, 0, text}; }

void Put(uint8_t* buf, int offset, int size, int32_t v)
{
    // A field that would cross the end of the buffer is dropped silently, neither written nor
    // labelled.
    if (offset < 0 || offset + size > INIT_MSG_BUF) return;
    // Keeps only the low 8 or 16 bits. Negative values thus go out in two's complement: -90 as a
    // word is 0xFFA6.
    if (size == 1) buf[offset] = uint8_t(v);
    else put_u16le(buf + offset, uint16_t(v));  // host order; the layout turns it
    labels[offset] = next_label;
}

template <size_t N>
void Fill(uint8_t* buf, scope s, const field (&fields)[N])
{
    // Writes in host order and only the fields listed; whatever else the message holds keeps its
    // zero or is put by the caller. The payload builders swap the buffer once, after the last Fill
    // or Put.
    for (const field& f : fields) {
        Label(f.pnum, f.index);
        Put(buf, f.offset, f.size, Convert(Read(s, f.pnum, f.index), f.conv));
    }
}

// Starts a message: no field named yet.
void Clear_labels()
{
    std::memset(labels, 0, sizeof labels);
    next_label = {};
}

// With the node trace on: the message's heading and one line per field of its layout, with the
// values as the node will read them (the buffer holds them in the node's byte order).
// The Brevane and JQV layouts start with the message number; the rooftop layouts describe the
// fields after it (the number goes high byte first as it stands).
void Trace_init_message(const char* code, int node, const uint8_t* buf, const uint8_t* layout, bool number_in_layout)
{
    if (!MonOCTL || !buf || !layout) return;
    uint8_t host[INIT_MSG_BUF];
    // Works on a copy, because the original is about to be sent. Swapping a second time undoes the
    // first swap, which gives host order again.
    std::memcpy(host, buf, sizeof host);
    int number = 0;
    if (number_in_layout) {
        Swap_by_layout(host, layout, INIT_MSG_BUF);
        number = get_u16le(host);
    } else {
        Swap_by_layout(host + 2, layout, INIT_MSG_BUF - 2);
        number = get_u16be(host);
    }
    PcPrintf("*** %s Init Msg %d ***\n", code, number);
    // The number takes bytes 0 and 1 in either family, so the fields start at 2. A layout that
    // includes the number has it as entry 1, which the loop skips by starting at entry 2.
    int at = 2;
    for (int i = number_in_layout ? 2 : 1; i <= layout[0]; ++i) {
        const int size = layout[i];
        if (at + size > INIT_MSG_BUF) break;
        // Words print signed and single bytes unsigned. A word of 0xFFFF therefore shows as -1, a
        // byte of 0xFF as 255.
        const int32_t v = size == 1 ? host[at] : int16_t(get_u16le(host + at));
        const field_label& l = labels[at];
        char name[48];
        if (l.pnum != 0) {
            const int pidx = Db_pidx(l.pnum);
            const char* pname = pidx >= 0 ? Pdef_name(pidx) : "?";
            if (l.index) std::snprintf(name, sizeof name, "%s[%d]", pname, l.index);
            else std::snprintf(name, sizeof name, "%s", pname);
        } else {
            // A field that no Put touched since Clear_labels has neither parameter nor text and
            // shows as not used. A day without a light schedule is one such case.
            std::snprintf(name, sizeof name, "%s", l.text ? l.text : "(not used)");
        }
        PcPrintf("WR-%s(%2d) %-32.32s: %d\n", code, node, name, int(v));
        at += size;
    }
}

// Brevane ---------------------------------------------------------------------------------------

const field dm_100[] = {
    {2, 2, rf52_temp_target_sp, 0, DM_ABS},       {4, 2, rf52_temp_target_range_sp, 0, DM_DIFF},
    {6, 2, rfdm_superheat, 0, DM_DIFF},           {8, 2, rfdm_dual_temp_offset, 1, DM_DIFF},
    {10, 2, rfdm_defrost_term_temp, 4, DM_ABS},   {12, 2, rfdm_ref_misc_time, 3, RAW},
    {14, 1, rfdm_return_air_weight, 0, RAW},
};
const field dm_200[] = {
    {2, 1, rfdm_refr_control_type, 0, RAW}, {3, 1, rfdm_refr_valve_type, 0, RAW}, {4, 1, rfdm_valve_polarity, 0, RAW},
    {5, 1, rfdm_fan_cycle_control, 0, RAW}, {6, 1, rfdm_aux_relay, 0, RAW},       {7, 1, rfdm_door_state, 0, RAW},
    {8, 1, rfdm_door_lights, 0, RAW},       {9, 1, rfdm_door_fan, 0, RAW},        {10, 1, rfdm_door_refrig, 0, RAW},
    {11, 1, rfdm_dual_temp_mode, 0, RAW},
};
// The elements of rfdm_valve_control go in the order 2, 3, 4, 1, not in index order. The layout's
// last word at 10 is the first element.
const field dm_300[] = {
    {2, 2, rfdm_pwm_value, 0, RAW},       {4, 2, rfdm_valve_control, 2, RAW}, {6, 2, rfdm_valve_control, 3, RAW},
    {8, 2, rfdm_valve_control, 4, RAW},   {10, 2, rfdm_valve_control, 1, RAW},
};
const field dm_400[] = {
    {2, 2, rfdm_defrost_term_temp, 3, DM_ABS}, {4, 2, rfdm_defrost_term_temp, 1, DM_ABS},
    {6, 2, rfct_defr_start_time, 1, MINUTES},  {8, 2, rf52_defr_min_duration, 0, RAW},
    {10, 2, rf52_defr_duration_sp, 0, RAW},    {12, 2, rfdm_drip_fan_delay, 1, RAW},
    {14, 2, rfdm_drip_fan_delay, 2, RAW},      {16, 2, rfdm_ref_misc_time, 1, RAW},
    {18, 1, rfdm_defr_term_type, 0, RAW},      {19, 1, rfdm_num_of_defr, 0, RAW},
    {20, 1, rf52_tzb_open_during_defrost, 0, RAW}, {21, 1, rfdm_fans_dur_def, 0, RAW},
    {22, 1, rfdm_lights_dur_def, 0, RAW},      {23, 1, rfdm_ash_dur_def, 0, RAW},
    {24, 1, rfdm_defr_type, 0, RAW},
};
const field dm_500[] = {
    {2, 2, rfdm_ash_tergets, 1, DM_ABS}, {4, 2, rfdm_ash_tergets, 2, DM_ABS},
    {6, 1, rfdm_ash_duty_cycle, 1, RAW}, {7, 1, rfdm_ash_duty_cycle, 2, RAW}, {8, 1, rfdm_ash_duty_cycle, 3, RAW},
    {9, 1, rfdm_ash_duty_cycle, 4, RAW}, {10, 1, rfdm_ash_duty_cycle, 5, RAW}, {11, 1, rfdm_ash_duty_cycle, 6, RAW},
};
// Starts at offset 10 because Dm_alarm_limits fills the four words at 2 to 8 of the same message.
const field dm_600[] = {
    {10, 2, rfdm_ref_misc_time, 8, LOW8}, {12, 2, rfdm_ref_misc_time, 10, LOW8}, {14, 2, rfdm_ref_misc_time, 9, LOW8},
    {16, 1, rfdm_lite_ash_during_alm, 2, RAW}, {17, 1, rfdm_lite_ash_during_alm, 1, RAW},
};
const field dm_900[] = {
    {10, 2, rfdm_ref_misc_time, 4, RAW}, {12, 2, rfdm_ref_misc_time, 5, RAW}, {14, 2, rfdm_ref_misc_time, 6, RAW},
    {16, 2, rfdm_ref_misc_time, 2, RAW}, {18, 1, rfdm_display_temp, 0, RAW},  {19, 1, rfdm_ref_misc_time, 7, RAW},
};

// The board point of the evaporator's first case controller of a kind.
int Case_node(uint16_t addr_pnum, bp_addr& a)
{
    // Any address parameter other than rfdm_addr counts as JQV. The result is the node number,
    // with 0 treated by Case_step as no node, while the board point goes into a.
    const uint8_t type = addr_pnum == rfdm_addr ? NODE_TYPE_BRVN : NODE_TYPE_JQV;
    return Ref_node(type, a, addr_pnum, DIMLIST_OVERRIDE, &cur_dim, 1);
}

// Each limit parameter, read at the controller's board point, holds the index of an alarm
// configuration and not a temperature. The temperature is that configuration's setpoint, so two
// reads are needed per limit.
void Dm_alarm_limits(uint8_t* buf)
{
    bp_addr a{};
    Case_node(rfdm_addr, a);
    const uint16_t limits[4] = {almd_case_hi_temp, almd_case_lo_temp, almd_prod_hi_temp, almd_prod_lo_temp};
    for (int i = 0; i < 4; ++i) {
        const int32_t cfg = a.bpidx ? Db_getval(limits[i], BPINDEX, a.bpidx) : 0xFFFF;
        // Without a board point, or with a configuration index of 0, below 0 or 0xFFFF, there is
        // no setpoint to read and the word is 0x7FFF. Otherwise a setpoint of 41 F goes out as
        // 500.
        const int32_t v = cfg == 0xFFFF || cfg <= 0 ? 0x7FFF : Convert(Db_getfval(acfg_setpoint, cfg), DM_ABS);
        Label(limits[i]);
        Put(buf, 2 + 2 * i, 2, v);
    }
}

// Turns schedules that each cover a set of days into one on and one off time per day. Days that no
// schedule covers keep the zeros of the cleared buffer.
void Dm_lights(uint8_t* buf)
{
    const int n = int(Read(scope::circuit, rfdm_lite_num_of_scheds, 0));
    for (int s = 1; s <= n && s <= 7; ++s) {
        const int days = int(Read(scope::circuit, rfdm_lite_sched_days, s));
        const int32_t on = Convert(Read(scope::circuit, rfdm_lite_sched_ontime, s), MINUTES);
        const int32_t off = Convert(Read(scope::circuit, rfdm_lite_sched_offtime, s), MINUTES);
        for (int d = 1; d <= 7; ++d) {
            // Bit d - 1 stands for day d. A mask of 5 selects days 1 and 3, giving on times at
            // offsets 2 and 6 and off times at 16 and 20. When two schedules share a day, the
            // later one overwrites the earlier.
            if (!(days & (1 << (d - 1)))) continue;
            Label(rfdm_lite_sched_ontime, s);
            Put(buf, 2 + 2 * (d - 1), 2, on);
            Label(rfdm_lite_sched_offtime, s);
            Put(buf, 16 + 2 * (d - 1), 2, off);
        }
    }
}

// Builds message 800 (channels and types) or, with offsets set, message 820. Types and offsets are
// placed by channel rather than by sensor. With sensor 3 on channel 2, message 800 has 2 in byte 4
// and the type in byte 10, and message 820 has the offset in the word at 4.
void Dm_sensors(uint8_t* buf, bool offsets)
{
    for (int f = 1; f <= 7; ++f) {
        const int c = int(Read(scope::circuit, rfdm_sensor_channel, f));
        Label(rfdm_sensor_channel, f);
        if (!offsets) Put(buf, 1 + f, 1, c);
        // Only channels 1 to 5 have a place for a type or an offset. Any other channel value is
        // still sent in message 800, but nothing further is written for that sensor.
        if (c < 1 || c > 5) continue;
        if (!offsets) {
            Label(rfdm_sensor_type, f);
            Put(buf, 8 + c, 1, int32_t(Read(scope::circuit, rfdm_sensor_type, f)));
        } else if (f <= 6) {
            Label(rfdm_sensor_offset, f);
            Put(buf, 2 * c, 2, Convert(Read(scope::circuit, rfdm_sensor_offset, f), DM_DIFF));
        }
    }
}

// JQV -------------------------------------------------------------------------------------------

const field dc_100[] = {
    {2, 2, rfdc_cutin, 0, DC_ABS},           {4, 2, rfdc_cutout, 0, DC_ABS},
    {6, 2, rfdc_superheat, 0, DC_ABS},       {8, 2, rfdc_aux_temp_offset, 0, DC_DIFF},
    {10, 2, rfdc_suct_temp_offset, 0, DC_DIFF}, {12, 2, rfdc_eev_off_delta, 0, DC_DIFF},
    {14, 1, rfdc_min_off_time, 0, RAW},
};
// Byte 12 of this message is not in the table: Dc_init_payload adds the group id there.
const field dc_200[] = {
    {2, 1, rfdc_control_type, 0, RAW},        {3, 1, rfdc_steps_per_second, 0, RAW},
    {4, 1, rfdc_aux_refr_control, 0, RAW},    {5, 1, rfdc_aux_relay_use, 0, RAW},
    {6, 1, rfdc_interlock_case_off, 0, RAW},  {7, 1, rfdc_interlock_refr_off, 0, RAW},
    {8, 1, rfdc_interlock_fan_off, 0, RAW},   {9, 1, rfdc_interlock_lights_on, 0, RAW},
    {10, 1, rfdc_time_interlock, 0, RAW},     {11, 1, rfdc_interlock_duration, 0, RAW},
};
// The gap from 4 to 15 belongs to the six defrost start times, which Dc_init_payload writes
// because they depend on the number of defrosts.
const field dc_400[] = {
    {2, 2, rfdc_term_temp, 0, DC_ABS},          {16, 2, rfdc_fan_start_setpoint, 0, DC_ABS},
    {18, 1, rfdc_min_time, 0, RAW},             {19, 1, rfdc_max_time, 0, RAW},
    {20, 1, rfdc_drip_down_delay, 0, RAW},      {21, 1, rfdc_fan_start_delay, 0, RAW},
    {22, 1, rfdc_term_type, 0, RAW},            {23, 1, rfdc_refr_valve_in_defr, 0, RAW},
    {24, 1, rfdc_fans_in_defr, 0, RAW},         {25, 1, rfdc_lights_in_defr, 0, RAW},
    {26, 1, rfdc_ash_in_defr, 0, RAW},
};
const field dc_500[] = {
    {2, 2, rfdc_high_setpoint, 0, DC_ABS}, {4, 2, rfdc_low_setpoint, 0, DC_ABS}, {6, 1, rfdc_ash_period, 0, RAW},
};
const field dc_600[] = {
    {2, 2, rfdc_case_high_setpoint, 0, DC_ABS}, {4, 2, rfdc_case_low_setpoint, 0, DC_ABS},
    {6, 1, rfdc_alarm_delay, 0, RAW},           {7, 1, rfdc_lights_in_alarm, 0, RAW},
    {8, 1, rfdc_ash_in_alarm, 0, RAW},          {9, 1, rfdc_alarm_if_interlock, 0, RAW},
};

// For parameters that take no index at all, where Read would pass the circuit's dimensions or the
// unit. Only the send and receive times of JQV message 1100 use it.
double Read_global(uint16_t pnum)
{
    const int pidx = Db_pidx(pnum);
    return pidx >= 0 && pdef[pidx].storage == 2 ? Db_getfval(pnum) : Db_getval(pnum);
}

// Rooftop ---------------------------------------------------------------------------------------

const field ct_100[] = {
    {3, 1, hvac_ct_air_flow_control, 0, RAW},   {4, 1, hvac_ct_fan_mode, 0, RAW},
    {5, 1, hvac_ct_humidity_snsr_type, 0, RAW}, {6, 1, hvac_ct_gas_valve_enable, 0, RAW},
    {7, 1, hvac_ct_invert_fault_polarity, 0, RAW}, {8, 1, hvac_ct_ah_dh_lockout, 0, RAW},
};
const field ct_800[] = {{2, 2, hvac_ct_flush_start_time, 0, MINUTES}, {4, 1, hvac_ct_flush_duration, 0, RAW}};
const field ct_900[] = {
    {2, 2, hvac_ct_high_alarm, 0, TENTHS}, {4, 2, hvac_ct_low_alarm, 0, TENTHS}, {6, 1, hvac_ct_alarm_delay, 0, RAW},
};
// Begins at 10, behind the eight version bytes that Ct_fields places at 2 to 9. Byte 20, the
// temperature unit, is added by Ct_payload_of.
const field ct_1200[] = {
    {10, 2, hvac_ct_min_send_time, 0, RAW},  {12, 2, hvac_ct_max_send_time, 0, RAW},
    {14, 2, hvac_ct_max_receive_time, 0, RAW}, {16, 2, hvac_ct_max_override_time, 0, RAW},
    {18, 1, hvac_ct_space_temp_group_num, 0, RAW}, {19, 1, hvac_ct_inside_dp_group_num, 0, RAW},
};

bool Is_float(uint16_t pnum)
{
    const int pidx = Db_pidx(pnum);
    return pidx >= 0 && pdef[pidx].storage == 2;
}

// Settles STORED by the parameter's own storage. Building and reading back must both go through
// here, otherwise a value sent in tenths would be read back as whole units or the reverse.
uint8_t Resolved(uint8_t c, uint16_t pnum) { return c == STORED ? uint8_t(Is_float(pnum) ? TENTHS : RAW) : c; }

// The fields of a rooftop message that carry one parameter element each: every field but the
// node type of 100, the temperature unit of 1200 and the schedule times of 700 and 710.
constexpr int CT_FIELDS_MAX = 24;
// One description serves both directions: Ct_payload_of builds a message from it and
// Ct_answer_values takes an answer apart with it, so offsets and conversions cannot drift apart.
// The longest messages, 200 and 400, use 23 of the 24 places.
struct ct_fields {
    field f[CT_FIELDS_MAX];
    int n = 0;

    void Add(int offset, int size, uint16_t pnum, int index, uint8_t c)
    {
        // Past the capacity further fields are dropped without notice, so a message with more than
        // 24 fields needs a larger CT_FIELDS_MAX.
        if (n < CT_FIELDS_MAX) f[n++] = field{uint8_t(offset), uint8_t(size), pnum, uint8_t(index), c};
    }
    template <size_t N>
    void Add(const field (&table)[N])
    {
        for (const field& x : table) Add(x.offset, x.size, x.pnum, x.index, x.conv);
    }
    // Places elements 1 to count side by side. With first 2 and size 2, as in message 1000,
    // element 1 is at 2 and element 10 at 2 + 9 * 2 = 20.
    void Series(int first, int count, uint16_t pnum, int size)
    {
        for (int i = 1; i <= count; ++i) Add(first + (i - 1) * size, size, pnum, i, STORED);
    }
};

ct_fields Ct_fields(int number)
{
    ct_fields l;
    switch (number) {
    case 100: l.Add(ct_100); break;
    // The 19 channel bytes end at 20 and the four sensor control bytes follow at 21 to 24.
    case 200:
        l.Series(2, 19, hvac_ct_chan_for_cfg_type, 1);
        l.Series(21, 4, hvac_ct_space_snsr_cntrl_type, 1);
        break;
    case 300: l.Series(2, 10, hvac_ct_channel_type, 1); break;
    case 400: l.Series(2, 23, hvac_ct_stage_rly, 1); break;
    case 500:
        // Pairs of words per setpoint: i = 1 gives offsets 2 and 4, i = 5 gives 18 and 20.
        for (int i = 1; i <= 5; ++i) {
            l.Add(4 * i - 2, 2, hvac_ct_occupied_setpoint, i, STORED);
            l.Add(4 * i, 2, hvac_ct_unoccupied_setpoint, i, STORED);
        }
        break;
    case 510:
        // Groups of four bytes: i = 1 uses the word at 2 and the bytes 4 and 5, i = 5 the word at
        // 18 and the bytes 20 and 21. The single parameters follow from 22.
        for (int i = 1; i <= 5; ++i) {
            l.Add(4 * i - 2, 2, hvac_ct_lockout_setpoint, i, STORED);
            l.Add(4 * i, 1, hvac_ct_high_speed_fan_stage, i, STORED);
            l.Add(4 * i + 1, 1, hvac_ct_stage_delay, i, STORED);
        }
        l.Add(22, 2, hvac_ct_time_dly_gas_aux_heat, 0, STORED);
        l.Add(24, 1, hvac_ct_min_gas_valve_pct, 0, STORED);
        l.Add(25, 1, hvac_ct_gas_valve_change_delay, 0, STORED);
        break;
    case 600:
        for (int i = 1; i <= 3; ++i) {
            l.Add(4 * i - 2, 2, hvac_ct_var_spd_disch_stpt, i, STORED);
            l.Add(4 * i, 2, hvac_ct_var_spd_disch_range, i, STORED);
        }
        l.Add(14, 1, hvac_ct_min_var_spd_pct, 0, STORED);
        l.Add(15, 1, hvac_ct_var_spd_dh_heat_pct, 0, STORED);
        break;
    case 800: l.Add(ct_800); break;
    case 900: l.Add(ct_900); break;
    case 1000: l.Series(2, 10, hvac_ct_chan_offsets, 2); break;
    case 1200:
        l.Series(2, 8, hvac_ct_version, 1);
        l.Add(ct_1200);
        break;
    // Messages 700 and 710 end up here with an empty list. Their times need the relative base and
    // are handled by Ct_schedule and Ct_answer_values.
    default: break;
    }
    return l;
}

// Today's day kind for the schedules: h of a single holiday bit (1 to 8), else 0.
int Ct_holiday()
{
    const int high = (Db_getval(syst_current_bit_day) >> 8) & 0xFF;
    // A value with exactly one bit set becomes 0 when ANDed with itself minus 1. No bit or several
    // bits count as a normal day.
    if (high == 0 || (high & (high - 1)) != 0) return 0;
    int h = 0;
    while (!(high & (1 << h))) ++h;
    // For a high byte of 4 the loop stops at h = 2 and the result is holiday 3.
    return h + 1;
}

uint16_t Ct_on_times(int schedule) { return schedule == 1 ? hvac_ct_schedule1_on_times : hvac_ct_schedule2_on_times; }
uint16_t Ct_off_times(int schedule) { return schedule == 1 ? hvac_ct_schedule1_off_times : hvac_ct_schedule2_off_times; }

// The opening and closing time, in minutes, that a relative schedule (type 11) of day d (0-6)
// adds: holiday h's when h is not 0, else the day's building hours; 0 for other types.
void Ct_relative_base(int schedule, int h, int d, int32_t& open, int32_t& close)
{
    open = close = 0;
    // The base stays 0 for other types, so callers can add or subtract it without asking for the
    // type. Day kind h + 1 makes 1 the normal day and 2 to 9 the holidays.
    if (Db_getval(hvac_ct_sched_type, ct_unit, h + 1, schedule) != 11) return;
    open = Convert(h ? Db_getval(syst_hol_open_time, h) : Db_getval(syst_building_hours_open, d + 1), MINUTES);
    close = Convert(h ? Db_getval(syst_hol_close_time, h) : Db_getval(syst_building_hours_closed, d + 1), MINUTES);
}

// Writes seven on and off pairs in minutes, all from today's day kind. For a relative schedule
// with an opening time of 0800 and an on time of -130, the sum is 480 - 90 = 390, or 06:30.
void Ct_schedule(uint8_t* buf, int schedule)
{
    const int h = Ct_holiday();
    const uint16_t on_p = Ct_on_times(schedule), off_p = Ct_off_times(schedule);
    for (int d = 0; d <= 6; ++d) {
        // The times of today's day kind (1 normal, h + 1 holiday h), held as signed hhmm.
        int32_t open, close;
        Ct_relative_base(schedule, h, d, open, close);
        const int32_t start = Convert(Db_getval(on_p, ct_unit, h + 1, d + 1), MINUTES) + open;
        const int32_t stop = Convert(Db_getval(off_p, ct_unit, h + 1, d + 1), MINUTES) + close;
        Label(on_p, d + 1);
        // Exactly 1440, the end of the day, is still sent; anything later becomes 0. A negative
        // sum is not changed and travels as a signed word.
        Put(buf, 2 + 4 * d, 2, start > 1440 ? 0 : start);
        Label(off_p, d + 1);
        Put(buf, 4 + 4 * d, 2, stop > 1440 ? 0 : stop);
    }
}

// Read mode: one element that an answer carries, in the parameter's storage units (tenths for
// a float), at the unit and up to two further indexes.
struct ct_value {
    uint16_t pnum;
    // A 0 in either means that index is not used. Only the schedule times fill both, with day kind
    // and day.
    uint8_t index, index2;
    // Uses storage units so that it compares directly with the limits in pdef; Put_ct_value
    // divides by 10 only when it stores a float.
    int32_t stored;
};

// Minutes of the day back to signed hhmm (-90 -> -130).
int32_t Hhmm(int32_t minutes) { return minutes / 60 * 100 + minutes % 60; }

// Field f of the host-order message buf in its parameter's storage units: a byte as it is, a
// whole-number word unsigned, every other word signed.
int32_t Stored_value(const uint8_t* buf, const field& f)
{
    const uint8_t c = Resolved(f.conv, f.pnum);
    const uint16_t word = get_u16le(buf + f.offset);
    // Reading plain integers unsigned keeps values above 32767 positive. Tenths and minutes may be
    // below zero and need the sign: 0xFFA6 is -90 as minutes but 65446 as a plain integer.
    const int32_t wire = f.size == 1 ? buf[f.offset] : c == RAW ? int32_t(word) : int32_t(int16_t(word));
    switch (c) {
    case MINUTES: return Hhmm(wire);
    // The wire has tenths. A float parameter's storage unit is tenths as well, so 725 stays 725;
    // an integer parameter holds whole units, and 720 becomes 72.
    case TENTHS: return Is_float(f.pnum) ? wire : wire / 10;
    // Here the wire has whole units, so a float parameter needs the factor 10 to reach its storage
    // unit.
    default: return Is_float(f.pnum) ? wire * 10 : wire;
    }
}

// The elements of the answer to message `number` (buf in host order): n of them into out.
int Ct_answer_values(int number, const uint8_t* buf, ct_value* out, int max)
{
    int n = 0;
    if (number == 700 || number == 710) {
        const int schedule = number == 700 ? 1 : 2;
        const int h = Ct_holiday();
        // Elements are added in pairs, and the check on n + 2 keeps a small output array from
        // receiving an on time without its off time.
        for (int d = 0; d <= 6 && n + 2 <= max; ++d) {
            int32_t open, close;
            Ct_relative_base(schedule, h, d, open, close);
            // Takes away the base that Ct_schedule adds, so a relative schedule gets its relative
            // time back: 390 minutes less an opening time of 480 is -90, stored as -130.
            const int32_t start = int16_t(get_u16le(buf + 2 + 4 * d)) - open;
            const int32_t stop = int16_t(get_u16le(buf + 4 + 4 * d)) - close;
            out[n++] = ct_value{Ct_on_times(schedule), uint8_t(h + 1), uint8_t(d + 1), Hhmm(start)};
            out[n++] = ct_value{Ct_off_times(schedule), uint8_t(h + 1), uint8_t(d + 1), Hhmm(stop)};
        }
        return n;
    }
    // The node type of message 100 and the temperature unit of message 1200 are not in the list,
    // so an answer never changes the parameters they are sent from.
    const ct_fields l = Ct_fields(number);
    for (int k = 0; k < l.n && n < max; ++k)
        out[n++] = ct_value{l.f[k].pnum, l.f[k].index, 0, Stored_value(buf, l.f[k])};
    return n;
}

// The number of nonzero indexes decides which form of the put call applies. The result is that of
// the put, which the caller compares with AOK.
int Put_ct_value(const ct_value& v)
{
    if (Is_float(v.pnum)) {
        const float f = float(v.stored) / 10.0f;
        if (v.index2) return Gl_putfval(f, v.pnum, ct_unit, v.index, v.index2);
        return v.index ? Gl_putfval(f, v.pnum, ct_unit, v.index) : Gl_putfval(f, v.pnum, ct_unit);
    }
    if (v.index2) return Gl_putval(v.stored, v.pnum, ct_unit, v.index, v.index2);
    return v.index ? Gl_putval(v.stored, v.pnum, ct_unit, v.index) : Gl_putval(v.stored, v.pnum, ct_unit);
}

// Takes the node's answer to the rooftop message `index` (wire order): every element it carries
// goes to the unit's parameter, or, when the answer is not that message or one of its values is
// outside its parameter's limits, none does.
bool Ct_take_answer(int index, int node, const uint8_t* answer, int len)
{
    // The index is tested first because the length and number tables are read with it. Requiring
    // the exact length also bounds the copy below.
    if (index < 0 || index >= CT_MESSAGES || !answer || len != ct_lengths[index] ||
        get_u16be(answer) != ct_numbers[index]) {
        PcPrintf("ERROR: CT node %d answer of %d bytes does not fit message %d\n", node, len,
                 index >= 0 && index < CT_MESSAGES ? ct_numbers[index] : 0);
        return false;
    }
    uint8_t buf[INIT_MSG_BUF] = {};
    std::memcpy(buf, answer, size_t(len));
    Swap_by_layout(buf + 2, CT_LAYOUTS[index], INIT_MSG_BUF - 2);
    ct_value values[CT_FIELDS_MAX];
    const int n = Ct_answer_values(ct_numbers[index], buf, values, CT_FIELDS_MAX);
    // A separate pass checks every value before the first one is stored. Checking and storing in
    // one loop would leave the unit with part of the answer when a later value fails.
    for (int k = 0; k < n; ++k) {
        const int pidx = Db_pidx(values[k].pnum);
        if (pidx < 0 || values[k].stored < pdef[pidx].min || values[k].stored > pdef[pidx].max) {
            PcPrintf("ERROR: CT node %d message %d: %s %d outside its limits, nothing taken\n", node,
                     ct_numbers[index], pidx >= 0 ? Pdef_name(pidx) : "?", int(values[k].stored));
            return false;
        }
    }
    bool ok = true;
    // The put stands before the && so that it runs for every element, even after one has failed;
    // with the operands exchanged the first failure would stop the rest.
    for (int k = 0; k < n; ++k) ok = Put_ct_value(values[k]) == AOK && ok;
    if (!ok) PcPrintf("ERROR: CT node %d message %d not stored whole\n", node, ct_numbers[index]);
    return ok;
}

// Run state of the three step functions.
int dm_counter = 0, dc_counter = 0, ct_index = 0;
// Kept for the whole run, so that later steps go on addressing the same controller when cur_dim
// has changed in the meantime.
uint8_t dm_node = 0, dc_node = 0;

void Audit_node(uint16_t name_phrase, int node, const char* name)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s:%d %s", Get_phrase(155), node, name);
    ui_effects.audit_action(1471, Get_phrase(name_phrase), text);
}

// The shared scheme of the Brevane and JQV steps.
int Case_step(int node_type, uint16_t addr_pnum, int& counter, uint8_t& node, int messages,
              int (*build)(int, uint8_t*), const uint8_t* const* layouts)
{
    // Each call does one step: start a run, send the next message, or finish. With
    // node_request.busy at 0 a call starts a new run; otherwise the counter decides. The return
    // value is 0 when no node was found or the run has ended, else the result of Send_node_req.
    bp_addr a{};
    if (node_request.busy == 0) {
        node = uint8_t(Case_node(addr_pnum, a));
        counter = 1;
        if (node == 0) return 0;
    } else if (counter < 1 || counter > messages) {
        // Only a counter one past the last message means that all were sent. Any other value
        // outside the range ends the run as failed.
        const bool ok = counter == messages + 1;
        ui_effects.message_phrase(ok ? PH_SUCCESS : 3284);
        // Without this the next call would not start a new run but come back to this branch.
        node_request.busy = 0;
        bp_addr n{};
        // The board point is looked up from the remembered node, not from the screen's circuit, so
        // the result is stamped on the controller that received the messages.
        Bp_from_node(&n, uint8_t(node_type), node);
        Stamp_init_result(uint8_t(node_type), n.bpidx, ok);
        return 0;
    }
    const node_type_rec* type = Node_type(node_type);
    char what[64];
    std::snprintf(what, sizeof what, "%s %d (%d)", Get_phrase(type->name_phrase), node, counter);
    ui_effects.message_phrase_text(3311, what);
    uint8_t buf[INIT_MSG_BUF];
    const int len = build(counter, buf);
    Trace_init_message(point_type_rec[node_type].code, node, buf, layouts[counter - 1], true);
    // The audit entry is written once per run, with the first message. The name stays empty when
    // the node has no board point.
    if (counter == 1) {
        bp_addr n{};
        Bp_from_node(&n, uint8_t(node_type), node);
        char name[32] = {};
        if (n.bpidx) Db_gets(name, octl_name, BPINDEX, n.bpidx);
        Audit_node(type->name_phrase, node, name);
    }
    // Must follow the build, trace and audit steps, which use the current number, and precede the
    // send, so the next call continues with the next message.
    ++counter;
    return Send_node_req(uint8_t(node_type), node, type->code, buf, len, 0, 2, NODE_TIMEOUT, 0);
}

}  // namespace

// The entries stand in the order of dm_numbers and dm_lengths, since Dm_init_payload and Case_step
// pick them by step - 1.
const uint8_t* const DM_LAYOUTS[10] = {DM_100_LAYOUT, DM_200_LAYOUT, DM_300_LAYOUT, DM_400_LAYOUT, DM_500_LAYOUT,
                                       DM_600_LAYOUT, DM_700_LAYOUT, DM_800_LAYOUT, DM_820_LAYOUT, DM_900_LAYOUT};
const uint8_t* const DC_LAYOUTS[11] = {DC_100_LAYOUT, DC_200_LAYOUT, DC_300_LAYOUT, DC_400_LAYOUT,
                                       DC_500_LAYOUT, DC_600_LAYOUT, DC_700_LAYOUT, DC_800_LAYOUT,
                                       DC_900_LAYOUT, DC_1000_LAYOUT, DC_1100_LAYOUT};
// These describe the bytes from offset 2 on, unlike the two tables above, whose layouts start at
// offset 0.
const uint8_t* const CT_LAYOUTS[13] = {CT_100_LAYOUT, CT_200_LAYOUT, CT_300_LAYOUT, CT_400_LAYOUT, CT_500_LAYOUT,
                                       CT_510_LAYOUT, CT_600_LAYOUT, CT_700_LAYOUT, CT_710_LAYOUT, CT_800_LAYOUT,
                                       CT_900_LAYOUT, CT_1000_LAYOUT, CT_1200_LAYOUT};

int Dm_init_payload(int step, uint8_t* buf)
{
    // A step outside 1 to 10 gives length 0 and leaves buf untouched. Otherwise buf must have room
    // for INIT_MSG_BUF bytes, as all of it is cleared, not just the message's length.
    if (step < 1 || step > DM_MESSAGES) return 0;
    std::memset(buf, 0, INIT_MSG_BUF);
    Clear_labels();
    Put(buf, 0, 2, dm_numbers[step - 1]);
    switch (dm_numbers[step - 1]) {
    case 100: Fill(buf, scope::circuit, dm_100); break;
    case 200: Fill(buf, scope::circuit, dm_200); break;
    case 300: Fill(buf, scope::circuit, dm_300); break;
    case 400: Fill(buf, scope::circuit, dm_400); break;
    case 500: Fill(buf, scope::circuit, dm_500); break;
    case 600: Dm_alarm_limits(buf); Fill(buf, scope::circuit, dm_600); break;
    case 700: Dm_lights(buf); break;
    case 800: Dm_sensors(buf, false); break;
    case 820: Dm_sensors(buf, true); break;
    case 900: Fill(buf, scope::circuit, dm_900); break;
    }
    // Comes last, because Put writes host order; a field put after this would go out with its
    // bytes reversed.
    Swap_by_layout(buf, DM_LAYOUTS[step - 1], INIT_MSG_BUF);
    return dm_lengths[step - 1];
}

int Dc_init_payload(int step, uint8_t* buf)
{
    if (step < 1 || step > DC_MESSAGES) return 0;
    std::memset(buf, 0, INIT_MSG_BUF);
    Clear_labels();
    Put(buf, 0, 2, step * 100);
    switch (step) {
    case 1: Fill(buf, scope::circuit, dc_100); break;
    case 2: {
        Fill(buf, scope::circuit, dc_200);
        bp_addr a{};
        Case_node(rfdc_addr, a);
        Label(octl_group_id);
        // Byte 12 completes the fields of dc_200; a controller without a board point gets group 0.
        Put(buf, 12, 1, a.bpidx ? Db_getval(octl_group_id, BPINDEX, a.bpidx) : 0);
        break;
    }
    case 3: {
        bp_addr a{};
        Case_node(rfdc_addr, a);
        char name[32] = {};
        if (a.bpidx) Db_gets(name, octl_name, BPINDEX, a.bpidx);
        // At most 16 characters are copied to bytes 2 to 17. A shorter name is followed by zeros
        // from the cleared buffer, and the copy itself adds no terminator.
        std::memcpy(buf + 2, name, strnlen(name, 16));
        // The copy bypasses Put, so the label is set by hand. It covers the first character's byte
        // only.
        labels[2] = {octl_name, 0, nullptr};
        break;
    }
    case 4: {
        Fill(buf, scope::circuit, dc_400);
        const int defrosts = int(Read(scope::circuit, rfdm_num_of_defr, 0));
        for (int i = 1; i <= 6; ++i) {
            Label(rfdc_start_time, i);
            // Start times beyond the configured number of defrosts are sent as 0 even if the
            // parameter still holds one: with two defrosts the words at 4 and 6 are filled and
            // those at 8 to 14 are zero.
            Put(buf, 2 + 2 * i, 2, i <= defrosts ? Convert(Read(scope::circuit, rfdc_start_time, i), MINUTES) : 0);
        }
        break;
    }
    case 5: Fill(buf, scope::circuit, dc_500); break;
    case 6: Fill(buf, scope::circuit, dc_600); break;
    case 7:
        for (int d = 1; d <= 7; ++d) {
            Label(rfdc_on_time, d);
            Put(buf, 2 + 2 * (d - 1), 2, Convert(Read(scope::circuit, rfdc_on_time, d), MINUTES));
            Label(rfdc_off_time, d);
            Put(buf, 16 + 2 * (d - 1), 2, Convert(Read(scope::circuit, rfdc_off_time, d), MINUTES));
        }
        break;
    case 8: {
        for (int i = 1; i <= 18; ++i) {
            Label(rfdc_sensor_channel, i);
            Put(buf, 1 + i, 1, int32_t(Read(scope::circuit, rfdc_sensor_channel, i)));
        }
        int bits = 0;
        for (int i = 1; i <= 4; ++i)
            if (Read(scope::circuit, rfdc_is_control, i) != 0) bits |= 1 << (i - 1);
        Label("control sensors (bits)");
        Put(buf, 20, 1, bits);
        break;
    }
    case 9:
        for (int i = 1; i <= 11; ++i) {
            Label(rfdc_sensor_type, i);
            Put(buf, 1 + i, 1, int32_t(Read(scope::circuit, rfdc_sensor_type, i)));
        }
        break;
    case 10:
        for (int i = 1; i <= 11; ++i) {
            Label(rfdc_channel_offset, i);
            Put(buf, 2 * i, 2, Convert(Read(scope::circuit, rfdc_channel_offset, i), DC_DIFF));
        }
        break;
    case 11:
        Label(rfdc_min_send_time);
        Put(buf, 2, 2, int32_t(std::lround(Read_global(rfdc_min_send_time))));
        Label(rfdc_max_send_time);
        Put(buf, 4, 2, int32_t(std::lround(Read_global(rfdc_max_send_time))));
        Label(rfdc_max_recv_time);
        Put(buf, 6, 2, int32_t(std::lround(Read_global(rfdc_max_recv_time))));
        Label("temperatures in degrees C");
        // Tells the node which unit the temperatures are in. It tests the same display setting as
        // DC_ABS and DC_DIFF in Convert, and the two must stay in step.
        Put(buf, 8, 1, Display_in_fahrenheit() ? 0 : 1);
        break;
    }
    Swap_by_layout(buf, DC_LAYOUTS[step - 1], INIT_MSG_BUF);
    return dc_lengths[step - 1];
}

namespace {

// Rooftop message `index` of HVAC unit `unit` into buf; its length.
int Ct_payload_of(int unit, int index, uint8_t* buf)
{
    if (index < 0 || index >= CT_MESSAGES) return 0;
    std::memset(buf, 0, INIT_MSG_BUF);
    Clear_labels();
    // Has to come before the first parameter read, since the helpers below take the unit from this
    // variable and not from an argument.
    ct_unit = unit;
    const int number = ct_numbers[index];
    // Written high byte first straight away, because the swap at the end starts at buf + 2 and
    // does not reach the number.
    put_u16be(buf, uint16_t(number));
    if (number == 700 || number == 710) Ct_schedule(buf, number == 700 ? 1 : 2);
    const ct_fields l = Ct_fields(number);
    for (int k = 0; k < l.n; ++k) {
        const field& f = l.f[k];
        Label(f.pnum, f.index);
        Put(buf, f.offset, f.size, Convert(Read(scope::unit, f.pnum, f.index), Resolved(f.conv, f.pnum)));
    }
    if (number == 100) {
        Label("node type");
        Put(buf, 2, 1, Db_getval(hvac_cntl_mthd, ct_unit) - 3);
    } else if (number == 1200) {
        Label("temperatures in degrees C");
        Put(buf, 20, 1, Display_in_fahrenheit() ? 0 : 1);
    }
    Swap_by_layout(buf + 2, CT_LAYOUTS[index], INIT_MSG_BUF - 2);
    return ct_lengths[index];
}

}  // namespace

// Uses the unit on the screen, whereas a run in progress uses ct_run_unit. Calling it also leaves
// ct_unit set to the screen's unit.
int Ct_init_payload(int index, uint8_t* buf) { return Ct_payload_of(cur_dim.index[DIM_AH], index, buf); }

// Gives the position in the message tables, 5 for number 510 for example, or -1 for a number that
// is not a rooftop message.
int Ct_message_index(int number)
{
    for (int i = 0; i < CT_MESSAGES; ++i)
        if (ct_numbers[i] == number) return i;
    return -1;
}

int Ct_message_length(int index) { return index >= 0 && index < CT_MESSAGES ? ct_lengths[index] : 0; }

// Counter and node are passed by reference, so Brevane and JQV runs keep separate positions while
// sharing Case_step.
int Dm_init_step()
{
    return Case_step(NODE_TYPE_BRVN, rfdm_addr, dm_counter, dm_node, DM_MESSAGES, Dm_init_payload, DM_LAYOUTS);
}
int Dc_init_step()
{
    return Case_step(NODE_TYPE_JQV, rfdc_addr, dc_counter, dc_node, DC_MESSAGES, Dc_init_payload, DC_LAYOUTS);
}

int Ct_init_step(int mode)
{
    // A run stays with the unit it began with, though the screen may step to another unit while
    // a read goes on: its answers belong to the unit whose node was asked.
    if (node_request.busy == 0) ct_run_unit = cur_dim.index[DIM_AH];
    ct_unit = ct_run_unit;
    bp_addr a{};
    // Looked up anew at every step, but always for the run's unit. Without a node the step ends
    // here and returns 0.
    if (Ref_node(NODE_TYPE_CT, a, hvac_ct_addr, ct_unit) == 0) return 0;
    // Mode 1 reads the unit's settings from the node and mode 5 writes them with an audit entry.
    // Any other mode writes without one.
    const bool menu = mode == 5;
    const bool read = mode == 1;
    if (node_request.busy == 0) {
        ct_index = 0;
    } else if (ct_index < 0 || ct_index >= CT_MESSAGES) {
        // After the last message ct_index equals CT_MESSAGES. Ct_read_step sets -1 after an answer
        // it could not take, which arrives here as a failed run.
        const bool ok = ct_index == CT_MESSAGES;
        ui_effects.message_phrase(ok ? PH_SUCCESS : 3284);
        node_request.busy = 0;
        Gl_putval(0, hvac_ct_year, ct_unit);
        Gl_putval(0, hvac_ct_month, ct_unit);
        Gl_putval(0, hvac_ct_day, ct_unit);
        Stamp_init_result(NODE_TYPE_CT, a.bpidx, ok);
        return 0;
    }
    char what[64];
    std::snprintf(what, sizeof what, "%s %d (%d)", Get_phrase(678), a.node, ct_index + 1);
    ui_effects.message_phrase_text(read ? FPH_Wait_reading_data_from : MPH_Wait_writing_to, what);
    uint8_t buf[INIT_MSG_BUF];
    // A read builds the full message as well; the request differs from a write only in the two
    // mode arguments of Send_node_req and in the wait text.
    const int len = Ct_payload_of(ct_run_unit, ct_index, buf);
    Trace_init_message(point_type_rec[NODE_TYPE_CT].code, a.node, buf, CT_LAYOUTS[ct_index], false);
    if (ct_index == 0 && menu) {
        char name[32] = {};
        Db_gets(name, hvac_unit_name, ct_unit);
        Audit_node(481, a.node, name);
    }
    // From here on the message in flight is ct_index - 1, which is the index Ct_read_step uses for
    // its answer.
    ++ct_index;
    return Send_node_req(NODE_TYPE_CT, a.node, 870, buf, len, read ? 1 : 0, read ? 1 : 2, NODE_TIMEOUT, 0);
}

int Ct_read_step(const uint8_t* answer, int len)
{
    ct_unit = ct_run_unit;  // the answer is the run's unit's, whatever the screen shows now
    bp_addr a{};
    Ref_node(NODE_TYPE_CT, a, hvac_ct_addr, ct_unit);
    // Answers are taken one at a time, so what earlier messages of the run brought stays stored
    // when a later one is refused.
    if (!Ct_take_answer(ct_index - 1, a.node, answer, len)) ct_index = -1;  // the run ends failed
    // Sends the next read request, or closes the run when the index has passed the last message or
    // was just set to -1.
    return Ct_init_step(1);
}
