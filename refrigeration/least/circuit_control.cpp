// Least form of circuit control and circuit outputs: the circuit step does nothing; the key
// states, defrost numbers, termination relays and fan flags are kept for the set-up and the
// output initialisation to clear.
#include "refrigeration/circuit_control.h"

uint8_t last_key_state[200];
uint8_t defrost_number[5][40];
uint8_t term_relay[3000];
uint8_t take_care_of_fans[200];
uint16_t eepr_close_dly[5][40];
uint8_t eepr_dlys_added[5][40];

void Circuit_step() {}
void Circuit_state_step() {}
void Circuit_outputs() {}
bool Circuit_shutdown_due() { return false; }
bool Circuit_cleaning(int, int) { return false; }
int Defrost_schedule_due() { return 0; }
int Defrost_continue() { return 0; }
