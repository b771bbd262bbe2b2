// Value functions of the equipment screens: the freeze-protection and condenser-fan states,
// the running states of inverters, compressors and HVAC fans (with the inverter speed in RPM),
// the controller units a gateway serves, minute counts as hours and minutes, and the element
// a line selects whatever its list position.
//
// The state members keep a mark of the last running state they saw: when a state that changes
// the screen's set of lines follows it, they ask the engine to rebuild the screen once.
#include <cstdio>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/moi.h"
#include "Mmi/screens.h"
#include "Database/param_info.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "text/phrases.h"

namespace {

constexpr int MAX_38_UNITS = 32;
constexpr int MAX_SUCTION_GROUPS = 5;
constexpr int MAX_COMPRESSORS = 9;
constexpr uint8_t REBUILD_SCREEN = 5;
constexpr int32_t INVERTER_OK = 1;
constexpr int32_t FIRST_BYPASS = 3;
constexpr int32_t LAST_BYPASS = 5;
constexpr int32_t COMPRESSOR_ON = 3;
constexpr int32_t COMPRESSOR_LOCKED_OFF_ON_OIL = 12;
constexpr int32_t FAN_BYPASS_PROVEN = 10;
constexpr int32_t FAN_BYPASS_UNPROVEN = 12;

bool compressor_inverter_ok_seen = false;
bool condenser_inverter_ok_seen = false;
bool hvac_fan_running_seen = false;
bool compressor_on_seen[MAX_SUCTION_GROUPS][MAX_COMPRESSORS] = {};

int Current_rack() { return int(cur_dim.index[DIM_RK]); }
int Current_sg() { return int(cur_dim.index[DIM_SG]); }
int Current_cp() { return int(cur_dim.index[DIM_CP]); }
int Current_ah() { return int(cur_dim.index[DIM_AH]); }

// State s as the line's number and its words in the state list (the number for a state the
// list does not name).
void Set_state(uint16_t list, int32_t s)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = s;
    if (Put_list_text_value(list) == 0) std::snprintf(line_value.text, sizeof line_value.text, "%d", int(s));
}

// Whole RPM of an inverter at `percent` of its maximum speed; 0 without a maximum speed.
long Inverter_rpm(float rpm_at_max, float max_speed, float percent)
{
    if (!(max_speed > 0.0f)) return 0;
    const float rpm = rpm_at_max / max_speed * percent;
    if (!(rpm > -2.0e9f && rpm < 2.0e9f)) return 0;
    return long(rpm);
}

// An inverter's state line: OK shows the line's output percent and the speed in RPM; a bypass
// state after OK rebuilds the screen once; any other state shows its text.
void Inverter_state(int32_t s, bool& ok_seen, float rpm_at_max, float max_speed)
{
    if (s == INVERTER_OK) {
        ok_seen = true;
        Get_mmi_fld();
        const float percent = line_value.kind == LINE_KIND_FLOAT ? Line_value_float() : float(line_value.value);
        std::snprintf(line_value.text, sizeof line_value.text, "%5.1f%%  %ld %s", double(percent),
                      Inverter_rpm(rpm_at_max, max_speed, percent), Get_phrase(FPH_RPM));
        return;
    }
    if (s >= FIRST_BYPASS && s <= LAST_BYPASS && ok_seen) {
        extra_refresh = REBUILD_SCREEN;
        ok_seen = false;
    }
    Set_state(LIS_INVERTER_STATUS, s);
}
constexpr uint8_t UNIT_OFFLINE_BIT = 0x80;

void Set_int(int32_t v)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = v;
}

// The address byte of the gateway's unit the line shows (page and offset); 0 outside the
// table of units.
uint8_t Unit_address_byte()
{
    const int j = (page_num - 1) * flds_per_page + int(global_v_fld->o);
    if (j < 1 || j > MAX_38_UNITS) return 0;
    uint8_t a = 0;
    if (Db_getb(&a, syst_address_of_qrc38, j) != AOK) return 0;
    return a;
}

}  // namespace

void Get_freezprot_stat()
{
    // A unit without a freeze stat input (no point, or one without an address) shows it off
    // without reading a point that is not there.
    if (Db_checkbp(hvcl_frzprot_stat, DIMLIST, &cur_dim) == 0) {
        line_value.kind = LINE_KIND_INT;
        line_value.value = 0;
        return;
    }
    Get_mmi_fld_as(digi_current_value, hvcl_frzprot_stat);
}

// With paired fans the control runs each pair as one stage and keeps the pair's state in
// the element of its stage, as it keeps the pair's relay: line o reads element o either way.
void Get_condenser_fan_stat() { Get_mmi_fld(); }

void Get_host_comm_38_count()
{
    Set_int(Db_getval(syst_num_of_qrc38s));
}

void Get_host_comm_38_address()
{
    Set_int(Unit_address_byte() & ~UNIT_OFFLINE_BIT);
}

void Get_host_comm_38_status()
{
    Set_int((Unit_address_byte() & UNIT_OFFLINE_BIT) != 0 ? 1 : 0);
}

void Get_min_in_h_and_min()
{
    Get_mmi_fld();
    long long minutes = line_value.value;
    const char* sign = "";
    if (minutes < 0) {  // a negative count keeps its sign in front of the hours
        sign = "-";
        minutes = -minutes;
    }
    std::snprintf(line_value.text, sizeof line_value.text, "%s%2lld:%02lld", sign, minutes / 60, minutes % 60);
}

void Get_mmi_fld_ignoring_override()
{
    screen_field* f = global_v_fld;
    const uint16_t o = f->o;
    f->o = 0;
    Get_mmi_fld();
    f->o = o;
}

void Get_inverter_status()
{
    const int sg = Current_sg();
    Inverter_state(Db_getval(rfcp_algo_inv_status, sg, Current_cp()), compressor_inverter_ok_seen,
                   float(Db_getval(rfcp_rpm_at_max, sg)), Db_getfval(rfcp_sctn_max_speed, sg));
}

void Get_condenser_inverter_status()
{
    const int rack = Current_rack();
    Inverter_state(Db_getval(rfcd_inv_status, rack), condenser_inverter_ok_seen,
                   float(Db_getval(rfcd_rpm_at_max, rack)), Db_getfval(rfcd_max_speed, rack));
}

void Get_compressor_status()
{
    const int sg = Current_sg();
    const int cp = Current_cp();
    const int32_t s = Db_getval(rfcp_status, sg, cp);
    if (sg >= 1 && sg <= MAX_SUCTION_GROUPS && cp >= 1 && cp <= MAX_COMPRESSORS) {
        bool& seen = compressor_on_seen[sg - 1][cp - 1];
        if (s == COMPRESSOR_ON) seen = true;
        if (s == COMPRESSOR_LOCKED_OFF_ON_OIL && seen) {
            extra_refresh = REBUILD_SCREEN;
            seen = false;
        }
    }
    Set_state(LIS_COMPRESSOR_STATUS, s);
}

void Get_HVAC_fan_status()
{
    const int32_t s = Db_getval(hvac_fan_status, Current_ah());
    Get_mmi_fld();
    if (s != FAN_BYPASS_PROVEN && s != FAN_BYPASS_UNPROVEN) {
        hvac_fan_running_seen = true;
    } else if (hvac_fan_running_seen) {
        extra_refresh = REBUILD_SCREEN;
        hvac_fan_running_seen = false;
    }
    Set_state(LIS_HVAC_FAN_STATUS, line_value.value);
}

void Get_HVAC_RPM()
{
    const int ah = Current_ah();
    const int32_t s = Db_getval(hvac_fan_status, ah);
    if (s == FAN_BYPASS_PROVEN || s == FAN_BYPASS_UNPROVEN) {
        std::snprintf(line_value.text, sizeof line_value.text, " ");
        return;
    }
    const long rpm = Inverter_rpm(float(Db_getval(hvfn_rpm_at_max, ah)), Db_getfval(hvfn_inv_speed_max, ah),
                                  Db_getfval(hvfn_inv_percentage, ah));
    std::snprintf(line_value.text, sizeof line_value.text, "%ld %s", rpm, Get_phrase(FPH_RPM));
}
