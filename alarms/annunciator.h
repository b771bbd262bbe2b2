// Annunciator relays and alarm boards.
//
// Alarm boards are up to eight relay outputs, each hosted by some unit of the site and held on
// while any unit has an unacknowledged alarm of a class routed to that board; units tell the
// hosting unit with the board relay message 769. The hosting unit keeps one flag per unit and
// board; every on message drops the board's relay for ten seconds so that each new alarm
// re-triggers it. The annunciator panel is up to nine relays of this controller: six group
// relays chosen per alarm, a new-alarm pulse (7), a delayed summary (8) and an other-alarm
// relay (9), refreshed every three seconds. An internal beeper can follow selected boards.
#pragma once

#include <cstdint>

struct task_msg;

// Function code of the board relay message.
inline constexpr uint16_t BOARD_RELAY_CODE = 769;
// Number of annunciator panel relays.
inline constexpr int ANNUNCIATOR_RELAY_COUNT = 9;

// The route group table (acfg_route_*) of routing class 0..27; 0 for the classes without one
// (14, 18, 24) and for classes above 27.
uint16_t Alarm_route_table(int alarm_class);
// The alarm board 0..8 of routing class 0..27 (element 9 of the class's route group table);
// 0 for the classes without a route group and for classes above 27.
uint8_t Alarm_class_relay(int alarm_class);
// In controller mode: a board given -> off message for that board; else on -> on message for
// the class's board; else -> off message for boards 1..8. In gateway mode only on = 0 acts and
// sends off messages for boards 1..8.
void Set_annunciator_relay(uint8_t on, int alarm_class, int board);
// Sends message 769 for board 1..8 with value 1 (on) or 0 (off) to the unit hosting the board,
// and a copy to the logging unit when acfg_logger is set. Another board is refused.
void Send_board_relay(int board, uint8_t value);
// After an alarm of class alarm_class is cleared or acknowledged: switches boards off that no
// active unacknowledged alarm still needs.
void Release_alarm_relay(int alarm_class);
// 1 when an active ring entry (unacknowledged only, when asked) has a class routed to board.
uint8_t Board_has_alarm(int board, bool unacknowledged_only);
// Silences the internal beeper.
void Reset_alarm_dialout();
// The relay-on step of board 1..8 (its relay-on delay timer expired).
void Board_relay_on(int board);
// Arms the retrip timer of board 1..8 when retrips are enabled.
void Arm_board_retrip(int board);
// The retrip step of board 1..8 (its retrip timer expired).
void Board_retrip(int board);
// The beeper timer and the beeper-stop timer expired.
void Beeper_tick();
void Beeper_stop();
// Called with 3 on every beeper tick and with 0 when the beeper stops; no sound on this host.
void Beeper_hook(int n);
// 1 while the internal beeper sounds.
uint8_t Beeper_on();

// Receives message 769 on the hosting unit (the buffer stays the caller's).
void Receive_board_relay(const task_msg* msg);

// The two panel steps, run in this order every three seconds.
void Annunciator_group_relays();
void Annunciator_relay_delays();

// Forgets the panel stamps and the beeper flag (the task's install).
void Reset_annunciator_state();
// Gives the active-alarm ring the relay calls it makes when it enters, clears and resets
// alarms (the task's install).
void Install_annunciator_services();
