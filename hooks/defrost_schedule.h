// The defrost schedule of a circuit, as the defrost-schedule hooks and the defrost map read it.
#pragma once

#include <cstdint>

// The defrost schedule of circuit ct (0-based) of suction group sg (0-based), by its circuit
// type: kind (0 none, 2 time off, 4 electric, or rfct_defr_type for own circuits), defrosts per
// day, duration in minutes and the parameter holding the start times (hours x 100 + minutes).
// Kind and count are set to 0 first; duration and start parameter only where the type gives
// them. Indexes outside the tables give kind and count 0.
void Defrost_schedule_of(int sg, int ct, int32_t* kind, int32_t* count, int32_t* duration,
                         uint16_t* start_pnum);

// Set when defrost start times or schedules change (the defrost hooks set it), so that the
// defrost map redraws; the map clears it when it redraws.
extern int32_t bDefrostChanged;
