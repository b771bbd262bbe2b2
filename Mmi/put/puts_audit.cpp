// The access members of the put-function family: authorization codes and audit languages,
// clearing every authorization and account code after a confirmation, the notice that access
// was accepted, the view code that lets a user look at the system without logging in, and the
// refusal of operations to a user who is not logged in.
#include <cstdint>

#include "Database/db_access.h"
#include "Database/hooks/global_command_hook.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "kernel/bytes.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/history.h"
#include "Mmi/least/task_services.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/puts_audit.h"
#include "Mmi/screens.h"
#include "diag/service/alt_screens.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "kernel/date_rec.h"
#include "kernel/message.h"
#include "kernel/timer.h"
#include "network/least/user_connection.h"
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
    return code == Daily_alt_code(now.year, now.month, now.day);
}

uint8_t Clear_auth_codes_key(uint8_t key)
{
    if (key == '1') {
        Attach_global_command_hook();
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

void Set_auth_code() { Gl_putval(line_value.value, syst_auth_codes, int(global_v_fld->o)); }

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
    Post_to_mmi(KEY_LEAVE);
}

bool Deny_if_not_logged_in()
{
    if (Db_getval(syst_auth_level, int(this_uconn)) != LEVEL_NOT_LOGGED_IN) return false;
    Deny_access();
    return true;
}
