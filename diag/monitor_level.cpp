// The monitor level of the database trace and the console command MON.
//
// The global level is iPcMon of the database trace; a negative level instead starts a count
// of trace questions that are answered "off" (to quieten a burst). A parameter's own level is
// a byte of syst_param_monitor_level at the parameter's definition-table index: the database
// trace writes every access to a parameter whose own level is not 0 while the global level
// reaches it.
#include "diag/monitor_level.h"

#include <cctype>
#include <cstring>

#include "Database/db_trace.h"
#include "Database/pdef.h"
#include "diag/console.h"
#include "kernel/shell.h"
#include "flash/line_reader.h"

int32_t mon_skip_count = 0;

namespace {

// The bytes of the per-parameter levels and how many of them exist.
uint8_t* Levels(uint32_t* count)
{
    const int pidx = Db_pidx(syst_param_monitor_level);
    if (pidx < 0) {
        *count = 0;
        return nullptr;
    }
    const uint32_t n = Pdef_element_count(pidx);
    *count = n < uint32_t(PARAM_MONITOR_LEVELS) ? n : uint32_t(PARAM_MONITOR_LEVELS);
    return pdef[pidx].value;
}

bool Is_all(const char* word)
{
    return std::strlen(word) == 3 && std::toupper(static_cast<unsigned char>(word[0])) == 'A' &&
           std::toupper(static_cast<unsigned char>(word[1])) == 'L' &&
           std::toupper(static_cast<unsigned char>(word[2])) == 'L';
}

}  // namespace

void SetMonitorLevel(int n)
{
    if (n >= 0) {
        iPcMon = n;
    } else {
        mon_skip_count = n == -0x7FFFFFFF - 1 ? 0x7FFFFFFF : -n;
    }
}

bool Monitor_level_on(int level)
{
    if (mon_skip_count > 0) {
        --mon_skip_count;
        return false;
    }
    return iPcMon >= level;
}

int Param_monitor_level(int pidx)
{
    uint32_t count = 0;
    const uint8_t* levels = Levels(&count);
    return levels && pidx >= 0 && uint32_t(pidx) < count ? levels[pidx] : 0;
}

void Set_param_monitor_level(int pidx, int level)
{
    uint32_t count = 0;
    uint8_t* levels = Levels(&count);
    if (levels && pidx >= 0 && uint32_t(pidx) < count) levels[pidx] = uint8_t(level);
}

bool Monitor_command(line_reader* reader)
{
    line_reader spare;
    if (!reader) {
        Line_reader_init(&spare, -1, "");
        Read_input_line(&spare);
        reader = &spare;
    }
    int bad = 1;
    const long level = Parse_strict_int(Next_input_token(reader), &bad);
    if (bad) {
        Console_error("Syntax:  MON level [ALL | param_list..]");
        return true;
    }
    const char* arg = Next_input_token(reader);
    if (!arg[0]) {
        const int global = level > 0x7FFFFFFFL ? 0x7FFFFFFF : level < -0x7FFFFFFFL ? -0x7FFFFFFF : int(level);
        SetMonitorLevel(global);
        if (global >= 0) PcPrintf("Monitor level %d\n", global);
        else PcPrintf("Database trace checks suppressed:  the next %d\n", -global);
        return true;
    }
    if (level < 0 || level > 255) {
        Console_error("Monitor level for parameters must be in range 0-255.");
        return true;
    }
    int set = 0;
    for (; arg[0]; arg = Next_input_token(reader)) {
        int arg_bad = 1;
        const long pnum = Parse_strict_int(arg, &arg_bad);
        if (!arg_bad) {
            // A number that names no parameter is passed over.
            if (pnum >= PNUM_FIRST && pnum <= PNUM_LAST) {
                const int pidx = Db_pidx(int(pnum));
                if (pidx >= 0) {
                    Set_param_monitor_level(pidx, int(level));
                    ++set;
                }
            }
        } else if (Is_all(arg)) {
            uint32_t count = 0;
            uint8_t* levels = Levels(&count);
            if (levels) std::memset(levels, int(level), count);
            PcPrintf("Monitor level %ld for every parameter\n", level);
            return true;
        }
    }
    PcPrintf("Monitor level %ld for %d parameter(s)\n", level, set);
    return true;
}
