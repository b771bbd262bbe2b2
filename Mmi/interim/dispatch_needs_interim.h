// What the key dispatch needs of the audit trail, the
// grid widget, the alternate display, the user-interface task's timers and the device
// library, in their least working forms. Each issue that builds
// one of them replaces its part of this file.
#pragma once

#include <cstdint>

#include "Mmi/grid.h"

// Audit trail: Audit_commit and the pending entry text, for the callers of this file.
#include "Mmi/audit.h"
// Alternate display mode (developer views): off; its key handler takes nothing.
extern uint8_t alt_display_mode;
void Alt_key(uint8_t key);
// Key callback of the point-limit message boxes: "5" closes the box; no key goes further.
uint8_t Upgrade_errors_key(uint8_t key);

// Position within the alternate key sequence; non-zero while the sequence is under way.
extern int32_t key_idx_alt;

// Timer ids of the user-interface task (0: not created). The task creates them.
extern int32_t mmi_timer_close_dlg_id;
extern int32_t mmi_timer_enter_nav;
// Stops a timer of the user-interface task; an id of 0 (not created) is left alone.
void Stop_mmi_timer(int32_t timer_id);

// Device library: reloads the device descriptions in the current language. No description
// files are kept yet, so nothing is reloaded; the calls are counted.
void Reload_device_library();
extern int32_t device_library_reloads;
// The name of parameter pnum of the device description in slot fx (English, or the user's
// text when octl_gn_user_enable is set) into out (size bytes). No descriptions yet: empty.
void Device_param_name(int fx, int pnum, char* out, int size);

// Audit context of a grid cell edit: the node's name, its description slot and parameter.
extern char audit_alt_name[AUDIT_LINE_SIZE];
extern int32_t audit_alt_fx;
extern int32_t audit_alt_pnum;
