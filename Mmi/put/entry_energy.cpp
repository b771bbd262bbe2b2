// Entry functions of the energy-monitor, demand-limit and modem screens.
//
// The meter set-up and status sequences drop their next page when the selected meter lacks the
// feature that page configures (demand limiting, the WattNode Plus readings). The history screens
// (Total, Monthly, Weekly, Daily) run the energy statistics of the selected meter over their
// period of today, so that the statistic lines and the day, week and month steps start from it;
// the Total screen ends the sequence when the meter has no stored day. The period screens keep
// their result when they are rebuilt from themselves (after a step), so a moved range stays until
// the user leaves the screen. The meter lists size their page bar from the meter count, and the
// modem screen selects the brand element of the configured modem.
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "kernel/calendar.h"
#include "site/energy.h"

namespace {

constexpr uint32_t SECONDS_PER_DAY = 86400;
constexpr int32_t MODEM_BRANDS = 12;  // elements of the modem-brand dimension

int Selected_meter() { return cur_dim.index[DIM_EM]; }

void Run_stats(uint32_t first, uint32_t last)
{
    const int m = Selected_meter();
    if (m < 1 || m > EMON_METERS) return;
    Energy_history_stats(m, uint16_t(first), uint16_t(last));
}

// Today at midnight, as a date record and as a day number.
date_rec Today(uint32_t* day)
{
    date_rec d{};
    Get_date_time(&d);
    d.second = 0;
    d.minute = 0;
    d.hour = 0;
    *day = Secs_since_1970(&d) / SECONDS_PER_DAY;
    return d;
}

// Drops the continuation page of the sequence unless `applies`.
void Keep_next_page_if(bool applies)
{
    if (!applies) screen_copy.next_page = 0;
}

bool Rebuilt_from_itself() { return previous_screen != nullptr && previous_screen == current_screen; }

}  // namespace

void TotalEmonHist()
{
    if (!Rebuilt_from_itself()) {
        mmi_cells[0] = 0;
        mmi_cells[1] = 0;
    }
    Run_stats(0, 65535);
    if (Energy_stat_value(0) == 0) screen_copy.next_page = 0;
}

void MonthlyEmonHist()
{
    if (Rebuilt_from_itself()) return;
    uint32_t today = 0;
    date_rec d = Today(&today);
    d.day = 1;
    const uint32_t first = Secs_since_1970(&d) / SECONDS_PER_DAY;
    if (d.month == 12) {
        d.month = 1;
        if (d.year == 99) {
            // The century turns with the year: December 1999 is followed by January 2000.
            d.year = 0;
            d.century = uint8_t(d.century + 1);
        } else {
            d.year = uint8_t(d.year + 1);
        }
    } else {
        d.month = uint8_t(d.month + 1);
    }
    const uint32_t next = Secs_since_1970(&d) / SECONDS_PER_DAY;
    // A next month past the calendar's end keeps the period to the month's first day.
    Run_stats(first, next > first ? next - 1 : first);
}

void WeeklyEmonHist()
{
    if (Rebuilt_from_itself()) return;
    uint32_t today = 0;
    const date_rec d = Today(&today);
    // Weeks run Sunday to Saturday; weekday 7 is Sunday.
    const uint32_t back = d.weekday >= 1 && d.weekday <= 6 ? d.weekday : 0;
    const uint32_t first = today >= back ? today - back : 0;
    Run_stats(first, first + 6);
}

void DailyEmonHist()
{
    if (Rebuilt_from_itself()) return;
    uint32_t today = 0;
    Today(&today);
    Run_stats(today, today);
}

void Set_modem_brand()
{
    // Brands are counted from 0 in the setting and from 1 in the dimension; a setting beyond the
    // dimension keeps the selection where it was.
    const int32_t brand = Db_getval(comm_modem_brand);
    if (brand >= 0 && brand < MODEM_BRANDS) cur_dim.index[DIM_MB] = int(brand + 1);
}

void Set_if_dem_lim() { Keep_next_page_if(This_emon_for_demand_limiting() != 0); }

void Set_if_dem_lim_or_wnp() { Keep_next_page_if(WNP_or_demand_limiting() != 0); }

void Set_if_not_wnp() { Keep_next_page_if(This_emon_is_a_wnplus() != 0); }

void Init_energy_config()
{
    const bool config = Is_current_screen(SCN_ENERGY_MONITOR_CFG);
    flds_per_page = config ? 15 : 16;
    const int32_t meters = Db_getval(emon_num_of_meters);
    total_pages = meters > 0 ? (meters + flds_per_page - 1) / flds_per_page : 0;
}
