// The alarm lines of a circuit's case controllers (Config BRVN Evaps #7, Config JQV Evaps #7),
// driven by keys: an action chosen on the first alarm's line goes to the alarm entry of every
// controller of the selected circuit, and the line shows it; on a circuit without such
// controllers nothing can take it, and the message line says that it failed. The circuit is
// circuit 3 of suction group 2, so that neither index is the first.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "alarms/alarm_config.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace controller_alarm_lines_test_file {

namespace {

constexpr int SG = 2, CT = 3;

class ControllerAlarmLines : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        ASSERT_EQ(Db_putval(2, refr_num_of_sctn_grps_per_rack, 1), AOK);
        ASSERT_EQ(Db_putval(CT, rfct_num_of_circuits, SG), AOK);
        Db_putval(0, syst_auth_level, int(this_uconn));
        cur_dim.index[DIM_SG] = SG;
        cur_dim.index[DIM_CT] = CT;
    }
    // The circuit's kind (its change action gives it one controller of the kind), then n
    // controllers; their nodes.
    static std::vector<int> Controllers(int type, uint16_t count_pnum, uint16_t addr_pnum, int n, int sg = SG,
                                        int ct = CT)
    {
        std::vector<int> nodes;
        EXPECT_EQ(Db_putval(type, rfct_type, sg, ct), AOK);
        EXPECT_EQ(Db_putval(n, count_pnum, sg, ct), AOK);
        for (int i = 1; i <= n; ++i) nodes.push_back(int(Db_getval(addr_pnum, sg, ct, i)));
        return nodes;
    }
    static void Show(uint16_t screen)
    {
        Go_to_screen(screen);
        Refresh_screen();
        ASSERT_EQ(Run("advance 1\n"), 0);
    }
    static std::string Message() { return Row(LCD_ROWS - 1); }
    static std::string Dump()
    {
        std::string s;
        for (int r = 0; r < LCD_ROWS; ++r) s += Row(r) + "\n";
        return s;
    }
    // Configuration entries in use that watch `node`.
    static int Entries_of(int node)
    {
        int n = 0;
        for (int i = 1; i <= ACFG_ENTRY_COUNT; ++i)
            if (Db_getval(acfg_enable, i) != ALARM_ACTION_FREE && Db_getval(acfg_enable, i) != 0 &&
                Db_getval(acfg_bpindex, i) == node)
                ++n;
        return n;
    }
};

struct screen_case {
    const char* what;
    uint16_t screen;
    int type;  // the circuit kind
    uint16_t count, addr;
    uint16_t setting;  // the setting that links the first alarm's entry, by node
    int row, column;          // the first alarm's action line
    int value_column;         // its value, in the six cells from there
};
const screen_case screens[] = {
    {"Brevane", SCN_CONFIG_BRVN_EVAPS_7, 4, rfdm_num_of_dm_in_circ, rfdm_addr, almd_case_hi_temp, 5, 16, 34},
    {"JQV", SCN_CONFIG_JQV_EVAPS_7, 5, rfdc_num_of_dc_in_circ, rfdc_addr, almu_case_hi_temp, 6, 2, 25},
};

// Normal chosen on the first alarm's action: each of the circuit's two controllers gets its entry,
// linked from its own setting; the line shows Normal and the message line stays clear. A value
// typed on the same alarm's value line (a temperature alarm shows its delay and value, and no
// cycles) then goes to both entries and shows there.
TEST_F(ControllerAlarmLines, ActionGoesToEveryControllerOfTheCircuit)
{
    for (const screen_case& c : screens) {
        SCOPED_TRACE(c.what);
        // Three controllers of the kind in the first circuit of the first group come first, so
        // that the selected circuit's nodes are neither its indexes nor its list rows.
        ASSERT_EQ(Db_putval(1, rfct_num_of_circuits, 1), AOK);
        Controllers(c.type, c.count, c.addr, 3, 1, 1);
        const std::vector<int> nodes = Controllers(c.type, c.count, c.addr, 2);
        for (int node : nodes) ASSERT_GT(node, CT);
        Show(c.screen);
        ASSERT_EQ(Row(c.row).substr(size_t(c.column), 6), "Off   ") << Dump();
        ASSERT_EQ(Run("key +/-\nkey Down\nkey Down\nkey Enter\nadvance 1\n"), 0);
        EXPECT_EQ(Row(c.row).substr(size_t(c.column), 6), "Normal") << Dump();
        EXPECT_EQ(Message().find_first_not_of(' '), std::string::npos) << Dump();
        const std::string value_line = "select row " + std::to_string(c.row) + " " + std::to_string(c.value_column);
        ASSERT_EQ(Run(value_line + "\ntext 40.0\nkey Enter\nadvance 1\n"), 0);
        EXPECT_NE(Row(c.row).substr(size_t(c.value_column), 6).find("40.0"), std::string::npos) << Dump();
        for (int node : nodes) {
            EXPECT_EQ(Entries_of(node), 1) << "node " << node;
            const int linked = int(Db_getval(c.setting, BPINDEX, node));
            ASSERT_NE(linked, 0xFFFF) << "node " << node;
            EXPECT_EQ(Db_getval(acfg_bpindex, linked + 1), node) << "node " << node;
            EXPECT_EQ(Db_getval(acfg_setpoint, linked + 1), 40) << "node " << node;
        }
        Controllers(0, c.count, c.addr, 0);
        Controllers(0, c.count, c.addr, 0, 1, 1);
    }
}

// A circuit of another kind has none of the screen's controllers: the chosen action is stored
// nowhere, the line shows Off again, and the message line says the operation failed.
TEST_F(ControllerAlarmLines, CircuitWithoutControllersSaysTheActionFailed)
{
    for (const screen_case& c : screens) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Db_getval(c.count, SG, CT), 0);
        Show(c.screen);
        ASSERT_EQ(Run("key +/-\nkey Down\nkey Down\nkey Enter\nadvance 1\n"), 0);
        EXPECT_EQ(Row(c.row).substr(size_t(c.column), 6), "Off   ") << Dump();
        EXPECT_NE(Message().find(Get_phrase(MPH_Operation_Failed)), std::string::npos) << Dump();
        for (int i = 1; i <= ACFG_ENTRY_COUNT; ++i)
            ASSERT_TRUE(Db_getval(acfg_enable, i) == 0 || Db_getval(acfg_enable, i) == ALARM_ACTION_FREE) << i;
        ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
    }
}

// Bitzer Modules lists two compressor modules; Alarms beside the second opens its alarm settings,
// and each line's action goes to that module's own setting, not the first module's. The modules
// are those of compressors 1 and 2 of suction group 2.
TEST_F(ControllerAlarmLines, BitzerAlarmActionGoesToTheChosenModule)
{
    // Compressor 2's module is allocated first, so that the second row's module is not the
    // second point.
    ASSERT_EQ(Db_putval(2, rfcp_num_of_comp, SG), AOK);
    for (int cp : {2, 1}) ASSERT_EQ(Db_putval(BP_ALLOCATE, rfcp_bitz, SG, cp), AOK);
    const std::vector<int> modules = {int(Db_getval(rfcp_bitz, SG, 1)), int(Db_getval(rfcp_bitz, SG, 2))};
    ASSERT_GT(modules[0], 0);
    ASSERT_GT(modules[1], 0);
    ASSERT_NE(modules[1], 2);
    // The list Rack CM Points leaves for Bitzer Modules: its count, then the points.
    ASSERT_EQ(Db_putval(2, list_mmi_bp, 1), AOK);
    ASSERT_EQ(Db_putval(modules[0], list_mmi_bp, 2), AOK);
    ASSERT_EQ(Db_putval(modules[1], list_mmi_bp, 3), AOK);
    bdpt_list_len = 2;
    struct line_case {
        const char* what;
        uint16_t pnum;
        int row;
        const char* keys;
        int32_t want;
        const char* shown;
    } const lines[] = {
        {"dirty filter", almb_dirty_filter, 4, "", 2, "Normal"},
        {"oil level", almb_oil_level, 7, "key Down\nkey Down\nkey Down\n", 1, "Log   "},
        {"run proof", almb_run_proof, 11, "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n", 3,
         "Crit. "},
    };
    for (const line_case& l : lines) {
        SCOPED_TRACE(l.what);
        Show(SCN_01_0155);
        ASSERT_EQ(Run("key Right\nkey Down\nkey Enter\nadvance 1\n"), 0);
        ASSERT_EQ(current_screen_id, SCN_07_0164) << Dump();
        ASSERT_EQ(Run(l.keys), 0);
        std::string keys = "key +/-\n";
        for (int32_t v = 0; v < l.want; ++v) keys += "key Down\n";
        ASSERT_EQ(Run(keys + "key Enter\nadvance 1\n"), 0);
        EXPECT_EQ(Row(l.row).substr(26, 6), l.shown) << Dump();
        EXPECT_EQ(Db_getval(l.pnum, BPINDEX, modules[1]), l.want);
        EXPECT_EQ(Db_getval(l.pnum, BPINDEX, modules[0]), 0);
    }
}

// Alarm Cfg Bitzer opened with an empty list (no module chosen on Bitzer Modules): a line past the
// list writes nothing, also where the list's first row still names a module of an earlier choice.
TEST_F(ControllerAlarmLines, BitzerAlarmLinePastTheListWritesNothing)
{
    ASSERT_EQ(Db_putval(1, rfcp_num_of_comp, SG), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfcp_bitz, SG, 1), AOK);
    const int module = int(Db_getval(rfcp_bitz, SG, 1));
    ASSERT_GT(module, 0);
    ASSERT_EQ(Db_putval(0, list_count), AOK);
    ASSERT_EQ(Db_putval(module, list_bpindex, 1), AOK);
    Show(SCN_07_0164);
    ASSERT_EQ(Run("key +/-\nkey Down\nkey Down\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(almb_dirty_filter, BPINDEX, module), 0) << Dump();
}

}  // namespace

}  // namespace controller_alarm_lines_test_file
