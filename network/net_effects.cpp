// The network's table of what the kernel causes in it (kernel/net_effects.h).
#include "kernel/net_effects.h"

#include "network/nodes/octl.h"
#include "kernel/router.h"
#include "network/nodes/node_types.h"
#include "network/param_changes.h"
#include "network/payload_order.h"

namespace {

// Gives the kernel its table of four network functions: two are entered as they are, and two are
// built here, packing object-control records into a payload and sending it unless its length is
// zero.
constexpr uint16_t CODE_NET_BROADCAST = 254;
constexpr int NODE_TIME_OBJECT = 165;
constexpr int BUILDING_HOURS_OBJECT = 243;

void Send_node_time(const uint8_t* time, uint16_t dest, uint16_t source)
{
    uint8_t payload[OCTL_PAYLOAD_LIMIT];
    const uint8_t len = Append_octl_native(payload, 0, NODE_TYPE_QRC52X, NODE_TIME_OBJECT, time);
    if (len > 0) Send_octl_request_all(dest, payload, len, source);
}

void Send_building_hours(const uint8_t* hours, const uint8_t* time, uint16_t dest, uint16_t source)
{
    uint8_t payload[OCTL_PAYLOAD_LIMIT];
    // The second append starts at the length the first returned, so both records share one
    // payload, hours first.
    uint8_t len = Append_octl_native(payload, 0, NODE_TYPE_RTC, BUILDING_HOURS_OBJECT, hours);
    len = Append_octl_native(payload, len, NODE_TYPE_RTC, NODE_TIME_OBJECT, time);
    if (len > 0) Send_net_broadcast(dest, payload, len, source, CODE_NET_BROADCAST);
}

}  // namespace

// Filled by position: the order must stay that of the members of net_effects_table.
const net_effects_table net_effects = {Flush_param_changes, Send_gateway_message, Send_node_time,
                                       Send_building_hours};
