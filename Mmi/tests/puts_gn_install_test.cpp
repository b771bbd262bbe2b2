// Generic device installation: a device choice shares an installed description, takes a free
// or no longer named slot, or fails with the system's message when none is left or the
// description cannot be loaded; removal on the pack circuit list turns the circuit back; the
// float entry with the device's own units; the device list's show marks; the point types of a
// node's inputs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/screens.h"
#include "network/devices/device_slot.h"
#include "network/devices/device_views.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_gn_install_test_file {

namespace {

constexpr int SG = 1;

class GnInstall : public cond_test::Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
        for (uint16_t p : {octl_generic_file_idx, octl_generic_category, octl_generic_value, rfct_type,
                           rfct_num_of_circuits, rfct_mlc_include_circuit, anlg_value_type, digi_value_type,
                           octl_generic_si_bdpt, octl_generic_oi_bdpt})
            db_change_hook_override[Db_pidx(p)] = Accept;
        Clear_device_slots();
        msg_box = {};
        draw_messagebox = 0;
        current_screen_id = SCN_01_1076;
        cur_dim.index[DIM_SG] = SG;
        cur_dim.index[DIM_CT] = 1;
        ASSERT_EQ(Db_putval(3, rfct_num_of_circuits, SG), AOK);
        // The device list: three entries, the choices 1-3 name them in order.
        ASSERT_EQ(Db_putval(3, octl_generic_devlist_num), AOK);
        for (int e = 1; e <= 3; ++e) {
            ASSERT_EQ(Db_puts(Id(e).c_str(), octl_generic_devlist_id, e), AOK);
            ASSERT_EQ(Db_puts(("Device " + std::to_string(e)).c_str(), octl_generic_devlist_name, e), AOK);
            ASSERT_EQ(Db_puts(File(e).c_str(), octl_generic_devlist_filename, e), AOK);
            ASSERT_EQ(Db_putval(8, octl_generic_devlist_category, e, 1), AOK);
            ASSERT_EQ(Db_putval(e - 1, octl_generic_list_idx, e), AOK);
        }
    }
    void TearDown() override
    {
        Clear_device_slots();
        current_screen_id = 5616;
        Conditions_fixture::TearDown();
    }
    static std::string Id(int e) { return "DEV0" + std::to_string(e) + "_0100"; }
    static std::string File(int e) { return "DEV0" + std::to_string(e) + ".EDF"; }
    // A node on case k of circuit 1 (the line's item on the evaporator screens).
    static int Case_node(int ct, int ca)
    {
        EXPECT_EQ(Db_putval(BP_ALLOCATE, rfgn_addr, SG, ct, ca), AOK);
        const int node = Db_getval(rfgn_addr, SG, ct, ca);
        Give_generic_address(node, 20 + node);
        return node;
    }
    // Slot j holds device-list entry e's description, as a load leaves it.
    static void Installed(int j, int e)
    {
        std::strcpy(Device_slot(j)->device_id, Id(e).c_str());
        Device_slot(j)->loaded = 1;
        ASSERT_EQ(Db_puts(Id(e).c_str(), octl_generic_device_id, j), AOK);
        ASSERT_EQ(Db_puts(File(e).c_str(), octl_generic_filename, j), AOK);
    }
    static int Slot_of(int node) { return Db_getval(octl_generic_file_idx, BPINDEX, node); }
    static void Name_slot(int node, int j) { ASSERT_EQ(Db_putval(j, octl_generic_file_idx, BPINDEX, node), AOK); }
    void Choose(uint16_t o, int32_t v)
    {
        At(o);
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = v;
        Install_generic_device();
    }
    static std::string Box() { return draw_messagebox ? msg_box.text : ""; }
};

TEST_F(GnInstall, SecondNodeSharesTheInstalledDescription)
{
    const int first = Case_node(1, 1), second = Case_node(1, 2);
    Installed(4, 2);
    Name_slot(first, 4);
    Choose(2, 2);
    EXPECT_EQ(Slot_of(second), 4);
    EXPECT_EQ(cur_dim.index[DIM_DFILE], 4);
    EXPECT_EQ(Device_slot(4)->loaded, 1) << "a shared description is not loaded again";
    EXPECT_EQ(Box(), "");
}

// Another file of the same device is another description: it gets a slot of its own.
TEST_F(GnInstall, SameDeviceFromAnotherFileTakesItsOwnSlot)
{
    const int first = Case_node(1, 1), second = Case_node(1, 2);
    ASSERT_EQ(Db_puts(Id(2).c_str(), octl_generic_devlist_id, 3), AOK);
    Installed(4, 2);
    Name_slot(first, 4);
    Choose(2, 3);
    EXPECT_EQ(Slot_of(first), 4);
    ASSERT_NE(Slot_of(second), 4);
    char file[20] = {};
    Db_gets(file, octl_generic_filename, Slot_of(second));
    EXPECT_STREQ(file, File(3).c_str());
}

TEST_F(GnInstall, FreeSlotTakesTheNewDescription)
{
    const int node = Case_node(1, 1);
    Choose(1, 3);
    EXPECT_EQ(Slot_of(node), 1);
    char text[20] = {};
    Db_gets(text, octl_generic_device_id, 1);
    EXPECT_EQ(std::string(text), Id(3));
    Db_gets(text, octl_generic_filename, 1);
    EXPECT_EQ(std::string(text), File(3));
    Db_gets(text, octl_generic_userfile, 1);
    EXPECT_EQ(std::string(text), "None");
    EXPECT_EQ(Db_getval(octl_generic_category, 1, 1), 8);
}

TEST_F(GnInstall, AllSlotsInUseTakesOneNoNodeNamesOrFails)
{
    const int node = Case_node(1, 1);
    for (int j = 1; j <= DEVICE_SLOTS; ++j) Installed(j, 1 + j % 2);
    // Nodes 100-108 name slots 2-10; slot 1 is loaded but no longer named.
    for (int j = 2; j <= DEVICE_SLOTS; ++j) Name_slot(98 + j, j);
    Choose(1, 3);
    EXPECT_EQ(Slot_of(node), 1);
    char id[20] = {};
    Db_gets(id, octl_generic_device_id, 1);
    EXPECT_EQ(std::string(id), Id(3));
    std::strcpy(Device_slot(1)->device_id, id);  // as the load leaves it

    // Now every slot is named: a fourth description has nowhere to go.
    const int other = Case_node(1, 2);
    ASSERT_EQ(Db_puts("DEV09_0100", octl_generic_devlist_id, 2), AOK);
    Choose(2, 2);
    EXPECT_EQ(Slot_of(other), 0);
    EXPECT_EQ(Box(), "Error, Limit of installed files reached.");
}

TEST_F(GnInstall, DescriptionThatDoesNotLoadIsReported)
{
    const int node = Case_node(1, 1);
    db_change_hook_override[Db_pidx(octl_generic_file_idx)] = [](param_change_ctx*) { return 1; };
    Choose(1, 1);
    EXPECT_EQ(Slot_of(node), 0);
    EXPECT_EQ(Box(), "Error, Unable to process file.");
}

TEST_F(GnInstall, ChoicesNoneAndRemove)
{
    current_screen_id = SCN_01_1201;
    ASSERT_EQ(Db_putval(1, octl_generic_list_type), AOK);
    const int node = Case_node(2, 1);
    // Choice 2 of list type 1 names device-list entry 1 and makes the circuit generic.
    Choose(2, 2);
    EXPECT_EQ(Db_getval(rfct_type, SG, 2), 6);
    EXPECT_EQ(Slot_of(node), 1);
    ASSERT_EQ(Db_putval(1, rfct_mlc_include_circuit, SG, 2), AOK);
    Choose(2, 1);
    EXPECT_EQ(Slot_of(node), 0);
    EXPECT_EQ(Db_getval(rfct_type, SG, 2), 0);
    EXPECT_EQ(Db_getval(rfct_mlc_include_circuit, SG, 2), 0);
    EXPECT_EQ(cur_dim.index[DIM_DFILE], 0);

    current_screen_id = SCN_01_1076;
    ASSERT_EQ(Db_putval(0, octl_generic_list_type), AOK);
    const int other = Case_node(1, 3);
    Name_slot(other, 1);
    Choose(3, 0);
    EXPECT_EQ(Slot_of(other), 0);
}

TEST_F(GnInstall, ChoiceBeyondTheListChangesNothing)
{
    const int node = Case_node(1, 1);
    for (int32_t v : {201, -1}) {
        Choose(1, v);
        EXPECT_EQ(Slot_of(node), 0) << v;
        EXPECT_EQ(Box(), "") << v;
    }
}

// A case of the circuit that has no node yet: the device line offers the choice, but there is
// no node to describe, so no slot is filled and nothing is named.
TEST_F(GnInstall, CaseWithoutANodeInstallsNothing)
{
    Choose(2, 3);
    for (int j = 1; j <= DEVICE_SLOTS; ++j) {
        char id[20] = {};
        Db_gets(id, octl_generic_device_id, j);
        EXPECT_EQ(std::string(id), "") << j;
    }
    EXPECT_EQ(cur_dim.index[DIM_DFILE], 0);
    EXPECT_EQ(Box(), "");
}

TEST_F(GnInstall, FloatEntryInTheDeviceUnits)
{
    const int node = Case_node(1, 1);
    Name_slot(node, 1);
    cur_dim.index[DIM_CA] = 1;
    cur_dim.index[DIM_DFILE] = 1;
    device_slot& s = *Device_slot(1);
    s.loaded = 1;
    s.par_count = 1;
    s.par_min[0] = -500;
    s.par_max[0] = 1000;
    ASSERT_EQ(Db_putval(1, octl_generic_num_param_list), AOK);
    ASSERT_EQ(Db_putval(1, octl_generic_param_list, 1), AOK);
    const struct {
        const char* name;
        uint8_t units;
        int temp, pres;
        float entered;
        int32_t stored;  // -1: nothing written
        const char* said;  // the refusal on the message line; "" for none
    } cases[] = {
        {"degrees C shown, temperature", 3, 4, 1, 12.35f, 543, ""},
        {"degrees F shown, temperature", 4, 3, 1, 12.35f, 124, ""},
        {"bar shown, pressure", 2, 3, 2, 2.0f, 290, ""},
        {"degrees C shown, difference", 16, 4, 1, -2.5f, -45, ""},
        {"plain value", 0, 4, 2, -3.25f, -33, ""},
        {"at the upper limit", 0, 3, 1, 100.0f, 1000, ""},
        {"above the upper limit", 0, 3, 1, 100.1f, -1, "Invalid: Greater than max."},
        {"below the lower limit", 3, 4, 1, -50.0f, -1, "Invalid: Less than min."},
    };
    for (const auto& c : cases) {
        s.par_units[0] = c.units;
        ASSERT_EQ(Db_putval(c.temp, syst_mmiunits_temp), AOK);
        ASSERT_EQ(Db_putval(c.pres, syst_mmiunits_pres), AOK);
        ASSERT_EQ(Db_putval(-1, octl_generic_value, node, 1), AOK);
        At(1);
        Reset_line_value();
        line_value.kind = LINE_KIND_FLOAT;
        Set_line_value_float(c.entered);
        Show_msg_line("");
        Put_generic_fvalue_tx();
        EXPECT_EQ(Db_getval(octl_generic_value, node, 1), c.stored) << c.name;
        if (c.said[0]) EXPECT_NE(std::string(msg_line.text).find(c.said), std::string::npos) << c.name << ": " << std::string(msg_line.text);
        else EXPECT_EQ(std::string(msg_line.text).find("Invalid"), std::string::npos) << c.name << ": " << std::string(msg_line.text);
    }
}

TEST_F(GnInstall, ShowMarksOfTheDeviceList)
{
    const int node = Case_node(1, 1);
    Installed(2, 2);
    Name_slot(node, 2);
    ASSERT_EQ(Db_puts(Id(2).c_str(), octl_generic_devlist_id, 3), AOK);  // a second entry of that id
    un_check_all();
    EXPECT_EQ(Db_getval(octl_generic_devlist_show, 1), 0);
    EXPECT_EQ(Db_getval(octl_generic_devlist_show, 2), 1) << "the first entry of the id in use";
    EXPECT_EQ(Db_getval(octl_generic_devlist_show, 3), 0);
    At(1);
    Set_device_hide();
    EXPECT_EQ(Db_getval(octl_generic_devlist_show, 1), 1);
    Set_device_hide();
    EXPECT_EQ(Db_getval(octl_generic_devlist_show, 1), 0);
    At(2);
    Set_device_hide();
    EXPECT_EQ(Db_getval(octl_generic_devlist_show, 2), 1) << "a device in use stays shown";
    check_all();
    for (int e = 1; e <= 3; ++e) EXPECT_EQ(Db_getval(octl_generic_devlist_show, e), 1) << e;
}

TEST_F(GnInstall, PointTypesOfTheNodesInputs)
{
    constexpr int NODE = 7, SI = 11, OI = 12;
    cur_dim.index[DIM_OCTL] = NODE;
    ASSERT_EQ(Db_putval(SI, octl_generic_si_bdpt, NODE, 2), AOK);
    ASSERT_EQ(Db_putval(OI, octl_generic_oi_bdpt, NODE, 2), AOK);
    ASSERT_EQ(Db_putval(0, anlg_value_type, BPINDEX, SI), AOK);
    const struct {
        uint16_t screen;
        int32_t entered;
        uint16_t pnum;
        int point;
        int32_t stored;
    } cases[] = {
        {SCN_MISC_SI_CONFIG, 1, anlg_value_type, SI, 1}, {SCN_MISC_SI_CONFIG, 2, anlg_value_type, SI, 6},
        {SCN_MISC_SI_CONFIG, 5, anlg_value_type, SI, 24}, {SCN_MISC_OI_CONFIG, 3, digi_value_type, OI, 3},
        {SCN_STATUS_VALUE, 1, anlg_value_type, SI, 24},  // no Type column there: nothing changes
    };
    for (const auto& c : cases) {
        current_screen_id = c.screen;
        At(2);
        line_value.kind = LINE_KIND_INT;
        line_value.value = c.entered;
        Put_gn_bp_type();
        EXPECT_EQ(Db_getval(c.pnum, BPINDEX, c.point), c.stored) << c.screen << " " << c.entered;
    }
}

TEST_F(GnInstall, PointScreenLinkNeedsTheNodeOfTheScreen)
{
    // Evap Generic Group and Evap Config need the case's node, Pack Grid Config the pack's, Hvac
    // Generic Group the air handler's; other screens always lead on.
    cur_dim.index[DIM_CA] = 1;
    cur_dim.index[DIM_AH] = 1;
    const struct {
        uint16_t screen;
        uint16_t node_ref;  // 0: no node made
        bool leads;
    } cases[] = {
        {SCN_01_1070, 0, false}, {SCN_01_1070, rfgn_addr, true}, {SCN_01_1203, 0, false},
        {SCN_01_1202, rfgn_addr, false}, {SCN_01_1202, rfgn_pack, true}, {SCN_02_1061, 0, false},
        {SCN_02_1061, hvgn_addr, true}, {SCN_02_1082, 0, true},
    };
    for (const auto& c : cases) {
        for (uint16_t ref : {rfgn_addr, rfgn_pack, hvgn_addr}) {
            ASSERT_EQ(Db_putval(0, ref, DIMLIST, &cur_dim), AOK);
        }
        if (c.node_ref) {  // a node at address 7 on the reference
            ASSERT_EQ(Db_putval(BP_ALLOCATE, c.node_ref, DIMLIST, &cur_dim), AOK);
            const int bp = Db_getval(c.node_ref, DIMLIST, &cur_dim);
            const point_type_def& t = point_type_rec[pdef[Db_pidx(c.node_ref)].point_type];
            db_change_hook_override[Db_pidx(t.pnum[0])] = Accept;
            ASSERT_EQ(Db_putval(7, t.pnum[0], BPINDEX, bp), AOK);
        }
        current_screen_id = c.screen;
        At(1);
        global_v_fld->link = 0;
        Set_generic_bdpt_screen();
        EXPECT_EQ(global_v_fld->link, c.leads ? SCN_11_0802 : 0) << c.screen << " " << c.node_ref;
    }
}

}  // namespace

}  // namespace puts_gn_install_test_file
