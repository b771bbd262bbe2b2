// The logins of the remote data interface and the levels that cover its writes and commands.
#include "network/rlm_access.h"

#include <cstdio>

#include "Database/db_access.h"
#include "ids/field_phrases.h"
#include "kernel/shell.h"
#include "kernel/timer.h"
#include "kernel/ui_effects.h"
#include "network/rlm.h"
#include "text/phrases.h"

namespace {

// Keeps a small table of logins and decides from it whether the current requester may change
// something. Rlm_access_begin notes who is asking, drops idle logins and renews the requester's
// own; Rlm_access_login and Rlm_may then work on that noted requester, so it has to run first for
// each request. Rlm_may hands back the user under whom the caller passes the finished action to
// Rlm_audit. Logins leave the table by logout, idle time, the end of their road, displacement by a
// new login or a reset.
constexpr int USER_SLOTS = 7;
constexpr int ACCOUNTS = 66;
constexpr int LOGINS = 8;  // requesters logged in at once
constexpr uint32_t TICKS_PER_SECOND = 10;
// Tick_count_100ms wraps with the millisecond tick: 2^32 ms in 100-ms units.
constexpr uint32_t TICK100_WRAP = 42949673;

// A login is identified by link and unit together, so the same unit number on two roads has two
// separate logins. Slot and account are stored 1-based.
struct login {
    bool used = false;
    uint32_t link = 0;
    int unit = 0;
    int slot = 0;
    int account = 0;
    uint32_t last_tick = 0;  // Tick_count_100ms of its latest request
};

login logins[LOGINS];
uint32_t current_link = 0;
int current_unit = 0;

// Levels are those of a panel login (slot - 1): 0 Supervisor, 1 Complete Sys., 2 Refrig All,
// 3 Refrig Set, 4 HVAC All, 5 HVAC Set, 6 Alarms, 7 View Only.
bool Level_covers(int level, rlm_action a)
{
    // Slots 1 to 7 arrive here as levels 0 to 6. Slot 4, for example, is level 3: it covers
    // refrigeration, lighting and alarm acknowledgement, but not hvac, output, clock or the
    // alarm-log clear.
    switch (a) {
    case rlm_action::alarm_ack: return level <= 6;
    case rlm_action::refrigeration: return level <= 3;
    case rlm_action::hvac: return level <= 1 || level == 4 || level == 5;
    case rlm_action::lighting: return level <= 5;
    case rlm_action::alarm_clear:
    case rlm_action::output:
    case rlm_action::clock: return level <= 1;
    }
    return false;
}

// Returns a pointer into the table, so callers change the login itself; null when the current
// requester has none.
login* Current()
{
    for (login& l : logins)
        if (l.used && l.link == current_link && l.unit == current_unit) return &l;
    return nullptr;
}

uint32_t Idle_ticks(const login& l)
{
    const uint32_t now = Tick_count_100ms();
    // A smaller tick now than at the last request means the counter wrapped: last 42949600 and now
    // 27 give 27 + 42949673 - 42949600 = 100 ticks, or 10 seconds.
    return now >= l.last_tick ? now - l.last_tick : now + TICK100_WRAP - l.last_tick;
}

// The limit is 600 x 10 = 6000 ticks; a login idle for exactly that long still counts.
bool Expired(const login& l) { return Idle_ticks(l) > RLM_LOGIN_IDLE_SECONDS * TICKS_PER_SECOND; }

const char* Road(uint32_t link) { return (link & RLM_ROAD_DESKTOP) ? "desktop link" : "unit link"; }

}  // namespace

void Rlm_access_begin(uint32_t link, uint16_t requester)
{
    current_link = link;
    current_unit = requester >> 8;
    // Expiry is checked before the renewal below; the other way round, a late request would revive
    // its own expired login.
    for (login& l : logins) {
        if (!l.used || !Expired(l)) continue;
        PcPrintf("RLM login of user %d account %d from unit %d (%s) timed out\n", l.slot, l.account, l.unit,
                 Road(l.link));
        l.used = false;
    }
    if (login* l = Current()) l->last_tick = Tick_count_100ms();
}

void Rlm_access_login(int slot, int account)
{
    login* l = Current();
    // Anything outside the valid ranges, 0 included, ends the requester's login, so a failed
    // attempt also logs out whoever was logged in there.
    if (slot < 1 || slot > USER_SLOTS || account < 1 || account > ACCOUNTS) {
        if (l) {
            PcPrintf("RLM logout of user %d account %d from unit %d (%s)\n", l->slot, l->account, l->unit,
                     Road(l->link));
            l->used = false;
        } else {
            PcPrintf("RLM login from unit %d (%s) matched no user\n", current_unit, Road(current_link));
        }
        return;
    }
    // A requester already logged in keeps its entry, which is overwritten below with the new user,
    // so none ever holds two places.
    if (!l) {
        for (login& free : logins)
            if (!free.used) {
                l = &free;
                break;
            }
    }
    if (!l) {
        // Every place taken: the login idle longest gives way.
        l = &logins[0];
        // The strict comparison leaves the lowest index in place when idle times are equal.
        for (login& other : logins)
            if (Idle_ticks(other) > Idle_ticks(*l)) l = &other;
        PcPrintf("RLM login of user %d account %d from unit %d (%s) ended for a new one\n", l->slot, l->account,
                 l->unit, Road(l->link));
    }
    *l = login{true, current_link, current_unit, slot, account, Tick_count_100ms()};
    PcPrintf("RLM login of user %d account %d from unit %d (%s)\n", slot, account, current_unit, Road(current_link));
}

bool Rlm_may(const char* what, rlm_action action, int named_slot, int named_account, rlm_user* who)
{
    const login* l = Current();
    const char* why = nullptr;
    // The first failing test gives the logged reason. This one must come first, since the later
    // ones read through l.
    if (!l) {
        why = "not logged in";
    } else if ((named_slot != 0 || named_account != 0) && (named_slot != l->slot || named_account != l->account)) {
        // Codes are read again for every action, so a user deleted after logging in loses access
        // at the next write, without waiting for the login to expire.
        why = "the request names another user than the one logged in";
    } else if (Db_getval(syst_auth_codes, l->slot) <= 0 || Db_getval(syst_acct_codes, l->slot, l->account) == 0) {
        why = "the logged-in user no longer exists";
    } else if (!Level_covers(l->slot - 1, action)) {
        why = "the user's level does not cover it";
    }
    if (why) {
        PcPrintf("ERROR: RLM %s refused for unit %d (%s): %s\n", what, current_unit, Road(current_link), why);
        return false;
    }
    // who may be null, and it is left untouched on refusal.
    if (who) *who = rlm_user{l->slot, l->account};
    return true;
}

void Rlm_audit(const rlm_user& who, uint16_t phrase, const char* arg, const char* text)
{
    ui_effects.audit_remote_action(uint8_t(who.slot), uint8_t(who.account), phrase, arg, text);
}

char* Rlm_set_to_text(char* out, size_t size, uint16_t phrase, const char* text)
{
    // text is used only when phrase is 0 and must then not be null. snprintf cuts a long result to
    // size and still ends it with a NUL.
    std::snprintf(out, size, Get_phrase_lang(FPH_Rlm_set_to, rlm_lang), phrase ? Get_phrase_lang(phrase, rlm_lang) : text);
    return out;
}

// Ends the logins of every unit on this link; Rlm_access_end_unit leaves the other units of the
// same link logged in.
void Rlm_access_end(uint32_t link)
{
    for (login& l : logins)
        if (l.used && l.link == link) {
            PcPrintf("RLM login of user %d account %d from unit %d (%s) ended with its link\n", l.slot, l.account,
                     l.unit, Road(l.link));
            l.used = false;
        }
}

void Rlm_access_end_unit(uint32_t link, int unit)
{
    for (login& l : logins)
        if (l.used && l.link == link && l.unit == unit) {
            PcPrintf("RLM login of user %d account %d from unit %d (%s) ended with its link\n", l.slot, l.account,
                     l.unit, Road(l.link));
            l.used = false;
        }
}

// Clears the noted requester as well, and logs nothing for the logins it drops.
void Rlm_access_reset()
{
    for (login& l : logins) l = login{};
    current_link = 0;
    current_unit = 0;
}
