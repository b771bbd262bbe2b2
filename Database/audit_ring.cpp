// The audit trail's storage; see audit_ring.h.
#include "Database/audit_ring.h"

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/pnum.h"

// Resets the `audu_` and `audt_` parameters to their defaults, saving the language switches first
// and writing them back, since the second reset covers them.
void Clear_audit_trail()
{
    uint8_t enabled[AUDIT_LANGS];
    for (int l = 0; l < AUDIT_LANGS; ++l)
        enabled[l] = uint8_t(Db_getval(audt_lang_enabl, l + 1));
    Db_default_prefix("audu_");
    Db_default_prefix("audt_");
    for (int l = 0; l < AUDIT_LANGS; ++l)
        Db_putval(enabled[l], audt_lang_enabl, l + 1);
}
