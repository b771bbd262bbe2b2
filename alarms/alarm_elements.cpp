// Element access of alarm parameters by indexes.
#include "alarms/alarm_elements.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pdef.h"

namespace {

// Reads and writes one element of an alarm parameter by passing the database calls the number of
// index arguments its pdef entry declares. With_indexes makes that choice in one place, from the
// two lookups above it, and the three public accessors each hand it a lambda around their own
// call. Configured_point is separate and validates a board-point index.
bool Board_point_indexed(uint16_t pnum)
{
    const int pidx = Db_pidx(pnum);
    return pidx >= 0 && pdef[pidx].obj_class == OBJ_BP_INDEXED;
}

int Dims(uint16_t pnum)
{
    const int pidx = Db_pidx(pnum);
    // A parameter that pdef does not know counts as having no dimensions, so its call goes out
    // without indexes.
    return pidx >= 0 ? pdef[pidx].dim_count : 0;
}

// Calls access with the index arguments the parameter takes.
template <class Access>
auto With_indexes(uint16_t pnum, int i1, int i2, int i3, Access access)
{
    const bool bp = Board_point_indexed(pnum);
    switch (Dims(pnum)) {
    case 0: return access();
    case 1: return bp ? access(BPINDEX, i1) : access(i1);
    case 2: return bp ? access(BPINDEX, i1, i2) : access(i1, i2);
    default: return bp ? access(BPINDEX, i1, i2, i3) : access(i1, i2, i3);
    }
}

}  // namespace

int32_t Alarm_element(uint16_t pnum, int i1, int i2, int i3)
{
    return With_indexes(pnum, i1, i2, i3, [pnum](auto... idx) { return Db_getval(pnum, idx...); });
}

int Put_alarm_element(int32_t value, uint16_t pnum, int i1, int i2, int i3)
{
    return With_indexes(pnum, i1, i2, i3,
                        [=](auto... idx) { return Db_putval(value, pnum, idx...); });
}

int Gl_put_alarm_element(int32_t value, uint16_t pnum, int i1, int i2, int i3)
{
    return With_indexes(pnum, i1, i2, i3,
                        [=](auto... idx) { return Gl_putval(value, pnum, idx...); });
}

uint8_t Configured_point(uint8_t type, int32_t bp)
{
    // The range test must precede the cast, which would turn 257 into point 1.
    if (bp <= 0 || bp > 255) return 0;
    bp_addr a{};
    Bp_from_bpidx(&a, type, uint8_t(bp));
    return a.type != 0xFF && a.number != BP_NUM_NO_ADDR ? uint8_t(bp) : 0;
}
