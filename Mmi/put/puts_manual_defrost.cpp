// The manual defrost of the selected circuit, with the limit on electric defrosts that may run
// at the same time in a suction group. With the limit on, a request to defrost builds the
// minute-by-minute profile of the electric defrosts already scheduled in the rack, adds the
// requested defrost from the current minute on and asks for a confirmation when some minute
// would count more defrosts than the limit allows.
#include "Mmi/put/puts_manual_defrost.h"

#include <cstdio>
#include <cstring>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "text/phrases.h"

namespace {

constexpr int32_t KIND_OWN_BOARDS = 0;
constexpr int32_t KIND_CASE_52X = 2;
constexpr int32_t MANUAL_ON = 1;
constexpr int32_t MANUAL_OFF = 2;
constexpr int32_t MANUAL_ON_52X = 3;
constexpr int32_t ALGO_DEFROSTING = 3;
constexpr int32_t ALGO_MANUAL_DEFROST = 4;
constexpr int32_t DEFROST_ELECTRIC = 4;
constexpr int MAX_GROUPS_PER_RACK = 5;
constexpr int MAX_STARTS = 12;

uint8_t profile[DEFROST_PROFILE_MINUTES];

int32_t Sel(int dim) { return cur_dim.index[dim]; }

// Adds 1 to each minute from first while it is below the end of the day and below
// first + length. With a limit of 0 or more, stops as soon as a minute counts more than
// limit and returns true; a limit below 0 only counts.
bool Add_defrost(int32_t first, int32_t length, int32_t limit)
{
    if (first < 0) return false;
    for (int32_t m = first; m < DEFROST_PROFILE_MINUTES && m < first + length; ++m) {
        if (profile[m] < 255) ++profile[m];
        if (limit >= 0 && profile[m] > limit) return true;
    }
    return false;
}

void Add_scheduled(uint16_t starts_pnum, int32_t sg, int32_t ct, int32_t count, int32_t length)
{
    if (count > MAX_STARTS) count = MAX_STARTS;
    for (int32_t n = 1; n <= count; ++n) {
        const int32_t start = Db_getval(starts_pnum, int(sg), int(ct), int(n));
        if (start < 0) continue;
        Add_defrost((start / 100) * 60 + start % 100, length, -1);
    }
}

// The electric defrosts scheduled for circuit ct of group sg, into the profile.
void Add_circuit(int32_t sg, int32_t ct)
{
    switch (Db_getval(rfct_type, int(sg), int(ct))) {
    case 0:
    case 1:
    case 6:
        if (Db_getval(rfct_defr_type, int(sg), int(ct)) != DEFROST_ELECTRIC) return;
        Add_scheduled(rfct_defr_start_time, sg, ct, Db_getval(rfct_defr_num_per_day, int(sg), int(ct)),
                      Db_getval(rfct_defr_interval, int(sg), int(ct)));
        return;
    case 2:
        if (Db_getval(rf52_defr_cntl, int(sg), int(ct)) == 0 || Db_getval(rf52_defr_is_electric, int(sg), int(ct)) == 0)
            return;
        Add_scheduled(rf52_defr_start_time_sp, sg, ct, Db_getval(rf52_defr_num_per_day_sp, int(sg), int(ct)),
                      Db_getval(rf52_defr_duration_sp, int(sg), int(ct)));
        return;
    default:
        return;
    }
}

uint8_t Confirm_manual_defrost(uint8_t key)
{
    if (key == '1') {
        Gl_putval(MANUAL_ON, rfct_manual_defr_state, DIMLIST, &cur_dim);
    } else if (key == '2') {
        audit_mode = 0;
    } else {
        return 0;
    }
    Message_box(0, nullptr, nullptr, nullptr);
    return 0;
}

void Store(int32_t kind)
{
    if (kind == KIND_OWN_BOARDS) Put_mmi_fld();
    else Put_521_fld();
}

}  // namespace

const uint8_t* Defrost_profile() { return profile; }

bool Manual_defrost_exceeds_limit(int32_t kind)
{
    std::memset(profile, 0, sizeof profile);
    const int32_t rk = Sel(DIM_RK), sg = Sel(DIM_SG), ct = Sel(DIM_CT);
    int32_t groups = Db_getval(refr_num_of_sctn_grps_per_rack, int(rk));
    if (groups > MAX_GROUPS_PER_RACK) groups = MAX_GROUPS_PER_RACK;
    for (int32_t i = 1; i <= groups; ++i) {
        const int32_t g = Db_getval(refr_sctn_grp_index, int(rk), int(i));
        if (g < 1) continue;
        const int32_t circuits = Db_getval(rfct_num_of_circuits, int(g));
        for (int32_t c = 1; c <= circuits; ++c)
            if (g != sg || c != ct) Add_circuit(g, c);
    }
    const int32_t length = kind == KIND_OWN_BOARDS ? Db_getval(rfct_manual_defr_interval, int(sg), int(ct))
                                                   : Db_getval(wk52_manual_max_def_period, DIMLIST, &cur_dim);
    int32_t limit = Db_getval(rfct_defr_auto_sched_max, int(sg));
    if (limit < 0) limit = 0;
    return Add_defrost(Db_getval(syst_current_day_min), length, limit);
}

void Set_manual_defrost()
{
    const int32_t kind = Db_getval(rfct_type, DIMLIST, &cur_dim);
    const int32_t v = line_value.value;
    const bool limit_on = Db_getval(rfct_defr_auto_sched_enable, int(Sel(DIM_SG))) != 0;
    bool check = false;
    if (kind == KIND_OWN_BOARDS) {
        check = limit_on && v == MANUAL_ON;
        if (!check) {
            const int32_t algo = Db_getval(rfct_algo_status, DIMLIST, &cur_dim);
            if (v == MANUAL_OFF && algo != ALGO_DEFROSTING && algo != ALGO_MANUAL_DEFROST) return;
            Put_mmi_fld();
            return;
        }
    } else if (kind == KIND_CASE_52X) {
        check = limit_on && (v == MANUAL_ON || v == MANUAL_ON_52X);
        if (!check) {
            Put_521_fld();
            return;
        }
    } else {
        return;
    }
    if (Manual_defrost_exceeds_limit(kind)) {
        char text[256];
        std::snprintf(text, sizeof text, " \n%s\n%s\n%s\n\n   %s\n   %s\n\n ", Get_phrase(FPH_This_operation_will_exceed),
                      Get_phrase(FPH_The_maximum_allowed_concurrent), Get_phrase(FPH_Electric_defrosts_exclaim),
                      Get_phrase(FPH_Press_1_to_continue), Get_phrase(FPH_Press_2_to_cancel));
        Message_box(-1, Confirm_manual_defrost, text, Get_phrase(FPH_Manual_Defrost));
        return;
    }
    Store(kind);
}
