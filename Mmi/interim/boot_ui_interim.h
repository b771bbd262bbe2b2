// The user-interface services the database start needs, in their least working form until the
// user-interface task, the screen engine and the audit trail exist: the task's start progress
// and the recording of operator actions.
#pragma once

#include <cstdint>

// Start progress of the user-interface task: 0 before its first start, 1 after start phase
// 1, 2 after start phase 2.
extern uint8_t mmi_init_counter;

// Records an operator action by its phrase code. Here the latest code and a count are kept and
// the action goes to the developer trace.
void Audit_action(uint16_t code, const char* before, const char* after);
// Empties the audit trail.
void Clear_audit_trail();

// Test access: the latest recorded action code (0 none) and the actions since the trail was
// cleared.
uint16_t Audit_last_action();
int Audit_action_count();
