// The put contract as the running user interface drives it (the board-point warning that only
// key 5 closes) and the clock, holiday, language and unit puts: the fall-back question with
// the set-clock request it sends, the holiday flags, the maintenance date and the unit index.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/painter.h"
#include "Database/formats.h"
#include "Mmi/put/puts_clock.h"
#include "Mmi/history.h"
#include "ids/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "kernel/date_rec.h"
#include "kernel/message.h"
#include "kernel/task.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_clock_test_file {

namespace {

using ui_test::Param_field;

struct clock_request {
    uint16_t code, src, dst;
    uint8_t rc;
    uint16_t len;
    date_rec when;
};
std::vector<clock_request> sent;

void Capture_clock(task_msg* m)
{
    if (Msg_code(m) == 790) {
        clock_request r{Msg_code(m), Msg_src(m), Msg_dst(m), Msg_rc(m), Msg_len(m), {}};
        std::memcpy(&r.when, Msg_payload(m), sizeof r.when);
        sent.push_back(r);
    }
    Release_buffer(m, rtcid);
}

class PutContract : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        sent.clear();
        ASSERT_TRUE(Set_task_entry(rtcid, Capture_clock));
    }
    static bool Box_shows(const char* text) { return draw_messagebox && std::strstr(msg_box.text, text) != nullptr; }
    static void Empty_audit_ring()
    {
        Db_default_prefix("audt_");
        Db_default_prefix("audu_");
    }
    // The clock entry of the engine: the entered time committed on a line of Set_system_time.
    void Commit_time(int64_t local_seconds)
    {
        Set_global_v_fld(&v_fld[current_location]);
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = int32_t(local_seconds);
        Call_puf(PUF_SET_SYSTEM_TIME);
        Refresh_screen();
    }
    // The autumn change-over at 2:00 on the first Sunday of November.
    static void Fall_back_rule()
    {
        for (auto [pnum, v] : {std::pair{syst_dst_enable, 1}, {syst_dst_sf_month, 3}, {syst_dst_fb_month, 11},
                              {syst_dst_fb_week, 1}, {syst_dst_fb_day, 7}, {syst_dst_fb_time, 200}})
            ASSERT_EQ(Db_putval(v, pnum), AOK);
    }
};

TEST_F(PutContract, PointLimitWarningStaysUntilKeyFive)
{
    Open({Param_field(5, FT_IN, erro_bp_alloc)});
    ASSERT_EQ(Run("text 10007\nkey Enter\n"), 0);
    EXPECT_FALSE(Box_shows("Analog Points")) << "the ten-thousands digit 1 names the digital points";
    EXPECT_TRUE(Box_shows("The system limit of Digital Points"));
    EXPECT_EQ(Db_getval(erro_bp_alloc), 0);
    for (const char* key : {"text 7\n", "key Enter\n", "key Esc\n"}) {
        ASSERT_EQ(Run(key), 0);
        EXPECT_TRUE(Box_shows("Digital Points")) << key << " leaves the warning open";
    }
    ASSERT_EQ(Run("text 5\nadvance 1\n"), 0);
    EXPECT_FALSE(draw_messagebox);
}

TEST_F(PutContract, AllocationDigitsWithoutAWarning)
{
    struct row {
        int32_t value;
        const char* shows;  // null: no box
    } rows[] = {{7, "Analog Points"}, {20001, "External"}, {30000, nullptr}};
    for (const row& r : rows) {
        Open({Param_field(5, FT_IN, syst_main_screen)});
        ASSERT_EQ(Db_putval(r.value, erro_bp_alloc), AOK);
        ASSERT_EQ(Run("text 3\nkey Enter\n"), 0);
        if (r.shows) EXPECT_TRUE(Box_shows(r.shows)) << r.value;
        else EXPECT_FALSE(draw_messagebox) << r.value;
        EXPECT_EQ(Db_getval(erro_bp_alloc), 0) << r.value;
        ASSERT_EQ(Run("text 5\nadvance 1\n"), 0);
    }
}

TEST_F(PutContract, IdsOutsideTheFamilyRunNothing)
{
    for (mmi_object_id id : {0, 5098, 5514}) EXPECT_EQ(Call_puf(id), 0) << id;
}

TEST_F(PutContract, TimeInTheRepeatedHourAsksOnWhichSideItLies)
{
    Fall_back_rule();
    Open({Param_field(5, FT_IN, syst_main_screen)});
    struct row {
        const char* keys;
        bool sent;
        int hour;
        bool audited;
    } rows[] = {
        {"text 7\ntext 2\n", true, 101, true},  // 7 is no answer; 2: after the fall-back
        {"text 1\n", true, 1, true},
        {"text 3\n", false, 0, false},
    };
    for (const row& r : rows) {
        sent.clear();
        Empty_audit_ring();
        Commit_time(kernel_test::Local_seconds_of(2024, 11, 3, 1, 30, 0));
        ASSERT_TRUE(Box_shows("fall-back hour")) << r.keys;
        EXPECT_EQ(pending_system_time, int32_t(kernel_test::Local_seconds_of(2024, 11, 3, 1, 30, 0)));
        ASSERT_EQ(Run(std::string(r.keys) + "advance 1\n"), 0);
        EXPECT_FALSE(draw_messagebox) << r.keys;
        EXPECT_EQ(pending_system_time, 0) << r.keys;
        ASSERT_EQ(sent.size(), r.sent ? 1u : 0u) << r.keys;
        EXPECT_EQ(Db_getval(audt_next_bnum) > 1, r.audited) << r.keys << ": audit entry";
        if (!r.sent) continue;
        EXPECT_EQ(sent[0].when.hour, r.hour) << r.keys;
        EXPECT_EQ(sent[0].when.minute, 30);
        EXPECT_EQ(sent[0].when.second, 0);
        EXPECT_EQ(sent[0].rc, 2);
        EXPECT_EQ(sent[0].len, 12);
        EXPECT_EQ(sent[0].dst, this_38_addr * 256 + rtcid);
    }
}

TEST_F(PutContract, TimeOutsideTheChangeOverIsSentAtOnceAndAudited)
{
    Fall_back_rule();
    Open({Param_field(5, FT_IN, syst_main_screen)});
    Empty_audit_ring();
    bDbDirty = 0;
    Commit_time(kernel_test::Local_seconds_of(2024, 11, 3, 3, 30, 20));
    EXPECT_FALSE(draw_messagebox);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].when.hour, 3);
    EXPECT_EQ(sent[0].when.second, 0);
    EXPECT_GT(Db_getval(audt_next_bnum), 1) << "the setting is in the audit trail";
}

// The date and time line of the clock screen: the time committed there goes to the clock and
// is no change of the database (the desktop's close warning stays quiet); a commit on any other
// line marks the database changed.
TEST_F(PutContract, CommittingTheClockLineLeavesTheDatabaseUnchanged)
{
    Db_putval(0, syst_auth_level, int(this_uconn));
    Go_to_screen(SCN_SINF_DAY_SAV_SCRN);
    Refresh_screen();
    ASSERT_EQ(current_screen_id, SCN_SINF_DAY_SAV_SCRN);
    ASSERT_EQ(v_fld[current_location].puf, PUF_SET_SYSTEM_TIME);
    bDbDirty = 0;
    ASSERT_EQ(Run("key +/-\nkey Enter\nadvance 1\n"), 0);
    ASSERT_EQ(sent.size(), 1u) << "the time went to the clock";
    EXPECT_EQ(bDbDirty, 0);
    Open({Param_field(5, FT_IN, syst_main_screen)});
    ASSERT_EQ(Run("text 3\nkey Enter\n"), 0);
    EXPECT_EQ(bDbDirty, 1);
}

// Enter on a line of a run-always put function acts at once, without an edit: the history
// snapshot line leaves the real-time display.
TEST_F(PutContract, EnterOnARunAlwaysLineRunsItWithoutAnEdit)
{
    screen_field f = Param_field(5, FT_IN, syst_main_screen);
    f.puf = PUF_RUN_ALWAYS_AAA + 1;  // Run_always_hist_snapshot
    Open({f});
    ASSERT_EQ(Db_putval(1, hist_disp_sampling_realtime), AOK);
    ASSERT_EQ(Run("key Enter\n"), 0);
    EXPECT_EQ(edit_mode, EDIT_NONE);
    EXPECT_EQ(Db_getval(hist_disp_sampling_realtime), 0);
}

// ---- the members on their own ----

class ClockPuts : public cond_test::Conditions_fixture {
protected:
    // A plain long parameter wide enough for a date number.
    static uint16_t Find_long_param()
    {
        for (int p = 0; p < PARAM_COUNT; ++p) {
            const pdef_rec& r = pdef[p];
            if (r.value != nullptr && r.obj_class == OBJ_NONE && r.storage == DB_LONG && r.dim_count == 0 &&
                r.change_hook == nullptr && r.min <= 0 && r.max >= 999999)
                return r.pnum;
        }
        return 0;
    }
    static void Enter_int(int32_t v)
    {
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = v;
    }
};

TEST_F(ClockPuts, HolidayCountSetsTheFirstFlags)
{
    struct row {
        int32_t n;
        int set;  // flags 1..set are 1, the rest 0; -1: unchanged
    } rows[] = {{0, 0}, {8, 8}, {3, 3}, {9, -1}, {-1, -1}};
    for (const row& r : rows) {
        for (int i = 1; i <= 8; ++i) ASSERT_EQ(Db_putval(i % 2, syst_hol_config, i), AOK);
        Enter_int(r.n);
        Set_number_of_holidays();
        for (int i = 1; i <= 8; ++i) {
            const int want = r.set < 0 ? i % 2 : (i <= r.set ? 1 : 0);
            EXPECT_EQ(Db_getval(syst_hol_config, i), want) << "count " << r.n << ", flag " << i;
        }
    }
}

TEST_F(ClockPuts, UnitIndexStoresTheStoredUnitOfAPair)
{
    const uint16_t p = syst_mmiunits_temp;
    struct row {
        int32_t entered, stored;
    } rows[] = {{4, 3}, {3, 3}};
    for (const row& r : rows) {
        At(0);
        line.pnum = p;
        Enter_int(r.entered);
        Put_units_index();
        EXPECT_EQ(Db_getval(p), r.stored) << r.entered;
        EXPECT_EQ(line_value.value, r.entered) << "the entered value is restored";
    }
}

TEST_F(ClockPuts, LastClearedDateIsTodayAndTheMaintenanceTimeRestarts)
{
    ASSERT_EQ(Db_putval(3, syst_current_month), AOK);
    ASSERT_EQ(Db_putval(5, syst_current_day), AOK);
    ASSERT_EQ(Db_putval(2007, syst_current_year), AOK);
    const uint16_t p = Find_long_param();
    ASSERT_NE(p, 0);
    At(0);
    line.pnum = p;
    Enter_int(0);
    Put_last_cleared_date();
    EXPECT_EQ(Db_getval(p), 30507);

    // A line whose fixed index names an on/off point reference (the compressor's proof input)
    // also restarts the maintenance minutes of the point it names at the selection: compressor 3
    // of suction group 2 (board point 7), not compressor 1 of group 1 (board point 8).
    ASSERT_EQ(Db_putval(7, rfcp_inp, 2, 3), AOK);
    ASSERT_EQ(Db_putval(8, rfcp_inp, 1, 1), AOK);
    for (int bp : {7, 8}) ASSERT_EQ(Db_putval(500, digi_stat_maint_mins, BPINDEX, bp), AOK);
    cur_dim.index[DIM_SG] = 2;
    cur_dim.index[DIM_CP] = 3;
    line.b = rfcp_inp;
    Enter_int(0);
    Put_last_cleared_date();
    EXPECT_EQ(Db_getval(p), 30507);
    EXPECT_EQ(Db_getval(digi_stat_maint_mins, BPINDEX, 7), 0);
    EXPECT_EQ(Db_getval(digi_stat_maint_mins, BPINDEX, 8), 500);
}

TEST_F(ClockPuts, LanguageOutsideTheEightChangesNothing)
{
    sram_language = 0;
    msg_line = {};
    for (int32_t v : {-1, 8}) {
        Enter_int(v);
        Set_language();
        EXPECT_EQ(sram_language, 0) << v;
        EXPECT_EQ(msg_line.text[0], 0) << v;
    }
    Enter_int(3);
    Set_language();
    EXPECT_EQ(sram_language, 3);
    EXPECT_EQ(db_image[IMG_LANG_ID], Mmi_lang_index_map(3));
    EXPECT_NE(msg_line.text[0], 0) << "the language's name on the message line";
    sram_language = 0;
}

}  // namespace

}  // namespace puts_clock_test_file
