// The modem and serial logs; see comm_logs.h.
#include "network/comm_logs.h"

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "kernel/calendar.h"

namespace {

// Keeps two rings of timed events in the database. Comm_log writes at the cursor and moves it on,
// and Comm_log_entry counts back from it; both ignore unknown log numbers and tolerate a damaged
// cursor or count.
bool Log_valid(int log) { return log == MODEM_LOG || log == SERIAL_LOG; }

int Cursor(int log)
{
    const int32_t cursor = Db_getval(comi_cursor, log);
    return cursor < 1 || cursor > COMM_LOG_SIZE ? 1 : int(cursor);
}

}  // namespace

void Comm_log(int log, uint8_t code)
{
    if (!Log_valid(log)) return;
    const int cursor = Cursor(log);
    // The element is filled before the cursor and count move on to include it.
    Gl_putval(code, comi_stat, log, cursor);
    Gl_putval(int32_t(Secs_since_1970(nullptr)), comi_secs, log, cursor);
    Gl_putval(cursor >= COMM_LOG_SIZE ? 1 : cursor + 1, comi_cursor, log);
    const int32_t count = Db_getval(comi_count, log);
    if (count < COMM_LOG_SIZE) Gl_putval(count < 0 ? 1 : count + 1, comi_count, log);
}

// With the cursor at 1, event 0 gives -1, which the double modulo lifts to 999, so element 1000 is
// read.
bool Comm_log_entry(int log, int k, uint32_t* secs, int* code)
{
    if (!Log_valid(log)) return false;
    int32_t count = Db_getval(comi_count, log);
    if (count > COMM_LOG_SIZE) count = COMM_LOG_SIZE;
    if (k < 0 || k >= count) return false;
    // The newest event is the element before the cursor.
    const int element = ((Cursor(log) - 2 - k) % COMM_LOG_SIZE + COMM_LOG_SIZE) % COMM_LOG_SIZE + 1;
    if (secs) *secs = uint32_t(Db_getval(comi_secs, log, element));
    if (code) *code = int(Db_getval(comi_stat, log, element));
    return true;
}
