// Helpers shared by the alarm text modules (not for other subsystems): the language guard,
// bounded formatting into a text buffer and the fields of ring and configuration entries.
#pragma once

#include <cstdint>

#include "Database/formats.h"
#include "alarms/alarm_task.h"
#include "alarms/alarm_texts.h"
#include "alarms/alarm_types.h"

namespace alarm_text {

// Sets alm_lang for the life of the guard and restores the saved value on every path.
class Lang_guard {
public:
    explicit Lang_guard(int language) : saved_(alm_lang) { alm_lang = uint8_t(language); }
    ~Lang_guard() { alm_lang = saved_; }
    Lang_guard(const Lang_guard&) = delete;
    Lang_guard& operator=(const Lang_guard&) = delete;

private:
    uint8_t saved_;
};

// snprintf into a buffer of ALARM_TEXT_SIZE bytes; returns out.
char* Put(char* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends to the text already in out (ALARM_TEXT_SIZE bytes); returns out.
char* Append(char* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Fields of ring slot 0..99 and of configuration entry 0..499 (database index + 1); 0 for an
// entry outside 0..499, which is not read.
int32_t Ring(uint16_t pnum, int slot);
int32_t Cfg(uint16_t pnum, int k);
// The display unit (and, into format, the data format) of the sensor at board-point index bp,
// as Db_units_get gives it; an alarm without a point (bp below 1) reads nothing and takes the
// unit of a sensor without a type.
uint8_t Point_units(int bp, uint8_t* format);
// The alarm type of a ring slot or configuration entry; -1 when the stored type is unknown.
int Ring_type(int slot);
int Cfg_type(int k);
// The display format that shows the values of an alarm type when the caller gives FLOAT2.
int Type_format(int type, int format);
// The stored tenths of a value shown in display units of format.
float Tenths_to_display(int16_t tenths, int format, int type);
// The unit text of the temperature display unit.
const char* Temp_unit_text();
// The unit text and display format of analog point bp (phrase "fc" for light levels shown in
// foot-candles).
const char* Point_unit_text(int bp, uint8_t* format);
// True for a type whose set point follows the dehumidification method (shown unit HUMIDITY)
// while the air handler of unit controls by dew point: the set point is then a temperature.
bool Humidity_as_temp(int type, int unit);
// True for a node 1..120 whose address parameter is pnum.
bool Node_is(int node, uint16_t pnum);

inline constexpr int NODE_COUNT = 120;
inline constexpr int LIST_UNITS = 6464;
inline constexpr int FMT_TEMP = FMT_F2DEGF;
inline constexpr int FMT_TEMP_DIFF = FMT_F2DEGFD;
inline constexpr int FMT_PSI = FMT_F2PSI;
inline constexpr int FMT_ELECTRIC = FMT_FLOAT4;

}  // namespace alarm_text
