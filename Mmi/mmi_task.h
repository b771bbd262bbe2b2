// The user-interface task MMIT: the keypad codes, the task entry with its two start phases,
// its seven timers, the shift state, the hidden key sequences, the idle log-out of gateway
// mode, the node-request time-out and replies, and the data messages the user interface
// takes (remote message boxes, console results, history samples).
//
// Every message is handled to the end and its buffer released; a message that changed what
// is shown ends with Refresh_screen.
#pragma once

#include <cstdint>

struct task_msg;

// Start progress of the task: 0 before its first start, 1 after start phase 1, 2 after start
// phase 2.
extern uint8_t mmi_init_counter;

// Keypad codes beyond those the dispatcher names (Mmi/dispatch.h). A key pressed after Shift
// arrives as its code + 128 (modulo 256).
enum : uint8_t {
    KEY_NONE = 0, KEY_F3 = 3, KEY_F4 = 4, KEY_F9 = 9, KEY_F12 = 12, KEY_BACKSPACE = 26,
    KEY_SHIFT_F1 = 129, KEY_SHIFT_F4 = 132, KEY_SHIFT_HOME = 143, KEY_SHIFT_LEFT = 150,
    KEY_SHIFT_RIGHT = 152, KEY_WIDE_CHAR = 160, KEY_CUT = 161, KEY_COPY = 162, KEY_PASTE = 163,
    KEY_DELETE = 176, KEY_INSERT = 177, KEY_MSG_LINE_REDRAW = 255,
};
inline constexpr int SHIFT_OFFSET = 128;
inline constexpr int SHIFT_TIMEOUT_TICKS = 20;
inline constexpr int16_t KEY_SEQ_END = -999;

// Data-message codes the task takes besides node replies.
enum : uint16_t {
    MMI_CODE_REMOTE_BOX = 256, MMI_CODE_CLOSE_BOX = 257, MMI_CODE_CANCEL_ALT = 258,
    MMI_CODE_SAMPLES = 900, MMI_CODE_HIST_STATS = 901, MMI_CODE_CONSOLE_RESULT = 902,
    MMI_CODE_CONSOLE_RESULT2 = 903, MMI_CODE_LOGIN_ANSWER = 828,
};

// Task state.
extern uint8_t keyboard_disabled;   // keys are swallowed (a remote box, a login in progress)
extern uint8_t mmi_awake;           // the display runs; a key while clear only wakes it
extern uint8_t going_idle;          // set while the idle log-out runs
extern uint32_t view_code_entered;      // the view code typed on the view-code screen; 0 none
extern int32_t mmi_comm_reread_timer;   // seconds until the entry function re-reads node data
// When set, an accepted answer re-arms the re-read after 1 s instead of the request's interval.
extern uint8_t comm_toggle;
extern const task_msg* last_mmi_msg;    // the data message being handled (null outside)

// Timer ids (0: not created).
extern int32_t mmi_shift_timer, mmi_idle_timer, mmi_timer_normal_id, mmi_history_timer,
    mmi_timer_key_enable_id, mmi_timer_close_dlg_id, mmi_timer_enter_nav;
// Stops a timer of the task; an id of 0 (not created) is left alone.
void Stop_mmi_timer(int32_t timer_id);
// Stops the timer that closes a dialog after a login.
void Stop_close_dialog_timer();
// Key callback of the point-limit message boxes: "5" closes the box; no key goes further.
uint8_t Upgrade_errors_key(uint8_t key);
// Position within the third hidden key sequence.
extern int32_t hidden_key_seq3_pos;

// The hidden key sequences: which 0 requests a hardware reset (5 keys), 1 opens the
// clear-database question (6 keys), 2 is consumed without an action (4 keys).
inline constexpr int HIDDEN_SEQ_COUNT = 3;
inline constexpr int HIDDEN_SEQ_MAX = 8;
// Replaces the keys of a hidden sequence (a settings value; the defaults are built in).
// Refuses (false, with an error line) which out of range, count 0 or above HIDDEN_SEQ_MAX,
// or a key outside 1-255. The match position restarts.
bool Set_hidden_key_sequence(int which, const uint8_t* keys, int count);
// Restores the built-in sequences and clears their positions.
void Reset_hidden_key_sequences();
// The current match position of a sequence (0 for which out of range).
int Hidden_key_position(int which);
// The keys of a sequence into keys (HIDDEN_SEQ_MAX bytes); returns their count (0 for which out
// of range).
int Hidden_key_sequence(int which, uint8_t* keys);

// The alternate-mode sequence: two rows of KEY_SEQ_ALT_ROW entries, each ended by
// KEY_SEQ_END (-1: the row can no longer go on).
inline constexpr int KEY_SEQ_ALT_ROW = 7;
extern int16_t key_seq_alt[2 * KEY_SEQ_ALT_ROW];
extern int32_t key_idx_alt;
// Follows the alternate-mode sequence with key; true when it completed (the mode toggled).
bool Match_alt_key_sequence(uint8_t key);

// The task entry; releases the message on every path.
void Mmit_task(task_msg* msg);
// Installs Mmit_task as MMIT's entry and clears the task state (counter 0, no timers); the
// hidden key sequences keep their configured keys and restart their matching.
void Mmi_install();

// Requests from this unit's DBIF: each waits one tick per attempt until a buffer is free.
void Request_hardware_reset();
void Request_clear_database();
void Send_idle_notification();

// History_clear, End_edit_field, Refresh_screen.
void Reset_to_home_screen();
// The one-second sample timer of the history graphs.
void Start_history_timer();
void Stop_history_timer();
// Starts the idle (gateway mode only) and tick timers; mmi_awake := 1.
void Wake_display();
void Start_idle_timer();
void Start_mmi_tick();
// Restarts the one-second tick to expire after ticks 0.1 s ticks; the refresh that follows
// every tick then runs that much sooner (a screen asks for one 0.1 s later this way).
void Restart_mmi_tick(int ticks);
// Stops the idle and Enter-navigation timers; ends a validated view access.
void Stop_idle_timers();
// Callback of every task timer but the shift timer: sends a kind-2 message carrying the id.
void Mmi_timer_callback(int timer_id);
// Callback of the shift timer: a pending Shift alone becomes key 128.
void Shift_timer_expired(int timer_id);
// Key callback of the clear-database question: "1" clears, "2" closes, others keep it open.
uint8_t Confirm_clear_database_key(uint8_t key);
