// The outstanding node request, the sequence counter, the simple node requests and the
// unpacking of value replies (see node_requests.h).
#include "network/nodes/node_requests.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "network/nodes/octl.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/ui_effects.h"
#include "ids/field_phrases.h"

// Sends messages to field-network nodes and unpacks their value replies into the parameters that
// mirror each node's objects. Send_node_req fills the one shared node_request record and then
// sends from it, so a new request overwrites whatever the record held. Send_plain builds a message
// directly and leaves the record alone unless the network refuses the destination. Both paths draw
// from the same sequence counter and report a refusal through Report_network_not_running, which
// idles the record. Store_node_values walks a reply using the object lists that Node_type
// prepares.
node_request_rec node_request{};
void (*node_command_end)(bool accepted) = nullptr;
uint8_t msg_seq = 0;
uint8_t mmi_comm_fld_char = 0;
uint8_t mmi_comm_run_enter = 1;

namespace {

constexpr uint8_t LAST_SEQUENCE = 15;
constexpr uint16_t PH_WAIT_WRITING = 3311;
constexpr int OBJECT_QRC_VERSION = 164;

// A value's slot is its position here plus one, so inserting or reordering entries renumbers the
// slots after it. The length is repeated in node_watch_desc and must follow.
const uint16_t rooftop_watched[20] = {
    hvcr_nvounitstatus_econ, hvcr_nvico2, hvcr_nvoco2, hvcr_ncico2limit, hvcr_nvidiscrete,
    hvcr_nvodiscrete, hvcr_type, hvcr_ncisetpnts_occup_cool, hvcr_ncisetpnts_unocc_cool,
    hvcr_ncisetpnts_occup_heat, hvcr_ncisetpnts_unocc_heat, hvcr_si_config, hvcr_oi_config,
    hvcr_si_recv_bdpt_config, hvcr_oi_recv_bdpt_config, hvcr_setpoint_enable, hvcr_nvopress1,
    hvcr_nvopress2, hvcr_nvispacetemp, hvcr_addr,
};

uint16_t Own_mmi_addr() { return uint16_t(this_unit_addr * 256 + MMI_TASK_ID); }
uint16_t Node_msg_addr(int node) { return uint16_t(this_38_addr * 256 + node); }

// A message to a node that awaits no record: class 2 request header, own MMI as source.
int Send_plain(uint16_t code, int node, uint8_t subaddr, const void* payload, int len)
{
    task_msg* msg = nullptr;
    if (Get_buffer(0, &msg) != 1 || msg == nullptr) return 0;
    std::memset(msg->bytes, 0, TASK_MSG_HEADER);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_code(msg, code);
    Msg_set_src(msg, Own_mmi_addr());
    Msg_set_dst(msg, Node_msg_addr(node));
    Msg_set_subaddr(msg, subaddr);
    Msg_set_seq(msg, Next_msg_seq());
    // The two low bits of the connection port go to bits 6 and 7, and the 2 is the request class:
    // port 1 gives 0x42.
    Msg_set_flags(msg, uint8_t(((this_38_connport & 3) << 6) | 2));
    Msg_set_rc(msg, 3);
    Msg_set_len(msg, uint16_t(len));
    if (len > 0) std::memcpy(Msg_payload(msg), payload, size_t(len));
    // Destination and refusal are both taken before Route_message is given the message; the buffer
    // is not touched after that.
    const uint16_t dest = Msg_dst(msg);
    const bool refused = Field_network_refuses(dest);
    Route_message(msg);
    if (refused) {
        Report_network_not_running();
        return 0;
    }
    return 1;
}

// A float that carries no value: all bits set (FF FF FF FF), plus or minus infinity (00 00 80
// 7F, 00 00 80 FF), and any other NaN; all of them are the floats that are not finite.
bool Is_bad_float(const uint8_t* v)
{
    float f;
    // The value sits at an arbitrary offset in a byte payload, so it is copied rather than read
    // through a float pointer.
    std::memcpy(&f, v, 4);
    return !std::isfinite(f);
}

}  // namespace

const node_watch_rec node_watch_desc[NODE_TYPE_COUNT] = {
    {}, {}, {}, {}, {}, {hvcr_param_timestamp, rooftop_watched, 20}, {}, {}, {}, {}, {}, {},
    {}, {}, {}, {}, {},
};
// The table above is positional, so the filled sixth entry belongs to type 5; the build stops if
// the constant moves away from it.
static_assert(NODE_TYPE_RTC == 5);

int Node_of_element(uint8_t type, bp_addr& a, uint16_t pnum, int32_t value)
{
    a = bp_addr{};
    // Slots and node addresses are both narrowed to one byte below, so anything outside 1 to 255
    // is rejected first.
    if (value < 1 || value > 255) return 0;
    const int pidx = Db_pidx(pnum);
    const bool reference = pidx >= 0 && pdef[pidx].point_class <= PCLASS_OBJECT;
    if (!reference) {
        // The element is the node's address; its point, when one has it, comes with it.
        Bp_from_node(&a, type, uint8_t(value));
        // A node without a point still counts: bpidx 0 marks the missing point while the address
        // is kept and returned.
        if (a.type == BP_INVALID) a.bpidx = 0;
        a.node = uint8_t(value);
        return value;
    }
    Bp_from_bpidx(&a, type, uint8_t(value));
    // The slot may be free, hold a point of another type or have no address. When slot 3 holds a
    // matching point with address 17, the result is 17 and a.bpidx stays 3.
    if (a.type == BP_INVALID || a.form != type || a.node == 0) {
        a = bp_addr{};
        return 0;
    }
    return a.node;
}

int Selected_node(uint8_t type, uint16_t addr_pnum)
{
    bp_addr a{};
    return Ref_node(type, a, addr_pnum, DIMLIST, &cur_dim);
}

void Set_pending_node(int fld_char, int run_enter)
{
    // Both arguments are narrowed before comparing, as they are when stored; unchanged marks
    // therefore leave a running edit undisturbed.
    if (uint8_t(fld_char) == mmi_comm_fld_char && uint8_t(run_enter) == mmi_comm_run_enter) return;
    ui_effects.end_edit();
    mmi_comm_fld_char = uint8_t(fld_char);
    mmi_comm_run_enter = uint8_t(run_enter);
}

uint8_t Next_msg_seq()
{
    msg_seq = msg_seq == 0 || msg_seq >= LAST_SEQUENCE ? 1 : uint8_t(msg_seq + 1);
    return msg_seq;
}

void Fill_node_request(uint8_t node_type, uint8_t node, uint16_t code, uint8_t kind, uint16_t timeout,
                       uint16_t reread, uint8_t busy, uint16_t timeout_phrase, uint16_t error_phrase,
                       uint16_t success_phrase)
{
    node_request.timeout_phrase = timeout_phrase;
    node_request.error_phrase = error_phrase;
    node_request.success_phrase = success_phrase;
    node_request.msg_code = code;
    node_request.dest_addr = Own_mmi_addr();
    node_request.node_addr = Node_msg_addr(node);
    // Each fill uses up a sequence number, so an answer to an earlier request does not match the
    // new record unless the counter has come round.
    node_request.sequence = Next_msg_seq();
    node_request.countdown = timeout;
    node_request.reread_period = reread;
    node_request.kind = kind;
    node_request.busy = busy;
    node_request.node_type = node_type;
}

void Report_network_not_running()
{
    node_request.busy = 0;
    node_request.countdown = 0;
    node_request.reread_period = 0;
    ui_effects.message_phrase(FPH_IO_network_not_running);
}

int Send_node_req(uint8_t node_type, uint8_t node, uint16_t code, const void* payload, int len,
                  uint8_t option, uint8_t kind, uint16_t timeout, uint16_t reread,
                  uint16_t timeout_phrase, uint16_t error_phrase, uint16_t success_phrase)
{
    Fill_node_request(node_type, node, code, kind, timeout, reread, 1, timeout_phrase, error_phrase,
                      success_phrase);
    const int sent = Send_net_request(node_request.node_addr, payload, len, node_request.dest_addr, code,
                                      node_request.sequence, option);
    // A failed send can also mean that no buffer was free, so the network is asked before the
    // record is idled.
    if (!sent && Field_network_refuses(node_request.node_addr)) Report_network_not_running();
    return sent;
}

int Wink_node()
{
    const int node = Selected_node(NODE_TYPE_QMC, rfqm_addr);
    if (node == 0) return 0;
    // Shown before sending, so that a network-not-running message replaces it and not the reverse.
    ui_effects.message_phrase_phrase(PH_WAIT_WRITING, node_type_desc[NODE_TYPE_QMC].name_phrase);
    static const uint8_t none = 0;
    return Send_node_req(NODE_TYPE_QMC, uint8_t(node), 848, &none, 0, 3, 3, NODE_TIMEOUT, 0);
}

int Send_node_reset()
{
    ui_effects.message_phrase_phrase(PH_WAIT_WRITING, node_type_desc[NODE_TYPE_BRVN].name_phrase);
    return Send_plain(847, 1, 255, nullptr, 0);
}

int Send_node_query(uint8_t type, uint8_t node)
{
    if (type < 1 || type > 3 || node == 0) return 0;
    // The type is the whole one-byte payload; Send_plain copies it into the message, so the
    // address of a parameter suffices.
    return Send_plain(876, node, 0, &type, 1);
}

int Send_ct_values(uint8_t value, uint8_t kind)
{
    const int node = Selected_node(NODE_TYPE_CARRIER, hvcr_addr);
    if (node == 0) return 0;
    const int sent = Send_node_req(NODE_TYPE_CARRIER, uint8_t(node), 879, &value, 1, 0, kind,
                                   NODE_TIMEOUT, 10);
    node_request.busy = 0;  // a single value: the screen reads again, nothing is awaited
    ui_effects.reread_node_data(10);
    return sent;
}

int Store_node_values(int node_type, const task_msg* reply)
{
    const node_type_rec* type = Node_type(node_type);
    int stored = 0;
    if (type && type->objects && type->object_count && reply) {
        const uint8_t* p = Msg_payload(reply);
        // An oversized length counts as zero, so nothing is unpacked from such a reply.
        const int len = Msg_len(reply) <= TASK_MSG_MAX_PAYLOAD ? Msg_len(reply) : 0;
        const int node = Msg_src(reply) & 0xFF;
        bp_addr a{};
        Bp_from_node(&a, uint8_t(node_type), uint8_t(node));
        const int bp = a.bpidx;
        for (int at = 0; at < len;) {
            int index = p[at++];
            // A rooftop index above 253 takes a second byte that is added to the first: bytes 254
            // and 32 name object 286.
            if (node_type == NODE_TYPE_RTC && index > 253) {
                if (at >= len) break;
                index += p[at++];
            }
            // Records carry no length, so an unknown object leaves the start of the next one
            // undetermined and ends the walk. A size of zero or less does the same.
            if (index >= type->object_count) break;
            int size = Octl_object_size(node_type, index);
            if (size <= 0) break;
            const octl_object& obj = type->objects[index];
            if (obj.wire_type == OCTL_WIRE_TEXT) {
                // A text travels cut to its terminated length: it ends at its NUL, and only one
                // that reaches its full size without a NUL runs past the end of the reply.
                const int room = len - at < size ? len - at : size;
                const void* nul = std::memchr(p + at, 0, size_t(room > 0 ? room : 0));
                if (nul) size = int(static_cast<const uint8_t*>(nul) - (p + at)) + 1;
            }
            if (at + size > len) {
                PcPrintf("ERROR: node %d value reply cut short at object %d\n", node, index);
                break;
            }
            const uint8_t* v = p + at;
            // Advancing before the parameter check keeps the walk aligned when an object without a
            // parameter is skipped.
            at += size;
            const uint16_t pnum = uint16_t(type->first_pnum + index);
            if (pnum > type->last_data_pnum || Db_pidx(pnum) < 0) continue;
            const uint16_t divisor = obj.scale;
            int32_t ival = 0;
            bool integer = true;
            switch (obj.wire_type) {
            case OCTL_WIRE_BYTE: ival = v[0]; break;
            case OCTL_WIRE_WORD:
            case OCTL_WIRE_WORD_A:
            case OCTL_WIRE_WORD_B: ival = get_u16le(v); break;
            case OCTL_WIRE_SWORD:
            case OCTL_WIRE_TEMP_C:
            case OCTL_WIRE_DIFF_C: ival = int16_t(get_u16le(v)); break;
            case OCTL_WIRE_LONG: ival = int32_t(get_u32le(v)); break;
            case OCTL_WIRE_FLOAT: {
                float f = 0.0f;
                // A float without a value is stored as 0.
                if (!Is_bad_float(v)) std::memcpy(&f, v, 4);
                if (divisor > 1) f /= float(divisor);
                Gl_putfval(f, pnum);
                integer = false;
                break;
            }
            default: {  // text and raw records
                char text[NODE_TEXT_MAX + 1] = {};
                // The buffer is zeroed and one byte longer than the longest copy, so the text is
                // terminated even when the reply has no NUL.
                std::memcpy(text, v, size_t(size < NODE_TEXT_MAX ? size : NODE_TEXT_MAX));
                if (obj.wire_type == OCTL_WIRE_RAW) Gl_puta(v, pnum);
                else Gl_puts(text, pnum);
                // The version text is stored a second time under the node's board point; bp 0
                // means the node has none.
                if ((node_type == NODE_TYPE_QRC52X || node_type == NODE_TYPE_RTC) &&
                    index == OBJECT_QRC_VERSION && bp != 0)
                    Gl_puts(text, octl_qrc52x_rtc_version, BPINDEX, bp);
                integer = false;
                break;
            }
            }
            if (integer) {
                // Dividing as floats keeps the fraction: 455 with divisor 10 is stored as 45.5.
                // Divisors 0 and 1 both store the whole number.
                if (divisor >= 2) Gl_putfval(float(ival) / float(divisor), pnum);
                else Gl_putval(ival, pnum);
            }
            ++stored;
        }
    }
    // Requested even when nothing was stored.
    ui_effects.reread_node_data(0);
    return stored;
}

int Format_ip_address(const uint32_t* address, char* out)
{
    if (address == nullptr || out == nullptr) return -1;
    const uint32_t a = *address;
    // The highest byte is printed first. Four three-digit numbers and three dots make 15
    // characters, which with the NUL fill the 16 bytes.
    std::snprintf(out, 16, "%u.%u.%u.%u", unsigned(a >> 24), unsigned((a >> 16) & 255),
                  unsigned((a >> 8) & 255), unsigned(a & 255));
    return 0;
}
