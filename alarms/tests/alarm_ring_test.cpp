// The active-alarm ring: wrap and eviction, configured and status-type entries, the types that
// enter cleared, the suspension filter, malformed events and the clearing of the log.
#include <gtest/gtest.h>

#include "alarms/tests/alarm_fixture.h"

using namespace alarm_test;

// The names of this file are its own also where it is compiled in a batch with others.
namespace alarm_ring_test_file {

namespace {

// The tests pass this both as the class argument of Log_cfg_alarm and as the first payload byte of
// hand-built events for configured alarms.
constexpr uint8_t CLASS_RACK = 3;

// Enters configured alarms for entries first .. first + n - 1 (type 18, trip value k).
void Enter_configured(int first, int n)
{
    // Each entry is configured before it is raised. Using k as the trip value lets a test tell
    // from a slot's value which entry wrote it.
    for (int k = first; k < first + n; ++k) {
        Alarm_fixture::Configure_entry(k, Entry_setup{18}, 1);
        Log_cfg_alarm(k, int16_t(k), CLASS_RACK, 1);
    }
}

class Ring : public Alarm_fixture {
protected:
    // ASSERT_EQ returns from this helper alone, so after a refused setting the calling test still
    // runs on with the failure recorded.
    static void Status_setting(int type, uint8_t action, uint8_t i1 = 0)
    {
        ASSERT_EQ(Alarm_setting_put(type, i1, 0, 0, action), AOK) << "type " << type;
    }
    static uint8_t Status_of(int type, uint8_t i1 = 0)
    {
        // The result of the get is not checked; the 0 here is what the caller sees if the call
        // stores nothing.
        uint8_t v = 0;
        Alarm_status_get(type, i1, 0, 0, &v);
        return v;
    }
    // Counts status-type entries that are still active. Cleared copies and configured alarms of
    // the same type are left out, the latter because their slots carry a configuration index.
    static int Active_slots_of_type(int type)
    {
        int n = 0;
        for (int s = 0; s < ALOG_SLOTS; ++s)
            if (Slot(alog_lookup, s) == type && Slot(alog_config_index, s) == ALOG_NO_CONFIG &&
                Slot(alog_status, s) == 1)
                ++n;
        return n;
    }
};

TEST_F(Ring, HundredAndFirstAlarmOverwritesTheOldestSlot)
{
    Enter_configured(0, 100);
    EXPECT_EQ(Db_getval(alog_count), 100);
    // The cursor names the slot written next, so after slot 99 it is back at 0 and the newest
    // entry is the one before it. Reference numbers start at 1, which gives slot 99 number 100.
    EXPECT_EQ(Db_getval(alog_cursor), 0);
    EXPECT_EQ(Slot(web_alog_ref_num, 99), 100);
    EXPECT_EQ(Alarm_ring_newest_slot(), 99);

    Enter_configured(100, 1);
    // The count stops at 100 while the cursor and the reference numbers go on: entry 100 lands in
    // slot 0 with number 101.
    EXPECT_EQ(Db_getval(alog_count), 100);
    EXPECT_EQ(Db_getval(alog_cursor), 1);
    EXPECT_EQ(Slot(alog_config_index, 0), 100);
    // Tenths takes the element number, which starts at 1, while Slot takes the slot number, so
    // element 1 here is slot 0.
    EXPECT_EQ(Tenths(alog_trip_value, 1), 100);
    EXPECT_EQ(Slot(web_alog_ref_num, 0), 101);
    EXPECT_EQ(Db_getval(alog_alarm_warning), 1);
    // The evicted alarm is no longer in the log, so it may be raised again.
    EXPECT_EQ(In_log(0), 0);
    EXPECT_EQ(In_log(1), 1);
}

TEST_F(Ring, EvictedActiveAlarmIsRaisedAgainByTheNextReport)
{
    Configure(0, Entry_setup{18}, 1);
    Report_alarm(18, 1, 0, 0, 1);
    EXPECT_EQ(Slot(alog_config_index, 0), 0);
    // Entries 1 to 99 fill slots 1 to 99, then entry 100 takes slot 0 and evicts entry 0 while it
    // is still active. The cursor is left at 1, where the repeated report must land.
    for (int k = 1; k <= 100; ++k) {
        Configure_entry(k, Entry_setup{22}, 1);
        Log_cfg_alarm(k, 0, CLASS_RACK, 1);
    }
    EXPECT_EQ(In_log(0), 0);
    // Emptied so that the size checked below counts just the event of the second raise.
    Events().clear();
    EXPECT_EQ(Report_alarm(18, 1, 0, 0, 1), 1);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Slot(alog_config_index, 1), 0);
    EXPECT_EQ(Slot(alog_status, 1), 1);
    EXPECT_EQ(In_log(0), 1);
}

// A status alarm's element follows what the ring still holds when one of its slots is
// overwritten: it stays active while another slot holds it active, and goes to 0 when no slot
// holds it, whatever the newcomer is.
TEST_F(Ring, OverwriteKeepsStatusOfAnAlarmStillHeldElsewhere)
{
    Status_setting(67, ALARM_ACTION_NORMAL);
    Status_setting(200, ALARM_ACTION_NORMAL);
    Send_alarm_event(67, 0, 0, 0, 1);  // slot 0
    Send_alarm_event(67, 0, 0, 0, 0);
    // A raise after a clear takes a new slot instead of reviving the old one, so type 67 now has a
    // cleared copy in slot 0 and an active one in slot 1.
    Send_alarm_event(67, 0, 0, 0, 1);  // slot 1
    ASSERT_EQ(Slot(alog_lookup, 1), 67);
    Enter_configured(0, 98);           // slots 2..99
    Send_alarm_event(200, 0, 0, 0, 1); // overwrites the cleared copy in slot 0
    EXPECT_EQ(Slot(alog_lookup, 0), 200);
    EXPECT_EQ(Status_of(67), ALARM_STATUS_ACTIVE);

    Send_alarm_event(67, 0, 0, 0, 0);
    EXPECT_EQ(Slot(alog_status, 1), 0);
    EXPECT_EQ(Active_slots_of_type(67), 0);
    // The state is cleared rather than none because slot 1 still holds the alarm, though no longer
    // active.
    EXPECT_EQ(Status_of(67), ALARM_STATUS_CLEARED);
}

TEST_F(Ring, OverwriteFreesAnAlarmNoOtherSlotHolds)
{
    Status_setting(67, ALARM_ACTION_NORMAL);
    Status_setting(200, ALARM_ACTION_NORMAL);
    Send_alarm_event(67, 0, 0, 0, 1);   // slot 0, stays active
    Send_alarm_event(200, 0, 0, 0, 1);  // slot 1
    Send_alarm_event(200, 0, 0, 0, 0);
    Enter_configured(0, 98);            // slots 2..99
    Send_alarm_event(200, 0, 0, 0, 1);  // the newcomer, held cleared in slot 1, takes slot 0
    EXPECT_EQ(Slot(alog_lookup, 0), 200);
    // Slot 0 was the sole holder of type 67, so its state goes to none without any clear having
    // been sent.
    EXPECT_EQ(Status_of(67), ALARM_STATUS_NONE);

    Events().clear();
    Send_alarm_event(67, 0, 0, 0, 1);
    ASSERT_EQ(Events().size(), 1u);
    // The cursor stood at 1 after the overwrite, so the new raise replaces the old cleared copy of
    // type 200.
    EXPECT_EQ(Slot(alog_lookup, 1), 67);
    EXPECT_EQ(Slot(alog_status, 1), 1);
    EXPECT_EQ(Status_of(67), ALARM_STATUS_ACTIVE);
}

TEST_F(Ring, PowerAndHardwareFailuresEnterCleared)
{
    for (int type : {11, 12}) {
        Status_setting(type, ALARM_ACTION_CRITICAL, 3);
        // An entry that is cleared from the start does not block the next raise, so the second
        // round adds a slot of its own: two types twice make the four entries counted at the end.
        for (int n = 0; n < 2; ++n) {
            // Read before sending, because the event moves the cursor past the slot it fills.
            const int slot = Db_getval(alog_cursor);
            Send_alarm_event(type, 3, 0, 0, 1);
            EXPECT_EQ(Slot(alog_lookup, slot), type);
            EXPECT_EQ(Slot(alog_status, slot), 0);
            EXPECT_EQ(Slot(alog_class, slot), ALARM_CLASS_CASE_STATUS);
            EXPECT_NE(Slot(alog_secs_cleared, slot), 0);
            EXPECT_EQ(Status_of(type, 3), ALARM_STATUS_CLEARED);
        }
    }
    EXPECT_EQ(Db_getval(alog_count), 4);
}

TEST_F(Ring, NoticeStateClearsEveryEntryOfTheType)
{
    for (uint8_t node : {1, 2, 3}) {
        Status_setting(2, ALARM_ACTION_NORMAL, node);
        Send_alarm_event(2, node, 0, 0, 1);
    }
    // An active alarm of another type with the same node number, to show that the notice clears by
    // type.
    Status_setting(3, ALARM_ACTION_NORMAL, 1);
    Send_alarm_event(3, 1, 0, 0, 1);
    EXPECT_EQ(Active_slots_of_type(2), 3);
    // The notice carries node 0, which matches none of the three entries, yet all of them clear.
    Send_alarm_event(2, 0, 0, 0, ALARM_STATE_NOTICE);
    EXPECT_EQ(Active_slots_of_type(2), 0);
    for (uint8_t node : {1, 2, 3})
        EXPECT_EQ(Status_of(2, node), ALARM_STATUS_CLEARED) << "node " << int(node);
    EXPECT_EQ(Active_slots_of_type(3), 1);
}

TEST_F(Ring, ConfiguredAlarmIsEnteredOnceAndItsClearClearsEverySlot)
{
    Configure_entry(5, Entry_setup{18}, 2);
    Log_cfg_alarm(5, 10, CLASS_RACK, 1);
    Log_cfg_alarm(5, 10, CLASS_RACK, 1);
    EXPECT_EQ(Db_getval(alog_count), 1);
    // A lost in-log flag lets a second copy in; the clear takes both.
    Db_putval(0, acfg_in_log, 6);
    // Parameter elements start at 1, so the element 6 zeroed above belongs to entry 5. With its
    // flag at 0 the raise is no longer taken for a repeat and fills slot 1.
    Log_cfg_alarm(5, 11, CLASS_RACK, 1);
    EXPECT_EQ(Db_getval(alog_count), 2);
    EXPECT_EQ(Slot(alog_arg1, 1), 2);
    Log_cfg_alarm(5, 0, CLASS_RACK, 0);
    EXPECT_EQ(Slot(alog_status, 0), 0);
    EXPECT_EQ(Slot(alog_status, 1), 0);
    // The in-log flag has three values here: 0 when the ring does not hold the entry, 1 while it
    // is active, 2 when it is held but cleared.
    EXPECT_EQ(In_log(5), 2);
    // Disabled and no-alarm entries are never entered.
    for (uint8_t action : {ALARM_ACTION_DISABLED, ALARM_ACTION_NONE}) {
        Configure_entry(6, Entry_setup{18, 0, 0, 0, 0, action}, 1);
        Log_cfg_alarm(6, 0, CLASS_RACK, 1);
    }
    EXPECT_EQ(Db_getval(alog_count), 2);
}

TEST_F(Ring, RingClassOfStatusAlarms)
{
    struct Case {
        int type;
        uint8_t ring_class;
    };
    // The class follows from the type and need not be unique: 67 and 71 both give 12.
    const Case cases[] = {{67, 12}, {2, 2}, {118, 16}, {145, 20}, {157, 21}, {191, 24},
                          {193, 25}, {206, 26}, {71, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(Status_alarm_ring_class(c.type), c.ring_class) << "type " << c.type;
    Status_setting(118, ALARM_ACTION_NORMAL, 4);
    Send_alarm_event(118, 4, 0, 0, 1);
    EXPECT_EQ(Slot(alog_class, 0), 16);
    EXPECT_EQ(Slot(alog_config_index, 0), ALOG_NO_CONFIG);
    EXPECT_EQ(Tenths(alog_trip_value, 1), 1);
}

// The relay callbacks capture nothing, so they record in this namespace-scope list: '+' for
// switched on, '-' for released, with the class. It outlives a test and has to be emptied before
// use.
std::vector<std::pair<char, int>> relay_calls;

TEST_F(Ring, RelaysFollowTheActionAndTheClear)
{
    relay_calls.clear();
    alarm_relay_services relays{};
    relays.class_has_relay = [](uint8_t c) { return c == CLASS_RACK; };
    relays.relay_on = [](uint8_t c) { relay_calls.push_back({'+', c}); };
    relays.relay_release = [](uint8_t c) { relay_calls.push_back({'-', c}); };
    Set_alarm_relay_services(relays);
    Configure_entry(1, Entry_setup{18, 0, 0, 0, 0, ALARM_ACTION_LOG_ONLY}, 1);
    Configure_entry(2, Entry_setup{18, 0, 0, 0, 0, ALARM_ACTION_CRITICAL}, 2);
    Log_cfg_alarm(1, 10, CLASS_RACK, 1);
    Log_cfg_alarm(2, 10, CLASS_RACK, 1);
    Log_cfg_alarm(2, 0, CLASS_RACK, 0);
    Log_cfg_alarm(2, 0, 11, 1);  // a class without a relay
    // Entry 1 is log-only and adds no call, and class 11 has no relay. What remains is the raise
    // and the clear of entry 2; entry 1, still active in the same class, does not hold the relay
    // on.
    const std::vector<std::pair<char, int>> expected = {{'+', CLASS_RACK}, {'-', CLASS_RACK}};
    EXPECT_EQ(relay_calls, expected);
}

// First payload byte of each message that reaches the device alarm handler, kept at namespace
// scope for the same reason as relay_calls.
std::vector<uint8_t> device_families;

// Builds an alarm event by hand and hands it to the dispatcher.
void Dispatch(uint16_t len, uint8_t option, std::initializer_list<uint8_t> payload)
{
    task_msg* m = nullptr;
    ASSERT_EQ(Get_buffer(0, &m), 1);
    Msg_set_kind(m, MSG_KIND_ALARM);
    // The length comes from the caller and is not derived from the payload, so the two must be
    // kept in step by hand.
    Msg_set_len(m, len);
    Msg_set_rc(m, option);
    int i = 0;
    for (uint8_t b : payload)
        Msg_payload(m)[i++] = b;
    Alarm_event_dispatch(m);
    // The dispatcher leaves the buffer with its caller, who has to release it.
    Release_buffer(m, 209);
}

TEST_F(Ring, SuspensionDropsRaisesAndKeepsClears)
{
    device_families.clear();
    Set_device_alarm_handler(
        [](const task_msg* m) { device_families.push_back(Msg_payload(m)[0]); });
    Configure_entry(0, Entry_setup{18}, 1);
    // Raised before the suspension is switched on, so that the clear sent later has an active
    // entry to act on.
    Log_cfg_alarm(0, 10, CLASS_RACK, 1);
    Status_setting(67, ALARM_ACTION_NORMAL);
    Db_putval(1, acfg_suspend);
    // The bytes are class, state, entry number with the high byte first, then the value: entry 1
    // with value 10.
    Dispatch(6, 2, {CLASS_RACK, 1, 0, 1, 0, 10});      // raise of entry 1: dropped
    Dispatch(6, 2, {12, 1, 67, 0, 0, 0});              // system raise: dropped
    // For this family byte 3, counted from 0, decides and not byte 1: this event has byte 1 at 0
    // and is dropped, the next has byte 1 at 1 and passes.
    Dispatch(8, 2, {15, 0, 0, 1, 0, 0, 0, 0});         // rooftop event with byte 3 set: dropped
    Dispatch(8, 2, {15, 1, 0, 0, 0, 0, 0, 0});         // rooftop with byte 3 clear: passed on
    Dispatch(6, 2, {2, 1, 104, 0, 0, 0});              // case controller raise: dropped
    Dispatch(6, 2, {CLASS_RACK, 0, 0, 0, 0, 0});       // clear of entry 0: done
    EXPECT_EQ(Db_getval(alog_count), 1);
    EXPECT_EQ(Slot(alog_status, 0), 0);
    EXPECT_EQ(In_log(0), 2);
    EXPECT_EQ(device_families, std::vector<uint8_t>{15});
}

TEST_F(Ring, MalformedEventsChangeNothing)
{
    // The sender of the last alarm is recorded while buffer statistics are on, which the check of
    // acfg_last_alm_from below needs.
    Db_putval(1, syst_bufstats_enable_pc);
    // Entry 0 must be ready to be raised; otherwise the cases with a wrong length or option would
    // leave the ring empty for another reason.
    Configure_entry(0, Entry_setup{18}, 1);
    struct Case {
        const char* what;
        uint16_t len;
        uint8_t option;
        std::vector<uint8_t> payload;
    };
    // The entry number is sent high byte first, so 0x01 0xF4 is 256 + 244 = 500. In system events
    // the third byte is the alarm type instead.
    const Case cases[] = {
        {"length 5", 5, 2, {CLASS_RACK, 1, 0, 0, 0, 10}},
        {"length 7", 7, 2, {CLASS_RACK, 1, 0, 0, 0, 10, 0}},
        {"length 600", 600, 2, {CLASS_RACK, 1, 0, 0, 0, 10}},
        {"option 0", 6, 0, {CLASS_RACK, 1, 0, 0, 0, 10}},
        {"entry 500", 6, 2, {CLASS_RACK, 1, 0x01, 0xF4, 0, 10}},
        {"entry 0xFFFF", 6, 2, {CLASS_RACK, 1, 0xFF, 0xFF, 0, 10}},
        {"system event of type 226", 6, 2, {12, 1, 226, 0, 0, 0}},
        {"system event of a configurable type", 6, 2, {12, 1, 18, 1, 0, 0}},
        {"system event in state 7", 6, 2, {12, 7, 67, 0, 0, 0}},
        {"device family without a handler", 8, 2, {20, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        task_msg* m = nullptr;
        ASSERT_EQ(Get_buffer(0, &m), 1);
        Msg_set_kind(m, MSG_KIND_ALARM);
        Msg_set_src(m, 0x0105);
        // The stated length may differ from the bytes copied below: the case of length 600 still
        // copies six.
        Msg_set_len(m, c.len);
        Msg_set_rc(m, c.option);
        std::copy(c.payload.begin(), c.payload.end(), Msg_payload(m));
        Alarm_event_dispatch(m);
        Release_buffer(m, 209);
        EXPECT_EQ(Db_getval(alog_count), 0) << c.what;
    }
    EXPECT_EQ(In_log(0), 0);
    // The sender is noted even though none of these events was accepted.
    EXPECT_EQ(Db_getval(acfg_last_alm_from), 0x0105);
    // Nothing is asserted: the test passes if a null message simply returns.
    Alarm_event_dispatch(nullptr);
}

TEST_F(Ring, ClearingTheLogResetsRingAndStates)
{
    Enter_configured(0, 3);
    Status_setting(67, ALARM_ACTION_NORMAL);
    Send_alarm_event(67, 0, 0, 0, 1);
    ASSERT_EQ(Db_getval(alog_count), 4);
    Clear_alarm_log(1);
    EXPECT_EQ(Db_getval(alog_count), 0);
    EXPECT_EQ(Db_getval(alog_cursor), 0);
    // With an empty ring there is no newest slot, and the answer is -1.
    EXPECT_EQ(Alarm_ring_newest_slot(), -1);
    EXPECT_EQ(In_log(1), 0);
    EXPECT_EQ(Status_of(67), 0);
    EXPECT_EQ(Slot(alog_status, 0), 0);
    // The configuration itself stays until mode 5.
    EXPECT_EQ(Db_getval(acfg_enable, 1), ALARM_ACTION_NORMAL);
    Clear_alarm_log(5);
    EXPECT_EQ(Db_getval(acfg_enable, 1), ALARM_ACTION_FREE) << "a reset configuration frees its entries";
    EXPECT_EQ(Db_getval(alms_modem_fail), 0);
    // Captured lines are dropped first, so the two counted below come from modes 0 and 6, one for
    // each refused call.
    Log_clear();
    Clear_alarm_log(0);
    Clear_alarm_log(6);
    EXPECT_EQ(Log_count("ERROR: Clear_alarm_log: mode"), 2);
}

TEST_F(Ring, StatusAlarmsOfOtherTypesAreRefused)
{
    Log_clear();
    // Type 18 is a configurable type, and 300 is no status type either. Each call logs one refusal
    // and leaves the ring empty.
    Log_status_alarm(18, 1, 0, 0, 1);
    Log_status_alarm(300, 1, 0, 0, 1);
    EXPECT_EQ(Log_count("is not a status type"), 2);
    EXPECT_EQ(Db_getval(alog_count), 0);
}

}  // namespace

}  // namespace alarm_ring_test_file
