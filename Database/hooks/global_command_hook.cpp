// The global command hook; see global_command_hook.h.
#include "Database/hooks/global_command_hook.h"

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "history/ldp_config.h"
#include "kernel/bytes.h"

namespace {
constexpr int32_t CMD_RESTORE_FORMULA = 21;
constexpr int STATUS_REFUSED = 6;
constexpr uint32_t CALPT_COUNT = 96;
constexpr uint32_t LAST_CODE = 248;
constexpr int FORMULA_LINES = 13;
constexpr int LINE_SIZE = 8;
constexpr int DESC_SIZE = 18;
}  // namespace

int Dbsy_global_command_hook(param_change_ctx* ctx)
{
    const int pidx = Db_pidx(dbsy_global_command);
    if (!ctx || pidx < 0)
        return 0;
    uint8_t* cmd = pdef[pidx].value;
    uint8_t result = 0;
    if (Hist_global_command(cmd, &result)) {
        Hist_set_command_result(result);
        put_u32le(cmd, uint32_t(-int32_t(get_u32le(cmd))));
        return 0;
    }
    if (int32_t(get_u32le(cmd)) != CMD_RESTORE_FORMULA)
        return 0;
    const uint32_t point = get_u32le(cmd + 4);
    const uint32_t units = get_u32le(cmd + 8);
    const uint32_t style = get_u32le(cmd + 12);
    if (point < 1 || point > CALPT_COUNT || units > LAST_CODE || style > LAST_CODE)
        return STATUS_REFUSED;
    const int c = int(point);
    if (uint32_t(Db_getval(cal_formula_units, c)) != units)
        Db_putval(int32_t(units), cal_formula_units, c);
    if (uint32_t(Db_getval(cal_formula_style, c)) != style)
        Db_putval(int32_t(style), cal_formula_style, c);
    char desc[DESC_SIZE + 1] = {};
    Db_gets(desc, cal_restore_desc);
    Db_puts(desc, cal_formula_desc, c);
    for (int k = 1; k <= FORMULA_LINES; ++k) {
        uint8_t line[LINE_SIZE] = {};
        Db_geta(line, cal_restore_line, k);
        Db_puta(line, cal_formula_line, c, k);
    }
    put_u32le(cmd, uint32_t(-CMD_RESTORE_FORMULA));
    return 0;
}

void Attach_global_command_hook()
{
    const int pidx = Db_pidx(dbsy_global_command);
    if (pidx >= 0 && !Db_change_hook(pidx))
        db_change_hook_override[pidx] = Dbsy_global_command_hook;
}
