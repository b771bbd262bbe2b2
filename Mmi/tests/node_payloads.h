// The payloads of the messages a test's screens send to nodes (addresses below 200 of a unit),
// captured by a task entry that stands in for the I/O handler and the system manager.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/message.h"

inline std::vector<std::vector<uint8_t>> node_payloads;

inline void Capture_node_payload(task_msg* m)
{
    const uint8_t* p = Msg_payload(m);
    const int len = Msg_len(m) <= TASK_MSG_MAX_PAYLOAD ? Msg_len(m) : 0;
    if (Msg_dst(m) % 256 != 0 && Msg_dst(m) % 256 < 200) node_payloads.push_back({p, p + len});
    Release_buffer(m, 0);
}
