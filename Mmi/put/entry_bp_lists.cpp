// Entry functions of the board-point list screens: the points of one point type that belong to
// an area of the store (a rack, an air handler, the lighting, the energy meters, leak
// detection, the overrides, the annunciator), every point of a type, and every networked
// device of a device type.
//
// Area lists select points by name pattern ("RK00|RK%02d": the points tagged for every rack
// and those of the selected rack); the lists of drives and compressor modules also note the
// owner of each listed point in the evaporator-list row of the same position, where their
// value functions read it.
#include "Mmi/put/entry_bp_lists.h"

#include <cstdio>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/put/entry_point_lists.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "kernel/system.h"
#include "network/network.h"
#include "text/phrases.h"

uint8_t yoko_msg = 0;

namespace {

constexpr uint8_t TYPE_OI = 0, TYPE_RO = 1, TYPE_SI = 2, TYPE_VO = 3, TYPE_52X = 4, TYPE_RT = 5,
                  TYPE_EM = 6, TYPE_LP = 7, TYPE_VF = 8, TYPE_CM = 9, TYPE_QM = 10, TYPE_DM = 11,
                  TYPE_DC = 13, TYPE_CH = 14, TYPE_GN = 16;

constexpr int RACKS = 5;
constexpr int COMPRESSORS = 9;
constexpr int AIR_HANDLERS = 45;
constexpr int CH_PANELS = 5;
constexpr int CASE_LIGHTS_RACK = 99;  // names no rack: only the points tagged for every rack
constexpr int LIST_BYTES = 256;

// The selection a pattern's argument comes from.
enum class arg_from : uint8_t { none, rack, air_handler, energy_meter, case_lights };

int Argument(arg_from from)
{
    switch (from) {
    case arg_from::rack: return int(cur_dim.index[DIM_RK]);
    case arg_from::air_handler: return int(cur_dim.index[DIM_AH]);
    case arg_from::energy_meter: return int(cur_dim.index[DIM_EM]);
    case arg_from::case_lights: return CASE_LIGHTS_RACK;
    case arg_from::none: break;
    }
    return 0;
}

struct name_list {
    int32_t per_page;
    uint8_t type;
    const char* pattern;
    arg_from from;
};

int By_name(const name_list& l)
{
    flds_per_page = l.per_page;
    return Build_bdpt_list_by_name(l.type, l.pattern, Argument(l.from), true);
}

int Listed_point(int i) { return int(Db_getval(list_mmi_bp, i + 1)); }

// The owner bytes of every listed point start clear, so that a point no rack, compressor or air
// handler names shows no owner rather than that of the point listed there before.
void Clear_owners()
{
    for (int i = 1; i <= int(bdpt_list_len) && i < SEL_LIST_MAX; ++i) sel_list[i].sg = sel_list[i].ca = 0;
}

void Note_compressor_module_owners()
{
    Clear_owners();
    for (int i = 1; i <= int(bdpt_list_len) && i < SEL_LIST_MAX; ++i) {
        const int v = Listed_point(i);
        for (int r = 1; r <= RACKS; ++r)
            for (int k = 1; k <= COMPRESSORS; ++k)
                if (Db_getval(rfcp_bitz, r, k) == v) sel_list[i].sg = uint8_t(r), sel_list[i].ca = uint8_t(k);
    }
}

void Note_rack_drive_owners()
{
    Clear_owners();
    for (int i = 1; i <= int(bdpt_list_len) && i < SEL_LIST_MAX; ++i) {
        const int v = Listed_point(i);
        for (int r = 1; r <= RACKS; ++r) {
            for (int k = 1; k <= COMPRESSORS; ++k)
                if (Db_getval(rfcp_vfx_comp, r, k) == v) sel_list[i].sg = uint8_t(r), sel_list[i].ca = uint8_t(k);
            if (Db_getval(rfcd_vfx_cond, r) == v) sel_list[i].sg = uint8_t(r + OWNER_CONDENSER_BASE);
        }
    }
}

void Note_air_handler_drive_owners()
{
    Clear_owners();
    for (int i = 1; i <= int(bdpt_list_len) && i < SEL_LIST_MAX; ++i) {
        const int v = Listed_point(i);
        for (int a = 1; a <= AIR_HANDLERS; ++a)
            if (Db_getval(hvfn_inv_vfx, a) == v) sel_list[i].sg = uint8_t(a + OWNER_AIR_HANDLER_BASE);
    }
}

// Every point of a type on the point lists of the I/O menu.
void Every_point(uint8_t type)
{
    flds_per_page = 12;
    Build_bdpt_list_by_name(type, "", 0, true);
    Db_putval(type, list_nodetype, 1);
}

// Appends the points of `type` to the listed ones; returns how many were taken.
int Append_points(uint8_t type, const char* pattern)
{
    uint8_t list[LIST_BYTES] = {};
    if (Db_getbp(list, type, pattern) != AOK) return 0;
    const int n = int(Db_getval(list_mmi_bp, 1));
    int taken = 0;
    for (int k = 1; k <= list[0] && n + taken < LIST_BYTES - 1; ++k, ++taken)
        Db_putval(list[k], list_mmi_bp, n + taken + 2);
    Db_putval(n + taken, list_mmi_bp, 1);
    bdpt_list_len = uint8_t(n + taken);
    return taken;
}

// Every networked device of a type, without cursor keeping. The rows of the list also hold
// their device (row k of list_arg1, list_count rows), so that the cursor landing on a row
// selects that device for the screen the row opens. The page that shows the last device is the
// last page: the page-down key goes no further (the row conditions of these lists leave the
// link alone, so the list would page on over empty pages).
void Every_device(uint8_t type)
{
    Set_per_page_to_12();
    uint8_t list[LIST_BYTES] = {};
    if (Db_getbp(list, type, "") != AOK) list[0] = 0;
    Store_point_list(list);
    Db_putval(type, list_nodetype, 1);
    for (int k = 1; k <= list[0]; ++k) Db_putval(list[k], list_arg1, k);
    Db_putval(list[0], list_count);
    Cut_next_page_at_end(int(flds_per_page), list[0]);
}

bool Detector_pairs_configured()
{
    const int n = int(Db_getval(glob_leak_number_of_detectors));
    for (int d = 1; d <= n; ++d)
        if (Db_getval(glob_leak_yoko_zone, d) != 0) return true;
    return false;
}

// The node address of a breaker-panel point, 0 when it has none.
int Panel_node(int bpidx)
{
    bp_addr a{};
    Bp_from_bpidx(&a, TYPE_CH, uint8_t(bpidx));
    return a.type == BP_INVALID ? 0 : int(a.node);
}

}  // namespace

// ---- racks ----

void Init_refr_bdpt_OI() { By_name({8, TYPE_OI, "RK00|RK%02d", arg_from::rack}); }
void Init_refr_bdpt_OI_case_lights() { By_name({2, TYPE_OI, "RK00|RK%02d", arg_from::case_lights}); }
void Init_refr_bdpt_RO() { By_name({8, TYPE_RO, "RK00|RK%02d|AB", arg_from::rack}); }
void Init_refr_bdpt_SI() { By_name({8, TYPE_SI, "RK00|RK%02d", arg_from::rack}); }
void Init_refr_bdpt_VO() { By_name({8, TYPE_VO, "RK00|RK%02d", arg_from::rack}); }

void Init_refr_bdpt_CM_12()
{
    By_name({12, TYPE_CM, "RK00|RK%02d", arg_from::rack});
    Note_compressor_module_owners();
}

void Init_refr_bdpt_CM_16()
{
    By_name({16, TYPE_CM, "RK00|RK%02d", arg_from::rack});
    Note_compressor_module_owners();
}

void Init_refr_bdpt_VF_12()
{
    By_name({12, TYPE_VF, "RK00|RK%02d", arg_from::rack});
    Note_rack_drive_owners();
}

// ---- air handlers ----

void Init_hvac_bdpt_VF_12()
{
    By_name({12, TYPE_VF, "AH00|AH%02d", arg_from::air_handler});
    Note_air_handler_drive_owners();
}

void Init_hvac_bdpt_OI() { By_name({8, TYPE_OI, "AH00|AH%02d", arg_from::air_handler}); }
void Init_hvac_bdpt_RO() { By_name({8, TYPE_RO, "AH00|AH%02d|AB", arg_from::air_handler}); }
void Init_hvac_bdpt_SI() { By_name({8, TYPE_SI, "AH00|AH%02d", arg_from::air_handler}); }
void Init_hvac_bdpt_VO() { By_name({8, TYPE_VO, "AH00|AH%02d", arg_from::air_handler}); }

// ---- energy, annunciator, lighting, overrides, leak detection ----

void Init_dem_bdpt_OI() { By_name({0, TYPE_OI, "EM", arg_from::none}); }
void Init_emon_bdpt_SI() { By_name({0, TYPE_SI, "EM00|EM%02d", arg_from::energy_meter}); }
void Init_annun_bdpt_RO() { By_name({9, TYPE_RO, "AN", arg_from::none}); }
void Init_lite_bdpt_OI() { By_name({8, TYPE_OI, "LZ", arg_from::none}); }
void Init_lite_bdpt_RO() { By_name({8, TYPE_RO, "LZ|AB", arg_from::none}); }
void Init_lite_bdpt_VO() { By_name({8, TYPE_VO, "LZ", arg_from::none}); }

// The zone sensors, then the sensors of the shared photocells.
void Init_lite_bdpt_SI()
{
    Set_per_page_to_8();
    Build_bdpt_list_by_name(TYPE_SI, "LZ", 0, false);
    Append_points(TYPE_SI, "SF");
    Cut_next_page_at_end(int(flds_per_page), int(bdpt_list_len));
    Restore_list_cursor();
}

void Init_ovr_bdpt_OI() { By_name({16, TYPE_OI, "OV", arg_from::none}); }
void Init_leak_bdpt_OI() { By_name({16, TYPE_OI, "LK", arg_from::none}); }
void Init_leak_bdpt_RO() { By_name({16, TYPE_RO, "LK", arg_from::none}); }

// With HGM sensor pairs configured, the note on their placement is shown once; any digit key
// closes it.
void Init_leak_bdpt_SI()
{
    By_name({8, TYPE_SI, "LK", arg_from::none});
    if (yoko_msg != 0 || !Detector_pairs_configured()) return;
    yoko_msg = 1;
    char note[MSGBOX_TEXT_MAX + 1];
    std::snprintf(note, sizeof note, "%s\n%s\n%s\n%s\n\n%s", Get_phrase(FPH_HGM_note_1), Get_phrase(FPH_HGM_note_2),
                  Get_phrase(FPH_HGM_note_3), Get_phrase(FPH_HGM_note_4), Get_phrase(FPH_Press_digit_to_continue));
    Message_box(-1, Msgbox_close_digit_key, note, nullptr);
}

// ---- every point of a type ----

void Init_bdpt_OI() { Every_point(TYPE_OI); }
void Init_bdpt_RO() { Every_point(TYPE_RO); }
void Init_bdpt_SI() { Every_point(TYPE_SI); }
void Init_bdpt_VO() { Every_point(TYPE_VO); }

// ---- networked devices ----

void Init_bdpt_52() { Every_device(TYPE_52X); }
void Init_bdpt_QMC() { Every_device(TYPE_QM); }
void Init_bdpt_RTC() { Every_device(TYPE_RT); }
void Init_bdpt_EM() { Every_device(TYPE_EM); }
void Init_bdpt_CM() { Every_device(TYPE_CM); }
void Init_bdpt_GN() { Every_device(TYPE_GN); }
void Init_bdpt_VF() { Every_device(TYPE_VF); }
void Init_bdpt_DM() { Every_device(TYPE_DM); }
void Init_bdpt_DC() { Every_device(TYPE_DC); }

// Light panels, then breaker panels. A light panel row names itself by its position; a breaker
// panel row by the panel slot (1 to 5, 6 when no slot holds its node), and the selection of
// the breaker panel goes to the last one found in a slot. The page of the last panel is the
// last page.
void Init_bdpt_LP()
{
    flds_per_page = current_screen == Get_screen_rec(SCN_08_0225) ? 12 : 10;
    uint8_t lp[LIST_BYTES] = {}, ch[LIST_BYTES] = {};
    if (Db_getbp(lp, TYPE_LP, "") != AOK) lp[0] = 0;
    if (Db_getbp(ch, TYPE_CH, "") != AOK) ch[0] = 0;
    const int lp_count = lp[0];
    const int ch_count = lp_count + ch[0] < LIST_BYTES ? ch[0] : LIST_BYTES - 1 - lp_count;
    const int n = lp_count + ch_count;
    uint8_t both[LIST_BYTES] = {uint8_t(n)};
    for (int i = 1; i <= lp_count; ++i) both[i] = lp[i];
    for (int j = 1; j <= ch_count; ++j) both[lp_count + j] = ch[j];
    Store_point_list(both);
    for (int i = 1; i <= lp_count; ++i) {
        Db_putval(i, list_arg1, i);
        Db_putval(TYPE_LP, list_nodetype, i);
    }
    for (int j = 1; j <= ch_count; ++j) {
        const int i = lp_count + j;
        Db_putval(TYPE_CH, list_nodetype, i);
        const int node = Panel_node(ch[j]);
        int slot = CH_PANELS + 1;
        for (int k = 1; k <= CH_PANELS && node != 0; ++k) {
            bp_addr a{};
            if (Bp_addr_get(&a, lite_ch_addr, k) == AOK && a.type != BP_INVALID && int(a.node) == node) {
                slot = k;
                break;
            }
        }
        Db_putval(slot, list_arg1, i);
        if (slot <= CH_PANELS) cur_dim.index[DIM_CH] = slot;
    }
    Cut_next_page_at_end(int(flds_per_page), n);
}

// ---- node overview and duplicate addresses ----

namespace {

// A gateway asks the controller for its node database when the screen is entered.
void Ask_for_node_database()
{
    if (!Is_gateway_mode() || current_screen == previous_screen) return;
    static const uint16_t params[] = {ndb_no_nodes, ndb_subnet, ndb_addr, ndb_generic_model_id,
                                      ndb_generic_model_version, ndb_xjt_mdidx_type_string, ndb_xjt_module_index,
                                      ndb_node_to_idx};
    Request_unit_params(params, uint8_t(sizeof params), uint8_t(this_38_addr), 180);
}

}  // namespace

// The nodes of the node database, twelve a page, to the last node: its rows show while the
// list count reaches them. The answer of the controller rebuilds the screen, which counts the
// nodes it brought.
void Init_overview()
{
    Ask_for_node_database();
    Set_per_page_to_12();
    page_offset = 0;
    const int nodes = int(Db_getval(ndb_no_nodes));
    Gl_putval(nodes, list_count);
    Cut_next_page_at_end(int(flds_per_page), nodes);
}

// The next page stays while entries are left for it: a page of 12 holds entries up to
// page x 12, so the link goes once that reaches the count (the last entry is never cut off).
void Init_IO_Duplicates()
{
    Ask_for_node_database();
    const int n = Find_duplicate_addresses();
    Set_per_page_to_12();
    Cut_next_page_at_end(12, n);
}
