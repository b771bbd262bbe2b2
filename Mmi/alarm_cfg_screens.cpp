// Which alarm-configuration screen is shown (see the header).
#include "Mmi/alarm_cfg_screens.h"

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Database/pdef.h"
#include "Mmi/screens.h"
#include "ids/screens.h"

namespace {

struct screen_role {
    uint16_t id;
    alarm_cfg_screen role;
};

// The first matching row wins, and an id without a row gets the role other. A new role also needs
// a case in Single_entry_alarm_screen if its lines name entries alone, since that switch answers
// false by default.
constexpr screen_role roles[] = {
    {SCN_ALARM_CFG_QR52X, alarm_cfg_screen::qr52x_circuit},
    {SCN_ALARM_CFG_QR52X_ENTRIES, alarm_cfg_screen::qr52x_circuit_more},
    {SCN_CONFIG_38EVAP_ALARM, alarm_cfg_screen::evap38_alarm},
    {SCN_CONFIG_JQV_EVAPS_7, alarm_cfg_screen::jqv_evaps},
    {SCN_CONFIG_BRVN_EVAPS_7, alarm_cfg_screen::brvn_evaps},
    {SCN_YXO_430_EVAP_CFG, alarm_cfg_screen::yxo430_evap},
    {SCN_ALARM_CFG_MISC_52X, alarm_cfg_screen::misc_52x},
    {SCN_ALARM_CFG_MISC_DIGI, alarm_cfg_screen::misc_digi},
    {SCN_ALARM_CFG_QR52X_EVAP, alarm_cfg_screen::qr52x_line},
    {SCN_QNLAR_ALARM_CONFIGURATION, alarm_cfg_screen::alarm_configuration},
    {SCN_RS_CNFG_ALRM_MENU, alarm_cfg_screen::alarm_menu},
    {SCN_ALARM_CFG_QR52X_CASE, alarm_cfg_screen::qr52x_case},
};

}  // namespace

// Searches the table afresh on every call and keeps no result, so the answer follows
// current_screen_id as soon as it changes.
alarm_cfg_screen Shown_alarm_cfg_screen()
{
    for (const screen_role& r : roles)
        if (r.id == current_screen_id) return r.role;
    return alarm_cfg_screen::other;
}

void Select_rack_alarm_list()
{
    Db_putval(ALARM_CLASS_RACK, list_class);
    // The list class is already set here, so a site with several racks, or none, still gets the
    // rack list.
    if (Db_getval(refr_num_of_racks) != 1) return;
    // The loop does not stop at the first match: if slots 2 and 4 both have groups, 4 stays
    // selected. If no slot has any, the earlier selection and list_dim1 remain.
    for (int rk = 1; rk <= 5; ++rk) {
        if (Db_getval(refr_num_of_sctn_grps_per_rack, rk) == 0) continue;
        // The list's element is the rack itself: the list title names it by its id.
        cur_dim.index[DIM_RK] = rk;
        Db_putval(rk, list_dim1);
    }
}

bool Single_entry_alarm_screen(alarm_cfg_screen s)
{
    switch (s) {
    case alarm_cfg_screen::qr52x_circuit:
    case alarm_cfg_screen::qr52x_circuit_more:
    case alarm_cfg_screen::qr52x_case:
    case alarm_cfg_screen::brvn_evaps:
    case alarm_cfg_screen::jqv_evaps:
    case alarm_cfg_screen::evap38_alarm:
    case alarm_cfg_screen::yxo430_evap:
    case alarm_cfg_screen::misc_52x:
    case alarm_cfg_screen::alarm_configuration:
        return true;
    default:
        return false;
    }
}

bool Alarm_list_entry_line(uint16_t pnum)
{
    const int pidx = Db_pidx(pnum);
    // The index is tested first because a negative one must not reach pdef. A parameter with a
    // second dimension does not count as an entry field.
    const bool entry_field = pidx >= 0 && pdef[pidx].dim_count == 1 && pdef[pidx].dim_ids[0] == DIM_ACIDX;
    return entry_field && (current_screen_id == SCN_ALARM_POINTS || current_screen_id == SCN_ALARM_CONFIGURATION);
}

int Alarm_list_direct_index(uint16_t pnum, int k)
{
    if (Alarm_list_entry_line(pnum)) {
        const int32_t entry = Db_getval(list_cfgidx, k);
        // list_cfgidx counts entries from 0 and the database from 1: a stored 0 gives 1, and count
        // - 1 gives count. A negative value, or one of count or more, gives 0.
        return entry >= 0 && entry < dim_table[DIM_ACIDX].count ? int(entry) + 1 : 0;
    }
    return int(Db_getval(list_bpindex, k));
}
