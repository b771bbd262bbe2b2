// Point puts through the field editor: on/off overrides of list lines (by board-point index
// and by point-list entry, status before the forced value), the lighting-zone override, the
// sensor offset, the point name, and node addresses with the explanation of an address in use.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/msg_line.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/ui_task_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_points_test_file {

namespace {

using ui_test::Param_field;

constexpr uint16_t PUT_OCTL_ADDR_VIA_LIST_MMI_BP = 5137;
constexpr uint16_t PUT_OCTL_ADDR_VIA_CUR_DIM = 5138;
constexpr uint16_t PUT_ZONE_AUTO_MAN = 5139;
constexpr uint16_t PUT_DIGITAL_AUTO_MAN = 5140;
constexpr uint16_t PUT_BDPT_NAME = 5133;
constexpr uint16_t PUT_ANALOG_OFFSET = 5134;
constexpr uint16_t RESET_DIGITAL_AUTO_MAN = 5153;

// The parameters written, in order, while a test watches them.
std::vector<uint16_t> written;
int Record_write(param_change_ctx* ctx)
{
    written.push_back(uint16_t(ctx->pnum));
    return AOK;
}

class PointPuts : public ui_test::Ui_task_fixture {
protected:
    void TearDown() override
    {
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        bdpt_list_len = 0;
        Ui_task_fixture::TearDown();
    }
    static screen_field Line(uint16_t puf, uint16_t pnum, uint16_t b = 0, uint16_t o = 0, uint8_t type = FT_IN)
    {
        screen_field f = Param_field(5, type, pnum);
        f.puf = puf;
        f.b = b;
        f.o = o;
        return f;
    }
    static void Empty_audit_ring()
    {
        Db_default_prefix("audt_");
        Db_default_prefix("audu_");
    }
    static void Watch(std::initializer_list<uint16_t> pnums)
    {
        written.clear();
        for (uint16_t p : pnums) db_change_hook_override[Db_pidx(p)] = Record_write;
    }
    // The screen of the fields as a settings screen: its edits are audited.
    void Open_settings(const std::vector<screen_field>& fields)
    {
        Open(fields);
        rec.attribute = SCREEN_SETTINGS;
        Go_to_screen(TEST_SCREEN);
        Refresh_screen();
    }
    static std::string Message() { return std::string(msg_line.text); }
    // A networked meter node at `node` in board-point slot `slot`, named.
    static void Meter_node(int slot, int node, const char* name)
    {
        ASSERT_EQ(Db_putval(0, dbsy_octl_em_bdpt_num, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_putval(node, dbsy_octl_em_bdpt_num, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_puts(name, octl_name, BPINDEX, slot), AOK);
    }
};

TEST_F(PointPuts, OverrideOfAListLineWritesTheStatusFirst)
{
    constexpr int BPIDX = 7;
    ASSERT_EQ(Db_putval(BPIDX, list_bpindex, 2), AOK);
    struct row {
        int32_t entered;
        std::vector<uint16_t> order;
        int32_t status, value;  // value -1: not written
    } rows[] = {
        {2, {digi_override_status, digi_current_value}, 2, 0},
        {1, {digi_override_status, digi_current_value}, 2, 1},
        {0, {digi_override_status}, 0, -1},
    };
    for (const row& r : rows) {
        Open({Line(PUT_DIGITAL_AUTO_MAN, digi_override_status, 1, 2)});
        ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, BPIDX), AOK);
        Watch({digi_override_status, digi_current_value});
        ASSERT_EQ(Run("text " + std::to_string(r.entered) + "\nkey Enter\n"), 0);
        EXPECT_EQ(written, r.order) << r.entered;
        EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, BPIDX), r.status) << r.entered;
        EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, BPIDX), r.value < 0 ? 1 : r.value) << r.entered;
    }
}

TEST_F(PointPuts, OverrideThroughThePointListEntryOfTheLine)
{
    // Line 2 of the list is entry 1, whose reference is relay 3 of zone 4.
    ASSERT_EQ(Db_putval(BP_ALLOCATE, lite_zone_relays, 4, 3), AOK);
    bdpt_list_len = 2;
    bdpt_list[1] = {0, lite_zone_relays, {4, 3, 0}, 0};
    Open({Line(PUT_DIGITAL_AUTO_MAN, digi_override_status, 0, 2)});
    ASSERT_EQ(Run("text 1\nkey Enter\n"), 0);
    EXPECT_EQ(Db_getval(digi_override_status, lite_zone_relays, 4, 3), 2);
    EXPECT_EQ(Db_getval(digi_current_value, lite_zone_relays, 4, 3), 1);
    // The reset of the list puts every entry back to automatic.
    Open({Line(RESET_DIGITAL_AUTO_MAN, digi_override_status, 0, 2)});
    ASSERT_EQ(Run("text 1\nkey Enter\n"), 0);
    EXPECT_EQ(Db_getval(digi_override_status, lite_zone_relays, 4, 3), 0);
}

TEST_F(PointPuts, ZoneOverrideAndItsReturnToAutomatic)
{
    struct row {
        int32_t before, entered, after;
    } rows[] = {
        {0, 1, 2}, {0, 3, 9}, {0, 2, 3},             // manual on, held, manual off
        {0, 4, 0}, {2, 7, 2},                        // no mode: refused, nothing written
        {2, 0, 0}, {3, 0, 1}, {9, 0, 9}, {1, 0, 1},  // automatic: only 2 and 3 change
    };
    for (const row& r : rows) {
        cur_dim.index[DIM_LZ] = 2;
        Empty_audit_ring();
        ASSERT_EQ(Db_putval(r.before, lite_zone_status, 2), AOK);
        Open_settings({Line(PUT_ZONE_AUTO_MAN, lite_zone_status)});
        Watch({lite_zone_status});
        ASSERT_EQ(Run("text " + std::to_string(r.entered) + "\nkey Enter\n"), 0);
        EXPECT_EQ(Db_getval(lite_zone_status, 2), r.after) << r.before << " then " << r.entered;
        EXPECT_EQ(Db_getval(audt_next_bnum) > 1, r.after != r.before) << r.before << ": a change is audited";
        if (r.after == r.before) {
            EXPECT_TRUE(written.empty()) << r.before << " then " << r.entered;
        }
    }
}

TEST_F(PointPuts, OffsetOfAListedSensor)
{
    constexpr int BPIDX = 12;
    ASSERT_EQ(Db_putval(BPIDX, list_bpindex, 3), AOK);
    Open({Line(PUT_ANALOG_OFFSET, anlg_calibration, 1, 3, FT_FL)});
    ASSERT_EQ(Run("text 2.5\nkey Enter\n"), 0);
    float stored = 0;
    Db_getf(&stored, anlg_calibration, BPINDEX, BPIDX);
    EXPECT_NE(stored, 0.0f) << "the offset reaches the sensor of the line's board-point index";
}

TEST_F(PointPuts, NameOfTheEntryPoint)
{
    ASSERT_EQ(Db_putval(BP_ALLOCATE, lite_zone_relays, 1, 1), AOK);
    bdpt_list_len = 1;
    bdpt_list[0] = {0, lite_zone_relays, {1, 1, 0}, 0};
    Open({Line(PUT_BDPT_NAME, digi_name, 0, 1, FT_ST)});
    Reset_line_value();
    line_value.kind = LINE_KIND_TEXT;
    std::strcpy(line_value.text, "Door");
    Call_puf(PUT_BDPT_NAME);
    char name[32] = {};
    Db_gets(name, digi_name, lite_zone_relays, 1, 1);
    EXPECT_STREQ(name, "Door");
}

TEST_F(PointPuts, AddressInUseNamesItsNodeForTenSeconds)
{
    Meter_node(3, 5, "Main Meter");
    ASSERT_EQ(Db_putval(BP_ALLOCATE, emon_addr, 1), AOK);
    cur_dim.index[DIM_EM] = 1;
    Open({Line(PUT_OCTL_ADDR_VIA_CUR_DIM, emon_addr)});
    ASSERT_EQ(Run("text 5\nkey Enter\n"), 0);
    EXPECT_NE(Message().find("Address used by Main Meter"), std::string::npos) << Message();
    EXPECT_EQ(msg_line.timeout, Db_getval(syst_current_on_sec) + 10);
    // A free address is taken and the message line cleared.
    ASSERT_EQ(Run("text 6\nkey Enter\n"), 0);
    EXPECT_EQ(Message().find("Address used"), std::string::npos) << Message();
    EXPECT_EQ(Db_getval(dbsy_octl_em_bdpt_num, emon_addr, 1), 6);
}

TEST_F(PointPuts, ListAddressOfAPointTypeWithoutNumberWritesNothing)
{
    // rscn_channel_select has no point type: nothing is written and the line is cleared.
    ASSERT_EQ(Db_putval(3, list_mmi_bp, 1), AOK);
    ASSERT_EQ(Db_putval(4, list_mmi_bp, 2), AOK);
    Show_msg_line("old text");
    Open({Line(PUT_OCTL_ADDR_VIA_LIST_MMI_BP, rscn_channel_select, 0, 1)});
    Watch({dbsy_digi_oi_bdpt_num, dbsy_octl_gn_bdpt_num});
    ASSERT_EQ(Run("text 1\nkey Enter\n"), 0);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(Message().find("old text"), std::string::npos);
}

// The panel list holds light panels, then breaker panels, each row of its own kind: a light
// panel row takes the typed address for its point; a breaker panel row for the point that its
// panel slot (list_arg1 of the row) holds.
TEST_F(PointPuts, PanelListAddressGoesToTheRowsOwnPoint)
{
    ASSERT_EQ(Db_putval(0, dbsy_octl_lp_bdpt_num, BPINDEX, 2), AOK);
    ASSERT_EQ(Db_putval(4, dbsy_octl_lp_bdpt_num, BPINDEX, 2), AOK);
    ASSERT_EQ(Db_putval(0, dbsy_octl_ch_bdpt_num, BPINDEX, 3), AOK);
    ASSERT_EQ(Db_putval(5, dbsy_octl_ch_bdpt_num, BPINDEX, 3), AOK);
    ASSERT_EQ(Db_putval(3, lite_ch_addr, 1), AOK);
    const int points[] = {2, 2, 3}, slots[] = {1, 1}, kinds[] = {7, 14};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Db_putval(points[i], list_mmi_bp, i + 1), AOK);
    for (int k = 1; k <= 2; ++k) {
        ASSERT_EQ(Db_putval(slots[k - 1], list_arg1, k), AOK);
        ASSERT_EQ(Db_putval(kinds[k - 1], list_nodetype, k), AOK);
    }
    Open({Line(PUT_OCTL_ADDR_VIA_LIST_MMI_BP, lite_panel_addr, 0, 1)});
    ASSERT_EQ(Run("text 12\nkey Enter\n"), 0);
    EXPECT_EQ(Db_getval(dbsy_octl_lp_bdpt_num, BPINDEX, 2), 12);
    Open({Line(PUT_OCTL_ADDR_VIA_LIST_MMI_BP, lite_panel_addr, 0, 2)});
    ASSERT_EQ(Run("text 13\nkey Enter\n"), 0);
    EXPECT_EQ(Db_getval(dbsy_octl_ch_bdpt_num, BPINDEX, 3), 13);
    EXPECT_EQ(Db_getval(dbsy_octl_lp_bdpt_num, BPINDEX, 2), 12) << "the light panel keeps its address";
}

}  // namespace

}  // namespace puts_points_test_file
