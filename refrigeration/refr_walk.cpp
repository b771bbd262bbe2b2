// The walk over the configured racks, suction groups, compressors and circuits, and the
// storage of the current element.
#include "refrigeration/refr_walk.h"

#include <algorithm>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "refrigeration/countdowns.h"
#include "kernel/shell.h"

uint8_t rack;
uint8_t suction_group;
uint8_t compressor;
uint8_t circuit;
dimension_list dims;

namespace {

// Positions whose bad suction-group number has been logged; cleared once it is valid again,
// so that a new fault there is reported once more.
bool bad_group_logged[REFR_MAX_RACKS][REFR_MAX_GROUPS];

// A negative count from the database becomes 0 and one above the limit is cut to it, for example 7
// with limit 5 gives 5, so the loops and the callers' arrays stay within bounds.
int Bounded(int32_t value, int limit) { return std::clamp<int32_t>(value, 0, limit); }

}  // namespace

int Refr_walk_racks(uint8_t out[5])
{
    const int wanted = Db_getval(refr_num_of_racks);
    int n = 0;
    // Stops at whichever limit comes first: with racks 1, 3 and 4 in use and a wanted count of 2,
    // out gets 1 and 3; a count of zero or less yields none.
    for (int rk = 1; rk <= REFR_MAX_RACKS && n < wanted; ++rk) {
        if (Db_getval(refr_rack_exists, rk) != 0) out[n++] = uint8_t(rk);
    }
    return n;
}

int Refr_walk_groups(uint8_t rk, uint8_t out[5])
{
    if (rk < 1 || rk > REFR_MAX_RACKS) return 0;
    const int count = Bounded(Db_getval(refr_num_of_sctn_grps_per_rack, int(rk)), REFR_MAX_GROUPS);
    int n = 0;
    for (int pos = 1; pos <= count; ++pos) {
        const int32_t sg = Db_getval(refr_sctn_grp_index, int(rk), pos);
        // The flag belongs to the position, not to the group number, so changing one bad number to
        // another does not log again.
        bool& logged = bad_group_logged[rk - 1][pos - 1];
        if (sg < 1 || sg > REFR_MAX_GROUPS) {
            if (!logged) {
                PcPrintf("ERROR: rack %d position %d names suction group %ld, not 1 to 5; "
                         "the position is skipped\n",
                         int(rk), pos, long(sg));
                logged = true;
            }
            // Skipping leaves n alone, which keeps out packed: positions holding 2, 9 and 4 give 2
            // and 4 with a return of 2.
            continue;
        }
        logged = false;
        out[n++] = uint8_t(sg);
    }
    return n;
}

int Refr_compressor_count(uint8_t sg)
{
    if (sg < 1 || sg > REFR_MAX_GROUPS) return 0;
    return Bounded(Db_getval(rfcp_num_of_comp, int(sg)), REFR_MAX_COMPRESSORS);
}

int Refr_circuit_count(uint8_t sg)
{
    if (sg < 1 || sg > REFR_MAX_GROUPS) return 0;
    return Bounded(Db_getval(rfct_num_of_circuits, int(sg)), REFR_MAX_CIRCUITS);
}

// Steps read the byte while database lookups read dims, so both must change together; setting one
// alone would mix two elements.
void Refr_select_rack(uint8_t rk)
{
    rack = rk;
    dims.index[DIM_RK] = rk;
}

void Refr_select_group(uint8_t sg)
{
    suction_group = sg;
    dims.index[DIM_SG] = sg;
}

void Refr_select_compressor(uint8_t cp)
{
    compressor = cp;
    dims.index[DIM_CP] = cp;
}

void Refr_select_circuit(uint8_t ct)
{
    circuit = ct;
    dims.index[DIM_CT] = ct;
}

void Refr_walk_reset()
{
    rack = suction_group = compressor = circuit = 0;
    dims = dimension_list{};
    std::fill(&bad_group_logged[0][0], &bad_group_logged[0][0] + sizeof bad_group_logged, false);
}
