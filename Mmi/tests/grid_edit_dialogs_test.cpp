// The edit dialogs of the device grids' cells: the list dialog's entry names the value list of
// the cell's parameter, its list offers that list's texts (the user copy when user texts are
// on) and opens on the entry in force, and a choice is written through the list, by the
// dialog's put or by an arrow key, with the parameter itself named in the audit text. Number
// cells edit as numbers; text, off/on, time, duration and bit-word cells open dialogs of their
// own. Rows, lists and slots that do not exist leave the list empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/painter.h"
#include "Mmi/editor.h"
#include "Mmi/get/gets_device_grids.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/grid.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/phrase_lists.h"
#include "network/link_task.h"
#include "ids/screens.h"
#include "network/devices/device_views.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace grid_edit_dialogs_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr int SG = 1;
constexpr int LIST = 3;   // the value list of the list parameter
constexpr int P_LIST = 2; // 0-based index of the list parameter (named "P3")

class GridEditDialogs : public Conditions_fixture {
protected:
    grid_rec* g = &grid_records[0];
    int node = 0;

    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
        for (uint16_t p : {octl_generic_file_idx, octl_generic_value, octl_generic_drop_list_file,
                           octl_generic_drop_list_idx, octl_gn_user_enable, octl_name, rfct_type,
                           rfct_num_of_circuits})
            db_change_hook_override[Db_pidx(p)] = Accept;
        Clear_device_slots();
        current_screen_id = SCN_01_1203;
        cur_dim.index[DIM_SG] = SG;
        cur_dim.index[DIM_CT] = 1;
        cur_dim.index[DIM_CA] = 1;
        node = Generic_case_node(SG);
        ASSERT_GT(node, 0);
        cur_dim.index[DIM_DFILE] = 1;
        // Slot 1: P1 a fraction, P2 a whole number, P3 chosen from value list 3.
        device_slot& s = *Device_slot(1);
        s.loaded = 1;
        s.par_count = 3;
        const char types[] = "FIB";
        for (int e = 0; e < 3; ++e) {
            std::snprintf(s.par_name[e], sizeof s.par_name[e], "P%d", e + 1);
            s.par_access[e] = 'W';
            s.par_type[e] = types[e];
            s.par_min[e] = -400;
            s.par_max[e] = 680;
        }
        s.par_list[P_LIST] = LIST;
        dyn_list_rec& l = s.dyn_list[LIST - 1];
        l.count = 3;
        const int32_t values[] = {10, 20, 30};
        const char* texts[] = {"Refrigerating", "Longer than sixteen", "Drip"};
        const char* user[] = {"Kuehlen", "Abtauen", "Abtropfen"};
        for (int k = 0; k < 3; ++k) {
            l.value[k] = values[k];
            std::snprintf(l.text[k], sizeof l.text[k], "%.16s", texts[k]);
            std::snprintf(s.user_dyn_list[LIST - 1].text[k], sizeof l.text[k], "%s", user[k]);
        }
        ASSERT_EQ(Db_putval(20, octl_generic_value, node, P_LIST + 1), AOK);
        // The grid's selected row is the list parameter's.
        Request_grid_reset(g);
        ASSERT_EQ(Init_grid(g, 38, 13, 0, 2, 3, 0, 0, 9, 9, 0, 0, 0, nullptr), GRID_OK);
        ASSERT_EQ(Set_grid_column(g, 0, 20, 0), GRID_OK);
        ASSERT_EQ(Set_grid_column(g, 1, 18, 0), GRID_OK);
        for (int r = 0; r < 3; ++r) {
            const uint8_t kind = r == 0 ? GRID_EDIT_FLOAT : r == 1 ? GRID_EDIT_INT : GRID_EDIT_DYNLIST;
            Set_grid_cell(g, "", r, 1, 1, kind, uint16_t(r), 0, 0);
        }
        g->selected_row = P_LIST;
        g->cell_cursor = 1;
    }
    void TearDown() override
    {
        dialog_screen = nullptr;
        grid_current = nullptr;
        dynlist_callback = nullptr;
        popup_list = popup_list_rec{};
        edit_mode = EDIT_NONE;
        Clear_device_slots();
        current_screen_id = 5616;
        Conditions_fixture::TearDown();
    }

    // The dialog of the selected cell as the grid opens it: its entry, the line's get and action.
    void Open_list_dialog()
    {
        dialog_screen = Get_screen_rec(SCN_99_1004);
        ASSERT_NE(dialog_screen, nullptr);
        Init_grid_dyn_list();
        line = screen_field_default;
        line.type = FT_DY;
        Set_global_v_fld(&line);
        Get_grid_value();
        edit_copy.value = line_value;
        Dynlist_generic_plist();
        ASSERT_EQ(dynlist_callback, Generic_param_list_callback);
    }
    // The list's texts as the pop-up shows them.
    std::vector<std::string> Shown_list()
    {
        dynlist_callback(-2);
        Build_popup_list(popup_list, 21, 10, 17, dynlist_count, dynlist_selected, nullptr);
        dynlist_callback(-3);
        std::vector<std::string> texts;
        for (int j = 0; j < popup_list.visible_count; ++j) texts.push_back(popup_list.entry[j]);
        return texts;
    }
};

TEST_F(GridEditDialogs, ListDialogOffersTheCellParametersValueListOnTheEntryInForce)
{
    struct {
        int user_texts;
        std::vector<std::string> texts;
    } cases[] = {
        {0, {"Refrigerating", "Longer than sixt", "Drip"}},
        {1, {"Kuehlen", "Abtauen", "Abtropfen"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.user_texts, octl_gn_user_enable), AOK);
        Open_list_dialog();
        EXPECT_EQ(Db_getval(octl_generic_drop_list_file, P_LIST + 1), 1);
        EXPECT_EQ(Db_getval(octl_generic_drop_list_idx, P_LIST + 1), LIST);
        EXPECT_EQ(line_value.kind & 0xFF00, LINE_KIND_INT);
        EXPECT_EQ(line_value.value, 1) << "the place of the cached 20 in the list";
        EXPECT_EQ(Shown_list(), c.texts) << "user texts " << c.user_texts;
        EXPECT_EQ(dynlist_selected, 1);
        EXPECT_EQ(edit_copy.value.value, 1);
        EXPECT_STREQ(edit_copy.value.text, c.texts[1].c_str());
    }
}

TEST_F(GridEditDialogs, ChoiceIsWrittenThroughTheListByThePutAndByAnArrowKey)
{
    Open_list_dialog();
    // Enter on the list: the dialog's put writes the place chosen as the list's value.
    line_value = edit_copy.value;
    line_value.value = 2;
    Save_grid_value();
    EXPECT_EQ(Db_getval(octl_generic_value, node, P_LIST + 1), 30);
    // An arrow key with the dialog open writes the edited place too, and the audit text names
    // the cell's own parameter.
    Open_list_dialog();
    edit_copy.value.value = 0;
    Show_msg_line("");
    EXPECT_EQ(Grid_key_entry(3), 1);
    EXPECT_EQ(Db_getval(octl_generic_value, node, P_LIST + 1), 10);
    EXPECT_EQ(std::string(msg_line.text).find("Error"), std::string::npos);
    EXPECT_EQ(std::string(audit_pending_text[0][1]).rfind("P3 ", 0), 0u) << audit_pending_text[0][1];
    EXPECT_EQ(dialog_screen, nullptr);
    // A cached value the list does not hold has no place: the list opens on its first entry
    // and an arrow key without a choice leaves the value as it is.
    ASSERT_EQ(Db_putval(25, octl_generic_value, node, P_LIST + 1), AOK);
    Open_list_dialog();
    EXPECT_EQ(line_value.value, -1);
    EXPECT_EQ(Grid_key_entry(3), 1);
    EXPECT_EQ(Db_getval(octl_generic_value, node, P_LIST + 1), 25);
    Open_list_dialog();
    Shown_list();
    EXPECT_EQ(dynlist_selected, 0);
}

TEST_F(GridEditDialogs, NumberCellsEditAsSignedNumbers)
{
    ASSERT_EQ(Db_putval(-55, octl_generic_value, node, 1), AOK);
    ASSERT_EQ(Db_putval(-7, octl_generic_value, node, 2), AOK);
    struct {
        int row;
        uint32_t kind;
        int32_t minimum;
        double value;
    } cases[] = {{0, LINE_KIND_FLOAT, LINE_MIN_SIGNED_FLOAT, -5.5}, {1, LINE_KIND_INT, LINE_MIN_SIGNED_INT, -7}};
    for (const auto& c : cases) {
        g->selected_row = int16_t(c.row);
        line = screen_field_default;
        Set_global_v_fld(&line);
        Get_grid_value();
        EXPECT_EQ(line_value.kind & 0xFF00, c.kind) << c.row;
        EXPECT_EQ(line_value.minimum, c.minimum) << c.row;
        EXPECT_EQ(line.type, c.row == 0 ? FT_FL : FT_IN) << c.row;
        const double v = c.kind == LINE_KIND_FLOAT ? double(Line_value_float()) : double(line_value.value);
        EXPECT_DOUBLE_EQ(v, c.value) << c.row;
    }
}

TEST_F(GridEditDialogs, MissingRowsListsAndSlotsLeaveTheListEmpty)
{
    struct {
        const char* name;
        int row_value;   // the parameter index the grid row carries
        int list;        // the parameter's value list
        bool loaded;
        int count;
    } cases[] = {
        {"the list", P_LIST, LIST, true, 3},
        {"no value list", P_LIST, 0, true, 0},
        {"list number beyond the thirty", P_LIST, 31, true, 0},
        {"slot not loaded", P_LIST, LIST, false, 0},
        {"parameter beyond the list rows", 300, LIST, true, 0},
    };
    for (const auto& c : cases) {
        for (int k = 1; k <= 300; ++k) {
            ASSERT_EQ(Db_putval(0, octl_generic_drop_list_file, k), AOK);
            ASSERT_EQ(Db_putval(0, octl_generic_drop_list_idx, k), AOK);
        }
        device_slot& s = *Device_slot(1);
        s.loaded = c.loaded;
        s.par_list[P_LIST] = uint8_t(c.list);
        g->rows[P_LIST].value[1] = uint16_t(c.row_value);
        Open_list_dialog();
        dynlist_callback(-2);
        EXPECT_EQ(dynlist_count, c.count) << c.name;
        EXPECT_EQ(dynlist_selected, c.count ? 1 : 0) << c.name;
    }
    // No grid: the entry writes nothing.
    grid_current = nullptr;
    ASSERT_EQ(Db_putval(0, octl_generic_drop_list_file, P_LIST + 1), AOK);
    Init_grid_dyn_list();
    EXPECT_EQ(Db_getval(octl_generic_drop_list_file, P_LIST + 1), 0);
}

TEST_F(GridEditDialogs, OnAListScreenTheLinesRowNamesTheList)
{
    ASSERT_EQ(Db_putval(1, octl_generic_drop_list_file, 4), AOK);
    ASSERT_EQ(Db_putval(LIST, octl_generic_drop_list_idx, 4), AOK);
    At(4);
    Set_global_v_fld(&line);
    line.width = 17;
    edit_copy.value.value = 2;
    Dynlist_generic_plist();
    EXPECT_EQ(Shown_list(), (std::vector<std::string>{"Refrigerating", "Longer than sixt", "Drip"}));
    EXPECT_EQ(dynlist_selected, 2);
    At(5);   // a row without a list
    Set_global_v_fld(&line);
    dynlist_callback(-2);
    EXPECT_EQ(dynlist_count, 0);
}

// Every other kind of cell: Enter on the cell opens the dialog of its kind, whose line shows the
// parameter's value in the editor of that kind, and the value left in the editor is written to
// the parameter, by the dialog's put (Enter) and by an arrow key (with the audit entry).
TEST_F(GridEditDialogs, EveryKindOfCellEditsInItsOwnDialog)
{
    struct edit_case {
        const char* name;
        uint8_t kind;
        uint16_t dialog;
        char type;              // the parameter's type letter
        int list;               // its value list
        int32_t min, max;
        int32_t cached;         // the value the node holds
        uint8_t field_type;     // the dialog line's editor
        int32_t shown;          // the editor's value (the text for a text cell)
        const char* text;
        int width;
        int32_t edited;         // the value left in the editor
        const char* typed;      // or the text typed
        int32_t written;        // the value the node then holds
    } cases[] = {
        {"text, whole number", GRID_EDIT_STRING, SCN_99_1002, 'I', 0, -400, 680, 12, FT_ST, 12, "12", 18, 0, "345", 345},
        {"text, fraction", GRID_EDIT_STRING, SCN_99_1002, 'F', 0, -400, 680, 215, FT_ST, 215, "21.5", 18, 0, " -3.5 ", -35},
        {"off/on", GRID_EDIT_LIST, SCN_99_1000, 'B', 0, 0, 1, 0, FT_LI, 0, "", 18, 1, nullptr, 1},
        {"second value list", GRID_EDIT_DYNLIST2, SCN_99_1005, 'B', LIST, 0, 255, 20, FT_DY, 1, "", 18, 2, nullptr, 30},
        {"time of day", GRID_EDIT_TIME, SCN_99_1006, 'I', 0, 0, 2359, 630, FT_TI, 630, "", 8, 1745, nullptr, 1745},
        {"duration", GRID_EDIT_DURATION, SCN_99_1007, 'I', 0, -9959, 9959, -130, FT_DU, -130, "", 18, 215, nullptr, 215},
        {"bit word", GRID_EDIT_ONOFF, SCN_99_1008, 'I', 0, 0, 65535, 5, FT_ON, 5, "1-3-------------", 16, 6, nullptr, 6},
    };
    // A logged-in user at the grid.
    current_location = 0;
    v_fld[0].event_flags = FLD_EVENT_GRID;
    db_change_hook_override[Db_pidx(syst_auth_level)] = Accept;
    ASSERT_EQ(Db_putval(1, syst_auth_level, int(this_uconn)), AOK);
    device_slot& s = *Device_slot(1);
    for (const auto& c : cases) {
        s.par_type[P_LIST] = c.type;
        s.par_list[P_LIST] = uint8_t(c.list);
        s.par_min[P_LIST] = c.min;
        s.par_max[P_LIST] = c.max;
        g->rows[P_LIST].edit_kind[1] = c.kind;
        for (const bool by_arrow : {false, true}) {
            const std::string what = std::string(c.name) + (by_arrow ? ", arrow key" : ", Enter");
            ASSERT_EQ(Db_putval(c.cached, octl_generic_value, node, P_LIST + 1), AOK);
            g->selected_row = P_LIST;
            g->cell_cursor = 0;
            dialog_screen = nullptr;
            EXPECT_EQ(Grid_key(-1), 1) << what;
            ASSERT_EQ(dialog_screen, Get_screen_rec(c.dialog)) << what;
            if (c.kind == GRID_EDIT_DYNLIST2) Init_grid_dyn_list();
            line = screen_field_default;
            line.object = c.kind == GRID_EDIT_LIST ? LIS_LIST_6326 : 0;
            Set_global_v_fld(&line);
            Get_grid_value();
            EXPECT_EQ(line.type, c.field_type) << what;
            EXPECT_EQ(int(line.width), c.width) << what;
            EXPECT_EQ(line_value.value, c.shown) << what;
            if (c.text[0]) {
                EXPECT_STREQ(line_value.text, c.text) << what;
            }
            // What the dialog's line shows.
            const line_value_rec got = line_value;
            Format_line_value();
            const std::string shown_text = line_value.text;
            if (c.kind == GRID_EDIT_LIST) {
                EXPECT_EQ(shown_text, "Off") << what;
            } else if (c.kind == GRID_EDIT_TIME) {
                EXPECT_EQ(shown_text.rfind("06:30", 0), 0u) << what << ": " << shown_text;
            } else if (c.kind == GRID_EDIT_DURATION) {
                EXPECT_EQ(shown_text, "-01:30") << what;
            }
            line_value = got;
            edit_copy.value = line_value;
            if (c.typed) std::snprintf(edit_copy.value.text, sizeof edit_copy.value.text, "%s", c.typed);
            else edit_copy.value.value = c.edited;
            Show_msg_line("");
            audit_pending_text[0][1][0] = 0;
            if (by_arrow) {
                EXPECT_EQ(Grid_key_entry(3), 1) << what;
                // The audit text: the parameter's name and the value written.
                char value[32];
                std::snprintf(value, sizeof value, "%d", int(c.written));
                if (c.type == 'F') std::snprintf(value, sizeof value, "%.1f", c.written / 10.0);
                const std::string audit = audit_pending_text[0][1];
                EXPECT_EQ(audit.rfind("P3 ", 0), 0u) << what << ": " << audit;
                EXPECT_EQ(audit.substr(audit.size() - std::min(audit.size(), std::strlen(value))), value) << what << ": " << audit;
            } else {
                line_value = edit_copy.value;
                Save_grid_value();
            }
            EXPECT_EQ(Db_getval(octl_generic_value, node, P_LIST + 1), c.written) << what;
            EXPECT_EQ(std::string(msg_line.text).find("Error"), std::string::npos) << what;
        }
    }
    v_fld[0].event_flags = 0;
}

// A text that reads as no number, or a number beyond the parameter's limits, is not written;
// the first says so on the message line.
TEST_F(GridEditDialogs, TextCellRefusesWhatIsNoNumberInItsLimits)
{
    struct {
        const char* typed;
        bool error;
    } cases[] = {{"abc", true}, {"12x", true}, {"", true}, {"99999999999", true}, {"681", false}, {"-401", false}};
    device_slot& s = *Device_slot(1);
    s.par_type[P_LIST] = 'I';
    s.par_list[P_LIST] = 0;
    g->rows[P_LIST].edit_kind[1] = GRID_EDIT_STRING;
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(7, octl_generic_value, node, P_LIST + 1), AOK);
        for (const bool by_arrow : {false, true}) {
            dialog_screen = Get_screen_rec(SCN_99_1002);
            line = screen_field_default;
            Set_global_v_fld(&line);
            Get_grid_value();
            edit_copy.value = line_value;
            std::snprintf(edit_copy.value.text, sizeof edit_copy.value.text, "%s", c.typed);
            Show_msg_line("");
            if (by_arrow) {
                Grid_key_entry(3);
            } else {
                line_value = edit_copy.value;
                Save_grid_value();
            }
            EXPECT_EQ(Db_getval(octl_generic_value, node, P_LIST + 1), 7) << c.typed;
            EXPECT_EQ(std::string(msg_line.text).find("Error") != std::string::npos, c.error) << c.typed;
        }
    }
}

}  // namespace

}  // namespace grid_edit_dialogs_test_file
