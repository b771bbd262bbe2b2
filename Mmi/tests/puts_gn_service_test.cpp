// Service commands to a generic case controller: the confirmed commands of the YXO screens
// (refused without login, cancelled by key 2, carried out by key 1 on the parameter the
// description names), items that send nothing, the light command back to automatic, and the
// HVAC mode and fan values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/board_points.h"
#include "Database/pnum.h"
#include "Database/catalogue/catalogue.h"
#include "Mmi/dispatch.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "kernel/message.h"
#include "kernel/task.h"
#include "network/devices/device_slot.h"
#include "network/devices/device_views.h"
#include "network/nodes/node_requests.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_gn_service_test_file {

namespace {

constexpr int ADDRESS = 7;

// Parameter numbers the node is written at: description entry e carries number 100 + e.
struct write_rec {
    int param;   // description entry (1-based)
    int32_t value;
};
std::vector<write_rec> writes;

void Capture(task_msg* m)
{
    const uint8_t* p = Msg_payload(m);
    if (Msg_code(m) == 890 && Msg_len(m) >= 13 && p[0] == 6)
        writes.push_back({(p[2] << 8 | p[3]) - 100 + 1, int32_t(uint32_t(p[9]) << 24 | uint32_t(p[10]) << 16 |
                                                               uint32_t(p[11]) << 8 | p[12])});
    Release_buffer(m, 0);
}

int Accept(param_change_ctx*) { return 0; }

class GnService : public ui_test::Ui_task_fixture {
protected:
    int node = 0;

    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        writes.clear();
        node_request = {};
        ASSERT_TRUE(Set_task_entry(iohanid, Capture));
        ASSERT_EQ(Db_putval(BP_ALLOCATE, rfgn_addr, 1, 1, 1), AOK);
        node = Db_getval(rfgn_addr, 1, 1, 1);
        ASSERT_GT(node, 0);
        ASSERT_EQ(Db_putval(ADDRESS, dbsy_octl_gn_bdpt_num, BPINDEX, node), AOK);
        db_change_hook_override[Db_pidx(octl_generic_file_idx)] = Accept;  // no description file to load
        ASSERT_EQ(Db_putval(1, octl_generic_file_idx, BPINDEX, node), AOK);
        ASSERT_EQ(Db_putval(node, hvgn_addr, 1), AOK);
        device_slot& d = *Device_slot(1);
        std::strcpy(d.device_id, "TEST_0001");
        d.loaded = 1;
        d.par_count = 20;
        for (int i = 0; i < 20; ++i) {
            d.par_number[i] = uint16_t(100 + i);
            d.par_access[i] = 'W';
            d.par_type[i] = 'I';
        }
        d.family.evap.case_defrost = 11;
        d.family.evap.case_defrost_off = 12;
        d.family.evap.case_nightsb = 13;
        d.family.evap.case_inject_on = 14;
        d.family.evap.case_light = 15;
        d.family.evap.clean_ctrl = 16;
        d.main_switch_par = 17;
        for (int dim : {DIM_SG, DIM_CT, DIM_CA, DIM_AH, DIM_DFILE}) cur_dim.index[dim] = 1;
        Db_putval(0, syst_auth_level, int(this_uconn));
        draw_messagebox = erase_messagebox = 0;
    }
    void TearDown() override
    {
        Message_box(0, nullptr, nullptr, nullptr);
        Clear_device_slots();
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        Ui_task_fixture::TearDown();
    }
    void Serve(void (*member)(), int item, bool run = true)
    {
        screen_field f{};
        f.o = uint16_t(item);
        Set_global_v_fld(&f);
        Reset_line_value();
        member();
        Set_global_v_fld(nullptr);
        if (run) Run_queued_tasks();
    }
    void Key(uint8_t key)
    {
        ASSERT_TRUE(draw_messagebox);
        msg_box.key_callback(key);
        Run_queued_tasks();
        node_request.busy = 0;
    }
    static std::string Message() { return msg_line.text; }
    // The fan parameter of a Munters description: entry 29 (number 128), written 0 or 1.
    static void Munters_fan_parameter()
    {
        device_slot& d = *Device_slot(1);
        d.par_count = 30;
        d.par_number[28] = 128;
        d.par_access[28] = 'W';
        d.par_type[28] = 'I';
        d.par_max[28] = 1;
    }
};

TEST_F(GnService, ConfirmedCommandsWriteTheDescribedParameter)
{
    const struct {
        void (*member)();
        int item;
        int param;
        int32_t value;
    } cases[] = {
        {Put_YXO_GN_defrost_service, 1, 11, 1}, {Put_YXO_GN_defrost_service, 2, 12, 1},
        {Put_YXO_GN_nite_setback_service, 1, 13, 1}, {Put_YXO_GN_inject_shutdown, 2, 14, 0},
        {Put_YXO_GN_clean_service, 1, 16, 1}, {Put_YXO_GN_light_service, 2, 15, 0},
        {Put_YXO_GN_shutdown_service, 1, 17, 1},
    };
    for (const auto& c : cases) {
        writes.clear();
        Serve(c.member, c.item);
        EXPECT_STREQ(msg_box.title, "Confirm Operation");
        EXPECT_NE(std::strstr(msg_box.text, "Press (1) to continue"), nullptr);
        Key('2');
        EXPECT_TRUE(writes.empty()) << c.param;
        EXPECT_NE(Message().find("Operation Cancelled"), std::string::npos);
        Serve(c.member, c.item);
        Key('7');
        EXPECT_TRUE(draw_messagebox) << "other keys leave the box open";
        Key('1');
        ASSERT_EQ(writes.size(), 1u) << c.param;
        EXPECT_EQ(writes[0].param, c.param);
        EXPECT_EQ(writes[0].value, c.value);
        EXPECT_NE(Message().find("Command sent"), std::string::npos) << Message();
    }
}

TEST_F(GnService, NotLoggedInIsRefusedWithoutABox)
{
    Db_putval(7, syst_auth_level, int(this_uconn));
    screen_field f{};
    f.o = 1;
    f.link = SCN_LAST;
    Set_global_v_fld(&f);
    Put_YXO_GN_defrost_service();  // the refusal's message goes with the escape it posts
    Set_global_v_fld(nullptr);
    Run_queued_tasks();
    EXPECT_FALSE(draw_messagebox);
    EXPECT_EQ(f.link, 0);
    EXPECT_TRUE(writes.empty());
}

TEST_F(GnService, ItemsThatSendNothing)
{
    Serve(Put_YXO_GN_nite_setback_service, 3);
    Key('1');
    Serve(Put_YXO_GN_light_service, 3);
    ASSERT_EQ(Db_putval(1, octl_gsp_case_lites_ctrl, BPINDEX, node), AOK);
    Key('1');
    EXPECT_EQ(Db_getval(octl_gsp_case_lites_ctrl, BPINDEX, node), 0) << "back to automatic";
    cur_dim.index[DIM_DFILE] = 0;
    Serve(Put_YXO_GN_shutdown_service, 1);
    Key('1');
    EXPECT_TRUE(writes.empty());
}

TEST_F(GnService, HvacModeAndFanValues)
{
    const struct {
        void (*member)();
        int item;
        int param;
        int32_t value;
    } cases[] = {{Put_GN_hvac_mode, 1, 4, 0}, {Put_GN_hvac_mode, 3, 4, 3}, {Put_GN_hvac_mode, 4, 4, 6},
                 {Put_GN_hvac_fan, 3, 5, 2}};
    for (const auto& c : cases) {
        writes.clear();
        Serve(c.member, c.item);
        node_request.busy = 0;
        ASSERT_EQ(writes.size(), 1u) << c.item;
        EXPECT_EQ(writes[0].param, c.param);
        EXPECT_EQ(writes[0].value, c.value);
    }
    writes.clear();
    Serve(Put_GN_hvac_mode, 5);
    EXPECT_TRUE(writes.empty());
}

}  // namespace

namespace {

TEST_F(GnService, MainSwitchWithoutADescriptionSaysError)
{
    cur_dim.index[DIM_DFILE] = 0;
    Serve(Put_qr7_main_switch, 0);
    EXPECT_NE(Message().find("Error"), std::string::npos) << Message();
    EXPECT_TRUE(writes.empty());
}

TEST_F(GnService, MuntersFanOffClearsOnlyARunningCommand)
{
    const struct {
        int32_t before, after;
    } cases[] = {{1, 0}, {2, 0}, {3, 3}, {0, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.before, octl_generic_value, node, 50), AOK);
        Serve(Put_munter_fan_control, 0);  // the line's value is 0
        EXPECT_EQ(Db_getval(octl_generic_value, node, 50), c.after) << c.before;
    }
}

}  // namespace

namespace {

// Starting or stopping the fan writes the fan parameter of the selected description, not of
// the one before it (the device write counts slots from 1).
TEST_F(GnService, MuntersFanCommandWritesTheSelectedDescription)
{
    Munters_fan_parameter();
    const uint16_t saved_screen = current_screen_id;
    current_screen_id = 5933;  // the Munters HVAC settings screen: writes go to the unit's node
    const struct {
        int32_t entered, sent;
    } cases[] = {{1, 1}, {2, 0}};
    for (const auto& c : cases) {
        writes.clear();
        ASSERT_EQ(Db_putval(0, octl_generic_value, node, 29), AOK);
        screen_field f{};
        Set_global_v_fld(&f);
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = c.entered;
        Put_munter_fan_control();
        Set_global_v_fld(nullptr);
        Run_queued_tasks();
        EXPECT_EQ(line_value.value, c.entered) << "the line keeps what was entered";
        EXPECT_EQ(Db_getval(octl_generic_value, node, 50), c.entered);
        ASSERT_EQ(writes.size(), 1u) << c.entered;
        EXPECT_EQ(writes[0].param, 29);
        EXPECT_EQ(writes[0].value, c.sent);
    }
    current_screen_id = saved_screen;
}

}  // namespace

namespace {

// What the node was sent, what the message line says and what the controller keeps of a
// command: a command the node got says "Command sent" and keeps its state; one it did not get
// (a node request waits for its answer, so the device is not ready; or the description has no
// such function) says "Error", sends nothing and keeps nothing.
TEST_F(GnService, EveryCommandSaysWhetherTheNodeGotIt)
{
    enum class state { ready, busy, no_function };
    struct row {
        const char* name;
        void (*member)();
        int item;
        state node;
        bool confirmed;   // a YXO command: asks first, carried out by key 1
        int sent;         // writes that went out
        const char* said;
        int32_t light;    // the cached light value (description entry 15) after the command
        int32_t forced;   // octl_gsp_case_lites_ctrl after the command
    };
    const row rows[] = {
        {"defrost: done", Put_YXO_GN_defrost_service, 1, state::ready, true, 1, "Command sent", -5, 0},
        {"defrost: device not ready", Put_YXO_GN_defrost_service, 1, state::busy, true, 0, "Error", -5, 0},
        {"defrost: no defrost in the description", Put_YXO_GN_defrost_service, 1, state::no_function, true, 0,
         "Error", -5, 0},
        {"light on: done", Put_YXO_GN_light_service, 1, state::ready, true, 1, "Command sent", 1, 1},
        {"light on: device not ready", Put_YXO_GN_light_service, 1, state::busy, true, 0, "Error", -5, 0},
        {"light off: no light in the description", Put_YXO_GN_light_service, 2, state::no_function, true, 0, "Error",
         -5, 0},
        {"main switch: done", Put_YXO_GN_shutdown_service, 1, state::ready, true, 1, "Command sent", -5, 0},
        {"main switch: device not ready", Put_YXO_GN_shutdown_service, 1, state::busy, true, 0, "Error", -5, 0},
        {"QR7 main switch: done", Put_qr7_main_switch, 0, state::ready, false, 1, "", -5, 0},
        {"QR7 main switch: device not ready", Put_qr7_main_switch, 0, state::busy, false, 0, "Error", -5, 0},
        {"pack main switch: done", Put_YXO_GN_shutpack_service, 2, state::ready, true, 1, "Command sent", -5, 0},
        {"pack main switch: device not ready", Put_YXO_GN_shutpack_service, 2, state::busy, true, 0, "Error", -5, 0},
        {"service defrost: done", Put_GN_defrost_service, 1, state::ready, false, 1, "", -5, 0},
        {"service defrost: device not ready", Put_GN_defrost_service, 1, state::busy, false, 0, "Error", -5, 0},
        {"service defrost: no defrost in the description", Put_GN_defrost_service, 1, state::no_function, false, 0,
         "Error", -5, 0},
        {"service light on: done", Put_GN_light_service, 1, state::ready, false, 1, "", 1, 1},
        {"service light off: done", Put_GN_light_service, 2, state::ready, false, 1, "", 0, 2},
        {"service light off: device not ready", Put_GN_light_service, 2, state::busy, false, 0, "Error", -5, 0},
        {"service night setback: device not ready", Put_GN_nightsb_service, 1, state::busy, false, 0, "Error", -5, 0},
        {"service shutdown: device not ready", Put_GN_shutdown_service, 1, state::busy, false, 0, "Error", -5, 0},
        {"service main switch: done", Put_GN_main_switch_service, 2, state::ready, false, 1, "", -5, 0},
        {"service main switch: device not ready", Put_GN_main_switch_service, 2, state::busy, false, 0, "Error", -5,
         0},
        {"HVAC mode: done", Put_GN_hvac_mode, 2, state::ready, false, 1, "", -5, 0},
        {"HVAC mode: device not ready", Put_GN_hvac_mode, 2, state::busy, false, 0, "Error", -5, 0},
        {"HVAC fan: device not ready", Put_GN_hvac_fan, 2, state::busy, false, 0, "Error", -5, 0},
        {"HVAC night setback: no such device", Put_GN_hvac_nightsb, 1, state::ready, false, 0, "Error", -5, 0},
        {"Munters fault clear: device not ready", Clear_munter_fault, 0, state::busy, false, 0, "Error", -5, 0},
    };
    device_slot& d = *Device_slot(1);
    const evap_keys keys = d.family.evap;
    // The service screens find the node through the evaporator-list row, the pack screens
    // through the pack's reference.
    ASSERT_EQ(Db_putval(node, rfgn_pack, 1), AOK);
    const int32_t saved_row = current_evaporator;
    current_evaporator = 1;
    sel_list[1] = {0, 1, 1, 1, 0};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        writes.clear();
        Show_msg_line("");
        d.family.evap = keys;
        if (r.node == state::no_function) d.family.evap.case_defrost = d.family.evap.case_light = 0;
        ASSERT_EQ(Db_putval(-5, octl_generic_value, node, 15), AOK);
        ASSERT_EQ(Db_putval(2, octl_generic_value, node, 17), AOK);  // neither on nor off: every switch is sent
        ASSERT_EQ(Db_putval(0, octl_gsp_case_lites_ctrl, BPINDEX, node), AOK);
        // The request that waits is the user interface's own; it is there when the command is
        // carried out.
        const uint8_t busy = r.node == state::busy ? 1 : 0;
        if (r.confirmed) {
            Serve(r.member, r.item);
            node_request.busy = busy;
            ASSERT_TRUE(draw_messagebox);
            msg_box.key_callback('1');
            Run_queued_tasks();
        } else {
            node_request.busy = busy;
            Serve(r.member, r.item);
        }
        node_request.busy = 0;
        EXPECT_EQ(int(writes.size()), r.sent);
        if (r.said[0]) {
            EXPECT_NE(Message().find(r.said), std::string::npos) << Message();
        } else {
            EXPECT_EQ(Message().find("Error"), std::string::npos) << Message();
        }
        EXPECT_EQ(Db_getval(octl_generic_value, node, 15), r.light) << "the light is kept only once sent";
        EXPECT_EQ(Db_getval(octl_gsp_case_lites_ctrl, BPINDEX, node), r.forced);
        EXPECT_EQ(Db_getval(octl_generic_value, node, 17), 2) << "the main switch is the node's to report";
    }
    d.family.evap = keys;
    sel_list[1] = {};
    current_evaporator = saved_row;
}

// The Munters fan command is kept only once the unit was sent it.
TEST_F(GnService, MuntersFanCommandNotSentIsNotKept)
{
    Munters_fan_parameter();
    const uint16_t saved_screen = current_screen_id;
    current_screen_id = 5933;
    ASSERT_EQ(Db_putval(0, octl_generic_value, node, 50), AOK);
    ASSERT_EQ(Db_putval(0, octl_generic_value, node, 29), AOK);
    node_request.busy = 1;
    screen_field f{};
    Set_global_v_fld(&f);
    Reset_line_value();
    line_value.kind = LINE_KIND_INT;
    line_value.value = 1;
    Show_msg_line("");
    Put_munter_fan_control();
    Set_global_v_fld(nullptr);
    node_request.busy = 0;
    Run_queued_tasks();
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(Db_getval(octl_generic_value, node, 50), 0);
    EXPECT_EQ(Db_getval(octl_generic_value, node, 29), 0);
    EXPECT_NE(Message().find("Error"), std::string::npos) << Message();
    current_screen_id = saved_screen;
}

// The evaporator node service screen is reached from the generic node service screen, by the
// menus, where no evaporator list was built: its commands go to the case controller of the
// selected case then, as the screen before it heads; a list row that names a case comes first.
TEST_F(GnService, EvapServiceWithoutAListRowServesTheSelectedCase)
{
    // A second case controller at circuit 2, case 3 of group 1, served by the same description.
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfgn_addr, 1, 2, 3), AOK);
    const int second = Db_getval(rfgn_addr, 1, 2, 3);
    ASSERT_GT(second, 0);
    ASSERT_NE(second, node);
    ASSERT_EQ(Db_putval(ADDRESS + 2, dbsy_octl_gn_bdpt_num, BPINDEX, second), AOK);
    ASSERT_EQ(Db_putval(1, octl_generic_file_idx, BPINDEX, second), AOK);
    const int32_t saved_row = current_evaporator;
    struct row {
        const char* name;
        sel_list_entry listed;  // row 1 of the evaporator list
        int served;
    } rows[] = {
        {"no list: the selected case", {0, 0, 0, 0, 0}, second},
        {"a list row naming a case: that case", {0, 1, 1, 1, 0}, node},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        sel_list[1] = r.listed;
        current_evaporator = 1;
        cur_dim.index[DIM_SG] = 1;
        cur_dim.index[DIM_CT] = 2;
        cur_dim.index[DIM_CA] = 3;
        for (int n : {node, second}) ASSERT_EQ(Db_putval(0, octl_gsp_case_lites_ctrl, BPINDEX, n), AOK);
        writes.clear();
        Serve(Put_GN_light_service, 1);
        EXPECT_EQ(writes.size(), 1u);
        for (int n : {node, second})
            EXPECT_EQ(Db_getval(octl_gsp_case_lites_ctrl, BPINDEX, n), n == r.served ? 1 : 0) << "node " << n;
    }
    sel_list[1] = {};
    current_evaporator = saved_row;
    Db_putval(BP_FREE, rfgn_addr, 1, 2, 3);
}

// The Munters fan line sits on the generic node service screen, beside the lines of the
// selected case controller: its command goes to the HVAC unit's node all the same.
TEST_F(GnService, MuntersFanOnTheServiceScreenGoesToTheHvacUnit)
{
    Munters_fan_parameter();
    // The second HVAC unit has a node of its own, not the case controller's.
    ASSERT_EQ(Db_putval(BP_ALLOCATE, hvgn_addr, 2), AOK);
    const int hvac = Db_getval(hvgn_addr, 2);
    ASSERT_GT(hvac, 0);
    ASSERT_NE(hvac, node);
    ASSERT_EQ(Db_putval(ADDRESS + 1, dbsy_octl_gn_bdpt_num, BPINDEX, hvac), AOK);
    ASSERT_EQ(Db_putval(1, octl_generic_file_idx, BPINDEX, hvac), AOK);
    cur_dim.index[DIM_AH] = 2;
    const uint16_t saved_screen = current_screen_id;
    current_screen_id = 5939;  // Generic Node Service
    for (int id : {node, hvac}) {
        ASSERT_EQ(Db_putval(0, octl_generic_value, id, 29), AOK);
        ASSERT_EQ(Db_putval(0, octl_generic_value, id, 50), AOK);
    }
    screen_field f{};
    Set_global_v_fld(&f);
    Reset_line_value();
    line_value.kind = LINE_KIND_INT;
    line_value.value = 1;
    Put_munter_fan_control();
    Set_global_v_fld(nullptr);
    Run_queued_tasks();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].param, 29);
    EXPECT_EQ(writes[0].value, 1);
    EXPECT_EQ(Db_getval(octl_generic_value, hvac, 29), 1) << "the unit was sent the start";
    EXPECT_EQ(Db_getval(octl_generic_value, hvac, 50), 1);
    EXPECT_EQ(Db_getval(octl_generic_value, node, 29), 0) << "the case controller was not";
    EXPECT_EQ(Db_getval(octl_generic_value, node, 50), 0);
    current_screen_id = saved_screen;
    Db_putval(BP_FREE, hvgn_addr, 2);
}

// Clearing a Munters fault writes 1 to the unit's fault parameter 35, counted from 0 as the fan's
// parameter 28 is (entry 36 of the selected description, number 135 here), and nothing else.
TEST_F(GnService, MuntersFaultClearWritesTheFaultParameter)
{
    device_slot& d = *Device_slot(1);
    d.par_count = 40;
    for (int i = 20; i < 40; ++i) {
        d.par_number[i] = uint16_t(100 + i);
        d.par_access[i] = 'W';
        d.par_type[i] = 'I';
        d.par_max[i] = 1;
    }
    Serve(Clear_munter_fault, 0);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].param, 36);
    EXPECT_EQ(writes[0].value, 1);
}

}  // namespace

}  // namespace puts_gn_service_test_file
