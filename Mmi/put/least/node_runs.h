// Least form of what the node service puts need of the screen-entry functions and the
// progress screen of node downloads: the run flags the progress screen's entry function reads
// (plain storage here; nothing reads them yet), the next dialog a put function asks for, and the
// request for a networked controller's values with a list of object numbers (entry_family.h).
#pragma once

#include <cstdint>

#include "Mmi/put/entry_family.h"  // Request_node_data

// The node type whose download (resp. upload) to every node of its type runs; 0 none.
extern uint8_t multi_node_init;
extern uint8_t multi_node_upload;
// Set while the values of a controller are read back (upload of its settings).
extern uint8_t qmc_upload_flag;
// The next dialog to show: a screen key (group x 10000 + number); 0 none. Nothing opens it
// yet.
extern int32_t pending_dialog_snum;
