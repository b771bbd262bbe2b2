// The clock task RTIM.
//
// A one-shot task timer, re-armed after each tick, wakes the task once a second. Each tick
// publishes the clock and advances the running seconds by the clock's progress while it moves
// 0 to 30 s; any other step (or a set of the clock, which requests a resynchronisation) is a
// jump: the running seconds go on by the tick's elapsed second, the offset between local and
// running seconds takes up the jump, and the stored last-change timestamps move with it so
// that the intervals measured against them stay right. Job deadlines are in running seconds,
// so a clock change never makes a job run twice or starve; it only reschedules them once.
//
// Totals held in 32 bits (local and running seconds) are added and compared modulo 2^32, so
// their arithmetic stays defined across the signed limit of 2038.
#include "kernel/rtim.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/params.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/net_effects.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/timer.h"

namespace {

constexpr uint16_t CODE_SET_CLOCK = 790;
constexpr uint16_t HOST_RTIM_ADDR = 0xc8cf;  // unit 200, task 207
constexpr int32_t MAX_STEP = 30;              // larger clock steps count as a change
constexpr int MINUTES_PER_DAY = 1440;
constexpr uint16_t SLOT_FREE = 255;

constexpr int DIGI_COUNT = 255;
constexpr int ANLG_COUNT = 255;
constexpr int CAL_COUNT = 96;
constexpr int MISRO_COUNT = 64;
constexpr int HOLIDAYS = 8;
constexpr int POOLS = 5;
constexpr int POOL_FAILURE_RUN = 3;  // item of info_pool_buffers
constexpr int CIRCUITS = 5 * 40;
constexpr int PANEL_RELAYS = 5 * 42;
constexpr int ZONES = 30;
constexpr int AHU_COUNT = 45;
constexpr int PARTNER_SLOTS = 3;


struct rtim_state {
    uint8_t sync_state = 1;
    uint8_t clock_jumped = 1;
    uint32_t last_tot_sec = 0;
    uint32_t offset = 0;
    uint32_t on_sec = 0;
    int start_count = 0;
    uint8_t broadcast_unit = 0;
    int32_t due_statistics = RTIM_JOB_OFF;
    int32_t due_clock_broadcast = RTIM_JOB_OFF;
    int32_t due_node_time = RTIM_JOB_OFF;
    int32_t due_building_hours = RTIM_JOB_OFF;
    bool node_time_enabled = true;
    int timer_id = 0;
    // Local seconds of the last midnight clock message, so a second update at the same
    // midnight second does not send it again.
    int64_t midnight_sent = -1;
};

rtim_state st;

// Work arrays of the statistics job (module-private so the job needs no large stack frame).
struct stat_buffers {
    uint8_t flags[PANEL_RELAYS > DIGI_COUNT ? PANEL_RELAYS : DIGI_COUNT];
    uint16_t runtime[DIGI_COUNT];
    uint16_t count[DIGI_COUNT];
    int32_t total[DIGI_COUNT];
    int32_t maint[DIGI_COUNT];
    float value[ANLG_COUNT];
    float average[ANLG_COUNT];
    uint8_t sensor[CIRCUITS];
    uint8_t algo[CIRCUITS];
} sb;

int32_t Job_time(int32_t seconds_ahead) { return int32_t(st.on_sec + uint32_t(seconds_ahead)); }

bool Due(int32_t deadline)
{
    return deadline != RTIM_JOB_OFF && int32_t(st.on_sec - uint32_t(deadline)) >= 0;
}

bool Controller() { return !Is_gateway_mode(); }

task_msg* Take_buffer(int retry_ticks)
{
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, retry_ticks, 0);
    return msg;
}

void Clock_record(const date_rec& r, uint8_t out[CLOCK_MSG_SIZE])
{
    std::memset(out, 0, CLOCK_MSG_SIZE);
    std::memcpy(out, &r, sizeof r);
}

// ---- Clock publication -------------------------------------------------------------------

void Shift_timestamps(int32_t jump)
{
    static int32_t v[DIGI_COUNT];
    if (Param_geti(v, digi_last_change, BPINDEX, ALL) == AOK)
        for (int i = 0; i < DIGI_COUNT; ++i)
            if (v[i] != 0)
                Param_putval(int32_t(uint32_t(v[i]) + uint32_t(jump)), digi_last_change, BPINDEX,
                          i + 1);
    if (Param_geti(v, cal_last_change, ALL) == AOK)
        for (int i = 0; i < CAL_COUNT; ++i)
            if (v[i] != 0)
                Param_putval(int32_t(uint32_t(v[i]) + uint32_t(jump)), cal_last_change, i + 1);
    if (!Controller()) return;
    Param_gl_putval(0, mis_ro_next_end_of_delay);
    if (Param_geti(v, mis_ro_end_of_delay, ALL) == AOK)
        for (int i = 0; i < MISRO_COUNT; ++i)
            if (v[i] != 0)
                Param_gl_putval(int32_t(uint32_t(v[i]) + uint32_t(jump)), mis_ro_end_of_delay, i + 1);
}

bool Holiday_includes(int month, int day, int sm, int sd, int em, int ed)
{
    if (month > sm && month < em) return true;
    if (sm == month && em == month) return day >= sd && day <= ed;
    if (month == sm && sm < em) return day >= sd;
    if (month == em && em > sm) return day <= ed;
    return false;
}

// The bits of the configured holiday periods that include the date (bit 8 + n for holiday
// n + 1); none when a setting cannot be read. A period's dates are read only when it is
// configured.
uint16_t Holiday_bits(const date_rec& r)
{
    uint16_t bits = 0;
    for (int n = 0; n < HOLIDAYS; ++n) {
        const int32_t cfg = Param_getval(syst_hol_config, n + 1);
        if (kernel_params.last_read_status() != AOK) return 0;
        if (cfg == 0) continue;
        int32_t dates[4];
        const uint16_t pnums[4] = {syst_hol_start_month, syst_hol_start_day, syst_hol_end_month,
                                   syst_hol_end_day};
        for (int k = 0; k < 4; ++k) {
            dates[k] = Param_getval(pnums[k], n + 1);
            if (kernel_params.last_read_status() != AOK) return 0;
        }
        if (Holiday_includes(r.month, r.day, dates[0], dates[1], dates[2], dates[3]))
            bits = uint16_t(bits | (1u << (8 + n)));
    }
    return bits;
}

uint16_t Day_type(const date_rec& r)
{
    const uint16_t bits = Holiday_bits(r);
    return bits != 0 ? bits : uint16_t(1u << (r.weekday % 7));
}

// A local write of a published clock value, left out when the element already holds it: the
// clock values have no change hook, so such a write would store and report nothing.
void Publish(int32_t value, uint16_t pnum)
{
    if (Param_getval(pnum) == value && kernel_params.last_read_status() == AOK) return;
    Param_putval(value, pnum);
}

void Send_midnight_clock(const date_rec& r)
{
    uint8_t rec[CLOCK_MSG_SIZE];
    Clock_record(r, rec);
    task_msg* msg = Take_buffer(5);
    std::memset(msg->bytes, 0, TASK_MSG_HEADER);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_code(msg, CODE_SET_CLOCK);
    Msg_set_src(msg, uint16_t(this_38_addr * 256 + rtcid));
    Msg_set_dst(msg, HOST_RTIM_ADDR);
    Msg_set_seq(msg, 1);
    Msg_set_link_class(msg, uint8_t(this_38_connport));
    Msg_set_priority(msg, 0);
    Msg_set_rc(msg, 2);
    Msg_set_len(msg, CLOCK_MSG_SIZE);
    std::memcpy(Msg_payload(msg), rec, CLOCK_MSG_SIZE);
    Route_message(msg);
}

// ---- Jobs --------------------------------------------------------------------------------

// Whole-parameter reads and writes of the statistics. form 0: board-point indexed, 1: one
// dimension, 2: two dimensions.
// A count for the reads below that takes every element the parameter has, through the engine.
constexpr int ANY_COUNT = -1;

// Storage codes of the parameters whose elements are copied in one piece (kernel/params.h).
constexpr uint8_t STORED_BYTE = 0;
constexpr uint8_t STORED_WORD = 1;
constexpr uint8_t STORED_LONG = 4;

int Read_words(uint16_t* out, int count, uint16_t pnum, int form)
{
    if (kernel_params.copy_stored(out, count, pnum, form, STORED_WORD, 2)) return AOK;
    if (form == 0) return Param_getw(out, pnum, BPINDEX, ALL);
    if (form == 1) return Param_getw(out, pnum, ALL);
    return Param_getw(out, pnum, ALL, ALL);
}
int Read_longs(int32_t* out, int count, uint16_t pnum, int form)
{
    if (kernel_params.copy_stored(out, count, pnum, form, STORED_LONG, 4)) return AOK;
    if (form == 0) return Param_geti(out, pnum, BPINDEX, ALL);
    if (form == 1) return Param_geti(out, pnum, ALL);
    return Param_geti(out, pnum, ALL, ALL);
}
// All `count` elements of a byte parameter, in the form above.
int Read_bytes(uint8_t* out, int count, uint16_t pnum, int form)
{
    if (kernel_params.copy_stored(out, count, pnum, form, STORED_BYTE, 1)) return AOK;
    if (form == 0) return Param_getb(out, pnum, BPINDEX, ALL);
    if (form == 1) return Param_getb(out, pnum, ALL);
    return Param_getb(out, pnum, ALL, ALL);
}

void Write_words(const uint16_t* in, uint16_t pnum, int form)
{
    if (form == 0) Param_putw(in, pnum, BPINDEX, ALL);
    else if (form == 1) Param_putw(in, pnum, ALL);
    else Param_putw(in, pnum, ALL, ALL);
}
void Write_longs(const int32_t* in, uint16_t pnum, int form)
{
    if (form == 0) Param_puti(in, pnum, BPINDEX, ALL);
    else if (form == 1) Param_puti(in, pnum, ALL);
    else Param_puti(in, pnum, ALL, ALL);
}

void New_day_words(uint16_t today_pnum, uint16_t yesterday_pnum, int form)
{
    static uint16_t w[PANEL_RELAYS > DIGI_COUNT ? PANEL_RELAYS : DIGI_COUNT];
    if (Read_words(w, ANY_COUNT, today_pnum, form) != AOK) return;
    Write_words(w, yesterday_pnum, form);
    if (form == 0) Param_putval(0, today_pnum, BPINDEX, ALL);
    else if (form == 1) Param_putval(0, today_pnum, ALL);
    else Param_putval(0, today_pnum, ALL, ALL);
}

void Roll_over_day(int today)
{
    New_day_words(digi_stat_runtime_today, digi_stat_runtime_yesterday, 0);
    New_day_words(digi_stat_cyc_today, digi_stat_cyc_yesterday, 0);
    New_day_words(anlg_stat_runtime_today, anlg_stat_runtime_yesterday, 0);
    if (Param_getf(sb.average, anlg_stat_avg_today, BPINDEX, ALL) == AOK) {
        Param_putf(sb.average, anlg_stat_avg_yesterday, BPINDEX, ALL);
        Param_putval(0, anlg_stat_avg_today, BPINDEX, ALL);
    }
    Param_putval(0, anlg_stat_avgtime_today, BPINDEX, ALL);
    New_day_words(lite_pstat_runtime_today, lite_pstat_runtime_yesterday, 2);
    New_day_words(lite_pstat_cyc_today, lite_pstat_cyc_yesterday, 2);
    New_day_words(lite_cstat_runtime_today, lite_cstat_runtime_yesterday, 2);
    New_day_words(lite_cstat_cyc_today, lite_cstat_cyc_yesterday, 2);
    New_day_words(lite_zstat_runtime_today, lite_zstat_runtime_yesterday, 1);
    New_day_words(lite_zstat_cyc_today, lite_zstat_cyc_yesterday, 1);
    Param_putval(today, syst_stat_day);
}

// One minute of runtime for every element whose flag in sb.flags says it runs: runtime today
// (capped at a day's minutes), total runtime and maintenance minutes.
void Count_runtime(int n, uint16_t runtime_pnum, uint16_t total_pnum, uint16_t maint_pnum, int form)
{
    // Nothing runs: nothing to count, and the counters need not be read.
    if (std::all_of(sb.flags, sb.flags + n, [](uint8_t f) { return f == 0; })) return;
    if ((Read_words(sb.runtime, n, runtime_pnum, form) | Read_longs(sb.total, n, total_pnum, form) |
         Read_longs(sb.maint, n, maint_pnum, form)) != AOK)
        return;
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        if (!sb.flags[i] || sb.runtime[i] >= MINUTES_PER_DAY) continue;
        ++sb.runtime[i];
        sb.total[i] = int32_t(uint32_t(sb.total[i]) + 1u);
        sb.maint[i] = int32_t(uint32_t(sb.maint[i]) + 1u);
        changed = true;
    }
    if (!changed) return;
    Write_words(sb.runtime, runtime_pnum, form);
    Write_longs(sb.total, total_pnum, form);
    Write_longs(sb.maint, maint_pnum, form);
}

void Count_digital_inputs()
{
    if (Read_bytes(sb.flags, DIGI_COUNT, digi_current_value, 0) == AOK)
        Count_runtime(DIGI_COUNT, digi_stat_runtime_today, digi_stat_total_runtime,
                      digi_stat_maint_mins, 0);
}

// Tenths of a float value as stored (rounded half away from zero).
int64_t Tenths(float v) { return int64_t(std::llround(double(v) * 10.0)); }

// Sensor inputs that control a running circuit: runtime while the value is non-zero, and the
// day's running average. The average is computed in 64 bits (n x average overflows 16 bits
// within a day) and stored clamped to the parameter's range.
// A circuit whose sensor input counts: one named, and the circuit running.
bool Sensor_counts(int c) { return sb.sensor[c] != 0 && sb.algo[c] == 0; }

void Count_circuit_sensors()
{
    if ((Read_bytes(sb.sensor, CIRCUITS, rfct_temp_cntl_vo, 2) | Read_bytes(sb.algo, CIRCUITS, rfct_algo_status, 2)) != AOK)
        return;
    // No circuit counts: the sensors' statistics need not be read.
    bool any = false;
    for (int c = 0; c < CIRCUITS && !any; ++c) any = Sensor_counts(c);
    if (!any) return;
    if ((Param_getf(sb.value, anlg_current_value, BPINDEX, ALL) |
         Param_getw(sb.runtime, anlg_stat_runtime_today, BPINDEX, ALL) |
         Param_geti(sb.total, anlg_stat_total_runtime, BPINDEX, ALL) |
         Param_getw(sb.count, anlg_stat_avgtime_today, BPINDEX, ALL) |
         Param_getf(sb.average, anlg_stat_avg_today, BPINDEX, ALL)) != AOK)
        return;
    bool changed = false;
    for (int c = 0; c < CIRCUITS; ++c) {
        const int s = sb.sensor[c];
        if (!Sensor_counts(c) || s > ANLG_COUNT) continue;
        const int k = s - 1;
        if (sb.runtime[k] >= MINUTES_PER_DAY) continue;
        if (sb.value[k] != 0.0f) {
            ++sb.runtime[k];
            sb.total[k] = int32_t(uint32_t(sb.total[k]) + 1u);
        }
        // Several circuits may share one sensor; the sample count saturates instead of
        // wrapping to 0 and dividing by it.
        if (sb.count[k] < 0xFFFF) ++sb.count[k];
        const int64_t n = sb.count[k];
        int64_t avg = ((n - 1) * Tenths(sb.average[k]) + Tenths(sb.value[k])) / n;
        if (avg > INT16_MAX) avg = INT16_MAX;
        if (avg < INT16_MIN) avg = INT16_MIN;
        sb.average[k] = float(double(avg) / 10.0);
        changed = true;
    }
    if (!changed) return;
    Param_putw(sb.runtime, anlg_stat_runtime_today, BPINDEX, ALL);
    Param_puti(sb.total, anlg_stat_total_runtime, BPINDEX, ALL);
    Param_putw(sb.count, anlg_stat_avgtime_today, BPINDEX, ALL);
    Param_putf(sb.average, anlg_stat_avg_today, BPINDEX, ALL);
}

void Count_lighting()
{
    if (Read_bytes(sb.flags, PANEL_RELAYS, lite_powerlink_state, 2) == AOK)
        Count_runtime(PANEL_RELAYS, lite_pstat_runtime_today, lite_pstat_total_runtime,
                      lite_pstat_maint_mins, 2);
    if (Read_bytes(sb.flags, PANEL_RELAYS, lite_cutler_state, 2) == AOK)
        Count_runtime(PANEL_RELAYS, lite_cstat_runtime_today, lite_cstat_total_runtime,
                      lite_cstat_maint_mins, 2);
    uint8_t status[ZONES];
    if (Read_bytes(status, ZONES, lite_zone_status, 1) == AOK) {
        for (int z = 0; z < ZONES; ++z) {
            const uint8_t s = status[z];
            sb.flags[z] = s == 0 || s == 2 || (s >= 4 && s <= 7);
        }
        Count_runtime(ZONES, lite_zstat_runtime_today, lite_zstat_total_runtime,
                      lite_zstat_maint_mins, 1);
    }
}

void Statistics_job()
{
    if (Param_getval(syst_io_network_status) == 255) {
        for (int p = 1; p <= POOLS; ++p) {
            const int32_t run = Param_getval(info_pool_buffers, p, POOL_FAILURE_RUN);
            if (kernel_params.last_read_status() == AOK)
                Param_putval(run > 4 ? run - 4 : 0, info_pool_buffers, p, POOL_FAILURE_RUN);
        }
    }
    const int32_t today = Param_getval(syst_current_day);
    if (today != Param_getval(syst_stat_day)) Roll_over_day(today);
    Count_digital_inputs();
    Count_circuit_sensors();
    Count_lighting();
}

// The holiday number 1-8 when exactly one holiday period is active today, else 0.
int Holiday_number()
{
    const uint32_t h = uint32_t(Param_getval(syst_current_bit_day)) >> 8 & 0xFF;
    if (h == 0 || (h & (h - 1)) != 0) return 0;
    int n = 1;
    for (uint32_t b = h; b > 1; b >>= 1) ++n;
    return n;
}

uint8_t Day_byte()
{
    const int holiday = Holiday_number();
    if (holiday) return uint8_t(holiday + 6);
    return uint8_t(Param_getval(syst_current_dow) % 7);
}

// The 16-bit time and the day byte, in a buffer as large as any object so that the object's
// size, whatever the node-type table says, never reads beyond it.
void Time_value(uint8_t* value)
{
    const uint16_t now = uint16_t(Param_getval(syst_current_time));
    std::memcpy(value, &now, sizeof now);
    value[2] = Day_byte();
}

uint16_t Broadcast_addr(int local) { return uint16_t(st.broadcast_unit * 256 + local); }

void Node_time_job()
{
    if (Param_getval(refr_num_of_sctn_groups) == 0 || !st.node_time_enabled ||
        Param_getval(syst_io_network_status) != 255)
        return;
    uint8_t value[256] = {};
    Time_value(value);
    net_effects.send_node_time(value, Broadcast_addr(1), Broadcast_addr(rtcid));
}

void Building_hours_job()
{
    int ahus = Param_getval(hvac_num_of_ahu);
    if (ahus > AHU_COUNT) ahus = AHU_COUNT;
    bool wanted = false;
    for (int a = 1; a <= ahus && !wanted; ++a) wanted = Param_getval(hvac_cntl_mthd, a) == 2;
    if (!wanted || Param_getval(syst_io_network_status) != 255) return;

    uint16_t open, close;
    const int holiday = Holiday_number();
    if (holiday) {
        open = uint16_t(Param_getval(syst_hol_open_time, holiday));
        close = uint16_t(Param_getval(syst_hol_close_time, holiday));
    } else {
        int dow = Param_getval(syst_current_dow);
        if (dow < 1 || dow > 7) dow = 1;
        open = uint16_t(Param_getval(syst_building_hours_open, dow));
        close = uint16_t(Param_getval(syst_building_hours_closed, dow));
    }
    uint8_t hours[256] = {};
    std::memcpy(hours, &open, 2);
    std::memcpy(hours + 2, &close, 2);
    uint8_t value[256] = {};
    Time_value(value);
    net_effects.send_building_hours(hours, value, Broadcast_addr(1), Broadcast_addr(rtcid));
}

// ---- Messages ----------------------------------------------------------------------------

void Timer_callback(int timer_id) { Send_timer_tick(timer_id, rtcid, 3); }

void Handle_start(const task_msg* msg)
{
    ++st.start_count;
    if (st.start_count == 1) {
        Update_system_clock(0);
        st.broadcast_unit = Msg_len(msg) >= 1 ? Msg_payload(msg)[0] : uint8_t(this_unit_addr);
        st.due_statistics = Job_time(15);
        if (Controller()) st.due_clock_broadcast = Job_time(45);
        st.clock_jumped = 0;
        int id = 0;
        if (Create_timer(&id, 0, Timer_callback) != 0) {
            PcPrintf("ERROR: RTIM: no timer slot for the clock tick\n");
            return;
        }
        st.timer_id = id;
        Start_timer(id, Ms_to_ticks(1000));
    } else if (st.start_count == 2 && Controller()) {
        st.due_node_time = Job_time(30);
    }
}

void Handle_tick()
{
    Update_system_clock(1);
    if (st.clock_jumped) {
        st.clock_jumped = 0;
        st.due_statistics = Job_time(15);
        if (Controller()) {
            st.due_clock_broadcast = Job_time(45);
            if (st.start_count >= 2) {
                if (st.due_building_hours == RTIM_JOB_OFF) {
                    st.due_node_time = Job_time(30);
                } else {
                    st.due_building_hours = Job_time(30);
                    st.due_node_time = RTIM_JOB_OFF;
                }
            }
        }
    } else {
        if (Due(st.due_statistics)) {
            Statistics_job();
            st.due_statistics = Job_time(60);
        }
        if (Controller()) {
            if (Due(st.due_clock_broadcast)) {
                Send_clock_to_partners(nullptr);
                st.due_clock_broadcast = Job_time(360);
            }
            if (Due(st.due_node_time)) {
                Node_time_job();
                st.due_node_time = RTIM_JOB_OFF;
                st.due_building_hours = Job_time(30);
            } else if (Due(st.due_building_hours)) {
                Building_hours_job();
                st.due_node_time = Job_time(330);
                st.due_building_hours = RTIM_JOB_OFF;
            }
        }
    }
    if (st.timer_id) Start_timer(st.timer_id, Ms_to_ticks(1000));
}

// A clock may be set by this unit's own tasks, by a controller on the controller network, or
// by a gateway of this controller that holds a connection slot.
bool Accepted_clock_source(uint16_t source)
{
    const int unit = source >> 8;
    if (unit == this_unit_addr || unit < 10) return true;
    if (Controller() && unit >= 100 && unit <= 129 && unit % 20 == this_38_addr) {
        for (int slot = 1; slot <= PARTNER_SLOTS; ++slot) {
            const int32_t info = Param_getval(syst_uconn_info, slot + 1);
            if (kernel_params.last_read_status() == AOK && info != SLOT_FREE && info % 20 + 100 == unit) return true;
        }
    }
    return false;
}

void Forward_to_host(const task_msg* msg)
{
    task_msg* copy = Take_buffer(1);
    std::memcpy(copy->bytes, msg->bytes, TASK_MSG_HEADER + CLOCK_MSG_SIZE);
    Msg_set_len(copy, CLOCK_MSG_SIZE);
    Msg_set_seq(copy, 1);
    Msg_set_src(copy, uint16_t(this_38_addr * 256 + rtcid));
    Msg_set_dst(copy, HOST_RTIM_ADDR);
    Route_message(copy);
}

void Set_controller_clock(const task_msg* msg, date_rec rec, bool fallback)
{
    const uint16_t source = Msg_src(msg);
    const bool set = Set_date_time(&rec) == 1;
    if (set) {
        date_rec now{};
        Get_date_time(&now);
        Request_clock_resync();
        PcPrintf("RTIM: clock set to %02u/%02u/%02u%02u %02u:%02u:%02u%s by 0x%04x\n",
                 unsigned(now.month), unsigned(now.day), unsigned(now.century),
                 unsigned(now.year), unsigned(now.hour), unsigned(now.minute),
                 unsigned(now.second), fallback ? " (after fall-back)" : "", unsigned(source));
        if (fallback) now.hour = uint8_t(now.hour + CLOCK_FALLBACK_MARK);
        Send_clock_to_partners(&now);
        if (Msg_seq(msg) == 0) Forward_to_host(msg);
        if (fallback) {
            Param_putval(0, syst_dst_active);
            return;
        }
    } else {
        PcPrintf("ERROR: RTIM: invalid clock record from 0x%04x, clock unchanged\n",
                 unsigned(source));
    }
    // A refused record moved no clock, so its fall-back mark is not taken as done.
    Update_dst_flag();
}

void Set_gateway_offset(const task_msg* msg, const date_rec& rec)
{
    const uint16_t source = Msg_src(msg);
    if (!Is_valid_date_time(&rec)) {
        PcPrintf("ERROR: RTIM: invalid clock record from 0x%04x, offset unchanged\n",
                 unsigned(source));
        return;
    }
    const int32_t old_offset = clock_offset_secs;
    clock_offset_secs = 0;
    const int64_t pc = Secs_since_1970(nullptr);
    clock_offset_secs = old_offset;
    const int64_t offset = pc - int64_t(Secs_since_1970(&rec));
    if (offset < INT32_MIN || offset > INT32_MAX) {
        PcPrintf("ERROR: RTIM: clock record from 0x%04x out of reach, offset unchanged\n",
                 unsigned(source));
        return;
    }
    PcPrintf("RTIM: controller clock %02u/%02u/%02u%02u %02u:%02u:%02u from 0x%04x, offset %d s\n",
             unsigned(rec.month), unsigned(rec.day), unsigned(rec.century), unsigned(rec.year),
             unsigned(rec.hour), unsigned(rec.minute), unsigned(rec.second), unsigned(source),
             int(offset));
    if (int32_t(offset) != old_offset) {
        clock_offset_secs = int32_t(offset);
        Request_clock_resync();
    }
}

void Handle_set_clock(const task_msg* msg)
{
    const uint16_t source = Msg_src(msg);
    if (Msg_len(msg) < CLOCK_MSG_SIZE) {
        PcPrintf("ERROR: RTIM: clock message of %u bytes from 0x%04x refused\n",
                 unsigned(Msg_len(msg)), unsigned(source));
        return;
    }
    if (!Accepted_clock_source(source)) {
        PcPrintf("ERROR: RTIM: clock set from 0x%04x refused\n", unsigned(source));
        return;
    }
    date_rec rec;
    std::memcpy(&rec, Msg_payload(msg), sizeof rec);
    const bool fallback = rec.hour >= CLOCK_FALLBACK_MARK;
    if (fallback) rec.hour = uint8_t(rec.hour - CLOCK_FALLBACK_MARK);
    if (Controller())
        Set_controller_clock(msg, rec, fallback);
    else
        Set_gateway_offset(msg, rec);
    Update_system_clock(0);
}

// ---- Sunrise and sunset ------------------------------------------------------------------

// The controller's site: Atlanta, Georgia (degrees, north and east positive).
constexpr double SITE_LATITUDE = 33.749;
constexpr double SITE_LONGITUDE = -84.388;

constexpr double PI = 3.14159265358979323846;
constexpr double RADEG = 180.0 / PI;
double Sind(double x) { return std::sin(x / RADEG); }
double Cosd(double x) { return std::cos(x / RADEG); }
double Atan2d(double y, double x) { return RADEG * std::atan2(y, x); }
double Acosd(double x) { return RADEG * std::acos(x); }
double Revolution(double x) { return x - 360.0 * std::floor(x / 360.0); }
double Rev180(double x) { return x - 360.0 * std::floor(x / 360.0 + 0.5); }

// Sunrise and sunset in UTC hours for the altitude; 0, -1 (below all day) or +1 (above).
int Sun_times(int year, int month, int day, double altitude, double* rise, double* set)
{
    const long days = 367L * year - (7L * (year + (month + 9) / 12)) / 4 + (275L * month) / 9 +
                      day - 730530L;
    const double d = double(days) + 0.5 - SITE_LONGITUDE / 360.0;
    const double sidtime = Revolution(818.9874 + 0.985647352 * d) + 180.0 + SITE_LONGITUDE;

    const double m = Revolution(356.0470 + 0.9856002585 * d);
    const double w = 282.9404 + 4.70935e-5 * d;
    const double e = 0.016709 - 1.151e-9 * d;
    const double ea = m + e * RADEG * Sind(m) * (1.0 + e * Cosd(m));
    const double xv = Cosd(ea) - e;
    const double yv = std::sqrt(1.0 - e * e) * Sind(ea);
    const double r = std::sqrt(xv * xv + yv * yv);
    const double lon = Revolution(Atan2d(yv, xv) + w);

    const double x = r * Cosd(lon);
    const double y0 = r * Sind(lon);
    const double obliquity = 23.4393 - 3.563e-7 * d;
    const double z = y0 * Sind(obliquity);
    const double y = y0 * Cosd(obliquity);
    const double ra = Atan2d(y, x);
    const double dec = Atan2d(z, std::sqrt(x * x + y * y));

    const double tsouth = 12.0 - Rev180(sidtime - ra) / 15.0;
    altitude -= 0.2666 / r;  // the upper limb touches the horizon
    const double cost = (Sind(altitude) - Sind(SITE_LATITUDE) * Sind(dec)) /
                        (Cosd(SITE_LATITUDE) * Cosd(dec));
    int rc = 0;
    double t;
    if (cost >= 1.0) {
        rc = -1;
        t = 0.0;
    } else if (cost <= -1.0) {
        rc = 1;
        t = 12.0;
    } else {
        t = Acosd(cost) / 15.0;
    }
    *rise = tsouth - t;
    *set = tsouth + t;
    return rc;
}

void Split_hours(double hours, int* h, int* m)
{
    hours = hours - 24.0 * std::floor(hours / 24.0);
    int minutes = int(std::lround(hours * 60.0)) % MINUTES_PER_DAY;
    *h = minutes / 60;
    *m = minutes % 60;
}

}  // namespace

// ---- Public ------------------------------------------------------------------------------

void Rtim_reset()
{
    if (st.timer_id) Delete_timer(st.timer_id);
    st = rtim_state{};
}

void Rtim_install()
{
    Rtim_reset();
    Set_task_entry(rtcid, Rtim_task);
}

void Rtim_task(task_msg* msg)
{
    Mark_task_running(rtcid);
    if (!msg) return;
    switch (Msg_kind(msg)) {
    case MSG_KIND_START: Handle_start(msg); break;
    case MSG_KIND_TIMER: Handle_tick(); break;
    case MSG_KIND_DATA:
        if (Msg_rc(msg) != MSG_RC_NO_RECEIVER && Msg_code(msg) == CODE_SET_CLOCK)
            Handle_set_clock(msg);
        break;
    default: break;
    }
    Release_buffer(msg, rtcid);
}

void Update_system_clock(int elapsed)
{
    date_rec r{};
    Get_date_time(&r);
    const int year = r.century * 100 + r.year;
    const int32_t day_sec = r.hour * 3600 + r.minute * 60 + r.second;
    const uint32_t total = Secs_since_1970(&r);

    Publish(year, syst_current_year);
    Publish(r.month, syst_current_month);
    Publish(r.day, syst_current_day);
    Publish(r.weekday, syst_current_dow);
    Publish(r.hour * 100 + r.minute, syst_current_time);
    Publish(r.hour * 60 + r.minute, syst_current_day_min);
    Publish(day_sec, syst_current_day_sec);
    Publish(r.second, syst_current_min_sec);
    Publish(int32_t(total), syst_current_tot_sec);

    bool resync = st.sync_state == 2;
    if (st.sync_state == 0) {
        const int32_t step = int32_t(total - st.last_tot_sec);
        if (step >= 0 && step <= MAX_STEP)
            st.on_sec += uint32_t(step);
        else
            resync = true;
    } else if (st.sync_state == 1) {
        st.sync_state = 0;
        st.clock_jumped = 1;
        st.on_sec = uint32_t(elapsed);
        st.offset = total - st.on_sec;
    }
    if (resync) {
        st.sync_state = 0;
        st.clock_jumped = 1;
        if (elapsed) st.on_sec += uint32_t(elapsed);
        const int32_t jump = int32_t(total - st.on_sec - st.offset);
        if (jump != 0) {
            st.offset += uint32_t(jump);
            Shift_timestamps(jump);
        }
    }
    Publish(int32_t(st.on_sec), syst_current_on_sec);
    st.last_tot_sec = total;

    Publish(Day_type(r), syst_current_bit_day);

    if (this_unit_addr == 0 && day_sec == 0 && st.midnight_sent != int64_t(total)) {
        st.midnight_sent = int64_t(total);
        Send_midnight_clock(r);
    }
}

int Request_clock_resync()
{
    const int previous = st.sync_state;
    if (st.sync_state == 0) st.sync_state = 2;
    return previous;
}

void Send_clock_to_partners(const date_rec* r)
{
    if (!Controller() || Param_getval(syst_num_of_connected_units) <= 1) return;
    date_rec now{};
    if (!r) {
        Get_date_time(&now);
        r = &now;
    }
    uint8_t rec[CLOCK_MSG_SIZE];
    Clock_record(*r, rec);
    Send_partner_message(CODE_SET_CLOCK, rec, 0xffff, rtcid, rtcid);
}

void Rtim_set_node_time_enabled(bool enabled) { st.node_time_enabled = enabled; }

int Log_sun_rise_set(int year, int month, int day)
{
    double rise = 0, set = 0;
    const int rc = Sun_times(year, month, day, -0.5833, &rise, &set);
    if (rc < 0) {
        PcPrintf("Sun below horizon\n");
        return rc;
    }
    if (rc > 0) {
        PcPrintf("Sun above horizon\n");
        return rc;
    }
    const double zone = double(Param_getval(syst_utc_time_zone_offset) / 100);
    int rh, rm, sh, sm;
    Split_hours(rise + zone, &rh, &rm);
    Split_hours(set + zone, &sh, &sm);
    PcPrintf("Sun rises %d.%dh, sets %d.%dh\n", rh, rm, sh, sm);
    return 0;
}

rtim_view Rtim_state()
{
    return rtim_view{st.sync_state,       st.clock_jumped,      int32_t(st.last_tot_sec),
                     int32_t(st.offset),  st.start_count,       st.broadcast_unit,
                     st.due_statistics,   st.due_clock_broadcast, st.due_node_time,
                     st.due_building_hours, st.timer_id};
}
