// The watched alarms of a generic node (tick and untick, the 151st refused, watch all), the
// relay bits, and the configuration file: a written file read back gives the node the same
// relays, values, alarms and allocations; a file of another layout or cut short restores nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/entry_gn_screens.h"
#include "Mmi/screen_lists.h"
#include "Mmi/put/puts_gn_alarms.h"
#include "Mmi/put/txview_entry.h"
#include "Mmi/tests/gets_fixture.h"
#include "Mmi/value_format.h"
#include "flash/file_layer.h"
#include "network/devices/device_views.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_gn_alarms_test_file {

namespace {

using gets_test::Gets_fixture;

constexpr int NODE = 3;

class GnAlarms : public Gets_fixture {
protected:
    void SetUp() override
    {
        Gets_fixture::SetUp();
        cur_dim.index[DIM_OCTL] = NODE;
        cur_dim.index[DIM_DFILE] = 1;
        page_num = 1;
        draw_messagebox = erase_messagebox = 0;
    }
    void TearDown() override
    {
        Message_box(0, nullptr, nullptr, nullptr);
        mmi_filepath[0] = 0;
        bdpt_list_len = 0;
        Clear_device_slots();
        Gets_fixture::TearDown();
    }
    static int32_t Alarm(int i) { return Db_getval(octl_generic_alarm_list, NODE, i); }
    // The line shows device alarm a (the screen's parameter list entry 1).
    void Hide(int32_t a)
    {
        ASSERT_EQ(Db_putval(1, octl_generic_num_param_list), AOK);
        ASSERT_EQ(Db_putval(a, octl_generic_param_list, 1), AOK);
        line.o = 1;
        Set_alarm_hide();
    }
    // Distinct contents in every field of the file.
    static void Fill_node(int seed)
    {
        for (int i = 1; i <= GN_CFG_ALARMS; ++i) {
            ASSERT_EQ(Db_putval((i + seed) & 0x3F, octl_gn_annun_rlys_sel, NODE, i), AOK);
            ASSERT_EQ(Db_putval(i % 4, almg_generic_qr7, NODE, i), AOK);
            ASSERT_EQ(Db_putval(200 + i + seed, octl_generic_alarm_list, NODE, i), AOK);  // above 255 too
        }
        for (int i = 1; i <= GN_CFG_VALUES; ++i)
            ASSERT_EQ(Db_putval(int32_t(i * 100003 * (i % 2 ? -1 : 1)) + seed, octl_generic_value, NODE, i), AOK);
    }
    // The node has sensor input 2 and on/off input 5, allocated 0x0456 and 0x0789.
    static void Two_inputs()
    {
        ASSERT_EQ(Db_putval(9, octl_generic_si_bdpt, NODE, 2), AOK);
        ASSERT_EQ(Db_putval(0x0456, octl_generic_si_bdpt_alloc, NODE, 2), AOK);
        ASSERT_EQ(Db_putval(12, octl_generic_oi_bdpt, NODE, 5), AOK);
        ASSERT_EQ(Db_putval(0x0789, octl_generic_oi_bdpt_alloc, NODE, 5), AOK);
    }
    static std::vector<int32_t> Snapshot()
    {
        std::vector<int32_t> v;
        for (int i = 1; i <= GN_CFG_ALARMS; ++i) {
            v.push_back(Db_getval(octl_gn_annun_rlys_sel, NODE, i));
            v.push_back(Db_getval(almg_generic_qr7, NODE, i));
            v.push_back(Db_getval(octl_generic_alarm_list, NODE, i));
        }
        for (int i = 1; i <= GN_CFG_VALUES; ++i) v.push_back(Db_getval(octl_generic_value, NODE, i));
        return v;
    }
};

// The alarm screens of a node list every alarm of its description, sixteen a page, and drop a
// pending offer to retrieve the node's configuration.
TEST_F(GnAlarms, EntryListsTheDescriptionsAlarmsSixteenAPage)
{
    ASSERT_EQ(Db_putval(1, octl_generic_file_idx, BPINDEX, NODE), AOK);
    const struct {
        uint16_t alarms;
        int32_t pages;
    } rows[] = {{1, 1}, {16, 1}, {17, 2}, {40, 3}};
    for (const auto& r : rows) {
        Device_slot(1)->alarm_count = r.alarms;
        ask_upload = 1;
        cur_dim.index[DIM_SECT] = 0;
        Init_generic_alarm_config();
        EXPECT_EQ(ask_upload, 0) << r.alarms;
        EXPECT_EQ(flds_per_page, 16) << r.alarms;
        EXPECT_EQ(total_pages, r.pages) << r.alarms;
        EXPECT_EQ(cur_dim.index[DIM_SECT], 1) << r.alarms;
        EXPECT_EQ(Db_getval(octl_generic_num_param_list), r.alarms) << r.alarms;
        EXPECT_EQ(Db_getval(octl_generic_param_list, r.alarms), r.alarms) << r.alarms;
    }
    // No description for the node: nothing is listed, but the prompt is still dropped.
    ASSERT_EQ(Db_putval(0, octl_generic_file_idx, BPINDEX, NODE), AOK);
    ASSERT_EQ(Db_putval(0, octl_generic_num_param_list), AOK);
    ask_upload = 1;
    Init_generic_alarm_config();
    EXPECT_EQ(ask_upload, 0);
    EXPECT_EQ(Db_getval(octl_generic_num_param_list), 0);
}

TEST_F(GnAlarms, TickingWatchesUntickingFreesAndThe151stIsRefused)
{
    Hide(7);
    EXPECT_EQ(Alarm(1), 7);
    ASSERT_EQ(Db_putval(2, almg_generic_qr7, NODE, 1), AOK);
    Hide(7);
    EXPECT_EQ(Alarm(1), 0);
    EXPECT_EQ(Db_getval(almg_generic_qr7, NODE, 1), 0);

    check_all_gn_alarms();
    for (int i : {1, 75, 150}) {
        EXPECT_EQ(Alarm(i), i);
        EXPECT_EQ(Db_getval(almg_generic_qr7, NODE, i), 2);
    }
    Hide(151);
    EXPECT_TRUE(draw_messagebox);
    EXPECT_NE(std::strstr(msg_box.text, "maximum amount of alarms"), nullptr) << msg_box.text;
    for (int i = 1; i <= 150; ++i) ASSERT_NE(Alarm(i), 151);
}

TEST_F(GnAlarms, ClearAllAsksAndKeepsTheListOfASmallDescription)
{
    check_all_gn_alarms();
    Clear_all_gn_alarms_Q();
    ASSERT_TRUE(draw_messagebox);
    EXPECT_STREQ(msg_box.title, "Confirm Operation");
    msg_box.key_callback('2');
    EXPECT_EQ(Db_getval(almg_generic_qr7, NODE, 5), 2) << "cancelled";
    EXPECT_NE(std::string(msg_line.text).find("Operation Cancelled"), std::string::npos);
    Clear_all_gn_alarms_Q();
    msg_box.key_callback('1');
    EXPECT_EQ(Db_getval(almg_generic_qr7, NODE, 5), 0);
    EXPECT_EQ(Alarm(5), 5) << "no more than 150 alarms: the watch list stays";
}

TEST_F(GnAlarms, RelayBitsAreCutToSix)
{
    ASSERT_EQ(Db_putval(1, octl_generic_num_param_list), AOK);
    ASSERT_EQ(Db_putval(9, octl_generic_param_list, 1), AOK);
    ASSERT_EQ(Db_putval(9, octl_generic_alarm_list, NODE, 4), AOK);
    line.o = 1;
    Reset_line_value();
    line_value.value = 0xFF;
    Put_gn_annun_rlys();
    EXPECT_EQ(Db_getval(octl_gn_annun_rlys_sel, NODE, 4), 0x3F);
}

// The action of the alarm a line shows goes to that alarm's position; a line whose alarm is
// not watched writes nothing.
TEST_F(GnAlarms, TheActionOfAWatchedAlarmGoesToItsPosition)
{
    ASSERT_EQ(Db_putval(2, octl_generic_num_param_list), AOK);
    ASSERT_EQ(Db_putval(9, octl_generic_param_list, 1), AOK);
    ASSERT_EQ(Db_putval(8, octl_generic_param_list, 2), AOK);
    ASSERT_EQ(Db_putval(9, octl_generic_alarm_list, NODE, 4), AOK);
    Reset_line_value();
    line_value.value = 2;
    line.o = 1;
    Put_generic_alarm();
    EXPECT_EQ(Db_getval(almg_generic_qr7, NODE, 4), 2);
    EXPECT_EQ(Db_getval(almg_generic_qr7, NODE, 5), 0);
    line_value.value = 3;
    line.o = 2;  // alarm 8 is watched nowhere
    Put_generic_alarm();
    for (int i = 1; i <= GN_CFG_ALARMS; ++i) ASSERT_NE(Db_getval(almg_generic_qr7, NODE, i), 3) << i;
}

// The relays of a monitored case temperature belong to the case's sensor point; the
// communication relays of a listed point to that point; both keep six bits.
TEST_F(GnAlarms, MonitorAndCommunicationRelaysGoToTheirPoints)
{
    cur_dim.index[DIM_CA] = 1;
    ASSERT_EQ(Db_putval(12, rfct_case_temp, DIMLIST, &cur_dim), AOK);
    line.pnum = rfct_ht_mon_annun_rlys_sel;
    Reset_line_value();
    line_value.value = 0xC5;
    Put_mon_annun_rlys();
    EXPECT_EQ(Db_getval(rfct_ht_mon_annun_rlys_sel, BPINDEX, 12), 0x05);
    EXPECT_EQ(Db_getval(rfct_ht_mon_annun_rlys_sel, BPINDEX, 11), 0);

    // on/off input 6 wired at I/O module node 5, module 2, point 3: number 3 * 1000 + 2 * 100 + 5
    ASSERT_EQ(Db_putval(3205, dbsy_digi_oi_bdpt_num, BPINDEX, 6), AOK);
    Db_rebuild_points();
    bdpt_list[1] = bdpt_list_entry{};
    bdpt_list[1].kind = 0;
    bdpt_list[1].index[0] = 5;
    bdpt_list[1].index[1] = 2;
    bdpt_list[1].index[2] = 3;
    bdpt_list_len = 2;
    line.pnum = 0;
    line.o = 2;
    line_value.value = 0x7A;
    Put_gn_io_comm_annun_rlys();
    EXPECT_EQ(Db_getval(octl_gn_comm_annun_rlys_sel, BPINDEX, 6), 0x3A);
}

// Restoring the defaults asks first; key 1 writes the default of every writable parameter
// ('W' and 'L', from the user copy when one is named) and watches the first 150 alarms.
TEST_F(GnAlarms, DefaultsAskThenWriteTheWritableParameters)
{
    device_slot& s = *Device_slot(1);
    s.loaded = 1;
    s.par_count = 4;
    const char access[] = "WRLW";
    for (int e = 0; e < 4; ++e) {
        s.par_access[e] = access[e];
        s.par_default[e] = 11 * (e + 1);
        s.user_default[e] = -(e + 1);
    }
    Put_generic_defaults();
    ASSERT_TRUE(draw_messagebox);
    EXPECT_STREQ(msg_box.title, "Confirm Operation");
    EXPECT_STREQ(msg_box.text, " \n  Press (1) to continue\n  Press (2) to cancel\n ");
    msg_box.key_callback('2');
    EXPECT_NE(std::string(msg_line.text).find("Operation Cancelled"), std::string::npos) << msg_line.text;
    EXPECT_EQ(Db_getval(octl_generic_value, NODE, 1), 0);
    EXPECT_EQ(Alarm(5), 0);

    Put_generic_defaults();
    msg_box.key_callback('1');
    const int32_t own[] = {11, 0, 33, 44};
    for (int e = 0; e < 4; ++e) EXPECT_EQ(Db_getval(octl_generic_value, NODE, e + 1), own[e]) << e;
    EXPECT_EQ(Alarm(5), 5);
    EXPECT_EQ(Db_getval(almg_generic_qr7, NODE, 150), 2);

    // the user copy, once a user file is named
    ASSERT_EQ(Db_putval(1, octl_gn_user_enable), AOK);
    ASSERT_EQ(Db_puts("none", octl_generic_userfile, 1), AOK);
    Put_generic_defaults();
    msg_box.key_callback('1');
    EXPECT_EQ(Db_getval(octl_generic_value, NODE, 1), 11) << "\"none\" names no user file";
    ASSERT_EQ(Db_puts("store", octl_generic_userfile, 1), AOK);
    Put_generic_defaults();
    msg_box.key_callback('1');
    const int32_t user[] = {-1, 0, -3, -4};
    for (int e = 0; e < 4; ++e) EXPECT_EQ(Db_getval(octl_generic_value, NODE, e + 1), user[e]) << e;
}

TEST_F(GnAlarms, FileImageRoundTrip)
{
    Fill_node(1);
    static uint8_t image[GN_CFG_FILE_MAX];
    const int n = Build_gn_cfg_file(image, sizeof image, NODE, 1);
    ASSERT_GT(n, GN_CFG_BODY);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(image), 15), "<CFG_DEVICE_ID>");
    const std::vector<int32_t> written = Snapshot();
    Fill_node(5);
    ASSERT_NE(Snapshot(), written);
    ASSERT_EQ(Restore_gn_cfg_file(image, n, NODE), 1);
    EXPECT_EQ(Snapshot(), written);
}

// The bytes of a file, placed by hand from its layout: two tag lines (43 bytes with the device
// id "ABC"), relays from 43, values from 193 (4 bytes each), alarms from 1393 (action, then the
// number), sensor-input allocations from 1843 and on/off-input allocations from 1853; numbers
// low byte first. An input the node lacks is written as 0.
TEST_F(GnAlarms, FileBytesFollowTheLayout)
{
    ASSERT_EQ(Db_puts("ABC", octl_generic_device_id, 1), AOK);
    ASSERT_EQ(Db_putval(0x05, octl_gn_annun_rlys_sel, NODE, 1), AOK);
    ASSERT_EQ(Db_putval(0x2A, octl_gn_annun_rlys_sel, NODE, 150), AOK);
    ASSERT_EQ(Db_putval(0x01020304, octl_generic_value, NODE, 1), AOK);
    ASSERT_EQ(Db_putval(-2, octl_generic_value, NODE, 300), AOK);
    ASSERT_EQ(Db_putval(2, almg_generic_qr7, NODE, 1), AOK);
    ASSERT_EQ(Db_putval(0x0123, octl_generic_alarm_list, NODE, 1), AOK);
    ASSERT_EQ(Db_putval(3, almg_generic_qr7, NODE, 150), AOK);
    ASSERT_EQ(Db_putval(500, octl_generic_alarm_list, NODE, 150), AOK);
    ASSERT_EQ(Db_putval(77, octl_generic_si_bdpt_alloc, NODE, 1), AOK);  // no input 1: written as 0
    Two_inputs();

    static uint8_t image[GN_CFG_FILE_MAX];
    const int n = Build_gn_cfg_file(image, sizeof image, NODE, 1);
    ASSERT_EQ(n, 1863);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(image), 43), "<CFG_DEVICE_ID>ABC\n<CFG_FILE_LAYOUT_TYPE>1\n");
    const struct {
        int at;
        uint8_t byte;
    } bytes[] = {
        {43, 0x05}, {192, 0x2A},                                       // relays 1 and 150
        {193, 0x04}, {194, 0x03}, {195, 0x02}, {196, 0x01},            // value 1
        {1389, 0xFE}, {1392, 0xFF},                                    // value 300
        {1393, 2}, {1394, 0x23}, {1395, 0x01},                         // alarm position 1
        {1840, 3}, {1841, 0xF4}, {1842, 0x01},                         // alarm position 150
        {1843, 0}, {1844, 0}, {1845, 0x56}, {1846, 0x04},              // sensor inputs 1 and 2
        {1861, 0x89}, {1862, 0x07},                                    // on/off input 5
    };
    for (const auto& b : bytes) EXPECT_EQ(image[b.at], b.byte) << "byte " << b.at;
}

// Reading a file clears the allocations of the inputs the node has; the file's allocations come
// back only when the node's own board point carries an address.
TEST_F(GnAlarms, FileAllocationsNeedTheNodesPoint)
{
    Two_inputs();
    static uint8_t image[GN_CFG_FILE_MAX];
    const int n = Build_gn_cfg_file(image, sizeof image, NODE, 1);
    ASSERT_GT(n, GN_CFG_BODY);

    ASSERT_EQ(Db_putval(33, octl_generic_si_bdpt_alloc, NODE, 2), AOK);
    ASSERT_EQ(Db_putval(44, octl_generic_oi_bdpt_alloc, NODE, 5), AOK);
    ASSERT_EQ(Db_putval(55, octl_generic_oi_bdpt_alloc, NODE, 4), AOK);  // no input 4: left alone
    ASSERT_EQ(Db_putval(BP_NUM_FREE, dbsy_octl_gn_bdpt_num, BPINDEX, NODE), AOK);
    ASSERT_EQ(Restore_gn_cfg_file(image, n, NODE), 1);
    EXPECT_EQ(Db_getval(octl_generic_si_bdpt_alloc, NODE, 2), 0);
    EXPECT_EQ(Db_getval(octl_generic_oi_bdpt_alloc, NODE, 5), 0);
    EXPECT_EQ(Db_getval(octl_generic_oi_bdpt_alloc, NODE, 4), 55);

    ASSERT_EQ(Db_putval(1603, dbsy_octl_gn_bdpt_num, BPINDEX, NODE), AOK);
    ASSERT_EQ(Restore_gn_cfg_file(image, n, NODE), 1);
    EXPECT_EQ(Db_getval(octl_generic_si_bdpt_alloc, NODE, 2), 0x0456);
    EXPECT_EQ(Db_getval(octl_generic_oi_bdpt_alloc, NODE, 5), 0x0789);
    EXPECT_EQ(Db_getval(octl_generic_oi_bdpt_alloc, NODE, 4), 0) << "the file's ten allocations, 0 for input 4";
}

TEST_F(GnAlarms, OtherLayoutsAndShortFilesRestoreNothing)
{
    Fill_node(1);
    static uint8_t image[GN_CFG_FILE_MAX];
    const int n = Build_gn_cfg_file(image, sizeof image, NODE, 1);
    Fill_node(5);
    const std::vector<int32_t> before = Snapshot();
    const char* tag = std::strstr(reinterpret_cast<char*>(image), "<CFG_FILE_LAYOUT_TYPE>");
    ASSERT_NE(tag, nullptr);
    uint8_t* layout = image + (tag - reinterpret_cast<char*>(image)) + 22;
    ASSERT_EQ(*layout, '1');
    *layout = '2';
    EXPECT_EQ(Restore_gn_cfg_file(image, n, NODE), 0);
    *layout = '1';
    EXPECT_EQ(Restore_gn_cfg_file(image, n - 1, NODE), 0);
    EXPECT_EQ(Restore_gn_cfg_file(image, 10, NODE), 0);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(GnAlarms, WriteThenReadThroughTheConfirmation)
{
    const std::filesystem::path old_cwd = std::filesystem::current_path();
    char pattern[] = "/tmp/win38_gncfg_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::current_path(pattern);
    char saved_dir[DEVICE_FILE_DIR_SIZE];
    std::memcpy(saved_dir, device_file_dir, sizeof saved_dir);
    std::strcpy(device_file_dir, ".\\");

    Fill_node(2);
    const std::vector<int32_t> written = Snapshot();
    Reset_line_value();
    line_value.value = 1;
    Put_read_write_val();
    EXPECT_STREQ(mmi_filepath, "File");
    std::strcpy(line_value.text, "store7");
    Put_mmi_filepath();
    read_write_yxo_qr7();
    msg_box.key_callback('1');
    EXPECT_NE(std::string(msg_line.text).find("Operation Successful"), std::string::npos) << msg_line.text;
    EXPECT_TRUE(std::filesystem::exists("store7.cfx"));

    Fill_node(9);
    read_write = 0;
    std::strcpy(mmi_filepath, "store7.cfx");
    read_write_yxo_qr7();
    msg_box.key_callback('1');
    EXPECT_EQ(Snapshot(), written);

    std::strcpy(mmi_filepath, "missing.cfx");
    read_write_yxo_qr7();
    msg_box.key_callback('1');
    EXPECT_NE(std::string(msg_line.text).find("Operation Cancelled"), std::string::npos) << msg_line.text;

    // A file cut short after its tags, and one of garbage, are refused in words; the node keeps
    // what it has.
    for (const std::string& bad : {std::string("<CFG_DEVICE_ID>X\n<CFG_FILE_LAYOUT_TYPE>1\n") + std::string(40, '\x7f'),
                                   std::string(2000, '\xa5')}) {
        std::ofstream("bad.cfx", std::ios::binary) << bad;
        std::strcpy(mmi_filepath, "bad.cfx");
        Show_phrase_msg(0);
        read_write_yxo_qr7();
        msg_box.key_callback('1');
        EXPECT_NE(std::string(msg_line.text).find("Operation Cancelled"), std::string::npos) << msg_line.text;
        EXPECT_EQ(Snapshot(), written);
    }
    std::strcpy(mmi_filepath, "missing.cfx");

    std::strcpy(line_value.text, "../escape");
    Put_mmi_filepath();
    EXPECT_STREQ(mmi_filepath, "missing.cfx") << "a name with a folder part is refused";

    std::filesystem::current_path(old_cwd);
    std::memcpy(device_file_dir, saved_dir, sizeof saved_dir);
    std::filesystem::remove_all(pattern);
}

}  // namespace

}  // namespace puts_gn_alarms_test_file
