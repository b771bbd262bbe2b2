// The access check of the actions keys and dialogs start; see access.h.
#include "Mmi/access.h"

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/icons.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "kernel/message.h"
#include "network/network.h"

uint32_t put_refusals = 0;

namespace {

constexpr int32_t LEVEL_NOT_LOGGED_IN = 7;
constexpr uint8_t KEY_LOGIN = 2;  // function key 2 opens the login dialog

bool Logged_out() { return Db_getval(syst_auth_level, int(this_uconn)) == LEVEL_NOT_LOGGED_IN; }

}  // namespace

uint16_t Put_refusal(mmi_object_id puf, const screen_field& f)
{
    const put_reach reach = Put_reach(puf, f.pnum);
    if (reach == put_reach::open) return 0;
    // The authorization icon asks a user who is not logged in to log in first, whatever its
    // line does.
    if (f.object == ICO_AUTHORIZATION && Logged_out()) return MPH_Access_Denied_Improper_auth;
    if (reach == put_reach::view) return 0;
    // A user who is not logged in changes nothing, unless the screen's own rule (no dialog
    // over it) lets every user change it.
    if (Logged_out() && !(screen_open_to_all && dialog_screen == nullptr)) return MPH_Access_Denied_Improper_auth;
    return screen_access_result;
}

void Refuse_put(uint16_t phrase)
{
    ++put_refusals;
    Show_phrase_msg(phrase);
    if (!Logged_out() || Is_dialog(SCN_F2_AUTHORIZATION_DIALOG)) return;
    need_auth = 1;
    Post_to_mmi(KEY_LOGIN);
}
