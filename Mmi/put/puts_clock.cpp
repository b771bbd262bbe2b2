// Clock, holiday, language and unit puts.
//
// Setting the clock is the one member with a dialogue: a time in the hour that the autumn
// change-over lives twice is ambiguous, so the user says on which side of the change-over it
// lies before the clock task is told (the hour byte of the request carries 100 more for the
// second pass). The audit entry of a setting is written only when the request goes out.
#include "Mmi/put/puts_clock.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "Database/param_info.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/phrase_lists.h"
#include "kernel/calendar.h"
#include "kernel/date_rec.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "network/network.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

int32_t pending_system_time = 0;

namespace {

constexpr int SET_CLOCK_CODE = 790;
constexpr int SET_CLOCK_PAYLOAD = 12;
constexpr int DATE_TIME_FORMAT = 17;
constexpr uint8_t AFTER_FALL_BACK = 100;
constexpr int HOLIDAYS = 8;
constexpr int LANGUAGES = 8;
constexpr int LANGUAGE_SECONDS = 3;
constexpr int WEXO_LANGUAGE_CODE = 121;
constexpr char AUDIT_TIME_INDENT[] = "            ";  // the time stands under the old value

date_rec Pending_date()
{
    date_rec r{};
    Secs_to_date_time(&r, uint32_t(pending_system_time));
    r.second = 0;
    return r;
}

void Send_set_clock(const date_rec& r)
{
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, 5, 0);
    std::memset(msg->bytes, 0, TASK_MSG_HEADER);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_code(msg, SET_CLOCK_CODE);
    Msg_set_src(msg, uint16_t(this_unit_addr * 256 + mmiid));
    Msg_set_dst(msg, uint16_t(this_38_addr * 256 + rtcid));
    Msg_set_flags(msg, uint8_t((this_38_connport & 3) << 6));
    Msg_set_rc(msg, 2);
    std::memset(Msg_payload(msg), 0, SET_CLOCK_PAYLOAD);
    std::memcpy(Msg_payload(msg), &r, sizeof r);
    Msg_set_len(msg, SET_CLOCK_PAYLOAD);
    Route_message(msg);
}

}  // namespace

uint8_t Confirm_system_time(uint8_t key)
{
    if (key != '1' && key != '2' && key != '3') return 0;
    date_rec r = Pending_date();
    char when[DATE_TEXT_SIZE];
    Format_date_time(when, &r, DATE_TIME_FORMAT, int(Db_getval(syst_mmiunits_date)), int(Db_getval(syst_mmiunits_time)));
    if (key == '3') {
        audit_mode = AUDIT_NONE;
    } else {
        if (key == '2') r.hour = uint8_t(r.hour + AFTER_FALL_BACK);
        Send_set_clock(r);
        // The clock task sets the clock after this key: the clock line is drawn again on the
        // next tick, so that it shows the new date and time at once.
        extra_refresh = REFRESH_ALL;
        audit_mode = AUDIT_OPERATOR;
        char text[sizeof AUDIT_TIME_INDENT + DATE_TEXT_SIZE];
        std::snprintf(text, sizeof text, "%s%s", AUDIT_TIME_INDENT, when);
        Audit_set_new_value_text(FPH_P12, text);
    }
    pending_system_time = 0;
    erase_messagebox = 1;
    return 0;
}

void Set_system_time()
{
    pending_system_time = line_value.value;
    date_rec r = Pending_date();
    if (Check_dst_changeover(&r)) {
        audit_mode = AUDIT_OPERATOR;
        Message_box(-1, Confirm_system_time, Get_phrase(MPH_TIME_falls_within_the_Daylight), nullptr);
        return;
    }
    Confirm_system_time('1');
}

void Set_number_of_holidays()
{
    const int32_t n = line_value.value;
    if (n < 0 || n > HOLIDAYS) return;
    for (int i = 1; i <= HOLIDAYS; ++i) Gl_putval(i <= n ? 1 : 0, syst_hol_config, i);
    Raise_refresh_mode(REFRESH_CLEAR);
}

int32_t Cleared_date_today()
{
    return Db_getval(syst_current_month) * 10000 + Db_getval(syst_current_day) * 100 +
           Db_getval(syst_current_year) % 100;
}

void Put_last_cleared_date()
{
    line_value.value = Cleared_date_today();
    line_value.kind = LINE_KIND_INT;
    Put_mmi_fld();
    const uint16_t reference = global_v_fld->b;
    if (reference != 0) Gl_putval(0, digi_stat_maint_mins, int(reference), DIMLIST, &cur_dim);
}

void Set_language()
{
    const int32_t value = line_value.value;
    if (value < 0 || value >= LANGUAGES || !Lcd_draws_language(int(value))) return;
    Show_display_language(uint8_t(value), LANGUAGE_SECONDS);
    WriteWindowSetting("Language", Mmi_lang_index_map(sram_language));
}

void Put_units_index()
{
    const int32_t entered = line_value.value;
    if (entered == 2) line_value.value = 1;
    else if (entered == 4) line_value.value = 3;
    Put_mmi_fld();
    line_value.value = entered;
    Raise_refresh_mode(REFRESH_CLEAR);
}
