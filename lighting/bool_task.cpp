// The schedule and override task: global schedules and their distribution to the generic
// nodes, manual override inputs, the mirroring of generic-node values into board points.
#include "lighting/bool_task.h"

#include <algorithm>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Mmi/put/txview_entry.h"
#include "control/day_of_bit_day.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/smon.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "Database/stored_row.h"
#include "network/nodes/generic_writes.h"
#include "site/energy.h"
#include "site/site_alarms.h"

// Runs the schedules, override inputs and node mirroring on a one-second cycle. A start message
// arms a one-shot timer, its callback posts a message to the task, and handling that message does
// the second's work and arms the timer again. The schedule pass stores a result per set in
// gsp_active, and the send pass reads it there and passes it to the assigned nodes a slice at a
// time. Overrides work apart from that, on changes of their input points. The counters below carry
// the state from one second to the next.
uint32_t bool_second_count;
// Counts calls of Gsp_evaluate; only the fourth does the work and sets it back to 0.
uint8_t bool_gsp_divider;
// Slice of nodes being sent, 1..GSP_ROUNDS once Gsp_send has run. It is 0 only after installation,
// and Send_set subtracts 1 from it, so it must be advanced before Send_set is called.
uint8_t bool_gsp_round;
// Timer id, 0 while none is created. It is kept while the task is stopped, so a restart uses the
// same slot.
int bool_timer_id;
// Holds a state rather than a count: 0 not started since installation, 2 running, 3 stopped.
uint8_t bool_init_message_count;

namespace {

constexpr int BOOL_TASK_ID = 215;
constexpr int ONE_SECOND_TICKS = 10;
constexpr uint32_t GSP_START_SECONDS = 60;
constexpr int32_t MOVR_START_SECONDS = 60;
constexpr uint32_t MOVR_EVERY = 5;
constexpr int SCHED_RELATIVE = 11;
constexpr int LAST_MINUTE = 1439;
constexpr int DEFROST_WINDOW_MINUTES = 2;
constexpr int DEVICE_SLOTS = 10;
constexpr int GENERIC_POINT_SLOTS = 5;
constexpr int CODE_DIR_RESULT = 300;
constexpr int CODE_DIR_DETAILS = 301;
constexpr int DIR_NAME_LEN = 20;
constexpr uint16_t CATEGORY_CASE = 1;
constexpr uint16_t CATEGORY_HVAC = 8;
constexpr uint16_t CATEGORY_START_STOP_FLAG = 0x08;
constexpr int MUNTERS_RUN_VALUE = 49;
constexpr char MUNTERS_DEVICE_ID[] = "MUN168_010x";
constexpr int DATE_TIME_FORMAT = 15;

// The node parameters of one usage: the node's assigned set, last state sent, send count,
// and how often an unchanged state is sent.
struct usage_params {
    // The first three fields hold parameter numbers, not values: each is read or written with
    // BPINDEX and the node. Only limit is a plain number.
    uint16_t assigned;
    uint16_t state;
    uint16_t sent;
    uint8_t limit;
};

// Returns false for an unknown usage and leaves p as it was; Send_set then sends nothing for the
// set. Both defrost usages share one group of node parameters.
bool Usage_params(int usage, usage_params* p)
{
    switch (usage) {
    case GSP_USAGE_CASE_LIGHTS:
        *p = {octl_gsp_case_lites, octl_gsp_case_lites_state, octl_gsp_case_lites_sent, 2};
        return true;
    case GSP_USAGE_NIGHT_SETBACK:
        *p = {octl_gsp_nite_setbk, octl_gsp_nite_setbk_state, octl_gsp_nite_setbk_sent, 10};
        return true;
    case GSP_USAGE_START_STOP:
        *p = {octl_gsp_start_stop, octl_gsp_start_stop_state, octl_gsp_start_stop_sent, 2};
        return true;
    case GSP_USAGE_DEFROST:
    case GSP_USAGE_DEFROST_2:
        *p = {octl_gsp_defrost, octl_gsp_defrost_state, octl_gsp_defrost_sent, 10};
        return true;
    default:
        return false;
    }
}

// Sends a set's state to node n (0-based) by the set's usage.
void Send_state(int g, int usage, int n, uint8_t state)
{
    // Database indexes count nodes from 1, while the Gn_ calls below take the 0-based n.
    const int node = n + 1;
    const int slot = Db_getval(octl_generic_file_idx, BPINDEX, node);
    switch (usage) {
    case GSP_USAGE_CASE_LIGHTS:
        if (Db_getval(octl_gsp_case_lites_ctrl, BPINDEX, node) == 0) Gn_light(n, state);
        break;
    case GSP_USAGE_NIGHT_SETBACK:
        switch (uint16_t(Db_getval(octl_generic_category, slot, 1))) {
        case CATEGORY_CASE: Gn_night_setback(n, state); break;
        case CATEGORY_HVAC: Gn_hvac_night_setback(n, state); break;
        default: Gn_gsp_night_setback_other(n, state); break;
        }
        break;
    case GSP_USAGE_START_STOP:
        // A bit test, unlike the exact match for night setback: category 9 passes it too. With the
        // bit set, only a node whose slot is 1..10 and whose device id matches gets a write;
        // without it the node gets Gn_shutdown.
        if ((uint16_t(Db_getval(octl_generic_category, slot, 1)) & CATEGORY_START_STOP_FLAG) != 0) {
            char id[32] = {};
            if (slot >= 1 && slot <= DEVICE_SLOTS && Db_gets(id, octl_generic_device_id, slot) == AOK &&
                std::strcmp(id, MUNTERS_DEVICE_ID) == 0)
                Gl_putval(state, octl_generic_value, node, MUNTERS_RUN_VALUE);
        } else {
            Gn_shutdown(n, state);
        }
        break;
    default:
        // A defrost is only ever started from here; state 0 sends nothing. The start time is
        // stored per set, so each node sent to overwrites it.
        if (state == 0) break;
        Gn_gsp_defrost(n, state);
        char text[DATE_TEXT_SIZE] = {};
        Format_date_time(text, nullptr, DATE_TIME_FORMAT, 0, 1);
        Gl_puts(text, gsp_def_starttime, g);
        break;
    }
}

// One round of set g's distribution: the nodes assigned to it, a slice of at most GSP_QUOTA
// of them chosen by the round.
void Send_set(int g, uint8_t state)
{
    const int usage = Db_getval(gsp_usage, g);
    usage_params p{};
    if (!Usage_params(usage, &p)) return;
    // Round 1 skips nothing, round 2 skips GSP_QUOTA nodes, round 3 twice that many. Only nodes
    // that pass the two tests below count towards the skip and the quota.
    int skip = (bool_gsp_round - 1) * GSP_QUOTA;
    int quota = GSP_QUOTA;
    for (int n = 0; n < GENERIC_NODES && quota > 0; ++n) {
        const int node = n + 1;
        const int slot = Db_getval(octl_generic_file_idx, BPINDEX, node);
        if (slot == 0 || Db_getval(p.assigned, BPINDEX, node) != g) continue;
        if (usage == GSP_USAGE_NIGHT_SETBACK && (slot < 1 || slot > DEVICE_SLOTS)) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        // Taken before the limit test, so a node that needs no sending still uses its place. The
        // slices therefore stay the same from round to round while the assignments do.
        --quota;
        const int last = Db_getval(p.state, BPINDEX, node);
        int count = Db_getval(p.sent, BPINDEX, node);
        // A changed state starts the count again. With a limit of 2, a change is sent at once
        // (count 1), repeated on the node's next turn (count 2) and then left alone until the
        // state changes.
        if (last != state) count = 0;
        if (last == state && count >= p.limit) continue;
        Gl_putval(state, p.state, BPINDEX, node);
        Gl_putval(std::min(count + 1, 255), p.sent, BPINDEX, node);
        Send_state(g, usage, n, state);
    }
}

int Sets()
{
    return std::clamp(int(Db_getval(gsp_count)), 0, GSP_MAX_SETS);
}

// Type 0 switches lights, 1 air handling units, 2 both; another type switches nothing.
void Movr_switch(int o, uint8_t on)
{
    const int type = Db_getval(movr_type, o);
    if (type == 0 || type == 2) Movr_set_lite(on, o);
    if (type == 1 || type == 2) Movr_set_hvac(on, o);
}

// Acts as a toggle: a start message received while running stops the timer, and the next one
// starts it again with the seconds at 0. If no timer can be created the state stays 0, so a later
// start message tries again.
void Start_message()
{
    switch (bool_init_message_count) {
    case 0:
        // Period 0 makes the timer one-shot, so each second has to arm the next.
        if (bool_timer_id <= 0 && Create_timer(&bool_timer_id, 0, Bool_tick) != 0) {
            PcPrintf("ERROR: BOOL task: no timer slot free, schedules not started\n");
            bool_timer_id = 0;
            return;
        }
        Start_timer(bool_timer_id, ONE_SECOND_TICKS);
        bool_init_message_count = 2;
        break;
    case 2:
        Start_timer(bool_timer_id, 0);
        bool_init_message_count = 3;
        break;
    default:
        bool_second_count = 0;
        Start_timer(bool_timer_id, ONE_SECOND_TICKS);
        bool_init_message_count = 2;
        break;
    }
}

void One_second()
{
    ++bool_second_count;
    int interval = Db_getval(syst_bool_algo_interval);
    // Keeps the modulo below from dividing by 0.
    if (interval < 1) interval = 1;
    if (bool_second_count % uint32_t(interval) == 0) {
        Emon_update();
        Check_site_alarms();
        // With an interval of 5, the first pass is at second 65. Gsp_evaluate works only on its
        // fourth call, at second 80; until then Gsp_send uses the results already stored in
        // gsp_active.
        if (bool_second_count > GSP_START_SECONDS) {
            Gsp_evaluate();
            Gsp_send();
        }
        Gn_points_update();
    }
    // Independent of the algorithm interval, because Movr_update takes MOVR_EVERY seconds off its
    // timers on each call.
    if (bool_second_count % MOVR_EVERY == 0) Movr_update();
    // Without this the cycle ends after one second, as the timer does not repeat.
    Start_timer(bool_timer_id, ONE_SECOND_TICKS);
}

void Data_message(task_msg* msg)
{
    switch (Msg_code(msg)) {
    case CODE_DIR_RESULT:
        Fill_dir_result();
        break;
    case CODE_DIR_DETAILS: {
        char name[DIR_NAME_LEN + 1] = {};
        // Cuts a longer payload to 20 bytes, so the last byte of name stays 0 and ends the text.
        const int n = std::min<int>(Msg_len(msg), DIR_NAME_LEN);
        std::memcpy(name, Msg_payload(msg), size_t(n));
        Fill_dir_result_details(name);
        break;
    }
    default:
        break;
    }
}

}  // namespace

void Bool_install()
{
    // The old timer is deleted before its id is cleared; otherwise its slot would stay taken.
    if (bool_timer_id > 0) Delete_timer(bool_timer_id);
    bool_timer_id = 0;
    bool_init_message_count = 0;
    bool_second_count = 0;
    bool_gsp_divider = 0;
    bool_gsp_round = 0;
    Set_task_entry(boolid, Bool_task);
}

bool Bool_console_start()
{
    // A start message would stop a running task, so none is requested in state 2.
    // Bool_console_stop tests the same state the other way round.
    if (bool_init_message_count == 2) return true;
    return Start_task(boolid, BOOL_TASK_ID) == 0;
}

bool Bool_console_stop() { return bool_init_message_count != 2 || Start_task(boolid, BOOL_TASK_ID) == 0; }

void Bool_task(task_msg* msg)
{
    Mark_task_running(BOOL_TASK_ID);
    if (msg) {
        switch (Msg_kind(msg)) {
        case MSG_KIND_START: Start_message(); break;
        case MSG_KIND_TIMER: One_second(); break;
        case MSG_KIND_DATA: Data_message(msg); break;
        default: break;
        }
    }
    // Reached for each kind of message, so the handlers above must not release the buffer
    // themselves.
    Release_buffer(msg, BOOL_TASK_ID);
}

// Only posts the tick; the work is done in One_second, when the task receives the message.
void Bool_tick(int timer_id) { Send_timer_tick(timer_id, boolid, 3); }

void Gsp_evaluate()
{
    if (++bool_gsp_divider < 4) return;
    bool_gsp_divider = 0;
    const int sets = Sets();
    dimension_list dims{};
    for (int g = 1; g <= sets; ++g) {
        dims.index[DIM_GSP] = g;
        const int ctrl = Db_getval(gsp_sched_ctrl, g);
        uint8_t sched = 0;
        uint8_t input = 0;
        // Control 0 uses the schedule alone, 1 the input alone, 2 needs both and 3 either one. A
        // set that is not confirmed gets GSP_NO_SCHEDULE instead of a schedule state.
        if (ctrl != 1) {
            sched = Db_getval(gsp_confirmed, g) != 0
                        ? Gsp_sched_active(&dims, gsp_sched_type, gsp_sched_num, gsp_sched_ontime,
                                           gsp_sched_offtime, gsp_sched_days, gsp_sched_hdays)
                        : GSP_NO_SCHEDULE;
            Gl_putval(sched, gsp_active, g, GSP_SCHEDULE);
        }
        if (ctrl != 0) {
            input = Gsp_input_state(g);
            Gl_putval(input, gsp_active, g, GSP_INPUT);
        }
        const bool no_schedule = Db_getval(gsp_active, g, GSP_SCHEDULE) == GSP_NO_SCHEDULE;
        int result = sched;
        // With schedule 1 and input 0, control 2 gives 0 and control 3 gives 1. Without a
        // confirmed schedule, control 3 follows the input alone, while control 2 stays at
        // GSP_NO_SCHEDULE, which Gsp_send passes over.
        switch (ctrl) {
        case 1: result = Db_getval(gsp_active, g, GSP_INPUT); break;
        case 2: result = no_schedule ? GSP_NO_SCHEDULE : (sched != 0 && input != 0) ? 1 : 0; break;
        case 3: result = no_schedule ? input : (sched != 0 || input != 0) ? 1 : 0; break;
        default: break;
        }
        Gl_putval(result, gsp_active, g, GSP_RESULT);
    }
}

// The caller sets the set index in dims; this function overwrites the schedule index. The first
// schedule whose day and time window match decides, so overlapping schedules act as one.
uint8_t Gsp_sched_active(dimension_list* dims, uint16_t type_pnum, uint16_t count_pnum,
                         uint16_t on_pnum, uint16_t off_pnum, uint16_t days_pnum,
                         uint16_t hdays_pnum)
{
    const int count = std::clamp(int(Db_getval(count_pnum, DIMLIST, dims)), 0, GSP_MAX_SCHEDS);
    const int usage = Db_getval(gsp_usage, DIMLIST, dims);
    const bool defrost = usage == GSP_USAGE_DEFROST || usage == GSP_USAGE_DEFROST_2;
    const auto day_bits = uint32_t(Db_getval(syst_current_bit_day));
    // The low byte holds the weekday bits and the next one the holiday bits: 0x0204 gives weekday
    // 0x04 and holidays 0x02.
    const auto weekday = uint8_t(day_bits & 0xFF);
    const auto holidays = uint8_t((day_bits >> 8) & 0xFF);
    const int now = Db_getval(syst_current_day_min);
    for (int s = 1; s <= count; ++s) {
        dims->index[DIM_SCHED] = s;
        const auto days = uint8_t(Db_getval(days_pnum, DIMLIST, dims));
        const auto hdays = uint8_t(Db_getval(hdays_pnum, DIMLIST, dims));
        // One match is enough, so a schedule selected for the weekday also runs on a holiday.
        if ((weekday & days) == 0 && (holidays & hdays) == 0) continue;
        int on = Signed_time_minutes(Db_getval(on_pnum, DIMLIST, dims));
        int off = Signed_time_minutes(Db_getval(off_pnum, DIMLIST, dims));
        if (Db_getval(type_pnum, DIMLIST, dims) == SCHED_RELATIVE) {
            const open_close_minutes hours = Today_open_close();
            // The stored times are offsets here: opening at minute 480 with an offset of -30 gives
            // 450. An opening at 10 with the same offset would give -20 and is held at 0, within
            // the day.
            on = std::clamp(on + hours.open, 0, LAST_MINUTE);
            off = std::clamp(off + hours.close, 0, LAST_MINUTE);
        }
        // The stored off time is ignored for defrost: an on time of 120 gives a window ending at
        // 122. This must follow the relative step, which can still move the on time.
        if (defrost) off = on + DEFROST_WINDOW_MINUTES;
        if (In_day_window(on, off, now)) return 1;
    }
    return 0;
}

// A set without an input point, or one whose point cannot be read, counts as input off.
uint8_t Gsp_input_state(int g)
{
    const int bp = Db_getval(gsp_oi_bpidx, g);
    if (bp == 0) return 0;
    uint8_t v = 0;
    if (Db_agetb(&v, digi_current_value, BPINDEX, bp) == 0) return 0;
    return v != 0 ? 1 : 0;
}

void Gsp_send()
{
    // Runs 1, 2 and so on to GSP_ROUNDS, then back to 1. All sets share the round, so one call
    // sends one slice of each set.
    bool_gsp_round = uint8_t(bool_gsp_round % GSP_ROUNDS + 1);
    const int sets = Sets();
    for (int g = 1; g <= sets; ++g) {
        const int state = Db_getval(gsp_active, g, GSP_RESULT);
        // The set's nodes are left alone and keep the state last sent.
        if (state == GSP_NO_SCHEDULE) continue;
        Send_set(g, uint8_t(state));
    }
}

void Movr_update()
{
    if (Db_getval(syst_current_on_sec) < MOVR_START_SECONDS) return;
    const int overrides = std::clamp(int(Db_getval(movr_number_of_overrides)), 0, MOVR_MAX_OVERRIDES);
    for (int o = 1; o <= overrides; ++o) {
        const int bp = Db_getval(movr_oi_index, o);
        uint8_t in = 0;
        // An override without a readable input is passed over with its previous status and
        // remaining time unchanged.
        if (bp == 0 || Db_agetb(&in, digi_current_value, BPINDEX, bp) == 0) continue;
        in = in != 0 ? 1 : 0;
        const bool timed = Db_getval(movr_timed_override_enable, o) != 0;
        const bool shown = Db_getval(digi_bcast, BPINDEX, bp) != 2;
        // The override switches only when the input differs from the status stored on an earlier
        // pass; an unchanged input only runs the timer down.
        if (in != Db_getval(movr_previous_status, o)) {
            if (in != 0) {
                if (shown) {
                    Gl_putval(1, digi_led_status, BPINDEX, bp);
                    // A timed override without interrupt holds its input on until it runs out.
                    if (timed && Db_getval(movr_interrupt_enable, o) == 0)
                        Gl_putval(2, digi_override_status, BPINDEX, bp);
                }
                // Hours become seconds: 2 hours give 7200, which the branch below counts down by 5
                // on each pass.
                if (timed) Gl_putval(Db_getval(movr_duration_hours, o) * 3600, movr_timer_remaining, o);
                Movr_switch(o, 1);
            } else {
                if (timed) Gl_putval(0, movr_timer_remaining, o);
                if (shown) Gl_putval(0, digi_led_status, BPINDEX, bp);
                Movr_switch(o, 0);
            }
            Gl_putval(in, movr_previous_status, o);
        } else if (timed && in != 0) {
            const int remaining = Db_getval(movr_timer_remaining, o);
            // An override that has run out stays ended; the count never wraps.
            if (remaining == 0) continue;
            const int left = remaining - int(MOVR_EVERY);
            // From 10 the count goes to 5 and the override goes on; from 5 it goes to 0 and ends.
            // A rest below 5 also ends it, so 9 goes straight to 0.
            Gl_putval(left < int(MOVR_EVERY) ? 0 : left, movr_timer_remaining, o);
            if (left < int(MOVR_EVERY)) {
                if (shown) {
                    Gl_putval(0, digi_led_status, BPINDEX, bp);
                    Gl_putval(0, digi_current_value, BPINDEX, bp);
                    Gl_putval(0, digi_override_status, BPINDEX, bp);
                }
                // The previous status stays 1 here. If the input reads 0 on the next pass, that
                // pass takes the switch-off branch above and stores the 0.
                Movr_switch(o, 0);
            }
        }
    }
}

// Each zone has one override flag for all overrides, so where two select the same zone, the one
// that switched last decides.
void Movr_set_lite(uint8_t on, int o)
{
    const int zones = std::clamp(int(Db_getval(lite_num_of_zones)), 0, int(dim_table[DIM_LZ].count));
    for (int z = 1; z <= zones; ++z)
        if (Db_getval(movr_zones_selected, o, z) != 0) Gl_putval(on, lite_manager_override, z);
}

void Movr_set_hvac(uint8_t on, int o)
{
    const int units = std::clamp(int(Db_getval(hvac_num_of_ahu)), 0, int(dim_table[DIM_AH].count));
    for (int u = 1; u <= units; ++u)
        if (Db_getval(movr_units_selected, o, u) != 0) Gl_putval(on, hvac_manager_override, u);
}

void Gn_points_update()
{
    // The point references of every node's slots, most of them 0, looked at where they are
    // stored when a plain look tells what a read would.
    const uint8_t* si_rows = db_byte_row::Stored_rows(octl_generic_si_bdpt, GENERIC_NODES, GENERIC_POINT_SLOTS);
    const uint8_t* oi_rows = db_byte_row::Stored_rows(octl_generic_oi_bdpt, GENERIC_NODES, GENERIC_POINT_SLOTS);
    for (int node = 1; node <= GENERIC_NODES; ++node) {
        const db_byte_row sis = db_byte_row::Row_of(si_rows, octl_generic_si_bdpt, GENERIC_POINT_SLOTS, node);
        const db_byte_row ois = db_byte_row::Row_of(oi_rows, octl_generic_oi_bdpt, GENERIC_POINT_SLOTS, node);
        for (int k = 1; k <= GENERIC_POINT_SLOTS; ++k) {
            if (const int si = sis[k]) {
                // The inner read turns slot k into the index of the node's value. It runs first,
                // so last_get_err tells about the outer read and must be tested before another
                // database call.
                const int32_t v = Db_getval(octl_generic_value, node, Db_getval(octl_generic_si_bdpt_alloc, node, k));
                if (last_get_err == AOK) {
                    // Node values are in tenths: 235 becomes 23.5. After a failed read both point
                    // values stay as they were.
                    Gl_putfval(float(v) / 10.0f, anlg_current_value, BPINDEX, si);
                    Gl_putfval(float(v) / 10.0f, anlg_raw_value, BPINDEX, si);
                }
            }
            if (const int oi = ois[k]) {
                int32_t v = Db_getval(octl_generic_value, node, Db_getval(octl_generic_oi_bdpt_alloc, node, k));
                if (last_get_err != AOK) continue;
                const int type = Db_getval(digi_value_type, BPINDEX, oi);
                // Value types 12 and 14 are inverted: a node value of 0 sets the point to 1, and 5
                // sets it to 0.
                if (type == 12 || type == 14) v = v == 0 ? 1 : 0;
                Gl_putval(v != 0 ? 1 : 0, digi_current_value, BPINDEX, oi);
            }
        }
    }
}
