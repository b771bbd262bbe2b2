#include "refrigeration/compressor_control.h"

uint8_t rack_shutdown;
uint8_t suction_shutdown;
uint8_t shutdown_low_side;
uint8_t cp_shutdown;
uint8_t pending_suct_status;
uint8_t unload_on_high_discharge_flag[REFR_MAX_RACKS];
uint8_t lead_compressor[REFR_MAX_GROUPS];
uint8_t alternate_pattern[REFR_MAX_GROUPS];
uint8_t comp_inv_state[REFR_MAX_GROUPS][REFR_MAX_COMPRESSORS];
uint8_t unloader;

static uint16_t scratch;
uint16_t* Comp_countdown(int) { return &scratch; }
uint16_t* Group_countdown(int) { return &scratch; }
bool Rack_alarms_suspended() { return false; }
bool Walk_element_valid(const char*, bool) { return false; }
void Compressor_control() {}
void Comp_on() {}
void Comp_off() {}
void Comp_relay(uint8_t) {}
int Pattern_count() { return 0; }
uint16_t Pattern_word() { return 0; }
uint16_t Pattern_word_up(int) { return 0; }
uint16_t Pattern_word_down(int) { return 0; }
uint8_t Pattern_bit(int) { return 0; }
