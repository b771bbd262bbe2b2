// Node list lines of the device network and the I/O module lines of a communication module
// node, including the simulated module of a desktop controller.
#include <gtest/gtest.h>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/gets_fixture.h"
#include "kernel/system.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_network_nodes_test_file {

namespace {

using gets_test::Gets_fixture;

// Writes known records into the database, serves one line function for a given row, then compares
// the text or number it produced. The first tests check node lines that find their record through
// a list. The later ones work on one fixed node, whose status bytes and type records are filled by
// helpers before a line is served. unit_type and the CPU type then decide whether a module line
// shows those records or simulated values.
class NetworkNodeGets : public Gets_fixture {};

TEST_F(NetworkNodeGets, SubnetLineNineAlsoCountsTheSpareSubnet)
{
    const int subnets[] = {1, 9, 15, 9, 2};
    ASSERT_EQ(Db_putval(5, ndb_no_nodes), AOK);
    for (int n = 0; n < 5; ++n) ASSERT_EQ(Db_putval(subnets[n], ndb_subnet, n + 1), AOK);
    struct subnet_case {
        uint16_t o;
        int32_t count;
    };
    for (const subnet_case c : {subnet_case{1, 1}, {2, 1}, {9, 3}, {15, 1}, {3, 0}}) {
        Serve(Get_node_subnet, 0, c.o);
        EXPECT_EQ(line_value.value, c.count) << c.o;
    }
}

TEST_F(NetworkNodeGets, GenericNodeLineShowsVersionAsTwoPairs)
{
    // Element 1 holds the row count, so row r reads element r + 1. The stored node index is
    // zero-based: 0 selects record 1 of the ndb fields.
    ASSERT_EQ(Db_putval(1, list_arg1, 1), AOK);
    ASSERT_EQ(Db_putval(0, list_arg1, 2), AOK);  // row 1: node index 0
    ASSERT_EQ(Db_putval(12, ndb_addr, 1), AOK);
    ASSERT_EQ(Db_puts("MV430", ndb_generic_model_id, 1), AOK);
    ASSERT_EQ(Db_puts("0207", ndb_generic_model_version, 1), AOK);
    Serve(Generic_IO_info, 0, 1);
    EXPECT_EQ(Text(), " 12  MV430     Uncfg             02.07");
    Serve(Generic_IO_info, 0, 2);   // beyond the list's count
    EXPECT_EQ(Text(), "");
}

TEST_F(NetworkNodeGets, UnknownNodeIdInHex)
{
    ASSERT_EQ(Db_putval(1, list_count), AOK);
    // Here the count is in list_count and row 1 reads element 1. Its value 2 is again zero-based,
    // so the id bytes belong in record 3.
    ASSERT_EQ(Db_putval(2, list_arg1, 1), AOK);
    // Bytes below 0x10 check that each one keeps two digits, as 04 and 06 do.
    const int id[] = {0x00, 0x1f, 0xa0, 0x33, 0x04, 0xb5, 0x06, 0xff};
    for (int k = 0; k < 8; ++k) ASSERT_EQ(Db_putval(id[k], ndb_id_string, 3, k + 1), AOK);
    Serve(Get_unknown_node_id, 0, 1);
    EXPECT_EQ(Text(), "0x001fa03304b506ff hex");
    Serve(Get_unknown_node_id, 0, 2);   // beyond the list
    EXPECT_EQ(Text(), "");
    Serve(Get_unknown_node_id, 0, 0);
    EXPECT_EQ(Text(), "");
}

class IoModuleGets : public Gets_fixture {
protected:
    static constexpr int NODE = 2;
    void SetUp() override
    {
        Gets_fixture::SetUp();
        ASSERT_EQ(Db_putval(NODE, list_dim1), AOK);
        ASSERT_EQ(Db_putval(9, list_count), AOK);
    }
    // Module j of the node reports type code `code` through type record j.
    void Module_type(int j, int code)
    {
        // Type record j is reached through this index, so the line needs both the index and the
        // type bytes.
        ASSERT_EQ(Db_putval(j, ndb_xjt_module_index, NODE, j), AOK);
        // High byte first: 352 is stored as 1 and 96.
        ASSERT_EQ(Db_putval(code / 256, ndb_xjt_mdidx_type_string, j, 2), AOK);
        ASSERT_EQ(Db_putval(code % 256, ndb_xjt_mdidx_type_string, j, 3), AOK);
    }
    // Status: module bits of mask answering, reported modules.
    void Status(uint32_t mask, int reported)
    {
        uint8_t s[12] = {};
        // Least significant byte first, so module j answers when bit j - 1 is set.
        for (int k = 0; k < 4; ++k) s[k] = uint8_t(mask >> (8 * k));
        s[6] = 3;
        s[7] = 1;
        s[8] = 17;
        s[10] = uint8_t(reported);
        ASSERT_EQ(Db_puta(s, dbsy_qr7_status, NODE), AOK);
    }
};

TEST_F(IoModuleGets, ModuleTypesAndMeasurementColumns)
{
    unit_type = UNIT_CONTROLLER;
    ASSERT_EQ(Db_putval(1, syst_38_cpu_type), AOK);
    // Only module 1 answers, but 1 and 2 are reported. The middle flag follows the reported count,
    // and the last flag is Y where the mask bit is clear.
    Status(0x1, 2);
    Module_type(1, 149);
    Module_type(2, 352);
    uint8_t r[17] = {};
    r[10] = 0x10;
    r[11] = 0x27;  // 10000 mV
    ASSERT_EQ(Db_puta(r, dbsy_qr7_mod_status, NODE, 2), AOK);
    Serve(QR7_Module_Info, 0, 1);
    EXPECT_EQ(Text(), "1 4STEP  N Y    N   N/A   N/A  N/A  N/A");
    Serve(QR7_Module_Info, 0, 2);
    EXPECT_EQ(Text(), "2 8DO    N Y    Y   10.0  N/A  N/A  N/A");
    // The 10000 mV bytes are still in place, yet this marker turns all four measurements into
    // stars.
    r[16] = 0xFF;
    ASSERT_EQ(Db_puta(r, dbsy_qr7_mod_status, NODE, 3), AOK);
    Serve(QR7_Module_Info, 0, 3);    // not reported, no data yet
    EXPECT_EQ(Text(), "3        N N    Y   ***   ***  ***  ***");

    struct byte_case {
        void (*member)();
        int32_t shown;
    };
    for (const byte_case c : {byte_case{QR7CM_state, 3}, {QR7CM_state_cmd, 1}, {QR7CM_error, 17}}) {
        Serve(c.member);
        EXPECT_EQ(line_value.value, c.shown);
    }
}

TEST_F(IoModuleGets, DesktopControllerShowsTheSimulatedAnalogModule)
{
    unit_type = UNIT_CONTROLLER;
    // With CPU type 0 a controller shows 8AI although no type record was written.
    ASSERT_EQ(Db_putval(0, syst_38_cpu_type), AOK);
    Status(0x3, 2);
    struct sim_case {
        int temp_unit;
        const char* shown;
    };
    // Only the temperature follows the unit setting: 31.0 * 9 / 5 + 32 = 87.8.
    const sim_case cases[] = {{4, "1 8AI    N Y    N   34.6  11.9 5.0 31.0C"},
                              {3, "1 8AI    N Y    N   34.6  11.9 5.0 87.8F"}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.temp_unit, syst_mmiunits_temp), AOK);
        Serve(QR7_Module_Info, 0, 1);
        EXPECT_EQ(Text(), c.shown) << c.temp_unit;
    }
    // A gateway shows what the node reported: no data yet.
    uint8_t r[17] = {};
    r[16] = 0xFF;
    ASSERT_EQ(Db_puta(r, dbsy_qr7_mod_status, NODE, 1), AOK);
    unit_type = UNIT_GATEWAY;
    Serve(QR7_Module_Info, 0, 1);
    EXPECT_EQ(Text(), "1        N Y    N   ***   ***  ***  ***");
}

TEST_F(IoModuleGets, StatusSummaryMarksEachModule)
{
    ASSERT_EQ(Db_putval(NODE, list_arg1, 2), AOK);   // row 1
    // Mask 0x5 has bits 0 and 2 set, so module 2 is reported but shows Er.
    Status(0x5, 3);
    Serve(QR7_IO_Status, 0, 1);
    EXPECT_EQ(Text(), "  2    0/3    OK Er OK");
    Serve(QR7CM_addr_cfg_ins);
    EXPECT_EQ(Text(), "  2   0   3 ");
}

}  // namespace

}  // namespace gets_network_nodes_test_file
