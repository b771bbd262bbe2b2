// The alarm-log requests of the remote data interface: summaries, entry texts, acknowledge and
// clear, against ring contents set up by hand and against alarms raised through the ring.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "alarms/alarm_ring.h"
#include "alarms/remote_alarm_record.h"
#include "network/tests/rlm_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace rlm_alarm_log_test_file {

namespace {

using namespace rlm_test;

class Rlm_alarm_log : public Rlm_fixture {
protected:
    // count entries ending just before cursor; status and acknowledge per entry, newest first.
    static void Ring(int cursor, const std::vector<int>& status, const std::vector<int>& ack = {})
    {
        Db_putval(int(status.size()), alog_count);
        Db_putval(cursor, alog_cursor);
        for (size_t n = 0; n < status.size(); ++n) {
            const int slot = ((cursor - 1 - int(n)) % 100 + 100) % 100;
            Db_putval(status[n], alog_status, slot + 1);
            Db_putval(n < ack.size() ? ack[n] : 0, alog_acknowledge, slot + 1);
        }
    }
    // A configured alarm k (a rack alarm type) entered active into the ring.
    static void Raise(int k, int16_t value)
    {
        Db_putval(2, acfg_enable, k + 1);  // normal action
        Db_putval(18, acfg_lookup, k + 1);
        Db_putval(1, acfg_arg1, k + 1);
        Log_cfg_alarm(k, value, 3, 1);
    }
    static std::string Entry(int n)
    {
        static char text[RLM_ALARM_RECORD_SIZE];
        return Build_rlm_alarm_record(text, n);
    }
};

TEST_F(Rlm_alarm_log, SummariesAndRefusedSelectors)
{
    Ring(0, {1, 0, 1}, {0, 7, 0});
    struct { uint16_t sub; std::vector<uint8_t> ask; size_t len; } cases[] = {
        {RLM_ALARM_LOG, {255}, 103},      {RLM_ALARM_CLEAR, {255}, 103}, {RLM_ALARM_LOG2, {255}, 203},
        {RLM_ALARM_TEXTS, {255}, 203},    {RLM_ALARM_LOG, {0}, 0},       {RLM_ALARM_LOG, {101}, 0},
        {RLM_ALARM_LOG, {255, 0}, 0},     {RLM_ALARM_CLEAR, {253}, 0},   {RLM_ALARM_LOG2, {1}, 0},
        {RLM_ALARM_TEXTS, {254}, 0},      {RLM_ALARM_TEXTS, {1, 2}, 0},
    };
    for (const auto& c : cases) {
        const reply r = Ask(c.sub, c.ask);
        ASSERT_EQ(r.data.size(), c.len) << "sub-code " << c.sub;
        EXPECT_EQ(r.sub, c.sub);
        if (c.len == 0) continue;
        // Two active of three; cursor 0, so the flags describe slots 99, 98, 97.
        EXPECT_EQ(r[0], 2);
        EXPECT_EQ(r[1], 0);
        EXPECT_EQ(r[2], 3);
        EXPECT_EQ((std::vector<uint8_t>{r[3], r[4], r[5], r[6]}), (std::vector<uint8_t>{1, 0, 1, 0}));
        if (c.len == 203) {
            EXPECT_EQ((std::vector<uint8_t>{r[103], r[104], r[105]}), (std::vector<uint8_t>{0, 1, 0}));
        }
    }
}

TEST_F(Rlm_alarm_log, EmptyLogSummary)
{
    Ring(42, {});
    const reply r = Ask(RLM_ALARM_LOG, {255});
    ASSERT_EQ(r.data.size(), 103u);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 42);
    EXPECT_EQ(r[2], 0);
}

TEST_F(Rlm_alarm_log, EntryTextOfARaisedAlarm)
{
    Raise(0, 123);
    ASSERT_EQ(Db_getval(alog_count), 1);
    const std::string text = Entry(1);
    ASSERT_FALSE(text.empty());
    const reply r = Ask(RLM_ALARM_LOG, {1});
    size_t len = std::min<size_t>(text.size(), 517) + 2;
    if (len == 103 || len == 203) ++len;
    ASSERT_EQ(r.data.size(), len);
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data.data() + 1)), text.substr(0, 517));
    // An entry beyond the log has an empty text.
    EXPECT_EQ(Ask(RLM_ALARM_LOG, {2}).data, (std::vector<uint8_t>{2, 0}));
}

// An entry text whose reply would be as long as the log summary (103 data bytes: data[0], 101
// characters and the NUL) is sent one byte longer, so that the front end never takes it for one;
// one character less or more goes out at its own length.
TEST_F(Rlm_alarm_log, AnEntryTextNeverHasTheSummarysLength)
{
    ASSERT_EQ(Db_puts("U", syst_qrc38_name), AOK);
    Raise(0, 55);
    const int base = int(Entry(1).size()) - 1;  // the text without the unit's name
    struct { int text; size_t reply; } rows[] = {{100, 102}, {101, 104}, {102, 104}};
    for (const auto& r : rows) {
        const int name = r.text - base;
        ASSERT_TRUE(name >= 1 && name <= 16) << "the unit's name sets the text length";
        ASSERT_EQ(Db_puts(std::string(size_t(name), 'N').c_str(), syst_qrc38_name), AOK);
        ASSERT_EQ(int(Entry(1).size()), r.text);
        const reply a = Ask(RLM_ALARM_LOG, {1});
        EXPECT_EQ(a.data.size(), r.reply) << "a text of " << r.text;
        EXPECT_EQ(a[0], 1);
        EXPECT_EQ(a.data[size_t(r.text) + 1], 0);
    }
}

TEST_F(Rlm_alarm_log, TwoEntryTexts)
{
    Raise(0, 10);
    Raise(1, 20);
    const std::string first = Entry(1), second = Entry(2);
    const bool fits = first.size() <= 250 && second.size() <= 250;
    // Entry 5 is empty (skipped), entry 0 ends the request; entry 1 is placed first.
    const reply stop = Ask(RLM_ALARM_TEXTS, {9, 2, 1, 0});
    EXPECT_EQ(stop.unit, 9) << "the data's unit byte is the reply's";
    EXPECT_EQ(stop.data.size(), fits ? 1u : 2u);
    const reply both = Ask(RLM_ALARM_TEXTS, {UNIT, 5, 5, 2});
    if (!fits) {
        EXPECT_EQ(both.data.size(), 2u);
        return;
    }
    ASSERT_EQ(both.data.size(), 254u) << "only entry 2 holds a text";
    EXPECT_EQ(both[1], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(both.data.data() + 4)), second);
    const reply two = Ask(RLM_ALARM_TEXTS, {UNIT, 2, 1, 2});
    ASSERT_EQ(two.data.size(), 504u);
    EXPECT_EQ(two[1], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(two.data.data() + 254)), second);
}

TEST_F(Rlm_alarm_log, AcknowledgeWritesTheEntryAndRefusesABadSlot)
{
    Ring(10, {1});
    Db_putval(1, alog_alarm_warning);
    Add_user(1);
    Log_in_as(1);
    EXPECT_TRUE(Ask(RLM_ALARM_ACK, {0, 0, 9}).data.empty());
    EXPECT_EQ(Db_getval(alog_acknowledge, 10), 0) << "value 0 changes nothing";
    EXPECT_EQ(Db_getval(alog_alarm_warning), 1);
    EXPECT_EQ(Log_count("RLM ALARM ACK"), 1);
    EXPECT_TRUE(Ask(RLM_ALARM_ACK, {0x01, 0x02, 9}).data.empty());
    EXPECT_EQ(Db_getval(alog_acknowledge, 10), 0x0102);
    EXPECT_EQ(Db_getval(alog_alarm_warning), 0);
    Ask(RLM_ALARM_ACK, {0x01, 0x02, 100});
    Ask(RLM_ALARM_ACK, {0x01, 0x02});
    EXPECT_EQ(Log_count("ERROR: RLM alarm acknowledge"), 2);
}

TEST_F(Rlm_alarm_log, ClearSendsTheClearingCommand)
{
    Add_user(1);
    Log_in_as(1);
    EXPECT_TRUE(Ask(RLM_ALARM_CLEAR, {254}).data.empty());
    // The clear goes out as the global command {11, mode 4} that every unit's hook carries out;
    // this unit's has (it marks the command done: the code negated).
    uint8_t command[32] = {};
    Db_geta(command, dbsy_global_command);
    EXPECT_EQ(get_u32le(command), uint32_t(-11));
    EXPECT_EQ(get_u32le(command + 4), 4u);
    EXPECT_EQ(Log_count("RLM ALARM CLEAR"), 1);
}

}  // namespace

}  // namespace rlm_alarm_log_test_file
