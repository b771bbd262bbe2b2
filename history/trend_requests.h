// Trend and statistics requests: the history screens show up to five logged data points as
// samples or as statistics over a day. The user-interface side keeps five trend slots, fills
// them from the pages it holds and asks the controller's database interface for the rest with
// message 900 (samples) or 901 (statistics); the controller answers with Serve_sample_request
// or Serve_stats_request on the received buffer.
#pragma once

#include <cstdint>

struct task_msg;

constexpr int TREND_SLOTS = 5;
constexpr int TREND_SAMPLES = 60;
constexpr uint16_t CODE_HIST_SAMPLES = 900;
constexpr uint16_t CODE_HIST_STATS = 901;

// Offsets in the 16-byte sample request (also the reply header).
enum : int {
    SREQ_TIME = 0,
    SREQ_START = 4,
    SREQ_END = 8,
    SREQ_LDP = 12,
    SREQ_RATE = 14,
    SREQ_STATE = 15,
};

// The controller side: rewrite the received request into its reply. The payload holds the
// 16-byte request and the LDP's creation time; the reply is a page (528 bytes) whose last 16
// bytes are the reply header, or for statistics the request header and three results.
void Serve_sample_request(task_msg* msg, int max_samples);
void Serve_stats_request(task_msg* msg);
