// Value functions of the Ethernet configuration and rescan screens: the unit's MAC address
// whole or byte by byte, the IP-address line edited as dotted text, the mark that the second
// configuration page is open, and the channels, positions and addresses of a controller rescan.
//
// A rescan position n (1-based) keeps the address found there in smgt_qmc_detected_ip[n][1]
// (0 nothing found) and its reply word in [n][2] (0 no reply yet).
#include <cstdint>
#include <cstdio>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "network/network.h"
#include "text/phrases.h"

namespace {

constexpr int MAC_BYTES = 6;
constexpr int RESCAN_POSITIONS = 250;
constexpr uint32_t KIND_DIGIT_MASK = 1;  // text whose blanks and digits alone are editable

void Show_check_mark(bool set)
{
    line_value.kind = LINE_KIND_TEXT;
    std::snprintf(line_value.text, sizeof line_value.text, "%s", set ? "X" : " ");
}

}  // namespace

void Get_mac_address()
{
    char hex[MAC_BYTES][4];
    for (int k = 0; k < MAC_BYTES; ++k) Byte_to_hex(hex[k], uint8_t(Db_getval(ethe_mac_address, k + 1)));
    std::snprintf(line_value.text, sizeof line_value.text, "%s:%s:%s:%s:%s:%s", hex[0], hex[1], hex[2], hex[3],
                  hex[4], hex[5]);
    line_value.kind = LINE_KIND_TEXT;
}

void Get_mac_address_char()
{
    line_value.kind = LINE_KIND_TEXT;
    const int k = Line_item();
    if (k < 1 || k > MAC_BYTES) {
        line_value.text[0] = 0;
        return;
    }
    char hex[4];
    Byte_to_hex(hex, uint8_t(Db_getval(ethe_mac_address, k)));
    std::snprintf(line_value.text, sizeof line_value.text, "%.2s", hex);
}

void Get_editable_ip_address()
{
    Get_mmi_fld();
    line_value.kind = KIND_DIGIT_MASK;
    line_value.auxiliary = reinterpret_cast<uintptr_t>(&Ip_address_edit_hook);
}

void Ethnet_cfg_screen2()
{
    Gl_putval(1, ethe_cfg_scrn2);
    line_value.kind = LINE_KIND_TEXT;
    line_value.text[0] = 0;
}

void Get_rscn_chan_select()
{
    Show_check_mark(Db_getval(rscn_channel_select, int(global_v_fld->o)) != 0);
}

void Get_rscn_node_select()
{
    const int n = Line_item();
    Show_check_mark(n >= 1 && n <= RESCAN_POSITIONS && Db_getval(smgt_qmc_select_node, n) != 0);
}

void Get_rscn_node_ipaddr()
{
    line_value.kind = LINE_KIND_TEXT;
    const int n = Line_item();
    const uint32_t ip = n >= 1 && n <= RESCAN_POSITIONS ? uint32_t(Db_getval(smgt_qmc_detected_ip, n, 1)) : 0;
    if (ip == 0) {
        std::snprintf(line_value.text, sizeof line_value.text, "%s", Get_phrase(FPH_Not_found));
        return;
    }
    char dotted[16];
    Format_ip_address(ip, dotted);
    const bool waiting = Db_getval(smgt_qmc_select_node, n) != 0 && Db_getval(smgt_qmc_detected_ip, n, 2) == 0;
    std::snprintf(line_value.text, sizeof line_value.text, "%s%s", dotted, waiting ? " (?)" : "");
}
