// The alarm report's hook in the database start-up.
#pragma once

// Called once under the interrupt lock at the end of the database start; the alarm report
// has nothing to prepare there in this system.
void Alarm_report_hook();
