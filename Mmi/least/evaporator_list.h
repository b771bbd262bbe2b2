// The row of the evaporator list of the selected rack that the defrost-schedule screens show,
// in its least form until the evaporator list is built: only the number, which nothing reads
// yet (the list's preparation does nothing).
#pragma once

#include <cstdint>

// The 1-based row of the evaporator list that the schedule screens show.
extern int32_t current_evaporator;
