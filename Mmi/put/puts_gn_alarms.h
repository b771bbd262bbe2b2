// The configuration file of a generic node (".cfx" in the device file folder): what the
// confirmation of the file line writes and reads, open to the tests of the format.
#pragma once

#include <cstdint>

inline constexpr int GN_CFG_ALARMS = 150;   // watched alarm positions of a node
inline constexpr int GN_CFG_VALUES = 300;   // parameter values of a node
inline constexpr int GN_CFG_INPUTS = 5;     // sensor and on/off inputs of a node, each
// The bytes after the layout tag: relays, values, alarms and the two input allocations.
inline constexpr int GN_CFG_BODY = GN_CFG_ALARMS + 4 * GN_CFG_VALUES + 3 * GN_CFG_ALARMS + 2 * 2 * GN_CFG_INPUTS;
static_assert(GN_CFG_BODY == 1820);
// The most of a configuration file that is read.
inline constexpr int GN_CFG_FILE_MAX = 10000;

// The file image of node (1-120) described by slot (1-10) into out; its length, -1 when size
// is too small.
int Build_gn_cfg_file(uint8_t* out, int size, int node, int slot);
// Restores a file image into node: 1 when restored; 0 (nothing changed) without the layout tag,
// with a layout other than 1, or when the image ends before its last field.
int Restore_gn_cfg_file(const uint8_t* data, int length, int node);
