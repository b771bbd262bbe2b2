// Least form of circuit control and circuit outputs: the circuit step does nothing; the key
// states, defrost numbers, termination relays and fan flags are kept for the set-up and the
// output initialisation to clear.
#include "refrigeration/circuit_control.h"

uint8_t last_key_state[200];
uint8_t defrost_number[5][40];
uint8_t term_relay[3000];
uint8_t take_care_of_fans[200];

void Circuit_step() {}
