// Generic-node writes, downloads and uploads (see generic_writes.h).
#include "network/nodes/generic_writes.h"

#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/param_info.h"
#include "Database/pnum.h"
#include "ids/field_phrases.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/ui_effects.h"
#include "network/devices/device_slot.h"
#include "network/nodes/node_download.h"
#include "network/nodes/node_requests.h"
#include "text/phrases.h"

// Sends message 890 to generic nodes, either as a single parameter write or as a run that
// downloads or uploads a node's parameters. For single writes, most Gn_ functions take a parameter
// position from the node's description, Node_value_write builds the payload and Node_param_write
// sends it. A run advances by calls: Gn_step sends at most one message per call and keeps its
// place in `down` or `up`, so it must be called again for each further message. Both paths share
// the one node_request record, whose busy field holds off single writes and Start_run and tells
// Gn_step whether to begin a node or go on with it.
int32_t octl_upload_flag = 0;

namespace {

// Node indexes run 0-119, while board point indexes and the database parameters use 1-120; hence
// the many `node + 1` and `bpidx - 1` conversions.
constexpr int NODES = 120;
// Parameters named in one message. The payload size and fill loop in Gn_step and the division in
// Gn_message_count all depend on it, so they have to change together.
constexpr int LIST_MAX = 10;
constexpr uint16_t PH_GENERIC = 1285;
constexpr uint16_t PH_OPERATION_FAILED = 3284;
constexpr uint16_t PH_WAIT_WRITING = 3311;
constexpr uint16_t PH_BLANK = 4;
constexpr uint8_t SUB_UPLOAD = 1, SUB_DOWNLOAD = 3, SUB_MAIN_SWITCH = 5, SUB_WRITE = 6;

// Progress of a run, kept between steps because each call sends one message at most. msg_no is the
// number of the next message, counted from 1, and msg_count is one more than the number of
// messages to send. par_list holds 1-based parameter positions, and par_pos is the first entry not
// sent yet.
struct gn_run {
    bp_addr node;      // gn_node
    int list_pos;      // gn_list_pos
    int msg_no;        // gn_msg_no
    int msg_count;     // gn_msg_count
    uint16_t par_list[DEV_MAX_PARAMS];
    int par_count;
    int par_pos;
    int32_t main_switch_value;
    bool qr7;
    int skipped;       // ticked nodes the run passed over because they did not answer
};
gn_run down, up;

// Returns the field network address of a node index, or 0 when the index is out of range or its
// board point number is unassigned. Callers treat 0 as "cannot be reached".
int Node_address(int node)
{
    if (node < 0 || node >= NODES) return 0;
    bp_addr a{};
    Bp_from_bpidx(&a, NODE_TYPE_GENERIC, uint8_t(node + 1));
    const int32_t number = Db_getval(dbsy_octl_gn_bdpt_num, BPINDEX, node + 1);
    if (number <= 0 || number >= BP_NUM_FREE) return 0;
    return a.node;
}

// The description slot (0-9) of a node; -1 when it has none.
int Slot_of(int node)
{
    if (node < 0 || node >= NODES) return -1;
    // The database holds the slot 1-based with 0 for none, so subtracting one turns "none" into
    // -1, which the range check then rejects.
    const int s = Db_getval(octl_generic_file_idx, BPINDEX, node + 1) - 1;
    return s >= 0 && s < DEVICE_SLOTS ? s : -1;
}

// octl_gn_user_enable selects which of the description's two hidden lists applies, so the set of
// parameters a run carries can change with that setting.
bool Hidden(const device_slot& d, int i)
{
    return Db_getval(octl_gn_user_enable) ? d.user_hidden[i] != 0 : d.par_hidden[i] != 0;
}

bool Is_qr7(const device_slot& d) { return std::strstr(d.device_id, "3Q7X") != nullptr; }

int32_t Cached_value(int node, int param)  // param 1-based
{
    return Db_getval(octl_generic_value, node + 1, param);
}

// Writes `value` to the parameter a key names (1-based); 1 when it went out, 0 when the
// description names no parameter for the key or the node was not reached.
uint8_t Write_key(int node, int key, int32_t value, uint8_t cls = 0)
{
    const int slot = Slot_of(node);
    if (slot < 0 || key <= 0) return 0;
    // Keys count from 1 and Node_value_sent counts from 0. Key 0 means the description lacks the
    // function and was turned away above, so the index cannot become -1 here.
    return Node_value_sent(node, key - 1, slot, value, cls);
}

const evap_keys* Evap_keys(int node)
{
    const int slot = Slot_of(node);
    return slot < 0 ? nullptr : &device_slots[slot].family.evap;
}

void Put_be32(uint8_t* p, int32_t v) { put_u32be(p, uint32_t(v)); }

// The next position of the tick list from list position `from` (1-119) whose node answers: a
// position holds the board point of the node ticked on that row of the list screen, or 0. The
// ticked nodes that do not answer are stamped failed, and *skipped counts them. 0 when none;
// *node is the board point of the position found.
int Next_listed(uint16_t list_pnum, uint16_t time_pnum, uint16_t status_pnum, int from, int* node, int* skipped)
{
    for (int p = from < 1 ? 1 : from; p < NODES; ++p) {
        const int bpidx = int(Db_getval(list_pnum, BPINDEX, p));
        if (bpidx < 1 || bpidx > NODES) continue;
        const int address = Node_address(bpidx - 1);
        // A node counts as answering only when it has an address and its status is exactly 1; the
        // address is tested first because it is the index of the status lookup.
        if (address && Db_getval(dbsy_node_status, NODE_TYPE_GENERIC + 1, address) == 1) {
            *node = bpidx;
            return p;
        }
        // The result is stored under the board point, not under the list position p, since any
        // node may stand on any row.
        Gl_putval(Db_getval(syst_current_tot_sec), time_pnum, BPINDEX, bpidx);
        Gl_putval(0, status_pnum, BPINDEX, bpidx);
        ++*skipped;
    }
    return 0;
}

// One step of a download (upload false) or upload run.
void Gn_step(int command, bool upload)
{
    gn_run& r = upload ? up : down;
    const uint16_t list_pnum = upload ? octl_upload_list : octl_init_list;
    const uint16_t time_pnum = upload ? octl_upload_time : octl_init_time;
    const uint16_t status_pnum = upload ? octl_upload_status : octl_init_status;
    // The state flag of an upload lives in octl_upload_flag, that of a download in database
    // parameter octl_init_flag. INIT_ALL in it means a run over the list is going on; INIT_ONE
    // means a single node or an ended run.
    auto set_flag = [upload](int v) {
        if (upload) octl_upload_flag = v;
        else Db_putval(v, octl_init_flag, BPINDEX, 1);
    };
    auto get_flag = [upload] { return upload ? octl_upload_flag : Db_getval(octl_init_flag, BPINDEX, 1); };
    int listed = 0;  // the board point of the node at the list position found
    // The run over the list ends: a ticked node that did not answer, anywhere on the list, was
    // not served, and the message line says so (else it keeps the last node's result).
    auto end_run = [&] {
        set_flag(INIT_ONE);
        node_request.busy = 0;
        if (r.skipped != 0) ui_effects.message_phrase(PH_OPERATION_FAILED);
    };
    switch (command) {
    case INIT_ALL:
        r.node = bp_addr{};
        r.skipped = 0;
        r.list_pos = Next_listed(list_pnum, time_pnum, status_pnum, 1, &listed, &r.skipped);
        set_flag(INIT_ALL);
        if (r.list_pos == 0) {
            end_run();
            return;
        }
        Bp_from_bpidx(&r.node, NODE_TYPE_GENERIC, uint8_t(listed));
        break;
    case INIT_NEXT:
        r.list_pos = Next_listed(list_pnum, time_pnum, status_pnum, r.list_pos + 1, &listed, &r.skipped);
        if (r.list_pos == 0 || r.list_pos >= NODES) {
            end_run();
            return;
        }
        Bp_from_bpidx(&r.node, NODE_TYPE_GENERIC, uint8_t(listed));
        // A download over the list follows the node on the list screen: past the page shown,
        // the user interface pages down (the key may pass the running request).
        if (!upload) ui_effects.follow_list_row(r.list_pos);
        set_flag(INIT_ALL);
        r.msg_no = 0;
        node_request.busy = 0;  // the next node's run starts afresh
        break;
    case INIT_GO_ON: break;
    // The selected node alone: the flag leaves INIT_ALL, so a node with nothing to send does not
    // lead on to the next list position.
    default: set_flag(INIT_ONE); break;
    }
    const int node = r.node.bpidx - 1;
    const int address = Node_address(node);
    if (r.node.bpidx == 0 || address == 0) {
        set_flag(INIT_ONE);
        node_request.busy = 0;
        return;
    }
    const int slot = Slot_of(node);
    if (slot < 0) {
        PcPrintf("ERROR: generic node %d has no device description\n", address);
        set_flag(INIT_ONE);
        node_request.busy = 0;
        return;
    }
    const device_slot& d = device_slots[slot];
    // A zero busy field means that this node has not been started, so its parameter list is built
    // now. Later steps find busy set and keep the list, which is why the paths that end a node
    // clear it.
    if (node_request.busy == 0) {
        r.qr7 = !upload && Is_qr7(d);
        // Taken before the first message switches the node off, because the last message of such a
        // download writes this value back.
        r.main_switch_value = d.main_switch_par ? Cached_value(node, d.main_switch_par) : 0;
        r.msg_no = 1;
        r.par_count = 0;
        for (int i = 0; i < d.par_count && i < DEV_MAX_PARAMS; ++i) {
            // Hidden parameters are left out both ways, and a download also leaves out those whose
            // access is not 'W'. Where the main switch has its own first and last message, it must
            // not be in the list too, or it could be switched on halfway through.
            if (Hidden(d, i)) continue;
            if (!upload && d.par_access[i] != 'W') continue;
            if (r.qr7 && i + 1 == d.main_switch_par) continue;
            r.par_list[r.par_count++] = uint16_t(i + 1);
        }
        r.msg_count = Gn_message_count(r.par_count, r.qr7);
        r.par_pos = 0;
        if (r.par_count == 0) {
            // Nothing to send: the node already holds all it can be given. No answer will come
            // to move a run over the list on, so it goes on to the next node here.
            ui_effects.message_phrase(PH_SUCCESS);
            Gl_putval(Db_getval(syst_current_tot_sec), time_pnum, BPINDEX, int(r.node.bpidx));
            Gl_putval(1, status_pnum, BPINDEX, int(r.node.bpidx));
            // The recursion is bounded: each INIT_NEXT searches from a higher list position, and
            // the search stops after position 119.
            if (get_flag() == INIT_ALL) Gn_step(INIT_NEXT, upload);
            return;
        }
    } else if (r.msg_no < 0 || r.msg_no >= r.msg_count) {
        // msg_no equals msg_count once all messages have been sent. With 25 parameters msg_count
        // is 4: messages 1 to 3 are sent, and the step that finds msg_no at 4 records success. The
        // state flag is left alone, so a run over the list still needs INIT_NEXT to reach its next
        // node.
        const bool ok = r.msg_no == r.msg_count;
        ui_effects.message_phrase(ok ? PH_SUCCESS : PH_OPERATION_FAILED);
        node_request.busy = 0;
        Gl_putval(Db_getval(syst_current_tot_sec), time_pnum, BPINDEX, int(r.node.bpidx));
        Gl_putval(ok ? 1 : 0, status_pnum, BPINDEX, int(r.node.bpidx));
        return;
    }
    char what[48];
    std::snprintf(what, sizeof what, "%s %d (%d)", Get_phrase(PH_GENERIC), address, r.msg_no);
    ui_effects.message_phrase_text(upload ? FPH_Wait_reading_data_from : PH_WAIT_WRITING, what);
    uint8_t payload[2 + 2 * LIST_MAX + NODE_WRITE_PAYLOAD] = {};
    int len;
    uint8_t cls = 0;
    // These downloads are bracketed by two writes of the main switch, 0 first and the saved value
    // last. With 25 parameters msg_count is 6: message 1 switches off, 2 to 4 carry the parameters
    // and 5 restores the switch.
    if (r.qr7 && (r.msg_no == 1 || r.msg_no == r.msg_count - 1)) {
        const int i = d.main_switch_par - 1;
        payload[0] = SUB_MAIN_SWITCH;
        payload[1] = 1;
        // Without a main-switch parameter the index is -1, and the fields keep the zeros the
        // payload was initialised with.
        if (i >= 0) {
            put_u16be(payload + 2, d.par_number[i]);
            put_u16be(payload + 4, d.par_subnumber[i]);
            payload[7] = uint8_t(d.par_type[i]);
            payload[8] = d.par_units[i];
        }
        Put_be32(payload + 9, r.msg_no == 1 ? 0 : r.main_switch_value);
        len = NODE_WRITE_PAYLOAD;
        cls = 2;
    } else {
        // par_pos carries over between messages, so 25 parameters go out as 10, 10 and 5. A full
        // message is 2 + 2 * 10 = 22 bytes long. The entries are positions in the description,
        // whereas a single write names the parameter by its number and subnumber.
        int n = 0;
        payload[0] = upload ? SUB_UPLOAD : SUB_DOWNLOAD;
        while (n < LIST_MAX && r.par_pos < r.par_count) put_u16be(payload + 2 + 2 * n++, r.par_list[r.par_pos++]);
        payload[1] = uint8_t(n);
        len = 2 + 2 * n;
    }
    // Only the first message of a download is entered in the audit, which gives one entry per node
    // instead of one per message.
    if (!upload && r.msg_no == 1) {
        char name[32] = {};
        Db_gets(name, octl_name, BPINDEX, int(r.node.bpidx));
        char text[64];
        std::snprintf(text, sizeof text, "%s:%d %s", Get_phrase(155), address, name);
        ui_effects.audit_action(1471, Get_phrase(PH_GENERIC), text);
    }
    ++r.msg_no;
    Fill_node_request(NODE_TYPE_GENERIC, uint8_t(address), GENERIC_CODE, upload ? 1 : 2, NODE_TIMEOUT, 0, 1);
    ui_effects.reread_node_data(0);
    Send_net_msg(node_request.node_addr, payload, len, node_request.dest_addr, GENERIC_CODE, node_request.sequence,
                 0, cls);
}

// Starts a run for one node. Clearing the whole record drops the place and skipped count of an
// earlier run, and as busy is known to be zero here, Gn_step builds a new parameter list.
void Start_run(int bpidx, bool upload)
{
    if (node_request.busy != 0) {
        ui_effects.message_phrase(PH_OPERATION_FAILED);
        return;
    }
    gn_run& r = upload ? up : down;
    r = gn_run{};
    Bp_from_bpidx(&r.node, NODE_TYPE_GENERIC, uint8_t(bpidx));
    r.list_pos = bpidx;
    Gn_step(INIT_ONE, upload);
}

}  // namespace

uint8_t Node_param_write(const uint8_t* payload, uint8_t length, uint8_t kind, int node, uint8_t cls)
{
    if (node_request.busy != 0) return node_request.busy;
    const int address = Node_address(node);
    if (address == 0 || payload == nullptr) return 0;
    // The record is filled before sending because the send reads its address, destination and
    // sequence from node_request.
    Fill_node_request(NODE_TYPE_GENERIC, uint8_t(address), GENERIC_CODE, kind, NODE_TIMEOUT, 10, 0, PH_TIME_OUT,
                      PH_INPUT_DENIED, PH_BLANK);
    ui_effects.reread_node_data(10);
    const int sent = Send_net_msg(node_request.node_addr, payload, length, node_request.dest_addr, GENERIC_CODE,
                                  node_request.sequence, 0, cls);
    // A send can also fail for lack of a buffer; only a network that refuses the address is
    // reported as not running.
    if (!sent && Field_network_refuses(node_request.node_addr)) Report_network_not_running();
    return uint8_t(sent);
}

uint8_t Node_param_write_ack(const uint8_t* payload, uint8_t length, uint8_t kind, int node)
{
    return Node_param_write(payload, length, kind, node, 2);
}

uint8_t Node_value_write(int node, int i, int slot, int32_t value, uint8_t cls)
{
    // The index is checked against the size of the description's arrays, not against its
    // par_count, so the caller must pass an index the description really uses.
    if (slot < 0 || slot >= DEVICE_SLOTS || i < 0 || i >= DEV_MAX_PARAMS) {
        PcPrintf("ERROR: generic write to slot %d parameter %d refused\n", slot + 1, i + 1);
        return 0;
    }
    const device_slot& d = device_slots[slot];
    uint8_t payload[NODE_WRITE_PAYLOAD] = {SUB_WRITE, 1};
    put_u16be(payload + 2, d.par_number[i]);
    put_u16be(payload + 4, d.par_subnumber[i]);
    payload[6] = 0;
    payload[7] = uint8_t(d.par_type[i]);
    payload[8] = d.par_units[i];
    // The value takes the last four bytes, highest first: 300 is sent as 0, 0, 1, 44 in bytes 9 to
    // 12.
    Put_be32(payload + 9, value);
    return Node_param_write(payload, NODE_WRITE_PAYLOAD, 3, node, cls);
}

uint8_t Node_value_write_ack(int node, int i, int slot, int32_t value)
{
    return Node_value_write(node, i, slot, value, 2);
}

uint8_t Node_value_sent(int node, int i, int slot, int32_t value, uint8_t cls)
{
    // Node_param_write answers a waiting request's busy flag, which is no sign of a write.
    if (node_request.busy != 0) return 0;
    return Node_value_write(node, i, slot, value, cls) == 1 ? 1 : 0;
}

uint8_t Node_value_write_cached(int node, int i, int slot, int32_t value, uint8_t cls)
{
    if (node < 0 || node >= NODES || i < 0 || i >= DEV_MAX_PARAMS) return 0;
    if (!Node_value_sent(node, i, slot, value, cls)) return 0;
    // The cache is written only after the send. A result of 0 can also mean that the message went
    // out but the cache refused the value.
    return Gl_putval(value, octl_generic_value, node + 1, i + 1) == AOK ? 1 : 0;
}

uint8_t Write_generic_device_param(int slot, uint16_t pnum, int i1, int i2, int i3, int32_t value)
{
    if (slot < 0 || slot >= DEVICE_SLOTS) return 0;
    const int param = device_slots[slot].main_switch_par;
    if (param == 0 || param > DEV_MAX_PARAMS) return 0;
    const int dims = Db_pinfo(11, pnum);
    // The reference is looked up with as many indexes as the parameter has dimensions; the surplus
    // ones the caller passed are ignored.
    const uint8_t bpidx = dims == 1 ? Db_checkbp(pnum, i1) : dims == 2 ? Db_checkbp(pnum, i1, i2) : Db_checkbp(pnum, i1, i2, i3);
    if (bpidx == 0 || bpidx > NODES) return 0;
    const int node = bpidx - 1;
    // Tested before any send, so an unchanged value succeeds even while another node request is
    // outstanding.
    if (Cached_value(node, param) == value) return 1;  // the node holds it already
    return Node_value_sent(node, param - 1, slot, value, 0);
}

void Start_gn_download(int bpidx) { Start_run(bpidx, false); }
void Start_gn_upload(int bpidx) { Start_run(bpidx, true); }
void Gn_download_step(int command) { Gn_step(command, false); }
void Gn_upload_step(int command) { Gn_step(command, true); }

uint8_t Gn_defrost_start(int node)
{
    const evap_keys* k = Evap_keys(node);
    return k ? Write_key(node, k->case_defrost, 1) : 0;
}
uint8_t Gn_defrost_stop(int node)
{
    const evap_keys* k = Evap_keys(node);
    return k ? Write_key(node, k->case_defrost_off, 1) : 0;
}
uint8_t Gn_evap_defrost_start(int node, int32_t v)
{
    const evap_keys* k = Evap_keys(node);
    return k ? Write_key(node, k->defrost_start, v, 1) : 0;
}
uint8_t Gn_light(int node, uint8_t on)
{
    const evap_keys* k = Evap_keys(node);
    const int slot = Slot_of(node);
    // The light does not go through Write_key, so the missing key and missing slot are checked
    // here.
    if (!k || k->case_light == 0 || slot < 0) return 0;
    // The cache shows the light as the node was told: only a write that went out is cached.
    return Node_value_write_cached(node, k->case_light - 1, slot, on, 0);
}
uint8_t Gn_manual_function(int node, int32_t v)
{
    const evap_keys* k = Evap_keys(node);
    if (!k || k->clean_ctrl == 0) return 0;
    // With a mode key, the control parameter gets 1 and v goes to the mode, which is tried only if
    // the first write went out. Without one, v is written to the control parameter itself.
    if (k->clean_mode) return Write_key(node, k->clean_ctrl, 1) && Write_key(node, k->clean_mode, v) ? 1 : 0;
    return Write_key(node, k->clean_ctrl, v);
}
uint8_t Gn_night_setback(int node, uint8_t on)
{
    const evap_keys* k = Evap_keys(node);
    return k ? Write_key(node, k->case_nightsb, on) : 0;
}
uint8_t Gn_shutdown(int node, uint8_t on)
{
    const evap_keys* k = Evap_keys(node);
    return k ? Write_key(node, k->case_inject_on, on) : 0;
}
uint8_t Gn_pack_night_setback(int node, int32_t v)
{
    const int slot = Slot_of(node);
    return slot >= 0 ? Write_key(node, device_slots[slot].family.pack.index[5], v) : 0;
}
uint8_t Gn_coordinated_defrost(int node, uint8_t on)
{
    const evap_keys* k = Evap_keys(node);
    return k ? Write_key(node, k->defrost_hold, on) : 0;
}
uint8_t Gn_main_switch(int node, uint8_t on)
{
    const int slot = Slot_of(node);
    return slot >= 0 ? Write_key(node, device_slots[slot].main_switch_par, on) : 0;
}
// Mode and fan use the fixed parameter positions 4 and 5 instead of keys from the description, so
// these two calls suit only nodes whose description has them there.
uint8_t Gn_hvac_mode(int node, int32_t mode) { return Write_key(node, 4, mode); }
uint8_t Gn_hvac_fan(int node, int32_t mode) { return Write_key(node, 5, mode); }

uint8_t Gn_hvac_night_setback(int node, uint8_t on)
{
    const int slot = Slot_of(node);
    if (slot < 0) return 0;
    const char* id = device_slots[slot].device_id;
    if (std::strcmp(id, "VKE274_010x") == 0) {
        static const int targets[3] = {15, 19, 25};
        static const int setback[3] = {52, 53, 54};
        // Switching on writes the cached value of parameter 52 to 15, 53 to 19 and 54 to 25.
        // Switching off writes each target's own cached value back, which relies on Write_key
        // leaving the cache unchanged. The &= tries all three writes even after one failed, and
        // the result is 1 only if all went out.
        uint8_t all = 1;
        for (int k = 0; k < 3; ++k)
            all &= Write_key(node, targets[k], Cached_value(node, on ? setback[k] : targets[k]));
        return all;
    }
    static const char* const simple[] = {"DT000016_000x", "DT000016_003x", "DT000015_003x", "DT001216_001x",
                                         "DT001215_001x"};
    // These devices take the state directly in parameter 3. The identifier must match in full; any
    // other device returns 0 with nothing sent.
    for (const char* s : simple)
        if (std::strcmp(id, s) == 0) return Write_key(node, 3, on);
    return 0;
}

uint8_t Gn_gsp_defrost(int node, uint8_t state) { return Gn_evap_defrost_start(node, state); }
uint8_t Gn_gsp_night_setback_other(int node, uint8_t state) { return Gn_night_setback(node, state); }

int Gn_message_count(int count, bool qr7)
{
    if (count <= 0) return 1;  // no message: the run ends before it starts
    // Rounds up to whole messages and adds one, as the count is the number at which a run is
    // complete: 20 parameters give 3, 21 give 4. The two main-switch messages raise these to 5 and
    // 6.
    const int n = count % LIST_MAX ? count / LIST_MAX + 2 : count / LIST_MAX + 1;
    return n + (qr7 ? 2 : 0);
}
