// The history requests of the remote data interface. The logged-point list walks the LDP
// table (hist_ldp_*, 600 slots, the number on the wire is slot + 1); the samples come from the
// history's sample server (the same answer a gateway's trend screen gets) and are re-read with
// a sample cursor on the request's own grid: start, start + interval, ... up to the end, at
// most 145 times and never past the record.
#include "network/rlm.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/param_info.h"
#include "history/hist_cursor.h"
#include "history/hist_store.h"
#include "history/point_names.h"
#include "history/trend_requests.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "network/devices/device_slot.h"
#include "text/output_log.h"

namespace {

constexpr int RLM_MAX_SAMPLES = 145;

constexpr int MAX_ENTRIES = 8;
constexpr uint8_t PARAM_LDP = 255;       // node type of an LDP that logs a parameter element
constexpr int SAMPLES_AT = 20;           // first sample byte of the samples reply
constexpr int SAMPLES_END = 492;         // the samples reply never passes this data byte
constexpr int DEFAULT_CODE = 5;
constexpr int TYPE_GN = 16;              // a generic device, trended by its description

// Seconds of sample-interval codes 1 to 11.
constexpr int32_t interval_of_code[12] = {0, 5, 30, 60, 120, 600, 1800, 3600, 10800, 21600, 43200, 86400};

int Sample_width(int data_type) { return data_type == 0 ? 1 : data_type <= 3 ? 2 : 4; }

// ---- logged points of one point ----

struct ldp_walk {
    int slot = -1;  // 0-based slot of the last LDP visited
    int used = 0;   // used slots visited
    int total = 0;  // hist_num_of_ldps
    // The next used slot, or -1 after the last.
    int Next()
    {
        while (used < total && ++slot < HIST_MAX_LDPS) {
            if (Db_getval(hist_ldp_create_time, slot + 1) == 0) continue;
            ++used;
            return slot;
        }
        return -1;
    }
};

int Ldp_arg(int slot, int i) { return Db_getval(hist_ldp_param_args, slot + 1, i); }

// Appends one entry at data[*at]; false when it would pass the record.
bool Add_entry(uint8_t* data, int* at, int slot)
{
    char name[HIST_NAME_SIZE];
    Hist_ldp_name(name, slot + 1);
    const int len = int(strnlen(name, HIST_NAME_SIZE - 1));
    if (*at + 5 + len + 1 > RLM_MAX_DATA) return false;
    uint8_t* e = data + *at;
    put_u16le(e, uint16_t(slot + 1));
    e[2] = uint8_t(Db_getval(hist_ldp_node_type, slot + 1));
    e[3] = uint8_t(Db_getval(hist_ldp_data_type, slot + 1));
    e[4] = uint8_t(Db_getval(hist_ldp_param_type, slot + 1));
    std::memcpy(e + 5, name, size_t(len));
    e[5 + len] = 0;
    *at += 5 + len + 1;
    return true;
}

// The parameter that references a point and its three indexes: from the point-owner table of
// the point's class for point LDPs, the logged element itself for parameter LDPs.
struct owner {
    int pnum = 0;
    int idx[3] = {};
};

owner Point_owner(int type, int bpidx)
{
    owner o;
    const bool analog = type == 2 || type == 3;
    o.pnum = Db_getval(analog ? boot_anlg_pnum : boot_digi_pnum, BPINDEX, bpidx);
    o.idx[0] = Db_getval(analog ? boot_anlg_dim1 : boot_digi_dim1, BPINDEX, bpidx);
    o.idx[1] = Db_getval(analog ? boot_anlg_dim2 : boot_digi_dim2, BPINDEX, bpidx);
    o.idx[2] = Db_getval(analog ? boot_anlg_dim3 : boot_digi_dim3, BPINDEX, bpidx);
    return o;
}

owner Ldp_owner(int slot)
{
    const int type = Db_getval(hist_ldp_node_type, slot + 1);
    if (type < 4) return Point_owner(type, Ldp_arg(slot, 1));
    owner o;
    o.pnum = Db_getval(hist_ldp_param_num, slot + 1);
    for (int i = 0; i < 3; ++i) o.idx[i] = Ldp_arg(slot, i + 1);
    return o;
}

// True when an LDP logs a parameter of the sensor's circuit.
bool Same_circuit(const owner& sensor, const owner& other)
{
    static constexpr uint16_t circuit_params[] = {
        rfct_case_temp, rfct_temp_cntl, rfct_defr, rfct_fan_cntl, rfct_target_temp, rfct_dual_temp,
        rfct_box_door, rfct_shutdown_circ, rfct_antisweat, rfct_anlg_defr_term, rfct_digi_defr_term,
    };
    if (std::find(std::begin(circuit_params), std::end(circuit_params), other.pnum) == std::end(circuit_params))
        return false;
    int dims = other.pnum == rfct_target_temp ? 2 : int(Db_pinfo(11, other.pnum));
    dims = std::clamp(dims, 1, 3);
    for (int i = 0; i < dims; ++i)
        if (other.idx[i] != sensor.idx[i]) return false;
    return true;
}

// The description parameter (1-300) whose trends the front end asks for at a generic device's
// case: with option 0 word 1 of the description's family keys for case 1 and word 3 for the
// other cases (the family keys share one storage of words, as the description lists them), else
// the case temperature of the case. 0 when the node's description is not loaded, the case is
// not 1 to 4, or the word names no parameter.
static_assert(offsetof(evap_keys, num_of_cases_idx) == 2 && offsetof(pack_keys, index) == 0 &&
              offsetof(hvac_keys, index) == 0, "the family keys are words from the start of their storage");
int Generic_trend_param(int bpidx, int case_number, int option)
{
    const device_slot* d = Device_slot(int(Db_getval(octl_generic_file_idx, BPINDEX, bpidx)));
    if (!d || !d->loaded || case_number < 1 || case_number > DEV_EVAP_CASES) return 0;
    int param = 0;
    if (option == 0) {
        uint16_t word = 0;
        std::memcpy(&word, reinterpret_cast<const uint8_t*>(&d->family) + 2 * (case_number == 1 ? 1 : 3), 2);
        param = word;
    } else {
        param = d->family.evap.case_temp[case_number - 1];
    }
    return param >= 1 && param <= DEV_MAX_PARAMS ? param : 0;
}

}  // namespace

int Rlm_hist_cfg(rlm_request& req)
{
    uint8_t* data = req.data();
    const int n = req.data_len;
    if (n != 8) {
        PcPrintf("RLM_HIST_CFG length wrong: %d\n", n);
        return 0;
    }
    req.reply_unit = data[2];
    bp_addr point;
    Rlm_item_point(&point, data + 3);
    if (data[2] != this_unit_addr || point.bpidx == 0) return 0;
    const int total = Db_getval(hist_num_of_ldps);
    if (total <= 0) return 1;
    const uint8_t option = data[7];
    std::memset(data + 7, 0, size_t(RLM_MAX_DATA - 7));
    const int type = point.type;
    int count = 0;
    int at = 8;
    ldp_walk walk{.total = std::min(total, HIST_MAX_LDPS)};
    auto matches = [&](int slot) {
        return Db_getval(hist_ldp_node_type, slot + 1) == type && Ldp_arg(slot, 1) == point.bpidx;
    };
    switch (type) {
    case 0: case 1: case 3:
        for (int s = walk.Next(); s >= 0; s = walk.Next())
            if (matches(s)) {
                count += Add_entry(data, &at, s) ? 1 : 0;
                break;
            }
        break;
    case 2: {
        int first = -1;
        for (int s = walk.Next(); s >= 0 && first < 0; s = walk.Next())
            if (matches(s) && Db_getval(hist_ldp_param_num, s + 1) == anlg_current_value) first = s;
        if (first < 0) break;
        count += Add_entry(data, &at, first) ? 1 : 0;
        if (option == 0) break;
        const owner sensor = Point_owner(2, point.bpidx);
        ldp_walk again{.total = walk.total};
        for (int s = again.Next(); s >= 0 && count < MAX_ENTRIES; s = again.Next()) {
            const int t = Db_getval(hist_ldp_node_type, s + 1);
            if (s == first || (t >= 4 && t != PARAM_LDP)) continue;
            if (Same_circuit(sensor, Ldp_owner(s)) && Add_entry(data, &at, s)) ++count;
        }
        break;
    }
    case 4: case 5: case 10: case 11: case 12: case 13:
        for (int s = walk.Next(); s >= 0 && count < MAX_ENTRIES; s = walk.Next())
            if (matches(s) && Add_entry(data, &at, s)) ++count;
        break;
    case TYPE_GN: {
        // The description parameter the front end trends; its LDPs carry it in index bytes 2 and 3.
        const int param = Generic_trend_param(point.bpidx, data[1], option);
        if (param == 0) return 0;
        for (int s = walk.Next(); s >= 0 && count < MAX_ENTRIES; s = walk.Next())
            if (matches(s) && Ldp_arg(s, 2) * 256 + Ldp_arg(s, 3) == param && Add_entry(data, &at, s)) ++count;
        break;
    }
    default:
        return 0;
    }
    if (count == 0) return 0;
    data[7] = uint8_t(count);
    return at;
}

int Rlm_samples(rlm_request& req)
{
    uint8_t* data = req.data();
    const int n = req.data_len;
    if (n != 18) {
        PcPrintf("RLM_SAMPLES length wrong: %d\n", n);
        return 0;
    }
    req.reply_unit = data[2];
    if (data[2] != this_unit_addr) return 1;
    const int index = int(get_u16le(data + 3)) - 1;
    if (Db_getval(hist_num_of_ldps) <= 0 || index < 0 || index >= HIST_MAX_LDPS) {
        Output_printf_at(0, 0, "RLM_SAMPLES BAD:%d\n", index);
        return 2;
    }
    const int ldp = index + 1;
    const int data_type = Db_getval(hist_ldp_data_type, ldp);
    int code = data[8] == 0 || data[8] > 11 ? DEFAULT_CODE : data[8];
    const uint32_t start = get_u32le(data + 10);
    uint32_t end = get_u32le(data + 14);
    auto count_of = [&](int c) { return (int64_t(end) - int64_t(start)) / interval_of_code[c] + 1; };
    int64_t count = count_of(code);
    if (data_type > 3)
        while (code < 6 && count > 97) count = count_of(++code);
    const uint32_t interval = uint32_t(interval_of_code[code]);

    // The present on the request's grid.
    uint32_t now = Secs_since_1970() - 5;
    now = now - now % interval + start % interval;
    if (now < start) return 3;
    if (now < end) end = now;

    task_msg msg{};
    uint8_t* ask = Msg_payload(&msg);
    put_u32le(ask + SREQ_TIME, now);
    put_u32le(ask + SREQ_START, start);
    put_u32le(ask + SREQ_END, end);
    put_u16le(ask + SREQ_LDP, uint16_t(ldp));
    ask[SREQ_RATE] = uint8_t(code);
    ask[SREQ_STATE] = 0;
    put_u32le(ask + HIST_HEADER_SIZE, uint32_t(Db_getval(hist_ldp_create_time, ldp)));
    Serve_sample_request(&msg, RLM_MAX_SAMPLES);
    const uint8_t* header = ask + HIST_DATA_SIZE;
    const int server_code = header[SREQ_RATE];
    const bool holds = header[SREQ_STATE] != 0;
    const uint32_t first = get_u32le(header + SREQ_START);
    const uint32_t last = get_u32le(header + SREQ_END);

    count = count_of(code);
    if (count > RLM_MAX_SAMPLES || count < 0) return 5;
    const int width = Sample_width(data_type);
    // Four-byte samples of a long span do not fit: the count then gives the samples sent.
    count = std::min<int64_t>(count, (SAMPLES_END - SAMPLES_AT) / width);

    std::memset(data + 8, 0, size_t(RLM_MAX_DATA - 8));
    data[8] = uint8_t(server_code);
    data[9] = uint8_t(code);
    put_u32le(data + 10, start);
    put_u32le(data + 14, end);
    data[18] = uint8_t(count);
    data[19] = uint8_t(data_type);
    int written = 0;
    if (holds) {
        uint32_t t = start;
        for (; written < count && t < first && t <= end; t += interval) ++written;  // empty slots
        sample_cursor c{};
        Hist_cursor_start(&c, header, ask, server_code, data_type);
        for (; written < count && t <= last && t <= end; t += interval) {
            Hist_cursor_next(t, &c);
            const int32_t v = c.value <= -2000000000 ? 0 : c.value;
            uint8_t* out = data + SAMPLES_AT + written * width;
            if (width == 1) out[0] = uint8_t(v);
            else if (width == 2) put_u16le(out, uint16_t(v));
            else put_u32le(out, uint32_t(v));
            ++written;
        }
    }
    return SAMPLES_AT + written * width;
}
