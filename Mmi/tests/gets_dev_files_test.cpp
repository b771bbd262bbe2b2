// The device-directory listing and file details that the file screens prepare, and the lines
// that read them: the directory text, the details of the selected file, the mismatch between a
// gateway's and its controller's listing, text-update files and the chosen configuration file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/txview_entry.h"
#include "Mmi/tests/gets_fixture.h"
#include "flash/file_layer.h"
#include "kernel/system.h"
#include "network/link_task.h"
#include "kernel/message.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"
#include "ids/field_phrases.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_dev_files_test_file {

namespace {

using gets_test::Gets_fixture;

// Every test gets an empty temporary directory as its current one, and device_file_dir points to
// it, so the listing sees only files the test wrote. The unit is a controller with connection 1,
// whose results go to column 1 of the listing fields. Tests that play a gateway change unit_type
// and this_uconn themselves.
class DevFiles : public Gets_fixture {
protected:
    std::filesystem::path old_cwd;
    std::filesystem::path folder;
    // The directory and the connection are globals shared with the other tests of the program, so
    // SetUp keeps their values here for TearDown to put back.
    char saved_dir[DEVICE_FILE_DIR_SIZE] = {};
    uint8_t saved_uconn = 0;

    void SetUp() override
    {
        Gets_fixture::SetUp();
        old_cwd = std::filesystem::current_path();
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/win38_devfiles_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        std::filesystem::current_path(folder);
        std::memcpy(saved_dir, device_file_dir, sizeof saved_dir);
        std::strcpy(device_file_dir, ".\\");
        saved_uconn = this_uconn;
        this_uconn = 1;
        unit_type = UNIT_CONTROLLER;
    }
    void TearDown() override
    {
        // The process leaves the folder before it is removed. The error code form of remove_all
        // reports a failure without throwing, so the lines after it still run.
        std::filesystem::current_path(old_cwd);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        std::memcpy(device_file_dir, saved_dir, sizeof saved_dir);
        this_uconn = saved_uconn;
        // Cleared because a test can leave a file name or None here.
        mmi_filepath[0] = 0;
        Gets_fixture::TearDown();
    }
    static void Write(const std::string& name, const std::string& text = "")
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a listing reads it. Binary mode keeps the line ends as written.
        std::ofstream(name, std::ios::binary) << text;
    }
    // Name in a row of the listing. The buffer starts as zeros and has room for the longest name
    // the listing takes, 20 characters.
    static std::string Listed(int row, int column = 1)
    {
        char name[24] = {};
        Db_gets(name, octl_dir_result, row, column);
        return name;
    }
    // A listing row of a column, with its revision and beta flag.
    static void List(int column, int row, const char* name, const char* ver, int beta)
    {
        ASSERT_EQ(Db_puts(name, octl_dir_result, row, column), AOK);
        ASSERT_EQ(Db_puts(ver, octl_dir_result_ver, row, column), AOK);
        ASSERT_EQ(Db_putval(beta, octl_dir_result_beta, row, column), AOK);
    }
};

TEST_F(DevFiles, ListingTakesTheDeviceFilePatternsSortedWithoutCase)
{
    // Of the eleven names eight are listed. x.doc and logo.bmp match no pattern, and the stem of
    // 17 letters is one too long: 16 letters plus .edf, 20 characters, is the longest here to
    // pass.
    for (const char* name : {"b.edf", "LOGO.LGO", "TX01_002.UPD", "a.txt", "c.cfx", "device.lst", "x.doc",
                             "logo.bmp", "abcdefghijklmnop.edf", "abcdefghijklmnopq.edf", "Z.udf"})
        Write(name);
    Fill_dir_result();
    // A plain byte order would put the names in capitals, such as LOGO.LGO, before a.txt.
    const char* expected[] = {"a.txt", "abcdefghijklmnop.edf", "b.edf", "c.cfx", "device.lst",
                              "LOGO.LGO", "TX01_002.UPD", "Z.udf"};
    ASSERT_EQ(Db_getval(octl_dir_result_num, 1), 8);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(Listed(r + 1), expected[r]) << r;
}

TEST_F(DevFiles, ListingKeepsAtMostTwoHundredNames)
{
    // Five names more than the listing holds. The call must stop at row 200 and report that
    // number, not the number of files found.
    for (int i = 0; i < 205; ++i) Write("f" + std::to_string(1000 + i) + ".txt");
    Fill_dir_result();
    EXPECT_EQ(Db_getval(octl_dir_result_num, 1), 200);
}

TEST_F(DevFiles, DetailsReadRevisionAndMarkUnreleasedDescriptionsAsBeta)
{
    // The marker line decides for .edf files: without it new.edf is beta. user.udf and plain.txt
    // lack the marker too but are not flagged, and a file without a revision gets an empty
    // version.
    Write("rel.edf", "<EDF_FILE_VERSION> Revision: 1.4\n<0013_RELEASED_EDF_FILE>\n");
    Write("new.edf", "<EDF_FILE_VERSION> Revision: 2.0b\n");
    Write("user.udf", "Revision: 7\n");
    Write("plain.txt", "no revision here\n");
    Fill_dir_result();
    struct detail_case {
        const char* name;
        const char* ver;
        int beta;
    };
    for (const detail_case c : {detail_case{"rel.edf", "1.4", 0}, {"new.edf", "2.0b", 1}, {"user.udf", "7", 0},
                                {"plain.txt", "", 0}}) {
        Fill_dir_result_details(c.name);
        // Finds the row by name, because the listing is sorted: new.edf is row 1 although it was
        // written second. Row 0 would mean the name was not listed.
        int row = 0;
        for (int r = 1; r <= 4; ++r)
            if (Listed(r) == c.name) row = r;
        char ver[16] = {};
        Db_gets(ver, octl_dir_result_ver, row, 1);
        EXPECT_STREQ(ver, c.ver) << c.name;
        EXPECT_EQ(Db_getval(octl_dir_result_beta, row, 1), c.beta) << c.name;
        EXPECT_NE(Db_getval(octl_dir_result_date, row, 1), 0) << c.name;
    }
}

TEST_F(DevFiles, DetailsOfANameNotListedChangeNothing)
{
    Write("a.edf", "Revision: 3\n");
    Fill_dir_result();
    // Written after the listing was made, so the file exists on disk but has no row.
    Write("b.edf", "Revision: 9\n");
    Fill_dir_result_details("b.edf");
    // Row 1 belongs to a.edf and would show details stored in the wrong row; row 2 would show a
    // row added for b.edf.
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(Db_getval(octl_dir_result_date, r, 1), 0);
        EXPECT_EQ(Db_getval(octl_dir_result_beta, r, 1), 0);
    }
}

TEST_F(DevFiles, DirectoryLinesSplitAfterTheThirtyEighthCharacter)
{
    // The digits mark the split: the second line starts at index 38 and shows all seven. With a
    // width of 40 the text compared on the first line reaches two characters further, to 12.
    const std::string dir = std::string(38, 'd') + "1234567";  // 45 characters
    std::strcpy(device_file_dir, dir.c_str());
    line.width = 40;
    Serve(Get_dev_file_dir, 0, 0);
    EXPECT_EQ(Text().substr(0, 40), dir.substr(0, 40));
    Serve(Get_dev_file_dir, 0, 1);
    EXPECT_EQ(Text(), "1234567");
    // A directory shorter than the split has nothing for the second line, which must come out
    // empty.
    std::strcpy(device_file_dir, ".\\");
    Serve(Get_dev_file_dir, 0, 1);
    EXPECT_EQ(Text(), "");
}

TEST_F(DevFiles, GatewayMismatchLineByVersionAndBetaFlag)
{
    // Column 1 keeps one fixed entry, while each case writes a new one to column 2, the column of
    // this_uconn. The two listings are compared for the file selected by DIM_FILES.
    unit_type = UNIT_GATEWAY;
    this_uconn = 2;
    ASSERT_EQ(Db_putval(0, octl_dir_location), AOK);
    ASSERT_EQ(Db_putval(1, octl_dir_result_num, 1), AOK);
    List(1, 1, "a.edf", "1.4", 0);
    struct mismatch_case {
        const char* name;
        const char* ver;
        int beta;
        bool differs;
    };
    // After the equal pair each case changes one thing: the version, the beta flag, then the name.
    // A name that column 1 does not have counts as a mismatch.
    for (const mismatch_case c : {mismatch_case{"a.edf", "1.4", 0, false}, {"a.edf", "1.5", 0, true},
                                  {"a.edf", "1.4", 1, true}, {"b.edf", "1.4", 0, true}}) {
        List(2, 1, c.name, c.ver, c.beta);
        cur_dim.index[DIM_FILES] = 1;
        line.object = FPH_Mismatch;
        Serve(Determine_file_mismatch);
        EXPECT_EQ(Text(), c.differs ? Get_phrase(FPH_Mismatch) : "") << c.name << " " << c.ver << " " << c.beta;
    }
    // The last case left a mismatch in the database, so the empty text here comes from the unit
    // type alone.
    unit_type = UNIT_CONTROLLER;
    Serve(Determine_file_mismatch);
    EXPECT_EQ(Text(), "");
}

TEST_F(DevFiles, TextUpdateFileOfAConnection)
{
    // The number is split at the thousands: 12034 gives 12 and 034, the latter padded to three
    // digits, hence tx12_034.upd.
    ASSERT_EQ(Db_putval(12034, syst_uconn_vals, 2, 1), AOK);
    ASSERT_EQ(Db_putval(1000, syst_uconn_vals, 2, 3), AOK);
    Serve(Get_text_update_filename, 0, 2);
    EXPECT_EQ(Text(), "tx12_034.upd");
    line.object = FPH_None;
    Serve(Get_text_update_filename, 0, 3);  // no file time: the field's phrase
    EXPECT_EQ(Text(), Get_phrase(FPH_None));
    // The time's own line stays empty and does not fall back to the phrase.
    Serve(Get_text_update_filetime, 0, 3);
    EXPECT_EQ(Text(), "");
}

TEST_F(DevFiles, ChosenConfigurationFileNotListedBecomesNone)
{
    ASSERT_EQ(Db_putval(2, octl_dir_result_num, 1), AOK);
    List(1, 1, "a.cfx", "", 0);
    List(1, 2, "b.cfx", "", 0);
    std::strcpy(mmi_filepath, "b.cfx");
    Serve(Get_cfg_filename);
    // The value is the row in the listing, counted from 1, so 0 is free to mean that the file is
    // not there.
    EXPECT_EQ(line_value.value, 2);
    EXPECT_EQ(Text(), "b.cfx");
    std::strcpy(mmi_filepath, "gone.cfx");
    Serve(Get_cfg_filename);
    EXPECT_EQ(line_value.value, 0);
    // The function also overwrites the stored choice, so the next line that reads mmi_filepath
    // shows None as well.
    EXPECT_STREQ(mmi_filepath, "None");
    Serve(Get_mmi_filepath);
    EXPECT_EQ(Text(), "None");
}

TEST_F(DevFiles, ListingLinesPastTheCountOfAShorterListingShowEmpty)
{
    Write("a.txt");
    Write("b.txt");
    Fill_dir_result();
    std::filesystem::remove("b.txt");
    // The second listing has one row. Whatever row 2 still holds from the first, its line must
    // follow the new count.
    Fill_dir_result();
    for (const auto& [o, shown] : {std::pair{1, "a.txt"}, {2, ""}}) {
        Serve(Get_all_filenames, 0, uint16_t(o));
        EXPECT_EQ(Text(), shown) << o;
    }
}

// Copy of a message's header fields and payload, kept because the message itself is released as
// soon as it has been captured.
struct bool_request {
    uint16_t code, src, dst, len;
    uint8_t rc;
    std::string payload;
};
std::vector<bool_request> bool_requests;

// Runs as the entry of the Ethernet link task and so receives what the gateway sends out. The
// payload is copied by its length, not as a C string, so a closing zero is kept. The copy has to
// come before the release.
void Capture_bool(task_msg* m)
{
    bool_requests.push_back({Msg_code(m), Msg_src(m), Msg_dst(m), Msg_len(m), Msg_rc(m),
                             std::string(reinterpret_cast<const char*>(Msg_payload(m)), Msg_len(m))});
    Release_buffer(m, etherid);
}

// On a gateway the listing and details entries also ask the controller's schedule task to run
// the same routines there.
class GatewayFileRequests : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        ok_to_access_db = true;
        bool_requests.clear();
        // The requests leave a gateway through the Ethernet link task towards its controller.
        ASSERT_TRUE(Set_task_entry(etherid, Capture_bool));
        // The capturing entry is already in place when the kernel starts, so no request can pass
        // it by.
        Kernel_start();
        unit_type = UNIT_GATEWAY;
        this_unit_addr = 101;
        this_38_addr = 1;
        this_38_connport = 1;
    }
    void TearDown() override
    {
        unit_type = UNIT_CONTROLLER;
        this_unit_addr = this_38_addr = this_38_connport = 0;
        Kernel_fixture::TearDown();
    }
};

TEST_F(GatewayFileRequests, ListingAndDetailsAreRequestedFromTheController)
{
    get_all_files();
    const int u = int(this_uconn);
    // The row is stored by hand after the listing call, so that the details call has a selected
    // file whose name it can send.
    ASSERT_EQ(Db_putval(1, octl_dir_result_num, u), AOK);
    ASSERT_EQ(Db_puts("a.edf", octl_dir_result, 1, u), AOK);
    ASSERT_EQ(Db_putval(0, octl_dir_location), AOK);
    cur_dim.index[DIM_FILES] = 1;
    Get_file_details();
    // The requests only wait in the queues until tasks run. The loop goes on until none is
    // pending, so both have been captured, in the order sent.
    while (Run_pending_task() != 0) {
    }
    ASSERT_EQ(bool_requests.size(), 2u);
    EXPECT_EQ(bool_requests[0].code, 300);
    EXPECT_EQ(bool_requests[0].len, 0);
    EXPECT_EQ(bool_requests[1].code, 301);
    // The name travels with its closing zero: five characters and the zero make 6.
    EXPECT_EQ(bool_requests[1].payload, std::string("a.edf", 6));
    for (const bool_request& r : bool_requests) {
        // An address is the unit in the high byte and the task in the low byte, so unit 1 and task
        // 215 give 471.
        EXPECT_EQ(r.dst, this_38_addr * 256 + boolid);
        EXPECT_EQ(r.src, this_unit_addr * 256 + mmiid);
        EXPECT_EQ(r.rc, 2);
    }
    EXPECT_EQ(bool_requests[0].dst, 1 * 256 + 215);
}

}  // namespace

}  // namespace gets_dev_files_test_file
