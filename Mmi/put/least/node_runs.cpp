// Least form: the run flags are plain storage. The data request lives with the entry
// functions' shared routines (Mmi/put/entry_family.cpp).
#include "Mmi/put/least/node_runs.h"

uint8_t multi_node_init = 0;
uint8_t multi_node_upload = 0;
uint8_t qmc_upload_flag = 0;
int32_t pending_dialog_snum = 0;
