// Site alarm checks; see site_alarms.h.
#include "site/site_alarms.h"

uint8_t Alarm_cfg_in_schedule(int) { return 0; }
void Check_site_alarms() {}
void Site_alarms_reset() {}
