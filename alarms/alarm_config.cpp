// Alarm configuration entries read from their parallel parameter arrays.
#include "alarms/alarm_config.h"

#include <cstring>

#include "Database/db_access.h"
#include "kernel/bytes.h"

// Gathers one alarm entry from its parallel arrays into a struct, one database read per field, and
// converts delays and set points between their stored and working forms. The set point goes
// through the raw 16-bit helpers, so it stays in signed tenths.
bool Read_acfg_entry(int k, acfg_entry* out)
{
    // Clearing comes before the index check, so a rejected index also leaves no stale fields; a
    // zero trip_timer then means run out, not idle.
    std::memset(out, 0, sizeof *out);
    if (!Acfg_index_valid(k))
        return false;
    const int i = k + 1;
    out->enable = uint8_t(Db_getval(acfg_enable, i));
    out->lookup = uint8_t(Db_getval(acfg_lookup, i));
    out->level = uint8_t(Db_getval(acfg_level, i));
    out->setpoint = Alarm_tenths_get(acfg_setpoint, i);
    out->cycles = uint8_t(Db_getval(acfg_cycles, i));
    out->time_unit = uint8_t(Db_getval(acfg_time_unit, i));
    out->time_count = uint16_t(Db_getval(acfg_time_count, i));
    out->trip_timer = Db_getval(acfg_trip_timer, i);
    out->pend_start = Db_getval(acfg_pend_start, i);
    out->in_log = uint8_t(Db_getval(acfg_in_log, i));
    out->node_type = uint8_t(Db_getval(acfg_node_type, i));
    out->bpindex = uint8_t(Db_getval(acfg_bpindex, i));
    out->arg1 = uint8_t(Db_getval(acfg_arg1, i));
    out->arg2 = uint8_t(Db_getval(acfg_arg2, i));
    out->arg3 = uint8_t(Db_getval(acfg_arg3, i));
    out->rack = uint8_t(Db_getval(acfg_rack, i));
    return true;
}

int32_t Acfg_delay_seconds(uint8_t time_unit, uint16_t time_count)
{
    if (time_unit == 0)
        return time_count;
    if (time_unit == 1)
        return int32_t(time_count) * 60;
    // The widest count still fits: 65535 hours give 235,926,000 seconds, well inside int32_t.
    return int32_t(time_count) * 3600;
}

int16_t Alarm_tenths_get(uint16_t pnum, int index)
{
    // Starts at zero so that a read which fills nothing yields 0.
    uint8_t raw[2] = {0, 0};
    Db_geta(raw, pnum, index);
    // The cast restores the sign: bytes 9C FF form 0xFF9C, which is -100, or -10.0.
    return int16_t(get_u16le(raw));
}

int Alarm_tenths_put(uint16_t pnum, int index, int16_t tenths)
{
    uint8_t raw[2];
    // Negative tenths wrap to two's complement, so -5 is stored as FB FF and Alarm_tenths_get
    // returns -5 again.
    put_u16le(raw, uint16_t(tenths));
    return Gl_puta(raw, pnum, index);
}
