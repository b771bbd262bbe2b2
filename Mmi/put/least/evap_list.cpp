// Least form of the evaporator list (see evap_list.h).
#include "Mmi/put/least/evap_list.h"

evap_entry evap_list[EVAP_LIST_SIZE];
int32_t evap_list_count = 0;
