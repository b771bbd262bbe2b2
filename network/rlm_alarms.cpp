// The alarm-log requests of the remote data interface. The log is the alarm task's ring of 100
// entries (alog_*): the newest entry sits in the slot before alog_cursor and older ones follow
// at descending slots, wrapping from 0 to 99. These handlers only read the ring, except the
// acknowledge (a global write of the entry's acknowledge word) and the clear (the alarm task's
// own clearing command): those need a login that covers them and are audited under its user.
#include "network/rlm.h"

#include <algorithm>
#include <cstring>

#include "Database/db_access.h"
#include "alarms/alarms.h"
#include "kernel/bytes.h"
#include "ids/field_phrases.h"
#include "kernel/shell.h"
#include "network/rlm_access.h"

namespace {

// Data bytes of the log summary and of the extended summary.
constexpr int RLM_LOG_SUMMARY = 103;
constexpr int RLM_LOG_SUMMARY2 = 203;

constexpr int ACK_CLASS = 18;   // the annunciator class the acknowledge switches off
constexpr uint8_t ASK_SUMMARY = 255;
constexpr uint8_t ASK_CLEAR = 254;
constexpr int TEXT_SLOT = 250;  // room of one entry text in the two-text reply
constexpr int TEXT_SLOTS = 2;

// Ring slot of the n-th newest entry (0 the newest).
int Slot_of(int cursor, int n) { return ((cursor - 1 - n) % ALOG_SLOTS + ALOG_SLOTS) % ALOG_SLOTS; }

// The 103-byte summary at data; with acknowledged flags also the 100 bytes after it.
int Write_summary(uint8_t* data, bool with_acks)
{
    const int count = std::clamp<int>(Db_getval(alog_count), 0, ALOG_SLOTS);
    const int cursor = std::clamp<int>(Db_getval(alog_cursor), 0, ALOG_SLOTS - 1);
    std::memset(data, 0, size_t(with_acks ? RLM_LOG_SUMMARY2 : RLM_LOG_SUMMARY));
    int active = 0;
    for (int n = 0; n < count; ++n) {
        const int slot = Slot_of(cursor, n);
        const bool on = Db_getval(alog_status, slot + 1) == 1;
        active += on ? 1 : 0;
        data[3 + n] = on ? 1 : 0;
        if (with_acks) data[RLM_LOG_SUMMARY + n] = Db_getval(alog_acknowledge, slot + 1) != 0 ? 1 : 0;
    }
    data[0] = uint8_t(active);
    data[1] = uint8_t(cursor);
    data[2] = uint8_t(count);
    return with_acks ? RLM_LOG_SUMMARY2 : RLM_LOG_SUMMARY;
}

// The text of the n-th newest entry (1 the newest), at most max characters; its length.
int Entry_text(char* out, int n, int max)
{
    static char text[RLM_ALARM_RECORD_SIZE];
    Build_rlm_alarm_record(text, n);
    text[RLM_ALARM_RECORD_SIZE - 1] = 0;
    const int len = std::min<int>(int(std::strlen(text)), max);
    std::memcpy(out, text, size_t(len));
    out[len] = 0;
    return int(std::strlen(text)) > max ? -1 : len;
}

}  // namespace

int Rlm_alarm_ack(rlm_request& req)
{
    PcPrintf("RLM ALARM ACK\n");
    const uint8_t* data = req.data();
    if (req.data_len < 3) {
        PcPrintf("ERROR: RLM alarm acknowledge of %d bytes refused\n", req.data_len);
        return 0;
    }
    const uint16_t value = get_u16be(data);
    if (value == 0) return 0;
    if (data[2] >= ALOG_SLOTS) {
        PcPrintf("ERROR: RLM alarm acknowledge of ring slot %d refused\n", data[2]);
        return 0;
    }
    rlm_user who;
    if (!Rlm_may("alarm acknowledge", rlm_action::alarm_ack, 0, 0, &who)) return 0;
    // An acknowledgement the log did not take is not carried out: nothing more, no audit.
    if (Gl_putval(value, alog_acknowledge, data[2] + 1) != AOK) {
        PcPrintf("ERROR: RLM alarm acknowledge of ring slot %d not stored\n", data[2]);
        return 0;
    }
    Gl_putval(0, alog_alarm_warning);
    Set_annunciator_relay(0, ACK_CLASS, 0);
    char line2[64];
    Rlm_audit(who, FPH_Alarm_Log, "", Rlm_set_to_text(line2, sizeof line2, FPH_Acknowledged));
    return 0;
}

int Rlm_alarm_log(rlm_request& req)
{
    uint8_t* data = req.data();
    if (req.data_len != 1) return 0;
    if (data[0] == ASK_SUMMARY) return Write_summary(data, false);
    const int n = data[0];
    if (n < 1 || n > ALOG_SLOTS) return 0;
    // data[0], the text and its NUL; the text is cut to the record.
    int len = Entry_text(reinterpret_cast<char*>(data + 1), n, RLM_MAX_DATA - 3);
    if (len < 0) len = RLM_MAX_DATA - 3;
    int reply = len + 2;
    // A text reply never has the length of a summary.
    if (reply == RLM_LOG_SUMMARY || reply == RLM_LOG_SUMMARY2) data[reply++] = 0;
    return reply;
}

int Rlm_alarm_clear(rlm_request& req)
{
    uint8_t* data = req.data();
    if (req.data_len != 1) return 0;
    if (data[0] == ASK_SUMMARY) return Write_summary(data, false);
    if (data[0] != ASK_CLEAR) return 0;
    rlm_user who;
    if (!Rlm_may("alarm-log clear", rlm_action::alarm_clear, 0, 0, &who)) return 0;
    PcPrintf("RLM ALARM CLEAR\n");
    if (Request_clear_alarm_log(4) != AOK) {
        PcPrintf("ERROR: RLM alarm-log clear not carried out\n");
        return 0;
    }
    char line2[64];
    Rlm_audit(who, FPH_Alarm_Log, "", Rlm_set_to_text(line2, sizeof line2, FPH_Cleared));
    return 0;
}

int Rlm_alarm_log2(rlm_request& req)
{
    uint8_t* data = req.data();
    if (req.data_len != 1 || data[0] != ASK_SUMMARY) return 0;
    return Write_summary(data, true);
}

int Rlm_alarm_texts(rlm_request& req)
{
    uint8_t* data = req.data();
    const int n = req.data_len;
    if (n == 1) return data[0] == ASK_SUMMARY ? Write_summary(data, true) : 0;
    if (n != 4) return 0;
    req.reply_unit = data[0];
    const int wanted = std::min<int>(data[1], TEXT_SLOTS);
    const uint8_t entries[TEXT_SLOTS] = {data[2], data[3]};
    std::memset(data + 4, 0, 507);
    data[1] = 0;
    static char text[RLM_ALARM_RECORD_SIZE];
    for (int i = 0; i < wanted; ++i) {
        const int e = entries[i];
        if (e < 1 || e > ALOG_SLOTS) return 1;
        const int len = Entry_text(text, e, TEXT_SLOT);
        if (len == 0) continue;
        if (len < 0) return 2;
        std::memcpy(data + 4 + TEXT_SLOT * data[1], text, size_t(len));
        ++data[1];
    }
    return 4 + TEXT_SLOT * data[1];
}
