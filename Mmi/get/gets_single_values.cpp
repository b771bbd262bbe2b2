// Small value functions that each turn one stored value into a line: a timer in whole minutes,
// the names and states of leak-detection points, a stored access code (always masked), the
// audit flag of a language, the leak sensor of a circuit, the energy meter's power factor and
// whether the LCD output goes to a real display. A point reference that names no point shows
// an empty name and the state 0.
#include <cstdio>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "text/phrases.h"

namespace {

constexpr int32_t TIMER_STOPPED = 0xFFFF;
constexpr int SECONDS_PER_MINUTE = 60;

int Leak_system() { return cur_dim.index[DIM_LEAK]; }
int Item() { return global_v_fld ? global_v_fld->o : 0; }
uint16_t Field_pnum() { return global_v_fld ? global_v_fld->pnum : 0; }

void Text(const char* s) { std::snprintf(line_value.text, sizeof line_value.text, "%s", s); }

}  // namespace

void Get_timer()
{
    Get_mmi_fld();
    const int32_t secs = line_value.value == TIMER_STOPPED ? 0 : line_value.value;
    line_value.kind = LINE_KIND_INT;
    line_value.value = (secs + SECONDS_PER_MINUTE - 1) / SECONDS_PER_MINUTE;
}

void Get_leak_error_name()
{
    line_value.text[0] = 0;
    if (Db_checkbp(glob_leak_sys_error, Leak_system()) != 0)
        Db_gets(line_value.text, digi_name, glob_leak_sys_error, Leak_system());
}

// The stored code is a secret: the line shows it masked, never in clear.
void Get_auth_code()
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = Item() >= 1 ? Db_getval(syst_auth_codes, Item()) : 0;
    if (global_v_fld) global_v_fld->type = FT_MASKED;
}

void Get_audit_language()
{
    line_value.kind = LINE_KIND_INT;
    line_value.value = Db_getval(audt_lang_enabl, Item());
}

// The state of a shunt-trip relay, in words ("On" or "Off"), its value 1 or 0 kept beside.
void Get_shunt_relay_status()
{
    line_value.kind = LINE_KIND_INT;
    line_value.value = 0;
    if (Db_checkbp(glob_leak_shunt_relay, Leak_system(), Item() + 1) != 0)
        line_value.value = Db_getval(digi_current_value, glob_leak_shunt_relay, Leak_system(), Item() + 1);
    Text(Get_phrase(line_value.value != 0 ? FPH_On : FPH_Off));
}

void Get_leak_relay_name()
{
    line_value.text[0] = 0;
    if (Field_pnum() != 0 && Db_checkbp(Field_pnum(), Leak_system(), Item() + 1) != 0)
        Db_gets(line_value.text, digi_name, Field_pnum(), Leak_system(), Item() + 1);
}

void Get_circuit_leak()
{
    const int32_t s = Field_pnum() != 0 ? Db_getval(Field_pnum(), DIMLIST, &cur_dim) : 0;
    line_value.kind = LINE_KIND_INT;
    line_value.value = s;
    line_value.minimum = 0;
    if (s == 0) Text(Get_phrase(FPH_None));
    else Db_gets(line_value.text, glob_leak_name, int(s));
}

void Get_WNP_power_factor()
{
    const float pf = Db_getfval(emon_wnp_pfavg, DIMLIST, &cur_dim);
    line_value.kind = LINE_KIND_TEXT;
    std::snprintf(line_value.text, sizeof line_value.text, "%5.3f", double(pf) / 100.0);
}

// On this edition the display is real when the LCD output is configured for a device image.
void Get_display_status()
{
    const bool real = lcd_output.image != nullptr && lcd_output.type != LCDTYPE_UNSET;
    Text(Get_phrase(real ? FPH_Display_real : FPH_Display_virtual));
}
