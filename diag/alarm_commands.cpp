// The console's test alarm and history commands.
//
// The device alarm commands are one table: each row names its arguments, where the message's
// function code and source come from, and how the payload is laid out. Arguments are read with
// the strict parser; each is stored as its low byte, or as two bytes high first where the
// payload holds a 16-bit value.
#include "diag/alarm_commands.h"

#include <cstdint>
#include <cstring>
#include "alarms/alarms.h"
#include "diag/console.h"
#include "diag/monitor_level.h"
#include "history/hist_cursor.h"
#include "history/ldp_config.h"
#include "kernel/calendar.h"
#include "flash/line_reader.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"

namespace {

constexpr int ALARM_TASK = 209;
constexpr int IO_TASK = 213;
constexpr int ALARM_POOL = 4;
constexpr uint8_t DEVICE_ALARM_TAG = 'B';
constexpr uint8_t REQUEST_CLASS_DATA = 3;
constexpr uint8_t ALARM_OPTION = 2;
constexpr int MAX_ARGS = 7;

// The next argument; a command called by word alone has none.
const char* Next_arg(line_reader* reader) { return reader ? Next_input_token(reader) : ""; }

// Reads n integers; false when any is missing or invalid.
bool Read_ints(line_reader* reader, int n, long* out)
{
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        int bad = 1;
        const char* text = Next_arg(reader);
        out[i] = text ? Parse_strict_int(text, &bad) : 0;
        if (bad || !text) ok = false;
    }
    return ok;
}

uint8_t Lo(long v) { return uint8_t(v & 0xFF); }
uint8_t Hi(long v) { return uint8_t((v >> 8) & 0xFF); }

// A device alarm command: its arguments a[], the message's code and source and its payload.
struct device_alarm_row {
    const char* name;
    const char* usage;
    int args;
    uint16_t len;
    uint16_t (*code)(const long* a);
    uint8_t (*source)(const long* a);
    void (*payload)(const long* a, uint8_t* p);
    bool case_controller_code = false;  // the first argument must be a code 100..118
};

uint16_t Code_first(const long* a) { return uint16_t(Lo(a[0])); }
uint16_t Code_none(const long*) { return 0; }
uint16_t Code_rtc(const long*) { return 100; }
uint8_t From_io_task(const long*) { return IO_TASK; }
uint8_t From_second(const long* a) { return Lo(a[1]); }
uint8_t From_first(const long* a) { return Lo(a[0]); }

// Family byte, then the board-point index and its flags (the bit-flag devices).
template <uint8_t family>
void Flags_payload(const long* a, uint8_t* p)
{
    const uint8_t bytes[6] = {family, Lo(a[0]), Lo(a[1]), 0, 0, 0};
    std::memcpy(p, bytes, sizeof bytes);
}

const device_alarm_row device_alarm_rows[] = {
    {"ALARM52", "ALARM52 fcode address status", 3, 6, Code_first, From_second,
     [](const long* a, uint8_t* p) {
         const uint8_t bytes[6] = {2, Lo(a[2]), Lo(a[0]), 0, 0, 0};
         std::memcpy(p, bytes, sizeof bytes);
     },
     true},
    {"ALARMQMC", "ALARMQMC bpidx num status", 3, 6, Code_first, From_io_task,
     [](const long* a, uint8_t* p) {
         const uint8_t bytes[6] = {19, Lo(a[0]), Lo(a[1]), Lo(a[2]), 0, 0};
         std::memcpy(p, bytes, sizeof bytes);
     }},
    {"ALARMQR7", "ALARMQR7 bpidx num status", 3, 6, Code_none, From_io_task,
     [](const long* a, uint8_t* p) {
         const uint8_t bytes[6] = {26, Lo(a[2]), Lo(a[0]), Hi(a[1]), Lo(a[1]), 0};
         std::memcpy(p, bytes, sizeof bytes);
     }},
    {"ALARMB", "ALARMB bpidx flags", 2, 6, Code_first, From_io_task, Flags_payload<16>},
    {"ALARMDM", "ALARMDM bpidx flags snsr casehi/lo producthi/lo ", 7, 8, Code_first,
     From_io_task,
     [](const long* a, uint8_t* p) {
         const uint8_t bytes[8] = {20, Lo(a[0]), Lo(a[1]), Lo(a[2]),
                                   Lo(a[3]), Lo(a[4]), Lo(a[5]), Lo(a[6])};
         std::memcpy(p, bytes, sizeof bytes);
     }},
    {"ALARMDC", "ALARMDC bpidx flags ", 2, 6, Code_first, From_io_task, Flags_payload<22>},
    {"ALARMRTC", "ALARMRTC address alarmcode status val", 4, 6, Code_rtc, From_first,
     [](const long* a, uint8_t* p) {
         const uint8_t bytes[6] = {15, Hi(a[1]), Lo(a[1]), Lo(a[2]), Hi(a[3]), Lo(a[3])};
         std::memcpy(p, bytes, sizeof bytes);
     }},
    {"ALARMCT", "ALARMCT bpidx flags ", 2, 6, Code_first, From_io_task, Flags_payload<21>},
    {"ALARMCR", "ALARMCR bpidx flags ", 2, 6, Code_first, From_io_task, Flags_payload<25>},
};

const device_alarm_row* Find_row(const char* word)
{
    for (const device_alarm_row& r : device_alarm_rows)
        if (std::strcmp(r.name, word) == 0) return &r;
    return nullptr;
}

// Builds the device alarm message and routes it to the local alarm task; nothing without a
// free buffer (and a line that says so).
void Send_device_alarm(const device_alarm_row& row, const long* a)
{
    task_msg* msg = nullptr;
    if (!Get_buffer(ALARM_POOL, &msg) || !msg) {
        PcPrintf("%s:  no free alarm message buffer, nothing sent\n", row.name);
        return;
    }
    // Said before the alarm task takes it, so its own lines follow this one.
    PcPrintf("%s test alarm message sent to the alarm task\n", row.name);
    std::memset(msg->bytes, 0, TASK_MSG_HEADER);
    Msg_set_kind(msg, MSG_KIND_ALARM);
    Msg_set_code(msg, row.code(a));
    Msg_set_src(msg, uint16_t(this_unit_addr * 256 + row.source(a)));
    Msg_set_dst(msg, uint16_t(this_unit_addr * 256 + ALARM_TASK));
    Msg_set_seq(msg, DEVICE_ALARM_TAG);
    Msg_set_flags(msg, REQUEST_CLASS_DATA);
    Msg_set_rc(msg, ALARM_OPTION);
    Msg_set_len(msg, row.len);
    row.payload(a, Msg_payload(msg));
    Route_message(msg);
}

// Room for the words of a refused test alarm.
constexpr size_t ALARM_WHY_SIZE = 200;

// Asks whether the alarm module would refuse a test alarm, with the database trace held off:
// the console says the refusal in one line of its own, so no trace line of the elements it
// looked at may come first.
template <class Check>
bool Refused(char* why, Check check)
{
    why[0] = 0;
    const Trace_held_off quiet;
    return check();
}

// HISTAUTOCONFIG offers the history's sample intervals by their rate codes 1..11.
constexpr int HIST_OPTIONS = 11;

}  // namespace

bool Alarm_command(const char*, line_reader* reader)
{
    long a[5];
    if (!Read_ints(reader, 5, a)) {
        Console_error("ALARM alm_index dim1 dim2 dim3 val");
        return true;
    }
    if (char why[ALARM_WHY_SIZE]; Refused(why, [&] {
            return Alarm_report_refused(int(a[0]), Lo(a[1]), Lo(a[2]), Lo(a[3]), why, sizeof why);
        })) {
        PcPrintf("ERROR: Alarm type %ld (%d,%d,%d) value %ld not reported: %s\n", a[0], Lo(a[1]), Lo(a[2]),
                 Lo(a[3]), a[4], why);
        return true;
    }
    const alarm_report_outcome said = Report_alarm_said(int(a[0]), Lo(a[1]), Lo(a[2]), Lo(a[3]), double(a[4]));
    const char* what = nullptr;
    switch (said) {
    case alarm_report_outcome::refused: return true;  // its error line is written
    case alarm_report_outcome::gateway: what = "not reported: a gateway reports no alarms"; break;
    case alarm_report_outcome::no_entry: what = "not reported: no alarm configuration entry for it"; break;
    case alarm_report_outcome::disabled: what = "not reported: its alarm configuration entry is disabled"; break;
    case alarm_report_outcome::in_alarm:
        what = "reported: in alarm (raised once its configured delay has run)";
        break;
    case alarm_report_outcome::not_in_alarm: what = "reported: not in alarm (an alarm it held is cleared)"; break;
    }
    PcPrintf("Alarm type %ld (%d,%d,%d) value %ld %s\n", a[0], Lo(a[1]), Lo(a[2]), Lo(a[3]), a[4], what);
    return true;
}

bool Alarms_command(const char*, line_reader* reader)
{
    long a[5];
    if (!Read_ints(reader, 5, a)) {
        Console_error("ALARMS alm_index dim1 dim2 dim3 val");
        return true;
    }
    if (char why[ALARM_WHY_SIZE]; Refused(why, [&] {
            return Alarm_event_refused(int(a[0]), Lo(a[1]), Lo(a[2]), Lo(a[3]), Lo(a[4]), why, sizeof why);
        })) {
        PcPrintf("ERROR: System alarm event %ld (%d,%d,%d) value %d not sent: %s\n", a[0], Lo(a[1]), Lo(a[2]),
                 Lo(a[3]), Lo(a[4]), why);
        return true;
    }
    const alarm_send_outcome sent = Send_alarm_event(int(a[0]), Lo(a[1]), Lo(a[2]), Lo(a[3]), Lo(a[4]));
    const char* what = nullptr;
    switch (sent) {
    case alarm_send_outcome::refused: return true;  // its error line is written
    case alarm_send_outcome::sent: what = "sent to the alarm task"; break;
    case alarm_send_outcome::gateway: what = "not sent: a gateway sends no alarm events"; break;
    case alarm_send_outcome::disabled: what = "not sent: the alarm's action is disabled"; break;
    case alarm_send_outcome::unchanged: what = "not sent: the alarm is already in that state"; break;
    case alarm_send_outcome::io_network_down: what = "not sent: the I/O network failure alarm stands"; break;
    }
    PcPrintf("System alarm event %ld (%d,%d,%d) value %d %s\n", a[0], Lo(a[1]), Lo(a[2]), Lo(a[3]), Lo(a[4]),
             what);
    return true;
}

bool Device_alarm_command(const char* word, line_reader* reader)
{
    const device_alarm_row* row = Find_row(word);
    if (!row) {
        PcPrintf("ERROR: %s is not a device alarm command\n", word);
        return false;
    }
    long a[MAX_ARGS] = {};
    const bool read = Read_ints(reader, row->args, a);
    const bool code_ok = !read || !row->case_controller_code || (a[0] >= 100 && a[0] <= 118);
    if (!read || !code_ok) {
        Console_error("%s", row->usage);
        if (!code_ok) Console_note("fcode %ld is no case controller alarm code (100 to 118): nothing sent", a[0]);
        return true;
    }
    Send_device_alarm(*row, a);
    return true;
}

bool Histautoconfig_command(const char*, line_reader* reader)
{
    int bad = 0;
    const char* text = Next_arg(reader);
    const long secs = text ? Parse_strict_int(text, &bad) : 0;
    const unsigned long wanted = bad ? 0ul : static_cast<unsigned long>(secs);
    int option = 1;
    for (int o = HIST_OPTIONS; o >= 2; --o) {
        if (uint32_t(Hist_sample_interval(o)) <= wanted) {
            option = o;
            break;
        }
    }
    Request_hist_autoconfig(uint8_t(option), Secs_since_1970(nullptr));
    PcPrintf("History Auto Configured for samples every %d seconds\n",
             int(Hist_sample_interval(option)));
    return true;
}
