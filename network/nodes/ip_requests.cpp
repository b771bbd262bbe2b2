// Requests to the IP service tasks (see ip_requests.h).
#include "network/nodes/ip_requests.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"

// Builds and routes two kinds of code-890 message: a list of object types and a host name to
// resolve. Both take a buffer from Header, which fills in the addressing, then write a sub-code
// and its data into the payload, set the length and hand the message to Route_message. All
// argument checks run before the buffer is taken, so a refused request has no buffer to give back.
bool (*Host_name_resolves)(const char* name) = nullptr;

namespace {

constexpr uint16_t CODE = 890;
constexpr uint8_t SUB_OBJECT_LIST = 7, SUB_HOST_NAME = 9;
constexpr int DOMAIN_MAX = 35;

const uint32_t object_types[SNMP_OBJECT_TYPES] = {
    0x10000, 0x10001, 0x10002, 0x10003, 0x10004, 0x10007, 0x1000A, 0x1000B,
    0x1000C, 0x1000D, 0x1000E, 0x3000A, 0x3000B, 0x3000C, 0x3000D, 0x3000E,
};

// A buffer with a kind-0 header of code 890 from own unit's source_task; nullptr when none is free.
task_msg* Header(uint16_t source_task, uint16_t destination, uint8_t cls)
{
    task_msg* msg = nullptr;
    if (Get_buffer(0, &msg) != 1 || msg == nullptr) return nullptr;
    std::memset(msg->bytes, 0, TASK_MSG_HEADER);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_code(msg, CODE);
    Msg_set_src(msg, uint16_t(this_unit_addr * 256 + source_task));
    Msg_set_dst(msg, uint16_t(this_38_addr * 256 + destination));
    Msg_set_subaddr(msg, 0);
    // The low two bits of the port go to bits 6-7 and cls fills the low bits: port 2 with class 3
    // gives 0x83.
    Msg_set_flags(msg, uint8_t(((this_38_connport & 3) << 6) | cls));
    Msg_set_rc(msg, 2);
    return msg;
}

}  // namespace

void Snmp_object_types(uint32_t out[SNMP_OBJECT_TYPES], int* count)
{
    if (out) std::memcpy(out, object_types, sizeof object_types);
    if (count) *count = SNMP_OBJECT_TYPES;
}

int Send_object_list(const uint32_t* codes, int count, uint16_t source_task, uint16_t destination)
{
    // A null list is accepted only with count 0, which sends a payload of two bytes and no codes.
    if (count < 0 || count > SNMP_OBJECT_TYPES || (count > 0 && codes == nullptr)) {
        PcPrintf("ERROR: object list of %d types refused\n", count);
        return -1;
    }
    task_msg* msg = Header(source_task, destination, 0);
    if (!msg) return -1;
    uint8_t* p = Msg_payload(msg);
    p[0] = SUB_OBJECT_LIST;
    p[1] = uint8_t(count);
    // The codes start at payload byte 2, high byte first, so the full 16 types make 2 + 4 * 16 =
    // 66 bytes.
    for (int i = 0; i < count; ++i) put_u32be(p + 2 + 4 * i, codes[i]);
    Msg_set_len(msg, uint16_t(2 + 4 * count));
    Route_message(msg);
    return 0;
}

int Resolve_snmp_host(int, const char* name, uint8_t kind, uint16_t source_task, uint32_t address)
{
    if (name == nullptr) name = "";
    char domain[DOMAIN_MAX + 1] = {};
    Db_gets(domain, ethe_domain_name_stack);
    domain[DOMAIN_MAX] = 0;
    char full[HOST_NAME_BUF] = {};
    // snprintf returns the length the whole text needs, so a result of 50 or more means that it
    // was cut; 49 characters and the terminator just fit.
    const int n = std::snprintf(full, sizeof full, "%s.%s", name, domain);
    if (n < 0 || n >= HOST_NAME_BUF) {
        // A cut name would ask for another host than the one entered.
        PcPrintf("ERROR: host name \"%.49s\" with its domain is longer than %d characters\n", name, HOST_NAME_BUF - 1);
        return HOST_TOO_LONG;
    }
    // The lookup uses the name with its domain, whereas the message below carries the bare name.
    if (Host_name_resolves && Host_name_resolves(full)) return HOST_IN_USE;
    // For a kind other than 1 the payload ends after the address. The 6 counts sub-code, kind and
    // address, and the added 1 is the terminator: "abc" needs 6 + 3 + 1 = 10 bytes.
    const size_t name_len = kind == 1 ? std::strlen(name) : 0;
    if (6 + name_len + 1 > size_t(TASK_MSG_MAX_PAYLOAD)) return HOST_TOO_LONG;
    task_msg* msg = Header(source_task, SMGH_TASK_ID, 3);
    if (!msg) return HOST_NOT_SENT;
    uint8_t* p = Msg_payload(msg);
    p[0] = SUB_HOST_NAME;
    p[1] = kind;
    put_u32be(p + 2, address);
    int len = 6;
    if (kind == 1) {
        std::memcpy(p + 6, name, name_len + 1);
        len += int(name_len) + 1;
    }
    Msg_set_len(msg, uint16_t(len));
    Route_message(msg);
    return 0;
}
