// Reading the value of a logged data point: the point's communication status first, then the
// value straight from the point and device value records, or through the parameter database.
#include "history/ldp_value.h"

#include <cmath>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pdef.h"
#include "history/device_records.h"
#include "history/hist_store.h"

// Turns one logged data point's stored record into the number to be sampled. Hist_read_ldp_value
// loads that record, checks the device's communication status for node types up to 16, then goes
// by node type: a direct read of a digital or analog value, one of four decoders that pick fields
// out of whole device records, or a parameter read whose indexes are rearranged first. A failed
// status check is reported inside the value, as SAMPLE_GAP or SAMPLE_OFFLINE. The have_ flags are
// shared state: a CT or JQV point gives a gap while the flag of its parameter is 0.
uint8_t have_ct_status;
uint8_t have_ct_temps;
uint8_t have_ct_channels;
uint8_t have_jqv_status;
uint8_t have_jqv_sys_temps;
uint8_t have_jqv_val1;
uint8_t have_jqv_val2;

namespace {

constexpr int RECORD_MAX = 64;

// A device value record of object index `object`, read whole; bytes beyond the record read 0.
struct record {
    uint8_t b[RECORD_MAX] = {};
    int size = 0;
    // An unknown parameter number leaves size at 0, so the accessors below answer 0. After a
    // failed read the buffer is cleared but size stays, which gives the same zeros.
    void load(uint16_t pnum, int object)
    {
        const int pidx = Db_pidx(pnum);
        size = pidx >= 0 ? int(pdef[pidx].esize) : 0;
        if (size > RECORD_MAX) size = RECORD_MAX;
        if (size > 0 && Db_geta(b, pnum, BPINDEX, object) != 0) std::memset(b, 0, sizeof b);
    }
    // Low byte first and sign-extended: bytes FF FF give -1 here and 65535 from u16. Both bytes
    // must lie inside the record, so a word across its end reads 0.
    int32_t s16(int at) const { return at + 1 < size ? int16_t(uint16_t(b[at] | (b[at + 1] << 8))) : 0; }
    int32_t u16(int at) const { return at + 1 < size ? uint16_t(b[at] | (b[at + 1] << 8)) : 0; }
    int32_t byte(int at) const { return at < size ? b[at] : 0; }
    int32_t bit(int at, int n) const { return (byte(at) >> n) & 1; }
};

// Samples of types 2 and 15 are tenths, so a deadband of 5 is half a unit.
int Deadband_of(int data_type) { return data_type == 2 || data_type == 15 ? 5 : 0; }

// 1 reads the value, 2 gives a gap, anything else off line.
int Communication_status(int node_type, int arg1)
{
    bp_addr a{};
    Bp_from_bpidx(&a, uint8_t(node_type), uint8_t(arg1));
    // Without a board address there is no status to look up. Only node type 6 goes on from here:
    // it counts as on line when its meter is of kind 2 or 4.
    if (a.number == BP_NUM_NO_ADDR || a.number == BP_NUM_FREE) {
        if (node_type != 6) return 0;
        const int meter = Db_getval(emon_octl_to_emon, BPINDEX, arg1);
        const int kind = Db_getval(emon_is_an_emon, meter);
        return kind == 2 || kind == 4 ? 1 : 0;
    }
    // A broadcast setting of 2 takes the status from the received-point table, digital points
    // under index 2 and analog ones under 1, instead of from the board address.
    if ((node_type == 0 || node_type == 1) && Db_getval(digi_bcast, BPINDEX, arg1) == 2)
        return Db_getval(dbsy_point_status_rcv, 2, arg1);
    if (node_type == 2 && Db_getval(anlg_bcast, BPINDEX, arg1) == 2) return Db_getval(dbsy_point_status_rcv, 1, arg1);
    // The address form picks the status table. In the default case the first index is the node
    // type plus one: node type 5 reads row 6 at a.node, node type 2 reads row 3 at a.point.
    switch (a.form) {
    case BP_FORM_XJT: return Db_getval(dbsy_node_status_xjt, a.point, a.module);
    case BP_FORM_CTL: return Db_getval(dbsy_node_status, 17, a.point);
    case BP_FORM_CAL: return Db_getval(dbsy_point_status_cal, a.point);  // the calculated point
    // A networked device's address is its node (its point number is 0, which no status
    // element has); an I/O point's status is that of its point's position.
    default: return Db_getval(dbsy_node_status, node_type + 1, node_type >= 4 ? a.node : a.point);
    }
}

// arg2 selects one field spread over three records; the second and third are loaded only by the
// selections that need them. A selection outside 1 to 29 gives 0, not a gap.
int32_t Rooftop_value(int arg1, int arg2)
{
    record A, B, C;
    A.load(octl_rtc_current_value, arg1);
    // A high nibble of 13 makes every selection a gap. The low nibble of the same byte holds the
    // bits read by selections 17 to 20.
    if ((A.byte(20) >> 4) == 13) return SAMPLE_GAP;
    if (arg2 >= 1 && arg2 <= 8) return A.bit(21, arg2 - 1);
    if (arg2 == 9) return A.s16(0);
    // Selection 10 moves to the second record only when the damper is enabled and either the
    // control method is 3 or the CO2 override is set. Name_rt repeats this condition for its
    // label, so change both together.
    if (arg2 == 10) {
        const int ah = Db_getval(octl_rtc_ah_num, BPINDEX, arg1);
        if (Db_getval(hvdm_damper_enabled, ah) == 0 ||
            (Db_getval(hvdm_cntl_mthd, ah) != 3 && Db_getval(hvdm_co2_override, ah) == 0))
            return A.s16(2);
        B.load(octl_rtc_current_value2, arg1);
        return B.s16(4);
    }
    if (arg2 >= 11 && arg2 <= 16) return A.s16(4 + (arg2 - 11) * 2);
    if (arg2 >= 17 && arg2 <= 20) return A.bit(20, arg2 - 17);
    if (arg2 >= 21 && arg2 <= 25) {
        B.load(octl_rtc_current_value2, arg1);
        return B.s16(12 + (arg2 - 21) * 2);
    }
    if (arg2 >= 26 && arg2 <= 29) {
        C.load(octl_rtc_current_value3, arg1);
        return C.s16((arg2 - 26) * 2);
    }
    return 0;
}

// Selections 8 to 16 are consecutive signed words from byte 8, so 16 reads bytes 24 and 25.
// Selection 6 and those outside 4 to 16 give a gap. Dm_label has a label for exactly the
// selections decoded here.
int32_t Demand_value(int arg1, int arg2)
{
    record R;
    R.load(octl_dm_current_value, arg1);
    switch (arg2) {
    case 4: return R.byte(3);
    case 5: return R.byte(4);
    case 7: return R.u16(6);
    default: break;
    }
    if (arg2 >= 8 && arg2 <= 16) return R.s16(8 + (arg2 - 8) * 2);
    return SAMPLE_GAP;
}

// The flag tested is the one of the logged parameter, while the field is picked by arg2 alone from
// whichever record holds it.
int32_t Ct_value(uint16_t pnum, int arg1, int arg2)
{
    if ((pnum == hvac_ct_nvostatus && !have_ct_status) || (pnum == hvac_ct_nvotemps && !have_ct_temps) ||
        (pnum == hvac_ct_nvochanvals && !have_ct_channels))
        return SAMPLE_GAP;
    record S, T, C;
    S.load(hvac_ct_nvostatus, arg1);
    T.load(hvac_ct_nvotemps, arg1);
    C.load(hvac_ct_nvochanvals, arg1);
    int32_t v = 0;
    // The status bits run on through three bytes: 1 is bit 0 of byte 6, 9 is bit 0 of byte 7 and
    // 23 is bit 6 of byte 8.
    if (arg2 >= 1 && arg2 <= 8) v = S.bit(6, arg2 - 1);
    else if (arg2 >= 9 && arg2 <= 16) v = S.bit(7, arg2 - 9);
    else if (arg2 >= 17 && arg2 <= 23) v = S.bit(8, arg2 - 17);
    else if (arg2 == 24) v = S.byte(19);
    else if (arg2 == 25) v = S.byte(18);
    else if (arg2 >= 26 && arg2 <= 29) v = C.s16((arg2 - 26) * 2);
    else if (arg2 >= 30 && arg2 <= 32) v = C.s16(16 + (arg2 - 30) * 2);
    else if (arg2 == 33 || arg2 == 34) {
        const int ah = Db_getval(hvac_ct_ah_num, BPINDEX, arg1);
        // The sensor type moves the pair of words: type 0 reads at bytes 22 and 24, other types at
        // 26 and 28. Ct_label chooses its phrases by the same setting.
        const int base = Db_getval(hvac_ct_humidity_snsr_type, ah) == 0 ? 22 : 26;
        v = C.s16(base + (arg2 - 33) * 2);
    } else if (arg2 >= 35 && arg2 <= 39) v = C.bit(30, arg2 - 35);
    else if (arg2 >= 40 && arg2 <= 44) {
        static constexpr int offsets[5] = {6, 2, 12, 8, 4};
        v = T.s16(offsets[arg2 - 40]);
    }
    // A field holding 32767, the largest signed word, is logged as a gap. Selections outside 1 to
    // 44 leave v at 0.
    return v == 32767 ? SAMPLE_GAP : v;
}

int32_t Jqv_value(uint16_t pnum, int arg1, int arg2)
{
    if ((pnum == octl_dc_status && !have_jqv_status) || (pnum == octl_dc_system_temps && !have_jqv_sys_temps) ||
        (pnum == octl_dc_input_val1 && !have_jqv_val1) || (pnum == octl_dc_input_val2 && !have_jqv_val2))
        return SAMPLE_GAP;
    record R;
    if (arg2 >= 1 && arg2 <= 9) {
        R.load(octl_dc_status, arg1);
        if (arg2 <= 2) return R.s16((arg2 - 1) * 2);
        if (arg2 <= 7) return R.bit(25, arg2 - 3);
        // Selections 3 to 7 are bits 0 to 4 of byte 25; 8 skips bit 5 and takes bit 6.
        if (arg2 == 8) return R.bit(25, 6);
        return R.byte(29);
    }
    if (arg2 >= 10 && arg2 <= 22) {
        R.load(octl_dc_system_temps, arg1);
        // Words up to selection 20, which sits at byte 20; 21 and 22 are the single bytes 22 and
        // 23 behind it.
        return arg2 <= 20 ? R.s16((arg2 - 10) * 2) : R.byte(22 + (arg2 - 21));
    }
    if (arg2 >= 23 && arg2 <= 30) {
        R.load(octl_dc_input_val1, arg1);
        return R.s16((arg2 - 23) * 2);
    }
    if (arg2 == 31 || arg2 == 32) {
        R.load(octl_dc_input_val2, arg1);
        return R.byte(20 + (arg2 - 31));
    }
    return SAMPLE_GAP;
}

// Reads a parameter element by the data type.
int32_t Database_value(uint16_t pnum, int data_type, int i1, int i2, int i3)
{
    switch (data_type) {
    case 0: case 1: case 3: case 4: return Db_getval(pnum, i1, i2, i3);
    case 2: case 15: {
        uint8_t raw[RECORD_MAX] = {};
        const int pidx = Db_pidx(pnum);
        // raw holds RECORD_MAX bytes, so a larger element has to be turned away before Db_geta
        // fills the buffer.
        if (pidx < 0 || int(pdef[pidx].esize) > RECORD_MAX) return SAMPLE_GAP;
        Db_geta(raw, pnum, i1, i2, i3);
        int16_t v16;
        int32_t v32;
        std::memcpy(&v16, raw, 2);
        std::memcpy(&v32, raw, 4);
        // Type 2 is sign-extended from 16 bits, type 15 is taken as a full 32-bit integer.
        return data_type == 2 ? int32_t(v16) : v32;
    }
    default: return SAMPLE_GAP;
    }
}

}  // namespace

void Hist_read_ldp_value(int32_t* value, uint8_t* data_type, uint8_t* deadband, int ldp)
{
    *value = SAMPLE_GAP;
    *data_type = 0;
    *deadband = 0;
    if (ldp < 0 || ldp >= HIST_MAX_LDPS) return;
    // Callers count points from 0, the hist_ldp_ parameters from 1.
    const int n = ldp + 1;
    const int node_type = Db_getval(hist_ldp_node_type, n);
    const int type = Db_getval(hist_ldp_data_type, n);
    const uint16_t pnum = uint16_t(Db_getval(hist_ldp_param_num, n));
    const int arg1 = Db_getval(hist_ldp_param_args, n, 1);
    const int arg2 = Db_getval(hist_ldp_param_args, n, 2);
    const int arg3 = Db_getval(hist_ldp_param_args, n, 3);
    *data_type = uint8_t(type);
    *deadband = uint8_t(Deadband_of(type));
    // A parameter element (node type 255) has no device that could be off line, so it skips the
    // check.
    if (node_type <= 16) {
        const int status = Communication_status(node_type, arg1);
        if (status != 1) {
            *value = status == 2 ? SAMPLE_GAP : SAMPLE_OFFLINE;
            return;
        }
    }
    switch (node_type) {
    case 0: case 1:
        *value = Db_getval(digi_current_value, BPINDEX, arg1);
        *deadband = 0;
        return;
    case 2: case 3: {
        // The stored tenths themselves: a signed-word read would round them to whole units.
        uint8_t raw[2] = {};
        int16_t tenths = 0;
        if (Db_geta(raw, anlg_current_value, BPINDEX, arg1) == AOK) std::memcpy(&tenths, raw, 2);
        *value = tenths;
        *deadband = 5;
        return;
    }
    case 5: *value = Rooftop_value(arg1, arg2); return;
    case 11: *value = Demand_value(arg1, arg2); return;
    case 12: *value = Ct_value(pnum, arg1, arg2); return;
    case 13: *value = Jqv_value(pnum, arg1, arg2); return;
    default: break;
    }
    int i1 = arg1, i2 = arg2, i3 = arg3;
    switch (node_type) {
    case 4:
        // The range test covers every parameter number between the two named ones, so it depends
        // on how those parameters are numbered.
        if (Db_getval(octl_hist_data_received, BPINDEX, arg1) == 0 && pnum >= octl_hist_liq_temp &&
            pnum <= octl_hist_super_heat_ref) {
            *value = SAMPLE_GAP;
            return;
        }
        i1 = BPINDEX, i2 = arg1, i3 = 0;
        break;
    case 8: case 9: case 10: i1 = BPINDEX, i2 = arg1, i3 = 0; break;
    case 6:
        if (pnum == octl_emon_acc_kwh_daily || pnum == octl_emon_acc_kwh_hourly || pnum == octl_emon_cur_kw ||
            pnum == octl_emon_peak_kw)
            i1 = BPINDEX, i2 = arg1, i3 = 0;
        else
            i3 = 0;
        break;
    // These values are stored by the node's first circuit dimension, so arg1 is translated and
    // arg2 stays the second index. Type 15 keeps arg3 as well.
    case 7: case 14: i1 = Db_getval(boot_octl_dim1, BPINDEX, arg1), i3 = 0; break;
    case 15: i1 = Db_getval(boot_octl_dim1, BPINDEX, arg1); break;
    // A record number can exceed one argument byte, so it is split over two: arg2 3 and arg3 10
    // give 3 * 256 + 10 = 778. Name_gn joins them the same way.
    case 16: i2 = arg2 * 256 + arg3, i3 = 0; break;
    case 255: break;
    default:
        *value = SAMPLE_GAP;
        return;
    }
    *value = Database_value(pnum, type, i1, i2, i3);
    *deadband = uint8_t(Deadband_of(type));
    // A generic device's fraction is logged in tenths, whatever the decimals it is kept in.
    hist_device_record rec{};
    // The gap is excluded first, because scaling would turn the marker into an ordinary number.
    // With a to_tenths of 0.1 a stored 1234 is logged as 123.
    if (node_type == 16 && *value != SAMPLE_GAP && hist_devices.record(arg1, i2, &rec) && rec.type == 'F')
        *value = int32_t(std::lround(*value * rec.to_tenths));
}
