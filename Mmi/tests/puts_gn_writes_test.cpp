// The value entry of a generic networked device: on/off, list, integer and float values with
// the display-unit conversions and the description's limits, the text of a changed value, a
// value equal to the cached one (sent again, reported unchanged), refusals that write nothing,
// and the point reference that names the node on the HVAC and pack screens.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/puts_gn_writes.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "network/devices/device_library.h"
#include "network/devices/device_slot.h"
#include "network/devices/device_views.h"
#include "network/nodes/node_requests.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_gn_writes_test_file {

namespace {

using cond_test::Conditions_fixture;

// Also the first index of rfct_type and rfgn_addr and the index of rfgn_pack, so the evaporator's
// node and the pack controller's node belong to the same group.
constexpr int SG = 1;
constexpr uint16_t SCREEN_EVAP_DETAIL_GRID = 5683;
constexpr uint16_t SCREEN_PACK_GRID_CONFIG = 5825;
constexpr uint16_t SCREEN_HVAC_GENERIC_PARAMETERS = 5927;

// Parameters of the test description (0-based): plain integer, temperature, pressure,
// temperature difference, a float temperature, a listed value.
constexpr int P_PLAIN = 0, P_TEMP = 1, P_PRES = 2, P_DIFF = 3, P_FLOAT_TEMP = 4, P_LIST = 5;

// Gives every test one generic node at group 1, circuit 1, case 1, tied to a hand-filled
// description in slot 1. A test puts its entry in the global line_value, calls
// Put_generic_device_value, then compares the cached value, the message line and node_request.
class GnWrites : public Conditions_fixture {
protected:
    int node = 0;

    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
        // These parameters get Accept as their change hook before the first Db_putval below, so
        // the writes in SetUp and in the tests go through it.
        for (uint16_t p : {octl_generic_file_idx, octl_generic_value, rfct_type, rfct_num_of_circuits,
                           syst_mmiunits_temp, syst_mmiunits_pres})
            db_change_hook_override[Db_pidx(p)] = Accept;
        Clear_device_slots();
        node_request = {};
        // The screen decides which point reference finds the node. This one leads to rfgn_addr,
        // indexed by the group, circuit and case set in cur_dim; DIM_AH serves the HVAC screen in
        // the last test.
        current_screen_id = SCREEN_EVAP_DETAIL_GRID;
        cur_dim.index[DIM_SG] = SG;
        cur_dim.index[DIM_CT] = 1;
        cur_dim.index[DIM_CA] = 1;
        cur_dim.index[DIM_AH] = 1;
        ASSERT_EQ(Db_putval(1, rfct_num_of_circuits, SG), AOK);
        ASSERT_EQ(Db_putval(6, rfct_type, SG, 1), AOK);
        // Writing BP_ALLOCATE makes the parameter hold a newly given point number, which is why it
        // is read back on the next line instead of being assumed. A failed ASSERT here ends SetUp,
        // and gtest then skips the test body.
        ASSERT_EQ(Db_putval(BP_ALLOCATE, rfgn_addr, SG, 1, 1), AOK);
        node = Db_getval(rfgn_addr, SG, 1, 1);
        ASSERT_GT(node, 0);
        // The node's file index and the slot filled below are both 1, the slot number the tests
        // pass. Slots count from 1: the refusal test expects an error for slot 0.
        ASSERT_EQ(Db_putval(1, octl_generic_file_idx, BPINDEX, node), AOK);
        Give_generic_address(node, 12);
        device_slot& s = *Device_slot(1);
        s.loaded = 1;
        s.par_count = 6;
        // In the order of the P_ constants: P_TEMP has code 4, P_PRES 2, P_DIFF 16 and
        // P_FLOAT_TEMP 3. A new parameter needs an entry here, a P_ constant and a larger
        // par_count.
        const uint8_t units[] = {0, 4, 2, 16, 3, 0};
        for (int p = 0; p < 6; ++p) {
            s.par_units[p] = units[p];
            // The limits apply to the number that would be stored, after conversion. For a float
            // that is tenths, so 2000 allows an entry up to 200.0 on P_PLAIN.
            s.par_min[p] = -2000;
            s.par_max[p] = 2000;
        }
        // The list number is one more than its index: 2 refers to dyn_list[1]. The operator enters
        // a position counted from 0 and the value at that position is stored, so entering 1 stores
        // 20.
        s.par_list[P_LIST] = 2;
        s.dyn_list[1].count = 3;
        s.dyn_list[1].value[0] = 10;
        s.dyn_list[1].value[1] = 20;
        s.dyn_list[1].value[2] = 0;
    }
    // The slots, node_request and current_screen_id are globals that outlive the fixture, so they
    // are put back before the base class finishes.
    void TearDown() override
    {
        Clear_device_slots();
        node_request = {};
        current_screen_id = 5616;
        Conditions_fixture::TearDown();
    }

    static void Enter_int(int32_t v)
    {
        line_value.kind = LINE_KIND_INT;
        line_value.value = v;
    }
    static void Enter_float(float f)
    {
        line_value.kind = LINE_KIND_FLOAT;
        // The float's bits are copied into the integer field unchanged. An assignment would
        // convert the number instead, turning 21.37 into 21.
        std::memcpy(&line_value.value, &f, sizeof f);
    }
    // Parameters are 0-based in the description but 1-based as an index of octl_generic_value,
    // hence p + 1.
    int32_t Cached(int p) const { return Db_getval(octl_generic_value, node, p + 1); }
};

TEST_F(GnWrites, ValuesAreConvertedToTheDeviceUnitsAndCached)
{
    struct row {
        int kind, param;
        bool is_float;
        double entered;
        int32_t temp_units, pres_units;
        int32_t stored;
        const char* text;
    } rows[] = {
        {GN_PUT_FLOAT, P_PLAIN, true, 21.37, 3, 1, 214, "21.4"},
        {GN_PUT_FLOAT, P_FLOAT_TEMP, true, 21.3, 4, 1, 703, "70.3"},
        {GN_PUT_FLOAT, P_FLOAT_TEMP, true, 21.3, 3, 1, 213, "21.3"},
        {GN_PUT_FLOAT, P_PLAIN, true, -2.25, 3, 1, -23, "-2.3"},
        {GN_PUT_INTEGER, P_TEMP, false, 20, 4, 1, 68, "68"},
        {GN_PUT_INTEGER, P_TEMP, false, -10, 4, 1, 14, "14"},
        {GN_PUT_INTEGER, P_TEMP, false, 20, 3, 1, 20, "20"},
        {GN_PUT_INTEGER, P_PRES, false, 2, 3, 2, 29, "29"},
        {GN_PUT_FLOAT, P_PRES, true, 2.0, 3, 2, 290, "29.0"},
        {GN_PUT_INTEGER, P_DIFF, false, 5, 4, 1, 9, "9"},
        {GN_PUT_INTEGER, P_LIST, false, 1, 3, 1, 20, "20"},
        {GN_PUT_ONOFF, P_PLAIN, false, 7, 3, 1, 1, "1"},
        {GN_PUT_ONOFF, P_LIST, false, 2, 3, 1, 0, "0"},
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.temp_units, syst_mmiunits_temp), AOK);
        ASSERT_EQ(Db_putval(r.pres_units, syst_mmiunits_pres), AOK);
        // -999 differs from every stored value in the table, so each row is a real change. Were
        // the cache already equal, the call would return 0.
        ASSERT_EQ(Db_putval(-999, octl_generic_value, node, r.param + 1), AOK);
        if (r.is_float) Enter_float(float(r.entered));
        else Enter_int(int32_t(r.entered));
        char text[16] = "untouched";
        EXPECT_EQ(Put_generic_device_value(text, sizeof text, r.kind, 1, r.param), 1) << r.text;
        EXPECT_EQ(Cached(r.param), r.stored) << r.text;
        EXPECT_STREQ(text, r.text);
    }
}

// A refusal must leave four things alone: the cache, the caller's text buffer, the node request
// and, as the return value, 0. The two huge temperatures guard the conversion: 2000000000 becomes
// 3600000032, which does not fit 32 bits and would wrap to a negative number, giving the wrong
// message. The list rows are judged by position, so with three entries 3 is already too large.
TEST_F(GnWrites, RefusedValuesWriteNothing)
{
    struct row {
        int kind, slot, param;
        int32_t entered;
        const char* why;
        const char* told;
    } rows[] = {
        {GN_PUT_INTEGER, 1, P_PLAIN, -2001, "below the minimum", "Invalid: Less than min."},
        {GN_PUT_INTEGER, 1, P_PLAIN, 2001, "above the maximum", "Invalid: Greater than max."},
        {GN_PUT_INTEGER, 1, P_LIST, 3, "past the list's end", "Invalid: Greater than max."},
        {GN_PUT_INTEGER, 1, P_LIST, -1, "before the list", "Invalid: Less than min."},
        {GN_PUT_INTEGER, 1, P_TEMP, 2000000000, "too large to convert", "Invalid: Greater than max."},
        {GN_PUT_INTEGER, 1, P_TEMP, -2000000000, "too small to convert", "Invalid: Less than min."},
        {GN_PUT_INTEGER, 0, P_PLAIN, 5, "slot 0", "Error"},
        {GN_PUT_INTEGER, 11, P_PLAIN, 5, "slot 11", "Error"},
        {GN_PUT_INTEGER, 1, 300, 5, "parameter past the description", "Error"},
        {GN_PUT_INTEGER, 1, -1, 5, "negative parameter", "Error"},
    };
    ASSERT_EQ(Db_putval(4, syst_mmiunits_temp), AOK);
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(-999, octl_generic_value, node, P_PLAIN + 1), AOK);
        ASSERT_EQ(Db_putval(-999, octl_generic_value, node, P_LIST + 1), AOK);
        ASSERT_EQ(Db_putval(-999, octl_generic_value, node, P_TEMP + 1), AOK);
        Enter_int(r.entered);
        // Emptied for each row, so that the text found afterwards comes from this call and not
        // from the row before.
        Show_msg_line("");
        char text[16] = "untouched";
        EXPECT_EQ(Put_generic_device_value(text, sizeof text, r.kind, r.slot, r.param), 0) << r.why;
        EXPECT_NE(std::string(msg_line.text).find(r.told), std::string::npos) << r.why << ": " << msg_line.text;
        EXPECT_EQ(Cached(P_PLAIN), -999) << r.why;
        EXPECT_EQ(Cached(P_LIST), -999) << r.why;
        EXPECT_EQ(Cached(P_TEMP), -999) << r.why;
        EXPECT_STREQ(text, "untouched") << r.why;
        // node_request was cleared in SetUp and is not reset between rows, so a message sent by an
        // earlier row would still show here.
        EXPECT_EQ(node_request.msg_code, 0) << r.why;
    }
    // The value 5 is within the limits, so only the kind of the line can cause the refusal. The
    // call also has to cope with a null text buffer of size 0.
    for (uint32_t kind : {LINE_KIND_TEXT, LINE_KIND_GRAPHIC}) {
        line_value.kind = kind;
        line_value.value = 5;
        EXPECT_EQ(Put_generic_device_value(nullptr, 0, GN_PUT_INTEGER, 1, P_PLAIN), 0) << "a line of kind " << kind;
    }
    EXPECT_EQ(Cached(P_PLAIN), -999);
    Show_msg_line("");
    // Infinity has no integer equivalent and converting it to one is undefined in C++, so the
    // limit has to be checked before the conversion. It is reported as too large.
    Enter_float(std::numeric_limits<float>::infinity());
    EXPECT_EQ(Put_generic_device_value(nullptr, 0, GN_PUT_FLOAT, 1, P_PLAIN), 0);
    EXPECT_NE(std::string(msg_line.text).find("Invalid: Greater than max."), std::string::npos) << msg_line.text;
    EXPECT_EQ(Cached(P_PLAIN), -999);
    // A float past the limit in tenths: 200.1 is 2001 tenths, above 2000.
    Show_msg_line("");
    Enter_float(200.1f);
    EXPECT_EQ(Put_generic_device_value(nullptr, 0, GN_PUT_FLOAT, 1, P_PLAIN), 0);
    EXPECT_NE(std::string(msg_line.text).find("Invalid: Greater than max."), std::string::npos) << msg_line.text;
    EXPECT_EQ(Cached(P_PLAIN), -999);

    Show_msg_line("");
    Enter_int(5);
    // The entry, slot and parameter are all good here; the put kind 3 is what gets refused.
    EXPECT_EQ(Put_generic_device_value(nullptr, 0, 3, 1, P_PLAIN), 0);
    EXPECT_NE(std::string(msg_line.text).find("Error"), std::string::npos) << msg_line.text;
    EXPECT_EQ(Cached(P_PLAIN), -999);

    // A good value while a node request waits for its answer: the device is not ready, so the
    // value is not sent, not cached, and the line says so.
    Show_msg_line("");
    node_request.busy = 1;
    char text[16] = "untouched";
    EXPECT_EQ(Put_generic_device_value(text, sizeof text, GN_PUT_INTEGER, 1, P_PLAIN), 0);
    node_request.busy = 0;
    EXPECT_EQ(Cached(P_PLAIN), -999);
    EXPECT_STREQ(text, "untouched");
    EXPECT_NE(std::string(msg_line.text).find("Error"), std::string::npos) << msg_line.text;
    EXPECT_EQ(node_request.msg_code, 0) << "nothing was sent";
}

// Returning 0 does not by itself mean a refusal: a value equal to the cached one is also reported
// as 0 with the text untouched, although it is sent. Only the request's message code tells the two
// apart here.
TEST_F(GnWrites, TheSameValueIsSentAgainButReportedUnchanged)
{
    ASSERT_EQ(Db_putval(12, dbsy_octl_gn_bdpt_num, rfgn_addr, SG, 1, 1), AOK);
    ASSERT_EQ(Db_putval(5, octl_generic_value, node, P_PLAIN + 1), AOK);
    Enter_int(5);
    char text[16] = "untouched";
    EXPECT_EQ(Put_generic_device_value(text, sizeof text, GN_PUT_INTEGER, 1, P_PLAIN), 0);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(Cached(P_PLAIN), 5);
    // SetUp cleared node_request, so 890 can only have been left by this write.
    EXPECT_EQ(node_request.msg_code, 890) << "written to the node all the same";
}

TEST_F(GnWrites, TheScreenChoosesThePointReferenceOfTheNode)
{
    // A second generic node as the HVAC unit's and as the pack controller of group 1.
    ASSERT_EQ(Db_putval(BP_ALLOCATE, hvgn_addr, 1), AOK);
    const int hvac = Db_getval(hvgn_addr, 1);
    ASSERT_GT(hvac, 0);
    // Were two nodes the same point, the loop below could not tell which reference the screen had
    // chosen.
    ASSERT_NE(hvac, node);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfgn_pack, SG), AOK);
    const int pack = Db_getval(rfgn_pack, SG);
    ASSERT_GT(pack, 0);
    Give_generic_address(hvac, 13);
    Give_generic_address(pack, 14);
    struct row {
        uint16_t screen;
        int written;
    } rows[] = {{SCREEN_HVAC_GENERIC_PARAMETERS, hvac}, {SCREEN_PACK_GRID_CONFIG, pack}, {SCREEN_EVAP_DETAIL_GRID, node}};
    for (const row& r : rows) {
        // All three caches restart at 0, so 42 is a change for whichever node is chosen and the 42
        // of the previous row cannot pass for this one's.
        for (int n : {node, hvac, pack}) ASSERT_EQ(Db_putval(0, octl_generic_value, n, 1), AOK);
        current_screen_id = r.screen;
        Enter_int(42);
        EXPECT_EQ(Put_generic_device_value(nullptr, 0, GN_PUT_INTEGER, 1, P_PLAIN), 1) << r.screen;
        // Checking all three nodes also catches a write to the wrong one: on the HVAC screen hvac
        // must hold 42 while node and pack stay 0.
        for (int n : {node, hvac, pack})
            EXPECT_EQ(Db_getval(octl_generic_value, n, 1), n == r.written ? 42 : 0) << r.screen << " node " << n;
    }
}

}  // namespace

}  // namespace puts_gn_writes_test_file
