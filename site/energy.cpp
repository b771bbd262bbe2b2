// Energy monitoring and energy history; see energy.h.
//
// Each run reads every configured meter once. A meter's slots follow its demand window: up to 15
// minutes four 15-second slots a minute (every run), up to 30 minutes two 30-second slots (every
// second run), longer windows one 60-second slot a minute (every fourth run). The demand is the
// energy of the whole ring scaled to an hour; the running total is kept as whole kWh plus the Wh
// below 1000, so that no slot's energy is lost to rounding.
#include "site/energy.h"

#include <cstring>

#include "Database/board_points.h"
#include "Database/changed_writes.h"
#include "Database/db_access.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "site/misc_points.h"

namespace {

constexpr int SLOTS_MAX = 60;
constexpr int NODE_TYPE_METER = 7;
constexpr uint16_t CODE_DEMAND = 940;
constexpr int TASK_BOOL = 215;
constexpr int TASK_DEML = 216;
constexpr int32_t COUNT_RANGE = 65536;
constexpr uint16_t NO_DAY = 0xFFFF;

// History record fields (1-based as the records are described).
enum : int {
    F_DAY = 1, F_FIRST_MIN, F_LAST_MIN, F_DEMANDS, F_PEAK_MIN, F_PEAK, F_START_HI, F_START_LO,
    F_USED_HI, F_USED_LO, F_METER,
};

struct hist_record {
    uint16_t f[EMON_HIST_FIELDS + 1];  // f[1..11]
};

// Module state: the sample phase, and per meter the kilowatt accumulators and the day of the
// last hourly reading (so that meters of different sites of the day restart apart). Everything
// else of a meter lives in parameters that the image keeps; the day is taken again from the
// meter's history at its first run after a start.
uint8_t sample_phase = 0;
int64_t kw_sum[EMON_METERS + 1];
uint32_t kw_count[EMON_METERS + 1];
uint16_t meter_day[EMON_METERS + 1];

struct stats_result {
    uint8_t count = 0;
    uint16_t first_found = NO_DAY, last_found = NO_DAY;
    uint32_t sum = 0;
    uint16_t peak = 0, peak_day = NO_DAY, peak_minute = NO_DAY;
    uint16_t first = 0, last = 0;
} stats;

hist_record Read_record(int r)
{
    hist_record rec{};
    Db_getw(rec.f + 1, emon_hist, r + 1, ALL);
    return rec;
}

void Write_record(int r, const hist_record& rec) { Db_putw(rec.f + 1, emon_hist, r + 1, ALL); }

// Frees the records of meter (every record in use when meter is 0); with day set, only the
// records of that day.
void Free_records(int meter, int day = -1)
{
    for (int r = 0; r < EMON_HIST_RECORDS; ++r) {
        hist_record rec = Read_record(r);
        if (rec.f[F_METER] == EMON_FREE_RECORD) continue;
        if (meter != 0 && rec.f[F_METER] != meter) continue;
        if (day >= 0 && rec.f[F_DAY] != day) continue;
        rec.f[F_METER] = EMON_FREE_RECORD;
        Write_record(r, rec);
    }
}

void Init_record(int r, int meter, int kind, uint32_t value, uint16_t day, uint16_t minute)
{
    hist_record rec{};
    rec.f[F_DAY] = day;
    rec.f[F_METER] = uint16_t(meter);
    if (kind == EMON_LOG_DEMAND) {
        rec.f[F_FIRST_MIN] = rec.f[F_LAST_MIN] = 0xFFFF;
        rec.f[F_PEAK_MIN] = minute;
        rec.f[F_PEAK] = uint16_t(value);
    } else {
        rec.f[F_FIRST_MIN] = rec.f[F_LAST_MIN] = rec.f[F_PEAK_MIN] = minute;
        rec.f[F_START_HI] = uint16_t(value >> 16);
        rec.f[F_START_LO] = uint16_t(value);
    }
    Write_record(r, rec);
}

// The count before v when the 16-bit count went down: a count near the top that passed 65535
// wrapped (last - 65536); anything else restarted from 0.
int32_t Corrected_last(int32_t last, int32_t v)
{
    return last >= COUNT_RANGE / 2 && v < COUNT_RANGE / 2 ? last - COUNT_RANGE : 0;
}

// The day of the meter's last reading before this run of the task: its current history
// record's day, which outlives a restart; today when the meter keeps no record. So the first
// hourly reading after a restart on a later day starts the daily total afresh.
uint16_t Day_of_last_reading(int m, uint16_t today)
{
    const int i = Db_getval(emon_emon_index, m);
    if (i < 0 || i >= EMON_HIST_RECORDS) return today;
    const hist_record rec = Read_record(i);
    return rec.f[F_METER] == m && rec.f[F_DAY] != 0 ? rec.f[F_DAY] : today;
}

void Send_demand(int32_t demand_tenths)
{
    task_msg* msg = nullptr;
    // No retry when no buffer is free: the next run sends a newer demand.
    if (!Get_buffer(0, &msg) || !msg) return;
    Emon_fill_demand_message(msg, int16_t(demand_tenths));
    Route_message(msg);
}

}  // namespace

void Emon_fill_demand_message(task_msg* msg, int16_t demand_tenths)
{
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_code(msg, CODE_DEMAND);
    Msg_set_src(msg, uint16_t(this_38_addr * 256 + TASK_BOOL));
    Msg_set_dst(msg, uint16_t(this_38_addr * 256 + TASK_DEML));
    Msg_set_subaddr(msg, 0);
    Msg_set_seq(msg, 7);
    Msg_set_flags(msg, 0);
    Msg_set_link_class(msg, 0);
    Msg_set_priority(msg, 3);
    Msg_set_rc(msg, 2);
    Msg_set_len(msg, 2);
    const uint16_t d = uint16_t(demand_tenths);
    std::memcpy(Msg_payload(msg), &d, 2);
}

namespace {

void Update_meter(int m)
{
    const int addr = Db_getval(emon_addr, m);
    if (addr == 0) return;
    const int kind = Db_getval(emon_is_an_emon, m);
    const uint16_t input_ref = kind == EMON_PULSE_METER ? emon_pulse_input : emon_uwj_kw_input;
    if (kind != EMON_PULSE_METER && kind != EMON_KW_METER) return;
    const int input = Db_getval(input_ref, m);
    if (input == 0) return;

    // The meter's node mirrors the status of the I/O module that carries its input.
    bp_addr in{}, node{};
    if (Bp_addr_get(&in, input_ref, m) == AOK && in.form == 20 && Bp_addr_get(&node, emon_addr, m) == AOK &&
        node.node != 0) {
        const int status = Db_getval(dbsy_node_status_xjt, int(in.node), int(in.module));
        Gl_putval(status, dbsy_node_status, NODE_TYPE_METER, int(node.node));
        if (status == 1)
            Gl_putval(Db_getval(syst_current_on_sec), dbsy_last_msg_time, NODE_TYPE_METER, int(node.node));
    }

    int32_t last = Db_getval(emon_last_sample, m);
    if (Db_checkbp(input_ref, m) == 0) {
        if (last != EMON_NOT_CONFIGURED) Db_putval(EMON_NOT_CONFIGURED, emon_last_sample, m);
        return;
    }
    if (last >= EMON_NOT_CONFIGURED) {
        Db_putval(EMON_NO_PREVIOUS, emon_last_sample, m);
        return;
    }
    int32_t v;
    if (kind == EMON_PULSE_METER) {
        v = Db_getval(anlg_count, BPINDEX, input);
    } else {
        v = int32_t(Db_getfval(anlg_current_value, BPINDEX, input));
        kw_sum[m] += v;
        ++kw_count[m];
    }
    if (last == EMON_NO_PREVIOUS) last = v;
    else if (v < last) last = Corrected_last(last, v);

    int window = Db_getval(emon_sample_window_time, m);
    if (window < 1) window = 1;
    if (window > SLOTS_MAX) window = SLOTS_MAX;
    int slots, slot_secs;
    if (window > 30) {
        if (sample_phase != 0) return;
        slots = window;
        slot_secs = 60;
    } else if (window > 15) {
        if (sample_phase % 2 != 0) return;
        slots = 2 * window;
        slot_secs = 30;
    } else {
        slots = 4 * window;
        slot_secs = 15;
    }

    int64_t e;
    if (kind == EMON_PULSE_METER) {
        e = int64_t(v - last) * Db_getval(emon_watt_hours_per_pulse, m);
    } else {
        e = kw_count[m] != 0 ? kw_sum[m] * 1000 * slot_secs / (int64_t(kw_count[m]) * 3600) : 0;
        kw_sum[m] = 0;
        kw_count[m] = 0;
        v = 0;
    }
    int index = Db_getval(emon_sample_index, m);
    if (index < 1 || index > slots) index = 1;
    Db_putval(int32_t(e), emon_samples, m, index);
    Db_putval(v, emon_last_sample, m);
    Db_putval(index + 1 > slots ? 1 : index + 1, emon_sample_index, m);

    int32_t ring[SLOTS_MAX] = {};
    Db_geti(ring, emon_samples, m, ALL);
    int64_t ring_sum = 0;
    for (int i = 0; i < slots; ++i) ring_sum += ring[i];
    const double demand = double(ring_sum * 60 / window) / 1000.0;

    const int64_t t = int64_t(Db_getval(emon_total_consumption, m, 2)) + e;
    const int64_t kwh = int64_t(Db_getval(emon_total_consumption, m, 1)) + t / 1000;
    Db_putval(int32_t(t % 1000), emon_total_consumption, m, 2);
    Db_putval(int32_t(kwh), emon_total_consumption, m, 1);
    const uint32_t total = uint32_t(kwh * 10 + ((t % 1000) + 50) / 100);

    const uint32_t now = Secs_since_1970();
    // Taken before this run logs into the meter's history, which may begin a new day record.
    if (meter_day[m] == 0) meter_day[m] = Day_of_last_reading(m, uint16_t(now / 86400));
    if (Db_getval(syst_current_day_min) % 60 < 5) {
        if (Db_getval(octl_emon_kwh_last_hour_stored, BPINDEX, addr) == 0) {
            const double hourly = double(total) - Db_getfval(octl_emon_kwh_last_hour_value, BPINDEX, addr);
            Gl_putfval(float(hourly), octl_emon_acc_kwh_hourly, BPINDEX, addr);
            Gl_putfval(float(total), octl_emon_kwh_last_hour_value, BPINDEX, addr);
            Gl_putval(1, octl_emon_kwh_last_hour_stored, BPINDEX, addr);
            const uint16_t day = uint16_t(now / 86400);
            double daily = Db_getfval(octl_emon_acc_kwh_daily, BPINDEX, addr);
            if (day != meter_day[m]) {
                daily = 0;
                meter_day[m] = day;
            }
            Gl_putfval(float(daily + hourly), octl_emon_acc_kwh_daily, BPINDEX, addr);
        }
    } else {
        Gl_putval_changed(0, octl_emon_kwh_last_hour_stored, BPINDEX, addr);
    }

    if (demand > Db_getfval(octl_emon_peak_kw, BPINDEX, addr)) {
        Gl_putfval(float(demand), octl_emon_peak_kw, BPINDEX, addr);
        Gl_putval(int32_t(now), octl_emon_last_peak_kw_time, BPINDEX, addr);
    }
    // The running total and the demand, written when they changed.
    Gl_putfval_changed(float(total), octl_emon_acc_kwh, BPINDEX, addr);
    Gl_putfval_changed(float(demand), octl_emon_cur_kw, BPINDEX, addr);

    const int32_t demand_tenths = Round_tenths(demand);
    if (Db_getval(emon_hist_enable, m) != 0) {
        Energy_log(m, EMON_LOG_TOTAL, total);
        Energy_log(m, EMON_LOG_DEMAND, uint32_t(demand_tenths));
    }
    if (m == Db_getval(dlim_use_emon)) Send_demand(demand_tenths);
}

}  // namespace

void Emon_reset()
{
    sample_phase = 0;
    std::memset(kw_sum, 0, sizeof kw_sum);
    std::memset(kw_count, 0, sizeof kw_count);
    std::memset(meter_day, 0, sizeof meter_day);
    stats = stats_result{};
}

void Emon_update()
{
    for (int m = 1; m <= EMON_METERS; ++m) Update_meter(m);
    sample_phase = uint8_t((sample_phase + 1) % 4);
}

void Energy_log(int meter, int kind, uint32_t value)
{
    if (meter < 1 || meter > EMON_METERS || (kind != EMON_LOG_DEMAND && kind != EMON_LOG_TOTAL)) {
        PcPrintf("ERROR: Energy_log: meter %d kind %d refused\n", meter, kind);
        return;
    }
    const uint32_t now = Secs_since_1970();
    const uint16_t day = uint16_t(now / 86400);
    const uint16_t minute = uint16_t(now % 86400 / 60);
    int g = Db_getval(emon_hist_index);
    int i = Db_getval(emon_emon_index, meter);
    if (g >= EMON_HIST_RECORDS || i >= EMON_HIST_RECORDS) {
        if (g >= EMON_HIST_RECORDS) {
            Free_records(0);
            g = i = 0;
        } else {
            Free_records(meter);
            g = (g + 1) % EMON_HIST_RECORDS;
            i = g;
        }
        Init_record(i, meter, kind, value, day, minute);
        Db_putval(g, emon_hist_index);
        Db_putval(i, emon_emon_index, meter);
    } else {
        const hist_record cur = Read_record(i);
        // A new day, or the meter's record was taken over by another meter: the meter goes on
        // in a record of its own rather than writing into the other meter's day.
        if (cur.f[F_METER] != meter || cur.f[F_DAY] != day) {
            g = (g + 1) % EMON_HIST_RECORDS;
            i = g;
            Free_records(meter, day);
            Init_record(i, meter, kind, value, day, minute);
            Db_putval(g, emon_hist_index);
            Db_putval(i, emon_emon_index, meter);
        }
    }
    hist_record rec = Read_record(i);
    if (kind == EMON_LOG_DEMAND) {
        ++rec.f[F_DEMANDS];
        if (value > rec.f[F_PEAK]) {
            rec.f[F_PEAK] = uint16_t(value);
            rec.f[F_PEAK_MIN] = minute;
        }
    } else {
        const uint32_t start = uint32_t(rec.f[F_START_HI]) << 16 | rec.f[F_START_LO];
        if (value < start || rec.f[F_FIRST_MIN] == 0xFFFF) {
            rec.f[F_START_HI] = uint16_t(value >> 16);
            rec.f[F_START_LO] = uint16_t(value);
            rec.f[F_USED_HI] = rec.f[F_USED_LO] = 0;
            rec.f[F_FIRST_MIN] = rec.f[F_LAST_MIN] = minute;
        } else {
            const uint32_t used = value - start;
            rec.f[F_USED_HI] = uint16_t(used >> 16);
            rec.f[F_USED_LO] = uint16_t(used);
            rec.f[F_LAST_MIN] = minute;
        }
    }
    Write_record(i, rec);
}

void Select_energy_log(int meter)
{
    if (meter < 1 || meter > EMON_METERS) {
        PcPrintf("ERROR: Select_energy_log: meter %d outside 1..%d\n", meter, EMON_METERS);
        return;
    }
    Free_records(meter);
    Db_putval(EMON_NO_INDEX, emon_emon_index, meter);
}

uint32_t Energy_history_stats(int meter, uint16_t first, uint16_t last)
{
    stats = stats_result{};
    stats.first = first;
    stats.last = last;
    if (last >= first && meter >= 1 && meter <= EMON_METERS) {
        for (int r = 0; r < EMON_HIST_RECORDS; ++r) {
            const hist_record rec = Read_record(r);
            if (rec.f[F_METER] != meter || rec.f[F_DAY] < first || rec.f[F_DAY] > last) continue;
            if (stats.count == 0 || rec.f[F_DAY] < stats.first_found) stats.first_found = rec.f[F_DAY];
            if (stats.count == 0 || rec.f[F_DAY] > stats.last_found) stats.last_found = rec.f[F_DAY];
            ++stats.count;
            stats.sum += uint32_t(rec.f[F_USED_HI]) << 16 | rec.f[F_USED_LO];
            if (stats.peak_day == NO_DAY || rec.f[F_PEAK] >= stats.peak) {
                stats.peak = rec.f[F_PEAK];
                stats.peak_day = rec.f[F_DAY];
                stats.peak_minute = rec.f[F_PEAK_MIN];
            }
        }
    }
    if (stats.count == 0) {
        stats.first_found = stats.last_found = NO_DAY;
        stats.sum = 0;
        stats.peak = 0;
        stats.peak_day = stats.peak_minute = NO_DAY;
    }
    return stats.sum;
}

uint32_t Energy_stat_value(int k)
{
    switch (k) {
    case 0: return stats.count;
    case 1: return stats.first_found;
    case 2: return stats.last_found;
    case 3: return stats.sum;
    case 4: return stats.peak;
    case 5: return stats.peak_day;
    case 6: return stats.peak_minute;
    case 7: return stats.count != 0 ? stats.sum / stats.count : 0;
    case 8: return stats.first;
    case 9: return stats.last;
    default: return 0;
    }
}
