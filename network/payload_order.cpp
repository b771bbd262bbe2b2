// The gateway's messages to its controller; see gateway_message.h.
#include "network/payload_order.h"

#include <cstring>

#include "Database/image.h"
#include "Database/pdef.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"

namespace {

constexpr uint16_t CODE_SET_CLOCK = 790;
constexpr uint16_t CODE_CONNECT = 821;
constexpr uint16_t CODE_BLOCK_REQUEST = 823;
constexpr int CLOCK_RECORD_SIZE = 12;

}  // namespace

void Send_gateway_message(uint16_t code, const void* data, int source_task, int dest_task)
{
    if (!Is_gateway_mode()) return;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    uint8_t priority = 1;
    int len = 0;
    switch (code) {
    case CODE_SET_CLOCK:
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
        len = in[0] == 1 ? 3 : 1;
        break;
    default:
        len = in ? 1 : 0;
        break;
    }

    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, 1, 0);
    std::memset(msg->bytes, 0, TASK_MSG_HEADER);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_code(msg, code);
    Msg_set_src(msg, uint16_t(this_unit_addr * 256 + source_task));
    Msg_set_dst(msg, uint16_t(this_38_addr * 256 + dest_task));
    Msg_set_link_class(msg, uint8_t(this_38_connport));
    Msg_set_priority(msg, priority);
    Msg_set_rc(msg, 2);
    Msg_set_len(msg, uint16_t(len));
    if (code == CODE_CONNECT) {
        // The controller compares its own image version with ours before it accepts us.
        put_u32le(Msg_payload(msg), get_u32le(db_image + IMG_VERSION));
    } else if (len > 0) {
        std::memcpy(Msg_payload(msg), in, size_t(len));
    }
    Route_message(msg);
}

int Swap_message_payload(task_msg*, int) { return 0; }
int Swap_by_layout(uint8_t*, const uint8_t*, int) { return 0; }
void Trace_octl_param(const uint8_t*, int, int, uint8_t, int, int, char) {}
int Unpack_release_levels(const uint8_t*) { return 16; }
char* Byte_to_hex(char* buf, uint8_t) { return buf; }
