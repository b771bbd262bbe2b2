// The global command hook; see global_command_hook.h.
#include "Database/hooks/global_command_hook.h"

#include <cstdarg>
#include <cstring>

#include "Database/db_access.h"
#include "Database/hooks/calc_steps.h"
#include "Database/hooks/hook_contract.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "alarms/alarm_ring.h"
#include "history/ldp_config.h"
#include "kernel/bytes.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "site/calc_table.h"

namespace {
constexpr int STATUS_REFUSED = 6;
constexpr uint32_t CALPT_COUNT = 96;
constexpr uint32_t LAST_CODE = 248;
constexpr uint8_t CLASS_UNITS = 9;
constexpr uint8_t CLASS_STYLE = 10;
constexpr int FORMULA_LINES = 13;
constexpr int LINE_SIZE = 8;
constexpr int DESC_SIZE = 18;
constexpr int GLOBAL_COMMAND_RESET_ACCESS = 31;
constexpr uint32_t CLEAR_MODE_ALL_UNITS = 4;
constexpr uint32_t CLEAR_MODE_THIS_UNIT = 3;
constexpr int32_t ACCESS_RESET_LEVEL = 50;

// A code argument: 0, or a code of the table of the class given.
bool Code_of_class(uint32_t code, uint8_t cls)
{
    return code == 0 || (code <= LAST_CODE && calc_token_table[code].group == cls);
}

// A forced raw write of one element (the change hook sees the forced flag).
int Force_raw(const uint8_t* in, uint16_t pnum, ...)
{
    va_list ap;
    va_start(ap, pnum);
    intptr_t slots[DB_ARG_SLOTS] = {};
    Db_pass_index_count(2);
    const int status = Db_write(OP_DB_FORCEVAL, DB_RAW, in, pnum, &ap, slots);
    Db_pass_index_count(-1);
    va_end(ap);
    return status;
}

// Every user code and account code back to its default, then account position 1 of every
// code slot to level 50. The codes themselves never reach a trace or a log line.
void Reset_access_codes()
{
    Db_putdefault(syst_auth_codes, ALL);
    Db_putdefault(syst_acct_codes, ALL, ALL);
    Db_putval(ACCESS_RESET_LEVEL, syst_acct_codes, ALL, 1);
}

int Restore_formula(uint8_t* cmd)
{
    const uint32_t point = get_u32le(cmd + 4);
    const uint32_t units = get_u32le(cmd + 8);
    const uint32_t style = get_u32le(cmd + 12);
    if (point < 1 || point > CALPT_COUNT || !Code_of_class(units, CLASS_UNITS) || !Code_of_class(style, CLASS_STYLE)) {
        PcPrintf("ERROR: restore of calculated point %u refused (units %u, style %u)\n", unsigned(point),
                 unsigned(units), unsigned(style));
        return STATUS_REFUSED;
    }
    const int c = int(point);
    if (uint32_t(Db_getval(cal_formula_units, c)) != units) Db_putval(int32_t(units), cal_formula_units, c);
    if (uint32_t(Db_getval(cal_formula_style, c)) != style) Db_putval(int32_t(style), cal_formula_style, c);
    char desc[DESC_SIZE + 1] = {};
    Db_gets(desc, cal_restore_desc);
    Db_puts(desc, cal_formula_desc, c);
    uint8_t lines[FORMULA_LINES][LINE_SIZE] = {};
    for (int k = 1; k <= FORMULA_LINES; ++k) {
        Db_geta(lines[k - 1], cal_restore_line, k);
        // Only a line that differs is written: the line hook refuses a write of an empty line
        // that is already empty, and a restore of an unchanged line has nothing to do.
        uint8_t now[LINE_SIZE] = {};
        Db_geta(now, cal_formula_line, c, k);
        if (std::memcmp(now, lines[k - 1], LINE_SIZE) != 0) Db_puta(lines[k - 1], cal_formula_line, c, k);
    }
    // The first step once more, forced, so that the formula's own hook checks and completes the
    // restored formula; without that hook the step check runs here.
    Force_raw(lines[0], cal_formula_line, c, 1);
    const int pidx = Db_pidx(cal_formula_line);
    if (pidx >= 0 && !Db_change_hook(pidx)) Check_misc_conversion_steps(c);
    return 0;
}

}  // namespace

int Dbsy_global_command_hook(param_change_ctx* ctx)
{
    const int pidx = Db_pidx(dbsy_global_command);
    if (!ctx || pidx < 0 || ctx->flag == 0) return 0;
    uint8_t* cmd = pdef[pidx].value;
    const int32_t code = int32_t(get_u32le(cmd));
    uint8_t result = 0;
    if (code >= 1 && code <= 4 && Hist_global_command(cmd, &result)) {
        Hist_set_command_result(result);
    } else if (code == GLOBAL_COMMAND_RESTORE_FORMULA) {
        const int status = Restore_formula(cmd);
        if (status != 0) return status;
    } else if (code == GLOBAL_COMMAND_CLEAR_ALARM_LOG) {
        Clear_alarm_log(int(get_u32le(cmd + 4)));
        if (get_u32le(cmd + 4) == CLEAR_MODE_ALL_UNITS && unit_type == UNIT_CONTROLLER) {
            // The controller of unit 0 clears its own log only once the network has it.
            if (this_unit_addr == 0) {
                put_u32le(cmd + 4, CLEAR_MODE_THIS_UNIT);
                put_u32le(ctx->new_bytes + 4, CLEAR_MODE_THIS_UNIT);
            }
            Notify_param_change(ctx);
        }
    } else if (code == GLOBAL_COMMAND_RESET_ACCESS) {
        Reset_access_codes();
    } else {
        PcPrintf("ERROR: global command %d is not known\n", int(code));
        return STATUS_REFUSED;
    }
    put_u32le(cmd, uint32_t(-code));
    return 0;
}
