// The generic-device conditions: each against a database and description library with nothing
// configured and against a node, a description and lists worked out by hand; then the list
// ends, the evaporator case lines and the inputs of a node.
#include <gtest/gtest.h>

#include <cstring>

#include "Database/board_points.h"
#include "Mmi/tests/cond_fixture.h"
#include "ids/screens.h"
#include "network/devices/device_slot.h"
#include "network/devices/device_views.h"
#include "network/link_task.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace cond_generic_test_file {

namespace {

using namespace cond_test;

#define M(f) #f, f

// The node on the network: its board-point index (cur_dim OCTL, the index of its elements) and
// its network address.
constexpr int32_t NODE = 3;
constexpr int32_t ADDRESS = 5;
constexpr int32_t FILE_SLOT = 1;  // the description slot it uses (cur_dim DFILE)

device_slot& Slot() { return device_slots[FILE_SLOT - 1]; }

// The node exists: slot NODE holds address ADDRESS and the address leads back to the slot.
void Node_on_network()
{
    const point_type_def& t = point_type_rec[pdef[Db_pidx(rfgn_addr)].point_type];
    Put_at(t.pnum[0], ADDRESS, NODE);
    Put_at(t.pnum[4], NODE, ADDRESS);
}
// pnum (at the selection) refers to the node.
void Node_ref(uint16_t pnum) { Put(pnum, NODE); }
// The node uses the description slot.
void Node_file() { Put_at(octl_generic_file_idx, FILE_SLOT, NODE); }
// The case of the selected circuit is a node with a description.
void Case_node()
{
    Node_ref(rfgn_addr);
    Node_file();
}
// One listed parameter: description parameter 2 of kind `kind`, with a value list or not.
void Listed_param(char kind, uint8_t list)
{
    Put(octl_generic_num_param_list, 1);
    Put_at(octl_generic_param_list, 2, 1);
    Slot().par_count = 2;
    Slot().par_type[1] = kind;
    Slot().par_list[1] = list;
}
// The line's alarm (listed parameter 7) is the first of the node's alarm list.
void Listed_alarm()
{
    Put(octl_generic_num_param_list, 1);
    Put_at(octl_generic_param_list, 7, 1);
    Put_at(octl_generic_alarm_list, 7, NODE, 1);
}
template <uint16_t evap_keys::*entry>
void Capability()
{
    Node_file();
    Slot().family.evap.*entry = 256;  // a parameter number above one byte still counts
}

const cond_row generic_rows[] = {
    // parameter lists of the current device file
    {M(Number_of_params), [] { Put(octl_generic_num_param_list, 1); }, 1, 0},
    {M(Number_of_generic_parameters), [] { Put(octl_generic_num_param_list, 1); }, 1, 0},
    {M(Not_Number_of_generic_parameters), [] { page_num = 2; }, 1, 0},
    {M(Is_this_generic_lparam), [] { Listed_param('I', 3); }, 1, 0},
    {M(Is_not_generic_lparam), [] { Listed_param('I', 0); }, 1, 0},
    {M(Is_this_generic_bparam), [] { Listed_param('B', 0); }, 1, 0},
    {M(Is_this_generic_fparam), [] { Listed_param('F', 0); }, 1, 0},
    {M(Is_this_generic_iparam), [] { Listed_param('I', 0); }, 1, 0},
    // a listed parameter beyond the description reads as an integer without list
    {M(Is_this_generic_iparam), [] { Listed_param('B', 1); Put_at(octl_generic_param_list, 9, 1); }, 1, 0},
    {M(Is_this_generic_bparam), [] { Listed_param('B', 1); }, 0, 0},  // a list wins over the kind
    // nodes, cases and sections
    {M(Number_of_generic_cases), [] { Put(rfgn_num_of_gn_in_circ, 1); }, 1, 0},
    {M(Valid_generic_file), [] { Case_node(); Put(rfgn_num_of_gn_in_circ, 1); }, 1, 0},
    {M(Valid_generic_file), [] { Case_node(); }, 0, 0},  // the case is not counted
    {M(Number_of_gn_evap_cases), [] { Case_node(); Slot().family.evap.max_cases = 1; }, 1, 0},
    {M(Is_multi_evap_controller), [] { Put(rfgn_is_multi_evap, 1); }, 1, 0},
    {M(Is_not_multi_evap_controller), [] { Put(rfgn_is_multi_evap, 1); }, 0, 1},
    {M(Show_this_multi_evap_section),
     [] {
         // A multi-evaporator description (subcategory bit 0) whose device reports two sections.
         Case_node();
         Put_at(octl_generic_category, 1, FILE_SLOT, 2);
         Slot().family.evap.num_of_cases_idx = 4;
         Put_at(octl_generic_value, 2, NODE, 4);
     }, 1, 0},
    {M(Show_pagebar), [] { Case_node(); }, 0, 0},  // no grid pages yet
    {M(Need_sect_name), [] { Case_node(); }, 1, 0},
    {M(Need_sect_name), [] { Case_node(); Put_at(octl_generic_category, 1, FILE_SLOT, 2); }, 0, 0},
    {M(Need_sect_name), [] { Case_node(); Put_at(octl_generic_category, 1, FILE_SLOT, 2); cur_dim.index[DIM_SECT] = 2; }, 1, 0},
    {M(Generic_device_mismatch), [] { Put_at(octl_generic_mismatch, 1, NODE); }, 1, 0},
    {M(Have_a_valid_evap_addr), [] { Node_ref(rfgn_addr); }, 1, 0},
    {M(Have_a_valid_pack_addr), [] { Node_ref(rfgn_pack); }, 1, 0},
    {M(Have_a_valid_hvac_addr), [] { Node_ref(hvgn_addr); }, 1, 0},
    // capabilities of the current node's description
    {M(Support_defrost), Capability<&evap_keys::case_defrost>, 1, 0},
    {M(Support_defrost_off), Capability<&evap_keys::case_defrost_off>, 1, 0},
    {M(Support_cleaning), Capability<&evap_keys::clean_ctrl>, 1, 0},
    {M(Support_light), Capability<&evap_keys::case_light>, 1, 0},
    {M(Support_nightsb), Capability<&evap_keys::case_nightsb>, 1, 0},
    {M(Support_shutdown), Capability<&evap_keys::case_inject_on>, 1, 0},
    {M(Support_status_nsb), Capability<&evap_keys::status_nsb>, 1, 0},
    {M(Support_status_fan), Capability<&evap_keys::status_fan>, 1, 0},
    {M(Support_status_ash), Capability<&evap_keys::status_ash>, 1, 0},
    {M(Support_status_light), Capability<&evap_keys::status_light>, 1, 0},
    {M(Support_status_door), Capability<&evap_keys::status_door>, 1, 0},
    {M(Support_main_switch), [] { Node_file(); Slot().main_switch_par = 12; }, 1, 0},
    {M(Support_defrost), [] { Slot().family.evap.case_defrost = 4; }, 0, 0},  // the node has no file
    // alarms and inputs
    {M(Number_of_generic_alarms), [] { Node_file(); Slot().alarm_count = 1; }, 1, 0},
    {M(Gn_alarm_select), [] { Node_file(); Slot().alarm_count = 151; Put(octl_generic_num_param_list, 1); }, 1, 0},
    {M(Gn_alarm_select), [] { Node_file(); Slot().alarm_count = 150; Put(octl_generic_num_param_list, 1); }, 0, 0},
    {M(Gn_alarm_allowed), Listed_alarm, 1, 0},
    {M(Gn_alarm_has_action), [] { Listed_alarm(); Put_at(almg_generic_qr7, 3, NODE, 1); }, 1, 0},
    {M(Gn_alarm_has_action), [] { Listed_alarm(); Put_at(almg_generic_qr7, 1, NODE, 1); }, 0, 0},
    {M(Generic_bdpt), [] { Put_at(octl_generic_si_bdpt, 1, NODE, 1); bdpt_list_len = 1; }, 1, 0},
    {M(Generic_bdpt), [] { Put_at(octl_generic_si_bdpt, 1, NODE, 1); }, 0, 0},  // no point list row
    {M(Have_a_gn_bdpt),
     [] {
         Show_bare_screen(SCN_MISC_SI_CONFIG);
         Put_at(octl_generic_si_bdpt, 4, NODE, 1);
         Put_at(dbsy_anlg_si_bdpt_num, 1234, 4);
     },
     1, 0},
    {M(Have_a_gn_bdpt),
     [] {
         Show_bare_screen(SCN_MISC_OI_CONFIG);
         Put_at(octl_generic_oi_bdpt, 4, NODE, 1);
         Put_at(dbsy_digi_oi_bdpt_num, 1234, 4);
     },
     1, 0},
    {M(Have_a_gn_bdpt),
     [] {
         Show_bare_screen(SCN_MISC_OI_CONFIG);
         Put_at(octl_generic_oi_bdpt, 4, NODE, 1);
         Put_at(dbsy_digi_oi_bdpt_num, 65500, 4);  // a free slot
     },
     0, 0},
    // An analog input with its board point, but shown on a screen of another kind: a rack
    // overview shares the number of the inputs screens of other sets.
    {M(Have_a_gn_bdpt),
     [] {
         Show_bare_screen(SCN_RACK_OVERVIEW_2);
         Put_at(octl_generic_si_bdpt, 4, NODE, 1);
         Put_at(dbsy_anlg_si_bdpt_num, 1234, 4);
     },
     0, 0},
    // device directory and device list
    {M(Number_of_directory_entries), [] { Put_at(octl_dir_result_num, 1, 1); }, 1, 0},
    {M(Allow_path), [] { Put(octl_dir_location, 1); }, 1, 1},  // this unit is a controller
    // a gateway offers the path on its own directory only
    {M(Allow_path), [] { unit_type = UNIT_GATEWAY; Put(octl_dir_location, 1); }, 0, 1},
    {M(Is_47_and_remote), [] { unit_type = UNIT_GATEWAY; Put(octl_dir_location, 1); Put_at(octl_dir_result_num, 1, 1); }, 1, 0},
    {M(Is_47_and_local), [] { unit_type = UNIT_GATEWAY; this_uconn = 2; Put_at(octl_dir_result_num, 1, 2); }, 1, 0},
    {M(Is_47_and_local), [] { unit_type = UNIT_GATEWAY; this_uconn = 2; Put_at(octl_dir_result_num, 1, 1); }, 0, 0},
    {M(Is_38_and_local), [] { Put_at(octl_dir_result_num, 1, 1); }, 1, 0},
    {M(Num_of_devices), [] { Put(octl_generic_devlist_num, 1); }, 1, 0},
    {M(Device_lst), [] { Put(octl_generic_devlist_num, 256); }, 1, 0},
    {M(Is_qr7_device), [] { std::strcpy(Slot().device_id, "CASE01_0100"); }, 1, 0},
    {M(Is_qr7_device), [] { std::strcpy(Slot().device_id, "ROOF01_0100"); }, 0, 0},
    {M(Is_qr7_device), [] { std::strcpy(Slot().device_id, "XCASE1_0100"); }, 1, 0},  // the code anywhere in the id
};

class GenericConditions : public Cond_fixture {
protected:
    int saved_unit_type = 0;
    uint8_t saved_uconn = 0;

    void SetUp() override
    {
        Cond_fixture::SetUp();
        saved_unit_type = unit_type;
        saved_uconn = this_uconn;
    }
    void TearDown() override
    {
        Clear_device_slots();
        unit_type = saved_unit_type;
        this_uconn = saved_uconn;
        Cond_fixture::TearDown();
    }
    // The unconfigured state: no description, the unit a controller, the node and file selected.
    void Reset()
    {
        Unconfigure();
        Clear_device_slots();
        unit_type = saved_unit_type;
        this_uconn = saved_uconn;
        Node_on_network();
        cur_dim.index[DIM_OCTL] = NODE;
        cur_dim.index[DIM_DFILE] = FILE_SLOT;
    }
};

TEST_F(GenericConditions, EachMemberUnconfiguredAndConfigured)
{
    for (const cond_row& r : generic_rows) {
        SCOPED_TRACE(r.name);
        Reset();
        EXPECT_EQ(r.member(), r.unconfigured) << "unconfigured";
        Reset();
        r.configure();
        EXPECT_EQ(r.member(), r.configured) << "configured";
    }
}

// The list members end the paging at the first line past their count and leave it otherwise.
TEST_F(GenericConditions, ListsEndTheirPagingPastTheirCount)
{
    const struct {
        const char* name;
        vif_func member;
        void (*two_entries)();
    } lists[] = {
        {M(Number_of_generic_parameters), [] { Put(octl_generic_num_param_list, 2); }},
        {M(Number_of_generic_alarms), [] { Node_file(); Slot().alarm_count = 2; }},
        {M(Number_of_directory_entries), [] { Put_at(octl_dir_result_num, 2, 1); }},
        {M(Num_of_devices), [] { Put(octl_generic_devlist_num, 2); }},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        for (uint16_t o : {2, 3}) {
            Reset();
            l.two_entries();
            line.o = o;
            EXPECT_EQ(l.member(), o <= 2 ? 1 : 0) << o;
            EXPECT_EQ(screen_copy.next_page, o <= 2 ? LINK : 0) << o;
        }
    }
}

// Lines of four cases: line o tests case o modulo 4 (4 for a remainder 0) against the smaller
// of the description's case maximum and the count the node reports; a maximum below 2 is the
// count itself.
TEST_F(GenericConditions, EvaporatorCaseLinesFollowTheCaseCount)
{
    const struct {
        uint16_t max_cases;
        int32_t reported;
        uint16_t o;
        uint8_t shown;
    } cases[] = {
        {4, 6, 4, 1}, {4, 6, 8, 1}, {4, 2, 5, 1}, {4, 2, 7, 0}, {4, 2, 8, 0}, {1, 0, 1, 1}, {1, 6, 2, 0}, {0, 6, 1, 0},
        {2, 6, 3, 0},  // a maximum of 2 caps a node that reports 6
        {2, 1, 2, 0},  // from a maximum of 2 the node's own count holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max_cases << " " << c.reported << " " << c.o);
        Reset();
        Case_node();
        Slot().family.evap.max_cases = c.max_cases;
        Slot().family.evap.num_of_cases_idx = 9;
        Put_at(octl_generic_value, c.reported, NODE, 9);
        line.o = c.o;
        EXPECT_EQ(Number_of_gn_evap_cases(), c.shown);
    }
}

// On a circuit screen the case item 16 is past the cases a circuit holds: false before any read.
TEST_F(GenericConditions, ValidFileStopsAtTheSixteenthCase)
{
    Reset();
    Case_node();
    Put(rfgn_num_of_gn_in_circ, 15);
    line.o = 16;
    EXPECT_EQ(Valid_generic_file(), 0);
    line.o = 15;
    Put_at(rfgn_addr, NODE, 1, 1, 15);
    EXPECT_EQ(Valid_generic_file(), 1);
}

// The pack and air-handler setup screens take their node from the pack or air-handler reference.
TEST_F(GenericConditions, ValidFileOnThePackAndAirHandlerScreens)
{
    const struct {
        uint16_t screen;
        uint16_t ref;
    } screens[] = {{SCN_01_1200, rfgn_pack}, {SCN_02_1060, hvgn_addr}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen);
        Reset();
        Show_screen(s.screen);
        EXPECT_EQ(Valid_generic_file(), 0);
        Node_ref(s.ref);
        EXPECT_EQ(Valid_generic_file(), 0);  // the node has no description
        Node_file();
        EXPECT_EQ(Valid_generic_file(), 1);
    }
}

}  // namespace

}  // namespace cond_generic_test_file
