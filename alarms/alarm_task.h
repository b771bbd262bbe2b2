// The alarm task ALRM: its two-phase start, its timers, the dispatch of the messages it
// receives, the once-a-second countdowns, the test alarm and the suspension of alarms.
//
// The first start message creates the task's timers (all one-shot, none running); the second
// and later ones start the one-second, notification and critical dial timers, which re-arm
// themselves on every expiry. Kind-0 messages are dispatched first by their option byte (the
// answers of the modem and printer tasks), then by function code (769 board relay, 802 remote
// acknowledge, 805 network alarm entry, 842 modem line answer); kind-1 messages are alarm
// events for the active-alarm ring. In gateway mode the task stays unstarted.
#pragma once

#include <cstdint>

struct task_msg;

// Number of alarm boards and of notification destinations.
inline constexpr int ALARM_BOARD_COUNT = 8;
// Alarm type of the test alarm.
inline constexpr int TEST_ALARM_TYPE = 72;

// Set each time the critical dial timer expires; the notification then re-dials every active
// critical entry and clears it.
extern uint8_t bDoCritical;
// The language in which alarm texts are built (Alarm_phrase, Alarm_list_text).
extern uint8_t alm_lang;
// The notification, dial-out guard and printer guard timers (0 until created).
extern int routing_timer_id;
extern int hangup_timer_id;
extern int rs232_timer_id;

// Installs Alrm_task_entry as the entry of ALRM and returns the task to its unstarted state
// (no timers, test alarm state cleared). The firmware start-up calls it before the kernel
// starts; tests call it to begin afresh.
void Alrm_install();

// The task entry: kind 0 data, 1 alarm event, 2 timer tick, 7 start; releases the buffer.
void Alrm_task_entry(task_msg* msg);
// The callback of every ALRM timer: sends the task a kind-2 message with the timer id, or
// restarts the timer for one tick when no buffer is free.
void Alrm_timer_callback(int timer_id);

// The once-a-second countdowns: suspension, alarm delays, case override hold-offs, dial delays
// and the interval test alarm.
void One_second_tick();
// The weekday test alarm and the end of an active test alarm (every three seconds).
void Test_alarm_tick();

// Phrase text and phrase-list item text in the alarm language alm_lang.
const char* Alarm_phrase(uint16_t phrase_id);
const char* Alarm_list_text(uint16_t list_id, int item);

// The timers of alarm board 1..8 (0 for another board or before the timers exist) and of the
// internal beeper; the annunciator module starts and stops them.
int Board_relay_timer(int board);
int Board_retrip_timer(int board);
int Beeper_timer();
int Beeper_stop_timer();

// Read-only view of the task's state, for listings and tests.
struct alrm_view {
    uint8_t timers_created;
    uint8_t running;            // the second start message has armed the timers
    int one_second_timer;
    int critical_timer;
    uint8_t test_day_bit;       // weekday bit of the last scheduled test alarm
    int32_t test_ticks;         // notification ticks of the active test alarm
};
alrm_view Alrm_state();
