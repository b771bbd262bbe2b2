// Value functions of the equipment screens: the freeze-protection and condenser-fan states,
// the controller units a gateway serves, minute counts as hours and minutes, and the element
// a line selects whatever its list position.
#include <cstdio>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/moi.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"

namespace {

constexpr int MAX_38_UNITS = 32;
constexpr uint8_t UNIT_OFFLINE_BIT = 0x80;

// Reads the line with its parameter and reference replaced for the call, then puts them back.
void Read_as(uint16_t pnum, uint16_t b)
{
    screen_field* f = global_v_fld;
    const uint16_t old_pnum = f->pnum;
    const uint16_t old_b = f->b;
    f->pnum = pnum;
    f->b = b;
    Get_mmi_fld();
    f->pnum = old_pnum;
    f->b = old_b;
}

void Set_int(int32_t v)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = v;
}

// The address byte of the gateway's unit the line shows (page and offset); 0 outside the
// table of units.
uint8_t Unit_address_byte()
{
    const int j = (page_num - 1) * flds_per_page + int(global_v_fld->o);
    if (j < 1 || j > MAX_38_UNITS) return 0;
    uint8_t a = 0;
    if (Db_getb(&a, syst_address_of_qrc38, j) != AOK) return 0;
    return a;
}

}  // namespace

void Get_freezprot_stat()
{
    Read_as(digi_current_value, hvcl_frzprot_stat);
}

void Get_condenser_fan_stat()
{
    const int rack = int(cur_dim.index[DIM_RK]);
    if (Db_getval(rfcd_air_paired_fans, rack) == 0) {
        Get_mmi_fld();
        return;
    }
    // Paired fans: the state of the first fan of pair o.
    Set_int(Db_getval(rfcd_fan_status, rack, 2 * int(global_v_fld->o) - 1));
}

void Get_host_comm_38_count()
{
    Set_int(Db_getval(syst_num_of_qrc38s));
}

void Get_host_comm_38_address()
{
    Set_int(Unit_address_byte() & ~UNIT_OFFLINE_BIT);
}

void Get_host_comm_38_status()
{
    Set_int((Unit_address_byte() & UNIT_OFFLINE_BIT) != 0 ? 1 : 0);
}

void Get_min_in_h_and_min()
{
    Get_mmi_fld();
    long long minutes = line_value.value;
    const char* sign = "";
    if (minutes < 0) {  // a negative count keeps its sign in front of the hours
        sign = "-";
        minutes = -minutes;
    }
    std::snprintf(line_value.text, sizeof line_value.text, "%s%2lld:%02lld", sign, minutes / 60, minutes % 60);
}

void Get_mmi_fld_ignoring_override()
{
    screen_field* f = global_v_fld;
    const uint16_t o = f->o;
    f->o = 0;
    Get_mmi_fld();
    f->o = o;
}
