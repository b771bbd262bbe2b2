// Least working forms of the generic-device screen services (see the header).
#include "Mmi/put/least/generic_device_screens.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Mmi/dispatch.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "network/devices/device_slot.h"

const char qr7_device[] = "CASE";

int32_t Circuit_evaporator_count(int32_t sg0, int32_t ct0, uint8_t* is_multi)
{
    if (is_multi) *is_multi = 0;
    bp_addr node{};
    if (Bp_addr_get(&node, rfgn_addr, sg0 + 1, ct0 + 1, 1) != AOK || node.type == BP_INVALID || node.bpidx == 0) return 0;
    const device_slot* slot = Device_slot(Db_getval(octl_generic_file_idx, BPINDEX, int(node.bpidx)));
    if (slot == nullptr) return 0;
    if (Db_getval(rfgn_is_multi_evap, sg0 + 1, ct0 + 1) != 0) {
        if (is_multi) *is_multi = 1;
        return slot->family.evap.max_cases == 0 ? 1 : slot->family.evap.max_cases;
    }
    return Db_getval(rfgn_num_of_gn_in_circ, sg0 + 1, ct0 + 1);
}

