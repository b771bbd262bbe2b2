// The least form of the history services; see history_services.h. The logged data points live
// in the database's hist_ldp_* records; samples are not kept yet, so deleting a point clears
// only its records.
#include "history/least/history_services.h"

#include <cstdio>

#include "Database/db_access.h"
#include "text/phrases.h"
#include "kernel/shell.h"

// Manages logged data points in the hist_ldp_ records, where a non-zero create time marks a slot
// as used. Hist_init counts the used slots and corrects the stored total, Hist_create_ldp checks a
// given slot or fills the first free one, and Hist_delete_ldp puts a slot's fields back to their
// defaults.
void Hist_init()
{
    int used = 0;
    for (int i = 1; i <= HIST_MAX_LDPS; ++i)
        if (Db_getval(hist_ldp_create_time, i) != 0) ++used;
    const int stored = Db_getval(hist_num_of_ldps);
    if (stored != used) {
        PcPrintf("Fixed bad hist_num_of_ldps (%d=>%d)\n", stored, used);
        Db_putval(used, hist_num_of_ldps);
    }
}

void Alarm_report_hook() {}

uint8_t Hist_create_ldp(uint16_t pnum, uint8_t node_type, uint8_t rate, uint8_t arg1, uint8_t arg2,
                        uint8_t arg3, uint32_t create_time, uint16_t ldp)
{
    if (ldp > HIST_MAX_LDPS) return 0;
    const uint8_t args[3] = {arg1, arg2, arg3};
    // The check compares only what identifies the point. The rate and create time passed in are
    // ignored, so a point stored with another rate still matches.
    if (ldp != 0) {
        if (Db_getval(hist_ldp_create_time, ldp) == 0) return 0;
        if (Db_getval(hist_ldp_param_num, ldp) != pnum) return 0;
        if (Db_getval(hist_ldp_node_type, ldp) != node_type) return 0;
        for (int a = 0; a < 3; ++a)
            if (Db_getval(hist_ldp_param_args, ldp, a + 1) != args[a]) return 0;
        return 1;
    }
    for (int i = 1; i <= HIST_MAX_LDPS; ++i) {
        if (Db_getval(hist_ldp_create_time, i) != 0) continue;
        // A create time of 0 would leave the slot looking free and the next creation would reuse
        // it, so 0 is stored as 1.
        Db_putval(int32_t(create_time ? create_time : 1), hist_ldp_create_time, i);
        Db_putval(pnum, hist_ldp_param_num, i);
        Db_putval(node_type, hist_ldp_node_type, i);
        Db_putval(rate, hist_ldp_samp_rate, i);
        for (int a = 0; a < 3; ++a) Db_putval(args[a], hist_ldp_param_args, i, a + 1);
        return 1;
    }
    return 0;
}

void Hist_delete_ldp(uint16_t ldp)
{
    if (ldp < 1 || ldp > HIST_MAX_LDPS) return;
    Db_putdefault(hist_ldp_create_time, int(ldp));
    Db_putdefault(hist_ldp_param_num, int(ldp));
    Db_putdefault(hist_ldp_node_type, int(ldp));
    Db_putdefault(hist_ldp_samp_rate, int(ldp));
    Db_putdefault(hist_ldp_param_args, int(ldp), ALL);
}
