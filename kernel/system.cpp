// System-wide state of this unit.
#include "kernel/system.h"

int unit_type = UNIT_CONTROLLER;
int this_unit_addr = 0;
int this_38_addr = 0;
int this_38_connport = 0;
int rs485_or_eth485 = 0;
bool ok_to_access_db = false;
