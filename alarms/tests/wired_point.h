// Wires a board point for the alarm tests: writes the point number of slot bpidx of a
// point-number table directly, as a configuration leaves it, and rebuilds the index tables.
#pragma once

#include <cstdint>
#include <cstring>

#include "Database/pdef.h"
#include "Database/point_tables.h"

namespace alarm_test {

inline void Wire(uint16_t pnum, int bpidx, uint16_t number)
{
    const pdef_rec& r = pdef[Db_pidx(pnum)];
    std::memcpy(r.value + size_t(bpidx - 1) * 2, &number, 2);
    Db_rebuild_points();
}

}  // namespace alarm_test
