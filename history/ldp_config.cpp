// The logged data point table, its commands and the on-demand point list.
#include "history/ldp_config.h"

#include <cstdarg>
#include <cstring>

#include "Database/board_points.h"
#include "Database/defaults.h"
#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/param_info.h"
#include "Database/pdef.h"
#include "flash/file_layer.h"
#include "history/device_records.h"
#include "history/heap_store.h"
#include "history/hist_sampler.h"
#include "history/hist_store.h"
#include "kernel/bytes.h"
#include "kernel/calendar.h"
#include "kernel/system.h"

namespace {

// The display format f, data type t and unit selection u of a new or refreshed LDP.
struct ldp_format {
    // A format that sets only f and u leaves t at 0 and table_type false, and Finish_format then
    // fills t from the parameter's storage.
    uint8_t f = 0, t = 0, u = 0;
    bool table_type = false;  // t comes from the node type's value table
};

bool In(int v, std::initializer_list<int> set)
{
    for (int x : set)
        if (v == x) return true;
    return false;
}

// The result is true in every case, so Format_of can return this call directly. The unit follows
// from the format, and table_type stops Finish_format from replacing t with the parameter's
// storage type.
bool Table_value(int f, int t, ldp_format* out)
{
    out->f = uint8_t(f);
    out->t = uint8_t(t);
    out->u = Fmt_unit_select(f);
    out->table_type = true;
    return true;
}

// A generic device's record: its type letter gives the format and the data type; but for an
// on/off record its unit code then names the format of the quantity it measures.
bool Generic_format(const hist_device_record& rec, ldp_format* out)
{
    int f, t;
    switch (rec.type) {
    case 'B': f = 2, t = 0; break;
    case 'C':
    case 'S': f = 0, t = 0; break;
    case 'D':
    case 'L': f = 40, t = 4; break;
    case 'F': f = 30, t = 15; break;
    case 'I': f = 35, t = 3; break;
    default: f = 10, t = 1; break;
    }
    if (rec.type != 'B') {
        if (rec.unit == 1 || rec.unit == 2) f = 17;
        else if (rec.unit == 3 || rec.unit == 4) f = 18;
        else if (rec.unit == 5) f = rec.type == 'F' ? 16 : 1;
        else if (rec.unit == 15 || rec.unit == 16) f = 19;
    }
    Table_value(f, t, out);
    // Replaces the unit that Table_value derived from the format. A record with unit 7 is
    // therefore turned into a duration later, in Finish_format.
    out->u = rec.unit;
    return true;
}

// The format rules by node type; false when the value index is outside the type's table (for
// a generic device: the description names no such record).
bool Format_of(uint16_t pnum, uint8_t node_type, int i1, int i2, int i3, ldp_format* out)
{
    switch (node_type) {
    case 5:
        if (i2 > 29) return false;
        if ((i2 >= 1 && i2 <= 8) || (i2 >= 17 && i2 <= 20)) return Table_value(2, 0, out);
        if (i2 >= 9 && i2 <= 11) return Table_value(16, 2, out);
        if (i2 >= 12 && i2 <= 16) return Table_value(18, 2, out);
        if (i2 == 21 || i2 == 22) return Table_value(10, 1, out);
        // What is left here is value 0 and values 23 to 29.
        return Table_value(15, 2, out);
    case 6:
        // These four parameters take format and unit from the element's own setting; the others of
        // this node type get format 30 and unit 0. Neither branch sets table_type, so
        // Finish_format supplies the data type.
        if (In(pnum, {octl_emon_acc_kwh_daily, octl_emon_acc_kwh_hourly, octl_emon_cur_kw, octl_emon_peak_kw})) {
            out->u = Db_units_get(&out->f, pnum, BPINDEX, i1);
        } else {
            out->f = 30;
            out->u = 0;
        }
        return true;
    case 7:
    case 14: out->u = Db_units_get(&out->f, pnum); return true;
    case 11:
        if (i2 > 28) return false;
        if (In(i2, {1, 2, 3, 6, 19, 20, 27})) return Table_value(0, 0, out);
        if (In(i2, {4, 5})) return Table_value(1, 0, out);
        if (In(i2, {7, 17, 18, 25, 26})) return Table_value(10, 1, out);
        if (i2 == 28) return Table_value(45, 5, out);
        // Reached by values 0, 8 to 16 and 21 to 24.
        return Table_value(18, 2, out);
    case 12:
        if ((i2 >= 0 && i2 <= 25) || (i2 >= 35 && i2 <= 39)) return Table_value(0, 0, out);
        // These four values can be humidity or not: the air handler number read for this board
        // point leads to its sensor type, and a nonzero type selects format 16 instead of 18.
        if (In(i2, {33, 34, 43, 44})) {
            const int ah = Db_getval(hvac_ct_ah_num, BPINDEX, i1);
            return Table_value(Db_getval(hvac_ct_humidity_snsr_type, ah) ? 16 : 18, 2, out);
        }
        return Table_value(18, 2, out);
    case 13:
        if (i2 > 32) return false;
        if (In(i2, {1, 2}) || (i2 >= 10 && i2 <= 20) || (i2 >= 23 && i2 <= 30)) return Table_value(18, 2, out);
        if ((i2 >= 3 && i2 <= 8) || i2 == 31 || i2 == 32) return Table_value(2, 0, out);
        // Reached by values 0, 9, 21 and 22.
        return Table_value(1, 0, out);
    case 15: out->u = Db_units_get(&out->f, pnum, BPINDEX, i1); return true;
    case 16: {
        // Parameter record i2 * 256 + i3 of the description the node's device uses.
        hist_device_record rec{};
        // The record number is split over two byte-sized indexes, high byte first: record 300
        // arrives as i2 = 1 and i3 = 44. Autoconfig_type makes the same split when it logs a
        // record.
        if (!hist_devices.record(i1, i2 * 256 + i3, &rec)) return false;
        return Generic_format(rec, out);
    }
    case HIST_NODE_ODP: out->u = Db_units_get(&out->f, pnum, i1, i2, i3); return true;
    default: out->u = Db_units_get(&out->f, pnum, BPINDEX, i1); return true;
    }
}

// Completes the data type: unit 7 (one of the time units) shows as a signed duration; other
// types take the parameter's storage unless their value table gave it.
void Finish_format(uint16_t pnum, ldp_format* f)
{
    // Tested before table_type, so unit 7 overrides even a format and type that came from a value
    // table.
    if (f->u == 7) {
        f->f = 36;
        f->t = 3;
        return;
    }
    if (f->table_type) return;
    const int pidx = Db_pidx(pnum);
    // An unknown parameter number has no table entry to read, so t stays as it is.
    if (pidx < 0) return;
    f->t = pdef[pidx].storage;
    // A four-byte float gets type code 15, the same code that Generic_format gives to records of
    // type F; a float of another size keeps the storage code.
    if (f->t == DB_FLOAT && pdef[pidx].esize == 4) f->t = 15;
}

// Wipes what the slot's previous user left: the page bytes, the page state and the dirty index.
// The page is found by the LDP number, which starts at 1, while state and dirty index count from
// 0. ldp must be 1 to 600, since other numbers have no current page. The journal entry carries the
// number as two bytes, least significant first.
void Clear_slot(int ldp)
{
    std::memset(Hist_current_page(ldp), 0, HIST_PAGE_SIZE);
    Hist_set_page_state(ldp - 1, page_state{});
    Hist_set_dirty_index(ldp - 1, 0);
    uint8_t args[2];
    put_u16le(args, uint16_t(ldp));
    Hist_journal(JOURNAL_CLEAR_LDP, args, sizeof args);
}

// The stamp becomes the creation time, which is also the mark of a used slot: Free_slot takes a
// slot whose creation time is 0 or negative, so the stamp must be positive as a signed number.
void Write_fields(int ldp, uint32_t stamp, uint8_t rate, uint8_t node_type, const ldp_format& f, uint16_t pnum,
                  const uint8_t idx[3])
{
    Db_putval(int32_t(stamp), hist_ldp_create_time, ldp);
    Db_putval(rate, hist_ldp_samp_rate, ldp);
    Db_putval(node_type, hist_ldp_node_type, ldp);
    Db_putval(f.t, hist_ldp_data_type, ldp);
    Db_putval(f.f, hist_ldp_param_type, ldp);
    for (int a = 0; a < 3; ++a) Db_putval(idx[a], hist_ldp_param_args, ldp, a + 1);
    Db_putval(pnum, hist_ldp_param_num, ldp);
}

// Returns the lowest free LDP number, or 0 when there is none; 0 can serve as the failure value
// because numbers start at 1. Slots freed by a deletion are handed out again.
int Free_slot()
{
    if (Db_getval(hist_num_of_ldps) >= HIST_MAX_LDPS) return 0;
    for (int i = 1; i <= HIST_MAX_LDPS; ++i)
        if (Db_getval(hist_ldp_create_time, i) <= 0) return i;
    return 0;
}

// Overwrites just the first list entry. 0xFFFF lies above HIST_MAX_LDPS, so it cannot be mistaken
// for an LDP number. Code here that adds or removes a single LDP calls this along with its change.
void Mark_rate_lists_stale() { Db_putval(0xFFFF, hist_samp_rate_1st_ldp, 1); }

// Matches from the start of the name, so "hist_" does not cover names that begin with
// "octl_hist_"; a full reset needs a pass for each.
void Default_prefix(const char* prefix)
{
    const size_t n = std::strlen(prefix);
    Db_begin_default_pass();
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx)
        if (std::strncmp(Pdef_name(pidx), prefix, n) == 0) Db_default_pidx(pidx, 0);
    Db_end_default_pass();
}

// A kept handle on the file must be closed before this call, as Hist_reset does. If the file
// cannot be created again, it stays absent and no error is reported to the caller.
void Recreate_empty(const char* path)
{
    File_delete(path);
    const int fd = File_open_create(path, platform::FILE_WRITE | platform::FILE_BINARY);
    if (fd >= 0) File_close(fd);
}

int32_t Now() { return int32_t(Secs_since_1970()); }

// Most records of one generic device that the automatic configuration logs.
constexpr int GENERIC_LOGGED_MAX = 8;

// One LDP of the automatic configuration, filled straight into the first free slot.
bool Auto_ldp(uint16_t pnum, uint8_t node_type, uint8_t rate, uint32_t stamp, const uint8_t idx[3], int f = -1,
              int t = -1)
{
    // False means that no slot is free, which ends the automatic configuration of the type. A
    // point whose format cannot be found is skipped with true instead, so the points after it
    // still get their turn.
    const int slot = Free_slot();
    if (slot == 0) return false;
    ldp_format fmt;
    // A caller that passes f and t bypasses the rules of Format_of. Finish_format still runs, but
    // table_type makes it keep the given type unless the unit is 7.
    if (f >= 0) {
        Table_value(f, t, &fmt);
    } else if (!Format_of(pnum, node_type, idx[0], idx[1], idx[2], &fmt)) {
        return true;
    }
    Finish_format(pnum, &fmt);
    Db_putval(Db_getval(hist_num_of_ldps) + 1, hist_num_of_ldps);
    Mark_rate_lists_stale();
    Write_fields(slot, stamp, rate, node_type, fmt, pnum, idx);
    return true;
}

// Logs the standard set of values for the points of one node type. Points come from the on-demand
// list or from Db_getbp, and each value goes through the lambda below. The result is false once
// the LDP slots have run out.
bool Autoconfig_type(uint8_t type, uint8_t rate, uint32_t stamp)
{
    bool ok = true;
    // After the first failure ok stays false and further calls do nothing, so the cases below can
    // issue several calls without checking each one. A negative f leaves the format to Format_of.
    const auto one = [&](uint16_t pnum, int bp, int a2 = 0, int a3 = 0, int f = -1, int t = -1) {
        const uint8_t idx[3] = {uint8_t(bp), uint8_t(a2), uint8_t(a3)};
        if (ok) ok = Auto_ldp(pnum, type, rate, stamp, idx, f, t);
    };
    if (type == HIST_NODE_ODP) {
        const int count = Db_getval(odp_num_of_allocated_odps);
        for (int k = 1; k <= count && ok; ++k)
            one(uint16_t(Db_getval(odp_param_num, k)), Db_getval(odp_param_args, k, 1),
                Db_getval(odp_param_args, k, 2), Db_getval(odp_param_args, k, 3));
    } else {
        // Byte 0 holds the number of points and the points follow from byte 1, so 256 bytes have
        // room for the largest count a byte can hold. The zero fill makes the list start out
        // empty.
        uint8_t list[256] = {};
        Db_getbp(list, type, nullptr, "#");
        for (int n = 1; n <= list[0] && ok; ++n) {
            const int bp = list[n];
            // The suction group and circuit of a case controller; only object-control points
            // (120 slots) have them.
            const auto owner = [bp](uint16_t dim) { return int(Db_getval(dim, BPINDEX, bp)); };
            switch (type) {
            case 0: case 1: one(digi_current_value, bp); break;
            case 2:
                if (!In(Db_getval(anlg_value_type, BPINDEX, bp), {16, 17})) one(anlg_current_value, bp);
                break;
            case 3: one(anlg_current_value, bp); break;
            case 4: {
                const int g = owner(boot_octl_dim1), c = owner(boot_octl_dim2);
                // The type of the case controller decides below whether defrost temperature and
                // superheat are logged; both need type 1.
                const int kind = Db_getval(rf52_type, g, c);
                one(octl_case_temp, bp);
                if (Db_getval(rf52_temp_cntl_mthd, g, c) != 0) one(octl_target_temp, bp);
                one(octl_regulator_status, bp);
                one(octl_valve_od, bp);
                if (kind == 1 && Db_getval(rf52_show_product_temp, g, c)) one(octl_hist_defrost_temp, bp);
                if (kind == 1) one(octl_hist_super_heat, bp);
                break;
            }
            case 5: {
                const int unit = Db_getval(octl_rtc_ah_num, BPINDEX, bp);
                // The arrays run in parallel: value values[i] is logged with formats[i] if input
                // inputs[i] of the unit is configured. For i = 2, a nonzero setting of input 4
                // logs value 12 with format 18. A unit number of 0 ends the loop at once, so no
                // settings are read for it.
                static constexpr int values[5] = {9, 11, 12, 14, 15}, inputs[5] = {1, 3, 4, 6, 7},
                                     formats[5] = {15, 15, 18, 18, 18};
                for (int i = 0; i < 5 && unit; ++i)
                    if (Db_getval(rtc_si_config, unit, inputs[i])) one(octl_rtc_current_value, bp, values[i], 0, formats[i], 2);
                break;
            }
            case 6:
                for (uint16_t p : {octl_emon_acc_kwh_hourly, octl_emon_cur_kw, octl_emon_peak_kw}) one(p, bp);
                break;
            case 8:
                for (uint16_t p : {octl_vfx_output_pct_in, octl_vfx_output_hz_in, octl_vfx_drv_current_in, octl_vfx_run,
                                   octl_vfx_reset})
                    one(p, bp);
                break;
            case 9:
                for (uint16_t p : {octl_bitz_comp_status, octl_bitz_loader_1, octl_bitz_loader_2, octl_bitz_oil_valve})
                    one(p, bp);
                break;
            case 11: one(octl_dm_current_value, bp, 8, 0, 18, 2), one(octl_dm_current_value, bp, 9, 0, 18, 2); break;
            case 12:
                for (int v : {40, 41, 42}) one(hvac_ct_nvotemps, bp, v, 0, 18, 2);
                break;
            case 13: {
                static constexpr int values[7] = {10, 3, 21, 5, 11, 4, 22}, formats[7] = {18, 2, 1, 2, 18, 2, 1},
                                     types[7] = {2, 0, 0, 2, 2, 0, 0};
                const int g = owner(boot_octl_dim1), c = owner(boot_octl_dim2);
                const int aux = Db_getval(rfdc_aux_refr_control, g, c), control = Db_getval(rfdc_control_type, g, c);
                // The settings pick a subset. With control 1 and aux 3 the logged values are 10,
                // 3, 5, 11 and 4; with another control and aux 3 they are 10, 21, 5, 11 and 22.
                // Without aux 3, the values 4, 11 and 22 drop out. Values below 10 are read from
                // the status parameter, the others from the temperatures.
                for (int i = 0; i < 7; ++i) {
                    const int v = values[i];
                    if (In(v, {4, 11, 22}) && aux != 3) continue;
                    if (In(v, {3, 4}) && control != 1) continue;
                    if (In(v, {21, 22}) && control == 1) continue;
                    one(v < 10 ? octl_dc_status : octl_dc_system_temps, bp, v, 0, formats[i], types[i]);
                }
                break;
            }
            case 15:
                for (uint16_t p : {hvcr_nvospacetemp, hvcr_nvooutsidetemp, hvcr_nvotemp1, hvcr_nvotemp2}) one(p, bp);
                break;
            case 16: {
                // The records the node's description marks for the history, at most 8; a node
                // without a loaded description offers none.
                const int count = hist_devices.record_count(bp);
                int taken = 0;
                for (int r = 1; r <= count && taken < GENERIC_LOGGED_MAX && ok; ++r) {
                    hist_device_record rec{};
                    // A record that cannot be read or is not marked 2 does not use up one of the
                    // eight places.
                    if (!hist_devices.record(bp, r, &rec) || rec.hist_mark != 2) continue;
                    // Record numbers can exceed a byte, so the number travels as high and low
                    // byte: 300 becomes 1 and 44, which Format_of joins again.
                    one(octl_generic_value, bp, r >> 8, r & 0xFF);
                    ++taken;
                }
                break;
            }
            default: break;
            }
        }
    }
    // Runs for each type, even one that logged nothing. A full reset leaves state 1, which becomes
    // 3 here. Both tests use the value read before, so one call makes at most one change.
    const int state = Db_getval(hist_state);
    if (state == 0 || state == 1) Db_putval(3, hist_state);
    if (state == 5) Db_putval(4, hist_state);
    return ok;
}

}  // namespace

uint8_t Set_archive_size()
{
    max_flash_hist_pages = HIST_ARCHIVE_PAGES;
    // Archive pages run from 2001 to 18000 (2001 - 1 + 16000). A next page beyond that range would
    // name no page, so writing starts over at 2001.
    if (Db_getval(hist_sram_next_pgnum) > HIST_ARCHIVE_FIRST - 1 + HIST_ARCHIVE_PAGES)
        Hist_set_next_archive_page(HIST_ARCHIVE_FIRST);
    return 1;
}

uint8_t Update_archive_size() { return Set_archive_size(); }

uint8_t Hist_create_ldp(uint16_t pnum, uint8_t node_type, uint8_t rate, uint8_t i1, uint8_t i2, uint8_t i3,
                        uint32_t stamp, uint16_t ldp)
{
    // With ldp 0 this creates an LDP in a free slot; with another number it refreshes the format
    // of that existing LDP and leaves its samples alone. The result is 1 on success and 0 when the
    // request is refused.
    if (ldp > HIST_MAX_LDPS) return 0;
    uint8_t idx[3] = {i1, 0, 0};
    // Indexes that the node type does not use are forced to 0 before they are stored or compared,
    // so a stray i2 or i3 cannot make the same point look different on a later refresh. Type 16
    // uses all three, types 5 to 7 and 11 to 15 use two, and on-demand points are handled below.
    if (node_type == 16) idx[1] = i2, idx[2] = i3;
    else if (node_type >= 5 && node_type <= 15 && !In(node_type, {8, 9, 10})) idx[1] = i2;
    if (node_type == HIST_NODE_ODP) {
        if (ldp == 0) {
            // A new on-demand LDP names its element by its on-demand number.
            const int k = pnum;
            // On-demand numbers start at 1 and end at the current count; a number outside that
            // range would read an entry that is not in use.
            if (k < 1 || k > Db_getval(odp_num_of_allocated_odps)) return 0;
            pnum = uint16_t(Db_getval(odp_param_num, k));
            for (int a = 0; a < 3; ++a) idx[a] = uint8_t(Db_getval(odp_param_args, k, a + 1));
        } else {
            // On a refresh the third index comes from the low byte of stamp, not from i3, and pnum
            // is the real parameter number instead of an on-demand number.
            idx[0] = i1, idx[1] = i2, idx[2] = uint8_t(stamp);
        }
    }
    ldp_format fmt;
    const bool formatted = Format_of(pnum, node_type, idx[0], idx[1], idx[2], &fmt);
    // A generic device's description may not be loaded when its LDP is refreshed: the LDP keeps
    // the format it was created with.
    const bool keep_format = !formatted && ldp != 0 && node_type == 16;
    if (!formatted && !keep_format) return 0;
    if (formatted) Finish_format(pnum, &fmt);
    if (ldp != 0) {
        // The slot must still hold the same parameter, node type and indexes. Otherwise it was
        // freed or given to another point since the caller noted its number, and the refresh must
        // not change the new owner's format.
        if (Db_getval(hist_ldp_create_time, ldp) == 0 || Db_getval(hist_ldp_param_num, ldp) != pnum ||
            Db_getval(hist_ldp_node_type, ldp) != node_type)
            return 0;
        for (int a = 0; a < 3; ++a)
            if (Db_getval(hist_ldp_param_args, ldp, a + 1) != idx[a]) return 0;
        if (keep_format) return 1;
        // Fields are written only when they differ, so a refresh that finds nothing new makes no
        // database change.
        if (Db_getval(hist_ldp_data_type, ldp) != fmt.t) Db_putval(fmt.t, hist_ldp_data_type, ldp);
        if (Db_getval(hist_ldp_param_type, ldp) != fmt.f) Db_putval(fmt.f, hist_ldp_param_type, ldp);
        return 1;
    }
    const int slot = Free_slot();
    if (slot == 0) return 0;
    // Must come before the fields are filled in; otherwise the new LDP would start with samples
    // and page state of the slot's previous user.
    Clear_slot(slot);
    Db_putval(Db_getval(hist_num_of_ldps) + 1, hist_num_of_ldps);
    Mark_rate_lists_stale();
    Write_fields(slot, stamp, rate, node_type, fmt, pnum, idx);
    // The first LDP after a reset moves the state from 0 or 1 to 3; other states stay as they are.
    const int state = Db_getval(hist_state);
    if (state == 0 || state == 1) Db_putval(3, hist_state);
    return 1;
}

void Hist_delete_ldp(uint16_t ldp)
{
    if (ldp < 1 || ldp > HIST_MAX_LDPS) return;
    int count = Db_getval(hist_num_of_ldps);
    if (count > 0) Db_putval(--count, hist_num_of_ldps);
    // Removing the last LDP turns into a full reset, which also puts the history settings back to
    // their defaults and, on a controller, empties the history files. The steps for a single slot
    // are then not needed.
    if (count == 0) {
        Hist_reset(true);
        return;
    }
    // Each of the five displays can refer to two LDPs. References to this one are set to 0, so
    // that a display does not show another point once the slot is used again.
    for (int d = 1; d <= 5; ++d)
        for (int k = 1; k <= 2; ++k)
            if (Db_getval(hist_disp_dp, d, k) == ldp) Db_putval(0, hist_disp_dp, d, k);
    Clear_slot(ldp);
    Mark_rate_lists_stale();
    Db_putval(0, hist_ldp_create_time, ldp);
    // A free slot is known by its creation time 0; its rate goes back to the lowest code the
    // parameter takes (0 is outside its limits and would be refused).
    Db_putdefault(hist_ldp_samp_rate, ldp);
    Db_putval(0xFF, hist_ldp_node_type, ldp);
    Db_putval(0xFF, hist_ldp_data_type, ldp);
    Db_putval(0xFF, hist_ldp_param_type, ldp);
    for (int a = 1; a <= 3; ++a) Db_putval(0, hist_ldp_param_args, ldp, a);
    Db_putval(0, hist_ldp_param_num, ldp);
}

// A full reset returns the whole history configuration, LDPs included, to its defaults. Otherwise
// only the two groups named below are reset, and the LDP definitions stay while their collected
// data goes. The order matters: parameters first, then heaps and files, and the state is saved
// last.
uint8_t Hist_reset(bool full)
{
    const int32_t now = Now();
    if (full) {
        // The state is 0 while the reset runs and becomes 1 near the end, when the stores have
        // been emptied.
        Db_putval(0, hist_state);
        Default_prefix("hist_");
        Default_prefix("octl_hist_");
    } else {
        Db_putval(0, hist_clear_time);
        Default_prefix("hist_sram_");
        Default_prefix("hist_dram_");
    }
    Hist_heap_store_reset();
    if (unit_type == UNIT_CONTROLLER) {
        Set_archive_size();
        if (!full) {
            std::memset(Hist_archead_area(), 0, size_t(HIST_ARCHIVE_PAGES) * HIST_HEADER_SIZE);
            Arcdata_cache_clear();
        }
        // The kept handles refer to the files about to be deleted, so they are closed first.
        // Close_handle sets each to -1, which marks it as closed.
        Close_handle(&fdw_curhist);
        Close_handle(&fdw_arcdata);
        Close_handle(&fdw_archead);
        // Without file access the files stay as they are; the steps in memory are still carried
        // out.
        if (ok_to_access_flash) {
            Recreate_empty(ffpath_curhist);
            Recreate_empty(ffpath_arcdata);
            Recreate_empty(ffpath_archead);
        }
        // Written after the default passes so that they cannot overwrite it. Units other than a
        // controller do not get a clear time here.
        Db_putval(now, hist_clear_time);
    }
    if (full) Db_putval(1, hist_state);
    Hist_mark_state_changed();
    // Saved after the last change, so the saved state holds the new clear time and history state.
    Hist_save_state();
    return 1;
}

// Starts from an empty configuration, so LDPs that were set up before are lost. Rate and stamp are
// the same for all LDPs it creates.
uint8_t Hist_autoconfig(uint8_t rate, uint32_t stamp)
{
    Hist_reset(true);
    bool ok = true;
    // The order is a priority: types early in the list get slots first. If the 600 slots run out,
    // the rest go without and the result is 0, but the LDPs already created remain.
    for (uint8_t type : {2, 4, 11, 13, 5, 6, 9, 8, 0, 1, 3, 12, 15, 16, 0xFF})
        if (!Autoconfig_type(type, rate, stamp)) ok = false;
    return ok ? 1 : 0;
}

// ---- Global commands ---------------------------------------------------------------------

bool Hist_global_command(const uint8_t* record, uint8_t* result)
{
    // Word 0 of the record selects the command and the words after it are its arguments, each cut
    // down to the width the called function takes. An unknown command returns false and leaves
    // result untouched.
    const int32_t command = int32_t(get_u32le(record));
    const auto word = [&](int n) { return get_u32le(record + 4 * n); };
    switch (command) {
    case HIST_CMD_AUTOCONFIG: *result = Hist_autoconfig(uint8_t(word(1)), word(2)); return true;
    case HIST_CMD_RESET: *result = Hist_reset(uint8_t(word(1)) != 0); return true;
    // The words follow the order in which Request_create_ldp packs them. The final 0 asks for a
    // new LDP, so this command cannot refresh an existing one.
    case HIST_CMD_CREATE_LDP:
        *result = Hist_create_ldp(uint16_t(word(1)), uint8_t(word(2)), uint8_t(word(3)), uint8_t(word(4)),
                                  uint8_t(word(5)), uint8_t(word(6)), word(7), 0);
        return true;
    case HIST_CMD_DELETE_LDP:
        Hist_delete_ldp(uint16_t(word(1)));
        *result = 1;
        return true;
    default: return false;
    }
}

namespace {

// Passes a command's result back to the requester: Send_command clears it, Hist_set_command_result
// fills it in, and the reset and autoconfig requests read it after the send. It holds one result,
// so a second command replaces the first one's.
uint8_t last_command_result;

int Send_command(std::initializer_list<uint32_t> words)
{
    // Room for eight 32-bit words, which the create command fills completely; a longer command
    // would need a larger record. Words not given stay 0.
    uint8_t record[32] = {};
    int n = 0;
    for (uint32_t w : words) put_u32le(record + 4 * n++, w);
    // Cleared before sending, so a command that delivers no result reads as failed instead of
    // repeating the previous one's success.
    last_command_result = 0;
    return Gl_puta(record, dbsy_global_command);
}

}  // namespace

void Hist_set_command_result(uint8_t result) { last_command_result = result; }

int Request_create_ldp(uint16_t pnum, uint8_t node_type, uint8_t rate, uint8_t i1, uint8_t i2, uint8_t i3,
                       uint32_t stamp)
{
    // Returns the status of the send, not the command's own result: AOK does not tell whether an
    // LDP was created. Request_hist_reset and Request_hist_autoconfig return the command's result.
    return Send_command({uint32_t(HIST_CMD_CREATE_LDP), pnum, node_type, rate, i1, i2, i3, stamp});
}

int Request_delete_ldp(uint16_t ldp) { return Send_command({uint32_t(HIST_CMD_DELETE_LDP), ldp}); }

uint8_t Request_hist_reset(bool full)
{
    return Send_command({uint32_t(HIST_CMD_RESET), full ? 1u : 0u}) == AOK ? last_command_result : 0;
}

uint8_t Request_hist_autoconfig(uint8_t rate, uint32_t stamp)
{
    return Send_command({uint32_t(HIST_CMD_AUTOCONFIG), rate, stamp}) == AOK ? last_command_result : 0;
}

// ---- On-demand points --------------------------------------------------------------------

int Odp_insert(uint16_t pnum, const int32_t index[3], int position)
{
    // position counts from 0 while the list's entries count from 1. A position outside the list is
    // moved to its nearest end, and a full list gives 9 with nothing changed. The order is not
    // checked here: Register_odp chooses the position that keeps the list sorted.
    const int count = Db_getval(odp_num_of_allocated_odps);
    if (count >= ODP_MAX) return 9;
    if (position < 0) position = 0;
    if (position > count) position = count;
    // Moves entries from the end downward, so each is copied before it is overwritten. With 3
    // entries and position 1, entry 3 goes to 4 and entry 2 to 3, and the new one becomes entry 2.
    for (int k = count; k > position; --k) {
        Db_putval(Db_getval(odp_param_num, k), odp_param_num, k + 1);
        for (int a = 1; a <= 3; ++a) Db_putval(Db_getval(odp_param_args, k, a), odp_param_args, k + 1, a);
    }
    Db_putval(pnum, odp_param_num, position + 1);
    for (int a = 0; a < 3; ++a) Db_putval(index[a], odp_param_args, position + 1, a + 1);
    Db_putval(count + 1, odp_num_of_allocated_odps);
    return 0;
}

// Takes a position counted from 0, closes the gap in the list and also deletes the LDPs that log
// the removed element. If one of them is the last LDP, Hist_delete_ldp performs a full history
// reset.
void Odp_remove(int position)
{
    const int count = Db_getval(odp_num_of_allocated_odps);
    if (position < 0 || position >= count) return;
    // Parameter and indexes are copied first, because the shift below overwrites this entry and
    // the search for its LDPs still needs them.
    const uint16_t pnum = uint16_t(Db_getval(odp_param_num, position + 1));
    uint8_t removed[3];
    for (int a = 0; a < 3; ++a) removed[a] = uint8_t(Db_getval(odp_param_args, position + 1, a + 1));
    Db_putval(count - 1, odp_num_of_allocated_odps);
    // Moves entries upward from the gap, the reverse of Odp_insert. With 4 entries and position 1,
    // entry 3 goes to 2 and entry 4 to 3, and the leftover entry 4 is zeroed.
    for (int k = position + 1; k < count; ++k) {
        Db_putval(Db_getval(odp_param_num, k + 1), odp_param_num, k);
        for (int a = 1; a <= 3; ++a) Db_putval(Db_getval(odp_param_args, k + 1, a), odp_param_args, k, a);
    }
    Db_putval(0, odp_param_num, count);
    for (int a = 1; a <= 3; ++a) Db_putval(0, odp_param_args, count, a);
    for (int ldp = 1; ldp <= HIST_MAX_LDPS; ++ldp) {
        if (Db_getval(hist_ldp_create_time, ldp) == 0 || Db_getval(hist_ldp_node_type, ldp) != HIST_NODE_ODP ||
            Db_getval(hist_ldp_param_num, ldp) != pnum)
            continue;
        bool same = true;
        for (int a = 0; a < 3; ++a) same = same && Db_getval(hist_ldp_param_args, ldp, a + 1) == removed[a];
        if (same) Hist_delete_ldp(uint16_t(ldp));
    }
}

int Register_odp(uint16_t op, uint16_t pnum, ...)
{
    // Results are 0 for success, 2 for an unknown parameter, 3 when the arguments give no index
    // range, 6 for an unknown operation, and 9 from Odp_insert when the list is full.
    if (Db_pidx(pnum) < 0) return 2;
    int32_t lo[3] = {}, hi[3] = {};
    va_list ap;
    va_start(ap, pnum);
    intptr_t slots[DB_ARG_SLOTS] = {};
    const int32_t n = Db_vindex_ranges(lo, hi, pnum, &ap, slots);
    va_end(ap);
    if (n == 0) return 3;
    if (op != ODP_REGISTER && op != ODP_UNREGISTER) return 6;
    // cur walks through the elements from lo to hi while at walks through the stored list. The
    // list is sorted by parameter number and then by index, and this single pass works because
    // Idx_step is expected to advance in the same order that Idx_compare uses.
    int32_t cur[3] = {lo[0], lo[1], lo[2]};
    int count = Db_getval(odp_num_of_allocated_odps);
    int at = 0;
    while (at < count && Db_getval(odp_param_num, at + 1) < pnum) ++at;
    const auto stored = [](int position, uint8_t out[3]) {
        for (int a = 0; a < 3; ++a) out[a] = uint8_t(Db_getval(odp_param_args, position + 1, a + 1));
    };
    if (op == ODP_REGISTER) {
        // Merges the requested elements into the stored ones. With elements 1 and 3 stored and 1
        // to 4 requested, 1 is found, 2 is inserted before 3, 3 is found, and 4 is left for the
        // loop below.
        while (at < count && Db_getval(odp_param_num, at + 1) == pnum) {
            uint8_t entry[3];
            stored(at, entry);
            const int cmp = Idx_compare(cur, entry);
            if (cmp > 0) {
                ++at;
                continue;
            }
            if (cmp < 0) {
                const int st = Odp_insert(pnum, cur, at);
                if (st) return st;
                ++count;
            }
            // Reached when cur was already stored or has just been inserted. An element that is
            // present is not added twice, and in both cases at moves past it.
            if (!Idx_step(cur, lo, hi)) return 0;
            ++at;
        }
        // No stored entries of this parameter remain, or there were none, so the pending element
        // and those after it go in one behind the other, ahead of the next parameter. If the list
        // fills up midway, 9 is returned and the elements already added stay.
        int st = 0;
        do {
            st = Odp_insert(pnum, cur, at++);
            if (st) return st;
        } while (Idx_step(cur, lo, hi));
        return st;
    }
    // With elements 2 and 4 stored and 1 to 3 to remove, 1 is not found, 2 is removed, 3 is not
    // found, and 4 stays. Elements that are not registered are no error.
    while (at < count && Db_getval(odp_param_num, at + 1) == pnum) {
        uint8_t entry[3];
        stored(at, entry);
        const int cmp = Idx_compare(cur, entry);
        if (cmp > 0) {
            ++at;
            continue;
        }
        // The removal brings the next entry to the same position, so at must not advance here, but
        // the local count has to follow the shorter list.
        if (cmp == 0) {
            Odp_remove(at);
            --count;
        }
        if (!Idx_step(cur, lo, hi)) break;
    }
    return 0;
}
