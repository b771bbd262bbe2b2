// User login and access puts, the get function of the entered code and the entry function of
// the authorization screens.
//
// A login is decided here in controller mode: the entered code and account are looked up in
// the seven user slots, and an accepted login is written to syst_auth_acct_level, whose change
// hook sets the connection's level. A gateway only announces the login to its controller and
// waits for the controller's hook to answer as a parameter change.
#include "Mmi/put/login_puts.h"
#include "Mmi/put/puts_audit.h"

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/history.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "network/network.h"
#include "Mmi/audit.h"
#include "Mmi/grid.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/mmi_task.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"

int32_t auth_code_entered[2] = {0, 0};

namespace {

constexpr int USER_SLOTS = 7;
constexpr int ACCOUNTS_PER_SLOT = 66;
constexpr int LEVEL_VIEW_ONLY = 7;
constexpr int TASK_MMIT = 201;
constexpr int TASK_DBIF = 200;

// The F2 dialog closes at once and keys are ignored for a second.
void Close_auth_dialog_soon()
{
    if (!Is_dialog(SCN_99_0002)) return;
    keyboard_disabled = 1;
    Start_timer(mmi_timer_close_dlg_id, 1);
    Start_timer(mmi_timer_key_enable_id, 10);
}

// The first user slot holding both the code and the account: slot x 256 + account position,
// or 0. A slot with the right code but not the account does not end the search.
int Find_login(int32_t code, int32_t account)
{
    for (int slot = 1; slot <= USER_SLOTS; ++slot) {
        if (Db_getval(syst_auth_codes, slot) != code) continue;
        for (int j = 1; j <= ACCOUNTS_PER_SLOT; ++j)
            if (Db_getval(syst_acct_codes, slot, j) == account) return slot * 256 + j;
    }
    return 0;
}

void Log_out_with(uint16_t phrase)
{
    Gl_putval(LEVEL_VIEW_ONLY, syst_auth_level, int(this_uconn));
    Show_phrase_msg(phrase);
    Raise_refresh_mode(REFRESH_CLEAR);
}

// Sends the notification from a pool-0 buffer, waiting a tick at a time for one.
void Send_login_notification(int login_word)
{
    uint8_t payload[LOGIN_NOTIFY_SIZE];
    Build_login_notification(payload, this_uconn, login_word);
    const uint16_t source = uint16_t(this_unit_addr * 256 + TASK_MMIT);
    const uint16_t dest = uint16_t(this_38_addr * 256 + TASK_DBIF);
    while (!Send_net_msg(dest, payload, LOGIN_NOTIFY_SIZE, source, LOGIN_NOTIFY_CODE, 0, 0, 0))
        Task_delay(0, 0, 1, 0);
}

}  // namespace

void Build_login_notification(uint8_t* payload, int connection, int login_word)
{
    for (int i = 0; i < LOGIN_NOTIFY_SIZE; ++i) payload[i] = 0;
    payload[0] = 1;
    put_u16ne(payload + 2, syst_auth_acct_level);
    put_u16ne(payload + 6, uint16_t(connection));
    put_u16ne(payload + 12, uint16_t(login_word));
}

void Check_auth_code_entered()
{
    Show_msg_line(nullptr);
    const int item = global_v_fld ? global_v_fld->o : 0;
    if (item < 1 || item > 2) return;  // a line of another kind carries no code
    auth_code_entered[item - 1] = line_value.value;
    if (auth_code_entered[0] == 0 || auth_code_entered[1] == 0) {
        Move_cursor(item == 1 ? 3 : 1);
        return;
    }
    const int word = Find_login(auth_code_entered[0], auth_code_entered[1]);
    if (word == 0) {
        Log_out_with(MPH_Access_Denied_Improper_auth);
        return;
    }
    const int partner = First_partner_unit();
    if (partner != 0 && partner != int(this_uconn)) {
        Log_out_with(MPH_Access_Denied_Other_user_authorized);
        return;
    }
    if (Is_gateway_mode()) {
        Close_auth_dialog_soon();
        Show_phrase_msg(MPH_Wait_sending_request_to_QR7_MV);
        Send_login_notification(word);
        return;
    }
    Gl_putval(word, syst_auth_acct_level, int(this_uconn));
    Show_phrase_msg(MPH_Access_accepted);
    Raise_refresh_mode(REFRESH_CLEAR);
    Close_auth_dialog_soon();
    if (current_screen_id == SCN_00_0003) {
        Gl_putval(1, syst_auth_view_validated);
        Select_start_screen();
        Raise_refresh_mode(REFRESH_REBUILD);
    }
}

void Put_auth_level_as_view_only()
{
    Show_msg_line(nullptr);
    if (Gl_putval(LEVEL_VIEW_ONLY, syst_auth_level, int(this_uconn)) != AOK) return;
    Show_phrase_msg(FPH_Logged_off);
    Raise_refresh_mode(REFRESH_CLEAR);
    Close_auth_dialog_soon();
    if (Db_getval(syst_auth_view_enable)) {
        Gl_putval(0, syst_auth_view_validated);
        view_code_entered = 0;
        History_clear();
    }
}

void Put_account_code()
{
    const int o = global_v_fld ? global_v_fld->o : 0;
    const int32_t v = line_value.value;
    // The first account of user 1 is never cleared, so a supervisor account always remains.
    if (v == 0 && Get_page_index() == 0 && o == 11) {
        Refuse_entry();
        return;
    }
    // The number as typed: the database refuses one outside the accounts' range (and the
    // message line says why), where its low byte alone would have stored another account.
    Gl_putval(v, syst_acct_codes, o / 10, o % 10 + Get_page_index() * flds_per_page);
}

void Is_user_supervisor()
{
    if (Db_getval(syst_auth_level, int(this_uconn)) == 0) return;
    Deny_access();
}

void Get_auth_code_entered()
{
    const int item = global_v_fld ? global_v_fld->o : 0;
    line_value.value = item >= 1 && item <= 2 ? auth_code_entered[item - 1] : 0;
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    if (global_v_fld) global_v_fld->type = FT_MASKED;
}

void Init_auth_code()
{
    cur_dim.index[DIM_UCONN] = this_uconn;
    auth_code_entered[0] = auth_code_entered[1] = 0;
}
