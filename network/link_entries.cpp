// The link tasks of the desktop edition and the address helpers; see link_entries.h.
//
// On the real unit these tasks drive serial, RS-485, modem and Ethernet ports; here the shell's
// link between running instances carries every message for another unit, so the tasks only
// convert the payload to link order and hand the message over. Link_receive is the other way:
// a record from the shell is checked for length and kind before anything is built from it.
#include "network/link_entries.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Database/db_access.h"
#include "alarms/alarms.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "network/comm_logs.h"
#include "network/link_task.h"
#include "network/payload_order.h"

uint32_t link_bad_records = 0;

namespace {

constexpr int HOST_LINK_UNIT = 200;
constexpr uint16_t MODEM_SETTINGS_CODE = 845;
constexpr int FIRST_GATEWAY_UNIT = 100, LAST_GATEWAY_UNIT = 129;

void Note_bad_record(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Note_bad_record(const char* fmt, ...)
{
    if (link_bad_records++ >= LINK_BAD_MSG_LOGGED) return;
    char line[160];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    PcPrintf("%s", line);
}

// Converts a data message to link order and hands it to the shell's link, which releases it.
void Hand_to_link(task_msg* msg, int task_id)
{
    if (Swap_message_payload(msg, SWAP_OUTGOING) != 0) {
        PcPrintf("ERROR: message fnc=%d to %d with a malformed payload of %d bytes not sent\n",
                 Msg_code(msg), Msg_dst(msg), Msg_len(msg));
        Release_buffer(msg, task_id);
        return;
    }
    SendViaDDE(msg, task_id);
}

void Pass_on_task(task_msg* msg, int task_id)
{
    Mark_task_running(task_id);
    if (Msg_kind(msg) == MSG_KIND_DATA) Hand_to_link(msg, task_id);
    else Release_buffer(msg, task_id);
}

// One part of a dotted address: decimal, octal (leading 0) or hexadecimal (0x), at most 255.
bool Address_part(const char*& p, uint32_t* out)
{
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    } else if (p[0] == '0' && p[1] >= '0' && p[1] <= '9') {
        base = 8;
        ++p;
    }
    uint32_t v = 0;
    int digits = 0;
    for (;; ++p, ++digits) {
        int d;
        const char c = *p;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        if (d >= base) return false;
        v = v * uint32_t(base) + uint32_t(d);
        if (v > 255) return false;
    }
    if (digits == 0) return false;
    *out = v;
    return true;
}

}  // namespace

void R232_task(task_msg* msg)
{
    if (Msg_kind(msg) == MSG_KIND_DATA && Msg_code(msg) == PRINTER_START_CODE)
        Comm_log(SERIAL_LOG, SERIAL_EVENT_PRINT_START);
    Pass_on_task(msg, pchanid);
}

void ETHR_task(task_msg* msg) { Pass_on_task(msg, etherid); }

void MODM_task(task_msg* msg)
{
    Mark_task_running(modemid);
    if (Msg_kind(msg) != MSG_KIND_DATA) {
        Release_buffer(msg, modemid);
        return;
    }
    // A gateway's modem carries its link; so does a controller's for a gateway that came in on
    // it (the router hands the controller's messages for a gateway to the task of the port it
    // is connected on). Everything else meets the simulated modem.
    const int dst_unit = Msg_dst(msg) >> 8;
    if (Is_gateway_mode() || (dst_unit >= FIRST_GATEWAY_UNIT && dst_unit <= LAST_GATEWAY_UNIT)) {
        Hand_to_link(msg, modemid);
        return;
    }
    const uint16_t src = Msg_src(msg);
    Msg_set_src(msg, Msg_dst(msg));
    Msg_set_dst(msg, src);
    switch (Msg_code(msg)) {
    case LINK_CODE_MODEM_EXCHANGE:
        Comm_log(MODEM_LOG, MODEM_EVENT_CALL);
        Comm_log(MODEM_LOG, MODEM_EVENT_CONNECTED);
        Msg_set_rc(msg, LINK_RC_MODEM);
        Count_passed_message(modemid);
        Route_message(msg);
        return;
    case LINK_CODE_DIAL_REPORT: {
        char text[TASK_MSG_MAX_PAYLOAD + 1];
        const int len = Msg_len(msg) <= TASK_MSG_MAX_PAYLOAD ? Msg_len(msg) : 0;
        std::memcpy(text, Msg_payload(msg), size_t(len));
        text[len] = 0;
        PcPrintf("%s\n", text);
        Msg_set_rc(msg, LINK_RC_DONE_ALT);
        Count_passed_message(modemid);
        Route_message(msg);
        return;
    }
    case MODEM_HANGUP_CODE: Comm_log(MODEM_LOG, MODEM_EVENT_HANG_UP); break;
    case MODEM_SETTINGS_CODE: Comm_log(MODEM_LOG, MODEM_EVENT_SETTINGS); break;
    default: break;
    }
    Release_buffer(msg, modemid);
}

void R485_task(task_msg* msg)
{
    if (Msg_kind(msg) == MSG_KIND_DATA && (Msg_dst(msg) >> 8) == HOST_LINK_UNIT &&
        (Msg_dst(msg) & 0xFF) != uint16_t(marvlid) && (Msg_src(msg) >> 8) != this_unit_addr) {
        const int task = Msg_dst(msg) & 0xFF;
        Msg_set_dst(msg, uint16_t(this_unit_addr * 256 + task));
        Count_passed_message(task);
        Route_message(msg);
        return;
    }
    Release_buffer(msg, marvlid);
}

void SMGH_task(task_msg* msg) { Release_buffer(msg, smgt_send_tskid); }

void Empty_link_task(task_msg* msg) { Release_buffer(msg, 0); }

void Link_tasks_install()
{
    Set_task_entry(pchanid, R232_task);
    Set_task_entry(etherid, ETHR_task);
    Set_task_entry(modemid, MODM_task);
    Set_task_entry(marvlid, R485_task);
    Set_task_entry(smgt_send_tskid, SMGH_task);
    for (int32_t id : {test_id, eth485hid, ethsigid, vdhostid, vdsourceid, vdctrlsigid, etherrec1,
                       etherrec2, etherrec3, etherrec4, etherrec5, smgt_rcv_tskid,
                       modbus_mgr_task_id, modbus_task_id})
        Set_task_entry(id, Empty_link_task);
}

int Link_record_from_message(task_msg* msg, uint8_t* out)
{
    if (Msg_len(msg) > TASK_MSG_MAX_PAYLOAD) {
        PcPrintf("Message (fc=%d) length changed from %d to %d\n", Msg_code(msg), Msg_len(msg),
                 TASK_MSG_MAX_PAYLOAD);
        Msg_set_len(msg, TASK_MSG_MAX_PAYLOAD);
    }
    const int n = LINK_RECORD_HEADER + Msg_len(msg);
    std::memcpy(out, msg->bytes + MSG_OFS_KEY, size_t(n));
    return n;
}

int Link_receive(const uint8_t* record, size_t size)
{
    if (!record || size < size_t(LINK_RECORD_HEADER) || size > size_t(LINK_RECORD_MAX)) {
        Note_bad_record("ERROR: link record of %zu bytes dropped\n", size);
        return -1;
    }
    const int len = get_u16le(record + LINK_RECORD_HEADER - 2);
    if (len > TASK_MSG_MAX_PAYLOAD || size < size_t(LINK_RECORD_HEADER + len)) {
        Note_bad_record("ERROR: link record fnc=%d states %d payload bytes, holds %zu: dropped\n",
                        get_u16le(record + 2), len, size - LINK_RECORD_HEADER);
        return -1;
    }
    task_msg* msg = nullptr;
    if (!Get_buffer(0, &msg)) {
        Note_bad_record("ERROR: link record fnc=%d dropped: no message buffer\n",
                        get_u16le(record + 2));
        return -1;
    }
    std::memset(msg->bytes, 0, TASK_MSG_HEADER);
    Msg_set_kind(msg, MSG_KIND_DATA);
    std::memcpy(msg->bytes + MSG_OFS_KEY, record, size_t(LINK_RECORD_HEADER + len));
    if (Swap_message_payload(msg, SWAP_INCOMING) != 0) {
        Note_bad_record("ERROR: link message fnc=%d from %d with a malformed payload of %d bytes "
                        "dropped\n", Msg_code(msg), Msg_src(msg), len);
        Msg_set_kind(msg, MSG_KIND_DISCARD);
        Release_buffer(msg, 0);
        return -1;
    }
    Route_message(msg);
    return 0;
}

int Parse_ip_address(const char* text, uint32_t* out)
{
    if (!text || !out) return -1;
    int dots = 0;
    for (const char* p = text; *p; ++p) dots += *p == '.';
    if (dots != 3) return -1;
    uint32_t parts[4];
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        if (!Address_part(p, &parts[i])) return -1;
        if (i < 3 && *p++ != '.') return -1;
    }
    if (*p != 0) return -1;
    // Network byte order: the first part in the lowest byte of memory.
    uint8_t bytes[4] = {uint8_t(parts[0]), uint8_t(parts[1]), uint8_t(parts[2]), uint8_t(parts[3])};
    std::memcpy(out, bytes, 4);
    return 0;
}

int Format_ip_address(uint32_t address, char* buf)
{
    if (!buf) return -1;
    std::snprintf(buf, 16, "%u.%u.%u.%u", unsigned(address >> 24), unsigned((address >> 16) & 255),
                  unsigned((address >> 8) & 255), unsigned(address & 255));
    return 0;
}

bool Using_dns() { return Db_getval(ethe_using_dns) == 1; }

void Join_host_name(const char* name, const char* domain, char* out, size_t size)
{
    if (!out || size == 0) return;
    std::memset(out, 0, size);
    std::snprintf(out, size, "%s.%s", name ? name : "", domain ? domain : "");
}
