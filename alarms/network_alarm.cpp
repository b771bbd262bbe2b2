// Network alarm entries.
//
// The copy of a ring entry is a fixed 125-byte record (8 bytes when the entry is cleared: unit,
// type, state and indexes only). The logging unit keeps the last 100 active copies in a ring of
// records; a copy or a state change for an alarm it already holds updates the state byte of the
// older copies, so the store shows which copies are still current.
#include "alarms/network_alarm.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/index_args.h"
#include "Database/pnum.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_detail.h"
#include "alarms/alarm_event.h"
#include "alarms/alarm_lists.h"
#include "alarms/alarm_ring.h"
#include "alarms/alarm_task.h"
#include "alarms/alarm_texts.h"
#include "alarms/alarm_types.h"
#include "alarms/annunciator.h"
#include "ids/field_phrases.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/smon.h"
#include "kernel/system.h"
#include "kernel/task.h"

namespace {

// On the raising unit, Send_alarm_entry turns one ring slot into a byte record and routes it to
// the unit that Logger_passes names. On the logging unit, Receive_network_alarm tells the kinds of
// message apart by payload length alone, updates the matching stored copies and, for an active
// entry, adds the new one. Acknowledges go the other way: Send_remote_ack packs seven bytes that
// Receive_remote_ack unpacks and writes into its own ring. Both senders build their messages with
// Take_buffer and Address. The store lives in the database as records plus a write index and a
// count.
constexpr int MMI_TASK_ID = 201;
constexpr uint8_t ENTRY_OPTION = 2;
constexpr uint8_t ENTRY_REQUEST_KIND = 3;
constexpr int BUFFER_RETRY_TICKS = 5;
// Added to the active bit in the state byte: 1 + 2 = 3 for an active acknowledged alarm, 0 + 2 = 2
// for a cleared acknowledged one.
constexpr uint8_t ACKNOWLEDGED = 2;
// Stored states.
constexpr uint8_t STORED_CLEARED = 0;
constexpr uint8_t STORED_ACTIVE = 1;
constexpr uint8_t STORED_CLEARED_ACKED = 2;
constexpr uint8_t STORED_SUPERSEDED = 3;
// Field sizes of an active entry.
constexpr int LIST_LINE_CHARS = 40;
// The field starts at offset 52, so its 24 characters end at 75 and byte 76 stays zero as the
// terminator before the value text at 77.
constexpr int UNIT_TEXT_CHARS = 24;
constexpr int UNIT_TEXT_OVERWRITE = 13;
constexpr int VALUE_TEXT_CHARS = 40;
constexpr int VALUE_PAD = 29;
constexpr int SETPOINT_SKIP = 9;
constexpr uint16_t PH_UNIT_LABEL = FPH_Unit;
constexpr uint16_t PH_VALUE_LABEL = 2819;
// Logger filters (acfg_logger): every entry, the entries of one alarm board (2..9), the
// entries of any board.
constexpr int LOGGER_ALL = 1;
constexpr int LOGGER_BOARD_FIRST = 2;
constexpr int LOGGER_BOARD_LAST = 9;
constexpr int LOGGER_ANY_BOARD = 10;

// Ring slots count from 0 and database elements from 1, hence the shift.
int Slot_get(uint16_t pnum, int slot) { return int(Db_getval(pnum, slot + 1)); }

// Copies a text into a field of `chars` characters and its terminator.
void Put_field(uint8_t* field, const char* text, int chars)
{
    // Longer texts are cut and no terminator is written, so the field must already be zeroed, as
    // Send_alarm_entry does for the whole record.
    const size_t n = std::strlen(text);
    std::memcpy(field, text, n < size_t(chars) ? n : size_t(chars));
}

// Whether the logger's filter passes an entry of this class; *unit is the logging unit.
bool Logger_passes(int alarm_class, int* unit)
{
    // The address is stored in *unit before the filter is tested, so it is set even when the
    // result is false.
    const int logger = int(Db_getval(acfg_logger));
    *unit = int(Db_getval(acfg_logger_addr));
    if (logger == LOGGER_ALL) return true;
    // Board filters are one above the relay number: setting 2 passes relay 1 and setting 9 passes
    // relay 8.
    if (logger >= LOGGER_BOARD_FIRST && logger <= LOGGER_BOARD_LAST)
        return Alarm_class_relay(alarm_class) == logger - 1;
    if (logger == LOGGER_ANY_BOARD) return Alarm_class_relay(alarm_class) != 0;
    *unit = 0;
    // Settings outside 1..10 pass every class but address the entry to unit 0.
    return true;
}

// The set-point part of the value text: whole for status types and the on/off tests, else
// without its leading condition word.
const char* Setpoint_part(const char* text, int type)
{
    const alarm_type_rec& t = alarm_types[type];
    const bool whole = t.status_pnum != 0 || t.test_kind == 9 || t.test_kind == 10 ||
                       ((t.point_type == 4 || t.point_type == 15) && t.test_kind == 12);
    if (whole) return text;
    // A text of nine characters or fewer has nothing after the condition word and gives an empty
    // string.
    return std::strlen(text) > size_t(SETPOINT_SKIP) ? text + SETPOINT_SKIP : "";
}

void Fill_active_texts(uint8_t* p, int slot, int type, int cfg, int point)
{
    // The caller hands in a zeroed record and a valid type, since the type indexes alarm_types in
    // Setpoint_part.
    char text[ALARM_TEXT_SIZE];
    Alarm_list_line(text, slot, sram_language);
    Put_field(p + NET_ENTRY_LIST_LINE, text, LIST_LINE_CHARS);

    // Zeroed because the copy below takes 24 bytes whatever the length of the text.
    char unit[2 * ALARM_TEXT_SIZE] = {};
    char detail[ALARM_TEXT_SIZE];
    Alarm_detail_text(detail, slot, 0, 0);
    std::snprintf(unit, sizeof unit, " %s", detail);
    // The blank and the first 12 characters of the detail are kept, and the unit label is written
    // from position 13, leaving it 11 characters of the field. A text shorter than 13 characters
    // gets no label.
    if (std::strlen(unit) >= size_t(UNIT_TEXT_OVERWRITE))
        std::snprintf(unit + UNIT_TEXT_OVERWRITE, sizeof unit - UNIT_TEXT_OVERWRITE, "%s:%d",
                      Alarm_phrase(PH_UNIT_LABEL), this_unit_addr);
    std::memcpy(p + NET_ENTRY_UNIT_TEXT, unit, UNIT_TEXT_CHARS);

    char setpoint[ALARM_TEXT_SIZE];
    Alarm_setpoint_text(setpoint, cfg, type, point, sram_language);
    char value[2 * ALARM_TEXT_SIZE];
    const char* part = Setpoint_part(setpoint, type);
    // Blanks fill the part up to column 29 so the value label lines up: a part of 10 characters
    // gets 19 blanks. A part of 29 or more gets none, which pushes the label to the right, where
    // the 40-character limit may cut it.
    std::snprintf(value, sizeof value, "%s%*s%s:", part,
                  int(std::strlen(part)) < VALUE_PAD ? VALUE_PAD - int(std::strlen(part)) : 0,
                  "", Alarm_phrase(PH_VALUE_LABEL));
    Put_field(p + NET_ENTRY_VALUE_TEXT, value, VALUE_TEXT_CHARS);
}

task_msg* Take_buffer()
{
    // Blocks the calling task until a buffer is free, so callers need no null test.
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, BUFFER_RETRY_TICKS, 0);
    std::memset(msg->bytes, 0, TASK_MSG_SIZE);
    return msg;
}

void Address(task_msg* msg, uint16_t code, int src_task, int unit)
{
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_code(msg, code);
    // An address holds the unit in the high byte and the task in the low byte: unit 5 and task 201
    // give 5 x 256 + 201 = 1481.
    Msg_set_src(msg, uint16_t(this_unit_addr * 256 + src_task));
    Msg_set_dst(msg, uint16_t((unit & 0xFF) * 256 + ALARM_TASK_ID));
    Msg_set_flags(msg, ENTRY_REQUEST_KIND);
    Msg_set_rc(msg, ENTRY_OPTION);
}

// Unit, type and indexes of two entries are the same alarm.
bool Same_alarm(const uint8_t* a, const uint8_t* b)
{
    // Byte 3, the state, is left out because it is what changes between two copies of one alarm.
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[4] == b[4] && a[5] == b[5] &&
           a[6] == b[6];
}

int Stored_count()
{
    // Clamped to 0..100 so that a bad count can't drive the scan outside the store.
    const int32_t count = Db_getval(alog_network_count);
    return count < 0 ? 0 : (count > NETWORK_STORE_SLOTS ? NETWORK_STORE_SLOTS : int(count));
}

bool Read_stored(int slot, uint8_t* record)
{
    return Db_geta(record, alog_network_data, slot + 1, ALL) == AOK;
}

void Write_stored_state(int slot, uint8_t state)
{
    // Record bytes are also counted from 1, so offset 3 is element 4; the other bytes of the
    // record are untouched.
    Gl_putval(state, alog_network_data, slot + 1, NET_ENTRY_STATE + 1);
}

// Gives every stored copy of the message's alarm a new state, chosen from its present one.
template <class New_state>
void Update_stored(const uint8_t* entry, New_state new_state)
{
    uint8_t record[NETWORK_ENTRY_SIZE];
    for (int s = 0, n = Stored_count(); s < n; ++s) {
        if (!Read_stored(s, record) || !Same_alarm(record, entry)) continue;
        // Held as an int so that the chooser can return -1 for "leave this copy as it is".
        int state = new_state(record[NET_ENTRY_STATE]);
        if (state >= 0) Write_stored_state(s, uint8_t(state));
    }
}

void Store_entry(const uint8_t* entry)
{
    // The index is the next slot to write. Once the store is full it points at the oldest copy,
    // which is overwritten; after slot 99 it returns to 0.
    int32_t index = Db_getval(alog_network_index);
    if (index < 0 || index >= NETWORK_STORE_SLOTS) index = 0;
    Gl_puta(entry, alog_network_data, int(index) + 1, ALL);
    const int count = Stored_count();
    // The count stops growing at 100, while the index keeps circling.
    if (count < NETWORK_STORE_SLOTS) Gl_putval(count + 1, alog_network_count);
    Gl_putval(index + 1 >= NETWORK_STORE_SLOTS ? 0 : index + 1, alog_network_index);
}

}  // namespace

void Send_alarm_entry(int slot, int point)
{
    if (!Host_link_is_ethernet()) return;
    if (slot < 0 || slot >= ALOG_SLOTS) {
        PcPrintf("ERROR: Send_alarm_entry: ring slot %d outside 0..99\n", slot);
        return;
    }
    int unit = 0;
    if (!Logger_passes(Slot_get(alog_class, slot), &unit)) return;
    const int type = Slot_get(alog_lookup, slot);
    // Must come before the texts are built, because the type is used there as an index into
    // alarm_types.
    if (!Alarm_type_valid(type)) {
        PcPrintf("ERROR: Send_alarm_entry: slot %d holds unknown alarm type %d\n", slot, type);
        return;
    }
    // Status types have no configuration entry, so 0 is passed for them.
    const int cfg = Is_status_alarm_type(type) ? 0 : Slot_get(alog_config_index, slot);
    const bool active = Slot_get(alog_status, slot) != 0;
    uint8_t p[NETWORK_ENTRY_SIZE] = {};
    p[NET_ENTRY_UNIT] = uint8_t(this_unit_addr);
    put_u16le(p + NET_ENTRY_TYPE, uint16_t(type));
    p[NET_ENTRY_STATE] = uint8_t((active ? 1 : 0) +
                                 (Slot_get(alog_acknowledge, slot) != 0 ? ACKNOWLEDGED : 0));
    p[NET_ENTRY_ARGS] = uint8_t(Slot_get(alog_arg1, slot));
    p[NET_ENTRY_ARGS + 1] = uint8_t(Slot_get(alog_arg2, slot));
    p[NET_ENTRY_ARGS + 2] = uint8_t(Slot_get(alog_arg3, slot));
    if (active) {
        put_u32le(p + NET_ENTRY_TRIPPED, uint32_t(Slot_get(alog_secs_tripped, slot)));
        Fill_active_texts(p, slot, type, cfg, point);
    }
    // The short form ends after byte 7, the first byte of the trip time, which is still zero for a
    // cleared alarm.
    const uint16_t len = uint16_t(active ? NETWORK_ENTRY_SIZE : NETWORK_ENTRY_CLEARED_LEN);
    task_msg* msg = Take_buffer();
    Address(msg, NETWORK_ALARM_CODE, ALARM_TASK_ID, unit);
    std::memcpy(Msg_payload(msg), p, len);
    Msg_set_len(msg, len);
    Route_message(msg);
}

void Receive_network_alarm(const task_msg* msg)
{
    const uint8_t* p = Msg_payload(msg);
    const uint8_t state = p[NET_ENTRY_STATE];
    switch (Msg_len(msg)) {
    case NETWORK_ENTRY_STATE_LEN:
        // A copy already marked cleared stays so; the others take over the state that was sent.
        Update_stored(p, [state](uint8_t old) { return old != STORED_CLEARED ? int(state) : -1; });
        break;
    case NETWORK_ENTRY_CLEARED_LEN:
        Update_stored(p, [state](uint8_t) {
            return int(state != 0 ? STORED_CLEARED_ACKED : STORED_CLEARED);
        });
        break;
    case NETWORK_ENTRY_SIZE:
        // Runs before Store_entry, otherwise the new record would match itself. With state 1 the
        // older uncleared copies become 3 and the new one is stored with 1.
        Update_stored(p, [state](uint8_t old) {
            if (old == STORED_CLEARED) return -1;
            return int(state == 0 ? STORED_ACTIVE : STORED_SUPERSEDED);
        });
        Store_entry(p);
        break;
    default:
        PcPrintf("ERROR: network alarm entry from %04X ignored (length %d is not 8, 9 or 125)\n",
                 Msg_src(msg), Msg_len(msg));
        break;
    }
}

void Receive_remote_ack(const task_msg* msg)
{
    if (Msg_len(msg) != REMOTE_ACK_LEN) {
        PcPrintf("ERROR: remote acknowledge from %04X ignored (length %d is not %d)\n",
                 Msg_src(msg), Msg_len(msg), REMOTE_ACK_LEN);
        return;
    }
    const uint8_t* p = Msg_payload(msg);
    const int type = get_u16le(p);
    // The type is low byte first but this value is high byte first, as Send_remote_ack writes it:
    // level 3, account 7 is 775, sent as bytes 3 and 7.
    const uint16_t value = get_u16be(p + 5);
    const int used = int(Db_getval(alog_count));
    for (int s = 0; s < ALOG_SLOTS && s < used; ++s) {
        if (Slot_get(alog_lookup, s) != type || Slot_get(alog_arg1, s) != p[2] ||
            Slot_get(alog_arg2, s) != p[3] || Slot_get(alog_arg3, s) != p[4])
            continue;
        // The scan goes on after a match, so repeated entries of the same alarm are all
        // acknowledged.
        Gl_putval(value, alog_acknowledge, s + 1);
    }
    // The relay call and the re-arming of the boards also run when no slot matched.
    Set_annunciator_relay(0, 0, 0);
    for (int b = 1; b <= ALARM_BOARD_COUNT; ++b) Arm_board_retrip(b);
}

void Send_remote_ack(uint8_t unit, int type, uint8_t i1, uint8_t i2, uint8_t i3, uint16_t value)
{
    task_msg* msg = Take_buffer();
    // The source is the user interface task, while Address fixes the destination to the alarm
    // task.
    Address(msg, REMOTE_ACK_CODE, MMI_TASK_ID, unit);
    uint8_t* p = Msg_payload(msg);
    put_u16le(p, uint16_t(type));
    p[2] = i1;
    p[3] = i2;
    p[4] = i3;
    put_u16be(p + 5, value);
    Msg_set_len(msg, REMOTE_ACK_LEN);
    Route_message(msg);
}
