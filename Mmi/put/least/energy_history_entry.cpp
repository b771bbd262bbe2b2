// Least form of the entry functions of the energy-history screens (Total, Monthly, Weekly,
// Daily): each runs the energy statistics of the selected meter over its period, so that the
// screens' statistic lines and the day, week and month steps start from the period of the
// screen. The Total screen ends the sequence when the meter has no stored day.
//
// The period screens keep their result when they are rebuilt from themselves (after a step),
// so a moved range stays until the user leaves the screen.
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/least/screen_lists.h"
#include "Mmi/screens.h"
#include "kernel/calendar.h"
#include "site/energy.h"

namespace {

constexpr uint32_t SECONDS_PER_DAY = 86400;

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
            d.year = 0;
            d.century = 20;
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
