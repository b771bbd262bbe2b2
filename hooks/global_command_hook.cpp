// The global command hook; see global_command_hook.h.
#include "hooks/global_command_hook.h"

#include <cstring>

#include "Database/db_access.h"
#include "hooks/calc_steps.h"
#include "hooks/hook_contract.h"
#include "hooks/hook_support.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Database/value_refusal.h"
#include "alarms/alarms.h"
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

// Every user code and account code back to its default, then account position 1 of every
// code slot to level 50. The codes themselves never reach a trace or a log line.
void Reset_access_codes()
{
    Db_putdefault(syst_auth_codes, ALL);
    Db_putdefault(syst_acct_codes, ALL, ALL);
    Db_putval(ACCESS_RESET_LEVEL, syst_acct_codes, ALL, 1);
}

// What a restore replaces: the point's units, style, description and formula steps.
struct formula_record {
    int32_t units = 0;
    int32_t style = 0;
    uint8_t desc[DESC_SIZE] = {};
    uint8_t lines[FORMULA_LINES][LINE_SIZE] = {};
};

formula_record Stored_formula(int c)
{
    formula_record r;
    r.units = Db_getval(cal_formula_units, c);
    r.style = Db_getval(cal_formula_style, c);
    if (const uint8_t* d = Element_bytes(cal_formula_desc, c)) std::memcpy(r.desc, d, DESC_SIZE);
    for (int k = 1; k <= FORMULA_LINES; ++k)
        if (const uint8_t* l = Element_bytes(cal_formula_line, c, k)) std::memcpy(r.lines[k - 1], l, LINE_SIZE);
    return r;
}

// Stores the record straight into the point's elements (no hook runs; each change is counted).
void Store_formula(int c, const formula_record& r)
{
    Store_direct(cal_formula_units, r.units, c);
    Store_direct(cal_formula_style, r.style, c);
    Store_raw_direct(cal_formula_desc, r.desc, DESC_SIZE, c);
    for (int k = 1; k <= FORMULA_LINES; ++k) Store_raw_direct(cal_formula_line, r.lines[k - 1], LINE_SIZE, c, k);
}

int Restore_formula(uint8_t* cmd)
{
    const uint32_t point = get_u32le(cmd + 4);
    const uint32_t units = get_u32le(cmd + 8);
    const uint32_t style = get_u32le(cmd + 12);
    if (point < 1 || point > CALPT_COUNT || !Code_of_class(units, CLASS_UNITS) || !Code_of_class(style, CLASS_STYLE)) {
        Note_hook_refusal("restore of calculated point %u refused (units %u, style %u)", unsigned(point),
                          unsigned(units), unsigned(style));
        return STATUS_REFUSED;
    }
    const int c = int(point);
    const formula_record before = Stored_formula(c);
    formula_record restored;
    restored.units = int32_t(units);
    restored.style = int32_t(style);
    if (const uint8_t* d = Element_bytes(cal_restore_desc)) std::memcpy(restored.desc, d, DESC_SIZE);
    for (int k = 1; k <= FORMULA_LINES; ++k)
        if (const uint8_t* l = Element_bytes(cal_restore_line, k)) std::memcpy(restored.lines[k - 1], l, LINE_SIZE);
    Store_formula(c, restored);
    // The first step once more, forced, so that the formula's own hook checks and completes the
    // restored formula; without that hook the step check runs here.
    const int status = Force_raw_element(restored.lines[0], cal_formula_line, c, 1);
    if (status != AOK) {
        // A formula its hook refuses is not restored: the point keeps the one it had.
        Store_formula(c, before);
        Note_hook_refusal("restore of calculated point %d refused by its formula check (status %d)", c, status);
        return STATUS_REFUSED;
    }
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
        Note_hook_refusal("global command %d is not known", int(code));
        return STATUS_REFUSED;
    }
    put_u32le(cmd, uint32_t(-code));
    return 0;
}
