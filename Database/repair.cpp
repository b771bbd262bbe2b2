// Repair, clear, staged-load request, realignment of per-parameter arrays, change tracking and
// the closing steps of the database start; see repair.h.
//
// The FIX pass and the realignment work on the value areas directly (element by element, in
// the record's own width), since they repair what the write engine would refuse. Every long
// rewrite holds the "rebuilding" signature while it works, so a power loss in between is seen
// by the next start as a corrupted image.
#include "Database/repair.h"

#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/image.h"
#include "Database/param_info.h"
#include "Database/pdef.h"
#include "Database/point_tables.h"
#include "Database/start_hooks.h"
#include "text/output_log.h"
#include "history/hist_sampler.h"
#include "history/hist_store.h"
#include "history/ldp_config.h"
#include "kernel/bytes.h"
#include "kernel/calendar.h"
#include "kernel/rtim.h"
#include "kernel/shell.h"
#include "kernel/system.h"

// Cal_convert_formulas reads this to decide whether step letters k and l still have to move up:
// only a source version below 2050 needs it.
int32_t xfer_source_version = IMG_VERSION_CURRENT;

namespace {

// Limit per record, not per pass. Further errors are still counted and repaired, and Db_fix_values
// then prints the record's total.
constexpr int FIX_LOGGED_ERRORS = 10;
// One formula takes 13 * 8 = 104 bytes in the value area of cal_formula_line.
constexpr int CAL_STEPS = 13;
constexpr int CAL_STEP_BYTES = 8;

// The letter shifts can't be repeated: a second pass over the same formula would turn k into l and
// then l into m. This flag allows one conversion until Cal_reset_run_flag clears it.
bool formulas_converted_this_run = false;

// Writes through this pointer skip the limit checks and the change count, so each caller has to do
// its own counting.
uint8_t* Value(uint16_t pnum) { return pdef[Db_pidx(pnum)].value; }

// The element is zero-based here, while Db_getval and Db_putval take indices from 1. The copy
// avoids an unaligned 16-bit access.
uint16_t Get16(uint16_t pnum, int element)
{
    uint16_t v;
    std::memcpy(&v, Value(pnum) + 2 * element, 2);
    return v;
}

void Put16(uint16_t pnum, int element, uint16_t v) { std::memcpy(Value(pnum) + 2 * element, &v, 2); }

// The change count of a record, as the write engine counts it but on any unit.
void Count_change_pidx(int pidx)
{
    // Level 0 marks an untracked record; Db_init_change_tracking sets it so.
    if (Get16(quik_prl, pidx) == 0) return;
    const uint16_t c = Get16(quik_prc, pidx);
    // The count stays at 65535 instead of wrapping to 0.
    if (c < 0xFFFF) Put16(quik_prc, pidx, uint16_t(c + 1));
}

// One element value in the width of the record's storage type.
int32_t Read_element(const uint8_t* p, int storage, int esize)
{
    switch (storage) {
    case DB_WORD: return get_u16le(p);
    case DB_SWORD: return int16_t(get_u16le(p));
    case DB_FLOAT: return esize == 4 ? int32_t(get_u32le(p)) : int16_t(get_u16le(p));
    case DB_LONG: return int32_t(get_u32le(p));
    default: return p[0];
    }
}

void Write_element(uint8_t* p, int storage, int esize, int32_t v)
{
    switch (storage) {
    case DB_WORD:
    case DB_SWORD: put_u16le(p, uint16_t(v)); break;
    case DB_FLOAT:
        if (esize == 4) put_u32le(p, uint32_t(v));
        else put_u16le(p, uint16_t(v));
        break;
    case DB_LONG: put_u32le(p, uint32_t(v)); break;
    default: p[0] = uint8_t(v); break;
    }
}

// A limit or default of the record in the width its elements are compared in.
int32_t In_width(int32_t v, int storage, int esize)
{
    switch (storage) {
    case DB_WORD: return uint16_t(v);
    case DB_SWORD: return int16_t(v);
    case DB_FLOAT: return esize == 4 ? v : int16_t(v);
    case DB_LONG: return v;
    default: return uint8_t(v);
    }
}

// Carried through a whole FIX pass. The caller resets errors before each record, while the other
// fields keep the totals and the first finding for the closing message.
struct fix_state {
    int errors;          // of the current record
    int repaired;        // records
    int first_pnum;
    int32_t first_value;
    bool first_taken;
};

// Counts one bad element and logs it. It must be called before the value is overwritten, as the
// caller passes the old value; a missing terminator is reported as -1.
void Fix_error(fix_state* f, int pnum, int32_t value, bool no_terminator)
{
    ++f->errors;
    // The caller raises repaired only after a record is finished, so this takes the first bad
    // value of the first bad record.
    if (!f->first_taken && f->repaired == 0) {
        f->first_value = value;
        f->first_taken = true;
    }
    if (f->errors > FIX_LOGGED_ERRORS) return;
    // Access codes never reach a log, not even as a repaired value.
    if (Db_value_is_secret(pnum)) Output_printf_at(0, 0, "FIX p=%d v=****\n", pnum);
    else if (no_terminator) Output_printf_at(0, 0, "FIX p=%d v=%d(no \\0)\n", pnum, int(value));
    else Output_printf_at(0, 0, "FIX p=%d v=%d\n", pnum, int(value));
}

// Puts the default in place of each value outside the record's limits, and leaves the change count
// to the caller. Text is checked character by character, raw data byte by byte, the rest element
// by element.
void Fix_record(int pidx, fix_state* f)
{
    const pdef_rec& r = pdef[pidx];
    const uint32_t count = Pdef_element_count(pidx);
    const int esize = r.esize;
    if (esize == 0) return;
    if (r.storage == DB_TEXT) {
        const uint8_t def = uint8_t(r.dflt), lo = uint8_t(r.min), hi = uint8_t(r.max);
        for (uint32_t e = 0; e < count; ++e) {
            uint8_t* p = r.value + size_t(e) * size_t(esize);
            int i = 0;
            // Stops at the terminator or at the last byte, which is reserved for it. Bytes after
            // the first terminator are not looked at.
            for (; i < esize - 1 && p[i] != 0; ++i) {
                if (p[i] != def && (p[i] < lo || p[i] > hi)) {
                    Fix_error(f, r.pnum, p[i], false);
                    p[i] = def;
                }
            }
            // Only a full field gets here with a nonzero byte: with esize 4 and "ABCD", i stops at
            // 3 and the text becomes "ABC".
            if (p[i] != 0) {
                Fix_error(f, r.pnum, -1, true);
                p[i] = 0;
            }
        }
        return;
    }
    const bool raw = r.storage == DB_RAW;
    // Two raw elements of 6 bytes give 12 units of width 1, each held against the same limits.
    const uint32_t units = raw ? count * uint32_t(esize) : count;
    const int width = raw ? 1 : esize;
    const int storage = raw ? int(DB_BYTE) : int(r.storage);
    const int32_t def = In_width(r.dflt, storage, esize);
    const int32_t lo = In_width(r.min, storage, esize);
    const int32_t hi = In_width(r.max, storage, esize);
    for (uint32_t e = 0; e < units; ++e) {
        uint8_t* p = r.value + size_t(e) * size_t(width);
        const int32_t v = Read_element(p, storage, esize);
        // The default is accepted even outside the limits. With min 1, max 10 and default 0, a
        // stored 0 stays and 11 becomes 0.
        if (v != def && (v < lo || v > hi)) {
            Fix_error(f, r.pnum, v, false);
            Write_element(p, storage, esize, def);
        }
    }
}

// Per-parameter arrays: one dimension, PARAM.
bool Is_param_array(int pidx)
{
    const pdef_rec& r = pdef[pidx];
    return r.dim_count == 1 && r.dim_ids[0] == DIM_PARAM;
}

void Copy_element(const pdef_rec& r, int from, int to)
{
    std::memmove(r.value + size_t(to) * r.esize, r.value + size_t(from) * r.esize, r.esize);
}

// Indexed by the old code, the entry being the new one. Entries must keep their places, and a code
// may be passed through only once.
constexpr uint8_t refrigerant_codes[38] = {0,  3,  9,  15, 16, 17, 18, 20, 22, 23, 30, 32, 35,
                                           36, 1,  2,  4,  6,  10, 7,  8,  11, 12, 13, 14, 5,
                                           19, 24, 21, 25, 26, 27, 28, 29, 31, 33, 34, 37};

// Tells whether a history entry's type fits its parameter. Some types also need a nonzero second
// argument: type 5 with parameter 4300 passes with argument 1 and fails with 0. The types in the
// last group take any parameter.
bool Ldp_valid(int type, int pnum, int arg2)
{
    switch (type) {
    case 0:
    case 1: return pnum == digi_current_value;
    case 2:
    case 3: return pnum == anlg_current_value;
    case 5: return arg2 != 0 && pnum >= 4299 && pnum <= 4301;
    case 11: return arg2 != 0 && pnum == 4693;
    case 12: return arg2 != 0 && (pnum == 3503 || pnum == 3504 || pnum == 3506);
    case 13: return arg2 != 0 && pnum >= 4310 && pnum <= 4313;
    case 4: case 6: case 7: case 8: case 9: case 10: case 14: case 15: case 16: case 0xFF:
        return true;
    default: return false;
    }
}

}  // namespace

// Returns 0 when nothing had to be repaired, otherwise VAL. A non-null message must have room for
// IMG_MSG_SIZE bytes, because the whole buffer is copied.
int Db_fix_values(char* message)
{
    fix_state f{};
    // The volatile records go to their defaults first, in one pass: neither their defaults nor
    // the checks of the other records read any other record's value.
    Db_begin_default_pass();
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx)
        if (pdef[pidx].cls[0] == 'R') Db_default_pidx(pidx, 0);
    Db_end_default_pass();
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
        // These were reset above, so they only count a change and don't add to the repaired total.
        if (pdef[pidx].cls[0] == 'R') {
            Count_change_pidx(pidx);
            continue;
        }
        f.errors = 0;
        Fix_record(pidx, &f);
        if (f.errors == 0) continue;
        Count_change_pidx(pidx);
        // Has to come before the increment, which is what marks the first repaired record.
        if (f.repaired == 0) f.first_pnum = pdef[pidx].pnum;
        ++f.repaired;
        if (f.errors > FIX_LOGGED_ERRORS)
            Output_printf_at(0, 0, "FIX p=%d errcount=%d\n", pdef[pidx].pnum, f.errors);
    }
    if (f.repaired == 0) return 0;
    char text[IMG_MSG_SIZE];
    std::snprintf(text, sizeof text, "FIX n=%d pn1=%d v1=%d", f.repaired, f.first_pnum,
                  Db_value_is_secret(f.first_pnum) ? 0 : int(f.first_value));
    if (message) std::memcpy(message, text, sizeof text);
    PcPrintf("%s\n", text);
    return VAL;
}

// With all set, the volatile 'R' records are reset too; otherwise they keep their values. On a
// running controller the 'H' records are left alone in both cases.
void Db_clear(int all, const char* reason)
{
    if (reason) {
        Db_push_boot_msg();
        Db_set_boot_msg("%-.*s", 35, reason);
    }
    // A clear after start-up (a request over the link) leaves a running controller that knows
    // which pass of the hour lived twice it is in: it keeps its daylight-saving flag.
    const bool running = ok_to_access_db;
    // Read now, because the default pass below may overwrite it.
    const int32_t dst_flag = running ? Db_getval(syst_dst_active) : 0;
    put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_REBUILDING);
    Db_describe_layout();
    // With both counts at 0, Db_check_staged_load finds no load waiting in the cleared image.
    put_u16le(db_image + IMG_B38_BLOCKS, 0);
    put_u16le(db_image + IMG_L38_BLOCKS, 0);
    Db_begin_default_pass();
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
        const char kind = pdef[pidx].cls[0];
        if (ok_to_access_db && kind == 'H') continue;
        if (all || kind != 'R') Db_default_pidx(pidx, 0);
    }
    Db_end_default_pass();
    put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_VALID);
    if (all) Update_system_clock(0);
    // At start-up the cleared flag is no pass of its own: in the hour lived twice the clock's
    // first pass holds, so a start in that hour still falls back.
    if (running) Db_putval(dst_flag, syst_dst_active);
    else Take_dst_flag_from_clock();
    // Set after the default pass, which would otherwise reset it.
    Db_putval(1, alms_db_cleared_flag);
    PcPrintf("Database cleared (%s): %s\n", all ? "all" : "kept volatile values", Db_boot_msg());
}

// Accepts a staged load only if both block counts are plausible, and marks the image for it.
// Otherwise both counts are zeroed: 3 and 0, for example, are refused and become 0 and 0.
bool Db_check_staged_load()
{
    const uint16_t b38 = get_u16le(db_image + IMG_B38_BLOCKS);
    const uint16_t l38 = get_u16le(db_image + IMG_L38_BLOCKS);
    if (b38 != 0 && l38 >= 1 && l38 <= IMG_STAGED_BLOCKS_MAX) {
        put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_STAGED);
        return true;
    }
    put_u16le(db_image + IMG_B38_BLOCKS, 0);
    put_u16le(db_image + IMG_L38_BLOCKS, 0);
    return false;
}

// Moves the elements of each per-parameter array from the stored parameter order to the current
// one. Both lists must ascend by parameter number, since they are merged in step. Class letters in
// skip name records to leave alone; null skips none.
void Db_remap_param_arrays(const char* skip)
{
    if (!skip) skip = "";
    int count = Get16(parm_count, 0);
    if (count > IMG_MAX_RECORDS) count = IMG_MAX_RECORDS;
    // This list is read again for every array, so it must keep the stored order until the loop
    // ends.
    const uint8_t* stored = Value(parm_number);
    auto stored_pnum = [stored](int k) { return int(get_u16le(stored + 2 * k)); };
    bool marked = false;
    // The signature changes only once something really moves, so an image already in order keeps
    // its own. Nothing in this function sets it back to valid.
    auto mark = [&marked]() {
        if (!marked) put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_REBUILDING);
        marked = true;
    };
    const int n = PARAM_COUNT;
    for (int p = 0; p < n; ++p) {
        const pdef_rec& r = pdef[p];
        if (!Is_param_array(p) || std::strchr(skip, r.cls[0]) ||
            std::strncmp(Pdef_name(p), "parm_", 5) == 0)
            continue;
        int j = 0, k = 0;
        // The upward pass handles elements that move down, so a source is read before its slot is
        // reused. Stored 10, 20, 30 against current 10, 30: 20 is passed over and element 2 is
        // copied to slot 1.
        while (j < n && k < count) {
            const int sp = stored_pnum(k), cp = pdef[j].pnum;
            if (sp == cp) {
                if (j < k) { mark(); Copy_element(r, k, j); }
                ++j;
                ++k;
            } else if (sp < cp) {
                ++k;
            } else {
                // The parameter is not in the stored list, so its slot holds another one's value.
                // Db_putdefault counts from 1, hence j + 1.
                if (j < k) { mark(); Db_putdefault(r.pnum, j + 1); }
                ++j;
            }
        }
        j = n - 1;
        k = count - 1;
        // The downward pass handles elements that move up, starting from the end for the same
        // reason. Stored 10, 30 against current 10, 20, 30: element 1 goes to slot 2, then slot 1
        // gets the default for 20.
        while (j >= 0 && k >= 0) {
            const int sp = stored_pnum(k), cp = pdef[j].pnum;
            if (sp == cp) {
                if (j > k) { mark(); Copy_element(r, k, j); }
                --j;
                --k;
            } else if (cp < sp) {
                --k;
            } else {
                if (j > k) { mark(); Db_putdefault(r.pnum, j + 1); }
                --j;
            }
        }
        // Clears the tail left by a longer stored list: with 3 stored and 2 current parameters,
        // element 3 goes to its default.
        if (count > n) {
            mark();
            Db_putdefault(r.pnum, RANGE, n + 1, count);
        }
    }
}

// Brings the tracking numbers in line with the class letters. A 'G' record without a level starts
// at the current level with count 1, one that has a level keeps its numbers, and other records are
// set to untracked.
void Db_init_change_tracking()
{
    const uint16_t level = Get16(quik_rl_38, 0);
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
        const uint16_t prl = Get16(quik_prl, pidx);
        if (pdef[pidx].cls[1] == 'G') {
            if (prl == 0) {
                Put16(quik_prl, pidx, level);
                Put16(quik_prc, pidx, 1);
            }
        } else if (prl != 0) {
            Put16(quik_prl, pidx, 0);
            Put16(quik_prc, pidx, 0);
        }
    }
}

void Db_finish_start()
{
    Cal_convert_formulas();
    // Needed even after the conversion, which returns without rebuilding when the formulas are
    // already at version 4.
    Db_rebuild_points();
    Cal_write_point_values();
    start_hooks.refresh_alarm_boxes();
    Db_default_pnum(alog_unit_has_alarm);
    for (int board = 1; board <= 8; ++board) {
        const int bp = Db_checkbp(glob_oab_board, board);
        if (bp) Db_putval(0, digi_current_value, BPINDEX, bp);
    }
    int nodes = Db_getval(ndb_no_nodes);
    // For example, 12 nodes with 2 gateways are stored as 10.
    if (Db_getval(uwjo_legacy_iotype) == 1) nodes -= Db_getval(uwjo_total_gateways);
    Db_putval(uint8_t(nodes), syst_no_nodes);
    start_hooks.check_device_library();
    Hist_init();
    Hist_check_ldps();
}

// Codes beyond the table come back unchanged.
uint8_t Refrigerant_new_code(uint8_t old_code)
{
    return old_code < sizeof refrigerant_codes ? refrigerant_codes[old_code] : old_code;
}

void Cal_convert_formulas()
{
    if (formulas_converted_this_run) return;
    const int version = Db_getval(cal_formula_version);
    // Each older version enters below and gets only the steps it lacks.
    if (version >= 4) return;
    formulas_converted_this_run = true;
    const pdef_rec& lines = pdef[Db_pidx(cal_formula_line)];
    for (int i = 1; i <= CAL_POINTS; ++i) {
        if (Db_getval(cal_formula_units, i) == 0) continue;
        // Formula 3, for example, starts at byte 2 * 104 = 208.
        uint8_t* formula = lines.value + size_t(i - 1) * CAL_STEPS * CAL_STEP_BYTES;
        for (int s = 0; s < CAL_STEPS; ++s) {
            uint8_t* step = formula + s * CAL_STEP_BYTES;
            if (version == 0 && step[0] == 'y') {
                const uint16_t code = get_u16le(step + 2);
                // Codes outside the old table are left for the step check to judge.
                if (code < sizeof refrigerant_codes) put_u16le(step + 2, refrigerant_codes[code]);
            }
            // Moves '^' to 'b' onto 'e' to 'i'. The result never reaches k or l, so the next test
            // can't shift the same step again.
            if (version < 3 && step[0] >= '^' && step[0] <= 'b') step[0] = uint8_t(step[0] + 7);
            if (xfer_source_version < 2050 && (step[0] == 'k' || step[0] == 'l'))
                step[0] = uint8_t(step[0] + 1);
        }
    }
    // The points are rebuilt from the converted steps before the hook checks each formula in use.
    Db_rebuild_points();
    for (int i = 1; i <= CAL_POINTS; ++i)
        if (Db_getval(cal_formula_units, i) != 0) start_hooks.check_conversion_steps(i);
    // The steps were written directly into the value area, so the change is counted here, once for
    // all formulas.
    Db_count_change(cal_formula_line);
    Db_putval(4, cal_formula_version);
}

// Copies calculated values to the points they belong to, skipping overridden ones. Each array's
// change is counted at most once per call, however many points differ.
void Cal_write_point_values()
{
    bool digital_changed = false, analog_changed = false;
    const uint32_t digi_count = Pdef_element_count(Db_pidx(digi_current_value));
    const uint32_t anlg_count = Pdef_element_count(Db_pidx(anlg_current_value));
    for (int i = 1; i <= CAL_POINTS; ++i) {
        // The point index counts from 1 and 0 means no point, hence b - 1 for the arrays below.
        const int b = Value(dbsy_cal_bp_index)[i - 1];
        if (b == 0) continue;
        const int type = Value(dbsy_cal_node_type)[i - 1];
        const int16_t value = int16_t(Get16(cal_point_value, i - 1));
        // The writes go straight to memory, so the index must be checked against the array size
        // first.
        if (type == 0 && uint32_t(b) <= digi_count) {
            const uint8_t ov = Value(digi_override_status)[b - 1];
            if (ov == 2 || ov == 5) continue;
            uint8_t* at = Value(digi_current_value) + (b - 1);
            const uint8_t v = value != 0 ? 1 : 0;
            if (*at != v) digital_changed = true;
            *at = v;
        } else if (type == 2 && uint32_t(b) <= anlg_count) {
            const uint8_t ov = Value(anlg_override_status)[b - 1];
            if (ov == 2 || ov == 5) continue;
            // A value of 250 with a calibration of -5 is stored as 245.
            const uint16_t v = uint16_t(value + int16_t(Get16(anlg_calibration, b - 1)));
            if (Get16(anlg_current_value, b - 1) != v) analog_changed = true;
            Put16(anlg_current_value, b - 1, v);
        }
    }
    if (digital_changed) Db_count_change(digi_current_value);
    if (analog_changed) Db_count_change(anlg_current_value);
}

// Creates each configured history entry again in its own slot, and deletes those that don't fit
// their type or can't be created. A create time of 0 marks an empty slot.
void Hist_check_ldps()
{
    for (int i = 1; i <= HIST_MAX_LDPS; ++i) {
        if (Db_getval(hist_ldp_create_time, i) == 0) continue;
        const int type = Db_getval(hist_ldp_node_type, i);
        const int pnum = Db_getval(hist_ldp_param_num, i);
        const int a1 = Db_getval(hist_ldp_param_args, i, 1);
        const int a2 = Db_getval(hist_ldp_param_args, i, 2);
        const int a3 = Db_getval(hist_ldp_param_args, i, 3);
        bool keep = Ldp_valid(type, pnum, a2);
        if (keep)
            keep = Hist_create_ldp(uint16_t(pnum), uint8_t(type), 0, uint8_t(a1), uint8_t(a2),
                                   uint8_t(a3), uint32_t(a3), uint16_t(i)) != 0;
        if (!keep) Hist_delete_ldp(uint16_t(i));
    }
}

// Lets the conversion run again without a restart; a stored formula version of 4 or more still
// stops it.
void Cal_reset_run_flag() { formulas_converted_this_run = false; }
