/*
 * Provides an empty function, so calling it changes no state.
 */
#include "alarms/report_hook.h"

void Alarm_report_hook() {}
