// The user interface's side of the effects seam (kernel/ui_effects.h): the screen shown and
// its redraw, the message line, the message box and the audit trail.
#include "kernel/ui_effects.h"

#include <cstdio>

#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/history.h"
#include "Mmi/mmi_task.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/painter.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "Mmi/wexo_link.h"
#include "kernel/message.h"

namespace {

// Binds the kernel's effects table to the user interface. Many slots point straight at functions
// of other Mmi modules; the adapters here cover the rest, mostly by setting a shared global and
// returning. Such a request takes effect when the code that reads that global next runs.
uint16_t Shown_screen() { return current_screen_id; }

// Packs group and number into one integer: group 12, number 34 gives 120034. An id without a
// record gives 0.
int32_t Screen_key(uint16_t id)
{
    const screen_rec* s = Get_screen_rec(id);
    return s != nullptr ? int32_t(s->group) * 10000 + s->number : 0;
}

void Set_refresh(uint8_t level) { refresh_mode = level; }

void Audit_drop_pending_value()
{
    // Emptying the last line by its first character leaves the other pending lines untouched, in
    // every language.
    for (auto& lang : audit_pending_text) lang[AUDIT_LINES - 1][0] = 0;
}

void Audit_remote_action(uint8_t slot, uint8_t account, uint16_t phrase, const char* arg, const char* text)
{
    // Audit_action has no parameters for slot and account, so these globals must be set before the
    // call.
    bRLMchange = 1;
    bRLMauth = slot;
    bRLMacct = account;
    Audit_action(phrase, arg, text);
}

void Follow_list_row(int row)
{
    // With 10 rows per page and page 2 shown, row 20 stays and row 21 posts one page-down. Zero
    // flds_per_page means no paged list.
    if (flds_per_page > 0 && row > page_num * flds_per_page) {
        allow_page_down = 1;
        Post_to_mmi(KEY_PGDN);
    }
}

void Top_line(const char* text) { std::snprintf(top_line_msg, sizeof top_line_msg, "%s", text); }

void Close_box() { erase_messagebox = 1; }

void Reread_node_data(int32_t seconds) { mmi_comm_reread_timer = seconds; }

void Database_changed() { bDbDirty = 1; }

}  // namespace

// Designated initializers must follow the declaration order of ui_effects_table.
const ui_effects_table ui_effects = {
    .shown_screen = Shown_screen,
    .dialog_open = Is_dialog,
    .showing = Is_current_screen,
    .screen_key = Screen_key,
    .start_screen = Select_start_screen,
    .raise_refresh = Raise_refresh_mode,
    .set_refresh = Set_refresh,
    .post_refresh = Post_mmi_refresh,
    .message = Show_msg_line,
    .message_phrase = Show_phrase_msg,
    .message_phrase_text = Show_phrase_fmt_str,
    .message_phrase_int = Show_phrase_fmt_int,
    .message_phrase_phrase = Show_phrase_fmt_phrase,
    .message_timeout = Set_msg_timeout,
    .box = Message_box,
    .box_closed_by_digit = Msgbox_close_digit_key,
    .audit_action = Audit_action,
    .audit_drop_pending_value = Audit_drop_pending_value,
    .audit_remote_action = Audit_remote_action,
    .follow_list_row = Follow_list_row,
    .top_line = Top_line,
    .close_box = Close_box,
    .end_edit = End_edit_field,
    .reread_node_data = Reread_node_data,
    .pending_dialog_reported = Pending_dialog_reported,
    .send_phrases_to_editor = SendPhraseTablesToWexo,
    .database_changed = Database_changed,
};
