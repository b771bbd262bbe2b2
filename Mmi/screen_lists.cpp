// The storage of the screen lists and cells (see screen_lists.h), empty at start.
#include "Mmi/screen_lists.h"

bdpt_list_entry bdpt_list[BDPT_LIST_MAX];
uint8_t bdpt_list_len = 0;
uint8_t evap_num = 0;
int32_t mmi_cells[MMI_CELL_COUNT];
int32_t jqv_ovrds[JQV_OVRDS_COUNT] = {};
uint8_t printing_alarms = 0;
uint8_t read_write = 0;
int32_t calpt_menu_mode = 0;
dimension_list local_dim{};
