// Put functions of the network scan screens: the channels to scan, the Ethernet controllers that
// answered (ticked into the configured node addresses, shown in detail, given a host name
// through the name service, refreshed) and the order of the scan result (by IP address, then
// by LON address on the next press).
//
// The scan result is changed only while the I/O network is idle (syst_io_network_status 255),
// so that a running scan never finds its rows moved under it.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/box_lines.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "network/network.h"
#include "text/phrases.h"

namespace {

constexpr int CHANNELS = 3;
constexpr int SCAN_ROWS = 250;
constexpr int NODE_ADDRESSES = 120;
constexpr int32_t FREE_ADDRESS = 255;
constexpr int32_t NETWORK_IDLE = 255;
constexpr uint16_t MMI_SOURCE_TASK = 201;
constexpr uint8_t HOST_NAME_KIND = 1;
constexpr int SELF_CLOSING_BOX = 10;
constexpr int ERROR_BOX = 5;
constexpr int MESSAGE_SECONDS = 3;
constexpr int BOX_TEXT_SIZE = 256;

// Which key the next sort uses: 0 the IP address, 1 the LON address.
uint8_t sort_by_lon = 0;

char box_text[BOX_TEXT_SIZE];

int Line_k() { return List_item_of(global_v_fld->o); }

bool Network_idle() { return Db_getval(syst_io_network_status) == NETWORK_IDLE; }

int Scan_rows() { return std::clamp(int(Db_getval(smgt_rscn_tot_nodes, 1)), 0, SCAN_ROWS); }

struct scan_row {
    int32_t tick, lon, ip, reply;
};

scan_row Read_row(int n)
{
    return {Db_getval(smgt_qmc_select_node, n), Db_getval(smgt_qmc_lon_address, n), Db_getval(smgt_qmc_detected_ip, n, 1),
            Db_getval(smgt_qmc_detected_ip, n, 2)};
}

void Write_row(int n, const scan_row& r)
{
    Gl_putval(r.tick, smgt_qmc_select_node, n);
    Gl_putval(r.lon, smgt_qmc_lon_address, n);
    Gl_putval(r.ip, smgt_qmc_detected_ip, n, 1);
    Gl_putval(r.reply, smgt_qmc_detected_ip, n, 2);
}

}  // namespace

void Set_rscn_chan_select()
{
    const int c = Line_k();
    if (c < 1 || c > CHANNELS) return;
    Gl_putval(Db_getval(rscn_channel_select, c) == 0 ? 1 : 0, rscn_channel_select, c);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Set_rscn_node_select()
{
    if (!Network_idle()) return;
    const int k = Line_k();
    if (k < 1 || k > SCAN_ROWS) return;
    const int32_t a = Db_getval(smgt_qmc_lon_address, k);
    if (a > NODE_ADDRESSES) return;
    if (Db_getval(smgt_qmc_select_node, k) != 0) {
        for (int i = 1; i <= NODE_ADDRESSES; ++i) {
            if (Db_getval(smgt_cfged_node_addr, i) != a) continue;
            Gl_putval(FREE_ADDRESS, smgt_cfged_node_addr, i);
            Gl_putval(1, smgt_is_naddr_update);
        }
    } else if (a != 0) {
        int free_entry = 0;
        bool listed = false;
        for (int i = 1; i <= NODE_ADDRESSES; ++i) {
            const int32_t v = Db_getval(smgt_cfged_node_addr, i);
            if (v == a) listed = true;
            if (v == FREE_ADDRESS && free_entry == 0) free_entry = i;
        }
        if (!listed && free_entry != 0) {
            Gl_putval(a, smgt_cfged_node_addr, free_entry);
            Gl_putval(1, smgt_is_naddr_update);
        }
    }
    Gl_putval(Db_getval(smgt_qmc_select_node, k) != 0 ? 0 : 1, smgt_qmc_select_node, k);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Set_rscn_show_node_idx()
{
    const int k = Line_k();
    if (k >= 1 && k <= SCAN_ROWS) Gl_putval(k, smgt_qmc_show_idx);
}

void Set_snmp_qmc_host()
{
    if (Db_getval(ethe_using_dns) != 1) {
        Box_text(box_text, sizeof box_text, {{0, FPH_DNS_must_be_enabled}, {0, FPH_This_funcions}});
        Message_box(ERROR_BOX, nullptr, box_text, nullptr);
        return;
    }
    char name[LINE_VALUE_TEXT_SIZE];
    std::memcpy(name, line_value.text, sizeof name);
    name[sizeof name - 1] = 0;
    const int row = std::clamp(int(Db_getval(smgt_qmc_show_idx)), 1, SCAN_ROWS);
    const uint32_t ip = uint32_t(Db_getval(smgt_qmc_detected_ip, row, 1));
    // Each refusal says its own reason: a name another host has, one too long with the domain,
    // or a request that could not go out.
    const int sent = Resolve_snmp_host(0, name, HOST_NAME_KIND, MMI_SOURCE_TASK, ip);
    if (sent == 0)
        Box_text(box_text, sizeof box_text,
                 {{0, FPH_Reconfig_QMC_hostname}, {0, FPH_Please_wait_several_seconds},
                  {0, FPH_Then_retrieve_the_new_name}});
    else
        Box_text(box_text, sizeof box_text,
                 {{0, sent == HOST_IN_USE    ? FPH_Duplicated_hostname_found
                      : sent == HOST_TOO_LONG ? FPH_Invalid_Greater_than_max
                                              : MPH_Operation_Failed},
                  {0, FPH_Action_aborted}});
    Message_box(SELF_CLOSING_BOX, nullptr, box_text, nullptr);
}

void Set_snmp_qmc_lonID() {}
void Reset_snmp_qmc() {}

void Refresh_snmp_nonpnu() { snmp_qmc_upload_nonpnu(); }

void Sort_snmp_node()
{
    if (!Network_idle()) return;
    const bool by_lon = sort_by_lon != 0;
    auto key_less = [by_lon](const scan_row& a, const scan_row& b) {
        return by_lon ? uint16_t(a.lon) < uint16_t(b.lon) : a.ip < b.ip;
    };
    const int rows = Scan_rows();
    for (int i = 1; i < rows; ++i) {
        for (int j = i + 1; j <= rows; ++j) {
            const scan_row ri = Read_row(i), rj = Read_row(j);
            if (!key_less(rj, ri)) continue;
            Write_row(i, rj);
            Write_row(j, ri);
        }
    }
    sort_by_lon = by_lon ? 0 : 1;
    Show_phrase_msg(by_lon ? FPH_Sort_through_LON_address : FPH_Sort_through_IP_address);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void set_rescan_required_msg()
{
    Show_phrase_msg(FPH_Requires_rescan_or_locate);
    Set_msg_timeout(MESSAGE_SECONDS);
    Put_mmi_fld();
}
