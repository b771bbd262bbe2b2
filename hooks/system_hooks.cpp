// Change hooks of the system, communication, network, audit-trail and node-status parameters,
// and the text command channel; see system_hooks.h.
#include "hooks/system_hooks.h"

#include <cstdio>
#include <cstring>

#include "Database/audit_ring.h"
#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/defaults.h"
#include "hooks/hook_contract.h"
#include "hooks/hook_support.h"
#include "hooks/hook_util.h"
#include "Database/pnum.h"
#include "Database/point_tables.h"
#include "alarms/alarms.h"
#include "flash/file_layer.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "kernel/bytes.h"
#include "kernel/calendar.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/start_ui.h"
#include "kernel/system.h"
#include "kernel/ui_effects.h"
#include "network/network.h"
#include "text/phrases.h"

namespace {

constexpr int UCONN_ENTRIES = 4;
// Must be tested before an entry is decoded: 255 would otherwise pass as a real unit, since 255 %
// 20 = 15 gives address 115 and (255 / 20) % 4 = 0 gives port 0.
constexpr int32_t UCONN_FREE = 255;
constexpr int UCONN_SLOTS = 4;
constexpr int MMIT_TASK = 201;
constexpr int DBIF_TASK = 200;
constexpr uint16_t CODE_NAME_CHANGED = 32777;
constexpr int AUDIT_HEAD_SIZE = 11;
constexpr int TEST_ALARM = 72;
constexpr int NODE_ALARM = 69, MODULE_ALARM = 166, RECEIVED_ALARM = 183, CALC_ALARM = 184;
// Neither answering (1) nor failed (0). The node and module hooks leave their alarms as they stand
// on this value, while the hooks for received and calculated points clear theirs.
constexpr int STATUS_UNDETERMINED = 2;
constexpr int POINT_LIST_ENTRIES = 726;
constexpr int POINT_ENTRY_SIZE = 8;
constexpr int NODE_TYPE_CONTROLLERS = 17;
constexpr int KIND_MODULE = 20, KIND_CONTROLLER = 21;
constexpr int SOURCE_RECEIVED = 2;
constexpr int MODULE_CONTROLLER = 10;
constexpr int STATUS_BOARD_TYPES = 4;
constexpr int PENDING_WORDS = 3;
constexpr int STYLE_HASH = 35, STYLE_DASH = 45;
constexpr int IO_NETWORK_RESCANNED = 255;
constexpr int LEGACY_POINT_TABLES = 4;
constexpr int LEGACY_SLOTS = 255;
constexpr int MSG_CLEAR_SECONDS = 5;
constexpr int BRAND_FAST_UART = 7;
constexpr int SIMPLE_COMMAND_MAX = 80;

// The Authorization screen (the audit languages, logging off) or the login dialog is shown.
bool Audit_shown() { return ui_effects.shown_screen() == SCN_05_0101 || ui_effects.dialog_open(SCN_99_0002); }

// Shared body of the hooks that have no work of their own. A store of an unchanged value sends no
// notification, and no value is refused.
int Notify_only(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Notify_param_change(ctx);
    return AOK;
}

// Parameters that hold their element bytes in the value area: direct access for the stores
// that must not run hooks or be forwarded.
uint8_t* Values_of(uint16_t pnum)
{
    const int pidx = Db_pidx(pnum);
    // Null when the parameter is not in the database, so a caller has to test the result before it
    // reads or writes through it.
    return pidx >= 0 ? pdef[pidx].value : nullptr;
}

// ---- Text commands ---------------------------------------------------------------------

void Write_audit_head(int entry, const uint8_t date[5], int word, int origin)
{
    // Entry number and word go in high byte first, whatever the machine's byte order: entry 300
    // (0x012C) is written as 1, 44.
    const uint8_t head[AUDIT_HEAD_SIZE] = {AUDIT_BYTE_HEAD, uint8_t(entry >> 8), uint8_t(entry), date[0], date[1],
                                           date[2], date[3], date[4], uint8_t(word >> 8), uint8_t(word),
                                           uint8_t(origin)};
    // A store through the engine, so Audt_blocks_hook runs on it: that hook moves audt_next_bnum
    // on and, because of the head mark, copies the entry number to audu_final_anum. Neither is
    // updated here for that reason.
    Db_puta(head, audt_blocks, Db_getval(audt_next_bnum));
}

// Empties the trail but keeps the logged-on user's entry. Date, level and origin of element 1 are
// read before the clear, which sets the audu_ parameters to their defaults, and are put back
// afterwards.
void Clear_audit_trail_keeping_user()
{
    uint8_t date[5] = {};
    Db_geta(date, audu_ymdhm_auth, 1);
    const int32_t level = Db_getval(audu_level, 1);
    const int32_t origin = Db_getval(audu_origin, 1);
    Clear_audit_trail();  // defaults audu_ and audt_, keeping the audit languages
    // Wraps at 16 bits, the width of the number in the record head: 65535 is followed by 0.
    const int entry = (Db_getval(audu_final_anum, 1) + 1) & 0xFFFF;
    Db_putval(entry, audu_first_anum, 1);
    Db_puta(date, audu_ymdhm_auth, 1);
    Db_putval(level, audu_level, 1);
    Db_putval(origin, audu_origin, 1);
    if (Audit_shown()) ui_effects.raise_refresh(REFRESH_CLEAR);
    // Comes after the clear so that the head lands in the block the clear left as next. The
    // emptied trail then begins with a head that names the user still logged on.
    Write_audit_head(entry, date, level, origin);
}

// Works in two passes: the four status parameters go to their defaults, then the statuses that the
// point list refers to become undetermined. Without a point list only the defaults remain.
void Clear_node_statuses()
{
    static constexpr uint16_t statuses[] = {dbsy_node_status, dbsy_node_status_xjt, dbsy_point_status_rcv,
                                            dbsy_point_status_cal};
    for (uint16_t p : statuses) Db_default_pnum(p);
    const int list = Db_pidx(dbsy_point_list);
    if (list < 0) return;
    // Takes the smaller of the list's real size and 726, so the walk stays inside the value area
    // even if the list is dimensioned shorter.
    const uint32_t entries = Pdef_element_count(list) < POINT_LIST_ENTRIES ? Pdef_element_count(list) : POINT_LIST_ENTRIES;
    // Indexed like statuses[]: 0 node, 1 module, 2 received point, 3 calculated point. The first
    // argument of mark() has to follow that order, or the wrong parameter is counted as changed.
    bool touched[4] = {};
    // Stores go straight into the values: resetting a status must not raise or clear alarms.
    auto mark = [&touched](int which, uint16_t pnum, int i1, int i2) {
        const int pidx = Db_pidx(pnum);
        if (pidx < 0) return;
        const pdef_rec& r = pdef[pidx];
        // A parameter with one dimension is treated as having a second of size 1, so its callers
        // pass 1 as i2.
        const int c2 = r.dim_count > 1 ? int(dim_table[r.dim_ids[1]].count) : 1;
        const int c1 = int(dim_table[r.dim_ids[0]].count);
        // Drops indexes from the list that lie outside the parameter, among them 0 for "no
        // element". The store below is a raw one with no other bounds check.
        if (i1 < 1 || i1 > c1 || i2 < 1 || i2 > c2) return;
        // The second index runs fastest and both count from 1: with c2 = 8, element (3, 5) is at 2
        // * 8 + 4 = 20.
        r.value[(i1 - 1) * c2 + (i2 - 1)] = STATUS_UNDETERMINED;
        touched[which] = true;
    };
    for (uint32_t e = 0; e < entries; ++e) {
        const uint8_t* p = pdef[list].value + e * POINT_ENTRY_SIZE;
        if (Point_list_end(p)) break;
        const int type = p[0], kind = p[1], index = p[2], source = p[3], node = p[4], module = p[5];
        // No else here: an entry with node 0 can also be a received point and is then marked in
        // both parameters.
        if (node == 0) mark(3, dbsy_point_status_cal, p[6], 1);
        if (source == SOURCE_RECEIVED && index != 0) {
            // The type comes from stored data, so it is checked before it indexes point_type_rec;
            // an unknown type falls back to group 0. Groups count from 0 and the parameter's rows
            // from 1.
            const int group = type < BP_TYPE_COUNT ? point_type_rec[type].group : 0;
            mark(2, dbsy_point_status_rcv, group + 1, index);
        } else if (node != 0) {
            // Modules have their own status parameter. Controllers share the row 17 of the node
            // statuses, and other boards use the row of their type, which counts from 0 in the
            // list and from 1 in the parameter.
            if (kind == KIND_MODULE)
                mark(1, dbsy_node_status_xjt, node, module);
            else if (kind == KIND_CONTROLLER)
                mark(0, dbsy_node_status, NODE_TYPE_CONTROLLERS, node);
            else
                mark(0, dbsy_node_status, type + 1, node);
        }
    }
    // The raw stores bypassed the engine's own change counting, so each parameter touched is
    // counted here, once however many elements were set.
    for (int i = 0; i < 4; ++i)
        if (touched[i]) Db_count_change(statuses[i]);
}

// ---- IP address entries ------------------------------------------------------------------

bool Is_blank_string(const char* s)
{
    // An empty text counts as blank too, because the loop then ends at once.
    for (; *s; ++s)
        if (*s != ' ') return false;
    return true;
}

// A mask is contiguous one-bits from bit 31 down, then zero-bits, with bit 0 clear.
bool Is_contiguous_mask(uint32_t m)
{
    if (m & 1u) return false;
    const uint32_t inverted = ~m;
    return (inverted & (inverted + 1)) == 0;
}

// Does not refuse a bad entry: it returns AOK and replaces the text with the marker, so the user
// sees the error in the field itself. Blank entries are left alone.
int Check_ip_entry(param_change_ctx* ctx, uint16_t pnum, const char* marker, bool mask)
{
    if (!Hook_changed(ctx)) return AOK;
    char text[40] = {};
    Db_gets(text, pnum);
    if (Is_blank_string(text)) return AOK;
    // The marker is itself no valid address. Letting it pass keeps the store of the marker below
    // from being judged as a new bad entry when it comes through this hook.
    if (std::strcmp(text, marker) == 0 || std::strcmp(text, "ERROR") == 0) return AOK;
    uint32_t net = 0;
    bool valid = Parse_ip_address(text, &net) == 0;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&net);
    const uint32_t host = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    if (valid && host == 0xFFFFFFFFu) valid = false;
    if (valid && mask && !Is_contiguous_mask(host)) valid = false;
    if (!valid) Db_puts(marker, pnum);
    return AOK;
}

// ---- Partner units -----------------------------------------------------------------------

// Tells the partner units on slots 2..4 that a name parameter changed.
void Announce_name_change(uint16_t pnum)
{
    if (unit_type != UNIT_CONTROLLER) return;
    Db_putval(2, alms_db_cleared_flag);
    uint8_t data[2];
    put_u16ne(data, pnum);
    for (int c = 2; c <= UCONN_ENTRIES; ++c) {
        // A slot packs address and port in one number: 47 gives address 100 + 47 % 20 = 107 and
        // port (47 / 20) % 4 = 2. Syst_uconn_info_hook decodes its own slot the same way, so the
        // two must change together.
        const int32_t v = Db_getval(syst_uconn_info, c);
        if (v == UCONN_FREE) continue;
        Send_unit_message(CODE_NAME_CHANGED, data, 100 + v % 20, 0, (v / 20) % 4, MMIT_TASK, DBIF_TASK);
    }
}

// ---- Node and point statuses -------------------------------------------------------------

// ORs the first three words of a recalculation mask into the pending calculated points.
void Mark_pending(uint16_t mask_pnum, int i1, int i2, int i3)
{
    for (int w = 1; w <= PENDING_WORDS; ++w) {
        // i3 is only a switch, not an index: above 0 the mask has two indexes before the word, at
        // 0 it has one and i2 is unused.
        const uint32_t bits = uint32_t(i3 > 0 ? Db_getval(mask_pnum, i1, i2, w) : Db_getval(mask_pnum, i1, w));
        if (bits == 0) continue;
        const uint32_t pending = uint32_t(Db_getval(dbsy_calc_pt_pending, w));
        // The OR keeps points that other changes have already marked: pending 0100 with mask 0011
        // becomes 0111. A plain store would lose their recalculation.
        Db_putval(int32_t(pending | bits), dbsy_calc_pt_pending, w);
    }
}

// Sends an alarm event only on a transition, so the status hooks may call it on a repeated report
// without sending the event again. The last argument of the event is 1 for a raise and 0 for a
// clear.
void Raise_or_clear(int type, uint16_t enable, uint16_t status, int i1, int i2, bool raise)
{
    // Enable and status are looked at separately, since either may have one dimension or two. An
    // i2 of 0 forces the read with one index.
    const int32_t en = i2 > 0 && pdef[Db_pidx(enable)].dim_count > 1 ? Db_getval(enable, i1, i2) : Db_getval(enable, i1);
    // A disabled alarm is neither raised nor cleared here.
    if (en == 0) return;
    const int32_t st = i2 > 0 && pdef[Db_pidx(status)].dim_count > 1 ? Db_getval(status, i1, i2) : Db_getval(status, i1);
    if (raise && st != 1) Send_alarm_event(type, uint8_t(i1), uint8_t(i2), 0, 1);
    if (!raise && st == 1) Send_alarm_event(type, uint8_t(i1), uint8_t(i2), 0, 0);
}

}  // namespace



// ---- Command and status parameters ---------------------------------------------------------

int Dbsy_global_mmi_refresh_hook(param_change_ctx* ctx)
{
    // The code packs refresh kind, screen group and screen number as decimal digits: 2050101 means
    // refresh 2 for screen 05_0101. A negative code is read by its absolute value. There is no
    // change test, so storing the same code again refreshes again.
    int32_t code = Hook_new(ctx);
    if (code < 0) code = -code;
    if (ui_effects.showing(int((code / 10000) % 100), int(code % 10000))) ui_effects.raise_refresh(uint8_t(code / 1000000));
    return AOK;
}

int Dbsy_simple_global_command_hook(param_change_ctx* ctx)
{
    const int pidx = Db_pidx(dbsy_simple_global_command);
    if (!ctx || pidx < 0) return AOK;
    // The element is a text of the record's size; copy it bounded, never trusting a terminator.
    char text[SIMPLE_COMMAND_MAX] = "";
    // Leaves room for the terminator: an element of 80 bytes or more is cut to 79, and one of 16
    // is copied whole with the terminator at position 16.
    const size_t size = pdef[pidx].esize < sizeof text ? pdef[pidx].esize : sizeof text - 1;
    std::memcpy(text, Hook_new_bytes(ctx), size);
    text[size] = 0;
    if (text[0] == 0) return AOK;
    Db_puts("", dbsy_simple_global_command);
    // The seven characters include the blank, so "DBINIT" alone is not a command. White space
    // before the prefix is skipped, and nothing is reset when no prefix follows. The other
    // commands must match exactly, and an unknown text is ignored without an error.
    if (std::strncmp(text, "DBINIT ", 7) == 0) {
        const char* prefix = text + 7;
        while (*prefix == ' ' || *prefix == '\t' || *prefix == '\n' || *prefix == '\r' || *prefix == '\v' ||
               *prefix == '\f')
            ++prefix;
        if (*prefix) Db_default_prefix(prefix);
    } else if (std::strcmp(text, "CLEARAUDITTRAIL") == 0) {
        Clear_audit_trail_keeping_user();
    } else if (std::strcmp(text, "CLEARNODESTATUSES") == 0) {
        Clear_node_statuses();
    } else if (std::strcmp(text, "SENDTESTALARM") == 0) {
        if (unit_type == UNIT_CONTROLLER) Send_alarm_event(TEST_ALARM, uint8_t(this_unit_addr), 0, 0, 1);
    } else if (std::strcmp(text, "LOAD430TEXTUPD") == 0) {
        if (unit_type == UNIT_CONTROLLER) start_ui.reload_text_update();
    }
    return AOK;
}

// Keeps the audit ring in order after a block was written: moves the next block on, marks it free,
// takes over the entry number and resets a view that stood on the overwritten block.
int Audt_blocks_hook(param_change_ctx* ctx)
{
    const int pidx = Db_pidx(audt_blocks);
    if (!ctx || pidx < 0) return AOK;
    const int32_t n = Hook_element_index(ctx, 0);
    if (n < 1 || n > AUDIT_RECORDS) return AOK;
    // Blocks count from 1, so the one after the last is 1. The wrapped flag is set at that moment
    // because from then on older records lie behind the next block.
    int32_t next = n + 1;
    if (next > AUDIT_RECORDS) {
        Db_putval(1, audt_is_wrapped);
        next = 1;
    }
    Db_putval(next, audt_next_bnum);
    // Marked free in place: a write through the engine would run this hook again.
    uint8_t* base = pdef[pidx].value;
    // The free block separates the newest record from the oldest, so a wrapped ring holds at most
    // AUDIT_RECORDS - 1 written blocks.
    base[size_t(next - 1) * AUDIT_RECORD_SIZE] = AUDIT_BYTE_FREE;
    // Read back from the value area, which means the record must already be stored when this hook
    // runs.
    const audit_record* written = reinterpret_cast<const audit_record*>(base + size_t(n - 1) * AUDIT_RECORD_SIZE);
    // Only head records carry an entry number; for the others the final number stays as it is.
    if (written->b[AUDIT_HEAD_MARK] == AUDIT_BYTE_HEAD) Db_putval(Audit_head_number(*written), audu_final_anum, 1);
    // The record on view has just been overwritten, so the view position no longer refers to what
    // the user was reading.
    if (n == Db_getval(audt_view_bnum)) {
        Db_putval(0, audt_view_bnum);
        Db_putval(0, audt_view_top);
    }
    Refresh_if_shown(REFRESH_CLEAR, {SCN_AUDIT_TRAIL});
    return AOK;
}

// Refuses the change of board type while points numbered for the type being left are still
// assigned. The four tables of board point numbers are counted and the total is shown in the
// message.
int Uwjo_legacy_iotype_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    static constexpr uint16_t tables[LEGACY_POINT_TABLES] = {dbsy_digi_oi_bdpt_num, dbsy_digi_ro_bdpt_num,
                                                             dbsy_anlg_si_bdpt_num, dbsy_anlg_vo_bdpt_num};
    const bool old_board = Hook_old(ctx) == 0;
    // The range belongs to the old type. Leaving type 0, a point 512 counts and blocks the change,
    // while 29500 does not; leaving the other type it is the reverse.
    const int32_t low = old_board ? 301 : 29101, high = old_board ? 1099 : 31695;
    int count = 0;
    for (uint16_t t : tables) {
        const uint8_t* v = Values_of(t);
        if (!v) continue;
        for (int s = 0; s < LEGACY_SLOTS; ++s) {
            // Each slot is a 16-bit number in the machine's byte order, hence the step of 2 bytes.
            const int32_t number = get_u16ne(v + 2 * s);
            count += number >= low && number <= high;
        }
    }
    if (count != 0) {
        ui_effects.message_phrase_int(old_board ? MPH_Denied_Vantix_point_s_are_in_u : MPH_Denied_UWJ_point_s_are_in_use,
                                      count);
        ui_effects.message_timeout(MSG_CLEAR_SECONDS);
        return VAL;
    }
    if (Hook_new(ctx) == 1) Db_putval(0, dbsy_bp_iotyp);
    return AOK;
}

int Dbsy_node_status_hook(param_change_ctx* ctx)
{
    if (unit_type != UNIT_CONTROLLER) return AOK;
    const int t = Hook_dim_index(ctx, DIM_NTYPE), n = Hook_dim_index(ctx, DIM_NADDR);
    // Recalculation follows changes only, while the alarm part below runs on each report, so an
    // alarm can still follow when the point count or the enable has changed in between.
    if (Hook_changed(ctx)) {
        // Calculated points depend on a board through its type and node, but on a controller
        // through the module mask, where module 10 stands for it.
        if (t >= 1 && t <= STATUS_BOARD_TYPES) Mark_pending(cal_recalc_per_status_bd, t, n, 1);
        if (t == NODE_TYPE_CONTROLLERS) Mark_pending(cal_recalc_per_status_mod, MODULE_CONTROLLER, n, 1);
    }
    const int32_t s = Hook_new(ctx);
    if (s == STATUS_UNDETERMINED) return AOK;
    // A failed node with no points counted on it is no alarm; since raise is then false, one that
    // was active is cleared.
    const bool raise = s == 0 && Db_getval(dbsy_point_count, 2, t, n) != 0;
    Raise_or_clear(NODE_ALARM, alms_io_comm_error, alms_io_comm_error_stat, t, n, raise);
    return AOK;
}

int Dbsy_node_status_xjt_hook(param_change_ctx* ctx)
{
    if (unit_type != UNIT_CONTROLLER) return AOK;
    const int n = Hook_dim_index(ctx, DIM_XJTND), m = Hook_dim_index(ctx, DIM_XJTMD);
    // Mask and point count are indexed module first, but the alarm parameters and the event below
    // node first. Swapping them would address another module without an error.
    if (Hook_changed(ctx)) Mark_pending(cal_recalc_per_status_mod, m, n, 1);
    const int32_t s = Hook_new(ctx);
    if (s == STATUS_UNDETERMINED) return AOK;
    const bool raise = s == 0 && Db_getval(dbsy_point_count_mod, 2, m, n) != 0;
    Raise_or_clear(MODULE_ALARM, alms_xjt_comm_error, alms_xjt_comm_error_stat, n, m, raise);
    return AOK;
}

int Dbsy_point_status_rcv_hook(param_change_ctx* ctx)
{
    if (unit_type != UNIT_CONTROLLER) return AOK;
    const int g = Hook_dim_index(ctx, DIM_NCBRO), p = Hook_dim_index(ctx, DIM_BPIDX);
    if (Hook_changed(ctx)) Mark_pending(cal_recalc_per_bpidx, g, p, 1);
    uint8_t info[POINT_ENTRY_SIZE] = {};
    Db_geta(info, dbsy_point_info, g, p);
    // Zero unless the point is a received one, so a point whose source was changed drops its alarm
    // at the next status report.
    const int k = info[3] == SOURCE_RECEIVED ? info[6] : 0;
    const int32_t s = Hook_new(ctx);
    if (k == 0 || s != 0) Raise_or_clear(RECEIVED_ALARM, alms_rcv_comm_error, alms_rcv_comm_error_stat, g, p, false);
    if (k != 0 && s == 0) Raise_or_clear(RECEIVED_ALARM, alms_rcv_comm_error, alms_rcv_comm_error_stat, g, p, true);
    // Undetermined starts the wait for a message afresh: with the old time left in place the point
    // would look overdue at once.
    if (k != 0 && s == STATUS_UNDETERMINED) Db_putval(Db_getval(syst_current_on_sec), dbsy_last_msg_time_rcv, g, p);
    return AOK;
}

int Dbsy_point_status_cal_hook(param_change_ctx* ctx)
{
    if (unit_type != UNIT_CONTROLLER) return AOK;
    const int c = Hook_dim_index(ctx, DIM_CALPT);
    // The mask has a single index before the word, which the i3 of 0 tells Mark_pending.
    if (Hook_changed(ctx)) Mark_pending(cal_recalc_per_calpt, c, 0, 0);
    const int32_t s = Hook_new(ctx), old = Hook_old(ctx);
    const int32_t now = Db_getval(syst_current_on_sec);
    // A point without a formula, or one that is good or undetermined, holds no alarm. What lies
    // below this block is the failed state of a point that has a formula.
    if (Db_getval(cal_formula_units, c) == 0 || s == 1 || s == 2) {
        Raise_or_clear(CALC_ALARM, alms_cal_comm_error, alms_cal_comm_error_stat, c, 0, false);
        // The time is noted when the status becomes 1, not on each repeated 1, but on each report
        // of undetermined.
        if (s == 2 || (s == 1 && old != 1)) Db_putval(now, dbsy_last_msg_time_cal, c);
        return AOK;
    }
    const int32_t style = Db_getval(cal_formula_style, c);
    // These two styles go by dbsy_cal_bp_index: 0 raises the alarm, another value clears it. The
    // remaining styles raise nothing here and only note the time when the point leaves status 1 or
    // 2.
    if (style == STYLE_HASH || style == STYLE_DASH)
        Raise_or_clear(CALC_ALARM, alms_cal_comm_error, alms_cal_comm_error_stat, c, 0, Db_getval(dbsy_cal_bp_index, c) == 0);
    else if (old == 1 || old == 2)
        Db_putval(now, dbsy_last_msg_time_cal, c);
    return AOK;
}

// ---- System ---------------------------------------------------------------------------------

int Syst_mmiunits_pres_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Syst_mmiunits_temp_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Syst_mmiunits_time_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Syst_mmiunits_date_hook(param_change_ctx* ctx) { return Notify_only(ctx); }

int Syst_uconn_info_hook(param_change_ctx* ctx)
{
    const int c = Hook_dim_index(ctx, DIM_UCONN);
    const int32_t v = Hook_new(ctx);
    // A unit other than the controller ends when its own slot is freed. It returns before the
    // decoding below, which would turn the free mark into address 115.
    if (unit_type != UNIT_CONTROLLER && c > 1 && c == this_uconn && v == UCONN_FREE) {
        ShutdownShell();
        return AOK;
    }
    if (c == 1) {
        // Entry 1 holds the plain address in its low byte, unlike the packed entries 2 to 4. Each
        // unit takes it as this_38_addr, but only the one on connection 1 takes it as its own
        // address.
        this_38_addr = v & 0xFF;
        if (this_uconn == 1) {
            this_38_connport = 0;
            this_unit_addr = this_38_addr;
        }
    } else if (c > 1 && c <= UCONN_ENTRIES) {
        // Clears what the departed unit left, so the next one on this slot does not inherit its
        // values, origin or software time.
        if (v == UCONN_FREE) {
            Db_putval(0, syst_uconn_vals, c, ALL);
            Db_putval(0, syst_connect_origin, c);
            Db_putval(0, syst_software_time, c);
        }
        if (this_uconn == c) {
            this_unit_addr = 100 + v % 20;
            this_38_connport = (v / 20) % 4;
        }
    }
    // Runs after each store, changed or not, so the count follows the entries.
    Count_connected_units();
    return AOK;
}

// The unit reports the dialog the user interface waits for (the rescan status dialog): it
// opens again at the next redraw.
int Syst_pending_dialog_snum_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) ui_effects.pending_dialog_reported(Hook_new(ctx));
    return AOK;
}

int Syst_hol_config_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    // The reminder is for added holidays only; lowering the number shows no box but is still
    // notified.
    if (Hook_new(ctx) > Hook_old(ctx))
        ui_effects.box(-1, ui_effects.box_closed_by_digit, Get_phrase(MPH_Each_holiday_MUST_be_included), nullptr);
    Notify_param_change(ctx);
    return AOK;
}

int Syst_hol_name_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Syst_hol_open_time_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Syst_hol_close_time_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Syst_hol_start_day_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Syst_hol_end_day_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Syst_hol_start_month_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Syst_hol_end_month_hook(param_change_ctx* ctx) { return Notify_only(ctx); }

int Syst_store_name_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    BuildWindowTitle();
    Announce_name_change(syst_store_name);
    Notify_param_change(ctx);
    return AOK;
}

namespace {
int Dst_rule_changed(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    // On the real clock the clock itself is taken from the host again under the new rule.
    if (!Follow_host_clock()) Update_dst_flag();
    Notify_param_change(ctx);
    return AOK;
}
}  // namespace

int Syst_dst_enable_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    // On the real clock, who moves the clock by daylight saving changes with the enable: the
    // rule or the host's zone.
    Follow_host_clock();
    Notify_param_change(ctx);
    return AOK;
}
int Syst_dst_sf_month_hook(param_change_ctx* ctx) { return Dst_rule_changed(ctx); }
int Syst_dst_sf_week_hook(param_change_ctx* ctx) { return Dst_rule_changed(ctx); }
int Syst_dst_sf_day_hook(param_change_ctx* ctx) { return Dst_rule_changed(ctx); }
int Syst_dst_sf_time_hook(param_change_ctx* ctx) { return Dst_rule_changed(ctx); }
int Syst_dst_fb_month_hook(param_change_ctx* ctx) { return Dst_rule_changed(ctx); }
int Syst_dst_fb_week_hook(param_change_ctx* ctx) { return Dst_rule_changed(ctx); }
int Syst_dst_fb_day_hook(param_change_ctx* ctx) { return Dst_rule_changed(ctx); }
int Syst_dst_fb_time_hook(param_change_ctx* ctx) { return Dst_rule_changed(ctx); }

int Syst_building_hours_open_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int32_t closed = Db_getval(syst_building_hours_closed, Hook_dim_index(ctx, DIM_DOW));
    // A closing time of 0 means none is set and allows any opening time. Equal times are refused:
    // with closing 1320, 1319 is accepted and 1320 is not. To move a day's hours past the present
    // closing time, the closing time has to be changed first.
    if (closed != 0 && Hook_new(ctx) >= closed) return VAL;
    Notify_param_change(ctx);
    return AOK;
}

int Syst_building_hours_closed_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int32_t open = Db_getval(syst_building_hours_open, Hook_dim_index(ctx, DIM_DOW));
    // Mirror of the check in the opening hook: with opening 480, a closing time of 481 is
    // accepted, 480 refused, and 0 accepted because it removes the limit.
    if (Hook_new(ctx) != 0 && open >= Hook_new(ctx)) return VAL;
    Notify_param_change(ctx);
    return AOK;
}

int Syst_uconn_vals_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    // The second index selects the kind of value: 2 is the screen key, 3 the time of the text
    // update.
    const int s = Hook_element_index(ctx, 1);
    // A connection that comes to Unit Mode, the screen of the units on line and their text
    // updates, stores its key there: the time of the text update in force is noted with it.
    if (s == 2 && Hook_new(ctx) != 0 && Hook_new(ctx) == ui_effects.screen_key(SCN_UNIT_MODE)) Store_text_update_time();
    // The store of entry 3 by Store_text_update_time arrives here and redraws the screen. It
    // cannot loop, as only entry 2 leads to another store.
    if (s == 1 || s == 3 || s == 4) Refresh_if_shown(REFRESH_CLEAR, {SCN_UNIT_MODE});
    return AOK;
}

uint32_t Store_text_update_time()
{
    char path[DB_PATH_SIZE + 16];
    Text_update_path(path, text_update_number);
    // With no path there is no update in force, and 0 is stored as the time. The value returned is
    // the one stored.
    const uint32_t t = path[0] ? File_mtime(path) : 0;
    Gl_putval(int32_t(t), syst_uconn_vals, int(this_uconn), 3);
    return t;
}

int Syst_utc_time_zone_offset_hook(param_change_ctx* ctx) { return Notify_only(ctx); }

int Syst_qrc38_name_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    char name[20] = {};
    // The 16 bytes may fill the field without a terminator; the 20-byte buffer, zeroed beforehand,
    // supplies one.
    std::memcpy(name, Hook_new_bytes(ctx), 16);
    // Addresses count from 0 and the names from 1, so address 0 has element 1. The hook of
    // syst_qrc38_names sends the change notification, which is why none is sent here.
    Db_puts(name, syst_qrc38_names, this_38_addr + 1);
    BuildWindowTitle();
    Announce_name_change(syst_qrc38_name);
    return AOK;
}

int Syst_software_time_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Refresh_if_shown(REFRESH_CLEAR, {SCN_QRC_38_INFO});
    return AOK;
}

int Syst_qrc38_names_hook(param_change_ctx* ctx) { return Notify_only(ctx); }

int Syst_io_network_status_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx) || unit_type != UNIT_CONTROLLER || Hook_new(ctx) != IO_NETWORK_RESCANNED) return AOK;
    int32_t nodes = Db_getval(ndb_no_nodes);
    // With the legacy type at 1 the gateways are included in the node count and must come off: 12
    // nodes with 2 gateways give 10.
    if (Db_getval(uwjo_legacy_iotype) == 1) nodes -= Db_getval(uwjo_total_gateways);
    const uint8_t b = uint8_t(nodes);
    Gl_putb(&b, syst_no_nodes);
    return AOK;
}

int Syst_arrow_nav_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    WriteWindowSetting("ArrowNav", Hook_new(ctx));
    Notify_param_change(ctx);
    return AOK;
}

int Syst_enter_nav_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    WriteWindowSetting("EnterNav", Hook_new(ctx));
    Notify_param_change(ctx);
    return AOK;
}

int Syst_allow_unauth_man_defr_hook(param_change_ctx* ctx) { return Notify_only(ctx); }

// ---- Communication -------------------------------------------------------------------------

int Comm_alarm_language_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_net_port_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
// This and the next four line settings are accepted without a notification, unlike the parameters
// around them.
int Comm_data_bits_hook(param_change_ctx*) { return AOK; }
int Comm_stop_bits_hook(param_change_ctx*) { return AOK; }
int Comm_parity_hook(param_change_ctx*) { return AOK; }
int Comm_init_string_hook(param_change_ctx*) { return AOK; }
int Comm_line_type_hook(param_change_ctx*) { return AOK; }
int Comm_phone_name_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_phone_number_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_phone_type_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_phone_sched_type_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_phone_sched_start_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_phone_sched_stop_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_phone_sched_days_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_phone_sched_hdays_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_phone_baud_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_phone_dial_delay_sp_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_phone_dial_command_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_phone_date_format_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_phone_time_format_hook(param_change_ctx* ctx) { return Notify_only(ctx); }

int Comm_modem_brand_hook(param_change_ctx* ctx)
{
    // The number stored is a code of comm_uart_baud, not the brand, although both are 7 in the one
    // case. A change of brand overwrites a rate chosen by hand.
    if (Hook_changed(ctx)) Db_putval(Hook_new(ctx) == BRAND_FAST_UART ? 7 : 6, comm_uart_baud);
    return AOK;
}

int Comm_contact_name_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_contact_phone_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_contact_address_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_phone_dial_cleared_hook(param_change_ctx* ctx) { return Notify_only(ctx); }
int Comm_ethernet_type_hook(param_change_ctx* ctx) { return Notify_only(ctx); }

// ---- Network -------------------------------------------------------------------------------

int Ethe_using_dns_hook(param_change_ctx*)
{
    // A server name cannot be resolved without DNS, so the time server goes back to being given by
    // address. Switching DNS on again does not restore the choice.
    if (Db_getval(ethe_using_dns) == 0) Db_putval(0, ethe_ntp_server_by_name);
    return AOK;
}

int Ethe_master_ip_addr_hook(param_change_ctx* ctx) { return Check_ip_entry(ctx, ethe_master_ip_addr, "Error Address", false); }
int Ethe_slave_ip_addr_hook(param_change_ctx* ctx) { return Check_ip_entry(ctx, ethe_slave_ip_addr, "Error Address", false); }
int Ethe_default_gateway_hook(param_change_ctx* ctx) { return Check_ip_entry(ctx, ethe_default_gateway, "Error Gateway", false); }
// The only one of the four entries that must also be a contiguous mask.
int Ethe_network_mask_hook(param_change_ctx* ctx) { return Check_ip_entry(ctx, ethe_network_mask, "Error Netmask", true); }

int Ethe_preferred_hostname_hook(param_change_ctx*)
{
    if (Db_getval(ethe_preferred_hostname) == 0)
        Db_puts("", Db_getval(ethe_master) == 1 ? ethe_master_name : ethe_slave_name);
    return AOK;
}

int Ethe_cfg_ntp_server_hook(param_change_ctx* ctx)
{
    // Only raises the flag that the server setting is to be applied; the hook for the server name
    // below raises the same one, so two changes in a row leave one request.
    if (Hook_changed(ctx)) Db_putval(1, ethe_ntp_server_update);
    return AOK;
}

int Ethe_cfg_ntp_server_nm_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Db_putval(1, ethe_ntp_server_update);
    return AOK;
}
