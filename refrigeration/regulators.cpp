/*
 * Each initialiser overwrites its record with a value-initialised one and ignores any other
 * argument; the run and averaging functions change nothing, and Pi_step returns false without
 * writing through its two pointers.
 */
#include "refrigeration/regulators.h"

void Init_regulator(regulator* r) { *r = regulator{}; }
void Run_regulator(regulator*) {}
void Init_temp_pi(temp_pi* p) { *p = temp_pi{}; }
void Run_temp_pi(temp_pi*) {}
void Init_adaptive_pi(adaptive_pi* p, uint8_t, float, float) { *p = adaptive_pi{}; }
void Run_adaptive_pi(adaptive_pi*) {}
void Init_trend_regulator(trend_reg* t, float) { *t = trend_reg{}; }
void Run_trend_regulator(trend_reg*, int) {}
void Run_trend_regulator_at(trend_reg*, int, int32_t) {}
bool Pi_step(float, float, float, float, float, float, float, float*, float*) { return false; }
void Running_average(float*, float, int) {}
void Regulator_fault_log_reset() {}
