// The change hook of the connection table syst_uconn_info, in its least working form until the
// parameter hooks are built: it keeps syst_num_of_connected_units equal to the number of the
// four entries that are in use (not 255), the unit's own entry included. Nothing else of the
// hook (access levels, menus, titles) is done here.
#pragma once

struct param_change_ctx;

int Syst_uconn_info_hook(param_change_ctx* ctx);
// Attaches the hook unless the parameter already has one, and counts the table once.
void Attach_uconn_hook();
// Recounts syst_num_of_connected_units from the table.
void Count_connected_units();
