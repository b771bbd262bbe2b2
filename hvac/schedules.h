// The time rules of the HVAC units: store (building) hours, per-unit schedule families and the
// night setback of cooling, dehumidification and heating.
//
// Times of day are hours x 100 + minutes. A schedule of type 10 has absolute on and off times;
// one of type 11 has signed offsets (-2400 to 2400) from today's store opening and closing
// times, the sums clamped to the day. A schedule applies today when its weekday mask meets the
// weekday bit or its holiday mask meets today's holiday periods (syst_current_bit_day); it is
// active from on to off, across midnight when off is not after on (equal: all day).
#pragma once

#include <cstdint>

// A control pass over the units: while it is open, the clock and today's store times are read
// once and kept for the rest of the pass (not while the read trace is on). Closed at the pass's
// end, so the next pass reads the clock again.
void Hvac_clock_pass_open();
void Hvac_clock_pass_close();

// True while the store is open now: today's holiday hours when today is in exactly one holiday
// period, else the weekday's building hours; closing at or before opening runs past midnight.
bool Hvac_store_hours();

// The number of the first active schedule of a family of hvac_unit, 0 when none is active.
int Hvac_sched_active(uint16_t type_pnum, uint16_t count_pnum, uint16_t on_pnum, uint16_t off_pnum,
                      uint16_t days_pnum, uint16_t hdays_pnum);

// The offset to apply to the current unit's target while its setback schedule is active, 0.0
// otherwise; each writes the family's active flag. A manager override of the unit cancels
// setback. When override is allowed and the site override input is configured, a press
// suspends setback for the family's override duration from the press.
float Hvac_cool_setback();
float Hvac_dehum_setback();
float Hvac_heat_setback();
