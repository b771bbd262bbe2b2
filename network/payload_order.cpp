// Byte order of link payloads and the gateway's messages to its controller; see
// payload_order.h.
//
// The host is little-endian and the link big-endian, so converting a field is reversing its
// bytes, the same step in both directions. What differs by direction is only when a deciding
// field (a PNUM, a change record's header, a request type) is read: before the swap going out,
// after it coming in, so that it is always read in this unit's order.
#include "network/payload_order.h"

#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/formats.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "network/nodes/octl.h"
#include "kernel/task.h"
#include "network/nodes/node_types.h"
#include "network/link_task.h"
#include "network/param_changes.h"
#include "Database/db_trace.h"
#include "network/unit_access.h"
#include <utility>

namespace {

constexpr uint16_t CODE_SET_CLOCK = 790;
constexpr uint16_t CODE_CONNECT = 821;
constexpr uint16_t CODE_BLOCK_REQUEST = 823;
constexpr int CLOCK_RECORD_SIZE = 12;

}  // namespace

// Blocks rather than fails when no buffer is free, so it must run in a task that may wait. The
// payload is written in this unit's own order. Outside gateway mode the call does nothing.
void Send_gateway_message(uint16_t code, const void* data, int source_task, int dest_task)
{
    if (!Is_gateway_mode()) return;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    uint8_t priority = 1;
    int len = 0;
    switch (code) {
    case CODE_SET_CLOCK:
        // Twelve bytes are copied from data further down, so a null pointer has to be turned away
        // before a buffer is taken.
        if (!in) {
            PcPrintf("ERROR: Send_gateway_message(%d) ignored (no clock record)\n", code);
            return;
        }
        priority = 0;
        len = CLOCK_RECORD_SIZE;
        break;
    case 814:
    case 820:
    case 825:
    case 830:
        priority = 0;
        break;
    case CODE_CONNECT:
        len = 4;
        break;
    case CODE_BLOCK_REQUEST:
        if (!in) {
            PcPrintf("ERROR: Send_gateway_message(%d) ignored (no data)\n", code);
            return;
        }
        // A first byte of 1 is followed by a 16-bit field, giving 3 bytes; any other first byte
        // travels alone. Swap_message_payload makes the same test before it swaps the field at
        // offset 1.
        len = in[0] == 1 ? 3 : 1;
        break;
    default:
        len = in ? 1 : 0;
        break;
    }

    // Retries with a delay between attempts until Get_buffer succeeds, so msg can be used without
    // a check after the loop.
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, 1, 0);
    // Header fields that are not set below go out as zero instead of whatever the buffer held.
    std::memset(msg->bytes, 0, TASK_MSG_HEADER);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_code(msg, code);
    // An address is the unit in the high byte and the task in the low byte: unit 3, task 5 gives 3
    // * 256 + 5 = 773. A task number above 255 would spill into the unit.
    Msg_set_src(msg, uint16_t(this_unit_addr * 256 + source_task));
    Msg_set_dst(msg, uint16_t(this_38_addr * 256 + dest_task));
    Msg_set_link_class(msg, uint8_t(this_38_connport));
    Msg_set_priority(msg, priority);
    Msg_set_rc(msg, 2);
    Msg_set_len(msg, uint16_t(len));
    // The connect payload comes from the database image, not from data, so data may be null for
    // this code.
    if (code == CODE_CONNECT) {
        // The controller compares its own image version with ours before it accepts us.
        put_u32le(Msg_payload(msg), get_u32le(db_image + IMG_VERSION));
    } else if (len > 0) {
        std::memcpy(Msg_payload(msg), in, size_t(len));
    }
    // The message is not touched after it is routed; the test that follows uses the code argument
    // instead of reading the buffer.
    Route_message(msg);
    // The request is asked again until the controller takes it.
    if (code == CODE_CONNECT) Gateway_connect_sent();
}

namespace {

// Swap_param_access tests this PNUM before it looks at the type byte, because its value is one
// 32-bit field whatever type the request names.
constexpr uint16_t PNUM_PARM_COUNT = 1001;
constexpr uint8_t OCTL_RC_LONG = 20;  // +13 of the long form of object-control messages
// Limits the trace of outgoing values only; incoming ones are traced for any node number.
constexpr int OCTL_TRACE_NODE_MAX = 120;

void Swap16(uint8_t* p) { std::swap(p[0], p[1]); }

void Swap32(uint8_t* p)
{
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
}

// The result is right only when the call stands between the incoming swap and the outgoing swap of
// the same field, as in Swap_param_access.
uint16_t Read16(const uint8_t* p, int direction)
{
    // Going out the field is still in this unit's order; coming in it has just been swapped.
    (void)direction;
    return get_u16ne(p);
}

// Every width-byte field from `from` to `to`; false when the span is not whole fields.
bool Swap_every(uint8_t* p, int from, int to, int width)
{
    // Checked before the first swap, so a refused span is left untouched: 0 to 6 with width 4
    // leaves a remainder of 2 and fails. An empty span succeeds.
    if (to < from || (to - from) % width != 0) return false;
    for (int at = from; at < to; at += width) width == 2 ? Swap16(p + at) : Swap32(p + at);
    return true;
}

// Converts one raw record of `size` bytes by the layout of pnum; false when the layout's fields
// pass the record or the parameter has none.
bool Swap_raw(uint8_t* record, int size, uint16_t pnum)
{
    const raw_layout* layout = Db_raw_layout(pnum);
    if (!layout) return false;
    for (uint32_t i = 0; i < layout->count; ++i) {
        const field_desc& f = layout->fields[i];
        // All fields are checked before any is converted, so a record that is too short stays
        // unchanged. A 4-byte field at offset 6 ends at 10 and fails in an 8-byte record.
        if (f.offset + f.size > size) return false;
    }
    Swap_record_fields(record, layout);
    return true;
}

// One change record at p of len bytes (its length already checked).
bool Swap_change_record(uint8_t* p, int len, int direction)
{
    // Byte 2 holds the type in its high four bits and the number of 16-bit words before the value
    // in its low four. With 0x32 the type is 3, n is 2 and the value starts at 3 + 2 * 2 = 7.
    // Being a single byte, it reads the same before and after conversion.
    const int type = p[2] >> 4;
    const int n = p[2] & 15;
    // Just one of the two swaps around the read runs, so the PNUM is converted once and is read in
    // this unit's order either way.
    if (direction == SWAP_INCOMING) Swap16(p);
    const uint16_t pnum = get_u16ne(p);
    if (direction == SWAP_OUTGOING) Swap16(p);
    for (int i = 0; i < n; ++i) Swap16(p + 3 + 2 * i);
    uint8_t* v = p + 3 + 2 * n;
    switch (type) {
    case CHANGE_U16:
    case CHANGE_TENTHS16:
    case CHANGE_S16: Swap16(v); return true;
    case CHANGE_32:
    case CHANGE_TENTHS32: Swap32(v); return true;
    case CHANGE_RAW: {
        const int size = v[0];
        // A raw value is a size byte and then that many bytes. With n = 1 and size 20 the record
        // needs 3 + 2 + 1 + 20 = 26 bytes. On failure the PNUM and the words before the value are
        // already converted.
        if (3 + 2 * n + 1 + size > len) return false;
        // A record without a layout of its own travels as bytes.
        if (Db_raw_layout(pnum)) return Swap_raw(v + 1, size, pnum);
        return true;
    }
    default: return true;
    }
}

bool Swap_change_block(uint8_t* p, int len, int direction)
{
    for (int at = 0; at < len;) {
        const int rec = Change_record_length(p + at, len - at);
        // A length of zero fails the block; without this test at would never advance and the loop
        // would not end. Records before the bad one stay converted.
        if (rec == 0) return false;
        if (!Swap_change_record(p + at, rec, direction)) return false;
        at += rec;
    }
    return true;
}

bool Swap_param_access(uint8_t* p, int len, int direction)
{
    if (len < PARAM_ACCESS_HEADER) return false;
    if (direction == SWAP_INCOMING) Swap16(p + 2);
    const uint16_t pnum = Read16(p + 2, direction);
    if (direction == SWAP_OUTGOING) Swap16(p + 2);
    // The four 16-bit header fields at 4, 6, 8 and 10 decide nothing here, so they need no read
    // before or after the swap.
    for (int at = 4; at <= 10; at += 2) Swap16(p + at);
    const int from = PARAM_ACCESS_HEADER;
    if (len == from) return true;
    if (pnum == PNUM_PARM_COUNT) {
        if (len != from + 4) return false;
        Swap32(p + from);
        return true;
    }
    // Whole fields are converted; a value cut short is left for the handler to refuse.
    switch (p[0]) {
    case DB_WORD:
    case DB_SWORD: return Swap_every(p, from, len - (len - from) % 2, 2);
    // The end is rounded down to whole fields: with 7 value bytes, 7 % 4 = 3, so the first 4 are
    // converted and the last 3 stay as they came.
    case DB_FLOAT:
    case DB_LONG:
    case CHANGE_TENTHS32: return Swap_every(p, from, len - (len - from) % 4, 4);
    case DB_RAW: {
        const int pidx = Db_pidx(pnum);
        // An element size of zero must not reach the loop below, which steps by that size and
        // would never end. Unknown and non-raw parameters also pass unconverted.
        if (pidx < 0 || pdef[pidx].storage != DB_RAW || pdef[pidx].esize == 0) return true;
        const int size = pdef[pidx].esize;
        if (!Db_raw_layout(pnum)) return true;
        // Only whole elements are converted: 50 bytes of 20-byte elements give two, and the last
        // 10 bytes stay as they are.
        for (int at = from; at + size <= len; at += size)
            if (!Swap_raw(p + at, size, pnum)) return false;
        return true;
    }
    case DB_BYTE:
    case DB_TEXT: return true;
    default: return false;
    }
}

// The 14 converted header bytes, three 32-bit fields and one 16-bit field, stand at the start,
// except in a full-size payload, where they follow 512 bytes that are left alone. Otherwise 32-bit
// values run from offset 16, so a length of 24 holds two. A bad length is refused before anything
// is swapped.
bool Swap_history(uint8_t* p, int len)
{
    if (len < 16) return false;
    int header = 0;
    if (len == 20) {
        Swap32(p + 16);
    } else if (len == TASK_MSG_MAX_PAYLOAD) {
        header = 512;
    } else if (!Swap_every(p, 16, len, 4)) {
        return false;
    }
    Swap32(p + header);
    Swap32(p + header + 4);
    Swap32(p + header + 8);
    Swap16(p + header + 12);
    return true;
}

int Node_type_of_code(uint16_t code)
{
    for (int t = 0; t < NODE_TYPE_COUNT; ++t)
        if (node_type_desc[t].code == code) return t;
    return -1;
}

// Object-control values of node type t; traces each value when `trace` is set.
bool Swap_octl(task_msg* msg, int t, int direction)
{
    uint8_t* p = Msg_payload(msg);
    const int len = Msg_len(msg);
    // This type carries plain 16-bit words with no object index before them; an odd last byte is
    // left alone.
    if (t == NODE_TYPE_QMC) return Swap_every(p, 0, len - len % 2, 2);
    if (Msg_rc(msg) == OCTL_RC_LONG) return true;
    const node_type_rec* type = Node_type(t);
    if (!type) return true;
    const bool outgoing = direction == SWAP_OUTGOING;
    // The node is the one at the far end: the low byte of the destination going out, of the source
    // coming in.
    const int node = outgoing ? (Msg_dst(msg) & 0xFF) : (Msg_src(msg) & 0xFF);
    const bool trace = outgoing
                           ? (MonOCTL && Db_write_trace_on() && node <= OCTL_TRACE_NODE_MAX)
                           : ((Msg_dst(msg) & 0xFF) == dbintid || (MonOCTL && Db_read_trace_on()));
    for (int at = 0; at < len;) {
        int index = p[at++];
        // For this type an index byte of 254 or 255 is extended by adding the next byte: 254 then
        // 10 gives 264, 255 then 10 gives 265.
        if (t == NODE_TYPE_RTC && index >= 254) {
            if (at >= len) return false;
            index += p[at++];
        }
        const int size = Octl_object_size(t, index);
        // Without a size the next object cannot be found, so the walk ends here. The message still
        // counts as well formed, and the rest of its payload stays unconverted.
        if (index >= type->object_count || size < 1) {
            Link_log("ERROR: OCTL EXTRACT data type unknown for pnum %d\n", index);
            return true;
        }
        if (at + size > len) return false;
        const octl_object& obj = type->objects[index];
        uint8_t* v = p + at;
        // Outgoing values are traced before the swap and incoming ones after it, because
        // Trace_octl_param reads them in this unit's order.
        if (trace && outgoing)
            Trace_octl_param(v, t, index, Msg_subaddr(msg), node, size, 'W');
        switch (obj.wire_type) {
        case OCTL_WIRE_WORD:
        case OCTL_WIRE_SWORD:
        case OCTL_WIRE_WORD_A:
        case OCTL_WIRE_WORD_B:
        case OCTL_WIRE_TEMP_C:
        case OCTL_WIRE_DIFF_C:
            if (size >= 2) Swap16(v);
            break;
        case OCTL_WIRE_FLOAT:
        case OCTL_WIRE_LONG:
            if (size >= 4) Swap32(v);
            break;
        case OCTL_WIRE_RAW:
            // The object's own PNUM wins; when it is zero, the PNUM follows from the object's
            // place in the type. The result is ignored, so a value without a usable layout travels
            // as bytes.
            Swap_raw(v, size, uint16_t(obj.pnum ? obj.pnum : type->first_pnum + index));
            break;
        default: break;
        }
        if (trace && !outgoing) Trace_octl_param(v, t, index, Msg_subaddr(msg), node, size, 'R');
        at += size;
    }
    return true;
}

// The zero length marks the copy as a reset. It also means that Swap_message_payload would return
// before its switch if given the copy, so one copy cannot cause another.
void Send_list_reset_copy(const task_msg* msg)
{
    task_msg* copy = Link_buffer();
    std::memcpy(copy->bytes, msg->bytes, TASK_MSG_SIZE);
    Msg_set_rc(copy, LINK_RC_NO_REPLY);
    Msg_set_dst(copy, uint16_t(this_unit_addr * 256 + dbintid));
    Msg_set_link_class(copy, 0);
    Msg_set_len(copy, 0);
    Route_message(copy);
}

}  // namespace

int Swap_message_payload(task_msg* msg, int direction)
{
    if (!msg || Msg_kind(msg) != MSG_KIND_DATA) return 0;
    const int len = Msg_len(msg);
    if (len == 0) return 0;
    // Refused before any byte is read or swapped, since the cases below trust len as the bound of
    // the payload.
    if (len > TASK_MSG_MAX_PAYLOAD) return -1;
    uint8_t* p = Msg_payload(msg);
    const uint16_t code = Msg_code(msg);
    bool ok = true;
    switch (code) {
    case LINK_CODE_TRANSFER_BOX:
        if ((ok = len >= 8)) Swap32(p + 4);
        break;
    case LINK_CODE_OCTL_RTC:
    case LINK_CODE_OCTL_52X:
    case LINK_CODE_NODE_848:
    case LINK_CODE_NODE_849:
    case LINK_CODE_NODE_850: {
        const int t = Node_type_of_code(code);
        if (t >= 0) ok = Swap_octl(msg, t, direction);
        break;
    }
    case LINK_CODE_CONNECT:
        if ((ok = len >= 4)) Swap32(p);
        break;
    case LINK_CODE_DB_BLOCK:
        // Only the block with sequence 1 is converted, as a release-level record: the fields at 0,
        // 2 and 6 that Unpack_release_levels reads. The bytes from 10 on, and all other blocks,
        // stay as they are.
        if (Msg_seq(msg) != 1) break;
        if ((ok = len >= RELEASE_LEVEL_SIZE)) {
            Swap16(p);
            Swap32(p + 2);
            Swap32(p + 6);
        }
        break;
    case LINK_CODE_DB_BLOCK_REQUEST:
        if (p[0] == 1 && (ok = len >= 3)) Swap16(p + 1);
        break;
    case LINK_CODE_CHANGE_BLOCK: ok = Swap_change_block(p, len, direction); break;
    case LINK_CODE_PARAM_ACCESS: ok = Swap_param_access(p, len, direction); break;
    case LINK_CODE_LIST_REQUEST:
    case LINK_CODE_SAVE_PARAMS:
        if (direction == SWAP_OUTGOING && code == LINK_CODE_LIST_REQUEST) Send_list_reset_copy(msg);
        ok = Swap_every(p, 0, len, 2);
        break;
    case LINK_CODE_HIST_SAMPLES:
    case LINK_CODE_HIST_STATS: ok = Swap_history(p, len); break;
    case LINK_CODE_NAME_CHANGE:
        if ((ok = len >= 2)) Swap16(p);
        break;
    // A code without a case passes unchanged and is reported as converted.
    default: break;
    }
    return ok ? 0 : -1;
}

int Swap_by_layout(uint8_t* buf, const uint8_t* layout, int size)
{
    if (!buf || !layout) return 0;
    int at = 0;
    for (int i = 1; i <= layout[0]; ++i) {
        const int code = layout[i];
        // The accepted codes equal the widths of their fields, so code also serves as the step.
        // Layout {4, 2, 1, 1, 4} swaps bytes 0-1, skips 2 and 3, swaps 4-7 and returns 8; with
        // size 5 it stops at the last field and returns 4.
        if (code != 1 && code != 2 && code != 4) continue;
        if (at + code > size) break;
        if (code == 2) Swap16(buf + at);
        if (code == 4) Swap32(buf + at);
        at += code;
    }
    return at;
}

void Trace_octl_param(const uint8_t* value, int node_type, int object_index, uint8_t subaddr,
                      int node, int size, char kind)
{
    const node_type_rec* type = Node_type(node_type);
    if (!type || !value || object_index < 0 || object_index >= type->object_count) return;
    const octl_object& obj = type->objects[object_index];
    int pnum = type->first_pnum + object_index;
    // When the position gives a PNUM past the type's data range, or one not in the definition
    // table, the object's own PNUM is used. If that is unknown too, the name is left blank.
    if (pnum > type->last_data_pnum || Db_pidx(pnum) < 0) pnum = obj.pnum;
    const int pidx = Db_pidx(pnum);
    const char* name = pidx >= 0 ? Pdef_name(pidx) : "";
    const char* code = node_type < BP_TYPE_COUNT ? point_type_rec[node_type].code : "??";
    char head[40];
    if (kind == 'R') std::snprintf(head, sizeof head, "RD-%.2s(# %02d)", code, node);
    else if (subaddr == 0) std::snprintf(head, sizeof head, "WR-%.2s(# %02d)", code, node);
    else if (subaddr == 255) std::snprintf(head, sizeof head, "WR-%.2s(glob)", code);
    else std::snprintf(head, sizeof head, "WR-%.2s(%d,%02d)", code, (subaddr >> 5) & 7, subaddr & 31);
    char line[200];
    int n = std::snprintf(line, sizeof line, "%s[%0*d] %-32.32s=", head, node_type == 8 ? 4 : 3,
                          obj.id[0], name);
    const auto add = [&](const char* fmt, auto v) {
        // snprintf returns the length the full text would have had, so n can pass the end of line.
        // The test then drops later values; without it the remaining size would wrap to a huge
        // number.
        if (n >= 0 && n < int(sizeof line)) n += std::snprintf(line + n, sizeof line - size_t(n), fmt, v);
    };
    switch (obj.wire_type) {
    case OCTL_WIRE_BYTE: add(" %d", int(value[0])); break;
    case OCTL_WIRE_WORD: add(" %d", int(get_u16ne(value))); break;
    case OCTL_WIRE_SWORD: add(" %d", int(int16_t(get_u16ne(value)))); break;
    case OCTL_WIRE_FLOAT: {
        float f;
        std::memcpy(&f, value, 4);
        add(" %0.1f", double(f));
        break;
    }
    case OCTL_WIRE_TEXT: {
        char text[256] = {};
        // At most 255 bytes go into the zeroed 256-byte array, so the text always ends in a NUL
        // even if the value has none.
        std::memcpy(text, value, size_t(size > 255 ? 255 : size));
        add(" %s", text);
        break;
    }
    case OCTL_WIRE_RAW:
        if (const raw_layout* layout = Db_raw_layout(uint16_t(pnum))) {
            for (uint32_t i = 0; i < layout->count; ++i) {
                const field_desc& f = layout->fields[i];
                // The trace ends at the first field that passes the value; fields before it are
                // still printed.
                if (f.offset + f.size > size) break;
                if (f.type == FV_TEXT) {
                    char text[256] = {};
                    Field_get_text(text, value, &f);
                    add(" %s", text);
                } else if (f.type == FV_TENTHS) {
                    add(" %0.1f", double(Field_get_float(value, &f)));
                } else {
                    add(" %d", int(Field_get_long(value, &f)));
                }
            }
        }
        break;
    default:
        // Other wire types are printed by size alone, and a value of one byte prints nothing after
        // the equals sign.
        if (size >= 4) add(" %d", int(get_u32le(value)));
        else if (size >= 2) add(" %d", int(get_u16ne(value)));
        break;
    }
    PcPrintf("%s\n", line);
}

// The record must already be in this unit's order, so a received one has to go through
// Swap_message_payload first.
int Unpack_release_levels(const uint8_t* record)
{
    Db_putval(int32_t(get_u16le(record)), quik_rl_38);
    Db_putval(int32_t(get_u32le(record + 2)), quik_new_db_time);
    Db_putval(int32_t(get_u32le(record + 6)), quik_first_47_time);
    Db_puta(record + 10, quik_38_neuron_id, ALL);
    return RELEASE_LEVEL_SIZE;
}

char* Byte_to_hex(char* buf, uint8_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    // Each half of the byte is 0 to 15 and so stays within the table: 0xA7 gives 'A' from 10 and
    // '7' from 7.
    buf[0] = digits[value >> 4];
    buf[1] = digits[value & 15];
    buf[2] = 0;
    return buf;
}
