// Value functions of the rooftop unit the controller runs itself (its working values `wkrt_`)
// and of Carrier units on the network: filter timers as hours and minutes, the dehumidification
// targets raised by their night set-back, damper lock-out bits and Carrier status values.
//
// The night set-back of the dehumidification targets applies only while the unit has no manager
// override, its set-back is enabled and the rooftop reports night set-back.
#include <cstdio>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"

namespace {

constexpr float CARRIER_NOT_AVAILABLE = 3276.0f;
constexpr int CARRIER_LINES = 12;

int Current_unit() { return int(cur_dim.index[DIM_AH]); }

void Hours_minutes(uint16_t pnum)
{
    int32_t s = Db_getval(pnum);
    if (s < 0) s = 0;
    line_value.kind = LINE_KIND_TEXT;
    std::snprintf(line_value.text, sizeof line_value.text, "%d:%02d", int(s / 3600), int(s % 3600 / 60));
}

bool Night_setback_applies()
{
    const int unit = Current_unit();
    return Db_getval(hvac_manager_override, unit) == 0 && Db_getval(hvdh_nsetbk_enable, unit) != 0 &&
           Db_getval(wkrt_night_setback_status) != 0;
}

}  // namespace

void Get_RTC_elapse_filter() { Hours_minutes(wkrt_filter_timer_total); }
void Get_RTC_runtime_filter() { Hours_minutes(wkrt_filter_timer_runtime); }

void Get_RTC_dehum_nsbk_ofs()
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = Db_getval(wkrt_dehum_night_setback) / 10;
}

void Get_RTC_dehum_target_RH()
{
    Get_mmi_fld();
    if (!Night_setback_applies()) return;
    const int32_t offset = Db_getval(hvdh_humid_nsetbk_offset, Current_unit());
    if (line_value.kind == LINE_KIND_FLOAT)
        Set_line_value_float(Line_value_float() + float(offset));
    else
        line_value.value += offset;
}

void Get_RTC_dehum_target_DP()
{
    Get_mmi_fld();
    if (!Night_setback_applies()) return;
    float offset = 0;
    Db_getf(&offset, hvdh_dewpt_nsetbk_offset, Current_unit());
    const float shown = Fmt_to_display(offset, FMT_F2DEGFD);
    if (line_value.kind == LINE_KIND_FLOAT)
        Set_line_value_float(Line_value_float() + shown);
    else
        line_value.value += int32_t(shown);
}

void Get_rtc_damper_lockout()
{
    const int o = int(global_v_fld->o);
    const int bit = o == 1 ? 0 : o == 2 ? 1 : o == 3 ? 2 : 3;
    const int32_t v = Db_getval(global_v_fld->pnum, DIMLIST, &cur_dim);
    line_value.value = (v >> bit & 1) != 0 ? 1 : 0;
}

void Get_carrier_status()
{
    Get_mmi_fld_ignoring_override();
    const int o = int(global_v_fld->o);
    if (o < 1 || o > CARRIER_LINES) return;
    const float x = line_value.kind == LINE_KIND_FLOAT ? Line_value_float() : float(line_value.value);
    line_value.kind = LINE_KIND_TEXT;
    if (x >= CARRIER_NOT_AVAILABLE)
        std::snprintf(line_value.text, sizeof line_value.text, "%s", "N/A");
    else
        std::snprintf(line_value.text, sizeof line_value.text, "%5.1f", double(x));
}
