// Parameter access and operator commands of the remote data interface.
//
// Set points are read raw with their limits and written with the database's global writes, so
// limits and change hooks apply and the change reaches the partner units. Writes and commands
// name the user (user slot and account position) they act for: that user must be the one the
// requester logged in as, and its level must cover the equipment (rlm_access.h), or the request
// is refused and logged. Every effective change is recorded in the audit trail under that
// user. Access codes are never read out.
#include "network/rlm.h"
#include "network/rlm_access.h"
#include "network/rlm_params.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/param_info.h"
#include "ids/field_phrases.h"
#include "network/nodes/octl.h"
#include "kernel/bytes.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "network/devices/device_slot.h"
#include "network/nodes/generic_writes.h"
#include "network/nodes/node_requests.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

constexpr int TEMP_FORMAT = 18;        // data format of temperatures
constexpr uint16_t UNIT_TEXTS = 6464;  // phrase list of the unit texts
constexpr uint16_t ZONE_NAMES = 6334;  // phrase list of the lighting zone names
constexpr int ZONE_USER_NAME = 0;      // lite_zone_name_type of a user-defined name
constexpr int LIGHT_ZONES = 30;
constexpr int SUCTION_GROUPS = 5;
constexpr int CIRCUITS = 40;
constexpr int CASES = 15;
constexpr int CLS_STAGES = 6;
constexpr int MMIT_TASK = 201;
constexpr uint8_t TYPE_GN = 16;

// The reason of an output override refused for want of a login that covers it (data[0]).
constexpr uint8_t RLM_REFUSED_ACCESS = 4;
// ... and of one the point did not take (its change hook refused it).
constexpr uint8_t RLM_REFUSED_STORE = 5;

// Parameters whose values are secrets: never read out.
bool Is_secret(int pnum)
{
    return pnum == syst_auth_codes || pnum == syst_acct_codes || pnum == syst_auth_view_password ||
           pnum == hvac_h6_auth;
}

// Moves a value 0.01 away from zero (the set-point rounding of the front end's tenths).
float Away(float v) { return v + (v < 0 ? -0.01f : 0.01f); }
int Tenths(float v) { return int(Away(v) * 10.0f); }

void Audit_set_point(int slot, int account, uint16_t phrase, const char* name, float old_value, float new_value)
{
    const char* unit = Get_list_text_lang(UNIT_TEXTS, Fmt_unit_select(TEMP_FORMAT), rlm_lang);
    char line2[96];
    std::snprintf(line2, sizeof line2, Get_phrase_lang(FPH_Rlm_set_from, rlm_lang),
                  double(Fmt_to_display(old_value, TEMP_FORMAT)), unit,
                  double(Fmt_to_display(new_value, TEMP_FORMAT)), unit);
    Rlm_audit(rlm_user{slot, account}, phrase, name, line2);
}

void Audit_command(int slot, int account, uint16_t phrase, const char* name, uint16_t command_text)
{
    char line2[64];
    Rlm_audit(rlm_user{slot, account}, phrase, name, Rlm_set_to_text(line2, sizeof line2, command_text));
}

struct write_request {
    int slot;
    int account;
};

// A circuit set point (target or range) of suction group i1, circuit i2; the status byte.
uint8_t Write_circuit_sp(const write_request& w, int pnum, const uint8_t idx[3], int16_t value, uint16_t phrase)
{
    if (!Rlm_may("set-point write", rlm_action::refrigeration, w.slot, w.account, nullptr)) return RLM_NOT_WRITTEN;
    if (idx[0] < 1 || idx[0] > SUCTION_GROUPS || idx[1] < 1 || idx[1] > CIRCUITS) return RLM_NOT_WRITTEN;
    const float old_value = Db_getfval(uint16_t(pnum), idx[0], idx[1]);
    const float new_value = Away(value / 10.0f);
    if (last_get_err != AOK || Tenths(old_value) == Tenths(new_value)) return RLM_NOT_WRITTEN;
    char name[40] = "";
    const int k = idx[2] >= 1 && idx[2] <= CASES ? idx[2] : 1;
    const uint8_t sensor = Db_checkbp(rfct_case_temp, idx[0], idx[1], k);
    if (sensor != 0) Db_gets_in_lang(name, rlm_lang, anlg_name, BPINDEX, sensor);
    // Only a change the database took is recorded.
    const int st = Gl_putfval(new_value, uint16_t(pnum), idx[0], idx[1]);
    if (st == AOK) Audit_set_point(w.slot, w.account, phrase, name, old_value, new_value);
    return uint8_t(st);
}

// A cooling-stage target of an air handler; the stages above keep their spacing.
uint8_t Write_cooling_target(const write_request& w, const uint8_t idx[3], int16_t value)
{
    if (!Rlm_may("set-point write", rlm_action::hvac, w.slot, w.account, nullptr)) return RLM_NOT_WRITTEN;
    const int u = idx[0];
    const int stage = idx[1];
    if (stage < 1 || stage > CLS_STAGES) return RLM_NOT_WRITTEN;
    const float old_value = Db_getfval(hvcl_target, u, stage);
    const float new_value = Away(value / 10.0f);
    if (last_get_err != AOK || Tenths(old_value) == Tenths(new_value)) return RLM_NOT_WRITTEN;
    float old_stage[CLS_STAGES + 1] = {};
    for (int k = 1; k <= CLS_STAGES; ++k) old_stage[k] = Db_getfval(hvcl_target, u, k);
    char name[40] = "";
    Db_gets_in_lang(name, rlm_lang, hvac_unit_name, u);
    const int st = Gl_putfval(new_value, hvcl_target, u, stage);
    if (st == AOK) Audit_set_point(w.slot, w.account, FPH_Rlm_target, name, old_value, new_value);
    if (st == AOK && stage < CLS_STAGES) {
        const float spacing = old_stage[stage + 1] - old_stage[stage];
        // The stages above the written one follow it; the written stage keeps its new value.
        for (int k = stage + 1; k <= CLS_STAGES; ++k) Gl_putfval(new_value + float(k - stage) * spacing, hvcl_target, u, k);
    }
    return uint8_t(st);
}

bool Is_generic_reference(int pnum) { return pnum >= RLM_GN_CASE_SP && pnum <= RLM_GN_PACK_COND_SP; }

// The generic node a pseudo reference names: case set points through rfgn_addr at the three
// indexes, pack set points through rfgn_pack at the first.
uint8_t Generic_node(int pnum, const uint8_t idx[3])
{
    bp_addr a;
    return pnum <= RLM_GN_CASE_DIFF ? Rlm_generic_point(&a, rfgn_addr, idx[0], idx[1], idx[2])
                                    : Rlm_generic_point(&a, rfgn_pack, idx[0]);
}

// The Rlm_gn_value selectors of a pseudo reference for case n: value, minimum, maximum.
void Generic_selectors(int pnum, int n, int out[3])
{
    switch (pnum) {
    case RLM_GN_CASE_SP: out[0] = 39 + n, out[1] = 43 + n, out[2] = 47 + n; break;
    case RLM_GN_CASE_DIFF: out[0] = 51 + n, out[1] = 55 + n, out[2] = 59 + n; break;
    case RLM_GN_PACK_COMP_SP: out[0] = 8, out[1] = 10, out[2] = 11; break;
    default: out[0] = 9, out[1] = 12, out[2] = 13; break;
    }
}

// The description parameter (1-based, 0 none) a pseudo reference writes for case n.
int Generic_param(const device_slot& d, int pnum, int n)
{
    switch (pnum) {
    case RLM_GN_CASE_SP: return d.family.evap.case_setpoint[n - 1];
    case RLM_GN_CASE_DIFF: return d.family.evap.case_diff[n - 1];
    case RLM_GN_PACK_COMP_SP: return d.family.pack.index[8];
    default: return d.family.pack.index[9];
    }
}

// A set point of a generic device, written raw to the cache and sent to the device; the status
// byte.
uint8_t Write_generic_sp(const write_request& w, int pnum, const uint8_t idx[3], int16_t value, int n)
{
    // The requester's right comes first: what the device holds is no answer to one who may
    // not write it.
    const bool may = Rlm_may("set-point write", rlm_action::refrigeration, w.slot, w.account, nullptr);
    if (!may) return RLM_NOT_WRITTEN;
    const uint8_t b = Generic_node(pnum, idx);
    const int slot = b != 0 ? int(Db_getval(octl_generic_file_idx, BPINDEX, b)) : 0;
    const device_slot* d = Device_slot(slot);
    if (b == 0 || d == nullptr || !d->loaded || n < 1 || n > DEV_EVAP_CASES) return RLM_NOT_WRITTEN;
    const int param = Generic_param(*d, pnum, n);
    if (param == 0) return 0;  // the description names no such set point
    if (param > DEV_MAX_PARAMS) return RLM_NOT_WRITTEN;
    // The device is not ready while a node request waits for its answer: the write to it is
    // refused, and nothing is cached or audited.
    const int32_t old_value = Db_getval(octl_generic_value, b, param);
    if (!Node_value_write_cached(b - 1, param - 1, slot - 1, value, 2)) return RLM_NOT_WRITTEN;
    char name[40] = "";
    if (pnum <= RLM_GN_CASE_DIFF) Db_gets(name, octl_description, b, n);
    if (name[0] == 0 || std::strcmp(name, " ") == 0) Db_gets(name, octl_name, BPINDEX, b);
    const uint16_t phrase = pnum == RLM_GN_CASE_SP ? FPH_Rlm_cutout : pnum == RLM_GN_CASE_DIFF ? FPH_Rlm_diff : FPH_Rlm_setpoint;
    Audit_set_point(w.slot, w.account, phrase, name, float(old_value) / 10.0f, float(value) / 10.0f);
    return 0;
}

}  // namespace

bool Rlm_read_raw16(int pnum, const uint8_t idx[3], uint16_t* out)
{
    uint8_t buf[64] = {};
    const int esize = Db_pinfo(10, pnum);
    if (esize <= 0 || esize > int(sizeof buf)) return false;
    int st = TYPE;
    switch (Db_pinfo(11, pnum)) {
    case 0: st = Db_get(6, buf, uint16_t(pnum)); break;
    case 1: st = Db_get(6, buf, uint16_t(pnum), idx[0]); break;
    case 2: st = Db_get(6, buf, uint16_t(pnum), idx[0], idx[1]); break;
    case 3: st = Db_get(6, buf, uint16_t(pnum), idx[0], idx[1], idx[2]); break;
    default: return false;
    }
    if (st != AOK) return false;
    uint32_t wide = 0;
    std::memcpy(&wide, buf, 4);
    *out = esize == 1 ? buf[0] : esize == 2 ? get_u16ne(buf) : uint16_t(wide);
    return true;
}

uint16_t Rlm_raw16(int pnum, int i1, int i2, int i3)
{
    const uint8_t idx[3] = {uint8_t(i1), uint8_t(i2), uint8_t(i3)};
    uint16_t v = 0;
    return Rlm_read_raw16(pnum, idx, &v) ? v : 0;
}

uint16_t Rlm_raw16_at_point(uint16_t pnum, uint8_t bpidx)
{
    uint8_t raw[2] = {};
    if (bpidx == 0 || Db_get(6, raw, pnum, BPINDEX, bpidx) != AOK) return 0;
    return get_u16ne(raw);
}

uint8_t Rlm_generic_point(bp_addr* out, uint16_t pnum, int i1, int i2, int i3)
{
    return Rlm_node_point(out, TYPE_GN, pnum, i1, i2, i3);
}

int Rlm_case_of_selector(int selector) { return selector >= 0x1A && selector <= 0x1C ? selector - 0x18 : 1; }

uint8_t Rlm_node_point(bp_addr* out, uint8_t type, uint16_t pnum, int i1, int i2, int i3)
{
    const int dims = Db_pinfo(11, pnum);
    const uint8_t b = dims == 1 ? Db_checkbp(pnum, i1) : dims == 2 ? Db_checkbp(pnum, i1, i2) : Db_checkbp(pnum, i1, i2, i3);
    *out = bp_addr{};
    out->type = BP_INVALID;
    if (b == 0) return 0;
    Bp_from_bpidx(out, type, b);
    out->bpidx = b;
    return out->node != 0 ? b : 0;
}

int Rlm_param_read(rlm_request& req)
{
    uint8_t* data = req.data();
    if (req.data_len != 19) return 0;
    req.reply_unit = data[0];
    if (data[0] != this_unit_addr) return 0;
    for (const int at : {3, 14}) {
        const int pnum = get_u16be(data + at);
        uint8_t* out = data + at + 5;
        std::memset(out, 0, 6);
        if (Is_generic_reference(pnum)) {
            const uint8_t b = Generic_node(pnum, data + at + 2);
            if (b == 0) continue;
            int selectors[3];
            Generic_selectors(pnum, Rlm_case_of_selector(data[2]), selectors);
            for (int k = 0; k < 3; ++k) put_u16be(out + 2 * k, uint16_t(Rlm_gn_value(b, selectors[k])));
            continue;
        }
        if (Is_secret(pnum)) {
            PcPrintf("ERROR: RLM read of protected parameter %d refused\n", pnum);
            continue;
        }
        uint16_t value = 0;
        if (!Rlm_read_raw16(pnum, data + at + 2, &value)) continue;
        put_u16be(out, value);
        put_u16be(out + 2, uint16_t(Db_pinfo(1, pnum)));
        put_u16be(out + 4, uint16_t(Db_pinfo(2, pnum)));
    }
    return 25;
}

int Rlm_param_write(rlm_request& req)
{
    uint8_t* data = req.data();
    const int n = req.data_len;
    if (n != 20 && n != 13) return 0;
    req.reply_unit = data[0];
    if (data[0] != this_unit_addr) return 0;
    const write_request w{data[3], data[4]};
    const int n_case = Rlm_case_of_selector(data[2]);
    const int pnum1 = get_u16be(data + 5);
    const int16_t value1 = int16_t(get_u16be(data + 10));
    if (pnum1 == rfct_target_temp) data[12] = Write_circuit_sp(w, pnum1, data + 7, value1, FPH_Rlm_target);
    else if (pnum1 == hvcl_target) data[12] = Write_cooling_target(w, data + 7, value1);
    else if (pnum1 != RLM_GN_CASE_DIFF && Is_generic_reference(pnum1)) data[12] = Write_generic_sp(w, pnum1, data + 7, value1, n_case);
    else data[12] = RLM_NOT_WRITTEN;
    const bool single = pnum1 == hvcl_target || pnum1 == RLM_GN_PACK_COMP_SP || pnum1 == RLM_GN_PACK_COND_SP;
    if (n != 20 || single) return 13;
    const int pnum2 = get_u16be(data + 13);
    const int16_t value2 = int16_t(get_u16be(data + 18));
    if (pnum2 == rfct_temp_range) data[20] = Write_circuit_sp(w, pnum2, data + 15, value2, FPH_Rlm_range);
    else if (pnum2 == RLM_GN_CASE_DIFF) data[20] = Write_generic_sp(w, pnum2, data + 15, value2, n_case);
    else data[20] = RLM_NOT_WRITTEN;
    return 21;
}

int Rlm_circuit_cmd(rlm_request& req)
{
    uint8_t* data = req.data();
    const int n = req.data_len;
    if (n < 9 || n > 11) return 0;
    req.reply_unit = data[0];
    if (data[0] != this_unit_addr) return 0;
    const int sg = data[4], ct = data[5], command = data[6], slot = data[7], account = data[8];
    const int device = n >= 10 ? data[9] : 1;
    const int interval = n >= 11 ? data[10] : 0;
    if (sg < 1 || sg > SUCTION_GROUPS || ct < 1 || ct > CIRCUITS || device < 1 || device > CASES || command > 2)
        return 1;
    const int type = Db_getval(rfct_type, sg, ct);
    if (type == 3) return 1;
    if (type < 0 || type > 6 || type == 1) return 2;
    if (!Rlm_may("circuit command", rlm_action::refrigeration, slot, account, nullptr)) return 1;
    switch (type) {
    case 0:
        if (command == Db_getval(rfct_manual_defr_state, sg, ct)) return n;
        if (interval != 0 && Gl_putval(interval, rfct_manual_defr_interval, sg, ct) != AOK) return 1;
        // A state the database did not take is a command not carried out: refused, not audited.
        if (Gl_putval(command, rfct_manual_defr_state, sg, ct) != AOK) return 1;
        break;
    case 2: {
        bp_addr a;
        if (Rlm_node_point(&a, 4, rf52_addr, sg, ct, device) == 0) return 1;
        uint8_t buf[OCTL_PAYLOAD_LIMIT] = {};
        const int32_t value = command;
        const uint8_t len = Append_octl(4, buf, 0, 4, 100, &value);
        if (len == 0) return 1;
        if (!Send_octl_request_sub(uint16_t(this_38_addr * 256 + a.node), uint8_t(Db_getval(octl_group_id, BPINDEX, a.bpidx)),
                                   buf, len, uint16_t(this_unit_addr * 256 + MMIT_TASK), Next_msg_seq()))
            return 1;
        break;
    }
    case 4: case 5: {
        const bool dm = type == 4;
        bp_addr a;
        const uint8_t bpidx = Rlm_node_point(&a, dm ? 11 : 13, dm ? rfdm_addr : rfdc_addr, sg, ct, device);
        if (bpidx == 0) return 1;
        const uint16_t record = dm ? octl_dm_update_value : octl_dc_status_out;
        uint8_t buf[32] = {};
        if (Db_geta(buf, record, BPINDEX, bpidx) != AOK) return 1;
        // The record is held in this unit's order (the link converts it field by field).
        put_u16ne(buf, 1);
        buf[dm ? 20 : 13] = command == 1 ? 0xE4 : command == 2 ? 0x80 : 0;
        if (Gl_puta(buf, record, BPINDEX, bpidx) != AOK) return 1;
        break;
    }
    case 6: {
        bp_addr a;
        const uint8_t bpidx = Rlm_generic_point(&a, rfgn_addr, sg, ct, device);
        if (bpidx == 0) return 1;
        // A command the device did not get is refused as one it cannot take: nothing audited.
        if (!(command == 2 ? Gn_defrost_stop(bpidx - 1) : Gn_defrost_start(bpidx - 1))) {
            PcPrintf("ERROR: RLM defrost command for suction group %d circuit %d not sent: %s\n", sg, ct,
                     node_request.busy != 0 ? "the device is not ready" : "its description has no such function");
            return 1;
        }
        break;
    }
    }
    char name[40];
    Evap_point_name(name, sizeof name, sg, ct);
    static constexpr uint16_t texts[3] = {FPH_Rlm_auto, FPH_Manual_On, FPH_Manual_Off};
    Audit_command(slot, account, FPH_Rlm_defrost, name, texts[command]);
    return n;
}

int Rlm_zone_cmd(rlm_request& req)
{
    uint8_t* data = req.data();
    if (req.data_len != 7) return 0;
    req.reply_unit = data[0];
    if (data[0] != this_unit_addr) return 0;
    const int zone = data[3], command = data[4], slot = data[5], account = data[6];
    if (zone < 1 || zone > LIGHT_ZONES) return 1;
    const int status = Db_getval(lite_zone_status, zone);
    int next = status;
    switch (command) {
    case 0: next = status == 2 ? 0 : status == 3 ? 1 : status; break;
    case 1: next = 2; break;
    case 2: next = 3; break;
    default: next = 9; break;
    }
    if (next == status) return 6;
    if (!Rlm_may("lighting command", rlm_action::lighting, slot, account, nullptr)) return 1;
    // A status the zone did not take is a command not carried out: refused, not audited.
    if (Gl_putval(next, lite_zone_status, zone) != AOK) return 1;
    Gl_putval(next == 0 || next == 2 || next == 9 ? 1 : 0, lite_zone_status_hist, zone);
    char name[40] = "";
    const int name_type = Db_getval(lite_zone_name_type, zone);
    if (name_type == ZONE_USER_NAME) Db_gets(name, lite_zone_edited_name, zone);
    else std::snprintf(name, sizeof name, "%s", Get_list_text_lang(ZONE_NAMES, name_type, rlm_lang));
    static constexpr uint16_t texts[4] = {FPH_Rlm_auto, FPH_Manual_On, FPH_Manual_Off, FPH_Timed_On};
    Audit_command(slot, account, FPH_Rlm_lighting, name, texts[command < 3 ? command : 3]);
    return 6;
}

int Rlm_output_cmd(rlm_request& req)
{
    uint8_t* data = req.data();
    if (req.data_len != 8) return 0;
    req.reply_unit = data[2];
    bp_addr point;
    Rlm_item_point(&point, data + 3);
    const int command = data[7];
    if (data[2] != this_unit_addr || point.bpidx == 0) return data[0] = 1, 1;
    if (command > 3) return data[0] = 2, 1;
    if (point.type > 1) return data[0] = 3, 1;
    if (!Rlm_may("output override", rlm_action::output, 0, 0, nullptr)) return data[0] = RLM_REFUSED_ACCESS, 1;
    // An override the point did not take is refused with its own reason, and not audited.
    const int32_t old_override = Db_getval(digi_override_status, BPINDEX, point.bpidx);
    if (Gl_putval(command >= 2 ? 2 : 0, digi_override_status, BPINDEX, point.bpidx) != AOK)
        return data[0] = RLM_REFUSED_STORE, 1;
    if (Gl_putval(command % 2 == 0 ? 1 : 0, digi_current_value, BPINDEX, point.bpidx) != AOK) {
        Gl_putval(old_override, digi_override_status, BPINDEX, point.bpidx);
        return data[0] = RLM_REFUSED_STORE, 1;
    }
    // An output command makes no audit entry.
    return 0;
}

int Rlm_gn_write(rlm_request& req)
{
    uint8_t* data = req.data();
    if (req.data_len != 10) return 0;
    req.reply_unit = data[0];
    if (data[0] != this_unit_addr) return 0;
    const int slot = data[3], account = data[4], i1 = data[6], i2 = data[7], i3 = data[8];
    const uint16_t pnum = data[5] == 0 ? rfgn_addr : rfgn_pack;
    bp_addr a;
    const uint8_t b = Rlm_generic_point(&a, pnum, i1, i2, i3);
    const int file = b != 0 ? int(Db_getval(octl_generic_file_idx, BPINDEX, b)) : 0;
    if (b == 0 || file < 1 || file > DEVICE_SLOTS) return 0;
    if (!Rlm_may("generic-device write", rlm_action::refrigeration, slot, account, nullptr)) return 0;
    const bool on = data[9] != 0;
    data[10] = Write_generic_device_param(file - 1, pnum, i1, i2, i3, on ? 1 : 0);
    if (data[10] != 0) {
        char name[40] = "";
        Db_gets(name, octl_name, BPINDEX, b);
        Audit_command(slot, account, FPH_Rlm_main_switch, name, on ? FPH_Rlm_auto : FPH_Manual_Off);
    }
    return 11;
}
