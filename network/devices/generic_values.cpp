// Value texts of generic devices (see generic_values.h).
#include "network/devices/generic_values.h"

#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "network/devices/device_slot.h"

namespace {

// Turns a generic node's cached value into display text by following three links: the node's file
// index leads to a description, the description's entry names a value list, and the list maps the
// value to a text. Failures come back as texts too, so the result can be shown as it is.
constexpr int NODES = 120;
constexpr uint8_t TYPE_GENERIC = 16;
constexpr int STATUS_ROW = 17;  // the communication-status row of generic nodes

char* Put(char* out, size_t size, const char* text)
{
    if (size > 0) std::snprintf(out, size, "%s", text);
    return out;
}

// True when the node's point holds an address and the node answers.
bool Online(int node)
{
    const int32_t number = Db_getval(dbsy_octl_gn_bdpt_num, BPINDEX, node);
    if (number <= 0 || number >= BP_NUM_FREE) return false;
    bp_addr a{};
    Bp_from_bpidx(&a, TYPE_GENERIC, uint8_t(node));
    return a.node != 0 && Db_getval(dbsy_node_status, STATUS_ROW, a.node) != 0;
}

}  // namespace

// The description is looked up before the node's state, so a node without one reads "error" even
// while it is offline.
char* Format_generic_list_value(char* out, size_t size, int node, int e)
{
    if (node < 1 || node > NODES || e < 0 || e >= DEV_MAX_PARAMS) return Put(out, size, "error");
    const device_slot* d = Device_slot(int(Db_getval(octl_generic_file_idx, BPINDEX, node)));
    if (d == nullptr) return Put(out, size, "error");
    if (!Online(node)) return Put(out, size, "Offline");
    const int v = int(Db_getval(octl_generic_value, node, e + 1) & 0xFF);
    const int list = d->par_list[e];
    if (list == 0) {
        if (size > 0) std::snprintf(out, size, "%-3d", v);
        return out;
    }
    if (list > DEV_DYN_LISTS) return Put(out, size, "erx");
    const dyn_list_rec& base = d->dyn_list[list - 1];
    // Values are matched in the description's own list and only the wording comes from the user
    // copy, so both must keep their entries in the same order.
    const dyn_list_rec& texts = Db_getval(octl_gn_user_enable) ? d->user_dyn_list[list - 1] : base;
    for (int k = 0; k < base.count && k < DEV_DYN_ENTRIES; ++k)
        if (base.value[k] == v) {
            // The field is copied at full length and closed here, so a text that fills all its
            // characters still ends.
            char text[DEV_LIST_TEXT_LEN + 1];
            std::memcpy(text, texts.text[k], DEV_LIST_TEXT_LEN);
            text[DEV_LIST_TEXT_LEN] = 0;
            return Put(out, size, std::strcmp(text, " ") == 0 ? " no list" : text);
        }
    return Put(out, size, "erx");
}
