// The history's view of the generic devices' descriptions (history/device_records.h): the
// records of the description in the device-library slot that a node's octl_generic_file_idx
// names.
#include "history/device_records.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "network/devices/device_slot.h"

namespace {

constexpr int NODES = 120;

// The loaded description of the node's slot; null for none.
const device_slot* Description_of(int node)
{
    if (node < 1 || node > NODES) return nullptr;
    const device_slot* s = Device_slot(int(Db_getval(octl_generic_file_idx, BPINDEX, node)));
    return s != nullptr && s->loaded != 0 ? s : nullptr;
}

int Record_count(int node)
{
    const device_slot* s = Description_of(node);
    if (s == nullptr) return 0;
    return s->par_count < DEV_MAX_PARAMS ? s->par_count : DEV_MAX_PARAMS;
}

bool Record(int node, int r, hist_device_record* out)
{
    const device_slot* s = Description_of(node);
    if (s == nullptr || out == nullptr || r < 1 || r > Record_count(node)) return false;
    const int i = r - 1;
    out->type = s->par_type[i];
    out->unit = s->par_units[i];
    out->to_tenths = out->type == 'F' ? Generic_tenths_factor(*s, i) : 1.0;
    out->hist_mark = Db_getval(octl_gn_user_enable) != 0 ? s->user_hist_code[i] : s->par_hist_code[i];
    return true;
}

}  // namespace

const hist_device_table hist_devices = {Record_count, Record};
