// Timer and clock commands of the console, and FASTALGO.
//
// Arguments are read with the console's strict parsers. The test timer is created one-shot;
// its callback restarts it, which makes it repeat every period until STOPTIMER. The calendar
// commands convert through the kernel's calendar (local seconds since 1970, 1970 to 2099).
#include "diag/timer_commands.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/editor.h"
#include "diag/console.h"
#include "kernel/calendar.h"
#include "flash/line_reader.h"
#include "kernel/shell.h"
#include "kernel/timer.h"
#include "platform/loop.h"

int test_timer_id = -1;
int test_timer_ticks = 0;

namespace {

const char* const GETSECONDS_USAGE =
    "Syntax:  GETSECONDS  month  day  year(CCYY)  hour  minute  second\n"
    "   (if date/time is not specified, uses current time)";
const char* const GETTIME_USAGE =
    "Syntax:  GETTIME  [seconds-since-1970]\n"
    "   (if seconds not requested, uses current time)";
const char* const NOT_RUNNING = "The Windows test timer is not running";

const char* const weekday_names[8] = {"***", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// The six algorithm intervals, in the order FASTALGO writes them.
const uint16_t algo_intervals[] = {
    syst_lite_algo_interval, syst_bool_algo_interval, syst_hvac_algo_interval,
    syst_circ_algo_interval, syst_refr_algo_interval, syst_cond_algo_interval,
};

// The next argument; a command called by word alone has none.
const char* Next_arg(line_reader* reader) { return reader ? Next_input_token(reader) : ""; }

int Clamp_to_int(long v)
{
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

void Write_date_lines(uint32_t secs, const date_rec& r)
{
    const int wd = r.weekday;
    PcPrintf("Seconds since 1970  : %u\n", unsigned(secs));
    PcPrintf("mm/dd/ccyy hh:mm:sec: %02d/%02d/%02d%02d %02d:%02d:%02d\n", r.month, r.day,
             r.century, r.year, r.hour, r.minute, r.second);
    PcPrintf("Day of Week         : %s (%d)\n", weekday_names[wd > 7 ? 0 : wd], wd);
}

}  // namespace

void Test_timer_expired(int id)
{
    PcPrintf("Windows Test Timer expired - restarting (%d)\n", test_timer_ticks);
    Start_timer(id, test_timer_ticks);
}

bool Advance_command(const char*, line_reader* reader)
{
    const char* const usage = "(ADVANCE  seconds: 0 to 3000000, up to three decimals)";
    if (platform::Loop_clock_mode() != platform::Clock_mode::virtual_time) {
        Console_error("ADVANCE moves the virtual clock only:  this run is on the real clock, where time passes by "
                      "itself (WIN38_CLOCK=virtual starts a run on the virtual clock)");
        return false;
    }
    const std::string text = Next_arg(reader);
    uint32_t ms = 0;
    if (!platform::Parse_advance_seconds(text, &ms)) {
        if (text.empty()) Console_error("ADVANCE:  how many seconds? %s", usage);
        else Console_error("ADVANCE:  \"%.40s\" is no number of seconds %s", text.c_str(), usage);
        return false;
    }
    if (Next_arg(reader)[0] != 0) {
        Console_error("ADVANCE:  one number only %s", usage);
        return false;
    }
    // A minute of the clock at a time, so that an Esc typed meanwhile (or the end of the run)
    // stops it there.
    constexpr uint32_t SLICE_MS = 60000;
    const uint32_t start = platform::Tick_count();
    uint32_t done = 0;
    bool aborted = false;
    while (done < ms && !platform::Quit_requested()) {
        platform::Advance(std::min(SLICE_MS, ms - done));
        done = platform::Tick_count() - start;
        if (done < ms && !platform::Quit_requested() && Session_abort_requested("ADVANCE")) {
            aborted = true;
            break;
        }
    }
    date_rec now{};
    Read_clock(&now);
    // The seconds as typed: "2.5", not "2.500".
    char seconds[24];
    std::snprintf(seconds, sizeof seconds, "%u.%03u", done / 1000, done % 1000);
    char* end = seconds + std::strlen(seconds) - 1;
    while (*end == '0') *end-- = 0;
    if (*end == '.') *end = 0;
    PcPrintf("Virtual clock advanced %s s to %04d-%02d-%02d %02d:%02d:%02d\n", seconds, now.century * 100 + now.year,
             now.month, now.day, now.hour, now.minute, now.second);
    return !aborted;
}

bool Fastalgo_command(const char*, line_reader*)
{
    for (uint16_t pnum : algo_intervals) Gl_putval(1, pnum);
    bDbDirty = 1;
    PcPrintf("All control algos set to one second operation!\n");
    return true;
}

bool Starttimer_command(const char*, line_reader* reader)
{
    if (test_timer_id != -1) {
        Console_error("A Windows test timer is already running\n(use STOPTIMER to kill it)");
        return false;
    }
    int bad = 1;
    test_timer_ticks = Clamp_to_int(Parse_strict_int(Next_arg(reader), &bad));
    int id = -1;
    // With every slot taken there is no timer to report on; saying nothing would leave
    // READTIMER and STOPTIMER working on a slot that is not ours.
    if (Create_timer(&id, 0, Test_timer_expired) != 0) {
        Console_error("No free timer slot for the Windows test timer");
        return false;
    }
    test_timer_id = id;
    // The kernel refuses a negative period: the timer then stays created and stopped.
    Start_timer(test_timer_id, test_timer_ticks);
    if (test_timer_ticks > 0) PcPrintf("Test timer started:  every %d tenths of a second\n", test_timer_ticks);
    else PcPrintf("Test timer created but not running (a period of %d)\n", test_timer_ticks);
    return true;
}

bool Readtimer_command(const char*, line_reader*)
{
    if (test_timer_id == -1) {
        Console_error("%s", NOT_RUNNING);
        return false;
    }
    PcPrintf("1/10s of sec remaining: %d\n", Timer_remaining(test_timer_id));
    return true;
}

bool Stoptimer_command(const char*, line_reader*)
{
    if (test_timer_id == -1) {
        Console_error("%s", NOT_RUNNING);
        return false;
    }
    Delete_timer(test_timer_id);
    test_timer_id = -1;
    PcPrintf("Test timer stopped\n");
    return true;
}

bool Timeit_command(const char*, line_reader* reader)
{
    int bad = 1;
    const long given = Parse_strict_int(Next_arg(reader), &bad);
    const int count = (bad || given < 1) ? 1 : Clamp_to_int(given);
    const uint32_t start = platform::Tick_count();
    // The volatile store keeps the compiler from dropping the loop that is being timed.
    volatile int runs = 0;
    while (runs < count) runs = runs + 1;
    const uint32_t elapsed = platform::Tick_count() - start;
    PcPrintf("Milliseconds for %d runs: %lu\n", count, static_cast<unsigned long>(elapsed));
    return true;
}

bool Getseconds_command(const char*, line_reader* reader)
{
    date_rec r{};
    uint32_t secs = 0;
    const char* first = Next_arg(reader);
    if (first[0] == 0) {
        Get_date_time(&r);
        secs = Secs_since_1970(&r);
    } else {
        // month, day, year with century, hour, minute, second; the year may hold its century
        // up to 255, every other field one byte: a value the record cannot hold would be cut to
        // another date, so it is refused as a bad argument.
        long v[6] = {};
        const long most[6] = {255, 255, 25599, 255, 255, 255};
        bool ok = true;
        const char* text = first;
        for (int i = 0; i < 6; ++i) {
            int bad = 1;
            v[i] = Parse_strict_int(text, &bad);
            if (bad || v[i] < 0 || v[i] > most[i]) ok = false;
            if (i < 5) text = Next_arg(reader);
        }
        if (ok && v[2] / 100 == 0) ok = false;
        if (!ok) {
            Console_error("%s", GETSECONDS_USAGE);
            return false;
        }
        r.month = uint8_t(v[0]);
        r.day = uint8_t(v[1]);
        r.century = uint8_t(v[2] / 100);
        r.year = uint8_t(v[2] % 100);
        r.hour = uint8_t(v[3]);
        r.minute = uint8_t(v[4]);
        r.second = uint8_t(v[5]);
        secs = Secs_since_1970(&r);
        // 0 seconds is both the first second of 1970 and the answer for a date the calendar does
        // not hold; only a valid date takes its weekday from the seconds then.
        const bool valid = Is_valid_date_time(&r) != 0;
        r.weekday = 0;
        if (secs != 0 || valid) {
            date_rec back{};
            Secs_to_date_time(&back, secs);
            r.weekday = back.weekday;
        }
        Write_date_lines(secs, r);
        if (!valid) {
            Console_note("%02ld/%02ld/%04ld %02ld:%02ld:%02ld is no date and time of the calendar (01/01/1970 "
                         "00:00:00 to 12/31/2099 23:59:59)",
                         v[0], v[1], v[2], v[3], v[4], v[5]);
        }
        return true;
    }
    Write_date_lines(secs, r);
    return true;
}

bool Gettime_command(const char*, line_reader* reader)
{
    uint32_t secs = 0;
    const char* text = Next_arg(reader);
    if (text[0] == 0) {
        secs = Secs_since_1970();
    } else {
        int bad = 1;
        const unsigned long v = Parse_strict_unsigned(text, &bad);
        // A minus wraps as on the 32-bit original; a larger positive number is not a second
        // of the clock.
        if (!bad && text[0] != '-' && v > UINT32_MAX) bad = 1;
        if (bad || Next_arg(reader)[0] != 0) {
            Console_error("%s", GETTIME_USAGE);
            return false;
        }
        secs = uint32_t(v);
    }
    date_rec r{};
    const bool beyond = Secs_to_date_time(&r, secs) != 0;
    if (beyond) {
        // The calendar ends with 2099: the cleared record is shown.
        r = date_rec{};
        PcPrintf("ERROR:\n");
    }
    Write_date_lines(secs, r);
    PcPrintf("Within fallback hour: %s\n", Check_dst_changeover(&r) ? "YES" : "NO");
    if (beyond) {
        char taken[48] = "";
        if (text[0] == '-') std::snprintf(taken, sizeof taken, " (%s taken as a 32-bit number)", text);
        Console_note("%u seconds since 1970%s lie after the end of the calendar (%u, 12/31/2099 23:59:59): no "
                     "date to show",
                     unsigned(secs), taken, unsigned(LAST_CALENDAR_SECOND));
    }
    return true;
}
