// Calculated and miscellaneous points: the 96 calculated points (small programs of up to 13
// formula lines over board points, other calculated points, constants and schedules), the 64
// miscellaneous relay outputs (switched by a calculated point or an on/off input with delays and
// minimum times) and the 48 miscellaneous variable outputs (scaled from a calculated point or a
// sensor input, with a digital override).
//
// The three kinds share one numbering of 208 points: 1..96 calculated, 97..160 relay outputs
// (relay n = 96 + n), 161..208 variable outputs (output n = 160 + n). Values are signed 16-bit
// tenths; logical values are 10 (true) and 0 (false). The I/O task runs Misc_io_update every
// syst_calc_point_interval; it evaluates the points marked in dbsy_calc_pt_pending in the order
// of cal_depend_order.
#pragma once

#include <cstdint>

#include "Database/point_tables.h"  // CAL_POINTS, CAL_OBJECTS

inline constexpr int CAL_LINES = 13;
inline constexpr int CAL_LINE_SIZE = 8;
inline constexpr int MIS_RELAYS = 64;
inline constexpr int MIS_OUTPUTS = 48;
inline constexpr int MISC_POINTS = CAL_OBJECTS;  // 208
inline constexpr int MISC_FIRST_RELAY = CAL_POINTS + 1;                    // 97
inline constexpr int MISC_FIRST_OUTPUT = CAL_POINTS + MIS_RELAYS + 1;      // 161

inline constexpr int16_t CAL_TRUE = 10;
inline constexpr int16_t CAL_FALSE = 0;

// Line statuses (cal_line_status) and point statuses (dbsy_point_status_cal).
inline constexpr uint8_t CAL_STATUS_OFFLINE = 0;      // valid, a source reported offline
inline constexpr uint8_t CAL_STATUS_VALID = 1;
inline constexpr uint8_t CAL_STATUS_UNKNOWN = 2;      // valid, a source with status 2
inline constexpr uint8_t CAL_STATUS_INVALID = 3;
inline constexpr uint8_t CAL_STATUS_NOT_TAKEN = 4;    // added to a condition line that did not give the result
inline constexpr uint8_t CAL_STATUS_NOT_EVALUATED = 5;

// x in tenths, rounded half away from zero (the rounding of every value the points compute).
inline int32_t Round_tenths(double x)
{
    const double t = x * 10.0;
    return int32_t(t >= 0 ? t + 0.5 : t - 0.5);
}

// Combines two statuses 0..3 by precedence: 3 over 0 over 2 over 1. Returns the winner.
uint8_t Cal_status_combine(uint8_t a, uint8_t b);

// The periodic job of the I/O task: marks the relays whose delay is due and, once a minute, the
// points with schedule lines; evaluates every pending point in dependency order; then clears the
// pending marks of points 1..96.
void Misc_io_update();

// Evaluates point 1..208: a calculated point's formula (also in gateway mode, which only writes
// the line values and statuses), or a relay or variable output (controller mode only). Points
// outside 1..208 are refused with an error line.
void Misc_point_eval(int point);

// The label of calculated point p (1 to 96) into out (at least 41 bytes): its address text and,
// when the point is defined, a blank and then its source point's name (with_source and a board
// point allocated to it), its description, or its type in parentheses. Returns out.
char* Point_label(char* out, int p, uint8_t with_source);
