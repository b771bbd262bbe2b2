// A fixture for the alarm text tests: the alarm fixture with ring entries and configuration
// entries written directly, English texts and this controller at address 0.
#pragma once

#include <string>

#include "Database/formats.h"
#include "alarms/alarm_task.h"
#include "alarms/alarm_texts.h"
#include "alarms/tests/alarm_fixture.h"
#include "kernel/system.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace alarm_test {

// One ring entry as the tests write it.
struct Ring_entry {
    int type;
    int cls;
    int cfg = ALOG_NO_CONFIG;
    int a1 = 0, a2 = 0, a3 = 0;
    int status = 1;
    int16_t trip = 0;  // tenths
    int ack = 0;
};

// One configuration entry: type, point type and point, set point and delay.
struct Cfg_entry {
    int type;
    int node_type;
    int bp = 0;
    int16_t setpoint = 0;
    uint8_t time_unit = 1;
    uint16_t time_count = 0;
    uint8_t cycles = 0;
    int a1 = 1, a2 = 0, a3 = 0;
};

class Alarm_text_fixture : public Alarm_fixture {
protected:
    void SetUp() override
    {
        Alarm_fixture::SetUp();
        sram_language = 0;
        alm_lang = 0;
        this_38_addr = 0;
    }

public:
    // Writes entry e into ring slot and makes it the newest of count entries.
    static void Put_ring(int slot, const Ring_entry& e, int count = 1)
    {
        const int i = slot + 1;
        Db_putval(e.type, alog_lookup, i);
        Db_putval(e.cls, alog_class, i);
        Db_putval(e.cfg, alog_config_index, i);
        Db_putval(e.a1, alog_arg1, i);
        Db_putval(e.a2, alog_arg2, i);
        Db_putval(e.a3, alog_arg3, i);
        Db_putval(e.status, alog_status, i);
        Db_putval(e.ack, alog_acknowledge, i);
        Alarm_tenths_put(alog_trip_value, i, e.trip);
        Db_putval((slot + 1) % ALOG_SLOTS, alog_cursor);
        Db_putval(count, alog_count);
    }

    static void Put_cfg(int k, const Cfg_entry& c)
    {
        Configure_entry(k, Entry_setup{c.type, c.setpoint, c.cycles, c.time_unit, c.time_count},
                        uint8_t(c.a1), uint8_t(c.a2), uint8_t(c.a3));
        Db_putval(c.node_type, acfg_node_type, k + 1);
        Db_putval(c.bp, acfg_bpindex, k + 1);
    }

    // The temperature unit as the unit list shows it.
    static std::string Deg() { return Get_list_text(6464, Fmt_unit_select(18)); }

    // A list line from its three columns.
    static std::string Cols(const std::string& name, const std::string& src, const std::string& addr)
    {
        char out[80];
        snprintf(out, sizeof out, "%-17.17s %-15.15s %-6.6s", name.c_str(), src.c_str(), addr.c_str());
        return out;
    }
    static std::string Pad(const std::string& s, size_t width)
    {
        return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
    }
};

}  // namespace alarm_test
