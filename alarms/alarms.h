// The alarms: what the other parts of the firmware may use of them, and the only header of
// alarms/ they include.
//
// - Raising and clearing an alarm: Report_alarm and its kin (alarm_report.h), keyed by the
//   alarm type table (alarm_types.h); the kind-1 event message to the alarm task
//   (alarm_event.h).
// - The active-alarm ring and the alarm state of a point or node (alarm_ring.h,
//   point_alarm.h); the copies of other units' alarms kept by the logging unit
//   (network_alarm.h) and the text record of a ring entry for the remote data interface
//   (remote_alarm_record.h).
// - The configuration entries of the configured alarms (alarm_config.h) and the edit list the
//   configuration screens build (alarm_config_list.h).
// - What the alarm screens show: the lines of a ring, log or configuration entry
//   (alarm_lists.h) and the small texts of an alarm (alarm_texts.h).
// - Notification and dial-out (notification.h) and the annunciator relays and alarm boards
//   (annunciator.h).
#pragma once

#include "alarms/alarm_config.h"
#include "alarms/alarm_config_list.h"
#include "alarms/alarm_event.h"
#include "alarms/alarm_lists.h"
#include "alarms/alarm_report.h"
#include "alarms/alarm_ring.h"
#include "alarms/alarm_texts.h"
#include "alarms/alarm_types.h"
#include "alarms/annunciator.h"
#include "alarms/network_alarm.h"
#include "alarms/notification.h"
#include "alarms/point_alarm.h"
#include "alarms/remote_alarm_record.h"
