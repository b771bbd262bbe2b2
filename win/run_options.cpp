// Parsing of the program's environment switches.
#include "win/run_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Turns the program's environment values and arguments into checked settings, without reading the
// environment itself or keeping state. Both time parsers scan the text with sscanf and leave the
// range checks to Local_fields_to_seconds, which refuses impossible dates instead of normalising
// them. Errors come back as text for the caller to report. A null or empty clock or host time
// counts as not set.
bool Is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must lie from 1 to 12, as it indexes the table unchecked; the caller tests the month first.
int Days_in_month(int y, int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Is_leap(y) ? 29 : days[m - 1];
}

}  // namespace

// Counts whole days since 1970-01-01 and adds the time of day, with no time zone applied.
// 1972-03-01 00:00:00 gives 365 + 365 + 31 + 29 = 790 days, so 68256000. Impossible fields give
// -1, which no valid date can yield.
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

namespace {

// A rate: digits with at most one decimal point (no sign, no exponent), from VIRTUAL_RATE_MIN
// to VIRTUAL_RATE_MAX; -1 for anything else.
double Parse_rate(const std::string& text)
{
    if (text.empty() || text.size() > 16) return -1;
    int points = 0, digits = 0;
    // Checked by hand because strtod alone would also take signs, exponents, hexadecimal, "inf"
    // and "nan".
    for (char c : text) {
        if (c == '.') ++points;
        else if (c >= '0' && c <= '9') ++digits;
        else return -1;
    }
    // ".5" and "5." pass; "." has no digit and fails.
    if (points > 1 || digits == 0) return -1;
    const double rate = std::strtod(text.c_str(), nullptr);
    // The error text in Parse_run_options writes these limits out, so the two must change
    // together.
    return rate >= VIRTUAL_RATE_MIN && rate <= VIRTUAL_RATE_MAX ? rate : -1;
}

}  // namespace

// Returns false with *error set when the clock value is bad. *out may then be partly filled, for
// instance with virtual_clock already true, so it must not be used.
bool Parse_run_options(const char* headless, const char* clock, const char* script,
                       Run_options* out, std::string* error)
{
    *out = Run_options{};
    bool ok = true;
    // Any text but "0" turns headless on; null or empty keeps the default.
    if (headless && *headless) out->headless = std::strcmp(headless, "0") != 0;
    if (script) out->script = script;
    if (clock && *clock && std::strcmp(clock, "real") != 0) {
        // The test of the eighth character refuses words that merely begin with virtual, such as
        // "virtually".
        if (std::strncmp(clock, "virtual", 7) != 0 || (clock[7] != '\0' && clock[7] != '@' && clock[7] != ',')) {
            *error = std::string("WIN38_CLOCK must be 'real', 'virtual', 'virtual@YYYY-MM-DDTHH:MM:SS' or either "
                                 "virtual form with ',rate=R' after it, not '") +
                     clock + "'";
            return false;
        }
        out->virtual_clock = true;
        // For "virtual@2030-01-02T03:04:05,rate=2" start becomes "@2030-01-02T03:04:05" and option
        // "rate=2". Without a comma, start takes the whole rest.
        const std::string rest = clock + 7;
        const size_t comma = rest.find(',');
        const std::string start = rest.substr(0, comma);
        if (comma != std::string::npos) {
            const std::string option = rest.substr(comma + 1);
            // substr(5) runs only after the prefix matched, so a short option cannot throw. A
            // second option, as in "rate=2,x", fails in Parse_rate.
            const double rate = option.compare(0, 5, "rate=") == 0 ? Parse_rate(option.substr(5)) : -1;
            if (rate < 0) {
                *error = "WIN38_CLOCK: ',rate=R' takes R virtual seconds to a real second, a number from 0.001 to "
                         "1000000, not '" + option + "'";
                ok = false;
            } else {
                out->virtual_rate = rate;
            }
        }
        if (!start.empty()) {
            int y, mo, d, h, mi, s;
            char tail = 0;
            // The last %c catches trailing text: an exact start gives 6 conversions, one with
            // something after the seconds 7. The + 1 steps over the '@', the only character start
            // can begin with here.
            const int n = std::sscanf(start.c_str() + 1, "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
            const int64_t secs = n == 6 ? Local_fields_to_seconds(y, mo, d, h, mi, s) : -1;
            if (secs < 0) {
                // With both parts wrong, the message about the rate stays.
                if (ok)
                    *error = std::string("WIN38_CLOCK start time is not a date from 1970 to 2099: '") + (start.c_str() + 1) +
                             "'";
                ok = false;
            } else {
                out->virtual_start = secs;
            }
        }
    }
    return ok;
}

// False has two meanings: with no value set *error is left alone, with a bad value it is filled.
bool Parse_test_host_time(const char* value, int64_t* utc_secs, std::string* error)
{
    if (!value || !*value) return false;
    int y, mo, d, h, mi, s;
    char zone = 0, tail = 0;
    // Seven conversions mean exactly one character after the seconds, which must be Z. The same
    // date function serves UTC here, as it applies no zone.
    const int n = std::sscanf(value, "%4d-%2d-%2dT%2d:%2d:%2d%c%c", &y, &mo, &d, &h, &mi, &s, &zone, &tail);
    const int64_t secs = n == 7 && zone == 'Z' ? Local_fields_to_seconds(y, mo, d, h, mi, s) : -1;
    if (secs < 0) {
        *error = std::string("WIN38_TEST_HOST_TIME must be a UTC time 'YYYY-MM-DDTHH:MM:SSZ' from 1970 to 2099, not '") +
                 value + "'";
        return false;
    }
    *utc_secs = secs;
    return true;
}

// Quoting is not kept: the one argument "MON 100" and the two arguments MON and 100 give the same
// line.
std::string Join_command_line(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

// Only the first argument is looked at, so --help later in the line is passed over and the program
// runs.
Program_request Program_request_of(int argc, char** argv)
{
    if (argc < 2 || !argv[1]) return Program_request::run;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) return Program_request::usage;
    if (std::strcmp(argv[1], "--version") == 0) return Program_request::version;
    return Program_request::run;
}

// Returns a string literal, so the caller must not free it.
const char* Program_usage_text()
{
    return "Usage: win38 [47.a.b.L[.n]] [LOAD name | name.S38] [console commands separated by ';']\n"
           "       win38 --help | -h | --version\n"
           "\n"
           "The desktop controller: the firmware, its LCD and keypad, the session console and the links to\n"
           "other instances. The data folder is the current folder (settings key SimDbPath, or DbPath for a\n"
           "gateway): the database image WIN38.RAM, snapshots (*.S38), history files and device descriptions.\n"
           "\n"
           "Modes:\n"
           "  (no mode)        a controller, unit 0; WIN38.RAM is restored at start when it exists\n"
           "  47.a.b.L[.n]     a gateway: own unit 100 + a (a 0-9), controller unit b (0-9), link L: E or F\n"
           "                   (Ethernet port 1 or 2), L (local port), M (modem); n (0-9, 0 the same as\n"
           "                   none) tells several gateways on one display apart\n"
           "\n"
           "Arguments (controller):\n"
           "  LOAD name        start with the snapshot name.S38 of the data folder instead of WIN38.RAM\n"
           "  name.S38         the same\n"
           "  anything else    console commands, run once the controller has started (MON 100; STARTR)\n"
           "\n"
           "Environment:\n"
           "  WIN38_HEADLESS=1                     no windows: the console is this terminal (set by make run\n"
           "                                       when there is no display); QUIT, EXIT or end of input end it\n"
           "  WIN38_CLOCK=real|virtual[@YYYY-MM-DDTHH:MM:SS][,rate=R]\n"
           "                                       the clock; a virtual one starts at that local time and\n"
           "                                       runs as fast as the program can run it, except while\n"
           "                                       the headless console waits for a line: there it stands\n"
           "                                       (ADVANCE SECONDS runs it on), or with rate=R it runs R\n"
           "                                       virtual seconds to a real second (also with windows)\n"
           "  WIN38_INI=path                       the settings file (default\n"
           "                                       $XDG_CONFIG_HOME/win38/QRA47.INI)\n"
           "  WIN38_SCRIPT=path                    play a test script headless and end with its result\n"
           "  WIN38_RUNTIME=dir                    the folder of the link sockets (default\n"
           "                                       $XDG_RUNTIME_DIR/win38)\n"
           "  WIN38_SITE=name                      the site of this instance: its link sockets and hub in\n"
           "                                       the subfolder site-name, apart from other sites\n"
           "  WIN38_HUB=program|none               the link hub to start (default win38_hub beside win38)\n"
           "  WIN38_TEST_HOST_TIME=YYYY-MM-DDTHH:MM:SSZ\n"
           "                                       tests of the real clock: the host's clock is taken to\n"
           "                                       read this UTC time at the start and runs on from there\n"
           "\n"
           "One program runs in a data folder at a time. Ctrl-C ends a run; changes since the last save\n"
           "(SAVERAM writes WIN38.RAM) are not kept.\n";
}
