// History requests of the remote data interface: the logged points of one point and the samples
// of one logged point on a grid of at most 145 times. Each handler takes the whole request
// record and returns the data length of its reply.
#pragma once

#include <cstdint>

constexpr int RLM_MAX_SAMPLES = 145;

int Rlm_hist_cfg(uint8_t* rec);
int Rlm_samples(uint8_t* rec);
