// Alarm notification and dial-out.
//
// Every three seconds the rotation moves to the next destination. A destination that is not
// ready gives up what it has not been told (alarms raised while it is outside its schedule are
// never sent to it later) unless it is only waiting out its dial delay. A ready one starts one
// output, a call or a print-out, for the newest alarm it has pending; the output then reports
// every pending alarm, one eight-line block after the other, each line sent when the modem or
// serial task answers the one before. A guard timer ends the output when the answers stop.
#include "alarms/notification.h"

#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_event.h"
#include "alarms/alarm_report.h"
#include "alarms/alarm_ring.h"
#include "alarms/alarm_task.h"
#include "alarms/alarm_types.h"
#include "alarms/annunciator.h"
#include "alarms/dialout_report.h"
#include "alarms/point_alarm.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/smon.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/timer.h"

namespace {

// Alarm_notify_step advances the shared destination in st, settles slots that need no output and
// starts the modem or printer machine for the first slot that does. Modem_dial_step and
// Printer_step are then driven by answer letters, sending one report line per answer and
// restarting a guard timer each time. While st.busy is set the rotation stands still, so the
// helpers that read st.destination keep working on the same destination. An output finishes
// through an ending letter or through End_dialout_call and End_printer_output when the timer
// expires; these paths set a dial delay, except after a missing dial tone, and reset the report.
constexpr int MODEM_TASK = 212;
constexpr int SERIAL_TASK = 210;
constexpr uint8_t REQUEST_KIND_DATA = 1;
constexpr uint8_t OPTION_NONE = 0;
constexpr uint8_t OPTION_HANGUP = 2;
// By the guard times below a second has ten ticks, so this is half a second between tries.
constexpr int BUFFER_RETRY_TICKS = 5;
constexpr int LINE_PAUSE_TICKS = 1;
// Guard times in ticks: a call waits 4 minutes for an answer and ends 5 seconds after its
// last line; the printer waits 60 seconds and ends 2 seconds after its last line.
constexpr int CALL_GUARD_TICKS = 2400;
constexpr int CALL_END_TICKS = 50;
constexpr int PRINTER_GUARD_TICKS = 600;
constexpr int PRINTER_END_TICKS = 20;
constexpr int32_t PRINTER_RETRY_SECONDS = 60;
// The last destination the modem unit (comm_modem_unit_addr) serves; the others go through
// comm_netmo_unit_addr.
constexpr int LAST_MODEM_UNIT_DESTINATION = 4;
constexpr int SCHEDULES = 3;
constexpr uint8_t SCHEDULE_IN_USE = 1;
constexpr int PHONE_NUMBER_SIZE = 22;
constexpr uint16_t ROUTE_TABLES[] = {acfg_route_syst, acfg_route_rack, acfg_route_case,
                                     acfg_route_hvac, acfg_route_misc, acfg_route_burg,
                                     acfg_route_fire, acfg_route_rpsi};

// Notification events of the alarm information ring.
enum : uint8_t {
    EVENT_CALL = 1,
    EVENT_PRINT = 3,
    EVENT_CONNECTED = 5,
    EVENT_MODEM_REFUSED = 6,
    EVENT_MODEM_FAILED = 7,
    EVENT_NO_DIAL_TONE = 8,
    EVENT_ENDED = 9,
    EVENT_OTHER = 10,
    EVENT_C = 11,
    EVENT_D = 12,
    EVENT_G = 13,
    EVENT_E = 14,
    // The printer machine logs 11 under this name and the modem machine as EVENT_C; the start
    // event logged earlier, EVENT_PRINT or EVENT_CALL, shows which output it belongs to.
    EVENT_PRINTER_STOPPED = 11,
};

// State shared by the rotation and both output machines. The rotation sets destination and
// phone_type together, and busy must stay set for as long as an output depends on them.
struct notify_state {
    int destination = 0;
    uint8_t phone_type = 0;
    uint8_t busy = 0;
};
notify_state st;

bool Destination_valid(int d) { return d >= 0 && d < ALARM_DESTINATION_COUNT; }
bool Slot_valid(int s) { return s >= 0 && s < ALOG_SLOTS; }

int32_t Slot_get(uint16_t pnum, int slot) { return Db_getval(pnum, slot + 1); }
int32_t Dial_get(uint16_t pnum, int slot, int d) { return Db_getval(pnum, slot + 1, d + 1); }
// Slot and destination are both counted from 0 here and from 1 in the database.
void Dial_put(uint16_t pnum, int slot, int d, int32_t v) { Gl_putval(v, pnum, slot + 1, d + 1); }

// Destinations 0..2 always dial; 3..6 dial unless their Ethernet type is 0 (e-mail).
bool Dials_modem(int d)
{
    if (d <= 2) return true;
    // The printer is excluded, so it needs no phone number to be ready.
    return d < PRINTER_DESTINATION && Db_getval(comm_ethernet_type, d + 1) != 0;
}

bool Has_number(int d)
{
    // Zeroed first, so an empty number reads as none; a failed read also counts as none.
    char number[PHONE_NUMBER_SIZE] = {};
    return Db_gets(number, comm_phone_number, d + 1) == AOK && number[0] != 0;
}

bool Routed_anywhere(int d)
{
    for (uint16_t table : ROUTE_TABLES)
        if (Db_getval(table, d + 1) != 0) return true;
    return false;
}

// The time of day as hours x 256 + minutes, the packing of the destination schedules.
int32_t Schedule_now()
{
    // 13:05 is minute 785, which gives 13 x 256 + 5 = 3333. Later times give larger values, so
    // they compare directly with start and stop.
    const int32_t minute = Db_getval(syst_current_day_min);
    return (minute / 60) * 256 + minute % 60;
}

bool Schedule_covers(int d, int s, int32_t now, uint16_t bit_day)
{
    // Schedules s already count from 1, so only the destination is shifted.
    if (Db_getval(comm_phone_sched_type, d + 1, s) != SCHEDULE_IN_USE) return false;
    // The low byte of bit_day is matched against the schedule's days and the high byte against its
    // hdays; one common bit in either is enough.
    const bool today = (Db_getval(comm_phone_sched_days, d + 1, s) & (bit_day & 0xFF)) != 0 ||
                       (Db_getval(comm_phone_sched_hdays, d + 1, s) & (bit_day >> 8)) != 0;
    if (!today) return false;
    const int32_t start = Db_getval(comm_phone_sched_start, d + 1, s);
    const int32_t stop = Db_getval(comm_phone_sched_stop, d + 1, s);
    if (start < stop) return start <= now && now < stop;
    // For 22:00 to 06:00 (5632 and 1536), 23:30 is 5918 and passes the first test, 02:00 is 512
    // and passes the second. Equal start and stop cover the whole day. The day test above uses the
    // current day, so the hours after midnight need the new day's bit.
    return now >= start || now < stop;  // across midnight
}

// The action of a slot: the setting element of a status type, acfg_enable of a configured
// alarm's entry; ALARM_ACTION_NONE for a slot that names no entry.
uint8_t Slot_action(int slot)
{
    const int type = Slot_get(alog_lookup, slot);
    if (Is_status_alarm_type(type)) {
        uint16_t action = 0;
        // A failed lookup counts as no action, so the slot is neither reported nor marked.
        if (Alarm_setting_get(type, uint8_t(Slot_get(alog_arg1, slot)),
                              uint8_t(Slot_get(alog_arg2, slot)),
                              uint8_t(Slot_get(alog_arg3, slot)), &action) != AOK)
            return ALARM_ACTION_NONE;
        return uint8_t(action);
    }
    const int32_t entry = Slot_get(alog_config_index, slot);
    if (!Acfg_index_valid(entry)) return ALARM_ACTION_NONE;
    return uint8_t(Db_getval(acfg_enable, entry + 1));
}

// The slot of the n-th newest entry (n from 0).
int Newest_slot(int n)
{
    const int newest = Alarm_ring_newest_slot();
    // Adding the ring size keeps the result from going negative: with slot 2 newest, n = 5 gives
    // (2 - 5 + 100) % 100 = 97. This needs n below 100, which the limit in Used_slots ensures.
    return (newest - n + ALOG_SLOTS) % ALOG_SLOTS;
}

int Used_slots()
{
    const int32_t count = Db_getval(alog_count);
    return count < 0 ? 0 : (count > ALOG_SLOTS ? ALOG_SLOTS : int(count));
}

int Modem_unit()
{
    // Depends on st.destination, so it must be called before the rotation moves on.
    return int(Db_getval(st.destination > LAST_MODEM_UNIT_DESTINATION ? comm_netmo_unit_addr
                                                                        : comm_modem_unit_addr));
}

// Sends a message of this alarm task to task `task` of `unit`, waiting for a buffer.
void Send_output(int unit, int task, uint16_t code, uint8_t option, const void* payload,
                 uint16_t len)
{
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, BUFFER_RETRY_TICKS, 0);
    // Only the header is cleared; payload bytes past the length keep whatever the buffer held.
    std::memset(msg->bytes, 0, TASK_MSG_HEADER);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_code(msg, code);
    Msg_set_src(msg, uint16_t(this_unit_addr * 256 + ALARM_TASK_ID));
    Msg_set_dst(msg, uint16_t((unit & 0xFF) * 256 + task));
    Msg_set_flags(msg, REQUEST_KIND_DATA);
    Msg_set_rc(msg, option);
    if (len > TASK_MSG_MAX_PAYLOAD) len = TASK_MSG_MAX_PAYLOAD;
    // The hang-up message passes a null payload with length 0, so the copy must be skipped.
    if (len) std::memcpy(Msg_payload(msg), payload, len);
    Msg_set_len(msg, len);
    Route_message(msg);
}

// The next report line to `task` of `unit`; false when the report has nothing more.
bool Send_next_line(int unit, int task)
{
    char line[REPORT_TEXT_SIZE];
    if (!Report_next_line(line, 1)) return false;
    // Sending a line means the modem has a connection, so both dial alarms are sent with 0 as last
    // argument, the opposite of the 1 used when they are raised.
    if (task == MODEM_TASK) {
        Send_alarm_event(NO_DIAL_TONE_ALARM, uint8_t(this_unit_addr), 0, 0, 0);
        Send_alarm_event(MODEM_FAILURE_ALARM, uint8_t(this_unit_addr), 0, 0, 0);
    }
    Task_delay(0, 0, LINE_PAUSE_TICKS, 0);
    // The length includes the terminating zero.
    Send_output(unit, task, REPORT_LINE_CODE, OPTION_NONE, line,
                uint16_t(std::strlen(line) + 1));
    return true;
}

void Set_dial_delay(int32_t seconds)
{
    // Capped one below 0xFFFF, because that value means idle and would make the destination ready
    // at once.
    Db_putval(seconds > 0xFFFE ? 0xFFFE : seconds, comm_phone_dial_delay, st.destination + 1);
}

void Set_configured_dial_delay()
{
    // The set-point is in minutes: 15 gives 900 seconds. From 1093 minutes on (65580 seconds) the
    // cap applies.
    Set_dial_delay(Db_getval(comm_phone_dial_delay_sp, st.destination + 1) * 60);
}

void End_call(uint8_t fault)
{
    // With busy cleared, Modem_dial_step resets the report before it returns and the rotation may
    // go on.
    st.busy = 0;
    Start_timer(hangup_timer_id, 0);
    Gl_putval(fault, erro_alarm_fault);
}

void Modem_failure(uint8_t event)
{
    Send_alarm_event(MODEM_FAILURE_ALARM, uint8_t(this_unit_addr), 0, 0, 1);
    Almi_log(event);
}

void Start_output(int d)
{
    // Modem_dial_step still does nothing when the destination's phone type is not 0.
    if (Dials_modem(d)) Modem_dial_step(MODEM_START);
    else if (d == PRINTER_DESTINATION) Printer_step(PRINTER_START);
    // An e-mail destination sends nothing in this edition; its alarms stay pending.
}

}  // namespace

int Current_alarm_destination() { return st.destination; }
uint8_t Alarm_output_busy() { return st.busy; }
void Clear_alarm_output_busy() { st.busy = 0; }
void Reset_alarm_notification() { st = notify_state{}; }

int Alarm_destination_ready(int d)
{
    if (!Destination_valid(d)) return 0;
    if (Dials_modem(d) && !Has_number(d)) return 0;
    if (!Routed_anywhere(d)) return 0;
    if (Db_getval(comm_phone_dial_delay, d + 1) != DESTINATION_DELAY_IDLE) return 0;
    const int32_t now = Schedule_now();
    const uint16_t bit_day = uint16_t(Db_getval(syst_current_bit_day));
    // One covering schedule is enough; with none in use the destination is never ready.
    for (int s = 1; s <= SCHEDULES; ++s)
        if (Schedule_covers(d, s, now, bit_day)) return 1;
    return 0;
}

int Alarm_route_test(int slot, int d)
{
    if (!Slot_valid(slot) || !Destination_valid(d)) return 0;
    const int type = Slot_get(alog_lookup, slot);
    // The type is checked before it indexes alarm_types. The class comes from that table, not from
    // the class stored in the slot.
    if (!Alarm_type_valid(type)) return 0;
    const uint16_t table = Alarm_route_table(alarm_types[type].alarm_class);
    return table && Db_getval(table, d + 1) != 0 ? 1 : 0;
}

slot_verdict Alarm_slot_verdict(int slot, int d)
{
    if (!Slot_valid(slot) || !Destination_valid(d)) return SLOT_NOTHING;
    const uint8_t action = Slot_action(slot);
    if (action == ALARM_ACTION_NONE) return SLOT_NOTHING;
    const bool reported = Dial_get(alog_dial_status, slot, d) == 1;
    if (action == ALARM_ACTION_LOG_ONLY) return reported ? SLOT_NOTHING : SLOT_LOG_ONLY;
    if (action != ALARM_ACTION_NORMAL && action != ALARM_ACTION_CRITICAL) return SLOT_NOTHING;
    const bool active = Slot_get(alog_status, slot) != 0;
    // A critical alarm that is still active and unacknowledged is reported again when its re-dial
    // flag is set, even if it was already reported.
    if (action == ALARM_ACTION_CRITICAL && active && Slot_get(alog_acknowledge, slot) == 0 &&
        Dial_get(alog_dial_flags, slot, d) == 1)
        return SLOT_REPORT;
    // An alarm not yet reported is due even if it has cleared in the meantime.
    if (!reported) return SLOT_REPORT;
    // A reported alarm that has cleared is due once more if the destination wants clearings:
    // dial_status 1 with dial_status_c 0 reports, and 1 with 1 does not. Test alarms are left out.
    if (!active && Db_getval(comm_phone_dial_cleared, d + 1) != 0 &&
        Slot_get(alog_lookup, slot) != TEST_ALARM_TYPE &&
        Dial_get(alog_dial_status_c, slot, d) != 1)
        return SLOT_REPORT;
    return SLOT_NOTHING;
}

void Mark_slot_done(int slot, int d)
{
    if (!Slot_valid(slot) || !Destination_valid(d)) return;
    // Both the alarm and its clearing are marked, so a later clearing isn't reported on its own;
    // the zero times show that nothing was dialed. The re-dial flag is not touched.
    Dial_put(alog_dial_status, slot, d, 1);
    Dial_put(alog_secs_dialed, slot, d, 0);
    Dial_put(alog_dial_status_c, slot, d, 1);
    Dial_put(alog_secs_dialed_c, slot, d, 0);
}

void Alarm_notify_step()
{
    if (!Host_link_is_ethernet() || st.busy) return;
    const int used = Used_slots();
    if (used == 0) return;
    // Moves on even if the destination turns out not ready, and wraps from 7 to 0.
    const int d = (st.destination + 1) % ALARM_DESTINATION_COUNT;
    st.destination = d;
    st.phone_type = uint8_t(Db_getval(comm_phone_type, d + 1));
    if (!Alarm_destination_ready(d)) {
        // The ready test doesn't say why it failed, so the delay is read again: while it runs,
        // pending alarms are kept.
        if (Db_getval(comm_phone_dial_delay, d + 1) != DESTINATION_DELAY_IDLE) return;
        for (int n = 0; n < used; ++n) {
            const int s = Newest_slot(n);
            // Slots already reported are skipped, so a clearing still to be reported to this
            // destination stays pending.
            if (Dial_get(alog_dial_status, s, d) != 1) Mark_slot_done(s, d);
        }
        return;
    }
    // Flags every critical slot for this destination only. Cleared or acknowledged ones get the
    // flag too, but the verdict ignores it for them.
    if (bDoCritical) {
        for (int n = 0; n < used; ++n) {
            const int s = Newest_slot(n);
            if (Slot_action(s) == ALARM_ACTION_CRITICAL) Dial_put(alog_dial_flags, s, d, 1);
        }
    }
    for (int n = 0; n < used; ++n) {
        const int s = Newest_slot(n);
        const slot_verdict v = Alarm_slot_verdict(s, d);
        if (v == SLOT_LOG_ONLY) {
            Mark_slot_done(s, d);
        } else if (v == SLOT_REPORT) {
            if (!Alarm_route_test(s, d)) {
                // An alarm without a route to this destination is marked so that it isn't left
                // pending, and the search goes on with older entries.
                Mark_slot_done(s, d);
                continue;
            }
            // One output is enough, because the report gathers the other pending alarms itself.
            Start_output(d);
            return;
        }
    }
}

void Modem_dial_step(int x)
{
    // Applies to answers as well as to the start: with another phone type the whole machine is
    // inert.
    if (st.phone_type != 0) return;
    switch (x) {
    case MODEM_START: {
        if (st.busy) return;
        st.busy = 1;
        // The modem task gets the destination counted from 1, like the database index of its
        // number.
        const uint8_t number = uint8_t(st.destination + 1);
        Send_output(Modem_unit(), MODEM_TASK, MODEM_CALL_CODE, OPTION_NONE, &number, 1);
        Start_timer(hangup_timer_id, CALL_GUARD_TICKS);
        Almi_log(EVENT_CALL);
        break;
    }
    // The connect answer sends the first line itself by falling through; each '0' then asks for
    // the next one.
    case 0x40:
        st.busy = 1;
        Almi_log(EVENT_CONNECTED);
        [[fallthrough]];
    case '0':
        // When the report has no more lines, busy stays set and the short timer leads to the
        // hang-up in End_dialout_call.
        if (st.busy && Send_next_line(Modem_unit(), MODEM_TASK))
            Start_timer(hangup_timer_id, CALL_GUARD_TICKS);
        else
            Start_timer(hangup_timer_id, CALL_END_TICKS);
        break;
    // These failures don't clear busy; the call is closed when the short timer expires, which also
    // sets the dial delay.
    case '1': case '2': case '4': case '5':
        Modem_failure(EVENT_MODEM_FAILED);
        Start_timer(hangup_timer_id, CALL_END_TICKS);
        Gl_putval(DIAL_FAULT_MODEM, erro_alarm_fault);
        break;
    case 'A':
    case 'P':
        if (x == 'A') Modem_failure(EVENT_MODEM_REFUSED);
        else Almi_log(EVENT_ENDED);
        Set_configured_dial_delay();
        End_call(DIAL_FAULT_ENDED);
        break;
    // Sets no dial delay, so a destination that stays ready is tried again when the rotation
    // returns to it, eight steps or 24 seconds later.
    case 'B':
        Send_alarm_event(NO_DIAL_TONE_ALARM, uint8_t(this_unit_addr), 0, 0, 1);
        Almi_log(EVENT_NO_DIAL_TONE);
        End_call(DIAL_FAULT_NO_DIAL_TONE);
        break;
    // Any other letter ends the call, with the configured delay before the next try.
    default:
        Almi_log(x == 'C' ? EVENT_C : x == 'D' ? EVENT_D : x == 'G' ? EVENT_G
                 : x == 'E' ? EVENT_E : EVENT_OTHER);
        Set_configured_dial_delay();
        End_call(DIAL_FAULT_REFUSED);
        break;
    }
    // Any path that left the machine idle resets the report here, so the next output starts from
    // its beginning.
    if (!st.busy) Report_next_line(nullptr, 0);
}

void Printer_step(int x)
{
    const int unit = int(Db_getval(acfg_printer_addr));
    switch (x) {
    case PRINTER_START: {
        if (st.busy) return;
        st.busy = 1;
        Almi_log(EVENT_PRINT);
        // The serial task gets the baud setting and the destination counted from 0, unlike the
        // modem call.
        const uint8_t payload[2] = {uint8_t(Db_getval(comm_phone_baud, st.destination + 1)),
                                    uint8_t(st.destination)};
        Send_output(unit, SERIAL_TASK, PRINTER_START_CODE, OPTION_NONE, payload, 2);
        Start_timer(rs232_timer_id, PRINTER_GUARD_TICKS);
        break;
    }
    // As with the modem, the first answer sets busy and falls through to send the first line; 'S'
    // asks for each further one.
    case 'R':
        st.busy = 1;
        Almi_log(EVENT_CONNECTED);
        [[fallthrough]];
    case 'S':
        if (st.busy && Send_next_line(unit, SERIAL_TASK)) {
            Start_timer(rs232_timer_id, PRINTER_GUARD_TICKS);
        } else {
            Start_timer(rs232_timer_id, PRINTER_END_TICKS);
            // The print request is withdrawn once no line is left, while busy stays set until the
            // short timer expires.
            Gl_putval(0, comm_start_printing);
        }
        break;
    case 'Q':
        Almi_log(EVENT_PRINTER_STOPPED);
        // A stopped printer is tried again after a fixed minute instead of the configured delay.
        Set_dial_delay(PRINTER_RETRY_SECONDS);
        st.busy = 0;
        break;
    default:
        Almi_log(EVENT_OTHER);
        Set_dial_delay(PRINTER_RETRY_SECONDS);
        st.busy = 0;
        Gl_putval(0, comm_start_printing);
        break;
    }
    if (!st.busy) Report_next_line(nullptr, 0);
}

void End_dialout_call()
{
    // The hang-up and the delay both depend on st.destination, so they come before the report
    // reset, which releases busy and lets the rotation move on.
    Send_output(Modem_unit(), MODEM_TASK, MODEM_HANGUP_CODE, OPTION_HANGUP, nullptr, 0);
    Set_configured_dial_delay();
    Report_next_line(nullptr, 0);
}

void End_printer_output()
{
    // Nothing is sent to the serial task here; the delay is stored for the current destination
    // before the reset releases it.
    Set_configured_dial_delay();
    Report_next_line(nullptr, 0);
}
