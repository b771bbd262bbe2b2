// The alarm task ALRM.
//
// All of the task's timers are one-shot; each expiry sends the task a kind-2 message with the
// timer id (Alrm_timer_callback), and the handler re-arms the periodic ones. The countdowns of
// the alarm module count seconds in parameters: 32-bit ones are idle at ACFG_TIMER_IDLE, the
// 16-bit dial delays at 0xFFFF.
#include "alarms/alarm_task.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_elements.h"
#include "alarms/alarm_report.h"
#include "alarms/alarm_ring.h"
#include "alarms/annunciator.h"
#include "alarms/device_alarms.h"
#include "alarms/dialout_report.h"
#include "alarms/network_alarm.h"
#include "alarms/notification.h"
#include "alarms/point_alarm.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

uint8_t bDoCritical = 0;
uint8_t alm_lang = 0;
int routing_timer_id = 0;
int hangup_timer_id = 0;
int rs232_timer_id = 0;

namespace {

constexpr int ONE_SECOND_TICKS = 10;
constexpr int ROUTING_TICKS = 30;
constexpr int CRITICAL_TICKS_PER_MINUTE = 600;
constexpr int FIRST_RUN_TICKS = 10;
// The number of case override hold-offs and notification destinations counted down.
constexpr int OVERRIDE_TIMERS = 120;
constexpr int DIAL_DELAYS = 8;
constexpr uint16_t DIAL_DELAY_IDLE = 0xFFFF;
// The active test alarm is cleared on the notification tick after this many.
constexpr int32_t TEST_ALARM_TICKS = 9;

// Function codes of the data dispatcher.
constexpr uint16_t CODE_REMOTE_ACK = 802;
constexpr uint16_t CODE_NETWORK_ALARM = 805;
constexpr uint16_t CODE_MODEM_LINE = 842;
// Notification event of an undelivered message returned to the task.
constexpr uint8_t ALMI_RETURNED = 9;

struct alrm_state {
    bool timers_created = false;
    bool running = false;
    int one_second = 0;
    int critical = 0;
    int beeper = 0;
    int beeper_stop = 0;
    std::array<int, ALARM_BOARD_COUNT> relay_on{};
    std::array<int, ALARM_BOARD_COUNT> retrip{};
    uint8_t test_day_bit = 0;
    int32_t test_ticks = 0;
};
alrm_state st;

// Every timer of the task, in one list for creation and deletion.
std::array<int*, 7 + 2 * ALARM_BOARD_COUNT> Timer_slots()
{
    std::array<int*, 7 + 2 * ALARM_BOARD_COUNT> slots{&st.one_second, &routing_timer_id,
                                                      &st.critical, &hangup_timer_id,
                                                      &rs232_timer_id, &st.beeper,
                                                      &st.beeper_stop};
    for (int b = 0; b < ALARM_BOARD_COUNT; ++b) {
        slots[size_t(7 + b)] = &st.relay_on[size_t(b)];
        slots[size_t(7 + ALARM_BOARD_COUNT + b)] = &st.retrip[size_t(b)];
    }
    return slots;
}

void Delete_timers()
{
    for (int* id : Timer_slots()) {
        if (*id) Delete_timer(*id);
        *id = 0;
    }
    st.timers_created = false;
    st.running = false;
}

// Creates the 23 timers; on a shortage of slots none is kept, so a later start tries again.
void Create_timers()
{
    for (int* id : Timer_slots()) {
        if (Create_timer(id, 0, Alrm_timer_callback) != 0) {
            PcPrintf("ERROR: ALRM could not create its timers (no free timer slot)\n");
            Delete_timers();
            return;
        }
    }
    st.timers_created = true;
}

void Start_critical_timer()
{
    Start_timer(st.critical, int(Db_getval(acfg_critical_dial_mins)) * CRITICAL_TICKS_PER_MINUTE);
}

void Handle_start()
{
    if (Is_gateway_mode()) return;
    if (!st.timers_created) {
        Create_timers();
        return;
    }
    Start_timer(st.one_second, FIRST_RUN_TICKS);
    Start_timer(routing_timer_id, FIRST_RUN_TICKS);
    Start_timer(st.critical, FIRST_RUN_TICKS);
    st.running = true;
}

void Handle_tick(uint32_t id)
{
    if (!st.timers_created || id == 0) return;
    const int t = int(id);
    if (t == st.one_second) {
        Start_timer(st.one_second, ONE_SECOND_TICKS);
        One_second_tick();
    } else if (t == routing_timer_id) {
        Start_timer(routing_timer_id, ROUTING_TICKS);
        Alarm_notify_step();
        Test_alarm_tick();
        Annunciator_group_relays();
        Annunciator_relay_delays();
    } else if (t == st.critical) {
        Start_critical_timer();
        bDoCritical = 1;
    } else if (t == hangup_timer_id) {
        End_dialout_call();
    } else if (t == rs232_timer_id) {
        End_printer_output();
    } else if (t == st.beeper) {
        Beeper_tick();
    } else if (t == st.beeper_stop) {
        Beeper_stop();
    } else {
        for (int b = 1; b <= ALARM_BOARD_COUNT; ++b) {
            if (t == st.relay_on[size_t(b - 1)]) {
                Board_relay_on(b);
                return;
            }
            if (t == st.retrip[size_t(b - 1)]) {
                Board_retrip(b);
                return;
            }
        }
    }
}

bool Is_modem_letter(uint8_t c)
{
    return c == 0x40 || c == 'C' || c == 'A' || c == 'D' || c == 'G' || c == 'B' || c == 'E';
}

bool Is_printer_letter(uint8_t c) { return c == 'S' || c == 'R' || c == 'Q'; }

// Returns true when it released the buffer itself.
bool Handle_data(task_msg* msg)
{
    if (Db_getval(syst_bufstats_enable_pc) && ok_to_access_db)
        Gl_putval(Msg_src(msg), acfg_last_msg_from);
    const uint8_t option = Msg_rc(msg);
    if (option == 'P') {
        Release_buffer(msg, alarmid);
        Almi_log(ALMI_RETURNED);
        return true;
    }
    if (Is_modem_letter(option)) {
        Release_buffer(msg, alarmid);
        Modem_dial_step(option);
        return true;
    }
    if (Is_printer_letter(option)) {
        Release_buffer(msg, alarmid);
        Printer_step(option);
        return true;
    }
    switch (Msg_code(msg)) {
    case BOARD_RELAY_CODE: Receive_board_relay(msg); break;
    case CODE_REMOTE_ACK: Receive_remote_ack(msg); break;
    case CODE_NETWORK_ALARM: Receive_network_alarm(msg); break;
    case CODE_MODEM_LINE: Modem_dial_step(option); break;
    default: break;
    }
    return false;
}

void Raise_test_alarm(uint8_t state)
{
    Send_alarm_event(TEST_ALARM_TYPE, uint8_t(this_unit_addr), 0, 0, state);
}

// Counts a 32-bit second countdown down (index 0 for one without dimension); true when it has just run out. An element at or below
// 0 that is not idle (a stale or never-loaded countdown) counts as run out, so that no
// countdown runs into negative values.
bool Count_down_32(uint16_t pnum, int index)
{
    const int32_t t = Alarm_element(pnum, index);
    if (t == ACFG_TIMER_IDLE) return false;
    const int32_t next = t > 0 ? t - 1 : 0;
    Put_alarm_element(next, pnum, index);
    return next == 0;
}

void Count_suspension()
{
    if (Count_down_32(acfg_suspend_timer, 0)) {
        Db_putval(ACFG_TIMER_IDLE, acfg_suspend_timer);
        Gl_putval(0, acfg_suspend);
    }
}

// The stored countdowns of a parameter as one array of longs: the scans below look at every
// element there and go through the database only for the few that run, so an idle second
// costs a pass over plain memory. A parameter of board points (one element per point) is
// taken from the record the short reads use, which offers it only while its reads are not
// traced. Null when the parameter is not a long or has fewer elements than `count` (the scan
// then reads every element).
const int32_t* Countdowns(uint16_t pnum, int count)
{
    if (const uint8_t* stored = Db_stored_elements(pnum, DB_LONG, uint32_t(count)))
        return reinterpret_cast<const int32_t*>(stored);
    const db_plain_rec* r = db_short::Record(pnum);
    if (!r || r->dim_count != DB_PLAIN_BY_POINT || r->storage != DB_LONG || r->width != sizeof(int32_t) ||
        r->counts[0] < count)
        return nullptr;
    return reinterpret_cast<const int32_t*>(r->value);
}

int32_t Stored(const int32_t* values, int element)
{
    int32_t v;
    std::memcpy(&v, values + element, sizeof v);
    return v;
}

// The first element from `from` of the `count` stored values for which `runs` holds, or
// `count`. Countdowns are idle nearly everywhere: a block of idle values is passed with one
// compare of its bytes.
constexpr int IDLE_BLOCK = 64;
constexpr std::array<int32_t, IDLE_BLOCK> idle_block = [] {
    std::array<int32_t, IDLE_BLOCK> a{};
    a.fill(ACFG_TIMER_IDLE);
    return a;
}();

template <class Runs>
int Next_running(const int32_t* values, int from, int count, Runs runs)
{
    int i = from;
    while (i < count) {
        const int n = std::min(IDLE_BLOCK, count - i);
        if (std::memcmp(values + i, idle_block.data(), size_t(n) * sizeof(int32_t)) != 0) {
            for (const int end = i + n; i < end; ++i)
                if (runs(Stored(values, i))) return i;
        } else {
            i += n;
        }
    }
    return count;
}

// A delay that has run out stays 0 until its alarm clears.
bool Delay_runs(int32_t stored) { return stored != ACFG_TIMER_IDLE && stored > 0; }

void Count_alarm_delays()
{
    const int32_t* const timers = Countdowns(acfg_trip_timer, ACFG_ENTRY_COUNT);
    for (int k = 1; k <= ACFG_ENTRY_COUNT; ++k) {
        if (timers) {
            k = Next_running(timers, k - 1, ACFG_ENTRY_COUNT, Delay_runs) + 1;
            if (k > ACFG_ENTRY_COUNT) break;
        }
        const int32_t action = Db_getval(acfg_enable, k);
        if (action == ALARM_ACTION_DISABLED || action == ALARM_ACTION_NONE) continue;
        const int32_t t = Db_getval(acfg_trip_timer, k);
        if (t == ACFG_TIMER_IDLE || t <= 0) continue;
        Db_putval(t - 1, acfg_trip_timer, k);
        if (t == 1) Gl_putval(1, acfg_pend_start, k);
    }
}

void Count_override_hold_offs()
{
    const int32_t* const timers = Countdowns(alma_override_timer, OVERRIDE_TIMERS);
    for (int i = 1; i <= OVERRIDE_TIMERS; ++i) {
        if (timers) {
            i = Next_running(timers, i - 1, OVERRIDE_TIMERS, [](int32_t v) { return v != ACFG_TIMER_IDLE; }) + 1;
            if (i > OVERRIDE_TIMERS) break;
        }
        if (Count_down_32(alma_override_timer, i))
            Put_alarm_element(ACFG_TIMER_IDLE, alma_override_timer, i);
    }
}

void Count_dial_delays()
{
    for (int d = 1; d <= DIAL_DELAYS; ++d) {
        const int32_t t = Db_getval(comm_phone_dial_delay, d);
        if (t == DIAL_DELAY_IDLE) continue;
        Db_putval(t > 1 ? t - 1 : DIAL_DELAY_IDLE, comm_phone_dial_delay, d);
    }
}

// The interval of the interval test in seconds; 0 when none is set.
int32_t Test_interval_seconds()
{
    return Acfg_delay_seconds(uint8_t(Db_getval(acfg_test_time_unit)),
                              uint16_t(Db_getval(acfg_test_time_count)));
}

void Count_test_interval()
{
    if (!Db_getval(alms_test_alarm) || Db_getval(acfg_test_select_days)) return;
    if (!Count_down_32(acfg_test_timer, 0)) return;
    Raise_test_alarm(1);
    // An interval of 0 would raise the test every second: the interval test then stops.
    const int32_t interval = Test_interval_seconds();
    Db_putval(interval > 0 ? interval : ACFG_TIMER_IDLE, acfg_test_timer);
}

// The scheduled time of the weekday test (hours x 256 + minutes) in the hours x 100 + minutes
// form of syst_current_time, so that the two compare as times of day.
int32_t Test_schedule_time()
{
    const int32_t t = Db_getval(acfg_test_sched_time);
    return (t >> 8) * 100 + (t & 0xFF);
}

}  // namespace

void Alrm_install()
{
    Delete_timers();
    st = alrm_state{};
    bDoCritical = 0;
    alm_lang = 0;
    Reset_annunciator_state();
    Reset_alarm_notification();
    Report_next_line(nullptr, 0);
    Set_device_alarm_handler(Device_alarm_event);
    Install_annunciator_services();
    Set_task_entry(alarmid, Alrm_task_entry);
}

void Alrm_task_entry(task_msg* msg)
{
    Mark_task_running(alarmid);
    if (!msg) return;
    switch (Msg_kind(msg)) {
    case MSG_KIND_DATA:
        if (Handle_data(msg)) return;
        break;
    case MSG_KIND_ALARM: Alarm_event_dispatch(msg); break;
    case MSG_KIND_TIMER: Handle_tick(Msg_timer_id(msg)); break;
    case MSG_KIND_START: Handle_start(); break;
    default: break;
    }
    Release_buffer(msg, alarmid);
}

void Alrm_timer_callback(int timer_id) { Send_timer_tick(timer_id, alarmid); }

void One_second_tick()
{
    if (Db_getval(acfg_suspend)) {
        Count_suspension();
    } else {
        Count_alarm_delays();
    }
    Count_override_hold_offs();
    Count_dial_delays();
    Count_test_interval();
}

void Test_alarm_tick()
{
    const bool active = Db_getval(alms_test_alarm_stat) == 1;
    if (!Db_getval(alms_test_alarm) && !active) return;
    if (Db_getval(acfg_test_select_days)) {
        const uint8_t mask = uint8_t(1u << (Db_getval(syst_current_dow) % 7));
        if (mask != st.test_day_bit && (Db_getval(acfg_test_sched_days) & mask) &&
            Db_getval(syst_current_time) >= Test_schedule_time()) {
            Raise_test_alarm(1);
            st.test_day_bit = mask;
        }
    }
    if (active) {
        if (st.test_ticks++ > TEST_ALARM_TICKS) {
            Raise_test_alarm(0);
            st.test_ticks = 0;
        }
    }
}

const char* Alarm_phrase(uint16_t phrase_id) { return Get_phrase_lang(phrase_id, alm_lang); }

const char* Alarm_list_text(uint16_t list_id, int item)
{
    return Get_list_text_lang(list_id, item, alm_lang);
}

namespace {
int Board_timer(const std::array<int, ALARM_BOARD_COUNT>& timers, int board)
{
    return board >= 1 && board <= ALARM_BOARD_COUNT ? timers[size_t(board - 1)] : 0;
}
}  // namespace

int Board_relay_timer(int board) { return Board_timer(st.relay_on, board); }
int Board_retrip_timer(int board) { return Board_timer(st.retrip, board); }
int Beeper_timer() { return st.beeper; }
int Beeper_stop_timer() { return st.beeper_stop; }

alrm_view Alrm_state()
{
    return {uint8_t(st.timers_created), uint8_t(st.running), st.one_second, st.critical,
            st.test_day_bit, st.test_ticks};
}
