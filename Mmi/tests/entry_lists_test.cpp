// The lists the entry functions build: the rack's evaporator list with its paging, the
// case-controller lists by circuit type, the point list's adders, the device choices of a
// generic circuit and the picked evaporator's selection.
#include <gtest/gtest.h>

#include <vector>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/get/gets_device_grids.h"
#include "Mmi/grid.h"
#include "Mmi/menus/generic_screens.h"
#include "Mmi/put/entry_gn_grids.h"
#include "Mmi/put/entry_point_lists.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "Mmi/value_format.h"
#include "network/devices/device_slot.h"
#include "network/devices/device_views.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace entry_lists_test_file {

namespace {

constexpr uint16_t NEXT = 5700;  // a next-page link the builders may cut

// Puts a small rack into the database and sets the page globals, after which a test calls a list
// builder. The case and evaporator builders take no arguments, so rack, circuits and page have to
// be set first. Their result is left in globals: sel_list with evap_num, or bdpt_list with
// bdpt_list_len, along with flds_per_page and screen_copy.next_page.
class EntryLists : public ui_test::Ui_task_fixture {
protected:
    // Rack 1 holds suction group sg only.
    void Rack_with_group(int sg)
    {
        ASSERT_EQ(Db_putval(1, refr_rack_exists, 1), AOK);
        ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 1), AOK);
        ASSERT_EQ(Db_putval(sg, refr_sctn_grp_index, 1, 1), AOK);
        cur_dim.index[DIM_RK] = 1;
    }
    // Circuits of group sg: {type, count of its evaporators or controllers}.
    void Circuits(int sg, const std::vector<std::pair<int, int>>& circuits)
    {
        ASSERT_EQ(Db_putval(int(circuits.size()), rfct_num_of_circuits, sg), AOK);
        for (size_t i = 0; i < circuits.size(); ++i) {
            const int c = int(i) + 1;
            const auto [type, n] = circuits[i];
            ASSERT_EQ(Db_putval(type, rfct_type, sg, c), AOK) << c;
            uint16_t count = 0;
            switch (type) {
            case 0: count = rfct_num_of_sensors_per_circ; break;
            case 2: count = rf52_num_of_qrc521s_in_circ; break;
            case 4: count = rfdm_num_of_dm_in_circ; break;
            case 5: count = rfdc_num_of_dc_in_circ; break;
            case 6: count = rfgn_num_of_gn_in_circ; break;
            default: break;
            }
            if (count) {
                ASSERT_EQ(Db_putval(n, count, sg, c), AOK) << c;
            }
        }
    }
    // Has to run before a build whose link is checked, because the build before it may have set
    // next_page to 0. A test that needs a page offset sets it afterwards, since it is zeroed here.
    static void Page(int page)
    {
        page_num = page;
        page_offset = 0;
        screen_copy.next_page = NEXT;
    }
    void TearDown() override
    {
        bdpt_list_len = 0;
        evap_num = 0;
        page_num = 1;
        Ui_task_fixture::TearDown();
    }
};

struct evap_case {
    const char* what;
    std::vector<std::pair<int, int>> circuits;
    std::vector<sel_list_entry> rows;
};

// Type 1 gives a single row with ca 0 and type 3 gives none; the other types used here give a row
// per unit, with ca counting from 1. So {0, 2}, {1, 0}, {3, 0}, {2, 2} makes 2 + 1 + 0 + 2 = 5
// rows. The last two carry circuit number 4, as a circuit without rows still uses up its number.
TEST_F(EntryLists, EvaporatorListHasOneRowPerEvaporatorOfTheRack)
{
    const std::vector<evap_case> cases = {
        {"no circuits", {}, {}},
        {"sensors, subcooler, no-count type, controllers",
         {{0, 2}, {1, 0}, {3, 0}, {2, 2}},
         {{0, 2, 1, 1, 0}, {0, 2, 1, 2, 0}, {1, 2, 2, 0, 0}, {2, 2, 4, 1, 0}, {2, 2, 4, 2, 0}}},
        {"Brevane and defrost units",
         {{4, 1}, {5, 2}},
         {{4, 2, 1, 1, 0}, {5, 2, 2, 1, 0}, {5, 2, 2, 2, 0}}},
    };
    Rack_with_group(2);
    for (const evap_case& c : cases) {
        Circuits(2, c.circuits);
        Page(1);
        flds_per_page = 0;
        Prepare_evaporator_list();
        // evap_num also counts slot 0 of sel_list, where no row is expected: five rows give 6 and
        // an empty list gives 1.
        ASSERT_EQ(evap_num, c.rows.size() + 1) << c.what;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const sel_list_entry& r = sel_list[i + 1];
            const sel_list_entry& w = c.rows[i];
            EXPECT_TRUE(r.kind == w.kind && r.sg == w.sg && r.ct == w.ct && r.ca == w.ca && r.second == 0)
                << c.what << " row " << i + 1 << ": " << int(r.kind) << " " << int(r.sg) << " " << int(r.ct) << " "
                << int(r.ca);
        }
        // The entry after the last row has kind 255 as the end mark; for an empty list that is
        // sel_list[1].
        EXPECT_EQ(sel_list[c.rows.size() + 1].kind, 255) << c.what;
        EXPECT_EQ(flds_per_page, 10);
        EXPECT_EQ(screen_copy.next_page, 0) << "one page holds the list: " << c.what;
    }
}

// Two circuits of 8 make 16 rows at 10 to a page, so page 2 is the last. The offset is taken off
// the page number: page 3 with offset 1 builds page 2 and loses the link, while page 2 with offset
// 1 builds page 1 and keeps it.
TEST_F(EntryLists, EvaporatorListKeepsTheNextPageUntilTheLastPage)
{
    Rack_with_group(1);
    Circuits(1, {{0, 8}, {0, 8}});
    struct {
        int page, offset;
        uint16_t next;
    } const pages[] = {{1, 0, NEXT}, {2, 0, 0}, {3, 1, 0}, {2, 1, NEXT}};
    for (const auto& p : pages) {
        Page(p.page);
        page_offset = p.offset;
        Prepare_evaporator_list();
        EXPECT_EQ(evap_num, 17);
        EXPECT_EQ(screen_copy.next_page, p.next) << "page " << p.page << " offset " << p.offset;
    }
    // Twenty evaporators fill two pages exactly: the second is the last.
    Circuits(1, {{0, 8}, {0, 8}, {0, 4}});
    for (const auto& p : {std::pair{1, NEXT}, std::pair{2, uint16_t(0)}}) {
        Page(p.first);
        page_offset = 0;
        Prepare_evaporator_list();
        // evap_num is one more than the rows. If 21 instead of 20 were compared with the 2 * 10
        // places of two pages, page 2 would keep a link to an empty page 3.
        EXPECT_EQ(evap_num, 21);
        EXPECT_EQ(screen_copy.next_page, p.second) << "page " << p.first << " of twenty rows";
    }
}

// The builders run over the same mixed circuits, so one that takes in a foreign type shows an
// extra entry. Entries keep the circuit's number within the group: the type 2 circuits are 1 and
// 4, which gives 1/1, 1/2 and 4/1.
TEST_F(EntryLists, CaseListsHoldTheControllersOfOneCircuitType)
{
    Rack_with_group(3);
    Circuits(3, {{2, 2}, {4, 1}, {3, 0}, {2, 1}, {5, 1}, {6, 2}});
    // ct and n are compared with index[1] and index[2]. The kind is 1 on the first controller of a
    // circuit, so it runs 1, 0 in circuit 1 and starts again with 1 in circuit 4.
    struct entry {
        int32_t pnum;
        uint8_t ct, n, kind;
    };
    struct Case {
        void (*member)();
        std::vector<entry> entries;
    };
    const Case cases[] = {
        {Init_smart_case_list, {{rf52_addr, 1, 1, 1}, {rf52_addr, 1, 2, 0}, {rf52_addr, 4, 1, 1}}},
        {Init_QMC_case_list, {}},
        {Init_BRVN_case_list, {{rfdm_addr, 2, 1, 1}}},
        {Init_JQV_case_list, {{rfdc_addr, 5, 1, 1}}},
        {Init_Generic_case_list, {{rfgn_addr, 6, 1, 1}, {rfgn_addr, 6, 2, 1}}},
    };
    for (const Case& c : cases) {
        Page(1);
        // A stale length, which a builder that finds no matching circuit must still bring down to
        // 0.
        bdpt_list_len = 77;
        c.member();
        EXPECT_EQ(flds_per_page, 8);
        ASSERT_EQ(bdpt_list_len, c.entries.size());
        for (size_t i = 0; i < c.entries.size(); ++i) {
            const bdpt_list_entry& e = bdpt_list[i];
            const entry& w = c.entries[i];
            EXPECT_EQ(e.form, 0);
            EXPECT_EQ(e.pnum, w.pnum) << i;
            EXPECT_EQ(e.index[0], 3) << i;
            EXPECT_EQ(e.index[1], w.ct) << i;
            EXPECT_EQ(e.index[2], w.n) << i;
            EXPECT_EQ(e.kind, w.kind) << "first-in-circuit flag " << i;
            EXPECT_EQ(e.second, 0);
        }
        EXPECT_EQ(screen_copy.next_page, 0) << "one page holds the list";
    }
}

// A defrost unit that also controls refrigeration has a second line on the evaporator list
// screen, marked as such; other screens list it once.
TEST_F(EntryLists, DefrostUnitWithRefrigerationHasASecondLineOnTheEvaporatorList)
{
    Rack_with_group(3);
    Circuits(3, {{2, 1}, {5, 1}});
    ASSERT_EQ(Db_putval(1, rfdc_aux_refr_control, 3, 2), AOK);
    const struct {
        uint16_t screen;
        std::vector<uint8_t> second;
    } cases[] = {{SCN_01_0201, {0, 1}}, {SCN_01_1053, {0}}};
    for (const auto& c : cases) {
        Page(1);
        // The builder looks at the current screen: the same single unit gives two lines on
        // SCN_01_0201 and one on SCN_01_1053.
        current_screen_id = c.screen;
        Init_JQV_case_list();
        ASSERT_EQ(bdpt_list_len, c.second.size()) << c.screen;
        for (size_t i = 0; i < c.second.size(); ++i) {
            EXPECT_EQ(bdpt_list[i].pnum, rfdc_addr) << c.screen << " line " << i;
            EXPECT_EQ(bdpt_list[i].index[1], 2) << c.screen << " line " << i;
            EXPECT_EQ(bdpt_list[i].second, c.second[i]) << c.screen << " line " << i;
        }
    }
    current_screen_id = 0;
}

// Bdpt_list_add returns the list length, so 255 comes back both from the last add that fits and
// from the one that is refused. The last entry tells them apart: its third index is still 255, not
// 3.
TEST_F(EntryLists, PointListTakesAtMost255Entries)
{
    bdpt_list_len = 0;
    for (int i = 1; i <= 255; ++i) {
        bdpt_list[bdpt_list_len].kind = 9;
        ASSERT_EQ(Bdpt_list_add(rfct_case_temp, 1, 2, i % 256), i);
    }
    EXPECT_EQ(Bdpt_list_add(rfct_case_temp, 1, 2, 3), 255) << "the 256th add is not made";
    EXPECT_EQ(bdpt_list_len, 255);
    EXPECT_EQ(bdpt_list[254].index[2], 255);
    EXPECT_EQ(bdpt_list[254].kind, 9) << "the kind byte is the caller's";

    // Parameters whose point is not configured are left out of the list.
    const int32_t params[] = {2, rfct_case_temp, rfct_anlg_defr_term};
    // params[0] is the number of parameters behind it. The list held 255 entries until here; its
    // length of 0 afterwards shows that adding starts from the count passed in. Without a table
    // that count is handed back unchanged, as the 3 below.
    EXPECT_EQ(Bdpt_list_add_params(params, 0), 0);
    EXPECT_EQ(bdpt_list_len, 0);
    EXPECT_EQ(Bdpt_list_add_params(nullptr, 3), 3);
}

// Here a device is offered when it is marked as shown, its category is not 0 and its subcategory
// equals the circuit's multi-evaporator flag. Position 2 drops out by category and position 3 by
// its mark; the others split into 0 and 4 for flag 0, and 1 and 5 for flag 1.
TEST_F(EntryLists, DeviceChoicesOfAGenericCircuitFollowItsKind)
{
    Rack_with_group(1);
    Circuits(1, {{6, 1}});
    cur_dim.index[DIM_SG] = 1;
    cur_dim.index[DIM_CT] = 1;
    // Device list entries: {category, subcategory, shown}.
    struct dev {
        int cat, sub, show;
    } const devices[] = {{1, 0, 1}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}, {3, 0, 1}, {1, 1, 1}};
    ASSERT_EQ(Db_putval(6, octl_generic_devlist_num), AOK);
    for (int j = 1; j <= 6; ++j) {
        ASSERT_EQ(Gl_putval(devices[j - 1].cat, octl_generic_devlist_category, j, 1), AOK);
        ASSERT_EQ(Gl_putval(devices[j - 1].sub, octl_generic_devlist_category, j, 2), AOK);
        ASSERT_EQ(Gl_putval(devices[j - 1].show, octl_generic_devlist_show, j), AOK);
    }
    struct {
        int multi;
        std::vector<int> choices;  // device list positions, 0-based
    } const cases[] = {{0, {0, 4}}, {1, {1, 5}}};
    for (const auto& c : cases) {
        ASSERT_EQ(Gl_putval(c.multi, rfgn_is_multi_evap, 1, 1), AOK);
        ASSERT_EQ(Gl_putval(5, octl_generic_list_type), AOK);
        Page(1);
        Init_generic_list_for_evap();
        EXPECT_EQ(bdpt_list_len, 1) << "the circuit's device";
        ASSERT_EQ(Db_getval(octl_generic_list_num), int32_t(c.choices.size())) << c.multi;
        for (size_t k = 0; k < c.choices.size(); ++k)
            EXPECT_EQ(Db_getval(octl_generic_list_idx, int(k + 1)), c.choices[k]) << c.multi << " " << k;
        EXPECT_EQ(Db_getval(octl_generic_list_type), 0);
    }
}

// Store_sensor_number takes group, circuit and case from the picked sel_list row into cur_dim,
// then looks at that circuit's termination type. Type 2 turns the sensor field of the open screen
// into the digital parameter with type FT_LI; type 1 leaves it as opened.
TEST_F(EntryLists, PickedEvaporatorBecomesTheSelectionAndAnOnOffTerminationIsShown)
{
    screen_field sensor = ui_test::Param_field(5, FT_IN, anlg_current_value);
    sensor.b = rfct_anlg_defr_term;
    Open({ui_test::Param_field(4, FT_IN, syst_main_screen), sensor});
    sel_list[3] = {0, 2, 4, 5, 0};
    sel_list[4].kind = 255;
    struct {
        int term_type;
        uint16_t b, pnum;
        uint8_t type;
    } const cases[] = {{1, rfct_anlg_defr_term, anlg_current_value, FT_IN},
                       {2, rfct_digi_defr_term, digi_current_value, FT_LI}};
    // Row r of the evaporator list is picked; the selection then holds case ca.
    auto check = [&](int r, int ca) {
        current_evaporator = r;
        for (const auto& c : cases) {
            // The call rewrites the field in place, so its analogue form is put back before the
            // next case.
            v_fld[1].b = rfct_anlg_defr_term;
            v_fld[1].pnum = anlg_current_value;
            v_fld[1].type = FT_IN;
            ASSERT_EQ(Gl_putval(c.term_type, rfct_defr_term_type, 2, 4), AOK);
            Store_sensor_number();
            EXPECT_EQ(cur_dim.index[DIM_SG], 2) << r;
            EXPECT_EQ(cur_dim.index[DIM_CT], 4) << r;
            EXPECT_EQ(cur_dim.index[DIM_CA], ca) << r;
            EXPECT_EQ(v_fld[1].b, c.b) << r << " " << c.term_type;
            EXPECT_EQ(v_fld[1].pnum, c.pnum) << r << " " << c.term_type;
            EXPECT_EQ(v_fld[1].type, c.type) << r << " " << c.term_type;
            EXPECT_EQ(v_fld[0].pnum, syst_main_screen) << r;
        }
    };
    check(3, 5);
    // A row past the list's end (the screen opened from a menu's circuit line) keeps the
    // menu's selection, and that circuit's on/off termination still takes the sensor's place.
    cur_dim.index[DIM_CA] = 1;
    // Group 2 and circuit 4 are left from the picks above. Case 1 differs from the 5 in row 3, so
    // a pick that still used that row would be noticed.
    check(4, 1);
    sel_list[3] = {};
    sel_list[4] = {};
    current_evaporator = 1;
}

// ---- Generic-device grid pages ----

TEST(GenericGridPages, PageBarSizeByPageCount)
{
    // Pairs of page count and bar size. The size grows in steps: 13 and 16 pages both give 12, 17
    // and 40 both give 13.
    const int sizes[][2] = {{1, 4},  {2, 4},  {3, 5},  {4, 5},  {5, 6},  {6, 7},  {7, 7},  {8, 8},  {9, 8},
                            {10, 9}, {11, 10}, {12, 11}, {13, 12}, {16, 12}, {17, 13}, {40, 13}};
    for (const auto& c : sizes) EXPECT_EQ(Pagebar_size_for(c[0]), c[1]) << c[0];
}

// Adds a generic circuit whose single unit has a node pointing at description slot 1. A test fills
// that slot with Device, then sets the globals the grid functions read, such as group_selection
// and view_qr7_rw.
class GenericGrids : public EntryLists {
protected:
    int node = 0;
    void SetUp() override
    {
        EntryLists::SetUp();
        Clear_device_slots();
        Rack_with_group(1);
        Circuits(1, {{6, 1}});
        node = Db_getval(rfgn_addr, 1, 1, 1);
        ASSERT_GT(node, 0);
        // The description slot of a node is the device library's to set; here the test's.
        db_change_hook_override[Db_pidx(octl_generic_file_idx)] = Accept;
        ASSERT_EQ(Gl_putval(1, octl_generic_file_idx, BPINDEX, node), AOK);
        cur_dim.index[DIM_SG] = 1;
        cur_dim.index[DIM_CT] = 1;
        cur_dim.index[DIM_CA] = 1;
        multi_evap_func = 0;
        group_selection = 0;
        view_qr7_rw = 0;
    }
    // Its 0 lets writes of the description slot through, in SetUp and in the test that removes the
    // description.
    static int Accept(param_change_ctx*) { return 0; }
    void TearDown() override
    {
        db_change_hook_override[Db_pidx(octl_generic_file_idx)] = nullptr;
        Clear_device_slots();
        multi_evap_func = 0;
        group_selection = 0;
        view_qr7_rw = 0;
        EntryLists::TearDown();
    }
    // Slot 1 with the given group codes (a count of 0 stands for all 16) and its categories.
    void Device(std::vector<uint16_t> codes, uint16_t stored_count, int category, int subcategory)
    {
        device_slot& d = *Device_slot(1);
        d.loaded = 1;
        d.group_count = stored_count;
        // Codes beyond the given ones become 0, so none stays from an earlier call in the same
        // test.
        for (size_t g = 0; g < DEV_MAX_GROUPS; ++g) d.group_code[g] = g < codes.size() ? codes[g] : 0;
        ASSERT_EQ(Gl_putval(category, octl_generic_category, 1, 1), AOK);
        ASSERT_EQ(Gl_putval(subcategory, octl_generic_category, 1, 2), AOK);
    }
};

// Page 0 belongs to no single group, so the page count is the number of groups that apply plus
// one. With codes 0, 1, 0 the groups 1 and 3 apply: page 2 selects group 3, and page 3, past the
// last, falls back to 0.
TEST_F(GenericGrids, PagesFollowTheGroupsThatApply)
{
    // Groups 1-3 of a plain device; group 2 is left out of the plain pages (bit 0).
    Device({0, 1, 0}, 3, 0, 0);
    EXPECT_EQ(Generic_group_count(0, 1), 2);
    EXPECT_EQ(Generic_grid_page_count(), 3);
    struct {
        int page;
        uint8_t group;
    } const pages[] = {{0, 0}, {1, 1}, {2, 3}, {3, 0}};
    for (const auto& p : pages) {
        group_selection = 9;
        Generic_grid_select_page(p.page);
        EXPECT_EQ(group_selection, p.group) << "page " << p.page;
    }
    EXPECT_EQ(Generic_group_at(0, 0, 1), 0);

    // A stored group count of 0 means 16 groups.
    Device({}, 0, 0, 0);
    EXPECT_EQ(Generic_group_count(0, 1), 16);
    EXPECT_EQ(Generic_grid_page_count(), 17);

    // No description: no pages, and a page pick leaves the selection alone.
    ASSERT_EQ(Gl_putval(0, octl_generic_file_idx, BPINDEX, node), AOK);
    EXPECT_EQ(Generic_grid_page_count(), 0);
    group_selection = 4;
    Generic_grid_select_page(1);
    EXPECT_EQ(group_selection, 4);
}

// A set mask bit leaves the group out of that section's pages. Group 2 has mask 4, so section 1
// runs through groups 1, 3 and 4; group 1 has mask 8, so section 2 runs through 2, 3 and 4. Page 2
// of section 1 is therefore group 3.
TEST_F(GenericGrids, MultiEvaporatorDevicePagesBySection)
{
    // Group codes: section bits 8-10, page masks 4 (section 1), 8 (section 2), 64 (common 1).
    Device({0x100 | 8, 0x200 | 4, 0x100 | 64, 0x300}, 4, 0, 1);
    EXPECT_EQ(Generic_grid_page_count(), 4) << "groups without the section-1 mask, plus page 0";
    multi_evap_func = 1;
    EXPECT_EQ(Generic_grid_page_count(), 1);
    // With the common functions chosen the page number does not decide: page 5 still lands on
    // group 1, the first whose bit 64 is clear.
    Generic_grid_select_page(5);
    EXPECT_EQ(group_selection, 1) << "the first group shown with the common functions";
    multi_evap_func = 0;

    struct {
        int32_t section, page;
        uint8_t group;
        int32_t section_after;
    } const cases[] = {{2, 1, 2, 2}, {1, 1, 1, 1}, {1, 2, 3, 1}, {9, 1, 1, 1}, {0, 2, 3, 1}, {2, 0, 0, 2}};
    // The section is an input and a result. The values 9 and 0 are replaced by 1 in cur_dim, and
    // the group is then looked up for section 1.
    for (const auto& c : cases) {
        cur_dim.index[DIM_SECT] = c.section;
        Generic_grid_select_page(c.page);
        EXPECT_EQ(group_selection, c.group) << "section " << c.section << " page " << c.page;
        EXPECT_EQ(cur_dim.index[DIM_SECT], c.section_after) << "section " << c.section;
    }
    EXPECT_EQ(Generic_group_section(0, 1), 2);
    EXPECT_EQ(cur_dim.index[DIM_SECT], 2);
}

// View 0 counts R entries and view 1 counts W entries, without the hidden one. Group 0 takes
// entries of every group, while a selected group adds those of group 16 to its own. Group 1 thus
// has one row in view 0 (entry 0) and two in view 1 (entries 1 and 4).
TEST_F(GenericGrids, RowsCountTheViewsParameters)
{
    Device({0, 0}, 2, 0, 0);
    device_slot& d = *Device_slot(1);
    // Entries: R in group 1, W in group 1, R in group 2, R hidden, W in every group (16).
    const char access[] = {'R', 'W', 'R', 'R', 'W'};
    const uint8_t groups[] = {1, 1, 2, 1, 16};
    d.par_count = 5;
    for (int e = 0; e < 5; ++e) {
        d.par_access[e] = access[e];
        d.par_group[e] = groups[e];
        d.par_hidden[e] = e == 3;
    }
    struct {
        uint8_t group;
        int view, rows;
    } const cases[] = {{0, 0, 2}, {0, 1, 2}, {1, 0, 1}, {1, 1, 2}, {2, 0, 1}, {2, 1, 1}};
    for (const auto& c : cases) {
        group_selection = c.group;
        view_qr7_rw = c.view;
        EXPECT_EQ(Generic_grid_row_count(rfgn_addr), c.rows) << int(c.group) << " " << c.view;
    }
    // With a measurements list, page 0 of the measurement view counts the listed entries only.
    d.summary_msr_count = 2;
    // The list names entries by position from 0: entry 2 is visible and entry 3 is hidden, which
    // leaves 1. Without the list this page counted 2.
    d.summary_msr[0] = 2;
    d.summary_msr[1] = 3;
    group_selection = 0;
    view_qr7_rw = 0;
    EXPECT_EQ(Generic_grid_row_count(rfgn_addr), 1) << "the hidden entry is not counted";
}

}  // namespace

}  // namespace entry_lists_test_file
