// What the closing steps of a database start and the formula conversion need of the change
// hooks above the database: the alarm boxes' relay and input points made to match their
// settings, the device library checked, and a calculated point's conversion steps checked and
// completed. The hooks supply
// the table (hooks/start_hooks.cpp); the database reaches them only through it.
#pragma once

struct start_hooks_table {
    // Allocates or frees the relay and the enable input of each alarm box as its settings ask.
    void (*refresh_alarm_boxes)();
    // The device library's start-up check (attempt counter, device list, loads, alarm list
    // clean-up).
    void (*check_device_library)();
    // Checks and completes the conversion steps of calculated point 1..96.
    void (*check_conversion_steps)(int point);
};

extern const start_hooks_table start_hooks;
