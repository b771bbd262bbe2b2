// Least form of the history display conversion: see the header.
#include "history/least/display_conversion.h"

#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/pnum.h"

// Tests range, create time and data type in that order before converting, because a create time of
// 0 marks a point that does not exist and whose type means nothing.
int32_t Hist_sample_to_display_int(int32_t raw, int ldp)
{
    if (ldp < 1 || ldp > 600)
        return raw;
    if (Db_getval(hist_ldp_create_time, ldp) == 0)
        return raw;
    const int32_t type = Db_getval(hist_ldp_data_type, ldp);
    if (type != 2 && type != 15)
        return raw;
    return Fmt_int_to_display(raw, int(Db_getval(hist_ldp_param_type, ldp)));
}
