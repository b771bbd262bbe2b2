// Least form of the link services: the pending block of parameter changes.
//
// Each change record is PNUM (16 bits), a header byte (value code in the high nibble, index
// count in the low nibble), the indexes (16 bits each) and the value in the form its storage
// type asks for, all in this unit's byte order. Records are appended to one block of a
// payload's size under the interrupt lock; a record that does not fit sends the block first.
// A flush hands the block to this unit's DBIF as 829; the link task's handling of 829 belongs
// to the link layer that replaces this file.
#include "network/param_changes.h"

#include <cstring>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"

namespace {

// Value codes of a change record.
enum : uint8_t {
    VALUE_U8 = 0,
    VALUE_U16 = 1,
    VALUE_TENTHS16 = 2,
    VALUE_S16 = 3,
    VALUE_32 = 4,
    VALUE_TEXT = 5,
    VALUE_RAW = 6,
    VALUE_TENTHS32 = 15,
};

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
            *code = VALUE_TENTHS16;
            put_u16ne(out, uint16_t(value));
            return 2;
        }
        *code = VALUE_TENTHS32;
        put_u32ne(out, uint32_t(value));
        return 4;
    case DB_TEXT: {
        const char* text = reinterpret_cast<const char*>(value);
        const size_t n = strnlen(text, r.esize > 0 ? r.esize - 1 : 0);
        *code = VALUE_TEXT;
        out[0] = uint8_t(n);
        std::memcpy(out + 1, text, n);
        return int(n) + 1;
    }
    case DB_RAW:
        *code = VALUE_RAW;
        out[0] = r.esize;
        std::memcpy(out + 1, reinterpret_cast<const void*>(value), r.esize);
        return r.esize + 1;
    default: {
        const int32_t v = int32_t(value);
        if (v >= 0 && v <= 255) {
            *code = VALUE_U8;
            out[0] = uint8_t(v);
            return 1;
        }
        if (v >= -32768 && v <= 32767) {
            *code = VALUE_S16;
            put_u16ne(out, uint16_t(int16_t(v)));
            return 2;
        }
        if (v >= 0 && v <= 65535) {
            *code = VALUE_U16;
            put_u16ne(out, uint16_t(v));
            return 2;
        }
        *code = VALUE_32;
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
        Disable_interrupts();
        pending_length = 0;
        Enable_interrupts();
        return;
    }
    if (pending_length == 0) return;
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, 1, 0);
    const uint16_t own_dbif = uint16_t(this_unit_addr * 256 + dbintid);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_key(msg, 0);
    Msg_set_code(msg, CODE_PARAM_CHANGE_BLOCK);
    Msg_set_src(msg, own_dbif);
    Msg_set_dst(msg, own_dbif);
    Msg_set_subaddr(msg, 0);
    Msg_set_seq(msg, 0);
    Msg_set_flags(msg, 0);
    Msg_set_link_class(msg, 1);
    Msg_set_rc(msg, 2);
    Disable_interrupts();
    std::memcpy(Msg_payload(msg), pending, pending_length);
    Msg_set_len(msg, uint16_t(pending_length));
    pending_length = 0;
    Enable_interrupts();
    Route_message(msg);
}

const uint8_t* Pending_param_changes(int* length)
{
    if (length) *length = pending_length;
    return pending;
}

int Apply_change_block(const task_msg*) { return 0; }
bool Forward_local_changes_controller(task_msg*) { return true; }
bool Forward_local_changes_gateway(task_msg*) { return true; }
void Relay_partner_changes(const task_msg*, int) {}
int Change_record_length(const uint8_t*, int) { return 0; }
