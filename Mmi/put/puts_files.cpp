// The file screens' commands (details, delete, and on a gateway the copy of a device file to or
// from the connected controller), the reload of the text update, the start-up file error, the
// load-control choice of a circuit with generic controllers, and the order of the MLC list.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/phrase_files.h"
#include "Mmi/put/box_lines.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/put/puts_files.h"
#include "Mmi/put/txview_entry.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "flash/file_layer.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "kernel/router.h"
#include "kernel/system.h"
#include "network/network.h"
#include "text/phrases.h"

namespace {

constexpr uint16_t FILE_EVENT_CODE = 863;
constexpr int LINK_TASK = 200;
constexpr uint8_t CLASS_BITS = 3;
constexpr uint8_t RC_COMMAND = 0;
constexpr uint8_t RC_READ = 1;
constexpr int SIMPLE_COMMAND_SIZE = 16;
constexpr int GENERIC_NODES = 120;

char file_name[MMI_FILEPATH_SIZE];

constexpr int MESSAGE_SECONDS = 3;  // a refusal or failure stays on the message line this long

bool Remote_directory_shown() { return Is_gateway_mode() && Db_getval(octl_dir_location) != 0; }

// Asks this unit's link task to run a remote file operation on the connected controller.
void Start_remote(uint8_t step, uint8_t rc)
{
    uint8_t payload[FOP_HEADER + MMI_FILEPATH_SIZE] = {step, 0, 0, 0};
    const size_t len = std::strlen(file_name);
    std::memcpy(payload + FOP_HEADER, file_name, len + 1);
    const uint16_t self = uint16_t(this_unit_addr * 256 + LINK_TASK);
    Send_net_msg(self, payload, int(FOP_HEADER + len + 1), self, FILE_EVENT_CODE, 0, rc, CLASS_BITS);
}

uint8_t Delete_key(uint8_t key)
{
    if (key == '1') {
        if (Remote_directory_shown()) {
            Start_remote(FOP_DELETE_REQUEST, RC_COMMAND);
        } else {
            char path[DEVICE_FILE_DIR_SIZE + MMI_FILEPATH_SIZE];
            const bool web = current_screen_id == SCN_WEB_FILE_LISTING;
            std::snprintf(path, sizeof path, "%s%s", web ? WEB_FILE_FOLDER : device_file_dir, file_name);
            if (File_delete(path) != 0) {
                // The file stays listed; the user is told the delete did not happen.
                Message_box(0, nullptr, nullptr, nullptr);
                Show_phrase_for(FPH_Error, MESSAGE_SECONDS);
                return 0;
            }
        }
    } else if (key == '2') {
        audit_mode = 0;
    } else {
        return 0;
    }
    Message_box(0, nullptr, nullptr, nullptr);
    return 0;
}

}  // namespace

void Put_mlc()
{
    if (line_value.value != 0) {
        const int sg = int(cur_dim.index[DIM_SG]), ct = int(cur_dim.index[DIM_CT]);
        const int count = int(Db_getval(rfgn_num_of_gn_in_circ, sg, ct));
        for (int k = 1; k <= count; ++k) {
            const int node = int(Db_getval(rfgn_addr, sg, ct, k));
            if (node < 1 || node > GENERIC_NODES) continue;
            const device_slot* s = Device_slot(int(Db_getval(octl_generic_file_idx, BPINDEX, node)));
            if (s && s->family.evap.mlc_target_type == 0) {
                // A controller without load control keeps the circuit out: the line says so.
                Show_phrase_for(FPH_Invalid_not_accepted, MESSAGE_SECONDS);
                return;
            }
        }
    }
    Put_mmi_fld();
}

void Put_dir_location()
{
    page_num = 1;
    Put_mmi_fld();
    Raise_refresh_mode(REFRESH_CLEAR);
}

void File_cmd()
{
    const int k = List_item_of(global_v_fld->o);
    const int column = Db_getval(octl_dir_location) != 0 ? 1 : int(this_uconn);
    if (k < 1 || k > Db_getval(octl_dir_result_num, column)) return;
    char name[32] = {};
    Db_gets(name, octl_dir_result, k, column);
    // A listed name is joined to a folder: one that names a folder of its own ("..", "a/b")
    // would reach outside it, so it is refused for every command.
    if (!Plain_file_name(name)) {
        Show_phrase_msg(MPH_Invalid_File_Name);
        return;
    }
    std::snprintf(file_name, sizeof file_name, "%s", name);
    std::snprintf(mmi_filepath, sizeof mmi_filepath, "%s", name);
    switch (line_value.value) {
    case 1:
        cur_dim.index[DIM_FILES] = k;
        global_v_fld->link = SCN_09_0352;
        break;
    case 2:
        static char text[MSGBOX_TEXT_MAX + 1];
        Box_text(text, sizeof text,
                 {{1, 0}, {0, FPH_Please_confirm_file_delete}, {0, 0}, {2, FPH_Press_key_1_to_CONFIRM},
                  {2, FPH_Press_key_2_to_CANCEL}});
        Message_box(-1, Delete_key, text, Get_phrase(FPH_Warning));
        break;
    case 3:
        if (!Is_gateway_mode()) break;
        if (Db_getval(octl_dir_location) != 0)
            Start_remote(FOP_READ_REQUEST, RC_READ);
        else
            Start_remote(FOP_WRITE_REQUEST, RC_COMMAND);
        break;
    default:
        break;
    }
}

void display_text_file() { global_v_fld->link = SCN_09_0353; }

void goto_file_screens()
{
    switch (global_v_fld->o) {
    case 2: global_v_fld->link = SCN_DEVICE_LST_MANAGEMENT; break;
    case 3: global_v_fld->link = SCN_WEB_FILE_LISTING; break;
    default: global_v_fld->link = SCN_09_0350; break;
    }
}

void Load_text_update_file()
{
    if (Is_gateway_mode() && global_v_fld->o == 1) {
        char command[SIMPLE_COMMAND_SIZE] = "LOAD430TEXTUPD";
        Gl_puts(command, dbsy_simple_global_command);
        return;
    }
    char path[DB_PATH_SIZE + 16];
    // A text update that is missing or refused loads nothing: the line says so.
    if (Text_update_path(path, text_update_number)[0] == 0 || Reload_phrases(path, 0) != 0)
        Show_phrase_for(FPH_Invalid_file, MESSAGE_SECONDS);
}

void clear_file_error() { Gl_putval(0, syst_file_err, 1); }

int Compare_int_ascending(const void* a, const void* b)
{
    int32_t x = 0, y = 0;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    // Compared, not subtracted: the difference of two far-apart values overflows.
    return (x > y) - (x < y);
}
