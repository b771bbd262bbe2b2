// Point values and alarm settings of the remote data interface: the value table by point type and
// selector, the status byte with its defrost flags, and the values of generic devices read
// through their device descriptions.
//
// Values are the raw stored values of the database (records as stored, in host order), sent high
// byte first.
#include "network/rlm.h"

#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "alarms/alarms.h"
#include "history/ldp_value.h"
#include "kernel/bytes.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "network/devices/device_slot.h"

namespace {

// Db_geta gets no buffer size, so an element read through record must fit in this many bytes.
constexpr int RECORD_MAX = 64;
constexpr int GN_PARAMS = DEV_MAX_PARAMS;

// A record read whole at the point's bpidx (zeros when it cannot be read).
struct record {
    uint8_t b[RECORD_MAX] = {};
    record(uint16_t pnum, int bpidx)
    {
        // The buffer is cleared again on failure, so nothing a failed read may have left in it is
        // sent as a value.
        if (Db_geta(b, pnum, BPINDEX, bpidx) != AOK) std::memset(b, 0, sizeof b);
    }
    // The offset counts bytes, not words, and is not checked: offset + 1 must stay below
    // RECORD_MAX.
    int w(int offset) const { return get_u16le(b + offset); }
    int bit(int offset, int n) const { return n >= 0 && n < 8 ? (b[offset] >> n) & 1 : 0; }
};

// The stored bytes of a scalar element at bpidx, in host order.
uint32_t Raw(uint16_t pnum, int bpidx)
{
    // The buffer starts at zero so that an element shorter than four bytes is zero-extended:
    // stored bytes FE FF give 0x0000FFFE. A failed read gives 0, which the caller cannot tell from
    // a stored 0.
    uint8_t b[8] = {};
    if (Db_geta(b, pnum, BPINDEX, bpidx) != AOK) return 0;
    return get_u32le(b);
}

// Widens a byte value to two bytes, a zero and then the value, so it takes the same room as a
// word: 1 is sent as 00 01.
void Byte_value(rlm_reply& out, int v)
{
    out.byte(0);
    out.byte(v);
}

// The first unit 1 to 5 whose address parameter holds the node address; 0 when none does.
int Unit_of_address(uint16_t address_pnum, int node)
{
    for (int u = 1; u <= 5; ++u)
        if (Db_getval(address_pnum, u) == node) return u;
    return 0;
}

// Null stands both for a slot that does not exist and for one not loaded, so callers need a single
// test.
const device_slot* Loaded_slot(int slot)
{
    const device_slot* s = Device_slot(slot);
    return s && s->loaded ? s : nullptr;
}

// Of word 1, bit value 2 marks the pack and HVAC families, 8 tells HVAC from pack, and 1 is
// required by Rlm_gn_status.
int Category(int slot, int word) { return int(Db_getval(octl_generic_category, slot, word)); }

// The family word (a 1-based description parameter) a selector names, or -1 when the selector
// names none. Pack and HVAC descriptions (category bit 1) and evaporator descriptions differ.
int Family_word(const device_slot& s, int slot, int selector)
{
    if (Category(slot, 1) & 2) {
        const bool hvac = (Category(slot, 1) & 8) != 0;
        const pack_keys& p = s.family.pack;
        const hvac_keys& h = s.family.hvac;
        switch (selector) {
        case 0: return hvac ? h.index[1] : p.index[1];
        case 1: return hvac ? h.index[2] : p.index[2];
        case 2: return hvac ? h.index[3] : p.index[3];
        case 3: return hvac ? h.in_tmp_snsr : p.index[6];
        // Returning 0 differs from -1: the selector is known but this family has no parameter for
        // it. Rlm_gn_value reports 0 as code 4 and -1 as code 2.
        case 4: return hvac ? 0 : p.index[7];
        case 5: return hvac ? h.index[4] : p.index[4];
        case 7: return hvac ? h.index[5] : p.index[10];
        case 8: return hvac ? 0 : p.index[8];
        case 9: return hvac ? 0 : p.index[9];
        default: return -1;
        }
    }
    const evap_keys& e = s.family.evap;
    // The evaporator groups hold four cases each, so selector 42 gives case_setpoint[2]. Selectors
    // 44 to 51 and 56 to 63 are limits, which Rlm_gn_value resolves through Limit_selector before
    // it comes here.
    if (selector == 19) return e.num_of_cases_idx;
    if (selector == 20) return e.max_cases;
    if (selector >= 21 && selector <= 24) return e.case_status[selector - 21];
    if (selector >= 25 && selector <= 28) return e.case_temp[selector - 25];
    if (selector >= 40 && selector <= 43) return e.case_setpoint[selector - 40];
    if (selector >= 52 && selector <= 55) return e.case_diff[selector - 52];
    return -1;
}

// Limit selectors: {family word, choice}, or false when the selector is no limit.
bool Limit_selector(const device_slot& s, int slot, int selector, int* word, int* choice)
{
    if (Category(slot, 1) & 2) {
        if (Category(slot, 1) & 8) return false;
        const pack_keys& p = s.family.pack;
        // Selectors run in minimum and maximum pairs: 10 and 11 belong to index[8], 12 and 13 to
        // index[9]. Selector 13 gives choice (13 - 10) % 2 = 1, the maximum of index[9].
        if (selector >= 10 && selector <= 13) {
            *word = selector <= 11 ? p.index[8] : p.index[9];
            *choice = (selector - 10) % 2;
            return true;
        }
        return false;
    }
    const evap_keys& e = s.family.evap;
    // Here four minima come first and then four maxima. Selector 50 gives entry (50 - 44) % 4 = 2
    // with choice 1, the maximum of case_setpoint[2].
    if (selector >= 44 && selector <= 51) {
        *word = e.case_setpoint[(selector - 44) % 4];
        *choice = selector >= 48;
        return true;
    }
    if (selector >= 56 && selector <= 63) {
        *word = e.case_diff[(selector - 56) % 4];
        *choice = selector >= 60;
        return true;
    }
    return false;
}

// Defrost membership of a sensor: the circuit whose case-temperature sensor it is.
bool Sensor_in_defrosting_circuit(int bpidx)
{
    // The database is searched from circuit to sensor, up to 5 * 40 * 15 = 3000 reads for a sensor
    // that belongs to no circuit. The first match decides, even if a later circuit names the same
    // sensor.
    for (int sg = 1; sg <= 5; ++sg)
        for (int ct = 1; ct <= 40; ++ct)
            for (int k = 1; k <= 15; ++k)
                if (Db_getval(rfct_case_temp, sg, ct, k) == bpidx) {
                    const int status = int(Db_getval(rfct_algo_status, sg, ct));
                    return status >= 2 && status <= 4;
                }
    return false;
}

}  // namespace

// Returns 2 or 0, a bit ready to be ORed into the status byte next to the alarm bits.
uint8_t Rlm_defrost_flag(const bp_addr& point)
{
    const int i = point.bpidx;
    // An index of 0 is no point. Without this test it would match any rfct_case_temp element that
    // holds 0.
    if (i == 0) return 0;
    switch (point.type) {
    case 2: return Sensor_in_defrosting_circuit(i) ? 2 : 0;
    case 4: {
        const int s = int(Db_getval(octl_regulator_status, BPINDEX, i));
        return s == 4 || s == 5 || s == 6 || s == 17 ? 2 : 0;
    }
    case 11: return record(octl_dm_current_value, i).bit(1, 1) ? 2 : 0;
    case 13: return record(octl_dc_status, i).bit(18, 1) ? 2 : 0;
    default: return 0;
    }
}

// The family word is 1-based, so word 1 reads entry 0 of the limit arrays. Word 0, a negative word
// or one above GN_PARAMS gives 0. Whether the slot is loaded is not tested here; Rlm_gn_value has
// done that before it calls.
int32_t Rlm_gn_limit(int family_word, int choice, int slot)
{
    const device_slot* s = Device_slot(slot);
    if (!s || family_word <= 0 || family_word > GN_PARAMS) return 0;
    return choice == 0 ? s->par_min[family_word - 1] : s->par_max[family_word - 1];
}

// Failures come back as small numbers in place of the value: 0 for an index out of range, 1 for no
// loaded description, 2 or 3 for a selector unknown to the family, 4 for a parameter the
// description lacks.
int32_t Rlm_gn_value(int bpidx, int selector)
{
    if (bpidx <= 0 || bpidx > 120) return 0;
    const int slot = int(Db_getval(octl_generic_file_idx, BPINDEX, bpidx));
    const device_slot* s = Loaded_slot(slot);
    if (!s) return 1;
    // Packs two category bits into one number: bit 1 of word 1 becomes bit 0, and bit 0 of word 2
    // becomes bit 1. Words 2 and 1 give 1 | 2 = 3.
    if (selector == 100) return ((Category(slot, 1) >> 1) & 1) | ((Category(slot, 2) & 1) << 1);
    int word = 0, choice = 0;
    // Limits must be tried first, because Family_word answers -1 for their selectors. They come
    // from the description, not from the device's current values.
    if (Limit_selector(*s, slot, selector, &word, &choice)) return Rlm_gn_limit(word, choice, slot);
    word = selector == 99 ? s->main_switch_par : Family_word(*s, slot, selector);
    if (word < 0) return (Category(slot, 1) & 2) ? 2 : 3;
    if (word == 0 || word > GN_PARAMS) return 4;
    const int32_t v = Db_getval(octl_generic_value, bpidx, word);
    // Parameters of type 'B' are reduced to 0 or 1, whatever nonzero number is stored.
    return s->par_type[word - 1] == 'B' ? (v != 0 ? 1 : 0) : v;
}

// Gives the defrost bit of one case of a generic device: the case's status value is looked up in
// its description list, and the position found there selects a code, of which 2 means defrost.
uint8_t Rlm_gn_status(const bp_addr& point, int selector)
{
    if (point.type != 16 || point.bpidx == 0 || point.node == 0) return 0;
    if (Db_getval(dbsy_node_status, 17, point.node) == 0) return 0;
    const int slot = int(Db_getval(octl_generic_file_idx, BPINDEX, point.bpidx));
    const device_slot* s = Loaded_slot(slot);
    if (!s || (Category(slot, 1) & 1) == 0 || selector < 21 || selector > 28) return 0;
    const evap_keys& e = s->family.evap;
    // Selectors 21 to 24 and 25 to 28 name the same four cases, so 22 and 26 both use
    // reg_status[1].
    const int index = e.reg_status[(selector - 21) % 4];
    if (index <= 0 || index > GN_PARAMS) return 0;
    const int32_t value = Db_getval(octl_generic_value, point.bpidx, index);
    if (value < 0 || value > 100) return 0;
    const int list = s->par_list[index - 1];
    if (list < 1 || list > DEV_DYN_LISTS) return 0;
    const dyn_list_rec& l = s->dyn_list[list - 1];
    // The position in the list, not the value, indexes status_mlc_codes: a value of 7 found at k =
    // 2 is judged by status_mlc_codes[2]. The first match decides.
    for (int k = 0; k < l.count && k < DEV_DYN_ENTRIES; ++k)
        if (l.value[k] == value)
            return k < e.status_mlc_count && k < DEV_DYN_ENTRIES && e.status_mlc_codes[k] == 2 ? 2 : 0;
    return 0;
}

// Appends the value as two or four bytes, depending on type and selector, and hands the status
// back separately so that the caller chooses where it goes. For an unknown type it returns false,
// with nothing appended and the outputs untouched. Both output pointers may be null.
bool Rlm_point_value(rlm_reply& out, const bp_addr& point, int sel, uint8_t* status, bool* status_wanted)
{
    const int i = point.bpidx;
    uint8_t st = Point_alarm_state(&point);
    bool with_status = true;
    switch (point.type) {
    case 0:
    case 1: Byte_value(out, int(Db_getval(digi_current_value, BPINDEX, i))); break;
    case 2:
    case 3: out.word(int(Raw(anlg_current_value, i))); break;
    case 4: {
        if (sel == 0 || sel == 1) {
            out.word(int(Raw(sel == 0 ? octl_case_temp : octl_target_temp, i)));
            break;
        }
        // Selectors 2 to 7 need a nonzero octl_qrc524_ver and otherwise read as 0; selectors 0 and
        // 1 were served above without that condition.
        const bool fitted = Db_getval(octl_qrc524_ver, BPINDEX, i) != 0;
        const record r(octl_52_current_value, i);
        // Byte offsets in the record, indexed by selector - 2: selector 4 reads the word at offset
        // 12.
        static constexpr int words[] = {4, 10, 12, 14};
        if (!fitted || sel < 2 || sel > 7) Byte_value(out, 0);
        else if (sel <= 5) out.word(r.w(words[sel - 2]));
        else Byte_value(out, r.b[sel == 6 ? 8 : 6]);
        break;
    }
    case 5: {
        const record r(octl_rtc_current_value, i);
        static constexpr int words[] = {6, 8, 10, 14, 12, 0, 2, 4};
        if (sel >= 0 && sel <= 7) out.word(r.w(words[sel]));
        else if (sel >= 8 && sel <= 15) Byte_value(out, r.bit(21, sel - 8));
        else if (sel >= 16 && sel <= 19) Byte_value(out, r.bit(20, sel - 16));
        else if (sel >= 20 && sel <= 22) out.word(record(octl_rtc_current_value2, i).w((sel - 20) * 2));
        else Byte_value(out, 0);
        // Byte 20 is shared: its low four bits are the values of selectors 16 to 19, its high four
        // bits are added to the status.
        st = uint8_t(st | (r.b[20] & 0xF0));
        break;
    }
    case 6:
        // An unknown selector still gets four bytes, so the length for this type does not depend
        // on the selector.
        if (sel == 0 || sel == 1) out.u32(Raw(sel == 0 ? octl_emon_cur_kw : octl_emon_acc_kwh, i));
        else out.u32(0);
        break;
    case 7: {
        // The state is stored by panel number, so the node address is first turned into a panel.
        // An address no panel has gives 0.
        const int panel = Unit_of_address(lite_panel_addr, point.node);
        Byte_value(out, panel != 0 && Db_getval(lite_powerlink_state, panel, sel + 1) != 0 ? 1 : 0);
        break;
    }
    case 8: {
        static constexpr uint16_t values[] = {octl_vfx_output_pct_in, octl_vfx_output_hz_in, octl_vfx_drv_current_in};
        if (sel >= 0 && sel <= 2) out.word(int(Raw(values[sel], i)));
        else Byte_value(out, 0);
        break;
    }
    case 9: {
        static constexpr uint16_t bytes[] = {octl_bitz_comp_status, octl_bitz_loader_1, octl_bitz_loader_2,
                                             octl_bitz_oil_valve};
        if (sel >= 0 && sel <= 3) Byte_value(out, int(Db_getval(bytes[sel], BPINDEX, i)));
        else if (sel == 4) out.word(int(Raw(octl_bitz_status_in, i)));
        else Byte_value(out, 0);
        break;
    }
    case 10:
        Byte_value(out, 0);
        // The alarm state fetched above is discarded, so this type reports zero for both value and
        // status.
        st = 0;
        break;
    case 11: {
        const record r(octl_dm_current_value, i);
        static constexpr int words[] = {8, 10, 24, 12, 14, 16, 18, 20, 22};
        if (sel >= 0 && sel <= 8) out.word(r.w(words[sel]));
        else if (sel == 9) Byte_value(out, r.bit(6, 0) && r.bit(1, 0) ? 1 : 0);
        else if (sel >= 10 && sel <= 13) Byte_value(out, r.bit(1, sel - 9));
        else Byte_value(out, 0);
        break;
    }
    case 12: {
        if (!(have_ct_status && have_ct_temps && have_ct_channels)) {
            Byte_value(out, 0);
            // Tells Rlm_values to send a zero status byte, since the records behind the value are
            // not available.
            with_status = false;
            break;
        }
        const record status_rec(hvac_ct_nvostatus, i), chan(hvac_ct_nvochanvals, i), temps(hvac_ct_nvotemps, i);
        static constexpr int chan_words[] = {0, 2, 4, 6, 16, 18, 20};
        static constexpr int temp_words[] = {6, 2, 12, 8, 4};
        // The 23 flags run on from byte 6, eight to a byte: selector 17 is bit 1 of byte 6 + 2 =
        // 8.
        if (sel >= 0 && sel <= 22) Byte_value(out, status_rec.bit(6 + sel / 8, sel % 8));
        else if (sel == 23) Byte_value(out, status_rec.b[19]);
        else if (sel == 24) Byte_value(out, status_rec.b[18]);
        else if (sel >= 25 && sel <= 31) out.word(chan.w(chan_words[sel - 25]));
        else if (sel == 32 || sel == 33) {
            // The point's air handler number leads to its humidity sensor type, which decides the
            // pair of words: offsets 22 and 24 for type 0, otherwise 26 and 28. Selector 33 with
            // type 1 reads offset 28.
            const int ahu = int(Db_getval(hvac_ct_ah_num, BPINDEX, i));
            const bool plain = Db_getval(hvac_ct_humidity_snsr_type, ahu) == 0;
            out.word(chan.w(plain ? (sel == 32 ? 22 : 24) : (sel == 32 ? 26 : 28)));
        } else if (sel >= 35 && sel <= 38) Byte_value(out, chan.bit(30, sel - 35));
        else if (sel >= 39 && sel <= 43) out.word(temps.w(temp_words[sel - 39]));
        else Byte_value(out, 0);
        break;
    }
    case 13: {
        // All four flags must be set, even though a selector reads only one of the records.
        if (!(have_jqv_status && have_jqv_sys_temps && have_jqv_val1 && have_jqv_val2)) {
            Byte_value(out, 0);
            with_status = false;
            break;
        }
        if (sel >= 0 && sel <= 3) out.word(record(octl_dc_system_temps, i).w(sel * 2));
        else if (sel >= 4 && sel <= 7) out.word(record(octl_dc_input_val1, i).w((sel - 4) * 2));
        else if (sel >= 8 && sel <= 14) Byte_value(out, record(octl_dc_status, i).bit(25, sel - 8));
        else Byte_value(out, 0);
        break;
    }
    case 14: {
        const int unit = Unit_of_address(lite_ch_addr, point.node);
        Byte_value(out, unit != 0 && Db_getval(lite_cutler_state, unit, sel + 1) != 0 ? 1 : 0);
        break;
    }
    case 16:
        out.u32(uint32_t(Rlm_gn_value(i, sel)));
        // The status is replaced here, not extended: the alarm state of a generic device is asked
        // for per selector, and its defrost bit comes from Rlm_gn_status.
        st = uint8_t(Rlm_gn_status(point, sel) | Get_point_alarm_state(&point, sel, 1));
        break;
    default: return false;
    }
    if (point.type == 2 || point.type == 3 || point.type == 4 || point.type == 11 || point.type == 12 ||
        point.type == 13)
        st = uint8_t(st | Rlm_defrost_flag(point));
    if (status) *status = st;
    if (status_wanted) *status_wanted = with_status;
    return true;
}

namespace {

// One tag byte, four bytes of point address and one selector byte.
constexpr int ITEM_SIZE = 6;
// Room for the results of every item a request can hold (87 items of at most 6 bytes).
constexpr int WORK_SIZE = (RLM_MAX_DATA / ITEM_SIZE + 1) * ITEM_SIZE;

// Walks the value items of a request; calls add(tag, point, selector) for each decoded point.
template <class Add>
void Walk_items(rlm_request& req, const char* trace_name, Add add)
{
    for (int start = 0; start < req.data_len; start += ITEM_SIZE) {
        uint8_t item[ITEM_SIZE];
        for (int k = 0; k < ITEM_SIZE; ++k) item[k] = req.at(start + k);
        bp_addr p{};
        Rlm_item_point(&p, item + 1);
        // An item that names no point gets no result at all. The tag in front of each result tells
        // the requester which items were answered.
        if (p.bpidx == 0) continue;
        if (Rlm_trace_on())
            PcPrintf("%s  ntype:%d node:%d mod:%d pt:%d\n", trace_name, p.type, p.node, p.module, p.point);
        add(item[0], p, item[5]);
    }
}

// Copies the work buffer to the reply, or drops it whole when it does not fit.
int Finish(rlm_request& req, const rlm_reply& work, const char* error)
{
    // The work buffer can hold more than RLM_MAX_DATA, so the length has to be tested apart from
    // ok().
    if (!work.ok() || work.length() > RLM_MAX_DATA) {
        PcPrintf("%s", error);
        return 0;
    }
    std::memcpy(req.data(), work.buffer(), size_t(work.length()));
    return work.length();
}

}  // namespace

// Each result is the tag, the value and a status byte: 4 bytes for a two-byte value, 6 for a
// four-byte one. Results are built in a separate buffer because the reply overwrites the request
// data that Walk_items is still reading.
int Rlm_values(rlm_request& req)
{
    uint8_t buffer[WORK_SIZE];
    rlm_reply work(buffer, WORK_SIZE);
    Walk_items(req, "RLM_VAL", [&](uint8_t tag, const bp_addr& p, int selector) {
        // Must come before the tag is written, or a tag without a value would shift the results
        // that follow.
        if (p.type == 15) return;
        work.byte(tag);
        uint8_t status = 0;
        bool with_status = true;
        Rlm_point_value(work, p, selector, &status, &with_status);
        work.byte(with_status ? status : 0);
    });
    return Finish(req, work, "RLM_VALUES error\n");
}

// Answers for a single point: its index, its alarm state and its value. The request holds the unit
// at byte 2, the point address at bytes 3 to 6 and the selector at byte 7.
int Rlm_info(rlm_request& req)
{
    if (req.data_len != 8) {
        PcPrintf("RLM_INFO length wrong: %d\n", req.data_len);
        return 0;
    }
    // Set before the checks below, so it also holds when the request is refused with length 0.
    req.reply_unit = req.at(2);
    uint8_t item[4];
    for (int k = 0; k < 4; ++k) item[k] = req.at(3 + k);
    bp_addr p{};
    Rlm_item_point(&p, item);
    if (req.at(2) != this_unit_addr || p.bpidx == 0) return 0;
    if (p.type == 4 || p.type == 11 || p.type == 13 || p.type >= 15) return 0;
    rlm_reply out(req, 8);
    out.byte(p.bpidx);
    // This is the alarm state alone. The status of Rlm_point_value, with its defrost bit, is not
    // asked for, hence the null pointers below.
    out.byte(Point_alarm_state(&p));
    Rlm_point_value(out, p, req.at(7), nullptr, nullptr);
    return out.length();
}

namespace {

// The alarm-configuration indexes of the low and high limit of what a sensor measures; false for
// a sensor without limits of its own.
bool Sensor_limits(int bpidx, uint16_t* lo, uint16_t* hi)
{
    // Works backwards from the board point to the parameter it feeds and that parameter's
    // dimensions, which then index the alarm tables. The second dimension matters only for oil
    // pressure.
    const uint16_t pnum = uint16_t(Db_getval(boot_anlg_pnum, BPINDEX, bpidx));
    const int d1 = int(Db_getval(boot_anlg_dim1, BPINDEX, bpidx));
    const int d2 = int(Db_getval(boot_anlg_dim2, BPINDEX, bpidx));
    if (pnum == rfsg_sctn_psi) {
        *lo = uint16_t(Db_getval(almr_lo_suction_psi, d1));
        *hi = uint16_t(Db_getval(almr_hi_suction_psi, d1));
    } else if (pnum == rfcp_oil_psi) {
        *lo = uint16_t(Db_getval(almr_lo_oil_psi, d1, d2));
        *hi = uint16_t(Db_getval(almr_hi_oil_psi, d1, d2));
    } else if (pnum == rfcd_dsch_psi) {
        *lo = uint16_t(Db_getval(almr_lo_dsch_psi, d1));
        *hi = uint16_t(Db_getval(almr_hi_dsch_psi, d1));
    } else {
        return false;
    }
    return true;
}

// Appends one limit as a word. 0xFFFF means no alarm is configured and is sent as 0, as is a limit
// that cannot be read.
void Limit(rlm_reply& out, uint16_t index)
{
    if (index == 0xFFFF) {
        out.word(0);
        return;
    }
    uint8_t b[4] = {};
    // The alarm index counts from 0 and database elements from 1, so index 0 reads element 1.
    if (Db_geta(b, acfg_setpoint, index + 1) != AOK) std::memset(b, 0, sizeof b);
    out.word(get_u16le(b));
}

}  // namespace

// Every decoded point gets five bytes: the tag, the low limit and the high limit. The selector is
// ignored.
int Rlm_alarm_setp(rlm_request& req)
{
    uint8_t buffer[WORK_SIZE];
    rlm_reply work(buffer, WORK_SIZE);
    Walk_items(req, "RLM_ALM", [&](uint8_t tag, const bp_addr& p, int) {
        work.byte(tag);
        uint16_t lo = 0xFFFF, hi = 0xFFFF;
        if (p.type == 2 && Sensor_limits(p.bpidx, &lo, &hi)) {
            Limit(work, lo);
            Limit(work, hi);
        } else {
            // Points without limits still get four zero bytes, which keeps all results the same
            // length.
            work.zeros(4);
        }
    });
    return Finish(req, work, "RLM_ALARM_SETP error\n");
}
