// Value functions of the node lists of the device network: how many nodes each subnet has,
// what each generic node is (address, model, device name and version), and the identifier of a
// node that is not known yet.
//
// The node database keeps its nodes 0-based (parameter element n + 1). A generic node's device
// name comes from the device list of the description library: the entry whose identifier is
// the node's model and version joined by "_" and whose file is the one loaded for the node.
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "text/phrases.h"

namespace {

constexpr int SUBNET_WITH_SPARES = 9;   // the line that also counts the spare subnet
constexpr int SUBNET_SPARE = 15;
constexpr size_t DEVICE_ID_COMPARED = 13;
constexpr int ID_BYTES_SHOWN = 8;
constexpr uint8_t TYPE_GENERIC_NODE = 16;
constexpr int TEXT = 48;

// The node index that list element k (k >= 1; element 0 is the row count) names.
int Listed_node(int k) { return Db_getval(list_arg1, k + 1); }

// The device name of node n from the device list; "Uncfg" when no entry matches.
void Device_name(char* out, size_t size, int n, const char* model, const char* version)
{
    char id[TEXT];
    std::snprintf(id, sizeof id, "%s_%s", model, version);
    bp_addr node{};
    Bp_from_node(&node, TYPE_GENERIC_NODE, uint8_t(Db_getval(ndb_addr, n + 1)));
    const int slot = node.bpidx != 0 ? Db_getval(octl_generic_file_idx, BPINDEX, int(node.bpidx)) : 0;
    char loaded[TEXT] = {};
    if (slot != 0) Db_gets(loaded, octl_generic_filename, slot);
    const int entries = Db_getval(octl_generic_devlist_num);
    for (int e = 1; slot != 0 && e <= entries; ++e) {
        char entry_id[TEXT] = {}, file[TEXT] = {};
        Db_gets(entry_id, octl_generic_devlist_id, e);
        Db_gets(file, octl_generic_devlist_filename, e);
        if (std::strncmp(entry_id, id, DEVICE_ID_COMPARED) == 0 && std::strcmp(file, loaded) == 0) {
            Db_gets(out, octl_generic_devlist_name, e);
            return;
        }
    }
    std::snprintf(out, size, "%s", Get_phrase(FPH_Uncfg));
}

}  // namespace

void Get_node_subnet()
{
    const int o = global_v_fld->o;
    const int nodes = Db_getval(ndb_no_nodes);
    int count = 0;
    for (int n = 1; n <= nodes; ++n) {
        const int s = Db_getval(ndb_subnet, n);
        if (s == o || (o == SUBNET_WITH_SPARES && s == SUBNET_SPARE)) ++count;
    }
    line_value.value = count;
}

void Generic_IO_info()
{
    // Rows beyond the list's count show nothing (not the first node again).
    const int item = Line_item();
    if (item < 1 || item > Listed_node(0)) return;
    const int n = Listed_node(item);
    char model[TEXT] = {}, version[TEXT] = {}, name[TEXT] = {};
    Db_gets(model, ndb_generic_model_id, n + 1);
    Db_gets(version, ndb_generic_model_version, n + 1);
    Device_name(name, sizeof name, n, model, version);
    // The version's four characters shown as two pairs: 0207 is 02.07.
    char shown[8];
    std::snprintf(shown, sizeof shown, "%.2s.%.2s", version, std::strlen(version) > 2 ? version + 2 : "");
    std::snprintf(line_value.text, sizeof line_value.text, "%3d  %-8.8s  %-16.16s  %-5.5s",
                  int(Db_getval(ndb_addr, n + 1)), model, name, shown);
}

void Get_unknown_node_id()
{
    const int o = global_v_fld->o;
    const int item = Line_item();
    if (o == 0 || item > Db_getval(list_count)) return;
    const int e = Db_getval(list_arg1, item);
    uint8_t id[ID_BYTES_SHOWN];
    for (int k = 0; k < ID_BYTES_SHOWN; ++k) id[k] = uint8_t(Db_getval(ndb_id_string, e + 1, k + 1));
    std::snprintf(line_value.text, sizeof line_value.text, "0x%2.2x%2.2x%2.2x%2.2x%2.2x%2.2x%2.2x%2.2x hex", id[0], id[1],
                  id[2], id[3], id[4], id[5], id[6], id[7]);
}
