// The I/O board simulators' logic: rows found by board and module, sensor values in the display
// units, the writes of clicks, slider moves and typed entries, the board and module fields and
// the settings of the three boards.
#include "win/board_sim.h"

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "Database/board_points.h"
#include "Database/formats.h"
#include "hooks/bp_num_hook.h"
#include "Database/point_tables.h"
#include "Database/tests/engine_fixture.h"
#include "text/phrase_lists.h"
#include "platform/profile.h"
#include "win/program.h"
#include "win/settings.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace board_sim_test_file {

namespace {

using engine_test::Store;
using engine_test::Stored;

class BoardSim : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        Store<uint8_t>(uwjo_legacy_iotype, 0, 0);
        Db_rebuild_points();
        Units(1, 3);
        char tmpl[] = "/tmp/win38_board_sim_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = (dir / "QRA47.INI").string();
        Set_settings_file_path(file.c_str());
        g_i47iteration = 0;
        Reset_board_states();
    }
    void TearDown() override
    {
        Set_settings_file_path(nullptr);
        std::filesystem::remove_all(dir);
        Reset_board_states();
        Engine::TearDown();
    }
    static void Units(uint8_t pres, uint8_t temp)
    {
        Store<uint8_t>(syst_mmiunits_pres, 0, pres);
        Store<uint8_t>(syst_mmiunits_temp, 0, temp);
    }
    // Allocates slot `slot` of a point type and gives it the stored number.
    static void Wire(int type, int slot, int number)
    {
        const uint16_t bp_num = point_type_rec[type].pnum[0];
        ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_putval(number, bp_num, BPINDEX, slot), AOK);
    }
    // A sensor at slot with a sensor type (1 temperature, 4 pressure) and a stored value.
    static void Sensor(int slot, int number, uint8_t sensor_type, float value)
    {
        Wire(BOARD_SI, slot, number);
        Store<uint8_t>(anlg_value_type, uint32_t(slot - 1), sensor_type);
        ASSERT_EQ(Db_putfval(value, anlg_current_value, BPINDEX, slot), AOK);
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

TEST_F(BoardSim, RowsFindTheirPointsOnTheBoardOrOnAModule)
{
    // Board-channel numbers are channel * 100 + board + 200; module points are
    // point * 1000 + module * 100 + board, relay outputs from point 9 and sensors from 17.
    Wire(BOARD_OI, 1, 2 * 100 + 3 + 200);      // board 3 channel 2: row 1
    Wire(BOARD_RO, 2, 9 * 1000 + 2 * 100 + 34);   // board 34 module 2 relay 1: row 0
    Wire(BOARD_SI, 3, 20 * 1000 + 2 * 100 + 34);  // board 34 module 2 sensor 4: row 3
    Wire(BOARD_SI, 4, 5 * 100 + 7 + 200);       // board 7 channel 5: row 4
    struct row_case {
        int kind, board, module, row;
        uint8_t bpidx;
    } cases[] = {
        {BOARD_OI, 3, 0, 1, 1}, {BOARD_OI, 3, 0, 0, 0}, {BOARD_OI, 4, 0, 1, 0},
        {BOARD_RO, 3, 0, 1, 0},  // the same address holds no relay
        {BOARD_RO, 34, 2, 0, 2}, {BOARD_RO, 34, 1, 0, 0}, {BOARD_OI, 34, 2, 0, 0},
        {BOARD_SI, 34, 2, 3, 3}, {BOARD_SI, 7, 0, 4, 4}, {BOARD_SI, 7, 0, 5, 0},
        {BOARD_SI, 0, 0, 4, 0}, {BOARD_SI, 121, 0, 4, 0}, {BOARD_SI, 7, 11, 4, 0}, {BOARD_SI, 7, 0, 8, 0},
    };
    for (const row_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " board " << c.board << " module " << c.module
                                        << " row " << c.row);
        EXPECT_EQ(Board_row_bpidx(c.kind, c.board, c.module, c.row), c.bpidx);
    }
    // A read row carries the name and state; an empty row says so.
    Db_puts("Door switch", digi_name, BPINDEX, 1);
    Board_state(BOARD_OI)->board = 3;
    board_row_view v;
    ASSERT_TRUE(Board_read_row(BOARD_OI, 1, &v));
    EXPECT_STREQ(v.name, "Door switch");
    EXPECT_STREQ(v.value, "Off");
    ASSERT_TRUE(Board_read_row(BOARD_OI, 2, &v));
    EXPECT_EQ(v.bpidx, 0);
    EXPECT_STREQ(v.name, "<empty>");
    EXPECT_STREQ(v.value, "Off");
    EXPECT_FALSE(Board_read_row(BOARD_OI, 8, &v));
}

TEST_F(BoardSim, TenthsAreFormattedWithTheSignBeforeTheWholeNumber)
{
    struct {
        int32_t t;
        const char* unit;
        const char* text;
    } cases[] = {
        {215, "psi", "21.5psi"}, {-5, nullptr, "-0.5"}, {-213, nullptr, "-21.3"}, {0, "", "0.0"},
        {5000, nullptr, "500.0"}, {-1000, nullptr, "-100.0"}, {INT32_MIN, nullptr, "-214748364.8"},
    };
    for (const auto& c : cases) {
        char out[BOARD_VALUE_MAX];
        EXPECT_STREQ(Format_tenths(out, sizeof out, c.t, c.unit), c.text);
    }
}

TEST_F(BoardSim, SensorValuesAreShownAndTakenInTheDisplayUnit)
{
    Sensor(1, 5 * 100 + 7 + 200, 1, 70.0f);   // temperature, stored in degrees F
    Sensor(2, 6 * 100 + 7 + 200, 4, 100.0f);  // pressure, stored in psi
    Sensor(3, 7 * 100 + 7 + 200, 1, -5.9f);
    struct {
        uint8_t pres, temp;
        int slot;
        int32_t tenths;
        int unit;
    } cases[] = {
        {1, 3, 1, 700, UNIT_DEGF}, {1, 3, 2, 1000, UNIT_PSI},   // stored units: unconverted
        {1, 4, 1, 211, UNIT_DEGC}, {1, 4, 2, 1000, UNIT_PSI},   // 70 F = 21.11 C
        {2, 3, 2, 69, UNIT_BAR},   {2, 3, 1, 700, UNIT_DEGF},   // 100 psi = 6.89 bar
        {1, 4, 3, -211, UNIT_DEGC},                             // -5.9 F = -21.06 C
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "units " << int(c.pres) << "/" << int(c.temp) << " slot " << c.slot);
        Units(c.pres, c.temp);
        EXPECT_EQ(ReadSensorTenths(anlg_current_value, BPINDEX, c.slot), c.tenths);
        char unit[16];
        EXPECT_STREQ(SensorUnitText(unit, sizeof unit, anlg_current_value, BPINDEX, c.slot),
                     Get_list_text(6464, c.unit));
    }
    // Written back through the same conversion: 21.5 C is 70.7 F, 2.0 bar is 29.0 psi.
    Units(2, 4);
    EXPECT_EQ(WriteSensorTenths(215, anlg_current_value, BPINDEX, 1), AOK);
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, 1), 70.7f, 0.051f);
    EXPECT_EQ(WriteSensorTenths(20, anlg_current_value, BPINDEX, 2), AOK);
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, 2), 29.0f, 0.051f);
    // The row shows the value with its unit.
    Board_state(BOARD_SI)->board = 7;
    board_row_view v;
    ASSERT_TRUE(Board_read_row(BOARD_SI, 4, &v));
    EXPECT_EQ(v.tenths, 215);
    EXPECT_EQ(std::string(v.value), std::string("21.5") + Get_list_text(6464, UNIT_DEGC));
}

TEST_F(BoardSim, SliderRequestsMoveWithinTheRange)
{
    struct {
        int pos, code, thumb, result;
    } cases[] = {
        {1000, 0, 0, 999}, {1000, 1, 0, 1001}, {1000, 2, 0, 900}, {1000, 3, 0, 1100}, {50, 2, 0, 0},
        {5950, 3, 0, 6000}, {1000, 4, 2500, 2500}, {1000, 5, 7000, 6000}, {1000, 6, 0, 0},
        {1000, 7, 0, 6000}, {1234, 8, 99, 1234},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Board_slider_request(c.pos, c.code, c.thumb), c.result) << "code " << c.code;
}

TEST_F(BoardSim, SliderMovesWriteTheRowsPointAndSeedTheTypedEntry)
{
    Sensor(1, 5 * 100 + 7 + 200, 1, 70.0f);  // row 4 of board 7
    Board_state(BOARD_SI)->board = 7;
    char value[BOARD_VALUE_MAX];
    EXPECT_EQ(Board_slider_moved(4, 1215, value, sizeof value), 215);
    EXPECT_STREQ(value, "21.5");
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, 1), 21.5f, 0.01f);
    EXPECT_STREQ(Board_state(BOARD_SI)->typed[4], "215");
    // An empty row writes nothing and shows 0.0.
    EXPECT_EQ(Board_slider_moved(5, 3000, value, sizeof value), 0);
    EXPECT_STREQ(value, "0.0");
    EXPECT_STREQ(Board_state(BOARD_SI)->typed[5], "0");
}

TEST_F(BoardSim, TypedKeysEditTheEntryAndWriteTheValue)
{
    Sensor(1, 5 * 100 + 7 + 200, 1, 0.0f);  // row 4 of board 7
    Board_state(BOARD_SI)->board = 7;
    struct {
        const char* before;
        char key;
        const char* after;
        float written;
        const char* shown;
    } cases[] = {
        {"215", '3', "2153", 215.3f, "215.3"},
        {"2153", '4', "0", 0.0f, "0.0"},  // 21534 tenths exceed 500.0
        {"215", '-', "-215", -21.5f, "-21.5"},
        {"-215", '+', "215", 21.5f, "21.5"},
        {"-99", '9', "-999", -99.9f, "-99.9"},
        {"-999", '9', "0", 0.0f, "0.0"},  // below -100.0
        {"500", '0', "5000", 500.0f, "500.0"},   // the highest value typed
        {"500", '1', "0", 0.0f, "0.0"},
        {"-100", '0', "-1000", -100.0f, "-100.0"},  // the lowest
        {"-100", '1', "0", 0.0f, "0.0"},
        {"", '7', "7", 0.7f, "0.7"},
        {"4321", 27, "0", 0.0f, "0.0"},
        {"999999", '1', "0", 0.0f, "0.0"},  // a full entry takes no seventh character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.before << " key " << c.key);
        std::snprintf(Board_state(BOARD_SI)->typed[4], BOARD_TYPED_MAX, "%s", c.before);
        ASSERT_EQ(Db_putfval(12.3f, anlg_current_value, BPINDEX, 1), AOK);
        int slider = -1;
        char value[BOARD_VALUE_MAX];
        ASSERT_TRUE(Board_typed_key(4, c.key, &slider, value, sizeof value));
        EXPECT_STREQ(Board_state(BOARD_SI)->typed[4], c.after);
        EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, 1), c.written, 0.01f);
        EXPECT_STREQ(value, c.shown);
        EXPECT_EQ(slider, std::atoi(c.after) + 1000);
    }
    // Other keys change nothing; an empty row takes the entry but writes nothing.
    int slider = -1;
    char value[BOARD_VALUE_MAX] = "x";
    EXPECT_FALSE(Board_typed_key(4, 'a', &slider, value, sizeof value));
    EXPECT_EQ(slider, -1);
    std::snprintf(Board_state(BOARD_SI)->typed[5], BOARD_TYPED_MAX, "12");
    ASSERT_TRUE(Board_typed_key(5, '3', &slider, value, sizeof value));
    EXPECT_STREQ(value, "0.0");
    EXPECT_EQ(slider, 1123);
    Board_clear_typed(4);
    EXPECT_STREQ(Board_state(BOARD_SI)->typed[4], "");
}

TEST_F(BoardSim, ASwitchInvertsTheDigitalPointAndAnEmptyRowWritesNothing)
{
    Wire(BOARD_RO, 1, 2 * 100 + 3 + 200);  // board 3 channel 2: row 1
    Board_state(BOARD_RO)->board = 3;
    EXPECT_EQ(Board_switch(BOARD_RO, 1), 1);
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, 1), 1);
    EXPECT_EQ(Board_switch(BOARD_RO, 1), 0);
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, 1), 0);
    // A stored 7 counts as on and becomes off.
    Store<uint8_t>(digi_current_value, 0, 7);
    EXPECT_EQ(Board_switch(BOARD_RO, 1), 0);
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, 1), 0);
    // Row 0 has no point: nothing of the digital values changes.
    const pdef_rec& r = pdef[Db_pidx(digi_current_value)];
    const std::string before(reinterpret_cast<const char*>(r.value), Pdef_element_count(Db_pidx(digi_current_value)));
    EXPECT_EQ(Board_switch(BOARD_RO, 0), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.value), before.size()), before);
    EXPECT_EQ(Board_switch(BOARD_SI, 1), 0);  // sensors are not switched
}

TEST_F(BoardSim, BoardAndModuleFieldsTakeValuesInRangeAndWrapTheirSteps)
{
    struct {
        int field, start, key, result;
    } adjust[] = {
        {BOARD_FIELD_ID, 120, BADJ_SPACE, 1},      {BOARD_FIELD_ID, 115, BADJ_PAGE_DOWN, 1},
        {BOARD_FIELD_ID, 5, BADJ_PAGE_UP, 120},    {BOARD_FIELD_ID, 5, BADJ_DOWN, 6},
        {BOARD_FIELD_ID, 1, BADJ_UP, 120},         {BOARD_FIELD_ID, 50, BADJ_HOME, 1},
        {BOARD_FIELD_ID, 50, BADJ_END, 120},       {MODULE_FIELD_ID, 0, BADJ_UP, 10},
        {MODULE_FIELD_ID, 10, BADJ_SPACE, 0},      {MODULE_FIELD_ID, 3, BADJ_PAGE_DOWN, 0},
        {MODULE_FIELD_ID, 4, BADJ_END, 10},
    };
    for (const auto& c : adjust) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " from " << c.start << " key " << c.key);
        board_sim_state* s = Board_state(BOARD_OI);
        (c.field == BOARD_FIELD_ID ? s->board : s->module) = c.start;
        EXPECT_EQ(Board_field_adjust(BOARD_OI, c.field, c.key), c.result);
        EXPECT_EQ(c.field == BOARD_FIELD_ID ? s->board : s->module, c.result);
        EXPECT_EQ(Ini("OI8 Simulator", c.field == BOARD_FIELD_ID ? "board" : "module"), std::to_string(c.result));
    }
    struct {
        int field;
        const char* text;
        bool taken;
        int result;
    } enter[] = {
        {BOARD_FIELD_ID, "0", false, 9},   {BOARD_FIELD_ID, "121", false, 9},
        {BOARD_FIELD_ID, "", false, 9},    {BOARD_FIELD_ID, "x", false, 9},
        {BOARD_FIELD_ID, "12", true, 12},  {BOARD_FIELD_ID, "120\r\n5", true, 120},
        {BOARD_FIELD_ID, "00044", true, 4},  // the first four characters: "0004"
        {MODULE_FIELD_ID, "11", false, 2}, {MODULE_FIELD_ID, "-1", false, 2},
        {MODULE_FIELD_ID, "0", true, 0},   {MODULE_FIELD_ID, "10", true, 10},
    };
    for (const auto& c : enter) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " text \"" << c.text << "\"");
        board_sim_state* s = Board_state(BOARD_RO);
        s->board = 9;
        s->module = 2;
        std::filesystem::remove(file);
        EXPECT_EQ(Board_field_enter(BOARD_RO, c.field, c.text), c.taken);
        EXPECT_EQ(c.field == BOARD_FIELD_ID ? s->board : s->module, c.result);
        EXPECT_EQ(Ini("RO8 Simulator", c.field == BOARD_FIELD_ID ? "board" : "module"),
                  c.taken ? std::to_string(c.result) : std::string("<none>"));
    }
}

TEST_F(BoardSim, OpeningReadsTheSectionAndFallsBackToBoardOneWhenNothingIsThere)
{
    // Defaults: board 1, module 0, the table's rectangle.
    board_place p{};
    Board_read_settings(BOARD_SI, &p);
    EXPECT_EQ(p.x, 120);
    EXPECT_EQ(p.y, 120);
    EXPECT_EQ(p.w, 310);
    EXPECT_EQ(p.h, 215);
    EXPECT_EQ(Board_state(BOARD_SI)->bold, 0);  // the key's default 0 clears the flag
    // Stored values. A position key of an earlier version (the letter with the mode code and the
    // instance digit) is read where the plain key is missing; the plain key wins.
    Board_state(BOARD_OI)->bold = 1;
    platform::Profile_write_int(file.c_str(), "OI8 Simulator", "board", 9);
    platform::Profile_write_int(file.c_str(), "OI8 Simulator", "module", 3);
    platform::Profile_write_int(file.c_str(), "OI8 Simulator", "bold", 5);
    platform::Profile_write_int(file.c_str(), "OI8 Simulator", "x380", 33);
    platform::Profile_write_int(file.c_str(), "OI8 Simulator", "y380", 34);
    platform::Profile_write_int(file.c_str(), "OI8 Simulator", "x", 44);
    platform::Profile_write_int(file.c_str(), "OI8 Simulator", "x381", 55);  // another instance's
    Board_read_settings(BOARD_OI, &p);
    EXPECT_EQ(Board_state(BOARD_OI)->board, 9);
    EXPECT_EQ(Board_state(BOARD_OI)->module, 3);
    EXPECT_EQ(Board_state(BOARD_OI)->bold, 1);
    EXPECT_EQ(p.x, 44);
    EXPECT_EQ(p.y, 34);
    EXPECT_EQ(p.w, 250);
    // No point at board 9 module 3: board 1, module 0, and the file keeps 9 and 3.
    EXPECT_TRUE(Board_fall_back_when_empty(BOARD_OI));
    EXPECT_EQ(Board_state(BOARD_OI)->board, 1);
    EXPECT_EQ(Board_state(BOARD_OI)->module, 0);
    EXPECT_EQ(Ini("OI8 Simulator", "board"), "9");
    EXPECT_EQ(Ini("OI8 Simulator", "module"), "3");
    // With a point the numbers stay.
    Wire(BOARD_OI, 1, 8 * 1000 + 3 * 100 + 9);  // board 9 module 3 point 8: row 7
    Board_read_settings(BOARD_OI, &p);
    EXPECT_FALSE(Board_fall_back_when_empty(BOARD_OI));
    EXPECT_EQ(Board_state(BOARD_OI)->board, 9);
    // A stored zero clears the flag; the toggle writes it back.
    platform::Profile_write_int(file.c_str(), "OI8 Simulator", "bold", 0);
    Board_read_settings(BOARD_OI, &p);
    EXPECT_EQ(Board_state(BOARD_OI)->bold, 0);
    EXPECT_EQ(Board_toggle_bold(BOARD_OI), 1);
    EXPECT_EQ(Ini("OI8 Simulator", "bold"), "1");
    // Writes of the rectangle, under the plain keys, and the open key.
    Board_write_place(BOARD_RO, board_place{1, 2, 300, 400});
    EXPECT_EQ(Ini("RO8 Simulator", "x"), "1");
    EXPECT_EQ(Ini("RO8 Simulator", "h"), "400");
    EXPECT_EQ(Ini("RO8 Simulator", "x380"), "<none>");
    g_i47iteration = 2;
    Board_write_place(BOARD_RO, board_place{5, 6, 7, 8});
    EXPECT_EQ(Ini("RO8 Simulator", "w"), "7");
    EXPECT_EQ(Ini("RO8 Simulator", "w382"), "<none>");
    Board_write_open_key(BOARD_RO, true);
    EXPECT_EQ(Ini("Win 38", "SimROBoard"), "1");
    Board_write_open_key(BOARD_RO, false);
    EXPECT_EQ(Ini("Win 38", "SimROBoard"), "0");
}

TEST_F(BoardSim, TitlesAndTheFocusRing)
{
    char out[BOARD_TITLE_MAX];
    Board_state(BOARD_SI)->board = 12;
    EXPECT_STREQ(Board_title(BOARD_SI, out, sizeof out), "SI - Board #12");
    EXPECT_STREQ(Board_point_title(BOARD_OI, "A name longer than eighteen", "On", out, sizeof out),
                 "OI - A name longer than (On)");
    EXPECT_STREQ(Board_point_title(BOARD_SI, "Suction", "-100.0psi", out, sizeof out), "SI - Suction (-100.0ps)");
    int id = BOARD_FIELD_ID;
    const int forward[] = {MODULE_FIELD_ID, 0, 1, 2, 3, 4, 5, 6, 7, BOARD_FIELD_ID};
    for (int expected : forward) EXPECT_EQ(id = Board_next_focus(id, false), expected);
    EXPECT_EQ(Board_next_focus(BOARD_FIELD_ID, true), 7);
    EXPECT_EQ(Board_next_focus(0, true), MODULE_FIELD_ID);
    EXPECT_EQ(Board_kind_of_command(3463), BOARD_RO);
    EXPECT_EQ(Board_kind_of_command(3464), BOARD_SI);
    EXPECT_EQ(Board_kind_of_command(3465), BOARD_OI);
    EXPECT_EQ(Board_kind_of_command(3466), -1);
}

}  // namespace

}  // namespace board_sim_test_file
