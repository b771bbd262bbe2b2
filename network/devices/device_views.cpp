// Lookups of the device descriptions for screens, alarms, history and control; see
// device_views.h.
#include "Database/board_points.h"

#include <cstdio>
#include <cstring>

#include "network/devices/device_views.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "kernel/text_utils.h"

// Answers questions about loaded descriptions with copied texts, counts and numbers. Lookups that
// go through Loaded_slot get null for a bad number or an unloaded slot and then return an empty
// text, 0 or false. Beside the slots, descs keeps a short form of each one for control, which
// Build_device_desc derives and which must be rebuilt whenever its slot changes. Loaded_slot
// counts slots from 1, while Build_device_desc and the group functions count from 0.
const char did_mun168_010x[] = "MUN168_010x";
const char qr7_device[] = "CASE";

namespace {

device_desc descs[DEVICE_SLOTS];

const device_slot* Loaded_slot(int fx)
{
    const device_slot* s = Device_slot(fx);
    return s != nullptr && s->loaded ? s : nullptr;
}

bool User_texts() { return Db_getval(octl_gn_user_enable) != 0; }

// The parameter's name in the chosen copy; null when the slot does not name the parameter.
const char* Param_name(const device_slot* s, int index, bool user)
{
    // The array size is tested as well as par_count, so a count that is too large cannot lead past
    // the names.
    if (s == nullptr || index < 1 || index > s->par_count || index > DEV_MAX_PARAMS) return nullptr;
    return user ? s->user_par_name[index - 1] : s->par_name[index - 1];
}

}  // namespace

void Clear_device_slots()
{
    std::memset(device_slots, 0, sizeof device_slots);
    // The derived descriptions go with the slots, or Device_desc_of_slot would still describe
    // erased ones.
    Device_descs_reset();
}

void Device_param_name(int fx, int pnum, char* out, int size)
{
    if (out == nullptr || size <= 0) return;
    out[0] = 0;
    const char* name = Param_name(Loaded_slot(fx), pnum, User_texts());
    if (name != nullptr) std::snprintf(out, size_t(size), "%s", name);
}

int Device_list_count(int fx, int list)
{
    const device_slot* s = Loaded_slot(fx);
    if (s == nullptr || list < 1 || list > DEV_DYN_LISTS) return 0;
    const int count = s->dyn_list[list - 1].count;   // the count lives in the base list only
    return count < DEV_DYN_ENTRIES ? count : DEV_DYN_ENTRIES;
}

void Device_list_text(char* out, int fx, int list, int k, bool user_texts)
{
    out[0] = 0;
    // Entries k count from 0, lists from 1. A nonzero count proves that the slot is loaded and the
    // list number valid, so s needs no null test below.
    if (k < 0 || k >= Device_list_count(fx, list)) return;
    const device_slot* s = Loaded_slot(fx);
    const dyn_list_rec& l = user_texts ? s->user_dyn_list[list - 1] : s->dyn_list[list - 1];
    std::snprintf(out, GENERIC_TEXT_SIZE, "%.*s", DEV_LIST_TEXT_LEN, l.text[k]);
}

int Device_point_count(int fx)
{
    const device_slot* s = Loaded_slot(fx);
    return s == nullptr ? 0 : (s->xml_count < DEV_MAX_XML ? s->xml_count : DEV_MAX_XML);
}

void Device_point_name(char* out, int fx, int k)
{
    out[0] = 0;
    const device_slot* s = Loaded_slot(fx);
    if (s == nullptr || k < 1 || k > Device_point_count(fx)) return;
    const xml_name_rec& x = s->xml_name[k - 1];
    // The text is preferred, and the name stands in when it is empty.
    std::snprintf(out, GENERIC_TEXT_SIZE, "%s", x.text[0] != 0 ? x.text : x.name);
}

char Device_param_access(int fx, int index)
{
    const device_slot* s = Loaded_slot(fx);
    if (s == nullptr || index < 1 || index > s->par_count) return 0;
    return s->par_access[index - 1];
}

bool Device_alarm_text(int fx, int entry, char* out)
{
    out[0] = 0;
    const device_slot* s = Loaded_slot(fx);
    if (s == nullptr || !s->alarm_loaded || entry < 1 || entry > s->alarm_count || entry > DEV_MAX_ALARMS)
        return false;
    const char* text = User_texts() ? s->user_alarm_text[entry - 1] : s->alarm_text[entry - 1];
    std::snprintf(out, GENERIC_TEXT_SIZE, "%.*s", DEV_ALARM_TEXT_LEN, text);
    return true;
}

bool Device_slot_loaded(int slot) { return Loaded_slot(slot) != nullptr; }

// List 0 is the general alarm list and 1-4 are the case lists, so list 2 copies rlm_case_alm[1].
// The caller's array needs room for 30 numbers, since the count is cut to that.
int Device_slot_alarm_list(int slot, int list, uint16_t* numbers)
{
    const device_slot* s = Loaded_slot(slot);
    if (s == nullptr || numbers == nullptr || list < 0 || list > DEV_EVAP_CASES) return 0;
    const uint16_t* from = s->rlm_alm_list;
    int count = s->rlm_alm_count;
    if (list > 0) {
        from = s->family.evap.rlm_case_alm[list - 1];
        count = s->family.evap.rlm_case_alm_count[list - 1];
    }
    if (count > DEVICE_ALARM_LIST_MAX) count = DEVICE_ALARM_LIST_MAX;
    std::memcpy(numbers, from, sizeof(uint16_t) * size_t(count));
    return count;
}

device_desc* Device_desc_of_slot(int slot)
{
    if (slot < 1 || slot > DEVICE_SLOTS) return nullptr;
    return &descs[slot - 1];
}

void Build_device_desc(int slot_index)
{
    if (slot_index < 0 || slot_index >= DEVICE_SLOTS) return;
    device_desc& d = descs[slot_index];
    // Emptied first, so an unloaded slot ends with a zeroed description.
    d = device_desc{};
    const device_slot& s = device_slots[slot_index];
    if (!s.loaded) return;
    const evap_keys& e = s.family.evap;
    d.defrost_state_param = e.case_defrost;
    d.channel_count_param = e.num_of_cases_idx;
    d.mlc_style = e.mlc_target_type == 1 ? 1 : 0;
    const int codes = e.status_mlc_count < DEVICE_STATUS_ENTRIES ? e.status_mlc_count : DEVICE_STATUS_ENTRIES;
    for (int c = 0; c < DEVICE_CHANNELS; ++c) {
        device_channel_desc& ch = d.channel[c];
        ch.temp_param = e.case_temp[c];
        // The style decides which pair fills the two bands: set point and difference for style 1,
        // cut-in and cut-out otherwise.
        ch.band1_param = d.mlc_style == 1 ? e.case_setpoint[c] : e.case_cutin[c];
        ch.band2_param = d.mlc_style == 1 ? e.case_diff[c] : e.case_cutout[c];
        ch.status_param = e.case_status[c];
        ch.status_count = uint8_t(codes);
        for (int i = 0; i < codes; ++i) {
            // The status value is the position in the code list: if status_mlc_codes[2] is 5,
            // value 2 has kind 5.
            ch.status_value[i] = i;
            ch.status_kind[i] = e.status_mlc_codes[i];
        }
    }
}

int Device_status_kind(const device_channel_desc& ch, int32_t value)
{
    const int n = ch.status_count < DEVICE_STATUS_ENTRIES ? ch.status_count : DEVICE_STATUS_ENTRIES;
    for (int i = 0; i < n; ++i) {
        if (ch.status_value[i] == value) return ch.status_kind[i];
    }
    // A value that is not in the table gets kind 1.
    return 1;
}

void Device_descs_reset() { std::memset(descs, 0, sizeof descs); }

// ---- Groups and evaporator sections ----

namespace {

// A description that states no group count, or too many, uses every group slot.
int Groups(const device_slot& s) { return s.group_count == 0 || s.group_count > DEV_MAX_GROUPS ? DEV_MAX_GROUPS : s.group_count; }

}  // namespace

int Generic_group_count(int slot, uint16_t mask)
{
    const device_slot* s = Loaded_slot(slot + 1);
    if (!s) return 0;
    int n = 0;
    // A group is counted when its code shares no bit with the mask. Codes 1, 4 and 2 with mask 4
    // give 2, and mask 0 counts every group.
    for (int g = 0; g < Groups(*s); ++g)
        if ((s->group_code[g] & mask) == 0) ++n;
    return n;
}

int Generic_group_at(int slot, int k, uint16_t mask)
{
    const device_slot* s = Loaded_slot(slot + 1);
    if (!s || k <= 0) return 0;
    // The mask test stands first so that k falls only for groups that pass. With codes 1, 4 and 2,
    // mask 4 and k 2, the result is group 3. Results count from 1, and 0 means there is no such
    // group.
    for (int g = 0; g < Groups(*s); ++g)
        if ((s->group_code[g] & mask) == 0 && --k == 0) return g + 1;
    return 0;
}

// Judges the circuit by its first evaporator node. Without a valid node or a description slot, or
// with the pack bit in the category, the count is 0. A multi-case description supplies its own
// count; otherwise the configured number of nodes in the circuit is returned.
int32_t Circuit_evaporator_count(int32_t sg0, int32_t ct0, uint8_t* is_multi)
{
    constexpr int32_t CATEGORY_PACK = 2, SUBCATEGORY_MULTI = 1;
    if (is_multi) *is_multi = 0;
    bp_addr node{};
    if (Bp_addr_get(&node, rfgn_addr, sg0 + 1, ct0 + 1, 1) != AOK || node.type == BP_INVALID || node.bpidx == 0) return 0;
    const int n = int(node.bpidx);
    const int32_t slot = Db_getval(octl_generic_file_idx, BPINDEX, n);
    if (slot == 0) return 0;
    if (Db_getval(octl_generic_category, slot, 1) & CATEGORY_PACK) return 0;
    if (Db_getval(octl_generic_category, slot, 2) & SUBCATEGORY_MULTI) {
        const device_slot* s = Device_slot(int(slot));
        // This is the number of the parameter that holds the case count, not the count itself. If
        // it is 12 and the node's value 12 is 3, the result is 3. No such parameter, or a value of
        // 0, gives one case.
        const int q = s ? int(s->family.evap.num_of_cases_idx) : 0;
        int32_t m = q >= 1 ? Db_getval(octl_generic_value, n, q) : 1;
        if (m == 0) m = 1;
        if (is_multi) *is_multi = 1;
        return m;
    }
    return Db_getval(rfgn_num_of_gn_in_circ, sg0 + 1, ct0 + 1);
}
