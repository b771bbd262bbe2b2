// What the screens, the alarms, the history and the control tasks read of the device
// descriptions: names and texts in the current language (user texts when asked), access
// letters, the alarm lists, the XML names offered as a description's points, and the
// case-controller view the refrigeration control uses.
#pragma once

#include <cstdint>

#include "network/devices/device_slot.h"

// The device id of the dehumidifier whose slot carries the two dewpoint selections.
extern const char did_mun168_010x[];
// Four characters that the device ids of the QR7 family of case controllers contain.
extern const char qr7_device[];

// Empties every slot (and the case-controller views).
void Clear_device_slots();

// The name of parameter pnum (1-based) of the description in slot fx (1-10) into out (size
// bytes): the user's name when octl_gn_user_enable is set. Empty when there is none.
void Device_param_name(int fx, int pnum, char* out, int size);

inline constexpr int GENERIC_TEXT_SIZE = 41;
inline constexpr int GENERIC_POINT_NAME_LEN = 20;   // a point's name
// The value lists of the description in slot fx: the entries of list `list` (1-30), 0 when the
// slot is not loaded or the list number names none; and the text of entry k (0-based) into out
// (GENERIC_TEXT_SIZE bytes), at most 16 characters, from the user copy when user_texts is set.
// An entry outside the list leaves out empty.
int Device_list_count(int fx, int list);
void Device_list_text(char* out, int fx, int list, int k, bool user_texts);
// The points of the description in slot fx (its XML names, in name order): their number, and
// the text of point k (1-based; its name when the text is empty). out holds GENERIC_TEXT_SIZE.
int Device_point_count(int fx);
void Device_point_name(char* out, int fx, int k);
// The access letter of parameter index (1-based) of slot fx; 0 when the slot does not name it.
char Device_param_access(int fx, int index);

// The text of alarm entry `entry` (1-500) of the description in slot fx (1-10) into out
// (GENERIC_TEXT_SIZE bytes, the whole 40 characters): the user's text when octl_gn_user_enable
// is set, else the description's own. False, out empty, when the slot or its alarm texts are not
// loaded or the entry lies outside the description's alarms.
bool Device_alarm_text(int fx, int entry, char* out);

// True when slot (1-10) holds a loaded description.
bool Device_slot_loaded(int slot);

// Copies alarm list `list` (0 the general list, 1-4 the case lists) of slot 1-10 into numbers
// (room for DEVICE_ALARM_LIST_MAX) and returns its count; 0 for an empty or unloaded slot.
int Device_slot_alarm_list(int slot, int list, uint16_t* numbers);

// ---- Groups and evaporator sections ----------------------------------------------------

// The groups of the description in slot (0-based) whose code has no bit of mask; 0 for a slot
// that is not loaded.
int Generic_group_count(int slot, uint16_t mask);
// The 1-based position of the k-th group of slot (0-based) whose code has no bit of mask; 0 when
// k is 0 or there is no such group.
int Generic_group_at(int slot, int k, uint16_t mask);

// The evaporator sections of circuit ct0 + 1 of suction group sg0 + 1 (both 0-based) served by a
// generic device: for a multi-evaporator device its section count (a count of 0 is 1) and
// *is_multi := 1; otherwise the circuit's configured device count and *is_multi := 0. 0 when
// the circuit names no device, its description is not loaded or it is a pack controller.
// is_multi may be null.
int32_t Circuit_evaporator_count(int32_t sg0, int32_t ct0, uint8_t* is_multi);

// ---- The case-controller view of a description ------------------------------------------

inline constexpr int DEVICE_CHANNELS = DEV_EVAP_CASES;
inline constexpr int DEVICE_STATUS_ENTRIES = DEV_DYN_ENTRIES;

// One temperature channel: the parameters (1-300, 0 none) of its temperature and its two band
// values, and its status parameter with the list that maps a status value to a status kind
// (0 running, 2 defrost, others neither).
struct device_channel_desc {
    uint16_t temp_param;
    uint16_t band1_param;   // cut-in, or the set point in the MLC style 1
    uint16_t band2_param;   // cut-out, or the differential in the MLC style 1
    uint16_t status_param;
    uint8_t status_count;   // entries used, at most DEVICE_STATUS_ENTRIES
    int32_t status_value[DEVICE_STATUS_ENTRIES];
    uint8_t status_kind[DEVICE_STATUS_ENTRIES];
};

struct device_desc {
    uint16_t defrost_state_param;  // the node's defrost-state value (0 none)
    uint16_t channel_count_param;  // the node's number of channels (0 none)
    uint8_t mlc_style;             // 1: the band is set point +- differential
    device_channel_desc channel[DEVICE_CHANNELS];
};

// The view of slot 1-10, rebuilt from the evaporator keys whenever the slot loads; null for any
// other number.
device_desc* Device_desc_of_slot(int slot);
// Rebuilds the view of slot 0-9 from its keys (all zero when the slot is not loaded).
void Build_device_desc(int slot_index);
// The status kind of a status value on a channel: 1 when the list does not hold it.
int Device_status_kind(const device_channel_desc& ch, int32_t value);
// Zeroes every view.
void Device_descs_reset();
