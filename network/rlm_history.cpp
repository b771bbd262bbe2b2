#include "network/rlm_history.h"
int Rlm_hist_cfg(uint8_t*) { return 0; }
int Rlm_samples(uint8_t*) { return 0; }
