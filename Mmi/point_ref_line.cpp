// Address lines on a point reference (see point_ref_line.h): which number parameter holds the
// address, and which point the reference of a line names.
#include "Mmi/point_ref_line.h"

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Mmi/dispatch.h"
#include "Mmi/screens.h"

namespace {

constexpr uint8_t TYPE_OI = 0, TYPE_SI = 2, LAST_IO_TYPE = 3;

}  // namespace

uint8_t Point_ref_type(uint16_t pnum)
{
    const int pidx = Db_pidx(pnum);
    if (pidx < 0 || pdef[pidx].obj_class != OBJ_POINT_REF) return 0xFF;
    const pdef_rec& d = pdef[pidx];
    if (d.point_type <= LAST_IO_TYPE) return d.point_type;
    if (d.point_type != PTYPE_ANY) return 0xFF;
    if (d.point_class == PCLASS_ANALOG) return TYPE_SI;
    if (d.point_class == PCLASS_DIGITAL) return TYPE_OI;
    return 0xFF;
}

bool Is_point_ref_line()
{
    const screen_field& f = *global_v_fld;
    return f.type == FT_BD && f.b == 0 && Point_ref_type(f.pnum) != 0xFF;
}

uint8_t Point_ref_bpidx(uint16_t pnum, int k)
{
    int32_t bpidx = 0;
    if (Db_geti(&bpidx, pnum, DIMLIST_OVERRIDE, &cur_dim, k) != AOK) return 0;
    return bpidx > 0 && bpidx <= 0xFF ? uint8_t(bpidx) : 0;
}
