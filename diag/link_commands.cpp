// Console commands that send requests over the unit link; see link_commands.h.
#include "diag/link_commands.h"

#include <cstring>

#include "diag/console.h"
#include "kernel/line_reader.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/system.h"
#include "network/link_task.h"

namespace {

constexpr uint16_t CODE_RUN_COMMAND = 826;
constexpr int DATABASE_TASK = 200;
constexpr int REQUEST_CLASS = 3;
constexpr uint8_t OPTION_RUN = 2;

}  // namespace

bool Run38_command(const char*, line_reader* r)
{
    // The command text is the rest of the line from its first token on, taken unchanged.
    int start = r->line_pos;
    while (start < r->line_len && std::strchr(r->blanks, r->line[start]) != nullptr) ++start;
    const int length = r->line_len - start;
    while (*Next_input_token(r) != 0) {
    }
    if (length <= 0 || length + 1 > TASK_MSG_MAX_PAYLOAD) {
        Console_error("Syntax :  RUN38 command [args..]\n"
                      "Example:  RUN38 READHIST 598 12  (get hist pages 598-600,2001-2009)");
        return false;
    }
    task_msg* msg = Link_buffer();
    Link_header(msg, CODE_RUN_COMMAND, uint16_t(this_unit_addr * 256 + DATABASE_TASK),
                uint16_t(this_38_addr * 256 + DATABASE_TASK), 0, 0, this_38_connport,
                REQUEST_CLASS, OPTION_RUN);
    std::memcpy(Msg_payload(msg), r->line + start, size_t(length));
    Msg_payload(msg)[length] = 0;
    Msg_set_len(msg, uint16_t(length + 1));
    Route_message(msg);
    return true;
}

bool Read38_command(const char*, line_reader*) { return false; }
bool Saveparams_command(const char*, line_reader*) { return false; }
bool Loadparams_command(const char*, line_reader*) { return false; }
bool Filecmd_command(const char*, line_reader*) { return false; }
bool Read_node_command(const char*, line_reader*) { return false; }
bool Write_node_command(const char*, line_reader*) { return false; }
bool Reset38_command(const char*, line_reader*) { return false; }
bool Unauth_command(const char*, line_reader*) { return false; }
bool Pass38_command(const char*, line_reader*) { return false; }
int Daily_service_code(int, int, int) { return 0; }
