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
generic_device_put_rec generic_device_last_put{};

int Put_generic_device_value(char* out, int size, int kind, int slot, int param)
{
    generic_device_last_put.calls++;
    generic_device_last_put.kind = kind;
    generic_device_last_put.slot = slot;
    generic_device_last_put.param = param;
    generic_device_last_put.value = line_value.value;
    if (out && size > 0)
        out[0] = 0;
    return 0;
}

int Grid_device_slot() { return 0; }

void Get_neutral_zone_graph() { Draw_neutral_zone_graph(cur_dim.index[DIM_SG]); }

// The overview grid's rows come from its owner's row callback, asked again whenever fresh data
// was requested (`update_qr7_now`); the refrigeration screens, once built, fill them from
// the circuits.
void Get_evap_list_grid()
{
    grid_rec* g = Get_current_grid();
    if (!g)
        return;
    if (update_qr7_now && g->row_callback) {
        update_qr7_now = 0;
        g->row_callback(g->selected_row - g->top_row);
    }
    Attach_grid(g, global_v_fld);
}

