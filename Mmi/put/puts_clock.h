// The clock setting and its confirmation: the time the user entered waits in
// pending_system_time while the user says on which side of the daylight-saving fall-back it
// lies (only a time in the repeated hour asks), then goes to the clock task as a set-clock
// request (function code 790). The remote data interface sets the clock through the same
// confirmation.
#pragma once

#include <cstdint>

// The seconds-since-1970 value (local time) of the clock setting being confirmed; 0 when none.
extern int32_t pending_system_time;

// Key callback of the fall-back question, also called directly with '1'. '1' sends the
// pending time (seconds 0), '2' sends it marked as after the fall-back (hour + 100), '3'
// cancels (no audit entry); each of the three clears pending_system_time and closes the box.
// Any other key leaves the box open. Returns 0.
uint8_t Confirm_system_time(uint8_t key);

// Today as the "last cleared" lines keep a date: month x 10000 + day x 100 + year modulo 100 of
// the clock parameters (5 March 2007 is 30507), shown as MM/DD/YY.
int32_t Cleared_date_today();
