// The defrost map's changed flag, in the form it takes until the defrost-schedule hooks are
// built: no hook sets it yet. The schedule itself is Database/hooks/defrost_schedule.h.
#pragma once

#include <cstdint>

#include "Database/hooks/defrost_schedule.h"

// Set when defrost start times or schedules change, so that the defrost map redraws; the map
// clears it when it redraws.
extern int32_t bDefrostChanged;
