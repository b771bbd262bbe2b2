// The start of the site logic; see site_install.h.
#include "site/site_install.h"

#include "site/energy.h"
#include "site/site_alarms.h"

void Site_install()
{
    Emon_reset();
    Site_alarms_reset();
}
