// Least working forms of the generic-device screen services (see the header).
#include "Mmi/put/least/generic_device_screens.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Mmi/dispatch.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "network/devices/device_slot.h"

const char qr7_device[] = "CASE";
