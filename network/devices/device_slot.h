// The in-memory device descriptions of the generic device nodes.
//
// Ten slots (index 0-9; the parameters that name a slot count 1-10) each hold one description
// read from a description file: parameters, groups, alarms, XML names, value lists and the
// device-specific keys. "Base" fields hold the description as delivered (with its base
// modifications); the "user" fields are a copy that user definition files change. Readers take
// the user copy when octl_gn_user_enable is set and the base set otherwise; list lookups take
// the count and the values from the base lists.
#pragma once

#include <cstdint>

inline constexpr int DEVICE_SLOTS = 10;
inline constexpr int DEV_MAX_PARAMS = 300;
inline constexpr int DEV_MAX_ALARMS = 500;
inline constexpr int DEV_MAX_GROUPS = 16;
inline constexpr int DEV_MAX_XML = 100;
inline constexpr int DEV_DYN_LISTS = 30;
inline constexpr int DEV_DYN_ENTRIES = 101;
inline constexpr int DEV_TEXT_COLUMNS = 7;
inline constexpr int DEV_KEY_LIST_MAX = 30;     // the alarm and summary lists of the device keys
inline constexpr int DEV_POLL_LIST_MAX = 50;    // the polling lists
inline constexpr int DEV_EVAP_CASES = 4;
// A device alarm list (the general list and the four case lists): a count and at most 30 numbers.
inline constexpr int DEVICE_ALARM_LIST_MAX = DEV_KEY_LIST_MAX;

inline constexpr int DEV_ID_LEN = 13;
inline constexpr int DEV_GROUP_TEXT_LEN = 32;
inline constexpr int DEV_PAR_NAME_LEN = 20;
inline constexpr int DEV_ALARM_TEXT_LEN = 40;
inline constexpr int DEV_LIST_TEXT_LEN = 16;
inline constexpr int DEV_XML_LEN = 20;

// Decimals of a parameter that has none (-1 in the file).
inline constexpr uint8_t DEV_NO_DECIMALS = 0xFF;

// One value list: its entries (value and 16-character text) and a title.
struct dyn_list_rec {
    uint8_t count;
    int32_t value[DEV_DYN_ENTRIES];
    char text[DEV_DYN_ENTRIES][DEV_LIST_TEXT_LEN + 1];
    char title[DEV_LIST_TEXT_LEN + 1];
};

struct xml_name_rec {
    char name[22];
    uint16_t id;
    char text[22];
};

// Device-specific keys of an evaporator (case controller) description. Index values are 1-based
// parameter numbers of the description, 0 none.
struct evap_keys {
    uint16_t max_cases;              // at most 4
    uint16_t num_of_cases_idx;
    uint16_t status_mlc_count;
    uint8_t status_mlc_codes[DEV_DYN_ENTRIES];
    uint8_t status_char_list;
    uint16_t case_temp[DEV_EVAP_CASES];
    uint16_t case_status[DEV_EVAP_CASES];
    uint16_t case_cutin[DEV_EVAP_CASES];
    uint16_t case_cutout[DEV_EVAP_CASES];
    uint16_t case_defrost_off;
    uint16_t dewpoint_control;
    uint8_t rlm_case_alm_count[DEV_EVAP_CASES];
    uint16_t rlm_case_alm[DEV_EVAP_CASES][DEV_KEY_LIST_MAX];
    uint8_t rlm_temp_alm_hi_count[DEV_EVAP_CASES];
    uint16_t rlm_temp_alm_hi[DEV_EVAP_CASES][DEV_KEY_LIST_MAX];
    uint8_t rlm_temp_alm_lo_count[DEV_EVAP_CASES];
    uint16_t rlm_temp_alm_lo[DEV_EVAP_CASES][DEV_KEY_LIST_MAX];
    uint16_t case_defrost;
    uint16_t case_nightsb;
    uint16_t case_inject_on;
    uint16_t case_light;
    uint16_t defrost_relays;
    uint16_t defrost_start;
    uint16_t defrost_hold;
    uint16_t status_nsb, status_fan, status_ash, status_light, status_door;
    uint16_t max_defrost[DEV_EVAP_CASES];
    uint16_t case_setpoint[DEV_EVAP_CASES];
    uint16_t case_diff[DEV_EVAP_CASES];
    uint16_t reg_status[DEV_EVAP_CASES];
    uint16_t clean_ctrl, clean_mode;
    uint8_t reg_state_list;
    uint8_t mlc_target_type;
    uint16_t eev_type[2];
    uint16_t demand_defrost;
    uint8_t wr_target_type;
    uint8_t alm_set_type;
};

// Pack (suction group) keys: the indexes of keys 0300-0310 in order, and the set-point type.
struct pack_keys {
    uint16_t index[11];
    uint8_t setpoint_type;
};

// HVAC keys: the indexes of keys 0400-0405 in order and the four sensor selections.
struct hvac_keys {
    uint16_t index[6];
    uint8_t in_hum_snsr;   // the value index of the inside-dewpoint selection
    uint8_t out_hum_snsr;  // the value index of the outside-dewpoint selection
    uint8_t in_tmp_snsr;
    uint8_t out_tmp_snsr;
};

// One storage for the three families: a description uses one of them.
union device_family_keys {
    evap_keys evap;
    pack_keys pack;
    hvac_keys hvac;
};

struct device_slot {
    char device_id[DEV_ID_LEN + 1];
    char device_name[17];
    char file_name[18];
    uint16_t main_switch_par;
    uint8_t service_pin;
    uint16_t heartbeat_par;
    uint8_t is_edf;
    uint16_t category, subcategory;
    uint8_t loaded;
    uint16_t group_count;
    char group_text[DEV_MAX_GROUPS][DEV_GROUP_TEXT_LEN + 1];
    uint16_t group_code[DEV_MAX_GROUPS];
    uint16_t par_count;
    char par_name[DEV_MAX_PARAMS][DEV_PAR_NAME_LEN + 1];
    int32_t par_default[DEV_MAX_PARAMS], par_min[DEV_MAX_PARAMS], par_max[DEV_MAX_PARAMS];
    uint16_t par_number[DEV_MAX_PARAMS], par_subnumber[DEV_MAX_PARAMS];
    uint32_t par_key[DEV_MAX_PARAMS];        // number * 65536 + subnumber; sorted after an EDF load
    uint16_t par_key_index[DEV_MAX_PARAMS];  // the 0-based parameter of each sorted key
    uint16_t xml_count;
    xml_name_rec xml_name[DEV_MAX_XML];      // sorted by name
    char par_code[DEV_MAX_PARAMS];
    char par_type[DEV_MAX_PARAMS];           // 'F' scaled fraction, 'B' on/off, other integer
    uint8_t par_group[DEV_MAX_PARAMS];       // 1-based
    uint8_t par_format[DEV_MAX_PARAMS];      // decimals 1 or 2, DEV_NO_DECIMALS for none
    char par_access[DEV_MAX_PARAMS];         // 'W' writable
    uint8_t par_flag3[DEV_MAX_PARAMS];
    uint8_t par_hidden[DEV_MAX_PARAMS];
    uint8_t par_hist_code[DEV_MAX_PARAMS];
    uint8_t par_list[DEV_MAX_PARAMS];        // 1-30 value list, 0 plain number
    uint8_t par_units[DEV_MAX_PARAMS];       // 2 pressure, 4 temperature, 16 difference
    uint8_t par_spare[DEV_MAX_PARAMS];
    // Device-specific lists.
    uint16_t polling_indexes[DEV_POLL_LIST_MAX];
    uint8_t rlm_alm_count;
    uint16_t rlm_alm_list[DEV_KEY_LIST_MAX];
    uint8_t summary_set_count;
    uint16_t summary_set[DEV_KEY_LIST_MAX];
    uint8_t summary_msr_count;
    uint16_t summary_msr[DEV_KEY_LIST_MAX];
    uint8_t oi_bdpt_count, si_bdpt_count, ro_bdpt_count, vo_bdpt_count;
    uint16_t oi_bdpt[8], si_bdpt[8], ro_bdpt[8], vo_bdpt[4];
    uint16_t polling_period[DEV_POLL_LIST_MAX];
    uint8_t polling_priority[DEV_POLL_LIST_MAX];
    uint8_t alarm_loaded;
    uint16_t alarm_count;
    char alarm_text[DEV_MAX_ALARMS][DEV_ALARM_TEXT_LEN + 1];
    uint8_t alarm_flag[DEV_MAX_ALARMS];
    dyn_list_rec dyn_list[DEV_DYN_LISTS];
    int32_t user_default[DEV_MAX_PARAMS];
    uint8_t user_hidden[DEV_MAX_PARAMS], user_hist_code[DEV_MAX_PARAMS];
    uint8_t user_alarm_flag[DEV_MAX_ALARMS];
    char user_par_name[DEV_MAX_PARAMS][DEV_PAR_NAME_LEN + 1];
    char user_alarm_text[DEV_MAX_ALARMS][DEV_ALARM_TEXT_LEN + 1];
    char user_group_text[DEV_MAX_GROUPS][DEV_GROUP_TEXT_LEN + 1];
    dyn_list_rec user_dyn_list[DEV_DYN_LISTS];
    device_family_keys family;
};

// The factor that brings a value of 'F' parameter record e (as the description's limits and
// the node's values hold it) to tenths: the description scales such a value by ten to the
// power of its decimals (1: x10, 2: x100; none: x1 in an EDF, x100 in a GDF), while the
// screens, limits and history take tenths.
inline double Generic_tenths_factor(const device_slot& s, int e)
{
    const uint8_t decimals = s.par_format[e];
    if (decimals == 2) return 0.1;
    if (decimals == DEV_NO_DECIMALS) return s.is_edf ? 10.0 : 0.1;
    return 1.0;  // one decimal, as the parsers read any other count
}

// The ten slots, index 0-9.
extern device_slot device_slots[DEVICE_SLOTS];
// Slot 1-10 as the parameters name it (octl_generic_file_idx); null for any other number.
device_slot* Device_slot(int slot);

// Per slot: 1 when some node uses it.
extern uint8_t file_in_use[DEVICE_SLOTS];
// The result of the last description load of each slot (1 loaded); 5, 0, 0, ... at start.
namespace devices {
extern uint8_t errors[DEVICE_SLOTS];
}
// The result of the last reading of device.lst (1 read); 2 at start.
extern uint8_t device_list_error;

// The text column (0-6) of a language: languages 1-6 use their own number, others column 0.
int Text_column_of_language(int language);
// The text column of the current language (sram_language).
int Current_text_column();
