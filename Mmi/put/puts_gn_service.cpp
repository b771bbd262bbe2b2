// The service commands of generic case, pack and HVAC nodes: defrost, lights, night setback,
// shutdown, the main switch, cleaning, the HVAC mode and fan and a few Munters settings. Each
// member finds its node through a point reference and hands the command to the well-known
// functions of the generic-node writes, which look the parameter up in the node's description.
// The commands of the YXO service screens refuse users who are not logged in and ask first;
// the node is read again when the user confirms.
#include <cstdint>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/puts_gn_writes.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/box_lines.h"
#include "Mmi/put/puts_audit.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "network/network.h"
#include "text/phrases.h"

namespace {

constexpr int MESSAGE_SECONDS = 3;
constexpr int MUNTERS_FAN_VALUE = 50;   // the cached fan-control value of a Munters unit
constexpr int MUNTERS_FAN_PARAM = 28;   // the device parameter that switches the fan
constexpr int MUNTERS_FAULT_PARAM = 35; // the device parameter that clears a fault

int Item() { return global_v_fld->o; }

// Board-point index (1-120) of the node a reference holds, 0 when it is not configured.
template <class... I>
int Node_at(uint16_t ref, I... idx)
{
    return Db_checkbp(ref, idx...);
}

// The node of the evaporator the screen serves: the evaporator-list row the evaporator screens
// show, or, reached by the menus where no list row names a case, the selected case (the one the
// generic node service screen heads).
int Row_node()
{
    const sel_list_entry r = Picked_evaporator();
    if (r.sg == 0 || r.ct == 0 || r.ca == 0) return 0;
    return Node_at(rfgn_addr, int(r.sg), int(r.ct), int(r.ca));
}

int Hvac_node() { return Node_at(hvgn_addr, int(cur_dim.index[DIM_AH])); }

// The description slot 0-9 of the selection (cur_dim DFILE counts 1-10); -1 for none.
int Selected_slot()
{
    const int32_t f = cur_dim.index[DIM_DFILE];
    return f >= 1 && f <= DEVICE_SLOTS ? int(f - 1) : -1;
}

void Redraw() { Raise_refresh_mode(REFRESH_CLEAR); }

// Items 1 (on) and 2 (off) of an on/off command; any other item sends nothing.
bool On_off(int item, uint8_t* on)
{
    if (item != 1 && item != 2) return false;
    *on = item == 1 ? 1 : 0;
    return true;
}

// A command the node did not get (its description has no such function, or a node request
// waits for its answer) is reported as such on the message line.
uint8_t Reported(uint8_t sent)
{
    if (!sent) Show_phrase_centered(FPH_Error);
    return sent;
}

// The light command of a node: forced on, forced off, or back to automatic (nothing sent). The
// forced state is kept only once the node was told; 1 when done.
uint8_t Light_command(int node, int item)
{
    switch (item) {
    case 1:
    case 2: {
        const uint8_t on = item == 1 ? 1 : 0;
        if (!Gn_light(node - 1, on)) return 0;
        Gl_putval(item, octl_gsp_case_lites_ctrl, BPINDEX, node);
        return 1;
    }
    case 3:
        Gl_putval(0, octl_gsp_case_lites_ctrl, BPINDEX, node);
        return 1;
    default:
        return 1;  // no command: nothing to report
    }
}

// ---- the confirmed commands of the YXO screens ----

enum class yxo_cmd { shutdown, night_setback, defrost, light, main_switch, clean, pack_main_switch };

struct pending_cmd {
    yxo_cmd cmd;
    int item;
};
pending_cmd pending{};

bool Is_pack(yxo_cmd c) { return c == yxo_cmd::pack_main_switch; }

int Yxo_node(yxo_cmd c)
{
    return Is_pack(c) ? Node_at(rfgn_pack, int(cur_dim.index[DIM_SG])) : Node_at(rfgn_addr, DIMLIST, &cur_dim);
}

// Carries out the pending command; the phrase to show (0: nothing).
uint16_t Run_pending()
{
    const int node = Yxo_node(pending.cmd);
    if (node == 0) return 0;
    const int n = node - 1;
    uint8_t on = 0;
    switch (pending.cmd) {
    case yxo_cmd::light:
        return Light_command(node, pending.item) ? FPH_Command_sent : FPH_Error;
    case yxo_cmd::main_switch:
    case yxo_cmd::pack_main_switch: {
        if (!On_off(pending.item, &on) || Selected_slot() < 0) return 0;
        const bool pack = Is_pack(pending.cmd);
        const int sg = int(cur_dim.index[DIM_SG]);
        const uint8_t ok = pack ? Write_generic_device_param(Selected_slot(), rfgn_pack, sg, 0, 0, on)
                                : Write_generic_device_param(Selected_slot(), rfgn_addr, sg, int(cur_dim.index[DIM_CT]),
                                                             int(cur_dim.index[DIM_CA]), on);
        return ok ? FPH_Command_sent : FPH_Error;
    }
    default:
        break;
    }
    if (!On_off(pending.item, &on)) return 0;
    uint8_t sent = 0;
    switch (pending.cmd) {
    case yxo_cmd::shutdown: sent = Gn_shutdown(n, on); break;
    case yxo_cmd::night_setback: sent = Gn_night_setback(n, on); break;
    case yxo_cmd::defrost: sent = on ? Gn_defrost_start(n) : Gn_defrost_stop(n); break;
    case yxo_cmd::clean: sent = Gn_manual_function(n, on); break;
    default: break;
    }
    return sent ? FPH_Command_sent : FPH_Error;
}

uint8_t Confirm_key(uint8_t key)
{
    if (key == '1') {
        if (const uint16_t shown = Run_pending()) Show_phrase_centered(shown);
    } else if (key == '2') {
        Show_phrase_msg(MPH_Operation_Cancelled);
    } else {
        return 0;
    }
    Set_msg_timeout(MESSAGE_SECONDS);
    Message_box(0, nullptr, nullptr, nullptr);
    return 0;
}

void Ask(yxo_cmd cmd)
{
    if (Deny_if_not_logged_in()) return;
    if (Yxo_node(cmd) == 0) return;
    pending = {cmd, Item()};
    static char text[MSGBOX_TEXT_MAX + 1];
    Box_text(text, sizeof text, {{1, 0}, {2, FPH_Press_1_to_continue}, {2, FPH_Press_2_to_cancel}, {1, 0}});
    Message_box(-1, Confirm_key, text, Get_phrase(FPH_Confirm_Operation));
}

}  // namespace

void Put_qr7_main_switch()
{
    const uint8_t ok = Write_generic_device_param(Selected_slot(), rfgn_addr, int(cur_dim.index[DIM_SG]),
                                                  int(cur_dim.index[DIM_CT]), int(cur_dim.index[DIM_CA]),
                                                  line_value.value != 0 ? 1 : 0);
    if (!ok) Show_phrase_centered(FPH_Error);
}

void Put_GN_defrost_service()
{
    const int node = Row_node();
    if (node == 0) return;
    if (Item() == 1) Reported(Gn_defrost_start(node - 1));
    if (Item() == 2) Reported(Gn_defrost_stop(node - 1));
    Redraw();
}

void Put_GN_light_service()
{
    const int node = Row_node();
    if (node == 0) return;
    Reported(Light_command(node, Item()));
    Redraw();
}

void Put_GN_nightsb_service()
{
    const int node = Row_node();
    uint8_t on = 0;
    if (node == 0 || !On_off(Item(), &on)) return;
    Reported(Gn_night_setback(node - 1, on));
    Redraw();
}

void Put_GN_shutdown_service()
{
    const int node = Row_node();
    uint8_t on = 0;
    if (node == 0 || !On_off(Item(), &on)) return;
    Reported(Gn_shutdown(node - 1, on));
    Redraw();
}

void Put_GN_main_switch_service()
{
    const int node = Row_node();
    uint8_t on = 0;
    if (node == 0 || !On_off(Item(), &on)) return;
    Reported(Gn_main_switch(node - 1, on));
    Redraw();
}

void Put_YXO_GN_inject_shutdown() { Ask(yxo_cmd::shutdown); }
void Put_YXO_GN_nite_setback_service() { Ask(yxo_cmd::night_setback); }
void Put_YXO_GN_defrost_service() { Ask(yxo_cmd::defrost); }
void Put_YXO_GN_light_service() { Ask(yxo_cmd::light); }
void Put_YXO_GN_shutdown_service() { Ask(yxo_cmd::main_switch); }
void Put_YXO_GN_clean_service() { Ask(yxo_cmd::clean); }
void Put_YXO_GN_shutpack_service() { Ask(yxo_cmd::pack_main_switch); }

void Put_GN_hvac_mode()
{
    static const int32_t modes[] = {0, 1, 3, 6};
    const int node = Hvac_node();
    const int item = Item();
    if (node == 0 || item < 1 || item > 4) return;
    Reported(Gn_hvac_mode(node - 1, modes[item - 1]));
    Redraw();
}

void Put_GN_hvac_fan()
{
    const int node = Hvac_node();
    const int item = Item();
    if (node == 0 || item < 1 || item > 3) return;
    Reported(Gn_hvac_fan(node - 1, item - 1));
    Redraw();
}

void Put_GN_hvac_nightsb()
{
    const int node = Hvac_node();
    uint8_t on = 0;
    if (node == 0 || !On_off(Item(), &on)) return;
    Reported(Gn_hvac_night_setback(node - 1, on));
    Redraw();
}

void Put_munter_fan_control()
{
    const int node = Hvac_node();
    if (node == 0) return;
    const int32_t v = line_value.value;
    if (v == 0) {
        const int32_t now = Db_getval(octl_generic_value, node, MUNTERS_FAN_VALUE);
        if (now == 1 || now == 2) Gl_putval(0, octl_generic_value, node, MUNTERS_FAN_VALUE);
        return;
    }
    if (v != 1 && v != 2) return;
    if (Selected_slot() < 0) {
        Gl_putval(v, octl_generic_value, node, MUNTERS_FAN_VALUE);
        return;
    }
    // The device takes 1 to start and 0 to stop; the line keeps what the user entered. The
    // command is kept only once the device was sent it. It goes to the HVAC unit's node also on
    // the service screen, whose other lines show the selected case controller.
    line_value.value = v == 1 ? 1 : 0;
    const bool sent = Send_generic_device_value(1, Selected_slot() + 1, MUNTERS_FAN_PARAM, hvgn_addr);
    line_value.value = v;
    if (sent) Gl_putval(v, octl_generic_value, node, MUNTERS_FAN_VALUE);
}

void Clear_munter_fault()
{
    const int node = Hvac_node();
    if (node == 0 || Selected_slot() < 0) return;
    Reported(Node_value_sent(node - 1, MUNTERS_FAULT_PARAM, Selected_slot(), 1, 0));
}

void Put_gn_hvac_hum_snsr()
{
    const int which = global_v_fld->pnum;
    if (which != 1 && which != 2) return;
    const device_slot* s = Device_slot(int(cur_dim.index[DIM_DFILE]));
    const int node = Hvac_node();
    if (!s || node == 0) return;
    const int param = which == 1 ? s->family.hvac.in_hum_snsr : s->family.hvac.out_hum_snsr;
    if (param < 1 || param > DEV_MAX_PARAMS) return;
    Gl_putval(line_value.value, octl_generic_value, node, param);
}
