// The user-interface services the database start needs, in their least working form until the
// user-interface task, the screen engine and the parameter hooks exist: the task's start
// progress and the clearing of the audit trail. Operator actions are recorded by the audit
// trail itself (Mmi/audit.h).
#pragma once

#include <cstdint>

#include "Mmi/audit.h"

// Start progress of the user-interface task: 0 before its first start, 1 after start phase
// 1, 2 after start phase 2.
extern uint8_t mmi_init_counter;

// Empties the audit trail: the audit parameters return to their defaults, the audit languages
// are kept.
void Clear_audit_trail();
