// The access members of the put-function family: authorization codes and audit languages,
// clearing every authorization and account code after a confirmation, the notice that access
// was accepted, the view code that lets a user look at the system without logging in, and the
// refusal of operations to a user who is not logged in.
#include <cstdint>

#include "Database/db_access.h"
#include "hooks/hooks.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "kernel/bytes.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/history.h"
#include "Mmi/mmi_task.h"
#include "network/network.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/puts_audit.h"
#include "Mmi/screens.h"
#include "Mmi/service_screens.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "kernel/date_rec.h"
#include "kernel/message.h"
#include "kernel/timer.h"
#include "text/phrases.h"

namespace {

constexpr int GLOBAL_CMD_SIZE = 32;
// The global command whose hook restores the authorization and account codes to their defaults.
constexpr uint32_t RESET_ACCESS_COMMAND = 31;
constexpr int32_t LEVEL_NOT_LOGGED_IN = 7;
constexpr uint8_t KEY_LEAVE = 2;

// The view code is the site's view password or the code of the day. A view password of 0 is
// no password: only the code of the day opens then.
bool View_code_accepted(int32_t code)
{
    const int32_t password = Db_getval(syst_auth_view_password);
    if (password != 0 && code == password) return true;
    date_rec now{};
    Read_clock(&now);
    return code == service_screens.daily_code(now.year, now.month, now.day);
}

uint8_t Clear_auth_codes_key(uint8_t key)
{
    if (key == '1') {
        uint8_t cmd[GLOBAL_CMD_SIZE] = {};
        put_u32le(cmd, RESET_ACCESS_COMMAND);
        Gl_puta(cmd, dbsy_global_command);
    } else if (key == '2') {
        audit_mode = 0;
    } else {
        return 0;
    }
    Message_box(0, nullptr, nullptr, nullptr);
    return 0;
}

}  // namespace

void Set_auth_code()
{
    // A user code is 1 to 99999; 0, the database's mark of a slot without a code, is no code to
    // give a user (the database would take it as its default).
    if (Refuse_outside_limits(syst_auth_codes, line_value.value)) return;
    Gl_putval(line_value.value, syst_auth_codes, int(global_v_fld->o));
}

void Set_audit_language() { Gl_putval(line_value.value, audt_lang_enabl, int(global_v_fld->o)); }

void Clear_auth_codes()
{
    Message_box(-1, Clear_auth_codes_key, Get_phrase(MPH_WARNING_This_will_delete_all_e), nullptr);
}

void Popup_Auth_Dialog() { Show_phrase_msg(MPH_Access_accepted); }

void Check_view_code_entered()
{
    const int32_t code = line_value.value;
    view_code_entered = uint32_t(code);
    if (View_code_accepted(code)) {
        Gl_putval(1, syst_auth_view_validated);
        Select_start_screen();
        Raise_refresh_mode(REFRESH_REBUILD);
        Audit_action(FPH_User_viewing_system, nullptr, nullptr);
    } else {
        Show_phrase_msg(MPH_Access_Denied_Improper_auth);
        Audit_action(MPH_Access_Denied_Improper_auth, nullptr, nullptr);
        view_code_entered = 0;
    }
    audit_mode = 0;
}

void Deny_access()
{
    if (global_v_fld) global_v_fld->link = 0;
    Show_phrase_msg(MPH_Access_Denied_Improper_auth);
    // The key opens the login dialog, whose rebuild clears the message line: marked as asked
    // for by a refusal, the dialog shows the reason again once it stands.
    need_auth = 1;
    Post_to_mmi(KEY_LEAVE);
}

bool Deny_if_not_logged_in()
{
    if (Db_getval(syst_auth_level, int(this_uconn)) != LEVEL_NOT_LOGGED_IN) return false;
    Deny_access();
    return true;
}

bool Refuse_if_not_logged_in()
{
    if (Db_getval(syst_auth_level, int(this_uconn)) != LEVEL_NOT_LOGGED_IN) return false;
    Show_phrase_msg(MPH_Access_Denied_Improper_auth);
    return true;
}

namespace {

// The audit view's scroll commands by the line's item offset.
enum : int {
    SCROLL_NEWEST = 101,
    SCROLL_PAGE_NEWER = 102,
    SCROLL_ONE_NEWER = 103,
    SCROLL_GO_NEWEST_FIRST = 104,
    SCROLL_GO_OLDEST_FIRST = 105,
    SCROLL_ONE_OLDER = 106,
    SCROLL_PAGE_OLDER = 107,
    SCROLL_OLDEST = 108,
};

struct audit_view_pos {
    int32_t bnum, top;
};

// After a step toward newer entries: past the newest the view shows the newest page first.
void End_newer(audit_view_pos& v, uint16_t stepped)
{
    if (v.bnum != 0 && v.bnum != Audit_last_entry()) {
        if (v.top == 0) v.bnum = stepped;
    } else {
        v.bnum = 0;
        v.top = 1;
    }
}

// After a step toward older entries: past the oldest the view shows the oldest page first.
void End_older(audit_view_pos& v, uint16_t stepped)
{
    if (v.bnum != 0 && v.bnum != Audit_first_entry()) {
        if (v.top == 1) v.bnum = stepped;
    } else {
        v.bnum = 0;
        v.top = 0;
    }
}

// The view anchored on entry e, oldest first (the page it starts is found by paging).
void Anchor_oldest_first(audit_view_pos& v, uint16_t e)
{
    v.top = 0;
    Audit_page_forward(e);
    Audit_page_back(e);
    v.bnum = e == Audit_first_entry() ? 0 : e;
}

// The view anchored on entry e, newest first: the newest entry is the view's own end.
void Anchor_newest_first(audit_view_pos& v, uint16_t e)
{
    v.top = 1;
    v.bnum = e == Audit_last_entry() ? 0 : e;
}

}  // namespace

void Scroll_audit_trail()
{
    if (!global_v_fld) return;
    audit_view_pos v{Db_getval(audt_view_bnum), Db_getval(audt_view_top)};
    uint16_t e = 0;
    switch (global_v_fld->o) {
    case SCROLL_NEWEST: v = {0, 1}; break;
    case SCROLL_PAGE_NEWER: {
        e = Audit_current_entry();
        if (v.top == 0) Audit_page_forward(e);
        uint16_t b = Audit_next_entry(e);
        e = b;
        Audit_page_forward(b);
        v.bnum = b;
        End_newer(v, e);
        break;
    }
    case SCROLL_ONE_NEWER: {
        uint16_t b = Audit_next_entry(Audit_current_entry());
        e = b;
        if (v.top == 0) Audit_page_forward(b);
        v.bnum = b;
        End_newer(v, e);
        break;
    }
    case SCROLL_GO_NEWEST_FIRST:
        e = Audit_find_entry(uint16_t(line_value.value));
        if (e == 0) return;
        Anchor_newest_first(v, e);
        break;
    case SCROLL_GO_OLDEST_FIRST:
        e = Audit_find_entry(uint16_t(line_value.value));
        if (e == 0) return;
        Anchor_oldest_first(v, e);
        break;
    case SCROLL_ONE_OLDER: {
        uint16_t b = Audit_prev_entry(Audit_current_entry());
        e = b;
        if (v.top == 1) Audit_page_back(b);
        v.bnum = b;
        End_older(v, e);
        break;
    }
    case SCROLL_PAGE_OLDER: {
        e = Audit_current_entry();
        if (v.top == 1) Audit_page_back(e);
        uint16_t b = Audit_prev_entry(e);
        e = b;
        Audit_page_back(b);
        v.bnum = b;
        End_older(v, e);
        break;
    }
    case SCROLL_OLDEST: v = {0, 0}; break;
    default: {
        // A line that shows an entry: the view moves to the entry it shows.
        Get_mmi_fld();
        e = Audit_find_entry(uint16_t(line_value.value));
        if (e == 0) e = Audit_first_entry();
        if (global_v_fld->pnum == audu_first_anum || e == Audit_first_entry())
            Anchor_oldest_first(v, e);
        else
            Anchor_newest_first(v, e);
        break;
    }
    }
    Db_putval(v.bnum, audt_view_bnum);
    Db_putval(v.top, audt_view_top);
    Raise_refresh_mode(4);
}
