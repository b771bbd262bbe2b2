// Device alarm events: the alarms that controllers and units on the field networks report
// themselves, passed to the alarm task as kind-1 events whose payload byte 0 names the device
// family. Each family handler decodes its payload, maps its bits or codes to alarm types,
// applies the override rules that hold back new alarms of refrigeration devices, and enters
// or clears the alarms in the active-alarm ring.
#pragma once

#include <cstdint>

struct task_msg;

// Device families (payload byte 0).
enum : uint8_t {
    DEVICE_FAMILY_52X = 2,
    DEVICE_FAMILY_RT = 15,
    DEVICE_FAMILY_CM = 16,
    DEVICE_FAMILY_DM = 20,
    DEVICE_FAMILY_CT = 21,
    DEVICE_FAMILY_DC = 22,
    DEVICE_FAMILY_LIGHTING = 24,
    DEVICE_FAMILY_CR = 25,
    DEVICE_FAMILY_GENERIC = 26,
};

// A 52X case controller's alarm: node 1..120, device alarm code 100..118, state 0 or 1.
void Log_52x_alarm(int node, int code, uint8_t state);
// A generic device's alarm: node 1..120, alarm number 0..149, state 0 or 1.
void Log_generic_alarm(int node, int alarm_number, uint8_t state);

// Runs the family handler of payload byte 0 of a kind-1 event (2, 15, 16, 20, 21, 22, 24, 25,
// 26; length 6 or 8, option 2, as the event dispatcher has checked); does nothing for another
// family. The buffer stays the caller's. The alarm task installs it as the ring's device
// handler.
void Device_alarm_event(const task_msg* msg);

// The family handlers one by one (each takes the whole event message).
void Rt_alarm_event(const task_msg* msg);
void Cm_alarm_event(const task_msg* msg);
void Dm_alarm_event(const task_msg* msg);
void Ct_alarm_event(const task_msg* msg);
void Dc_alarm_event(const task_msg* msg);
void Lighting_alarm_event(const task_msg* msg);
void Cr_alarm_event(const task_msg* msg);
void Generic_alarm_event(const task_msg* msg);
