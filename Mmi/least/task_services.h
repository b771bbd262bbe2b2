// What the user-interface task needs of the alternate display mode, the node link's
// multi-step sequences and the screen history, in their least working forms: the alternate
// mode stays off, the node steps end their sequence (busy := 0) and the start screen is the
// main menu.
#pragma once

#include <cstdint>

struct task_msg;

void Make_alt_key_sequence();     // leaves both rows of key_seq_alt empty
void Toggle_alt_mode();
void Cancel_alt_mode();
uint8_t Alt_translate_click(uint8_t key);
void Set_pending_node(int phrase, int flag);
void Node_init_step(int kind, int arg);
void Gn_download_step(int arg);
void Gn_upload_step(int arg);
void Ct_init_step(int arg);
void Store_node_values(int kind, const task_msg* msg);
extern uint8_t back_door_open;
extern uint8_t view_code_entered;
extern int32_t miso_ro_upgrade_errors;
// The upload sequence's state flag of the node link (253: go on with the next node).
extern int32_t octl_upload_flag;
// Test access: the last Set_pending_node arguments.
extern int32_t pending_node_phrase, pending_node_flag;
