// The least form of the history's automatic configuration: there are no logged data points to
// configure yet, so the request configures nothing and reports 0.
#include "history/least/hist_autoconfig.h"

uint8_t Request_hist_autoconfig(uint8_t, uint32_t) { return 0; }
