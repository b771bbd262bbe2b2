// The logged-point server; see offl_server.h.
//
// Directory records are built straight into the reply: 20 fixed bytes (times and numbers least
// significant byte first) and the point's display name with its zero. A page request searches
// the point's chain of pages like the trend requests do and hands the page back with its
// previous-page link kept only while that page still belongs to the point.
#include "history/offl_server.h"

#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "history/hist_cursor.h"
#include "history/hist_store.h"
#include "history/point_names.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"

namespace {

constexpr int OFFL_TASK_ID = 214;
constexpr int PAGE_REQUEST_SIZE = 16;
constexpr uint8_t NODE_ENERGY_METER = 6;
constexpr uint8_t POINT_SENSOR_INPUT = 2;
constexpr int METER_PULSE = 2;
constexpr int METER_KW_INPUT = 4;

int32_t Ldp_value(uint16_t pnum, int ldp) { return Db_getval(pnum, ldp); }
int Ldp_arg(int ldp, int k) { return Db_getval(hist_ldp_param_args, ldp, k); }

// The board-point address the directory names the point by; an energy meter is named by the
// sensor input it counts.
bp_addr Ldp_address(int ldp)
{
    bp_addr a{};
    const int node = Ldp_value(hist_ldp_node_type, ldp);
    const int bpidx = Ldp_arg(ldp, 1);
    if (node > 22) return a;
    Bp_from_bpidx(&a, uint8_t(node), uint8_t(bpidx));
    if (node != NODE_ENERGY_METER) return a;
    const int meter = Db_getval(emon_octl_to_emon, BPINDEX, bpidx);
    const int kind = Db_getval(emon_is_an_emon, meter);
    if (kind == METER_PULSE) Bp_from_bpidx(&a, POINT_SENSOR_INPUT, uint8_t(Db_getval(emon_pulse_input, meter)));
    else if (kind == METER_KW_INPUT) Bp_from_bpidx(&a, POINT_SENSOR_INPUT, uint8_t(Db_getval(emon_uwj_kw_input, meter)));
    return a;
}

// Item code of a value by its argument: table[arg] for arguments inside the table, else 0.
template <size_t N>
uint8_t By_arg(const uint8_t (&table)[N], int arg)
{
    return arg >= 0 && size_t(arg) < N ? table[arg] : 0;
}

// Builds the directory record of an LDP at out (room bytes); its size, or 0 when it does not fit.
int Directory_record(uint8_t* out, int room, int ldp, uint32_t oldest)
{
    char name[HIST_NAME_SIZE];
    Hist_ldp_name(name, ldp);
    const int size = LDP_DIR_FIXED + int(std::strlen(name)) + 1;
    if (size > room) return 0;
    const bp_addr a = Ldp_address(ldp);
    put_u32le(out + 0, oldest);
    put_u32le(out + 4, Hdr_last_time(Hist_current_page(ldp) + HIST_DATA_SIZE));
    put_u16le(out + 8, uint16_t(ldp));
    out[10] = uint8_t(Ldp_value(hist_ldp_node_type, ldp));
    out[11] = uint8_t(Ldp_value(hist_ldp_data_type, ldp));
    out[12] = uint8_t(Ldp_value(hist_ldp_param_type, ldp));
    out[13] = uint8_t(Ldp_value(hist_ldp_samp_rate, ldp));
    out[14] = a.point;
    out[15] = a.node;
    out[16] = 0;
    out[17] = a.module;
    out[18] = Offl_item_code(ldp - 1);
    out[19] = 0;
    std::memcpy(out + LDP_DIR_FIXED, name, std::strlen(name) + 1);
    return size;
}

void Serve_directory(task_msg* msg)
{
    uint8_t* p = Msg_payload(msg);
    const int start = Msg_len(msg) >= 2 ? get_u16le(p) : 0;
    int len = 0;
    for (int ldp = start + 1; ldp <= HIST_MAX_LDPS && len <= LDP_DIR_LIMIT; ++ldp) {
        const uint32_t oldest = Hist_oldest_time(ldp);
        if (oldest == 0) continue;
        const int size = Directory_record(p + len, TASK_MSG_MAX_PAYLOAD - len, ldp, oldest);
        if (size == 0) break;  // cannot happen below the limit: a record is at most 45 bytes
        len += size;
    }
    Offl_reply(msg, CODE_LDP_DIRECTORY_REPLY, uint16_t(len));
}

// The previous page of a found page, kept only while it is an older page of the same point.
uint16_t Checked_previous(const uint8_t* header, int ldp)
{
    const int previous = Hdr_previous(header);
    uint8_t older[HIST_HEADER_SIZE];
    if (!Is_archive_page(previous) || Archead_get(older, previous) == 0) return 0xFFFF;
    if (Hdr_ldp(older) != ldp || Hdr_create_time(older) != Hdr_create_time(header)) return 0xFFFF;
    if (Hdr_first_time(older) >= Hdr_first_time(header) || Hdr_last_time(older) >= Hdr_first_time(header))
        return 0xFFFF;
    return uint16_t(previous);
}

void Serve_page(task_msg* msg)
{
    uint8_t* p = Msg_payload(msg);
    if (Msg_len(msg) < PAGE_REQUEST_SIZE) {
        PcPrintf("ERROR: OFFL: page request of %d bytes from %04x dropped\n", int(Msg_len(msg)), int(Msg_src(msg)));
        Release_buffer(msg, OFFL_TASK_ID);
        return;
    }
    const uint32_t start = get_u32le(p + 4);
    const uint32_t end = get_u32le(p + 8);
    const int ldp = get_u16le(p + 12);
    const int from_page = get_u16le(p + 14);
    int page = 0;
    if (ldp >= 1 && ldp <= HIST_MAX_LDPS && Ldp_value(hist_ldp_create_time, ldp) != 0) {
        const uint32_t step = uint32_t(Hist_sample_interval(Ldp_value(hist_ldp_samp_rate, ldp)));
        const uint32_t from = start < step ? 1 : start - step + 1;
        put_u16le(p + HPG_LDP, 0);
        page = Hist_find_page(p, from_page, ldp, from, end);
    }
    if (page == 0) {
        put_u16le(p, uint16_t(ldp));
        Offl_reply(msg, CODE_LDP_PAGE_REPLY, 2);
        return;
    }
    put_u16le(p + HPG_PREVIOUS, Checked_previous(p + HIST_DATA_SIZE, ldp));
    Offl_reply(msg, CODE_LDP_PAGE_REPLY, HIST_PAGE_SIZE);
}

}  // namespace

uint8_t Offl_item_code(int ldp_index)
{
    if (ldp_index < 0 || ldp_index >= HIST_MAX_LDPS) return 0;
    const int ldp = ldp_index + 1;
    const int pnum = Ldp_value(hist_ldp_param_num, ldp);
    const int arg = Ldp_arg(ldp, 2);
    switch (Ldp_value(hist_ldp_node_type, ldp)) {
    case 4:
        switch (pnum) {
        case octl_case_temp: return 1;
        case octl_target_temp: return 2;
        case octl_hist_defrost_temp: return 3;
        case octl_hist_gas_temp: return 4;
        case octl_hist_liq_temp: return 5;
        case octl_hist_super_heat: return 6;
        case octl_valve_od: return 7;
        case octl_regulator_status: return 8;
        default: return 0;
        }
    case 5: {
        static constexpr uint8_t rt[21] = {0, 9, 10, 11, 12, 13, 14, 15, 16, 6, 7, 8, 1, 2, 3, 5, 4, 17, 18, 19, 20};
        return By_arg(rt, arg);
    }
    case 6:
        switch (pnum) {
        case octl_emon_cur_kw: return 1;
        case octl_emon_acc_kwh_hourly: return 2;
        case octl_emon_acc_kwh_daily: return 3;
        default: return 0;
        }
    case 7:
    case 14: return uint8_t(arg);
    case 8:
        switch (pnum) {
        case octl_vfx_output_pct_in: return 1;
        case octl_vfx_output_hz_in: return 2;
        case octl_vfx_drv_current_in: return 3;
        default: return 0;
        }
    case 9:
        switch (pnum) {
        case octl_bitz_comp_status: return 1;
        case octl_bitz_loader_1: return 2;
        case octl_bitz_loader_2: return 3;
        case octl_bitz_oil_valve: return 4;
        default: return 0;
        }
    case 11: {
        static constexpr uint8_t dm[17] = {0, 0, 0, 0, 0, 14, 0, 0, 1, 2, 4, 5, 6, 7, 8, 9, 3};
        return By_arg(dm, arg);
    }
    case 12: return arg >= 1 && arg <= 44 ? uint8_t(arg) : 0;
    case 13: {
        static constexpr uint8_t dc[27] = {0, 0, 0, 9, 10, 11, 12, 13, 15, 14, 1, 2, 3, 4,
                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 6, 7, 8};
        return By_arg(dc, arg);
    }
    default: return 0;
    }
}

void Offl_reply(task_msg* msg, uint16_t code, uint16_t length)
{
    Msg_set_code(msg, code);
    Msg_set_dst(msg, Msg_src(msg));
    Msg_set_src(msg, uint16_t(this_unit_addr * 256 + OFFL_TASK_ID));
    Msg_set_rc(msg, 0);
    Msg_set_len(msg, length);
    Count_passed_message(OFFL_TASK_ID);
    Route_message(msg);
}

void Offl_task(task_msg* msg)
{
    Mark_task_running(OFFL_TASK_ID);
    if (Msg_kind(msg) == 0 && Msg_code(msg) == CODE_LDP_DIRECTORY) {
        Serve_directory(msg);
        return;
    }
    if (Msg_kind(msg) == 0 && Msg_code(msg) == CODE_LDP_PAGE) {
        Serve_page(msg);
        return;
    }
    Release_buffer(msg, OFFL_TASK_ID);
}

void Offl_install() { Set_task_entry(offldid, Offl_task); }
