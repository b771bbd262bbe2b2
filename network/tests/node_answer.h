// The answer of a node to the outstanding node request, for tests that play the node: the
// request's code and sequence, the node as source and the requester as destination, a reply
// status and a payload, as the I/O task routes it to the user-interface task.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kernel/message.h"
#include "kernel/tests/kernel_fixture.h"
#include "network/nodes/node_requests.h"

namespace node_test {

// A fresh message answering node_request with status rc and len bytes of payload; null when no
// buffer was free or the payload does not fit.
inline task_msg* Node_answer(uint8_t rc, const void* payload, size_t len)
{
    if (len > TASK_MSG_MAX_PAYLOAD) return nullptr;
    task_msg* m = kernel_test::New_message(node_request.msg_code);
    if (!m) return nullptr;
    Msg_set_src(m, node_request.node_addr);
    Msg_set_dst(m, node_request.dest_addr);
    Msg_set_seq(m, node_request.sequence);
    Msg_set_rc(m, rc);
    Msg_set_len(m, uint16_t(len));
    if (len > 0) std::memcpy(Msg_payload(m), payload, len);
    return m;
}

}  // namespace node_test
