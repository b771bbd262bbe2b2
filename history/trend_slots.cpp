// The user-interface side of the trend and statistics requests; see trend_requests.h.
#include "history/trend_requests.h"

int Retrieve_samples() { return 0; }
void Send_sample_requests() {}
int Receive_samples(const task_msg*) { return 0; }
void Request_hist_stats() {}
void Receive_hist_stats(const task_msg*) {}
void Trend_check_realtime() {}
