// Least form of the choice of an air handler's status screen: the status screens that exist
// here are chosen by the unit's control method, stages and options; the networked
// controllers' overview and status menus (methods 4 to 6) are not built yet and give 0, as
// does a Distech device, which shows the generic status page.
#include "Mmi/put/least/hvac_menu_screen.h"

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"

namespace {

int32_t Unit_value(uint16_t pnum) { return Db_getval(pnum, DIMLIST, &cur_dim); }

}  // namespace

void Hvac_menu_screen_for_unit(uint16_t* out, uint8_t /*flag*/)
{
    if (!out) return;
    const int32_t m = Unit_value(hvac_cntl_mthd);
    const bool cooling = Number_of_cooling_stages_not_zero() != 0;
    switch (m) {
    case 0:
    case 1:
        if (cooling) *out = 5838;
        else if (Have_aux_heating() || Unit_value(hvht_num_of_htrm_stages) > 0) *out = 5854;
        else if (!Use_dehumidification()) *out = 5868;
        else *out = Use_desiccant_wheel() ? 5865 : 5861;
        break;
    case 2:
        if (cooling || RTC_uses_anlg_temp_cntl()) *out = 5849;
        else if (Have_any_heating()) *out = 5859;
        else if (Use_dehumidification()) *out = 5866;
        else *out = Use_damper() ? 5864 : 5863;
        break;
    case 3:
        if (cooling) *out = 5838;
        else if (Have_any_heating()) *out = 5854;
        else if (Use_dehumidification()) *out = 5861;
        else *out = Unit_value(hvac_num_cond_fans) != 0 ? 5871 : 5868;
        break;
    case 4:
    case 5:
    case 6: *out = 0; break;
    case 7:
        if (cur_dim.index[DIM_DFILE] == 0) cur_dim.index[DIM_DFILE] = 1;
        *out = Munters_device() ? 5932 : 5930;
        break;
    default: break;
    }
}
