// What the user-interface task needs of the alternate display mode and the screen history, in
// their least working forms: the alternate mode stays off and the start screen is the main menu.
#pragma once

#include <cstdint>

#include "network/nodes/generic_writes.h"
#include "network/nodes/init_messages.h"
#include "network/nodes/node_download.h"
#include "network/nodes/node_requests.h"

struct task_msg;

void Make_alt_key_sequence();     // leaves both rows of key_seq_alt empty
void Toggle_alt_mode();
void Cancel_alt_mode();
uint8_t Alt_translate_click(uint8_t key);
extern uint8_t back_door_open;
extern uint8_t view_code_entered;
extern int32_t miso_ro_upgrade_errors;
