// The change hook of the audit ring `audt_blocks`, in its least working form until the
// parameter hooks are built: it advances the write position after every stored record and
// keeps the entry number, the view and the screen up to date. The parameter hooks, once built,
// link their own hook into the definition table in its place.
#pragma once

#include "Database/engine_types.h"

// After record n is stored: `audt_next_bnum` := n + 1 (after 3000: 1, with `audt_is_wrapped`
// := 1) and that record is marked free; a head sets `audu_final_anum` element 1 to its
// number; writing the viewed record resets the view to the oldest entry; the audit trail
// screen is asked to redraw its values. Always accepts (0).
int Audt_blocks_hook(param_change_ctx* ctx);

// Attaches Audt_blocks_hook unless the ring parameter already has a change hook.
void Attach_audit_ring_hook();
