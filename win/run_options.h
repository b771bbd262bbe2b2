// The program's own switches, taken from the environment (the command line belongs to the
// firmware, which parses it as one line).
#pragma once

#include <cstdint>
#include <string>

struct Run_options {
    bool headless = false;
    bool virtual_clock = false;
    int64_t virtual_start = -1;  // local seconds since 1970; -1 = the host's local time now
    // The virtual clock's rate while the program waits for a person (",rate=R": R virtual
    // seconds to a real second); -1 when none is given.
    double virtual_rate = -1;
    std::string script;          // test script path, empty for none
};

// Parses the environment values (each may be null). Returns false with a message in error
// for a value it cannot accept; the options then hold the defaults for that value. The clock:
// "real", or "virtual", then "@YYYY-MM-DDTHH:MM:SS" for its start and ",rate=R" for its rate
// (each optional; R a number from VIRTUAL_RATE_MIN to VIRTUAL_RATE_MAX, a decimal point allowed).
inline constexpr double VIRTUAL_RATE_MIN = 0.001;
inline constexpr double VIRTUAL_RATE_MAX = 1000000;
bool Parse_run_options(const char* headless, const char* clock, const char* script,
                       Run_options* out, std::string* error);

// WIN38_TEST_HOST_TIME, a switch for tests of the real clock: "YYYY-MM-DDTHH:MM:SSZ", the UTC
// moment the host's clock is taken to read at the start (it runs on from there in real time).
// Null or empty: false with no error (no shift). A malformed value: false with the reason.
bool Parse_test_host_time(const char* value, int64_t* utc_secs, std::string* error);

// Seconds since 1970 of a local date and time counted as if it were UTC, or -1 when the
// fields do not name a real moment between 1970 and 2099.
int64_t Local_fields_to_seconds(int year, int month, int day, int hour, int minute, int second);

// The command line as the firmware sees it: argv[1..] joined with single blanks, unquoted.
std::string Join_command_line(int argc, char** argv);

// What the first argument asks of the program itself instead of a run: "--help" or "-h" the
// usage, "--version" the version line. Anything else is the firmware's command line.
enum class Program_request { run, usage, version };
Program_request Program_request_of(int argc, char** argv);

// The usage text: the modes, the command line and the environment switches.
const char* Program_usage_text();
