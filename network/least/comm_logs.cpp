// Least form of the modem and serial logs (see comm_logs.h).
#include "network/least/comm_logs.h"

comm_log_ring modem_log{};
comm_log_ring serial_log{};
