// The active-alarm ring: entering and clearing configured and status-type alarms, the event
// dispatcher of the alarm task, and the clearing of the log.
//
// When an alarm overwrites a slot, the alarm that slot held is evicted: its configuration entry's
// acfg_in_log, or its status element, is set from what the other 99 slots still hold (1 when one
// of them holds it active, 2 when only cleared, 0 when none), so that the evicted alarm can be
// raised again and an alarm still held elsewhere keeps its state.
#include "alarms/alarm_ring.h"

#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/defaults.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_event.h"
#include "alarms/alarm_types.h"
#include "alarms/network_alarm.h"
#include "kernel/bytes.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/system.h"

namespace {

// Keeps the alarm log as a ring of database elements and applies the alarm task's events to it.
// Alarm_event_dispatch sorts events by class: system alarms go to Log_status_alarm, device
// families to an installed handler, the rest to Log_cfg_alarm. Both loggers enter a new alarm at
// the cursor, after Evict_slot has settled the state of the alarm being overwritten, and clear an
// alarm by marking its slots in place. The ring has to agree with acfg_in_log and the status
// elements, which tell the reporting side what is already logged. Relays are driven through
// callbacks that may be unset.
alarm_relay_services relays{};
// While this is null, the dispatcher drops the events of the device families.
device_alarm_handler device_handler = nullptr;

int32_t Now() { return int32_t(Secs_since_1970()); }

// Slots count from 0 and database elements from 1, so slot 0 is element 1.
int Slot_get(uint16_t pnum, int slot) { return int(Db_getval(pnum, slot + 1)); }
void Slot_put(uint16_t pnum, int slot, int32_t value) { Gl_putval(value, pnum, slot + 1); }

// Without the callback no class has a relay, so the loggers switch none on.
bool Class_has_relay(uint8_t c) { return relays.class_has_relay && relays.class_has_relay(c); }
void Relay_on(uint8_t c)
{
    if (relays.relay_on)
        relays.relay_on(c);
}
void Relay_release(uint8_t c)
{
    if (relays.relay_release)
        relays.relay_release(c);
}

// A configured alarm also stores its type and arguments in the slot, so ALOG_NO_CONFIG is what
// tells a status alarm apart from it.
bool Slot_holds_status(int slot, int type, uint8_t i1, uint8_t i2, uint8_t i3)
{
    return Slot_get(alog_config_index, slot) == ALOG_NO_CONFIG &&
           Slot_get(alog_lookup, slot) == type && Slot_get(alog_arg1, slot) == i1 &&
           Slot_get(alog_arg2, slot) == i2 && Slot_get(alog_arg3, slot) == i3;
}

// What the slots other than `except` hold of an alarm: 1 active, 2 only cleared, 0 none.
template <class Holds>
uint8_t Held_elsewhere(int except, Holds holds)
{
    uint8_t held = 0;
    const int used = Db_getval(alog_count);
    for (int s = 0; s < ALOG_SLOTS; ++s) {
        // Until the ring has filled once, the slots from the count upward hold no alarm and are
        // passed over.
        if (s == except || (used < ALOG_SLOTS && s >= used) || !holds(s))
            continue;
        // One active slot settles the answer; a cleared one is only remembered, as an active one
        // may still follow.
        if (Slot_get(alog_status, s) != 0)
            return 1;
        held = 2;
    }
    return held;
}

// Before slot s is overwritten: the alarm it holds leaves the ring.
void Evict_slot(int s)
{
    const int count = Db_getval(alog_count);
    if (count < ALOG_SLOTS && s >= count)
        return;  // never used since the log was cleared
    const int e = Slot_get(alog_config_index, s);
    if (e != ALOG_NO_CONFIG) {
        if (!Acfg_index_valid(e) || Db_getval(acfg_in_log, e + 1) == ACFG_NOT_IN_LOG)
            return;
        // An entry that tripped, cleared and tripped again occupies several slots. If slot 10
        // holds it cleared and slot 60 active, overwriting slot 10 leaves acfg_in_log active.
        const uint8_t held =
            Held_elsewhere(s, [e](int o) { return Slot_get(alog_config_index, o) == e; });
        Gl_putval(held, acfg_in_log, e + 1);
        return;
    }
    const int t = Slot_get(alog_lookup, s);
    if (!Is_status_alarm_type(t))
        return;
    const uint8_t a = uint8_t(Slot_get(alog_arg1, s));
    const uint8_t b = uint8_t(Slot_get(alog_arg2, s));
    const uint8_t c = uint8_t(Slot_get(alog_arg3, s));
    uint8_t status = 0;
    if (Alarm_status_get(t, a, b, c, &status) != AOK || status == ALARM_STATUS_NONE)
        return;
    // Status alarms have no entry number, so the type and all three indexes must match for another
    // slot to count.
    const uint8_t held = Held_elsewhere(s, [&](int o) { return Slot_holds_status(o, t, a, b, c); });
    Alarm_status_put(t, a, b, c, held);
}

// The fields every new entry gets, and the step of cursor, count and warning.
void Fill_new_slot(int s, uint8_t alarm_class, int type, uint8_t a1, uint8_t a2, uint8_t a3)
{
    // The reference number continues from the slot before, and slot 0 follows the last slot, so
    // the numbering runs on when the ring wraps.
    const int prev = s == 0 ? ALOG_SLOTS - 1 : s - 1;
    Slot_put(alog_secs_tripped, s, Now());
    Slot_put(web_alog_ref_num, s, Slot_get(web_alog_ref_num, prev) + 1);
    Slot_put(alog_status, s, 1);
    Slot_put(alog_class, s, alarm_class);
    Slot_put(alog_lookup, s, type);
    Slot_put(alog_arg1, s, a1);
    Slot_put(alog_arg2, s, a2);
    Slot_put(alog_arg3, s, a3);
    // The rest resets what the slot's former alarm left behind; the new one would otherwise
    // inherit its acknowledgement, clear time and dial records.
    Slot_put(alog_acknowledge, s, 0);
    Slot_put(alog_secs_cleared, s, 0);
    for (int d = 1; d <= ALOG_DESTINATIONS; ++d) {
        Gl_putval(0, alog_dial_status, s + 1, d);
        Gl_putval(0, alog_secs_dialed, s + 1, d);
        Gl_putval(0, alog_dial_status_c, s + 1, d);
        Gl_putval(0, alog_secs_dialed_c, s + 1, d);
    }
}

// This is the last step of entering an alarm. The count stops at ALOG_SLOTS, while the cursor goes
// on to the next slot to overwrite and returns to 0 after the last.
void Advance_cursor(int s)
{
    const int count = Db_getval(alog_count);
    if (count < ALOG_SLOTS)
        Gl_putval(count + 1, alog_count);
    Gl_putval(s + 1 >= ALOG_SLOTS ? 0 : s + 1, alog_cursor);
    Gl_putval(1, alog_alarm_warning);
}

// A stored cursor outside the ring is taken as 0, which keeps the slot numbers derived from it in
// range.
int Cursor()
{
    const int c = Db_getval(alog_cursor);
    return (c >= 0 && c < ALOG_SLOTS) ? c : 0;
}

// The entry stays in the ring with its clear time and is merely no longer active. Updating
// acfg_in_log or the status element is left to the caller.
void Clear_slot(int s)
{
    Slot_put(alog_secs_cleared, s, Now());
    Slot_put(alog_status, s, 0);
}

}  // namespace

void Set_alarm_relay_services(const alarm_relay_services& services) { relays = services; }
void Set_device_alarm_handler(device_alarm_handler handler) { device_handler = handler; }

// The dispatcher asks this before it treats an event as a configured alarm, so the classes listed
// here do not reach Log_cfg_alarm from there.
bool Is_device_alarm_family(uint8_t family)
{
    switch (family) {
    case 2: case 15: case 16: case 20: case 21: case 22: case 24: case 25: case 26: return true;
    default: return false;
    }
}

void Alarm_ack_hook(int, int) {}

// The listed classes are kept and the others are logged as ALARM_CLASS_CASE_STATUS. In
// Log_status_alarm the result also selects the relay.
uint8_t Status_alarm_ring_class(int type)
{
    if (!Alarm_type_valid(type))
        return ALARM_CLASS_CASE_STATUS;
    switch (alarm_types[type].alarm_class) {
    case 12: case 16: case 19: case 20: case 21: case 22: case 24: case 25: case 26:
        return alarm_types[type].alarm_class;
    default: return ALARM_CLASS_CASE_STATUS;
    }
}

bool Alarm_ring_holds_active(int k)
{
    // The ring is looked at where it is stored unless its reads are traced.
    const uint8_t* stored_config = Db_untraced_elements(alog_config_index, DB_WORD, ALOG_SLOTS);
    const uint8_t* stored_status = Db_untraced_elements(alog_status, DB_BYTE, ALOG_SLOTS);
    if (stored_config && stored_status) {
        for (int s = 0; s < ALOG_SLOTS; ++s) {
            if (stored_status[s] == 0) continue;
            uint16_t c = 0;
            // Copied as bytes because a byte pointer gives no promise of 16-bit alignment.
            std::memcpy(&c, stored_config + 2 * s, 2);
            if (c == k) return true;
        }
        return false;
    }
    uint16_t config[ALOG_SLOTS];
    uint8_t status[ALOG_SLOTS];
    // A failed read is answered as not held.
    if (Db_getw(config, alog_config_index, ALL) != AOK || Db_getb(status, alog_status, ALL) != AOK)
        return false;
    for (int s = 0; s < ALOG_SLOTS; ++s)
        if (config[s] == k && status[s] != 0)
            return true;
    return false;
}

// The cursor stands one past the newest entry, so a cursor of 0 means the last slot. An empty log
// gives -1.
int Alarm_ring_newest_slot()
{
    if (Db_getval(alog_count) == 0)
        return -1;
    const int c = Cursor();
    return c == 0 ? ALOG_SLOTS - 1 : c - 1;
}

void Log_cfg_alarm(int k, int16_t value, uint8_t alarm_class, uint8_t state)
{
    if (!Acfg_index_valid(k))
        return;
    const int i = k + 1;
    if (state == 0) {
        int s = Cursor();
        // Goes once around the whole ring, backwards from the cursor, and does not stop at the
        // first match, so no active slot of the entry is left.
        for (int n = 0; n < ALOG_SLOTS; ++n, s = s == 0 ? ALOG_SLOTS - 1 : s - 1) {
            if (Slot_get(alog_config_index, s) != k || Slot_get(alog_status, s) == 0)
                continue;
            Clear_slot(s);
            if (alarm_class == 21)
                Gl_putval(0, acfg_pend_start, i);
            Alarm_ack_hook(s, int(Db_getval(acfg_bpindex, i)));
            Send_alarm_entry(s, int(Db_getval(acfg_bpindex, i)));
            // The relay is chosen by the class stored with the alarm, not by the class of the
            // clearing event.
            Relay_release(uint8_t(Slot_get(alog_class, s)));
        }
        // Written even when no slot matched; any value but active lets the entry trip again.
        Gl_putval(ACFG_IN_LOG_CLEARED, acfg_in_log, i);
        return;
    }
    if (state != 1) {
        PcPrintf("ERROR: Log_cfg_alarm: state %d of entry %d is neither 0 nor 1\n", state, k);
        return;
    }
    // Reports repeat a trip until acfg_in_log is active, so several events may be queued before
    // the first is handled. The later ones end at this test.
    const uint8_t action = uint8_t(Db_getval(acfg_enable, i));
    if (action == ALARM_ACTION_DISABLED || action == ALARM_ACTION_NONE ||
        action == ALARM_ACTION_FREE || Db_getval(acfg_in_log, i) == ACFG_IN_LOG_ACTIVE)
        return;
    const int s = Cursor();
    // Eviction reads the old alarm, so it comes before any write to the slot. It must also come
    // before acfg_in_log is set: if the slot held this same entry as cleared, eviction writes 0 or
    // 2 there, and active has to replace that.
    Evict_slot(s);
    Alarm_tenths_put(alog_trip_value, s + 1, value);
    Gl_putval(ACFG_IN_LOG_ACTIVE, acfg_in_log, i);
    Slot_put(alog_config_index, s, k);
    // Type and arguments are copied into the slot, so the logged alarm keeps them if the entry is
    // changed later.
    Fill_new_slot(s, alarm_class, int(Db_getval(acfg_lookup, i)),
                  uint8_t(Db_getval(acfg_arg1, i)), uint8_t(Db_getval(acfg_arg2, i)),
                  uint8_t(Db_getval(acfg_arg3, i)));
    if (alarm_class == 21)
        Gl_putval(1, acfg_pend_start, i);
    Alarm_ack_hook(s, int(Db_getval(acfg_bpindex, i)));
    Send_alarm_entry(s, int(Db_getval(acfg_bpindex, i)));
    // Other actions that got this far still have their log entry, but switch no relay.
    if ((action == ALARM_ACTION_NORMAL || action == ALARM_ACTION_CRITICAL) &&
        Class_has_relay(alarm_class))
        Relay_on(alarm_class);
    Advance_cursor(s);
}

// State 0 clears the alarm of one element, 255 the alarms of the type for all indexes, and 1
// enters a new alarm unless the element is already active. The status elements are updated along
// with the slots.
void Log_status_alarm(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint8_t state)
{
    if (!Is_status_alarm_type(type)) {
        PcPrintf("ERROR: Log_status_alarm: alarm type %d is not a status type\n", type);
        return;
    }
    if (state == 0 || state == 255) {
        int s = Cursor();
        for (int n = 0; n < ALOG_SLOTS; ++n, s = s == 0 ? ALOG_SLOTS - 1 : s - 1) {
            if (Slot_get(alog_config_index, s) != ALOG_NO_CONFIG ||
                Slot_get(alog_lookup, s) != type || Slot_get(alog_status, s) == 0)
                continue;
            const uint8_t a = uint8_t(Slot_get(alog_arg1, s));
            const uint8_t b = uint8_t(Slot_get(alog_arg2, s));
            const uint8_t c = uint8_t(Slot_get(alog_arg3, s));
            if (state == 0 && (a != i1 || b != i2 || c != i3))
                continue;
            Clear_slot(s);
            Alarm_ack_hook(s, a);
            Send_alarm_entry(s, a);
            Relay_release(uint8_t(Slot_get(alog_class, s)));
            // With state 255 the event's own indexes are not used, so each cleared slot supplies
            // those of the status element to reset.
            if (state == 255)
                Alarm_status_put(type, a, b, c, ALARM_STATUS_CLEARED);
        }
        // Done also when no slot matched, so an element left active without a slot can trip again.
        if (state == 0)
            Alarm_status_put(type, i1, i2, i3, ALARM_STATUS_CLEARED);
        return;
    }
    if (state != 1) {
        PcPrintf("ERROR: Log_status_alarm: type %d state %d is not 0, 1 or 255\n", type, state);
        return;
    }
    uint8_t status = 0;
    if (Alarm_status_get(type, i1, i2, i3, &status) != AOK) {
        PcPrintf("ERROR: Log_status_alarm: type %d indexes %d,%d,%d refused\n", type, i1, i2, i3);
        return;
    }
    if (status == ALARM_STATUS_ACTIVE)
        return;
    uint16_t action = 0;
    // The action is needed only for the relay below; the alarm is logged whatever it is.
    Alarm_setting_get(type, i1, i2, i3, &action);
    const int s = Cursor();
    Evict_slot(s);
    const uint8_t ring_class = Status_alarm_ring_class(type);
    Alarm_tenths_put(alog_trip_value, s + 1, 1);
    // Set after the eviction, which may just have written this same element.
    Alarm_status_put(type, i1, i2, i3, ALARM_STATUS_ACTIVE);
    Slot_put(alog_config_index, s, ALOG_NO_CONFIG);
    Fill_new_slot(s, ring_class, type, i1, i2, i3);
    Alarm_ack_hook(s, i1);
    Send_alarm_entry(s, i1);
    if ((action == ALARM_ACTION_NORMAL || action == ALARM_ACTION_CRITICAL) &&
        Class_has_relay(ring_class))
        Relay_on(ring_class);
    // These two types do not stay active: the entry is passed to Send_alarm_entry as active and
    // then marked cleared at once. The next event for the same element therefore makes a new entry
    // and is not taken for a repeat.
    if (type == 11 || type == 12) {
        Clear_slot(s);
        Alarm_status_put(type, i1, i2, i3, ALARM_STATUS_CLEARED);
        Relay_release(ring_class);
    }
    Advance_cursor(s);
}

void Alarm_event_dispatch(const task_msg* msg)
{
    if (msg == nullptr)
        return;
    if (ok_to_access_db && Db_getval(syst_bufstats_enable_pc) != 0)
        Gl_putval(Msg_src(msg), acfg_last_alm_from);
    const uint16_t len = Msg_len(msg);
    // The two lengths are the one Fill_alarm_event sets and the longer device one; anything else
    // is dropped before the payload is read.
    if ((len != ALARM_EVENT_LEN && len != ALARM_EVENT_LEN_DEVICE) ||
        Msg_rc(msg) != ALARM_EVENT_OPTION)
        return;
    const uint8_t c = Alarm_event_class(msg);
    const uint8_t s = Alarm_event_state(msg);
    // Suspension holds back new alarms but lets clears through, so alarms already logged can still
    // end. State 255 of a system alarm passes because it only clears. Class 15 is judged by its
    // first index, not by its state.
    if (Db_getval(acfg_suspend) != 0) {
        if (c == ALARM_CLASS_SYSTEM && s == 1)
            return;
        if (c == 15 && Alarm_event_index(msg, 1) != 0)
            return;
        if (c != ALARM_CLASS_SYSTEM && c != 15 && s != 0)
            return;
    }
    if (c == ALARM_CLASS_SYSTEM) {
        const int type = Alarm_event_type(msg);
        if (!Is_status_alarm_type(type))
            return;
        Log_status_alarm(type, Alarm_event_index(msg, 1), Alarm_event_index(msg, 2),
                         Alarm_event_index(msg, 3), s);
        return;
    }
    if (Is_device_alarm_family(c)) {
        if (device_handler)
            device_handler(msg);
        return;
    }
    // For these classes the bytes after class and state are the entry number and trip value packed
    // by Set_alarm_cfg_state, not a type and indexes.
    Log_cfg_alarm(Alarm_event_cfg_index(msg), Alarm_event_trip_value(msg), c, s);
}

// Clears nothing itself: it stores a command record in dbsy_global_command and returns the status
// of that write, or VAL for a mode out of range.
int Request_clear_alarm_log(int mode)
{
    if (mode < 1 || mode > 5) {
        PcPrintf("ERROR: Request_clear_alarm_log: mode %d outside 1..5\n", mode);
        return VAL;
    }
    constexpr uint32_t CLEAR_ALARM_LOG_COMMAND = 11;
    uint8_t record[32] = {};
    // Command and mode are little-endian 32-bit numbers: mode 3 gives the bytes 11, 0, 0, 0, 3, 0,
    // 0, 0, and the rest of the record stays zero.
    put_u32le(record, CLEAR_ALARM_LOG_COMMAND);
    put_u32le(record + 4, uint32_t(mode));
    return Gl_puta(record, dbsy_global_command);
}

// Mode 1 resets the ring, 2 the alog_network_ parameters, and 3 and 4 both. Mode 5 resets whole
// groups by name prefix, including configuration such as acfg_enable and acfg_lookup. The
// glob_oab_board points are set to 0 in each valid mode.
void Clear_alarm_log(int mode)
{
    if (mode < 1 || mode > 5) {
        PcPrintf("ERROR: Clear_alarm_log: mode %d outside 1..5\n", mode);
        return;
    }
    for (int b = 1; b <= 8; ++b) {
        const uint8_t bp = Db_checkbp(glob_oab_board, b);
        if (bp != 0)
            Db_putval(0, digi_current_value, BPINDEX, int(bp));
    }
    if (mode == 1 || mode == 3 || mode == 4) {
        // acfg_in_log and acfg_trip_timer have to go with the ring: an acfg_in_log left active
        // would keep Log_cfg_alarm from entering an alarm that the ring no longer holds.
        static const uint16_t ring_params[] = {
            alog_count, alog_cursor, alog_alarm_warning, alog_config_index, alog_class,
            alog_lookup, alog_arg1, alog_arg2, alog_arg3, alog_status, alog_acknowledge,
            alog_trip_value, alog_unit_has_alarm, alog_dial_flags, alog_dial_status,
            acfg_trip_timer, acfg_in_log, alog_secs_dialed, alog_secs_tripped,
            alog_secs_cleared, alog_echelon_message, web_alog_ref_num};
        for (uint16_t p : ring_params)
            Db_default_pnum(p);
        // Status elements are reset for the same reason, as one left active makes Log_status_alarm
        // ignore the next trip.
        for (int t = 0; t < ALARM_TYPE_COUNT; ++t)
            if (alarm_types[t].status_pnum != 0)
                Db_default_pnum(alarm_types[t].status_pnum);
    }
    if (mode >= 2 && mode <= 4) {
        Db_default_pnum(alog_network_index);
        Db_default_pnum(alog_network_count);
        Db_default_pnum(alog_network_data);
    }
    if (mode == 5) {
        static const char* const prefixes[] = {
            "alma", "almr", "almb", "alme", "almd", "almh", "almu", "almc", "alms", "almm",
            "anlg_alarm_count", "digi_alarm_count", "octl_alarm_count", "octl_alarm_count2",
            "acfg_cursor", "acfg_enable", "acfg_node_type", "acfg_bpindex", "acfg_in_log",
            "acfg_lookup", "alog"};
        for (const char* p : prefixes)
            Db_default_prefix(p);
    }
    // Alarms wiped from the ring get no clear of their own that would release their relays, so all
    // relays are switched off together.
    if (!Is_gateway_mode() && relays.all_relays_off)
        relays.all_relays_off();
}
