// Site, login and clock requests of the remote data interface: which unit and database answer,
// the access level, the check of an operator's access code, the service contacts, and reading and
// setting the clock.
#include "network/rlm.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "Mmi/put/puts_clock.h"
#include "kernel/bytes.h"
#include "kernel/calendar.h"
#include "kernel/date_rec.h"
#include "kernel/shell.h"
#include "kernel/ui_effects.h"
#include "ids/field_phrases.h"
#include "network/rlm_access.h"

namespace {

constexpr uint16_t AUTH_LEVEL_LIST = 6410;
constexpr int AUDIT_DATE_TIME_FORMAT = 17;  // the date and time as the panel's clock entry shows them
constexpr int USER_SLOTS = 7;
constexpr int ACCOUNTS_PER_USER = 66;

// The decimal number of the digits from text[0] on, stopping at the first other character or
// after max characters.
int32_t Leading_number(const uint8_t* text, int max)
{
    int32_t v = 0;
    for (int i = 0; i < max && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10 + (text[i] - '0');
    return v;
}

// Writes a text and its NUL from data byte start; returns the data length or 0 when it does not fit.
int Text_reply(rlm_request& req, int start, const char* text)
{
    rlm_reply out(req, start);
    out.text("%s", text);
    out.nul();
    return out.ok() ? out.length() : 0;
}

}  // namespace

int Rlm_version(rlm_request& req)
{
    char store[40] = {}, unit[40] = {};
    Db_gets(store, syst_store_name);
    Db_gets(unit, syst_qrc38_name);
    char text[RLM_MAX_DATA];
    std::snprintf(text, sizeof text, "version<%06d> store<%s> unit<%s>",
                  int32_t(get_u32le(db_image + IMG_VERSION)), store, unit);
    return Text_reply(req, 0, text);
}

int Rlm_auth_level(rlm_request& req)
{
    const int level = int(Db_getval(syst_auth_level, 1));
    char text[RLM_MAX_DATA];
    std::snprintf(text, sizeof text, "auth:%d %s", level, Rlm_list_text(AUTH_LEVEL_LIST, level));
    return Text_reply(req, 0, text);
}

// Finds the user slot whose access code is code and that lists the account; the reply names the
// slot and the account's position, never the code itself.
int Rlm_login(rlm_request& req)
{
    if (req.data_len != 8) return 0;
    uint8_t* d = req.data();
    const int32_t account = Leading_number(d + 5, 3);
    d[5] = 0;
    const int32_t code = Leading_number(d, 5);
    int user = 0, slot = 0;
    if (code != 0 && account != 0) {
        for (int u = 1; u <= USER_SLOTS && user == 0; ++u) {
            if (Db_getval(syst_auth_codes, u) != code) continue;
            for (int a = 1; a <= ACCOUNTS_PER_USER; ++a) {
                if (Db_getval(syst_acct_codes, u, a) == account) {
                    user = u;
                    slot = a;
                    break;
                }
            }
        }
    }
    Rlm_access_login(user, slot);
    char text[16];
    std::snprintf(text, sizeof text, "auth:%02d%02d", user, slot);
    if (Rlm_trace_on()) PcPrintf("RLM %s\n", text);
    return Text_reply(req, 0, text);
}

int Rlm_contact(rlm_request& req)
{
    const int contact = req.at(0);
    if (contact < 1 || contact > 4) return 0;
    char name[40] = {}, phone[40] = {}, address[40] = {};
    Db_gets(name, comm_contact_name, contact);
    Db_gets(phone, comm_contact_phone, contact);
    Db_gets(address, comm_contact_address, contact);
    char text[RLM_MAX_DATA];
    std::snprintf(text, sizeof text, "name:%s\nphon:%s\naddr:%s\n", name, phone, address);
    return Text_reply(req, 1, text);
}

int Rlm_time(rlm_request& req)
{
    rlm_reply out(req);
    if (req.data_len == 0) {
        out.u32(uint32_t(Db_getval(syst_current_tot_sec)));
    } else {
        const int32_t hhmm = Db_getval(syst_current_time);
        out.byte(Db_getval(syst_current_day));
        out.byte(Db_getval(syst_current_month));
        out.byte(Db_getval(syst_current_year) % 100);
        out.byte(hhmm / 100);
        out.byte(hhmm % 100);
    }
    out.byte(Db_getval(syst_dst_active));
    return out.length();
}

int Rlm_set_time(rlm_request& req)
{
    rlm_user who;
    if (!Rlm_may("clock setting", rlm_action::clock, 0, 0, &who)) return 0;
    if (req.data_len == 4) {
        pending_system_time = int32_t(req.u32(0));
    } else {
        date_rec r{};
        r.second = req.at(5);
        r.minute = req.at(4);
        r.hour = req.at(3);
        r.day = req.at(0);
        r.month = req.at(1);
        r.year = req.at(2);
        r.century = r.year < 70 ? 20 : 19;
        // A date that does not exist would set the clock to 1970: it is refused instead, with the
        // request's refusal (no data), never the echo that tells the front end it was set.
        if (!Is_valid_date_time(&r)) {
            PcPrintf("ERROR: RLM clock setting %02d/%02d/%02d %02d:%02d:%02d is no valid time, clock unchanged\n",
                     r.day, r.month, r.year, r.hour, r.minute, r.second);
            return 0;
        }
        pending_system_time = int32_t(Secs_since_1970(&r));
    }
    PcPrintf("RLM clock set to %u\n", unsigned(pending_system_time));
    date_rec when{};
    Secs_to_date_time(&when, uint32_t(pending_system_time));
    char text[DATE_TEXT_SIZE];
    Format_date_time(text, &when, AUDIT_DATE_TIME_FORMAT, int(Db_getval(syst_mmiunits_date)),
                     int(Db_getval(syst_mmiunits_time)));
    Confirm_system_time('1');
    // The clock's own entry is left for the panel's commit; this one names the remote user.
    ui_effects.audit_drop_pending_value();
    char line2[64];
    Rlm_audit(who, FPH_Time, "", Rlm_set_to_text(line2, sizeof line2, 0, text));
    return req.data_len == 4 ? 4 : 6;
}
