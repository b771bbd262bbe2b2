// File commands on the device-folder listing (details, delete after the Warning box, the copy
// that only a gateway starts), the listing of the web folder and its delete, the MLC choice refused for controllers without load control, the
// order of the MLC list, and names typed for a configuration file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/put/puts_files.h"
#include "Mmi/put/txview_entry.h"
#include "Mmi/tests/gets_fixture.h"
#include "flash/file_layer.h"
#include "ids/screens.h"
#include "kernel/system.h"
#include "network/devices/device_slot.h"
#include "network/devices/device_views.h"
#include "network/link_task.h"
#include "kernel/message.h"
#include "kernel/task.h"
#include "network/file_ops.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_files_test_file {

namespace {

using gets_test::Gets_fixture;

class FilePuts : public Gets_fixture {
protected:
    std::filesystem::path old_cwd, folder;
    char saved_dir[DEVICE_FILE_DIR_SIZE] = {};
    uint8_t saved_uconn = 0;

    void SetUp() override
    {
        Gets_fixture::SetUp();
        old_cwd = std::filesystem::current_path();
        char pattern[] = "/tmp/win38_fileputs_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        std::filesystem::current_path(folder);
        std::memcpy(saved_dir, device_file_dir, sizeof saved_dir);
        std::strcpy(device_file_dir, ".\\");
        saved_uconn = this_uconn;
        this_uconn = 1;
        unit_type = UNIT_CONTROLLER;
        page_num = 1;
        draw_messagebox = erase_messagebox = 0;
    }
    void TearDown() override
    {
        Message_box(0, nullptr, nullptr, nullptr);
        std::filesystem::current_path(old_cwd);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        std::memcpy(device_file_dir, saved_dir, sizeof saved_dir);
        this_uconn = saved_uconn;
        mmi_filepath[0] = 0;
        Clear_device_slots();
        Gets_fixture::TearDown();
    }
    // The listing shows name as its first entry.
    static void List(const char* name)
    {
        ASSERT_EQ(Db_puts(name, octl_dir_result, 1, 1), AOK);
        ASSERT_EQ(Db_putval(1, octl_dir_result_num, 1), AOK);
    }
    void Command(int32_t value)
    {
        line.link = 0;
        Reset_line_value();
        line_value.value = value;
        line.o = 1;
        File_cmd();
    }
};

TEST_F(FilePuts, DetailsAndDeleteOnAController)
{
    std::ofstream("CASE01.EDF") << "x";
    List("CASE01.EDF");
    Command(3);  // copy: a gateway's command only
    EXPECT_FALSE(draw_messagebox);
    EXPECT_TRUE(std::filesystem::exists("CASE01.EDF"));

    Command(1);
    EXPECT_EQ(line.link, SCN_09_0352);
    EXPECT_EQ(cur_dim.index[DIM_FILES], 1);
    EXPECT_STREQ(mmi_filepath, "CASE01.EDF");

    Command(2);
    ASSERT_TRUE(draw_messagebox);
    EXPECT_STREQ(msg_box.title, "Warning");
    EXPECT_NE(std::strstr(msg_box.text, "Please confirm file delete"), nullptr);
    msg_box.key_callback('2');
    EXPECT_TRUE(std::filesystem::exists("CASE01.EDF")) << "cancelled";
    Command(2);
    msg_box.key_callback('5');
    EXPECT_TRUE(std::filesystem::exists("CASE01.EDF")) << "other keys leave the box open";
    msg_box.key_callback('1');
    EXPECT_FALSE(std::filesystem::exists("CASE01.EDF"));
}

// File Management's items lead to the file listing, the device list and the web folder's
// listing. The web listing lists the plain files of the web folder (no folder, no hidden name)
// and its delete takes the file from the web folder, never the device folder's file of the same
// name.
TEST_F(FilePuts, WebFolderListingListsAndDeletesInTheWebFolder)
{
    const std::pair<uint16_t, uint16_t> items[] = {
        {1, SCN_FILE_LISTING}, {2, SCN_DEVICE_LST_MANAGEMENT}, {3, SCN_WEB_FILE_LISTING}, {0, SCN_FILE_LISTING}};
    for (const auto& [item, screen] : items) {
        line.link = 0;
        line.o = item;
        goto_file_screens();
        EXPECT_EQ(line.link, screen) << "item " << item;
    }

    std::filesystem::create_directories("User/html/images");
    std::ofstream("User/html/old.htm") << "web";
    std::ofstream("User/html/Index.htm") << "web";
    std::ofstream("User/html/.draft") << "web";
    std::ofstream("old.htm") << "device folder";
    const uint16_t shown = current_screen_id;
    current_screen_id = SCN_WEB_FILE_LISTING;
    Fill_web_dir_result();
    ASSERT_EQ(Db_getval(octl_dir_result_num, 1), 2);
    char name[32] = {};
    Db_gets(name, octl_dir_result, 1, 1);
    EXPECT_STREQ(name, "Index.htm");
    Db_gets(name, octl_dir_result, 2, 1);
    EXPECT_STREQ(name, "old.htm");

    line.link = 0;
    Reset_line_value();
    line_value.value = 2;
    line.o = 2;
    File_cmd();
    ASSERT_TRUE(draw_messagebox);
    msg_box.key_callback('1');
    current_screen_id = shown;
    EXPECT_FALSE(std::filesystem::exists("User/html/old.htm"));
    EXPECT_TRUE(std::filesystem::exists("User/html/Index.htm"));
    EXPECT_TRUE(std::filesystem::exists("old.htm")) << "the device folder's file stays";
}

// What a file command asks of this unit's link task: step, command/return byte and the name.
struct file_request {
    uint16_t code, src, dst;
    uint8_t rc;
    std::vector<uint8_t> payload;
};
std::vector<file_request> requests;

void Release_link(task_msg* m) { Release_buffer(m, dbintid); }

// The file requests waiting in the task queue (for this unit's link task).
void Collect_queued()
{
    requests.clear();
    for (int i = 0; i < task_queue_len; ++i) {
        const task_msg* m = task_queue[i].msg;
        if (m && Msg_code(m) == 863)
            requests.push_back({Msg_code(m), Msg_src(m), Msg_dst(m), Msg_rc(m),
                                std::vector<uint8_t>(Msg_payload(m), Msg_payload(m) + Msg_len(m))});
    }
}

// The second listed file's line: details select that entry; the copy and, with the connected
// controller's directory shown, the delete are asked of the link task on a gateway only, as
// {step, 0, 0, 0, name, NUL} with code 863 from and to this unit's link task.
TEST_F(FilePuts, RemoteCommandsOnlyOnAGatewayAndForTheLinesFile)
{
    ASSERT_EQ(this_unit_addr, 0);
    struct tasks_restored {
        ~tasks_restored() { Reset_task_table(); }
    } restore;
    ASSERT_EQ(Db_puts("CASE01.EDF", octl_dir_result, 1, 1), AOK);
    ASSERT_EQ(Db_puts("ROOF01.EDF", octl_dir_result, 2, 1), AOK);
    ASSERT_EQ(Db_putval(2, octl_dir_result_num, 1), AOK);
    struct row {
        const char* name;
        int mode;
        int32_t location;  // 1: the controller's directory shown
        int32_t value;
        bool confirm;      // the delete box answered with key 1
        int step;          // 0: nothing asked
        uint8_t rc;
    } rows[] = {
        {"controller: copy does nothing", UNIT_CONTROLLER, 0, 3, false, 0, 0},
        {"gateway, controller's directory: copy fetches", UNIT_GATEWAY, 1, 3, false, FOP_READ_REQUEST, 1},
        {"gateway, own directory: copy sends", UNIT_GATEWAY, 0, 3, false, FOP_WRITE_REQUEST, 0},
        {"gateway, controller's directory: delete asks the controller", UNIT_GATEWAY, 1, 2, true, FOP_DELETE_REQUEST, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Reset_task_table();
        // The link task takes messages (it runs on a gateway too); they wait in the queue.
        ASSERT_TRUE(Set_task_entry(dbintid, Release_link));
        unit_type = r.mode;
        ASSERT_EQ(Db_putval(r.location, octl_dir_location), AOK);
        line.link = 0;
        Reset_line_value();
        line_value.value = r.value;
        line.o = 2;
        File_cmd();
        if (r.confirm) {
            ASSERT_TRUE(draw_messagebox);
            msg_box.key_callback('1');
        }
        Collect_queued();
        EXPECT_STREQ(mmi_filepath, "ROOF01.EDF");
        if (r.step == 0) {
            EXPECT_TRUE(requests.empty());
            continue;
        }
        ASSERT_EQ(requests.size(), 1u);
        const file_request& q = requests[0];
        EXPECT_EQ(q.code, 863);
        EXPECT_EQ(q.src, 200);
        EXPECT_EQ(q.dst, 200);
        EXPECT_EQ(q.rc, r.rc);
        const std::vector<uint8_t> want = {uint8_t(r.step), 0, 0, 0, 'R', 'O', 'O', 'F', '0', '1', '.', 'E', 'D', 'F', 0};
        EXPECT_EQ(q.payload, want);
    }
    unit_type = UNIT_CONTROLLER;
    ASSERT_EQ(Db_putval(0, octl_dir_location), AOK);
    line.link = 0;
    Reset_line_value();
    line_value.value = 1;
    line.o = 2;
    File_cmd();
    EXPECT_EQ(line.link, SCN_09_0352);
    EXPECT_EQ(cur_dim.index[DIM_FILES], 2) << "the details of the line's own file";
}

// A delete that fails (the listed file went meanwhile) is said on the message line; one that
// works says nothing of the kind.
TEST_F(FilePuts, AFailedDeleteIsSaid)
{
    std::ofstream("CASE01.EDF") << "x";
    for (const bool present : {false, true}) {
        List(present ? "CASE01.EDF" : "GONE01.EDF");
        msg_line = {};
        Command(2);
        ASSERT_TRUE(draw_messagebox);
        msg_box.key_callback('1');
        EXPECT_EQ(std::string(msg_line.text).find("Error") != std::string::npos, !present) << msg_line.text;
    }
    EXPECT_FALSE(std::filesystem::exists("CASE01.EDF"));
}

// Choosing a directory lists it from its first page; Clear File Error ends the start-up
// file error (its attempt count).
TEST_F(FilePuts, DirectoryChoiceStartsAtPageOneAndFileErrorClears)
{
    page_num = 3;
    ASSERT_EQ(Db_putval(5, syst_file_err, 1), AOK);
    ASSERT_EQ(Db_putval(7, syst_file_err, 2), AOK);
    Reset_line_value();
    line.pnum = octl_dir_location;
    line_value.value = 1;
    Put_dir_location();
    EXPECT_EQ(page_num, 1);
    clear_file_error();
    EXPECT_EQ(Db_getval(syst_file_err, 1), 0);
    EXPECT_EQ(Db_getval(syst_file_err, 2), 7) << "only the start-up check's count";
}

// A listed name that would reach outside the folder is refused in words for every command: no
// box, no detail screen, the name in work unchanged, nothing deleted.
TEST_F(FilePuts, ListedNamesWithAFolderPartAreNotTouched)
{
    std::filesystem::create_directories("dev/sub");
    std::strcpy(device_file_dir, ".\\dev\\");
    std::ofstream("dev/sub/x.cfx") << "x";
    std::ofstream("outside.cfx") << "x";
    std::strcpy(mmi_filepath, "KEPT.CFX");
    for (const char* bad : {"sub/x.cfx", "..", "sub\\x.cfx", "../outside.cfx", "sub/../../outside.cfx"}) {
        for (int32_t command : {1, 2}) {
            SCOPED_TRACE(std::string(bad) + " command " + std::to_string(command));
            List(bad);
            Show_msg_line("");
            Command(command);
            EXPECT_FALSE(draw_messagebox);
            EXPECT_EQ(line.link, 0);
            EXPECT_STREQ(mmi_filepath, "KEPT.CFX");
            EXPECT_NE(std::string(msg_line.text).find("Invalid File Name"), std::string::npos) << msg_line.text;
        }
    }
    EXPECT_TRUE(std::filesystem::exists("dev/sub/x.cfx"));
    EXPECT_TRUE(std::filesystem::exists("outside.cfx"));
}

TEST_F(FilePuts, CompareOrdersFarApartValues)
{
    const struct {
        int32_t a, b;
        int sign;
    } cases[] = {{1, 2, -1}, {2, 2, 0}, {7, -3, 1}, {INT32_MIN, 1, -1}, {INT32_MAX, -1, 1}};
    for (const auto& c : cases) {
        const int r = Compare_int_ascending(&c.a, &c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    struct rec {
        int32_t key;
        int32_t tag;
    } recs[] = {{INT32_MAX, 0}, {-5, 1}, {INT32_MIN, 2}, {3, 3}};
    RSORT(recs, 4, sizeof(rec), Compare_int_ascending);
    EXPECT_EQ(recs[0].tag, 2);
    EXPECT_EQ(recs[1].tag, 1);
    EXPECT_EQ(recs[2].tag, 3);
    EXPECT_EQ(recs[3].tag, 0);
}

TEST_F(FilePuts, MlcRefusedWhenAControllerHasNoLoadControl)
{
    Attach_point_hooks();
    for (uint16_t p : {octl_generic_file_idx, rfct_num_of_circuits, rfct_type, rfgn_num_of_gn_in_circ})
        db_change_hook_override[Db_pidx(p)] = Accept;
    ASSERT_EQ(Db_putval(1, rfct_num_of_circuits, 1), AOK);
    ASSERT_EQ(Db_putval(6, rfct_type, 1, 1), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfgn_addr, 1, 1, 1), AOK);
    const int node = Db_getval(rfgn_addr, 1, 1, 1);
    ASSERT_GT(node, 0);
    ASSERT_EQ(Db_putval(1, octl_generic_file_idx, BPINDEX, node), AOK);
    ASSERT_EQ(Db_putval(1, rfgn_num_of_gn_in_circ, 1, 1), AOK);
    Device_slot(1)->loaded = 1;
    // A refusal is said on the message line.
    const struct {
        int mlc;
        int32_t value, stored;
        bool told;
    } cases[] = {{0, 0, 0, false}, {0, 1, 0, true}, {1, 1, 1, false}, {1, 0, 0, false}};
    for (const auto& c : cases) {
        Device_slot(1)->family.evap.mlc_target_type = uint8_t(c.mlc);
        line.pnum = rfct_mlc_include_circuit;
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = c.value;
        Show_msg_line("");
        Put_mlc();
        EXPECT_EQ(Db_getval(rfct_mlc_include_circuit, 1, 1), c.stored) << c.mlc << " " << c.value;
        EXPECT_EQ(std::string(msg_line.text).find("Invalid: not accepted") != std::string::npos, c.told)
            << c.mlc << " " << c.value << ": " << msg_line.text;
    }
}

}  // namespace

}  // namespace puts_files_test_file
