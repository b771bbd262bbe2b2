// The confirmation of a clock setting in its least form: sends the pending time to the clock task
// (function code 790) for key '1' or '2' and clears it; no audit entry is written in this form.
#pragma once

#include <cstdint>

// The seconds-since-1970 value (local time) of the clock setting being confirmed; 0 when none.
extern int32_t pending_system_time;

// Key callback of the clock setting: '1' and '2' send the time (seconds 0) to the clock task,
// any other key cancels. pending_system_time is 0 afterwards. Returns 0.
int Confirm_system_time(uint8_t key);
