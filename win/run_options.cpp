// Parsing of the program's environment switches.
#include "win/run_options.h"

#include <cstdio>
#include <cstring>

namespace {

bool Is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int Days_in_month(int y, int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Is_leap(y) ? 29 : days[m - 1];
}

}  // namespace

int64_t Local_fields_to_seconds(int year, int month, int day, int hour, int minute, int second)
{
    if (year < 1970 || year > 2099 || month < 1 || month > 12) return -1;
    if (day < 1 || day > Days_in_month(year, month)) return -1;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return -1;
    int64_t days = 0;
    for (int y = 1970; y < year; ++y) days += Is_leap(y) ? 366 : 365;
    for (int m = 1; m < month; ++m) days += Days_in_month(year, m);
    days += day - 1;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

bool Parse_run_options(const char* headless, const char* clock, const char* script,
                       Run_options* out, std::string* error)
{
    *out = Run_options{};
    bool ok = true;
    if (headless && *headless) out->headless = std::strcmp(headless, "0") != 0;
    if (script) out->script = script;
    if (clock && *clock && std::strcmp(clock, "real") != 0) {
        if (std::strncmp(clock, "virtual", 7) != 0 || (clock[7] != '\0' && clock[7] != '@')) {
            *error = std::string("WIN38_CLOCK must be 'real', 'virtual' or 'virtual@YYYY-MM-DDTHH:MM:SS', not '") +
                     clock + "'";
            return false;
        }
        out->virtual_clock = true;
        if (clock[7] == '@') {
            int y, mo, d, h, mi, s;
            char tail = 0;
            const int n = std::sscanf(clock + 8, "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
            const int64_t secs = n == 6 ? Local_fields_to_seconds(y, mo, d, h, mi, s) : -1;
            if (secs < 0) {
                *error = std::string("WIN38_CLOCK start time is not a date from 1970 to 2099: '") + (clock + 8) + "'";
                ok = false;
            } else {
                out->virtual_start = secs;
            }
        }
    }
    return ok;
}

std::string Join_command_line(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}
