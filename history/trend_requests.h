// Trend and statistics requests: the history screens show up to five logged data points as
// samples or as statistics over a day. The user-interface side keeps five trend slots, fills
// them from the pages it holds and asks the controller's database interface for the rest with
// message 900 (samples) or 901 (statistics); the controller answers with Serve_sample_request
// or Serve_stats_request on the received buffer.
#pragma once

#include <cstdint>

struct task_msg;

inline constexpr int TREND_SLOTS = 5;
inline constexpr int TREND_SAMPLES = 60;
inline constexpr uint16_t CODE_HIST_SAMPLES = 900;
inline constexpr uint16_t CODE_HIST_STATS = 901;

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

// ---- The user-interface side: five trend slots ----
//
// hist_disp_dp names the point of each slot (one column per view), hist_disp_sample_buf holds
// the samples shown (oldest first) or no-data values, hist_disp_page_buf the page last received
// per slot with the slot's request header in its last 16 bytes. The sequence byte of a request
// is slot x 10 + the slot's request counter.

// Fills the five slots from the held pages and asks for the rest; 0 when nothing was asked.
int Retrieve_samples();
// Sends message 900 for every slot whose request is due.
void Send_sample_requests();
// Takes a 900 reply: 3 when no slot waits any more (or after a malformed reply), else 0.
int Receive_samples(const task_msg* msg);
// Asks for the statistics of a day of every slot's point (message 901).
void Request_hist_stats();
// Takes a 901 reply.
void Receive_hist_stats(const task_msg* msg);
// Refresh callback of the sample screens: while following the present, a new slot of the grid
// restarts the window (hist_disp_start_time 0) and asks for a field redraw.
void Trend_check_realtime();
