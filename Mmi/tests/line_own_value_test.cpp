// Editable lines of the HVAC screens, typed through their own line in a site of unequal
// indexes (the second of three air handlers selected, its points above its entries, its rooftop
// controller in another slot at another address): the line shows the value it stored, and
// shows it again when the screen is opened anew.
#include "Mmi/tests/screen_sweep.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Database/engine_types.h"
#include "Mmi/moi.h"
#include "Mmi/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace line_own_value_test_file {

namespace {

class LineOwnValue : public screen_sweep::Screen_sweep {
protected:
    void SetUp() override
    {
        Screen_sweep::SetUp();
        const std::pair<uint16_t, int> counts[] = {
            {miso_num_of_si, 3}, {refr_num_of_racks, 2}, {refr_num_of_sctn_groups, 3}, {hvac_num_of_ahu, 3},
            {lite_num_of_zones, 3},
        };
        for (const auto& [pnum, n] : counts) Db_putval(n, pnum);
        Give_rooftop_controller(2, 3, 7);
        ASSERT_EQ(Run("advance 2\n"), 0);
    }
    // Shows screen s as the supervisor with the second entry of every list selected, cursor on
    // field i; false when the screen does not show or the line does not apply.
    bool Show_line(uint16_t s, int i)
    {
        for (int d = 1; d < DIM_TABLE_SIZE; ++d) cur_dim.index[d] = 2;
        if (!Show({s, 0}, 0)) return false;
        Set_cursor_field(uint8_t(i));
        Raise_refresh_mode(REFRESH_ALL);
        Refresh_screen();
        return Applies(i);
    }
    static std::string Field(int i)
    {
        const screen_field& f = v_fld[i];
        const std::string row = Row(f.row);
        return f.column >= row.size() ? "" : row.substr(f.column, f.width);
    }
    // A row of pre delays over a row of post delays, one column per stage from first_column,
    // four wide, on screen s of the second unit, with `stages` stages: from line `from`, `lead`
    // Down keys reach the first stage's pre delay, and the cursor then passes the pre delays of
    // every stage, their post delays, and comes to the line of parameter `after`. Each delay
    // typed goes to its own stage of that unit, and to no other stage, delay or unit.
    void Walk_stage_delays(uint16_t s, int from, int lead, uint16_t pre, uint16_t post, int stages, int pre_row,
                           int first_column, uint16_t after)
    {
        const auto before = [&](uint16_t pnum, int ah, int k) { return (pnum == pre ? 20 : 40) + ah * 6 + k; };
        const auto put_all = [&] {
            for (uint16_t pnum : {pre, post})
                for (int ah = 1; ah <= 3; ++ah)
                    for (int k = 1; k <= 6; ++k) Db_putval(before(pnum, ah, k), pnum, ah, k);
        };
        for (int cell = 0; cell < 2 * stages; ++cell) {
            const uint16_t pnum = cell < stages ? pre : post;
            const int stage = cell % stages + 1;
            put_all();
            ASSERT_TRUE(Show_line(s, from));
            for (int k = 0; k < lead + cell; ++k) ASSERT_EQ(Run("key Down\n"), 0);
            const int at = current_location;
            ASSERT_EQ(v_fld[at].row, pnum == pre ? pre_row : pre_row + 1) << cell;
            ASSERT_EQ(v_fld[at].column, first_column + 4 * (stage - 1)) << cell;
            const int typed = 100 + stage;
            ASSERT_EQ(Run("text " + std::to_string(typed) + "\nkey Enter\n"), 0);
            Refresh_screen();
            for (uint16_t q : {pre, post})
                for (int ah = 1; ah <= 3; ++ah)
                    for (int k = 1; k <= 6; ++k) {
                        const bool own = q == pnum && ah == 2 && k == stage;
                        EXPECT_EQ(Db_getval(q, ah, k), own ? typed : before(q, ah, k))
                            << "cell " << cell << ": " << q << " unit " << ah << " stage " << k;
                    }
            ASSERT_TRUE(Show_line(s, at));
            EXPECT_EQ(Field(at), " " + std::to_string(typed)) << cell << ": opened again";
        }
        put_all();
        ASSERT_TRUE(Show_line(s, from));
        for (int k = 0; k < lead + 2 * stages; ++k) ASSERT_EQ(Run("key Down\n"), 0);
        EXPECT_EQ(v_fld[current_location].pnum, after) << "past the last post delay";
    }
};

// Cooling Settings: the "Scheduled" line of the damper's night mode stays on the screen for
// every value it takes while night mode is in use, so that it can be set back.
TEST_F(LineOwnValue, NightModeScheduledLineShowsEveryValueItTakes)
{
    Db_putval(1, hvdm_damper_enabled, 2);
    Db_putval(2, hvdm_cntl_mthd, 2);  // the damper runs without a schedule
    Db_putval(1, rtc_dmpr_use_night_mode, 2);
    const struct {
        const char* keys;
        const char* shown;
    } cases[] = {
        {"text 1\nkey Enter\n", "         1"},
        {"text 0\nkey Enter\n", "         0"},
        {"text 1\nkey Enter\n", "         1"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Show_line(SCN_02_0132, 3)) << c.keys;
        ASSERT_EQ(Run(c.keys), 0);
        Refresh_screen();
        EXPECT_EQ(Db_getval(rtc_dmpr_night_mode_sched, 2), c.shown[9] - '0');
        EXPECT_EQ(Db_getval(rtc_dmpr_night_mode_sched, 1), 0) << "the first air handler keeps its own";
        EXPECT_EQ(Field(3), c.shown);
        ASSERT_TRUE(Show_line(SCN_02_0132, 3)) << "opened again after " << c.keys;
        EXPECT_EQ(Field(3), c.shown);
    }
    // Without night mode the line has nothing to set.
    Db_putval(0, rtc_dmpr_use_night_mode, 2);
    EXPECT_FALSE(Show_line(SCN_02_0132, 3));
}

// The settings of one air handler whose line stands at a stage or coil position of its page
// (the position decides whether the line shows): the line reads and writes the setting of the
// unit shown, never of the unit numbered as its position.
TEST_F(LineOwnValue, UnitSettingLinesWriteTheUnitShown)
{
    // Unit 2: a local unit of two cooling stages, both pre-conditioning coils, the ambient
    // lockouts on, freeze protection by sensor, one auxiliary heating stage.
    const std::pair<uint16_t, int> unit2[] = {
        {hvac_cntl_mthd, 0}, {hvcl_num_of_cool_stages, 2}, {hvcl_num_precond_coils, 2},
        {hvcl_amb_lockout_enable, 1}, {hvcl_frzprot_cntl_type, 1}, {hvht_num_of_aux_heat_stages, 1},
        {hvht_aux_amb_lockout, 1},
    };
    for (const auto& [pnum, v] : unit2) Db_putval(v, pnum, 2);
    ASSERT_EQ(Run("advance 2\n"), 0);
    const struct {
        uint16_t screen;
        int field;
        uint16_t pnum;
        float typed;
    } cases[] = {
        {SCN_02_0102, 1, hvcl_target_deadband, 3.5f},    {SCN_02_0102, 3, hvcl_precond1_enable_tmp, 55.5f},
        {SCN_02_0102, 5, hvcl_precond2_enable_tmp, 85.5f}, {SCN_02_0102, 17, hvcl_amb_lockout_sp, 42.5f},
        {SCN_02_0102, 21, hvcl_frzprot_sp, 33.5f},        {SCN_02_0202, 31, hvht_aux_amb_lockout_sp, 61.5f},
    };
    for (const auto& c : cases) {
        const float unit1 = Db_getfval(c.pnum, 1), unit3 = Db_getfval(c.pnum, 3);
        Db_putfval(12.5f, c.pnum, 2);
        ASSERT_TRUE(Show_line(c.screen, c.field)) << c.pnum;
        char shown[16];
        std::snprintf(shown, sizeof shown, "%*.1f", int(v_fld[c.field].width), 12.5);
        EXPECT_EQ(Field(c.field), shown) << c.pnum << ": the line shows unit 2's setting";
        char typed[32];
        std::snprintf(typed, sizeof typed, "text %.1f\nkey Enter\n", double(c.typed));
        ASSERT_EQ(Run(typed), 0);
        Refresh_screen();
        EXPECT_FLOAT_EQ(Db_getfval(c.pnum, 2), c.typed) << c.pnum;
        EXPECT_FLOAT_EQ(Db_getfval(c.pnum, 1), unit1) << c.pnum << ": unit 1 keeps its own";
        EXPECT_FLOAT_EQ(Db_getfval(c.pnum, 3), unit3) << c.pnum << ": unit 3 keeps its own";
        std::snprintf(shown, sizeof shown, "%*.1f", int(v_fld[c.field].width), double(c.typed));
        ASSERT_TRUE(Show_line(c.screen, c.field)) << c.pnum;
        EXPECT_EQ(Field(c.field), shown) << c.pnum << ": opened again";
    }
}

// Cooling Settings of the second unit: from the "Cooling Target" row down one line per stage, the last
// stages that are pre-conditioning coils named OA and showing the coil's enable temperature;
// a stage shows its stored target also while the night setback moves the target in force.
TEST_F(LineOwnValue, CoolingTargetLinesNameOneStageOrCoilEach)
{
    Db_putval(0, hvac_cntl_mthd, 2);
    Db_putval(1, hvcl_nsetbk_active, 2);
    Db_putfval(3.0f, hvcl_nsetbk_offset, 2);
    for (int k = 1; k <= 6; ++k) Db_putfval(70.0f + float(k), hvcl_target, 2, k);
    Db_putfval(50.0f, hvcl_precond1_enable_tmp, 2);
    Db_putfval(55.0f, hvcl_precond2_enable_tmp, 2);
    const struct {
        int stages, coils;
        const char* label[6];  // rows 5 to 10, "" for none
        const char* value[6];
    } cases[] = {
        {5, 2, {"Stage 1", "Stage 2", "Stage 3", " OA  1", " OA  2", ""}, {"71.0", "72.0", "73.0", "50.0", "55.0", ""}},
        {6, 1, {"Stage 1", "Stage 2", "Stage 3", "Stage 4", "Stage 5", " OA"}, {"71.0", "72.0", "73.0", "74.0", "75.0", "50.0"}},
        {6, 3, {"Stage 1", "Stage 2", "Stage 3", " OA  1", " OA  2", " OA  3"}, {"71.0", "72.0", "73.0", "50.0", "55.0", "55.0"}},
        {6, 0, {"Stage 1", "Stage 2", "Stage 3", "Stage 4", "Stage 5", "Stage 6"}, {"71.0", "72.0", "73.0", "74.0", "75.0", "76.0"}},
        {1, 0, {"Stage 1", "", "", "", "", ""}, {"71.0", "", "", "", "", ""}},
    };
    // The cells of a row without the blanks around them.
    const auto trimmed = [](const std::string& t) {
        const size_t from = t.find_first_not_of(' ');
        return from == std::string::npos ? std::string() : t.substr(from, t.find_last_not_of(' ') + 1 - from);
    };
    for (const auto& c : cases) {
        Db_putval(c.stages, hvcl_num_of_cool_stages, 2);
        Db_putval(c.coils, hvcl_num_precond_coils, 2);
        ASSERT_TRUE(Show_line(SCN_02_0102, 3)) << c.stages << " stages";
        EXPECT_EQ(trimmed(Row(5).substr(2, 14)), "Cooling Target");
        for (int line = 0; line < 6; ++line) {
            const std::string row = Row(5 + line);
            // The label keeps its own leading blank (" OA  1"): only the end of its cells is cut.
            const std::string label = row.substr(17, 10);
            EXPECT_EQ(label.substr(0, label.find_last_not_of(' ') + 1), c.label[line])
                << c.stages << " stages, " << c.coils << " coils, line " << line + 1;
            EXPECT_EQ(trimmed(row.substr(27, 7)), c.value[line]) << c.stages << " stages, " << c.coils << " coils, line " << line + 1;
        }
    }
    Db_putval(0, hvcl_num_of_cool_stages, 2);
    ASSERT_TRUE(Show_line(SCN_02_0102, 33));
    EXPECT_EQ(trimmed(Row(5)), "") << "no stages, no heading";
    EXPECT_EQ(trimmed(Row(6)), "") << "no stages, no second stage line";
}

// Each cooling target line of the second unit, reached by keys, writes its own subject: a
// stage its element of the unit's targets, a coil line its coil's enable temperature, and
// nothing of the other stages, coils or units.
TEST_F(LineOwnValue, CoolingTargetLinesWriteTheirOwnStageOrCoil)
{
    const uint16_t coil1 = hvcl_precond1_enable_tmp, coil2 = hvcl_precond2_enable_tmp;
    Db_putval(0, hvac_cntl_mthd, 2);
    Db_putval(5, hvcl_num_of_cool_stages, 2);
    Db_putval(2, hvcl_num_precond_coils, 2);
    Db_putval(1, hvcl_nsetbk_active, 2);
    Db_putfval(3.0f, hvcl_nsetbk_offset, 2);
    const struct {
        int row;
        float typed;
        uint16_t pnum;
        int stage;  // the element of a stage target, 0 for a unit setting
    } cases[] = {{5, 69.5f, hvcl_target, 1}, {7, 68.5f, hvcl_target, 3}, {8, 52.5f, coil1, 0}, {9, 57.5f, coil2, 0}};
    for (const auto& c : cases) {
        for (int ah = 1; ah <= 3; ++ah) {
            for (int k = 1; k <= 6; ++k) Db_putfval(70.0f + float(k), hvcl_target, ah, k);
            Db_putfval(50.0f, coil1, ah);
            Db_putfval(55.0f, coil2, ah);
        }
        ASSERT_TRUE(Show_line(SCN_02_0102, 1)) << c.row;
        char keys[64];
        std::snprintf(keys, sizeof keys, "select row %d 30\ntext %.1f\nkey Enter\n", c.row, double(c.typed));
        ASSERT_EQ(Run(keys), 0) << c.row;
        Refresh_screen();
        for (int ah = 1; ah <= 3; ++ah) {
            for (int k = 1; k <= 6; ++k) {
                const bool own = ah == 2 && c.pnum == hvcl_target && k == c.stage;
                EXPECT_FLOAT_EQ(Db_getfval(hvcl_target, ah, k), own ? c.typed : 70.0f + float(k))
                    << "row " << c.row << ": unit " << ah << " stage " << k;
            }
            EXPECT_FLOAT_EQ(Db_getfval(coil1, ah), ah == 2 && c.pnum == coil1 ? c.typed : 50.0f) << "row " << c.row << ": unit " << ah;
            EXPECT_FLOAT_EQ(Db_getfval(coil2, ah), ah == 2 && c.pnum == coil2 ? c.typed : 55.0f) << "row " << c.row << ": unit " << ah;
        }
        char shown[16];
        std::snprintf(shown, sizeof shown, "%7.1f", double(c.typed));
        ASSERT_TRUE(Show_line(SCN_02_0102, 1));
        EXPECT_EQ(Row(c.row).substr(27, 7), shown) << "row " << c.row << " opened again shows what was typed";
    }
}

// The stage delays of the second unit, under each stage's number its pre and post delay: on
// Cooling Settings with five stages of which the last two are pre-conditioning coils (OA1, OA2),
// walked down from the fifth target, the sixth column with no stage left blank; on Dehumid.
// Settings with four dehumidification stages, walked from the first stage's pre delay to the
// cooling low limit.
TEST_F(LineOwnValue, StageDelayLinesWriteTheirOwnStageOfTheUnitShown)
{
    const struct {
        uint16_t screen;
        void (*site)();
        int from, lead;
        uint16_t pre, post;
        int stages, heading_row;
        uint16_t after;
        const char* rows[3];  // heading, pre and post delays, from column 2
    } tables[] = {
        {SCN_02_0102,
         [] {
             Db_putval(5, hvcl_num_of_cool_stages, 2);
             Db_putval(2, hvcl_num_precond_coils, 2);
         },
         37, 1, hvcl_predelay_interval, hvcl_postdelay_interval, 5, 11, hvcl_amb_lockout_enable,
         {"Stage            1   2   3 OA1 OA2    ", "Pre Delay       33  34  35  36  37    ",
          "Post Delay      53  54  55  56  57    "}},
        {SCN_02_0302,
         [] {
             Db_putval(1, hvdh_type, 2);
             Db_putval(0, hvdh_cntl_mthd, 2);
             Db_putval(4, hvdh_num_stages, 2);
         },
         13, 0, hvdh_predelay_interval, hvdh_postdelay_interval, 4, 9, hvdh_cool_lolim_target,
         {"Stage            1   2   3   4        ", "Pre Delay       33  34  35  36        ",
          "Post Delay      53  54  55  56        "}},
    };
    Db_putval(0, hvac_cntl_mthd, 2);
    for (const auto& t : tables) {
        SCOPED_TRACE(t.screen);
        t.site();
        Walk_stage_delays(t.screen, t.from, t.lead, t.pre, t.post, t.stages, t.heading_row + 1, 16, t.after);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(Row(t.heading_row + r).substr(2), t.rows[r]) << Row(t.heading_row + r);
    }
}

// Heating Settings of the second unit, staged auxiliary heat of four stages: under each stage's
// number its target, pre delay and post delay. Walked down from the first stage's target, the
// cursor passes the targets of stages 1 to 4, their pre delays, their post delays, then the
// stage delay of the unit (the gas lines do not apply); each value typed goes to its own stage
// of the unit shown, and to no other stage, setting or unit.
TEST_F(LineOwnValue, AuxHeatStageLinesWriteTheirOwnStageOfTheUnitShown)
{
    Db_putval(0, hvac_cntl_mthd, 2);
    Db_putval(1, hvht_aux_type, 2);
    Db_putval(4, hvht_num_of_aux_heat_stages, 2);
    const uint16_t target = hvht_aux_target, pre = hvht_aux_predelay_interval, post = hvht_aux_postdelay_interval;
    const auto before = [&](uint16_t pnum, int ah, int k) { return (pnum == target ? 60 : pnum == pre ? 20 : 40) + ah * 6 + k; };
    const auto stored = [&](uint16_t pnum, int ah, int k) {
        return pnum == target ? double(Db_getfval(pnum, ah, k)) : double(Db_getval(pnum, ah, k));
    };
    const struct {
        int downs;  // Down keys from the first stage's target
        uint16_t pnum;
        int stage;
    } cases[] = {
        {1, target, 2}, {2, target, 3}, {3, target, 4}, {4, pre, 1},   {5, pre, 2},   {6, pre, 3},
        {7, pre, 4},    {8, post, 1},   {9, post, 2},   {10, post, 3}, {11, post, 4},
    };
    for (const auto& c : cases) {
        for (uint16_t pnum : {target, pre, post})
            for (int ah = 1; ah <= 3; ++ah)
                for (int k = 1; k <= 5; ++k) {
                    if (pnum == target) Db_putfval(float(before(pnum, ah, k)), pnum, ah, k);
                    else Db_putval(before(pnum, ah, k), pnum, ah, k);
                }
        ASSERT_TRUE(Show_line(SCN_02_0202, 5));
        for (int k = 0; k < c.downs; ++k) ASSERT_EQ(Run("key Down\n"), 0);
        const int at = current_location;
        ASSERT_EQ(v_fld[at].row, c.pnum == target ? 7 : c.pnum == pre ? 8 : 9) << c.downs;
        ASSERT_EQ(v_fld[at].column, 10 + 5 * c.stage) << c.downs;
        const double typed = c.pnum == target ? 50.5 + c.stage : 100 + c.stage;
        char text[16];
        std::snprintf(text, sizeof text, c.pnum == target ? "%.1f" : "%.0f", typed);
        ASSERT_EQ(Run(std::string("text ") + text + "\nkey Enter\n"), 0);
        Refresh_screen();
        for (uint16_t pnum : {target, pre, post})
            for (int ah = 1; ah <= 3; ++ah)
                for (int k = 1; k <= 5; ++k) {
                    const bool own = pnum == c.pnum && ah == 2 && k == c.stage;
                    EXPECT_DOUBLE_EQ(stored(pnum, ah, k), own ? typed : before(pnum, ah, k))
                        << c.downs << " downs: " << pnum << " unit " << ah << " stage " << k;
                }
        ASSERT_TRUE(Show_line(SCN_02_0202, at));
        EXPECT_EQ(Field(at), std::string(5 - std::strlen(text), ' ') + text) << c.downs << ": opened again";
    }
    for (uint16_t pnum : {target, pre, post})
        for (int k = 1; k <= 5; ++k) {
            if (pnum == target) Db_putfval(float(before(pnum, 2, k)), pnum, 2, k);
            else Db_putval(before(pnum, 2, k), pnum, 2, k);
        }
    ASSERT_TRUE(Show_line(SCN_02_0202, 5));
    for (int k = 0; k < 12; ++k) ASSERT_EQ(Run("key Down\n"), 0);
    EXPECT_EQ(v_fld[current_location].pnum, hvht_stage_delay) << "past the last post delay: the unit's stage delay";
    // Over each column its stage; the fifth column, with no stage, stays blank.
    EXPECT_EQ(Row(6).substr(1), "Stage             1    2    3    4     ") << Row(6);
    EXPECT_EQ(Row(7).substr(1), "Aux Heat       73.0 74.0 75.0 76.0     ") << Row(7);
    EXPECT_EQ(Row(8).substr(1), "Pre Delay        33   34   35   36     ") << Row(8);
    EXPECT_EQ(Row(9).substr(1), "Post Delay       53   54   55   56     ") << Row(9);
}

// The stage columns of a local unit's Cooling and Heating Settings follow that unit's own stage
// count also while the site's rooftop controllers run analog control: the second unit, with two
// stages, shows two stage numbers and two values on each stage row, and Down from the second
// stage's value goes on to the first stage of the next row, past the stages the unit lacks.
TEST_F(LineOwnValue, LocalStageColumnsIgnoreTheRooftopControlType)
{
    Db_putval(1, rtc_temp_cntl);
    const std::pair<uint16_t, int> unit2[] = {
        {hvac_cntl_mthd, 0}, {hvcl_num_of_cool_stages, 2}, {hvht_aux_type, 1}, {hvht_num_of_aux_heat_stages, 2},
    };
    for (const auto& [pnum, v] : unit2) Db_putval(v, pnum, 2);
    for (int k = 1; k <= 6; ++k) {
        Db_putval(k + 2, hvcl_predelay_interval, 2, k);
        Db_putval(k + 4, hvcl_postdelay_interval, 2, k);
    }
    for (int k = 1; k <= 5; ++k) {
        Db_putfval(float(65 + k), hvht_aux_target, 2, k);
        Db_putval(k + 2, hvht_aux_predelay_interval, 2, k);
        Db_putval(k + 4, hvht_aux_postdelay_interval, 2, k);
    }
    ASSERT_EQ(Run("advance 2\n"), 0);
    ASSERT_EQ(Db_getval(rtc_temp_cntl), 1);

    ASSERT_TRUE(Show_line(SCN_02_0202, 5));
    EXPECT_EQ(Row(6).substr(1), "Stage             1    2               ") << Row(6);
    EXPECT_EQ(Row(7).substr(1), "Aux Heat       66.0 67.0               ") << Row(7);
    EXPECT_EQ(Row(8).substr(1), "Pre Delay         3    4               ") << Row(8);
    EXPECT_EQ(Row(9).substr(1), "Post Delay        5    6               ") << Row(9);
    ASSERT_EQ(Run("key Down\nkey Down\n"), 0);
    EXPECT_EQ(v_fld[current_location].pnum, hvht_aux_predelay_interval) << "past the second aux stage";
    EXPECT_EQ(v_fld[current_location].o, 1);

    ASSERT_TRUE(Show_line(SCN_02_0102, 7));
    EXPECT_EQ(Row(11).substr(2), "Stage            1   2                ") << Row(11);
    EXPECT_EQ(Row(12).substr(2), "Pre Delay        3   4                ") << Row(12);
    EXPECT_EQ(Row(13).substr(2), "Post Delay       5   6                ") << Row(13);
    ASSERT_EQ(Run("key Down\nkey Down\n"), 0);
    EXPECT_EQ(v_fld[current_location].pnum, hvcl_postdelay_interval) << "past the second cooling stage";
    EXPECT_EQ(v_fld[current_location].o, 1);
}

// Heating Settings of the second unit with heat reclaim: under each heat-reclaim stage's number
// that stage's target. Walked down from the first stage's target, the cursor passes the targets
// of the stages the unit has and comes to the first auxiliary stage's target; Up from there
// comes back to the last heat-reclaim stage. Each target typed goes to its own stage of the
// unit shown, and to no other stage or unit; a stage the unit lacks shows no number and no
// target.
TEST_F(LineOwnValue, HeatReclaimTargetsWriteTheirOwnStageOfTheUnitShown)
{
    Db_putval(0, hvac_cntl_mthd, 2);
    Db_putval(1, hvht_aux_type, 2);
    Db_putval(2, hvht_num_of_aux_heat_stages, 2);
    const auto before = [](int ah, int k) { return float(60 + ah * 4 + k); };
    const auto put_all = [&] {
        for (int ah = 1; ah <= 3; ++ah)
            for (int k = 1; k <= 4; ++k) Db_putfval(before(ah, k), hvht_target, ah, k);
    };
    for (const int stages : {4, 3}) {
        SCOPED_TRACE(std::to_string(stages) + " heat-reclaim stages");
        Db_putval(stages, hvht_num_of_htrm_stages, 2);
        for (int stage = 1; stage <= stages; ++stage) {
            put_all();
            ASSERT_TRUE(Show_line(SCN_02_0202, 1));
            for (int k = 1; k < stage; ++k) ASSERT_EQ(Run("key Down\n"), 0);
            const int at = current_location;
            ASSERT_EQ(v_fld[at].row, 5) << stage;
            ASSERT_EQ(v_fld[at].column, 10 + 5 * stage) << stage;
            const float typed = 50.5f + float(stage);
            char text[48];
            std::snprintf(text, sizeof text, "text %.1f\nkey Enter\n", double(typed));
            ASSERT_EQ(Run(text), 0);
            Refresh_screen();
            for (int ah = 1; ah <= 3; ++ah)
                for (int k = 1; k <= 4; ++k)
                    EXPECT_FLOAT_EQ(Db_getfval(hvht_target, ah, k), ah == 2 && k == stage ? typed : before(ah, k))
                        << "stage " << stage << " typed: unit " << ah << " stage " << k;
            ASSERT_TRUE(Show_line(SCN_02_0202, at));
            char shown[16];
            std::snprintf(shown, sizeof shown, "%5.1f", double(typed));
            EXPECT_EQ(Field(at), shown) << stage << ": opened again";
        }
        put_all();
        ASSERT_TRUE(Show_line(SCN_02_0202, 1));
        for (int k = 0; k < stages; ++k) ASSERT_EQ(Run("key Down\n"), 0);
        EXPECT_EQ(v_fld[current_location].pnum, hvht_aux_target) << "past the last heat-reclaim stage";
        EXPECT_EQ(v_fld[current_location].o, 1);
        ASSERT_EQ(Run("key Up\n"), 0);
        EXPECT_EQ(v_fld[current_location].pnum, hvht_target) << "back up to the last heat-reclaim stage";
        EXPECT_EQ(v_fld[current_location].o, stages);
    }
    // Three stages: the fourth column stays blank, above the auxiliary stages' own heading.
    EXPECT_EQ(Row(4).substr(1), "Stage             1    2    3          ") << Row(4);
    EXPECT_EQ(Row(5).substr(1), "Heat Reclaim   69.0 70.0 71.0          ") << Row(5);
    EXPECT_EQ(Row(6).substr(1), "Stage             1    2               ") << Row(6);
    // Without heat reclaim neither row shows, and the screen opens on the auxiliary heat.
    Db_putval(0, hvht_num_of_htrm_stages, 2);
    ASSERT_TRUE(Show_line(SCN_02_0202, 5));
    EXPECT_EQ(Row(4), std::string(40, ' '));
    EXPECT_EQ(Row(5), std::string(40, ' '));
    ASSERT_TRUE(Show({SCN_02_0202, 0}, 0));
    EXPECT_EQ(v_fld[current_location].pnum, hvht_aux_target) << "the cursor starts on the first line shown";
}

// Dehumid. Settings of the second unit under a calculated dew-point control (from the zone
// temperature and humidity, or from the outside air): "Calc Dewpoint" shows the dew point that
// unit's control calculated, for the unit shown, as a reading the cursor passes by; Down from
// the dew-point target goes on to the first stage's pre delay.
TEST_F(LineOwnValue, CalculatedDewPointShowsTheUnitsControlReading)
{
    const std::pair<uint16_t, int> unit2[] = {
        {hvac_cntl_mthd, 0}, {hvdh_type, 1}, {hvcl_num_of_cool_stages, 2}, {hvdh_num_stages, 2},
    };
    for (const auto& [pnum, v] : unit2) Db_putval(v, pnum, 2);
    for (const int method : {1, 3}) {
        SCOPED_TRACE("control method " + std::to_string(method));
        Db_putval(method, hvdh_cntl_mthd, 2);
        for (int ah = 1; ah <= 3; ++ah) {
            Db_putfval(40.0f + float(ah) + 0.3f, hvdh_calculated_dewpoint, ah);
            Db_putfval(60.0f + float(ah), hvac_calc_dewpoint_setpoint, ah);
        }
        ASSERT_TRUE(Show_line(SCN_02_0302, 5));
        EXPECT_EQ(Row(6), "  Calc Dewpoint               42.3      ") << Row(6);
        ASSERT_EQ(Run("key Down\n"), 0);
        EXPECT_EQ(v_fld[current_location].pnum, hvdh_predelay_interval) << "the reading is passed by";
        EXPECT_EQ(v_fld[current_location].o, 1);
        ASSERT_EQ(Run("key Up\n"), 0);
        EXPECT_EQ(v_fld[current_location].pnum, hvdh_dewpt_target) << "and passed by going up";
    }
}

// Dehumid. Settings of the second unit, dehumidifying with five cooling stages: the first
// stage's target stands on the method's own row, and under the number of each further cooling
// stage that stage's humidity target (humidity control) or dew-point target (dew-point control).
// Walked down from the cooling low limit, the cursor passes the targets of stages 2 to 5 and
// comes to the heat reclaim during dehumidification; each value typed goes to its own stage of
// the unit shown and of the method's parameter, and to no other stage, parameter or unit. The
// sixth stage, which the unit lacks, shows no number and no target.
TEST_F(LineOwnValue, DehumidStageTargetsWriteTheirOwnStageOfTheUnitShown)
{
    const std::pair<uint16_t, int> unit2[] = {
        {hvac_cntl_mthd, 0}, {hvdh_type, 1}, {hvcl_num_of_cool_stages, 5}, {hvdh_num_stages, 2},
        {hvht_num_of_htrm_stages, 1},
    };
    for (const auto& [pnum, v] : unit2) Db_putval(v, pnum, 2);
    const auto before = [](uint16_t pnum, int ah, int k) { return pnum == hvdh_humid_target ? 30 + ah * 6 + k : 20 + ah * 6 + k; };
    const auto stored = [](uint16_t pnum, int ah, int k) {
        return pnum == hvdh_humid_target ? double(Db_getval(pnum, ah, k)) : double(Db_getfval(pnum, ah, k));
    };
    const auto put_all = [&] {
        for (int ah = 1; ah <= 3; ++ah)
            for (int k = 1; k <= 6; ++k) {
                Db_putval(before(hvdh_humid_target, ah, k), hvdh_humid_target, ah, k);
                Db_putfval(float(before(hvdh_dewpt_target, ah, k)), hvdh_dewpt_target, ah, k);
            }
    };
    const struct {
        int method;
        uint16_t pnum;
        const char* label;
        const char* row14;  // after the walk: each stage's own value typed
    } methods[] = {
        {0, hvdh_humid_target, "Target RH", "Target RH       52   53   54   55     "},
        {2, hvdh_dewpt_target, "Target DP", "Target DP     40.5 41.5 42.5 43.5     "},
    };
    for (const auto& m : methods) {
        SCOPED_TRACE(m.label);
        Db_putval(m.method, hvdh_cntl_mthd, 2);
        for (int stage = 2; stage <= 5; ++stage) {
            put_all();
            ASSERT_TRUE(Show_line(SCN_02_0302, 17));
            for (int k = 1; k < stage; ++k) ASSERT_EQ(Run("key Down\n"), 0);
            const int at = current_location;
            ASSERT_EQ(v_fld[at].row, 14) << stage;
            ASSERT_EQ(v_fld[at].column, 5 + 5 * stage) << stage;
            const double typed = m.pnum == hvdh_humid_target ? 50 + stage : 38.5 + stage;
            char text[16];
            std::snprintf(text, sizeof text, m.pnum == hvdh_humid_target ? "%.0f" : "%.1f", typed);
            ASSERT_EQ(Run(std::string("text ") + text + "\nkey Enter\n"), 0);
            Refresh_screen();
            for (uint16_t pnum : {hvdh_humid_target, hvdh_dewpt_target})
                for (int ah = 1; ah <= 3; ++ah)
                    for (int k = 1; k <= 6; ++k)
                        EXPECT_DOUBLE_EQ(stored(pnum, ah, k), pnum == m.pnum && ah == 2 && k == stage ? typed : before(pnum, ah, k))
                            << "stage " << stage << " typed: " << pnum << " unit " << ah << " stage " << k;
            ASSERT_TRUE(Show_line(SCN_02_0302, at));
            EXPECT_EQ(Field(at), std::string(5 - std::strlen(text), ' ') + text) << stage << ": opened again";
        }
        put_all();
        ASSERT_TRUE(Show_line(SCN_02_0302, 17));
        for (int k = 0; k < 5; ++k) ASSERT_EQ(Run("key Down\n"), 0);
        EXPECT_EQ(v_fld[current_location].pnum, hvdh_htrm_dur_dehum_enabl) << "past the fifth stage's target";
        ASSERT_EQ(Run("key Up\n"), 0);
        EXPECT_EQ(v_fld[current_location].pnum, m.pnum) << "back up to the fifth stage's target";
        EXPECT_EQ(v_fld[current_location].o, 5);
        // The values of the walk, each typed on its own stage, stand side by side.
        for (int stage = 2; stage <= 5; ++stage) {
            if (m.pnum == hvdh_humid_target) Db_putval(50 + stage, m.pnum, 2, stage);
            else Db_putfval(38.5f + float(stage), m.pnum, 2, stage);
        }
        ASSERT_TRUE(Show_line(SCN_02_0302, 17));
        EXPECT_EQ(Row(13).substr(2), "Stage            2    3    4    5     ") << Row(13);
        EXPECT_EQ(Row(14).substr(2), m.row14) << Row(14);
    }
    // The first stage's target is the method's own line, not a column of the stage row.
    Db_putval(0, hvdh_cntl_mthd, 2);
    put_all();
    ASSERT_TRUE(Show_line(SCN_02_0302, 3));
    ASSERT_EQ(Run("text 61\nkey Enter\n"), 0);
    EXPECT_EQ(Db_getval(hvdh_humid_target, 2, 1), 61);
    EXPECT_EQ(Db_getval(hvdh_humid_target, 2, 2), before(hvdh_humid_target, 2, 2));
    EXPECT_EQ(Db_getval(hvdh_humid_target, 1, 1), before(hvdh_humid_target, 1, 1));
    // With one cooling stage there is no further stage: neither row shows.
    Db_putval(1, hvdh_num_stages, 2);
    Db_putval(1, hvcl_num_of_cool_stages, 2);
    ASSERT_TRUE(Show_line(SCN_02_0302, 17));
    EXPECT_EQ(Row(13), std::string(40, ' '));
    EXPECT_EQ(Row(14), std::string(40, ' '));
}

// Dehumid. Settings of a sequenced unit (the second), which always has four stages, each
// dehumidifying by its own humidity target: the first stage's on the target's own row, the others
// under their stage numbers. Walked down from the first, the cursor passes the second to fourth
// stage and stops there; each value typed goes to its own stage of the unit shown only. Under
// dew-point control the humidity targets do not show.
TEST_F(LineOwnValue, SequencedUnitHumidityTargetsWriteTheirOwnStage)
{
    ASSERT_EQ(Db_putval(3, hvac_cntl_mthd, 2), AOK);
    ASSERT_EQ(Db_getval(hvdh_cntl_mthd, 2), 0) << "a sequenced unit controls the humidity";
    Db_putval(1, hvdh_num_stages, 2);
    const auto before = [](int ah, int k) { return 30 + ah * 6 + k; };
    const auto put_all = [&] {
        for (int ah = 1; ah <= 3; ++ah)
            for (int k = 1; k <= 4; ++k) Db_putval(before(ah, k), hvdh_humid_target, ah, k);
    };
    for (int stage = 1; stage <= 4; ++stage) {
        put_all();
        ASSERT_TRUE(Show_line(SCN_02_0702, 1));
        for (int k = 1; k < stage; ++k) ASSERT_EQ(Run("key Down\n"), 0);
        const int at = current_location;
        ASSERT_EQ(v_fld[at].row, stage == 1 ? 4 : 6) << stage;
        ASSERT_EQ(v_fld[at].column, stage == 1 ? 24 : 5 + 5 * stage) << stage;
        const int typed = 40 + stage;
        ASSERT_EQ(Run("text " + std::to_string(typed) + "\nkey Enter\n"), 0);
        Refresh_screen();
        for (int ah = 1; ah <= 3; ++ah)
            for (int k = 1; k <= 4; ++k)
                EXPECT_EQ(Db_getval(hvdh_humid_target, ah, k), ah == 2 && k == stage ? typed : before(ah, k))
                    << "stage " << stage << " typed: unit " << ah << " stage " << k;
        ASSERT_TRUE(Show_line(SCN_02_0702, at));
        EXPECT_EQ(Field(at), std::string(v_fld[at].width - 2, ' ') + std::to_string(typed)) << stage << ": opened again";
    }
    put_all();
    ASSERT_TRUE(Show_line(SCN_02_0702, 1));
    for (int k = 0; k < 4; ++k) ASSERT_EQ(Run("key Down\n"), 0);
    EXPECT_EQ(v_fld[current_location].o, 4) << "the fourth stage is the last";
    EXPECT_EQ(Row(5).substr(2), "Stage            2    3    4          ") << Row(5);
    EXPECT_EQ(Row(6).substr(2), "Target RH       44   45   46          ") << Row(6);
    Db_putval(1, hvdh_cntl_mthd, 2);
    ASSERT_TRUE(Show({SCN_02_0702, 0}, 0));
    for (int row = 4; row <= 6; ++row) EXPECT_EQ(Row(row), std::string(40, ' ')) << row;
}

// A rooftop unit's dehumidification night setback offset in humidity mode: the unit keeps it in
// tenths, the controller as typed; the line shows the value typed, then and when opened again.
TEST_F(LineOwnValue, DehumidifyNightOffsetShowsTheValueTyped)
{
    ASSERT_TRUE(Show_line(SCN_02_0331, 21));
    ASSERT_EQ(Run("text 2\nkey Enter\n"), 0);
    Refresh_screen();
    EXPECT_EQ(Db_getval(hvdh_humid_nsetbk_offset, 2), 20);
    EXPECT_EQ(Db_getval(hvdh_humid_nsetbk_offset, 1), 0) << "unit 1 keeps its own";
    EXPECT_EQ(Field(21), "         2");
    ASSERT_TRUE(Show_line(SCN_02_0331, 21));
    EXPECT_EQ(Field(21), "         2");
}

// A line that sets a kind shows for every kind it takes, so that it can be set back.
TEST_F(LineOwnValue, KindLinesShowEveryKindTheyTake)
{
    const struct {
        uint16_t screen;
        int field;
        uint16_t pnum;
    } lines[] = {{SCN_01_1296, 13, hvcr_type}, {SCN_02_0332, 5, hvac_cntl_mthd}};
    for (const auto& l : lines) {
        for (const int v : {2, 1, 0}) {
            ASSERT_TRUE(Show_line(l.screen, l.field)) << l.pnum << " before " << v;
            ASSERT_EQ(Run("text " + std::to_string(v) + "\nkey Enter\n"), 0);
            EXPECT_EQ(Db_getval(l.pnum, 2), v) << l.pnum;
            ASSERT_TRUE(Show_line(l.screen, l.field)) << l.pnum << " after " << v;
            EXPECT_EQ(Field(l.field), std::string(9, ' ') + std::to_string(v)) << l.pnum;
        }
    }
}

// The floating-suction source line shows while the source type names a point, in the form of
// that type; choosing another type on the screen prepares the line for it.
TEST_F(LineOwnValue, FloatSourceLineFollowsTheSourceType)
{
    for (const uint16_t screen : {SCN_01_1004, SCN_13_0102}) {
        for (const int none : {0, 4}) {
            Db_putval(none, rfsg_float_on_type, 2);
            EXPECT_FALSE(Show_line(screen, 3)) << screen << ": no point for type " << none;
        }
        Db_putval(2, rfsg_float_on_type, 2);  // a case controller's address
        ASSERT_TRUE(Show_line(screen, 3)) << screen;
        ASSERT_EQ(Run("text 12\nkey Enter\n"), 0);
        Refresh_screen();
        EXPECT_EQ(Db_getval(rfsg_float_on_bdpt, 2), 12) << screen;
        EXPECT_EQ(Db_getval(rfsg_float_on_bdpt, 1), 0) << screen;
        EXPECT_EQ(Field(3), "12") << screen;
        // Sensor, chosen on the type line: the source line takes a board point.
        ASSERT_TRUE(Show_line(screen, 1)) << screen;
        ASSERT_EQ(Run("key +/-\nkey Down\nkey Enter\n"), 0);
        Refresh_screen();
        ASSERT_EQ(Db_getval(rfsg_float_on_type, 2), 3) << screen;
        EXPECT_EQ(v_fld[3].type, FT_BD) << screen;
        EXPECT_EQ(v_fld[3].width, 6) << screen;
        EXPECT_EQ(Db_getval(rfsg_float_on_bdpt, 2), 0) << screen << ": a node address is no board point";
    }
}

}  // namespace

// RTC Cooling Settings of a rooftop unit (the second of three, three cooling stages): walked
// down from Target Diff, past the stage targets, the cursor passes the pre and post delays of
// stages 1 to 3, each in its stage's column; a delay typed there goes to that stage of the unit shown, and the target
// difference to the unit shown, never to the unit numbered as the line's position.
TEST_F(LineOwnValue, RooftopCoolingDelaysWriteTheirStageOfTheUnitShown)
{
    Db_putval(2, hvac_cntl_mthd, 2);
    Db_putval(3, hvcl_num_of_cool_stages, 2);
    const struct {
        int downs;  // Down keys from Target Diff
        uint16_t pnum;
        int stage;
        int typed;
    } cases[] = {
        {4, hvcl_predelay_interval, 1, 11},  {5, hvcl_predelay_interval, 2, 12},
        {6, hvcl_predelay_interval, 3, 13},  {7, hvcl_postdelay_interval, 1, 4},
        {8, hvcl_postdelay_interval, 2, 5}, {9, hvcl_postdelay_interval, 3, 6},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Show_line(SCN_02_0132, 26));
        for (int k = 0; k < c.downs; ++k) ASSERT_EQ(Run("key Down\n"), 0);
        const int at = current_location;
        ASSERT_EQ(v_fld[at].row, c.pnum == hvcl_predelay_interval ? 18 : 19) << c.downs;
        ASSERT_EQ(v_fld[at].column, 8 + 8 * c.stage) << c.downs;
        ASSERT_EQ(Run("text " + std::to_string(c.typed) + "\nkey Enter\n"), 0);
        Refresh_screen();
        EXPECT_EQ(Db_getval(c.pnum, 2, c.stage), c.typed) << c.downs;
        for (int unit : {1, 3}) EXPECT_NE(Db_getval(c.pnum, unit, c.stage), c.typed) << "unit " << unit;
        char shown[16];
        std::snprintf(shown, sizeof shown, "%8d", c.typed);
        EXPECT_EQ(Field(at), shown) << c.downs;
        ASSERT_TRUE(Show_line(SCN_02_0132, at));
        EXPECT_EQ(Field(at), shown) << c.downs << ": opened again";
    }
    // Over each column its stage's number.
    ASSERT_TRUE(Show_line(SCN_02_0132, 26));
    EXPECT_EQ(Row(16).substr(2), "Stage                1       2       3") << Row(16);

    const float unit1 = Db_getfval(hvcl_target_deadband, 1);
    ASSERT_TRUE(Show_line(SCN_02_0132, 26));
    ASSERT_EQ(Run("text 3.5\nkey Enter\n"), 0);
    EXPECT_FLOAT_EQ(Db_getfval(hvcl_target_deadband, 2), 3.5f);
    EXPECT_FLOAT_EQ(Db_getfval(hvcl_target_deadband, 1), unit1) << "unit 1 keeps its own";

    // A unit of two stages has no third column: walking down skips it.
    Db_putval(2, hvcl_num_of_cool_stages, 2);
    ASSERT_TRUE(Show_line(SCN_02_0132, 26));
    EXPECT_EQ(Row(16).substr(2), "Stage                1       2        ") << Row(16);
    EXPECT_EQ(Row(17).substr(32), "        ") << "no third stage target: " << Row(17);
    for (int k = 0; k < 5; ++k) ASSERT_EQ(Run("key Down\n"), 0);
    EXPECT_EQ(v_fld[current_location].row, 19);
    EXPECT_EQ(v_fld[current_location].column, 16);
}

// RTC Cooling Settings of the second of two rooftop units, each on its own controller (unit 1 at
// node 4 in board slot 5, unit 2 at node 7 in slot 3): walked down from Target Diff, the cursor
// comes to the cooling target of stages 1 to 3 on the row "Cooling Target", each under its
// stage's number. A target typed there is taken by unit 2's controller and kept for that stage
// of unit 2; the screen opened again reads it back from the controller. Unit 1's page shows what
// its own controller holds, which nobody wrote.
TEST_F(LineOwnValue, RooftopCoolingTargetOfEachStageGoesToTheControllerOfTheUnitShown)
{
    ASSERT_EQ(Db_putval(2, hvac_num_of_ahu), AOK);
    for (int unit : {1, 2}) {
        Db_putval(2, hvac_cntl_mthd, unit);
        Db_putval(3, hvcl_num_of_cool_stages, unit);
        Db_putfval(60.0f, hvcl_target, unit, 1);
        Db_putfval(60.0f, hvcl_target, unit, 2);
        Db_putfval(60.0f, hvcl_target, unit, 3);
    }
    Give_rooftop_controller(1, 5, 4);
    ASSERT_EQ(Run("advance 2\n"), 0);
    const struct {
        int downs;  // Down keys from Target Diff
        int stage;
        const char* typed;
        float value;
        const char* shown;
    } cases[] = {
        {1, 1, "72.5", 72.5f, "    72.5"},
        {2, 2, "740", 74.0f, "    74.0"},  // the editor places the last digit after the point
        {3, 3, "76.5", 76.5f, "    76.5"},
    };
    const uint16_t copy[] = {wkrt_cool1_tgt, wkrt_cool2_tgt, wkrt_cool3_tgt};
    for (const auto& c : cases) {
        ASSERT_TRUE(Show_line(SCN_02_0132, 26));
        for (int k = 0; k < c.downs; ++k) ASSERT_EQ(Run("key Down\n"), 0);
        const int at = current_location;
        ASSERT_EQ(v_fld[at].row, 17) << c.stage;
        ASSERT_EQ(v_fld[at].column, 8 + 8 * c.stage) << c.stage;
        EXPECT_EQ(Row(17).substr(2, 14), "Cooling Target");
        ASSERT_EQ(Run(std::string("text ") + c.typed + "\nkey Enter\nadvance 1\n"), 0);
        Refresh_screen();
        EXPECT_EQ(Message().substr(0, 20), "Operation Successful") << c.stage;
        EXPECT_FLOAT_EQ(Db_getfval(copy[c.stage - 1]), c.value) << c.stage;
        for (int stage = 1; stage <= 3; ++stage) {
            EXPECT_FLOAT_EQ(Db_getfval(hvcl_target, 2, stage), stage <= c.stage ? cases[stage - 1].value : 60.0f)
                << "unit 2 stage " << stage << " after stage " << c.stage;
            EXPECT_FLOAT_EQ(Db_getfval(hvcl_target, 1, stage), 60.0f) << "unit 1 keeps its own";
        }
        EXPECT_EQ(Field(at), c.shown) << c.stage;
        // The working copy forgotten, the page opened again shows what the controller holds.
        Db_putfval(0.0f, copy[c.stage - 1]);
        ASSERT_TRUE(Show_line(SCN_02_0132, at));
        ASSERT_EQ(Run("advance 1\n"), 0);
        Refresh_screen();
        EXPECT_EQ(Field(at), c.shown) << c.stage << ": opened again";
    }
    // Unit 1's page reads unit 1's controller: none of the targets typed for unit 2.
    for (int d = 1; d < DIM_TABLE_SIZE; ++d) cur_dim.index[d] = 2;
    cur_dim.index[DIM_AH] = 1;
    ASSERT_TRUE(Show({SCN_02_0132, 0}, 0));
    ASSERT_EQ(Run("advance 1\n"), 0);
    Refresh_screen();
    EXPECT_EQ(Row(17).substr(2), "Cooling Target     0.0     0.0     0.0") << Row(17);
}

// bdpt RTC Nodes, the table of the rooftop controllers: three units, each controller on a board
// slot, node and list row of its own (unit 2: slot 3, node 7; unit 3: slot 4, node 9; unit 1:
// slot 6, node 12). The rows come in the order of the addresses, each with its own unit's name
// and its own node address; walked down to the last row, Enter opens that row's controller.
TEST_F(LineOwnValue, RooftopNodeTableRowsShowTheirOwnUnitAndAddress)
{
    const char* const names[] = {"Bakery RTU", "Deli RTU", "Produce RTU"};
    for (int unit = 1; unit <= 3; ++unit) ASSERT_EQ(Db_puts(names[unit - 1], hvac_unit_name, unit), AOK);
    Give_rooftop_controller(1, 6, 12);
    Give_rooftop_controller(3, 4, 9);
    ASSERT_EQ(Db_puts("North roof", octl_name, BPINDEX, 6), AOK);
    ASSERT_EQ(Run("advance 2\n"), 0);
    ASSERT_TRUE(Show({SCN_08_0221, 0}, 0));
    const struct {
        int row;
        const char* name;
        const char* address;
    } rows[] = {
        {4, "Deli RTU", "    7"},
        {5, "Produce RTU", "    9"},
        {6, "Bakery RTU", "   12"},
        {7, "", "     "},  // no fourth controller
    };
    for (const auto& r : rows) {
        std::string name = Row(r.row).substr(1, 20);
        name.erase(name.find_last_not_of(' ') + 1);
        EXPECT_EQ(name, r.name) << "row " << r.row << ": " << Row(r.row);
        EXPECT_EQ(Row(r.row).substr(24, 5), r.address) << "row " << r.row << ": " << Row(r.row);
    }
    ASSERT_EQ(v_fld[current_location].row, 4);
    ASSERT_EQ(Run("key Down\nkey Down\n"), 0);
    EXPECT_EQ(v_fld[current_location].row, 6);
    ASSERT_EQ(Run("key Down\n"), 0);
    EXPECT_EQ(v_fld[current_location].row, 6) << "the last row is the last stop";
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    Refresh_screen();
    ASSERT_EQ(current_screen_id, SCN_02_1073);
    EXPECT_EQ(cur_dim.index[DIM_OCTL], 6) << "unit 1's controller, in slot 6";
    EXPECT_EQ(Row(4).substr(20, 10), "North roof") << Row(4);
}

}  // namespace line_own_value_test_file
