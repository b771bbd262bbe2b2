// Point and parameter access of the current refrigeration element for the compressor control.
#include "refrigeration/comp_points.h"

#include <cmath>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "refrigeration/refr_walk.h"

namespace comp_points {

bool Configured(uint16_t ref) { return Db_checkbp(ref, DIMLIST, &dims) != 0; }

bool On(uint16_t ref)
{
    uint8_t v = 0;
    return Db_cgetb(&v, digi_current_value, ref, DIMLIST, &dims) != 0 && v != 0;
}

bool Sensor(uint16_t ref, float* value)
{
    float v = 0;
    if (Db_cgetf(&v, anlg_current_value, ref, DIMLIST, &dims) == 0) return false;
    if (!std::isfinite(v)) return false;
    *value = v;
    return true;
}

uint8_t Override(uint16_t ref)
{
    uint8_t v = 0;
    return Db_cgetb(&v, digi_override_status, ref, DIMLIST, &dims) != 0 ? v : 0;
}

void Put_value(uint16_t ref, uint8_t value)
{
    Gl_putval(value, digi_current_value, ref, DIMLIST, &dims);
}

void Put_override(uint16_t ref, uint8_t status)
{
    Gl_putval(status, digi_override_status, ref, DIMLIST, &dims);
}

void Put_value_unless_overridden(uint16_t ref, uint8_t value)
{
    Digi_value_put_unless_overridden(value, ref, DIMLIST, &dims);
}

void Put_override_unless_overridden(uint16_t ref, uint8_t status)
{
    Digi_put_unless_overridden(status, ref, DIMLIST, &dims);
}

void Put_analog_unless_overridden(uint16_t ref, float value)
{
    Anlg_put_unless_overridden(double(value), ref, DIMLIST, &dims);
}

namespace {

// The unloader's own index list: the walk's list with its unloader entry set.
dimension_list* Unloader_dims(int u)
{
    static dimension_list list;
    list = dims;
    list.index[DIM_UL] = u;
    return &list;
}

}  // namespace

bool Unloader_on(int u)
{
    uint8_t v = 0;
    return Db_cgetb(&v, digi_current_value, rfcp_unld, DIMLIST, Unloader_dims(u)) != 0 && v != 0;
}

uint8_t Unloader_override(int u)
{
    uint8_t v = 0;
    return Db_cgetb(&v, digi_override_status, rfcp_unld, DIMLIST, Unloader_dims(u)) != 0 ? v : 0;
}

void Put_unloader_unless_overridden(int u, uint8_t value)
{
    Digi_value_put_unless_overridden(value, rfcp_unld, DIMLIST, Unloader_dims(u));
}

void Put_unloader_override_unless_overridden(int u, uint8_t status)
{
    Digi_put_unless_overridden(status, rfcp_unld, DIMLIST, Unloader_dims(u));
}

int32_t Get(uint16_t pnum) { return Db_getval(pnum, DIMLIST, &dims); }

float Getf(uint16_t pnum) { return Db_getfval(pnum, DIMLIST, &dims); }

void Put(uint16_t pnum, int32_t value) { Gl_putval(value, pnum, DIMLIST, &dims); }

void Putf(uint16_t pnum, float value) { Gl_putfval(value, pnum, DIMLIST, &dims); }

}  // namespace comp_points
