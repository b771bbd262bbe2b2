// What the history needs of the device descriptions of generic devices: the type letter, the
// unit code and the history mark of each parameter record of the description a generic node
// uses. The device library (network/devices/hist_records.cpp) supplies the table; the history
// reaches the descriptions only through it.
#pragma once

#include <cstdint>

struct hist_device_record {
    char type;          // 'B' on/off, 'C' and 'S' byte, 'D' and 'L' long, 'F' fraction, 'I' signed, 'W' word
    uint8_t unit;       // the record's unit code
    uint8_t hist_mark;  // 2: logged by the automatic configuration
    double to_tenths;   // 'F': the factor that brings the record's values to tenths
};

struct hist_device_table {
    // The number of parameter records of the description that the generic node at point index
    // node (1-120) uses; 0 when it has none loaded.
    int (*record_count)(int node);
    // Record r (1-based) of that description into out (the history mark of the user file when
    // the user files are enabled, else of the base file); false when there is no such record.
    bool (*record)(int node, int r, hist_device_record* out);
};

extern const hist_device_table hist_devices;
