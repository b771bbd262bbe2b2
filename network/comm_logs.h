// The modem log and the serial log: two rings of 1000 events (the time in seconds since 1970 and
// an event code) kept in the database, `comi_stat` and `comi_secs` [log][element 1-1000] with
// `comi_cursor` [log] (the element the next event takes) and `comi_count` [log] (the events held,
// at most 1000). The modem task MODM, the dial-out side of the alarm reports, writes the modem
// log; the serial task R232 writes the serial log. The communication screens show them newest
// first (Get_modem_log_str, Get_RS232_log_str), and Clear_comm_logs empties both.
#pragma once

#include <cstdint>

enum : int { MODEM_LOG = 1, SERIAL_LOG = 2 };
inline constexpr int COMM_LOG_SIZE = 1000;

// Event codes of the modem log: the items of LIS_MODEM_INFO (0 "Unknown Event", 1 "Modem Reset",
// 2 "Modem Init OK", 3 "Modem Init Failed", 4 "Incoming Call", 5 "Call Answered", 6 "Connected",
// 7 "Login OK", 8 "Login Failed", 9 "Hung Up", 10 "Dialing", ... 19 "No Modem Found"; the screens
// show codes above 19 as code 0). The modem of this edition is simulated: a call connects at once.
enum : uint8_t {
    MODEM_EVENT_NONE = 0,
    MODEM_EVENT_SETTINGS = 2,   // "Modem Init OK": the modem settings were changed (845)
    MODEM_EVENT_CONNECTED = 6,  // "Connected": the call is connected
    MODEM_EVENT_HANG_UP = 9,    // "Hung Up": the alarm task ended the call (841)
    MODEM_EVENT_CALL = 10,      // "Dialing": the alarm task asked for a call (840)
};

// Event codes of the serial log: the items of LIS_RS232_INFO (0 "Unknown Event", 1 "Port Opened",
// 2 "Port Closed", 3 "Connected", 4 "Disconnected", 5 "Login OK", 6 "Login Failed"; codes above 6
// show as code 0).
enum : uint8_t {
    SERIAL_EVENT_NONE = 0,
    SERIAL_EVENT_PRINT_START = 1,  // "Port Opened": the alarm task started printer output (809)
};

// Appends one event with the current time to log MODEM_LOG or SERIAL_LOG (global writes, so
// that every linked unit keeps the same rings); any other log number does nothing. A cursor
// outside 1-1000 (a damaged value) starts again at element 1.
void Comm_log(int log, uint8_t code);

// Event k of a log, 0 the newest, stepping back through the ring with wrap-around: its time and
// code. False when k lies outside the events held or the log number names no log.
bool Comm_log_entry(int log, int k, uint32_t* secs, int* code);
