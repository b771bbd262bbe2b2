// The engine's side of the put-function family: Call_puf runs one member with the audit
// before-image taken first and the board-point allocation warning shown after it. It is the
// one place every member is called from a key or a dialog, and so the place of the access
// check (Mmi/access.h): a member the user may not run is not called at all.
//
// A line's value may decide which lines of the screen show (a Yes that reveals the settings it
// enables, a count that adds rows). The cursor walks only the lines found showing when the
// screen was built, so when the lines whose condition holds are no longer those of before the
// member ran, the screen is built again where the cursor stands: the arrow keys reach at once
// what the value revealed, and what it hid is cleared away.
//
// A configuration write whose change hook could not allocate board points leaves
// erro_bp_alloc non-zero; its ten-thousands digit names the kind of point that ran out. The
// warning box stays until the user presses key 5, since the configuration is incomplete until
// the entry is undone. Members called directly by other members skip all of this.
#include "Mmi/dispatch.h"

#include <bitset>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/access.h"
#include "Mmi/audit.h"
#include "Mmi/message_box.h"
#include "Mmi/mmi_task.h"
#include "Mmi/screens.h"
#include "ids/message_phrases.h"
#include "text/phrases.h"

namespace {

bool Msgbox_with_key_callback() { return draw_messagebox && msg_box.key_callback; }

// The warning phrase of an allocation failure by the kind digit; 0 for a digit with none.
uint16_t Allocation_warning(int32_t kind)
{
    switch (kind) {
    case 0: return MPH_The_system_limit_of_Analog_Poi;
    case 1: return MPH_The_system_limit_of_Digital_Po;
    case 2: return MPH_The_system_limit_of_External_D;
    default: return 0;
    }
}

using line_set = std::bitset<SCREEN_FIELD_MAX>;

// The lines of the shown screen and its dialog whose condition holds now, each condition asked
// with its own line as the served one (as the painter asks it); the served line is kept.
line_set Lines_that_apply()
{
    line_set lines;
    screen_field* const served = global_v_fld;
    const int count = screen_copy.field_count < SCREEN_FIELD_MAX ? screen_copy.field_count : SCREEN_FIELD_MAX;
    for (int i = 0; i < count; ++i) {
        Set_global_v_fld(&v_fld[i]);
        lines[size_t(i)] = Call_vif(v_fld[i].vif) != 0;
    }
    Set_global_v_fld(served);
    return lines;
}

}  // namespace

int Call_puf(mmi_object_id id)
{
    if (id < FIRST_PUF || id >= FIRST_PUF + COUNT_PUF)
        return 0;
    const puf_func member = puf_table[id - FIRST_PUF];
    if (!member)
        return 0;
    if (const uint16_t refusal = Put_refusal(id, *global_v_fld)) {
        Refuse_put(refusal);
        return 0;
    }
    // What only chooses the view leaves no entry in the audit trail.
    const bool audited = Put_reach(id, global_v_fld->pnum) != put_reach::view;
    if (audited) {
        if (Is_grid_edit_dialog())
            Capture_grid_before_image();
        else
            Capture_before_image();
    }
    reget_audit_val = 1;
    const screen_rec* const screen = current_screen;
    const screen_rec* const dialog = dialog_screen;
    const uint16_t next_page = screen_copy.next_page;
    const line_set before = Lines_that_apply();
    member();
    if (!Msgbox_with_key_callback()) {
        Raise_refresh_mode(REFRESH_ALL);
        // The same screen still shown, and no rebuild asked already: rebuild it when the value
        // changed which lines show.
        if (current_screen == screen && dialog_screen == dialog && refresh_mode < REFRESH_CLEAR &&
            Lines_that_apply() != before) {
            Raise_refresh_mode(REFRESH_CLEAR);
            // The next page the member chose outlasts the rebuild.
            if (screen_copy.next_page != next_page) Keep_next_page_over_rebuild(screen_copy.next_page);
        }
        if (audited)
            Audit_commit();
    }
    const int32_t failure = Db_getval(erro_bp_alloc);
    if (failure != 0) {
        const uint16_t phrase = Allocation_warning(failure / 10000);
        if (phrase != 0)
            Message_box(-1, Upgrade_errors_key, Get_phrase(phrase), nullptr);
        Db_putval(0, erro_bp_alloc);
    }
    return 1;
}

void Put_text_every_element(const char* text, uint16_t pnum)
{
    const int p = Db_pidx(pnum);
    if (p < 0 || pdef[p].dim_count != 1) return;
    const int count = dim_table[pdef[p].dim_ids[0]].count;
    for (int k = 1; k <= count; ++k) Gl_puts(text, pnum, k);
}
