// The message router and the send calls built on it.
//
// Route_message looks at the destination once: a task of this instance is reached through its
// id word, a field-network node through IOID (while the network runs), and anything for another
// unit through the link task that carries it there - the host link for other controllers, and
// R232, ETHR or MODM by link class for this controller's gateways. Messages that this controller
// relays from another controller to one of its gateways get their link class corrected from the
// per-controller record syst_38_version_info, because older controllers do not report their
// connection port reliably. Messages that fit no rule are counted and released.
#include "kernel/router.h"

#include <cstdio>
#include <cstring>

#include "kernel/params.h"
#include "text/phrases.h"
#include "kernel/message.h"
#include "kernel/net_effects.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "ids/message_phrases.h"

namespace {

// Function codes the router and the send calls know by number.
constexpr uint16_t CODE_OCTL = 255;
constexpr uint16_t CODE_SET_CLOCK = 790;
constexpr uint16_t CODE_END_CONNECTION = 814;
constexpr uint16_t CODE_DBIF_EXEMPT = 815;
constexpr uint16_t CODE_RECONNECT = 820;
constexpr uint16_t CODE_PARAM_CHANGE = 828;
constexpr uint16_t CODE_REPLY_831 = 831;
constexpr uint16_t CODE_NODE_REQUEST = 848;
constexpr uint16_t CODE_RESET_NOTICE = 32774;
constexpr uint16_t CODE_CLEAR_NOTICE = 32775;
constexpr uint16_t CODE_NAME_CHANGE = 32777;
constexpr uint16_t CODE_CONNECTION_NOTICE = 32778;

// Bytes copied from the caller's clock record, which must be at least this long.
constexpr int CLOCK_RECORD_SIZE = 12;
// Parameter counts from this value on mean a controller that reports its link class itself.
constexpr int32_t SELF_REPORTING_PARAM_COUNT = 2000;
constexpr int CONTROLLER_UNITS = 10;
// Partner slots 1 to 3 are elements 2 to 4 of the connection parameters.
constexpr int PARTNER_SLOTS = 3;
constexpr int UCONN_SLOTS = 4;
constexpr uint8_t SLOT_FREE = 255;
constexpr int32_t LOGGED_OUT = 7;

// The router's own releases are attributed to no task, so that no task's outstanding count
// moves for a buffer it never received.
constexpr int ROUTER_RELEASER = 0;

// Holds the address of the id word, not its value, so each delivery uses the id the word holds at
// that moment.
struct direct_route {
    int local;
    int32_t* id_word;
};

// Local ids delivered to the task of the same id on this instance.
const direct_route direct_routes[] = {
    {200, &dbintid},  {201, &mmiid},   {203, &lightid},   {204, &hvacid},
    {205, &refriid},  {206, &histid},  {207, &rtcid},     {208, &sysmnid},
    {209, &alarmid},  {210, &pchanid}, {212, &modemid},   {214, &offldid},
    {215, &boolid},   {216, &dlimid},  {218, &etherid},   {231, &smgt_send_tskid},
    {233, &modbus_mgr_task_id},        {235, &ftpCliID},  {236, &rfmgtid},
};

// A null result means the id has no direct task, and Route_message then decides by its switch.
int32_t* Direct_route(int local)
{
    for (const direct_route& r : direct_routes)
        if (r.local == local) return r.id_word;
    return nullptr;
}

int32_t* Host_link_task() { return rs485_or_eth485 == 0 ? &eth485hid : &marvlid; }

// Classes 1 and 2 both go to the ETHR task through the default.
int32_t* Link_task_by_class(uint8_t link_class)
{
    switch (link_class) {
    case 0: return &pchanid;
    case 3: return &modemid;
    default: return &etherid;
    }
}

// Posts at the priority in the low two flag bits and returns what ajsend returns. The id word is
// read once, so the trace and the post name the same task.
int Deliver(int32_t* id_word, task_msg* msg)
{
    const int id = *id_word;
    Trace_task_message(msg, id);
    return ajsend(id, Msg_priority(msg), &msg);
}

// Drops a message but attributes the release to the task it was meant for, unlike the router's own
// releases.
int Trace_and_release(int32_t* id_word, task_msg* msg)
{
    Trace_task_message(msg, *id_word);
    return Release_buffer(msg, *id_word);
}

void Count_trashed()
{
    // The access flag is tested first, so no parameter is read while the database may not be used.
    if (!ok_to_access_db || Param_getval(syst_bufstats_enable_pc) == 0) return;
    Param_putval(Param_getval(info_msg_trashed_by_router) + 1, info_msg_trashed_by_router);
}

// Where the field-network layer would look at a node message before IOID takes it; the desktop
// edition has no field bus, so there is nothing to do here.
void Node_route_hook(task_msg*) {}

// Corrects the link class of a message relayed from controller `sender` (0-9) to one of this
// controller's gateways, and learns the sender's class from its parameter-count reports.
void Adjust_link_class(task_msg* msg, int sender)
{
    // Parameter indexes are 1-based, so controller 0 has row 1.
    const int row = sender + 1;
    // A parameter change is used only for learning; it goes on with its own link class. To count
    // as a report it must have 16 payload bytes, with the PNUM at offset 2 and the value at offset
    // 12.
    if (Msg_code(msg) == CODE_PARAM_CHANGE) {
        const uint8_t* p = Msg_payload(msg);
        if (Msg_len(msg) != 16 || get_u16le(p + 2) != parm_count) return;
        // Keeps the last five decimal digits: 301850 is stored as 1850.
        const int32_t count = int32_t(get_u32le(p + 12) % 100000u);
        Param_putval(count, syst_38_version_info, row, 1);
        // Column 2 remembers the last class seen from the pair 0 and 1, column 3 the last from the
        // pair 2 and 3. With a count of 1850, class 1 goes to column 2 and class 3 to column 3.
        if (count < SELF_REPORTING_PARAM_COUNT) {
            const uint8_t cls = Msg_link_class(msg);
            Param_putval(cls, syst_38_version_info, row, cls < 2 ? 2 : 3);
        } else {
            Param_putval(0, syst_38_version_info, row, 2);
            Param_putval(0, syst_38_version_info, row, 3);
        }
        return;
    }
    if (Param_getval(syst_38_version_info, row, 1) >= SELF_REPORTING_PARAM_COUNT) return;
    // Bit 7 is the upper bit of the link class, so it picks the same column the learning step
    // filled. A message of class 1 (flags 0x40) takes the value of column 2; if that is 0, it
    // leaves through PCHAN instead of ETHR.
    const int group = (Msg_flags(msg) & 0x80) ? 3 : 2;
    Msg_set_link_class(msg, uint8_t(Param_getval(syst_38_version_info, row, group)));
}

int Route_to_other_unit(task_msg* msg)
{
    // In gateway mode only ids of this unit's own task range get this far, and one that matched no
    // rule is released without being counted.
    if (Is_gateway_mode()) return Release_buffer(msg, ROUTER_RELEASER);

    const int dest = Msg_dst(msg);
    const int unit = dest >> 8;
    if (unit < CONTROLLER_UNITS) return Deliver(Host_link_task(), msg);
    // These three compare the whole destination word, so the low byte must be 0: 0xc901 fails here
    // and in the tests below, and is counted as trashed.
    if (dest == 0xc900) return Deliver(&dbintid, msg);
    if (dest == 0xcb00) return Deliver(&etherid, msg);
    if (dest == 0xca00) return Deliver(Link_task_by_class(Msg_link_class(msg)), msg);
    // The remainder by 20 gives the controller a gateway address belongs to: 103 and 123 both
    // belong to controller 3. Another controller's gateways are reached over the host link.
    if (unit >= 100 && unit <= 129) {
        if (unit % 20 != this_38_addr) return Deliver(Host_link_task(), msg);
        const int source_unit = Msg_src(msg) >> 8;
        // Only controllers have a link record; gateways talking to each other keep their class.
        if (source_unit != this_38_addr && Msg_code(msg) != CODE_DBIF_EXEMPT &&
            source_unit < CONTROLLER_UNITS)
            Adjust_link_class(msg, source_unit);
        // Addresses from 120 up go to ETHR whatever the class; those from 100 to 119 need the
        // class, which is why it is corrected first.
        if (unit >= 120) return Deliver(&etherid, msg);
        return Deliver(Link_task_by_class(Msg_link_class(msg)), msg);
    }
    if (unit == 200) return Deliver(Host_link_task(), msg);

    Count_trashed();
    return Release_buffer(msg, ROUTER_RELEASER);
}

// Takes a buffer, waiting one tick between attempts: these senders must not lose a message.
task_msg* Get_buffer_waiting()
{
    // The loop ends only with a buffer, so callers need no null test, but they block for as long
    // as pool 0 gives none.
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, 1, 0);
    return msg;
}

// Sets all 16 header bytes, so nothing from the buffer's earlier use remains. Class 3 with
// priority 2 gives flags 0xC2. The length starts at 0, which completes a message that has no
// payload.
void Fill_header(task_msg* msg, uint16_t code, uint16_t source, uint16_t dest, uint8_t sub_address,
                 uint8_t sequence, uint8_t link_class, uint8_t priority, uint8_t cmd_rc)
{
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_key(msg, 0);
    Msg_set_code(msg, code);
    Msg_set_src(msg, source);
    Msg_set_dst(msg, dest);
    Msg_set_subaddr(msg, sub_address);
    Msg_set_seq(msg, sequence);
    Msg_set_flags(msg, uint8_t(((link_class & 3) << 6) | (priority & 3)));
    Msg_set_rc(msg, cmd_rc);
    Msg_set_len(msg, 0);
}

// Does no range check: the caller ensures that len fits the payload area and that data is not null
// when len is above 0.
void Set_payload(task_msg* msg, const void* data, int len)
{
    if (len > 0) std::memcpy(Msg_payload(msg), data, size_t(len));
    Msg_set_len(msg, uint16_t(len));
}

// The send functions fill this by position, and neighbouring fields share a type, so a changed
// field order would still compile but mix up the values.
struct net_send {
    uint16_t dest, source, code;
    uint8_t sub_address, sequence, cmd_rc, priority;
    // Largest payload in bytes this kind of send accepts; a longer one is refused, not cut.
    int limit;
};

// Common path of the Send_ calls that return a result. 1 means the message was handed to the
// router, and 0 that no buffer was free, the length or data was bad, or the field network refused
// it. Route_message's own result is not passed on.
int Send_checked(const net_send& s, const void* data, int len)
{
    task_msg* msg = nullptr;
    if (!Get_buffer(0, &msg)) return 0;
    Fill_header(msg, s.code, s.source, s.dest, s.sub_address, s.sequence,
                uint8_t(this_38_connport), s.priority, s.cmd_rc);
    // The buffer is already taken here, so it must be released before returning; it is marked as a
    // discard first.
    if (len < 0 || len > s.limit || (len > 0 && !data)) {
        Msg_set_kind(msg, MSG_KIND_DISCARD);
        Release_buffer(msg, mmiid);
        return 0;
    }
    Set_payload(msg, data, len);
    // The router drops a node message while the field network is not running: the sender
    // must not take it for sent.
    const bool refused = Field_network_refuses(s.dest);
    // Called even for a refused message, because the router is what traces and releases the
    // buffer.
    Route_message(msg);
    if (refused) {
        PcPrintf("ERROR: I/O network not running: message %u to node %u not sent\n", unsigned(s.code),
                 unsigned(s.dest & 0xFF));
        return 0;
    }
    return 1;
}

}  // namespace

// Shared by the router and Send_checked, so that both judge a destination alike. It is true for a
// node address of this unit, or for 213 itself, while the network status is neither 255 nor 253.
bool Field_network_refuses(uint16_t dest)
{
    // With unit address 3, destination 0x0305 is 773 - 768 = 5, a node of this unit.
    const int local = int(dest) - this_unit_addr * 256;
    const bool own_task = local >= TASK_ID_FIRST && local <= TASK_ID_LAST;
    // In gateway mode such a destination leaves through a link task, so the state of the field
    // network does not matter.
    if (Is_gateway_mode() && !own_task) return false;
    if (!((local >= 0 && local < TASK_ID_FIRST) || local == 213)) return false;
    const int32_t status = Param_getval(syst_io_network_status);
    return status != 255 && status != 253;
}

// Each path either passes the buffer to ajsend or releases it, so the caller must not touch msg
// afterwards.
int Route_message(task_msg* msg)
{
    if (!msg) return Release_buffer(nullptr, ROUTER_RELEASER);

    // Signed on purpose of the tests below: a destination in a lower-numbered unit comes out
    // negative and matches no local id. For unit 5, 0x03C8 gives 968 - 1280 = -312.
    int local = int(Msg_dst(msg)) - this_unit_addr * 256;
    const bool own_task = local >= TASK_ID_FIRST && local <= TASK_ID_LAST;

    // A gateway keeps only messages for its own tasks; the rest leave by link class, except those
    // for unit 200, which are dropped.
    if (Is_gateway_mode() && !own_task) {
        if ((Msg_dst(msg) >> 8) == 200) return Release_buffer(msg, ROUTER_RELEASER);
        return Deliver(Link_task_by_class(Msg_link_class(msg)), msg);
    }

    // Node addresses share the rule of id 213. Only this copy changes; the header still names the
    // node for IOID.
    if (local >= 0 && local < TASK_ID_FIRST) local = 213;

    if (int32_t* word = Direct_route(local)) return Deliver(word, msg);
    switch (local) {
    // Messages for 202 are traced and released without being posted.
    case 202:
        return Trace_and_release(&keypid, msg);
    case 211:
    case 219:
        return Deliver(Host_link_task(), msg);
    case 213: {
        // Tests the header's destination again, so a message is released here exactly when
        // Send_checked reports it as refused.
        if (Field_network_refuses(Msg_dst(msg))) return Trace_and_release(&iohanid, msg);
        Node_route_hook(msg);
        return Deliver(&iohanid, msg);
    }
    default:
        return Route_to_other_unit(msg);
    }
}

// The one general send that lets the caller choose the priority; the request forms below fix it at
// 2.
int Send_net_msg(uint16_t dest, const void* data, int len, uint16_t source, uint16_t code,
                 uint8_t sequence, uint8_t cmd_rc, uint8_t priority)
{
    return Send_checked({dest, source, code, 0, sequence, cmd_rc, priority, 255}, data, len);
}

int Send_net_request(uint16_t dest, const void* data, int len, uint16_t source, uint16_t code,
                     uint8_t sequence, uint8_t cmd_rc)
{
    return Send_checked({dest, source, code, 0, sequence, cmd_rc, 2, 255}, data, len);
}

int Send_net_request20(uint16_t dest, const void* data, int len, uint16_t source, uint16_t code,
                       uint8_t sequence)
{
    return Send_checked({dest, source, code, 0, sequence, 20, 2, 255}, data, len);
}

// Takes at most 22 payload bytes; Send_octl_request_long takes up to 100 and sets the command code
// to 20.
int Send_octl_request(uint16_t dest, const void* data, int len, uint16_t source, uint8_t sequence)
{
    return Send_checked({dest, source, CODE_OCTL, 0, sequence, 0, 2, 22}, data, len);
}

int Send_octl_request_sub(uint16_t dest, uint8_t sub_address, const void* data, int len,
                          uint16_t source, uint8_t sequence)
{
    return Send_checked({dest, source, CODE_OCTL, sub_address, sequence, 0, 2, 22}, data, len);
}

int Send_octl_request_long(uint16_t dest, const void* data, int len, uint16_t source,
                           uint8_t sequence)
{
    return Send_checked({dest, source, CODE_OCTL, 0, sequence, 20, 2, 100}, data, len);
}

// Uses sub-address 255, sequence 23 and command code 2, the same header values as
// Send_net_broadcast.
int Send_octl_request_all(uint16_t dest, const void* data, int len, uint16_t source)
{
    return Send_checked({dest, source, CODE_OCTL, 255, 23, 2, 2, 22}, data, len);
}

int Send_net_broadcast(uint16_t dest, const void* data, int len, uint16_t source, uint16_t code)
{
    return Send_checked({dest, source, code, 255, 23, 2, 2, 255}, data, len);
}

int Send_node_request(uint16_t dest, uint8_t sub_address, const void* data, int len,
                      uint16_t source, uint8_t sequence)
{
    return Send_checked({dest, source, CODE_NODE_REQUEST, sub_address, sequence, 0, 2, 22}, data,
                        len);
}

// Differs from the requests in its header: command code 2 and priority 1.
int Send_reply_831(uint16_t dest, const void* data, int len, uint16_t source, uint8_t sequence)
{
    return Send_checked({dest, source, CODE_REPLY_831, 0, sequence, 2, 1, 255}, data, len);
}

// Sends one message per occupied partner slot, or to a single slot when connection is 1 to 3;
// 0xffff selects all three. Nothing is sent in gateway mode or with fewer than two connected
// units.
void Send_partner_message(uint16_t code, const void* data, uint16_t connection, int source_task,
                          int dest_task)
{
    if (Is_gateway_mode() || Param_getval(syst_num_of_connected_units) < 2) return;
    if (code == CODE_SET_CLOCK && !data) {
        PcPrintf("ERROR: Send_partner_message(%u) without a clock record\n", unsigned(code));
        return;
    }

    for (int slot = 1; slot <= PARTNER_SLOTS; ++slot) {
        if (connection != 0xffff && connection != slot) continue;
        const int index = slot + 1;  // element 1 describes this unit itself
        const int32_t info = Param_getval(syst_uconn_info, index);
        if (info == SLOT_FREE) continue;

        // Each partner needs its own buffer, because Route_message gives the previous one away.
        task_msg* msg = Get_buffer_waiting();
        const uint16_t source = uint16_t(this_unit_addr * 256 + source_task);
        // The slot value packs the address and the link class: 45 gives unit 45 % 20 + 100 = 105
        // and class 45 / 20 = 2.
        const uint16_t dest = uint16_t((info % 20 + 100) * 256 + dest_task);
        Fill_header(msg, code, source, dest, 0, 0, uint8_t(info / 20), 1, 2);
        switch (code) {
        case CODE_SET_CLOCK:
            Msg_set_priority(msg, 0);
            Set_payload(msg, data, CLOCK_RECORD_SIZE);
            break;
        // These two carry no payload, so data is ignored and the length stays 0.
        case CODE_END_CONNECTION:
        case CODE_RECONNECT:
            Msg_set_priority(msg, 0);
            break;
        default:
            // Other codes send just the first byte of data, or an empty payload when data is null.
            Set_payload(msg, data, data ? 1 : 0);
            break;
        }
        Route_message(msg);

        // The slot is freed only after routing, since its value supplied the address. Both writes
        // are global, so they also go to the peer unit, and the flush follows them.
        if (code == CODE_END_CONNECTION) {
            Param_gl_putval(LOGGED_OUT, syst_auth_level, index);
            Param_gl_putval(SLOT_FREE, syst_uconn_info, index);
            net_effects.flush_param_changes();
        }
    }
}

void Send_unit_message(uint16_t code, const void* data, int unit, uint8_t sequence,
                       int link_class, int source_task, int dest_task)
{
    // These codes read data without a further test, so null is refused before a buffer is taken.
    const bool needs_data = code == CODE_RESET_NOTICE || code == CODE_CLEAR_NOTICE ||
                            code == CODE_NAME_CHANGE || code == CODE_CONNECTION_NOTICE;
    if (needs_data && !data) {
        PcPrintf("ERROR: Send_unit_message(%u) without data\n", unsigned(code));
        return;
    }
    // Flushed before the notice is built, so that waiting changes are handed on ahead of it.
    if (code == CODE_RESET_NOTICE || code == CODE_CLEAR_NOTICE) net_effects.flush_param_changes();

    task_msg* msg = Get_buffer_waiting();
    const uint16_t source = uint16_t(this_unit_addr * 256 + source_task);
    const uint16_t dest = uint16_t(unit * 256 + dest_task);
    Fill_header(msg, code, source, dest, 0, sequence, uint8_t(link_class), 1, 2);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    switch (code) {
    case CODE_RESET_NOTICE:
    case CODE_CLEAR_NOTICE:
        // The caller's code only selects the case; the message itself carries 259 or 260.
        Msg_set_code(msg, code == CODE_RESET_NOTICE ? 259 : 260);
        Msg_set_priority(msg, 0);
        Set_payload(msg, data, 1);
        break;
    case CODE_NAME_CHANGE:
        Set_payload(msg, data, 2);
        break;
    case CODE_CONNECTION_NOTICE: {
        Msg_set_priority(msg, 0);
        const uint8_t reason = bytes[0];
        uint8_t* p = Msg_payload(msg);
        p[0] = reason;
        char* text = reinterpret_cast<char*>(p + 1);
        // One byte less than the payload area, because the reason byte comes first.
        Connection_notice_text(reason, text, TASK_MSG_MAX_PAYLOAD - 1);
        // Counts the reason byte and the terminator: a text of 3 characters gives length 5. The
        // longest text, 526 characters, gives exactly 528.
        Msg_set_len(msg, uint16_t(std::strlen(text) + 2));
        break;
    }
    default:
        Set_payload(msg, data, data ? 1 : 0);
        break;
    }
    Route_message(msg);
}

char* Connection_notice_text(uint8_t reason, char* out, size_t size)
{
    // Relies on the seven phrase ids being consecutive in reason order: reason 103 takes the first
    // id plus 2. Other reasons get the general phrase with the number appended.
    if (reason >= 101 && reason <= 107)
        std::snprintf(out, size, "%s", Get_phrase(uint16_t(MPH_No_available_connections_on_QR + (reason - 101))));
    else
        std::snprintf(out, size, "%s%d", Get_phrase(MPH_Communication_error_occurred), int(reason));
    return out;
}

// Returns the element number, not the unit address stored in it; 0 means that no element is both
// occupied and logged in.
int First_partner_unit()
{
    for (int slot = 1; slot <= UCONN_SLOTS; ++slot) {
        if (Param_getval(syst_uconn_info, slot) != SLOT_FREE &&
            Param_getval(syst_auth_level, slot) != LOGGED_OUT)
            return slot;
    }
    return 0;
}

bool Connection_value_matches(int32_t a, int32_t b)
{
    for (int slot = 1; slot <= UCONN_SLOTS; ++slot) {
        const int32_t v = Param_getval(syst_uconn_vals, slot, 1);
        // The stored value packs two numbers in decimal: 120345 matches a = 12 and b = 345. A b of
        // 10000 or more cannot match.
        if (v / 10000 == a && v % 10000 == b) return true;
    }
    return false;
}

int Rack_of_suction_group(int suction_group)
{
    // Without this test, a group of 0 would match an element that holds 0.
    if (suction_group <= 0) return 0;
    // Racks are searched in ascending order, so the lowest one wins if a group is listed twice.
    for (int rack = 1; rack <= 5; ++rack)
        for (int pos = 1; pos <= 5; ++pos)
            if (Param_getval(refr_sctn_grp_index, rack, pos) == suction_group) return rack;
    return 0;
}
