// The action and annunciator-relay lines of a case's temperature alarms, on the screens of their
// subject: the alarm details of a logged low or high case temperature alarm show that sensor's
// configured action and its low or high monitor relays; the case's alarm settings show each
// monitor's relays beside the alarm entry of the same kind. The case is case 3 of circuit 2 of
// suction group 2, its sensor the third point allocated (not 2 or 3), its alarm entries 4 (low)
// and 5 (high), so no index, point and entry share a number.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace alarm_relay_lines_test_file {

namespace {

constexpr int SG = 2, CT = 2, CA = 3, LO_ENTRY = 4, HI_ENTRY = 5;
constexpr int LO_RELAYS = 0x06, HI_RELAYS = 0x29;

class AlarmRelayLines : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        ASSERT_EQ(Db_putval(2, refr_num_of_sctn_grps_per_rack, 1), AOK);
        ASSERT_EQ(Db_putval(2, rfct_num_of_circuits, SG), AOK);
        for (int k = 1; k <= CA; ++k) ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_case_temp, SG, CT, k), AOK);
        point = int(Db_getval(rfct_case_temp, SG, CT, CA));
        // The sensor's address (module 1 of board 1, point 2), stored as it is, without the
        // checks of an address entry.
        for (auto& hook : db_change_hook_override) hook = [](param_change_ctx*) { return 0; };
        const int put = Db_putval(2101, dbsy_anlg_si_bdpt_num, BPINDEX, point);
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        ASSERT_EQ(put, AOK);
        ASSERT_EQ(Db_checkbp(rfct_case_temp, SG, CT, CA), point);
        for (int other : {SG, CT, CA, LO_ENTRY, HI_ENTRY}) ASSERT_NE(point, other);
        ASSERT_EQ(Db_putval(LO_ENTRY, almr_lo_case_temp, SG, CT, CA), AOK);
        ASSERT_EQ(Db_putval(HI_ENTRY, almr_hi_case_temp, SG, CT, CA), AOK);
        ASSERT_EQ(Db_putval(2, acfg_enable, LO_ENTRY), AOK);
        ASSERT_EQ(Db_putval(3, acfg_enable, HI_ENTRY), AOK);
        ASSERT_EQ(Db_putval(LO_RELAYS, rfct_lt_mon_annun_rlys_sel, BPINDEX, point), AOK);
        ASSERT_EQ(Db_putval(HI_RELAYS, rfct_ht_mon_annun_rlys_sel, BPINDEX, point), AOK);
        ASSERT_EQ(Db_putval(1, acfg_annunciator_enable), AOK);
        Db_putval(0, syst_auth_level, int(this_uconn));
    }
    void Show(uint16_t screen)
    {
        Go_to_screen(screen);
        Refresh_screen();
        ASSERT_EQ(Run("advance 1\n"), 0);
    }
    int point = 0;
    static std::string Dump()
    {
        std::string s;
        for (int r = 0; r < 24; ++r) s += Row(r) + "\n";
        return s;
    }
};

TEST_F(AlarmRelayLines, AlarmDetailsShowTheLoggedSensorsActionAndRelays)
{
    struct row {
        const char* what;
        int type;
        const char* alarm;
        const char* action;  // acfg_enable 2 of entry 4, 3 of entry 5
        const char* relays;
    } const rows[] = {{"low case temperature", 39, "Lo Case Temp", "Action               Normal", "Annun Relays         6 "},
                      {"high case temperature", 38, "Hi Case Temp", "Action               Crit.", "Annun Relays         41 "}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(Db_putval(1, alog_cursor), AOK);  // one entry in the log, in slot 0
        ASSERT_EQ(Db_putval(1, alog_count), AOK);
        ASSERT_EQ(Db_putval(0, alog_alarm_detail), AOK);
        ASSERT_EQ(Db_putval(r.type, alog_lookup, 1), AOK);
        ASSERT_EQ(Db_putval(SG, alog_arg1, 1), AOK);
        ASSERT_EQ(Db_putval(CT, alog_arg2, 1), AOK);
        ASSERT_EQ(Db_putval(CA, alog_arg3, 1), AOK);
        Show(SCN_04_1001);
        EXPECT_EQ(Row(4).rfind(r.alarm, 0), 0u) << Dump();
        EXPECT_EQ(Row(13).rfind(r.action, 0), 0u) << Dump();
        EXPECT_EQ(Row(14).rfind(r.relays, 0), 0u) << Dump();
    }
}

TEST_F(AlarmRelayLines, CaseAlarmSettingsShowEachMonitorsRelaysBesideItsEntry)
{
    cur_dim.index[DIM_SG] = SG;
    cur_dim.index[DIM_CT] = CT;
    cur_dim.index[DIM_CA] = CA;
    Show(SCN_01_1060);
    EXPECT_EQ(Row(5), "Lo Case Temp         Annun Relays     6 ") << Dump();
    EXPECT_EQ(Row(7), "Hi Case Temp         Annun Relays    41 ") << Dump();
}

}  // namespace

}  // namespace alarm_relay_lines_test_file
