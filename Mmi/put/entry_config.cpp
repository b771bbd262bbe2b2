// Entry functions of the refrigeration, HVAC and lighting configuration and status screens:
// whether the next page of a multi-page sequence applies, the element a screen shows, the
// point lists of the controller and rail-heat screens, and the override display of the
// defrost unit's service screen.
#include <cstdint>
#include <cstring>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "hooks/hooks.h"
#include "Database/pnum.h"
#include "Mmi/get/gets_evaporators.h"
#include "Mmi/screen_lists.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/entry_comm_status.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/put/entry_gn_screens.h"
#include "Mmi/put/entry_point_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "alarms/alarms.h"
#include "ids/screens.h"

// 1 once the compressor-step output screen has been entered for configuration.
uint8_t enabStepCnfg = 0;

namespace {

constexpr uint8_t POINT_RO = 1;  // relay outputs
constexpr uint8_t POINT_SI = 2;  // sensor inputs
constexpr uint8_t POINT_CT = 12;
constexpr uint8_t POINT_CR = 15;
constexpr int LIST_BYTES = 256;
constexpr int JQV_OUTPUTS = 8;
constexpr int32_t ALARM_CLASS_CASE = 9;

int Sel(int dim) { return cur_dim.index[dim]; }

// The pages that follow the condenser configuration screens.

int Pages(int32_t n, int per_page) { return n <= 0 ? 0 : int((n + per_page - 1) / per_page); }

// Every controller of a kind, twelve a page; the page of the last controller is the last page.
void Every_controller_of(uint8_t type)
{
    Set_per_page_to_12();
    uint8_t list[LIST_BYTES] = {};
    if (Db_getbp(list, type, "") != AOK) list[0] = 0;
    Store_point_list(list);
    Gl_putval(type, list_nodetype, 1);
    Cut_next_page_at_end(int(flds_per_page), list[0]);
}

uint8_t Point_of(uint16_t pnum, int a, int b, int c = -1)
{
    bp_addr p{};
    const int rc = c < 0 ? Bp_addr_get(&p, pnum, a, b) : Bp_addr_get(&p, pnum, a, b, c);
    return rc == 0 && p.type != BP_INVALID ? p.bpidx : 0;
}

}  // namespace

// Cut in/out fans have no neutral zone: the split condenser goes on to its Zodiriruzoz page and
// the evaporative condenser to its dump valve.
void Init_condenser_NZ_screen()
{
    if (Db_getval(rfcd_cntl_mthd, Sel(DIM_RK)) == 1) screen_copy.next_page = SCN_ZODIRIRUZOZ;
}

void Init_cond_NZ_screen()
{
    if (Condenser_evaporative()) screen_copy.next_page = SCN_DUMP_VALVE;
}

void Init_evap_cond_NZ_screen()
{
    if (Db_getval(rfcd_cntl_mthd, Sel(DIM_RK)) == 1) screen_copy.next_page = SCN_DUMP_VALVE;
}

void BRVN_More_light_sched()
{
    if (Db_getval(rfdm_lite_num_of_scheds, Sel(DIM_SG), Sel(DIM_CT)) <= 2) screen_copy.next_page = SCN_CONFIG_BRVN_EVAPS_6;
}

void Init_CT_comm_status() { Build_comm_status_list(POINT_CT); }

void Init_bdpt_CT() { Every_controller_of(POINT_CT); }

void Init_bdpt_CR() { Every_controller_of(POINT_CR); }

// Without relays the dimmer output line moves up into the relay line's place.
void Adjust_Dimmer_Output_Row()
{
    if (Db_getval(lite_num_of_relays, Sel(DIM_LZ)) != 0) return;
    for (int i = 0; i < screen_copy.field_count && i < SCREEN_FIELD_MAX; ++i)
        if (v_fld[i].row == 9 && v_fld[i].column > 19) v_fld[i].row = 8;
}

// Which outputs of the selected defrost unit are overridden, and to what, from its status.
void Init_JQV_Service()
{
    const int s = Sel(DIM_SG), c = Sel(DIM_CT), u = Sel(DIM_CA);
    bp_addr a{};
    if (Bp_addr_get(&a, rfdc_addr, s, c, u) != 0 || a.type == BP_INVALID || a.number == 0 || a.bpidx == 0) return;
    uint8_t record[32] = {};
    if (Db_geta(record, octl_dc_status, BPINDEX, int(a.bpidx)) != AOK) return;
    const unsigned mask = unsigned(record[25]) | unsigned(record[26]) << 8;
    const bool masked_heaters = Db_getval(rfdc_control_type, s, c) == 1;
    for (int n = 0; n < JQV_OUTPUTS; ++n) {
        int32_t v = 0;
        if (n <= 5 && JQV_output_is_overridden(s, c, u, n)) {
            if (n <= 1) {
                if (masked_heaters) {
                    v = mask >> n & 1;
                } else {
                    const uint8_t b = record[27 + n];
                    if (b & 0x80) v = (b & 0x7F) != 0 ? (b & 0x7F) : 1;
                }
            } else if (n == 5) {
                const uint8_t b = record[29];
                if (b & 0x80) v = b & 0x7F;
            } else {
                v = (mask >> n & 1) ? 1 : 2;
            }
        }
        jqv_ovrds[n] = v;
    }
}

// The manual-defrost screen stays editable at every level when the site allows it, also for a
// user who is not logged in: the setting exists for that user.
void Check_allow_manual_defrost()
{
    if (Db_getval(syst_allow_unauth_man_defr) == 0) return;
    screen_copy.attribute = SCREEN_GENERAL;
    screen_access_result = 0;
    screen_open_to_all = true;
}

// The detector lines follow the circuit's own detector. A circuit watched by no detector (0) leaves
// the selection as it was: the detector table has no element 0 to show.
void init_leak()
{
    const int32_t detector = Db_getval(rfct_leak_monitor, Sel(DIM_SG), Sel(DIM_CT));
    if (detector >= 1) cur_dim.index[DIM_LEAK] = detector;
}

void InitStepFlags()
{
    enabStepCnfg = 1;
    stepParmChngd = 0;
}

// Alarm destinations follow the phone numbers from the fourth on; an earlier number selects none
// of them, and the selection stays.
void Set_ALMNT()
{
    const int element = Sel(DIM_PN) - 3;
    if (element >= 1) cur_dim.index[DIM_ALMNT] = element;
}

void Init_rail_heat_config()
{
    flds_per_page = 2;
    const int n = Build_bdpt_list_by_name(POINT_SI, "RL", 0, true);
    Db_putval(n, list_count);
}

void Init_rail_heat_relays()
{
    flds_per_page = 15;
    const int n = Build_bdpt_list_by_name(POINT_RO, "RL", 0, true);
    Db_putval(n, list_count);
    total_pages = Pages(n, 15);
}

void Init_rail_heat_settings()
{
    flds_per_page = 5;
    total_pages = Pages(Db_getval(rail_relay_count), 5);
}

void Init_rail_heat_status()
{
    flds_per_page = 15;
    total_pages = Pages(Db_getval(rail_relay_count), 15);
}

// The alarm settings of the selected case of a 430 circuit.
void Init_YXO_430circuit_cfg()
{
    const int s = Sel(DIM_SG), c = Sel(DIM_CT), k = Sel(DIM_CA);
    const uint8_t case_temp = Point_of(rfct_case_temp, s, c, k);
    uint8_t list[LIST_BYTES] = {2, case_temp, Point_of(rfct_clean, s, c)};
    Store_point_list(list);
    Gl_putval(ALARM_CLASS_CASE, list_class);
    Gl_putval(s, list_dim1);
    Gl_putval(Db_getval(rfct_type, s, c), list_type, 1);
    Gl_putval(case_temp, list_bpindex, 1);
    Gl_putval(s, list_arg1, 1);
    Gl_putval(c, list_arg2, 1);
    Gl_putval(k, list_arg3, 1);
    flds_per_page = 1;
    Build_alarm_cfg_list();
}

void Init_ext_cfg() { ask_upload = 0; }
