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
#include "ids/screens.h"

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
        if (cooling) *out = SCN_01_1215;
        else if (Have_aux_heating() || Unit_value(hvht_num_of_htrm_stages) > 0) *out = SCN_01_1231;
        else if (!Use_dehumidification()) *out = SCN_01_1245;
        else *out = Use_desiccant_wheel() ? SCN_01_1242 : SCN_01_1238;
        break;
    case 2:
        if (cooling || RTC_uses_anlg_temp_cntl()) *out = SCN_01_1226;
        else if (Have_any_heating()) *out = SCN_01_1236;
        else if (Use_dehumidification()) *out = SCN_01_1243;
        else *out = Use_damper() ? SCN_01_1241 : SCN_01_1240;
        break;
    case 3:
        if (cooling) *out = SCN_01_1215;
        else if (Have_any_heating()) *out = SCN_01_1231;
        else if (Use_dehumidification()) *out = SCN_01_1238;
        else *out = Unit_value(hvac_num_cond_fans) != 0 ? SCN_01_1248 : SCN_01_1245;
        break;
    case 4:
    case 5:
    case 6: *out = 0; break;
    case 7:
        if (cur_dim.index[DIM_DFILE] == 0) cur_dim.index[DIM_DFILE] = 1;
        *out = Munters_device() ? SCN_02_1067 : SCN_02_1065;
        break;
    default: break;
    }
}
