// Fuzz target: requests of the remote data interface as a supervisory program sends them. The
// first byte picks the requesting unit and whether a few points and a loaded device description
// exist; the rest is the request record (at most 528 bytes, the rest of the record zeros), served
// in place by Rlm_request. Any answer is fine; reads and writes must stay inside the record and
// the database, and the reply's length must describe what the record holds.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/defaults.h"
#include "fuzz/harness.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "network/devices/device_slot.h"
#include "network/rlm.h"
#include "platform/loop.h"

namespace {

// A sensor input, a case controller and a generic device with a loaded evaporator description.
void Add_points()
{
    bp_addr a{};
    Bp_from_parts(&a, 2, 1, 0, 1);
    Db_putval(0, dbsy_anlg_si_bdpt_num, BPINDEX, 1);
    Db_putval(a.number, dbsy_anlg_si_bdpt_num, BPINDEX, 1);
    Bp_from_node(&a, 4, 9);
    Db_putval(0, dbsy_octl_52_bdpt_num, BPINDEX, 1);
    Db_putval(a.number, dbsy_octl_52_bdpt_num, BPINDEX, 1);
    Bp_from_node(&a, 16, 12);
    Db_putval(0, dbsy_octl_gn_bdpt_num, BPINDEX, 2);
    Db_putval(a.number, dbsy_octl_gn_bdpt_num, BPINDEX, 2);
    Db_putval(1, octl_generic_file_idx, BPINDEX, 2);
    Db_putval(1, octl_generic_category, 1, 1);
    device_slot* s = Device_slot(1);
    s->loaded = 1;
    s->family.evap.case_status[0] = 5;
    s->family.evap.case_temp[1] = 300;
    s->family.evap.reg_status[0] = 5;
    s->par_list[4] = 1;
    s->dyn_list[0].count = 2;
    s->dyn_list[0].value[1] = 3;
    s->family.evap.status_mlc_count = 2;
    s->family.evap.status_mlc_codes[1] = 2;
    // The generic device controls case 1 of circuit 1-1 and pack 1; its case alarm lists name
    // parameters in and beyond the description.
    Db_putval(2, rfgn_addr, 1, 1, 1);
    Db_putval(2, rfgn_pack, 1);
    s->family.evap.case_setpoint[0] = 7;
    s->family.evap.rlm_temp_alm_lo_count[0] = 5;
    const uint16_t low[5] = {1, 0, 9, 0, 400};
    for (int k = 0; k < 5; ++k) s->family.evap.rlm_temp_alm_lo[0][k] = low[k];
    s->main_switch_par = 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 + RLM_RECORD_SIZE) return 0;
    static bool ready = false;
    if (!ready) {
        platform::Loop_init(platform::Clock_mode::virtual_time, 1700000000);
        ready = true;
    }
    Db_fill_defaults();
    fuzz::Install_quiet_services();
    std::memset(device_slots, 0, sizeof device_slots);
    this_unit_addr = 3;
    this_38_addr = 3;
    if (data[0] & 1) Add_points();
    Reset_task_table();

    uint8_t record[RLM_RECORD_SIZE];
    std::memset(record, 0xEE, sizeof record);  // what an earlier message left
    std::memcpy(record, data + 1, size - 1);
    const int requester = (data[0] >> 1) * 2;
    const int total = Rlm_request(uint16_t(requester << 8 | 200), record, int(size - 1));
    const int length = record[6] | record[7] << 8;
    if (total != length + 8 || total > RLM_RECORD_SIZE || (record[2] | record[3] << 8) != total) std::abort();
    Run_queued_tasks();
    Reset_task_table();
    return 0;
}
