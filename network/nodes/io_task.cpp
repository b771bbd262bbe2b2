// The I/O task of this edition: periodic I/O jobs and the simulated field-network nodes (see
// io_task.h).
#include "network/nodes/io_task.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include "alarms/alarms.h"
#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/point_tables.h"
#include "Database/pnum.h"
#include "flash/file_layer.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "network/nodes/octl.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/text_utils.h"
#include "kernel/timer.h"
#include "network/devices/device_slot.h"
#include "network/nodes/init_messages.h"
#include "network/nodes/node_types.h"
#include "network/payload_order.h"
#include "site/io_timeouts.h"
#include "site/misc_points.h"

namespace {

constexpr int IOID_TASK_ID = 213;
constexpr int TICKS_PER_ROUND = 7;
constexpr int JOBS = 7;
constexpr int MODULES = 226;
constexpr int POINTS = 726;
constexpr int NODES = 120;
constexpr int CALC_POINTS = 96;
constexpr int PENDING_WORDS = 7;  // dbsy_calc_pt_pending: the calculated points and the misc outputs
constexpr int FIRST_BDPT_NUM = 4701;  // + point type: the type's board-point number table
constexpr uint8_t RC_WRITE = 0, RC_WRITE_LONG = 19, RC_READ = 1, RC_READ_LONG = 20,
                  RC_WRITE_NO_ANSWER = 2;
constexpr int MAX_OBJECT_SIZE = 21;
// The styles of calculated points whose value is received from another unit.
constexpr int STYLE_RECEIVE_LOGIC = '#', STYLE_RECEIVE_ANALOG = '-';

// The interval parameter of each job, in the order the jobs run.
const uint16_t job_interval[JOBS] = {
    syst_input_node_interval, syst_octl_msg_interval,   syst_calc_point_interval,
    syst_output_node_interval, syst_bcast_send_interval, syst_chk_offline_interval,
    syst_alm_echelon_interval,
};

struct io_state {
    int timer_id;
    int starts;
    int countdown[JOBS];
};
io_state io;

uint8_t store[NODE_STORE_RECORDS_MAX * NODE_STORE_RECORD];

int Interval(int job)
{
    const float v = Db_getfval(job_interval[job]);
    return std::isfinite(v) && v > 0.0f ? int(std::lround(v)) : 0;
}

void Run_job(int job)
{
    switch (job) {
    case 0: Update_input_nodes(); break;
    case 1: Update_octl_nodes(); break;
    case 2: Misc_io_update(); break;
    case 3: Update_output_nodes(); break;
    case 4: Update_broadcast_points(); break;
    case 5: Io_update_timeouts(); break;
    default: break;  // the echelon job has nothing to do here
    }
}

void Start_message()
{
    if (io.timer_id <= 0) {
        Ioid_create_timer();
        if (io.timer_id <= 0) return;
    }
    if (++io.starts < 2) return;
    Clear_node_statuses();
    Init_io_simulation();
    for (int j = 0; j < JOBS; ++j) io.countdown[j] = Interval(j);
    Ioid_start_timer(TICKS_PER_ROUND);
}

void Round()
{
    for (int j = 0; j < JOBS; ++j) {
        const int interval = Interval(j);
        if (interval == 0) continue;
        io.countdown[j] -= TICKS_PER_ROUND;
        if (io.countdown[j] <= 0) {
            Run_job(j);
            io.countdown[j] = interval;
        }
    }
    Ioid_start_timer(TICKS_PER_ROUND);
}

int32_t Now_on_sec() { return Db_getval(syst_current_on_sec); }

// Stamps a node of a point type as heard now and online.
void Heard_node(int type, int node)
{
    if (type < 0 || type >= NODE_TYPE_COUNT || node < 1 || node > NODES) return;
    Gl_putval(Now_on_sec(), dbsy_last_msg_time, type + 1, node);
    if (Db_getval(dbsy_node_status, type + 1, node) != 1) Gl_putval(1, dbsy_node_status, type + 1, node);
}

void Heard_module(int node, int module)
{
    if (node < 1 || node > 99 || module < 1 || module > 9) return;
    Gl_putval(Now_on_sec(), dbsy_last_msg_time_xjt, node, module);
    if (Db_getval(dbsy_node_status_xjt, node, module) != 1) Gl_putval(1, dbsy_node_status_xjt, node, module);
}

struct module_entry {
    uint8_t type, node, sub;
};

// Calls f for each entry of the module list up to the first without node.
template <typename F>
void For_each_module(F f)
{
    for (int i = 1; i <= MODULES; ++i) {
        uint8_t e[3] = {};
        if (Db_geta(e, dbsy_module_list, i) != AOK || e[1] == 0) return;
        f(module_entry{e[0], e[1], e[2]});
    }
}

template <typename F>
void For_each_point(F f)
{
    for (int i = 1; i <= POINTS; ++i) {
        uint8_t e[8] = {};
        if (Db_geta(e, dbsy_point_list, i) != AOK || Point_list_end(e)) return;
        f(e);
    }
}

// Node answers ----------------------------------------------------------------------------------

// Answers a request in its own buffer: addresses swapped, the status, the first len bytes of
// the payload (none by default).
void Answer_in_place(task_msg* msg, uint8_t status, int len = 0)
{
    const uint16_t src = Msg_src(msg);
    Msg_set_src(msg, Msg_dst(msg));
    Msg_set_dst(msg, src);
    Msg_set_len(msg, uint16_t(len));
    Msg_set_rc(msg, status);
    Route_message(msg);
}

// Records of a node's store: 255, or one for each object of a type that has more (the case
// controller's 300, the rooftop unit's 350).
int Store_records(int type)
{
    const node_type_rec* t = Node_type(type);
    const int objects = t ? t->object_count : 0;
    return objects > NODE_STORE_RECORDS ? (objects < NODE_STORE_RECORDS_MAX ? objects : NODE_STORE_RECORDS_MAX)
                                        : NODE_STORE_RECORDS;
}

// A file shorter than 255 records reads as all zero; records of a longer store that a shorter
// file does not hold read as zero.
void Load_store(int type, int node)
{
    std::memset(store, 0, sizeof store);
    char name[32];
    if (!Node_file_name(type, node, name, sizeof name)) return;
    const int h = File_open(name, platform::FILE_READ);
    if (h < 0) return;
    if (File_read(h, store, Store_records(type) * NODE_STORE_RECORD) < NODE_STORE_SIZE)
        std::memset(store, 0, sizeof store);
    File_close(h);
}

bool Fill_store(int handle, void* size)
{
    const int n = *static_cast<const int*>(size);
    return File_write(handle, store, n) == n;
}

bool Save_store(int type, int node)
{
    char name[32];
    if (!Node_file_name(type, node, name, sizeof name)) return false;
    // The file keeps its 255 records, longer only as far as a record beyond them holds a value.
    int records = NODE_STORE_RECORDS;
    for (int r = Store_records(type) - 1; r >= NODE_STORE_RECORDS && records == NODE_STORE_RECORDS; --r) {
        const uint8_t* record = store + r * NODE_STORE_RECORD;
        for (int i = 0; i < NODE_STORE_RECORD; ++i)
            if (record[i] != 0) {
                records = r + 1;
                break;
            }
    }
    int size = records * NODE_STORE_RECORD;
    return File_replace(name, Fill_store, &size) == FILE_REPLACED;
}

// The object index at p (node type 8: a big-endian object number looked up among the type's
// objects); advances at. -1 when the payload ends or no object has that number.
int Take_index(const node_type_rec* type, int node_type, const uint8_t* p, int len, int& at)
{
    if (at >= len) return -1;
    if (node_type == NODE_TYPE_VFX) {
        if (at + 2 > len) return -1;
        const int number = p[at] << 8 | p[at + 1];
        at += 2;
        for (int i = 0; i < type->object_count; ++i)
            if ((type->objects[i].id[0] << 8 | type->objects[i].id[1]) == number) return i;
        return type->object_count;
    }
    int index = p[at++];
    if (node_type == NODE_TYPE_RTC && index >= 254) {
        if (at >= len) return -1;
        index += p[at++];
    }
    return index;
}

// Runs the payload against one node's store; returns the status and appends read answers.
uint8_t Serve_node(const node_type_rec* type, int node_type, int point_type, int node, bool read,
                   const uint8_t* p, int len, uint8_t* answer, int& answer_len)
{
    Load_store(point_type, node);
    const uint8_t fail = read ? NODE_RC_READ_FAILED : NODE_RC_WRITE_FAILED;
    uint8_t status = NODE_RC_DONE;
    for (int at = 0; at < len;) {
        const int start = at;
        const int index = Take_index(type, node_type, p, len, at);
        const int size = index >= 0 && index < type->object_count ? Octl_object_size(node_type, index) : -1;
        if (index < 0 || index >= type->object_count || index >= Store_records(node_type) || size < 1 ||
            size > MAX_OBJECT_SIZE) {
            status = fail;
            break;
        }
        uint8_t* record = store + index * NODE_STORE_RECORD;
        const bool text = type->objects[index].wire_type == OCTL_WIRE_TEXT;
        if (read) {
            int n = size;
            if (text) {
                n = int(strnlen(reinterpret_cast<const char*>(record), size_t(size - 1))) + 1;
            }
            const int index_bytes = at - start;
            if (answer_len + index_bytes + n > NODE_ANSWER_LIMIT) break;
            std::memcpy(answer + answer_len, p + start, size_t(index_bytes));
            answer_len += index_bytes;
            std::memcpy(answer + answer_len, record, size_t(n));
            if (text) answer[answer_len + n - 1] = 0;
            answer_len += n;
        } else {
            int n = size;
            if (text) {
                const int room = len - at < size ? len - at : size;
                n = int(strnlen(reinterpret_cast<const char*>(p + at), size_t(room)));
                n = n < room ? n + 1 : room;
            }
            if (at + n > len) {
                status = fail;
                break;
            }
            std::memset(record, 0, NODE_STORE_RECORD);
            std::memcpy(record, p + at, size_t(n));
            if (text) record[size - 1] = 0;
            at += n;
        }
    }
    if (!read && status == NODE_RC_DONE && !Save_store(point_type, node)) status = NODE_RC_WRITE_FAILED;
    return status;
}

void Serve_object_control(task_msg* msg)
{
    const uint8_t rc = Msg_rc(msg);
    const bool read = rc == RC_READ || rc == RC_READ_LONG;
    const bool answered = rc == RC_WRITE || rc == RC_WRITE_LONG || read;
    if (!answered && rc != RC_WRITE_NO_ANSWER) {
        PcPrintf("ERROR: IOID node request %d with option %d dropped\n", Msg_code(msg), rc);
        Release_buffer(msg, IOID_TASK_ID);
        return;
    }
    int node_type = -1;
    for (int t = 0; t < NODE_TYPE_COUNT; ++t)
        if (node_type_desc[t].code == Msg_code(msg)) node_type = t;
    const node_type_rec* type = Node_type(node_type);
    if (!type) {
        Release_buffer(msg, IOID_TASK_ID);
        return;
    }
    // A read carries object indexes only: nothing to turn.
    if (Msg_len(msg) > TASK_MSG_MAX_PAYLOAD || (!read && Swap_message_payload(msg, SWAP_OUTGOING) != 0)) {
        PcPrintf("ERROR: IOID malformed node request %d from %04X dropped\n", Msg_code(msg), Msg_src(msg));
        if (answered) Answer_in_place(msg, read ? NODE_RC_READ_FAILED : NODE_RC_WRITE_FAILED);
        else Release_buffer(msg, IOID_TASK_ID);
        return;
    }
    task_msg* answer = nullptr;
    if (answered) {
        if (Get_buffer(0, &answer) != 1 || answer == nullptr) {
            Answer_in_place(msg, read ? NODE_RC_READ_FAILED : NODE_RC_WRITE_FAILED);
            return;
        }
        std::memcpy(answer->bytes, msg->bytes, TASK_MSG_HEADER);
        Msg_set_src(answer, Msg_dst(msg));
        Msg_set_dst(answer, Msg_src(msg));
        Msg_set_len(answer, 0);
    }
    const int point_type = node_type;  // node types 4 to 16 are the point types of the nodes
    uint8_t status = type->objects && type->object_count ? NODE_RC_DONE
                                                          : (read ? NODE_RC_READ_FAILED : NODE_RC_WRITE_FAILED);
    int answer_len = 0;
    uint8_t* out = answer ? Msg_payload(answer) : nullptr;
    uint8_t scratch[NODE_ANSWER_LIMIT];
    if (status == NODE_RC_DONE) {
        const uint8_t* p = Msg_payload(msg);
        const int len = Msg_len(msg);
        if (!answered && Msg_subaddr(msg) == 255) {
            for (int bp = 1; bp <= NODES; ++bp) {
                const int32_t number = Db_getval(uint16_t(FIRST_BDPT_NUM + point_type), BPINDEX, bp);
                if (number <= 0 || number >= BP_NUM_FREE) continue;
                bp_addr a{};
                Bp_from_num(&a, uint8_t(point_type), uint16_t(number));
                if (a.bpidx == 0 || a.node == 0) continue;
                Serve_node(type, node_type, point_type, a.node, false, p, len, scratch, answer_len);
            }
        } else {
            const int node = Msg_dst(msg) & 0xFF;
            bp_addr a{};
            Bp_from_node(&a, uint8_t(point_type), uint8_t(node));
            if (a.bpidx != 0)
                status = Serve_node(type, node_type, point_type, node, read, p, len, out ? out : scratch,
                                    answer_len);
            else status = read ? NODE_RC_READ_FAILED : NODE_RC_WRITE_FAILED;
        }
    }
    Release_buffer(msg, IOID_TASK_ID);
    if (!answer) return;
    Msg_set_rc(answer, status);
    if (read && status == NODE_RC_DONE) {
        Msg_set_len(answer, uint16_t(answer_len));
        Swap_message_payload(answer, SWAP_INCOMING);
    }
    Route_message(answer);
}

// Generic nodes keep the values written to them (sub-code 6) in their store, record i (the
// description's parameter i + 1, found by its number and sub-number) holding the value as a
// big-endian 32-bit number behind a mark byte; a screen read (sub-code 2) answers the listed
// parameters as {index, value} pairs behind the sub-code and count.
constexpr uint8_t GENERIC_SET = 1;

int Generic_slot(int node)
{
    bp_addr a{};
    Bp_from_node(&a, NODE_TYPE_GENERIC, uint8_t(node));
    if (a.bpidx == 0) return -1;
    const int s = Db_getval(octl_generic_file_idx, BPINDEX, a.bpidx) - 1;
    return s >= 0 && s < DEVICE_SLOTS ? s : -1;
}

void Keep_generic_value(const task_msg* msg)
{
    const uint8_t* p = Msg_payload(msg);
    const int node = Msg_dst(msg) & 0xFF;
    const int slot = Generic_slot(node);
    if (Msg_len(msg) < 13 || slot < 0) {
        PcPrintf("ERROR: IOID generic write to node %d dropped\n", node);
        return;
    }
    const device_slot& d = device_slots[slot];
    const uint16_t number = get_u16be(p + 2), sub = get_u16be(p + 4);
    for (int i = 0; i < d.par_count && i < NODE_STORE_RECORDS; ++i) {
        if (d.par_number[i] != number || d.par_subnumber[i] != sub) continue;
        Load_store(NODE_TYPE_GENERIC, node);
        uint8_t* record = store + i * NODE_STORE_RECORD;
        record[0] = GENERIC_SET;
        std::memcpy(record + 1, p + 9, 4);
        if (!Save_store(NODE_TYPE_GENERIC, node)) PcPrintf("ERROR: IOID node %d file not written\n", node);
        return;
    }
    PcPrintf("ERROR: IOID generic node %d has no parameter %u.%u\n", node, unsigned(number), unsigned(sub));
}

void Answer_generic_read(task_msg* msg)
{
    const int node = Msg_dst(msg) & 0xFF;
    const int slot = Generic_slot(node);
    const uint8_t* p = Msg_payload(msg);
    const int len = Msg_len(msg);
    const int n = len >= 2 ? p[1] : 0;
    if (slot < 0 || len < 2 + 2 * n || n > 10) {
        Answer_in_place(msg, NODE_RC_READ_FAILED);
        return;
    }
    uint16_t index[10];
    for (int k = 0; k < n; ++k) index[k] = get_u16be(p + 2 + 2 * k);
    Load_store(NODE_TYPE_GENERIC, node);
    const device_slot& d = device_slots[slot];
    uint8_t* out = Msg_payload(msg);
    out[0] = 2;
    out[1] = uint8_t(n);
    for (int k = 0; k < n; ++k) {
        const int i = index[k] - 1;
        int32_t value = 0;
        if (i >= 0 && i < d.par_count && i < NODE_STORE_RECORDS) {
            const uint8_t* record = store + i * NODE_STORE_RECORD;
            value = record[0] == GENERIC_SET ? int32_t(get_u32be(record + 1)) : d.par_default[i];
        }
        put_u16be(out + 2 + 6 * k, index[k]);
        put_u32be(out + 4 + 6 * k, uint32_t(value));
    }
    const uint16_t src = Msg_src(msg);
    Msg_set_src(msg, Msg_dst(msg));
    Msg_set_dst(msg, src);
    Msg_set_len(msg, uint16_t(2 + 6 * n));
    Msg_set_rc(msg, NODE_RC_DONE);
    Route_message(msg);
}

// The node of the request's destination when it is a configured node of point type `type`,
// else 0.
int Configured_node(int type, const task_msg* msg)
{
    const int node = Msg_dst(msg) & 0xFF;
    bp_addr a{};
    Bp_from_node(&a, uint8_t(type), uint8_t(node));
    return a.bpidx != 0 ? node : 0;
}

// A rooftop controller of type CT keeps the last of each of its thirteen messages that it was
// sent (the download's, and the HVAC task's schedules 700 and 710), message k in the two
// records from 2k on, as it came (wire order, its number first). A message in read mode is
// answered with the one held of that number; one it was never sent it has no settings for, and
// the read fails (answering zeros would wipe the unit's settings on an upload). A message of
// another number or length, or to a node that is not configured, is answered as failed.
constexpr int CT_MESSAGE_RECORDS = 2;
constexpr uint16_t CODE_CT = 870;

void Serve_ct_message(task_msg* msg)
{
    const uint8_t rc = Msg_rc(msg);
    const bool read = rc == RC_READ || rc == RC_READ_LONG;
    if (!read && rc != RC_WRITE && rc != RC_WRITE_LONG) {
        Release_buffer(msg, IOID_TASK_ID);
        return;
    }
    const uint8_t fail = read ? NODE_RC_READ_FAILED : NODE_RC_WRITE_FAILED;
    const int len = Msg_len(msg);
    uint8_t* p = Msg_payload(msg);
    const int index = len >= 2 && len <= TASK_MSG_MAX_PAYLOAD ? Ct_message_index(get_u16be(p)) : -1;
    const int node = Configured_node(NODE_TYPE_CT, msg);
    if (index < 0 || len != Ct_message_length(index) || node == 0) {
        PcPrintf("ERROR: IOID CT message of %d bytes to node %d refused\n", len, Msg_dst(msg) & 0xFF);
        Answer_in_place(msg, fail);
        return;
    }
    Load_store(NODE_TYPE_CT, node);
    uint8_t* held = store + index * CT_MESSAGE_RECORDS * NODE_STORE_RECORD;
    if (read) {
        if (get_u16be(held) != get_u16be(p)) {
            PcPrintf("ERROR: IOID CT node %d holds no message %d\n", node, get_u16be(p));
            Answer_in_place(msg, fail);
            return;
        }
        std::memcpy(p + 2, held + 2, size_t(len - 2));
        Answer_in_place(msg, NODE_RC_DONE, len);
        return;
    }
    std::memset(held, 0, CT_MESSAGE_RECORDS * NODE_STORE_RECORD);
    std::memcpy(held, p, size_t(len));
    Answer_in_place(msg, Save_store(NODE_TYPE_CT, node) ? NODE_RC_DONE : NODE_RC_WRITE_FAILED);
}

// A QMC case controller takes 16-bit object numbers, each written with a 16-bit value. Its
// store keeps {number, value} pairs of four bytes (wire order) in the order first written, a
// pair of number 0 ending them; an object never written reads as 0. A read is answered with a
// {number, value} pair for each number asked (at most 500 bytes); a request of odd length, a
// write without its last value, object number 0, a full store or a node that is not configured
// is answered as failed and changes nothing. Any other option (the wink) gets no answer.
constexpr int QMC_PAIR = 4;
constexpr int QMC_PAIRS = NODE_STORE_SIZE / QMC_PAIR;

uint8_t* Qmc_pair(uint16_t number, bool add)
{
    for (int i = 0; i < QMC_PAIRS; ++i) {
        uint8_t* pair = store + i * QMC_PAIR;
        const uint16_t held = get_u16be(pair);
        if (held == number) return pair;
        if (held == 0) {
            if (!add) return nullptr;
            put_u16be(pair, number);
            return pair;
        }
    }
    return nullptr;
}

uint8_t Serve_qmc_node(bool read, const uint8_t* p, int len, uint8_t* answer, int& answer_len, int node)
{
    const uint8_t fail = read ? NODE_RC_READ_FAILED : NODE_RC_WRITE_FAILED;
    const int step = read ? 2 : QMC_PAIR;
    if (len % step != 0) return fail;
    for (int at = 0; at < len; at += step)
        if (get_u16be(p + at) == 0) return fail;
    Load_store(NODE_TYPE_QMC, node);
    for (int at = 0; at < len; at += step) {
        const uint16_t number = get_u16be(p + at);
        if (read) {
            if (answer_len + QMC_PAIR > NODE_ANSWER_LIMIT) break;
            const uint8_t* pair = Qmc_pair(number, false);
            put_u16be(answer + answer_len, number);
            put_u16be(answer + answer_len + 2, pair ? get_u16be(pair + 2) : 0);
            answer_len += QMC_PAIR;
            continue;
        }
        uint8_t* pair = Qmc_pair(number, true);
        if (!pair) return fail;  // the store is full: nothing of this request is kept
        std::memcpy(pair + 2, p + at + 2, 2);
    }
    return read || Save_store(NODE_TYPE_QMC, node) ? NODE_RC_DONE : NODE_RC_WRITE_FAILED;
}

void Serve_qmc(task_msg* msg)
{
    const uint8_t rc = Msg_rc(msg);
    const bool read = rc == RC_READ || rc == RC_READ_LONG;
    const bool answered = read || rc == RC_WRITE || rc == RC_WRITE_LONG;
    if (!answered && rc != RC_WRITE_NO_ANSWER) {
        Release_buffer(msg, IOID_TASK_ID);
        return;
    }
    const int len = Msg_len(msg);
    const int node = Configured_node(NODE_TYPE_QMC, msg);
    uint8_t status = read ? NODE_RC_READ_FAILED : NODE_RC_WRITE_FAILED;
    uint8_t answer[NODE_ANSWER_LIMIT];
    int answer_len = 0;
    if (len <= TASK_MSG_MAX_PAYLOAD && node != 0 && Swap_message_payload(msg, SWAP_OUTGOING) == 0)
        status = Serve_qmc_node(read, Msg_payload(msg), len, answer, answer_len, node);
    if (status != NODE_RC_DONE)
        PcPrintf("ERROR: IOID QMC request of %d bytes to node %d refused\n", len, Msg_dst(msg) & 0xFF);
    if (!answered) {
        Release_buffer(msg, IOID_TASK_ID);
        return;
    }
    if (!read || status != NODE_RC_DONE) {
        Answer_in_place(msg, status);
        return;
    }
    std::memcpy(Msg_payload(msg), answer, size_t(answer_len));
    Msg_set_len(msg, uint16_t(answer_len));
    Swap_message_payload(msg, SWAP_INCOMING);
    Answer_in_place(msg, NODE_RC_DONE, answer_len);
}

void Serve_data(task_msg* msg)
{
    switch (Msg_code(msg)) {
    case CODE_CT: Serve_ct_message(msg); return;
    case 848: Serve_qmc(msg); return;
    case 847:
    case 872:
        if (Msg_rc(msg) == RC_WRITE || Msg_rc(msg) == RC_WRITE_LONG) {
            Answer_in_place(msg, NODE_RC_DONE);
            return;
        }
        break;
    case 890: {
        const uint8_t sub = Msg_len(msg) > 0 ? Msg_payload(msg)[0] : 0;
        if (sub == 1 || sub == 3 || sub == 5) {
            Answer_in_place(msg, NODE_RC_DONE);
            return;
        }
        if (sub == 6) Keep_generic_value(msg);
        if (sub == 2 && Msg_rc(msg) == RC_WRITE) {
            Answer_generic_read(msg);
            return;
        }
        break;
    }
    case 254:
    case 255:
    case 849:
    case 850: Serve_object_control(msg); return;
    default: break;
    }
    Release_buffer(msg, IOID_TASK_ID);
}

}  // namespace

void Ioid_task(task_msg* msg)
{
    Mark_task_running(IOID_TASK_ID);
    if (msg && !Is_gateway_mode()) {
        switch (Msg_kind(msg)) {
        case MSG_KIND_START: Start_message(); break;
        case MSG_KIND_TIMER: Round(); break;
        case MSG_KIND_DATA: Serve_data(msg); return;
        default: break;
        }
    }
    Release_buffer(msg, IOID_TASK_ID);
}

void Ioid_install()
{
    if (io.timer_id > 0) Delete_timer(io.timer_id);
    io = io_state{};
    Set_task_entry(iohanid, Ioid_task);
}

void Ioid_timer_callback(int timer_id) { Send_timer_tick(timer_id, iohanid, 3); }

void Ioid_create_timer()
{
    if (Create_timer(&io.timer_id, 0, Ioid_timer_callback) != 0) {
        PcPrintf("ERROR: IOID task: no timer slot free, I/O jobs not started\n");
        io.timer_id = 0;
    }
}

void Ioid_start_timer(int ticks)
{
    if (io.timer_id > 0) Start_timer(io.timer_id, ticks);
}

void Update_input_nodes()
{
    For_each_module([](const module_entry& m) {
        if (m.type == 20) Heard_module(m.node, m.sub);
        else if (m.type == 0 || m.type == 2 || (m.type == 16 && m.sub != 0)) Heard_node(m.type, m.node);
    });
}

void Update_output_nodes()
{
    For_each_module([](const module_entry& m) {
        if (m.type == 20) Heard_module(m.node, m.sub);
        else if (m.type == 1 || m.type == 3 || (m.type == 16 && m.sub != 0)) Heard_node(m.type, m.node);
    });
}

void Update_octl_nodes()
{
    For_each_module([](const module_entry& m) {
        if (m.type < BP_TYPE_COUNT && point_type_rec[m.type].point_class == 2) Heard_node(m.type, m.node);
    });
}

namespace {

// An entry of the point list as the database builds it: byte 0 the point type, 2 the board-point
// index, 3 the source (2: received from another unit), 4 the node (0: the entry stands for the
// calculated point of byte 6), 6 the point (the calculated point for node 0).
struct listed_point {
    int type, bpidx, node, point;
    bool received;
    int cls;   // the class of the point type: 0 analog, 1 digital, 2 network node

    explicit listed_point(const uint8_t* e)
        : type(e[0]), bpidx(e[2]), node(e[4]), point(e[6]), received(e[3] == 2), cls(Bp_type_class(e[0]))
    {
    }
    // The received tables are indexed by class + 1 and the board-point index.
    bool Has_received_slot() const { return received && bpidx != 0 && cls <= 1; }
    bool Is_calculated() const { return node == 0 && point >= 1 && point <= CALC_POINTS; }
};

void Heard_received(const listed_point& p, int32_t now, bool online)
{
    if (!p.Has_received_slot()) return;
    Gl_putval(now, dbsy_last_msg_time_rcv, p.cls + 1, p.bpidx);
    if (online && Db_getval(dbsy_point_status_rcv, p.cls + 1, p.bpidx) != 1)
        Gl_putval(1, dbsy_point_status_rcv, p.cls + 1, p.bpidx);
}

void Heard_calculated(const listed_point& p, int32_t now, bool online)
{
    if (!p.Is_calculated()) return;
    Gl_putval(now, dbsy_last_msg_time_cal, p.point);
    if (online && Db_getval(dbsy_point_status_cal, p.point) != 1) Gl_putval(1, dbsy_point_status_cal, p.point);
}

}  // namespace

void Update_broadcast_points()
{
    const int32_t now = Now_on_sec();
    For_each_point([now](const uint8_t* e) {
        const listed_point p(e);
        if (!p.received) return;
        const bool digital = p.cls == 1;
        if (!p.Is_calculated()) {
            // A received board point counts while it is set to be received (broadcast 2).
            if (!p.Has_received_slot()) return;
            const int broadcast =
                Db_getval(digital ? digi_bcast : anlg_bcast, BPINDEX, p.bpidx);
            if (broadcast == 2) Heard_received(p, now, true);
        } else if (Db_getval(cal_formula_style, p.point) == (digital ? STYLE_RECEIVE_LOGIC : STYLE_RECEIVE_ANALOG)) {
            Heard_calculated(p, now, true);
            Heard_received(p, now, true);
        }
    });
}

void Clear_node_statuses()
{
    Gl_puts("CLEARNODESTATUSES", dbsy_simple_global_command);
    for (int type : {69, 166, 183, 184}) Send_alarm_event(type, 0, 0, 0, 255);
}

void Init_io_simulation()
{
    static const uint16_t times[] = {dbsy_last_msg_time, dbsy_last_msg_time_xjt, dbsy_last_msg_time_rcv,
                                     dbsy_last_msg_time_cal};
    for (uint16_t pnum : times) Db_putdefault(pnum, ALL, ALL);
    const int32_t now = Now_on_sec();
    For_each_module([now](const module_entry& m) {
        if (m.type == 20) {
            Gl_putval(now, dbsy_last_msg_time_xjt, m.node, m.sub);
            if (Db_getval(syst_comm_timeout_xjt) == 0) Gl_putval(1, dbsy_node_status_xjt, m.node, m.sub);
        } else if (m.type <= 16) {
            Gl_putval(now, dbsy_last_msg_time, m.type + 1, m.node);
            if (Db_getval(syst_comm_timeout_std, m.type + 1) == 0) Gl_putval(1, dbsy_node_status, m.type + 1, m.node);
        }
    });
    // Every listed point: a calculated one and a received one are heard now, online while the
    // time-out of received points is off.
    const bool online = Db_getval(syst_comm_timeout_rcv) == 0;
    For_each_point([now, online](const uint8_t* e) {
        const listed_point p(e);
        Heard_calculated(p, now, online);
        Heard_received(p, now, online);
    });
    // The pending set is read byte by byte from the top bit of byte 0 (point 1), as the job of
    // the calculated points reads it: each word keeps its bytes in this unit's order.
    uint8_t pending[PENDING_WORDS * 4] = {};
    if (Db_geta(pending, dbsy_calc_pt_pending, ALL) != AOK) return;
    bool marked = false;
    for (int i = 1; i <= CALC_POINTS; ++i) {
        const int p = Db_getval(cal_depend_order, i);
        if (p == 0) break;
        if (p < 1 || p > CALC_POINTS) continue;
        Bit_set_msb(pending, unsigned(p - 1));
        marked = true;
    }
    for (int word = 0; marked && word < PENDING_WORDS; ++word) {
        int32_t v;
        std::memcpy(&v, pending + 4 * word, 4);
        if (v != Db_getval(dbsy_calc_pt_pending, word + 1)) Gl_putval(v, dbsy_calc_pt_pending, word + 1);
    }
}

bool Node_file_name(int type, int node, char* out, int size)
{
    if (type < 0 || type >= BP_TYPE_COUNT || !point_type_rec[type].code || node < 0 || node > 255) return false;
    return std::snprintf(out, size_t(size), "OCTL-%-2.2s.%d", point_type_rec[type].code, node) < size;
}
