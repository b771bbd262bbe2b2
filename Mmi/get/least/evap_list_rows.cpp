// The evaporator list's rows in configuration order (see the header).
#include "Mmi/get/least/evap_list_rows.h"

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/put/least/generic_device_screens.h"

namespace {

// Nothing is built or stored here: each call walks the groups and circuits from the start, adding
// up case counts until the wanted row falls inside a circuit.
constexpr int MAX_GROUPS = 5;
constexpr int MAX_ROWS = 121;
constexpr int MAX_GENERIC_EVAPS = 4;

int32_t Cases_of(int sg, int ct, uint8_t* multi)
{
    *multi = 0;
    switch (Db_getval(rfct_type, sg, ct)) {
    case 2: return Db_getval(rf52_num_of_qrc521s_in_circ, sg, ct);
    case 4: return Db_getval(rfdm_num_of_dm_in_circ, sg, ct);
    case 5: return Db_getval(rfdc_num_of_dc_in_circ, sg, ct);
    case 6: {
        // Circuit_evaporator_count takes group and circuit from 0, while the database elements
        // count from 1. A count outside 1 to 4 becomes 1, so the circuit keeps a row.
        const int32_t n = Circuit_evaporator_count(sg - 1, ct - 1, multi);
        return n >= 1 && n <= MAX_GENERIC_EVAPS ? n : 1;
    }
    default: return 1;
    }
}

}  // namespace

bool Get_evap_list_row(int row, int32_t* sg, int32_t* circuit, int32_t* cs, int32_t* count, uint8_t* multi)
{
    *sg = *circuit = *cs = *count = 0;
    *multi = 0;
    if (row < 0 || row >= MAX_ROWS) return false;
    int n = 0;
    for (int g = 1; g <= MAX_GROUPS; ++g) {
        const int circuits = Db_getval(rfct_num_of_circuits, g);
        for (int c = 1; c <= circuits; ++c) {
            uint8_t m = 0;
            const int32_t cases = Cases_of(g, c, &m);
            // n is the number of rows before this circuit. With circuits of 2 and 3 cases, row 3
            // fails 3 < 2, then passes 3 < 5 with n = 2: case 2 of 3.
            if (row < n + cases) {
                *sg = g;
                *circuit = c;
                *cs = row - n + 1;
                *count = cases;
                *multi = m;
                return true;
            }
            n += cases;
        }
    }
    return false;
}
