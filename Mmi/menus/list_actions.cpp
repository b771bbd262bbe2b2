// The action functions that register the list callbacks of the line under the cursor: the
// dynamic lists (the editor then asks the callback for the entries) and the value sublists (the
// allowed values of a phrase list, in display order), and the selection dialog's list. The
// generic-device lists' actions are in Mmi/menus/generic_device_choice.cpp.
#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/calpt_undo.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "kernel/message.h"

namespace {


void Set_sublist(const int32_t* values, int count)
{
    if (count > DYNLIST_SUBLIST_MAX) count = DYNLIST_SUBLIST_MAX;
    for (int k = 0; k < count; ++k)
        sublist_val[k] = values[k];
    sublist_len = count;
    dynlist_callback = Sublist_callback;
}

}  // namespace

void Sublist_pressure()
{
    static const int32_t v[] = {1, 2};
    Set_sublist(v, 2);
}

void Sublist_temperature()
{
    static const int32_t v[] = {3, 4};
    Set_sublist(v, 2);
}

void Sublist_mmiunits()
{
    const int32_t pres = Db_getval(syst_mmiunits_pres);
    const int32_t temp = Db_getval(syst_mmiunits_temp);
    int32_t v[23];
    int n = 0;
    for (int32_t u = 0; u <= 22; ++u) {
        if ((u == 1 || u == 2) && u != pres) continue;
        if ((u == 3 || u == 4) && u != temp) continue;
        if (u >= 15 && u <= 19) continue;
        v[n++] = u;
    }
    Set_sublist(v, n);
}

void Sublist_languages()
{
    // Only the languages the display draws.
    static const int32_t v[] = {0, 1, 2, 3, 4, 5, 6, 7};
    Set_sublist(v, Lcd_drawn_language_count());
}

void Dynlist_bp() { dynlist_callback = Bp_list_callback; }
void Dynlist_despht() { dynlist_callback = Despht_list_callback; }
void Dynlist_start_screen() { dynlist_callback = Start_screen_list_callback; }
void Dynlist_dir_result() { dynlist_callback = Dir_result_list_callback; }
void Dynlist_evaps() { dynlist_callback = Evap_list_callback; }
void Dynlist_sensor() { dynlist_callback = Sensor_list_callback; }
void hvac_humidity() { dynlist_callback = Humidity_list_callback; }
void Dynlist_lite() { dynlist_callback = Lite_list_callback; }
void Dynlist_mis_ctrl_pt() { dynlist_callback = Mis_ctrl_pt_list_callback; }
void Dynlist_generic_bdpt() { dynlist_callback = Generic_bdpt_list_callback; }
void Dynlist_cal() { dynlist_callback = Cal_list_callback; }

void Dynlist_select()
{
    dynlist_callback = history_list_callback ? history_list_callback : Select_list_callback;
    Post_to_mmi(KEY_PLUSMINUS);
}
