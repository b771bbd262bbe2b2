// The modem log and the serial log, in their least form until the dial-out and serial tasks
// that keep them are built: two rings of 1000 entries (event time in seconds, event code) with
// the index of the next entry and the number of entries. Nothing writes them yet except tests.
#pragma once

#include <cstdint>

constexpr int COMM_LOG_SIZE = 1000;

struct comm_log_ring {
    uint32_t secs[COMM_LOG_SIZE];
    uint8_t code[COMM_LOG_SIZE];
    uint16_t next;   // where the next entry goes
    uint16_t count;  // entries in use, at most COMM_LOG_SIZE
};

extern comm_log_ring modem_log;
extern comm_log_ring serial_log;
