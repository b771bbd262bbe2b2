// The case-controller simulator's logic: rows by node address, the stored case temperature in
// tenths, writes of slider moves, typed entries and chosen states to the right controller only,
// the focus ring and the settings.
#include "win/case_sim.h"

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "Database/board_points.h"
#include "hooks/bp_num_hook.h"
#include "Database/point_tables.h"
#include "Database/tests/engine_fixture.h"
#include "kernel/bytes.h"
#include "platform/profile.h"
#include "win/board_sim.h"
#include "win/program.h"
#include "win/settings.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace case_sim_test_file {

namespace {

// Index into point_type_rec. Controller() takes the first number field of this entry, pnum[0], as
// the place of a controller's node address.
constexpr int TYPE_52X = 4;

class CaseSim : public engine_test::Engine {
protected:
    // The engine is set up first because the rebuild and the database writes below work on it. The
    // settings path then points into a fresh directory, so each test begins without a settings
    // file. Node address 4 is left out on purpose, which makes row 3 the empty row the tests rely
    // on. The starting temperatures are -125 plus the node: slot 11 gets -124, slot 12 gets -123,
    // slot 13 gets -122 and slot 15 gets -120.
    void SetUp() override
    {
        Engine::SetUp();
        Db_rebuild_points();
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/win38_case_sim_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = (dir / "QRA47.INI").string();
        Set_settings_file_path(file.c_str());
        g_i47iteration = 0;
        Reset_case_sim_state();
        // Controllers at node addresses 1, 2, 3 and 5 (slots 11, 12, 13, 15).
        for (int node : {1, 2, 3, 5}) Controller(10 + node, node, -125 + node);
    }
    // Undoes SetUp in reverse: the settings path is dropped before its directory is removed, and
    // the engine goes last.
    void TearDown() override
    {
        Set_settings_file_path(nullptr);
        std::filesystem::remove_all(dir);
        Reset_case_sim_state();
        Engine::TearDown();
    }
    // Slot and node are separate arguments, and SetUp keeps them 10 apart, so code that mixes up
    // row, node address and slot fails the tests. A failed ASSERT leaves only this helper; the
    // caller carries on.
    static void Controller(int slot, int node, int tenths)
    {
        const uint16_t bp_num = point_type_rec[TYPE_52X].pnum[0];
        ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_putval(node, bp_num, BPINDEX, slot), AOK);
        char name[16];
        std::snprintf(name, sizeof name, "Case %d", node);
        ASSERT_EQ(Db_puts(name, octl_name, BPINDEX, slot), AOK);
        Temp(slot, tenths);
    }
    // The temperature is stored as a signed 16-bit number, low byte first. For example -125
    // becomes 0xFF83 and is written as the bytes 83 FF.
    static void Temp(int slot, int tenths)
    {
        uint8_t raw[2];
        put_u16le(raw, uint16_t(int16_t(tenths)));
        ASSERT_EQ(Db_puta(raw, octl_case_temp, BPINDEX, slot), AOK);
    }
    // The cast back to int16_t restores the sign that put_u16le carried as plain bits. raw starts
    // zeroed, so a read that fills nothing gives 0.
    static int Stored_temp(int slot)
    {
        uint8_t raw[2] = {};
        Db_geta(raw, octl_case_temp, BPINDEX, slot);
        return int16_t(get_u16le(raw));
    }
    std::string Ini(const char* section, const char* key)
    {
        char out[64] = {};
        platform::Profile_get_string(file.c_str(), section, key, "<none>", out, sizeof out);
        return out;
    }
    std::filesystem::path dir;
    std::string file;
};

TEST_F(CaseSim, RowsShowTheControllerAtTheirNodeAddress)
{
    Temp(11, -125);
    // 4 lies inside the list of twenty states and 23 beyond it, which gives the selected item 4
    // for row 1 and -1 for row 2.
    ASSERT_EQ(Db_putval(4, octl_regulator_status, BPINDEX, 12), AOK);
    ASSERT_EQ(Db_putval(23, octl_regulator_status, BPINDEX, 13), AOK);
    const struct {
        int row;
        uint8_t bpidx;
        const char* name;
        const char* value;
        int list_item;
    } cases[] = {
        {0, 11, "Case 1", "-12.5", 0},
        {1, 12, "Case 2", "-12.3", 4},
        {2, 13, "Case 3", "-12.2", -1},  // a state beyond the list selects nothing
        {3, 0, "<empty>", "0.0", 0},
        {4, 15, "Case 5", "-12.0", 0},
    };
    // Row r stands for node address r + 1: row 4 finds node 5 in slot 15, while row 3 looks for
    // node 4 and finds no controller.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        case_row_view v;
        ASSERT_TRUE(Case_read_row(c.row, &v));
        EXPECT_EQ(v.bpidx, c.bpidx);
        EXPECT_STREQ(v.name, c.name);
        EXPECT_STREQ(v.value, c.value);
        EXPECT_EQ(v.list_item, c.list_item);
    }
    case_row_view v;
    // Rows run from 0 to 7; both neighbours of that range are refused.
    EXPECT_FALSE(Case_read_row(8, &v));
    EXPECT_FALSE(Case_read_row(-1, &v));
}

TEST_F(CaseSim, TheStateListHoldsTheTwentyRegulatorStates)
{
    const char* texts[32];
    int first = -1;
    // first returns the state value of the first item. Being 0, it makes item numbers and stored
    // states the same, so item 4 is state 4.
    ASSERT_EQ(Case_state_texts(texts, 32, &first), 20);
    EXPECT_EQ(first, 0);
    EXPECT_STREQ(texts[0], "C/O");
    EXPECT_STREQ(texts[4], "Dfrst");
    EXPECT_STREQ(texts[19], "SHeat");
}

TEST_F(CaseSim, SliderAndTypedEntryWriteTheStoredTenths)
{
    char value[16];
    // Slider 1215 writes 215 (21.5) to the controller at node address 1.
    EXPECT_EQ(Case_slider_moved(0, 1215, value, sizeof value), 215);
    EXPECT_STREQ(value, "21.5");
    EXPECT_EQ(Stored_temp(11), 215);
    EXPECT_EQ(Stored_temp(12), -123);
    // Typing on row 1: "4", "5" and keypad minus gives -45; Esc gives 0; an entry beyond 5000
    // becomes 0.
    int pos = -1;
    // Each key extends the entry kept for the row, and minus changes the sign of the whole entry:
    // 4, 45, -45. The slider position is the tenths plus 1000, so -45 gives 955.
    ASSERT_TRUE(Case_typed_key(1, '4', &pos, value, sizeof value));
    ASSERT_TRUE(Case_typed_key(1, '5', &pos, value, sizeof value));
    ASSERT_TRUE(Case_typed_key(1, '-', &pos, value, sizeof value));
    EXPECT_EQ(pos, 955);
    EXPECT_STREQ(value, "-4.5");
    EXPECT_EQ(Stored_temp(12), -45);
    EXPECT_FALSE(Case_typed_key(1, 'x', &pos, value, sizeof value));
    ASSERT_TRUE(Case_typed_key(1, 27, &pos, value, sizeof value));
    EXPECT_EQ(Stored_temp(12), 0);
    // Empties the entry so that the four keys below start a new number. 600 is still in range, the
    // last 0 would make 6000, and the entry falls to 0, which puts the slider at 1000.
    Case_clear_typed(1);
    for (char k : {'6', '0', '0', '0'}) ASSERT_TRUE(Case_typed_key(1, k, &pos, value, sizeof value));
    EXPECT_EQ(pos, 1000);
    EXPECT_EQ(Stored_temp(12), 0);
    // Row 3 has no controller: nothing is written anywhere.
    EXPECT_EQ(Case_slider_moved(3, 2000, value, sizeof value), 0);
    ASSERT_TRUE(Case_typed_key(3, '7', &pos, value, sizeof value));
    EXPECT_STREQ(value, "0.0");
    // 1000 is what slider position 2000 would have written, so finding it in a slot would mean the
    // empty row had reached another controller.
    for (int slot : {11, 12, 13, 15}) EXPECT_NE(Stored_temp(slot), 1000);
}

TEST_F(CaseSim, ChosenStateGoesToTheRowsControllerOnly)
{
    EXPECT_TRUE(Case_state_chosen(2, 4));  // "Dfrst" in row 2: node address 3
    EXPECT_EQ(Db_getval(octl_regulator_status, BPINDEX, 13), 4);
    for (int slot : {11, 12, 15}) EXPECT_EQ(Db_getval(octl_regulator_status, BPINDEX, slot), 0);
    EXPECT_FALSE(Case_state_chosen(3, 4)) << "no controller at node address 4";
    EXPECT_FALSE(Case_state_chosen(2, -1)) << "no item selected";
    // 20 is the first item number past the list, whose last is 19.
    EXPECT_FALSE(Case_state_chosen(2, 20));
}

TEST_F(CaseSim, TabWalksRowsAndSwitchesColumnAtTheEnds)
{
    // The stops form one ring: rows 0 to 7 of one column, then rows 0 to 7 of the other. Forward
    // from row 7 of the list leads to row 0 of the first column, and backward from there returns
    // to row 7 of the list.
    const struct {
        int row;
        bool list, backward;
        int next_row;
        bool next_list;
    } cases[] = {
        {0, false, false, 1, false}, {7, true, false, 0, false}, {0, false, true, 7, true},
        {7, false, false, 0, true},  {3, true, true, 2, true},
    };
    for (const auto& c : cases) {
        int r = -1;
        bool l = false;
        Case_next_focus(c.row, c.list, c.backward, &r, &l);
        EXPECT_EQ(r, c.next_row);
        EXPECT_EQ(l, c.next_list);
    }
}

TEST_F(CaseSim, TitlesLayoutAndSettings)
{
    char title[64];
    // The name is cut to its first 18 characters, the value is kept whole.
    EXPECT_STREQ(Case_point_title("A very long controller name", "-12.5", title, sizeof title),
                 "OVL - A very long contro (-12.5)");
    case_layout l;
    Case_compute_layout(310, 215, 12, 6, &l);
    EXPECT_EQ(l.font_height, 16);
    EXPECT_EQ(l.list[2].x, 118);
    EXPECT_EQ(l.list[2].y, 46);
    // Written as the window width minus a constant: the slider takes up the width that is left
    // over (58 here), and the value field sits 42 from the right edge.
    EXPECT_EQ(l.slider[0].w, 310 - 252);
    EXPECT_EQ(l.value[0].x, 310 - 42);

    case_place p{};
    // Must come before the writes below: no settings file exists yet, so these are the defaults. p
    // starts zeroed, so the numbers can only come from the call.
    Case_read_settings(&p);
    EXPECT_EQ(p.x, 120);
    EXPECT_EQ(p.w, 310);
    EXPECT_EQ(Case_sim_state()->bold, 0) << "bold 0 by default clears the flag";
    Case_write_place({5, 6, 300, 200});
    EXPECT_EQ(Ini("52X Simulator", "x"), "5");
    EXPECT_EQ(Ini("52X Simulator", "h"), "200");
    EXPECT_EQ(Case_toggle_bold(), 1);
    EXPECT_EQ(Ini("52X Simulator", "bold"), "1");
    Case_write_open_key(true);
    EXPECT_EQ(Ini("Win 38", "Sim52Board"), "1");
}

}  // namespace

}  // namespace case_sim_test_file
