// The start of the site logic: the module state of energy monitoring and of the site alarm
// checks returns to its start, as at power-up.
#pragma once

void Site_install();
