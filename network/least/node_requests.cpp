// The least node-link state of the user interface: an idle request, no marker, and the
// rooftop unit's 20 watched values.
#include "network/least/node_requests.h"

#include <cstdio>

#include "Database/pnum.h"

node_request_rec node_request{};
uint8_t mmi_comm_fld_char = 0;
uint8_t mmi_comm_run_enter = 1;

namespace {

const uint16_t rooftop_watched[20] = {
    hvcr_nvounitstatus_econ, hvcr_nvico2, hvcr_nvoco2, hvcr_ncico2limit, hvcr_nvidiscrete,
    hvcr_nvodiscrete, hvcr_type, hvcr_ncisetpnts_occup_cool, hvcr_ncisetpnts_unocc_cool,
    hvcr_ncisetpnts_occup_heat, hvcr_ncisetpnts_unocc_heat, hvcr_si_config, hvcr_oi_config,
    hvcr_si_recv_bdpt_config, hvcr_oi_recv_bdpt_config, hvcr_setpoint_enable, hvcr_nvopress1,
    hvcr_nvopress2, hvcr_nvispacetemp, hvcr_addr,
};

}  // namespace

// The rooftop unit is the one type with watched values.
const node_watch_rec node_watch_desc[NODE_TYPE_COUNT] = {
    {}, {}, {}, {}, {}, {hvcr_param_timestamp, rooftop_watched, 20}, {}, {}, {}, {}, {}, {},
    {}, {}, {}, {}, {},
};
static_assert(NODE_TYPE_RTC == 5);

int Format_ip_address(const uint32_t* address, char* out)
{
    if (address == nullptr || out == nullptr) return -1;
    const uint32_t a = *address;
    std::snprintf(out, 16, "%u.%u.%u.%u", unsigned(a >> 24), unsigned((a >> 16) & 255),
                  unsigned((a >> 8) & 255), unsigned(a & 255));
    return 0;
}
