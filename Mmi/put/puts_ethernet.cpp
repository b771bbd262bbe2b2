// The put functions of the Ethernet configuration screens and of the reset commands: the warning
// dialogs of the network configuration, copying the settings the network stack uses back into
// the configuration, the backup choice, restarting the unit, and the cold and warm reset of a
// networked QR7 communication module.
//
// The warning dialogs are opened by their screen keys; a dialog the screen table holds no screen
// for is not opened, and the value of its line is still stored.
#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/mmi_task.h"
#include "Mmi/put/box_lines.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "network/network.h"
#include "text/phrases.h"

namespace {


constexpr int32_t RESET_CAUSE_ETHERNET = 10;
constexpr uint8_t QUERY_WARM_RESET = 1;
constexpr uint8_t QUERY_COLD_RESET = 2;
constexpr int TEXT_MAX = 40;
constexpr int BOX_TEXT_MAX = 6 * TEXT_MAX;

// Opens one of the "NetCfg Enter Warning" dialogs: the way into the set-up, a change of the
// master role and a change of the backup choice each have their own.
void Open_warning(uint16_t screen)
{
    if (const screen_rec* dialog = Get_screen_rec(screen)) Open_dialog(dialog, 0);
}

// A setting in use by the network stack and the configured setting it came from.
struct stack_twin {
    uint16_t stack, configured;
    bool text;
};
constexpr stack_twin STACK_TWINS[] = {
    {ethe_default_gateway_stack, ethe_default_gateway, true},
    {ethe_network_mask_stack, ethe_network_mask, true},
    {ethe_master_ipaddr_stack, ethe_master_ip_addr, true},
    {ethe_slave_ipaddr_stack, ethe_slave_ip_addr, true},
    {ethe_domain_name_stack, ethe_domain_name, true},
    {ethe_master_name_stack, ethe_master_name, true},
    {ethe_slave_name_stack, ethe_slave_name, true},
    {ethe_using_dhcp_ornot_stack, ethe_using_dhcp, false},
    {ethe_using_dns_ornot_stack, ethe_using_dns, false},
};

// The backup flag word of each backup choice 1 to 6.
int32_t Backup_flag_of(int32_t choice)
{
    static constexpr int32_t FLAGS[] = {0, 16, 32, 1, 64, 4, 117};
    return choice >= 1 && choice <= 6 ? FLAGS[choice] : 0;
}

uint8_t Cold_reset_key(uint8_t key)
{
    if (key == '1') {
        Send_node_query(QUERY_COLD_RESET, uint8_t(Db_getval(list_dim1)));
        Raise_refresh_mode(REFRESH_CLEAR);
    } else if (key != '2') {
        return 0;
    }
    Message_box(0, nullptr, nullptr, nullptr);
    return 0;
}

}  // namespace

void Popup_ether_Cfg_enter_warn() { Open_warning(SCN_NETCFG_ENTER_WARNING); }

void ether_reset_unit()
{
    Close_dialog();
    Db_putval(RESET_CAUSE_ETHERNET, rese_last_reset_cause);
    Request_hardware_reset();
}

void ether_cfg_backup_confirm()
{
    Save_and_force();
    Open_warning(SCN_NETCFG_BACKUP_WARNING);
}

void ether_cfg_back2_curr()
{
    for (const stack_twin& t : STACK_TWINS) {
        if (t.text) {
            char text[TEXT_MAX] = {};
            if (Db_gets(text, t.stack) != AOK) text[0] = 0;
            text[TEXT_MAX - 1] = 0;
            Gl_puts(text, t.configured);
        } else {
            Gl_putval(Db_getval(t.stack), t.configured);
        }
    }
    Close_dialog();
}

void ether_backup_mast_dns() {}
void ether_backup_mast_nodns() {}
void ether_backup_slav_nodns() {}

void ether_backup_slav_dns()
{
    Put_mmi_fld();
    if (Db_getval(ethe_backup_flag) != 0) return;
    Gl_putval(Backup_flag_of(Db_getval(ethe_bkup_slv)), ethe_backup_flag);
}

void ether_slave_master()
{
    Save_and_force();
    Open_warning(SCN_NETCFG_ROLE_WARNING);
}

void Request_QR7_Cold_Reset()
{
    char text[BOX_TEXT_MAX];
    Box_text(text, sizeof text,
             {{0, FPH_WARNING_You_must_rescan}, {0, FPH_the_IO_network_after}, {0, FPH_an_QR7_CM_cold_reset},
              {0, 0}, {0, FPH_Press_key_1_to_CONFIRM}, {0, FPH_Press_key_2_to_CANCEL}});
    Message_box(-1, Cold_reset_key, text, Get_phrase(FPH_Warning));
}

void Request_QR7_Warm_Reset() { Send_node_query(QUERY_WARM_RESET, uint8_t(Db_getval(list_dim1))); }
