// The alarm configuration edit list: the rows (list_* parameters, 600 of them) of every alarm
// an alarm class's equipment can raise, built for the configuration screens, and the store of
// an edited row into the alarm configuration entries.
#pragma once

#include <cstdint>

inline constexpr int ALARM_LIST_ROWS = 600;
// The first alarm type of a case controller's second list of miscellaneous alarms (its defrost
// temperature alarms; the first list, its case temperature alarms, starts at 77).
inline constexpr int MISC_SECOND_LIST_TYPE = 189;

// The staging record of one edited row.
struct acfg_edit_rec {
    uint8_t type;
    uint8_t arg1, arg2, arg3;
    uint8_t rack;
    uint8_t node_type;
    uint8_t point;
    uint8_t enable;
    uint8_t level;
    uint8_t time_unit;
    uint8_t extra;
    uint16_t time_count;
    uint16_t sched_on, sched_off;
    uint8_t sched_days;
    uint8_t cycles;
    int16_t setpoint;  // tenths of the stored unit
};

// Empties the list and fills it for list_class. A configured row shows the entry its type's
// setting element links at the row's indexes, when that entry is in use and linked from there.
void Build_alarm_cfg_list();
// Appends one row (nothing when the list is full or the type unknown).
void Add_alarm_cfg_item(int type, int point, int a, int b, int c, int rack);
// Stores edited row (0-based); 1 on success, 0 when it could not be stored.
int Apply_alarm_cfg_entry(int row, int point, int extra);
// Finds the entry linked to the row, then creates or updates it; true on success. The entry
// linked from the row's setting element is updated whatever type it held (a changed level of
// the same slot); a row whose new type links from another element frees its former entry.
bool Find_alarm_cfg_entry(const acfg_edit_rec* rec, int type, int point, int row);
// Creates an entry for the row: its index, 0 for the delete action, -1 when none is free.
int New_alarm_cfg_entry(const acfg_edit_rec* rec, int point, int row);
// Updates (or, for the delete action, frees) entry k1 - 1.
void Update_alarm_cfg_entry(const acfg_edit_rec* rec, int k1, int point);
