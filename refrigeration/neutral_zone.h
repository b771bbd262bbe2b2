// Neutral-zone stepping of a suction group's capacity.
//
// The suction pressure and its reference are turned into saturation temperatures in kelvin; a
// neutral zone lies around the reference, a +1 and a +2 zone above it and a -1 and a -2 zone
// below. Time spent outside the neutral zone, counted in the direction in which the pressure
// moves (all of it in the outer zones), earns one capacity step up or down. Each suction group
// has one record; the task's set-up and the compressor walk reset it with Nz_reset.
#pragma once

#include <cstdint>

#include "refrigeration/countdowns.h"

// One of the samples of the neutral-zone trace rfsg_nz_sample (pressure minus reference).
inline constexpr int NZ_TRACE_SAMPLES = 360;
// The counts saturate here.
inline constexpr uint16_t NZ_COUNT_MAX = 32000;

struct nz_rec {
    uint32_t elapsed;          // seconds per call
    float measurement;         // suction saturation temperature, kelvin
    uint16_t current;          // pattern index now
    uint16_t upper;            // index one step up
    uint16_t lower;            // index one step down
    uint16_t result;           // index chosen
    uint8_t enable;            // 1: stepping active
    float setpoint;            // reference saturation temperature, kelvin
    float zone_width;          // neutral zone, kelvin
    float plus_width;          // width of the +1 zone above the neutral zone, kelvin
    float minus_width;         // width of the -1 zone below it, kelvin
    uint16_t plus_time;        // seconds to step up in zone +1
    uint16_t minus_time;       // seconds to step down in zone -1
    uint16_t plus_fast_time;   // seconds to step up in zone +2
    uint16_t minus_fast_time;  // seconds to step down in zone -2
    float average;             // running average of the measurement
    uint16_t plus_count;       // seconds counted toward a step up
    uint16_t minus_count;      // seconds counted toward a step down
    int8_t direction;          // 1 rising, -1 falling
    int8_t zone;               // -2..2
};

// The neutral-zone record of each suction group, by group number less one.
extern nz_rec nz_records[REFR_MAX_GROUPS];

// Puts a record into its start state: no stepping, result index 1, default widths and times.
void Nz_reset(nz_rec* r);
// Zone, direction, then the step rule: result becomes upper or lower when a step is earned.
void Nz_step(nz_rec* r);
// Sets r->zone from measurement, setpoint and the widths.
void Nz_zone(nz_rec* r);
// Updates the running average and r->direction.
void Nz_direction(nz_rec* r);
// Adds seconds to a count, saturating at NZ_COUNT_MAX.
void Nz_count(uint16_t* counter, uint32_t seconds);

// Zone widths in kelvin of suction group 1..5 around the group's reference rfsg_algo_reference,
// with the refrigerant of the current rack: the neutral zone and the -1 and +1 zones. A group
// outside 1..5 or a reference that gives no saturation temperature yields 0.
float Nz_width(int group);
float Nz_minus_width(int group);
float Nz_plus_width(int group);

// The neutral-zone method for the current suction group (`rack`, `suction_group`, `dims`) at
// suction pressure p and reference R, the pattern index now, the lowest allowed index and the
// pattern count: fills the group's record, steps it, writes the trace and the shown values, and
// returns the index chosen. The caller stores the index and sets the group status.
int Nz_regulate(float p, float reference, int index, int lowest, int count);

// Forgets which groups' held stepping was logged (the task's set-up and tests).
void Nz_fault_log_reset();
