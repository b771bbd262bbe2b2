// Global writes of a control cycle's working values that are left out when the element already
// holds the value, for floats as Gl_putval_changed (Database/db_access.h) does for integers.
#pragma once

#include "Database/db_access.h"

// Left out when the element reads back exactly `value`: the write would convert it into the
// same stored tenths, so it would store nothing, forward nothing and run the change hook with
// nothing changed. For parameters whose change hook does nothing for an unchanged value. A
// value the element cannot hold exactly is always written. Returns AOK when nothing needed
// writing.
template <class... I>
inline int Gl_putfval_changed(float value, uint16_t pnum, I... idx)
{
    if (Db_getfval(pnum, idx...) == value && last_get_err == AOK) return AOK;
    return Gl_putfval(value, pnum, idx...);
}
