// Least form of the access check of the service commands: see the header.
#include "Mmi/put/least/logged_in_check.h"

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "ids/message_phrases.h"
#include "kernel/message.h"
#include "network/least/user_connection.h"

namespace {
constexpr int32_t NOT_LOGGED_IN = 7;
constexpr uint8_t KEY_ESCAPE = 2;
}  // namespace

bool Deny_if_not_logged_in()
{
    if (Db_getval(syst_auth_level, int(this_uconn)) != NOT_LOGGED_IN) return false;
    if (global_v_fld) global_v_fld->link = 0;
    Show_phrase_msg(MPH_Access_Denied_Improper_auth);
    Post_to_mmi(KEY_ESCAPE);
    return true;
}
