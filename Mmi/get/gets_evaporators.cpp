// Value functions of the evaporator screens: this controller's unit address and the names of
// the sensors a circuit controls its temperature and ends its defrosts by.
#include <cstdio>
#include <initializer_list>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/index_args.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/moi.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "kernel/system.h"
#include "text/phrases.h"

namespace {

constexpr int MAX_CASES = 15;
constexpr int TERM_ON_OFF_INPUT = 2;
constexpr int TERM_DEFROST_SENSOR = 0;

int Current_sg() { return int(cur_dim.index[DIM_SG]); }
int Current_ct() { return int(cur_dim.index[DIM_CT]); }

void Set_int(int32_t v)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = v;
}

void Set_text(const char* s)
{
    std::snprintf(line_value.text, sizeof line_value.text, "%s", s);
}

// The name of the point that reference `ref` of case `ca` of the current circuit names; empty
// for a case outside the circuit's table or a reference without point.
void Set_point_name(uint16_t ref, uint16_t name_pnum, int ca)
{
    line_value.text[0] = 0;
    if (ca < 1 || ca > MAX_CASES) return;
    const int bp = Db_getval(ref, Current_sg(), Current_ct(), ca);
    if (last_get_err != AOK || bp <= 0) return;
    char name[LINE_VALUE_TEXT_SIZE] = {};
    if (Db_gets(name, name_pnum, BPINDEX, bp) != AOK) return;
    Set_text(name);
}

// Reads the method parameter as the line's number and names it: one of the fixed choices,
// else the point of case (method - fixed count + 1).
void Method_name(uint16_t method, std::initializer_list<uint16_t> fixed, void (*name_case)(int))
{
    const int n = Db_getval(method, Current_sg(), Current_ct());
    Set_int(n);
    if (n >= 0 && n < int(fixed.size())) {
        Set_text(Get_phrase(fixed.begin()[n]));
        return;
    }
    name_case(n - int(fixed.size()) + 1);
}

}  // namespace

void Get_38_address()
{
    Set_int(this_38_addr);
}

void Get_38case_control_sensor()
{
    Method_name(rfct_temp_cntl_method, {FPH_Min_Temp, FPH_Max_Temp, FPH_Average},
                [](int ca) { Set_point_name(rfct_case_temp, anlg_name, ca); });
}

void Get_term_control_sensor()
{
    Method_name(rfct_defr_term_method, {FPH_All, FPH_Any, FPH_Average, FPH_One_to_one}, [](int ca) {
        const int type = Db_getval(rfct_defr_term_type, Current_sg(), Current_ct());
        if (type == TERM_ON_OFF_INPUT)
            Set_point_name(rfct_defr_term, digi_name, ca);
        else if (type == TERM_DEFROST_SENSOR)
            Set_point_name(rfct_anlg_defr_term, anlg_name, ca);
        else
            Set_point_name(rfct_case_temp, anlg_name, ca);
    });
}
