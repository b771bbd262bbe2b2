// The least form of the user-interface services of the database start; see boot_ui_interim.h.
#include "Mmi/interim/boot_ui_interim.h"

#include "Mmi/phrases.h"
#include "kernel/shell.h"

uint8_t mmi_init_counter = 0;

namespace {
uint16_t last_action = 0;
int action_count = 0;
}  // namespace

void Audit_action(uint16_t code, const char* before, const char* after)
{
    last_action = code;
    ++action_count;
    // The texts are not traced: an action's before and after texts may hold access codes.
    PcPrintf("Audit: %s\n", Get_phrase(code));
    (void)before;
    (void)after;
}

void Clear_audit_trail()
{
    last_action = 0;
    action_count = 0;
}

uint16_t Audit_last_action() { return last_action; }
int Audit_action_count() { return action_count; }
