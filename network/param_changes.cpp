// Forwarding of parameter changes between the units; see param_changes.h.
//
// Each change record is PNUM (16 bits), a header byte (value type in the high nibble, index
// count in the low nibble), the indexes (16 bits each) and the value in the form its storage
// type asks for, all in this unit's byte order. Records are appended to one block of a
// payload's size under the interrupt lock; a record that does not fit sends the block first.
// A received block is walked record by record, every length checked against the payload.
#include "network/param_changes.h"

#include <cstring>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "kernel/bytes.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/ui_effects.h"
#include "network/link_task.h"

namespace {

// PNUM, header, four indexes, length byte and the longest element.
constexpr int MAX_RECORD = 2 + 1 + 4 * 2 + 1 + 255;

uint8_t pending[PARAM_CHANGE_BLOCK_SIZE];
int pending_length = 0;

// Appends the value of record pidx to rec; returns the bytes written.
int Encode_value(const pdef_rec& r, intptr_t value, uint8_t* out, uint8_t* code)
{
    switch (r.storage) {
    case DB_FLOAT:
        if (r.esize == 2) {
            *code = CHANGE_TENTHS16;
            put_u16ne(out, uint16_t(value));
            return 2;
        }
        *code = CHANGE_TENTHS32;
        put_u32ne(out, uint32_t(value));
        return 4;
    case DB_TEXT: {
        const char* text = reinterpret_cast<const char*>(value);
        const size_t n = strnlen(text, r.esize > 0 ? r.esize - 1 : 0);
        *code = CHANGE_TEXT;
        out[0] = uint8_t(n);
        std::memcpy(out + 1, text, n);
        return int(n) + 1;
    }
    case DB_RAW:
        *code = CHANGE_RAW;
        out[0] = r.esize;
        std::memcpy(out + 1, reinterpret_cast<const void*>(value), r.esize);
        return r.esize + 1;
    default: {
        const int32_t v = int32_t(value);
        if (v >= 0 && v <= 255) {
            *code = CHANGE_U8;
            out[0] = uint8_t(v);
            return 1;
        }
        if (v >= -32768 && v <= 32767) {
            *code = CHANGE_S16;
            put_u16ne(out, uint16_t(int16_t(v)));
            return 2;
        }
        if (v >= 0 && v <= 65535) {
            *code = CHANGE_U16;
            put_u16ne(out, uint16_t(v));
            return 2;
        }
        *code = CHANGE_32;
        put_u32ne(out, uint32_t(v));
        return 4;
    }
    }
}

bool Fewer_than_two_units() { return Db_getval(syst_num_of_connected_units) < 2; }

}  // namespace

void Queue_param_change(const void* value, int pidx, int n, uint16_t i1, uint16_t i2, uint16_t i3,
                        uint16_t i4)
{
    if (unit_type == UNIT_CONTROLLER && Fewer_than_two_units()) return;
    if (!value || pidx < 0 || pidx >= PARAM_COUNT) {
        PcPrintf("ERROR: Queue_param_change(pidx %d): no such parameter or value\n", pidx);
        return;
    }
    const pdef_rec& r = pdef[pidx];
    if (n < 0) n = 0;
    if (n > 4) n = 4;
    intptr_t v;
    std::memcpy(&v, value, sizeof v);
    if ((r.storage == DB_TEXT || r.storage == DB_RAW) && v == 0) {
        PcPrintf("ERROR: Queue_param_change(%d): no element bytes\n", r.pnum);
        return;
    }
    uint8_t rec[MAX_RECORD];
    put_u16ne(rec, r.pnum);
    const uint16_t indexes[4] = {i1, i2, i3, i4};
    int len = 3;
    for (int i = 0; i < n; ++i, len += 2) put_u16ne(rec + len, indexes[i]);
    uint8_t code = 0;
    len += Encode_value(r, v, rec + len, &code);
    rec[2] = uint8_t(code << 4 | n);
    if (len > PARAM_CHANGE_BLOCK_SIZE) return;

    Disable_interrupts();
    if (pending_length + len > PARAM_CHANGE_BLOCK_SIZE) {
        // The flush takes the lock itself and routes outside it.
        Enable_interrupts();
        Flush_param_changes();
        Disable_interrupts();
    }
    // A nested writer may have filled the block while the lock was released.
    if (pending_length + len <= PARAM_CHANGE_BLOCK_SIZE) {
        std::memcpy(pending + pending_length, rec, len);
        pending_length += len;
    } else {
        PcPrintf("ERROR: Queue_param_change(%d): change block full, change dropped\n", r.pnum);
    }
    Enable_interrupts();
}

void Flush_param_changes()
{
    if (Fewer_than_two_units()) {
        Discard_param_changes();
        return;
    }
    if (pending_length == 0) return;
    task_msg* msg = Link_buffer();
    const uint16_t own_dbif = uint16_t(this_unit_addr * 256 + dbintid);
    Link_header(msg, CODE_PARAM_CHANGE_BLOCK, own_dbif, own_dbif, 0, 0, 0, 1, LINK_RC_NO_REPLY);
    Disable_interrupts();
    std::memcpy(Msg_payload(msg), pending, size_t(pending_length));
    Msg_set_len(msg, uint16_t(pending_length));
    pending_length = 0;
    Enable_interrupts();
    if (Link_transfer_active()) {
        if (Queue_append(&dbif.held_queue, msg)) return;
        PcPrintf("ERROR: held queue full: change block sent during the transfer\n");
    }
    Route_message(msg);
}

void Discard_param_changes()
{
    Disable_interrupts();
    pending_length = 0;
    Enable_interrupts();
}

int Change_record_length(const uint8_t* p, int avail)
{
    if (avail < 3) return 0;
    const int type = p[2] >> 4;
    const int n = p[2] & 15;
    if (n > 4) return 0;
    int len = 3 + 2 * n;
    switch (type) {
    case CHANGE_U8: len += 1; break;
    case CHANGE_U16:
    case CHANGE_TENTHS16:
    case CHANGE_S16: len += 2; break;
    case CHANGE_32:
    case CHANGE_TENTHS32: len += 4; break;
    case CHANGE_TEXT:
    case CHANGE_RAW:
        if (avail < len + 1) return 0;
        len += 1 + p[len];
        break;
    default: return 0;
    }
    return len <= avail ? len : 0;
}

namespace {

uint32_t Get_u32ne(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Calls access (a read or a write) with the indexes of a received record. A form that carries a
// pointer has no meaning in a record from another unit.
template <class Access>
int With_indexes(Access access, int n, const uint16_t* ix)
{
    if (Any_pointer_form(ix, n < 4 ? n : 4)) return DIM;
    switch (n) {
    case 0: return access();
    case 1: return access(ix[0]);
    case 2: return access(ix[0], ix[1]);
    case 3: return access(ix[0], ix[1], ix[2]);
    default: return access(ix[0], ix[1], ix[2], ix[3]);
    }
}

// The element a received record names, read in request type `type` into out (its widest
// element fits 257 bytes).
int Local_read(int type, void* out, uint16_t pnum, int n, const uint16_t* ix)
{
    return With_indexes([&](auto... i) { return Db_get(type, out, pnum, i...); }, n, ix);
}

// One local write of a received record: the value in `in` of request type `type`.
int Local_write(int type, const void* in, uint16_t pnum, int n, const uint16_t* ix)
{
    return With_indexes([&](auto... i) { return Db_put(type, in, pnum, i...); }, n, ix);
}

void Trace_block_head(const task_msg* msg)
{
    date_rec now{};
    Get_date_time(&now);
    char when[40];
    Format_date_time(when, &now, 20, Db_getval(syst_mmiunits_date), Db_getval(syst_mmiunits_time));
    PcPrintf("**** GLPUT received %s, unit=%d, msglen=%d: ****\n", when, this_38_addr,
             Msg_len(msg));
}

// Builds an 824 copy of msg (header and payload) for the partner in `slot`.
void Send_copy_to_slot(const task_msg* msg, uint16_t source, int slot)
{
    const int32_t info = Db_getval(syst_uconn_info, slot + 1);
    task_msg* copy = Link_buffer();
    std::memcpy(copy->bytes, msg->bytes, size_t(TASK_MSG_HEADER + Msg_len(msg)));
    Link_header(copy, LINK_CODE_CHANGE_BLOCK, source, uint16_t((info % 20 + 100) * 256 + dbintid), 0,
                0, (info / 20) & 3, 1, LINK_RC_NO_REPLY);
    Msg_set_len(copy, Msg_len(msg));
    // A partner still loading the database has not allocated the points yet: it gets the copy
    // when its load is done, as it gets this unit's own changes.
    if (Link_transfer_active() && slot == dbif.active_slot && Queue_append(&dbif.held_queue, copy)) return;
    Route_message(copy);
}

}  // namespace

int Apply_change_block(const task_msg* msg, int* stored)
{
    if (stored) *stored = 0;
    const uint8_t* p = Msg_payload(msg);
    const int len = Msg_len(msg) <= PARAM_CHANGE_BLOCK_SIZE ? Msg_len(msg) : 0;
    if (MonGlPut) Trace_block_head(msg);
    int applied = 0;
    for (int at = 0; at < len;) {
        const int type = p[at + 2 < len ? at + 2 : at] >> 4;
        const int rec = Change_record_length(p + at, len - at);
        if (rec == 0) {
            if (type >= 7 && type <= 14) {
                if (MonGlPut) PcPrintf("GL: ***** Bad data type (%d) -- aborting...\n", type);
            } else {
                Note_bad_message("ERROR: change block from %d broken at byte %d of %d\n",
                                 Msg_src(msg), at, len);
            }
            break;
        }
        const uint8_t* r = p + at;
        const uint16_t pnum = get_u16ne(r);
        const int n = r[2] & 15;
        uint16_t ix[4] = {0, 0, 0, 0};
        for (int i = 0; i < n; ++i) ix[i] = get_u16ne(r + 3 + 2 * i);
        const uint8_t* v = r + 3 + 2 * n;
        int status = AOK;
        // The value in the request type of its record: numbers as they travel, a text or raw
        // value from a zeroed buffer of the widest element, so a short value never makes the
        // write read past what was received.
        int request = -1;
        union {
            uint8_t u8;
            uint16_t u16;
            int16_t s16;
            int32_t l;
            float f;
        } number{};
        uint8_t bytes[257] = {};
        const void* value = &number;
        switch (type) {
        case CHANGE_U8: request = DB_BYTE; number.u8 = v[0]; break;
        case CHANGE_U16: request = DB_WORD; number.u16 = get_u16ne(v); break;
        case CHANGE_S16: request = DB_SWORD; number.s16 = int16_t(get_u16ne(v)); break;
        case CHANGE_32: request = DB_LONG; number.l = int32_t(Get_u32ne(v)); break;
        case CHANGE_TENTHS16: request = DB_FLOAT; number.f = float(int16_t(get_u16ne(v))) / 10.0f; break;
        case CHANGE_TENTHS32: request = DB_FLOAT; number.f = float(int32_t(Get_u32ne(v))) / 10.0f; break;
        case CHANGE_TEXT:
        case CHANGE_RAW: {
            std::memcpy(bytes, v + 1, v[0]);
            const int pidx = Db_pidx(pnum);
            if (type == CHANGE_RAW && (pidx < 0 || pdef[pidx].storage != DB_RAW ||
                                       pdef[pidx].esize != v[0])) {
                Note_bad_message("ERROR: raw change of %d with %d bytes refused\n", pnum, v[0]);
                status = BYTES;
                break;
            }
            request = type == CHANGE_TEXT ? DB_TEXT : DB_RAW;
            value = bytes;
            break;
        }
        default: break;
        }
        if (request >= 0) {
            // Whether the write changed the element: what a caller counts as a change to save.
            uint8_t before[257] = {}, after[257] = {};
            if (stored) Local_read(request, before, pnum, n, ix);
            status = Local_write(request, value, pnum, n, ix);
            if (stored && status == AOK && Local_read(request, after, pnum, n, ix) == AOK &&
                std::memcmp(before, after, sizeof before) != 0)
                ++*stored;
        }
        if (MonGlPut)
            PcPrintf("GL: %d[%d,%d,%d,%d] type %d: %s\n", pnum, ix[0], ix[1], ix[2], ix[3], type,
                     Db_status_name(status));
        ++applied;
        at += rec;
    }
    return applied;
}

bool Forward_local_changes_controller(task_msg* msg)
{
    if (Msg_len(msg) == 0) return true;
    const uint16_t own = uint16_t(this_unit_addr * 256 + dbintid);
    task_msg* prepared = nullptr;
    for (int slot = 1; slot <= LINK_SLOTS; ++slot) {
        const int32_t info = Db_getval(syst_uconn_info, slot + 1);
        if (info == SLOT_UNUSED) continue;
        if (prepared) {
            Route_message(prepared);
            prepared = Link_buffer();
            std::memcpy(prepared->bytes, msg->bytes, size_t(TASK_MSG_HEADER + Msg_len(msg)));
        } else {
            prepared = msg;
        }
        const uint16_t len = Msg_len(msg);
        Link_header(prepared, LINK_CODE_CHANGE_BLOCK, own,
                    uint16_t((info % 20 + 100) * 256 + dbintid), 0, 0, (info / 20) & 3, 1,
                    LINK_RC_NO_REPLY);
        Msg_set_len(prepared, len);
    }
    if (!prepared) return true;
    Count_passed_message(dbintid);
    Route_message(prepared);
    return false;
}

bool Forward_local_changes_gateway(task_msg* msg)
{
    if (Msg_len(msg) == 0) return true;
    const uint16_t len = Msg_len(msg);
    Link_header(msg, LINK_CODE_CHANGE_BLOCK, uint16_t(this_unit_addr * 256 + dbintid),
                uint16_t(this_38_addr * 256 + dbintid), 0, 0, this_38_connport, 1,
                LINK_RC_NO_REPLY);
    Msg_set_len(msg, len);
    Count_passed_message(dbintid);
    Route_message(msg);
    return false;
}

void Relay_partner_changes(const task_msg* msg, int slot)
{
    // What a partner changed is a change of this controller's database like an edit of its
    // own: unsaved until SAVERAM, and the end of the run says so.
    int stored = 0;
    Apply_change_block(msg, &stored);
    if (stored > 0) ui_effects.database_changed();
    if (Db_getval(syst_num_of_connected_units) <= 2) return;
    const uint16_t source = uint16_t(this_38_addr * 256 + dbintid);
    for (int other = 1; other <= LINK_SLOTS; ++other) {
        if (other == slot || Db_getval(syst_uconn_info, other + 1) == SLOT_UNUSED) continue;
        Send_copy_to_slot(msg, source, other);
    }
}

const uint8_t* Pending_param_changes(int* length)
{
    if (length) *length = pending_length;
    return pending;
}
