// Value functions of the SNMP detail screen of an Ethernet QMC controller: the controller shown
// is the one at smgt_qmc_show_idx of the rescan list; its LON address is the controller id by
// which its node entry (identity, addresses, versions, resource counters) is found. A
// controller with no entry shows 0 and empty texts.
#include <cstdio>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_snmp.h"
#include "Mmi/menus/callbacks.h"
#include "kernel/task.h"
#include "kernel/ui_effects.h"
#include "network/network.h"
#include "Mmi/screens.h"

namespace {

constexpr int SNMP_NODES = 120;
constexpr int RSV_IP = 1, RSV_ORDER_TAIL = 2, RSV_SOFTWARE = 3, RSV_ORDER_HEAD = 4, RSV_ID = 5;
constexpr int INT_MAJOR = 1, INT_FLASH_WRITES = 2, INT_ID = 5, INT_HEAP_TOTAL = 7, INT_HEAP_FREE = 8,
              INT_NETPAGE_FREE = 9, INT_NETPAGE_LOW = 10, INT_HEAP_LOW = 11;
constexpr int STR_MINOR = 1, STR_HOST = 2, STR_MAC = 3;

uint16_t Shown_lon_address()
{
    return uint16_t(Db_getval(smgt_qmc_lon_address, Db_getval(smgt_qmc_show_idx)));
}

// Entry (0-based) of the controller shown; -1 when none.
int Shown_node() { return Find_snmp_node(Shown_lon_address()); }

void Int_value(int index)
{
    const int n = Shown_node();
    line_value.kind = LINE_KIND_INT;
    line_value.value = n >= 0 ? Db_getval(smgt_qmc_nonpnu_int, n + 1, index) : 0;
}

void Rsv_value(int index)
{
    const int n = Shown_node();
    line_value.kind = LINE_KIND_INT;
    line_value.value = n >= 0 ? Db_getval(smgt_qmc_nonpnu_rsv, n + 1, index) : 0;
}

void Str_value(int index)
{
    const int n = Shown_node();
    line_value.value = 0;
    line_value.text[0] = 0;
    if (n >= 0) Db_gets(line_value.text, smgt_qmc_nonpnu_str, n + 1, index);
}

}  // namespace

int Find_snmp_node(uint16_t id)
{
    for (int n = 0; n < SNMP_NODES; ++n)
        if (uint16_t(Db_getval(smgt_qmc_nonpnu_rsv, n + 1, RSV_ID)) == id) return n;
    return -1;
}

// Entry of the SNMP detail screen: the shown controller (its LON address, the controller unit's
// node address of it) is asked for the 16 object types the screen shows (message 890, sub-code
// 7), and the screen is redrawn; a row without a controller asks nothing.
void snmp_qmc_upload_nonpnu()
{
    const uint16_t lon = Shown_lon_address();
    if (lon == 0) return;
    uint32_t codes[SNMP_OBJECT_TYPES] = {};
    int count = 0;
    Snmp_object_types(codes, &count);
    if (Send_object_list(codes, count, uint16_t(mmiid), lon) == 0) Raise_refresh_mode(REFRESH_CLEAR);
}

void Get_Snmp_qmc_controlID() { Int_value(INT_ID); }

void Get_Snmp_qmc_ip()
{
    const int n = Shown_node();
    line_value.value = 0;
    line_value.text[0] = 0;
    if (n >= 0) Format_ip_address(uint32_t(Db_getval(smgt_qmc_nonpnu_rsv, n + 1, RSV_IP)), line_value.text);
}

void Get_Snmp_qmc_host() { Str_value(STR_HOST); }
void Get_Snmp_qmc_mac() { Str_value(STR_MAC); }

void Get_Snmp_qmc_Lon_Addr()
{
    line_value.kind = LINE_KIND_INT;
    line_value.value = Shown_lon_address();
}

void Get_Snmp_qmc_majv() { Int_value(INT_MAJOR); }
void Get_Snmp_qmc_minv() { Str_value(STR_MINOR); }
void Get_Snmp_qmc_odrhead() { Rsv_value(RSV_ORDER_HEAD); }
void Get_Snmp_qmc_odrtail() { Rsv_value(RSV_ORDER_TAIL); }
void Get_Snmp_qmc_swv() { Rsv_value(RSV_SOFTWARE); }
void Get_Snmp_qmc_heapTot() { Int_value(INT_HEAP_TOTAL); }
void Get_Snmp_qmc_heapFree() { Int_value(INT_HEAP_FREE); }
void Get_Snmp_qmc_heapLowWater() { Int_value(INT_HEAP_LOW); }
void Get_Snmp_qmc_netpage_free() { Int_value(INT_NETPAGE_FREE); }
void Get_Snmp_qmc_netpage_lowwater() { Int_value(INT_NETPAGE_LOW); }
void Get_Snmp_qmc_num_flash_write() { Int_value(INT_FLASH_WRITES); }
