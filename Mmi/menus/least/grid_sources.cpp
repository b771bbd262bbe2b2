// Least forms of the device-grid and graph-screen services: see the header.
#include "Mmi/menus/least/grid_sources.h"

#include "Database/catalogue/catalogue.h"
#include "Database/engine_types.h"
#include "Mmi/dispatch.h"
#include "Mmi/graphs.h"
#include "Mmi/grid.h"
#include "Mmi/menus/callbacks.h"

int32_t view_qr7_rw = 0;
uint8_t update_qr7_now = 0;
void Get_neutral_zone_graph() { Draw_neutral_zone_graph(cur_dim.index[DIM_SG]); }
