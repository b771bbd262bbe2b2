// The alarms a generic node reports and the controller watches: which of them are watched at
// the node's 150 positions and with which action, the annunciator relays they drive, the
// description's defaults for the node's values, and the configuration file (".cfx" in the
// device file folder) that saves or restores a node's relays, values, watched alarms and
// input allocations.
//
// Configuration file, written in one piece (numbers low byte first):
//   "<CFG_DEVICE_ID>" device id "\n" "<CFG_FILE_LAYOUT_TYPE>" "1" "\n"
//   relays 150 x 1, values 300 x 4, alarms 150 x {action 1, alarm number 2},
//   sensor-input allocations 5 x 2, on/off-input allocations 5 x 2.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_alarm_cfg_ext.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/box_lines.h"
#include "Mmi/screen_lists.h"
#include "Mmi/put/puts_gn_alarms.h"
#include "Mmi/put/txview_entry.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "flash/file_layer.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "Mmi/menus/generic_screens.h"
#include "network/network.h"
#include "text/phrases.h"

namespace {

constexpr int MESSAGE_SECONDS = 3;
constexpr int POSITIONS = GN_CFG_ALARMS;
constexpr int VALUES = GN_CFG_VALUES;
constexpr int INPUTS = GN_CFG_INPUTS;
// The action number check_all_gn_alarms gives every position; 0 in the same parameter is what the
// clearing functions write.
constexpr int32_t ACTION_NORMAL = 2;
// Keeps the six lowest bits of an entered relay selection, one bit per relay: 0x41 is stored as
// 0x01. The put functions for relays apply it; a restore from a file writes the byte as it was
// saved.
constexpr int32_t RELAY_BITS = 0x3F;
constexpr uint8_t TYPE_GENERIC = 16;
constexpr char DEVICE_TAG[] = "<CFG_DEVICE_ID>";
constexpr char LAYOUT_TAG[] = "<CFG_FILE_LAYOUT_TYPE>";
constexpr char CFG_EXTENSION[] = ".cfx";
constexpr char NONE_STR[] = "none";

// Node and slot are read from the current screen selection at each call, so they follow cur_dim. A
// node below 1 means none is selected, and the callers test for that before they write.
int Node() { return int(cur_dim.index[DIM_OCTL]); }
int Slot_number() { return int(cur_dim.index[DIM_DFILE]); }

void Redraw() { Raise_refresh_mode(REFRESH_CLEAR); }

// Runs after the action, so the three seconds apply to the message the action has just put on the
// line. The call with a null key function and null texts takes the box down.
void Close_box()
{
    Set_msg_timeout(MESSAGE_SECONDS);
    Message_box(0, nullptr, nullptr, nullptr);
}

// Key 1 runs the action; key 2 cancels; other keys leave the box open.
uint8_t Confirm(uint8_t key, void (*action)())
{
    if (key == '1') {
        action();
    } else if (key == '2') {
        Show_phrase_msg(MPH_Operation_Cancelled);
    } else {
        return 0;
    }
    Close_box();
    return 0;
}

// One static buffer serves all the boxes of these functions. It outlives the function that opens a
// box, and the next Box_text call overwrites it.
char box_text[MSGBOX_TEXT_MAX + 1];

void Ask(msgbox_key_func key, const char* question)
{
    Message_box(-1, key, question, Get_phrase(FPH_Confirm_Operation));
}

// The node has generic input k (1-5) of the kind whose points pnum holds.
bool Has_input(uint16_t points, int node, int k) { return Db_getval(points, node, k) != 0; }

// The node's own board point (point type 16 at its index) carries an address.
bool Generic_point_configured(int node)
{
    // The range is tested first because the node is used directly as the board-point index. A
    // number of 0, or one from BP_NUM_FREE upward, counts as no address.
    if (node < 1 || node > 255) return false;
    const int32_t number = Db_getval(dbsy_octl_gn_bdpt_num, BPINDEX, node);
    return number > 0 && number < BP_NUM_FREE;
}

// Writes the low 16 bits, low byte first, whatever the byte order of the processor: 300 (0x012C)
// becomes 0x2C, 0x01. Higher bits are dropped. Get_le16 is the inverse and must change with it.
void Put_le16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
uint32_t Get_le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// ---- defaults ----

void Apply_defaults()
{
    // Without a device description or a selected node no value is written, but the alarms are
    // still set by the call at the end, which does its own node test.
    const int node = Node();
    device_slot* s = Device_slot(Slot_number());
    if (s && node >= 1) {
        char userfile[32] = {};
        Db_gets(userfile, octl_generic_userfile, Slot_number());
        // The user's defaults count only when they are enabled and a user file is named; otherwise
        // the description's own defaults are used, for all parameters alike.
        const bool user = Db_getval(octl_gn_user_enable) != 0 && std::strcmp(userfile, NONE_STR) != 0;
        // The count comes from the description, so it is capped at the size of the arrays that the
        // loop indexes.
        const int count = s->par_count < DEV_MAX_PARAMS ? s->par_count : DEV_MAX_PARAMS;
        for (int i = 0; i < count; ++i) {
            // Only parameters with access code W or L are written. The index is zero-based in the
            // description and one-based in the database, so par_default[0] goes to value 1.
            if (s->par_access[i] != 'W' && s->par_access[i] != 'L') continue;
            Gl_putval(user ? s->user_default[i] : s->par_default[i], octl_generic_value, node, i + 1);
        }
    }
    check_all_gn_alarms();
}

uint8_t Defaults_key(uint8_t key) { return Confirm(key, Apply_defaults); }
uint8_t Set_all_key(uint8_t key) { return Confirm(key, check_all_gn_alarms); }
uint8_t Clear_all_key(uint8_t key) { return Confirm(key, uncheck_all_gn_alarms); }

// ---- the configuration file ----

bool Cfg_path(char* out, size_t size, const char* extension)
{
    // The name is joined to the device file folder, so a name that Plain_file_name refuses gives
    // no path. A path that does not fit is also refused, because snprintf returns the full length
    // it needed: using the cut path would open a different file.
    if (!Plain_file_name(mmi_filepath)) return false;
    const int n = std::snprintf(out, size, "%s%s%s", device_file_dir, mmi_filepath, extension);
    return n > 0 && size_t(n) < size;
}

struct cfg_image {
    uint8_t bytes[GN_CFG_FILE_MAX];
    int length;
};

// The writer that Write_cfg hands to File_replace; ctx is the finished image. A short write counts
// as a failure.
bool Fill_cfg(int handle, void* ctx)
{
    const cfg_image* img = static_cast<const cfg_image*>(ctx);
    return File_write(handle, img->bytes, img->length) == img->length;
}

}  // namespace

// Returns the number of bytes built, or -1 when header and body do not fit. The order of the
// sections must stay the same as in Restore_gn_cfg_file, since nothing in the body marks where one
// ends.
int Build_gn_cfg_file(uint8_t* out, int size, int node, int slot)
{
    char id[DEV_ID_LEN + 8] = {};
    Db_gets(id, octl_generic_device_id, slot);
    const int head = std::snprintf(reinterpret_cast<char*>(out), size_t(size), "%s%s\n%s1\n", DEVICE_TAG, id, LAYOUT_TAG);
    // The head is 40 characters plus the device id, so an id of 8 gives 48; the body adds 150 +
    // 1200 + 450 + 20 = 1820, in all 1868 bytes. This one test also catches a cut header, as head
    // is then at least size. After it the writes through p need no further checks.
    if (head < 0 || head + GN_CFG_BODY > size) return -1;
    uint8_t* p = out + head;
    for (int i = 1; i <= POSITIONS; ++i) *p++ = uint8_t(Db_getval(octl_gn_annun_rlys_sel, node, i));
    for (int i = 1; i <= VALUES; ++i) {
        const uint32_t v = uint32_t(Db_getval(octl_generic_value, node, i));
        for (int b = 0; b < 4; ++b) *p++ = uint8_t(v >> (8 * b));
    }
    for (int i = 1; i <= POSITIONS; ++i) {
        *p++ = uint8_t(Db_getval(almg_generic_qr7, node, i));
        Put_le16(p, uint32_t(Db_getval(octl_generic_alarm_list, node, i)));
        p += 2;
    }
    for (uint16_t points : {octl_generic_si_bdpt, octl_generic_oi_bdpt}) {
        const uint16_t alloc = points == octl_generic_si_bdpt ? octl_generic_si_bdpt_alloc : octl_generic_oi_bdpt_alloc;
        for (int k = 1; k <= INPUTS; ++k) {
            // An input without a point still takes its two bytes, as 0, so that the body keeps its
            // fixed length and later entries keep their places.
            Put_le16(p, Has_input(points, node, k) ? uint32_t(Db_getval(alloc, node, k)) : 0);
            p += 2;
        }
    }
    return int(p - out);
}

// Returns 1 when the body was written to the node and 0 when the file was refused. Everything is
// checked before the first Gl_putval, so a refused file changes nothing.
int Restore_gn_cfg_file(const uint8_t* data, int length, int node)
{
    // The length without the terminating zero, which is not in the file.
    static const int tag_len = int(sizeof LAYOUT_TAG) - 1;
    int at = -1;
    for (int i = 0; i + tag_len <= length; ++i)
        if (std::memcmp(data + i, LAYOUT_TAG, size_t(tag_len)) == 0) {
            at = i + tag_len;
            break;
        }
    // The order of the tests matters: data[at] is read only once at is known to lie inside the
    // data. Layout 1 is the only one accepted.
    if (at < 0 || at >= length || data[at] != '1') return 0;
    ++at;
    if (at < length && data[at] == '\r') ++at;  // a file that went through a text editor
    // At most one line end is skipped. The body is binary, and its first relay byte may itself be
    // 10, the code of a newline.
    if (at < length && data[at] == '\n') ++at;
    // A file cut short restores nothing rather than a mix of old and new values.
    if (length - at < GN_CFG_BODY) return 0;
    const uint8_t* p = data + at;
    for (int i = 1; i <= POSITIONS; ++i) Gl_putval(*p++, octl_gn_annun_rlys_sel, node, i);
    for (int i = 1; i <= VALUES; ++i, p += 4)
        Gl_putval(int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24),
                  octl_generic_value, node, i);
    for (int i = 1; i <= POSITIONS; ++i, p += 3) {
        Gl_putval(p[0], almg_generic_qr7, node, i);
        Gl_putval(int32_t(Get_le16(p + 1)), octl_generic_alarm_list, node, i);
    }
    // The old allocations of inputs that have a point are cleared first, whether or not new ones
    // follow. On a node whose own point has no address they therefore stay 0.
    for (int k = 1; k <= INPUTS; ++k) {
        if (Has_input(octl_generic_si_bdpt, node, k)) Gl_putval(0, octl_generic_si_bdpt_alloc, node, k);
        if (Has_input(octl_generic_oi_bdpt, node, k)) Gl_putval(0, octl_generic_oi_bdpt_alloc, node, k);
    }
    if (Generic_point_configured(node)) {
        // Both loops must advance p for every input, because the on/off allocations start right
        // after the five sensor entries.
        for (int k = 1; k <= INPUTS; ++k, p += 2) Gl_putval(int32_t(Get_le16(p)), octl_generic_si_bdpt_alloc, node, k);
        for (int k = 1; k <= INPUTS; ++k, p += 2) Gl_putval(int32_t(Get_le16(p)), octl_generic_oi_bdpt_alloc, node, k);
    }
    return 1;
}

namespace {

bool Write_cfg()
{
    char path[DEVICE_FILE_DIR_SIZE + MMI_FILEPATH_SIZE + 8];
    if (Node() < 1 || !Cfg_path(path, sizeof path, CFG_EXTENSION)) return false;
    // Static, which keeps the large image off the task's stack; it is refilled on every call, so
    // two calls must not overlap.
    static cfg_image img;
    img.length = Build_gn_cfg_file(img.bytes, int(sizeof img.bytes), Node(), Slot_number());
    return img.length > 0 && File_replace(path, Fill_cfg, &img) == FILE_REPLACED;
}

bool Read_cfg()
{
    char path[DEVICE_FILE_DIR_SIZE + MMI_FILEPATH_SIZE + 8];
    // The extension is empty here because a listed name already carries its own: "site" is written
    // as "site.cfx" and is read back under that full name.
    if (Node() < 1 || !Cfg_path(path, sizeof path, "")) return false;
    const int h = File_open_existing(path, platform::FILE_READ);
    if (h < 0) return false;
    static uint8_t buffer[GN_CFG_FILE_MAX];
    // At most GN_CFG_FILE_MAX bytes are taken. Bytes after the body are ignored by the restore,
    // while a short read is caught by its length test.
    const int n = File_read(h, buffer, GN_CFG_FILE_MAX);
    File_close(h);
    return n > 0 && Restore_gn_cfg_file(buffer, n, Node()) == 1;
}

void Read_or_write_cfg()
{
    // The direction is whatever read_write holds when key 1 is pressed, not when the box was
    // opened.
    const bool ok = read_write ? Write_cfg() : Read_cfg();
    Show_phrase_msg(ok ? FPH_Operation_Successful : MPH_Operation_Cancelled);
}

uint8_t Cfg_file_key(uint8_t key)
{
    if (key == '1')
        Read_or_write_cfg();
    else if (key == '2')
        Show_phrase_msg(MPH_Operation_Cancelled);
    else
        return 0;
    Close_box();
    return 0;
}

}  // namespace

void Put_generic_alarm()
{
    // The index found is zero-based, with -1 for a line that has no position, while database
    // elements start at 1: index 0 writes position 1.
    const int32_t p = Find_generic_alarm_index();
    if (p != -1) Gl_putval(line_value.value, almg_generic_qr7, Node(), int(p + 1));
    Redraw();
}

void Select_gn_alarm_cfg_scrn()
{
    // The annunciator relays column only where the annunciator panel is in use.
    global_v_fld->link = Db_getval(acfg_annunciator_enable) != 0 ? SCN_04_1008 : SCN_04_1006;
}

void Put_gn_annun_rlys()
{
    const int32_t p = Find_generic_alarm_index();
    if (p != -1) Gl_putval(line_value.value & RELAY_BITS, octl_gn_annun_rlys_sel, Node(), int(p + 1));
}

void Put_mon_annun_rlys()
{
    // The selection leads to a board point through this parameter, and the relays are stored with
    // that point. Values outside 1 to 255 name no point and are dropped.
    const int32_t bp = Db_getval(rfct_case_temp, DIMLIST, &cur_dim);
    if (bp < 1 || bp > 255) return;
    Gl_putval(line_value.value & RELAY_BITS, global_v_fld->pnum, BPINDEX, int(bp));
}

void Put_gn_io_comm_annun_rlys()
{
    const int k = List_item_of(global_v_fld->o);
    // The line number must lie within both the filled length and the array's size before k - 1 is
    // used as an index.
    if (k < 1 || k > int(bdpt_list_len) || k > BDPT_LIST_MAX) return;
    const bdpt_list_entry& e = bdpt_list[k - 1];
    bp_addr a{};
    Bp_from_parts(&a, e.kind, e.index[0], e.index[1], e.index[2]);
    // The list holds address parts, not a point index; an address that no point uses resolves to
    // index 0 and is skipped.
    if (a.type == 0xFF || a.bpidx == 0) return;
    Gl_putval(line_value.value & RELAY_BITS, octl_gn_comm_annun_rlys_sel, BPINDEX, int(a.bpidx));
}

void Put_generic_defaults()
{
    Ask(Defaults_key, Box_text(box_text, sizeof box_text,
                               {{1, 0}, {2, FPH_Press_1_to_continue}, {2, FPH_Press_2_to_cancel}, {1, 0}}));
}

void Set_all_gn_alarms_Q()
{
    Ask(Set_all_key, Box_text(box_text, sizeof box_text,
                              {{0, 0}, {0, FPH_Set_action_to_Normal}, {0, FPH_And_enable_relay_1},
                               {0, FPH_First_150_alarms}, {0, 0}, {5, FPH_Press_1_to_continue},
                               {5, FPH_Press_2_to_cancel}}));
}

void Clear_all_gn_alarms_Q()
{
    Ask(Clear_all_key, Box_text(box_text, sizeof box_text,
                                {{0, 0}, {0, FPH_If_less_than_150}, {0, FPH_Disable_all_alarms},
                                 {0, FPH_Annun_relays_more_than}, {0, FPH_150_alarms_also_clear},
                                 {0, FPH_Any_selected_checkboxes}, {0, 0}, {5, FPH_Press_1_to_continue},
                                 {5, FPH_Press_2_to_cancel}}));
}

void check_all_gn_alarms()
{
    // Clearing first removes the old relay selections, which the loop below sets again only when
    // the annunciator is enabled. Afterwards position i watches alarm i, so position 7 holds alarm
    // 7 with action 2 and, with the annunciator, relay 1.
    uncheck_all_gn_alarms();
    const int node = Node();
    if (node < 1) return;
    const bool relays = Db_getval(acfg_annunciator_enable) != 0;
    for (int i = 1; i <= POSITIONS; ++i) {
        Gl_putval(i, octl_generic_alarm_list, node, i);
        Gl_putval(ACTION_NORMAL, almg_generic_qr7, node, i);
        if (relays) Gl_putval(1, octl_gn_annun_rlys_sel, node, i);
    }
    Redraw();
}

void uncheck_all_gn_alarms()
{
    const int node = Node();
    if (node >= 1) {
        // The alarm numbers are cleared only when Gn_alarm_select is not 0. Otherwise they stay in
        // the list while actions and relays go to 0.
        const bool many = Gn_alarm_select() != 0;
        for (int i = 1; i <= POSITIONS; ++i) {
            if (many) Gl_putval(0, octl_generic_alarm_list, node, i);
            Gl_putval(0, almg_generic_qr7, node, i);
            Gl_putval(0, octl_gn_annun_rlys_sel, node, i);
        }
    }
    Redraw();
}

// Toggles the alarm on the chosen line: a watched alarm is removed, another takes the first free
// position. With 7, 0, 9 at the start of the list, choosing 9 empties position 3, and choosing 12
// fills position 2.
void Set_alarm_hide()
{
    const int node = Node();
    const int k = List_item_of(global_v_fld->o);
    const int32_t a = k >= 1 ? Db_getval(octl_generic_param_list, k) : 0;
    if (node >= 1 && a >= 1 && a <= DEV_MAX_ALARMS) {
        int watched = 0, free_position = 0;
        // The search goes on past a free position, because removals leave gaps and the alarm may
        // stand further down; stopping at the gap would enter it twice.
        for (int i = 1; i <= POSITIONS && watched == 0; ++i) {
            const int32_t v = Db_getval(octl_generic_alarm_list, node, i);
            if (v == a) watched = i;
            if (v == 0 && free_position == 0) free_position = i;
        }
        if (watched) {
            Gl_putval(0, octl_generic_alarm_list, node, watched);
            Gl_putval(0, almg_generic_qr7, node, watched);
        } else if (free_position) {
            Gl_putval(a, octl_generic_alarm_list, node, free_position);
        } else {
            Message_box(3, nullptr,
                        Box_text(box_text, sizeof box_text, {{0, FPH_Max_alarms_reached}, {0, FPH_This_device_reached}}),
                        nullptr);
        }
    }
    Redraw();
}

void read_write_yxo_qr7()
{
    Ask(Cfg_file_key, Box_text(box_text, sizeof box_text,
                               {{1, 0}, {5, FPH_Press_1_to_continue}, {5, FPH_Press_2_to_cancel}, {1, 0},
                                {0, FPH_Read_config_from_file}, {0, FPH_Or_write_config_to_file}}));
}

void Put_read_write_val()
{
    read_write = uint8_t(line_value.value != 0);
    // Changing the direction also replaces the file name, so a name entered earlier is lost and
    // must be chosen after the direction.
    std::snprintf(mmi_filepath, sizeof mmi_filepath, "%s", "File");
    Redraw();
}

void Put_mmi_filepath()
{
    char text[LINE_VALUE_TEXT_SIZE];
    std::memcpy(text, line_value.text, sizeof text);
    // The copied field may fill the whole buffer, so the end is set here before strlen runs over
    // it.
    text[sizeof text - 1] = 0;
    // Trailing blanks of the edit field are not part of the name.
    for (size_t n = std::strlen(text); n > 0 && text[n - 1] == ' '; --n) text[n - 1] = 0;
    if (!Plain_file_name(text)) {
        Show_phrase_msg(MPH_Operation_Cancelled);
        // A refused name leaves the earlier mmi_filepath in force.
        return;
    }
    std::snprintf(mmi_filepath, sizeof mmi_filepath, "%s", text);
}

void Put_cfg_filename()
{
    const int32_t e = line_value.value;
    if (e == 0) {
        std::snprintf(mmi_filepath, sizeof mmi_filepath, "%s", "None");
        return;
    }
    // The entry must exist in the directory result of this connection. The name itself is tested
    // later, when Cfg_path builds the path.
    if (e < 1 || e > Db_getval(octl_dir_result_num, int(this_uconn))) return;
    char name[32] = {};
    Db_gets(name, octl_dir_result, int(e), int(this_uconn));
    std::snprintf(mmi_filepath, sizeof mmi_filepath, "%s", name);
}
