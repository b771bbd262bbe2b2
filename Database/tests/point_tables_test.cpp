// Object names and derived point tables: designators, the unit title, the rebuild of the point
// lists from a configured database, the ownership tables and the calculated-point order.
#include <cstring>
#include <string>

#include "Database/board_points.h"
#include "hooks/bp_num_hook.h"
#include "Database/point_tables.h"
#include "Database/tests/engine_fixture.h"
#include "kernel/text_utils.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace point_tables_test_file {

namespace {

using engine_test::Store;
using engine_test::Stored;

class PointTables : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        Db_rebuild_points();
    }
    void TearDown() override
    {
        ok_to_access_db = false;
        this_38_addr = 0;
        Engine::TearDown();
    }
    static void Set_number(int type, int slot, uint16_t n)
    {
        Store<uint16_t>(point_type_rec[type].pnum[0], uint32_t(slot - 1), n);
    }
    static bp_info Info(int cls, int slot)
    {
        bp_info r;
        std::memcpy(&r, pdef[Db_pidx(dbsy_point_info)].value + (cls * 255 + slot - 1) * 8, 8);
        return r;
    }
    static uint8_t Count(int row, int form, int node)
    {
        return Stored<uint8_t>(dbsy_point_count, uint32_t((row * 23 + form) * 120 + node - 1));
    }
    static bool Bit(uint16_t pnum, uint32_t byte_offset, int n)
    {
        return Bit_test_msb(pdef[Db_pidx(pnum)].value + byte_offset, unsigned(n)) != 0;
    }
    // A formula line: code, operand.
    static void Line(int p, int k, uint8_t code, int16_t operand)
    {
        uint8_t* line = pdef[Db_pidx(cal_formula_line)].value + ((p - 1) * 13 + (k - 1)) * 8;
        std::memset(line, 0, 8);
        line[0] = code;
        std::memcpy(line + 2, &operand, 2);
    }
    static int16_t Operand(int p, int k)
    {
        int16_t v;
        std::memcpy(&v, pdef[Db_pidx(cal_formula_line)].value + ((p - 1) * 13 + (k - 1)) * 8 + 2, 2);
        return v;
    }
};

TEST_F(PointTables, DesignatorsByDimension)
{
    Store<uint8_t>(refr_sctn_grp_index, 1 * 5 + 1, 3);  // rack 2, position 2: suction group 3
    Store<uint8_t>(rfct_subc_index, 2 * 40 + 6, 4);     // group 3, position 7: circuit id 4
    struct designator_case {
        uint16_t pnum;
        int i1, i2, i3;
        const char* text;
    } cases[] = {
        {rfct_clean, 3, 5, 0, "RK02SG03CT05"},  // a suction group by its rack
        {rfcd_fan_outp, 2, 3, 0, "RK02FN03"},
        {rfsc_outp, 4, 2, 0, "RK02SG03CT07SS02"},  // a circuit id by rack, group and position
        {rfct_clean, 5, 1, 0, "RK00SG05CT01"},     // no rack lists the group
        {refr_num_of_racks, 1, 0, 0, ""},          // no dimensions
        {999, 1, 0, 0, ""},
    };
    for (const designator_case& c : cases) {
        char out[17];
        Db_designator(out, c.pnum, c.i1, c.i2, c.i3);
        EXPECT_STREQ(out, c.text) << c.pnum;
    }
}

TEST_F(PointTables, UnitTitleJoinsTheNames)
{
    ok_to_access_db = true;
    this_38_addr = 3;
    struct title_case {
        const char* store;
        const char* unit;
        const char* title;
    } cases[] = {
        {"", "", "Win 430, Unit 3"},
        {"Store 9", "", "Store 9, Unit 3"},
        {"", "Rack house", "Win 430, Rack house"},
        {"Store 9", "Rack house", "Store 9, Rack house"},
        {"ABCDEFGHIJKLMNO", "abcdefghijklmn", "ABCDEFGHIJKLMNO abcdefghijklmn"},  // total 31
        {"ABCDEFGHIJKLMNO", "abcdefghijklmno", "ABCDEFGHIJKLMNOabcdefghijklmno"}, // total 32
    };
    for (const title_case& c : cases) {
        ASSERT_EQ(Db_puts(c.store, syst_store_name), AOK);
        ASSERT_EQ(Db_puts(c.unit, syst_qrc38_name), AOK);
        char title[31];
        Db_unit_title(title);
        EXPECT_STREQ(title, c.title);
    }
}

TEST_F(PointTables, StoredValueNeedsAPlausibleImage)
{
    std::memset(db_image, 0, 16);
    EXPECT_EQ(Db_stored_value(syst_store_name), nullptr);
    // A valid header over the layout records the defaults describe.
    const uint32_t signature = 0x0569FE5E, version = 2077;
    const uint16_t number_pidx = uint16_t(Db_pidx(parm_number));
    const int32_t offset = 256;
    std::memcpy(db_image, &signature, 4);
    std::memcpy(db_image + 4, &version, 4);
    std::memcpy(db_image + 8, &number_pidx, 2);
    std::memcpy(db_image + 12, &offset, 4);
    EXPECT_EQ(Db_stored_value(syst_store_name), pdef[Db_pidx(syst_store_name)].value);
    EXPECT_EQ(Db_stored_value(dbsy_point_list), nullptr);  // a working value is not stored
    std::memset(db_image, 0, 16);
    this_38_addr = 4;
    char title[31];
    Db_unit_title(title);  // before start-up, without an image
    EXPECT_STREQ(title, "Win 430, Unit 4");
}

TEST_F(PointTables, RebuildFromAConfiguredDatabase)
{
    Set_number(0, 1, 1234);   // XJT node 34 module 2 point 1
    Set_number(0, 2, 2234);   // same module, point 2
    Set_number(1, 3, 9234);   // relay on the same module
    Set_number(0, 4, 33105);  // controller 105 point 1
    Set_number(0, 5, 503);    // board 3 channel 3
    Set_number(0, 6, 0);      // allocated, no address
    Set_number(2, 1, 65007);  // sensor fed by calculated point 7
    Set_number(16, 1, 105);   // generic device on the controller's node
    Set_number(5, 2, 7);      // rooftop unit at node 7
    Store<uint8_t>(mis_ro, 0, 3);
    Store<uint8_t>(digi_bcast, 4, 2);  // point 5 is received: not polled
    Db_rebuild_bp_lists();

    EXPECT_EQ(Stored<uint8_t>(dbsy_xjt_bp_index, (33 * 9 + 1) * 28 + 0), 1);
    EXPECT_EQ(Stored<uint8_t>(dbsy_xjt_bp_index, (33 * 9 + 1) * 28 + 8), 3);
    EXPECT_EQ(Stored<uint8_t>(dbsy_ctl_bp_index, 104 * 28 + 0), 4);
    EXPECT_EQ(Stored<uint8_t>(dbsy_digi_oi_bp_index, 2 * 16 + 2), 5);
    EXPECT_EQ(Stored<uint8_t>(dbsy_cal_bp_index, 6), 1);
    EXPECT_EQ(Stored<uint8_t>(dbsy_cal_node_type, 6), 2);
    EXPECT_EQ(Stored<uint8_t>(dbsy_octl_gn_bp_index, 104), 1);
    EXPECT_EQ(Stored<uint8_t>(dbsy_octl_rt_bp_index, 6), 2);

    EXPECT_EQ(Count(0, 20, 34), 3);
    EXPECT_EQ(Count(1, 20, 34), 3);
    EXPECT_EQ(Count(0, 0, 3), 1);
    EXPECT_EQ(Count(1, 0, 3), 0);  // received points are not polled
    EXPECT_EQ(Count(1, 16, 105), 1);
    EXPECT_EQ(Stored<uint8_t>(dbsy_board_count, 20), 1);
    EXPECT_EQ(Stored<uint8_t>(dbsy_board_count, 21), 1);
    EXPECT_EQ(Stored<uint8_t>(dbsy_board_count, 16), 1);  // the device shares the controller
    EXPECT_EQ(Stored<uint8_t>(dbsy_board_count, 22), 1);
    EXPECT_EQ(Stored<uint8_t>(dbsy_board_count, 5), 1);
    EXPECT_EQ(Stored<uint8_t>(dbsy_board_count, 0), 0);
    EXPECT_EQ(Stored<uint8_t>(dbsy_board_count_total), 5);
    const uint8_t* modules = pdef[Db_pidx(dbsy_module_list)].value;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(modules), 9),
              std::string("\x14\x22\x02\x10\x69\x0a\x05\x07\x00", 9));

    const bp_info relay = Info(PCLASS_DIGITAL, 3);
    EXPECT_EQ(relay.type, 1);
    EXPECT_EQ(relay.form, 20);
    EXPECT_EQ(relay.letter, 'a');
    EXPECT_EQ(Info(PCLASS_DIGITAL, 6).form, 0xFF);  // allocated without address
    EXPECT_EQ(Info(PCLASS_ANALOG, 1).letter, 7);
    EXPECT_EQ(Stored<uint8_t>(dbsy_nclass_ntype, 255 + 4), 0);     // slot 5
    EXPECT_EQ(Stored<uint8_t>(dbsy_nclass_ntype, 255 + 2), 1);     // slot 3: the relay
    EXPECT_EQ(Stored<uint8_t>(dbsy_nclass_iotyp, 255 + 2), 20);
    EXPECT_EQ(Stored<uint8_t>(dbsy_nclass_ntype, 255 + 5), 0);     // slot 6, no address
    EXPECT_EQ(Stored<uint8_t>(dbsy_nclass_iotyp, 255 + 5), 0xFF);
    EXPECT_EQ(Stored<uint8_t>(dbsy_nclass_ntype, 255 + 6), 0xFF);  // slot 7 is free
    bp_info first;
    std::memcpy(&first, pdef[Db_pidx(dbsy_point_list)].value, 8);
    EXPECT_EQ(first.bpidx, 1);
    EXPECT_EQ(first.node, 34);
}

// A received input is not polled, but an output is driven whatever its broadcast flag says.
TEST_F(PointTables, ReceivedOutputsAreStillPolled)
{
    Set_number(0, 1, 1234);  // XJT node 34 module 2 point 1, received
    Set_number(1, 3, 9234);  // relay point 9 of the same module, flagged received as well
    Store<uint8_t>(digi_bcast, 0, 2);
    Store<uint8_t>(digi_bcast, 2, 2);
    Db_rebuild_bp_lists();
    EXPECT_EQ(Count(0, 20, 34), 2);
    EXPECT_EQ(Count(1, 20, 34), 1) << "the relay only";
    EXPECT_EQ(Stored<uint8_t>(dbsy_board_count, 20), 1);
}

TEST_F(PointTables, FullPointListLeavesTheRestOut)
{
    // 255 on/off inputs, 255 relays and 255 sensors, each on a board-channel address.
    for (int type = 0; type <= 2; ++type)
        for (int m = 1; m <= 255; ++m) {
            const int board = (m - 1) / 8 + 1, channel = (m - 1) % 8 + 1;
            Set_number(type, m, uint16_t(channel * 100 + board + 200));
        }
    Db_rebuild_bp_lists();
    // The 727th point is sensor 217: channel 1 of board 28.
    EXPECT_EQ(Stored<uint8_t>(dbsy_anlg_si_bp_index, 27 * 16 + 0), 0);
    EXPECT_EQ(Stored<uint8_t>(dbsy_anlg_si_bp_index, 26 * 16 + 7), 216);
    EXPECT_EQ(Count(0, 2, 28), 0);
    EXPECT_EQ(Count(0, 2, 27), 8);
    bp_info last;
    std::memcpy(&last, pdef[Db_pidx(dbsy_point_list)].value + 725 * 8, 8);
    EXPECT_EQ(last.type, 2);
    EXPECT_EQ(last.bpidx, 216);
}

TEST_F(PointTables, OwnershipRoundTripAndTags)
{
    // Rack 1 position 1 holds group 1; a case temperature and a door switch of circuit 5.
    Store<uint8_t>(refr_sctn_grp_index, 0, 1);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_case_temp, 1, 5, 1), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_box_door, 1, 5, 1), AOK);
    const int sensor = Db_getval(rfct_case_temp, 1, 5, 1);
    const int door = Db_getval(rfct_box_door, 1, 5, 1);
    ASSERT_EQ(Db_putval(333, almr_hi_case_temp, 1, 5, 1), AOK);
    Db_save_boot_tables(2);
    EXPECT_EQ(Stored<uint16_t>(boot_anlg_pnum, uint32_t(sensor - 1)), rfct_case_temp);
    EXPECT_EQ(Stored<uint8_t>(boot_anlg_dim2, uint32_t(sensor - 1)), 5);
    EXPECT_EQ(Stored<uint16_t>(boot_data_7161, uint32_t(sensor - 1)), 333);

    // The volatile references and settings are lost; the boot tables bring them back.
    Store<uint8_t>(rfct_case_temp, (0 * 40 + 4) * 15, 0);
    Store<uint8_t>(rfct_box_door, (0 * 40 + 4) * 15, 0);
    Store<uint16_t>(almr_hi_case_temp, (0 * 40 + 4) * 15, 0);
    Store<uint16_t>(dbsy_anlg_si_bdpt_num, 9, 0);  // an ownerless point without address
    Set_number(0, door, 503);
    Db_build_point_names(1);
    EXPECT_EQ(Db_getval(rfct_case_temp, 1, 5, 1), sensor);
    EXPECT_EQ(Db_getval(rfct_box_door, 1, 5, 1), door);
    EXPECT_EQ(Db_getval(almr_hi_case_temp, 1, 5, 1), 333);
    EXPECT_EQ(Stored<uint16_t>(dbsy_anlg_si_bdpt_num, 9), BP_NUM_FREE);
    char tag[18];
    ASSERT_EQ(Db_gets(tag, dbsy_digi_oi_bdpt_tag, BPINDEX, door), AOK);
    EXPECT_STREQ(tag, "RK01SG01CT05CA01");
    ASSERT_EQ(Db_gets(tag, dbsy_anlg_si_bdpt_tag, BPINDEX, sensor), AOK);
    EXPECT_STREQ(tag, "RK01SG01CT05CA01");  // number 0 with an owner: kept, retagged
    EXPECT_EQ(Stored<uint16_t>(dbsy_anlg_si_bdpt_num, uint32_t(sensor - 1)), 0);
}

TEST_F(PointTables, CalculatedPointCycleClearsTheOperand)
{
    Store<uint8_t>(cal_formula_units, 0, 2);  // points 1, 2 and 3 are logical
    Store<uint8_t>(cal_formula_units, 1, 2);
    Store<uint8_t>(cal_formula_units, 2, 2);
    Line(1, 1, 72, -2);  // point 1 reads point 2
    Line(2, 1, 72, -1);  // point 2 reads point 1: circular
    Line(2, 2, 'r', 0);  // and has a schedule
    Line(3, 1, 72, -9);  // point 3 reads an undefined point
    Db_rebuild_points();
    EXPECT_EQ(Operand(1, 1), -2);
    EXPECT_EQ(Operand(2, 1), 0);
    EXPECT_EQ(Operand(3, 1), 0);
    EXPECT_EQ(Stored<uint8_t>(cal_depend_order, 0), 2);
    EXPECT_EQ(Stored<uint8_t>(cal_depend_order, 1), 1);
    EXPECT_EQ(Stored<uint8_t>(cal_depend_order, 2), 3);
    EXPECT_EQ(Stored<uint8_t>(cal_depend_order, 3), 0);
    EXPECT_TRUE(Bit(cal_depend_per_calpt, 1 * 28, 0));  // point 2 is read by point 1
    EXPECT_TRUE(Bit(cal_recalc_per_calpt, 1 * 28, 0));
    EXPECT_FALSE(Bit(cal_depend_per_calpt, 0, 1));
    EXPECT_TRUE(Bit(cal_recalc_per_minute, 0, 1));
    EXPECT_TRUE(Bit(dbsy_calc_pt_pending, 0, 2));
    Db_rebuild_points();  // a second rebuild finds nothing left to clear
    EXPECT_EQ(Operand(1, 1), -2);
}

TEST_F(PointTables, OutputsFollowTheirControlPoints)
{
    Set_number(0, 4, 1334);  // an on/off input on XJT node 34 module 3
    Set_number(1, 9, 503);   // the relay of output 1
    Store<uint8_t>(cal_formula_units, 4, 2);
    Line(5, 1, 72, 4);       // point 5 reads the input
    Store<uint8_t>(mis_ro, 0, 9);
    Store<int16_t>(mis_ro_oi_control_point, 0, -5);
    Store<uint8_t>(mis_ro, 1, 9);
    Store<int16_t>(mis_ro_oi_control_point, 1, -40);  // an undefined point
    Db_rebuild_points();
    EXPECT_EQ(Stored<uint8_t>(cal_depend_order, 0), 5);
    EXPECT_EQ(Stored<uint8_t>(cal_depend_order, 1), 97);
    EXPECT_EQ(Stored<uint8_t>(cal_depend_order, 2), 98);
    EXPECT_EQ(Stored<int16_t>(mis_ro_oi_control_point, 1), 0);
    EXPECT_TRUE(Bit(cal_recalc_per_bpidx, (255 + 3) * 28, 4));
    EXPECT_TRUE(Bit(cal_recalc_per_status_mod, (2 * 120 + 33) * 12, 4));
    EXPECT_TRUE(Bit(cal_recalc_per_calpt, 4 * 28, 96));
}

}  // namespace

}  // namespace point_tables_test_file
