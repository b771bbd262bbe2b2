// Energy-meter puts: the kWh and peak-kW counters reset, the day range of the energy history
// view moved by a day, four weeks, a week or a month, a meter's history cleared, a meter's
// initialisation started, the meter chosen for demand limiting, and the reminder that meter
// settings must match the meter's own.
//
// Meters whose counters this unit keeps (pulse and kilowatt-input meters) are reset here; a
// networked meter keeps its counters itself and is asked to reset them with an object-control
// request through the user interface's node request. Its reset time is kept, and the edit's
// audit entry written, only when the meter answers that it took the reset.
#include <cstring>
#include <initializer_list>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/screen_lists.h"
#include "Mmi/put/put_family.h"
#include "Mmi/put/puts_node_params.h"
#include "Mmi/put/puts_nodes.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "kernel/calendar.h"
#include "network/network.h"
#include "site/energy.h"
#include "text/phrases.h"

namespace {

constexpr uint16_t METER_RESET_CODE = 849;
constexpr int OBJECT_KWH = 3;
constexpr int OBJECT_PEAK_KW = 4;
constexpr uint8_t NETWORK_METER_WITH_DOWNLOAD = 1;
constexpr uint32_t SECONDS_PER_DAY = 86400;
constexpr uint16_t LAST_DAY = 65535;

int Meter() { return cur_dim.index[DIM_EM]; }

int32_t Meter_kind() { return Db_getval(emon_is_an_emon, DIMLIST, &cur_dim); }

bool Kept_here(int32_t kind) { return kind == EMON_PULSE_METER || kind == EMON_KW_METER; }

// A global write of a counter of the selected meter's node.
void Put_counter(int32_t v, uint16_t pnum) { Gl_putval(v, pnum, emon_addr, DIMLIST, &cur_dim); }

uint32_t First_day() { return Energy_stat_value(8); }
uint32_t Last_day() { return Energy_stat_value(9); }

void Show_range(uint32_t first, uint32_t last)
{
    const int m = Meter();
    if (m >= 1 && m <= EMON_METERS) Energy_history_stats(m, uint16_t(first), uint16_t(last));
    Raise_refresh_mode(REFRESH_CLEAR);
}

// The day number of a date, 0 when the date is not a valid one.
uint32_t Day_of(const date_rec& r)
{
    const uint32_t secs = Secs_since_1970(&r);
    return secs / SECONDS_PER_DAY;
}

bool Date_of_day(uint32_t day, date_rec* out)
{
    *out = {};
    return Secs_to_date_time(out, day * SECONDS_PER_DAY) == 0 && Is_valid_date_time(out);
}

}  // namespace

// The reset request to a networked meter: one object-control item with value 0. True when the
// request went out.
bool Send_emon_reset(int object)
{
    const int meter = Meter();
    if (meter < 1 || meter > EMON_METERS) return false;
    Show_phrase_fmt_phrase(MPH_Wait_writing_to, FPH_Utility_Meter);
    uint8_t payload[OCTL_PAYLOAD_LIMIT] = {};
    const uint8_t len = Append_octl_long(payload, 0, NODE_TYPE_METER, object, 0);
    if (len == 0) {
        // An item the meter's object list cannot build is not sent as an empty request.
        Show_phrase_msg(MPH_Operation_Failed);
        return false;
    }
    return Send_node_req(NODE_TYPE_METER, uint8_t(meter), METER_RESET_CODE, payload, len, 0, 3, NODE_TIMEOUT, 0) != 0;
}

namespace {

// A networked meter's reset: the line shows the time it was asked, and the meter's reset time
// takes it once the meter answers that it reset, at the meter that was asked; the edit's audit
// entry waits with it (nothing is kept or audited on a refusal or a time-out).
void Ask_meter_reset(int object, uint16_t pnum)
{
    if (!Send_emon_reset(object)) return;  // nothing was reset: the last reset time stays
    const int32_t now = int32_t(Secs_since_1970());
    line_value.value = now;
    Hold_node_write([pnum, now] { Put_counter(now, pnum); });
}

// The time of a reset of a meter kept here, shown on the line and kept at the meter's node.
void Record_reset_time(uint16_t pnum)
{
    const int32_t now = int32_t(Secs_since_1970());
    line_value.value = now;
    Put_counter(now, pnum);
}

}  // namespace

void Reset_peakKW_value()
{
    if (Kept_here(Meter_kind())) {
        Put_counter(0, octl_emon_peak_kw);
        Put_counter(0, octl_emon_last_peak_kw_time);
        Record_reset_time(octl_emon_last_peak_kw_reset);
    } else {
        Ask_meter_reset(OBJECT_PEAK_KW, octl_emon_last_peak_kw_reset);
    }
}

void Reset_KWH_counter()
{
    if (Kept_here(Meter_kind())) {
        Gl_putval(0, emon_total_consumption, DIMLIST_OVERRIDE, &cur_dim, 1);
        Gl_putval(0, emon_total_consumption, DIMLIST_OVERRIDE, &cur_dim, 2);
        for (uint16_t p : {octl_emon_kwh_last_hour_stored, octl_emon_kwh_last_hour_value, octl_emon_acc_kwh_daily,
                           octl_emon_acc_kwh_hourly, octl_emon_hi_kwh, octl_emon_lo_kwh, octl_emon_acc_kwh})
            Put_counter(0, p);
        Put_counter(int32_t(Secs_since_1970()), octl_emon_last_acc_kwh_reset);
        Record_reset_time(octl_emon_last_acc_kwh_reset);
    } else {
        Ask_meter_reset(OBJECT_KWH, octl_emon_last_acc_kwh_reset);
    }
}

void DecEmonMonth()
{
    const uint32_t first = First_day();
    date_rec r;
    if (!Date_of_day(first, &r)) return;
    if (r.month == 1) {
        r.month = 12;
        if (r.year == 0) {
            r.year = 99;
            r.century = 19;
        } else {
            r.year = uint8_t(r.year - 1);
        }
    } else {
        r.month = uint8_t(r.month - 1);
    }
    if (first == 0 || Secs_since_1970(&r) == 0) return;
    Show_range(Day_of(r), first - 1);
}

void IncEmonMonth()
{
    const uint32_t last = Last_day();
    date_rec r;
    if (!Date_of_day(last + 1, &r)) return;
    if (r.month == 12) {
        r.month = 1;
        if (r.year == 99) {
            r.year = 0;
            r.century = 20;
        } else {
            r.year = uint8_t(r.year + 1);
        }
    } else {
        r.month = uint8_t(r.month + 1);
    }
    const uint32_t end = Day_of(r);
    if (Secs_since_1970(&r) == 0 || end == 0 || end - 1 > LAST_DAY) return;
    Show_range(last + 1, end - 1);
}

void IncEmonWeek()
{
    const uint32_t last = Last_day();
    if (last > 65528) return;
    Show_range(last + 1, last + 7);
}

void DecEmonWeek()
{
    const uint32_t first = First_day();
    if (first < 7) return;
    Show_range(first - 7, first - 1);
}

void IncEmonDay()
{
    const uint32_t first = First_day();
    if (first >= LAST_DAY) return;
    Show_range(first + 1, first + 1);
}

void IncEmonDayBig()
{
    const uint32_t first = First_day();
    if (first > 65507) return;
    Show_range(first + 28, first + 28);
}

void DecEmonDay()
{
    const uint32_t first = First_day();
    if (first == 0) return;
    Show_range(first - 1, first - 1);
}

void DecEmonDayBig()
{
    const uint32_t first = First_day();
    if (first < 28) return;
    Show_range(first - 28, first - 28);
}

void Do_emon_hist_clear()
{
    if (line_value.value == 0) return;
    mmi_cells[0] = 0;
    mmi_cells[1] = 0;
    const int m = Meter();
    if (m >= 1 && m <= EMON_METERS) Select_energy_log(m);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Put_emon_selected_for_demand()
{
    if (line_value.value != 0) line_value.value = Meter();
    Save_and_force();
}

void Init_emon()
{
    if (Meter_kind() == NETWORK_METER_WITH_DOWNLOAD) {
        Node_init_step(NODE_TYPE_METER, Meter());
        return;
    }
    Reset_KWH_counter();
}

void Put_CT_sets()
{
    line_value.value -= 1;
    Put_and_warn();
}

void Put_and_warn()
{
    Put_mmi_fld();
    char name[64] = {};
    Db_gets(name, octl_name, emon_addr, DIMLIST, &cur_dim);
    name[sizeof name - 1] = 0;
    char text[MSGBOX_TEXT_MAX + 1];
    Phrase_with_name(text, sizeof text, MPH_WARNING_If_the_values_entered, name);
    Message_box(-1, Msgbox_close_any_key, text, nullptr);
}
