// Energy monitoring of the meters built from a board input (a pulse counter or a kilowatt
// input): consumption slots over a rolling demand window, demand in kW, a running kWh total,
// hourly and daily totals and the peak demand at the meter's node, and a daily energy history of
// 128 records shared by all 80 meters, with statistics over a range of days for the screens.
// Emon_update runs in the schedule task every syst_bool_algo_interval seconds.
#pragma once

#include <cstdint>

inline constexpr int EMON_METERS = 80;
inline constexpr int EMON_HIST_RECORDS = 128;
inline constexpr int EMON_HIST_FIELDS = 11;
inline constexpr uint8_t EMON_PULSE_METER = 2;
inline constexpr uint8_t EMON_KW_METER = 4;
inline constexpr int32_t EMON_NO_PREVIOUS = 65536;      // emon_last_sample: counting starts afresh
inline constexpr int32_t EMON_NOT_CONFIGURED = 65537;   // emon_last_sample: the input has no point
inline constexpr uint16_t EMON_FREE_RECORD = 0xFFFF;    // field 11 of a free history record
inline constexpr uint8_t EMON_NO_INDEX = 255;           // emon_emon_index, emon_hist_index: none

// Kinds of Energy_log readings.
inline constexpr int EMON_LOG_DEMAND = 0;  // a demand in tenths of kW
inline constexpr int EMON_LOG_TOTAL = 1;   // a total in tenths of kWh

// The periodic meter job over meters 1..80, then the sample phase advances.
void Emon_update();
// Adds a reading of meter 1..80 to the energy history (today's record of the meter).
void Energy_log(int meter, int kind, uint32_t value);
// Frees every history record of meter 1..80; its current record becomes none.
void Select_energy_log(int meter);
// Statistics of meter 1..80 over days first..last (days since 1970); returns the sum of kWh used
// (tenths) and keeps every result for Energy_stat_value.
uint32_t Energy_history_stats(int meter, uint16_t first, uint16_t last);
// Result k of the last statistics request: 0 count, 1 first day found, 2 last day found, 3 sum,
// 4 peak demand (tenths of kW), 5 day of the peak, 6 minute of the peak, 7 sum / count (0 when
// the count is 0), 8 requested first day, 9 requested last day; 0 for any other k.
uint32_t Energy_stat_value(int k);

struct task_msg;
// Fills msg as the demand message (function code 940) from this unit's schedule task to its
// demand-limiting task, carrying the demand in tenths of kW.
void Emon_fill_demand_message(task_msg* msg, int16_t demand_tenths);

// Returns the module state to its start (sample phase, kilowatt accumulators, day number, last
// statistics), as a start of the schedule task does.
void Emon_reset();
