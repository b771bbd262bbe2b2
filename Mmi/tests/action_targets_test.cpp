// Action functions: selections stored in cur_dim, links chosen from the configuration, lines
// retargeted on output screens, and the reset that the dispatcher makes before each member.
#include <gtest/gtest.h>

#include "Mmi/history.h"
#include "Mmi/popup_list.h"

#include "Mmi/audit.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/action_targets.h"
#include "Mmi/tests/cond_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace action_targets_test_file {

namespace {

using cond_test::Put;
using cond_test::Put_at;

class Action_targets : public cond_test::Cond_fixture {
protected:
    void Racks(std::initializer_list<int32_t> slots)
    {
        for (int32_t s : slots) Put_at(refr_rack_exists, 1, s);
        Put(refr_num_of_racks, int32_t(slots.size()));
    }
};

TEST_F(Action_targets, RackListTakesTheSlotOfTheNthExistingRack)
{
    struct row { int32_t page; uint16_t o; int32_t slot; } rows[] = {
        {1, 1, 1}, {1, 3, 4}, {1, 4, 5}, {2, 4, 0},  // page index 1: the ninth rack, beyond five
    };
    Racks({1, 2, 4, 5});
    for (const row& r : rows) {
        page_num = r.page;
        line.o = r.o;
        Set_rack();
        EXPECT_EQ(cur_dim.index[DIM_RK], r.slot) << r.page << "/" << r.o;
        EXPECT_EQ(Db_getval(list_dim1), r.slot);
    }
}

// A rack line chosen keeps the suction group on that rack (its first group, unless the group is
// already one of its own), and a change of rack builds the screen again: the lines that show
// depend on the rack.
TEST_F(Action_targets, RackLineBringsTheRacksGroup)
{
    Racks({1, 3});
    Put_at(refr_sctn_grp_index, 1, 1, 1);
    Put_at(refr_sctn_grp_index, 4, 3, 1);
    Put_at(refr_sctn_grp_index, 2, 3, 2);
    struct row { int32_t rack_before, sg_before; uint16_t o; int32_t sg; bool rebuilt; } rows[] = {
        {1, 1, 2, 4, true}, {1, 2, 2, 2, true}, {3, 2, 1, 1, true}, {3, 4, 2, 4, false},
    };
    for (const row& r : rows) {
        cur_dim.index[DIM_RK] = r.rack_before;
        cur_dim.index[DIM_SG] = r.sg_before;
        refresh_mode = REFRESH_NONE;
        page_num = 1;
        line.o = r.o;
        Set_rack();
        EXPECT_EQ(cur_dim.index[DIM_SG], r.sg) << r.rack_before << "/" << r.sg_before << " line " << r.o;
        EXPECT_EQ(refresh_mode == REFRESH_CLEAR, r.rebuilt) << r.rack_before << " line " << r.o;
    }
    refresh_mode = REFRESH_NONE;
}

// On the pack configuration and suction optimisation menus a rack line also selects the
// rack's pack controller and the suction group in the rack's own slot; the optimisation line
// leads nowhere unless that group floats its suction.
TEST_F(Action_targets, PackRackLineSelectsItsControllerAndGroup)
{
    struct row { uint16_t shown; int32_t floats; int32_t sg; uint16_t link; } rows[] = {
        {6138, 0, 4, 1234}, {5688, 0, 4, 0}, {5688, 1, 4, 1234}, {6000, 0, 9, 1234},
    };
    Racks({2, 4});
    Put_at(rfgn_pack, 7, 4);  // rack 4's pack controller is node 7
    for (const row& r : rows) {
        Show_screen(r.shown);
        Put_at(rfsg_yxo_use_suct_float, r.floats, 4);
        cur_dim.index[DIM_SG] = 9;
        cur_dim.index[DIM_OCTL] = 0;
        page_num = 1;
        line.o = 2;
        line.link = 1234;
        Set_rack();
        EXPECT_EQ(cur_dim.index[DIM_RK], 4) << r.shown;
        EXPECT_EQ(cur_dim.index[DIM_SG], r.sg) << r.shown;
        EXPECT_EQ(cur_dim.index[DIM_OCTL], r.sg == 4 ? 7 : 0) << r.shown;
        EXPECT_EQ(line.link, r.link) << r.shown << " floats " << r.floats;
    }
}

TEST_F(Action_targets, SuctionScreenLeadsThroughTheGroupChoiceOnlyWithTwoGroups)
{
    Put_at(refr_sctn_grp_index, 3, 1, 1);
    Put_at(refr_num_of_sctn_grps_per_rack, 1, 1);
    line.link = 5625;
    Set_suction_screen();
    EXPECT_EQ(line.link, 5625);
    EXPECT_EQ(cur_dim.index[DIM_SG], 3);

    Put_at(refr_num_of_sctn_grps_per_rack, 2, 1);
    Put_at(refr_sctn_grp_index, 4, 1, 2);
    Set_suction_screen();
    EXPECT_EQ(line.link, 5737);
    EXPECT_EQ(refresh_mode, REFRESH_CLEAR);
    Set_suction_screen();  // a second landing keeps the first link
    EXPECT_EQ(saved_suction_link, 5625);

    // On the choice, opened by the asking screen (the newest level of the history), Enter on a
    // group goes on to the screen the asking line named.
    const uint16_t asker = current_screen_id;
    const int32_t depth_before = scr_depth;
    const history_entry level_before = screen_history[1];
    scr_depth = 2;
    screen_history[1].screen = asker;
    screen_field choice = screen_field_default;
    choice.o = 2;
    Set_global_v_fld(&choice);
    Set_suction_and_screen();
    EXPECT_EQ(cur_dim.index[DIM_SG], 4);
    EXPECT_EQ(choice.link, 5625);

    // Opened by another screen's own link (Rack Configuration's Bitzer line), Enter on a group
    // leads back to that screen, not to the screen the earlier choice asked for.
    screen_history[1].screen = SCN_RACK_CNFG_SCRN;
    choice.o = 1;
    Set_suction_and_screen();
    EXPECT_EQ(cur_dim.index[DIM_SG], 3);
    EXPECT_EQ(choice.link, SCN_RACK_CNFG_SCRN);
    screen_history[1] = level_before;
    scr_depth = depth_before;
}

TEST_F(Action_targets, CircuitLineLeadsToTheConfigurationOfItsKind)
{
    struct row { int32_t type, qrc; uint16_t shown; uint16_t link; } rows[] = {
        {0, 0, 6000, 5762}, {1, 0, 6000, 5764}, {2, 2, 6000, 5755}, {2, 0, 6000, 5776},
        {3, 0, 6000, 0},    {4, 0, 6000, 5802}, {5, 0, 6000, 5809}, {9, 0, 6000, 0},
        {6, 0, 6000, 5795}, {6, 0, 5824, 0},  // a generic device without a device file
    };
    for (const row& r : rows) {
        Unconfigure();
        Show_screen(r.shown);
        line.o = 3;
        line.link = 1234;
        Put_at(rfct_type, r.type, 1, 3);
        Put_at(rf52_type, r.qrc, 1, 3);
        Set_circuit();
        EXPECT_EQ(cur_dim.index[DIM_CT], 3);
        EXPECT_EQ(line.link, r.link) << "type " << r.type << " screen " << r.shown;
    }
}

// Choosing a circuit makes the selection dialogs of the screens below offer the circuits.
TEST_F(Action_targets, CircuitChoiceOffersTheCircuitListBelow)
{
    for (void (*member)() : {Set_circuit, Set_circuit_only}) {
        Unconfigure();
        screen_history[scr_depth].list_callback = nullptr;
        line.o = 2;
        member();
        EXPECT_EQ(screen_history[scr_depth].list_callback, Circuit_list_callback);
    }
    screen_history[scr_depth].list_callback = nullptr;
}

TEST_F(Action_targets, CondenserLinksFollowStyleMethodAndFans)
{
    struct row { int32_t style, method, fans; uint16_t status, settings, maint; } rows[] = {
        {3, 0, 0, 5705, 5693, 5716},  // water cooled
        {1, 1, 2, 5701, 5707, 5700},  // air cooled, cut-in/cut-out, two-speed fans
        {1, 2, 1, 5690, 5692, 5700},  // air cooled, target, several fans
        {2, 1, 1, 5690, 5713, 5700},  // evaporative, several fans
        {2, 2, 0, 5701, 5708, 5704},
        {0, 0, 0, 0, 5693, 5700},
    };
    for (const row& r : rows) {
        Unconfigure();
        Put(rfcd_cond_style, r.style);
        Put(rfcd_cntl_mthd, r.method);
        Put(rfcd_fan_style, r.fans);
        SCOPED_TRACE(testing::Message() << r.style << "/" << r.method << "/" << r.fans);
        Set_condenser_status_screen();
        EXPECT_EQ(line.link, r.status);
        Set_condenser_settings_screen();
        EXPECT_EQ(line.link, r.settings);
        Set_condenser_maint_screen();
        EXPECT_EQ(line.link, r.maint);
    }
}

TEST_F(Action_targets, PumpAndFanChoicesRetargetThePointLines)
{
    screen_copy.field_count = 3;
    v_fld[0] = screen_field_default;
    v_fld[0].b = rfcd_fan_outp;
    v_fld[1] = screen_field_default;
    v_fld[1].b = rfcd_evap_pump_outp;
    v_fld[2] = screen_field_default;
    v_fld[2].b = 7;
    Set_pump2_bd_pt();
    EXPECT_EQ(v_fld[0].b, rfcd_evap_pump_outp);
    EXPECT_EQ(v_fld[0].o, 2);
    EXPECT_EQ(v_fld[1].o, 2);
    EXPECT_EQ(v_fld[2].b, 7);
    EXPECT_EQ(cur_dim.index[DIM_PP], 2);
    Set_fan_bd_pt1();
    EXPECT_EQ(v_fld[0].b, rfcd_fan_outp);
    EXPECT_EQ(v_fld[1].o, 1);
    EXPECT_EQ(cur_dim.index[DIM_FN], 1);

    v_fld[2].b = 1900;
    Set_oil_pump();
    EXPECT_EQ(v_fld[0].b, rfcp_oil_pump);
    EXPECT_EQ(v_fld[2].b, rfcp_oil_pump);
    EXPECT_EQ(cur_dim.index[DIM_CP], 0);
}

TEST_F(Action_targets, HvacScreensByControlMethod)
{
    Put(hvac_cntl_mthd, 7);
    EXPECT_EQ(Select_hvac_settings_screen(), 5833);  // a Munters unit without a device slot
    EXPECT_EQ(cur_dim.index[DIM_DFILE], 1);
    EXPECT_EQ(Select_hvac_settings_screen(), 0);     // slot 1 describes no Munters device

    Put(hvac_cntl_mthd, 0);
    Put(hvcl_num_of_cool_stages, 2);
    EXPECT_EQ(Select_hvac_settings_screen(), 5839);
    Put(hvac_cntl_mthd, 6);
    EXPECT_EQ(Select_hvac_settings_screen(), 5962);
    EXPECT_EQ(Select_hvac_schedule_screen(), 0);
}

TEST_F(Action_targets, DispatcherResetsThePushBeforeEachMember)
{
    Put(hvac_cntl_mthd, 1);
    EXPECT_EQ(Call_arf(6633), 1);  // Set_HVAC_cnfg_screen
    EXPECT_EQ(line.link, 5899);
    EXPECT_EQ(special_push_stack, 1);
    EXPECT_EQ(Call_arf(6597), 1);  // Set_dim2
    EXPECT_EQ(special_push_stack, 0);
    EXPECT_EQ(Call_arf(6596), 0);
    EXPECT_EQ(Call_arf(6738), 0);
}

TEST_F(Action_targets, EvaporatorListRowSelectsItsCircuitAndCase)
{
    // Rack 1 has suction group 3: circuit 1 with two sensors, circuit 2 a subcooler.
    Put_at(refr_sctn_grp_index, 3, 1, 1);
    Put_at(refr_num_of_sctn_grps_per_rack, 1, 1);
    Put_at(rfct_num_of_circuits, 2, 3);
    Put_at(rfct_type, 0, 3, 1);
    Put_at(rfct_num_of_sensors_per_circ, 2, 3, 1);
    Put_at(rfct_type, 1, 3, 2);
    Put_at(rfct_subc_index, 4, 3, 2);
    cur_dim.index[DIM_RK] = 1;
    Prepare_evaporator_list();
    EXPECT_EQ(sel_list[4].kind, 255);

    struct row { int32_t page; uint16_t o; int32_t sg, ct, ca, sc; } rows[] = {
        {1, 1, 3, 1, 1, 0}, {1, 2, 3, 1, 2, 0},
        {1, 3, 3, 2, 7, 4},   // the subcooler selects its subcooler, the case stays
        {1, 4, 9, 9, 7, 0},   // the end of the list selects nothing
        {61, 5, 9, 9, 7, 0},  // beyond the list's storage: nothing read
    };
    for (const row& r : rows) {
        cur_dim.index[DIM_SG] = 9;
        cur_dim.index[DIM_CT] = 9;
        cur_dim.index[DIM_CA] = 7;
        cur_dim.index[DIM_SC] = 0;
        page_num = r.page;
        line.o = r.o;
        Set_evaporator_number();
        SCOPED_TRACE(testing::Message() << r.page << "/" << r.o);
        EXPECT_EQ(current_evaporator, (r.page - 1) * 10 + r.o);
        EXPECT_EQ(cur_dim.index[DIM_SG], r.sg);
        EXPECT_EQ(cur_dim.index[DIM_CT], r.ct);
        EXPECT_EQ(cur_dim.index[DIM_CA], r.ca);
        EXPECT_EQ(cur_dim.index[DIM_SC], r.sc);
    }
}

TEST_F(Action_targets, BitzerLineSelectsTheModuleAndForcesTheAuditOnLocate)
{
    Put_at(list_mmi_bp, 2, 1);   // element 1: the count
    Put_at(list_mmi_bp, 41, 2);
    Put_at(list_mmi_bp, 42, 3);
    sel_list[2] = {0, 4, 0, 3, 0};
    flds_per_page = 8;
    page_num = 1;
    line.o = 2;
    audit_mode = 0;
    Set_Bitzer_unit();
    EXPECT_EQ(cur_dim.index[DIM_OCTL], 42);
    EXPECT_EQ(cur_dim.index[DIM_SG], 4);
    EXPECT_EQ(cur_dim.index[DIM_CP], 3);
    EXPECT_EQ(audit_mode, 0);
    line.object = 1648;
    Set_Bitzer_unit();
    EXPECT_EQ(audit_mode, 2);
}

// A device list keeps the device of row r in list_arg1[r]: the line of item o on page p is row
// o + (p - 1) x the page size (o alone on an unpaged list). A line without an item, or one
// past the rows, leaves no device selected, whatever was selected before.
TEST_F(Action_targets, DeviceListLineSelectsTheDeviceOfItsRow)
{
    const int32_t devices[] = {7, 3, 12, 5, 9, 40, 41, 42, 43, 44, 45, 46, 88, 90};
    for (int r = 1; r <= 14; ++r) Put_at(list_arg1, devices[r - 1], r);
    Put_at(list_arg1, 99, 15);  // beyond the rows
    Put(list_count, 14);
    struct row { const char* name; int32_t per_page, page; uint16_t o; int32_t device; } rows[] = {
        {"first line", 12, 1, 1, 7},
        {"second line", 12, 1, 2, 3},
        {"first line of the second page", 12, 2, 1, 88},
        {"last row", 12, 2, 2, 90},
        {"past the last row", 12, 2, 3, 0},
        {"no item", 12, 1, 0, 0},
        {"unpaged list", 0, 3, 4, 5},
        {"unpaged list past its rows", 0, 1, 15, 0},
        {"page far past the rows", 12, 200, 1, 0},
    };
    for (const row& r : rows) {
        flds_per_page = r.per_page;
        page_num = r.page;
        page_offset = 0;
        line.o = r.o;
        cur_dim.index[DIM_OCTL] = 111;
        Set_octl();
        EXPECT_EQ(cur_dim.index[DIM_OCTL], uint32_t(r.device)) << r.name;
    }
    // A row count beyond the list's 600 rows reads no row past them.
    Put(list_count, 700);
    flds_per_page = 12;
    page_num = 51;
    line.o = 1;  // row 601
    Set_octl();
    EXPECT_EQ(cur_dim.index[DIM_OCTL], 0u);
}

TEST_F(Action_targets, GenericDeviceSelectionTakesTheNodesDescriptionSlot)
{
    Put(hvgn_addr, 3);                      // the air handler's device is node 3
    Put_at(octl_generic_file_idx, 2, 3);    // which uses description slot 2
    Set_generic_hvac_device();
    EXPECT_EQ(cur_dim.index[DIM_OCTL], 3);
    EXPECT_EQ(cur_dim.index[DIM_DFILE], 2);
}

// Choosing an air handler on a list (its name, its number) selects the unit's own device with
// its description slot, by the unit's kind: the generic device of a generic unit, the room
// controller of a rooftop unit, none for a unit of this controller's boards.
TEST_F(Action_targets, ChoosingAnAirHandlerSelectsItsDevice)
{
    Put(hvac_num_of_ahu, 3);
    Put_at(hvac_cntl_mthd, 7, 1);
    Put_at(hvgn_addr, 2, 1);
    Put_at(hvac_cntl_mthd, 7, 2);
    Put_at(hvgn_addr, 5, 2);               // unit 2's device is node 5
    Put_at(octl_generic_file_idx, 3, 5);   // which uses description slot 3
    Put_at(hvac_cntl_mthd, 2, 3);
    Put_at(rtc_addr, 6, 3);                // unit 3's room controller is node 6
    const struct {
        void (*choose)();
        uint16_t o;
        uint32_t unit, node, slot;
    } rows[] = {
        {Set_HVAC_unit, 2, 2, 5, 3}, {Set_ahu, 2, 2, 5, 3}, {Set_HVAC_unit, 3, 3, 6, 0}, {Set_ahu, 1, 1, 2, 0},
    };
    for (const auto& r : rows) {
        page_num = 1;
        page_offset = 0;
        flds_per_page = 10;
        line.o = r.o;
        cur_dim.index[DIM_OCTL] = 111;
        cur_dim.index[DIM_DFILE] = 9;
        r.choose();
        EXPECT_EQ(cur_dim.index[DIM_AH], r.unit) << "line " << r.o;
        EXPECT_EQ(cur_dim.index[DIM_OCTL], r.node) << "line " << r.o;
        EXPECT_EQ(cur_dim.index[DIM_DFILE], r.slot) << "line " << r.o;
    }
}

TEST_F(Action_targets, SmallSelections)
{
    line.o = 23;
    Set_authc_and_account();
    EXPECT_EQ(cur_dim.index[DIM_AUTHC], 2);
    EXPECT_EQ(cur_dim.index[DIM_ACCTC], 3);

    line.o = 2;
    page_num = 2;
    Set_misc_conversion();
    EXPECT_EQ(cur_dim.index[DIM_SICNV], 12);

    const dimension_list before = cur_dim;
    line.link = 77;
    Set_alarm_cfg_scn();
    Set_config_screen();
    EXPECT_EQ(std::memcmp(&before, &cur_dim, sizeof before), 0);
    EXPECT_EQ(line.link, 77);

    Put(rfct_fixture_type_num, 3);
    Set_fixture_list();
    EXPECT_EQ(line.object, 6418);
    Put(rfct_fixture_type_num, 9);
    Set_fixture_list();
    EXPECT_EQ(line.object, 6418);

    mmi_cells[2] = 4;
    Put_at(refr_sctn_grp_index, 5, 4, 1);
    Set_rack_via_cell();
    EXPECT_EQ(cur_dim.index[DIM_RK], 4);
    EXPECT_EQ(cur_dim.index[DIM_SG], 5);
    line.o = 60000;  // beyond the cells: nothing read out of bounds
    Set_rack_via_cell();
    EXPECT_EQ(cur_dim.index[DIM_RK], 0);
}

}  // namespace

}  // namespace action_targets_test_file
