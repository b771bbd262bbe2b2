// Which alarm-configuration screen is shown (see the header).
#include "Mmi/alarm_cfg_screens.h"

#include "Mmi/screens.h"
#include "ids/screens.h"

namespace {

struct screen_role {
    uint16_t id;  // the screen's id when the screen table names it, else 0
    int key;      // group x 10000 + number
    alarm_cfg_screen role;
};

constexpr screen_role roles[] = {
    {SCN_ALARM_CFG_QR52X, 0, alarm_cfg_screen::qr52x_circuit},
    {SCN_ALARM_CFG_QR52X_ENTRIES, 0, alarm_cfg_screen::qr52x_circuit_more},
    {SCN_CONFIG_38EVAP_ALARM, 0, alarm_cfg_screen::evap38_alarm},
    {SCN_CONFIG_JQV_EVAPS_7, 0, alarm_cfg_screen::jqv_evaps},
    {SCN_CONFIG_BRVN_EVAPS_7, 0, alarm_cfg_screen::brvn_evaps},
    {SCN_YXO_430_EVAP_CFG, 0, alarm_cfg_screen::yxo430_evap},
    {SCN_ALARM_CFG_MISC_52X, 0, alarm_cfg_screen::misc_52x},
    {SCN_ALARM_CFG_MISC_DIGI, 0, alarm_cfg_screen::misc_digi},
    {SCN_ALARM_CFG_QR52X_EVAP, 0, alarm_cfg_screen::qr52x_line},
    {SCN_QNLAR_ALARM_CONFIGURATION, 0, alarm_cfg_screen::alarm_configuration},
    {SCN_RS_CNFG_ALRM_MENU, 0, alarm_cfg_screen::alarm_menu},
    {SCN_ALARM_CFG_QR52X_CASE, 0, alarm_cfg_screen::qr52x_case},
    {0, 11050, alarm_cfg_screen::qr52x_circuit},
    {0, 11096, alarm_cfg_screen::jqv_evaps},
    {0, 11060, alarm_cfg_screen::yxo430_evap},
    {0, 41116, alarm_cfg_screen::misc_52x},
};

constexpr int KEY_GROUP_FACTOR = 10000;

}  // namespace

alarm_cfg_screen Shown_alarm_cfg_screen()
{
    const screen_rec* s = Get_screen_rec(current_screen_id);
    const int key = s ? s->group * KEY_GROUP_FACTOR + s->number : -1;
    for (const screen_role& r : roles) {
        if (r.id != 0 && r.id == current_screen_id) return r.role;
        if (r.id == 0 && r.key == key) return r.role;
    }
    return alarm_cfg_screen::other;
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
