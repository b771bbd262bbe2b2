// Entry functions of the networked-controller screens: the objects each one asks for, the
// rooftop status screens' main/extended alternation by software version, the re-read of the
// status screens, and the rooftop schedule, initialisation and configuration screens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/mmi_task.h"
#include "Mmi/screens.h"
#include "Mmi/tests/node_payloads.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "kernel/message.h"
#include "kernel/task.h"
#include "network/nodes/node_requests.h"
#include "network/nodes/node_types.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace entry_controllers_test_file {

namespace {

std::vector<std::vector<uint8_t>>& sent = node_payloads;
constexpr auto Capture = Capture_node_payload;

std::vector<uint8_t> Bytes(std::initializer_list<int> l) { return {l.begin(), l.end()}; }

std::vector<uint8_t> Words(std::initializer_list<uint16_t> l)
{
    std::vector<uint8_t> v(l.size() * 2);
    std::memcpy(v.data(), std::data(l), v.size());
    return v;
}

// Main lists: the objects before 101-108, then the ones after.
std::vector<uint8_t> Main(std::initializer_list<int> before, std::initializer_list<int> after)
{
    std::vector<uint8_t> v(before.begin(), before.end());
    for (int n = 101; n <= 108; ++n) v.push_back(uint8_t(n));
    v.insert(v.end(), after.begin(), after.end());
    return v;
}

std::vector<uint8_t> Ext(std::initializer_list<int> l)
{
    std::vector<uint8_t> v;
    for (int n : l) v.insert(v.end(), {254, uint8_t(n)});
    return v;
}

class ControllerReads : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        sent.clear();
        node_request = {};
        comm_toggle = 0;
        ASSERT_TRUE(Set_task_entry(iohanid, Capture));
        ASSERT_TRUE(Set_task_entry(sysmnid, Capture));
        // A case controller at node 40 and a rooftop controller on air handler 1.
        ASSERT_EQ(Db_putval(40, rfqm_addr, 1, 1, 1), AOK);
        ASSERT_EQ(Db_putval(BP_ALLOCATE, rtc_addr, 1), AOK);
        ASSERT_EQ(Db_putval(12, dbsy_octl_rt_bdpt_num, rtc_addr, 1), AOK);
        for (int d : {DIM_SG, DIM_CT, DIM_CA, DIM_AH}) cur_dim.index[d] = 1;
    }
    void TearDown() override
    {
        comm_toggle = 0;
        Ui_task_fixture::TearDown();
    }
    static void Version(int v)
    {
        uint8_t record[22] = {};
        const uint16_t w = uint16_t(v);
        std::memcpy(record + 10, &w, sizeof w);
        ASSERT_EQ(Db_puta(record, octl_rtc_current_value2, rtc_addr, 1), AOK);
    }
    // Runs the member and gives the payload it sent (empty when none).
    static std::vector<uint8_t> Run_member(void (*member)())
    {
        sent.clear();
        node_request = {};
        member();
        Run_queued_tasks();
        return sent.size() == 1 ? sent[0] : std::vector<uint8_t>{};
    }
};

TEST_F(ControllerReads, CaseControllerReadsAskForTheirObjects)
{
    struct Case {
        const char* what;
        void (*member)();
        std::vector<uint8_t> objects;
        uint16_t reread;
    };
    const Case cases[] = {
        {"status", Read_status_data_from_QMC,
         Words({107, 108, 109, 110, 111, 112, 503, 1502, 1012, 1011, 1001, 2003}), 10},
        {"settings 1", Read_settings1_data_from_QMC, Words({109, 110, 111, 112, 113, 114}), 0},
        {"settings 2", Read_settings2_data_from_QMC, Words({10002, 10006, 10007, 10008, 10009}), 0},
        {"settings 3", Read_settings3_data_from_QMC, Words({1000, 1001, 1002, 1005}), 0},
        {"schedule", Read_schedule_data_from_QMC, Words({1003}), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run_member(c.member), c.objects) << c.what;
        EXPECT_EQ(node_request.msg_code, node_type_desc[NODE_TYPE_QMC].code) << c.what;
        EXPECT_EQ(node_request.reread_period, c.reread) << c.what;
    }
}

TEST_F(ControllerReads, RooftopStatusAlternatesMainAndExtendedByVersion)
{
    const auto heat = Main({}, {116, 245, 175, 176, 177, 235, 236, 237, 230, 231, 112, 1, 164});
    const auto cool = Main({}, {116, 244, 147, 148, 149, 232, 233, 234, 230, 231, 112, 1, 164});
    const auto fan_damper = Main({}, {116, 230, 231, 112, 164});
    const auto dehum = Main({}, {116, 246, 250, 197, 247, 232, 233, 234, 230, 231, 1, 163, 164});
    const auto si = Main({70}, {62, 63, 64, 65, 66, 67, 68, 69});
    struct Case {
        const char* what;
        void (*member)();
        int version;
        uint8_t toggle_in;
        std::vector<uint8_t> objects;
        uint8_t toggle_out;
    };
    const Case cases[] = {
        // Version 110 and older: the main list every time, the toggle untouched.
        {"heat 110", Read_heat_status_data_from_RTC, 110, 0, heat, 0},
        {"heat 110 toggled", Read_heat_status_data_from_RTC, 110, 1, heat, 1},
        {"cool 110", Read_cool_status_data_from_RTC, 110, 0, cool, 0},
        // Newer: main, then extended.
        {"heat 116 main", Read_heat_status_data_from_RTC, 116, 0, heat, 1},
        {"heat 116 ext", Read_heat_status_data_from_RTC, 116, 1, Ext({29, 30, 31}), 0},
        {"heat 117 ext", Read_heat_status_data_from_RTC, 117, 1, Ext({29, 30, 31, 63, 64, 65, 69}), 0},
        {"damper 116 ext", Read_damper_stat_data_from_RTC, 116, 1, Ext({29, 30, 31}), 0},
        {"damper 117 ext", Read_damper_stat_data_from_RTC, 117, 1, Ext({42, 43, 29, 30, 31, 69}), 0},
        {"damper 117 main", Read_damper_stat_data_from_RTC, 117, 0, fan_damper, 1},
        {"cool 115 ext", Read_cool_status_data_from_RTC, 115, 1, Ext({29, 30, 31}), 0},
        {"cool 116 ext", Read_cool_status_data_from_RTC, 116, 1, Ext({51, 29, 30, 31, 52, 53, 54, 69}), 0},
        {"fan 116 main", Read_fan_status_data_from_RTC, 116, 0, fan_damper, 1},
        {"fan 116 ext", Read_fan_status_data_from_RTC, 116, 1, Ext({44, 45, 29, 30, 31, 69}), 0},
        {"dehum 116 main", Read_dehum_stat_data_from_RTC, 116, 0, dehum, 1},
        {"dehum 116 ext", Read_dehum_stat_data_from_RTC, 116, 1, Ext({29, 30, 31, 69}), 0},
        {"dehum 111 ext", Read_dehum_stat_data_from_RTC, 111, 1, Ext({29, 30, 31}), 0},
        // The sensor screen alternates at every version; its second list depends on it.
        {"si 100 main", Read_si_status_data_from_RTC, 100, 0, si, 1},
        {"si 100 second", Read_si_status_data_from_RTC, 100, 1, si, 0},
        {"si 111 second", Read_si_status_data_from_RTC, 111, 1, Ext({31, 33}), 0},
        {"si 117 second", Read_si_status_data_from_RTC, 117, 1, Ext({31, 33}), 0},
        {"si 118 second", Read_si_status_data_from_RTC, 118, 1, Ext({31, 33, 69, 84}), 0},
    };
    for (const Case& c : cases) {
        Version(c.version);
        comm_toggle = c.toggle_in;
        EXPECT_EQ(Run_member(c.member), c.objects) << c.what;
        EXPECT_EQ(comm_toggle, c.toggle_out) << c.what;
        EXPECT_EQ(node_request.reread_period, 10) << c.what;
        EXPECT_EQ(node_request.msg_code, node_type_desc[NODE_TYPE_RTC].code) << c.what;
    }
}

TEST_F(ControllerReads, RooftopSingleListReads)
{
    struct Case {
        const char* what;
        void (*member)();
        std::vector<uint8_t> objects;
        uint16_t reread;
    };
    const Case cases[] = {
        {"relays", Read_ro_status_data_from_RTC, Bytes({71, 115, 116, 117, 118, 119, 120, 121, 122}), 10},
        {"inputs", Read_oi_status_data_from_RTC, Bytes({70, 109, 110, 111, 112}), 10},
        {"cooling", Read_cl_set_data_from_RTC, Bytes({147, 148, 149, 153, 154, 155, 156, 157, 158, 150, 172, 145}), 0},
        {"dehumidify", Read_dh_set_data_from_RTC,
         Bytes({199, 200, 201, 202, 203, 204, 197, 247, 198, 248, 196, 249, 207}), 0},
        {"heating", Read_ht_set_data_from_RTC, Bytes({175, 176, 177, 181, 182, 183, 184, 185, 186, 178, 194, 173}), 0},
    };
    Version(120);
    for (const Case& c : cases) {
        EXPECT_EQ(Run_member(c.member), c.objects) << c.what;
        EXPECT_EQ(node_request.reread_period, c.reread) << c.what;
        EXPECT_EQ(comm_toggle, 0) << c.what;
    }
}

TEST_F(ControllerReads, AUnitWithoutAControllerSendsNothing)
{
    cur_dim.index[DIM_AH] = 2;
    for (void (*member)() : {Read_heat_status_data_from_RTC, Read_si_status_data_from_RTC, Read_ro_status_data_from_RTC})
        EXPECT_TRUE(Run_member(member).empty());
}

TEST(RooftopScreens, InitDialogKeepsTheRangeWithinTheUnits)
{
    struct Case {
        int32_t units, start, stop, start_after, stop_after;
    };
    const Case cases[] = {
        {5, 1, 5, 1, 5},  // in range: unchanged
        {5, 2, 9, 2, 5},  // stop above the units: lowered
        {5, 8, 9, 5, 5},  // then a start above the new stop is lowered to it
        {5, 4, 3, 3, 3},  // start above stop
        {0, 1, 1, 1, 1},  // no units: the parameters do not go below 1
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Db_putval(c.units, hvac_num_of_ahu), AOK);
        ASSERT_EQ(Db_putval(c.start, octl_init_start), AOK);
        ASSERT_EQ(Db_putval(c.stop, octl_init_stop), AOK);
        Init_RTC_init_dialog();
        EXPECT_EQ(Db_getval(octl_init_start), c.start_after) << c.units << " " << c.start << " " << c.stop;
        EXPECT_EQ(Db_getval(octl_init_stop), c.stop_after) << c.units << " " << c.start << " " << c.stop;
    }
    Db_putval(0, hvac_num_of_ahu);
}

}  // namespace

namespace {

TEST_F(ControllerReads, RelativeRooftopSchedulesShowDurations)
{
    ASSERT_EQ(Db_putval(10, rtc_sched_type, 1, 1), AOK);
    ASSERT_EQ(Db_putval(11, rtc_sched_type, 1, 2), AOK);
    struct Case {
        uint8_t type;
        uint16_t o;
        uint8_t type_after, width_after;
    };
    const Case cases[] = {
        {9, 1, 9, 8},    // absolute schedule: a time
        {9, 2, 10, 6},   // relative schedule: a duration
        {3, 2, 3, 8},    // not a time field
    };
    screen_copy.field_count = uint8_t(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        v_fld[i] = screen_field_default;
        v_fld[i].type = cases[i].type, v_fld[i].o = cases[i].o, v_fld[i].width = 8;
    }
    Prepare_hvac_rtc_sched();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(v_fld[i].type, cases[i].type_after) << i;
        EXPECT_EQ(v_fld[i].width, cases[i].width_after) << i;
    }
}

}  // namespace

namespace {

TEST_F(ControllerReads, QuenlarSchedulePageSelectsTheScheduleAndEndsAfterTheLast)
{
    ASSERT_EQ(Db_putval(2, rtc_num_of_scheds, 1), AOK);
    ASSERT_EQ(Db_putval(11, hvac_ct_sched_type, 1, 2, 1), AOK);  // schedule 2: first times relative
    ASSERT_EQ(Db_putval(10, hvac_ct_sched_type, 1, 2, 2), AOK);
    struct Case {
        int32_t page;
        bool keeps_next;
    };
    for (const Case& c : {Case{1, true}, Case{2, true}, Case{3, false}}) {
        page_num = c.page;
        screen_copy.next_page = SCN_00_0001;
        screen_copy.field_count = 3;
        const uint16_t pnums[3] = {hvac_ct_schedule1_on_times, hvac_ct_schedule2_off_times, rtc_num_of_scheds};
        for (int i = 0; i < 3; ++i) {
            v_fld[i] = screen_field_default;
            v_fld[i].type = 9, v_fld[i].pnum = pnums[i], v_fld[i].width = 8;
        }
        Prepare_hvac_qnlar_sched();
        EXPECT_EQ(cur_dim.index[DIM_CTSCH], c.page);
        EXPECT_EQ(screen_copy.next_page, c.keeps_next ? SCN_00_0001 : 0) << c.page;
        const bool relative = c.page == 2;
        EXPECT_EQ(v_fld[0].type, relative ? 10 : 9) << c.page;
        EXPECT_EQ(v_fld[0].width, relative ? 6 : 8) << c.page;
        EXPECT_EQ(v_fld[1].type, 9) << c.page;
        EXPECT_EQ(v_fld[2].type, 9) << c.page;
    }
    page_num = 1;
}

}  // namespace

// The RTC Init Dialog line of Diagnostics has one effect: its put works out every unit's damper
// code and opens the dialog over Diagnostics at offset 1 (the line has no link of its own that
// could open it a second way). Like every line that writes, it asks a view-only user to log in
// first and writes nothing until then.
TEST_F(ControllerReads, RtcInitDialogLineOpensTheDialogThroughItsPut)
{
    ASSERT_EQ(Db_putval(2, hvac_num_of_ahu), AOK);
    for (int u : {1, 2}) ASSERT_EQ(Db_putval(1, hvac_ahu_exists, u), AOK);
    ASSERT_EQ(Db_putval(2, hvdm_cntl_mthd, 2), AOK);
    ASSERT_EQ(Db_putval(1, hvdm_econ_cntl_mthd, 2), AOK);  // unit 2: code 3
    ASSERT_EQ(Db_putval(7, syst_auth_level, int(this_uconn)), AOK);  // view only
    Go_to_screen(SCN_DIAGNOSTICS_MENU);
    refresh_mode = REFRESH_REBUILD;
    Refresh_screen();
    ASSERT_EQ(Run("select \"RTC Init Dialog\"\nkey Enter\nadvance 1\n"), 0);
    ASSERT_NE(dialog_screen, nullptr);
    EXPECT_EQ(Screen_id_of(dialog_screen), SCN_F2_AUTHORIZATION_DIALOG) << "the login is asked first";
    EXPECT_EQ(Db_getval(rtc_init_damp_cntl_mthd, 2), 0);
    ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
    ASSERT_EQ(dialog_screen, nullptr);

    ASSERT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);  // logged in: built anew
    refresh_mode = REFRESH_REBUILD;
    Refresh_screen();
    ASSERT_EQ(Run("select \"RTC Init Dialog\"\nkey Enter\nadvance 1\n"), 0);
    ASSERT_NE(dialog_screen, nullptr);
    EXPECT_EQ(Screen_id_of(dialog_screen), SCN_RTC_INIT_DIALOG);
    EXPECT_EQ(dialog_offset, 1);
    EXPECT_EQ(current_screen_id, SCN_DIAGNOSTICS_MENU);
    EXPECT_EQ(Db_getval(rtc_init_damp_cntl_mthd, 2), 3);
    bool drawn = false;
    for (int r = 0; r < 24; ++r) drawn = drawn || Row(r).find("First Unit") != std::string::npos;
    EXPECT_TRUE(drawn) << "the dialog's range lines are drawn";
}

// The status read of the QMC of the selected case (SG 2 CT 3 CA 4, board point 3, node 21), run
// by its id while Case Controllers is shown (no page of its own holds it): the simulated
// controller answers it.
class QmcStatus : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        node_request = {};
        const uint16_t bp_num = point_type_rec[NODE_TYPE_QMC].pnum[0];
        ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, 3), AOK);
        ASSERT_EQ(Db_putval(21, bp_num, BPINDEX, 3), AOK);
        cur_dim.index[DIM_SG] = 2;
        cur_dim.index[DIM_CT] = 3;
        cur_dim.index[DIM_CA] = 4;
        ASSERT_EQ(Db_putval(21, rfqm_addr, 2, 3, 4), AOK);
        ASSERT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);
    }
};

TEST_F(QmcStatus, TheSimulatedControllerAnswersTheStatusRead)
{
    ASSERT_EQ(Run("show 07-0107\nadvance 1\n"), 0);
    Read_status_data_from_QMC();
    ASSERT_EQ(Run("advance 1\n"), 0);
    EXPECT_EQ(node_request.busy, 0) << "answered, not waiting for the time-out";
    EXPECT_NE(Row(23).find("Operation Successful"), std::string::npos) << Row(23);

    // A case whose QMC address names no configured controller is refused, in words.
    ASSERT_EQ(Db_putval(22, rfqm_addr, 2, 3, 4), AOK);
    ASSERT_EQ(Run("show 07-0107\nadvance 1\n"), 0);
    Read_status_data_from_QMC();
    ASSERT_EQ(Run("advance 1\n"), 0);
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_NE(Row(23).find("Input denied"), std::string::npos) << Row(23);
}

}  // namespace entry_controllers_test_file
