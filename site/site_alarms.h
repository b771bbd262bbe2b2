// The site alarm checks that belong to no control loop: the database-cleared alarm, host
// communication, energy meters, leak detectors and the alarm configuration entries of the
// miscellaneous points (sensor inputs and variable outputs, device nodes, relay outputs and
// on/off inputs), each entry only inside its schedule. The schedule task runs Check_site_alarms
// once a second; it does nothing in gateway mode.
#pragma once

#include <cstdint>

// 1 when configuration entry k (0 to 499, the alarm module's numbering) is to be evaluated now: today's bit of acfg_sched_days
// (bit 0 Sunday) is set and syst_current_time lies in the window acfg_sched_on..acfg_sched_off
// (equal times: the whole day); 0 otherwise and for an entry outside the table.
uint8_t Alarm_cfg_in_schedule(int k);

void Check_site_alarms();

// Returns the call counter to 0.
void Site_alarms_reset();
