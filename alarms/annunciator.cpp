// Annunciator relays and alarm boards.
//
// Board relays are written locally on the hosting unit (each unit drives its own outputs); the
// panel relays are global writes of the relay's current value through its point reference. A
// relay whose reference names no configured point is bookkept but never switched.
#include "alarms/annunciator.h"

#include <algorithm>
#include <array>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_elements.h"
#include "alarms/alarm_ring.h"
#include "alarms/alarm_task.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/timer.h"

namespace {

// Units 0..9 may flag a board.
constexpr int BOARD_UNITS = 10;
// Element of a route group table that holds the group's board.
constexpr int ROUTE_BOARD_ELEMENT = 9;
// Relay-on delay after an on message, and after a retrip (ticks of 100 ms).
constexpr int RELAY_ON_TICKS = 100;
constexpr int RETRIP_ON_TICKS = 200;
// At 100 ms a tick this is 5 seconds between beeper ticks; Beeper_tick restarts its own timer with
// it.
constexpr int BEEPER_TICKS = 50;
constexpr int BEEPER_SOUND = 3;
constexpr int TICKS_PER_SECOND = 10;
constexpr uint8_t BOARD_MSG_LEN = 2;
constexpr uint8_t BOARD_MSG_OPTION = 2;
constexpr uint8_t BOARD_MSG_REQUEST_KIND = 2;

// Panel relays with a meaning of their own.
constexpr int RELAY_NEW_ALARM = 7;
constexpr int RELAY_SUMMARY = 8;
constexpr int RELAY_OTHER = 9;
constexpr int GROUP_RELAYS = 6;

// Alarm types the group relays look at.
constexpr int TYPE_HIGH_CASE_TEMP = 38;
constexpr int TYPE_LOW_CASE_TEMP = 39;
constexpr int TYPE_DEVICE_COMM = 69;
constexpr int TYPE_GENERIC_DEVICE = 206;
constexpr int DEVICE_COMM_GENERIC_NODE = 17;

// The flag is separate from the time because 0 is a usable second count, so it can't double as
// "not stamped".
struct panel_stamp {
    bool set = false;
    int32_t secs = 0;
};

struct annunciator_state {
    uint8_t beeper = 0;
    panel_stamp new_alarm;
    panel_stamp summary;
};
annunciator_state st;

// Guards the 1-based board number before it is used as a database index or as a shift count of
// board - 1.
bool Board_valid(int board) { return board >= 1 && board <= ALARM_BOARD_COUNT; }

// Writes a board's relay point locally; nothing when the board has no configured point.
void Write_board_relay(int board, uint8_t value)
{
    const int bp = Db_checkbp(glob_oab_board, board);
    if (bp) Db_putval(value, digi_current_value, BPINDEX, bp);
}

// Units count from 0 but the flag table's elements from 1, so unit 0 is kept in element 1.
bool Unit_flags_board(int unit, int board)
{
    return Db_getval(alog_unit_has_alarm, unit + 1, board) != 0;
}

bool Any_unit_flags_board(int board)
{
    for (int u = 0; u < BOARD_UNITS; ++u)
        if (Unit_flags_board(u, board)) return true;
    return false;
}

// True only when the board asks for an enable input, that input has a configured point, and the
// point reads 0. A board whose enable input has no point is therefore not held back.
bool Board_enable_input_off(int board)
{
    if (!Db_getval(glob_oab_enable_oi_needed, board)) return false;
    const int bp = Db_checkbp(glob_oab_enable_oi, board);
    return bp && Db_getval(digi_current_value, BPINDEX, bp) == 0;
}

bool Slot_active_unacknowledged(int slot)
{
    return Db_getval(alog_status, slot + 1) == 1 && Db_getval(alog_acknowledge, slot + 1) == 0;
}

// The n newest slots, newest first (n = alog_count).
template <class Visit>
void For_newest_slots(Visit visit)
{
    // Clamped to the ring size so that no slot is visited twice.
    const int count = std::min<int>(int(Db_getval(alog_count)), ALOG_SLOTS);
    int slot = int(Db_getval(alog_cursor)) % ALOG_SLOTS;
    for (int i = 0; i < count; ++i) {
        // The cursor stands one past the newest entry, so the step back comes before the visit.
        // With cursor 2 and count 4 the visits are slots 1, 0, ALOG_SLOTS - 1 and ALOG_SLOTS - 2.
        slot = slot == 0 ? ALOG_SLOTS - 1 : slot - 1;
        visit(slot);
    }
}

// Panel relays: acfg_annun_relay holds the board-point index of each relay output. A relay is
// configured when that output exists and has an address.
constexpr uint8_t RELAY_POINT_TYPE = 1;

// The board-point index of panel relay n, or 0 when it has no usable output; the three helpers
// below treat 0 as "no relay", so a missing one reads as off and ignores writes.
uint8_t Panel_relay_point(int n)
{
    return Configured_point(RELAY_POINT_TYPE, Db_getval(acfg_annun_relay, n));
}
bool Panel_relay_configured(int n) { return Panel_relay_point(n) != 0; }
bool Panel_relay_on(int n)
{
    const uint8_t bp = Panel_relay_point(n);
    return bp && Db_getval(digi_current_value, BPINDEX, bp) != 0;
}
void Write_panel_relay(int n, uint8_t value)
{
    const uint8_t bp = Panel_relay_point(n);
    if (bp) Gl_putval(value, digi_current_value, BPINDEX, bp);
}

// Delay n (1 or 2) of the panel in seconds.
int32_t Panel_delay_seconds(int n)
{
    return Acfg_delay_seconds(uint8_t(Db_getval(acfg_relay_delay_units, n)),
                              uint8_t(Db_getval(acfg_relay_delay, n)));
}

int32_t Running_seconds() { return Db_getval(syst_current_on_sec); }

// True once the stamp is older than the delay; stamps it on the first call.
bool Stamp_expired(panel_stamp* stamp, int32_t delay)
{
    const int32_t now = Running_seconds();
    if (!stamp->set) {
        *stamp = {true, now};
        return false;
    }
    // The comparison is strict: stamped at 100 with a delay of 5, it is still running at 105 and
    // expired at 106. The stamp is left in place, so it stays expired until the caller clears it.
    return stamp->secs + delay < now;
}

// The panel relay mask of a case temperature alarm: the selection of the case's sensor.
uint8_t Case_sensor_relays(uint16_t select_pnum, int slot)
{
    // The alarm's three arguments index the sensor table; a case position without a sensor (0)
    // selects no relays.
    const int sensor = Db_getval(rfct_case_temp, Db_getval(alog_arg1, slot + 1),
                                 Db_getval(alog_arg2, slot + 1), Db_getval(alog_arg3, slot + 1));
    return sensor ? uint8_t(Alarm_element(select_pnum, sensor)) : 0;
}

}  // namespace

// Several classes share one table, and so one board: classes 3 and 4 both give acfg_route_rack.
// Releasing a board for one class must therefore look at alarms of the others too.
uint16_t Alarm_route_table(int alarm_class)
{
    switch (alarm_class) {
    case 0: case 1: case 2: case 9: case 26: return acfg_route_case;
    case 3: case 4: case 5: case 6: case 7: case 8: case 10: case 16: case 19: case 20: case 22:
    case 23: return acfg_route_rack;
    case 11: case 15: case 21: case 25: return acfg_route_hvac;
    case 12: case 27: return acfg_route_syst;
    case 13: return acfg_route_misc;
    case 17: return acfg_route_rpsi;
    default: return 0;
    }
}

uint8_t Alarm_class_relay(int alarm_class)
{
    const uint16_t table = Alarm_route_table(alarm_class);
    if (!table) return 0;
    const int32_t board = Db_getval(table, ROUTE_BOARD_ELEMENT);
    return Board_valid(board) ? uint8_t(board) : 0;
}

// The board argument wins over on: (1, c, 3) sends an off message to board 3. Callers that want a
// relay switched on must pass board 0. An on request for a class without a board sends nothing.
void Set_annunciator_relay(uint8_t on, int alarm_class, int board)
{
    if (Is_gateway_mode()) {
        if (on) return;
        board = 0;
    } else if (board) {
        Send_board_relay(board, 0);
        return;
    } else if (on) {
        const int b = Alarm_class_relay(alarm_class);
        if (b) Send_board_relay(b, 1);
        return;
    }
    for (int b = 1; b <= ALARM_BOARD_COUNT; ++b) Send_board_relay(b, 0);
}

namespace {
// Blocks the calling task until a message buffer is free, so the message is not dropped for want
// of one. The buffer is not touched again once it has been routed.
void Send_board_message(uint16_t unit, int board, uint8_t value)
{
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, 5, 0);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_key(msg, 0);
    Msg_set_code(msg, BOARD_RELAY_CODE);
    // The unit goes in the high byte and the task in the low byte; Receive_board_relay shifts the
    // source right by 8 to learn which unit's flag to change.
    Msg_set_src(msg, uint16_t(this_unit_addr * 256 + alarmid));
    Msg_set_dst(msg, uint16_t(unit * 256 + alarmid));
    Msg_set_subaddr(msg, 0);
    Msg_set_seq(msg, 0);
    Msg_set_flags(msg, BOARD_MSG_REQUEST_KIND);
    Msg_set_rc(msg, BOARD_MSG_OPTION);
    Msg_set_len(msg, BOARD_MSG_LEN);
    // Value first, then board: the receiver reads the two bytes by position and refuses any other
    // length.
    Msg_payload(msg)[0] = value ? 1 : 0;
    Msg_payload(msg)[1] = uint8_t(board);
    Route_message(msg);
}
}  // namespace

void Send_board_relay(int board, uint8_t value)
{
    if (!Board_valid(board)) {
        PcPrintf("ERROR: Send_board_relay(%d) ignored (no such alarm board)\n", board);
        return;
    }
    Send_board_message(uint16_t(Db_getval(acfg_oab_addr, board)), board, value);
    if (Db_getval(acfg_logger))
        Send_board_message(uint16_t(Db_getval(acfg_logger_addr)), board, value);
}

// Call this after the ring entry has been changed, since the decision rests on the status and
// acknowledge values now in the ring. With nothing left unacknowledged every board is released,
// whatever the class.
void Release_alarm_relay(int alarm_class)
{
    bool any = false;
    For_newest_slots([&](int slot) { any = any || Slot_active_unacknowledged(slot); });
    if (!any) {
        Gl_putval(0, alog_alarm_warning);
        Set_annunciator_relay(0, 0, 0);
        return;
    }
    const int board = Alarm_class_relay(alarm_class);
    // Another alarm, perhaps of a different class, may still need the same board; it then stays
    // on.
    if (!board || Board_has_alarm(board, true)) return;
    Send_board_relay(board, 0);
}

// Looks at the whole ring rather than the newest alog_count slots, and resolves each entry's class
// through the route tables on each call, so a changed route counts at once.
uint8_t Board_has_alarm(int board, bool unacknowledged_only)
{
    if (!Board_valid(board)) return 0;
    for (int slot = 0; slot < ALOG_SLOTS; ++slot) {
        if (Db_getval(alog_status, slot + 1) != 1) continue;
        if (unacknowledged_only && Db_getval(alog_acknowledge, slot + 1) != 0) continue;
        if (Alarm_class_relay(int(Db_getval(alog_class, slot + 1))) == board) return 1;
    }
    return 0;
}

void Reset_alarm_dialout()
{
    if (Beeper_timer()) Start_timer(Beeper_timer(), 0);
    // The stop goes through its own timer, one tick later, while Beeper_on reports 0 immediately.
    if (Beeper_stop_timer()) Start_timer(Beeper_stop_timer(), 1);
    st.beeper = 0;
}

void Board_relay_on(int board)
{
    if (!Board_valid(board)) return;
    // Checked again here because the alarm may have been cleared or acknowledged during the
    // relay-on delay. Either a unit's flag or an unacknowledged alarm in this unit's own ring is
    // enough.
    if (!Any_unit_flags_board(board) && !Board_has_alarm(board, true)) return;
    if (Db_getval(acfg_internal_oab_enable) &&
        (Db_getval(acfg_internal_oab_select) & (1 << (board - 1))) && Beeper_timer())
        Start_timer(Beeper_timer(), 1);
    Write_board_relay(board, 1);
}

void Arm_board_retrip(int board)
{
    if (!Board_valid(board) || !Db_getval(acfg_oab_retrip_enable)) return;
    const int32_t secs = Acfg_delay_seconds(uint8_t(Db_getval(acfg_oab_retrip_unit)),
                                            uint8_t(Db_getval(acfg_oab_retrip_count)));
    // The delay is in seconds and the timer in 100 ms ticks, so a 2-minute setting starts 1200
    // ticks.
    Start_timer(Board_retrip_timer(board), secs * TICKS_PER_SECOND);
}

void Board_retrip(int board)
{
    // Acknowledged alarms count here as long as they are still active, unlike in
    // Release_alarm_relay.
    if (!Board_valid(board) || !Board_has_alarm(board, false)) return;
    Write_board_relay(board, 0);
    Start_timer(Board_relay_timer(board), RETRIP_ON_TICKS);
    Gl_putval(1, alog_alarm_warning);
}

// Keeps itself going by restarting its timer, until Reset_alarm_dialout ends the cycle.
void Beeper_tick()
{
    Beeper_hook(BEEPER_SOUND);
    Start_timer(Beeper_timer(), BEEPER_TICKS);
    st.beeper = 1;
}

void Beeper_stop() { Beeper_hook(0); }

void Beeper_hook(int) {}

uint8_t Beeper_on() { return st.beeper; }

void Receive_board_relay(const task_msg* msg)
{
    const int unit = Msg_src(msg) >> 8;
    const int board = Msg_payload(msg)[1];
    // The unit must be 0..9 and the board 1..8 before they index the flag table below.
    if (unit >= BOARD_UNITS || Msg_len(msg) != BOARD_MSG_LEN || !Board_valid(board)) {
        PcPrintf("ERROR: board relay message from %04X ignored (length %d, board %d)\n",
                 Msg_src(msg), Msg_len(msg), board);
        return;
    }
    if (Msg_payload(msg)[0]) {
        // Leaves before the flag is set, so a disabled board neither switches nor counts as
        // flagged by that unit.
        if (Board_enable_input_off(board)) return;
        Db_putval(1, alog_unit_has_alarm, unit + 1, board);
        Write_board_relay(board, 0);
        // A further on message restarts the full 10 seconds, counted from the latest alarm.
        Start_timer(Board_relay_timer(board), RELAY_ON_TICKS);
        return;
    }
    Db_putval(0, alog_unit_has_alarm, unit + 1, board);
    bool any_flagged = false;
    bool beeper_board_flagged = false;
    const int32_t beeper_select = Db_getval(acfg_internal_oab_select);
    // An off message for one board settles all eight: each board no unit flags any more is
    // switched off and its pending relay-on timer is set to 0, while flagged boards are left
    // alone.
    for (int b = 1; b <= ALARM_BOARD_COUNT; ++b) {
        if (Any_unit_flags_board(b)) {
            any_flagged = true;
            if (beeper_select & (1 << (b - 1))) beeper_board_flagged = true;
            continue;
        }
        Write_board_relay(b, 0);
        Start_timer(Board_relay_timer(b), 0);
    }
    if (!any_flagged) Gl_putval(0, alog_alarm_warning);
    // The beeper goes quiet once none of its selected boards is flagged, even if other boards
    // still are.
    if (!beeper_board_flagged) Reset_alarm_dialout();
    // An off message may follow a mere acknowledgement, with the alarm still active. Board_retrip
    // checks for that when the timer expires and does nothing if the alarm is gone.
    Arm_board_retrip(board);
}

// One pass over the ring gathers the relay mask, the "other" mark and whether any alarm is new;
// the relays are written only afterwards, so several alarms sharing a relay combine instead of
// overwriting each other.
void Annunciator_group_relays()
{
    if (!Db_getval(acfg_annunciator_enable)) return;
    int active = 0;
    bool changed = false;
    bool other = false;
    uint8_t mask = 0;
    For_newest_slots([&](int slot) {
        const int32_t status = Db_getval(alog_status, slot + 1);
        if (status == 1) {
            ++active;
            // New means active now but not at the previous step. This must be read before the
            // store at the end of the visit, which makes each alarm count as new only once.
            if (status != Db_getval(alog_prev_status, slot + 1)) changed = true;
            const int type = int(Db_getval(alog_lookup, slot + 1));
            const int32_t a1 = Db_getval(alog_arg1, slot + 1);
            const int32_t a2 = Db_getval(alog_arg2, slot + 1);
            switch (type) {
            case TYPE_HIGH_CASE_TEMP: mask |= Case_sensor_relays(rfct_ht_mon_annun_rlys_sel, slot); break;
            case TYPE_LOW_CASE_TEMP: mask |= Case_sensor_relays(rfct_lt_mon_annun_rlys_sel, slot); break;
            case TYPE_DEVICE_COMM:
                if (a1 == DEVICE_COMM_GENERIC_NODE)
                    mask |= uint8_t(Alarm_element(octl_gn_comm_annun_rlys_sel, a2));
                break;
            case TYPE_GENERIC_DEVICE: {
                const int32_t action = Alarm_element(almg_generic_qr7, a1, a2);
                if (action == ALARM_ACTION_NORMAL || action == ALARM_ACTION_CRITICAL)
                    mask |= uint8_t(Alarm_element(octl_gn_annun_rlys_sel, a1, a2));
                break;
            }
            // Only types without a relay selection of their own land here; the four above never
            // set this mark, even when their selection is empty.
            default: other = true; break;
            }
        }
        // Stored for inactive entries as well, so that a slot that becomes active again is seen as
        // new.
        Gl_putval(status, alog_prev_status, slot + 1);
    });
    if (!active) {
        // With no active alarm all nine go off at once, including the new-alarm and summary
        // relays, without waiting for their delays.
        for (int n = 1; n <= ANNUNCIATOR_RELAY_COUNT; ++n) Write_panel_relay(n, 0);
        return;
    }
    // Bit n - 1 drives relay n: a mask of 0x05 switches relays 1 and 3 on and the other four off.
    for (int n = 1; n <= GROUP_RELAYS; ++n) Write_panel_relay(n, (mask >> (n - 1)) & 1);
    Write_panel_relay(RELAY_OTHER, other ? 1 : 0);
    // Only ever switched on here; Annunciator_relay_delays ends the pulse. A second new alarm
    // during a pulse does not lengthen it, because the stamp is already set.
    if (changed) Write_panel_relay(RELAY_NEW_ALARM, 1);
}

void Annunciator_relay_delays()
{
    if (!Db_getval(acfg_annunciator_enable)) return;
    // Works from the relay's actual value, so the pulse is timed from the first step that finds it
    // on.
    if (!Panel_relay_on(RELAY_NEW_ALARM)) {
        st.new_alarm = {};
    } else if (Stamp_expired(&st.new_alarm, Panel_delay_seconds(1))) {
        // Forgotten at once, so that a new alarm at the next step gets a whole pulse.
        Write_panel_relay(RELAY_NEW_ALARM, 0);
        st.new_alarm = {};
    }
    bool group_on = false;
    for (int n = 1; n <= GROUP_RELAYS; ++n) group_on = group_on || Panel_relay_on(n);
    // The summary needs the other-alarm relay and at least one group relay on together for the
    // whole delay; a single step without both clears the stamp and the wait starts over.
    if (!(Panel_relay_configured(RELAY_OTHER) && Panel_relay_on(RELAY_OTHER) && group_on)) {
        st.summary = {};
        Write_panel_relay(RELAY_SUMMARY, 0);
    } else if (Stamp_expired(&st.summary, Panel_delay_seconds(2))) {
        Write_panel_relay(RELAY_SUMMARY, 1);
    }
}

void Reset_annunciator_state() { st = annunciator_state{}; }

void Install_annunciator_services()
{
    alarm_relay_services s{};
    s.class_has_relay = [](uint8_t c) { return Alarm_class_relay(c) != 0; };
    s.relay_on = [](uint8_t c) { Set_annunciator_relay(1, c, 0); };
    s.relay_release = [](uint8_t c) { Release_alarm_relay(c); };
    // Covers both kinds of output: off messages to the eight boards, then direct writes to this
    // controller's nine panel relays.
    s.all_relays_off = [] {
        Set_annunciator_relay(0, 0, 0);
        for (int n = 1; n <= ANNUNCIATOR_RELAY_COUNT; ++n) Write_panel_relay(n, 0);
    };
    Set_alarm_relay_services(s);
}
