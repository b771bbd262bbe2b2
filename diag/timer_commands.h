// The console's timer and clock commands: the repeating test timer (STARTTIMER, READTIMER,
// STOPTIMER), the timing loop TIMEIT, the calendar converters GETSECONDS and GETTIME,
// FASTALGO, which sets every control algorithm's interval to one second, and ADVANCE, which
// runs the virtual clock on.
//
// The test timer is one one-shot kernel timer whose callback starts it again, so it repeats
// until STOPTIMER deletes it; it survives command runs.
#pragma once

struct line_reader;

// The console's test timer: its kernel timer id (-1 when none exists) and its period in ticks
// of 100 ms.
extern int test_timer_id;
extern int test_timer_ticks;

// The test timer's callback: writes "Windows Test Timer expired - restarting (%d)" with the
// period and starts timer id again for the period.
void Test_timer_expired(int id);

// The commands; each takes the reader positioned on its command word (may be null) and
// returns the command result.
// ADVANCE seconds (up to three decimals): runs the virtual clock on that far, as fast as the
// program can, a minute at a time (an Esc stops it at the end of one), then writes
// "Virtual clock advanced S s to YYYY-MM-DD HH:MM:SS". Fails on the real clock, for a bad or
// extra argument and when stopped by Esc.
bool Advance_command(const char* word, line_reader* reader);
// FASTALGO: writes 1 into the six algorithm-interval parameters. Always succeeds.
bool Fastalgo_command(const char* word, line_reader* reader);
// STARTTIMER ticks: fails while a test timer exists (or when no timer slot is free).
bool Starttimer_command(const char* word, line_reader* reader);
// READTIMER: writes the ticks left; fails without a test timer.
bool Readtimer_command(const char* word, line_reader* reader);
// STOPTIMER: deletes the test timer; fails without one.
bool Stoptimer_command(const char* word, line_reader* reader);
// TIMEIT [count]: times an empty loop of count runs (1 for a missing or bad count). Succeeds.
bool Timeit_command(const char* word, line_reader* reader);
// GETSECONDS [month day year hour minute second]: seconds since 1970 of the date given or of
// now; fails with its usage text for a bad argument.
bool Getseconds_command(const char* word, line_reader* reader);
// GETTIME [seconds]: the date of the seconds given or of now; fails with its usage text for a
// bad or extra argument.
bool Gettime_command(const char* word, line_reader* reader);
