// Alarm reports: the level tests, the delay and the events sent to the alarm task.
//
// A configurable alarm type's setting element names a configuration entry; its test kind
// (acfg_level) decides whether the reported value is in alarm. The first report in alarm
// starts the delay in acfg_trip_timer, which the alarm task counts down once a second; the first
// report after it has run out sends the 'L' event. The reports never write acfg_in_log or a
// status element: the alarm task does when it has handled the event, so an event lost for want
// of a buffer is sent again by the next report.
#include "alarms/alarm_report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/param_info.h"
#include "Database/pdef.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_event.h"
#include "alarms/alarm_ring.h"
#include "alarms/alarm_types.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"

namespace {

// Turns reported values and system alarm states into events for the alarm task. A value report
// leads from type and indexes to a configuration entry, through the entry's test, to
// Trip_alarm_cfg or Clear_alarm_cfg, which run the delay and end in Set_alarm_cfg_state. A system
// alarm is checked against its setting and status elements and sent without a delay. Both paths
// meet in Send_event. The state lives in the database and is shared with the alarm task, whose
// records suppress repeats, so reports must keep coming for a delay to end in an event.
constexpr int ALARM_EVENT_POOL = 4;
constexpr int TASK_REFR = 205;
constexpr int TASK_HVAC = 204;
constexpr int TASK_BOOL = 215;
constexpr int TASK_SMON = 208;
constexpr int TASK_R485 = 211;
constexpr int TASK_ETHL = 219;
constexpr int TASK_IOID = 213;

// Low and High compare the value in tenths with the setpoint; On, Off and Count look at the
// integer value instead.
enum class Test { Low, High, On, Off, Count };

Test Test_of_level(uint8_t level)
{
    switch (level) {
    case 1: case 3: case 5: return Test::Low;
    case 6: case 9: case 12: return Test::On;
    case 7: case 10: return Test::Off;
    case 8: case 11: return Test::Count;
    default: return Test::High;  // 2, 4 and every kind outside 1..12
    }
}

// Where the words of a refused report or event go: into the caller's buffer when it asked for
// them (the console says them its own way), else to the log as an error line naming who.
struct refusal_words {
    const char* who;
    char* text = nullptr;
    size_t size = 0;
};

void Refuse(const refusal_words& w, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void Refuse(const refusal_words& w, const char* fmt, ...)
{
    char text[200];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    // A null buffer or a size of 0 counts as not asked for, so the words then go to the log.
    if (w.text && w.size > 0)
        std::snprintf(w.text, w.size, "%s", text);
    else
        PcPrintf("ERROR: %s: %s\n", w.who, text);
}

// An element of the type's setting or status parameter (role) that the database refused to read.
void Refuse_element(const refusal_words& w, int type, uint8_t i1, uint8_t i2, uint8_t i3, const char* role,
                    uint16_t pnum, int status)
{
    char name[DB_PINFO_TEXT_SIZE] = "";
    Db_pinfo(15, pnum, name);
    const char* meaning = Db_status_meaning(status);
    Refuse(w, "alarm type %d: its %s %s (%u) has no element %d,%d,%d (%s%s%s)", type, role, name,
           unsigned(pnum), i1, i2, i3, Db_status_name(status), meaning ? ": " : "", meaning ? meaning : "");
}

// The configuration entry of (type, i1, i2, i3), or -1 when none applies (the words said where
// the report itself is at fault).
int Entry_of_report(const refusal_words& w, int type, uint8_t i1, uint8_t i2, uint8_t i3,
                    alarm_report_outcome* why = nullptr)
{
    // The outcome is set ahead of the checks it explains, so an early return already carries the
    // right reason. After a valid index it is left at disabled and means nothing.
    alarm_report_outcome unused;
    alarm_report_outcome& out = why ? *why : unused;
    out = alarm_report_outcome::refused;
    if (!Alarm_type_valid(type)) {
        Refuse(w, "unknown alarm type %d (the types are 0 to %d)", type, ALARM_TYPE_COUNT - 1);
        return -1;
    }
    // A configurable type has a setting parameter and no status parameter; any other combination
    // is turned away here.
    if (alarm_types[type].status_pnum != 0 || alarm_types[type].setting_pnum == 0) {
        Refuse(w, "alarm type %d is not a configurable type (a system alarm, sent as an event)", type);
        return -1;
    }
    uint16_t k = ACFG_NO_ENTRY;
    const int st = Alarm_setting_get(type, i1, i2, i3, &k);
    if (st != AOK) {
        Refuse_element(w, type, i1, i2, i3, "setting", alarm_types[type].setting_pnum, st);
        return -1;
    }
    out = alarm_report_outcome::no_entry;
    // A missing entry is an ordinary answer for an element without this alarm, so no words are
    // said.
    if (k == ACFG_NO_ENTRY)
        return -1;
    if (!Acfg_index_valid(k)) {
        out = alarm_report_outcome::refused;
        Refuse(w, "type %d names configuration entry %u outside 0..%d", type, unsigned(k),
               ACFG_ENTRY_COUNT - 1);
        return -1;
    }
    // Entries count from 0 but database elements from 1: entry 0 is element 1. Each access to an
    // acfg_ parameter needs this step.
    const uint8_t action = uint8_t(Db_getval(acfg_enable, k + 1));
    out = alarm_report_outcome::disabled;
    if (action == ALARM_ACTION_DISABLED || action == ALARM_ACTION_NONE)
        return -1;
    return k;
}

// Applies the entry's test. r is the analog value in tenths, n the integer value.
uint8_t Apply_test(int k, int32_t r, int32_t n)
{
    const int i = k + 1;
    bool in_alarm = false;
    // Held in 64 bits because a count near 2000000000 times 10 would overflow 32 bits before the
    // limits below are applied.
    int64_t trip = 0;
    switch (Test_of_level(uint8_t(Db_getval(acfg_level, i)))) {
    // Both comparisons are strict: with a setpoint of 400 tenths, 400 is in alarm under neither
    // test, 399 trips Low and 401 trips High.
    case Test::Low: in_alarm = r < Alarm_tenths_get(acfg_setpoint, i); trip = r; break;
    case Test::High: in_alarm = r > Alarm_tenths_get(acfg_setpoint, i); trip = r; break;
    // The state tests have no measured value, so the event carries 10 (1.0) for on and 0 for off.
    case Test::On: in_alarm = n != 0; trip = 10; break;
    case Test::Off: in_alarm = n == 0; trip = 0; break;
    case Test::Count:
        // With acfg_cycles at 3 a count of 3 is still accepted and 4 trips, giving a trip value of
        // 40 tenths.
        in_alarm = n > int32_t(Db_getval(acfg_cycles, i));
        trip = int64_t(n) * 10;
        break;
    }
    // The event carries 16 bits; a trip value beyond them is held at the nearer end.
    if (trip > INT16_MAX)
        trip = INT16_MAX;
    if (trip < INT16_MIN)
        trip = INT16_MIN;
    // Reached on each report, also when nothing has changed; the two functions decide from the
    // timer, the ring and acfg_in_log whether there is anything to do.
    if (in_alarm)
        Trip_alarm_cfg(k, int16_t(trip));
    else
        Clear_alarm_cfg(k);
    return in_alarm ? 1 : 0;
}

// Whole tenths, half away from zero, held inside 32 bits.
int32_t Tenths_of(double value)
{
    // Adding 0.05 before scaling turns the truncation of the cast into rounding: 3.27 becomes 33.2
    // and so 33, and -3.27 becomes -33.
    double t = (value < 0 ? value - 0.05 : value + 0.05) * 10.0;
    // NaN is the one value that differs from itself. It is taken as 0, since converting it to an
    // integer is undefined in C++.
    if (!(t == t))
        return 0;
    // The limits lie inside the 32-bit range because casting a double beyond that range is
    // undefined too.
    if (t > 2e9)
        t = 2e9;
    if (t < -2e9)
        t = -2e9;
    return int32_t(t);
}

// Drops the fraction toward zero, so 2.9 counts as 2, and 0.5 as 0, which the On test takes for
// off. NaN gives 0, and large values stop at 2000000000 in either direction.
int32_t Integer_of(double value)
{
    if (!(value == value))
        return 0;
    if (value > 2e9)
        return 2000000000;
    if (value < -2e9)
        return -2000000000;
    return int32_t(value);
}

// Names the task that stands as the source of the event; the destination is the alarm task
// whatever the class. Classes without a case of their own go under TASK_SMON.
int Owner_of_class(uint8_t alarm_class)
{
    if ((alarm_class >= 3 && alarm_class <= 10) || alarm_class == 17 || alarm_class == 23)
        return TASK_REFR;
    if (alarm_class == 11)
        return TASK_HVAC;
    if (alarm_class == 13)
        return TASK_BOOL;
    return TASK_SMON;
}

// Takes a pool-4 buffer, fills the event and routes it; false when no buffer was free.
bool Send_event(uint16_t code, int owner, uint8_t seq, const uint8_t payload[ALARM_EVENT_LEN])
{
    task_msg* m = nullptr;
    if (Get_buffer(ALARM_EVENT_POOL, &m) != 1 || m == nullptr)
        return false;
    Fill_alarm_event(m, code, owner, seq, payload);
    Route_message(m);
    return true;
}

}  // namespace

// Lays out one event in a buffer the caller has already obtained. The option and the length must
// stay in step with Alarm_event_dispatch, which drops an event when either is not what it expects.
void Fill_alarm_event(task_msg* m, uint16_t code, int owner_task, uint8_t seq,
                      const uint8_t payload[ALARM_EVENT_LEN])
{
    // The larger device length is cleared, so the buffer must hold that much, and no bytes of an
    // earlier message remain behind the shorter payload.
    std::memset(m->bytes, 0, TASK_MSG_HEADER + ALARM_EVENT_LEN_DEVICE);
    Msg_set_kind(m, MSG_KIND_ALARM);
    Msg_set_code(m, code);
    // The unit goes in the high byte and the task in the low byte: unit 2 with task 205 gives 2 *
    // 256 + 205 = 717.
    Msg_set_src(m, uint16_t(this_unit_addr * 256 + owner_task));
    Msg_set_dst(m, uint16_t(this_unit_addr * 256 + ALARM_TASK_ID));
    Msg_set_seq(m, seq);
    Msg_set_flags(m, ALARM_EVENT_REQUEST_KIND);
    Msg_set_rc(m, ALARM_EVENT_OPTION);
    Msg_set_len(m, ALARM_EVENT_LEN);
    std::memcpy(Msg_payload(m), payload, ALARM_EVENT_LEN);
}

uint8_t Report_alarm(int type, uint8_t i1, uint8_t i2, uint8_t i3, double value)
{
    return Report_alarm_said(type, i1, i2, i3, value) == alarm_report_outcome::in_alarm ? 1 : 0;
}

// The value is converted both to tenths and to an integer, since the entry's test decides which
// one is used. When no usable entry is found, the function returns before the test, so a disabled
// entry keeps its timer and its logged alarm as they are.
alarm_report_outcome Report_alarm_said(int type, uint8_t i1, uint8_t i2, uint8_t i3, double value)
{
    if (Is_gateway_mode())
        return alarm_report_outcome::gateway;
    alarm_report_outcome why;
    const int k = Entry_of_report({"Report_alarm"}, type, i1, i2, i3, &why);
    if (k < 0)
        return why;
    return Apply_test(k, Tenths_of(value), Integer_of(value)) ? alarm_report_outcome::in_alarm
                                                               : alarm_report_outcome::not_in_alarm;
}

// The same number serves both kinds of test: as tenths for Low and High, and unscaled as the
// integer for On, Off and Count.
uint8_t Report_alarm_tenths(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint16_t value)
{
    if (Is_gateway_mode())
        return 0;
    const int k = Entry_of_report({"Report_alarm_tenths"}, type, i1, i2, i3);
    if (k < 0)
        return 0;
    return Apply_test(k, value, value);
}

// Moves acfg_trip_timer through three conditions: idle starts the delay, a running count just
// waits, and 0 means the delay is over. The timer stays at 0 while the value remains in alarm, so
// further reports reach the send again until Set_alarm_cfg_state finds acfg_in_log active and
// stops them.
void Trip_alarm_cfg(int k, int16_t trip_tenths)
{
    if (!Acfg_index_valid(k)) {
        PcPrintf("ERROR: Trip_alarm_cfg: configuration entry %d outside 0..%d\n", k,
                 ACFG_ENTRY_COUNT - 1);
        return;
    }
    const int i = k + 1;
    const int32_t timer = Db_getval(acfg_trip_timer, i);
    if (timer == 0) {
        Set_alarm_cfg_state(k, ALARM_STATE_ALARM, trip_tenths);
        return;
    }
    // The delay is still running. The value of this report is not kept; the event carries the
    // value of the report that finds the timer at 0.
    if (timer != ACFG_TIMER_IDLE)
        return;
    const int type = int(Db_getval(acfg_lookup, i));
    int32_t d = Acfg_delay_seconds(uint8_t(Db_getval(acfg_time_unit, i)),
                                   uint16_t(Db_getval(acfg_time_count, i)));
    // Count types use the same time setting as the window in Count_events_in_window, so waiting
    // for it here as well would apply it twice.
    if (Alarm_type_valid(type) && alarm_types[type].value_kind == ALARM_VALUE_COUNT)
        d = 0;
    Gl_putval(d, acfg_trip_timer, i);
    if (d == 0) {
        // Without a delay there is no start time to record, and 1 is stored in its place.
        Gl_putval(1, acfg_pend_start, i);
        Set_alarm_cfg_state(k, ALARM_STATE_ALARM, trip_tenths);
    } else {
        Gl_putval(int32_t(Secs_since_1970()), acfg_pend_start, i);
    }
}

// Ends a logged alarm, or abandons a delay that has not led to one. Setting the timer back to idle
// makes the next report in alarm wait the full delay: a value that was out for 50 of 60 seconds
// starts again from 60.
void Clear_alarm_cfg(int k)
{
    if (!Acfg_index_valid(k)) {
        PcPrintf("ERROR: Clear_alarm_cfg: configuration entry %d outside 0..%d\n", k,
                 ACFG_ENTRY_COUNT - 1);
        return;
    }
    const int i = k + 1;
    // The ring decides, and acfg_in_log is brought into line with it because Set_alarm_cfg_state
    // sends a clear only when acfg_in_log is active. As long as the ring holds the alarm, each
    // report out of alarm sends the clear again, which makes up for a lost event and for a trip
    // the alarm task handled only after the value had recovered.
    const bool active = Alarm_ring_holds_active(k);
    if (active)
        Gl_putval(ACFG_IN_LOG_ACTIVE, acfg_in_log, i);
    // An entry that is neither logged nor timing ends here without a write.
    if (!active && Db_getval(acfg_trip_timer, i) == ACFG_TIMER_IDLE)
        return;
    Set_alarm_cfg_state(k, ALARM_STATE_CLEARED, 0);
    Gl_putval(ACFG_TIMER_IDLE, acfg_trip_timer, i);
    Gl_putval(0, acfg_pend_start, i);
}

void Set_alarm_cfg_state(int k, uint8_t state, int16_t trip_tenths)
{
    if (!Acfg_index_valid(k)) {
        PcPrintf("ERROR: Set_alarm_cfg_state: configuration entry %d outside 0..%d\n", k,
                 ACFG_ENTRY_COUNT - 1);
        return;
    }
    if (state > ALARM_STATE_ALARM) {
        PcPrintf("ERROR: Set_alarm_cfg_state: state %d is neither 0 nor 1\n", state);
        return;
    }
    const int i = k + 1;
    // A trip already recorded is not sent twice, and an alarm not recorded as active needs no
    // clear.
    const uint8_t in_log = uint8_t(Db_getval(acfg_in_log, i));
    if (state == ALARM_STATE_ALARM && in_log == ACFG_IN_LOG_ACTIVE)
        return;
    if (state == ALARM_STATE_CLEARED && in_log != ACFG_IN_LOG_ACTIVE)
        return;
    const int type = int(Db_getval(acfg_lookup, i));
    if (!Alarm_type_valid(type)) {
        PcPrintf("ERROR: Set_alarm_cfg_state: entry %d holds unknown alarm type %d\n", k, type);
        return;
    }
    const alarm_type_rec& rec = alarm_types[type];
    // The unsigned form keeps the bits of a negative value for the split into bytes: -50 travels
    // as 0xFF, 0xCE. Entry 300 travels as 0x01, 0x2C.
    const uint16_t trip = uint16_t(trip_tenths);
    const uint8_t payload[ALARM_EVENT_LEN] = {rec.alarm_class,    state,
                                              uint8_t(k >> 8),    uint8_t(k & 0xFF),
                                              uint8_t(trip >> 8), uint8_t(trip & 0xFF)};
    // The result is not looked at: acfg_in_log is not changed here, so without a buffer the next
    // report simply arrives at this send again.
    Send_event(rec.code, Owner_of_class(rec.alarm_class), ALARM_SEQ_CONFIG, payload);
}

namespace {

// The task an event of the system alarm type comes from.
int Owner_of_event(int type)
{
    switch (type) {
    case 66: case 177: return rs485_or_eth485 != 0 ? TASK_R485 : TASK_ETHL;
    case 67: case 70: return ALARM_TASK_ID;
    // Event_outcome also uses this group: it holds back new alarms of these types while
    // alms_io_network_fail_stat is 1.
    case 68: case 69: case 71: case 166: case 183: case 184: return TASK_IOID;
    default: return TASK_SMON;
    }
}

// What Send_alarm_event does with the event, without sending it: sent when it would send it.
alarm_send_outcome Event_outcome(const refusal_words& w, int type, uint8_t i1, uint8_t i2, uint8_t i3,
                                 uint8_t state)
{
    if (Is_gateway_mode())
        return alarm_send_outcome::gateway;
    if (!Alarm_type_valid(type)) {
        Refuse(w, "unknown alarm type %d (the types are 0 to %d)", type, ALARM_TYPE_COUNT - 1);
        return alarm_send_outcome::refused;
    }
    if (state > ALARM_STATE_ALARM && state != ALARM_STATE_NOTICE) {
        Refuse(w, "type %d state %d is not 0, 1 or 255", type, state);
        return alarm_send_outcome::refused;
    }
    const alarm_type_rec& rec = alarm_types[type];
    // State 255 is not about one element: Log_status_alarm clears the active slots of the whole
    // type for it. So neither the setting nor the status element is consulted.
    if (state != ALARM_STATE_NOTICE) {
        if (rec.status_pnum == 0) {
            Refuse(w, "alarm type %d has no status (a configurable type, reported with a value)", type);
            return alarm_send_outcome::refused;
        }
        // The setting of type 72 is not read, so it cannot disable the alarm; the status element
        // is still checked.
        if (type != 72) {
            uint16_t action = 0;
            if (const int st = Alarm_setting_get(type, i1, i2, i3, &action); st != AOK) {
                Refuse_element(w, type, i1, i2, i3, "setting", rec.setting_pnum, st);
                return alarm_send_outcome::refused;
            }
            // The disabled action holds back clears as well as trips. ALARM_ACTION_NONE, which
            // also stops a configurable alarm, passes here.
            if (action == ALARM_ACTION_DISABLED)
                return alarm_send_outcome::disabled;
        }
        uint8_t status = 0;
        if (const int st = Alarm_status_get(type, i1, i2, i3, &status); st != AOK) {
            Refuse_element(w, type, i1, i2, i3, "status", rec.status_pnum, st);
            return alarm_send_outcome::refused;
        }
        // Log_status_alarm writes the status element when the alarm task handles the event, so a
        // repeat made before then still passes.
        if (state == ALARM_STATE_ALARM && status == ALARM_STATUS_ACTIVE)
            return alarm_send_outcome::unchanged;
        if (state == ALARM_STATE_CLEARED && status != ALARM_STATUS_ACTIVE)
            return alarm_send_outcome::unchanged;
    }
    // A clear is let through, so an I/O alarm logged earlier can end while the network failure
    // stands.
    if (Owner_of_event(type) == TASK_IOID && state == ALARM_STATE_ALARM &&
        Db_getval(alms_io_network_fail_stat) == 1)
        return alarm_send_outcome::io_network_down;
    return alarm_send_outcome::sent;
}

}  // namespace

// Uses the same checks as Alarm_event_refused, so the question and the real call cannot disagree
// on the same data. The last four payload bytes are the type and the indexes, where a configured
// alarm has its entry number and trip value.
alarm_send_outcome Send_alarm_event(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint8_t state)
{
    const alarm_send_outcome outcome = Event_outcome({"Send_alarm_event"}, type, i1, i2, i3, state);
    if (outcome != alarm_send_outcome::sent)
        return outcome;
    const uint8_t payload[ALARM_EVENT_LEN] = {ALARM_CLASS_SYSTEM, state, uint8_t(type), i1, i2,
                                              i3};
    Send_event(alarm_types[type].code, Owner_of_event(type), ALARM_SEQ_SYSTEM, payload);
    return alarm_send_outcome::sent;
}

bool Alarm_event_refused(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint8_t state, char* why, size_t size)
{
    // Emptied first because Refuse writes only when there is a refusal to explain.
    if (why && size > 0) why[0] = 0;
    return Event_outcome({"Send_alarm_event", why, size}, type, i1, i2, i3, state) ==
           alarm_send_outcome::refused;
}

bool Alarm_report_refused(int type, uint8_t i1, uint8_t i2, uint8_t i3, char* why, size_t size)
{
    if (why && size > 0) why[0] = 0;
    if (Is_gateway_mode())
        return false;
    alarm_report_outcome outcome;
    Entry_of_report({"Report_alarm", why, size}, type, i1, i2, i3, &outcome);
    // A missing or disabled entry is not a refusal and gives false.
    return outcome == alarm_report_outcome::refused;
}

// The size must come out the same on each call for an entry, because the stored position and times
// depend on where the ring wraps. An entry outside the table or with an unknown type gets the long
// ring.
int Count_window_ring_size(int k)
{
    if (!Acfg_index_valid(k))
        return COUNT_RING_LONG;
    const int type = int(Db_getval(acfg_lookup, k + 1));
    return Alarm_type_valid(type) && alarm_types[type].short_count_ring == 1 ? COUNT_RING_SHORT : COUNT_RING_LONG;
}

// Gives at least 1 for accepted arguments, since the new event itself is not dropped, and 0 for
// refused ones. The caller passes the result back as previous_count next time, which keeps the
// walk to slots that have been written and were still inside the window.
uint8_t Count_events_in_window(int k, uint8_t previous_count, uint8_t* pos, int32_t* times)
{
    if (!Acfg_index_valid(k) || pos == nullptr || times == nullptr) {
        PcPrintf("ERROR: Count_events_in_window: configuration entry %d or ring refused\n", k);
        return 0;
    }
    const int size = Count_window_ring_size(k);
    if (*pos >= size) {
        PcPrintf("ERROR: Count_events_in_window: ring position %d outside 0..%d\n", *pos,
                 size - 1);
        *pos = 0;
    }
    int32_t now = Db_getval(syst_current_day_sec);
    times[*pos] = now;
    // In a full ring the new time has just replaced the oldest, so the count cannot grow: with 9
    // slots, a previous count of 8 and one of 9 both give 9.
    int n = previous_count > size ? size : previous_count;
    if (n < size)
        ++n;
    const int i = k + 1;
    const int32_t window = Acfg_delay_seconds(uint8_t(Db_getval(acfg_time_unit, i)),
                                              uint16_t(Db_getval(acfg_time_count, i)));
    const int older = n - 1;
    int slot = *pos;
    for (int j = 0; j < older; ++j) {
        // Walks back from the new event toward older ones, going from slot 0 to the last slot.
        slot = slot == 0 ? size - 1 : slot - 1;
        const int32_t t = times[slot];
        // A time later than now was taken before midnight. With now at 100 and an event at 86390,
        // now becomes 86500 and the age 110 seconds: inside a window of 120, outside one of 60.
        if (now < t)
            now += 86400;
        // An event exactly as old as the window still counts.
        if (now - t > window)
            --n;
    }
    *pos = uint8_t(*pos + 1 >= size ? 0 : *pos + 1);
    return uint8_t(n < 0 ? 0 : n);
}

uint8_t Count_ring_event(int k, uint8_t previous_count, uint16_t index_pnum, uint16_t secs_pnum,
                         int i1, int i2)
{
    // Sized for the longer ring. The last dimension of secs_pnum must not exceed it, because the
    // whole dimension is read in one call.
    int32_t times[COUNT_RING_LONG] = {};
    const bool two = i2 != 0;
    if (two)
        Db_geti(times, secs_pnum, i1, i2, ALL);
    else
        Db_geti(times, secs_pnum, i1, ALL);
    uint8_t pos = uint8_t(two ? Db_getval(index_pnum, i1, i2) : Db_getval(index_pnum, i1));
    // The call changes only the local copies. Times and position are both written back below,
    // since one without the other would lose an event.
    const uint8_t n = Count_events_in_window(k, previous_count, &pos, times);
    if (two) {
        Db_puti(times, secs_pnum, i1, i2, ALL);
        Db_putval(pos, index_pnum, i1, i2);
    } else {
        Db_puti(times, secs_pnum, i1, ALL);
        Db_putval(pos, index_pnum, i1);
    }
    return n;
}
