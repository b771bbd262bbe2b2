// A fresh database for the engine tests: every record at its default, no hooks attached, a
// controller with the peer link up and an empty change queue, log lines captured, and the
// board-point allocation map marked free (the start-up rebuild is not run here).
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/engine_types.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/index_args.h"
#include "Database/point_tables.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "network/param_changes.h"

namespace engine_test {

inline std::vector<std::string> log_lines;

inline int Capture(const char* fmt, va_list ap)
{
    char line[512];
    const int n = std::vsnprintf(line, sizeof line, fmt, ap);
    log_lines.emplace_back(line);
    return n;
}

// The stored value of an element, read straight from its value area.
template <typename T>
T Stored(uint16_t pnum, uint32_t element = 0)
{
    const pdef_rec& r = pdef[Db_pidx(pnum)];
    T v;
    std::memcpy(&v, r.value + element * r.esize, sizeof v);
    return v;
}

template <typename T>
void Store(uint16_t pnum, uint32_t element, T v)
{
    const pdef_rec& r = pdef[Db_pidx(pnum)];
    std::memcpy(r.value + element * r.esize, &v, sizeof v);
}

inline int Queued_bytes()
{
    int n = 0;
    Pending_param_changes(&n);
    return n;
}

// The point-number and point-reference hooks attached and the point tables rebuilt, as tests
// that allocate and address board points need them.
inline void Wire_points()
{
    Bdpt_num_hook_reset();
    Db_rebuild_points();
}

class Engine : public ::testing::Test {
protected:
    void SetUp() override
    {
        log_lines.clear();
        Shell_services s{};
        s.vprint = Capture;
        Install_shell_services(s);
        Db_fill_defaults();
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        std::memset(db_read_hook_override, 0, sizeof db_read_hook_override);
        unit_type = UNIT_CONTROLLER;
        sram_language = 0;
        last_get_err = AOK;
        // Discard whatever a previous test left pending, then bring the peer link up.
        Store<uint8_t>(syst_num_of_connected_units, 0, 0);
        Flush_param_changes();
        Store<uint8_t>(syst_num_of_connected_units, 0, 2);
        const pdef_rec& map = pdef[Db_pidx(dbsy_nclass_ntype)];
        std::memset(map.value, 0xFF, Pdef_element_count(Db_pidx(dbsy_nclass_ntype)));
    }
    void TearDown() override
    {
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        std::memset(db_read_hook_override, 0, sizeof db_read_hook_override);
        Reset_shell_services();
    }
    static void Attach_change_hook(uint16_t pnum, param_change_hook h)
    {
        db_change_hook_override[Db_pidx(pnum)] = h;
    }
};

}  // namespace engine_test
