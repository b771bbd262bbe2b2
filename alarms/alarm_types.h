// The alarm type table: one fixed row per alarm type 0..225, the key of every alarm report.
//
// The rows are data: alarms/alarm_types.tsv, compiled into alarms/alarm_type_table.cpp by
// tools/gen_alarm_types.py. A type with a status parameter is a status type (its setting element
// holds the action, its status element the state); a type without one is configurable (its
// setting element holds the index of an alarm configuration entry).
#pragma once

#include <cstdint>

inline constexpr int ALARM_TYPE_COUNT = 226;

// Value kinds.
inline constexpr uint8_t ALARM_VALUE_ANALOG = 0;
inline constexpr uint8_t ALARM_VALUE_COUNT = 1;   // an event count: never delayed
inline constexpr uint8_t ALARM_VALUE_ON_OFF = 2;  // an on/off input or status

// Marks of index_dims: no index, and indexes that are not database dimensions.
inline constexpr uint8_t ALARM_DIM_NONE = 0xFF;
inline constexpr uint8_t ALARM_DIM_UNIT = 0xFC;
inline constexpr uint8_t ALARM_DIM_POINT = 0xFD;
inline constexpr uint8_t ALARM_DIM_SLOT = 0xFE;

// The unit a type shows beside its set point and value (shown_unit). HUMIDITY is a percentage,
// or a temperature when the air handler controls dehumidification by dew point; the electric
// units (VOLT to POWER_FACTOR) are those of a power meter's readings.
enum alarm_unit : uint8_t {
    ALARM_UNIT_NONE, ALARM_UNIT_PERCENT, ALARM_UNIT_HUMIDITY, ALARM_UNIT_TEMP, ALARM_UNIT_TEMP_DIFF,
    ALARM_UNIT_PPM, ALARM_UNIT_HOURS, ALARM_UNIT_VOLT, ALARM_UNIT_AMP, ALARM_UNIT_KW, ALARM_UNIT_KWH,
    ALARM_UNIT_POWER_FACTOR,
};
// True for the units of a power meter's readings.
inline bool Alarm_unit_electric(uint8_t unit) { return unit >= ALARM_UNIT_VOLT && unit <= ALARM_UNIT_POWER_FACTOR; }

// Point type of an alarm without an I/O point.
inline constexpr uint8_t ALARM_POINT_NONE = 255;

// Routing classes that name something beyond their route group.
inline constexpr uint8_t ALARM_CLASS_CASE_STATUS = 2;  // ring class of most status-type alarms
inline constexpr uint8_t ALARM_CLASS_SYSTEM = 12;

// How a new configuration entry's set point (alarm_new_entry::setpoint) is meant.
enum alarm_new_form : uint8_t {
    ALARM_NEW_RAW,        // stored as it stands
    ALARM_NEW_TEMP,       // a Fahrenheit temperature (or difference): shown in the user's unit
    ALARM_NEW_HUMIDITY,   // a humidity, or a Fahrenheit temperature when dehumidifying by dew point
    ALARM_NEW_FROM_UNIT,  // set point and delay come from the unit's own alarm limits
};

// What a new configuration entry of a type starts with.
struct alarm_new_entry {
    int16_t setpoint;     // tenths
    uint16_t delay;       // delay count
    uint8_t delay_unit;   // 0 seconds, 1 minutes, 2 hours
    uint8_t form;         // alarm_new_form
};

struct alarm_type_rec {
    uint16_t code;          // alarm code 100..756, the function code of its events
    uint8_t value_kind;     // ALARM_VALUE_*
    uint8_t alarm_class;    // routing class 0..27
    uint8_t test_kind;      // copied into acfg_level of the type's entries
    uint8_t point_type;     // I/O point type of the source, ALARM_POINT_NONE for none
    uint8_t index_dims[3];  // dimension ids of the three indexes, or ALARM_DIM_*
    uint8_t device_value;   // watched device value of the rooftop types, else 0
    uint8_t fixed_setting;  // 1: no set point or delay of its own
    uint16_t value_unit;    // 2 temperature, 3 temperature difference, 4 pressure, else none
    uint8_t shown_unit;     // ALARM_UNIT_*: the unit shown beside the set point and value
    uint8_t whole_ppm;      // 1: the set point is a ppm level, stored and shown as a whole count
    uint8_t short_count_ring;  // 1: the count window keeps the short ring of event times
    uint16_t reading_pnum;  // the present reading an alarm's detail shows when not the point's; 0 for none
    alarm_new_entry new_entry;  // what a new configuration entry of the type starts with
    uint16_t setting_pnum;  // the setting parameter; 0 for none
    uint16_t status_pnum;   // the status parameter; 0 for a configurable type
};

extern const alarm_type_rec alarm_types[ALARM_TYPE_COUNT];

// True for a type number inside the table.
inline bool Alarm_type_valid(int type) { return type >= 0 && type < ALARM_TYPE_COUNT; }
// True for a status type (a valid type with a status parameter).
inline bool Is_status_alarm_type(int type)
{
    return Alarm_type_valid(type) && alarm_types[type].status_pnum != 0;
}
// The type whose alarm code is code; -1 when no type has it.
int Alarm_type_of_code(uint16_t code);

// The setting and status elements of a type at the alarm's indexes. A parameter takes as many
// of (i1, i2, i3) as it has dimensions, first ones first. The reads return the database status
// (PNUM for a type without that parameter, DIM for an index outside the parameter); the writes
// are global writes. A parameter with one element per board point (dimension OCTL) takes i1 as
// the board-point index.
int Alarm_setting_get(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint16_t* out);
int Alarm_status_get(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint8_t* out);
int Alarm_status_put(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint8_t value);
int Alarm_setting_put(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint16_t value);
// True when type a at indexes ia and type b at indexes ib keep their settings in one element:
// the same setting parameter, and the same indexes of those the parameter takes.
bool Alarm_same_setting(int type_a, const uint8_t ia[3], int type_b, const uint8_t ib[3]);
// The type's own present reading (reading_pnum) at the alarm's indexes, by the same rule; a
// per-board-point reading takes bp. PNUM for a type whose reading is its point's.
int Alarm_reading_get(int type, uint8_t i1, uint8_t i2, uint8_t bp, float* out);
