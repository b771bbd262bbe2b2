// The user connection of this instance (least form: always the local connection).
#include "network/least/user_connection.h"

uint8_t this_uconn = 1;
