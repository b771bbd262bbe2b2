// The defrost map's changed flag (see defrost_schedule.h).
#include "Database/hooks/least/defrost_schedule.h"

int32_t bDefrostChanged;
