// The node entry of an Ethernet QMC controller polled over SNMP.
#pragma once

#include <cstdint>

// The first node entry (0..119) whose controller id equals id (16-bit comparison); -1 when none.
int Find_snmp_node(uint16_t id);
