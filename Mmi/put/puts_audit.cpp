// The access members of the put-function family: authorization codes and audit languages,
// clearing every authorization and account code after a confirmation, and the notice that
// access was accepted.
#include <cstdint>

#include "Database/db_access.h"
#include "Database/hooks/global_command_hook.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "kernel/bytes.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "ids/message_phrases.h"
#include "text/phrases.h"

namespace {

constexpr int GLOBAL_CMD_SIZE = 32;
// The global command whose hook restores the authorization and account codes to their defaults.
constexpr uint32_t RESET_ACCESS_COMMAND = 31;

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
