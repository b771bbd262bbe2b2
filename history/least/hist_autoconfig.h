// The least form of the history's automatic configuration request before the logged data
// points exist.
#pragma once

#include <cstdint>

// Asks every unit of the link to configure its logged data points automatically with sample
// interval option `rate` (1..11), stamped `stamp` (seconds since 1970). Returns the result of
// the configuration. In this form nothing is configured and 0 is returned.
uint8_t Request_hist_autoconfig(uint8_t rate, uint32_t stamp);
