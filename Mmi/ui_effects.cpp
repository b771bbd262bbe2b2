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
#include "kernel/message.h"

namespace {

uint16_t Shown_screen() { return current_screen_id; }

void Set_refresh(uint8_t level) { refresh_mode = level; }

void Audit_drop_pending_value()
{
    for (auto& lang : audit_pending_text) lang[AUDIT_LINES - 1][0] = 0;
}

void Audit_remote_action(uint8_t slot, uint8_t account, uint16_t phrase, const char* arg, const char* text)
{
    bRLMchange = 1;
    bRLMauth = slot;
    bRLMacct = account;
    Audit_action(phrase, arg, text);
}

void Follow_list_row(int row)
{
    if (flds_per_page > 0 && row > page_num * flds_per_page) {
        allow_page_down = 1;
        Post_to_mmi(KEY_PGDN);
    }
}

void Top_line(const char* text) { std::snprintf(top_line_msg, sizeof top_line_msg, "%s", text); }

void Close_box() { erase_messagebox = 1; }

void Reread_node_data(int32_t seconds) { mmi_comm_reread_timer = seconds; }

}  // namespace

const ui_effects_table ui_effects = {
    Shown_screen,     Is_dialog,          Is_current_screen,   Select_start_screen,
    Raise_refresh_mode, Set_refresh,      Post_mmi_refresh,    Show_msg_line,
    Show_phrase_msg,  Show_phrase_fmt_str, Show_phrase_fmt_int, Show_phrase_fmt_phrase,
    Set_msg_timeout,  Message_box,        Audit_action,        Audit_drop_pending_value,
    Audit_remote_action, Follow_list_row, Top_line,         Close_box,
    End_edit_field,   Reread_node_data,
};
