// The value functions of the second-make controllers against records worked byte by byte: a
// Quenlar rooftop's status, output and temperature records and its input channels, a Brevane
// controller's service record, the door position of a case and the space temperatures of list
// rows; lines of a unit without a node keep their placeholders.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/index_args.h"
#include "Mmi/dispatch.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/phrase_lists.h"
#include "text/phrase_lists.h"
#include "testsupport/held_hooks.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_controllers_test_file {

namespace {

using cond_test::Conditions_fixture;

// The one air handler these tests use. It indexes the stored settings and points and is also the
// cursor's DIM_AH, and the two have to agree.
constexpr int UNIT = 1;

// One non-zero byte of a device record. The offset has to stay below 64, the size of the buffer in
// Record, which does not check it.
struct byte_at {
    int offset;
    uint8_t value;
};

// Each test follows the same path: Allocate gives the unit a node, Record stores raw bytes for it,
// Serve calls one value function for a line number, and the result is read from the global
// line_value.
class ControllerGets : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
        cur_dim.index[DIM_AH] = UNIT;
    }
    // Allocates the point of reference element ref at the indexes and returns its index.
    template <class... I>
    static int Allocate(uint16_t ref, I... idx)
    {
        // Storing BP_ALLOCATE relies on the hooks attached in SetUp; the element then reads back
        // as the index of the new point. EXPECT is used because gtest's ASSERT macros do not
        // compile in a function that returns a value.
        EXPECT_EQ(Db_putval(BP_ALLOCATE, ref, idx...), AOK);
        return Db_getval(ref, idx...);
    }
    // A record of `size` bytes, zero but for the given bytes, stored for node.
    static void Record(uint16_t pnum, int node, std::initializer_list<byte_at> bytes)
    {
        // Each call starts from zeros, so a flag set for one table row cannot carry over into the
        // next.
        uint8_t r[64] = {};
        for (const byte_at& b : bytes) r[b.offset] = b.value;
        // A failed ASSERT here returns from Record only; the calling test goes on.
        ASSERT_EQ(Db_puta(r, pnum, BPINDEX, node), AOK);
    }
    std::string Serve(void (*member)(), uint16_t o)
    {
        // Both globals are reset before the call, so a function that writes nothing leaves
        // recognisable defaults: an empty text, value 0 and kind LINE_KIND_TEXT.
        line = screen_field_default;
        line.o = o;
        Reset_line_value();
        member();
        return line_value.text;
    }
};

// No node is allocated here, so each function has to stop at its own placeholder.
TEST_F(ControllerGets, QuenlarLinesWithoutANodeKeepTheirPlaceholders)
{
    struct row {
        void (*member)();
        uint16_t o;
        const char* text;
    } rows[] = {
        {Get_QNLAR_current_status, 1, "?"},
        {Get_QNLAR_current_temps, 2, "*"},
        {Get_QNLAR_current_channels, 1, "*"},
        {Get_QNLAR_output_status, 1, ""},
    };
    for (const row& r : rows) {
        EXPECT_EQ(Serve(r.member, r.o), r.text) << r.o;
        EXPECT_EQ(line_value.value, 0);
    }
    Serve(Get_QNLAR_output_override, 1);
    // The kind tells "nothing written" from "no override": with a node the same function stores 0
    // as LINE_KIND_INT.
    EXPECT_EQ(line_value.kind, LINE_KIND_TEXT) << "nothing written";
}

TEST_F(ControllerGets, QuenlarStatusDecodesTheFlagsOfItsRecord)
{
    const int node = Allocate(hvac_ct_addr, UNIT);
    // Index 0 would mean that no point was allocated, and every row would then show a placeholder.
    ASSERT_GT(node, 0);
    struct row {
        const char* name;
        uint16_t o;
        std::initializer_list<byte_at> bytes;
        const char* text;
    } rows[] = {
        {"idle", 1, {}, "Off"},
        {"dehumidify first", 1, {{2, 0x05}}, "Dehumidify"},
        {"cooling bit 1", 1, {{2, 0x02}}, "Cooling"},
        {"heat bit 4", 1, {{2, 0x10}}, "Heat"},
        {"fan", 1, {{2, 0x20}}, "Fan"},
        {"heat-reclaim flush is bit 13", 1, {{3, 0x20}}, "HR flush"},
        {"no alarm", 2, {}, "None"},
        {"fire before phase loss", 2, {{20, 0x28}}, "Fire"},
        {"phase loss", 2, {{20, 0x09}}, "Phase Loss"},
        {"no airflow before high temp", 2, {{20, 0x05}}, "No Airflow"},
        {"high temp", 2, {{20, 0x01}}, "High Temp"},
        {"low temp", 2, {{20, 0x02}}, "Low Temp"},
        {"inverter", 2, {{20, 0x10}}, "Inv Fault"},
        {"count, little-endian", 3, {{0, 0x34}, {1, 0x12}}, "4660"},
        {"low seven bits", 8, {{18, 0xFF}}, "127"},
        {"second number", 9, {{19, 0x85}}, "5"},
        {"other line", 4, {{2, 0xFF}}, "?"},
    };
    for (const row& r : rows) {
        Record(hvac_ct_nvostatus, node, r.bytes);
        EXPECT_EQ(Serve(Get_QNLAR_current_status, r.o), r.text) << r.name;
    }
}

TEST_F(ControllerGets, QuenlarAlarmTakesTheFireAndPhaseInputsWhenShutdownIsEnabled)
{
    test_hooks::Hold_hvac_hooks();  // the air handler's settings are set without its method
    const int node = Allocate(hvac_ct_addr, UNIT);
    // With an all-zero record, an alarm text can only come from the two inputs.
    Record(hvac_ct_nvostatus, node, {});
    // The fire input is a single element without a unit index, while phase loss is wired per air
    // handler.
    const int fire = Allocate(hvac_mntr_fire);
    const int phase = Allocate(hvac_mntr_phloss, UNIT);
    ASSERT_EQ(Db_putval(301, Db_point_type_pnum(0, 0), BPINDEX, fire), AOK);
    ASSERT_EQ(Db_putval(302, Db_point_type_pnum(0, 0), BPINDEX, phase), AOK);
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, fire), AOK);
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, phase), AOK);
    ASSERT_EQ(Db_putval(0, hvfn_shtdwn_on_fire_alarm, UNIT), AOK);
    ASSERT_EQ(Db_putval(0, hvac_shtdwn_phloss_enabl, UNIT), AOK);
    // Both inputs are already on, yet neither counts until its shutdown setting is enabled.
    EXPECT_EQ(Serve(Get_QNLAR_current_status, 2), "None");
    ASSERT_EQ(Db_putval(1, hvac_shtdwn_phloss_enabl, UNIT), AOK);
    EXPECT_EQ(Serve(Get_QNLAR_current_status, 2), "Phase Loss");
    ASSERT_EQ(Db_putval(1, hvfn_shtdwn_on_fire_alarm, UNIT), AOK);
    // With both enabled, fire wins over phase loss, the same order as for the record's own alarm
    // bits.
    EXPECT_EQ(Serve(Get_QNLAR_current_status, 2), "Fire");
}

TEST_F(ControllerGets, QuenlarOutputsByMaskGroupAndLockout)
{
    const int node = Allocate(hvac_ct_addr, UNIT);
    // Output-on mask bytes 6-8, overridden 9-11, override values 12-14, second override 15-17;
    // output k is bit k % 8 of byte k / 8.
    struct row {
        const char* name;
        uint16_t o;
        std::initializer_list<byte_at> bytes;
        const char* text;
        // 0 is no override, 1 overridden on, 2 overridden off and 3 the second override. Rows 1
        // and 2 differ only in the value bit of byte 12.
        int32_t override_value;
    } rows[] = {
        {"output 0 on is stage 1", 1, {{6, 0x01}}, "1", 0},
        {"output 3 on is stage 3", 4, {{6, 0x08}}, "3", 0},
        {"output 8 on is stage 2 of its group", 9, {{7, 0x01}}, "2", 0},
        {"output 13 on", 14, {{7, 0x20}}, "1", 0},
        {"output 13 in heat-reclaim flush", 14, {{7, 0x20}, {3, 0x20}}, "f", 0},
        {"output 17 on", 18, {{8, 0x02}}, "1", 0},
        {"output 22 on", 23, {{8, 0x40}}, "2", 0},
        {"off", 2, {}, "-", 0},
        {"off, group locked out (bit 7)", 2, {{2, 0x80}}, "k", 0},
        {"off, group 13-16 locked out (bit 9)", 15, {{3, 0x02}}, "k", 0},
        {"overridden on", 2, {{9, 0x02}, {12, 0x02}}, "O", 1},
        {"overridden off", 2, {{9, 0x02}}, "O", 2},
        {"second override", 17, {{17, 0x01}, {8, 0x01}}, "O", 3},
    };
    for (const row& r : rows) {
        Record(hvac_ct_nvostatus, node, r.bytes);
        EXPECT_EQ(Serve(Get_QNLAR_output_status, r.o), r.text) << r.name;
        Serve(Get_QNLAR_output_override, r.o);
        EXPECT_EQ(line_value.value, r.override_value) << r.name;
        EXPECT_EQ(line_value.kind, LINE_KIND_INT) << r.name;
    }
}

TEST_F(ControllerGets, QuenlarTemperaturesAtTheirOffsets)
{
    const int node = Allocate(hvac_ct_addr, UNIT);
    // Tenths of a degree F, signed little-endian: 72.5 is 725 = 0x02D5, -5.0 is 0xFFCE.
    Record(hvac_ct_nvotemps, node,
           {{6, 0xD5}, {7, 0x02}, {12, 0xFF}, {13, 0x7F}, {2, 0xCE}, {3, 0xFF}, {8, 0xFE}, {9, 0x7F}, {0, 0x64}});
    struct row {
        uint16_t o;
        const char* text;
    } rows[] = {{2, "72.5"}, {7, "n/a"}, {12, "-5.0"}, {13, "3276.6"}, {14, " 0.0"}, {41, "10.0"}, {3, "*"}};
    for (const row& r : rows) EXPECT_EQ(Serve(Get_QNLAR_current_temps, r.o), r.text) << r.o;
    ASSERT_EQ(Db_putval(4, syst_mmiunits_temp), AOK);
    // The same stored 72.5 is converted for display: (72.5 - 32) * 5 / 9 = 22.5.
    EXPECT_EQ(Serve(Get_QNLAR_current_temps, 2), "22.5");
}

TEST_F(ControllerGets, QuenlarChannelsShowOutOfRangeValuesAsNotAvailable)
{
    const int node = Allocate(hvac_ct_addr, UNIT);
    // Channel 1 at 0: 68.0 F; channel 2 at 2: 0x7FFF; channel 3 above 1500; channel 4 below
    // -400; channel 11 at 20: -40.0; dew-point form of 13 at 22, tenths form at 26; the switch
    // flags at 30 (line 15 bit 0, 16 bit 1, 17 bit 3, 18 bit 2, 19 bit 4).
    Record(hvac_ct_nvochanvals, node,
           {{0, 0xA8}, {1, 0x02}, {2, 0xFF}, {3, 0x7F}, {4, 0xDD}, {5, 0x05}, {6, 0x6F}, {7, 0xFE},
            {20, 0x70}, {21, 0xFE}, {22, 0x2C}, {23, 0x01}, {26, 0xBC}, {27, 0x02}, {30, 0x09}});
    ASSERT_EQ(Db_putval(1, hvac_ct_chan_for_cfg_type, UNIT, 13), AOK);
    struct row {
        const char* name;
        uint16_t o;
        int32_t humidity_sensor;  // hvac_ct_humidity_snsr_type: 1 relative humidity
        const char* text;
    } rows[] = {
        {"channel 1", 1, 0, "68.0"},
        {"0x7FFF", 2, 0, "n/a"},
        {"1501 is above the range", 3, 0, "n/a"},
        {"-401 is below it", 4, 0, "n/a"},
        {"channel 11", 11, 0, "-40.0"},
        {"line 12 has no channel", 12, 0, "*"},
        {"dew point form", 13, 0, "30.0"},
        {"humidity: the tenths form in whole percent", 13, 1, "70"},
        {"switch 1 open", 15, 0, "Open"},
        {"switch 2 closed", 16, 0, "Closed"},
        {"switch 3 is bit 3", 17, 0, "Open"},
        {"switch 4 is bit 2", 18, 0, "Closed"},
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.humidity_sensor, hvac_ct_humidity_snsr_type, UNIT), AOK);
        EXPECT_EQ(Serve(Get_QNLAR_current_channels, r.o), r.text) << r.name;
    }
}

TEST_F(ControllerGets, QuenlarChannelTypeAndOffsetOfTheChannelOfALine)
{
    ASSERT_EQ(Db_putval(3, hvac_ct_chan_for_cfg_type, UNIT, 2), AOK);
    ASSERT_EQ(Db_putval(7, hvac_ct_channel_type, UNIT, 3), AOK);
    ASSERT_EQ(Db_putfval(1.5f, hvac_ct_chan_offsets, UNIT, 3), AOK);
    Serve(Get_QNLAR_channel_type, 2);
    EXPECT_EQ(line_value.kind, LINE_KIND_INT) << "a number to enter, not a text";
    EXPECT_EQ(line_value.value, 7);
    Serve(Get_QNLAR_channel_type, 4);
    EXPECT_EQ(line_value.kind, LINE_KIND_INT);
    EXPECT_EQ(line_value.value, 0) << "no channel";
    Serve(Get_QNLAR_channel_offsets, 2);
    EXPECT_EQ(line_value.kind, LINE_KIND_FLOAT);
    EXPECT_FLOAT_EQ(Line_value_float(), 1.5f);
    Serve(Get_QNLAR_channel_offsets, 4);
    EXPECT_EQ(line_value.kind, LINE_KIND_FLOAT);
    EXPECT_FLOAT_EQ(Line_value_float(), 0.0f);
    EXPECT_EQ(line_value.minimum, -32768);
    // An out-of-range channel number must give 0 and not be used as an index.
    ASSERT_EQ(Db_putval(200, hvac_ct_chan_for_cfg_type, UNIT, 5), AOK);
    Serve(Get_QNLAR_channel_type, 5);
    EXPECT_EQ(line_value.value, 0) << "a setting past the unit's channels names none";
}

TEST_F(ControllerGets, BrevaneServiceFlagsOfTheEvaporatorShown)
{
    // Row 2 of the evaporator list has not been filled yet, so the function has to leave the line
    // untouched.
    current_evaporator = 2;
    Serve(Get_BRVN_service, 2);
    EXPECT_EQ(line_value.kind, LINE_KIND_TEXT) << "no such evaporator: nothing";
    // The second case of a Brevane circuit; the count allocates the controllers' nodes.
    ASSERT_EQ(Db_putval(1, rfct_num_of_circuits, 1), AOK);
    // The hooks must be live for these writes, since the node read below is allocated by them.
    ASSERT_EQ(Db_putval(4, rfct_type, 1, 1), AOK);
    ASSERT_EQ(Db_putval(2, rfdm_num_of_dm_in_circ, 1, 1), AOK);
    const int node = Db_getval(rfdm_addr, 1, 1, 2);
    ASSERT_GT(node, 0);
    // The 4 matches the circuit type set above, and 1, 1, 2 are the indexes under which the node
    // was read from rfdm_addr.
    sel_list[2] = {4, 1, 1, 2, 0};  // the row the user picked in the evaporator list
    Record(octl_dm_update_value, node,
           {{11, 0x80}, {12, 0x81}, {20, 0x00}, {13, 0x01}, {14, 0xFF}, {18, 0x10}, {19, 0x27}, {9, 42}, {21, 7}});
    struct row {
        uint16_t o;
        int32_t value;
    } rows[] = {{2, 2}, {3, 1}, {4, 0}, {5, 1}, {7, 1}, {8, 10000}, {9, 42}, {10, 7}, {6, 0}, {1, 0}};
    for (const row& r : rows) {
        Serve(Get_BRVN_service, r.o);
        EXPECT_EQ(line_value.value, r.value) << r.o;
        EXPECT_EQ(line_value.kind, LINE_KIND_INT);
    }
    // The list row and the selection are globals that outlive this test, so they are put back for
    // the next one.
    sel_list[2] = {};
    current_evaporator = 1;
}

// A reading of 0 to 5 maps to 0 to 100 percent, 20 percent per unit: 2.6 gives 52%. Readings
// outside are held at the ends, so -1 gives 0% and 9 gives 100%.
TEST_F(ControllerGets, DoorPositionClampsToItsRange)
{
    cur_dim.index[DIM_CA] = 1;
    const int bp = Allocate(rfct_door_position, 1, 1, 1);
    ASSERT_EQ(Db_putval(301, Db_point_type_pnum(2, 0), BPINDEX, bp), AOK);
    struct row {
        float reading;
        const char* text;
    } rows[] = {{-1.0f, "0%"}, {0.0f, "0%"}, {2.6f, "52%"}, {4.9f, "98%"}, {5.0f, "100%"}, {9.0f, "100%"}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putfval(r.reading, anlg_current_value, BPINDEX, bp), AOK);
        EXPECT_EQ(Serve(Get_door_position, 0), r.text) << r.reading;
    }
}

TEST_F(ControllerGets, ListRowTemperaturesOfQuenlarAndCarrierNodes)
{
    EXPECT_EQ(Serve(Get_qnlar_temp, 0), "*    ") << "no node in the row";
    EXPECT_EQ(Serve(Get_carrier_temp, 0), "*    ");
    const int node = Allocate(hvac_ct_addr, UNIT);
    ASSERT_EQ(Db_putval(node, list_mmi_bp, 1), AOK);
    Record(hvac_ct_nvotemps, node, {{6, 0xD5}, {7, 0x02}});
    // The unit text is taken from the phrase list, so the expectation follows that list's wording.
    EXPECT_EQ(Serve(Get_qnlar_temp, 0), std::string("72.5") + Get_list_text(LIS_UNITS, 3) + " ");
    Record(hvac_ct_nvotemps, node, {{6, 0xFF}, {7, 0x7F}});
    // A row shows the padded asterisk for 0x7FFF, where Get_QNLAR_current_temps shows n/a.
    EXPECT_EQ(Serve(Get_qnlar_temp, 0), "*    ") << "not available";
}

}  // namespace

}  // namespace gets_controllers_test_file
