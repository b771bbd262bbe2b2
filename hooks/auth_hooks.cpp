// Login and logout of a user connection. The connection is the element's UCONN index; the
// login word carries the user slot in its high byte and the account position in its low byte.
#include "hooks/auth_hooks.h"

#include "Database/db_access.h"
#include "hooks/hook_contract.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "kernel/ui_effects.h"
#include "network/network.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"

namespace {

constexpr int LEVEL_VIEW_ONLY = 7;
constexpr int AUDIT_USER_ROWS = 15;
constexpr int AUDIT_ENTRY_HEAD = 255;
constexpr int AUDIT_HEAD_SIZE = 11;

// The connection (1-based UCONN index) of the element being written.
int Connection_of(const param_change_ctx* ctx)
{
    if (!ctx->dims || ctx->pidx < 0 || ctx->pidx >= PARAM_COUNT) return 0;
    return ctx->dims->index[pdef[ctx->pidx].dim_ids[0]];
}

// Moves the audit user table down one row and writes the new login into row 1.
void Record_login(int entry, const uint8_t date[5], int word, int origin)
{
    for (int i = AUDIT_USER_ROWS - 1; i >= 1; --i) {
        Gl_putval(Db_getval(audu_final_anum, i), audu_final_anum, i + 1);
        Gl_putval(Db_getval(audu_first_anum, i), audu_first_anum, i + 1);
        uint8_t stamp[5];
        Db_geta(stamp, audu_ymdhm_auth, i);
        Gl_puta(stamp, audu_ymdhm_auth, i + 1);
        Gl_putval(Db_getval(audu_level, i), audu_level, i + 1);
        Gl_putval(Db_getval(audu_origin, i), audu_origin, i + 1);
    }
    Gl_putval(entry, audu_first_anum, 1);
    Gl_puta(date, audu_ymdhm_auth, 1);
    Gl_putval(word, audu_level, 1);
    Gl_putval(origin, audu_origin, 1);
}

}  // namespace

int Syst_auth_level_hook(param_change_ctx* ctx)
{
    if (!ctx) return 0;
    if (int32_t(ctx->value) == LEVEL_VIEW_ONLY) Gl_putval(0, syst_auth_acct_level, Connection_of(ctx));
    EnableLoadMenus();
    return 0;
}

int Syst_auth_acct_level_hook(param_change_ctx* ctx)
{
    if (!ctx) return 0;
    const int c = Connection_of(ctx);
    const int word = int(ctx->value) & 0xFFFF;
    if (word == 0) {
        if (ui_effects.shown_screen() == SCN_05_0101 || ui_effects.dialog_open(SCN_99_0002))
            ui_effects.set_refresh(REFRESH_CLEAR);
        return 0;
    }
    const int p = First_partner_unit();
    if (p != 0 && p != c) return VAL;
    ui_effects.set_refresh(REFRESH_CLEAR);
    if (Is_gateway_mode() && c == this_uconn) ui_effects.message_phrase(MPH_Access_accepted);
    if (ui_effects.shown_screen() == SCN_00_0003 && c == this_uconn) {
        Gl_putval(1, syst_auth_view_validated);
        ui_effects.start_screen();
    }
    Gl_putval(((word / 256) % 256) - 1, syst_auth_level, c);

    const int entry = (Db_getval(audu_final_anum, 1) + 1) & 0xFFFF;
    const int hhmm = Db_getval(syst_current_time);
    const uint8_t date[5] = {uint8_t(Db_getval(syst_current_year) % 100), uint8_t(Db_getval(syst_current_month)),
                             uint8_t(Db_getval(syst_current_day)), uint8_t(hhmm / 100), uint8_t(hhmm % 100)};
    const int origin = Db_getval(syst_connect_origin, c);
    Record_login(entry, date, word, origin);

    // The entry head of the audit ring: marker, entry number (big-endian), date, login word
    // (big-endian), origin.
    uint8_t head[AUDIT_HEAD_SIZE] = {uint8_t(AUDIT_ENTRY_HEAD), uint8_t(entry >> 8), uint8_t(entry), date[0],
                                     date[1], date[2], date[3], date[4], uint8_t(word >> 8), uint8_t(word),
                                     uint8_t(origin)};
    Gl_puta(head, audt_blocks, Db_getval(audt_next_bnum));
    return 0;
}
