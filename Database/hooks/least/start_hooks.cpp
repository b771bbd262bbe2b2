// The least form of the parameter hooks of the database start; see start_hooks.h.
#include "Database/hooks/least/start_hooks.h"

#include <cstring>

#include "Database/defaults.h"
#include "Database/pdef.h"
#include "kernel/start_ui.h"
#include "kernel/system.h"

int Dbsy_simple_global_command_hook(param_change_ctx* ctx)
{
    const int pidx = Db_pidx(dbsy_simple_global_command);
    if (!ctx || pidx < 0) return 0;
    // The element is a text of the record's size; copy it bounded, never trusting a terminator.
    char text[80] = "";
    const size_t size = pdef[pidx].esize < sizeof text ? pdef[pidx].esize : sizeof text - 1;
    const char* value = reinterpret_cast<const char*>(ctx->value);
    if (!value) return 0;
    std::memcpy(text, value, size);
    text[size] = 0;
    if (std::strncmp(text, "DBINIT ", 7) == 0) {
        const char* prefix = text + 7;
        while (*prefix == ' ' || *prefix == '\t' || *prefix == '\n' || *prefix == '\r' ||
               *prefix == '\v' || *prefix == '\f')
            ++prefix;
        if (*prefix) Db_default_prefix(prefix);
    } else if (std::strcmp(text, "CLEARAUDITTRAIL") == 0) {
        start_ui.clear_audit_trail();
    } else if (std::strcmp(text, "LOAD430TEXTUPD") == 0 && unit_type == UNIT_CONTROLLER) {
        start_ui.reload_text_update();
    }
    return 0;
}

void Attach_simple_global_command_hook()
{
    const int pidx = Db_pidx(dbsy_simple_global_command);
    if (pidx >= 0 && !Db_change_hook(pidx))
        db_change_hook_override[pidx] = Dbsy_simple_global_command_hook;
}
