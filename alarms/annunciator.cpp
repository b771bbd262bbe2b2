// Annunciator relays and alarm boards.
#include "alarms/annunciator.h"

uint8_t Alarm_class_relay(int) { return 0; }
void Set_annunciator_relay(uint8_t, int, int) {}
void Send_board_relay(int, uint8_t) {}
void Release_alarm_relay(int) {}
uint8_t Board_has_alarm(int, bool) { return 0; }
void Reset_alarm_dialout() {}
void Board_relay_on(int) {}
void Arm_board_retrip(int) {}
void Board_retrip(int) {}
void Beeper_tick() {}
void Beeper_stop() {}
void Beeper_hook(int) {}
uint8_t Beeper_on() { return 0; }
void Receive_board_relay(const task_msg*) {}
void Annunciator_group_relays() {}
void Annunciator_relay_delays() {}
void Reset_annunciator_state() {}
