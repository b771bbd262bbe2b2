// Conflicting network addresses; see duplicate_addresses.h.
//
// Node-database entries are keyed by their index in the node database; rescan entries by the
// count of entries at the time they were added plus the controller's rescan index, so both
// kinds share one list without a node being listed twice.
#include "network/devices/duplicate_addresses.h"

#include <cstring>
#include <initializer_list>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "kernel/text_utils.h"

dup_entry dup_entries[DUP_MAX];
uint8_t dup_count;

namespace {

constexpr int RESCAN_MAX = 250;     // controllers a rescan can report
constexpr int MAC_TAIL_OFFSET = 9;  // where the last part of a MAC address text starts

// Which entries came from the rescan (a node's board type may be '>' as well).
bool from_rescan[DUP_MAX];

// Keys of node entries and of rescan entries are counted apart: a controller whose key equals
// a node's index is still a conflict of its own.
bool Has_key(uint8_t key, bool rescan)
{
    for (int k = 0; k < dup_count; ++k) {
        if (dup_entries[k].key == key && from_rescan[k] == rescan) return true;
    }
    return false;
}

// Adds an entry unless its key is listed or the list is full.
dup_entry* Add(uint8_t key, bool rescan)
{
    if (dup_count >= DUP_MAX || Has_key(key, rescan)) return nullptr;
    dup_entry* e = &dup_entries[dup_count++];
    *e = dup_entry{};
    e->key = key;
    from_rescan[dup_count - 1] = rescan;
    return e;
}

void Add_node(int i)
{
    dup_entry* e = Add(uint8_t(i), false);
    if (e == nullptr) return;
    e->subnet = uint8_t(Db_getval(ndb_subnet, i + 1));
    e->address = uint8_t(Db_getval(ndb_addr, i + 1));
    e->type = uint8_t(Db_getval(ndb_board_type, i + 1));
    const int32_t owner = Db_getval(ndb_node_to_idx, e->subnet + 1, int(e->address));
    e->registered = last_get_err == AOK && owner == i ? 1 : 0;
}

void Add_controller(int i, uint16_t lon_address)
{
    dup_entry* e = Add(uint8_t(dup_count + i), true);
    if (e == nullptr) return;
    e->subnet = DUP_RESCAN_SUBNET;
    e->address = uint8_t(lon_address & 0xFF);
    e->type = DUP_RESCAN_TYPE;
    e->registered = Db_getval(smgt_qmc_select_node, i + 1) != 0 ? 1 : 0;
    char mac[32] = {};
    Db_gets(mac, smgt_qmc_detected_mac, i + 1);
    if (std::strlen(mac) > size_t(MAC_TAIL_OFFSET)) {
        Copy_text(e->text, mac + MAC_TAIL_OFFSET, int(sizeof e->text) - 1);
    }
}

}  // namespace

uint8_t Find_duplicate_addresses()
{
    dup_count = 0;
    for (dup_entry& e : dup_entries) std::memset(e.text, 0, sizeof e.text);

    int nodes = Db_getval(ndb_no_nodes);
    if (nodes > dim_table[DIM_NODE].count) nodes = dim_table[DIM_NODE].count;
    for (int i = 0; i < nodes; ++i) {
        const int32_t addr = Db_getval(ndb_addr, i + 1);
        const int32_t subnet = Db_getval(ndb_subnet, i + 1);
        for (int j = i + 1; j < nodes; ++j) {
            if (Db_getval(ndb_addr, j + 1) != addr || Db_getval(ndb_subnet, j + 1) != subnet) continue;
            Add_node(i);
            Add_node(j);
        }
    }

    int found = Db_getval(smgt_rscn_tot_nodes, 1);
    if (found > RESCAN_MAX) found = RESCAN_MAX;
    uint16_t lon[RESCAN_MAX] = {};
    bool marked[RESCAN_MAX] = {};
    bool added[RESCAN_MAX] = {};
    for (int i = 0; i < found; ++i) lon[i] = uint16_t(Db_getval(smgt_qmc_lon_address, i + 1));
    for (int i = 0; i < found; ++i) {
        for (int j = i + 1; j < found; ++j) {
            if (lon[i] != lon[j] || marked[i]) continue;
            // A controller's key depends on when it is added, so "added already" is kept
            // apart from the key: one controller is never listed twice.
            for (const int k : {i, j}) {
                if (!added[k]) Add_controller(k, lon[k]);
                added[k] = true;
            }
            marked[j] = true;
        }
    }
    return dup_count;
}

uint8_t Number_of_duplicate_addresses() { return dup_count; }

bool Get_duplicate_entry(uint8_t n, dup_screen_entry* out)
{
    if (out == nullptr) return false;
    *out = dup_screen_entry{};
    if (n >= dup_count) return false;
    const dup_entry& e = dup_entries[n];
    out->subnet = e.subnet;
    out->address = e.address;
    out->type = e.type;
    out->registered = e.registered;
    if (e.type == 'C') {
        out->time = Db_getval(dbsy_last_msg_time_xjt, int(e.address), 1);
    } else if (e.type == 'H') {
        out->time = 0;
    } else if (e.text[0] != 0) {
        out->time = Db_getval(syst_rscn_last_sec);
        std::memcpy(out->text, e.text, sizeof out->text);
    } else {
        // The node's point type lives beside its board type in the node database.
        const int type = Db_getval(ndb_point_type, e.key + 1);
        out->time = Db_getval(dbsy_last_msg_time, type + 1, int(e.address));
    }
    return true;
}
