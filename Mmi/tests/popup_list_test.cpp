// The pop-up list builder, the list callbacks' contract, the IP-address edit hook and the
// read hook of the generic device values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hooks/hook_support.h"
#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/editor.h"
#include "Database/board_points.h"
#include "network/nodes/node_requests.h"
#include "network/devices/device_views.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "network/link_entries.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace popup_list_test_file {

namespace {

// The callbacks under test work on globals (the current field, the pop-up, the edit copy), so each
// test starts by resetting them. The field is a member of the fixture, which is why TearDown takes
// the global pointer off it before the object goes away.
class PopupListTest : public ::testing::Test {
protected:
    screen_field field = screen_field_default;
    void SetUp() override
    {
        Db_fill_defaults();
        popup_list = {};
        dialog_screen = nullptr;
        Set_global_v_fld(&field);
        edit_copy = {};
        edit_mode = EDIT_NONE;
    }
    void TearDown() override { Set_global_v_fld(nullptr); }
};

// One call of the list builder: the arguments first, then the record expected from it. For a list
// that is refused, only state and left are compared.
struct build_case {
    const char* name;
    int col, row, width, count, selected;
    bool fill;
    int32_t state, left, top, visible, selected_row, first_entry;
    uint8_t above, below;
};

// In an open list, top + selected_row is the field's row and first_entry + selected_row the
// selected entry. In the first case 4 + 6 = 10 and 19 + 6 = 25; its 11 rows hold entries 19 to 29,
// the last of 30, so above is 1 and below 0. The wide list starts at column 2 because 2 + 38 fills
// 40 columns.
const build_case build_cases[] = {
    // The list stays below the title: its first row is 4 (its upper edge on row 3).
    {"long list scrolled to the selection", 0, 10, 10, 30, 25, false, POPUP_LIST, 0, 4, 11, 6, 19, 1, 0},
    {"last of five on a field at row 4", 24, 4, 14, 5, 4, false, POPUP_LIST, 24, 4, 1, 0, 4, 1, 0},
    {"field above the body row", 0, 3, 10, 5, 2, false, POPUP_LIST, 0, 1, 5, 2, 0, 0, 0},
    {"short list at the bottom with help", 0, 21, 10, 3, 2, true, POPUP_LIST, 0, 19, 3, 2, 0, 0, 0},
    {"wide list moves left", 10, 5, 38, 3, 0, false, POPUP_LIST, 2, 5, 3, 0, 0, 0, 0},
    {"selection at the top shows the rest below", 0, 1, 10, 40, 0, false, POPUP_LIST, 0, 1, 22, 0, 0, 0, 1},
    {"selected equal to the count", 0, 5, 10, 3, 3, false, POPUP_CLOSED, 0, 0, 0, 0, 0, 0, 0},
    {"width 0", 0, 5, 0, 3, 0, false, POPUP_CLOSED, 0, 0, 0, 0, 0, 0, 0},
    {"width 41", 0, 5, 41, 3, 0, false, POPUP_CLOSED, 0, 0, 0, 0, 0, 0, 0},
    {"row 23", 0, 23, 10, 3, 0, false, POPUP_CLOSED, 0, 0, 0, 0, 0, 0, 0},
    {"no entries", 0, 5, 10, 0, 0, false, POPUP_CLOSED, 0, 0, 0, 0, 0, 0, 0},
};

void No_fill() {}

TEST_F(PopupListTest, BuildPlacesTheSelectionOnItsRow)
{
    for (const build_case& c : build_cases) {
        SCOPED_TRACE(c.name);
        // Leftovers of an open list. The 99 matches no expected column, so a refusal that left the
        // record untouched would show up below.
        popup_list.state = POPUP_LIST;
        popup_list.left = 99;
        Build_popup_list(popup_list, c.col, c.row, c.width, c.count, c.selected, c.fill ? No_fill : nullptr);
        EXPECT_EQ(popup_list.state, c.state);
        if (c.state == POPUP_CLOSED) {
            EXPECT_EQ(popup_list.left, 0) << "a refused list clears the whole record";
            continue;
        }
        EXPECT_EQ(popup_list.left, c.left);
        EXPECT_EQ(popup_list.top, c.top);
        EXPECT_EQ(popup_list.visible_count, c.visible);
        EXPECT_EQ(popup_list.selected_row, c.selected_row);
        EXPECT_EQ(popup_list.entry_index[0], c.first_entry);
        // Ties the rows to the entries: the selected row must carry the selected entry, and the
        // next check puts that row exactly over the field.
        EXPECT_EQ(popup_list.entry_index[popup_list.selected_row], c.selected);
        EXPECT_EQ(popup_list.top + popup_list.selected_row, c.row);
        EXPECT_EQ(popup_list.more_above, c.above);
        EXPECT_EQ(popup_list.more_below, c.below);
    }
}

// The selection is a position in the sublist, not the value itself: value 4 stands second in {1,
// 4}, so dynlist_selected becomes 1.
TEST_F(PopupListTest, SublistOffersOnlyItsValuesAndCutsAtTheArray)
{
    field.object = 6354;  // five entries, "Off" (a none entry) at value 4
    field.width = 8;
    sublist_len = 2;
    sublist_val[0] = 1;
    sublist_val[1] = 4;
    edit_copy.value.value = 4;
    Sublist_callback(-2);
    EXPECT_EQ(dynlist_count, 2);
    EXPECT_EQ(dynlist_selected, 1);
    EXPECT_EQ(dynlist_width, 8);

    sublist_len = 100000;  // more than any list: cut, never written past the array
    Sublist_callback(-2);
    EXPECT_EQ(dynlist_count, DYNLIST_SUBLIST_MAX);
}

// The edit starts on value 1, position 0, so the later position 1 and value 4 can come only from
// the '0' key, which picks the none entry. SetUp left edit_mode at EDIT_NONE.
TEST_F(PopupListTest, SublistQuickNoneCommitsWithoutAnOpenEdit)
{
    field.object = 6354;
    field.width = 8;
    sublist_len = 2;
    sublist_val[0] = 1;
    sublist_val[1] = 4;
    edit_copy.value.value = 1;
    Sublist_callback(-2);
    key_pressed = '0';
    Sublist_callback('0');
    EXPECT_EQ(dynlist_selected, 1);
    EXPECT_EQ(edit_copy.value.value, 4);
    EXPECT_EQ(key_pressed, KEY_ENTER) << "the editor is asked to commit";
}

// The order of calls matters: -2 sets the count and selection, the builder turns them into rows,
// and -3 then writes the texts into those rows and the selected one into the edit copy.
TEST_F(PopupListTest, StartScreenListFillsRowsAndEditCopy)
{
    field.width = 12;
    edit_copy.value.value = 5;
    Start_screen_list_callback(-2);
    ASSERT_EQ(dynlist_count, 7) << "the fixed screens: no rack has a second suction group";
    EXPECT_EQ(dynlist_selected, 5);
    Build_popup_list(popup_list, 0, 5, 12, dynlist_count, dynlist_selected, nullptr);
    Start_screen_list_callback(-3);
    EXPECT_EQ(edit_copy.value.value, 5);
    EXPECT_STREQ(popup_list.entry[popup_list.selected_row], edit_copy.value.text);
    EXPECT_STRNE(edit_copy.value.text, "");
}

// Called with -1 the hook spreads the address over four parts of three characters, padded with
// blanks (15 characters with the dots); called with 1 it packs them again.
TEST_F(PopupListTest, IpAddressHookRoundTrip)
{
    std::strcpy(edit_copy.value.text, "10.0.0.1");
    Ip_address_edit_hook(-1);
    EXPECT_STREQ(edit_copy.value.text, "10 .0  .0  .1  ");
    Ip_address_edit_hook(1);
    EXPECT_STREQ(edit_copy.value.text, "10.0.0.1") << "the address ends after its last digit";
    uint32_t address = 0;
    EXPECT_EQ(Parse_ip_address(edit_copy.value.text, &address), 0) << "a typed address passes the address check";

    std::strcpy(edit_copy.value.text, "010.   .255.7  ");
    Ip_address_edit_hook(1);
    EXPECT_STREQ(edit_copy.value.text, "10.0.255.7") << "leading zeros dropped, empty part 0";

    // The 168 before the x is kept, while the x and everything after it give way to blank parts.
    std::strcpy(edit_copy.value.text, "192.168x1.1");
    Ip_address_edit_hook(-1);
    EXPECT_STREQ(edit_copy.value.text, "192.168.   .   ") << "parsing stops at a foreign character";
}

// Object point `node` is a generic device at network address `address`.
void Generic_node(int node, int address)
{
    constexpr int OBJECT_CLASS = 2, TYPE_GENERIC = 16;
    // Index 3 here is the element a later test overwrites with 0xFF to make the node something
    // else.
    Store_direct(dbsy_nclass_ntype, TYPE_GENERIC, OBJECT_CLASS + 1, node);
    Store_direct(dbsy_octl_gn_bdpt_num, address, node);
}

// A generic-device request (message 890) went to the node at `address`; the request record is
// cleared for the next.
bool Read_sent_to(int address)
{
    constexpr uint16_t GENERIC_REQUEST = 890;
    // Only the low byte of the node address is compared. The record is cleared whatever the
    // outcome, so a second call cannot report the same request again.
    const bool sent = node_request.msg_code == GENERIC_REQUEST && (node_request.node_addr & 0xFF) == address;
    node_request = {};
    return sent;
}

// Slot fx (1-10) holds a description whose parameter index is readable.
void Readable_device_parameter(int fx, int index)
{
    device_slot* s = Device_slot(fx);
    s->loaded = 1;
    s->par_count = DEV_MAX_PARAMS;
    // Parameter indexes count from 1 and the access array from 0: parameter 300 is element 299.
    s->par_access[index - 1] = 'R';
}

// The limit lies between the two ages: a timestamp of 999990 (age 10) sends nothing, 999989 (age
// 11) sends a request.
TEST_F(PopupListTest, GenericValueReadHookAsksOnlyForStaleValues)
{
    Db_putval(1, syst_use_get_function);
    Generic_node(5, 7);
    Store_direct(octl_generic_file_idx, 3, 5);  // the slot is filled below
    Readable_device_parameter(3, 300);
    const int32_t now = 1000000;
    Db_putval(now, syst_current_tot_sec);
    dimension_list dims{};
    dims.index[DIM_OCTL] = 5;
    dims.index[DIM_GPARM] = 300;
    param_change_ctx ctx{};
    ctx.dims = &dims;
    ASSERT_EQ(Db_getval(octl_generic_file_idx, BPINDEX, 5), 3);
    node_request = {};

    struct { int age; bool asks; } cases[] = {{10, false}, {11, true}};
    for (const auto& c : cases) {
        Db_putval(now - c.age, octl_generic_timestamp, 5, 300);
        EXPECT_EQ(Generic_value_read_hook(&ctx), 0);
        EXPECT_EQ(Read_sent_to(7), c.asks) << "age " << c.age;
    }

    // The last age tried was 11, which did ask, so the switch is the only input changed for this
    // check. It is set again before the node type is changed, to keep the two causes apart.
    Db_putval(0, syst_use_get_function);
    Generic_value_read_hook(&ctx);
    EXPECT_FALSE(Read_sent_to(7)) << "off while syst_use_get_function is clear";
    Db_putval(1, syst_use_get_function);
    Store_direct(dbsy_nclass_ntype, 0xFF, 3, 5);
    Generic_value_read_hook(&ctx);
    EXPECT_FALSE(Read_sent_to(7)) << "a node that is no generic device is not asked";
    // SetUp does not reset the device slots, so the test empties the one it filled.
    Clear_device_slots();
}

// Here the hook is reached through Db_getval instead of being called directly. An age of 60 is
// past the limit, yet the same read still returns the stored 42: the request goes out without the
// read waiting for an answer.
TEST_F(PopupListTest, ReadingAGenericValueRunsItsReadHook)
{
    Db_putval(1, syst_use_get_function);
    Generic_node(5, 7);
    Store_direct(octl_generic_file_idx, 3, 5);  // the slot is filled below
    Readable_device_parameter(3, 300);
    Db_putval(1000000, syst_current_tot_sec);
    Db_putval(1000000 - 60, octl_generic_timestamp, 5, 300);
    Db_putval(42, octl_generic_value, 5, 300);
    node_request = {};
    EXPECT_EQ(Db_getval(octl_generic_value, 5, 300), 42) << "the read gives the cached value";
    EXPECT_TRUE(Read_sent_to(7)) << "and asks the node for a fresh one";
    Db_putval(0, syst_use_get_function);
    Clear_device_slots();
}

}  // namespace

}  // namespace popup_list_test_file
