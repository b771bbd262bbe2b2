// Switching a compressor, counting its short cycles and inverter resets, the Copeland oil check,
// a suction group's night set-back offset and the capacity a group has in service.
//
// Every function works on the current element of the refrigeration walk (refr_walk.h): the
// suction group and compressor in `suction_group`, `compressor` and in `dims`, the rack in
// `rack`. A current element outside the tables is refused with an error line and changes
// nothing.
#pragma once

#include <cstdint>

// Inverter kinds of Reset_inverter.
enum inverter_reset_kind : int {
    RESET_COMP_INVERTER = 0,   // compressor inverter on a relay
    RESET_COND_INVERTER = 1,   // condenser inverter on a relay
    RESET_COMP_DRIVE = 2,      // networked compressor drive
    RESET_COND_DRIVE = 3,      // networked condenser drive
};

// Oil counter of the Copeland check: +2 a pass with the failure input on, -1 with it off; the
// compressor is locked off when it reaches this.
inline constexpr int COPELAND_OIL_TRIP = 240;

// Switches the current compressor's relay: value 0 off, 1 on; override is the override status
// stored with it. Switching a running compressor off counts a short cycle first.
void Comp_switch(uint8_t value, uint8_t override);
// Counts a switch-off of the current compressor for its short-cycle alarm and reports the count.
void Count_comp_cycle();
// Counts a reset of the current compressor's inverter for its reset alarm.
void Count_comp_inv_reset();
// Counts a reset of the current rack's condenser inverter for its reset alarm.
void Count_cond_inv_reset();
// Starts a reset of an inverter (inverter_reset_kind); the caller switches the reset off again.
// Other kinds do nothing.
void Reset_inverter(int kind);
// The Copeland oil-failure check of the current compressor.
void Copeland_oil_check();
// The night set-back offset of the current suction group; 0 when none is in force.
float Night_setback_offset();
// The capacity the current suction group has running: the sum of its running capacity points,
// or that sum in percent of the group's total when rfsg_capacity_as_percentage is set. A zero or
// unreadable total leaves the percentage at the value it had (logged once per group).
float Capacity_in_service();
// One event of a count alarm of the current element: the alarm configuration entry, then the
// element's event count, ring position and ring of event times. Nothing when the entry is
// 0xFFFF; otherwise the new count is stored and, unless the rack's alarms are suspended,
// reported as alarm_type with indexes (i1, i2, 0).
void Count_alarm_event(uint16_t entry_pnum, uint16_t count_pnum, uint16_t index_pnum,
                       uint16_t secs_pnum, int alarm_type, uint8_t i1, uint8_t i2);
// Clears the alternate-pattern flag of the current suction group.
void Clear_sg_flag();
