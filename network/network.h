// The network: what the other parts of the firmware may use of the links between units and of
// the field network, and the only header of network/ they include.
//
// - The link between a controller and its gateways: the database interface task DBIF and its
//   messages (link_task.h), the desktop edition's link tasks and the address helpers of the
//   network screens (link_entries.h), the count of connected units (connected_units.h), the
//   byte order of link payloads and the gateway's messages (payload_order.h), remote file
//   operations (file_ops.h), the modem and serial logs (comm_logs.h).
// - The field network's nodes: the node types (nodes/node_types.h), the object-control records
//   (nodes/octl.h), the user interface's node requests (nodes/node_requests.h), configuration
//   downloads (nodes/node_download.h), the fixed initialisation messages
//   (nodes/init_messages.h), generic node writes and reads (nodes/generic_writes.h), the
//   requests to the IP service tasks (nodes/ip_requests.h).
// - The device descriptions of generic nodes: the library and its slots
//   (devices/device_library.h, devices/device_slot.h), what screens, alarms, history and control
//   read of them (devices/device_views.h), and conflicting network addresses
//   (devices/duplicate_addresses.h).
#pragma once

#include "network/comm_logs.h"
#include "network/connected_units.h"
#include "network/devices/device_library.h"
#include "network/devices/device_slot.h"
#include "network/devices/device_views.h"
#include "network/devices/duplicate_addresses.h"
#include "network/file_ops.h"
#include "network/link_entries.h"
#include "network/link_task.h"
#include "network/nodes/generic_writes.h"
#include "network/nodes/init_messages.h"
#include "network/nodes/ip_requests.h"
#include "network/nodes/node_download.h"
#include "network/nodes/node_requests.h"
#include "network/nodes/node_types.h"
#include "network/nodes/octl.h"
#include "network/payload_order.h"
