// Least form: plain storage, see the header.
#include "Mmi/put/least/screen_modes.h"

uint8_t printing_alarms = 0;
uint8_t read_write = 0;
int32_t calpt_menu_mode = 0;
dimension_list local_dim{};
