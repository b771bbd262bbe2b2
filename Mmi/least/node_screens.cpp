// Least form of the defrost unit service screen's state (see node_screens.h).
#include "Mmi/least/node_screens.h"

int32_t jqv_ovrds[JQV_OVRDS_COUNT] = {};
