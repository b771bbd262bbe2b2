// The user-interface task MMIT. One entry takes four kinds of message: start (two phases
// counted in mmi_init_counter), timer (the id carried in the header), key (shift, hidden
// sequences, alternate sequence, then the key dispatcher) and data (node replies, remote
// message boxes, console results). Requests to DBIF wait one tick per attempt for a buffer;
// a timer callback without a buffer retries its timer one tick later instead.
#include "Mmi/mmi_task.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/conversion.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/history.h"
#include "network/network.h"
#include "Mmi/audit.h"
#include "Mmi/grid.h"
#include "history/trend_requests.h"
#include "text/output_log.h"
#include "Mmi/message_box.h"
#include "Mmi/moi.h"
#include "Mmi/msg_line.h"
#include "Mmi/painter.h"
#include "text/phrases.h"
#include "Mmi/phrase_files.h"
#include "Mmi/screens.h"
#include "Mmi/service_screens.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"

uint8_t keyboard_disabled = 0;
uint8_t mmi_awake = 0;
uint8_t going_idle = 0;
int32_t mmi_comm_reread_timer = 0;
uint8_t comm_toggle = 0;
const task_msg* last_mmi_msg = nullptr;
uint8_t mmi_init_counter = 0;
int32_t mmi_timer_close_dlg_id = 0, mmi_timer_enter_nav = 0;
int32_t hidden_key_seq3_pos = 0;
int32_t mmi_shift_timer = 0, mmi_idle_timer = 0, mmi_timer_normal_id = 0, mmi_history_timer = 0,
        mmi_timer_key_enable_id = 0;
int16_t key_seq_alt[2 * KEY_SEQ_ALT_ROW];

uint32_t view_code_entered = 0;

namespace {

constexpr int TASK_MMIT = 201;
constexpr int TASK_DBIF = 200;
constexpr uint8_t AUTH_LEVEL_LOGGED_OUT = 7;
constexpr uint8_t RC_NO_ANSWER = 'P';

struct hidden_seq {
    uint8_t keys[HIDDEN_SEQ_MAX];
    int count;
    int pos;
};

// Built-in values of the hidden sequences (shifted Home, then digits).
const hidden_seq hidden_default[HIDDEN_SEQ_COUNT] = {
    {{KEY_SHIFT_HOME, '3', '8', '0', '1'}, 5, 0},
    {{KEY_SHIFT_HOME, '3', '8', '0', '2', '5'}, 6, 0},
    {{KEY_SHIFT_HOME, '0', '0', '0'}, 4, 0},
};
hidden_seq hidden_key_seq[HIDDEN_SEQ_COUNT] = {hidden_default[0], hidden_default[1],
                                               hidden_default[2]};

uint16_t Unit_task_addr(int unit, int task) { return uint16_t(unit * 256 + task); }

// Sends a payload-less request to a DBIF, waiting a tick per attempt for a buffer.
void Send_dbif_request(uint16_t code, int dest_unit)
{
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, 1, 0);
    std::memset(msg->bytes, 0, TASK_MSG_HEADER);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_code(msg, code);
    Msg_set_src(msg, Unit_task_addr(this_unit_addr, TASK_MMIT));
    Msg_set_dst(msg, Unit_task_addr(dest_unit, TASK_DBIF));
    Msg_set_flags(msg, uint8_t((this_38_connport & 3) << 6));
    Msg_set_rc(msg, 2);
    Msg_set_len(msg, 0);
    Route_message(msg);
}

void Gateway_request(uint16_t phrase, uint16_t code)
{
    if (Is_gateway_mode()) {
        std::snprintf(top_line_msg, TOP_LINE_SIZE, "%s", Get_phrase(phrase));
        service_screens.cancel();
        Task_delay(0, 0, 20, 0);
    }
    Send_dbif_request(code, this_38_addr);
}

void Make_timer(int32_t* id, timer_callback cb)
{
    if (*id) return;
    int out = 0;
    if (Create_timer(&out, 0, cb) == 0) *id = out;
    else PcPrintf("ERROR: MMIT: no free timer slot\n");
}

void Start_mmi_timer(int32_t id, int ticks)
{
    if (id) Start_timer(id, ticks);
}

uint8_t Upgrade_box_key(uint8_t key) { return Upgrade_errors_key(key); }

void Mmi_start()
{
    if (mmi_init_counter == 0) {
        Build_moi_names();
        Defer_dialog(nullptr, 0);  // no dialog waits from an earlier run
        Make_timer(&mmi_shift_timer, Shift_timer_expired);
        service_screens.make_key_sequence();
        mmi_init_counter = 1;
        return;
    }
    if (mmi_init_counter != 1) return;
    for (int32_t& d : cur_dim.index) d = 1;
    std::memset(&msg_line, 0, sizeof msg_line);
    top_line_msg[0] = '\0';  // no title-line notice of an earlier run
    End_edit_field();
    Make_timer(&mmi_idle_timer, Mmi_timer_callback);
    Make_timer(&mmi_timer_normal_id, Mmi_timer_callback);
    Make_timer(&mmi_history_timer, Mmi_timer_callback);
    Make_timer(&mmi_timer_enter_nav, Mmi_timer_callback);
    Make_timer(&mmi_timer_close_dlg_id, Mmi_timer_callback);
    Make_timer(&mmi_timer_key_enable_id, Mmi_timer_callback);
    Wake_display();
    Reset_title_blink();
    keyboard_disabled = 0;
    mmi_init_counter = 2;
    Db_putval(text_update_number, syst_uconn_vals, int(this_uconn), 1);
    if (Is_gateway_mode()) {
        char path[260];
        Reload_phrases(Text_update_path(path, text_update_number), 0);
    }
    Select_start_screen();
    Refresh_screen();
    if (miso_ro_upgrade_errors != 0) {
        char what[120];
        if (miso_ro_upgrade_errors == 1)
            std::snprintf(what, sizeof what, "%s", Get_phrase(MPH_a_conversion_error_has_occurre));
        else
            std::snprintf(what, sizeof what, "%d %s", int(miso_ro_upgrade_errors), Get_phrase(MPH_conversion_errors_have_occurre));
        char text[MSGBOX_TEXT_MAX];
        // The phrase's one %s is checked when phrases load; the inserted text is ours.
        std::snprintf(text, sizeof text, Get_phrase(MPH_Misc_Relays_were_upgraded_but), what);
        Message_box(-1, Upgrade_box_key, text, nullptr);
    }
}

// What a command request holds until the node answers is kept (accepted) or forgotten.
void End_node_command(bool accepted)
{
    if (node_command_end) node_command_end(accepted);
}

// A command the node refused or never answered changed nothing: its fields are drawn again, but
// the screen is not built anew, since its entry would ask the node again and the reading's own
// messages would replace the failure on the message line before the user could read it (the
// reading's answer even saying "Operation Successful").
void End_failed_node_command()
{
    End_node_command(false);
    Raise_refresh_mode(REFRESH_ALL);
}

// A run over all nodes is under way. The flag is a per-node array; the run's state lives in its
// first element (an unindexed read of an array fails and would never see the run).
bool Initialising_all_nodes() { return Db_getval(octl_init_flag, BPINDEX, 1) == 253; }

// Stamps the node of the outstanding request as not initialised (octl_init_time now,
// octl_init_status 0); a node without a point of the request's type has no record to stamp.
void Stamp_failed_init()
{
    const uint8_t type = node_request.node_type;
    const int node = node_request.node_addr - this_38_addr * 256;
    if (Bp_check_index(type, node) == 0) return;
    bp_addr a{};
    Bp_from_node(&a, type, uint8_t(node));
    if (a.type != BP_INVALID) Stamp_init_result(type, a.bpidx, false);
}

// A CT controller's upload is a run of reads stamped like a download: one that ends without a
// good answer is stamped failed.
void Stamp_failed_ct_read()
{
    if (node_request.kind == 1 && node_request.msg_code == 870) Stamp_failed_init();
}

// Ends a kind-2 (initialisation) request that got no good answer; returns the next busy flag.
int End_init_request()
{
    Stamp_failed_init();
    if (node_request.node_type == 5 && Initialising_all_nodes()) {
        Node_init_step(5, 252);
        return node_request.busy;
    }
    if (node_request.node_type == 16 && Initialising_all_nodes()) {
        Gn_download_step(252);
        return node_request.busy;
    }
    Set_pending_node(0, 1);
    return 0;
}

int Service_pin_kind(uint16_t code)
{
    switch (code) {
    case 855: return 6;
    case 856: return 8;
    case 857: return 7;
    case 858: return 9;
    case 859: return 11;
    case 871: return 12;
    case 873: return 13;
    case 878: return 15;
    case 891: return 16;
    default: return 0;
    }
}

constexpr int NODE_KIND_METER = 6, NODE_KIND_PANEL = 7, NODE_KIND_DRIVE = 8, NODE_KIND_MODULE = 9;
constexpr int COMPRESSORS_PER_GROUP = 9;
constexpr int LAST_COMPRESSOR_GROUP = 45, LAST_CONDENSER_DRIVE = 50;
constexpr int METER_SETUP_BYTES = 3;

// The address a node of kind k takes by its place in the selection (a compressor module or drive
// by suction group and compressor, a condenser or fan drive by the group number above 45, a meter
// or lighting panel by its number), range-checked for the kind; 0 for the kinds whose address
// the user chooses.
int Node_point_index(int k)
{
    const int32_t* dim = cur_dim.index;
    const int32_t by_compressor = (dim[DIM_SG] - 1) * COMPRESSORS_PER_GROUP + dim[DIM_CP];
    int32_t n = 0;
    switch (k) {
    case NODE_KIND_METER: n = dim[DIM_EM]; break;
    case NODE_KIND_PANEL: n = dim[DIM_LP]; break;
    case NODE_KIND_MODULE: n = by_compressor; break;
    case NODE_KIND_DRIVE: n = dim[DIM_SG] <= LAST_COMPRESSOR_GROUP ? by_compressor : dim[DIM_SG]; break;
    default: return 0;
    }
    return Bp_check_index(uint8_t(k), n);
}

// The address parameter of a service-pin node of kind k. The drives of compressors, condensers
// and HVAC fans have one each; the generic node asked for its pin is an HVAC unit's.
uint16_t Service_pin_address_param(int k)
{
    if (k == NODE_KIND_DRIVE) {
        const int32_t sg = cur_dim.index[DIM_SG];
        return sg <= LAST_COMPRESSOR_GROUP ? rfcp_vfx_comp : sg <= LAST_CONDENSER_DRIVE ? rfcd_vfx_cond : hvfn_inv_vfx;
    }
    if (k == NODE_TYPE_GENERIC) return hvgn_addr;
    return k > 0 && k < NODE_TYPE_COUNT ? node_type_desc[k].addr_pnum : 0;
}

// A meter that showed its service pin is a new device: its CT set-up when it sent one, a new
// base for its consumption and its counters from zero.
void Restart_meter(int length, const uint8_t* payload)
{
    if (length == METER_SETUP_BYTES && payload) {
        Gl_putval(payload[0], emon_num_of_ct_sets, DIMLIST, &cur_dim);
        Gl_putval(payload[1], emon_voltage, DIMLIST, &cur_dim);
        Gl_putval(payload[2], emon_ct_current, DIMLIST, &cur_dim);
    }
    Gl_putfval(-1.0f, emon_wnp_kwh_offset, DIMLIST, &cur_dim);
    for (uint16_t p : {octl_emon_acc_kwh, octl_emon_peak_kw, octl_emon_kwh_last_hour_stored, octl_emon_kwh_last_hour_value,
                       octl_emon_acc_kwh_hourly, octl_emon_acc_kwh_daily})
        Gl_putval(0, p, emon_addr, DIMLIST, &cur_dim);
    const int32_t now = int32_t(Secs_since_1970());
    Gl_putval(now, octl_emon_last_acc_kwh_reset, emon_addr, DIMLIST, &cur_dim);
    Gl_putval(now, octl_emon_last_peak_kw_reset, emon_addr, DIMLIST, &cur_dim);
}

// The end of a service-pin request of node kind k: the box says whether the pin was seen; the
// node's point (through the kind's address parameter at the selection) gets the address of its
// place when it was, and none when it was not. A node whose address the user chose keeps it.
void Show_service_pin_result(bool ok, int k, int length = 0, const uint8_t* payload = nullptr)
{
    const int i = Node_point_index(k);
    erase_messagebox = 1;
    Refresh_screen();
    Message_box(-1, Msgbox_close_any_key, Get_phrase(ok ? MPH_Valid_service_pin_message_rece : MPH_No_service_pin_message_has_bee), nullptr);
    const bool chosen = k == NODE_TYPE_BRVN || k == NODE_TYPE_CT || k == NODE_TYPE_JQV || k == NODE_TYPE_CARRIER ||
                        k == NODE_TYPE_GENERIC;
    const uint16_t addr = Service_pin_address_param(k);
    if (addr != 0 && !(ok && chosen)) Gl_putval(ok ? i : 0, point_type_rec[k].pnum[0], addr, DIMLIST, &cur_dim);
    if (k == NODE_KIND_METER) Restart_meter(length, payload);
    refresh_mode = 4;
}

void Node_request_tick()
{
    if (node_request.countdown > 0) --node_request.countdown;
    if (node_request.countdown != 0) return;
    Show_phrase_msg(node_request.timeout_phrase);
    int next = 0;
    if (node_request.kind == 2) {
        next = End_init_request();
    } else if (node_request.kind == 3) {
        Set_pending_node(42, 0);
        End_failed_node_command();
    } else {
        Stamp_failed_ct_read();
        Set_pending_node(42, 0);
        if (int k = Service_pin_kind(node_request.msg_code)) Show_service_pin_result(false, k);
        Raise_refresh_mode(3);
    }
    node_request.busy = uint8_t(next);
}

// Returns false when the message must not be followed by the refresh.
bool Timer_expired_msg(uint32_t id)
{
    if (int32_t(id) == mmi_timer_normal_id) {
        Msg_line_tick();
        if (node_request.busy == 1) {
            Node_request_tick();
        } else if (node_request.busy == 0 && node_request.reread_period != 0 &&
                   mmi_comm_reread_timer > 0 && --mmi_comm_reread_timer == 0) {
            Call_enf(screen_copy.enf);
        }
        Start_mmi_tick();
    } else if (int32_t(id) == mmi_idle_timer) {
        if (keyboard_disabled) {
            Start_idle_timer();
        } else {
            Gl_putval(AUTH_LEVEL_LOGGED_OUT, syst_auth_level, int(this_uconn));
            going_idle = 1;
            if (Is_gateway_mode()) {
                service_screens.cancel();
                Stop_idle_timers();
                Send_idle_notification();
            }
            going_idle = 0;
        }
    } else if (int32_t(id) == mmi_history_timer) {
        Send_sample_requests();
    } else if (int32_t(id) == mmi_timer_enter_nav) {
        Dispatch_key(KEY_DOWN);
        return false;
    } else if (int32_t(id) == mmi_timer_close_dlg_id) {
        End_edit_field();
        if (prev_dialog_screen && prev_dialog_screen != dialog_screen)
            Set_dialog(prev_dialog_screen, prev_dialog_offset);
        else
            End_dialog();
        return false;
    } else if (int32_t(id) == mmi_timer_key_enable_id) {
        keyboard_disabled = 0;
    }
    if (mmi_awake) {
        Raise_refresh_mode(1);
        Refresh_screen();
    }
    return true;
}

uint8_t Apply_shift_key(uint8_t key)
{
    if (amxshift_pressed) {
        amxshift_pressed = 0;
        Start_mmi_timer(mmi_shift_timer, 0);
        Paint_msg_line();
        key = uint8_t(key + SHIFT_OFFSET);
    } else if (key == KEY_SHIFT) {
        amxshift_pressed = 1;
        Start_mmi_timer(mmi_shift_timer, SHIFT_TIMEOUT_TICKS);
    }
    return key;
}

// Advances every hidden sequence; returns the sequence completed (-1 none).
int Match_hidden_sequences(uint8_t key)
{
    int done = -1;
    for (int i = 0; i < HIDDEN_SEQ_COUNT; ++i) {
        hidden_seq& s = hidden_key_seq[i];
        if (s.keys[s.pos] == key) {
            if (++s.pos >= s.count) {
                s.pos = 0;
                if (done < 0) done = i;
            }
        } else if (!(i < 2 && key == KEY_SHIFT)) {
            // A restart may begin the sequence again with this very key.
            s.pos = (s.keys[0] == key && s.count > 1) ? 1 : 0;
        }
    }
    return done;
}

void Alt_mode_redraw()
{
    if (alt_display_mode) {
        service_screens.refresh();
    } else {
        Clear_lcd_screen();
        Draw_message_box();
        Update_lcd_window();
    }
}

void Key_message(uint8_t key)
{
    if (keyboard_disabled) {
        if (mmi_init_counter < 2 && draw_messagebox && msg_box.key_callback) {
            key = Apply_shift_key(key);
            if (Match_alt_key_sequence(key)) {
                Alt_mode_redraw();
            } else if (!alt_display_mode) {
                key_pressed = key;
                if (key_idx_alt == 0) msg_box.key_callback(key);
            } else {
                service_screens.key(key);
            }
        }
        return;
    }
    if (!mmi_awake) {
        if (Db_getval(syst_auth_view_enable)) {
            current_screen_id = SCN_00_0003;
            current_screen = Get_screen_rec(SCN_00_0003);
            refresh_mode = 5;
            Refresh_screen();
        }
        Wake_display();
        return;
    }
    key = Apply_shift_key(key);
    Wake_display();
    switch (Match_hidden_sequences(key)) {
    case 0:
        Db_putval(1, rese_last_reset_cause);
        Request_hardware_reset();
        return;
    case 1:
        if (current_screen_id == SCN_07_0101 && Db_getval(syst_auth_level, int(this_uconn)) == 0)
            Message_box(-1, Confirm_clear_database_key, Get_phrase(MPH_Do_you_wish_to_clear_the_datab), nullptr);
        return;
    case 2:
        return;
    default:
        break;
    }
    if (Match_alt_key_sequence(key)) {
        if (alt_display_mode) service_screens.refresh();
        else Refresh_screen();
        return;
    }
    if (!alt_display_mode && Is_dialog(SCN_99_0000)) {
        if (key == KEY_LEFT) key = KEY_PREV;
        else if (key == KEY_RIGHT) key = KEY_NEXT;
        else if (key >= '1' && key <= '4') key = uint8_t(key - '0');
        else if (key >= '5' && key <= '8') key = uint8_t(KEY_SHIFT_F1 + (key - '5'));
        else if (key == '9') key = KEY_F9;
    }
    key = alt_display_mode ? service_screens.translate_click(key) : Translate_click(key);
    Dispatch_key(key);
}

// The payload text of a message, cut at its length and at the first NUL.
void Payload_text(const task_msg* msg, int offset, char* out, int size)
{
    int len = Msg_len(msg);
    if (len > TASK_MSG_MAX_PAYLOAD) len = TASK_MSG_MAX_PAYLOAD;
    int n = len - offset;
    if (n < 0) n = 0;
    if (n > size - 1) n = size - 1;
    const uint8_t* p = Msg_payload(msg) + offset;
    int i = 0;
    for (; i < n && p[i]; ++i) out[i] = char(p[i]);
    out[i] = 0;
}

bool Rc_success(uint8_t rc) { return rc == 0 || rc == ' ' || rc == '0'; }

void No_answer_message(const task_msg* msg)
{
    struct { uint16_t code, name; } const named[] = {
        {858, 3038}, {848, 1023}, {254, 2552}, {849, 3092}, {855, 3092}, {856, 3125},
        {857, 2323}, {859, 817}, {871, 678}, {873, 767}, {878, 418}, {879, 418},
        {890, 1285}, {891, 1285}};
    const uint16_t code = Msg_code(msg);
    // A request of a code without a phrase of its own (a CT controller's upload or download, a
    // case controller's initialisation) ends as a time-out does, rather than leave its wait
    // message standing.
    bool shown = false;
    for (auto n : named)
        if (n.code == code) {
            Show_phrase_fmt_phrase(MPH_Operation_Failed_PCTs_not_found, n.name);
            shown = true;
        }
    if (code == 255)
        Show_phrase_msg(MPH_Operation_Failed_QRC_52x_not_f);
    else if (code == 828 || code == 831 || code == 902 || code == 903)
        Show_phrase_msg(MPH_Operation_Failed_QR7_MV430_not);
    else if (!shown)
        Show_phrase_msg(node_request.timeout_phrase);
    int next = 0;
    if (node_request.kind == 2) {
        next = End_init_request();
    } else {
        Stamp_failed_ct_read();
        Set_pending_node(42, 0);
        if (node_request.kind == 3) End_failed_node_command();
    }
    node_request.busy = uint8_t(next);
}

void Good_reply(const task_msg* msg)
{
    const uint16_t code = Msg_code(msg);
    Show_phrase_msg(node_request.success_phrase);
    Set_pending_node(0, 1);
    if (node_request.kind == 1) {
        const int32_t rearm = comm_toggle ? 1 : node_request.reread_period;
        mmi_comm_reread_timer = rearm;
        if (code == 848 || code == 254 || code == 255) {
            Store_node_values(code == 848 ? 10 : code == 254 ? 5 : 4, msg);
            // Storing the values clears the re-read timer; the screen's own re-read cycle
            // (status screens every 10 s) must go on after each accepted answer.
            mmi_comm_reread_timer = rearm;
        } else if (code == 833) {
            refresh_mode = 4;
        } else if (code == 870) {
            node_request.busy = 2;
            const int len = Msg_len(msg) <= TASK_MSG_MAX_PAYLOAD ? Msg_len(msg) : 0;
            Ct_read_step(Msg_payload(msg), len);
        } else if (code == 890) {
            node_request.busy = 2;
            Gn_upload_step(254);
            if (octl_upload_flag == 253 && node_request.busy == 0) Gn_upload_step(252);
        } else if (int k = Service_pin_kind(code); k) {
            Show_service_pin_result(true, k, Msg_len(msg), Msg_payload(msg));
        }
    } else if (node_request.kind == 2) {
        node_request.busy = 2;
        switch (code) {
        case 849: Node_init_step(6, cur_dim.index[DIM_EM]); break;
        case 847: Node_init_step(11, 0); break;
        case 254:
            Node_init_step(5, 254);
            if (Initialising_all_nodes() && node_request.busy == 0) Node_init_step(5, 252);
            break;
        case 255: Node_init_step(4, 0); break;
        case 870: Ct_init_step(0); break;
        case 872: Node_init_step(13, 0); break;
        case 879: Show_phrase_msg(FPH_Operation_Successful); node_request.busy = 0; break;
        case 890:
            Gn_download_step(254);
            if (Initialising_all_nodes() && node_request.busy == 0) Gn_download_step(252);
            break;
        default: node_request.busy = 0; break;
        }
    } else if (node_request.kind == 3) {
        End_node_command(true);
        refresh_mode = 4;
    }
}

void Bad_reply(const task_msg* msg)
{
    PcPrintf("MMI Bad In: fc=%d #=%d s=%d rc=%d l=%d\n", Msg_code(msg), Msg_seq(msg),
             Msg_src(msg), Msg_rc(msg), Msg_len(msg));
    char text[TASK_MSG_MAX_PAYLOAD + 1];
    Payload_text(msg, 0, text, sizeof text);
    const bool timed_out = std::strncmp(text, "Error", 5) == 0 && std::strstr(text, "timed out");
    Show_phrase_msg(timed_out ? node_request.timeout_phrase : node_request.error_phrase);
    if (node_request.kind == 2) {
        node_request.busy = uint8_t(End_init_request());
        return;
    }
    if (node_request.node_type == 16 && octl_upload_flag == 253) Gn_upload_step(252);
    Stamp_failed_ct_read();
    Set_pending_node(42, 0);
    if (node_request.kind == 3) End_failed_node_command();
}

void Other_data_message(const task_msg* msg)
{
    const uint16_t code = Msg_code(msg);
    const int len = Msg_len(msg);
    switch (code) {
    case MMI_CODE_LOGIN_ANSWER:
        if (Is_gateway_mode() && len == 14 &&
            get_u16le(Msg_payload(msg) + 2) == syst_auth_acct_level) {
            const bool auth_shown = current_screen_id == SCN_05_0101 ||
                                    Is_dialog(SCN_99_0002);
            if (Msg_rc(msg) != 0 && auth_shown) {
                Show_phrase_msg(MPH_Access_Denied_Other_user_authorized);
                refresh_mode = 4;
            }
            return;
        }
        break;
    case MMI_CODE_REMOTE_BOX: {
        // Only this unit's own DBIF may put a box over the user's screen.
        if (Msg_src(msg) != Unit_task_addr(this_unit_addr, TASK_DBIF)) {
            PcPrintf("ERROR: MMIT: message box from %d refused\n", Msg_src(msg));
            return;
        }
        if (len < 8 || len > TASK_MSG_MAX_PAYLOAD) {
            PcPrintf("ERROR: MMIT: message box of %d bytes refused\n", len);
            return;
        }
        keyboard_disabled = 1;
        if (!mmi_awake) Wake_display();
        char text[TASK_MSG_MAX_PAYLOAD + 1];
        Payload_text(msg, 8, text, sizeof text);
        Message_box(int32_t(get_u32le(Msg_payload(msg) + 4)), nullptr, text, nullptr);
        return;
    }
    case MMI_CODE_CLOSE_BOX:
        keyboard_disabled = 0;
        Message_box(0, nullptr, nullptr, nullptr);
        return;
    case MMI_CODE_CANCEL_ALT: service_screens.cancel(); return;
    case MMI_CODE_SAMPLES: Receive_samples(msg); return;
    case MMI_CODE_HIST_STATS: Receive_hist_stats(msg); return;
    case MMI_CODE_CONSOLE_RESULT:
    case MMI_CODE_CONSOLE_RESULT2: {
        const int unit = Msg_src(msg) / 256;
        if (unit != this_unit_addr) Output_printf("On remote unit %d:\n", unit);
        if (len == 0) {
            Output_printf("(no result message)\n");
        } else {
            char text[TASK_MSG_MAX_PAYLOAD + 1];
            Payload_text(msg, 0, text, sizeof text);
            Output_printf("%s\n", text);
        }
        return;
    }
    default: break;
    }
    PcPrintf("MMI ignore: fc=%d #=%d s=%d rc=%d, l=%d\n", code, Msg_seq(msg), Msg_src(msg),
             Msg_rc(msg), len);
}

void Data_message(const task_msg* msg)
{
    last_mmi_msg = msg;
    const uint16_t code = Msg_code(msg);
    if (Msg_rc(msg) == RC_NO_ANSWER && node_request.busy == 1) {
        No_answer_message(msg);
    } else if (node_request.busy == 1 && code == node_request.msg_code &&
               Msg_dst(msg) == node_request.dest_addr && Msg_src(msg) == node_request.node_addr &&
               Msg_seq(msg) == node_request.sequence) {
        if (!Is_gateway_mode()) Task_delay(0, 0, 5, 0);
        node_request.busy = 0;
        Set_msg_timeout(0);
        if (Rc_success(Msg_rc(msg))) Good_reply(msg);
        else Bad_reply(msg);
    } else {
        Other_data_message(msg);
    }
    last_mmi_msg = nullptr;
    Raise_refresh_mode(3);
    Refresh_screen();
}

}  // namespace

bool Set_hidden_key_sequence(int which, const uint8_t* keys, int count)
{
    if (which < 0 || which >= HIDDEN_SEQ_COUNT || !keys || count < 1 || count > HIDDEN_SEQ_MAX) {
        PcPrintf("ERROR: hidden key sequence %d of %d keys refused\n", which, count);
        return false;
    }
    for (int i = 0; i < count; ++i)
        if (keys[i] == 0) {
            PcPrintf("ERROR: hidden key sequence %d: key 0 refused\n", which);
            return false;
        }
    hidden_seq& s = hidden_key_seq[which];
    std::memcpy(s.keys, keys, size_t(count));
    s.count = count;
    s.pos = 0;
    return true;
}

void Reset_hidden_key_sequences()
{
    for (int i = 0; i < HIDDEN_SEQ_COUNT; ++i) hidden_key_seq[i] = hidden_default[i];
}

int Hidden_key_position(int which)
{
    return which >= 0 && which < HIDDEN_SEQ_COUNT ? hidden_key_seq[which].pos : 0;
}

int Hidden_key_sequence(int which, uint8_t* keys)
{
    if (which < 0 || which >= HIDDEN_SEQ_COUNT) return 0;
    const hidden_seq& s = hidden_key_seq[which];
    std::memcpy(keys, s.keys, size_t(s.count));
    return s.count;
}

void Mmit_task(task_msg* msg)
{
    Mark_task_running(mmiid);
    if (!msg) return;
    switch (Msg_kind(msg)) {
    case MSG_KIND_START:
        Mmi_start();
        if (mmi_init_counter == 1) view_code_entered = 0;
        break;
    case MSG_KIND_TIMER: Timer_expired_msg(Msg_timer_id(msg)); break;
    case MSG_KIND_KEY:
        if (uint8_t key = uint8_t(Msg_key(msg))) Key_message(key);
        break;
    case MSG_KIND_DATA: Data_message(msg); break;
    default: break;
    }
    Release_buffer(msg, mmiid);
}

void Mmi_install()
{
    mmi_init_counter = 0;
    keyboard_disabled = mmi_awake = going_idle = 0;
    amxshift_pressed = 0;
    mmi_comm_reread_timer = 0;
    mmi_shift_timer = mmi_idle_timer = mmi_timer_normal_id = mmi_history_timer = 0;
    mmi_timer_key_enable_id = mmi_timer_close_dlg_id = mmi_timer_enter_nav = 0;
    key_idx_alt = 0;
    // The sequences themselves are settings and stay as configured; only the matching restarts.
    for (hidden_seq& s : hidden_key_seq) s.pos = 0;
    // The user interface starts with no screen behind it and no access decided.
    History_reset();
    screen_access_result = 0;
    previous_screen = nullptr;
    Evaporator_list_reset();
    edit_mode = EDIT_NONE;
    arrow_keys = 1;
    msg_box = msg_box_rec{};
    draw_messagebox = erase_messagebox = 0;
    Set_task_entry(mmiid, Mmit_task);
}

void Request_hardware_reset() { Gateway_request(MPH_Requesting_Hardware_Reset, 830); }
void Request_clear_database() { Gateway_request(MPH_Requesting_Clear_Database, 825); }
void Send_idle_notification() { Send_dbif_request(32773, this_unit_addr); }

void Reset_to_home_screen()
{
    History_clear();
    End_edit_field();
    Refresh_screen();
}

void Start_history_timer() { Start_mmi_timer(mmi_history_timer, Ms_to_ticks(1000)); }
void Stop_history_timer() { Start_mmi_timer(mmi_history_timer, 0); }

void Wake_display()
{
    Start_idle_timer();
    Start_mmi_tick();
    mmi_awake = 1;
}

void Start_idle_timer()
{
    if (!Is_gateway_mode()) return;
    // Seconds; 0 or less never logs out. A timeout beyond what the timer counts is its longest.
    const int32_t seconds = Db_getval(syst_display_idle_timeout);
    Start_mmi_timer(mmi_idle_timer, seconds <= 0 ? 0 : int(std::min<int32_t>(seconds, INT32_MAX / 10)) * 10);
}

void Start_mmi_tick() { Start_mmi_timer(mmi_timer_normal_id, Ms_to_ticks(1000)); }
void Restart_mmi_tick(int ticks) { Start_mmi_timer(mmi_timer_normal_id, ticks); }

void Stop_idle_timers()
{
    Start_mmi_timer(mmi_idle_timer, 0);
    Start_mmi_timer(mmi_timer_enter_nav, 0);
    if (Db_getval(syst_auth_view_enable)) {
        Db_putval(0, syst_auth_view_validated);
        view_code_entered = 0;
    }
}

void Mmi_timer_callback(int timer_id)
{
    task_msg* msg = nullptr;
    if (!Get_buffer(1, &msg)) {
        Start_timer(timer_id, 1);
        return;
    }
    Count_timer_message(msg, mmiid);
    Msg_set_kind(msg, MSG_KIND_TIMER);
    Msg_set_timer_id(msg, uint32_t(timer_id));
    ajsend(mmiid, 3, &msg);
}

void Shift_timer_expired(int)
{
    if (!amxshift_pressed) return;
    amxshift_pressed = 0;
    Post_to_mmi(KEY_SHIFTED);
}

uint8_t Confirm_clear_database_key(uint8_t key)
{
    if (key == '1') {
        Db_putval(14, rese_last_reset_cause);
        Request_clear_database();
        erase_messagebox = 1;
    } else if (key == '2') {
        erase_messagebox = 1;
    }
    return 1;
}

void Stop_mmi_timer(int32_t timer_id)
{
    if (timer_id != 0)
        Start_timer(timer_id, 0);
}

void Stop_close_dialog_timer() { Stop_mmi_timer(mmi_timer_close_dlg_id); }

uint8_t Upgrade_errors_key(uint8_t key)
{
    if (key == '5')
        Message_box(0, nullptr, nullptr, nullptr);
    return 0;
}
