// The active-alarm ring: the last 100 alarms, active or cleared, kept as parallel parameter
// arrays (alog_*) with a cursor that names the slot the next alarm overwrites. The alarm task
// enters and clears entries on the kind-1 alarm events it receives.
//
// Every write to the ring and to acfg_in_log is a global write. Slots are 0..99 (database index
// slot + 1).
#pragma once

#include <cstdint>

struct task_msg;

inline constexpr int ALOG_SLOTS = 100;
inline constexpr uint16_t ALOG_NO_CONFIG = 0xFFFF;  // alog_config_index of a status-type alarm
inline constexpr int ALOG_DESTINATIONS = 8;

// The kind-1 handler of the alarm task: checks the length and option, applies the suspension
// filter, and enters or clears the alarm (configured and system events here; device families
// through the installed device handler). Does not release the buffer: the task does.
void Alarm_event_dispatch(const task_msg* msg);

// Enters (state 1) or clears (state 0) configured alarm k with its trip value in tenths and its
// ring class. An index outside 0..499 does nothing.
void Log_cfg_alarm(int k, int16_t value, uint8_t alarm_class, uint8_t state);
// Enters (1) or clears (0) the status-type alarm (type, i1, i2, i3); 255 clears every active
// entry of the type. A type that is not a status type is refused with an error.
void Log_status_alarm(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint8_t state);
// Writes the global command {11, mode} so that every unit clears its alarm log; the status of
// the write, or VAL (logged) for a mode outside 1..5.
int Request_clear_alarm_log(int mode);
// Clears the log: 1 the ring and states, 2 the network alarm store, 3 and 4 both, 5 the whole
// alarm configuration. Any other mode is refused with an error.
void Clear_alarm_log(int mode);
// Called with every entered or cleared slot; no effect in this edition.
void Alarm_ack_hook(int slot, int point);

// The ring class of a status-type alarm of this type: its own class when that is 12, 16, 19,
// 20, 21, 22, 24, 25 or 26, else 2.
uint8_t Status_alarm_ring_class(int type);
// True when a slot holds configuration entry k active.
bool Alarm_ring_holds_active(int k);
// The slot holding the newest entry (the one before the cursor), -1 when the ring is empty.
int Alarm_ring_newest_slot();

// Services of the annunciator relays that the ring calls; the relay module installs them. Until
// then (and for any left empty) nothing is switched.
struct alarm_relay_services {
    bool (*class_has_relay)(uint8_t alarm_class);  // Alarm_class_relay
    void (*relay_on)(uint8_t alarm_class);         // Set_annunciator_relay(1, class, 0)
    void (*relay_release)(uint8_t alarm_class);    // Release_alarm_relay
    void (*all_relays_off)();                      // every annunciator relay off
};
void Set_alarm_relay_services(const alarm_relay_services& services);

// Handler of the device alarm events (payload byte 0 = 2, 15, 16, 20, 21, 22, 24, 25 or 26);
// installed by the device-event module. Without one, such events are dropped.
using device_alarm_handler = void (*)(const task_msg* msg);
void Set_device_alarm_handler(device_alarm_handler handler);
// True for the payload-0 values of device events.
bool Is_device_alarm_family(uint8_t family);
