// Least form of the evaporator list's current row (see evaporator_list.h).
#include "Mmi/least/evaporator_list.h"

int32_t current_evaporator = 1;
